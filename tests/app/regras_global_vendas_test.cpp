// The global object's IPI text, ISS and PIS/COFINS look-ups, the sellers' commission rules, the
// invoice requests waiting, the Federal Police control, the order status after invoicing and the
// older money-base check, against a company database with only the rows each case needs.
#include "app_fixture.h"

#include "platform/db/connection.h"

namespace {

using zel::db::Query;

// Every test starts from the rows SetUp writes: one company, three fiscal classes and the items P1
// to P3. What a single rule needs beyond that is inserted in the test itself, so changing a value
// here shifts the expected numbers in several tests at once.
class RegrasGlobalVendasTest : public AppDbTest {
protected:
    bool withDemo() const override { return false; }
    void SetUp() override
    {
        // The base SetUp comes first, because the statements below need the database it prepares.
        AppDbTest::SetUp();
        // Both tables are emptied so that id 1 can be inserted with known values, here for empresa
        // and in the tests for parametros. The money-base test also relies on parametros starting
        // with no row.
        x("delete from empresa");
        x("delete from parametros");
        x("insert into empresa (id, Perc_pis_normal, Perc_cofins_normal) values (1, 1.65, 7.6)");
        // Each class differs from the first in one respect: class 2 has a text but no incentive,
        // class 3 has the incentive but no text.
        x("insert into nf_ncm (id, codigo, incentivo_ipi, texto_ipi) values "
          "(1, '84071000', 'Sim', 12), (2, '22030000', 'Não', 12), (3, '22040000', 'Sim', NULL)");
        // P1 has a PIS amount per unit but none for COFINS, while P3 has 0 for PIS and an amount
        // for COFINS, so NULL and 0 are both tried as "none". The IPI flags are both 'Sim' on P1
        // alone, which makes it the only item whose IPI leaves the tax base.
        x("insert into materia_prima (codigo, id_ncm, aliquota_iss, aliq_pis_pauta, aliq_cofins_pauta, flag_cred_ipi, "
          "flag_destaque_ipi, flag_policia) values "
          "('P1', 1, 0.004, 0.0165, NULL, 'Sim', 'Sim', 'Sim'), "
          "('P2', 2, 2.125, NULL, NULL, 'Sim', 'Não', 'Não'), "
          "('P3', 3, NULL, 0, 0.076, NULL, NULL, NULL)");
    }
    // The SQL holds accented values such as 'Não' that the rules compare, so it has to be decoded
    // as UTF-8.
    static void x(const char* sql) { Query::execute(QString::fromUtf8(sql)); }
    // Returns a reference to the global object itself, so what a test changes in its members is
    // seen by the calls that follow.
    TSistema_Global& g() { return Sistema_Global(); }
};

} // namespace

TEST_F(RegrasGlobalVendasTest, IpiExemptionTextAndIssRate)
{
    EXPECT_EQ(g().verifica_texto_isencao_ipi("P1"), 12);
    EXPECT_EQ(g().verifica_texto_isencao_ipi("P2"), 0);  // no incentive
    EXPECT_EQ(g().verifica_texto_isencao_ipi("P3"), 0);  // incentive without a text
    // An unknown item gives 0, the same answer as an item without a text.
    EXPECT_EQ(g().verifica_texto_isencao_ipi("NAO"), 0);

    // Customer 5 has a rate of its own, 6 has none, and 7 has one that must be ignored because the
    // record is a supplier.
    x("insert into clientes_fornecedores_colaboradores (id, tipo_cadastro, aliquota_iss) values "
      "(5, 'cliente', 3.5), (6, 'cliente', NULL), (7, 'fornecedor', 4)");
    // The company rate is the last resort after the item's and the customer's. Company 2 has NULL,
    // so that the search can also end with nothing found.
    x("insert into parametros (id, ALIQ_ISS) values (1, 2), (2, NULL)");
    // P1's 0.004 rounds to 0.00 and is passed over; P2's own rate wins unrounded
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_iss(1, 5, "P1"), 3.5);
    // Customer 5 has 3.5, yet the item's 2.125 is returned, so the item comes before the customer.
    // Three decimals are used because a result rounded to two would differ.
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_iss(1, 5, "P2"), 2.125);
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_iss(1, 6, "P1"), 2);
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_iss(1, 7, "P3"), 2);  // not a customer
    // Unknown item, customer without a rate and company without a rate: the result is 0.
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_iss(2, 6, "NAO"), 0);
}

