/*
 * Edits one order item directly in the data module's cdsPedidoItem, with the colour and size
 * quantities held beside it in the in-memory cdsVendaItemGrade. The record has to be in place
 * before FormShow, which fills the lists, loads the cells and then takes a snapshot of both.
 * Leaving an amount box recalculates the total, while diameter and length go through the
 * dimensional calculation. Saving validates the item, checks the cells against the quantity and
 * writes both in one unit of work. Closing compares the record and the cells with the snapshot and
 * asks about changes before they are dropped.
 */
#include "commercial/pedido/forms/frm_comercial_pedido_itens.h"

#include "commercial/pedido/dm_manutencao_comercial.h"
#include "commercial/pedido/pedido_regras.h"
#include "platform/dialogs/dialogs.h"
#include "stock/dm_estoque.h"
#include "stock/forms/frm_filtro_produto.h"
#include "stock/forms/frm_grade.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using zel::db::DataSet;
using zel::ui::DBComboBox;
using zel::ui::DBEdit;

namespace {

TDMManutencaoComercial& dm()
{
    return DMManutencaoComercial();
}

// Keys and texts of a look-up list, with an empty first entry.
void preencherLookup(DBComboBox* cb, DataSet* ds, const QString& chave, const QString& texto, const QString& campo)
{
    // Both lists begin with an empty string so that text and key keep the same index, and so that
    // the field can be emptied again. Two colours give three entries; a null dataset gives just
    // the empty one.
    QStringList itens{QString()}, valores{QString()};
    for (int i = 0; ds && i < ds->recordCount(); ++i) {
        valores << ds->valueAt(i, chave).toString();
        itens << ds->valueAt(i, texto).toString();
    }
    cb->bind(dm().cdsPedidoItem, campo, itens, valores);
}

} // namespace

