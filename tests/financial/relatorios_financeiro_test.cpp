// The prints of the statement, cash flow, custody list, transfers and billing statement: each
// screen's "Relatorio" sends its filtered rows to the print, read back from the PDF text.
#include "caixa2_fixture.h"

#include "financial/forms/frm_caixa_custodia_lista.h"
#include "financial/forms/frm_caixa_faturamento.h"
#include "financial/forms/frm_caixa_fluxo.h"
#include "financial/forms/frm_caixa_contas.h"
#include "financial/forms/frm_caixa_transferencia.h"
#include "financial/forms/frm_categoria_extrato.h"
#include "financial/relatorio_contas.h"
#include "financial/relatorios_financeiro.h"
#include "platform/report/documento.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/checked_combo_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <optional>

using namespace zel::financeiro;
using zel::financeiro::tela::TelaFinanceira;

namespace {

// Replaces the screens' shared print output with one that keeps the document in memory. A test
// writes its rows, opens a screen, asks for the report and then reads the kept document back
// through paginas().
class RelatoriosFinanceiroTest : public Financeiro2Test {
protected:
    void SetUp() override
    {
        Financeiro2Test::SetUp();
        // The output is shared by the screens, so the earlier one is kept before it is replaced.
        // The new one captures this fixture and must not stay in place after the fixture is gone.
        saidaOriginal = TelaFinanceira::SaidaRelatorio();
        TelaFinanceira::SaidaRelatorio() = [this](const zel::report::Documento& d, QWidget*) { doc = d; };
    }
    void TearDown() override
    {
        // Put back before the base class takes its own part down, in the reverse order of SetUp.
        TelaFinanceira::SaidaRelatorio() = saidaOriginal;
        Financeiro2Test::TearDown();
    }
    // The printed pages' lines, runs of spaces made single so columns read as plain text.
    QList<QStringList> paginas(const char* nome)
    {
        // The method returns a value, so an ASSERT cannot be used in it: the failure is recorded
        // and an empty list returned, and the page count checked by the caller then fails too.
        EXPECT_TRUE(doc.has_value());
        if (!doc)
            return {};
        const QString arq = dir->file(QString::fromLatin1(nome) + ".pdf");
        zel::report::salvaPdf(*doc, arq);
        // QFile::copy does not replace a file that is already there, so the pages of an earlier
        // run stay in that folder until they are removed.
        if (!qEnvironmentVariableIsEmpty("ZEL_PDF_DIR"))   // to look at the pages
            QFile::copy(arq, qEnvironmentVariable("ZEL_PDF_DIR") + "/" + nome + ".pdf");
        QByteArray out;
        // With -layout the columns of a row stay on one line, and "-" sends the text to standard
        // output. The machine needs pdftotext installed.
        EXPECT_EQ(zeltest::runProgram("pdftotext", {"-layout", arq, "-"}, &out), 0);
        QList<QStringList> r;
        // pdftotext ends each page with a form feed, which leaves an empty piece after the last
        // one. Pieces without text are dropped, so the size of the result is the number of pages
        // that have text.
        for (const QString& p : QString::fromUtf8(out).split(QChar('\f'))) {
            QStringList l;
            for (const QString& s : p.split('\n'))
                if (!s.simplified().isEmpty())
                    l << s.simplified();
            if (!l.isEmpty())
                r << l;
        }
        return r;
    }
    // The company lines and the title head every page; the foot numbers it.
    static void cabecalho(const QList<QStringList>& pags, const QString& titulo)
    {
        // An empty list would pass without a single check, so callers assert the page count first.
        // The ASSERT inside leaves only this helper, not the test that called it.
        for (int i = 0; i < pags.size(); ++i) {
            const QStringList& l = pags[i];
            ASSERT_GE(l.size(), 4);
            EXPECT_EQ(l[0], "Zelmora Demo");
            EXPECT_EQ(l[1], "CNPJ:11.222.333/0001-81 INS. EST. 110042490114");
            EXPECT_EQ(l[2], titulo);
            EXPECT_EQ(l.last(), QStringLiteral("Página %1 de %2").arg(i + 1).arg(pags.size()));
        }
    }
    static int linha(const QStringList& l, const QString& texto)
    {
        // The match is on the whole line, and the first one counts. A missing line fails with the
        // page printed, but the test goes on with -1, so callers that index from the result have
        // to guard for it.
        const int i = l.indexOf(texto);
        EXPECT_GE(i, 0) << texto.toStdString() << "\n" << l.join('\n').toStdString();
        return i;
    }

