/*
 * Builds the component tabs of a product's cost sheet as list-plus-panel widgets and passes their
 * edits to the ficha functions. The owner calls atualizar with a product id, which unlocks the tab
 * and loads its rows; before that, the buttons answer with a message. Selecting a row copies its
 * cell texts to the panel, and saving sends the panel to ficha, then reads the rows again so the
 * list shows stored values. The cost tabs then emit OnAfeterSalve so that listeners can work from
 * the new data. The column order set in the constructors is relied on by the code that fills and
 * reads rows.
 */
#include "planning/goals/forms/frm_ficha_abas.h"

#include "app/formatacao.h"
#include "planning/goals/forms/comum_metas.h"
#include "planning/goals/numeros.h"
#include "platform/db/connection.h"
#include "platform/text/texto.h"
#include "stock/dm_estoque.h"
#include "stock/seletor_produto.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

using namespace metas_tela;

namespace {

// Shown by the buttons of the three widget classes while editavel is false, that is, until
// atualizar has given the tab a product.
const QString kSemProduto = QStringLiteral("Selecione uma Ficha Técnica Geral antes de salvar!");

// A typed number: thousands points dropped, decimal comma; a text that is not a number stops the
// action with the conversion error.
double LerNumero(const QString& texto)
{
    // The points must go before the conversion, because the decimal mark is the comma: "1.234,5"
    // becomes "1234,5" and reads as 1234.5.
    const QString s = RetirarPontos(texto.trimmed());
    const auto v = zel::texto::LerDouble(s);
    // The message quotes the text as it was typed, not the copy without points. Both save methods
    // call this before they write, so a bad number leaves the stored row as it was.
    if (!v)
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor numérico válido").arg(texto).toStdString());
    return *v;
}

QString quantidade(const QVariant& v) { return v.isNull() ? QString() : metas::TextoSimples(v.toDouble()); }
QString moeda4(const QVariant& v) { return FloatToMoeda4(4, v.toDouble()); }

QLineEdit* novaEdit(QWidget* pai, QFormLayout* f, const char* nome, const QString& rotulo)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    f->addRow(rotulo, e);
    return e;
}

void numero(QLineEdit* e)
{
    SomenteNumeros(e);
    EsvaziarZeroAoEntrar(e);
}

// Column 0 is kept for the row's id in the tabs that use this list, which is why it is narrow and
// the callers give it an empty title. The save methods read the id back from that cell.
QTreeWidget* novaArvore(QWidget* pai, const QStringList& colunas)
{
    auto* t = new QTreeWidget(pai);
    t->setObjectName(QStringLiteral("VTT"));
    t->setColumnCount(colunas.size());
    t->setHeaderLabels(colunas);
    t->setRootIsDecorated(false);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setColumnWidth(0, 10);
    return t;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

} // namespace

// ---- services, packaging, labour, mark-up ---------------------------------------------------

