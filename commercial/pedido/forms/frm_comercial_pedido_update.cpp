/*
 * Edits one sales order: the header sits on the current row of cdsPedido, its items on
 * cdsPedidoItem. novoShow and editShow put the row in insert or edit state, note the client and
 * freight before editing, load the form and take a snapshot of the row. Editors write into that
 * row, and salvar validates and stores it. Items are keyed by order id, so a new order is stored
 * before its first item is added; closeEvent then treats that early save as still pending and can
 * discard it. Saving and closing both depend on the dataset state, on pedidoNovo_ and
 * salvoPeloUsuario_, and on the snapshot.
 */
#include "commercial/pedido/forms/frm_comercial_pedido_update.h"

#include "commercial/pedido/dm_manutencao_comercial.h"
#include "commercial/pedido/forms/frm_comercial_pedido_itens.h"
#include "commercial/pedido/pedido_regras.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::ui::DBComboBox;
using zel::ui::DBEdit;

namespace {

TDMManutencaoComercial& dm()
{
    return DMManutencaoComercial();
}

DataSet* pedidoDs()
{
    return dm().cdsPedido;
}

// Copies the rows of ds into two parallel lists, one shown and one stored, so later changes in ds
// do not reach the combo until this runs again. Both lists start with a blank, giving the user an
// empty choice: a single row with key 3 and text "30 dias" yields the texts "", "30 dias" and the
// values "", "3". A null or closed ds leaves just the blank.
void lookup(DBComboBox* cb, DataSet* ds, const QString& chave, const QString& texto, const QString& campo)
{
    QStringList itens{QString()}, valores{QString()};
    for (int i = 0; ds && ds->active() && i < ds->recordCount(); ++i) {
        valores << ds->valueAt(i, chave).toString();
        itens << ds->valueAt(i, texto).toString();
    }
    cb->bind(pedidoDs(), campo, itens, valores);
}

// The position in each array is the radio button id, so the order here must match the captions
// given to radios() in the constructor. A stored VND_TIPO of "F", for example, is index 2 and
// checks "Baixado".
const char* const kCondicional[] = {"N", "C", "E"};
const char* const kStatus[] = {"A", "P", "F", "C"};

} // namespace

