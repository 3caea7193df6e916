/*
 * Checks the business rules behind the older sales screens without opening a form. The plain tests
 * run tables of cases through functions that need only their arguments, where an empty message
 * means the input is accepted. The credit analysis and order search tests use the fixture's
 * database: they insert their own rows, call the rule and compare its result with figures that can
 * be worked out from those rows.
 */
#include "legado_fixture.h"

#include "commercial/legacy/regras_legado.h"

using namespace zel::comercial::legado;

// Each row passes one field with its typed text; the last two arguments are the I.P.I. and
// I.C.M.S. treatments, which matter for TEXTO. "Adiantado" needs both to be "Rateio duplicata",
// while "À vista" passes with another I.P.I. treatment. PERCENTUAL is read with a decimal comma
// and runs from above 0 up to 100, so "0,01" and "100" pass and "100,01" does not.
TEST(LegadoRegras, PaymentConditionFieldChecks)
{
    const QString rateio = "Rateio duplicata";
    struct Caso {
        const char* campo;
        QString valor, ipi, icms;
        QString msg;
    } casos[] = {
        {"DESCRICAO", "", {}, {}, "Descrição inválida."},
        {"DESCRICAO", "30/60", {}, {}, {}},
        {"QTDE_DUP", "0", {}, {}, "Quantidade de duplicatas deve ser maior ou igual a zero."},
        {"QTDE_DUP", "-1", {}, {}, "Quantidade de duplicatas deve ser maior ou igual a zero."},
        {"QTDE_DUP", "3", {}, {}, {}},
        {"DIVISAO", "", {}, {}, "Digite Número duplicatas ou Percentual."},
        {"FLAG_IPI", "", {}, {}, "Digite Rateio duplicata, I.P.I. na 1a. duplicata ou 1a. duplicata = I.P.I.."},
        {"FLAG_ICMS", "", {}, {}, "Digite Rateio duplicata, I.C.M.S. na 1a. duplicata ou 1a. duplicata = I.C.M.S.."},
        {"FLAG_ICMS_ST", "", {}, {}, "Digite Rateio duplicata, I.C.M.S. ST na 1a. duplicata ou 1a. duplicata = I.C.M.S.."},
        {"COD_VENCTO", "", {}, {}, "Código de vencimento inválido."},
        {"TEXTO", "", {}, {}, "Digite Antecipado, À vista, C/Apresentação, C/Entrega, S/Apresentação, Outro, Adiantado ou Crédito ICMS."},
        {"TEXTO", "Adiantado", rateio, rateio, {}},
        {"TEXTO", "Adiantado", "I.P.I. na 1a. duplicata", rateio,
         "Não é permitido texto Adiantado para tratamento de IPI/ICMS diferente de Rateio de duplicata."},
        {"TEXTO", "Adiantado", rateio, "1a. duplicata = I.C.M.S.",
         "Não é permitido texto Adiantado para tratamento de IPI/ICMS diferente de Rateio de duplicata."},
        {"TEXTO", "À vista", "I.P.I. na 1a. duplicata", rateio, {}},
        {"PERCENTUAL", "0", {}, {}, "Percentual inválido."},
        {"PERCENTUAL", "100,01", {}, {}, "Percentual inválido."},
        {"PERCENTUAL", "100", {}, {}, {}},
        {"PERCENTUAL", "0,01", {}, {}, {}},
        {"PERCENTUAL", "abc", {}, {}, "Percentual inválido."},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ChecarCampoCondicao(c.campo, c.valor, c.ipi, c.icms), c.msg) << c.campo << " " << c.valor.toStdString();
}

