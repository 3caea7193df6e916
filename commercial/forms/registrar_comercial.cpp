#include "commercial/forms/registrar_comercial.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
#include "commercial/forms/frm_comercial_catalogos.h"
#include "commercial/pedido/forms/frm_comercial_pedido.h"

void RegistrarComercial()
{
    Alvos::registrarFrame(QLatin1String(Acao::ACM_Comercial_Pedido),
                          [](QWidget* painel) -> QWidget* { return new TFrm_Comercial_Pedido(painel); });
    Alvos::registrarFrame(QLatin1String(Acao::ACM_Comercial_Classificacao),
                          [](QWidget* painel) -> QWidget* { return CriarListaClassificacao(painel); });
    Alvos::registrarFrame(QLatin1String(Acao::ACM_Comercial_Condicao),
                          [](QWidget* painel) -> QWidget* { return CriarListaCondicao(painel); });
}
