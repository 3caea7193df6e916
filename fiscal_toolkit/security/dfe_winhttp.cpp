/*
 * Sends a SOAP request by HTTP POST through one of two Windows client styles, WinHTTP or WinINet,
 * and returns the reply body. TDFeHttpWinHttp picks the style at construction, and Enviar copies
 * the current settings into the request object before each send. The shared base class splits the
 * URL and builds headers, body and session, while each derived Execute drives the connection in
 * its own order. Failures travel as exceptions, with the internal and HTTP codes kept in fields,
 * and Enviar turns them into a single EVorqDFeException text.
 */
#include "fiscal_toolkit/security/dfe_winhttp.h"

#include "fiscal_toolkit/winapi/win_inet.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <QUrl>

namespace vorq {

using namespace winapi;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Texts for the Internet errors the platform's message table may lack.
QString TextoErroInternet(uint32_t codigo)
{
    // An unlisted code returns an empty string, which DescricaoErro takes as a sign to show the
    // number alone.
    switch (codigo) {
    case 12002: return QStringLiteral("TimeOut de Requisição");
    case 12007: return QStringLiteral("O nome do servidor não pode ser resolvido");
    case 12029: return QStringLiteral("Conexão com o Servidor falhou");
    case 12030:
        return QStringLiteral("A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL incompatível "
                              "foi encontrado");
    case 12031: return QStringLiteral("A conexão com o servidor foi redefinida");
    case 12045: return QStringLiteral("Certificado raiz não é confiável pelo provedor de confiança");
    case 12057:
        return QStringLiteral("Revogação do Certificado não pode ser verificada porque o servidor de revogação está "
                              "offline");
    case 12157: return QStringLiteral("Erro relacionado ao Canal Seguro");
    case 12175:
        return QStringLiteral("Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) enviado "
                              "pelo servidor");
    case 12185:
        return QStringLiteral("O contexto para o certificado de cliente SSL não tem uma chave privada associada a "
                              "ele. O certificado de cliente pode ter sido importado para o computador sem a chave "
                              "privada");
    case 12186: return QStringLiteral("Falha ao obter a Chave Privada do Certificado para comunicação segura");
    default: return QString();
    }
}

// A named version is offered alone, with no fallback: LT_TLSv1_2 excludes TLS 1.3 as well as the
// older ones. Only the WinHTTP Execute uses this mask.
uint32_t ProtocolosPorTipo(TSSLType tipo)
{
    switch (tipo) {
    case LT_SSLv2: return protSSL2;
    case LT_SSLv3: return protSSL3;
    case LT_TLSv1: return protTLS1;
    case LT_TLSv1_1: return protTLS1_1;
    case LT_TLSv1_2: return protTLS1_2;
    default: return protTLS1_2 | protTLS1_3; // nothing older than TLS 1.2 is offered
    }
}

} // namespace

// Builds three lines, such as "Erro Interno: 12029", "Erro HTTP: 0" and the message. Mensagem is
// joined after the arg calls, so a percent sign inside it is not taken for a placeholder.
QString MensagemErroInterno(int InternalErrorCode, int HTTPResultCode, const QString& Mensagem)
{
    return QStringLiteral("Erro Interno: %1").arg(InternalErrorCode) + CRLF
           + QStringLiteral("Erro HTTP: %1").arg(HTTPResultCode) + CRLF + Mensagem;
}

// ---- TVorqWinReqResp ---------------------------------------------------------------------

QString TVorqWinReqResp::DescricaoErro(uint32_t Codigo)
{
    // The platform stand-in has no message table of its own: the fixed texts answer.
    const QString texto = TextoErroInternet(Codigo);
    // 12002 gives "Erro: 12002 - TimeOut de Requisição"; a code without a text gives just "Erro: "
    // and the number.
    return QStringLiteral("Erro: ") + QString::number(Codigo) + (texto.isEmpty() ? QString() : QStringLiteral(" - ") + texto);
}

