#pragma once
// "Itens": one item of an entry document on the current row of the items working copy (the
// caller puts it in insert or edit state, or leaves it browsing for "Visualizar"), with its import
// declarations and their additions.
#include "notes_legacy/documento_entrada.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

#include <QHash>
#include <memory>

class QTabWidget;

class TFrm_Estoque_MP_Entrada_Update_Itens : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    // seq: the open document's counters (a new declaration takes the next id_sec); idCliente:
    // the document's party, whose state the taxes follow.
    TFrm_Estoque_MP_Entrada_Update_Itens(TDM_NF_20& dm, nota_entrada::Sequencias& seq, QWidget* parent = nullptr);

    void setIdCliente(int id) { idCliente_ = id; }
    // Read-only document: the data panel disabled and "Salvar" hidden.
    void setEditavel(bool editavel);

    QTabWidget* PageControl;
    QPushButton* Btn_Produto;   // "..." beside the product
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;
    zel::ui::DBGrid* DBGrid_DI;
    zel::ui::DBGrid* DBGrid_Adi;

    zel::ui::DBEdit* campo(const QString& nome) const { return edits_.value(nome); }
    // Leaving a value field: writes it and recalculates the item.
    void Recalcular();
    // The product picker on the item's product; a choice writes its id, name and code.
    void Btn_ProdutoClick();
    void Btn_SalvarClick();
    void Btn_CancelarClick();
    void Btn_NovoDIClick();
    void Btn_EditarDIClick();
    void Btn_ExcluirDIClick();
    void Btn_NovoAdiClick();
    void Btn_EditarAdiClick();
    void Btn_ExcluirAdiClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void escreverCampos();
    void recarregar();
    TDM_NF_20& dm_;
    nota_entrada::Sequencias& seq_;
    int idCliente_ = 0;
    QWidget* dados_ = nullptr;
    QHash<QString, zel::ui::DBEdit*> edits_;
    zel::ui::DBCheckBox* importado_ = nullptr;
    std::unique_ptr<zel::ui::CadastroDialogo> frmDi_, frmAdi_;
};
