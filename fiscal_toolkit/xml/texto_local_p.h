#pragma once
// Private text helpers of the XML writer/reader (included by .cpp files only). Windows-1252
// is handled with an explicit table so results never depend on the process locale.
#include <QByteArray>
#include <QString>

namespace vorq::texto_local {
namespace {

// Code points of 0x80..0x9F in Windows-1252 (0 where the code page has no character).
constexpr char16_t kCp1252Alto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

inline QByteArray TextoParaAnsi(const QString& s)
{
    QByteArray out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kCp1252Alto[i] == u && u != 0) {
                b = char(0x80 + i);
                break;
            }
        out.append(b);
    }
    return out;
}

inline QString AnsiParaTexto(const QByteArray& b)
{
    QString s;
    s.reserve(b.size());
    for (char ch : b) {
        const unsigned char u = static_cast<unsigned char>(ch);
        if (u >= 0x80 && u <= 0x9F)
            s.append(kCp1252Alto[u - 0x80] ? QChar(kCp1252Alto[u - 0x80]) : QChar(u));
        else
            s.append(QChar(u));
    }
    return s;
}

inline QString RemoverAcentos(const QString& texto)
{
    const QByteArray b = TextoParaAnsi(texto);
    QString r;
    r.reserve(b.size());
    for (char ch : b) {
        int c = static_cast<unsigned char>(ch);
        if (c >= 192 && c <= 196) c = 'A';
        else if (c == 199) c = 'C';
        else if (c >= 200 && c <= 203) c = 'E';
        else if (c >= 204 && c <= 207) c = 'I';
        else if (c == 209) c = 'N';
        else if (c >= 210 && c <= 214) c = 'O';
        else if (c >= 217 && c <= 220) c = 'U';
        else if (c >= 224 && c <= 228) c = 'a';
        else if (c == 231) c = 'c';
        else if (c >= 232 && c <= 235) c = 'e';
        else if (c >= 236 && c <= 239) c = 'i';
        else if (c == 241) c = 'n';
        else if (c >= 242 && c <= 246) c = 'o';
        else if (c >= 249 && c <= 252) c = 'u';
        const bool mantem = c == 8 || c == 10 || c == 13 || (c >= 32 && c <= 126);
        r.append(QChar(mantem ? c : ' '));
    }
    return r;
}

inline QString SomenteDigitos(const QString& s)
{
    QString r;
    for (QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r.append(c);
    return r;
}

inline bool EhNumero(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

inline QString TrocarQuebrasDeLinha(const QString& texto, const QString& nova)
{
    if (texto.trimmed().isEmpty())
        return texto;
    QString s = texto;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (nova != QStringLiteral("\n"))
        s.replace(QLatin1Char('\n'), nova);
    if (nova != QStringLiteral("\r"))
        s.replace(QLatin1Char('\r'), nova);
    return s;
}

// '.' or ',' as decimal mark; Padrao when the text is not a plain number.
inline double TextoParaFloatDef(const QString& texto, double padrao)
{
    QString s = texto.trimmed();
    if (s.isEmpty())
        return padrao;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    if (s.count(QLatin1Char('.')) > 1)
        return padrao;
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : padrao;
}

} // namespace
} // namespace vorq::texto_local