// Builds the widgets and binds the fixed fields once. The three combos fed by lookup tables are
// just created here; FormShow binds them, because their choices are reloaded at each showing.
TFrm_Comercial_Pedido_Update::TFrm_Comercial_Pedido_Update(QWidget* parent) : zel::ui::TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Comercial_Pedido_Update"));
    setWindowTitle(QStringLiteral("Pedido de Venda"));
    auto edit = [this](const char* nome, const char* campo, bool soLeitura = false) {
        auto* e = new DBEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->bind(pedidoDs(), QLatin1String(campo));
        e->setReadOnly(soLeitura);
        return e;
    };
    auto botao = [this](const char* nome, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QLatin1String(nome));
        // Short captions such as "..." and "-" get a narrow button beside their field; "Novo",
        // with four characters, keeps its natural width.
        if (QLatin1String(texto).size() <= 3)
            b->setFixedWidth(28);
        return b;
    };
    // The names of client, vendor and carrier and the total use plain line edits with no dataset
    // binding, so code has to refresh them: carregarRadios for the names and ExibirTotal for the
    // total.
    auto nome = [this](const char* objeto) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(objeto));
        e->setReadOnly(true);
        return e;
    };

    auto* cab = new QGroupBox(QStringLiteral("Pedido"), this);
    auto* g = new QGridLayout(cab);
    g->setHorizontalSpacing(10);
    // Each logical column takes two grid columns, label then field, while span counts grid columns
    // of the field alone. par(1, 2, ..., 3) puts the label in column 4 and the field across
    // columns 5 to 7.
    auto par = [&](int l, int c, const QString& rotulo, QWidget* w, int span = 1) {
        g->addWidget(new QLabel(rotulo, cab), l, c * 2);
        g->addWidget(w, l, c * 2 + 1, 1, span);
    };
    auto comPicker = [&](QLineEdit* e, QPushButton* b1, QPushButton* b2) {
        auto* w = new QWidget(cab);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(e, 1);
        h->addWidget(b1);
        h->addWidget(b2);
        return w;
    };
    DBEdit_Numero = edit("DBEdit_Numero", "VND_NUMERO", true);
    DBEdit_NumeroCliente = edit("DBEdit_NumeroCliente", "VND_NUMERO_CLIENTE");
    DBEdit_Data = edit("DBEdit_Data", "VND_DATA_CADASTRO");
    DBEdit_DataEntrega = edit("DBEdit_DataEntrega", "VND_DATA_ENTREGA");
    par(0, 0, QStringLiteral("Numero"), DBEdit_Numero);
    par(0, 1, QStringLiteral("O.C. do Cliente"), DBEdit_NumeroCliente);
    par(0, 2, QStringLiteral("Data"), DBEdit_Data);
    par(0, 3, QStringLiteral("Data Entrega"), DBEdit_DataEntrega);
    Edt_Vendedor = nome("Edt_Vendedor");
    Btn_Vendedor = botao("Btn_Vendedor", "...");
    Btn_LimparVendedor = botao("Btn_LimparVendedor", "-");
    Edt_Cliente = nome("Edt_Cliente");
    Btn_Cliente = botao("Btn_Cliente", "...");
    Btn_LimparCliente = botao("Btn_LimparCliente", "-");
    Edt_Transportador = nome("Edt_Transportador");
    Btn_Transportador = botao("Btn_Transportador", "...");
    Btn_LimparTransportador = botao("Btn_LimparTransportador", "-");
    par(1, 0, QStringLiteral("Cliente"), comPicker(Edt_Cliente, Btn_Cliente, Btn_LimparCliente), 3);
    par(1, 2, QStringLiteral("Vendedor"), comPicker(Edt_Vendedor, Btn_Vendedor, Btn_LimparVendedor), 3);
    par(2, 0, QStringLiteral("Transportador"), comPicker(Edt_Transportador, Btn_Transportador, Btn_LimparTransportador), 3);
    DBLookup_Classificacao = new DBComboBox(this);
    DBLookup_Classificacao->setObjectName(QStringLiteral("DBLookup_Classificacao"));
    DBLookup_Condicao = new DBComboBox(this);
    DBLookup_Condicao->setObjectName(QStringLiteral("DBLookup_Condicao"));
    DBLookup_Tabela = new DBComboBox(this);
    DBLookup_Tabela->setObjectName(QStringLiteral("DBLookup_Tabela"));
    DBCombo_TipoFrete = new DBComboBox(this);
    DBCombo_TipoFrete->setObjectName(QStringLiteral("DBCombo_TipoFrete"));
    // Texts and stored values are paired by position, and the values are codes rather than
    // indexes: the fourth choice stores "9", the one novoShow preselects. A new choice must go
    // into both lists at the same place.
    DBCombo_TipoFrete->bind(pedidoDs(), QStringLiteral("VND_TIPO_FRETE"),
                            {TDMManutencaoComercial::DescricaoTipoFrete(0), TDMManutencaoComercial::DescricaoTipoFrete(1),
                             TDMManutencaoComercial::DescricaoTipoFrete(2), TDMManutencaoComercial::DescricaoTipoFrete(9)},
                            {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9")});
    par(2, 2, QStringLiteral("Classificação"), DBLookup_Classificacao);
    par(2, 3, QStringLiteral("Tabela"), DBLookup_Tabela);
    par(3, 0, QStringLiteral("Condição de Pagamento"), DBLookup_Condicao);
    par(3, 1, QStringLiteral("Tipo de Frete"), DBCombo_TipoFrete);
    DBEdit_Frete = edit("DBEdit_Frete", "VND_VALOR_FRETE");
    par(3, 2, QStringLiteral("Frete (%)"), DBEdit_Frete);
    DBEdit_DataCondicional = edit("DBEdit_DataCondicional", "VND_DATA_CONDICIONAL");
    par(3, 3, QStringLiteral("Data Prev. Cond."), DBEdit_DataCondicional);

    // Gives each button its list index as id and hands the new group back through the grupo
    // reference. Both the click handler and carregarRadios use those ids to index the code arrays.
    auto radios = [&](const QString& titulo, const QStringList& itens, QButtonGroup*& grupo, const char* nome) {
        auto* box = new QGroupBox(titulo, cab);
        box->setObjectName(QLatin1String(nome));
        auto* h = new QHBoxLayout(box);
        grupo = new QButtonGroup(box);
        for (int i = 0; i < itens.size(); ++i) {
            auto* r = new QRadioButton(itens[i], box);
            grupo->addButton(r, i);
            h->addWidget(r);
        }
        return box;
    };
    auto* cond = radios(QStringLiteral("Condicional"),
                        {QStringLiteral("Não condicional"), QStringLiteral("Condicional"), QStringLiteral("Entregue")},
                        Rg_Condicional, "Rg_Condicional");
    auto* stat = radios(QStringLiteral("Status"),
                        {QStringLiteral("Aberto"), QStringLiteral("Parcialmente"), QStringLiteral("Baixado"),
                         QStringLiteral("Cancelado")},
                        Rg_Status, "Rg_Status");
    // The status group is display only: VND_TIPO is read in this form but not written by it.
    stat->setEnabled(false);
    g->addWidget(cond, 4, 0, 1, 4);
    g->addWidget(stat, 4, 4, 1, 4);
    DBMemo_Observacao = new zel::ui::DBMemo(this);
    DBMemo_Observacao->setObjectName(QStringLiteral("DBMemo_Observacao"));
    DBMemo_Observacao->bind(pedidoDs(), QStringLiteral("VND_OBSERVACAO"));
    DBMemo_Observacao->setFixedHeight(44);
    par(5, 0, QStringLiteral("Observação"), DBMemo_Observacao, 7);
    corpo->addWidget(cab);

    auto* grupoItens = new QGroupBox(QStringLiteral("Itens"), this);
    auto* vi = new QVBoxLayout(grupoItens);
    auto* barra = new QHBoxLayout;
    Btn_NovoItem = botao("Btn_NovoItem", "Novo");
    Btn_EditarItem = botao("Btn_EditarItem", "Editar");
    Btn_ExcluirItem = botao("Btn_ExcluirItem", "Excluir");
    barra->addWidget(Btn_NovoItem);
    barra->addWidget(Btn_EditarItem);
    barra->addWidget(Btn_ExcluirItem);
    barra->addStretch();
    barra->addWidget(new QLabel(QStringLiteral("Valor Total"), grupoItens));
    Edt_Total = nome("Edt_Total");
    Edt_Total->setFixedWidth(140);
    Edt_Total->setAlignment(Qt::AlignRight);
    barra->addWidget(Edt_Total);
    vi->addLayout(barra);
    DBGrid_Itens = new zel::ui::DBGrid(grupoItens);
    DBGrid_Itens->setObjectName(QStringLiteral("DBGrid_Itens"));
    DBGrid_Itens->bind(dm().cdsPedidoItem,
                       {{QStringLiteral("VNI_TIPO_DESCRICAO"), QStringLiteral("Status"), 90},
                        {QStringLiteral("VNI_ITEM"), QStringLiteral("Item"), 40},
                        {QStringLiteral("codigo"), QStringLiteral("Código"), 80},
                        {QStringLiteral("nome"), QStringLiteral("Produto"), 220},
                        {QStringLiteral("uni_medida"), QStringLiteral("Un."), 40},
                        {QStringLiteral("VNI_QUANTIDADE"), QStringLiteral("Quantidade"), 80, 4},
                        {QStringLiteral("VNI_QUANTIDADE_FATURADA"), QStringLiteral("Qtde. Faturada"), 105, 4},
                        {QStringLiteral("VNI_VALOR_UNITARIO"), QStringLiteral("Valor Unitário"), 90},
                        {QStringLiteral("VNI_TOTAL_ITEM"), QStringLiteral("Valor Total"), 90},
                        {QStringLiteral("VNI_DESCONTO"), QStringLiteral("Desconto"), 70},
                        {QStringLiteral("VNI_ACRESCIMO"), QStringLiteral("Acréscimo"), 70},
                        {QStringLiteral("VNI_FRETE"), QStringLiteral("Frete"), 70},
                        {QStringLiteral("VNI_SEGURO"), QStringLiteral("Seguro"), 70},
                        {QStringLiteral("VNI_OUTROS"), QStringLiteral("Outros"), 70},
                        {QStringLiteral("VNI_DATA_ENTREGA"), QStringLiteral("Data Entrega"), 90},
                        {QStringLiteral("VNI_OBSERVACAO"), QStringLiteral("Observação"), 200}});
    vi->addWidget(DBGrid_Itens);
    corpo->addWidget(grupoItens, 1);

    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));

    // idClicked comes from a click, not from setChecked, so carregarRadios can set the buttons
    // without writing back to the row. The row enters edit state first if it was merely being
    // browsed; clicking id 1 then stores "C".
    connect(Rg_Condicional, &QButtonGroup::idClicked, this, [](int id) {
        if (!pedidoDs()->editing())
            pedidoDs()->edit();
        pedidoDs()->setValue(QStringLiteral("VND_CONDICIONAL"), QLatin1String(kCondicional[id]));
    });
    // Keeps the radios and the unbound name boxes in step with the row when the dataset reports a
    // change.
    connect(pedidoDs(), &DataSet::recordChanged, this, [this] { carregarRadios(); });
    connect(Btn_Cliente, &QPushButton::clicked, this, [this] { EscolherParticipante(QStringLiteral("cliente")); });
    connect(Btn_Vendedor, &QPushButton::clicked, this, [this] { EscolherParticipante(QStringLiteral("vendedor")); });
    connect(Btn_Transportador, &QPushButton::clicked, this,
            [this] { EscolherParticipante(QStringLiteral("transportadora")); });
    connect(Btn_LimparCliente, &QPushButton::clicked, this, [this] { LimparParticipante(QStringLiteral("cliente")); });
    connect(Btn_LimparVendedor, &QPushButton::clicked, this, [this] { LimparParticipante(QStringLiteral("vendedor")); });
    connect(Btn_LimparTransportador, &QPushButton::clicked, this,
            [this] { LimparParticipante(QStringLiteral("transportadora")); });
    // Wraps a click handler so that no standard exception escapes into the Qt event loop.
    // SilentAbort ends the action without a further message, as in Btn_NovoItemClick, which has
    // already warned the user; other errors are shown with their text. The SilentAbort handler has
    // to stay first so that it is not reported as an error.
    auto seguro = [](const std::function<void()>& f) {
        return [f] {
            try {
                f();
            } catch (const zel::ui::SilentAbort&) {
            } catch (const std::exception& e) {
                zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
            }
        };
    };
    connect(Btn_NovoItem, &QPushButton::clicked, this, seguro([this] { Btn_NovoItemClick(); }));
    connect(Btn_EditarItem, &QPushButton::clicked, this, seguro([this] { Btn_EditarItemClick(); }));
    connect(Btn_ExcluirItem, &QPushButton::clicked, this, seguro([this] { Btn_ExcluirItemClick(); }));
    connect(Btn_Salvar, &QPushButton::clicked, this, seguro([this] { Btn_SalvarClick(); }));
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    resize(1000, 620);
}

