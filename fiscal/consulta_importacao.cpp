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
QString digitosSql(const char* coluna) { return participantes::SqlDocumentoSemMarcas(QLatin1String(coluna)); }

// NFE_TPNF of a supplier's document: the only one whose CFOPs the correspondence maps.
constexpr int kEntradaDeProdutos = 2;

// A CNPJ or CPF without its marks; "#" (matching no party) for none.
QString digitosOuNada(const QString& s)
{
    const QString d = s.trimmed() == QLatin1String("-1") ? QString() : vorq::FiltrarCNPJ(s);
    return d.isEmpty() ? QStringLiteral("#") : d;
}

// The own code of a CFOP (its correspondence, when it may be applied), for a subquery of the CFOP
// bound at "?"; bound 0 (never an exit CFOP), it gives none: the company's own documents keep
// their CFOPs.
const QString& correspondencia()
{
    static const QString s = SqlCorrespondenciaAplicavel(QStringLiteral("?"));
    return s;
}

} // namespace

int CFOPDoItem(const QString& CFOP)
{
    bool ok = false;
    const int v = CFOP.trimmed().toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid integer value (CFOP)").arg(CFOP));
    return v;
}

namespace {

// The columns that say what the database knows of a document (stored already, its party and
// carrier, the header's CFOP), their parameters, and what they read.
struct ColunasConhecido {
    QStringList colunas;
    QVariantList params;
    QString transportadora;
    int cfopUltimo = 0;
};

ColunasConhecido colunasConhecido(const TNFe& NFe, const QString& CNPJCPF, int TipoNF)
{
    static const QStringList colunas{
        QStringLiteral("? <> '' AND EXISTS(SELECT 1 FROM NOTA_FISCAL WHERE NFE_CHAVE = ?) AS chave"),
        QStringLiteral("EXISTS(SELECT 1 FROM NOTA_FISCAL N INNER JOIN PARTICIPANTE P ON N.NFE_PRT_ID = P.PRT_ID "
                       "WHERE TRIM(N.NFE_NNF) <> '' AND N.NFE_NNF REGEXP '^ *[0-9]+ *$' "
                       "AND CAST(TRIM(N.NFE_NNF) AS UNSIGNED) = ? AND N.NFE_MOD = ? AND N.NFE_SERIE = ? "
                       "AND N.NFE_TPNF = ? AND (%1 = ? OR %2 = ?)) AS numero")
            .arg(digitosSql("P.PRT_CNPJ"), digitosSql("P.PRT_CPF")),
        QStringLiteral("(SELECT PRT_ID FROM PARTICIPANTE WHERE PRT_CNPJ = ? OR PRT_CPF = ? LIMIT 1) AS participante"),
        QStringLiteral("(SELECT codigo FROM transportadoras WHERE %1 = ? ORDER BY codigo LIMIT 1) AS transportadora")
            .arg(digitosSql("cgccpf")),
        QStringLiteral("%1 AS cfop").arg(correspondencia())};
    ColunasConhecido c;
    c.colunas = colunas;
    const QString chave = NFe.infNFe.ID.size() == 47 ? NFe.infNFe.ID.mid(3, 44) : QString();
    const QString digitos = digitosOuNada(CNPJCPF);
    const QString parte = participantes::FormatarCpfCnpj(CNPJCPF).trimmed();
    c.transportadora = vorq::FiltrarCNPJ(NFe.Transp.Transporta.CNPJCPF);
    c.cfopUltimo = NFe.Det.Count() > 0 ? CFOPDoItem(NFe.Det[NFe.Det.Count() - 1].Prod.CFOP) : 0;
    c.params = {chave, chave, NFe.Ide.nNF, QString::number(NFe.Ide.modelo), QString::number(NFe.Ide.serie), TipoNF,
                digitos, digitos, parte, parte,
                c.transportadora.isEmpty() ? QStringLiteral("#") : c.transportadora,
                TipoNF == kEntradaDeProdutos ? c.cfopUltimo : 0};
    return c;
}

void lerConhecido(const QVariantMap& r, const ColunasConhecido& c, DocumentoConhecido& d)
{
    d.ChaveExiste = r.value(QStringLiteral("chave")).toInt() == 1;
    d.NumeroExiste = r.value(QStringLiteral("numero")).toInt() == 1;
    const QVariant participante = r.value(QStringLiteral("participante"));
    if (!participante.isNull() && participante.isValid())
        d.Participante = participante.toInt();
    const QVariant transp = r.value(QStringLiteral("transportadora"));
    if (!c.transportadora.isEmpty() && !transp.isNull() && transp.isValid())
        d.Transportadora = transp.toInt();
    const QVariant proprio = r.value(QStringLiteral("cfop"));
    d.CFOPCabecalho = !proprio.isNull() && proprio.toInt() > 0 ? proprio.toInt() : c.cfopUltimo;
}

QVariantMap lerLinha(const QStringList& colunas, const QVariantList& params)
{
    return Query::rowPrepared(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")), params,
                              Connection::shared());
}

} // namespace

