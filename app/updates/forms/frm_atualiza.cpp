#include "app/updates/forms/frm_atualiza.h"

#include "app/updates/forms/frm_utaltarq_man.h"
#include "app/util_excecao.h"
#include "platform/ui/db_controls.h"
#include "platform/dialogs/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

Tfatualiza::Tfatualiza(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fatualiza"));
    setWindowTitle(QStringLiteral("Atualização do Sistema"));
    resize(760, 460);
    auto* v = new QVBoxLayout(this);
    DBGrid1 = new zel::ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->bind(&dados.CDS_Pendentes, {{QStringLiteral("VERSAO"), QStringLiteral("Versão"), 50},
                                         {QStringLiteral("INSTRUCAO"), QStringLiteral("Instrução"), 1500}});
    v->addWidget(DBGrid1, 1);
    Lbl_Quantidade = new QLabel(this);
    Lbl_Quantidade->setObjectName(QStringLiteral("Lbl_Quantidade"));
    v->addWidget(Lbl_Quantidade);
    auto* h = new QHBoxLayout;
    Btn_Cadastro = new QPushButton(QStringLiteral("Cadastro de atualizações"), this);
    Btn_Cadastro->setObjectName(QStringLiteral("Btn_Cadastro"));
    Btn_Cadastro->setToolTip(QStringLiteral("Cadastrar atualizações"));
    Btn_Processar = new QPushButton(QStringLiteral("Processar atualizações"), this);
    Btn_Processar->setObjectName(QStringLiteral("Btn_Processar"));
    Btn_Processar->setToolTip(QStringLiteral("Processar atualizações"));
    h->addWidget(Btn_Cadastro);
    h->addStretch(1);
    h->addWidget(Btn_Processar);
    v->addLayout(h);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar2 = new QStatusBar(this);
    StatusBar2->setObjectName(QStringLiteral("StatusBar2"));
    StatusBar2->setSizeGripEnabled(false);
    v->addWidget(StatusBar1);
    v->addWidget(StatusBar2);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(Btn_Processar, &QPushButton::clicked, this, [this] { Btn_ProcessarClick(); });
    connect(Btn_Cadastro, &QPushButton::clicked, this, [this] { Btn_CadastroClick(); });
    executarModal = [](QDialog& d) { d.exec(); };
}

Tfatualiza::~Tfatualiza() = default;

void Tfatualiza::FormShow()
{
    try {
        dados.abrir();
    } catch (const std::exception& e) {
        TUtil::TratarExcecao(e);
        return;
    }
    StatusBar1->showMessage(QStringLiteral("Empresa: ") + QString::number(dados.empresaId) +
                            QStringLiteral("   Cliente: ") + dados.codCliente);
    StatusBar2->showMessage(QStringLiteral("Versão do banco de dados: ") + dados.versaoAtual);
    Lbl_Quantidade->setText(QStringLiteral("Atualizações a serem processadas: ") + QString::number(dados.pendentes()));
}

void Tfatualiza::Btn_CadastroClick()
{
    Tfutaltarq_man f(&dados, this);
    executarModal(f);
}

void Tfatualiza::Btn_ProcessarClick()
{
    Btn_Processar->setEnabled(false);
    Timer1->start();
}

TAtualizacao::Resultado Tfatualiza::Timer1Timer()
{
    Timer1->stop();
    TAtualizacao::Resultado r;
    try {
        r = dados.processar();
    } catch (const std::exception& e) {
        TUtil::TratarExcecao(e);
        return r;
    }
    if (!r.mensagem.isEmpty()) {
        if (r.erro)
            zel::ui::Dialogs::instance().warning(r.mensagem);
        else
            zel::ui::Dialogs::instance().plain(r.mensagem);
    }
    return r;
}

void Tfatualiza::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void Tfatualiza::closeEvent(QCloseEvent* e)
{
    dados.fechar();
    QDialog::closeEvent(e);
}
