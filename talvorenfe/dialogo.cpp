/*
 * Passes the library's messages to whichever dialog object is current and supplies a console
 * fallback that needs no window. MostraMensagem settles the caption and Avisa narrows the call to
 * a warning with OK alone. Both end in dialogo(), which looks at two global pointers on every
 * call, so a dialog installed later takes effect from the next message.
 */
#include "talvorenfe/dialogo.h"

#include <cstdio>

namespace tv {

namespace {

// No screen: the texts go to standard error and the default button answers.
class DialogoConsole : public Dialogo {
public:
    int mensagem(const QString& titulo, const QString& texto, TipoMensagem, int, int padrao) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(titulo), qUtf8Printable(texto));
        return padrao;
    }
    void mensagemSimples(const QString& texto) override
    {
        std::fprintf(stderr, "%s\n", qUtf8Printable(texto));
    }
    void alerta(const QString& titulo, const QStringList& linhas) override
    {
        std::fprintf(stderr, "%s:\n%s\n", qUtf8Printable(titulo), qUtf8Printable(linhas.join('\n')));
    }
    int listaArquivos(const QString&, const QStringList&, QStringList&) override { return mrCancelar; }
};

DialogoConsole g_console;
Dialogo* g_padrao = nullptr;
Dialogo* g_instalado = nullptr;

} // namespace

Dialogo& dialogo()
{
    // The installed dialog wins over the registered default; the console object answers only while
    // both pointers are null.
    if (g_instalado)
        return *g_instalado;
    return g_padrao ? *g_padrao : g_console;
}

// Only the pointer is kept, so the object must live until another call replaces it.
void defineDialogo(Dialogo* d) { g_instalado = d; }
void definePadrao(Dialogo* d) { g_padrao = d; }

QString TituloDialogo() { return QStringLiteral("Talvore NF-e"); }

int MostraMensagem(const QString& texto, TipoMensagem tipo, int botoes, int padrao)
{
    const QString titulo = tipo == TipoMensagem::Personalizada ? QString() : TituloDialogo();
    return dialogo().mensagem(titulo, texto, tipo, botoes, padrao);
}

void Avisa(const QString& texto)
{
    MostraMensagem(texto, TipoMensagem::Aviso, BtnOk, mrOk);
}

} // namespace tv
