#include "comercial_fixture.h"

#include "commercial/importacao/forms/frm_importacao_venda.h"
#include "commercial/importacao/importacao_venda.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/notas_pedido.h"
#include "support/idas_e_voltas.h"

#include <QHeaderView>
#include <QTest>

using importacao::Importacao;
using importacao::ItemSelecionado;
using zel::ui::SilentAbort;

class ImportacaoTest : public ComercialTest {
protected:
    void SetUp() override
    {
        ComercialTest::SetUp();
        // The notes are written by the fiscal data module, as in the program.
        zel::fiscal::InstalarNotasPedido();
        exec("UPDATE clientes_fornecedores_colaboradores SET PRT_INDICADO_IE = 1 WHERE id = 10");
        // A note takes its header from the NF parameters and its CFOP from the CFOP list.
        exec("INSERT INTO NF_CFOP (CODIGO, nat_op) VALUES (5102, 'Venda de mercadoria')");
        parametrosNF();
        grade.addField("CodigoItem", zel::db::FieldType::Integer);
        grade.addField("Linha", zel::db::FieldType::Integer);
        grade.addField("Coluna", zel::db::FieldType::Integer);
        grade.addField("Quantidade", zel::db::FieldType::Float);
        grade.createDataSet();
    }
    static void parametrosNF()
    {
        exec("DELETE FROM PARAMETRO_NOTA_FISCAL");
        exec("INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_CFOP, PNF_MOD, PNF_SERIE, PNF_TPNF, PNF_TPEMIS, "
             "PNF_FINNFE, PNF_IDDEST, PNF_INDFINAL, PNF_INDPAG, PNF_NUMERO_MOD, PNF_NUMERO_CODIGO_ATUAL) "
             "VALUES (1, 5102, '55', '1', 1, 1, 1, 1, 0, 0, '55', 0)");
    }
    // The open items of the order as the import screen lists them, all selected.
    QList<ItemSelecionado> itensAbertos(int venda)
    {
        auto* ds = dm().cdsVendaItemImportar;
        ds->close();
        ds->setParam("VNI_VND_ID", venda);
        ds->open();
        QList<int> linhas;
        for (int i = 0; i < ds->recordCount(); ++i)
            linhas << i;
        return importacao::ItensSelecionados(*ds, linhas);
    }
    static void notaAberta(int id, int itens)
    {
        exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID) VALUES (:i, 'A', 1, 10)", {{"i", id}});
        for (int n = 1; n <= itens; ++n)
            exec("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_NITEM) VALUES (:i, :nf, :n)",
                 {{"i", id * 100 + n}, {"nf", id}, {"n", n}});
        exec("UPDATE IDENTIFICADOR SET VALOR = GREATEST(COALESCE(VALOR, 0), :v) WHERE ID = 'GEN_NOTA_FISCAL_ITEM_ID'",
             {{"v", id * 100 + itens}});
        exec("UPDATE IDENTIFICADOR SET VALOR = GREATEST(COALESCE(VALOR, 0), :v) WHERE ID = 'GEN_NOTA_FISCAL_ID'", {{"v", id}});
    }
    void TearDown() override
    {
        DestruirDMManutencaoFiscal();
        ComercialTest::TearDown();
    }
    zel::db::DataSet grade;
};

