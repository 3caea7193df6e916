#pragma once
// The company form ("Empresa"): edits the single company row (id 1) of the company database.
#include "platform/db/dataset.h"

#include <QDialog>
#include <QList>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBLookupCombo;
namespace zel::ui {
class DBEdit;
class DBMemo;
class DBCheckBox;
}

class TFrm_Principal_Empresa : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Principal_Empresa(QWidget* parent = nullptr);
    ~TFrm_Principal_Empresa() override;

    // The party picker for the accountant ("..."): kind "all", empty current code. The registrations
    // subsystem installs it; returns true and the chosen id and name when a party was picked.
    static std::function<bool(QString& id, QString& nome)>& PesquisarParticipante();

    void FormShow();
    void CarregaEstados();
    void CarregaCidades();
    void ExibeAliquotaSimples();
    bool ValidaCampos();
    void Btn_SalvarClick();
    void Btn_CancelarClick();
    void btnPesquisarClienteFornecedorClick();
    bool FormCloseQuery();
    // Selects a CRT item as a click would (0, 1 or 2; -1 clears the choice).
    void selecionarCRT(int item);

    zel::db::DataSet* CDS_Empresa;
    zel::db::DataSet* CDS_EmpresaCidade;
    zel::db::DataSet* CDS_Pais;
    zel::db::DataSet* CDS_Estados;

    QComboBox* CB_Estado;
    TDBLookupCombo* DBLCB_Cidade;
    TDBLookupCombo* DBLCB_Pais;
    QButtonGroup* RG_CRT;
    QLabel* Lbl_AliquotaSimples;
    QWidget* DBEdit_AliquotaSimples;
    QLineEdit* Edt_Contador;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;
    QPushButton* btnPesquisarClienteFornecedor;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;   // Esc asks as the close button does

private:
    // False when a typed date or number was refused (the user was told).
    bool gravarEditores();
    void carregarCRT();
    void fecharAposSalvar();
    QList<zel::ui::DBEdit*> edits_;
    bool fechando_ = false;
};