// Creates and binds the amount boxes once, since the form is reused. The look-up boxes are only
// created here; FormShow and carregarProduto bind them, because their lists come from the
// database.
TFrm_Comercial_Pedido_Itens::TFrm_Comercial_Pedido_Itens(QWidget* parent) : zel::ui::TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Comercial_Pedido_Itens"));
    setWindowTitle(QStringLiteral("Item"));
    // The read-only flag does more than block typing: escreverEditores skips these boxes, so
    // displayed text is not written back over calculated or product columns.
    auto edit = [this](const char* nome, const char* campo, bool soLeitura = false) {
        auto* e = new DBEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->bind(dm().cdsPedidoItem, QLatin1String(campo));
        e->setReadOnly(soLeitura);
        return e;
    };
    auto combo = [this](const char* nome) {
        auto* c = new DBComboBox(this);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    auto* grade = new QGridLayout;
    grade->setHorizontalSpacing(10);
    int l = 0;
    // Each logical column takes two grid columns, the label at coluna * 2 and the control beside
    // it; coluna 2 uses grid columns 4 and 5. Labels that must be hidden along with their control
    // are returned through guardar.
    auto par = [&](int linha, int coluna, const QString& rotulo, QWidget* w, QLabel** guardar = nullptr) {
        auto* lb = new QLabel(rotulo, this);
        grade->addWidget(lb, linha, coluna * 2);
        grade->addWidget(w, linha, coluna * 2 + 1);
        if (guardar)
            *guardar = lb;
    };
    DBEdit_Codigo = edit("DBEdit_Codigo", "codigo", true);
    DBEdit_Produto = edit("DBEdit_Produto", "nome", true);
    Btn_Produto = new QPushButton(QStringLiteral("..."), this);
    Btn_Produto->setObjectName(QStringLiteral("Btn_Produto"));
    Btn_Produto->setFixedWidth(28);
    auto* prod = new QHBoxLayout;
    DBEdit_Codigo->setFixedWidth(90);
    prod->addWidget(DBEdit_Codigo);
    prod->addWidget(DBEdit_Produto, 1);
    prod->addWidget(Btn_Produto);
    grade->addWidget(new QLabel(QStringLiteral("Produto"), this), l, 0);
    // Code, name and picker share one cell that spans columns 1 to 5, the full width beside the
    // label.
    grade->addLayout(prod, l, 1, 1, 5);
    ++l;
    DBEdit_Item = edit("DBEdit_Item", "VNI_ITEM", true);
    DBLookup_Tabela = combo("DBLookup_Tabela");
    par(l, 0, QStringLiteral("Item"), DBEdit_Item);
    par(l, 1, QStringLiteral("Tabela de Preço"), DBLookup_Tabela);
    ++l;
    DBEdit_Quantidade = edit("DBEdit_Quantidade", "VNI_QUANTIDADE");
    DBEdit_ValorUnitario = edit("DBEdit_ValorUnitario", "VNI_VALOR_UNITARIO");
    DBEdit_Desconto = edit("DBEdit_Desconto", "VNI_DESCONTO");
    par(l, 0, QStringLiteral("Quantidade"), DBEdit_Quantidade);
    par(l, 1, QStringLiteral("Valor Unitário"), DBEdit_ValorUnitario);
    par(l, 2, QStringLiteral("Desconto"), DBEdit_Desconto);
    ++l;
    DBEdit_Acrescimo = edit("DBEdit_Acrescimo", "VNI_ACRESCIMO");
    DBEdit_ICMS = edit("DBEdit_ICMS", "VNI_PERCENTUAL_ICMS");
    DBEdit_IPI = edit("DBEdit_IPI", "VNI_PERCENTUAL_IPI");
    par(l, 0, QStringLiteral("Acréscimo"), DBEdit_Acrescimo);
    par(l, 1, QStringLiteral("ICMS(%)"), DBEdit_ICMS);
    par(l, 2, QStringLiteral("IPI(%)"), DBEdit_IPI);
    ++l;
    DBEdit_ICMSST = edit("DBEdit_ICMSST", "VNI_PERCENTUAL_ICMS_ST");
    DBEdit_Frete = edit("DBEdit_Frete", "VNI_FRETE");
    DBEdit_Seguro = edit("DBEdit_Seguro", "VNI_SEGURO");
    par(l, 0, QStringLiteral("ICMS ST(%)"), DBEdit_ICMSST);
    par(l, 1, QStringLiteral("Frete"), DBEdit_Frete);
    par(l, 2, QStringLiteral("Seguro"), DBEdit_Seguro);
    ++l;
    DBEdit_Outros = edit("DBEdit_Outros", "VNI_OUTROS");
    DBEdit_Total = edit("DBEdit_Total", "VNI_TOTAL_ITEM", true);
    DBEdit_DataEntrega = edit("DBEdit_DataEntrega", "VNI_DATA_ENTREGA");
    par(l, 0, QStringLiteral("Outros"), DBEdit_Outros);
    par(l, 1, QStringLiteral("Total do Item"), DBEdit_Total);
    par(l, 2, QStringLiteral("Data de Entrega"), DBEdit_DataEntrega);
    ++l;
    // Read-only because the order status rule in the data module recomputes this quantity from the
    // note items.
    DBEdit_Faturada = edit("DBEdit_Faturada", "VNI_QUANTIDADE_FATURADA", true);
    DBLookup_Cor = combo("DBLookup_Cor");
    DBLookup_Tamanho = combo("DBLookup_Tamanho");
    par(l, 0, QStringLiteral("Faturada"), DBEdit_Faturada);
    par(l, 1, QStringLiteral("Cor"), DBLookup_Cor, &Lbl_Cor);
    par(l, 2, QStringLiteral("Tamanho"), DBLookup_Tamanho, &Lbl_Tamanho);
    ++l;
    DBLookup_Diametro = combo("DBLookup_Diametro");
    DBEdit_Comprimento = edit("DBEdit_Comprimento", "vni_comprimento");
    par(l, 0, QStringLiteral("Diâmetro"), DBLookup_Diametro, &Lbl_Diametro);
    par(l, 1, QStringLiteral("Comprimento"), DBEdit_Comprimento, &Lbl_Comprimento);
    Btn_Grade = new QPushButton(QStringLiteral("Visualizar Grade"), this);
    Btn_Grade->setObjectName(QStringLiteral("Btn_Grade"));
    grade->addWidget(Btn_Grade, l, 5);
    corpo->addLayout(grade);
    corpo->addStretch();

    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));

    // Every amount box recomputes the total when it is left.
    for (DBEdit* e : {DBEdit_Quantidade, DBEdit_ValorUnitario, DBEdit_Desconto, DBEdit_Acrescimo, DBEdit_ICMS, DBEdit_IPI,
                      DBEdit_ICMSST, DBEdit_Frete, DBEdit_Seguro, DBEdit_Outros})
        connect(e, &QLineEdit::editingFinished, this, [this] { CalcularTotalItem(); });
    // Length and diameter do not call CalcularTotalItem directly; they go to the rule that also
    // needs the product's dimension table.
    connect(DBEdit_Comprimento, &QLineEdit::editingFinished, this, [this] { CalcularValorDimensional(); });
    // activated fires only for a choice made by the user, so filling the list does not start a
    // calculation. The choice is written to the record first because the calculation reads the
    // record, not the box.
    connect(DBLookup_Diametro, QOverload<int>::of(&QComboBox::activated), this, [this] {
        DBLookup_Diametro->updateRecord();
        CalcularValorDimensional();
    });
    // Same order as for the diameter: AplicarPrecoTabela reads VNI_TABELA from the record.
    connect(DBLookup_Tabela, QOverload<int>::of(&QComboBox::activated), this, [this] {
        DBLookup_Tabela->updateRecord();
        AplicarPrecoTabela();
    });
    connect(Btn_Produto, &QPushButton::clicked, this, [this] { Btn_ProdutoClick(); });
    connect(Btn_Grade, &QPushButton::clicked, this, [this] { Btn_GradeClick(); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    resize(720, 330);
}

DataSet* TFrm_Comercial_Pedido_Itens::item() const
{
    return dm().cdsPedidoItem;
}

// The list type is spelled out because the elements are pointers to different widget classes, from
// which no common type could be deduced.
void TFrm_Comercial_Pedido_Itens::ExibirDimensoes(bool mostrar)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Lbl_Diametro, DBLookup_Diametro, Lbl_Comprimento, DBEdit_Comprimento})
        w->setVisible(mostrar);
}

