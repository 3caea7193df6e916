// The sales-note editor's rules against a company database: the required fields, the save with
// its items, instalments, trailers and observations, the refusals, the totals and the item checks.
#include "app/core/sistema_global.h"
#include "nota_fiscal_fixture.h"

#include <QDate>
#include <QTime>

using namespace nota_fiscal;
using zel::db::DataSet;

namespace {

// Shorthand over the working datasets that dm() owns. The accessors return references to those
// shared datasets, so each call acts on the row the cursor is on, and a row built here is the one
// Salvar(dm()) later stores.
class NotaFiscalSalvarTest : public NotaFiscalTest {
protected:
    DataSet& nota() { return *dm().CDS_Movimentacao_MP; }
    DataSet& itens() { return *dm().CDS_Movimentacao_Itens; }
    DataSet& parcelas() { return *dm().CDS_Temp_Parcelas; }

    // Adds a posted item under operation 901. This sets the operation of the item only; the header
    // has its own id_operacao, which a test must fill before the note can be stored.
    void item(int produto, double qtd, double unit)
    {
        itens().append();
        itens().setValue("id_produto", produto);
        itens().setValue("id_operacao", 901);
        itens().setValue("quantidade", qtd);
        itens().setValue("valor_unitario", unit);
        // Runs before post() so that the worked-out amounts are stored with the row: 3 x 10 gives
        // a valor_merc_liq of 30.
        CalculaMercadoria(itens());
        itens().post();
    }
    void parcela(int numero, const QDate& venc, double valor)
    {
        parcelas().append();
        parcelas().setValue("numero", numero);
        parcelas().setValue("vencimento", venc);
        parcelas().setValue("valor", valor);
        // The working copy's id_doc comes back as id_documento in nf_movimentacao_parcelas, which
        // the save test reads again.
        parcelas().setValue("id_doc", 1);
        parcelas().post();
    }
    // QVariantMap iterates in key order, not in the order written at the call, so the fields are
    // set alphabetically. Don't use it for a row where one field must be set before another.
    static void linha(DataSet* ds, const QVariantMap& valores)
    {
        ds->append();
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            ds->setValue(it.key(), it.value());
        ds->post();
    }
    // A new note for party 94 with two items, two instalments, a trailer and two observations.
    int salvarNova()
    {
        // Must come first: it puts the header in Insert state, and the values below go into that
        // new record.
        NovaNota(dm());
        nota().setValue("id_cliente_fornecedor", 94);
        nota().setValue("id_operacao", 901);
        item(p1, 3, 10);
        item(p2, 1, 4.5);
        // Two instalments of 17.25 make 34.50, the same as the items: 3 x 10 + 1 x 4.5.
        parcela(1, QDate(2025, 1, 31), 17.25);
        parcela(2, QDate(2025, 2, 28), 17.25);
        linha(dm().CDS_TMP_Reboque, {{"placa", "ABC1234"}, {"uf", "XA"}, {"rntc", "R1"}});
        linha(dm().CDS_TMP_obsfisco, {{"campo", "C1"}, {"texto", "Fisco"}});
        linha(dm().CDS_TMP_obscont, {{"campo", "C2"}, {"texto", "Contribuinte"}});
        const Resultado r = Salvar(dm());
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. After a failed save the caller still gets r.id, so the test has to
        // check it where it matters.
        EXPECT_TRUE(r.ok) << r.detalhe.toStdString();
        return r.id;
    }
    // Counts the rows of one child table that belong to a note. A table name can't be a bound
    // parameter, so it is joined into the SQL; pass fixed names only. The id is bound.
    static int conta(const char* tabela, int id)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela) +
                          QStringLiteral(" WHERE id_movimentacao = :id"),
                      {{"id", id}})
            .toInt();
    }
};

} // namespace

