/*
 * Provides the quote screen: a list frame, a quote editor opened from it, and a line editor opened
 * from the quote editor. All three work on the datasets of the shared data module, so the current
 * row is what passes from one form to the next. The quote editor keeps the header row in edit mode
 * and the line editor posts into the in-memory work copy; the database is written when the quote
 * editor saves through GravarOrcamento. Both dialogs are created once and reused, so each opening
 * must first prepare the dataset row and then refresh the widgets that are not bound to a field.
 */
#include "commercial/orcamento/forms/frm_extra_orcamento_estoque.h"

#include "app/db/dm_bd.h"
#include "commercial/orcamento/dm_extra.h"
#include "commercial/orcamento/impressao_orcamento.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/forms/impressao.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "stock/forms/frm_filtro_produto.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::ui::DBEdit;

namespace {

TDM_Extra& ex()
{
    return DM_Extra();
}

// Wraps a slot so that no exception escapes into Qt's event loop, which does not support it.
// SilentAbort ends the action without a message, while other standard exceptions are shown in an
// error box. The callable is captured by value in a non-mutable lambda, so it has to be callable
// as const.
template <class F> auto seguro(F f)
{
    return [f] {
        try {
            f();
        } catch (const zel::ui::SilentAbort&) {
        } catch (const std::exception& e) {
            zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    };
}

QPushButton* botao(QWidget* dono, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(QLatin1String(nome));
    // Texts of up to three characters get a narrow fixed width: "..." has three and becomes a
    // small picker button, while "Novo" has four and keeps its natural width.
    if (texto.size() <= 3)
        b->setFixedWidth(28);
    return b;
}

// Read-only edits made here show computed values or keys. escreverEditores skips them, so the flag
// also decides whether the text is ever written back to the dataset. The field name is decoded as
// UTF-8 because "Valor Unitário" is not plain ASCII.
DBEdit* edit(QWidget* dono, DataSet* ds, const char* nome, const char* campo, bool soLeitura = false)
{
    auto* e = new DBEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->bind(ds, QString::fromUtf8(campo));
    e->setReadOnly(soLeitura);
    return e;
}

} // namespace

// ------------------------------------------------------------------------------------- line editor

TFrm_Extra_Orcamento_Cadastro_Itens::TFrm_Extra_Orcamento_Cadastro_Itens(QWidget* parent)
    : zel::ui::TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Extra_Orcamento_Cadastro_Itens"));
    setWindowTitle(QStringLiteral("Cadastro de Itens"));
    auto* t = ex().CDS_Tmp_Orcamento_Itens;
    auto* g = new QGridLayout;
    // Not bound to a field: the text is set by hand in FormShow and Btn_ProdutoClick, and the
    // product itself is stored as id_produto and Nome.
    Edt_Produto = new QLineEdit(this);
    Edt_Produto->setObjectName(QStringLiteral("Edt_Produto"));
    Edt_Produto->setReadOnly(true);
    Btn_Produto = botao(this, "Btn_Produto", QStringLiteral("..."));
    auto* hp = new QHBoxLayout;
    hp->addWidget(Edt_Produto, 1);
    hp->addWidget(Btn_Produto);
    g->addWidget(new QLabel(QStringLiteral("Produto"), this), 0, 0);
    g->addLayout(hp, 0, 1, 1, 3);
    DBLookup_Tabela = new zel::ui::DBComboBox(this);
    DBLookup_Tabela->setObjectName(QStringLiteral("DBLookup_Tabela"));
    g->addWidget(new QLabel(QStringLiteral("Tabela de Preço"), this), 1, 0);
    g->addWidget(DBLookup_Tabela, 1, 1, 1, 3);
    DBEdit_ValorUnitario = edit(this, t, "DBEdit_ValorUnitario", "Valor Unitário");
    DBEdit_Quantidade = edit(this, t, "DBEdit_Quantidade", "quantidade");
    DBEdit_Total = edit(this, t, "DBEdit_Total", "Total", true);
    g->addWidget(new QLabel(QStringLiteral("Valor Unitário"), this), 2, 0);
    g->addWidget(DBEdit_ValorUnitario, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Quantidade"), this), 2, 2);
    g->addWidget(DBEdit_Quantidade, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Total"), this), 3, 0);
    g->addWidget(DBEdit_Total, 3, 1);
    corpo->addLayout(g);
    corpo->addStretch();
    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));
    // The text has to reach the dataset before the total is computed, because
    // CalcularTotalItemOrcamento reads the fields and not the widgets. Typing a price of 2.5 with
    // a quantity of 4 puts 10 in Total.
    for (DBEdit* e : {DBEdit_ValorUnitario, DBEdit_Quantidade})
        connect(e, &QLineEdit::editingFinished, this, [e] {
            e->updateRecord();
            ex().CalcularTotalItemOrcamento();
        });
    // activated fires when the user picks an entry, not when the index is set by code, so filling
    // the list in FormShow does not replace a price typed earlier. A pick by the user does replace
    // it.
    connect(DBLookup_Tabela, QOverload<int>::of(&QComboBox::activated), this, [this] {
        DBLookup_Tabela->updateRecord();
        ex().AplicarPrecoTabelaOrcamento();
    });
    connect(Btn_Produto, &QPushButton::clicked, this, seguro([this] { Btn_ProdutoClick(); }));
    connect(Btn_Salvar, &QPushButton::clicked, this, seguro([this] { Btn_SalvarClick(); }));
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    resize(520, 200);
}

