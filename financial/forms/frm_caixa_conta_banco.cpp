/*
 * Asks for the bank account, the payment document and the number of a payment made through a bank.
 * ShowForm loads both lists, shows the dialog and packs the fields into a TFiltroConta; the Ok
 * handler keeps the dialog open until all three are filled. The status member links the two sides:
 * only Ok sets it, and it leaves as F_retorno. The fields are returned after a cancel as well, so
 * callers must test F_retorno before using them.
 */
#include "financial/forms/frm_caixa_conta_banco.h"

#include "financial/dm_caixa.h"
#include "platform/dialogs/dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::ui::Dialogs;

void PreencherLookup(QComboBox* c, zel::db::DataSet* ds, const QString& campoTexto)
{
    c->clear();
    // A closed dataset gives an empty combo instead of being read.
    if (ds->active())
        for (int i = 0; i < ds->recordCount(); ++i)
            c->addItem(ds->valueAt(i, campoTexto).toString(), ds->valueAt(i, QStringLiteral("id")));
    // Qt selects the first item added to an empty combo, so the choice is undone to make the user
    // pick one.
    c->setCurrentIndex(-1);
}

int IdEscolhido(const QComboBox* c)
{
    if (c->currentIndex() < 0)
        return -1;
    bool ok = false;
    // An id that is null or not a number also counts as none: without the ok flag it would come
    // back as 0.
    const int id = c->currentData().toInt(&ok);
    return ok ? id : -1;
}

std::function<void(TFrm_Caixa_Conta_Banco&)>& TFrm_Caixa_Conta_Banco::AoExibir()
{
    // One hook for the whole program, handed out by reference so that a test can assign it.
    static std::function<void(TFrm_Caixa_Conta_Banco&)> f;
    return f;
}

TFrm_Caixa_Conta_Banco::TFrm_Caixa_Conta_Banco(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Caixa_Conta"));
    setWindowTitle(QStringLiteral("Pagemento Banco"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    Cb_Conta = new QComboBox(this);
    Cb_Conta->setObjectName(QStringLiteral("Cb_Conta"));
    Edt_Numero = new QLineEdit(this);
    Edt_Numero->setObjectName(QStringLiteral("Edt_Numero"));
    Cb_Documento = new QComboBox(this);
    Cb_Documento->setObjectName(QStringLiteral("Cb_Documento"));
    f->addRow(QStringLiteral("Conta"), Cb_Conta);
    f->addRow(QStringLiteral("Numero"), Edt_Numero);
    f->addRow(QStringLiteral("Forma Pagamento"), Cb_Documento);
    l->addLayout(f);
    auto* b = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Btn_Ok"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    b->addStretch();
    b->addWidget(ok);
    b->addWidget(cancelar);
    l->addLayout(b);
    connect(ok, &QPushButton::clicked, this, [this] { Btn_OkClick(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    resize(360, 150);
}

TFiltroConta TFrm_Caixa_Conta_Banco::ShowForm()
{
    auto& dm = DM_Caixa();
    dm.CDS_Conta->close();
    // Closing first makes the open fetch the accounts anew each time; the documents are opened
    // once and then reused.
    dm.CDS_Conta->open();
    if (!dm.CDS_Documentos->active())
        dm.CDS_Documentos->open();
    PreencherLookup(Cb_Conta, dm.CDS_Conta);
    PreencherLookup(Cb_Documento, dm.CDS_Documentos);
    Edt_Numero->clear();
    // The same dialog can be shown again, so an earlier Ok must not linger. Closing with Esc or
    // the window button leaves this false too.
    status = false;
    if (zel::ui::ExibirModal()) {
        exec();
    } else {
        // No event loop runs here: the hook fills the fields and calls the button handlers
        // directly, and the result is read once it returns.
        show();
        if (AoExibir())
            AoExibir()(*this);
        hide();
    }
    TFiltroConta r;
    const int conta = IdEscolhido(Cb_Conta);
    const int doc = IdEscolhido(Cb_Documento);
    // No choice (-1) becomes "0", while id 7 becomes "7".
    r.F_id_conta = conta > 0 ? QString::number(conta) : QStringLiteral("0");
    r.F_id_doc = doc > 0 ? QString::number(doc) : QStringLiteral("0");
    r.F_numerop = Edt_Numero->text();
    r.F_retorno = status;
    return r;
}

void TFrm_Caixa_Conta_Banco::Btn_OkClick()
{
    // The first check that fails shows its message and returns, so the user sees one warning at a
    // time and keeps what was typed.
    if (IdEscolhido(Cb_Conta) <= 0) {
        Dialogs::instance().warning(QStringLiteral("Você deve selecionar uma conta antes!"));
        return;
    }
    if (IdEscolhido(Cb_Documento) <= 0) {
        Dialogs::instance().warning(QStringLiteral("Você deve selecionar uma forma de pagamento!"));
        return;
    }
    if (Edt_Numero->text().isEmpty()) {
        Dialogs::instance().warning(QStringLiteral("Você deve preencher o campo Numero!"));
        return;
    }
    status = true;
    accept();
}

void TFrm_Caixa_Conta_Banco::Btn_CancelarClick()
{
    status = false;
    reject();
}