// Prepares the reused form for the current record. The steps depend on their order: lists first,
// then the grid cells, then the product's dimensions, and the snapshot last.
void TFrm_Comercial_Pedido_Itens::FormShow()
{
    setResult(0);   // the form is reused: how it closed last time says nothing now
    // Local datasets are enough here, since preencherLookup copies keys and texts into string
    // lists before they go out of scope.
    DataSet cores, tamanhos;
    cores.setSql(QStringLiteral("SELECT codigo, nome FROM Cor ORDER BY nome"));
    cores.open();
    tamanhos.setSql(QStringLiteral("SELECT codigo, descricao FROM TAMANHO ORDER BY descricao"));
    tamanhos.open();
    preencherLookup(DBLookup_Cor, &cores, QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("VNI_COR"));
    preencherLookup(DBLookup_Tamanho, &tamanhos, QStringLiteral("codigo"), QStringLiteral("descricao"),
                    QStringLiteral("VNI_TAMANHO"));
    // Opened only when closed, so the price tables are not read again at each showing, unlike
    // colours and sizes.
    if (!dm().CDS_TabelaPreco->active())
        dm().CDS_TabelaPreco->open();
    preencherLookup(DBLookup_Tabela, dm().CDS_TabelaPreco, QStringLiteral("id"), QStringLiteral("nome"),
                    QStringLiteral("VNI_TABELA"));
    const bool grade = item()->value(QStringLiteral("PTR_UTILIZAR_GRADE")).toString() == QLatin1String("S");
    for (QWidget* w : std::initializer_list<QWidget*>{Lbl_Cor, DBLookup_Cor, Lbl_Tamanho, DBLookup_Tamanho})
        w->setVisible(grade);
    // The grid cells being edited start from what is stored for an existing item.
    dm().cdsVendaItemGrade->createDataSet();
    // Only an item already being edited has stored cells to load. A new one starts with the empty
    // set created just above.
    if (item()->state() == DataSet::State::Edit) {
        auto g = dm().GetVendaItemGrade(item()->value(QStringLiteral("VNI_ID")).toInt());
        for (int i = 0; i < g->recordCount(); ++i) {
            dm().cdsVendaItemGrade->append();
            for (const char* c : {"Linha", "Coluna", "Quantidade"})
                dm().cdsVendaItemGrade->setValue(QLatin1String(c), g->valueAt(i, QLatin1String(c)));
            dm().cdsVendaItemGrade->post();
        }
    }
    // Hidden by default, because for an item without a product carregarProduto is not called and
    // the fields would stay as the previous item left them.
    ExibirDimensoes(false);
    FCodigoTabelaProduto = -1;
    // A missing product reads as 0. For an existing one, false keeps the unit price stored on the
    // item.
    if (item()->value(QStringLiteral("VNI_PTR_ID")).toInt() > 0)
        carregarProduto(false);
    else
        Btn_Produto->setFocus();
    // Taken after all loading, so that values set while preparing the form do not count as changes
    // by the user in closeEvent.
    retrato_.tirar(*item());
    gradeAntes_ = celulasGrade();
}