// Prepares the reused dialog for the current row of the work copy. The caller must have put that
// row into append or edit before, since the widgets write straight into it.
void TFrm_Extra_Orcamento_Cadastro_Itens::FormShow()
{
    auto* tp = ex().CDS_TabelaPreco;
    if (!tp->active())
        tp->open();
    // Two parallel lists: the names shown and the ids stored. Both start with a blank entry that
    // stands for no price table, so tables 7 and 9 give the values "", "7" and "9". Entries must
    // be added to both lists together or names and ids drift apart.
    QStringList itens{QString()}, valores{QString()};
    for (int i = 0; i < tp->recordCount(); ++i) {
        itens << tp->valueAt(i, QStringLiteral("nome")).toString();
        valores << tp->valueAt(i, QStringLiteral("id")).toString();
    }
    // Bound again on each showing because the quote editor reopens the price tables and the
    // entries may have changed.
    DBLookup_Tabela->bind(ex().CDS_Tmp_Orcamento_Itens, QStringLiteral("id_tabelapreco"), itens, valores);
    Edt_Produto->setText(ex().CDS_Tmp_Orcamento_Itens->value(QStringLiteral("Nome")).toString());
}

void TFrm_Extra_Orcamento_Cadastro_Itens::Btn_ProdutoClick()
{
    auto* t = ex().CDS_Tmp_Orcamento_Itens;
    const TFiltro f = Frm_Filtro_ProdutoPAMA().ShowForm(t->value(QStringLiteral("id_produto")).toString());
    // Leaving the filter without a choice keeps the product and the price as they were.
    if (!f.F_retorno)
        return;
    t->setValue(QStringLiteral("id_produto"), f.F_id.toInt());
    t->setValue(QStringLiteral("Nome"), f.F_nome);
    Edt_Produto->setText(f.F_nome);
    // The price depends on the product as well as on the table, so a new product is priced again
    // when a table is already chosen.
    ex().AplicarPrecoTabelaOrcamento();
}

bool TFrm_Extra_Orcamento_Cadastro_Itens::Btn_SalvarClick()
{
    // Saving does not rely on an edit having lost focus: text still being typed is written to the
    // row first, then the total is redone, and only then are the fields checked.
    for (DBEdit* e : {DBEdit_ValorUnitario, DBEdit_Quantidade})
        e->updateRecord();
    ex().CalcularTotalItemOrcamento();
    // On a failed check the row stays in edit mode and the dialog stays open, so the user can go
    // on from the same values.
    if (!ex().ValidarItemOrcamento())
        return false;
    // Posts into memory only. The line reaches the database when the whole quote is saved.
    ex().CDS_Tmp_Orcamento_Itens->post();
    accept();
    return true;
}

void TFrm_Extra_Orcamento_Cadastro_Itens::Btn_CancelarClick()
{
    // Gives up the append or edit that the quote editor started before showing this dialog, so
    // that no half-filled line is left pending in the work copy.
    if (ex().CDS_Tmp_Orcamento_Itens->editing())
        ex().CDS_Tmp_Orcamento_Itens->cancel();
    reject();
}

// ------------------------------------------------------------------------------------- quote editor

