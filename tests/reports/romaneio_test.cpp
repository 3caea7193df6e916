// The packing-list print: one block per recipient with its invoice numbers, the products summed
// over the chosen invoices, the delivery date and the driver; and the commercial screen's print.
#include "commercial/romaneio/romaneio.h"
#include "listagem_fixture.h"
#include "reports/listagens/romaneio_impressao.h"

using namespace relatorios::listagens;

class ListagemRomaneioTest : public ListagemTest {
protected:
    void SetUp() override
    {
        ListagemTest::SetUp();
        pessoa(1, "Alfa Mercado", "cliente");
        pessoa(2, "Beta Comércio", "cliente");
        produto(10, "P10", "Arroz 5 kg");
        produto(11, "P11", "Feijão 1 kg");
        nota(101, "15", 1, 1, "F", QDate(2024, 3, 1));
        item(1, 101, 1, 10, 10, 200);
        nota(102, "16", 1, 1, "F", QDate(2024, 3, 1));
        item(2, 102, 1, 10, 5, 100);
        item(3, 102, 2, 11, 3, 27);
        nota(103, "17", 2, 1, "F", QDate(2024, 3, 2));
        item(4, 103, 1, 11, 2, 18);
        nota(104, "18", 2, 1, "F", QDate(2024, 3, 2));   // not chosen
        item(5, 104, 1, 11, 99, 891);
    }
};

TEST_F(ListagemRomaneioTest, RecipientsCarryTheirInvoiceNumbersAndProductsAreSummed)
{
    const QString ids = QStringLiteral("101,102,103");
    const auto destinatarios = DestinatariosRomaneio(ids);
    ASSERT_EQ(destinatarios.size(), 2);
    EXPECT_EQ(destinatarios[0].value("PRT_NOME").toString(), QStringLiteral("Alfa Mercado"));
    EXPECT_EQ(destinatarios[0].value("NUMERO_NF").toString(), QStringLiteral("000015,000016"));
    EXPECT_EQ(destinatarios[1].value("NUMERO_NF").toString(), QStringLiteral("000017"));
    const auto itens = ItensRomaneio(ids);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_DOUBLE_EQ(itens[0].value("QUANTIDADE").toDouble(), 15);   // 10 + 5 of the same product
    EXPECT_DOUBLE_EQ(itens[1].value("QUANTIDADE").toDouble(), 5);

    // Text in the list that is no id is no invoice; it never reaches the statement.
    EXPECT_EQ(DestinatariosRomaneio(QStringLiteral("103,1) OR (1=1")).size(), 1);
    EXPECT_TRUE(ItensRomaneio(QString()).isEmpty());

    const auto doc = ImprimirRomaneio(ids, QDate(2024, 3, 5), QStringLiteral("João Motorista"));
    const QString texto = textoPdf(doc);
    for (const char* t : {"Zelmora Metais", "Data da Entrega", "05/03/2024", "Motorista", "João Motorista", "Entregas",
                          "Razão Social:", "Alfa Mercado", "Notas Fiscais:", "000015,000016", "Assinatura:", "Itens",
                          "Quantidade", "Arroz 5 kg", "15,00", "contato@zelmora.com.br", "1/1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    EXPECT_LT(texto.indexOf(QStringLiteral("000015,000016")), texto.indexOf(QStringLiteral("000017")));
    EXPECT_FALSE(texto.contains(QStringLiteral("000018")));
    const auto linhas = linhasXlsx(doc);
    EXPECT_EQ(com(linhas, QStringLiteral("Arroz 5 kg")).value(0), (QStringList{"P10", "Arroz 5 kg", "UN", "15"}));
}

TEST_F(ListagemRomaneioTest, ThePackingListScreenPrintsThisPackingListOnceInstalled)
{
    InstalarRomaneio();
    const auto doc = romaneio::ImpressaoInstalada()(QStringLiteral("103"), QStringLiteral("Maria"), QDate(2024, 3, 6));
    romaneio::ImpressaoInstalada() = romaneio::ImpressaoRomaneio;
    const QString texto = textoPdf(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("Beta Comércio")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Assinatura:")));
    EXPECT_TRUE(texto.contains(QStringLiteral("06/03/2024")));
}
