#pragma once
// The older supplier and customer searches ("Pesquisa de fornecedor", "fvecadcli_pes"): created
// per use, they hand the chosen party back in public text fields (retorno empty: none chosen).
#include "platform/db/dataset.h"
#include "platform/ui/db_controls.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TPesquisaParticipanteLegada : public QDialog {
    Q_OBJECT
public:
    QString retorno, desc_retorno, fantasia_retorno, cnpj_retorno, uf_retorno, cod_estab;

    QComboBox* ordem;
    QLineEdit* procura;
    QPushButton* Btn_Pesquisar;
    QPushButton* Btn_Selecionar;
    QPushButton* Btn_Cancelar;
    zel::ui::DBGrid* DBGrid1;
    zel::db::DataSet* CDS_Pesquisa;

    void Btn_PesquisarClick();
    void Btn_SelecionarClick();
    void Btn_CancelarClick();

protected:
    TPesquisaParticipanteLegada(const QString& caption, const QString& tipo, QWidget* parent);
    QString tipo_;
};

class Tfcpcadfor_pes : public TPesquisaParticipanteLegada {
    Q_OBJECT
public:
    explicit Tfcpcadfor_pes(QWidget* parent = nullptr);
    void ordemChange();
};

class Tfvecadcli_pes : public TPesquisaParticipanteLegada {
    Q_OBJECT
public:
    explicit Tfvecadcli_pes(QWidget* parent = nullptr);
};
