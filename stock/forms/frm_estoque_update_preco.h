#pragma once
// The valued entry ("Altertar ultimo preço de venda/compra"): a product, a movement type, a unit
// value and a party, recorded as a movement that sets the product's last purchase and sale price
// without moving any quantity.
#include "platform/ui/cadastro_dialogo.h"
#include "stock/movimento_manual.h"

#include <QVector>

class QComboBox;
class QLineEdit;
class QPushButton;

class TFrm_Estoque_Update_Preco : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Estoque_Update_Preco(QWidget* parent = nullptr);

    void Exibir();
    void FormShow();
    void Btn_ProdutoClick();
    void Btn_CliForClick();
    bool Validar();
    void Gravar();
    bool Btn_SalvarClick();
    void Btn_CancelarClick();
    int idTipo() const;

    int id_produto = 0;
    int id_clifor = 0;
    QLineEdit* Edt_Produto;
    QPushButton* Btn_Produto;
    QComboBox* Cbx_Tipo;
    QLineEdit* Edt_Preco;
    QLineEdit* Edt_CliFor;
    QPushButton* Btn_CliFor;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;
    // What the last save passed to the procedure.
    estoque::movimento::ArgumentosMovimento ultimoLancamento;

protected:
    // Closing with the entry not saved asks whether to save it first.
    void closeEvent(QCloseEvent* e) override;

private:
    void carregarTipos();
    QVector<int> tipos_;
    bool pendente_ = false;
};
