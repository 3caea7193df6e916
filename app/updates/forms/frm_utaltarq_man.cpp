#include "app/updates/forms/frm_utaltarq_man.h"

#include "app/updates/atualizacao.h"
#include "platform/dialogs/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfutaltarq_man::Tfutaltarq_man(TAtualizacao* dados, QWidget* parent) : QDialog(parent), dados_(dados)
{
    setObjectName(QStringLiteral("futaltarq_man"));
    setWindowTitle(QStringLiteral("Cadastro de atulaização no banco de dados"));
    resize(600, 380);
    auto* v = new QVBoxLayout(this);
    auto* hv = new QHBoxLayout;
    hv->addWidget(new QLabel(QStringLiteral("Versão"), this));
    Edt_Versao = new QLineEdit(this);
    Edt_Versao->setObjectName(QStringLiteral("Edt_Versao"));
    hv->addWidget(Edt_Versao);
    hv->addStretch(1);
    v->addLayout(hv);
    v->addWidget(new QLabel(QStringLiteral("Instrução"), this));
    Mem_Instrucao = new QPlainTextEdit(this);
    Mem_Instrucao->setObjectName(QStringLiteral("Mem_Instrucao"));
    v->addWidget(Mem_Instrucao, 1);
    auto* hb = new QHBoxLayout;
    Btn_Incluir = new QPushButton(QStringLiteral("Incluir nova versão"), this);
    Btn_Incluir->setObjectName(QStringLiteral("Btn_Incluir"));
    Btn_Excluir = new QPushButton(QStringLiteral("Excluir a versão"), this);
    Btn_Excluir->setObjectName(QStringLiteral("Btn_Excluir"));
    Btn_Salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    Btn_Salvar->setToolTip(QStringLiteral("Gravar o registro"));
    hb->addWidget(Btn_Incluir);
    hb->addWidget(Btn_Excluir);
    hb->addStretch(1);
    hb->addWidget(Btn_Salvar);
    v->addLayout(hb);
    connect(Btn_Incluir, &QPushButton::clicked, this, [this] { Btn_IncluirClick(); });
    connect(Btn_Excluir, &QPushButton::clicked, this, [this] { Btn_ExcluirClick(); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
}

void Tfutaltarq_man::FormShow()
{
    auto& ds = dados_->CDS_Pendentes;
    if (ds.active() && !ds.isEmpty() && !ds.editing())
        ds.edit();
    Edt_Versao->clear();
    Mem_Instrucao->clear();
}

void Tfutaltarq_man::Btn_IncluirClick()
{
    if (!TAtualizacao::Permitido())
        return;
    auto& ds = dados_->CDS_Pendentes;
    if (!ds.active())
        return;
    if (ds.editing())
        ds.cancel();
    const int ultima_versao = TAtualizacao::UltimaVersao();
    ds.append();
    Edt_Versao->setText(QString::number(ultima_versao + 1));
}

bool Tfutaltarq_man::Btn_SalvarClick()
{
    auto& ds = dados_->CDS_Pendentes;
    if (!TAtualizacao::Permitido() || !ds.editing())
        return false;
    bool ok = false;
    const int versao = Edt_Versao->text().trimmed().toInt(&ok);
    if (!ok) {
        zel::ui::Dialogs::instance().error(QStringLiteral("'") + Edt_Versao->text() +
                                           QStringLiteral("' não é um valor inteiro válido"));
        return false;
    }
    try {
        ds.setValue(QStringLiteral("VERSAO"), versao);
        ds.setValue(QStringLiteral("INSTRUCAO"), Mem_Instrucao->toPlainText());
        zel::db::runUnit(ds.connection(), [&] { ds.post(); });
    } catch (const std::exception&) {
        return false;   // the row stays in edit and the boxes keep their text
    }
    Edt_Versao->clear();
    Mem_Instrucao->clear();
    return true;
}

void Tfutaltarq_man::Btn_ExcluirClick()
{
    auto& ds = dados_->CDS_Pendentes;
    if (!TAtualizacao::Permitido() || !ds.active() || ds.isEmpty())
        return;
    try {
        if (ds.editing())
            ds.cancel();
        zel::db::runUnit(ds.connection(), [&] { ds.remove(); });
    } catch (const std::exception&) {
    }
}

void Tfutaltarq_man::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}
