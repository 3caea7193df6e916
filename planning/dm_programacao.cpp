/*
 * Supplies the planning screens with their data: the list of budgets, the values of one budget,
 * goal totals, cost of goods from stock, the chart of accounts and the goals. The constructor only
 * prepares the statements; the Abrir methods bind the parameters and open the datasets, closing
 * them first so that a repeated call reads again. A month's value is saved by a direct statement,
 * after which the values dataset is reread with the parameters AbrirValores left in it, so that
 * method has to run before any save. The filters act on the shared datasets themselves, and one
 * module instance, created on first use, serves every caller.
 */
#include "planning/dm_programacao.h"

#include "platform/text/texto.h"

#include <QLocale>
#include <QStringList>
#include <memory>
#include <stdexcept>

using zel::db::DataSet;

namespace planejamento {
// Position i stands for month i + 1, and the texts are also the prefixes of the database columns,
// so neither order nor spelling can change alone.
const char* const Meses[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                               "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
}

namespace {

using planejamento::Meses;

std::unique_ptr<TDM_Programacao>& instancia()
{
    static std::unique_ptr<TDM_Programacao> dm;
    return dm;
}

QString mes(int i) { return QLatin1String(Meses[i]); }
QString mesMin(int i) { return mes(i).toLower(); }

// Per month the sum of expr over the rows issued in that month, named <mes><sufixo>.
QString somasPorMes(const QString& expr, const QString& sufixo)
{
    // The CASE has no ELSE, so a month without rows sums to NULL rather than 0; sqlValores relies
    // on this to tell "no movement" from a zero total. For January with b.valor and _rea the term
    // is SUM(CASE WHEN MONTH(a.emissao) = 1 THEN b.valor END) AS jan_rea.
    QStringList s;
    for (int i = 0; i < 12; ++i)
        s << QStringLiteral("SUM(CASE WHEN MONTH(a.emissao) = %1 THEN %2 END) AS %3%4")
                 .arg(i + 1)
                 .arg(expr, mesMin(i), sufixo);
    return s.join(QStringLiteral(", "));
}

QString colunas(const QString& alias, const QString& sufixo)
{
    QStringList s;
    for (int i = 0; i < 12; ++i)
        s << alias + QLatin1Char('.') + mesMin(i) + sufixo;
    return s.join(QStringLiteral(", "));
}

// The budget values: accounts, the special keys, the pseudo accounts of interest and discounts.
// Each use of a parameter has its own placeholder, all bound with the same value.
QString sqlValores()
{
    // The parts of the UNION are matched by position: id, budget, key, twelve projected and twelve
    // realized columns. The column names come from the first part, so a change to one part's list
    // must be made in all of them.
    const QString pro = colunas(QStringLiteral("v"), QStringLiteral("_pro"));
    const QString rea = colunas(QStringLiteral("r"), QStringLiteral("_rea"));
    const QString pagas = QStringLiteral(
        "b.status IN ('Paga', 'Banco Paga', 'Reembolso Paga', 'Banco Reem Paga', '9', '12', '13', '19')");
    // An aggregate without GROUP BY returns exactly one row even when nothing matches, so each
    // pseudo account always appears here, with NULL in its empty months. The number n makes the
    // year placeholder distinct (:ano2 .. :ano5).
    auto pseudo = [&](const char* chave, const char* coluna, const char* tipo, int n) {
        return QStringLiteral("SELECT CAST('%1' AS CHAR(20)) AS chave, %2 FROM contas_pagar_receber a "
                              "JOIN contas_pagar_receber_parcelas b ON a.id = b.id_contas_pagar_receber "
                              "WHERE YEAR(a.emissao) = :ano%3 AND a.tipo = '%4' AND %5")
            .arg(QLatin1String(chave), somasPorMes(QStringLiteral("b.") + QLatin1String(coluna), QStringLiteral("_rea")))
            .arg(n)
            .arg(QLatin1String(tipo), pagas);
    };
    // True when at least one month has movement. Without this test the pseudo accounts would show
    // up as blank rows in years that have neither a stored value nor a payment.
    QStringList algum;
    for (int i = 0; i < 12; ++i)
        algum << QStringLiteral("r.%1_rea IS NOT NULL").arg(mesMin(i));
    // Accounts take the realized figures from the year's expense entries and the projected ones
    // from the stored values, and are kept if either side exists; v.id is therefore NULL for an
    // account with movement but no stored row. The three special keys take both figures from the
    // stored row. The pseudo accounts take the realized figures from interest and discounts of
    // paid instalments. The explicit COLLATE decides how the generated key compares with the
    // stored one. All nine texts go in through a single arg call, so placeholders are not searched
    // for inside text already inserted.
    return QStringLiteral(
               "SELECT v.id, v.id_orcamento, CAST(c.id AS CHAR(20)) AS id_centro_custo, %1, %2 "
               "FROM centro_custo c "
               "LEFT JOIN orcamento_valores v ON v.id_orcamento = :orc1 AND v.id_centro_custo = CAST(c.id AS CHAR(20)) "
               "LEFT JOIN (SELECT a.id_centrocusto, %3 FROM contas_pagar_receber a "
               "  JOIN contas_pagar_receber_parcelas b ON a.id = b.id_contas_pagar_receber "
               "  WHERE YEAR(a.emissao) = :ano1 AND a.tipo_planocontas = 'dre' AND a.tipo = 'despesa' "
               "  AND b.original = 'S' GROUP BY a.id_centrocusto) r ON r.id_centrocusto = c.id "
               "WHERE v.id IS NOT NULL OR r.id_centrocusto IS NOT NULL "
               "UNION ALL "
               "SELECT v.id, v.id_orcamento, v.id_centro_custo, %1, %4 FROM orcamento_valores v "
               "WHERE v.id_orcamento = :orc2 AND v.id_centro_custo IN ('investnovos', 'custoproduto', 'investpagos') "
               "UNION ALL "
               "SELECT v.id, v.id_orcamento, r.chave AS id_centro_custo, %1, %2 FROM (%5 UNION ALL %6 UNION ALL %7 UNION ALL %8) r "
               "LEFT JOIN orcamento_valores v ON v.id_orcamento = :orc3 AND v.id_centro_custo = r.chave COLLATE utf8mb4_bin "
               "WHERE v.id IS NOT NULL OR %9")
        .arg(pro, rea, somasPorMes(QStringLiteral("b.valor"), QStringLiteral("_rea")),
             colunas(QStringLiteral("v"), QStringLiteral("_rea")),
             pseudo("p_fixo_1", "juros", "despesa", 2), pseudo("p_rece_2", "desconto", "despesa", 3),
             pseudo("p_rece_1", "juros", "receita", 4), pseudo("p_fixo_2", "desconto", "receita", 5),
             algum.join(QStringLiteral(" OR ")));
}

QString sqlTotalFat()
{
    // The aliases follow the period codes of the trees, T_JAN_PRO or T_ACFEV_REA, and TotalFat
    // looks them up by these names.
    QStringList s;
    for (int i = 0; i < 12; ++i) {
        s << QStringLiteral("SUM(%1_MET_AATU) AS T_%1_PRO").arg(mes(i));
        s << QStringLiteral("SUM(%1_FAT_AATU) AS T_%1_REA").arg(mes(i));
    }
    for (int i = 1; i < 12; ++i) {
        for (const char* par : {"MET_AATU:PRO", "FAT_AATU:REA"}) {
            // Each pair is source column and alias ending: "MET_AATU:PRO" makes T_ACFEV_PRO the
            // sum of the JAN_MET_AATU and FEV_MET_AATU totals, with an empty month counted as 0.
            const QStringList p = QString::fromLatin1(par).split(QLatin1Char(':'));
            QStringList termos;
            for (int j = 0; j <= i; ++j)
                termos << QStringLiteral("COALESCE(SUM(%1_%2), 0)").arg(mes(j), p[0]);
            // Null, like the monthly sums, when the budget has no goal rows.
            s << QStringLiteral("CASE WHEN COUNT(*) = 0 THEN NULL ELSE %1 END AS T_AC%2_%3")
                     .arg(termos.join(QStringLiteral(" + ")), mes(i), p[1]);
        }
    }
    return QStringLiteral("SELECT %1 FROM metas_valores WHERE ID_METAS = :id_orcamentogeral")
        .arg(s.join(QStringLiteral(", ")));
}

QString sqlMovimentoEstoque()
{
    // A figure not typed counts as 0, as the stock screen reads it: a missing closing stock must
    // not blank the month's cost of goods (NULL arithmetic) while the screen shows a value.
    QStringList s;
    // Only January reads a typed opening stock, having no earlier month in the row. With opening
    // 100, entries 50 and closing 30 the result is 120.
    s << QStringLiteral("COALESCE(JAN_M_Inicial, 0) + COALESCE(JAN_M_Entrada, 0) - COALESCE(JAN_M_Final, 0) AS JAN_V_Final");
    // From February on, the opening stock is the closing stock of the month before: after a
    // January closing of 30, entries of 20 and a closing of 10 give 40.
    for (int i = 1; i < 12; ++i)
        s << QStringLiteral("COALESCE(%1_M_Final, 0) + COALESCE(%2_M_Entrada, 0) - COALESCE(%2_M_Final, 0) AS %2_V_Final")
                 .arg(mes(i - 1), mes(i));
    return QStringLiteral("SELECT %1 FROM movimento_estoque WHERE id_orcamento_geral = :prm_id")
        .arg(s.join(QStringLiteral(", ")));
}

DataSet* consulta(QObject* dono, const QString& sql)
{
    auto* ds = new DataSet(dono);
    ds->setSql(sql);
    return ds;
}

// A number text of the screens ("1234,5"; empty: null). Anything else is refused.
QVariant numeroDigitado(const QString& texto)
{
    // Empty input becomes a null variant, so clearing a cell stores NULL and not 0. The error
    // message quotes the text as typed, before trimming.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QVariant();
    const std::optional<double> v = zel::texto::LerDouble(t);
    if (!v)
        throw std::invalid_argument(QStringLiteral("\"%1\" não é um valor válido.").arg(texto).toStdString());
    return *v;
}

} // namespace

TDM_Programacao::TDM_Programacao(QObject* parent) : QObject(parent)
{
    // The one dataset here configured to write its own changes back, keyed by id; the other
    // statements are joins, aggregates or lists meant for reading.
    CDS_Orcamento_Geral = consulta(this, QStringLiteral("SELECT id, nome, ano FROM orcamento_geral ORDER BY nome"));
    CDS_Orcamento_Geral->setUpdateTable(QStringLiteral("orcamento_geral"), {QStringLiteral("id")});
    CDS_Orcamento_Geral->setAutoIncField(QStringLiteral("id"));
    CDS_Orcamento_Geral->setApplyOnPost(true, true);
    CDS_Orcamento_Geral->setApplyOnDelete(true);

    CDS_OrcamentoValores = consulta(this, sqlValores());
    SQL_OrcamentoValoresTotalFat = consulta(this, sqlTotalFat());
    SQL_OrcamentoValoresMovimentoEstoque = consulta(this, sqlMovimentoEstoque());

    // Ids are cast to text because the two fixed categories have word keys and share the column
    // with numeric ids. Types are texts too, which is what FiltrarTipo compares.
    CDS_PlanoContas_Cat = consulta(
        this, QStringLiteral("SELECT CAST(id AS CHAR(11)) AS id, nome, CAST(tipo AS CHAR(20)) AS tipo FROM centro_custo_cat "
                             "UNION ALL SELECT 'p_fixo_ju', 'JUROS DEMORA E DESCONTOS', '3' "
                             "UNION ALL SELECT 'p_rece_ju', 'JUROS RECEBIDOS E DESCONTOS', '4' ORDER BY nome"));
    // The four fixed accounts carry the same keys that sqlValores generates, and id_cat ties them
    // to the fixed categories above. A key changed in one place only would leave its values
    // without an account.
    CDS_PlanoContas = consulta(
        this, QStringLiteral("SELECT CAST(id AS CHAR(11)) AS id, CAST(id_cat AS CHAR(11)) AS id_cat, nome FROM centro_custo "
                             "UNION ALL SELECT 'p_fixo_1', 'p_fixo_ju', 'JUROS ATRASO DE FORNECEDOR' "
                             "UNION ALL SELECT 'p_fixo_2', 'p_fixo_ju', 'DESCONTOS DE CLIENTES' "
                             "UNION ALL SELECT 'p_rece_1', 'p_rece_ju', 'JUROS RECEBIDOS DE CLIENTES' "
                             "UNION ALL SELECT 'p_rece_2', 'p_rece_ju', 'DESCONTOS DE FORNECEDOR' ORDER BY nome"));

    // The accumulated columns are computed with the rows (an empty month counts as zero); the
    // Pareto columns are always zero here. Read only: the goal screens write their own datasets.
    QStringList calc;
    static const char* const familias[3] = {"_FAT_AANT", "_MET_AATU", "_FAT_AATU"};
    // Starts at February, as there is no accumulated January. For i = 2, AC_MAR_MET_AATU adds the
    // JAN, FEV and MAR columns of the same row.
    for (int i = 1; i < 12; ++i)
        for (const char* f : familias) {
            QStringList termos;
            for (int j = 0; j <= i; ++j)
                termos << QStringLiteral("COALESCE(%1%2, 0)").arg(mes(j), QLatin1String(f));
            calc << QStringLiteral("CAST(%1 AS DOUBLE) AS AC_%2%3").arg(termos.join(QStringLiteral(" + ")), mes(i), QLatin1String(f));
        }
    for (int i = 0; i < 12; ++i)
        calc << QStringLiteral("CAST(0 AS DOUBLE) AS %1_PARETO").arg(mes(i));
    for (int i = 1; i < 12; ++i)
        calc << QStringLiteral("CAST(0 AS DOUBLE) AS AC_%1_PARETO").arg(mes(i));
    CDS_Metas_Finan = consulta(this, QStringLiteral("SELECT metas_valores.*, %1 FROM metas_valores").arg(calc.join(QStringLiteral(", "))));
}

TDM_Programacao::~TDM_Programacao() = default;

void TDM_Programacao::AbrirOrcamentosGerais()
{
    CDS_Orcamento_Geral->close();
    CDS_Orcamento_Geral->open();
}

void TDM_Programacao::FecharOrcamentosGerais() { CDS_Orcamento_Geral->close(); }

void TDM_Programacao::AbrirValores(const QString& idOrcamento, const QString& ano)
{
    bool ok = false;
    // Checked before the dataset is closed, so a refused id leaves the rows already open
    // untouched.
    const int id = idOrcamento.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(idOrcamento).toStdString());
    DataSet& ds = *CDS_OrcamentoValores;
    ds.close();
    // The counts must match the numbered placeholders in sqlValores: three for the budget, and
    // five for the year, one for the accounts and one per pseudo account.
    for (int i = 1; i <= 3; ++i)
        ds.setParam(QStringLiteral("orc%1").arg(i), QString::number(id));
    for (int i = 1; i <= 5; ++i)
        ds.setParam(QStringLiteral("ano%1").arg(i), ano);
    ds.open();
    // The dataset is shared, so a filter left by an earlier FiltrarCampo would otherwise hide rows
    // of the newly opened budget.
    SemFiltro(ds);
}

