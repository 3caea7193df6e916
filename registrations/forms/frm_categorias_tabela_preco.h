#pragma once
// Price tables: the list frame ("Tabela de Preço"), the header dialog ("Tabela Preço") and the
// per-product composition screen with its calculator, and the table's print.
#include "platform/report/documento.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/cadastro_lista.h"
#include "registrations/parties/filtro.h"
#include "registrations/tabela_preco_cauculo.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zel::ui {
class DateEdit;
}

// "Tabela Preço": name, description and the validity dates of the current row of
// CDS_TabelaPreco; the dates are typed in "dd/mm/aaaa" boxes and written when saving.
class TFrm_Categorias_TabelaPreco_Update : public zel::ui::CadastroDialogo {
    Q_OBJECT
public:
    explicit TFrm_Categorias_TabelaPreco_Update(QWidget* parent = nullptr);
    zel::ui::DateEdit* Edt_DataInicio;
    zel::ui::DateEdit* Edt_DataFim;
};

// "Tabela de Preço": a product's price composition in one table. The calculator lives while the
// screen is shown.
class TFrm_Categoria_TabelaPreco_MP : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Categoria_TabelaPreco_MP(QWidget* parent = nullptr);
    ~TFrm_Categoria_TabelaPreco_MP() override;

    // The product picker (TFrm_Filtro_ProdutoPAMA.ShowForm with the current id); installed by the
    // stock area, whose picker it is.
    static std::function<TFiltro(const QString& idAtual)>& EscolherProduto();

    void FormShow();
    void Exibir();
    // Loads the stored composition of the chosen product in the chosen table (nothing until both
    // are chosen).
    void Carregar();
    void Calcular();
    void Btn_ProdutoClick();
    void Btn_BuscarUltimaNFClick();
    void Btn_SalvarClick();
    int idTabela() const;

    int id_produto = 0;
    std::unique_ptr<TTabelaPrecoCauculo> CalculoTabela;
    double p_custos_fixo = 0, p_custos_variaveis = 0, p_margem_lucro = 0;

    QComboBox* Cbx_Tabela;
    QLineEdit* Edt_Produto;
    QPushButton* Btn_Produto;
    QLineEdit *Edt_PrecoBruto, *Edt_Descontos, *Edt_ICMS, *Edt_ICMS_ST, *Edt_Frete, *Edt_IPI,
        *Edt_ICMS_Conhecimento, *Edt_OutrosAcrescimos, *Edt_PIS, *Edt_COFINS;
    QPushButton* Btn_BuscarUltimaNF;
    QLineEdit *Edt_D_ICMS, *Edt_D_PIS, *Edt_D_COFINS, *Edt_D_IRPJ, *Edt_D_Comissao, *Edt_D_Despesas;
    QLineEdit *Edt_CustoFixo, *Edt_PrecoVenda;
    QLineEdit *Edt_CustoProduto, *Edt_TotalCustosVariaveis, *Edt_MargemContribuicao, *Edt_MargemContribuicaoP,
        *Edt_Lucro, *Edt_LucroP, *Edt_Markp, *Edt_MarkpP, *Edt_Sugestao;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Fechar;
    // Every input box, in screen order.
    QList<QLineEdit*> entradas() const { return entradas_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void carregarTabelas();
    void habilitar(bool sim);
    QList<QLineEdit*> entradas_;
    QList<QLineEdit*> resultados_;
};

// The list frame TFrm_Categorias_TabelaPreco on CDS_TabelaPreco: "Novo", "Editar", "Atualizar",
// "Preços" (the composition screen) and "Relatório" (the print of the current table).
class TFrm_Categorias_TabelaPreco : public zel::ui::CadastroLista {
    Q_OBJECT
public:
    explicit TFrm_Categorias_TabelaPreco(QWidget* parent = nullptr);

    // Where the print goes: the report preview by default; tests take the document.
    static std::function<void(QWidget* dono, const zel::report::Documento& doc)>& Saida();

    QPushButton* Btn_Precos;
    QPushButton* Btn_Relatorio;
    void Btn_PrecosClick();
    void Btn_RelatorioClick();
    // The print of the current table (an empty document when the list is empty).
    zel::report::Documento Relatorio();
    TFrm_Categoria_TabelaPreco_MP* composicao() const { return composicao_; }
    void onClose() override;

private:
    QPointer<TFrm_Categoria_TabelaPreco_MP> composicao_;
};
