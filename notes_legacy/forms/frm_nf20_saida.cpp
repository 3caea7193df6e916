/*
 * Builds a two-tab entry form for an outgoing note (header and items, then billing and
 * instalments) and a smaller dialog for one item. Item and instalment rows live in data sets of
 * the shared data module; the item dialog writes straight into the current row, which editarItem()
 * has put into append or edit state beforehand. Each recalculation goes from boxes to row, through
 * the tax routine, back to the row and then to the boxes. Saving gathers the header boxes into a
 * saida::Documento, checks it with both data sets, then stores all three together. In both dialogs
 * closeEvent() guards unsaved work, steered by flags set before the close.
 */
#include "notes_legacy/forms/frm_nf20_saida.h"

#include "notes_legacy/dm_nf_20.h"
#include "notes_legacy/forms/frame_parcelas_nf_20.h"
#include "platform/db/connection.h"
#include "notes_legacy/forms/frm_filtros_nf.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "stock/forms/frm_filtro_produto.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/enter_as_tab.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::ui::BtnCancel;
using zel::ui::BtnNo;
using zel::ui::BtnYes;
using zel::ui::Dialogs;

namespace {
// Asked by the closeEvent() of both dialogs: Yes tries to save, No discards, Cancel keeps the
// dialog open.
const QString kPendente = QStringLiteral("Você está no meio de uma inserção ou alteração de dados! \r\r"
                                         "Deseja salvar os registros antes de sair?");

// A typed amount: Brazilian form first ("1.234,56"), then plain ("1234.56"); anything else is 0.
double valor(const QLineEdit* e)
{
    const QString t = e->text().trimmed();
    bool ok = false;
    // The order of the two attempts matters for text that fits both forms: "1.234" is read here as
    // 1234, because the point groups thousands in Brazil, and never reaches the plain reading that
    // would give 1.234.
    double v = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    return ok ? v : 0.0;
}
// Fills the amount boxes, whose text valor() later reads back, so what this returns has to stay in
// a form that valor() understands.
QString texto(double v) { return zel::texto::TextoNumero(v, 2); }

// A missing or impossible date becomes a null value, not an error. An untouched masked box holds
// just "//" and "31/02/2024" is no real day, so both give null.
QVariant dataDe(const QLineEdit* e)
{
    const QDate d = QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(d) : QVariant();
}

// The box gets its parent only when the form layout is placed in a window, so findChildren() on
// the dialog finds it only after that point.
QLineEdit* caixa(QFormLayout* f, const QString& rotulo, const QString& mascara = {})
{
    auto* e = new QLineEdit;
    if (!mascara.isEmpty())
        e->setInputMask(mascara);
    f->addRow(rotulo, e);
    return e;
}
// An id box with its "..." picker button and, when asked, the chosen name beside it.
QLineEdit* caixaBusca(QFormLayout* f, const QString& rotulo, QPushButton** botao, QLineEdit** nome = nullptr)
{
    auto* linha = new QHBoxLayout;
    auto* e = new QLineEdit;
    *botao = new QPushButton(QStringLiteral("..."));
    (*botao)->setFixedWidth(28);
    linha->addWidget(e);
    linha->addWidget(*botao);
    // With a name box the id box is held to 80 pixels, and stretch 1 hands the rest of the row to
    // the name. The name is read-only because it only echoes the picked id.
    if (nome) {
        e->setMaximumWidth(80);
        *nome = new QLineEdit;
        (*nome)->setReadOnly(true);
        linha->addWidget(*nome, 1);
    }
    f->addRow(rotulo, linha);
    return e;
}
} // namespace

// --- Itens ------------------------------------------------------------------------------------

