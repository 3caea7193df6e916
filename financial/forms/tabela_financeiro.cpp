#include "financial/forms/tabela_financeiro.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "financial/forms/frm_caixa_caixa.h"
#include "financial/forms/frm_caixa_custodia_lista.h"
#include "financial/forms/frm_caixa_faturamento.h"
#include "financial/forms/frm_caixa_fluxo.h"
#include "financial/forms/frm_caixa_transferencia.h"
#include "financial/forms/frm_calendario.h"
#include "financial/forms/frm_categoria_extrato.h"

namespace {
template <class F> Alvos::FabricaFrame frame()
{
    return [](QWidget* painel) -> QWidget* { return new F(painel); };
}
} // namespace

const std::vector<TelaFinanceiro>& TabelaFinanceiro()
{
    static const std::vector<TelaFinanceiro> t = {
        {Acao::AC_Caixa_Custodia, frame<TFrm_Caixa_Custodia>()},
        {Acao::AC_Caixa_Fluxo, frame<TFrm_Caixa_Fluxo>()},
        {Acao::AC_Caixa_Caixa, frame<TFrm_Caixa_Caixa>()},
        {Acao::AC_Caixa_Tranferencia, frame<TFrm_Caixa_Transferencia>()},
        {Acao::AC_Caixa_Extrato, frame<TFrm_Categoria_Extrato>()},
        {Acao::AC_Caixa_Faturamento, frame<TFrm_Caixa_Faturamento>()},
        {Acao::AC_Caixa_Calendario, {}, [](QWidget* janela) { AbrirCalendarioFinanceiro(janela); }},
    };
    return t;
}

void RegistrarFinanceiro()
{
    for (const TelaFinanceiro& l : TabelaFinanceiro()) {
        if (l.frame)
            Alvos::registrarFrame(QLatin1String(l.acao), l.frame);
        else
            Alvos::registrarForm(QLatin1String(l.acao), l.form);
    }
}