// Items 10 (4 invoiced) and 5 (all invoiced): only the first is listed, with 6; importing it
// into a new note makes note item 1 of 6 linked to it, and the order turns 'F'.
TEST_F(ImportacaoTest, SoQuantidadesAbertasEPedidoFechadoNaMesmaTransacao)
{
    pedido(1, {10, 5});
    notaAberta(50, 0);
    notaItem(5001, 101, 4);
    notaItem(5002, 102, 5);
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_NFE_ID = 50, NFI_NITEM = NFI_ID - 5000 WHERE NFI_ID IN (5001, 5002)");
    dm().AtualizarStatusVendaItemPorVenda(1, false);
    dm().AtualizarStatusVendaPorVenda(1, false);

    auto* vendas = dm().cdsVendaImportar;
    vendas->open();
    ASSERT_EQ(vendas->recordCount(), 1);
    EXPECT_EQ(vendas->value("ESTADO_CLIENTE").toString(), "SP");
    EXPECT_EQ(vendas->value("VND_TIPO").toString(), "PARCIALMENTE");
    const auto itens = itensAbertos(1);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].VNI_ID, 101);
    EXPECT_DOUBLE_EQ(itens[0].VNI_QUANTIDADE, 6);

    Importacao imp;
    EXPECT_TRUE(importacao::ImportarItens(imp, 1, "SP", itens, grade));
    EXPECT_EQ(dialogs.lastText(), "Venda/Pedido importado para a Nota Fiscal com sucesso!");
    ASSERT_GT(imp.FCodigoNotaFiscal, 50);
    zel::db::Query q("SELECT NFI_NITEM, NFI_QCOM, NFI_VNI_ID, NFI_PRD_ID, NFI_VUNCOM FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :n");
    q.bind("n", imp.FCodigoNotaFiscal);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 6);
    EXPECT_EQ(q.value(2).toInt(), 101);
    EXPECT_EQ(q.value(3).toInt(), 100);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 10);
    EXPECT_FALSE(q.next());
    zel::db::Query n("SELECT NFE_PRT_ID, NFE_VENDEDOR_PRT_ID, NFE_COMPRA_XPED, NFE_STATUS, NFE_TIPO_CADASTRO FROM NOTA_FISCAL "
                     "WHERE NFE_ID = :n");
    n.bind("n", imp.FCodigoNotaFiscal);
    n.exec();
    ASSERT_TRUE(n.next());
    EXPECT_EQ(n.value(0).toInt(), 10);
    EXPECT_EQ(n.value(1).toInt(), 20);
    EXPECT_EQ(n.value(2).toString(), "1");
    EXPECT_EQ(n.value(3).toString(), "A");
    EXPECT_EQ(n.value(4).toString(), "M");
    EXPECT_EQ(tipoVenda(1), "F");
    EXPECT_EQ(tipoItem(101), "F");
    vendas->close();
    vendas->open();
    EXPECT_EQ(vendas->recordCount(), 0);
}

TEST_F(ImportacaoTest, ItensAcrescentadosNumeradosAposOsDaNota)
{
    pedido(1, {2, 3});
    notaAberta(70, 3);
    Importacao imp;
    imp.FCodigoNotaFiscal = 70;
    imp.FCodigoParticipante = 10;
    ASSERT_TRUE(importacao::ImportarItens(imp, 1, "SP", itensAbertos(1), grade));
    EXPECT_EQ(imp.FCodigoNotaFiscal, 70);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(NFI_NITEM ORDER BY NFI_NITEM) FROM NOTA_FISCAL_ITEM WHERE NFI_VNI_ID IS NOT NULL")
                  .toString(),
              "4,5");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 1);
}

// The whole import of an order, statuses and all: the NF parameters read with the order, the
// note's and the items' keys taken in one statement, the note's number taken with its check, the
// order items read with their products and their CFOPs' stock flags, and the item rows written
// in one statement up to ten (a few more beyond), so an item more costs a fraction of a round
// trip and a document nine.
TEST_F(ImportacaoTest, CadaItemAMaisCustaMenosDeUmaIdaEVolta)
{
    for (int p = 103; p < 130; ++p)
        produto(p, QStringLiteral("P%1").arg(p), QStringLiteral("Produto %1").arg(p));
    int venda = 0, custoDe10 = 0;
    const auto importar = [&](int itens) {
        pedido(++venda, QList<double>(itens, 2.0));
        const auto selecionados = itensAbertos(venda);
        Importacao imp;
        const int custo = zeltest::idasEVoltasDe(zel::db::Connection::shared(), [&] {
            EXPECT_TRUE(importacao::ImportarItens(imp, venda, "SP", selecionados, grade));
        });
        EXPECT_EQ(scalar("SELECT COUNT(DISTINCT NFI_NITEM) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :n",
                         {{"n", imp.FCodigoNotaFiscal}})
                      .toInt(),
                  itens);
        return custo;
    };
    const double porItem = zeltest::idasEVoltasPorItemAMais([&](int itens) {
        const int custo = importar(itens);
        if (itens == 10)
            custoDe10 = custo;
        return custo;
    });
    RecordProperty("idas_por_item", QString::number(porItem).toStdString());
    // 30 items: rows of 20 and of 10, one statement more than 10 items.
    EXPECT_LE(porItem, 0.05);
    // What the order's note costs once: its header, the shared lookups and the statuses (9), and
    // here the first preparation of the texts made for that many items (the order items' reading
    // and the items' insert).
    const double porDocumento = custoDe10 - 10 * porItem;
    EXPECT_LE(porDocumento, 10.5);
    RecordProperty("idas_por_documento", QString::number(porDocumento).toStdString());
    // Its texts prepared, a document of one or of ten items costs nine round trips: the unit's
    // start, the parameters with the order, the two counters, the note's number, the note, the
    // order items with their products, the items, the statuses and the commit.
    importar(1);
    for (const int itens : {1, 10}) {
        SCOPED_TRACE(itens);
        EXPECT_LE(importar(itens), 9);
    }
}

