// The consolidated and projected views of a budget built from a database fixture.
#include "planejamento_fixture.h"
#include "planning/dm_programacao.h"
#include "planning/goals/forms/frm_consolidado.h"
#include "planning/goals/forms/frm_programacao_projetado.h"
#include "platform/report/documento.h"

#include <QFile>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Budget 4 of 2026: January's realized revenue 10.000 with taxes 1.500, variable costs 2.000, fixed
// costs 3.000 paid and a cost of goods sold of 2.500; goals of 10.000 a month from January to
// October with taxes budgeted at 5 % and commissions at 20 % of the month's goal, rent 4.000.
class DemonstrativoTela : public PlanejamentoTest {
protected:
    // Builds one budget in the database and opens it in the consolidated and the projected form,
    // whose trees are then read by caption and column. The data has a realized side (paid
    // instalments, stock movement, January's revenue) for the first form and a budgeted side
    // (goals and monthly values) for the second. escolher must run before rows are read, since it
    // selects the budget and loads it. The first test also captures the printed report; the second
    // types simulator values, saves them and checks both the projetado table and the recalculated
    // tree.
    void SetUp() override
    {
        PlanejamentoTest::SetUp();
        exec(QStringLiteral("INSERT INTO orcamento_geral (id, nome, ano) VALUES (4, 'Orçamento 2026', '2026')"));
        exec(QStringLiteral("INSERT INTO metas_valores (id_metas, unidade, JAN_FAT_AATU, JAN_MET_AATU, FEV_MET_AATU, "
                            "MAR_MET_AATU, ABR_MET_AATU, MAI_MET_AATU, JUN_MET_AATU, JUL_MET_AATU, AGO_MET_AATU, "
                            "SET_MET_AATU, OUT_MET_AATU) VALUES (4, 'Loja', 10000, 10000, 10000, 10000, 10000, 10000, "
                            "10000, 10000, 10000, 10000, 10000)"));
        exec(QStringLiteral("INSERT INTO centro_custo_cat (id, nome, tipo) VALUES (1, 'IMPOSTOS', '1'), "
                            "(2, 'COMISSOES', '2'), (3, 'ALUGUEL', '3')"));
        exec(QStringLiteral("INSERT INTO centro_custo (id, id_cat, nome) VALUES (11, 1, 'SIMPLES'), "
                            "(21, 2, 'VENDEDORES'), (31, 3, 'SALA')"));
        // conta serves as the bill's id and as its cost centre's id, so each instalment leads to
        // one centre and on to its category: 11 to IMPOSTOS, 21 to COMISSOES, 31 to ALUGUEL.
        for (auto [conta, valor] : {std::pair{11, 1500}, std::pair{21, 2000}, std::pair{31, 3000}}) {
            exec(QStringLiteral("INSERT INTO contas_pagar_receber (id, emissao, tipo, tipo_planocontas, id_centrocusto) "
                                "VALUES (:id, '2026-01-10', 'despesa', 'dre', :c)"),
                 {{QStringLiteral("id"), conta}, {QStringLiteral("c"), conta}});
            exec(QStringLiteral("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, valor, original, "
                                "status) VALUES (:id, :v, 'S', 'Paga')"),
                 {{QStringLiteral("id"), conta}, {QStringLiteral("v"), valor}});
        }
        // Opening stock 2.500 plus entries 0 less closing stock 0 gives the 2.500 of cost of
        // goods.
        exec(QStringLiteral("INSERT INTO movimento_estoque (id_orcamento_geral, JAN_M_Inicial, JAN_M_Entrada, JAN_M_Final) "
                            "VALUES (4, 2500, 0, 0)"));
        // Becomes ", jan_pro, fev_pro" and so on up to out_pro; the leading comma lets it follow
        // id_centro_custo directly.
        QString meses;
        for (const char* m : {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out"})
            meses += QStringLiteral(", %1_pro").arg(QLatin1String(m));
        // Ten copies of the same marker. One arg call replaces them all, so arg(5) gives ", 5" ten
        // times, one value for each column in meses.
        const QString valores10 = QStringLiteral(", %1").repeated(10);
        // The first two rows hold percentages of the month's goal, the third an amount: 400 in
        // each of ten months makes the rent of 4.000.
        exec(QStringLiteral("INSERT INTO orcamento_valores (id_orcamento, id_centro_custo%1) VALUES ('4', '11'%2), "
                            "('4', '21'%3), ('4', '31'%4)")
                 .arg(meses, valores10.arg(5), valores10.arg(20), valores10.arg(400)));
    }
    // The data module is shared, so it is destroyed after each test, before the base fixture takes
    // down what it set up.
    void TearDown() override
    {
        DestruirDM_Programacao();
        PlanejamentoTest::TearDown();
    }
    // Serves both forms, which need only have the same combo box and AbrirOrcamento.
    template <class T>
    static void escolher(T& t)
    {
        t.ComboBox_OrcamentoGeral->setCurrentIndex(0);
        t.AbrirOrcamento();
    }
    // Compares the caption in column 1 exactly, so "Impostos" finds the group and "IMPOSTOS" the
    // category. A missing caption fails the test but still returns a blank item, so its text can
    // be read.
    static QTreeWidgetItem* linha(QTreeWidget* vtt, const QString& nome)
    {
        for (QTreeWidgetItemIterator it(vtt); *it; ++it)
            if ((*it)->text(1) == nome)
                return *it;
        ADD_FAILURE() << nome.toStdString();
        static QTreeWidgetItem nada;
        return &nada;
    }
};

} // namespace

TEST_F(DemonstrativoTela, ConsolidatedMonthFromPaidCostsAndStockMovement)
{
    TFrm_Consolidado t(nullptr);
    EXPECT_EQ(t.getTitulo(), QStringLiteral("Orçamento Consolidado"));
    escolher(t);
    struct Caso {
        const char* linha;
        const char* janeiro;
    };
    // Variable costs: 1.500 + 2.500 + 2.000 = 6.000. Margin: 10.000 − 6.000 = 4.000. Profit: 4.000
    // − 3.000 = 1.000. Break-even: 3.000 / 0,40 = 7.500.
    for (const Caso& c : {Caso{"Faturamento", "10.000,00"}, Caso{"Impostos", "1.500,00"}, Caso{"SIMPLES", ""},
                          Caso{"IMPOSTOS", "1.500,00"}, Caso{"Custo Do Produto Industrializado", "2.500,00"},
                          Caso{"Custo Variáveis Total", "6.000,00"}, Caso{"Custos Fixos Total", "3.000,00"},
                          Caso{"Margem de Contribuição", "4.000,00"}, Caso{"Lucro ou Prejuizo", "1.000,00"},
                          Caso{"Ponto de Equilíbrio", "7.500,00"}}) {
        // An empty figure leaves the caption out of the lookup, which would otherwise fail on a
        // row the tree does not have.
        if (!*c.janeiro)
            continue;
        EXPECT_EQ(linha(t.VTT, QString::fromUtf8(c.linha))->text(2), QString::fromUtf8(c.janeiro)) << c.linha;
    }
    // Column 15 is the share of revenue: the profit of 1.000 over 10.000 is 10 %.
    EXPECT_EQ(linha(t.VTT, QStringLiteral("Faturamento"))->text(15), QStringLiteral("100%"));
    EXPECT_EQ(linha(t.VTT, QStringLiteral("Lucro ou Prejuizo"))->text(15), QStringLiteral("10,00%"));
    // Interest and discounts sit under their pseudo categories.
    EXPECT_EQ(linha(t.VTT, QStringLiteral("JUROS DEMORA E DESCONTOS"))->parent()->text(1), QStringLiteral("Custos Fixos"));
    // ALUGUEL and the interest row.
    EXPECT_EQ(linha(t.VTT, QStringLiteral("Custos Fixos"))->childCount(), 2);
    // Only groups and totals are top-level items; categories hang below them.
    EXPECT_EQ(t.VTT->topLevelItemCount(), 15);
    fotografar(t, QStringLiteral("consolidado"));

    // The print lists every row, categories right after their group, as the screen shows them.
    QByteArray pdf;
    int paginas = 0;
    // The report output is one function shared by all forms of the class. It is kept here and put
    // back after printing, because the replacement refers to local variables of this test.
    const auto saida = TFrm_Consolidado::SaidaRelatorio();
    TFrm_Consolidado::SaidaRelatorio() = [&](const zel::report::Documento& d, QWidget*) {
        pdf = zel::report::pdf(d);
        paginas = int(d.paginas.size());
    };
    t.btnImprimirClick();
    TFrm_Consolidado::SaidaRelatorio() = saida;
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(paginas, 1);
    // The PDF is kept on disk only when the variable names a directory.
    const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QFile f(dir + QStringLiteral("/consolidado.pdf"));
        if (f.open(QIODevice::WriteOnly))
            f.write(pdf);
    }
    t.onClose();
}

