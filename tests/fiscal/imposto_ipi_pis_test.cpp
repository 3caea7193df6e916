// IPI, PIS, COFINS, ISSQN and the returned IPI of an invoice item, and the sequences the item
// editor's exits run.
#include "fiscal/calculo_imposto_item.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zel::fiscal;

namespace {

// Starts an item of goods with automatic calculation on and the five amounts that tax bases are
// built from. Rates, codes and selectors stay empty, so a test sets just those its rule needs.
ItemNotaFiscal bens(double prod, double frete, double seg, double outro, double desc)
{
    ItemNotaFiscal it;
    it.NFI_CALCULO_AUTOMATICO = "S";
    it.NFI_TIPO_TRIBUTACAO = 0;
    it.NFI_CRT = 3;
    it.NFI_VPROD = prod, it.NFI_VFRETE = frete, it.NFI_VSEG = seg, it.NFI_VOUTRO = outro, it.NFI_VDESC = desc;
    return it;
}

// One row of a table test. The item comes from a factory, so each case starts from fresh values
// and nothing a previous case wrote can leak into it.
struct Caso {
    const char* nome;
    std::function<ItemNotaFiscal()> item;
    std::function<void(CalculoImpostoItem&)> acao;
    // Takes the calculator as well as the item, because amounts are read from the item while the
    // enabled state of the editor's fields is asked of the calculator.
    std::function<void(const ItemNotaFiscal&, const CalculoImpostoItem&)> conferir;
};

// Runs the cases in order against one default context. The calculator works on the very item it is
// given: the action changes that item and the checks then read it, so the item is declared first
// and outlives the calculator.
void rodar(const std::vector<Caso>& casos)
{
    const ContextoTributacao ctx;
    for (const Caso& c : casos) {
        // Puts the case name in failure messages, since the checks of many cases would otherwise
        // look alike.
        SCOPED_TRACE(c.nome);
        ItemNotaFiscal it = c.item();
        CalculoImpostoItem calc(it, ctx);
        c.acao(calc);
        c.conferir(it, calc);
    }
}

} // namespace

TEST(ImpostoIPI, CalculoEAplicabilidade)
{
    // Fills the percentage inputs and the quantity inputs together, plus an old base of 1 and an
    // old quantity of 9. Whichever way the calculation goes, the other way's leftovers must
    // visibly disappear.
    const auto ipi = [](const char* cst, int tipo, const char* frete) {
        ItemNotaFiscal it = bens(100, 10, 5, 2, 7);
        it.NFI_IPI_CST = cst, it.NFI_IPI_TIPO_CALCULO = tipo, it.NFI_IPI_FRETE = frete;
        it.NFI_IPI_PIPI = 10, it.NFI_QCOM = 3, it.NFI_IPI_VUNID = 1.5, it.NFI_IPI_QUNID = 9;
        it.NFI_IPI_VBC = 1;
        return it;
    };
    rodar({
        {"percentual sem frete", [&] { return ipi("50", 0, "N"); }, [](auto& c) { c.CalcularIPI(); },
         [](const ItemNotaFiscal& it, const auto& c) {
             // 100 + 5 + 2 = 107: the freight of 10 is left out under "N", and the discount of 7
             // is not deducted. The next case, with "S", adds the freight and gets 117.
             EXPECT_DOUBLE_EQ(*it.NFI_IPI_VBC, 107);
             EXPECT_NEAR(*it.NFI_IPI_VIPI, 10.7, 1e-9);
             // These were 9 and 1.5 before the call; a percentage calculation empties the quantity
             // pair.
             EXPECT_FALSE(it.NFI_IPI_QUNID);
             EXPECT_FALSE(it.NFI_IPI_VUNID);
             EXPECT_TRUE(c.Habilitado("NFI_IPI_PIPI"));
             EXPECT_FALSE(c.Habilitado("NFI_IPI_QUNID"));
         }},
        {"percentual com frete por interligada", [&] { return ipi("00", 0, "S"); }, [](auto& c) { c.CalcularIPI(); },
         [](const ItemNotaFiscal& it, const auto&) { EXPECT_DOUBLE_EQ(*it.NFI_IPI_VBC, 117); }},
        {"por quantidade", [&] { return ipi("99", 1, "N"); }, [](auto& c) { c.CalcularIPI(); },
         [](const ItemNotaFiscal& it, const auto& c) {
             // The commercial quantity 3 replaces the preset 9, and 3 x 1.5 gives the tax of 4.5.
             EXPECT_DOUBLE_EQ(*it.NFI_IPI_QUNID, 3);
             EXPECT_DOUBLE_EQ(*it.NFI_IPI_VIPI, 4.5);
             EXPECT_FALSE(it.NFI_IPI_VBC);
             EXPECT_FALSE(it.NFI_IPI_PIPI);
             EXPECT_TRUE(c.Habilitado("NFI_IPI_VUNID"));
         }},
        {"CST 52 limpa e desabilita tudo", [&] { return ipi("52", 0, "N"); }, [](auto& c) { c.AplicarCSTIPI(); c.CalcularIPI(); },
         [](const ItemNotaFiscal& it, const auto& c) {
             // The fields are optionals, so this asks whether a value is present, not whether it
             // is zero. A stored 0 would fail the check.
             EXPECT_FALSE(it.NFI_IPI_VBC || it.NFI_IPI_PIPI || it.NFI_IPI_QUNID || it.NFI_IPI_VUNID || it.NFI_IPI_VIPI);
             EXPECT_TRUE(c.Habilitados().isEmpty());
         }},
        {"CST 49 sem tipo passa a percentual", [&] { auto it = ipi("49", 0, "N"); it.NFI_IPI_TIPO_CALCULO.reset(); return it; },
         [](auto& c) { c.AplicarCSTIPI(); },
         [](const ItemNotaFiscal& it, const auto& c) {
             // The selector was emptied by the factory. Applying the CST must write a real 0, as
             // an empty optional does not compare equal to 0.
             EXPECT_EQ(it.NFI_IPI_TIPO_CALCULO, 0);
             // The field name is streamed into the failure, because one expectation serves five
             // fields.
             for (const char* e : {"NFI_IPI_TIPO_CALCULO", "NFI_IPI_VBC", "NFI_IPI_PIPI", "NFI_IPI_FRETE", "NFI_IPI_VIPI"})
                 EXPECT_TRUE(c.Habilitado(e)) << e;
             EXPECT_FALSE(c.Habilitado("NFI_IPI_QUNID"));
         }},
        {"após mudar a quantidade, por quantidade só a quantidade", [&] { return ipi("50", 1, "N"); },
         [](auto& c) { c.AtualizarBaseIPI(); },
         [](const ItemNotaFiscal& it, const auto&) { EXPECT_DOUBLE_EQ(*it.NFI_IPI_QUNID, 3); EXPECT_FALSE(it.NFI_IPI_VIPI); }},
    });
}

