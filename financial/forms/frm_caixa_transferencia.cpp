/*
 * Lists transfers between accounts or cash under a filter panel and records new ones through a
 * dialog. The list frame turns its panel into a query, loads the rows and redraws the tree; its
 * new-entry button resets the dialog, runs it and then filters again, so a saved transfer shows up
 * when it matches the filter. The dialog gathers its widgets into one entry structure, has it
 * validated and stored, and keeps itself open on refusal. Its pending flag, set by Novo and
 * cleared on save or cancel, decides whether closing may ask about unsaved data.
 */
#include "financial/forms/frm_caixa_transferencia.h"

#include "financial/relatorios_financeiro.h"

#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zel::financeiro;
using namespace zel::financeiro::tela;

namespace {
// Feeds the two account combos of the dialog and the one in the filter panel; Entrada and Painel
// read the chosen id back from the item data as an integer.
const QString kSemConta = QStringLiteral("SELECT id, nome FROM conta ORDER BY nome");
}

TFrm_Caixa_Transferencia_Update::TFrm_Caixa_Transferencia_Update(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrm_Caixa_Transferencia_Update"));
    setWindowTitle(QStringLiteral("Transferencia"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    Edt_Data = new QLineEdit;
    // Read-only, so the date stays the one Novo writes, in the same dd/MM/yyyy format that Entrada
    // parses.
    Edt_Data->setReadOnly(true);
    Edt_Historico = new QLineEdit;
    Edt_Historico->setMaxLength(50);
    Edt_Numero = new QLineEdit;
    // The upper bound is the largest 32-bit signed integer. A validator does not stop the field
    // from being empty, so Entrada can still pass on an empty number.
    Edt_Numero->setValidator(new QIntValidator(0, 2147483647, Edt_Numero));
    Edt_Valor = new zel::ui::NumberEdit(2);
    for (auto [w, n] : {std::pair<QLineEdit*, const char*>{Edt_Data, "Edt_Data"}, {Edt_Historico, "Edt_Historico"},
                        {Edt_Numero, "Edt_Numero"}, {Edt_Valor, "Edt_Valor"}})
        w->setObjectName(QLatin1String(n));
    f->addRow(QStringLiteral("Data"), Edt_Data);
    f->addRow(QStringLiteral("Histórico"), Edt_Historico);
    f->addRow(QStringLiteral("Número"), Edt_Numero);
    f->addRow(QStringLiteral("Valor"), Edt_Valor);
    l->addLayout(f);
    // Builds one side of the transfer. The combo and check box are taken by reference to the
    // member pointers, so each call fills the members of its own side.
    auto lado = [&](const QString& titulo, QComboBox*& cmb, QCheckBox*& chk, const char* nc, const char* nk) {
        auto* g = new QGroupBox(titulo);
        auto* gl = new QFormLayout(g);
        cmb = new QComboBox;
        cmb->setObjectName(QLatin1String(nc));
        chk = new QCheckBox(QStringLiteral("Caixa"));
        chk->setObjectName(QLatin1String(nk));
        gl->addRow(QStringLiteral("Conta"), cmb);
        gl->addRow(QString(), chk);
        l->addWidget(g);
    };
    lado(QStringLiteral("Débito"), Cmb_ContaDebito, Chk_CaixaDebito, "Cmb_ContaDebito", "Chk_CaixaDebito");
    lado(QStringLiteral("Crédito"), Cmb_ContaCredito, Chk_CaixaCredito, "Cmb_ContaCredito", "Chk_CaixaCredito");
    auto* b = new QHBoxLayout;
    b->addStretch();
    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"));
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"));
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    b->addWidget(Btn_Salvar);
    b->addWidget(Btn_Cancelar);
    l->addLayout(b);
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    // Taken once all the fields exist; closeEvent asks it whether anything was altered.
    retrato_ = new zel::ui::RetratoJanela(this);
}

// Must run before each showing, because the frame keeps one dialog and reuses it: without this the
// previous transfer would still be filled in.
void TFrm_Caixa_Transferencia_Update::Novo()
{
    CarregarCombo(Cmb_ContaDebito, kSemConta);
    CarregarCombo(Cmb_ContaCredito, kSemConta);
    Edt_Data->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    Edt_Historico->clear();
    Edt_Numero->clear();
    Edt_Valor->clear();
    Chk_CaixaDebito->setChecked(false);
    Chk_CaixaCredito->setChecked(false);
    // Arms the question in closeEvent. The id goes back to 0 so that idGravado does not report the
    // transfer saved before this one.
    pendente_ = true;
    id_ = 0;
}

TransferenciaEntrada TFrm_Caixa_Transferencia_Update::Entrada() const
{
    TransferenciaEntrada t;
    t.data = QDate::fromString(Edt_Data->text(), QStringLiteral("dd/MM/yyyy"));
    t.numero = Edt_Numero->text();
    t.historico = Edt_Historico->text();
    t.valor = Edt_Valor->text();
    // With no account selected the index is -1 and the id becomes 0.
    t.idDebito = Cmb_ContaDebito->currentIndex() >= 0 ? Cmb_ContaDebito->currentData().toInt() : 0;
    t.idCredito = Cmb_ContaCredito->currentIndex() >= 0 ? Cmb_ContaCredito->currentData().toInt() : 0;
    t.caixaDebito = Chk_CaixaDebito->isChecked();
    t.caixaCredito = Chk_CaixaCredito->isChecked();
    return t;
}

bool TFrm_Caixa_Transferencia_Update::Btn_SalvarClick()
{
    // Read before the combos are cleared below, so this copy keeps the account that was selected.
    // After a refusal, a second attempt reads 0 for a side marked as cash.
    TransferenciaEntrada t = Entrada();
    const QString faltando = ValidarTransferencia(t);
    // The account of a side marked cash is cleared whether the entry is valid or not.
    if (t.caixaDebito)
        Cmb_ContaDebito->setCurrentIndex(-1);
    if (t.caixaCredito)
        Cmb_ContaCredito->setCurrentIndex(-1);
    if (!faltando.isEmpty()) {
        zel::ui::Dialogs::instance().warning(MensagemCampos(faltando));
        return false;
    }
    // A failure while storing is shown and leaves the dialog open with pendente_ still set, so the
    // user can try again or be asked on closing.
    try {
        id_ = GravarTransferencia(t);
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        return false;
    }
    // Cleared before the dialog closes, so that a later close event has nothing to ask.
    pendente_ = false;
    accept();
    return true;
}

// Cancelling is an explicit choice to discard, so the flag is dropped and no question follows.
void TFrm_Caixa_Transferencia_Update::Btn_CancelarClick()
{
    pendente_ = false;
    reject();
}

void TFrm_Caixa_Transferencia_Update::closeEvent(QCloseEvent* e)
{
    // Nothing typed since the dialog was shown: nothing to ask.
    if (!pendente_ || !retrato_->alterado()) {
        pendente_ = false;
        e->accept();
        return;
    }
    const int r = zel::ui::Dialogs::instance().confirm(
        QStringLiteral("Você está no meio de uma inserção ou alteração de dados! \r\r"
                       "Deseja salvar os registros antes de sair?"),
        QStringLiteral("Confirmação"), zel::ui::BtnYes | zel::ui::BtnNo | zel::ui::BtnCancel);
    // Saving goes through the same path as the button; a refused save also refuses the close,
    // which keeps the typed data on screen.
    if (r == zel::ui::BtnYes) {
        if (Btn_SalvarClick())
            e->accept();
        else
            e->ignore();
    } else if (r == zel::ui::BtnNo) {
        pendente_ = false;
        e->accept();
    } else {
        e->ignore();
    }
}

std::function<void(TFrm_Caixa_Transferencia_Update&)>& TFrm_Caixa_Transferencia::AoExibir()
{
    // One handler shared by all frames, returned by reference so that a caller can assign it. It
    // starts empty, which Btn_NovoClick tests before calling it.
    static std::function<void(TFrm_Caixa_Transferencia_Update&)> f;
    return f;
}

TFrm_Caixa_Transferencia::TFrm_Caixa_Transferencia(QWidget* parent)
    : TelaFinanceira(QStringLiteral("TFrm_Caixa_Transferencia"), QStringLiteral("Transferencia"), parent)
{
    Btn_Novo = botao("Btn_Novo", QStringLiteral("Novo"));
    auto* l = new QFormLayout;
    Cmb_Tipo = new QComboBox;
    Cmb_Tipo->setObjectName(QStringLiteral("Cmb_Tipo"));
    Cmb_Tipo->addItems({QStringLiteral("Credito"), QStringLiteral("Debito"), QStringLiteral("Todos")});
    l->addRow(QStringLiteral("Tipo"), Cmb_Tipo);
    Chk_Conta = new QCheckBox(QStringLiteral("Conta"));
    Chk_Conta->setObjectName(QStringLiteral("Chk_Conta"));
    Cmb_Conta = new QComboBox;
    Cmb_Conta->setObjectName(QStringLiteral("Cmb_Conta"));
    l->addRow(Chk_Conta, Cmb_Conta);
    Chk_Numero = new QCheckBox(QStringLiteral("Número"));
    Chk_Numero->setObjectName(QStringLiteral("Chk_Numero"));
    Edt_Numero = new QLineEdit;
    Edt_Numero->setObjectName(QStringLiteral("Edt_Numero"));
    l->addRow(Chk_Numero, Edt_Numero);
    Chk_Data = new QCheckBox(QStringLiteral("Data"));
    Chk_Data->setObjectName(QStringLiteral("Chk_Data"));
    l->addRow(Chk_Data);
    Edit_De = new zel::ui::DateEdit;
    Edit_Ate = new zel::ui::DateEdit;
    Edit_De->setObjectName(QStringLiteral("Edit_De"));
    Edit_Ate->setObjectName(QStringLiteral("Edit_Ate"));
    l->addRow(QStringLiteral("De:"), Edit_De);
    l->addRow(QStringLiteral("Até:"), Edit_Ate);
    painel(NovoPainel(QStringLiteral(" Filtros"), l, false));
    Btn_Filtrar = botaoFiltro("Btn_Filtrar", QStringLiteral("Filtrar"));
    Btn_Relatorio = botaoFiltro("Btn_Relatorio", QStringLiteral("Relatório"));
    connect(Btn_Relatorio, &QPushButton::clicked, this, [this] { Relatorio(); });
    // The column order is shared with Filtrar, which fills nine texts per row in this sequence:
    // Histórico is 2, widened below, Valor is 3, right-aligned there, and ID is 8.
    arvore({QStringLiteral("Data"), QStringLiteral("Número"), QStringLiteral("Histórico"), QStringLiteral("Valor"),
            QStringLiteral("Conta Debito"), QStringLiteral("Contabil Debito"), QStringLiteral("Conta Credito"),
            QStringLiteral("Contabil Credito"), QStringLiteral("ID")},
           {5, 7, 8}, false);
    VTT->setRootIsDecorated(false);
    VTT->setColumnWidth(2, 260);
    connect(Btn_Atualizar, &QPushButton::clicked, this, [this] { Filtrar(); });
    connect(Btn_Filtrar, &QPushButton::clicked, this, [this] { Filtrar(); });
    connect(Btn_Novo, &QPushButton::clicked, this, [this] { Btn_NovoClick(); });
    // Last, because it fills the widgets and the tree created above.
    Iniciar();
}

void TFrm_Caixa_Transferencia::onClose()
{
    VTT->clear();
    delete entrada;
    // Reset so that the next Btn_NovoClick builds a new dialog instead of using the deleted one.
    entrada = nullptr;
}

void TFrm_Caixa_Transferencia::Iniciar()
{
    titulo_ = QStringLiteral("Transferencia");
    // A failure loading the accounts does not stop the rest: the defaults are still set and the
    // list is still filtered.
    try {
        CarregarCombo(Cmb_Conta, kSemConta);
    } catch (const std::exception&) {
    }
    Edit_De->setDate(QDate::currentDate());
    Edit_Ate->setDate(QDate::currentDate());
    Cmb_Tipo->setCurrentIndex(2);
    Chk_Conta->setChecked(false);
    Chk_Numero->setChecked(false);
    Chk_Data->setChecked(true);
    try {
        Filtrar();
    } catch (const std::exception&) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Ocorreu um erro, atualize os registros manualmente!"));
    }
}

// Copies the panel as it stands, including values whose check box is off; the flags travel beside
// them.
FiltroTransferencia TFrm_Caixa_Transferencia::Painel() const
{
    FiltroTransferencia f;
    f.tipo = Cmb_Tipo->currentIndex() >= 0 ? Cmb_Tipo->currentText() : QString();
    f.conta = Chk_Conta->isChecked();
    f.contaId = Cmb_Conta->currentIndex() >= 0 ? Cmb_Conta->currentData().toInt() : 0;
    f.numero = Chk_Numero->isChecked();
    f.numeroTexto = Edt_Numero->text();
    f.data = Chk_Data->isChecked();
    f.de = Edit_De->text();
    f.ate = Edit_Ate->text();
    return f;
}

bool TFrm_Caixa_Transferencia::Filtrar()
{
    const ConsultaTransferencia c = MontarFiltroTransferencia(Painel());
    if (!c.ok) {
        zel::ui::Dialogs::instance().warning(c.mensagem);
        return false;
    }
    // Loaded before the tree is cleared, so a refused filter or a failing query leaves the earlier
    // rows on screen.
    const QVector<LinhaTransferencia> v = CarregarTransferencias(c);
    VTT->clear();
    for (const LinhaTransferencia& l : v) {
        auto* it = new QTreeWidgetItem(VTT, QStringList{l.F_DATA, l.F_NUMERO, l.F_HISTORICO, l.F_VALOR, l.F_CONTADEB,
                                                        l.F_CONTABILDEB, l.F_CONTACRED, l.F_CONTABILCRED, l.F_ID});
        it->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        // Each row becomes current in turn, so the last one ends up selected.
        VTT->setCurrentItem(it);
    }
    return true;
}

void TFrm_Caixa_Transferencia::Btn_NovoClick()
{
    if (!entrada)
        entrada = new TFrm_Caixa_Transferencia_Update(this);
    entrada->Novo();
    // In modal mode exec blocks until the dialog closes. Otherwise it is only shown for the
    // duration of the AoExibir handler and then hidden.
    if (zel::ui::ExibirModal()) {
        entrada->exec();
    } else {
        entrada->show();
        if (AoExibir())
            AoExibir()(*entrada);
        entrada->hide();
    }
    // Runs after a cancel as well as after a save.
    Filtrar();
}

bool TFrm_Caixa_Transferencia::Relatorio()
{
    // Filtering first refreshes the list and shows the warning for a bad filter; the report then
    // builds its query from the same panel.
    if (!Filtrar())
        return false;
    SaidaRelatorio()(GerarRelatorioTransferencia(MontarFiltroTransferencia(Painel())), this);
    return true;
}
