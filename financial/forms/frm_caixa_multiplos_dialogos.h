#pragma once
// The small dialogs of the settlement windows ("Cadastro Parcelas"): interest and discount of one
// instalment being settled, and one new instalment. They write nothing; each returns a record.
#include "platform/ui/cadastro_dialogo.h"

#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
namespace zel::ui {
class DateEdit;
}

struct TFiltroJurDesc {
    QString F_Juro;
    QString F_Desconto;
    bool F_retorno = false;
};

// One class for both twins (TFrm_Caixa_Update_JurDes_PagaMultiplos / _ReceMultiplos).
class TFrm_Caixa_Update_JurDes : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Caixa_Update_JurDes(QWidget* parent = nullptr);
    TFiltroJurDesc showEdit(const QString& juro, const QString& desconto);
    bool Btn_SalvarClick();
    void Btn_CancelarClick();

    QLineEdit* Edt_Descontos;
    QLineEdit* Edt_Juros;
    // Tests run this while the dialog is shown (not modally).
    static std::function<void(TFrm_Caixa_Update_JurDes&)>& AoExibir();

private:
    bool status = false;
};
using TFrm_Caixa_Update_JurDes_PagaMultiplos = TFrm_Caixa_Update_JurDes;
using TFrm_Caixa_Update_JurDes_ReceMultiplos = TFrm_Caixa_Update_JurDes;

// The new-instalment dialog's own record (the party picker's record is also called TFiltro).
struct TFiltroParcela {
    QString F_id_doc;
    QString F_doc;
    QString F_numero;
    QString F_vencimento;   // "dd/mm/yyyy"
    QString F_valor;
    bool F_retorno = false;
};

class TFrm_Caixa_Update_Parcelas_ReceMultiplos : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Caixa_Update_Parcelas_ReceMultiplos(QWidget* parent = nullptr);
    TFiltroParcela showEdit(const QString& numero, const QString& vencimento, const QString& valor,
                            const QString& id_doc);
    bool Btn_SalvarClick();
    void Btn_CancelarClick();

    QLineEdit* Edt_Numero;
    zel::ui::DateEdit* Edt_Vencimento;
    QLineEdit* Edt_Valor;
    QComboBox* DBComboBox_Doc;
    static std::function<void(TFrm_Caixa_Update_Parcelas_ReceMultiplos&)>& AoExibir();

private:
    bool status = false;
};
