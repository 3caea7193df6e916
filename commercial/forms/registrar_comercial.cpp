#include "commercial/forms/registrar_comercial.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
#include "commercial/forms/frm_comercial_catalogos.h"
#include "commercial/orcamento/forms/frm_extra_orcamento_estoque.h"
#include "commercial/pedido/forms/frm_comercial_pedido.h"
#include "commercial/pedido/forms/frm_parametro_venda.h"
#include "commercial/romaneio/forms/frm_gerar_romaneio.h"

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
}
