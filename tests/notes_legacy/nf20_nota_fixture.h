/*
 * Seeds the test database with one complete note and its supporting rows, so a derived test starts
 * from known ids and amounts. SetUp runs the static builders in dependency order: product, stock,
 * note, item, instalment. Each builder writes straight through SQL and returns the new row's id,
 * so tests can call them again to add more. Opening datasets is a separate step: a test calls
 * abrir() after it has changed rows, and TearDown cancels the pending header edit and closes the
 * lookup datasets.
 */
#pragma once
// One exit note of the older model ready to be sent: the demo company (São Paulo, Simples
// Nacional) as the global object loads it, a party and a carrier in São Paulo, an operation that
// moves stock and finance, a product taxed for SP with stock, one item (10.00 − 1.00 discount,
// quantity 3), one instalment. abrir() opens the note's datasets as the send form does.
#include "nf20_fixture.h"

#include "app/core/sistema_global.h"

class NF20NotaTest : public NF20Test {
protected:
    // The party, carrier and operation get fixed ids, so nova() can refer to them without a query.
    // Product and note ids come from the database and are kept in produto and id.
    static constexpr int kParte = 501;
    static constexpr int kTransportadora = 601;
    static constexpr int kOperacao = 701;

    void SetUp() override
    {
        NF20Test::SetUp();
        // The global object is filled from the database, so this has to follow the base SetUp.
        Sistema_Global().getDadosEmpresaBanco();
        Sistema_Global().getDadosParametrosBanco();
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, nome, empresa, cnpj_cpf, rg_inscestadual, telefone1, "
             "end_nfe, endereco1, numero1, bairro1, cep1, id_cidade1, id_pais1, email1) VALUES (:id, "
             "'Cliente Destinatário SA', 'CLIENTE DESTINATARIO SA', '11.444.777/0001-61', '110042490114', "
             "'(11)3000-2000', 'Endereço 1', 'Avenida Paulista', '2000', 'Bela Vista', '01310-100', 1, 1, "
             "'cliente@example.com')",
             {{"id", kParte}});
        exec("INSERT INTO transportadoras (codigo, nome, cgccpf, insc_estadual, endereco, bairro, numero, id_municipio, "
             "tipo_pessoa) VALUES (:id, 'Transportes Rápidos Ltda', '11.444.777/0001-61', '110042490114', "
             "'Rua do Porto', 'Centro', '50', 2, 'Jurídica')",
             {{"id", kTransportadora}});
        exec("INSERT INTO nf_operacao (id, tipo, f_ativo, descricao_op, f_atualiza_estoque, cfop_dentro, cfop_fora, "
             "f_movimenta_caixa, f_emite_nota, f_calc_icms) VALUES (:id, 'S', 'S', 'Venda de mercadoria', 'S', 5102, "
             "6102, 'S', 'S', 'N')",
             {{"id", kOperacao}});
        // Id 31 is the one novoProduto() writes in id_tributacao; the SP row below hangs from the
        // same id.
        exec("INSERT INTO nf_tributacao (id, descricao) VALUES (31, 'Revenda')");
        exec("INSERT INTO nf_detalhes_trib (uf, id, perc_icms, mva_st, cod_strib, class_ipi, cfop_int, cfop_ext) "
             "VALUES ('SP', 31, 18, 35, '00', '50', '5102', '6102')");
        produto = novoProduto("P1", "Parafuso sextavado");
        estoque(produto, 10);
        id = nova();
        // Price 10, discount 1 and quantity 3 give (10 − 1) × 3 = 27, the total nova() writes in
        // the header and the value of the instalment below.
        item(id, produto, 10, 1, 3);
        exec("INSERT INTO nf_movimentacao_parcelas (id_movimentacao, numero, vencimento, valor) "
             "VALUES (:id, 1, '2024-04-15', 27)",
             {{"id", id}});
    }

    static int novoProduto(const QString& codigo, const QString& nome, int tipo = 1)
    {
        exec("INSERT INTO materia_prima (codigo, nome, id_tributacao, cod_ncm, uni_medida, origem, f_calc_ipi, pis, "
             "cofins, tipo_produto, f_movimenta_estoque) VALUES (:c, :n, 31, '73181500', 'UN', 0, 'N', 0, 0, :t, 'S')",
             {{"c", codigo}, {"n", nome}, {"t", tipo}});
        // Reading back MAX(id) gives the new row only while it holds the highest id. A test that
        // inserts a larger explicit id first still works if later ids continue above it.
        return scalar("SELECT MAX(id) FROM materia_prima").toInt();
    }
    static void estoque(int prod, double quantidade)
    {
        TDM_NF_20::EstoqueBaixa(prod, quantidade, 0, 5, 0, 0, 0, 1);
    }
    // A note in edition: exit, model 55, series 1, number 123, the carrier paying the freight.
    static int nova(const QString& fTipo = "1")
    {
        // The amounts are literals, not sums of the items: adding an item leaves valor_total_nota
        // at 27, so a test that needs matching totals must update the header itself.
        exec("INSERT INTO nf_movimentacao (numero, f_tipo, ambiente, modelo, serie, id_operacao, id_cliente_fornecedor, "
             "id_transportadora, data_emissao, data_saida, hora_saida, status, forma_pagamento, tipo_frete, "
             "base_calc_icms, valor_icms, valor_total_produtos, valor_frete, desconto, outras_despesas, valor_ipi, "
             "valor_pis, valor_cofins, valor_total_nota, base_calc_icms_sub, valor_icms_sub, f_emite_nota) VALUES "
             "(123, :t, '2', '55', '1', :op, :p, :tr, '2024-03-15', '2024-03-15', '10:30:00', '0', 1, 0, "
             "0, 0, 27, 0, 0, 0, 0, 0, 0, 27, 0, 0, 'S')",
             {{"t", fTipo}, {"op", kOperacao}, {"p", kParte}, {"tr", kTransportadora}});
        return scalar("SELECT MAX(id) FROM nf_movimentacao").toInt();
    }
    // The discount is per unit and is taken off before multiplying; valor_unitario keeps the gross
    // price. For example, 1234.5 with no discount and quantity 2 stores 2469.
    static int item(int nota, int prod, double unitario, double desconto, double quantidade, const QString& cst = "101")
    {
        exec("INSERT INTO nf_movimentacao_itens (id_produto, id_movimentacao, ncm_sh, cst, id_cfop, quantidade, "
             "valor_unitario, desconto, valor_total, frete, outras_despesas, base_calc_icms, valor_icms, alicota_icms, "
             "valor_ipi, alicota_ipi, valor_icms_st, base_calc_icms_st, alic_icms_st, valor_pis, valor_cofins) VALUES "
             "(:p, :n, '73181500', :cst, 5102, :q, :u, :d, :tot, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
             {{"p", prod}, {"n", nota}, {"cst", cst}, {"q", quantidade}, {"u", unitario}, {"d", desconto},
              {"tot", (unitario - desconto) * quantidade}});
        return scalar("SELECT MAX(id) FROM nf_movimentacao_itens").toInt();
    }

    // The note's header, items, instalments, party, carrier, trailers and observations.
    void abrir() const { abrir(id); }
    static void abrir(int nota)
    {
        TDM_NF_20& d = dm();
        if (d.CDS_Movimentacao_MP->editing())
            d.CDS_Movimentacao_MP->cancel();
        // The header opens first because the party and carrier ids are read from its current row.
        TDM_NF_20::Abrir(d.CDS_Movimentacao_MP, "id", nota);
        TDM_NF_20::Abrir(d.CDS_Movimentacao_Itens, "id", nota);
        TDM_NF_20::Abrir(d.CDS_Movimentacao_Parcelas, "id", nota);
        TDM_NF_20::Abrir(d.CDS_EnviaNota_Clientes, "id", d.CDS_Movimentacao_MP->value("id_cliente_fornecedor"));
        TDM_NF_20::Abrir(d.CDS_EnviaNota_Transportadores, "id", d.CDS_Movimentacao_MP->value("id_transportadora"));
        // The parameter named ip_produto receives the note's id in these three datasets.
        TDM_NF_20::Abrir(d.CDS_Reboque, "ip_produto", nota);
        TDM_NF_20::Abrir(d.CDS_obsfisco, "ip_produto", nota);
        TDM_NF_20::Abrir(d.CDS_obscont, "ip_produto", nota);
    }
    void TearDown() override
    {
        TDM_NF_20& d = dm();
        // A header left in edition by a test is cancelled here, before the base class tears down,
        // so its change is not carried on.
        if (d.CDS_Movimentacao_MP->editing())
            d.CDS_Movimentacao_MP->cancel();
        for (zel::db::DataSet* ds : {d.CDS_EnviaNota_Clientes, d.CDS_EnviaNota_Transportadores, d.CDS_EnviaNota_GetProduto})
            ds->close();
        NF20Test::TearDown();
    }

    int produto = 0;
    int id = 0;
};
