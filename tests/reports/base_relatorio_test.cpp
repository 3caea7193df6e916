// The report frame every listing shares: the company header read from V_EMPRESA, the page number
// n/N, the footer, a logo that cannot be read, and the two exports read back.
#include "../app/app_fixture.h"
#include "base_ferramentas.h"

#include "platform/db/connection.h"
#include "reports/base/dm_relatorio.h"
#include "reports/base/relatorio_base.h"

#include <QImage>

using relatorios::TfrmRelatorioBase;
namespace rp = zel::report;
namespace zr = zeltest::relatorios;

namespace base_relatorio_test {

// Gives each test a way to edit the company row that the report header is read from, and undoes
// the shared state afterwards.
class RelatorioBaseTest : public AppDbTest {
protected:
    void TearDown() override
    {
        // The data module keeps the company dataset open once it is loaded; dropping it makes the
        // next test read its own company row.
        relatorios::DestruirDMRelatorio();
        // A test may have installed a callback that refers to its local variables, so it must not
        // survive the test.
        TfrmRelatorioBase::SaidaVisualizacao() = nullptr;
        AppDbTest::TearDown();
    }
    // Changes one column of company 1. A column name cannot be a bound parameter, so it is put
    // into the text, while the value is bound. Call it before creating a report, because the
    // header is read in the constructor.
    void empresa(const QString& coluna, const QVariant& valor)
    {
        // Column names come from the test's own fixed calls.
        zel::db::Query::execute(QStringLiteral("UPDATE empresa SET %1 = :v WHERE id = 1").arg(coluna), {{"v", valor}});
    }
};

// A small listing on the frame: one line per row, "Linha n" and a value.
class Listagem : public TfrmRelatorioBase {
public:
    // The base constructor has already built the frame and read the company, so only the title,
    // the two bands and the rows are added here. Heading and field share the same left edge and
    // width in each column, which keeps them aligned.
    explicit Listagem(int linhas)
    {
        lbTitulo->texto = QStringLiteral("Listagem de Teste");
        auto& cab = Relatorio.cabecalhoColunas(6);
        cab.rotulo(2, 0.5, 60, 5, QStringLiteral("Descrição"));
        cab.rotulo(70, 0.5, 40, 5, QStringLiteral("Valor"), {}, rp::Alinhamento::Direita);
        auto& det = Relatorio.detalhe(6);
        det.campo(2, 0.5, 60, 5, QStringLiteral("descricao"));
        auto& v = det.campo(70, 0.5, 40, 5, QStringLiteral("valor"), {}, rp::Alinhamento::Direita);
        // Affects the print only: row 100 prints as 100.050,00, while the spreadsheet keeps the
        // bare number.
        v.casasDecimais = 2;
        QList<QVariantMap> rows;
        // Row i is worth i * 1000.5, so row 1 has a fraction, 1000.5, and row 40 comes out whole,
        // 40020. The spreadsheet test relies on both.
        for (int i = 1; i <= linhas; ++i)
            rows << QVariantMap{{"descricao", QStringLiteral("Linha %1").arg(i)}, {"valor", i * 1000.5}};
        Relatorio.registros(rows);
    }
};

TEST_F(RelatorioBaseTest, HeaderLinesComeFromTheCompanyViewAndAnEmptyNumberKeepsItsSeparators)
{
    empresa("razao", "Zelmora Teste Ltda");
    empresa("endereco", "Rua das Flores");
    empresa("numero", "");
    empresa("bairro", "Centro");
    empresa("cep", "01001-000");
    empresa("telefone1", "(11) 3333-4444");
    // The test sets no city or state, so whatever the view returns is used to build the expected
    // line. The check on the city keeps that comparison from passing on two empty texts.
    const QString cidade = zel::db::Query::scalar("SELECT EMP_CIDADE FROM V_EMPRESA").toString();
    const QString uf = zel::db::Query::scalar("SELECT EMP_UF FROM V_EMPRESA").toString();
    ASSERT_FALSE(cidade.isEmpty());

    Listagem r(3);
    EXPECT_EQ(r.FCabecalho_Nome, "Zelmora Teste Ltda");
    // The comma, the blank and the dash are fixed text around the number, so an empty number
    // leaves two blanks between comma and dash.
    EXPECT_EQ(r.FCabecalho_Logradouro_Numero_Bairro, "Rua das Flores,  - Centro");
    EXPECT_EQ(r.FCabecalho_Cidade_Estado_Cep, cidade + "/" + uf + " - CEP: 01001-000");
    EXPECT_EQ(r.FCabecalho_Telefone, "Telefone: (11) 3333-4444");
    EXPECT_EQ(r.lbDadosEmpresa->texto.split('\n'),
              (QStringList{r.FCabecalho_Nome, r.FCabecalho_Logradouro_Numero_Bairro, r.FCabecalho_Cidade_Estado_Cep,
                           r.FCabecalho_Telefone}));
    // The report leaves the company dataset open and placed on the company, so its values can
    // still be read after the header is built.
    EXPECT_TRUE(relatorios::DMRelatorio().cdsEmpresa->active());
    EXPECT_EQ(relatorios::DMRelatorio().cdsEmpresa->value("EMP_NOME").toString(), "Zelmora Teste Ltda");

    // Empty company columns only leave their piece of a line empty.
    const auto c = TfrmRelatorioBase::MontarCabecalho({});
    EXPECT_EQ(c.logradouroNumeroBairro, ",  - ");
    EXPECT_EQ(c.cidadeEstadoCep, "/ - CEP: ");
    EXPECT_EQ(c.telefone, "Telefone: ");
}

TEST_F(RelatorioBaseTest, AThreePageReportNumbersItsPagesAndPrintsTheFrameOnEach)
{
    empresa("razao", "Zelmora Teste Ltda");
    // Enough rows to fill two pages and run on to a third, so that a first, a middle and a last
    // page are all checked.
    Listagem r(100);
    r.lbFiltro->texto = QStringLiteral("Período: 01/01/2026 a 31/01/2026");
    const QString pdf = dir->file("paginas.pdf");
    r.Salvar(pdf);
    zr::guardarParaVer(pdf);
    const QList<QStringList> paginas = zr::paginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString texto = paginas[i].join('\n');
        // The total has to be known on page 1 already, so "1/3" also shows that the pages are
        // counted before the numbers are printed.
        EXPECT_TRUE(texto.contains(QStringLiteral("%1/3").arg(i + 1))) << texto.toStdString();
        EXPECT_TRUE(texto.contains("Zelmora Teste Ltda"));
        EXPECT_TRUE(texto.contains("Listagem de Teste"));
        EXPECT_TRUE(texto.contains("Período: 01/01/2026 a 31/01/2026"));
        EXPECT_TRUE(texto.contains("Data/Hora: "));
        EXPECT_TRUE(texto.contains("Descrição"));   // column header repeats under the frame
    }
    // The blank at the end keeps "Linha 1 " from matching Linha 10 or Linha 100. It works because
    // the value follows on the same line and runs of blanks are reduced to one.
    EXPECT_TRUE(paginas[0].join('\n').contains("Linha 1 "));
    EXPECT_TRUE(paginas[2].join('\n').contains("Linha 100 "));
    EXPECT_TRUE(paginas[2].join('\n').contains("100.050,00"));
}

