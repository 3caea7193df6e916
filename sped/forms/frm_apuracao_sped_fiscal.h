#pragma once
// "Apuração de Impostos - SPED Fiscal": for the month picked in "Apuração SPED Fiscal - Período",
// the ICMS, ICMS-ST (per state) and IPI assessments as block E will state them, computed and never
// stored, and the pages that keep the month's balances, adjustments and obligations through the
// record editors.
#include "sped/apuracao/apuracao_sped_fiscal.h"
#include "sped/forms/frm_apuracao_comum.h"

#include <QDialog>
#include <functional>
#include <map>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TfrmApuracaoSPEDFiscalPeriodo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmApuracaoSPEDFiscalPeriodo(QWidget* parent = nullptr);
    QTabWidget* pgcPeriodo;
    QComboBox* cbMes;
    QComboBox* cbAno;
    QPushButton* btnOk;
    QPushButton* btnCancelar;
    // Fills the years around today's and selects the current month and year.
    void FormShow();
    // Closes with OK when a month and a year are chosen; else the warning.
    void btnOkClick();
    // Today, for the proposed month; tests replace it.
    static std::function<QDate()>& Hoje();

protected:
    void showEvent(QShowEvent* e) override;
};

class TfrmApuracaoSPEDFiscal : public QDialog {
    Q_OBJECT
public:
    explicit TfrmApuracaoSPEDFiscal(QWidget* parent = nullptr);

    zel::sped::TApuracaoSPEDFiscal& Apuracao() { return *apuracao_; }

    QLineEdit* edtReferencia;
    QPushButton* btnSelecionar;
    QTabWidget* pgcPrincipal;   // "ICMS", "IPI"
    QTabWidget* pgcICMS;        // "Normal", "Substituição Tributária"
    QTabWidget* pgcNormal;
    QTabWidget* pgcST;
    QTabWidget* pgcIPI;
    zel::ui::DBGrid* grdApuracaoST;
    zel::ui::DBGrid* grdE510Consolidado;
    // The computed amounts by their field name (VL_TOT_DEBITOS ... DEB_ESP, VL_SD_ANT_IPI ... VL_SD_IPI).
    std::map<QString, QLineEdit*> Valores;
    std::map<zel::sped::TListaApuracao, zel::sped::telas::PaginaRegistros> Paginas;

    // Picks the month (period dialog) and recomputes everything.
    void btnSelecionarClick();
    void Selecionar(int IndiceMes, int Ano);
    void Novo(zel::sped::TListaApuracao l);
    void Editar(zel::sped::TListaApuracao l);
    void Excluir(zel::sped::TListaApuracao l);

    // The period dialog: true with the month index and year chosen; tests replace it.
    static std::function<bool(QWidget*, int& IndiceMes, int& Ano)>& EscolherPeriodo();

private:
    void MostrarValores();
    void ExibirEditor(zel::sped::TListaApuracao l);
    QWidget* PaginaValores(const std::vector<std::pair<const char*, const char*>>& linhas);
    zel::sped::TApuracaoSPEDFiscal* apuracao_;
};

// Opens the screen modally and frees it when closed.
void ShowApuracaoSPEDFiscal(QWidget* Janela);