// Despite its name it also fills the client, vendor and carrier boxes. It only moves values from
// the row to the screen.
void TFrm_Comercial_Pedido_Update::carregarRadios()
{
    // The constructor connects this to the dataset's signal, which may fire while the dataset is
    // closed and has no row to read.
    if (!pedidoDs()->active())
        return;
    const QString c = pedidoDs()->value(QStringLiteral("VND_CONDICIONAL")).toString();
    const QString s = pedidoDs()->value(QStringLiteral("VND_TIPO")).toString();
    for (int i = 0; i < 3; ++i)
        if (c == QLatin1String(kCondicional[i]))
            Rg_Condicional->button(i)->setChecked(true);
    for (int i = 0; i < 4; ++i)
        if (s == QLatin1String(kStatus[i]))
            Rg_Status->button(i)->setChecked(true);
    Edt_Cliente->setText(pedidoDs()->value(QStringLiteral("nome_cliente")).toString());
    Edt_Vendedor->setText(pedidoDs()->value(QStringLiteral("nome_vendedor")).toString());
    Edt_Transportador->setText(pedidoDs()->value(QStringLiteral("nome_transportadora")).toString());
}

// Starts an order in a fresh inserted row. With no earlier version to compare, the previous client
// is null and the previous freight is 0.
void TFrm_Comercial_Pedido_Update::novoShow()
{
    if (!pedidoDs()->active())
        pedidoDs()->open();
    // The append comes before the default freight type, which needs the new row to be written to.
    pedidoDs()->append();
    pedidoDs()->setValue(QStringLiteral("VND_TIPO_FRETE"), 9);
    clienteAntes_ = QVariant();
    freteAntes_ = 0.0;
    // These two flags let closeEvent tell an order stored merely to receive items from one the
    // user chose to save.
    pedidoNovo_ = true;
    salvoPeloUsuario_ = false;
    FormShow();
    // Taken after the defaults and FormShow, so values the form filled in itself do not count as
    // user changes when it closes.
    retrato_.tirar(*pedidoDs());
    zel::ui::Exibir(this);
}

