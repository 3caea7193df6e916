#pragma once
// The manual quantity entry or exit ("Altertar quantidade saída/entrada"): a product, a type
// (its direction), a quantity and a unit value, posted through the stock procedure under the
// primary type of the direction.
#include "platform/ui/cadastro_dialogo.h"
#include "stock/movimento_manual.h"

#include <QVector>

class QComboBox;
class QLineEdit;
class QPushButton;

class TFrm_Estoque_Update_Quantidade : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Estoque_Update_Quantidade(QWidget* parent = nullptr);

    void Exibir();
    void Inicializar();   // FormShow
    void Btn_ProdutoClick();
    bool Validar();
    void Gravar();
    bool Btn_SalvarClick();
    void Btn_CancelarClick();
    int idTipo() const;

    int id_produto = 0;
    QLineEdit* Edt_Produto;
    QPushButton* Btn_Produto;
    QComboBox* Cbx_Tipo;
    QLineEdit* Edt_Quantidade;
    QLineEdit* Edt_Valor;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;
    // What the last save passed to the procedure.
    estoque::movimento::ArgumentosMovimento ultimoLancamento;

private:
    void carregarTipos();
    QVector<int> tipos_;
};
