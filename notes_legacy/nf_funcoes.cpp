/*
 * Turns the text that the note tables hold into numbers and into the layout's tax-situation codes.
 * The five code conversions each hand a constant table to one shared lookup, while the numeric
 * ones go through the platform's text helpers. The two groups fail differently: text that is no
 * number becomes 0, whereas an unknown code raises ErroCodigoTributario. No state is kept, so the
 * calls can come in any order.
 */
#include "notes_legacy/nf_funcoes.h"

#include "platform/text/texto.h"

#include <array>
#include <limits>
#include <utility>

using namespace vorq;

namespace {

// Scans the table in order and compares the whole text exactly, so "0" or " 00" does not find
// "00". oQue serves only to name the kind of code in the error.
template <class E, std::size_t N>
E procurar(const std::array<std::pair<const char*, E>, N>& tabela, const QString& valor, const char* oQue)
{
    for (const auto& [texto, codigo] : tabela)
        if (valor == QLatin1String(texto))
            return codigo;
    // Both texts go into one arg call, which fills the places in a single pass, so a "%1" inside
    // valor stays as it is.
    throw ErroCodigoTributario(QStringLiteral("%1 sem correspondência no leiaute da NF-e: \"%2\"")
                                   .arg(QLatin1String(oQue), valor)
                                   .toStdString());
}

// The stated size must equal the number of rows, here and in the tables below: a surplus row does
// not compile, and a missing one leaves a null text that an empty valor would match.
const std::array<std::pair<const char*, TdcCSTIcms>, 14> kCstIcms{{
    {"00", cst00}, {"10", cst10}, {"20", cst20}, {"30", cst30}, {"40", cst40}, {"41", cst41},
    {"45", cst45}, {"50", cst50}, {"51", cst51}, {"60", cst60}, {"70", cst70}, {"80", cst80},
    {"81", cst81}, {"90", cst90},
}};

const std::array<std::pair<const char*, TdcCSOSNIcms>, 10> kCsosn{{
    {"101", csosn101}, {"102", csosn102}, {"103", csosn103}, {"201", csosn201}, {"202", csosn202},
    {"203", csosn203}, {"300", csosn300}, {"400", csosn400}, {"500", csosn500}, {"900", csosn900},
}};

const std::array<std::pair<const char*, TdcCstIpi>, 14> kCstIpi{{
    {"00", ipi00}, {"49", ipi49}, {"50", ipi50}, {"99", ipi99}, {"01", ipi01}, {"02", ipi02},
    {"03", ipi03}, {"04", ipi04}, {"05", ipi05}, {"51", ipi51}, {"52", ipi52}, {"53", ipi53},
    {"54", ipi54}, {"55", ipi55},
}};

const std::array<std::pair<const char*, TdcCstPis>, 33> kCstPis{{
    {"01", pis01}, {"02", pis02}, {"03", pis03}, {"04", pis04}, {"05", pis05}, {"06", pis06},
    {"07", pis07}, {"08", pis08}, {"09", pis09}, {"49", pis49}, {"50", pis50}, {"51", pis51},
    {"52", pis52}, {"53", pis53}, {"54", pis54}, {"55", pis55}, {"56", pis56}, {"60", pis60},
    {"61", pis61}, {"62", pis62}, {"63", pis63}, {"64", pis64}, {"65", pis65}, {"66", pis66},
    {"67", pis67}, {"70", pis70}, {"71", pis71}, {"72", pis72}, {"73", pis73}, {"74", pis74},
    {"75", pis75}, {"98", pis98}, {"99", pis99},
}};

const std::array<std::pair<const char*, TdcCstCofins>, 33> kCstCofins{{
    {"01", cof01}, {"02", cof02}, {"03", cof03}, {"04", cof04}, {"05", cof05}, {"06", cof06},
    {"07", cof07}, {"08", cof08}, {"09", cof09}, {"49", cof49}, {"50", cof50}, {"51", cof51},
    {"52", cof52}, {"53", cof53}, {"54", cof54}, {"55", cof55}, {"56", cof56}, {"60", cof60},
    {"61", cof61}, {"62", cof62}, {"63", cof63}, {"64", cof64}, {"65", cof65}, {"66", cof66},
    {"67", cof67}, {"70", cof70}, {"71", cof71}, {"72", cof72}, {"73", cof73}, {"74", cof74},
    {"75", cof75}, {"98", cof98}, {"99", cof99},
}};

} // namespace

QString TNF_Funcoes::nf_limpamascaracter(const QString& valor) const
{
    return zel::texto::SomenteDigitos(valor);
}

int TNF_Funcoes::nf_strTOint(const QString& valor) const
{
    bool ok = false;
    // Stripping leaves no sign or separator: "-15" gives 15 and "12,50" gives 1250, so only the
    // upper bound needs a test. 2147483648 is past it and gives 0.
    const qlonglong n = nf_limpamascaracter(valor).toLongLong(&ok);
    if (!ok || n > std::numeric_limits<int>::max())
        return 0;
    return int(n);
}

double TNF_Funcoes::strTOfloat(const QString& valor) const
{
    // A money text may carry the currency sign in front.
    QStringView t = QStringView(valor).trimmed();
    if (t.startsWith(QLatin1String("R$")))
        t = t.mid(2);
    const zel::texto::FormatoNumero formato{u',', zel::texto::FormatoNumero::Milhar::Agrupado, false};
    // Unreadable text gives the same 0 as a real zero, so a caller cannot tell them apart.
    return zel::texto::LerDouble(t, formato).value_or(0);
}

TdcCSTIcms TNF_Funcoes::nf_strTOcstIcms(const QString& valor) const
{
    return procurar(kCstIcms, valor, "CST de ICMS");
}

TdcCSOSNIcms TNF_Funcoes::nf_strTOcsosn(const QString& valor) const
{
    return procurar(kCsosn, valor, "CSOSN");
}

TdcCstIpi TNF_Funcoes::nf_strTOcstIpi(const QString& valor) const
{
    return procurar(kCstIpi, valor, "CST de IPI");
}

TdcCstPis TNF_Funcoes::nf_strTOcstPis(const QString& valor) const
{
    return procurar(kCstPis, valor, "CST de PIS");
}

TdcCstCofins TNF_Funcoes::nf_strTOcstCofins(const QString& valor) const
{
    return procurar(kCstCofins, valor, "CST de COFINS");
}
