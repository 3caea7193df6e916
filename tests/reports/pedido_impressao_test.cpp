// The sales-order print: its datasets (item total less the discount, unit value, grid cells), the
// printed pages read back, and the mailing to a local SMTP sink with its two refusals.
#include "../commercial/comercial_fixture.h"
#include "base_ferramentas.h"

#include "app/config/codifica.h"
#include "app/db/dm_bd.h"
#include "reports/base/relatorio_base.h"
#include "reports/pedido/relatorio_impressao_venda.h"
#include "support/test_certs.h"
#include "support/tls_server.h"

#include <QDir>
#include <QFile>

using relatorios::DMRelatorioComercial;
using relatorios::TfrmRelatorioBase;
using relatorios::TfrmRelatorioImpressaoVenda;
namespace rp = zel::report;
namespace zr = zeltest::relatorios;

namespace pedido_impressao_test {

class PedidoImpressaoTest : public ComercialTest {
protected:
    void SetUp() override
    {
        ComercialTest::SetUp();
        // Mail goes to the sink, trusted through the test CA.
        zel::settings::IniFile ini(dir->file("config.ini"));
        ini.writeString("EMAIL", "arquivo_ca", zeltest::gravarCA(dir->path()));
        DestruirDM_Bd();
        CriarDM_Bd();
        DM_Bd().base_dados = database;
        ASSERT_TRUE(DM_Bd().Conecta(true, true));

        exec("INSERT INTO transportadoras (codigo, nome) VALUES (5, 'Transportes Rápidos')");
        exec("INSERT INTO CONDICAO_PAGAMENTO (CDP_ID, CDP_DESCRICAO) VALUES (3, '30/60 dias')");
        exec("INSERT INTO VENDA (VND_ID, VND_NUMERO, VND_NUMERO_CLIENTE, VND_PRT_CLIENTE_ID, VND_FUN_ID, "
             "VND_PRT_TRANSPORTADORA_ID, VND_CDP_ID, VND_TIPO, VND_DATA_CADASTRO, VND_DATA_ENTREGA, VND_TIPO_FRETE, "
             "VND_OBSERVACAO) VALUES (42, 'PV-0042', 'OC-777', 10, 20, 5, 3, 'A', '2026-03-10', '2026-03-20', 1, "
             "'Entregar pela manhã')");
        // 1: 10 x 5,00 less 2,00 discount plus 10% IPI = 53,00; 2: quantity 0; 3: grid item with a remark.
        exec("INSERT INTO VENDA_ITEM (VNI_ID, VNI_ITEM, VNI_VND_ID, VNI_PTR_ID, VNI_QUANTIDADE, VNI_VALOR_UNITARIO, "
             "VNI_DESCONTO, VNI_PERCENTUAL_IPI, VNI_FRETE, VNI_OBSERVACAO) VALUES "
             "(4201, 1, 42, 100, 10, 5, 2, 10, NULL, NULL), "
             "(4202, 2, 42, 101, 0, 7, NULL, NULL, 1.5, NULL), "
             "(4203, 3, 42, 102, 4, 2.5, NULL, NULL, NULL, 'Embalar separado')");
        exec("UPDATE materia_prima SET PTR_UTILIZAR_GRADE = 'S' WHERE id = 102");
        exec("INSERT INTO GRADE_LINHA (grl_id, grl_grd_id, grl_sigla) VALUES (1, 1, 'AZ')");
        exec("INSERT INTO GRADE_COLUNA (grc_id, grc_grd_id, grc_sigla) VALUES (1, 1, 'P'), (2, 1, 'M')");
        exec("INSERT INTO VENDA_ITEM_GRADE (VIG_VNI_ID, VIG_GRL_ID, VIG_GRC_ID, VIG_QUANTIDADE) VALUES "
             "(4203, 1, 2, 1), (4203, 1, 1, 3)");
        TfrmRelatorioBase::SaidaVisualizacao() = [this](const rp::Documento& d, QWidget*) { doc = d; };
    }
    void TearDown() override
    {
        TfrmRelatorioBase::SaidaVisualizacao() = nullptr;
        relatorios::DestruirDMRelatorioComercial();
        ComercialTest::TearDown();
    }
    void parametros(const QVariant& pasta, int porta)
    {
        exec("INSERT INTO PARAMETRO_VENDA (PVN_ID, PVN_EMAIL_CAMINHO_SALVAR, PVN_EMAIL_CORPO, PVN_EMAIL_HOST, "
             "PVN_EMAIL_USERNAME, PVN_EMAIL_PASSWORD, PVN_EMAIL_PORT, PVN_EMAIL_IS_HTML, PVN_EMAIL_READ_CONFIRMATION, "
             "PVN_EMAIL_SSL, PVN_EMAIL_TSL) VALUES (1, :pasta, 'Pedido @CODIGO de @NOME_CLIENTE', '127.0.0.1', "
             "'vendas@zelmora.com.br', :senha, :porta, 'N', 'N', 'S', 'N')",
             {{"pasta", pasta}, {"senha", TUtil::Codifica("C", "s3nha")}, {"porta", QString::number(porta)}});
    }
    std::optional<rp::Documento> doc;
};

TEST_F(PedidoImpressaoTest, ItemFiguresSubtractTheDiscountAndGridItemsListTheirCells)
{
    TfrmRelatorioImpressaoVenda f;
    f.Executar(42, true);
    auto& itens = *DMRelatorioComercial().cdsVendaItem;
    ASSERT_EQ(itens.recordCount(), 3);
    itens.first();
    EXPECT_NEAR(itens.value("TOTAL").toDouble(), 53.0, 1e-9);   // 50 - 2 + 10% of 50
    EXPECT_NEAR(itens.value("UNITARIO").toDouble(), 5.3, 1e-9);
    EXPECT_EQ(itens.value("GRADE").toString(), "");
    itens.next();
    EXPECT_NEAR(itens.value("TOTAL").toDouble(), 1.5, 1e-9);   // quantity 0: the freight still counts
    EXPECT_TRUE(itens.value("UNITARIO").isNull());
    itens.next();
    EXPECT_EQ(itens.value("GRADE").toString(), "AZ - M - 1,00; AZ - P - 3,00; ");
    auto& venda = *DMRelatorioComercial().cdsVenda;
    EXPECT_EQ(venda.value("VND_TIPO").toString(), "ABERTO");
    EXPECT_EQ(venda.value("VND_TIPO_FRETE").toString(), "1 - POR CONTA DO DESTINATÁRIO/REMETENTE");
    EXPECT_EQ(venda.value("PRR_NOME").toString(), venda.value("NOME_CLIENTE").toString());
}

TEST_F(PedidoImpressaoTest, ThePrintShowsTheOrderItsItemsGridAndRemarkLinesAndTotals)
{
    exec("UPDATE empresa SET nome = 'Zelmora Demo' WHERE id = 1");
    TfrmRelatorioImpressaoVenda f;
    f.Executar(42, true);
    ASSERT_TRUE(doc.has_value());
    const QString pdf = dir->file("pedido_42.pdf");
    rp::salvaPdf(*doc, pdf);
    zr::guardarParaVer(pdf);
    const auto paginas = zr::paginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 1);
    const QString t = paginas[0].join('\n');
    for (const char* s : {"Zelmora Demo", "Venda: 42", "Data de Cadastro: 10/03/2026", "Número: PV-0042",
                          "Número do Cliente: OC-777", "Razão Social: Mercado Bom Preço", "Comprador:",
                          "Parafuso sextavado 1/4", "10,0000", "5,30", "53,00", "Grade: AZ - M - 1,00; AZ - P - 3,00;",
                          "Observação: Embalar separado", "R$ 64,50", "Vendedor: Carlos Vendedor",
                          "Transportadora: Transportes Rápidos", "1 - POR CONTA DO DESTINATÁRIO/REMETENTE",
                          "Condição de Pagamento: 30/60 dias", "Entregar pela manhã", "1/1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // Under "Unitário" no sum is printed: 5,30 + 2,50 of different products adds up to nothing.
    EXPECT_FALSE(t.contains("7,80")) << t.toStdString();
    EXPECT_EQ(t.count("R$ "), 1);   // the order's total alone
    // Only the grid item prints grid and remark lines.
    EXPECT_EQ(t.count("Grade:"), 1);
    EXPECT_EQ(t.count("Observação:"), 2);   // the item's and the order's
}

TEST_F(PedidoImpressaoTest, MailingOrder42SendsItsPdfToTheCustomer)
{
    zeltest::SmtpSink sink(zeltest::certificadosTeste());
    const QString pasta = dir->path() + "/pedidos/";
    parametros(pasta, sink.porta());
    exec("UPDATE clientes_fornecedores_colaboradores SET email_comercial = 'gerencia@bompreco.com.br' WHERE id = 10");
    TfrmRelatorioImpressaoVenda f;
    f.Executar(42, false);
    const auto msgs = sink.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_TRUE(msgs[0].dados.contains("Subject: Venda/Pedido: 00000042")) << msgs[0].dados.left(600).toStdString();
    EXPECT_TRUE(msgs[0].dados.contains("filename=\"42.pdf\""));
    EXPECT_TRUE(msgs[0].dados.contains("JVBERi0"));   // the attachment is a PDF
    // The body template filled from the order (the text part travels in base 64).
    const QString cliente = DMRelatorioComercial().cdsVenda->value("NOME_CLIENTE").toString();
    EXPECT_TRUE(cliente.startsWith("Mercado Bom Preço"));
    EXPECT_TRUE(msgs[0].dados.contains(QString("Pedido 42 de " + cliente).toUtf8().toBase64()));
    EXPECT_EQ(msgs[0].usuario, "vendas@zelmora.com.br");
    EXPECT_EQ(msgs[0].senha, "s3nha");
    EXPECT_TRUE(msgs[0].destinatarios.contains("<compras@bompreco.com.br>"));
    EXPECT_TRUE(msgs[0].destinatarios.contains("<gerencia@bompreco.com.br>"));   // blind copy
    EXPECT_FALSE(msgs[0].dados.contains("gerencia@bompreco.com.br"));
    ASSERT_TRUE(QFile::exists(pasta + "42.pdf"));
    EXPECT_TRUE(zr::textoPdf(pasta + "42.pdf").contains("Venda: 42"));
    EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8("Email enviado com sucesso!\n\nE-mail enviado para "
                                                             "compras@bompreco.com.br; cópia oculta para "
                                                             "gerencia@bompreco.com.br. Anexos: 42.pdf.")});
    EXPECT_FALSE(doc.has_value());   // mailing shows no preview
}

