/*
 * Connects the production screens to dialogs and prints that live elsewhere, by storing callbacks
 * in static hooks. It has to run before those buttons are used, and a second run simply replaces
 * the callbacks.
 */
#include "stock/producao/forms/registrar_producao.h"

#include "registrations/parties/forms/protegido.h"
#include "stock/compras/forms/frm_mec_ordem_compra.h"
#include "stock/compras/forms/telas_compras.h"
#include "stock/producao/dm_mrp_mec.h"
#include "stock/producao/dm_mrp_rmec.h"
#include "stock/producao/forms/frm_mec_oproducao.h"
#include "stock/producao/forms/saida_relatorio.h"

void RegistrarProducao()
{
    producao::relatorios::RegistrarRelatorios();
    TFrm_Mec_OProducao::Importar() = [](QWidget* dono) { return compras::ShowImportacaoVendaProducao(dono); };
    // "Relatorio" of the purchase-need list: the needs as they stand now.
    TFrm_Mec_Lista_OCompra::Imprimir() = [](QWidget* dono) {
        Protegido([&] {
            TDM_MRP_Mec& dm = DM_MRP_Mec();
            // The list is opened before the report is built, since the report receives this same
            // data module.
            dm.AbrirListaOC();
            const zel::report::Documento doc = DM_MRP_RMec().RelatorioListaOC(dm);
            producao::SaidaRelatorio()(dono, doc, QStringLiteral("Relação de Ordem de Compra"));
        });
    };
}