QString SqlPropostasRelacao(const QString& Participante)
{
    return QStringLiteral("SELECT JSON_ARRAYAGG(JSON_ARRAY(k.n - 1, m.id, m.codigo, m.nome, m.uni_medida)) FROM "
                          "(SELECT j.n, (SELECT PSF_PTR_ID FROM PRODUTO_SERVICO_FORNECEDOR WHERE PSF_PRT_ID = %1 "
                          "AND PSF_CODIGO_INTERNO_FORNECEDOR = j.codigo ORDER BY PSF_ID LIMIT 1) AS laco, "
                          "(SELECT id FROM materia_prima WHERE codigo = j.codigo ORDER BY id LIMIT 1) AS proprio "
                          "FROM JSON_TABLE(?, '$[*]' COLUMNS (n FOR ORDINALITY, codigo VARCHAR(255) PATH '$')) j) k "
                          "INNER JOIN materia_prima m "
                          "ON m.id = CASE WHEN k.laco > 0 THEN k.laco WHEN k.proprio > 0 THEN k.proprio END")
        .arg(Participante);
}

QHash<int, QJsonArray> PropostasRelacao(const QVariant& Lidas)
{
    QHash<int, QJsonArray> produtos;
    if (Lidas.isValid() && !Lidas.isNull())
        for (const QJsonValue& l : QJsonDocument::fromJson(Lidas.toString().toUtf8()).array())
            produtos.insert(l.toArray().at(0).toInt(), l.toArray());
    return produtos;
}

QString CodigosDosItens(const TNFe& NFe)
{
    QJsonArray codigos;
    for (int i = 0; i < NFe.Det.Count(); ++i)
        codigos << NFe.Det[i].Prod.cProd;
    return QString::fromUtf8(QJsonDocument(codigos).toJson(QJsonDocument::Compact));
}

PrimeiraLeitura LerPrimeiraLeitura(const TNFe& NFe, const QString& CNPJCPF, int TipoNF, bool Propostas)
{
    ColunasConhecido c = colunasConhecido(NFe, CNPJCPF, TipoNF);
    // Every CFOP the items carry goes as one JSON list, so the text stays the same whatever the
    // document holds; one that is no number is refused later, by the item's writer.
    QList<int> cfops;
    QJsonArray lista;
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        bool ok = false;
        const int cfop = NFe.Det[i].Prod.CFOP.trimmed().toInt(&ok);
        if (ok && !cfops.contains(cfop)) {
            cfops << cfop;
            lista << cfop;
        }
    }
    // Each one's stored correspondence and whether the CFOP registry holds its target (a JSON boolean).
    c.colunas << QStringLiteral("(SELECT JSON_ARRAYAGG(JSON_ARRAY(k.c, k.p, EXISTS (SELECT 1 FROM CFOP WHERE CFO_ID = k.p))) "
                                "FROM (SELECT j.c, (SELECT PCC_CFO_ATE_ID FROM PARAMETRO_CFOP_CORRESPONDENCIA "
                                "WHERE PCC_CFO_DE_ID = j.c ORDER BY PCC_ID LIMIT 1) AS p "
                                "FROM JSON_TABLE(?, '$[*]' COLUMNS (c INT PATH '$')) j) k) AS correspondencias");
    c.params << QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact));
    // The proposals for the party the statement finds: the party's own column, again.
    c.colunas << QStringLiteral("(") +
                     SqlPropostasRelacao(QStringLiteral(
                         "(SELECT PRT_ID FROM PARTICIPANTE WHERE PRT_CNPJ = ? OR PRT_CPF = ? LIMIT 1)")) +
                     QStringLiteral(") AS propostas");
    const QString parte = participantes::FormatarCpfCnpj(CNPJCPF).trimmed();
    c.params << parte << parte << (Propostas ? CodigosDosItens(NFe) : QStringLiteral("[]"));
    const QVariantMap r = lerLinha(c.colunas, c.params);
    PrimeiraLeitura d;
    lerConhecido(r, c, d);
    for (int cfop : cfops)
        d.Correspondencias.insert(cfop, CorrespondenciaCFOP{cfop});
    const QVariant correspondencias = r.value(QStringLiteral("correspondencias"));
    if (correspondencias.isValid() && !correspondencias.isNull())
        for (const QJsonValue& v : QJsonDocument::fromJson(correspondencias.toString().toUtf8()).array()) {
            const QJsonArray l = v.toArray();
            if (l.at(1).isDouble())
                d.Correspondencias.insert(l.at(0).toInt(),
                                          CorrespondenciaCFOP{l.at(0).toInt(), true, l.at(1).toInt(), l.at(2).toBool()});
        }
    d.ComPropostas = Propostas && d.Participante > 0;
    if (d.ComPropostas)
        d.Propostas = PropostasRelacao(r.value(QStringLiteral("propostas")));
    return d;
}