TEST_F(RegrasGlobalVendasTest, PisCofinsBaseValueAndRate)
{
    // Each row gives one tax, item and CST with the three results expected for them, so base,
    // value and rate are checked to agree on whether the tax goes per unit or by percentage.
    const struct {
        const char* imposto;
        const char* item;
        const char* cst;
        double base, valor, aliquota;
    } casos[] = {
        // per unit under "03": 100 × 0.0165, no percentage, the per-unit amount as base
        {"PIS", "P1", "03", 0.0165, 1.65, 0},
        // no COFINS per unit on P1: the value less substituted ICMS and toll, less the IPI (both flags)
        {"COFINS", "P1", "03", 840, 76, 7.6},
        {"PIS", "P1", "01", 840, 16.5, 1.65},
        // P2 does not highlight its IPI: it stays in the base
        {"PIS", "P2", "01", 890, 16.5, 1.65},
        {"PIS", "P2", "03", 890, 16.5, 1.65},
        // P3's PIS per unit is 0 (as none); its COFINS per unit applies
        {"PIS", "P3", "03", 890, 16.5, 1.65},
        {"COFINS", "P3", "03", 0.076, 7.6, 0},
        {"PIS", "", "03", 890, 16.5, 1.65},
        {"PIS", "NAO", "03", 890, 16.5, 1.65},
        {"ISS", "P1", "01", 840, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.imposto) + " " + c.item + " " + c.cst);
        const QString imposto = QLatin1String(c.imposto), item = QLatin1String(c.item), cst = QLatin1String(c.cst);
        // The deductions are 100, 50 and 10, of which the 50 is the IPI. With it taken out the
        // base is 1000 - 100 - 50 - 10 = 840; with it left in, 1000 - 100 - 10 = 890.
        EXPECT_DOUBLE_EQ(g().calcula_base_pis_cofins(imposto, 1000, 100, 50, 10, item, cst), c.base);
        // Here 1000 is the amount taxed and 100 the quantity, unlike the call above where 100 is a
        // deduction. By percentage PIS gives 1000 × 1.65 % = 16.5 and COFINS 76; per unit, P3's
        // COFINS gives 100 × 0.076 = 7.6.
        EXPECT_DOUBLE_EQ(g().calcula_valor_pis_cofins(imposto, 1, item, 1000, 100, cst), c.valor);
        EXPECT_DOUBLE_EQ(g().retorna_aliquota_pis_cofins(imposto, 1, item, cst), c.aliquota);
    }
    // without the company's row there is no percentage at all
    x("delete from empresa");
    EXPECT_DOUBLE_EQ(g().calcula_valor_pis_cofins("PIS", 1, "P2", 1000, 100, "01"), 0);
    EXPECT_DOUBLE_EQ(g().retorna_aliquota_pis_cofins("COFINS", 1, "P2", "01"), 0);
    // The amount per unit comes from the item, so 100 × 0.0165 = 1.65 is still found with the
    // company's row gone.
    EXPECT_DOUBLE_EQ(g().calcula_valor_pis_cofins("PIS", 1, "P1", 1000, 100, "03"), 1.65);
}

