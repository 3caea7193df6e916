#include "registrations/tabela_preco_cauculo.h"

#include <cmath>

double TTabelaPrecoCauculo::r(double x)
{
    // Halves away from zero; the tiny margin keeps a value such as 18.1 (18.0999… in binary) from
    // falling to the cent below.
    const double a = std::floor(std::fabs(x) * 100.0 + 0.5 + 1e-7) / 100.0;
    return x < 0 ? -a : a;
}

void TTabelaPrecoCauculo::zerar()
{
    f_c_preco_bruto = f_c_desonto = f_c_icms = f_c_imc_st = f_c_frete = f_c_ipi = f_c_icm_conecimento =
        f_c_outros_acrescimos = 0;
    f_d_imcs = f_d_pis = f_d_cofins = f_d_irjp = f_d_comicao = f_d_outra_despesas = 0;
    v_despesa_fixa_p = v_preco_venda = 0;
    s_despesa_variavel = s_despesa_fixa = s_margem_lucro = 0;
}

double TTabelaPrecoCauculo::Calc_PrecoCusto() const
{
    if (p_modalidade == QLatin1String("1") || p_modalidade == QLatin1String("2"))
        return r(f_c_preco_bruto - f_c_desonto + f_c_icms + f_c_imc_st + f_c_frete + f_c_ipi + f_c_outros_acrescimos);
    // Normal regime: the ICMS paid on goods and freight comes back as credit, and under real profit
    // PIS and COFINS too.
    const double extra = p_pres_real == QLatin1String("2") ? v_cofins + v_pis : 0;
    return r(r(f_c_preco_bruto - f_c_desonto - f_c_icms + f_c_imc_st + f_c_frete + f_c_ipi - f_c_icm_conecimento +
               f_c_outros_acrescimos - extra));
}

double TTabelaPrecoCauculo::Calc_Total_DVV() const
{
    return r(f_d_imcs + f_d_pis + f_d_cofins + f_d_irjp + f_d_comicao + f_d_outra_despesas);
}

double TTabelaPrecoCauculo::Calc_MargemContribuicaoV() const
{
    const double pv = v_preco_venda;
    return r(pv - (Calc_Total_DVV() * (pv / 100) + Calc_PrecoCusto()));
}

double TTabelaPrecoCauculo::Calc_MargemContribuicaoP() const
{
    if (v_preco_venda == 0)
        return 0;
    return r(Calc_MargemContribuicaoV() / v_preco_venda * 100);
}

double TTabelaPrecoCauculo::Calc_LucroV() const
{
    return r(Calc_MargemContribuicaoV() - v_preco_venda / 100 * v_despesa_fixa_p);
}

double TTabelaPrecoCauculo::Calc_LucroP() const
{
    if (v_preco_venda == 0)
        return 0;
    return r(Calc_LucroV() / v_preco_venda * 100);
}

double TTabelaPrecoCauculo::Calc_MarkpV() const
{
    const double c = Calc_PrecoCusto();
    if (c == 0)
        return 0;
    return r((v_preco_venda - c) / c);
}

double TTabelaPrecoCauculo::Calc_MarkpP() const
{
    return r(Calc_MarkpV() * 100);
}

double TTabelaPrecoCauculo::Calc_Sug_PrecoVenda() const
{
    const double fator = r((100 - (s_despesa_variavel + s_despesa_fixa + s_margem_lucro)) / 100);
    if (fator == 0)
        return 0;
    return r(Calc_PrecoCusto() / fator);
}
