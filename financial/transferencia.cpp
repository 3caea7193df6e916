/*
 * Checks and stores transfers between accounts and the cash, and builds and runs the query behind
 * their list. For an entry, ValidarTransferencia comes first and must return an empty text before
 * GravarTransferencia is called, which itself checks only that the value and number can be parsed.
 * For the list, MontarFiltroTransferencia returns SQL with its parameters, and
 * CarregarTransferencias runs them as they are, so the caller has to look at ok first.
 */
#include "financial/transferencia.h"

#include "app/formatacao.h"
#include "financial/lista_filtro.h"
#include "platform/db/connection.h"
#include "platform/text/moeda.h"

#include <stdexcept>

namespace zel::financeiro {

using zel::db::Query;

// Collects every problem instead of stopping at the first, and changes t on the way out.
QString ValidarTransferencia(TransferenciaEntrada& t)
{
    QString s;
    if (!t.data.isValid())
        s += QStringLiteral("Data, ");
    if (t.numero.trimmed().isEmpty())
        s += QStringLiteral("Número,");
    if (t.historico.trimmed().isEmpty())
        s += QStringLiteral("Historico, ");
    if (t.valor.trimmed().isEmpty())
        s += QStringLiteral("Valor, ");
    if (t.idDebito == t.idCredito)   // two empty keys count as equal
        s += QStringLiteral("Contas, ");
    if (t.caixaDebito && t.caixaCredito)
        s += QStringLiteral("Caixa transferir para caixa, ");
    // A side that is not the cash needs a positive account id; a cash side is exempt.
    if (!t.caixaDebito && t.idDebito <= 0)
        s += QStringLiteral("Conta Débito, ");
    if (!t.caixaCredito && t.idCredito <= 0)
        s += QStringLiteral("Conta Crédito, ");
    // The ids are cleared after the checks, so the comparison of the two accounts above works on
    // what was entered, including an id left on a cash side.
    if (t.caixaCredito)
        t.idCredito = 0;
    if (t.caixaDebito)
        t.idDebito = 0;
    return s;
}

QString MensagemCampos(const QString& faltando)
{
    return QStringLiteral("Campos (") + faltando + QStringLiteral(") devem estar preenchidos antes de salvar!");
}

// Both conversions happen before the unit of work starts, so a bad value or number throws without
// touching the database.
int GravarTransferencia(const TransferenciaEntrada& t)
{
    const auto valor = zel::texto::Moeda::DeTexto(RetirarPontos(t.valor.trimmed()));
    if (!valor)
        throw std::invalid_argument("'" + t.valor.toStdString() + "' não é um valor válido");
    bool ok = false;
    const int numero = t.numero.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument("'" + t.numero.toStdString() + "' não é um número válido");
    // Gives a typed null for a side without an account, so the column stores NULL and not an id of
    // 0.
    auto idOuNulo = [](int id) { return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int)); };
    return zel::db::unit(zel::db::Connection::shared(), [&] {
        Query q;
        q.prepare(QStringLiteral(
            "INSERT INTO transferencia (numero, data, hitorico, valor, id_debito, id_credito, caixa_debito, "
            "caixa_credito, contabil_debito, contabil_credito) VALUES (:numero, :data, :hist, :valor, :deb, :cred, "
            ":cxd, :cxc, :ctd, :ctc)"));
        // The cash flag wins over any id still present, even if the entry did not have its ids
        // cleared. The amount is bound as text with two decimals and a point: 1234,5 goes in as
        // 1234.50.
        q.bind("numero", numero).bind("data", t.data).bind("hist", t.historico.trimmed())
            .bind("valor", valor->Texto(2, false).replace(u',', u'.'))
            .bind("deb", idOuNulo(t.caixaDebito ? 0 : t.idDebito)).bind("cred", idOuNulo(t.caixaCredito ? 0 : t.idCredito))
            .bind("cxd", t.caixaDebito ? "S" : "N").bind("cxc", t.caixaCredito ? "S" : "N")
            .bind("ctd", t.contabilDebito).bind("ctc", t.contabilCredito);
        q.exec();
        return q.lastInsertId().toInt();
    });
}

