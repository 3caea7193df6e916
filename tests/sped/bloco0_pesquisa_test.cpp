// The reads behind 0190, 0200 and 0220: which units, items and traded units one month lists.
#include "bloco0_fixture.h"

#include "sped/geracao/pesquisa_bloco_0.h"

#include <QStringList>

namespace {

QStringList coluna(zel::db::DataSet& ds, const QString& nome)
{
    QStringList l;
    for (ds.first(); !ds.eof(); ds.next())
        l << ds.field(nome).asString();
    return l;
}

} // namespace

TEST_F(SpedBloco0Test, UnidadesDoMesComDescricaoEUnidadesNegociadas)
{
    mes();
    exec("UPDATE materia_prima SET uni_medida = 'ZZ' WHERE id = 3");
    struct {
        const char* perfil;
        QStringList unidades;
        QStringList descricoes;
    } casos[] = {
        // The purchase in boxes adds CX (its 0220 needs a 0190); the cancelled note's product counts.
        {"A", {"CX", "KG", "UN", "ZZ"}, {"Caixa", "Quilograma", "Unidade", "ZZ"}},
        {"B", {"CX", "KG", "UN", "ZZ"}, {"Caixa", "Quilograma", "Unidade", "ZZ"}},
        // Profile C lists no 0220, so no traded unit.
        {"C", {"KG", "UN", "ZZ"}, {"Quilograma", "Unidade", "ZZ"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.perfil);
        auto ds = sped::GetSpedUnidade(QLatin1String(c.perfil), marcoInicio(), marcoFim());
        EXPECT_EQ(coluna(*ds, "UND_NOME"), c.unidades);
        EXPECT_EQ(coluna(*ds, "UND_DESCRICAO"), c.descricoes);
    }
}

TEST_F(SpedBloco0Test, ItensDoMesSoDeNotasAutorizadasEPorPerfil)
{
    mes();
    auto a = sped::GetSpedProduto("A", marcoInicio(), marcoFim());
    // Product 3 stands only in the cancelled note and in April's.
    EXPECT_EQ(coluna(*a, "PTR_ID"), (QStringList{"1", "2"}));
    ASSERT_TRUE(a->locate("PTR_ID", 1));
    EXPECT_EQ(a->field("PTR_NOME").asString(), "Parafuso");
    EXPECT_EQ(a->field("PTR_GTIN").asString(), "7891234567895");
    EXPECT_EQ(a->field("PTR_ID_UNIDADE_PRODUTO").asString(), "UN");
    EXPECT_EQ(a->field("PTR_TIPO_ITEM").asString(), "00");
    EXPECT_EQ(a->field("PTR_NCM").asString(), "73181500");
    EXPECT_DOUBLE_EQ(a->field("PTR_S_ICMS_PICMS").asFloat(), 18.0);
    ASSERT_TRUE(a->locate("PTR_ID", 2));
    EXPECT_TRUE(a->field("PTR_S_ICMS_PICMS").isNull());

    EXPECT_EQ(sped::GetSpedProduto("B", marcoInicio(), marcoFim())->recordCount(), 2);
    EXPECT_EQ(sped::GetSpedProduto("C", marcoInicio(), marcoFim())->recordCount(), 0);
}

TEST_F(SpedBloco0Test, ItensDosAjustesDoMesEmTodoPerfil)
{
    mes();
    exec("INSERT INTO SPED_E111 (E11_ID, E11_ANO, E11_MES) VALUES (1, 2026, 3), (2, 2026, 4)");
    exec("INSERT INTO SPED_E113 (E13_ID, E13_E11_ID, E13_PTR_ID) VALUES (1, 1, 3), (2, 2, 2)");
    EXPECT_EQ(coluna(*sped::GetSpedProduto("C", marcoInicio(), marcoFim()), "PTR_ID"), QStringList{"3"});
    EXPECT_EQ(coluna(*sped::GetSpedProduto("A", marcoInicio(), marcoFim()), "PTR_ID"), (QStringList{"1", "2", "3"}));
}

TEST_F(SpedBloco0Test, FevereiroListaTodosOsProdutosEUnidades)
{
    mes();
    const QDate ini(2026, 2, 1), fim(2026, 2, 28);
    for (const char* perfil : {"A", "C"}) {
        SCOPED_TRACE(perfil);
        EXPECT_EQ(coluna(*sped::GetSpedProduto(QLatin1String(perfil), ini, fim), "PTR_ID"),
                  (QStringList{"1", "2", "3"}));
        EXPECT_EQ(coluna(*sped::GetSpedUnidade(QLatin1String(perfil), ini, fim), "UND_NOME"),
                  (QStringList{"H", "KG", "UN"}));
    }
}

TEST_F(SpedBloco0Test, FatorDeConversaoSoDeOutrasUnidades)
{
    mes();
    // A second purchase of the same product in its own unit adds no 0220.
    notaSped(5, "F", 2, 11, QDate(2026, 3, 15));
    itemSped(6, 5, 1, 1, "UN ", 5, 50, 1);
    auto f = sped::GetSpedProdutoFatorConversao(1, "A", marcoInicio(), marcoFim());
    ASSERT_EQ(f->recordCount(), 1);
    EXPECT_EQ(f->field("NFI_UNIDADE_CONVERSAO").asString(), "CX");
    EXPECT_DOUBLE_EQ(f->field("NFI_FATOR_CONVERSAO").asFloat(), 12.0);
    EXPECT_EQ(sped::GetSpedProdutoFatorConversao(2, "A", marcoInicio(), marcoFim())->recordCount(), 0);
    EXPECT_EQ(sped::GetSpedProdutoFatorConversao(1, "C", marcoInicio(), marcoFim())->recordCount(), 0);
    // Outside the month nothing counts.
    EXPECT_EQ(sped::GetSpedProdutoFatorConversao(1, "A", QDate(2026, 4, 1), QDate(2026, 4, 30))->recordCount(), 0);
}
