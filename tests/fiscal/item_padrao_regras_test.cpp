// Item defaults from the product and the tax rules: the copy rules, with the rule rows and lookups
// given directly (the database reads are tested in item_padrao_banco_test.cpp).
#include "fiscal/item_padrao.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <stdexcept>

using namespace zel::fiscal;

namespace {

const QStringList kSufixos = {
    "IPI_FRETE", "IPI_CLENQ", "IPI_CNPJPROD", "IPI_CSELO", "IPI_QSELO", "IPI_CENQ", "IPI_CST", "IPI_PIPI",
    "ICMS_ORIG", "ICMS_CST", "ICMS_MODBC", "ICMS_PREDBC", "ICMS_PICMS", "ICMS_MOTDESICMS", "ICMS_MODBCST",
    "ICMS_PMVAST", "ICMS_PREDBCST", "ICMS_PICMSST", "ICMS_IPI_INCLUSO", "ICMS_CSOSN", "ICMS_PCREDSN",
    "ISSQN_VALIQ", "ISSQN_CMUNFG", "ISSQN_INDISS", "ISSQN_CMUN", "ISSQN_CPAIS", "ISSQN_INDINCENTIVO",
    "ISSQN_CSERVICO", "ISSQN_CLISTSERV", "ISSQN_NPROCESSO", "ISSQN_CSITTRIB", "PIS_CST", "PIS_PPIS",
    "PISST_PPIS", "COFINS_CST", "COFINS_PCOFINS", "COFINSST_PCOFINS"};

// A product row with every column the copy reads, all null.
QVariantMap produto()
{
    QVariantMap p;
    for (const char* c : {"PTR_NCM", "PTR_TIPO_ITEM", "uni_medida", "valor_proposto", "PTR_TIPO_TRIBUTACAO",
                          "cod_cest", "PTR_CFOP_SAIDA", "PTR_CFOP_ENTRADA", "PTR_TRT_ID_SAIDA",
                          "PTR_TRT_ID_ENTRADA", "PTR_TCI_ID_SAIDA", "PTR_TCI_ID_ENTRADA",
                          "PTR_S_ICMS_PFCP", "PTR_S_ICMS_PALIQUOTA_DESTINO"})
        p.insert(c, QVariant());
    for (const QString& s : kSufixos) {
        p.insert("PTR_S_" + s, QVariant());
        p.insert("PTR_E_" + s, QVariant());
    }
    p["PTR_NCM"] = "84716052", p["PTR_TIPO_ITEM"] = "00", p["uni_medida"] = "UN", p["valor_proposto"] = 12.5;
    p["PTR_TIPO_TRIBUTACAO"] = 0, p["cod_cest"] = "2106400", p["PTR_CFOP_SAIDA"] = 5102, p["PTR_CFOP_ENTRADA"] = 1102;
    return p;
}

QVariantMap linhaEstado(const QString& prefixo)
{
    QVariantMap m;
    for (const char* s : {"CFO_ID", "ICMS_ORIG", "ICMS_CST", "ICMS_MODBC", "ICMS_PREDBC", "ICMS_PICMS",
                          "ICMS_PINTERESTADUAL", "ICMS_MOTDESICMS", "ICMS_MODBCST", "ICMS_PMVAST",
                          "ICMS_PREDBCST", "ICMS_PICMSST", "ICMS_IPI_INCLUSO", "ICMS_CSOSN", "ICMS_PCREDSN",
                          "ICMS_PFCP", "ICMS_PALIQUOTA_DESTINO"})
        m.insert(prefixo + s, QVariant());
    return m;
}

QVariantMap regra()
{
    QVariantMap r;
    r.insert("TRT_TIPO_TRIBUTACAO", 0);
    r.insert("TRT_CFOP", QVariant());
    for (const QString& s : kSufixos)
        if (!s.startsWith("ICMS_"))
            r.insert("TRT_" + s, QVariant());
    return r;
}

struct Cenario {
    QVariantMap produto = ::produto();
    std::optional<QVariantMap> r, s, t;
    QString tipo = "C";
    QStringList consultas;   // which lookups ran
    int crt = 3;
};

FontesTributacao fontes(Cenario& c)
{
    FontesTributacao f;
    f.EmpresaUF = "SP";
    f.CRT = c.crt;
    f.TipoTributacao = c.tipo;
    f.Tributacao = [&c](int id) { c.consultas << QString("regra %1").arg(id); return c.r; };
    f.TributacaoICMSUF = [&c](int id, const QString& uf) { c.consultas << QString("estado %1 %2").arg(id).arg(uf); return c.s; };
    f.TributacaoCustICMSUF = [&c](int id, const QString& uf) { c.consultas << QString("cust %1 %2").arg(id).arg(uf); return c.t; };
    f.AliquotaInterestadual = [](const QString& o, const QString& d) { return o == "SP" && d == "MG" ? 12.0 : 7.0; };
    f.PercentualPartilhaDestino = [](int) { return 100.0; };
    f.ProdutoAtualizarEstoque = [](const QVariant&) { return QString("S"); };
    f.CFOPAtualizarEstoque = [](const QVariant&) { return QString("S"); };
    return f;
}

// The item before the defaults: a few values of its own that must survive where nothing is copied.
QVariantMap itemAnterior()
{
    return {{"NFI_PRD_ID", 10}, {"NFI_IPI_PIPI", 4.0}, {"NFI_ICMS_PICMS", 9.0}, {"NFI_ICMS_CST", "99"},
            {"NFI_VUNCOM", 30.0}};
}

void importar(Cenario& c, QVariantMap& item, TTipoNotaFiscal tipo, const QString& uf, int dest, int cf, int ie,
              bool preencher = false)
{
    DestinoParametros d(item);
    ImportarNFIProduto(c.produto, d, tipo, uf, dest, cf, ie, preencher, fontes(c));
}

} // namespace