    // Empty means that nothing was printed. Tests reset it before asking for another print, or an
    // old document could pass for the new one.
    std::optional<zel::report::Documento> doc;
    std::function<void(const zel::report::Documento&, QWidget*)> saidaOriginal;
};

} // namespace

TEST_F(RelatoriosFinanceiroTest, ExtratoComSaldoAnteriorTotaisEFaixaSemMovimento)
{
    const QDate d(2026, 3, 10);
    // The starting amount of the account. With the 300,00 received two days before the range it
    // makes the 1.300,00 of the opening balance.
    exec("UPDATE conta SET valor=1000 WHERE id=:id", {{"id", banco}});
    const int r = conta("receita", 9002, "R1");
    const int p = conta("despesa", 9001, "P1");
    paga(r, 1, "300.00", QDateTime(d.addDays(-2), QTime(9, 0)), "Banco Paga", banco);   // before the range
    paga(r, 2, "1250.40", QDateTime(d, QTime(15, 0)), "Banco Paga", banco);
    paga(p, 1, "20.10", QDateTime(d, QTime(16, 0)), "Banco Paga", banco);
    transferencia(d.addDays(1), "5.00", 0, banco, true, false, "Do caixa");

    TFrm_Categoria_Extrato f;
    // The account is picked by its id, so the check does not depend on the order of the list.
    f.Cmb_Conta->setCurrentIndex(f.Cmb_Conta->findData(banco));
    f.Edit_De->setDate(d);
    f.Edit_Ate->setDate(d.addDays(1));
    // click() on a disabled button does nothing, so this check keeps a disabled report from
    // showing up only as a missing document.
    ASSERT_TRUE(f.Btn_Relatorio->isEnabled());
    f.Btn_Relatorio->click();
    auto pags = paginas("extrato");
    ASSERT_EQ(pags.size(), 1);
    cabecalho(pags, "Extrato Bancario");
    const QStringList& l = pags[0];
    EXPECT_EQ(l[3], "Conta: Banco Teste");
    EXPECT_EQ(l[4], "De 10/03/2026 até 11/03/2026");
    EXPECT_EQ(l[5], "Saldo anterior R$ 1.300,00");
    EXPECT_EQ(l[6], "Data Descrição Crédito Débito Saldo");
    // in under "Crédito", out under "Débito", the balance running from the one before the range
    EXPECT_EQ(l[7], "10/03/2026 Cliente Beta 1.250,40 2.550,40");
    // Once the spaces are made single the text no longer shows which column an amount stood in;
    // the balance does. 1.300,00 + 1.250,40 = 2.550,40, less 20,10 = 2.530,30, plus 5,00 =
    // 2.535,30.
    EXPECT_EQ(l[8], "10/03/2026 Fornecedor Alfa 20,10 2.530,30");
    EXPECT_EQ(l[9], "11/03/2026 Transferência Do caixa 5,00 2.535,30");
    // 1.250,40 + 5,00: the 300,00 from before the range counts in the opening balance only.
    EXPECT_EQ(l[10], "Total de créditos R$ 1.255,40");
    EXPECT_EQ(l[11], "Total de débitos R$ 20,10");
    EXPECT_EQ(l[12], "Saldo final R$ 2.535,30");

    // A range without movement still heads the print with its account, range and the balance it
    // starts from (not zero).
    doc.reset();
    f.Edit_De->setDate(d.addDays(5));
    f.Edit_Ate->setDate(d.addDays(6));
    // Relatorio() is called directly here for its result: true when the print went out, false when
    // the filter was refused.
    ASSERT_TRUE(f.Relatorio());
    pags = paginas("extrato_vazio");
    ASSERT_EQ(pags.size(), 1);
    cabecalho(pags, "Extrato Bancario");
    linha(pags[0], "De 15/03/2026 até 16/03/2026");
    linha(pags[0], "Saldo anterior R$ 2.535,30");
    linha(pags[0], "Saldo final R$ 2.535,30");

    // A refused filter prints nothing.
    doc.reset();
    f.Cmb_Conta->setCurrentIndex(-1);
    EXPECT_FALSE(f.Relatorio());
    EXPECT_FALSE(doc.has_value());
}

