/*
 * Fills the tax bases and amounts of one item in place, from the codes, rates and commercial
 * values it already holds. The order matters: the ICMS or ISSQN base comes first and may include
 * the IPI amount held on entry, the interstate sharing then works on the base the ICMS branch left
 * behind, and PIS, COFINS and a fresh IPI follow. Amounts are plain doubles and are not rounded
 * here. A code that no branch lists leaves its columns as they were. The map version wraps the
 * same calculation between a read and a write of the whole item.
 */
#include "fiscal/imposto_pedido.h"

namespace zel::fiscal {

namespace {

using I = ItemNotaFiscal;

double v(const Num& n) { return n.value_or(0.0); }

// Exact comparison: "1" does not match "01", and a null code matches none of the listed ones.
bool em(const QString& codigo, std::initializer_list<const char*> codigos)
{
    for (const char* c : codigos)
        if (codigo == QLatin1StringView(c))
            return true;
    return false;
}

// The PIS/COFINS CSTs whose stored calculation kind decides: 49 to 56, 60 to 67, 70 to 75, 98, 99.
bool grupoCredito(const QString& cst)
{
    // Both tests count: toInt alone would take "049" as 49, and the length alone would let two
    // letters through.
    bool ok = false;
    const int n = cst.toInt(&ok);
    if (!ok || cst.size() != 2)
        return false;
    return (n >= 49 && n <= 56) || (n >= 60 && n <= 67) || (n >= 70 && n <= 75) || n == 98 || n == 99;
}

// Pointers to the columns of one contribution, so that one routine serves PIS and COFINS. The st
// members address the substitution group, which has its own kind, base, rate and amount.
struct Contribuicao {
    QString I::*cst;
    Int I::*tipo;
    Num I::*vbc, I::*aliq, I::*qtd, I::*vaq, I::*valor;
    Int I::*stTipo;
    Num I::*stVbc, I::*stAliq, I::*stQtd, I::*stVaq, I::*stValor;
};

// Filled by position: the pointers must follow the member order of Contribuicao, since two swapped
// Num columns would still compile.
const Contribuicao kPIS{&I::NFI_PIS_CST, &I::NFI_PIS_TIPO_CALCULO, &I::NFI_PIS_VBC,
                       &I::NFI_PIS_PPIS, &I::NFI_PIS_QBCPROD, &I::NFI_PIS_VALIQPROD,
                       &I::NFI_PIS_VPIS, &I::NFI_PISST_TIPO_CALCULO, &I::NFI_PISST_VBC,
                       &I::NFI_PISST_PPIS, &I::NFI_PISST_QBCPROD, &I::NFI_PISST_VALIQPROD,
                       &I::NFI_PISST_VPIS};
const Contribuicao kCOFINS{&I::NFI_COFINS_CST, &I::NFI_COFINS_TIPO_CALCULO, &I::NFI_COFINS_VBC,
                          &I::NFI_COFINS_PCOFINS, &I::NFI_COFINS_QBCPROD,
                          &I::NFI_COFINS_VALIQPROD, &I::NFI_COFINS_VCOFINS,
                          &I::NFI_COFINSST_TIPO_CALCULO, &I::NFI_COFINSST_VBC,
                          &I::NFI_COFINSST_PCOFINS, &I::NFI_COFINSST_QBCPROD,
                          &I::NFI_COFINSST_VALIQPROD, &I::NFI_COFINSST_VCOFINS};

// The contribution and its substitution are settled one after the other, each by its own
// calculation kind; the CST steers only the first.
void contribuicao(I& it, const Contribuicao& g)
{
    // One base for both groups: goods of 1000 with freight of 50 give 1050, and a rate of 1.65
    // then gives 17.325.
    const double p = v(it.NFI_VPROD) + v(it.NFI_VFRETE) + v(it.NFI_VSEG) + v(it.NFI_VOUTRO);
    const auto porPercentual = [&] {
        it.*g.vbc = p;
        it.*g.valor = v(it.*g.aliq) * v(it.*g.vbc) / 100;
    };
    const auto porQuantidade = [&] { it.*g.valor = v(it.*g.qtd) * v(it.*g.vaq); };
    const QString& cst = it.*g.cst;
    if (em(cst, {"01", "02"})) {
        // The kind is forced to agree with the code, so a stored kind cannot contradict it.
        it.*g.tipo = 0;
        porPercentual();
    } else if (cst == QLatin1StringView("03")) {
        it.*g.tipo = 1;
        porQuantidade();
    } else if (grupoCredito(cst)) {
        // A null kind equals neither 0 nor 1, so the stored base and amount stay.
        if (it.*g.tipo == 0)
            porPercentual();
        else if (it.*g.tipo == 1)
            porQuantidade();
    }
    // The item defaults set this kind to 0 even without a substitution rate; the rate test keeps
    // such items from getting a base and a zero amount.
    if (it.*g.stTipo == 0 && v(it.*g.stAliq) > 0) {
        it.*g.stVbc = p;
        it.*g.stValor = v(it.*g.stAliq) * v(it.*g.stVbc) / 100;
    } else if (it.*g.stTipo == 1) {
        it.*g.stValor = v(it.*g.stQtd) * v(it.*g.stVaq);
    }
}

} // namespace

void CalcularImpostosItemPedido(ItemNotaFiscal& it, const ContextoTributacao& ctx)
{
    // Only an explicit "N" keeps the typed values; a null flag is calculated.
    if (it.NFI_CALCULO_AUTOMATICO == QLatin1StringView("N"))
        return;

    const double bruto = v(it.NFI_VPROD) + v(it.NFI_VFRETE) + v(it.NFI_VSEG) - v(it.NFI_VDESC)
                         + v(it.NFI_VOUTRO);
    // IPI is computed last: the ICMS sees the IPI the item held before.
    const double vipi = v(it.NFI_IPI_VIPI);
    // With a gross value of 960 and IPI of 40, "S" gives 1000 and "N" gives 960. A null flag or
    // another value gives a base of 0.
    const double B = it.NFI_ICMS_IPI_INCLUSO == QLatin1StringView("S")   ? bruto + vipi
                     : it.NFI_ICMS_IPI_INCLUSO == QLatin1StringView("N") ? bruto
                                                                         : 0.0;
    // Substitution base by margin, only with mode 4 (MVA); other modes keep the stored base.
    const auto baseST = [&](double sobre) {
        if (it.NFI_ICMS_MODBCST != 4)
            return;
        // Margin first, then the reduction on the result: 1000 with a margin of 40 becomes 1400,
        // and a reduction of 10 leaves 1260.
        it.NFI_ICMS_VBCST = sobre * (v(it.NFI_ICMS_PMVAST) + 100) / 100;
        it.NFI_ICMS_VBCST = v(it.NFI_ICMS_VBCST) * (100 - v(it.NFI_ICMS_PREDBCST)) / 100;
    };
    // A base of 1000 reduced by 20 becomes 800, and a rate of 18 gives 144.
    const auto proprioReduzido = [&](double base) {
        it.NFI_ICMS_VBC = base * (100 - v(it.NFI_ICMS_PREDBC)) / 100;
        it.NFI_ICMS_VICMS = v(it.NFI_ICMS_PICMS) * v(it.NFI_ICMS_VBC) / 100;
    };
    // Needs the own ICMS and the substitution base written before it: 18% of 1400 is 252, less an
    // own ICMS of 180 leaves 72.
    const auto stMenosProprio = [&] {
        it.NFI_ICMS_VICMSST = v(it.NFI_ICMS_PICMSST) * v(it.NFI_ICMS_VBCST) / 100 - v(it.NFI_ICMS_VICMS);
    };
    // For codes without an own ICMS amount: what is deducted is the auxiliary rate applied to B.
    const auto stMenosAuxiliar = [&] {
        it.NFI_ICMS_VICMSST = v(it.NFI_ICMS_PICMSST) * v(it.NFI_ICMS_VBCST) / 100
                              - v(it.NFI_ICMS_PICMSAUXILIAR) * B / 100;
    };

    // The base handed to the interstate sharing: the own ICMS base where the code has one, B
    // otherwise, and 0 for an unlisted code.
    double A = 0;
    if (it.NFI_TIPO_TRIBUTACAO == 0) {
        if (it.NFI_CRT == 2 || it.NFI_CRT == 3) {
            const QString& cst = it.NFI_ICMS_CST;
            if (cst == QLatin1StringView("00")) {
                it.NFI_ICMS_VBC = B;
                it.NFI_ICMS_VICMS = v(it.NFI_ICMS_PICMS) * v(it.NFI_ICMS_VBC) / 100;
                A = v(it.NFI_ICMS_VBC);
            } else if (em(cst, {"10", "11"})) {
                it.NFI_ICMS_VBC = B;
                it.NFI_ICMS_VICMS = v(it.NFI_ICMS_PICMS) * v(it.NFI_ICMS_VBC) / 100;
                // The margin starts from the value with IPI whatever NFI_ICMS_IPI_INCLUSO says;
                // that flag acts on B alone.
                baseST(bruto + vipi);
                stMenosProprio();
                A = v(it.NFI_ICMS_VBC);
            } else if (em(cst, {"20", "51"})) {
                proprioReduzido(B);
                A = v(it.NFI_ICMS_VBC);
            } else if (cst == QLatin1StringView("30")) {
                baseST(bruto + vipi);
                it.NFI_ICMS_VICMSST = v(it.NFI_ICMS_PICMSST) * v(it.NFI_ICMS_VBCST) / 100
                                      - B * v(it.NFI_ICMS_PICMSAUXILIAR) / 100;
                A = B;
            } else if (em(cst, {"70", "90", "91"})) {
                // The order is fixed: the reduced own base feeds the substitution base, and the
                // own amount is then deducted.
                proprioReduzido(B);
                baseST(v(it.NFI_ICMS_VBC));
                stMenosProprio();
                A = v(it.NFI_ICMS_VBC);
            } else if (em(cst, {"40", "41", "42", "50", "60"})) {
                // No ICMS column is written for these codes; only the sharing gets a base.
                A = B;
            }
        } else if (it.NFI_CRT == 1) {
            const QString& csosn = it.NFI_ICMS_CSOSN;
            if (csosn == QLatin1StringView("101")) {
                it.NFI_ICMS_VCREDICMSSN = v(it.NFI_ICMS_PCREDSN) * B / 100;
                A = B;
            } else if (csosn == QLatin1StringView("201")) {
                it.NFI_ICMS_VCREDICMSSN = B * v(it.NFI_ICMS_PCREDSN) / 100;
                baseST(bruto + vipi);
                stMenosAuxiliar();
                A = B;
            } else if (em(csosn, {"202", "203"})) {
                baseST(bruto + vipi);
                stMenosAuxiliar();
                A = B;
            } else if (csosn == QLatin1StringView("900")) {
                it.NFI_ICMS_VCREDICMSSN = v(it.NFI_ICMS_PCREDSN) * B / 100;
                // The own base starts from the operation value, as in the item editor: the tax
                // rules never fill a base, so starting from the stored one gave no ICMS at all.
                proprioReduzido(B);
                baseST(v(it.NFI_ICMS_VBC));
                stMenosProprio();
                A = v(it.NFI_ICMS_VBC);
            } else if (csosn == QLatin1StringView("102")) {
                A = B;
            }
        }

        if (ctx.FCalcularICMSUFDestino == QLatin1StringView("S") && ctx.FUFOrigem != ctx.FUFDestino
            && ctx.FTipoNotaFiscal == 1 && ctx.FDestinoOperacao == 2 && ctx.FConsumidorFinal == 1
            && ctx.FIndicadorIE == 9) {
            // With A of 1000, a destination rate of 18 and an interstate rate of 12, D is 60; a
            // share of 80 gives 48 to the destination and leaves 12 to the origin.
            it.NFI_ICMS_DIFAL_VBCUFDEST = A;
            it.NFI_ICMS_DIFAL_VFCPUFDEST = A * v(it.NFI_ICMS_DIFAL_PFCPUFDEST) / 100;
            const double D = A * (v(it.NFI_ICMS_DIFAL_PICMSUFDEST) - v(it.NFI_ICMS_DIFAL_PICMSINTER)) / 100;
            it.NFI_ICMS_DIFAL_VICMSUFDEST = v(it.NFI_ICMS_DIFAL_PICMSINTERPART) * D / 100;
            // Written as 0 first, so that an item outside CRT 2 and 3 holds a zero and not an old
            // amount.
            it.NFI_ICMS_DIFAL_VICMSUFREMET = 0.0;
            if (it.NFI_CRT == 2 || it.NFI_CRT == 3)
                it.NFI_ICMS_DIFAL_VICMSUFREMET = D - v(it.NFI_ICMS_DIFAL_VICMSUFDEST);
        }
    } else if (it.NFI_TIPO_TRIBUTACAO == 1) {
        it.NFI_ISSQN_VBC = B;
        it.NFI_ISSQN_VISSQN = v(it.NFI_ISSQN_VALIQ) / 100 * v(it.NFI_ISSQN_VBC);
    }

    contribuicao(it, kPIS);
    contribuicao(it, kCOFINS);

    if (em(it.NFI_IPI_CST, {"00", "49", "50", "99"})) {
        if (it.NFI_IPI_TIPO_CALCULO == 0) {
            it.NFI_IPI_VBC = it.NFI_IPI_FRETE == QLatin1StringView("S")
                                 ? v(it.NFI_VPROD) + v(it.NFI_VFRETE) + v(it.NFI_VSEG) + v(it.NFI_VOUTRO)
                                 : v(it.NFI_VPROD) + v(it.NFI_VSEG) + v(it.NFI_VOUTRO);
            it.NFI_IPI_VIPI = v(it.NFI_IPI_PIPI) * v(it.NFI_IPI_VBC) / 100;
            // The columns of the other method are blanked, so the item shows one way of
            // calculating only. The quantity branch does the reverse.
            it.NFI_IPI_QUNID.reset();
            it.NFI_IPI_VUNID.reset();
        } else if (it.NFI_IPI_TIPO_CALCULO == 1) {
            it.NFI_IPI_QUNID = v(it.NFI_QCOM);
            it.NFI_IPI_VIPI = v(it.NFI_IPI_QUNID) * v(it.NFI_IPI_VUNID);
            it.NFI_IPI_VBC.reset();
            it.NFI_IPI_PIPI.reset();
        }
    }
}

void CalcularImpostosItemPedido(QVariantMap& valores, const ContextoTributacao& contexto)
{
    // Columns the map lacks are read as null and then written back, so the map ends up with every
    // column of the item, even when automatic calculation is off.
    ItemNotaFiscal item = ItemDeMapa(valores);
    CalcularImpostosItemPedido(item, contexto);
    ItemParaMapa(item, valores);
}

} // namespace zel::fiscal
