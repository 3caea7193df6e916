#pragma once
// Number voiding screens: the work-area frame "Inutilização" that lists the voided ranges and
// starts a voiding, and the request form that collects the range to void.
#include "platform/ui/tela.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace zel::ui {
class DBGrid;
class NumberEdit;
}

// The opener the fiscal navigator registers on the "Inutilização" ribbon action
// (Alvos::FabricaFrame): creates the voided-range frame in the work panel.
QWidget* AbrirInutilizacao(QWidget* painel);

// Request form "Inutilização": year, model, series, first and last number and justification.
// The caller reads the values after the form closes with OK.
class TfrmManutencaoInutilizacao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmManutencaoInutilizacao(QWidget* parent = nullptr);

    QComboBox* cbAno;
    QLineEdit *edtModelo, *edtSerie;
    zel::ui::NumberEdit *edtInicial, *edtFinal;
    QPlainTextEdit* edtJustificativa;
    QPushButton *btnOK, *btnCancelar;

    // Fills the year list around the given year and the defaults (runs on show).
    void FormShow(int anoAtual);
    // Leaving the first number: an empty last number takes it.
    void edtInicialExit();
    // Runs the checks; closes with OK when they pass.
    bool Confirmar();

    int Ano() const;
    QString Modelo() const;
    QString Serie() const;
    int NumeroInicial() const;
    int NumeroFinal() const;
    QString Justificativa() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool preparado_ = false;
};

// "Inutilização": the list of voided ranges with "Atualizar" and "Inutilizar".
class TFrm_CadastroNF_Inutilizacao : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrm_CadastroNF_Inutilizacao(QWidget* parent = nullptr);

    QString getTitulo() const override { return titulo_; }
    void setTitulo(const QString& v) { titulo_ = v; }
    void recarregar() override { Preparar(); }
    void onClose() override;

    QPushButton *Btn_Atualizar, *btnInutilizar;
    zel::ui::DBGrid* grdInutilizacao;

    void Preparar();
    void Atualizar();
    void Inutilizar();

    // The issuance console in voiding mode; until that area registers it the user is told it is
    // not available.
    static std::function<void(QWidget* pai)>& AbrirConsoleInutilizacao();

private:
    QString titulo_ = QStringLiteral("Inutilização");
};
