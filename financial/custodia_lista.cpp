/*
 * Turns a filter into SQL conditions for receivable instalments in custody, loads the matching
 * accounts with their instalments, and settles chosen instalments. The filter first becomes a
 * ConsultaCustodia, whose condition strings and parameter map then feed the queries. Its ok flag
 * has to be tested by the caller, because the loading functions do not look at it. The list and
 * the settlement rows share one instalment query, so both follow the same filter. Settling writes
 * to the database and leaves lists already loaded as they were.
 */
#include "financial/custodia_lista.h"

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
QString Dinheiro(Moeda m) { return FloatToMoeda(m.ParaDouble()); }
// The queries here already end in a WHERE condition, so an extra one is joined with " and "; an
// empty one must add nothing, or the SQL would be malformed.
QString E(const QString& s) { return s.isEmpty() ? QString() : QStringLiteral(" and ") + s; }

// A list of at most three names: the first two distinct, a third distinct one as "Outros".
void Acrescentar(QStringList& lista, const QString& nome)
{
    // Names A, B, A, C, D give "A, B, Outros": the repeated A is skipped, C becomes "Outros", and
    // the full list then ignores D.
    if (lista.size() >= 3 || lista.contains(nome))
        return;
    lista << (lista.size() == 2 ? QStringLiteral("Outros") : nome);
}
} // namespace

ConsultaCustodia MontarFiltroCustodia(const FiltroCustodia& f)
{
    ConsultaCustodia r;
    // Returns a copy of r with ok still false, so the first check that fails ends the build; both
    // condition strings are still empty at that point.
    auto falha = [&](const char* m) {
        r.mensagem = QString::fromUtf8(m);
        return r;
    };
    QStringList st;
    if (f.custodiaAberta)
        st << QStringLiteral("p.status = '20'");
    if (f.custodiaPaga)
        st << QStringLiteral("p.status = '23'");
    if (st.isEmpty())
        return falha("Selecione ao menos um status");
    // The brackets hold the "or" together once other conditions are joined to it, since "and"
    // binds tighter in SQL.
    const QString cStatus = u'(' + st.join(QStringLiteral(" or ")) + u')';
    QVariantMap& par = r.parametros;
    QString cDoc, cCli, cConta, cVend, cEm, cVenc;
    if (!CondicaoPorId(f.tipoDocumento, f.tipoDocumentoId, "p.id_documento = :doc", "doc", cDoc, par))
        return falha("Selecione um Tipo de Documento para filtrar");
    if (!CondicaoPorId(f.cliente, f.clienteId, "a.id_cli_for = :cli_for", "cli_for", cCli, par))
        return falha("Selecione um Fornecedor para filtrar");
    if (!CondicaoPorId(f.conta, f.contaId, "p.id_conta = :conta", "conta", cConta, par))
        return falha("Selecione uma Conta para filtrar");
    if (!CondicaoPorId(f.vendedor, f.vendedorId, "a.id_vendedor = :vendedor", "vendedor", cVend, par))
        return falha("Selecione uma Vendedor para filtrar");
    if (f.emissao && !EntreDatas(f.emissao1, f.emissao2, QStringLiteral("a.emissao"), QStringLiteral("em"), cEm, par))
        return falha("Data de emissão é invadida");
    if (f.vencimento && !EntreDatas(f.vencimento1, f.vencimento2, QStringLiteral("p.vencimento"), QStringLiteral("ve"), cVenc, par))
        return falha("Data do vencimento é invadida");
    r.condContas = JuntarCondicoes({cCli, cStatus, cDoc, cConta, cVend, cEm, cVenc});
    // This text may name columns of p alone, as kParcelas has no table a. The document type is
    // left out, so an account found through one type also lists its instalments of other types
    // that pass these conditions.
    r.condParcelas = JuntarCondicoes({cStatus, cVenc, cConta});
    r.ok = true;
    return r;
}