// Conditions are put in front of those already built, so the final order is date, number, account.
// A refusal returns with ok still false and the sql empty.
ConsultaTransferencia MontarFiltroTransferencia(const FiltroTransferencia& f)
{
    ConsultaTransferencia r;
    auto falha = [&](const char* m) {
        r.mensagem = QString::fromUtf8(m);
        return r;
    };
    if (f.tipo.isEmpty())
        return falha("Selecione um Tipo para filtrar");
    QString w;
    // The type matters only together with a chosen account: "Credito" without the account box
    // ticked does not narrow the list.
    if (f.conta) {
        if (f.contaId <= 0)
            return falha("Selecione uma Conta para Filtrar!");
        r.parametros.insert("conta", f.contaId);
        // Any type other than "Credito" or "Debito" looks for the account on either side. The same
        // id is bound under two names, one per placeholder, and the parentheses keep the OR from
        // escaping the conditions joined with "and".
        if (f.tipo == QLatin1String("Credito"))
            w = QStringLiteral("id_credito = :conta");
        else if (f.tipo == QLatin1String("Debito"))
            w = QStringLiteral("id_debito = :conta");
        else
            w = QStringLiteral("(id_debito = :conta or id_credito = :conta2)"), r.parametros.insert("conta2", f.contaId);
    }
    if (f.numero) {
        if (f.numeroTexto.trimmed().isEmpty())
            return falha("Selecione um Tipo de Numero para Filtrar!");
        r.parametros.insert("numero", f.numeroTexto.trimmed());
        w = QStringLiteral("numero = :numero") + (w.isEmpty() ? QString() : QStringLiteral(" and ") + w);
    }
    QString ordem;
    // A ticked date box with both dates blank means no date condition, and then no sorting by date
    // either. With just one of them blank, EntreDatas decides.
    if (f.data && !(f.de.trimmed().isEmpty() && f.ate.trimmed().isEmpty())) {
        QString c;
        if (!EntreDatas(f.de, f.ate, QStringLiteral("data"), QStringLiteral("dt"), c, r.parametros))
            return falha("Digite uma Data válida!");
        w = c + (w.isEmpty() ? QString() : QStringLiteral(" and ") + w);
        ordem = QStringLiteral(" order by data");
    }
    // The subqueries give a null name for a cash side, which has no account id, so the transfer
    // still appears in the list.
    r.sql = QStringLiteral(
                "SELECT t.*, (SELECT c.nome FROM conta c WHERE c.id=t.id_debito) AS Nome_contaDeb, "
                "(SELECT c.nome FROM conta c WHERE c.id=t.id_credito) AS Nome_contaCred FROM transferencia t ")
        + (w.isEmpty() ? QString() : QStringLiteral("WHERE ") + w) + ordem;
    r.ok = true;
    return r;
}

QVector<LinhaTransferencia> CarregarTransferencias(const ConsultaTransferencia& c)
{
    QVector<LinhaTransferencia> v;
    Query q;
    q.prepare(c.sql);
    q.bindAll(c.parametros);
    q.exec();
    while (q.next()) {
        LinhaTransferencia l;
        l.F_DATA = q.value("data").toDate().toString(QStringLiteral("dd/MM/yyyy"));
        l.F_NUMERO = q.value("numero").toString();
        l.F_HISTORICO = q.value("hitorico").toString();
        l.F_VALOR = FloatToMoeda(q.value("valor").toDouble());
        // Rounding is needed because 19.99 * 100.0 comes out just under 1999 in floating point,
        // and plain truncation would lose a cent.
        l.centavos = qRound64(q.value("valor").toDouble() * 100.0);
        l.F_CONTADEB = q.value("Nome_contaDeb").toString();
        l.F_CONTABILDEB = q.value("contabil_debito").toString();
        l.F_CONTACRED = q.value("Nome_contaCred").toString();
        l.F_CONTABILCRED = q.value("contabil_credito").toString();
        l.F_ID = q.value("id_trans").toString();
        v << l;
    }
    return v;
}

} // namespace zel::financeiro
