/*
 * Binds two ribbon actions to the dialogs they open; each registered lambda builds a new dialog in
 * a unique_ptr and hands it to ExibirELiberar, so no dialog exists until its lambda runs.
 */
#include "stock/legacy/forms/registrar_legado_estoque.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
#include "platform/ui/cadastro_dialogo.h"
#include "stock/legacy/forms/fcpprofor_man.h"
#include "stock/legacy/forms/fesimpsld_man.h"

#include <memory>

void RegistrarLegadoEstoque()
{
    Alvos::registrarForm(QLatin1String(Acao::Ac_Estoque_ImpSaldo), [](QWidget* janela) {
        zel::ui::ExibirELiberar(std::make_unique<Tfesimpsld_man>(janela));
    });
    Alvos::registrarForm(QLatin1String(Acao::ACM_CAT_ProdFor), [](QWidget* janela) {
        zel::ui::ExibirELiberar(std::make_unique<Tfcpprofor_man>(janela));
    });
}
