#pragma once
// Printer and preview outputs of a laid-out report (these need Qt Widgets / Print Support).
#include "platform/report/documento.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QString>

class QWidget;

namespace zel::report {

struct OpcoesImpressao {
    QString impressora;         // empty: the system's default printer
    int copias = 1;
    int primeiraPagina = 0;     // 1-based range; 0: every page
    int ultimaPagina = 0;       // 0: to the last page
    QString nomeTrabalho;       // empty: the document's title
    QString arquivo;            // not empty: print to this PDF file instead of a printer
};

// Prints on a printer; throws ErroRelatorio when the printer is not available.
void imprime(const Documento& doc, const OpcoesImpressao& opcoes = {});

// The print preview dialog of a document (it keeps its own copy); the user may print from it.
class VisualizacaoRelatorio : public QPrintPreviewDialog {
    Q_OBJECT
public:
    explicit VisualizacaoRelatorio(Documento doc, QWidget* pai = nullptr);
    const Documento& documento() const { return doc_; }

private:
    Documento doc_;
};

// Where a file the program proposes to save goes: the user's documents folder, or the home folder
// when there is none.
QString pastaDeDocumentos();

// A report title as a file name: the characters no file name may hold (":" of "Ag:", "/" of a
// date) become blanks.
QString nomeDeArquivo(const QString& titulo);

// Shows the document in the print preview dialog (modal).
void visualiza(const Documento& doc, QWidget* pai = nullptr);

}  // namespace zel::report