// Edits the row cdsPedido is positioned on, so the caller must select the order first. Client and
// freight are read before edit(), while they still hold the values from before this editing
// session.
void TFrm_Comercial_Pedido_Update::editShow()
{
    clienteAntes_ = pedidoDs()->value(QStringLiteral("VND_PRT_CLIENTE_ID"));
    freteAntes_ = pedidoDs()->value(QStringLiteral("VND_VALOR_FRETE"));
    pedidoDs()->edit();
    pedidoNovo_ = false;
    salvoPeloUsuario_ = false;
    FormShow();
    retrato_.tirar(*pedidoDs());
    zel::ui::Exibir(this);
}

void TFrm_Comercial_Pedido_Update::FormShow()
{
    setResult(0);   // the form is reused: how it closed last time says nothing now
    // Reopening picks up lookup rows changed since the form was last shown. It must come before
    // the lookup() calls, which copy the rows into the combos.
    for (DataSet* d : {dm().cdsCondicao, dm().cdsClassificacao, dm().CDS_TabelaPreco}) {
        d->close();
        d->open();
    }
    lookup(DBLookup_Condicao, dm().cdsCondicao, QStringLiteral("CDP_ID"), QStringLiteral("CDP_DESCRICAO"),
           QStringLiteral("VND_CDP_ID"));
    lookup(DBLookup_Classificacao, dm().cdsClassificacao, QStringLiteral("CLO_ID"), QStringLiteral("CLO_DESCRICAO"),
           QStringLiteral("VND_CLO_ID"));
    lookup(DBLookup_Tabela, dm().CDS_TabelaPreco, QStringLiteral("id"), QStringLiteral("nome"), QStringLiteral("VND_TABELA"));
    carregarRadios();
    AbrirItens();
    ExibirTotal();
    DBEdit_NumeroCliente->setFocus();
}

