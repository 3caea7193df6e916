#pragma once
// Notes with stock, orders and instalments around them, for the status updates, the deletion and
// the stock posting of notes.
#include "nota_fixture.h"

#include "commercial/pedido/dm_manutencao_comercial.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "stock/dm_estoque.h"

class NotaEfeitosTest : public NotaFiscalTest {
protected:
    void TearDown() override
    {
        DestruirDMPesquisaFiscal();
        DestruirDMManutencaoComercial();
        DestruirDM_Estoque();
        NotaFiscalTest::TearDown();
    }

    static QVariant valor(const QString& sql, const QVariantMap& p = {}) { return scalar(sql, p); }

    // How many rows a statement counts.
    static int conta(const QString& sql, const QVariantMap& p = {}) { return scalar(sql, p).toInt(); }

    // A stock movement as another posting left it.
    static void movimento(int id, int produto, double entrada, double saida, const QVariant& nota = {},
                          const QString& lote = QString(), const QVariant& vencimento = {}, double unitario = 0)
    {
        exec("INSERT INTO estoque_movimento (id, id_produto, entrada_fisico, saida_fisico, entrada_uni_financeiro, "
             "data, id_tipo, ETM_NFE_ID, lote, lote_data_vencimento) VALUES (:id, :p, :e, :s, :u, NOW(), "
             ":t, :n, :l, :v)",
             {{"id", id}, {"p", produto}, {"e", entrada}, {"s", saida}, {"u", unitario}, {"t", entrada > 0 ? 1 : 2},
              {"n", nota}, {"l", lote.isNull() ? QVariant() : QVariant(lote)}, {"v", vencimento}});
        // The sequence must hand out ids above the ones written here.
        exec("UPDATE IDENTIFICADOR SET VALOR = GREATEST(COALESCE(VALOR, 0), :id) WHERE ID = 'GEN_BAIXA_ID'", {{"id", id}});
    }

    // A sales order of participant 10 with one item of `quantidade` units of product 1.
    static void pedido(int venda, int itemVenda, double quantidade)
    {
        exec("INSERT INTO VENDA (VND_ID, VND_PRT_CLIENTE_ID, VND_TIPO) VALUES (:v, 10, 'A')", {{"v", venda}});
        exec("INSERT INTO VENDA_ITEM (VNI_ID, VNI_VND_ID, VNI_PTR_ID, VNI_QUANTIDADE, VNI_TIPO) "
             "VALUES (:i, :v, 1, :q, 'A')",
             {{"i", itemVenda}, {"v", venda}, {"q", quantidade}});
    }

    // A financial entry of the note with `parcelas` open instalments.
    static int financeiro(int entrada, int nota, int parcelas)
    {
        exec("INSERT INTO contas_pagar_receber (id, id_cli_for, emissao, tipo, tipo_planocontas, CPR_NFE_ID) "
             "VALUES (:id, 10, CURDATE(), 'receita', 'venda', :n)",
             {{"id", entrada}, {"n", nota}});
        for (int i = 1; i <= parcelas; ++i)
            exec("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, vencimento, valor, status) "
                 "VALUES (:e, :n, CURDATE(), 50, 'Aberta')",
                 {{"e", entrada}, {"n", i}});
        return entrada;
    }

    static QString statusNota(int id)
    {
        return scalar("SELECT NFE_STATUS FROM NOTA_FISCAL WHERE NFE_ID = :id", {{"id", id}}).toString();
    }
};