// Uses one item and one calculator throughout: fields are written straight to the item and the
// exit is then called by column name, so the calculator has to read the item at the time of the
// call.
TEST(ImpostoIPI, EnquadramentoEDevolucao)
{
    ItemNotaFiscal it = bens(0, 0, 0, 0, 0);
    const ContextoTributacao ctx;
    CalculoImpostoItem calc(it, ctx);
    // Leaving the field trims the blanks and pads with zeros to three digits, so " 7 " becomes
    // "007".
    it.NFI_IPI_CENQ = " 7 ";
    calc.AoSairCampo("NFI_IPI_CENQ");
    EXPECT_EQ(it.NFI_IPI_CENQ, "007");

    // A CST, the code typed for it and the message expected; an empty message means the code is
    // accepted.
    struct Faixa {
        const char* cst;
        const char* codigo;
        const char* mensagem;
    };
    const QString obrig = "O Código de Enquadramento do IPI é de preenchimento obrigatório. Favor verificar.";
    // The rows sit on the edges of the ranges: 300 is just below 301 to 399, 100 just above 001 to
    // 099, and 200 just above 101 to 199. CST 50 accepts an empty code, where CST 52 demands one.
    const std::vector<Faixa> faixas = {
        {"52", "", "O Código de Enquadramento do IPI é de preenchimento obrigatório. Favor verificar."},
        {"52", "300", "O Código de Enquadramento do IPI deve estar no período de 301 a 399. Favor verificar."},
        {"02", "399", ""},
        {"54", "100", "O Código de Enquadramento do IPI deve estar no período de 001 a 099. Favor verificar."},
        {"04", "001", ""},
        {"55", "200", "O Código de Enquadramento do IPI deve estar no período de 101 a 199. Favor verificar."},
        {"05", "101", ""},
        {"50", "", ""},
    };
    for (const Faixa& f : faixas) {
        it.NFI_IPI_CST = f.cst, it.NFI_IPI_CENQ = f.codigo;
        EXPECT_EQ(calc.ValidarCodigoEnquadramento("55"), QString(f.mensagem)) << f.cst << " " << f.codigo;
        // With "65" the same rows must pass without a message, even those refused under "55". A
        // null QString equals an empty one, so either result is accepted.
        EXPECT_EQ(calc.ValidarCodigoEnquadramento("65"), QString()) << f.cst;
    }

    // 50 % of 200 is the 100 expected below.
    it.NFI_IPI_VALOR_IPI_TOTAL = 200, it.NFI_IPI_PDEVOL = 50;
    it.NFI_CALCULO_AUTOMATICO = "N";   // not tied to the switch
    calc.AoSairCampo("NFI_IPI_PDEVOL");
    EXPECT_DOUBLE_EQ(*it.NFI_IPI_VIPIDEVOL, 100);
    // With the percentage gone, a new total of 400 neither recalculates nor blanks the returned
    // IPI; the 100 from the earlier exit stays.
    it.NFI_IPI_PDEVOL.reset(), it.NFI_IPI_VALOR_IPI_TOTAL = 400;
    calc.AoSairCampo("NFI_IPI_VALOR_IPI_TOTAL");
    EXPECT_DOUBLE_EQ(*it.NFI_IPI_VIPIDEVOL, 100);
}

