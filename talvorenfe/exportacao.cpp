/*
 * Converts between the host's raw memory and Qt strings. A short text is one length byte followed
 * by up to 255 Latin-1 bytes, and the array and table readers are built on the reader for a single
 * short text. Null pointers give empty results, while a negative count in the item table throws,
 * so callers of LeTabelaItens need a handler.
 */
#include "talvorenfe/exportacao.h"

#include <cstring>
#include <stdexcept>

namespace tv {

QByteArray ParaAnsi(const QString& texto)
{
    // Characters outside the code page become "?", as the host's conversion would do.
    QByteArray saida;
    saida.reserve(texto.size());
    // The loop goes by UTF-16 unit, so a character stored as a surrogate pair gives two "?".
    for (QChar c : texto)
        saida.append(c.unicode() < 256 ? char(c.unicode()) : '?');
    return saida;
}

QString DeAnsi(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

QString LeTextoCurto(const unsigned char* curto)
{
    if (!curto)
        return {};
    return DeAnsi(QByteArray(reinterpret_cast<const char*>(curto + 1), curto[0]));
}

void EscreveTextoCurto(unsigned char* buffer, const QString& texto)
{
    if (!buffer)
        return;
    const QByteArray b = ParaAnsi(texto).left(TamanhoTextoCurto);
    // The cut above keeps the size within one byte. No terminator is written, and bytes past the
    // text keep their old content.
    buffer[0] = static_cast<unsigned char>(b.size());
    std::memcpy(buffer + 1, b.constData(), size_t(b.size()));
}

QString CortaTextoCurto(const QString& texto)
{
    return DeAnsi(ParaAnsi(texto).left(TamanhoTextoCurto));
}

QString LeUtf16(const uint16_t* texto)
{
    if (!texto)
        return {};
    qsizetype n = 0;
    while (texto[n])
        ++n;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(texto), n);
}

QStringList LeArrayAberto(const TvTextoCurto* elementos, int32_t maior)
{
    QStringList saida;
    if (!elementos || maior < 0)
        return saida;
    saida.reserve(maior + 1);
    // The bound is the highest index, not a count: 2 reads three elements and -1 reads none.
    for (int32_t i = 0; i <= maior; ++i)
        saida << LeTextoCurto(elementos[i]);
    return saida;
}

} // namespace tv

namespace tv {

namespace {
// The count sits in the 4 bytes just before the first element; memcpy reads it without assuming
// alignment.
int32_t ContagemAntes(const void* p)
{
    int32_t n;
    std::memcpy(&n, static_cast<const char*>(p) - 4, 4);
    return n;
}
} // namespace

QList<QStringList> LeTabelaItens(TvTabelaItens tabela)
{
    QList<QStringList> linhas;
    if (!tabela)
        return linhas;
    const int32_t n = ContagemAntes(tabela);
    if (n < 0)
        throw std::runtime_error("Tabela de itens com tamanho inválido.");
    for (int32_t i = 0; i < n; ++i) {
        const unsigned char* linha = tabela[i];
        QStringList campos;
        // A null row still adds an empty list, so row positions match the host's.
        if (linha) {
            const int32_t m = ContagemAntes(linha);
            if (m < 0)
                throw std::runtime_error("Item com tamanho inválido.");
            // Cells are 256 bytes apart, so cell 2 starts at byte 512.
            for (int32_t k = 0; k < m; ++k)
                campos << LeTextoCurto(linha + 256 * size_t(k));
        }
        linhas << campos;
    }
    return linhas;
}

} // namespace tv