// Must run right after the call it reports on, since a later platform call may replace the last
// error. Without a request there is no reply, and the HTTP code becomes 0. It also runs after a
// successful exchange, which is how the status reaches the fields.
void TVorqWinReqResp::CapturarErro(const RequisicaoInternet* Requisicao)
{
    FpInternalErrorCode = int(UltimoErro());
    FpHTTPResultCode = Requisicao ? Requisicao->CodigoStatus() : 0;
}

// The base class has no transport of its own; a derived class must override this, or each send
// ends in this exception.
void TVorqWinReqResp::Execute(QByteArray&)
{
    throw EVorqWinReqResp(QStringLiteral("Metodo \"Execute\" não implementado em ") + ClassName());
}

void TVorqWinReqResp::Execute(const QByteArray& DataMsg, QByteArray& Resp)
{
    // The message is stored first because the one-argument Execute, resolved to the derived class,
    // fetches it later through Corpo.
    Data = DataMsg;
    Execute(Resp);
}

TVorqWinReqResp::PartesUrl TVorqWinReqResp::DividirUrl() const
{
    const QUrl u(Url);
    PartesUrl p;
    p.seguro = u.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
    p.host = u.host();
    p.porta = u.port(0);
    p.caminho = u.path(QUrl::FullyEncoded);
    return p;
}

QByteArray TVorqWinReqResp::Cabecalhos(const PartesUrl& url) const
{
    QByteArray h = "Host: " + url.host.toUtf8();
    // The port goes into Host only when it differs from the scheme's default: https on 8443 gives
    // "host:8443", https on 443 just "host".
    if (url.porta != 0 && url.porta != (url.seguro ? 443 : 80))
        h += ':' + QByteArray::number(url.porta);
    // The leading line break ends the Host line, left open above so that the port could be added.
    // Every later header ends with its own.
    h += "\r\nContent-Type: " + MimeType.toUtf8() + "; charset=" + Charsets.toUtf8() + "\r\n";
    h += "Accept-Charset: " + Charsets.toUtf8() + "\r\n";
    if (!SOAPAction.isEmpty())
        h += "SOAPAction: \"" + SOAPAction.toUtf8() + "\"\r\n";
    return h;
}

QByteArray TVorqWinReqResp::Corpo() const
{
    // With EncodeDataToUTF8, each byte of Data is read as one Latin-1 character and encoded again:
    // E9 becomes C3 A9. Data that is already UTF-8 needs the flag off, or its accented characters
    // would be encoded twice.
    return EncodeDataToUTF8 ? QString::fromLatin1(Data).toUtf8() : Data;
}

SessaoInternet TVorqWinReqResp::Sessao(const QString& Agente, const QString& Proxy) const
{
    SessaoInternet s;
    s.agente = Agente;
    s.proxy = Proxy;
    s.arquivoRaizes = ArquivoCA;
    s.tamanhoMaximoResposta = TamanhoMaximoResposta;
    // Zero or a negative value keeps the session's own default timeout.
    if (TimeOut > 0)
        s.timeoutConexaoMs = TimeOut;
    return s;
}

QString TVorqWinReqResp::NomeProxy() const
{
    const QString porta = ProxyPort.trimmed();
    // An empty or "0" port means the host is used alone; "8080" gives "host:8080".
    return porta.isEmpty() || porta == QStringLiteral("0") ? ProxyHost : ProxyHost + QLatin1Char(':') + porta;
}

// Appends to Resp without clearing it, so both Execute methods empty it first. The loop stops at
// the first read that returns zero or less.
void TVorqWinReqResp::LerResposta(RequisicaoInternet& Requisicao, QByteArray& Resp)
{
    char bloco[4097];
    for (qint64 n; (n = Requisicao.Ler(bloco, sizeof bloco)) > 0;)
        Resp.append(bloco, qsizetype(n));
}

// ---- WinHTTP -----------------------------------------------------------------------------

