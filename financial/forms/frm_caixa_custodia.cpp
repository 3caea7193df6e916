/*
 * Runs the dialog in which receivable titles are filtered, ticked in a two-level tree and gathered
 * in a grid with their total. Each time it is shown, Iniciar resets the filter, refills the combos
 * and calls Filtrar, which turns Painel's snapshot of the controls into a query and rebuilds the
 * tree. A tick goes through Marcar into the selection object, and the grid and total are then
 * redrawn from that object, never edited on their own. In custody mode Salvar hands the selection
 * over for storing, while in the other mode the caller reads its own buffer after the dialog
 * closes.
 */
#include "financial/forms/frm_caixa_custodia.h"

#include "financial/lista_contas.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zel::financeiro;

namespace {
// Tree columns in display order, from cDoc = 0 to cFonte = 8, so cTotal = 9 is the column count.
// The header labels and the text array in Filtrar follow this order by position; a new column has
// to be added in all three places.
enum { cDoc, cCliente, cStatus, cNumero, cVenc, cValor, cTipo, cId, cFonte, cTotal };
QColor Vermelho() { return QColor(255, 117, 117); }
}

// A buffer passed in stays the caller's and must outlive the dialog, since only its address is
// kept. With nullptr the dialog points at its own proprio_, so the other methods use selecao_
// without asking which one it is.
TFrm_Caixa_SelecaoTitulos::TFrm_Caixa_SelecaoTitulos(SelecaoModo modo, SelecaoTitulos* selecao, QWidget* parent)
    : QDialog(parent), modo_(modo), selecao_(selecao ? selecao : &proprio_)
{
    const bool custodia = modo == SelecaoModo::Custodia;
    setWindowTitle(custodia ? QStringLiteral("Títulos Descontados") : QStringLiteral("Contas a Receber"));
    setObjectName(custodia ? QStringLiteral("TFrm_Caixa_ContasReceber_Custodia") : QStringLiteral("TFrm_Caixa_Selecmultiplos"));
    resize(1100, 640);

    auto* filtro = new QGroupBox("Filtro");
    auto* g = new QGridLayout(filtro);
    auto chk = [&](const char* nome, const QString& t) {
        auto* c = new QCheckBox(t);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    Chk_TipoDoc = chk("Chk_TipoDoc", "Tipo Documento");
    Chk_Cliente = chk("Chk_Cliente", "Cliente");
    Chk_Vendedor = chk("Chk_Vendedor", "Vendedor");
    Chk_Emissao = chk("Chk_Emissao", QStringLiteral("Data Emissão"));
    Chk_Vencimento = chk("Chk_Vencimento", "Data Vencimento");
    ComboBox_TipoDoc = new QComboBox;
    ComboBox_TipoDoc->setObjectName("ComboBox_TipoDoc");
    Edt_Fornecedor = new QLineEdit;
    Edt_Fornecedor->setReadOnly(true);
    Edt_Vendedor = new QLineEdit;
    Edt_Vendedor->setReadOnly(true);
    Btn_Fornecedor = new QPushButton("...");
    Btn_Vendedor = new QPushButton("...");
    Btn_Fornecedor->setFixedWidth(28);
    Btn_Vendedor->setFixedWidth(28);
    Edit_Emissao1 = new zel::ui::DateEdit;
    Edit_Emissao2 = new zel::ui::DateEdit;
    Edit_Vencimento1 = new zel::ui::DateEdit;
    Edit_Vencimento2 = new zel::ui::DateEdit;
    Edit_Emissao1->setObjectName("Edit_Emissao1");
    Edit_Emissao2->setObjectName("Edit_Emissao2");
    Edit_Vencimento1->setObjectName("Edit_Vencimento1");
    Edit_Vencimento2->setObjectName("Edit_Vencimento2");
    // Grid row counter, advanced by the last widget of a row. The two date blocks take two rows
    // each: type 0, client 1, seller 2, issue 3 and 4, due date 5 and 6, button 7. The stretch
    // then goes to the empty row 8 and pushes the filters to the top.
    int l = 0;
    g->addWidget(Chk_TipoDoc, l, 0);
    g->addWidget(ComboBox_TipoDoc, l++, 1, 1, 3);
    g->addWidget(Chk_Cliente, l, 0);
    g->addWidget(Edt_Fornecedor, l, 1, 1, 2);
    g->addWidget(Btn_Fornecedor, l++, 3);
    g->addWidget(Chk_Vendedor, l, 0);
    g->addWidget(Edt_Vendedor, l, 1, 1, 2);
    g->addWidget(Btn_Vendedor, l++, 3);
    g->addWidget(Chk_Emissao, l, 0);
    g->addWidget(new QLabel("Intervalo de"), l, 1);
    g->addWidget(Edit_Emissao1, l, 2);
    g->addWidget(new QLabel(QStringLiteral("Até")), l + 1, 1);
    g->addWidget(Edit_Emissao2, l + 1, 2);
    l += 2;
    g->addWidget(Chk_Vencimento, l, 0);
    g->addWidget(new QLabel("Intervalo de"), l, 1);
    g->addWidget(Edit_Vencimento1, l, 2);
    g->addWidget(new QLabel(QStringLiteral("Até")), l + 1, 1);
    g->addWidget(Edit_Vencimento2, l + 1, 2);
    l += 2;
    Btn_Filtrar = new QPushButton("Filtrar");
    Btn_Filtrar->setObjectName("Btn_Filtrar");
    g->addWidget(Btn_Filtrar, l++, 0, 1, 4);
    g->setRowStretch(l, 1);
    filtro->setFixedWidth(400);

    VTT = new QTreeWidget;
    VTT->setObjectName("VTT");
    VTT->setColumnCount(cTotal);
    VTT->setHeaderLabels({"Tipo de Documento", "Cliente", "Status", QStringLiteral("Número"), "Vencimento",
                          "Valor a Pagar", "Tipo", "id", "font"});
    for (int c : {cTipo, cId, cFonte})
        VTT->setColumnHidden(c, true);
    VTT->setColumnWidth(cDoc, 140);
    VTT->setColumnWidth(cStatus, 90);
    VTT->setColumnWidth(cNumero, 70);
    VTT->setColumnWidth(cCliente, 130);
    auto* caixaArvore = new QGroupBox(QStringLiteral("Filtro de contas a receber"));
    (new QVBoxLayout(caixaArvore))->addWidget(VTT);

    auto* topo = new QHBoxLayout;
    topo->addWidget(filtro);
    topo->addWidget(caixaArvore, 1);

    // The six columns match, in order, the six texts written by preencherSelecionadas.
    Grid_Selecionadas = new QTableWidget(0, 6);
    Grid_Selecionadas->setObjectName("Grid_Selecionadas");
    Grid_Selecionadas->setHorizontalHeaderLabels({"Tipo Documento", "Status", QStringLiteral("Número"), "Vencimento",
                                                  "Valor", "Cliente"});
    Grid_Selecionadas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Selecionadas->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_Selecionadas->horizontalHeader()->setStretchLastSection(true);
    Grid_Selecionadas->verticalHeader()->setVisible(false);
    auto* caixaSel = new QGroupBox("Contas Selecionadas");
    auto* ls = new QGridLayout(caixaSel);
    ls->addWidget(Grid_Selecionadas, 0, 0, 1, 6);
    Btn_Remover = new QPushButton(custodia ? "Remover" : "Excluir");
    Btn_Remover->setObjectName("Btn_Remover");
    Edt_Total = new QLineEdit("0");
    Edt_Total->setObjectName("Edt_Total");
    Edt_Total->setReadOnly(true);
    Edt_Bordero = new QLineEdit;
    Edt_Bordero->setObjectName("Edt_Bordero");
    Cmb_Conta = new QComboBox;
    Cmb_Conta->setObjectName("Cmb_Conta");
    ls->addWidget(Btn_Remover, 1, 0);
    ls->addWidget(new QLabel("Total"), 1, 1);
    ls->addWidget(Edt_Total, 1, 2);
    if (custodia) {
        ls->addWidget(new QLabel(QStringLiteral("Borderô")), 1, 3);
        ls->addWidget(Edt_Bordero, 1, 4);
        ls->addWidget(new QLabel("Conta"), 2, 3);
        ls->addWidget(Cmb_Conta, 2, 4);
    } else {
        // Both widgets exist in either mode because Iniciar clears and fills them without testing
        // the mode; here they are only kept out of sight.
        Edt_Bordero->hide();
        Cmb_Conta->hide();
    }

    auto* baixo = new QHBoxLayout;
    baixo->addStretch();
    Btn_Salvar = new QPushButton("Salvar");
    Btn_Salvar->setObjectName("Btn_Salvar");
    Btn_Fechar = new QPushButton(custodia ? "Cancelar" : "Fechar");
    Btn_Fechar->setObjectName("Btn_Fechar");
    Btn_Salvar->setVisible(custodia);
    baixo->addWidget(Btn_Salvar);
    baixo->addWidget(Btn_Fechar);

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo, 3);
    raiz->addWidget(caixaSel, 2);
    raiz->addLayout(baixo);

    connect(Btn_Filtrar, &QPushButton::clicked, this, [this] { Filtrar(); });
    connect(Btn_Fechar, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog closes only when Salvar succeeds; on false it stays open with the selection as it
    // was shown.
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] {
        if (Salvar())
            accept();
    });
    connect(Btn_Remover, &QPushButton::clicked, this, [this] {
        if (zel::ui::Dialogs::instance().confirm(QStringLiteral("Você tem certeza que deseja remover?"),
                                                 QStringLiteral("Confirmação de Remoção")) == zel::ui::BtnYes)
            Remover(Grid_Selecionadas->currentRow());
    });
    connect(Btn_Fornecedor, &QPushButton::clicked, this, [this] { escolher(false); });
    connect(Btn_Vendedor, &QPushButton::clicked, this, [this] { escolher(true); });
    // Only a tick on an instalment gets past the guard: enchendo_ drops the signals raised while
    // Filtrar fills the tree, cDoc is the column with the check box, and a row without a parent is
    // an account.
    connect(VTT, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int col) {
        if (enchendo_ || col != cDoc || !it->parent())
            return;
        VTT->setCurrentItem(it);
        Marcar(it, it->checkState(cDoc) == Qt::Checked);
    });
    for (auto* d : {Edit_Emissao1, Edit_Emissao2, Edit_Vencimento1, Edit_Vencimento2})
        d->setFixedWidth(100);
}

