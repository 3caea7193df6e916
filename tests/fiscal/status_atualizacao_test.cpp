// The note follows the tax authority's answer: authorised, cancelled, denied, or left alone.
#include "status_fixture.h"

#include "fiscal/exclusao_nf.h"
#include "fiscal/status_nf.h"
#include "platform/dialogs/dialogs.h"

using namespace zel::fiscal;


class StatusNFeTest : public NotaEfeitosTest {
protected:
    void SetUp() override
    {
        NotaEfeitosTest::SetUp();
        nota(1);
        exec("UPDATE NOTA_FISCAL SET NFE_NNF = '000000042' WHERE NFE_ID = 1");
        item(1, 1, 1, 1,
             {{"NFI_QCOM", 10.0}, {"NFI_UNIDADE_CONVERSAO", "UN"}, {"NFI_FATOR_CONVERSAO", 12.0}, {"NFI_VPROD", 1200.0},
              {"NFI_ATUALIZAR_ESTOQUE", "S"}});
        movimento(500, 1, 0, 7, 1);
        exec("INSERT INTO estoque_movimento_grade (esg_esm_id, esg_grl_id, esg_grc_id, esg_quantidade) "
             "VALUES (500, 1, 1, 7)");
    }
};

TEST_F(StatusNFeTest, AuthorisationMarksTheNoteAndReplacesItsMovementsByOneFreshSet)
{
    for (int codigo : {100, 150}) {
        SCOPED_TRACE(codigo);
        exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'A', NFE_FATURAMENTO_PROTOCOLO = NULL WHERE NFE_ID = 1");
        AtualizarStatusNFe(1, codigo, "135260000012345");
        EXPECT_EQ(statusNota(1), "F");
        EXPECT_EQ(valor("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "135260000012345");
        EXPECT_EQ(conta("SELECT COUNT(*) FROM estoque_movimento WHERE id = 500"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM estoque_movimento_grade WHERE esg_esm_id = 500"), 0);
        ASSERT_EQ(conta("SELECT COUNT(*) FROM estoque_movimento WHERE ETM_NFE_ID = 1"), 1);
        auto m = zel::db::AbrirConsulta("SELECT * FROM estoque_movimento WHERE ETM_NFE_ID = 1");
        EXPECT_DOUBLE_EQ(m->value("saida_fisico").toDouble(), 120.0);
        EXPECT_DOUBLE_EQ(m->value("entrada_fisico").toDouble(), 0.0);
        EXPECT_DOUBLE_EQ(m->value("saida_uni_financeiro").toDouble(), 10.0);
        EXPECT_DOUBLE_EQ(m->value("saida_financeiro").toDouble(), 1200.0);
        EXPECT_EQ(m->value("nf_saida").toString(), "000000042");
        EXPECT_EQ(m->value("ETM_NFI_ID").toInt(), 1);
        EXPECT_EQ(m->value("id_tipo").toInt(), 2);
        EXPECT_EQ(m->value("id_cliente_fornecedor").toInt(), 10);
        EXPECT_TRUE(m->value("ESM_COR").isNull());
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(StatusNFeTest, AuthorisationWithoutProtocolStoresAnEmptyOne)
{
    AtualizarStatusNFeFaturada(1, QString());
    EXPECT_EQ(statusNota(1), "F");
    const QVariant p = valor("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1");
    EXPECT_FALSE(p.isNull());
    EXPECT_EQ(p.toString(), "");
}

TEST_F(StatusNFeTest, OtherAnswersChangeNothing)
{
    for (int codigo : {204, 539, 0, 999}) {
        AtualizarStatusNFe(1, codigo, "123");
        EXPECT_EQ(statusNota(1), "A") << codigo;
        EXPECT_EQ(conta("SELECT COUNT(*) FROM estoque_movimento WHERE id = 500"), 1) << codigo;
    }
    EXPECT_TRUE(valor("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").isNull());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(StatusNFeTest, AFailedPostingLeavesTheNoteAsItWas)
{
    // Without the exit movement type the posting fails: status, removal and posting go back together.
    exec("UPDATE estoque_tipo SET pri = 'n' WHERE tipo = 'Saida'");
    EXPECT_THROW(AtualizarStatusNFe(1, 100, "135"), zel::ui::SilentAbort);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.lastText().startsWith("Não foi possível atualizar status da NFe faturada. Motivo: "))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(statusNota(1), "A");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM estoque_movimento WHERE id = 500"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM estoque_movimento WHERE ETM_NFE_ID = 1"), 1);
}

TEST_F(StatusNFeTest, AnAnswerForAnUnknownNoteIsNotTakenAsRecorded)
{
    EXPECT_THROW(AtualizarStatusNFe(77, 101, "135"), zel::ui::SilentAbort);
    EXPECT_TRUE(dialogs.lastText().startsWith("Não foi possível atualizar status da NFe cancelada. Motivo: "));
}

class CancelamentoTest : public NotaEfeitosTest {
protected:
    void SetUp() override
    {
        NotaEfeitosTest::SetUp();
        pedido(1, 11, 5);
        pedido(2, 21, 8);
        nota(1, "F");
        exec("UPDATE NOTA_FISCAL SET NFE_FATURAMENTO_PROTOCOLO = 'P-FAT' WHERE NFE_ID = 1");
        item(1, 1, 1, 1, {{"NFI_QCOM", 5.0}, {"NFI_VNI_ID", 11}});
        item(2, 1, 2, 1, {{"NFI_QCOM", 3.0}, {"NFI_VNI_ID", 21}});
        auto& com = DMManutencaoComercial();
        for (int v : {1, 2}) {
            com.AtualizarStatusVendaPorVenda(v, true);
            com.AtualizarStatusVendaItemPorVenda(v, true);
        }
        movimento(500, 1, 0, 5, 1);
        movimento(501, 1, 0, 3, 1);
        // Two entries: a note whose financial side was generated twice keeps both in step.
        financeiro(70, 1, 2);
        financeiro(71, 1, 1);
        financeiro(72, 9, 1);   // another note's
    }
};

TEST_F(CancelamentoTest, OrdersBeforeTheAnswer)
{
    EXPECT_EQ(valor("SELECT VND_TIPO FROM VENDA WHERE VND_ID = 1").toString(), "F");
    EXPECT_EQ(valor("SELECT VND_TIPO FROM VENDA WHERE VND_ID = 2").toString(), "P");
    EXPECT_DOUBLE_EQ(valor("SELECT VNI_QUANTIDADE_FATURADA FROM VENDA_ITEM WHERE VNI_ID = 21").toDouble(), 3.0);
}

TEST_F(CancelamentoTest, CancellationUndoesStockInstalmentsAndOrders)
{
    for (int codigo : {101, 155}) {
        SCOPED_TRACE(codigo);
        AtualizarStatusNFe(1, codigo, "P-CANC");
        EXPECT_EQ(statusNota(1), "C");
        EXPECT_EQ(valor("SELECT NFE_CANCELAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "P-CANC");
        EXPECT_EQ(valor("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "P-FAT");
        EXPECT_EQ(conta("SELECT COUNT(*) FROM estoque_movimento WHERE ETM_NFE_ID = 1"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber IN (70, 71) "
                        "AND status = 'Cancelado NF'"),
                  3);
        EXPECT_EQ(valor("SELECT status FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber = 72").toString(),
                  "Aberta");
        EXPECT_EQ(conta("SELECT COUNT(*) FROM contas_pagar_receber WHERE tipo_planocontas = 'nf_canc'"), 2);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 1 AND NFI_VNI_ID IS NOT NULL"), 0);
        for (int v : {1, 2})
            EXPECT_EQ(valor("SELECT VND_TIPO FROM VENDA WHERE VND_ID = :v", {{"v", v}}).toString(), "A") << v;
        EXPECT_EQ(conta("SELECT COUNT(*) FROM VENDA_ITEM WHERE VNI_TIPO = 'A' AND VNI_QUANTIDADE_FATURADA = 0"), 2);
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CancelamentoTest, PaidInstalmentsKeepTheirPaymentTheOpenOnesAreCancelledAndTheUserIsTold)
{
    exec("UPDATE contas_pagar_receber SET numero = 'NF-1' WHERE id = 70");
    // Entry 70: the first paid through the bank, the second open; entry 71 (no number): paid in custody.
    exec("UPDATE contas_pagar_receber_parcelas SET status = 'Banco Paga', total_pago = 50, data_paga = CURDATE() "
         "WHERE id_contas_pagar_receber = 70 AND numero = 1");
    exec("UPDATE contas_pagar_receber_parcelas SET status = '23', total_pago = 50 WHERE id_contas_pagar_receber = 71");
    struct Caso {
        int codigo;
        const char* desfecho;
    };
    for (const Caso& c : {Caso{101, "cancelada"}, Caso{110, "denegada"}}) {
        SCOPED_TRACE(c.codigo);
        exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'F' WHERE NFE_ID = 1");
        exec("UPDATE contas_pagar_receber_parcelas SET status = 'Aberta' WHERE id_contas_pagar_receber = 70 AND numero = 2");
        dialogs.clear();
        AtualizarStatusNFe(1, c.codigo, "P-1");
        EXPECT_EQ(statusNota(1), c.codigo == 101 ? "C" : "D");
        EXPECT_EQ(valor("SELECT GROUP_CONCAT(CONCAT(status, ':', COALESCE(total_pago, 0)) ORDER BY id_contas_pagar_receber, numero) "
                        "FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber IN (70, 71)")
                      .toString(),
                  "Banco Paga:50.00,Cancelado NF:0.00,23:50.00");
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
        EXPECT_EQ(dialogs.lastText(),
                  QStringLiteral("A Nota Fiscal foi %1. As parcelas abaixo já estavam pagas e continuam com o pagamento "
                                 "registrado: NF-1 / 1 (R$ 50,00), 1 (R$ 50,00).\rFaça o estorno ou a devolução ao cliente, se "
                                 "for o caso.")
                      .arg(QLatin1String(c.desfecho)));
    }
}

// The note's slips still registered at the bank (sent in a remittance, neither liquidated through
// the bank nor asked to be written off), paid or not, are named with their instalment, amount and
// the step the bank-slip area gives for their account.
TEST_F(CancelamentoTest, SlipsStillAtTheBankAreNamedWithWhatToDo)
{
    exec("UPDATE NOTA_FISCAL SET NFE_NNF = '000000123' WHERE NFE_ID = 1");
    exec("UPDATE contas_pagar_receber SET numero = 'NF-123' WHERE id = 70");
    exec("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, vencimento, valor, status) "
         "VALUES (70, 3, '2026-05-10', 233.34, 'Aberta'), (70, 4, '2026-06-10', 10, 'Aberta')");
    // 1: at the bank, open; 2: at the bank, paid at the counter; 3: liquidated through the bank;
    // 4: its write-off already asked; 71's: never sent
    exec("UPDATE contas_pagar_receber_parcelas SET crp_boleto = 'S', crp_id_conta = 5, crp_numero_remessa = 42, "
         "crp_nosso_numero = CONCAT('09/0000000012', numero), vencimento = DATE_ADD('2026-04-10', INTERVAL numero - 1 MONTH), "
         "valor = IF(numero = 3, 233.34, 233.33) WHERE id_contas_pagar_receber = 70");
    exec("UPDATE contas_pagar_receber_parcelas SET status = 'Paga', total_pago = 233.33 WHERE id_contas_pagar_receber = 70 "
         "AND numero = 2");
    exec("UPDATE contas_pagar_receber_parcelas SET status = 'Banco Paga', total_pago = 233.34 WHERE id_contas_pagar_receber = 70 "
         "AND numero = 3");
    exec("INSERT INTO remessa (RMS_ID, RMS_NUMERO, RMS_CNT_ID) VALUES (1, 43, 5)");
    exec("INSERT INTO remessa_item (RMI_ID, RMI_RMS_ID, RMI_CPR_ID, RMI_BAIXA) SELECT 1, 1, id, 'S' FROM "
         "contas_pagar_receber_parcelas WHERE id_contas_pagar_receber = 70 AND numero = 4");
    auto& passo = zel::fiscal::PassoBoletoNoBanco();
    const auto antes = passo;
    passo = [](int conta) { return QStringLiteral("passo da conta %1").arg(conta); };
    AtualizarStatusNFeCancelada(1, "P-1");
    passo = antes;
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("A Nota Fiscal nº 000000123 foi cancelada. As parcelas abaixo já estavam pagas e continuam com o "
                             "pagamento registrado: NF-123 / 2 (R$ 233,33), NF-123 / 3 (R$ 233,34).\rFaça o estorno ou a "
                             "devolução ao cliente, se for o caso.\rBoletos desta nota ainda registrados no banco (enviados em "
                             "remessa e não baixados lá); o banco ainda os cobra do cliente, e o que ele pagar por eles deverá ser "
                             "devolvido:\r- boleto 09/00000000121 da parcela NF-123 / 1, R$ 233,33, vencimento 10/04/2026, enviado "
                             "na remessa 42: passo da conta 5.\r- boleto 09/00000000122 da parcela NF-123 / 2, R$ 233,33, "
                             "vencimento 10/05/2026, enviado na remessa 42 (parcela já paga): passo da conta 5."));
}

TEST_F(CancelamentoTest, DenialKeepsItsOwnProtocolColumn)
{
    AtualizarStatusNFe(1, 110, "P-DEN");
    EXPECT_EQ(statusNota(1), "D");
    EXPECT_EQ(valor("SELECT NFE_DENEGADO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "P-DEN");
    EXPECT_TRUE(valor("SELECT NFE_CANCELAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").isNull());
    EXPECT_EQ(valor("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "P-FAT");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM estoque_movimento WHERE ETM_NFE_ID = 1"), 0);
    EXPECT_EQ(valor("SELECT VND_TIPO FROM VENDA WHERE VND_ID = 2").toString(), "A");
}

TEST_F(CancelamentoTest, ANoteWithoutOrdersTouchesNoOrder)
{
    nota(2, "F");
    item(3, 2, 1, 1, {{"NFI_QCOM", 1.0}});
    exec("UPDATE VENDA SET VND_TIPO = 'X' WHERE VND_ID = 1");   // would be recomputed if touched
    AtualizarStatusNFeCancelada(2, "P2");
    EXPECT_EQ(statusNota(2), "C");
    EXPECT_EQ(valor("SELECT VND_TIPO FROM VENDA WHERE VND_ID = 1").toString(), "X");
    EXPECT_EQ(statusNota(1), "F");
}
