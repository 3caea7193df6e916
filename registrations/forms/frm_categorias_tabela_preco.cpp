/*
 * Edits price tables and, for one product in one table, the composition of its price. The list
 * frame shows CDS_TabelaPreco, its dialog edits a row of it, and the composition screen reads and
 * writes CDS_TabelaPreco_Item, which it opens just for each load or save. On that screen the text
 * boxes hold the working state: choosing a table or a product runs Carregar, which fills them and
 * calls Calcular, and Calcular copies them into the calculator and writes the result boxes. Saving
 * recalculates first and then stores the boxes. Relatorio renders the list's current row, and
 * Saida decides where the pages go.
 */
#include "registrations/forms/frm_categorias_tabela_preco.h"

#include "app/core/sistema_global.h"
#include "app/db/dm_bd.h"
#include "app/forms/frm_vizu_imp.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/registro.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/db_controls.h"
#include "registrations/dm_categorias.h"
#include "registrations/forms/frm_catalogos.h"
#include "registrations/parties/forms/protegido.h"
#include "registrations/tabela_preco.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::db::DataSet;
namespace tp = tabela_preco;

// ------------------------------------------------------------------------------ header dialog

namespace {
// The two text editors handed to the base dialog. Just "Nome" carries a missing-field label, so
// "Descrição" may stay empty; the label ends in a comma and space because the date labels of
// validacaoExtra are appended to it.
QList<zel::ui::EditorCadastro> editoresCabecalho()
{
    using E = zel::ui::EditorCadastro;
    E nome{QStringLiteral("Nome"), QStringLiteral("nome"), QStringLiteral("DBEdit_Nome")};
    nome.rotuloObrigatorio = QStringLiteral("Nome, ");
    nome.tamanhoMaximo = 20;
    E descricao{QStringLiteral("Descrição"), QStringLiteral("descricao"), QStringLiteral("DBEdit_Descricao")};
    descricao.tamanhoMaximo = 50;
    return {nome, descricao};
}
} // namespace

// The base dialog handles the two editors bound to the dataset, while the dates live in plain
// DateEdit boxes it doesn't know. The three hooks set here fill the gap: aoPreparar copies the
// dates in, validacaoExtra checks them and salvar copies them back. A further unbound box would
// need the same three steps.
TFrm_Categorias_TabelaPreco_Update::TFrm_Categorias_TabelaPreco_Update(QWidget* parent)
    : zel::ui::CadastroDialogo(DM_Categorias().CDS_TabelaPreco, QStringLiteral("Tabela Preço"), editoresCabecalho(),
                               parent)
{
    setObjectName(QStringLiteral("Frm_Categorias_TabelaPreco_Update"));
    QFormLayout* f = formDaAba(QString());
    auto data = [&](const QString& rotulo, const char* nome) {
        auto* e = new zel::ui::DateEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setMaximumWidth(110);
        auto* l = new QLabel(rotulo, this);
        l->setBuddy(e);
        f->addRow(l, e);
        return e;
    };
    Edt_DataInicio = data(QStringLiteral("Data Inicio"), "Edt_DataInicio");
    Edt_DataFim = data(QStringLiteral("Data Fim"), "Edt_DataFim");
    resize(420, 200);

    // Fills the date boxes from the current row. They are refreshed each time the hook runs, as
    // nothing else ties them to the dataset.
    aoPreparar = [this](zel::ui::CadastroDialogo& d) {
        DataSet* ds = d.dataSet();
        // A row under edit or insertion counts even if the list has no rows yet. With no usable
        // row both boxes get a null date, so dates of an earlier row don't linger.
        const bool linha = ds->active() && (ds->editing() || !ds->isEmpty());
        Edt_DataInicio->setDate(linha ? ds->value(QStringLiteral("data_inicio")).toDate() : QDate());
        Edt_DataFim->setDate(linha ? ds->value(QStringLiteral("data_fim")).toDate() : QDate());
    };
    // After "Nome, " of the required editor; a date typed only in part counts as missing.
    validacaoExtra = [this](zel::ui::CadastroDialogo&) {
        // Both dates are mandatory. With both missing the text is "Data Inicio, Data Fim "; an
        // empty result means nothing to report. The order of the two dates is not compared.
        QString s;
        if (!Edt_DataInicio->date().isValid())
            s += QStringLiteral("Data Inicio, ");
        if (!Edt_DataFim->date().isValid())
            s += QStringLiteral("Data Fim ");
        return s;
    };
    // Moves everything on screen into the row and posts it. An exception from the post leaves this
    // function and is reported through tratarErro.
    salvar = [this] {
        // The bound boxes hand over their text first, so that what was typed last is in the row
        // before it is posted.
        for (QWidget* w : editores_)
            if (auto* e = qobject_cast<zel::ui::DBEdit*>(w))
                e->updateRecord();
        DataSet* ds = dataSet();
        // A dataset already in edit or insert state is left as it is: calling edit() there is
        // unnecessary, and a new row must remain an insertion.
        if (!ds->editing())
            ds->edit();
        ds->setValue(QStringLiteral("data_inicio"), Edt_DataInicio->date());
        ds->setValue(QStringLiteral("data_fim"), Edt_DataFim->date());
        zel::db::runUnit(ds->connection(), [ds] { ds->post(); });
    };
    tratarErro = MostrarFalhaGravacao;
}

