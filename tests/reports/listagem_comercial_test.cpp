// The order listing (criteria, description, messages, items) and the products per order.
#include "listagem_fixture.h"
#include "platform/ui/br_edits.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "reports/listagens/forms/dialogos_comerciais.h"
#include "reports/listagens/listagem_comercial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace relatorios::listagens;

// Sets up three orders that differ in every criterion under test. Order 1 is open, with seller and
// classification, and worth 100 + 150 = 250; order 2 is closed, has no seller and is worth 60 + 50
// = 110; order 3 is cancelled, falls in April and has no items, so it counts as 0. The overall
// total is therefore 360.
class ListagemPedidoTest : public ListagemTest {
protected:
    void SetUp() override
    {
        ListagemTest::SetUp();
        pessoa(1, "Cliente Alfa", "cliente");
        pessoa(2, "Cliente Beta", "cliente");
        pessoa(5, "Vendedora Ana", "vendedor");
        produto(10, "P10", "Barra redonda");
        produto(11, "P11", "Tubo");
        sql("INSERT INTO CONDICAO_PAGAMENTO (CDP_ID, CDP_DESCRICAO) VALUES (1, '30/60 dias')");
        sql("INSERT INTO CLASSIFICACAO_ORC_VENDA (CLO_ID, CLO_DESCRICAO) VALUES (3, 'Revenda')");
        venda(1, "PV-1", "555", 1, 5, "A", QDate(2024, 3, 1), 3);
        venda(2, "PV-2", "", 2, 0, "F", QDate(2024, 3, 20));
        venda(3, "PV-3", "", 1, 5, "C", QDate(2024, 4, 2));
        // Order 1 has the same bar in lengths 6 and 12, and order 2 has it again in length 6, so
        // grouping by product and length must merge two lines across orders and keep the third
        // apart.
        vendaItem(1, 1, 1, 10, 2, 50, 100, 6, "6 mm");
        vendaItem(2, 1, 2, 10, 3, 50, 150, 12, "6 mm");
        vendaItem(3, 2, 1, 10, 1, 60, 60, 6, "6 mm");
        // A line with a value but no quantity, for the unit value that would otherwise divide by
        // zero.
        vendaItem(4, 2, 2, 11, 0, 0, 50, 0, "");
    }
    // Inserts an order. A seller or classification of 0 is stored as NULL, so the order has none
    // instead of pointing at a row 0 that was never inserted.
    static void venda(int id, const QString& numero, const QString& oc, int cliente, int vendedor, const QString& tipo,
                      const QDate& cadastro, int classificacao = 0)
    {
        // The parameter :p6 appears twice, so the delivery date equals the registration date; the
        // numbering of the later values depends on this.
        sql("INSERT INTO VENDA (VND_ID, VND_NUMERO, VND_NUMERO_CLIENTE, VND_PRT_CLIENTE_ID, VND_FUN_ID, VND_TIPO, "
            "VND_DATA_CADASTRO, VND_DATA_ENTREGA, VND_CLO_ID, VND_CDP_ID, VND_TIPO_FRETE) "
            "VALUES (:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p6, :p7, 1, 0)",
            {id, numero, oc, cliente, vendedor ? QVariant(vendedor) : QVariant(), tipo, cadastro,
             classificacao ? QVariant(classificacao) : QVariant()});
    }
    // Inserts one order line. Total and unit value are given separately and not calculated, which
    // is what allows a total of 50 on a quantity of 0.
    static void vendaItem(int id, int venda, int item, int produto, double quantidade, double unitario, double total,
                          double comprimento, const QString& diametro)
    {
        sql("INSERT INTO VENDA_ITEM (VNI_ID, VNI_VND_ID, VNI_ITEM, VNI_PTR_ID, VNI_QUANTIDADE, VNI_VALOR_UNITARIO, "
            "VNI_TOTAL_ITEM, vni_comprimento, VNI_DIAMETRO_DESCRICAO, VNI_DATA_ENTREGA) "
            "VALUES (:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, '2024-03-25')",
            {id, venda, item, produto, quantidade, unitario, total, comprimento, diametro});
    }
    // The order codes of a listing from its first column, without the heading row.
    static QStringList codigos(const QList<QStringList>& linhas)
    {
        QStringList c;
        for (const QStringList& l : linhas.mid(1))
            c << l.value(0);
        return c;
    }
};

