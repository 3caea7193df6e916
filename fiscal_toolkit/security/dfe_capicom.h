#pragma once
// Certificate back-end that loads through the platform's certificate interfaces and, beside
// them, through CAPICOM, whose certificate and in-memory store the CAPICOM signer uses.
#include "fiscal_toolkit/security/dfe_wincrypt.h"
#include "fiscal_toolkit/winapi/win_capicom.h"

namespace vorq {

class TDFeCapicom : public TDFeWinCrypt {
public:
    explicit TDFeCapicom(TDFeSSL& ADFeSSL) : TDFeWinCrypt(ADFeSSL) {}
    ~TDFeCapicom() override;
    QString ClassName() const override { return QStringLiteral("TDFeCapicom"); }

    void CarregarCertificado() override;
    void DescarregarCertificado() override;
    QString SelecionarCertificado() override;

    const winapi::CapicomCertificado* Certificado() const { return FCertificado.get(); }
    const winapi::CapicomStore* Store() const { return FCertStoreMem.get(); }

private:
    void CarregarCertificadoCapicom();
    QString GetCNPJDaExtensaoCapicom() const;
    std::unique_ptr<winapi::CapicomCertificado> FCertificado;
    std::unique_ptr<winapi::CapicomStore> FCertStoreMem;
};

// COM set up for one operation and put back at its end; E_FAIL raises the toolkit's message.
class TComIniciado {
public:
    explicit TComIniciado(bool ChecarFalha = true);
    ~TComIniciado();
    TComIniciado(const TComIniciado&) = delete;
    TComIniciado& operator=(const TComIniciado&) = delete;

private:
    bool FIniciou = false;
};

} // namespace vorq
