#include "stock/forms/registrar_telas_estoque.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
#include "stock/forms/frm_estoque_movimento.h"
#include "stock/forms/frm_estoque_produto.h"
#include "stock/forms/frm_estoque_subgrupo.h"
#include "stock/forms/frm_filtro_produto.h"
#include "stock/inventario.h"

void RegistrarTelasEstoque()
{
    InstalarSeletoresProduto();
    estoque::inventario::RegistrarRelatorio();
    Alvos::registrarFrame(QLatin1String(Acao::AC_Estoque_Produto),
                          [](QWidget* painel) -> QWidget* { return new TFrm_Estoque_Produto(painel); });
    Alvos::registrarFrame(QLatin1String(Acao::AC_Estoque_Movimento),
                          [](QWidget* painel) -> QWidget* { return new TFrm_Estoque_Movimento(painel); });
    Alvos::registrarFrame(QLatin1String(Acao::AC_Estouque_SubGrupos),
                          [](QWidget* painel) -> QWidget* { return CriarListaSubGrupo(painel); });
}