TFrm_Extra_Orcamento_Cadastro_Update::TFrm_Extra_Orcamento_Cadastro_Update(QWidget* parent)
    : zel::ui::TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Extra_Orcamento_Cadastro_Update"));
    setWindowTitle(QStringLiteral("Cadastro de Orçamentos"));
    auto* o = ex().CDS_Orcamento;
    auto* cab = new QGroupBox(QStringLiteral("Orçamento"), this);
    auto* g = new QGridLayout(cab);
    // Places a label and its field by logical column: column c takes grid columns 2c and 2c + 1,
    // and span counts grid columns from the field on. For the customer, c = 0 with a span of 3
    // fills columns 1 to 3, which leaves column 4 free for the label of c = 2 in the same row.
    auto par = [&](int l, int c, const QString& rotulo, QWidget* w, int span = 1) {
        g->addWidget(new QLabel(rotulo, cab), l, c * 2);
        g->addWidget(w, l, c * 2 + 1, 1, span);
    };
    DBEdit_Numero = edit(this, o, "DBEdit_Numero", "id_orcamento", true);
    DBEdit_Data = edit(this, o, "DBEdit_Data", "data_orcamento");
    DBCombo_Status = new zel::ui::DBComboBox(this);
    DBCombo_Status->setObjectName(QStringLiteral("DBCombo_Status"));
    // Choosing "Aprovado" or "Cancelado" does not lock the form at once. AjustarEdicaoPorStatus
    // runs when the editor is shown, so the lock takes effect the next time the saved quote is
    // opened.
    DBCombo_Status->bind(o, QStringLiteral("status_orcamento"),
                         {QStringLiteral("Aberto"), QStringLiteral("Aprovado"), QStringLiteral("Pendente"),
                          QStringLiteral("Cancelado")});
    par(0, 0, QStringLiteral("Numero"), DBEdit_Numero);
    par(0, 1, QStringLiteral("Data"), DBEdit_Data);
    par(0, 2, QStringLiteral("Status"), DBCombo_Status);
    // Builds a read-only text with a "..." button and hands both back through the references,
    // which fill the form's members. The text shows just the name; Escolher writes the id to the
    // dataset.
    auto picker = [&](QLineEdit*& e, QPushButton*& b, const char* ne, const char* nb) {
        auto* w = new QWidget(cab);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        e = new QLineEdit(w);
        e->setObjectName(QLatin1String(ne));
        e->setReadOnly(true);
        b = botao(w, nb, QStringLiteral("..."));
        h->addWidget(e, 1);
        h->addWidget(b);
        return w;
    };
    par(1, 0, QStringLiteral("Cliente"), picker(Edt_Cliente, Btn_Cliente, "Edt_Cliente", "Btn_Cliente"), 3);
    par(2, 0, QStringLiteral("Vendedor"), picker(Edt_Vendedor, Btn_Vendedor, "Edt_Vendedor", "Btn_Vendedor"), 3);
    DBEdit_PrazoEntrega = edit(this, o, "DBEdit_PrazoEntrega", "prazo_entrega");
    DBEdit_Validade = edit(this, o, "DBEdit_Validade", "validade_orcamento");
    par(1, 2, QStringLiteral("Prazo de Entrega"), DBEdit_PrazoEntrega);
    par(2, 2, QStringLiteral("Validade"), DBEdit_Validade);
    DBEdit_AprovadoEm = edit(this, o, "DBEdit_AprovadoEm", "aprovado_em");
    DBEdit_AprovadoPor = edit(this, o, "DBEdit_AprovadoPor", "aprovdo_por");
    par(3, 0, QStringLiteral("Aprovado Em"), DBEdit_AprovadoEm);
    par(3, 1, QStringLiteral("Aprovado Por"), DBEdit_AprovadoPor, 3);
    DBEdit_Frete = edit(this, o, "DBEdit_Frete", "frete");
    DBEdit_Pagamento = edit(this, o, "DBEdit_Pagamento", "pagamento");
    DBEdit_Garantia = edit(this, o, "DBEdit_Garantia", "garantia");
    DBEdit_Informacao = edit(this, o, "DBEdit_Informacao", "informacao");
    par(4, 0, QStringLiteral("Frete"), DBEdit_Frete, 2);
    par(4, 2, QStringLiteral("Pagamento"), DBEdit_Pagamento);
    par(5, 0, QStringLiteral("Garantia"), DBEdit_Garantia, 2);
    par(5, 2, QStringLiteral("Informação"), DBEdit_Informacao);
    DBMemo_Observacao = new zel::ui::DBMemo(this);
    DBMemo_Observacao->setObjectName(QStringLiteral("DBMemo_Observacao"));
    DBMemo_Observacao->bind(o, QStringLiteral("obs_orcamento"));
    DBMemo_Observacao->setFixedHeight(40);
    par(6, 0, QStringLiteral("Observação"), DBMemo_Observacao, 5);
    corpo->addWidget(cab);

    auto* gi = new QGroupBox(QStringLiteral("Itens"), this);
    auto* vi = new QVBoxLayout(gi);
    auto* barra = new QHBoxLayout;
    Btn_NovoItem = botao(gi, "Btn_NovoItem", QStringLiteral("Novo"));
    Btn_EditarItem = botao(gi, "Btn_EditarItem", QStringLiteral("Editar"));
    Btn_ExcluirItem = botao(gi, "Btn_ExcluirItem", QStringLiteral("Excluir"));
    barra->addWidget(Btn_NovoItem);
    barra->addWidget(Btn_EditarItem);
    barra->addWidget(Btn_ExcluirItem);
    barra->addStretch();
    vi->addLayout(barra);
    DBGrid_Itens = new zel::ui::DBGrid(gi);
    DBGrid_Itens->setObjectName(QStringLiteral("DBGrid_Itens"));
    // Bound to the work copy and not to the stored lines, so added, changed and removed lines show
    // before the quote is saved.
    DBGrid_Itens->bind(ex().CDS_Tmp_Orcamento_Itens, {{QStringLiteral("id_produto"), QStringLiteral("Código"), 60},
                                                       {QStringLiteral("Nome"), QStringLiteral("Produto"), 280},
                                                       {QStringLiteral("quantidade"), QStringLiteral("Quantidade"), 90},
                                                       {QStringLiteral("Valor Unitário"), QStringLiteral("Valor Unitário"), 100},
                                                       {QStringLiteral("Total"), QStringLiteral("Total"), 100}});
    vi->addWidget(DBGrid_Itens);
    auto* tot = new QGridLayout;
    DBEdit_TotalProduto = edit(this, o, "DBEdit_TotalProduto", "total_produto", true);
    DBEdit_Desconto = edit(this, o, "DBEdit_Desconto", "desconto_orcamento");
    DBEdit_Acrescimo = edit(this, o, "DBEdit_Acrescimo", "acrescimo_orcamento");
    DBEdit_Total = edit(this, o, "DBEdit_Total", "total_orcamento", true);
    int c = 0;
    // c advances twice per pair, so the four labels and edits take columns 0 to 7 of a single row.
    for (auto [r, w] : {std::pair{"Total Produtos", DBEdit_TotalProduto}, std::pair{"Desconto", DBEdit_Desconto},
                        std::pair{"Acréscimo", DBEdit_Acrescimo}, std::pair{"Total", DBEdit_Total}}) {
        tot->addWidget(new QLabel(QString::fromUtf8(r), gi), 0, c++);
        tot->addWidget(w, 0, c++);
    }
    vi->addLayout(tot);
    corpo->addWidget(gi, 1);
    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));

    // Discount and surcharge leave the line sum alone, so only the final total is redone here.
    // Changes to the lines go through CalcularTotaisOrcamento instead.
    for (DBEdit* e : {DBEdit_Desconto, DBEdit_Acrescimo})
        connect(e, &QLineEdit::editingFinished, this, [e] {
            e->updateRecord();
            if (ex().CDS_Orcamento->editing())
                ex().CalcularTotalOrcamento();
        });
    connect(Btn_Cliente, &QPushButton::clicked, this, seguro([this] { Escolher(QStringLiteral("cliente")); }));
    connect(Btn_Vendedor, &QPushButton::clicked, this, seguro([this] { Escolher(QStringLiteral("vendedor")); }));
    connect(Btn_NovoItem, &QPushButton::clicked, this, seguro([this] { Btn_NovoItemClick(); }));
    connect(Btn_EditarItem, &QPushButton::clicked, this, seguro([this] { Btn_EditarItemClick(); }));
    connect(Btn_ExcluirItem, &QPushButton::clicked, this, seguro([this] { Btn_ExcluirItemClick(); }));
    connect(Btn_Salvar, &QPushButton::clicked, this, seguro([this] { Btn_SalvarClick(); }));
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    resize(860, 600);
    // closeEvent passes this same retrato to PerguntarAoFechar. Entering the quote once is enough,
    // because the module keeps one dataset object for all the quotes shown here.
    retrato().incluir(o);
}

