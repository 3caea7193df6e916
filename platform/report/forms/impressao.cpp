#include "platform/report/forms/impressao.h"

#include "platform/sys/system.h"
#include "platform/sys/arquivo_em_gravacao.h"

#include <QDir>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace zel::report {

namespace {

QPageLayout layoutDe(const Pagina& pg) {
    const double a = std::min(pg.tamanho.width(), pg.tamanho.height());
    const double b = std::max(pg.tamanho.width(), pg.tamanho.height());
    return QPageLayout(QPageSize(QSizeF(a, b), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       pg.tamanho.width() > pg.tamanho.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Draws the pages in the printer's range; the page's (0,0) is the paper's corner.
void desenhaNaImpressora(QPrinter& pr, const Documento& doc) {
    int de = 1, ate = doc.quantidadePaginas();
    if (pr.printRange() == QPrinter::PageRange && pr.fromPage() > 0) {
        de = std::max(1, pr.fromPage());
        ate = std::min(ate, pr.toPage() > 0 ? pr.toPage() : ate);
    }
    if (de > ate) return;
    pr.setFullPage(true);
    pr.setPageLayout(layoutDe(doc.paginas[de - 1]));
    // Printed to a file (a slip, a list of customers as a PDF): the file is the user's alone, made
    // so before Qt writes it. The preview draws through its own engine and writes nothing: no
    // empty file is left for a document only looked at.
    const bool arquivo = pr.outputFormat() == QPrinter::PdfFormat && !pr.outputFileName().isEmpty() &&
                         pr.paintEngine() && pr.paintEngine()->type() == QPaintEngine::Pdf;
    if (arquivo && !sys::prepararArquivoPrivado(pr.outputFileName()))
        throw ErroRelatorio(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(pr.outputFileName()));
    QPainter p;
    if (!p.begin(&pr)) throw ErroRelatorio(QStringLiteral("Não foi possível usar a impressora %1.").arg(pr.printerName()));
    for (int i = de; i <= ate; ++i) {
        if (i > de) {
            // a printer keeps its paper for the whole job: pages of another size are drawn
            // from the corner of the first page's paper
            pr.newPage();
        }
        desenhaPagina(p, doc.paginas[i - 1], pr.resolution() / 25.4);
    }
    p.end();
}

}  // namespace

void imprime(const Documento& doc, const OpcoesImpressao& op) {
    if (doc.paginas.isEmpty()) return;
    QPrinter pr(QPrinter::HighResolution);
    if (!op.arquivo.isEmpty()) {
        pr.setOutputFormat(QPrinter::PdfFormat);
        pr.setOutputFileName(op.arquivo);
    } else if (!op.impressora.isEmpty()) {
        if (QPrinterInfo::printerInfo(op.impressora).isNull())
            throw ErroRelatorio(QStringLiteral("Impressora não encontrada: %1").arg(op.impressora));
        pr.setPrinterName(op.impressora);
    }
    if (op.arquivo.isEmpty() && pr.outputFormat() == QPrinter::NativeFormat && !pr.isValid())
        throw ErroRelatorio(QStringLiteral("Nenhuma impressora disponível."));
    pr.setCopyCount(std::max(1, op.copias));
    pr.setDocName(op.nomeTrabalho.isEmpty() ? doc.info.titulo : op.nomeTrabalho);
    if (op.primeiraPagina > 0) {
        pr.setPrintRange(QPrinter::PageRange);
        pr.setFromTo(op.primeiraPagina, op.ultimaPagina > 0 ? op.ultimaPagina : doc.quantidadePaginas());
    }
    desenhaNaImpressora(pr, doc);
}

QString pastaDeDocumentos() { return zel::sys::userDocumentsDir(); }

QString nomeDeArquivo(const QString& titulo) {
    QString r;
    for (QChar c : titulo) {
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char(' ');
        r += c;
    }
    r = r.simplified();
    return r.isEmpty() ? QStringLiteral("relatorio") : r;
}

VisualizacaoRelatorio::VisualizacaoRelatorio(Documento doc, QWidget* pai)
    : QPrintPreviewDialog(pai), doc_(std::move(doc)) {
    if (!doc_.paginas.isEmpty()) printer()->setPageLayout(layoutDe(doc_.paginas.first()));
    // The print dialog proposes the document's name as the file to print to: a name a file can
    // take, and, with no printer to choose, a PDF in the user's documents folder.
    const QString nome = nomeDeArquivo(doc_.info.titulo);
    printer()->setDocName(nome);
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer()->setOutputFileName(QDir(pastaDeDocumentos()).filePath(nome + QStringLiteral(".pdf")));
    setWindowTitle(doc_.info.titulo.isEmpty() ? QStringLiteral("Visualizar impressão") : doc_.info.titulo);
    resize(900, 700);
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { desenhaNaImpressora(*p, doc_); });
}

void visualiza(const Documento& doc, QWidget* pai) {
    VisualizacaoRelatorio dlg(doc, pai);
    dlg.exec();
}

}  // namespace zel::report
