#pragma once
// "Pesquisa de NCM": the older NCM search, by description or by code; "&Selecionar" hands back
// the code and description of the current row.
#include "platform/db/dataset.h"
#include "platform/ui/db_controls.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class Tflfclafis_pes : public QDialog {
    Q_OBJECT
public:
    explicit Tflfclafis_pes(QWidget* parent = nullptr);

    QLineEdit* procura;
    QComboBox* ordem;   // "Descrição", "Código"
    zel::ui::DBGrid* DBGrid1;
    QPushButton* Btn_Aplicar;
    QPushButton* Btn_Selecionar;
    QPushButton* Btn_Cancelar;
    zel::db::DataSet* qry_pesquisa;
    QString retorno;        // code
    QString desc_retorno;   // description

    void Btn_AplicarClick();
    void Btn_SelecionarClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
