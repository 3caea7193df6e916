#include "notes_legacy/forms/frm_nf_cancelar.h"

#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_NF_Cancelar::TFrm_NF_Cancelar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_NF_Cancelar"));
    setWindowTitle(QStringLiteral("Informe o motivo do cancelamento"));
    resize(480, 110);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Informe o motivo do cancelamento")));
    Edt_Motivo = new QLineEdit;
    Edt_Motivo->setObjectName(QStringLiteral("Edt_Motivo"));
    Edt_Motivo->setMaxLength(255);
    l->addWidget(Edt_Motivo);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"));
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    Btn_Sair = new QPushButton(QStringLiteral("Sair"));
    Btn_Sair->setObjectName(QStringLiteral("Btn_Sair"));
    botoes->addWidget(Btn_Salvar);
    botoes->addWidget(Btn_Sair);
    l->addLayout(botoes);
    connect(Btn_Salvar, &QPushButton::clicked, this, &TFrm_NF_Cancelar::Btn_SalvarClick);
    connect(Btn_Sair, &QPushButton::clicked, this, &TFrm_NF_Cancelar::Btn_SairClick);
}

FCancelamento TFrm_NF_Cancelar::CancelamentoShow()
{
    Edt_Motivo->clear();
    resposta = FCancelamento{};
    zel::ui::Exibir(this);
    return resposta;
}

void TFrm_NF_Cancelar::Btn_SalvarClick()
{
    const QString motivo = Edt_Motivo->text();
    if (!nf20::JustificativaValida(motivo)) {
        zel::ui::Dialogs::instance().information(
            QStringLiteral("Justificativa do cancelamento deve ter no mínimo 15 caracteres!"));
        return;
    }
    resposta.f_retorno = true;
    resposta.f_motivo = motivo;
    accept();
}

void TFrm_NF_Cancelar::Btn_SairClick()
{
    resposta.f_retorno = false;
    reject();
}
