/*
 * Settles the open instalments of one account, in one of four ways chosen on the pages of a
 * stacked widget. The constructor builds the widgets, reads the account header once, connects the
 * signals and then calls IniciarTela, which loads the lists and also resets the window after a
 * successful save. Until saving, the work lives in the two trees and in terceiros; marcadas() and
 * novas() turn the tree rows into records, both for the running totals and for the request.
 * Btn_SalvarClick gathers that request and leaves the settlement to SalvarQuitacao.
 */
#include "financial/forms/frm_caixa_pagamentomultiplos.h"

#include "app/core/sistema_global.h"
#include "app/formatacao.h"
#include "financial/forms/frm_caixa_custodia.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zel::financeiro;

namespace {
// Column numbers of the two trees. The last name of each enum is the column count given to
// setColumnCount, and the header labels follow the same order, so a new column has to be added in
// both places.
enum { pDoc, pStatus, pNumero, pVenc, pValor, pJuros, pDesc, pId, pFonte, pTotal };
enum { nCaixa, nDoc, nNumero, nVenc, nValor, nIdDoc, nTotal };
// Indexed by page number, the same 0 to 4 used by the stacked widget and by the switch in
// Btn_SalvarClick.
const char* const kPaginas[] = {"Escolha uma forma de pagamento", "Pagamentos Multiplos", "Pagar pelo Caixa",
                                "Pagar pelo Banco", "Renegociar"};
// Trims the zeros after the decimal comma: "12,5000" becomes "12,5" and "100,0000" becomes "100".
// Once the comma itself is cut the loop stops, which keeps the zeros of the whole part. A tiny
// negative amount that ends as "-0" is shown as "0".
QString Simples(const zel::texto::Moeda& m)
{
    QString s = m.Texto(4, false);
    while (s.contains(u',') && (s.endsWith(u'0') || s.endsWith(u',')))
        s.chop(1);
    return s.isEmpty() || s == QLatin1String("-0") ? QStringLiteral("0") : s;
}
}

std::function<bool(QWidget*, QString&, QString&)>& TFrm_Caixa_pagamentomultiplos::DialogoJuros()
{
    // Shared by every window of this class, payable or receivable. While it is empty the interest
    // button changes nothing.
    static std::function<bool(QWidget*, QString&, QString&)> f;
    return f;
}

std::function<bool(QWidget*, NovaParcela&)>& TFrm_Caixa_pagamentomultiplos::DialogoNovaParcela()
{
    // Serves both Novo and Editar; the first passes an empty record, the second the values of the
    // current row.
    static std::function<bool(QWidget*, NovaParcela&)> f;
    return f;
}

