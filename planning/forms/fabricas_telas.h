#pragma once
// The planning controller's table of screens. The controller (TPri_Programacao of the main
// window's module controllers, app/mainwindow/forms/controladores.h) opens a planning screen
// through the ribbon action of the screen; each action leads to the factory set here for its
// screen. The budget side sets its three (RegistrarPlanejamento), the goals side its seven
// (RegistrarTelasMetas); a screen whose factory is not set is not offered: its action says the
// area is not available yet.
//
// Controller behaviour (Show<X> / Hidden<X> of the planning screens): one screen at a time, built
// anew by its factory every time it is opened (the one shown before gets onClose and is freed),
// except the budget stock movement, which is only hidden (after its onClose) and shown again
// through its recarregar (the protocol's show).
#include "planning/forms/tela_programacao.h"

#include <functional>

class QWidget;

enum class TelaPlanejamento {
    OrcamentoGeral,    // TFrm_Programacao_OrcamentoGeral, AC_Programacao_OrcamentoGeral
    Orcamento,         // TFrm_Programacao_Orcamento, AC_Programacao_Orcamento
    Dre,               // TFrm_Programacao_Dre, AC_Pro_DRE
    Metas,             // TFrm_Programacao_Metas, AC_Programacao_Metas
    MetasFisica,       // TFrm_Metas_Fisica, AC_Programacao_MetasFisica
    Metas20,           // TFrm_Metas_20, AC_METAS
    MovimentoEstoque,  // TFrm_Movimento_Estoque, AC_Programacao_MovimentoEstoque
    Consolidado,       // TFrm_Consolidado, AC_Programacao_Consolidado
    Projetado,         // TFrm_Programacao_Projetado, AC_Programacao_Projetado
    FichaTecnica,      // TFrm_Programacao_FichaTecnica, AC_Programacao_FichaTecnica
};
inline constexpr int QuantidadeTelasPlanejamento = 10;

// Builds the screen with AOwner as its owner (the module frame's work panel): the screen's
// constructor runs its set-up. The screen implements zel::ui::Tela (TTelaProgramacao, or a
// registration list frame).
using FabricaTela = std::function<QWidget*(QWidget* AOwner)>;

// Sets (or replaces) the screen's factory and registers its ribbon action's target.
void DefinirFabrica(TelaPlanejamento tela, FabricaTela fabrica);
// nullptr when not set.
const FabricaTela* Fabrica(TelaPlanejamento tela);
// The ribbon action ("AC_Pro_DRE") of a screen.
const char* AcaoDaTela(TelaPlanejamento tela);
