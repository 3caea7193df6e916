#include "app/db/forms/frm_config_banco.h"

#include "app/config/configuracao.h"
#include "app/db/dm_bd.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFrm_ConfigBanco::TFrm_ConfigBanco(QWidget* parent) : TFrm_ConfigBanco(DM_Bd().Configuracao(), parent) {}

TFrm_ConfigBanco::TFrm_ConfigBanco(TConfiguracao& config, QWidget* parent) : QDialog(parent), config_(config)
{
    setObjectName(QStringLiteral("Frm_ConfigBanco"));
    setWindowTitle(QStringLiteral("Banco de Dados"));
    Edt_Ip = new QLineEdit(this);
    Edt_Ip->setObjectName(QStringLiteral("Edt_Ip"));
    Edt_Porta = new QLineEdit(this);
    Edt_Porta->setObjectName(QStringLiteral("Edt_Porta"));
    Btn_Testar = new QPushButton(QStringLiteral("Testar Conexão"), this);
    Btn_Testar->setObjectName(QStringLiteral("Btn_Testar"));
    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"), this);
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Ip"), Edt_Ip);
    form->addRow(QStringLiteral("Porta"), Edt_Porta);
    auto* b = new QHBoxLayout;
    b->addWidget(Btn_Testar);
    b->addStretch();
    b->addWidget(Btn_Salvar);
    b->addWidget(Btn_Cancelar);
    form->addRow(b);
    connect(Btn_Testar, &QPushButton::clicked, this, [this] { testabanco(Edt_Ip->text(), Edt_Porta->text()); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] {
        salvaparametros();
        accept();
    });
    // "Cancelar" ends the program: it ends every event loop, the dialog's own as well.
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] {
        cancelado_ = true;
        reject();
        QCoreApplication::quit();
    });
}

bool TFrm_ConfigBanco::testabanco(const QString& ip, const QString& porta)
{
    // A connection of the dialog's own: the shared one is left as it is.
    zel::db::Connection c(QStringLiteral("zelmora_teste"));
    TConfiguracao teste = config_;
    teste.host = ip;
    teste.porta = porta;
    c.setParams(TDM_Bd::ParametrosConexao(teste, QStringLiteral("sistema")));
    try {
        c.open();
        c.close();
        zel::ui::Dialogs::instance().information(QStringLiteral("Conectado ao banco com sucesso!"));
        return true;
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().error(TDM_Bd::MensagemFalhaConexao(e));
        return false;
    }
}

void TFrm_ConfigBanco::salvaparametros()
{
    try {
        config_.GravarServidor(Edt_Ip->text(), Edt_Porta->text());
    } catch (const std::exception&) {
        zel::ui::Dialogs::instance().plain(QStringLiteral("Não foi possivel abrir o arquivo \"") + config_.arquivo() +
                                           QLatin1Char('"'));
    }
}

void TFrm_ConfigBanco::cria()
{
    config_.GravarServidor(QStringLiteral("127.0.0.1"), QStringLiteral("3307"));
}

void TFrm_ConfigBanco::incializa()
{
    if (QFile::exists(config_.arquivo())) {
        verifica();
    } else {
        Edt_Ip->setText(QStringLiteral("127.0.0.1"));
        Edt_Porta->setText(QStringLiteral("3307"));
    }
}

void TFrm_ConfigBanco::verifica()
{
    // The settings were read at start-up: the edits show them.
    Edt_Ip->setText(config_.host);
    Edt_Porta->setText(config_.porta);
}