void TFrm_Caixa_SelecaoTitulos::showEvent(QShowEvent* e)
{
    // The reset is tied to showing, not to construction, so a dialog shown a second time starts
    // from fresh dates and lists.
    QDialog::showEvent(e);
    Iniciar();
}

// The order matters: the controls are set first, the selection is emptied or kept before the grid
// is drawn from it, and Filtrar comes last because it reads the controls.
void TFrm_Caixa_SelecaoTitulos::Iniciar()
{
    Chk_Cliente->setChecked(false);
    Chk_Vendedor->setChecked(false);
    Chk_Emissao->setChecked(false);
    Chk_TipoDoc->setChecked(false);
    Chk_Vencimento->setChecked(true);
    Edit_Vencimento1->setDate(PrimeiroVencimentoAberto(TipoConta::Receber));
    Edit_Vencimento2->setDate(QDate::currentDate());
    Edt_Fornecedor->clear();
    Edt_Vendedor->clear();
    clienteId_ = vendedorId_ = 0;
    Edt_Bordero->clear();
    // Without clearing, every new showing would append the same documents and accounts to the
    // combos again.
    ComboBox_TipoDoc->clear();
    Cmb_Conta->clear();
    zel::db::Query d(QStringLiteral("SELECT id, nome FROM documentos ORDER BY nome"));
    d.exec();
    while (d.next())
        ComboBox_TipoDoc->addItem(d.value(1).toString(), d.value(0));
    // Adding the first item to an empty combo makes it current, so the choice is taken back here;
    // Painel then reports id 0 until the user picks one.
    ComboBox_TipoDoc->setCurrentIndex(-1);
    zel::db::Query c(QStringLiteral("SELECT id, nome FROM conta ORDER BY nome"));
    c.exec();
    while (c.next())
        Cmb_Conta->addItem(c.value(1).toString(), c.value(0));
    Cmb_Conta->setCurrentIndex(-1);
    // the custody starts a new batch; the hand-over keeps titles picked earlier in the same payment
    if (modo_ == SelecaoModo::Custodia)
        selecao_->Limpar();
    preencherSelecionadas();
    Filtrar();
}