TEST_F(ListagemPedidoTest, EachCriterionNarrowsTheListingAndNamesItselfInTheFilterLine)
{
    struct Caso {
        // Each case starts from default criteria and changes only what it needs, so the result can
        // be traced to that change.
        std::function<void(CriteriosPedido&)> preenche;
        QStringList pedidos;
        QString descricao;
    };
    // The period from 1 to 31 March includes its first day, on which order 1 was registered, and
    // leaves out order 3 of 2 April. Type 1 takes the orders stored as "A", 3 those stored as "F"
    // and 4 those stored as "C". Two criteria apply together, so seller 5 and open leaves only
    // order 1 of that seller's 1 and 3, and their descriptions are joined with a comma. The
    // description shows names where the query uses codes.
    const std::vector<Caso> casos = {
        {[](auto&) {}, {"1", "2", "3"}, ""},
        {[](auto& c) { c.codigo = "2"; }, {"2"}, "Código:[2]"},
        {[](auto& c) { c.numero = "PV-3"; }, {"3"}, "Número:[PV-3]"},
        {[](auto& c) { c.numeroCliente = "555"; }, {"1"}, "Número do Cliente:[555]"},
        {[](auto& c) { c.codigoVendedor = "5"; c.nomeVendedor = "Vendedora Ana"; }, {"1", "3"}, "Vendedor:[Vendedora Ana]"},
        {[](auto& c) { c.codigoCliente = "2"; c.nomeCliente = "Cliente Beta"; }, {"2"}, "Cliente:[Cliente Beta]"},
        {[](auto& c) { c.periodo = 1; c.inicial = {2024, 3, 1}; c.final = {2024, 3, 31}; }, {"1", "2"},
         "Data de Cadastro:[01/03/2024 a 31/03/2024]"},
        {[](auto& c) { c.classificacao = "Revenda"; c.codigoClassificacao = 3; }, {"1"}, "Classificação:[Revenda]"},
        {[](auto& c) { c.tipo = 3; }, {"2"}, "Tipo:[Fechado]"},
        {[](auto& c) { c.tipo = 4; }, {"3"}, "Tipo:[Cancelado]"},
        {[](auto& c) { c.tipo = 1; c.codigoVendedor = "5"; c.nomeVendedor = "Ana"; }, {"1"}, "Vendedor:[Ana],Tipo:[Aberto]"},
        {[](auto& c) { c.condicional = 1; }, {"1", "2", "3"}, "Condicional:[Não Condicional]"},
    };
    for (const Caso& k : casos) {
        CriteriosPedido c;
        k.preenche(c);
        const FiltroListagem f = FiltrarPedido(c);
        EXPECT_EQ(f.descricao, k.descricao);
        // Values have to be bound and must not appear in the SQL text. Those of one or two
        // characters are passed over, because something like "5" or "A" can occur in the statement
        // by chance.
        for (const QVariant& v : f.parametros)
            EXPECT_FALSE(f.sql.contains(v.toString()) && v.toString().size() > 2) << f.sql.toStdString();
        EXPECT_EQ(codigos(linhasXlsx(ImprimirPedidos(c))), k.pedidos) << k.descricao.toStdString();
    }
}

