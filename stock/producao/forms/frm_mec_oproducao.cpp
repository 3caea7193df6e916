/*
 * Lists production orders and edits one of them with its items. The windows share the datasets of
 * the data module: the list's grid and the order editor use the same CDS_Mec_OProducao row, while
 * items are edited in the buffer CDS_Tmp_Orcamento_Itens, which is rebuilt each time the editor
 * opens. The order's status decides, through AplicarEstado, what can be changed. Saving first
 * moves the typed text into the datasets, then validates, then stores order and items together.
 * The item editor works on the buffer row that the order editor has already appended or put into
 * edit.
 */
#include "stock/producao/forms/frm_mec_oproducao.h"

#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/producao/dm_mrp_mec.h"
#include "stock/producao/dm_mrp_rmec.h"
#include "stock/producao/forms/frm_mec_detalhesproducao.h"
#include "stock/producao/forms/saida_relatorio.h"
#include "stock/producao/producao_regras.h"
#include "stock/seletor_produto.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::ui::DBEdit;

// Returns a reference to the chooser of clients and sellers, so assigning to the result replaces
// it for both the order editor and the list. The static is built on the first call with
// Frm_Filtro_CliFor as default, which makes no use of the parent widget it is given.
EscolherParteProducao& EscolherParteMRP()
{
    static EscolherParteProducao f = [](QWidget*, const QString& codigo, const QString& tipo) {
        return Frm_Filtro_CliFor().ShowForm(codigo, tipo);
    };
    return f;
}

namespace {

QPushButton* botao(const QString& t, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(t, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// Creates an edit already tied to a dataset field. The field name is read as UTF-8 because some
// names carry accents, such as "Valor Unitário"; read as Latin-1 it would not match the field.
DBEdit* dbEdit(const char* nome, DataSet* ds, const char* campo, QWidget* pai)
{
    auto* e = new DBEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->bind(ds, QString::fromUtf8(campo));
    return e;
}

// Today in the form used by the date criteria, for example 07/03/2024 for 7 March 2024. The
// capital MM matters: in Qt's formats mm stands for minutes.
QString hojeTexto() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

// ---- item editor ------------------------------------------------------------------------------

TFrm_Mec_OProducao_Cadastro_Itens::TFrm_Mec_OProducao_Cadastro_Itens(QWidget* parent)
    : zel::ui::TFrm_Cadastro_Model(parent), dm_(DM_MRP_Mec())
{
    setObjectName(QStringLiteral("Frm_Mec_OProducao_Cadastro_Itens"));
    setWindowTitle(QStringLiteral("Cadastro de Itens"));
    DataSet* b = dm_.CDS_Tmp_Orcamento_Itens;
    auto* f = new QFormLayout;
    corpo->addLayout(f);
    auto* linhaProduto = new QHBoxLayout;
    Edt_Produto = new QLineEdit(this);
    Edt_Produto->setObjectName(QStringLiteral("Edt_Produto"));
    // Read-only because the name must go with the id_produto stored in the row; both change
    // together in Btn_ProdutoClick.
    Edt_Produto->setReadOnly(true);
    Edt_Produto->setMinimumWidth(260);
    Btn_Produto = botao(QStringLiteral("..."), "Btn_Produto", this);
    Btn_Produto->setFixedWidth(30);
    linhaProduto->addWidget(Edt_Produto, 1);
    linhaProduto->addWidget(Btn_Produto);
    f->addRow(QStringLiteral("Produto"), linhaProduto);
    DBEdit_Quantidade = dbEdit("DBEdit_Quantidade", b, "Quantidade", this);
    f->addRow(QStringLiteral("Quantidade"), DBEdit_Quantidade);
    DBLookupComboBox_Tabela = new zel::ui::DBComboBox(this);
    DBLookupComboBox_Tabela->setObjectName(QStringLiteral("DBLookupComboBox_Tabela"));
    f->addRow(QStringLiteral("Tabela de Preço"), DBLookupComboBox_Tabela);
    DBEdit_DataEntrega = dbEdit("DBEdit_DataEntrega", b, "data_entrega", this);
    f->addRow(QStringLiteral("Data de Entrega"), DBEdit_DataEntrega);
    DBEdit_Vencimento = dbEdit("DBEdit_Vencimento", b, "data_vencimento", this);
    f->addRow(QStringLiteral("Data de Vencimento"), DBEdit_Vencimento);
    DBEdit_Lote = dbEdit("DBEdit_Lote", b, "lote", this);
    f->addRow(QStringLiteral("Lote"), DBEdit_Lote);
    // Unit price and total are bound but hidden. Their row values come from BuscarPreco and
    // CalcularTotal, so the user sets the price by choosing a product and a price table.
    DBEdit_ValorUnitario = dbEdit("DBEdit_ValorUnitario", b, "Valor Unitário", this);
    DBEdit_ValorUnitario->setVisible(false);
    DBEdit_Total = dbEdit("DBEdit_Total", b, "Total", this);
    DBEdit_Total->setVisible(false);
    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));
    resize(460, 240);

    connect(Btn_Produto, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_ProdutoClick(); }); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_SalvarClick(); }); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    connect(DBEdit_Quantidade, &QLineEdit::editingFinished, this, [this] { Protegido([&] { CalcularTotal(); }); });
    connect(DBEdit_ValorUnitario, &QLineEdit::editingFinished, this, [this] { Protegido([&] { CalcularTotal(); }); });
    // The activated signal comes from a choice by the user and not from filling or binding the
    // combo, so showing the dialog does not overwrite the row's price. The chosen id must reach
    // the row before BuscarPreco, which reads it from there.
    connect(DBLookupComboBox_Tabela, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        Protegido([&] {
            DBLookupComboBox_Tabela->updateRecord();
            BuscarPreco();
        });
    });
}

