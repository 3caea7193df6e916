#include "estoque_fixture.h"

#include "registrations/dm_manutencao_cadastro.h"
#include "registrations/dm_pesquisa_cadastro.h"

class TributacaoTest : public EstoqueTest {
protected:
    void TearDown() override
    {
        DestruirDMManutencaoCadastro();
        DestruirDMPesquisaCadastro();
        EstoqueTest::TearDown();
    }
};

TEST_F(TributacaoTest, NewRulesTakeTheirSequenceAtPostUnlessAKeyWasGiven)
{
    TDMManutencaoCadastro& m = DMManutencaoCadastro();
    struct Caso {
        zel::db::DataSet* ds;
        const char* chave;
        const char* sequencia;
    } casos[] = {
        {m.cdsTributacao, "TRT_ID", "gen_tributacao_id"},
        {m.cdsTributacaoCustICMS, "TCI_ID", "gen_tributacao_cust_icms_id"},
        {m.cdsTributacaoICMSUF, "TIC_ID", "gen_tributacao_icms_uf_id"},
        {m.cdsTributacaoCustICMSUF, "TTT_ID", "gen_tributacao_cust_icms_uf_id"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chave);
        exec(QStringLiteral("UPDATE IDENTIFICADOR SET VALOR = 40 WHERE ID = :s"), {{"s", c.sequencia}});
        c.ds->open();
        // A row abandoned before its post takes no code.
        c.ds->append();
        c.ds->cancel();
        c.ds->append();
        EXPECT_TRUE(c.ds->value(c.chave).isNull());
        c.ds->post();
        c.ds->append();
        c.ds->setValue(c.chave, 500);
        c.ds->post();
    }
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(TRT_ID ORDER BY TRT_ID) FROM TRIBUTACAO").toString(), "41,500");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(TCI_ID ORDER BY TCI_ID) FROM TRIBUTACAO_CUST_ICMS").toString(), "41,500");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(TIC_ID ORDER BY TIC_ID) FROM TRIBUTACAO_ICMS_UF").toString(), "41,500");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(TTT_ID ORDER BY TTT_ID) FROM TRIBUTACAO_CUST_ICMS_UF").toString(), "41,500");
}

TEST_F(TributacaoTest, LookupListsOfActiveRulesAndPriceTablesValidToday)
{
    exec("INSERT INTO TRIBUTACAO (TRT_ID, TRT_DESCRICAO, TRT_TIPO, TRT_SITUACAO) VALUES "
         "(1, 'Venda', 'S', 'A'), (2, 'Compra', 'E', 'A'), (3, 'Venda antiga', 'S', 'I')");
    exec("INSERT INTO TRIBUTACAO_CUST_ICMS (TCI_ID, TCI_DESCRICAO, TCI_TIPO, TCI_SITUACAO) VALUES "
         "(1, 'Saida', 'S', 'A'), (2, 'Entrada', 'E', 'A'), (3, 'Entrada inativa', 'E', 'I')");
    const QDate hoje = QDate::currentDate();
    exec("INSERT INTO tabela_preco (nome, data_inicio, data_fim) VALUES ('Acaba hoje', :a, :h), "
         "('Comeca amanha', :m, :f), ('Comeca hoje', :h2, :f2), ('Acabou ontem', :a2, :o)",
         {{"a", hoje.addDays(-30)}, {"h", hoje}, {"m", hoje.addDays(1)}, {"f", hoje.addDays(30)},
          {"h2", hoje}, {"f2", hoje.addDays(30)}, {"a2", hoje.addDays(-30)}, {"o", hoje.addDays(-1)}});
    TDMPesquisaCadastro& p = DMPesquisaCadastro();
    auto nomes = [](zel::db::DataSet* ds, const char* campo) {
        ds->close();
        ds->open();
        QStringList l;
        for (int i = 0; i < ds->recordCount(); ++i)
            l << ds->valueAt(i, campo).toString();
        l.sort();
        return l;
    };
    EXPECT_EQ(nomes(p.cdsTributacaoSaida, "TRT_DESCRICAO"), QStringList{"Venda"});
    EXPECT_EQ(nomes(p.cdsTributacaoEntrada, "TRT_DESCRICAO"), QStringList{"Compra"});
    EXPECT_EQ(nomes(p.cdsTributacao, "TRT_DESCRICAO").size(), 3);
    EXPECT_EQ(nomes(p.cdsTributacaoCustICMSSaida, "TCI_DESCRICAO"), QStringList{"Saida"});
    EXPECT_EQ(nomes(p.cdsTributacaoCustICMSEntrada, "TCI_DESCRICAO"), QStringList{"Entrada"});
    EXPECT_EQ(nomes(p.CDS_TabelaPreco, "nome"), QStringList({"Acaba hoje", "Comeca hoje"}));
}