// Starts a new quote in the reused dialog. The customer and seller texts are not bound, so they
// are cleared by hand; NovoOrcamento must come before the status check, which reads "Aberto" from
// the new row and enables the controls.
void TFrm_Extra_Orcamento_Cadastro_Update::novoShow()
{
    Edt_Vendedor->clear();
    Edt_Cliente->clear();
    ex().NovoOrcamento();
    AjustarEdicaoPorStatus();
    // Which price tables are valid depends on the time the query runs, so it is run again on each
    // showing.
    ex().CDS_TabelaPreco->close();
    ex().CDS_TabelaPreco->open();
    zel::ui::Exibir(this);
}

// Opens the list's current quote. The two names come from the joined columns of that row. For an
// "Aprovado" quote EditarOrcamento loads the lines without starting an edit, and the controls are
// then disabled, which leaves a view of the quote.
void TFrm_Extra_Orcamento_Cadastro_Update::editShow()
{
    Edt_Vendedor->setText(ex().CDS_Orcamento->value(QStringLiteral("nome_vendedor")).toString());
    Edt_Cliente->setText(ex().CDS_Orcamento->value(QStringLiteral("nome_clifor")).toString());
    ex().EditarOrcamento();
    AjustarEdicaoPorStatus();
    ex().CDS_TabelaPreco->close();
    ex().CDS_TabelaPreco->open();
    zel::ui::Exibir(this);
}

