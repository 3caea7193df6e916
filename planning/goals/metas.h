#pragma once
// Financial and physical goals of a budget: per unit and month last year's revenue, this year's
// goal and this year's revenue (metas_valores; metas_fisica holds quantities in the same shape),
// with the planned evolution, the achievement variance and each unit's Pareto share.
#include <QString>
#include <QVector>
#include <array>
#include <optional>

extern const std::array<QString, 12> MesesAbrev;  // "JAN" ... "DEZ"
extern const std::array<QString, 12> MesesNomes;  // "Janeiro", ..., "Abri", ... "Dezembro"

enum class TipoMetas { Financeira, Fisica };

// One goal row (or the budget's totals) as read: a NULL number counts as 0 except for Pareto,
// which is empty when the month has no revenue.
struct TLinhaMeta {
    QString id;       // "TOTAL" for the totals
    QString unidade;
    std::array<double, 12> fatAant{}, metAatu{}, fatAatu{};
    std::array<std::optional<double>, 12> pareto{};
};

// The tree row of the goals screens: every figure as the screen shows it.
struct TTreeDataMeta {
    struct Mes {
        QString FAT_AANT, MET_AATU, EVO_FATAANT_METAATU, FAT_AATU, EVO_FATATU_METAATU, PARETO;
    };
    QString F_Id;
    QString F_Unidade;
    std::array<Mes, 12> meses;
    QString T_FAT_AANT, T_MET_AATU, T_EVO_FATAANT_METAATU, T_FAT_AATU, T_METFAT_AATU,
        T_EVO_FATAATU_METAATU;
    QString id_obj;
};

// chg(a, b): (a − b) ÷ b × 100 in the percent format, "0,00%" when b is 0.
QString Evolucao(double a, double b);

// The row as the screen shows it (money and percent texts, year figures; the year achievement
// compares this year's revenue with the goals of the months that have revenue).
TTreeDataMeta MontarRegistroMeta(const TLinhaMeta& l);

// The goals of one budget.
class TDM_Metas_Valores {
public:
    explicit TDM_Metas_Valores(TipoMetas tipo) : tipo_(tipo) {}
    TipoMetas tipo() const { return tipo_; }
    QString tabela() const;

    // The rows in ascending order of unidade, each with its Pareto share of the month's revenue.
    QVector<TLinhaMeta> Linhas(int idOrcamento) const;
    // The budget's totals: monthly sums and the sum of the rows' Pareto shares ("TOTAL").
    TLinhaMeta Totais(int idOrcamento) const;
    // A new unit " Novo" (sorts before the others) with every number empty; returns its id.
    int Novo(int idOrcamento) const;
    // Writes the unit name and month m's (0 = January) three numbers of row id; the other months
    // stay. False when the row no longer exists.
    bool SalvarMes(int id, const QString& unidade, int mes, double fatAant, double metAatu,
                   double fatAatu) const;

private:
    TipoMetas tipo_;
};
