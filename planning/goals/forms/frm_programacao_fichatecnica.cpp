/*
 * Shows the cost sheet of one finished product: six tabs of cost parts above a box of totals,
 * desired profit and proposed price. id_produto_acabado drives it all; Button2Click sets it, and
 * CarregarProduto hands it to the tabs and then calls Recalcular. The totals are worked out from
 * stored sums and prices, not from what the tabs display, so a change must be saved before it
 * counts. Five of the tabs signal their saves, which runs Recalcular again. Iniciar must have
 * created the tab forms before a product is loaded, and onclose destroys them.
 */
#include "planning/goals/forms/frm_programacao_fichatecnica.h"

#include "app/formatacao.h"
#include "planning/goals/forms/comum_metas.h"
#include "planning/goals/forms/frm_ficha_abas.h"
#include "planning/goals/numeros.h"
#include "platform/db/connection.h"
#include "platform/text/texto.h"
#include "stock/seletor_produto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

using namespace metas_tela;

namespace {

// Makes a bold label that reads 0 until Recalcular fills it. The caller still has to place it in a
// layout.
QLabel* valor(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(QStringLiteral("0"), pai);
    l->setObjectName(QLatin1String(nome));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Passes the text through RetirarPontos before parsing and throws std::invalid_argument, quoting
// the text as typed, if no number can be read. SalvarPreco deals with blank text itself and
// doesn't send it here.
double LerNumero(const QString& texto)
{
    const QString s = RetirarPontos(texto.trimmed());
    const auto v = zel::texto::LerDouble(s);
    if (!v)
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor numérico válido").arg(texto).toStdString());
    return *v;
}

} // namespace

TFrm_Programacao_FichaTecnica::TFrm_Programacao_FichaTecnica(QWidget* owner) : TTelaProgramacao(owner)
{
    setObjectName(QStringLiteral("TFrm_Programacao_FichaTecnica"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(Cabecalho(this));
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Produto Acabado"), this));
    edt_produto_acabado = new QLineEdit(this);
    edt_produto_acabado->setObjectName(QStringLiteral("edt_produto_acabado"));
    edt_produto_acabado->setEnabled(false);
    edt_produto_acabado->setMinimumWidth(320);
    Button2 = new QPushButton(QStringLiteral("..."), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setFixedWidth(30);
    Btn_AtualizarCombo = new QPushButton(QStringLiteral("Atualizar"), this);
    Btn_AtualizarCombo->setObjectName(QStringLiteral("Btn_AtualizarCombo"));
    topo->addWidget(edt_produto_acabado);
    topo->addWidget(Button2);
    topo->addWidget(Btn_AtualizarCombo);
    topo->addStretch();
    raiz->addLayout(topo);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const char* nomes[6] = {"Panel_MateriaPrima", "Panel_ServicoTerceiro", "Panel_Embalagem",
                            "Panel_MaoObra", "Panel_Desepesas", "Panel_Setores"};
    const QString abas[6] = {QStringLiteral("Matéria-Prima + Insumos"), QStringLiteral("Serviços de Terceiros"),
                             QStringLiteral("Embalagem"), QStringLiteral("Custo Fixo Direto"),
                             QStringLiteral("Mark-Up"), QStringLiteral("Setore de industrialização")};
    // Builds empty pages only; Iniciar puts the forms in later. Index i ties together the object
    // name, the tab caption and the form, so the order here must match the order in Iniciar.
    for (int i = 0; i < 6; ++i) {
        paineis_[i] = new QWidget(PageControl1);
        paineis_[i]->setObjectName(QLatin1String(nomes[i]));
        new QVBoxLayout(paineis_[i]);
        paineis_[i]->layout()->setContentsMargins(0, 0, 0, 0);
        PageControl1->addTab(paineis_[i], abas[i]);
    }
    raiz->addWidget(PageControl1, 1);

    auto* caixa = new QGroupBox(this);
    auto* g = new QGridLayout(caixa);
    // Captions go in columns 0 and 2 and their values in 1 and 3, the two columns that stretch;
    // column 4 is for the price table.
    auto rotulo = [&](const QString& t, int lin, int col) { g->addWidget(new QLabel(t, caixa), lin, col); };
    Lbl_CustoProduto = valor(caixa, "Lbl_CustoProduto");
    lbl_custo_fixo_direto = valor(caixa, "lbl_custo_fixo_direto");
    Lbl_CustoTotalProduto = valor(caixa, "Lbl_CustoTotalProduto");
    Lbl_DespesasComercializacao = valor(caixa, "Lbl_DespesasComercializacao");
    Lbl_PrecoVendaTotalIdeal = valor(caixa, "Lbl_PrecoVendaTotalIdeal");
    lbl_MargemContribuicao = valor(caixa, "lbl_MargemContribuicao");
    Lbl_LucroTotalPecas = valor(caixa, "Lbl_LucroTotalPecas");
    Lbl_LucroLiquidoProjetado = valor(caixa, "Lbl_LucroLiquidoProjetado");
    rotulo(QStringLiteral("Custo Produto"), 0, 0);
    g->addWidget(Lbl_CustoProduto, 0, 1);
    rotulo(QStringLiteral("Custo Fixo Direto"), 1, 0);
    g->addWidget(lbl_custo_fixo_direto, 1, 1);
    rotulo(QStringLiteral("Custo Total de Produto"), 2, 0);
    g->addWidget(Lbl_CustoTotalProduto, 2, 1);
    rotulo(QStringLiteral("Mark-Up"), 3, 0);
    g->addWidget(Lbl_DespesasComercializacao, 3, 1);
    rotulo(QStringLiteral("Lucro Desejado"), 4, 0);
    auto* ld = new QHBoxLayout;
    Edt_LucroDesejado = new QLineEdit(QStringLiteral("0"), caixa);
    Edt_LucroDesejado->setObjectName(QStringLiteral("Edt_LucroDesejado"));
    Edt_LucroDesejado->setMaximumWidth(90);
    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"), caixa);
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    ld->addWidget(Edt_LucroDesejado);
    ld->addWidget(new QLabel(QStringLiteral("%"), caixa));
    ld->addWidget(Btn_Salvar);
    ld->addStretch();
    g->addLayout(ld, 4, 1);
    rotulo(QStringLiteral("Preço de Venda Ideal"), 0, 2);
    g->addWidget(Lbl_PrecoVendaTotalIdeal, 0, 3);
    rotulo(QStringLiteral("Margem de Contribuição"), 1, 2);
    g->addWidget(lbl_MargemContribuicao, 1, 3);
    rotulo(QStringLiteral("Lucro Projetado"), 2, 2);
    g->addWidget(Lbl_LucroTotalPecas, 2, 3);
    rotulo(QStringLiteral("Valor Proposto Negociação"), 3, 2);
    auto* vp = new QHBoxLayout;
    Edt_ValorPropostoNegociacao = new QLineEdit(QStringLiteral("0"), caixa);
    Edt_ValorPropostoNegociacao->setObjectName(QStringLiteral("Edt_ValorPropostoNegociacao"));
    Edt_ValorPropostoNegociacao->setMaximumWidth(110);
    Button1 = new QPushButton(QStringLiteral("Salvar"), caixa);
    Button1->setObjectName(QStringLiteral("Button1"));
    vp->addWidget(Edt_ValorPropostoNegociacao);
    vp->addWidget(Button1);
    vp->addStretch();
    g->addLayout(vp, 3, 3);
    rotulo(QStringLiteral("Lucro Liquido Projetado:"), 4, 2);
    g->addWidget(Lbl_LucroLiquidoProjetado, 4, 3);
    Lbl_Msg_Lucro = new QLabel(caixa);
    Lbl_Msg_Lucro->setObjectName(QStringLiteral("Lbl_Msg_Lucro"));
    QFont fm = Lbl_Msg_Lucro->font();
    fm.setBold(true);
    Lbl_Msg_Lucro->setFont(fm);
    g->addWidget(Lbl_Msg_Lucro, 5, 2, 1, 2);
    rotulo(QStringLiteral("Tabela de Preço"), 0, 4);
    DBLookupComboBox_Tabela = new QComboBox(caixa);
    DBLookupComboBox_Tabela->setObjectName(QStringLiteral("DBLookupComboBox_Tabela"));
    DBLookupComboBox_Tabela->setMinimumWidth(180);
    g->addWidget(DBLookupComboBox_Tabela, 1, 4);
    Button3 = new QPushButton(QStringLiteral("Salvar Tabela Preço"), caixa);
    Button3->setObjectName(QStringLiteral("Button3"));
    g->addWidget(Button3, 2, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    raiz->addWidget(caixa);

    SomenteNumeros(Edt_LucroDesejado);
    SomenteNumeros(Edt_ValorPropostoNegociacao);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Btn_AtualizarCombo, &QPushButton::clicked, this, [this] { CarregarProduto(); });
    // Both save buttons run the same method, which writes the desired profit and the proposed
    // price together.
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { SalvarPreco(); });
    connect(Button1, &QPushButton::clicked, this, [this] { SalvarPreco(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // editingFinished comes on Enter or when the field loses focus, so leaving a field also saves.
    // The id test keeps SalvarPreco from showing its message when the user merely passes through a
    // field with no product chosen.
    for (QLineEdit* e : {Edt_LucroDesejado, Edt_ValorPropostoNegociacao})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (id_produto_acabado > 0)
                SalvarPreco();
        });
    // Has to come last: Iniciar uses the price table combo, the edits and the six pages created
    // above.
    Iniciar();
}

// Price editing stays off until CarregarProduto has loaded a product. Button1 isn't switched here
// and relies on the product check inside SalvarPreco.
void TFrm_Programacao_FichaTecnica::HabilitarPreco(bool h)
{
    Edt_LucroDesejado->setEnabled(h);
    Edt_ValorPropostoNegociacao->setEnabled(h);
    Btn_Salvar->setEnabled(h);
}

// Can run more than once. Each run reloads the price tables and forgets the chosen product, but
// the tab forms and their connections are made only when they don't exist yet, so one save doesn't
// trigger several recalculations.
void TFrm_Programacao_FichaTecnica::Iniciar()
{
    DBLookupComboBox_Tabela->clear();
    zel::db::Query q(QStringLiteral("SELECT id, nome FROM tabela_preco ORDER BY nome, id"));
    q.exec();
    while (q.next())
        DBLookupComboBox_Tabela->addItem(q.value(1).toString(), q.value(0));
    // Adding the first item to an empty combo selects it. Going back to -1 makes the user choose a
    // table, which Button3Click checks for.
    DBLookupComboBox_Tabela->setCurrentIndex(-1);
    titulo = QStringLiteral("Ficha Técnica");
    id_produto_acabado = 0;
    edt_produto_acabado->clear();
    HabilitarPreco(false);
    auto colocar = [&](int i, QWidget* w) { paineis_[i]->layout()->addWidget(w); };
    // This one pointer stands for all six forms, since they are created and deleted together.
    if (Frm_MateriaPrima) {
        Frm_MateriaPrima->show_();
        Frm_ServicoTerceiro->show_();
        Frm_Embalagem->show_();
        Frm_MaoObra->show_();
        Frm_Despesas->show_();
        Frm_Setores->show_();
        return;
    }
    // The page is the parent, so Qt deletes the form with the page if onclose hasn't deleted it
    // before.
    Frm_MateriaPrima = new TFrm_Programacao_MatreriaPrima(paineis_[0]);
    Frm_ServicoTerceiro = new TFrm_Programacao_ServicoTerceiro(paineis_[1]);
    Frm_Embalagem = new TFrm_Programacao_Embalagem(paineis_[2]);
    Frm_MaoObra = new TFrm_Programacao_MaoObra(paineis_[3]);
    Frm_Despesas = new TFrm_Programacao_Despesas(paineis_[4]);
    Frm_Setores = new TFrm_Programacao_Setores(paineis_[5]);
    colocar(0, Frm_MateriaPrima);
    colocar(1, Frm_ServicoTerceiro);
    colocar(2, Frm_Embalagem);
    colocar(3, Frm_MaoObra);
    colocar(4, Frm_Despesas);
    colocar(5, Frm_Setores);
    connect(Frm_MateriaPrima, &TFrm_Programacao_MatreriaPrima::OnAfeterSalve, this, [this] { Recalcular(); });
    // These four share one pointer type, which the braced list needs; the raw material form has
    // its own class and is connected separately.
    for (auto* a : {Frm_ServicoTerceiro, Frm_Embalagem, Frm_MaoObra, Frm_Despesas})
        connect(a, &TFrm_Programacao_AbaFicha::OnAfeterSalve, this, [this] { Recalcular(); });
}

// Calling this twice does no harm, because deleting a null pointer does nothing. Iniciar must run
// again before CarregarProduto can use the tabs.
void TFrm_Programacao_FichaTecnica::onclose()
{
    delete Frm_MateriaPrima;
    delete Frm_ServicoTerceiro;
    delete Frm_Embalagem;
    delete Frm_MaoObra;
    delete Frm_Despesas;
    delete Frm_Setores;
    // Without these resets Iniciar would take the deleted forms as still alive and call show_ on
    // them.
    Frm_MateriaPrima = nullptr;
    Frm_ServicoTerceiro = Frm_Embalagem = Frm_MaoObra = Frm_Despesas = nullptr;
    Frm_Setores = nullptr;
}

void TFrm_Programacao_FichaTecnica::Button2Click()
{
    // The current product goes in as the starting choice, or an empty string if there is none.
    // When the chooser returns without a choice, the loaded product stays as it is.
    const TFiltro f = estoque::seletor::EscolherProdutoAcabado(
        id_produto_acabado > 0 ? QString::number(id_produto_acabado) : QString());
    if (!f.F_retorno)
        return;
    // An id that isn't a number becomes 0, and CarregarProduto then stops with its message.
    id_produto_acabado = f.F_id.toInt();
    edt_produto_acabado->setText(f.F_nome);
    CarregarProduto();
}

// Also serves the Atualizar button, so it reloads the same product when the id hasn't changed.
// Price editing is enabled last, once the edits hold this product's stored values.
void TFrm_Programacao_FichaTecnica::CarregarProduto()
{
    if (id_produto_acabado <= 0) {
        Mensagem(QStringLiteral("Antes de tudo, você deve escolher um Produto Acabado!"));
        return;
    }
    const QString id = QString::number(id_produto_acabado);
    Frm_MateriaPrima->atualizar(id);
    Frm_ServicoTerceiro->atualizar(id);
    Frm_Embalagem->atualizar(id);
    Frm_MaoObra->atualizar(id);
    Frm_Despesas->atualizar(id);
    Frm_Setores->atualizar(id);
    Recalcular();
    HabilitarPreco(true);
}

void TFrm_Programacao_FichaTecnica::Recalcular()
{
    // Reads the stored values back, so text typed in the two edits but not saved is replaced.
    // setText doesn't emit editingFinished, so filling the edits here doesn't lead back into
    // SalvarPreco.
    const auto preco = ficha::Preco(id_produto_acabado);
    Edt_LucroDesejado->setText(metas::TextoSimples(preco.lucro_desejado));
    Edt_ValorPropostoNegociacao->setText(metas::TextoSimples(preco.valor_proposto));
    // The result comes as ready text for the labels. Button3Click later reads two of those labels
    // back as numbers, so their format must stay one that metas::Num can read.
    const TResultadoFicha r = CalcularFicha(ficha::Somas(id_produto_acabado), preco.lucro_desejado, preco.valor_proposto);
    Lbl_CustoTotalProduto->setText(r.Lbl_CustoTotalProduto);
    Lbl_DespesasComercializacao->setText(r.Lbl_DespesasComercializacao);
    Lbl_PrecoVendaTotalIdeal->setText(r.Lbl_PrecoVendaTotalIdeal);
    lbl_MargemContribuicao->setText(r.lbl_MargemContribuicao);
    Lbl_LucroTotalPecas->setText(r.Lbl_LucroTotalPecas);
    Lbl_LucroLiquidoProjetado->setText(r.Lbl_LucroLiquidoProjetado);
    Lbl_Msg_Lucro->setText(r.Lbl_Msg_Lucro);
    Lbl_CustoProduto->setText(r.Lbl_CustoProduto);
    lbl_custo_fixo_direto->setText(r.lbl_custo_fixo_direto);
}

void TFrm_Programacao_FichaTecnica::SalvarPreco()
{
    // Nothing is loaded: no product row to write to.
    if (id_produto_acabado <= 0) {
        Mensagem(QStringLiteral("Antes de tudo, você deve escolher um Produto Acabado!"));
        return;
    }
    // Blank counts as 0. Both fields are read before anything is written, so a bad number in
    // either one throws and leaves both stored values unchanged.
    const double l = Edt_LucroDesejado->text().trimmed().isEmpty() ? 0 : LerNumero(Edt_LucroDesejado->text());
    const double v = Edt_ValorPropostoNegociacao->text().trimmed().isEmpty() ? 0 : LerNumero(Edt_ValorPropostoNegociacao->text());
    ficha::SalvarPreco(id_produto_acabado, l, v);
    // Works from what was just stored, which also rewrites the edits in the form TextoSimples
    // gives: a blank field comes back as the stored number.
    Recalcular();
}

void TFrm_Programacao_FichaTecnica::Button3Click()
{
    if (DBLookupComboBox_Tabela->currentIndex() < 0) {
        Mensagem(QStringLiteral("Selecione uma Tabela Preço antes "));
        return;
    }
    if (id_produto_acabado <= 0) {
        Mensagem(QStringLiteral("Selecione um Produto antes"));
        return;
    }
    // The table id is the data kept with the combo item. The ideal sale price and the total cost
    // are taken from the labels, in that order, so the values saved have the precision shown on
    // screen and date from the last Recalcular.
    ficha::SalvarTabelaPreco(DBLookupComboBox_Tabela->currentData().toInt(), id_produto_acabado,
                             metas::Num(Lbl_PrecoVendaTotalIdeal->text()), metas::Num(Lbl_CustoTotalProduto->text()));
}
