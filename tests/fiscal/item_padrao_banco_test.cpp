// Item defaults read from the company database (tax parameter, rule, state row, interstate rate,
// destination share, stock flags), then the taxes of an item from an order computed and the item
// stored and read back.
#include "fiscal/imposto_pedido.h"
#include "fiscal/item_padrao.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

using namespace zel::fiscal;
using zel::db::Connection;
using zel::db::Query;

namespace {

class ItemPadraoBanco : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        banco_ = zeltest::createDatabase(QStringLiteral("fiscal_padrao"), true);   // demo company: SP, CRT 1
        const auto& s = zeltest::dbServer();
        Connection::shared().setParams({s.host, s.port, banco_, s.user, s.password});
        Connection::shared().open();
    }
    static void TearDownTestSuite()
    {
        DestruirDMManutencaoFiscal();
        Connection::shared().close();
        zeltest::dropDatabase(banco_);
    }
    void SetUp() override
    {
        for (const char* t : {"PARAMETRO_TRIBUTACAO", "TRIBUTACAO", "TRIBUTACAO_ICMS_UF", "ICMS_UF",
                              "TRIBUTACAO_ICMS_PARTILHA", "NF_CFOP", "NOTA_FISCAL_ITEM", "NOTA_FISCAL"})
            Query::execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        Query::execute(QStringLiteral("DELETE FROM materia_prima WHERE id = 501"));
        Query::execute(QStringLiteral(
            "INSERT INTO materia_prima (id, codigo, nome, uni_medida, valor_proposto, f_movimenta_estoque, PTR_NCM, "
            "PTR_TIPO_ITEM, PTR_TIPO_TRIBUTACAO, PTR_CFOP_SAIDA, PTR_TRT_ID_SAIDA, PTR_S_ICMS_CST, PTR_S_ICMS_PICMS, "
            "PTR_S_IPI_CST, PTR_S_IPI_PIPI, PTR_S_PIS_CST, PTR_S_PIS_PPIS) "
            "VALUES (501, '501', 'Cadeira', 'UN', 250.00, 'S', '94017100', '00', 0, 5102, 7, '00', 17.5, '50', 5, '01', 0.65)"));
        Query::execute(QStringLiteral(
            "INSERT INTO TRIBUTACAO (TRT_ID, TRT_TIPO, TRT_SITUACAO, TRT_TIPO_TRIBUTACAO, TRT_IPI_CST, TRT_IPI_PIPI, "
            "TRT_PIS_CST, TRT_PIS_PPIS, TRT_COFINS_CST, TRT_COFINS_PCOFINS) VALUES (7, 'S', 'A', 0, '52', 15, '01', 1.65, '01', 7.6)"));
        Query::execute(QStringLiteral(
            "INSERT INTO TRIBUTACAO_ICMS_UF (TIC_ID, TIC_TRT_ID, TIC_UF, TIC_CFO_ID, TIC_ICMS_ORIG, TIC_ICMS_CSOSN, "
            "TIC_ICMS_PCREDSN, TIC_ICMS_PICMS, TIC_ICMS_PINTERESTADUAL, TIC_ICMS_PFCP, TIC_ICMS_PALIQUOTA_DESTINO) "
            "VALUES (1, 7, 'MG', 6108, 0, '101', 2.5, 18, 12, 2, 18)"));
        Query::execute(QStringLiteral("INSERT INTO ICMS_UF (TUI_UF_ORIGEM, TUI_UF_DESTINO, TUI_ALIQUOTA) VALUES ('SP', 'MG', 12)"));
        Query::execute(QStringLiteral("INSERT INTO TRIBUTACAO_ICMS_PARTILHA (TIP_ANO, TIP_UF_DESTINO) VALUES (:a, 100)"),
                       {{QStringLiteral("a"), QDate::currentDate().year()}});
        Query::execute(QStringLiteral("INSERT INTO NF_CFOP (CODIGO, ATUALIZAR_ESTOQUE) VALUES (6108, 'N'), (5102, 'S')"));
    }

    static QString banco_;
};
QString ItemPadraoBanco::banco_;

} // namespace

