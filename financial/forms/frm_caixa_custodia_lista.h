#pragma once
// The custody list frame (TFrm_Caixa_Custodia, "Títulos Descontados") and its settlement dialog
// (TFrm_Custodia_Pagar, "Titulos Descontados"): pay or refund ticked instalments in custody.
#include "financial/custodia_lista.h"
#include "financial/forms/tela_financeira.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace zel::ui {
class TCheckedComboBox;
}

class TFrm_Custodia_Pagar : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Custodia_Pagar(QWidget* parent = nullptr);
    // Shows the account and its instalments in open custody that pass the list's filter.
    void Carregar(int idConta, const zel::financeiro::ConsultaCustodia& c);
    void Btn_PagarClick();
    void Btn_ReembolsarClick();
    // Ticks the row of the instalment id.
    void Marcar(int idParcela, bool on = true);

    QLineEdit *Edt_Cliente, *Edt_Historico, *Edt_Emissao, *Edt_Numero, *Edt_Vendedor, *Edt_Total;
    QTreeWidget* VTT;
    QPushButton *Btn_Pagar, *Btn_Reembolsar, *Btn_Cancelar;

private:
    void reconstruir();
    void liquidar(bool pagar);
    int idConta_ = 0;
    zel::financeiro::ConsultaCustodia consulta_;
};

class TFrm_Caixa_Custodia : public zel::financeiro::tela::TelaFinanceira {
    Q_OBJECT
public:
    explicit TFrm_Caixa_Custodia(QWidget* parent = nullptr);
    void recarregar() override { Iniciar(); }
    void onClose() override;

    void Iniciar();
    bool Filtrar();
    // The print of the filtered rows (nothing when the filter refuses).
    bool Relatorio();
    // "Pagamento": the settlement dialog of the focused account.
    void Btn_PagamentoClick();
    zel::financeiro::FiltroCustodia Painel() const;
    const zel::financeiro::ListaCustodia& lista() const { return lista_; }

    zel::ui::TCheckedComboBox* CheckedComboBox_Status;
    QCheckBox *Chk_TipoDocumento, *Chk_Cliente, *Chk_Vendedor, *Chk_Conta, *Chk_Emissao, *Chk_Vencimento;
    QComboBox *Cmb_TipoDocumento, *Cmb_Conta;
    QLineEdit *Edt_Cliente, *Edt_Vendedor;
    QPushButton *Btn_Cliente, *Btn_Vendedor, *Btn_Filtrar, *Btn_Relatorio, *Btn_Pagamento, *Btn_Pagar;
    zel::ui::DateEdit *Edit_Emissao1, *Edit_Emissao2, *Edit_Vencimento1, *Edit_Vencimento2;
    TFrm_Custodia_Pagar* pagar = nullptr;
    static std::function<void(TFrm_Custodia_Pagar&)>& AoExibir();

private:
    int clienteId_ = 0, vendedorId_ = 0;
    zel::financeiro::ListaCustodia lista_;
    zel::financeiro::ConsultaCustodia consulta_;
};
