#include "financial/forms/tela_financeira.h"

#include "platform/db/connection.h"
#include "platform/report/forms/impressao.h"
#include "platform/ui/br_edits.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace zel::financeiro::tela {

QGroupBox* NovoPainel(const QString& titulo, QLayout* conteudo, bool marcavel)
{
    auto* g = new QGroupBox(titulo);
    g->setCheckable(marcavel);
    g->setLayout(conteudo);
    if (marcavel)
        QObject::connect(g, &QGroupBox::toggled, g, [g](bool on) { Expandir(g, on); });
    return g;
}

void Expandir(QGroupBox* g, bool on)
{
    if (g->isCheckable() && g->isChecked() != on)
        g->setChecked(on);
    for (QWidget* w : g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setVisible(on);
}

QLayout* ParDatas(const char* n1, const char* n2, zel::ui::DateEdit*& d1, zel::ui::DateEdit*& d2, const QString& r1,
                  const QString& r2)
{
    auto* l = new QFormLayout;
    d1 = new zel::ui::DateEdit;
    d2 = new zel::ui::DateEdit;
    d1->setObjectName(QLatin1String(n1));
    d2->setObjectName(QLatin1String(n2));
    l->addRow(r1, d1);
    l->addRow(r2, d2);
    return l;
}

QLayout* LinhaParte(const char* ne, const char* nb, QLineEdit*& e, QPushButton*& b)
{
    auto* l = new QHBoxLayout;
    e = new QLineEdit;
    e->setReadOnly(true);
    e->setObjectName(QLatin1String(ne));
    b = new QPushButton(QStringLiteral("..."));
    b->setObjectName(QLatin1String(nb));
    b->setFixedWidth(28);
    l->addWidget(e);
    l->addWidget(b);
    return l;
}

bool EscolherParte(bool vendedor, int& id, QLineEdit* nome)
{
    const TFiltro r = Frm_Filtro_CliFor().ShowForm(QString::number(id), vendedor ? QStringLiteral("vendedor")
                                                                                  : QStringLiteral("all"));
    if (!r.F_retorno)
        return false;
    id = r.F_id.toInt();
    nome->setText(r.F_nome);
    return true;
}

void CarregarCombo(QComboBox* c, const QString& sql)
{
    c->clear();
    zel::db::Query q(sql);
    q.exec();
    while (q.next())
        c->addItem(q.value(1).toString(), q.value(0));
    c->setCurrentIndex(-1);
}

QColor Cor(quint8 r, quint8 g, quint8 b) { return QColor(r, g, b); }

void Negrito(QTreeWidgetItem* it, int colunas)
{
    for (int c = 0; c < colunas; ++c) {
        QFont f = it->font(c);
        f.setBold(true);
        it->setFont(c, f);
    }
}

void Pintar(QTreeWidgetItem* it, int colunas, const QColor& cor, int soColuna)
{
    for (int c = 0; c < colunas; ++c)
        if (soColuna < 0 || c == soColuna)
            it->setBackground(c, cor);
}

std::function<void(const zel::report::Documento&, QWidget*)>& TelaFinanceira::SaidaRelatorio()
{
    static std::function<void(const zel::report::Documento&, QWidget*)> f =
        [](const zel::report::Documento& doc, QWidget* dono) { zel::report::visualiza(doc, dono); };
    return f;
}

TelaFinanceira::TelaFinanceira(const QString& objeto, const QString& titulo, QWidget* parent)
    : QWidget(parent), titulo_(titulo)
{
    setObjectName(objeto);
    auto* raiz = new QVBoxLayout(this);
    Lbl_Titulo = new QLabel(titulo);
    QFont f = Lbl_Titulo->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    Lbl_Titulo->setFont(f);
    raiz->addWidget(Lbl_Titulo);
    botoes_ = new QHBoxLayout;
    raiz->addLayout(botoes_);
    Btn_Atualizar = botao("Btn_Atualizar", QStringLiteral("Atualizar"));
    botoes_->addStretch();
    auto* corpo = new QHBoxLayout;
    auto* coluna = new QWidget;
    filtros_ = new QVBoxLayout(coluna);
    auto* titulo2 = new QLabel(QStringLiteral("Filtro"));
    QFont ft = titulo2->font();
    ft.setBold(true);
    titulo2->setFont(ft);
    filtros_->addWidget(titulo2);
    filtros_->addStretch();
    auto* rolagem = new QScrollArea;
    rolagem->setWidget(coluna);
    rolagem->setWidgetResizable(true);
    // The panels scroll; the buttons at their foot stay below them, in view on a small screen too.
    auto* lado = new QWidget;
    lado->setFixedWidth(270);
    auto* ll = new QVBoxLayout(lado);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(rolagem, 1);
    pe_ = new QHBoxLayout;
    ll->addLayout(pe_);
    corpo->addWidget(lado);
    centro_ = new QVBoxLayout;
    corpo->addLayout(centro_, 1);
    raiz->addLayout(corpo, 1);
}

QPushButton* TelaFinanceira::botao(const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(QLatin1String(nome));
    botoes_->insertWidget(qMax(0, botoes_->count() - 1), b);
    return b;
}

QPushButton* TelaFinanceira::botaoFiltro(const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(QLatin1String(nome));
    pe_->addWidget(b);
    return b;
}

void TelaFinanceira::painel(QGroupBox* g)
{
    filtros_->insertWidget(filtros_->count() - 1, g);   // above the stretch
}

void TelaFinanceira::arvore(const QStringList& colunas, const QVector<int>& ocultas, bool totais)
{
    VTT = new QTreeWidget;
    VTT->setObjectName(QStringLiteral("VTT"));
    VTT->setColumnCount(colunas.size());
    VTT->setHeaderLabels(colunas);
    for (int c : ocultas)
        VTT->setColumnHidden(c, true);
    VTT->setUniformRowHeights(true);
    VTT->setSelectionBehavior(QAbstractItemView::SelectRows);
    VTT->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < colunas.size(); ++c)
        VTT->setColumnWidth(c, c == 0 ? 170 : 115);
    centro_->addWidget(VTT, 1);
    if (totais) {
        Lbl_Totais = new QLabel;
        Lbl_Totais->setObjectName(QStringLiteral("Lbl_Totais"));
        QFont f = Lbl_Totais->font();
        f.setBold(true);
        Lbl_Totais->setFont(f);
        centro_->addWidget(Lbl_Totais);
    }
}

