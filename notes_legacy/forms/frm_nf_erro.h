#pragma once
// "Erro": the text of a failure of the NF-e component, in a memo the user can read and copy.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TFrm_NF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_NF_Erro(QWidget* parent = nullptr);

    QPlainTextEdit* Memo;
    QPushButton* Btn_Fechar;

    // Puts the text in the memo and shows the dialog modally.
    void ShowErro(const QString& valor);
};

// Shows `valor` in a new error dialog over `parent`.
void MostrarErroNF(QWidget* parent, const QString& valor);