// Reloads the items of the current order. The dataset is closed before its parameter changes so
// that open() runs with the new id; a null VND_ID is passed as 0.
void TFrm_Comercial_Pedido_Update::AbrirItens()
{
    auto* it = dm().cdsPedidoItem;
    it->close();
    it->setParam(QStringLiteral("VNI_VND_ID"), pedidoDs()->value(QStringLiteral("VND_ID")).toInt());
    it->open();
}

// Asks the data module for the total by order id instead of adding up grid rows, so it has to be
// called again after an item is added, changed or removed.
void TFrm_Comercial_Pedido_Update::ExibirTotal()
{
    const double t = dm().GetTotalVenda(pedidoDs()->value(QStringLiteral("VND_ID")).toInt());
    Edt_Total->setText(QStringLiteral("R$ ") + zel::texto::TextoNumero(t, 2));
}

// Pushes typed text into the row, so that validation, saving and the comparison with the snapshot
// see what is on screen. Read-only editors such as the order number are skipped, and nothing is
// written unless the row is in insert or edit state.
void TFrm_Comercial_Pedido_Update::escreverEditores()
{
    for (DBEdit* e : findChildren<DBEdit*>())
        if (!e->isReadOnly() && pedidoDs()->editing())
            e->updateRecord();
    if (pedidoDs()->editing())
        DBMemo_Observacao->updateRecord();
}