TFrm_Estoque_MP_Saida_Update_Itens::TFrm_Estoque_MP_Saida_Update_Itens(DataSet* itens, int idParte, QWidget* parent)
    : QDialog(parent), itens_(itens), idParte_(idParte)
{
    // The row in itens_ must already be in append or edit state when this runs, because the
    // handlers wired below write to it directly. The dialog does not own the data set; it ends the
    // edit with post() or cancel().
    setWindowTitle(QStringLiteral("Itens"));
    auto* f = new QFormLayout;
    QPushButton* btnProduto = nullptr;
    QPushButton* btnOperacao = nullptr;
    QLineEdit* nomeProduto = nullptr;
    Edt_Produto = caixaBusca(f, QStringLiteral("Produto"), &btnProduto, &nomeProduto);
    CB_TabelaPreco = new QComboBox;
    f->addRow(QStringLiteral("Tabela de Preço"), CB_TabelaPreco);
    {
        // Closed and opened again so that the list is filled from a new read of the price tables
        // each time the dialog is built.
        DataSet* tabelas = DM_NF_20().CDS_TabelaPreco;
        tabelas->close();
        tabelas->open();
        for (int i = 0; i < tabelas->recordCount(); ++i)
            CB_TabelaPreco->addItem(tabelas->valueAt(i, QStringLiteral("nome")).toString(),
                                    tabelas->valueAt(i, QStringLiteral("id")));
        // When the row's price table is not in the list, findData() returns -1 and the combo stays
        // blank instead of showing the first table.
        CB_TabelaPreco->setCurrentIndex(CB_TabelaPreco->findData(itens_->value(QStringLiteral("id_tabelapreco"))));
    }
    Edt_Quantidade = caixa(f, QStringLiteral("Quantidade"));
    Edt_ValorUnitario = caixa(f, QStringLiteral("Valor Unitario"));
    Edt_Frete = caixa(f, QStringLiteral("Frete"));
    Edt_Desconto = caixa(f, QStringLiteral("Desconto"));
    Edt_ValorTotal = caixa(f, QStringLiteral("Valor Total"));
    Edt_ValorTotal->setReadOnly(true);
    Edt_Operacao = caixaBusca(f, QStringLiteral("Operação"), &btnOperacao);
    Edt_BaseIcms = caixa(f, QStringLiteral("Base Calc. ICMS"));
    Edt_ValorIcms = caixa(f, QStringLiteral("Valor ICMS"));
    Edt_ValorIpi = caixa(f, QStringLiteral("Valor IPI"));
    Edt_Aliquota = caixa(f, QStringLiteral("Alicota ICMS"));
    Edt_AliquotaIpi = caixa(f, QStringLiteral("Alicota IPI"));
    Edt_BaseIcmsSt = caixa(f, QStringLiteral("Base Calc ICMS S.T"));
    Edt_ValorIcmsSt = caixa(f, QStringLiteral("Valor do ICMS S.T"));
    Edt_Cst = caixa(f, QStringLiteral("CST"));
    Edt_Ncm = caixa(f, QStringLiteral("NCM/SH"));
    // These are results of the tax calculation. paraItem() does not read them back, so typing here
    // would have no effect on the row.
    for (QLineEdit* e : {Edt_BaseIcms, Edt_ValorIcms, Edt_ValorIpi, Edt_Aliquota, Edt_AliquotaIpi, Edt_BaseIcmsSt,
                         Edt_ValorIcmsSt, Edt_Cst, Edt_Ncm})
        e->setReadOnly(true);
    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"));
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Btn_Salvar);
    botoes->addWidget(Btn_Cancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(botoes);

    // editingFinished comes on Enter or when focus leaves, so the calculation, which queries the
    // database, runs once per finished field and not on each keystroke.
    for (QLineEdit* e : {Edt_Quantidade, Edt_ValorUnitario, Edt_Frete, Edt_Desconto})
        connect(e, &QLineEdit::editingFinished, this, &TFrm_Estoque_MP_Saida_Update_Itens::Calcular);
    // Valida() posts the row, so accept() is reached only with a stored item. fechando_ is raised
    // first so that a close event on the way out does not ask about pending data.
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] {
        if (Valida()) {
            fechando_ = true;
            accept();
        }
    });
    // Gives up the row edit before leaving; a row begun with append() goes away with it. The base
    // class reject() is named outright, which skips any override that would route through close().
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] {
        itens_->cancel();
        fechando_ = true;
        QDialog::reject();
    });
    // The id must be in its box before precovenda() runs, since that method reads the product from
    // there. A picker left without a choice changes nothing.
    connect(btnProduto, &QPushButton::clicked, this, [this, nomeProduto] {
        const auto r = Frm_Filtro_ProdutoPAMA().ShowForm(Edt_Produto->text());
        if (r.F_retorno) {
            Edt_Produto->setText(r.F_id);
            nomeProduto->setText(r.F_nome);
            itens_->setValue(QStringLiteral("codigo_produto"), r.F_descricao);
            precovenda();
        }
    });
    // The operation is an input of the tax calculation, so a new choice needs a recalculation.
    // setText() does not emit editingFinished, hence the direct call.
    connect(btnOperacao, &QPushButton::clicked, this, [this] {
        const TFiltro_Operacao r = Frm_Filtro_Operacao().ShowForm(Edt_Operacao->text(), QStringLiteral("S"));
        if (r.F_retorno) {
            Edt_Operacao->setText(r.F_id);
            Calcular();
        }
    });
    // activated is emitted for a user's choice only, not for setCurrentIndex(). Selecting the
    // stored table while the dialog is built therefore does not replace the item's saved unit
    // price with the table's price.
    connect(CB_TabelaPreco, &QComboBox::activated, this, [this] { precovenda(); });
    zel::ui::EnterAsTab::install(this);
    // Has to come after the layouts are installed, because the boxes are children of the dialog
    // only from then on. The filter gives each of them the arrow keys handled in eventFilter().
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    nomeProduto->setText(itens_->value(QStringLiteral("nome_produto")).toString());

    // Filling by setText() triggers no calculation, so an existing item opens with its stored
    // figures and they change only once a field is left, a choice is made or the item is saved.
    Edt_Produto->setText(itens_->value(QStringLiteral("id_produto")).toString());
    Edt_Quantidade->setText(texto(itens_->value(QStringLiteral("quantidade")).toDouble()));
    Edt_ValorUnitario->setText(texto(itens_->value(QStringLiteral("valor_unitario")).toDouble()));
    Edt_Frete->setText(texto(itens_->value(QStringLiteral("frete")).toDouble()));
    Edt_Desconto->setText(texto(itens_->value(QStringLiteral("desconto")).toDouble()));
    Edt_ValorTotal->setText(texto(itens_->value(QStringLiteral("valor_total")).toDouble()));
    Edt_Operacao->setText(itens_->value(QStringLiteral("id_operacao")).toString());
    mostrar();
}

