#pragma once
// The settings cipher of the stored mail passwords. New values are written as "v2:" + Base64 of a
// random IV followed by the AES-256-CBC ciphertext of the whole text (key: SHA-256 of the key
// text); values in the older form (AES-128-CBC with a zero IV over half of a UTF-16 buffer) are
// still read. The key text is a setting (config.ini [PARAMETRO] chave_cifra): when none is set, a
// random key is made at first use and kept there (the file is its owner's alone). Values written
// under the former built-in key are still read, and RecifrarSeAntigo rewrites them under the key.
#include <QString>

namespace TUtil {

// Action "C" enciphers; anything else deciphers. Never throws: an unreadable value deciphers to
// an unreadable text.
QString Codifica(const QString& Action, const QString& Src);
// Str extended with NUL characters to the next multiple of Size (unchanged when already one).
QString PadWithZeros(const QString& Str, int Size);
// The key text in use (made and kept in config.ini at first use when none is set).
QString ChaveCifra();
// An enciphered value as it should be stored now: the same text when it is already in the current
// form under the key in use, else the value deciphered and enciphered again.
QString RecifrarSeAntigo(const QString& Src);
// The older form, for reading values written before (and for tests).
QString CodificaLegado(const QString& Action, const QString& Src, const QString& chave);

} // namespace TUtil