void TFrm_Extra_Orcamento_Cadastro_Update::AjustarEdicaoPorStatus()
{
    const bool ok = TDM_Extra::Editavel(ex().CDS_Orcamento->value(QStringLiteral("status_orcamento")).toString());
    // Controls are switched both ways because the dialog is reused: after a cancelled quote the
    // next open one must be enabled again. Btn_Cancelar is left out so that a locked quote can
    // still be closed. A new control that changes the quote belongs in this list. The explicit
    // element type is needed because the widgets have different classes.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Btn_Salvar, DBEdit_Data, Btn_Vendedor, Btn_Cliente, DBEdit_PrazoEntrega, DBCombo_Status, DBEdit_Validade,
             DBEdit_AprovadoEm, DBEdit_AprovadoPor, DBMemo_Observacao, DBEdit_Desconto, DBEdit_Acrescimo, Btn_NovoItem,
             Btn_EditarItem, Btn_ExcluirItem, DBGrid_Itens, DBEdit_Garantia, DBEdit_Frete, DBEdit_Informacao,
             DBEdit_Pagamento, DBEdit_TotalProduto, DBEdit_Total})
        w->setEnabled(ok);
}

// tipo selects the field to fill and is also handed to the filter form. Any text other than
// "cliente" is treated as the seller. Nothing happens when the quote is not in edit mode or the
// filter is left without a choice.
void TFrm_Extra_Orcamento_Cadastro_Update::Escolher(const QString& tipo)
{
    auto* o = ex().CDS_Orcamento;
    if (!o->editing())
        return;
    const bool cliente = tipo == QLatin1String("cliente");
    const QString campo = cliente ? QStringLiteral("id_cliente") : QStringLiteral("id_vendedor");
    const TFiltro f = Frm_Filtro_CliFor().ShowForm(o->value(campo).toString(), tipo);
    if (!f.F_retorno)
        return;
    o->setValue(campo, f.F_id.toInt());
    (cliente ? Edt_Cliente : Edt_Vendedor)->setText(f.F_nome);
}

// Writes pending text of the bound widgets into the quote row, so that saving does not depend on
// which widget has the focus.
void TFrm_Extra_Orcamento_Cadastro_Update::escreverEditores()
{
    if (!ex().CDS_Orcamento->editing())
        return;
    // findChildren searches recursively, and the line editor is a child of this form, so its edits
    // turn up here as well. The dataset test keeps them out, and the read-only test keeps
    // displayed totals from being written over the computed ones.
    for (DBEdit* e : findChildren<DBEdit*>())
        if (!e->isReadOnly() && e->dataSet() == ex().CDS_Orcamento)
            e->updateRecord();
    // The memo and the combo box are not DBEdit objects, so the loop does not reach them.
    DBMemo_Observacao->updateRecord();
    DBCombo_Status->updateRecord();
}