// Reads the results from the row and not from the calculation object, so the boxes show what will
// be posted. The typed boxes (quantity, price, freight, discount) are left alone.
void TFrm_Estoque_MP_Saida_Update_Itens::mostrar()
{
    auto n = [this](const char* campo) { return texto(itens_->value(QLatin1String(campo)).toDouble()); };
    Edt_ValorTotal->setText(n("valor_total"));
    Edt_BaseIcms->setText(n("base_calc_icms"));
    Edt_ValorIcms->setText(n("valor_icms"));
    Edt_ValorIpi->setText(n("valor_ipi"));
    Edt_Aliquota->setText(n("alicota_icms"));
    Edt_AliquotaIpi->setText(n("alicota_ipi"));
    Edt_BaseIcmsSt->setText(n("base_calc_icms_st"));
    Edt_ValorIcmsSt->setText(n("valor_icms_st"));
    Edt_Cst->setText(itens_->value(QStringLiteral("cst")).toString());
    Edt_Ncm->setText(itens_->value(QStringLiteral("ncm_sh")).toString());
}

// Lets Down act as Tab and Up as Shift+Tab between the boxes. Returning true consumes the key, so
// the line edit never sees it; other keys go on to the base class.
bool TFrm_Estoque_MP_Saida_Update_Itens::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Up || k == Qt::Key_Down) {
            focusNextPrevChild(k == Qt::Key_Down);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Copies the typed boxes into the row. The amounts pass through valor(), so an empty or unreadable
// box is stored as 0.
void TFrm_Estoque_MP_Saida_Update_Itens::paraItem()
{
    // toInt() gives 0 for empty or non-numeric text. The product is looked up only for a positive
    // id; otherwise the row keeps the name it had.
    const int idProduto = Edt_Produto->text().toInt();
    itens_->setValue(QStringLiteral("id_produto"), idProduto);
    if (idProduto > 0) {
        const TDM_NF_20::EstoqueProduto p = TDM_NF_20::VerificaEstoque(idProduto);
        itens_->setValue(QStringLiteral("nome_produto"), p.nome);
    }
    itens_->setValue(QStringLiteral("quantidade"), valor(Edt_Quantidade));
    itens_->setValue(QStringLiteral("valor_unitario"), valor(Edt_ValorUnitario));
    itens_->setValue(QStringLiteral("frete"), valor(Edt_Frete));
    itens_->setValue(QStringLiteral("desconto"), valor(Edt_Desconto));
    itens_->setValue(QStringLiteral("id_operacao"), Edt_Operacao->text().trimmed());
}

// Recalculates the item in a fixed order: typed values go to the row, the tax routine fills r,
// GravarCalculoItem() puts r into the row, and mostrar() displays it. Calling mostrar() earlier
// would show the previous figures.
void TFrm_Estoque_MP_Saida_Update_Itens::Calcular()
{
    // Qt does not support exceptions leaving a slot, and this runs as one, so a database or
    // calculation error is shown here and goes no further.
    try {
        paraItem();
        // The code is read again by the id in the box, so it matches the product now entered even
        // when that id was typed and not picked.
        const QString codigo =
            zel::db::Query::scalar(QStringLiteral("SELECT codigo FROM materia_prima WHERE id = :id"),
                                   {{QStringLiteral("id"), Edt_Produto->text().toInt()}})
                .toString();
        TOBJ_CST r;
        CalculaItemNotaSaida(Edt_Produto->text(), codigo, idParte_, valor(Edt_Frete), valor(Edt_ValorUnitario),
                             valor(Edt_Desconto), valor(Edt_Quantidade), QStringLiteral("S"),
                             Edt_Operacao->text().trimmed(), r);
        GravarCalculoItem(*itens_, r);
        mostrar();
    } catch (const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()) +
                                  QStringLiteral("TFrm_Estoque_MP_Saida_Update_Itens.DBEdit7Exit"));
    }
}

