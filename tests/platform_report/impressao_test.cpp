// Printer and preview outputs (offscreen; the printer writes a PDF file).
#include "ferramentas.h"
#include "platform/report/forms/impressao.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace zel::report;
using namespace zeltest::relatorio;

namespace {

Documento cincoPaginas() {
    Relatorio r;
    r.info.titulo = QStringLiteral("Listagem de clientes");
    r.pagina.orientacao = Orientacao::Paisagem;
    Banda& cab = r.cabecalhoPagina(12);
    cab.rotulo(0, 2, 277, 8, QStringLiteral("Listagem de clientes"), Fonte{.pontos = 14, .negrito = true}, Alinhamento::Centro);
    r.registros(5);
    Banda& d = r.detalhe(150);
    d.retangulo(0, 0, 277, 145, Caneta{.largura = 0.3});
    d.campo(5, 5, 200, 8, [&r] { return QStringLiteral("Cliente %1").arg(r.registroAtual() + 1); }, Fonte{.pontos = 16});
    r.rodapePagina(8).sistema(0, 2, 277, 5, QStringLiteral("Página {pagina} de {paginas}"));
    return renderiza(r);
}

}  // namespace

TEST(Impressao, FaixaDePaginasVaiParaAImpressora) {
    const Documento doc = cincoPaginas();
    ASSERT_EQ(doc.quantidadePaginas(), 5);
    zeltest::TempDir tmp;
    OpcoesImpressao op;
    op.arquivo = tmp.file(QStringLiteral("impresso.pdf"));
    op.primeiraPagina = 2;
    op.ultimaPagina = 3;
    imprime(doc, op);
    const auto info = infoPdf(op.arquivo);
    EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("2"));
    EXPECT_TRUE(info.value(QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595")))
        << info.value(QStringLiteral("Page size")).toStdString();
    const QStringList pgs = paginasTexto(op.arquivo);
    ASSERT_EQ(pgs.size(), 2);
    EXPECT_TRUE(pgs[0].contains(QStringLiteral("Cliente 2")));
    EXPECT_TRUE(pgs[0].contains(QStringLiteral("Página 2 de 5")));
    EXPECT_TRUE(pgs[1].contains(QStringLiteral("Página 3 de 5")));
    // the page is drawn from the paper's corner, as in the PDF output
    EXPECT_NEAR(palavra(palavras(op.arquivo), QStringLiteral("Cliente")).xMin, 10 + 5, 1.0);

    OpcoesImpressao errada;
    errada.impressora = QStringLiteral("Impressora que não existe");
    try {
        imprime(doc, errada);
        ADD_FAILURE();
    } catch (const ErroRelatorio& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Impressora não encontrada: Impressora que não existe"));
    }
}

TEST(Impressao, VisualizacaoMostraTodasAsPaginas) {
    VisualizacaoRelatorio dlg(cincoPaginas());
    dlg.show();
    QApplication::processEvents();
    auto* w = dlg.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pageCount(), 5);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Listagem de clientes"));
    EXPECT_EQ(dlg.printer()->pageLayout().orientation(), QPageLayout::Landscape);
    if (const QByteArray destino = qgetenv("ZEL_RELATORIO_CAPTURA"); !destino.isEmpty())
        dlg.grab().save(QString::fromLocal8Bit(destino));
    dlg.close();
}

// A document only looked at leaves no file behind, even with a PDF file as its printer; printed
// from the preview, the file is written whole and is the user's alone.
TEST(Impressao, VisualizacaoSoGravaOArquivoAoImprimir) {
    zeltest::TempDir tmp;
    const QString arquivo = tmp.file(QStringLiteral("Listagem de clientes.pdf"));
    VisualizacaoRelatorio dlg(cincoPaginas());
    dlg.printer()->setOutputFormat(QPrinter::PdfFormat);
    dlg.printer()->setOutputFileName(arquivo);
    dlg.show();
    QApplication::processEvents();
    auto* w = dlg.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(w, nullptr);
    w->updatePreview();
    QApplication::processEvents();
    EXPECT_EQ(w->pageCount(), 5);
    EXPECT_FALSE(QFileInfo::exists(arquivo));

    w->print();
    EXPECT_EQ(infoPdf(arquivo).value(QStringLiteral("Pages")), QStringLiteral("5"));
    EXPECT_EQ(QFile::permissions(arquivo) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    dlg.close();
}

// The slip's title names its bank account ("Ag:", "Conta:"): the file the print dialog proposes
// holds no character a file name cannot take and, with no printer, lies in the documents folder.
TEST(Impressao, ArquivoPropostoTemNomeDeArquivoValido) {
    const struct {
        const char* titulo;
        const char* nome;
    } casos[] = {
        {"Boleto - Itaú Ag:1234-5 Conta:5678-9", "Boleto - Itaú Ag 1234-5 Conta 5678-9"},
        {"Vendas 01/12/2026 a 31/12/2026", "Vendas 01 12 2026 a 31 12 2026"},
        {"a\\b*c?\"d<e>f|g", "a b c d e f g"},
        {"", "relatorio"},
        {":/", "relatorio"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(nomeDeArquivo(QString::fromUtf8(c.titulo)), QString::fromUtf8(c.nome)) << c.titulo;

    Documento d = cincoPaginas();
    d.info.titulo = QStringLiteral("Boleto - Itaú Ag:1234-5 Conta:5678-9");
    VisualizacaoRelatorio dlg(d);
    EXPECT_EQ(dlg.windowTitle(), d.info.titulo);
    EXPECT_EQ(dlg.printer()->docName(), QStringLiteral("Boleto - Itaú Ag 1234-5 Conta 5678-9"));
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QFileInfo f(dlg.printer()->outputFileName());
        EXPECT_EQ(f.fileName(), QStringLiteral("Boleto - Itaú Ag 1234-5 Conta 5678-9.pdf"));
        QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (pasta.isEmpty() || !QDir(pasta).exists())
            pasta = QDir::homePath();
        EXPECT_EQ(f.absolutePath(), QDir(pasta).absolutePath());
    }
}
