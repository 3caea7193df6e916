// The cash book: the movements of the range, transfers touching the cash, the opening balance of
// r_caixa_saldo, the totals line, the chart, and the print rows of r_caixa / r_caixa_1.
#include "caixa2_fixture.h"

#include "financial/forms/frm_caixa_caixa.h"
#include "financial/forms/relatorio_caixa.h"
#include "financial/extrato.h"
#include "financial/livro_caixa.h"
#include "financial/relatorio_caixa.h"
#include "platform/report/documento.h"
#include "platform/ui/br_edits.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace zel::financeiro;

namespace {
class LivroCaixaTest : public Financeiro2Test {
protected:
    LivroCaixa livro(const QDate& d1, const QDate& d2, const QString& tipo = "Todas")
    {
        FiltroCaixa f;
        f.tipo = tipo;
        f.dia1 = dia(d1);
        f.dia2 = dia(d2);
        const ConsultaCaixa c = MontarFiltroCaixa(f);
        EXPECT_TRUE(c.ok) << c.mensagem.toStdString();
        return CarregarLivroCaixa(c);
    }
    const QDate d0{2026, 3, 10};
    QDateTime as(const QDate& d, int h = 10) { return QDateTime(d, QTime(h, 30)); }
};
}

TEST_F(LivroCaixaTest, DiaVazioFechaComOSaldoAnterior)
{
    // Before the day: 500 received in cash, 120 paid in cash, 30 moved from the cash to the bank.
    const int r = conta("Receita", 9002, "R1");
    paga(r, 1, "500.00", as(d0.addDays(-3)));
    const int p = conta("Despesa", 9001, "P1");
    paga(p, 1, "120.00", as(d0.addDays(-2)));
    transferencia(d0.addDays(-1), "30.00", 0, banco, true, false);
    EXPECT_EQ(SaldoCaixaAntes(d0).ParaDouble(), 350.0);
    EXPECT_EQ(SaldoCaixaAntes(d0.addDays(-2)).ParaDouble(), 500.0);   // the day itself is not "before"

    const LivroCaixa l = livro(d0, d0);
    EXPECT_TRUE(l.nos.isEmpty());
    EXPECT_EQ(l.saldoFinal, l.saldoInicial);
    EXPECT_EQ(l.totais,
              "Total  Pago R$ 0,00        Total Recebido R$ 0,00  Saldo Inicial R$ 350,00   Saldo Final R$ 350,00");
}

TEST_F(LivroCaixaTest, TransferenciaCaixaParaCaixaApareceDuasVezesESeAnula)
{
    transferencia(d0, "75.00", 0, 0, true, true, "Troco");
    const LivroCaixa l = livro(d0, d0);
    ASSERT_EQ(l.nos.size(), 2);
    QStringList tipos{l.nos[0].raiz.F_Tipo, l.nos[1].raiz.F_Tipo};
    tipos.sort();
    EXPECT_EQ(tipos, (QStringList{"Despesa", "Receita"}));
    for (const NoCaixa& n : l.nos) {
        EXPECT_EQ(n.raiz.F_TipoConta, "Tranferência");
        ASSERT_EQ(n.filhos.size(), 1);
        EXPECT_EQ(n.filhos[0].F_TipoConta, "Transferência");
        EXPECT_EQ(n.filhos[0].F_Status, "Paga");
    }
    EXPECT_EQ(l.pago.ParaDouble(), 75.0);
    EXPECT_EQ(l.recebido.ParaDouble(), 75.0);
    EXPECT_EQ(l.saldoFinal, l.saldoInicial);
    // Only "Despesas": the outflow side alone
    EXPECT_EQ(livro(d0, d0, "Despesas").nos.size(), 1);
}

TEST_F(LivroCaixaTest, SoOQuePassouPeloCaixa)
{
    const int r = conta("Receita", 9002, "R1");
    paga(r, 1, "100.00", as(d0), "Paga");
    paga(r, 2, "40.00", as(d0, 23), "Reembolso Paga");   // late in the day still counts
    paga(r, 3, "900.00", as(d0), "Banco Paga", banco);
    paga(r, 4, "800.00", as(d0), "Banco Reem Paga", banco);
    paga(r, 5, "700.00", as(d0), "26");
    paga(r, 6, "5.00", as(d0.addDays(1), 0));             // next day
    const int p = conta("Despesa", 9001, "P1");
    paga(p, 1, "60.00", as(d0));
    const LivroCaixa l = livro(d0, d0);
    ASSERT_EQ(l.nos.size(), 2);
    const NoCaixa& rec = l.nos[0].raiz.F_Tipo == "Receita" ? l.nos[0] : l.nos[1];
    ASSERT_EQ(rec.filhos.size(), 2);
    EXPECT_EQ(rec.filhos[0].F_Status, "Paga");
    EXPECT_EQ(rec.filhos[1].F_Status, "Reembolso Paga");
    EXPECT_EQ(rec.raiz.F_Credito, "140,00");
    EXPECT_EQ(l.recebido.ParaDouble(), 140.0);
    EXPECT_EQ(l.pago.ParaDouble(), 60.0);
    EXPECT_EQ(l.totais, "Total  Pago R$ 60,00        Total Recebido R$ 140,00  Saldo Inicial R$ 0,00   Saldo Final R$ 80,00");
}