// Expects the buffer's current row to be the one to edit, already appended or in edit by the
// caller. The price tables are closed and reopened at each showing, so that the combo offers the
// current ones.
void TFrm_Mec_OProducao_Cadastro_Itens::Exibir()
{
    DataSet& t = *dm_.CDS_TabelaPreco;
    t.close();
    t.open();
    // Parallel lists: the name at a given position is what the user sees, and the id at the same
    // position is what goes into id_tabelapreco. Both must be filled in the same order.
    QStringList nomes, ids;
    for (int r = 0; r < t.recordCount(); ++r) {
        nomes << t.valueAt(r, QStringLiteral("nome")).toString();
        ids << t.valueAt(r, QStringLiteral("id")).toString();
    }
    DBLookupComboBox_Tabela->bind(dm_.CDS_Tmp_Orcamento_Itens, QStringLiteral("id_tabelapreco"), nomes, ids);
    Edt_Produto->setText(dm_.CDS_Tmp_Orcamento_Itens->value(QStringLiteral("Nome")).toString());
    zel::ui::Exibir(this);
}

void TFrm_Mec_OProducao_Cadastro_Itens::Btn_ProdutoClick()
{
    DataSet& b = *dm_.CDS_Tmp_Orcamento_Itens;
    const TFiltro r = estoque::seletor::EscolherProduto(b.field(QStringLiteral("id_produto")).asString());
    // A cancelled choice, or one without an id, leaves product, name and price as they were.
    if (!r.F_retorno || r.F_id.isEmpty())
        return;
    if (!b.editing())
        b.edit();
    b.setValue(QStringLiteral("id_produto"), r.F_id.toInt());
    // The name is stored in the row as well as the id, since the items grid shows it and Exibir
    // reads it back when the item is edited again.
    b.setValue(QStringLiteral("Nome"), r.F_nome);
    Edt_Produto->setText(r.F_nome);
    BuscarPreco();
}

// Fetches the unit price for the row's product and price table and then recalculates the total. It
// runs after a change of either one. While one of the two ids is still missing it returns early,
// so the price already in the row stays; the order in which the user picks them does not matter.
void TFrm_Mec_OProducao_Cadastro_Itens::BuscarPreco()
{
    DataSet& b = *dm_.CDS_Tmp_Orcamento_Itens;
    const int tabela = b.field(QStringLiteral("id_tabelapreco")).asInteger();
    const int produto = b.field(QStringLiteral("id_produto")).asInteger();
    if (tabela <= 0 || produto <= 0)
        return;
    if (!b.editing())
        b.edit();
    // GetPrecoTabela takes the product first and the table second. Both are plain integers, so
    // swapping them would compile and look up the wrong price.
    b.setValue(QStringLiteral("Valor Unitário"), dm_.GetPrecoTabela(produto, tabela));
    CalcularTotal();
}

void TFrm_Mec_OProducao_Cadastro_Itens::CalcularTotal()
{
    DataSet& b = *dm_.CDS_Tmp_Orcamento_Itens;
    if (!b.editing())
        return;
    b.setValue(QStringLiteral("Total"), b.field(QStringLiteral("Valor Unitário")).asFloat() *
                                            b.field(QStringLiteral("Quantidade")).asFloat());
}

void TFrm_Mec_OProducao_Cadastro_Itens::Btn_SalvarClick()
{
    // A field still being typed in may not have reached the row, so each visible one is written
    // here. The first that refuses its text stops the save and the dialog stays open. The price
    // table is not in the list because its own handler writes it at the moment of choice.
    for (DBEdit* e : {DBEdit_Quantidade, DBEdit_DataEntrega, DBEdit_Vencimento, DBEdit_Lote})
        if (!e->updateRecord())
            return;
    // Must come after the loop above, since it multiplies the quantity that the loop has just
    // written.
    CalcularTotal();
    if (!producao::SalvarItemOrdem(dm_))
        return;
    // Tells closeEvent that this closing was decided here, so that it does not cancel the row. The
    // flag is reset because the same dialog object is shown again for the next item.
    fechando_ = true;
    accept();
    fechando_ = false;
}

void TFrm_Mec_OProducao_Cadastro_Itens::Btn_CancelarClick()
{
    // Cancelling gives up a row that was just appended, or restores the former values of one being
    // edited.
    dm_.CDS_Tmp_Orcamento_Itens->cancel();
    fechando_ = true;
    reject();
    fechando_ = false;
}

void TFrm_Mec_OProducao_Cadastro_Itens::closeEvent(QCloseEvent* e)
{
    // The window's own close button discards the row, as "Cancelar" does.
    if (!fechando_)
        dm_.CDS_Tmp_Orcamento_Itens->cancel();
    e->accept();
}

// ---- order editor -----------------------------------------------------------------------------

