// ImprimirDanfe (ordinal 13): prints the DANFE of an authorised NF-e file.
#include "talvorenfe/talvorenfe.h"

#include "talvorenfe/configuracao.h"
#include "talvorenfe/danfe/danfe_impressao.h"
#include "talvorenfe/danfe/danfe_janelas.h"
#include "talvorenfe/dialogo.h"
#include "talvorenfe/exportacao.h"

#include <QGuiApplication>

using namespace tv;

namespace {

// The print run's view of the library: configuration, the dialog hook and the DANFE windows.
class AmbienteExportacao : public talvorenfe::danfe::AmbienteDanfe {
public:
    QString leConfiguracao(const QString& nome, const QString& padrao) override { return LeConfiguracao(nome, padrao); }
    void mostraMensagem(const QString& texto) override { Avisa(texto); }
    QString abreArquivo(const QString& filtro, const QString& pasta) override
    {
        return talvorenfe::danfe::janelasDanfe().abreArquivo(filtro, pasta);
    }
    QString salvaArquivo(const QString& titulo, const QString& filtro, const QString& extensao, const QString& nome) override
    {
        return talvorenfe::danfe::janelasDanfe().salvaArquivo(titulo, filtro, extensao, nome);
    }
    void imprime(const zel::report::Documento& doc) override { talvorenfe::danfe::janelasDanfe().imprime(doc); }
    void visualiza(const zel::report::Documento& doc, const QString& titulo) override
    {
        talvorenfe::danfe::janelasDanfe().visualiza(doc, titulo);
    }
};

// Laying out text needs a graphical application object. A host without any gets one for the rest
// of the process (off screen when there is no display); a host that runs a non-graphical one
// cannot have a DANFE drawn.
bool AplicacaoGrafica()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    if (QCoreApplication::instance()) return false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nome[] = "talvorenfe";
    static char* argv[] = {nome, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return app != nullptr;
}

} // namespace

extern "C" TvBooleano ImprimirDanfe(const unsigned char* arquivoXml, const unsigned char* arquivoPdf,
                                    int32_t tipoSaida, TvBooleano formularioSeguranca)
{
    try {
        const QString xml = LeTextoCurto(arquivoXml);
        const QString pdf = LeTextoCurto(arquivoPdf);
        if (!AplicacaoGrafica()) {
            Avisa(QStringLiteral("Ocorreu um erro inesperado!") + QChar(CR)
                  + QStringLiteral("O programa hospedeiro não tem uma aplicação gráfica para desenhar o DANFE."));
            return Booleano(false);
        }
        AmbienteExportacao ambiente;
        const bool ok = talvorenfe::danfe::imprimeDanfe(ambiente, xml, pdf, tipoSaida, formularioSeguranca != 0);
        QCoreApplication::processEvents();
        return Booleano(ok);
    } catch (const std::exception& e) {
        // nothing may cross the boundary to the host
        Avisa(QStringLiteral("Ocorreu um erro inesperado!") + QChar(CR) + QString::fromStdString(e.what()));
        return Booleano(false);
    } catch (...) {
        Avisa(QStringLiteral("Ocorreu um erro inesperado!"));
        return Booleano(false);
    }
}
