/*
 * Computes check digits for access keys and GTIN codes, and MD5 digests of text; both digit
 * routines test their input with soDigitos before weighing it.
 */
#include "app/util_digitos.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/validation/calc_digito.h"

#include <QCryptographicHash>
#include <stdexcept>

namespace TUtil {

namespace {
// An empty text passes; only ASCII 0 to 9 count.
bool soDigitos(const QString& t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

QString Modulo11(const QString& Numero)
{
    // The toolkit's weighing counts a stray character as 0; the access key's digit must refuse it.
    if (!soDigitos(Numero))
        return QStringLiteral("X");
    return vorq::CalcularModulo11(Numero, 2, 9);
}

QString CalcularDV(const QString& ACodigoGTIN)
{
    const QString c = VorqUtil::CompletarEsquerda(ACodigoGTIN, 13, QLatin1Char('0'));
    if (!soDigitos(c))
        throw std::invalid_argument(("'" + ACodigoGTIN + "' is not a valid integer value").toStdString());
    int soma = 0;
    for (int i = 0; i < 13; ++i) {
        const int d = c[i].unicode() - '0';
        soma += (i % 2 == 0) ? d * 3 : d;   // position i + 1 odd: weight 3
    }
    // The outer % 10 turns 10 into 0 when soma ends in 0. "123" pads to 0000000000123: 3 + 2 + 9 =
    // 14, so the digit is 6.
    return QString::number((10 - soma % 10) % 10);
}

QString MD5(const QString& Input)
{
    return QString::fromLatin1(QCryptographicHash::hash(Input.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString MD5String(const QString& texto)
{
    return MD5(texto);
}

} // namespace TUtil
