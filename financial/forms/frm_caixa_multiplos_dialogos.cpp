/*
 * Both dialogs follow one path: showEdit clears status, loads the fields from text, runs the
 * window through exibir and reads the widgets back into a record. The save handlers check the
 * fields and set status before closing, while a refused value leaves the window open with its
 * message shown. A cancelled dialog still returns what the fields hold, so the caller has to test
 * F_retorno before using the rest.
 */
#include "financial/forms/frm_caixa_multiplos_dialogos.h"

#include "app/formatacao.h"
#include "financial/dm_caixa.h"
#include "financial/forms/frm_caixa_conta_banco.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/moeda.h"
#include "platform/ui/br_edits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using zel::ui::Dialogs;

namespace {
// Digits and the decimal comma only (backspace is always allowed).
void soValor(QLineEdit* e)
{
    // Filters typing only: "12,5" goes in, while "-3" and "1.234,50" lose their sign and dot. Text
    // such as "," or "1,2,3" still matches, so the save handlers parse the value again. The field
    // owns the validator.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), e));
}
void soInteiro(QLineEdit* e)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
}
// Tests only whether Moeda can read the text. The parsed value is dropped, and showEdit returns
// the text as typed.
bool ehNumero(const QString& t)
{
    return zel::texto::Moeda::DeTexto(t.trimmed()).has_value();
}
// In modal mode exec blocks until the dialog closes. Otherwise the hook runs between show and
// hide, on this same call, and has to call Btn_SalvarClick itself for status to become true; with
// no hook set the result counts as cancelled.
template <class D> void exibir(D* d, const std::function<void(D&)>& aoExibir)
{
    if (zel::ui::ExibirModal()) {
        d->exec();
    } else {
        d->show();
        // Calling an empty std::function throws, so an unset hook is skipped.
        if (aoExibir)
            aoExibir(*d);
        d->hide();
    }
}
} // namespace

std::function<void(TFrm_Caixa_Update_JurDes&)>& TFrm_Caixa_Update_JurDes::AoExibir()
{
    // One hook for the whole class, shared by its instances and empty until assigned through the
    // returned reference.
    static std::function<void(TFrm_Caixa_Update_JurDes&)> f;
    return f;
}

TFrm_Caixa_Update_JurDes::TFrm_Caixa_Update_JurDes(QWidget* parent) : TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Caixa_Update_JurDes"));
    setWindowTitle(QStringLiteral("Cadastro Parcelas"));
    auto* f = new QFormLayout;
    Edt_Descontos = new QLineEdit(this);
    Edt_Descontos->setObjectName(QStringLiteral("Edt_Descontos"));
    Edt_Juros = new QLineEdit(this);
    Edt_Juros->setObjectName(QStringLiteral("Edt_Juros"));
    soValor(Edt_Descontos);
    soValor(Edt_Juros);
    f->addRow(QStringLiteral("Descontos R$"), Edt_Descontos);
    f->addRow(QStringLiteral("Juros R$"), Edt_Juros);
    corpo->addLayout(f);
    connect(addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar")), &QPushButton::clicked, this,
            [this] { Btn_SalvarClick(); });
    connect(addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar")), &QPushButton::clicked, this,
            [this] { Btn_CancelarClick(); });
}

TFiltroJurDesc TFrm_Caixa_Update_JurDes::showEdit(const QString& juro, const QString& desconto)
{
    // A dialog object can be shown again, and closing the window without either button never
    // reaches the handlers, so an earlier true must not survive.
    status = false;
    Edt_Juros->setText(juro);
    Edt_Descontos->setText(desconto);
    exibir(this, AoExibir());
    // Filled by position: interest first, then discount. Both are strings, so swapping them would
    // still compile.
    return {Edt_Juros->text(), Edt_Descontos->text(), status};
}

bool TFrm_Caixa_Update_JurDes::Btn_SalvarClick()
{
    // A blank amount is accepted in this dialog and returned blank; only text that is present has
    // to parse.
    if (!Edt_Descontos->text().isEmpty() && !ehNumero(Edt_Descontos->text())) {
        Dialogs::instance().warning(QStringLiteral("Digite um valor valido no campo Descontos!"));
        return false;
    }
    if (!Edt_Juros->text().isEmpty() && !ehNumero(Edt_Juros->text())) {
        Dialogs::instance().warning(QStringLiteral("Digite um valor valido no campo Juros!"));
        return false;
    }
    status = true;
    accept();
    return true;
}

void TFrm_Caixa_Update_JurDes::Btn_CancelarClick()
{
    status = false;
    reject();
}

// ------------------------------------------------------------------------------------------

std::function<void(TFrm_Caixa_Update_Parcelas_ReceMultiplos&)>& TFrm_Caixa_Update_Parcelas_ReceMultiplos::AoExibir()
{
    static std::function<void(TFrm_Caixa_Update_Parcelas_ReceMultiplos&)> f;
    return f;
}