// Applies the chosen price table to the product. Without both a table and a product the unit price
// stays as it is, so a manually typed price survives.
void TFrm_Estoque_MP_Saida_Update_Itens::precovenda()
{
    try {
        const int idTabela = CB_TabelaPreco->currentData().toInt();
        const int idProduto = Edt_Produto->text().toInt();
        // With nothing selected currentData() is invalid and toInt() yields 0; the column then
        // gets null, because 0 is not the id of a table.
        itens_->setValue(QStringLiteral("id_tabelapreco"), idTabela > 0 ? QVariant(idTabela) : QVariant());
        if (idTabela > 0 && idProduto > 0) {
            const double preco = TDM_NF_20::TabelaPrecoItem(idProduto, idTabela).toDouble();
            // The price goes into the box, not the row: Calcular() starts by copying the boxes
            // over the row, so a value set only in the row would be overwritten.
            Edt_ValorUnitario->setText(texto(preco));
            Calcular();
        }
    } catch (const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()) +
                                  QStringLiteral("TFrm_Estoque_MP_Saida_Update_Itens.precovenda"));
    }
}

// Recalculates first, then checks the row and not the boxes, so a value typed just before saving
// counts. It returns true only after posting the row.
bool TFrm_Estoque_MP_Saida_Update_Itens::Valida()
{
    Calcular();
    QString lista;
    // Missing fields are gathered so that one warning names them together. With quantity and total
    // at 0 and the rest filled, lista becomes "Quantidade, Valor Total, ".
    if (itens_->value(QStringLiteral("id_produto")).toInt() <= 0)
        lista += QStringLiteral("Produto, ");
    if (itens_->value(QStringLiteral("quantidade")).toDouble() <= 0)
        lista += QStringLiteral("Quantidade, ");
    if (itens_->value(QStringLiteral("valor_unitario")).toDouble() <= 0)
        lista += QStringLiteral("Valor Unitario, ");
    if (itens_->value(QStringLiteral("valor_total")).toDouble() <= 0)
        lista += QStringLiteral("Valor Total, ");
    if (!lista.isEmpty()) {
        Dialogs::instance().warning(zel::ui::MensagemCamposObrigatorios(lista));
        return false;
    }
    // Posting waits until the checks have passed. After a failed check the row is still being
    // edited, so the user can correct it or cancel it.
    itens_->post();
    return true;
}

// Handles closing by the window button or by code. The question appears only while the row is
// still being edited and neither button of the dialog has already settled the matter.
void TFrm_Estoque_MP_Saida_Update_Itens::closeEvent(QCloseEvent* e)
{
    if (!fechando_ && itens_->editing()) {
        const int r = Dialogs::instance().confirm(kPendente, QStringLiteral("Confirmação"), BtnYes | BtnNo | BtnCancel);
        // Valida() runs only on a Yes, by short-circuit, and posts the row when it succeeds. If it
        // fails the close is refused, which keeps the typed data on screen next to the warning.
        if (r == BtnCancel || (r == BtnYes && !Valida())) {
            e->ignore();
            return;
        }
        if (r == BtnNo)
            itens_->cancel();
    }
    // The flag covers one close only; left raised, it would silence the question the next time.
    fechando_ = false;
    e->accept();
    // Ends a modal run too; QDialog::closeEvent would call reject(), which comes back here.
    QDialog::done(QDialog::Rejected);
}

// --- Saida ------------------------------------------------------------------------------------

