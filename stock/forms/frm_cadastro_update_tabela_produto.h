#pragma once
// "Cadastro de Tabela de Produto": a product table (its description) with its length bands per
// diameter, and the band dialog. Bands are written when posted; deleting one waits for the
// table's "Salvar", so "Cancelar" leaves the stored bands as they were.
#include "platform/ui/cadastro_dialogo.h"

class QLineEdit;
namespace zel::ui {
class DBGrid;
class NumberEdit;
}

class TFrm_Cadastro_Update_Tabela_Produto_Item : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Cadastro_Update_Tabela_Produto_Item(QWidget* parent = nullptr);
    void Carregar();              // the current band into the boxes
    bool Btn_SalvarClick();       // validate, write the boxes, post
    void Btn_CancelarClick();
    bool FormCloseQuery();

    QLineEdit* edtDiametro;
    zel::ui::NumberEdit* edtComprimentoInicial;
    zel::ui::NumberEdit* edtComprimentoFinal;
    zel::ui::NumberEdit* edtValor;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool alterado() const;
};

class TFrm_Cadastro_Update_Tabela_Produto : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Cadastro_Update_Tabela_Produto(QWidget* parent = nullptr);
    void Carregar();              // the current table into the box
    bool Validar();
    bool Btn_SalvarClick();
    void Btn_CancelarClick();
    bool FormCloseQuery();
    void btnNovoItemClick();
    void btnEditarItemClick();
    void btnExcluirItemClick();
    int Executar();

    QLineEdit* edtDescricao;
    zel::ui::DBGrid* grdItens;
    QPushButton *btnNovoItem, *btnEditarItem, *btnExcluirItem, *Btn_Salvar, *Btn_Cancelar;
    TFrm_Cadastro_Update_Tabela_Produto_Item* dlgItem = nullptr;   // created on first use, reused

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool alterado() const;
};
