/*
 * Keeps two tables keyed by action name, one of frame factories and one of form openers.
 * Registering in one removes the name from the other, so an action has at most one target and the
 * latest registration wins.
 */
#include "app/mainwindow/alvos.h"

#include <QHash>

namespace Alvos {

namespace {
QHash<QString, FabricaFrame>& frames()
{
    static QHash<QString, FabricaFrame> h;
    return h;
}
QHash<QString, AbrirForm>& forms()
{
    static QHash<QString, AbrirForm> h;
    return h;
}
} // namespace

void registrarArea(const char* area, const std::vector<AcaoTela>& tabela)
{
    std::vector<AcaoPrincipal> acoes;
    acoes.reserve(tabela.size());
    for (const AcaoTela& t : tabela)
        acoes.push_back(t.acao);
    DeclararAcoes(area, acoes);
    for (const AcaoTela& t : tabela) {
        // A row with both targets registers only its frame; a row with neither is declared but
        // stays unregistered.
        if (t.frame)
            registrarFrame(QLatin1String(t.acao.nome), t.frame);
        else if (t.form)
            registrarForm(QLatin1String(t.acao.nome), t.form);
    }
}

void registrarFrame(const QString& acao, FabricaFrame fabrica)
{
    forms().remove(acao);
    frames().insert(acao, std::move(fabrica));
}

void registrarForm(const QString& acao, AbrirForm abrir)
{
    frames().remove(acao);
    forms().insert(acao, std::move(abrir));
}

// The pointer leads into the table, so it must not be kept across a later registration or limpar.
const FabricaFrame* frame(const QString& acao)
{
    auto it = frames().constFind(acao);
    return it == frames().constEnd() ? nullptr : &it.value();
}

const AbrirForm* form(const QString& acao)
{
    auto it = forms().constFind(acao);
    return it == forms().constEnd() ? nullptr : &it.value();
}

bool registrado(const QString& acao) { return frames().contains(acao) || forms().contains(acao); }

void limpar()
{
    frames().clear();
    forms().clear();
    EsquecerAcoes();
}

} // namespace Alvos