TEST_F(ListagemPedidoTest, TheListingPrintsOrdersWithTheirTotalsAndTheItemsWhenTicked)
{
    // Default criteria take every order and leave the items out.
    CriteriosPedido c;
    auto doc = ImprimirPedidos(c);
    auto linhas = linhasXlsx(doc);
    EXPECT_EQ(linhas.value(0), (QStringList{"Código", "Número", "OC Cliente", "Cliente", "Cond. Pagamento", "Cadastro",
                                            "Classific.", "Entrega", "Tipo Frete", "Valor", "Tipo"}));
    const QStringList um = linhas.value(1);
    EXPECT_EQ(um.value(3), QStringLiteral("1 - Cliente Alfa"));
    EXPECT_EQ(um.value(4), QStringLiteral("1 - 30/60 dias"));
    EXPECT_EQ(um.value(8), QStringLiteral("0 - POR CONTA DO EMITENTE"));
    // The order's value is the sum of its lines, 100 + 150, and is stored in the sheet as a plain
    // number.
    EXPECT_EQ(um.value(9), QStringLiteral("250"));
    EXPECT_EQ(um.value(10), QStringLiteral("ABERTO"));
    QString texto = textoPdf(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório de Pedidos de Vendas")));
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ 360,00")));   // 250 + 110 + 0
    // This heading belongs to the item block, so its absence shows that no items are printed until
    // the option is set.
    EXPECT_FALSE(texto.contains(QStringLiteral("Código Interno")));

    c.exibirItens = true;
    c.codigo = QStringLiteral("1");
    doc = ImprimirPedidos(c);
    texto = textoPdf(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("Código Interno")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Barra redonda")));
    // The two lines of order 1 carry the same product in different lengths, and the order listing
    // shows both without merging them.
    EXPECT_EQ(com(linhasXlsx(doc), QStringLiteral("Barra redonda")).size(), 2);
}

TEST_F(ListagemPedidoTest, TheDialogChecksThePeriodsDatesAndKeepsTheSellerFromThePicker)
{
    relatorios::TfrmDialogoPedido d;
    d.FormShow();
    // Only the classification inserted by SetUp is there to choose.
    EXPECT_EQ(d.lkpClassificacao->count(), 1);
    QList<zel::report::Documento> saidas;
    relatorios::TfrmDialogoListagem::Saida() = [&](QWidget*, const zel::report::Documento& doc) { saidas << doc; };
    // Any period choice other than the first makes both dates necessary. The checks run in a fixed
    // order, first the start date, then the end date, then whether the end lies before the start,
    // and each one stops the print.
    d.rdgPeriodo->setItemIndex(2);
    EXPECT_FALSE(d.btnOkClick());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("O valor \"de\" deve ser preenchido."));
    d.edtInicial->setDate(QDate(2024, 3, 10));
    EXPECT_FALSE(d.btnOkClick());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("O valor \"até\" deve ser preenchido."));
    d.edtFinal->setDate(QDate(2024, 3, 1));
    EXPECT_FALSE(d.btnOkClick());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("O valor \"até\" não deve ser menor que o valor \"de\"."));
    EXPECT_TRUE(saidas.isEmpty());

    // Back to no period. The dates stay in their fields in the wrong order, 10 March to 1 March,
    // and the later OK still succeeds, so they are not checked when no period is chosen.
    d.rdgPeriodo->setItemIndex(0);
    // Plays the user in the party picker; it is removed right after the click so that no later
    // picker answers by itself.
    TFrm_Filtro_Base::Simulador() = [](TFrm_Filtro_Base& f) {
        f.Edt_Pesquisa->setText(QStringLiteral("Ana"));
        f.Btn_PesquisarClick();
        f.Btn_OkClick();
    };
    d.btnPesquisarVendedorClick();
    TFrm_Filtro_Base::Simulador() = nullptr;
    EXPECT_EQ(d.edtCodigoVendedor->text(), QStringLiteral("5"));
    EXPECT_EQ(d.edtNomeVendedor->text(), QStringLiteral("Vendedora Ana"));
    // A code that is no integer is caught by the dialog, with a message, before anything is
    // printed.
    d.edtCodigo->setText(QStringLiteral("x"));
    EXPECT_FALSE(d.btnOkClick());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("'x' não é um valor inteiro válido"));
    d.edtCodigo->clear();
    ASSERT_TRUE(d.btnOkClick());
    ASSERT_EQ(saidas.size(), 1);
    // The seller's name reaches the filter line of the print while the code limits the rows to
    // orders 1 and 3.
    EXPECT_TRUE(textoPdf(saidas[0]).contains(QStringLiteral("Vendedor:[Vendedora Ana]")));
    EXPECT_EQ(codigos(linhasXlsx(saidas[0])), (QStringList{"1", "3"}));
    // The function refers to the local list, so it has to be removed before the test returns.
    relatorios::TfrmDialogoListagem::Saida() = nullptr;
}

