#include "nf20_fixture.h"

#include "notes_legacy/dm_nf_20_vorq.h"
#include "nfe_services/configuracoes_nfe.h"

using zel::db::DataSet;

namespace {
void parametros(const QVariant& modelo, const QVariant& nfeIni, const QVariant& nfeSerie, const QVariant& nf1Ini,
                const QVariant& nf1Serie)
{
    zel::db::Query::execute(
        "INSERT INTO parametros (id, nf_modelo, nfe_ini_numero, nfe_ini_serie, nf1_ini_numero, nf1_ini_serie) "
        "VALUES (1, :m, :a, :b, :c, :d) ON DUPLICATE KEY UPDATE nf_modelo = :m, nfe_ini_numero = :a, "
        "nfe_ini_serie = :b, nf1_ini_numero = :c, nf1_ini_serie = :d",
        {{"m", modelo}, {"a", nfeIni}, {"b", nfeSerie}, {"c", nf1Ini}, {"d", nf1Serie}});
}
} // namespace

// The next number: 1 + the greatest of the starting number of the model the parameters name and
// the sent or cancelled notes of the same environment, series and model the company issued.
TEST_F(NF20Test, NextNoteNumber)
{
    exec("DELETE FROM parametros");
    EXPECT_EQ(TDM_NF_20::GetNumeracaoNF("1", "2", "55"), 1);

    // Notes that do not count: in editing, refused, confirmed, of another environment, model or
    // series, or not issued by the company.
    nota(900, "0");
    nota(901, "2");
    nota(902, "5");
    nota(903, "1", "1");
    nota(904, "1", "2", "1");
    nota(905, "1", "2", "55", "2");
    nota(906, "1", "2", "55", "1", "N");
    EXPECT_EQ(TDM_NF_20::GetNumeracaoNF("1", "2", "55"), 1);
    EXPECT_EQ(TDM_NF_20::GetNumeracaoNF("1", "1", "55"), 904);

    nota(7, "1");
    nota(12, "3");
    EXPECT_EQ(TDM_NF_20::GetNumeracaoNF("1", "2", "55"), 13);

    // The starting number counts only while the parameters name its model and series.
    parametros("55", 100, "1", 500, "1");
    EXPECT_EQ(TDM_NF_20::GetNumeracaoNF("1", "2", "55"), 101);
    EXPECT_EQ(TDM_NF_20::GetNumeracaoNF("1", "2", "1"), 905);
    // The paper model's starting number counts while the parameters name that model, whatever
    // the model asked for.
    parametros("1", 100, "1", 950, "1");
    EXPECT_EQ(TDM_NF_20::GetNumeracaoNF("1", "2", "55"), 951);
    EXPECT_EQ(TDM_NF_20::GetNumeracaoNF("1", "2", "1"), 951);
    parametros("55", 100, "9", QVariant(), QVariant());
    EXPECT_EQ(TDM_NF_20::GetNumeracaoNF("1", "2", "55"), 13);
    parametros("55", QVariant(), "1", QVariant(), QVariant());
    EXPECT_EQ(TDM_NF_20::GetNumeracaoNF("1", "2", "55"), 13);
}

// Taken inside a transaction, the number holds the parameter row until it ends: another session
// asking for a number waits instead of reading the same one, and once the first has stored its
// note it gets the next, even though its own transaction had read the notes before.
TEST_F(NF20Test, NumberingLocksTheParameterRow)
{
    nota(41, "1");
    zel::db::Connection outra(QStringLiteral("nf20_outra_sessao"));
    outra.setParams(zel::db::Connection::shared().params());
    outra.open();
    zel::db::Query::execute("SET SESSION innodb_lock_wait_timeout = 1", {}, outra);
    {
        zel::db::Transaction t;
        EXPECT_EQ(TDM_NF_20::GetNumeracaoNF("1", "2", "55"), 42);
        outra.beginTransaction();
        EXPECT_THROW(TDM_NF_20::GetNumeracaoNF("1", "2", "55", outra), zel::db::DbError);
        outra.rollback();
        // The other session's transaction reads the notes before the first stores its note.
        outra.beginTransaction();
        EXPECT_EQ(zel::db::Query::scalar("SELECT MAX(numero) FROM nf_movimentacao", {}, outra).toInt(), 41);
        nota(42, "1");
        t.commit();
    }
    EXPECT_EQ(TDM_NF_20::GetNumeracaoNF("1", "2", "55", outra), 43);
    outra.rollback();
    outra.close();
}

