// Tax amounts of invoice items created from sales-order items, on the values about to be inserted.
#include "fiscal/imposto_pedido.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zel::fiscal;

namespace {

// Starts an order item of goods with automatic calculation on and IPI included in the ICMS base; a
// case that needs another setting overwrites it afterwards.
ItemNotaFiscal doPedido(int crt, const char* codigo, double prod, double frete, double desc)
{
    ItemNotaFiscal it;
    it.NFI_CALCULO_AUTOMATICO = "S";
    it.NFI_ICMS_IPI_INCLUSO = "S";
    it.NFI_TIPO_TRIBUTACAO = 0;
    // The regime also picks the column for the code: 1 fills the CSOSN, any other value the CST,
    // and the unused one stays null.
    it.NFI_CRT = crt;
    (crt == 1 ? it.NFI_ICMS_CSOSN : it.NFI_ICMS_CST) = codigo;
    it.NFI_VPROD = prod, it.NFI_VFRETE = frete, it.NFI_VDESC = desc;
    return it;
}

// Gives the "N" and "S" cases the same states and operation flags, so the parameter alone explains
// the different outcome.
ContextoTributacao difal(const char* parametro)
{
    ContextoTributacao c;
    c.FCalcularICMSUFDestino = parametro;
    c.FUFOrigem = "SP", c.FUFDestino = "MG";
    c.FTipoNotaFiscal = 1, c.FDestinoOperacao = 2, c.FConsumidorFinal = 1, c.FIndicadorIE = 9;
    return c;
}

} // namespace

