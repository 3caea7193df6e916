// The item editor's tax context read from the note, its party, the company and the parameters,
// and choosing a product for the item row (defaults, price table, taxes, stock flag).
#include "fiscal/calculo_imposto_contexto.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

using namespace zel::fiscal;
using zel::db::Connection;
using zel::db::Query;

namespace {

class ImpostoContexto : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        banco_ = zeltest::createDatabase(QStringLiteral("fiscal_contexto"), true);   // demo company in SP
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
        for (const char* t : {"PARAMETRO_TRIBUTACAO", "PARAMETRO_NOTA_FISCAL", "NOTA_FISCAL", "NF_CFOP",
                              "tabela_preco_itens"})
            Query::execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        Query::execute(QStringLiteral("DELETE FROM clientes_fornecedores_colaboradores WHERE id IN (70, 71)"));
        Query::execute(QStringLiteral("DELETE FROM materia_prima WHERE id = 601"));
        // Party 70 in Rio de Janeiro (demo city 3), no taxpayer; party 71 in Brazil without a city.
        Query::execute(QStringLiteral("INSERT INTO clientes_fornecedores_colaboradores (id, nome, id_cidade1, id_pais1, "
                                      "PRT_INDICADO_IE) VALUES (70, 'Cliente RJ', 3, 1, 9), (71, 'Sem estado', NULL, 1, 9)"));
        Query::execute(QStringLiteral(
            "INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_IDDEST, NFE_INDFINAL, NFE_PRT_ID, NFE_CFOP) "
            "VALUES (1, 'A', 1, 2, 1, 70, 6108), (2, 'A', 1, 2, 1, 71, 6108)"));
        Query::execute(QStringLiteral(
            "INSERT INTO materia_prima (id, codigo, nome, uni_medida, valor_proposto, f_movimenta_estoque, PTR_NCM, "
            "PTR_TIPO_TRIBUTACAO, PTR_CFOP_SAIDA, PTR_S_ICMS_CSOSN, PTR_S_ICMS_PCREDSN, PTR_S_ICMS_IPI_INCLUSO, "
            "PTR_S_PIS_CST, PTR_S_PIS_PPIS, PTR_S_ICMS_PFCP, PTR_S_ICMS_PALIQUOTA_DESTINO) "
            "VALUES (601, '601', 'Mesa', 'UN', 99, 'S', '94033000', 0, 5102, '101', 2, 'S', '01', 1, 2, 20)"));
        Query::execute(QStringLiteral("INSERT INTO tabela_preco_itens (id_tabela_preco, id_produto, preco_venda) VALUES (3, 601, 400)"));
        Query::execute(QStringLiteral("INSERT INTO NF_CFOP (CODIGO, ATUALIZAR_ESTOQUE) VALUES (6108, 'S'), (5102, 'N')"));
    }

    static QString banco_;
    zel::ui::ScriptedDialogs dialogs;
};
QString ImpostoContexto::banco_;

} // namespace

TEST_F(ImpostoContexto, ContextoDaNotaDoParticipanteEDosParametros)
{
    ContextoTributacao c = CarregarContextoTributacao(1);
    EXPECT_EQ(c.FDestinoOperacao, 2);
    EXPECT_EQ(c.FConsumidorFinal, 1);
    EXPECT_EQ(c.FTipoNotaFiscal, 1);
    EXPECT_EQ(c.FIndicadorIE, 9);
    EXPECT_EQ(c.FUFDestino, "RJ");
    EXPECT_EQ(c.FUFOrigem, "SP");
    EXPECT_TRUE(c.FCalcularICMSUFDestino.isEmpty());   // no parameter row: acts as "N"
    EXPECT_EQ(c.FTipoNotaFiscalBuscarCFOP, "C");
    EXPECT_EQ(c.NFE_CFOP, 6108);

    Query::execute(QStringLiteral("INSERT INTO PARAMETRO_TRIBUTACAO (PTT_ID, PTT_TIPO_TRIBUTACAO) VALUES (1, 'S')"));
    EXPECT_EQ(CarregarContextoTributacao(1).FCalcularICMSUFDestino, "N");

    const ContextoTributacao vazio = CarregarContextoTributacao(999);
    EXPECT_EQ(vazio.FDestinoOperacao, 0);
    EXPECT_EQ(vazio.FTipoNotaFiscal, 0);
}