// The balance is what was received minus what is still open: 100 open and 30 received give -70.
QString TotaisCustodia(Moeda aReceber, Moeda recebido)
{
    return QStringLiteral("Total a Receber R$ ") + Dinheiro(aReceber) + QStringLiteral("        Total Recebido R$ ")
        + Dinheiro(recebido) + QStringLiteral("      Saldo R$ ") + Dinheiro(recebido - aReceber);
}

namespace {
// Stops after its first WHERE condition so that callers can append the instalment conditions and
// the order; :id is the account.
const char* const kParcelas =
    "SELECT p.*, (SELECT b.nome FROM conta b WHERE b.id=p.id_conta) AS nome_conta, "
    "(SELECT d.nome FROM documentos d WHERE d.id=p.id_documento) AS documento "
    "FROM contas_pagar_receber_parcelas p WHERE p.id_contas_pagar_receber=:id";
}

ListaCustodia CarregarCustodia(const ConsultaCustodia& c, const QDate& hoje)
{
    ListaCustodia l;
    Query qc;
    // The join yields an account once per matching instalment; DISTINCT folds those rows back into
    // one node.
    qc.prepare(QStringLiteral(
                   "SELECT DISTINCT a.id, a.numero, "
                   "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_cli_for) AS nome_cli_for "
                   "FROM contas_pagar_receber a JOIN contas_pagar_receber_parcelas p ON p.id_contas_pagar_receber=a.id "
                   "WHERE a.tipo='receita'")
               + E(c.condContas) + QStringLiteral(" ORDER BY a.id"));
    qc.bindAll(c.parametros);
    qc.exec();
    // Runs parallel to l.nos: ids[i] is the numeric id of the account in l.nos[i].
    QVector<int> ids;
    while (qc.next()) {
        NoCustodia n;
        n.raiz.F_Fonte = QStringLiteral("1");
        n.raiz.F_ID = qc.value("id").toString();
        n.raiz.F_Numero = qc.value("numero").toString();
        n.raiz.F_ReceberDe = qc.value("nome_cli_for").toString();
        l.nos << n;
        ids << qc.value("id").toInt();
    }
    Query qp;
    qp.prepare(QLatin1String(kParcelas) + E(c.condParcelas) + QStringLiteral(" ORDER BY p.numero"));
    // The full map can hold values such as cli_for that the instalment SQL never names, so this
    // query gets a set derived from its own condition text.
    const QVariantMap pp = ParametrosDe(c.condParcelas, c.parametros);
    for (int i = 0; i < l.nos.size(); ++i) {
        NoCustodia& n = l.nos[i];
        QVariantMap b = pp;
        b.insert("id", ids[i]);
        qp.bindAll(b);
        qp.exec();
        QStringList docs, contas;
        // Holds the label of the last open or paid row in number order, which becomes the
        // account's status unless an instalment is overdue.
        QString w;
        bool vencida = false;
        while (qp.next()) {
            TTreeDataCustodia f;
            f.idParcela = qp.value("id").toInt();
            f.F_ID = n.raiz.F_ID;
            f.F_TipoConta = qp.value("documento").toString();
            f.F_Conta = qp.value("nome_conta").toString();
            Acrescentar(docs, f.F_TipoConta);
            Acrescentar(contas, f.F_Conta);
            const QDate venc = qp.value("vencimento").toDate();
            f.F_Vencimento = Dia(venc);
            f.F_Numero = qp.value("numero").toString();
            f.F_Bordero = qp.value("bordero").toString();
            f.F_Data_Custodia = Dia(qp.value("data_custodia").toDate());
            const QString status = qp.value("status").toString();
            const Moeda valor = Moeda::DeDouble(qp.value("valor").toDouble());
            f.F_Fonte = QStringLiteral("3");
            if (status == QLatin1String("20")) {
                f.F_Valor_Apagar = f.F_Saldo = Dinheiro(valor);
                l.aReceber += valor;
                // An instalment due today already counts as overdue, and a single one is enough to
                // mark its account too.
                if (venc <= hoje) {
                    f.F_Fonte = QStringLiteral("2");
                    n.raiz.F_Fonte = QStringLiteral("4");
                    vencida = true;
                }
                w = QStringLiteral("Custódia Aberta");
            } else if (status == QLatin1String("23")) {
                const Moeda pago = Moeda::DeDouble(qp.value("total_pago").toDouble());
                f.F_Valor_Apagar = Dinheiro(valor);
                f.F_Valor_Pago = Dinheiro(pago);
                // For a paid row the balance is the difference from the nominal value: 95 paid on
                // 100 shows -5.
                f.F_Saldo = Dinheiro(pago - valor);
                f.F_DataPaga = Dia(qp.value("data_paga").toDate());
                l.recebido += pago;
                w = QStringLiteral("Custódia Paga");
            }
            f.F_Status = TSistema_Global::GetST_Label(status);
            n.filhos << f;
        }
        n.raiz.F_TipoConta = docs.join(QStringLiteral(", "));
        n.raiz.F_Conta = contas.join(QStringLiteral(", "));
        n.raiz.F_Status = vencida ? QStringLiteral("Custódia Vencida") : w;
    }
    l.totais = TotaisCustodia(l.aReceber, l.recebido);
    return l;
}

