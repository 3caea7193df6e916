/*
 * Drives the older sales forms the way a user would, but without a modal loop: a test fills the
 * widgets, calls the exit and click handlers itself and then checks the message boxes, the form's
 * data set or the tables. Setting a text does not run the exit handler, so the order of calls
 * matters: leaving the key field looks up the record and puts the data set in insert or edit
 * state, and only then can the other fields be filled and saved. Answers to questions are queued
 * before the call that asks them. Printed reports are caught by Impressoes and checked as HTML.
 */
#include "legado_fixture.h"

#include "commercial/legacy/forms/fvecadped_pes.h"
#include "commercial/legacy/forms/fvecademb_man.h"
#include "commercial/legacy/forms/fvecodblo_man.h"
#include "commercial/legacy/forms/fvedivcom_man.h"
#include "commercial/legacy/forms/ffianacre_pes.h"
#include "platform/report/documento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace zel::comercial::legado;
using zel::db::DataSet;

namespace {
// Captures the prints; with ZELMORA_PDF_DIR set they are also written there to be looked at.
struct Impressoes {
    // Kept in print order; the index passed to html and guardar is the position here.
    std::vector<zel::report::Documento> docs;
    // The handler is shared by all legacy reports and holds this object's address. It must
    // therefore be created before the print, stay in place while in use and not overlap with
    // another one, which would take over the output.
    Impressoes()
    {
        SaidaRelatorioLegado() = [this](const zel::report::Documento& d) { docs.push_back(d); };
    }
    // Without the reset a later print would write into a destroyed object.
    ~Impressoes() { SaidaRelatorioLegado() = nullptr; }
    // at() throws on a bad index, and the tests assert the number of documents before they ask for
    // one.
    QString html(size_t i) const { return zel::report::html(docs.at(i)); }
    void guardar(size_t i, const QString& nome) const
    {
        const QString pasta = qEnvironmentVariable("ZELMORA_PDF_DIR");
        if (!pasta.isEmpty())
            zel::report::salvaPdf(docs.at(i), pasta + "/" + nome);
    }
};
} // namespace

TEST_F(LegadoTest, PackagingMaintenanceAndPrint)
{
    Tfvecademb_man f;
    f.codigo->setText("10");
    f.codigoExit();
    // Code 10 is not on file, so leaving the field starts a new record. Code 20 further down
    // exists and is opened for editing instead.
    ASSERT_EQ(f.cds_facademb->state(), DataSet::State::Insert);
    f.descricaoExit();
    consistencia("Descrição inválida.");
    f.descricao->setText("Caixa 12");
    // Typed with a decimal comma; the table must receive 1.25.
    f.peso->setText("1,250");
    f.b_gravarClick();
    EXPECT_DOUBLE_EQ(scalar("SELECT PESO FROM FACADEMB WHERE CODIGO = 10").toDouble(), 1.25);
    // The test never fills the registration date: the form supplies it for a new record.
    EXPECT_EQ(scalar("SELECT DATA_CAD FROM FACADEMB WHERE CODIGO = 10").toDate(), QDate::currentDate());
    exec("INSERT INTO FACADEMB (CODIGO, DESCRICAO, PESO) VALUES (20, 'Pallet', 25), (30, 'Saco', 0.5)");
    f.codigo->setText("20");
    f.codigoExit();
    EXPECT_EQ(f.cds_facademb->state(), DataSet::State::Edit);
    EXPECT_EQ(f.descricao->text(), "Pallet");
    // The question comes up inside Excluir, so the answer has to be waiting before the call.
    dialogs.answer(zel::ui::BtnYes);
    f.Excluir();
    EXPECT_EQ(dialogs.lastText(), "Deseja excluir o registro?");
    // The scalar is invalid when the query finds no row, which is how the deletion is seen.
    EXPECT_FALSE(scalar("SELECT CODIGO FROM FACADEMB WHERE CODIGO = 20").isValid());

    Impressoes imp;
    Tfvecademb_imp p;
    // Showing the form fills the range with the lowest and highest codes on file. Code 20 has just
    // been deleted, which leaves 10 and 30.
    p.FormShow();
    EXPECT_EQ(p.codigo_ini->text(), "10");
    EXPECT_EQ(p.codigo_fim->text(), "30");
    EXPECT_FALSE(p.descricao_ini->isEnabled());
    // The description order refills the range at once.
    p.ordem_descricao->setChecked(true);
    EXPECT_EQ(p.descricao_ini->text(), "Caixa 12");
    EXPECT_EQ(p.descricao_fim->text(), "Saco");
    p.ordem_codigo->setChecked(true);
    // A start code with no packaging at or above it is refused. Code 11 does not exist either, but
    // it moves up to the next one on file, 30.
    p.codigo_ini->setText("31");
    p.faixaExit(p.codigo_ini);
    EXPECT_EQ(dialogs.lastText(), "Embalagem não cadastrada.");
    p.codigo_ini->setText("11");
    p.faixaExit(p.codigo_ini);
    EXPECT_EQ(p.codigo_ini->text(), "30");
    // The start is now 30, so an end of 10 turns the range round and is refused.
    p.codigo_fim->setText("10");
    p.faixaExit(p.codigo_fim);
    EXPECT_EQ(dialogs.lastText(), "Incoerência nos parâmetros informados.");
    // Showing the form again restores the full range of 10 to 30 after the refused values, so both
    // remaining records are printed.
    p.FormShow();
    p.b_imprimirClick();
    ASSERT_EQ(imp.docs.size(), 1u);
    imp.guardar(0, "embalagens.pdf");
    const QString h = imp.html(0);
    EXPECT_TRUE(h.contains("Embalagens"));
    EXPECT_TRUE(h.contains("Peso (Kg)"));
    EXPECT_TRUE(h.contains("1,250"));
    EXPECT_TRUE(h.contains("Registro(s) impresso(s): 2"));
}