// A new document posted on the chain opened with id 0 learns the id the server gave it, the
// chain then reads that row with its derived columns, and the status is the database's "0".
// Derived columns are never written back.
TEST_F(NF20Test, NewDocumentLearnsItsIdAndDerivedColumnsStayUnwritten)
{
    exec("INSERT INTO nf_operacao (id, tipo, f_ativo, descricao_op, cfop_dentro) VALUES (50, 'S', 'S', 'Venda', 5101)");
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, nome) VALUES (71, 'Fornecedor Alfa')");
    const int cli = 71;
    const QString nomeCli = "Fornecedor Alfa";

    DataSet* mp = dm().CDS_Movimentacao_MP;
    TDM_NF_20::Abrir(mp, "id", 0);
    EXPECT_EQ(mp->recordCount(), 0);
    int ids[2] = {};
    for (int k = 0; k < 2; ++k) {
        mp->setParam("id", 0);
        mp->close();
        mp->open();
        mp->append();
        mp->setValue("f_tipo", "0");
        mp->setValue("serie", "1");
        mp->setValue("id_operacao", 50);
        mp->setValue("id_cliente_fornecedor", cli);
        mp->setValue("data_emissao", QDate(2025, 3, 1));
        mp->setValue("data_saida", QDate(2025, 3, 1));
        mp->setValue("hora_saida", QTime(9, 30));
        mp->setValue("valor_total_nota", 123.45);
        mp->setValue("op_descricao", "Outro nome");
        mp->post();
        ASSERT_EQ(mp->recordCount(), 1);
        ids[k] = mp->value("id").toInt();
        EXPECT_GT(ids[k], 0);
        EXPECT_EQ(mp->param("id").toInt(), ids[k]);
        EXPECT_EQ(mp->value("op_descricao").toString(), "Venda");
        EXPECT_EQ(mp->value("op_cfop_interno").toInt(), 5101);
        EXPECT_EQ(mp->value("nome_clifor").toString(), nomeCli);
        EXPECT_EQ(mp->value("status").toString(), "0");
        EXPECT_EQ(nf20::StatusNome(mp->value("status")), "Edição");
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(scalar("SELECT descricao_op FROM nf_operacao WHERE id = 50").toString(), "Venda");
    EXPECT_EQ(scalar("SELECT CAST(valor_total_nota AS CHAR) FROM nf_movimentacao WHERE id = :id", {{"id", ids[1]}})
                  .toString(),
              "123.45");

    // A stored row is simply posted again.
    mp->edit();
    mp->setValue("historico", "NF");
    mp->post();
    EXPECT_EQ(scalar("SELECT historico FROM nf_movimentacao WHERE id = :id", {{"id", ids[1]}}).toString(), "NF");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao").toInt(), 2);
}

