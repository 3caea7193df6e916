// The exit document's rules against a company database: the item calculation, the header
// totals, the check before saving, the freight apportionment and the save with its stock exits
// and receivable title.
#include "nf20_fixture.h"

#include "notes_legacy/documento_saida.h"
#include "platform/db/dataset.h"

#include <QDate>

using zel::db::DataSet;

namespace {

class SaidaTest : public NF20Test {
protected:
    DataSet& itens() { return *dm().CDS_TMP_Movimentacao_Itens; }
    DataSet& parcelas() { return *dm().CDS_Temp_Parcelas; }

    void item(int idProduto, double qtd, double unit, double total, double base = 0, double icms = 0)
    {
        itens().append();
        itens().setValue("id_produto", idProduto);
        itens().setValue("nome_produto", "Item");
        itens().setValue("quantidade", qtd);
        itens().setValue("valor_unitario", unit);
        itens().setValue("valor_total", total);
        itens().setValue("base_calc_icms", base);
        itens().setValue("valor_icms", icms);
        itens().post();
    }
    void parcela(int numero, const QDate& venc, double valor)
    {
        parcelas().append();
        parcelas().setValue("numero", numero);
        parcelas().setValue("vencimento", venc);
        parcelas().setValue("valor", valor);
        parcelas().post();
    }
    static int produto(const QString& codigo, const QString& nome)
    {
        exec("INSERT INTO materia_prima (codigo, nome) VALUES (:c, :n)", {{"c", codigo}, {"n", nome}});
        return scalar("SELECT MAX(id) FROM materia_prima").toInt();
    }
    // A complete document of one product: 3 x 9 = 27 in one instalment.
    saida::Documento completo(int idProduto, int idParte)
    {
        item(idProduto, 3, 9, 27);
        parcela(1, QDate(2025, 2, 10), 27);
        saida::Documento d;
        d.nota = {{"numero", "123"}, {"serie", "1"}, {"id_operacao", 1}, {"chave", "1234"}, {"id_cliente_fornecedor", idParte},
                  {"data_emissao", QDate(2025, 1, 10)}, {"data_saida", QDate(2025, 1, 10)},
                  {"hora_saida", "10:00:00"}, {"valor_total_produtos", 27.0}, {"valor_total_nota", 27.0},
                  {"valor_frete", 0.0}, {"outras_despesas", 0.0}};
        d.fatura = {{"historico", "Venda de sucata"}, {"id_documento", 1}, {"tipo_planocontas", "venda"}};
        return d;
    }
    static int conta(const char* tabela)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)).toInt();
    }
};

} // namespace

// (price - discount) x quantity, the discount kept per unit; an ICMS rate only for a "Tributado"
// operation, from the party's state and taxpayer flag; nothing else is computed.
TEST_F(SaidaTest, ItemCalculation)
{
    exec("INSERT INTO pais (id, sigla, nome, ibge) VALUES (901, 'BR', 'Brasil', '1058') ON DUPLICATE KEY UPDATE id = id");
    exec("INSERT INTO estados (id, uf, nome, ibge) VALUES (951, 'XA', 'Estado A', '91'), (952, 'XB', 'Estado B', '92')");
    exec("INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (9901, 951, 'Cidade Um', '9100001'), "
         "(9902, 952, 'Cidade Dois', '9200002')");
    exec("DELETE FROM empresa");
    exec("INSERT INTO empresa (id, id_cidade) VALUES (1, 9901)");
    exec("INSERT INTO nf_detalhes_trib (uf, aliq_interna, aliquota_icms) VALUES ('XB', 18, 12)");
    for (int id : {91, 92})
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, nome, end_nfe, endereco1, id_cidade1, id_pais1, "
             "contribuinte_icms) VALUES (:id, 'Parte', 'Endereço 1', 'Rua', 9902, 901, :c)",
             {{"id", id}, {"c", id == 91 ? "Sim" : "Não"}});
    exec("INSERT INTO nf_operacao (id, tipo, f_ativo, descricao_op, cod_trib_icms) VALUES "
         "(61, 'S', 'S', 'Venda', 'Tributado'), (62, 'S', 'S', 'Isenta', 'Isento')");
    produto("SX1", "Sucata");

    const struct {
        int parte;
        const char* operacao;
        double aliquota;
    } casos[] = {{91, "61", 12}, {92, "61", 18}, {91, "62", 0}, {91, "999", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("%1/%2").arg(c.parte).arg(c.operacao).toStdString());
        TOBJ_CST r;
        r.F_cst = "lixo";
        r.F_vlrIpi = 5;
        CalculaItemNotaSaida("1", "SX1", c.parte, 4.5, 10, 1, 3, "S", c.operacao, r);
        EXPECT_DOUBLE_EQ(r.F_totalIten, 27);
        EXPECT_DOUBLE_EQ(r.F_desconto, 1);
        EXPECT_DOUBLE_EQ(r.F_vlrFrete, 4.5);
        EXPECT_DOUBLE_EQ(r.F_aliquota, c.aliquota);
        EXPECT_TRUE(r.F_cst.isEmpty());
        EXPECT_TRUE(r.F_ncm.isEmpty());
        EXPECT_EQ(r.F_vlrIpi + r.F_valorIcms + r.F_bCalcIcms + r.F_IcmSt + r.F_pis + r.F_cofins, 0);
    }
}