TEST_F(LegadoTest, BlockCodePrint)
{
    exec("INSERT INTO VEBLOATI (CODIGO, ATIVO_INATIVO) VALUES (1, 'Ativo'), (2, 'Inativo'), (99, 'Ativo')");
    // Has to exist before the print button is pressed, or the report would not be caught.
    Impressoes imp;
    Tfvecodblo_imp p;
    p.FormShow();
    EXPECT_EQ(p.codigo_ini->text(), "1");
    EXPECT_EQ(p.codigo_fim->text(), "99");
    p.b_imprimirClick();
    ASSERT_EQ(imp.docs.size(), 1u);
    imp.guardar(0, "bloqueios.pdf");
    const QString h = imp.html(0);
    EXPECT_TRUE(h.contains("Códigos de bloqueio de pedidos de venda"));
    EXPECT_TRUE(h.contains("Registro(s) impresso(s) : 3"));
    // No code lies between 3 and 9. The form shows a message and sends no document, so the count
    // stays at the one from the first print.
    p.codigo_ini->setText("3");
    p.codigo_fim->setText("9");
    p.b_imprimirClick();
    EXPECT_EQ(dialogs.lastText(), "Não existem registros a serem impressos.");
    EXPECT_EQ(imp.docs.size(), 1u);
}