TFrm_Programacao_AbaFicha::TFrm_Programacao_AbaFicha(AbaFicha aba, QWidget* owner) : QWidget(owner), aba_(aba)
{
    // The titles fix the column order: id, name, the kind's own columns, and last the total or
    // percentage. preencher writes and ValuesTOPanelEdit reads by the same positions, so a column
    // added here must be added in both.
    QStringList cols{QString()};
    QString nomeRotulo;
    switch (aba) {
    case AbaFicha::ServicoTerceiro:
        setObjectName(QStringLiteral("TFrm_Programacao_ServicoTerceiro"));
        cols << QStringLiteral("Serviços de Terceiros") << QStringLiteral("Unidade de Medida") << QStringLiteral("Quantidade")
             << QStringLiteral("Custo Unitario") << QStringLiteral("Custo Total");
        nomeRotulo = QStringLiteral("Serviços de Terceiros");
        break;
    case AbaFicha::Embalagem:
        setObjectName(QStringLiteral("TFrm_Programacao_Embalagem"));
        cols << QStringLiteral("Embalagens") << QStringLiteral("Unidade de Medida") << QStringLiteral("Quantidade")
             << QStringLiteral("Custo Unitario") << QStringLiteral("Custo Total");
        nomeRotulo = QStringLiteral("Embalagens");
        break;
    case AbaFicha::MaoObra:
        setObjectName(QStringLiteral("TFrm_Programacao_MaoObra"));
        cols << QStringLiteral("Custo Fixo Direto") << QStringLiteral("Tempo Produção (em minutos)")
             << QStringLiteral("Custo Unitário (em minutos)") << QStringLiteral("Custo Total");
        nomeRotulo = QStringLiteral("Custo Mão-de-Obra");
        break;
    // Of the kinds passed by the four subclasses, Despesas is the one that ends here. It has
    // neither quantity nor cost, just a name and a percentage.
    default:
        setObjectName(QStringLiteral("TFrm_Programacao_Despesas"));
        cols << QStringLiteral("Mark-Up") << QStringLiteral("Percentual");
        nomeRotulo = QStringLiteral("Nome");
        break;
    }
    // The running sum is written in the title of the last column. Services have 6 columns, so it
    // is column 5; labour has no unit of measure and uses 4; mark-up uses 2.
    colunaTotal_ = int(cols.size()) - 1;
    tituloTotal_ = cols.last();
    auto* h = new QHBoxLayout(this);
    VTT = novaArvore(this, cols);
    VTT->setColumnWidth(1, 200);
    h->addWidget(VTT, 1);
    auto* painel = new QWidget(this);
    painel->setFixedWidth(240);
    auto* f = new QFormLayout(painel);
    f->setRowWrapPolicy(QFormLayout::WrapAllRows);
    Edt_Nome = novaEdit(painel, f, "Edt_Nome", nomeRotulo);
    // The edits a kind does not need keep the nullptr from the header. Later code either tests the
    // kind or tests Edt_Uni_Medida before touching them.
    if (aba == AbaFicha::Despesas) {
        Edt_Valor = novaEdit(painel, f, "Edt_Valor", QStringLiteral("Percentual"));
        numero(Edt_Valor);
    } else {
        if (aba != AbaFicha::MaoObra)
            Edt_Uni_Medida = novaEdit(painel, f, "Edt_Uni_Medida", QStringLiteral("Unidade de Medida"));
        const bool mo = aba == AbaFicha::MaoObra;
        Edt_Quantidade = novaEdit(painel, f, "Edt_Quantidade",
                                  mo ? QStringLiteral("Tempo Produção (em minutos)") : QStringLiteral("Quantidade"));
        Edt_Custo_Unitario = novaEdit(painel, f, "Edt_Custo_Unitario",
                                      mo ? QStringLiteral("Custo Unitário (em minutos)") : QStringLiteral("Custo Unitario"));
        Edt_Total = novaEdit(painel, f, "Edt_Total", QStringLiteral("Custo Total"));
        // The total is derived from the two boxes above it and cannot be typed.
        Edt_Total->setEnabled(false);
        numero(Edt_Quantidade);
        numero(Edt_Custo_Unitario);
        // textEdited fires for typing but not for setText. Filling the panel from a row therefore
        // shows the row's own total instead of working it out again.
        for (QLineEdit* e : {Edt_Quantidade, Edt_Custo_Unitario})
            connect(e, &QLineEdit::textEdited, this, [this] { calcularTotal(); });
    }
    auto* b = new QHBoxLayout;
    Btn_Novo = botao(painel, "Btn_Novo", QStringLiteral("Novo"));
    Btn_Salvar = botao(painel, "Btn_Salvar", QStringLiteral("Salvar"));
    b->addWidget(Btn_Novo);
    b->addWidget(Btn_Salvar);
    f->addRow(b);
    h->addWidget(painel);
    connect(Btn_Novo, &QPushButton::clicked, this, [this] { Btn_NovoClick(); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    // The current item may be null when the selection is dropped; the panel then keeps its last
    // text.
    connect(VTT, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it) {
        if (it)
            ValuesTOPanelEdit(it);
    });
    // A row still named "Novo" has its name box emptied when the box gets the focus, so the real
    // name can be typed straight away. The list cell keeps "Novo" until the row is saved. The
    // signal covers the whole application, hence the comparison with Edt_Nome; having this as
    // context ends the connection with the tab.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        if (agora == Edt_Nome && Edt_Nome->text() == QLatin1String("Novo"))
            Edt_Nome->clear();
    });
    // Must come after the widgets are built, because it clears VTT.
    show_();
}