// ------------------------------------------------------------------------------ composition

std::function<TFiltro(const QString&)>& TFrm_Categoria_TabelaPreco_MP::EscolherProduto()
{
    // The function-local static is returned by reference, so callers install a picker by assigning
    // to the result. It is shared by every instance of the screen and starts empty, which
    // Btn_ProdutoClick checks before calling it.
    static std::function<TFiltro(const QString&)> f;
    return f;
}

// Builds the boxes first and connects the buttons last. The order in which caixa is called
// matters: it fills entradas_ and resultados_, and entradas() promises screen order.
TFrm_Categoria_TabelaPreco_MP::TFrm_Categoria_TabelaPreco_MP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Categoria_TabelaPreco_MP"));
    setWindowTitle(QStringLiteral("Tabela de Preço"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto* v = new QVBoxLayout(this);

    auto* topo = new QGridLayout;
    Cbx_Tabela = new QComboBox(this);
    Cbx_Tabela->setObjectName(QStringLiteral("Cbx_Tabela"));
    Edt_Produto = new QLineEdit(this);
    Edt_Produto->setObjectName(QStringLiteral("Edt_Produto"));
    Edt_Produto->setReadOnly(true);
    Btn_Produto = new QPushButton(QStringLiteral("..."), this);
    Btn_Produto->setObjectName(QStringLiteral("Btn_Produto"));
    Btn_Produto->setFixedWidth(30);
    topo->addWidget(new QLabel(QStringLiteral("Tabela Preço"), this), 0, 0);
    topo->addWidget(Cbx_Tabela, 0, 1, 1, 2);
    topo->addWidget(new QLabel(QStringLiteral("Produto"), this), 1, 0);
    topo->addWidget(Edt_Produto, 1, 1);
    topo->addWidget(Btn_Produto, 1, 2);
    topo->setColumnStretch(1, 1);
    v->addLayout(topo);

    // Makes one right-aligned number box and files it in the list of inputs or of results. Those
    // lists drive the reset in FormShow and the locking in habilitar, so a box made without this
    // helper would miss both.
    auto caixa = [this](const char* nome, bool entrada) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(90);
        if (entrada) {
            e->installEventFilter(this);
            // editingFinished comes on Enter or when the box loses focus, not on setText. Code
            // that fills boxes therefore triggers no recalculation and has to call Calcular
            // itself, as Carregar and Btn_BuscarUltimaNFClick do.
            connect(e, &QLineEdit::editingFinished, this, [this] { Protegido([&] { Calcular(); }); });
            entradas_ << e;
        } else {
            e->setReadOnly(true);
            resultados_ << e;
        }
        return e;
    };

    auto* meio = new QHBoxLayout;
    auto* gCustos = new QGroupBox(QStringLiteral("Custos (Valores)"), this);
    auto* fc = new QFormLayout(gCustos);
    // Adds a labelled row and returns the box, so creation, placement and assignment to the member
    // fit in one statement. The label has no parent here; it gets one from the layout once that
    // layout belongs to a widget.
    auto linha = [](QFormLayout* f, const QString& rotulo, QLineEdit* e) {
        auto* l = new QLabel(rotulo);
        l->setBuddy(e);
        f->addRow(l, e);
        return e;
    };
    Edt_PrecoBruto = linha(fc, QStringLiteral("Preço Bruto"), caixa("Edt_PrecoBruto", true));
    Edt_Descontos = linha(fc, QStringLiteral("Descontos"), caixa("Edt_Descontos", true));
    Edt_ICMS = linha(fc, QStringLiteral("ICMS"), caixa("Edt_ICMS", true));
    Edt_ICMS_ST = linha(fc, QStringLiteral("ICMS ST"), caixa("Edt_ICMS_ST", true));
    Edt_Frete = linha(fc, QStringLiteral("Frete"), caixa("Edt_Frete", true));
    Edt_IPI = linha(fc, QStringLiteral("IPI"), caixa("Edt_IPI", true));
    Edt_ICMS_Conhecimento = linha(fc, QStringLiteral("ICMS  Conhecimento"), caixa("Edt_ICMS_Conhecimento", true));
    Edt_OutrosAcrescimos = linha(fc, QStringLiteral("Outros Acrécimos"), caixa("Edt_OutrosAcrescimos", true));
    Edt_PIS = linha(fc, QStringLiteral("PIS"), caixa("Edt_PIS", true));
    Edt_COFINS = linha(fc, QStringLiteral("COFINS"), caixa("Edt_COFINS", true));
    Btn_BuscarUltimaNF = new QPushButton(QStringLiteral("Buscar Ultima NF"), gCustos);
    Btn_BuscarUltimaNF->setObjectName(QStringLiteral("Btn_BuscarUltimaNF"));
    fc->addRow(Btn_BuscarUltimaNF);
    meio->addWidget(gCustos);

    auto* direita = new QVBoxLayout;
    auto* gVariaveis = new QGroupBox(QStringLiteral("Custos Variaveis"), this);
    auto* fv = new QFormLayout(gVariaveis);
    Edt_D_ICMS = linha(fv, QStringLiteral("IMCS %"), caixa("Edt_D_ICMS", true));
    Edt_D_PIS = linha(fv, QStringLiteral("PIS %"), caixa("Edt_D_PIS", true));
    Edt_D_COFINS = linha(fv, QStringLiteral("COFINS %"), caixa("Edt_D_COFINS", true));
    Edt_D_IRPJ = linha(fv, QStringLiteral("IRPJ %"), caixa("Edt_D_IRPJ", true));
    Edt_D_Comissao = linha(fv, QStringLiteral("Comissão %"), caixa("Edt_D_Comissao", true));
    Edt_D_Despesas = linha(fv, QStringLiteral("Despesas %"), caixa("Edt_D_Despesas", true));
    direita->addWidget(gVariaveis);
    // This form has no group box of its own. Its labels are adopted by the dialog when the nested
    // layouts are finally added to v.
    auto* fp = new QFormLayout;
    Edt_CustoFixo = linha(fp, QStringLiteral("Custo Fixo %"), caixa("Edt_CustoFixo", true));
    Edt_PrecoVenda = linha(fp, QStringLiteral("Preço de venda"), caixa("Edt_PrecoVenda", true));
    direita->addLayout(fp);
    direita->addStretch(1);
    meio->addLayout(direita);

    auto* gResultados = new QGroupBox(this);
    auto* fr = new QFormLayout(gResultados);
    Edt_CustoProduto = linha(fr, QStringLiteral("Custo Produto"), caixa("Edt_CustoProduto", false));
    Edt_TotalCustosVariaveis =
        linha(fr, QStringLiteral("Total Custos Variáveis %"), caixa("Edt_TotalCustosVariaveis", false));
    Edt_MargemContribuicao = linha(fr, QStringLiteral("Margem De Contribuição"), caixa("Edt_MargemContribuicao", false));
    Edt_MargemContribuicaoP =
        linha(fr, QStringLiteral("Margem De Contribuição %"), caixa("Edt_MargemContribuicaoP", false));
    Edt_Lucro = linha(fr, QStringLiteral("Lucro"), caixa("Edt_Lucro", false));
    Edt_LucroP = linha(fr, QStringLiteral("Lucro %"), caixa("Edt_LucroP", false));
    // In no layout, so its parent is set by hand. It is still one of resultados_, hence reset with
    // the others and filled by Calcular.
    Edt_Markp = caixa("Edt_Markp", false);
    Edt_Markp->setParent(gResultados);
    Edt_Markp->hide();   // the factor is kept, only the percentage is shown
    Edt_MarkpP = linha(fr, QStringLiteral("Markp %"), caixa("Edt_MarkpP", false));
    Edt_Sugestao = linha(fr, QStringLiteral("Sugestão"), caixa("Edt_Sugestao", false));
    meio->addWidget(gResultados);
    v->addLayout(meio);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"), this);
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    Btn_Fechar = new QPushButton(QStringLiteral("Fechar"), this);
    Btn_Fechar->setObjectName(QStringLiteral("Btn_Fechar"));
    rodape->addWidget(Btn_Salvar);
    rodape->addWidget(Btn_Fechar);
    v->addLayout(rodape);
    // Enter only leaves a box (and recalculates): it must not press a button of the dialog.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Push buttons inside a QDialog are auto-default unless told otherwise. The loop reaches
        // the buttons that exist at this point, so one created further down would react to Enter
        // again.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Carregar returns at once while the product is missing, so the table and the product may be
    // chosen in either order; whichever comes second loads the composition.
    connect(Cbx_Tabela, &QComboBox::currentIndexChanged, this, [this] { Protegido([&] { Carregar(); }); });
    connect(Btn_Produto, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_ProdutoClick(); }); });
    connect(Btn_BuscarUltimaNF, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_BuscarUltimaNFClick(); }); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_SalvarClick(); }); });
    connect(Btn_Fechar, &QPushButton::clicked, this, [this] { close(); });
}