TEST_F(LegadoTest, PackagingPerProduct)
{
    exec("INSERT INTO FACADEMB (CODIGO, DESCRICAO, PESO) VALUES (5, 'Caixa', 0.75)");
    exec("INSERT INTO materia_prima (codigo, nome, uni_medida) VALUES ('P-1', 'Parafuso', 'UN'), ('P-2', 'Porca', 'UN')");
    Tfveembpro_man f;
    // Packaging 6 is not on file and is refused; the products are entered only after an existing
    // code has been accepted.
    f.codigo_emb->setText("6");
    f.codigo_embExit();
    consistencia("Código de embalagem inválido.");
    f.codigo_emb->setText("5");
    f.codigo_embExit();
    EXPECT_EQ(f.desc_embalagem->text(), "Caixa");
    EXPECT_EQ(f.peso_embalagem->text(), "0,750");
    // Stands for the focus being in the product group, as no real focus moves here. Excluir reads
    // the same flag at the end of the test.
    f.focoNoProduto = true;
    f.produtoEnter();
    f.produto->setText("X-9");
    f.produtoExit();
    consistencia("Produto não cadastrado.");
    // Each round is one complete line: entering the field makes room for a new code, leaving it
    // opens an insert, and a quantity of 0 is refused before 12 is saved.
    for (const char* p : {"P-1", "P-2"}) {
        f.produtoEnter();
        f.produto->setText(p);
        f.produtoExit();
        EXPECT_EQ(f.cds_faembpro->state(), DataSet::State::Insert);
        f.quantidade->setText("0");
        f.quantidadeExit();
        consistencia("Quantidade inválida.");
        f.quantidade->setText("12");
        f.marg_mais->setText("5");
        f.b_gravarClick();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FAEMBPRO WHERE CODIGO_EMB = 5").toInt(), 2);
    // The same product twice edits its line.
    f.produtoEnter();
    f.produto->setText("P-1");
    f.produtoExit();
    EXPECT_EQ(f.cds_faembpro->state(), DataSet::State::Edit);
    EXPECT_EQ(f.unidade->text(), "UN");
    f.quantidade->setText("24");
    // The change to 24 is not saved yet, so leaving the group is refused; the save that follows
    // clears the way.
    f.group_produtoExit();
    consistencia("Finalize a digitação dos itens.");
    f.b_gravarClick();
    EXPECT_DOUBLE_EQ(scalar("SELECT QUANTIDADE FROM FAEMBPRO WHERE CODIGO_PRO = 'P-1'").toDouble(), 24);
    // Still two lines: the second entry of P-1 replaced its quantity and added no row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FAEMBPRO").toInt(), 2);

    // The search works from the product back to the packaging: P-1 is in one packaging, and
    // selecting it returns that packaging's code and description.
    Tfveembpro_pes s;
    s.produto = "P-1";
    s.FormShow();
    ASSERT_EQ(s.cds_pesq->recordCount(), 1);
    s.b_selecionaClick();
    EXPECT_EQ(s.retorno, "5");
    EXPECT_EQ(s.desc_retorno, "Caixa");

    // Outside the product group "Excluir" takes every line of the packaging.
    f.focoNoProduto = false;
    dialogs.answer(zel::ui::BtnYes);
    f.Excluir();
    EXPECT_EQ(dialogs.lastText(), "Deseja excluir todos os itens cadastrados?");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FAEMBPRO").toInt(), 0);
}

TEST_F(LegadoTest, CommissionSplitDialog)
{
    exec("INSERT INTO facadrep (codigo, razao_social, tabela_preco) VALUES (7, 'NAME', NULL), (8, 'Outro Rep', NULL)");
    // Plays the order item whose commission is split. The dialog keeps a pointer to it, so it is
    // declared first and outlives the dialog.
    DataSet item;
    item.addField("cod_estab", zel::db::FieldType::Integer);
    item.addField("pedido", zel::db::FieldType::Integer);
    item.addField("item", zel::db::FieldType::Integer);
    item.addField("base_comiss", zel::db::FieldType::Float);
    item.addField("perc_comiss", zel::db::FieldType::Float);
    item.addField("valor_comiss", zel::db::FieldType::Float);
    item.createDataSet();
    item.append();
    item.setValue("cod_estab", 1);
    item.setValue("pedido", 500);
    item.setValue("item", 2);
    item.setValue("base_comiss", 1000.0);
    item.setValue("perc_comiss", 5.0);
    item.setValue("valor_comiss", 50.0);
    item.post();

    Tfvedivcom_man f;
    // Saved as TIPO next to the order and item numbers, as the count at the end of the test shows.
    f.quem_chamou = "PEDIDO";
    f.header_source = &item;
    f.rep_principal = 7;
    f.desc_rep_principal = "NAME";
    f.FormShow();
    EXPECT_EQ(f.lbl_cabecalho->text(), "BASE: 1.000,00  5,00%  VALOR: 50,00");
    // Code 9 is not in facadrep, so it is refused before a percentage can be entered.
    f.representante->setText("9");
    f.representanteExit();
    consistencia("Representante não cadastrado.");
    f.representante->setText("8");
    f.representanteExit();
    f.perc_comiss->setText("5");
    f.perc_comissExit();
    // The value follows from the percentage on leaving the field: 5% of the base of 1000 is 50.
    EXPECT_DOUBLE_EQ(f.cds_vedivcom->value("VALOR_COMISS").toDouble(), 50.0);
    f.b_gravarClick();
    // Representative 8 alone already reaches the item's 5%, so the only thing missing is the main
    // representative.
    f.b_finalizarClick();
    consistencia("Representante principal (0007 NAME) não foi adicionado para divisão das comissões.");
    // Closing is refused until the split is accepted.
    f.close();
    EXPECT_FALSE(f.finalizado);
    // The same representative again edits its row.
    f.representante->setText("8");
    f.representanteExit();
    EXPECT_EQ(f.cds_vedivcom->state(), DataSet::State::Edit);
    // Representative 8 goes down from 5 to 2, and 7 joins with 2. The main representative is now
    // present, but 2 + 2 = 4 falls short of 5.
    f.perc_comiss->setText("2");
    f.b_gravarClick();
    f.representante->setText("7");
    f.representanteExit();
    f.perc_comiss->setText("2");
    f.b_gravarClick();
    f.b_finalizarClick();
    consistencia("Percentuais de comissão somados não deve ser diferente de 5,00%\n\nTotal digitado: 4,00%");
    f.representante->setText("7");
    f.representanteExit();
    // Raising 7 to 3 completes the 5% and the split is accepted. Its value is 3% of 1000, the 30
    // read back below.
    f.perc_comiss->setText("3");
    f.b_gravarClick();
    f.b_finalizarClick();
    EXPECT_TRUE(f.finalizado);
    // Two rows after four saves: entering a representative again changed the existing row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VEDIVCOM WHERE TIPO = 'PEDIDO' AND CODIGO = 500 AND ITEM = 2").toInt(), 2);
    EXPECT_DOUBLE_EQ(scalar("SELECT VALOR_COMISS FROM VEDIVCOM WHERE REPRESENTANTE = 7").toDouble(), 30.0);
}

TEST_F(LegadoTest, SalesTeamAcceptsOnlyMembers)
{
    exec("INSERT INTO tabela_preco (id, nome) VALUES (3, 'Atacado')");
    exec("INSERT INTO facadrep (codigo, razao_social, tabela_preco) VALUES (1, 'Equipe Sul', 3), (2, 'Ana', NULL), "
         "(4, 'Bruno', NULL)");
    // Team 1 has members 2 and 4. The team is itself a row in facadrep, so being on file there is
    // not enough to be accepted as a member.
    exec("INSERT INTO VEEQPREP (representante, cod_representante) VALUES (1, 2), (1, 4)");
    Tfveequipe_man f;
    f.representante = "1";
    // Offered as the member when the field is entered, as long as it is still empty here.
    f.representante_default = 4;
    f.FormShow();
    EXPECT_EQ(f.cds_equipe->recordCount(), 2);
    EXPECT_EQ(f.tabela_preco->text(), "3 - Atacado");
    f.representante_eqpEnter();
    EXPECT_EQ(f.representante_eqp->text(), "4");
    f.representante_eqpExit();
    EXPECT_EQ(f.desc_representante_eqp->text(), "Bruno");
    // The team's own representative is not listed as its member.
    f.representante_eqp->setText("1");
    f.representante_eqpExit();
    consistencia("Representante da equipe não cadastrado.");
}

TEST_F(LegadoTest, SellerAndPriceTableSearches)
{
    // The third name also starts with Carla but belongs to a customer, so a seller search must
    // leave it out.
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome) VALUES "
         "(901, 'vendedor', 'Carla Souza'), (902, 'vendedor', 'João Lima'), (903, 'cliente', 'Carla Cliente')");
    Tfvecadrep_pes s;
    s.FormShow();
    // Typed in lower case to show that the search ignores case.
    s.procura->setText("carla");
    s.b_aplicarClick();
    ASSERT_EQ(s.cds_pesq->recordCount(), 1);
    EXPECT_EQ(s.cds_pesq->value("nome").toString(), "Carla Souza");
    // The order box also decides which column is searched, so the same field now takes a code.
    s.ordem->setCurrentText("Código");
    s.procura->setText("902");
    s.b_aplicarClick();
    EXPECT_EQ(s.cds_pesq->recordCount(), 1);
    // Nothing is found, and selecting from an empty list must leave the result empty.
    s.procura->setText("999");
    s.b_aplicarClick();
    s.b_selecionaClick();
    EXPECT_TRUE(s.retorno.isEmpty());

    exec("INSERT INTO tabela_preco (id, nome, data_inicio, data_fim) VALUES (11, 'Verão', '2024-01-01', '2024-03-31'), "
         "(12, 'Inverno', '2024-06-01', '2024-08-31')");
    Tfvecadpre_pes t;
    // In this order the date is applied: on 1 May 2024 table 11 has already ended, on 31 March,
    // while table 12 is still to start in June and stays. With index 1 the same date is left in
    // the field but both tables are listed.
    t.ordem->setCurrentIndex(0);
    t.data_inicio->setText("01/05/2024");
    t.Aplicar();
    ASSERT_EQ(t.cds_pesq->recordCount(), 1);
    t.b_selecionaClick();
    EXPECT_EQ(t.retorno, "12");
    EXPECT_EQ(t.desc_retorno, "Inverno");
    t.ordem->setCurrentIndex(1);
    t.Aplicar();
    EXPECT_EQ(t.cds_pesq->recordCount(), 2);
}

