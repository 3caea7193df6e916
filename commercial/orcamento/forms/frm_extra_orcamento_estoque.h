#pragma once
// "Orçamento": the quote list frame with its editor ("Cadastro de Orçamentos") and line editor
// ("Cadastro de Itens").
#include "platform/report/documento.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/tela.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

class TFrm_Extra_Orcamento_Cadastro_Itens : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Extra_Orcamento_Cadastro_Itens(QWidget* parent = nullptr);
    QLineEdit* Edt_Produto;
    QPushButton *Btn_Produto, *Btn_Salvar, *Btn_Cancelar;
    zel::ui::DBComboBox* DBLookup_Tabela;
    zel::ui::DBEdit *DBEdit_ValorUnitario, *DBEdit_Quantidade, *DBEdit_Total;
    void FormShow();
    void Btn_ProdutoClick();
    bool Btn_SalvarClick();
    void Btn_CancelarClick();
};

class TFrm_Extra_Orcamento_Cadastro_Update : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Extra_Orcamento_Cadastro_Update(QWidget* parent = nullptr);
    QLineEdit *Edt_Vendedor, *Edt_Cliente;
    QPushButton *Btn_Vendedor, *Btn_Cliente, *Btn_NovoItem, *Btn_EditarItem, *Btn_ExcluirItem, *Btn_Salvar, *Btn_Cancelar;
    zel::ui::DBComboBox* DBCombo_Status;
    zel::ui::DBEdit *DBEdit_Numero, *DBEdit_Data, *DBEdit_PrazoEntrega, *DBEdit_Validade, *DBEdit_AprovadoEm,
        *DBEdit_AprovadoPor, *DBEdit_TotalProduto, *DBEdit_Desconto, *DBEdit_Acrescimo, *DBEdit_Total, *DBEdit_Frete,
        *DBEdit_Pagamento, *DBEdit_Informacao, *DBEdit_Garantia;
    zel::ui::DBMemo* DBMemo_Observacao;
    zel::ui::DBGrid* DBGrid_Itens;
    TFrm_Extra_Orcamento_Cadastro_Itens* itens = nullptr;

    void novoShow();
    void editShow();
    void AjustarEdicaoPorStatus();
    bool Btn_SalvarClick();
    void Btn_CancelarClick();
    void Btn_NovoItemClick();
    void Btn_EditarItemClick();
    void Btn_ExcluirItemClick();
    void Escolher(const QString& tipo);   // "vendedor" or "cliente"

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void escreverEditores();
    bool salvar();
};

class TFrm_Extra_Orcamento_Estoque : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrm_Extra_Orcamento_Estoque(QWidget* parent = nullptr);
    QString getTitulo() const override { return QStringLiteral("Orçamento"); }
    void recarregar() override { CarregarOrcamentos(); }
    void onClose() override;
    QPushButton *Btn_Novo, *Btn_Editar, *Btn_Atualizar, *Btn_Relatorio, *Btn_RelatorioMini;
    zel::ui::DBGrid* DBGrid_Orcamentos;
    TFrm_Extra_Orcamento_Cadastro_Update* editor = nullptr;
    void CarregarOrcamentos();
    void Btn_NovoClick();
    void Btn_EditarClick();
    void Relatorio(bool mini);
    static std::function<void(const zel::report::Documento&)>& SaidaImpressao();
};
