#include "commercial/forms/registrar_comercial.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
#include "commercial/forms/frm_comercial_catalogos.h"
#include "commercial/legacy/forms/ffianacre_pes.h"
#include "commercial/legacy/forms/fvecademb_man.h"
#include "commercial/legacy/forms/fvecodblo_man.h"
#include "commercial/legacy/forms/fveconpag_man.h"
#include "commercial/orcamento/forms/frm_extra_orcamento_estoque.h"
#include "commercial/pedido/forms/frm_comercial_pedido.h"
#include "commercial/pedido/forms/frm_parametro_venda.h"
#include "commercial/romaneio/forms/frm_gerar_romaneio.h"
#include "platform/ui/cadastro_dialogo.h"

namespace {

// The older screens have no ribbon button; the main window still runs their actions by name.
template <class Tela>
void registrarLegado(const char* acao)
{
    Alvos::registrarForm(QLatin1String(acao),
                         [](QWidget* janela) { zel::ui::ExibirELiberar(std::make_unique<Tela>(janela)); });
}

} // namespace

void RegistrarComercial()
{
    Alvos::registrarFrame(QLatin1String(Acao::ACM_Comercial_Pedido),
                          [](QWidget* painel) -> QWidget* { return new TFrm_Comercial_Pedido(painel); });
    Alvos::registrarFrame(QLatin1String(Acao::ACM_Comercial_Classificacao),
                          [](QWidget* painel) -> QWidget* { return CriarListaClassificacao(painel); });
    Alvos::registrarFrame(QLatin1String(Acao::ACM_Comercial_Condicao),
                          [](QWidget* painel) -> QWidget* { return CriarListaCondicao(painel); });
    Alvos::registrarFrame(QLatin1String(Acao::AC_Extra_Orcamento),
                          [](QWidget* painel) -> QWidget* { return new TFrm_Extra_Orcamento_Estoque(painel); });
    Alvos::registrarForm(QLatin1String(Acao::ACM_Comercial_Parametro_Pedido),
                         [](QWidget* janela) { AbrirParametroVenda(janela); });
    Alvos::registrarForm(QLatin1String(Acao::ACM_Comercial_Romaneio), [](QWidget* janela) { AbrirGerarRomaneio(janela); });
    registrarLegado<zel::comercial::legado::Tfveconpag_man>(Acao::ACM_CAT_TipoPagamento);
    registrarLegado<zel::comercial::legado::Tffianacre_pes>(Acao::AC_Caixa_Analise);
    registrarLegado<zel::comercial::legado::Tffilibfat_man>(Acao::AC_Caixa_LiberaCliente);
    registrarLegado<zel::comercial::legado::Tfvecademb_man>(Acao::ACM_Embalagem);
    registrarLegado<zel::comercial::legado::Tfveembpro_man>(Acao::ACM_Embagem_Prod);
    registrarLegado<zel::comercial::legado::Tfvecodblo_man>(Acao::ACM_Cod_Bloq);
}