TEST_F(LegadoTest, CreditAnalysisScreenAndBlockView)
{
    const QDate hoje = QDate::currentDate();
    // The limit is zero and the only instalment, 80, is two days overdue, so the available credit
    // comes to -80. The name ends in a blank to check the trimming in the block view.
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome, cnpj_cpf, vlr_credito, desde) "
         "VALUES (9201, 'cliente', 'Loja Gama ', '12.345.678/0001-90', 0, '2020-02-03')");
    exec("INSERT INTO cliente_bloqueado (CLIENTE, DATA_BLOQUEIO, MOTIVO, RESPONSAVEL_BLO) VALUES (9201, '2024-04-01', 'Atraso', 'ANA')");
    exec("INSERT INTO contas_pagar_receber (id, id_cli_for, tipo, emissao) VALUES (9201, 9201, 'Receita', :e)", {{"e", hoje}});
    exec("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, vencimento, valor, status) VALUES (9201, :v, 80, 'Aberta')",
         {{"v", hoje.addDays(-2)}});
    Tffianacre_pes f;
    f.FormShow();
    EXPECT_EQ(f.group_posicao->title(), "Posição do cliente em " + hoje.toString("dd/MM/yyyy"));
    // An unknown customer leaves the block button disabled; it is enabled for 9201, which has a
    // block on file.
    f.cliente->setText("888888");
    f.clienteExit();
    consistencia("Cliente não cadastrado.");
    EXPECT_FALSE(f.b_bloqueio->isEnabled());
    f.cliente->setText("9201");
    f.clienteExit();
    EXPECT_EQ(f.cli_desde->text(), "03/02/2020");
    EXPECT_EQ(f.bloqueio->text(), "01/04/2024");
    EXPECT_TRUE(f.b_bloqueio->isEnabled());
    // The figures are worked out here, not on leaving the customer field.
    f.b_aplicarClick();
    EXPECT_EQ(f.vencidos->text(), "80,00");
    EXPECT_EQ(f.disponivel->text(), "-80,00");
    EXPECT_TRUE(f.limite_credito->styleSheet().contains("red"));
    // Row 0 on the screen is not a payment range as in AnaliseCredito::quantidade. The only
    // instalment is still open, yet it counts here as 1 and 100,00, while the row after it shows
    // 0,00.
    EXPECT_EQ(f.qtd[0]->text(), "1");
    EXPECT_EQ(f.perc[0]->text(), "100,00");
    EXPECT_EQ(f.perc[1]->text(), "0,00");
    EXPECT_TRUE(f.pedidos->text().isEmpty());

    // The block view does no search of its own here: customer data and block record come from the
    // first form, which must stay alive while its data set is the source.
    Tffianacre_blo b;
    b.cod_cliente = 9201;
    b.desc_cliente = f.nome->text();
    b.cnpj_cliente = f.cnpj_cpf->text();
    b.fonte = f.cds_bloqueado;
    b.FormShow();
    // The code is padded to six digits and the trailing blank of the name is gone.
    EXPECT_EQ(b.lbl_cliente->text(), "Cliente: 009201 (Loja Gama CNPJ/CPF: 12.345.678/0001-90)");
    EXPECT_EQ(b.motivo_blo->text(), "Atraso");
    EXPECT_EQ(b.responsavel_blo->text(), "ANA");
}

