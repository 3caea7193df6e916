// The budget statement built from the database: its fifteen top lines, the worked month, the
// chart of accounts with its pseudo rows, the realized figures, and the save of one month.
#include "orcamento_fixture.h"

#include "planning/budget/conclusao_linha.h"

using namespace planejamento;

namespace orcamento_demonstrativo_test {

// A missing row yields a marker text instead of a null dereference, so the comparison fails with a
// readable message and the remaining checks still run.
QString texto(const NoArvore* n, int mes, Coluna c) { return n ? n->dados.mes(mes, c) : QStringLiteral("<sem linha>"); }

// Every text of every row, in tree order: two trees built alike compare equal.
QStringList foto(const ArvoreOrcamento& a)
{
    QStringList r;
    for (const NoArvore* n : a.EmOrdem()) {
        QStringList l{n->dados.F_Id_Centro_Custo, n->dados.F_Unidade, n->dados.F_Nivel, n->dados.F_Tipo, n->dados.F_fonte};
        // The values of all columns go in as formatted text, so a difference in one month,
        // percentage or accumulated figure is enough to make two trees differ.
        for (const QString& v : n->dados.valores)
            l << v;
        r << l.join(u'|');
    }
    return r;
}


// Position matters as much as content here: the Node_ pointers checked at the end must point at
// the rows in these places.
TEST_F(OrcamentoPlanejamentoTest, TheFifteenTopLinesInOrderWithTheirKeysTypesAndStyles)
{
    const Mes m = mesTrabalhado();
    TDemonstrativo d(DM_Programacao());
    ASSERT_TRUE(d.AbrirOrcamento(m.orc));
    const auto& r = d.VTT.raizes();
    // The loop indexes r up to 14, so a wrong count has to end the test first.
    ASSERT_EQ(r.size(), 15u);
    // Each entry gives the name, key, type and style number, compared with F_Unidade,
    // F_Id_Centro_Custo, F_Tipo and F_fonte. The trailing space in \"Custos Fixos Total \" belongs
    // to the name, and lookups by name need it too.
    const char* const esperadas[15][4] = {
        {"Faturamento", "TotalFat", "", "1"},
        {"Impostos", "", "1", "2"},
        {"Receita Operacional Liquida", "", "", "4"},
        {"Custo Do Produto Industrializado", "custoproduto", "1", "5"},
        {"Lucro Bruto", "", "", "4"},
        {"Custos Variáveis", "", "2", "2"},
        {"Custos Variáveis Total", "", "", "4"},
        {"Margem de Contribuição", "", "", "4"},
        {"Custos Fixos Total ", "", "", "4"},
        {"Custos Fixos", "", "3", "2"},
        {"Receitas Não Operacional", "", "4", "2"},
        {"Lucro ou Prejuízo", "", "", "4"},
        {"Ponto de Equilíbrio", "", "", "4"},
        {"Investimentos Novos Pagos", "investnovos", "4", "6"},
        {"Investimentos Financiados Pagos", "investpagos", "4", "6"},
    };
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        // The names carry accents and are read as UTF-8; the other three fields are plain ASCII.
        EXPECT_EQ(r[size_t(i)]->dados.F_Unidade, QString::fromUtf8(esperadas[i][0]));
        EXPECT_EQ(r[size_t(i)]->dados.F_Id_Centro_Custo, QLatin1String(esperadas[i][1]));
        EXPECT_EQ(r[size_t(i)]->dados.F_Tipo, QLatin1String(esperadas[i][2]));
        EXPECT_EQ(r[size_t(i)]->dados.F_fonte, QLatin1String(esperadas[i][3]));
        EXPECT_EQ(r[size_t(i)]->dados.F_Nivel, QStringLiteral("0"));
    }
    EXPECT_EQ(d.Node_ReceitaOperacionalLiquida, r[2].get());
    EXPECT_EQ(d.Node_CustoProdutoIndustrializado, r[3].get());
    EXPECT_EQ(d.Node_PontoEquilibrio, r[12].get());
    EXPECT_EQ(d.Node_InvestimentoPagos, r[14].get());
}

