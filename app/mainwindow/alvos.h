#pragma once
// Where ribbon actions lead. Each subsystem registers the screens its actions open (from its own
// registration function, called by the program's main), so the main window never changes when a
// new screen lands. An action whose target is not registered says the area is not available yet.
#include <QString>
#include <functional>

class QWidget;

namespace Alvos {

// A list frame shown in the work area of the action's page; created on first use, with the
// work panel as parent (the main window owns it), and shown again on later uses.
using FabricaFrame = std::function<QWidget*(QWidget* painel)>;
// A form the action creates, shows modally and releases itself.
using AbrirForm = std::function<void(QWidget* janela)>;

// acao: the action's component name ("AC_Cat_Ger_Cidades").
void registrarFrame(const QString& acao, FabricaFrame fabrica);
void registrarForm(const QString& acao, AbrirForm abrir);

const FabricaFrame* frame(const QString& acao);
const AbrirForm* form(const QString& acao);
bool registrado(const QString& acao);
void limpar();   // tests

} // namespace Alvos
