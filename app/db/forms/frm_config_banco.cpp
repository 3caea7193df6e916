#include "app/db/forms/frm_config_banco.h"

#include "app/db/dm_bd.h"
#include "platform/db/connection.h"
#include "platform/settings/ini_file.h"
#include "platform/dialogs/dialogs.h"

#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFrm_ConfigBanco::TFrm_ConfigBanco(QWidget* parent) : QDialog(parent)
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
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] {
        cancelado_ = true;
        reject();
    });
}

bool TFrm_ConfigBanco::testabanco(const QString& ip, const QString& porta)
{
    // A connection of the dialog's own: the shared one is left as it is.
    zel::db::Connection c(QStringLiteral("zelmora_teste"));
    zel::db::ConnectionParams p;
    p.host = ip;
    p.port = porta.toInt();
    p.database = QStringLiteral("sistema");
    p.user = ConfigBanco::Usuario();
    p.password = ConfigBanco::Senha();
    c.setParams(p);
    try {
        c.open();
        c.close();
        zel::ui::Dialogs::instance().information(QStringLiteral("Conectado ao banco com sucesso!"));
        return true;
    } catch (const std::exception&) {
        zel::ui::Dialogs::instance().error(QStringLiteral("Conexão com banco de dados falhou!"));
        return false;
    }
}

void TFrm_ConfigBanco::salvaparametros()
{
    try {
        zel::settings::IniFile ini(ConfigBanco::ConfigPath());
        ini.writeString(QStringLiteral("PARAMETRO"), QStringLiteral("ip"), Edt_Ip->text());
        ini.writeString(QStringLiteral("PARAMETRO"), QStringLiteral("porta"), Edt_Porta->text());
        ConfigBanco::Host() = Edt_Ip->text();
        ConfigBanco::Porta() = Edt_Porta->text();
    } catch (const std::exception&) {
        zel::ui::Dialogs::instance().plain(QStringLiteral("Não foi possivel abrir o arquivo \"") +
                                           ConfigBanco::ConfigPath() + QLatin1Char('"'));
    }
}

void TFrm_ConfigBanco::cria()
{
    zel::settings::IniFile ini(ConfigBanco::ConfigPath());
    ini.writeString(QStringLiteral("PARAMETRO"), QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
    ini.writeString(QStringLiteral("PARAMETRO"), QStringLiteral("porta"), QStringLiteral("3307"));
}

void TFrm_ConfigBanco::incializa()
{
    if (QFile::exists(ConfigBanco::ConfigPath())) {
        verifica();
    } else {
        Edt_Ip->setText(QStringLiteral("127.0.0.1"));
        Edt_Porta->setText(QStringLiteral("3307"));
    }
}

void TFrm_ConfigBanco::verifica()
{
    const zel::settings::IniFile ini(ConfigBanco::ConfigPath());
    ConfigBanco::Host() = ini.readString(QStringLiteral("PARAMETRO"), QStringLiteral("ip"));
    ConfigBanco::Porta() = ini.readString(QStringLiteral("PARAMETRO"), QStringLiteral("porta"));
    Edt_Ip->setText(ConfigBanco::Host());
    Edt_Porta->setText(ConfigBanco::Porta());
}
