#pragma once
// TVorqNFeDANFeRL: the DANFE printer of this system. Picks the layout from TipoDANFE, hands
// every option to it and names the PDF files of notes, events and voidings.
#include "nfe_services/danfe/danfe_rl.h"
#include "nfe_services/danfe/vorq_nfe_danfe_class.h"
#include "nfe_services/webservices/danfe_eventos.h"

#include <functional>
#include <vector>

namespace zel::report {
struct Documento;
}

namespace vorq {

// The layout a DANFE prints with.
enum class TLayoutDANFe { Retrato, Paisagem, Simplificado };

class TVorqNFeDANFeRL : public TVorqNFeDANFEClass, public IDANFEEventos, public IDANFEImpressaoConjunta {
public:
    TVorqNFeDANFeRL();

    QString ClassName() const override { return QStringLiteral("TVorqNFeDANFeRL"); }

    QString MarcadAgua;
    int LarguraCodProd = 54;
    TFonte& Fonte() { return FFonte; }
    const TFonte& Fonte() const { return FFonte; }
    bool ExibirEAN() const { return FExibirEAN; }
    // Stays off while the layout is portrait, which has no GTIN column.
    virtual void SetExibirEAN(bool Value);
    void SetTipoDANFE(TdcTipoImpressao Value) override;
    TDetVeiculos DetVeiculos{dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod, dv_anoFab};
    TDetMedicamentos DetMedicamentos{dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC};
    TDetArmamentos DetArmamentos{da_tpArma, da_nSerie, da_nCano, da_descr};
    TDetCombustiveis DetCombustiveis{dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons,
                                     dc_CIDE,     dc_qBCProd, dc_vAliqProd, dc_vCIDE};
    bool QuebraLinhaEmDetalhamentoEspecifico = true;
    bool ExibeCampoFatura = false;
    bool MostraDadosISSQN = false;
    int AltLinhaComun = 30;
    int EspacoEntreProdutos = 7;
    bool AlternaCoresProdutos = false;
    unsigned CorDestaqueProdutos = 0xFFFFFF;
    TImprimirUnidQtdeValor ImprimirUnQtVlComercial = iuComercial;
    bool ExibirBandInforAdicProduto = false;
    bool ImprimirDadosDocReferenciados = true;

    // The layout TipoDANFE selects: portrait for anything but landscape and simplified.
    TLayoutDANFe Layout() const;
    // Copies every option into a layout's fields, as the print job does.
    void CopiarOpcoes(TfrlDANFeRL& Form, const TNFe* NFe) const;

    // One PDF per note: the model given, or every note of the linked component. The file of a
    // note is the PDF folder + its 44-digit key + "-nfe.pdf".
    struct TArquivoNota {
        const TNFe* NFe = nullptr;
        QString Arquivo;
    };
    std::vector<TArquivoNota> ArquivosDANFEPDF(TNFe* NFe) const;
    // The file of each event of the linked component, and that of its voiding.
    QStringList ArquivosEventoPDF() const;
    QString ArquivoInutilizacaoPDF() const;

    // Checks a PDF file name and makes its folder: an empty name is refused, a bare name goes
    // to the program's folder. Returns the path to write.
    static QString PrepararArquivoPDF(const QString& AFile);

    // Footer of the voiding report when neither system nor user name is given.
    QString LinhaCredito = QStringLiteral("Zelmora - sistema de gestão empresarial");

    void ImprimirDANFE(TNFe* NFe) override;
    void ImprimirDANFEPDF(TNFe* NFe) override;
    void ImprimirEVENTO(TNFe* NFe) override;
    void ImprimirEVENTOPDF(TNFe* NFe) override;
    void ImprimirINUTILIZACAO(TNFe* NFe) override;
    void ImprimirINUTILIZACAOPDF(TNFe* NFe) override;

    // The DANFE of one note written to AFile (checked by PrepararArquivoPDF), with the note's
    // number, date, recipient and total in the document's title and keywords.
    void SavePDF(const TNFe& NFe, const QString& AFile) const;

    // Where printed documents go: the printer or the preview, installed by the program (the
    // printer and preview need widgets, which this library does not use).
    using TSaidaImpressao = std::function<void(const zel::report::Documento& Doc, bool Preview,
                                               const QString& Impressora, int Copias)>;
    static void InstalarSaidaImpressao(TSaidaImpressao Saida);

private:
    TFonte FFonte;
    bool FExibirEAN = false;
};

// The access key of a note, digits only, as its files are named.
QString ChaveNotaParaArquivo(const TNFe& NFe);

} // namespace vorq
