/*
 * Keeps the goal rows of one budget in memory, works out their derived figures and moves the rows
 * to and from pla_metas_financeiras. The budget is looked up first, its rows are read, and Montar
 * turns them into the table with the totals row at index 0. Nothing recalculates by itself: after
 * a figure changes, the variations, the totals and then the shares must be worked out again, in
 * that order. Saving writes just the three entered figures of each month; variations, shares and
 * the accumulated group exist in memory alone.
 */
#include "planning/goals/metas_20.h"

#include "planning/goals/metas.h"
#include "platform/db/connection.h"

#include <QSqlRecord>

using zel::db::Connection;
using zel::db::Query;

namespace {

// Suffix k belongs to the figure position at kCampos[k], so both arrays must keep the same order.
// Reading and saving join the suffix to a month, as in JAN_FAT_AANT.
const char* const kSufixos[3] = {"_FAT_AANT", "_MET_AATU", "_FAT_AATU"};
constexpr int kCampos[3] = {FAT_AANT, MET_AATU, FAT_AATU};

std::optional<double> div100(double a, double b)
{
    // A zero base gives empty rather than 0, which keeps "nothing to compare with" apart from "no
    // change": div100(250, 200) is 25, div100(200, 200) is 0 and div100(200, 0) is empty.
    if (b == 0)
        return std::nullopt;
    return (a - b) / b * 100.0;
}

} // namespace

void TTabelaMetas20::Montar(int idOrcamento, const QVector<TLinhaMeta20>& lidas)
{
    linhas.clear();
    TLinhaMeta20 t;
    t.unidade = QStringLiteral("Total");
    t.tipo = QStringLiteral("0");
    t.id_orcamento = idOrcamento;
    linhas.append(t);
    // The rows are taken by copy because the list is const; the copy gets the budget id, which Ler
    // leaves at 0.
    for (TLinhaMeta20 l : lidas) {
        l.id_orcamento = idOrcamento;
        l.seq = seq++;
        linhas.append(l);
        CalcularVariacoes(int(linhas.size()) - 1);
    }
    // Totals come before shares: CalcularPareto divides the totals row's own revenue by the
    // month's sum, so that revenue must be stored first for the share to reach 100.
    CalcularTotais();
    CalcularParetos();
}

void TTabelaMetas20::CalcularVariacoes(int i)
{
    auto& l = linhas[i];
    for (int g = 0; g < 13; ++g) {
        auto& x = l.v[g];
        const double meta = x[MET_AATU].value_or(0);
        if (meta == 0)
            continue; // no goal: the variations keep what they held
        // With last year 200, goal 250 and revenue 300, the first variation is 25 and the second
        // 20. A last year of 0 empties the first.
        x[VARIACAO1] = div100(meta, x[FAT_AANT].value_or(0));
        x[VARIACAO2] = div100(x[FAT_AATU].value_or(0), meta);
    }
}

void TTabelaMetas20::CalcularTotais()
{
    // The totals row is found by its type, not its position, and is made at the top when the table
    // has none.
    int t = -1;
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].total())
            t = i;
    if (t < 0) {
        TLinhaMeta20 n;
        n.tipo = QStringLiteral("0");
        linhas.prepend(n);
        t = 0;
    }
    auto& tot = linhas[t];
    tot.unidade = QStringLiteral("Total");
    for (int m = 0; m < 12; ++m) {
        double a = 0, b = 0, c = 0;
        for (const auto& l : linhas) {
            if (l.total())
                continue;
            a += l.v[m][FAT_AANT].value_or(0);
            b += l.v[m][MET_AATU].value_or(0);
            c += l.v[m][FAT_AATU].value_or(0);
        }
        auto& x = tot.v[m];
        x[FAT_AANT] = a;
        x[MET_AATU] = b;
        x[FAT_AATU] = c;
        // Unlike in CalcularVariacoes, a month without a goal is written too: sums of 100 last
        // year and 0 goal give -100 here, and the second variation becomes empty.
        x[VARIACAO1] = div100(b, a);
        x[VARIACAO2] = div100(c, b);
    }
}

