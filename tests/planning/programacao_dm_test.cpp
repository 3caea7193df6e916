// The planning data module: the chart of accounts with its pseudo rows, the goal values with
// their accumulated columns, the revenue totals and the budget stock movement.
#include "orcamento_fixture.h"
#include "planning/goals/movimento_estoque.h"
#include "planning/goals/numeros.h"

TEST_F(OrcamentoPlanejamentoTest, ChartOfAccountsWithThePseudoRows)
{
    TDM_Programacao& dm = DM_Programacao();
    dm.AbrirPlanoContas();
    auto ids = [](zel::db::DataSet& ds) {
        QStringList r;
        for (ds.first(); !ds.eof(); ds.next())
            r << ds.field(QStringLiteral("id")).asString();
        return r;
    };
    // Empty tables: the pseudo rows alone, by name.
    EXPECT_EQ(ids(*dm.CDS_PlanoContas_Cat), (QStringList{"p_fixo_ju", "p_rece_ju"}));
    EXPECT_EQ(ids(*dm.CDS_PlanoContas), (QStringList{"p_fixo_2", "p_rece_2", "p_fixo_1", "p_rece_1"}));
    const int a = categoria(QStringLiteral("ALUGUEIS"), QStringLiteral("3"));
    const int z = categoria(QStringLiteral("ZELADORIA"), QStringLiteral("3"));
    categoria(QStringLiteral("IMPOSTOS"), QStringLiteral("1"));
    conta(z, QStringLiteral("LIMPEZA"));
    dm.AbrirPlanoContas();
    TDM_Programacao::FiltrarTipo(*dm.CDS_PlanoContas_Cat, QStringLiteral("3"));
    EXPECT_EQ(ids(*dm.CDS_PlanoContas_Cat), (QStringList{QString::number(a), "p_fixo_ju", QString::number(z)}));
    TDM_Programacao::FiltrarTipo(*dm.CDS_PlanoContas_Cat, QStringLiteral("4"));
    EXPECT_EQ(ids(*dm.CDS_PlanoContas_Cat), (QStringList{"p_rece_ju"}));
    TDM_Programacao::FiltrarCampo(*dm.CDS_PlanoContas, QStringLiteral("id_cat"), QString::number(z));
    EXPECT_EQ(dm.CDS_PlanoContas->field(QStringLiteral("nome")).asString(), QStringLiteral("LIMPEZA"));
    EXPECT_EQ(dm.CDS_PlanoContas->recordCount(), 1);
    dm.FecharOrcamento();
    EXPECT_FALSE(dm.CDS_PlanoContas->active());
    EXPECT_FALSE(dm.CDS_PlanoContas_Cat->active());
}