TEST_F(RelatoriosFinanceiroTest, FluxoEmOrdemDeVencimentoComSaldoCorrenteEntrePaginas)
{
    const QDate d(2026, 5, 4);
    const int r = conta("receita", 9002, "R1");
    const int p = conta("despesa", 9001, "P1");
    // Instalment 2 is written before instalment 1 although it falls due later, so the order seen
    // in the print comes from the due date and not from the order of writing.
    parcela(r, 2, "300.00", d.addDays(2));
    parcela(r, 1, "1000.00", d.addDays(1));
    parcela(p, 1, "450.25", d.addDays(1));
    parcela(p, 2, "99.00", d.addDays(1), "Paga");   // settled: not to come
    parcela(p, 3, "77.00", d.addDays(40));           // beyond the range
    // enough rows for a second page; the balance carries on across it
    const int muitas = conta("despesa", 9001, "P2");
    for (int i = 1; i <= 60; ++i)
        parcela(muitas, i, "1.00", d.addDays(3));

    TFrm_Caixa_Fluxo f;
    // The due-date range is a group that can be switched off, so it has to be ticked for the two
    // dates to count.
    f.Panel_Vencimento->setChecked(true);
    f.Edit_Vencimento1->setDate(d);
    f.Edit_Vencimento2->setDate(d.addDays(10));
    ASSERT_TRUE(f.Btn_Relatorio->isEnabled());
    f.Btn_Relatorio->click();
    const auto pags = paginas("fluxo");
    ASSERT_EQ(pags.size(), 2);
    cabecalho(pags, "Relatório de Fluxo de Caixa");
    const QStringList& l = pags[0];
    const int h = linha(l, "Vencimento Histórico Documento Receita Despesa Saldo");
    ASSERT_GE(h, 0);
    // same day: by instalment id (the receivable was written first)
    EXPECT_EQ(l[h + 1], "05/05/2026 Cliente Beta R1 / 1 1.000,00 1.000,00");
    EXPECT_EQ(l[h + 2], "05/05/2026 Fornecedor Alfa P1 / 1 450,25 549,75");
    // The running balance by hand: 1.000,00 - 450,25 = 549,75, + 300,00 = 849,75, then 1,00 less
    // for each of the 60 small rows, which ends at 789,75 on the second page.
    EXPECT_EQ(l[h + 3], "06/05/2026 Cliente Beta R1 / 2 300,00 849,75");
    EXPECT_EQ(l[h + 4], "07/05/2026 Fornecedor Alfa P2 / 1 1,00 848,75");
    // Index 3 comes right after the two company lines and the title, so the column headings are
    // repeated at the top of both pages.
    EXPECT_EQ(linha(pags[0], "Vencimento Histórico Documento Receita Despesa Saldo"), 3);
    EXPECT_EQ(linha(pags[1], "Vencimento Histórico Documento Receita Despesa Saldo"), 3);
    const QStringList& u = pags[1];
    linha(u, "07/05/2026 Fornecedor Alfa P2 / 60 1,00 789,75");
    linha(u, "Total a Receber R$ 1.300,00");
    // 450,25 + 60 times 1,00; the settled 99,00 and the 77,00 due later are left out.
    linha(u, "Total a Pagar R$ 510,25");
    linha(u, "Saldo final R$ 789,75");

    // "Despesas" leaves the receivables out of the rows and of the balance
    doc.reset();
    // The due-date range set above still applies. Without receivables the balance starts below
    // zero and ends at minus the total to pay, -510,25.
    f.ComboBox_Tipos->setCurrentText("Despesas");
    ASSERT_TRUE(f.Relatorio());
    const auto desp = paginas("fluxo_despesas");
    ASSERT_FALSE(desp.isEmpty());
    EXPECT_GE(linha(desp[0], "05/05/2026 Fornecedor Alfa P1 / 1 450,25 -450,25"), 0);
    linha(desp.last(), "Total a Receber R$ 0,00");
    linha(desp.last(), "Saldo final R$ -510,25");
}

