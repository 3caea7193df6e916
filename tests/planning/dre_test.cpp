// The income statement: the budget's statement with the realized side only, nothing editable,
// and its print of the realized figure and percentage.
#include "orcamento_fixture.h"

#include "planning/budget/forms/frm_programacao_orcamento.h"
#include "platform/report/documento.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

using namespace planejamento;

// Opens the income statement beside the budget form on the same data and checks that it shows the
// same realized figures and hides everything else. The printing test answers the level question
// and captures the report through replaceable static functions, then compares the report's data
// set with the tree. The last test uses the budget form alone, to see that its figures follow the
// selected budget and a refresh. In every test, setting the index of ComboBox_OrcamentoGeral is
// what loads a budget, so it comes before any figure is read.
class DreTest : public OrcamentoPlanejamentoTest {
protected:
    // Runs even when an ASSERT has ended the test early, so a lambda that refers to the test's
    // locals is not left in place for the next one.
    void TearDown() override
    {
        TFrm_Programacao_OrcamentoBase::EscolherNivel() = nivelOriginal;
        TFrm_Programacao_OrcamentoBase::SaidaRelatorio() = saidaOriginal;
        OrcamentoPlanejamentoTest::TearDown();
    }
    // Copied while the fixture is being built, before a test body can replace either function.
    std::function<std::optional<NivelRelatorio>(QWidget*)> nivelOriginal = TFrm_Programacao_OrcamentoBase::EscolherNivel();
    std::function<void(const zel::report::Documento&, QWidget*)> saidaOriginal = TFrm_Programacao_OrcamentoBase::SaidaRelatorio();
};

