#include "talvorenfe/exportacao.h"

#include <cstring>

namespace tv {

QByteArray ParaAnsi(const QString& texto)
{
    // Characters outside the code page become "?", as the host's conversion would do.
    QByteArray saida;
    saida.reserve(texto.size());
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
    for (int32_t i = 0; i <= maior; ++i)
        saida << LeTextoCurto(elementos[i]);
    return saida;
}

} // namespace tv