TEST(ImpostoPISCOFINS, CalculoLimpezaEEntradasPorCST)
{
    // Fills both calculation kinds for PIS and PIS-ST and leaves recognisable old values (base 1,
    // tax 9), so a case can tell calculated, cleared and untouched columns apart. An empty
    // optional stands for a selector nobody chose.
    const auto pis = [](const char* cst, std::optional<int> tipo, std::optional<int> st) {
        ItemNotaFiscal it = bens(100, 10, 0, 0, 20);
        it.NFI_IPI_VIPI = 50;
        it.NFI_PIS_CST = cst, it.NFI_PIS_TIPO_CALCULO = tipo, it.NFI_PISST_TIPO_CALCULO = st;
        it.NFI_PIS_VBC = 1, it.NFI_PIS_PPIS = 1.65, it.NFI_PIS_QBCPROD = 4, it.NFI_PIS_VALIQPROD = 0.5, it.NFI_PIS_VPIS = 9;
        it.NFI_PISST_VBC = 1, it.NFI_PISST_PPIS = 2, it.NFI_PISST_QBCPROD = 3, it.NFI_PISST_VALIQPROD = 0.25;
        return it;
    };
    const auto seq = [](CalculoImpostoItem& c) { c.SequenciaPIS(); };
    rodar({
        {"01: base sem desconto nem IPI", [&] { return pis("01", std::nullopt, std::nullopt); }, seq,
         [](const ItemNotaFiscal& it, const auto& c) {
             // CST 01 settles the kind by itself: the empty selector becomes 0 and, as checked
             // below, its field is disabled.
             EXPECT_EQ(it.NFI_PIS_TIPO_CALCULO, 0);
             // 100 + 10 = 110. Neither the discount of 20 nor the IPI of 50 enters, and 1.65 % of
             // it is 1.815.
             EXPECT_DOUBLE_EQ(*it.NFI_PIS_VBC, 110);
             EXPECT_NEAR(*it.NFI_PIS_VPIS, 1.815, 1e-12);
             EXPECT_FALSE(it.NFI_PIS_QBCPROD || it.NFI_PIS_VALIQPROD);
             EXPECT_TRUE(c.Habilitado("NFI_PIS_PPIS"));
             EXPECT_FALSE(c.Habilitado("NFI_PIS_TIPO_CALCULO"));
         }},
        {"03: por quantidade", [&] { return pis("03", 0, std::nullopt); }, seq,
         [](const ItemNotaFiscal& it, const auto& c) {
             // The case starts with selector 0; CST 03 overrides it with 1, and 4 x 0.5 gives 2.
             EXPECT_EQ(it.NFI_PIS_TIPO_CALCULO, 1);
             EXPECT_DOUBLE_EQ(*it.NFI_PIS_VPIS, 2);
             EXPECT_FALSE(it.NFI_PIS_VBC || it.NFI_PIS_PPIS);
             EXPECT_TRUE(c.Habilitado("NFI_PIS_QBCPROD"));
         }},
        {"04: nada calcula e limpa o grupo", [&] { return pis("04", 0, std::nullopt); }, seq,
         [](const ItemNotaFiscal& it, const auto& c) {
             EXPECT_FALSE(it.NFI_PIS_VBC || it.NFI_PIS_PPIS || it.NFI_PIS_QBCPROD || it.NFI_PIS_VALIQPROD || it.NFI_PIS_VPIS);
             EXPECT_FALSE(c.Habilitado("NFI_PIS_VPIS"));
         }},
        {"05: só o PIS-ST pelo seu seletor", [&] { return pis("05", std::nullopt, 1); }, seq,
         [](const ItemNotaFiscal& it, const auto& c) {
             // Base 1 and tax 9 are the preset values, which shows that CST 05 leaves the normal
             // group alone instead of clearing it as CST 04 does.
             EXPECT_DOUBLE_EQ(*it.NFI_PIS_VBC, 1);
             EXPECT_DOUBLE_EQ(*it.NFI_PIS_VPIS, 9);
             // 3 x 0.25, from the PIS-ST quantity pair; its base and percentage are emptied in
             // exchange.
             EXPECT_DOUBLE_EQ(*it.NFI_PISST_VPIS, 0.75);
             EXPECT_FALSE(it.NFI_PISST_VBC || it.NFI_PISST_PPIS);
             EXPECT_TRUE(c.Habilitado("NFI_PISST_QBCPROD"));
         }},
        {"99 por quantidade", [&] { return pis("99", 1, 0); }, seq,
         [](const ItemNotaFiscal& it, const auto& c) {
             // The two selectors work independently: PIS goes by quantity (4 x 0.5 = 2) while
             // PIS-ST goes by percentage (2 % of 110 = 2.2).
             EXPECT_DOUBLE_EQ(*it.NFI_PIS_VPIS, 2);
             EXPECT_FALSE(it.NFI_PIS_VBC);
             EXPECT_DOUBLE_EQ(*it.NFI_PISST_VBC, 110);
             EXPECT_NEAR(*it.NFI_PISST_VPIS, 2.2, 1e-12);
             EXPECT_FALSE(it.NFI_PISST_QBCPROD);
             // Unlike CST 01, CST 99 leaves the choice of kind to the user.
             EXPECT_TRUE(c.Habilitado("NFI_PIS_TIPO_CALCULO"));
             EXPECT_TRUE(c.Habilitado("NFI_PISST_PPIS"));
         }},
        {"grupo de crédito sem seletor nada calcula do normal", [&] { return pis("50", std::nullopt, std::nullopt); }, seq,
         [](const ItemNotaFiscal& it, const auto&) { EXPECT_DOUBLE_EQ(*it.NFI_PIS_VBC, 1); EXPECT_DOUBLE_EQ(*it.NFI_PIS_VPIS, 9); }},
    });

    // COFINS is the twin with its own columns.
    ItemNotaFiscal it = bens(100, 10, 0, 0, 20);
    // PIS gets CST 04 with a tax of 3 on purpose. Had the COFINS exit also run the PIS sequence,
    // that 3 would have been cleared.
    it.NFI_COFINS_CST = "02", it.NFI_COFINS_PCOFINS = 7.6, it.NFI_PIS_CST = "04", it.NFI_PIS_VPIS = 3;
    const ContextoTributacao ctx;
    CalculoImpostoItem calc(it, ctx);
    calc.AoSairCampo("NFI_COFINS_PCOFINS");
    EXPECT_DOUBLE_EQ(*it.NFI_COFINS_VBC, 110);
    // 7.6 % of 110.
    EXPECT_NEAR(*it.NFI_COFINS_VCOFINS, 8.36, 1e-12);
    EXPECT_DOUBLE_EQ(*it.NFI_PIS_VPIS, 3);
}

