#pragma once
// The windows of the DANFE print that are not message boxes: the file-open and save dialogs, the
// printer and the preview. One hook, like the library's dialog hook: the shared library installs
// the Qt ones (forms/danfe_janelas_qt.cpp), tests a scripted one; without a screen the dialogs
// answer "cancelled", printing fails with a message and the preview is skipped.
#include "platform/report/documento.h"

#include <QString>

namespace talvorenfe::danfe {

class JanelasDanfe {
public:
    virtual ~JanelasDanfe() = default;
    // Empty when cancelled. `filtro` in the form "Arquivos XML|*.xml".
    virtual QString abreArquivo(const QString& filtro, const QString& pastaInicial) = 0;
    virtual QString salvaArquivo(const QString& titulo, const QString& filtro, const QString& extensao,
                                 const QString& nomeInicial) = 0;
    // Prints on the default printer without a print dialog; throws zel::report::ErroRelatorio.
    virtual void imprime(const zel::report::Documento& doc) = 0;
    // The modal preview with its caption; returns when the user closes it.
    virtual void visualiza(const zel::report::Documento& doc, const QString& titulo) = 0;
};

// The windows in use: the one installed, else the default.
JanelasDanfe& janelasDanfe();
// Installs windows (not owned); nullptr goes back to the default.
void defineJanelasDanfe(JanelasDanfe* j);
// The default (not owned): the Qt one once the shared library registered it.
void definePadraoJanelasDanfe(JanelasDanfe* j);

}  // namespace talvorenfe::danfe
