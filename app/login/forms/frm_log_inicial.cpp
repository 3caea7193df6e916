/*
 * Login dialog that ties a chosen company to its database and checks the user there. Showing it
 * rebuilds the company list, with the database names kept in FListaBancos in the same order as the
 * combo entries. A login attempt turns the company into an index, connects DM_Bd, authenticates
 * against CDS_Log, loads the permissions and then accepts. A refused or failed step leaves the
 * dialog open for another try.
 */
#include "app/login/forms/frm_log_inicial.h"

#include "app/config/configuracao.h"
#include "app/core/sistema_global.h"
#include "app/db/dm_bd.h"
#include "app/login/usuarios.h"
#include "platform/dialogs/dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// config is held by reference and read at each FormShow, so it must outlive the dialog.
TFrm_Log_Inicial::TFrm_Log_Inicial(const TConfiguracao& config, QWidget* parent) : QDialog(parent), config_(config)
{
    setObjectName(QStringLiteral("Frm_Log_Inicial"));
    setWindowTitle(QStringLiteral("Login"));
    setFixedSize(393, 303);
    cbEmpresa = new QComboBox(this);
    cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));
    cbEmpresa->setEditable(true);
    Edt_Login = new QLineEdit(this);
    Edt_Login->setObjectName(QStringLiteral("Edt_Login"));
    Edt_Senha = new QLineEdit(this);
    Edt_Senha->setObjectName(QStringLiteral("Edt_Senha"));
    Edt_Senha->setEchoMode(QLineEdit::Password);
    Btn_Logar = new QPushButton(QStringLiteral("Logar"), this);
    Btn_Logar->setObjectName(QStringLiteral("Btn_Logar"));
    Button1 = new QPushButton(QStringLiteral("Fechar"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Empresa"), cbEmpresa);
    form->addRow(QStringLiteral("Login"), Edt_Login);
    form->addRow(QStringLiteral("Senha"), Edt_Senha);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_Logar);
    buttons->addWidget(Button1);
    auto* top = new QVBoxLayout(this);
    // In place of the background picture: the program's name over the login fields.
    auto* marca = new QLabel(QStringLiteral("Zelmora"), this);
    marca->setObjectName(QStringLiteral("Lbl_Marca"));
    marca->setAlignment(Qt::AlignCenter);
    QFont f = marca->font();
    f.setPointSize(f.pointSize() * 3);
    f.setBold(true);
    marca->setFont(f);
    top->addStretch();
    top->addWidget(marca);
    top->addStretch();
    top->addLayout(form);
    top->addLayout(buttons);

    // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them.
    // With that off, Enter in the password box is what logs in.
    Btn_Logar->setAutoDefault(false);
    Button1->setAutoDefault(false);
    // Exceptions are caught here so that they don't escape into Qt's event loop; SilentAbort ends
    // the attempt without a message.
    connect(Btn_Logar, &QPushButton::clicked, this, [this] {
        try {
            Btn_LogarClick();
        } catch (const zel::ui::SilentAbort&) {
        } catch (const std::exception& e) {
            zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the password box logs in.
    connect(Edt_Senha, &QLineEdit::returnPressed, Btn_Logar, &QPushButton::click);
}

void TFrm_Log_Inicial::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
    raise();
    activateWindow();
}

void TFrm_Log_Inicial::FormShow()
{
    FListaBancos.clear();
    cbEmpresa->clear();
    // Both lists grow together: entry i of the combo must belong to FListaBancos[i].
    for (const TEmpresaConfig& e : config_.empresas) {
        FListaBancos << e.base;
        cbEmpresa->addItem(e.nome);
    }
    // Without configured companies one entry remains, leading to the database "sistema", so a
    // login can still be tried.
    if (cbEmpresa->count() == 0) {
        cbEmpresa->addItem(QStringLiteral("Empresa Padrão"));
        FListaBancos << QStringLiteral("sistema");
    }
    cbEmpresa->setCurrentIndex(0);
    // The company box takes typing: the user's first keys go to the login instead.
    Edt_Login->setFocus();
}

void TFrm_Log_Inicial::Btn_LogarClick()
{
    auto& dlg = zel::ui::Dialogs::instance();
    // A company typed rather than chosen has no database: the first entry's is kept.
    int idx = cbEmpresa->currentIndex();
    // The editable combo can append typed text as a new item on Enter. With two companies that
    // item gets index 2, outside FListaBancos, so the text is looked up again and refused below
    // unless it matches a listed company.
    if (idx < 0 || idx >= FListaBancos.size() || cbEmpresa->currentText() != cbEmpresa->itemText(idx))
        idx = cbEmpresa->findText(cbEmpresa->currentText());
    if (idx < 0 || idx >= FListaBancos.size()) {
        dlg.warning(QStringLiteral("Selecione uma empresa da lista."));
        return;
    }
    // The name is set before Conecta, and both run before the check for empty fields.
    DM_Bd().base_dados = FListaBancos[idx];
    DM_Bd().Conecta(true, true);

    if (Edt_Login->text().isEmpty() || Edt_Senha->text().isEmpty()) {
        dlg.information(QStringLiteral("Preencha todos os campos antes de continuar"));
        return;
    }
    zel::db::DataSet& log = *DM_Bd().CDS_Log;
    if (!Usuarios::Autenticar(log, Edt_Login->text(), Edt_Senha->text())) {
        dlg.information(QStringLiteral("Login ou senha Incorreto!"));
        return;
    }
    Sistema_Global().getDadosPermissoes();
    // Set after the permissions are loaded: an exception there leaves Logado false and the dialog
    // open.
    logado_ = true;
    Usuarios::Encerrar(log);
    accept();
}