TFrm_Estoque_MP_Saida::TFrm_Estoque_MP_Saida(QWidget* parent) : QDialog(parent)
{
    // Built once and reused for later notes, so only widgets and connections are set up here. The
    // values and lookup lists are loaded by NovoShowModal() on each opening.
    setWindowTitle(QStringLiteral("Saida"));
    TDM_NF_20& dm = DM_NF_20();
    PageControl = new QTabWidget;

    auto* nota = new QWidget;
    auto* grade = new QGridLayout(nota);
    auto* gerais = new QFormLayout;
    // Each 9 demands a digit and the underscore marks an empty place. text() leaves the empty
    // places out but keeps the slashes, which is why dataDe() has to cope with "//".
    const QString mData = QStringLiteral("99/99/9999;_");
    Edt_Numero = caixa(gerais, QStringLiteral("Número Nota"));
    Edt_Serie = caixa(gerais, QStringLiteral("Serie"));
    QPushButton *btnOperacao = nullptr, *btnCliente = nullptr, *btnTransportadora = nullptr, *btnVendedor = nullptr;
    QLineEdit *nomeCliente = nullptr, *nomeTransportadora = nullptr, *nomeVendedor = nullptr;
    Edt_Operacao = caixaBusca(gerais, QStringLiteral("Natureza da Operação"), &btnOperacao);
    Edt_Cliente = caixaBusca(gerais, QStringLiteral("Cliente/Fornecedor"), &btnCliente, &nomeCliente);
    Edt_Transportadora =
        caixaBusca(gerais, QStringLiteral("Transportadora"), &btnTransportadora, &nomeTransportadora);
    // These buttons are local variables with no field of their own; the object name lets
    // findChild() reach them.
    btnOperacao->setObjectName(QStringLiteral("Btn_Operacao"));
    btnCliente->setObjectName(QStringLiteral("Btn_Cliente"));
    btnTransportadora->setObjectName(QStringLiteral("Btn_Transportadora"));
    Edt_DataEmissao = caixa(gerais, QStringLiteral("Data Emissão"), mData);
    Edt_DataSaida = caixa(gerais, QStringLiteral("Data Saida"), mData);
    Edt_HoraSaida = caixa(gerais, QStringLiteral("Hora Saida"), QStringLiteral("99:99:99;_"));
    Edt_Chave = caixa(gerais, QStringLiteral("Chave"));
    Edt_PesoBruto = caixa(gerais, QStringLiteral("Peso Bruto"));
    Edt_PesoLiquido = caixa(gerais, QStringLiteral("Peso Liquido"));
    auto* totais = new QFormLayout;
    Edt_BaseIcms = caixa(totais, QStringLiteral("Base Calc ICMS"));
    Edt_ValorIcms = caixa(totais, QStringLiteral("Valor ICMS"));
    Edt_BaseIcmsSub = caixa(totais, QStringLiteral("Base Calc. ICMS Sub."));
    Edt_ValorIcmsSub = caixa(totais, QStringLiteral("Valor ICMS Sub."));
    Edt_TotalProdutos = caixa(totais, QStringLiteral("Total Produtos"));
    Edt_Frete = caixa(totais, QStringLiteral("Valor do Frete"));
    Edt_Seguro = caixa(totais, QStringLiteral("Valor do Seguro"));
    Edt_Desconto = caixa(totais, QStringLiteral("Descontos"));
    Edt_OutrasDespesas = caixa(totais, QStringLiteral("Outras Depesas"));
    Edt_ValorIpi = caixa(totais, QStringLiteral("Valor IPI"));
    Edt_TotalNota = caixa(totais, QStringLiteral("Total Nota"));
    grade->addLayout(gerais, 0, 0);
    grade->addLayout(totais, 0, 1);
    auto* gbItens = new QGroupBox(QStringLiteral("Itens da nota"));
    auto* vi = new QVBoxLayout(gbItens);
    DBGrid_Itens = new zel::ui::DBGrid;
    // Bound to the same data set that the item dialog edits and that Salvar() stores, so the list
    // needs no copying between them.
    DBGrid_Itens->bind(dm.CDS_TMP_Movimentacao_Itens,
                       {{QStringLiteral("nome_produto"), QStringLiteral("Produto"), 200},
                        {QStringLiteral("quantidade"), QStringLiteral("Quantidade"), 80, 4},
                        {QStringLiteral("valor_unitario"), QStringLiteral("Valor Unitario"), 90},
                        {QStringLiteral("desconto"), QStringLiteral("Desconto"), 80},
                        {QStringLiteral("valor_total"), QStringLiteral("Valor Total"), 90}});
    Btn_NovoItem = new QPushButton(QStringLiteral("Novo Item"));
    Btn_EditarItem = new QPushButton(QStringLiteral("Editar Item"));
    Btn_ExcluirItem = new QPushButton(QStringLiteral("Excluir Item"));
    auto* bi = new QHBoxLayout;
    for (QPushButton* b : {Btn_NovoItem, Btn_EditarItem, Btn_ExcluirItem})
        bi->addWidget(b);
    bi->addStretch();
    vi->addLayout(bi);
    vi->addWidget(DBGrid_Itens);
    grade->addWidget(gbItens, 1, 0, 1, 2);
    PageControl->addTab(nota, QStringLiteral("Nota"));

    auto* fatura = new QWidget;
    auto* vf = new QVBoxLayout(fatura);
    auto* ff = new QFormLayout;
    Edt_Historico = caixa(ff, QStringLiteral("Histórico"));
    Edt_Historico->setMaxLength(40);
    CB_Documento = new QComboBox;
    ff->addRow(QStringLiteral("Documento"), CB_Documento);
    Edt_Vendedor = caixaBusca(ff, QStringLiteral("Vendedor"), &btnVendedor, &nomeVendedor);
    CB_Tipo = new QComboBox;
    // The second argument is the value that Documento() sends as tipo_planocontas; the first is
    // only the label. Choosing "Ativo/Passivo", for example, sends "ap".
    CB_Tipo->addItem(QStringLiteral("Compra"), QStringLiteral("compra"));
    CB_Tipo->addItem(QStringLiteral("Venda"), QStringLiteral("venda"));
    CB_Tipo->addItem(QStringLiteral("Ativo/Passivo"), QStringLiteral("ap"));
    CB_Tipo->addItem(QStringLiteral("Despesa"), QStringLiteral("dre"));
    ff->addRow(QStringLiteral("Tipo"), CB_Tipo);
    CB_Categoria = new QComboBox;
    ff->addRow(QStringLiteral("Categoria Plano de Contas"), CB_Categoria);
    CB_CentroCusto = new QComboBox;
    ff->addRow(QStringLiteral("Plano de Contas"), CB_CentroCusto);
    vf->addLayout(ff);
    // Works on the same instalment rows that Salvar() later passes to the check and the store.
    Frame_Parcelas = new TFrame_Parcelas_NF20(dm.CDS_Temp_Parcelas, dm.CDS_Documentos, false);
    vf->addWidget(Frame_Parcelas);
    PageControl->addTab(fatura, QStringLiteral("Fatura"));

    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"));
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"));
    auto* bb = new QHBoxLayout;
    bb->addStretch();
    bb->addWidget(Btn_Salvar);
    bb->addWidget(Btn_Cancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(PageControl);
    v->addLayout(bb);
    resize(900, 640);

    connect(Btn_NovoItem, &QPushButton::clicked, this, &TFrm_Estoque_MP_Saida::Btn_NovoItemClick);
    connect(Btn_EditarItem, &QPushButton::clicked, this, &TFrm_Estoque_MP_Saida::Btn_EditarItemClick);
    connect(Btn_ExcluirItem, &QPushButton::clicked, this, &TFrm_Estoque_MP_Saida::Btn_ExcluirItemClick);
    // A successful Salvar() has already cleared pendente_, so close() asks nothing. After a failed
    // one the form stays open with its data.
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] {
        if (Salvar())
            close();
    });
    // Clearing the flag first makes closeEvent() skip its question: this button leaves without
    // saving and without asking.
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] {
        pendente_ = false;
        close();
    });
    // Shared by the party pickers. setText() does not emit textEdited, so pendente_ has to be set
    // by hand. The handlers below capture this lambda by copy because they outlive the
    // constructor.
    auto escolha = [this](QLineEdit* id, QLineEdit* nome, const TFiltro& r) {
        if (!r.F_retorno)
            return;
        id->setText(r.F_id);
        if (nome)
            nome->setText(r.F_nome);
        pendente_ = true;
    };
    connect(btnOperacao, &QPushButton::clicked, this, [this] {
        const TFiltro_Operacao r = Frm_Filtro_Operacao().ShowForm(Edt_Operacao->text(), QStringLiteral("S"));
        if (r.F_retorno) {
            Edt_Operacao->setText(r.F_id);
            pendente_ = true;
        }
    });
    connect(btnCliente, &QPushButton::clicked, this, [this, escolha, nomeCliente] {
        escolha(Edt_Cliente, nomeCliente, Frm_Filtro_CliFor().ShowForm(Edt_Cliente->text(), QStringLiteral("cliente")));
    });
    connect(btnVendedor, &QPushButton::clicked, this, [this, escolha, nomeVendedor] {
        escolha(Edt_Vendedor, nomeVendedor,
                Frm_Filtro_CliFor().ShowForm(Edt_Vendedor->text(), QStringLiteral("vendedor")));
    });
    connect(btnTransportadora, &QPushButton::clicked, this, [this, escolha, nomeTransportadora] {
        escolha(Edt_Transportadora, nomeTransportadora,
                Frm_Filtro_Transportadora().ShowForm(Edt_Transportadora->text()));
    });
    // A new category resets the cost centre.
    connect(CB_Categoria, &QComboBox::activated, this, [this] { carregarCentros(); });
    // The instalment total follows the note's total.
    connect(Edt_TotalNota, &QLineEdit::textChanged, Frame_Parcelas->Edt_Total, &QLineEdit::setText);
    // textEdited reports typing only, so clearing or filling boxes in code does not mark the note
    // as changed. The search is recursive and comes after the layouts are complete, so it also
    // takes in the line edits of the instalment frame.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textEdited, this, [this] { pendente_ = true; });
    zel::ui::EnterAsTab::install(this);
}