TEST_F(RegrasGlobalVendasTest, CommissionAdjustedByTheSellersRules)
{
    // Seller 4 has a commission of 0, and record 5 has 9 but is a customer: neither may end with a
    // commission.
    x("insert into clientes_fornecedores_colaboradores (id, tipo_cadastro, perc_comissao) values "
      "(3, 'vendedor', 3), (4, 'vendedor', 0), (5, 'cliente', 9)");
    // VALOR_PARAMETRO is the distance from the table price, in percent, that must be exceeded;
    // VALOR_ACAO is the number of points to add or take off, or the new commission for 'Fixar'.
    // Rules apply in SEQUENCIA order: a sale at 125 against 100 goes from 3 to 4 by rule 1, then
    // to 6 by rule 3. The reverse order would end at 7.
    x("insert into VEDIFCOM (REPRESENTANTE, SEQUENCIA, PARAMETRO, VALOR_PARAMETRO, ACAO, VALOR_ACAO) values "
      "(3, 1, 'Venda maior que a tabela de preço (%)', 5, 'Aumentar', 1), "
      "(3, 2, 'Venda menor que a tabela de preço (%)', 5, 'Diminuir', 0.5), "
      "(3, 3, 'Venda maior que a tabela de preço (%)', 20, 'Fixar', 6), "
      "(4, 1, 'Venda maior que a tabela de preço (%)', 0, 'Fixar', 9)");
    // The row for seller 4 is 100 % above the table price and would meet the rule fixing 9, which
    // shows that a zero commission is settled before any rule is looked at.
    const struct {
        int representante;
        double venda, tabela, esperado;
    } casos[] = {
        {3, 110, 100, 4},     // 10 % above: raised by 1
        {3, 105, 100, 3},     // exactly the limit: not above it
        {3, 125, 100, 6},     // above both: raised, then fixed
        {3, 90, 100, 2.5},    // 10 % below: lowered
        {3, 96, 100, 3},
        {3, 110, 0, 3},       // no table price: no rule applies
        {4, 200, 100, 0},     // a seller without commission keeps 0
        {5, 110, 100, 0},     // not a seller
        {99, 110, 100, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.representante) + " " + std::to_string(c.venda));
        EXPECT_DOUBLE_EQ(g().verifica_percentual_comissao(1, "P1", 5, c.representante, c.venda, c.tabela), c.esperado);
    }

    // Order 3 is the latest of seller 3 but holds only P2, so its 8 must not be returned for P1.
    x("insert into facadped (cod_estab, pedido, data_pedido, cliente, representante) values "
      "(1, 1, '2024-01-10', 5, 3), (1, 2, '2024-02-10', 5, 4), (1, 3, '2024-03-10', 5, 3)");
    x("insert into faiteped (cod_estab, pedido, item, produto, perc_comiss) values "
      "(1, 1, 1, 'P1', 2.5), (1, 2, 1, 'P1', 7), (1, 3, 1, 'P2', 8)");
    EXPECT_DOUBLE_EQ(g().verifica_ultima_comissao(1, 5, 3, "P1", "31/03/2024"), 2.5);  // the other seller's is later
    EXPECT_DOUBLE_EQ(g().verifica_ultima_comissao(1, 5, 4, "P1", "31/03/2024"), 7);
    // The limit date is passed day first: 1 February comes before seller 4's order of 10 February,
    // so nothing is found.
    EXPECT_DOUBLE_EQ(g().verifica_ultima_comissao(1, 5, 4, "P1", "01/02/2024"), 0);
    EXPECT_DOUBLE_EQ(g().verifica_ultima_comissao(2, 5, 3, "P1", "31/03/2024"), 0);
}