TEST_F(ListagemPedidoTest, ProductsPerOrderGroupByLengthAndDiameterWithAGuardedUnitValue)
{
    const QList<QVariantMap> l = ProdutosPorPedido(QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_EQ(l.size(), 3);
    // Barra redonda in two lengths: 6 (2 + 1 units, 160) and 12 (3 units, 150); Tubo: 0 units, 50.
    EXPECT_EQ(l[0].value("nome").toString(), QStringLiteral("Barra redonda"));
    EXPECT_EQ(l[1].value("nome").toString(), QStringLiteral("Barra redonda"));
    double unit6 = 0, unit12 = 0;
    // The order of the two lengths is not fixed by the test, so each unit value is stored
    // according to the length of its row. Only the product names are expected in sequence.
    for (int i = 0; i < 2; ++i)
        (l[i].value("VNI_COMPRIMENTO").toDouble() == 6 ? unit6 : unit12) = l[i].value("VALOR_UNITARIO").toDouble();
    // The unit value is the total divided by the quantity, (100 + 60) / (2 + 1) = 53.33, and not
    // the average of the two unit prices, which would be 55.
    EXPECT_NEAR(unit6, 160.0 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(unit12, 50);
    EXPECT_EQ(l[2].value("nome").toString(), QStringLiteral("Tubo"));
    EXPECT_DOUBLE_EQ(l[2].value("TOTAL").toDouble(), 50);
    // With a quantity of 0 the division is skipped and the unit value is 0, while the total of 50
    // still counts.
    EXPECT_DOUBLE_EQ(l[2].value("VALOR_UNITARIO").toDouble(), 0);

    const auto doc = ImprimirProdutoPedido(QDate(2024, 3, 1), QDate(2024, 3, 31));
    const QString texto = textoPdf(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório de Produtos Por Pedidos")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Totais:")));
    EXPECT_TRUE(texto.contains(QStringLiteral("360,00")));   // 160 + 150 + 50
    const auto linhas = linhasXlsx(doc);
    EXPECT_EQ(linhas.value(0), (QStringList{"Código", "Produto", "Quantidade", "Unitário", "Total", "Compr.", "Diâmetro"}));
    // The heading and the three groups; the totals line appears in the print but not as a row of
    // the sheet.
    EXPECT_EQ(linhas.size(), 4);

    // The dialog asks for an empty date instead of printing an empty listing.
    relatorios::TfrmDialogoProdutoPedido d;
    QList<zel::report::Documento> saidas;
    relatorios::TfrmDialogoListagem::Saida() = [&](QWidget*, const zel::report::Documento& doc) { saidas << doc; };
    d.edtInicial->setDate(QDate(2024, 3, 1));
    // Only the start date is filled, so the dialog must refuse and name the missing end date; once
    // that is given, the same dialog prints.
    EXPECT_FALSE(d.btnOkClick());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("O valor \"até\" deve ser preenchido."));
    EXPECT_TRUE(saidas.isEmpty());
    d.edtFinal->setDate(QDate(2024, 3, 31));
    EXPECT_TRUE(d.btnOkClick());
    EXPECT_EQ(saidas.size(), 1);
    // Cleared here because the function refers to the local list above.
    relatorios::TfrmDialogoListagem::Saida() = nullptr;
}