// Wipes whatever the previous note left in the reused form and in the shared data sets, reloads
// the lookup lists and only then shows the form.
void TFrm_Estoque_MP_Saida::NovoShowModal()
{
    TDM_NF_20& dm = DM_NF_20();
    Frame_Parcelas->Novo();
    // The frame's own boxes are skipped here. Clearing a filled Edt_TotalNota still empties the
    // frame's Edt_Total, through the textChanged link made in the constructor.
    for (QLineEdit* e : PageControl->findChildren<QLineEdit*>())
        if (!Frame_Parcelas->isAncestorOf(e))
            e->clear();
    Frame_Parcelas->Edt_NumeroParcelas->clear();
    PageControl->setCurrentIndex(0);
    dm.CDS_Documentos->close();
    dm.CDS_Documentos->open();
    CB_Documento->clear();
    for (int i = 0; i < dm.CDS_Documentos->recordCount(); ++i)
        CB_Documento->addItem(dm.CDS_Documentos->valueAt(i, QStringLiteral("nome")).toString(),
                              dm.CDS_Documentos->valueAt(i, QStringLiteral("id")));
    // Adding the first item to an empty combo selects it. Going back to -1 keeps the first
    // document from being saved as if it had been chosen.
    CB_Documento->setCurrentIndex(-1);
    CB_Tipo->setCurrentIndex(-1);
    // Both sets must be open before the lists are filled: carregarCentros() returns early when the
    // cost centre set is not active.
    for (DataSet* ds : {dm.CDS_ListaCat_CentroCusto, dm.CDS_Lista_CentroCusto}) {
        ds->close();
        ds->open();
    }
    CB_Categoria->clear();
    for (int i = 0; i < dm.CDS_ListaCat_CentroCusto->recordCount(); ++i)
        CB_Categoria->addItem(dm.CDS_ListaCat_CentroCusto->valueAt(i, QStringLiteral("nome")).toString(),
                              dm.CDS_ListaCat_CentroCusto->valueAt(i, QStringLiteral("id")));
    CB_Categoria->setCurrentIndex(-1);
    carregarCentros();
    // These rows belong to the shared data module and outlive the form's last use, so without
    // emptying them an earlier note's items and instalments would appear in this one.
    TDM_NF_20::Esvaziar(dm.CDS_TMP_Movimentacao_Itens);
    TDM_NF_20::Esvaziar(dm.CDS_Temp_Parcelas);
    // Reset after the filling above, so that closing an untouched form asks nothing and reports
    // Rejected.
    pendente_ = false;
    salvo_ = false;
    zel::ui::Exibir(this);
}