TFrm_Caixa_Update_Parcelas_ReceMultiplos::TFrm_Caixa_Update_Parcelas_ReceMultiplos(QWidget* parent)
    : TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Caixa_Update_Parcelas_ReceMultiplos"));
    setWindowTitle(QStringLiteral("Cadastro Parcelas"));
    auto* f = new QFormLayout;
    Edt_Numero = new QLineEdit(this);
    Edt_Numero->setObjectName(QStringLiteral("Edt_Numero"));
    soInteiro(Edt_Numero);
    Edt_Vencimento = new zel::ui::DateEdit(this);
    Edt_Vencimento->setObjectName(QStringLiteral("Edt_Vencimento"));
    Edt_Valor = new QLineEdit(this);
    Edt_Valor->setObjectName(QStringLiteral("Edt_Valor"));
    soValor(Edt_Valor);
    DBComboBox_Doc = new QComboBox(this);
    DBComboBox_Doc->setObjectName(QStringLiteral("DBComboBox_Doc"));
    f->addRow(QStringLiteral("Número"), Edt_Numero);
    f->addRow(QStringLiteral("Vencimento"), Edt_Vencimento);
    f->addRow(QStringLiteral("Valor"), Edt_Valor);
    f->addRow(QStringLiteral("Documento"), DBComboBox_Doc);
    corpo->addLayout(f);
    connect(addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar")), &QPushButton::clicked, this,
            [this] { Btn_SalvarClick(); });
    connect(addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar")), &QPushButton::clicked, this,
            [this] { Btn_CancelarClick(); });
}

TFiltroParcela TFrm_Caixa_Update_Parcelas_ReceMultiplos::showEdit(const QString& numero, const QString& vencimento,
                                                                  const QString& valor, const QString& id_doc)
{
    status = false;
    auto* docs = DM_Caixa().CDS_Documentos;
    if (!docs->active())
        docs->open();
    PreencherLookup(DBComboBox_Doc, docs);
    // Must follow PreencherLookup, which supplies the entries searched here. An id that is not in
    // the list gives index -1 and so clears the selection.
    if (!id_doc.isEmpty())
        DBComboBox_Doc->setCurrentIndex(DBComboBox_Doc->findData(id_doc.toInt()));
    // Text that is no real date in this format, such as "" or "31/02/2024", opens the dialog on
    // today's date.
    const QDate d = QDate::fromString(vencimento, QStringLiteral("dd/MM/yyyy"));
    Edt_Vencimento->setDate(d.isValid() ? d : QDate::currentDate());
    Edt_Valor->setText(valor);
    Edt_Numero->setText(numero);
    exibir(this, AoExibir());
    TFiltroParcela r;
    r.F_retorno = status;
    const int doc = IdEscolhido(DBComboBox_Doc);
    // Without a chosen document both the id and the name go back empty, never as "0".
    r.F_id_doc = doc > 0 ? QString::number(doc) : QString();
    r.F_doc = doc > 0 ? DBComboBox_Doc->currentText() : QString();
    const QDate v = Edt_Vencimento->date();
    r.F_vencimento = v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    r.F_valor = Edt_Valor->text();
    r.F_numero = Edt_Numero->text();
    return r;
}

bool TFrm_Caixa_Update_Parcelas_ReceMultiplos::Btn_SalvarClick()
{
    if (!ehNumero(Edt_Valor->text())) {
        Dialogs::instance().warning(QStringLiteral("Digite um valor valido no campo valor!"));
        return false;
    }
    if (!Edt_Vencimento->date().isValid()) {
        Dialogs::instance().warning(QStringLiteral("Digite um valor valido no campo vencimento!"));
        return false;
    }
    // The conversion is only a range check, as the text itself is returned: "3000000000" is all
    // digits but exceeds an int and is refused.
    bool ok = false;
    Edt_Numero->text().trimmed().toInt(&ok);
    if (!ok) {
        Dialogs::instance().warning(QStringLiteral("Campo número deve ser preenchido apenas com números inteiros!"));
        return false;
    }
    QString faltam;
    if (Edt_Numero->text().isEmpty())
        faltam += QStringLiteral("Número, ");
    if (Edt_Valor->text().isEmpty())
        faltam += QStringLiteral("Valor,");
    // The document has no format check above, so a missing choice is caught here.
    if (IdEscolhido(DBComboBox_Doc) <= 0)
        faltam += QStringLiteral("Documento,");
    if (!faltam.isEmpty()) {
        zel::ui::AvisarCamposObrigatorios(faltam);
        return false;
    }
    status = true;
    accept();
    return true;
}

void TFrm_Caixa_Update_Parcelas_ReceMultiplos::Btn_CancelarClick()
{
    status = false;
    reject();
}