TEST_F(RelatorioBaseTest, TheSpreadsheetExportHoldsTheSameRowsAsThePrint)
{
    Listagem r(40);
    const QString xlsx = dir->file("listagem.xlsx");
    r.Salvar(xlsx);
    const QList<QStringList> linhas = zr::linhasPlanilha(xlsx);
    // Forty rows and a single heading; the company header and the title stay out of the sheet.
    ASSERT_EQ(linhas.size(), 41);
    EXPECT_EQ(linhas[0], (QStringList{"Descrição", "Valor"}));
    // Numbers come back as stored, with a point and no thousands separator, whatever the print
    // format of the column.
    EXPECT_EQ(linhas[1], (QStringList{"Linha 1", "1000.5"}));
    EXPECT_EQ(linhas[40], (QStringList{"Linha 40", "40020"}));

    // The file extension picks the export, and one without an export is refused. A folder that
    // does not exist is an error too and is not created.
    EXPECT_THROW(r.Salvar(dir->file("listagem.doc")), rp::ErroRelatorio);
    EXPECT_THROW(r.Salvar(dir->file("nao/existe/listagem.pdf")), rp::ErroRelatorio);
}

TEST_F(RelatorioBaseTest, ALogoThatCannotBeReadStopsTheReportAndNoLogoPrintsWithout)
{
    // No logo set: the report opens without one.
    {
        Listagem r(1);
        EXPECT_TRUE(r.Imagem->imagem.isNull());
    }
    // A readable picture becomes the header's logo.
    QImage logo(40, 30, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(dir->file("logo.png")));
    empresa("caminho_logo", dir->file("logo.png"));
    {
        Listagem r(1);
        EXPECT_EQ(r.Imagem->imagem.size(), QSize(40, 30));
    }
    // A missing file and a file that is no picture: no report, the reason given.
    const QString prefixo = QStringLiteral("Não foi possível carregar os dados da empresa. Motivo: ");
    QFile texto(dir->file("logo.txt"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("não é imagem");
    texto.close();
    // One path leads to no file and the other to a file that opens but does not decode as a
    // picture. Both must stop the report and name the path in the message.
    for (const QString& caminho : {dir->file("nao_existe.png"), dir->file("logo.txt")}) {
        SCOPED_TRACE(caminho.toStdString());
        empresa("caminho_logo", caminho);
        try {
            // The logo is loaded while the report is being created, so the constructor itself
            // throws. A try block is used because the text of the error is checked as well.
            Listagem r(1);
            ADD_FAILURE() << "created";
        } catch (const rp::ErroRelatorio& e) {
            EXPECT_TRUE(e.texto().startsWith(prefixo)) << e.what();
            EXPECT_TRUE(e.texto().contains(caminho)) << e.what();
        }
    }
}

TEST_F(RelatorioBaseTest, ThePreviewReceivesTheLaidOutReport)
{
    Listagem r(2);
    EXPECT_THROW(r.Visualizar(), rp::ErroRelatorio);   // nothing installed
    int paginas = 0;
    // Once an output is installed, Visualizar hands it the laid-out document. The lambda writes to
    // a local variable, and TearDown removes it again.
    TfrmRelatorioBase::SaidaVisualizacao() = [&](const rp::Documento& d, QWidget*) { paginas = d.quantidadePaginas(); };
    r.Visualizar();
    EXPECT_EQ(paginas, 1);
}

} // namespace base_relatorio_test