TEST_F(RegrasGlobalVendasTest, QuantityWaitingInInvoiceRequests)
{
    EXPECT_DOUBLE_EQ(g().verifica_solicitacoes_faturamento_produto(1, "P1", "Não"), 0);
    // Only lines whose operation updates stock are to count; operation 2 does not.
    x("insert into nf_operacao (id, f_atualiza_estoque) values (1, 'S'), (2, 'N')");
    x("insert into facadnot (cod_estab, solicitacao, tipo, situacao) values "
      "(1, 1, 'NF Saída', 'Não emitida'), (1, 2, 'NF Saída', 'Emitida'), (1, 3, 'NF Entrada', 'Não emitida'), "
      "(2, 4, 'NF Saída', 'Não emitida')");
    // Two lines count for company 1: 1.0004 + 2 = 3.0004, returned rounded as 3. Each of the
    // others fails one condition: operation without stock (50), other item (7), already issued
    // (40), inbound invoice (30), other company (20), no operation (60). The quantities all
    // differ, so a wrong total tells which line slipped in.
    x("insert into faitenot (cod_estab, solicitacao, item, produto, quantidade, oper_fat) values "
      "(1, 1, 1, 'P1', 1.0004, 1), (1, 1, 2, 'P1', 2, 1), (1, 1, 3, 'P1', 50, 2), (1, 1, 4, 'P2', 7, 1), "
      "(1, 2, 1, 'P1', 40, 1), (1, 3, 1, 'P1', 30, 1), (2, 4, 1, 'P1', 20, 1), (1, 1, 5, 'P1', 60, NULL)");
    EXPECT_DOUBLE_EQ(g().verifica_solicitacoes_faturamento_produto(1, "P1", "Não"), 3);
    EXPECT_DOUBLE_EQ(g().verifica_solicitacoes_faturamento_produto(2, "P1", "Não"), 20);
}

TEST_F(RegrasGlobalVendasTest, FederalPoliceControlOfCustomersAndCarriers)
{
    // The dates are taken from the clock because validity is judged against the current day. Today
    // is the last valid day and yesterday the first expired one.
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    const QString ontem = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    // Customer 5 is in order, 6 has a blank registration, 7 expired yesterday and 8 has no
    // validity date.
    Query::execute(QStringLiteral("insert into clientes_fornecedores_colaboradores (id, tipo_cadastro, registro_policia, "
                                  "validade_policia) values (5, 'cliente', 'PF-1', :hoje), (6, 'cliente', ' ', :hoje), "
                                  "(7, 'cliente', 'PF-2', :ontem), (8, 'cliente', 'PF-3', NULL)"),
                   {{QStringLiteral("hoje"), hoje}, {QStringLiteral("ontem"), ontem}});
    Query::execute(QStringLiteral("insert into transportadoras (codigo, nome, registro_policia, validade_policia) values "
                                  "(1, 'Em dia', 'T-1', :hoje), (2, 'Vencida', 'T-2', :ontem), (3, 'Sem registro', '', :hoje), "
                                  "(4, 'Sem validade', 'T-4', NULL)"),
                   {{QStringLiteral("hoje"), hoje}, {QStringLiteral("ontem"), ontem}});

    EXPECT_TRUE(g().verifica_produto_controlado_policia_federal("P1"));
    EXPECT_FALSE(g().verifica_produto_controlado_policia_federal("P2"));
    EXPECT_FALSE(g().verifica_produto_controlado_policia_federal("NAO"));
    EXPECT_FALSE(g().verifica_produto_controlado_policia_federal(" "));
    EXPECT_TRUE(g().verifica_controle_policia_federal_transportadora(1));  // valid until today
    // Expired, without registration and without a validity date are refused alike.
    EXPECT_FALSE(g().verifica_controle_policia_federal_transportadora(2));
    EXPECT_FALSE(g().verifica_controle_policia_federal_transportadora(3));
    EXPECT_FALSE(g().verifica_controle_policia_federal_transportadora(4));
    EXPECT_TRUE(g().verifica_controle_policia_federal_transportadora(99));  // unknown carrier

    // These texts are compared whole with what the dialog shows, so any change of wording in the
    // program must be made here too. A customer without a validity date gets the "vencida" text,
    // not the one for a missing registration.
    const char* semRegistro = "Produto controlado pela Polícia Federal e cliente sem número de registro.";
    const char* vencido = "Produto controlado pela Polícia Federal e cliente com validade vencida.";
    const char* transp = "Produto controlado pela Polícia Federal e transportadora sem número de registro ou registro "
                         "com validade vencida.";
    const char* redesp = "Produto controlado pela Polícia Federal e transportadora de redespacho sem número de registro "
                         "ou registro com validade vencida.";
    // Customer 0 and customer 99 differ: with 0 the check ends at once, even with expired
    // carriers, while with 99 the carriers are still judged, so carrier 4 refuses the sale.
    // Carrier 0 stands for none chosen and passes.
    const struct {
        const char* produto;
        int cliente, transportadora, redespacho;
        bool pode;
        const char* mensagem;
    } casos[] = {
        {"P1", 5, 1, 1, true, nullptr},
        {"P1", 5, 0, 0, true, nullptr},
        {"P2", 6, 2, 2, true, nullptr},     // not controlled
        {"NAO", 6, 2, 2, true, nullptr},
        {"", 6, 2, 2, true, nullptr},
        {"P1", 0, 2, 2, true, nullptr},     // no customer yet
        {"P1", 99, 1, 0, true, nullptr},    // customer not found: only the carriers count
        {"P1", 6, 1, 1, false, semRegistro},
        {"P1", 7, 1, 1, false, vencido},
        {"P1", 8, 1, 1, false, vencido},
        {"P1", 5, 2, 1, false, transp},
        {"P1", 5, 1, 3, false, redesp},
        {"P1", 99, 4, 0, false, transp},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.produto) + " " + std::to_string(c.cliente) + " " + std::to_string(c.transportadora)
                     + " " + std::to_string(c.redespacho));
        // Messages shown for the previous case must go, since the list is compared whole below.
        dialogs.clear();
        EXPECT_EQ(g().verifica_controle_policia_federal(QLatin1String(c.produto), c.cliente, c.transportadora,
                                                        c.redespacho),
                  c.pode);
        // A refusal shows exactly one message, and an accepted case shows none.
        EXPECT_EQ(dialogs.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
    }
}