// The labels of the status codes and kinds, the same in the list (worked out by the server) and
// in code; anything else, a missing status included, is "Outras".
TEST_F(NF20Test, StatusAndKindLabels)
{
    const struct {
        QVariant status;
        const char* rotulo;
    } casos[] = {{"0", "Edição"}, {"1", "Enviado"},   {"2", "Erro Validação"}, {"3", "Cancelada"},
                 {"5", "Confirmada"}, {"4", "Outras"}, {"9", "Outras"},        {QVariant(), "Outras"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rotulo);
        EXPECT_EQ(nf20::StatusNome(c.status), QString::fromUtf8(c.rotulo));
        const int id = nota(1, "0");
        exec("UPDATE nf_movimentacao SET status = :s, f_tipo = :t WHERE id = :id",
             {{"s", c.status}, {"t", id % 2 ? "0" : "1"}, {"id", id}});
        dm().AbrirGerencia("m.id = :id", {{"id", id}});
        DataSet* g = dm().CDS_Gerencia_Movimentacao;
        ASSERT_EQ(g->recordCount(), 1);
        EXPECT_EQ(g->value("status_nome").toString(), QString::fromUtf8(c.rotulo));
        EXPECT_EQ(g->value("f_tipo_nome").toString(), nf20::TipoNome(g->value("f_tipo")));
    }
    EXPECT_EQ(nf20::TipoNome("0"), "Entrada");
    EXPECT_EQ(nf20::TipoNome("1"), "Saida");
    for (const char* s : {"1", "3", "4"})
        EXPECT_TRUE(nf20::StatusBloqueiaEdicao(s));
    for (const char* s : {"0", "2", "5"})
        EXPECT_FALSE(nf20::StatusBloqueiaEdicao(s));
    dm().AbrirGerencia();
    EXPECT_EQ(dm().CDS_Gerencia_Movimentacao->recordCount(), 8);
}

// Companions of a document: items with the product's columns, trailers and observations, an
// import declaration with its addition; the instalment helpers and the title's cancellation.
TEST_F(NF20Test, CompanionChainsWriteTheirTables)
{
    const int id = nota(0, "0");
    exec("INSERT INTO materia_prima (codigo, nome) VALUES ('P1', 'Parafuso')");
    const int prod = scalar("SELECT MAX(id) FROM materia_prima").toInt();
    DataSet* itens = dm().CDS_Movimentacao_Itens;
    TDM_NF_20::Abrir(itens, "id", id);
    itens->append();
    itens->setValue("id_movimentacao", id);
    itens->setValue("id_produto", prod);
    itens->setValue("quantidade", 3);
    itens->setValue("valor_unitario", 10);
    itens->setValue("desconto", 1);
    itens->setValue("valor_total", 27);
    itens->post();
    ASSERT_EQ(itens->recordCount(), 1);
    const int idItem = itens->value("id").toInt();
    EXPECT_GT(idItem, 0);
    EXPECT_EQ(itens->value("nome_produto").toString(),
              scalar("SELECT nome FROM materia_prima WHERE id = :id", {{"id", prod}}).toString());

    for (DataSet* ds : {dm().CDS_Reboque, dm().CDS_obsfisco, dm().CDS_obscont})
        TDM_NF_20::Abrir(ds, "ip_produto", id);
    dm().CDS_Reboque->append();
    dm().CDS_Reboque->setValue("id_movimentacao", id);
    dm().CDS_Reboque->setValue("placa", "ABC1D23");
    dm().CDS_Reboque->post();
    dm().CDS_obsfisco->append();
    dm().CDS_obsfisco->setValue("id_movimentacao", id);
    dm().CDS_obsfisco->setValue("campo", "xCampo");
    dm().CDS_obsfisco->setValue("texto", "texto ao fisco");
    dm().CDS_obsfisco->post();
    EXPECT_EQ(dm().CDS_Reboque->recordCount(), 1);
    EXPECT_EQ(dm().CDS_obsfisco->recordCount(), 1);
    EXPECT_EQ(dm().CDS_obscont->recordCount(), 0);

    TDM_NF_20::Abrir(dm().CDS_DI, "ip_item", idItem);
    dm().CDS_DI->append();
    dm().CDS_DI->setValue("id_item", idItem);
    dm().CDS_DI->setValue("n_di", "1234567890");
    dm().CDS_DI->setValue("d_di", QDate(2025, 2, 1));
    dm().CDS_DI->post();
    const int idDi = dm().CDS_DI->value("id").toInt();
    TDM_NF_20::Abrir(dm().CDS_Adi, "id_di", idDi);
    dm().CDS_Adi->append();
    dm().CDS_Adi->setValue("id_di", idDi);
    dm().CDS_Adi->setValue("n_adicao", 1);
    dm().CDS_Adi->setValue("v_desc_di", 12.5);
    dm().CDS_Adi->post();
    EXPECT_EQ(scalar("SELECT CAST(v_desc_di AS CHAR) FROM nf_adi WHERE id_di = :d", {{"d", idDi}}).toString(), "12.50");

    exec("INSERT INTO nf_movimentacao_parcelas (numero, valor, id_movimentacao) VALUES (1, 10, :id), (2, 10, :id)",
         {{"id", id}});
    TDM_NF_20::DeleteParcelas(id);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_parcelas WHERE id_movimentacao = :id", {{"id", id}}).toInt(), 0);

    exec("INSERT INTO contas_pagar_receber (historico, tmp) VALUES ('NF', 'x')");
    const int caixa = scalar("SELECT MAX(id) FROM contas_pagar_receber").toInt();
    // Open instalments are cancelled; paid ones (in the bank or at the counter) keep their payment.
    exec("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, valor, status) "
         "VALUES (:c, 1, 10, 'Aberta'), (:c, 2, 10, 'Banco Paga'), (:c, 3, 10, 'Paga'), (:c, 4, 10, 'Aberto')",
         {{"c", caixa}});
    TDM_NF_20::UpdateIdCaixa(id, caixa);
    EXPECT_EQ(TDM_NF_20::CaixaCancela(caixa), (QStringList{"2", "3"}));
    EXPECT_EQ(scalar("SELECT id_contas_pagar_receber FROM nf_movimentacao WHERE id = :id", {{"id", id}}).toInt(), caixa);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(status ORDER BY numero SEPARATOR '/') FROM contas_pagar_receber_parcelas "
                     "WHERE id_contas_pagar_receber = :c",
                     {{"c", caixa}}).toString(),
              "Cancelado NF/Banco Paga/Paga/Cancelado NF");
}

