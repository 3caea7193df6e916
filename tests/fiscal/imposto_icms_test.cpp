// ICMS of an invoice item by CST and CSOSN, the interstate sharing, and which columns each code
// blanks and which inputs it enables.
#include "fiscal/calculo_imposto_item.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

using namespace zel::fiscal;

namespace imposto_icms_test {

// The ICMS columns of the item (the short names the tables below use).
const QStringList kICMS = {"ORIG", "CST", "CSOSN", "MODBC", "PREDBC", "VBC", "PICMS", "VICMS",
                           "MOTDESICMS", "VICMSDESON", "VICMSOP", "PDIF", "VICMSDIF", "PCREDSN",
                           "VCREDICMSSN", "IPI_INCLUSO", "MODBCST", "PMVAST", "PREDBCST", "VBCST",
                           "PICMSST", "VICMSST", "VBCSTRET", "VICMSSTRET", "PBCOP", "UFST",
                           "VBCSTDEST", "VICMSSTDEST", "PICMSAUXILIAR"};

QString col(const QString& curto) { return QStringLiteral("NFI_ICMS_") + curto; }

ItemNotaFiscal item(int crt, const QString& codigo)
{
    ItemNotaFiscal it;
    it.NFI_CALCULO_AUTOMATICO = QStringLiteral("S");
    it.NFI_TIPO_TRIBUTACAO = 0;
    it.NFI_CRT = crt;
    (crt == 1 ? it.NFI_ICMS_CSOSN : it.NFI_ICMS_CST) = codigo;
    return it;
}

ContextoTributacao semPartilha() { return ContextoTributacao{}; }

// ---- amounts ------------------------------------------------------------------------------

struct CasoICMS {
    const char* nome;
    int crt;
    const char* codigo;
    std::function<void(ItemNotaFiscal&)> preparar;
    std::function<void(const ItemNotaFiscal&, double base)> conferir;
};

// The sharing base b that the calculation hands on, seen through the sharing itself: with every
// rate at 100 % of a 0 % interstate rate the destination base is b.
ContextoTributacao partilhaAtiva()
{
    ContextoTributacao c;
    c.FCalcularICMSUFDestino = "S";
    c.FUFOrigem = "SP";
    c.FUFDestino = "MG";
    c.FTipoNotaFiscal = 1;
    c.FDestinoOperacao = 2;
    c.FConsumidorFinal = 1;
    c.FIndicadorIE = 9;
    return c;
}

void op(ItemNotaFiscal& it, double prod, double frete, double seg, double desc, double outro, double ipi)
{
    it.NFI_VPROD = prod, it.NFI_VFRETE = frete, it.NFI_VSEG = seg, it.NFI_VDESC = desc,
    it.NFI_VOUTRO = outro, it.NFI_IPI_VIPI = ipi;
}

TEST(ImpostoICMS, ValoresPorCodigo)
{
    const std::vector<CasoICMS> casos = {
        {"CST 00 com IPI na base (Sim)", 3, "00",
         [](ItemNotaFiscal& it) { op(it, 100, 10, 0, 5, 0, 10); it.NFI_ICMS_IPI_INCLUSO = "S"; it.NFI_ICMS_PICMS = 18; },
         [](const ItemNotaFiscal& it, double b) { EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 115); EXPECT_NEAR(*it.NFI_ICMS_VICMS, 20.7, 1e-9); EXPECT_DOUBLE_EQ(b, 115); }},
        {"CST 00 sem IPI na base (Não)", 3, "00",
         [](ItemNotaFiscal& it) { op(it, 100, 10, 0, 5, 0, 10); it.NFI_ICMS_IPI_INCLUSO = "N"; },
         [](const ItemNotaFiscal& it, double) { EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 105); }},
        {"CST 00 com o seletor vazio", 2, "00",
         [](ItemNotaFiscal& it) { op(it, 100, 10, 0, 5, 0, 10); },
         [](const ItemNotaFiscal& it, double) { EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 115); }},
        {"CST 20 reduz a base digitada", 3, "20",
         [](ItemNotaFiscal& it) { op(it, 1000, 0, 0, 0, 0, 0); it.NFI_ICMS_IPI_INCLUSO = "S"; it.NFI_ICMS_PREDBC = 40; it.NFI_ICMS_PICMS = 18; it.NFI_ICMS_VBC = 12345; },
         [](const ItemNotaFiscal& it, double b) { EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 600); EXPECT_NEAR(*it.NFI_ICMS_VICMS, 108, 1e-9); EXPECT_DOUBLE_EQ(b, 600); }},
        {"CST 10 sem MVA mantém a base ST digitada", 3, "10",
         [](ItemNotaFiscal& it) { op(it, 100, 0, 0, 0, 0, 0); it.NFI_ICMS_IPI_INCLUSO = "S"; it.NFI_ICMS_PICMS = 10; it.NFI_ICMS_MODBCST = 0; it.NFI_ICMS_VBCST = 200; it.NFI_ICMS_PICMSST = 18; },
         [](const ItemNotaFiscal& it, double b) { EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBCST, 200); EXPECT_NEAR(*it.NFI_ICMS_VICMSST, 36 - 10, 1e-9); EXPECT_DOUBLE_EQ(b, 100); }},
        {"CST 10 leva o IPI à base ST mesmo em Não", 3, "10",
         [](ItemNotaFiscal& it) { op(it, 100, 0, 0, 0, 0, 10); it.NFI_ICMS_IPI_INCLUSO = "N"; it.NFI_ICMS_PICMS = 10; it.NFI_ICMS_MODBCST = 4; it.NFI_ICMS_PMVAST = 50; it.NFI_ICMS_PREDBCST = 10; it.NFI_ICMS_PICMSST = 20; },
         [](const ItemNotaFiscal& it, double) {
             EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 100);
             EXPECT_NEAR(*it.NFI_ICMS_VBCST, 110 * 1.5 * 0.9, 1e-9);
             EXPECT_NEAR(*it.NFI_ICMS_VICMSST, 148.5 * 0.2 - 10, 1e-9);
         }},
        {"CST 11 não reduz a base própria", 3, "11",
         [](ItemNotaFiscal& it) { op(it, 100, 0, 0, 0, 0, 0); it.NFI_ICMS_IPI_INCLUSO = "S"; it.NFI_ICMS_PREDBC = 50; it.NFI_ICMS_PICMS = 10; },
         [](const ItemNotaFiscal& it, double b) { EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 100); EXPECT_DOUBLE_EQ(b, 100); }},
        {"CST 70 monta a base ST sobre a base reduzida", 3, "70",
         [](ItemNotaFiscal& it) { op(it, 200, 0, 0, 0, 0, 0); it.NFI_ICMS_IPI_INCLUSO = "S"; it.NFI_ICMS_PREDBC = 50; it.NFI_ICMS_PICMS = 10; it.NFI_ICMS_MODBCST = 4; it.NFI_ICMS_PMVAST = 40; it.NFI_ICMS_PICMSST = 20; },
         [](const ItemNotaFiscal& it, double b) {
             EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 100);
             EXPECT_NEAR(*it.NFI_ICMS_VBCST, 140, 1e-9);
             EXPECT_NEAR(*it.NFI_ICMS_VICMSST, 28 - 10, 1e-9);
             EXPECT_DOUBLE_EQ(b, 100);
         }},
        {"CST 30 sem seletor não deduz nada e não partilha", 3, "30",
         [](ItemNotaFiscal& it) { op(it, 100, 0, 0, 0, 0, 0); it.NFI_ICMS_PICMSAUXILIAR = 12; it.NFI_ICMS_MODBCST = 4; it.NFI_ICMS_PMVAST = 0; it.NFI_ICMS_PICMSST = 18; it.NFI_ICMS_VBC = 7; },
         [](const ItemNotaFiscal& it, double b) { EXPECT_NEAR(*it.NFI_ICMS_VICMSST, 18, 1e-9); EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 7); EXPECT_FALSE(it.NFI_ICMS_VICMS); EXPECT_DOUBLE_EQ(b, 0); }},
        {"CST 30 em Sim deduz a alíquota auxiliar", 3, "30",
         [](ItemNotaFiscal& it) { op(it, 100, 0, 0, 0, 0, 0); it.NFI_ICMS_IPI_INCLUSO = "S"; it.NFI_ICMS_PICMSAUXILIAR = 12; it.NFI_ICMS_MODBCST = 4; it.NFI_ICMS_PMVAST = 0; it.NFI_ICMS_PICMSST = 18; },
         [](const ItemNotaFiscal& it, double b) { EXPECT_NEAR(*it.NFI_ICMS_VICMSST, 6, 1e-9); EXPECT_DOUBLE_EQ(b, 100); }},
        {"CST 51 arredonda cada valor antes de subtrair", 3, "51",
         [](ItemNotaFiscal& it) { op(it, 100.04, 0, 0, 0, 0, 0); it.NFI_ICMS_IPI_INCLUSO = "S"; it.NFI_ICMS_PICMS = 10; it.NFI_ICMS_PDIF = 20.05; },
         [](const ItemNotaFiscal& it, double) {
             EXPECT_NEAR(*it.NFI_ICMS_VICMSOP, 10.004, 1e-9);
             EXPECT_NEAR(*it.NFI_ICMS_VICMSDIF, 2.005802, 1e-9);
             EXPECT_NEAR(*it.NFI_ICMS_VICMS, 7.99, 1e-12);
         }},
        {"CST 51 empata no meio e vai ao par", 3, "51",
         // 10.125 and 5.0625 are exact binary values: half-even gives 10.12 and 5.06 (half-up 10.13).
         [](ItemNotaFiscal& it) { op(it, 20.25, 0, 0, 0, 0, 0); it.NFI_ICMS_IPI_INCLUSO = "S"; it.NFI_ICMS_PICMS = 50; it.NFI_ICMS_PDIF = 50; },
         [](const ItemNotaFiscal& it, double) { EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VICMSOP, 10.125); EXPECT_NEAR(*it.NFI_ICMS_VICMS, 5.06, 1e-12); }},
        {"CST 40 não grava nada e partilha a base", 3, "40",
         [](ItemNotaFiscal& it) { op(it, 100, 0, 0, 0, 0, 5); it.NFI_ICMS_IPI_INCLUSO = "N"; },
         [](const ItemNotaFiscal& it, double b) { EXPECT_FALSE(it.NFI_ICMS_VBC); EXPECT_FALSE(it.NFI_ICMS_VICMS); EXPECT_DOUBLE_EQ(b, 100); }},
        {"CSOSN 101 crédito sobre o valor da operação", 1, "101",
         [](ItemNotaFiscal& it) { op(it, 200, 0, 0, 0, 0, 0); it.NFI_ICMS_IPI_INCLUSO = "S"; it.NFI_ICMS_PCREDSN = 2.5; },
         [](const ItemNotaFiscal& it, double b) { EXPECT_NEAR(*it.NFI_ICMS_VCREDICMSSN, 5, 1e-12); EXPECT_DOUBLE_EQ(b, 200); }},
        {"CSOSN 101 sem seletor: operação 0", 1, "101",
         [](ItemNotaFiscal& it) { op(it, 200, 0, 0, 0, 0, 0); it.NFI_ICMS_PCREDSN = 2.5; },
         [](const ItemNotaFiscal& it, double b) { EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VCREDICMSSN, 0); EXPECT_DOUBLE_EQ(b, 0); }},
        {"CSOSN 201 crédito, base ST e dedução auxiliar", 1, "201",
         [](ItemNotaFiscal& it) { op(it, 100, 0, 0, 0, 0, 10); it.NFI_ICMS_IPI_INCLUSO = "N"; it.NFI_ICMS_PCREDSN = 2; it.NFI_ICMS_PICMSAUXILIAR = 12; it.NFI_ICMS_MODBCST = 4; it.NFI_ICMS_PMVAST = 100; it.NFI_ICMS_PICMSST = 18; },
         [](const ItemNotaFiscal& it, double b) {
             EXPECT_NEAR(*it.NFI_ICMS_VCREDICMSSN, 2, 1e-12);
             EXPECT_NEAR(*it.NFI_ICMS_VBCST, 220, 1e-9);
             EXPECT_NEAR(*it.NFI_ICMS_VICMSST, 39.6 - 12, 1e-9);
             EXPECT_DOUBLE_EQ(b, 100);
         }},
        {"CSOSN 900 base própria reduzida", 1, "900",
         [](ItemNotaFiscal& it) { op(it, 100, 0, 0, 0, 0, 0); it.NFI_ICMS_IPI_INCLUSO = "S"; it.NFI_ICMS_PCREDSN = 1; it.NFI_ICMS_PREDBC = 20; it.NFI_ICMS_PICMS = 10; },
         [](const ItemNotaFiscal& it, double b) { EXPECT_NEAR(*it.NFI_ICMS_VCREDICMSSN, 1, 1e-12); EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 80); EXPECT_NEAR(*it.NFI_ICMS_VICMS, 8, 1e-12); EXPECT_DOUBLE_EQ(b, 80); }},
        {"CSOSN 102 partilha o valor da operação", 1, "102",
         [](ItemNotaFiscal& it) { op(it, 100, 0, 0, 0, 0, 0); it.NFI_ICMS_IPI_INCLUSO = "S"; },
         [](const ItemNotaFiscal&, double b) { EXPECT_DOUBLE_EQ(b, 100); }},
        {"CSOSN 500 partilha 0", 1, "500",
         [](ItemNotaFiscal& it) { op(it, 100, 0, 0, 0, 0, 0); it.NFI_ICMS_IPI_INCLUSO = "S"; },
         [](const ItemNotaFiscal&, double b) { EXPECT_DOUBLE_EQ(b, 0); }},
    };
    for (const CasoICMS& c : casos) {
        SCOPED_TRACE(c.nome);
        ItemNotaFiscal it = item(c.crt, QString::fromLatin1(c.codigo));
        c.preparar(it);
        ContextoTributacao ctx = partilhaAtiva();
        // Destination rate 100, interstate 0, share 100: the destination share equals b.
        it.NFI_ICMS_DIFAL_PICMSUFDEST = 100;
        it.NFI_ICMS_DIFAL_PICMSINTER = 0;
        it.NFI_ICMS_DIFAL_PICMSINTERPART = 100;
        CalculoImpostoItem calc(it, ctx);
        calc.CalcularICMSItem();
        ASSERT_TRUE(it.NFI_ICMS_DIFAL_VBCUFDEST);
        c.conferir(it, *it.NFI_ICMS_DIFAL_VBCUFDEST);
    }
}

