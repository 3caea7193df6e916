#pragma once
// TfrlDANFeRLRetrato: the portrait DANFE. The preparation pass computes every text and switch
// of the page from the note and the options (Preparar), so the drawing only places them; the
// item rows are computed one by one (LinhaItem).
#include "nfe_services/danfe/danfe_rl.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace zel::report {
class Relatorio;
}

namespace vorq {

class TVorqNFeDANFeRL;

struct TDANFeDuplicata {
    QString nDup, dVenc, vDup;
};

struct TDANFeVolume {
    QString qVol, esp, marca, nVol, pesoL, pesoB;
};

struct TDANFeLinhaItem {
    QString Codigo, Descricao, NCM, CFOP, CST, Unidade, Quantidade, ValorUnitario;
    QString Valor1, Valor2; // discount then net value, or total then discount
    QString vBC, vICMS, vIPI, pICMS, pIPI;
    QString CodigoProduto, EAN, vBCST, vICMSST; // landscape: the code as issued, EAN and ICMS ST
    QString InfAdicional;
    bool InfAdicionalVisivel = false;
};

struct TDANFeRetratoTextos {
    // receipt stub and title block
    QString RecebemosDe, ResumoCanhoto;
    bool ResumoCanhotoVisivel = false;
    QString NumeroNF, SerieNF, TipoNF, NatOp, Chave, CodigoBarras;
    // footer
    QString Sistema, Usuario;
    bool SistemaVisivel = false, UsuarioVisivel = false, HomologacaoVisivel = false;
    // status of the note
    QString Status;
    bool StatusVisivel = true;
    QString ProtocoloCaption = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
    QString ProtocoloValor;
    bool ProtocoloVisivel = true;
    bool CanceladaVisivel = false;
    // emission type
    int LinhasPortal = 0; // how many of the three portal lines show
    bool CodigoBarrasFSVisivel = false;
    QString DadosContingencia, CodigoBarrasFS;
    bool AvisoContingenciaVisivel = false;
    QString AvisoContingencia, LinhaContingencia;
    // issuer
    QString EmitNome;
    QStringList EmitEndereco;
    QString EmitIE, EmitIEST, EmitCNPJ;
    // recipient
    QString DestNome, DestCNPJ, DestEndereco, DestBairro, DestCEP, DestMunicipio, DestFone, DestUF, DestIE;
    QString DataEmissao, DataSaida, HoraSaida;
    // delivery and pick-up
    bool EntregaVisivel = false, RetiradaVisivel = false;
    QString EntregaCNPJ, EntregaEndereco, RetiradaCNPJ, RetiradaEndereco;
    // invoice and instalments
    bool FaturaVisivel = false, FaturaValoresVisiveis = false;
    QString Pagamento, FatNumero, FatValorOriginal, FatValorDesconto, FatValorLiquido;
    std::vector<TDANFeDuplicata> Duplicatas; // at most 60, four to a row (landscape: 15, five to a row)
    QString TituloDuplicatas = QStringLiteral("DUPLICATAS");
    bool DuplicatasVisivel = false;
    int AlturaQuadroDuplicatas = 27;
    // taxes
    QString vBC, vICMS, vBCST, vST, vTotTrib, vProd, vFrete, vSeg, vDesc, vOutro, vIPI, vNF;
    bool TotTribVisivel = false;
    bool ISSQNVisivel = false;
    QString IM, vServ, vBCISSQN, vISS;
    // transport
    QString ModFrete, TranspNome, TranspCNPJ, TranspIE, TranspEndereco, TranspMunicipio, TranspUF;
    QString RNTC, Placa, PlacaUF;
    std::vector<TDANFeVolume> Volumes; // one empty row when the note has none
    // item column captions
    QString CaptionCST, CaptionDesconto, CaptionCodigo, CaptionDescricao;
    bool CaptionCodigoDuasLinhas = false, CaptionDescricaoDuasLinhas = false;
    bool TotalLiquido = true;
    // additional data
    QStringList LinhasDadosAdicionais; // every wrapped line, before the split
    QString InformacoesComplementares;  // the first lines, on page 1
    QString Continuacao;                // the rest, after the items
    bool ContinuacaoVisivel = false;
    // report
    QString Titulo;
    int Copias = 1;
};

class TfrlDANFeRLRetrato : public TfrlDANFeRL {
public:
    // Item columns after the description, in millimetres: NCM, CST, CFOP, unit, quantity, unit
    // value, the two value columns, ICMS base, ICMS, IPI and the two rates.
    static constexpr double LargurasColunas[13] = {13, 8, 8, 8, 14, 15, 15, 15, 14, 13, 11, 8, 8};
    // Width of the code column (mm) from the LarguraCodProd option (pixels); a width that would
    // leave the description less than 5 mm is cut to leave it 5 mm.
    double LarguraCodigoMm() const;
    // What the description column keeps of the printable width.
    double LarguraDescricaoMm() const;
    TfrlDANFeRLRetrato();
    // The printer whose options the layout reads besides its copies (unit choice, font sizes,
    // the formatting routines, the linked component's contingency data).
    const TVorqNFeDANFeRL* FDANFe = nullptr;

    void Preparar();
    const TDANFeRetratoTextos& Textos() const { return FTextos; }
    TDANFeLinhaItem LinhaItem(int i) const;
    // The page on the report engine (runs the preparation pass first). The report reads this
    // form while it is laid out, so the form must outlive the layout.
    virtual std::unique_ptr<zel::report::Relatorio> MontarRelatorio();

    // Design caption of the stub sentence.
    static QString RecebemosDeModelo()
    {
        return QStringLiteral("RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO");
    }

protected:
    virtual TdcTipoImpressao TipoLayout() const { return tiRetrato; }
    // Lines the layout adds to the additional data after the SUFRAMA line.
    virtual void LinhasExtrasDadosAdicionais(QStringList&) const {}
    void PrepararStatus();
    void PrepararBlocoTitulo();
    void PrepararQuadros();
    void PrepararDadosAdicionais();
    TDANFeRetratoTextos FTextos;
};

// TfrlDANFeRLPaisagem: the landscape DANFE's texts, where they differ from the portrait ones
// (12 lines of 142 characters, 15 instalments five to a row, delivery and pick-up addresses in
// the additional data, the number grouped by thousands).
class TfrlDANFeRLPaisagem : public TfrlDANFeRLRetrato {
public:
    TfrlDANFeRLPaisagem();
    void PrepararPaisagem();
    // The landscape page: the receipt stub runs up the side of page 1 beside the bands, box
    // titles are rotated, and the item grid adds EAN and ICMS ST columns (runs PrepararPaisagem).
    std::unique_ptr<zel::report::Relatorio> MontarRelatorio() override;

protected:
    TdcTipoImpressao TipoLayout() const override { return tiPaisagem; }
    void LinhasExtrasDadosAdicionais(QStringList& Linhas) const override;
};

} // namespace vorq
