#include "stock/producao/forms/registrar_producao.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
#include "stock/producao/dm_mrp_rmec.h"
#include "stock/producao/forms/frm_mec_listaproducao.h"
#include "stock/producao/forms/frm_mec_oproducao.h"

void RegistrarProducao()
{
    producao::relatorios::RegistrarRelatorios();
    Alvos::registrarFrame(QLatin1String(Acao::AC_MRP_MEC_ListaOProducao),
                          [](QWidget* painel) -> QWidget* { return new TFrm_Mec_ListaProducao(painel); });
    Alvos::registrarFrame(QLatin1String(Acao::AC_MPR_MEC_Oproducao),
                          [](QWidget* painel) -> QWidget* { return new TFrm_Mec_OProducao(painel); });
}
