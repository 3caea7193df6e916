#pragma once
// Certificate back-end on OpenSSL (PKCS#12 file or bytes only) and the HTTP back-end that
// posts through the platform's libcurl client with the same PKCS#12 data.
#include "fiscal_toolkit/security/dfe_ssl.h"

#include <memory>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;
typedef struct stack_st_X509 stack_st_X509;

namespace zel::net {
class HttpClient;
}

namespace vorq {

namespace winapi {
class Repositorio;
class ContextoCertificado;
} // namespace winapi

class TDFeOpenSSL : public TDFeSSLCryptClass {
public:
    explicit TDFeOpenSSL(TDFeSSL& ADFeSSL);
    ~TDFeOpenSSL() override;
    QString ClassName() const override { return QStringLiteral("TDFeOpenSSL"); }

    void* CertContextWinApi() override;
    QByteArray CalcHash(QIODevice& AStream, TSSLDgst Digest, bool Assina) override;
    void CarregarCertificado() override;
    void DescarregarCertificado() override;
    bool CarregarCertificadoPublico(const QByteArray& DadosX509Base64) override;

    bool LerPFX(const QByteArray& DadosPFX);
    X509* Certificado() const { return FCert; }
    // The key read with the certificate (null for a public certificate alone); the signer
    // shares it instead of unpacking the PFX again.
    EVP_PKEY* ChavePrivada() const { return FPrivKey; }

private:
    void LerDadosCertificado(X509* cert);
    void LiberarChaves();
    EVP_PKEY* FPrivKey = nullptr;
    X509* FCert = nullptr;
    // Platform store and context made from the same PFX data, for the Windows-based back-ends.
    std::unique_ptr<winapi::Repositorio> FStoreWinApi;
    std::shared_ptr<const winapi::ContextoCertificado> FCertContextWinApi;
};

// Certificate routines of the unit, on an OpenSSL certificate.
QString X509SerialNumber(X509* cert);
QString X509ThumbPrint(X509* cert);
QString X509SubjectName(X509* cert);
QString X509IssuerName(X509* cert);
QDateTime X509NotAfter(X509* cert);
QString X509CNPJ(X509* cert);
QString X509DERBase64(X509* cert);
// Fills the record's fields read from the certificate (the kind is left as it is).
void LerDadosX509(TDadosCertificado& Dados, X509* cert);

// Opens PKCS#12 data: key, certificate and, when asked, the certificates that came along.
enum ResultadoPFX { pfxOk, pfxInvalido, pfxSenhaErrada };
ResultadoPFX AbrirPFX(const QByteArray& DadosPFX, const QByteArray& Senha, EVP_PKEY** chave, X509** cert,
                      stack_st_X509** cadeia);
// Loads OpenSSL's legacy provider (RC2/RC4 bags, MD4...) once; false when it is not there.
bool CarregarProvedorLegado();

class TDFeHttpOpenSSL : public TDFeSSLHttpClass {
public:
    explicit TDFeHttpOpenSSL(TDFeSSL& ADFeSSL);
    ~TDFeHttpOpenSSL() override;
    QString ClassName() const override { return QStringLiteral("TDFeHttpOpenSSL"); }
    int HTTPResultCode() override { return FHTTPResultCode; }
    int InternalErrorCode() override { return FInternalErrorCode; }
    void ConfigurarHTTP(const QString& URL, const QString& SoapAction, const QString& MimeType) override;
    QByteArray Enviar(const QByteArray& ConteudoXML, const QString& AURL, const QString& ASoapAction,
                      const QString& AMimeType) override;

private:
    std::unique_ptr<zel::net::HttpClient> FHTTP;
    QString FSoapAction;
    QString FMimeType;
    int FHTTPResultCode = 0;
    int FInternalErrorCode = 0;
};

} // namespace vorq