TEST(ImpostoISSQN, ServicoETrocaDeTipo)
{
    ItemNotaFiscal it = bens(100, 10, 0, 0, 5);
    it.NFI_IPI_VIPI = 5;
    // Fills ICMS columns beforehand, so the change to service has something to clear.
    it.NFI_ICMS_ORIG = 0, it.NFI_ICMS_CST = "00", it.NFI_ICMS_VBC = 110, it.NFI_ICMS_VICMS = 18;
    it.NFI_ICMS_VICMSDIF = 1;
    it.NFI_ISSQN_VALIQ = 5;
    const ContextoTributacao ctx;
    CalculoImpostoItem calc(it, ctx);

    // The new type is stored before the exit runs, and the ISSQN rate is already in place because
    // this exit also calculates: 5 % of 110 is 5.5.
    it.NFI_TIPO_TRIBUTACAO = 1;
    calc.AoSairCampo("NFI_TIPO_TRIBUTACAO");
    EXPECT_FALSE(it.NFI_ICMS_ORIG || it.NFI_ICMS_VBC || it.NFI_ICMS_VICMS || it.NFI_ICMS_VICMSDIF);
    // Text columns must go back to null; an empty but non-null string would not pass.
    EXPECT_TRUE(it.NFI_ICMS_CST.isNull());
    EXPECT_DOUBLE_EQ(*it.NFI_ISSQN_VBC, 110);
    EXPECT_DOUBLE_EQ(*it.NFI_ISSQN_VISSQN, 5.5);
    EXPECT_TRUE(calc.Habilitado(PAGINA_ISSQN));
    EXPECT_FALSE(calc.Habilitado(PAGINA_ICMS));

    // Adds ISSQN columns the calculation does not need, so the way back to goods is checked on the
    // whole group.
    it.NFI_ISSQN_CSITTRIB = "N", it.NFI_ISSQN_INDISS = 1, it.NFI_ISSQN_NPROCESSO = "123";
    it.NFI_TIPO_TRIBUTACAO = 0;
    calc.AoSairCampo("NFI_TIPO_TRIBUTACAO");
    EXPECT_FALSE(it.NFI_ISSQN_VBC || it.NFI_ISSQN_VALIQ || it.NFI_ISSQN_VISSQN || it.NFI_ISSQN_INDISS);
    EXPECT_TRUE(it.NFI_ISSQN_CSITTRIB.isNull() && it.NFI_ISSQN_NPROCESSO.isNull());
    EXPECT_TRUE(calc.Habilitado(PAGINA_ICMS));

    // Goods: a price change leaves the ISSQN columns blank.
    it.NFI_QCOM = 1, it.NFI_VUNCOM = 300;
    calc.RecalcularValorProduto();
    EXPECT_FALSE(it.NFI_ISSQN_VBC || it.NFI_ISSQN_VISSQN);
}