TEST(ImpostoPedido, ValoresPorCodigo)
{
    // Carries its own context, unlike a table with one shared context, because the DIFAL cases
    // need states and flags that the others leave at their defaults.
    struct Caso {
        const char* nome;
        std::function<ItemNotaFiscal()> item;
        ContextoTributacao ctx;
        std::function<void(const ItemNotaFiscal&)> conferir;
    };
    // The first rows work like this: 100 + 10 - 5 = 105, at 18 % 18.9; 100 less 33.33 % = 66.67,
    // at 12 % 8.0004, kept unrounded; 2.5 % of 200 = 5 as credit, with no base of its own. An IPI
    // inclusion of "X" ends with base 0 despite a product value of 100.
    const std::vector<Caso> casos = {
        {"CST 00: 100 + 10 - 5 a 18 %", [] { auto it = doPedido(3, "00", 100, 10, 5); it.NFI_ICMS_PICMS = 18; it.NFI_IPI_VIPI = 0; return it; }, {},
         [](const ItemNotaFiscal& it) { EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 105); EXPECT_NEAR(*it.NFI_ICMS_VICMS, 18.9, 1e-12); }},
        {"CST 20 com redução de 33,33 %, sem arredondar", [] { auto it = doPedido(3, "20", 100, 0, 0); it.NFI_ICMS_PREDBC = 33.33; it.NFI_ICMS_PICMS = 12; return it; }, {},
         [](const ItemNotaFiscal& it) { EXPECT_NEAR(*it.NFI_ICMS_VBC, 66.67, 1e-12); EXPECT_NEAR(*it.NFI_ICMS_VICMS, 8.0004, 1e-12); }},
        {"CSOSN 101 a 2,5 % sobre 200", [] { auto it = doPedido(1, "101", 200, 0, 0); it.NFI_ICMS_PCREDSN = 2.5; return it; }, {},
         [](const ItemNotaFiscal& it) { EXPECT_NEAR(*it.NFI_ICMS_VCREDICMSSN, 5, 1e-12); EXPECT_FALSE(it.NFI_ICMS_VBC); }},
        {"IPI na base só com S; N tira; vazio zera a base", [] { auto it = doPedido(3, "00", 100, 0, 0); it.NFI_ICMS_IPI_INCLUSO = "X"; it.NFI_IPI_VIPI = 10; it.NFI_ICMS_PICMS = 10; return it; }, {},
         [](const ItemNotaFiscal& it) { EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 0); }},
        {"CST 10: base ST pela MVA com IPI, reduzida", [] {
             // "N" keeps the IPI out of the item's own base only; the ST base still counts it.
             auto it = doPedido(3, "10", 100, 0, 0); it.NFI_ICMS_IPI_INCLUSO = "N"; it.NFI_IPI_VIPI = 10; it.NFI_ICMS_PICMS = 10;
             it.NFI_ICMS_MODBCST = 4; it.NFI_ICMS_PMVAST = 50; it.NFI_ICMS_PREDBCST = 10; it.NFI_ICMS_PICMSST = 20; return it; }, {},
         [](const ItemNotaFiscal& it) {
             EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 100);
             // (100 + 10) plus 50 % is 165, and less the 10 % reduction 148.5.
             EXPECT_NEAR(*it.NFI_ICMS_VBCST, 148.5, 1e-9);
             // 20 % of 148.5 is 29.7, from which the item's own ICMS of 10 is deducted.
             EXPECT_NEAR(*it.NFI_ICMS_VICMSST, 29.7 - 10, 1e-9);
         }},
        {"CST 30: ST menos a alíquota auxiliar sobre B", [] {
             // No margin is given, so the ST base stays 100: 18 % is 18, less the auxiliary 12 %
             // of 100, leaves 6. The auxiliary rate stands in for an own ICMS that CST 30 does not
             // calculate.
             auto it = doPedido(3, "30", 100, 0, 0); it.NFI_ICMS_PICMSAUXILIAR = 12; it.NFI_ICMS_MODBCST = 4; it.NFI_ICMS_PICMSST = 18; return it; }, {},
         [](const ItemNotaFiscal& it) { EXPECT_NEAR(*it.NFI_ICMS_VICMSST, 6, 1e-9); EXPECT_FALSE(it.NFI_ICMS_VBC); }},
        {"CST 70: ST sobre a base reduzida", [] {
             // The 50 % reduction comes first and turns 200 into 100. The margin then gives 140,
             // 20 % of that is 28, and the own ICMS of 10 comes off, leaving 18.
             auto it = doPedido(3, "70", 200, 0, 0); it.NFI_ICMS_PREDBC = 50; it.NFI_ICMS_PICMS = 10;
             it.NFI_ICMS_MODBCST = 4; it.NFI_ICMS_PMVAST = 40; it.NFI_ICMS_PICMSST = 20; return it; }, {},
         [](const ItemNotaFiscal& it) { EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 100); EXPECT_NEAR(*it.NFI_ICMS_VBCST, 140, 1e-9); EXPECT_NEAR(*it.NFI_ICMS_VICMSST, 18, 1e-9); }},
        {"MVA só no modo 4: outro modo mantém a base ST", [] {
             // Mode 0 leaves the entered ST base of 300 as it is. With no own rate there is
             // nothing to deduct, so 10 % gives the full 30.
             auto it = doPedido(3, "10", 100, 0, 0); it.NFI_ICMS_MODBCST = 0; it.NFI_ICMS_VBCST = 300; it.NFI_ICMS_PICMSST = 10; return it; }, {},
         [](const ItemNotaFiscal& it) { EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBCST, 300); EXPECT_NEAR(*it.NFI_ICMS_VICMSST, 30, 1e-9); }},
        {"CSOSN 201: crédito e ST menos auxiliar", [] {
             // The credit is 2 % of 100. A margin of 100 % doubles the ST base to 200, 18 % is 36,
             // and the auxiliary 12 is deducted.
             auto it = doPedido(1, "201", 100, 0, 0); it.NFI_ICMS_PCREDSN = 2; it.NFI_ICMS_PICMSAUXILIAR = 12;
             it.NFI_ICMS_MODBCST = 4; it.NFI_ICMS_PMVAST = 100; it.NFI_ICMS_PICMSST = 18; return it; }, {},
         [](const ItemNotaFiscal& it) { EXPECT_NEAR(*it.NFI_ICMS_VCREDICMSSN, 2, 1e-12); EXPECT_NEAR(*it.NFI_ICMS_VICMSST, 36 - 12, 1e-9); }},
        {"CSOSN 900: base própria desde o valor da operação", [] {
             // The credit of 1 is taken on the full 100, not on the base of 80 left after the 20 %
             // reduction; the ICMS of 8 is taken on the 80.
             auto it = doPedido(1, "900", 100, 0, 0); it.NFI_ICMS_PCREDSN = 1; it.NFI_ICMS_PREDBC = 20; it.NFI_ICMS_PICMS = 10; return it; }, {},
         [](const ItemNotaFiscal& it) { EXPECT_NEAR(*it.NFI_ICMS_VCREDICMSSN, 1, 1e-12); EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 80); EXPECT_NEAR(*it.NFI_ICMS_VICMS, 8, 1e-12); }},
        {"DIFAL com parâmetro N fica intocado", [] { auto it = doPedido(3, "00", 1000, 0, 0); it.NFI_ICMS_DIFAL_PICMSUFDEST = 18; return it; }, difal("N"),
         [](const ItemNotaFiscal& it) { EXPECT_FALSE(it.NFI_ICMS_DIFAL_VBCUFDEST || it.NFI_ICMS_DIFAL_VICMSUFDEST || it.NFI_ICMS_DIFAL_VICMSUFREMET); }},
        {"DIFAL SP para MG, partilha 60 %, CRT 3", [] {
             // The rates differ by 18 - 12 = 6 points, which is 60 on a base of 1000. The
             // destination gets 60 % of it (36) and the sender the remaining 24. The FCP of 2 % is
             // a separate 20. CST 40 does not prevent any of this.
             auto it = doPedido(3, "40", 1000, 0, 0); it.NFI_ICMS_DIFAL_PICMSUFDEST = 18; it.NFI_ICMS_DIFAL_PICMSINTER = 12;
             it.NFI_ICMS_DIFAL_PICMSINTERPART = 60; it.NFI_ICMS_DIFAL_PFCPUFDEST = 2; return it; }, difal("S"),
         [](const ItemNotaFiscal& it) {
             EXPECT_DOUBLE_EQ(*it.NFI_ICMS_DIFAL_VBCUFDEST, 1000);
             EXPECT_NEAR(*it.NFI_ICMS_DIFAL_VFCPUFDEST, 20, 1e-9);
             EXPECT_NEAR(*it.NFI_ICMS_DIFAL_VICMSUFDEST, 36, 1e-9);
             EXPECT_NEAR(*it.NFI_ICMS_DIFAL_VICMSUFREMET, 24, 1e-9);
         }},
        {"DIFAL no Simples: remetente 0", [] {
             // Same rates as above, but with CRT 1 the sender's share of 24 becomes a stored 0;
             // the check dereferences it, so the value must be present.
             auto it = doPedido(1, "102", 1000, 0, 0); it.NFI_ICMS_DIFAL_PICMSUFDEST = 18; it.NFI_ICMS_DIFAL_PICMSINTER = 12;
             it.NFI_ICMS_DIFAL_PICMSINTERPART = 60; return it; }, difal("S"),
         [](const ItemNotaFiscal& it) { EXPECT_NEAR(*it.NFI_ICMS_DIFAL_VICMSUFDEST, 36, 1e-9); EXPECT_DOUBLE_EQ(*it.NFI_ICMS_DIFAL_VICMSUFREMET, 0); }},
        {"serviço: ISSQN sobre B", [] {
             // An ICMS rate is set on purpose: for a service it must have no effect, and only
             // ISSQN is calculated, 5 % of 105.
             auto it = doPedido(3, "00", 100, 10, 5); it.NFI_TIPO_TRIBUTACAO = 1; it.NFI_ISSQN_VALIQ = 5; it.NFI_ICMS_PICMS = 18; return it; }, {},
         [](const ItemNotaFiscal& it) { EXPECT_DOUBLE_EQ(*it.NFI_ISSQN_VBC, 105); EXPECT_NEAR(*it.NFI_ISSQN_VISSQN, 5.25, 1e-12); EXPECT_FALSE(it.NFI_ICMS_VBC); }},
        {"PIS 01 e COFINS 99 por quantidade; ST só com alíquota", [] {
             auto it = doPedido(3, "41", 100, 10, 20);
             // The PIS-ST has a selector but no rate, so its old base of 7 has to survive.
             it.NFI_PIS_CST = "01"; it.NFI_PIS_PPIS = 1.65; it.NFI_PISST_TIPO_CALCULO = 0; it.NFI_PISST_VBC = 7;
             it.NFI_COFINS_CST = "99"; it.NFI_COFINS_TIPO_CALCULO = 1; it.NFI_COFINS_QBCPROD = 3; it.NFI_COFINS_VALIQPROD = 0.5;
             it.NFI_COFINSST_TIPO_CALCULO = 0; it.NFI_COFINSST_PCOFINS = 3; return it; }, {},
         [](const ItemNotaFiscal& it) {
             EXPECT_EQ(it.NFI_PIS_TIPO_CALCULO, 0);
             // The discount of 20 is not deducted from the PIS base, so it is 110 and not 90.
             EXPECT_DOUBLE_EQ(*it.NFI_PIS_VBC, 110);
             EXPECT_NEAR(*it.NFI_PIS_VPIS, 1.815, 1e-12);
             EXPECT_DOUBLE_EQ(*it.NFI_PISST_VBC, 7);
             // 3 x 0.5 by quantity, while the COFINS-ST below takes 3 % of 110.
             EXPECT_DOUBLE_EQ(*it.NFI_COFINS_VCOFINS, 1.5);
             EXPECT_FALSE(it.NFI_COFINS_VBC);
             EXPECT_NEAR(*it.NFI_COFINSST_VCOFINS, 3.3, 1e-12);
         }},
        {"PIS 04 nada calcula; IPI 52 nada calcula", [] {
             // Rates are present in both groups, so blank results come from the CSTs and not from
             // absent input.
             auto it = doPedido(3, "41", 100, 0, 0); it.NFI_PIS_CST = "04"; it.NFI_PIS_PPIS = 1.65;
             it.NFI_IPI_CST = "52"; it.NFI_IPI_TIPO_CALCULO = 0; it.NFI_IPI_PIPI = 10; return it; }, {},
         [](const ItemNotaFiscal& it) { EXPECT_FALSE(it.NFI_PIS_VPIS || it.NFI_PIS_VBC || it.NFI_IPI_VIPI || it.NFI_IPI_VBC); }},
        {"IPI por último: percentual com frete e por quantidade", [] {
             auto it = doPedido(3, "00", 100, 10, 0); it.NFI_VSEG = 5; it.NFI_VOUTRO = 2; it.NFI_ICMS_PICMS = 10;
             it.NFI_IPI_CST = "50"; it.NFI_IPI_TIPO_CALCULO = 0; it.NFI_IPI_FRETE = "S"; it.NFI_IPI_PIPI = 10; it.NFI_IPI_QUNID = 4; return it; }, {},
         [](const ItemNotaFiscal& it) {
             // The IPI of 11.7 is worked out after the ICMS. In the opposite order, with IPI
             // included, this base would be 128.7.
             EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 117);   // the IPI held before (none)
             EXPECT_DOUBLE_EQ(*it.NFI_IPI_VBC, 117);
             EXPECT_NEAR(*it.NFI_IPI_VIPI, 11.7, 1e-12);
             // The quantity of 4 is emptied, because the selector says percentage.
             EXPECT_FALSE(it.NFI_IPI_QUNID);
         }},
        {"cálculo automático N não calcula nada", [] {
             // Codes, rates and a DIFAL context are supplied, so the switch is the one thing that
             // holds the calculation back.
             auto it = doPedido(3, "00", 100, 0, 0); it.NFI_CALCULO_AUTOMATICO = "N"; it.NFI_ICMS_PICMS = 18;
             it.NFI_PIS_CST = "01"; it.NFI_PIS_PPIS = 1; it.NFI_IPI_CST = "50"; it.NFI_IPI_TIPO_CALCULO = 0; return it; }, difal("S"),
         [](const ItemNotaFiscal& it) { EXPECT_FALSE(it.NFI_ICMS_VBC || it.NFI_ICMS_VICMS || it.NFI_PIS_VPIS || it.NFI_IPI_VBC || it.NFI_ICMS_DIFAL_VBCUFDEST); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ItemNotaFiscal it = c.item();
        // Changes the item in place; the checks read the same object.
        CalcularImpostosItemPedido(it, c.ctx);
        c.conferir(it);
    }
}

