#pragma once
// The kit item dialog ("KIT"): one component of a kit and its quantity, on the kit rows of the
// product form (kept pending until the product is saved).
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

class QLineEdit;
class QPushButton;

class TFrm_Estoque_Update_Composicao : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    TFrm_Estoque_Update_Composicao(zel::db::DataSet* kit, QWidget* parent = nullptr);

    bool Exibir();   // true when the row was posted
    void Btn_ProdutoClick();
    bool Btn_SalvarClick();
    void Btn_CancelarClick();
    bool FormCloseQuery();

    zel::db::DataSet* CDS_Produto_Kit;
    zel::ui::DBEdit* Edt_Id;
    zel::ui::DBEdit* Edt_Produto;
    zel::ui::DBEdit* Edt_NomeProduto;
    QPushButton* Btn_Produto;
    zel::ui::DBEdit* Edt_Quantidade;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool fechando_ = false;
};