GraficoFinanceiro::GraficoFinanceiro(const QString& titulo, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Chart_Financeiro"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* chart = new QChart;
    chart->setTitle(titulo);
    chart->legend()->setAlignment(Qt::AlignRight);
    pizza_ = new QPieSeries;
    barras_ = new QBarSeries;
    chart->addSeries(pizza_);
    chart->addSeries(barras_);
    Chart = new QChartView(chart);
    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->setRenderHint(QPainter::Antialiasing);
    Chart->setMinimumHeight(190);
    l->addWidget(Chart, 1);
    auto* radios = new QVBoxLayout;
    Rb_Barras = new QRadioButton(QStringLiteral("Grafico em Barras"));
    Rb_Pizza = new QRadioButton(QStringLiteral("Grafico em Pizza"));
    Rb_Barras->setObjectName(QStringLiteral("Rb_Barras"));
    Rb_Pizza->setObjectName(QStringLiteral("Rb_Pizza"));
    radios->addWidget(Rb_Barras);
    radios->addWidget(Rb_Pizza);
    radios->addStretch();
    l->addLayout(radios);
    Rb_Barras->setChecked(true);
    connect(Rb_Pizza, &QRadioButton::toggled, this, [this](bool on) { Pizza(on); });
    Pizza(false);
}

void GraficoFinanceiro::Definir(const QVector<Ponto>& pontos)
{
    pontos_ = pontos;
    pizza_->clear();
    barras_->clear();
    QChart* chart = Chart->chart();
    for (QAbstractAxis* a : chart->axes())
        chart->removeAxis(a), delete a;
    double maximo = 0, minimo = 0;
    for (const Ponto& p : pontos) {
        QPieSlice* s = pizza_->append(p.nome, qAbs(p.valor));   // a negative balance is drawn red
        s->setColor(p.cor);
        auto* set = new QBarSet(p.nome);
        *set << p.valor;
        set->setColor(p.cor);
        barras_->append(set);
        maximo = qMax(maximo, p.valor);
        minimo = qMin(minimo, p.valor);
    }
    auto* x = new QBarCategoryAxis;
    x->append(QStringLiteral(" "));
    auto* y = new QValueAxis;
    y->setRange(minimo, maximo > minimo ? maximo * 1.1 : 1.0);
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    barras_->attachAxis(x);
    barras_->attachAxis(y);
    Pizza(emPizza());
}

void GraficoFinanceiro::Pizza(bool on)
{
    pizza_->setVisible(on);
    barras_->setVisible(!on);
    for (QAbstractAxis* a : Chart->chart()->axes())
        a->setVisible(!on);
    if (Rb_Pizza->isChecked() != on)
        (on ? Rb_Pizza : Rb_Barras)->setChecked(true);
}

bool GraficoFinanceiro::emPizza() const { return Rb_Pizza->isChecked(); }

QVector<double> GraficoFinanceiro::valoresMostrados() const
{
    QVector<double> v;
    if (emPizza()) {
        for (QPieSlice* s : pizza_->slices())
            v << s->value();
    } else {
        for (QBarSet* s : barras_->barSets())
            v << s->at(0);
    }
    return v;
}

} // namespace zel::financeiro::tela
