#include "app/formatacao.h"

#include "platform/sys/system.h"
#include "platform/text/moeda.h"
#include "platform/text/texto.h"

#include <QLocale>
#include <QProcess>
#include <cmath>
#include <stdexcept>

namespace {

using zel::texto::Moeda;

using zel::texto::EhDigito;

[[noreturn]] void erroConversao(const QString& texto, const char* tipo)
{
    throw std::invalid_argument(
        QStringLiteral("'%1' is not a valid %2").arg(texto, QLatin1String(tipo)).toStdString());
}

// A number in the Brazilian format without thousands separators to the fixed-point amount.
Moeda textoParaMoeda(const QString& texto)
{
    const std::optional<Moeda> m = Moeda::DeTexto(texto);
    if (!m)
        erroConversao(texto, "floating point value");
    return *m;
}

QString floatParaTexto(long double v);

Moeda valorParaMoeda(double valor)
{
    const std::optional<Moeda> m = Moeda::TentarDeDouble(valor);
    if (!m)
        erroConversao(floatParaTexto(valor), "currency value");
    return *m;
}

// Shortest plain float text with the decimal comma (15 significant digits at most, exponent
// written as "E" when the general format needs one).
QString floatParaTexto(long double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString s = QLocale::c().toString(double(v), 'g', 15);
    s.replace(u'.', u',');
    const int e = s.indexOf(u'e');
    if (e >= 0) {
        QString exp = s.mid(e + 1);
        const bool neg = exp.startsWith(u'-');
        if (exp.startsWith(u'+') || neg)
            exp = exp.mid(1);
        while (exp.size() > 1 && exp.startsWith(u'0'))
            exp = exp.mid(1);
        s = s.left(e) + u'E' + (neg ? QStringLiteral("-") : QString()) + exp;
    }
    return s;
}

QString vazioZero(const QString& texto) { return texto.isEmpty() ? QStringLiteral("0,0") : texto; }

} // namespace

quint32 CorRGB(quint8 red, quint8 green, quint8 blue)
{
    return quint32(red) | (quint32(green) << 8) | (quint32(blue) << 16);
}

QString AplicarMascara(QString texto, const QString& mascara)
{
    // "9" takes a digit, "A" a digit or a letter (a CNPJ's first twelve places may hold capitals);
    // any other character of the mask is a mark, put in before what is typed in its place. A mask
    // with "A" places takes letters as typed text, so its marks go in before letters too.
    const auto letra = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    const bool letras = mascara.contains(u'A');
    const auto lugar = [](QChar m) { return m == u'9' || m == u'A'; };
    // 1-based positions over the text's length at the start; literals inserted move the rest on.
    const int n = texto.size();
    for (int i = 0; i < n; ++i) {
        if (i >= mascara.size() || i >= texto.size())
            continue; // beyond the mask (or the shortened text): left as typed
        if (lugar(mascara[i]) && !(EhDigito(texto[i]) || (mascara[i] == u'A' && letra(texto[i])))
            && texto.size() == mascara.size() + 1)
            texto.remove(i, 1);
        if (i < texto.size() && !lugar(mascara[i]) && (EhDigito(texto[i]) || (letras && letra(texto[i]))))
            texto.insert(i, mascara[i]);
    }
    return texto;
}

QString RetirarPontos(const QString& texto)
{
    if (texto.isEmpty())
        return QStringLiteral("0,0");
    QString s = texto;
    s.remove(u'.');
    return s;
}

double ArredondarCasas(long double valor, quint8 casas)
{
    if (casas > 20)
        throw std::out_of_range("ArredondarCasas: decimals out of range");
    return zel::texto::Arredondar(valor, casas, zel::texto::Arredondamento::ParMaisProximo);
}

QString StrToMoeda(const QString& texto) { return textoParaMoeda(vazioZero(texto)).Texto(2); }

// Rounded once from the value (at four places first, 0.12499 would show 0,13).
QString FloatToMoeda(double valor)
{
    valorParaMoeda(valor); // the range check
    return zel::texto::TextoNumero(valor, 2);
}

QString StrToMoeda4(const QString& texto, int) { return textoParaMoeda(vazioZero(texto)).Texto(4); }

QString FloatToMoeda4(int, double valor) { return valorParaMoeda(valor).Texto(4); }

QString StrToPercentual(const QString& texto)
{
    return textoParaMoeda(vazioZero(texto)).Texto(2, false) + u'%';
}

QString FloatToPercentual(double valor)
{
    valorParaMoeda(valor);
    return zel::texto::TextoNumero(valor, 2, false) + u'%';
}

QString PercentualToStr(const QString& texto)
{
    QString s = vazioZero(texto);
    s.remove(u'.');
    s.remove(u'%');
    const std::optional<double> v = zel::texto::LerDouble(s);
    if (!v)
        erroConversao(s, "floating point value");
    return floatParaTexto(ArredondarCasas(*v, 2));
}

int ExecutarProcesso(const QString& programa, const QStringList& argumentos, bool esperar,
                     qint64* processId)
{
    if (esperar)
        return zel::sys::runProcess(programa, argumentos, -1).exitCode;
    qint64 pid = 0;
    if (QProcess::startDetached(programa, argumentos, QString(), &pid) && processId)
        *processId = pid;
    return -1;
}

QString GetIPLocal() { return zel::sys::localIPv4(); }

const QString FrequenciaDescricao[12] = {
    QStringLiteral("Uma única vez"), QStringLiteral("Diariamente"),   QStringLiteral("Semanal"),
    QStringLiteral("A cada 10 dias"), QStringLiteral("A cada 15 dias"), QStringLiteral("A cada 28 dias"),
    QStringLiteral("Mensal"),         QStringLiteral("Bimestral"),     QStringLiteral("Trimestral"),
    QStringLiteral("Quadrimestral"),  QStringLiteral("Semestral"),     QStringLiteral("Anual")};

const QString FrequenciaCodigo[12] = {
    QStringLiteral("fuuv"), QStringLiteral("fd"), QStringLiteral("fs"),  QStringLiteral("fc10"),
    QStringLiteral("fc15"), QStringLiteral("fc28"), QStringLiteral("fm"), QStringLiteral("fb"),
    QStringLiteral("ft"),   QStringLiteral("fq"), QStringLiteral("fse"), QStringLiteral("fa")};
