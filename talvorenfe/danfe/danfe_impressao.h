#pragma once
// The DANFE print: reads the note's XML, runs the calculations, chooses the layout, sets the
// protocol and status lines, and prints, writes the PDF or shows the preview. Everything it
// shows or asks goes through `AmbienteDanfe`, which the library's export fills from its dialog
// hook and configuration (tests script it).
#include "platform/report/documento.h"

#include <QString>

namespace talvorenfe::danfe {

class AmbienteDanfe {
public:
    virtual ~AmbienteDanfe() = default;
    // A configuration value, or `padrao` when it is missing.
    virtual QString leConfiguracao(const QString& nome, const QString& padrao) = 0;
    // The library's warning box (button OK).
    virtual void mostraMensagem(const QString& texto) = 0;
    // File-open dialog; empty when cancelled.
    virtual QString abreArquivo(const QString& filtro, const QString& pastaInicial) = 0;
    // Save dialog filled with `nomeInicial`; empty when cancelled.
    virtual QString salvaArquivo(const QString& titulo, const QString& filtro, const QString& extensao,
                                 const QString& nomeInicial) = 0;
    // The default printer, without a print dialog; throws zel::report::ErroRelatorio.
    virtual void imprime(const zel::report::Documento& doc) = 0;
    // The modal preview window with its caption.
    virtual void visualiza(const zel::report::Documento& doc, const QString& titulo) = 0;
};

enum TipoSaidaDanfe { SaidaImpressora = 1, SaidaPdf = 2, SaidaVisualizacao = 3 };

// True when the run ended without an error (also after the no-data message and a cancelled
// save dialog); false after "Arquivo inexistente!" or "Ocorreu um erro inesperado!".
bool imprimeDanfe(AmbienteDanfe& ambiente, const QString& arquivoXml, const QString& arquivoPdf, int tipoSaida,
                  bool formSeg);

// Resolves a configured path written with Windows separators: as given when it exists, else
// with every backslash taken as a folder separator.
QString caminhoLocal(const QString& caminho);

}  // namespace talvorenfe::danfe
