// The billing statement: a party's receivables as debits and payables as credits, and the
// "Tipo de Conta" entries choosing the kind their labels name.
#include "caixa2_fixture.h"

#include "financial/faturamento.h"
#include "financial/forms/frm_caixa_faturamento.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/checked_combo_box.h"

#include <QTreeWidget>

using namespace zel::financeiro;

class FaturamentoTest : public Financeiro2Test {};

TEST_F(FaturamentoTest, DebitoDosRecebiveisCreditoDosPagaveis)
{
    const QDate d = QDate::currentDate();
    // Gives the party a tax number and a telephone so that the check of the party row below has
    // something to find.
    exec("UPDATE clientes_fornecedores_colaboradores SET cnpj_cpf='12.345.678/0001-90', telefone1='(11) 5555-0000' "
         "WHERE id=9002");
    parcela(conta("Receita", 9002, "V-1"), 1, "100.00", d);
    parcela(conta("Despesa", 9002, "C-1"), 1, "40.00", d, "Paga");   // any status
    // A second party with a payable only: it must vanish when just receivables are asked for.
    parcela(conta("Despesa", 9001, "C-2"), 1, "7.00", d);
    struct Caso {
        bool pagar, receber;
        QStringList partes;
        QString debito, credito;   // of Cliente Beta
    };
    // Beta has 100,00 to receive and 40,00 to pay, so leaving out one kind turns its column to
    // 0,00 without removing the party. Beta comes before Alfa although its id is greater.
    for (const Caso& c : {Caso{true, true, {"Cliente Beta", "Fornecedor Alfa"}, "100,00", "40,00"},
                          Caso{false, true, {"Cliente Beta"}, "100,00", "0,00"},
                          Caso{true, false, {"Cliente Beta", "Fornecedor Alfa"}, "0,00", "40,00"}}) {
        FiltroFaturamento f;
        f.contasPagar = c.pagar;
        f.contasReceber = c.receber;
        // The same day at both ends must still find the instalments due on it.
        f.vencimento1 = f.vencimento2 = dia(d);
        const ConsultaFaturamento q = MontarFiltroFaturamento(f);
        ASSERT_TRUE(q.F_Retorno);
        const QVector<NoFaturamento> v = CarregarFaturamento(q);
        QStringList partes;
        for (const NoFaturamento& n : v)
            partes << n.parte.f_historico;
        EXPECT_EQ(partes, c.partes);
        ASSERT_FALSE(v.isEmpty());
        EXPECT_EQ(v[0].parte.f_debito, c.debito);
        EXPECT_EQ(v[0].parte.f_credito, c.credito);
        EXPECT_EQ(v[0].parte.f_cnpj, "12.345.678/0001-90");
        // In a party row f_emissao carries the telephone, not a date.
        EXPECT_EQ(v[0].parte.f_emissao, "(11) 5555-0000");
    }

    TFrm_Caixa_Faturamento tela;
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    // The window loads by itself when constructed; no filter has been applied yet.
    ASSERT_EQ(tela.VTT->topLevelItemCount(), 2);
    QTreeWidgetItem* beta = tela.VTT->topLevelItem(0);
    EXPECT_EQ(beta->text(0), "Cliente Beta");
    EXPECT_EQ(beta->text(5), "100,00");
    EXPECT_EQ(beta->text(6), "40,00");
    ASSERT_EQ(beta->childCount(), 2);
    // Account number and instalment number, joined by a slash.
    EXPECT_EQ(beta->child(0)->text(2), "V-1 / 1");
    tela.CheckedComboBox_Status->checkAll(false);
    EXPECT_FALSE(tela.AplicarFiltro());
    EXPECT_EQ(dialogs.lastText(), "Selecione ao menos um tipo de conta");
    // A refused filter must leave the rows already shown in place.
    EXPECT_EQ(tela.VTT->topLevelItemCount(), 2);
}
