// Deleting an open note from the list, and the undo primitives.
#include "status_fixture.h"

#include "fiscal/exclusao_nf.h"
#include "platform/dialogs/dialogs.h"

using namespace zel::fiscal;

TEST_F(NotaEfeitosTest, OnlyAnOpenNoteIsDeleted)
{
    const QString aberta = "Somente Notas Fiscais com status \"Aberta\" poderão ser excluídas. Favor verificar.";
    int id = 1;
    for (const char* status : {"F", "C", "D", "I"}) {
        SCOPED_TRACE(status);
        nota(id, status);
        item(id, id, 1);
        dialogs.clear();
        EXPECT_FALSE(ExcluirNotaFiscalLista(id));
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.lastText(), aberta);
        EXPECT_EQ(statusNota(id), status);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :id", {{"id", id}}), 1);
        ++id;
    }
    dialogs.clear();
    EXPECT_FALSE(ExcluirNotaFiscalLista(-1));
    EXPECT_EQ(dialogs.lastText(), "É necessário selecionar uma nota fiscal. Favor verificar.");
    EXPECT_FALSE(ExcluirNotaFiscalLista(99));   // gone meanwhile: not open either
    EXPECT_EQ(dialogs.lastText(), aberta);
}

TEST_F(NotaEfeitosTest, AnsweringNoKeepsTheNote)
{
    nota(1);
    dialogs.answer(zel::ui::BtnNo);
    EXPECT_FALSE(ExcluirNotaFiscalLista(1));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Excluir Nota Fiscal");
    EXPECT_EQ(dialogs.shown()[0].text, "Você deseja excluir esta Nota Fiscal?");
    EXPECT_EQ(statusNota(1), "A");
}

TEST_F(NotaEfeitosTest, DeletingAnOpenNoteUndoesItsEffectsAndRecomputesItsOrders)
{
    pedido(1, 11, 5);
    pedido(2, 21, 8);
    nota(1);
    item(1, 1, 1, 1, {{"NFI_QCOM", 5.0}, {"NFI_VNI_ID", 11}});
    item(2, 1, 2, 2, {{"NFI_QCOM", 3.0}, {"NFI_VNI_ID", 21}});
    exec("INSERT INTO NOTA_FISCAL_LOTE (NFL_NFI_ID, NFL_LOTE, NFL_QUANTIDADE) VALUES (2, 'L1', 3)");
    exec("INSERT INTO NOTA_FISCAL_ITEM_GRADE (NIG_NFI_ID, NIG_GRL_LINHA_ID, NIG_GRL_COLUNA_ID, NIG_QUANTIDADE) "
         "VALUES (1, 1, 1, 5)");
    exec("INSERT INTO NOTA_FISCAL_DI (NFD_ID, NFD_NFI_ID) VALUES (1, 1)");
    exec("INSERT INTO NOTA_FISCAL_ADICAO (NFA_ID, NFA_NFD_ID) VALUES (1, 1)");
    exec("INSERT INTO NOTA_FISCAL_REFERENCIADA (NFR_ID, NFR_NFE_ID) VALUES (1, 1)");
    exec("INSERT INTO NOTA_FISCAL_PROCESSO (NFP_ID, NFP_NFE_ID) VALUES (1, 1)");
    nota(2);   // a neighbour that must stay whole
    item(3, 2, 1);
    for (int v : {1, 2})
        DMManutencaoComercial().AtualizarStatusVendaPorVenda(v, true);
    ASSERT_EQ(valor("SELECT VND_TIPO FROM VENDA WHERE VND_ID = 1").toString(), "F");
    movimento(500, 1, 0, 5, 1);
    financeiro(70, 1, 2);

    DMPesquisaFiscal().CarregarNotaFiscal();
    ASSERT_EQ(DMPesquisaFiscal().cdsNotaFiscal->recordCount(), 2);
    dialogs.answer(zel::ui::BtnYes);
    EXPECT_TRUE(ExcluirNotaFiscalLista(1, DMPesquisaFiscal().cdsNotaFiscal));
    EXPECT_EQ(dialogs.lastText(), "Nota Fiscal excluída com sucesso!");
    EXPECT_EQ(DMPesquisaFiscal().cdsNotaFiscal->recordCount(), 1);

    EXPECT_EQ(conta("SELECT COUNT(*) FROM NOTA_FISCAL WHERE NFE_ID = 1"), 0);
    for (const char* sql : {"SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 1",
                            "SELECT COUNT(*) FROM NOTA_FISCAL_LOTE", "SELECT COUNT(*) FROM NOTA_FISCAL_ITEM_GRADE",
                            "SELECT COUNT(*) FROM NOTA_FISCAL_DI", "SELECT COUNT(*) FROM NOTA_FISCAL_ADICAO",
                            "SELECT COUNT(*) FROM NOTA_FISCAL_REFERENCIADA", "SELECT COUNT(*) FROM NOTA_FISCAL_PROCESSO",
                            "SELECT COUNT(*) FROM estoque_movimento"})
        EXPECT_EQ(conta(sql), 0) << sql;
    EXPECT_EQ(conta("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE status = 'Cancelado NF'"), 2);
    EXPECT_EQ(valor("SELECT VND_TIPO FROM VENDA WHERE VND_ID = 1").toString(), "A");
    EXPECT_EQ(valor("SELECT VND_TIPO FROM VENDA WHERE VND_ID = 2").toString(), "A");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM VENDA_ITEM WHERE VNI_QUANTIDADE_FATURADA = 0"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 2"), 1);
}