TFrm_Caixa_pagamentomultiplos::TFrm_Caixa_pagamentomultiplos(TipoConta tipo, int idConta, const TFiltro_SQL& filtro,
                                                             QWidget* parent)
    : QDialog(parent), tipo_(tipo), idConta_(idConta), filtro_(filtro)
{
    // Picks the object name, the title, the label of the save button and whether the panel of
    // third-party titles is shown.
    const bool pagar = tipo == TipoConta::Pagar;
    setObjectName(pagar ? QStringLiteral("TFrm_Caixa_pagamentomultiplos") : QStringLiteral("TFrm_Caixa_recebimentomultiplos"));
    setWindowTitle(pagar ? QStringLiteral("Contas a Pagar") : QStringLiteral("Contas a Receber"));
    resize(960, 700);
    auto* raiz = new QVBoxLayout(this);

    // account header
    auto* desc = new QGroupBox(QStringLiteral("Descrição Da Conta"));
    auto* fd = new QFormLayout(desc);
    // The names come from scalar subqueries, so an account without a client or seller still
    // returns its row, with that name null.
    zel::db::Query q(QStringLiteral(
        "SELECT a.historico, a.emissao, a.numero, "
        "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_cli_for) AS nome_cli_for, "
        "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_vendedor) AS nome_vendedor "
        "FROM contas_pagar_receber a WHERE a.id=:id"));
    q.bind("id", idConta);
    q.exec();
    // When the account is not found the header fields are created empty, instead of reading values
    // from a row that does not exist.
    const bool achou = q.next();
    auto campo = [&](const QString& rotulo, const QString& valor) {
        auto* e = new QLineEdit(valor);
        e->setReadOnly(true);
        fd->addRow(rotulo, e);
    };
    campo(QStringLiteral("Histórico"), achou ? q.value("historico").toString() : QString());
    campo("Cliente", achou ? q.value("nome_cli_for").toString() : QString());
    campo(QStringLiteral("Data Emissão"), achou ? q.value("emissao").toDate().toString("dd/MM/yyyy") : QString());
    campo("Numero", achou ? q.value("numero").toString() : QString());
    campo("Vendedor", achou ? q.value("nome_vendedor").toString() : QString());
    raiz->addWidget(desc);

    // instalments to settle
    auto* caixaParc = new QGroupBox(QStringLiteral("Parcelas a  serem quitadas"));
    auto* lp = new QVBoxLayout(caixaParc);
    VTT_Parcelas = new QTreeWidget;
    VTT_Parcelas->setObjectName("VTT_Parcelas");
    VTT_Parcelas->setRootIsDecorated(false);
    VTT_Parcelas->setColumnCount(pTotal);
    VTT_Parcelas->setHeaderLabels({"Tipo de Documento", "Status", QStringLiteral("Número"), "Vencimento",
                                   "Valor a Pagar", "Juros", "Descontos", "id", "font"});
    // Hidden, but still data: marcadas() takes the instalment id from this column.
    VTT_Parcelas->setColumnHidden(pId, true);
    VTT_Parcelas->setColumnHidden(pFonte, true);
    VTT_Parcelas->setColumnWidth(pDoc, 180);
    lp->addWidget(VTT_Parcelas);
    auto* lpb = new QHBoxLayout;
    Btn_JurosDescontos = new QPushButton("Juros e Descontos");
    Btn_JurosDescontos->setObjectName("Btn_JurosDescontos");
    Edt_TotalSelecionado = new QLineEdit("0");
    Edt_TotalSelecionado->setObjectName("Edt_TotalSelecionado");
    Edt_TotalSelecionado->setReadOnly(true);
    lpb->addWidget(Btn_JurosDescontos);
    lpb->addStretch();
    lpb->addWidget(new QLabel("Total"));
    lpb->addWidget(Edt_TotalSelecionado);
    lp->addLayout(lpb);
    raiz->addWidget(caixaParc, 2);

    // pages
    Lbl_Pagina = new QLabel;
    QFont fp = Lbl_Pagina->font();
    fp.setBold(true);
    Lbl_Pagina->setFont(fp);
    raiz->addWidget(Lbl_Pagina);
    PGC_Pagamentos = new QStackedWidget;
    PGC_Pagamentos->setObjectName("PGC_Pagamentos");

    auto* p0 = new QWidget;
    auto* l0 = new QHBoxLayout(p0);
    const char* botoes[] = {"Pagamentos Multiplos", "Pagar pelo Caixa", "Pagar pelo Banco", "Renegociar"};
    // Button i opens page i + 1, as page 0 is the one holding these buttons.
    const int indices[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(botoes[i]));
        b->setMinimumHeight(48);
        l0->addWidget(b);
        // Captured by value because the lambda outlives the constructor; a reference to i or to
        // the array would dangle at the first click.
        connect(b, &QPushButton::clicked, this, [this, i, indices] { MostrarPagina(indices[i]); });
    }

    // new instalments panel (moves between the multiple and renegotiation pages)
    Panel_ParcelasNovas = new QGroupBox("Novas Parcelas");
    auto* ln = new QVBoxLayout(Panel_ParcelasNovas);
    VTT_Novo = new QTreeWidget;
    VTT_Novo->setObjectName("VTT_Novo");
    VTT_Novo->setRootIsDecorated(false);
    VTT_Novo->setColumnCount(nTotal);
    VTT_Novo->setHeaderLabels({"Caixa", "Documento", QStringLiteral("Número"), "Vencimento", "Valor", "id_doc"});
    VTT_Novo->setColumnHidden(nIdDoc, true);
    ln->addWidget(VTT_Novo);
    auto* lnb = new QHBoxLayout;
    Btn_NovoParcela = new QPushButton("Novo");
    Btn_EditarParcela = new QPushButton("Editar");
    Btn_ExcluirParcela = new QPushButton("Excluir");
    Edt_Total = new QLineEdit("0");
    Edt_Total->setReadOnly(true);
    Edt_TotalCaixa = new QLineEdit("0");
    Edt_TotalCaixa->setReadOnly(true);
    Edt_Total->setObjectName("Edt_Total");
    Edt_TotalCaixa->setObjectName("Edt_TotalCaixa");
    for (auto* b : {Btn_NovoParcela, Btn_EditarParcela, Btn_ExcluirParcela})
        lnb->addWidget(b);
    lnb->addStretch();
    lnb->addWidget(new QLabel("Total"));
    lnb->addWidget(Edt_Total);
    lnb->addWidget(new QLabel("Total Caixa"));
    lnb->addWidget(Edt_TotalCaixa);
    ln->addLayout(lnb);

    auto* p1 = new QWidget;
    auto* l1 = new QHBoxLayout(p1);
    // The panel starts on page 1, to the left of the titles, and MostrarPagina moves it from
    // there.
    l1->addWidget(Panel_ParcelasNovas, 1);
    auto* terc = new QGroupBox("Selecionar Titulos de terceiros");
    auto* lt = new QVBoxLayout(terc);
    Grid_Terceiros = new QTableWidget(0, 6);
    Grid_Terceiros->setObjectName("Grid_Terceiros");
    Grid_Terceiros->setHorizontalHeaderLabels({"Tipo Documento", "Status", QStringLiteral("Número"), "Vencimento",
                                               "Valor", "Cliente"});
    Grid_Terceiros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Terceiros->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_Terceiros->verticalHeader()->setVisible(false);
    lt->addWidget(Grid_Terceiros);
    auto* ltb = new QHBoxLayout;
    Btn_Selecionar = new QPushButton("Selecionar");
    Btn_ExcluirTitulo = new QPushButton("Excluir");
    Edt_Total_receber = new QLineEdit("0");
    Edt_Total_receber->setObjectName("Edt_Total_receber");
    Edt_Total_receber->setReadOnly(true);
    ltb->addWidget(Btn_Selecionar);
    ltb->addWidget(Btn_ExcluirTitulo);
    ltb->addStretch();
    ltb->addWidget(new QLabel("Total"));
    ltb->addWidget(Edt_Total_receber);
    lt->addLayout(ltb);
    l1->addWidget(terc, 1);
    // Called after addWidget, when the box already has a parent; a parentless widget made visible
    // would open as its own window. For a receivable it is only hidden, so the code that fills the
    // grid needs no null checks.
    terc->setVisible(pagar);

    // Gives back the page and its layout, so the caller can add fields or a stretch under the
    // text.
    auto texto = [](const char* t) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        auto* lb = new QLabel(QString::fromUtf8(t));
        lb->setWordWrap(true);
        l->addWidget(lb);
        return std::pair{w, l};
    };
    auto [p2, l2] = texto("Selecione as contas a serem pagas pelo caixa, e clique em salvar para finalizar");
    l2->addStretch();
    auto [p3, l3] = texto("Selecione as contas a serem pagas pelo banco, preencha os campos logo em baixo, e clique em "
                          "salvar para finalizar");
    auto* fb = new QFormLayout;
    Edt_NumeroBanco = new QLineEdit;
    Edt_NumeroBanco->setObjectName("Edt_NumeroBanco");
    DBLookupComboBox_Conta = new QComboBox;
    DBLookupComboBox_Conta->setObjectName("DBLookupComboBox_Conta");
    DBComboBox_Doc = new QComboBox;
    DBComboBox_Doc->setObjectName("DBComboBox_Doc");
    fb->addRow("Numero", Edt_NumeroBanco);
    fb->addRow("Conta", DBLookupComboBox_Conta);
    fb->addRow("Forma Pagamento", DBComboBox_Doc);
    l3->addLayout(fb);
    l3->addStretch();
    auto* p4 = new QWidget;
    // The page is empty, but its layout is required: MostrarPagina inserts the new instalments
    // panel into it.
    new QVBoxLayout(p4);
    // The order of insertion fixes the page numbers used by kPaginas, MostrarPagina and
    // Btn_SalvarClick.
    for (QWidget* w : {p0, p1, p2, p3, p4})
        PGC_Pagamentos->addWidget(w);
    raiz->addWidget(PGC_Pagamentos, 2);

    auto* baixo = new QHBoxLayout;
    Btn_Voltar = new QPushButton("Forma de pagamento");
    Btn_Voltar->setObjectName("Btn_Voltar");
    Btn_Salvar = new QPushButton(pagar ? "Pagar" : "Receber");
    Btn_Salvar->setObjectName("Btn_Salvar");
    Btn_Fechar = new QPushButton("Fechar");
    baixo->addWidget(Btn_Voltar);
    baixo->addStretch();
    baixo->addWidget(Btn_Salvar);
    baixo->addWidget(Btn_Fechar);
    raiz->addLayout(baixo);

    connect(Btn_Voltar, &QPushButton::clicked, this, [this] { MostrarPagina(0); });
    connect(Btn_Fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    // Only the first column carries the tick. Ticking a row also makes it current, so Juros e
    // Descontos then acts on the row just ticked. Texts written to other columns arrive here as
    // well and are ignored.
    connect(VTT_Parcelas, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int c) {
        if (c == pDoc) {
            VTT_Parcelas->setCurrentItem(it);
            AtualizarTotais();
        }
    });
    // Reacts to the cash tick alone; code that writes the other columns asks for the totals
    // itself, once, after its last change.
    connect(VTT_Novo, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int c) {
        if (c == nCaixa)
            AtualizarTotais();
    });
    connect(Btn_JurosDescontos, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* it = VTT_Parcelas->currentItem();
        if (!it) {
            zel::ui::Dialogs::instance().warning(QStringLiteral("Antes você deve escolher um item!"));
            return;
        }
        // The dialog edits copies, so a cancel leaves the row as it was.
        QString j = it->text(pJuros), d = it->text(pDesc);
        if (DialogoJuros() && DialogoJuros()(this, j, d)) {
            it->setText(pJuros, j);
            it->setText(pDesc, d);
            AtualizarTotais();
        }
    });
    connect(Btn_NovoParcela, &QPushButton::clicked, this, [this] {
        NovaParcela n;
        if (DialogoNovaParcela() && DialogoNovaParcela()(this, n))
            AdicionarNova(n);
    });
    connect(Btn_EditarParcela, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* it = VTT_Novo->currentItem();
        if (!it) {
            zel::ui::Dialogs::instance().warning(QStringLiteral("Antes você deve escolher um item!"));
            return;
        }
        // The cash tick is neither offered to the dialog nor written back, so an edit keeps the
        // row's tick.
        NovaParcela n{it->text(nNumero), it->text(nVenc), it->text(nValor), it->text(nIdDoc).toInt(), false};
        if (DialogoNovaParcela() && DialogoNovaParcela()(this, n)) {
            it->setText(nNumero, n.numero);
            it->setText(nVenc, n.vencimento);
            it->setText(nValor, n.valor);
            it->setText(nIdDoc, QString::number(n.idDocumento));
            AtualizarTotais();
        }
    });
    connect(Btn_ExcluirParcela, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* it = VTT_Novo->currentItem();
        if (!it) {
            zel::ui::Dialogs::instance().warning(QStringLiteral("Antes você deve escolher um item!"));
            return;
        }
        if (zel::ui::Dialogs::instance().confirm(QStringLiteral("Você tem certeza que deseja excluir?"),
                                                 QStringLiteral("Confirmação de Exclusão")) == zel::ui::BtnYes) {
            // Deleting the item takes it out of the tree. That raises no itemChanged, hence the
            // explicit update of the totals.
            delete it;
            AtualizarTotais();
        }
    });
    connect(Btn_Selecionar, &QPushButton::clicked, this, [this] {
        TFrm_Caixa_Selecmultiplos d(terceiros, this);
        zel::ui::Exibir(&d);
        // Redrawn however the picker was closed, since its result is not looked at.
        preencherTerceiros();
    });
    connect(Btn_ExcluirTitulo, &QPushButton::clicked, this, [this] {
        if (zel::ui::Dialogs::instance().confirm(QStringLiteral("Você tem certeza que deseja remover?"),
                                                 QStringLiteral("Confirmação de Remoção")) == zel::ui::BtnYes) {
            // The grid is filled in the order of terceiros.itens(), so its row number is also the
            // position in that list.
            terceiros.Remover(Grid_Terceiros->currentRow());
            preencherTerceiros();
        }
    });

    // Has to come last, as it writes to widgets created all through the constructor.
    IniciarTela();
}

