#pragma once
// "Produto e Serviço": one item of an invoice (NOTA_FISCAL_ITEM) on the base edit dialog: product,
// quantities and prices, grid, conversion unit, dimensional price, every tax group, batches,
// import declarations, export data and additional information. Taxes are computed while the user
// types: leaving an input runs the tax engine (fiscal/calculo_imposto_item.h) on the column it
// edits, and the engine's enabled-input set decides which tax inputs can be typed in.
#include "app/base/forms/frm_manutencao_base.h"
#include "fiscal/calculo_imposto_item.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "platform/ui/db_controls.h"

#include <QHash>
#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
namespace zel::ui {
class DBComboBox;
class DBEdit;
class DBGrid;
}
namespace zel::fiscal::telas {
class DBRadioGroup;
}

class TfrmManutencaoNotaFiscalItem : public TfrmManutencaoBase {
    Q_OBJECT
public:
    explicit TfrmManutencaoNotaFiscalItem(QWidget* parent = nullptr);
    ~TfrmManutencaoNotaFiscalItem() override;

    // Pages, in order.
    QWidget *tbsManutencao, *tbsTributos, *tbsLote, *tbsTransporte, *tbsImportacao, *tbsExportacao, *tbsGerais,
        *tbsInformacoesAdicionais;
    QPushButton *btnPesquisarProduto, *btnPesquisarNCM, *btnVisualizarGrade;
    zel::ui::DBEdit *edtQuantidadeComercial, *edtValorUnitario, *edtValorProduto, *edtCFOP, *edtComprimento,
        *edtTotalTributos;
    QLabel *lblTotalTributos, *lblLegendaTributos, *lblSituacao;
    zel::ui::DBComboBox *lkpTabelaPreco, *lkpTamanho, *lkpCor, *lkpDiametro, *lkpTributacaoICMS, *lkpCSOSN;
    QGroupBox *gbGrade, *gbDimensional, *gbICMSInterestadual;
    QWidget *pgcICMS, *pgcISSQN;
    zel::ui::DBGrid *grdLote, *grdDI, *grdAdicao, *grdExportacao;
    QPushButton *btnNovoLote, *btnEditarLote, *btnExcluirLote, *btnNovaDI, *btnEditarDI, *btnExcluirDI,
        *btnNovaAdicao, *btnEditarAdicao, *btnExcluirAdicao, *btnNovaExportacao, *btnEditarExportacao,
        *btnExcluirExportacao;

    // The control that edits a column (tax inputs and the steering selectors).
    QWidget* ControleDaColuna(const QString& coluna) const { return controles_.value(coluna.toUpper()); }
    // Runs the tax engine's reaction to leaving the input of a column and shows its result.
    void SairDaColuna(const QString& coluna);
    zel::fiscal::CalculoImpostoItem& Calculo() { return *calc_; }
    const zel::fiscal::ContextoTributacao& Contexto() const { return ctx_; }

    void PesquisarProduto();
    void PesquisarNCM();
    void CalcularValorDimensional();
    void CarregarGrade();
    double GetTotalGrade() const;
    double GetQuantidadeConvertida() const;
    void ConferirGrade(bool validar);
    // The grid dialog for grid gradeId and the converted quantity; when validar, a dialog left
    // without a valid grid stops the save ("A quantidade não está válida. Favor verificar.").
    void AbrirGrade(int gradeId, bool validar);
    // The grid check on the product's flags already read: true when it asks nothing of the clerk
    // (no grid: the in-memory grid emptied; a grid whose total matches, when validar).
    bool GradeConferida(const TDMManutencaoFiscal::ProdutoGrade& p, bool validar);
    // The grid's total is the converted quantity.
    bool GradeFecha() const;

    // The item's sub-lists (import declarations and their additions, export data, batches, ...):
    // open, new, edit and delete, one family of operations per list.
    void AbrirDeclaracoesImportacao();
    void NovaDeclaracaoImportacao();
    void EditarDeclaracaoImportacao();
    void ExcluirDeclaracaoImportacao();
    void AbrirAdicoes();
    void NovaAdicao();
    void EditarAdicao();
    void ExcluirAdicao();
    void AbrirExportacoes();
    void NovaExportacao();
    void EditarExportacao();
    void ExcluirExportacao();
    void AbrirLotes();
    void NovoLote();
    void EditarLote();
    void ExcluirLote();

