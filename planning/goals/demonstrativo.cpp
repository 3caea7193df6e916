/*
 * Turns the loaded figures into the rows of the two statements, with amounts and shares as text.
 * MontarConsolidado and MontarProjetado append the rows in display order and fill derived rows
 * once the rows they use have figures, reading those back from their text through Num. Derived
 * figures therefore follow the displayed amounts. Rows are addressed by index because appending
 * can move the vector's contents, and revenue is filled before other rows take a share of it.
 */
#include "planning/goals/demonstrativo.h"

#include "app/formatacao.h"
#include "planning/goals/numeros.h"

using metas::Num;
using metas::Participacao;

double ValorPercentual(double percentual, double metaMes)
{
    // 7,5 % of 1234,56 is 92,592, which becomes 92,59.
    return ArredondarCasas(percentual * metaMes / 100.0L, 2);
}

// ---- consolidated --------------------------------------------------------------------------

namespace {

using Linha = TTreeDataConsolidado;

// Collects the consolidated rows. Row 0 must be the revenue, because fatTotal reads its total from
// there for the shares.
struct Consolidado {
    QVector<Linha> linhas;

    int raiz(const QString& nome, const QString& id = QString())
    {
        Linha l;
        l.F_ID = id;
        l.F_Nivel = QStringLiteral("0");
        l.F_Unidade = nome;
        linhas.append(l);
        return int(linhas.size()) - 1;
    }
    double cel(int i, int m) const { return Num(linhas[i].meses[m]); }
    double fatTotal() const { return Num(linhas[0].F_TOTAL); }
    // Sums the months as displayed, so the total agrees with the twelve cells, then sets the row's
    // share of revenue. The revenue total must be set before.
    void fechar(int i)
    {
        double t = 0;
        for (int m = 0; m < 12; ++m)
            t += cel(i, m);
        linhas[i].F_TOTAL = FloatToMoeda(t);
        linhas[i].F_VAR = FloatToPercentual(Participacao(t, fatTotal()));
    }
    void meses(int i, const std::array<double, 12>& v)
    {
        for (int m = 0; m < 12; ++m)
            linhas[i].meses[m] = FloatToMoeda(v[m]);
        fechar(i);
    }
    // f receives the month, 0 to 11, and reads cells of other rows, so those must be filled before
    // this call.
    template <class F>
    void formula(int i, F f)
    {
        std::array<double, 12> v{};
        for (int m = 0; m < 12; ++m)
            v[m] = f(m);
        meses(i, v);
    }
    // Appends one child row per category of the type, linked to the group by pai, so it is called
    // before the next top row is added. The group gets the sum: children with 100 and 50 in
    // January make 150, and no children make zeros.
    void categorias(int grupo, int tipo, const QVector<TCategoriaPlano>& cats)
    {
        std::array<double, 12> soma{};
        for (const auto& c : cats) {
            if (c.tipo != tipo)
                continue;
            Linha l;
            l.F_Nivel = QStringLiteral("2");
            l.F_Unidade = c.nome;
            l.F_Tipo = QString::number(tipo);
            l.pai = grupo;
            linhas.append(l);
            meses(int(linhas.size()) - 1, c.meses);
            for (int m = 0; m < 12; ++m)
                soma[m] += c.meses[m];
        }
        meses(grupo, soma);
    }
};

} // namespace

