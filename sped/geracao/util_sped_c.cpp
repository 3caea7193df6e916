#include "sped/geracao/util_sped_c.h"

#include "platform/text/texto.h"

#include <QHash>

namespace TUtil {

TVorqCodSit GetSituacao(const QString& Status, const QString& Extemporanea, int Finalidade, TVorqCodSit Atual)
{
    if (Status == QLatin1String("I"))
        return sdDoctoNumInutilizada;
    if (Status == QLatin1String("D"))
        return sdDoctoDenegado;
    const bool n = Extemporanea == QLatin1String("N"), s = Extemporanea == QLatin1String("S");
    if (Status == QLatin1String("F") && (n || s))
        return n ? sdRegular : sdExtempRegular;
    if (Status == QLatin1String("C") && (n || s))
        return n ? sdCancelado : sdCanceladoExtemp;
    if (Finalidade == 4 && (n || s))
        return n ? sdFiscalCompl : sdExtempCompl;
    return Atual;
}

TVorqIndEmit GetIndicadorEmitente(int TipoNF) { return TipoNF == 2 ? edTerceiros : edEmissaoPropria; }

TVorqIndOper GetIndicadorOperacao(int TipoNF)
{
    return (TipoNF == 0 || TipoNF == 2) ? tpEntradaAquisicao : tpSaidaPrestacao;
}

QString CstIpiEntrada(const QString& Cst, bool Credito)
{
    const QString c = Cst.trimmed();
    if (c == QLatin1String("99") || (!Credito && (c == QLatin1String("50") || c == QLatin1String("00"))))
        return QStringLiteral("49");
    if (c.size() == 2 && c[0] == QLatin1Char('5') && c[1] >= QLatin1Char('0') && c[1] <= QLatin1Char('5'))
        return QStringLiteral("0") + c[1];
    return Cst;
}

QString CstPisCofinsEntradaSemCredito(const QString& Cst)
{
    static const QHash<QString, QString> entrada = {
        {QStringLiteral("01"), QStringLiteral("70")}, {QStringLiteral("02"), QStringLiteral("70")},
        {QStringLiteral("03"), QStringLiteral("70")}, {QStringLiteral("04"), QStringLiteral("73")},
        {QStringLiteral("05"), QStringLiteral("75")}, {QStringLiteral("06"), QStringLiteral("73")},
        {QStringLiteral("07"), QStringLiteral("71")}, {QStringLiteral("08"), QStringLiteral("74")},
        {QStringLiteral("09"), QStringLiteral("72")}, {QStringLiteral("49"), QStringLiteral("98")},
        {QStringLiteral("99"), QStringLiteral("98")}};
    return entrada.value(Cst.trimmed(), Cst);
}

TVorqIndPgto GetIndPagamento(int IndPag)
{
    switch (IndPag) {
    case 0: return tpVista;
    case 1: return tpPrazo;
    default: return tpOutros;
    }
}

TVorqIndMovFisica GetMovimentacaoFisica(const QString& Valor) { return Valor == QLatin1String("S") ? mfSim : mfNao; }

TVorqTpLigacao GetTipoLigacao(int Codigo)
{
    switch (Codigo) {
    case 1: return tlMonofasico;
    case 2: return tlBifasico;
    case 3: return tlTrifasico;
    default: return tlNenhum;
    }
}

TVorqGrupoTensao GetGrupoTensao(const QString& Codigo)
{
    if (Codigo.size() != 2 || !zel::texto::EhDigito(Codigo[0]) || !zel::texto::EhDigito(Codigo[1]))
        return gtNenhum;
    const int n = Codigo.toInt();
    return (n >= 1 && n <= 14) ? TVorqGrupoTensao(n) : gtNenhum;
}

} // namespace TUtil