void TDM_Programacao::SalvarValorMes(const QString& idOrcamento, const QString& chave, int mes,
                                     const QString& projetado, const QString& realizado)
{
    // The month becomes an array index and then a column name, so it has to be checked before
    // either use.
    if (mes < 1 || mes > 12)
        throw std::out_of_range("month out of range");
    // Both texts are parsed before anything is written: if either is invalid the exception leaves
    // the stored row as it was.
    const QVariant pro = numeroDigitado(projetado);
    const QVariant rea = numeroDigitado(realizado);
    // Column names from the fixed month list only.
    const QString cp = mesMin(mes - 1) + QStringLiteral("_pro");
    const QString cr = mesMin(mes - 1) + QStringLiteral("_rea");
    // Inserts the account's row on its first value and afterwards updates only this month's two
    // columns, leaving the other months alone. The update branch depends on a unique key over
    // budget and account in the table; without one each save would add a row.
    const QString sql = QStringLiteral("INSERT INTO orcamento_valores (id_orcamento, id_centro_custo, %1, %2) "
                                       "VALUES (:orc, :chave, :pro, :rea) "
                                       "ON DUPLICATE KEY UPDATE %1 = VALUES(%1), %2 = VALUES(%2)")
                            .arg(cp, cr);
    zel::db::Connection& c = CDS_OrcamentoValores->connection();
    zel::db::runUnit(c, [&] {
        zel::db::Query::execute(sql, {{QStringLiteral("orc"), idOrcamento.trimmed()},
                                      {QStringLiteral("chave"), chave},
                                      {QStringLiteral("pro"), pro},
                                      {QStringLiteral("rea"), rea}},
                                c);
    });
    // Rereads so that ids of new rows and the saved figures appear. No parameter is set here: the
    // rows are those of the budget and year last given to AbrirValores, whatever idOrcamento was
    // saved.
    DataSet& ds = *CDS_OrcamentoValores;
    ds.close();
    ds.open();
    SemFiltro(ds);
}

