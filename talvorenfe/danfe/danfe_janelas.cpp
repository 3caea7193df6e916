// The DANFE windows hook and its fallback without a screen.
#include "talvorenfe/danfe/danfe_janelas.h"

#include <cstdio>

namespace talvorenfe::danfe {

namespace {

class JanelasSemTela : public JanelasDanfe {
public:
    QString abreArquivo(const QString&, const QString&) override { return {}; }
    QString salvaArquivo(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    void imprime(const zel::report::Documento&) override
    {
        throw zel::report::ErroRelatorio(QStringLiteral("Não há impressora disponível sem a interface gráfica."));
    }
    void visualiza(const zel::report::Documento&, const QString& titulo) override
    {
        std::fprintf(stderr, "%s: visualização indisponível sem a interface gráfica.\n", titulo.toLocal8Bit().constData());
    }
};

JanelasSemTela g_semTela;
JanelasDanfe* g_padrao = &g_semTela;
JanelasDanfe* g_instalada = nullptr;

}  // namespace

JanelasDanfe& janelasDanfe() { return g_instalada ? *g_instalada : *g_padrao; }
void defineJanelasDanfe(JanelasDanfe* j) { g_instalada = j; }
void definePadraoJanelasDanfe(JanelasDanfe* j) { g_padrao = j ? j : &g_semTela; }

}  // namespace talvorenfe::danfe
