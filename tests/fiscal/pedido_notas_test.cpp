// Notes made from sales orders: the header from the order and the NF parameters, the items with
// the order's values, and the refusals that leave nothing written.
#include "nota_fixture.h"

#include "commercial/importacao/importacao_venda.h"
#include "commercial/pedido/dm_manutencao_comercial.h"
#include "fiscal/notas_pedido.h"
#include "platform/dialogs/dialogs.h"

#include <QSqlField>
#include <QSqlRecord>

#include <cmath>

using zel::ui::SilentAbort;

class PedidoNotaTest : public NotaFiscalTest {
protected:
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        empresa();
        exec("UPDATE clientes_fornecedores_colaboradores SET PRT_INDICADO_IE = 1");
        // A party in Brazil whose address has no city: no state.
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, end_nfe, "
             "endereco1, id_pais1, PRT_INDICADO_IE) VALUES (14, 'cliente', 'Física', 'Sem Estado', 'Endereço 1', "
             "'Rua D', 1, 1)");
    }
    void TearDown() override
    {
        DestruirDMManutencaoComercial();
        NotaFiscalTest::TearDown();
    }
    // Order id of party cliente with one item (id × 100 + 1) of product 1.
    static void pedido(int id, int cliente, double quantidade, double unitario, double acrescimo)
    {
        exec("INSERT INTO VENDA (VND_ID, VND_NUMERO, VND_PRT_CLIENTE_ID, VND_FUN_ID, VND_TIPO, VND_DATA_CADASTRO, "
             "VND_CONDICIONAL, VND_TIPO_FRETE) VALUES (:id, :id, :c, 13, 'A', CURDATE(), 'N', 1)",
             {{"id", id}, {"c", cliente}});
        exec("INSERT INTO VENDA_ITEM (VNI_ID, VNI_ITEM, VNI_VND_ID, VNI_PTR_ID, VNI_QUANTIDADE, VNI_VALOR_UNITARIO, "
             "VNI_ACRESCIMO, VNI_DESCONTO, VNI_TOTAL_ITEM, VNI_TIPO, VNI_QUANTIDADE_FATURADA, VNI_OBSERVACAO) VALUES "
             "(:i, 1, :v, 1, :q, :u, :a, 1.5, :t, 'A', 0, 'Entregar cedo')",
             {{"i", id * 100 + 1}, {"v", id}, {"q", quantidade}, {"u", unitario}, {"a", acrescimo},
              {"t", quantidade * unitario}});
    }
    static int inserirNota(int venda)
    {
        auto par = DMManutencaoFiscal().GetParametros();
        int id = -1;
        zel::db::runUnit(zel::db::Connection::shared(), [&] { id = DMManutencaoFiscal().InserirNF(venda, *par, false); });
        return id;
    }
    static QVariant nf(int id, const char* coluna)
    {
        return scalar(QStringLiteral("SELECT %1 FROM NOTA_FISCAL WHERE NFE_ID = :i").arg(QLatin1String(coluna)),
                      {{"i", id}});
    }
};

// The destination follows the party whatever the parameters say; the rest of the header comes from
// the parameters and the order; automatic numbering takes the next number.
TEST_F(PedidoNotaTest, CabecalhoDoPedidoComDestinoDoParticipante)
{
    parametros();   // PNF_IDDEST 2
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_NUMERO_MOD = '55', PNF_NUMERO_CODIGO_ATUAL = 41");
    const struct {
        int cliente, destino;
    } casos[] = {{10, 1}, {11, 2}, {12, 3}};
    int venda = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cliente);
        pedido(venda, c.cliente, 1, 10, 0);
        const int id = inserirNota(venda);
        EXPECT_EQ(nf(id, "NFE_IDDEST").toInt(), c.destino);
        EXPECT_EQ(nf(id, "NFE_PRT_ID").toInt(), c.cliente);
        EXPECT_EQ(nf(id, "NFE_STATUS").toString(), "A");
        EXPECT_EQ(nf(id, "NFE_COMPRA_XPED").toString(), QString::number(venda));
        EXPECT_EQ(nf(id, "NFE_VENDEDOR_PRT_ID").toInt(), 13);
        EXPECT_EQ(nf(id, "NFE_SERIE").toString(), "2");
        EXPECT_EQ(nf(id, "NFE_CFOP").toInt(), 5102);
        EXPECT_EQ(nf(id, "NFE_TRANSP_MODFRETE").toInt(), 1);
        EXPECT_EQ(nf(id, "NFE_TIPO_CADASTRO").toString(), "M");
        EXPECT_EQ(nf(id, "NFE_VOL_POSSUI").toString(), "N");
        EXPECT_TRUE(nf(id, "NFE_TRANSP_PRT_ID").isNull());
        EXPECT_TRUE(nf(id, "NFE_XJUST").isNull());   // normal emission: no contingency
        EXPECT_EQ(nf(id, "NFE_NNF").toString(), QStringLiteral("%1").arg(41 + venda, 9, 10, QLatin1Char('0')));
        ++venda;
    }
}

