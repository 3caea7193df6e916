/*
 * Adds PDF and spreadsheet exports to the report preview's toolbar and shows that preview modally.
 * Each export asks EscolherArquivo for a name, completes the extension and passes the previewed
 * document to the report engine; an exception while saving ends in an error message and the
 * preview stays open.
 */
#include "planning/forms/visualizacao_planejamento.h"

#include "platform/dialogs/dialogs.h"
#include "platform/report/documento.h"
#include "platform/report/relatorio.h"
#include "platform/ui/dialogo_arquivo.h"

#include <QAction>
#include <QToolBar>

TVisualizacaoPlanejamento::TVisualizacaoPlanejamento(zel::report::Documento doc, QWidget* pai)
    : zel::report::VisualizacaoRelatorio(std::move(doc), pai)
{
    // The base constructor has run by now, so a toolbar it made can be found. Without one the
    // actions are not added.
    if (QToolBar* barra = findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* pdf = barra->addAction(QStringLiteral("Documento PDF"));
        pdf->setObjectName(QStringLiteral("RLPDFFilter1"));
        connect(pdf, &QAction::triggered, this, [this] { ExportarPdf(); });
        QAction* xls = barra->addAction(QStringLiteral("Planilha Excel"));
        xls->setObjectName(QStringLiteral("RLXLSFilter1"));
        connect(xls, &QAction::triggered, this, [this] { ExportarPlanilha(); });
    }
}

// Returns a reference to one function shared by all previews, so assigning to it changes the file
// choice for the rest of the run.
std::function<QString(QWidget*, const QString&, const QString&)>& TVisualizacaoPlanejamento::EscolherArquivo()
{
    static std::function<QString(QWidget*, const QString&, const QString&)> f =
        [](QWidget* pai, const QString& titulo, const QString& filtro) {
            return zel::ui::SalvarArquivo(pai, titulo, QString(), filtro);
        };
    return f;
}

void TVisualizacaoPlanejamento::ExportarPdf()
{
    QString arquivo = EscolherArquivo()(this, QStringLiteral("Documento PDF"), QStringLiteral("Documento PDF (*.pdf)"));
    if (arquivo.isEmpty())
        return;
    // "metas" becomes "metas.pdf", while "metas.PDF" stays as typed because case is ignored.
    if (!arquivo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".pdf");
    // Caught here because Qt does not support exceptions that leave a slot.
    try {
        zel::report::salvaPdf(documento(), arquivo);
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().error(QString::fromStdString(e.what()));
    }
}

void TVisualizacaoPlanejamento::ExportarPlanilha()
{
    QString arquivo = EscolherArquivo()(this, QStringLiteral("Planilha Excel"), QStringLiteral("Planilha Excel (*.xlsx)"));
    if (arquivo.isEmpty())
        return;
    // Another extension is kept and added to: "metas.xls" becomes "metas.xls.xlsx".
    if (!arquivo.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".xlsx");
    try {
        zel::report::salvaXlsx(documento(), arquivo);
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().error(QString::fromStdString(e.what()));
    }
}

void VisualizarPlanejamento(const zel::report::Documento& doc, QWidget* pai)
{
    TVisualizacaoPlanejamento v(doc, pai);
    v.exec();
}