TEST_F(LegadoTest, DebtorRelease)
{
    // 9302 is on file only as a supplier, so the customer field must refuse it.
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome) VALUES (9301, 'cliente', 'Cliente Um'), "
         "(9302, 'fornecedor', 'Fornecedor')");
    Tffilibfat_man f;
    f.FormShow();
    EXPECT_EQ(f.data_liberada->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    struct Passo {
        QString estab, cliente, responsavel, msg;
    } passos[] = {
        {"", "9301", "JOSE", "Nenhum estabelecimento foi selecionado."},
        {"1", "", "JOSE", "Nenhum cliente foi selecionado."},
        {"1", "9301", "", "Nenhum responsável foi selecionado."},
    };
    // Each step leaves out one of the three required fields and expects the message for that one.
    // The last step leaves establishment 1 in the form, which the releases below rely on.
    for (const Passo& p : passos) {
        f.cod_estab->setText(p.estab);
        f.cliente->setText(p.cliente);
        f.responsavel->setText(p.responsavel);
        f.b_liberarClick();
        consistencia(p.msg);
    }
    f.cliente->setText("9302");
    f.clienteExit();
    consistencia("Cliente não cadastrado.");
    f.cliente->setText("9301");
    f.clienteExit();
    f.responsavel->setText("JOSE");
    f.observacao->setText("Pagamento combinado");
    f.b_liberarClick();
    EXPECT_EQ(scalar("SELECT RESPONSAVEL FROM LIBERA_DEVEDOR WHERE CLIENTE = 9301").toString(), "JOSE");
    // After a release the customer field is cleared for the next one and the list already shows
    // the new row.
    EXPECT_TRUE(f.cliente->text().isEmpty());
    EXPECT_EQ(f.cds_libera->recordCount(), 1);
    // A second release on the same day is ignored without a message.
    dialogs.clear();
    f.cliente->setText("9301");
    f.b_liberarClick();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LIBERA_DEVEDOR").toInt(), 1);
    // Another day lists its own releases.
    f.data_liberada->setText("01/01/2020");
    f.data_liberadaExit();
    EXPECT_EQ(f.cds_libera->recordCount(), 0);
    // Puts the date back to today, so that today's release is listed again and there is a row to
    // delete.
    f.FormShow();
    dialogs.answer(zel::ui::BtnYes);
    f.b_excluirClick();
    EXPECT_EQ(dialogs.lastText(), "Deseja excluir a liberação para faturamento do cliente?");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LIBERA_DEVEDOR").toInt(), 0);
}

