/*
 * Keeps one factory per planning screen and ties each one set to the screen's ribbon action.
 * DefinirFabrica stores the factory and registers a target; when the action runs, the target asks
 * Fabrica for the current factory and lets it build the widget in the given panel. The table lives
 * for the whole run and is indexed by the enum's value.
 */
#include "planning/forms/fabricas_telas.h"

#include "app/mainwindow/alvos.h"
#include "planning/acoes_planejamento.h"

#include <QString>
#include <array>

namespace {

std::array<FabricaTela, QuantidadeTelasPlanejamento>& fabricas()
{
    // Indexed without a bounds check, so QuantidadeTelasPlanejamento must grow with the enum.
    static std::array<FabricaTela, QuantidadeTelasPlanejamento> f;
    return f;
}

} // namespace

const char* AcaoDaTela(TelaPlanejamento tela)
{
    switch (tela) {
    case TelaPlanejamento::OrcamentoGeral: return Acao::AC_Programacao_OrcamentoGeral;
    case TelaPlanejamento::Orcamento: return Acao::AC_Programacao_Orcamento;
    case TelaPlanejamento::Dre: return Acao::AC_Pro_DRE;
    case TelaPlanejamento::Metas: return Acao::AC_Programacao_Metas;
    case TelaPlanejamento::MetasFisica: return Acao::AC_Programacao_MetasFisica;
    case TelaPlanejamento::Metas20: return Acao::AC_METAS;
    case TelaPlanejamento::MovimentoEstoque: return Acao::AC_Programacao_MovimentoEstoque;
    case TelaPlanejamento::Consolidado: return Acao::AC_Programacao_Consolidado;
    case TelaPlanejamento::Projetado: return Acao::AC_Programacao_Projetado;
    case TelaPlanejamento::FichaTecnica: return Acao::AC_Programacao_FichaTecnica;
    }
    return "";
}

void DefinirFabrica(TelaPlanejamento tela, FabricaTela fabrica)
{
    fabricas()[size_t(tela)] = std::move(fabrica);
    // An empty factory clears the slot and registers nothing; a target registered earlier then
    // returns nullptr.
    if (!fabricas()[size_t(tela)])
        return;
    // The action's target looks the factory up when it runs, so a later DefinirFabrica counts.
    Alvos::registrarFrame(QLatin1String(AcaoDaTela(tela)), [tela](QWidget* painel) -> QWidget* {
        const FabricaTela* f = Fabrica(tela);
        return f ? (*f)(painel) : nullptr;
    });
}

const FabricaTela* Fabrica(TelaPlanejamento tela)
{
    const FabricaTela& f = fabricas()[size_t(tela)];
    return f ? &f : nullptr;
}
