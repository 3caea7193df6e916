// The lists' "Relatorio": its datasets under the list's filter, the company texts, the printed
// listing (read back from the PDF) and the button that sends it to the preview.
#include "financeiro_fixture.h"

#include "financial/forms/frm_caixa_contas.h"
#include "financial/relatorio_contas.h"
#include "platform/report/documento.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/checked_combo_box.h"

#include <QDir>
#include <QPushButton>
#include <QTreeWidget>
#include <optional>

using namespace zel::financeiro;

namespace {

// Gives the report tests their parties, instalments and default panel, plus helpers that save a
// report as a PDF and read it back as text lines. SetUp adds to the base fixture's rows, and dados
// must be called by each test that needs instalments. It keeps the ids it creates in p11 to p31,
// the first digit being the account and the second the instalment number.
class RelatorioContasTest : public FinanceiroDbTest {
protected:
    void SetUp() override
    {
        // Comes first, as the statements below change rows in the database that it prepares.
        FinanceiroDbTest::SetUp();
        hoje = QDate::currentDate();
        // Two phones are stored so the tests can tell that the report takes the first.
        exec("UPDATE clientes_fornecedores_colaboradores SET cnpj_cpf='12.345.678/0001-95', telefone1='(11)4002-8922', "
             "telefone2='(11)9999-0000' WHERE id=9001");
        // The name sorts before "Fornecedor Alfa" although the id is higher, so ordering by name
        // and by id give different results.
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome, cnpj_cpf, telefone1) VALUES "
             "(9004,'fornecedor','Aço Bruto Ltda','98.765.432/0001-10','(19)3232-1010')");
    }
    // Two suppliers, instalments written out of number order, one outside the due dates, a
    // receivable and an instalment paid (not among the default statuses).
    void dados()
    {
        const int a = conta("despesa", 9001, "NF-10");
        // Number 2 is written before number 1, so its id is lower and sorting by id would show.
        p12 = parcela(a, 2, "200.00", hoje.addDays(5));
        p11 = parcela(a, 1, "100.50", hoje);
        parcela(a, 3, "999.00", hoje.addDays(90));   // beyond the due-date range
        const int b = conta("despesa", 9004, "NF-7");
        // Overdue by two days, yet inside the range of painel().
        p21 = parcela(b, 1, "1234.56", hoje.addDays(-2));
        const int c = conta("despesa", 9001, "NF-11");
        p31 = parcela(c, 1, "10.00", hoje.addDays(1));
        // Left out only by its status, since its date is within the range.
        parcela(c, 2, "20.00", hoje.addDays(1), "Paga");
        parcela(conta("receita", 9002, "PED-1"), 1, "555.00", hoje);
    }
    PainelFiltro painel() const
    {
        PainelFiltro f;
        f.status = StatusIniciais();
        // Ten days either side of today. The instalment due in 90 days falls outside.
        f.vencimento = true;
        f.vencimentoDe = hoje.addDays(-10).toString("dd/MM/yyyy");
        f.vencimentoAte = hoje.addDays(10).toString("dd/MM/yyyy");
        return f;
    }
    // One column of a dataset as text, in row order. A name the row does not have gives an empty
    // string, so a wrong column name fails the comparison.
    static QStringList coluna(const QList<QVariantMap>& l, const char* nome)
    {
        QStringList r;
        for (const auto& m : l)
            r << m.value(QLatin1String(nome)).toString();
        return r;
    }
    QString pdf(const zel::report::Documento& doc, const QString& nome)
    {
        // The file goes to the fixture's folder, so each call in a test needs its own name to
        // avoid overwriting.
        const QString arq = dir->file(nome);
        zel::report::salvaPdf(doc, arq);
        return arq;
    }
    static QStringList paginas(const QString& pdf)
    {
        QByteArray out;
        // pdftotext must be installed. -layout keeps a row's columns on one line, and "-" sends
        // the text to standard output.
        EXPECT_EQ(zeltest::runProgram("pdftotext", {"-layout", pdf, "-"}, &out), 0);
        // Pages are separated by form feeds. One also follows the last page, which leaves an empty
        // piece at the end that would count as a page.
        QStringList p = QString::fromUtf8(out).split(QChar('\f'));
        if (!p.isEmpty() && p.last().trimmed().isEmpty())
            p.removeLast();
        return p;
    }
    // A page's lines with their runs of spaces made single, so columns read as plain text.
    static QStringList linhas(const QString& pagina)
    {
        QStringList r;
        // Taken by value because the line is changed inside the loop.
        for (QString l : pagina.split('\n')) {
            l = l.simplified();
            if (!l.isEmpty())
                r << l;
        }
        return r;
    }

    QDate hoje;
    int p11 = 0, p12 = 0, p21 = 0, p31 = 0;
};

} // namespace