TEST_F(NotaFiscalSalvarTest, NewNoteDefaults)
{
    // Set before NovaNota, which takes the series from the global parameters when it fills the new
    // record: 3 here becomes "3" in the header.
    Sistema_Global().PDadosParametros->F_nf_serie = 3;
    NovaNota(dm());
    EXPECT_EQ(nota().state(), DataSet::State::Insert);
    EXPECT_EQ(nota().value("f_tipo").toString(), "1");
    EXPECT_EQ(nota().value("modelo").toString(), "55");
    EXPECT_EQ(nota().value("ambiente").toString(), "2");
    EXPECT_EQ(nota().value("serie").toString(), "3");
    EXPECT_EQ(nota().value("historico").toString(), "NF");
    EXPECT_EQ(nota().value("tipo_planocontas").toString(), "venda");
    EXPECT_EQ(nota().value("tipo_frete").toInt(), 9);
    EXPECT_EQ(nota().value("forma_pagamento").toInt(), 0);
    EXPECT_EQ(nota().value("numero").toInt(), 0);
    EXPECT_EQ(nota().value("data_saida").toDate(), QDate::currentDate());
    EXPECT_TRUE(itens().isEmpty());
}

TEST_F(NotaFiscalSalvarTest, RequiredFieldsNamedInOrder)
{
    NovaNota(dm());
    // a new note without a party
    EXPECT_EQ(CamposObrigatorios(nota()), "Campos (Cliente/Fornecedor, ) devem estar preenchidos antes de salvar!");
    // The message follows the routine's own order, not the order of clearing: the last case clears
    // hour, exit date and issue date, and they are named in reverse. Each name brings its own ",
    // ", so the text ends with a comma and a space. A nullptr only pads the shorter cases.
    const struct {
        const char* limpar[3];
        const char* esperado;
    } casos[] = {
        {{"serie", "data_saida", nullptr}, "Serie, Cliente/Fornecedor, Data Saida, "},
        {{"data_emissao", "hora_saida", nullptr}, "Cliente/Fornecedor, Data Emissão, Hora Saida, "},
        {{"hora_saida", "data_saida", "data_emissao"}, "Cliente/Fornecedor, Data Emissão, Data Saida, Hora Saida, "},
    };
    for (const auto& c : casos) {
        // A fresh note for each case, so that fields cleared by the case before are filled again.
        // No party is set here, which is why Cliente/Fornecedor is in each expected text.
        NovaNota(dm());
        for (const char* campo : c.limpar)
            if (campo)
                nota().setValue(QLatin1String(campo), QVariant());
        EXPECT_EQ(CamposObrigatorios(nota()),
                  QStringLiteral("Campos (") + QString::fromUtf8(c.esperado) +
                      QStringLiteral(") devem estar preenchidos antes de salvar!"));
    }
    NovaNota(dm());
    nota().setValue("id_cliente_fornecedor", 94);
    // The party is the one required field NovaNota leaves open. The operation is not checked here:
    // a note without one passes this test and fails later, when the header is stored.
    EXPECT_TRUE(CamposObrigatorios(nota()).isEmpty());

    // The save itself refuses a note with a required field missing (a party id of 0 would
    // pass the table), naming the fields, and writes nothing.
    NovaNota(dm());
    nota().setValue("id_cliente_fornecedor", 0);
    const Resultado r = Salvar(dm());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, "Campos (Cliente/Fornecedor, ) devem estar preenchidos antes de salvar!");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao").toInt(), 0);
}

