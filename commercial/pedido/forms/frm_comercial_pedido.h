#pragma once
// "Pedido de Venda": the sales-order work area of the commercial page: the filter panel, the
// order list and the order actions (new, edit, refresh, cancel, print, e-mail; F3 closes).
#include "platform/report/documento.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/tela.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TFrm_Comercial_Pedido_Update;

class TFrm_Comercial_Pedido : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrm_Comercial_Pedido(QWidget* parent = nullptr);
    ~TFrm_Comercial_Pedido() override;

    QString getTitulo() const override { return QStringLiteral("Pedido de Venda"); }
    void recarregar() override { CarregarPedidos(); }
    void onClose() override;

    QPushButton *Btn_Novo, *Btn_Editar, *Btn_Atualizar, *Btn_Cancelar, *Btn_Imprimir, *Btn_Email, *Btn_Filtrar;
    QLineEdit *Edt_CodigoCliente, *Edt_NomeCliente, *Edt_NumeroCliente, *Edt_Numero;
    QPushButton *Btn_Cliente, *Btn_LimparCliente;
    QButtonGroup *Rg_Periodo, *Rg_Condicional;
    QDateEdit *Dt_Inicial, *Dt_Final;
    QCheckBox *Chk_Aberta, *Chk_Parcialmente, *Chk_Baixado, *Chk_Cancelado;
    zel::ui::DBGrid* DBGrid_Pedidos;
    TFrm_Comercial_Pedido_Update* editor = nullptr;   // created on first use

    void CarregarPedidos();
    void FiltrarPedidos();
    void Btn_NovoClick();
    void Btn_EditarClick();
    void Btn_CancelarClick();
    void FecharPedidoClick();   // F3
    void Btn_ImprimirClick();
    void Btn_EmailClick();

    // Where the print goes (the preview by default; tests keep the document).
    static std::function<void(const zel::report::Documento&)>& SaidaImpressao();
};
