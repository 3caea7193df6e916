#pragma once
// "Cadastro de Grade": a colour/size grid (its name) with its rows and columns, and the one-line
// dialogs of a row ("Cadastro de Grade - Linha") and of a column ("Cadastro de Grade - Coluna").
// Rows and columns are written when posted; deleting one waits for the grid's "Salvar", so
// "Cancelar" leaves the stored rows and columns as they were.
#include "platform/db/dataset.h"
#include "platform/ui/cadastro_dialogo.h"

class QLineEdit;
namespace zel::ui {
class DBGrid;
}

// A row or a column of the grid: "Sigla" (required) and "Descrição" on its dataset; `prefixo`
// names its fields ("grl" or "grc").
class TFrm_Cadastro_Update_Grade_Item : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    TFrm_Cadastro_Update_Grade_Item(zel::db::DataSet* ds, const QString& prefixo, const QString& titulo,
                                    QWidget* parent = nullptr);
    void Carregar();
    bool Btn_SalvarClick();
    void Btn_CancelarClick();
    bool FormCloseQuery();

    QLineEdit* edtSigla;
    QLineEdit* edtNome;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool alterado() const;
    zel::db::DataSet* ds_;
    QString prefixo_;
};

class TFrm_Cadastro_Update_Grade : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Cadastro_Update_Grade(QWidget* parent = nullptr);
    void Carregar();   // the current grid into the box
    bool Validar();
    bool Btn_SalvarClick();
    void Btn_CancelarClick();
    bool FormCloseQuery();
    void btnNovaLinhaClick();
    void btnEditarLinhaClick();
    void btnExcluirLinhaClick();
    void btnNovaColunaClick();
    void btnEditarColunaClick();
    void btnExcluirColunaClick();
    int Executar();

    QLineEdit* edtDescricao;
    zel::ui::DBGrid* grdLinhas;
    zel::ui::DBGrid* grdColunas;
    QPushButton *btnNovaLinha, *btnEditarLinha, *btnExcluirLinha;
    QPushButton *btnNovaColuna, *btnEditarColuna, *btnExcluirColuna;
    QPushButton *Btn_Salvar, *Btn_Cancelar;
    // Created on first use, reused.
    TFrm_Cadastro_Update_Grade_Item* dlgLinha = nullptr;
    TFrm_Cadastro_Update_Grade_Item* dlgColuna = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool alterado() const;
    bool gravarGradeNova();
    void abrirItem(zel::db::DataSet* ds, TFrm_Cadastro_Update_Grade_Item*& dlg, bool novo);
};