// The keys and the number of the note come right when the counters are not where the note wants
// them: the note's next number taken by a note numbered by hand (skipped), the items' counter
// behind the items stored without it, the counters' rows missing (made past their tables).
TEST_F(ImportacaoTest, ChavesENumeroDaNotaComContadoresForaDoLugar)
{
    exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_MOD, NFE_SERIE, NFE_NNF) "
         "VALUES (40, 'A', 1, 10, '55', '1', '000.000.001')");
    exec("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_NITEM) VALUES (4001, 40, 1), (4002, 40, 2)");
    struct Caso {
        const char* nome;
        const char* preparo;
        const char* numero;
    };
    const Caso casos[] = {
        {"número seguinte tomado à mão; contador dos itens atrás da tabela",
         "UPDATE IDENTIFICADOR SET VALOR = 4001 WHERE ID = 'GEN_NOTA_FISCAL_ITEM_ID'", "000000002"},
        {"número seguinte livre; contadores sem linha", "DELETE FROM IDENTIFICADOR WHERE ID IN "
                                                        "('GEN_NOTA_FISCAL_ID', 'GEN_NOTA_FISCAL_ITEM_ID')",
         "000000003"},
    };
    int venda = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(c.preparo);
        // The note's key: its counter's next, or past the table without a counter.
        const int proximaNota = scalar("SELECT COALESCE((SELECT VALOR FROM IDENTIFICADOR WHERE ID = "
                                       "'GEN_NOTA_FISCAL_ID'), (SELECT MAX(NFE_ID) FROM NOTA_FISCAL)) + 1")
                                    .toInt();
        const int maiorItem = scalar("SELECT MAX(NFI_ID) FROM NOTA_FISCAL_ITEM").toInt();
        pedido(++venda, {2, 3, 4});
        Importacao imp;
        ASSERT_TRUE(importacao::ImportarItens(imp, venda, "SP", itensAbertos(venda), grade));
        EXPECT_EQ(imp.FCodigoNotaFiscal, proximaNota);
        EXPECT_EQ(scalar("SELECT NFE_NNF FROM NOTA_FISCAL WHERE NFE_ID = :n", {{"n", imp.FCodigoNotaFiscal}}).toString(),
                  c.numero);
        EXPECT_EQ(scalar("SELECT GROUP_CONCAT(NFI_ID - :m ORDER BY NFI_NITEM) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :n",
                         {{"n", imp.FCodigoNotaFiscal}, {"m", maiorItem}})
                      .toString(),
                  "1,2,3");
        EXPECT_EQ(scalar("SELECT VALOR FROM IDENTIFICADOR WHERE ID = 'GEN_NOTA_FISCAL_ITEM_ID'").toInt(), maiorItem + 3);
    }
    EXPECT_EQ(scalar("SELECT PNF_NUMERO_CODIGO_ATUAL FROM PARAMETRO_NOTA_FISCAL").toInt(), 3);
}