TEST(ImpostoICMS, PartilhaComOEstadoDeDestino)
{
    struct Caso {
        const char* nome;
        std::function<void(ContextoTributacao&)> contexto;
        int crt;
        double partilha;
        bool calcula;
        double fcp, destino, remetente;
    };
    const std::vector<Caso> casos = {
        {"SP para MG, CRT 3, partilha 100 %", [](ContextoTributacao&) {}, 3, 100, true, 20, 60, 0},
        {"partilha 60 %, CRT 3", [](ContextoTributacao&) {}, 3, 60, true, 20, 36, 24},
        {"partilha 60 %, CRT 1", [](ContextoTributacao&) {}, 1, 60, true, 20, 36, 0},
        {"mesmo estado", [](ContextoTributacao& c) { c.FUFDestino = "SP"; }, 3, 100, false, 0, 0, 0},
        {"nota de entrada", [](ContextoTributacao& c) { c.FTipoNotaFiscal = 0; }, 3, 100, false, 0, 0, 0},
        {"operação interna", [](ContextoTributacao& c) { c.FDestinoOperacao = 1; }, 3, 100, false, 0, 0, 0},
        {"parâmetro vazio vale N", [](ContextoTributacao& c) { c.FCalcularICMSUFDestino = ""; }, 3, 100, false, 0, 0, 0},
        {"contribuinte", [](ContextoTributacao& c) { c.FIndicadorIE = 1; }, 3, 100, false, 0, 0, 0},
        {"não consumidor final", [](ContextoTributacao& c) { c.FConsumidorFinal = 0; }, 3, 100, false, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // CST 40 hands the whole operation value (1000) on to the sharing; CSOSN 102 the same.
        ItemNotaFiscal it = item(c.crt, c.crt == 1 ? "102" : "40");
        op(it, 1000, 0, 0, 0, 0, 0);
        it.NFI_ICMS_IPI_INCLUSO = "S";
        it.NFI_ICMS_DIFAL_PICMSUFDEST = 18;
        it.NFI_ICMS_DIFAL_PICMSINTER = 12;
        it.NFI_ICMS_DIFAL_PICMSINTERPART = c.partilha;
        it.NFI_ICMS_DIFAL_PFCPUFDEST = 2;
        ContextoTributacao ctx = partilhaAtiva();
        c.contexto(ctx);
        CalculoImpostoItem calc(it, ctx);
        calc.CalcularICMSItem();
        if (!c.calcula) {
            EXPECT_FALSE(it.NFI_ICMS_DIFAL_VBCUFDEST);
            EXPECT_FALSE(it.NFI_ICMS_DIFAL_VFCPUFDEST);
            EXPECT_FALSE(it.NFI_ICMS_DIFAL_VICMSUFDEST);
            EXPECT_FALSE(it.NFI_ICMS_DIFAL_VICMSUFREMET);
            continue;
        }
        EXPECT_DOUBLE_EQ(*it.NFI_ICMS_DIFAL_VBCUFDEST, 1000);
        EXPECT_NEAR(*it.NFI_ICMS_DIFAL_VFCPUFDEST, c.fcp, 1e-9);
        EXPECT_NEAR(*it.NFI_ICMS_DIFAL_VICMSUFDEST, c.destino, 1e-9);
        EXPECT_NEAR(*it.NFI_ICMS_DIFAL_VICMSUFREMET, c.remetente, 1e-9);
    }
}

TEST(ImpostoICMS, GrupoInterestadualVisivelSemCompararEstados)
{
    ItemNotaFiscal it = item(3, "00");
    ContextoTributacao ctx = partilhaAtiva();
    ctx.FUFDestino = ctx.FUFOrigem;
    EXPECT_TRUE(CalculoImpostoItem(it, ctx).ExibirICMSInterestadual());
    ctx.FTipoNotaFiscal = 0;
    EXPECT_FALSE(CalculoImpostoItem(it, ctx).ExibirICMSInterestadual());
}

// ---- blanking and enabling ----------------------------------------------------------------

TEST(ImpostoICMS, ColunasMantidasEEntradasHabilitadasPorCodigo)
{
    struct Caso {
        int crt;
        QStringList codigos;
        QStringList mantidas;    // the ICMS columns still filled after the blanking
        QStringList habilitadas; // the ICMS inputs enabled
    };
    const QStringList st = {"MODBCST", "PMVAST", "PREDBCST", "VBCST", "PICMSST", "VICMSST"};
    const std::vector<Caso> casos = {
        {3, {"00", "10"},
         QStringList{"ORIG", "CST", "MODBC", "VBC", "PICMS", "VICMS", "IPI_INCLUSO", "PICMSAUXILIAR"} + st, {}},
        {3, {"11", "41", "91"},
         QStringList{"ORIG", "CST", "MODBC", "PREDBC", "VBC", "PICMS", "VICMS", "IPI_INCLUSO", "PBCOP", "UFST", "PICMSAUXILIAR"} + st, {}},
        {3, {"20"},
         {"ORIG", "CST", "MODBC", "PREDBC", "VBC", "PICMS", "VICMS", "MOTDESICMS", "VICMSDESON", "IPI_INCLUSO", "PICMSAUXILIAR"},
         {"MODBC", "VBC", "PICMS", "VICMS", "PREDBC", "IPI_INCLUSO", "MOTDESICMS", "VICMSDESON"}},
        {3, {"30"},
         QStringList{"ORIG", "CST", "MOTDESICMS", "VICMSDESON", "IPI_INCLUSO", "PICMSAUXILIAR"} + st,
         QStringList{"IPI_INCLUSO", "MOTDESICMS", "VICMSDESON"} + st},
        {3, {"40", "50"}, {"ORIG", "CST", "MOTDESICMS", "VICMSDESON", "IPI_INCLUSO", "PICMSAUXILIAR"},
         {"MOTDESICMS", "VICMSDESON"}},
        {3, {"42"},
         {"ORIG", "CST", "MOTDESICMS", "VICMSDESON", "IPI_INCLUSO", "VBCSTRET", "VICMSSTRET", "VBCSTDEST", "VICMSSTDEST", "PICMSAUXILIAR"},
         {"VBCSTRET", "VICMSSTRET", "VBCSTDEST", "VICMSSTDEST"}},
        {3, {"51"},
         {"ORIG", "CST", "MODBC", "PREDBC", "VBC", "PICMS", "VICMS", "VICMSOP", "PDIF", "VICMSDIF", "IPI_INCLUSO", "PICMSAUXILIAR"},
         {"MODBC", "VBC", "PICMS", "VICMS", "PREDBC", "IPI_INCLUSO", "VICMSOP", "PDIF", "VICMSDIF"}},
        {3, {"60"}, {"ORIG", "CST", "IPI_INCLUSO", "VBCST", "VICMSST", "VBCSTRET", "VICMSSTRET", "PICMSAUXILIAR"},
         {"VBCSTRET", "VICMSSTRET"}},
        {3, {"70"},
         QStringList{"ORIG", "CST", "MODBC", "PREDBC", "VBC", "PICMS", "VICMS", "MOTDESICMS", "VICMSDESON", "IPI_INCLUSO", "PICMSAUXILIAR"} + st,
         QStringList{"MODBC", "VBC", "PICMS", "PREDBC", "VICMS", "IPI_INCLUSO", "MOTDESICMS", "VICMSDESON"} + st},
        {3, {"90"},
         QStringList{"ORIG", "CST", "MODBC", "PREDBC", "VBC", "PICMS", "VICMS", "MOTDESICMS", "VICMSDESON", "IPI_INCLUSO",
                     "VBCSTRET", "VICMSSTRET", "PBCOP", "UFST", "PICMSAUXILIAR"} + st,
         QStringList{"MODBC", "VBC", "PICMS", "PREDBC", "VICMS", "MOTDESICMS", "VICMSDESON"} + st},
        {3, {"99"}, kICMS, {}},
        {1, {"101"}, {"ORIG", "CSOSN", "PCREDSN", "VCREDICMSSN", "IPI_INCLUSO", "PICMSAUXILIAR"},
         {"PCREDSN", "VCREDICMSSN", "IPI_INCLUSO"}},
        {1, {"102", "103", "300", "400"}, {"ORIG", "CSOSN", "IPI_INCLUSO", "PICMSAUXILIAR"}, {}},
        {1, {"201"}, QStringList{"ORIG", "CSOSN", "PCREDSN", "VCREDICMSSN", "IPI_INCLUSO", "PICMSAUXILIAR"} + st,
         QStringList{"PCREDSN", "VCREDICMSSN", "IPI_INCLUSO"} + st},
        {1, {"202", "203"}, QStringList{"ORIG", "CSOSN", "IPI_INCLUSO", "PICMSAUXILIAR"} + st,
         QStringList{"IPI_INCLUSO"} + st},
        {1, {"500"}, {"ORIG", "CSOSN", "IPI_INCLUSO", "VBCSTRET", "VICMSSTRET", "PICMSAUXILIAR"},
         {"VBCSTRET", "VICMSSTRET"}},
        {1, {"900"},
         QStringList{"ORIG", "CST", "CSOSN", "MODBC", "PREDBC", "VBC", "PICMS", "VICMS", "PCREDSN", "VCREDICMSSN", "IPI_INCLUSO", "PICMSAUXILIAR"} + st,
         QStringList{"MODBC", "PREDBC", "VBC", "PICMS", "VICMS", "PCREDSN", "VCREDICMSSN", "IPI_INCLUSO"} + st},
    };
    const ContextoTributacao ctx;
    for (const Caso& c : casos) {
        for (const QString& codigo : c.codigos) {
            SCOPED_TRACE(codigo.toStdString());
            ItemNotaFiscal it;
            for (const QString& k : kICMS)
                ColunaPorNome(col(k))->Definir(it, QStringLiteral("1"));
            it.NFI_CRT = c.crt;
            (c.crt == 1 ? it.NFI_ICMS_CSOSN : it.NFI_ICMS_CST) = codigo;
            CalculoImpostoItem calc(it, ctx);
            calc.DesabilitarCamposICMS();
            calc.HabilitarCamposICMS();
            calc.LimparCamposICMS();

            QStringList mantidas;
            for (const QString& k : kICMS)
                if (!ColunaPorNome(col(k))->Nulo(it))
                    mantidas << k;
            QStringList esperadas = c.mantidas;
            esperadas.sort();
            mantidas.sort();
            EXPECT_EQ(mantidas.join(' ').toStdString(), esperadas.join(' ').toStdString());

            if (codigo == QLatin1StringView("99"))
                continue;
            QStringList habilitadas;
            for (const QString& k : kICMS)
                if (calc.Habilitado(col(k)))
                    habilitadas << k;
            QStringList hab = c.habilitadas;
            if (c.codigos.first() == QLatin1StringView("00"))
                hab = codigo == QLatin1StringView("00")
                          ? QStringList{"MODBC", "VBC", "PICMS", "VICMS", "IPI_INCLUSO"}
                          : QStringList{"MODBC", "VBC", "PICMS", "VICMS", "IPI_INCLUSO"} + st;
            if (c.codigos.first() == QLatin1StringView("11"))
                hab = codigo == QLatin1StringView("41")
                          ? QStringList{"MOTDESICMS", "VICMSDESON"}
                          : QStringList{"MODBC", "VBC", "PICMS", "VICMS", "IPI_INCLUSO", "PREDBC", "PBCOP", "UFST"} + st;
            hab.sort();
            habilitadas.sort();
            EXPECT_EQ(habilitadas.join(' ').toStdString(), hab.join(' ').toStdString());
        }
    }
}

TEST(ImpostoICMS, SemRegimeNadaEhLimpoNemHabilitado)
{
    ItemNotaFiscal it;
    for (const QString& k : kICMS)
        ColunaPorNome(col(k))->Definir(it, QStringLiteral("1"));
    it.NFI_ICMS_CST = "00";
    const ContextoTributacao ctx;
    CalculoImpostoItem calc(it, ctx);
    calc.SequenciaICMS();
    for (const QString& k : kICMS)
        EXPECT_FALSE(ColunaPorNome(col(k))->Nulo(it)) << k.toStdString();
    EXPECT_TRUE(calc.Habilitados().isEmpty());
}

TEST(ImpostoICMS, CalculoManualNaoMudaValoresMasLimpa)
{
    // A CST 20 item typed by hand, moved to CST 00: the CST's blanking runs, no amount changes.
    ItemNotaFiscal it = item(3, "00");
    it.NFI_CALCULO_AUTOMATICO = "N";
    op(it, 100, 0, 0, 0, 0, 0);
    it.NFI_QCOM = 2, it.NFI_VUNCOM = 60;
    it.NFI_ICMS_IPI_INCLUSO = "S";
    it.NFI_ICMS_VBC = 77, it.NFI_ICMS_PICMS = 18, it.NFI_ICMS_VICMS = 13.86, it.NFI_ICMS_PREDBC = 23;
    it.NFI_PIS_CST = "01", it.NFI_PIS_VBC = 50, it.NFI_PIS_PPIS = 1.65, it.NFI_PIS_VPIS = 0.5;
    it.NFI_PIS_QBCPROD = 4;
    it.NFI_IPI_CST = "50", it.NFI_IPI_TIPO_CALCULO = 0, it.NFI_IPI_PIPI = 10, it.NFI_IPI_VIPI = 1;
    ContextoTributacao ctx = partilhaAtiva();
    CalculoImpostoItem calc(it, ctx);

    EXPECT_TRUE(calc.AoSairCampo("NFI_ICMS_CST"));
    EXPECT_FALSE(it.NFI_ICMS_PREDBC);   // blanked by CST 00
    EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBC, 77);
    EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VICMS, 13.86);
    EXPECT_FALSE(it.NFI_ICMS_DIFAL_VBCUFDEST);
    EXPECT_TRUE(calc.Habilitado("NFI_ICMS_VBC"));

    calc.AoSairCampo("NFI_PIS_CST");
    EXPECT_FALSE(it.NFI_PIS_QBCPROD);   // blanked by CST 01
    EXPECT_DOUBLE_EQ(*it.NFI_PIS_VPIS, 0.5);

    // A price change still recomputes the product value and the IPI by percent.
    calc.AoSairCampo("nfi_vuncom");
    EXPECT_DOUBLE_EQ(*it.NFI_VPROD, 120);
    EXPECT_DOUBLE_EQ(*it.NFI_QTRIB, 2);
    EXPECT_DOUBLE_EQ(*it.NFI_IPI_VBC, 120);
    EXPECT_DOUBLE_EQ(*it.NFI_IPI_VIPI, 12);
    EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VICMS, 13.86);
    EXPECT_DOUBLE_EQ(*it.NFI_PIS_VPIS, 0.5);
}

TEST(ImpostoICMS, ForaDeEdicaoNadaEhGravado)
{
    ItemNotaFiscal it = item(3, "20");
    op(it, 100, 0, 0, 0, 0, 0);
    it.NFI_ICMS_PREDBC = 10, it.NFI_ICMS_PICMS = 18, it.NFI_ICMS_VBCST = 3;
    const ContextoTributacao ctx;
    CalculoImpostoItem calc(it, ctx);
    calc.EmEdicao = false;
    calc.SequenciaICMS();
    EXPECT_FALSE(it.NFI_ICMS_VBC);
    EXPECT_DOUBLE_EQ(*it.NFI_ICMS_VBCST, 3);
    EXPECT_DOUBLE_EQ(calc.GetValorOperacao(), 0);
}

} // namespace imposto_icms_test