void TTabelaMetas20::CalcularPareto(int i)
{
    for (int m = 0; m < 12; ++m) {
        // The month's sum is taken afresh from the rows, not from the totals row, so an ordinary
        // row's share does not depend on CalcularTotais. Revenue 50 in a month of 200 gives 25.
        double total = 0;
        for (const auto& l : linhas)
            if (!l.total())
                total += l.v[m][FAT_AATU].value_or(0);
        auto& x = linhas[i].v[m];
        if (total == 0)
            x[PARETO].reset();
        else
            x[PARETO] = x[FAT_AATU].value_or(0) / total * 100.0;
    }
}

void TTabelaMetas20::CalcularParetos()
{
    for (int i = 0; i < linhas.size(); ++i)
        CalcularPareto(i);
}

void TTabelaMetas20::Acumular(int de, int ate)
{
    // An invalid start leaves the accumulated groups as they were, while an end past 12 is cut off
    // by the loop below.
    if (de < 1 || de > 12)
        return;
    for (int i = 0; i < linhas.size(); ++i) {
        auto& l = linhas[i];
        auto& acu = l.v[GrupoAcumulado];
        // Emptying the group keeps an earlier range out of the sums. Months count from 1 here and
        // from 0 in v: de 3 and ate 5 start from v[2] and add v[3] and v[4]. An entered figure
        // that is empty in the whole range stays empty.
        acu = {};
        for (int k = 0; k < 6; ++k)
            if (l.v[de - 1][k])
                acu[k] = l.v[de - 1][k];
        for (int m = de + 1; m <= ate && m <= 12; ++m)
            for (int k : {int(FAT_AANT), int(MET_AATU), int(FAT_AATU)})
                if (l.v[m - 1][k])
                    acu[k] = acu[k].value_or(0) + *l.v[m - 1][k];
        // Percentages cannot be added up, so the variations are worked out from the accumulated
        // sums.
        CalcularVariacoes(i);
    }
}

// Returns the new row's index. Without a valid modelo the row has no type and budget 0; a totals
// row as modelo still passes on its budget id, and the empty type is later stored as NULL.
int TTabelaMetas20::Novo(int modelo)
{
    TLinhaMeta20 n;
    if (modelo >= 0 && modelo < linhas.size()) {
        n.tipo = linhas[modelo].tipo;
        n.id_orcamento = linhas[modelo].id_orcamento;
    }
    // A new row is a typed row: the totals row is no model for one.
    if (n.tipo == QLatin1String("0") || n.tipo.isEmpty())
        n.tipo.clear();
    n.seq = seq++;
    linhas.append(n);
    return int(linhas.size()) - 1;
}

