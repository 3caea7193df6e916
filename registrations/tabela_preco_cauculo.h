#pragma once
// The price composition of a product in a price table: its cost from the purchase parts, the
// contribution margin, profit and markup at a sale price, and a suggested sale price from the
// company's expense and margin percentages. The rules depend on the company's tax regime.
#include <QString>

class TTabelaPrecoCauculo {
public:
    TTabelaPrecoCauculo() { zerar(); }

    // Purchase cost parts (currency per unit).
    double f_c_preco_bruto, f_c_desonto, f_c_icms, f_c_imc_st, f_c_frete, f_c_ipi, f_c_icm_conecimento,
        f_c_outros_acrescimos;
    // Variable sale expenses, % of the sale price.
    double f_d_imcs, f_d_pis, f_d_cofins, f_d_irjp, f_d_comicao, f_d_outra_despesas;
    double v_despesa_fixa_p;   // fixed cost, % of the sale price
    double v_preco_venda;
    // The company's percentages for the suggested price.
    double s_despesa_variavel, s_despesa_fixa, s_margem_lucro;
    // PIS and COFINS credit values (kept by zerar).
    double v_pis = 0, v_cofins = 0;
    // The company's regime: p_modalidade "0" normal, "1" Simples, "2" Simples with excess revenue;
    // p_pres_real "1" presumed profit, "2" real profit.
    QString p_modalidade, p_pres_real;

    // Zeroes the cost parts, expenses, fixed cost, sale price and the company percentages.
    void zerar();

    double Calc_PrecoCusto() const;
    double Calc_Total_DVV() const;
    double Calc_MargemContribuicaoV() const;
    double Calc_MargemContribuicaoP() const;
    double Calc_LucroV() const;
    double Calc_LucroP() const;
    double Calc_MarkpV() const;
    double Calc_MarkpP() const;
    double Calc_Sug_PrecoVenda() const;

    // x to 2 places, halves away from zero.
    static double r(double x);
};
