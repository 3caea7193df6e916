/*
 * Lists the titles in custody by account and instalment, and settles them in a second dialog. The
 * list frame turns its filter panel into a query, fills the tree and totals from it, and keeps
 * that query in consulta_. The payment button passes the focused account's id and the kept query
 * to the settlement dialog, which loads the matching instalments and pays or reimburses the ticked
 * ones. The list is filtered again once that dialog is left. The report goes through the same
 * filter first.
 */
#include "financial/forms/frm_caixa_custodia_lista.h"

#include "financial/relatorios_financeiro.h"

#include "app/formatacao.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/checked_combo_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zel::financeiro;
using namespace zel::financeiro::tela;

namespace {
// Positions of the list frame's columns, 0 to 13, with cTotal = 14 as their count. The array in
// Linha and the headers given to arvore in the constructor rely on the same order.
enum Coluna { cTipoDoc, cConta, cCliente, cStatus, cNumero, cVenc, cDataPaga, cApagar, cPago, cSaldo, cId, cFonte,
              cDataCustodia, cBordero, cTotal };
const QColor kVermelho(255, 117, 117);

// Serves account rows and instalment rows alike, since both come as the same record; colours and
// bold type are left to Filtrar.
void Linha(QTreeWidgetItem* it, const TTreeDataCustodia& d)
{
    const QString v[cTotal] = {d.F_TipoConta, d.F_Conta, d.F_ReceberDe, d.F_Status, d.F_Numero, d.F_Vencimento,
                               d.F_DataPaga, d.F_Valor_Apagar, d.F_Valor_Pago, d.F_Saldo, d.F_ID, d.F_Fonte,
                               d.F_Data_Custodia, d.F_Bordero};
    for (int c = 0; c < cTotal; ++c)
        it->setText(c, v[c]);
    for (int c : {cApagar, cPago, cSaldo})
        it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}
} // namespace

// --- settlement dialog ---------------------------------------------------------------------------

TFrm_Custodia_Pagar::TFrm_Custodia_Pagar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrm_Custodia_Pagar"));
    setWindowTitle(QStringLiteral("Titulos Descontados"));
    resize(760, 440);
    auto* l = new QVBoxLayout(this);
    auto* g = new QGroupBox(QStringLiteral("Descrição Da Conta"));
    auto* gl = new QFormLayout(g);
    auto campo = [&](const QString& rotulo, const char* nome) {
        auto* e = new QLineEdit;
        e->setReadOnly(true);
        e->setObjectName(QLatin1String(nome));
        gl->addRow(rotulo, e);
        return e;
    };
    Edt_Cliente = campo(QStringLiteral("Cliente"), "Edt_Cliente");
    Edt_Historico = campo(QStringLiteral("Histórico"), "Edt_Historico");
    Edt_Emissao = campo(QStringLiteral("Data Emissão"), "Edt_Emissao");
    Edt_Numero = campo(QStringLiteral("Numero"), "Edt_Numero");
    Edt_Vendedor = campo(QStringLiteral("Vendedor"), "Edt_Vendedor");
    l->addWidget(g);
    auto* gp = new QGroupBox(QStringLiteral("Parcelas a  serem quitadas"));
    auto* gpl = new QVBoxLayout(gp);
    VTT = new QTreeWidget;
    VTT->setObjectName(QStringLiteral("VTT"));
    VTT->setRootIsDecorated(false);
    VTT->setHeaderLabels({QStringLiteral("Tipo de Documento"), QStringLiteral("Status"), QStringLiteral("Número"),
                          QStringLiteral("Vencimento"), QStringLiteral("Valor a Pagar"), QStringLiteral("Juros"),
                          QStringLiteral("Descontos"), QStringLiteral("id"), QStringLiteral("font")});
    // The dialog addresses its columns by number: 0 holds the check box, 1 the status, 4 the
    // value, and the hidden 7 the instalment id that Marcar and liquidar read back. Moving a
    // column means changing those places too.
    VTT->setColumnHidden(7, true);
    VTT->setColumnHidden(8, true);
    gpl->addWidget(VTT);
    l->addWidget(gp, 1);
    auto* rodape = new QHBoxLayout;
    auto* gt = new QGroupBox(QStringLiteral("Totais"));
    auto* gtl = new QFormLayout(gt);
    Edt_Total = new QLineEdit(QStringLiteral("0"));
    Edt_Total->setReadOnly(true);
    Edt_Total->setObjectName(QStringLiteral("Edt_Total"));
    gtl->addRow(QStringLiteral("Total"), Edt_Total);
    rodape->addWidget(gt);
    rodape->addStretch();
    Btn_Pagar = new QPushButton(QStringLiteral("Pagar"));
    Btn_Reembolsar = new QPushButton(QStringLiteral("Reembolsar"));
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"));
    for (QPushButton* b : {Btn_Pagar, Btn_Reembolsar, Btn_Cancelar})
        rodape->addWidget(b);
    l->addLayout(rodape);
    connect(Btn_Pagar, &QPushButton::clicked, this, [this] { Btn_PagarClick(); });
    connect(Btn_Reembolsar, &QPushButton::clicked, this, [this] { Btn_ReembolsarClick(); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The total is summed anew from all ticked rows at every change instead of being adjusted, so
    // it can't drift: ticking rows of 100 and 50 gives 150, and unticking the second gives 100. A
    // value that can't be read as money adds nothing.
    connect(VTT, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int) {
        if (it->checkState(0) == Qt::Checked)
            VTT->setCurrentItem(it);
        zel::texto::Moeda total;
        for (int i = 0; i < VTT->topLevelItemCount(); ++i) {
            QTreeWidgetItem* x = VTT->topLevelItem(i);
            if (x->checkState(0) == Qt::Checked)
                if (auto v = zel::texto::Moeda::DeTexto(RetirarPontos(x->text(4))))
                    total += *v;
        }
        Edt_Total->setText(total.Texto(2, false));
    });
}