TEST_F(NotaFiscalSalvarTest, SaveWritesEverythingOfANewNote)
{
    const int id = salvarNova();
    ASSERT_GT(id, 0);
    EXPECT_EQ(scalar("SELECT f_tipo FROM nf_movimentacao WHERE id = :id", {{"id", id}}).toString(), "1");
    EXPECT_EQ(conta("nf_movimentacao_itens", id), 2);
    // 30 + 4.5, the amounts CalculaMercadoria gave the two items before they were posted.
    EXPECT_DOUBLE_EQ(scalar("SELECT SUM(valor_merc_liq) FROM nf_movimentacao_itens WHERE id_movimentacao = :id",
                            {{"id", id}}).toDouble(), 34.5);
    EXPECT_EQ(conta("nf_movimentacao_parcelas", id), 2);
    EXPECT_EQ(scalar("SELECT id_documento FROM nf_movimentacao_parcelas WHERE id_movimentacao = :id AND numero = 2",
                     {{"id", id}}).toInt(), 1);
    EXPECT_EQ(scalar("SELECT placa FROM nf_reboque WHERE id_movimentacao = :id", {{"id", id}}).toString(), "ABC1234");
    EXPECT_EQ(conta("nf_obsfisco", id), 1);
    EXPECT_EQ(conta("nf_obscont", id), 1);
    // saving again adds nothing
    ASSERT_TRUE(Salvar(dm()).ok);
    // The working copies still hold the same rows, so the second save has to recognise them as
    // stored and not insert them again.
    EXPECT_EQ(conta("nf_movimentacao_parcelas", id), 2);
    EXPECT_EQ(conta("nf_movimentacao_itens", id), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao").toInt(), 1);
}

TEST_F(NotaFiscalSalvarTest, EditingDeletesWhatLeftTheWorkingCopies)
{
    const int id = salvarNova();
    // Ends the first edit so that CarregarNota fills the working copies from the database. The
    // removals below then act on rows read back from the tables, not on those just typed.
    EncerrarEdicao(dm());
    ASSERT_TRUE(CarregarNota(dm(), id));
    // These counts are asserted because the steps below move to the last row and remove it, which
    // means nothing on an empty dataset.
    ASSERT_EQ(parcelas().recordCount(), 2);
    ASSERT_EQ(itens().recordCount(), 2);
    EXPECT_EQ(dm().CDS_TMP_Reboque->recordCount(), 1);
    // a deleted instalment, item and observation; a changed trailer
    parcelas().last();
    parcelas().remove();
    itens().last();
    itens().remove();
    dm().CDS_TMP_obscont->remove();
    dm().CDS_TMP_Reboque->edit();
    dm().CDS_TMP_Reboque->setValue("placa", "XYZ9876");
    dm().CDS_TMP_Reboque->post();
    // The test changes child datasets only, not the header, and the save must still carry the
    // removals and the new plate to the tables.
    ASSERT_TRUE(Salvar(dm()).ok);
    EXPECT_EQ(conta("nf_movimentacao_parcelas", id), 1);
    // Instalment 2 was the last row, so number 1 must be the one left. The count alone would not
    // show which row was deleted.
    EXPECT_EQ(scalar("SELECT numero FROM nf_movimentacao_parcelas WHERE id_movimentacao = :id", {{"id", id}}).toInt(), 1);
    EXPECT_EQ(conta("nf_movimentacao_itens", id), 1);
    EXPECT_EQ(conta("nf_obscont", id), 0);
    EXPECT_EQ(conta("nf_obsfisco", id), 1);
    EXPECT_EQ(scalar("SELECT placa FROM nf_reboque WHERE id_movimentacao = :id", {{"id", id}}).toString(), "XYZ9876");
}

TEST_F(NotaFiscalSalvarTest, SentNoteIsNotSavedAndShowsItsTitleInstalments)
{
    const int id = salvarNova();
    EncerrarEdicao(dm());
    exec("INSERT INTO contas_pagar_receber (id, tipo, numero) VALUES (9901, 'receita', '1')");
    // The title has one instalment of 34.5 while the note's own table has two of 17.25, so the
    // count of 1 after loading shows that the rows came from the title.
    exec("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, valor, status) "
         "VALUES (9901, 1, 34.5, 'Aberta')");
    exec("UPDATE nf_movimentacao SET status = '1', id_contas_pagar_receber = 9901 WHERE id = :id", {{"id", id}});
    ASSERT_TRUE(CarregarNota(dm(), id));
    EXPECT_FALSE(EdicaoPermitida(nota().value("status")));
    ASSERT_EQ(parcelas().recordCount(), 1);
    EXPECT_DOUBLE_EQ(parcelas().value("valor").toDouble(), 34.5);
    // Changes both the header and the instalments, so that the checks below can tell whether
    // either reached the database.
    nota().edit();
    nota().setValue("especie", "Caixa");
    parcelas().remove();
    const Resultado r = Salvar(dm());
    EXPECT_FALSE(r.ok);
    // An empty message sets this refusal apart from a failed save, which explains itself. The
    // pending edit is also dropped, so the header is no longer in edit state.
    EXPECT_TRUE(r.mensagem.isEmpty());
    EXPECT_FALSE(nota().editing());
    EXPECT_TRUE(scalar("SELECT especie FROM nf_movimentacao WHERE id = :id", {{"id", id}}).isNull());
    // The note's own two instalments stay, although the working copy showed the title's single one
    // and was then emptied. Saving that copy would have deleted them.
    EXPECT_EQ(conta("nf_movimentacao_parcelas", id), 2);
}

TEST_F(NotaFiscalSalvarTest, FailedHeaderWritesNothing)
{
    NovaNota(dm());
    nota().setValue("id_cliente_fornecedor", 94);   // no operation: the header cannot be stored
    item(p1, 1, 10);
    parcela(1, QDate(2025, 1, 31), 10);
    // The required-field check passes, since the party is set and the defaults fill the rest. The
    // refusal therefore comes from storing the header, and items and instalments must not be
    // written without it.
    const Resultado r = Salvar(dm());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, "Movimentação não foi salva. Verifique os campos!");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_itens").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_parcelas").toInt(), 0);
    // once completed, the same note saves
    nota().setValue("id_operacao", 901);
    // The failed save leaves the header open for editing and keeps the item and instalment in the
    // working copies, so setting the operation is enough and nothing has to be entered again.
    const Resultado r2 = Salvar(dm());
    ASSERT_TRUE(r2.ok) << r2.detalhe.toStdString();
    EXPECT_EQ(conta("nf_movimentacao_itens", r2.id), 1);
    EXPECT_EQ(conta("nf_movimentacao_parcelas", r2.id), 1);
}