void TFrm_Programacao_AbaFicha::show_()
{
    id_produto_acabado = 0;
    clearAll();
}

// Emptying the list also locks the tab. A caller that goes on to load rows has to set editavel
// again afterwards, as atualizar does.
void TFrm_Programacao_AbaFicha::clearAll()
{
    VTT->clear();
    editavel = false;
}

// A preview for the panel: 3 at 2.5 gives 7.5. The product is not sent on saving; SalvarLinha
// receives just the two factors, and the total shown afterwards comes from the row read back.
void TFrm_Programacao_AbaFicha::calcularTotal()
{
    Edt_Total->setText(metas::TextoSimples(metas::Num(Edt_Quantidade->text()) * metas::Num(Edt_Custo_Unitario->text())));
}

// Writes one row's cells, both for a row being added and for one just saved. The cursor c absorbs
// the missing unit column: quantity, unit cost and total land in columns 3, 4 and 5 for services
// and packaging, and in 2, 3 and 4 for labour.
void TFrm_Programacao_AbaFicha::preencher(QTreeWidgetItem* it, const TLinhaFicha& l)
{
    it->setText(0, QString::number(l.id));
    it->setText(1, l["nome"].toString());
    if (aba_ == AbaFicha::Despesas) {
        it->setText(2, FloatToPercentual(l["valor"].toDouble()));
        return;
    }
    int c = 2;
    if (aba_ != AbaFicha::MaoObra)
        it->setText(c++, l["uni_medida"].toString());
    it->setText(c++, quantidade(l["quantidade"]));
    it->setText(c++, moeda4(l["custo_unitario"]));
    it->setText(c, moeda4(l["total"]));
}

// Making the item current fires currentItemChanged, which copies its cells to the panel. The cells
// must therefore be filled first. When a whole list is loaded, the last row ends up selected.
QTreeWidgetItem* TFrm_Programacao_AbaFicha::adicionar(const TLinhaFicha& l)
{
    auto* it = new QTreeWidgetItem(VTT);
    preencher(it, l);
    for (int c = 2; c < VTT->columnCount(); ++c)
        it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    VTT->setCurrentItem(it);
    return it;
}

// Sums the values read from ficha rather than the formatted cells, so display rounding does not
// enter the total. Mark-up adds percentages, for example 10 and 5.5 to 15.5; the other kinds add
// their totals. An empty list gives zero.
void TFrm_Programacao_AbaFicha::totalCabecalho()
{
    double soma = 0;
    for (const auto& l : ficha::Linhas(aba_, id_produto_acabado))
        soma += aba_ == AbaFicha::Despesas ? l["valor"].toDouble() : l["total"].toDouble();
    VTT->headerItem()->setText(colunaTotal_, aba_ == AbaFicha::Despesas
                                                 ? QStringLiteral("Percentual - ") + FloatToPercentual(soma)
                                                 : QStringLiteral("Total - ") + FloatToMoeda4(4, soma));
}

// The id is set first because both the loop and totalCabecalho query by it, and editavel is set
// after clearAll, which turns it off.
void TFrm_Programacao_AbaFicha::atualizar(const QString& id)
{
    id_produto_acabado = id.toInt();
    clearAll();
    editavel = true;
    for (const auto& l : ficha::Linhas(aba_, id_produto_acabado))
        adicionar(l);
    totalCabecalho();
}

