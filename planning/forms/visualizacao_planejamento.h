#pragma once
// The preview of the planning prints: the report engine's print preview with the two exports of
// the report forms, "Documento PDF" and "Planilha Excel", which save the print under a file name
// the user picks.
#include "platform/report/forms/impressao.h"

#include <functional>

class TVisualizacaoPlanejamento : public zel::report::VisualizacaoRelatorio {
    Q_OBJECT
public:
    explicit TVisualizacaoPlanejamento(zel::report::Documento doc, QWidget* pai = nullptr);
    // Ask for the file name and save; nothing when the user cancels the file choice.
    void ExportarPdf();
    void ExportarPlanilha();
    // The file choice (caption, filter) -> name; empty: cancelled. Tests replace it.
    static std::function<QString(QWidget*, const QString&, const QString&)>& EscolherArquivo();
};

// Shows the preview modally.
void VisualizarPlanejamento(const zel::report::Documento& doc, QWidget* pai);
