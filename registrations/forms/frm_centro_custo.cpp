/*
 * Maintains a chart of accounts as a tree of fixed groups, categories and subcategories, the last
 * two coming from two shared datasets linked by id_cat. Selecting a node moves the matching
 * dataset to its row, and editing or deleting then acts on that current row, not on the node. The
 * dialog switches between the category and the subcategory layout by its radio buttons and writes
 * to the dataset that fits. After a change the frame rebuilds the whole tree. Hiding the frame
 * closes the datasets and showing it again reopens them.
 */
#include "registrations/forms/frm_centro_custo.h"

#include "app/db/dm_bd.h"
#include "platform/dialogs/dialogs.h"
#include "registrations/dm_categorias.h"
#include "registrations/forms/frm_catalogos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTreeWidget>

using zel::db::DataSet;

namespace {
// Frame and dialog reach the same two datasets through these helpers. The current row is shared as
// well: the tree sets it, and the dialog's edit() relies on it.
DataSet& cats() { return *DM_Categorias().CDS_Centro_Custo_Cat; }
DataSet& itens() { return *DM_Categorias().CDS_Centro_Custo; }

// Counts the ancestors, which tells the kind of node: 0 is a fixed group, 1 a category, 2 a
// subcategory.
int profundidade(const QTreeWidgetItem* no)
{
    int d = 0;
    for (const QTreeWidgetItem* p = no->parent(); p; p = p->parent())
        ++d;
    return d;
}

// The chosen node of the tree; with none chosen, says so and gives nullptr.
QTreeWidgetItem* noEscolhido(QTreeWidget* arvore)
{
    QTreeWidgetItem* no = arvore->currentItem();
    if (!no)
        zel::ui::Dialogs::instance().message(QString(), QStringLiteral("Selecione um item antes!"),
                                             zel::ui::Icon::None, zel::ui::BtnOk);
    return no;
}
} // namespace

// ------------------------------------------------------------------------------ dialog

Tfrm_Categorias_Update_Centro_Custos::Tfrm_Categorias_Update_Centro_Custos(QWidget* parent)
    : TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Tfrm_Categorias_Update_Centro_Custos"));
    setWindowTitle(QStringLiteral("Plano de Contas"));
    auto* f = new QFormLayout;
    corpo->addLayout(f);
    auto nomear = [](QWidget* w, const char* n) { w->setObjectName(QLatin1String(n)); return w; };
    RadioButton_Iten = new QRadioButton(QStringLiteral("Categoria"), this);
    RadioButton_SubItens = new QRadioButton(QStringLiteral("Sub Categoria"), this);
    nomear(RadioButton_Iten, "RadioButton_Iten");
    nomear(RadioButton_SubItens, "RadioButton_SubItens");
    // Checked before the signals are connected, so no handler runs on the half-built dialog. The
    // call to modoItem at the end sets the matching layout.
    RadioButton_Iten->setChecked(true);
    auto* radios = new QHBoxLayout;
    radios->addWidget(RadioButton_Iten);
    radios->addWidget(RadioButton_SubItens);
    f->addRow(radios);
    ComboBox_Itens = new QComboBox(this);
    nomear(ComboBox_Itens, "ComboBox_Itens");
    lblItens = new QLabel(QStringLiteral("Categoria"), this);
    f->addRow(lblItens, ComboBox_Itens);
    Edit_Nome = new QLineEdit(this);
    nomear(Edit_Nome, "Edit_Nome");
    f->addRow(QStringLiteral("Nome"), Edit_Nome);
    // Takes the members by reference and fills both, because modoItem has to hide each label along
    // with its box.
    auto linha = [&](QLineEdit*& e, QLabel*& l, const char* nome, const QString& rotulo) {
        e = new QLineEdit(this);
        nomear(e, nome);
        l = new QLabel(rotulo, this);
        f->addRow(l, e);
    };
    linha(Edt_Responsavel, lblResponsavel, "Edt_Responsavel", QStringLiteral("Responsável"));
    linha(Edt_Telefone, lblTelefone, "Edt_Telefone", QStringLiteral("Telefone"));
    linha(Edt_Ramal, lblRamal, "Edt_Ramal", QStringLiteral("Ramal"));
    ComboBox_Tipo = new QComboBox(this);
    nomear(ComboBox_Tipo, "ComboBox_Tipo");
    // The order is part of the stored data: Salvar writes the position plus one, so "Custos Fixos"
    // at index 2 becomes "3". Reordering or inserting entries would change the meaning of existing
    // rows.
    ComboBox_Tipo->addItems({QStringLiteral("Impostos"), QStringLiteral("Custos variáveis"),
                             QStringLiteral("Custos Fixos"), QStringLiteral("Receitas não Operacional"),
                             QStringLiteral("Ativo"), QStringLiteral("Passivo")});
    lblTipo = new QLabel(QStringLiteral("Tipo"), this);
    f->addRow(lblTipo, ComboBox_Tipo);
    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancel = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancel"));
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });
    // Changing the choice makes both radio buttons emit toggled, one with false and one with true.
    // Testing for true runs one handler per change, and setting a button that is already checked
    // runs none.
    connect(RadioButton_Iten, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton_ItenClick();
    });
    connect(RadioButton_SubItens, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton_SubItensClick();
    });
    modoItem(false);
}