TEST_F(RelatoriosFinanceiroTest, CustodiaPorClienteComOsStatusEscolhidos)
{
    const QDate hoje = QDate::currentDate();
    // The tax number and the phone are set because the print puts them on the client's line, which
    // is compared whole below.
    exec("UPDATE clientes_fornecedores_colaboradores SET cnpj_cpf='12.345.678/0001-95', telefone1='(11)4002-8922' "
         "WHERE id=9002");
    const int b = conta("receita", 9002, "NF-5");
    // Written with number 2 before number 1, while the print is expected to list them by number.
    parcela(b, 2, "200.00", hoje, "20");
    parcela(b, 1, "100.50", hoje, "20");
    parcela(b, 3, "70.00", hoje, "23");        // custody paid: only when ticked
    parcela(b, 4, "999.00", hoje, "Aberta");   // not in custody
    const int g = conta("receita", 9003, "NF-9");
    parcela(g, 1, "1234.56", hoje, "20");
    parcela(conta("despesa", 9001, "P1"), 1, "55.00", hoje, "20");   // payables never

    // No status is ticked here, so the first print shows what the screen selects when it opens:
    // status 20 is in and status 23 is out.
    TFrm_Caixa_Custodia f;
    ASSERT_TRUE(f.Btn_Relatorio->isEnabled());
    f.Btn_Relatorio->click();
    auto pags = paginas("custodia");
    ASSERT_EQ(pags.size(), 1);
    cabecalho(pags, "Relatório de Títulos Descontados");
    const QString v = hoje.toString("dd/MM/yyyy");
    QStringList l = pags[0];
    const int c = linha(l, "Cliente: Cliente Beta CNPJ/CPF: 12.345.678/0001-95 Fone: (11)4002-8922");
    ASSERT_GE(c, 0);
    EXPECT_EQ(l[c + 1], "NF-5 / 1 Teste " + v + " 100,50");
    EXPECT_EQ(l[c + 2], "NF-5 / 2 Teste " + v + " 200,00");
    EXPECT_EQ(l[c + 3], "Total (2 títulos) 300,50");
    // This client's tax number and phone are not set by this test, so only the start of the line
    // is compared.
    EXPECT_TRUE(l[c + 4].startsWith("Cliente: Cliente Gama")) << l[c + 4].toStdString();
    EXPECT_EQ(l[c + 5], "NF-9 / 1 Teste " + v + " 1.234,56");
    // 300,50 of the first client and 1.234,56 of the second.
    linha(l, "Total Descontado (3 títulos) 1.535,06");
    EXPECT_FALSE(l.join('\n').contains("999,00"));
    EXPECT_FALSE(l.join('\n').contains("55,00"));

    doc.reset();
    // Ticking the whole box adds only the 70,00 of status 23, from 1.535,06 to 1.605,06. The
    // instalment of status Aberta stays out, as the count of 4 shows.
    f.CheckedComboBox_Status->checkAll(true);
    ASSERT_TRUE(f.Relatorio());
    pags = paginas("custodia_todas");
    ASSERT_EQ(pags.size(), 1);
    linha(pags[0], "NF-5 / 3 Teste " + v + " 70,00");
    linha(pags[0], "Total Descontado (4 títulos) 1.605,06");

    // no status ticked: the filter refuses and nothing prints
    doc.reset();
    f.CheckedComboBox_Status->checkAll(false);
    EXPECT_FALSE(f.Relatorio());
    EXPECT_FALSE(doc.has_value());
}

TEST_F(RelatoriosFinanceiroTest, TransferenciasDoFiltroComTotal)
{
    const QDate d(2026, 6, 1);
    exec("INSERT INTO conta (id_tipoconta, id_banco, nome) VALUES (1, 1, 'Banco Dois')");
    // The account was inserted just before, so the highest id is taken to be its own.
    const int outro = scalar("SELECT MAX(id) FROM conta").toInt();
    // The first account is the one the money leaves and the second the one it reaches; the print
    // shows them as debit and credit in that order. The next transfer goes the other way, so
    // swapped columns would show.
    transferencia(d, "1500.75", banco, outro, false, false, "Aplicação", 11);
    transferencia(d.addDays(1), "20.00", outro, banco, false, false, "Resgate", 12);
    transferencia(d.addDays(9), "3.00", outro, banco, false, false, "Fora", 13);   // beyond the range

    TFrm_Caixa_Transferencia f;
    f.Chk_Data->setChecked(true);
    f.Edit_De->setDate(d);
    f.Edit_Ate->setDate(d.addDays(2));
    ASSERT_TRUE(f.Btn_Relatorio->isEnabled());
    f.Btn_Relatorio->click();
    const auto pags = paginas("transferencias");
    ASSERT_EQ(pags.size(), 1);
    cabecalho(pags, "Relatório de Transferencias");
    const QStringList& l = pags[0];
    const int h = linha(l, "Data Número Histórico Conta Débito Conta Crédito Valor R$");
    ASSERT_GE(h, 0);
    EXPECT_EQ(l[h + 1], "01/06/2026 11 Aplicação Banco Teste Banco Dois 1.500,75");
    EXPECT_EQ(l[h + 2], "02/06/2026 12 Resgate Banco Dois Banco Teste 20,00");
    // 1.500,75 + 20,00; the 3,00 dated after the range is not counted.
    EXPECT_EQ(l[h + 3], "Total (2 transferências) R$ 1.520,75");
}