TEST_F(PedidoNotaTest, EntradaDeProdutosFaturadaSemNumeroEScanComContingencia)
{
    parametros();
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_NUMERO_MOD = '55', PNF_NUMERO_CODIGO_ATUAL = 7, PNF_TPNF = 2");
    pedido(1, 10, 1, 10, 0);
    const int entrada = inserirNota(1);
    EXPECT_EQ(nf(entrada, "NFE_STATUS").toString(), "F");
    EXPECT_EQ(nf(entrada, "NFE_NNF").toString(), "");
    EXPECT_EQ(scalar("SELECT PNF_NUMERO_CODIGO_ATUAL FROM PARAMETRO_NOTA_FISCAL").toInt(), 7);

    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_TPNF = 1, PNF_TPEMIS = 3, PNF_CODIGO_AUTOMATICO_SCAN = 'S', "
         "PNF_SCAN_CODIGO_NNF = 899");
    pedido(2, 10, 1, 10, 0);
    const int scan = inserirNota(2);
    EXPECT_EQ(nf(scan, "NFE_NNF").toString(), "000000900");
    EXPECT_EQ(scalar("SELECT PNF_NUMERO_CODIGO_ATUAL FROM PARAMETRO_NOTA_FISCAL").toInt(), 7);
    EXPECT_EQ(nf(scan, "NFE_XJUST").toString(),
              "Emissão de Nota Fiscal em Contigência devido a divergências no cadastro.");
    EXPECT_FALSE(nf(scan, "NFE_DHCONT").isNull());
}

// 4 units at 10.00 with an addition of 2.00: 10.50 each, 42.00 in all; item numbers follow the
// note's highest.
TEST_F(PedidoNotaTest, ItemComAcrescimoRepartidoPelasUnidades)
{
    parametros();
    pedido(1, 10, 4, 10, 2);
    const int id = inserirNota(1);
    EXPECT_EQ(DMManutencaoFiscal().GetNotaFiscalUltimoItem(id), 0);
    zel::db::runUnit(zel::db::Connection::shared(), [&] {
        DMManutencaoFiscal().InserirNFItens(id, 101, 4, 3, 1, "SP", "N", nullptr, false);
    });
    EXPECT_EQ(DMManutencaoFiscal().GetNotaFiscalUltimoItem(id), 3);
    zel::db::Query q("SELECT NFI_VUNCOM, NFI_VUNTRIB, NFI_VPROD, NFI_QCOM, NFI_QTRIB, NFI_VNI_ID, NFI_PRD_ID, "
                     "NFI_VDESC, NFI_INFADPROD, NFI_CALCULO_AUTOMATICO, NFI_ICMS_IPI_INCLUSO, NFI_INDTOT "
                     "FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :n");
    q.bind("n", id);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_NEAR(q.value(0).toDouble(), 10.5, 1e-9);
    EXPECT_NEAR(q.value(1).toDouble(), 10.5, 1e-9);
    EXPECT_NEAR(q.value(2).toDouble(), 42.0, 1e-9);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 4);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 4);
    EXPECT_EQ(q.value(5).toInt(), 101);
    EXPECT_EQ(q.value(6).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 1.5);
    EXPECT_EQ(q.value(8).toString(), "Entregar cedo");
    EXPECT_EQ(q.value(9).toString(), "S");
    EXPECT_EQ(q.value(10).toString(), "S");
    EXPECT_EQ(q.value(11).toInt(), 1);
}

// A party in Brazil without a state, an exit note's party without an IE indicator, and a zero
// quantity: the unit rolls back with nothing written.
TEST_F(PedidoNotaTest, RecusasNaoGravamNada)
{
    parametros();
    exec("UPDATE clientes_fornecedores_colaboradores SET PRT_INDICADO_IE = NULL WHERE id = 11");
    const struct {
        int cliente;
        double quantidade;
        const char* texto;   // empty: the failure is an error, not a box
    } casos[] = {
        {14, 1,
         "O Participante(Cliente/Fornecedor) está sem o estado cadastrado. Favor verificar pois influencia na "
         "tributação.\rOperação não realizada."},
        {11, 1,
         "O Participante(Cliente/Fornecedor) está sem o Indicador de IE configurado. Favor verificar pois "
         "influencia na tributação.\rOperação não realizada."},
        {10, 0, ""},
    };
    int venda = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cliente);
        dialogs.clear();
        pedido(venda, c.cliente, 2, 10, 0);
        auto par = DMManutencaoFiscal().GetParametros();
        auto importar = [&] {
            zel::db::runUnit(zel::db::Connection::shared(), [&] {
                const int id = DMManutencaoFiscal().InserirNF(venda, *par, false);
                DMManutencaoFiscal().InserirNFItens(id, venda * 100 + 1, c.quantidade, 1, 1, "", "N", nullptr, false);
            });
        };
        if (*c.texto) {
            EXPECT_THROW(importar(), SilentAbort);
            EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.texto));
            EXPECT_EQ(dialogs.shown().back().caption, "Mensagem do Sistema");
        } else {
            EXPECT_THROW(importar(), std::exception);
        }
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), 0);
        ++venda;
    }
}