// Discards the chosen titles, the new instalments, the ticks and the bank fields, then reads the
// lists again. It runs on opening and after each successful save, so instalments no longer open
// drop out of the list.
void TFrm_Caixa_pagamentomultiplos::IniciarTela()
{
    terceiros.Limpar();
    for (auto* e : {Edt_TotalSelecionado, Edt_Total, Edt_TotalCaixa, Edt_Total_receber})
        e->setText("0");
    Edt_NumeroBanco->clear();
    // The combos are filled by appending, so without the clear a second run would list each entry
    // twice.
    DBLookupComboBox_Conta->clear();
    DBComboBox_Doc->clear();
    zel::db::Query c(QStringLiteral("SELECT id, nome FROM conta ORDER BY nome"));
    c.exec();
    while (c.next())
        DBLookupComboBox_Conta->addItem(c.value(1).toString(), c.value(0));
    zel::db::Query d(QStringLiteral("SELECT id, nome FROM documentos ORDER BY nome"));
    d.exec();
    while (d.next())
        DBComboBox_Doc->addItem(d.value(1).toString(), d.value(0));
    // Qt selects the first entry when items are added to an empty combo. Resetting to -1 makes the
    // user choose, and lets Btn_SalvarClick tell that nothing was chosen.
    DBLookupComboBox_Conta->setCurrentIndex(-1);
    DBComboBox_Doc->setCurrentIndex(-1);
    VTT_Novo->clear();
    MostrarPagina(0);
    CarregarParcelas();
    // Kept after CarregarParcelas because it ends by updating the totals, which that method does
    // not do.
    preencherTerceiros();
}