void TDM_Programacao::AbrirTotalFaturamento(const QString& idOrcamento)
{
    SQL_OrcamentoValoresTotalFat->close();
    SQL_OrcamentoValoresTotalFat->setParam(QStringLiteral("id_orcamentogeral"), idOrcamento);
    SQL_OrcamentoValoresTotalFat->open();
}

QString TDM_Programacao::TotalFat(const QString& nome) const
{
    const DataSet& ds = *SQL_OrcamentoValoresTotalFat;
    // A closed dataset, an unknown name and a NULL sum all give an empty text, so callers cannot
    // tell them apart but never get a made-up zero.
    if (!ds.active() || ds.isEmpty())
        return QString();
    const zel::db::Field* f = ds.findField(nome);
    if (!f || f->isNull())
        return QString();
    // Plain text with the decimal comma whatever type the driver gave the sum.
    bool ok = false;
    const double v = f->value().toDouble(&ok);
    if (!ok)
        return QString();
    // Fifteen significant digits drop binary rounding noise, and the C locale adds no thousands
    // separators: 1234567.5 becomes "1234567,5".
    QString t = QLocale::c().toString(v, 'g', 15);
    t.replace(u'.', u',');
    return t;
}

void TDM_Programacao::AbrirMovimentoEstoque(const QString& idOrcamento)
{
    SQL_OrcamentoValoresMovimentoEstoque->close();
    SQL_OrcamentoValoresMovimentoEstoque->setParam(QStringLiteral("prm_id"), idOrcamento);
    SQL_OrcamentoValoresMovimentoEstoque->open();
}

