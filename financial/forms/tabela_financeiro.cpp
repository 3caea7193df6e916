#include "financial/forms/tabela_financeiro.h"

#include "financial/acoes_financeiro.h"
#include "financial/forms/frm_caixa_caixa.h"
#include "financial/forms/frm_caixa_contas.h"
#include "financial/forms/frm_caixa_custodia_lista.h"
#include "financial/forms/frm_caixa_faturamento.h"
#include "financial/forms/frm_caixa_fluxo.h"
#include "financial/forms/frm_caixa_transferencia.h"
#include "financial/forms/frm_calendario.h"
#include "financial/forms/frm_categoria_extrato.h"

namespace {
using M = Modulo;
using T = TipoAcao;

template <class F> Alvos::AcaoTela frame(AcaoPrincipal a)
{
    return {a, [](QWidget* painel) -> QWidget* { return new F(painel); }, {}};
}
} // namespace

// The "Financeiro " page in ribbon order, then "Faturamento", which no button reaches. Actions with
// no permission of their own use the financial flag, so no screen opens unguarded.
const std::vector<Alvos::AcaoTela>& TabelaFinanceiro()
{
    static const std::vector<Alvos::AcaoTela> t = {
        frame<TFrm_Caixa_ContasPagar>({Acao::AC_Caixa_ContasPagar, "Contas a Pagar", 2, 1, "Financeiro ",
                                       "F_CONTAS_PAGAR", M::Caixa, "ShowContasPagar", T::Abrir, "go-previous"}),
        frame<TFrm_Caixa_ContasReceber>({Acao::AC_Caixa_ContasReceber, "Contas Receber", 2, 2, "Financeiro ",
                                         "F_CONTAS_RECEBER", M::Caixa, "ShowContasReceber", T::Abrir, "go-next"}),
        frame<TFrm_Caixa_Custodia>({Acao::AC_Caixa_Custodia, "Títulos Descontados", 2, 3, "Financeiro ",
                                    "F_TITULOS_DESCONTADOS", M::Caixa, "ShowCustodia", T::Abrir, "emblem-important"}),
        frame<TFrm_Caixa_Fluxo>({Acao::AC_Caixa_Fluxo, "Fluxo", 2, 4, "Financeiro ",
                                 "F_FLUXO", M::Caixa, "ShowFluxo", T::Abrir, "view-refresh"}),
        frame<TFrm_Caixa_Caixa>({Acao::AC_Caixa_Caixa, "Caixa", 2, 5, "Financeiro ",
                                 "F_CAIXA_CAIXA", M::Caixa, "ShowCaixa", T::Abrir, "accessories-calculator"}),
        frame<TFrm_Caixa_Transferencia>({Acao::AC_Caixa_Tranferencia, "Tranferencia", 2, 6, "Financeiro ",
                                         "F_TRANFERENCIAS", M::Caixa, "ShowTransferencia", T::Abrir,
                                         "media-seek-forward"}),
        {{Acao::AC_Caixa_Calendario, "Calendário financeiro", 2, 7, "Financeiro ",
          "F_CAIXA", M::Caixa, "Tfficalfin_man", T::Abrir, "x-office-calendar"},
         {},
         [](QWidget* janela) { AbrirCalendarioFinanceiro(janela); }},
        frame<TFrm_Categoria_Extrato>({Acao::AC_Caixa_Extrato, "Extrato Bancario", 2, 9, "Financeiro ",
                                       "F_EXTRATO_BANCARIO", M::Caixa, "ShowExtrato", T::Abrir,
                                       "document-print-preview"}),
        frame<TFrm_Caixa_Faturamento>({Acao::AC_Caixa_Faturamento, "Faturamento", -1, 0, "",
                                       "F_CAIXA", M::Caixa, "ShowFaturamento", T::Abrir}),
    };
    return t;
}

void RegistrarFinanceiro()
{
    Alvos::registrarArea("financial", TabelaFinanceiro());
}
