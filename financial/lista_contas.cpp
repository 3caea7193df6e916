#include "financial/lista_contas.h"

#include "platform/db/connection.h"

namespace zel::financeiro {

using db::Query;

MontadorLista CarregarLista(TipoConta t, const TFiltro_SQL& f, const QDate& hoje)
{
    MontadorLista m(t, hoje);
    const QString sqlContas = SqlContas(t, f);
    const QString sqlParcelas = SqlParcelas(t, f);
    Query contas(sqlContas);
    contas.bindAll(ParametrosDe(sqlContas, f.parametros));
    contas.exec();
    const QVariantMap parParcelas = ParametrosDe(sqlParcelas, f.parametros);
    while (contas.next()) {
        ContaLinha c;
        c.id = contas.value("id").toInt();
        c.numero = contas.value("numero").toString();
        c.nomeCliFor = contas.value("nome_cli_for").toString();
        c.historico = contas.value("historico").toString();
        c.centroCusto = contas.value("centro_custo").toString();
        if (contas.value("qtd_parcelas").toInt() == 1) {
            Query u(QStringLiteral("SELECT vencimento, data_paga, valor, total_pago FROM contas_pagar_receber_parcelas "
                                   "WHERE id_contas_pagar_receber=:id"));
            u.bind("id", c.id);
            u.exec();
            if (u.next()) {
                c.unica = true;
                c.vencimento = u.value("vencimento").toDate();
                c.dataPaga = u.value("data_paga").toDateTime();
                c.valor = u.value("valor").toDouble();
                c.totalPago = u.value("total_pago").toDouble();
            }
        }
        m.Conta(c);
        Query p(sqlParcelas);
        p.bindAll(parParcelas);
        p.bind("id", c.id);
        p.exec();
        while (p.next()) {
            ParcelaLinha l;
            l.idConta = c.id;
            l.numero = p.value("numero").toInt();
            l.numeroAss = p.value("numero_ass").toString();
            l.documento = p.value("documento").toString();
            l.obs = p.value("obs").toString();
            l.status = p.value("status").toString();
            l.nomeRepasse = p.value("nome_repasse").toString();
            l.vencimento = p.value("vencimento").toDate();
            l.dataPaga = p.value("data_paga").toDateTime();
            l.valor = p.value("valor").toDouble();
            l.totalPago = p.value("total_pago").toDouble();
            l.idContaMultiplo = p.value("id_conta_multiplo").toInt();
            m.Parcela(l);
        }
        m.Concluir();
    }
    return m;
}

namespace {

// The earliest or latest due date among a kind's open instalments (invalid when none, or when the
// database cannot be asked: the lists then open on today's date).
QDate VencimentoAberto(TipoConta t, const char* agregado, const char* condicao)
{
    try {
        return Query::scalar(
                   QStringLiteral("SELECT %1(p.vencimento) FROM contas_pagar_receber_parcelas p "
                                  "JOIN contas_pagar_receber a ON a.id=p.id_contas_pagar_receber "
                                  "WHERE a.tipo=:tipo AND p.status IN ('Aberta','Reembolso')%2")
                       .arg(QLatin1String(agregado), QLatin1String(condicao)),
                   {{"tipo", t == TipoConta::Pagar ? QStringLiteral("despesa") : QStringLiteral("receita")}})
            .toDate();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

QDate UltimoVencimentoAberto(TipoConta t)
{
    const QDate hoje = QDate::currentDate();
    const QDate d = VencimentoAberto(t, "MAX", "");
    return d.isValid() && d > hoje ? d : hoje;
}

QDate PrimeiroVencimentoAberto(TipoConta t)
{
    const QDate d = VencimentoAberto(t, "MIN", " AND p.vencimento <= NOW()");
    return d.isValid() ? d : QDate::currentDate();
}

} // namespace zel::financeiro
