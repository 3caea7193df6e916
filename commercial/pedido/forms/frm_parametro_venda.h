#pragma once
// "Parâmetros Venda": the single row of sales parameters (filters, order e-mail, taxes flag).
#include "app/base/forms/frm_manutencao_base.h"

class QLineEdit;

class TfrmParametroVenda : public TfrmManutencaoBase {
    Q_OBJECT
public:
    explicit TfrmParametroVenda(QWidget* parent = nullptr);
    zel::db::DataSet* cdsParametro;
    // The password box: never filled with the stored password; typed text replaces it on save.
    QLineEdit* edtSenha;
    void Abrir();

protected:
    void AntesSalvar() override;
};

void AbrirParametroVenda(QWidget* janela);
