/*
 * Builds the cash-flow conditions from the form and reads the open instalments in two shapes: a
 * tree of accounts with their instalments, and a flat list with a running balance. Both readers
 * take the same ConsultaFluxo and add the same open-status condition, but the tree is summed here
 * in Moeda while the list's balance is computed by the database. Callers check ok before passing
 * the query on.
 */
#include "financial/fluxo.h"

#include "app/core/sistema_global.h"
#include "app/formatacao.h"
#include "financial/lista_arvore.h"
#include "financial/lista_filtro.h"
#include "platform/db/connection.h"

namespace zel::financeiro {

using zel::db::Query;
using zel::texto::Moeda;

namespace {
QString Dia(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
// Screen text for an amount; sums are made on Moeda before this, never on its result.
QString Dinheiro(Moeda m) { return FloatToMoeda(m.ParaDouble()); }
// Written for the alias p, which each query that embeds it must give to the instalments table.
const char* const kAbertas = "p.status in ('Aberta','Reembolso')";
} // namespace

// Stops at the first failed check with ok still false and a message to show; the conditions built
// up to then are not usable on their own.
ConsultaFluxo MontarFiltroFluxo(const FiltroFluxo& f)
{
    ConsultaFluxo r;
    auto falha = [&](const char* m) {
        r.mensagem = QString::fromUtf8(m);
        return r;
    };
    if (f.tipo.isEmpty())
        return falha("Selecione um Tipo");
    // Any text other than these two, such as the default "Todas", selects both types, so condTipo
    // is always set in a successful result.
    if (f.tipo == QLatin1String("Receitas"))
        r.condTipo = QStringLiteral("a.tipo = 'receita'");
    else if (f.tipo == QLatin1String("Despesas"))
        r.condTipo = QStringLiteral("a.tipo = 'despesa'");
    else
        r.condTipo = QStringLiteral("a.tipo in ('receita','despesa')");
    QVariantMap& par = r.parametros;
    QString cDoc, cCliFor, cPlano, cVendedor, cEmissao, cVenc;
    if (!CondicaoPorId(f.tipoDocumento, f.tipoDocumentoId, "p.id_documento = :doc", "doc", cDoc, par))
        return falha("Selecione um Tipo de Documento para filtrar");
    if (!CondicaoPorId(f.cliFor, f.cliForId, "a.id_cli_for = :cli_for", "cli_for", cCliFor, par))
        return falha("Selecione um Fornecedor/Cliente para filtrar");
    if (!CondicaoPlanoContas(f.planoContas, f.categoriaId, f.itemId, cPlano, par))
        return falha("Selecione uma Catergoria de Plano de Contas para filtrar");
    if (!CondicaoPorId(f.vendedor, f.vendedorId, "a.id_vendedor = :vendedor", "vendedor", cVendedor, par))
        return falha("Selecione uma Vendedor para filtrar");
    if (f.emissao && !EntreDatas(f.emissao1, f.emissao2, QStringLiteral("a.emissao"), QStringLiteral("em"), cEmissao, par))
        return falha("Data de emissão é invadida");
    if (f.vencimento && !EntreDatas(f.vencimento1, f.vencimento2, QStringLiteral("p.vencimento"), QStringLiteral("ve"), cVenc, par))
        return falha("Data do vencimento é invadida");
    // The due-date condition goes into both texts: in condContas it helps choose the accounts, in
    // condParcelas it limits the instalments listed under them. Both use the same bound values.
    // Either text may be empty when no filter is on.
    r.condContas = JuntarCondicoes({cCliFor, cPlano, cDoc, cVendedor, cEmissao, cVenc});
    r.condParcelas = cVenc;
    r.ok = true;
    return r;
}

// Receivables and payables both count, since the query does not look at the account type. With no
// matching row MIN gives NULL and the result is today.
QDate DataInicialFluxo()
{
    try {
        const QVariant v = Query::scalar(QStringLiteral(
            "SELECT MIN(vencimento) FROM contas_pagar_receber_parcelas WHERE status in ('Aberta','Reembolso') "
            "AND vencimento <= CURDATE()"));
        if (v.isValid() && !v.isNull())
            return v.toDate();
    } catch (const std::exception&) {
        // No reading: the cash flow starts today, as when nothing is overdue.
    }
    return QDate::currentDate();
}

// The balance is receivables minus payables: 300 to pay and 500 to receive give 200, and it turns
// negative when more is to be paid.
QString TotaisFluxo(Moeda aPagar, Moeda aReceber)
{
    return QStringLiteral("Total a Pagar R$ ") + Dinheiro(aPagar) + QStringLiteral("        Total a Receber R$ ")
        + Dinheiro(aReceber) + QStringLiteral("    Saldo R$ ") + Dinheiro(aReceber - aPagar);
}

// Loads the accounts first, then runs one instalment query per account. Instalments are classed
// against hoje, passed in once so that the whole tree is judged by the same day.
Fluxo CarregarFluxo(const ConsultaFluxo& c, const QDate& hoje)
{
    Fluxo fl;
    // Adds the joining "and" only when there is a condition, so an unused filter leaves no
    // dangling operator in the SQL.
    auto e = [](const QString& s) { return s.isEmpty() ? QString() : QStringLiteral(" and ") + s; };
    // The accounts with an open instalment that passes the account filter; under each, its open
    // instalments that pass the due-date condition (the document type limits the accounts only).
    Query qc;
    // DISTINCT is needed because the join yields an account once per matching instalment: three
    // open instalments would otherwise make three identical nodes.
    qc.prepare(QStringLiteral(
                   "SELECT DISTINCT a.id, a.numero, a.tipo, "
                   "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_cli_for) AS nome_cli_for, "
                   "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_vendedor) AS nome_vendedor "
                   "FROM contas_pagar_receber a JOIN contas_pagar_receber_parcelas p ON p.id_contas_pagar_receber=a.id "
                   "WHERE ")
               + QLatin1String(kAbertas) + e(c.condTipo) + e(c.condContas) + QStringLiteral(" ORDER BY a.id"));
    qc.bindAll(c.parametros);
    qc.exec();
    QVector<int> ids;
    while (qc.next()) {
        NoFluxo n;
        TTreeDataFluxo& d = n.raiz;
        d.F_Fonte = QStringLiteral("1");
        d.F_ID = qc.value("id").toString();
        d.F_Numero = qc.value("numero").toString();
        const QString t = qc.value("tipo").toString();
        // The comparison is case-sensitive. With any other text F_Tipo stays empty, and the
        // account's instalments are listed without amounts and enter no total.
        if (t == QLatin1String("Despesa") || t == QLatin1String("Receita"))
            d.F_Tipo = t;
        d.F_ReceberDe = qc.value("nome_cli_for").toString();
        d.F_Vendedor = qc.value("nome_vendedor").toString();
        fl.nos << n;
        // Grows in step with fl.nos, so ids[i] is always the account of nos[i].
        ids << qc.value("id").toInt();
    }
    Query qp;
    // Prepared once and executed again for each account with a new :id.
    qp.prepare(QStringLiteral("SELECT p.*, (SELECT d.nome FROM documentos d WHERE d.id=p.id_documento) AS documento "
                              "FROM contas_pagar_receber_parcelas p WHERE p.id_contas_pagar_receber=:id and ")
               + QLatin1String(kAbertas) + e(c.condParcelas) + QStringLiteral(" ORDER BY p.numero"));
    // Just the values for the due-date condition; the other filters have no placeholders in this
    // query. Each account then works on its own copy with its id added.
    const QVariantMap pp = ParametrosDe(c.condParcelas, c.parametros);
    for (int i = 0; i < fl.nos.size(); ++i) {
        NoFluxo& n = fl.nos[i];
        QVariantMap b = pp;
        b.insert("id", ids[i]);
        qp.bindAll(b);
        qp.exec();
        QString s;
        QStringList docs;
        Moeda soma;
        const bool receita = n.raiz.F_Tipo == QLatin1String("Receita");
        const bool despesa = n.raiz.F_Tipo == QLatin1String("Despesa");
        while (qp.next()) {
            TTreeDataFluxo f;
            f.F_ID = n.raiz.F_ID;
            f.F_TipoConta = qp.value("documento").toString();
            const QDate venc = qp.value("vencimento").toDate();
            f.F_Vencimento = Dia(venc);
            f.F_Numero = qp.value("numero").toString();
            const QString status = qp.value("status").toString();
            f.F_DataPaga = Dia(qp.value("data_paga").toDate());
            docs << f.F_TipoConta;
            const Moeda v = Moeda::DeDouble(qp.value("valor").toDouble());
            // Each value is added twice: to the grand total of its side and to soma, the account's
            // own sum shown on the root row.
            if (receita)
                f.F_Credito = Dinheiro(v), fl.aReceber += v, soma += v;
            else if (despesa)
                f.F_Debito = Dinheiro(v), fl.aPagar += v, soma += v;
            // The root row takes the most urgent state among its instalments, whatever their
            // order: "4" once one is overdue, otherwise "6" if one is due today, otherwise the
            // initial "1".
            if (venc < hoje) {
                f.F_Fonte = QStringLiteral("2");
                n.raiz.F_Fonte = QStringLiteral("4");
                s = QStringLiteral("Vencida");
            } else if (venc == hoje) {
                f.F_Fonte = QStringLiteral("7");
                // Keeps a due-today instalment from overwriting the mark of an overdue one read
                // earlier.
                if (n.raiz.F_Fonte != QLatin1String("4"))
                    n.raiz.F_Fonte = QStringLiteral("6");
                s = QStringLiteral("Vencida");
            } else {
                f.F_Fonte = QStringLiteral("3");
            }
            // Once "Vencida" is set it stays, so a later open instalment cannot hide it. If all
            // instalments are still to fall due and none is "Aberta", the account's status stays
            // empty.
            if (status == QLatin1String("Aberta") && s != QLatin1String("Vencida"))
                s = QStringLiteral("Aberta");
            // The instalment shows its stored status; the "Vencida" worked out above goes to the
            // account's row only.
            f.F_Status = TSistema_Global::GetST_Label(status);
            n.filhos << f;
        }
        n.raiz.F_TipoConta = ResumoTiposDocumento(docs);
        n.raiz.F_Status = s;
        if (receita)
            n.raiz.F_Credito = Dinheiro(soma);
        else if (despesa)
            n.raiz.F_Debito = Dinheiro(soma);
    }
    fl.totais = TotaisFluxo(fl.aPagar, fl.aReceber);
    return fl;
}

// Here the account filter applies to each instalment row, so a document type limits the rows
// themselves, whereas CarregarFluxo also lists the other open instalments of a matching account.
QVector<LinhaRelatorioFluxo> RelatorioFluxo(const ConsultaFluxo& c)
{
    auto e = [](const QString& s) { return s.isEmpty() ? QString() : QStringLiteral(" and ") + s; };
    Query q;
    // The window and the final ORDER BY must use the same keys, or the balance would not follow
    // the printed order; the id settles equal due dates. Receipts of 100, a payment of 30 and
    // receipts of 50 give balances of 100, 70 and 120. Values are rounded to two places before
    // summing, so the balance agrees with the figures on the rows.
    q.prepare(QStringLiteral(
                  "SELECT m.*, SUM(m.receita - m.despesas) OVER (ORDER BY m.vencimento, m.id "
                  "ROWS UNBOUNDED PRECEDING) AS saldo FROM ("
                  "SELECT p.id, p.vencimento, "
                  "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_cli_for) AS historico, "
                  "CONCAT(COALESCE(a.numero,''), ' / ', COALESCE(p.numero,'')) AS doc, "
                  "ROUND(CASE WHEN a.tipo in ('receita','cheque receita') THEN p.valor ELSE 0 END, 2) AS receita, "
                  "ROUND(CASE WHEN a.tipo in ('despesa','cheque despesa') THEN p.valor ELSE 0 END, 2) AS despesas "
                  "FROM contas_pagar_receber a JOIN contas_pagar_receber_parcelas p ON p.id_contas_pagar_receber=a.id "
                  "WHERE ")
              + QLatin1String(kAbertas) + e(c.condTipo) + e(c.condContas)
              + QStringLiteral(") m ORDER BY m.vencimento, m.id"));
    // The whole map is bound because condContas contains every filter that added a value.
    q.bindAll(c.parametros);
    q.exec();
    QVector<LinhaRelatorioFluxo> v;
    while (q.next()) {
        LinhaRelatorioFluxo l;
        l.id = q.value("id").toInt();
        l.vencimento = q.value("vencimento").toDate();
        l.historico = q.value("historico").toString();
        l.doc = q.value("doc").toString();
        l.receita = q.value("receita").toDouble();
        l.despesas = q.value("despesas").toDouble();
        l.saldo = q.value("saldo").toDouble();
        v << l;
    }
    return v;
}

} // namespace zel::financeiro
