#pragma once
// "Nota Fiscal": the invoice editor. Header, items (through the item editor), referenced
// documents, transport with seals, additional information with referenced processes, totals and
// the financial entries that follow from the note ("Gerar Financeiro" opens the receivable or
// payable editor of the financial area with the note's total). A plain dialog with its own save
// (the header save rules of the fiscal data layer). The note list has put the note chain of the
// fiscal data module into insert or edit before showing it.
#include "fiscal/forms/frm_manutencao_nota_fiscal_item.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace zel::fiscal {
struct TotaisNF;
}

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class TfrmManutencaoBase;
namespace zel::db {
class DataSet;
}
namespace zel::ui {
class DBComboBox;
class DBEdit;
class DBGrid;
}
namespace zel::fiscal::telas {
class DBRadioGroup;
}

class TfrmManutencaoNotaFiscal : public QDialog {
    Q_OBJECT
public:
    explicit TfrmManutencaoNotaFiscal(QWidget* parent = nullptr);
    ~TfrmManutencaoNotaFiscal() override;

    QTabWidget *pgcNotaFiscal, *pgcEspecificos, *pgcInformacoesAdicionais;
    QWidget *tbsCabecalho, *tbsEspecificos, *tbsProdutos, *tbsReferencia, *tbsTransporte, *tbsInformacoesAdicionais,
        *tbsTotais, *tbsFinanceiro, *tbsProcesso;
    QPushButton *btnSalvar, *btnCancelar, *btnParticipante, *btnVendedor, *btnTransportadora, *btnLimparTransportadora;
    QPushButton *btnNovoItem, *btnEditarItem, *btnExcluirItem, *btnNovaReferencia, *btnEditarReferencia,
        *btnExcluirReferencia, *btnNovoProcesso, *btnEditarProcesso, *btnExcluirProcesso, *btnNovoLacre,
        *btnGravarLacre, *btnGerarFinanceiro;
    zel::ui::DBComboBox *cbxTipoOperacao, *cbxTipoEmissao;
    zel::ui::DBEdit* edtJustificativa;
    zel::ui::DBGrid *grdItens, *grdReferencia, *grdLacre, *grdProcesso, *grdFinanceiro;
    // Totals panel of the items page: discount, ICMS base, ICMS, IPI, ICMS ST, freight, insurance, total.
    QLabel *lblDesconto, *lblBaseICMS, *lblICMS, *lblIPI, *lblICMSST, *lblFrete, *lblSeguro, *lblTotal;

    // What showing does (first page, lists closed, company row opened).
    void FormShow();
    // "Salvar": the header save with its message; true when stored.
    bool Salvar(bool MostrarMensagem = true);

    void NovoItem();
    void EditarItem();
    void ExcluirItem();
    void NovaReferencia();
    void EditarReferencia();
    void ExcluirReferencia();
    void NovoProcesso();
    void EditarProcesso();
    void ExcluirProcesso();
    void NovoLacre();
    void GravarLacres();
    void GerarFinanceiro();
    void SairTipoEmissao();
    void EscolherParticipante(bool vendedor);
    void EscolherTransportadora();

    void CarregarItens();
    void CarregarTotais();
    void CarregarReferencias();
    void CarregarLacres();
    void CarregarProcessos();
    void CarregarFinanceiro();

    // Seams the tests replace: the modal show of the editors this dialog opens (true on OK), the
    // financial entry editor (exit notes: receivable), and the party pickers (id and name).
    static std::function<bool(QDialog&)>& ExibirEditor();
    static std::function<void(QDialog& editor, bool receber)>& ExibirFinanceiro();
    struct Escolha {
        bool escolhido = false;
        int id = 0;
        QString nome;
    };
    static std::function<Escolha(const QString& tipo, int atual)>& EscolherParte();   // "all", "vendedor", "transportadora"

    // The item list of the note (the fiscal query module's item dataset).
    static zel::db::DataSet* ListaItens();

    // "Cancelar", Esc and the close box: when something was typed or added since the note was
    // shown or last saved, the question of a form closed with a change pending (Yes saves, No
    // drops, Cancel stays). Dropping a note created in this dialog and stored only for its items
    // (never saved by the user) discards it with what it made; when that fails, the failure is
    // shown and the dialog closes all the same.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void montar();
    void aoMudarPagina();
    bool notaEmInsercao() const;
    // Stored only for its items, never saved by the user.
    bool notaGuardadaSoPelosItens() const;
    bool pendente() const;
    void descartar();
    QVariant notaId() const;
    // The items list holds every item of the note in the editor (read for it on showing the page).
    bool listaDaNota() const;
    // The note's totals from the items list's rows.
    zel::fiscal::TotaisNF totaisDaLista() const;
    // After an item's editor: a saved item goes into its row of the list, from the item chain
    // with no read, and the totals are worked out again.
    void mostrarItem(bool salvo);
    // What the item editors read that no item changes, kept for this editor's life.
    TfrmManutencaoNotaFiscalItem::Leituras leituras_;
    std::unique_ptr<zel::db::DataSet> empresa_;
    bool notaNova_ = false;          // opened on a new note
    bool salvaPeloUsuario_ = false;  // "Salvar" stored it
    zel::ui::RetratoRegistro retrato_;   // the note row as shown or last saved
};