TFrm_Mec_OProducao_Cadastro_Update::TFrm_Mec_OProducao_Cadastro_Update(QWidget* parent)
    : zel::ui::TFrm_Cadastro_Model(parent), dm_(DM_MRP_Mec())
{
    setObjectName(QStringLiteral("Frm_Mec_OProducao_Cadastro_Update"));
    setWindowTitle(QStringLiteral("Cadastro de Ordem de Produção"));
    DataSet* o = dm_.CDS_Mec_OProducao;

    auto* topo = new QHBoxLayout;
    topo->addStretch(1);
    topo->addWidget(new QLabel(QStringLiteral("Status"), this));
    Edt_Status = new QLineEdit(this);
    Edt_Status->setObjectName(QStringLiteral("Edt_Status"));
    Edt_Status->setReadOnly(true);
    Edt_Status->setFixedWidth(140);
    topo->addWidget(Edt_Status);
    corpo->addLayout(topo);

    auto* linha = new QHBoxLayout;
    auto* gDados = new QGroupBox(QStringLiteral("Dados Ordem de Produção"), this);
    auto* fd = new QFormLayout(gDados);
    // The number is read-only, which also keeps escreverTodos from writing its text back to the
    // key of the order.
    DBEdit_Numero = dbEdit("DBEdit_Numero", o, "id_orcamento", gDados);
    DBEdit_Numero->setReadOnly(true);
    fd->addRow(QStringLiteral("Numero"), DBEdit_Numero);
    DBEdit_Data = dbEdit("DBEdit_Data", o, "data_orcamento", gDados);
    fd->addRow(QStringLiteral("Data"), DBEdit_Data);
    // Builds a read-only name with its "..." button. The two members are passed as references to
    // pointers so that the lambda can set them. The name is display only: the id goes into the
    // dataset in the button's handler.
    auto picker = [&](QLineEdit*& edt, QPushButton*& btn, const char* nomeEdt, const char* nomeBtn, const QString& rotulo) {
        auto* h = new QHBoxLayout;
        edt = new QLineEdit(gDados);
        edt->setObjectName(QLatin1String(nomeEdt));
        edt->setReadOnly(true);
        btn = botao(QStringLiteral("..."), nomeBtn, gDados);
        btn->setFixedWidth(30);
        h->addWidget(edt, 1);
        h->addWidget(btn);
        fd->addRow(rotulo, h);
    };
    picker(Edt_Cliente, Btn_Cliente, "Edt_Cliente", "Btn_Cliente", QStringLiteral("Cliente"));
    picker(Edt_Vendedor, Btn_Vendedor, "Edt_Vendedor", "Btn_Vendedor", QStringLiteral("Vendedor"));
    DBEdit_Lote = dbEdit("DBEdit_Lote", o, "lote", gDados);
    DBEdit_Lote->setVisible(false);
    linha->addWidget(gDados, 1);

    auto* gInfo = new QGroupBox(QStringLiteral("Informações Complementares"), this);
    auto* gi = new QGridLayout(gInfo);
    DBEdit_PrazoEntrega = dbEdit("DBEdit_PrazoEntrega", o, "prazo_entrega", gInfo);
    DBEdit_Validade = dbEdit("DBEdit_Validade", o, "validade_orcamento", gInfo);
    DBEdit_Frete = dbEdit("DBEdit_Frete", o, "frete", gInfo);
    DBEdit_AprovadoEm = dbEdit("DBEdit_AprovadoEm", o, "aprovado_em", gInfo);
    DBEdit_AprovadoPor = dbEdit("DBEdit_AprovadoPor", o, "aprovdo_por", gInfo);
    DBMemo_Obs = new zel::ui::DBMemo(gInfo);
    DBMemo_Obs->setObjectName(QStringLiteral("DBMemo_Obs"));
    DBMemo_Obs->bind(o, QStringLiteral("obs_orcamento"));
    DBMemo_Obs->setMaximumHeight(60);
    DBEdit_Pagamento = dbEdit("DBEdit_Pagamento", o, "pagamento", gInfo);
    DBEdit_Garantia = dbEdit("DBEdit_Garantia", o, "garantia", gInfo);
    gi->addWidget(new QLabel(QStringLiteral("Prazo de Entrega"), gInfo), 0, 0);
    gi->addWidget(DBEdit_PrazoEntrega, 0, 1);
    gi->addWidget(new QLabel(QStringLiteral("Validade"), gInfo), 0, 2);
    gi->addWidget(DBEdit_Validade, 0, 3);
    gi->addWidget(new QLabel(QStringLiteral("Frete"), gInfo), 1, 0);
    gi->addWidget(DBEdit_Frete, 1, 1, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Aprovado Em"), gInfo), 2, 0);
    gi->addWidget(DBEdit_AprovadoEm, 2, 1);
    gi->addWidget(new QLabel(QStringLiteral("Aprovado Por"), gInfo), 2, 2);
    gi->addWidget(DBEdit_AprovadoPor, 2, 3);
    gi->addWidget(new QLabel(QStringLiteral("Observação"), gInfo), 3, 0);
    gi->addWidget(DBMemo_Obs, 3, 1, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Pagamento"), gInfo), 4, 0);
    gi->addWidget(DBEdit_Pagamento, 4, 1, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Garantia"), gInfo), 5, 0);
    gi->addWidget(DBEdit_Garantia, 5, 1, 1, 3);
    linha->addWidget(gInfo, 1);
    corpo->addLayout(linha);

    GroupBox_Totais = new QGroupBox(QStringLiteral("Totais"), this);
    GroupBox_Totais->setObjectName(QStringLiteral("GroupBox_Totais"));
    auto* ft = new QHBoxLayout(GroupBox_Totais);
    DBEdit_TotalProduto = dbEdit("DBEdit_TotalProduto", o, "total_produto", GroupBox_Totais);
    // Product total and order total are read-only, so escreverTodos skips them and cannot replace
    // calculated values with the text on screen.
    DBEdit_TotalProduto->setReadOnly(true);
    DBEdit_Desconto = dbEdit("DBEdit_Desconto", o, "desconto_orcamento", GroupBox_Totais);
    DBEdit_Acrescimo = dbEdit("DBEdit_Acrescimo", o, "acrescimo_orcamento", GroupBox_Totais);
    DBEdit_Total = dbEdit("DBEdit_Total", o, "total_orcamento", GroupBox_Totais);
    DBEdit_Total->setReadOnly(true);
    for (auto [rot, e] : {std::pair{"Total de Produtos", DBEdit_TotalProduto}, std::pair{"Desconto", DBEdit_Desconto},
                          std::pair{"Acréscimo", DBEdit_Acrescimo}, std::pair{"Total", DBEdit_Total}}) {
        ft->addWidget(new QLabel(QString::fromUtf8(rot), GroupBox_Totais));
        ft->addWidget(e);
    }
    // The totals are hidden but still take part: a hidden widget stays enabled in Qt, so
    // escreverTodos goes on writing discount and surcharge.
    GroupBox_Totais->setVisible(false);
    corpo->addWidget(GroupBox_Totais);

    auto* gItens = new QGroupBox(QStringLiteral("Itens"), this);
    auto* hi = new QHBoxLayout(gItens);
    DBGrid_Itens = new zel::ui::DBGrid(gItens);
    DBGrid_Itens->setObjectName(QStringLiteral("DBGrid_Itens"));
    // The grid shows the buffer, not CDS_Mec_OProducao_Itens, so added, changed and removed items
    // appear at once, before the order is saved.
    DBGrid_Itens->bind(dm_.CDS_Tmp_Orcamento_Itens, {{QStringLiteral("Nome"), QStringLiteral("Nome"), 320},
                                                     {QStringLiteral("Quantidade"), QStringLiteral("Quantidade"), 110, 4},
                                                     {QStringLiteral("data_entrega"), QStringLiteral("Data de Entrega"), 120},
                                                     {QStringLiteral("lote"), QStringLiteral("Lote"), 140}});
    DBGrid_Itens->setMinimumHeight(170);
    hi->addWidget(DBGrid_Itens, 1);
    auto* vb = new QVBoxLayout;
    Btn_NovoItem = botao(QStringLiteral("Novo"), "Btn_NovoItem", gItens);
    Btn_EditarItem = botao(QStringLiteral("Editar"), "Btn_EditarItem", gItens);
    Btn_ExcluirItem = botao(QStringLiteral("Excluir"), "Btn_ExcluirItem", gItens);
    Btn_Detalhes = botao(QStringLiteral("Detalhes"), "Btn_Detalhes", gItens);
    for (QPushButton* b : {Btn_NovoItem, Btn_EditarItem, Btn_ExcluirItem, Btn_Detalhes})
        vb->addWidget(b);
    vb->addStretch(1);
    hi->addLayout(vb);
    corpo->addWidget(gItens, 1);

    Btn_Fechar = addBotao(QStringLiteral("Fechar"), QStringLiteral("Btn_Fechar"));
    Btn_Aprovar = addBotao(QStringLiteral("Aprovar"), QStringLiteral("Btn_Aprovar"));
    Btn_Reprovar = addBotao(QStringLiteral("Reprovar"), QStringLiteral("Btn_Reprovar"));
    Btn_Finalizar = addBotao(QStringLiteral("Finalizar"), QStringLiteral("Btn_Finalizar"));
    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    resize(900, 560);

    // The widgets that AplicarEstado switches with the status. The list copies pointers, so it has
    // to be filled after all of them are created. Btn_Finalizar and Btn_Detalhes are left out
    // because they follow flags of their own, and Btn_Fechar because it must work in every status.
    // A new input that may not change on a closed order belongs here.
    editaveis_ = {DBEdit_Data,        Btn_Cliente,        Btn_Vendedor,   DBEdit_PrazoEntrega, DBEdit_Validade,
                  DBEdit_AprovadoEm,  DBEdit_AprovadoPor, DBMemo_Obs,     DBEdit_TotalProduto, DBEdit_Desconto,
                  DBEdit_Acrescimo,   DBEdit_Total,       DBEdit_Garantia, DBEdit_Frete,       DBEdit_Lote,
                  DBEdit_Pagamento,   DBGrid_Itens,       Btn_Salvar,     Btn_Aprovar,         Btn_Reprovar,
                  Btn_NovoItem,       Btn_EditarItem,     Btn_ExcluirItem};

    auto p = [this](void (TFrm_Mec_OProducao_Cadastro_Update::*f)()) {
        return [this, f] { Protegido([&] { (this->*f)(); }); };
    };
    connect(Btn_Salvar, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao_Cadastro_Update::Btn_SalvarClick));
    connect(Btn_Aprovar, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao_Cadastro_Update::Btn_AprovarClick));
    connect(Btn_Reprovar, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao_Cadastro_Update::Btn_ReprovarClick));
    connect(Btn_Finalizar, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao_Cadastro_Update::Btn_FinalizarClick));
    connect(Btn_Fechar, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao_Cadastro_Update::Btn_FecharClick));
    connect(Btn_NovoItem, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao_Cadastro_Update::Btn_NovoItemClick));
    connect(Btn_EditarItem, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao_Cadastro_Update::Btn_EditarItemClick));
    connect(Btn_ExcluirItem, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao_Cadastro_Update::Btn_ExcluirItemClick));
    connect(Btn_Detalhes, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao_Cadastro_Update::Btn_DetalhesClick));
    connect(Btn_Cliente, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao_Cadastro_Update::Btn_ClienteClick));
    connect(Btn_Vendedor, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao_Cadastro_Update::Btn_VendedorClick));
    // Leaving either field recalculates the order's total, as adding, editing or removing an item
    // does.
    for (DBEdit* e : {DBEdit_Desconto, DBEdit_Acrescimo})
        connect(e, &QLineEdit::editingFinished, this, p(&TFrm_Mec_OProducao_Cadastro_Update::RecalcularTotais));
    // Puts the order row into the snapshot that closeEvent passes to PerguntarAoFechar, which uses
    // it to tell whether there is something to ask about.
    retrato().incluir(o);
}

