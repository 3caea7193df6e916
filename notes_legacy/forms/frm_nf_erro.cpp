#include "notes_legacy/forms/frm_nf_erro.h"

#include "platform/ui/cadastro_dialogo.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_NF_Erro::TFrm_NF_Erro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_NF_Erro"));
    setWindowTitle(QStringLiteral("Erro"));
    resize(520, 300);
    auto* l = new QVBoxLayout(this);
    Memo = new QPlainTextEdit;
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    l->addWidget(Memo);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    Btn_Fechar = new QPushButton(QStringLiteral("Fechar"));
    Btn_Fechar->setObjectName(QStringLiteral("Btn_Fechar"));
    botoes->addWidget(Btn_Fechar);
    l->addLayout(botoes);
    connect(Btn_Fechar, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrm_NF_Erro::ShowErro(const QString& valor)
{
    Memo->setPlainText(valor);
    zel::ui::Exibir(this);
}

void MostrarErroNF(QWidget* parent, const QString& valor)
{
    auto d = std::make_unique<TFrm_NF_Erro>(parent);
    d->Memo->setPlainText(valor);
    zel::ui::ExibirELiberar(std::move(d));
}