TEST_F(NotaEfeitosTest, ANoteWithAPaidInstalmentIsNotDeletedAndNothingChanges)
{
    nota(1);
    item(1, 1, 1);
    movimento(500, 1, 0, 5, 1);
    financeiro(70, 1, 3);
    exec("UPDATE contas_pagar_receber SET numero = 'NF-1' WHERE id = 70");
    // One paid through the bank, one settled in custody, one still open.
    exec("UPDATE contas_pagar_receber_parcelas SET status = 'Banco Paga', total_pago = 50 WHERE numero = 1");
    exec("UPDATE contas_pagar_receber_parcelas SET status = '23' WHERE numero = 3");
    dialogs.answer(zel::ui::BtnYes);
    EXPECT_FALSE(ExcluirNotaFiscalLista(1));
    EXPECT_EQ(dialogs.lastText(), "A Nota Fiscal não pode ser excluída: há parcelas pagas (NF-1 / 1, NF-1 / 3). "
                                  "Estorne os pagamentos antes de excluir.");
    EXPECT_EQ(statusNota(1), "A");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 1"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM estoque_movimento"), 1);
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(status ORDER BY numero) FROM contas_pagar_receber_parcelas").toString(),
              "Banco Paga,Aberta,23");
    EXPECT_EQ(valor("SELECT tipo_planocontas FROM contas_pagar_receber").toString(), "venda");

    // Once the payments are reversed the note goes, its open instalments marked.
    exec("UPDATE contas_pagar_receber_parcelas SET status = 'Aberta', total_pago = 0");
    EXPECT_TRUE(ExcluirNotaFiscalLista(1));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE status = 'Cancelado NF'"), 3);
}

TEST_F(NotaEfeitosTest, PrimitivesRemoveOnlyWhatTheyName)
{
    nota(1);
    item(1, 1, 1);
    item(2, 1, 2);
    exec("INSERT INTO NOTA_FISCAL_LOTE (NFL_NFI_ID, NFL_LOTE, NFL_QUANTIDADE) VALUES (1, 'A', 1), (2, 'B', 1)");
    exec("INSERT INTO NOTA_FISCAL_REFERENCIADA (NFR_ID, NFR_NFE_ID) VALUES (1, 1), (2, 1)");
    exec("INSERT INTO NOTA_FISCAL_PROCESSO (NFP_ID, NFP_NFE_ID) VALUES (1, 1), (2, 1)");
    ExcluirNotaFiscalItem(1);
    ExcluirNotaFiscalReferencia(2);
    ExcluirNotaFiscalProcesso(1);
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(NFI_ID) FROM NOTA_FISCAL_ITEM").toString(), "2");
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(NFL_LOTE) FROM NOTA_FISCAL_LOTE").toString(), "B");
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(NFR_ID) FROM NOTA_FISCAL_REFERENCIADA").toString(), "1");
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(NFP_ID) FROM NOTA_FISCAL_PROCESSO").toString(), "2");

    // Nothing to undo: nothing changes, and nothing fails.
    movimento(500, 1, 4, 0, 2);
    financeiro(70, 2, 1);
    EXPECT_NO_THROW(DeleteEstoque(1));
    EXPECT_NO_THROW(CancelarFinanceiro(1));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM estoque_movimento"), 1);
    EXPECT_EQ(valor("SELECT status FROM contas_pagar_receber_parcelas").toString(), "Aberta");
    EXPECT_EQ(valor("SELECT tipo_planocontas FROM contas_pagar_receber").toString(), "venda");
}
