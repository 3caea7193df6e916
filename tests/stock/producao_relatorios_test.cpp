// The production prints: each goes through the report engine with the company header, the
// rows of its dataset and its title; the order print runs two reports and leaves the order
// list on its last row.
#include "platform/report/documento.h"
#include "producao_fixture.h"
#include "stock/producao/forms/frm_mec_listaproducao.h"
#include "stock/producao/forms/frm_mec_oproducao.h"
#include "stock/producao/forms/saida_relatorio.h"

#include <QFile>
#include <QProcess>

// Catches each report before it reaches a window, turns it into a PDF and checks the text
// extracted from it, so the tests cover what ends up on the page and not just the dataset.
class RelatoriosProducaoTest : public ProducaoTest {
protected:
    void SetUp() override
    {
        ProducaoTest::SetUp();
        // The header lines are compared word for word further down, so a change here must be
        // repeated in the expected texts.
        TObj_DadosEmpresa& e = *Sistema_Global().PDadosEmpresa;
        e.nome = "Metalúrgica Exemplo";
        e.cnpj = "12.345.678/0001-95";
        e.telefone1 = "(11) 4000-1234";
        e.inscricao_estadual = "123456789";
        e.endereco = "Rua das Indústrias";
        e.numero = "100";
        e.bairro = "Distrito Industrial";
        e.cidade = "Jundiaí";
        e.uf = "SP";
        // Replaces the output step of the forms: a click on the report button stores the document
        // and its title here instead of showing them.
        producao::SaidaRelatorio() = [this](QWidget*, const zel::report::Documento& d, const QString& t) {
            saidas.append(d);
            titulos.append(t);
        };
    }
    void TearDown() override
    {
        // The stored function holds a pointer to this fixture, so it must be removed before the
        // fixture goes away.
        producao::SaidaRelatorio() = nullptr;
        ProducaoTest::TearDown();
    }
    // The PDF's text (kept as ZELMORA_SCREENSHOT_DIR/<nome>.pdf when set, to be looked at).
    QString texto(const zel::report::Documento& d, const QString& nome)
    {
        const QString pdf = dir->file(nome + ".pdf");
        zel::report::salvaPdf(d, pdf);
        if (const QString pasta = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR"); !pasta.isEmpty()) {
            // QFile::copy does not overwrite, so an earlier PDF of the same name has to go first.
            QFile::remove(pasta + "/" + nome + ".pdf");
            QFile::copy(pdf, pasta + "/" + nome + ".pdf");
        }
        QProcess p;
        // -layout keeps the columns of a row on one line, and "-" sends the text to standard
        // output. The program pdftotext must be installed for these tests.
        p.start("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Checks every part even after one is missing, and prints the whole text with each failure.
    static void contem(const QString& texto, std::initializer_list<const char*> partes)
    {
        for (const char* t : partes)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    }
    QList<zel::report::Documento> saidas;
    QStringList titulos;
};

// The figures follow one calculation: 5 Mesa x 2 Chapa = 10 reserved, less 3 in stock and 2
// ordered, leaves 5 to buy.
TEST_F(RelatoriosProducaoTest, PurchaseNeedsPrintTheirRowsWithTheCompanyHeader)
{
    produto(1, "0001", "Mesa", 11, "1");
    produto(10, "0010", "Chapa de aço");
    ordem(1, "2");
    item(1, 1, 1, 5, "0", "L1");
    ficha(1, 10, 2);
    movimento(10, 3, 0, 1.0, QDateTime::currentDateTime());
    ordemCompra(1, "2", 10, 2);
    // Takes the document straight from the report module, so no form or output step is involved.
    const QString t = texto(DM_MRP_RMec().RelatorioListaOC(dm()), "producao_listaoc");
    contem(t, {"Metalúrgica Exemplo", "CNPJ:12.345.678/0001-95", "Fone (11) 4000-1234",
               "Rua das Indústrias, 100, Distrito Industrial, Jundiaí-SP", "Relação de Ordem de Compra", "Chapa de aço",
               "10,0000", "3,0000", "2,0000", "5,0000", "OC Feita", "Página 1 de 1"});
}

TEST_F(RelatoriosProducaoTest, TheProductionListPrintsWhatTheListShows)
{
    produto(1, "0001", "Mesa de jantar", 11, "1");
    produto(2, "0002", "Cadeira", 11, "1");
    ordem(1, "2");
    item(1, 1, 1, 2, "0", "20260105000001", QDate(2026, 1, 5));
    item(2, 1, 2, 6, "1", "20260105000002", QDate(2026, 1, 6));
    // The form is created once the rows are stored, and its button prints both of them.
    TFrm_Mec_ListaProducao l;
    l.Btn_RelatorioClick();
    // Stops the test here if nothing was printed, since saidas[0] is read below.
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_EQ(titulos.value(0), "Lista Itens em Produção");
    const QString t = texto(saidas[0], "producao_lista_itens");
    contem(t, {"Metalúrgica Exemplo", "Lista Itens em Produção", "Mesa de jantar", "Cadeira", "20260105000002", "6,0000",
               "Itens: 2"});
}

// One click yields a single document holding two reports, the order and its quotation view.
TEST_F(RelatoriosProducaoTest, TheOrderPrintRunsTheOrderAndItsQuotationViewAndEndsOnTheLastOrder)
{
    parte(7, "Cliente Um");
    sql("UPDATE clientes_fornecedores_colaboradores SET end_nfe = 'Endereço 1', endereco1 = 'Av. Brasil', "
        "numero1 = '55', bairro1 = 'Centro', telefone1 = '(11) 5555-0000', email1 = 'compras@cliente.com.br' WHERE id = 7");
    parte(9, "Vendedor Nove", "vendedor");
    produto(1, "0001", "Mesa de jantar", 11, "1");
    ordem(1, "2", 7, QDate(2026, 2, 1));
    // A second order, so that the list has a row other than the printed one.
    ordem(2, "1", 7, QDate(2026, 2, 2));
    sql("UPDATE mrp_mec_oproducao SET id_vendedor = 9, frete = 'CIF', pagamento = '30 dias', total_produto = 500, "
        "total_orcamento = 500 WHERE id_orcamento = 1");
    // Written directly because item() takes no prices: 2 x 250 = 500, the same as the totals set
    // on the order.
    sql("INSERT INTO mrp_mec_oproducao_itens (id, id_orcamento, id_produto, quantidade, valor_unitario, total_produto, "
        "status, lote) VALUES (1, 1, 1, 2, 250, 500, '0', '20260105000009')");
    TFrm_Mec_OProducao f;
    // The print works from the list's current row, so order 1 is selected first.
    ASSERT_TRUE(dm().CDS_Mec_OProducao->locate("id_orcamento", 1));
    f.Btn_RelatorioClick();
    ASSERT_EQ(saidas.size(), 1);
    // recNo counts from zero: with two orders the last row is 1.
    EXPECT_EQ(dm().CDS_Mec_OProducao->recNo(), dm().CDS_Mec_OProducao->recordCount() - 1);
    const QString t = texto(saidas[0], "producao_ordem");
    // Some texts are put together or translated on the way: street, district and number become one
    // line, and status "2" prints as Aprovado.
    contem(t, {"Ordem de Produção", "Relatório de Orçamento", "Cliente Um", "Av. Brasil - Centro - N.55",
               "compras@cliente.com.br", "Aprovado", "Mesa de jantar", "20260105000009", "2,0000", "250,00", "500,00",
               "CIF", "30 dias", "INS. EST. 123456789"});
    // Two reports, each numbering its own pages.
    EXPECT_EQ(t.count("Página 1 de 1"), 2);
    // The order stores only seller id 9, so the name must have been looked up in the party table.
    contem(t, {"Vendedor Nove"});
}
