#pragma once
// "Cadastro de atulaização no banco de dados": adds, edits and deletes update scripts in the
// update window's pending list.
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TAtualizacao;

class Tfutaltarq_man : public QDialog {
    Q_OBJECT
public:
    explicit Tfutaltarq_man(TAtualizacao* dados, QWidget* parent = nullptr);

    QLineEdit* Edt_Versao;
    QPlainTextEdit* Mem_Instrucao;
    QPushButton* Btn_Incluir;
    QPushButton* Btn_Excluir;
    QPushButton* Btn_Salvar;

    void FormShow();
    void Btn_IncluirClick();
    // False when nothing was saved (not editing, a version that is not a number, or refused).
    bool Btn_SalvarClick();
    void Btn_ExcluirClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TAtualizacao* dados_;
};