TEST_F(NotaFiscalSalvarTest, FinalizarSumsTheItems)
{
    NovaNota(dm());
    item(p1, 3, 10);
    item(p2, 2, 4.25);
    // The cursor is on the second item after the two appends; the amounts below belong to the
    // first.
    itens().first();
    itens().edit();
    itens().setValue("valor_ipi", 1.5);
    itens().setValue("valor_icms", 3.6);
    itens().setValue("frete", 2.0);
    // 30 of goods + 1.5 IPI + 2 freight. Finalizar takes this total as it is, so the note comes to
    // 33.5 + 8.5 = 42, with IPI and freight counted once. The product total leaves them out: 30 +
    // 8.5 = 38.5.
    itens().setValue("valor_total", 33.5);
    itens().post();
    Finalizar(nota(), itens());
    EXPECT_DOUBLE_EQ(nota().value("valor_total_produtos").toDouble(), 38.5);
    EXPECT_DOUBLE_EQ(nota().value("valor_ipi").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(nota().value("valor_icms").toDouble(), 3.6);
    EXPECT_DOUBLE_EQ(nota().value("valor_total_nota").toDouble(), 42);
    EXPECT_DOUBLE_EQ(nota().value("valor_frete").toDouble(), 2);
}

// Choosing a party runs the exit item calculation on every item: (price - discount) x quantity.
TEST_F(NotaFiscalSalvarTest, RecalculationAfterAParty)
{
    NovaNota(dm());
    nota().setValue("id_cliente_fornecedor", 94);
    nota().setValue("id_operacao", 901);
    item(p1, 3, 10);
    itens().edit();
    // Posted without a new calculation, so the item's total is out of date until Recalcular works
    // it out: (10 - 1) x 3 = 27. The header's product total has to follow.
    itens().setValue("desconto", 1.0);
    itens().post();
    Recalcular(dm());
    EXPECT_DOUBLE_EQ(itens().value("valor_total").toDouble(), 27);
    EXPECT_DOUBLE_EQ(nota().value("valor_total_produtos").toDouble(), 27);
}

// The exit calculation gives only the total and the ICMS rate: the item's CST, NCM and IPI stay,
// and its ICMS base and value are worked out again for the chosen party instead of becoming 0.
TEST_F(NotaFiscalSalvarTest, RecalculationKeepsTheItemsTaxes)
{
    NovaNota(dm());
    nota().setValue("id_cliente_fornecedor", 94);
    nota().setValue("id_operacao", 901);
    item(p1, 3, 10);
    itens().edit();
    itens().setValue("desconto", 1.0);
    CalculaMercadoria(itens());
    itens().setValue("cst", "000");
    itens().setValue("ncm_sh", "11110000");
    itens().setValue("alicota_ipi", 10.0);
    itens().setValue("valor_ipi", 3.0);
    itens().post();
    TImpostosItem imp;
    // Loads the party's data into the context before Recalcular, because the ICMS routines choose
    // their rates by that party.
    CarregarParte(imp.ctx, 94);
    Recalcular(dm(), &imp);
    EXPECT_EQ(itens().value("cst").toString(), "000");
    EXPECT_EQ(itens().value("ncm_sh").toString(), "11110000");
    EXPECT_DOUBLE_EQ(itens().value("valor_ipi").toDouble(), 3);
    const double aliquota = itens().value("alicota_icms").toDouble();
    const double base = itens().value("base_calc_icms").toDouble();
    // No reduction applies to this party and product, so the base is the full merchandise value.
    // The check above zero keeps two zeros from passing as equal.
    EXPECT_DOUBLE_EQ(base, itens().value("valor_merc_liq").toDouble());
    EXPECT_GT(base, 0);
    // The expected value is rounded to cents, and the tolerance of half a cent absorbs
    // floating-point noise.
    EXPECT_NEAR(itens().value("valor_icms").toDouble(), TSistema_Global::Arredonda(aliquota * base / 100, 2), 0.005);
    EXPECT_NEAR(nota().value("valor_icms").toDouble(), itens().value("valor_icms").toDouble(), 0.005);
}

TEST_F(NotaFiscalSalvarTest, ItemChecks)
{
    // CFOP by the party's state
    EXPECT_EQ(CfopDoItem(901, "EX", "XA").toInt(), 7102);
    EXPECT_EQ(CfopDoItem(901, "XB", "XA").toInt(), 6102);
    EXPECT_EQ(CfopDoItem(901, "XA", "XA").toInt(), 5102);
    // An unknown operation gives an invalid QVariant, so a caller can tell it from a CFOP.
    EXPECT_FALSE(CfopDoItem(999, "XA", "XA").isValid());
    // PIS/COFINS by unit only for a party taxed that way
    EXPECT_EQ(VerificaPautaPisCofins(94, "03", "01"), "Tributação do PIS/COFINS por PAUTA, não deve ser aplicada ao cliente.");
    EXPECT_EQ(VerificaPautaPisCofins(94, "01", "03"), "Tributação do PIS/COFINS por PAUTA, não deve ser aplicada ao cliente.");
    EXPECT_TRUE(VerificaPautaPisCofins(96, "03", "03").isEmpty());
    EXPECT_TRUE(VerificaPautaPisCofins(94, "01", "01").isEmpty());
    EXPECT_TRUE(VerificaPautaPisCofins(0, "03", "03").isEmpty());

    exec("INSERT INTO tabela_preco (id, nome, data_inicio, data_fim) VALUES (901, 'Atacado', '2000-01-01', '2099-12-31')");
    exec("INSERT INTO tabela_preco_itens (id_tabela_preco, id_produto, preco_venda) VALUES (901, :p, 7.25)", {{"p", p1}});
    NovaNota(dm());
    DataSet& i = itens();
    i.append();
    i.setValue("id_produto", p2);
    i.setValue("id_tabelapreco", 901);
    i.setValue("valor_unitario", 0.0);
    // The result tells whether a price was filled in, not whether the value is valid. Only a unit
    // value of 0 counts as open, so 7.25 is taken for p1, and the 3.0 typed later stays.
    EXPECT_FALSE(PrecoDaTabela(i));   // no price for the product: stays 0
    EXPECT_DOUBLE_EQ(i.value("valor_unitario").toDouble(), 0);
    i.setValue("id_produto", p1);
    EXPECT_TRUE(PrecoDaTabela(i));
    EXPECT_DOUBLE_EQ(i.value("valor_unitario").toDouble(), 7.25);
    i.setValue("valor_unitario", 3.0);
    EXPECT_FALSE(PrecoDaTabela(i));   // a typed value is kept
    EXPECT_TRUE(ValidaValorUnitario(i).isEmpty());
    i.setValue("valor_unitario", -1.0);
    EXPECT_EQ(ValidaValorUnitario(i), "Valor unitário inválido.");
    i.setValue("desconto", -0.01);
    EXPECT_EQ(ValidaDesconto(i), "Valor do desconto não deve ser menor que zero.");
    // Zero is the lowest discount accepted; -0.01 is already refused.
    i.setValue("desconto", 0.0);
    EXPECT_TRUE(ValidaDesconto(i).isEmpty());
    // "Gravar Item": the CSTs of the item's operation
    i.setValue("valor_unitario", 3.0);
    i.setValue("id_operacao", 902);
    // Fills the three CSTs from operation 902 and posts the row, which is why the state is Browse
    // afterwards.
    GravarItem(i);
    EXPECT_EQ(i.state(), DataSet::State::Browse);
    EXPECT_EQ(i.value("cst_ipi").toString(), "53");
    EXPECT_EQ(i.value("cst_pis").toString(), "49");
    EXPECT_EQ(i.value("cst_cofins").toString(), "49");
}