// The header gets the items' sums; the note total is products + IPI + other expenses + ST +
// freight - discount, insurance 0.
TEST_F(SaidaTest, HeaderTotals)
{
    for (double t : {30.0, 70.0}) {
        itens().append();
        itens().setValue("valor_total", t);
        itens().setValue("valor_ipi", 1.5);
        itens().setValue("outras_despesas", 2);
        itens().setValue("valor_icms_st", 3);
        itens().setValue("frete", 4);
        itens().setValue("desconto", 0.5);
        itens().setValue("valor_icms", 6);
        itens().setValue("base_calc_icms", 50);
        itens().post();
    }
    QVariantMap n{{"valor_seguro", 9.0}};
    CalculaTotaisNotaSaida(itens(), n);
    EXPECT_DOUBLE_EQ(n["valor_total_produtos"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(n["valor_ipi"].toDouble(), 3);
    EXPECT_DOUBLE_EQ(n["valor_icms"].toDouble(), 12);
    EXPECT_DOUBLE_EQ(n["base_calc_icms"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(n["valor_icms_sub"].toDouble(), 6);
    EXPECT_DOUBLE_EQ(n["valor_seguro"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(n["valor_total_nota"].toDouble(), 100 + 3 + 4 + 6 + 8 - 1);
}

// The totals are checked first, in order, the first mismatch alone reported; then every missing
// datum in one list.
TEST_F(SaidaTest, CheckBeforeSaving)
{
    saida::Documento vazio;
    EXPECT_EQ(saida::Valida(vazio, itens(), parcelas()),
              "Campos (Numero da nota, Serie, chave, Cliente/Fornecedor, Data Emissão, Data Saida, Hora Saida, "
              "Deve ter ao menos um produto adicionado, Gerar ParcelasTipo documento, ) devem estar preenchidos "
              "antes de salvar!");

    const int p = produto("SX2", "Cobre");
    saida::Documento d = completo(p, 1);
    EXPECT_EQ(saida::Valida(d, itens(), parcelas()), "");

    // 33.33 + 33.33 + 33.34 matches 100; 99.99 does not.
    d.nota["valor_total_nota"] = 100.0;
    TDM_NF_20::Esvaziar(&parcelas());
    for (double v : {33.33, 33.33, 33.34})
        parcela(1, QDate(2025, 1, 31), v);
    EXPECT_EQ(saida::Valida(d, itens(), parcelas()), "");
    parcelas().last();
    parcelas().edit();
    parcelas().setValue("valor", 33.33);
    parcelas().post();
    EXPECT_EQ(saida::Valida(d, itens(), parcelas()), "Total das parcelas não confere com o total da nota!");
    // A total typed with a third place is its cents, 14,55, which its instalments were split from
    // (a rounding of the binary 14,545 would make it 14,54 and refuse them).
    d.nota["valor_total_nota"] = 14.545;
    TDM_NF_20::Esvaziar(&parcelas());
    for (double v : {4.85, 4.85, 4.85})
        parcela(1, QDate(2025, 1, 31), v);
    EXPECT_EQ(saida::Valida(d, itens(), parcelas()), "");

    // Empty ICMS header fields pass only while the items carry no ICMS.
    d = completo(p, 1);
    TDM_NF_20::Esvaziar(&itens());
    TDM_NF_20::Esvaziar(&parcelas());
    d = completo(p, 1);
    EXPECT_EQ(saida::Valida(d, itens(), parcelas()), "");
    itens().edit();
    itens().setValue("base_calc_icms", 27);
    itens().setValue("valor_icms", 4.86);
    itens().post();
    EXPECT_EQ(saida::Valida(d, itens(), parcelas()),
              "Total de Base de Calculo do ICMS não confere com o total de itens!");
    d.nota["base_calc_icms"] = 27.0;
    EXPECT_EQ(saida::Valida(d, itens(), parcelas()), "Total do Valor de ICMS não confere com o total de itens!");
    d.nota["valor_icms"] = 4.86;
    d.nota["valor_total_produtos"] = 26.0;
    EXPECT_EQ(saida::Valida(d, itens(), parcelas()), "Total Total dos Produtos não confere com o total de itens!");
}

// Freight and other expenses follow each item's share of the products total; 0 when that is 0.
TEST_F(SaidaTest, FreightApportionment)
{
    item(1, 1, 30, 30);
    item(1, 1, 70, 70);
    saida::RateiaFreteDespesas(itens(), {{"valor_frete", 10.0}, {"outras_despesas", 5.0}, {"valor_total_produtos", 100.0}});
    EXPECT_DOUBLE_EQ(itens().valueAt(0, "frete").toDouble(), 3);
    EXPECT_DOUBLE_EQ(itens().valueAt(1, "frete").toDouble(), 7);
    EXPECT_DOUBLE_EQ(itens().valueAt(1, "outras_despesas").toDouble(), 3.5);
    saida::RateiaFreteDespesas(itens(), {{"valor_frete", 10.0}, {"valor_total_produtos", 0.0}});
    EXPECT_DOUBLE_EQ(itens().valueAt(0, "frete").toDouble(), 0);
    EXPECT_DOUBLE_EQ(itens().valueAt(1, "outras_despesas").toDouble(), 0);
}

// A saved document leaves its header, items, one stock exit per item and a receivable title with
// its instalments; a product short of stock refuses the save before anything is written, and a
// failure halfway leaves nothing behind.
TEST_F(SaidaTest, SaveWritesEverythingOrNothing)
{
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, nome) VALUES (93, 'Comprador')");
    const int p = produto("SX3", "Latão");
    TDM_NF_20::EstoqueBaixa(p, 2, 0, 4, 0, 0, 0, 1);
    const int notas = conta("nf_movimentacao"), movs = conta("estoque_movimento"), titulos = conta("contas_pagar_receber");

    saida::Documento d = completo(p, 93);
    itens().edit();
    itens().setValue("quantidade", 2.5);
    itens().post();
    saida::Resultado r = saida::Salvar(d, itens(), parcelas());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, "Produto Latão atualmente esta indisponivel para dar baixa no estoque!");
    EXPECT_EQ(conta("nf_movimentacao"), notas);

    // The title's history is too long for its column: the title fails after the header, the items
    // and the stock exit were written, and none of them stays.
    itens().edit();
    itens().setValue("quantidade", 2);
    itens().post();
    d.fatura["historico"] = QString(60, 'h');
    r = saida::Salvar(d, itens(), parcelas());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, "Movimentação não foi salva. Verifique os campos!");
    EXPECT_EQ(conta("nf_movimentacao"), notas);
    EXPECT_EQ(conta("estoque_movimento"), movs);
    EXPECT_EQ(conta("contas_pagar_receber"), titulos);

    d.fatura["historico"] = "Venda de sucata";
    d.nota["valor_frete"] = 5.4;
    r = saida::Salvar(d, itens(), parcelas());
    ASSERT_TRUE(r.ok) << r.detalhe.toStdString();
    const QVariantMap id{{"id", r.idMovimentacao}};
    EXPECT_EQ(scalar("SELECT f_tipo FROM nf_movimentacao WHERE id = :id", id).toString(), "1");
    EXPECT_EQ(scalar("SELECT id_contas_pagar_receber FROM nf_movimentacao WHERE id = :id", id).toInt(), r.idTitulo);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_itens WHERE id_movimentacao = :id AND valor_total = 27 "
                     "AND frete = 5.4", id).toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM estoque_movimento WHERE id_produto = :p AND saida_fisico = 2 "
                     "AND entrada_fisico = 0 AND nf_saida = '123' AND saida_uni_financeiro = 4 "
                     "AND id_cliente_fornecedor = 93", {{"p", p}}).toInt(), 1);
    EXPECT_EQ(scalar("SELECT CONCAT(tipo, '|', numero, '|', id_cli_for, '|', emissao, '|', historico) "
                     "FROM contas_pagar_receber WHERE id = :id", {{"id", r.idTitulo}}).toString(),
              "receita|123|93|2025-01-10|Venda de sucata");
    EXPECT_EQ(scalar("SELECT CONCAT(status, '|', numero, '|', vencimento, '|', valor) FROM "
                     "contas_pagar_receber_parcelas WHERE id_contas_pagar_receber = :id", {{"id", r.idTitulo}}).toString(),
              "Aberta|1|2025-02-10|27.00");
}
