/*
 * Carries an HTTP POST from plain option objects to the libcurl client and hands the answer back
 * as a status and a readable body. A session feeds a connection and a connection feeds a request;
 * the later one keeps a pointer or reference to the earlier, which must therefore outlive it.
 * Nothing goes to the network before Enviar, which copies the recorded options into a fresh client
 * and turns curl failures into Internet error codes. Failures show as false or null plus
 * UltimoErro, except in the SOAP transport, which runs the whole sequence for one message and
 * throws.
 */
#include "fiscal_toolkit/winapi/win_inet.h"

#include "platform/net/http_client.h"

#include <QUrl>
#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>

namespace vorq::winapi {

namespace {

// Maps a curl result to the platform's number, so a timeout (curl 28) becomes 12002; a result
// without its own case becomes 12004.
uint32_t CodigoInternet(int curl)
{
    switch (curl) {
    case CURLE_OPERATION_TIMEDOUT: return kInetTimeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return kInetNomeNaoResolvido;
    case CURLE_COULDNT_CONNECT: return kInetFalhaConexao;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return kInetConexaoAbortada;
    case CURLE_GOT_NOTHING: return kInetRespostaInvalida;
    case CURLE_SSL_CONNECT_ERROR: return kInetCanalSeguro;
    case CURLE_PEER_FAILED_VERIFICATION: return kInetCertificadoServidor;
    // This one concerns the local client certificate, while the case above concerns the server's.
    // Enviar gives the same code when it cannot pack the key.
    case CURLE_SSL_CERTPROBLEM: return kInetSemChavePrivada;
    default: return kInetErroInterno;
    }
}

// The client certificate travels to the TLS layer as PKCS#12 under a password made for this
// request alone; neither leaves memory.
bool PFXTransitorio(const ContextoCertificado& ctx, QByteArray& pfx, QByteArray& senha)
{
    unsigned char aleatorio[24];
    if (!ctx.ChavePrivada() || RAND_bytes(aleatorio, sizeof aleatorio) != 1)
        return false;
    // Base64 turns the 24 random bytes into 32 printable characters without padding. Raw bytes
    // could hold a zero, which would end the password early, since PKCS12_create takes a C string.
    senha = QByteArray(reinterpret_cast<char*>(aleatorio), sizeof aleatorio).toBase64();
    PKCS12* p12 = PKCS12_create(senha.constData(), nullptr, ctx.ChavePrivada(), ctx.Certificado(), nullptr, 0, 0, 0,
                                0, 0);
    // A null pointer makes i2d_PKCS12 allocate the buffer itself, so it is copied into pfx and
    // then released with OPENSSL_free.
    unsigned char* der = nullptr;
    const int n = p12 ? i2d_PKCS12(p12, &der) : -1;
    PKCS12_free(p12);
    // Errors left in OpenSSL's per-thread queue could be taken for failures of a later TLS call.
    ERR_clear_error();
    pfx = n > 0 ? QByteArray(reinterpret_cast<char*>(der), n) : QByteArray();
    OPENSSL_free(der);
    return !pfx.isEmpty();
}

// Key for comparing header names: "Content-Type: text/xml" gives "content-type".
QByteArray NomeCabecalho(const QByteArray& linha) { return linha.left(linha.indexOf(':')).trimmed().toLower(); }

} // namespace

QString ProxyDoUsuario()
{
    // The lower-case variable wins; a blank one counts as unset and lets the next be tried.
    for (const char* v : {"https_proxy", "HTTPS_PROXY"}) {
        const QString p = qEnvironmentVariable(v).trimmed();
        if (!p.isEmpty()) {
            const QUrl u = QUrl::fromUserInput(p);
            return u.port() > 0 ? u.host() + QLatin1Char(':') + QString::number(u.port()) : u.host();
        }
    }
    return QString();
}

// Only records the target; no socket is opened here. The session is kept by address, not copied.
std::unique_ptr<ConexaoInternet> Conectar(const SessaoInternet& sessao, const QString& host, int porta,
                                          const QString& usuario, const QString& senha)
{
    if (host.trimmed().isEmpty() || porta <= 0 || porta > 65535) {
        DefinirUltimoErro(kErroParametroInvalido);
        return nullptr;
    }
    auto c = std::make_unique<ConexaoInternet>();
    c->sessao = &sessao;
    c->host = host;
    c->porta = porta;
    c->usuario = usuario;
    c->senha = senha;
    return c;
}

RequisicaoInternet::RequisicaoInternet(const ConexaoInternet& conexao, const QString& verbo, const QString& caminho,
                                       bool seguro)
    : FConexao(conexao), FVerbo(verbo), FCaminho(caminho.isEmpty() ? QStringLiteral("/") : caminho),
      FSeguro(seguro)
{
}

bool RequisicaoInternet::DefinirProtocolos(uint32_t protocolos)
{
    // One accepted version in the set is enough: 0x880 (TLS 1.0 and 1.2) passes, 0x280 (TLS 1.0
    // and 1.1) is refused and the earlier set stays.
    if (!(protocolos & (protTLS1_2 | protTLS1_3))) {
        DefinirUltimoErro(kErroParametroInvalido);
        return false;
    }
    FProtocolos = protocolos;
    return true;
}

bool RequisicaoInternet::DefinirCertificadoCliente(const ContextoCertificado* ctx)
{
    if (!ctx) {
        DefinirUltimoErro(kErroParametroInvalido);
        return false;
    }
    FCertificado = ctx;
    return true;
}

bool RequisicaoInternet::DefinirFlagsSeguranca(uint32_t flags)
{
    FFlagsSeguranca = flags; // recorded only: the server is verified whatever they say
    return true;
}

void RequisicaoInternet::AdicionarCabecalhos(const QByteArray& linhas, bool substituir)
{
    // Splitting on LF and trimming takes both CR LF and bare LF, and drops blank lines. With
    // substituir, a name repeated inside the same block also keeps just its last line.
    for (const QByteArray& l : linhas.split('\n')) {
        const QByteArray linha = l.trimmed();
        if (linha.isEmpty())
            continue;
        if (substituir)
            FCabecalhos.removeIf([&](const QByteArray& h) { return NomeCabecalho(h) == NomeCabecalho(linha); });
        FCabecalhos.append(linha);
    }
}

QByteArray RequisicaoInternet::Cabecalhos() const { return FCabecalhos.join("\r\n"); }

bool RequisicaoInternet::Enviar(const QByteArray& corpo)
{
    // Cleared first, so a failed send cannot leave the body or status of an earlier one to be
    // read.
    FResposta.clear();
    FLidos = 0;
    FStatus = 0;
    zel::net::HttpClient http;
    const SessaoInternet& sessao = *FConexao.sessao;
    http.timeoutMs = sessao.timeoutConexaoMs;
    http.caBundle = sessao.arquivoRaizes;
    http.tamanhoMaximoResposta = sessao.tamanhoMaximoResposta;
    http.proxyHost = sessao.proxy;
    http.proxyUser = FUsuarioProxy;
    http.proxyPass = FSenhaProxy;
    // The client certificate is used over https alone. If it cannot be packed, the request stops
    // here, before anything is sent.
    if (FSeguro && FCertificado && !PFXTransitorio(*FCertificado, http.certificadoPFX, http.senhaPFX)) {
        DefinirUltimoErro(kInetSemChavePrivada);
        return false;
    }
    // Works on a copy, so sending again does not pile up User-Agent lines in the request's own
    // list.
    QList<QByteArray> cabecalhos = FCabecalhos;
    if (!sessao.agente.isEmpty())
        cabecalhos.append("User-Agent: " + sessao.agente.toUtf8());
    const QString url = (FSeguro ? QStringLiteral("https://") : QStringLiteral("http://")) + FConexao.host
                        + QLatin1Char(':') + QString::number(FConexao.porta) + FCaminho;
    // Only POST is asked of this layer.
    const zel::net::HttpResposta r = http.post(url, corpo, QString(), cabecalhos);
    if (!r.ok) {
        DefinirUltimoErro(CodigoInternet(r.erroInterno));
        return false;
    }
    DefinirUltimoErro(0); // a completed exchange leaves no error behind, whatever its status
    FStatus = int(r.status);
    FResposta = r.corpo;
    for (const auto& [nome, valor] : r.cabecalhos)
        if (nome.compare("Content-Type", Qt::CaseInsensitive) == 0)
            FTipoResposta = valor;
    return true;
}

qint64 RequisicaoInternet::Ler(char* destino, qint64 max)
{
    // FLidos is the read position in the stored body; a spent body or a max of zero or less gives
    // 0 and leaves it unmoved.
    const qint64 n = qMin(max, qint64(FResposta.size()) - FLidos);
    if (n <= 0)
        return 0;
    memcpy(destino, FResposta.constData() + FLidos, size_t(n));
    FLidos += n;
    return n;
}

// ---- SOAP transport -------------------------------------------------------------------------

QByteArray TransporteHttpSoap::Execute(const QByteArray& mensagem)
{
    const QUrl url(URL);
    const bool seguro = url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
    SessaoInternet sessao;
    sessao.agente = QStringLiteral("Borland SOAP 1.2");
    sessao.proxy = Proxy;
    sessao.timeoutConexaoMs = ConnectTimeout;
    sessao.arquivoRaizes = ArquivoRaizes;
    sessao.tamanhoMaximoResposta = TamanhoMaximoResposta;
    // The port in the URL wins; otherwise 443 for https and 80 for the rest. A URL without a host
    // fails here.
    auto conexao = Conectar(sessao, url.host(), url.port(seguro ? 443 : 80), UserName, Password);
    if (!conexao)
        throw ETransporteSoap(QStringLiteral("Endereço inválido: ") + URL);
    RequisicaoInternet req(*conexao, QStringLiteral("POST"), url.path(), seguro);
    QByteArray cabecalhos = "Content-Type: text/xml";
    if (!SoapAction.isEmpty())
        cabecalhos += "\r\nSOAPAction: \"" + (UseUTF8InHeader ? SoapAction.toUtf8() : SoapAction.toLatin1()) + '"';
    req.AdicionarCabecalhos(cabecalhos, true);
    // Runs after the default headers are set, so the callback can replace them, and before Enviar,
    // so a client certificate or proxy credentials set here still count.
    if (OnBeforePost)
        OnBeforePost(*this, req);
    if (!req.Enviar(mensagem))
        throw ETransporteSoap(QStringLiteral("Falha na comunicação com o servidor. Erro: %1").arg(UltimoErro()));
    if (req.CodigoStatus() < 200 || req.CodigoStatus() > 299)
        throw ETransporteSoap(QStringLiteral("O servidor respondeu com o código HTTP %1").arg(req.CodigoStatus()));
    QByteArray resposta(qsizetype(64 * 1024), Qt::Uninitialized);
    QByteArray corpo;
    // Only the n bytes just read are appended, as the buffer starts uninitialised. A body of
    // 102400 bytes comes as 65536, then 36864, then 0, which ends the loop.
    for (qint64 n; (n = req.Ler(resposta.data(), resposta.size())) > 0;)
        corpo.append(resposta.constData(), qsizetype(n));
    return corpo;
}

} // namespace vorq::winapi
