#pragma once
// The settings cipher of the stored mail passwords. New values are written as "v2:" + Base64 of a
// random IV followed by the AES-256-CBC ciphertext of the whole text (key: SHA-256 of the key
// text); values in the older form (AES-128-CBC with a zero IV over half of a UTF-16 buffer) are
// still read. The key text is a setting (config.ini [PARAMETRO] chave_cifra) whose default is the
// program's former built-in key.
#include <QString>

namespace TUtil {

// Action "C" enciphers; anything else deciphers. Never throws: an unreadable value deciphers to
// an unreadable text.
QString Codifica(const QString& Action, const QString& Src);
// Str extended with NUL characters to the next multiple of Size (unchanged when already one).
QString PadWithZeros(const QString& Str, int Size);
// The key text in use.
QString ChaveCifra();
// The older form, for reading values written before (and for tests).
QString CodificaLegado(const QString& Action, const QString& Src, const QString& chave);

} // namespace TUtil