// Ids and date texts are copied even when their check box is off; the flag beside each value
// carries whether the user wants that filter.
PainelSelecao TFrm_Caixa_SelecaoTitulos::Painel() const
{
    PainelSelecao f;
    f.tipoDocumento = Chk_TipoDoc->isChecked();
    f.tipoDocumentoId = ComboBox_TipoDoc->currentIndex() >= 0 ? ComboBox_TipoDoc->currentData().toInt() : 0;
    f.cliente = Chk_Cliente->isChecked();
    f.clienteId = clienteId_;
    f.vendedor = Chk_Vendedor->isChecked();
    f.vendedorId = vendedorId_;
    f.emissao = Chk_Emissao->isChecked();
    f.emissaoDe = Edit_Emissao1->text();
    f.emissaoAte = Edit_Emissao2->text();
    f.vencimento = Chk_Vencimento->isChecked();
    f.vencimentoDe = Edit_Vencimento1->text();
    f.vencimentoAte = Edit_Vencimento2->text();
    return f;
}

// An invalid filter shows its message and leaves the present tree untouched.
bool TFrm_Caixa_SelecaoTitulos::Filtrar()
{
    const TFiltro_SQL f = MontarFiltroSelecao(modo_, Painel());
    if (!f.F_Retorno) {
        zel::ui::Dialogs::instance().warning(f.mensagem);
        return false;
    }
    // Loaded before the tree is cleared and before enchendo_ is set, so a query that throws leaves
    // the old rows in place and their ticks still working.
    const QVector<NoSelecao> nos = CarregarSelecao(modo_, f);
    enchendo_ = true;
    VTT->clear();
    auto item = [&](const TTreeDataSelecao& d, QTreeWidgetItem* pai) {
        auto* it = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(VTT);
        const QString t[cTotal] = {d.F_Doc, d.F_ReceberDe, d.F_Status, d.F_Numero, d.F_Vencimento,
                                   d.F_Valor_Apagar, d.F_Tipo, d.F_ID, d.F_Fonte};
        for (int c = 0; c < cTotal; ++c)
            it->setText(c, t[c]);
        it->setTextAlignment(cValor, Qt::AlignRight | Qt::AlignVCenter);
        // Giving an item a check state is what makes its box appear, so accounts have none. It
        // also raises itemChanged, which is why enchendo_ is set around the filling.
        if (pai)
            it->setCheckState(cDoc, Qt::Unchecked);
        // An account row is coloured across all columns, red for ContaVencida and the button
        // colour for Conta, while an overdue instalment gets red in its status cell only. Rows of
        // another source keep the default background.
        if (d.F_Fonte == fonte::Conta) {
            for (int c = 0; c < cTotal; ++c)
                it->setBackground(c, palette().button());
        } else if (d.F_Fonte == fonte::ContaVencida) {
            for (int c = 0; c < cTotal; ++c)
                it->setBackground(c, Vermelho());
        } else if (d.F_Fonte == fonte::Vencida) {
            it->setBackground(cStatus, Vermelho());
        }
        return it;
    };
    for (const NoSelecao& n : nos) {
        QTreeWidgetItem* r = item(n.conta, nullptr);
        for (const auto& p : n.parcelas)
            item(p, r);
    }
    VTT->expandAll();
    enchendo_ = false;
    return true;
}