void TDM_Programacao::AbrirPlanoContas()
{
    CDS_PlanoContas_Cat->close();
    CDS_PlanoContas_Cat->open();
    CDS_PlanoContas->close();
    CDS_PlanoContas->open();
}

void TDM_Programacao::FiltrarTipo(DataSet& categorias, const QString& tipo)
{
    FiltrarCampo(categorias, QStringLiteral("tipo"), tipo);
}

void TDM_Programacao::FiltrarCampo(DataSet& ds, const QString& campo, const QString& valor)
{
    // The filter is switched off while its condition is replaced and then on again. The lambda
    // copies field and value because it outlives this call, and first() puts the cursor on a row
    // that passes.
    ds.setFiltered(false);
    ds.setFilter([campo, valor](const zel::db::RowRef& r) { return r.value(campo).toString() == valor; });
    ds.setFiltered(true);
    ds.first();
}

void TDM_Programacao::SemFiltro(DataSet& ds)
{
    ds.setFiltered(false);
    ds.setFilter({});
}

double TDM_Programacao::T_JAN_FAT_AATU() const
{
    // Sums the January column over the dataset's rows; a closed dataset counts as 0 instead of
    // being opened here.
    return CDS_Metas_Finan->active() ? CDS_Metas_Finan->sum(QStringLiteral("JAN_FAT_AATU")) : 0.0;
}

void TDM_Programacao::FecharOrcamento()
{
    // Leaves CDS_Metas_Finan as it is, so T_JAN_FAT_AATU still works afterwards if the goals were
    // open.
    CDS_Orcamento_Geral->close();
    CDS_OrcamentoValores->close();
    CDS_PlanoContas_Cat->close();
    CDS_PlanoContas->close();
    SQL_OrcamentoValoresMovimentoEstoque->close();
    SQL_OrcamentoValoresTotalFat->close();
}

TDM_Programacao& DM_Programacao()
{
    // Tested on each call, so a call after DestruirDM_Programacao builds a new module with every
    // dataset closed and no parameters bound.
    auto& dm = instancia();
    if (!dm)
        dm = std::make_unique<TDM_Programacao>();
    return *dm;
}

// Destroys the module, and references obtained earlier from DM_Programacao must not be used after
// this. Without an instance it does nothing.
void DestruirDM_Programacao() { instancia().reset(); }
