#pragma once
// HTTP back-end that posts SOAP requests through the platform's WinHTTP or WinINet request
// objects, presenting the certificate as a platform certificate context.
#include "fiscal_toolkit/security/dfe_ssl.h"

#include <memory>
#include <stdexcept>

namespace vorq {

namespace winapi {
class ContextoCertificado;
class RequisicaoInternet;
struct SessaoInternet;
} // namespace winapi

class EVorqWinReqResp : public std::runtime_error {
public:
    explicit EVorqWinReqResp(const QString& msg) : std::runtime_error(msg.toStdString()), FMessage(msg) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// One HTTP POST.
class TVorqWinReqResp {
public:
    virtual ~TVorqWinReqResp() = default;
    virtual QString ClassName() const { return QStringLiteral("TVorqWinReqResp"); }

    const winapi::ContextoCertificado* CertContext = nullptr;
    bool EncodeDataToUTF8 = false;
    QString SOAPAction;
    QString MimeType = QStringLiteral("application/soap+xml");
    QString Charsets = QStringLiteral("utf-8");
    QByteArray Data;
    QString ProxyHost, ProxyPass, ProxyPort, ProxyUser;
    TSSLType SSLType = LT_all;
    int TimeOut = 0;
    QString Url;
    // Trusted roots for the server's chain (PEM); the platform reads them from its own store.
    QString ArquivoCA;
    qint64 TamanhoMaximoResposta = 32 * 1024 * 1024;

    int InternalErrorCode() const { return FpInternalErrorCode; }
    int HTTPResultCode() const { return FpHTTPResultCode; }

    virtual QString DescricaoErro(uint32_t Codigo);
    virtual void CapturarErro(const winapi::RequisicaoInternet* Requisicao);
    virtual void Execute(QByteArray& Resp);
    void Execute(const QByteArray& DataMsg, QByteArray& Resp);

protected:
    struct PartesUrl {
        QString host;
        int porta = 0; // 0: none in the address
        QString caminho;
        bool seguro = false;
        int PortaOuPadrao() const { return porta ? porta : (seguro ? 443 : 80); }
    };
    PartesUrl DividirUrl() const;
    QByteArray Cabecalhos(const PartesUrl& url) const;
    QByteArray Corpo() const;
    QString NomeProxy() const;
    winapi::SessaoInternet Sessao(const QString& Agente, const QString& Proxy) const;
    // Reads the answer's body in blocks of at most 4097 bytes into Resp.
    static void LerResposta(winapi::RequisicaoInternet& Requisicao, QByteArray& Resp);

    int FpInternalErrorCode = 0;
    int FpHTTPResultCode = 0;
};

class TVorqWinHTTPReqResp : public TVorqWinReqResp {
public:
    QString ClassName() const override { return QStringLiteral("TVorqWinHTTPReqResp"); }
    void Execute(QByteArray& Resp) override;
    using TVorqWinReqResp::Execute;
};

class TVorqWinINetReqResp : public TVorqWinReqResp {
public:
    QString ClassName() const override { return QStringLiteral("TVorqWinINetReqResp"); }
    void Execute(QByteArray& Resp) override;
    using TVorqWinReqResp::Execute;
};

class TDFeHttpWinHttp : public TDFeSSLHttpClass {
public:
    TDFeHttpWinHttp(TDFeSSL& ssl, bool WinINet);
    QString ClassName() const override { return QStringLiteral("TDFeHttpWinHttp"); }
    bool WinINet() const { return FWinINet; }

    int HTTPResultCode() override { return FWinHTTPReqResp->HTTPResultCode(); }
    int InternalErrorCode() override { return FWinHTTPReqResp->InternalErrorCode(); }
    void ConfigurarHTTP(const QString& URL, const QString& SoapAction, const QString& MimeType) override;
    QByteArray Enviar(const QByteArray& ConteudoXML, const QString& AURL, const QString& ASoapAction,
                      const QString& AMimeType) override;
    TVorqWinReqResp& ReqResp() { return *FWinHTTPReqResp; }

private:
    bool FWinINet;
    std::unique_ptr<TVorqWinReqResp> FWinHTTPReqResp;
};

// The "Erro Interno" text every Windows HTTP back-end raises.
QString MensagemErroInterno(int InternalErrorCode, int HTTPResultCode, const QString& Mensagem);

} // namespace vorq