// Opens the filter with the current id and, if the user confirms a choice, writes id and name
// together. A tipo other than "transportadora" or "vendedor" is handled as the client.
void TFrm_Comercial_Pedido_Update::EscolherParticipante(const QString& tipo)
{
    if (!pedidoDs()->editing())
        return;
    TFiltro f;
    QString id, nome;
    if (tipo == QLatin1String("transportadora")) {
        f = Frm_Filtro_Transportadora().ShowForm(pedidoDs()->value(QStringLiteral("VND_PRT_TRANSPORTADORA_ID")).toString());
        id = QStringLiteral("VND_PRT_TRANSPORTADORA_ID");
        nome = QStringLiteral("nome_transportadora");
    } else if (tipo == QLatin1String("vendedor")) {
        f = Frm_Filtro_CliFor().ShowForm(pedidoDs()->value(QStringLiteral("VND_FUN_ID")).toString(), tipo);
        id = QStringLiteral("VND_FUN_ID");
        nome = QStringLiteral("nome_vendedor");
    } else {
        f = Frm_Filtro_CliFor().ShowForm(pedidoDs()->value(QStringLiteral("VND_PRT_CLIENTE_ID")).toString(), tipo);
        id = QStringLiteral("VND_PRT_CLIENTE_ID");
        nome = QStringLiteral("nome_cliente");
    }
    // Closing the filter without a choice leaves both the id and the name as they were.
    if (!f.F_retorno)
        return;
    pedidoDs()->setValue(id, f.F_id.toInt());
    pedidoDs()->setValue(nome, f.F_nome);
    // The name boxes are not bound to the row, so they are refreshed explicitly.
    carregarRadios();
}

// Nulls the id and its display name as a pair; clearing one alone would leave the screen and the
// stored reference disagreeing. As in EscolherParticipante, an unrecognised tipo means the client.
void TFrm_Comercial_Pedido_Update::LimparParticipante(const QString& tipo)
{
    if (!pedidoDs()->editing())
        return;
    const bool t = tipo == QLatin1String("transportadora"), v = tipo == QLatin1String("vendedor");
    pedidoDs()->setValue(t ? QStringLiteral("VND_PRT_TRANSPORTADORA_ID") : v ? QStringLiteral("VND_FUN_ID")
                                                                               : QStringLiteral("VND_PRT_CLIENTE_ID"),
                         QVariant());
    pedidoDs()->setValue(t ? QStringLiteral("nome_transportadora") : v ? QStringLiteral("nome_vendedor")
                                                                         : QStringLiteral("nome_cliente"),
                         QVariant());
    carregarRadios();
}

// Shared by the save button, the first new item and the save offered on closing. Returns false
// when validation refuses the order; errors while storing are thrown to the caller, which must be
// ready for them.
bool TFrm_Comercial_Pedido_Update::salvar()
{
    escreverEditores();
    if (!pedido::ValidarPedido(*pedidoDs(), clienteAntes_))
        return false;
    // The order and its items are stored as one unit on the shared connection. The earlier freight
    // goes along so that SalvarPedido has both the old and the new value.
    zel::db::runUnit(zel::db::Connection::shared(),
                     [this] { pedido::SalvarPedido(*pedidoDs(), *dm().cdsPedidoItem, freteAntes_); });
    // The form can stay open after a save, so the baseline moves to what was just stored. If
    // freight goes from 0 to 5 and is saved, the next save compares with 5. An exception above
    // skips these lines and keeps the old baseline.
    freteAntes_ = pedidoDs()->value(QStringLiteral("VND_VALOR_FRETE"));
    clienteAntes_ = pedidoDs()->value(QStringLiteral("VND_PRT_CLIENTE_ID"));
    return true;
}

