#pragma once
// The product list of the stock area: products with their physical balance, read one page at a
// time, filtered by bar code, code, name and type (each criterion applies while its panel is
// expanded); "Novo"/"Editar" open the product form, "Lote" the product's lot balances, "Grade"
// its stock per colour/size cell.
#include "platform/db/dataset.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/tela.h"
#include "stock/telas_estoque.h"

#include <QGroupBox>
#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
#include "stock/forms/frm_categorias_update_produtos.h"

class TFrm_Estoque_Produto : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrm_Estoque_Produto(QWidget* parent = nullptr);
    ~TFrm_Estoque_Produto() override;

    QString getTitulo() const override { return titulo; }
    void recarregar() override { Inicializar(); }
    void onClose() override;

    void Inicializar();
    bool Filtrar();   // false when a criterion was refused
    estoque::TFiltro_SQL MontarFiltro();
    void Btn_AtualizarClick() { Inicializar(); }
    void Btn_FiltroClick() { Filtrar(); }
    void Btn_NovoClick();
    void Btn_EditarClick();
    void btnLoteClick();
    void btnGradeClick();
    void Btn_AnteriorClick();
    void Btn_ProximaClick();

    QString titulo;
    zel::db::DataSet* CDS_ListaProdutos;
    QPushButton* Btn_Novo;
    QPushButton* Btn_Editar;
    QPushButton* Btn_Atualizar;
    QPushButton* btnLote;
    QPushButton* btnGrade;
    QGroupBox* Cat_CodigoBarras;
    QGroupBox* Cat_Codigo;
    QGroupBox* Cat_Nome;
    QGroupBox* Cat_Tipo;
    QGroupBox* Cat_Filtro;
    QLineEdit* Edt_CodigoBarras;
    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_Nome;
    QCheckBox* CheckBox_Mp;
    QCheckBox* CheckBox_PA;
    QPushButton* Btn_Filtro;
    QLabel* Lbl_Pg;
    QPushButton* Btn_Anterior;
    QPushButton* Btn_Proxima;
    zel::ui::DBGrid* DBGrid1;

    int registrosPorPagina = 500;
    int pagina = 0;

    // The lot balance dialog and the grid stock dialog of the product (installed by the area's
    // registration; none: the buttons do nothing).
    static std::function<void(QWidget* dono, int idProduto)>& AbrirLote();
    static std::function<void(QWidget* dono, int idProduto)>& AbrirGrade();
    TFrm_Categorias_Update_Produtos* dialogoProduto() const { return dlg_; }

private:
    void carregarPagina();
    estoque::TFiltro_SQL filtro_;
    bool haMais_ = false;
    QPointer<TFrm_Categorias_Update_Produtos> dlg_;
};