TEST_F(LivroCaixaTest, RelatorioComSaldoAnteriorESaldoCorrente)
{
    const int r = conta("Receita", 9002, "R1");
    paga(r, 1, "200.00", as(d0.addDays(-5)));   // opening balance 200
    paga(r, 2, "50.00", as(d0.addDays(1)));
    const int p = conta("Despesa", 9001, "P1");
    paga(p, 1, "30.00", as(d0));
    transferencia(d0.addDays(1), "10.00", 0, banco, true, false, "Ao banco", 9);
    FiltroCaixa f;
    f.dia1 = dia(d0);
    f.dia2 = dia(d0.addDays(1));
    const ConsultaCaixa c = MontarFiltroCaixa(f);
    const QVector<LinhaRelatorioCaixa> v = RelatorioCaixa(c, false);
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0].saldoI, 200.0);
    EXPECT_EQ(v[0].debito, 30.0);
    EXPECT_EQ(v[0].saldo, 170.0);
    EXPECT_EQ(v[1].credito, 50.0);
    EXPECT_EQ(v[1].saldo, 220.0);
    EXPECT_EQ(v[2].historico, "Ao banco");
    EXPECT_EQ(v[2].saldo, 210.0);
    // the screen agrees with the print
    const LivroCaixa l = CarregarLivroCaixa(c);
    EXPECT_EQ(l.saldoFinal.ParaDouble(), v.last().saldo);
    // by due date: the same movements with their due dates
    const QVector<LinhaRelatorioCaixa> w = RelatorioCaixa(c, true);
    ASSERT_EQ(w.size(), 3);
    EXPECT_EQ(w.last().saldo, 210.0);
    EXPECT_TRUE(w[0].vencimento.isValid());
    // only the seller's accounts: none have one
    f.vendedor = true;
    f.vendedorId = 9003;
    EXPECT_TRUE(RelatorioCaixa(MontarFiltroCaixa(f), false).size() == 1);   // the transfer alone
}

TEST(LivroCaixaFiltro, MensagensDoPainel)
{
    struct Caso {
        const char* nome;
        std::function<void(FiltroCaixa&)> muda;
        QString mensagem;
    };
    const std::vector<Caso> casos = {
        {"sem tipo", [](FiltroCaixa& f) { f.tipo.clear(); }, "Selecione um Tipo"},
        {"dia invalido", [](FiltroCaixa& f) { f.dia2 = "31/02/2026"; }, "Data do dia do caixa é invalido"},
        {"cliente sem escolha", [](FiltroCaixa& f) { f.cliFor = true; }, "Selecione um Fornecedor para filtrar"},
        {"vendedor sem escolha", [](FiltroCaixa& f) { f.vendedor = true; }, "Selecione uma Vendedor para filtrar"},
        {"plano sem categoria", [](FiltroCaixa& f) { f.planoContas = true; },
         "Selecione uma Catergoria de Plano de Contas para filtrar"},
        {"emissao", [](FiltroCaixa& f) { f.emissao = true; f.emissao1 = "01/03/2026"; }, "Data de emissão é invadida"},
        {"vencimento", [](FiltroCaixa& f) { f.vencimento = true; }, "Data do vencimento é invadida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FiltroCaixa f;
        f.dia1 = f.dia2 = "10/03/2026";
        c.muda(f);
        const ConsultaCaixa r = MontarFiltroCaixa(f);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, c.mensagem);
    }
}