// Shows the status as text. The stored value is a one-character string used as index into the
// labels, so "2" shows "Aprovado". The length check keeps an empty value, which toInt turns into
// 0, from showing as "Padrão"; longer values such as "12" also leave the field blank.
void TFrm_Mec_OProducao_Cadastro_Update::carregarStatus()
{
    static const char* const rotulos[] = {"Padrão", "Aberto", "Aprovado", "Reprovado", "Finalizado"};
    const QString s = dm_.CDS_Mec_OProducao->value(QStringLiteral("status_orcamento")).toString();
    const int i = s.toInt();
    Edt_Status->setText(s.size() == 1 && i >= 0 && i <= 4 ? QString::fromUtf8(rotulos[i]) : QString());
}

// Starts a new order: appends a row to the list's own dataset, opening it first if needed, gives
// it today's date and status "1" ("Aberto"), and empties the item buffer. The status has to be set
// before AplicarEstado, which reads it to decide what is enabled.
void TFrm_Mec_OProducao_Cadastro_Update::novoShow()
{
    DataSet& o = *dm_.CDS_Mec_OProducao;
    if (!o.active())
        dm_.AbrirOProducao();
    Edt_Cliente->clear();
    Edt_Vendedor->clear();
    o.append();
    o.setValue(QStringLiteral("data_orcamento"), QDate::currentDate());
    o.setValue(QStringLiteral("status_orcamento"), QStringLiteral("1"));
    // The totals start at zero instead of null, so the fields show a number before the first item
    // is added.
    for (const char* c : {"total_produto", "desconto_orcamento", "acrescimo_orcamento", "total_orcamento"})
        o.setValue(QLatin1String(c), 0.0);
    dm_.CDS_Tmp_Orcamento_Itens->createDataSet();
    AplicarEstado();
    zel::ui::Exibir(this);
}

