#pragma once
// The inventory dialog ("Inventario de Estoque"): the date, the valuation by the last purchase
// price, and "Relatorio", which prints the inventory at that date to the preview, a printer or a
// PDF file.
#include "platform/db/dataset.h"
#include "platform/report/documento.h"
#include "platform/ui/cadastro_dialogo.h"

#include <functional>

class QPushButton;
class QRadioButton;
namespace zel::ui { class DateEdit; }

class TFrm_Inventario : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Inventario(QWidget* parent = nullptr);

    void Exibir();
    void FormShow();
    void Button1Click();   // "Relatorio"
    void Btn_FecharClick();
    // Builds the inventory report of the date in Edt_Data (also what "Relatorio" shows).
    zel::report::Documento Documento();

    zel::ui::DateEdit* Edt_Data;
    QRadioButton* Rb_UltimoPreco;
    QPushButton* Button1;
    QPushButton* Btn_Fechar;
    zel::db::DataSet* CDS_Invetario;

    // Where the report goes (default: the preview window, which prints and saves PDF).
    static std::function<void(QWidget* dono, const zel::report::Documento& doc)>& Saida();
};