    // What the editor reads that no item changes: the captions and values of its colour, size and
    // price-table lists (the empty choice first), the NF parameters' classification and CFOP kind,
    // and the tax context of the note as stored. Read at the first opening that needs them; a note
    // editor keeps them for its life and hands them to every item editor it opens (UsarLeituras),
    // dropping the note's context when it saves the note.
    struct Lista {
        QStringList itens, valores;
    };
    struct Leituras {
        bool lidas = false;
        Lista cores, tamanhos, tabelasPreco;
        QString classificacao, tipoCFOP;
        std::optional<zel::fiscal::ContextoTributacao> contexto;
        int notaDoContexto = -1;
    };
    void UsarLeituras(Leituras& l) { leituras_ = &l; }

    // Seams the tests replace: the pickers and the modal show of the small editors.
    static std::function<int(int atual)>& EscolherProduto();          // product id, 0 when none
    static std::function<QString(const QString& atual)>& EscolherNCM();
    static std::function<bool(TfrmManutencaoBase&)>& ExibirEditor();  // true when saved
    // The grid dialog: (grid id, required total, rows shown, result); true when confirmed.
    static std::function<bool(int grade, double total, zel::db::DataSet* linhas, zel::db::DataSet* resultado)>&
    EditarGradeDialogo();

protected:
    void AoPreparar() override;
    void AntesSalvar() override;
    void AposGravar() override;
    void Gravar() override;
    void AposSalvar() override;
    void AoSairControle(QWidget* w) override;
    void AposExibir() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void montar();
    QWidget* montarManutencao();
    QWidget* montarTributos();
    QWidget* montarLista(zel::ui::DBGrid*& grid, zel::db::DataSet* ds, const QList<zel::ui::GridColumn>& colunas,
                         QPushButton*& novo, QPushButton*& editar, QPushButton*& excluir, const QString& prefixo);
    void registrar(const QString& coluna, QWidget* w);
    void calcular(const std::function<void(zel::fiscal::CalculoImpostoItem&)>& f);
    void aplicarEstados();
    void recarregarListas();
    void aoMudarPagina(int i);
    bool editarSatelite(TfrmManutencaoBase& editor);
    void excluirSatelite(zel::db::DataSet* ds, const QString& falha);
    bool itemJaGravado() const;
    void exibirGrupoDimensional(bool exibir);
    void reabrirDiametros();

    zel::fiscal::ContextoTributacao ctx_;
    zel::fiscal::ItemNotaFiscal item_;
    // The product the save's grid check read and its lot flag, for what the save does after.
    int produtoConferido_ = 0;
    bool produtoComLote_ = false;
    // This save checks the item's grid inside its unit, on the product's flags read there (see
    // AntesSalvar), and whether it still asks the clerk when they do not fit (the first attempt)
    // or only applies the grid the clerk has just confirmed (the attempt after the dialog).
    bool gradeNaGravacao_ = false;
    bool conferirNaGravacao_ = false;
    // The grid the dialog opened before the unit showed, on the flags the form held: the unit asks
    // again when the product's grid is another one by then.
    std::optional<int> gradeDoDialogo_;
    TDMManutencaoFiscal::ProdutoGrade produtoLido_;   // the flags the unit's check last read
    // The grid rows as the opening loaded them (Linha, Coluna, Quantidade each), and whether this
    // save of an item already stored writes its grid (see AntesSalvar).
    QList<QVariantList> gradeCarregada_;
    bool gravarGrade_ = false;
    void decidirGravarGrade();
    void guardarGradeNaLinha();
    // The check inside the unit: the grid fits (GradeConferida) and is the one the dialog showed.
    bool gradeAceita(const TDMManutencaoFiscal::ProdutoGrade& p);
    std::unique_ptr<zel::fiscal::CalculoImpostoItem> calc_;
    QHash<QString, QWidget*> controles_;
    zel::db::DataSet *cores_, *tamanhos_, *diametros_;
    Leituras proprias_;
    Leituras* leituras_ = &proprias_;
    int FCodigoTabelaProduto = -1;
    bool valorProdutoFixo_ = true;
    QVariant tabelaLida_;   // NFI_TBP_ID when the dialog opened, for the price-table exit
};