// The account id and the query are stored first because reconstruir works from them, both here and
// again after each settlement. The query is a copy, so later filtering in the list does not alter
// an open dialog.
void TFrm_Custodia_Pagar::Carregar(int idConta, const ConsultaCustodia& c)
{
    idConta_ = idConta;
    consulta_ = c;
    zel::db::Query q(QStringLiteral(
        "SELECT a.historico, a.emissao, a.numero, "
        "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_cli_for) AS nome_cli_for, "
        "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_vendedor) AS nome_vendedor "
        "FROM contas_pagar_receber a WHERE a.id=:id"));
    q.bind("id", idConta);
    q.exec();
    if (q.next()) {
        Edt_Cliente->setText(q.value("nome_cli_for").toString());
        Edt_Historico->setText(q.value("historico").toString());
        Edt_Emissao->setText(q.value("emissao").toDate().toString(QStringLiteral("dd/MM/yyyy")));
        Edt_Numero->setText(q.value("numero").toString());
        Edt_Vendedor->setText(q.value("nome_vendedor").toString());
    }
    reconstruir();
}

void TFrm_Custodia_Pagar::reconstruir()
{
    // Filling the rows would raise itemChanged and recount the total for each of them. With the
    // signals blocked nothing recounts it, so the total is put back to "0" by hand; that is right,
    // as every row starts unticked.
    const QSignalBlocker b(VTT);
    VTT->clear();
    Edt_Total->setText(QStringLiteral("0"));
    for (const ParcelaCustodia& p : ParcelasEmCustodia(idConta_, consulta_)) {
        auto* it = new QTreeWidgetItem(VTT, QStringList{p.documento, p.status, p.numero,
                                                        p.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                                        FloatToMoeda(p.valor), QString(), QString(),
                                                        QString::number(p.id), p.vencida ? "2" : "3"});
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
        if (p.vencida)
            it->setBackground(1, kVermelho);
    }
}