QVector<TTreeDataConsolidado> MontarConsolidado(const TEntradaConsolidado& e)
{
    Consolidado c;
    const int FAT = c.raiz(QStringLiteral("Faturamento"), QStringLiteral("FAT"));
    for (int m = 0; m < 12; ++m)
        c.linhas[FAT].meses[m] = FloatToMoeda(e.fat[m]);
    {
        double t = 0;
        for (int m = 0; m < 12; ++m)
            t += c.cel(FAT, m);
        c.linhas[FAT].F_TOTAL = FloatToMoeda(t);
        // A fixed text, so it reads 100% even with no revenue.
        c.linhas[FAT].F_VAR = QStringLiteral("100%");
    }
    const int IMP = c.raiz(QStringLiteral("Impostos"));
    c.categorias(IMP, 1, e.categorias);
    const int ROL = c.raiz(QStringLiteral("Receita Operacional Liquida"));
    c.formula(ROL, [&](int m) { return c.cel(FAT, m) - c.cel(IMP, m); });
    const int CPI = c.raiz(QStringLiteral("Custo Do Produto Industrializado"));
    c.meses(CPI, e.cpi);
    const int LB = c.raiz(QStringLiteral("Lucro Bruto"));
    c.formula(LB, [&](int m) { return c.cel(ROL, m) - c.cel(CPI, m); });
    const int CV = c.raiz(QStringLiteral("Custos Variáveis"));
    c.categorias(CV, 2, e.categorias);
    // This row and the next two only take their place in the display order here; their figures
    // follow below, once the fixed costs and non-operating revenue exist.
    const int CVT = c.raiz(QStringLiteral("Custo Variáveis Total"));
    const int MC = c.raiz(QStringLiteral("Margem de Contribuição"));
    const int CFT = c.raiz(QStringLiteral("Custos Fixos Total"));
    const int CF = c.raiz(QStringLiteral("Custos Fixos"));
    c.categorias(CF, 3, e.categorias);
    const int RNO = c.raiz(QStringLiteral("Receitas Não Operacional"));
    c.categorias(RNO, 4, e.categorias);
    const int LP = c.raiz(QStringLiteral("Lucro ou Prejuizo"));
    const int PE = c.raiz(QStringLiteral("Ponto de Equilíbrio"));
    const int INV = c.raiz(QStringLiteral("Investimentos Novos Pagos"));
    c.meses(INV, e.inv);
    const int INF = c.raiz(QStringLiteral("Investimentos Financiados Pagos"));
    c.meses(INF, e.inf);

    // The order matters, as MC and LP read rows filled just above them. With revenue 1000, taxes
    // 100, cost of goods 300, variable costs 100, fixed costs 350 and non-operating revenue 50,
    // CVT is 500, MC 500, CFT 300 and LP 200.
    c.formula(CVT, [&](int m) { return c.cel(IMP, m) + c.cel(CPI, m) + c.cel(CV, m); });
    c.formula(MC, [&](int m) { return c.cel(FAT, m) - c.cel(CVT, m); });
    c.formula(CFT, [&](int m) { return c.cel(CF, m) - c.cel(RNO, m); });
    c.formula(LP, [&](int m) { return c.cel(FAT, m) - c.cel(CVT, m) - c.cel(CFT, m); });
    // The months are written directly, not through meses, which would store their sum as the
    // year's break-even.
    for (int m = 0; m < 12; ++m)
        c.linhas[PE].meses[m] =
            FloatToMoeda(metas::PontoEquilibrio(c.cel(CFT, m), c.cel(MC, m), c.cel(FAT, m)));
    // The break-even of the year comes from the year's totals, not from the months.
    const double peTotal = metas::PontoEquilibrio(Num(c.linhas[CFT].F_TOTAL), Num(c.linhas[MC].F_TOTAL),
                                                  c.fatTotal());
    c.linhas[PE].F_TOTAL = FloatToMoeda(peTotal);
    c.linhas[PE].F_VAR = FloatToPercentual(Participacao(peTotal, c.fatTotal()));
    return c.linhas;
}

// ---- projected -----------------------------------------------------------------------------

namespace {

using LinhaP = TTreeDataProjetado;

// Collects the projected rows. p holds the three increases in percent. FAT has to hold the revenue
// row's index before a share is computed; -1 is no valid row.
struct Projetado {
    QVector<LinhaP> linhas;
    std::array<double, 3> p{};
    int FAT = -1;