TEST_F(RelatorioContasTest, ConjuntosSeguemOFiltroDaLista)
{
    dados();
    const TFiltro_SQL f = MontarFiltro(TipoConta::Pagar, painel());
    ASSERT_TRUE(f.F_Retorno);
    // The report takes the same TFiltro_SQL as the list, so the two cannot select by different
    // rules.
    const DadosRelatorio d = CarregarDadosRelatorio(TipoConta::Pagar, f);
    // by account, then instalment number, whatever the order they were written in
    EXPECT_EQ(coluna(d.parcelas, "id"),
              (QStringList{QString::number(p11), QString::number(p12), QString::number(p21), QString::number(p31)}));
    // The printed document is the account's number and the instalment's, joined by a slash.
    EXPECT_EQ(coluna(d.parcelas, "doc"), (QStringList{"NF-10 / 1", "NF-10 / 2", "NF-7 / 1", "NF-11 / 1"}));
    EXPECT_EQ(coluna(d.parcelas, "numero"), (QStringList{"1", "2", "1", "1"}));
    EXPECT_EQ(coluna(d.parcelas, "historico"), QStringList(4, "Teste"));
    EXPECT_EQ(d.parcelas[2].value("valor").toDouble(), 1234.56);
    EXPECT_EQ(d.parcelas[2].value("vencimento").toDate(), hoje.addDays(-2));
    EXPECT_EQ(d.parcelas[2].value("id_cli_for").toInt(), 9004);
    // each party once, by name, with its first phone
    ASSERT_EQ(d.cliFor.size(), 2);
    EXPECT_EQ(coluna(d.cliFor, "nome"), (QStringList{"Aço Bruto Ltda", "Fornecedor Alfa"}));
    EXPECT_EQ(coluna(d.cliFor, "cpf_cnpj"), (QStringList{"98.765.432/0001-10", "12.345.678/0001-95"}));
    EXPECT_EQ(coluna(d.cliFor, "fone1"), (QStringList{"(19)3232-1010", "(11)4002-8922"}));

    // the other panels narrow both datasets alike; typed text is only ever a value
    struct Caso {
        const char* nome;
        std::function<void(PainelFiltro&)> ajusta;
        QStringList docs;
        QStringList partes;
    } casos[] = {
        {"fornecedor", [](PainelFiltro& p) { p.cliFor = true; p.cliForId = 9004; }, {"NF-7 / 1"}, {"Aço Bruto Ltda"}},
        {"status pago", [](PainelFiltro& p) { p.status = {"Paga"}; }, {"NF-11 / 2"}, {"Fornecedor Alfa"}},
        {"sem datas", [](PainelFiltro& p) { p.vencimento = false; },
         {"NF-10 / 1", "NF-10 / 2", "NF-10 / 3", "NF-7 / 1", "NF-11 / 1"}, {"Aço Bruto Ltda", "Fornecedor Alfa"}},
        {"obs hostil", [](PainelFiltro& p) { p.obs = true; p.obsTexto = "%' OR '1'='1"; }, {}, {}},
    };
    for (const Caso& c : casos) {
        // Each case narrows or widens a new default panel. Without the dates, NF-10 / 3 comes
        // back; with only "Paga", the one paid instalment is left and its supplier is the only
        // party.
        PainelFiltro p = painel();
        c.ajusta(p);
        const DadosRelatorio r = CarregarDadosRelatorio(TipoConta::Pagar, MontarFiltro(TipoConta::Pagar, p));
        EXPECT_EQ(coluna(r.parcelas, "doc"), c.docs) << c.nome;
        EXPECT_EQ(coluna(r.cliFor, "nome"), c.partes) << c.nome;
    }

    // the receivables report holds only receivables
    const DadosRelatorio rec = CarregarDadosRelatorio(TipoConta::Receber, MontarFiltro(TipoConta::Receber, painel()));
    EXPECT_EQ(coluna(rec.parcelas, "doc"), QStringList{"PED-1 / 1"});
    EXPECT_EQ(coluna(rec.cliFor, "nome"), QStringList{"Cliente Beta"});
}

