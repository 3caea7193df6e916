// The DANFE's file dialogs, printer and preview on Qt Widgets, used when the host runs a
// QApplication; registered as the default when the shared library is loaded.
#include "platform/report/forms/impressao.h"
#include "talvorenfe/danfe/danfe_janelas.h"

#include <QApplication>
#include <QFileDialog>

namespace talvorenfe::danfe {

namespace {

bool TemTela() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// "Arquivos XML|*.xml" as Qt writes it: "Arquivos XML (*.xml)".
QString filtroQt(const QString& filtro)
{
    const QStringList p = filtro.split(QLatin1Char('|'));
    QStringList r;
    for (int i = 0; i + 1 < p.size(); i += 2) r << QStringLiteral("%1 (%2)").arg(p[i], QString(p[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return r.join(QStringLiteral(";;"));
}

class JanelasQt : public JanelasDanfe {
public:
    explicit JanelasQt(JanelasDanfe* semTela) : semTela_(semTela) {}

    QString abreArquivo(const QString& filtro, const QString& pasta) override
    {
        if (!TemTela()) return semTela_->abreArquivo(filtro, pasta);
        return QFileDialog::getOpenFileName(nullptr, QString(), pasta, filtroQt(filtro));
    }
    QString salvaArquivo(const QString& titulo, const QString& filtro, const QString& extensao, const QString& nome) override
    {
        if (!TemTela()) return semTela_->salvaArquivo(titulo, filtro, extensao, nome);
        QFileDialog d(nullptr, titulo, QString(), filtroQt(filtro));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(QString(extensao).remove(QStringLiteral("*.")));
        d.selectFile(nome);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    }
    void imprime(const zel::report::Documento& doc) override
    {
        if (!TemTela()) return semTela_->imprime(doc);
        zel::report::imprime(doc);
    }
    void visualiza(const zel::report::Documento& doc, const QString& titulo) override
    {
        if (!TemTela()) return semTela_->visualiza(doc, titulo);
        zel::report::VisualizacaoRelatorio v(doc);
        v.setWindowTitle(titulo);
        v.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        v.setModal(true);
        v.exec();
    }

private:
    JanelasDanfe* semTela_;
};

// Captures the fallback before this one takes its place.
struct Registra {
    Registra()
    {
        static JanelasQt qt(&janelasDanfe());
        definePadraoJanelasDanfe(&qt);
    }
} g_registra;

}  // namespace

}  // namespace talvorenfe::danfe
