// The lists' filters and trees without a database: the panels' checks and messages, the
// conditions and their bound values, row kinds and colours, the document-type summary, totals.
#include "app/formatacao.h"
#include "financial/lista_arvore.h"
#include "financial/lista_filtro.h"

#include <gtest/gtest.h>

using namespace zel::financeiro;

namespace {
// A panel with the default statuses and all other filters off. MontarFiltro accepts it, so a test
// that switches on one more panel sees only that panel's effect.
PainelFiltro Basico()
{
    PainelFiltro f;
    f.status = StatusIniciais();
    return f;
}
}

TEST(ListaFiltro, CadaPainelSemEscolhaDizOQueFalta)
{
    // One refusal: ajuste spoils the basic panel for the given list, and mensagem is the text
    // expected.
    struct Caso {
        TipoConta tipo;
        std::function<void(PainelFiltro&)> ajuste;
        const char* mensagem;
    };
    // Most rows switch a panel on and choose nothing in it. An item without its category is
    // refused too, as the itemId = 3 row shows. Dates must be real and complete: 31/02/2026 and
    // "1/1" both fail.
    const Caso casos[] = {
        {TipoConta::Pagar, [](PainelFiltro& f) { f.status.clear(); }, "Selecione ao menos um status"},
        {TipoConta::Receber, [](PainelFiltro& f) { f.status.clear(); }, "Selecione ao menos um status"},
        {TipoConta::Pagar, [](PainelFiltro& f) { f.tipoDocumento = true; }, "Selecione um Tipo de Documento para filtrar"},
        {TipoConta::Pagar, [](PainelFiltro& f) { f.obs = true; }, "Preencha o campo observação para filtrar"},
        {TipoConta::Receber, [](PainelFiltro& f) { f.cliFor = true; }, "Selecione um Fornecedor/Cliente para filtrar"},
        {TipoConta::Pagar, [](PainelFiltro& f) { f.planoContas = true; f.itemId = 3; },
         "Selecione um plano de contas sintetico para filtrar"},
        {TipoConta::Pagar, [](PainelFiltro& f) { f.vendedor = true; }, "Selecione uma Vendedor para filtrar"},
        {TipoConta::Pagar, [](PainelFiltro& f) { f.tipo = true; }, "Selecione um Tipo para filtrar"},
        // a value the receivables do not offer counts as nothing ticked
        {TipoConta::Receber, [](PainelFiltro& f) { f.tipo = true; f.tipos = {"compra"}; }, "Selecione um Tipo para filtrar"},
        {TipoConta::Pagar, [](PainelFiltro& f) { f.emissao = true; f.emissaoDe = "31/02/2026"; f.emissaoAte = "01/03/2026"; },
         "Data de emissão é invadida"},
        {TipoConta::Pagar, [](PainelFiltro& f) { f.vencimento = true; f.vencimentoDe = "01/01/2026"; f.vencimentoAte = "1/1"; },
         "Data do vencimento é invadida"},
        // the first failing check wins
        {TipoConta::Pagar, [](PainelFiltro& f) { f.status.clear(); f.vendedor = true; }, "Selecione ao menos um status"},
    };
    for (const Caso& c : casos) {
        // Each row starts from a new basic panel, so changes do not pile up.
        PainelFiltro f = Basico();
        c.ajuste(f);
        const TFiltro_SQL r = MontarFiltro(c.tipo, f);
        // Callers learn of a refusal through F_Retorno, and mensagem holds what the user is shown.
        EXPECT_FALSE(r.F_Retorno) << c.mensagem;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
    }
    // A chart-of-accounts panel on the receivables list is ignored: they have none.
    PainelFiltro f = Basico();
    // No category is chosen, which on the payables list would be refused.
    f.planoContas = true;
    EXPECT_TRUE(MontarFiltro(TipoConta::Receber, f).F_Retorno);
}

