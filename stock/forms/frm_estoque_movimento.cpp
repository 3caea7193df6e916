/*
 * Shows the stock movements in a grid beside a filter by date range, movement type, product and
 * customer or supplier. Filtrar is the single path to the data: it gathers the criteria from the
 * widgets and the remembered ids, has them turned into a filter, and reopens the one dataset the
 * grid is bound to. Inicializar puts the criteria back to their defaults and ends in Filtrar, so
 * the constructor and the refresh button both leave a freshly queried list. The picker buttons
 * only change the criteria, and the list follows at the next Filtrar. The dialogs are created on
 * first use, kept for later clicks and destroyed in onClose.
 */
#include "stock/forms/frm_estoque_movimento.h"

#include "platform/dialogs/dialogs.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/forms/frm_estoque_update_preco.h"
#include "stock/forms/frm_estoque_update_quantidade.h"
#include "stock/forms/frm_inventario.h"
#include "stock/seletor_produto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::db::DataSet;

std::function<void(QWidget*, int, int)>& TFrm_Estoque_Movimento::AbrirGrade()
{
    // One function shared by all instances of the form, empty until somebody assigns through the
    // returned reference. Callers must test it first, since calling an empty std::function throws.
    static std::function<void(QWidget*, int, int)> f;
    return f;
}