QVector<ParcelaCustodia> ParcelasEmCustodia(int idConta, const ConsultaCustodia& c, const QDate& hoje)
{
    QVector<ParcelaCustodia> v;
    Query q;
    q.prepare(QLatin1String(kParcelas) + E(c.condParcelas) + QStringLiteral(" ORDER BY p.numero"));
    QVariantMap b = ParametrosDe(c.condParcelas, c.parametros);
    b.insert("id", idConta);
    q.bindAll(b);
    q.exec();
    while (q.next()) {
        // The list's conditions may also admit paid instalments; those are dropped here, so a
        // filter on paid custody alone gives an empty result.
        if (q.value("status").toString() != QLatin1String("20"))
            continue;
        ParcelaCustodia p;
        p.id = q.value("id").toInt();
        p.documento = q.value("documento").toString();
        p.status = TSistema_Global::GetST_Label(QStringLiteral("20"));
        p.numero = q.value("numero").toString();
        p.vencimento = q.value("vencimento").toDate();
        p.valor = q.value("valor").toDouble();
        p.vencida = p.vencimento <= hoje;
        v << p;
    }
    return v;
}

namespace {
// Both settlements share this loop inside one unit of work; pagar picks the statement.
void Liquidar(const QVector<int>& ids, bool pagar, QVector<int>* naoAlteradas)
{
    QVector<int> falhas;
    zel::db::runUnit(zel::db::Connection::shared(), [&] {
        // Emptied inside the unit, so running the body again would not report ids from an earlier
        // pass.
        falhas.clear();
        for (int id : ids) {
            // The status test sits in the UPDATE itself, so checking and changing are one step and
            // an instalment settled meanwhile elsewhere is not overwritten.
            const int n = Query::execute(
                pagar ? QStringLiteral("UPDATE contas_pagar_receber_parcelas SET status='23', total_pago=valor, "
                                       "data_paga=NOW() WHERE id=:id AND status='20'")
                      : QStringLiteral("UPDATE contas_pagar_receber_parcelas SET status='Reembolso' "
                                       "WHERE id=:id AND status='20'"),
                {{"id", id}});
            // No row matched: the id is unknown or no longer open. An id given twice is settled
            // the first time and reported the second.
            if (n == 0)
                falhas << id;
        }
    });
    if (naoAlteradas)
        *naoAlteradas = falhas;
}
} // namespace

void PagarCustodia(const QVector<int>& ids, QVector<int>* naoAlteradas) { Liquidar(ids, true, naoAlteradas); }
void ReembolsarCustodia(const QVector<int>& ids, QVector<int>* naoAlteradas) { Liquidar(ids, false, naoAlteradas); }

} // namespace zel::financeiro