TEST_F(LivroCaixaTest, TelaComTotaisGraficoEImpressao)
{
    const QDate hoje = QDate::currentDate();
    const int r = conta("Receita", 9002, "R1");
    paga(r, 1, "1000.00", as(hoje.addDays(-1)));
    const int r2 = conta("Receita", 9003, "R2");
    paga(r2, 1, "250.00", as(hoje));
    const int p = conta("Despesa", 9001, "P1");
    paga(p, 1, "80.00", as(hoje));
    TFrm_Caixa_Caixa f;
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(f.getTitulo(), "Caixa");
    ASSERT_EQ(f.VTT->topLevelItemCount(), 2);
    EXPECT_TRUE(f.VTT->topLevelItem(0)->font(0).bold());
    EXPECT_EQ(f.Lbl_Totais->text(),
              "Total  Pago R$ 80,00        Total Recebido R$ 250,00  Saldo Inicial R$ 1.000,00   Saldo Final R$ 1.170,00");
    EXPECT_EQ(f.Grafico->valoresMostrados(), (QVector<double>{1000, 80, 250, 1170}));
    f.Grafico->Rb_Pizza->setChecked(true);
    EXPECT_TRUE(f.Grafico->emPizza());
    EXPECT_EQ(f.Grafico->valoresMostrados(), (QVector<double>{1000, 80, 250, 1170}));

    // a refused filter leaves the tree and totals as they were
    f.Panel_Vendedor->setChecked(true);
    EXPECT_FALSE(f.Filtrar());
    EXPECT_EQ(dialogs.lastText(), "Selecione uma Vendedor para filtrar");
    EXPECT_EQ(f.VTT->topLevelItemCount(), 2);
    f.Btn_Atualizar->click();
    EXPECT_FALSE(f.Panel_Vendedor->isChecked());
    EXPECT_FALSE(f.Grafico->emPizza());

    // The print: the chooser answered "Data", the document kept for a look.
    zel::report::Documento doc;
    relatorio_caixa::Escolha() = [] { return 0; };
    relatorio_caixa::Saida() = [&](const zel::report::Documento& d) { doc = d; };
    f.Relatorio();
    relatorio_caixa::Escolha() = nullptr;
    relatorio_caixa::Saida() = nullptr;
    ASSERT_EQ(doc.quantidadePaginas(), 1);
    const QString pdf = qEnvironmentVariable("ZEL_CAIXA_PDF");
    if (!pdf.isEmpty())
        zel::report::salvaPdf(doc, pdf);
}

// The balance before a day follows every later change of the rows it comes from: a settlement
// reversed, moved to another day or deleted, a transfer removed, an account changing kind; and
// rebuilding the daily balances from the rows gives the same figures.
TEST_F(LivroCaixaTest, SaldoAnteriorSegueAsAlteracoes)
{
    const QDate depois = d0.addDays(10);
    const int r = conta("Receita", 9002, "R1");
    const int a = paga(r, 1, "100.00", as(d0));
    const int b = paga(r, 2, "40.00", as(d0));
    const int t = transferencia(d0, "25.00", banco, 0, false, true);   // bank -> cash
    paga(r, 3, "900.00", as(d0), "Banco Paga", banco);
    auto saldo = [&] { return SaldoCaixaAntes(depois).ParaDouble(); };
    // the account's balance before the day, as the statement reads it (no opening value here)
    auto banco_ = [&] {
        exec("INSERT INTO transferencia (numero, data, valor, id_debito, id_credito) VALUES (0, :d, 0, :c, NULL)",
             {{"d", depois}, {"c", banco}});
        const QVector<LinhaExtrato> v = CarregarExtrato(MontarFiltroExtrato(dia(depois), dia(depois), banco));
        exec("DELETE FROM transferencia WHERE numero=0");
        return v.isEmpty() ? -1.0 : v.first().saldo_i;
    };
    EXPECT_EQ(saldo(), 165.0);
    EXPECT_EQ(banco_(), 875.0);
    struct Passo {
        const char* nome;
        QString sql;
        double caixa, conta;
    };
    const Passo passos[] = {
        {"estorno", QString("UPDATE contas_pagar_receber_parcelas SET status='30' WHERE id=%1").arg(a), 65, 875},
        {"outro dia", QString("UPDATE contas_pagar_receber_parcelas SET data_paga='%1 08:00:00' WHERE id=%2")
                          .arg(depois.addDays(1).toString("yyyy-MM-dd")).arg(b), 25, 875},
        {"transferencia excluida", QString("DELETE FROM transferencia WHERE id_trans=%1").arg(t), 0, 900},
        {"conta vira despesa", QString("UPDATE contas_pagar_receber SET tipo='Despesa' WHERE id=%1").arg(r), 0, -900},
        {"parcela excluida", QString("DELETE FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=%1").arg(r), 0, 0},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        exec(p.sql);
        EXPECT_EQ(saldo(), p.caixa);
        EXPECT_EQ(banco_(), p.conta);
    }
    paga(conta("Despesa", 9001, "P9"), 1, "12.50", as(d0));
    transferencia(d0, "7.00", 0, banco, true, false);
    const double antes = saldo();
    exec("UPDATE caixa_saldo_dia SET valor = valor + 1000");   // spoiled by hand
    exec("CALL fin_recalcular_saldos()");
    EXPECT_EQ(saldo(), antes);
    EXPECT_EQ(antes, -19.5);
}
