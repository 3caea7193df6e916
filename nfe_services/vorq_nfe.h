#pragma once
// TVorqNFe: the NF-e component. Holds the NF-e configuration, the loaded notes, the event,
// correction-letter, voiding and download requests and the last distribution and download
// answers, and offers what notes, services and DANFE ask of it: model name, namespace, schema
// names, status-code classes, service-table lookups, NFC-e addresses and contingency data.
// The web-service objects (status, batch send, queries, events ...) attach to it from their
// own unit.
#include "fiscal_toolkit/layout/conversao_nfe.h"
#include "fiscal_toolkit/webservice/vorq_dfe.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_services/configuracoes_nfe.h"

#include <QDateTime>
#include <functional>
#include <memory>

class TNFe;

namespace vorq {

class IDANFENFe;
class TNotasFiscais;
class TEventoNFe;
class TinutNFe;
class TDownloadNFe;
class TRetDownloadNFe;
class TWebServices;
namespace dist {
class TRetDistDFeInt;
}
namespace cce {
class TCCeNFe;
}

class EVorqNFeException : public EVorqDFeException {
public:
    using EVorqDFeException::EVorqDFeException;
};

class TCartaCorrecao {
public:
    TCartaCorrecao();
    ~TCartaCorrecao();
    cce::TCCeNFe& CCe() { return *FCCe; }

private:
    std::unique_ptr<cce::TCCeNFe> FCCe;
};

class TDownload {
public:
    TDownload();
    ~TDownload();
    TDownloadNFe& Download() { return *FDownload; }

private:
    std::unique_ptr<TDownloadNFe> FDownload;
};

class TVorqNFe : public TVorqDFe {
public:
    TVorqNFe();
    ~TVorqNFe() override;

    QString GetAbout() const override { return QStringLiteral("VorqNFe Ver: 2.0.0a"); }
    QString GetNomeModeloDFe() const override;
    QString GetNameSpaceURI() const override;
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                     const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                     QIODevice* StreamNFe = nullptr, const QString& NomeArq = QString(),
                     const QStringList* sReplyTo = nullptr) override;
    QString NomeServicoToNomeSchema(const QString& NomeServico) const override;

    TConfiguracoesNFe& ConfiguracoesNFe() { return static_cast<TConfiguracoesNFe&>(Configuracoes()); }

    TNotasFiscais& NotasFiscais() { return *FNotasFiscais; }
    TCartaCorrecao& CartaCorrecao() { return *FCartaCorrecao; }
    TEventoNFe& EventoNFe() { return *FEventoNFe; }
    TinutNFe& InutNFe() { return *FInutNFe; }
    TDownload& DownloadNFe() { return *FDownloadNFe; }
    dist::TRetDistDFeInt& RetDistDFeInt() { return *FRetDistDFeInt; }
    TRetDownloadNFe& RetDownloadNFe() { return *FRetDownloadNFe; }
    // The holder of one object per web service. Defined by the web-service unit, which makes the
    // holder on first use and keeps it in FWebServices; the component owns it and frees it first.
    TWebServices& WebServices();

    IDANFENFe* DANFE() const { return FDANFE; }
    void SetDANFE(IDANFENFe* Value);
    // The linked DANFE is going away: forget it.
    void NotificarRemocaoDANFE(IDANFENFe* Removido);

    TStatusVorqNFe Status() const { return FStatus; }
    void SetStatus(TStatusVorqNFe stNewStatus);

    static bool EhAutorizacao(TdcVersaoDF AVersao, TdcModeloDF AModelo, int AUFCodigo);
    static bool CstatConfirmada(int AValue);
    static bool CstatProcessado(int AValue);
    static bool CstatCancelada(int AValue);
    static TSchemaNFe IdentificaSchema(const QString& AXML);
    // The schema file of the layout for the version; raises naming the file, version and folder
    // when the folder holds none (empty only for a layout without a schema).
    QString GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico);
    void LerServicoDeParams(TLayOut LayOutServico, double& Versao, QString& URL, QString& Servico,
                            QString& SoapAction);
    // The base's lookup by model, state and environment stays callable beside this one.
    using TVorqDFe::LerVersaoDeParams;
    QString LerVersaoDeParams(TLayOut LayOutServico);
    QString GetURLConsultaNFCe(int CUF, TdcTipoAmbiente TipoAmbiente, double Versao);
    // Raises EVorqNFeException when no CSC is configured (no made-up token is ever used).
    QString GetURLQRCode(int CUF, TdcTipoAmbiente TipoAmbiente, const QString& AChaveNFe, const QString& Destinatario,
                         const QDateTime& DataHoraEmissao, double ValorTotalNF, double ValorTotalICMS,
                         const QString& DigestValue, double Versao);
    static QString GerarChaveContingencia(const TNFe& FNFe);

    // Web-service operations (implemented with the services in webservices/).
    bool Enviar(int ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
    bool Enviar(const QString& ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
    bool Consultar(const QString& AChave = QString());
    bool Cancelamento(const QString& AJustificativa, int ALote = 0);
    bool EnviarCartaCorrecao(int idLote);
    bool EnviarEvento(int idLote);
    bool ConsultaNFeDest(const QString& CNPJ, TdcIndicadorNFe IndNFe, TdcIndicadorEmissor IndEmi,
                         const QString& ultNSU);
    bool Download();
    bool AdministrarCSC(const QString& ARaizCNPJ, TdcIndOperacao AIndOP, int AIdCSC, const QString& ACodigoCSC);
    bool DistribuicaoDFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU, const QString& ANSU,
                         const QString& AchNFe);
    bool DistribuicaoDFePorUltNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU);
    bool DistribuicaoDFePorNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& ANSU);
    bool DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AchNFe);
    bool Inutilizar(const QString& ACNPJ, const QString& AJustificativa, int AAno, int ASerie, int ANumInicial,
                    int ANumFinal);
    void ImprimirEvento();
    void ImprimirEventoPDF();
    void ImprimirInutilizacao();
    void ImprimirInutilizacaoPDF();
    void EnviarEmailEvento(const QString& sPara, const QString& sAssunto, const QStringList& sMensagem,
                           const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                           const QStringList* sReplyTo = nullptr);

protected:
    std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override;
    QString PastaSchemasProprios() override;

private:
    std::shared_ptr<void> FWebServices;
    std::unique_ptr<TNotasFiscais> FNotasFiscais;
    std::unique_ptr<TCartaCorrecao> FCartaCorrecao;
    std::unique_ptr<TEventoNFe> FEventoNFe;
    std::unique_ptr<TinutNFe> FInutNFe;
    std::unique_ptr<TDownload> FDownloadNFe;
    std::unique_ptr<dist::TRetDistDFeInt> FRetDistDFeInt;
    std::unique_ptr<TRetDownloadNFe> FRetDownloadNFe;
    IDANFENFe* FDANFE = nullptr;
    TStatusVorqNFe FStatus = stIdle;
};

} // namespace vorq