// The stock flag of each item: "S" when both its product and its CFOP move the stock, the CFOP's
// flag as NF_CFOP holds it, "S" for a CFOP without a row there.
TEST_F(ImportacaoTest, IndicadorDeEstoqueDoItemPeloCFOPDoProduto)
{
    exec("INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (5949, 'Outra saída'), (5910, 'Bonificação'), "
         "(5405, 'Venda ST') ON DUPLICATE KEY UPDATE CFO_ID = CFO_ID");
    exec("INSERT INTO NF_CFOP (CODIGO, nat_op, ATUALIZAR_ESTOQUE) VALUES (5949, 'Outra saída', 'N'), "
         "(5910, 'Bonificação', NULL)");
    struct Caso {
        int cfop;
        const char* produtoMove;
        const char* esperado;
    };
    const Caso casos[] = {{5102, "S", "S"}, {5949, "S", "N"}, {5910, "S", "N"}, {5405, "S", "S"}, {5102, "N", "N"}};
    QStringList esperados;
    QList<double> quantidades;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const int p = 200 + i;
        produto(p, QStringLiteral("E%1").arg(p), QStringLiteral("Produto %1").arg(p));
        exec("UPDATE materia_prima SET PTR_CFOP_SAIDA = :c, f_movimenta_estoque = :m WHERE id = :p",
             {{"c", casos[i].cfop}, {"m", casos[i].produtoMove}, {"p", p}});
        esperados << QStringLiteral("%1:%2").arg(casos[i].cfop).arg(QLatin1String(casos[i].esperado));
        quantidades << 1;
    }
    pedido(1, quantidades);
    exec("UPDATE VENDA_ITEM SET VNI_PTR_ID = 200 + VNI_ITEM - 1 WHERE VNI_VND_ID = 1");
    Importacao imp;
    ASSERT_TRUE(importacao::ImportarItens(imp, 1, "SP", itensAbertos(1), grade));
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(NFI_CFOP, ':', NFI_ATUALIZAR_ESTOQUE) ORDER BY NFI_NITEM) "
                     "FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :n",
                     {{"n", imp.FCodigoNotaFiscal}})
                  .toString(),
              esperados.join(QLatin1Char(',')));
}

// The batches of a product kept by batch are allocated once the new note is stored; a note of
// products without batches has none to allocate.
TEST_F(ImportacaoTest, LotesAlocadosSoParaProdutosControladosPorLote)
{
    exec("INSERT INTO estoque_movimento (id, id_produto, lote, entrada_fisico) VALUES (1, 100, 'L1', 50)");
    for (const bool porLote : {true, false}) {
        SCOPED_TRACE(porLote ? "por lote" : "sem lote");
        exec("UPDATE materia_prima SET controlar_lote = :l WHERE id = 100", {{"l", porLote ? "S" : "N"}});
        const int venda = porLote ? 1 : 2;
        pedido(venda, {6});
        Importacao imp;
        ASSERT_TRUE(importacao::ImportarItens(imp, venda, "SP", itensAbertos(venda), grade));
        EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(L.NFL_LOTE, '=', ROUND(L.NFL_QUANTIDADE)) ORDER BY L.NFL_LOTE) "
                         "FROM NOTA_FISCAL_LOTE L INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_ID = L.NFL_NFI_ID "
                         "WHERE I.NFI_NFE_ID = :n",
                         {{"n", imp.FCodigoNotaFiscal}})
                      .toString(),
                  porLote ? "L1=6" : "");
    }
}