TEST_F(RelatorioContasTest, TitulosEDadosDaEmpresa)
{
    // Both lists run through the same checks, with the title and the project name as the only
    // differences.
    for (auto [t, titulo, projeto] :
         {std::tuple{TipoConta::Pagar, "Relatório de Contas a Pagar", "Caixa_ContasPagar.rav"},
          std::tuple{TipoConta::Receber, "Relatório de Contas a Receber", "Caixa_ContasReceber.rav"}}) {
        const zel::report::Parametros p = ParametrosRelatorio(t, {});
        EXPECT_EQ(p.texto("titulo"), QString::fromUtf8(titulo));
        EXPECT_EQ(p.texto("empresa"), "Zelmora Demo");
        EXPECT_EQ(p.texto("dados_empresa"), "CNPJ:11.222.333/0001-81   INS. EST. 110042490114");
        EXPECT_TRUE(ProjetoRelatorio(t).endsWith(QLatin1String(projeto)));
        // Called on each pass, so registering the reports a second time has to be harmless.
        RegistrarRelatoriosContas();
        EXPECT_TRUE(zel::report::relatorioRegistrado(ProjetoRelatorio(t), "Report1"));
    }
    // a company row without registration numbers still gives the line, with empty values
    exec("UPDATE empresa SET cnpj=NULL, inscricao_estadual=NULL WHERE id=1");
    // The labels and the three spaces between them stay when both columns are NULL.
    EXPECT_EQ(ParametrosRelatorio(TipoConta::Pagar, {}).texto("dados_empresa"), "CNPJ:   INS. EST. ");
}

TEST_F(RelatorioContasTest, ListagemPorFornecedorComTotais)
{
    dados();
    const zel::report::Documento doc = GerarRelatorioContas(TipoConta::Pagar, MontarFiltro(TipoConta::Pagar, painel()));
    EXPECT_EQ(doc.info.titulo, "Relatório de Contas a Pagar");
    const QStringList ps = paginas(pdf(doc, "pagar.pdf"));
    // Fatal, because the first page is indexed next.
    ASSERT_EQ(ps.size(), 1);
    const QStringList l = linhas(ps[0]);
    const QString v1 = hoje.toString("dd/MM/yyyy"), v2 = hoje.addDays(5).toString("dd/MM/yyyy"),
                  v3 = hoje.addDays(-2).toString("dd/MM/yyyy"), v4 = hoje.addDays(1).toString("dd/MM/yyyy");
    // Suppliers go by name and each closes with its own total: 100,50 + 200,00 + 10,00 = 310,50,
    // and with 1.234,56 the whole is 1.545,06. "título" is singular for one. Runs of spaces are
    // already collapsed by linhas.
    const QStringList esperado = {
        "Zelmora Demo",
        "CNPJ:11.222.333/0001-81 INS. EST. 110042490114",
        "Relatório de Contas a Pagar",
        "Documento Histórico Vencimento Valor R$",
        "Fornecedor: Aço Bruto Ltda CNPJ/CPF: 98.765.432/0001-10 Fone: (19)3232-1010",
        "NF-7 / 1 Teste " + v3 + " 1.234,56",
        "Total (1 título) 1.234,56",
        "Fornecedor: Fornecedor Alfa CNPJ/CPF: 12.345.678/0001-95 Fone: (11)4002-8922",
        "NF-10 / 1 Teste " + v1 + " 100,50",
        "NF-10 / 2 Teste " + v2 + " 200,00",
        "NF-11 / 1 Teste " + v4 + " 10,00",
        "Total (3 títulos) 310,50",
        "Total a Pagar (4 títulos) 1.545,06",
        "Página 1 de 1",
    };
    // Compared as one text, so a failure shows the whole page and any line missing, added or out
    // of place.
    EXPECT_EQ(l.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());

    // the receivables twin: its own title and words
    const QStringList r = linhas(paginas(pdf(GerarRelatorioContas(TipoConta::Receber,
                                                                  MontarFiltro(TipoConta::Receber, painel())),
                                             "receber.pdf"))[0]);
    EXPECT_TRUE(r.contains("Relatório de Contas a Receber"));
    // This customer has no tax number or phone, and the labels are printed even so.
    EXPECT_TRUE(r.contains("Cliente: Cliente Beta CNPJ/CPF: Fone:")) << r.join('\n').toStdString();
    EXPECT_TRUE(r.contains("Total a Receber (1 título) 555,00"));
}