// Takes a snapshot of the boxes without checking it; saida::Valida() judges it later. Empty ids,
// dates and times become null, while empty amounts become 0. Items and instalments are not
// included, as they travel in their own data sets.
saida::Documento TFrm_Estoque_MP_Saida::Documento() const
{
    saida::Documento d;
    auto t = [](const QLineEdit* e) { return e->text().trimmed(); };
    // Keeps "not filled in" apart from a number: "" gives null, "12" gives 12, and text that is
    // not a number gives 0.
    auto id = [](const QLineEdit* e) { return e->text().trimmed().isEmpty() ? QVariant() : QVariant(e->text().toInt()); };
    // An untouched time box holds just "::", which does not parse, so the departure time is sent
    // as null.
    const QTime hora = QTime::fromString(t(Edt_HoraSaida), QStringLiteral("HH:mm:ss"));
    d.nota = {{QStringLiteral("numero"), t(Edt_Numero)},
              {QStringLiteral("serie"), t(Edt_Serie)},
              {QStringLiteral("chave"), t(Edt_Chave)},
              {QStringLiteral("id_operacao"), id(Edt_Operacao)},
              {QStringLiteral("id_cliente_fornecedor"), id(Edt_Cliente)},
              {QStringLiteral("id_transportadora"), id(Edt_Transportadora)},
              {QStringLiteral("data_emissao"), dataDe(Edt_DataEmissao)},
              {QStringLiteral("data_saida"), dataDe(Edt_DataSaida)},
              {QStringLiteral("hora_saida"), hora.isValid() ? QVariant(hora) : QVariant()},
              {QStringLiteral("base_calc_icms"), valor(Edt_BaseIcms)},
              {QStringLiteral("valor_icms"), valor(Edt_ValorIcms)},
              {QStringLiteral("base_calc_icms_sub"), valor(Edt_BaseIcmsSub)},
              {QStringLiteral("valor_icms_sub"), valor(Edt_ValorIcmsSub)},
              {QStringLiteral("valor_total_produtos"), valor(Edt_TotalProdutos)},
              {QStringLiteral("valor_frete"), valor(Edt_Frete)},
              {QStringLiteral("valor_seguro"), valor(Edt_Seguro)},
              {QStringLiteral("desconto"), valor(Edt_Desconto)},
              {QStringLiteral("outras_despesas"), valor(Edt_OutrasDespesas)},
              {QStringLiteral("valor_ipi"), valor(Edt_ValorIpi)},
              {QStringLiteral("valor_total_nota"), valor(Edt_TotalNota)},
              {QStringLiteral("peso_bruto"), valor(Edt_PesoBruto)},
              {QStringLiteral("peso_liquido"), valor(Edt_PesoLiquido)}};
    // A combo with no selection yields an invalid value from currentData(). The cost centre is the
    // exception and is sent as 0 in that case.
    d.fatura = {{QStringLiteral("historico"), t(Edt_Historico)},
                {QStringLiteral("id_documento"), CB_Documento->currentData()},
                {QStringLiteral("id_vendedor"), id(Edt_Vendedor)},
                {QStringLiteral("tipo_planocontas"), CB_Tipo->currentData()},
                {QStringLiteral("id_cat_centrocusto"), CB_Categoria->currentData()},
                {QStringLiteral("id_centrocusto"), CB_CentroCusto->currentIndex() < 0 ? QVariant(0)
                                                                                       : CB_CentroCusto->currentData()}};
    return d;
}

