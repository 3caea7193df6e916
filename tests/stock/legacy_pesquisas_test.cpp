// The older searches: products by name or code, items per supplier, the balance enquiry and the
// invoice search.
#include "foto.h"
#include "telas_fixture.h"

#include "platform/db/dataset.h"
#include "stock/legacy/forms/fescadpro_pes.h"
#include "stock/legacy/forms/frm_saldo_estoque.h"
#include "stock/legacy/pesquisas_legado.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace estoque::legado;

namespace {

// Tests the older search queries and the dialogs built on them. Four products are seeded whose
// names and codes exercise letter case, wildcard characters and codes with and without digits. The
// tests call the query functions directly on a dataset, then drive the forms: modal dialogs
// through a static Simulador callback that plays the user, other forms by calling their handlers
// in the order focus and clicks would. TearDown clears both callbacks so that none reaches the
// next test.
class PesquisasTest : public TelasEstoqueTest {
protected:
    void SetUp() override
    {
        TelasEstoqueTest::SetUp();
        produto(1, "0", "Zero");
        produto(2, "MP10", "Parafuso sextavado");
        produto(3, "7", "PARAFUSO de rosca");
        produto(4, "8", "Porca 50%_off");
    }
    void TearDown() override
    {
        TPesquisaLegadoEstoque::Simulador() = nullptr;
        Tffacadnot_pes::Simulador() = nullptr;
        TelasEstoqueTest::TearDown();
    }
    // Gives the codes in result order, so comparing the lists checks the sorting as well as the
    // rows found.
    static QStringList codigos(zel::db::DataSet& ds)
    {
        QStringList r;
        for (int i = 0; i < ds.recordCount(); ++i)
            r << ds.valueAt(i, QStringLiteral("codigo")).toString();
        return r;
    }
};

} // namespace

TEST_F(PesquisasTest, ProdutoPorDescricaoCodigoOuTodos)
{
    zel::db::DataSet ds;
    QString t = QStringLiteral("par");
    // Both names begin with "par" when case is ignored. "PARAFUSO de rosca" comes before "Parafuso
    // sextavado" because d sorts before s, which gives 7, then MP10.
    PesquisarProdutos(ds, Ordem::Descricao, t);
    EXPECT_EQ(codigos(ds), (QStringList{"7", "MP10"}));   // any case, by name
    t = QStringLiteral("50%_");
    PesquisarProdutos(ds, Ordem::Descricao, t);           // typed wildcards are literal
    EXPECT_EQ(codigos(ds), (QStringList{"8"}));
    t = QStringLiteral("%");
    // As a wildcard, a lone % would match all four products. Taken literally, it finds just the
    // name that contains one.
    PesquisarProdutos(ds, Ordem::Descricao, t);
    EXPECT_EQ(codigos(ds), (QStringList{"8"}));
    t.clear();
    // The text is passed by reference and the search writes back what it really used, here "0". In
    // MySQL a numeric comparison would read "MP10" as 0 and return it too, so that code must stay
    // out of the result.
    PesquisarProdutos(ds, Ordem::Codigo, t);
    EXPECT_EQ(t, QStringLiteral("0"));                     // empty code searches for 0
    EXPECT_EQ(codigos(ds), (QStringList{"0"}));            // not every code without digits
    t = QStringLiteral("7");
    PesquisarProdutos(ds, Ordem::Codigo, t);
    EXPECT_EQ(codigos(ds), (QStringList{"7"}));
    t = QStringLiteral("abc");
    // A code search on text that is no number is reported by an exception, and not as an empty
    // result.
    EXPECT_THROW(PesquisarProdutos(ds, Ordem::Codigo, t), ErroCodigo);
    t = QStringLiteral("x");
    // Without an order the text is ignored: no product contains "x" in a way that would give all
    // four rows.
    PesquisarProdutos(ds, Ordem::Nenhuma, t);
    EXPECT_EQ(ds.recordCount(), 4);
}

