#pragma once
// The totals and counts every road that splits a total into instalments is tried on: each total
// from R$ 0,01 to R$ 2,00 in every count from 2 to 150, and the totals of the reports (1,00 in 36,
// 0,10 in 6, 13,74 in 116 and 200, a total typed with a third place). Each road hands back the
// cents of its instalments or its refusal, and Conferir says what is wrong with them, judged from
// the typed total alone: whole cents, each at least one, adding up to the total at the cent
// (half away from zero, 14,545 is 14,55 in every count), none more than a cent from another, the
// larger ones last; and a count the total's cents cannot give refused with the largest count.
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace zeltest::parcelas {

struct Caso {
    QString total;   // as typed
    int quantidade;
};

// Every total from 0,01 to 2,00 in every count from 2 to 150.
inline std::vector<Caso> Grade()
{
    std::vector<Caso> casos;
    casos.reserve(200 * 149);
    for (int centavos = 1; centavos <= 200; ++centavos)
        for (int n = 2; n <= 150; ++n)
            casos.push_back({QStringLiteral("%1,%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0')), n});
    return casos;
}

// The totals of the reports, beside counts that just fit and just do not.
inline std::vector<Caso> Nomeados()
{
    return {{"1,00", 36},   {"0,10", 6},    {"0,10", 10},   {"0,10", 11},    {"13,74", 116}, {"13,74", 200},
            {"13,74", 1374}, {"13,74", 1375}, {"14,545", 1}, {"14,545", 2},   {"14,545", 3},  {"14,545", 7},
            {"14,545", 116}, {"1.000,01", 7}, {"100,00", 3}, {"R$ 14,545", 9}};
}

// The grid and the totals of the reports, every case a road is tried on.
inline std::vector<Caso> Todos()
{
    std::vector<Caso> casos = Grade();
    for (const Caso& c : Nomeados())
        casos.push_back(c);
    return casos;
}

// The cents of a typed total ("1.234,565", "R$ 14,545"), half away from zero at the third place:
// worked out from the digits, not by the program's reader.
inline qint64 CentavosDigitados(QString t)
{
    t.remove(QStringLiteral("R$")).remove(QLatin1Char('.'));
    t = t.trimmed();
    const qsizetype virgula = t.indexOf(QLatin1Char(','));
    const QString inteiros = virgula < 0 ? t : t.left(virgula);
    const QString casas = (virgula < 0 ? QString() : t.mid(virgula + 1)) + QStringLiteral("000");
    qint64 c = inteiros.toLongLong() * 100 + casas.left(2).toLongLong();
    if (casas.at(2) >= QLatin1Char('5'))
        ++c;
    return c;
}

// What is wrong with what a road gave for a case: the cents of its instalments, or its refusal
// (empty cents and the message). Empty when nothing is.
inline QString Conferir(const Caso& c, const std::vector<qint64>& centavos, const QString& recusa)
{
    const qint64 total = CentavosDigitados(c.total);
    const QString caso = QStringLiteral("%1 em %2: ").arg(c.total).arg(c.quantidade);
    if (total < c.quantidade) {
        const QString maximo = QStringLiteral("o número máximo de parcelas é %1.").arg(total);
        if (!centavos.empty() || !recusa.contains(maximo))
            return caso + QStringLiteral("esperava a recusa que diz \"%1\"; veio \"%2\" e %3 parcelas")
                              .arg(maximo, recusa)
                              .arg(centavos.size());
        return {};
    }
    if (!recusa.isEmpty() || centavos.size() != size_t(c.quantidade))
        return caso + QStringLiteral("%1 parcelas, recusa \"%2\"").arg(centavos.size()).arg(recusa);
    qint64 soma = 0;
    for (size_t i = 0; i < centavos.size(); ++i) {
        if (centavos[i] < 1)
            return caso + QStringLiteral("a parcela %1 tem %2 centavos").arg(i + 1).arg(centavos[i]);
        if (i > 0 && (centavos[i] < centavos[i - 1] || centavos[i] - centavos[0] > 1))
            return caso + QStringLiteral("a parcela %1 (%2 centavos) depois da primeira (%3)")
                              .arg(i + 1)
                              .arg(centavos[i])
                              .arg(centavos[0]);
        soma += centavos[i];
    }
    if (soma != total)
        return caso + QStringLiteral("somam %1 centavos e o total é %2").arg(soma).arg(total);
    return {};
}

} // namespace zeltest::parcelas