// Opens the current row of the list for editing. Client and seller names come from columns of that
// row, and its items are read by order id and copied into the buffer. Without an open, non-empty
// list nothing is shown.
void TFrm_Mec_OProducao_Cadastro_Update::editShow()
{
    DataSet& o = *dm_.CDS_Mec_OProducao;
    if (!o.active() || o.isEmpty())
        return;
    Edt_Vendedor->setText(o.value(QStringLiteral("nome_vendedor")).toString());
    Edt_Cliente->setText(o.value(QStringLiteral("nome_clifor")).toString());
    DataSet& b = *dm_.CDS_Tmp_Orcamento_Itens;
    // Starts the buffer empty, so the items of the order edited before do not mix with these.
    b.createDataSet();
    DataSet& it = *dm_.CDS_Mec_OProducao_Itens;
    it.close();
    // The parameter is set while the query is closed and takes effect when it opens.
    it.setParam(QStringLiteral("id"), o.value(QStringLiteral("id_orcamento")));
    it.open();
    AplicarEstado();
    for (int r = 0; r < it.recordCount(); ++r) {
        b.append();
        // The two datasets name some fields differently, for example "Total" here and
        // "total_produto" there, so each pair is spelled out; a field added to the items needs its
        // own line. The target name is read as UTF-8 because of "Valor Unitário", while the source
        // names are plain ASCII.
        auto copia = [&](const char* para, const char* de) { b.setValue(QString::fromUtf8(para), it.valueAt(r, QLatin1String(de))); };
        copia("id", "id");
        copia("id_produto", "id_produto");
        copia("Valor Unitário", "valor_unitario");
        copia("Quantidade", "quantidade");
        copia("Total", "total_produto");
        copia("data_entrega", "data_entrega");
        copia("id_orcamento", "id_orcamento");
        copia("Nome", "nome_produto");
        copia("id_tabelapreco", "id_tabela_preco");
        copia("status", "status");
        copia("lote", "lote");
        copia("data_vencimento", "data_vencimento");
        b.post();
    }
    // Copying leaves the cursor on the last item; going back to the first makes the grid and the
    // item buttons start there.
    b.first();
    zel::ui::Exibir(this);
}

// Brings the window in line with the order's status, as judged by EstadoDoEditor. It runs when the
// editor is shown and again after approving or rejecting, so it must stay repeatable: it enters
// edit mode only if the row is not in it yet.
void TFrm_Mec_OProducao_Cadastro_Update::AplicarEstado()
{
    DataSet& o = *dm_.CDS_Mec_OProducao;
    const producao::EstadoEditor e = producao::EstadoDoEditor(o.value(QStringLiteral("status_orcamento")).toString());
    if (e.editavel && !o.editing())
        o.edit();
    // The items grid is switched on here but never off: on an order that can no longer be edited
    // the user still has to select a row for Btn_Detalhes.
    for (QWidget* w : editaveis_)
        if (w != DBGrid_Itens || e.editavel)
            w->setEnabled(e.editavel);
    Btn_Finalizar->setVisible(e.finalizarVisivel);
    Btn_Finalizar->setEnabled(e.finalizarHabilitado);
    Btn_Detalhes->setEnabled(e.detalhesHabilitado);
    carregarStatus();
}

// Writes the pending text to the datasets, then checks client and number of items there. An empty
// list of missing fields means the order may be saved; otherwise the user gets one warning naming
// them. The writing matters to the callers too, since Salvar stores what is in the datasets and
// does not look at the screen.
bool TFrm_Mec_OProducao_Cadastro_Update::Validar()
{
    escreverTodos();
    const QString l = producao::CamposFaltandoOrdem(dm_.CDS_Mec_OProducao->field(QStringLiteral("id_cliente")).asInteger(),
                                                    dm_.CDS_Tmp_Orcamento_Itens->recordCount());
    if (l.isEmpty())
        return true;
    zel::ui::Dialogs::instance().warning(producao::MensagemCampos(l));
    return false;
}

// Moves the text on screen into the order row. Outside an edit there is no row to write to, so it
// returns. Disabled and read-only fields are skipped, which means that text has to be collected
// before AplicarEstado disables the fields.
void TFrm_Mec_OProducao_Cadastro_Update::escreverTodos()
{
    if (!dm_.CDS_Mec_OProducao->editing())
        return;
    for (DBEdit* e : findChildren<DBEdit*>())
        if (e->isEnabled() && !e->isReadOnly())
            e->updateRecord();
    // The memo is written by a call of its own because the loop searches for DBEdit alone.
    DBMemo_Obs->updateRecord();
}

// Stores the order, and its items if it was still editable before this edit. It returns true
// whenever SalvarOrdemProducao comes back, so an exception is what keeps the callers from closing
// the window.
bool TFrm_Mec_OProducao_Cadastro_Update::Salvar()
{
    // An order no longer editable writes only its own row: its items are changed by production
    // control meanwhile, and the editor's copy of them is not newer.
    const bool itens = producao::EstadoDoEditor(dm_.CDS_Mec_OProducao->field(QStringLiteral("status_orcamento"))
                                                    .oldValue()
                                                    .toString())
                           .editavel;
    producao::SalvarOrdemProducao(dm_, itens);
    return true;
}

void TFrm_Mec_OProducao_Cadastro_Update::RecalcularTotais()
{
    // The discount and surcharge just typed must be in the row before the totals are calculated
    // from it.
    escreverTodos();
    producao::RecalcularTotais(dm_);
}

void TFrm_Mec_OProducao_Cadastro_Update::Btn_SalvarClick()
{
    // Saving is tried only after validation has passed; if either fails, the editor stays open
    // with the data as typed.
    if (!Validar() || !Salvar())
        return;
    fechando_ = true;
    accept();
    fechando_ = false;
}

void TFrm_Mec_OProducao_Cadastro_Update::Btn_AprovarClick()
{
    // Comes before the status change: Validar collects the typed text while the fields are still
    // enabled. It also keeps an incomplete order from being marked as approved.
    if (!Validar())
        return;
    DataSet& o = *dm_.CDS_Mec_OProducao;
    if (!o.editing())
        o.edit();
    o.setValue(QStringLiteral("status_orcamento"), QStringLiteral("2"));
    // Makes the window show the new status before saving. Btn_SalvarClick then validates again,
    // stores the order and closes.
    AplicarEstado();
    Btn_SalvarClick();
}

