/*
 * Builds the sales-order list screen and turns its buttons into calls on the shared data module
 * and the pedido rules. The list is the data module's cdsPedido, so the actions work on that
 * dataset's current record and the screen keeps no selected order of its own. Filter controls are
 * read only when the filter button is pressed. The filter then stays on the dataset, and later
 * reloads repeat it. Printing and e-mail both build their document from the order id through
 * ImpressaoVenda. Create and edit share one editor window, made on first use and freed in onClose.
 */
#include "commercial/pedido/forms/frm_comercial_pedido.h"

#include "app/config/codifica.h"
#include "app/db/dm_bd.h"
#include "app/util_email.h"
#include "commercial/pedido/dm_manutencao_comercial.h"
#include "commercial/pedido/forms/frm_comercial_pedido_update.h"
#include "commercial/pedido/impressao_venda.h"
#include "commercial/pedido/pedido_regras.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/forms/impressao.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

using zel::db::DataSet;

namespace {

TDMManutencaoComercial& dm()
{
    return DMManutencaoComercial();
}

// No failure leaves a button's handler: refusals were already shown, the rest is shown here.
template <class F> auto seguro(F f)
{
    // The functor is copied into the returned lambda, so the connection stays usable after the
    // constructor has ended. Qt does not support exceptions leaving a slot, which is why button
    // handlers that can fail are wrapped here.
    return [f] {
        try {
            f();
        } catch (const zel::ui::SilentAbort&) {
        } catch (const std::exception& e) {
            zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    };
}

} // namespace

// Returns a reference to one function-local static, so assigning to the result redirects printing
// for each instance of the screen until it is assigned again.
std::function<void(const zel::report::Documento&)>& TFrm_Comercial_Pedido::SaidaImpressao()
{
    static std::function<void(const zel::report::Documento&)> f = [](const zel::report::Documento& d) {
        zel::report::visualiza(d);
    };
    return f;
}

// Builds the filter panel and the grid, connects the handlers, then connects to the database and
// loads the list. The load comes last because the grid must already be bound to cdsPedido.
TFrm_Comercial_Pedido::TFrm_Comercial_Pedido(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Comercial_Pedido"));
    auto* raiz = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    auto* cad = new QGroupBox(QStringLiteral("Cadastros"), this);
    auto* vc = new QVBoxLayout(cad);
    Btn_Novo = botao("Btn_Novo", QStringLiteral("Novo"));
    Btn_Editar = botao("Btn_Editar", QStringLiteral("Editar"));
    Btn_Atualizar = botao("Btn_Atualizar", QStringLiteral("Atualizar"));
    Btn_Cancelar = botao("Btn_Cancelar", QStringLiteral("Cancelar"));
    Btn_Imprimir = botao("Btn_Imprimir", QStringLiteral("Imprimir"));
    Btn_Email = botao("Btn_Email", QStringLiteral("E-mail"));
    for (auto* b : {Btn_Novo, Btn_Editar, Btn_Atualizar, Btn_Cancelar, Btn_Imprimir, Btn_Email})
        vc->addWidget(b);
    esquerda->addWidget(cad);

    auto* filtro = new QGroupBox(QStringLiteral("Filtro"), this);
    auto* vf = new QVBoxLayout(filtro);
    Btn_Filtrar = botao("Btn_Filtrar", QStringLiteral("Filtrar"));
    vf->addWidget(Btn_Filtrar);
    auto* cli = new QGroupBox(QStringLiteral("Cliente/Fornecedor"), filtro);
    auto* hc = new QHBoxLayout(cli);
    Edt_CodigoCliente = new QLineEdit(cli);
    Edt_CodigoCliente->setObjectName(QStringLiteral("Edt_CodigoCliente"));
    Edt_CodigoCliente->setReadOnly(true);
    Edt_CodigoCliente->setFixedWidth(45);
    Edt_NomeCliente = new QLineEdit(cli);
    Edt_NomeCliente->setObjectName(QStringLiteral("Edt_NomeCliente"));
    Edt_NomeCliente->setReadOnly(true);
    Btn_Cliente = botao("Btn_Cliente", QStringLiteral("..."));
    Btn_LimparCliente = botao("Btn_LimparCliente", QStringLiteral("-"));
    Btn_Cliente->setFixedWidth(26);
    Btn_LimparCliente->setFixedWidth(26);
    hc->addWidget(Edt_CodigoCliente);
    hc->addWidget(Edt_NomeCliente, 1);
    hc->addWidget(Btn_Cliente);
    hc->addWidget(Btn_LimparCliente);
    vf->addWidget(cli);
    // Takes the member pointer by reference, so the new edit box lands directly in
    // Edt_NumeroCliente or Edt_Numero.
    auto texto = [&](const QString& titulo, QLineEdit*& e, const char* nome) {
        auto* g = new QGroupBox(titulo, filtro);
        auto* l = new QVBoxLayout(g);
        e = new QLineEdit(g);
        e->setObjectName(QLatin1String(nome));
        l->addWidget(e);
        vf->addWidget(g);
    };
    texto(QStringLiteral("Número do Cliente"), Edt_NumeroCliente, "Edt_NumeroCliente");
    texto(QStringLiteral("Número"), Edt_Numero, "Edt_Numero");
    // The button ids are the positions in the list of texts, and FiltrarPedidos passes checkedId()
    // on as the filter value. Reordering or inserting a text therefore changes what the filter
    // receives. "Entrega", at position 2, has id 2 and sits in row 1, column 0.
    auto radios = [&](const QString& titulo, const QStringList& itens, QButtonGroup*& grupo) {
        auto* g = new QGroupBox(titulo, filtro);
        auto* l = new QGridLayout(g);
        grupo = new QButtonGroup(g);
        for (int i = 0; i < itens.size(); ++i) {
            auto* r = new QRadioButton(itens[i], g);
            grupo->addButton(r, i);
            l->addWidget(r, i / 2, i % 2);
        }
        // With the first button checked and the group exclusive by default, checkedId() does not
        // return -1, its value for no selection.
        grupo->button(0)->setChecked(true);
        vf->addWidget(g);
        return l;
    };
    // The returned layout is kept so that the date boxes can join the same group. Four radio
    // buttons fill rows 0 and 1, so the date labels go in row 2 and the editors in row 3. A fifth
    // period would need those rows moved down.
    auto* lp = radios(QStringLiteral(" Período: "),
                      {QStringLiteral("Todos"), QStringLiteral("Cadastro"), QStringLiteral("Entrega"),
                       QStringLiteral("Condicional")},
                      Rg_Periodo);
    // The range starts as the last 30 days. It is worked out once, when the screen is built, and
    // does not move on if the screen stays open past midnight.
    Dt_Inicial = new QDateEdit(QDate::currentDate().addDays(-30), this);
    Dt_Final = new QDateEdit(QDate::currentDate(), this);
    for (auto* d : {Dt_Inicial, Dt_Final}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    Dt_Inicial->setObjectName(QStringLiteral("Dt_Inicial"));
    Dt_Final->setObjectName(QStringLiteral("Dt_Final"));
    lp->addWidget(new QLabel(QStringLiteral("Inicial"), this), 2, 0);
    lp->addWidget(new QLabel(QStringLiteral("Final"), this), 2, 1);
    lp->addWidget(Dt_Inicial, 3, 0);
    lp->addWidget(Dt_Final, 3, 1);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo"), filtro);
    auto* lt = new QGridLayout(tipo);
    Chk_Aberta = new QCheckBox(QStringLiteral("A - Aberta"), tipo);
    Chk_Parcialmente = new QCheckBox(QStringLiteral("P - Parcialmente"), tipo);
    Chk_Baixado = new QCheckBox(QStringLiteral("B - Baixado"), tipo);
    Chk_Cancelado = new QCheckBox(QStringLiteral("C - Cancelado"), tipo);
    lt->addWidget(Chk_Aberta, 0, 0);
    lt->addWidget(Chk_Parcialmente, 0, 1);
    lt->addWidget(Chk_Baixado, 1, 0);
    lt->addWidget(Chk_Cancelado, 1, 1);
    vf->addWidget(tipo);
    radios(QStringLiteral(" Condicional: "),
           {QStringLiteral("Todos"), QStringLiteral("Não Condicional"), QStringLiteral("Condicional"),
            QStringLiteral("Entregue")},
           Rg_Condicional);
    esquerda->addWidget(filtro);
    esquerda->addStretch();
    // A layout has no fixed width of its own, so the left column is wrapped in a widget. setLayout
    // also makes that widget the parent of the group boxes created above.
    auto* painel = new QWidget(this);
    painel->setLayout(esquerda);
    painel->setFixedWidth(310);
    raiz->addWidget(painel);

    auto* reg = new QGroupBox(QStringLiteral("Registros"), this);
    auto* vr = new QVBoxLayout(reg);
    DBGrid_Pedidos = new zel::ui::DBGrid(reg);
    DBGrid_Pedidos->setObjectName(QStringLiteral("DBGrid_Pedidos"));
    // Each entry gives the field, the column title and the width. The dataset belongs to the data
    // module, so the grid only displays it and onClose has to close it separately.
    DBGrid_Pedidos->bind(dm().cdsPedido, {{QStringLiteral("VND_TIPO_DESCRICAO"), QStringLiteral("Situação"), 90},
                                          {QStringLiteral("VND_ID"), QStringLiteral("Id."), 50},
                                          {QStringLiteral("VND_NUMERO"), QStringLiteral("Número"), 70},
                                          {QStringLiteral("VND_NUMERO_CLIENTE"), QStringLiteral("OC do Cliente"), 100},
                                          {QStringLiteral("VND_DATA_CADASTRO"), QStringLiteral("Data"), 80},
                                          {QStringLiteral("VND_DATA_VALIDADE"), QStringLiteral("Validade"), 80},
                                          {QStringLiteral("VND_DATA_ENTREGA"), QStringLiteral("Entrega"), 80},
                                          {QStringLiteral("nome_cliente"), QStringLiteral("Cliente"), 200},
                                          {QStringLiteral("descricao_condicao"), QStringLiteral("Condição de Pagamento"), 170},
                                          {QStringLiteral("nome_vendedor"), QStringLiteral("Vendedor"), 140},
                                          {QStringLiteral("nome_transportadora"), QStringLiteral("Transportadora"), 140},
                                          {QStringLiteral("descricao_classificacao"), QStringLiteral("Classificação"), 120},
                                          {QStringLiteral("VND_TIPO"), QStringLiteral("Tipo"), 40},
                                          {QStringLiteral("VND_ENVIADO"), QStringLiteral("Enviado"), 55},
                                          {QStringLiteral("VND_TIPO_FRETE"), QStringLiteral("Tipo de Frete"), 80},
                                          {QStringLiteral("VND_VALOR_FRETE"), QStringLiteral("Frete (%)"), 70},
                                          {QStringLiteral("VND_TABELA"), QStringLiteral("Tabela"), 55}});
    vr->addWidget(DBGrid_Pedidos);
    raiz->addWidget(reg, 1);

    connect(Btn_Novo, &QPushButton::clicked, this, seguro([this] { Btn_NovoClick(); }));
    connect(Btn_Editar, &QPushButton::clicked, this, seguro([this] { Btn_EditarClick(); }));
    connect(Btn_Atualizar, &QPushButton::clicked, this, seguro([this] { CarregarPedidos(); }));
    connect(Btn_Cancelar, &QPushButton::clicked, this, seguro([this] { Btn_CancelarClick(); }));
    connect(Btn_Imprimir, &QPushButton::clicked, this, seguro([this] { Btn_ImprimirClick(); }));
    connect(Btn_Email, &QPushButton::clicked, this, seguro([this] { Btn_EmailClick(); }));
    connect(Btn_Filtrar, &QPushButton::clicked, this, seguro([this] { FiltrarPedidos(); }));
    connect(Btn_Cliente, &QPushButton::clicked, this, seguro([this] {
                // The chooser receives the customer of the current order, or an empty text while
                // the list is closed.
                const TFiltro f = Frm_Filtro_CliFor().ShowForm(
                    dm().cdsPedido->active() ? dm().cdsPedido->value(QStringLiteral("VND_PRT_CLIENTE_ID")).toString()
                                             : QString(),
                    QStringLiteral("all"));
                // Leaving the chooser without a choice keeps the former customer. A new choice
                // does not filter by itself; that waits for the filter button.
                if (f.F_retorno) {
                    Edt_CodigoCliente->setText(f.F_id);
                    Edt_NomeCliente->setText(f.F_nome);
                }
            }));
    connect(Btn_LimparCliente, &QPushButton::clicked, this, [this] {
        Edt_CodigoCliente->clear();
        Edt_NomeCliente->clear();
    });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // Limits F3 to the time when focus is inside this screen. The default context would cover the
    // whole window, so the key could close an order while another page of the same window is in
    // use.
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, seguro([this] { FecharPedidoClick(); }));

    // Neither call goes through seguro, so a failure here leaves the constructor and reaches
    // whoever creates the screen.
    DM_Bd().Conecta(true, true);
    CarregarPedidos();
}

TFrm_Comercial_Pedido::~TFrm_Comercial_Pedido() = default;

// cdsPedido outlives this widget and has to be closed explicitly. Resetting the pointer after the
// delete lets the next Novo or Editar create a fresh editor instead of using a freed one.
void TFrm_Comercial_Pedido::onClose()
{
    dm().cdsPedido->close();
    delete editor;   // frees the item editor it owns
    editor = nullptr;
}

// Also serves recarregar() and the reload after F3. Closing first makes open() run the statement
// again, so changes made elsewhere appear.
void TFrm_Comercial_Pedido::CarregarPedidos()
{
    // The last filter's text and values stay on the dataset: "Atualizar" reloads what was filtered.
    dm().cdsPedido->close();
    dm().cdsPedido->open();
}

// Copies the controls into a plain filter record and leaves building the conditions to the rule of
// the same name. The pedido:: prefix is needed there because the unqualified name would find this
// method.
void TFrm_Comercial_Pedido::FiltrarPedidos()
{
    pedido::FiltroPedido f;
    f.numero = Edt_Numero->text();
    f.numeroCliente = Edt_NumeroCliente->text();
    // The box is read-only and holds either the chosen id or nothing. Empty text converts to 0,
    // which stands for no customer chosen.
    f.cliente = Edt_CodigoCliente->text().toInt();
    f.condicional = Rg_Condicional->checkedId();
    f.aberta = Chk_Aberta->isChecked();
    f.parcialmente = Chk_Parcialmente->isChecked();
    f.baixado = Chk_Baixado->isChecked();
    f.cancelado = Chk_Cancelado->isChecked();
    f.periodo = Rg_Periodo->checkedId();
    f.de = Dt_Inicial->date();
    f.ate = Dt_Final->date();
    pedido::FiltrarPedidos(*dm().cdsPedido, f);
}

void TFrm_Comercial_Pedido::Btn_NovoClick()
{
    if (!editor)
        editor = new TFrm_Comercial_Pedido_Update(this);
    editor->novoShow();
}

// Does nothing when there is no current order, whereas printing and e-mailing show a warning in
// that case.
void TFrm_Comercial_Pedido::Btn_EditarClick()
{
    if (!dm().cdsPedido->active() || dm().cdsPedido->isEmpty())
        return;
    if (!editor)
        editor = new TFrm_Comercial_Pedido_Update(this);
    editor->editShow();
}

// Hands over the dataset itself, not an order id, and does not reload the list here.
void TFrm_Comercial_Pedido::Btn_CancelarClick()
{
    pedido::CancelarPedidoLista(*dm().cdsPedido);
}

// With no current order the rule is still called, with id 0 and an empty status, so the answer to
// that case lies with the rule. The list is reloaded only when the rule returns true, which keeps
// the current position after a refusal.
void TFrm_Comercial_Pedido::FecharPedidoClick()
{
    auto* p = dm().cdsPedido;
    const bool tem = p->active() && !p->isEmpty();
    if (pedido::FecharPedido(tem ? p->value(QStringLiteral("VND_ID")).toInt() : 0,
                             tem ? p->value(QStringLiteral("VND_TIPO")).toString() : QString()))
        CarregarPedidos();
}

void TFrm_Comercial_Pedido::Btn_ImprimirClick()
{
    auto* p = dm().cdsPedido;
    if (!p->active() || p->isEmpty()) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("É necessário selecionar uma venda."));
        return;
    }
    SaidaImpressao()(pedido::ImpressaoVenda(p->value(QStringLiteral("VND_ID")).toInt()));
}

