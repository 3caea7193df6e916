/*
 * Works out date boundaries, cleans up and splits text, and gives access to the settings and to a
 * network adapter address. Most date routines let a missing date travel on as a null QDateTime,
 * whereas GetDiaMes and GetAAMMToDate throw when a day, month or number is bad. Integer text is
 * read in one place, lerInt32, which serves both GetAAMMToDate and IsNumeric, so a change there
 * alters both. DevolveConteudoDelimitado shortens the caller's own line, which lets fields be
 * taken one after another.
 */
#include "app/util_datas.h"

#include "app/db/dm_bd.h"

#include <QNetworkInterface>
#include <cmath>
#include <stdexcept>

namespace TUtil {

namespace {

using zel::texto::EhDigito;
// NUL is not a blank here; SeparaString cuts its text at the first NUL before using this.
bool ehBranco(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

QDateTime emHora(const QDate& d, int h, int m, int s, int ms)
{
    // Without this check the result would carry a time but no date: invalid, yet not null, so
    // isNull() would miss it.
    if (!d.isValid())
        return {};
    return QDateTime(d, QTime(h, m, s, ms));
}

// Moments as plain calendar arithmetic (no daylight-saving shifts), like the old date type.
qint64 msCivis(const QDateTime& v)
{
    // Each calendar day counts as exactly 86400000 ms, so midnight to midnight is one day even
    // when the clock changes in between.
    return v.date().toJulianDay() * qint64(86400000) + v.time().msecsSinceStartOfDay();
}

// 32-bit integer conversion: blanks before, sign, decimal or "$"/"0x"/"x" hexadecimal.
bool lerInt32(const QString& s, int* out)
{
    int i = 0;
    const int n = s.size();
    while (i < n && s[i] == u' ')
        ++i;
    bool neg = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        neg = s[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    } else if (i < n && (s[i] == u'x' || s[i] == u'X')) {
        base = 16;
        ++i;
    }
    // A sign or a prefix alone, such as "-" or "$", is refused, as is an empty text.
    if (i >= n)
        return false;
    quint64 v = 0;
    for (; i < n; ++i) {
        const QChar c = s[i];
        int d;
        if (EhDigito(c))
            d = c.unicode() - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c.unicode() - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c.unicode() - u'A' + 10;
        else
            return false;
        v = v * base + d;
        // Checked after every digit, so v stays far below the 64-bit limit however long the text
        // is.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    qint64 r;
    if (base == 16) {
        // "$FFFFFFFF" therefore gives -1, while the decimal 4294967295 is refused by the range
        // check in the other branch.
        r = qint32(quint32(v)); // hexadecimal spells the bit pattern
        if (neg)
            r = -r;
    } else {
        r = neg ? -qint64(v) : qint64(v);
        if (r > 2147483647LL || r < -2147483648LL)
            return false;
    }
    // out is written only on success and may be null, as IsNumeric passes it.
    if (out)
        *out = int(r);
    return true;
}

// Monday comes first because QDate::dayOfWeek() counts Monday as 1 and GetDataExtenso subtracts
// one for the index.
const QString kDiasSemana[7] = {QStringLiteral("Segunda-Feira"), QStringLiteral("Terça-Feira"),
                                QStringLiteral("Quarta-Feira"),  QStringLiteral("Quinta-Feira"),
                                QStringLiteral("Sexta-Feira"),   QStringLiteral("Sábado"),
                                QStringLiteral("Domingo")};
const QString kMeses[12] = {QStringLiteral("Janeiro"),  QStringLiteral("Fevereiro"),
                            QStringLiteral("Março"),    QStringLiteral("Abril"),
                            QStringLiteral("Maio"),     QStringLiteral("Junho"),
                            QStringLiteral("Julho"),    QStringLiteral("Agosto"),
                            QStringLiteral("Setembro"), QStringLiteral("Outubro"),
                            QStringLiteral("Novembro"), QStringLiteral("Dezembro")};

} // namespace

QDateTime FormatandoData(const QDateTime& Valor, TFormatacaoData FormatacaoData)
{
    return FormatacaoData == fdInicial ? emHora(Valor.date(), 0, 0, 1, 0)
                                       : emHora(Valor.date(), 23, 59, 59, 0);
}

QDateTime TratandoData(const QDateTime& Valor, const QString& Comparacao)
{
    // The time is chosen so that the comparison treats the day as a whole: ">=" takes all of it in
    // and "<" leaves all of it out. The next test does the same for "<=" and ">" from the day's
    // other end.
    if (Comparacao == QLatin1String(">=") || Comparacao == QLatin1String("<"))
        return emHora(Valor.date(), 0, 0, 0, 0);
    if (Comparacao == QLatin1String(">") || Comparacao == QLatin1String("<="))
        return emHora(Valor.date(), 23, 59, 59, 0);
    return Valor;
}

QDate GetDataAnoAnterior(const QDate& Data)
{
    if (!Data.isValid())
        return {};
    // QDate has no year 0, so the year before 1 is -1.
    return QDate(Data.year() - 1 == 0 ? -1 : Data.year() - 1, 12, 31);
}

QString GetDataExtenso(const QDateTime& Value)
{
    const QDate d = Value.date();
    if (!d.isValid())
        return {};
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(kDiasSemana[d.dayOfWeek() - 1])
        .arg(d.day())
        .arg(kMeses[d.month() - 1])
        .arg(d.year());
}

QDateTime GetDiaMes(const QDateTime& Value, int Dia)
{
    const QDate d(Value.date().year(), Value.date().month(), Dia);
    // A null Value throws here, unlike in the neighbouring functions, and so does a day such as 31
    // in April.
    if (!Value.date().isValid() || !d.isValid())
        throw std::invalid_argument("Invalid argument to date encode");
    return QDateTime(d, QTime(0, 0));
}

int GetDiasEntreDatas(const QDateTime& DataInicial, const QDateTime& DataFinal)
{
    const qint64 diff = msCivis(DataFinal) - msCivis(DataInicial);
    // The division drops the part-day: from day 1 at 12:00 to day 3 at 11:59 is 1.
    return int((diff < 0 ? -diff : diff) / 86400000);
}

QDateTime GetPrimeiroDiaMes(const QDateTime& Value)
{
    const QDate d = Value.date();
    return d.isValid() ? emHora(QDate(d.year(), d.month(), 1), 0, 0, 0, 0) : QDateTime();
}

QDateTime GetPrimeiroDiaAno(const QDateTime& Value)
{
    const QDate d = Value.date();
    return d.isValid() ? emHora(QDate(d.year(), 1, 1), 0, 0, 0, 0) : QDateTime();
}

QDateTime GetUltimoDiaAno(const QDateTime& Value)
{
    const QDate d = Value.date();
    return d.isValid() ? emHora(QDate(d.year(), 12, 31), 23, 59, 59, 999) : QDateTime();
}

QDateTime GetUltimoDiaMes(const QDate& Value)
{
    if (!Value.isValid())
        return {};
    return emHora(QDate(Value.year(), Value.month(), Value.daysInMonth()), 23, 59, 59, 999);
}

QDateTime RefazerDataTempo(const QDate& Data, const QTime& Tempo)
{
    if (!Data.isValid())
        return {};
    // A missing time means midnight rather than an invalid result.
    return QDateTime(Data, Tempo.isValid() ? Tempo : QTime(0, 0));
}

QDateTime GetAAMMToDate(const QString& Codigo)
{
    if (Codigo.size() != 4)
        return {};
    int ano = 0, mes = 0;
    const QString a = Codigo.left(2), m = Codigo.mid(2, 2);
    if (!lerInt32(a, &ano))
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(a).toStdString());
    if (!lerInt32(m, &mes))
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(m).toStdString());
    const QDate d(ano, mes, 1);
    // Year 0 and below are refused separately because QDate accepts negative years, and a half
    // such as "-1" does parse. "1602" gives 1 February of the year 16.
    if (ano < 1 || !d.isValid())
        throw std::invalid_argument("Invalid argument to date encode");
    return QDateTime(d, QTime(0, 0));
}

double ToDec(double Valor)
{
    const long double v = (long double)Valor * 100.0L;
    // A value like 0.29 is stored a hair below itself; cutting that hair would lose a cent, so a
    // product within representation noise of a whole number counts as that number.
    const long double inteiro = std::nearbyint(v);
    const long double tol = 1e-9L * std::fmax(1.0L, std::fabs(v));
    // For 0.29 the product is just under 29 and snaps to 29, giving 0.29; for 1.239 it is 123.9, a
    // tenth away from 124, so it is cut to 123.
    const long double cortado = std::fabs(v - inteiro) <= tol ? inteiro : std::trunc(v);
    return double(cortado / 100.0L);
}

QString StrZero(const QString& Zeros, int Quantidade)
{
    // Returning early also keeps the repeat count below positive; "7" with Quantidade 3 gives
    // "007".
    if (Zeros.size() >= Quantidade)
        return Zeros;
    return QString(Quantidade - Zeros.size(), u'0') + Zeros;
}

bool PossuiSomenteNumeros(const QString& Valor)
{
    // An empty text passes, and there is no size limit: eleven nines pass here but fail IsNumeric,
    // which stops at 32 bits.
    for (QChar c : Valor)
        if (!EhDigito(c))
            return false;
    return true;
}

bool IsNumeric(const QString& S) { return lerInt32(S, nullptr); }

QString RetirarFormatacao(const QString& Texto)
{
    QString r;
    r.reserve(Texto.size());
    // Only these six characters go; letters, "+" and "," stay in the result.
    for (QChar c : Texto)
        if (c != u'.' && c != u'-' && c != u'/' && c != u'(' && c != u')' && c != u' ')
            r.append(c);
    return r;
}

QString RetirarFormatacaoCep(const QString& Texto) { return RetirarFormatacao(Texto); }
QString RetirarFormatacaoCpfCnpj(const QString& Texto) { return RetirarFormatacao(Texto); }
QString RetirarFormatacaoTelefone(const QString& Texto) { return RetirarFormatacao(Texto); }

QString DevolveConteudoDelimitado(const QString& Delimidador, QString& Linha)
{
    // indexOf finds an empty delimiter at position 0, so without this test each call would eat a
    // character of Linha.
    const int p = Delimidador.isEmpty() ? -1 : Linha.indexOf(Delimidador);
    if (p < 0)
        return {};
    QString campo = Linha.left(p);
    // Trim as the old routine did: every character up to the blank counts as blank.
    int i = 0, f = campo.size();
    while (i < f && campo[i].unicode() <= 32)
        ++i;
    while (f > i && campo[f - 1].unicode() <= 32)
        --f;
    // With ";", "a ;b;c" returns "a" and leaves "b;c". A last field with no delimiter after it
    // stays in Linha for the caller to take.
    Linha.remove(0, p + 1);
    return campo.mid(i, f - i);
}

QStringList SeparaString(const QString& Valor, QChar Separador)
{
    // Delimited-text parsing with the separator as delimiter and as quote character; blanks and
    // control characters separate too. A text stops at its first NUL.
    const int nulo = Valor.indexOf(QChar(0));
    // The cut also lets the loop end: a NUL is neither blank nor above 32, so p would stop
    // advancing on it and empty items would be added without end.
    const QString s = nulo >= 0 ? Valor.left(nulo) : Valor;
    const int n = s.size();
    QStringList lista;
    int p = 0;
    while (p < n && ehBranco(s[p]))
        ++p;
    while (p < n) {
        QString item;
        // A separator where an item should start opens a quote, so doubled separators do not give
        // an empty field: "a;b;;c" yields a, b and c.
        if (s[p] == Separador) {
            // Quoted item: up to the closing quote, doubled quotes standing for one.
            ++p;
            int fechado = -1;
            int q = p;
            while (q < n) {
                if (s[q] == Separador) {
                    if (q + 1 < n && s[q + 1] == Separador) {
                        item.append(Separador);
                        q += 2;
                        continue;
                    }
                    fechado = q;
                    break;
                }
                item.append(s[q]);
                ++q;
            }
            // An unclosed quote takes the rest of the text as its item.
            p = fechado >= 0 ? fechado + 1 : n;
        } else {
            const int ini = p;
            while (p < n && s[p].unicode() > 32 && s[p] != Separador)
                ++p;
            item = s.mid(ini, p - ini);
        }
        lista.append(item);
        while (p < n && ehBranco(s[p]))
            ++p;
        if (p < n && s[p] == Separador) {
            // A separator at the very end announces one more, empty item: "a;" gives "a" and "".
            if (p + 1 == n)
                lista.append(QString());
            do
                ++p;
            while (p < n && ehBranco(s[p]));
        }
    }
    return lista;
}

QString ParseTratador(const QString& Valor, TTratadorCaracter TratadorCaracter)
{
    QString r = Valor;
    // The change can be undone only if the text held no "§" beforehand, since each one comes back
    // as a blank.
    if (TratadorCaracter == tcRetirar)
        r.replace(QChar(0x00A7), QChar(u' '));
    else
        r.replace(QChar(u' '), QChar(0x00A7));
    return r;
}

QString LeIni(const QString& Genero, const QString& Campo, const QString& Valor)
{
    return DM_Bd().Configuracao().Valor(Genero, Campo, Valor);
}

void GravaIni(const QString& Genero, const QString& Campo, const QString& Valor)
{
    DM_Bd().Configuracao().Gravar(Genero, Campo, Valor);
}

QString MacAddress()
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        // Adapters that are down are not skipped, and the first match in the system's order wins,
        // so the result can change when adapters do.
        if (i.flags().testFlag(QNetworkInterface::IsLoopBack) ||
            i.type() == QNetworkInterface::Loopback)
            continue;
        const QString hw = i.hardwareAddress();
        // Only real six-byte addresses (tunnels and the like carry none or an all-zero one).
        if (hw.size() != 17 || hw == QLatin1String("00:00:00:00:00:00"))
            continue;
        return hw.toUpper().replace(u':', u'-');
    }
    return {};
}

} // namespace TUtil
