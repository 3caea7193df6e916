// The sales-note editor's tax routines against a company database: ICMS rate and reduction by the
// rule state, freight rate, substitution MVA, reduction and internal rate, PIS/COFINS, the field
// events that fill the item, and the stock check and posting.
#include "nota_fiscal_fixture.h"

using namespace nota_fiscal;
using zel::db::DataSet;

TEST_F(NotaFiscalTest, IcmsRateByRuleState)
{
    const struct {
        const char* uf;
        int produto;
        const char* contribuinte;
        const char* zf;
        double esperado;
    } casos[] = {
        {"XB", p1, "Sim", "Não", 12},   // contributor in another state: the state's perc_icms
        {"XB", p1, "Não", "Não", 18},   // non-contributor: the company state's aliq_interna
        {"XC", p1, "Sim", "Não", 0},    // no details for the rule state
        {"XA", p1, "Sim", "Sim", 7},    // free zone: the state-and-NCM rule's rate
        {"XA", p3, "Sim", "Sim", 18},   // free zone without an NCM rule keeps the state's rate
        {"XB", 999999, "Sim", "Não", 0},   // no such product
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(verifica_aliquota_icms(c.uf, c.produto, "", "", c.zf, c.contribuinte), c.esperado)
            << c.uf << " " << c.produto << " " << c.contribuinte << " " << c.zf;
}

TEST_F(NotaFiscalTest, IcmsReductionInItsOrder)
{
    const struct {
        const char* tipo;
        const char* uf;
        int produto;
        const char* produtor;
        const char* modalidade;
        const char* esperado;
    } casos[] = {
        {"PERC", "XA", p1, "123", "Valor", "0"},          // the NCM reduces the base, not the value
        {"BASE", "XA", p1, "123", "Valor", ""},
        {"PERC", "XA", p1, "123", "Base", "33"},          // producer with a state-and-NCM rule
        {"BASE", "XA", p1, "123", "Base", "Produtor"},
        {"PERC", "XA", p1, "NAOPRODUTOR", "Base", "0"},   // no producer, no NCM or state reduction
        {"PERC", "XB", p1, "", "Base", "20"},             // the state's incentive
        {"BASE", "XB", p1, "", "Base", "Incentivo"},
        {"PERC", "XB", p2, "", "Valor", "10"},            // the NCM's own reduction
        {"BASE", "XB", p2, "", "Valor", "Reduzida"},
        {"PERC", "XB", p3, "", "Base", "0"},              // no NCM
    };
    for (const auto& c : casos)
        EXPECT_EQ(verifica_reducao_icms(c.tipo, c.uf, c.produto, "", c.produtor, "", c.modalidade, "Sim"),
                  QString::fromUtf8(c.esperado))
            << c.tipo << " " << c.uf << " " << c.produto << " " << c.produtor << " " << c.modalidade;
}

TEST_F(NotaFiscalTest, SubstitutionAndFreightRates)
{
    EXPECT_DOUBLE_EQ(verifica_aliquota_icms_frete("XA"), 5);
    EXPECT_DOUBLE_EQ(verifica_aliquota_icms_frete("XC"), 0);

    const struct {
        int produto;
        const char* uf;
        const char* simples;
        double mva, reducao, interna;
    } casos[] = {
        {p1, "XA", "", 50, 10, 19},      // the state-and-NCM rule
        {p1, "XA", "Sim", 60, 10, 19},   // Simples Nacional party
        {p4, "XA", "", 40, 10, 18},      // a rule without MVA: the state's margin
        {p1, "XB", "", 0, 0, 17},        // no substitution agreement in XB
        {p2, "XA", "", 0, 0, 25},        // NCM not under substitution; its own internal rate
        {p3, "XB", "", 0, 0, 17},        // no NCM: the state's internal rate
        {p3, "XC", "", 0, 0, 0},
    };
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(substituicao_tributaria_mva(c.produto, c.uf, c.simples), c.mva) << c.produto << c.uf;
        EXPECT_DOUBLE_EQ(substituicao_tributaria_reducao(c.produto, c.uf), c.reducao) << c.produto << c.uf;
        EXPECT_DOUBLE_EQ(verifica_aliquota_interna_icms(c.uf, c.produto), c.interna) << c.produto << c.uf;
    }
}