TEST_F(OrcamentoPlanejamentoTest, GoalValuesAccumulateEachFamilyOnItsOwn)
{
    const int orc = orcamento(QStringLiteral("Metas"), QStringLiteral("2024"));
    QStringList sets;
    for (const char* m : planejamento::Meses)
        sets << QStringLiteral("%1_MET_AATU = 100, %1_FAT_AATU = 10, %1_FAT_AANT = 1").arg(QLatin1String(m));
    inserir(QStringLiteral("INSERT INTO metas_valores SET id_metas = :o, unidade = 'Loja', ") + sets.join(", "), {{"o", orc}});
    inserir(QStringLiteral("INSERT INTO metas_valores (id_metas, unidade, JAN_FAT_AATU) VALUES (:o, 'Vazia', 5)"), {{"o", orc}});
    TDM_Programacao& dm = DM_Programacao();
    zel::db::DataSet& ds = *dm.CDS_Metas_Finan;
    ds.open();
    ASSERT_TRUE(ds.locate(QStringLiteral("unidade"), QStringLiteral("Loja")));
    EXPECT_DOUBLE_EQ(ds.field("AC_FEV_MET_AATU").asFloat(), 200);
    EXPECT_DOUBLE_EQ(ds.field("AC_JUN_MET_AATU").asFloat(), 600);
    EXPECT_DOUBLE_EQ(ds.field("AC_DEZ_MET_AATU").asFloat(), 1200);
    EXPECT_DOUBLE_EQ(ds.field("AC_DEZ_FAT_AATU").asFloat(), 120);
    EXPECT_DOUBLE_EQ(ds.field("AC_DEZ_FAT_AANT").asFloat(), 12);
    EXPECT_EQ(ds.findField("AC_JAN_MET_AATU"), nullptr);
    EXPECT_DOUBLE_EQ(ds.field("MAR_PARETO").asFloat(), 0);
    EXPECT_DOUBLE_EQ(ds.field("AC_DEZ_PARETO").asFloat(), 0);
    ASSERT_TRUE(ds.locate(QStringLiteral("unidade"), QStringLiteral("Vazia")));
    EXPECT_DOUBLE_EQ(ds.field("AC_DEZ_FAT_AATU").asFloat(), 5);   // empty months count as zero
    EXPECT_DOUBLE_EQ(dm.T_JAN_FAT_AATU(), 15);

    // Revenue totals: per month and accumulated; nothing at all for a budget without goal rows.
    dm.AbrirTotalFaturamento(QString::number(orc));
    EXPECT_EQ(dm.TotalFat(QStringLiteral("T_JAN_PRO")), QStringLiteral("100"));
    EXPECT_EQ(dm.TotalFat(QStringLiteral("T_JAN_REA")), QStringLiteral("15"));
    EXPECT_EQ(dm.TotalFat(QStringLiteral("T_ACMAR_PRO")), QStringLiteral("300"));
    EXPECT_EQ(dm.TotalFat(QStringLiteral("T_ACDEZ_REA")), QStringLiteral("125"));
    dm.AbrirTotalFaturamento(QString::number(orc + 1));
    EXPECT_TRUE(dm.TotalFat(QStringLiteral("T_JAN_PRO")).isEmpty());
    EXPECT_TRUE(dm.TotalFat(QStringLiteral("T_ACDEZ_PRO")).isEmpty());
}

TEST_F(OrcamentoPlanejamentoTest, CostOfGoodsPerMonthFromTheBudgetStockMovement)
{
    const int orc = orcamento(QStringLiteral("Estoque"), QStringLiteral("2024"));
    inserir(QStringLiteral("INSERT INTO movimento_estoque (id_orcamento_geral, JAN_M_Inicial, JAN_M_Entrada, JAN_M_Final, "
                           "FEV_M_Entrada, FEV_M_Final, MAR_M_Entrada) VALUES (:o, 1000, 500, 700, 300, 600, 50)"),
            {{"o", orc}});
    TDM_Programacao& dm = DM_Programacao();
    dm.AbrirMovimentoEstoque(QString::number(orc));
    zel::db::DataSet& ds = *dm.SQL_OrcamentoValoresMovimentoEstoque;
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_DOUBLE_EQ(ds.field("JAN_V_Final").asFloat(), 800);
    EXPECT_DOUBLE_EQ(ds.field("FEV_V_Final").asFloat(), 400);
    // A missing closing stock counts as 0, as the stock screen shows it: 600 + 50 - 0.
    EXPECT_DOUBLE_EQ(ds.field("MAR_V_Final").asFloat(), 650);
    EXPECT_DOUBLE_EQ(ds.field("ABR_V_Final").asFloat(), 0);
    // Month by month the same figure as the stock screen's cost of goods line.
    const QVector<TTreeDataEstoque> tela = MontarLinhasEstoque(movimento_estoque::Abrir(orc));
    static const char* const meses[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                        "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    for (int m = 0; m < 12; ++m)
        EXPECT_DOUBLE_EQ(ds.field(QString::fromLatin1(meses[m]) + "_V_Final").asFloat(), metas::Num(tela[0].meses[m]))
            << meses[m];
    dm.AbrirMovimentoEstoque(QString::number(orc + 1));
    EXPECT_EQ(dm.SQL_OrcamentoValoresMovimentoEstoque->recordCount(), 0);
    EXPECT_THROW(dm.AbrirValores(QStringLiteral("x1"), QStringLiteral("2024")), std::invalid_argument);
}
