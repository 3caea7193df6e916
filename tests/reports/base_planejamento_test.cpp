// The planning prints on the report frame: accounts indented by level, level-0 rows in bold on
// the chosen columns only, an empty table, a bad level, and the screens' print going through the
// installed forms; each print exported to PDF and spreadsheet and read back.
#include "../app/app_fixture.h"
#include "base_ferramentas.h"

#include "planning/budget/relatorio_orcamento.h"
#include "planning/goals/relatorio_consolidado.h"
#include "reports/base/dm_relatorio.h"
#include "reports/forms/registrar_relatorios.h"
#include "reports/planejamento/relatorios_planejamento.h"

using namespace relatorios;
namespace rp = zel::report;
namespace zr = zeltest::relatorios;

namespace {

// Builds small planning tables by hand and drops the shared report data module after each test,
// before the base fixture does its own teardown, so that no test starts with company data loaded
// by another.
class PlanejamentoRelatorioTest : public AppDbTest {
protected:
    void TearDown() override
    {
        DestruirDMRelatorio();
        AppDbTest::TearDown();
    }
    // Appends one account row. The values fill the columns after the first two by position, so
    // their order must follow the table's own; values beyond the last column are ignored and
    // missing ones stay unset. The level is written as text, which is what lets a later test store
    // a level that is no number.
    static void linha(zel::db::DataSet& cds, const QString& conta, int nivel, const QStringList& valores)
    {
        cds.append();
        cds.setValue("CONTA", conta);
        cds.setValue("NIVEL", QString::number(nivel));
        for (int i = 0; i < valores.size() && i + 2 < cds.fieldCount(); ++i)
            cds.fieldAt(i + 2).setValue(valores[i]);
        cds.post();
    }
    // The first text item equal to `texto` on the first page.
    static const rp::Item* item(const rp::Documento& d, const QString& texto)
    {
        for (const rp::Item& it : d.paginas.value(0).itens)
            if (it.tipo == rp::Item::Tipo::Texto && it.texto == texto)
                return &it;
        return nullptr;
    }
};

} // namespace

