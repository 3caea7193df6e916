#include "fiscal/calculo_imposto_item.h"

#include "platform/text/texto.h"

namespace zel::fiscal {

namespace {

double v(const Num& n) { return n.value_or(0.0); }

bool em(const QString& codigo, std::initializer_list<const char*> codigos)
{
    for (const char* c : codigos)
        if (codigo == QLatin1StringView(c))
            return true;
    return false;
}

// The PIS/COFINS CSTs whose calculation kind the user chooses.
bool grupoCredito(const QString& cst)
{
    static const QSet<QString> g = [] {
        QSet<QString> s{QStringLiteral("49"), QStringLiteral("98"), QStringLiteral("99")};
        for (int c = 50; c <= 56; ++c)
            s.insert(QString::number(c));
        for (int c = 60; c <= 67; ++c)
            s.insert(QString::number(c));
        for (int c = 70; c <= 75; ++c)
            s.insert(QString::number(c));
        return s;
    }();
    return g.contains(cst);
}

bool ipiCalculavel(const QString& cst) { return em(cst, {"00", "49", "50", "99"}); }

// The columns of the ICMS inputs (the origin, CST and CSOSN selectors are never disabled).
const char* const kEntradasICMS[] = {
    "NFI_ICMS_MODBC", "NFI_ICMS_PREDBC", "NFI_ICMS_VBC", "NFI_ICMS_PICMS", "NFI_ICMS_VICMS",
    "NFI_ICMS_MOTDESICMS", "NFI_ICMS_VICMSDESON", "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF",
    "NFI_ICMS_VICMSDIF", "NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN", "NFI_ICMS_IPI_INCLUSO",
    "NFI_ICMS_MODBCST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST", "NFI_ICMS_VBCST",
    "NFI_ICMS_PICMSST", "NFI_ICMS_VICMSST", "NFI_ICMS_VBCSTRET", "NFI_ICMS_VICMSSTRET",
    "NFI_ICMS_PBCOP", "NFI_ICMS_UFST", "NFI_ICMS_VBCSTDEST", "NFI_ICMS_VICMSSTDEST"};

} // namespace

double ArredondarDuasCasas(double valor)
{
    return texto::Arredondar(valor, 2, texto::Arredondamento::ParMaisProximo);
}

// ---- shared terms ------------------------------------------------------------------------

bool CalculoImpostoItem::calculoAtivo() const
{
    return item_.NFI_CALCULO_AUTOMATICO != QLatin1StringView("N");
}

bool CalculoImpostoItem::listaCST() const
{
    return item_.NFI_CRT == 2 || item_.NFI_CRT == 3;
}

bool CalculoImpostoItem::listaCSOSN() const { return item_.NFI_CRT == 1; }

double CalculoImpostoItem::valorOperacaoSemIPI() const
{
    return (((v(item_.NFI_VPROD) + v(item_.NFI_VFRETE)) + v(item_.NFI_VSEG)) - v(item_.NFI_VDESC))
           + v(item_.NFI_VOUTRO);
}

double CalculoImpostoItem::valorOperacaoComIPI() const
{
    return valorOperacaoSemIPI() + v(item_.NFI_IPI_VIPI);
}

int CalculoImpostoItem::posicaoIPIIncluso() const
{
    if (item_.NFI_ICMS_IPI_INCLUSO == QLatin1StringView("S"))
        return 0;
    if (item_.NFI_ICMS_IPI_INCLUSO == QLatin1StringView("N"))
        return 1;
    return -1;
}

void CalculoImpostoItem::habilitar(std::initializer_list<const char*> colunas)
{
    for (const char* c : colunas)
        habilitados_.insert(QString::fromLatin1(c));
}

void CalculoImpostoItem::desabilitar(std::initializer_list<const char*> colunas)
{
    for (const char* c : colunas)
        habilitados_.remove(QString::fromLatin1(c));
}

// ---- ICMS --------------------------------------------------------------------------------

double CalculoImpostoItem::CalcularBaseICMS(bool Gravar)
{
    if (!calculoAtivo() || !EmEdicao)
        return 0;
    const double base = posicaoIPIIncluso() == 1 ? valorOperacaoSemIPI() : valorOperacaoComIPI();
    if (Gravar)
        item_.NFI_ICMS_VBC = base;
    return base;
}

double CalculoImpostoItem::GetValorOperacao() const
{
    if (!EmEdicao)
        return 0;
    switch (posicaoIPIIncluso()) {
    case 0: return valorOperacaoComIPI();
    case 1: return valorOperacaoSemIPI();
    default: return 0;
    }
}

void CalculoImpostoItem::CalcularICMSItem()
{
    if (!calculoAtivo() || !EmEdicao)
        return;
    ItemNotaFiscal& it = item_;
    double b = 0;

    const auto basePropria = [&] { CalcularBaseICMS(true); };
    const auto reduzirBase = [&] { it.NFI_ICMS_VBC = v(it.NFI_ICMS_VBC) * ((100 - v(it.NFI_ICMS_PREDBC)) / 100); };
    const auto valorProprio = [&] { it.NFI_ICMS_VICMS = v(it.NFI_ICMS_VBC) * (v(it.NFI_ICMS_PICMS) / 100); };
    // Only with the MVA mode; any other mode keeps the typed ST base.
    const auto baseMVA = [&](double sobre) {
        if (it.NFI_ICMS_MODBCST != 4)
            return;
        it.NFI_ICMS_VBCST = sobre;
        it.NFI_ICMS_VBCST = v(it.NFI_ICMS_VBCST) * ((100 - v(it.NFI_ICMS_PREDBCST)) / 100);
    };
    const auto valorST = [&](double deducao) {
        it.NFI_ICMS_VICMSST = v(it.NFI_ICMS_VBCST) * (v(it.NFI_ICMS_PICMSST) / 100) - deducao;
    };
    const auto mvaSobreOperacao = [&] { return (v(it.NFI_ICMS_PMVAST) + 100) / 100 * valorOperacaoComIPI(); };

    if (listaCST()) {
        const QString& cst = it.NFI_ICMS_CST;
        if (cst == QLatin1StringView("00")) {
            basePropria();
            valorProprio();
            b = v(it.NFI_ICMS_VBC);
        } else if (em(cst, {"10", "11"})) {
            basePropria();
            valorProprio();
            baseMVA(mvaSobreOperacao());
            valorST(v(it.NFI_ICMS_VICMS));
            b = v(it.NFI_ICMS_VBC);
        } else if (cst == QLatin1StringView("20")) {
            basePropria();
            reduzirBase();
            valorProprio();
            b = v(it.NFI_ICMS_VBC);
        } else if (cst == QLatin1StringView("30")) {
            const int pos = posicaoIPIIncluso();
            const double s = pos == 0 ? valorOperacaoComIPI() : pos == 1 ? valorOperacaoSemIPI() : 0;
            const double d = (v(it.NFI_ICMS_PICMSAUXILIAR) / 100) * s;
            baseMVA(mvaSobreOperacao());
            valorST(d);
            b = s;
        } else if (cst == QLatin1StringView("51")) {
            basePropria();
            reduzirBase();
            it.NFI_ICMS_VICMSOP = v(it.NFI_ICMS_VBC) * (v(it.NFI_ICMS_PICMS) / 100);
            it.NFI_ICMS_VICMSDIF = v(it.NFI_ICMS_VICMSOP) * (v(it.NFI_ICMS_PDIF) / 100);
            it.NFI_ICMS_VICMS = ArredondarDuasCasas(v(it.NFI_ICMS_VICMSOP))
                                - ArredondarDuasCasas(v(it.NFI_ICMS_VICMSDIF));
            b = v(it.NFI_ICMS_VBC);
        } else if (em(cst, {"70", "90", "91"})) {
            basePropria();
            reduzirBase();
            valorProprio();
            baseMVA(v(it.NFI_ICMS_VBC) * ((v(it.NFI_ICMS_PMVAST) + 100) / 100));
            valorST(v(it.NFI_ICMS_VICMS));
            b = v(it.NFI_ICMS_VBC);
        } else if (em(cst, {"40", "41", "42", "50", "60"})) {
            b = CalcularBaseICMS(false);
        }
    } else if (listaCSOSN()) {
        const QString& csosn = it.NFI_ICMS_CSOSN;
        const double vo = GetValorOperacao();
        const auto credito = [&] { it.NFI_ICMS_VCREDICMSSN = (v(it.NFI_ICMS_PCREDSN) / 100) * vo; };
        if (csosn == QLatin1StringView("101")) {
            credito();
            b = vo;
        } else if (csosn == QLatin1StringView("201")) {
            credito();
            const double d = (v(it.NFI_ICMS_PICMSAUXILIAR) / 100) * vo;
            baseMVA(mvaSobreOperacao());
            valorST(d);
            b = vo;
        } else if (em(csosn, {"202", "203"})) {
            const double d = (v(it.NFI_ICMS_PICMSAUXILIAR) / 100) * vo;
            baseMVA(mvaSobreOperacao());
            valorST(d);
            b = vo;
        } else if (csosn == QLatin1StringView("900")) {
            credito();
            basePropria();
            reduzirBase();
            valorProprio();
            baseMVA(v(it.NFI_ICMS_VBC) * ((v(it.NFI_ICMS_PMVAST) + 100) / 100));
            valorST(v(it.NFI_ICMS_VICMS));
            b = v(it.NFI_ICMS_VBC);
        } else if (csosn == QLatin1StringView("102")) {
            b = vo;
        }
        // 103, 300, 400, 500: nothing written and nothing to share.
    }
    calcularPartilha(b);
}

void CalculoImpostoItem::calcularPartilha(double b)
{
    if (ctx_.FCalcularICMSUFDestino != QLatin1StringView("S") || ctx_.FUFOrigem == ctx_.FUFDestino
        || ctx_.FTipoNotaFiscal != 1 || ctx_.FDestinoOperacao != 2 || ctx_.FConsumidorFinal != 1
        || ctx_.FIndicadorIE != 9)
        return;
    ItemNotaFiscal& it = item_;
    it.NFI_ICMS_DIFAL_VBCUFDEST = b;
    it.NFI_ICMS_DIFAL_VFCPUFDEST = (v(it.NFI_ICMS_DIFAL_PFCPUFDEST) / 100) * b;
    const double d = ((v(it.NFI_ICMS_DIFAL_PICMSUFDEST) - v(it.NFI_ICMS_DIFAL_PICMSINTER)) / 100) * b;
    it.NFI_ICMS_DIFAL_VICMSUFDEST = (v(it.NFI_ICMS_DIFAL_PICMSINTERPART) / 100) * d;
    it.NFI_ICMS_DIFAL_VICMSUFREMET = 0.0;
    if (listaCST())
        it.NFI_ICMS_DIFAL_VICMSUFREMET = d - v(it.NFI_ICMS_DIFAL_VICMSUFDEST);
}

bool CalculoImpostoItem::ExibirICMSInterestadual() const
{
    return ctx_.FCalcularICMSUFDestino == QLatin1StringView("S") && ctx_.FDestinoOperacao == 2
           && ctx_.FConsumidorFinal == 1 && ctx_.FIndicadorIE == 9 && ctx_.FTipoNotaFiscal == 1;
}

void CalculoImpostoItem::DesabilitarCamposICMS()
{
    for (const char* c : kEntradasICMS)
        habilitados_.remove(QString::fromLatin1(c));
}

void CalculoImpostoItem::HabilitarCamposICMS()
{
    if (listaCST()) {
        const QString& c = item_.NFI_ICMS_CST;
        if (c == QLatin1StringView("00"))
            habilitar({"NFI_ICMS_MODBC", "NFI_ICMS_VBC", "NFI_ICMS_PICMS", "NFI_ICMS_VICMS", "NFI_ICMS_IPI_INCLUSO"});
        else if (em(c, {"10", "11", "91"})) {
            habilitar({"NFI_ICMS_MODBC", "NFI_ICMS_VBC", "NFI_ICMS_PICMS", "NFI_ICMS_VICMS",
                       "NFI_ICMS_MODBCST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST", "NFI_ICMS_VBCST",
                       "NFI_ICMS_PICMSST", "NFI_ICMS_VICMSST", "NFI_ICMS_IPI_INCLUSO"});
            if (c != QLatin1StringView("10"))
                habilitar({"NFI_ICMS_PREDBC", "NFI_ICMS_PBCOP", "NFI_ICMS_UFST"});
        } else if (c == QLatin1StringView("20"))
            habilitar({"NFI_ICMS_MODBC", "NFI_ICMS_VBC", "NFI_ICMS_PICMS", "NFI_ICMS_VICMS",
                       "NFI_ICMS_PREDBC", "NFI_ICMS_IPI_INCLUSO", "NFI_ICMS_MOTDESICMS", "NFI_ICMS_VICMSDESON"});
        else if (c == QLatin1StringView("30"))
            habilitar({"NFI_ICMS_MODBCST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST", "NFI_ICMS_VBCST",
                       "NFI_ICMS_PICMSST", "NFI_ICMS_VICMSST", "NFI_ICMS_IPI_INCLUSO",
                       "NFI_ICMS_MOTDESICMS", "NFI_ICMS_VICMSDESON"});
        else if (em(c, {"40", "41", "50"}))
            habilitar({"NFI_ICMS_MOTDESICMS", "NFI_ICMS_VICMSDESON"});
        else if (c == QLatin1StringView("42"))
            habilitar({"NFI_ICMS_VBCSTRET", "NFI_ICMS_VICMSSTRET", "NFI_ICMS_VBCSTDEST", "NFI_ICMS_VICMSSTDEST"});
        else if (c == QLatin1StringView("51"))
            habilitar({"NFI_ICMS_MODBC", "NFI_ICMS_VBC", "NFI_ICMS_PICMS", "NFI_ICMS_VICMS",
                       "NFI_ICMS_PREDBC", "NFI_ICMS_IPI_INCLUSO", "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF",
                       "NFI_ICMS_VICMSDIF"});
        else if (c == QLatin1StringView("60"))
            habilitar({"NFI_ICMS_VBCSTRET", "NFI_ICMS_VICMSSTRET"});
        else if (em(c, {"70", "90"})) {
            habilitar({"NFI_ICMS_MODBC", "NFI_ICMS_VBC", "NFI_ICMS_PICMS", "NFI_ICMS_PREDBC",
                       "NFI_ICMS_VICMS", "NFI_ICMS_MODBCST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST",
                       "NFI_ICMS_VBCST", "NFI_ICMS_PICMSST", "NFI_ICMS_VICMSST",
                       "NFI_ICMS_MOTDESICMS", "NFI_ICMS_VICMSDESON"});
            if (c == QLatin1StringView("70"))
                habilitar({"NFI_ICMS_IPI_INCLUSO"});
        }
    } else if (listaCSOSN()) {
        const QString& c = item_.NFI_ICMS_CSOSN;
        if (c == QLatin1StringView("101"))
            habilitar({"NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN", "NFI_ICMS_IPI_INCLUSO"});
        else if (em(c, {"201", "202", "203"})) {
            habilitar({"NFI_ICMS_MODBCST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST", "NFI_ICMS_VBCST",
                       "NFI_ICMS_PICMSST", "NFI_ICMS_VICMSST", "NFI_ICMS_IPI_INCLUSO"});
            if (c == QLatin1StringView("201"))
                habilitar({"NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN"});
        } else if (c == QLatin1StringView("500"))
            habilitar({"NFI_ICMS_VBCSTRET", "NFI_ICMS_VICMSSTRET"});
        else if (c == QLatin1StringView("900"))
            habilitar({"NFI_ICMS_MODBC", "NFI_ICMS_PREDBC", "NFI_ICMS_VBC", "NFI_ICMS_PICMS",
                       "NFI_ICMS_VICMS", "NFI_ICMS_MODBCST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST",
                       "NFI_ICMS_VBCST", "NFI_ICMS_PICMSST", "NFI_ICMS_VICMSST", "NFI_ICMS_PCREDSN",
                       "NFI_ICMS_VCREDICMSSN", "NFI_ICMS_IPI_INCLUSO"});
        // 102, 103, 300, 400: none.
    }
}

void CalculoImpostoItem::LimparCamposICMS()
{
    if (!EmEdicao)
        return;
    ItemNotaFiscal& it = item_;
    if (listaCST()) {
        const QString& c = it.NFI_ICMS_CST;
        if (em(c, {"00", "10"}))
            LimparColunas(it, {"NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF", "NFI_ICMS_VICMSDIF", "NFI_ICMS_PREDBC",
                               "NFI_ICMS_MOTDESICMS", "NFI_ICMS_VICMSDESON", "NFI_ICMS_VBCSTRET",
                               "NFI_ICMS_VICMSSTRET", "NFI_ICMS_PBCOP", "NFI_ICMS_UFST", "NFI_ICMS_VBCSTDEST",
                               "NFI_ICMS_VICMSSTDEST", "NFI_ICMS_CSOSN", "NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN"});
        else if (em(c, {"11", "41", "91"}))
            LimparColunas(it, {"NFI_ICMS_MOTDESICMS", "NFI_ICMS_VICMSDESON", "NFI_ICMS_VBCSTRET",
                               "NFI_ICMS_VICMSSTRET", "NFI_ICMS_VBCSTDEST", "NFI_ICMS_VICMSSTDEST",
                               "NFI_ICMS_CSOSN", "NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN", "NFI_ICMS_VICMSOP",
                               "NFI_ICMS_PDIF", "NFI_ICMS_VICMSDIF"});
        else if (c == QLatin1StringView("20"))
            LimparColunas(it, {"NFI_ICMS_MODBCST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST", "NFI_ICMS_VBCST",
                               "NFI_ICMS_PICMSST", "NFI_ICMS_VICMSST", "NFI_ICMS_VBCSTRET", "NFI_ICMS_VICMSSTRET",
                               "NFI_ICMS_PBCOP", "NFI_ICMS_UFST", "NFI_ICMS_VBCSTDEST", "NFI_ICMS_VICMSSTDEST",
                               "NFI_ICMS_CSOSN", "NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN", "NFI_ICMS_VICMSOP",
                               "NFI_ICMS_PDIF", "NFI_ICMS_VICMSDIF"});
        else if (c == QLatin1StringView("30"))
            LimparColunas(it, {"NFI_ICMS_MODBC", "NFI_ICMS_PREDBC", "NFI_ICMS_VBC", "NFI_ICMS_PICMS",
                               "NFI_ICMS_VICMS", "NFI_ICMS_VBCSTRET", "NFI_ICMS_VICMSSTRET", "NFI_ICMS_PBCOP",
                               "NFI_ICMS_UFST", "NFI_ICMS_VBCSTDEST", "NFI_ICMS_VICMSSTDEST", "NFI_ICMS_CSOSN",
                               "NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN", "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF",
                               "NFI_ICMS_VICMSDIF"});
        else if (em(c, {"40", "50"}))
            // Every ICMS column but the origin, the CST, the relief, the IPI selector and the
            // auxiliary rate.
            LimparColunas(it, {"NFI_ICMS_CSOSN", "NFI_ICMS_MODBC", "NFI_ICMS_PREDBC", "NFI_ICMS_VBC",
                               "NFI_ICMS_PICMS", "NFI_ICMS_VICMS", "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF",
                               "NFI_ICMS_VICMSDIF", "NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN",
                               "NFI_ICMS_MODBCST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST", "NFI_ICMS_VBCST",
                               "NFI_ICMS_PICMSST", "NFI_ICMS_VICMSST", "NFI_ICMS_VBCSTRET", "NFI_ICMS_VICMSSTRET",
                               "NFI_ICMS_PBCOP", "NFI_ICMS_UFST", "NFI_ICMS_VBCSTDEST", "NFI_ICMS_VICMSSTDEST"});
        else if (c == QLatin1StringView("42"))
            LimparColunas(it, {"NFI_ICMS_MODBC", "NFI_ICMS_PREDBC", "NFI_ICMS_VBC", "NFI_ICMS_PICMS",
                               "NFI_ICMS_VICMS", "NFI_ICMS_MODBCST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST",
                               "NFI_ICMS_VBCST", "NFI_ICMS_PICMSST", "NFI_ICMS_VICMSST", "NFI_ICMS_PBCOP",
                               "NFI_ICMS_UFST", "NFI_ICMS_CSOSN", "NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN",
                               "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF", "NFI_ICMS_VICMSDIF"});
        else if (c == QLatin1StringView("51"))
            LimparColunas(it, {"NFI_ICMS_MOTDESICMS", "NFI_ICMS_VICMSDESON", "NFI_ICMS_MODBCST",
                               "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST", "NFI_ICMS_VBCST", "NFI_ICMS_PICMSST",
                               "NFI_ICMS_VICMSST", "NFI_ICMS_VBCSTRET", "NFI_ICMS_VICMSSTRET", "NFI_ICMS_PBCOP",
                               "NFI_ICMS_UFST", "NFI_ICMS_VBCSTDEST", "NFI_ICMS_VICMSSTDEST", "NFI_ICMS_CSOSN",
                               "NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN"});
        else if (c == QLatin1StringView("60"))
            LimparColunas(it, {"NFI_ICMS_MODBC", "NFI_ICMS_PREDBC", "NFI_ICMS_VBC", "NFI_ICMS_PICMS",
                               "NFI_ICMS_VICMS", "NFI_ICMS_MOTDESICMS", "NFI_ICMS_VICMSDESON",
                               "NFI_ICMS_MODBCST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST", "NFI_ICMS_PICMSST",
                               "NFI_ICMS_PBCOP", "NFI_ICMS_UFST", "NFI_ICMS_VBCSTDEST", "NFI_ICMS_VICMSSTDEST",
                               "NFI_ICMS_CSOSN", "NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN", "NFI_ICMS_VICMSOP",
                               "NFI_ICMS_PDIF", "NFI_ICMS_VICMSDIF"});
        else if (c == QLatin1StringView("70"))
            LimparColunas(it, {"NFI_ICMS_VBCSTRET", "NFI_ICMS_VICMSSTRET", "NFI_ICMS_PBCOP", "NFI_ICMS_UFST",
                               "NFI_ICMS_VBCSTDEST", "NFI_ICMS_VICMSSTDEST", "NFI_ICMS_CSOSN",
                               "NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN", "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF",
                               "NFI_ICMS_VICMSDIF"});
        else if (c == QLatin1StringView("90"))
            LimparColunas(it, {"NFI_ICMS_VBCSTDEST", "NFI_ICMS_VICMSSTDEST", "NFI_ICMS_CSOSN",
                               "NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN", "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF",
                               "NFI_ICMS_VICMSDIF"});
    } else if (listaCSOSN()) {
        const QString& c = it.NFI_ICMS_CSOSN;
        if (em(c, {"101", "102", "103", "300", "400"})) {
            LimparColunas(it, {"NFI_ICMS_CST", "NFI_ICMS_MODBC", "NFI_ICMS_PREDBC", "NFI_ICMS_VBC",
                               "NFI_ICMS_PICMS", "NFI_ICMS_VICMS", "NFI_ICMS_MOTDESICMS", "NFI_ICMS_VICMSDESON",
                               "NFI_ICMS_MODBCST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST", "NFI_ICMS_VBCST",
                               "NFI_ICMS_PICMSST", "NFI_ICMS_VICMSST", "NFI_ICMS_VBCSTRET", "NFI_ICMS_VICMSSTRET",
                               "NFI_ICMS_PBCOP", "NFI_ICMS_UFST", "NFI_ICMS_VBCSTDEST", "NFI_ICMS_VICMSSTDEST",
                               "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF", "NFI_ICMS_VICMSDIF"});
            if (c != QLatin1StringView("101"))
                LimparColunas(it, {"NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN"});
        } else if (em(c, {"201", "202", "203"})) {
            LimparColunas(it, {"NFI_ICMS_CST", "NFI_ICMS_MODBC", "NFI_ICMS_PREDBC", "NFI_ICMS_VBC",
                               "NFI_ICMS_PICMS", "NFI_ICMS_VICMS", "NFI_ICMS_MOTDESICMS", "NFI_ICMS_VICMSDESON",
                               "NFI_ICMS_VBCSTRET", "NFI_ICMS_VICMSSTRET", "NFI_ICMS_PBCOP", "NFI_ICMS_UFST",
                               "NFI_ICMS_VBCSTDEST", "NFI_ICMS_VICMSSTDEST", "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF",
                               "NFI_ICMS_VICMSDIF"});
            if (c != QLatin1StringView("201"))
                LimparColunas(it, {"NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN"});
        } else if (c == QLatin1StringView("500"))
            LimparColunas(it, {"NFI_ICMS_CST", "NFI_ICMS_MODBC", "NFI_ICMS_PREDBC", "NFI_ICMS_VBC",
                               "NFI_ICMS_PICMS", "NFI_ICMS_VICMS", "NFI_ICMS_MOTDESICMS", "NFI_ICMS_VICMSDESON",
                               "NFI_ICMS_MODBCST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST", "NFI_ICMS_VBCST",
                               "NFI_ICMS_PICMSST", "NFI_ICMS_VICMSST", "NFI_ICMS_PBCOP", "NFI_ICMS_UFST",
                               "NFI_ICMS_VBCSTDEST", "NFI_ICMS_VICMSSTDEST", "NFI_ICMS_PCREDSN",
                               "NFI_ICMS_VCREDICMSSN", "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF", "NFI_ICMS_VICMSDIF"});
        else if (c == QLatin1StringView("900"))
            LimparColunas(it, {"NFI_ICMS_MOTDESICMS", "NFI_ICMS_VICMSDESON", "NFI_ICMS_VBCSTRET",
                               "NFI_ICMS_VICMSSTRET", "NFI_ICMS_PBCOP", "NFI_ICMS_UFST", "NFI_ICMS_VBCSTDEST",
                               "NFI_ICMS_VICMSSTDEST", "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF", "NFI_ICMS_VICMSDIF"});
    }
}

void CalculoImpostoItem::LimparTodosCamposICMS()
{
    LimparColunas(item_, {"NFI_ICMS_ORIG", "NFI_ICMS_CST", "NFI_ICMS_MODBC", "NFI_ICMS_PREDBC",
                          "NFI_ICMS_VBC", "NFI_ICMS_PICMS", "NFI_ICMS_VICMS", "NFI_ICMS_MOTDESICMS",
                          "NFI_ICMS_VICMSDESON", "NFI_ICMS_CSOSN", "NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN",
                          "NFI_ICMS_IPI_INCLUSO", "NFI_ICMS_MODBCST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST",
                          "NFI_ICMS_VBCST", "NFI_ICMS_PICMSST", "NFI_ICMS_VICMSST", "NFI_ICMS_VBCSTRET",
                          "NFI_ICMS_VICMSSTRET", "NFI_ICMS_PBCOP", "NFI_ICMS_UFST", "NFI_ICMS_VBCSTDEST",
                          "NFI_ICMS_VICMSSTDEST", "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF", "NFI_ICMS_VICMSDIF"});
}

// ---- IPI ---------------------------------------------------------------------------------

void CalculoImpostoItem::DesabilitarCamposIPI()
{
    desabilitar({"NFI_IPI_TIPO_CALCULO", "NFI_IPI_FRETE", "NFI_IPI_VBC", "NFI_IPI_PIPI",
                 "NFI_IPI_QUNID", "NFI_IPI_VUNID", "NFI_IPI_VIPI"});
}

void CalculoImpostoItem::AplicarCSTIPI()
{
    DesabilitarCamposIPI();
    if (!ipiCalculavel(item_.NFI_IPI_CST)) {
        LimparColunas(item_, {"NFI_IPI_VBC", "NFI_IPI_PIPI", "NFI_IPI_QUNID", "NFI_IPI_VUNID", "NFI_IPI_VIPI"});
        return;
    }
    if (!item_.NFI_IPI_TIPO_CALCULO)
        item_.NFI_IPI_TIPO_CALCULO = 0;
    habilitarIPI();
}

void CalculoImpostoItem::habilitarIPI()
{
    if (!ipiCalculavel(item_.NFI_IPI_CST))
        return;
    habilitar({"NFI_IPI_TIPO_CALCULO", "NFI_IPI_VIPI"});
    // An unset kind is by rate, as the selector is set when the situation is chosen.
    if (item_.NFI_IPI_TIPO_CALCULO.value_or(0) == 0)
        habilitar({"NFI_IPI_VBC", "NFI_IPI_PIPI", "NFI_IPI_FRETE"});
    else if (item_.NFI_IPI_TIPO_CALCULO == 1)
        habilitar({"NFI_IPI_QUNID", "NFI_IPI_VUNID"});
}

void CalculoImpostoItem::CalcularIPI()
{
    if (!calculoAtivo() || !ipiCalculavel(item_.NFI_IPI_CST))
        return;
    ItemNotaFiscal& it = item_;
    if (it.NFI_IPI_TIPO_CALCULO == 0) {
        if (EmEdicao) {
            it.NFI_IPI_VBC = it.NFI_IPI_FRETE == QLatin1StringView("S")
                                 ? ((v(it.NFI_VPROD) + v(it.NFI_VFRETE)) + v(it.NFI_VSEG)) + v(it.NFI_VOUTRO)
                                 : v(it.NFI_VPROD) + v(it.NFI_VSEG) + v(it.NFI_VOUTRO);
            it.NFI_IPI_VIPI = v(it.NFI_IPI_VBC) * (v(it.NFI_IPI_PIPI) / 100);
            LimparColunas(it, {"NFI_IPI_QUNID", "NFI_IPI_VUNID"});
        }
    } else if (it.NFI_IPI_TIPO_CALCULO == 1) {
        if (EmEdicao) {
            it.NFI_IPI_QUNID = v(it.NFI_QCOM);
            it.NFI_IPI_VIPI = v(it.NFI_IPI_VUNID) * v(it.NFI_IPI_QUNID);
            LimparColunas(it, {"NFI_IPI_VBC", "NFI_IPI_PIPI"});
        }
    }
    desabilitar({"NFI_IPI_VBC", "NFI_IPI_PIPI", "NFI_IPI_FRETE", "NFI_IPI_QUNID", "NFI_IPI_VUNID"});
    if (it.NFI_IPI_TIPO_CALCULO == 0)
        habilitar({"NFI_IPI_VBC", "NFI_IPI_PIPI", "NFI_IPI_FRETE"});
    else if (it.NFI_IPI_TIPO_CALCULO == 1)
        habilitar({"NFI_IPI_QUNID", "NFI_IPI_VUNID"});
}

void CalculoImpostoItem::AtualizarBaseIPI()
{
    if (!ipiCalculavel(item_.NFI_IPI_CST) || !EmEdicao)
        return;
    ItemNotaFiscal& it = item_;
    if (it.NFI_IPI_TIPO_CALCULO == 0) {
        it.NFI_IPI_VBC = it.NFI_IPI_FRETE == QLatin1StringView("S")
                             ? ((v(it.NFI_VPROD) + v(it.NFI_VFRETE)) + v(it.NFI_VSEG)) + v(it.NFI_VOUTRO)
                             : v(it.NFI_VPROD) + v(it.NFI_VSEG) + v(it.NFI_VOUTRO);
        it.NFI_IPI_VIPI = v(it.NFI_IPI_VBC) * (v(it.NFI_IPI_PIPI) / 100);
    } else if (it.NFI_IPI_TIPO_CALCULO == 1) {
        it.NFI_IPI_QUNID = v(it.NFI_QCOM);
    }
}

void CalculoImpostoItem::CalcularIPIDevolvido()
{
    if (!item_.NFI_IPI_VALOR_IPI_TOTAL || !item_.NFI_IPI_PDEVOL)
        return;
    item_.NFI_IPI_VIPIDEVOL = *item_.NFI_IPI_VALOR_IPI_TOTAL * (*item_.NFI_IPI_PDEVOL / 100);
}

void CalculoImpostoItem::AjustarCodigoEnquadramento()
{
    if (!EmEdicao)
        return;
    const QString codigo = item_.NFI_IPI_CENQ.trimmed();
    // An empty code stays empty, so the save check still asks for one.
    if (codigo.isEmpty())
        return;
    item_.NFI_IPI_CENQ = codigo.rightJustified(3, QLatin1Char('0'));
}

QString CalculoImpostoItem::ValidarCodigoEnquadramento(const QString& modelo) const
{
    if (modelo != QLatin1StringView("55"))
        return {};
    const QString& cst = item_.NFI_IPI_CST;
    int de = 0, ate = 0;
    QString faixa;
    if (em(cst, {"02", "52"})) {
        de = 301, ate = 399, faixa = QStringLiteral("301 a 399");
    } else if (em(cst, {"04", "54"})) {
        de = 1, ate = 99, faixa = QStringLiteral("001 a 099");
    } else if (em(cst, {"05", "55"})) {
        de = 101, ate = 199, faixa = QStringLiteral("101 a 199");
    } else {
        return {};
    }
    const QString codigo = item_.NFI_IPI_CENQ.trimmed();
    if (codigo.isEmpty())
        return QStringLiteral("O Código de Enquadramento do IPI é de preenchimento obrigatório. Favor verificar.");
    bool ok = false;
    const int n = codigo.toInt(&ok);
    if (!ok || n < de || n > ate)
        return QStringLiteral("O Código de Enquadramento do IPI deve estar no período de %1. Favor verificar.").arg(faixa);
    return {};
}

// ---- PIS and COFINS ----------------------------------------------------------------------

struct CalculoImpostoItem::Grupo {
    QString ItemNotaFiscal::*cst;
    Int ItemNotaFiscal::*tipo;
    Num ItemNotaFiscal::*vbc, ItemNotaFiscal::*aliq, ItemNotaFiscal::*qtd, ItemNotaFiscal::*vaq,
        ItemNotaFiscal::*valor;
    Int ItemNotaFiscal::*stTipo;
    Num ItemNotaFiscal::*stVbc, ItemNotaFiscal::*stAliq, ItemNotaFiscal::*stQtd,
        ItemNotaFiscal::*stVaq, ItemNotaFiscal::*stValor;
    const char* nTipo;
    const char* nVbc;
    const char* nAliq;
    const char* nQtd;
    const char* nVaq;
    const char* nValor;
    const char* nStVbc;
    const char* nStAliq;
    const char* nStQtd;
    const char* nStVaq;
};

namespace {
using I = ItemNotaFiscal;
}

static const CalculoImpostoItem::Grupo* grupoPIS();
static const CalculoImpostoItem::Grupo* grupoCOFINS();

void CalculoImpostoItem::desabilitarContribuicao(const Grupo& g)
{
    for (const char* c : {g.nTipo, g.nVbc, g.nAliq, g.nQtd, g.nVaq, g.nValor, g.nStVbc, g.nStAliq, g.nStQtd, g.nStVaq})
        habilitados_.remove(QString::fromLatin1(c));
}

void CalculoImpostoItem::habilitarContribuicao(const Grupo& g)
{
    const auto on = [&](std::initializer_list<const char*> cs) {
        for (const char* c : cs)
            habilitados_.insert(QString::fromLatin1(c));
    };
    const QString& cst = item_.*g.cst;
    const Int& tipo = item_.*g.tipo;
    if (em(cst, {"01", "02"})) {
        habilitados_.remove(QString::fromLatin1(g.nTipo));
        on({g.nVbc, g.nAliq, g.nValor});
    } else if (cst == QLatin1StringView("03")) {
        habilitados_.remove(QString::fromLatin1(g.nTipo));
        on({g.nQtd, g.nVaq, g.nValor});
    } else if (grupoCredito(cst)) {
        on({g.nTipo});
        if (tipo == 0)
            on({g.nVbc, g.nAliq});
        else if (tipo == 1)
            on({g.nQtd, g.nVaq});
        on({g.nValor});
    }
    const Int& st = item_.*g.stTipo;
    if (st == 0)
        on({g.nStVbc, g.nStAliq});
    else if (st == 1)
        on({g.nStQtd, g.nStVaq});
}

void CalculoImpostoItem::limparContribuicao(const Grupo& g)
{
    ItemNotaFiscal& it = item_;
    const QString& cst = it.*g.cst;
    if (em(cst, {"01", "02"})) {
        (it.*g.qtd).reset(), (it.*g.vaq).reset();
    } else if (cst == QLatin1StringView("03")) {
        (it.*g.vbc).reset(), (it.*g.aliq).reset();
    } else if (em(cst, {"04", "06", "07", "08", "09"})) {
        (it.*g.vbc).reset(), (it.*g.aliq).reset(), (it.*g.qtd).reset(), (it.*g.vaq).reset();
        (it.*g.valor).reset();
    } else if (grupoCredito(cst)) {
        if (it.*g.tipo == 0)
            (it.*g.qtd).reset(), (it.*g.vaq).reset();
        else if (it.*g.tipo == 1)
            (it.*g.vbc).reset(), (it.*g.aliq).reset();
    }
    // "05" blanks nothing of the normal group.
    if (it.*g.stTipo == 0)
        (it.*g.stQtd).reset(), (it.*g.stVaq).reset();
    else if (it.*g.stTipo == 1)
        (it.*g.stVbc).reset(), (it.*g.stAliq).reset();
}

void CalculoImpostoItem::calcularContribuicao(const Grupo& g)
{
    if (!calculoAtivo() || !EmEdicao)
        return;
    ItemNotaFiscal& it = item_;
    // Goods, freight, insurance and other charges: no discount, no IPI.
    const double base = ((v(it.NFI_VPROD) + v(it.NFI_VFRETE)) + v(it.NFI_VSEG)) + v(it.NFI_VOUTRO);
    const auto porPercentual = [&] {
        it.*g.vbc = base;
        it.*g.valor = v(it.*g.vbc) * (v(it.*g.aliq) / 100);
    };
    const auto porQuantidade = [&] { it.*g.valor = v(it.*g.vaq) * v(it.*g.qtd); };
    const QString& cst = it.*g.cst;
    if (em(cst, {"01", "02"})) {
        it.*g.tipo = 0;
        porPercentual();
    } else if (cst == QLatin1StringView("03")) {
        it.*g.tipo = 1;
        porQuantidade();
    } else if (grupoCredito(cst)) {
        if (it.*g.tipo == 0)
            porPercentual();
        else if (it.*g.tipo == 1)
            porQuantidade();
    }
    if (it.*g.stTipo == 0) {
        it.*g.stVbc = base;
        it.*g.stValor = v(it.*g.stVbc) * (v(it.*g.stAliq) / 100);
    } else if (it.*g.stTipo == 1) {
        it.*g.stValor = v(it.*g.stVaq) * v(it.*g.stQtd);
    }
}

static const CalculoImpostoItem::Grupo* grupoPIS()
{
    static const CalculoImpostoItem::Grupo g{
        &I::NFI_PIS_CST, &I::NFI_PIS_TIPO_CALCULO, &I::NFI_PIS_VBC, &I::NFI_PIS_PPIS,
        &I::NFI_PIS_QBCPROD, &I::NFI_PIS_VALIQPROD, &I::NFI_PIS_VPIS, &I::NFI_PISST_TIPO_CALCULO,
        &I::NFI_PISST_VBC, &I::NFI_PISST_PPIS, &I::NFI_PISST_QBCPROD, &I::NFI_PISST_VALIQPROD,
        &I::NFI_PISST_VPIS, "NFI_PIS_TIPO_CALCULO", "NFI_PIS_VBC", "NFI_PIS_PPIS",
        "NFI_PIS_QBCPROD", "NFI_PIS_VALIQPROD", "NFI_PIS_VPIS", "NFI_PISST_VBC", "NFI_PISST_PPIS",
        "NFI_PISST_QBCPROD", "NFI_PISST_VALIQPROD"};
    return &g;
}

static const CalculoImpostoItem::Grupo* grupoCOFINS()
{
    static const CalculoImpostoItem::Grupo g{
        &I::NFI_COFINS_CST, &I::NFI_COFINS_TIPO_CALCULO, &I::NFI_COFINS_VBC,
        &I::NFI_COFINS_PCOFINS, &I::NFI_COFINS_QBCPROD, &I::NFI_COFINS_VALIQPROD,
        &I::NFI_COFINS_VCOFINS, &I::NFI_COFINSST_TIPO_CALCULO, &I::NFI_COFINSST_VBC,
        &I::NFI_COFINSST_PCOFINS, &I::NFI_COFINSST_QBCPROD, &I::NFI_COFINSST_VALIQPROD,
        &I::NFI_COFINSST_VCOFINS, "NFI_COFINS_TIPO_CALCULO", "NFI_COFINS_VBC",
        "NFI_COFINS_PCOFINS", "NFI_COFINS_QBCPROD", "NFI_COFINS_VALIQPROD", "NFI_COFINS_VCOFINS",
        "NFI_COFINSST_VBC", "NFI_COFINSST_PCOFINS", "NFI_COFINSST_QBCPROD",
        "NFI_COFINSST_VALIQPROD"};
    return &g;
}

void CalculoImpostoItem::DesabilitarCamposPIS() { desabilitarContribuicao(*grupoPIS()); }
void CalculoImpostoItem::HabilitarCamposPIS() { habilitarContribuicao(*grupoPIS()); }
void CalculoImpostoItem::LimparCamposPIS() { limparContribuicao(*grupoPIS()); }
void CalculoImpostoItem::CalcularPIS() { calcularContribuicao(*grupoPIS()); }
void CalculoImpostoItem::DesabilitarCamposCOFINS() { desabilitarContribuicao(*grupoCOFINS()); }
void CalculoImpostoItem::HabilitarCamposCOFINS() { habilitarContribuicao(*grupoCOFINS()); }
void CalculoImpostoItem::LimparCamposCOFINS() { limparContribuicao(*grupoCOFINS()); }
void CalculoImpostoItem::CalcularCOFINS() { calcularContribuicao(*grupoCOFINS()); }

// ---- ISSQN -------------------------------------------------------------------------------

void CalculoImpostoItem::CalcularISSQN()
{
    // Only a service item carries ISSQN: on goods the ISSQN columns stay blank as the kind switch
    // left them, so recomputing after a price change never writes a service base on goods.
    if (!calculoAtivo() || !EmEdicao || item_.NFI_TIPO_TRIBUTACAO != 1)
        return;
    item_.NFI_ISSQN_VBC = valorOperacaoComIPI();
    item_.NFI_ISSQN_VISSQN = v(item_.NFI_ISSQN_VBC) * (v(item_.NFI_ISSQN_VALIQ) / 100);
}

void CalculoImpostoItem::LimparCamposISSQN()
{
    LimparColunas(item_, {"NFI_ISSQN_VBC", "NFI_ISSQN_VALIQ", "NFI_ISSQN_VISSQN", "NFI_ISSQN_CMUNFG",
                          "NFI_ISSQN_CLISTSERV", "NFI_ISSQN_CSITTRIB", "NFI_ISSQN_VDEDUCAO",
                          "NFI_ISSQN_VOUTRO", "NFI_ISSQN_VDESCINCOND", "NFI_ISSQN_VDESCCOND",
                          "NFI_ISSQN_VISSRET", "NFI_ISSQN_INDISS", "NFI_ISSQN_CSERVICO", "NFI_ISSQN_CMUN",
                          "NFI_ISSQN_CPAIS", "NFI_ISSQN_NPROCESSO", "NFI_ISSQN_INDINCENTIVO"});
}

void CalculoImpostoItem::DesabilitarCamposISSQN()
{
    desabilitar({"NFI_ISSQN_VBC", "NFI_ISSQN_VALIQ", "NFI_ISSQN_VISSQN", "NFI_ISSQN_CMUNFG",
                 "NFI_ISSQN_CMUN", "NFI_ISSQN_CLISTSERV", "NFI_ISSQN_CSITTRIB"});
}

// ---- sequences ---------------------------------------------------------------------------

void CalculoImpostoItem::SequenciaICMS()
{
    DesabilitarCamposICMS();
    HabilitarCamposICMS();
    LimparCamposICMS();
    CalcularICMSItem();
}

void CalculoImpostoItem::SequenciaPIS()
{
    DesabilitarCamposPIS();
    HabilitarCamposPIS();
    LimparCamposPIS();
    CalcularPIS();
}

void CalculoImpostoItem::SequenciaCOFINS()
{
    DesabilitarCamposCOFINS();
    HabilitarCamposCOFINS();
    LimparCamposCOFINS();
    CalcularCOFINS();
}

void CalculoImpostoItem::AlternarTipoTributacao()
{
    const bool servico = item_.NFI_TIPO_TRIBUTACAO == 1;
    if (servico)
        LimparTodosCamposICMS();
    else
        LimparCamposISSQN();
    abrirPaginasDoTipo();
    if (servico && !ValoresEscritos)
        CalcularISSQN();
}

void CalculoImpostoItem::abrirPaginasDoTipo()
{
    if (item_.NFI_TIPO_TRIBUTACAO == 1) {
        habilitados_.remove(QString::fromLatin1(PAGINA_ICMS));
        habilitados_.insert(QString::fromLatin1(PAGINA_ISSQN));
        DesabilitarCamposICMS();
    } else {
        habilitados_.insert(QString::fromLatin1(PAGINA_ICMS));
        habilitados_.remove(QString::fromLatin1(PAGINA_ISSQN));
        DesabilitarCamposISSQN();
    }
}

void CalculoImpostoItem::RecalcularImpostos()
{
    CalcularICMSItem();
    CalcularISSQN();
    CalcularPIS();
    CalcularCOFINS();
}

void CalculoImpostoItem::RecalcularValorProduto()
{
    if (!EmEdicao)
        return;
    item_.NFI_QTRIB = item_.NFI_QCOM;
    item_.NFI_VUNTRIB = item_.NFI_VUNCOM;
    item_.NFI_VPROD = v(item_.NFI_VUNCOM) * v(item_.NFI_QCOM);
    // Taxes first, IPI base after: the other taxes see the IPI from before the change.
    RecalcularImpostos();
    AtualizarBaseIPI();
}

void CalculoImpostoItem::AjustarRegimeTributario()
{
    if (listaCST()) {
        rotuloSituacao_ = QStringLiteral("CST");
        cstVisivel_ = true;
        csosnVisivel_ = false;
        habilitados_.insert(QStringLiteral("NFI_ICMS_CST"));
        habilitados_.remove(QStringLiteral("NFI_ICMS_CSOSN"));
    } else if (listaCSOSN()) {
        rotuloSituacao_ = QStringLiteral("CSOSN");
        cstVisivel_ = false;
        csosnVisivel_ = true;
        habilitados_.insert(QStringLiteral("NFI_ICMS_CSOSN"));
        habilitados_.remove(QStringLiteral("NFI_ICMS_CST"));
    }
}

// ---- triggers ----------------------------------------------------------------------------

bool CalculoImpostoItem::AoSairCampo(const QString& coluna)
{
    const QString c = coluna.toUpper();
    if (ValoresEscritos)
        return sairCampoEscrito(c);
    const auto e = [&](std::initializer_list<const char*> nomes) { return em(c, nomes); };
    if (e({"NFI_QCOM", "NFI_VUNCOM", "NFI_VFRETE", "NFI_VSEG", "NFI_VOUTRO"}))
        RecalcularValorProduto();
    else if (e({"NFI_IPI_VBC", "NFI_IPI_PIPI", "NFI_IPI_QUNID", "NFI_IPI_VUNID", "NFI_IPI_TIPO_CALCULO", "NFI_IPI_FRETE"}))
        CalcularIPI();
    else if (e({"NFI_IPI_PDEVOL", "NFI_IPI_VALOR_IPI_TOTAL"}))
        CalcularIPIDevolvido();
    else if (e({"NFI_ICMS_PREDBC", "NFI_ICMS_VBC", "NFI_ICMS_PICMS", "NFI_ICMS_VICMS", "NFI_ICMS_PMVAST",
                "NFI_ICMS_PREDBCST", "NFI_ICMS_VBCST", "NFI_ICMS_PICMSST", "NFI_ICMS_PCREDSN",
                "NFI_ICMS_VCREDICMSSN", "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF", "NFI_ICMS_VICMSDIF"}))
        CalcularICMSItem();
    else if (e({"NFI_PIS_VBC", "NFI_PIS_PPIS", "NFI_PIS_QBCPROD", "NFI_PIS_VALIQPROD", "NFI_PISST_VBC",
                "NFI_PISST_PPIS", "NFI_PISST_QBCPROD", "NFI_PISST_VALIQPROD", "NFI_PIS_TIPO_CALCULO",
                "NFI_PISST_TIPO_CALCULO", "NFI_PIS_CST"}))
        SequenciaPIS();
    else if (e({"NFI_COFINS_VBC", "NFI_COFINS_PCOFINS", "NFI_COFINS_QBCPROD", "NFI_COFINS_VALIQPROD",
                "NFI_COFINSST_VBC", "NFI_COFINSST_PCOFINS", "NFI_COFINSST_QBCPROD",
                "NFI_COFINSST_VALIQPROD", "NFI_COFINS_TIPO_CALCULO", "NFI_COFINSST_TIPO_CALCULO",
                "NFI_COFINS_CST"}))
        SequenciaCOFINS();
    else if (e({"NFI_ISSQN_VBC", "NFI_ISSQN_VALIQ"}))
        CalcularISSQN();
    else if (e({"NFI_IPI_CENQ"}))
        AjustarCodigoEnquadramento();
    else if (e({"NFI_CRT"}))
        AjustarRegimeTributario();
    else if (e({"NFI_TIPO_TRIBUTACAO"}))
        AlternarTipoTributacao();
    else if (e({"NFI_IPI_CST"}))
        AplicarCSTIPI();
    else if (e({"NFI_ICMS_CST", "NFI_ICMS_CSOSN"}))
        SequenciaICMS();
    else
        return false;
    return true;
}

void CalculoImpostoItem::AoAlterarIPIIncluso()
{
    if (ValoresEscritos) {
        // How this program would form the base says nothing of how the document formed its own:
        // the written base stands (the clerk types another one when it is wrong).
        anterior_ = item_;
        return;
    }
    if (item_.NFI_CRT == 1 || item_.NFI_CRT == 2 || item_.NFI_CRT == 3)
        SequenciaICMS();
}

void CalculoImpostoItem::AoAlterarUnidadeComercial()
{
    // The written item keeps its taxable unit and quantity.
    if (!EmEdicao || ValoresEscritos)
        return;
    item_.NFI_UTRIB = item_.NFI_UCOM;
    item_.NFI_QTRIB = 1.0;
}

void CalculoImpostoItem::AoAbrirNovoItem()
{
    DesabilitarCamposIPI();
    item_.NFI_TIPO_TRIBUTACAO = 0;
    AlternarTipoTributacao();
    DesabilitarCamposICMS();
    item_.NFI_ICMS_IPI_INCLUSO = QStringLiteral("N");
    DesabilitarCamposPIS();
    DesabilitarCamposCOFINS();
    if (ctx_.FTipoNotaFiscalBuscarCFOP == QLatin1StringView("C") && ctx_.NFE_CFOP)
        item_.NFI_CFOP = ctx_.NFE_CFOP;
    AjustarRegimeTributario();
    aberto_ = anterior_ = item_;
}

void CalculoImpostoItem::AoAbrirItemExistente()
{
    if (ValoresEscritos) {
        abrirEscrito();
        return;
    }
    AplicarCSTIPI();
    AlternarTipoTributacao();
    if (item_.NFI_TIPO_TRIBUTACAO != 1) {
        if (!item_.NFI_ICMS_CST.isEmpty())
            SequenciaICMS();
        if (!item_.NFI_ICMS_CSOSN.isEmpty())
            SequenciaICMS();
    }
    SequenciaPIS();
    SequenciaCOFINS();
    AjustarRegimeTributario();
    aberto_ = anterior_ = item_;
}

// ---- an item as a document wrote it -------------------------------------------------------

namespace {

// The commercial amounts a change of which moves the taxes (the product value with them).
const std::initializer_list<const char*> kValoresComerciais = {
    "NFI_QCOM", "NFI_VUNCOM", "NFI_VPROD", "NFI_QTRIB", "NFI_VUNTRIB", "NFI_VFRETE", "NFI_VSEG", "NFI_VOUTRO", "NFI_VDESC"};

bool mudou(const ItemNotaFiscal& antes, const ItemNotaFiscal& agora, const QString& coluna)
{
    const ColunaItem* c = ColunaPorNome(coluna);
    return c && c->Ler(antes) != c->Ler(agora);
}

// A base rescaled when what it was multiplied by changes (a reduction, a margin).
void reescalar(Num& base, double de, double para)
{
    if (base && de != 0)
        base = *base * para / de;
}

} // namespace

void CalculoImpostoItem::abrirEscrito()
{
    // The inputs each code opens, and nothing written.
    DesabilitarCamposIPI();
    habilitarIPI();
    abrirPaginasDoTipo();
    if (item_.NFI_TIPO_TRIBUTACAO != 1) {
        DesabilitarCamposICMS();
        if (!item_.NFI_ICMS_CST.isEmpty() || !item_.NFI_ICMS_CSOSN.isEmpty())
            HabilitarCamposICMS();
    }
    DesabilitarCamposPIS();
    HabilitarCamposPIS();
    DesabilitarCamposCOFINS();
    HabilitarCamposCOFINS();
    AjustarRegimeTributario();
    aberto_ = anterior_ = item_;
}

bool CalculoImpostoItem::sairCampoEscrito(const QString& c)
{
    const auto e = [&](std::initializer_list<const char*> nomes) { return em(c, nomes); };
    ItemNotaFiscal& it = item_;
    if (!ColunaPorNome(c))
        return false;
    // A column left as it stood moves nothing: no written figure is worked out again.
    if (!mudou(anterior_, it, c))
        return true;
    const bool calcula = calculoAtivo() && EmEdicao;
    if (e({"NFI_QCOM", "NFI_VUNCOM", "NFI_VFRETE", "NFI_VSEG", "NFI_VOUTRO", "NFI_VDESC"})) {
        seguirValorProduto();
    } else if (e({"NFI_IPI_VBC", "NFI_IPI_PIPI", "NFI_IPI_QUNID", "NFI_IPI_VUNID"})) {
        if (calcula && ipiCalculavel(it.NFI_IPI_CST))
            it.NFI_IPI_VIPI = e({"NFI_IPI_VBC", "NFI_IPI_PIPI"}) ? v(it.NFI_IPI_VBC) * (v(it.NFI_IPI_PIPI) / 100)
                                                                : v(it.NFI_IPI_QUNID) * v(it.NFI_IPI_VUNID);
    } else if (e({"NFI_IPI_TIPO_CALCULO"})) {
        // By rate or by quantity: the inputs of the kind, and the other kind's columns blank.
        DesabilitarCamposIPI();
        habilitarIPI();
        if (it.NFI_IPI_TIPO_CALCULO == 0)
            LimparColunas(it, {"NFI_IPI_QUNID", "NFI_IPI_VUNID"});
        else if (it.NFI_IPI_TIPO_CALCULO == 1)
            LimparColunas(it, {"NFI_IPI_VBC", "NFI_IPI_PIPI"});
    } else if (e({"NFI_IPI_PDEVOL", "NFI_IPI_VALOR_IPI_TOTAL"})) {
        CalcularIPIDevolvido();
    } else if (e({"NFI_ICMS_PREDBC", "NFI_ICMS_VBC", "NFI_ICMS_PICMS", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST",
                  "NFI_ICMS_VBCST", "NFI_ICMS_PICMSST", "NFI_ICMS_PCREDSN", "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF"})) {
        if (calcula)
            icmsEscrito(c);
    } else if (c.startsWith(QLatin1StringView("NFI_PIS"))) {
        contribuicaoEscrita(*grupoPIS(), c);
    } else if (c.startsWith(QLatin1StringView("NFI_COFINS"))) {
        contribuicaoEscrita(*grupoCOFINS(), c);
    } else if (e({"NFI_ISSQN_VBC", "NFI_ISSQN_VALIQ"})) {
        if (calcula && it.NFI_TIPO_TRIBUTACAO == 1)
            it.NFI_ISSQN_VISSQN = v(it.NFI_ISSQN_VBC) * (v(it.NFI_ISSQN_VALIQ) / 100);
    } else if (e({"NFI_IPI_CENQ"})) {
        AjustarCodigoEnquadramento();
    } else if (e({"NFI_CRT"})) {
        AjustarRegimeTributario();
    } else if (e({"NFI_TIPO_TRIBUTACAO"})) {
        AlternarTipoTributacao();
    } else if (e({"NFI_IPI_CST"})) {
        AplicarCSTIPI();
    } else if (e({"NFI_ICMS_CST", "NFI_ICMS_CSOSN"})) {
        DesabilitarCamposICMS();
        HabilitarCamposICMS();
        LimparCamposICMS();
    } else {
        // A tax value typed (the ICMS, the IPI, ...) stands as typed; nothing follows from it.
        anterior_ = it;
        return false;
    }
    anterior_ = it;
    return true;
}

void CalculoImpostoItem::seguirValorProduto()
{
    ItemNotaFiscal& it = item_;
    if (!EmEdicao)
        return;
    if (mudou(anterior_, it, QStringLiteral("NFI_QCOM")) || mudou(anterior_, it, QStringLiteral("NFI_VUNCOM"))) {
        it.NFI_VPROD = v(it.NFI_VUNCOM) * v(it.NFI_QCOM);
        // The taxable quantity keeps its proportion to the commercial one (another unit may
        // count it), and its unit price is the product value over it.
        if (mudou(anterior_, it, QStringLiteral("NFI_QCOM")))
            it.NFI_QTRIB = v(aberto_.NFI_QCOM) > 0 && aberto_.NFI_QTRIB
                               ? *aberto_.NFI_QTRIB * v(it.NFI_QCOM) / *aberto_.NFI_QCOM
                               : it.NFI_QCOM;
        if (v(it.NFI_QTRIB) > 0)
            it.NFI_VUNTRIB = v(it.NFI_VPROD) / *it.NFI_QTRIB;
    }
    seguirRegras(
        [](CalculoImpostoItem& k) {
            k.RecalcularImpostos();
            k.CalcularIPI();
        },
        kValoresComerciais);
}

void CalculoImpostoItem::seguirRegras(const std::function<void(CalculoImpostoItem&)>& regra,
                                      std::initializer_list<const char*> mudadas)
{
    // The rules run twice, on the item as it is and on the same item with the columns changed
    // put back as they were; each written amount moves by the difference.
    ItemNotaFiscal antes = item_, depois = item_;
    for (const char* nome : mudadas)
        if (const ColunaItem* c = ColunaPorNome(QString::fromLatin1(nome)))
            c->Definir(antes, c->Ler(anterior_));
    CalculoImpostoItem a(antes, ctx_), d(depois, ctx_);
    a.EmEdicao = d.EmEdicao = EmEdicao;
    regra(a);
    regra(d);
    const std::initializer_list<const char*> comerciais = kValoresComerciais;
    for (const ColunaItem& c : ColunasItem()) {
        const auto* membro = std::get_if<Num ItemNotaFiscal::*>(&c.membro);
        if (!membro || !(item_.**membro) || em(QString::fromLatin1(c.nome), comerciais))
            continue;
        const double diferenca = v(depois.**membro) - v(antes.**membro);
        if (diferenca != 0)
            item_.**membro = *(item_.**membro) + diferenca;
    }
}

void CalculoImpostoItem::icmsEscrito(const QString& c)
{
    ItemNotaFiscal& it = item_;
    const ItemNotaFiscal& antes = anterior_;
    const QString cst = listaCST() ? it.NFI_ICMS_CST : listaCSOSN() ? it.NFI_ICMS_CSOSN : QString();
    if (c == QLatin1StringView("NFI_ICMS_PREDBC"))
        reescalar(it.NFI_ICMS_VBC, 100 - v(antes.NFI_ICMS_PREDBC), 100 - v(it.NFI_ICMS_PREDBC));
    if (em(c, {"NFI_ICMS_PREDBC", "NFI_ICMS_VBC", "NFI_ICMS_PICMS", "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF"})) {
        if (cst == QLatin1StringView("51")) {
            if (c != QLatin1StringView("NFI_ICMS_VICMSOP"))
                it.NFI_ICMS_VICMSOP = v(it.NFI_ICMS_VBC) * (v(it.NFI_ICMS_PICMS) / 100);
            it.NFI_ICMS_VICMSDIF = v(it.NFI_ICMS_VICMSOP) * (v(it.NFI_ICMS_PDIF) / 100);
            it.NFI_ICMS_VICMS = ArredondarDuasCasas(v(it.NFI_ICMS_VICMSOP)) - ArredondarDuasCasas(v(it.NFI_ICMS_VICMSDIF));
        } else if (em(cst, {"00", "10", "11", "20", "70", "90", "900"})) {
            it.NFI_ICMS_VICMS = v(it.NFI_ICMS_VBC) * (v(it.NFI_ICMS_PICMS) / 100);
        }
    }
    if (c == QLatin1StringView("NFI_ICMS_PMVAST") && it.NFI_ICMS_MODBCST == 4)
        reescalar(it.NFI_ICMS_VBCST, 100 + v(antes.NFI_ICMS_PMVAST), 100 + v(it.NFI_ICMS_PMVAST));
    if (c == QLatin1StringView("NFI_ICMS_PREDBCST"))
        reescalar(it.NFI_ICMS_VBCST, 100 - v(antes.NFI_ICMS_PREDBCST), 100 - v(it.NFI_ICMS_PREDBCST));
    if (em(c, {"NFI_ICMS_VBCST", "NFI_ICMS_PICMSST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST"})) {
        const double st = v(it.NFI_ICMS_VBCST) * (v(it.NFI_ICMS_PICMSST) / 100);
        if (it.NFI_ICMS_VICMSST)
            // The deduction the document made (its own ICMS, or the one it worked out) stays.
            it.NFI_ICMS_VICMSST = *it.NFI_ICMS_VICMSST + st - v(antes.NFI_ICMS_VBCST) * (v(antes.NFI_ICMS_PICMSST) / 100);
        else
            it.NFI_ICMS_VICMSST = st - (em(cst, {"10", "11", "70", "90", "900"}) ? v(it.NFI_ICMS_VICMS) : 0.0);
    }
    if (c == QLatin1StringView("NFI_ICMS_PCREDSN")) {
        if (v(antes.NFI_ICMS_PCREDSN) != 0 && it.NFI_ICMS_VCREDICMSSN)
            reescalar(it.NFI_ICMS_VCREDICMSSN, v(antes.NFI_ICMS_PCREDSN), v(it.NFI_ICMS_PCREDSN));
        else
            it.NFI_ICMS_VCREDICMSSN = (v(it.NFI_ICMS_PCREDSN) / 100) * GetValorOperacao();
    }
}

void CalculoImpostoItem::contribuicaoEscrita(const Grupo& g, const QString& c)
{
    ItemNotaFiscal& it = item_;
    const auto e = [&](std::initializer_list<const char*> nomes) { return em(c, nomes); };
    if (calculoAtivo() && EmEdicao) {
        if (e({g.nVbc, g.nAliq}))
            it.*g.valor = v(it.*g.vbc) * (v(it.*g.aliq) / 100);
        else if (e({g.nQtd, g.nVaq}))
            it.*g.valor = v(it.*g.vaq) * v(it.*g.qtd);
        else if (e({g.nStVbc, g.nStAliq}))
            it.*g.stValor = v(it.*g.stVbc) * (v(it.*g.stAliq) / 100);
        else if (e({g.nStQtd, g.nStVaq}))
            it.*g.stValor = v(it.*g.stVaq) * v(it.*g.stQtd);
    }
    desabilitarContribuicao(g);
    habilitarContribuicao(g);
    // A situation or a kind of calculation chosen: what it does not carry is blanked.
    if (c.endsWith(QLatin1StringView("_CST")) || c.endsWith(QLatin1StringView("_TIPO_CALCULO")))
        limparContribuicao(g);
}

} // namespace zel::fiscal
