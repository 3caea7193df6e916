// The budget screen offscreen: choosing a budget, the edit panel by row and period, typing and
// saving a month, the budget header list and its dialog, and the budget print with its exports.
#include "orcamento_fixture.h"

#include "planning/budget/forms/frm_programacao_orcamento.h"
#include "planning/budget/forms/frm_programacao_orcamento_geral.h"
#include "planning/forms/visualizacao_planejamento.h"
#include "platform/report/documento.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QFocusEvent>
#include <QTest>
#include <QTreeView>

using namespace planejamento;

namespace orcamento_tela_test {

// Picks a budget as a user would: the change of index makes the screen load it. A name not in the
// list gives index -1, which leaves no budget chosen.
void escolher(TFrm_Programacao_OrcamentoBase& t, const QString& nome)
{
    t.ComboBox_OrcamentoGeral->setCurrentIndex(t.ComboBox_OrcamentoGeral->findText(nome));
}

class OrcamentoTelaTest : public OrcamentoPlanejamentoTest {
protected:
    void SetUp() override
    {
        OrcamentoPlanejamentoTest::SetUp();
        // Without modal display a dialog returns control at once, so a test can open it and then
        // work its fields and buttons.
        zel::ui::ExibirModal() = false;
    }
    void TearDown() override
    {
        // Both hooks are static and outlive the test. The functions that tests put there capture
        // local variables by reference, so one left in place would later write to a variable that
        // is gone.
        TFrm_Programacao_OrcamentoBase::EscolherNivel() = nivelOriginal;
        TFrm_Programacao_OrcamentoBase::SaidaRelatorio() = saidaOriginal;
        zel::ui::ExibirModal() = true;
        OrcamentoPlanejamentoTest::TearDown();
    }
    // With ZELMORA_SCREENSHOT_DIR set, the print is saved there as PDF (checked by eye).
    static void salvarPdf(const zel::report::Documento& d, const QString& nome)
    {
        const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            zel::report::salvaPdf(d, dir + QLatin1Char('/') + nome + QStringLiteral(".pdf"));
    }
    // These initialisers run when the fixture is constructed, before a test body can replace the
    // hooks, so they hold the functions TearDown must put back.
    std::function<std::optional<NivelRelatorio>(QWidget*)> nivelOriginal = TFrm_Programacao_OrcamentoBase::EscolherNivel();
    std::function<void(const zel::report::Documento&, QWidget*)> saidaOriginal = TFrm_Programacao_OrcamentoBase::SaidaRelatorio();
};

TEST_F(OrcamentoTelaTest, StartsWithNoBudgetAndOpensTheChosenOne)
{
    // "B 2024" is stored first but listed second, which shows that the list follows the names.
    // OrcamentoGeralIdArray must keep the same order as the box, since a position in one is looked
    // up in the other.
    const Mes m = mesTrabalhado(QStringLiteral("B 2024"));
    orcamento(QStringLiteral("A 2023"), QStringLiteral("2023"));
    TFrm_Programacao_Orcamento t;
    EXPECT_EQ(t.getTitulo(), QStringLiteral("Orçamento"));
    EXPECT_EQ(t.ComboBox_OrcamentoGeral->count(), 2);
    EXPECT_EQ(t.ComboBox_OrcamentoGeral->itemText(0), QStringLiteral("A 2023"));
    EXPECT_EQ(t.OrcamentoGeralIdArray.value(1), m.orc);
    EXPECT_EQ(t.ComboBox_OrcamentoGeral->currentIndex(), -1);
    EXPECT_EQ(t.ComboBox_Mes->currentText(), QStringLiteral("Janeiro"));
    // Twelve months plus the eleven accumulated periods from February to December.
    EXPECT_EQ(t.ComboBox_Mes->count(), 23);
    EXPECT_FALSE(t.Btn_AtualizarCombo->isEnabled());
    EXPECT_FALSE(t.btnImprimir->isEnabled());
    EXPECT_EQ(t.modelo()->rowCount(), 0);
    // The slot is called directly, so the message is checked whatever the state of the button.
    t.Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Antes você deve escolher um orçamento!"));

    escolher(t, QStringLiteral("B 2024"));
    EXPECT_TRUE(t.Btn_AtualizarCombo->isEnabled());
    EXPECT_TRUE(t.btnImprimir->isEnabled());
    ASSERT_EQ(t.modelo()->rowCount(), 15);
    // The chosen period's nine columns only, the caption column 200 wide.
    EXPECT_FALSE(t.VTT->isColumnHidden(3 + 1));
    // Period g takes nine columns from 3 + 9 * g. January is g = 0, so columns 4 and 10 show,
    // while column 13 belongs to February and is hidden.
    EXPECT_FALSE(t.VTT->isColumnHidden(3 + 7));
    EXPECT_TRUE(t.VTT->isColumnHidden(3 + 9 + 1));
    EXPECT_TRUE(t.VTT->isColumnHidden(0));
    EXPECT_EQ(t.VTT->columnWidth(1), 200);
    EXPECT_EQ(t.VTT->columnWidth(3 + 1), 120);
    EXPECT_EQ(t.VTT->columnWidth(3 + 2), 80);
    // Positions follow the groups of the row record: January 0, February 1, AC Fevereiro 2, March
    // 3, AC Março 4. Its columns therefore start at 3 + 4 * 9 = 39, and the realized value is in
    // column 43.
    t.ComboBox_Mes->setCurrentIndex(4);   // AC Março
    EXPECT_TRUE(t.VTT->isColumnHidden(3 + 1));
    EXPECT_FALSE(t.VTT->isColumnHidden(3 + 4 * 9 + 4));
    // Row 4 is a computed line, so its figure depends on the lines and months before it and not on
    // a stored value of its own.
    const QModelIndex lb = t.modelo()->index(4, 3 + 4 * 9 + 4);
    // through March: February's cost of goods is January's closing stock (no closing typed)
    EXPECT_EQ(t.modelo()->data(lb, Qt::DisplayRole).toString(), QStringLiteral("1.280,00"));
    EXPECT_EQ(t.modelo()->headerData(3 + 4 * 9 + 4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Realizado"));
    // Colours by style: revenue line, computed line, an account's value and percentage cells.
    EXPECT_EQ(t.modelo()->data(t.modelo()->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(132, 190, 255));
    EXPECT_TRUE(t.modelo()->data(t.modelo()->index(0, 1), Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(t.modelo()->data(t.modelo()->index(4, 1), Qt::BackgroundRole).value<QColor>(), QColor(170, 210, 255));
    EXPECT_FALSE(t.modelo()->data(t.modelo()->index(4, 3), Qt::BackgroundRole).isValid());
}

TEST_F(OrcamentoTelaTest, TheEditPanelByRowAndPeriod)
{
    const Mes m = mesTrabalhado();
    TFrm_Programacao_Orcamento t;
    escolher(t, QStringLiteral("2024"));
    TDemonstrativo& d = t.demonstrativo();
    // pro, proPerc, rea and salvar are the expected enabled states of the three boxes and the save
    // button; salvar also tells whether the panel should name the row.
    struct Caso {
        const char* nome;
        NoArvore* no;
        bool pro, proPerc, rea, salvar;
    };
    // What can be typed depends on the kind of row. Taxes and product cost are projected as a
    // percentage, a fixed cost as an amount. The investment line also takes its realized value by
    // hand, which the account rows do not. A category is edited nowhere, so it can't be saved
    // either.
    const Caso casos[] = {
        {"tax account", porChave(d, QString::number(m.icms)), false, true, false, true},
        {"fixed-cost account", porChave(d, QString::number(m.aluguel)), true, false, false, true},
        {"product cost", raiz(d, QStringLiteral("Custo Do Produto Industrializado")), false, true, false, true},
        {"investment line", raiz(d, QStringLiteral("Investimentos Financiados Pagos")), true, false, true, true},
        {"category", porChave(d, QString::number(m.catFix), QStringLiteral("1")), false, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NE(c.no, nullptr);
        t.FocarNo(c.no);
        EXPECT_EQ(t.Edt_Projetado->isEnabled(), c.pro);
        EXPECT_EQ(t.Edt_Pro_Persentual->isEnabled(), c.proPerc);
        EXPECT_EQ(t.Edt_Realizado->isEnabled(), c.rea);
        // The realized percentage and the variation are derived from the other boxes, so they stay
        // closed for every kind of row.
        EXPECT_FALSE(t.Edt_Rea_Persentual->isEnabled());
        EXPECT_FALSE(t.Edt_Variacao->isEnabled());
        EXPECT_EQ(t.Btn_Salvar->isEnabled(), c.salvar);
        // The row's name appears exactly when the row can be saved; an empty label means nothing
        // is selected for editing.
        EXPECT_EQ(t.Lbl_PlanoContas->text().isEmpty(), !c.salvar);
    }
    t.FocarNo(porChave(d, QString::number(m.salarios)));
    EXPECT_EQ(t.Edt_Projetado->text(), QStringLiteral("500,00"));
    EXPECT_EQ(t.Edt_Realizado->text(), QStringLiteral("450,00"));
    // 450 against January's revenue of 9000 is 5%. The box shows the bare number, without the
    // percent sign and fixed decimals of the grid.
    EXPECT_EQ(t.Edt_Rea_Persentual->text(), QStringLiteral("5"));
    // An accumulated period shows its figures and edits nothing.
    t.ComboBox_Mes->setCurrentIndex(4);
    EXPECT_EQ(t.Lbl_PlanoContas->text(), QStringLiteral("SALARIOS"));
    EXPECT_EQ(t.Edt_Realizado->text(), QStringLiteral("450,00"));
    EXPECT_FALSE(t.Edt_Projetado->isEnabled());
    EXPECT_FALSE(t.Btn_Salvar->isEnabled());
    dialogs.clear();
    // The panel still names SALARIOS, yet saving answers as if no item were chosen: an accumulated
    // period is a sum of months and has no value of its own to store.
    t.Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Antes você deve escolher um item!"));
}

TEST_F(OrcamentoTelaTest, TypingAPercentageAndSaving)
{
    const Mes m = mesTrabalhado();
    // The goal is raised before the budget is chosen, so the totals loaded with the budget already
    // include it.
    meta(m.orc, 1, 40000, 0);   // January goal now 50.000,00
    TFrm_Programacao_Orcamento t;
    t.show();
    escolher(t, QStringLiteral("2024"));
    NoArvore* icms = porChave(t.demonstrativo(), QString::number(m.icms));
    t.FocarNo(icms);
    // Only digits and one comma get through; entering a zero box empties it.
    t.Edt_Pro_Persentual->setText(QStringLiteral("0,00"));
    QFocusEvent entrada(QEvent::FocusIn);
    // The focus event is sent straight to the box, so the check does not depend on the window
    // system giving it focus.
    QApplication::sendEvent(t.Edt_Pro_Persentual, &entrada);
    EXPECT_TRUE(t.Edt_Pro_Persentual->text().isEmpty());
    // The minus sign, the letters and the point are dropped one by one, leaving "10".
    QTest::keyClicks(t.Edt_Pro_Persentual, QStringLiteral("-1a0.x"));
    EXPECT_EQ(t.Edt_Pro_Persentual->text(), QStringLiteral("10"));
    // The other boxes follow the typing, before anything is saved: 10% of 50000 is 5000. With 450
    // realized, the variation is 450 - 5000 = -4550, which is -91% of 5000.
    EXPECT_EQ(t.Edt_Projetado->text(), QStringLiteral("5000"));
    EXPECT_EQ(t.Edt_Variacao->text(), QStringLiteral("-4550"));
    EXPECT_EQ(t.Edt_Var_Persentual->text(), QStringLiteral("-91"));
    dialogs.clear();
    t.Btn_SalvarClick();
    // A save that succeeds shows no message; the text is printed here only if one appears.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    // For a tax account the table keeps the percentage typed, 10, and not the amount. The amount
    // is worked out again from the goal, so it appears only in the completed row checked below.
    EXPECT_DOUBLE_EQ(escalar("SELECT jan_pro FROM orcamento_valores WHERE id_centro_custo = :k",
                             {{"k", QString::number(m.icms)}}).toDouble(), 10);
    EXPECT_EQ(icms->dados.mes(1, PRO), QStringLiteral("5.000,00"));
    EXPECT_EQ(icms->dados.mes(1, POR_PRO), QStringLiteral("10,00%"));
    // A fixed-cost amount against the goal.
    t.FocarNo(porChave(t.demonstrativo(), QString::number(m.aluguel)));
    // Typed keys are added to the text already there, so the box is emptied first.
    t.Edt_Projetado->clear();
    QTest::keyClicks(t.Edt_Projetado, QStringLiteral("2500"));
    // The other direction: the amount is typed and the percentage follows, 2500 / 50000 = 5%.
    EXPECT_EQ(t.Edt_Pro_Persentual->text(), QStringLiteral("5"));
}

TEST_F(OrcamentoTelaTest, TheBudgetHeaderListAndItsDialog)
{
    orcamento(QStringLiteral("Orçamento 2025"), QStringLiteral("2025"));
    TFrm_Programacao_OrcamentoGeral l;
    EXPECT_EQ(l.getTitulo(), QStringLiteral("Orçamento Geral"));
    zel::db::DataSet& ds = *DM_Programacao().CDS_Orcamento_Geral;
    // Building the list screen is enough to open its dataset, which belongs to the shared data
    // module and not to the screen.
    ASSERT_TRUE(ds.active());
    EXPECT_EQ(ds.recordCount(), 1);
    struct Caso {
        const char* nome;
        const char* ano;
        const char* lista;
    };
    // Each missing field adds its label to the message. The comma comes with the label "Nome" and
    // not between labels, so a missing name alone gives "Nome, " with the comma still there.
    const Caso casos[] = {{"", "", "Nome, Ano "}, {"A", "", "Ano "}, {"", "2026", "Nome, "}};
    l.Btn_NovoClick();
    auto* d = qobject_cast<zel::ui::CadastroDialogo*>(l.dialogo());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Cadastro de Orçamento Geral"));
    auto* nome = qobject_cast<QLineEdit*>(d->editor(QStringLiteral("nome")));
    auto* ano = qobject_cast<QLineEdit*>(d->editor(QStringLiteral("ano")));
    ASSERT_TRUE(nome && ano);
    // A refused save leaves the dialog and its new record open, so the same two editors serve all
    // three cases and then the valid save.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista);
        nome->setText(QString::fromUtf8(c.nome));
        ano->setText(QLatin1String(c.ano));
        dialogs.clear();
        d->Btn_Salvar->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Campos (%1) devem estar preenchidos antes de salvar!").arg(QLatin1String(c.lista)));
    }
    nome->setText(QStringLiteral("Expansão"));
    ano->setText(QStringLiteral("2026"));
    dialogs.clear();
    d->Btn_Salvar->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    ASSERT_EQ(ds.recordCount(), 2);
    // The new budget stands first in the list, before "Orçamento 2025", and already carries the id
    // found in the table, so it can be used without reopening the dataset.
    ds.first();
    EXPECT_EQ(ds.field("nome").asString(), QStringLiteral("Expansão"));
    EXPECT_EQ(ds.field("id").asInteger(),
              escalar("SELECT id FROM orcamento_geral WHERE nome = :n", {{"n", QStringLiteral("Expansão")}}).toInt());
    // The same dialog serves the next "Novo". Closing it with a name typed asks first: Cancel
    // keeps it open with the name, No discards the new budget.
    l.Btn_NovoClick();
    EXPECT_EQ(l.dialogo(), d);
    d->show();
    nome->setText(QStringLiteral("Rascunho"));
    dialogs.clear();
    // The answer must be queued before close(), because the question is asked while close() is
    // still running.
    dialogs.answer(zel::ui::BtnCancel);
    d->close();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Você está no meio de uma inserção ou alteração de dados! ")));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(nome->text(), QStringLiteral("Rascunho"));
    // With No the dialog closes and the pending record is dropped from the list as well as kept
    // out of the table; both counts stay at 2.
    dialogs.answer(zel::ui::BtnNo);
    d->close();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(escalar("SELECT COUNT(*) FROM orcamento_geral").toInt(), 2);
    EXPECT_EQ(ds.recordCount(), 2);
    // The dataset would outlive the screen, so it is up to onClose to close it.
    l.onClose();
    EXPECT_FALSE(ds.active());
}

TEST_F(OrcamentoTelaTest, TheBudgetPrintWithItsFilterLineAndExports)
{
    mesTrabalhado();
    TFrm_Programacao_Orcamento t;
    escolher(t, QStringLiteral("2024"));
    std::optional<zel::report::Documento> doc;
    // The finished document is caught here instead of being shown. It is copied into doc because
    // the reference is only good for the length of the call.
    TFrm_Programacao_OrcamentoBase::SaidaRelatorio() = [&](const zel::report::Documento& d, QWidget*) { doc = d; };
    // Cancelling the level ends the print silently.
    TFrm_Programacao_OrcamentoBase::EscolherNivel() = [](QWidget*) { return std::optional<NivelRelatorio>(); };
    t.btnImprimirClick();
    EXPECT_FALSE(doc.has_value());
    EXPECT_TRUE(dialogs.shown().empty());

    TFrm_Programacao_OrcamentoBase::EscolherNivel() = [](QWidget*) { return std::optional(NivelRelatorio::Todos); };
    t.btnImprimirClick();
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(t.filtroRelatorio(), QStringLiteral("Orçamento Geral: [2024] Mês:[Janeiro]"));
    // This reference is used again after the second print below, so the screen must refill the
    // same dataset and not create another.
    zel::db::DataSet& cds = *t.cdsRelatorio();
    EXPECT_EQ(cds.recordCount(), int(t.demonstrativo().VTT.EmOrdem().size()));
    ASSERT_TRUE(cds.locate(QStringLiteral("CONTA"), QStringLiteral("Impostos")));
    // Against January's goal of 10000 and revenue of 9000, 800 and 720 are both 8,00%; the
    // variation is 720 - 800 = -80.
    EXPECT_EQ(cds.field("PROJETADO").asString(), QStringLiteral("800,00"));
    EXPECT_EQ(cds.field("PRO_PERCENTUAL").asString(), QStringLiteral("8,00%"));
    EXPECT_EQ(cds.field("REALIZADO").asString(), QStringLiteral("720,00"));
    EXPECT_EQ(cds.field("REA_PERCENTUAL").asString(), QStringLiteral("8,00%"));
    EXPECT_EQ(cds.field("VARIACAO").asString(), QStringLiteral("-80,00"));
    ASSERT_TRUE(cds.locate(QStringLiteral("CONTA"), QStringLiteral("ICMS")));
    // Levels count from the root lines down, so an account inside a category is at level 2. The
    // root-level print further down keeps only levels up to 1.
    EXPECT_EQ(cds.field("NIVEL").asString(), QStringLiteral("2"));
    const QString textoDoc = zel::report::html(*doc);
    EXPECT_TRUE(textoDoc.contains(QStringLiteral("Orçamento Geral: [2024] Mês:[Janeiro]")));
    EXPECT_TRUE(textoDoc.contains(QStringLiteral("Programação - Orçamento")));
    EXPECT_TRUE(textoDoc.contains(QStringLiteral("Custos Fixos Total")));

    // Root level, accumulated March: no account rows, the ACMAR figures.
    TFrm_Programacao_OrcamentoBase::EscolherNivel() = [](QWidget*) { return std::optional(NivelRelatorio::Raiz); };
    t.ComboBox_Mes->setCurrentIndex(4);
    t.btnImprimirClick();
    EXPECT_EQ(t.filtroRelatorio(), QStringLiteral("Orçamento Geral: [2024] Mês:[AC Março]"));
    EXPECT_FALSE(cds.locate(QStringLiteral("CONTA"), QStringLiteral("ICMS")));
    for (cds.first(); !cds.eof(); cds.next())
        EXPECT_LE(cds.field("NIVEL").asInteger(), 1);
    ASSERT_TRUE(cds.locate(QStringLiteral("CONTA"), QStringLiteral("Lucro Bruto")));
    // The same 1.280,00 that the screen shows for this line in AC Março: print and grid share
    // their figures.
    EXPECT_EQ(cds.field("REALIZADO").asString(), QStringLiteral("1.280,00"));

    // From the preview: PDF and spreadsheet under the names chosen.
    zeltest::TempDir pasta;
    TVisualizacaoPlanejamento v(*doc);
    const auto escolhaOriginal = TVisualizacaoPlanejamento::EscolherArquivo();
    // The title tells the two exports apart. The PDF name is given without an extension and the
    // file is then looked for as orcamento.pdf, so the export has to add the ending itself.
    TVisualizacaoPlanejamento::EscolherArquivo() = [&](QWidget*, const QString& titulo, const QString&) {
        return pasta.file(titulo == QStringLiteral("Documento PDF") ? QStringLiteral("orcamento") : QStringLiteral("orcamento.xlsx"));
    };
    v.ExportarPdf();
    v.ExportarPlanilha();
    // TearDown does not restore this hook, so it is put back here, before the first ASSERT that
    // could leave the test early. The function also refers to the local folder.
    TVisualizacaoPlanejamento::EscolherArquivo() = escolhaOriginal;
    QFile pdf(pasta.file(QStringLiteral("orcamento.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    QFile xlsx(pasta.file(QStringLiteral("orcamento.xlsx")));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, and those start with the letters PK.
    EXPECT_TRUE(xlsx.read(2).startsWith("PK"));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
}

// The second print of the budget and of the income statement: the statement as the screen shows
// it (its columns, open rows and colours) as one picture under the title and the filter line,
// cut between rows over the pages it needs, the column titles heading each page; the budget's
// wide picture on landscape pages, the income statement's on portrait ones.
TEST_F(OrcamentoTelaTest, TheScreenPrintIsThePictureOfTheStatementCutBetweenRows)
{
    const Mes m = mesTrabalhado();
    // Forty more accounts make the open statement too tall for a single page, so the cutting is
    // really put to work.
    for (int i = 1; i <= 40; ++i)
        conta(m.catFix, QStringLiteral("DESPESA %1").arg(i, 2, 10, QLatin1Char('0')));
    std::optional<zel::report::Documento> doc;
    TFrm_Programacao_OrcamentoBase::SaidaRelatorio() = [&](const zel::report::Documento& d, QWidget*) { doc = d; };
    const struct {
        bool dre;
        const char* titulo;
        zel::report::Orientacao orientacao;
    } casos[] = {{false, "Programação - Orçamento", zel::report::Orientacao::Paisagem},
                 {true, "DRE - Demonstração do Resultado do Exercício", zel::report::Orientacao::Retrato}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        std::unique_ptr<TFrm_Programacao_OrcamentoBase> t;
        if (c.dre)
            t = std::make_unique<TFrm_Programacao_Dre>();
        else
            t = std::make_unique<TFrm_Programacao_Orcamento>();
        EXPECT_FALSE(t->btnImprimirTela->isEnabled());
        escolher(*t, QStringLiteral("2024"));
        EXPECT_TRUE(t->btnImprimirTela->isEnabled());
        // The picture holds only the rows open on the screen, so every branch is opened to get the
        // accounts into it.
        t->VTT->expandAll();

        const QImage img = t->ImagemDemonstrativo();
        // The picture is measured in device pixels while the column widths and row limits are in
        // logical ones. Sizes read from the image are divided by this ratio, and positions looked
        // up in it are multiplied by it.
        const double dpr = img.devicePixelRatio();
        int largura = 0;
        for (int col = 0; col < t->modelo()->columnCount(); ++col)
            if (!t->VTT->isColumnHidden(col))
                largura += t->VTT->columnWidth(col);
        EXPECT_EQ(qRound(img.width() / dpr), largura);
        int linhas = 0;
        // indexBelow walks the rows as displayed, going into open branches. The walk runs along
        // column 1 because column 0 is hidden.
        for (QModelIndex i = t->modelo()->index(0, 1); i.isValid(); i = t->VTT->indexBelow(i))
            ++linhas;
        EXPECT_GT(linhas, 50);   // every account of the open categories
        QList<int> fins;
        // The picture carries its own row limits as a text entry named "linhas": first the bottom
        // of the column titles, then the bottom of each row. That makes one number more than there
        // are rows, and the last one is the full height.
        for (const QString& f : img.text(QStringLiteral("linhas")).split(QLatin1Char(',')))
            fins << f.toInt();
        ASSERT_EQ(fins.size(), linhas + 1);
        EXPECT_EQ(qRound(img.height() / dpr), fins.last());
        // "Faturamento", the first row, in its colour.
        const int meioLinha = (fins[0] + fins[1]) / 2;
        // The sample is taken near the right end of the caption column, 8 pixels in from its edge,
        // at half the height of the first row. There the row's background is expected and not its
        // text.
        EXPECT_EQ(img.pixelColor(int((t->VTT->columnWidth(1) - 8) * dpr), int(meioLinha * dpr)), QColor(132, 190, 255));

        t->btnImprimirTelaClick();
        ASSERT_TRUE(doc.has_value());
        EXPECT_GT(doc->quantidadePaginas(), 1);
        const QString texto = zel::report::html(*doc);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.titulo)));
        EXPECT_TRUE(texto.contains(QStringLiteral("Orçamento Geral: [2024] Mês:[Janeiro]")));
        // Counts the height printed so far over all pages. It starts below the column titles,
        // which are repeated on each page and must not be counted again.
        int altura = fins[0];
        for (const zel::report::Pagina& p : doc->paginas) {
            EXPECT_EQ(p.orientacao, c.orientacao);
            QList<const zel::report::Item*> fotos;
            for (const zel::report::Item& i : p.itens)
                if (i.tipo == zel::report::Item::Tipo::Imagem)
                    fotos << &i;
            // Each page needs the strip of column titles and at least one slice of rows.
            ASSERT_GE(fotos.size(), 2);
            EXPECT_EQ(qRound(fotos[0]->imagem.height() / dpr), fins[0]);   // the column titles
            for (int k = 1; k < fotos.size(); ++k) {
                // With limits 20, 40, 60 and 80, slices of 40 and 20 end at 60 and 80, which are
                // both limits; a slice of 30 would end at 50, inside a row.
                altura += qRound(fotos[k]->imagem.height() / dpr);
                EXPECT_TRUE(fins.contains(altura)) << altura;   // cut where a row ends
            }
        }
        // Ending exactly at the full height shows that the slices leave out no rows and print none
        // twice.
        EXPECT_EQ(altura, fins.last());
        salvarPdf(*doc, c.dre ? QStringLiteral("dre_tela") : QStringLiteral("orcamento_tela"));
        // Emptied so that the second screen can't pass on the document of the first.
        doc.reset();
    }
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
}

} // namespace orcamento_tela_test