// Turns each cell into text such as 2|3|5 for row 2, column 3, quantity 5, so two states can be
// compared as lists. Order counts: the same cells in another sequence are reported as a change. An
// inactive dataset gives an empty list.
QStringList TFrm_Comercial_Pedido_Itens::celulasGrade() const
{
    QStringList r;
    const DataSet* g = dm().cdsVendaItemGrade;
    for (int i = 0; g->active() && i < g->recordCount(); ++i)
        r << QStringLiteral("%1|%2|%3")
                 .arg(g->valueAt(i, QStringLiteral("Linha")).toString(), g->valueAt(i, QStringLiteral("Coluna")).toString(),
                      g->valueAt(i, QStringLiteral("Quantidade")).toString());
    return r;
}

// Finds out whether the product has a dimension table and shows or hides diameter and length to
// match. novoProduto is true only when the product has just been picked.
void TFrm_Comercial_Pedido_Itens::carregarProduto(bool novoProduto)
{
    auto p = DM_Estoque().GetMateriaPrima(item()->value(QStringLiteral("VNI_PTR_ID")).toInt());
    // No result, an empty result and a null column all end as 0, meaning a product without
    // dimensions.
    const int tabela = p && !p->isEmpty() ? p->value(QStringLiteral("ptr_produto_tabela")).toInt() : 0;
    if (tabela <= 0) {
        FCodigoTabelaProduto = -1;
        ExibirDimensoes(false);
        DBEdit_Quantidade->setFocus();
        return;
    }
    FCodigoTabelaProduto = tabela;
    // This dataset belongs to the stock module and may still hold the diameters of another table,
    // so it is closed before the parameter changes.
    auto* d = DM_Estoque().cdsDiametro;
    d->close();
    d->setParam(QStringLiteral("tpi_tbp_id"), tabela);
    d->open();
    // The description is both key and text, so the item stores the diameter's text and not an id.
    preencherLookup(DBLookup_Diametro, d, QStringLiteral("tpi_descricao_diametro"), QStringLiteral("tpi_descricao_diametro"),
                    QStringLiteral("VNI_DIAMETRO_DESCRICAO"));
    // Drops the price Btn_ProdutoClick has just copied from the picker. An existing item keeps its
    // price.
    if (novoProduto)
        item()->setValue(QStringLiteral("VNI_VALOR_UNITARIO"), QVariant());
    ExibirDimensoes(true);
    DBLookup_Diametro->setFocus();
}

// Copies the picked product into the item, including the joined name and code columns, so the form
// shows them without a new query. carregarProduto runs last because it looks up the new VNI_PTR_ID
// and may clear the price set here.
void TFrm_Comercial_Pedido_Itens::Btn_ProdutoClick()
{
    const TFiltro f = Frm_Filtro_ProdutoPAMA().ShowForm(item()->value(QStringLiteral("VNI_PTR_ID")).toString());
    if (!f.F_retorno)
        return;
    if (!item()->editing())
        item()->edit();
    item()->setValue(QStringLiteral("VNI_PTR_ID"), f.F_id.toInt());
    item()->setValue(QStringLiteral("nome"), f.F_nome);
    // The picker returns a general-purpose record: here F_descricao carries the product code and
    // F_consumidor the "S" flag for products that use the grid.
    item()->setValue(QStringLiteral("codigo"), f.F_descricao);
    item()->setValue(QStringLiteral("PTR_UTILIZAR_GRADE"), f.F_consumidor);
    item()->setValue(QStringLiteral("VNI_VALOR_UNITARIO"), f.f_valor);
    const bool grade = f.F_consumidor == QLatin1String("S");
    for (QWidget* w : std::initializer_list<QWidget*>{Lbl_Cor, DBLookup_Cor, Lbl_Tamanho, DBLookup_Tamanho})
        w->setVisible(grade);
    CalcularTotalItem();
    carregarProduto(true);
}