TEST_F(DreTest, ShowsExactlyTheRealizedSideOfTheBudgetScreen)
{
    const Mes m = mesTrabalhado();
    titulo(m.comissao, QDate(2024, 3, 2), 1234.56);
    meta(m.orc, 3, 30000, 25000);
    TFrm_Programacao_Orcamento orc;
    TFrm_Programacao_Dre dre;
    EXPECT_EQ(dre.getTitulo(), QStringLiteral("Orçamento"));
    orc.ComboBox_OrcamentoGeral->setCurrentIndex(0);
    dre.ComboBox_OrcamentoGeral->setCurrentIndex(0);
    // Both lists follow the tree's order, so rows are compared by position; the size check must
    // hold before the loop indexes them.
    const std::vector<NoArvore*> a = orc.demonstrativo().VTT.EmOrdem();
    const std::vector<NoArvore*> b = dre.demonstrativo().VTT.EmOrdem();
    ASSERT_EQ(a.size(), b.size());
    // Keeps the comparison from passing on two nearly empty trees.
    ASSERT_GT(a.size(), 15u);
    for (int p = 0; p < QuantidadePeriodos; ++p) {
        dre.ComboBox_Mes->setCurrentIndex(p);
        QList<int> visiveis;
        for (int c = 0; c < ModeloArvoreOrcamento::QuantidadeColunas; ++c)
            if (!dre.VTT->isColumnHidden(c))
                visiveis << c;
        // Each period takes nine columns starting at 3. Period 0 shows 6, 7 and 8; period 12
        // starts at 111 and shows 114, 115 and 116. Column 1, the caption, is always visible.
        const int c0 = 3 + 9 * p;
        ASSERT_EQ(visiveis, (QList<int>{1, c0 + 3, c0 + 4, c0 + 5})) << p;
        EXPECT_EQ(dre.modelo()->headerData(c0 + 4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Realizado"));
        EXPECT_EQ(dre.modelo()->headerData(c0 + 5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Percentual"));
        EXPECT_EQ(dre.VTT->columnWidth(c0 + 4), 140);
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(b[i]->dados.valor(p, REA), a[i]->dados.valor(p, REA)) << p << " " << a[i]->dados.F_Unidade.toStdString();
            EXPECT_EQ(b[i]->dados.valor(p, POR_REA), a[i]->dados.valor(p, POR_REA));
        }
    }
    EXPECT_EQ(dre.VTT->columnWidth(1), 300);
    // The accumulated March figure includes the title of 1.234,56 added above; the other 1.900,00
    // comes from the prepared data.
    EXPECT_EQ(raiz(dre.demonstrativo(), QStringLiteral("Custos Variáveis"))->dados.valor(GrupoAcumulado(3), REA),
              QStringLiteral("3.134,56"));
    // Present but never shown: nothing can be typed or saved.
    const QList<QWidget*> edicao{dre.Edt_Projetado, dre.Edt_Pro_Persentual, dre.Edt_Realizado, dre.Edt_Rea_Persentual,
                                 dre.Edt_Variacao, dre.Edt_Var_Persentual, dre.Btn_Salvar, dre.Lbl_PlanoContas};
    // isHidden is true only for a widget that was itself hidden. The form is not shown here, so
    // isVisible would be false for all of them and prove nothing.
    for (QWidget* w : edicao)
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(dre.ComboBox_Mes->isHidden());
}

TEST_F(DreTest, PrintsTheRealizedFigureOfThePeriod)
{
    mesTrabalhado(QStringLiteral("2024"));
    TFrm_Programacao_Dre dre;
    dre.ComboBox_OrcamentoGeral->setCurrentIndex(0);
    dre.ComboBox_Mes->setCurrentIndex(12);   // AC Julho
    std::optional<zel::report::Documento> doc;
    // Keeps a copy of the document. This and the level answer must be in place before the print
    // click, which uses both.
    TFrm_Programacao_OrcamentoBase::SaidaRelatorio() = [&](const zel::report::Documento& d, QWidget*) { doc = d; };
    TFrm_Programacao_OrcamentoBase::EscolherNivel() = [](QWidget*) { return std::optional(NivelRelatorio::Todos); };
    dre.btnImprimirClick();
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(dre.filtroRelatorio(), QStringLiteral("Orçamento Geral: [2024] Mês:[AC Julho]"));
    zel::db::DataSet& cds = *dre.cdsRelatorio();
    QStringList campos;
    for (int i = 0; i < cds.fieldCount(); ++i)
        campos << cds.fieldAt(i).name();
    // Only the realized pair is exported; the budgeted and variation columns have no field.
    EXPECT_EQ(campos, (QStringList{"CONTA", "NIVEL", "REALIZADO", "PERCENTUAL"}));
    EXPECT_EQ(cds.recordCount(), int(dre.demonstrativo().VTT.EmOrdem().size()));
    // Moves the data set to the profit row, from which the field reads below take their values.
    ASSERT_TRUE(cds.locate(QStringLiteral("CONTA"), QStringLiteral("Lucro ou Prejuízo")));
    const NoArvore* lp = raiz(dre.demonstrativo(), QStringLiteral("Lucro ou Prejuízo"));
    // GrupoAcumulado(7) is the period chosen above as combo index 12.
    EXPECT_EQ(cds.field("REALIZADO").asString(), lp->dados.valor(GrupoAcumulado(7), REA));
    EXPECT_EQ(cds.field("PERCENTUAL").asString(), lp->dados.valor(GrupoAcumulado(7), POR_REA));
    // February opens with January's closing stock and has no closing typed: 4.200,00 of cost of
    // goods, as the stock screen shows it.
    EXPECT_EQ(cds.field("REALIZADO").asString(), QStringLiteral("-2.620,00"));
    const QString textoDoc = zel::report::html(*doc);
    EXPECT_TRUE(textoDoc.contains(QStringLiteral("DRE - Demonstração do Resultado do Exercício")));
    EXPECT_TRUE(textoDoc.contains(QStringLiteral("Orçamento Geral: [2024] Mês:[AC Julho]")));
    zeltest::TempDir pasta;
    zel::report::salvaPdf(*doc, pasta.file(QStringLiteral("dre.pdf")));
    zel::report::salvaXlsx(*doc, pasta.file(QStringLiteral("dre.xlsx")));
    EXPECT_TRUE(pasta.read(QStringLiteral("dre.pdf")).startsWith("%PDF"));
    // An .xlsx file is a zip archive, which begins with "PK".
    EXPECT_TRUE(pasta.read(QStringLiteral("dre.xlsx")).startsWith("PK"));
}

TEST_F(DreTest, AnotherBudgetAndBackShowsEachOnesFigures)
{
    const Mes m = mesTrabalhado(QStringLiteral("A"));
    const int outro = orcamento(QStringLiteral("B"), QStringLiteral("2024"));
    // Gives the second budget a rent that differs from the first one's 1.500, so figures left over
    // from the other budget would show.
    valor(outro, QString::number(m.aluguel), 1, 9999);
    TFrm_Programacao_Orcamento t;
    t.ComboBox_OrcamentoGeral->setCurrentIndex(1);
    EXPECT_EQ(porChave(t.demonstrativo(), QString::number(m.aluguel))->dados.mes(1, PRO), QStringLiteral("9.999,00"));
    t.ComboBox_OrcamentoGeral->setCurrentIndex(0);
    EXPECT_EQ(porChave(t.demonstrativo(), QString::number(m.aluguel))->dados.mes(1, PRO), QStringLiteral("1.500,00"));
    // A value saved meanwhile shows after "Atualizar".
    valor(m.orc, QString::number(m.aluguel), 1, 1750);
    // The new value went straight to the database, past the form, so the form has to read it again
    // while the same budget stays selected.
    t.Btn_AtualizarCombo->click();
    EXPECT_EQ(porChave(t.demonstrativo(), QString::number(m.aluguel))->dados.mes(1, PRO), QStringLiteral("1.750,00"));
}