void CFOPsDoDocumento::Colunas(const TNFe& NFe, bool Correspondencia, const QList<int>& Produtos,
                               QStringList& colunas, QVariantList& params, QList<int>& cfops)
{
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const int c = CFOPDoItem(NFe.Det[i].Prod.CFOP);
        if (!cfops.contains(c))
            cfops << c;
    }
    // One column of each kind per CFOP: the statement's text depends only on how many the document
    // carries, so few texts are kept prepared. The stock flag is IFNULL'd so that no NF_CFOP row
    // (NULL) and a row without a flag ('') stay apart.
    // The products go as one JSON list, so their number does not change the text.
    colunas << QStringLiteral("(SELECT PNF_IMPORTACAO_ITEM FROM PARAMETRO_NOTA_FISCAL LIMIT 1) AS tipo")
            << QStringLiteral("(SELECT JSON_ARRAYAGG(JSON_ARRAY(m.id, m.f_movimenta_estoque)) FROM materia_prima m "
                              "WHERE m.id IN (SELECT j.id FROM JSON_TABLE(?, '$[*]' COLUMNS (id INT PATH '$')) j)) "
                              "AS produtos");
    QJsonArray produtos;
    for (int id : Produtos)
        produtos << id;
    params << QString::fromUtf8(QJsonDocument(produtos).toJson(QJsonDocument::Compact));
    for (int i = 0; i < cfops.size(); ++i) {
        colunas << QStringLiteral("%1 AS a%2").arg(correspondencia()).arg(i)
                << QStringLiteral("(SELECT IFNULL(ATUALIZAR_ESTOQUE, '') FROM NF_CFOP WHERE CODIGO = "
                                  "COALESCE(NULLIF(GREATEST(COALESCE(%1, 0), 0), 0), ?) LIMIT 1) AS e%2")
                       .arg(correspondencia())
                       .arg(i);
        const int de = Correspondencia ? cfops[i] : 0;
        params << de << de << cfops[i];
    }
}

void CFOPsDoDocumento::Ler(const QVariantMap& r, const QList<int>& cfops)
{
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

CFOPsDoDocumento::CFOPsDoDocumento(const TNFe& NFe, bool Correspondencia, const QList<int>& Produtos)
{
    QStringList colunas;
    QVariantList params;
    QList<int> cfops;
    Colunas(NFe, Correspondencia, Produtos, colunas, params, cfops);
    Ler(lerLinha(colunas, params), cfops);
}

LeituraNaUnidade LerDocumentoNaUnidade(const TNFe& NFe, const QString& CNPJCPF, int TipoNF, const QList<int>& Produtos)
{
    ColunasConhecido c = colunasConhecido(NFe, CNPJCPF, TipoNF);
    QList<int> cfops;
    CFOPsDoDocumento::Colunas(NFe, TipoNF == kEntradaDeProdutos, Produtos, c.colunas, c.params, cfops);
    const QVariantMap r = lerLinha(c.colunas, c.params);
    LeituraNaUnidade l;
    lerConhecido(r, c, l.Conhecido);
    l.CFOPs.Ler(r, cfops);
    return l;
}

} // namespace zel::fiscal