// Takes its values from the cell texts, so no query is needed when the selection moves.
// RetirarPontos drops the thousands points of the formatted cells: "1.234,5000" goes to the box as
// "1234,5000".
void TFrm_Programacao_AbaFicha::ValuesTOPanelEdit(QTreeWidgetItem* it)
{
    Edt_Nome->setText(it->text(1));
    if (aba_ == AbaFicha::Despesas) {
        Edt_Valor->setText(PercentualToStr(it->text(2)));
        return;
    }
    int c = 2;
    // Labour has no unit box, so c stays at 2 and the next read takes the quantity column. This
    // keeps the positions equal to those used in preencher.
    if (Edt_Uni_Medida)
        Edt_Uni_Medida->setText(it->text(c++));
    Edt_Quantidade->setText(RetirarPontos(it->text(c++)));
    Edt_Custo_Unitario->setText(RetirarPontos(it->text(c++)));
    Edt_Total->setText(RetirarPontos(it->text(c)));
}

// The row is created through ficha at once, before anything is typed, and is then looked up by its
// id, added and selected. The user completes it and presses Btn_Salvar. If the new id is not among
// the rows read back, a message is shown and the list is reloaded.
void TFrm_Programacao_AbaFicha::Btn_NovoClick()
{
    if (!editavel) {
        Mensagem(kSemProduto);
        return;
    }
    const int id = ficha::NovaLinha(aba_, id_produto_acabado);
    for (const auto& l : ficha::Linhas(aba_, id_produto_acabado))
        if (l.id == id) {
            adicionar(l);
            return;
        }
    Mensagem(QStringLiteral("Ocorreu um erro ao criar registro!  Atualizando..."));
    atualizar(QString::number(id_produto_acabado));
}

// Saves the panel over the selected row. It needs a loaded product and a current item, and stops
// with a message when either is missing.
void TFrm_Programacao_AbaFicha::Btn_SalvarClick()
{
    if (!editavel) {
        Mensagem(kSemProduto);
        return;
    }
    QTreeWidgetItem* it = VTT->currentItem();
    if (!it) {
        Mensagem(QStringLiteral("Antes você deve escolher um item!"));
        return;
    }
    const int id = it->text(0).toInt();
    bool salvo;
    if (aba_ == AbaFicha::Despesas) {
        salvo = ficha::SalvarDespesa(id_produto_acabado, id, Edt_Nome->text(), metas::Num(PercentualToStr(Edt_Valor->text())));
    } else {
        // Both numbers are converted before SalvarLinha is called. If either throws, nothing has
        // been written yet.
        const double q = LerNumero(Edt_Quantidade->text());
        const double c = LerNumero(Edt_Custo_Unitario->text());
        // Labour has no unit of measure and passes an empty text in its place.
        salvo = ficha::SalvarLinha(aba_, id_produto_acabado, id, Edt_Nome->text(),
                                   Edt_Uni_Medida ? Edt_Uni_Medida->text() : QString(), q, c);
    }
    // The rows are read again after a successful save, so cells, panel and header show what was
    // stored, including the total.
    if (salvo)
        for (const auto& l : ficha::Linhas(aba_, id_produto_acabado))
            if (l.id == id) {
                preencher(it, l);
                // The item was already current, so no selection signal will refill the panel; it
                // has to be done here. OnAfeterSalve goes last, when the tab already shows the
                // saved state.
                ValuesTOPanelEdit(it);
                totalCabecalho();
                emit OnAfeterSalve(this);
                return;
            }
    // Reached when the save failed or when the id is no longer among the rows. Services and labour
    // give the message and keep the list and the typed text. Packaging and mark-up also reload,
    // which selects the last row and so replaces the typed text with its values.
    if (aba_ == AbaFicha::ServicoTerceiro || aba_ == AbaFicha::MaoObra) {
        Mensagem(QStringLiteral("Ocorreu um erro, não foi possível localizar o registro salvo"));
        return;
    }
    Mensagem(QStringLiteral("Ocorreu um erro, não foi possível localizar o registro salvo! Atualizando..."));
    atualizar(QString::number(id_produto_acabado));
}