// Finds the row by the id in hidden column 7 and does nothing when no row has it. Signals are left
// on, so the total follows just as it does with a click.
void TFrm_Custodia_Pagar::Marcar(int idParcela, bool on)
{
    for (int i = 0; i < VTT->topLevelItemCount(); ++i)
        if (VTT->topLevelItem(i)->text(7).toInt() == idParcela)
            VTT->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Shared by both buttons, with pagar choosing between paying and reimbursing. The dialog stays
// open afterwards, so several settlements can be made in one visit.
void TFrm_Custodia_Pagar::liquidar(bool pagar)
{
    // The ids are gathered before anything is settled, because reconstruir deletes the rows they
    // are read from.
    QVector<int> ids;
    for (int i = 0; i < VTT->topLevelItemCount(); ++i)
        if (VTT->topLevelItem(i)->checkState(0) == Qt::Checked)
            ids << VTT->topLevelItem(i)->text(7).toInt();
    if (ids.isEmpty()) {
        zel::ui::Dialogs::instance().warning(
            pagar ? QStringLiteral("Você deve selecionar ao menos uma parcela a ser paga!")
                  : QStringLiteral("Você deve selecionar ao menos uma parcela a ser reembolsada!"));
        // Returns before the rebuild, so the tree stays as it is.
        return;
    }
    QVector<int> faltando;
    if (pagar)
        PagarCustodia(ids, &faltando);
    else
        ReembolsarCustodia(ids, &faltando);
    // One message for each id reported back in faltando: with two of them the user sees the
    // warning twice.
    for (int i = 0; i < faltando.size(); ++i)
        zel::ui::Dialogs::instance().warning(QStringLiteral("Não foi possivel alterar o status da parcela!"));
    // Runs even when some ids failed: the rows are read again from the database, and all ticks and
    // the total start over.
    reconstruir();
}

void TFrm_Custodia_Pagar::Btn_PagarClick() { liquidar(true); }
void TFrm_Custodia_Pagar::Btn_ReembolsarClick() { liquidar(false); }

// --- list frame ----------------------------------------------------------------------------------

std::function<void(TFrm_Custodia_Pagar&)>& TFrm_Caixa_Custodia::AoExibir()
{
    // One hook shared by the whole program, created on the first call and empty until somebody
    // assigns it; callers therefore test it before calling.
    static std::function<void(TFrm_Custodia_Pagar&)> f;
    return f;
}

// The tree and all filter controls must exist before the closing call to Iniciar, which resets
// them and loads the first list.
TFrm_Caixa_Custodia::TFrm_Caixa_Custodia(QWidget* parent)
    : TelaFinanceira(QStringLiteral("TFrm_Caixa_Custodia"), QStringLiteral("Títulos Descontados"), parent)
{
    Btn_Pagamento = botao("Btn_Pagamento", QStringLiteral("Pagamento"));
    Btn_Pagar = botao("Btn_Pagar", QStringLiteral("Pagar"));   // no action, as it always was
    auto* l = new QFormLayout;
    CheckedComboBox_Status = new zel::ui::TCheckedComboBox;
    CheckedComboBox_Status->setObjectName(QStringLiteral("CheckedComboBox_Status"));
    l->addRow(QStringLiteral("Status"), CheckedComboBox_Status);
    auto chk = [&](const char* nome, const QString& t) {
        auto* c = new QCheckBox(t);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    Chk_TipoDocumento = chk("Chk_TipoDocumento", QStringLiteral("Tipo Documento"));
    Cmb_TipoDocumento = new QComboBox;
    l->addRow(Chk_TipoDocumento, Cmb_TipoDocumento);
    Chk_Cliente = chk("Chk_Cliente", QStringLiteral("Cliente"));
    // LinhaParte fills in the edit and button pointers passed to it, and ParDatas does so for the
    // date edits below; the connections further down depend on that.
    l->addRow(Chk_Cliente, LinhaParte("Edt_Cliente", "Btn_Cliente", Edt_Cliente, Btn_Cliente));
    Chk_Vendedor = chk("Chk_Vendedor", QStringLiteral("Vendedor"));
    l->addRow(Chk_Vendedor, LinhaParte("Edt_Vendedor", "Btn_Vendedor", Edt_Vendedor, Btn_Vendedor));
    Chk_Conta = chk("Chk_Conta", QStringLiteral("Conta"));
    Cmb_Conta = new QComboBox;
    l->addRow(Chk_Conta, Cmb_Conta);
    Chk_Emissao = chk("Chk_Emissao", QStringLiteral("Data Emissão"));
    l->addRow(Chk_Emissao);
    l->addRow(ParDatas("Edit_Emissao1", "Edit_Emissao2", Edit_Emissao1, Edit_Emissao2));
    Chk_Vencimento = chk("Chk_Vencimento", QStringLiteral("Data Vencimento"));
    l->addRow(Chk_Vencimento);
    l->addRow(ParDatas("Edit_Vencimento1", "Edit_Vencimento2", Edit_Vencimento1, Edit_Vencimento2));
    painel(NovoPainel(QStringLiteral("Filtro"), l, false));
    Btn_Filtrar = botaoFiltro("Btn_Filtrar", QStringLiteral("Filtrar"));
    Btn_Relatorio = botaoFiltro("Btn_Relatorio", QStringLiteral("Relatorio"));
    connect(Btn_Relatorio, &QPushButton::clicked, this, [this] { Relatorio(); });
    arvore({QStringLiteral("Tipo Documento"), QStringLiteral("Conta"), QStringLiteral("Cliente"), QStringLiteral("Status"),
            QStringLiteral("Número"), QStringLiteral("Vencimento"), QStringLiteral("Data Paga"),
            QStringLiteral("Valor a Receber"), QStringLiteral("Valor Recebido"), QStringLiteral("Saldo"),
            QStringLiteral("id"), QStringLiteral("font"), QStringLiteral("Data Custodia"), QStringLiteral("Borderô")},
           {cId, cFonte}, true);
    // Goes through Iniciar, so it also puts the filters back to their first values; Btn_Filtrar is
    // the one that reloads with the current ones.
    connect(Btn_Atualizar, &QPushButton::clicked, this, [this] { Iniciar(); });
    connect(Btn_Filtrar, &QPushButton::clicked, this, [this] { Filtrar(); });
    connect(Btn_Pagamento, &QPushButton::clicked, this, [this] { Btn_PagamentoClick(); });
    connect(Btn_Cliente, &QPushButton::clicked, this, [this] { EscolherParte(false, clienteId_, Edt_Cliente); });
    connect(Btn_Vendedor, &QPushButton::clicked, this, [this] { EscolherParte(true, vendedorId_, Edt_Vendedor); });
    Iniciar();
}

void TFrm_Caixa_Custodia::onClose()
{
    VTT->clear();
    // Clearing the pointer after the delete makes the next payment create a new dialog instead of
    // using the freed one.
    delete pagar;
    pagar = nullptr;
}

void TFrm_Caixa_Custodia::Iniciar()
{
    titulo_ = QStringLiteral("Títulos Descontados");
    // Emptied first because Iniciar runs again on every refresh. The order of the two entries is
    // fixed: Painel reads the open status at position 0 and the paid one at position 1.
    CheckedComboBox_Status->clearCheckItems();
    CheckedComboBox_Status->addCheckItem(QStringLiteral("Custodia Aberta"), QStringLiteral("20"), true);
    CheckedComboBox_Status->addCheckItem(QStringLiteral("Custodia Paga"), QStringLiteral("23"), false);
    // An exception while loading the combos ends only this block, and the remaining resets still
    // run. One raised by Filtrar below is reported to the user instead.
    try {
        CarregarCombo(Cmb_TipoDocumento, QStringLiteral("SELECT id, nome FROM documentos ORDER BY nome"));
        CarregarCombo(Cmb_Conta, QStringLiteral("SELECT id, nome FROM conta ORDER BY nome"));
    } catch (const std::exception&) {
    }
    for (QCheckBox* c : {Chk_Cliente, Chk_Conta, Chk_Vendedor, Chk_Emissao, Chk_TipoDocumento})
        c->setChecked(false);
    Chk_Vencimento->setChecked(true);
    // Both ends are today, so the first list covers a single due date.
    Edit_Vencimento1->setDate(QDate::currentDate());
    Edit_Vencimento2->setDate(QDate::currentDate());
    Edt_Cliente->clear();
    Edt_Vendedor->clear();
    clienteId_ = vendedorId_ = 0;
    try {
        Filtrar();
    } catch (const std::exception&) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Ocorreu um erro, atualize os registros manualmente!"));
    }
}

// A combo without a current item gives id 0. Values are copied whether or not their check box is
// ticked, with the flag stating if they are wanted.
FiltroCustodia TFrm_Caixa_Custodia::Painel() const
{
    FiltroCustodia f;
    f.custodiaAberta = CheckedComboBox_Status->isChecked(0);
    f.custodiaPaga = CheckedComboBox_Status->isChecked(1);
    f.tipoDocumento = Chk_TipoDocumento->isChecked();
    f.tipoDocumentoId = Cmb_TipoDocumento->currentIndex() >= 0 ? Cmb_TipoDocumento->currentData().toInt() : 0;
    f.cliente = Chk_Cliente->isChecked();
    f.clienteId = clienteId_;
    f.vendedor = Chk_Vendedor->isChecked();
    f.vendedorId = vendedorId_;
    f.conta = Chk_Conta->isChecked();
    f.contaId = Cmb_Conta->currentIndex() >= 0 ? Cmb_Conta->currentData().toInt() : 0;
    f.emissao = Chk_Emissao->isChecked();
    f.emissao1 = Edit_Emissao1->text();
    f.emissao2 = Edit_Emissao2->text();
    f.vencimento = Chk_Vencimento->isChecked();
    f.vencimento1 = Edit_Vencimento1->text();
    f.vencimento2 = Edit_Vencimento2->text();
    return f;
}

// Returns false after showing the message when the filter is invalid; the tree, lista_ and
// consulta_ then still belong together, all from the last filter that worked.
bool TFrm_Caixa_Custodia::Filtrar()
{
    const ConsultaCustodia c = MontarFiltroCustodia(Painel());
    if (!c.ok) {
        zel::ui::Dialogs::instance().warning(c.mensagem);
        return false;
    }
    lista_ = CarregarCustodia(c);
    // Kept only after the load has succeeded, so that the payment dialog works with the query
    // behind the rows on screen and not with controls edited since.
    consulta_ = c;
    VTT->clear();
    for (const NoCustodia& n : lista_.nos) {
        auto* raiz = new QTreeWidgetItem(VTT);
        Linha(raiz, n.raiz);
        Negrito(raiz, cTotal);
        // Source "4" paints the whole account row red, any other gives it the button colour. For
        // an instalment, source "2" reddens the status cell alone.
        if (n.raiz.F_Fonte == QLatin1String("4"))
            Pintar(raiz, cTotal, kVermelho);
        else
            Pintar(raiz, cTotal, palette().color(QPalette::Button));
        for (const TTreeDataCustodia& d : n.filhos) {
            auto* it = new QTreeWidgetItem(raiz);
            Linha(it, d);
            if (d.F_Fonte == QLatin1String("2"))
                it->setBackground(cStatus, kVermelho);
        }
        // Repeated for each account, so the last one ends up current and the payment button has a
        // row to work on right after filtering. An empty list leaves none.
        VTT->setCurrentItem(raiz);
    }
    Lbl_Totais->setText(lista_.totais);
    return true;
}

void TFrm_Caixa_Custodia::Btn_PagamentoClick()
{
    QTreeWidgetItem* it = VTT->currentItem();
    // Payment works on a whole account, so a focused instalment is exchanged for its parent, whose
    // cId column holds the account id.
    if (it && it->parent())
        it = it->parent();
    if (!it) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Antes você deve escolher um item!"));
        return;
    }
    // Created at the first payment and reused until onClose deletes it; Carregar refills it for
    // each account.
    if (!pagar)
        pagar = new TFrm_Custodia_Pagar(this);
    pagar->Carregar(it->text(cId).toInt(), consulta_);
    if (zel::ui::ExibirModal()) {
        pagar->exec();
    } else {
        // Without modal display the dialog is shown just long enough for the hook to act on it,
        // then hidden, so the call returns without waiting for a user.
        pagar->show();
        if (AoExibir())
            AoExibir()(*pagar);
        pagar->hide();
    }
    // Done however the dialog was left, since settlements may have been made before it was
    // cancelled.
    Filtrar();
}

bool TFrm_Caixa_Custodia::Relatorio()
{
    // Filters first so that an invalid panel shows its message and stops here. The report's query
    // is then built from the same controls, which keeps it in line with the rows just loaded.
    if (!Filtrar())
        return false;
    SaidaRelatorio()(GerarRelatorioCustodia(MontarFiltroCustodia(Painel())), this);
    return true;
}