// Switches the layout: true shows the parent category and the contact boxes, false shows the type.
// The type selection is cleared in both cases, so a caller that wants a type must choose it after
// this call.
void Tfrm_Categorias_Update_Centro_Custos::modoItem(bool item)
{
    for (QWidget* w : {static_cast<QWidget*>(ComboBox_Itens), static_cast<QWidget*>(lblItens),
                       static_cast<QWidget*>(Edt_Responsavel), static_cast<QWidget*>(lblResponsavel),
                       static_cast<QWidget*>(Edt_Telefone), static_cast<QWidget*>(lblTelefone),
                       static_cast<QWidget*>(Edt_Ramal), static_cast<QWidget*>(lblRamal)})
        w->setVisible(item);
    ComboBox_Tipo->setCurrentIndex(-1);
    ComboBox_Tipo->setVisible(!item);
    lblTipo->setVisible(!item);
}

// Clears the texts alone; the combo boxes are handled by the callers and by modoItem.
void Tfrm_Categorias_Update_Centro_Custos::limparEditores()
{
    Edit_Nome->clear();
    Edt_Responsavel->clear();
    Edt_Telefone->clear();
    Edt_Ramal->clear();
}

// Prepares an insertion, starting as a category with both kinds open to choice. status picks
// append over edit in Salvar, and edicao makes closing ask about unsaved data.
void Tfrm_Categorias_Update_Centro_Custos::Novo()
{
    status = QStringLiteral("Novo");
    edicao = true;
    RadioButton_Iten->setEnabled(true);
    RadioButton_SubItens->setEnabled(true);
    // If this button was already checked no signal comes, so the lists are cleared and the layout
    // is set explicitly below.
    RadioButton_Iten->setChecked(true);
    limparEditores();
    ComboBox_Itens->clear();
    ItensIdArray.clear();
    modoItem(false);
}

// Prepares the edit of the current category row. The other radio button is disabled because the
// choice also selects the dataset, and an existing category can't turn into a subcategory here.
void Tfrm_Categorias_Update_Centro_Custos::Editar_Cat(const QString& nome, const QString& tipo)
{
    status = QStringLiteral("Editar");
    edicao = true;
    limparEditores();
    RadioButton_Iten->setEnabled(true);
    RadioButton_Iten->setChecked(true);
    RadioButton_SubItens->setEnabled(false);
    ComboBox_Itens->setVisible(false);
    lblItens->setVisible(false);
    Edit_Nome->setText(nome);
    ComboBox_Tipo->setEnabled(true);
    static const QStringList grupos = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                       QStringLiteral("4")};
    // Reverses the numbering used by Salvar: type "3" selects index 2. It comes after the radio
    // button, whose handler clears the type.
    if (grupos.contains(tipo))
        ComboBox_Tipo->setCurrentIndex(tipo.toInt() - 1);
}