// ---- raw materials ---------------------------------------------------------------------------

TFrm_Programacao_MatreriaPrima::TFrm_Programacao_MatreriaPrima(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("TFrm_Programacao_MatreriaPrima"));
    auto* h = new QHBoxLayout(this);
    // Two ids are kept per row: column 0 has the id of the sheet's row, and hidden column 8 has
    // the id of the material it refers to. Saving needs both.
    VTT = novaArvore(this, {QString(), QStringLiteral("Codigo"), QStringLiteral("Matéria-Prima + Iinsumos"),
                            QStringLiteral("Cod. Barras"), QStringLiteral("Unidade de Medida"), QStringLiteral("Quantidade"),
                            QStringLiteral("Custo Unitario"), QStringLiteral("Custo Total"), QStringLiteral("id_materia_prima")});
    VTT->setColumnWidth(2, 220);
    VTT->setColumnHidden(8, true);
    h->addWidget(VTT, 1);
    auto* painel = new QWidget(this);
    painel->setFixedWidth(240);
    auto* f = new QFormLayout(painel);
    f->setRowWrapPolicy(QFormLayout::WrapAllRows);
    Edt_Produto = novaEdit(painel, f, "Edt_Produto", QStringLiteral("Matéria-Prima"));
    Button1 = botao(painel, "Button1", QStringLiteral("..."));
    Button1->setFixedWidth(30);
    f->addRow(Button1);
    Edt_Codigo = novaEdit(painel, f, "Edt_Codigo", QStringLiteral("Código"));
    Edt_UnidadeMedida = novaEdit(painel, f, "Edt_UnidadeMedida", QStringLiteral("Unidade de Medida"));
    Edt_CustoUnitario = novaEdit(painel, f, "Edt_CustoUnitario", QStringLiteral("Custo Unitario"));
    Edt_Quantidade = novaEdit(painel, f, "Edt_Quantidade", QStringLiteral("Quantidade"));
    Edt_Total = novaEdit(painel, f, "Edt_Total", QStringLiteral("Custo Total"));
    // These boxes describe the chosen material and change through the selection or the picker. The
    // quantity is the one value typed here.
    for (QLineEdit* e : {Edt_Produto, Edt_Codigo, Edt_UnidadeMedida, Edt_CustoUnitario, Edt_Total}) {
        e->setReadOnly(true);
        e->setEnabled(false);
    }
    numero(Edt_Quantidade);
    // An invisible box, placed in no layout, that carries the material id between the picker, the
    // selected row and Btn_SalvarClick. It starts at "0".
    Edt_ID_MateriaPrima = new QLineEdit(QStringLiteral("0"), painel);
    Edt_ID_MateriaPrima->setObjectName(QStringLiteral("Edt_ID_MateriaPrima"));
    Edt_ID_MateriaPrima->setVisible(false);
    auto* b = new QHBoxLayout;
    Btn_Novo = botao(painel, "Btn_Novo", QStringLiteral("Novo"));
    Btn_Salvar = botao(painel, "Btn_Salvar", QStringLiteral("Salvar"));
    Button2 = botao(painel, "Button2", QStringLiteral("Excluir"));
    b->addWidget(Btn_Novo);
    b->addWidget(Btn_Salvar);
    b->addWidget(Button2);
    f->addRow(b);
    h->addWidget(painel);
    // As in the other cost tabs, this reacts to typing alone. The unit cost it multiplies by is
    // the one last put in the panel by a row or by Button1Click.
    connect(Edt_Quantidade, &QLineEdit::textEdited, this, [this] {
        Edt_Total->setText(metas::TextoSimples(metas::Num(Edt_Quantidade->text()) * metas::Num(Edt_CustoUnitario->text())));
    });
    connect(Btn_Novo, &QPushButton::clicked, this, [this] { Btn_NovoClick(); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(VTT, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it) {
        if (it)
            ValuesTOPanelEdit(it);
    });
    show_();
}