void TFrm_Caixa_pagamentomultiplos::CarregarParcelas()
{
    // Every cell written below would raise itemChanged, and the tick column would then move the
    // current row and recompute the totals for each instalment loaded.
    QSignalBlocker b(VTT_Parcelas);
    VTT_Parcelas->clear();
    // the list's instalment conditions still narrow what is offered here
    const QString sql = SqlParcelas(tipo_, filtro_);
    zel::db::Query q(sql);
    q.bindAll(ParametrosDe(sql, filtro_.parametros));
    // The account id is bound apart from the parameters of the list filter.
    q.bind("id", idConta_);
    q.exec();
    const QDate hoje = QDate::currentDate();
    while (q.next()) {
        const QString st = q.value("status").toString();
        // Compares the stored status, not the label shown in the cell. Instalments in any other
        // state are not offered for settlement.
        if (st != QLatin1String("Aberta") && st != QLatin1String("Reembolso"))
            continue;
        auto* it = new QTreeWidgetItem(VTT_Parcelas);
        const QDate venc = q.value("vencimento").toDate();
        it->setText(pDoc, q.value("documento").toString());
        it->setText(pStatus, TSistema_Global::GetST_Label(st));
        it->setText(pNumero, q.value("numero").toString());
        it->setText(pVenc, venc.toString("dd/MM/yyyy"));
        // The formatted text is what marcadas() later hands on as the amount, so the cell is more
        // than display.
        it->setText(pValor, FloatToMoeda(q.value("valor").toDouble()));
        it->setText(pId, q.value("id").toString());
        it->setText(pFonte, hoje >= venc ? "2" : "3");
        it->setTextAlignment(pValor, Qt::AlignRight | Qt::AlignVCenter);
        // Setting a state is what gives the row its check box; each instalment starts unticked.
        it->setCheckState(pDoc, Qt::Unchecked);
        // Due today already counts as due: on 10/05 an instalment of 10/05 is painted, one of
        // 11/05 is not.
        if (hoje >= venc)
            it->setBackground(pStatus, QColor(255, 117, 117));
    }
}