TEST(ListaFiltro, CondicoesNaOrdemComValoresLigados)
{
    // The fields are filled in another order than the conditions come out, which shows that
    // MontarFiltro fixes the order by itself.
    PainelFiltro f = Basico();
    f.cliFor = true;
    f.cliForId = 7;
    f.tipo = true;
    f.tipos = {"compra", "dre"};
    f.vencimento = true;
    f.vencimentoDe = "01/12/2026";
    f.vencimentoAte = "31/12/2026";
    f.obs = true;
    f.obsTexto = "50%_a'b";
    const TFiltro_SQL r = MontarFiltro(TipoConta::Pagar, f);
    ASSERT_TRUE(r.F_Retorno) << r.mensagem.toStdString();
    // Conditions on the account (a.) and on the instalment (p.) are mixed here. The value names
    // must match the keys in parametros. The four backslashes in the C++ literal are two in the
    // SQL text.
    EXPECT_EQ(r.F_sql_filtro,
              "a.id_cli_for=:clifor and a.tipo=:tipo_conta and ( p.status=:st0 or p.status=:st1 ) and "
              "(p.obs like :obs ESCAPE '\\\\') and (p.vencimento between :ve1 and :ve2) and "
              "a.tipo_planocontas in(:tp0,:tp1)");
    // The instalment filter keeps only the p. conditions, as the party and the types belong to the
    // account. The due dates come before the observation here, the reverse of the account filter.
    EXPECT_EQ(r.F_sql_filtro_parcela,
              "( p.status=:st0 or p.status=:st1 ) and (p.vencimento between :ve1 and :ve2) and "
              "(p.obs like :obs ESCAPE '\\\\')");
    // Each ticked status gets its own numbered name, st0 and st1, following the order of
    // StatusIniciais.
    EXPECT_EQ(r.parametros.value("st0").toString(), "Aberta");
    EXPECT_EQ(r.parametros.value("st1").toString(), "Reembolso");
    EXPECT_EQ(r.parametros.value("tipo_conta").toString(), "despesa");
    // both ticked values, in the panel's order (Despesa before Compra)
    EXPECT_EQ(r.parametros.value("tp0").toString(), "dre");
    // f.tipos was filled with "compra" first, so the numbering does not follow the caller's list.
    EXPECT_EQ(r.parametros.value("tp1").toString(), "compra");
    EXPECT_EQ(r.parametros.value("ve1").toDate(), QDate(2026, 12, 1));
    // The typed % and _ are escaped so that they match themselves, and the outer % signs make it a
    // search anywhere in the text. The quote needs no escaping because the value is bound.
    EXPECT_EQ(r.parametros.value("obs").toString(), "%50\\%\\_a'b%");
    // nothing the user typed is in the statement text
    EXPECT_FALSE(SqlContas(TipoConta::Pagar, r).contains("50"));
    // The payables statement leaves out "extorno" by itself, whatever statuses are ticked. The
    // receivables statement does not.
    EXPECT_TRUE(SqlContas(TipoConta::Pagar, r).contains("p.status <> 'extorno'"));
    EXPECT_FALSE(SqlContas(TipoConta::Receber, r).contains("extorno"));

    // the instalment statement gets only the names it holds
    const QVariantMap pp = ParametrosDe(SqlParcelas(TipoConta::Pagar, r), r.parametros);
    EXPECT_TRUE(pp.contains("obs"));
    EXPECT_FALSE(pp.contains("clifor"));
    EXPECT_FALSE(pp.contains("tipo_conta"));
    EXPECT_FALSE(pp.contains("tp0"));
}

TEST(ListaFiltro, PlanoDeContasComESemItem)
{
    // With only a category the condition is a single comparison. An item adds a second one, and
    // the two are put in brackets together.
    PainelFiltro f = Basico();
    f.planoContas = true;
    f.categoriaId = 4;
    EXPECT_TRUE(MontarFiltro(TipoConta::Pagar, f).F_sql_filtro.endsWith("a.id_cat_centrocusto=:cat"));
    f.itemId = 9;
    const TFiltro_SQL r = MontarFiltro(TipoConta::Pagar, f);
    EXPECT_TRUE(r.F_sql_filtro.endsWith("( a.id_cat_centrocusto=:cat and a.id_centrocusto=:item )"));
    EXPECT_EQ(r.parametros.value("item").toInt(), 9);
}

TEST(ListaFiltro, ListasDeStatusDeCadaTipo)
{
    auto labels = [](TipoConta t) {
        QStringList l;
        for (const auto& o : StatusFiltro(t))
            l << o.label;
        return l;
    };
    // The lists differ by type, and so do their positions: code "10" is at index 5 for receivables
    // and "26" at index 2 for payables. Reordering either list breaks these lines.
    EXPECT_EQ(StatusFiltro(TipoConta::Pagar).size(), 11);
    EXPECT_EQ(StatusFiltro(TipoConta::Receber).size(), 14);
    EXPECT_FALSE(labels(TipoConta::Pagar).contains("Banco Reem Paga"));
    EXPECT_FALSE(labels(TipoConta::Pagar).contains("Rembolso Repassado"));
    EXPECT_EQ(StatusFiltro(TipoConta::Receber)[5].codigo, "10");
    EXPECT_EQ(StatusFiltro(TipoConta::Pagar)[2].codigo, "26");
}