TFrm_Estoque_Movimento::TFrm_Estoque_Movimento(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Estoque_Movimento"));
    CDS_MovimentoEstoque = new DataSet(this);
    auto* h = new QHBoxLayout(this);
    auto* esquerdo = new QGroupBox(QStringLiteral("Cadastro"), this);
    esquerdo->setFixedWidth(260);
    auto* v = new QVBoxLayout(esquerdo);
    auto botao = [](const QString& t, const char* nome, QWidget* pai) {
        auto* b = new QPushButton(t, pai);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    Btn_Atualizar = botao(QStringLiteral("Atualizar"), "Btn_Atualizar", esquerdo);
    btnGrade = botao(QStringLiteral("Grade"), "btnGrade", esquerdo);
    // The two manual movement dialogs are not offered: their buttons stay hidden.
    Btn_Preco = botao(QStringLiteral("Alterar Ult. Preço"), "Btn_Preco", esquerdo);
    Btn_Preco->setVisible(false);
    Btn_Quantidade = botao(QStringLiteral("X"), "Btn_Quantidade", esquerdo);
    Btn_Quantidade->setVisible(false);
    v->addWidget(Btn_Atualizar);
    v->addWidget(btnGrade);
    v->addWidget(Btn_Preco);
    v->addWidget(Btn_Quantidade);

    auto* gFiltro = new QGroupBox(QStringLiteral("Filtro"), esquerdo);
    auto* g = new QGridLayout(gFiltro);
    Edit_Data1 = new QLineEdit(gFiltro);
    Edit_Data1->setObjectName(QStringLiteral("Edit_Data1"));
    Edit_Data2 = new QLineEdit(gFiltro);
    Edit_Data2->setObjectName(QStringLiteral("Edit_Data2"));
    g->addWidget(new QLabel(QStringLiteral("Intervalo de"), gFiltro), 0, 0);
    g->addWidget(Edit_Data1, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Até"), gFiltro), 1, 0);
    g->addWidget(Edit_Data2, 1, 1, 1, 2);
    CheckBox_Tipo = new QCheckBox(QStringLiteral("Tipo"), gFiltro);
    CheckBox_Tipo->setObjectName(QStringLiteral("CheckBox_Tipo"));
    ComboBox_Tipos = new QComboBox(gFiltro);
    ComboBox_Tipos->setObjectName(QStringLiteral("ComboBox_Tipos"));
    g->addWidget(CheckBox_Tipo, 2, 0, 1, 3);
    g->addWidget(ComboBox_Tipos, 3, 0, 1, 3);
    CheckBox_Produto = new QCheckBox(QStringLiteral("Produto"), gFiltro);
    CheckBox_Produto->setObjectName(QStringLiteral("CheckBox_Produto"));
    Edt_Produto = new QLineEdit(gFiltro);
    Edt_Produto->setObjectName(QStringLiteral("Edt_Produto"));
    // Read-only because the text is just the name for display. The filter uses id_produt, so typed
    // text would have no effect on the query.
    Edt_Produto->setReadOnly(true);
    Btn_Produto = botao(QStringLiteral("..."), "Btn_Produto", gFiltro);
    Btn_Produto->setFixedWidth(30);
    g->addWidget(CheckBox_Produto, 4, 0, 1, 3);
    g->addWidget(Edt_Produto, 5, 0, 1, 2);
    g->addWidget(Btn_Produto, 5, 2);
    CheckBox_CliFor = new QCheckBox(QStringLiteral("Fornecedor/Cliente"), gFiltro);
    CheckBox_CliFor->setObjectName(QStringLiteral("CheckBox_CliFor"));
    Edt_CliFor = new QLineEdit(gFiltro);
    Edt_CliFor->setObjectName(QStringLiteral("Edt_CliFor"));
    Edt_CliFor->setReadOnly(true);
    Btn_CliFor = botao(QStringLiteral("..."), "Btn_CliFor", gFiltro);
    Btn_CliFor->setFixedWidth(30);
    g->addWidget(CheckBox_CliFor, 6, 0, 1, 3);
    g->addWidget(Edt_CliFor, 7, 0, 1, 2);
    g->addWidget(Btn_CliFor, 7, 2);
    Btn_Inventario = botao(QStringLiteral("Inventario"), "Btn_Inventario", gFiltro);
    Btn_Filtrar = botao(QStringLiteral("Filtrar"), "Btn_Filtrar", gFiltro);
    g->addWidget(Btn_Inventario, 8, 0, 1, 3);
    g->addWidget(Btn_Filtrar, 9, 0, 1, 3);
    v->addWidget(gFiltro);
    v->addStretch(1);
    h->addWidget(esquerdo);

    auto* direito = new QGroupBox(QStringLiteral("Registros"), this);
    auto* vd = new QVBoxLayout(direito);
    DBGrid1 = new zel::ui::DBGrid(direito);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The binding is made once. Filtrar reopens this same dataset object instead of replacing it,
    // so the grid's columns never need to be bound again.
    DBGrid1->bind(CDS_MovimentoEstoque, {{QStringLiteral("data"), QStringLiteral("Data"), 120},
                                         {QStringLiteral("codigo"), QStringLiteral("Código"), 80},
                                         {QStringLiteral("nome"), QStringLiteral("Produto"), 220},
                                         {QStringLiteral("entrada_fisico"), QStringLiteral("Entrada Fisico"), 110, 4},
                                         {QStringLiteral("saida_fisico"), QStringLiteral("Saida Fisico"), 100, 4},
                                         {QStringLiteral("entrada_financeiro"), QStringLiteral("Entrada Financeira"), 130, 4},
                                         {QStringLiteral("saida_financeiro"), QStringLiteral("Saida Financeira"), 125, 4},
                                         {QStringLiteral("entrada_uni_financeiro"), QStringLiteral("Preco Uni. Compra"), 130, 4},
                                         {QStringLiteral("saida_uni_financeiro"), QStringLiteral("Preco Uni. Venda"), 125, 4},
                                         {QStringLiteral("lote"), QStringLiteral("Lote"), 80},
                                         {QStringLiteral("lote_data_vencimento"), QStringLiteral("Vencimento"), 90}});
    vd->addWidget(DBGrid1);
    // The stretch factor gives the grid all the width left over by the filter panel, which is
    // fixed at 260.
    h->addWidget(direito, 1);

    // Turns a void member function into a click handler that runs inside Protegido. The returned
    // lambda copies this and f, so it stays valid after the constructor has ended and p is gone.
    auto p = [this](void (TFrm_Estoque_Movimento::*f)()) { return [this, f] { Protegido([&] { (this->*f)(); }); }; };
    connect(Btn_Atualizar, &QPushButton::clicked, this, p(&TFrm_Estoque_Movimento::Inicializar));
    connect(btnGrade, &QPushButton::clicked, this, p(&TFrm_Estoque_Movimento::btnGradeClick));
    connect(Btn_Quantidade, &QPushButton::clicked, this, p(&TFrm_Estoque_Movimento::Btn_QuantidadeClick));
    connect(Btn_Preco, &QPushButton::clicked, this, p(&TFrm_Estoque_Movimento::Btn_PrecoClick));
    connect(Btn_Produto, &QPushButton::clicked, this, p(&TFrm_Estoque_Movimento::Btn_ProdutoClick));
    connect(Btn_CliFor, &QPushButton::clicked, this, p(&TFrm_Estoque_Movimento::Btn_CliForClick));
    connect(Btn_Inventario, &QPushButton::clicked, this, p(&TFrm_Estoque_Movimento::Btn_InventarioClick));
    // Filtrar returns bool and so does not fit the pointer type p accepts; this lambda drops the
    // result.
    connect(Btn_Filtrar, &QPushButton::clicked, this, [this] { Protegido([&] { Filtrar(); }); });

    // Must stay last: it writes to the widgets and queries through the dataset created above.
    Inicializar();
}

TFrm_Estoque_Movimento::~TFrm_Estoque_Movimento() = default;

// Fills the combo and TiposIdArray in step, so that a combo index is also the index of its id.
// With rows (3, A) and (7, B), choosing B gives index 1 and TiposIdArray[1] is 7. Both are cleared
// together, and neither may be sorted or extended alone.
void TFrm_Estoque_Movimento::CarregarTipos()
{
    ComboBox_Tipos->clear();
    TiposIdArray.clear();
    zel::db::Query q(QStringLiteral("SELECT id, nome FROM estoque_tipo ORDER BY id"));
    q.exec();
    while (q.next()) {
        ComboBox_Tipos->addItem(q.value(1).toString());
        TiposIdArray.append(q.value(0).toInt());
    }
    // Qt selects the first item by itself when it is added to an empty combo; this leaves no type
    // chosen, which Filtrar passes on as id 0.
    ComboBox_Tipos->setCurrentIndex(-1);
}

// Catches its own errors, so a failing query still lets the constructor finish. SilentAbort ends
// it without a message, other standard exceptions show one. The steps done before the failure are
// kept, so the criteria may be only partly reset.
void TFrm_Estoque_Movimento::Inicializar()
{
    titulo = QStringLiteral("Movimento Estoque");
    try {
        CarregarTipos();
        CheckBox_Tipo->setChecked(false);
        CheckBox_Produto->setChecked(false);
        CheckBox_CliFor->setChecked(false);
        // Both ends get today's date, so the first list covers a single day. In Qt formats MM is
        // the month, while mm would be minutes.
        const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        Edit_Data1->setText(hoje);
        Edit_Data2->setText(hoje);
        Edt_Produto->clear();
        Edt_CliFor->clear();
        // The ids are reset along with the texts, otherwise Filtrar would go on sending a product
        // or party the form no longer shows.
        id_produt = 0;
        id_clifor = 0;
        Filtrar();
    } catch (const zel::ui::SilentAbort&) {
    } catch (const std::exception&) {
        zel::ui::Dialogs::instance().plain(QStringLiteral("Ocorreu um erro, atualize os registros manualmente!"));
    }
}

// Returns false and leaves the dataset as it was when the criteria are refused, after showing the
// reason; returns true once the list is reopened. The dates are handed over as typed.
bool TFrm_Estoque_Movimento::Filtrar()
{
    estoque::CriteriosMovimento c;
    c.data1 = Edit_Data1->text();
    c.data2 = Edit_Data2->text();
    c.tipo = CheckBox_Tipo->isChecked();
    const int i = ComboBox_Tipos->currentIndex();
    // Index -1 (nothing chosen) or one beyond the array becomes id 0 instead of an out-of-range
    // read.
    c.idTipo = (i >= 0 && i < TiposIdArray.size()) ? TiposIdArray[i] : 0;
    c.produto = CheckBox_Produto->isChecked();
    c.idProduto = id_produt;
    c.cliFor = CheckBox_CliFor->isChecked();
    c.idCliFor = id_clifor;
    const estoque::TFiltro_SQL f = estoque::MontarFiltroMovimento(c);
    if (!f.F_Retorno) {
        zel::ui::Dialogs::instance().plain(f.mensagem);
        return false;
    }
    estoque::AbrirMovimentos(*CDS_MovimentoEstoque, f);
    return true;
}

// The id and the shown name change together, and only when the picker reports a choice; cancelling
// keeps the previous product. The check box is not ticked here, so the user still has to switch
// the criterion on.
void TFrm_Estoque_Movimento::Btn_ProdutoClick()
{
    const TFiltro r = estoque::seletor::EscolherProduto(QString::number(id_produt));
    if (r.F_retorno) {
        id_produt = r.F_id.toInt();
        Edt_Produto->setText(r.F_nome);
    }
}

void TFrm_Estoque_Movimento::Btn_CliForClick()
{
    const TFiltro r = Frm_Filtro_CliFor().ShowForm(QString::number(id_clifor), QStringLiteral("all"));
    if (r.F_retorno) {
        id_clifor = r.F_id.toInt();
        Edt_CliFor->setText(r.F_nome);
    }
}

void TFrm_Estoque_Movimento::btnGradeClick()
{
    // Without an open, non-empty list there is no current row to read, and without an installed
    // function there is nothing to call; the click then does nothing.
    if (!CDS_MovimentoEstoque->active() || CDS_MovimentoEstoque->isEmpty() || !AbrirGrade())
        return;
    // Passes the product id first and then the movement id, both from the dataset's current row.
    AbrirGrade()(this, CDS_MovimentoEstoque->value(QStringLiteral("id_produto")).toInt(),
                 CDS_MovimentoEstoque->value(QStringLiteral("id")).toInt());
}

void TFrm_Estoque_Movimento::Btn_InventarioClick()
{
    // Created on the first click and reused afterwards; once onClose has deleted it, the next
    // click builds a new one.
    if (!inventario_)
        inventario_ = new TFrm_Inventario(this);
    inventario_->Exibir();
}

void TFrm_Estoque_Movimento::Btn_QuantidadeClick()
{
    if (!quantidade_)
        quantidade_ = new TFrm_Estoque_Update_Quantidade(this);
    quantidade_->Exibir();
}

// The valued entry records a movement of its own; the list then shows it.
void TFrm_Estoque_Movimento::Btn_PrecoClick()
{
    if (!preco_)
        preco_ = new TFrm_Estoque_Update_Preco(this);
    preco_->Exibir();
    // Repeats the query with the criteria on screen, without resetting them as Inicializar would.
    Filtrar();
}

// Deleting a dialog that was never opened is harmless, because its pointer is null. The dataset is
// closed but not destroyed, so a later Filtrar can open it again.
void TFrm_Estoque_Movimento::onClose()
{
    CDS_MovimentoEstoque->close();
    delete preco_.data();
    delete quantidade_.data();
    delete inventario_.data();
}
