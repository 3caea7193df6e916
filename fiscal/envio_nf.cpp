// What the issuance console writes and reads around a transmission: send-batch numbers, the access
// key, the EPEC result, the state of a correction letter, the emission type, the authorisation
// protocol and the totals of the EPEC event.
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/escrita_nf.h"

#include "platform/db/connection.h"

using zel::db::DataSet;
using zel::db::Query;

int TDMManutencaoFiscal::GerarLote()
{
    int lote = -1;
    zel::fiscal::EscreverNF(true, QStringLiteral("Não foi possível atualizar a geração do lote de envio. Motivo: "),
                            [&] { lote = ProximoContadorParametro(QStringLiteral("PNF_LOTE"), conexao()); });
    return lote;
}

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
        Query::execute(QStringLiteral("UPDATE NOTA_FISCAL SET NFE_EPEC_PROTOCOLO = :NFE_EPEC_PROTOCOLO, "
                                      "NFE_EPEC_EMISSAO = :NFE_EPEC_EMISSAO WHERE NFE_ID = :NFE_ID"),
                       {{QStringLiteral("NFE_EPEC_PROTOCOLO"), Protocolo},
                        {QStringLiteral("NFE_EPEC_EMISSAO"), DataAtualizacao},
                        {QStringLiteral("NFE_ID"), CodigoNotaFiscal}},
                       conexao());
    });
}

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
    return v.isNull() ? 1 : v.toInt();
}

int TDMManutencaoFiscal::GetNotaFiscalTipoEmissao(int Identificador)
{
    return GetNFTipoEmissao(Identificador);
}

QString TDMManutencaoFiscal::GetProtocoloFaturamento(int NFeId)
{
    return escalar(QStringLiteral("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = :NFE_ID"),
                   {{QStringLiteral("NFE_ID"), NFeId}})
        .toString();
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetNotaFiscalTotalizador(int CodigoNotaFiscal)
{
    static const char* const somas[] = {
        "NFI_ICMS_VBC",        "NFI_ICMS_VICMS", "NFI_ICMS_VBCST", "NFI_ICMS_VICMSST",   "NFI_VPROD",
        "NFI_VFRETE",          "NFI_VSEG",       "NFI_VDESC",      "NFI_II_VII",         "NFI_IPI_VIPI",
        "NFI_ICMS_VICMSDESON", "NFI_PIS_VPIS",   "NFI_COFINS_VCOFINS", "NFI_VOUTRO",     "NFI_PISST_VPIS",
        "NFI_COFINSST_VCOFINS", "NFI_ICMS_DIFAL_VFCPUFDEST", "NFI_ICMS_DIFAL_VICMSUFDEST",
        "NFI_ICMS_DIFAL_VICMSUFREMET"};
    QStringList colunas;
    for (const char* c : somas)
        colunas << QStringLiteral("SUM(COALESCE(I.%1, 0)) AS %1").arg(QString::fromLatin1(c));
    colunas << QStringLiteral(
        "SUM(COALESCE(I.NFI_VPROD, 0)) - SUM(COALESCE(I.NFI_VDESC, 0)) + SUM(COALESCE(I.NFI_ICMS_VICMSST, 0))"
        " + SUM(COALESCE(I.NFI_VFRETE, 0)) + SUM(COALESCE(I.NFI_VSEG, 0)) + SUM(COALESCE(I.NFI_VOUTRO, 0))"
        " + SUM(COALESCE(I.NFI_II_VII, 0)) + SUM(COALESCE(I.NFI_IPI_VIPI, 0)) + SUM(COALESCE(I.NFI_ISSQN_VISSQN, 0))"
        " AS NFI_TOTAL_ICMS");
    return abrir(QStringLiteral("SELECT I.NFI_NFE_ID, %1 FROM NOTA_FISCAL_ITEM I WHERE I.NFI_NFE_ID = :NFI_NFE_ID "
                                "GROUP BY I.NFI_NFE_ID")
                     .arg(colunas.join(QStringLiteral(", "))),
                 {{QStringLiteral("NFI_NFE_ID"), CodigoNotaFiscal}});
}
