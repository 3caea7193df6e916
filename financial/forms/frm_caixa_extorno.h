#pragma once
// The reversal window ("Estorno de Conta"): reverses a whole account (every instalment "30") or
// one instalment ("extorno"), and opens the instalment value edit ("Contas a pagar - Editar").
// Instalments are addressed by their id: after a renegotiation several of one account share a
// number, and only the chosen row may change.
#include "platform/ui/cadastro_dialogo.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
namespace zel::ui {
class DBGrid;
class DBEdit;
} // namespace zel::ui

class TFrm_Caixa_Extorno : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Caixa_Extorno(QWidget* parent = nullptr);
    // Loads the account and its instalments and shows the window.
    void showform(const QString& id);
    void FormShow();
    void CarregarParcelasExtorno();

    void Btn_ExtornarClick();
    void btn_extornar_parcelaClick();
    void Button1Click();   // "E&ditar Parcela"
    void Btn_FecharClick();

    zel::db::DataSet* cds_pesq;   // every instalment of the account, reversed ones included
    zel::ui::DBGrid* grid_pesq;

private:
    int idConta_ = 0;
};

// The instalment value edit; reads the instalment the reversal window chose.
class Tfrm_edita_contaspagar : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_edita_contaspagar(QWidget* parent = nullptr);
    void Editar(int idParcela, double valor);
    void b_gravarClick();

    QLineEdit* Edit1;
    // Tests run this while the dialog is shown (not modally).
    static std::function<void(Tfrm_edita_contaspagar&)>& AoExibir();
    // Called after each save (the reversal window reloads its grid).
    std::function<void()> aoGravar;

private:
    int idParcela_ = 0;
};
