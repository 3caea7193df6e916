#pragma once
// The stock movement list: movements of a date range (today by default), optionally of one type,
// one product and one party, with the buttons "Grade" (the movement's grid cells) and
// "Inventario" (the inventory dialog).
#include "platform/db/dataset.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/tela.h"
#include "stock/telas_estoque.h"

#include <QPointer>
#include <QVector>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
#include "stock/forms/frm_inventario.h"
#include "stock/forms/frm_estoque_update_preco.h"
#include "stock/forms/frm_estoque_update_quantidade.h"

class TFrm_Estoque_Movimento : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrm_Estoque_Movimento(QWidget* parent = nullptr);
    ~TFrm_Estoque_Movimento() override;

    QString getTitulo() const override { return titulo; }
    void recarregar() override { Inicializar(); }
    void onClose() override;

    void Inicializar();
    void CarregarTipos();
    bool Filtrar();
    void Btn_ProdutoClick();
    void Btn_CliForClick();
    void btnGradeClick();
    void Btn_InventarioClick();
    void Btn_QuantidadeClick();   // the hidden "X"
    void Btn_PrecoClick();        // the hidden "Alterar Ult. Preço"

    QString titulo;
    int id_produt = 0;
    int id_clifor = 0;
    QVector<int> TiposIdArray;
    zel::db::DataSet* CDS_MovimentoEstoque;

    QPushButton* Btn_Atualizar;
    QPushButton* btnGrade;
    QPushButton* Btn_Preco;        // "Alterar Ult. Preço", never visible
    QPushButton* Btn_Quantidade;   // "X", never visible
    QLineEdit* Edit_Data1;
    QLineEdit* Edit_Data2;
    QCheckBox* CheckBox_Tipo;
    QComboBox* ComboBox_Tipos;
    QCheckBox* CheckBox_Produto;
    QLineEdit* Edt_Produto;
    QPushButton* Btn_Produto;
    QCheckBox* CheckBox_CliFor;
    QLineEdit* Edt_CliFor;
    QPushButton* Btn_CliFor;
    QPushButton* Btn_Inventario;
    QPushButton* Btn_Filtrar;
    zel::ui::DBGrid* DBGrid1;

    // The party picker (id and name) and the grid cells of a movement; installed by the area.
    static std::function<void(QWidget* dono, int idProduto, int idMovimento)>& AbrirGrade();
    TFrm_Inventario* dialogoInventario() const { return inventario_; }
    TFrm_Estoque_Update_Quantidade* dialogoQuantidade() const { return quantidade_; }
    TFrm_Estoque_Update_Preco* dialogoPreco() const { return preco_; }

private:
    QPointer<TFrm_Inventario> inventario_;
    QPointer<TFrm_Estoque_Update_Quantidade> quantidade_;
    QPointer<TFrm_Estoque_Update_Preco> preco_;
};
