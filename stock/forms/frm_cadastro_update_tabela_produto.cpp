/*
 * Edits a product table's description and its length bands, using two shared datasets of the stock
 * data module. The main dialog loads the description into a plain box and writes it on save, while
 * its list shows the band dataset directly. "Novo" and "Editar" put the band dataset into insert
 * or edit state before the band dialog loads its boxes, and that dialog ends the state by posting
 * or cancelling. Pending band changes go through AplicarTabelaProduto() on save or
 * CancelarTabelaProduto() on cancel.
 */
#include "stock/forms/frm_cadastro_update_tabela_produto.h"

#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/db_controls.h"
#include "stock/dm_estoque.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using zel::db::DataSet;

namespace {
// Dereferenced at once, as in bandas(): the stock data module must have created both datasets
// before either dialog is built.
DataSet& tabela()
{
    return *DM_Estoque().cdsTabelaProduto;
}
DataSet& bandas()
{
    return *DM_Estoque().cdsTabelaProdutoItem;
}
} // namespace

// ---- band ---------------------------------------------------------------------------------

TFrm_Cadastro_Update_Tabela_Produto_Item::TFrm_Cadastro_Update_Tabela_Produto_Item(QWidget* parent)
    : TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Cadastro_Update_Tabela_Produto_Item"));
    setWindowTitle(QStringLiteral("Cadastro de Tabela de Produto"));
    auto* f = new QFormLayout;
    edtDiametro = new QLineEdit(this);
    edtDiametro->setObjectName(QStringLiteral("edtDiametro"));
    edtDiametro->setMaxLength(50);
    edtComprimentoInicial = new zel::ui::NumberEdit(4, this);
    edtComprimentoInicial->setObjectName(QStringLiteral("edtComprimentoInicial"));
    edtComprimentoFinal = new zel::ui::NumberEdit(4, this);
    edtComprimentoFinal->setObjectName(QStringLiteral("edtComprimentoFinal"));
    edtValor = new zel::ui::NumberEdit(2, this);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    f->addRow(QStringLiteral("Diâmetro"), edtDiametro);
    f->addRow(QStringLiteral("Comprimento Inicial"), edtComprimentoInicial);
    f->addRow(QStringLiteral("Comprimento Final"), edtComprimentoFinal);
    f->addRow(QStringLiteral("Valor"), edtValor);
    corpo->addLayout(f);
    corpo->addStretch();
    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    resize(380, 200);
}

void TFrm_Cadastro_Update_Tabela_Produto_Item::Carregar()
{
    DataSet& b = bandas();
    edtDiametro->setText(b.value(QStringLiteral("tpi_descricao_diametro")).toString());
    edtComprimentoInicial->setValue(b.value(QStringLiteral("tpi_comprimento_inicio")).toDouble());
    edtComprimentoFinal->setValue(b.value(QStringLiteral("tpi_comprimento_fim")).toDouble());
    edtValor->setValue(b.value(QStringLiteral("tpi_valor")).toDouble());
}

// The comparison uses the same conversions as Carregar(), so a null field counts as 0 and
// untouched boxes do not look changed. An insert counts as changed even if nothing was typed.
bool TFrm_Cadastro_Update_Tabela_Produto_Item::alterado() const
{
    const DataSet& b = bandas();
    if (!b.editing())
        return false;
    return b.state() == DataSet::State::Insert ||
           edtDiametro->text() != b.value(QStringLiteral("tpi_descricao_diametro")).toString() ||
           edtComprimentoInicial->value() != b.value(QStringLiteral("tpi_comprimento_inicio")).toDouble() ||
           edtComprimentoFinal->value() != b.value(QStringLiteral("tpi_comprimento_fim")).toDouble() ||
           edtValor->value() != b.value(QStringLiteral("tpi_valor")).toDouble();
}

// Checks first, then writes all four fields, posts and accepts. On false the record has not been
// touched and the dialog stays open for correction.
bool TFrm_Cadastro_Update_Tabela_Produto_Item::Btn_SalvarClick()
{
    QString faltam;
    // Written as a negated "greater than", so zero, negative numbers and NaN are all refused.
    if (!(edtComprimentoFinal->value() > 0))
        faltam += QStringLiteral("Comprimento final ");
    // Missing names are gathered, each with its own trailing space, so one warning covers both:
    // with length 0 and no diameter the text is "Comprimento final Diâmetro ".
    if (edtDiametro->text().isEmpty())
        faltam += QStringLiteral("Diâmetro ");
    if (!faltam.isEmpty()) {
        zel::ui::AvisarCamposObrigatorios(faltam);
        return false;
    }
    DataSet& b = bandas();
    // A band opened by "Novo" is already inserting and must stay so; edit() serves only when the
    // dataset is in neither state.
    if (!b.editing())
        b.edit();
    b.setValue(QStringLiteral("tpi_descricao_diametro"), edtDiametro->text());
    // Start length and value are stored unchecked by this dialog, so a band may start at 0 or have
    // the value 0.
    b.setValue(QStringLiteral("tpi_comprimento_inicio"), edtComprimentoInicial->value());
    b.setValue(QStringLiteral("tpi_comprimento_fim"), edtComprimentoFinal->value());
    b.setValue(QStringLiteral("tpi_valor"), edtValor->value());
    b.post();
    accept();
    return true;
}

