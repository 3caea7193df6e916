// Multiple payment and receipt without a database: totals in fixed point, each way's checks and
// the status each way gives.
#include "financial/pagamento_multiplo.h"

#include <gtest/gtest.h>

using namespace zel::financeiro;

namespace {
// The ticked side shared by the cases below: 100,00 + 10,00 interest + 50,00 = 160,00, the total
// the new side has to reach.
QVector<ParcelaMarcada> Marcadas() { return {{1, "100,00", "10,00", ""}, {2, "50,00", "", ""}}; }
NovaParcela Nova(const char* valor, bool caixa = false) { return {"1", "13/01/2027", valor, 1, caixa}; }
}

TEST(PagamentoMultiploRegras, TotaisConferemEmQuatroCasas)
{
    // The last of these three differs by 0,0001 and is still refused, so amounts are compared to
    // the fourth decimal place and not rounded to cents first.
    EXPECT_TRUE(ConferirTotais(Marcadas(), {Nova("160,00")}, {}).confere());
    EXPECT_FALSE(ConferirTotais(Marcadas(), {Nova("159,99")}, {}).confere());
    EXPECT_FALSE(ConferirTotais(Marcadas(), {Nova("160,0001")}, {}).confere());
    // 0,1 + 0,2 against 0,3: equal
    EXPECT_TRUE(ConferirTotais({{1, "0,1", "", ""}, {2, "0,2", "", ""}}, {Nova("0,3")}, {}).confere());
    // The same sum split on the new side. In binary floating point 0.1 + 0.2 does not equal 0.3,
    // so this would fail with plain doubles.
    EXPECT_TRUE(ConferirTotais({{1, "0,3", "", ""}}, {Nova("0,1"), Nova("0,2")}, {}).confere());
    // thousands points, discounts, picked titles on the new side, bad text counts 0
    const Totais t = ConferirTotais({{1, "1.234,50", "", "34,50"}, {2, "abc", "", ""}},
                                    {Nova("700", true), Nova("")}, {{9, "500,00", "", ""}});
    // 1.234,50 less the discount of 34,50; the unreadable second amount adds nothing and raises no
    // error.
    EXPECT_EQ(t.selecionado.Texto(2), "1.200,00");
    EXPECT_EQ(t.novas.Texto(2), "700,00");
    // The cash total is the marked part of the new instalments, not a further amount: 700,00 +
    // 500,00 of titles already reach 1.200,00, and counting it again would give 1.900,00.
    EXPECT_EQ(t.caixa.Texto(2), "700,00");
    EXPECT_EQ(t.terceiros.Texto(2), "500,00");
    EXPECT_TRUE(t.confere());
}

TEST(PagamentoMultiploRegras, MensagensDeCadaForma)
{
    const QVector<ParcelaMarcada> nenhuma;
    // Some entries break two rules at once and so fix the order of the checks: having nothing
    // ticked, or no new instalment, is reported before unequal totals. A title worth the full 160
    // is enough on its own when paying, but not when receiving.
    const struct {
        QString obtida;
        const char* esperada;
    } casos[] = {
        {ValidarMultiplos(TipoConta::Pagar, nenhuma, {Nova("1")}, {}), "Você deve selecionar ao menos uma parcela a Receber!"},
        {ValidarMultiplos(TipoConta::Receber, Marcadas(), {Nova("159,99")}, {}),
         "Total de parcelas a serem quitadas deve ser igual ao total das parcelas novas!"},
        {ValidarMultiplos(TipoConta::Pagar, Marcadas(), {}, {}),
         "Você deve criar ao menos uma nova parcela ou selecionar em contas a receber!"},
        {ValidarMultiplos(TipoConta::Receber, Marcadas(), {}, {{3, "160", "", ""}}), "Você deve criar ao menos uma nova parcela!"},
        {ValidarMultiplos(TipoConta::Pagar, Marcadas(), {}, {{3, "160", "", ""}}), ""},
        {ValidarMultiplos(TipoConta::Pagar, Marcadas(), {Nova("160,00")}, {}), ""},
        {ValidarCaixa(nenhuma), "Selecione ao menos uma parcela a ser paga!"},
        {ValidarCaixa(Marcadas()), ""},
        {ValidarBanco(nenhuma, {"1", 1, 1}), "Selecione ao menos uma parcela a ser renegociado!"},
        {ValidarBanco(Marcadas(), {"", 1, 1}), "Preencha o campo numero!"},
        {ValidarBanco(Marcadas(), {"1", -1, 1}), "Selecione uma conta!"},
        {ValidarBanco(Marcadas(), {"1", 1, 0}), "Selecione a forma de pagamento!"},
        {ValidarBanco(Marcadas(), {"1", 1, 1}), ""},
        {ValidarRenegociacao(nenhuma, {Nova("1")}, {}), "Você deve selecionar ao menos uma parcela a ser Renegociada!"},
        {ValidarRenegociacao(Marcadas(), {}, {}), "Você deve criar ao menos uma nova parcela"},
        {ValidarRenegociacao(Marcadas(), {Nova("150")}, {}),
         "Total de parcelas a serem renegociadas deve ser igual ao total das parcelas novas!"},
        // picked titles still count on the new side
        {ValidarRenegociacao(Marcadas(), {Nova("150")}, {{3, "10", "", ""}}), ""},
    };
    // An empty text means the request was accepted.
    for (const auto& c : casos)
        EXPECT_EQ(c.obtida, QString::fromUtf8(c.esperada));
}

TEST(PagamentoMultiploRegras, StatusDeCadaForma)
{
    const struct {
        FormaPagamento forma;
        const char *aberta, *reembolso;
    } casos[] = {
        {FormaPagamento::Multiplo, "9", "19"},
        {FormaPagamento::Renegociacao, "12", "13"},
        {FormaPagamento::Caixa, "Paga", "Reembolso Paga"},
        {FormaPagamento::Banco, "Banco Paga", "Banco Reem Paga"},
    };
    for (const auto& c : casos) {
        // The two open statuses change in all four ways. Any other text tried here comes back as
        // it went in, so a result equal to the input means there is nothing to close.
        EXPECT_EQ(NovoStatus(c.forma, "Aberta"), c.aberta);
        EXPECT_EQ(NovoStatus(c.forma, "Reembolso"), c.reembolso);
        EXPECT_EQ(NovoStatus(c.forma, "aberta"), "aberta");   // exact match only
        EXPECT_EQ(NovoStatus(c.forma, "20"), "20");
    }
}