void TVorqWinHTTPReqResp::Execute(QByteArray& Resp)
{
    Resp.clear();
    const PartesUrl url = DividirUrl();
    // The client certificate is presented only over https; on plain http a configured one is
    // ignored.
    const bool comCertificado = url.seguro && CertContext;
    // The user's proxy is stored in the field and so passes through NomeProxy with ProxyPort,
    // unlike in the WinINet variant, which uses it as returned. ConfigurarHTTP sets the field anew
    // for the next send.
    if (ProxyHost.isEmpty())
        ProxyHost = ProxyDoUsuario();
    // Records the error codes before composing the text, because DescricaoErro works from the code
    // just stored. It returns the exception, and the caller throws it.
    auto falha = [this](const QString& texto, const RequisicaoInternet* req = nullptr) {
        CapturarErro(req);
        return EVorqWinReqResp(texto + DescricaoErro(uint32_t(FpInternalErrorCode)));
    };

    const SessaoInternet sessao = Sessao(QStringLiteral("WinHTTP Vorq/1.0"), ProxyHost.isEmpty() ? QString() : NomeProxy());
    auto conexao = Conectar(sessao, url.host, url.PortaOuPadrao());
    if (!conexao)
        throw falha(QStringLiteral("Falha ao conectar no Host. Erro:"));
    // The request is built on the connection and declared after it, so it is destroyed first.
    RequisicaoInternet req(*conexao, QStringLiteral("POST"), url.caminho, url.seguro);
    if (url.seguro && !req.DefinirProtocolos(ProtocolosPorTipo(SSLType)))
        throw falha(QStringLiteral("Falha ajustando WINHTTP_OPTION_SECURE_PROTOCOLS. Erro:"));
    if (comCertificado && !req.DefinirCertificadoCliente(CertContext))
        throw falha(QStringLiteral("Falha ajustando WINHTTP_OPTION_CLIENT_CERT_CONTEXT. Erro:"), &req);
    req.DefinirFlagsSeguranca(req.FlagsSeguranca() | segIgnorarCADesconhecida | segIgnorarData | segIgnorarNome);
    req.AdicionarCabecalhos(Cabecalhos(url), true);
    if (!req.Enviar(Corpo())) {
        CapturarErro(&req);
        throw EVorqWinReqResp(QStringLiteral("Falha no Envio da Requisição.") + CRLF
                              + DescricaoErro(uint32_t(FpInternalErrorCode)));
    }
    LerResposta(req, Resp);
    // Reached for any HTTP status, including 500. The status is only recorded here;
    // TDFeHttpWinHttp::Enviar decides whether it counts as success.
    CapturarErro(&req);
}

// ---- WinINet -----------------------------------------------------------------------------

void TVorqWinINetReqResp::Execute(QByteArray& Resp)
{
    // Differs from the WinHTTP variant in three ways: SSLType is not applied, the proxy
    // credentials are passed on, and an empty reply counts as a failure.
    Resp.clear();
    const PartesUrl url = DividirUrl();
    const bool comCertificado = url.seguro && CertContext;

    const SessaoInternet sessao =
        Sessao(QStringLiteral("Borland SOAP 1.2"), ProxyHost.isEmpty() ? ProxyDoUsuario() : NomeProxy());
    auto conexao = Conectar(sessao, url.host, url.PortaOuPadrao(), ProxyUser, ProxyPass);
    if (!conexao)
        throw EVorqWinReqResp(QStringLiteral("Erro: Internet Connect or Host"));
    RequisicaoInternet req(*conexao, QStringLiteral("POST"), url.caminho, url.seguro);
    if (comCertificado && !req.DefinirCertificadoCliente(CertContext))
        throw EVorqWinReqResp(QStringLiteral("Erro: Problema ao inserir o certificado"));
    req.DefinirFlagsSeguranca(req.FlagsSeguranca() | segIgnorarCADesconhecida | segIgnorarRevogacao | segIgnorarNome
                              | segIgnorarData);
    // Blank credentials are not set at all. Trimming serves only this test; the value itself is
    // passed on unchanged.
    if (!ProxyUser.trimmed().isEmpty())
        req.DefinirUsuarioProxy(ProxyUser);
    if (!ProxyPass.trimmed().isEmpty())
        req.DefinirSenhaProxy(ProxyPass);
    req.AdicionarCabecalhos(Cabecalhos(url), true);
    const bool enviado = req.Enviar(Corpo());
    if (enviado)
        LerResposta(req, Resp);
    // Captured before the check, so that the codes are current both for the message below and
    // after a success.
    CapturarErro(&req);
    if (!enviado || Resp.isEmpty())
        throw EVorqWinReqResp(QStringLiteral("Erro: Requisição não enviada.") + CRLF
                              + DescricaoErro(uint32_t(FpInternalErrorCode)));
}