void TFrm_Cadastro_Update_Tabela_Produto_Item::Btn_CancelarClick()
{
    // Ends the insert or edit that the main dialog opened before showing this one; an appended
    // band disappears and an edited one gets its old values back.
    if (bandas().editing())
        bandas().cancel();
    reject();
}

// Returns whether the window may close. Unchanged boxes still leave the edit state opened by
// btnEditarItemClick(), which is cancelled without a question.
bool TFrm_Cadastro_Update_Tabela_Produto_Item::FormCloseQuery()
{
    if (!alterado()) {
        if (bandas().editing())
            bandas().cancel();
        return true;
    }
    // Saving runs the full Btn_SalvarClick(), so a band with missing fields makes the save
    // callback return false. The discard callback can call cancel() untested, because alterado()
    // is true only while the dataset is editing.
    return zel::ui::PerguntarAoFechar([this] { return Btn_SalvarClick(); }, [] { bandas().cancel(); });
}

void TFrm_Cadastro_Update_Tabela_Produto_Item::closeEvent(QCloseEvent* e)
{
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

// ---- table --------------------------------------------------------------------------------

TFrm_Cadastro_Update_Tabela_Produto::TFrm_Cadastro_Update_Tabela_Produto(QWidget* parent)
    : TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Cadastro_Update_Tabela_Produto"));
    setWindowTitle(QStringLiteral("Cadastro de Tabela de Produto"));
    auto* f = new QFormLayout;
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(100);
    f->addRow(QStringLiteral("Descrição"), edtDescricao);
    corpo->addLayout(f);

    auto* abas = new QTabWidget(this);
    auto* pagina = new QWidget(abas);
    auto* v = new QVBoxLayout(pagina);
    auto* botoes = new QHBoxLayout;
    btnNovoItem = new QPushButton(QStringLiteral("Novo"), pagina);
    btnNovoItem->setObjectName(QStringLiteral("btnNovoItem"));
    btnEditarItem = new QPushButton(QStringLiteral("Editar"), pagina);
    btnEditarItem->setObjectName(QStringLiteral("btnEditarItem"));
    btnExcluirItem = new QPushButton(QStringLiteral("Excluir"), pagina);
    btnExcluirItem->setObjectName(QStringLiteral("btnExcluirItem"));
    botoes->addWidget(btnNovoItem);
    botoes->addWidget(btnEditarItem);
    botoes->addWidget(btnExcluirItem);
    botoes->addStretch();
    v->addLayout(botoes);
    grdItens = new zel::ui::DBGrid(pagina);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    // The list reads the shared band dataset, the same one the band dialog writes, so neither
    // dialog passes band data to the other.
    grdItens->bind(&bandas(), {{QStringLiteral("tpi_descricao_diametro"), QStringLiteral("Diâmetro"), 120},
                               {QStringLiteral("tpi_comprimento_inicio"), QStringLiteral("Comprimento Inicial"), 130},
                               {QStringLiteral("tpi_comprimento_fim"), QStringLiteral("Comprimento Final"), 130},
                               {QStringLiteral("tpi_valor"), QStringLiteral("Valor"), 100}});
    v->addWidget(grdItens, 1);
    abas->addTab(pagina, QStringLiteral("Item"));
    corpo->addWidget(abas, 1);

    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    connect(btnNovoItem, &QPushButton::clicked, this, [this] { btnNovoItemClick(); });
    connect(btnEditarItem, &QPushButton::clicked, this, [this] { btnEditarItemClick(); });
    connect(btnExcluirItem, &QPushButton::clicked, this, [this] { btnExcluirItemClick(); });
    // A double click runs the "Editar" handler, which also covers the empty list.
    connect(grdItens, &QAbstractItemView::doubleClicked, this, [this] { btnEditarItemClick(); });
    resize(620, 420);
}

void TFrm_Cadastro_Update_Tabela_Produto::Carregar()
{
    edtDescricao->setText(tabela().value(QStringLiteral("tbp_descricao")).toString());
}

int TFrm_Cadastro_Update_Tabela_Produto::Executar()
{
    // The box is not bound to the dataset; without this step a dialog shown again would keep the
    // text of the table shown before.
    Carregar();
    return zel::ui::Exibir(this);
}