// Shared by the save button and closeEvent, and therefore does not close the form itself. The
// widgets are flushed first because ValidarOrcamento reads the dataset. False means that a
// required field is missing and nothing was stored.
bool TFrm_Extra_Orcamento_Cadastro_Update::salvar()
{
    escreverEditores();
    if (!ex().ValidarOrcamento())
        return false;
    ex().GravarOrcamento();
    return true;
}

bool TFrm_Extra_Orcamento_Cadastro_Update::Btn_SalvarClick()
{
    if (!salvar())
        return false;
    // Reached only after a successful save. If GravarOrcamento throws, accept is skipped, seguro
    // shows the message and the editor stays open.
    accept();
    return true;
}

void TFrm_Extra_Orcamento_Cadastro_Update::Btn_CancelarClick()
{
    // Drops the changes without asking, unlike closing the window. A locked quote was never put
    // into edit mode, so there is nothing to cancel.
    if (ex().CDS_Orcamento->editing())
        ex().CDS_Orcamento->cancel();
    reject();
}

void TFrm_Extra_Orcamento_Cadastro_Update::Btn_NovoItemClick()
{
    // The row is appended before FormShow, which reads the current row to fill the line editor.
    ex().CDS_Tmp_Orcamento_Itens->append();
    if (!itens)
        itens = new TFrm_Extra_Orcamento_Cadastro_Itens(this);
    itens->FormShow();
    zel::ui::Exibir(itens);
    // Totals are redone once the dialog returns, whether the line was saved or given up; in the
    // second case the sum comes out as before.
    ex().CalcularTotaisOrcamento();
}

void TFrm_Extra_Orcamento_Cadastro_Update::Btn_EditarItemClick()
{
    // With no lines there is no current row to put into edit mode.
    if (ex().CDS_Tmp_Orcamento_Itens->isEmpty())
        return;
    ex().CDS_Tmp_Orcamento_Itens->edit();
    if (!itens)
        itens = new TFrm_Extra_Orcamento_Cadastro_Itens(this);
    itens->FormShow();
    zel::ui::Exibir(itens);
    ex().CalcularTotaisOrcamento();
}

void TFrm_Extra_Orcamento_Cadastro_Update::Btn_ExcluirItemClick()
{
    // The confirmation is asked only when there is a line to remove.
    if (ex().CDS_Tmp_Orcamento_Itens->isEmpty() || !zel::ui::ConfirmarExclusao())
        return;
    // Takes the line out of the work copy alone. Its stored row is deleted in GravarOrcamento,
    // which no longer finds the id there, so cancelling the quote keeps it.
    ex().CDS_Tmp_Orcamento_Itens->remove();
    ex().CalcularTotaisOrcamento();
}

void TFrm_Extra_Orcamento_Cadastro_Update::closeEvent(QCloseEvent* e)
{
    // After a save, or for a locked quote that was never in edit mode, there is nothing left to
    // lose and the window closes at once.
    if (result() == QDialog::Accepted || !ex().CDS_Orcamento->editing()) {
        e->accept();
        return;
    }
    // Nothing typed or added since the editor was shown: the quote goes without a question.
    const bool fecha =
        zel::ui::PerguntarAoFechar(retrato(), [this] { return salvar(); }, [] { ex().CDS_Orcamento->cancel(); });
    // A false answer keeps the window open and the quote in edit mode, with the work copy
    // untouched.
    if (fecha)
        e->accept();
    else
        e->ignore();
}

// ------------------------------------------------------------------------------------- list frame

std::function<void(const zel::report::Documento&)>& TFrm_Extra_Orcamento_Estoque::SaidaImpressao()
{
    // Output step for the reports of this frame, returned by reference so that another function
    // can be assigned in its place. Being static, it is shared by every instance, and the default
    // shows the document in the viewer.
    static std::function<void(const zel::report::Documento&)> f = [](const zel::report::Documento& d) {
        zel::report::visualiza(d);
    };
    return f;
}

