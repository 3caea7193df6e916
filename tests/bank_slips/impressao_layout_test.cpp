// The slip layouts on the report engine: pages, booklet instalments, the bar code as printed.
#include "bank_slips/impressao/layout_boleto.h"
#include "platform/report/documento.h"
#include "support/test_support.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using boleto_impressao::BoletoImpresso;
using namespace zel::report;

namespace impressao_layout_test {

// A code with a valid FEBRABAN layout (bank 237, currency 9, general digit, factor, amount).
const QString kCodigo = QStringLiteral("23791100000012345091234000000012345600012340");

BoletoImpresso boleto(int n, int total)
{
    BoletoImpresso b;
    b.CaixaBanco = QStringLiteral("237-2");
    b.CodigoBarras = kCodigo;
    b.LinhaDigitavel = QStringLiteral("23790.91231 40000.000010 23456.000121 1 10000000012345");
    b.LocalPagamento = QStringLiteral("Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso");
    b.Vencimento = QStringLiteral("10/04/2025");
    b.LinhaCedente = QStringLiteral("Zelmora Indústria Ltda - CNPJ: 11.222.333/0001-81");
    b.EnderecoCedente = QStringLiteral("Rua das Flores 100 Centro Curitiba PR 80000000");
    b.NossoNumero = QStringLiteral("09/00000000123-P");
    b.Valor = b.ValorSempre = QStringLiteral("123,45");
    b.Mensagens = {QStringLiteral("Nota Fiscal: 77 - Parcela: %1").arg(n), QStringLiteral("Cobrar juros de R$ 0,50 por dia de atraso")};
    b.NomeSacado = QStringLiteral("Cliente Exemplo");
    b.Parcela = QStringLiteral("%1 / %2").arg(n, 3, 10, QLatin1Char('0')).arg(total, 3, 10, QLatin1Char('0'));
    return b;
}

QStringList textos(const Pagina& p)
{
    QStringList t;
    for (const Item& i : p.itens)
        if (i.tipo == Item::Tipo::Texto)
            t << i.texto;
    return t;
}

// Decodes the bar codes of a PDF page with zbarimg (rendered at 300 dpi by pdftoppm).
QStringList decodificar(const zeltest::TempDir& dir, const QString& pdf)
{
    const QString base = dir.file(QStringLiteral("pagina"));
    EXPECT_EQ(zeltest::runProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                               QStringLiteral("300"), QStringLiteral("-f"),
                                                               QStringLiteral("1"), QStringLiteral("-l"),
                                                               QStringLiteral("1"), pdf, base}),
              0);
    QString png = base + QStringLiteral("-1.png");
    if (!QFile::exists(png))
        png = base + QStringLiteral("-01.png");
    QByteArray saida;
    zeltest::runProgram(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png}, &saida);
    return QString::fromLatin1(saida).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(ImpressaoLayout, BoletoPadraoUmaPaginaPorBoletoComRecibosEComprovante)
{
    QList<BoletoImpresso> lista{boleto(1, 2), boleto(2, 2)};
    for (bool entrega : {false, true}) {
        auto rel = boleto_impressao::MontarLayoutBoleto(lista, entrega, QString(), QStringLiteral("Boleto"));
        const Documento doc = renderiza(*rel);
        ASSERT_EQ(doc.quantidadePaginas(), 2) << entrega;
        for (const Pagina& p : doc.paginas) {
            const QStringList t = textos(p);
            EXPECT_TRUE(t.contains(QStringLiteral("Recibo do Pagador")));
            EXPECT_TRUE(t.contains(QStringLiteral("Autenticação Mecânica - Ficha de Compensação")));
            EXPECT_EQ(t.contains(QStringLiteral("Comprovante de Entrega")), entrega);
            EXPECT_TRUE(t.contains(QStringLiteral("23790.91231 40000.000010 23456.000121 1 10000000012345")));
            // the amount is on the receipt and on the slip; the cheque texts on the receipt only
            EXPECT_EQ(t.count(QStringLiteral("123,45")), entrega ? 3 : 2);
            EXPECT_EQ(t.count(QStringLiteral("Recebimento através do cheque número")), 1);
        }
        EXPECT_TRUE(textos(doc.paginas[1]).contains(QStringLiteral("Nota Fiscal: 77 - Parcela: 2")));
    }
}

TEST(ImpressaoLayout, CarneDeDozeParcelasNumeradasDe001a012)
{
    QList<BoletoImpresso> lista;
    for (int i = 1; i <= 12; ++i)
        lista << boleto(i, 12);
    auto rel = boleto_impressao::MontarBoletoCarne(lista, QStringLiteral("Carnê"));
    const Documento doc = renderiza(*rel);
    // several slips share a page
    EXPECT_LT(doc.quantidadePaginas(), 12);
    QStringList parcelas;
    for (const Pagina& p : doc.paginas)
        for (const QString& t : textos(p))
            if (QRegularExpression(QStringLiteral("^\\d{3} / \\d{3}$")).match(t).hasMatch())
                parcelas << t;
    QStringList esperadas;
    for (int i = 1; i <= 12; ++i) {
        const QString p = QStringLiteral("%1 / 012").arg(i, 3, 10, QLatin1Char('0'));
        esperadas << p << p;   // on the stub and on the slip
    }
    EXPECT_EQ(parcelas, esperadas);
}

TEST(ImpressaoLayout, CodigoDeBarrasDoPdfLidoPorLeitorIndependente)
{
    zeltest::TempDir dir;
    for (bool carne : {false, true}) {
        auto rel = carne ? boleto_impressao::MontarBoletoCarne({boleto(1, 1)}, QStringLiteral("Carnê"))
                         : boleto_impressao::MontarLayoutBoleto({boleto(1, 1)}, false, QString(), QStringLiteral("Boleto"));
        const QString pdf = dir.file(carne ? QStringLiteral("carne.pdf") : QStringLiteral("boleto.pdf"));
        salvaPdf(renderiza(*rel), pdf);
        EXPECT_EQ(decodificar(dir, pdf), QStringList{kCodigo}) << carne;
    }
}

TEST(ImpressaoLayout, ImagensDasPaginasParaConferencia)
{
    // With ZELMORA_SCREENSHOT_DIR set, the pages are saved there to be looked at.
    const QString destino = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (destino.isEmpty())
        GTEST_SKIP() << "ZELMORA_SCREENSHOT_DIR not set";
    QList<BoletoImpresso> lista{boleto(1, 3), boleto(2, 3), boleto(3, 3)};
    lista[0].Orientacoes = {QStringLiteral("SAC Bradesco 0800 704 8383")};
    salvaPdf(renderiza(*boleto_impressao::MontarLayoutBoleto(lista, true, QString(), QStringLiteral("Boleto"))),
             destino + QStringLiteral("/boleto_entrega.pdf"));
    salvaPdf(renderiza(*boleto_impressao::MontarBoletoCarne(lista, QStringLiteral("Carnê"))),
             destino + QStringLiteral("/boleto_carne.pdf"));
}

} // namespace impressao_layout_test
