#pragma once
// Check digits and digests of TUtil: the access-key modulus 11, the GTIN digit and MD5 of a text.
#include <QString>

namespace TUtil {

// Modulus-11 digit of a text of digits (weights 2..9 from the right, cycling): "0" when the rest
// is 0 or 1, else 11 - rest; "X" when any character is not a digit; "0" for the empty text.
QString Modulo11(const QString& Numero);
// GTIN check digit of the data digits, read as 13 positions (padded on the left with "0", a longer
// text cut to its first 13). A character that is not a digit raises std::invalid_argument.
QString CalcularDV(const QString& ACodigoGTIN);
// MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal characters.
QString MD5(const QString& Input);
QString MD5String(const QString& texto);

} // namespace TUtil
