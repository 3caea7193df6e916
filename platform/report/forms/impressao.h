#pragma once
// Printer and preview outputs of a laid-out report (these need Qt Widgets / Print Support).
#include "platform/report/documento.h"

#include <QString>

class QWidget;

namespace zel::report {

struct OpcoesImpressao {
    QString impressora;         // empty: the system's default printer
    int copias = 1;
    int primeiraPagina = 0;     // 1-based range; 0: every page
    int ultimaPagina = 0;
    QString nomeTrabalho;       // empty: the document's title
};

// Prints on a printer; throws ErroRelatorio when the printer is not available.
void imprime(const Documento& doc, const OpcoesImpressao& opcoes = {});

// Shows the document in the print preview dialog (modal); the user may print from it.
void visualiza(const Documento& doc, QWidget* pai = nullptr);

}  // namespace zel::report