TEST_F(LegadoTest, LegacyOrderSearchItemsAndPrint)
{
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome, telefone1, endereco1, numero1, bairro1) "
         "VALUES (9401, 'cliente', 'Mercado Delta', '3333-4444', 'Rua A', '10', 'Centro')");
    exec("INSERT INTO facadrep (codigo, razao_social) VALUES (3, 'Vendedor Três')");
    exec("INSERT INTO FACONPAG (CODIGO, DESCRICAO) VALUES (2, '30/60 dias')");
    // Order 78 is 'Baixado'. The first search uses the default situation and finds only 77; with
    // "Todas" both come up.
    exec("INSERT INTO facadped (cod_estab, pedido, data_pedido, cliente, situacao, situacao_blo, condicao_pagto, representante) "
         "VALUES (1, 77, '2024-02-10', 9401, 'Emitido', 'Liberado', 2, 3), (1, 78, '2024-02-11', 9401, 'Baixado', 'Liberado', 2, 3)");
    exec("INSERT INTO materia_prima (codigo, nome, uni_medida) VALUES ('A1', 'Arruela', 'PC')");
    exec("INSERT INTO faiteped (cod_estab, pedido, item, produto, quantidade, valor_unit, valor_merc_tot, valor_total) VALUES "
         "(1, 77, 1, 'A1', 100, 0.5, 50, 50), (1, 77, 2, 'A1', 10, 2, 20, 20)");
    Tfvecadped_pes p;
    p.FormShow();
    p.cod_estab->setText("1");
    p.cliente->setText("9401");
    p.clienteExit();
    EXPECT_EQ(p.desc_cliente->text(), "Mercado Delta");
    p.b_aplicarClick();
    ASSERT_EQ(p.cds_pedidos->recordCount(), 1);
    p.b_selecionarClick();
    EXPECT_EQ(p.pedido_retorno, "77");
    // Changing the option also switches the input: the free text opens and the customer field
    // closes.
    p.opcao->setCurrentText("Telefone");
    EXPECT_TRUE(p.texto->isEnabled());
    EXPECT_FALSE(p.cliente->isEnabled());
    p.situacao->setCurrentText("Todas");
    p.texto->setText("3333-4444");
    p.b_aplicarClick();
    EXPECT_EQ(p.cds_pedidos->recordCount(), 2);
    // Cancelling must clear the order picked earlier, or the caller would take 77 as chosen.
    p.b_cancelarClick();
    EXPECT_TRUE(p.pedido_retorno.isEmpty());

    Tffacadnot_fat_ped itens;
    itens.cod_estab = "1";
    itens.pedido = "77";
    itens.FormShow();
    // Establishment and order arrive as plain text and are padded to four and six digits in the
    // title.
    EXPECT_EQ(itens.lbl_pedido->text(), "Pedido de venda: 0001/000077");
    EXPECT_EQ(itens.cds_itens->recordCount(), 2);
    itens.marcar_todos->setChecked(true);
    EXPECT_EQ(itens.marcar_todos->text(), "Desmarcar todos");

    Impressoes imp;
    Tfvecadped_rel rel;
    // Only the order number is given. The customer, seller, payment terms and product names
    // expected below have to be looked up from it.
    rel.pedido = 77;
    rel.Imprimir();
    ASSERT_EQ(imp.docs.size(), 1u);
    imp.guardar(0, "pedido_legado.pdf");
    const QString h = imp.html(0);
    // The count of 2 refers to the item lines of order 77. The text is added to the failure
    // message to show which one is missing.
    for (const char* t : {"DADOS DO CLIENTE", "Mercado Delta", "Vendedor Três", "30/60 dias", "Arruela", "Registro(s) impresso(s) : 2"})
        EXPECT_TRUE(h.contains(QString::fromUtf8(t))) << t;
}

