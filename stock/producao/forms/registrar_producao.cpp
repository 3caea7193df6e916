#include "stock/producao/forms/registrar_producao.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/compras/forms/frm_mec_ordem_compra.h"
#include "stock/compras/forms/telas_compras.h"
#include "stock/producao/dm_mrp_mec.h"
#include "stock/producao/dm_mrp_rmec.h"
#include "stock/producao/forms/frm_mec_listaproducao.h"
#include "stock/producao/forms/frm_mec_oproducao.h"
#include "stock/producao/forms/saida_relatorio.h"

void RegistrarProducao()
{
    producao::relatorios::RegistrarRelatorios();
    Alvos::registrarFrame(QLatin1String(Acao::AC_MRP_MEC_ListaOProducao),
                          [](QWidget* painel) -> QWidget* { return new TFrm_Mec_ListaProducao(painel); });
    Alvos::registrarFrame(QLatin1String(Acao::AC_MPR_MEC_Oproducao),
                          [](QWidget* painel) -> QWidget* { return new TFrm_Mec_OProducao(painel); });
    // The purchasing screens of the production area.
    Alvos::registrarFrame(QLatin1String(Acao::AC_MRP_MEC_OCompra),
                          [](QWidget* painel) -> QWidget* { return compras::ShowLista_OCompra(painel); });
    Alvos::registrarFrame(QLatin1String(Acao::AC_MRP_MEC_OrdemCompra),
                          [](QWidget* painel) -> QWidget* { return compras::ShowOrdemCompra(painel); });
    TFrm_Mec_OProducao::Importar() = [](QWidget* dono) { return compras::ShowImportacaoVendaProducao(dono); };
    // "Relatorio" of the purchase-need list: the needs as they stand now.
    TFrm_Mec_Lista_OCompra::Imprimir() = [](QWidget* dono) {
        Protegido([&] {
            TDM_MRP_Mec& dm = DM_MRP_Mec();
            dm.AbrirListaOC();
            const zel::report::Documento doc = DM_MRP_RMec().RelatorioListaOC(dm);
            producao::SaidaRelatorio()(dono, doc, QStringLiteral("Relação de Ordem de Compra"));
        });
    };
}
