#pragma once
// The library's small text routines.
#include <QString>

namespace tv {

// Accented vowels, ç, ª and ° become plain letters; comma, "<", ">" and apostrophe become blanks;
// then the ends are trimmed (codes 0 to 32).
QString RetiraAcentos(const QString& texto);
// Removes . - / ( ) * @ # $ & § ~ ^ ´ ` and then applies RetiraAcentos.
QString RetiraCaracteres(const QString& texto);
QString ParteEsquerda(const QString& texto, int n);
QString ParteDireita(const QString& texto, int n);
// IBGE code of an upper-case state abbreviation; 0 for anything else.
int CodigoUF(const QString& uf);
// Leading and trailing characters with codes 0 to 32 removed.
QString Apara(const QString& texto);

} // namespace tv

namespace tv {
// Outside data (a key, a protocol, an Id) made fit for a file name: ASCII letters, digits, "-"
// and "_" kept, everything else dropped, so the name cannot leave its folder.
QString NomeSeguro(const QString& texto);
} // namespace tv