void TFrm_Mec_OProducao_Cadastro_Update::Btn_ReprovarClick()
{
    DataSet& o = *dm_.CDS_Mec_OProducao;
    if (!o.editing())
        o.edit();
    // Status "3" shows as "Reprovado". The order is stored through Btn_SalvarClick, so a rejected
    // order needs a client and items just as a saved one does.
    o.setValue(QStringLiteral("status_orcamento"), QStringLiteral("3"));
    AplicarEstado();
    Btn_SalvarClick();
}

// Closes the order with status "4" ("Finalizado"). Open items are checked first, so a refusal
// leaves the order row untouched.
void TFrm_Mec_OProducao_Cadastro_Update::Btn_FinalizarClick()
{
    DataSet& o = *dm_.CDS_Mec_OProducao;
    if (dm_.PossuiItensNaoFechados(o.field(QStringLiteral("id_orcamento")).asInteger())) {
        zel::ui::Dialogs::instance().warning(
            QStringLiteral("Para finalizar a Ordem de Produção deve finalizar todos os itens. Favor verificar."));
        return;
    }
    // The row may not be in edit mode, because AplicarEstado enters it for editable orders alone;
    // setting the status needs it.
    if (!o.editing())
        o.edit();
    o.setValue(QStringLiteral("status_orcamento"), QStringLiteral("4"));
    Btn_Finalizar->setEnabled(false);
    if (!Validar() || !Salvar())
        return;
    zel::ui::Dialogs::instance().information(QStringLiteral("Ordem de Produção fechada com sucesso."));
    fechando_ = true;
    accept();
    fechando_ = false;
}

// Discards the changes without asking, unlike the window's own close button, which goes through
// closeEvent. The item buffer needs no cancel here, since the next showing creates it anew.
void TFrm_Mec_OProducao_Cadastro_Update::Btn_FecharClick()
{
    dm_.CDS_Mec_OProducao->cancel();
    fechando_ = true;
    reject();
    fechando_ = false;
}

// Appends the buffer row first and then shows the item dialog on it. The totals are recalculated
// once the dialog returns, whether the item was saved or cancelled. The dialog is created once and
// belongs to this window.
void TFrm_Mec_OProducao_Cadastro_Update::Btn_NovoItemClick()
{
    if (!itens_)
        itens_ = new TFrm_Mec_OProducao_Cadastro_Itens(this);
    dm_.CDS_Tmp_Orcamento_Itens->append();
    itens_->Exibir();
    RecalcularTotais();
}

void TFrm_Mec_OProducao_Cadastro_Update::Btn_EditarItemClick()
{
    DataSet& b = *dm_.CDS_Tmp_Orcamento_Itens;
    if (b.isEmpty())
        return;
    if (!itens_)
        itens_ = new TFrm_Mec_OProducao_Cadastro_Itens(this);
    b.edit();
    itens_->Exibir();
    RecalcularTotais();
}

void TFrm_Mec_OProducao_Cadastro_Update::Btn_ExcluirItemClick()
{
    DataSet& b = *dm_.CDS_Tmp_Orcamento_Itens;
    // The empty check comes first so that no confirmation is asked when there is nothing to
    // remove. The row leaves the buffer here, not CDS_Mec_OProducao_Itens.
    if (b.isEmpty() || !zel::ui::ConfirmarExclusao())
        return;
    b.remove();
    RecalcularTotais();
}

void TFrm_Mec_OProducao_Cadastro_Update::Btn_DetalhesClick()
{
    // The production detail is opened by the item's own id, which editShow copies into the buffer.
    // A row without a positive id has no detail to open.
    const int id = dm_.CDS_Tmp_Orcamento_Itens->field(QStringLiteral("id")).asInteger();
    if (id <= 0)
        return;
    if (!detalhes_)
        detalhes_ = new TFrm_Mec_DetalhesProducao(this);
    detalhes_->ShowForm(id);
}

void TFrm_Mec_OProducao_Cadastro_Update::Btn_ClienteClick()
{
    DataSet& o = *dm_.CDS_Mec_OProducao;
    // The last argument is the kind of party offered: "all" for the client here, "vendedor" for
    // the seller below. The current id is passed as the starting choice.
    const TFiltro r = EscolherParteMRP()(this, o.field(QStringLiteral("id_cliente")).asString(), QStringLiteral("all"));
    if (!r.F_retorno || r.F_id.isEmpty())
        return;
    if (!o.editing())
        o.edit();
    o.setValue(QStringLiteral("id_cliente"), r.F_id.toInt());
    // The id goes to the row, while the name is put on screen alone; editShow takes it from the
    // list's nome_clifor column when the order is opened again.
    Edt_Cliente->setText(r.F_nome);
}

void TFrm_Mec_OProducao_Cadastro_Update::Btn_VendedorClick()
{
    DataSet& o = *dm_.CDS_Mec_OProducao;
    const TFiltro r = EscolherParteMRP()(this, o.field(QStringLiteral("id_vendedor")).asString(), QStringLiteral("vendedor"));
    if (!r.F_retorno || r.F_id.isEmpty())
        return;
    if (!o.editing())
        o.edit();
    o.setValue(QStringLiteral("id_vendedor"), r.F_id.toInt());
    Edt_Vendedor->setText(r.F_nome);
}

// Handles the window's own close button. A closing started by one of the buttons, or a row that is
// not being edited, passes at once. Otherwise PerguntarAoFechar decides, with saving and
// cancelling supplied as the two actions.
void TFrm_Mec_OProducao_Cadastro_Update::closeEvent(QCloseEvent* e)
{
    DataSet& o = *dm_.CDS_Mec_OProducao;
    if (fechando_ || !o.editing()) {
        e->accept();
        return;
    }
    // Nothing typed or added since the editor was shown: the row goes without a question.
    bool pode = false;
    Protegido([&] {
        pode = zel::ui::PerguntarAoFechar(retrato(), [this] { return Validar() && Salvar(); }, [&o] { o.cancel(); });
    });
    if (pode)
        e->accept();
    else
        e->ignore();
}

// ---- list -------------------------------------------------------------------------------------

