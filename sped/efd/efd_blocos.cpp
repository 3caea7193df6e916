/*
 * Converts enumeration values to and from the codes of the EFD text. Values with no code become
 * empty text, which leaves the field blank.
 */
#include "sped/efd/efd_blocos.h"

QString CodVerParaTexto(TVorqCodVer AValue)
{
    if (AValue > vlVersao110)
        return {};
    // Ordinals start at 0 and codes at 1, so ordinal 2 gives "003".
    return QString::number(int(AValue) + 1).rightJustified(3, u'0');
}

QString IndFrtParaTexto(TVorqIndFrt AValue)
{
    switch (AValue) {
    case tfSemCobrancaFrete: return QStringLiteral("9");
    case tfNenhum: return {};
    default: return QString::number(int(AValue));
    }
}

TVorqIndFrt TextoParaIndFrt(const QString& AValue)
{
    if (AValue == QLatin1String("9"))
        return tfSemCobrancaFrete;
    if (AValue.isEmpty())
        return tfNenhum;
    bool ok = false;
    // Text that is not a number, such as "abc", ends as tfPorContaEmitente, like a number out of
    // range.
    const int n = AValue.toInt(&ok);
    // Only the ordinals the enumeration has; any other number would be no value at all.
    if (!ok || n < 0 || n > int(tfNenhum))
        return tfPorContaEmitente;
    return TVorqIndFrt(n);
}

QString IndFrtDoPeriodo(TVorqIndFrt AValue, const QDate& inicio)
{
    // The digits changed meaning in 2012: tfPorContaEmitente gives "1" for a period starting on
    // 31/12/2011 and "0" from the next day.
    const bool novo = inicio >= QDate(2012, 1, 1);
    switch (AValue) {
    case tfPorContaEmitente: return novo ? QStringLiteral("0") : QStringLiteral("1");
    case tfPorContaDestinatario: return novo ? QStringLiteral("1") : QStringLiteral("2");
    case tfPorContaTerceiros: return novo ? QStringLiteral("2") : QStringLiteral("0");
    case tfSemCobrancaFrete: return QStringLiteral("9");
    default: return {};
    }
}

QString CodSitParaTexto(TVorqCodSit AValue)
{
    return QStringLiteral("%1").arg(int(AValue), 2, 10, QLatin1Char('0'));
}

bool CodSitSemValor(const QString& ACodSit)
{
    return ACodSit == QLatin1String("02") || ACodSit == QLatin1String("03") || ACodSit == QLatin1String("04")
        || ACodSit == QLatin1String("05");
}
