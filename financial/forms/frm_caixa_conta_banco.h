#pragma once
// The bank payment dialog of the entry forms ("Pagemento Banco"): the account, the payment
// document and the bank document number of an account posted as paid through a bank.
#include "platform/ui/cadastro_dialogo.h"

#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;

struct TFiltroConta {
    QString F_id_conta = QStringLiteral("0");
    QString F_id_doc = QStringLiteral("0");
    QString F_numerop;
    bool F_retorno = false;
};

// One class for both twins (TFrm_Caixa_ContasPagar_Conta / TFrm_Caixa_ContasReceber_Conta).
class TFrm_Caixa_Conta_Banco : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Caixa_Conta_Banco(QWidget* parent = nullptr);
    // Reopens the accounts, clears the number, shows the dialog and returns what it closed with
    // (F_retorno false unless "Ok" closed it).
    TFiltroConta ShowForm();

    void Btn_OkClick();
    void Btn_CancelarClick();

    QComboBox* Cb_Conta;
    QComboBox* Cb_Documento;
    QLineEdit* Edt_Numero;
    // Tests run this while the dialog is shown (not modally), then the result is read.
    static std::function<void(TFrm_Caixa_Conta_Banco&)>& AoExibir();

private:
    bool status = false;
};
using TFrm_Caixa_ContasPagar_Conta = TFrm_Caixa_Conta_Banco;
using TFrm_Caixa_ContasReceber_Conta = TFrm_Caixa_Conta_Banco;

// Fills a lookup combo from a dataset: item text nome, item data id; nothing chosen.
void PreencherLookup(QComboBox* c, zel::db::DataSet* ds, const QString& campoTexto = QStringLiteral("nome"));
// The chosen item's id; -1 when none.
int IdEscolhido(const QComboBox* c);