TEST_F(PesquisasTest, DialogoDeProdutosDevolveCodigoNomeEUnidade)
{
    // Runs in place of the user once the dialog has been created. The filter must be applied
    // before selecting, since selection returns a row of the result.
    TPesquisaLegadoEstoque::Simulador() = [](TPesquisaLegadoEstoque& d) {
        d.procura->setText(QStringLiteral("sext"));
        d.ordem->setCurrentIndex(0);
        d.b_aplicarClick();
        d.b_selecionaClick();
    };
    EscolhaProdutoLegado r = PesquisarProdutoLegado(nullptr);
    EXPECT_TRUE(r.escolhido);
    EXPECT_EQ(r.codigo, QStringLiteral("MP10"));
    EXPECT_EQ(r.nome, QStringLiteral("Parafuso sextavado"));
    EXPECT_EQ(r.unidade, QStringLiteral("UN"));
    // A new instance each time: cancelling after an earlier choice gives nothing.
    TPesquisaLegadoEstoque::Simulador() = [](TPesquisaLegadoEstoque& d) { d.b_cancelaClick(); };
    EXPECT_FALSE(PesquisarProdutoLegado(nullptr).escolhido);
    // Selecting on an empty result gives nothing either.
    TPesquisaLegadoEstoque::Simulador() = [](TPesquisaLegadoEstoque& d) {
        d.procura->setText(QStringLiteral("inexistente"));
        d.ordem->setCurrentIndex(0);
        d.b_aplicarClick();
        d.b_selecionaClick();
    };
    EXPECT_FALSE(PesquisarProdutoLegado(nullptr).escolhido);
    // This form is used directly, without the callback, to run its own search and take a picture
    // of it.
    Tfescadpro_pes p;
    p.procura->setText(QStringLiteral("par"));
    p.ordem->setCurrentIndex(0);
    p.b_aplicarClick();
    fotografar(p, QStringLiteral("legacy_pesquisa_produtos"));
}

TEST_F(PesquisasTest, MateriaisDoFornecedor)
{
    sql("INSERT INTO CPPROFOR (FORNECEDOR, TIPO_MATERIAL, MATERIAL, DESCRICAO_MAT) VALUES (9, 'Estoque', 'MP10', 'desc A'), "
        "(9, 'Estoque', '7', 'desc B'), (8, 'Estoque', '8', 'outro')");
    zel::db::DataSet ds;
    // The DESCRICAO_MAT texts, 'desc A' and 'desc B', don't contain PARA, but the names in the
    // product table do. Product 7 comes first by name, and the item of supplier 8 stays out.
    PesquisarMateriaisFornecedor(ds, 9, Ordem::Descricao, QStringLiteral("PARA"));
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.valueAt(0, QStringLiteral("MATERIAL")).toString(), QStringLiteral("7"));
    // Codes compare as text: "7" sorts before "8" and is dropped, "MP10" sorts after it and stays.
    // Code 8 itself belongs to supplier 8.
    PesquisarMateriaisFornecedor(ds, 9, Ordem::Codigo, QStringLiteral("8"));
    ASSERT_EQ(ds.recordCount(), 1);   // from the typed code on: "MP10"
    EXPECT_EQ(ds.value(QStringLiteral("MATERIAL")).toString(), QStringLiteral("MP10"));
}

TEST_F(PesquisasTest, ConsultaDeSaldoComPedidosEFaturamentos)
{
    movimento(2, 10, 0, 1, QDateTime::currentDateTime());
    movimento(2, 0, 3.5, 1, QDateTime::currentDateTime());
    sql("INSERT INTO facadped (cod_estab, pedido, situacao, cliente) VALUES (1, 1, 'Emitido', NULL), (1, 2, 'Faturado total', NULL)");
    sql("INSERT INTO faiteped (cod_estab, pedido, item, produto, quantidade, quantidade_fat, quantidade_canc) VALUES "
        "(1, 1, 1, 'MP10', 10, 2, 1), (1, 1, 2, 'MP10', 5, 0, 0), (1, 2, 1, 'MP10', 99, 0, 0)");
    sql("INSERT INTO facadnot (cod_estab, solicitacao, situacao) VALUES (1, 1, 'Não emitida'), (1, 2, 'Emitida')");
    sql("INSERT INTO faitenot (cod_estab, solicitacao, item, produto, quantidade) VALUES (1, 1, 1, 'MP10', 2), "
        "(1, 1, 2, 'MP10', 1.25), (1, 2, 1, 'MP10', 50)");
    Tfrm_saldo_estoque f;
    f.produto->setText(QStringLiteral("MP10"));
    f.b_aplicarClick();
    // The balance is 10 - 3.5 = 6.5, shown with three decimals and a comma.
    EXPECT_EQ(f.lbl_saldo->text(), QStringLiteral("6,500"));
    // The ordered quantity less what was invoiced and cancelled: 10 - 2 - 1 = 7. The second line
    // of 5 is not added, and the 99 of the fully invoiced order doesn't count.
    EXPECT_EQ(f.lbl_pedido->text(), QStringLiteral("7,000"));   // the first open line
    // Lines of the request not yet issued are added up, 2 + 1.25 = 3.25. The 50 of the issued one
    // is left out.
    EXPECT_EQ(f.lbl_faturamento->text(), QStringLiteral("3,250"));
    EXPECT_EQ(f.desc_produto->text(), QStringLiteral("Parafuso sextavado"));
    fotografar(f, QStringLiteral("legacy_saldo_estoque"));
    // An unknown product must reset the balance to zero and not leave the 6,500 of the last
    // enquiry on screen.
    f.produto->setText(QStringLiteral("naoexiste"));
    f.b_aplicarClick();
    EXPECT_EQ(f.lbl_saldo->text(), QStringLiteral("0,000"));
}