// Brings typed text into the record before it is validated or compared. Look-up boxes are not
// DBEdits and are not covered.
void TFrm_Comercial_Pedido_Itens::escreverEditores()
{
    for (DBEdit* e : findChildren<DBEdit*>())
        if (!e->isReadOnly())
            e->updateRecord();
}

// The guard is needed because editingFinished also fires when a box merely loses focus, which can
// happen when the record is no longer being edited.
void TFrm_Comercial_Pedido_Itens::CalcularTotalItem()
{
    if (!item()->editing())
        return;
    pedido::CalcularTotalItem(*item());
}

// The empty list entry reads as table 0, so clearing the table keeps the current unit price. Focus
// moves to the quantity in either case.
void TFrm_Comercial_Pedido_Itens::AplicarPrecoTabela()
{
    const int tabela = item()->value(QStringLiteral("VNI_TABELA")).toInt();
    const int produto = item()->value(QStringLiteral("VNI_PTR_ID")).toInt();
    if (tabela >= 1 && produto >= 1) {
        item()->setValue(QStringLiteral("VNI_VALOR_UNITARIO"), pedido::PrecoTabela(produto, tabela));
        CalcularTotalItem();
    }
    DBEdit_Quantidade->setFocus();
}

void TFrm_Comercial_Pedido_Itens::CalcularValorDimensional()
{
    if (item()->editing())
        pedido::CalcularValorDimensional(*item(), FCodigoTabelaProduto);
}

// Makes the cells agree with the item quantity, opening the grid dialog when needed. Saving passes
// true: a matching sum skips the dialog, and leaving the dialog without accepting refuses the
// save. The grid button passes false, so the dialog opens even when the sum matches and closing it
// is no error.
bool TFrm_Comercial_Pedido_Itens::ConferirGrade(bool obrigatorio)
{
    auto p = DM_Estoque().GetMateriaPrima(item()->value(QStringLiteral("VNI_PTR_ID")).toInt());
    auto* cells = dm().cdsVendaItemGrade;
    // Emptying the cells matters when the product was changed from one with a grid to one without;
    // otherwise the old cells would be saved with the new product.
    if (!p || p->isEmpty() || p->value(QStringLiteral("PTR_UTILIZAR_GRADE")).toString() != QLatin1String("S")) {
        cells->createDataSet();
        return true;
    }
    const double soma = cells->sum(QStringLiteral("Quantidade"));
    const double qtd = item()->field(QStringLiteral("VNI_QUANTIDADE")).asFloat();
    // Compared with a tolerance because sums of doubles are not exact: 0.1 + 0.2 differs from 0.3
    // by about 5.6e-17, which still counts as equal.
    if (std::abs(soma - qtd) < 1e-9 && obrigatorio)
        return true;
    // The dialog starts from the cells being edited, else the stored ones.
    std::unique_ptr<DataSet> salvas;
    DataSet* origem = cells;
    if (cells->isEmpty() && item()->value(QStringLiteral("VNI_ID")).toInt() > 0) {
        // salvas keeps the stored rows alive while origem points at them; they are needed until
        // the copy below is finished.
        salvas = dm().GetVendaItemGrade(item()->value(QStringLiteral("VNI_ID")).toInt());
        origem = salvas.get();
    }
    // The dialog reads from a copy because its result goes into cells, which may also be the
    // source. With one dataset for both, writing the result would disturb the rows being read.
    DataSet copia;
    copia.addField(QStringLiteral("Linha"), zel::db::FieldType::Integer);
    copia.addField(QStringLiteral("Coluna"), zel::db::FieldType::Integer);
    copia.addField(QStringLiteral("Quantidade"), zel::db::FieldType::Float);
    copia.createDataSet();
    for (int i = 0; i < origem->recordCount(); ++i) {
        copia.append();
        for (const char* c : {"Linha", "Coluna", "Quantidade"})
            copia.setValue(QLatin1String(c), origem->valueAt(i, QLatin1String(c)));
        copia.post();
    }
    TfrmGrade g(this);
    g.FCodigoGrade = p->value(QStringLiteral("ptr_grd_id")).toInt();
    g.FHabilitarEdicao = true;
    g.FQuery = &copia;
    g.FPreencherResultado = true;
    g.FQueryResultado = cells;
    // The item quantity is passed as the total for the dialog to check. The sum is not compared
    // again here once the dialog is accepted.
    g.FValidarTotal = true;
    g.FValorPreenchidoTotal = qtd;
    const bool ok = g.Executar() == QDialog::Accepted;
    if (!ok && obrigatorio) {
        zel::ui::Dialogs::instance().error(QStringLiteral("A quantidade não está válida. Favor verificar."));
        return false;
    }
    return true;
}

