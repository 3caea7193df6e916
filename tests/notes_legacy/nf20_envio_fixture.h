#pragma once
// The send steps on small notes written straight into the tables: an operation, products, a
// note with its items and instalments, opened as the send form opens them. The component failures
// the send would show in its error dialog are collected in `erros`.
#include "nf20_fixture.h"
#include "nf20_sefaz.h"

#include "notes_legacy/dm_nf_20_vorq.h"
#include "notes_legacy/nf20_envio.h"

#include <memory>

class NF20EnvioTest : public NF20Test {
protected:
    void SetUp() override
    {
        NF20Test::SetUp();
        Sistema_Global().getDadosEmpresaBanco();
        Sistema_Global().getDadosParametrosBanco();
        sefaz = std::make_unique<SefazNF20>(*dir);
        envio = std::make_unique<nf20::TNF_Envio>(dm(), DM_NF_20_VORQ().VorqNFe_20, &DM_NF_20_VORQ().DANFE_20);
        envio->MostrarErro = [this](const QString& t) { erros << t; };
    }
    void TearDown() override
    {
        envio.reset();
        sefaz.reset();
        TDM_NF_20& d = dm();
        if (d.CDS_Movimentacao_MP->editing())
            d.CDS_Movimentacao_MP->cancel();
        for (zel::db::DataSet* ds : {d.CDS_EnviaNota_Clientes, d.CDS_EnviaNota_Transportadores, d.CDS_EnviaNota_GetProduto})
            ds->close();
        NF20Test::TearDown();
    }

    static int operacao(const QString& atualizaEstoque = "S")
    {
        exec("INSERT INTO nf_operacao (tipo, f_ativo, descricao_op, f_atualiza_estoque, cfop_dentro, cfop_fora, "
             "cfop_exterior) VALUES ('S', 'S', 'Venda', :a, 5102, 6102, 7102)",
             {{"a", atualizaEstoque}});
        return scalar("SELECT MAX(id) FROM nf_operacao").toInt();
    }
    static int produto(const QString& movimenta = "S")
    {
        exec("INSERT INTO materia_prima (codigo, nome, uni_medida, f_movimenta_estoque) VALUES "
             "(CONCAT('P', (SELECT COALESCE(MAX(m.id), 0) + 1 FROM materia_prima m)), 'Parafuso', 'UN', :m)",
             {{"m", movimenta}});
        return scalar("SELECT MAX(id) FROM materia_prima").toInt();
    }
    // A note of party 1: f_tipo, status, model, issue date; number 123 of series 1.
    static int notaEnvio(int op, const QString& fTipo, const QString& status = "1", const QString& modelo = "55",
                         const QDate& emissao = QDate::currentDate())
    {
        exec("INSERT INTO nf_movimentacao (numero, f_tipo, ambiente, modelo, serie, id_operacao, id_cliente_fornecedor, "
             "data_emissao, data_saida, hora_saida, status, historico, id_documento, tipo_planocontas, f_emite_nota) "
             "VALUES (123, :t, '2', :m, '1', :op, 1, :d, :d, '10:00:00', :s, 'Venda de parafusos', 1, 'venda', 'S')",
             {{"t", fTipo}, {"m", modelo}, {"op", op}, {"d", emissao}, {"s", status}});
        return scalar("SELECT MAX(id) FROM nf_movimentacao").toInt();
    }
    static void item(int nota, int prod, double unitario, double quantidade, const QVariantMap& extra = {})
    {
        QVariantMap p{{"n", nota}, {"p", prod}, {"u", unitario}, {"q", quantidade}, {"d", 0}, {"icms", 0}, {"st", 0},
                      {"f", 0}, {"ipi", 0}, {"pis", 0}, {"cofins", 0}, {"o", 0}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            p[it.key()] = it.value();
        exec("INSERT INTO nf_movimentacao_itens (id_movimentacao, id_produto, valor_unitario, quantidade, valor_total, "
             "desconto, valor_icms, valor_icms_st, frete, valor_ipi, valor_pis, valor_cofins, outras_despesas) VALUES "
             "(:n, :p, :u, :q, :u * :q, :d, :icms, :st, :f, :ipi, :pis, :cofins, :o)",
             p);
    }
    static void parcela(int nota, int numero, const QDate& vencimento, double valor)
    {
        exec("INSERT INTO nf_movimentacao_parcelas (id_movimentacao, numero, vencimento, valor, id_documento) "
             "VALUES (:n, :num, :v, :valor, 1)",
             {{"n", nota}, {"num", numero}, {"v", vencimento}, {"valor", valor}});
    }

    std::unique_ptr<SefazNF20> sefaz;
    std::unique_ptr<nf20::TNF_Envio> envio;
    QStringList erros;
};