    int raiz(const QString& nome, const QString& fonte)
    {
        LinhaP l;
        l.F_Unidade = nome;
        l.F_Font = fonte;
        linhas.append(l);
        return int(linhas.size()) - 1;
    }
    double meta(int i) const { return Num(linhas[i].F_Metas); }
    double sim(int i, int k) const { return Num(linhas[i].F_Fat[k]); }
    // Each simulator is the goal plus its increase: a goal of 1000 with p of 10, 0 and -5 gives
    // 1100, 1000 and 950.
    void escalar(int i)
    {
        const double g = meta(i);
        for (int k = 0; k < 3; ++k)
            linhas[i].F_Fat[k] = FloatToMoeda(g + g * (p[k] / 100.0));
    }
    // A simulator's share is taken of that simulator's own revenue, not of the goal's.
    void percentuais(int i)
    {
        linhas[i].F_Met_Per = FloatToPercentual(Participacao(meta(i), meta(FAT)));
        for (int k = 0; k < 3; ++k)
            linhas[i].F_Fat_Per[k] = FloatToPercentual(Participacao(sim(i, k), sim(FAT, k)));
    }
    // Rows that follow the goal's share in every simulator.
    void percentualDaMeta(int i)
    {
        // The row and the revenue grow by the same p[k], so the share does not change and the
        // goal's text is reused.
        linhas[i].F_Met_Per = FloatToPercentual(Participacao(meta(i), meta(FAT)));
        for (int k = 0; k < 3; ++k)
            linhas[i].F_Fat_Per[k] = linhas[i].F_Met_Per;
    }
    // Fixed costs (type 3) show their stored simulations; the other types grow with p. The group
    // adds up its children in each simulator, since scaling its goal would miss the stored
    // amounts.
    void categorias(int grupo, int tipo, const QVector<TCategoriaPlano>& cats)
    {
        double soma = 0;
        std::array<double, 3> somaSim{};
        for (const auto& c : cats) {
            if (c.tipo != tipo)
                continue;
            LinhaP l;
            l.F_Unidade = c.nome;
            l.F_Metas = FloatToMoeda(c.meta);
            l.F_Font = tipo == 3 ? QStringLiteral("4") : QStringLiteral("6");
            l.pai = grupo;
            linhas.append(l);
            const int i = int(linhas.size()) - 1;
            if (tipo == 3) {
                // The category id is also the key under which projetado stores these three values.
                linhas[i].F_id_cat = c.id;
                linhas[i].F_Tipo = QStringLiteral("3");
                for (int k = 0; k < 3; ++k)
                    linhas[i].F_Fat[k] = FloatToMoeda(c.sim[k]);
            } else {
                escalar(i);
            }
            percentuais(i);
            soma += c.meta;
            for (int k = 0; k < 3; ++k)
                somaSim[k] += sim(i, k);
        }
        linhas[grupo].F_Metas = FloatToMoeda(soma);
        for (int k = 0; k < 3; ++k)
            linhas[grupo].F_Fat[k] = FloatToMoeda(somaSim[k]);
        linhas[grupo].F_Met_Per = FloatToPercentual(Participacao(meta(grupo), meta(FAT)));
        for (int k = 0; k < 3; ++k)
            linhas[grupo].F_Fat_Per[k] = FloatToPercentual(Participacao(somaSim[k], sim(FAT, k)));
    }
};

} // namespace

