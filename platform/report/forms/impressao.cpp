#include "platform/report/forms/impressao.h"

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
    QPainter p;
    if (!p.begin(&pr)) throw ErroRelatorio(QStringLiteral("Não foi possível usar a impressora %1.").arg(pr.printerName()));
    for (int i = de; i <= ate; ++i) {
        if (i > de) {
            pr.setPageLayout(layoutDe(doc.paginas[i - 1]));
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
    if (!op.impressora.isEmpty()) {
        if (QPrinterInfo::printerInfo(op.impressora).isNull())
            throw ErroRelatorio(QStringLiteral("Impressora não encontrada: %1").arg(op.impressora));
        pr.setPrinterName(op.impressora);
    }
    pr.setCopyCount(std::max(1, op.copias));
    pr.setDocName(op.nomeTrabalho.isEmpty() ? doc.info.titulo : op.nomeTrabalho);
    if (op.primeiraPagina > 0) {
        pr.setPrintRange(QPrinter::PageRange);
        pr.setFromTo(op.primeiraPagina, op.ultimaPagina > 0 ? op.ultimaPagina : doc.quantidadePaginas());
    }
    desenhaNaImpressora(pr, doc);
}

void visualiza(const Documento& doc, QWidget* pai) {
    QPrinter pr(QPrinter::HighResolution);
    if (!doc.paginas.isEmpty()) pr.setPageLayout(layoutDe(doc.paginas.first()));
    pr.setDocName(doc.info.titulo);
    QPrintPreviewDialog dlg(&pr, pai);
    dlg.setWindowTitle(doc.info.titulo.isEmpty() ? QStringLiteral("Visualizar impressão") : doc.info.titulo);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&doc](QPrinter* p) { desenhaNaImpressora(*p, doc); });
    dlg.exec();
}

}  // namespace zel::report
