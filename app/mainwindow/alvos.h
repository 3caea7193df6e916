#pragma once
// Where ribbon actions lead. Each area declares, in one table, its actions and the screens they
// open, and registers the table from its registration function (called by the program's main),
// so the main window never changes when a new screen lands. An action whose target is not
// registered says the area is not available yet.
#include "app/mainwindow/acoes.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace Alvos {

// A list frame shown in the work area of the action's page; created on first use, with the
// work panel as parent (the main window owns it), and shown again on later uses. Frames
// implement zel::ui::Tela (platform/ui/tela.h): title, reload, close.
using FabricaFrame = std::function<QWidget*(QWidget* painel)>;
// A form the action creates, shows modally and releases itself.
using AbrirForm = std::function<void(QWidget* janela)>;

// One row of an area's table: the action and the screen it opens (a frame, a form, or neither
// for the actions the main window runs itself).
struct AcaoTela {
    AcaoPrincipal acao;
    FabricaFrame frame = {};
    AbrirForm form = {};
};

// Declares the table's actions (DeclararAcoes) and registers their screens.
void registrarArea(const char* area, const std::vector<AcaoTela>& tabela);

// acao: the action's component name ("AC_Cat_Ger_Cidades"). Replaces what was registered.
void registrarFrame(const QString& acao, FabricaFrame fabrica);
void registrarForm(const QString& acao, AbrirForm abrir);

const FabricaFrame* frame(const QString& acao);
const AbrirForm* form(const QString& acao);
bool registrado(const QString& acao);
// Forgets every screen and every declared action (tests).
void limpar();

} // namespace Alvos