TFrm_Extra_Orcamento_Estoque::TFrm_Extra_Orcamento_Estoque(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Extra_Orcamento_Estoque"));
    auto* raiz = new QHBoxLayout(this);
    auto* cad = new QGroupBox(QStringLiteral("Cadastro"), this);
    auto* vc = new QVBoxLayout(cad);
    Btn_Novo = botao(cad, "Btn_Novo", QStringLiteral("Novo"));
    Btn_Editar = botao(cad, "Btn_Editar", QStringLiteral("Editar"));
    Btn_Atualizar = botao(cad, "Btn_Atualizar", QStringLiteral("Atualizar"));
    Btn_Relatorio = botao(cad, "Btn_Relatorio", QStringLiteral("Relatório"));
    Btn_RelatorioMini = botao(cad, "Btn_RelatorioMini", QStringLiteral("Relatório Mini"));
    for (auto* b : {Btn_Novo, Btn_Editar, Btn_Atualizar, Btn_Relatorio, Btn_RelatorioMini})
        vc->addWidget(b);
    vc->addStretch();
    cad->setFixedWidth(170);
    raiz->addWidget(cad);
    auto* reg = new QGroupBox(QStringLiteral("Registros"), this);
    auto* vr = new QVBoxLayout(reg);
    DBGrid_Orcamentos = new zel::ui::DBGrid(reg);
    DBGrid_Orcamentos->setObjectName(QStringLiteral("DBGrid_Orcamentos"));
    // The list and the quote editor share this dataset, so the row selected here is the one that
    // Btn_EditarClick edits and Relatorio prints.
    DBGrid_Orcamentos->bind(ex().CDS_Orcamento, {{QStringLiteral("id_orcamento"), QStringLiteral("ID Orçamento"), 90},
                                                 {QStringLiteral("data_orcamento"), QStringLiteral("Data"), 90},
                                                 {QStringLiteral("nome_clifor"), QStringLiteral("Cliente"), 320},
                                                 {QStringLiteral("status_orcamento"), QStringLiteral("Status"), 90},
                                                 {QStringLiteral("validade_orcamento"), QStringLiteral("Validade"), 90}});
    vr->addWidget(DBGrid_Orcamentos);
    raiz->addWidget(reg, 1);
    connect(Btn_Novo, &QPushButton::clicked, this, seguro([this] { Btn_NovoClick(); }));
    connect(Btn_Editar, &QPushButton::clicked, this, seguro([this] { Btn_EditarClick(); }));
    connect(Btn_Atualizar, &QPushButton::clicked, this, seguro([this] { CarregarOrcamentos(); }));
    connect(Btn_Relatorio, &QPushButton::clicked, this, seguro([this] { Relatorio(false); }));
    connect(Btn_RelatorioMini, &QPushButton::clicked, this, seguro([this] { Relatorio(true); }));
    CarregarOrcamentos();
}

// Closing and opening runs the SELECT again, which brings in quotes and joined names changed
// elsewhere since the last load.
void TFrm_Extra_Orcamento_Estoque::CarregarOrcamentos()
{
    DM_Bd().Conecta(true, true);
    ex().CDS_Orcamento->close();
    ex().CDS_Orcamento->open();
}

void TFrm_Extra_Orcamento_Estoque::onClose()
{
    ex().CDS_Orcamento->close();
    ex().CDS_Orcamento_Itens->close();
    ex().CDS_TabelaPreco->close();
    // The line editor is a child of the quote editor and is deleted with it. The pointer has to be
    // reset, because the new and edit buttons create an editor only when it is null.
    delete editor;
    editor = nullptr;
}

void TFrm_Extra_Orcamento_Estoque::Btn_NovoClick()
{
    // Created on first use and kept until onClose; novoShow resets what the previous quote left in
    // it.
    if (!editor)
        editor = new TFrm_Extra_Orcamento_Cadastro_Update(this);
    editor->novoShow();
}

void TFrm_Extra_Orcamento_Estoque::Btn_EditarClick()
{
    // An empty list has no current row, and EditarOrcamento would have no quote id to load.
    if (ex().CDS_Orcamento->isEmpty())
        return;
    if (!editor)
        editor = new TFrm_Extra_Orcamento_Cadastro_Update(this);
    editor->editShow();
}

void TFrm_Extra_Orcamento_Estoque::Relatorio(bool mini)
{
    if (ex().CDS_Orcamento->isEmpty())
        return;
    // Only the id and the chosen layout are passed on, and the finished document goes to whatever
    // function SaidaImpressao holds at that moment.
    SaidaImpressao()(orcamento::ImpressaoOrcamento(ex().CDS_Orcamento->value(QStringLiteral("id_orcamento")).toInt(), mini));
}
