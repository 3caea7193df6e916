#pragma once
// The print level dialog "Nível": every row ("Todos", the default) or only the statement lines,
// groups and categories ("Raiz").
#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TfrmNivelRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNivelRelatorio(QWidget* parent = nullptr);
    QGroupBox* rgTipo;
    QRadioButton* rbTodos;
    QRadioButton* rbRaiz;
    QPushButton* btnOk;
    QPushButton* btnCancelar;
    // 0 "Todos", 1 "Raiz".
    int ItemIndex() const;
};