// Expects 0 to 4, as i indexes kPaginas directly.
void TFrm_Caixa_pagamentomultiplos::MostrarPagina(int i)
{
    PGC_Pagamentos->setCurrentIndex(i);
    Lbl_Pagina->setText(QString::fromUtf8(kPaginas[i]));
    if (i == 1 || i == 4) {
        QWidget* destino = PGC_Pagamentos->widget(i);
        // The cast holds because pages 1 and 4 are built with a horizontal and a vertical box
        // layout, both of them QBoxLayout.
        auto* l = static_cast<QBoxLayout*>(destino->layout());
        // Inserting the panel reparents it and takes it off the other page, so both pages work on
        // one tree and typed rows survive the change. Going 1, 0, 4 moves it; going 4, 0, 4 finds
        // it in place and does nothing.
        if (Panel_ParcelasNovas->parentWidget() != destino)
            l->insertWidget(0, Panel_ParcelasNovas, 1);
    }
    // The page of choices has nothing to save and nowhere to go back to.
    Btn_Salvar->setVisible(i != 0);
    Btn_Voltar->setVisible(i != 0);
}

int TFrm_Caixa_pagamentomultiplos::pagina() const { return PGC_Pagamentos->currentIndex(); }

void TFrm_Caixa_pagamentomultiplos::AdicionarNova(const NovaParcela& n)
{
    // Holds back itemChanged while the row is half filled; the totals are updated once at the end.
    QSignalBlocker b(VTT_Novo);
    auto* it = new QTreeWidgetItem(VTT_Novo);
    QString doc;
    // Finds the name by document id in the bank page's combo, so IniciarTela must have loaded it.
    // With no match the name stays blank, while the id is still stored in the hidden column.
    for (int i = 0; i < DBComboBox_Doc->count(); ++i)
        if (DBComboBox_Doc->itemData(i).toInt() == n.idDocumento)
            doc = DBComboBox_Doc->itemText(i);
    it->setCheckState(nCaixa, n.caixa ? Qt::Checked : Qt::Unchecked);
    it->setText(nDoc, doc);
    it->setText(nNumero, n.numero);
    it->setText(nVenc, n.vencimento);
    it->setText(nValor, n.valor);
    it->setText(nIdDoc, QString::number(n.idDocumento));
    VTT_Novo->setCurrentItem(it);
    AtualizarTotais();
}