TEST(ListaArvore, ContaComVencidaEVencendoHojeFicaVermelha)
{
    // A fixed day passed to the builder, so no result depends on the clock.
    const QDate hoje(2026, 12, 13);
    MontadorLista m(TipoConta::Pagar, hoje);
    // An account is fed to the builder as Conta, then its Parcela calls, then Concluir, which
    // settles the account row. Fields not named keep their defaults.
    m.Conta({.id = 5, .numero = "NF 10", .nomeCliFor = "Fornecedor A", .historico = "Compra"});
    ParcelaLinha p{.idConta = 5, .numero = 1, .documento = "Boleto", .status = "Aberta", .vencimento = hoje, .valor = 100};
    m.Parcela(p);
    p.numero = 2;
    m.Parcela(p);
    p.numero = 3;
    // One overdue instalment beside the two due today is what turns the account row to kind "4".
    p.vencimento = hoje.addDays(-1);
    m.Parcela(p);
    m.Concluir();
    ASSERT_EQ(m.nos().size(), 1);
    const NoConta& n = m.nos()[0];
    EXPECT_EQ(n.conta.F_Fonte, "4");
    // F_Fonte is the row kind that PinturaDe turns into colour and style. Kind "4" paints the
    // whole row red in bold, while an overdue instalment, kind "2", has its status cell marked.
    EXPECT_EQ(PinturaDe(n.conta.F_Fonte).cor, CorRGB(255, 117, 117));
    EXPECT_TRUE(PinturaDe(n.conta.F_Fonte).linhaInteira);
    EXPECT_TRUE(PinturaDe(n.conta.F_Fonte).negrito);
    // An instalment has kinds of its own: "7" for due today and "2" for overdue.
    EXPECT_EQ(n.parcelas[0].F_Fonte, "7");
    EXPECT_EQ(n.parcelas[2].F_Fonte, "2");
    EXPECT_TRUE(PinturaDe("2").celulaStatus);
    EXPECT_EQ(n.conta.F_Status, "Aberta");
    EXPECT_EQ(n.conta.F_TipoConta, "Boleto");

    // Due today only: yellow; not due: stays an account row (green).
    MontadorLista m2(TipoConta::Receber, hoje);
    // One builder takes several accounts, each closed with Concluir before the next begins, and
    // due dates do not carry over: the first is yellow, the second green.
    m2.Conta({.id = 6});
    m2.Parcela({.idConta = 6, .numero = 1, .status = "Reembolso", .vencimento = hoje, .valor = 1});
    m2.Concluir();
    m2.Conta({.id = 7});
    m2.Parcela({.idConta = 7, .numero = 1, .status = "Aberta", .vencimento = hoje.addDays(3), .valor = 1});
    m2.Concluir();
    EXPECT_EQ(m2.nos()[0].conta.F_Fonte, "6");
    EXPECT_EQ(PinturaDe("6").cor, CorRGB(255, 255, 153));
    EXPECT_EQ(m2.nos()[1].conta.F_Fonte, "1");
    EXPECT_EQ(PinturaDe("1").cor, CorRGB(153, 255, 102));
    // Open and not yet due gives kind "3" for an instalment, where its account has "1".
    EXPECT_EQ(m2.nos()[1].parcelas[0].F_Fonte, "3");
}