// The row's texts, hidden id included, are the only record of the instalment kept in the tree, so
// the data is rebuilt from them. The client name comes from the parent account row. The check box
// itself is not changed here.
void TFrm_Caixa_SelecaoTitulos::Marcar(QTreeWidgetItem* it, bool marcado)
{
    TTreeDataSelecao p, conta;
    p.F_ID = it->text(cId);
    p.F_Doc = it->text(cDoc);
    p.F_Status = it->text(cStatus);
    p.F_Numero = it->text(cNumero);
    p.F_Vencimento = it->text(cVenc);
    p.F_Valor_Apagar = it->text(cValor);
    if (it->parent())
        conta.F_ReceberDe = it->parent()->text(cCliente);
    selecao_->Marcar(p, conta, marcado);
    preencherSelecionadas();
}

// The grid row doubles as the index in the selection, because preencherSelecionadas writes item i
// to row i: row 2 is itens()[2]. The redraw afterwards keeps the two aligned.
void TFrm_Caixa_SelecaoTitulos::Remover(int linha)
{
    selecao_->Remover(linha);
    preencherSelecionadas();
}

void TFrm_Caixa_SelecaoTitulos::preencherSelecionadas()
{
    const auto& itens = selecao_->itens();
    // Shrinking drops the surplus rows, so going from five titles to three leaves no old ones at
    // the end; setItem below replaces and frees the cells that remain.
    Grid_Selecionadas->setRowCount(int(itens.size()));
    for (int i = 0; i < itens.size(); ++i) {
        const auto& s = itens[i];
        const QString t[] = {s.documento, s.status, s.numero, s.vencimento, s.valor, s.nome_cliente};
        for (int c = 0; c < 6; ++c)
            Grid_Selecionadas->setItem(i, c, new QTableWidgetItem(t[c]));
    }
    Edt_Total->setText(selecao_->TotalTexto());
}

// No chosen account is passed as -1, unlike the 0 that Painel uses for an unchosen document type.
// The total goes along as the text on display.
bool TFrm_Caixa_SelecaoTitulos::Salvar()
{
    const int conta = Cmb_Conta->currentIndex() >= 0 ? Cmb_Conta->currentData().toInt() : -1;
    return SalvarCustodia(*selecao_, Edt_Total->text(), Edt_Bordero->text(), conta);
}

void TFrm_Caixa_SelecaoTitulos::escolher(bool vendedor)
{
    // A reference, so the chosen id is written straight to the seller's or the client's member.
    int& id = vendedor ? vendedorId_ : clienteId_;
    // Custody looks only among "cliente", whereas the hand-over search asks for "all".
    const QString tipo = vendedor ? QStringLiteral("vendedor")
                                  : (modo_ == SelecaoModo::Custodia ? QStringLiteral("cliente") : QStringLiteral("all"));
    const TFiltro r = Frm_Filtro_CliFor().ShowForm(QString::number(id), tipo);
    // Leaving the search without a choice keeps both the earlier id and the name. A choice does
    // not tick the filter's check box either; that is left to the user.
    if (!r.F_retorno)
        return;
    id = r.F_id.toInt();
    (vendedor ? Edt_Vendedor : Edt_Fornecedor)->setText(r.F_nome);
}
