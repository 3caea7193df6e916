#pragma once
// Users: the list frame of the registrations area, the administrator's user editor with one box
// per permission, and the own-password form of everyone else.
#include "app/login/usuarios.h"
#include "platform/ui/db_controls.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <vector>

class QLineEdit;
class QPushButton;
class QCheckBox;

class TFrm_Login_Update_ADM : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Login_Update_ADM(QWidget* parent = nullptr);

    zel::ui::DBEdit* nome;
    zel::ui::DBEdit* login;
    QLineEdit* edt_senha;
    QLineEdit* Edt_SenhaConf;
    QCheckBox* ckbHabilitarTodos;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;

    struct Permissao {
        QString caption;
        QStringList columns;
        QCheckBox* box;
    };
    std::vector<Permissao> permissoes;
    QCheckBox* caixa(const QString& caption) const;

    void FormShow();
    void AtribuiPermissoes(const QString& valor);
    void Btn_SalvarClick();
    bool ValidaCampos();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void carregarCaixas();
};

class TFrm_Login_Update_User : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Login_Update_User(QWidget* parent = nullptr);
    QLineEdit* Edt_Antiga;
    QLineEdit* Edt_Senha;
    QLineEdit* Edt_SenhaConf;
    QPushButton* Button1;
    QPushButton* Btn_Cancelar;

    void FormShow();
    void Button1Click();
    bool ValidaCampos();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

class TFrm_Login : public QWidget {
    Q_OBJECT
public:
    explicit TFrm_Login(QWidget* parent = nullptr);
    ~TFrm_Login() override;

    zel::ui::DBGrid* grid;
    QPushButton* Button2;       // "Novo"
    QPushButton* Btn_Editar;    // "Editar"

    void CarregaUsuarios();
    QString getTitulo() const { return titulo_; }
    // Reloads the users and makes the list visible (apart from QWidget::show, which it must not hide).
    void mostrar();
    void onClose();
    void Button2Click();
    void Btn_EditarClick();

    TFrm_Login_Update_ADM* editor() const { return adm_; }
    TFrm_Login_Update_User* senhaForm() const { return user_; }
    // Tests drive the dialogs without a modal loop.
    static inline bool showModal = true;

private:
    void abrirEditor(Usuarios::Editor editor);
    QString titulo_;
    QPointer<TFrm_Login_Update_ADM> adm_;
    QPointer<TFrm_Login_Update_User> user_;
};
