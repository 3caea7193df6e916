// The checks an older note passes before it is sent, against a real company database: each
// failure in its place in the order, and the stock refusal of an exit note.
#include "nf20_nota_fixture.h"

#include "notes_legacy/nf20_validacao.h"

#include <functional>

namespace {

class NF20ValidacaoTest : public NF20NotaTest {};

// A note broken in every way the checks look at; each step shows the next message in the order and
// then mends that one thing, until the note passes.
TEST_F(NF20ValidacaoTest, MessagesInOrder)
{
    TObj_DadosEmpresa& e = *Sistema_Global().PDadosEmpresa;
    const TObj_DadosEmpresa empresa = e;
    for (QString* c : {&e.razao, &e.cnpj, &e.inscricao_estadual, &e.endereco, &e.numero, &e.bairro, &e.cidade_ibge,
                       &e.cidade, &e.uf, &e.cep, &e.p_modalidade})
        c->clear();
    // The party's address lies in a city without code or name, in a state without its letters; the
    // carrier has only its code and a city in another such state.
    exec("INSERT INTO estados (id, uf, nome, ibge) VALUES (951, '', 'Estado A', '35'), (952, '', 'Estado B', '33')");
    exec("INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (9901, 951, '', NULL), (9902, 952, 'Niterói', '3303302')");
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, end_nfe, id_cidade1, id_pais1) VALUES "
         "(502, 'Endereço 1', 9901, 1)");
    exec("INSERT INTO transportadoras (codigo) VALUES (602)");
    exec("UPDATE nf_movimentacao SET status = '1', id_cliente_fornecedor = 502, id_transportadora = NULL, "
         "forma_pagamento = NULL, tipo_frete = NULL WHERE id = :id",
         {{"id", id}});
    exec("DELETE FROM nf_movimentacao_itens WHERE id_movimentacao = :id", {{"id", id}});
    exec("DELETE FROM nf_movimentacao_parcelas WHERE id_movimentacao = :id", {{"id", id}});
    exec("DELETE FROM estoque_movimento");
    auto sql = [this](const char* s) { return [this, s] { exec(s, {{"id", id}}); }; };

    const struct {
        const char* mensagem;
        std::function<void()> conserto;
    } passos[] = {
        {"Esta nota ja foi confirmada!", sql("UPDATE nf_movimentacao SET status = '5' WHERE id = :id")},
        {"Esta nota ja foi confirmada!", sql("UPDATE nf_movimentacao SET status = '3' WHERE id = :id")},
        {"Esta nota ja foi cancelada!", sql("UPDATE nf_movimentacao SET status = '4' WHERE id = :id")},
        {"O numero da nota ja foi inutilizado!", sql("UPDATE nf_movimentacao SET status = '2' WHERE id = :id")},
        {"Esta nota não possui nenhuma parcela!",
         sql("INSERT INTO nf_movimentacao_parcelas (id_movimentacao, numero, vencimento, valor) "
             "VALUES (:id, 1, '2024-04-15', 27)")},
        {"Campo Forma de pagamento deve estar preenchido!",
         sql("UPDATE nf_movimentacao SET forma_pagamento = -1 WHERE id = :id")},
        {"Campo Forma de pagamento deve estar preenchido!",
         sql("UPDATE nf_movimentacao SET forma_pagamento = 0 WHERE id = :id")},
        {"Esta nota não possui nenhum item!", [this] { item(id, produto, 10, 1, 3); }},
        {"Destinatario não possui Razão Social!", sql("UPDATE clientes_fornecedores_colaboradores SET nome = 'Cliente' "
                                                      "WHERE id = 502")},
        {"Destinatario não possui CPF/CNPJ!", sql("UPDATE clientes_fornecedores_colaboradores SET "
                                                  "cnpj_cpf = '11.444.777/0001-61' WHERE id = 502")},
        {"Destinatario não possui Endereço!", sql("UPDATE clientes_fornecedores_colaboradores SET endereco1 = 'Rua A' "
                                                 "WHERE id = 502")},
        {"Destinatario não possui Número do endereço!",
         sql("UPDATE clientes_fornecedores_colaboradores SET numero1 = '10' WHERE id = 502")},
        {"Destinatario não possui Bairro!", sql("UPDATE clientes_fornecedores_colaboradores SET bairro1 = 'Centro' "
                                               "WHERE id = 502")},
        {"Destinatario não possui Codigo do IBGE da cidade!", sql("UPDATE cidades SET ibge = '3550308' WHERE id = 9901")},
        {"Destinatario não possui Cidade!", sql("UPDATE cidades SET nome = 'São Paulo' WHERE id = 9901")},
        {"Destinatario não possui UF!", sql("UPDATE estados SET uf = 'SP' WHERE id = 951")},
        {"Emitente não possui Razão Social!", [&] { e.razao = empresa.razao; }},
        {"Emitente não possui CPF/CNPJ!", [&] { e.cnpj = empresa.cnpj; }},
        {"Emitente não possui IE!", [&] { e.inscricao_estadual = empresa.inscricao_estadual; }},
        {"Emitente não possui Endereço!", [&] { e.endereco = empresa.endereco; }},
        {"Emitente não possui Número do endereço!", [&] { e.numero = empresa.numero; }},
        {"Emitente não possui Bairro!", [&] { e.bairro = empresa.bairro; }},
        {"Emitente não possui Codigo do IBGE da cidade!", [&] { e.cidade_ibge = empresa.cidade_ibge; }},
        {"Emitente não possui Cidade!", [&] { e.cidade = empresa.cidade; }},
        {"Emitente não possui UF!", [&] { e.uf = empresa.uf; }},
        {"Emitente não possui CEP!", [&] { e.cep = empresa.cep; }},
        {"Emitente não possui CRT!", [&] { e.p_modalidade = empresa.p_modalidade; }},
        {"Campo Tipo do Frete deve estar preenchido!", sql("UPDATE nf_movimentacao SET tipo_frete = -1 WHERE id = :id")},
        {"Campo Tipo do Frete deve estar preenchido!", sql("UPDATE nf_movimentacao SET tipo_frete = 1 WHERE id = :id")},
        {"Esta nota não possui nenhuma Transportadora!",
         sql("UPDATE nf_movimentacao SET id_transportadora = -1 WHERE id = :id")},
        {"Esta nota não possui nenhuma Transportadora!",
         sql("UPDATE nf_movimentacao SET id_transportadora = 602 WHERE id = :id")},
        {"Transportadora não possui um tipo de pessoa CPF/CNPJ",
         sql("UPDATE transportadoras SET tipo_pessoa = 'Jurídica' WHERE codigo = 602")},
        {"Transportadora não possui um Nome", sql("UPDATE transportadoras SET nome = 'Transportes' WHERE codigo = 602")},
        {"Transportadora não possui um Endereço", sql("UPDATE transportadoras SET endereco = 'Rua B' WHERE codigo = 602")},
        {"Transportadora não possui uma Cidade", sql("UPDATE transportadoras SET id_municipio = 9902 WHERE codigo = 602")},
        {"Transportadora não possui um UF", sql("UPDATE estados SET uf = 'RJ' WHERE id = 952")},
        {"Produto:Parafuso sextavado\rNão esta disponivel em estoque!", [this] { estoque(produto, 3); }},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.mensagem);
        abrir();
        dialogs.clear();
        EXPECT_FALSE(nf20::ValidaNF(dm()));
        ASSERT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(p.mensagem)});
        p.conserto();
    }
    abrir();
    dialogs.clear();
    EXPECT_TRUE(nf20::ValidaNF(dm()));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// A note that moves finance gets the history "NF" in its header, written with the send's next
