// The tax engine on an item as a supplier's note wrote it: a sale of 10 x 100.00 with a discount of
// 50.00, IPI of 10 % (100.00) outside the ICMS base, ICMS 00 at 18 % on 950.00 (171.00), PIS and
// COFINS 01 on 950.00 (15.68 and 72.20, the PIS rounded from 15.675), stored as the import stores
// it (the IPI-in-base selector "Sim", automatic calculation on). What each of the clerk's actions
// leaves, worked out by hand.
#include "fiscal/calculo_imposto_item.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace zel::fiscal;

namespace imposto_escrito_test {

ItemNotaFiscal escrito()
{
    ItemNotaFiscal it;
    it.NFI_CALCULO_AUTOMATICO = "S";
    it.NFI_TIPO_TRIBUTACAO = 0;
    it.NFI_CRT = 3;
    it.NFI_CFOP = 5102;
    it.NFI_UCOM = "UN", it.NFI_UTRIB = "UN";
    it.NFI_QCOM = 10, it.NFI_VUNCOM = 100, it.NFI_VPROD = 1000, it.NFI_QTRIB = 10, it.NFI_VUNTRIB = 100;
    it.NFI_VDESC = 50;
    it.NFI_ICMS_ORIG = 0, it.NFI_ICMS_CST = "00", it.NFI_ICMS_MODBC = 3, it.NFI_ICMS_IPI_INCLUSO = "S";
    it.NFI_ICMS_VBC = 950, it.NFI_ICMS_PICMS = 18, it.NFI_ICMS_VICMS = 171;
    it.NFI_IPI_CST = "50", it.NFI_IPI_TIPO_CALCULO = 0, it.NFI_IPI_VBC = 1000, it.NFI_IPI_PIPI = 10, it.NFI_IPI_VIPI = 100;
    it.NFI_PIS_CST = "01", it.NFI_PIS_TIPO_CALCULO = 0, it.NFI_PIS_VBC = 950, it.NFI_PIS_PPIS = 1.65, it.NFI_PIS_VPIS = 15.68;
    it.NFI_COFINS_CST = "01", it.NFI_COFINS_TIPO_CALCULO = 0, it.NFI_COFINS_VBC = 950, it.NFI_COFINS_PCOFINS = 7.6;
    it.NFI_COFINS_VCOFINS = 72.20;
    return it;
}

// The same item with ICMS ST (CST 10): base 1,200.00 at 18 %, 45.00 after the deduction of its
// own 171.00.
ItemNotaFiscal comST()
{
    ItemNotaFiscal it = escrito();
    it.NFI_ICMS_CST = "10", it.NFI_ICMS_MODBCST = 4, it.NFI_ICMS_PMVAST = 26.3158;
    it.NFI_ICMS_VBCST = 1200, it.NFI_ICMS_PICMSST = 18, it.NFI_ICMS_VICMSST = 45;
    return it;
}

struct Caso {
    const char* nome;
    std::function<ItemNotaFiscal()> item;
    // What the clerk changes in the row, and the input left afterwards (none: only opened).
    std::function<void(ItemNotaFiscal&)> digitar;
    const char* coluna;
    // The columns expected to differ from the item as written, and their values (null: blank).
    std::vector<std::pair<const char*, Num>> esperados;
};

TEST(ImpostoEscrito, OQueOEscrivaoMudaEOQueSegue)
{
    const Num nulo;
    const std::vector<Caso> casos = {
        {"só aberto", escrito, {}, nullptr, {}},
        {"CFOP trocado", escrito, [](auto& i) { i.NFI_CFOP = 2102; }, "NFI_CFOP", {}},
        {"uma base deixada como estava", escrito, {}, "NFI_PIS_VBC", {}},
        {"uma situação que leva as mesmas colunas", escrito, [](auto& i) { i.NFI_ICMS_CST = "90"; }, "NFI_ICMS_CST", {}},
        {"uma situação sem ICMS próprio", escrito, [](auto& i) { i.NFI_ICMS_CST = "40"; }, "NFI_ICMS_CST",
         {{"NFI_ICMS_MODBC", nulo}, {"NFI_ICMS_VBC", nulo}, {"NFI_ICMS_PICMS", nulo}, {"NFI_ICMS_VICMS", nulo}}},
        {"IPI na base marcado", escrito, [](auto& i) { i.NFI_ICMS_IPI_INCLUSO = "N"; }, "NFI_ICMS_IPI_INCLUSO", {}},
        {"valor do ICMS digitado", escrito, [](auto& i) { i.NFI_ICMS_VICMS = 100; }, "NFI_ICMS_VICMS",
         {{"NFI_ICMS_VICMS", 100}}},
        {"base do ICMS", escrito, [](auto& i) { i.NFI_ICMS_VBC = 900; }, "NFI_ICMS_VBC",
         {{"NFI_ICMS_VBC", 900}, {"NFI_ICMS_VICMS", 162}}},
        {"alíquota do ICMS", escrito, [](auto& i) { i.NFI_ICMS_PICMS = 12; }, "NFI_ICMS_PICMS",
         {{"NFI_ICMS_PICMS", 12}, {"NFI_ICMS_VICMS", 114}}},
        {"redução da base", escrito, [](auto& i) { i.NFI_ICMS_PREDBC = 10; }, "NFI_ICMS_PREDBC",
         {{"NFI_ICMS_PREDBC", 10}, {"NFI_ICMS_VBC", 855}, {"NFI_ICMS_VICMS", 153.9}}},
        {"base do PIS", escrito, [](auto& i) { i.NFI_PIS_VBC = 900; }, "NFI_PIS_VBC",
         {{"NFI_PIS_VBC", 900}, {"NFI_PIS_VPIS", 14.85}}},
        {"base do IPI", escrito, [](auto& i) { i.NFI_IPI_VBC = 800; }, "NFI_IPI_VBC",
         {{"NFI_IPI_VBC", 800}, {"NFI_IPI_VIPI", 80}}},
        {"PIS sem incidência", escrito, [](auto& i) { i.NFI_PIS_CST = "06"; }, "NFI_PIS_CST",
         {{"NFI_PIS_VBC", nulo}, {"NFI_PIS_PPIS", nulo}, {"NFI_PIS_VPIS", nulo}}},
        {"base da ST (a dedução fica)", comST, [](auto& i) { i.NFI_ICMS_VBCST = 1300; }, "NFI_ICMS_VBCST",
         {{"NFI_ICMS_VBCST", 1300}, {"NFI_ICMS_VICMSST", 63}}},
        {"quantidade", escrito, [](auto& i) { i.NFI_QCOM = 9; }, "NFI_QCOM",
         {{"NFI_QCOM", 9}, {"NFI_VPROD", 900}, {"NFI_QTRIB", 9}, {"NFI_ICMS_VBC", 850}, {"NFI_ICMS_VICMS", 153},
          {"NFI_IPI_VBC", 900}, {"NFI_IPI_VIPI", 90}, {"NFI_PIS_VBC", 850}, {"NFI_PIS_VPIS", 14.03},
          {"NFI_COFINS_VBC", 850}, {"NFI_COFINS_VCOFINS", 64.6}}},
        {"frete (fora da base do IPI)", escrito, [](auto& i) { i.NFI_VFRETE = 20; }, "NFI_VFRETE",
         {{"NFI_VFRETE", 20}, {"NFI_ICMS_VBC", 970}, {"NFI_ICMS_VICMS", 174.6}, {"NFI_PIS_VBC", 970},
          {"NFI_PIS_VPIS", 16.01}, {"NFI_COFINS_VBC", 970}, {"NFI_COFINS_VCOFINS", 73.72}}},
        {"quantidade de um item com ST", comST, [](auto& i) { i.NFI_QCOM = 9; }, "NFI_QCOM",
         {{"NFI_QCOM", 9}, {"NFI_VPROD", 900}, {"NFI_QTRIB", 9}, {"NFI_ICMS_VBC", 850}, {"NFI_ICMS_VICMS", 153},
          // the MVA base follows the operation (with the IPI from before the change): -100 x 1.263158
          {"NFI_ICMS_VBCST", 1073.68}, {"NFI_ICMS_VICMSST", 40.26},
          {"NFI_IPI_VBC", 900}, {"NFI_IPI_VIPI", 90}, {"NFI_PIS_VBC", 850}, {"NFI_PIS_VPIS", 14.03},
          {"NFI_COFINS_VBC", 850}, {"NFI_COFINS_VCOFINS", 64.6}}},
    };
    const ContextoTributacao ctx;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ItemNotaFiscal antes = c.item();
        ItemNotaFiscal it = antes;
        CalculoImpostoItem calc(it, ctx);
        calc.ValoresEscritos = true;
        calc.AoAbrirItemExistente();
        if (c.digitar)
            c.digitar(it);
        if (c.coluna == QLatin1String("NFI_ICMS_IPI_INCLUSO"))
            calc.AoAlterarIPIIncluso();
        else if (c.coluna)
            calc.AoSairCampo(QLatin1String(c.coluna));
        for (const ColunaItem& col : ColunasItem()) {
            const QVariant obtido = col.Ler(it);
            QVariant esperado = col.Ler(antes);
            for (const auto& [nome, valor] : c.esperados)
                if (QLatin1String(nome) == QLatin1String(col.nome))
                    esperado = valor ? QVariant(*valor) : QVariant();
            if (c.digitar && c.coluna && QLatin1String(col.nome) == QLatin1String(c.coluna) && esperado == col.Ler(antes)) {
                ItemNotaFiscal digitado = antes;
                c.digitar(digitado);
                esperado = col.Ler(digitado);
            }
            if (esperado.typeId() == QMetaType::Double && obtido.isValid())
                // At the cents the note carries (the rates at their four places).
                EXPECT_NEAR(obtido.toDouble(), esperado.toDouble(), 0.005) << col.nome;
            else
                EXPECT_EQ(obtido, esperado) << col.nome;
        }
    }
}