TFrm_Categoria_TabelaPreco_MP::~TFrm_Categoria_TabelaPreco_MP() = default;

// Only digits, the comma and the editing keys reach a box: no minus sign, no point.
bool TFrm_Categoria_TabelaPreco_MP::eventFilter(QObject* o, QEvent* e)
{
    // The cast gives null for an object that isn't a line edit, and null is not in entradas_, so
    // other watched objects pass through.
    if (e->type() == QEvent::KeyPress && entradas_.contains(qobject_cast<QLineEdit*>(o))) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Combinations with Ctrl, Alt or Meta are not examined, which keeps shortcuts such as copy
        // and paste working.
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            const QString t = k->text();
            // Arrow keys have no text and Backspace yields a control character, so both pass. A
            // printable character must be 0 to 9 or a comma: "7" and "," go on to the box, while
            // "a" or "-" is swallowed by returning true.
            if (!t.isEmpty() && t.front().isPrint() &&
                !((t.front() >= QLatin1Char('0') && t.front() <= QLatin1Char('9')) || t.front() == QLatin1Char(',')))
                return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrm_Categoria_TabelaPreco_MP::closeEvent(QCloseEvent* e)
{
    // Ends the calculator's life with the showing. FormShow creates the next one, and Calcular
    // makes its own if it runs without one.
    CalculoTabela.reset();
    QDialog::closeEvent(e);
}

void TFrm_Categoria_TabelaPreco_MP::carregarTabelas()
{
    // Adding the first item to an empty combo box selects it, which would emit currentIndexChanged
    // and start Carregar in the middle of the refill. Signals stay blocked until this function
    // returns.
    const QSignalBlocker b(Cbx_Tabela);
    Cbx_Tabela->clear();
    // The id breaks ties, so tables with the same name keep a stable order. It also travels as the
    // item's data, from which idTabela reads it.
    zel::db::Query q(QStringLiteral("SELECT id, nome FROM tabela_preco ORDER BY nome, id"));
    q.exec();
    while (q.next())
        Cbx_Tabela->addItem(q.value(1).toString(), q.value(0).toInt());
    // Leaves no table chosen, so the user has to pick one before anything is loaded.
    Cbx_Tabela->setCurrentIndex(-1);
}

int TFrm_Categoria_TabelaPreco_MP::idTabela() const
{
    // 0 stands for "no table chosen". Carregar stops on it, and Btn_SalvarClick passes it to the
    // validation.
    return Cbx_Tabela->currentIndex() < 0 ? 0 : Cbx_Tabela->currentData().toInt();
}

// Locks or frees the inputs together with the invoice button, which needs a product. FormShow
// locks them and Carregar frees them once a composition is on screen. "Salvar" stays enabled and
// relies on its own validation.
void TFrm_Categoria_TabelaPreco_MP::habilitar(bool sim)
{
    for (QLineEdit* e : entradas_)
        e->setEnabled(sim);
    Btn_BuscarUltimaNF->setEnabled(sim);
}

// Returns the screen to its blank state: no table, no product, zeros in the boxes, inputs locked.
// The dialog object is reused between showings, so whatever is not reset here would carry over
// from the last one.
void TFrm_Categoria_TabelaPreco_MP::FormShow()
{
    if (!CalculoTabela)
        CalculoTabela = std::make_unique<TTabelaPrecoCauculo>();
    // The three company percentages are taken once per showing, and later changes to them count
    // from the next showing. Without company data they are 0.
    const TObj_DadosEmpresa* e = Sistema_Global().PDadosEmpresa.get();
    p_custos_fixo = e ? tp::LerNumero(e->p_despesas_fixas) : 0;
    p_custos_variaveis = e ? tp::LerNumero(e->p_despesas_variaveis) : 0;
    p_margem_lucro = e ? tp::LerNumero(e->p_margem_lucro) : 0;
    id_produto = 0;
    carregarTabelas();
    Edt_Produto->clear();
    for (QLineEdit* c : entradas_)
        c->setText(QStringLiteral("0"));
    for (QLineEdit* c : resultados_)
        c->setText(QStringLiteral("0"));
    habilitar(false);
}

// Resets before showing, so the previous product isn't seen for a moment.
void TFrm_Categoria_TabelaPreco_MP::Exibir()
{
    FormShow();
    zel::ui::Exibir(this);
}

// Fills the boxes from the stored row for this product and table, or with zeros when there is
// none. A missing composition thus becomes a new one to type in, not an error.
void TFrm_Categoria_TabelaPreco_MP::Carregar()
{
    if (idTabela() <= 0 || id_produto <= 0)
        return;
    DataSet* ds = DM_Categorias().CDS_TabelaPreco_Item;
    // Closed first so that open() runs the query with the new parameters.
    ds->close();
    ds->setParam(QStringLiteral("id_produto"), id_produto);
    ds->setParam(QStringLiteral("id_tabela_preco"), idTabela());
    ds->open();
    const bool tem = !ds->isEmpty();
    auto valor = [&](const char* campo) {
        return tp::TextoNumero(tem ? ds->value(QLatin1String(campo)).toDouble() : 0.0);
    };
    // Pairs every input box with its column. The column names are used exactly as the dataset
    // spells them, and Btn_SalvarClick writes the same ones, so a change here must be made there
    // too. The result boxes are absent because Calcular derives them again.
    const std::pair<QLineEdit*, const char*> campos[] = {
        {Edt_PrecoBruto, "c_preco_bruto"}, {Edt_Descontos, "c_desconto"}, {Edt_ICMS, "c_icms"},
        {Edt_ICMS_ST, "c_imc_st"}, {Edt_Frete, "c_frete"}, {Edt_IPI, "c_ipi"},
        {Edt_ICMS_Conhecimento, "c_icm_conecimento"}, {Edt_OutrosAcrescimos, "c_outros_acrescimos"},
        {Edt_PIS, "valor_pis"}, {Edt_COFINS, "valor_cofins"}, {Edt_D_ICMS, "d_imcs"}, {Edt_D_PIS, "d_pis"},
        {Edt_D_COFINS, "d_cofins"}, {Edt_D_IRPJ, "d_irjp"}, {Edt_D_Comissao, "d_comicao"},
        {Edt_D_Despesas, "d_outra_despesas"}, {Edt_CustoFixo, "custo_fixo"}, {Edt_PrecoVenda, "preco_venda"},
    };
    for (const auto& [caixa, campo] : campos)
        caixa->setText(valor(campo));
    // From here the boxes alone hold the data; saving opens the dataset anew.
    ds->close();
    habilitar(true);
    Calcular();
}

// Recomputes everything from the texts on screen. It keeps nothing between calls, so it can run
// after any change and as often as needed.
void TFrm_Categoria_TabelaPreco_MP::Calcular()
{
    if (!CalculoTabela)
        CalculoTabela = std::make_unique<TTabelaPrecoCauculo>();
    TTabelaPrecoCauculo& c = *CalculoTabela;
    // Clears what the last calculation left before the inputs are copied in; called any later, it
    // would wipe them.
    c.zerar();
    auto n = [](QLineEdit* e) { return tp::LerNumero(e->text()); };
    c.f_c_preco_bruto = n(Edt_PrecoBruto);
    c.f_c_desonto = n(Edt_Descontos);
    c.f_c_icms = n(Edt_ICMS);
    c.f_c_imc_st = n(Edt_ICMS_ST);
    c.f_c_frete = n(Edt_Frete);
    c.f_c_ipi = n(Edt_IPI);
    c.f_c_icm_conecimento = n(Edt_ICMS_Conhecimento);
    c.f_c_outros_acrescimos = n(Edt_OutrosAcrescimos);
    c.v_pis = n(Edt_PIS);
    c.v_cofins = n(Edt_COFINS);
    c.f_d_imcs = n(Edt_D_ICMS);
    c.f_d_pis = n(Edt_D_PIS);
    c.f_d_cofins = n(Edt_D_COFINS);
    c.f_d_irjp = n(Edt_D_IRPJ);
    c.f_d_comicao = n(Edt_D_Comissao);
    c.f_d_outra_despesas = n(Edt_D_Despesas);
    c.v_despesa_fixa_p = n(Edt_CustoFixo);
    c.v_preco_venda = n(Edt_PrecoVenda);
    // These two settings are read at each calculation, unlike the percentages cached by FormShow.
    // Without company data they keep the state zerar left.
    if (const TObj_DadosEmpresa* e = Sistema_Global().PDadosEmpresa.get()) {
        c.p_modalidade = e->p_modalidade;
        c.p_pres_real = e->p_pres_real;
    }
    // The company's percentages, cached by FormShow, go in separate fields from those typed on
    // screen: s_despesa_fixa comes from the company, v_despesa_fixa_p from the "Custo Fixo %" box.
    c.s_despesa_variavel = p_custos_variaveis;
    c.s_despesa_fixa = p_custos_fixo;
    c.s_margem_lucro = p_margem_lucro;
    // The results exist as text from here on. Btn_SalvarClick reads the product cost back from
    // this box, so the stored cost is the one displayed.
    Edt_CustoProduto->setText(tp::TextoNumero(c.Calc_PrecoCusto()));
    Edt_TotalCustosVariaveis->setText(tp::TextoNumero(c.Calc_Total_DVV()));
    Edt_MargemContribuicao->setText(tp::TextoNumero(c.Calc_MargemContribuicaoV()));
    Edt_MargemContribuicaoP->setText(tp::TextoNumero(c.Calc_MargemContribuicaoP()));
    Edt_Lucro->setText(tp::TextoNumero(c.Calc_LucroV()));
    Edt_LucroP->setText(tp::TextoNumero(c.Calc_LucroP()));
    Edt_Markp->setText(tp::TextoNumero(c.Calc_MarkpV()));
    Edt_MarkpP->setText(tp::TextoNumero(c.Calc_MarkpP()));
    Edt_Sugestao->setText(tp::TextoNumero(c.Calc_Sug_PrecoVenda()));
}

void TFrm_Categoria_TabelaPreco_MP::Btn_ProdutoClick()
{
    if (!EscolherProduto())
        return;
    // The picker receives the current id as text, "0" when no product is chosen yet. F_retorno
    // false means nothing was picked, and the present product and boxes stay untouched.
    const TFiltro r = EscolherProduto()(QString::number(id_produto));
    if (!r.F_retorno)
        return;
    // The id must be set before Carregar, which reads it. Text that is no number converts to 0,
    // and Carregar then loads nothing.
    id_produto = r.F_id.toInt();
    Edt_Produto->setText(r.F_nome);
    Carregar();
}

void TFrm_Categoria_TabelaPreco_MP::Btn_BuscarUltimaNFClick()
{
    // Without a last note a default-built one is used, so the boxes below are overwritten either
    // way and no values of an earlier product remain. Percentages and the sale price are left
    // alone, and nothing is stored until "Salvar".
    const tp::UltimaNota u = tp::BuscarUltimaNF(id_produto).value_or(tp::UltimaNota{});
    // "ICMS  Conhecimento" has no counterpart in the note: it stays as typed.
    Edt_PrecoBruto->setText(tp::TextoNumero(u.precoBruto));
    Edt_Descontos->setText(tp::TextoNumero(u.descontos));
    Edt_ICMS->setText(tp::TextoNumero(u.icms));
    Edt_ICMS_ST->setText(tp::TextoNumero(u.icmsSt));
    Edt_IPI->setText(tp::TextoNumero(u.ipi));
    Edt_OutrosAcrescimos->setText(tp::TextoNumero(u.outros));
    Edt_PIS->setText(tp::TextoNumero(u.pis));
    Edt_COFINS->setText(tp::TextoNumero(u.cofins));
    Edt_Frete->setText(tp::TextoNumero(u.frete));
    Calcular();
}

void TFrm_Categoria_TabelaPreco_MP::Btn_SalvarClick()
{
    // The validation answers with the names of what is missing; an empty text lets the save go on.
    const QString faltam = tp::ValidarComposicao(idTabela(), id_produto);
    if (!faltam.isEmpty()) {
        zel::ui::AvisarCamposObrigatorios(faltam);
        return;
    }
    // Brings the product cost in line with the inputs before it is stored as preco_compra.
    Calcular();
    DataSet* ds = DM_Categorias().CDS_TabelaPreco_Item;
    ds->close();
    ds->setParam(QStringLiteral("id_produto"), id_produto);
    ds->setParam(QStringLiteral("id_tabela_preco"), idTabela());
    ds->open();
    // The query for this product and table decides between insert and update, so saving twice
    // changes the same row instead of adding a second one.
    if (ds->isEmpty())
        ds->append();
    else
        ds->edit();
    auto n = [](QLineEdit* e) { return tp::LerNumero(e->text()); };
    // One list of doubles serves ids and amounts alike; a double holds every 32-bit integer
    // exactly, so the ids lose nothing. preco_compra is the one calculated value stored, and
    // Carregar doesn't read it back.
    const std::pair<const char*, double> valores[] = {
        {"id_tabela_preco", idTabela()},
        {"id_produto", id_produto},
        {"c_preco_bruto", n(Edt_PrecoBruto)},
        {"c_desconto", n(Edt_Descontos)},
        {"c_icms", n(Edt_ICMS)},
        {"c_imc_st", n(Edt_ICMS_ST)},
        {"c_frete", n(Edt_Frete)},
        {"c_ipi", n(Edt_IPI)},
        {"c_icm_conecimento", n(Edt_ICMS_Conhecimento)},
        {"c_outros_acrescimos", n(Edt_OutrosAcrescimos)},
        {"d_imcs", n(Edt_D_ICMS)},
        {"d_pis", n(Edt_D_PIS)},
        {"d_cofins", n(Edt_D_COFINS)},
        {"d_irjp", n(Edt_D_IRPJ)},
        {"d_comicao", n(Edt_D_Comissao)},
        {"d_outra_despesas", n(Edt_D_Despesas)},
        {"custo_fixo", n(Edt_CustoFixo)},
        {"preco_venda", n(Edt_PrecoVenda)},
        {"valor_pis", n(Edt_PIS)},
        {"valor_cofins", n(Edt_COFINS)},
        {"preco_compra", n(Edt_CustoProduto)},
    };
    // A failure while setting or posting must not leave a half-filled row pending in the shared
    // dataset. The row is cancelled, the dataset closed and the same exception passed on to the
    // button's handler, with the typed values still on screen.
    try {
        for (const auto& [campo, v] : valores)
            ds->setValue(QLatin1String(campo), v);
        zel::db::runUnit(ds->connection(), [ds] { ds->post(); });
    } catch (...) {
        if (ds->editing())
            ds->cancel();
        ds->close();
        throw;
    }
    ds->close();
}

// ------------------------------------------------------------------------------ list frame

std::function<void(QWidget*, const zel::report::Documento&)>& TFrm_Categorias_TabelaPreco::Saida()
{
    // The default output opens a preview. Assigning to the returned reference replaces it for all
    // frames.
    static std::function<void(QWidget*, const zel::report::Documento&)> f =
        [](QWidget* dono, const zel::report::Documento& doc) {
            auto* w = new Tfrm_vizu_imp(dono, doc, QStringLiteral("Tabela de Preços"));
            w->nome_default = QStringLiteral("Tabela_Preco");
            // No pointer to the preview is kept, so it has to free itself on closing. show()
            // returns at once; the modality blocks the other windows meanwhile.
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->setWindowModality(Qt::ApplicationModal);
            w->show();
        };
    return f;
}

namespace {
// Describes the list to the generic frame. The callbacks capture the dataset pointer and run
// later, when the frame opens, closes or needs its dialog.
zel::ui::ConfigLista configLista()
{
    DataSet* ds = DM_Categorias().CDS_TabelaPreco;
    zel::ui::ConfigLista c;
    c.titulo = QStringLiteral("Tabela de Preço");
    c.ds = ds;
    c.colunas = {{QStringLiteral("nome"), QStringLiteral("Nome"), 180},
                 {QStringLiteral("descricao"), QStringLiteral("Descrição"), 320},
                 {QStringLiteral("data_inicio"), QStringLiteral("Data Inicio"), 100},
                 {QStringLiteral("data_fim"), QStringLiteral("Data Fim"), 100}};
    // The connection comes before the reopening, which needs it to read the rows.
    c.inicializar = [ds] {
        DM_Bd().Conecta(true, true);
        TDM_Categorias::Reabrir(ds);
    };
    c.atualizar = [] {};   // "Atualizar" does nothing on this list
    // The item dataset belongs to the composition screen, but it is closed here as well, so
    // leaving the list leaves neither dataset open.
    c.fechar = [ds] {
        ds->close();
        DM_Categorias().CDS_TabelaPreco_Item->close();
    };
    c.criarDialogo = [](QWidget* dono) -> QDialog* { return new TFrm_Categorias_TabelaPreco_Update(dono); };
    c.excluir = false;
    return c;
}
} // namespace

TFrm_Categorias_TabelaPreco::TFrm_Categorias_TabelaPreco(QWidget* parent) : zel::ui::CadastroLista(configLista(), parent)
{
    setObjectName(QStringLiteral("Frm_Categorias_TabelaPreco"));
    QWidget* painel = painelEsquerdo->parentWidget();
    // Inserts at the last position but one, since the column ends in a stretch. With 4 entries the
    // new button gets index 3 and the stretch moves to 4; the next call lands just below that
    // button.
    auto botao = [&](const QString& t, const char* nome) {
        auto* b = new QPushButton(t, painel);
        b->setObjectName(QLatin1String(nome));
        painelEsquerdo->insertWidget(painelEsquerdo->count() - 1, b);   // above the stretch
        return b;
    };
    Btn_Precos = botao(QStringLiteral("Preços"), "Btn_Precos");
    Btn_Relatorio = botao(QStringLiteral("Relatório"), "Btn_Relatorio");
    connect(Btn_Precos, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_PrecosClick(); }); });
    connect(Btn_Relatorio, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_RelatorioClick(); }); });
}

