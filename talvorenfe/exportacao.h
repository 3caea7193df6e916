#pragma once
// How texts and results cross the boundary with the host: short texts in, short texts and
// Booleans out. The ANSI code page of the host is Latin-1 here.
#include "talvorenfe/talvorenfe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tv {

constexpr int TamanhoTextoCurto = 255;
constexpr char16_t CR = u'\r';

QByteArray ParaAnsi(const QString& texto);
QString DeAnsi(const QByteArray& bytes);

// The host's short text as a string (null gives the empty text).
QString LeTextoCurto(const unsigned char* curto);
// Writes the text as a short text into the host's 256-byte buffer, cut at 255 bytes. A null
// buffer is left alone.
void EscreveTextoCurto(unsigned char* buffer, const QString& texto);
// The text cut to 255 bytes of its ANSI form, as the host will receive it.
QString CortaTextoCurto(const QString& texto);

// A NUL-terminated UTF-16 string of the host (null gives the empty text).
QString LeUtf16(const uint16_t* texto);

// The elements of an open array (address of element 0 and highest index).
QStringList LeArrayAberto(const TvTextoCurto* elementos, int32_t maior);

// The Boolean results: one byte, 1 for true.
inline TvBooleano Booleano(bool v) { return v ? 1 : 0; }

} // namespace tv

namespace tv {
// The rows of the host's item table (see TvTabelaItens); a negative count is refused.
QList<QStringList> LeTabelaItens(TvTabelaItens tabela);
} // namespace tv