void TFrm_Programacao_MatreriaPrima::show_()
{
    id_produto_acabado = 0;
    clearAll();
}

void TFrm_Programacao_MatreriaPrima::clearAll()
{
    VTT->clear();
    editavel = false;
}

// Same rule as in the other list: cells first, then setCurrentItem, because the selection handler
// reads them. Columns 5 to 7 hold figures and are aligned right.
QTreeWidgetItem* TFrm_Programacao_MatreriaPrima::adicionar(const TLinhaFicha& l)
{
    auto* it = new QTreeWidgetItem(VTT);
    it->setText(0, QString::number(l.id));
    it->setText(1, l["codigo"].toString());
    it->setText(2, l["nome"].toString());
    it->setText(3, l["cod_barras"].toString());
    it->setText(4, l["un_medida"].toString());
    it->setText(5, quantidade(l["quantidade"]));
    it->setText(6, moeda4(l["c_unitario"]));
    it->setText(7, moeda4(l["c_total"]));
    it->setText(8, l["id_materia_prima"].toString());
    for (int c = 5; c < 8; ++c)
        it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    VTT->setCurrentItem(it);
    return it;
}

// The header total is added up while the rows are being listed, so one read of the rows serves
// both. Costs of 12.5 and 7.5 give 20.
void TFrm_Programacao_MatreriaPrima::atualizar(const QString& id)
{
    id_produto_acabado = id.toInt();
    clearAll();
    editavel = true;
    double soma = 0;
    for (const auto& l : ficha::Linhas(AbaFicha::MateriaPrima, id_produto_acabado)) {
        adicionar(l);
        soma += l["c_total"].toDouble();
    }
    VTT->headerItem()->setText(7, QStringLiteral("Total - ") + FloatToMoeda4(4, soma));
}

// Reads the cells by the positions written in adicionar. The bar code in column 3 has no box in
// the panel and is passed over.
void TFrm_Programacao_MatreriaPrima::ValuesTOPanelEdit(QTreeWidgetItem* it)
{
    Edt_Codigo->setText(it->text(1));
    Edt_Produto->setText(it->text(2));
    Edt_UnidadeMedida->setText(it->text(4));
    Edt_Quantidade->setText(RetirarPontos(it->text(5)));
    Edt_CustoUnitario->setText(RetirarPontos(it->text(6)));
    Edt_Total->setText(RetirarPontos(it->text(7)));
    // An empty cell becomes "0", the box's starting value, so the text still converts to an
    // integer.
    Edt_ID_MateriaPrima->setText(it->text(8).isEmpty() ? QStringLiteral("0") : it->text(8));
}

// Common guard of the save, change and delete buttons. It shows the message itself, so callers
// just return on false; on true, VTT->currentItem() is not null and they use it without testing.
bool TFrm_Programacao_MatreriaPrima::verificar()
{
    if (!editavel) {
        Mensagem(kSemProduto);
        return false;
    }
    if (!VTT->currentItem()) {
        Mensagem(QStringLiteral("Antes você deve escolher um item!"));
        return false;
    }
    return true;
}

// Checks editavel itself instead of calling verificar, since adding needs a product but no
// selected row.
void TFrm_Programacao_MatreriaPrima::Btn_NovoClick()
{
    if (!editavel) {
        Mensagem(kSemProduto);
        return;
    }
    const TFiltro f = estoque::seletor::EscolherMateriaPrima();
    // Without a choice in the picker nothing is created and the list stays as it is.
    if (!f.F_retorno)
        return;
    const int id = ficha::NovaMateriaPrima(id_produto_acabado, f.F_id.toInt());
    // An id of zero or less is not accepted as a match, so a creation that returned no usable id
    // ends in the message and the reload below.
    for (const auto& l : ficha::Linhas(AbaFicha::MateriaPrima, id_produto_acabado))
        if (l.id == id && id > 0) {
            adicionar(l);
            return;
        }
    Mensagem(QStringLiteral("Ocorreu um erro ao criar registro!  Atualizando..."));
    atualizar(QString::number(id_produto_acabado));
}