// The number of lines is compared first, whatever the division: two lines of 50 add up to 100 but
// still fail against three instalments. The sum is checked only for "Percentual", and it must be
// exact to the cent of a percent, so three times 33.33, which is 99.99, is refused.
TEST(LegadoRegras, DueDateLinesMustMatchCountAndAddUpTo100)
{
    const QString contagem = "Quantidade de vencimentos digitados não confere com o número de duplicatas informado.";
    const QString soma = "Percentuais somados não totalizam 100%.";
    struct Caso {
        int linhas, dup;
        QString divisao;
        QList<double> perc;
        QString msg;
    } casos[] = {
        {2, 3, "Percentual", {50, 50}, contagem},
        {3, 2, "Número duplicatas", {0, 0, 0}, contagem},
        {3, 3, "Percentual", {33.33, 33.33, 33.34}, {}},
        // Their plain floating sum is 99.99999999999999: the shares are compared as typed.
        {3, 3, "Percentual", {33.01, 33.16, 33.83}, {}},
        {3, 3, "Percentual", {33.33, 33.33, 33.33}, soma},
        {2, 2, "Percentual", {60, 50}, soma},
        {2, 2, "Número duplicatas", {10, 10}, {}},   // percentages not checked
        {1, 1, "Percentual", {100}, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ChecarVencimentos(c.linhas, c.dup, c.divisao, c.perc), c.msg);
}

// An empty list means the commission is not split and is accepted. Otherwise the shares must add
// up to the item's percentage and the main representative, 7 here, must be among them: 8 and 9
// with 2.5 each reach 5 and are still refused.
TEST(LegadoRegras, CommissionSplit)
{
    struct Caso {
        QList<LinhaComissao> linhas;
        double percItem;
        QString msg;
    } casos[] = {
        {{}, 5, {}},
        {{{7, 2.5}, {9, 2.5}}, 5, {}},
        // 1,666 + 3,334 rounds to the item's 5,00 although the plain sum of the rounded parts differs.
        {{{7, 1.666}, {9, 3.334}}, 5.004, {}},
        {{{7, 2}, {9, 2}}, 5, "Percentuais de comissão somados não deve ser diferente de 5,00%\n\nTotal digitado: 4,00%"},
        {{{8, 2.5}, {9, 2.5}}, 5, "Representante principal (0007 NAME) não foi adicionado para divisão das comissões."},
    };
    // The name goes in with blanks around it and the code as a plain 7; the expected message has
    // the name trimmed and the code padded to four digits.
    for (const Caso& c : casos)
        EXPECT_EQ(ChecarDivisaoComissao(c.linhas, c.percItem, 7, "  NAME "), c.msg);
    // The percentage is used with its three decimals. Rounded to 3.33 first, it would give 33.30.
    EXPECT_DOUBLE_EQ(ValorComissao(3.333, 1000), 33.33);
    EXPECT_EQ(CabecalhoComissao(1234.5, 5, 61.73), "BASE: 1.234,50  5,00%  VALOR: 61,73");
}

// Every case is due on 10 March and is sorted by whole days late. Paid on the 20th is 10 days late
// and still in Ate10Dias; the 21st is 11 days and falls in Mais10Dias. An open status, a missing
// payment date or a payment before the issue date gives Nenhuma.
TEST(LegadoRegras, PaymentBuckets)
{
    const QDate venc(2024, 3, 10), emis(2024, 2, 1);
    // Builds a moment in March 2024. The hour shows that the time of day does not count: 17:00 on
    // the due day is still on time.
    auto em = [](int d, int h = 10) { return QDateTime(QDate(2024, 3, d), QTime(h, 0)); };
    struct Caso {
        QString status;
        QDate emissao;
        QDateTime paga;
        FaixaPagamento f;
    } casos[] = {
        {"Paga", emis, em(9), FaixaPagamento::DentroVencimento},
        {"Paga", emis, em(10, 17), FaixaPagamento::DentroVencimento},   // paid on the due day
        {"Banco Paga", emis, em(20), FaixaPagamento::Ate10Dias},
        {"Paga", emis, em(21), FaixaPagamento::Mais10Dias},
        {"Paga", QDate(2024, 3, 15), em(12), FaixaPagamento::Nenhuma},  // paid before its own issue
        {"Aberta", emis, em(9), FaixaPagamento::Nenhuma},
        {"Paga", emis, QDateTime(), FaixaPagamento::Nenhuma},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ClassificarPagamento(c.status, venc, c.emissao, c.paga), c.f) << c.status.toStdString();
}

TEST_F(LegadoTest, CreditAnalysisFromReceivables)
{
    const QDate hoje = QDate::currentDate();
    // The second customer's limit is NULL, to show that it counts as zero.
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome, vlr_credito) "
         "VALUES (9001, 'cliente', 'Cliente Crédito', 1000), (9002, 'cliente', 'Sem limite', NULL)");
    exec("INSERT INTO contas_pagar_receber (id, id_cli_for, tipo, emissao, vencimento) VALUES "
         "(9001, 9001, 'Receita', :e, :e), (9002, 9002, 'Receita', :e, :e), (9003, 9001, 'Despesa', :e, :e)",
         {{"e", hoje.addDays(-60)}});
    // The payment date is a QVariant so that open instalments can store NULL.
    auto parcela = [](int conta, QDate venc, double valor, const char* status, QVariant paga) {
        exec("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, vencimento, valor, status, data_paga) "
             "VALUES (:c, :v, :valor, :s, :p)",
             {{"c", conta}, {"v", venc}, {"valor", valor}, {"s", status}, {"p", paga}});
    };
    parcela(9001, hoje, 100, "Aberta", QVariant());                 // due today: not overdue
    parcela(9001, hoje.addDays(-1), 50, "Aberta", QVariant());      // overdue
    parcela(9001, hoje.addDays(-30), 200, "Paga", QDateTime(hoje.addDays(-30), QTime(15, 0)));
    parcela(9001, hoje.addDays(-30), 100, "Banco Paga", QDateTime(hoje.addDays(-25), QTime(9, 0)));
    parcela(9001, hoje.addDays(-40), 50, "Paga", QDateTime(hoje.addDays(-20), QTime(9, 0)));
    parcela(9003, hoje, 999, "Aberta", QVariant());                 // a payable: ignored
    parcela(9002, hoje, 10, "Aberta", QVariant());

    // Only open instalments use up the limit: 1000 - 100 not yet due - 50 overdue = 850. The 350
    // already paid do not reduce it.
    const AnaliseCredito a = CalcularAnaliseCredito(9001, hoje);
    EXPECT_DOUBLE_EQ(a.limite, 1000);
    EXPECT_DOUBLE_EQ(a.aVencer, 100);
    EXPECT_DOUBLE_EQ(a.vencidos, 50);
    EXPECT_DOUBLE_EQ(a.disponivel, 850);
    EXPECT_TRUE(a.limiteAzul());
    // Counts the five instalments of the 'Receita' title, open or paid: 100 + 50 + 200 + 100 + 50
    // = 500. The 999 of the 'Despesa' title stays out.
    EXPECT_EQ(a.emitidos, 5);
    EXPECT_DOUBLE_EQ(a.valorEmitidos, 500);
    // The three paid instalments were settled on the due day, 5 days late and 20 days late, one
    // for each range.
    EXPECT_EQ(a.quantidade[0], 1);
    EXPECT_EQ(a.quantidade[1], 1);
    EXPECT_EQ(a.quantidade[2], 1);
    // The shares are by value, not by count: 200, 100 and 50 out of 500. They add up to 70 because
    // the two open instalments belong to no range.
    EXPECT_EQ(a.percentual(0), "40,00");
    EXPECT_EQ(a.percentual(1), "20,00");
    EXPECT_EQ(a.percentual(2), "10,00");
    // (5 × 100 + 20 × 50) / 500 = 3
    EXPECT_EQ(a.mediaAtraso(), "3");

    const AnaliseCredito b = CalcularAnaliseCredito(9002, hoje);
    // A zero limit less the open 10 leaves -10, and a negative balance is not shown in blue.
    EXPECT_DOUBLE_EQ(b.disponivel, -10);
    EXPECT_FALSE(b.limiteAzul());
    // A customer without rows gives zeros instead of an error. The percentages and the average
    // must cope with a total of zero, and a balance of exactly zero still counts as blue.
    const AnaliseCredito nada = CalcularAnaliseCredito(12345, hoje);
    EXPECT_DOUBLE_EQ(nada.disponivel, 0);
    EXPECT_TRUE(nada.limiteAzul());
    EXPECT_EQ(nada.percentual(0), "0,00");
    EXPECT_EQ(nada.mediaAtraso(), "0");
}