// Prepares the edit of the current subcategory row. id_cat is the id of its parent category, which
// the user may change through the combo box.
void Tfrm_Categorias_Update_Centro_Custos::Editar_Item(const QString& nome, const QString& responsavel,
                                                       const QString& telefone, const QString& ramal,
                                                       int id_cat)
{
    status = QStringLiteral("Editar");
    edicao = true;
    limparEditores();
    RadioButton_Iten->setEnabled(true);
    RadioButton_SubItens->setEnabled(true);
    // Going through the other button forces a change even when "Sub Categoria" was still checked
    // from the last edit. The second call then fires its handler, which reloads the categories.
    RadioButton_Iten->setChecked(true);
    RadioButton_SubItens->setChecked(true);
    RadioButton_Iten->setEnabled(false);
    ComboBox_Itens->setVisible(true);
    lblItens->setVisible(true);
    Edit_Nome->setText(nome);
    Edt_Responsavel->setText(responsavel);
    Edt_Telefone->setText(telefone);
    Edt_Ramal->setText(ramal);
    ComboBox_Tipo->setCurrentIndex(-1);
    ComboBox_Tipo->setVisible(false);
    lblTipo->setVisible(false);
    // Needs the list loaded by the radio button's handler. With ids 4, 7 and 9, an id_cat of 7
    // selects index 1. An unknown id gives -1, no selection, and Validar then asks for the
    // category.
    ComboBox_Itens->setCurrentIndex(int(ItensIdArray.indexOf(id_cat)));
}

// A category has no parent, so the parent list is emptied before the layout changes.
void Tfrm_Categorias_Update_Centro_Custos::RadioButton_ItenClick()
{
    ComboBox_Itens->clear();
    ItensIdArray.clear();
    modoItem(false);
}

void Tfrm_Categorias_Update_Centro_Custos::RadioButton_SubItensClick()
{
    CarregarCategorias();
    modoItem(true);
}

// Fills the combo box and ItensIdArray in step: the entry at a position has its id at the same
// position in the array. Sorting or filtering one without the other would attach subcategories to
// the wrong parent.
void Tfrm_Categorias_Update_Centro_Custos::CarregarCategorias()
{
    ItensIdArray.clear();
    ComboBox_Itens->clear();
    DataSet& c = cats();
    for (int i = 0; i < c.recordCount(); ++i) {
        ComboBox_Itens->addItem(c.valueAt(i, QStringLiteral("nome")).toString());
        ItensIdArray << c.valueAt(i, QStringLiteral("id")).toInt();
    }
    // The combo box selects its first entry by itself when filled. Clearing that makes the user
    // choose a parent, which Validar checks.
    ComboBox_Itens->setCurrentIndex(-1);
}

// Collects the labels of missing fields and shows them in one message. A subcategory needs a
// parent, a category needs a type, and both need a name; a subcategory with neither gives
// "Categoria, Nome". The contact fields are optional.
bool Tfrm_Categorias_Update_Centro_Custos::Validar()
{
    QString l;
    if (RadioButton_SubItens->isChecked()) {
        if (ComboBox_Itens->currentIndex() < 0)
            l += QStringLiteral("Categoria, ");
    } else if (ComboBox_Tipo->currentIndex() < 0) {
        l += QStringLiteral("Tipo, ");
    }
    if (Edit_Nome->text().isEmpty())
        l += QStringLiteral("Nome");
    if (l.isEmpty())
        return true;
    zel::ui::AvisarCamposObrigatorios(l);
    return false;
}

