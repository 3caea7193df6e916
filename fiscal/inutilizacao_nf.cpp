/*
 * Checks whether notes already occupy a range of numbers, and records an accepted voiding as one
 * range row plus one placeholder note for each number. The check builds its SQL according to
 * whether model and series are digits. The recording defines the two writes as closures and runs
 * them through EscreverNF, either together in the caller's unit or as two units, range row first.
 * Ids and inserts share one connection, so they belong to the same unit of work.
 */
#include "fiscal/inutilizacao_nf.h"

#include "app/util_sequencias.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/escrita_nf.h"
#include "platform/db/connection.h"

using zel::db::Connection;
using zel::db::Query;

namespace zel::fiscal {

namespace {

// Nine digits at most, so that toInt cannot overflow: 999999999 still fits a 32-bit int. Only the
// ASCII digits count, as in the REGEXP of the query.
bool soDigitos(const QString& s)
{
    if (s.isEmpty() || s.size() > 9)
        return false;
    for (const QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// One placeholder note for a voided number, with the parameters' defaults.
void InserirNotaFiscalInutilizada(int Numero, const QString& Modelo, const QDateTime& DataRecebimento,
                                  const QString& Serie, Connection& c)
{
    try {
        TDMManutencaoFiscal& dm = DMManutencaoFiscal();
        // Without a parameter row every par() answer is an invalid QVariant, and the note is still
        // inserted with those columns empty.
        auto p = dm.GetParametros();
        auto par = [&p](const char* coluna) {
            return p && !p->isEmpty() ? p->value(QLatin1String(coluna)) : QVariant();
        };
        const QDateTime agora = QDateTime::currentDateTime();
        QVariantMap v{
            {QStringLiteral("NFE_ID"), TUtil::GetSequence(QStringLiteral("GEN_NOTA_FISCAL_ID"), false, c)},
            {QStringLiteral("NFE_CFOP"), par("PNF_CFOP")},
            {QStringLiteral("NFE_INDPAG"), par("PNF_INDPAG")},
            {QStringLiteral("NFE_TPNF"), par("PNF_TPNF")},
            {QStringLiteral("NFE_TPEMIS"), par("PNF_TPEMIS")},
            {QStringLiteral("NFE_FINNFE"), par("PNF_FINNFE")},
            {QStringLiteral("NFE_IDDEST"), par("PNF_IDDEST")},
            {QStringLiteral("NFE_INDFINAL"), par("PNF_INDFINAL")},
            {QStringLiteral("NFE_INDPRES"), par("PNF_INDPRES")},
            {QStringLiteral("NFE_PRT_ID"), par("PNF_INUTILIZACAO_PARTICIPANTE")},
            {QStringLiteral("NFE_MOD"), Modelo},
            {QStringLiteral("NFE_SERIE"), Serie},
            {QStringLiteral("NFE_NNF"), TDMManutencaoFiscal::FormatarNumeroNotaFiscal(Numero)},
            {QStringLiteral("NFE_DEMI"), DataRecebimento.date()},
            {QStringLiteral("NFE_DSAIENT"), DataRecebimento.date()},
            {QStringLiteral("NFE_HSAIENT"), DataRecebimento.time()},
            {QStringLiteral("NFE_HEMI"), DataRecebimento},
            {QStringLiteral("NFE_DATA_REGISTRO"), DataRecebimento.date()},
            {QStringLiteral("NFE_CHAVE"), QString()},
            {QStringLiteral("NFE_CDV"), 0},
            {QStringLiteral("NFE_STATUS"), QStringLiteral("I")},
            {QStringLiteral("NFE_CRIADO_POR"), QString()},
            {QStringLiteral("NFE_CRIADO_EM"), agora},
            {QStringLiteral("NFE_EXTEPORANEA"), QStringLiteral("N")},
        };
        // The invalid QVariant is replaced by a null of string type, so the parameter keeps its
        // name and has a type.
        for (auto it = v.begin(); it != v.end(); ++it)   // a parameter not set stays empty
            if (!it.value().isValid())
                it.value() = QVariant(QMetaType::fromType<QString>());
        dm.sqlNotaFiscalInserir(v, c);
    } catch (const std::exception& e) {
        // This exception must leave unchanged: wrapped in a DbError, it would no longer be
        // recognisable to the code that runs the unit.
        if (zel::db::ehRepetidoPelaUnidade(c, e))
            throw;
        // The number goes into the message because one call of the loop in InserirInutilizacaoNF
        // fails for the whole range.
        throw zel::db::DbError(QStringLiteral("Não foi possível inserir a Nota Fiscal de Inutilização. Número: [%1] . "
                                              "Motivo: %2")
                                   .arg(Numero)
                                   .arg(QString::fromUtf8(e.what())));
    }
}

} // namespace

bool ExisteNFGeradaInutilizacao(const QString& Modelo, const QString& Serie, int Inicio, int Fim)
{
    // The request form offers series "001" while notes and placeholders keep "1": both sides are
    // compared as numbers when they are digits.
    QString sql = QStringLiteral("SELECT 1 FROM NOTA_FISCAL WHERE ");
    QVariantMap p{{QStringLiteral("INICIO"), Inicio}, {QStringLiteral("FIM"), Fim}};
    const QString m = Modelo.trimmed(), s = Serie.trimmed();
    // The REGEXP goes with the CAST because MySQL casts "1A" to 1; without it such a model would
    // count as model 1.
    if (soDigitos(m)) {
        sql += QStringLiteral("NFE_MOD REGEXP '^[0-9]+$' AND CAST(NFE_MOD AS UNSIGNED) = :MODELO ");
        p.insert(QStringLiteral("MODELO"), m.toInt());
    } else {
        sql += QStringLiteral("NFE_MOD = :MODELO ");
        p.insert(QStringLiteral("MODELO"), m);
    }
    // A requested "001" is bound as 1 and finds notes stored as "1" or "001". A series with
    // letters is compared as text.
    if (soDigitos(s)) {
        sql += QStringLiteral("AND NFE_SERIE REGEXP '^[0-9]+$' AND CAST(NFE_SERIE AS UNSIGNED) = :SERIE ");
        p.insert(QStringLiteral("SERIE"), s.toInt());
    } else {
        sql += QStringLiteral("AND NFE_SERIE = :SERIE ");
        p.insert(QStringLiteral("SERIE"), s);
    }
    // Stored numbers may carry blanks on either side, hence the blanks in the pattern and the
    // TRIM. Both ends of the range count, and an inverted range finds nothing.
    sql += QStringLiteral("AND NFE_NNF REGEXP '^ *[0-9]+ *$' AND CAST(TRIM(NFE_NNF) AS UNSIGNED) BETWEEN :INICIO AND :FIM "
                          "LIMIT 1");
    // The value selected does not matter; a valid result means that a row was found.
    return Query::scalar(sql, p).isValid();
}

void InserirInutilizacaoNF(const QString& Justificativa, int Ano, int Modelo, int Serie, int NumeroInicial,
                           int NumeroFinal, const QString& Protocolo, const QDateTime& DataRecebimento,
                           const QString& Motivo, int Status, bool Transacao)
{
    Connection& c = Connection::shared();
    const QString motivo = QStringLiteral("Não foi possível atualizar a Inutilização da NFe. Motivo: ");
    // Writes the range row alone. The values are bound by position and must keep the order of the
    // column list.
    auto faixa = [&] {
        const QDateTime agora = QDateTime::currentDateTime();
        Query::executePrepared(
            QStringLiteral("INSERT INTO NOTA_FISCAL_INUTILIZACAO (NTI_ID, NTI_JUSTIFICATIVA, NTI_ANO, NTI_MODELO, "
                           "NTI_SERIE, NTI_INICIAL, NTI_FINAL, NTI_PROTOCOLO, NTI_DATA_RECEBIMENTO, NFI_MOTIVO, "
                           "NFI_STATUS, NTI_CRIADO_POR, NTI_CRIADO_EM, NTI_ALTERADO_POR, NTI_ALTERADO_EM) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {TUtil::GetSequence(QStringLiteral("gen_nota_fiscal_inutilizacao_id"), false, c), Justificativa, Ano,
             Modelo, Serie, NumeroInicial, NumeroFinal, Protocolo, DataRecebimento, Motivo, Status, QString(), agora,
             QString(), agora},
            c);
    };
    auto notas = [&] {
        // An inverted range creates no placeholders, though its range row is still written by
        // faixa.
        if (NumeroFinal < NumeroInicial)
            return;
        // A range from 10 to 12 gives three notes. The first failure leaves the loop by exception,
        // so the later numbers are not tried.
        for (int n = NumeroInicial; n <= NumeroFinal; ++n)
            InserirNotaFiscalInutilizada(n, QString::number(Modelo), DataRecebimento, QString::number(Serie), c);
    };
    if (!Transacao) {
        // One closure for both writes, so a failed placeholder reaches the caller before its unit
        // is finished and the range row can be undone with it.
        EscreverNF(false, motivo, [&] {
            faixa();
            notas();
        });
        return;
    }
    // The range is stored on its own before the placeholders: should they fail, the accepted
    // voiding is still on record.
    EscreverNF(true, motivo, faixa);
    EscreverNF(true, motivo, notas);
}

} // namespace zel::fiscal
