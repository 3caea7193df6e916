#pragma once
// The planning data module: the budget datasets every planning screen reads (budget list, values
// per account, revenue totals, budget stock movement), the chart of accounts in the statement's
// shape (categories and accounts with the pseudo rows of interest and discounts) and the goal
// values with their accumulated columns. Datasets start closed; the screens open them in their
// set-up and close them in onClose. One instance for the whole run (DM_Programacao()).
#include "platform/db/dataset.h"

#include <QObject>
#include <QString>

class TDM_Programacao : public QObject {
    Q_OBJECT
public:
    explicit TDM_Programacao(QObject* parent = nullptr);
    ~TDM_Programacao() override;

    // --- budgets --------------------------------------------------------------------------
    // All budgets "id, nome, ano" ordered by nome. A post is written at once (a new row gets the
    // id the database gives it) and the list is read again; so is a delete.
    zel::db::DataSet* CDS_Orcamento_Geral;
    // Closes and reopens the budget list.
    void AbrirOrcamentosGerais();
    void FecharOrcamentosGerais();

    // --- values of one budget -------------------------------------------------------------
    // One row per key: id, id_orcamento, id_centro_custo, jan_pro .. dez_pro, jan_rea .. dez_rea.
    // Accounts (with a stored row or realized instalments of the year: instalment values of the
    // "despesa" titles marked 'dre', by month of issue), the three special keys custoproduto,
    // investnovos, investpagos as stored, and the four pseudo accounts (interest and discounts of
    // the year's paid instalments). Read only: saves go through SalvarValorMes.
    zel::db::DataSet* CDS_OrcamentoValores;
    // Reads the values of budget idOrcamento for year ano afresh, unfiltered. A budget id that is
    // not an integer raises std::invalid_argument.
    void AbrirValores(const QString& idOrcamento, const QString& ano);

    // Writes one month of one key: projected and realized as typed texts (Brazilian number, ","
    // decimal, no thousands points; empty stores null) into <mes>_pro / <mes>_rea of the budget's
    // row of that key, creating the row when there is none, in one unit of work; the other months
    // stay as stored. Then reads the values again (same parameters). mes: 1 to 12. A text that is
    // not a number raises std::invalid_argument before anything is written.
    void SalvarValorMes(const QString& idOrcamento, const QString& chave, int mes,
                        const QString& projetado, const QString& realizado);

    // --- revenue totals -------------------------------------------------------------------
    // One row: T_JAN_PRO .. T_DEZ_PRO (sums of the month's goal over the budget's goal rows),
    // T_JAN_REA .. T_DEZ_REA (this year's revenue), T_ACFEV_PRO .. T_ACDEZ_PRO and
    // T_ACFEV_REA .. T_ACDEZ_REA (from January); null when the budget has no goal rows.
    zel::db::DataSet* SQL_OrcamentoValoresTotalFat;
    void AbrirTotalFaturamento(const QString& idOrcamento);
    // The field's text ("12345,6"; empty when null or closed). nome: "T_JAN_PRO" ...
    QString TotalFat(const QString& nome) const;

    // --- budget stock movement ------------------------------------------------------------
    // JAN_V_Final .. DEZ_V_Final: the month's cost of goods (opening or previous closing + entries
    // - closing) of the budget's movimento_estoque row, a figure not typed counting as 0 as on the
    // stock screen; empty result when it has none.
    zel::db::DataSet* SQL_OrcamentoValoresMovimentoEstoque;
    void AbrirMovimentoEstoque(const QString& idOrcamento);

    // --- chart of accounts ----------------------------------------------------------------
    // Categories id, nome, tipo (all texts) of centro_custo_cat plus "p_fixo_ju" (type 3) and
    // "p_rece_ju" (type 4), by nome. Accounts id, id_cat, nome plus p_fixo_1, p_fixo_2 (of
    // p_fixo_ju) and p_rece_1, p_rece_2 (of p_rece_ju), by nome. Read only.
    zel::db::DataSet* CDS_PlanoContas_Cat;
    zel::db::DataSet* CDS_PlanoContas;
    // Closes and reopens both.
    void AbrirPlanoContas();
    // Filters: categories of one section ("tipo=" + tipo), accounts of one category
    // ("id_cat=" + quoted id), values of one key ("id_centro_custo=" + quoted key).
    static void FiltrarTipo(zel::db::DataSet& categorias, const QString& tipo);
    static void FiltrarCampo(zel::db::DataSet& ds, const QString& campo, const QString& valor);
    static void SemFiltro(zel::db::DataSet& ds);

    // --- goal values ----------------------------------------------------------------------
    // Every column of metas_valores, plus the calculated AC_FEV_FAT_AANT .. AC_DEZ_FAT_AATU
    // (from January), JAN_PARETO .. DEZ_PARETO and AC_FEV_PARETO .. AC_DEZ_PARETO (always 0).
    zel::db::DataSet* CDS_Metas_Finan;
    // SUM(JAN_FAT_AATU) over the dataset.
    double T_JAN_FAT_AATU() const;

    // The datasets a budget or income-statement screen closes when it is closed.
    void FecharOrcamento();
};

TDM_Programacao& DM_Programacao();
void DestruirDM_Programacao();

namespace planejamento {
// Month codes in calendar order: "JAN" .. "DEZ" (index 0 .. 11).
extern const char* const Meses[12];
}