// Writes to the dataset chosen by the radio button. For an edit that is its current row, so the
// tree selection must not move between opening the dialog and saving. Callers run Validar first,
// as this method takes the indexes for granted.
void Tfrm_Categorias_Update_Centro_Custos::Salvar()
{
    const bool novo = status == QLatin1String("Novo");
    if (RadioButton_SubItens->isChecked()) {
        DataSet& ds = itens();
        novo ? ds.append() : ds.edit();
        ds.setValue(QStringLiteral("nome"), Edit_Nome->text());
        ds.setValue(QStringLiteral("responsavel"), Edt_Responsavel->text());
        ds.setValue(QStringLiteral("telefone"), Edt_Telefone->text());
        ds.setValue(QStringLiteral("ramal"), Edt_Ramal->text());
        // The position in the combo box is turned back into an id through the parallel array.
        ds.setValue(QStringLiteral("id_cat"), ItensIdArray.value(ComboBox_Itens->currentIndex()));
        zel::db::runUnit(ds.connection(), [&] { ds.post(); });
    } else {
        DataSet& ds = cats();
        novo ? ds.append() : ds.edit();
        ds.setValue(QStringLiteral("nome"), Edit_Nome->text());
        ds.setValue(QStringLiteral("tipo"), QString::number(ComboBox_Tipo->currentIndex() + 1));
        zel::db::runUnit(ds.connection(), [&] { ds.post(); });
    }
    // Reached just when the post succeeded. After an exception the flag stays set, and closing the
    // dialog still asks about the unsaved data.
    edicao = false;
}

void Tfrm_Categorias_Update_Centro_Custos::Btn_SalvarClick()
{
    if (!Validar())
        return;
    try {
        Salvar();
    } catch (const std::exception& e) {
        // The failure may have left a row of either kind pending, so both datasets are cancelled.
        // The dialog stays open with its texts for another attempt.
        cats().cancel();
        itens().cancel();
        MostrarFalhaGravacao(e);
        return;
    }
    // edicao is false by now, so close() gets through FormCloseQuery without a question.
    if (isVisible())
        close();
}

void Tfrm_Categorias_Update_Centro_Custos::Btn_CancelClick()
{
    // Cleared before closing, so cancelling discards the input without asking.
    edicao = false;
    if (isVisible())
        close();
}

// Decides whether the dialog may close. Yes saves first and keeps the dialog open if a field is
// missing, No discards the input, and any other answer returns to the dialog.
bool Tfrm_Categorias_Update_Centro_Custos::FormCloseQuery()
{
    if (!edicao)
        return true;
    const int r = zel::ui::PerguntarSalvarAntesDeSair();
    if (r == zel::ui::BtnYes) {
        if (!Validar())
            return false;
        Salvar();
        return true;
    }
    if (r == zel::ui::BtnNo) {
        edicao = false;
        return true;
    }
    return false;
}

