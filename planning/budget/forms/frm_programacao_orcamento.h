#pragma once
// The budget screen (TFrm_Programacao_Orcamento) and the income-statement screen
// (TFrm_Programacao_Dre): one implementation. The user picks a budget and gets its statement as a
// tree, one period at a time. On the budget screen the edit panel types one month of an account
// (or of the product cost and the two investment lines) and saves it; the income statement shows
// the realized figure and its percentage only and edits nothing.
#include "planning/budget/demonstrativo.h"
#include "planning/budget/relatorio_orcamento.h"
#include "planning/forms/tela_programacao.h"

#include <QAbstractItemModel>
#include <QImage>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class TDM_Programacao;

namespace zel::report { struct Documento; }

// The tree grid's columns: 0 key, 1 caption, 2 level, then nine per period group (separator,
// projected, its percentage, separator, realized, its percentage, separator, variation, its
// percentage), 210 type, 211 style.
class ModeloArvoreOrcamento : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int ColunasPorPeriodo = 9;
    static constexpr int PrimeiraColunaPeriodo = 3;
    static constexpr int ColunaTipo = PrimeiraColunaPeriodo + planejamento::QuantidadePeriodos * ColunasPorPeriodo;
    static constexpr int ColunaFonte = ColunaTipo + 1;
    static constexpr int QuantidadeColunas = ColunaFonte + 1;

    explicit ModeloArvoreOrcamento(planejamento::ArvoreOrcamento& arvore, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    planejamento::NoArvore* no(const QModelIndex& index) const;
    QModelIndex indiceDe(planejamento::NoArvore* no, int coluna = 1) const;
    void setTitulo(int coluna, const QString& titulo);
    // The cell text of a row for a column (VTTGetText); separators give an empty text.
    static QString Texto(const TTreeData& l, int coluna);
    // The cell background (VTTBeforeCellPaint); invalid when the cell is not filled.
    static QColor Fundo(const TTreeData& l, int coluna);
    void inicioReset() { beginResetModel(); }
    void fimReset() { endResetModel(); }
    void valoresMudaram();

private:
    planejamento::ArvoreOrcamento& arvore_;
    QVector<QString> titulos_;
};

class TFrm_Programacao_OrcamentoBase : public TTelaProgramacao {
    Q_OBJECT
public:
    TFrm_Programacao_OrcamentoBase(QWidget* AOwner, bool somenteRealizado);
    ~TFrm_Programacao_OrcamentoBase() override;

    QLabel* Panel3;
    QLabel* Label12;
    QComboBox* ComboBox_OrcamentoGeral;
    QPushButton* Btn_AtualizarCombo;
    QPushButton* btnImprimir;
    QPushButton* btnImprimirTela;
    QTreeView* VTT;
    QWidget* Panel_Orcamento;
    QLabel* Label3;
    QComboBox* ComboBox_Mes;
    QLabel* Lbl_PlanoContas;
    QLineEdit* Edt_Projetado;
    QLineEdit* Edt_Pro_Persentual;
    QLineEdit* Edt_Realizado;
    QLineEdit* Edt_Rea_Persentual;
    QLineEdit* Edt_Variacao;
    QLineEdit* Edt_Var_Persentual;
    QPushButton* Btn_Salvar;

    QVector<int> OrcamentoGeralIdArray;
    planejamento::TDemonstrativo& demonstrativo() { return *dem_; }
    ModeloArvoreOrcamento* modelo() const { return modelo_; }

    void onClose() override;

    void CarregarOrcamentos();
    void AbrirOrcamento();
    // k = position of the period list + 1 (1 .. 23).
    void ExibirMes(int k);
    void ExibirColunas(int grupo, bool mostrar);
    void ExibirLinha(const TTreeData& linha);
    void HabilitarEdicao(bool ligado);
    void HabilitarPorTipo(const QString& tipo, const TTreeData& linha);
    void Btn_SalvarClick();
    void btnImprimirClick();
    // The second print: the report project with the picture of the statement (ImagemDemonstrativo).
    void btnImprimirTelaClick();
    // The statement as the screen shows it (its columns, widths and open rows, every row, no
    // scrolling), with the ends of its rows in the text "linhas" for the print to cut between.
    QImage ImagemDemonstrativo() const;
    // Focuses the row (as a click on it does).
    void FocarNo(planejamento::NoArvore* no);
    planejamento::NoArvore* NoFocado() const;

    // The print's level chooser ("Nível": "Todos" / "Raiz"); empty when cancelled. Tests replace it.
    static std::function<std::optional<planejamento::NivelRelatorio>(QWidget*)>& EscolherNivel();
    // Where a laid-out print goes (the preview with its PDF and spreadsheet export). Tests replace it.
    static std::function<void(const zel::report::Documento&, QWidget*)>& SaidaRelatorio();
    // The print's dataset as last filled.
    zel::db::DataSet* cdsRelatorio() const { return cds_.get(); }
    QString filtroRelatorio() const { return filtro_; }

protected:
    void Iniciar() override;

private:
    void montar();
    void editado(QLineEdit* origem);
    void entrouEm(QLineEdit* e);
    bool eventFilter(QObject* o, QEvent* e) override;
    QString baseMes(planejamento::Coluna c) const;

    bool somenteRealizado_;
    std::unique_ptr<planejamento::TDemonstrativo> dem_;
    ModeloArvoreOrcamento* modelo_;
    std::unique_ptr<zel::db::DataSet> cds_;
    QString filtro_;
    bool percentualDigitado_ = false;
};

class TFrm_Programacao_Orcamento : public TFrm_Programacao_OrcamentoBase {
    Q_OBJECT
public:
    explicit TFrm_Programacao_Orcamento(QWidget* AOwner = nullptr);
};

class TFrm_Programacao_Dre : public TFrm_Programacao_OrcamentoBase {
    Q_OBJECT
public:
    explicit TFrm_Programacao_Dre(QWidget* AOwner = nullptr);
};