// Returns true when the form was accepted, false when the status or the validation stopped it.
bool TFrm_Comercial_Pedido_Update::Btn_SalvarClick()
{
    // Only the first letter counts, ignoring surrounding spaces and case, so " f" is treated as
    // "F". Orders with status F or C are refused before anything is written.
    const QString s = pedidoDs()->value(QStringLiteral("VND_TIPO")).toString().trimmed().left(1).toUpper();
    if (s == QLatin1String("F") || s == QLatin1String("C")) {
        zel::ui::Dialogs::instance().warning(
            QStringLiteral("O Pedido não está com status \"Aberto\" ou \"Parcialmente\". Favor verificar."));
        return false;
    }
    // With no edit in progress there is nothing to store, so the form simply closes as accepted.
    if (!pedidoDs()->editing()) {
        accept();
        return true;
    }
    if (!salvar())
        return false;
    // Marks the order as deliberately kept, so guardadoSoPelosItens no longer holds for it.
    // accept() then sets the result that lets closeEvent pass without a question.
    salvoPeloUsuario_ = true;
    accept();
    return true;
}

// Goes through close() so that the button gets the same pending-change handling in closeEvent as
// the window's close box.
void TFrm_Comercial_Pedido_Update::Btn_CancelarClick()
{
    close();
}

// True for a new order that is already stored just because an item was to be added. The row must
// be back in edit state with a positive id: before the first item it is still in insert state, and
// after the user saves, salvoPeloUsuario_ rules it out.
bool TFrm_Comercial_Pedido_Update::guardadoSoPelosItens() const
{
    DataSet* p = pedidoDs();
    return pedidoNovo_ && !salvoPeloUsuario_ && p->active() && p->state() == DataSet::State::Edit &&
           p->value(QStringLiteral("VND_ID")).toInt() > 0;
}

// An order stored early counts as pending even if its fields match the snapshot; otherwise closing
// would silently keep an order the user never saved.
bool TFrm_Comercial_Pedido_Update::pendente() const
{
    return guardadoSoPelosItens() || retrato_.alterado(*pedidoDs());
}

// Drops the edit and, for an order stored only to hold items, the stored order as well. An
// existing order just loses its unsaved edits.
void TFrm_Comercial_Pedido_Update::descartar()
{
    // Both values are read before cancel(), which ends the edit state that guardadoSoPelosItens
    // tests and may change the current row.
    const bool guardado = guardadoSoPelosItens();
    const int id = pedidoDs()->value(QStringLiteral("VND_ID")).toInt();
    if (pedidoDs()->editing())
        pedidoDs()->cancel();
    // A failure is shown by the discard; the order then stays in the list.
    if (guardado && pedido::DescartarPedido(id))
        pedidoDs()->refresh();
    pedidoNovo_ = false;
}

// Gives a new order an id before items refer to it. An order not in insert state passes straight
// through, so its pending header edits stay unsaved here. Returns false if validation refuses, and
// the item is then not added.
bool TFrm_Comercial_Pedido_Update::GarantirPedidoSalvo()
{
    if (pedidoDs()->state() != DataSet::State::Insert)
        return true;
    if (!salvar())
        return false;
    // Saving must not end the session: the pickers ignore clicks outside edit state, and
    // guardadoSoPelosItens recognises the early save by that state.
    pedidoDs()->edit();
    return true;
}

