// What the issuance console writes and reads around a transmission: send-batch numbers, the access
// key, the EPEC result, the state of a correction letter, the emission type, the authorisation
// protocol and the totals of the EPEC event.
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/escrita_nf.h"
#include "fiscal/valores_nota.h"

#include "platform/db/connection.h"

using zel::db::DataSet;
using zel::db::Query;

// Draws the next value of the PNF_LOTE counter within EscreverNF, always passing true where the
// other writers let the caller choose. The -1 survives only if EscreverNF returns without the
// lambda having assigned a number.
int TDMManutencaoFiscal::GerarLote()
{
    int lote = -1;
    // lote is captured by reference, so the lambda has to run before EscreverNF returns, not be
    // kept for later.
    zel::fiscal::EscreverNF(true, QStringLiteral("Não foi possível atualizar a geração do lote de envio. Motivo: "),
                            [&] { lote = ProximoContadorParametro(QStringLiteral("PNF_LOTE"), conexao()); });
    return lote;
}

// The row is found by NFE_ID alone; an id that matches no note changes nothing, which SQL does not
// report as an error.
void TDMManutencaoFiscal::AtualizarNFeChave(int Identificador, const QString& Chave, bool Transacao)
{
    zel::fiscal::EscreverNF(Transacao, QStringLiteral("Não foi possível atualizar a chave na NFe. Motivo: "), [&] {
        Query::execute(QStringLiteral("UPDATE NOTA_FISCAL SET NFE_CHAVE = :NFE_CHAVE WHERE NFE_ID = :NFE_ID"),
                       {{QStringLiteral("NFE_CHAVE"), Chave}, {QStringLiteral("NFE_ID"), Identificador}}, conexao());
    });
}

void TDMManutencaoFiscal::AtualizarEnvioEPEC(int CodigoNotaFiscal, const QString& Protocolo,
                                             const QDateTime& DataAtualizacao, bool Transacao)
{
    zel::fiscal::EscreverNF(Transacao, QStringLiteral("Não foi possível atualizar o envio da EPEC. Motivo: "), [&] {
        // Protocol and time go in one statement, so a note cannot end up with the new protocol
        // beside the old time.
        Query::execute(QStringLiteral("UPDATE NOTA_FISCAL SET NFE_EPEC_PROTOCOLO = :NFE_EPEC_PROTOCOLO, "
                                      "NFE_EPEC_EMISSAO = :NFE_EPEC_EMISSAO WHERE NFE_ID = :NFE_ID"),
                       {{QStringLiteral("NFE_EPEC_PROTOCOLO"), Protocolo},
                        {QStringLiteral("NFE_EPEC_EMISSAO"), DataAtualizacao},
                        {QStringLiteral("NFE_ID"), CodigoNotaFiscal}},
                       conexao());
    });
}

// Codigo is the letter's own NCC_ID, not the note's id. Status is stored as given, and a letter
// moved off "A" drops out of the picker the next time that is loaded.
void TDMManutencaoFiscal::AtualizarNFECartaCorrecao(int Codigo, const QString& Status, const QString& Protocolo,
                                                    bool Transacao)
{
    zel::fiscal::EscreverNF(
        Transacao, QStringLiteral("Não foi possível atualizar o Status da Carta de Correção. Motivo: "), [&] {
            Query::execute(QStringLiteral("UPDATE NOTA_FISCAL_CARTA_CORRECAO SET NCC_STATUS = :NCC_STATUS, "
                                          "NCC_PROTOCOLO = :NCC_PROTOCOLO WHERE NCC_ID = :NCC_ID"),
                           {{QStringLiteral("NCC_STATUS"), Status},
                            {QStringLiteral("NCC_PROTOCOLO"), Protocolo},
                            {QStringLiteral("NCC_ID"), Codigo}},
                           conexao());
        });
}

int TDMManutencaoFiscal::GetNFTipoEmissao(int CodigoNF)
{
    const QVariant v = escalar(QStringLiteral("SELECT NFE_TPEMIS FROM NOTA_FISCAL WHERE NFE_ID = :NFE_ID"),
                               {{QStringLiteral("NFE_ID"), CodigoNF}});
    // A null would become 0 through toInt, so it is answered as 1 instead; a stored 4 comes back
    // as 4.
    return v.isNull() ? 1 : v.toInt();
}

// Same lookup under a second name, so the null-to-1 rule holds here too.
int TDMManutencaoFiscal::GetNotaFiscalTipoEmissao(int Identificador)
{
    return GetNFTipoEmissao(Identificador);
}

// A null protocol comes back as empty text, so callers cannot tell it from a stored empty one.
QString TDMManutencaoFiscal::GetProtocoloFaturamento(int NFeId)
{
    return escalar(QStringLiteral("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = :NFE_ID"),
                   {{QStringLiteral("NFE_ID"), NFeId}})
        .toString();
}

// The caller owns the returned dataset. Because of the GROUP BY, a note with items gives one row,
// while a note without items gives no row at all rather than a row of zeros, so check for empty
// before reading totals.
std::unique_ptr<DataSet> TDMManutencaoFiscal::GetNotaFiscalTotalizador(int CodigoNotaFiscal)
{
    // arg only inserts the shared totals expressions into the SQL text; the note id stays a bound
    // parameter.
    return abrir(QStringLiteral("SELECT I.NFI_NFE_ID, %1 FROM NOTA_FISCAL_ITEM I WHERE I.NFI_NFE_ID = :NFI_NFE_ID "
                                "GROUP BY I.NFI_NFE_ID")
                     .arg(zel::fiscal::SqlTotaisICMS()),
                 {{QStringLiteral("NFI_NFE_ID"), CodigoNotaFiscal}});
}
