#pragma once
// The settings cipher of the stored passwords. New values are written as "v2:" + Base64 of a
// random IV followed by the AES-256-CBC ciphertext of the whole text (key: SHA-256 of the key
// text); values in the older form (AES-128-CBC with a zero IV over half of a UTF-16 buffer) are
// still read.
//
// Two keys. Values kept in the company database (the mail passwords of the sales and NF
// parameters and of the general parameters, the inbound tool's certificate password) are read by
// every desktop of the company: their key lives in that database (table CHAVE_CIFRA, which only the
// program's database user reaches), made at random the first time a desktop needs it. Values kept
// in this desktop's own files use the desktop's key (config.ini [PARAMETRO] chave_cifra, made at
// random at first use when none is set; the file is its owner's alone). A value is read under the
// key of its place, then under the desktop's key and the former built-in key: values written
// before the company key existed stay readable, and each desktop moves the company values it can
// read under the company key the first time it reaches the company (PrepararChaveCifraEmpresa).
#include <QString>

namespace TUtil {

// Action "C" enciphers; anything else deciphers. Never throws: an unreadable value deciphers to
// an unreadable text. Under the company key while connected to a company database, else under
// the desktop's key.
QString Codifica(const QString& Action, const QString& Src);
// The same for values kept in this desktop's own files (the NF-e console's settings): the
// desktop's key, whatever company is open.
QString CodificaLocal(const QString& Action, const QString& Src);
// Str extended with NUL characters to the next multiple of Size (unchanged when already one).
QString PadWithZeros(const QString& Str, int Size);
// The key text Codifica writes under: the company's while connected to its database (made there
// when missing), else the desktop's.
QString ChaveCifra();
// The desktop's key text (made and kept in config.ini at first use when none is set).
QString ChaveCifraLocal();
// Reads (or makes) the company key of the database connected and moves the company's enciphered
// values that this desktop can read under an older key to the company key; once per database
// and desktop key in a run. Start-up calls it after the login. Never throws: without the
// database's key (a failure, or a transaction open) Codifica keeps the desktop's key.
void PrepararChaveCifraEmpresa();
// An enciphered value as it should be stored now: the same text when it is already in the current
// form under the key in use, else the value deciphered and enciphered again.
QString RecifrarSeAntigo(const QString& Src);
// The older form, for reading values written before (and for tests).
QString CodificaLegado(const QString& Action, const QString& Src, const QString& chave);

} // namespace TUtil
