#include "estoque_fixture.h"

#include "app/util_sequencias.h"

// The kit rows wait in the dataset until the product form applies them: a new product's two
// components are stored with its id; a delete cancelled with the product changes nothing; an
// edited row saved with a new id from the sequence replaces the old one.
TEST_F(EstoqueTest, KitRowsWaitForTheProductAndKeepTheirLinks)
{
    produto(10, "010", "Parafuso");
    produto(11, "011", "Porca");
    TDM_Estoque& dm = DM_Estoque();
    zel::db::DataSet& kit = *dm.CDS_Produto_Kit;
    kit.setParam("produto_pai_id", 0);
    kit.open();
    for (int filho : {10, 11}) {
        kit.append();
        kit.setValue("produto_pai_id", 0);
        kit.setValue("produto_filho_id", filho);
        kit.setValue("produto_quantidade", filho == 10 ? 4 : 2.5);
        kit.setValue("id", TUtil::GetSequence("GEN_PODUTO_KIT_ID"));
        kit.post();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MATERIA_PRIMA_COMPOSICAO").toInt(), 0);
    // The new product is stored; its id goes into every pending row, then they are applied.
    exec("INSERT INTO materia_prima (codigo, nome) VALUES ('KIT', 'Kit de fixação')");
    const int pai = scalar("SELECT id FROM materia_prima WHERE codigo = 'KIT'").toInt();
    for (int i = 0; i < kit.recordCount(); ++i) {
        kit.moveTo(i);
        kit.edit();
        kit.setValue("produto_pai_id", pai);
        kit.post();
    }
    kit.applyUpdates();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MATERIA_PRIMA_COMPOSICAO WHERE produto_pai_id = :p", {{"p", pai}}).toInt(), 2);

    // Reopened with the joined code, name and unit of each component.
    kit.close();
    kit.setParam("produto_pai_id", pai);
    kit.open();
    ASSERT_EQ(kit.recordCount(), 2);
    ASSERT_TRUE(kit.locate("produto_filho_id", 11));
    EXPECT_EQ(kit.value("nome").toString(), "Porca");
    EXPECT_EQ(kit.value("uni_medida").toString(), "UN");

    // Delete one, cancel the product: nothing changes.
    kit.remove();
    EXPECT_EQ(kit.recordCount(), 1);
    kit.cancelUpdates();
    kit.refresh();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MATERIA_PRIMA_COMPOSICAO WHERE produto_pai_id = :p", {{"p", pai}}).toInt(), 2);
    EXPECT_EQ(kit.recordCount(), 2);

    // Edited and saved: a new id from the sequence, the same single row.
    ASSERT_TRUE(kit.locate("produto_filho_id", 10));
    const int antigo = kit.value("id").toInt();
    kit.edit();
    kit.setValue("produto_quantidade", 6);
    kit.setValue("id", TUtil::GetSequence("GEN_PODUTO_KIT_ID"));
    kit.post();
    kit.applyUpdates();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MATERIA_PRIMA_COMPOSICAO WHERE id = :i", {{"i", antigo}}).toInt(), 0);
    EXPECT_DOUBLE_EQ(scalar("SELECT produto_quantidade FROM MATERIA_PRIMA_COMPOSICAO WHERE produto_filho_id = 10").toDouble(), 6.0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MATERIA_PRIMA_COMPOSICAO").toInt(), 2);
}
