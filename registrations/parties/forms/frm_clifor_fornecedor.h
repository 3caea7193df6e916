#pragma once
// Suppliers ("Fornecedores", "Cadastro de Fornecedores") and sellers ("Vendedores", "Cadastro").
#include "platform/ui/cadastro_lista.h"
#include "registrations/parties/forms/frm_clifor_dialogo.h"

class TFrm_ClieFor_Update_Fornecedor : public TFrm_ClieFor_Dialogo {
    Q_OBJECT
public:
    explicit TFrm_ClieFor_Update_Fornecedor(QWidget* parent = nullptr);
    void FormShow();
    bool Validar() override;
    void Btn_SalvarClick() override;
    void DBEdit_CNPJ_CPFExit() override;
    void Btn_ConsultarClick();

protected:
    void showEvent(QShowEvent* e) override;
    void aposConsultaCNPJ(int idEstado, int idCidade, const QString& nomeCidade) override;
};

class TFrm_ClieFor_Update_Vendedor : public TFrm_ClieFor_Dialogo {
    Q_OBJECT
public:
    explicit TFrm_ClieFor_Update_Vendedor(QWidget* parent = nullptr);
    void FormShow();
    bool Validar() override;
    void Btn_SalvarClick() override;

protected:
    void showEvent(QShowEvent* e) override;
    void aposConsultaCNPJ(int, int, const QString&) override {}
};

// A paged party list of one kind (50 a page) whose "Novo" sets tipoCadastro.
enum class TipoListaParticipante;
zel::ui::CadastroLista* CriarListaParticipantes(TipoListaParticipante tipo, const QString& titulo,
                                               const QList<zel::ui::GridColumn>& colunas,
                                               std::function<QDialog*(QWidget*)> dialogo, const QString& tipoCadastro,
                                               QWidget* parent);
// The customer or supplier list ("Clientes" / "Fornecedores"): the kind's dialog, and a double
// click edits the row.
zel::ui::CadastroLista* CriarListaCliFor(TipoListaParticipante tipo, QWidget* parent);
zel::ui::CadastroLista* CriarListaFornecedores(QWidget* parent);
zel::ui::CadastroLista* CriarListaVendedores(QWidget* parent);
