#pragma once
// Certificate back-end on the platform's certificate interfaces: PFX file or bytes, or a
// certificate of the system store found by serial number; the store's picker and listing;
// digests and RSA signatures with the certificate's key.
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/winapi/win_crypt.h"

#include <cstdint>
#include <memory>

namespace vorq {

class TDFeWinCrypt : public TDFeSSLCryptClass {
public:
    explicit TDFeWinCrypt(TDFeSSL& ADFeSSL);
    ~TDFeWinCrypt() override;
    QString ClassName() const override { return QStringLiteral("TDFeWinCrypt"); }

    void* CertContextWinApi() override;
    QByteArray CertPFXData() override;
    QByteArray CalcHash(QIODevice& AStream, TSSLDgst Digest, bool Assina) override;
    void CarregarCertificado() override;
    void DescarregarCertificado() override;
    QString SelecionarCertificado() override;
    void LerCertificadosStore() override;
    bool CarregarCertificadoPublico(const QByteArray& DadosX509Base64) override;

    const winapi::PContexto& Certificado() const { return FpCertContext; }

protected:
    void AbrirStore();
    QString MensagemErroAbrirStore() const;
    winapi::LocalRepositorio LocalStore() const;

    winapi::PContexto FpCertContext;
    std::unique_ptr<winapi::Repositorio> FpStore;
    QByteArray FpPFXData;
};

// Routines of the unit, shared with the other back-ends.
QString FormatarErroHex(uint32_t Codigo = 0);
QString MensagemErroProvedor(uint32_t Codigo = 0);
QString NomeDigest(TSSLDgst Digest);
void LerDadosCertificadoWinApi(TDadosCertificado& Dados, const winapi::ContextoCertificado& Contexto,
                               bool DetectarTipo);
bool CertEmHardware(const winapi::ContextoCertificado& Contexto);
void PFXDataToCertContextWinApi(const QByteArray& DadosPFX, const QByteArray& Senha,
                                std::unique_ptr<winapi::Repositorio>& Store, winapi::PContexto& Contexto);
QByteArray ExportCertStoreToPFXData(const winapi::PContexto& Contexto, const QByteArray& Senha);
void DefinirPINCertificado(const winapi::ContextoCertificado& Contexto, const QByteArray& PIN);
void TratarErroPIN(uint32_t Codigo, bool RaiseOutros);

} // namespace vorq
