// State registration (inscrição estadual) rules: one table-driven engine, one rule per state
// and length.
#include "fiscal_toolkit/validation/validador.h"

#include "fiscal_toolkit/util/vorq_util.h"

#include <vector>

namespace vorq {

using namespace VorqUtil;

namespace {

struct Digito {
    // A adds the tens of a product once more, B multiplies the sum by 10, C adds 5 (or 9 when
    // valor11 is 1), and E takes modulo minus remainder where the plain remainder would otherwise
    // be the digit.
    QString formula;            // letters A, B, C, E (D has no effect)
    int modulo = 11;
    std::vector<int> pesos;     // from the left over the whole registration; 0: not weighed
    bool existe() const { return !pesos.empty(); }
};

struct Regra {
    int tamanho = 0;            // 0: no rule (always "Tamanho Inválido")
    QStringList posicoes;       // one entry per character from the left
    Digito dv1, dv2;
    // The digits that replace a result of 10 or 11. valor11 also changes what formula C adds, so
    // setting it affects more than the final replacement.
    int valor10 = 0, valor11 = 0;
};

// Lays out the registration from left to right: the fixed entries, nDigitos free digits, then the
// tail. pos({"0", "1"}, 6, {"DVX"}) yields nine entries, which also makes the length nine.
QStringList pos(std::initializer_list<const char*> fixos, int nDigitos, std::initializer_list<const char*> fim)
{
    QStringList r;
    for (const char* f : fixos)
        r << QString::fromLatin1(f);
    for (int i = 0; i < nDigitos; ++i)
        r << QStringLiteral("0-9");
    for (const char* f : fim)
        r << QString::fromLatin1(f);
    return r;
}

Digito dv(const char* formula, int modulo, std::vector<int> pesos)
{
    Digito d;
    d.formula = QString::fromLatin1(formula);
    d.modulo = modulo;
    d.pesos = std::move(pesos);
    return d;
}

Regra regra(QStringList posicoes, Digito d1, Digito d2 = {})
{
    Regra r;
    // The length is taken from the position list, so the two cannot disagree; a new rule only has
    // to list its characters correctly.
    r.tamanho = int(posicoes.size());
    r.posicoes = std::move(posicoes);
    r.dv1 = std::move(d1);
    r.dv2 = std::move(d2);
    return r;
}

// The usual nine-digit rule: eight digits then DVX, E modulo 11, weights 9..2.
const std::vector<int> k98765432 = {9, 8, 7, 6, 5, 4, 3, 2};

qlonglong numero(const QString& s) { return s.toLongLong(); }

// Picks the rule by state and, where a state has several forms, by length or leading characters.
// An empty Regra has length 0, which the caller reports as an invalid size. States that do not
// test n here rely on the caller comparing the length with tamanho afterwards.
Regra regraDoEstado(const QString& uf, const QString& ie)
{
    const qsizetype n = ie.size();
    if (uf == QLatin1String("AC")) {
        if (n == 9)
            return regra(pos({"0", "1"}, 6, {"DVX"}), dv("E", 11, k98765432));
        if (n == 13)
            return regra(pos({"0", "1"}, 9, {"DVX", "DVY"}), dv("E", 11, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}),
                         dv("E", 11, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
        return {};
    }
    if (uf == QLatin1String("AL"))
        return regra(pos({"2", "4"}, 6, {"DVX"}), dv("B", 11, k98765432));
    if (uf == QLatin1String("AP")) {
        Regra r = regra(pos({"0", "3"}, 6, {"DVX"}), dv("CE", 11, k98765432));
        // The whole registration is compared, check digit included, and the leading 0 drops out:
        // 030170010 is read as 30170010.
        const qlonglong v = numero(ie);
        if (v >= 30170010 && v <= 30190229)
            r.valor11 = 1;                 // sum + 9, a digit of 11 becomes 1
        else if (v >= 30190230)
            r.dv1.formula = QStringLiteral("E");
        return r;                          // below: sum + 5
    }
    if (uf == QLatin1String("AM") || uf == QLatin1String("ES") || uf == QLatin1String("SC") ||
        uf == QLatin1String("SE"))
        return regra(pos({}, 8, {"DVX"}), dv("E", 11, k98765432));
    if (uf == QLatin1String("BA")) {
        const QString segundo = ie.mid(1, 1);
        // A second digit of 0 to 5 or 8 selects modulo 10; 6, 7 and 9 select modulo 11. The
        // isEmpty test is needed because contains is true for an empty text.
        const int mod = QStringLiteral("0123458").contains(segundo) && !segundo.isEmpty() ? 10 : 11;
        // The ninth digit comes first; the eighth is computed with it.
        return regra(pos({}, 7, {"DVY", "DVX"}), dv("E", mod, {8, 7, 6, 5, 4, 3, 2, 0, 0}),
                     dv("E", mod, {9, 8, 7, 6, 5, 4, 3, 0, 2}));
    }
    if (uf == QLatin1String("CE"))
        return regra(pos({"0"}, 7, {"DVX"}), dv("E", 11, k98765432));
    if (uf == QLatin1String("DF"))
        return regra(pos({"0", "7"}, 9, {"DVX", "DVY"}), dv("E", 11, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}),
                     dv("E", 11, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    if (uf == QLatin1String("GO")) {
        if (n != 9)
            return {};
        Regra r = regra(pos({"1", "0,1,5"}, 6, {"DVX"}), dv("E", 11, k98765432));
        const qlonglong v = numero(ie);
        // Inside this range a result of 10 becomes 1; outside it valor10 stays 0. The bounds
        // include the check digit.
        if (v >= 101031050 && v <= 101199979)
            r.valor10 = 1;
        return r;
    }
    if (uf == QLatin1String("MA"))
        return regra(pos({"1", "2"}, 6, {"DVX"}), dv("E", 11, k98765432));
    if (uf == QLatin1String("MT"))
        return regra(pos({}, 10, {"DVX"}), dv("E", 11, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    if (uf == QLatin1String("MS"))
        return regra(pos({"2", "8"}, 6, {"DVX"}), dv("E", 11, k98765432));
    // The first digit's weights alternate 1 and 2 as though a 0 stood after the third digit, which
    // is why 1 comes twice in a row. The second digit also weighs the first one, hence its twelve
    // weights.
    if (uf == QLatin1String("MG"))
        return regra(pos({}, 11, {"DVX", "DVY"}), dv("AE", 10, {1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 2}),
                     dv("E", 11, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    if (uf == QLatin1String("PA")) {
        // Since October 2024 the state also issues numbers beginning 75, with the same digit.
        if (ie.startsWith(QLatin1Char('7')))
            return regra(pos({"7", "5"}, 6, {"DVX"}), dv("E", 11, k98765432));
        return regra(pos({"1", "5"}, 6, {"DVX"}), dv("E", 11, k98765432));
    }
    if (uf == QLatin1String("PB"))
        return regra(pos({"1", "6"}, 6, {"DVX"}), dv("E", 11, k98765432));
    if (uf == QLatin1String("PR"))
        return regra(pos({}, 8, {"DVX", "DVY"}), dv("E", 11, {3, 2, 7, 6, 5, 4, 3, 2}),
                     dv("E", 11, {4, 3, 2, 7, 6, 5, 4, 3, 2}));
    if (uf == QLatin1String("PE")) {
        if (n == 14) {
            Regra r = regra(pos({"1", "8", "1-9"}, 10, {"DVX"}),
                            dv("E", 11, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}));
            // With valor10 left at 0, a result of 10 becomes 0 and one of 11 becomes 1, so both
            // simply lose ten.
            r.valor11 = 1;
            return r;
        }
        if (n == 9)
            return regra(pos({}, 7, {"DVX", "DVY"}), dv("E", 11, {8, 7, 6, 5, 4, 3, 2}),
                         dv("E", 11, {9, 8, 7, 6, 5, 4, 3, 2}));
        return {};
    }
    if (uf == QLatin1String("PI"))
        return regra(pos({"1", "9"}, 6, {"DVX"}), dv("E", 11, k98765432));
    if (uf == QLatin1String("RJ"))
        return regra(pos({"1,7,8,9"}, 6, {"DVX"}), dv("E", 11, {2, 7, 6, 5, 4, 3, 2}));
    if (uf == QLatin1String("RN")) {
        if (n == 9)
            return regra(pos({"2", "0"}, 6, {"DVX"}), dv("B", 11, k98765432));
        if (n == 10)
            return regra(pos({"2", "0"}, 7, {"DVX"}), dv("B", 11, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
        return {};
    }
    if (uf == QLatin1String("RS"))
        return regra(pos({"0-4"}, 8, {"DVX"}), dv("E", 11, {2, 9, 8, 7, 6, 5, 4, 3, 2}));
    if (uf == QLatin1String("RO")) {
        Regra r;
        // The three leading digits have weight 0: they must match the pattern but do not influence
        // the check digit.
        if (n == 9)
            r = regra(pos({"1-9"}, 7, {"DVX"}), dv("E", 11, {0, 0, 0, 6, 5, 4, 3, 2}));
        else if (n == 14)
            r = regra(pos({}, 13, {"DVX"}), dv("E", 11, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
        else
            return {};
        r.valor11 = 1;
        return r;
    }
    // Without E the remainder itself is the digit, so modulo 9 gives 0 to 8 here.
    if (uf == QLatin1String("RR"))
        return regra(pos({"2", "4"}, 6, {"DVX"}), dv("", 9, {1, 2, 3, 4, 5, 6, 7, 8}));
    if (uf == QLatin1String("SP")) {
        // The P form has 13 characters with its only check digit in the tenth place; the weight 0
        // keeps the later weights aligned past the letter. The plain form has 12, with digits in
        // the ninth and twelfth places. A remainder of 10 becomes 0 through valor10.
        if (ie.startsWith(QLatin1Char('P')))
            return regra(pos({"P"}, 8, {"DVX", "0-9", "0-9", "0-9"}), dv("", 11, {0, 1, 3, 4, 5, 6, 7, 8, 10}));
        return regra(pos({}, 8, {"DVX", "0-9", "0-9", "DVY"}), dv("", 11, {1, 3, 4, 5, 6, 7, 8, 10}),
                     dv("", 11, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    }
    if (uf == QLatin1String("TO")) {
        // The third and fourth digits are limited to the listed values but carry weight 0. Other
        // lengths fall through to the nine-digit rule and fail there on size unless they match it.
        if (n == 11)
            return regra(pos({"2", "9", "0,9", "1,2,3,9"}, 6, {"DVX"}),
                         dv("E", 11, {9, 8, 0, 0, 7, 6, 5, 4, 3, 2}));
        return regra(pos({}, 8, {"DVX"}), dv("E", 11, k98765432));
    }
    return {};  // EX and anything else: no rule
}

// Tests one character against one entry: a check digit place, a range such as "1-9", a list such
// as "0,1,5", or a literal. A check digit place accepts whatever digit stands there, as its value
// is compared later.
bool confere(QChar c, const QString& entrada)
{
    if (entrada == QLatin1String("DVX") || entrada == QLatin1String("DVY"))
        return EhDigito(c);
    if (entrada.size() == 3 && entrada[1] == QLatin1Char('-'))
        return c >= entrada[0] && c <= entrada[2];
    if (entrada.contains(QLatin1Char(',')))
        return entrada.split(QLatin1Char(',')).contains(QString(c));
    return entrada == QString(c);
}

// Computes one check digit from the left. The weights stop before the digit being computed or hold
// 0 there, so it never weighs itself. For AL, 24000000 gives 2*9 + 4*8 = 50, B makes it 500, and
// 500 % 11 = 5.
int calcular(const QString& ie, const Digito& d, int valor10, int valor11)
{
    int soma = 0;
    for (size_t i = 0; i < d.pesos.size() && qsizetype(i) < ie.size(); ++i) {
        if (!EhDigito(ie[qsizetype(i)]))
            continue;  // the letter P is not weighed
        const int p = d.pesos[i] * (ie[qsizetype(i)].unicode() - '0');
        soma += p;
        // Under modulo 10 this equals adding the digits of the product: 14 becomes 15, which
        // leaves 5, the same as 1 + 4.
        if (d.formula.contains(QLatin1Char('A')))
            soma += p / 10;
    }
    if (d.formula.contains(QLatin1Char('B')))
        soma *= 10;
    if (d.formula.contains(QLatin1Char('C')))
        soma += 5 + 4 * valor11;
    const int resto = soma % d.modulo;
    // E turns remainder 0 into the modulo itself, so modulo 11 can give 11 or 10 and modulo 10 can
    // give 10. Those results need the replacements below to fit in one character.
    int digito = d.formula.contains(QLatin1Char('E')) ? d.modulo - resto : resto;
    if (digito == 10)
        digito = valor10;
    else if (digito == 11)
        digito = valor11;
    return digito;
}

} // namespace

// Returns an empty text when the registration is valid, otherwise the message. DigitoCalculado may
// be null; it is written only once a digit has been computed, and with two digits it ends up
// holding the second unless the first already failed.
QString ValidarInscricaoEstadual(const QString& IE, const QString& UF, bool AjustarTamanho,
                                 bool ExibeDigitoCorreto, QString* DigitoCalculado)
{
    // An exempt registration passes before the state is looked at, so it is accepted even with an
    // empty UF.
    if (IE.trimmed().compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0)
        return {};
    if (UF.isEmpty())
        return QStringLiteral("Informe a UF no campo Complemento");
    static const QString ufs =
        QStringLiteral(",AC,AL,AP,AM,BA,CE,DF,ES,GO,MA,MT,MS,MG,PA,PB,PR,PE,PI,RJ,RN,RS,RO,RR,SC,SP,SE,TO,EX,");
    // Searching for the state between commas matches whole codes only. A comma inside UF is
    // refused first, since "SP,SE" would otherwise be found in the list.
    if (UF.contains(QLatin1Char(',')) || !ufs.contains(QLatin1Char(',') + UF + QLatin1Char(',')))
        return QStringLiteral("UF inválido: ") + UF;
    for (qsizetype i = 0; i < IE.size(); ++i) {
        // A leading P gets through here for any state, but only the SP rule has a position that
        // accepts it; elsewhere the position check refuses it.
        const bool ok = EhDigito(IE[i]) || (i == 0 && IE[i] == QLatin1Char('P'));
        if (!ok)
            return QStringLiteral("Caracteres inválidos na Inscrição Estadual");
    }
    const QString prefixo = QStringLiteral("Insc.Estadual inválida para ") + UF + QLatin1Char(' ');

    QString ie = IE;
    // Must come before the rule is chosen, because the BA modulus depends on the second character
    // and the added zeros shift it.
    if (UF == QLatin1String("BA") && ie.size() < 9)
        ie = CompletarEsquerda(ie, 9, QLatin1Char('0'));
    if (UF == QLatin1String("MT") && ie.size() == 9)
        ie = CompletarEsquerda(ie, 11, QLatin1Char('0'));
    const Regra r = regraDoEstado(UF, ie);
    // Filling happens after the choice of rule, so where the length selects the rule it is the
    // length as given that counts. Without a rule there is no size to fill to.
    if (AjustarTamanho && r.tamanho > 0)
        ie = CompletarEsquerda(ie, r.tamanho, QLatin1Char('0'));
    // Also protects the loop below, which indexes both the text and the positions up to tamanho.
    if (r.tamanho == 0 || ie.size() != r.tamanho)
        return prefixo + QStringLiteral("Tamanho Inválido");

    // The typed digits are found by entry name and not by place, since BA puts DVY before DVX.
    int dvx = -1, dvy = -1;
    for (int i = 0; i < r.tamanho; ++i) {
        const QString& e = r.posicoes[i];
        if (!confere(ie[i], e))
            return prefixo + QStringLiteral("Dígito %1 deveria ser %2 ").arg(i + 1).arg(e);
        if (e == QLatin1String("DVX"))
            dvx = ie[i].unicode() - '0';
        else if (e == QLatin1String("DVY"))
            dvy = ie[i].unicode() - '0';
    }
    const int d1 = calcular(ie, r.dv1, r.valor10, r.valor11);
    if (DigitoCalculado)
        *DigitoCalculado = QString::number(d1);
    if (d1 != dvx) {
        return prefixo + QStringLiteral("Dígito verificador inválido.") +
               (ExibeDigitoCorreto ? QStringLiteral(".. Calculado: ") + QString::number(d1) : QString());
    }
    // The second digit may weigh the first, as typed. That is sound only because the comparison
    // above has already shown it to be correct, so the order of the two checks matters.
    if (r.dv2.existe()) {
        const int d2 = calcular(ie, r.dv2, r.valor10, r.valor11);
        if (DigitoCalculado)
            *DigitoCalculado = QString::number(d2);
        if (d2 != dvy) {
            return prefixo + QStringLiteral("Dígito verificador inválido.") +
                   (ExibeDigitoCorreto ? QStringLiteral(".. Calculado: ") + QString::number(d2) : QString());
        }
    }
    return {};
}

} // namespace vorq
