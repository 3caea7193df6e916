#include "nota_fixture.h"

TEST_F(NotaFiscalTest, TaxConfigurationKindDefaultsToSimple)
{
    auto& dm = DMManutencaoFiscal();
    EXPECT_EQ(dm.GetParametroTributacaoTipoTributacao(), "S");   // no row
    exec("INSERT INTO PARAMETRO_TRIBUTACAO (PTT_ID, PTT_TIPO_TRIBUTACAO) VALUES (1, NULL)");
    EXPECT_EQ(dm.GetParametroTributacaoTipoTributacao(), "S");   // no value
    exec("UPDATE PARAMETRO_TRIBUTACAO SET PTT_TIPO_TRIBUTACAO = 'C'");
    EXPECT_EQ(dm.GetParametroTributacaoTipoTributacao(), "C");
    EXPECT_EQ(dm.GetParametroTributacao()->recordCount(), 1);
}

TEST_F(NotaFiscalTest, StateRowsBelongToTheirOwnRule)
{
    exec("INSERT INTO TRIBUTACAO (TRT_ID, TRT_DESCRICAO, TRT_TIPO, TRT_SITUACAO) VALUES (1, 'Venda', 'S', 'A'), "
         "(2, 'Compra', 'E', 'A')");
    exec("INSERT INTO TRIBUTACAO_ICMS_UF (TIC_ID, TIC_TRT_ID, TIC_UF, TIC_CFO_ID, TIC_ICMS_ORIG, TIC_ICMS_CST, "
         "TIC_ICMS_PICMS) VALUES (1, 1, 'MG', 6102, 0, '00', 12)");
    exec("INSERT INTO TRIBUTACAO_CUST_ICMS (TCI_ID, TCI_DESCRICAO) VALUES (4, 'Especial')");
    exec("INSERT INTO TRIBUTACAO_CUST_ICMS_UF (TTT_ID, TTT_TCI_ID, TTT_UF, TTT_ICMS_CST) VALUES (1, 4, 'RJ', '20')");
    auto& dm = DMManutencaoFiscal();
    struct Caso {
        int regra;
        const char* uf;
        bool possui;
    };
    for (const Caso& c : {Caso{1, "MG", true}, Caso{2, "MG", false}, Caso{1, "SP", false}})
        EXPECT_EQ(dm.PossuiTributacaoEstado(c.regra, c.uf), c.possui) << c.regra << c.uf;
    EXPECT_TRUE(dm.PossuiTributacaoCustEstado(4, "RJ"));
    EXPECT_FALSE(dm.PossuiTributacaoCustEstado(1, "RJ"));
    EXPECT_FALSE(dm.PossuiTributacaoCustEstado(4, "MG"));

    auto s = dm.GetTributacaoICMSUF(1, "MG");
    ASSERT_EQ(s->recordCount(), 1);
    EXPECT_DOUBLE_EQ(s->value("TIC_ICMS_PICMS").toDouble(), 12.0);
    EXPECT_TRUE(dm.GetTributacaoICMSUF(2, "MG")->isEmpty());
    EXPECT_EQ(dm.GetTributacaoCustICMSUF(4, "RJ")->value("TTT_ICMS_CST").toString(), "20");
    EXPECT_EQ(dm.GetTributacao(2)->value("TRT_DESCRICAO").toString(), "Compra");
    EXPECT_TRUE(dm.GetTributacaoPorCodigo(9)->isEmpty());
    // One row per rule and state.
    EXPECT_THROW(exec("INSERT INTO TRIBUTACAO_ICMS_UF (TIC_ID, TIC_TRT_ID, TIC_UF) VALUES (2, 1, 'MG')"),
                 zel::db::DbError);
}

TEST_F(NotaFiscalTest, RuleInUseByAnyProductInEitherDirection)
{
    exec("UPDATE materia_prima SET PTR_TRT_ID_ENTRADA = 7 WHERE id = 2");
    exec("UPDATE materia_prima SET PTR_TRT_ID_SAIDA = 8, PTR_TCI_ID_SAIDA = 5 WHERE id = 1");
    exec("UPDATE materia_prima SET PTR_TCI_ID_ENTRADA = 6 WHERE id = 3");
    auto& dm = DMManutencaoFiscal();
    EXPECT_TRUE(dm.ExisteTributacaoProduto(7));    // entry rule only
    EXPECT_TRUE(dm.ExisteTributacaoProduto(8));
    EXPECT_FALSE(dm.ExisteTributacaoProduto(5));   // a custom rule's id is not a rule
    EXPECT_TRUE(dm.ExisteTributacaoCustProduto(5));
    EXPECT_TRUE(dm.ExisteTributacaoCustProduto(6));
    EXPECT_FALSE(dm.ExisteTributacaoCustProduto(7));
}

TEST_F(NotaFiscalTest, InterstateRateAndDestinationShareDefaultToZero)
{
    exec("INSERT INTO ICMS_UF (TUI_UF_ORIGEM, TUI_UF_DESTINO, TUI_ALIQUOTA) VALUES ('SP', 'MG', 12), ('SP', 'BA', 7)");
    exec("INSERT INTO TRIBUTACAO_ICMS_PARTILHA (TIP_ANO, TIP_UF_DESTINO) VALUES (2018, 80), (2019, 100)");
    auto& dm = DMManutencaoFiscal();
    EXPECT_DOUBLE_EQ(dm.GetAliquotaInterestadual("SP", "MG"), 12.0);
    EXPECT_DOUBLE_EQ(dm.GetAliquotasDefault("SP", "BA"), 7.0);
    EXPECT_DOUBLE_EQ(dm.GetAliquotasDefault("MG", "SP"), 0.0);   // pair missing: the order matters
    EXPECT_DOUBLE_EQ(dm.GetPercentualPartilhaDestino(2018), 80.0);
    EXPECT_DOUBLE_EQ(dm.GetPercentualPartilhaDestino(2026), 0.0);
}