void TFrm_Programacao_MatreriaPrima::Btn_SalvarClick()
{
    if (!verificar())
        return;
    // The material id travels as text, so an empty or non-numeric one is refused before anything
    // is written.
    bool ok = false;
    const int idMateria = Edt_ID_MateriaPrima->text().trimmed().toInt(&ok);
    if (Edt_ID_MateriaPrima->text().trimmed().isEmpty() || !ok) {
        Mensagem(QStringLiteral("Selecione uma materia prima antes!"));
        return;
    }
    QTreeWidgetItem* it = VTT->currentItem();
    const int id = it->text(0).toInt();
    const double q = LerNumero(Edt_Quantidade->text());
    // Just the material and the quantity are sent. Names and costs are not taken from the panel
    // but from the rows read back afterwards.
    if (!ficha::SalvarMateriaPrima(id_produto_acabado, id, idMateria, q)) {
        Mensagem(QStringLiteral("Ocorreu um erro ao salvar o registro!"));
        return;
    }
    // One pass finds the saved row and adds up the header total, so the loop does not stop at the
    // match.
    double soma = 0;
    bool achou = false;
    for (const auto& l : ficha::Linhas(AbaFicha::MateriaPrima, id_produto_acabado)) {
        soma += l["c_total"].toDouble();
        if (l.id == id) {
            achou = true;
            it->setText(1, l["codigo"].toString());
            it->setText(2, l["nome"].toString());
            it->setText(3, l["cod_barras"].toString());
            it->setText(4, l["un_medida"].toString());
            it->setText(5, quantidade(l["quantidade"]));
            it->setText(6, moeda4(l["c_unitario"]));
            it->setText(7, moeda4(l["c_total"]));
        }
    }
    // The header, the panel and the signal are left alone when the saved row cannot be found.
    if (!achou) {
        Mensagem(QStringLiteral("Ocorreu um erro, não foi possível localizar o registro salvo"));
        return;
    }
    VTT->headerItem()->setText(7, QStringLiteral("Total - ") + FloatToMoeda4(4, soma));
    ValuesTOPanelEdit(it);
    emit OnAfeterSalve(this);
}

// Changes the panel, not the stored row: the new material takes effect when Btn_SalvarClick sends
// its id. The current id is handed to the picker.
void TFrm_Programacao_MatreriaPrima::Button1Click()
{
    if (!verificar())
        return;
    const TFiltro f = estoque::seletor::EscolherMateriaPrima(Edt_ID_MateriaPrima->text());
    if (!f.F_retorno)
        return;
    zel::db::Query q(QStringLiteral("SELECT id, codigo, nome, uni_medida FROM materia_prima WHERE id = :id"));
    q.bind(QStringLiteral("id"), f.F_id.toInt());
    // The chosen id is looked up again in materia_prima; if it has no row there, the panel keeps
    // the previous material.
    q.exec();
    if (!q.next())
        return;
    Edt_ID_MateriaPrima->setText(q.value(0).toString());
    Edt_Codigo->setText(q.value(1).toString());
    Edt_Produto->setText(q.value(2).toString());
    Edt_UnidadeMedida->setText(q.value(3).toString());
    // The cost is not part of the query; it is asked of the stock module for the same material id.
    Edt_CustoUnitario->setText(metas::TextoSimples(DM_Estoque().GetPrecoCusto(q.value(0).toInt())));
}