TEST_F(PlanejamentoRelatorioTest, BudgetRowsAreIndentedByLevelAndTopRowsStressOnlyTheirVariation)
{
    auto cds = planejamento::CriarCdsOrcamento();
    // One row for each of the levels 0, 1 and 2, so that both the indent and the bold type can be
    // compared between a top row and a deeper one.
    linha(*cds, "RECEITA BRUTA", 0, {"1.000,00", "100,00%", "900,00", "100,00%", "-100,00", "-10,00%"});
    linha(*cds, "Impostos", 1, {"80,00", "8,00%", "70,00", "7,78%", "-10,00", "-12,50%"});
    linha(*cds, "ICMS a recolher", 2, {"50,00", "5,00%", "45,00", "5,00%", "-5,00", "-10,00%"});
    TfrmRelatorioOrcamento r(*cds);
    r.lbFiltro->texto = planejamento::FiltroRelatorio("Orçamento 2026", "Março");
    const rp::Documento d = r.Documento();
    ASSERT_EQ(d.quantidadePaginas(), 1);
    EXPECT_EQ(d.paginas[0].orientacao, rp::Orientacao::Paisagem);
    // Item positions include the page's left margin, so it is added to each expected x.
    const double margem = r.Relatorio.pagina.margemEsquerda;

    const rp::Item* topo = item(d, "RECEITA BRUTA");
    const rp::Item* conta = item(d, "ICMS a recolher");
    ASSERT_TRUE(topo && conta);
    // Level 0 starts at 7 pixels and each level adds 20, so level 1 would start at 27 and level 2
    // starts at 47.
    EXPECT_NEAR(topo->caixa.x(), margem + rp::px(7), 0.01);
    EXPECT_NEAR(conta->caixa.x(), margem + rp::px(47), 0.01);   // 7 + 20 x 2
    EXPECT_TRUE(topo->fonte.negrito);
    EXPECT_FALSE(conta->fonte.negrito);
    EXPECT_TRUE(item(d, "-100,00")->fonte.negrito);     // variation
    // This text occurs twice, in the top row and in the ICMS row. The lookup takes the first
    // match, which is the top row, and that is why bold is expected.
    EXPECT_TRUE(item(d, "-10,00%")->fonte.negrito);     // its percentage
    EXPECT_FALSE(item(d, "1.000,00")->fonte.negrito);   // projected stays regular
    EXPECT_FALSE(item(d, "900,00")->fonte.negrito);     // realized too
    EXPECT_FALSE(item(d, "-5,00")->fonte.negrito);

    const QString pdf = dir->file("orcamento.pdf");
    r.Salvar(pdf);
    zr::guardarParaVer(pdf);
    const QString t = zr::textoPdf(pdf);
    for (const char* s : {"Programação - Orçamento", "Orçamento Geral: [Orçamento 2026] Mês:[Março]", "Plano de Contas",
                          "Projetado", "Realizado", "Variação", "ICMS a recolher", "1/1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    const QString xlsx = dir->file("orcamento.xlsx");
    r.Salvar(xlsx);
    const auto linhas = zr::linhasPlanilha(xlsx);
    // The heading plus the three accounts. The title, the filter line and the page number are in
    // the PDF but take no row in the sheet.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0].value(0), "Plano de Contas");
    // The text is compared whole: the indent is a matter of position on the page and adds no
    // blanks to the exported account name.
    EXPECT_EQ(linhas[3].value(0), "ICMS a recolher");
    // The account and its six values; the level only steers the layout and gets no column.
    EXPECT_EQ(linhas[3].size(), 7);
}

TEST_F(PlanejamentoRelatorioTest, IncomeStatementAndConsolidatedIndentAndStressTheirOwnColumns)
{
    // The income statement has just two value columns, and a level-0 row prints both in bold,
    // unlike the budget, where the projected and realized columns stay regular. The indent step is
    // the same 20 pixels per level.
    auto dre = planejamento::CriarCdsDRE();
    linha(*dre, "RESULTADO", 0, {"500,00", "50,00%"});
    linha(*dre, "Despesas fixas", 2, {"120,00", "12,00%"});
    TfrmRelatorioDRE r(*dre);
    const rp::Documento d = r.Documento();
    EXPECT_EQ(d.paginas[0].orientacao, rp::Orientacao::Retrato);
    EXPECT_TRUE(item(d, "DRE - Demonstração do Resultado do Exercício") != nullptr);
    EXPECT_TRUE(item(d, "500,00")->fonte.negrito);
    EXPECT_TRUE(item(d, "50,00%")->fonte.negrito);
    EXPECT_FALSE(item(d, "120,00")->fonte.negrito);
    EXPECT_NEAR(item(d, "Despesas fixas")->caixa.x(), r.Relatorio.pagina.margemEsquerda + rp::px(47), 0.01);

    auto con = consolidado::CriarCdsConsolidado();
    QStringList meses;
    // Gives "10,00" to "120,00", one value for each month; together they make the 780,00 used as
    // the first row's total.
    for (int m = 1; m <= 12; ++m)
        meses << QStringLiteral("%1,00").arg(m * 10);
    linha(*con, "RECEITAS", 0, meses + QStringList{"780,00", "100,00%"});
    // The total differs from the first row's on purpose, so that finding "781,00" in the PDF can
    // only come from this row.
    linha(*con, "Vendas balcão", 2, meses + QStringList{"781,00", "99,00%"});
    TfrmRelatorioConsolidado c(*con);
    const rp::Documento dc = c.Documento();
    EXPECT_EQ(dc.paginas[0].orientacao, rp::Orientacao::Paisagem);
    // With fourteen value columns the step is only 3 pixels per level, so level 2 starts at 13
    // here and not at 47.
    EXPECT_NEAR(item(dc, "Vendas balcão")->caixa.x(), c.Relatorio.pagina.margemEsquerda + rp::px(13), 0.01);   // 7 + 3 x 2
    EXPECT_TRUE(item(dc, "RECEITAS")->fonte.negrito);
    EXPECT_FALSE(item(dc, "780,00")->fonte.negrito);   // only the caption stands out
    const QString pdf = dir->file("consolidado.pdf");
    c.Salvar(pdf);
    zr::guardarParaVer(pdf);
    const QString t = zr::textoPdf(pdf);
    for (const char* s : {"Programação - Consolidado", "Janeiro", "Dezembro", "Total", "Vendas balcão", "781,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    const QString xlsx = dir->file("consolidado.xlsx");
    c.Salvar(xlsx);
    const auto linhas = zr::linhasPlanilha(xlsx);
    // The heading and the two accounts.
    ASSERT_EQ(linhas.size(), 3);
    // The account, twelve months, the total and the percentage.
    EXPECT_EQ(linhas[2].size(), 15);
}

TEST_F(PlanejamentoRelatorioTest, AnEmptyTablePrintsTheFrameOnlyAndABadLevelFails)
{
    auto cds = planejamento::CriarCdsDRE();
    TfrmRelatorioDRE vazio(*cds);
    const rp::Documento d = vazio.Documento();
    ASSERT_EQ(d.quantidadePaginas(), 1);
    QList<rp::TipoBanda> tipos;
    // Collects the kinds of the bands printed on the page. With no rows there must be no detail
    // band, yet the column header still prints, so an empty report is one page and not none.
    for (const rp::LinhaImpressa& l : d.paginas[0].linhas)
        tipos << l.tipo;
    EXPECT_FALSE(tipos.contains(rp::TipoBanda::Detalhe));
    EXPECT_TRUE(tipos.contains(rp::TipoBanda::CabecalhoColunas));
    EXPECT_TRUE(item(d, "Plano de Contas") != nullptr);

    cds->append();
    cds->setValue("CONTA", "Conta");
    cds->setValue("NIVEL", "x");
    cds->post();
    // The report is created without complaint; the level is only read when the document is laid
    // out, so the error is expected from Documento() and not from the constructor.
    TfrmRelatorioDRE ruim(*cds);
    EXPECT_THROW(ruim.Documento(), rp::ErroRelatorio);
}

TEST_F(PlanejamentoRelatorioTest, OnceRegisteredTheScreensPrintOnTheCompanyFrame)
{
    // Set before any report is created, so that the name read for the header is this one.
    zel::db::Query::execute("UPDATE empresa SET razao = 'Zelmora Planejamento Ltda' WHERE id = 1");
    auto cds = planejamento::CriarCdsOrcamento();
    linha(*cds, "RECEITA", 0, {"1,00", "1,00%", "1,00", "1,00%", "0,00", "0,00%"});
    // Installs the real report forms behind the planning screens' print functions. From here on
    // DocumentoOrcamento and consolidado::Documento go through them, which shows in the company
    // name found on the page.
    RegistrarRelatorios();
    const rp::Documento d = planejamento::DocumentoOrcamento(*cds, "Orçamento Geral: [X] Mês:[Janeiro]");
    EXPECT_TRUE(item(d, "Programação - Orçamento") != nullptr);
    EXPECT_TRUE(item(d, "Orçamento Geral: [X] Mês:[Janeiro]") != nullptr);
    EXPECT_TRUE(item(d, "Zelmora Planejamento Ltda") != nullptr);
    auto con = consolidado::CriarCdsConsolidado();
    EXPECT_TRUE(item(consolidado::Documento(*con, QString()), "Programação - Consolidado") != nullptr);
    // The installed forms live in shared variables that outlast the test, so they are cleared by
    // hand. The checks above use EXPECT and not ASSERT, so a failed one still lets the test reach
    // these lines.
    planejamento::ImpressaoOrcamento() = nullptr;
    planejamento::ImpressaoDRE() = nullptr;
    consolidado::Impressao() = nullptr;
    relatorios::TfrmRelatorioBase::SaidaVisualizacao() = nullptr;
}