namespace metas20 {

std::optional<TOrcamentoMetas> Orcamento(int id)
{
    Query q(QStringLiteral("SELECT id, nome, ano, produto_vendedor, nova_linha FROM orcamento_geral WHERE id = :id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
    if (!q.next())
        return std::nullopt;
    // Both options are trimmed because Ler compares them with exact words.
    return TOrcamentoMetas{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString().trimmed(), q.value(4).toString().trimmed()};
}

QVector<TLinhaMeta20> Ler(const TOrcamentoMetas& o)
{
    const bool produto = o.produto_vendedor == QLatin1String("produto");
    if (!produto && o.produto_vendedor != QLatin1String("vendedor"))
        return {};
    const bool digitadas = o.nova_linha == QLatin1String("s");
    // Linked rows are labelled with the linked record's name (the stored label when it has none).
    const QString nome = produto
        ? QStringLiteral("(SELECT m.nome FROM materia_prima m WHERE m.id = a.id_tabelaexterna)")
        : QStringLiteral("(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id = a.id_tabelaexterna)");
    // Linked rows come first, then the others, each part by id. The name lookup goes in as SQL
    // text, one of the two fixed subqueries above.
    Query q(QStringLiteral("SELECT a.*, COALESCE(%1, a.unidade) AS nome_externo FROM pla_metas_financeiras a "
                           "WHERE a.id_orcamento = :id ORDER BY (a.f_tabelaexterna = 's') DESC, a.id")
                .arg(nome));
    q.bind(QStringLiteral("id"), o.id);
    q.exec();
    QVector<TLinhaMeta20> r;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        const bool externa = rec.value(QStringLiteral("f_tabelaexterna")).toString().trimmed() == QLatin1String("s");
        if (!externa && !digitadas)
            continue;
        TLinhaMeta20 l;
        l.id = rec.value(QStringLiteral("id")).toInt();
        // The type is derived from the budget's kind and the link flag, not read from the stored
        // tipo column.
        l.tipo = externa ? (produto ? QStringLiteral("1") : QStringLiteral("2"))
                         : (produto ? QStringLiteral("3") : QStringLiteral("4"));
        l.unidade = rec.value(externa ? QStringLiteral("nome_externo") : QStringLiteral("unidade")).toString();
        l.f_tabelaexterna = externa ? QStringLiteral("s") : QStringLiteral("n");
        const QVariant ext = rec.value(QStringLiteral("id_tabelaexterna"));
        if (!ext.isNull())
            l.id_tabelaexterna = ext.toInt();
        for (int m = 0; m < 12; ++m)
            for (int k = 0; k < 3; ++k) {
                // A NULL column stays empty instead of becoming 0, and Salvar writes it back as
                // NULL.
                const QVariant v = rec.value(MesesAbrev[m] + QLatin1String(kSufixos[k]));
                if (!v.isNull())
                    l.v[m][kCampos[k]] = v.toDouble();
            }
        r.append(l);
    }
    return r;
}

void Salvar(TLinhaMeta20& l)
{
    if (l.total())
        return;
    // The link flag follows the type, not the row's own f_tabelaexterna. As id_tabelaexterna is
    // not among the columns, an update leaves the stored link untouched.
    QVariantMap p{{QStringLiteral("id_orcamento"), l.id_orcamento},
                  {QStringLiteral("unidade"), l.unidade},
                  {QStringLiteral("tipo"), l.tipo.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(l.tipo.toInt())},
                  {QStringLiteral("f_tabelaexterna"),
                   (l.tipo == QLatin1String("1") || l.tipo == QLatin1String("2")) ? QStringLiteral("s") : QStringLiteral("n")}};
    // These names serve both as columns and as placeholders, so each needs an entry of the same
    // name in p.
    QStringList colunas{QStringLiteral("id_orcamento"), QStringLiteral("unidade"), QStringLiteral("tipo"),
                        QStringLiteral("f_tabelaexterna")};
    for (int m = 0; m < 12; ++m)
        for (int k = 0; k < 3; ++k) {
            const QString c = MesesAbrev[m] + QLatin1String(kSufixos[k]);
            colunas << c;
            const auto& v = l.v[m][kCampos[k]];
            p.insert(c, v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double)));
        }
    zel::db::unit(Connection::shared(), [&] {
        bool existe = false;
        // FOR UPDATE locks the row, so it cannot be deleted between this check and the update in
        // the same unit.
        if (l.id)
            existe = Query::scalar(QStringLiteral("SELECT COUNT(*) FROM pla_metas_financeiras WHERE id = :id FOR UPDATE"),
                                   {{QStringLiteral("id"), *l.id}}).toInt() > 0;
        QStringList marcadores, atribuicoes;
        for (const QString& c : colunas) {
            marcadores << QLatin1Char(':') + c;
            atribuicoes << c + QStringLiteral(" = :") + c;
        }
        if (existe) {
            // The id goes into a copy because the insert binds p and has no :id placeholder.
            QVariantMap u = p;
            u.insert(QStringLiteral("id"), *l.id);
            Query::execute(QStringLiteral("UPDATE pla_metas_financeiras SET %1 WHERE id = :id").arg(atribuicoes.join(u',')), u);
        } else {
            Query q(QStringLiteral("INSERT INTO pla_metas_financeiras (%1) VALUES (%2)")
                        .arg(colunas.join(u','), marcadores.join(u',')));
            q.bindAll(p);
            q.exec();
            // The new id is kept, so a second save updates the row instead of adding another.
            l.id = q.lastInsertId().toInt();
        }
    });
}

} // namespace metas20