// Returns only the ticked rows, with amounts as the text of the cells. Interest and discount are
// blank if their dialog was never confirmed for the row.
QVector<ParcelaMarcada> TFrm_Caixa_pagamentomultiplos::marcadas() const
{
    QVector<ParcelaMarcada> r;
    for (int i = 0; i < VTT_Parcelas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = VTT_Parcelas->topLevelItem(i);
        if (it->checkState(pDoc) == Qt::Checked)
            r.push_back({it->text(pId).toInt(), it->text(pValor), it->text(pJuros), it->text(pDesc)});
    }
    return r;
}

// Unlike marcadas(), this returns every row. The tick does not select here; it becomes the cash
// flag of the instalment.
QVector<NovaParcela> TFrm_Caixa_pagamentomultiplos::novas() const
{
    QVector<NovaParcela> r;
    for (int i = 0; i < VTT_Novo->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = VTT_Novo->topLevelItem(i);
        r.push_back({it->text(nNumero), it->text(nVenc), it->text(nValor), it->text(nIdDoc).toInt(),
                     it->checkState(nCaixa) == Qt::Checked});
    }
    return r;
}

void TFrm_Caixa_pagamentomultiplos::preencherTerceiros()
{
    const auto& itens = terceiros.itens();
    // Shrinking the count removes the rows left over from a longer list. setItem below replaces
    // the remaining cells, and the grid deletes the items it held.
    Grid_Terceiros->setRowCount(int(itens.size()));
    for (int i = 0; i < itens.size(); ++i) {
        const auto& s = itens[i];
        // Same order as the six column headers of the grid.
        const QString t[] = {s.documento, s.status, s.numero, s.vencimento, s.valor, s.nome_cliente};
        for (int c = 0; c < 6; ++c)
            Grid_Terceiros->setItem(i, c, new QTableWidgetItem(t[c]));
    }
    AtualizarTotais();
}