std::function<bool(QWidget*)>& TFrm_Mec_OProducao::Importar()
{
    static std::function<bool(QWidget*)> f;
    return f;
}

TFrm_Mec_OProducao::TFrm_Mec_OProducao(QWidget* parent) : QWidget(parent), dm_(DM_MRP_Mec())
{
    setObjectName(QStringLiteral("Frm_Mec_OProducao"));
    auto* h = new QHBoxLayout(this);
    auto* esquerdo = new QGroupBox(QStringLiteral("Cadastro"), this);
    esquerdo->setFixedWidth(260);
    auto* v = new QVBoxLayout(esquerdo);
    Btn_Atualizar = botao(QStringLiteral("Atualizar"), "Btn_Atualizar", esquerdo);
    Btn_Editar = botao(QStringLiteral("Editar"), "Btn_Editar", esquerdo);
    Btn_Novo = botao(QStringLiteral("Novo"), "Btn_Novo", esquerdo);
    Btn_Importar = botao(QStringLiteral("Importar"), "Btn_Importar", esquerdo);
    for (QPushButton* b : {Btn_Atualizar, Btn_Editar, Btn_Novo, Btn_Importar})
        v->addWidget(b);

    // Adds a check box with a panel below it that is visible while the box is checked. The toggled
    // signal fires on changes alone, so the panel is hidden by hand to match a box that starts
    // unchecked. It returns the panel for the caller to fill.
    auto painel = [&](QCheckBox*& chk, const char* nome, const QString& titulo) {
        chk = new QCheckBox(titulo, esquerdo);
        chk->setObjectName(QLatin1String(nome));
        v->addWidget(chk);
        auto* w = new QWidget(esquerdo);
        v->addWidget(w);
        connect(chk, &QCheckBox::toggled, w, &QWidget::setVisible);
        w->setVisible(false);
        return w;
    };
    auto picker = [&](QWidget* w, QLineEdit*& edt, QPushButton*& btn, const char* ne, const char* nb) {
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        edt = new QLineEdit(w);
        edt->setObjectName(QLatin1String(ne));
        edt->setReadOnly(true);
        btn = botao(QStringLiteral("..."), nb, w);
        btn->setFixedWidth(30);
        l->addWidget(edt, 1);
        l->addWidget(btn);
    };
    picker(painel(CheckBox_Cliente, "CheckBox_Cliente", QStringLiteral("Cliente")), Edt_Cliente, Btn_Cliente, "Edt_Cliente",
           "Btn_Cliente");
    picker(painel(CheckBox_Vendedor, "CheckBox_Vendedor", QStringLiteral("Vendedor")), Edt_Vendedor, Btn_Vendedor,
           "Edt_Vendedor", "Btn_Vendedor");
    {
        QWidget* w = painel(CheckBox_ID, "CheckBox_ID", QStringLiteral("ID"));
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        Edt_ID = new QLineEdit(w);
        Edt_ID->setObjectName(QStringLiteral("Edt_ID"));
        l->addWidget(Edt_ID);
    }
    {
        QWidget* w = painel(CheckBox_Prazo, "CheckBox_Prazo", QStringLiteral("Prazo Entrega"));
        auto* g = new QGridLayout(w);
        g->setContentsMargins(0, 0, 0, 0);
        Edit_Data1 = new QLineEdit(w);
        Edit_Data1->setObjectName(QStringLiteral("Edit_Data1"));
        Edit_Data1->setMaxLength(10);
        Edit_Data2 = new QLineEdit(w);
        Edit_Data2->setObjectName(QStringLiteral("Edit_Data2"));
        g->addWidget(new QLabel(QStringLiteral("Intervalo de"), w), 0, 0);
        g->addWidget(Edit_Data1, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Até"), w), 1, 0);
        g->addWidget(Edit_Data2, 1, 1);
    }
    auto* gFiltro = new QGroupBox(QStringLiteral("Filtro"), esquerdo);
    auto* vf = new QVBoxLayout(gFiltro);
    Btn_Filtrar = botao(QStringLiteral("Filtrar"), "Btn_Filtrar", gFiltro);
    Btn_Relatorio = botao(QStringLiteral("Relatório"), "Btn_Relatorio", gFiltro);
    vf->addWidget(Btn_Filtrar);
    vf->addWidget(Btn_Relatorio);
    v->addWidget(gFiltro);
    v->addStretch(1);
    h->addWidget(esquerdo);

    auto* direito = new QGroupBox(QStringLiteral("Registros"), this);
    auto* vd = new QVBoxLayout(direito);
    DBGrid1 = new zel::ui::DBGrid(direito);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid is bound to the dataset that the order editor works on, so the selected row is the
    // one Btn_EditarClick opens.
    DBGrid1->bind(dm_.CDS_Mec_OProducao, {{QStringLiteral("id_orcamento"), QStringLiteral("ID"), 60},
                                          {QStringLiteral("f_status"), QStringLiteral("Status"), 90},
                                          {QStringLiteral("data_orcamento"), QStringLiteral("Data"), 90},
                                          {QStringLiteral("nome_clifor"), QStringLiteral("Cliente"), 280},
                                          {QStringLiteral("prazo_entrega"), QStringLiteral("Prazo de Entrega"), 120},
                                          {QStringLiteral("validade_orcamento"), QStringLiteral("Validade"), 90}});
    vd->addWidget(DBGrid1);
    h->addWidget(direito, 1);

    // Wraps a void member function in Protegido for use as a slot; f is copied because the slot
    // outlives this call. Filtrar returns bool and is connected separately.
    auto p = [this](void (TFrm_Mec_OProducao::*f)()) { return [this, f] { Protegido([&] { (this->*f)(); }); }; };
    // "Atualizar" does more than reload: Inicializar also clears the criteria and unchecks their
    // boxes.
    connect(Btn_Atualizar, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao::Inicializar));
    connect(Btn_Editar, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao::Btn_EditarClick));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, p(&TFrm_Mec_OProducao::Btn_EditarClick));
    connect(Btn_Novo, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao::Btn_NovoClick));
    connect(Btn_Importar, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao::Btn_ImportarClick));
    connect(Btn_Relatorio, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao::Btn_RelatorioClick));
    connect(Btn_Cliente, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao::Btn_ClienteClick));
    connect(Btn_Vendedor, &QPushButton::clicked, this, p(&TFrm_Mec_OProducao::Btn_VendedorClick));
    connect(Btn_Filtrar, &QPushButton::clicked, this, [this] { Protegido([&] { Filtrar(); }); });

    Inicializar();
}