// The description counts only while the table is in insert or edit state, but pending band changes
// count on their own. Removing one band and touching nothing else is therefore enough to make
// closing ask.
bool TFrm_Cadastro_Update_Tabela_Produto::alterado() const
{
    const DataSet& t = tabela();
    return (t.editing() && (t.state() == DataSet::State::Insert ||
                            edtDescricao->text() != t.value(QStringLiteral("tbp_descricao")).toString())) ||
           bandas().changeCount() > 0;
}

// Used on save and also before the first band of a new table, since both store the description.
// Spaces alone count as blank.
bool TFrm_Cadastro_Update_Tabela_Produto::Validar()
{
    if (edtDescricao->text().trimmed().isEmpty()) {
        zel::ui::AvisarCamposObrigatorios(QStringLiteral("Descrição "));
        return false;
    }
    return true;
}

bool TFrm_Cadastro_Update_Tabela_Produto::Btn_SalvarClick()
{
    if (!Validar())
        return false;
    // The band deletes first: storing the table reads its bands again.
    DM_Estoque().AplicarTabelaProduto();
    DataSet& t = tabela();
    // After a first band was added, the new table has already been posted and reopened by
    // btnNovoItemClick(), so the state here may be Insert, Edit or neither.
    if (!t.editing())
        t.edit();
    t.setValue(QStringLiteral("tbp_descricao"), edtDescricao->text());
    t.post();
    accept();
    return true;
}

void TFrm_Cadastro_Update_Tabela_Produto::Btn_CancelarClick()
{
    // Two separate undo steps: cancel() for the table's own record, CancelarTabelaProduto() for
    // the pending band changes.
    if (tabela().editing())
        tabela().cancel();
    DM_Estoque().CancelarTabelaProduto();
    reject();
}

bool TFrm_Cadastro_Update_Tabela_Produto::FormCloseQuery()
{
    // No pending change means there is nothing to ask about, but the table may have been opened
    // for editing and must not be left in that state.
    if (!alterado()) {
        if (tabela().editing())
            tabela().cancel();
        return true;
    }
    return zel::ui::PerguntarAoFechar([this] { return Btn_SalvarClick(); },
                                      [] {
                                          // The same undo steps as the "Cancelar" button, without
                                          // reject(), because the window is already on its way to
                                          // closing.
                                          if (tabela().editing())
                                              tabela().cancel();
                                          DM_Estoque().CancelarTabelaProduto();
                                      });
}

void TFrm_Cadastro_Update_Tabela_Produto::closeEvent(QCloseEvent* e)
{
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

// Adding the first band to a new table takes two stages: store the table, then append the band. A
// failed Validar() returns before append(), so no band is left half open.
void TFrm_Cadastro_Update_Tabela_Produto::btnNovoItemClick()
{
    DataSet& t = tabela();
    // A new table is stored first, so its bands get its key; until it has a description no band
    // can be added (a band without its table would be lost).
    if (t.state() == DataSet::State::Insert || t.field(QStringLiteral("tbp_id")).isNull()) {
        if (!Validar())
            return;
        if (!t.editing())
            t.edit();
        t.setValue(QStringLiteral("tbp_descricao"), edtDescricao->text());
        t.post();
        // Reopens the record just posted, so the dialog continues as with an existing table. On
        // the next "Novo" the state is Edit and tbp_id is filled, so the block is skipped.
        t.edit();
    }
    // append() has to come before Carregar(), which fills the boxes from the current band; the
    // other way round they would show the band selected before.
    bandas().append();
    // The band dialog has this window as its parent, so Qt deletes it with the window, and one
    // instance serves both "Novo" and "Editar".
    if (!dlgItem)
        dlgItem = new TFrm_Cadastro_Update_Tabela_Produto_Item(this);
    dlgItem->Carregar();
    zel::ui::Exibir(dlgItem);
}

void TFrm_Cadastro_Update_Tabela_Produto::btnEditarItemClick()
{
    if (bandas().isEmpty())
        return;
    // The edit state must be open before the dialog appears: alterado() in the band dialog returns
    // false without it, and changes would then be dropped on closing without a question.
    bandas().edit();
    if (!dlgItem)
        dlgItem = new TFrm_Cadastro_Update_Tabela_Produto_Item(this);
    dlgItem->Carregar();
    zel::ui::Exibir(dlgItem);
}

void TFrm_Cadastro_Update_Tabela_Produto::btnExcluirItemClick()
{
    // Stops remove() from running on an empty list. The removed band counts in changeCount(), so
    // it stays pending until the table is saved or cancelled.
    if (bandas().isEmpty())
        return;
    bandas().remove();
}