// The stored XML of a note: written by number and series through the procedure, a later send of
// the same note replacing it; the same number in another series is another note.
TEST_F(NF20Test, NoteXmlIsStoredAndReplacedByNumber)
{
    TDM_NF_20::SetXml("35250100000000000000550010000000071000000070", "<NFe>1</NFe>", 7, 1);
    TDM_NF_20::SetXml("35250100000000000000550020000000071000000072", "<NFe>S2</NFe>", 7, 2);
    TDM_NF_20::SetXml("35250100000000000000550010000000071000000071", "<NFe>2</NFe>", 7, 1);
    EXPECT_EQ(scalar("SELECT xml_nf FROM nf_xml WHERE numero_nf = 7 AND serie = 2").toByteArray(),
              QByteArray("<NFe>S2</NFe>"));
    DataSet* x = dm().CDS_XML;
    x->close();
    x->setParam("numero", 7);
    x->setParam("serie", 1);
    x->open();
    ASSERT_EQ(x->recordCount(), 1);
    EXPECT_EQ(x->value("xml_nf").toByteArray(), QByteArray("<NFe>2</NFe>"));
    EXPECT_EQ(x->value("chave").toString(), "35250100000000000000550010000000071000000071");
}

// Choosing a cost-centre category narrows the cost centres to it.
TEST_F(NF20Test, CategoryNarrowsTheCostCentres)
{
    exec("INSERT INTO centro_custo_cat (id, nome, tipo) VALUES (801, 'Adm', '1'), (802, 'Fab', '2')");
    exec("INSERT INTO centro_custo (id_cat, nome) VALUES (801, 'RH'), (802, 'Linha 1'), (802, 'Linha 2')");
    DataSet* cc = dm().CDS_Lista_CentroCusto;
    DataSet* cat = dm().CDS_ListaCat_CentroCusto;
    cc->close();
    cc->setFiltered(false);
    cc->open();
    const int todos = cc->recordCount();
    cat->close();
    cat->open();
    ASSERT_TRUE(cat->locate("id", 802));
    EXPECT_EQ(cc->recordCount(), 2);
    EXPECT_EQ(cc->value("nome").toString(), "Linha 1");
    ASSERT_TRUE(cat->locate("id", 801));
    EXPECT_EQ(cc->recordCount(), 1);
    cc->setFiltered(false);
    EXPECT_EQ(cc->recordCount(), todos);
}

