#include "cadastros_nf_fixture.h"

using zel::db::DataSet;

// Each post reaches the table at once and the list is read again in its query's order: a new
// inactive operation ("N") comes before the active ones.
TEST_F(CadastroNFTest, PostsAreStoredAtOnceAndListedInTheQueryOrder)
{
    exec("INSERT INTO nf_operacao (tipo, f_ativo, descricao_op) VALUES ('S', 'S', 'Venda'), ('E', 'S', 'Compra')");
    ASSERT_TRUE(dm().Conecta(true, true));
    DataSet* op = dm().CDS_Operacao;
    TDM_CadastroNF::Reabrir(op);
    ASSERT_EQ(op->recordCount(), 2);
    EXPECT_EQ(op->valueAt(0, "descricao_op").toString(), "Compra");
    op->append();
    op->setValue("tipo", "S");
    op->setValue("f_ativo", "N");
    op->setValue("descricao_op", "Remessa inativa");
    op->post();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_operacao").toInt(), 3);
    ASSERT_EQ(op->recordCount(), 3);
    EXPECT_EQ(op->valueAt(0, "descricao_op").toString(), "Remessa inativa");
    // The database gave the key.
    EXPECT_GT(op->valueAt(0, "id").toInt(), 0);
    op->close();
}

// Nothing checks NCM codes for uniqueness: two rows with one code are both stored.
TEST_F(CadastroNFTest, TwoNcmRowsMayShareACode)
{
    DataSet* ncm = dm().CDS_NCM;
    TDM_CadastroNF::Reabrir(ncm);
    for (const char* d : {"Primeira", "Segunda"}) {
        ncm->append();
        ncm->setValue("codigo", "84713012");
        ncm->setValue("descricao", d);
        ncm->post();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_ncm WHERE codigo = '84713012'").toInt(), 2);
    ncm->close();
}

// A state's details are written without the joined state name; the row is found by its uf.
TEST_F(CadastroNFTest, StateDetailsWriteOnlyTheirOwnColumns)
{
    exec("INSERT INTO nf_detalhes_trib (uf, id, aliquota_icms) VALUES ('SP', -1, 12)");
    const QString nomeAntes = scalar("SELECT nome FROM estados WHERE uf = 'SP'").toString();
    ASSERT_FALSE(nomeAntes.isEmpty());
    DataSet* d = dm().CDS_DetalhesTributacao;
    TDM_CadastroNF::Reabrir(d);
    ASSERT_TRUE(d->locate("uf", "SP"));
    EXPECT_EQ(d->field("nome").asString(), nomeAntes);
    d->edit();
    d->setValue("aliquota_icms", 7.0);
    d->setValue("nome", "Outro nome");
    d->post();
    EXPECT_DOUBLE_EQ(scalar("SELECT aliquota_icms FROM nf_detalhes_trib WHERE uf = 'SP'").toDouble(), 7.0);
    EXPECT_EQ(scalar("SELECT nome FROM estados WHERE uf = 'SP'").toString(), nomeAntes);
    d->close();
}

// A refused apply (duplicate key) reaches the caller and the change stays pending.
TEST_F(CadastroNFTest, ARefusedPostPropagatesAndKeepsTheRow)
{
    exec("INSERT INTO nf_cfop (codigo, nat_op, ATUALIZAR_ESTOQUE) VALUES (5102, 'Venda', 'S')");
    DataSet* c = dm().CDS_CFOP;
    TDM_CadastroNF::Reabrir(c);
    c->append();
    c->setValue("codigo", 5102);
    c->setValue("nat_op", "Outra");
    EXPECT_ANY_THROW(c->post());
    EXPECT_TRUE(c->editing());
    c->cancel();
    c->close();
}

// The NCM list's filter: code and upper-cased description, typed wildcards taken literally.
TEST_F(CadastroNFTest, NcmFilterByCodeAndDescription)
{
    exec("INSERT INTO nf_ncm (codigo, descricao) VALUES ('84713012', 'Computador portátil'), "
         "('84715010', 'Unidade de processamento'), ('22021000', 'Água mineral 100%')");
    dm().FiltrarNCM(true, "8471", false, QString());
    EXPECT_EQ(dm().CDS_PESQUISA->recordCount(), 2);
    dm().FiltrarNCM(true, "8471", true, "portÁtil");
    ASSERT_EQ(dm().CDS_PESQUISA->recordCount(), 1);
    EXPECT_EQ(dm().CDS_PESQUISA->field("codigo").asString(), "84713012");
    dm().FiltrarNCM(false, QString(), true, "%");
    ASSERT_EQ(dm().CDS_PESQUISA->recordCount(), 1);
    EXPECT_EQ(dm().CDS_PESQUISA->field("codigo").asString(), "22021000");
    // Neither box: the search runs as it stands.
    dm().FiltrarNCM(false, QString(), false, QString());
    EXPECT_EQ(dm().CDS_PESQUISA->recordCount(), 1);
    dm().CDS_PESQUISA->close();
}
