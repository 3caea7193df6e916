#pragma once
// The pieces the financial screens of the work area share: the frame's layout (title, buttons
// above, the filter column on the left, the tree and the totals line), the collapsible filter
// panels, the date pairs, the party picker rows, and the chart of the cash book and cash flow.
#include "platform/report/documento.h"
#include "platform/ui/tela.h"

#include <QColor>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QLayout;
class QComboBox;

class QChartView;
class QPieSeries;
class QBarSeries;
class QChart;

namespace zel::ui {
class DateEdit;
}

namespace zel::financeiro::tela {

// A filter panel whose condition applies while it is checked; unchecked it shows only its title.
QGroupBox* NovoPainel(const QString& titulo, QLayout* conteudo, bool marcavel = true);
void Expandir(QGroupBox* g, bool on);
// "Intervalo de" / "Até" (or the captions given) date edits with their object names.
QLayout* ParDatas(const char* n1, const char* n2, zel::ui::DateEdit*& d1, zel::ui::DateEdit*& d2,
                  const QString& r1 = QStringLiteral("Intervalo de"), const QString& r2 = QStringLiteral("Até"));
// A read-only name box with its "..." button.
QLayout* LinhaParte(const char* ne, const char* nb, QLineEdit*& e, QPushButton*& b);
// The party picker; true with id and name set when a party was chosen.
bool EscolherParte(bool vendedor, int& id, QLineEdit* nome);
// Fills a combo with id/name rows of a fixed statement (documents, accounts, categories), nothing selected.
void CarregarCombo(QComboBox* c, const QString& sql);
QColor Cor(quint8 r, quint8 g, quint8 b);
// Bold text for a level-0 row; fill the whole row or only one column.
void Negrito(QTreeWidgetItem* it, int colunas);
void Pintar(QTreeWidgetItem* it, int colunas, const QColor& c, int soColuna = -1);

// The frame: title label, a row of buttons, the filter column, the tree and the bold totals line.
class TelaFinanceira : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    TelaFinanceira(const QString& objeto, const QString& titulo, QWidget* parent);
    QString getTitulo() const override { return titulo_; }

    // Where the screens' prints go: the preview, or what a test puts in its place.
    static std::function<void(const zel::report::Documento&, QWidget* dono)>& SaidaRelatorio();

    QLabel* Lbl_Titulo;
    QPushButton* Btn_Atualizar;
    QTreeWidget* VTT = nullptr;
    QLabel* Lbl_Totais = nullptr;

protected:
    QPushButton* botao(const char* nome, const QString& texto);   // in the row above
    QPushButton* botaoFiltro(const char* nome, const QString& texto);   // at the foot of the filters
    void painel(QGroupBox* g);   // adds a filter panel
    // Creates the tree (columns, hidden ones) and, with totais, the label under it.
    void arvore(const QStringList& colunas, const QVector<int>& ocultas, bool totais);
    QVBoxLayout* centro() const { return centro_; }

    QString titulo_;

private:
    QHBoxLayout* botoes_;
    QVBoxLayout* filtros_;
    QHBoxLayout* pe_;   // the filter buttons, below the scrolling panels
    QVBoxLayout* centro_;
};

// A pie or bar chart of named amounts, with the two radio buttons that choose it.
class GraficoFinanceiro : public QWidget {
    Q_OBJECT
public:
    GraficoFinanceiro(const QString& titulo, QWidget* parent = nullptr);
    struct Ponto {
        QString nome;
        double valor = 0;
        QColor cor;
    };
    void Definir(const QVector<Ponto>& pontos);
    // Pie when true, bars otherwise.
    void Pizza(bool on);
    bool emPizza() const;
    QVector<Ponto> pontos() const { return pontos_; }
    // The values the visible series shows, in order.
    QVector<double> valoresMostrados() const;

    QRadioButton *Rb_Barras, *Rb_Pizza;
    QChartView* Chart;

private:
    QPieSeries* pizza_;
    QBarSeries* barras_;
    QVector<Ponto> pontos_;
};

} // namespace zel::financeiro::tela