// ---- TDFeHttpWinHttp -----------------------------------------------------------------------

TDFeHttpWinHttp::TDFeHttpWinHttp(TDFeSSL& ssl, bool WinINet)
    : TDFeSSLHttpClass(ssl), FWinINet(WinINet),
      FWinHTTPReqResp(WinINet ? std::unique_ptr<TVorqWinReqResp>(std::make_unique<TVorqWinINetReqResp>())
                              : std::make_unique<TVorqWinHTTPReqResp>())
{
}

// Runs before each send, so changes to FpDFeSSL apply to the next request without rebuilding the
// object.
void TDFeHttpWinHttp::ConfigurarHTTP(const QString& URL, const QString& SoapAction, const QString& MimeType)
{
    TVorqWinReqResp& r = *FWinHTTPReqResp;
    // Asking for the context may load the certificate, and so may throw; with UseCertificateHTTP
    // off it is neither loaded nor presented. The cast from void* is right only if the certificate
    // back-end returns a ContextoCertificado, as TDFeWinCrypt does. The pointer is borrowed and
    // must stay loaded during the send.
    r.CertContext = FpDFeSSL.UseCertificateHTTP
                        ? static_cast<const winapi::ContextoCertificado*>(FpDFeSSL.CertContextWinApi())
                        : nullptr;
    r.SSLType = FpDFeSSL.SSLType;
    r.ProxyHost = FpDFeSSL.ProxyHost;
    r.ProxyPort = FpDFeSSL.ProxyPort;
    r.ProxyUser = FpDFeSSL.ProxyUser;
    r.ProxyPass = FpDFeSSL.ProxyPass;
    r.TimeOut = FpDFeSSL.TimeOut;
    r.ArquivoCA = FpDFeSSL.ArquivoCA;
    r.TamanhoMaximoResposta = FpDFeSSL.TamanhoMaximoResposta;
    r.Url = URL;
    r.SOAPAction = SoapAction;
    r.MimeType = MimeType;
}

QByteArray TDFeHttpWinHttp::Enviar(const QByteArray& ConteudoXML, const QString& AURL, const QString& ASoapAction,
                                   const QString& AMimeType)
{
    QByteArray resp;
    try {
        ConfigurarHTTP(AURL, ASoapAction, AMimeType);
        FWinHTTPReqResp->Execute(ConteudoXML, resp);
        const int status = HTTPResultCode();
        // Accepts 200, 201 and 202 only. Anything else, such as 500, throws with an empty text,
        // since the handler below adds the codes; the body already received is discarded.
        if (status < 200 || status > 202)
            throw EVorqWinReqResp(QString());
    } catch (const EVorqWinReqResp& e) {
        throw EVorqDFeException(MensagemErroInterno(InternalErrorCode(), HTTPResultCode(), e.Message()));
    } catch (const EVorqDFeException& e) {
        // Covers failures raised outside the transport, such as a certificate that can't be loaded
        // in ConfigurarHTTP, so that callers see the same three-line format.
        throw EVorqDFeException(MensagemErroInterno(InternalErrorCode(), HTTPResultCode(), e.Message()));
    }
    return resp;
}

} // namespace vorq
