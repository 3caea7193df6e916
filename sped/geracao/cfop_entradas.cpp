#include "sped/geracao/cfop_entradas.h"

#include "platform/db/connection.h"

QStringList EntradasComCFOPDeSaida(const QDate& DataInicial, const QDate& DataFinal, QList<int>* Notas)
{
    // The documents of C100 (its models, authorised: the ones C170 and C190 are written for) that
    // are entries of the month.
    zel::db::Query q(QStringLiteral(
        "SELECT N.NFE_NNF, N.NFE_SERIE, N.NFE_DEMI, P.PRT_NOME, I.NFI_NITEM, I.NFI_CFOP, N.NFE_ID FROM NOTA_FISCAL N "
        "INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID LEFT JOIN PARTICIPANTE P ON P.PRT_ID = N.NFE_PRT_ID "
        "WHERE N.NFE_MOD IN ('01', '1B', '04', '55', '65') AND N.NFE_STATUS = 'F' AND N.NFE_TPNF IN (0, 2) "
        "AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF AND I.NFI_CFOP DIV 1000 IN (5, 6, 7) "
        "ORDER BY N.NFE_NNF, N.NFE_DEMI, N.NFE_ID, I.NFI_NITEM, I.NFI_ID"));
    q.bind(QStringLiteral("DI"), DataInicial);
    q.bind(QStringLiteral("DF"), DataFinal);
    q.exec();
    QStringList r;
    while (q.next()) {
        if (Notas && !Notas->contains(q.value(6).toInt()))
            *Notas << q.value(6).toInt();
        const QString nome = q.value(3).toString().trimmed();
        r << QStringLiteral("Nota %1, série %2, de %3%4, item %5: CFOP %6")
                 .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                      q.value(2).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                      nome.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(nome), q.value(4).toString(),
                      q.value(5).toString());
    }
    return r;
}

QString MsgEntradasComCFOPDeSaida(const QStringList& Itens)
{
    return QStringLiteral("O arquivo não foi gerado: notas de entrada do período têm itens com CFOP de saída, e na "
                          "entrada o CFOP deve começar com 1, 2 ou 3. Cadastre a CFOP Correspondência e corrija o "
                          "CFOP destes itens:\r") +
           Itens.join(QLatin1Char('\r'));
}
