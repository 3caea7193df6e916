#pragma once
// The tax rule editor "Tributação" (one TRIBUTACAO row of the registrations data module, already
// in insert or edit when shown) with its ICMS rows per destination state, and the two state-row
// editors: "Tributação ICMS X UF" (TRIBUTACAO_ICMS_UF) and "Tributação Customizada ICMS X UF"
// (TRIBUTACAO_CUST_ICMS_UF), one dialog told which table it edits.
#include "app/base/forms/frm_manutencao_base.h"
#include "fiscal/forms/frm_tributacao_base.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QToolButton;

namespace zel::ui {
class DBGrid;
}

// The rows shared by the rule editors: the grid of a rule's state rows and its "Novo", "Excluir"
// and "Editar" buttons (F2, F6, F3 while their page shows).
class TFrameLinhasUF : public QWidget {
    Q_OBJECT
public:
    enum class Tabela { ICMSUF, CustICMSUF };
    TFrameLinhasUF(Tabela t, zel::db::DataSet* regra, QWidget* parent);

    QToolButton* btnNovo;
    QToolButton* btnExcluir;
    QToolButton* btnEditar;
    zel::ui::DBGrid* grdUF;
    zel::db::DataSet* linhas() const { return linhas_; }

    // Reopens the rows for the rule's key (closed when the rule has none).
    void Recarregar();
    void Novo();
    void Editar();
    void Excluir();
    // The state-row editor opened last (kept for tests when dialogs are not run modally).
    QPointer<QDialog> editor;

private:
    bool regraInserida();
    void abrirEditor();
    Tabela t_;
    zel::db::DataSet* regra_;
    zel::db::DataSet* linhas_;
    QString chaveRegra_, dono_;
};

class TfrmManutencaoTributacao : public TfrmManutencaoBase {
    Q_OBJECT
public:
    explicit TfrmManutencaoTributacao(QWidget* parent = nullptr);

    QWidget* tabGeral;
    QWidget* tabTributos;
    QTabWidget* pgcTributos;
    QWidget* tabICMS;      // own ICMS (configuration "S")
    QWidget* tabICMSUF;    // per state (configuration "C")
    QWidget* tabIPI;
    QWidget* tabPIS;
    QWidget* tabCOFINS;
    QWidget* tabISSQN;
    QWidget* tabECF;
    QGroupBox* grpTributacao;   // " Tributação: "
    QLabel* lblCFOP;
    zel::fiscal::tributacao::DBRadioGroup* rdgTRT_TIPO;
    zel::fiscal::tributacao::DBRadioGroup* rdgTRT_SITUACAO;
    zel::fiscal::tributacao::DBRadioGroup* rdgTRT_TIPO_TRIBUTACAO;
    zel::fiscal::tributacao::DBRadioGroup* rdgTRT_IPI_FRETE;
    zel::fiscal::tributacao::ControlesICMS icms;
    QWidget* edtIPI;       // "IPI (%)"
    QWidget* edtPIS;
    QWidget* edtPISST;
    QWidget* edtCOFINS;
    QWidget* edtCOFINSST;
    TFrameLinhasUF* frmUF;

    int FCRT = 1;
    QString FTipoTributacao = QStringLiteral("S");

    // What leaving each control does (the focus-leave hook dispatches here).
    void SairTipoTributacao();
    void SairICMS();
    void SairIPI();
    void SairPIS();
    void SairCOFINS();

protected:
    void AoPreparar() override;
    void AposExibir() override;
    void AntesSalvar() override;
    void AoSairControle(QWidget* w) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool emManutencao() const;
    void paginasPorTipo();
    void aplicarIPI();
    void aplicarPISCOFINS(const char* cst, QWidget* aliquota, QWidget* st, bool limpar, const char* coluna);
};

// The state-row editor of a rule (TIC_) or of a custom rule (TTT_).
class TfrmManutencaoTributacaoICMSUF : public TfrmManutencaoBase {
    Q_OBJECT
public:
    TfrmManutencaoTributacaoICMSUF(TFrameLinhasUF::Tabela t, zel::db::DataSet* linhas, QWidget* parent = nullptr);

    zel::ui::DBComboBox* cbxUF;
    zel::fiscal::tributacao::ControlesICMS icms;
    QToolButton* btnCarregarAliquotas;
    int FCRT = 1;

    void SairICMS();
    // Ctrl+A: the company's internal rate, the interstate rate to the row's state and the row's
    // state internal rate, each into its input when that input is enabled.
    void CarregarAliquotas();

protected:
    void AoPreparar() override;
    void AntesSalvar() override;
    void AoSairControle(QWidget* w) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString col(const char* sufixo) const;
    TFrameLinhasUF::Tabela t_;
    QString uf_;   // the company's state
};
