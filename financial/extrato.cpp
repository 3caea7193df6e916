/*
 * Turns the two typed dates and the account of the statement form into a checked query, then reads
 * that query's rows through a stored procedure. CarregarExtrato does not look at ok, so callers
 * test it first and show mensagem when it has text.
 */
#include "financial/extrato.h"

#include "financial/lista_filtro.h"
#include "financial/procedimentos.h"

namespace zel::financeiro {

ConsultaExtrato MontarFiltroExtrato(const QString& de, const QString& ate, int contaId)
{
    ConsultaExtrato r;
    // Only both dates blank counts as nothing to do; a single blank one goes on to the validity
    // check.
    if (de.trimmed().isEmpty() && ate.trimmed().isEmpty())
        return r;
    r.data1 = LerData(de);
    r.data2 = LerData(ate);
    if (!r.data1.isValid() || !r.data2.isValid()) {
        r.mensagem = QStringLiteral("Digite uma Data válida!");
        return r;
    }
    if (contaId <= 0) {
        r.mensagem = QStringLiteral("Selecione uma Conta para filtrar");
        return r;
    }
    r.contaId = contaId;
    r.ok = true;
    return r;
}

QVector<LinhaExtrato> CarregarExtrato(const ConsultaExtrato& c)
{
    QVector<LinhaExtrato> v;
    // The arguments are positional: start date, end date, account.
    for (const QVariantMap& m : Chamar(Procedimento::RExtrato1, {c.data1, c.data2, c.contaId})) {
        LinhaExtrato l;
        l.id = m.value("id").toLongLong();
        l.data = m.value("data").toDate();
        l.numero_banco = m.value("numero_banco").toString();
        l.debito = m.value("debito").toDouble();
        l.credito = m.value("credito").toDouble();
        l.saldo_i = m.value("saldo_i").toDouble();
        l.saldo = m.value("saldo").toDouble();
        v << l;
    }
    return v;
}

} // namespace zel::financeiro