void TFrm_Programacao_MatreriaPrima::Button2Click()
{
    if (!verificar())
        return;
    // verificar has made sure there is a current item. The id in column 0 removes the sheet's row,
    // not the material itself. The list is reloaded before the signal, so listeners find the tab
    // without the row.
    if (!ficha::ExcluirMateriaPrima(id_produto_acabado, VTT->currentItem()->text(0).toInt())) {
        Mensagem(QStringLiteral("Ocorreu um erro ao salvar o registro!"));
        return;
    }
    atualizar(QString::number(id_produto_acabado));
    // The sheet's totals and prices counted the row: they are worked out again without it.
    emit OnAfeterSalve(this);
}

// ---- sectors ----------------------------------------------------------------------------------

TFrm_Programacao_Setores::TFrm_Programacao_Setores(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("TFrm_Programacao_Setores"));
    auto* h = new QHBoxLayout(this);
    DBGrid1 = novaArvore(this, {QString(), QStringLiteral("Setores")});
    // novaArvore names its lists "VTT"; this one is renamed to match its member.
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnHidden(0, true);
    h->addWidget(DBGrid1, 1);
    auto* painel = new QWidget(this);
    painel->setFixedWidth(240);
    auto* f = new QFormLayout(painel);
    f->setRowWrapPolicy(QFormLayout::WrapAllRows);
    DBEdit1 = novaEdit(painel, f, "DBEdit1", QStringLiteral("Setor"));
    DBEdit1->setMaxLength(20);
    auto* b = new QHBoxLayout;
    Btn_Novo = botao(painel, "Btn_Novo", QStringLiteral("Novo"));
    Btn_Salvar = botao(painel, "Btn_Salvar", QStringLiteral("Salvar"));
    b->addWidget(Btn_Novo);
    b->addWidget(Btn_Salvar);
    f->addRow(b);
    h->addWidget(painel);
    connect(Btn_Novo, &QPushButton::clicked, this, [this] { Btn_NovoClick(); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    // Choosing a row ends the adding mode started by Btn_NovoClick. A null item must not end it,
    // because that method drops the selection itself right after setting novo_.
    connect(DBGrid1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it) {
        if (it) {
            novo_ = false;
            DBEdit1->setText(it->text(1));
        }
    });
    show_();
}

void TFrm_Programacao_Setores::show_()
{
    id_produto_acabado = 0;
    editavel = false;
    novo_ = false;
    DBGrid1->clear();
    DBEdit1->clear();
}

// Fills the list without making any row current, unlike adicionar in the other tabs, so a load
// does not copy a name to the edit box.
void TFrm_Programacao_Setores::carregar()
{
    DBGrid1->clear();
    for (const auto& l : ficha::Linhas(AbaFicha::Setores, id_produto_acabado)) {
        auto* it = new QTreeWidgetItem(DBGrid1);
        it->setText(0, QString::number(l.id));
        it->setText(1, l["nome"].toString());
    }
}

void TFrm_Programacao_Setores::atualizar(const QString& id)
{
    id_produto_acabado = id.toInt();
    editavel = true;
    novo_ = false;
    carregar();
}

// Nothing is stored here, unlike in the other tabs: the sector is created when Btn_SalvarClick
// finds novo_ set.
void TFrm_Programacao_Setores::Btn_NovoClick()
{
    if (!editavel) {
        Mensagem(kSemProduto);
        return;
    }
    novo_ = true;
    DBGrid1->setCurrentItem(nullptr);
    DBEdit1->clear();
    DBEdit1->setFocus();
}

void TFrm_Programacao_Setores::Btn_SalvarClick()
{
    if (!editavel) {
        Mensagem(kSemProduto);
        return;
    }
    // Three cases: a new sector is created, a selected one whose name differs from the box is
    // renamed, and anything else returns without writing or reloading. Comparing with the cell
    // avoids a save when the name has not changed.
    if (novo_)
        ficha::NovoSetor(id_produto_acabado, DBEdit1->text());
    else if (QTreeWidgetItem* it = DBGrid1->currentItem(); it && it->text(1) != DBEdit1->text())
        ficha::SalvarSetor(id_produto_acabado, it->text(0).toInt(), DBEdit1->text());
    else
        return; // nothing being added or edited
    novo_ = false;
    carregar();
}
