/*
 * Posts SOAP requests through the transport object it owns. Enviar copies the facade's current
 * settings into that transport with ConfigurarHTTP and then runs the post. The transport calls
 * back into AntesDoPost, where the client certificate, proxy credentials and content type go onto
 * the request itself. Exceptions from either step leave Enviar as one EVorqDFeException.
 */
#include "fiscal_toolkit/security/dfe_soap_transport.h"

#include "fiscal_toolkit/security/dfe_winhttp.h"
#include "fiscal_toolkit/winapi/win_inet.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

namespace vorq {

using namespace winapi;

TDFeHttpIndy::TDFeHttpIndy(TDFeSSL& ADFeSSL)
    : TDFeSSLHttpClass(ADFeSSL), FIndyReqResp(std::make_unique<TransporteHttpSoap>())
{
}

TDFeHttpIndy::~TDFeHttpIndy() = default;

int TDFeHttpIndy::HTTPResultCode() { return int(UltimoErro()); }

void TDFeHttpIndy::ConfigurarHTTP(const QString& URL, const QString& SoapAction, const QString& MimeType)
{
    TransporteHttpSoap& t = *FIndyReqResp;
    if (!FpDFeSSL.ProxyHost.isEmpty()) {
        t.Proxy = FpDFeSSL.ProxyHost + QLatin1Char(':') + FpDFeSSL.ProxyPort;
        t.UserName = FpDFeSSL.ProxyUser;
        t.Password = FpDFeSSL.ProxyPass;
    } else {
        // The transport object is reused between posts, so a proxy set for an earlier one must be
        // wiped here.
        t.Proxy.clear();
        t.UserName.clear();
        t.Password.clear();
    }
    t.ConnectTimeout = t.SendTimeout = t.ReceiveTimeout = FpDFeSSL.TimeOut;
    t.ArquivoRaizes = FpDFeSSL.ArquivoCA;
    t.TamanhoMaximoResposta = FpDFeSSL.TamanhoMaximoResposta;
    FMimeType = MimeType;
    // Capturing this is sound because the transport belongs to this object and dies with it.
    // FMimeType is kept in a member so that the callback can read it later.
    t.OnBeforePost = [this](TransporteHttpSoap& tr, RequisicaoInternet& req) { AntesDoPost(tr, req); };
    t.UseUTF8InHeader = true;
    t.SoapAction = SoapAction;
    t.URL = URL;
}

void TDFeHttpIndy::AntesDoPost(TransporteHttpSoap&, RequisicaoInternet& Requisicao)
{
    // CertContextWinApi loads the certificate first if that has not happened yet, so this callback
    // may trigger a load in the middle of a post.
    if (FpDFeSSL.UseCertificateHTTP
        && !Requisicao.DefinirCertificadoCliente(
            static_cast<const ContextoCertificado*>(FpDFeSSL.CertContextWinApi())))
        throw EVorqDFeException(QStringLiteral("Erro ao ajustar INTERNET_OPTION_CLIENT_CERT_CONTEXT: ")
                                + QString::number(UltimoErro()));
    if (!FpDFeSSL.ProxyUser.trimmed().isEmpty())
        Requisicao.DefinirUsuarioProxy(FpDFeSSL.ProxyUser);
    if (!FpDFeSSL.ProxyPass.trimmed().isEmpty())
        Requisicao.DefinirSenhaProxy(FpDFeSSL.ProxyPass);
    Requisicao.AdicionarCabecalhos("Content-Type: " + FMimeType.toUtf8(), true);
}

QByteArray TDFeHttpIndy::Enviar(const QByteArray& ConteudoXML, const QString& AURL, const QString& ASoapAction,
                                const QString& AMimeType)
{
    QByteArray resp;
    try {
        ConfigurarHTTP(AURL, ASoapAction, AMimeType);
        resp = FIndyReqResp->Execute(ConteudoXML);
    } catch (const EVorqDFeException& e) {
        throw EVorqDFeException(MensagemErroInterno(0, HTTPResultCode(), e.Message()));
    } catch (const std::exception& e) {
        throw EVorqDFeException(MensagemErroInterno(0, HTTPResultCode(), QString::fromUtf8(e.what())));
    }
    return resp;
}

} // namespace vorq