// Follows the fixture's January through the whole statement, from goal and revenue down to the
// break-even point, in both the projected and the realized column.
TEST_F(OrcamentoPlanejamentoTest, TheWorkedMonthFromTheDatabase)
{
    const Mes m = mesTrabalhado();
    TDemonstrativo d(DM_Programacao());
    ASSERT_TRUE(d.AbrirOrcamento(m.orc));
    struct Caso {
        const char* linha;
        const char* projetado;
        const char* realizado;
    };
    // Projected: 10000 - 800 = 9200, less 3000 of product cost = 6200. Variable total 800 + 3000 +
    // 2000 = 5800, margin 10000 - 5800 = 4200. Fixed total 2000 less 100 non-operating = 1900,
    // profit 4200 - 1900 = 2300. Break-even is fixed total over the margin's share of revenue:
    // 1900 / 0,42 = 4523,81. The realized column goes the same way, with 2000 / (3580 / 9000) =
    // 5027,93.
    const Caso casos[] = {
        {"Faturamento", "10.000,00", "9.000,00"},
        {"Impostos", "800,00", "720,00"},
        {"Receita Operacional Liquida", "9.200,00", "8.280,00"},
        {"Custo Do Produto Industrializado", "3.000,00", "2.800,00"},
        {"Lucro Bruto", "6.200,00", "5.480,00"},
        {"Custos Variáveis", "2.000,00", "1.900,00"},
        {"Custos Variáveis Total", "5.800,00", "5.420,00"},
        {"Margem de Contribuição", "4.200,00", "3.580,00"},
        {"Custos Fixos Total ", "1.900,00", "2.000,00"},
        {"Custos Fixos", "2.000,00", "2.050,00"},
        {"Receitas Não Operacional", "100,00", "50,00"},
        {"Lucro ou Prejuízo", "2.300,00", "1.580,00"},
        {"Ponto de Equilíbrio", "4.523,81", "5.027,93"},
        {"Investimentos Novos Pagos", "0,00", "0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        const NoArvore* n = raiz(d, QString::fromUtf8(c.linha));
        EXPECT_EQ(texto(n, 1, PRO), QLatin1String(c.projetado));
        EXPECT_EQ(texto(n, 1, REA), QLatin1String(c.realizado));
    }
    // The tax group shows its summed percentage applied once to the goal.
    EXPECT_EQ(texto(raiz(d, QStringLiteral("Impostos")), 1, POR_PRO), QStringLiteral("8,00%"));
    EXPECT_EQ(texto(raiz(d, QStringLiteral("Faturamento")), 1, POR_PRO), QStringLiteral("100,00%"));
    EXPECT_EQ(texto(raiz(d, QStringLiteral("Custo Do Produto Industrializado")), 1, POR_PRO), QStringLiteral("30,00%"));
    // An account: its realized figure is the sum of its two instalments of the year.
    const NoArvore* sal = porChave(d, QString::number(m.salarios));
    // Instalments of 300 and 150 give 450, which is 5% of the 9000 revenue and 50 below the 500
    // projected.
    EXPECT_EQ(texto(sal, 1, REA), QStringLiteral("450,00"));
    EXPECT_EQ(texto(sal, 1, POR_REA), QStringLiteral("5,00%"));
    EXPECT_EQ(texto(sal, 1, VAR), QStringLiteral("-50,00"));
    // A month without goal or figures: zero, no division by zero anywhere.
    EXPECT_EQ(texto(raiz(d, QStringLiteral("Ponto de Equilíbrio")), 2, PRO), QStringLiteral("0,00"));
    EXPECT_EQ(texto(raiz(d, QStringLiteral("Faturamento")), 2, POR_PRO), QStringLiteral("0,00%"));
    // Accumulated through February: January's figures, against the accumulated totals.
    // February opens with January's closing stock and has no closing typed: 4.200,00 more cost of
    // goods, as the stock screen shows it.
    EXPECT_EQ(raiz(d, QStringLiteral("Lucro Bruto"))->dados.valor(GrupoAcumulado(2), REA), QStringLiteral("1.280,00"));
    // Revenue is measured against itself, so its accumulated share stays at 100% even with eleven
    // months empty.
    EXPECT_EQ(raiz(d, QStringLiteral("Faturamento"))->dados.valor(GrupoAcumulado(12), POR_REA), QStringLiteral("100,00%"));
}

// Checks how the chart of accounts is hung under the top lines: category type picks the group,
// names set the order, and the interest and discount rows are added without being in the accounts
// table.
TEST_F(OrcamentoPlanejamentoTest, CategoriesAndAccountsUnderTheirGroupsByNameWithThePseudoRows)
{
    const Mes m = mesTrabalhado();
    categoria(QStringLiteral("SEM SECAO"), QStringLiteral("9"));   // a type of no section: shown nowhere
    // Inserted after the fixture's categories, and its accounts in reverse order, so that the
    // expected lists can come from sorting by name and not from insertion order.
    const int catA = categoria(QStringLiteral("A MANUTENCAO"), QStringLiteral("3"));
    conta(catA, QStringLiteral("Z PECAS"));
    conta(catA, QStringLiteral("B OLEO"));
    TDemonstrativo d(DM_Programacao());
    ASSERT_TRUE(d.AbrirOrcamento(m.orc));
    // Names of the direct children, in tree order.
    auto filhos = [](const NoArvore* n) {
        QStringList r;
        for (const auto& f : n->filhos)
            r << f->dados.F_Unidade;
        return r;
    };
    const NoArvore* fixos = raiz(d, QStringLiteral("Custos Fixos"));
    ASSERT_NE(fixos, nullptr);
    EXPECT_EQ(filhos(fixos), (QStringList{"A MANUTENCAO", "ADMINISTRATIVAS", "JUROS DEMORA E DESCONTOS"}));
    EXPECT_EQ(filhos(fixos->filhos[0].get()), (QStringList{"B OLEO", "Z PECAS"}));
    EXPECT_EQ(filhos(fixos->filhos[2].get()), (QStringList{"DESCONTOS DE CLIENTES", "JUROS ATRASO DE FORNECEDOR"}));
    // The pseudo rows have text keys, which cannot coincide with the numeric ids of real
    // categories and accounts.
    EXPECT_EQ(fixos->filhos[2]->dados.F_Id_Centro_Custo, QStringLiteral("p_fixo_ju"));
    const NoArvore* nop = raiz(d, QStringLiteral("Receitas Não Operacional"));
    // The pseudo category comes before a real one here, so it is sorted by name among them and not
    // simply appended.
    EXPECT_EQ(filhos(nop), (QStringList{"JUROS RECEBIDOS E DESCONTOS", "RECEITAS FINANCEIRAS"}));
    EXPECT_EQ(filhos(nop->filhos[0].get()), (QStringList{"DESCONTOS DE FORNECEDOR", "JUROS RECEBIDOS DE CLIENTES"}));
    // An account sits at level 2, takes its category's type and has no style number, whereas the
    // category above it has one.
    const NoArvore* conta = fixos->filhos[0]->filhos[0].get();
    EXPECT_EQ(conta->dados.F_Nivel, QStringLiteral("2"));
    EXPECT_EQ(conta->dados.F_Tipo, QStringLiteral("3"));
    EXPECT_TRUE(conta->dados.F_fonte.isEmpty());
    EXPECT_EQ(fixos->filhos[0]->dados.F_fonte, QStringLiteral("3"));
    for (const NoArvore* n : d.VTT.EmOrdem())
        EXPECT_NE(n->dados.F_Unidade, QStringLiteral("SEM SECAO"));
}

// Interest and discount of a title go to different pseudo accounts depending on whether it is an
// expense or a revenue, and the status decides if they count at all.
TEST_F(OrcamentoPlanejamentoTest, PseudoAccountsTakeInterestAndDiscountsOfPaidInstalmentsOnly)
{
    const Mes m = mesTrabalhado();
    const QDate mar(2024, 3, 5);
    struct Caso {
        const char* tipo;
        const char* status;
        double juros, desconto;
    };
    // Expense interest 10 + 5 = 15 goes to p_fixo_1 and expense discount 1 to p_rece_2; revenue
    // interest 7 goes to p_rece_1 and revenue discount 3 to p_fixo_2. The open and the cancelled
    // title carry large amounts, so that counting one by mistake would show at once.
    const Caso casos[] = {
        {"despesa", "Paga", 10, 1},        // p_fixo_1 juros, p_rece_2 desconto
        {"despesa", "Banco Paga", 5, 0},
        {"despesa", "Aberta", 1000, 1000}, // open: not realized
        {"receita", "9", 7, 0},            // paid by a multiple payment: p_rece_1 juros
        {"receita", "Reembolso Paga", 0, 3},   // p_fixo_2 desconto
        {"receita", "Cancelado NF", 500, 500},
    };
    // With the plan \"caixa\" the 100 of each title stays out of the rent account, so March's
    // fixed costs consist of interest and discounts alone, which are taken whatever the plan.
    for (const Caso& c : casos)
        titulo(m.aluguel, mar, 100, QLatin1String(c.tipo), QStringLiteral("caixa"), QLatin1String(c.status), c.juros, c.desconto);
    TDemonstrativo d(DM_Programacao());
    ASSERT_TRUE(d.AbrirOrcamento(m.orc));
    EXPECT_EQ(texto(porChave(d, "p_fixo_1"), 3, REA), QStringLiteral("15,00"));
    EXPECT_EQ(texto(porChave(d, "p_rece_2"), 3, REA), QStringLiteral("1,00"));
    EXPECT_EQ(texto(porChave(d, "p_rece_1"), 3, REA), QStringLiteral("7,00"));
    EXPECT_EQ(texto(porChave(d, "p_fixo_2"), 3, REA), QStringLiteral("3,00"));
    // Fixed costs total: interest paid and discounts given count as fixed costs, interest received
    // and discounts obtained reduce them.
    EXPECT_EQ(texto(raiz(d, QStringLiteral("Custos Fixos Total ")), 3, REA), QStringLiteral("10,00"));
}

TEST_F(OrcamentoPlanejamentoTest, AnUnknownBudgetLeavesTheTreeEmpty)
{
    // Another budget is filled in, so the empty tree comes from the unknown id and not from an
    // empty database.
    mesTrabalhado();
    TDemonstrativo d(DM_Programacao());
    EXPECT_FALSE(d.AbrirOrcamento(99999));
    EXPECT_TRUE(d.VTT.vazia());
    EXPECT_TRUE(d.idOrcamento().isEmpty());
}

// Saves January on an account that also has a stored February, then checks the database, the rows
// above the account and finally the whole tree.
TEST_F(OrcamentoPlanejamentoTest, SavingAMonthWritesOnlyItsColumnsAndRecomputesTheStatement)
{
    const Mes m = mesTrabalhado();
    const QString aluguel = QString::number(m.aluguel);
    // Updates the account's existing row, whose January of 1500 stays. The realized 11 is there to
    // show that a save leaves that column of another month alone as well.
    valor(m.orc, aluguel, 2, 700, 11);   // February as stored before
    TDemonstrativo d(DM_Programacao());
    ASSERT_TRUE(d.AbrirOrcamento(m.orc));
    NoArvore* n = porChave(d, aluguel);
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(d.Salvar(n, GrupoMes(1), QStringLiteral("2500"), QStringLiteral("1600")), TDemonstrativo::Resultado::Salvo);

    const QVariantMap chave{{"o", QString::number(m.orc)}, {"k", aluguel}};
    EXPECT_DOUBLE_EQ(escalar("SELECT jan_pro FROM orcamento_valores WHERE id_orcamento = :o AND id_centro_custo = :k", chave).toDouble(), 2500);
    EXPECT_DOUBLE_EQ(escalar("SELECT fev_pro FROM orcamento_valores WHERE id_orcamento = :o AND id_centro_custo = :k", chave).toDouble(), 700);
    EXPECT_DOUBLE_EQ(escalar("SELECT fev_rea FROM orcamento_valores WHERE id_orcamento = :o AND id_centro_custo = :k", chave).toDouble(), 11);
    // A month nobody typed stays NULL; the save does not turn it into zero.
    EXPECT_TRUE(escalar("SELECT mar_pro FROM orcamento_valores WHERE id_orcamento = :o AND id_centro_custo = :k", chave).isNull());

    // The node passed to Salvar is updated in place, so the pointer remains usable after the save.
    EXPECT_EQ(n->dados.mes(1, PRO), QStringLiteral("2.500,00"));
    EXPECT_EQ(n->dados.mes(2, PRO), QStringLiteral("700,00"));
    // Upwards from the account: 2500 + 500 = 3000 for category and group, 3000 - 100 = 2900 for
    // the fixed total, and 4200 - 2900 = 1300 for the profit.
    EXPECT_EQ(texto(n->pai, 1, PRO), QStringLiteral("3.000,00"));
    EXPECT_EQ(texto(raiz(d, QStringLiteral("Custos Fixos")), 1, PRO), QStringLiteral("3.000,00"));
    EXPECT_EQ(texto(raiz(d, QStringLiteral("Custos Fixos Total ")), 1, PRO), QStringLiteral("2.900,00"));
    EXPECT_EQ(texto(raiz(d, QStringLiteral("Lucro ou Prejuízo")), 1, PRO), QStringLiteral("1.300,00"));
    // The whole tree equals the statement built afresh from the database.
    TDemonstrativo novo(DM_Programacao());
    ASSERT_TRUE(novo.AbrirOrcamento(m.orc));
    EXPECT_EQ(foto(d.VTT), foto(novo.VTT));
}

// On a tax account the typed number is a percentage of the month's goal, not an amount.
TEST_F(OrcamentoPlanejamentoTest, APercentageOnATaxAccountAndTheFirstSaveOfAnAccountWithoutRow)
{
    const Mes m = mesTrabalhado();
    // April needs a goal of its own as the base: 12,5% of 8000 = 1000, leaving 7000 of net
    // revenue.
    meta(m.orc, 4, 8000, 0);
    const int cofins = conta(m.catImp, QStringLiteral("COFINS"));
    TDemonstrativo d(DM_Programacao());
    ASSERT_TRUE(d.AbrirOrcamento(m.orc));
    NoArvore* n = porChave(d, QString::number(cofins));
    ASSERT_NE(n, nullptr);
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM orcamento_valores WHERE id_centro_custo = :k");
    const QVariantMap k{{"k", QString::number(cofins)}};
    EXPECT_EQ(escalar(sql, k).toInt(), 0);
    ASSERT_EQ(d.Salvar(n, GrupoMes(4), QStringLiteral("12,5"), QString()), TDemonstrativo::Resultado::Salvo);
    // The first save has to insert the row and the second to update it; a count of 1 afterwards
    // shows that no duplicate was added.
    ASSERT_EQ(d.Salvar(n, GrupoMes(4), QStringLiteral("12,5"), QString()), TDemonstrativo::Resultado::Salvo);
    EXPECT_EQ(escalar(sql, k).toInt(), 1);
    EXPECT_EQ(n->dados.mes(4, PRO), QStringLiteral("1.000,00"));
    EXPECT_EQ(n->dados.mes(4, POR_PRO), QStringLiteral("12,50%"));
    EXPECT_EQ(texto(raiz(d, QStringLiteral("Impostos")), 4, PRO), QStringLiteral("1.000,00"));
    EXPECT_EQ(texto(raiz(d, QStringLiteral("Receita Operacional Liquida")), 4, PRO), QStringLiteral("7.000,00"));
}

// Refusals come back as a Resultado, while text that cannot be read as a number raises an
// exception.
TEST_F(OrcamentoPlanejamentoTest, WhatASaveRefuses)
{
    const Mes m = mesTrabalhado();
    TDemonstrativo semOrcamento(DM_Programacao());
    // The row is null as well, so the result also fixes the order of the checks: budget first,
    // then item.
    EXPECT_EQ(semOrcamento.Salvar(nullptr, 0, "1", "1"), TDemonstrativo::Resultado::SemOrcamento);

    TDemonstrativo d(DM_Programacao());
    ASSERT_TRUE(d.AbrirOrcamento(m.orc));
    NoArvore* conta = porChave(d, QString::number(m.aluguel));
    // Categories are at level 1, and the level has to be given because porChave looks for accounts
    // by default.
    NoArvore* categoria = porChave(d, QString::number(m.catFix), QStringLiteral("1"));
    struct Caso {
        const char* nome;
        NoArvore* no;
        int grupo;
        TDemonstrativo::Resultado esperado;
    };
    // In the last case the row is an ordinary account and the group alone causes the refusal: an
    // accumulated column holds a sum and has no stored value of its own.
    const Caso casos[] = {
        {"no row", nullptr, 0, TDemonstrativo::Resultado::SemItem},
        {"category", categoria, 0, TDemonstrativo::Resultado::SemItem},
        {"group", raiz(d, QStringLiteral("Custos Fixos")), 0, TDemonstrativo::Resultado::SemItem},
        {"computed line", raiz(d, QStringLiteral("Lucro Bruto")), 0, TDemonstrativo::Resultado::SemItem},
        {"accumulated March", conta, GrupoAcumulado(3), TDemonstrativo::Resultado::SemItem},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(d.Salvar(c.no, c.grupo, "1", "1"), c.esperado);
    }
    EXPECT_EQ(TDemonstrativo::Mensagem(TDemonstrativo::Resultado::SemItem), QStringLiteral("Antes você deve escolher um item!"));
    // Two commas cannot be read: refused before anything is written.
    EXPECT_THROW(d.Salvar(conta, 0, QStringLiteral("1,2,3"), QString()), std::invalid_argument);
    // Still the fixture's 1500.
    EXPECT_DOUBLE_EQ(escalar("SELECT jan_pro FROM orcamento_valores WHERE id_centro_custo = :k",
                             {{"k", QString::number(m.aluguel)}}).toDouble(), 1500);
    // The investment lines take a projected and a realized amount.
    NoArvore* inv = raiz(d, QStringLiteral("Investimentos Novos Pagos"));
    // These are top lines too, but unlike the groups and computed lines they accept a save, under
    // their text key. Both amounts are stored as typed, with no percentage applied.
    ASSERT_EQ(d.Salvar(inv, GrupoMes(5), QStringLiteral("3000"), QStringLiteral("2750,5")), TDemonstrativo::Resultado::Salvo);
    EXPECT_EQ(inv->dados.mes(5, PRO), QStringLiteral("3.000,00"));
    EXPECT_EQ(inv->dados.mes(5, REA), QStringLiteral("2.750,50"));
}

} // namespace orcamento_demonstrativo_test