TEST_F(RelatorioContasTest, MuitasParcelasEmVariasPaginasSemPerderValor)
{
    // 90 instalments of one supplier and one of an account without a party or a number: every
    // row is printed and the total adds up in cents
    const int a = conta("despesa", 9001, "NF-500");
    // Ninety times 0,10 must give exactly 9,00, a sum in which plain doubles would gather error.
    for (int i = 1; i <= 90; ++i)
        parcela(a, i, "0.10", hoje);
    const int orfa = conta("despesa", 9001, "X");
    // The account is created with a party and then stripped of it and of its number. An inner join
    // on the party would lose this row.
    exec("UPDATE contas_pagar_receber SET id_cli_for=NULL, numero=NULL WHERE id=:id", {{"id", orfa}});
    parcela(orfa, 1, "7.00", hoje);

    const zel::report::Documento doc = GerarRelatorioContas(TipoConta::Pagar, MontarFiltro(TipoConta::Pagar, painel()));
    const QStringList ps = paginas(pdf(doc, "longo.pdf"));
    // One page would leave the repeated headings untested.
    ASSERT_GE(ps.size(), 2);
    int detalhes = 0;
    for (int i = 0; i < ps.size(); ++i) {
        const QStringList l = linhas(ps[i]);
        EXPECT_EQ(l.first(), "Zelmora Demo") << "page " << i + 1;
        EXPECT_TRUE(l.contains("Documento Histórico Vencimento Valor R$")) << "page " << i + 1;
        // Each page states the total number of pages, so it must be known before the first footer
        // is final.
        EXPECT_EQ(l.last(), QStringLiteral("Página %1 de %2").arg(i + 1).arg(ps.size()));
        // the supplier whose rows go on is named again on the next page
        if (i > 0)
            EXPECT_TRUE(l.contains(QStringLiteral("Fornecedor: Fornecedor Alfa (continuação)"))) << "page " << i + 1;
        // The row without an account number starts with the slash, so it needs a test of its own
        // to be counted.
        for (const QString& s : l)
            if (s.startsWith("NF-500 / ") || s.startsWith("/"))
                ++detalhes;
    }
    // 90 + 1: no row is lost or printed twice at a page break.
    EXPECT_EQ(detalhes, 91);
    const QStringList ultima = linhas(ps.last());
    EXPECT_TRUE(ultima.contains("Total (90 títulos) 9,00")) << ultima.join('\n').toStdString();
    // 9,00 + 7,00 = 16,00. The instalment without a party counts in the grand total.
    EXPECT_TRUE(ultima.contains("Total a Pagar (91 títulos) 16,00")) << ultima.join('\n').toStdString();

    // a page to look at: ZELMORA_FIN_SCREENSHOTS=<folder>
    const QString pasta = qEnvironmentVariable("ZELMORA_FIN_SCREENSHOTS");
    if (!pasta.isEmpty()) {
        // Adds further rows, so this block has to stay after the checks above.
        dados();
        const QString arq = QDir(pasta).filePath("relatorio_contas_pagar.pdf");
        zel::report::salvaPdf(GerarRelatorioContas(TipoConta::Pagar, MontarFiltro(TipoConta::Pagar, painel())), arq);
        EXPECT_EQ(zeltest::runProgram("pdftoppm", {"-png", "-r", "80", arq, QDir(pasta).filePath("relatorio_contas_pagar")}), 0);
    }
}

TEST_F(RelatorioContasTest, BotaoRelatorioFiltraEAbreAVisualizacao)
{
    dados();
    std::optional<zel::report::Documento> visto;
    QWidget* dono = nullptr;
    // A reference to the handler shared by the report screens. Replacing it catches the document
    // and its owner window without opening a preview.
    auto& saida = TFrm_Caixa_Contas::SaidaRelatorio();
    // A copy, kept so that the handler can be put back at the end.
    const auto antes = saida;
    saida = [&](const zel::report::Documento& d, QWidget* w) { visto = d; dono = w; };

    TFrm_Caixa_ContasPagar f;
    EXPECT_EQ(f.Btn_Relatorio->text(), "Relatorio");
    // Ends the due-date range before the instalment that falls in 90 days.
    f.Edt_Vencimento2->setDate(hoje.addDays(10));

    // an invalid filter prints nothing
    f.CheckedComboBox_Status->checkAll(false);
    f.Btn_Relatorio->click();
    // The handler was not called, so the refusal stops before a report is generated.
    EXPECT_FALSE(visto);
    EXPECT_EQ(dialogs.lastText(), "Selecione ao menos um status");

    // a valid one reloads the tree and previews the same instalments
    for (int i = 0; i < f.CheckedComboBox_Status->checkCount(); ++i)
        f.CheckedComboBox_Status->setChecked(i, f.CheckedComboBox_Status->checkData(i) == "Aberta");
    f.Btn_Relatorio->click();
    // Fatal, since the optional is dereferenced below.
    ASSERT_TRUE(visto);
    EXPECT_EQ(dono, &f);
    // The accounts NF-10, NF-7 and NF-11, one top-level row each.
    EXPECT_EQ(f.VTT->topLevelItemCount(), 3);
    EXPECT_EQ(visto->info.titulo, "Relatório de Contas a Pagar");
    const QStringList l = linhas(paginas(pdf(*visto, "botao.pdf"))[0]);
    EXPECT_TRUE(l.contains("Total a Pagar (4 títulos) 1.545,06")) << l.join('\n').toStdString();
    // The replacement holds references to visto and dono, which end with this test, so the earlier
    // handler goes back.
    saida = antes;
}