TEST_F(RelatoriosFinanceiroTest, FaturamentoImprimeOQueATelaMostraPeloProprioFiltro)
{
    const QDate hoje = QDate::currentDate();
    const QString dia = hoje.toString("dd/MM/yyyy");
    const int a = conta("despesa", 9001, "NF-10");
    parcela(a, 1, "100.50", hoje);
    parcela(a, 2, "20.00", hoje.addDays(200));   // beyond the due-date range
    parcela(a, 3, "30.00", hoje, "Paga");        // the statement lists every status
    parcela(conta("receita", 9002, "PED-1"), 1, "555.00", hoje);
    // A payables list filtered elsewhere changes nothing here.
    {
        // The inner block closes this list before the billing screen opens. Its range holds only
        // the instalment due in 200 days, so a filter carried over would bring that one into the
        // print and lose the others.
        TFrm_Caixa_Contas lista(TipoConta::Pagar);
        lista.Edt_Vencimento1->setDate(hoje.addDays(199));
        lista.Edt_Vencimento2->setDate(hoje.addDays(201));
        ASSERT_TRUE(lista.Btn_FiltrarClick());
    }

    TFrm_Caixa_Faturamento fat;
    ASSERT_TRUE(fat.Btn_Relatorio->isEnabled());
    fat.Btn_Relatorio->click();
    auto pags = paginas("faturamento");
    ASSERT_EQ(pags.size(), 1);
    cabecalho(pags, "Relatório de Faturamento");
    const QStringList& l = pags[0];
    // No date was set on the billing screen, so it opens with the range of the current day alone.
    // A run that passes midnight would see two different days.
    linha(l, "Vencimento: " + dia + " a " + dia);
    linha(l, "Documento Histórico Emissão Vencimento Débito Crédito");
    const int alfa = linha(l, "Cliente/Fornecedor: Fornecedor Alfa CNPJ/CPF: Fone:");
    const int beta = linha(l, "Cliente/Fornecedor: Cliente Beta CNPJ/CPF: Fone:");
    // The screen's order (by name) and its rows: debits for receivables, credits for payables.
    EXPECT_LT(beta, alfa);
    // value() gives an empty text for an index outside the list, so a missing line is a failed
    // comparison here and not a crash.
    EXPECT_EQ(l.value(beta + 1), "PED-1 / 1 Teste " + dia + " " + dia + " 555,00 0,00");
    EXPECT_EQ(l.value(beta + 2), "Total (1 título) 555,00 0,00");
    EXPECT_EQ(l.value(alfa + 1), "NF-10 / 1 Teste " + dia + " " + dia + " 0,00 100,50");
    EXPECT_EQ(l.value(alfa + 2), "NF-10 / 3 Teste " + dia + " " + dia + " 0,00 30,00");
    // 100,50 + 30,00: the paid instalment counts in the total as well.
    EXPECT_EQ(l.value(alfa + 3), "Total (2 títulos) 0,00 130,50");
    linha(l, "Total Geral (3 títulos) 555,00 130,50");
    EXPECT_FALSE(l.join('\n').contains("20,00"));
    EXPECT_FALSE(l.join('\n').contains("Relatório de Contas a Pagar"));

    // The receivables alone, as the screen then shows them.
    fat.CheckedComboBox_Status->setChecked(0, false);
    doc.reset();
    ASSERT_TRUE(fat.Relatorio());
    pags = paginas("faturamento_receber");
    ASSERT_EQ(pags.size(), 1);
    EXPECT_FALSE(pags[0].join('\n').contains("Fornecedor Alfa"));
    linha(pags[0], "Total Geral (1 título) 555,00 0,00");
}
