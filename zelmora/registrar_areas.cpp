#include "zelmora/registrar_areas.h"

#include "app/mainwindow/forms/registrar_app.h"
#include "bank_slips/forms/registrar_boletos.h"
#include "commercial/forms/registrar_comercial.h"
#include "financial/forms/registrar_listas.h"
#include "financial/forms/tabela_financeiro.h"
#include "fiscal/forms/registrar_fiscal.h"
#include "notes_legacy/forms/registrar_notas_antigas.h"
#include "registrations/forms/tabela_cadastros.h"
#include "nfe_console/forms/registrar_nfe_console.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "planning/forms/registrar_planejamento.h"
#include "planning/goals/forms/registrar_telas_metas.h"
#include "platform/report/forms/impressao.h"
#include "reports/forms/registrar_relatorios.h"
#include "stock/forms/registrar_estoque.h"
#include "sped/forms/registrar_sped.h"

void RegistrarAreas()
{
    RegistrarApp();
    RegistrarCadastros();
    // DANFE, event and voiding prints go to the preview or the printer of the report engine.
    vorq::TVorqNFeDANFeRL::InstalarSaidaImpressao(
        [](const zel::report::Documento& Doc, bool Preview, const QString& Impressora, int Copias) {
            if (Preview) {
                zel::report::visualiza(Doc);
                return;
            }
            zel::report::OpcoesImpressao o;
            o.impressora = Impressora;
            o.copias = Copias;
            zel::report::imprime(Doc, o);
        });
    RegistrarFinanceiro();
    RegistrarListasFinanceiro();
    RegistrarEstoque();
    RegistrarComercial();
    RegistrarFiscal();
    RegistrarNotasAntigas();
    RegistrarPlanejamento();
    RegistrarTelasMetas();
    RegistrarBoletos();
    RegistrarSped();
    RegistrarNFeConsole();
    RegistrarRelatorios();
}