TEST_F(PedidoImpressaoTest, MailingStopsWithoutACustomerEmailOrAFolderAndPrintingStillWorks)
{
    zeltest::SmtpSink sink(zeltest::certificadosTeste());
    const struct {
        const char* email;
        QVariant pasta;
        const char* aviso;
    } casos[] = {
        {"", QVariant(dir->path() + "/pedidos/"), "Não existe email cadastrado no cliente. Favor verificar."},
        {"compras@bompreco.com.br", QVariant(""),
         "O caminho para salvar o PDF do orçamento está em branco. Favor preencher em: "
         "Configuração/Orçamento/Email/Caminho. Favor verificar."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aviso);
        exec("DELETE FROM PARAMETRO_VENDA");
        parametros(c.pasta, sink.porta());
        exec("UPDATE clientes_fornecedores_colaboradores SET email1 = :e WHERE id = 10", {{"e", c.email}});
        dialogs.clear();
        TfrmRelatorioImpressaoVenda f;
        f.Executar(42, false);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_TRUE(sink.mensagens().isEmpty());
        EXPECT_FALSE(QDir(dir->path() + "/pedidos").exists());
        f.Executar(42, true);
        EXPECT_TRUE(doc.has_value());
        doc.reset();
    }
}

} // namespace pedido_impressao_test
