#pragma once
// TfrmTipoSelecaoNF, "Tipo de Ação": whether an operation on the note works by its key or by a
// chosen XML file.
#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

class TfrmTipoSelecaoNF : public QDialog {
    Q_OBJECT
public:
    enum TTipoSelecao { tsChave = 0, tsXML = 1 };
    explicit TfrmTipoSelecaoNF(QWidget* parent = nullptr);

    QGroupBox* rgOpcao;
    QButtonGroup* rgOpcaoGrupo;
    QPushButton *btnOK, *btnCancelar;

    int ItemIndex() const;
};