// header post; one that has a history keeps it.
TEST_F(NF20ValidacaoTest, EmptyHistoryBecomesNF)
{
    abrir();
    EXPECT_TRUE(nf20::ValidaNF(dm()));
    zel::db::DataSet& m = *dm().CDS_Movimentacao_MP;
    EXPECT_TRUE(m.editing());
    EXPECT_EQ(m.value("historico").toString(), "NF");
    EXPECT_TRUE(scalar("SELECT historico FROM nf_movimentacao WHERE id = :id", {{"id", id}}).isNull());
    m.post();
    EXPECT_EQ(scalar("SELECT historico FROM nf_movimentacao WHERE id = :id", {{"id", id}}).toString(), "NF");

    exec("UPDATE nf_movimentacao SET historico = 'Venda balcão' WHERE id = :id", {{"id", id}});
    abrir();
    EXPECT_TRUE(nf20::ValidaNF(dm()));
    EXPECT_FALSE(m.editing());
    EXPECT_EQ(m.value("historico").toString(), "Venda balcão");
}

// Without finance nothing about instalments or the payment form is asked, and no history is set;
// without freight (9) no carrier is asked.
TEST_F(NF20ValidacaoTest, EntryWithoutFinanceOrFreight)
{
    exec("UPDATE nf_operacao SET f_movimenta_caixa = 'n' WHERE id = :op", {{"op", kOperacao}});
    exec("UPDATE nf_movimentacao SET f_tipo = '0', forma_pagamento = NULL, tipo_frete = 9, id_transportadora = NULL "
         "WHERE id = :id",
         {{"id", id}});
    exec("DELETE FROM nf_movimentacao_parcelas");
    exec("DELETE FROM estoque_movimento");
    abrir();
    EXPECT_TRUE(nf20::ValidaNF(dm()));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_FALSE(dm().CDS_Movimentacao_MP->editing());

    // The operation's flag is compared upper-cased.
    exec("UPDATE nf_operacao SET f_movimenta_caixa = 's' WHERE id = :op", {{"op", kOperacao}});
    abrir();
    EXPECT_FALSE(nf20::ValidaNF(dm()));
    EXPECT_EQ(dialogs.lastText(), "Esta nota não possui nenhuma parcela!");
}

