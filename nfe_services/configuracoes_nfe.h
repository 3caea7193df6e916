#pragma once
// Configuration tree of the NF-e component: the general settings gain the model, the layout
// version and the NFC-e security code; the file settings gain the folders of notes, events,
// voidings and downloads.
#include "fiscal_toolkit/layout/conversao_nfe.h"
#include "fiscal_toolkit/webservice/configuracoes.h"

#include <QDateTime>
#include <QString>

namespace vorq {

class TVorqNFe;

class TGeralConfNFe : public TGeralConf {
public:
    explicit TGeralConfNFe(TConfiguracoes& AConfiguracoes);
    void Assign(const TGeralConf& DeGeralConf) override;

    TdcModeloDF ModeloDF() const { return FModeloDF; }
    void SetModeloDF(TdcModeloDF v);
    int ModeloDFCodigo() const { return FModeloDFCodigo; }
    TdcVersaoDF VersaoDF() const { return FVersaoDF; }
    void SetVersaoDF(TdcVersaoDF v) { FVersaoDF = v; }
    QString IdCSC() const { return FIdCSC; }
    void SetIdCSC(const QString& v);
    QString CSC() const { return FCSC; }
    void SetCSC(const QString& v);

    bool AtualizarXMLCancelado = false;
    bool IncluirQRCodeXMLNFCe = true;

private:
    TdcModeloDF FModeloDF = moNFe;
    int FModeloDFCodigo = 55;
    TdcVersaoDF FVersaoDF = ve310;
    QString FIdCSC;
    QString FCSC; // the token: never logged, never part of an address
};

class TDownloadConfNFe {
public:
    void Assign(const TDownloadConfNFe& Source)
    {
        PathDownload = Source.PathDownload;
        SepararPorNome = Source.SepararPorNome;
    }
    QString PathDownload;
    bool SepararPorNome = false;
};

class TArquivosConfNFe : public TArquivosConf {
public:
    explicit TArquivosConfNFe(TConfiguracoes& AConfiguracoes);
    void Assign(const TArquivosConf& DeArquivosConf) override;

    // Data invalid (null) means the current date.
    QString GetPathNFe(const QDateTime& Data = QDateTime(), const QString& CNPJ = QString(), int Modelo = 0);
    QString GetPathEvento(TdcTpEvento tipoEvento, const QString& CNPJ = QString(),
                          const QDateTime& Data = QDateTime());
    QString GetPathInu(const QString& CNPJ = QString());
    QString GetPathDownload(const QString& xNome = QString(), const QString& CNPJ = QString(),
                            const QDateTime& Data = QDateTime());

    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasNFeProcessadas = false;
    QString PathNFe;
    QString PathInu;
    QString PathEvento;
    TDownloadConfNFe DownloadNFe;
};

class TConfiguracoesNFe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFe(TVorqDFe* AOwner);
    void Assign(const TConfiguracoes& DeConfiguracoes) override;

    TGeralConfNFe& Geral() { return static_cast<TGeralConfNFe&>(*FPGeral); }
    const TGeralConfNFe& Geral() const { return static_cast<const TGeralConfNFe&>(*FPGeral); }
    TArquivosConfNFe& Arquivos() { return static_cast<TArquivosConfNFe&>(*FPArquivos); }
    const TArquivosConfNFe& Arquivos() const { return static_cast<const TArquivosConfNFe&>(*FPArquivos); }

protected:
    std::unique_ptr<TGeralConf> CriarGeral() override;
    std::unique_ptr<TWebServicesConf> CriarWebServices() override;
    std::unique_ptr<TArquivosConf> CriarArquivos() override;
};

} // namespace vorq