TEST_F(NotaFiscalTest, PisCofins)
{
    exec("UPDATE materia_prima SET flag_cred_ipi = 'Sim', flag_destaque_ipi = 'Sim' WHERE id = :id", {{"id", p4}});
    // base: total - substitution - toll, less the IPI unless the product credits and shows it
    EXPECT_DOUBLE_EQ(calcula_base_pis_cofins("PIS", 100, 5, 10, 0, p1, "01"), 85);
    EXPECT_DOUBLE_EQ(calcula_base_pis_cofins("PIS", 100, 5, 10, 0, p4, "01"), 95);
    EXPECT_DOUBLE_EQ(calcula_valor_pis_cofins("PIS", p1, 85, 3, "01"), 1.40);
    EXPECT_DOUBLE_EQ(calcula_valor_pis_cofins("COFINS", p1, 85, 3, "01"), 6.46);
    EXPECT_DOUBLE_EQ(retorna_aliquota_pis_cofins("COFINS", p1, "01"), 7.6);
    // a per-unit PIS rate: the base is the rate, the value rate x quantity, no percentage
    EXPECT_DOUBLE_EQ(calcula_base_pis_cofins("PIS", 100, 0, 0, 0, p2, "01"), 0.5);
    EXPECT_DOUBLE_EQ(calcula_valor_pis_cofins("PIS", p2, 0.5, 3, "01"), 1.5);
    EXPECT_DOUBLE_EQ(retorna_aliquota_pis_cofins("PIS", p2, "01"), 0);
    EXPECT_DOUBLE_EQ(retorna_aliquota_pis_cofins("COFINS", p2, "01"), 7.6);   // no COFINS unit rate
    // CST "03" uses no unit rate
    EXPECT_DOUBLE_EQ(calcula_valor_pis_cofins("PIS", p2, 100, 3, "03"), 1.65);
}

// Entering the ICMS value: freight by the issuer taxed at the party state's freight rate, then
// the substitution base from the MVA unless the party has an injunction.
TEST_F(NotaFiscalTest, IcmsValueAndSubstitutionBase)
{
    const struct {
        int cliente;
        int tipoFrete;
        double valorIcms, baseSt, aliqSt;
    } casos[] = {
        {91, 0, 11.5, 0, 0},      // XB: (100 - 10) x 12% + 10 x 7%; no agreement in XB
        {91, 9, 12, 0, 0},        // no freight by the issuer: 12% of 100
        {94, 0, 11.3, 165, 19},   // XA: (100 - 10) x 12% + 10 x 5%; base 110 + 50%
        {93, 0, 11.3, 0, 0},      // injunction: no substitution
    };
    for (const auto& c : casos) {
        DataSet& item = novoItem(p1);
        item.setValue("valor_merc_liq", 100.0);
        item.setValue("frete", 10.0);
        item.setValue("base_calc_icms", 100.0);
        item.setValue("alicota_icms", 12.0);
        TImpostosItem t;
        t.ctx.idCliente = c.cliente;
        t.ctx.contribuinte = "Sim";
        t.ctx.tipoFrete = c.tipoFrete;
        t.ctx.liminar = c.cliente == 93 ? "Sim" : "";
        t.EntrarValorIcms(item);
        EXPECT_DOUBLE_EQ(item.value("valor_icms").toDouble(), c.valorIcms) << c.cliente << " " << c.tipoFrete;
        EXPECT_DOUBLE_EQ(item.value("base_calc_icms_st").toDouble(), c.baseSt) << c.cliente;
        EXPECT_DOUBLE_EQ(item.value("alic_icms_st").toDouble(), c.aliqSt) << c.cliente;
        item.cancel();
    }
}