// Prepares recipient, subject and text for the current order, reads the mail settings from
// PARAMETRO_VENDA and passes both to the mail routine. Settings are read on each call, so a
// changed setting applies to the next message.
void TFrm_Comercial_Pedido::Btn_EmailClick()
{
    auto* p = dm().cdsPedido;
    if (!p->active() || p->isEmpty()) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("É necessário selecionar uma venda."));
        return;
    }
    const int id = p->value(QStringLiteral("VND_ID")).toInt();
    const pedido::EmailVenda e = pedido::PrepararEmailVenda(id);
    DataSet par;
    par.setSql(QStringLiteral("SELECT * FROM PARAMETRO_VENDA ORDER BY PVN_ID LIMIT 1"));
    par.open();
    auto s = [&](const char* c) { return par.value(QLatin1String(c)).toString(); };
    // Without a blind copy address the list stays empty; a list holding one empty string would
    // count as one address.
    const QStringList copias = e.copiaOculta.isEmpty() ? QStringList() : QStringList{e.copiaOculta};
    // The folder is passed with a closing slash: a PDF path of /tmp/a/b.pdf gives /tmp/a/.
    const QString pasta = QFileInfo(e.arquivoPdf).absolutePath() + QLatin1Char('/');
    // The PDF is written by the callback, under the file name the mail routine passes in. It
    // captures the id by value and builds the document again from it. The option flags are on only
    // when the column holds exactly "S", and a port that is not a number becomes 0.
    TUtil::EnviarEmail(QString::number(id), e.destinatario, e.assunto, e.corpo, pasta,
                       [id](const QString& arquivo) { zel::report::salvaPdf(pedido::ImpressaoVenda(id), arquivo); },
                       tePadrao, s("PVN_EMAIL_HOST"), s("PVN_EMAIL_USERNAME"),
                       TUtil::Codifica(QStringLiteral("D"), s("PVN_EMAIL_PASSWORD")), s("PVN_EMAIL_PORT").toInt(),
                       s("PVN_EMAIL_IS_HTML") == QLatin1String("S"), s("PVN_EMAIL_READ_CONFIRMATION") == QLatin1String("S"),
                       s("PVN_EMAIL_SSL") == QLatin1String("S"), s("PVN_EMAIL_TSL") == QLatin1String("S"), &copias);
}