// Refusals before anything is written, and a failure part-way that leaves nothing behind.
TEST_F(ImportacaoTest, RecusasEFalhaNaoGravamNada)
{
    exec("INSERT INTO GRADE (grd_id, grd_nome) VALUES (1, 'Camisetas')");
    exec("INSERT INTO GRADE_LINHA (grl_id, grl_grd_id, grl_sigla) VALUES (1, 1, 'AZ')");
    exec("INSERT INTO GRADE_COLUNA (grc_id, grc_grd_id, grc_sigla) VALUES (1, 1, 'P'), (2, 1, 'M')");
    exec("UPDATE materia_prima SET PTR_UTILIZAR_GRADE = 'S', ptr_grd_id = 1 WHERE id = 100");
    pedido(1, {10});
    exec("INSERT INTO VENDA_ITEM_GRADE (VIG_VNI_ID, VIG_GRL_ID, VIG_GRC_ID, VIG_QUANTIDADE) VALUES (101, 1, 1, 4), (101, 1, 2, 6)");
    const auto itens = itensAbertos(1);
    Importacao imp;
    struct Caso {
        const char* nome;
        QList<ItemSelecionado> itens;
        QString uf;
        QString texto;
    };
    const QList<Caso> casos = {
        {"nenhum item", {}, "SP",
         "É necessário selecionar um item do pedido para que seja importado para a Nota Fiscal. "},
        {"cliente sem estado", itens, "",
         "O Cliente está sem o estado cadastrado. Favor verificar pois influencia na tributação.\rOperação não realizada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_THROW(importacao::ImportarItens(imp, 1, c.uf, c.itens, grade), SilentAbort);
        EXPECT_EQ(dialogs.lastText(), c.texto);
        EXPECT_EQ(dialogs.shown().back().caption, "Mensagem do Sistema");
    }
    // Fewer cells chosen than the quantity left: the grid listing.
    grade.append();
    grade.setValue("CodigoItem", 101);
    grade.setValue("Linha", 1);
    grade.setValue("Coluna", 1);
    grade.setValue("Quantidade", 4);
    grade.post();
    EXPECT_THROW(importacao::ImportarItens(imp, 1, "SP", itens, grade), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Foram encontrados alguns problemas na definição da grade de alguns itens. Favor "
                                  "verificar: \rItem: 000001 - Parafuso sextavado 1/4 - Quantidade a importar: [10,00] - "
                                  "Quantidade na grade: [4,00]\r");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 0);

    // Both cells chosen; a failure while writing them undoes the note and its items.
    grade.append();
    grade.setValue("CodigoItem", 101);
    grade.setValue("Linha", 1);
    grade.setValue("Coluna", 2);
    grade.setValue("Quantidade", 6);
    grade.post();
    COMO_ADMINISTRADOR("RENAME TABLE NOTA_FISCAL_ITEM_GRADE TO NOTA_FISCAL_ITEM_GRADE_X");
    EXPECT_THROW(importacao::ImportarItens(imp, 1, "SP", itens, grade), SilentAbort);
    COMO_ADMINISTRADOR("RENAME TABLE NOTA_FISCAL_ITEM_GRADE_X TO NOTA_FISCAL_ITEM_GRADE");
    EXPECT_TRUE(dialogs.lastText().startsWith("Não foi possível importar o item da Venda/Pedido para a Nota Fiscal. Motivo: "));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), 0);
    EXPECT_EQ(tipoVenda(1), "A");

    // No cells chosen: what is left of each cell is taken and stored.
    grade.createDataSet();
    ASSERT_TRUE(importacao::ImportarItens(imp, 1, "SP", itens, grade));
    EXPECT_DOUBLE_EQ(scalar("SELECT SUM(NIG_QUANTIDADE) FROM NOTA_FISCAL_ITEM_GRADE").toDouble(), 10);
    EXPECT_EQ(tipoVenda(1), "F");
}