void TFrm_Caixa_pagamentomultiplos::AtualizarTotais()
{
    // Recomputed from the rows on each call, so no running sum can drift. A receivable passes an
    // empty list of titles, matching what Btn_SalvarClick sends.
    const Totais t = ConferirTotais(marcadas(), novas(), tipo_ == TipoConta::Pagar ? terceiros.Titulos() : QVector<TituloRepasse>{});
    Edt_TotalSelecionado->setText(Simples(t.selecionado));
    Edt_Total->setText(Simples(t.novas));
    Edt_TotalCaixa->setText(Simples(t.caixa));
    Edt_Total_receber->setText(Simples(t.terceiros));
}

void TFrm_Caixa_pagamentomultiplos::Btn_SalvarClick()
{
    PedidoQuitacao p;
    p.tipo = tipo_;
    p.idConta = idConta_;
    p.marcadas = marcadas();
    switch (pagina()) {
    // The save button is hidden on this page, but the method is public and can be called directly.
    case 0:
        zel::ui::Dialogs::instance().warning(QStringLiteral("Selecione uma forma de pagamento"));
        return;
    case 1: p.forma = FormaPagamento::Multiplo; break;
    case 2: p.forma = FormaPagamento::Caixa; break;
    case 3: p.forma = FormaPagamento::Banco; break;
    // Page 4, the only one left.
    default: p.forma = FormaPagamento::Renegociacao; break;
    }
    // New instalments and bank fields go into the request whatever the page; forma alone records
    // which way was chosen.
    p.novas = novas();
    if (tipo_ == TipoConta::Pagar)
        p.titulos = terceiros.Titulos();
    p.banco.numero = Edt_NumeroBanco->text();
    // Without a selection currentData() would convert to 0, so -1 is sent to mark that no account
    // was chosen. The document below follows the same rule.
    p.banco.idConta = DBLookupComboBox_Conta->currentIndex() >= 0 ? DBLookupComboBox_Conta->currentData().toInt() : -1;
    p.banco.idDocumento = DBComboBox_Doc->currentIndex() >= 0 ? DBComboBox_Doc->currentData().toInt() : -1;
    try {
        // The window is reset only on true. After a refusal or an exception the ticks, rows and
        // bank fields stay, so the user can correct them and try again.
        if (SalvarQuitacao(p))
            IniciarTela();
    } catch (const std::exception& e) {
        TSistema_Global::ShowErro(e);
    }
}