// The stock check of an exit note whose operation updates stock: the product's balance of 5
// (entries 10, exits 5) against the items, those of one product together.
TEST_F(NF20ValidacaoTest, StockRefusal)
{
    TDM_NF_20::EstoqueBaixa(produto, 0, 5, 0, 5, 0, 0, 1);
    exec("DELETE FROM nf_movimentacao_itens");
    const int servico = novoProduto("S1", "Montagem", 4);
    exec("UPDATE materia_prima SET f_movimenta_estoque = 'N' WHERE id = :p", {{"p", servico}});
    const QString recusa = QStringLiteral("Produto:Parafuso sextavado\rNão esta disponivel em estoque!");
    const struct {
        const char* caso;
        const char* fTipo;
        const char* atualiza;
        std::vector<double> quantidades;   // items of the product
        double servico;                    // an item of a product that does not move stock (0: none)
        bool passa;
    } casos[] = {
        {"exactly the balance", "1", "S", {5}, 0, true},
        {"beyond the balance", "1", "S", {5.0001}, 0, false},
        {"two items beyond it together", "1", "S", {3, 3}, 0, false},
        {"lower-case flag", "1", "s", {6}, 0, false},
        {"operation not updating stock", "1", "N", {6}, 0, true},
        {"entry note", "0", "S", {6}, 0, true},
        {"service without stock", "1", "S", {2}, 4, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec("DELETE FROM nf_movimentacao_itens");
        exec("UPDATE nf_operacao SET f_atualiza_estoque = :a WHERE id = :op", {{"a", c.atualiza}, {"op", kOperacao}});
        exec("UPDATE nf_movimentacao SET f_tipo = :t WHERE id = :id", {{"t", c.fTipo}, {"id", id}});
        for (double q : c.quantidades)
            item(id, produto, 10, 0, q);
        if (c.servico > 0)
            item(id, servico, 50, 0, c.servico);
        abrir();
        dm().CDS_Movimentacao_Itens->last();
        dialogs.clear();
        EXPECT_EQ(nf20::VerificaEstoqueNF(dm()), c.passa);
        EXPECT_EQ(dialogs.texts(), c.passa ? QStringList() : QStringList{recusa});
        // The item rows stay where they were.
        EXPECT_EQ(dm().CDS_Movimentacao_Itens->recNo(), dm().CDS_Movimentacao_Itens->recordCount() - 1);
    }

    EXPECT_TRUE(nf20::TemSaldoEstoque(produto, 5));
    EXPECT_FALSE(nf20::TemSaldoEstoque(produto, 5.5));
    EXPECT_FALSE(nf20::TemSaldoEstoque(servico, 1));
    EXPECT_TRUE(nf20::TemSaldoEstoque(servico, 0));
}

// A failure while checking refuses the note without a message.
TEST_F(NF20ValidacaoTest, StockCheckFailureRefusesQuietly)
{
    abrir();
    COMO_ADMINISTRADOR("DROP TABLE estoque_movimento");
    dialogs.clear();
    EXPECT_FALSE(nf20::VerificaEstoqueNF(dm()));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace
