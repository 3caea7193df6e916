#include "financial/forms/frm_caixa_update_parcelas.h"

#include "app/formatacao.h"
#include "financial/dm_caixa.h"
#include "financial/forms/frm_caixa_conta_banco.h"
#include "financial/gerador_parcelas.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/moeda.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::ui::BtnCancel;
using zel::ui::BtnYes;

TFrm_Caixa_Update_Parcelas::TFrm_Caixa_Update_Parcelas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Caixa_Update_Parcelas"));
    setWindowTitle(QStringLiteral("Cadastro Parcelas"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    auto criar = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    Edt_Numero = criar("Edt_Numero");
    Edt_Vencimento = criar("Edt_Vencimento");
    Edt_Valor = criar("Edt_Valor");
    Edt_Obs = criar("Edt_Obs");
    Edt_Obs->setMaxLength(20);
    Cb_Documento = new QComboBox(this);
    Cb_Documento->setObjectName(QStringLiteral("Cb_Documento"));
    f->addRow(QStringLiteral("Número"), Edt_Numero);
    f->addRow(QStringLiteral("Vencimento"), Edt_Vencimento);
    f->addRow(QStringLiteral("Valor"), Edt_Valor);
    f->addRow(QStringLiteral("Documento"), Cb_Documento);
    f->addRow(QStringLiteral("OBS"), Edt_Obs);
    l->addLayout(f);
    connect(Edt_Vencimento, &QLineEdit::textEdited, this, [this](const QString& t) {
        Edt_Vencimento->setText(AplicarMascara(t, QStringLiteral("99/99/9999")));
        Edt_Vencimento->setCursorPosition(Edt_Vencimento->text().size());
    });
    auto* b = new QHBoxLayout;
    auto* salvar = new QPushButton(QStringLiteral("Salvar"), this);
    salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    b->addStretch();
    b->addWidget(salvar);
    b->addWidget(cancelar);
    l->addLayout(b);
    connect(salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    resize(320, 200);
}

void TFrm_Caixa_Update_Parcelas::Exibir()
{
    auto& dm = DM_Caixa();
    auto* t = dm.CDS_Temp_Parcelas;
    if (!dm.CDS_Documentos->active())
        dm.CDS_Documentos->open();
    PreencherLookup(Cb_Documento, dm.CDS_Documentos);
    Edt_Numero->setText(t->field(QStringLiteral("numero")).asString());
    Edt_Vencimento->setText(t->field(QStringLiteral("vencimento")).asString());
    const QVariant v = t->value(QStringLiteral("valor"));
    Edt_Valor->setText(v.isNull() ? QString() : zel::texto::Moeda::DeDouble(v.toDouble()).Texto(2, false));
    Edt_Obs->setText(t->field(QStringLiteral("obs")).asString());
    const QVariant doc = t->value(QStringLiteral("id_doc"));
    Cb_Documento->setCurrentIndex(doc.isNull() ? -1 : Cb_Documento->findData(doc.toInt()));
    zel::ui::Exibir(this);
}

bool TFrm_Caixa_Update_Parcelas::Btn_SalvarClick()
{
    QString faltam;
    if (Edt_Numero->text().trimmed().isEmpty())
        faltam += QStringLiteral("Número, ");
    const QDate venc = QDate::fromString(Edt_Vencimento->text(), QStringLiteral("dd/MM/yyyy"));
    if (Edt_Vencimento->text().trimmed().isEmpty() || Edt_Vencimento->text() == QLatin1String("  /  /    "))
        faltam += QStringLiteral("Vencimento,");
    if (Edt_Valor->text().trimmed().isEmpty())
        faltam += QStringLiteral("Valor,");
    if (IdEscolhido(Cb_Documento) <= 0)
        faltam += QStringLiteral("Documento,");
    if (!faltam.isEmpty()) {
        zel::ui::AvisarCamposObrigatorios(faltam);
        return false;
    }
    // Typed text is checked before it reaches the row.
    bool okNumero = false;
    const int numero = Edt_Numero->text().trimmed().toInt(&okNumero);
    // Money typed with more places than cents is taken at the cent once, as the generator takes it.
    const auto valor = LerValorDigitado(Edt_Valor->text());
    if (!okNumero) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Campo número deve ser preenchido apenas com números inteiros!"));
        return false;
    }
    if (!venc.isValid()) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Digite um valor valido no campo vencimento!"));
        return false;
    }
    if (!valor) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Digite um valor valido no campo valor!"));
        return false;
    }
    auto* t = DM_Caixa().CDS_Temp_Parcelas;
    if (!t->editing())
        t->edit();
    t->setValue(QStringLiteral("numero"), numero);
    t->setValue(QStringLiteral("vencimento"), venc);
    t->setValue(QStringLiteral("valor"), valor->ParaDouble());
    t->setValue(QStringLiteral("id_doc"), IdEscolhido(Cb_Documento));
    t->setValue(QStringLiteral("nome_doc"), Cb_Documento->currentText());
    t->setValue(QStringLiteral("obs"), Edt_Obs->text());
    t->post();
    accept();
    return true;
}

void TFrm_Caixa_Update_Parcelas::Btn_CancelarClick()
{
    auto* t = DM_Caixa().CDS_Temp_Parcelas;
    if (t->editing())
        t->cancel();
    reject();
}

void TFrm_Caixa_Update_Parcelas::closeEvent(QCloseEvent* e)
{
    auto* t = DM_Caixa().CDS_Temp_Parcelas;
    if (!t->editing() || result() == QDialog::Accepted) {
        e->accept();
        return;
    }
    const int r = zel::ui::PerguntarSalvarAntesDeSair();
    if (r == BtnYes) {
        if (Btn_SalvarClick())
            e->accept();
        else
            e->ignore();
    } else if (r == BtnCancel) {
        e->ignore();
    } else {
        t->cancel();
        e->accept();
    }
}

void TFrm_Caixa_Update_Parcelas::keyPressEvent(QKeyEvent* e)
{
    if (!zel::ui::EscComoFechar(this, e))
        QDialog::keyPressEvent(e);
}
