#pragma once
// Customers: the paged list "Clientes" and the dialog "Cadastro de Clientes".
#include "platform/ui/cadastro_lista.h"
#include "registrations/parties/forms/frm_clifor_dialogo.h"

class QCheckBox;

class TFrm_ClieFor_Update_Cliente : public TFrm_ClieFor_Dialogo {
    Q_OBJECT
public:
    explicit TFrm_ClieFor_Update_Cliente(QWidget* parent = nullptr);

    QString quem;   // "novo" or "editar"
    QLineEdit* Edt_Codigo;
    QCheckBox* CB_Inativo;
    QLineEdit* Edt_CidadeConsulta;   // city name found by the public lookup

    void FormShow();
    bool Validar() override;
    void Btn_SalvarClick() override;
    void DBEdit_CNPJ_CPFExit() override;
    void CB_PessoaExit() override;
    void Btn_ConsultarClick();
    void CB_InativoClick();
    void DBEdit_DesdeEnter();
    void DBEdit_DataCreditoExit();

protected:
    void showEvent(QShowEvent* e) override;
    void aposConsultaCNPJ(int idEstado, int idCidade, const QString& nomeCidade) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString codigoProposto_;
    QWidget* desde_ = nullptr;
    QWidget* dataCredito_ = nullptr;
    void RelabelShow();
    QString mascaraDocumento() const;
    // The person kind the row had when the dialog showed it or the list was last left, and the
    // row it belongs to: leaving the list clears the document only when the kind changed.
    void lembrarPessoa();
    QString pessoaLembrada_;
    QVariant registroLembrado_;
};

// The customer list frame ("Clientes", 50 a page).
zel::ui::CadastroLista* CriarListaClientes(QWidget* parent);