TEST_F(DemonstrativoTela, ProjectedSimulatorsAreTypedAndStored)
{
    TFrm_Programacao_Projetado t(nullptr);
    EXPECT_EQ(t.getTitulo(), QStringLiteral("Orçamento Projetado"));
    escolher(t);
    // Column 3 is the budgeted total: ten goals of 10.000 make 100.000, and taxes of 5 % make
    // 5.000.
    EXPECT_EQ(linha(t.VTT, QStringLiteral("Faturamento"))->text(3), QStringLiteral("100.000,00"));
    EXPECT_EQ(linha(t.VTT, QStringLiteral("IMPOSTOS"))->text(3), QStringLiteral("5.000,00"));
    // A row that is not a simulation key takes nothing.
    t.VTT->setCurrentItem(linha(t.VTT, QStringLiteral("Faturamento")));
    EXPECT_FALSE(t.Btn_Salvar->isEnabled());
    EXPECT_FALSE(t.Edt_Sim1->isEnabled());

    // The summary row: simulator 1 at 10 %.
    t.VTT->setCurrentItem(t.VTT->topLevelItem(0));
    // The summary row takes percentages only; the fixed-cost category further down takes amounts
    // only.
    ASSERT_TRUE(t.Edt_Sim1_Por->isEnabled());
    EXPECT_FALSE(t.Edt_Sim1->isEnabled());
    t.Edt_Sim1_Por->setText(QStringLiteral("10"));
    // An empty field is stored as NULL, not as zero; COALESCE makes it visible, as CONCAT would
    // otherwise return NULL for the whole text.
    t.Edt_Sim2_Por->setText(QString());
    t.Edt_Sim3_Por->setText(QStringLiteral("2,5"));
    t.Btn_SalvarClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONCAT(sim_1, '|', COALESCE(sim_2, 'nulo'), '|', sim_3) FROM projetado "
                                    "WHERE id_orcamento = '4' AND id_centro_custo = 'pro_sinetico'")).toString(),
              QStringLiteral("10.00|nulo|2.50"));
    // Column 6 is simulator 1: 100.000 plus 10 %.
    EXPECT_EQ(linha(t.VTT, QStringLiteral("Faturamento"))->text(6), QStringLiteral("110.000,00"));
    QTreeWidgetItem* cv = linha(t.VTT, QStringLiteral("COMISSOES"));
    EXPECT_EQ(cv->text(3), QStringLiteral("20.000,00"));
    // Commissions follow the simulated revenue: 20 % of 110.000 is 22.000, so the share in column
    // 7 stays the same.
    EXPECT_EQ(cv->text(6), QStringLiteral("22.000,00"));
    EXPECT_EQ(cv->text(7), QStringLiteral("20,00%"));

    // A fixed-cost category: 1500 in simulator 2 moves only simulator 2.
    QTreeWidgetItem* aluguel = linha(t.VTT, QStringLiteral("ALUGUEL"));
    // Column 9 is simulator 2, still zero before anything is typed.
    EXPECT_EQ(aluguel->text(9), QStringLiteral("0,00"));
    t.VTT->setCurrentItem(aluguel);
    ASSERT_TRUE(t.Edt_Sim2->isEnabled());
    EXPECT_FALSE(t.Edt_Sim2_Por->isEnabled());
    t.Edt_Sim2->setText(QStringLiteral("1500"));
    t.Btn_SalvarClick();
    // A category is stored under its own id, here 3 for ALUGUEL, and the summary row under
    // "pro_sinetico".
    EXPECT_EQ(scalar(QStringLiteral("SELECT sim_2 FROM projetado WHERE id_orcamento = '4' AND id_centro_custo = '3'"))
                  .toDouble(), 1500.0);
    EXPECT_EQ(linha(t.VTT, QStringLiteral("Custos Fixos"))->text(9), QStringLiteral("1.500,00"));
    EXPECT_EQ(linha(t.VTT, QStringLiteral("Custos Fixos"))->text(6), QStringLiteral("0,00"));
    EXPECT_EQ(linha(t.VTT, QStringLiteral("Custos Fixos"))->text(3), QStringLiteral("4.000,00"));
    // Saving the same key again updates its one row.
    t.VTT->setCurrentItem(linha(t.VTT, QStringLiteral("ALUGUEL")));
    t.Edt_Sim2->setText(QStringLiteral("1600"));
    t.Btn_SalvarClick();
    // One row for the summary and one for ALUGUEL; a second insert for the same key would make
    // three.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM projetado WHERE id_orcamento = '4'")).toInt(), 2);
    fotografar(t, QStringLiteral("projetado"));
    t.onClose();
}