// "Imp. Pedido" writes a new note's items from what the note's header read (party, indicators,
// company, tax parameters) instead of reading the note again: its items are those the road that
// reads the note writes, for a party in the state, in another state and abroad; and its refusals
// are the same.
TEST_F(PedidoNotaTest, ImportacaoEscreveOsItensDoCaminhoQueLeANota)
{
    parametros();
    exec("INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (5102, 'Venda') ON DUPLICATE KEY UPDATE CFO_ID = CFO_ID");
    exec("UPDATE materia_prima SET PTR_NCM = '61091000', PTR_TIPO_ITEM = '00', PTR_TIPO_TRIBUTACAO = 0, "
         "PTR_CFOP_SAIDA = 5102, PTR_S_ICMS_ORIG = 0, PTR_S_ICMS_CST = '00', PTR_S_ICMS_MODBC = 3, "
         "PTR_S_ICMS_PICMS = 18, PTR_S_PIS_CST = '01', PTR_S_COFINS_CST = '01', PTR_UTILIZAR_GRADE = 'N' WHERE id = 1");
    zel::fiscal::InstalarNotasPedido();
    zel::db::DataSet grade;
    grade.addField("CodigoItem", zel::db::FieldType::Integer);
    grade.addField("Linha", zel::db::FieldType::Integer);
    grade.addField("Coluna", zel::db::FieldType::Integer);
    grade.addField("Quantidade", zel::db::FieldType::Float);
    grade.createDataSet();
    auto importar = [&](int venda) {
        importacao::ItemSelecionado i;
        i.VNI_ID = venda * 100 + 1;
        i.VNI_ITEM = 1;
        i.PTR_UTILIZAR_GRADE = "N";
        i.VNI_QUANTIDADE = 3;
        importacao::Importacao imp;
        importacao::ImportarItens(imp, venda, "SP", {i}, grade);
        return imp.FCodigoNotaFiscal;
    };
    auto itens = [&](int nota) {
        zel::db::Query q("SELECT * FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :n ORDER BY NFI_NITEM");
        q.bind("n", nota);
        q.exec();
        QStringList linhas;
        while (q.next()) {
            const QSqlRecord r = q.record();
            QStringList l;
            for (int c = 0; c < r.count(); ++c)
                if (!QStringList{"NFI_ID", "NFI_NFE_ID", "NFI_VNI_ID", "NFI_CRIADO_EM", "NFI_ALTERADO_EM"}.contains(
                        r.fieldName(c), Qt::CaseInsensitive))
                    l << r.fieldName(c) + '=' + r.value(c).toString();
            linhas << l.join(' ');
        }
        return linhas;
    };
    int venda = 1;
    for (const int cliente : {10, 11, 12}) {
        SCOPED_TRACE(cliente);
        pedido(venda, cliente, 3, 10, 0);
        const int importada = importar(venda);
        ASSERT_GT(importada, 0) << dialogs.lastText().toStdString();
        pedido(venda + 1, cliente, 3, 10, 0);
        auto par = DMManutencaoFiscal().GetParametros();
        int lida = 0;
        zel::db::runUnit(zel::db::Connection::shared(), [&] {
            lida = DMManutencaoFiscal().InserirNF(venda + 1, *par, false);
            DMManutencaoFiscal().InserirNFItensPedido(lida, {{(venda + 1) * 100 + 1, 3, "N"}}, 1, nullptr, false);
        });
        const QStringList a = itens(importada), b = itens(lida);
        ASSERT_EQ(a.size(), 1);
        EXPECT_EQ(a, b);
        venda += 2;
    }
    exec("UPDATE clientes_fornecedores_colaboradores SET PRT_INDICADO_IE = NULL WHERE id = 11");
    const struct {
        int cliente;
        const char* texto;
    } recusas[] = {
        {14, "O Participante(Cliente/Fornecedor) está sem o estado cadastrado. Favor verificar pois influencia na "
             "tributação.\rOperação não realizada."},
        {11, "O Participante(Cliente/Fornecedor) está sem o Indicador de IE configurado. Favor verificar pois "
             "influencia na tributação.\rOperação não realizada."},
    };
    const int notas = scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt();
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.cliente);
        pedido(venda, r.cliente, 1, 10, 0);
        dialogs.clear();
        EXPECT_THROW(importar(venda), SilentAbort);
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(r.texto));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), notas);
        ++venda;
    }
}