TEST(ListaArvore, ParcelasPorClasseETotais)
{
    const QDate hoje(2026, 12, 13);
    MontadorLista m(TipoConta::Receber, hoje);
    m.Conta({.id = 1, .numero = "77"});
    // numeroAss holds the numbers tied to this instalment. They are shown in brackets after its
    // own number, and the expected text ends in a space.
    m.Parcela({.idConta = 1, .numero = 1, .numeroAss = "2;3", .documento = "Boleto", .status = "Aberta",
               .vencimento = hoje.addDays(5), .valor = 1234.5});
    // Status "26" is a paid one, and nomeRepasse supplies the name shown as the party.
    m.Parcela({.idConta = 1, .numero = 2, .documento = "Cheque", .status = "26", .nomeRepasse = "Fornecedor X",
               .vencimento = hoje, .dataPaga = QDateTime(hoje, QTime(10, 0)), .valor = 100, .totalPago = 110,
               .idContaMultiplo = 9});
    // Codes "12" and "20" are neither open nor paid: one is inactive, the other in open custody.
    // Both are listed but stay out of the totals.
    m.Parcela({.idConta = 1, .numero = 3, .documento = "Boleto", .status = "12", .valor = 50});
    m.Parcela({.idConta = 1, .numero = 4, .documento = "Dinheiro", .status = "20", .valor = 10});
    m.Parcela({.idConta = 1, .numero = 5, .documento = "Pix", .status = "Paga", .valor = 0.1, .totalPago = 0.2});
    m.Concluir();
    const NoConta& n = m.nos()[0];
    EXPECT_EQ(n.parcelas[0].F_Numero, "1 (2;3) ");
    EXPECT_EQ(n.parcelas[0].F_Valor_Apagar, "1.234,50");
    // An open instalment shows a plain "0", while the inactive one below shows "0,00".
    EXPECT_EQ(n.parcelas[0].F_Saldo, "0");
    EXPECT_EQ(n.parcelas[1].F_Status, "Repassado");
    EXPECT_EQ(n.parcelas[1].F_ReceberDe, "Repassado P/:Fornecedor X");
    // Paid minus due: 110 - 100 = 10.
    EXPECT_EQ(n.parcelas[1].F_Saldo, "10,00");
    EXPECT_EQ(n.parcelas[1].F_DataPaga, "13/12/2026");
    EXPECT_EQ(n.parcelas[2].F_Fonte, "5");
    EXPECT_EQ(n.parcelas[2].F_Saldo, "0,00");
    EXPECT_EQ(n.parcelas[2].F_Status, "I-Renegociado");
    EXPECT_TRUE(PinturaDe("5").textoCinza);
    EXPECT_EQ(n.parcelas[3].F_Status, "Custodia Aberta");
    // Open custody gets a status label but no row kind.
    EXPECT_EQ(n.parcelas[3].F_Fonte, "");
    EXPECT_EQ(n.conta.F_Status, "Paga");   // the last open-or-paid one listed
    // Four document types were fed. The first two are named and the others fold into "Outros".
    EXPECT_EQ(n.conta.F_TipoConta, "Boleto, Cheque, Outros");
    // Only the open 1.234,50 counts as to be received; the paid ones add what was actually paid,
    // 110 + 0,20. The balance is 110,20 - 1.234,50 = -1.124,30.
    EXPECT_EQ(m.TotaisLabel(),
              "Total a Receber R$ 1.234,50        Total Recebido R$ 110,20      Saldo R$ -1.124,30");
    // Moeda adds exactly. With plain doubles 0.1 + 0.2 is slightly more than 0.3 and the balance
    // might not be a clean zero.
    EXPECT_EQ(TotaisLabel(TipoConta::Pagar, zel::texto::Moeda::DeDouble(0.1) + zel::texto::Moeda::DeDouble(0.2),
                          zel::texto::Moeda::DeDouble(0.3)),
              "Total a Pagar R$ 0,30        Total Paga R$ 0,30      Saldo R$ 0,00");
}

TEST(ListaArvore, ContaDeParcelaUnicaMostraSeusValores)
{
    MontadorLista m(TipoConta::Pagar, QDate(2026, 12, 13));
    // With unica set, the account row carries the date and values itself and no Parcela call
    // follows.
    m.Conta({.id = 2, .numero = "1", .centroCusto = "Aluguel", .unica = true, .vencimento = QDate(2026, 12, 20),
             .valor = 1500, .totalPago = 0});
    m.Concluir();
    const TTreeData& c = m.nos()[0].conta;
    EXPECT_EQ(c.F_Vencimento, "20/12/2026");
    // An unset payment date prints as empty text.
    EXPECT_EQ(c.F_DataPaga, "");
    // The account row prints no thousands point, whereas an instalment row does ("1.234,50"
    // above).
    EXPECT_EQ(c.F_Valor_Apagar, "1500,00");
    EXPECT_EQ(c.F_Valor_Pago, "0,00");
    EXPECT_EQ(c.F_Centro_Custo, "Aluguel");
    // The status comes from the instalments fed, and there were none.
    EXPECT_EQ(c.F_Status, "");
}

TEST(ListaArvore, ResumoDeTiposDeDocumento)
{
    // The summary lists distinct names in the order first seen. Repeats do not count, so Boleto,
    // Cheque, Boleto has two types, and a third distinct name brings in "Outros" once, however
    // many follow.
    const struct {
        QStringList nomes;
        const char* resumo;
    } casos[] = {
        {{}, ""},
        {{"Boleto", "Boleto"}, "Boleto"},
        {{"Boleto", "Cheque", "Boleto"}, "Boleto, Cheque"},
        {{"Boleto", "Cheque", "Pix", "Dinheiro"}, "Boleto, Cheque, Outros"},
        {{"A", "A", "B", "B", "C"}, "A, B, Outros"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ResumoTiposDocumento(c.nomes), c.resumo) << c.nomes.join('|').toStdString();
}