QVector<TTreeDataProjetado> MontarProjetado(const TEntradaProjetado& e)
{
    Projetado c;
    c.p = e.p;
    const int S = c.raiz(QStringLiteral("Orçamento  Projetado Sintético"), QStringLiteral("1"));
    // The key under which the three increases are stored; this heading row shows them in its
    // percentage cells. Its amount cells hold captions, so no formula may read them.
    c.linhas[S].F_id_cat = c.linhas[S].F_Tipo = QStringLiteral("pro_sinetico");
    c.linhas[S].F_Metas = QStringLiteral("Meta");
    for (int k = 0; k < 3; ++k) {
        c.linhas[S].F_Fat[k] = QStringLiteral("Simulador %1").arg(k + 1);
        c.linhas[S].F_Fat_Per[k] = FloatToPercentual(e.p[k]);
    }
    c.FAT = c.raiz(QStringLiteral("Faturamento"), QStringLiteral("2"));
    // The revenue goal must be in place before escalar, and both before another row takes a share
    // of it.
    c.linhas[c.FAT].F_Metas = FloatToMoeda(e.fat);
    c.linhas[c.FAT].F_Met_Per = QStringLiteral("100%");
    c.escalar(c.FAT);
    for (int k = 0; k < 3; ++k)
        c.linhas[c.FAT].F_Fat_Per[k] = QStringLiteral("100%");
    const int FAT = c.FAT;

    const int IMP = c.raiz(QStringLiteral("Impostos"), QStringLiteral("3"));
    c.categorias(IMP, 1, e.categorias);
    const int ROL = c.raiz(QStringLiteral("Receita Operacional Liquida"), QStringLiteral("5"));
    c.linhas[ROL].F_Metas = FloatToMoeda(c.meta(FAT) - c.meta(IMP));
    c.escalar(ROL);
    c.percentuais(ROL);
    const int CPI = c.raiz(QStringLiteral("Custo Do Produto Industrializado"), QStringLiteral("5"));
    c.linhas[CPI].F_Metas = FloatToMoeda(e.cpi);
    c.escalar(CPI);
    c.percentualDaMeta(CPI);
    const int LB = c.raiz(QStringLiteral("Lucro Bruto"), QStringLiteral("5"));
    // escalar and later formulas read this text back through Num, so its format has to stay one
    // that Num understands.
    c.linhas[LB].F_Metas = metas::TextoSimples(c.meta(ROL) - c.meta(CPI));
    c.escalar(LB);
    c.percentuais(LB);
    const int CV = c.raiz(QStringLiteral("Custos Variáveis"), QStringLiteral("3"));
    c.categorias(CV, 2, e.categorias);
    // Placed here for the display order and filled further down, as in the consolidated statement.
    const int CVT = c.raiz(QStringLiteral("Custo Variáveis Total"), QStringLiteral("5"));
    const int MC = c.raiz(QStringLiteral("Margem de Contribuição"), QStringLiteral("5"));
    const int CFT = c.raiz(QStringLiteral("Custos Fixos Total"), QStringLiteral("5"));
    const int CF = c.raiz(QStringLiteral("Custos Fixos"), QStringLiteral("3"));
    c.categorias(CF, 3, e.categorias);
    const int RNO = c.raiz(QStringLiteral("Receitas Não Operacional"), QStringLiteral("3"));
    c.categorias(RNO, 4, e.categorias);
    const int LP = c.raiz(QStringLiteral("Lucro ou Prejuizo"), QStringLiteral("5"));
    const int PE = c.raiz(QStringLiteral("Ponto de Equilibrio"), QStringLiteral("5"));
    const int INV = c.raiz(QStringLiteral("Investimentos Novos Pagos"), QStringLiteral("5"));
    // The investments grow with the increases too, but enter neither the cost totals nor the
    // profit.
    c.linhas[INV].F_Metas = FloatToMoeda(e.inv);
    c.escalar(INV);
    c.percentualDaMeta(INV);
    const int INF = c.raiz(QStringLiteral("Investimentos Financiados Pagos"), QStringLiteral("5"));
    c.linhas[INF].F_Metas = FloatToMoeda(e.inf);
    c.escalar(INF);
    c.percentualDaMeta(INF);

    c.linhas[CVT].F_Metas = FloatToMoeda(c.meta(CV) + c.meta(IMP) + c.meta(CPI));
    c.escalar(CVT);
    c.percentuais(CVT);
    c.linhas[MC].F_Metas = metas::TextoSimples(c.meta(FAT) - c.meta(CVT));
    c.escalar(MC);
    c.percentuais(MC);
    c.linhas[CFT].F_Metas = FloatToMoeda(c.meta(CF) - c.meta(RNO));
    // Fixed costs do not follow p, so each simulator is subtracted on its own; escalar would lose
    // the stored amounts. With 600 stored and non-operating revenue of 110, the simulator shows
    // 490.
    for (int k = 0; k < 3; ++k)
        c.linhas[CFT].F_Fat[k] = FloatToMoeda(c.sim(CF, k) - c.sim(RNO, k));
    c.percentuais(CFT);
    c.linhas[LP].F_Metas = metas::TextoSimples(c.meta(FAT) - c.meta(CVT) - c.meta(CFT));
    // Profit uses each simulator's own rows for the same reason: 1100 - 550 - 490 = 60.
    for (int k = 0; k < 3; ++k)
        c.linhas[LP].F_Fat[k] = FloatToMoeda(c.sim(FAT, k) - c.sim(CVT, k) - c.sim(CFT, k));
    c.percentuais(LP);
    c.linhas[PE].F_Metas = FloatToMoeda(metas::PontoEquilibrio(c.meta(CFT), c.meta(MC), c.meta(FAT)));
    // Break-even is computed again for each simulator, from its own fixed costs, margin and
    // revenue.
    for (int k = 0; k < 3; ++k)
        c.linhas[PE].F_Fat[k] =
            FloatToMoeda(metas::PontoEquilibrio(c.sim(CFT, k), c.sim(MC, k), c.sim(FAT, k)));
    c.percentuais(PE);
    return c.linhas;
}
