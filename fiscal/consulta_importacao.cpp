#include "fiscal/consulta_importacao.h"

#include "app/util_conversores.h"
#include "platform/db/connection.h"
#include "registrations/parties/participante.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

using zel::db::Connection;
using zel::db::DbError;
using zel::db::Query;

namespace zel::fiscal {

namespace {

// A stored CNPJ/CPF column without its marks, in SQL (the parties keep them punctuated).
QString digitosSql(const char* coluna)
{
    return QStringLiteral("REPLACE(REPLACE(REPLACE(REPLACE(TRIM(%1), '.', ''), '-', ''), '/', ''), ' ', '')")
        .arg(QLatin1String(coluna));
}

// A CNPJ or CPF without its marks; "#" (matching no party) for none.
QString digitosOuNada(const QString& s)
{
    const QString d = s.trimmed() == QLatin1String("-1") ? QString() : vorq::FiltrarCNPJ(s);
    return d.isEmpty() ? QStringLiteral("#") : d;
}

// The own code of a CFOP (the first correspondence), for a subquery of the CFOP bound at "?".
const char* const kCorrespondencia =
    "(SELECT PCC_CFO_ATE_ID FROM PARAMETRO_CFOP_CORRESPONDENCIA WHERE PCC_CFO_DE_ID = ? ORDER BY PCC_ID LIMIT 1)";

} // namespace

int CFOPDoItem(const QString& CFOP)
{
    bool ok = false;
    const int v = CFOP.trimmed().toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid integer value (CFOP)").arg(CFOP));
    return v;
}

DocumentoConhecido LerDocumentoConhecido(const TNFe& NFe, const QString& CNPJCPF, int TipoNF)
{
    static const QString sql =
        QStringLiteral("SELECT ? <> '' AND EXISTS(SELECT 1 FROM NOTA_FISCAL WHERE NFE_CHAVE = ?) AS chave, "
                       "EXISTS(SELECT 1 FROM NOTA_FISCAL N INNER JOIN PARTICIPANTE P ON N.NFE_PRT_ID = P.PRT_ID "
                       "WHERE TRIM(N.NFE_NNF) <> '' AND N.NFE_NNF REGEXP '^ *[0-9]+ *$' "
                       "AND CAST(TRIM(N.NFE_NNF) AS UNSIGNED) = ? AND N.NFE_MOD = ? AND N.NFE_SERIE = ? "
                       "AND N.NFE_TPNF = ? AND (%1 = ? OR %2 = ?)) AS numero, "
                       "(SELECT PRT_ID FROM PARTICIPANTE WHERE PRT_CNPJ = ? OR PRT_CPF = ? LIMIT 1) AS participante, "
                       "(SELECT codigo FROM transportadoras WHERE cgccpf = ? ORDER BY codigo LIMIT 1) AS transportadora, "
                       "%3 AS cfop")
            .arg(digitosSql("P.PRT_CNPJ"), digitosSql("P.PRT_CPF"), QLatin1String(kCorrespondencia));
    const QString chave = NFe.infNFe.ID.size() == 47 ? NFe.infNFe.ID.mid(3, 44) : QString();
    const QString digitos = digitosOuNada(CNPJCPF);
    const QString parte = participantes::FormatarCpfCnpj(CNPJCPF).trimmed();
    const QString transportadora = NFe.Transp.Transporta.CNPJCPF.trimmed();
    const int cfopUltimo = NFe.Det.Count() > 0 ? CFOPDoItem(NFe.Det[NFe.Det.Count() - 1].Prod.CFOP) : 0;
    const QVariantMap r = Query::rowPrepared(
        sql,
        {chave, chave, NFe.Ide.nNF, QString::number(NFe.Ide.modelo), QString::number(NFe.Ide.serie), TipoNF, digitos,
         digitos, parte, parte, transportadora.isEmpty() ? QStringLiteral("#") : transportadora, cfopUltimo},
        Connection::shared());
    DocumentoConhecido d;
    d.ChaveExiste = r.value(QStringLiteral("chave")).toInt() == 1;
    d.NumeroExiste = r.value(QStringLiteral("numero")).toInt() == 1;
    const QVariant participante = r.value(QStringLiteral("participante"));
    if (!participante.isNull() && participante.isValid())
        d.Participante = participante.toInt();
    const QVariant transp = r.value(QStringLiteral("transportadora"));
    if (!transportadora.isEmpty() && !transp.isNull() && transp.isValid())
        d.Transportadora = transp.toInt();
    const QVariant proprio = r.value(QStringLiteral("cfop"));
    d.CFOPCabecalho = !proprio.isNull() && proprio.toInt() > 0 ? proprio.toInt() : cfopUltimo;
    return d;
}

CFOPsDoDocumento::CFOPsDoDocumento(const TNFe& NFe, const QList<int>& Produtos)
{
    QList<int> cfops;
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const int c = CFOPDoItem(NFe.Det[i].Prod.CFOP);
        if (!cfops.contains(c))
            cfops << c;
    }
    // One column of each kind per CFOP: the statement's text depends only on how many the document
    // carries, so few texts are kept prepared. The stock flag is IFNULL'd so that no NF_CFOP row
    // (NULL) and a row without a flag ('') stay apart.
    // The products go as one JSON list, so their number does not change the text.
    QStringList colunas{QStringLiteral("(SELECT PNF_IMPORTACAO_ITEM FROM PARAMETRO_NOTA_FISCAL LIMIT 1) AS tipo"),
                        QStringLiteral("(SELECT JSON_ARRAYAGG(JSON_ARRAY(m.id, m.f_movimenta_estoque)) FROM materia_prima m "
                                       "WHERE m.id IN (SELECT j.id FROM JSON_TABLE(?, '$[*]' COLUMNS (id INT PATH '$')) j)) "
                                       "AS produtos")};
    QJsonArray produtos;
    for (int id : Produtos)
        produtos << id;
    QVariantList params{QString::fromUtf8(QJsonDocument(produtos).toJson(QJsonDocument::Compact))};
    for (int i = 0; i < cfops.size(); ++i) {
        colunas << QStringLiteral("%1 AS a%2").arg(QLatin1String(kCorrespondencia)).arg(i)
                << QStringLiteral("(SELECT IFNULL(ATUALIZAR_ESTOQUE, '') FROM NF_CFOP WHERE CODIGO = "
                                  "COALESCE(NULLIF(GREATEST(COALESCE(%1, 0), 0), 0), ?) LIMIT 1) AS e%2")
                       .arg(QLatin1String(kCorrespondencia))
                       .arg(i);
        params << cfops[i] << cfops[i] << cfops[i];
    }
    const QVariantMap r =
        Query::rowPrepared(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")), params, Connection::shared());
    const QVariant tipo = r.value(QStringLiteral("tipo"));
    tipoItem_ = tipo.isValid() && !tipo.isNull() ? tipo.toString() : QStringLiteral("00");
    const QVariant lidos = r.value(QStringLiteral("produtos"));
    if (lidos.isValid() && !lidos.isNull())
        for (const QJsonValue& v : QJsonDocument::fromJson(lidos.toString().toUtf8()).array()) {
            const QJsonArray l = v.toArray();
            produtos_.insert(l.at(0).toInt(), QVariantMap{{QStringLiteral("f_movimenta_estoque"),
                                                           l.at(1).isString() ? QVariant(l.at(1).toString()) : QVariant()}});
        }
    for (int i = 0; i < cfops.size(); ++i) {
        const QVariant a = r.value(QStringLiteral("a%1").arg(i));
        if (!a.isNull() && a.isValid() && a.toInt() > 0)
            cfop_.insert(cfops[i], a.toInt());
        const QVariant e = r.value(QStringLiteral("e%1").arg(i));
        if (!e.isNull() && e.isValid())
            estoque_.insert(cfops[i], e.toString());
    }
}

} // namespace zel::fiscal