void Tfrm_Categorias_Update_Centro_Custos::closeEvent(QCloseEvent* e)
{
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

// ------------------------------------------------------------------------------ frame

TFrm_Categorias_Centro_Custo::TFrm_Categorias_Centro_Custo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFrm_Categorias_Centro_Custo"));
    auto* h = new QHBoxLayout(this);
    auto* esq = new QGroupBox(QStringLiteral("Cadastro"), this);
    auto* v = new QVBoxLayout(esq);
    auto botao = [&](const QString& t, const char* n) {
        auto* b = new QPushButton(t, esq);
        b->setObjectName(QLatin1String(n));
        v->addWidget(b);
        return b;
    };
    Btn_Novo = botao(QStringLiteral("Novo"), "Btn_Novo");
    Btn_Editar = botao(QStringLiteral("Editar"), "Btn_Editar");
    Btn_Excluir = botao(QStringLiteral("Excluir"), "Btn_Excluir");
    // The button stays hidden, but its handler is connected and can still be called.
    Btn_Excluir->setVisible(false);
    Btn_Atualizar = botao(QStringLiteral("Atualizar"), "Btn_Atualizar");
    v->addStretch(1);
    h->addWidget(esq);
    auto* dir = new QGroupBox(QStringLiteral("Registros"), this);
    auto* v2 = new QVBoxLayout(dir);
    TreeView_Centro_Custos = new QTreeWidget(dir);
    TreeView_Centro_Custos->setObjectName(QStringLiteral("TreeView_Centro_Custos"));
    TreeView_Centro_Custos->setHeaderHidden(true);
    v2->addWidget(TreeView_Centro_Custos);
    h->addWidget(dir, 1);
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Editar"), this, [this] { Btn_EditarClick(); });
    TreeView_Centro_Custos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView_Centro_Custos, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(TreeView_Centro_Custos->viewport()->mapToGlobal(p)); });
    // The signal also passes the previous node, which the lambda leaves out. Since this connection
    // sets the current row, it has to exist before the user can select anything.
    connect(TreeView_Centro_Custos, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* no) { TreeView_Centro_CustosChange(no); });
    connect(Btn_Novo, &QPushButton::clicked, this, [this] { Btn_NovoClick(); });
    connect(Btn_Editar, &QPushButton::clicked, this, [this] { Btn_EditarClick(); });
    connect(Btn_Excluir, &QPushButton::clicked, this, [this] { Btn_ExcluirClick(); });
    connect(Btn_Atualizar, &QPushButton::clicked, this, [this] { Btn_AtualizarClick(); });
    // Comes last because it fills the tree, which must exist by then.
    Inicializar();
}

// Connects, opens both datasets and then builds the tree, which reads from both. It serves the
// constructor and also the return of a frame that was hidden.
void TFrm_Categorias_Centro_Custo::Inicializar()
{
    DM_Bd().Conecta(true, true);
    cats().open();
    itens().open();
    MontarArvore();
    titulo = QStringLiteral("Plano de Contas");
    setWindowTitle(titulo);
}

void TFrm_Categorias_Centro_Custo::onClose()
{
    cats().close();
    itens().close();
    // The QPointer becomes null with the deletion, so the next "Novo" or "Editar" creates a new
    // dialog.
    delete dlg_.data();
}

void TFrm_Categorias_Centro_Custo::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // A spontaneous event comes from the window system, for example on minimising, and must not
    // close the data. The flag keeps a second hide from closing again.
    if (!e->spontaneous() && !fechado_) {
        onClose();
        fechado_ = true;
    }
}

void TFrm_Categorias_Centro_Custo::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Reopens just what hideEvent closed. At the first showing the constructor has already loaded
    // everything, so nothing is read twice.
    if (fechado_ && !e->spontaneous()) {
        fechado_ = false;
        Inicializar();
    }
}

// Rebuilds the tree from the rows already in memory, without querying. The four groups appear even
// when empty. A category with id 7 and type "2" goes under "Custos Variáveis", and the items whose
// id_cat is 7 go under it. The old nodes are destroyed, so no node pointer may be used after this
// call.
void TFrm_Categorias_Centro_Custo::MontarArvore()
{
    TreeView_Centro_Custos->clear();
    static const char* grupos[] = {"Impostos", "Custos Variáveis", "Custos Fixos", "Receitas não Operacional"};
    DataSet& c = cats();
    DataSet& it = itens();
    for (int g = 0; g < 4; ++g) {
        auto* grupo = new QTreeWidgetItem(TreeView_Centro_Custos, {QString::fromUtf8(grupos[g])});
        const QString tipo = QString::number(g + 1);
        for (int i = 0; i < c.recordCount(); ++i) {
            if (c.valueAt(i, QStringLiteral("tipo")).toString() != tipo)
                continue;
            const int idCat = c.valueAt(i, QStringLiteral("id")).toInt();
            auto* cat = new QTreeWidgetItem(grupo, {c.valueAt(i, QStringLiteral("nome")).toString()});
            // The id is kept on the node because names may repeat; TreeView_Centro_CustosChange
            // finds the row by it.
            cat->setData(0, Qt::UserRole, idCat);
            for (int j = 0; j < it.recordCount(); ++j)
                if (it.valueAt(j, QStringLiteral("id_cat")).toInt() == idCat) {
                    auto* item = new QTreeWidgetItem(cat, {it.valueAt(j, QStringLiteral("nome")).toString()});
                    item->setData(0, Qt::UserRole, it.valueAt(j, QStringLiteral("id")).toInt());
                }
        }
    }
    TreeView_Centro_Custos->expandAll();
}