// What opening a written item opens to the clerk: the inputs of its situations, as for any item,
// with nothing worked out; the program's own notes still open as their rules give them.
TEST(ImpostoEscrito, AbrirMostraAsEntradasDasSituacoesSemCalcular)
{
    const ContextoTributacao ctx;
    ItemNotaFiscal it = escrito();
    CalculoImpostoItem calc(it, ctx);
    calc.ValoresEscritos = true;
    calc.AoAbrirItemExistente();
    for (const char* c : {"NFI_ICMS_VBC", "NFI_ICMS_PICMS", "NFI_ICMS_VICMS", "NFI_IPI_VBC", "NFI_IPI_PIPI", "NFI_PIS_VBC",
                          "NFI_PIS_PPIS", "NFI_COFINS_VBC", PAGINA_ICMS})
        EXPECT_TRUE(calc.Habilitado(QLatin1String(c))) << c;
    for (const char* c : {"NFI_ICMS_VBCST", "NFI_IPI_QUNID", "NFI_PIS_QBCPROD", PAGINA_ISSQN})
        EXPECT_FALSE(calc.Habilitado(QLatin1String(c))) << c;
    EXPECT_EQ(calc.RotuloSituacao(), "CST");
    EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 950);

    // The program's rules: the IPI in the base, the discount out of the PIS and COFINS bases.
    ItemNotaFiscal proprio = escrito();
    CalculoImpostoItem regras(proprio, ctx);
    regras.AoAbrirItemExistente();
    EXPECT_DOUBLE_EQ(*proprio.NFI_ICMS_VBC, 1050);
    EXPECT_DOUBLE_EQ(*proprio.NFI_ICMS_VICMS, 189);
    EXPECT_DOUBLE_EQ(*proprio.NFI_PIS_VPIS, 16.5);
    EXPECT_DOUBLE_EQ(*proprio.NFI_COFINS_VCOFINS, 76);
}

} // namespace imposto_escrito_test