TEST_F(RegrasGlobalVendasTest, OrderStatusFollowsTheInvoicedQuantities)
{
    // With 100 ordered, an item of P1 counts as complete from 95 to 105. P2 gets no row, so it has
    // no tolerance.
    x("insert into ESCADPRO (codigo, toler_menor, toler_maior) values ('P1', 5, 5)");
    // Creates an order in company 1 with status 'Emitido' and nothing invoiced. Items are numbered
    // from 1 in the order given, and the calls below refer to them by that number.
    const auto pedido = [](int n, std::initializer_list<std::pair<const char*, double>> itens) {
        Query::execute(QStringLiteral("insert into facadped (cod_estab, pedido, situacao) values (1, :p, 'Emitido')"),
                       {{QStringLiteral("p"), n}});
        int item = 0;
        for (const auto& [produto, quantidade] : itens)
            Query::execute(QStringLiteral("insert into faiteped (cod_estab, pedido, item, produto, quantidade, quantidade_fat) "
                                          "values (1, :p, :i, :produto, :q, 0)"),
                           {{QStringLiteral("p"), n}, {QStringLiteral("i"), ++item},
                            {QStringLiteral("produto"), QLatin1String(produto)}, {QStringLiteral("q"), quantidade}});
    };
    // Status and quantity are read back from the tables, because that is where baixa_pedido_venda
    // leaves its result.
    const auto situacao = [](int n) {
        return Query::scalar(QStringLiteral("select situacao from facadped where cod_estab = 1 and pedido = :p"),
                             {{QStringLiteral("p"), n}}).toString();
    };
    const auto faturado = [](int n, int item) {
        return Query::scalar(QStringLiteral("select quantidade_fat from faiteped where cod_estab = 1 and pedido = :p and item = :i"),
                             {{QStringLiteral("p"), n}, {QStringLiteral("i"), item}}).toDouble();
    };

    pedido(1, {{"P1", 100}, {"P1", 100}});
    // The fourth argument is the quantity now invoiced and the fifth the one it replaces, 0 for a
    // new invoice.
    g().baixa_pedido_venda(1, 1, 1, 96, 0);
    EXPECT_DOUBLE_EQ(faturado(1, 1), 96);
    EXPECT_EQ(situacao(1), QStringLiteral("Faturado parcial"));  // one complete, one not invoiced
    // 104 is within the tolerance and item 1 is already complete at 96, so the whole order is.
    g().baixa_pedido_venda(1, 1, 2, 104, 0);
    EXPECT_EQ(situacao(1), QStringLiteral("Faturado total"));
    // the invoice of item 2 edited from 104 to 90: below the tolerance
    g().baixa_pedido_venda(1, 1, 2, 90, 104);
    EXPECT_DOUBLE_EQ(faturado(1, 2), 90);
    EXPECT_EQ(situacao(1), QStringLiteral("Faturado parcial"));
    // item 2 taken back altogether, then item 1: nothing invoiced any more
    g().baixa_pedido_venda(1, 1, 2, 0, 90);
    // Item 1 still has its 96, so the order does not yet go back to 'Emitido'.
    EXPECT_EQ(situacao(1), QStringLiteral("Faturado parcial"));
    g().baixa_pedido_venda(1, 1, 1, 0, 96);
    EXPECT_EQ(situacao(1), QStringLiteral("Emitido"));

    pedido(2, {{"P1", 100}});
    g().baixa_pedido_venda(1, 2, 1, 106, 0);
    EXPECT_EQ(situacao(2), QStringLiteral("Faturado parcial"));  // above the tolerance
    // Replacing 106 by 105 lands on the upper limit, which still counts as complete.
    g().baixa_pedido_venda(1, 2, 1, 105, 106);
    EXPECT_EQ(situacao(2), QStringLiteral("Faturado total"));

    // a product without tolerances must be invoiced exactly
    pedido(3, {{"P2", 10}});
    // 9.999 against 10 must not be taken as equal, so the comparison has to keep at least three
    // decimals.
    g().baixa_pedido_venda(1, 3, 1, 9.999, 0);
    EXPECT_EQ(situacao(3), QStringLiteral("Faturado parcial"));
    g().baixa_pedido_venda(1, 3, 1, 10, 9.999);
    EXPECT_EQ(situacao(3), QStringLiteral("Faturado total"));

    // an item the order does not have changes nothing
    g().baixa_pedido_venda(1, 2, 9, 5, 0);
    EXPECT_EQ(situacao(2), QStringLiteral("Faturado total"));
    // None of these postings, the one for the missing item included, may open a dialog.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(RegrasGlobalVendasTest, MoneyBaseKnownForTheCompanyOrByTheOlderValues)
{
    const QDate dia(2024, 3, 1);
    EXPECT_FALSE(g().verifica_valor_base(1, dia));  // no parameters yet
    // A money base in the company's own parameters is enough, with no value in fivalbas. It serves
    // company 1 only, so 2 is still refused.
    x("insert into parametros (id, base_monetaria) values (1, 1)");
    EXPECT_TRUE(g().verifica_valor_base(1, dia));
    EXPECT_FALSE(g().verifica_valor_base(2, dia));
    // There is no parametros row for 2, so the answer now rests on this older table.
    x("insert into fivalbas (base_monetaria, data, valor) values (2, '2024-03-01', 5.1)");
    EXPECT_TRUE(g().verifica_valor_base(2, dia));
    // The date must match exactly: a value from the day before is not carried forward.
    EXPECT_FALSE(g().verifica_valor_base(2, dia.addDays(1)));

    // A value other than 0 is set first, since otherwise the check could not tell whether
    // inicializar resets it.
    g().PDadosParametros->f_base_monetaria = 7;
    g().inicializar();
    EXPECT_EQ(g().PDadosParametros->f_base_monetaria, 0);
    // After inicializar the permission reads "N", so access starts out denied.
    EXPECT_EQ(g().permissoes->F_PRODUTOS, QStringLiteral("N"));
}
