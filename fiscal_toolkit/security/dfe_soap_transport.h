#pragma once
// HTTP back-end on the run-time library's SOAP HTTP transport, which presents the platform
// certificate context and the proxy credentials just before the post.
#include "fiscal_toolkit/security/dfe_ssl.h"

#include <memory>

namespace vorq {

namespace winapi {
class TransporteHttpSoap;
class RequisicaoInternet;
} // namespace winapi

class TDFeHttpIndy : public TDFeSSLHttpClass {
public:
    explicit TDFeHttpIndy(TDFeSSL& ADFeSSL);
    ~TDFeHttpIndy() override;
    QString ClassName() const override { return QStringLiteral("TDFeHttpIndy"); }

    // The transport keeps no status of its own: the thread's last system error answers.
    int HTTPResultCode() override;
    void ConfigurarHTTP(const QString& URL, const QString& SoapAction, const QString& MimeType) override;
    QByteArray Enviar(const QByteArray& ConteudoXML, const QString& AURL, const QString& ASoapAction,
                      const QString& AMimeType) override;
    winapi::TransporteHttpSoap& Transporte() { return *FIndyReqResp; }

private:
    void AntesDoPost(winapi::TransporteHttpSoap& Transporte, winapi::RequisicaoInternet& Requisicao);
    std::unique_ptr<winapi::TransporteHttpSoap> FIndyReqResp;
    QString FMimeType;
};

} // namespace vorq