// The working copies start empty with the grids' captions; emptying keeps their fields.
TEST_F(NF20Test, WorkingCopiesAreInMemoryOnly)
{
    DataSet* p = dm().CDS_Temp_Parcelas;
    EXPECT_EQ(p->field("nome_doc").displayLabel(), "Documento");
    EXPECT_EQ(p->field("numero").displayLabel(), "Número");
    EXPECT_EQ(p->field("valor").displayLabel(), "Valor");
    EXPECT_EQ(dm().CDS_TMP_Movimentacao_Itens->field("codigo_produto").displayLabel(), "Codigo");
    EXPECT_EQ(dm().CDS_TMP_Reboque->field("rntc").displayLabel(), "RNTC");
    p->append();
    p->setValue("numero", 1);
    p->setValue("valor", 10.0);
    p->post();
    EXPECT_EQ(p->recordCount(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_parcelas").toInt(), 0);
    TDM_NF_20::Esvaziar(p);
    EXPECT_EQ(p->recordCount(), 0);
    EXPECT_NE(p->findField("id_doc"), nullptr);
}

// The older notes' own NF-e component, apart from the console's, with its design settings.
TEST_F(NF20Test, OwnNfeComponentSettings)
{
    auto& c = DM_NF_20_VORQ().VorqNFe_20.ConfiguracoesNFe();
    EXPECT_EQ(c.Geral().FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    EXPECT_FALSE(c.Geral().IncluirQRCodeXMLNFCe);
    EXPECT_EQ(c.WebServices().AguardarConsultaRet, 0u);
    EXPECT_EQ(c.WebServices().QuebradeLinha, "|");
    EXPECT_EQ(c.WebServices().UF(), "SP");
}

// The party's NF-e address comes from its first address only when end_nfe says "Endereço 1";
// anything else, empty included, takes the second; the state is that of the chosen city.
TEST_F(NF20Test, PartyAddressForTheNfe)
{
    exec("INSERT INTO pais (id, sigla, nome, ibge) VALUES (901, 'BR', 'Brasil', '1058') ON DUPLICATE KEY UPDATE id = id");
    exec("INSERT INTO estados (id, uf, nome, ibge) VALUES (951, 'XA', 'Estado A', '91'), (952, 'XB', 'Estado B', '92')");
    exec("INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (9901, 951, 'Cidade Um', '9100001'), "
         "(9902, 952, 'Cidade Dois', '9200002')");
    const struct {
        int id;
        QVariant endNfe;
        const char* endereco;
        const char* cidade;
        const char* uf;
    } casos[] = {{81, "Endereço 1", "Rua Um", "Cidade Um", "XA"},
                 {82, "Endereço 2", "Rua Dois", "Cidade Dois", "XB"},
                 {83, "", "Rua Dois", "Cidade Dois", "XB"},
                 {84, QVariant(), "Rua Dois", "Cidade Dois", "XB"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, nome, end_nfe, endereco1, numero1, cep1, id_cidade1, "
             "id_pais1, endereco2, numero2, cep_2, id_cidade2, id_pais2) VALUES (:id, 'Parte', :e, 'Rua Um', '1', "
             "'11111111', 9901, 901, 'Rua Dois', '2', '22222222', 9902, 901)",
             {{"id", c.id}, {"e", c.endNfe}});
        TDM_NF_20::Abrir(dm().CDS_EnviaNota_Clientes, "id", c.id);
        DataSet* q = dm().CDS_EnviaNota_Clientes;
        ASSERT_EQ(q->recordCount(), 1);
        EXPECT_EQ(q->value("endereco").toString(), c.endereco);
        EXPECT_EQ(q->value("cidade").toString(), c.cidade);
        EXPECT_EQ(q->value("uf").toString(), c.uf);
        EXPECT_EQ(q->value("cep").toString(), QString(c.endereco) == "Rua Um" ? "11111111" : "22222222");
        EXPECT_EQ(q->value("cod_pais").toString(), "1058");
    }

    // A product's taxation follows the party's state; the internal rate is the company's state's.
    exec("INSERT INTO nf_tributacao (id, descricao) VALUES (31, 'Revenda')");
    exec("INSERT INTO nf_detalhes_trib (uf, id, perc_icms, cfop_int) VALUES ('XA', 31, 18, '5102'), "
         "('SP', 31, 12, '5101')");
    exec("INSERT INTO materia_prima (codigo, nome, id_tributacao, cod_ncm) VALUES ('PX', 'Produto X', 31, '84713012')");
    const int prod = scalar("SELECT MAX(id) FROM materia_prima").toInt();
    DataSet* g = dm().CDS_EnviaNota_GetProduto;
    g->close();
    g->setParam("uf_empresa", "SP");
    g->setParam("id_produto", prod);
    g->setParam("id_cliente", 81);
    g->open();
    ASSERT_EQ(g->recordCount(), 1);
    EXPECT_EQ(g->value("tri_descricao").toString(), "Revenda");
    EXPECT_DOUBLE_EQ(g->value("perc_icms").toDouble(), 18.0);
    EXPECT_DOUBLE_EQ(g->value("aliq_int").toDouble(), 12.0);
    EXPECT_EQ(g->value("ncm").toString(), "84713012");
    // No details for the second party's state: no row.
    g->close();
    g->setParam("id_cliente", 82);
    g->open();
    EXPECT_EQ(g->recordCount(), 0);
}

// The stock look-ups after postings through the stock procedure: balance, current stock and the
// last prices of the primary entry and exit types; none yet gives 0.
TEST_F(NF20Test, StockLookUps)
{
    exec("INSERT INTO materia_prima (codigo, nome) VALUES ('E1', 'Estoque')");
    const int prod = scalar("SELECT MAX(id) FROM materia_prima").toInt();
    double venda = -1, compra = -1;
    TDM_NF_20::UltimoPreco(prod, venda, compra);
    EXPECT_EQ(venda, 0);
    EXPECT_EQ(compra, 0);
    EXPECT_EQ(TDM_NF_20::EstoqueVerifica(prod), 0);
    EXPECT_EQ(TDM_NF_20::VerificaEstoque(prod).estoque, 0);

    TDM_NF_20::EstoqueBaixa(prod, 10, 0, 2.5, 0, 0, 0, 1);
    TDM_NF_20::EstoqueBaixa(prod, 0, 3, 0, 4.25, 0, 0, 2);
    EXPECT_DOUBLE_EQ(TDM_NF_20::EstoqueVerifica(prod), 7.0);
    TDM_NF_20::UltimoPreco(prod, venda, compra);
    EXPECT_DOUBLE_EQ(venda, 4.25);
    EXPECT_DOUBLE_EQ(compra, 2.5);
    const auto e = TDM_NF_20::VerificaEstoque(prod);
    EXPECT_EQ(e.id, prod);
    EXPECT_EQ(e.nome, "Estoque");
    EXPECT_DOUBLE_EQ(e.estoque, 7.0);

    EXPECT_FALSE(TDM_NF_20::TabelaPrecoItem(prod, 1).isValid());
}