TFrm_Mec_OProducao::~TFrm_Mec_OProducao() = default;

// Resets the criteria and loads the list. Unchecking the boxes also hides their panels through the
// toggled signal, and it has to come before Filtrar, which reads them. The interval is filled in
// although its box is off, ready for when the user checks it.
void TFrm_Mec_OProducao::Inicializar()
{
    titulo = QStringLiteral("Ordem de Produção");
    id_cliente.clear();
    id_vendedor.clear();
    Edt_Cliente->clear();
    Edt_Vendedor->clear();
    Edt_ID->clear();
    for (QCheckBox* c : {CheckBox_Prazo, CheckBox_ID, CheckBox_Cliente, CheckBox_Vendedor})
        c->setChecked(false);
    try {
        dm_.AbrirOProducao();
        QDate d;
        // A failure here must not stop the list from loading, so today's date stands in for the
        // start of the interval. Failures outside this inner block show "Erro", except
        // SilentAbort, which ends quietly.
        try {
            d = dm_.GetPrazoEntrega();
        } catch (const std::exception&) {
            d = QDate::currentDate();
        }
        Edit_Data1->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        Edit_Data2->setText(hojeTexto());
        Filtrar();
    } catch (const zel::ui::SilentAbort&) {
    } catch (const std::exception&) {
        zel::ui::Dialogs::instance().plain(QStringLiteral("Erro"));
    }
}

// Collects every criterion with the state of its box and lets MontarFiltroOProducao build the SQL
// and its parameters. If it refuses them, its message is shown, the list keeps its rows and false
// is returned. Ids not chosen are empty strings and become 0.
bool TFrm_Mec_OProducao::Filtrar()
{
    producao::CriteriosOProducao c;
    c.prazo = CheckBox_Prazo->isChecked();
    c.data1 = Edit_Data1->text();
    c.data2 = Edit_Data2->text();
    c.cliente = CheckBox_Cliente->isChecked();
    c.nomeCliente = Edt_Cliente->text();
    c.idCliente = id_cliente.toInt();
    c.vendedor = CheckBox_Vendedor->isChecked();
    c.nomeVendedor = Edt_Vendedor->text();
    c.idVendedor = id_vendedor.toInt();
    c.id = CheckBox_ID->isChecked();
    c.textoId = Edt_ID->text();
    const producao::TFiltro_SQL f = producao::MontarFiltroOProducao(c);
    if (!f.F_Retorno) {
        zel::ui::Dialogs::instance().plain(f.mensagem);
        return false;
    }
    dm_.AbrirOProducao(f.F_sql_filtro, f.parametros);
    return true;
}

// Creates the order editor on first use. editor_ is a guarded pointer that turns null when the
// editor is deleted, so calling this after onClose gives a new one.
TFrm_Mec_OProducao_Cadastro_Update* TFrm_Mec_OProducao::editor()
{
    if (!editor_)
        editor_ = new TFrm_Mec_OProducao_Cadastro_Update(this);
    return editor_;
}

void TFrm_Mec_OProducao::Btn_EditarClick()
{
    // Without a selected order there is nothing to edit, so the editor is not even created.
    if (dm_.CDS_Mec_OProducao->isEmpty())
        return;
    editor()->editShow();
}

void TFrm_Mec_OProducao::Btn_NovoClick() { editor()->novoShow(); }

void TFrm_Mec_OProducao::Btn_ImportarClick()
{
    if (!Importar()) {
        zel::ui::Dialogs::instance().information(QStringLiteral("Esta área do sistema ainda não está disponível."));
        return;
    }
    Importar()(this);
}

void TFrm_Mec_OProducao::Btn_RelatorioClick()
{
    // The report works from the data module; the criteria on screen are not passed to it.
    const zel::report::Documento doc = DM_MRP_RMec().RelatorioOrdemProducao(dm_);
    producao::SaidaRelatorio()(this, doc, QStringLiteral("Ordem de Produção"));
}

void TFrm_Mec_OProducao::Btn_ClienteClick()
{
    // The chooser starts from the client of the selected order, or from nothing when the list is
    // empty. The choice becomes a criterion and the list changes only when Filtrar runs.
    const QString atual = dm_.CDS_Mec_OProducao->isEmpty() ? QString()
                                                            : dm_.CDS_Mec_OProducao->field(QStringLiteral("id_cliente")).asString();
    const TFiltro r = EscolherParteMRP()(this, atual, QStringLiteral("all"));
    if (r.F_retorno && !r.F_id.isEmpty()) {
        id_cliente = r.F_id;
        Edt_Cliente->setText(r.F_nome);
    }
}

void TFrm_Mec_OProducao::Btn_VendedorClick()
{
    const QString atual = dm_.CDS_Mec_OProducao->isEmpty()
                              ? QString()
                              : dm_.CDS_Mec_OProducao->field(QStringLiteral("id_vendedor")).asString();
    const TFiltro r = EscolherParteMRP()(this, atual, QStringLiteral("vendedor"));
    if (r.F_retorno && !r.F_id.isEmpty()) {
        // Kept as text next to the name shown, and converted to a number in Filtrar. A cancelled
        // choice leaves both as they were.
        id_vendedor = r.F_id;
        Edt_Vendedor->setText(r.F_nome);
    }
}

void TFrm_Mec_OProducao::onClose()
{
    // The datasets belong to the shared module and outlive this window, so pending edits are
    // cancelled first and each dataset is then closed.
    for (DataSet* ds : {dm_.CDS_Mec_OProducao, dm_.CDS_Mec_OProducao_Itens, dm_.CDS_TabelaPreco}) {
        ds->cancel();
        ds->close();
    }
    // Takes the item editor and the production detail with it, since both are children of the
    // order editor. If no editor was created, the pointer is null and nothing happens.
    delete editor_.data();
}