TEST_F(PesquisasTest, PesquisaDeNotasPorCriterio)
{
    // The three invoices share number 100. Request 12 differs from request 10 only in its
    // establishment, so it would turn up in several cases if that filter were lost.
    sql("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome, empresa) VALUES (5, 'cliente', 'C', 'Cliente SA'), "
        "(6, 'fornecedor', 'F', 'Fornecedor SA')");
    sql("INSERT INTO facadnot (cod_estab, solicitacao, nota_fiscal, serie, cod_cliente, cod_fornecedor, situacao, data_fat) VALUES "
        "(1, 10, 100, '1', 5, NULL, 'Emitida', '2024-03-01'), (1, 11, 100, '2', NULL, 6, 'Cancelada', '2024-04-01'), "
        "(2, 12, 100, '1', 5, NULL, 'Emitida', '2024-03-01')");
    // Pairs a criterion with the request numbers it must return, in order.
    struct Caso {
        CriterioNota c;
        QList<int> solicitacoes;
    };
    auto crit = [](OpcaoNota o) {
        CriterioNota c;
        c.estabelecimento = 1;
        c.opcao = o;
        return c;
    };
    QList<Caso> casos;
    {
        CriterioNota c = crit(OpcaoNota::NotaSerie);
        // Without a series the number matches both series of establishment 1. Adding series 2
        // below narrows it to request 11.
        c.nota = QStringLiteral("100");
        casos << Caso{c, {10, 11}};
        c.serie = QStringLiteral("2");
        casos << Caso{c, {11}};
    }
    {
        CriterioNota c = crit(OpcaoNota::Cliente);
        c.cliente = QStringLiteral("5");
        casos << Caso{c, {10}};
    }
    {
        CriterioNota c = crit(OpcaoNota::Fornecedor);
        c.fornecedor = QStringLiteral("6");
        casos << Caso{c, {11}};
    }
    {
        CriterioNota c = crit(OpcaoNota::Data);
        // The date is a lower bound: from 15 March on, the invoice of 1 April is found and the one
        // of 1 March is not.
        c.data = QDate(2024, 3, 15);
        casos << Caso{c, {11}};
    }
    {
        CriterioNota c = crit(OpcaoNota::Situacao);
        c.situacao = QStringLiteral("Emitida");
        casos << Caso{c, {10}};
    }
    for (const Caso& k : casos) {
        zel::db::DataSet ds;
        ASSERT_TRUE(PesquisarNotas(ds, k.c));
        QList<int> r;
        for (int i = 0; i < ds.recordCount(); ++i)
            r << ds.valueAt(i, QStringLiteral("solicitacao")).toInt();
        // The option's number is printed on failure to tell which case of the loop went wrong.
        EXPECT_EQ(r, k.solicitacoes) << int(k.c.opcao);
    }
    CriterioNota ruim = crit(OpcaoNota::NotaSerie);
    ruim.nota = QStringLiteral("abc");
    zel::db::DataSet ds;
    // A number that can't be read makes the search return false, unlike the product search by
    // code, which throws.
    EXPECT_FALSE(PesquisarNotas(ds, ruim));

    Tffacadnot_pes p;
    EXPECT_TRUE(p.cod_estab->text().isEmpty() || p.cod_estab->text() == QStringLiteral("1"));
    p.cod_estab->setText(QStringLiteral("1"));
    // Id 6 exists but is registered as a supplier, so the client field must refuse it. The
    // supplier field accepts the same id further down.
    p.cliente->setText(QStringLiteral("6"));
    EXPECT_FALSE(p.clienteExit());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Cliente não cadastrado."));
    p.cliente->clear();
    EXPECT_FALSE(p.clienteExit());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Código do cliente inválido."));
    p.fornecedor->setText(QStringLiteral("6"));
    EXPECT_TRUE(p.fornecedorExit());
    EXPECT_EQ(p.desc_fornecedor->text(), QStringLiteral("Fornecedor SA"));
    p.opcao->setCurrentIndex(0);
    p.nota_fiscal->setText(QStringLiteral("xx"));
    p.b_aplicarClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Problemas com os parâmetros para pesquisa."));
    p.nota_fiscal->setText(QStringLiteral("100"));
    p.b_aplicarClick();
    EXPECT_EQ(p.cds_pesq->recordCount(), 2);
    fotografar(p, QStringLiteral("legacy_pesquisa_fatura"));
    // Selecting hands back the current row of the result, which is the first after applying:
    // invoice 100, request 10.
    p.b_selecionaClick();
    EXPECT_EQ(p.nf_retorno, 100);
    EXPECT_EQ(p.solicitacao_retorno, 10);
}