// The quantity box is written first because ConferirGrade takes the quantity from the record.
void TFrm_Comercial_Pedido_Itens::Btn_GradeClick()
{
    escreverEditores();
    ConferirGrade(false);
}

// Returns true only after the item is stored and the dialog accepted. closeEvent uses this result
// when the user chooses to save while closing.
bool TFrm_Comercial_Pedido_Itens::Btn_SalvarClick()
{
    escreverEditores();
    // Reduced to one upper-case letter, so " f" counts as "F". Invoiced and cancelled orders
    // refuse the save before anything is validated.
    const QString status = dm().cdsPedido->value(QStringLiteral("VND_TIPO")).toString().trimmed().left(1).toUpper();
    if (status == QLatin1String("F") || status == QLatin1String("C")) {
        zel::ui::Dialogs::instance().warning(
            QStringLiteral("O Pedido não está com status \"Aberto\" ou \"Parcialmente\". Favor verificar."));
        return false;
    }
    if (!pedido::ValidarItem(status, *item()))
        return false;
    // Comes after ValidarItem, so the grid dialog does not open for an item that fails validation.
    if (!ConferirGrade(true))
        return false;
    // Products with a dimension table get their observation rebuilt from diameter and length at
    // each save, replacing what was there. Other items keep theirs.
    if (FCodigoTabelaProduto > 0)
        item()->setValue(QStringLiteral("VNI_OBSERVACAO"),
                         pedido::ObservacaoDimensional(item()->value(QStringLiteral("VNI_DIAMETRO_DESCRICAO")).toString(),
                                                       item()->field(QStringLiteral("vni_comprimento")).asFloat()));
    try {
        // Item and cells go in one unit of work. The item is posted first and VNI_ID is read only
        // afterwards, because the cells are stored under that id.
        zel::db::runUnit(zel::db::Connection::shared(), [this] {
            item()->post();
            dm().GravarVendaItemGrade(item()->value(QStringLiteral("VNI_ID")).toInt(), *dm().cdsVendaItemGrade);
        });
    } catch (const zel::ui::SilentAbort&) {
        return false;
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        return false;
    }
    // Reached only when the write succeeded, so a failed save leaves the cells in place for
    // another try.
    dm().cdsVendaItemGrade->createDataSet();
    accept();
    return true;
}

// Goes through close() so that closeEvent can ask about unsaved changes; nothing is discarded
// here.
void TFrm_Comercial_Pedido_Itens::Btn_CancelarClick()
{
    close();
}

// Safe to run twice, as closeEvent may do: cancel() is called only while the record is being
// edited, and emptying the cells again changes nothing.
void TFrm_Comercial_Pedido_Itens::descartar()
{
    if (item()->editing())
        item()->cancel();
    dm().cdsVendaItemGrade->createDataSet();
}

void TFrm_Comercial_Pedido_Itens::closeEvent(QCloseEvent* e)
{
    // After a successful save there is nothing to ask, and with the dataset closed there is no
    // record to compare.
    if (result() == QDialog::Accepted || !item()->active()) {
        e->accept();
        return;
    }
    // Text still sitting in a box has to reach the record before the comparison, or the last
    // change typed would go unnoticed.
    zel::ui::EntregarEdicao(this);
    if (item()->editing())
        escreverEditores();
    // The cells live in their own dataset, so the record snapshot cannot show changes to them and
    // they are compared separately.
    const bool pendente = retrato_.alterado(*item()) || celulasGrade() != gradeAntes_;
    // A false answer keeps the window open with the edits intact.
    if (pendente && !zel::ui::PerguntarAoFechar([this] { return Btn_SalvarClick(); }, [this] { descartar(); })) {
        e->ignore();
        return;
    }
    // Skipped when the question led to a successful save. It is also needed when nothing changed,
    // since the record may still be in edit or insert state.
    if (result() != QDialog::Accepted)
        descartar();
    e->accept();
    QDialog::closeEvent(e);
}