// Rebuilds the cost centre list for the selected category by filtering rows already loaded, with
// no new query. With category 3 selected, only rows whose id_cat is 3 are added.
void TFrm_Estoque_MP_Saida::carregarCentros()
{
    DataSet* cc = DM_NF_20().CDS_Lista_CentroCusto;
    const QVariant cat = CB_Categoria->currentData();
    CB_CentroCusto->clear();
    // Comes after clear(), so with no category the list ends up empty and does not keep the
    // centres of the previous one.
    if (!cat.isValid() || !cc->active())
        return;
    for (int i = 0; i < cc->recordCount(); ++i)
        if (cc->valueAt(i, QStringLiteral("id_cat")).toInt() == cat.toInt())
            CB_CentroCusto->addItem(cc->valueAt(i, QStringLiteral("nome")).toString(),
                                    cc->valueAt(i, QStringLiteral("id")));
    // Undoes the automatic selection of the first item, so the user has to choose a centre; until
    // then Documento() sends 0.
    CB_CentroCusto->setCurrentIndex(-1);
}

// Puts the row into append or edit state and hands it to the item dialog, which ends that state
// itself. If the state change fails, the error is shown and no dialog opens.
void TFrm_Estoque_MP_Saida::editarItem(bool novo)
{
    DataSet* itens = DM_NF_20().CDS_TMP_Movimentacao_Itens;
    if (!novo && itens->isEmpty())
        return;
    try {
        novo ? itens->append() : itens->edit();
        // A new item starts with the note's operation, which can still be changed for that item.
        // It must be set before the dialog is built, because the constructor reads it from the
        // row.
        if (novo)
            itens->setValue(QStringLiteral("id_operacao"), Edt_Operacao->text().trimmed());
    } catch (const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()) + QStringLiteral("TFrm_Estoque_MP_Saida.Button1Click"));
        return;
    }
    // The client's id is taken at this moment and goes into the item's tax calculation; an empty
    // box passes 0.
    auto* f = new TFrm_Estoque_MP_Saida_Update_Itens(itens, Edt_Cliente->text().toInt(), this);
    // The dialog frees itself once closed, so f must not be used after Exibir().
    f->setAttribute(Qt::WA_DeleteOnClose);
    // Set before the dialog opens, so closing the note asks for confirmation even if the item edit
    // is then cancelled.
    pendente_ = true;
    zel::ui::Exibir(f);
}

void TFrm_Estoque_MP_Saida::Btn_NovoItemClick() { editarItem(true); }
void TFrm_Estoque_MP_Saida::Btn_EditarItemClick() { editarItem(false); }

void TFrm_Estoque_MP_Saida::Btn_ExcluirItemClick()
{
    DataSet* itens = DM_NF_20().CDS_TMP_Movimentacao_Itens;
    // Without rows there is nothing to remove, so the question is not asked either.
    if (itens->isEmpty())
        return;
    if (Dialogs::instance().confirm(QStringLiteral("Você tem certeza que deseja excluir?"),
                                    QStringLiteral("Confirmação de Exclusão")) == BtnYes)
        itens->remove();
}

// Checks first and stores second. On either failure the message is shown, false is returned and
// both flags keep their values, so the callers leave the form open.
bool TFrm_Estoque_MP_Saida::Salvar()
{
    TDM_NF_20& dm = DM_NF_20();
    saida::Documento d = Documento();
    const QString erro = saida::Valida(d, *dm.CDS_TMP_Movimentacao_Itens, *dm.CDS_Temp_Parcelas);
    if (!erro.isEmpty()) {
        Dialogs::instance().warning(erro);
        return false;
    }
    const saida::Resultado r = saida::Salvar(d, *dm.CDS_TMP_Movimentacao_Itens, *dm.CDS_Temp_Parcelas);
    if (!r.ok) {
        Dialogs::instance().warning(r.mensagem);
        return false;
    }
    // The two flags serve different ends: pendente_ decides whether closing asks, salvo_ decides
    // which result the dialog reports.
    pendente_ = false;
    salvo_ = true;
    return true;
}

// Asks only when something is pending. On Yes, Salvar() runs and a failure refuses the close; on
// No the changes are dropped and closing goes on.
void TFrm_Estoque_MP_Saida::closeEvent(QCloseEvent* e)
{
    if (pendente_) {
        const int r = Dialogs::instance().confirm(kPendente, QStringLiteral("Confirmação"), BtnYes | BtnNo | BtnCancel);
        if (r == BtnCancel || (r == BtnYes && !Salvar())) {
            e->ignore();
            return;
        }
        pendente_ = false;
    }
    e->accept();
    // done() ends a modal run and carries the result: Accepted only if Salvar() succeeded since
    // the form was last opened.
    QDialog::done(salvo_ ? QDialog::Accepted : QDialog::Rejected);
}

void AbrirNovaSaida(QWidget* janela)
{
    // One form serves every call. It belongs to the window that first opened it, and QPointer
    // turns null when that window destroys it, so the next call builds a new form instead of using
    // a dangling pointer.
    static QPointer<TFrm_Estoque_MP_Saida> form;
    if (!form)
        form = new TFrm_Estoque_MP_Saida(janela);
    form->NovoShowModal();
}
