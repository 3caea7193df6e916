#pragma once
// The product form ("Produto"): the product row with its fiscal data, tax rules, stock limits,
// prices with the markup rule, picture, lot and grid flags, product table, and the "Kit" tab with
// the kit's components. "Salvar" checks and stores everything in one unit of work; a new product
// gets its code, its kit link and its opening stock entry.
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "stock/produto_regras.h"

#include <QComboBox>
#include <QPointer>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TFrm_Estoque_Update_Composicao;

// A list of the rows of a look-up table (id, text) bound to an id field of a dataset; the first
// item is empty (null).
class ComboLookup : public QComboBox {
    Q_OBJECT
public:
    explicit ComboLookup(QWidget* parent = nullptr);
    void bind(zel::db::DataSet* ds, const QString& field);
    // Refills the items from a statement selecting the id and the text (a missing table: empty).
    void carregar(const QString& sql);
    void limpar();   // the "-" button: the field becomes null

private:
    void load();
    QPointer<zel::db::DataSet> ds_;
    QString field_;
    bool loading_ = false;
};

class TFrm_Categorias_Update_Produtos : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Categorias_Update_Produtos(QWidget* parent = nullptr);
    ~TFrm_Categorias_Update_Produtos() override;

    // Show the form for a new product / for product id (saldo: its physical balance from the list).
    // True when the product was saved.
    // Preencher, when given, fills the new record before the form shows (e.g. from an imported item).
    bool ShowNovo(const std::function<void(zel::db::DataSet&)>& Preencher = {});
    bool ShowEditar(int id, double saldo = 0);

    bool Validar();
    bool Salvar();   // checks and saves; true when stored
    void Btn_SalvarClick();
    void Btn_CancelarClick();
    bool FormCloseQuery();
    void Btn_NCMClick();
    void Btn_FotoClick();
    void btnVisualizarClick();
    void AoSairCustoMarkup();
    void AoSairValorVenda();
    // Kit tab
    void Btn_Kit_NovoClick();
    void Btn_Kit_EditarClick();
    void Btn_Kit_ExcluirClick();

    estoque::produto::DadosProduto* dados;
    int CodigoInserido = 0;

    QTabWidget* PageControl1;
    QLabel* Img_Foto;
    zel::ui::DBEdit* Edt_Codigo;
    zel::ui::DBEdit* Edt_CodigoBarras;
    zel::ui::DBEdit* Edt_Nome;
    zel::ui::DBEdit* Edt_Descricao;
    zel::ui::DBEdit* Edt_NCM;
    QPushButton* Btn_NCM;
    zel::ui::DBEdit* Edt_CEAN;
    zel::ui::DBEdit* Edt_CEST;
    zel::ui::DBComboBox* Cbx_TipoItem;
    ComboLookup* Cbx_SubGrupo;
    zel::ui::DBEdit* Edt_UniMedida;
    zel::ui::DBEdit* Edt_PesoUnitario;
    ComboLookup* Cbx_TributacaoSaida;
    ComboLookup* Cbx_TribCustSaida;
    ComboLookup* Cbx_TributacaoEntrada;
    ComboLookup* Cbx_TribCustEntrada;
    zel::ui::DBComboBox* Cbx_MovimentaEstoque;
    zel::ui::DBEdit* Edt_EstoqueMinimo;
    zel::ui::DBEdit* Edt_EstoqueMaximo;
    QLineEdit* Edt_SaldoFisico;
    zel::ui::DBEdit* Edt_PrecoCusto;
    zel::ui::DBEdit* Edt_Markup;
    zel::ui::DBEdit* Edt_ValorVenda;
    zel::ui::DBEdit* Edt_Foto;
    QPushButton* Btn_Foto;
    zel::ui::DBEdit* Edt_Localizacao;
    zel::ui::DBCheckBox* Chk_ControlarLote;
    zel::ui::DBComboBox* Cbx_TipoProduto;
    zel::ui::DBComboBox* Cbx_Classificacao;
    zel::ui::DBCheckBox* Chk_UtilizarGrade;
    ComboLookup* Cbx_Grade;
    QPushButton* btnVisualizar;
    ComboLookup* Cbx_TabelaProduto;
    zel::ui::DBGrid* DBGrid_Kit;
    QPushButton* Btn_Kit_Novo;
    QPushButton* Btn_Kit_Editar;
    QPushButton* Btn_Kit_Excluir;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;

    // The NCM picker (returns id and code; empty id: nothing chosen) and the grid preview; the
    // area's registration installs them.
    struct EscolhaNCM {
        bool escolhido = false;
        int id = 0;
        QString codigo;
    };
    static std::function<EscolhaNCM(QWidget* dono, const QString& idAtual)>& EscolherNCM();
    static std::function<void(QWidget* dono, int idGrade)>& VisualizarGrade();
    // Tests: the file the picture "..." would choose.
    static std::function<QString(QWidget* dono)>& EscolherArquivoFoto();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool exibir();
    void preparar();
    void carregarFoto();
    void escreverEdicoes();
    QPointer<TFrm_Estoque_Update_Composicao> dlgKit_;
    bool fechando_ = false;
};