// NF parameters that cannot make a usable note: the import refuses before anything is written
// (no note, no number, the order still open), then goes through once they are filled.
TEST_F(ImportacaoTest, ParametrosDaNotaIncompletosRecusamAImportacao)
{
    pedido(1, {10});
    const auto itens = itensAbertos(1);
    const QString fim = QStringLiteral(". Favor preencher em Fiscal > Parâmetros da NF.\rOperação não realizada.");
    struct Caso {
        const char* nome;
        const char* sql;
        QString texto;
    };
    const QList<Caso> casos = {
        {"sem parâmetros", "DELETE FROM PARAMETRO_NOTA_FISCAL",
         "Os Parâmetros da Nota Fiscal não estão preenchidos (Modelo, Série, CFOP, Tipo de Operação, Tipo de Emissão)" + fim},
        {"série e CFOP vazios", "UPDATE PARAMETRO_NOTA_FISCAL SET PNF_SERIE = ' ', PNF_CFOP = NULL",
         "Os Parâmetros da Nota Fiscal não estão preenchidos (Série, CFOP)" + fim},
        {"CFOP fora da lista", "UPDATE PARAMETRO_NOTA_FISCAL SET PNF_CFOP = 5405",
         "O CFOP 5405 dos Parâmetros da Nota Fiscal não está cadastrado. Favor cadastrá-lo em Fiscal > CFOP.\r"
         "Operação não realizada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        parametrosNF();
        exec(c.sql);
        Importacao imp;
        dialogs.clear();
        EXPECT_THROW(importacao::ImportarItens(imp, 1, "SP", itens, grade), SilentAbort);
        EXPECT_EQ(dialogs.texts(), QStringList{c.texto});
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 0);
        EXPECT_EQ(scalar("SELECT COALESCE(MAX(PNF_NUMERO_CODIGO_ATUAL), 0) FROM PARAMETRO_NOTA_FISCAL").toInt(), 0);
        EXPECT_EQ(tipoVenda(1), "A");
    }
    parametrosNF();
    Importacao imp;
    ASSERT_TRUE(importacao::ImportarItens(imp, 1, "SP", itens, grade));
    EXPECT_EQ(scalar("SELECT CONCAT(NFE_MOD, '/', NFE_SERIE, '/', NFE_NNF, '/', NFE_CFOP) FROM NOTA_FISCAL").toString(),
              "55/1/000000001/5102");
    EXPECT_EQ(tipoVenda(1), "F");
}