TEST(ItemPadrao, CopiaPorConfiguracaoEEstado)
{
    struct Caso {
        const char* nome;
        std::function<void(Cenario&)> preparar;
        TTipoNotaFiscal tipo;
        const char* uf;
        int dest, cf, ie;
        std::function<void(const QVariantMap&, const Cenario&)> conferir;
    };
    const auto saida = TTipoNotaFiscal::tnfSaida;
    const auto entrada = TTipoNotaFiscal::tnfEntrada;
    const std::vector<Caso> casos = {
        {"simples, saída: colunas do próprio produto",
         [](Cenario& c) {
             c.tipo = "S";
             c.produto["PTR_S_IPI_CST"] = "50", c.produto["PTR_S_IPI_PIPI"] = 5, c.produto["PTR_S_IPI_FRETE"] = "S";
             c.produto["PTR_S_ICMS_CST"] = "00", c.produto["PTR_S_ICMS_PICMS"] = 18, c.produto["PTR_S_ICMS_ORIG"] = 2;
             c.produto["PTR_S_ICMS_CSOSN"] = "101", c.produto["PTR_S_ICMS_PCREDSN"] = 3;
             c.produto["PTR_S_ICMS_PFCP"] = 2, c.produto["PTR_S_ICMS_PALIQUOTA_DESTINO"] = 18;
             c.produto["PTR_S_PIS_CST"] = "01", c.produto["PTR_S_PIS_PPIS"] = 1.65, c.produto["PTR_S_COFINS_CST"] = "01";
         },
         saida, "MG", 2, 1, 9,
         [](const QVariantMap& i, const Cenario& c) {
             EXPECT_EQ(i["NFI_NCM"], "84716052");
             EXPECT_EQ(i["NFI_UCOM"], "UN");
             EXPECT_EQ(i["NFI_UTRIB"], "UN");
             EXPECT_EQ(i["NFI_CRT"], 3);
             EXPECT_EQ(i["NFI_CFOP"], 5102);
             EXPECT_DOUBLE_EQ(i["NFI_VUNCOM"].toDouble(), 30);   // without the proposed price
             EXPECT_EQ(i["NFI_IPI_CST"], "50");
             EXPECT_EQ(i["NFI_IPI_TIPO_CALCULO"], 0);
             EXPECT_DOUBLE_EQ(i["NFI_IPI_PIPI"].toDouble(), 5);
             EXPECT_EQ(i["NFI_ICMS_ORIG"], 2);
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_PICMS"].toDouble(), 18);   // whatever the states
             EXPECT_EQ(i["NFI_ICMS_CSOSN"], "101");                  // no replacement from the product
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_PCREDSN"].toDouble(), 3);
             EXPECT_FALSE(i.contains("NFI_ICMS_PICMSAUXILIAR"));
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_DIFAL_PFCPUFDEST"].toDouble(), 2);
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_DIFAL_PICMSINTER"].toDouble(), 12);
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_DIFAL_PICMSINTERPART"].toDouble(), 100);
             EXPECT_EQ(i["NFI_PIS_CST"], "01");
             EXPECT_EQ(i["NFI_PISST_TIPO_CALCULO"], 0);
             EXPECT_DOUBLE_EQ(i["NFI_PIS_PPIS"].toDouble(), 1.65);
             EXPECT_FALSE(i.contains("NFI_COFINS_PCOFINS"));
             EXPECT_TRUE(c.consultas.isEmpty());
         }},
        {"simples, entrada: prefixo de entrada, sem diferencial",
         [](Cenario& c) {
             c.tipo = "";   // no value counts as simple
             c.produto["PTR_E_ICMS_CST"] = "90", c.produto["PTR_E_ICMS_PICMS"] = 7;
             c.produto["PTR_S_ICMS_CST"] = "00";
         },
         entrada, "MG", 2, 1, 9,
         [](const QVariantMap& i, const Cenario&) {
             EXPECT_EQ(i["NFI_CFOP"], 1102);
             EXPECT_EQ(i["NFI_ICMS_CST"], "90");
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_PICMS"].toDouble(), 7);
             EXPECT_FALSE(i.contains("NFI_ICMS_DIFAL_PICMSINTER"));
         }},
        {"composta sem regra para a direção: só o básico",
         [](Cenario& c) { c.produto["PTR_TRT_ID_ENTRADA"] = 4; },
         saida, "MG", 2, 1, 9,
         [](const QVariantMap& i, const Cenario& c) {
             EXPECT_EQ(i["NFI_NCM"], "84716052");
             EXPECT_EQ(i["NFI_ICMS_CST"], "99");
             EXPECT_FALSE(i.contains("NFI_IPI_CST"));
             EXPECT_FALSE(i.contains("NFI_PIS_CST"));
             EXPECT_EQ(i["NFI_ATUALIZAR_ESTOQUE"], "S");
             EXPECT_TRUE(c.consultas.isEmpty());
         }},
        {"composta, saída interestadual a contribuinte: linha do estado",
         [](Cenario& c) {
             c.produto["PTR_TRT_ID_SAIDA"] = 7;
             c.r = regra();
             (*c.r)["TRT_IPI_CST"] = "52", (*c.r)["TRT_IPI_PIPI"] = 15, (*c.r)["TRT_IPI_CENQ"] = "301";
             (*c.r)["TRT_PIS_CST"] = "01", (*c.r)["TRT_PIS_PPIS"] = 0.0;
             c.s = linhaEstado("TIC_");
             (*c.s)["TIC_CFO_ID"] = 6403, (*c.s)["TIC_ICMS_CST"] = "30", (*c.s)["TIC_ICMS_ORIG"] = 1;
             (*c.s)["TIC_ICMS_PICMS"] = 18, (*c.s)["TIC_ICMS_PINTERESTADUAL"] = 12, (*c.s)["TIC_ICMS_MODBCST"] = 4;
             (*c.s)["TIC_ICMS_PMVAST"] = 40, (*c.s)["TIC_ICMS_PREDBC"] = 0.0, (*c.s)["TIC_ICMS_IPI_INCLUSO"] = "";
         },
         saida, "MG", 2, 0, 1,
         [](const QVariantMap& i, const Cenario& c) {
             EXPECT_EQ(c.consultas, (QStringList{"regra 7", "estado 7 MG"}));
             EXPECT_EQ(i["NFI_IPI_CST"], "52");
             EXPECT_EQ(i["NFI_IPI_CENQ"], "301");
             EXPECT_DOUBLE_EQ(i["NFI_IPI_PIPI"].toDouble(), 4);   // CST 52 keeps the previous rate
             EXPECT_EQ(i["NFI_CFOP"], 6403);
             EXPECT_EQ(i["NFI_ICMS_CST"], "30");
             EXPECT_EQ(i["NFI_ICMS_ORIG"], 1);
             EXPECT_TRUE(i["NFI_ICMS_PICMS"].isNull());   // CST 30: no ICMS of its own
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_PICMSAUXILIAR"].toDouble(), 12);   // interstate, for the ST
             EXPECT_EQ(i["NFI_ICMS_MODBCST"], 4);
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_PMVAST"].toDouble(), 40);
             EXPECT_FALSE(i.contains("NFI_ICMS_PREDBC"));
             EXPECT_FALSE(i.contains("NFI_ICMS_IPI_INCLUSO"));
             EXPECT_FALSE(i.contains("NFI_ICMS_DIFAL_PICMSINTER"));
             EXPECT_FALSE(i.contains("NFI_PIS_PPIS"));
         }},
        {"composta, consumidor final não contribuinte com CSOSN 101: vira 102",
         [](Cenario& c) {
             c.produto["PTR_TRT_ID_SAIDA"] = 7;
             c.r = regra();
             c.s = linhaEstado("TIC_");
             (*c.s)["TIC_ICMS_CSOSN"] = "101", (*c.s)["TIC_ICMS_PCREDSN"] = 2.5, (*c.s)["TIC_ICMS_PICMS"] = 18;
             (*c.s)["TIC_ICMS_PINTERESTADUAL"] = 12, (*c.s)["TIC_ICMS_PFCP"] = 2, (*c.s)["TIC_ICMS_PALIQUOTA_DESTINO"] = 18;
         },
         saida, "MG", 2, 1, 9,
         [](const QVariantMap& i, const Cenario&) {
             EXPECT_EQ(i["NFI_ICMS_CSOSN"], "102");
             EXPECT_FALSE(i.contains("NFI_ICMS_PCREDSN"));
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_DIFAL_PFCPUFDEST"].toDouble(), 2);
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_DIFAL_PICMSUFDEST"].toDouble(), 18);
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_DIFAL_PICMSINTER"].toDouble(), 12);
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_DIFAL_PICMSINTERPART"].toDouble(), 100);
         }},
        {"composta, regra personalizada sem linha do estado",
         [](Cenario& c) {
             c.produto["PTR_TRT_ID_SAIDA"] = 7, c.produto["PTR_TCI_ID_SAIDA"] = 3;
             c.r = regra();
             c.s = linhaEstado("TIC_");
             (*c.s)["TIC_ICMS_CST"] = "00", (*c.s)["TIC_ICMS_PICMS"] = 18;
         },
         saida, "MG", 2, 1, 9,
         [](const QVariantMap& i, const Cenario&) {
             EXPECT_EQ(i["NFI_ICMS_ORIG"], 0);
             EXPECT_EQ(i["NFI_ICMS_CST"], "99");
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_PICMS"].toDouble(), 9);
             EXPECT_FALSE(i.contains("NFI_ICMS_DIFAL_PFCPUFDEST"));
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_DIFAL_PICMSINTER"].toDouble(), 12);
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_DIFAL_PICMSINTERPART"].toDouble(), 100);
         }},
        {"composta, mesmo estado: alíquota interna, sem diferencial",
         [](Cenario& c) {
             c.produto["PTR_TRT_ID_SAIDA"] = 7;
             c.r = regra();
             c.s = linhaEstado("TIC_");
             (*c.s)["TIC_ICMS_CST"] = "00", (*c.s)["TIC_ICMS_PICMS"] = 18, (*c.s)["TIC_ICMS_PINTERESTADUAL"] = 12;
         },
         saida, "SP", 2, 1, 9,
         [](const QVariantMap& i, const Cenario&) {
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_PICMS"].toDouble(), 18);
             EXPECT_FALSE(i.contains("NFI_ICMS_PICMSAUXILIAR"));
             EXPECT_FALSE(i.contains("NFI_ICMS_DIFAL_PICMSINTER"));
         }},
        {"composta, entrada com regra personalizada: linha personalizada",
         [](Cenario& c) {
             c.produto["PTR_TRT_ID_ENTRADA"] = 8, c.produto["PTR_TCI_ID_ENTRADA"] = 5;
             c.r = regra();
             c.s = linhaEstado("TIC_");
             (*c.s)["TIC_ICMS_CST"] = "00";
             c.t = linhaEstado("TTT_");
             (*c.t)["TTT_ICMS_CST"] = "20", (*c.t)["TTT_ICMS_PREDBC"] = 10, (*c.t)["TTT_CFO_ID"] = 2102;
         },
         entrada, "MG", 2, 1, 9,
         [](const QVariantMap& i, const Cenario&) {
             EXPECT_EQ(i["NFI_ICMS_CST"], "20");
             EXPECT_DOUBLE_EQ(i["NFI_ICMS_PREDBC"].toDouble(), 10);
             EXPECT_EQ(i["NFI_CFOP"], 2102);
         }},
        {"composta, serviço: CFOP e ISSQN da regra",
         [](Cenario& c) {
             c.produto["PTR_TRT_ID_SAIDA"] = 7;
             c.r = regra();
             (*c.r)["TRT_TIPO_TRIBUTACAO"] = 1, (*c.r)["TRT_CFOP"] = 5933, (*c.r)["TRT_ISSQN_VALIQ"] = 5;
             (*c.r)["TRT_ISSQN_CLISTSERV"] = "", (*c.r)["TRT_ISSQN_CMUN"] = 3550308, (*c.r)["TRT_ISSQN_CSITTRIB"] = "N";
         },
         saida, "MG", 2, 1, 9,
         [](const QVariantMap& i, const Cenario& c) {
             EXPECT_EQ(i["NFI_CFOP"], 5933);
             EXPECT_DOUBLE_EQ(i["NFI_ISSQN_VALIQ"].toDouble(), 5);
             EXPECT_EQ(i["NFI_ISSQN_CMUN"], 3550308);
             EXPECT_EQ(i["NFI_ISSQN_CSITTRIB"], "N");
             EXPECT_FALSE(i.contains("NFI_ISSQN_CLISTSERV"));
             EXPECT_FALSE(i.contains("NFI_ICMS_ORIG"));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Cenario cen;
        c.preparar(cen);
        QVariantMap item = itemAnterior();
        importar(cen, item, c.tipo, c.uf, c.dest, c.cf, c.ie);
        c.conferir(item, cen);
    }
}

// The rule's rate stays only on an item whose situation charges ICMS of its own (the item had 9 of
// its own before); the auxiliary rate the substitution deducts is kept either way.
TEST(ItemPadrao, AliquotaSoNaSituacaoComICMSProprio)
{
    const struct {
        int crt;
        const char *cst, *csosn;
        double aliquota, auxiliar;   // 0: none
    } casos[] = {
        {1, "", "102", 0, 0},  {1, "", "101", 0, 0},  {1, "", "201", 0, 18}, {1, "", "500", 0, 0},
        {1, "", "900", 18, 0}, {3, "40", "", 0, 0},   {3, "30", "", 0, 18},  {2, "60", "", 0, 0},
        {3, "00", "", 18, 0},  {3, "20", "", 18, 0},  {3, "51", "", 18, 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(QString("CRT %1 CST %2 CSOSN %3").arg(k.crt).arg(k.cst, k.csosn).toStdString());
        Cenario c;
        c.crt = k.crt;
        c.produto["PTR_TRT_ID_SAIDA"] = 7;
        c.r = regra();
        c.s = linhaEstado("TIC_");
        (*c.s)["TIC_ICMS_PICMS"] = 18, (*c.s)["TIC_ICMS_PINTERESTADUAL"] = 12;
        if (*k.cst)
            (*c.s)["TIC_ICMS_CST"] = k.cst;
        if (*k.csosn)
            (*c.s)["TIC_ICMS_CSOSN"] = k.csosn;
        QVariantMap item = itemAnterior();
        importar(c, item, TTipoNotaFiscal::tnfSaida, "SP", 1, 0, 1);
        if (k.aliquota > 0)
            EXPECT_DOUBLE_EQ(item.value("NFI_ICMS_PICMS").toDouble(), k.aliquota);
        else
            EXPECT_TRUE(item.value("NFI_ICMS_PICMS").isNull()) << item.value("NFI_ICMS_PICMS").toDouble();
        EXPECT_DOUBLE_EQ(item.value("NFI_ICMS_PICMSAUXILIAR").toDouble(), k.auxiliar);
    }
}

TEST(ItemPadrao, IndicadorDeEstoqueEPrecoProposto)
{
    struct Caso {
        QVariant cfopProduto;
        QString produto, cfop, esperado;
    };
    for (const Caso& k : std::vector<Caso>{{5102, "S", "S", "S"}, {5102, "N", "S", "N"}, {5102, "S", "N", "N"},
                                           {QVariant(), "N", "N", "S"}}) {
        Cenario c;
        c.tipo = "S";
        c.produto["PTR_CFOP_SAIDA"] = k.cfopProduto;
        FontesTributacao f = fontes(c);
        QVariantList perguntas;
        f.ProdutoAtualizarEstoque = [&](const QVariant& id) { perguntas << id; return k.produto; };
        f.CFOPAtualizarEstoque = [&](const QVariant& cfop) { perguntas << cfop; return k.cfop; };
        QVariantMap item{{"NFI_PRD_ID", 10}};
        DestinoParametros d(item);
        ImportarNFIProduto(c.produto, d, TTipoNotaFiscal::tnfSaida, "SP", 1, 0, 1, true, f);
        EXPECT_EQ(item["NFI_ATUALIZAR_ESTOQUE"].toString(), k.esperado) << k.produto.toStdString() << k.cfop.toStdString();
        EXPECT_DOUBLE_EQ(item["NFI_VUNCOM"].toDouble(), 12.5);
        EXPECT_DOUBLE_EQ(item["NFI_VUNTRIB"].toDouble(), 12.5);
        if (k.cfopProduto.isNull())
            EXPECT_TRUE(perguntas.isEmpty());
        else
            EXPECT_EQ(perguntas, (QVariantList{10, 5102}));
    }
}

TEST(ItemPadrao, ColunaFaltandoNoProdutoEhErro)
{
    Cenario c;
    c.tipo = "S";
    c.produto.remove("PTR_S_IPI_CST");
    QVariantMap item = itemAnterior();
    try {
        importar(c, item, TTipoNotaFiscal::tnfSaida, "SP", 1, 0, 1);
        FAIL() << "sem erro";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("PTR_S_IPI_CST"), std::string::npos) << e.what();
    }
}
