#pragma once
// Stand-in of the COM library set-up and of the CAPICOM certificate objects the back-ends call:
// a certificate with its data and key information, and stores (system or in memory) with the
// selection dialog. Built on the certificate stand-in (win_crypt.h).
#include "fiscal_toolkit/winapi/win_crypt.h"

namespace vorq::winapi {

// COM set-up of the calling thread: 0 the first time, 1 when already set up (the platform's
// S_OK and S_FALSE); the platform's failure code is kComFalha.
constexpr long kComFalha = long(0x80004005);
long IniciarCOM();
void FinalizarCOM();

class CapicomCertificado {
public:
    explicit CapicomCertificado(PContexto ctx) : FCtx(std::move(ctx)) {}
    // Loads a PFX file with its password; the key location is the user's or the machine's.
    // Null when the file cannot be read or the password is wrong.
    static std::unique_ptr<CapicomCertificado> Carregar(const QString& arquivo, const QByteArray& senha,
                                                        LocalRepositorio localChave);

    QString NumeroSerie() const;
    QString NomeSujeito() const;
    QString NomeEmissor() const;
    QDateTime ValidoAte() const;
    bool ChaveEmHardware() const;
    // Each extension's data formatted as multi-line text, in the certificate's order.
    QStringList ExtensoesFormatadas() const;

    struct InfoChave {
        int tipoProvedor = 0;
        QString nomeProvedor;
        QString conteiner;
    };
    // The key's provider and container; an empty container when there is no key.
    InfoChave InfoChavePrivada() const;
    const PContexto& Contexto() const { return FCtx; }

private:
    PContexto FCtx;
};

class CapicomStore {
public:
    // A system store (null when it cannot be opened) or a new in-memory store with that name.
    static std::unique_ptr<CapicomStore> Abrir(LocalRepositorio local, const QString& nome, bool somenteLeitura);
    static std::unique_ptr<CapicomStore> AbrirMemoria(const QString& nome);

    int Quantidade() const { return int(FRepositorio->Certificados().size()); }
    CapicomCertificado Certificado(int i) const { return CapicomCertificado(FRepositorio->Certificados().at(size_t(i))); }
    bool Adicionar(const CapicomCertificado& cert) { return FRepositorio->Adicionar(cert.Contexto()); }
    // The selection dialog over the store's certificates, single choice; null when none chosen.
    std::unique_ptr<CapicomCertificado> Selecionar(const QString& titulo, const QString& texto) const;

private:
    explicit CapicomStore(std::unique_ptr<Repositorio> r) : FRepositorio(std::move(r)) {}
    std::unique_ptr<Repositorio> FRepositorio;
};

} // namespace vorq::winapi