TEST_F(ItemPadraoBanco, RegraDoEstadoEImpostosDoPedidoGravados)
{
    Query::execute(QStringLiteral("INSERT INTO PARAMETRO_TRIBUTACAO (PTT_ID, PTT_TIPO_TRIBUTACAO, PTT_CALCULAR_ICMS_UF_DEST) VALUES (1, 'C', 'S')"));
    const auto produto = LerProdutoTributacao(501);
    ASSERT_TRUE(produto);

    // The insert parameters of an item from an order, before the defaults.
    QVariantMap p{{"NFI_ID", 9001}, {"NFI_NFE_ID", 900}, {"NFI_NITEM", 1}, {"NFI_PRD_ID", 501},
                  {"NFI_QCOM", 4}, {"NFI_VUNCOM", 250}, {"NFI_VPROD", 1000}, {"NFI_IPI_PIPI", 4}};
    DestinoParametros destino(p);
    ImportarNFIProduto(*produto, destino, TTipoNotaFiscal::tnfSaida, "MG", 2, 1, 9, false);

    EXPECT_EQ(p["NFI_CRT"].toInt(), 1);
    EXPECT_EQ(p["NFI_NCM"].toString(), "94017100");
    EXPECT_EQ(p["NFI_CFOP"].toInt(), 6108);
    EXPECT_EQ(p["NFI_ICMS_CSOSN"].toString(), "102");
    EXPECT_FALSE(p.contains("NFI_ICMS_PCREDSN"));
    EXPECT_TRUE(p["NFI_ICMS_PICMS"].isNull());   // CSOSN 102 charges no ICMS of its own: no rate
    EXPECT_DOUBLE_EQ(p["NFI_ICMS_DIFAL_PICMSINTER"].toDouble(), 12);
    EXPECT_DOUBLE_EQ(p["NFI_ICMS_DIFAL_PICMSINTERPART"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(p["NFI_ICMS_DIFAL_PICMSUFDEST"].toDouble(), 18);
    EXPECT_EQ(p["NFI_IPI_CST"].toString(), "52");
    EXPECT_DOUBLE_EQ(p["NFI_IPI_PIPI"].toDouble(), 4);
    EXPECT_DOUBLE_EQ(p["NFI_PIS_PPIS"].toDouble(), 1.65);
    EXPECT_DOUBLE_EQ(p["NFI_VUNCOM"].toDouble(), 250);
    EXPECT_EQ(p["NFI_ATUALIZAR_ESTOQUE"].toString(), "N");   // the CFOP moves no stock

    p["NFI_CALCULO_AUTOMATICO"] = "S";
    p["NFI_ICMS_IPI_INCLUSO"] = "S";
    ContextoTributacao ctx;
    ctx.FCalcularICMSUFDestino = "S", ctx.FUFOrigem = "SP", ctx.FUFDestino = "MG";
    ctx.FTipoNotaFiscal = 1, ctx.FDestinoOperacao = 2, ctx.FConsumidorFinal = 1, ctx.FIndicadorIE = 9;
    CalcularImpostosItemPedido(p, ctx);

    Query::execute(QStringLiteral("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF) VALUES (900, 'A', 1)"));
    QStringList cols, marcas;
    QVariantList vals;
    for (auto it = p.cbegin(); it != p.cend(); ++it) {
        cols << it.key();
        marcas << QStringLiteral("?");
        vals << it.value();
    }
    Query::executePrepared(QStringLiteral("INSERT INTO NOTA_FISCAL_ITEM (%1) VALUES (%2)").arg(cols.join(','), marcas.join(',')),
                           vals, Connection::shared());

    zel::db::DataSet ds;
    ds.setSql(QStringLiteral("SELECT * FROM NOTA_FISCAL_ITEM WHERE NFI_ID = :id"));
    ds.setParam(QStringLiteral("id"), 9001);
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    const ItemNotaFiscal lido = ItemDeDataSet(ds);
    EXPECT_DOUBLE_EQ(*lido.NFI_ICMS_DIFAL_VBCUFDEST, 1000);
    EXPECT_DOUBLE_EQ(*lido.NFI_ICMS_DIFAL_VFCPUFDEST, 20);
    EXPECT_DOUBLE_EQ(*lido.NFI_ICMS_DIFAL_VICMSUFDEST, 60);
    EXPECT_DOUBLE_EQ(*lido.NFI_ICMS_DIFAL_VICMSUFREMET, 0);
    EXPECT_DOUBLE_EQ(*lido.NFI_PIS_VBC, 1000);
    EXPECT_DOUBLE_EQ(*lido.NFI_PIS_VPIS, 16.5);
    EXPECT_DOUBLE_EQ(*lido.NFI_COFINS_VCOFINS, 76);
    EXPECT_FALSE(lido.NFI_IPI_VIPI);   // CST 52 computes no IPI
    EXPECT_FALSE(lido.NFI_ICMS_VCREDICMSSN);
    EXPECT_EQ(lido.NFI_ICMS_CSOSN, "102");
}

TEST_F(ItemPadraoBanco, SemParametroUsaAsColunasDoProdutoNoDataSetDoItem)
{
    const auto produto = LerProdutoTributacao(501);
    ASSERT_TRUE(produto);
    zel::db::DataSet ds;
    ds.setSql(QStringLiteral("SELECT * FROM NOTA_FISCAL_ITEM WHERE NFI_ID = -1"));
    ds.open();
    ds.insert();
    ds.setValue(QStringLiteral("NFI_PRD_ID"), 501);
    DestinoDataSet destino(ds);
    ImportarNFIProduto(*produto, destino, TTipoNotaFiscal::tnfSaida, "SP", 1, 0, 1, true);

    ItemNotaFiscal it = ItemDeDataSet(ds);
    EXPECT_EQ(it.NFI_ICMS_CST, "00");
    EXPECT_DOUBLE_EQ(*it.NFI_ICMS_PICMS, 17.5);
    EXPECT_EQ(it.NFI_IPI_CST, "50");
    EXPECT_DOUBLE_EQ(*it.NFI_IPI_PIPI, 5);
    EXPECT_DOUBLE_EQ(*it.NFI_VUNCOM, 250);
    EXPECT_EQ(it.NFI_CFOP, 5102);
    EXPECT_EQ(it.NFI_ATUALIZAR_ESTOQUE, "S");

    // The editor's calculation on the dataset row, written back.
    it.NFI_QCOM = 2;
    it.NFI_CALCULO_AUTOMATICO = "S";
    it.NFI_CRT = 3;
    it.NFI_ICMS_IPI_INCLUSO = "N";
    const ContextoTributacao ctx;
    CalculoImpostoItem calc(it, ctx);
    calc.AoSairCampo(QStringLiteral("NFI_QCOM"));
    ItemParaDataSet(it, ds);
    EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("NFI_VPROD")).asFloat(), 500);
    EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("NFI_ICMS_VBC")).asFloat(), 500);
    EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("NFI_ICMS_VICMS")).asFloat(), 87.5);
    EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("NFI_IPI_VIPI")).asFloat(), 25);
}