// The screen is created on first use and reused afterwards. The QPointer turns null when the
// screen is deleted, so a frame opened again after onClose gets a fresh one.
void TFrm_Categorias_TabelaPreco::Btn_PrecosClick()
{
    if (!composicao_)
        composicao_ = new TFrm_Categoria_TabelaPreco_MP(this);
    composicao_->Exibir();
}

zel::report::Documento TFrm_Categorias_TabelaPreco::Relatorio()
{
    DataSet* tabelas = DM_Categorias().CDS_TabelaPreco;
    if (!tabelas->active() || tabelas->isEmpty())
        return {};
    // The report is registered the first time it is needed; the check keeps later prints from
    // registering it again.
    if (!zel::report::relatorioRegistrado(QLatin1String(tp::kProjeto), QLatin1String(tp::kRelatorio)))
        tp::RegistrarRelatorio();
    // Declared before the report that is given it, so it is destroyed after it and the rows stay
    // available during rendering.
    DataSet itens;
    tp::AbrirItensRelatorio(itens, tabelas->value(QStringLiteral("id")).toInt());
    auto rel = zel::report::criaRelatorio(QLatin1String(tp::kProjeto), QLatin1String(tp::kRelatorio),
                                          tp::Parametros(itens, tabelas->value(QStringLiteral("nome")).toString()));
    return zel::report::renderiza(*rel);
}

void TFrm_Categorias_TabelaPreco::Btn_RelatorioClick()
{
    // An empty list gives a document without pages, and then no preview opens.
    const zel::report::Documento doc = Relatorio();
    if (doc.quantidadePaginas() > 0)
        Saida()(this, doc);
}

void TFrm_Categorias_TabelaPreco::onClose()
{
    zel::ui::CadastroLista::onClose();
    // The base closes first, then the composition screen goes. Deleting a null pointer is
    // harmless, so it doesn't matter whether the screen was ever opened.
    delete composicao_.data();
}