TEST_F(ImpostoContexto, EscolherProdutoAplicaPadroesPrecoImpostosEEstoque)
{
    Query::execute(QStringLiteral("INSERT INTO PARAMETRO_TRIBUTACAO (PTT_ID, PTT_TIPO_TRIBUTACAO, PTT_CALCULAR_ICMS_UF_DEST) VALUES (1, 'S', 'S')"));
    zel::db::DataSet ds;
    ds.setSql(QStringLiteral("SELECT * FROM NOTA_FISCAL_ITEM WHERE NFI_ID = -1"));
    ds.open();
    ds.insert();
    ds.setValue(QStringLiteral("NFI_NFE_ID"), 1);
    ds.setValue(QStringLiteral("NFI_CALCULO_AUTOMATICO"), QStringLiteral("S"));
    ds.setValue(QStringLiteral("NFI_TBP_ID"), 3);
    ds.setValue(QStringLiteral("NFI_QCOM"), 2);

    ItemNotaFiscal item;
    const ContextoTributacao ctx = CarregarContextoTributacao(1);
    CalculoImpostoItem calc(item, ctx);
    EXPECT_FALSE(SelecionarProduto(ds, item, calc));   // no product yet

    ds.setValue(QStringLiteral("NFI_PRD_ID"), 601);
    ds.setValue(QStringLiteral("NFI_VPROD"), 800);
    ASSERT_TRUE(SelecionarProduto(ds, item, calc));
    EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("NFI_VUNCOM")).asFloat(), 400);   // the price table, not the proposed price
    EXPECT_EQ(ds.value(QStringLiteral("NFI_ICMS_CSOSN")).toString(), "101");  // the product's own CSOSN
    EXPECT_EQ(ds.value(QStringLiteral("NFI_CRT")).toInt(), 1);
    // CSOSN 101 on 800 at 2 %; the sharing on the operation value (RJ 20 % against 12 % without a
    // rate table: interstate 0), FCP 2 %.
    EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("NFI_ICMS_VCREDICMSSN")).asFloat(), 16);
    EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("NFI_ICMS_DIFAL_VBCUFDEST")).asFloat(), 800);
    EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("NFI_ICMS_DIFAL_VFCPUFDEST")).asFloat(), 16);
    EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("NFI_PIS_VPIS")).asFloat(), 8);
    EXPECT_EQ(ds.value(QStringLiteral("NFI_CFOP")).toInt(), 6108);             // the note's CFOP
    EXPECT_EQ(ds.value(QStringLiteral("NFI_ATUALIZAR_ESTOQUE")).toString(), "S");
    EXPECT_EQ(calc.RotuloSituacao(), "CSOSN");
    EXPECT_TRUE(calc.Habilitado(QStringLiteral("NFI_ICMS_PCREDSN")));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ImpostoContexto, ParticipanteSemEstadoRecusaAEscolha)
{
    zel::db::DataSet ds;
    ds.setSql(QStringLiteral("SELECT * FROM NOTA_FISCAL_ITEM WHERE NFI_ID = -1"));
    ds.open();
    ds.insert();
    ds.setValue(QStringLiteral("NFI_NFE_ID"), 2);
    ds.setValue(QStringLiteral("NFI_PRD_ID"), 601);
    ItemNotaFiscal item;
    const ContextoTributacao ctx = CarregarContextoTributacao(2);
    CalculoImpostoItem calc(item, ctx);
    EXPECT_THROW(SelecionarProduto(ds, item, calc), zel::ui::SilentAbort);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Mensagem do Sistema");
    EXPECT_EQ(dialogs.shown()[0].text,
              "O Participante(Cliente/Fornecedor) está sem o estado cadastrado. Favor verificar pois influencia na "
              "tributação.\rOperação não realizada.");
    EXPECT_TRUE(ds.value(QStringLiteral("NFI_NCM")).isNull());   // no defaults applied
}