// The last block continues with the item of the first, so it depends on the product value of 200
// and the IPI of 20 left there.
TEST(ImpostoSequencias, PrecoUsaOIPIDeAntesEAbertura)
{
    // The ICMS of a price change sees the IPI from before the change; the IPI follows after.
    ItemNotaFiscal it = bens(100, 0, 0, 0, 0);
    it.NFI_QCOM = 2, it.NFI_VUNCOM = 100;
    it.NFI_ICMS_CST = "00", it.NFI_ICMS_IPI_INCLUSO = "S", it.NFI_ICMS_PICMS = 10;
    it.NFI_IPI_CST = "50", it.NFI_IPI_TIPO_CALCULO = 0, it.NFI_IPI_PIPI = 10, it.NFI_IPI_VIPI = 10;
    const ContextoTributacao ctx;
    CalculoImpostoItem calc(it, ctx);
    calc.AoSairCampo("NFI_QCOM");
    EXPECT_DOUBLE_EQ(*it.NFI_VPROD, 200);
    // 200 + the old IPI of 10. If the IPI were recalculated first, the base would be 220.
    EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 210);
    EXPECT_DOUBLE_EQ(*it.NFI_IPI_VIPI, 20);

    // A new item: goods, IPI not in the base, the note's CFOP when the parameter says "C".
    ContextoTributacao c2;
    c2.NFE_CFOP = 5102;
    ItemNotaFiscal novo;
    novo.NFI_CRT = 1;
    CalculoImpostoItem n(novo, c2);
    n.AoAbrirNovoItem();
    EXPECT_EQ(novo.NFI_TIPO_TRIBUTACAO, 0);
    EXPECT_EQ(novo.NFI_ICMS_IPI_INCLUSO, "N");
    EXPECT_EQ(novo.NFI_CFOP, 5102);
    EXPECT_EQ(n.RotuloSituacao(), "CSOSN");
    EXPECT_TRUE(n.CSOSNVisivel());
    EXPECT_FALSE(n.CSTVisivel());
    EXPECT_TRUE(n.Habilitado(PAGINA_ICMS));

    // The context still holds CFOP 5102, but with "I" the new item must not take it. This item
    // also has no CRT, hence the empty label.
    c2.FTipoNotaFiscalBuscarCFOP = "I";
    ItemNotaFiscal outro;
    CalculoImpostoItem o(outro, c2);
    o.AoAbrirNovoItem();
    EXPECT_FALSE(outro.NFI_CFOP);
    EXPECT_TRUE(o.RotuloSituacao().isEmpty());

    // The IPI-inclusion selector reruns the ICMS only with a regime chosen.
    it.NFI_ICMS_IPI_INCLUSO = "N";
    // Dropping the IPI takes the base from 210 to the bare product value of 200.
    calc.AoAlterarIPIIncluso();
    EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 200);
    it.NFI_UCOM = "CX";
    calc.AoAlterarUnidadeComercial();
    EXPECT_EQ(it.NFI_UTRIB, "CX");
    // The taxable quantity becomes 1, although the commercial quantity is 2.
    EXPECT_DOUBLE_EQ(*it.NFI_QTRIB, 1);
}
