// The picked-titles buffer of the hand-over and custody selections, the custody checks and the
// selection filters.
#include "financial/selecao_titulos.h"

#include <gtest/gtest.h>

using namespace zel::financeiro;

namespace {
// Builds an open title as the selection tree would hand it over, varying only the id and the
// amount. Amounts are text with a point for thousands and a comma for decimals. The tests use
// these titles in memory alone: Marcar and Remover change the buffer, TotalTexto sums it, and
// ValidarCustodia judges that total together with the other fields.
TTreeDataSelecao Parcela(const char* id, const char* valor)
{
    TTreeDataSelecao p;
    p.F_ID = id;
    p.F_Valor_Apagar = valor;
    p.F_Status = "Aberta";
    p.F_Doc = "Boleto";
    p.F_Vencimento = "13/12/2026";
    p.F_Numero = "1";
    return p;
}
}

TEST(CustodiaSelecao, MarcarDuasVezesAdicionaUmaVez)
{
    TTreeDataSelecao conta;
    conta.F_ReceberDe = "Cliente A";
    SelecaoTitulos s;
    s.Marcar(Parcela("11", "1.000,50"), conta, true);
    s.Marcar(Parcela("11", "1.000,50"), conta, true);
    s.Marcar(Parcela("12", "0,25"), conta, true);
    ASSERT_EQ(s.itens().size(), 2);
    // The amount is kept without its thousands point: "1.000,50" becomes "1000,50".
    EXPECT_EQ(s.itens()[0].valor, "1000,50");
    EXPECT_EQ(s.itens()[0].nome_cliente, "Cliente A");
    // 1000,50 + 0,25; title 11 counts once although it was ticked twice.
    EXPECT_EQ(s.TotalTexto(), "1000,75");
    // unticking removes only that title; unticking one not picked changes nothing
    s.Marcar(Parcela("11", "1.000,50"), conta, false);
    s.Marcar(Parcela("99", "5,00"), conta, false);
    ASSERT_EQ(s.itens().size(), 1);
    EXPECT_EQ(s.itens()[0].id_parcela, 12);
    // Remover takes a position in the buffer, while Marcar goes by title id. Position 0 is title
    // 12 now that 11 is gone.
    s.Remover(0);
    // An empty buffer totals "0", the same text that the next test has refused as a missing total.
    EXPECT_EQ(s.TotalTexto(), "0");
    EXPECT_EQ(s.Titulos().size(), 0);
}

TEST(CustodiaSelecao, CamposQueFaltam)
{
    SelecaoTitulos vazia;
    // An account of -1 counts as not chosen, like the empty batch number.
    EXPECT_EQ(ValidarCustodia("0", "", -1, vazia),
              "Campos (Total, Borderô, Conta, Parcelas) devem estar preenchidos antes de salvar!");
    SelecaoTitulos s;
    TTreeDataSelecao conta;
    s.Marcar(Parcela("1", "10,00"), conta, true);
    s.Marcar(Parcela("2", "-10,00"), conta, true);   // sums to zero: refused for the total
    EXPECT_EQ(ValidarCustodia(s.TotalTexto(), "B-1", 3, s), "Campos (Total, ) devem estar preenchidos antes de salvar!");
    s.Remover(1);
    // With the -10,00 title removed the total is 10, and an empty string means that nothing is
    // missing.
    EXPECT_EQ(ValidarCustodia(s.TotalTexto(), "B-1", 3, s), "");
}

TEST(CustodiaSelecao, FiltrosDasSelecoes)
{
    PainelSelecao f;
    f.vencimentoDe = "01/12/2026";
    f.vencimentoAte = "31/12/2026";
    TFiltro_SQL c = MontarFiltroSelecao(SelecaoModo::Custodia, f);
    ASSERT_TRUE(c.F_Retorno);
    // Custody puts its condition in F_sql_filtro_parcela, while the hand-over mode uses
    // F_sql_filtro and also accepts "Reembolso".
    EXPECT_EQ(c.F_sql_filtro_parcela, "( p.status='Aberta' ) and (p.vencimento between :ve1 and :ve2)");
    TFiltro_SQL r = MontarFiltroSelecao(SelecaoModo::Repasse, f);
    EXPECT_EQ(r.F_sql_filtro, "( p.status='Aberta' or p.status='Reembolso' ) and (p.vencimento between :ve1 and :ve2)");

    f.cliente = true;
    // The client criterion is on but no client is chosen; the same mistake is worded differently
    // in each mode.
    EXPECT_EQ(MontarFiltroSelecao(SelecaoModo::Custodia, f).mensagem, "Selecione um Fornecedor para filtrar");
    EXPECT_EQ(MontarFiltroSelecao(SelecaoModo::Repasse, f).mensagem, "Selecione um Cliente para filtrar");
    // Switched off again so that the impossible date, 32 December, is the only thing wrong.
    f.cliente = false;
    f.vencimentoAte = "32/12/2026";
    EXPECT_EQ(MontarFiltroSelecao(SelecaoModo::Repasse, f).mensagem, "Data do vencimento é invadida");
}