// The two grids show the order's carrier, classification, payment condition and seller codes and
// the audit columns, and the item's id, product, insurance, other charges, audit columns and quote
// item; each column shows its field's value.
TEST_F(ImportacaoTest, GradesMostramAsColunasDoPedidoEDosItens)
{
    pedido(1, {10});
    exec("INSERT INTO CLASSIFICACAO_ORC_VENDA (CLO_ID, CLO_DESCRICAO) VALUES (4, 'Atacado')");
    exec("INSERT INTO CONDICAO_PAGAMENTO (CDP_ID, CDP_DESCRICAO) VALUES (6, '30/60 dias')");
    exec("UPDATE VENDA SET VND_PRT_TRANSPORTADORA_ID = 31, VND_CLO_ID = 4, VND_CDP_ID = 6, VND_CRIADO_POR = 'maria', "
         "VND_CRIADO_EM = '2026-02-03 09:15:00', VND_ALTERADO_POR = 'joao'");
    exec("UPDATE VENDA_ITEM SET VNI_SEGURO = 1.5, VNI_OUTROS = 2.25, VNI_VOI_ID = 77, VNI_CRIADO_POR = 'maria'");
    TfrmImportacaoVenda f;
    f.FormShow();
    f.FiltrarVendas();
    const auto celula = [](zel::ui::DBGrid* g, const QString& campo) {
        const auto& cols = g->dataModel()->columns();
        for (int c = 0; c < cols.size(); ++c)
            if (cols[c].field == campo)
                return g->model()->index(0, c).data().toString();
        return QStringLiteral("<sem coluna>");
    };
    const struct {
        zel::ui::DBGrid* grade;
        const char* campo;
        QString texto;
    } casos[] = {
        {f.grdVendas, "VND_PRT_TRANSPORTADORA_ID", "31"}, {f.grdVendas, "VND_CLO_ID", "4"},
        {f.grdVendas, "CLO_DESCRICAO", "Atacado"},        {f.grdVendas, "VND_CDP_ID", "6"},
        {f.grdVendas, "CDP_DESCRICAO", "30/60 dias"},     {f.grdVendas, "VND_FUN_ID", "20"},
        {f.grdVendas, "FUN_NOME", "Carlos Vendedor"},     {f.grdVendas, "VND_CRIADO_POR", "maria"},
        {f.grdVendas, "VND_ALTERADO_POR", "joao"},        {f.grdVendas, "VND_CRIADO_EM", "03/02/2026 09:15"},
        {f.grdVendas, "VND_ALTERADO_EM", ""},             {f.grdItens, "VNI_ID", "101"},
        {f.grdItens, "VNI_PTR_ID", "100"},                {f.grdItens, "VNI_SEGURO", "1,50"},
        {f.grdItens, "VNI_OUTROS", "2,25"},               {f.grdItens, "VNI_CRIADO_POR", "maria"},
        {f.grdItens, "VNI_ALTERADO_POR", ""},             {f.grdItens, "VNI_CRIADO_EM", ""},
        {f.grdItens, "VNI_ALTERADO_EM", ""},              {f.grdItens, "VNI_VOI_ID", "77"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        EXPECT_EQ(celula(c.grade, QLatin1String(c.campo)), c.texto);
    }
    // Every column reads a field the lists carry.
    for (zel::ui::DBGrid* g : {f.grdVendas, f.grdItens})
        for (const auto& col : g->dataModel()->columns())
            EXPECT_NE(g->dataModel()->dataSet()->findField(col.field), nullptr) << col.field.toStdString();
    f.resize(1280, 680);
    fotografar(f, "importacao_venda");
}

// Items are picked with the mouse: each click adds its row to the ones already chosen (a second
// click leaves it out).
TEST_F(ImportacaoTest, ItensEscolhidosComCliquesSeSomam)
{
    pedido(1, {2, 3, 4});
    notaAberta(70, 3);
    exec("UPDATE materia_prima SET PTR_CFOP_SAIDA = 5102, PTR_CFOP_ENTRADA = 1102");
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_TPNF = 0");
    TfrmImportacaoVenda f;
    f.FCodigoNotaFiscal = 70;
    f.FCodigoParticipante = 10;
    f.FormShow();
    f.FiltrarVendas();
    f.resize(1280, 680);
    f.show();
    QWidget* vp = f.grdItens->viewport();
    auto clicar = [&](int linha) {
        QTest::mouseClick(vp, Qt::LeftButton, {}, f.grdItens->visualRect(f.grdItens->model()->index(linha, 1)).center());
    };
    auto escolhidos = [&] { return f.grdItens->selectionModel()->selectedRows().size(); };
    EXPECT_EQ(escolhidos(), 1);   // the first item comes chosen
    clicar(2);
    EXPECT_EQ(escolhidos(), 2);
    clicar(1);
    EXPECT_EQ(escolhidos(), 3);
    clicar(1);
    const QModelIndexList linhas = f.grdItens->selectionModel()->selectedRows();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_NE(linhas[0].row(), 1);
    EXPECT_NE(linhas[1].row(), 1);
}

// Items taken into a note follow the order's item numbers whatever order the grid shows, and are
// taxed for the direction of the NF parameters (here entry), not the note's.
TEST_F(ImportacaoTest, ItensNaOrdemDoPedidoETipoDosParametros)
{
    pedido(1, {2, 3, 4});
    notaAberta(70, 3);
    exec("UPDATE materia_prima SET PTR_CFOP_SAIDA = 5102, PTR_CFOP_ENTRADA = 1102");
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_TPNF = 0");
    TfrmImportacaoVenda f;
    f.FCodigoNotaFiscal = 70;
    f.FCodigoParticipante = 10;
    f.FormShow();
    f.FiltrarVendas();
    f.resize(1280, 680);
    f.show();
    QHeaderView* h = f.grdItens->horizontalHeader();
    int produto = -1;
    for (int c = 0; c < f.grdItens->dataModel()->columns().size(); ++c)
        if (f.grdItens->dataModel()->columns()[c].field == "PTR_NOME")
            produto = c;
    ASSERT_GE(produto, 0);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(produto) + 10, h->height() / 2));
    auto* itens = dm().cdsVendaItemImportar;
    ASSERT_EQ(itens->recordCount(), 3);
    EXPECT_EQ(itens->valueAt(0, "PTR_NOME").toString(), "Arruela lisa 1/4");   // item 3 shown first
    f.grdItens->selectAll();
    ASSERT_TRUE(f.ImportarItens());
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(NFI_VNI_ID, ':', NFI_NITEM, ':', NFI_CFOP) ORDER BY NFI_NITEM) "
                     "FROM NOTA_FISCAL_ITEM WHERE NFI_VNI_ID IS NOT NULL")
                  .toString(),
              "101:4:1102,102:5:1102,103:6:1102");
}
