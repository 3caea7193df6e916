#include "reports/forms/pri_relatorio.h"

#include "platform/ui/cadastro_dialogo.h"
#include "stock/forms/frm_inventario.h"

#include <memory>

void TPri_Relatorio::ShowRelatorioInventario(QWidget* janela)
{
    auto f = std::make_unique<TFrm_Inventario>(janela);
    f->FormShow();
    zel::ui::ExibirELiberar(std::move(f));
}