// Keeps the datasets on the row of the selected node. The node is null while the tree has no
// current item, for instance when it is cleared, and a group has no row, so both leave the
// datasets where they are.
void TFrm_Categorias_Centro_Custo::TreeView_Centro_CustosChange(QTreeWidgetItem* no)
{
    if (!no)
        return;
    const int d = profundidade(no);
    if (d == 2)
        itens().locate(QStringLiteral("id"), no->data(0, Qt::UserRole));
    else if (d == 1)
        cats().locate(QStringLiteral("id"), no->data(0, Qt::UserRole));
}

// One dialog is kept and reused, so Novo must reset it before it is shown.
void TFrm_Categorias_Centro_Custo::Btn_NovoClick()
{
    if (!dlg_)
        dlg_ = new Tfrm_Categorias_Update_Centro_Custos(this);
    dlg_->Novo();
    zel::ui::Exibir(dlg_);
    if (zel::ui::ExibirModal())
        Btn_AtualizarClick();
}

void TFrm_Categorias_Centro_Custo::Btn_EditarClick()
{
    QTreeWidgetItem* no = noEscolhido(TreeView_Centro_Custos);
    if (!no)
        return;
    const int d = profundidade(no);
    // The groups are fixed texts without a row, so there is nothing to edit.
    if (d == 0)
        return;
    if (!dlg_)
        dlg_ = new Tfrm_Categorias_Update_Centro_Custos(this);
    if (d == 2) {
        DataSet& it = itens();
        // The values come from the current row of the dataset, not from the node, which holds just
        // a name and an id. This works because selecting the node has already located that row.
        dlg_->Editar_Item(it.field(QStringLiteral("nome")).asString(),
                          it.field(QStringLiteral("responsavel")).asString(),
                          it.field(QStringLiteral("telefone")).asString(),
                          it.field(QStringLiteral("ramal")).asString(),
                          it.field(QStringLiteral("id_cat")).asInteger());
    } else {
        dlg_->Editar_Cat(cats().field(QStringLiteral("nome")).asString(),
                         cats().field(QStringLiteral("tipo")).asString());
    }
    zel::ui::Exibir(dlg_);
    if (zel::ui::ExibirModal())
        Btn_AtualizarClick();
}

// Asks first, then removes the current row of the dataset that fits the node's depth; for a group
// nothing is removed.
void TFrm_Categorias_Centro_Custo::Btn_ExcluirClick()
{
    QTreeWidgetItem* no = noEscolhido(TreeView_Centro_Custos);
    if (!no)
        return;
    if (zel::ui::ConfirmarExclusao()) {
        try {
            const int d = profundidade(no);
            if (d == 2)
                zel::db::runUnit(itens().connection(), [] { itens().remove(); });
            else if (d == 1)
                zel::db::runUnit(cats().connection(), [] { cats().remove(); });
        } catch (const zel::ui::SilentAbort&) {
        }
    }
    MontarArvore();
}

// Reads both datasets again before rebuilding, because the dialog may have changed either. The
// rebuilt nodes are new, so the earlier selection is lost.
void TFrm_Categorias_Centro_Custo::Btn_AtualizarClick()
{
    TDM_Categorias::Reabrir(&cats());
    TDM_Categorias::Reabrir(&itens());
    MontarArvore();
}