// Runs the overload that takes a parameter map, which must find columns whatever the case of their
// keys and write results back without disturbing the rest.
TEST(ImpostoPedido, ParametrosDoInsertPorNomeDeColuna)
{
    // The insert statement's parameters as the creation from orders fills them (some keys in
    // another case, text numbers as the dataset gives them).
    QVariantMap p{{"NFI_CALCULO_AUTOMATICO", "S"}, {"nfi_icms_ipi_incluso", "S"}, {"NFI_TIPO_TRIBUTACAO", 0},
                  {"NFI_CRT", 3}, {"NFI_ICMS_CST", "00"}, {"NFI_VPROD", "100.0"}, {"NFI_ICMS_PICMS", 18},
                  {"NFI_ICMS_VBC", QVariant()}, {"NFI_NFE_ID", 7}};
    CalcularImpostosItemPedido(p, ContextoTributacao{});
    // The text "100.0" was read as a number, and the key that existed with a null value was
    // filled. The tax of 18 below had no key before the call.
    EXPECT_DOUBLE_EQ(p.value("NFI_ICMS_VBC").toDouble(), 100);
    EXPECT_DOUBLE_EQ(p.value("NFI_ICMS_VICMS").toDouble(), 18);
    EXPECT_EQ(p.value("NFI_NFE_ID").toInt(), 7);
    EXPECT_EQ(p.value("nfi_icms_ipi_incluso").toString(), "S");
    // Map keys are case-sensitive, so an upper-case twin would be a second entry for the same
    // column. The lower-case key must remain the only one.
    EXPECT_FALSE(p.contains("NFI_ICMS_IPI_INCLUSO"));
    // Holds for an absent key as well as for a null value, since value() returns a null variant
    // when the key is not there.
    EXPECT_TRUE(p.value("NFI_IPI_VIPI").isNull());
}
