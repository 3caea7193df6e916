#pragma once
// Correction letters: the letters of one note ("Carta de Correção", opened from the note list),
// the edit dialog of one letter, and the picker of a note's open letters that the issuance
// console shows before sending one. The lists are the fiscal query module's letter datasets,
// handed in by whoever opens the screen; the edit dialog works on the fiscal data module's chain.
#include "app/base/forms/frm_manutencao_base.h"

#include <QDialog>

namespace zel::fiscal {
// The warning a correction letter of a note that is not authorised gets, and the check itself
// (true when the note is authorised; the warning shown otherwise).
extern const QString kAvisoCartaNotaNaoFechada;
bool CartaCorrecaoPermitida(int CodigoNota);
// Told where letters are written when a note has no open letter to send.
extern const QString kAvisoSemCartaAberta;
} // namespace zel::fiscal

class QLabel;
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
    QLabel* lblNota;   // the note the letter corrects (number, series, key)

protected:
    // The note is named from the letter being edited (NCC_NFE_ID).
    void AposExibir() override;
    // A letter of a note that is not authorised is refused (nothing stored), as one already sent.
    void AntesSalvar() override;
};

class TfrmGeracaoCartaCorrecao : public QDialog {
    Q_OBJECT
public:
    // cartas: the letters of a note (parameter NCC_NFE_ID); codigoNota: the note selected in the list,
    // named above the letters.
    TfrmGeracaoCartaCorrecao(zel::db::DataSet* cartas, int codigoNota, QWidget* parent = nullptr);
    QPushButton *btnNovo, *btnEditar;
    QLabel* lblNota;
    zel::ui::DBGrid* grdCartaCorrecao;

    void Atualizar();
    // A new letter, for an authorised note only: otherwise a warning and nothing is stored.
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
    // abertas: the open letters of the note, already opened by the caller; nota: the note, as the
    // console names it, shown above the letters.
    explicit TfrmPesquisarCartaCorrecao(zel::db::DataSet* abertas, QWidget* parent = nullptr,
                                        const QString& nota = QString());
    QPushButton *btnOK, *btnCancelar;
    QLabel* lblNota;
    zel::ui::DBGrid* grdCartaCorrecao;
    void btnOKClick();
};
