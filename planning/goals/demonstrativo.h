#pragma once
// The consolidated (realized, month by month) and projected (year goal and three simulations of a
// revenue increase) statements of a budget, computed from figures already read: revenue, the
// category sums of the four statement sections, the cost of goods sold and the investments.
#include <QString>
#include <QVector>
#include <array>

// A category of the chart of accounts with its figures (sums over its accounts).
struct TCategoriaPlano {
    QString id, nome;
    int tipo = 0;                    // 1 taxes, 2 variable costs, 3 fixed costs, 4 non-operating revenue
    std::array<double, 12> meses{};  // consolidated: realized month values
    double meta = 0;                 // projected: year goal
    std::array<double, 3> sim{};     // projected, fixed costs: the typed simulator values
};

// ---- consolidated --------------------------------------------------------------------------

struct TEntradaConsolidado {
    std::array<double, 12> fat{}, cpi{}, inv{}, inf{};
    QVector<TCategoriaPlano> categorias; // by name
};

struct TTreeDataConsolidado {
    QString F_ID, F_Nivel, F_Unidade, F_Tipo;
    std::array<QString, 12> meses;
    QString F_TOTAL, F_VAR;
    int pai = -1; // index of the group row (category rows), -1 at the root
};

// The 15 statement rows with each group's category rows right after it (tree order).
QVector<TTreeDataConsolidado> MontarConsolidado(const TEntradaConsolidado& e);

// ---- projected -----------------------------------------------------------------------------

struct TEntradaProjetado {
    double fat = 0;                  // year revenue goal
    std::array<double, 3> p{};       // revenue increase of simulators 1 to 3, percent
    double cpi = 0, inv = 0, inf = 0;
    QVector<TCategoriaPlano> categorias;
};

struct TTreeDataProjetado {
    QString F_id_cat, F_Tipo, F_Unidade, F_Metas, F_Met_Per;
    std::array<QString, 3> F_Fat, F_Fat_Per;
    QString F_Font;
    int pai = -1;
};

QVector<TTreeDataProjetado> MontarProjetado(const TEntradaProjetado& e);

// A month's budgeted percentage applied to the month's revenue goal, rounded to 2 places.
double ValorPercentual(double percentual, double metaMes);