TEST_F(NotaFiscalTest, IcmsBaseByOperationTaxation)
{
    TImpostosItem t;
    t.ctx.idCliente = 92;   // non-contributor in XB: the company state's rules
    t.ctx.contribuinte = "Não";
    t.ctx.produtor = "";
    for (const auto& [operacao, esperado] : {std::pair{901, 110.0}, std::pair{902, 0.0}}) {
        DataSet& item = novoItem(p1);
        item.setValue("id_operacao", operacao);
        item.setValue("valor_merc_liq", 100.0);
        item.setValue("frete", 10.0);
        t.EntrarBaseIcms(item);
        EXPECT_DOUBLE_EQ(item.value("base_calc_icms").toDouble(), esperado) << operacao;
        item.cancel();
    }
    // the producer's reduction of the XA rule takes 33% of the base
    TImpostosItem produtor;
    produtor.ctx.idCliente = 94;
    produtor.ctx.contribuinte = "Sim";
    produtor.ctx.produtor = "PR-1";
    DataSet& item = novoItem(p1);
    item.setValue("id_operacao", 901);
    item.setValue("valor_merc_liq", 100.0);
    produtor.EntrarBaseIcms(item);
    EXPECT_DOUBLE_EQ(item.value("base_calc_icms").toDouble(), 67);
    EXPECT_EQ(produtor.reducaoTexto, "Produtor");
    // a contributor in the company's own state is taxed at its internal rate, 18% of 67
    EXPECT_DOUBLE_EQ(produtor.calcula_valor1_icms(item, "Sim", "", "Não"), 12.06);
    item.cancel();
}

TEST_F(NotaFiscalTest, Ipi)
{
    DataSet& item = novoItem(p1);
    item.setValue("alic_ipi", 10.0);
    item.setValue("base_calc_ipi", 200.0);
    TImpostosItem::EntrarValorIpi(item);
    EXPECT_DOUBLE_EQ(item.value("valor_ipi").toDouble(), 20);
    item.setValue("id_operacao", 901);
    EXPECT_TRUE(TImpostosItem::SairBaseIpi(item).isEmpty());
    item.setValue("id_operacao", 902);
    EXPECT_EQ(TImpostosItem::SairBaseIpi(item).toStdString(), "IPI não é tributado - VALOR DA BASE NÃO PERMITIDO.");
    item.setValue("base_calc_ipi", 0.0);
    EXPECT_TRUE(TImpostosItem::SairBaseIpi(item).isEmpty());
    item.cancel();
}

TEST_F(NotaFiscalTest, StockCheckAndPosting)
{
    EXPECT_FALSE(VerificaEstoque(QString::number(p1), 1));
    EXPECT_EQ(dialogs.lastText(), "Produto Parafuso atualmente esta indisponivel para dar baixa no estoque!");
    ASSERT_TRUE(BaixaEstoque(QString::number(p1), "Entrada", "77", "94", 0, 5, 2.5, 3));
    EXPECT_TRUE(VerificaEstoque(QString::number(p1), 5));
    EXPECT_FALSE(VerificaEstoque(QString::number(p1), 5.5));
    ASSERT_TRUE(BaixaEstoque(QString::number(p1), "Saida", "78", "94", 2, 0, 2.5, 3));
    EXPECT_TRUE(VerificaEstoque(QString::number(p1), 3));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM estoque_movimento WHERE id_produto = :p AND nf_entrada = '77' "
                     "AND entrada_fisico = 5 AND saida_uni_financeiro = 2.5", {{"p", p1}}).toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM estoque_movimento WHERE id_produto = :p AND nf_saida = '78' "
                     "AND saida_fisico = 2 AND id_cliente_fornecedor = 94", {{"p", p1}}).toInt(), 1);
}