TEST_F(LegadoTest, OrderSearchStatementsAreBound)
{
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome, telefone2) VALUES "
         "(9101, 'cliente', 'Um', '5555'), (9102, 'cliente', 'Dois', NULL)");
    // Each order is there to be left out by some filter: 1 is blocked, 3 fully invoiced, 4 belongs
    // to another customer and is dated 2999, and 5 is in establishment 2, so it must not appear in
    // any result.
    exec("INSERT INTO facadped (cod_estab, pedido, data_pedido, cliente, situacao, situacao_blo) VALUES "
         "(1, 1, '2024-01-01', 9101, 'Emitido', 'Bloqueado'), (1, 2, '2024-01-02', 9101, 'Faturado parcial', 'Liberado'),"
         "(1, 3, '2024-01-03', 9101, 'Faturado total', 'Liberado'), (1, 4, '2999-01-01', 9102, 'Baixado', 'Liberado'),"
         "(2, 5, '2024-01-01', 9101, 'Emitido', 'Liberado')");
    // Runs the built statement with its parameters and returns the order numbers as they come. The
    // lists are compared in sequence, so the sorting is checked too.
    auto pedidos = [](const FiltroPedidoLegado& f) {
        const SqlPesquisa s = MontarPesquisaPedidos(f);
        zel::db::Query q(s.sql);
        q.bindAll(s.params).exec();
        QList<int> r;
        while (q.next())
            r << q.value("pedido").toInt();
        return r;
    };
    FiltroPedidoLegado f;
    f.codEstab = 1;
    f.texto = "9101";
    // With the default situation, order 3 drops out as fully invoiced, while the partly invoiced
    // order 2 stays.
    EXPECT_EQ(pedidos(f), (QList<int>{1, 2}));
    f.situacao = "Pedidos faturados";   // "Faturado parcial" is in both lists
    EXPECT_EQ(pedidos(f), (QList<int>{2, 3}));
    f.bloqueio = "Bloqueados";
    f.situacao = "Todas";
    EXPECT_EQ(pedidos(f), (QList<int>{1}));
    // The situation is still "Todas" from the step before, so the phone search also finds order 3.
    // The number 5555 is stored in telefone2.
    f.bloqueio = "Todos";
    f.opcao = "Telefone";
    f.texto = "5555";
    EXPECT_EQ(pedidos(f), (QList<int>{1, 2, 3}));
    // The quotes are part of a bound value, so the whole text is compared with the phone numbers
    // and matches none.
    f.texto = "' OR '1'='1";
    EXPECT_TRUE(pedidos(f).isEmpty());
    // The date is an upper limit: order 4, from 2999, drops out. The text left over from the phone
    // search has no effect with this option.
    f.opcao = "Data pedido";
    f.data = QDate(2024, 12, 31);
    EXPECT_EQ(pedidos(f), (QList<int>{1, 2, 3}));
    f.opcao = "Pedido";
    f.texto = "";
    // An order number has to convert to a number, so an empty text fails while the statement is
    // being built, before any query runs.
    EXPECT_THROW(MontarPesquisaPedidos(f), ErroConversao);
}
