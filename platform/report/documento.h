#pragma once
// A laid-out report: the display list of every page, in millimetres from the page's top-left
// corner, and the outputs that draw it. Laying out runs the record sources and callbacks once;
// drawing the same document again (PDF, then preview, then printer) does not.
//
//   Documento doc = renderiza(rel);                 // one report
//   Documento doc = renderiza({&danfe, &evento});   // one job, page numbers restart per report
//   salvaPdf(doc, "/tmp/x.pdf");
#include "platform/report/relatorio.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

namespace zel::report {

// One drawing instruction of a page.
struct Item {
    enum class Tipo { Texto, Linha, Retangulo, Imagem } tipo = Tipo::Texto;
    QRectF caixa;               // mm; Linha: from topLeft to bottomRight
    // Texto: one line each; justified lines carry their words' x offsets
    QString texto;
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    double rotacao = 0;         // degrees, anticlockwise, about the centre of `caixa`
    // Linha / Retangulo
    Caneta caneta;
    QColor preenchimento = QColor(Qt::transparent);
    // Imagem
    QImage imagem;
};

// One printed band, as the spreadsheet output reads it: its kind and its texts left to right.
struct LinhaImpressa {
    TipoBanda tipo;
    QStringList textos;
};

struct Pagina {
    QSizeF tamanho;             // mm, as printed (landscape already swapped)
    Orientacao orientacao = Orientacao::Retrato;
    int numero = 1;             // within its report
    int total = 1;              // pages of its report
    int documento = 0;          // index of its report in a composite job
    QList<Item> itens;
    QList<LinhaImpressa> linhas;
};

struct Documento {
    InfoDocumento info;         // from the first report
    QList<Pagina> paginas;
    int quantidadePaginas() const { return int(paginas.size()); }
};

// Lays out a report (or several, one after the other, each with its own page numbers).
Documento renderiza(Relatorio& relatorio);
Documento renderiza(const QList<Relatorio*>& relatorios);

// --- outputs (widget-free; the printer and the preview are in platform/report/forms) ---------

// PDF through QPdfWriter, with title, author, creator, subject and keywords in its information.
// Throws ErroRelatorio when the file cannot be written.
void salvaPdf(const Documento& doc, const QString& arquivo);
QByteArray pdf(const Documento& doc);

// HTML: one block per page, items placed absolutely in millimetres; images inline.
QString html(const Documento& doc);
void salvaHtml(const Documento& doc, const QString& arquivo);

// Spreadsheet (.xlsx, libxlsxwriter) of a listing: the first column header printed becomes the
// heading row, then every detail band is a row with its texts left to right (numbers in
// Brazilian format become numeric cells). Throws ErroRelatorio on failure.
void salvaXlsx(const Documento& doc, const QString& arquivo, const QString& nomePlanilha = QStringLiteral("Relatorio"));

// A page drawn at `dpi` on a white image (preview thumbnails, tests).
QImage imagemPagina(const Documento& doc, int indice, double dpi = 96.0);

// Draws a page on any painter whose device has the page's size; `pontosPorMm` is the device's
// resolution (dots per millimetre). Used by every output.
void desenhaPagina(QPainter& p, const Pagina& pagina, double pontosPorMm);

// The font used to draw and measure `f` (hinting off, so sizes match on every device).
QFont fonteQt(const Fonte& f);

}  // namespace zel::report