TEST_F(LegadoTest, ReturnDataDialog)
{
    DataSet item;
    // The row must be open before setFonte, since the dialog's entries are read back from it at
    // the end.
    for (const char* c : {"NF_FAT", "SERIE_NF_FAT", "TIPO_DEVOLUCAO", "REGISTRO_DEV", "ITEM_DEV"})
        item.addField(c, zel::db::FieldType::String, 20);
    item.addField("DATA_REF_FAT", zel::db::FieldType::Date);
    item.createDataSet();
    item.append();
    Tffadigdev_man d;
    d.setFonte(&item);
    // The date cannot be typed because it is taken from the reference invoice.
    EXPECT_TRUE(d.data_ref_fat->isReadOnly());
    // An index of -1 means nothing is chosen, which leaving the field refuses.
    d.tipo_devolucao->setCurrentIndex(-1);
    d.tipo_devolucaoExit();
    consistencia("Digite Total ou Parcial.");
    // This test sets no classificacao, puts no invoice on file and does not call the exit of the
    // reference group, so 123 is taken as typed.
    d.nf_fat->setText("123");
    d.tipo_devolucao->setCurrentText("Parcial");
    d.b_confirmarClick();
    EXPECT_FALSE(d.cancelou);
    EXPECT_EQ(item.value("TIPO_DEVOLUCAO").toString(), "Parcial");
    EXPECT_EQ(item.value("NF_FAT").toString(), "123");
    d.b_cancelarClick();
    // The flag tells the caller how the dialog ended, so cancelling has to set it even after an
    // earlier confirmation.
    EXPECT_TRUE(d.cancelou);
}
