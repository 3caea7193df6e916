#pragma once
// Correction letters: the letters of one note ("Carta de Correção", opened from the note list),
// the edit dialog of one letter, and the picker of a note's open letters that the issuance
// console shows before sending one. The lists are the fiscal query module's letter datasets,
// handed in by whoever opens the screen; the edit dialog works on the fiscal data module's chain.
#include "app/base/forms/frm_manutencao_base.h"

#include <QDialog>

class QPushButton;
namespace zel::ui {
class DBGrid;
class DBEdit;
class DBMemo;
}
namespace zel::fiscal::telas {
class DBRadioGroup;
}

class TfrmManutencaoCartaCorrecao : public TfrmManutencaoBase {
    Q_OBJECT
public:
    explicit TfrmManutencaoCartaCorrecao(QWidget* parent = nullptr);
    zel::ui::DBMemo* mmoTexto;
    zel::fiscal::telas::DBRadioGroup* rgStatus;

protected:
    void AntesSalvar() override;
};

class TfrmGeracaoCartaCorrecao : public QDialog {
    Q_OBJECT
public:
    // cartas: the letters of a note (parameter NCC_NFE_ID); codigoNota: the note selected in the list.
    TfrmGeracaoCartaCorrecao(zel::db::DataSet* cartas, int codigoNota, QWidget* parent = nullptr);
    QPushButton *btnNovo, *btnEditar;
    zel::ui::DBGrid* grdCartaCorrecao;

    void Atualizar();
    void Novo();
    void Editar();
    // Where the edit dialog is shown (modally by default); answers whether it closed with OK.
    static std::function<bool(TfrmManutencaoCartaCorrecao&)>& ExibirEdicao();

private:
    zel::db::DataSet* cartas_;
    int nota_;
};

class TfrmPesquisarCartaCorrecao : public QDialog {
    Q_OBJECT
public:
    // abertas: the open letters of the note, already opened by the caller.
    explicit TfrmPesquisarCartaCorrecao(zel::db::DataSet* abertas, QWidget* parent = nullptr);
    QPushButton *btnOK, *btnCancelar;
    zel::ui::DBGrid* grdCartaCorrecao;
    void btnOKClick();
};