// Adds an item through the item editor. Status P or F stops it with a warning and a SilentAbort,
// so a caller other than the wrapped button must catch that exception.
void TFrm_Comercial_Pedido_Update::Btn_NovoItemClick()
{
    const QString s = pedidoDs()->value(QStringLiteral("VND_TIPO")).toString().trimmed().toUpper();
    if (s == QLatin1String("P") || s == QLatin1String("F")) {
        zel::ui::Dialogs::instance().warning(
            QStringLiteral("O Pedido já encontra-se com item(ns) importado(s). Favor verificar."));
        throw zel::ui::SilentAbort();
    }
    if (!GarantirPedidoSalvo())
        return;
    // Run after the order is stored, so the item dataset is opened with the real order id before
    // the new row is appended.
    AbrirItens();
    dm().cdsPedidoItem->append();
    // The item editor is created on first use, owned by this form and reused; its FormShow
    // therefore has to run at each opening to load the current item row.
    if (!itens)
        itens = new TFrm_Comercial_Pedido_Itens(this);
    itens->FormShow();
    zel::ui::Exibir(itens);
    if (!zel::ui::ExibirModal())
        return;   // tests drive the item editor and call the rest themselves
    // Reloads the rows, then spreads the freight over the current set of items and finally
    // refreshes the total, which has to come last to reflect both.
    AbrirItens();
    pedido::DistribuirFrete(*dm().cdsPedidoItem, pedidoDs()->field(QStringLiteral("VND_VALOR_FRETE")).asFloat());
    ExibirTotal();
}

// Edits the selected item with the same reused editor; an empty grid makes it a no-op. The row
// enters edit state before FormShow, because the editor works on the current row of cdsPedidoItem.
void TFrm_Comercial_Pedido_Update::Btn_EditarItemClick()
{
    if (dm().cdsPedidoItem->isEmpty())
        return;
    dm().cdsPedidoItem->edit();
    if (!itens)
        itens = new TFrm_Comercial_Pedido_Itens(this);
    itens->FormShow();
    zel::ui::Exibir(itens);
    if (!zel::ui::ExibirModal())
        return;
    // The freight comes from the order row as it stands in the dataset, including a value not yet
    // saved. The grid is reloaded afterwards so that it shows the redistributed items.
    pedido::DistribuirFrete(*dm().cdsPedidoItem, pedidoDs()->field(QStringLiteral("VND_VALOR_FRETE")).asFloat());
    AbrirItens();
    ExibirTotal();
}

// Removes the selected item and its grid cells after confirmation. Both deletions share one unit,
// so a failure in the second does not leave the item gone and its cells behind.
void TFrm_Comercial_Pedido_Update::Btn_ExcluirItemClick()
{
    if (dm().cdsPedidoItem->isEmpty())
        return;
    if (!zel::ui::ConfirmarExclusao())
        return;
    zel::db::runUnit(zel::db::Connection::shared(), [] {
        // Read before remove(), after which the dataset no longer stands on this item and its id
        // would be lost.
        const int id = dm().cdsPedidoItem->value(QStringLiteral("VNI_ID")).toInt();
        dm().cdsPedidoItem->remove();
        zel::db::Query::execute(QStringLiteral("DELETE FROM VENDA_ITEM_GRADE WHERE VIG_VNI_ID = :id"),
                                {{QStringLiteral("id"), id}});
    });
    ExibirTotal();
}

// Decides whether the form may close, in this order: accepted result, flush of typed text,
// question if something is pending, release of the row.
void TFrm_Comercial_Pedido_Update::closeEvent(QCloseEvent* e)
{
    // Btn_SalvarClick has already finished the work, so no question is asked.
    if (result() == QDialog::Accepted) {
        e->accept();
        return;
    }
    // Text still being typed has to reach the row before pendente() compares it, or the last
    // change could be lost without a question.
    zel::ui::EntregarEdicao(this);
    escreverEditores();
    // Returns false when validation refuses or the save is aborted, so that the form can stay open
    // with the typed data intact.
    auto salvarAoFechar = [this] {
        try {
            if (!salvar())
                return false;
        } catch (const zel::ui::SilentAbort&) {
            return false;
        }
        salvoPeloUsuario_ = true;
        return true;
    };
    // With nothing pending the question is skipped altogether. Otherwise the answer runs either
    // the save or descartar, and a false result keeps the form open.
    const bool fecha = !pendente() || zel::ui::PerguntarAoFechar(salvarAoFechar, [this] { descartar(); });
    if (!fecha) {
        e->ignore();
        return;
    }
    // Even an untouched form leaves the row in insert or edit state, as novoShow and editShow put
    // it there. Cancelling releases it and removes an unused new row.
    if (pedidoDs()->editing())
        pedidoDs()->cancel();
    e->accept();
    QDialog::closeEvent(e);
}
