/*
 * Plays the user on the registration forms and on a date calculator: the tests put text into the
 * widgets, call the Enter, Exit and Click handlers directly, and then check what the widgets, the
 * recorded dialogs and the database hold. The order of calls matters, because leaving the code or
 * date field decides whether the form inserts a new row or edits a stored one, and the save or
 * delete that follows acts on that row. Tests with the CadastrosTest fixture use its exec and
 * scalar for SQL and its dialogs object, which records messages and supplies scripted answers.
 */
#include "cadastros_fixture.h"

#include "app/config/forms/frm_calendario.h"
#include "app/config/forms/frm_manutencao_padrao.h"
#include "app/config/forms/frm_pesquisas.h"
#include "registrations/forms/frm_base_monetaria.h"
#include "registrations/forms/frm_tipos_es.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

using zel::ui::ScriptedDialogs;

namespace {
// Checks only the latest dialog, so call it straight after the step that should complain. Earlier
// dialogs stay in the list until the test clears it.
void consistencia(const ScriptedDialogs& d, const QString& texto)
{
    // Guards the back() calls below. A failed ASSERT leaves this helper only, and the calling test
    // goes on.
    ASSERT_FALSE(d.shown().empty());
    EXPECT_EQ(d.shown().back().text, texto);
    EXPECT_EQ(d.shown().back().caption, "Consistência");
    EXPECT_EQ(d.shown().back().icon, zel::ui::Icon::Error);
}
} // namespace

TEST_F(CadastrosTest, BaseCurrencyDailyValues)
{
    // Currency 1 becomes the current base and must refuse daily values, 9 is left unregistered,
    // and 2 is the one that can be used.
    exec("INSERT INTO BASE_MONETARIA (CODIGO, DESCRICAO, SIGLA) VALUES (1, 'Real', 'R$'), (2, 'Dólar', 'US$')");
    exec("UPDATE parametros SET base_monetaria = 1 WHERE id = 1");
    Tffivalbas_man f;
    f.codigo->setText("1");
    f.codigoExit();
    consistencia(dialogs, "Associação de valores não permitida - base monetária vigente.");
    f.codigo->setText("9");
    f.codigoExit();
    consistencia(dialogs, "Base monetária não cadastrada.");

    // 13 and 0 lie just outside the months 1 to 12, and 1899 is a year the form refuses.
    f.mes_ref->setText("13");
    f.mes_refExit();
    consistencia(dialogs, "Mês de referência inválido.");
    f.mes_ref->setText("0");
    f.mes_refExit();
    consistencia(dialogs, "Mês de referência inválido.");
    f.ano_ref->setText("1899");
    f.ano_refExit();
    consistencia(dialogs, "Ano de referência inválido.");

    // Month and year are made valid again before the code is left, since this time codigoExit has
    // to open the currency without a dialog.
    f.mes_ref->setText("03");
    f.ano_ref->setText("2024");
    f.codigo->setText("2");
    dialogs.clear();
    f.codigoExit();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(f.descricao->text(), "Dólar");
    // With no values stored for the month, both totals show zero with six decimals instead of
    // staying blank.
    EXPECT_EQ(f.valor_medio->text(), "0,000000");
    EXPECT_EQ(f.valor_mensal->text(), "0,000000");

    // Stores 1, 2 and 3 on three dates of March 2024, going through the whole date, value and save
    // cycle each time.
    f.group_manutencaoEnter();
    const char* dias[] = {"05/03/2024", "10/03/2024", "20/03/2024"};
    for (int i = 0; i < 3; ++i) {
        f.dataEnter();
        // Entering the date field proposes today, which the test then overwrites with its own
        // date.
        EXPECT_EQ(f.data->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        f.data->setText(dias[i]);
        f.dataExit();
        EXPECT_TRUE(f.b_gravar->isEnabled());
        // Zero is refused once, in the first pass, and the same pass then saves a valid value, so
        // the refusal does not block the entry.
        if (i == 0) {
            f.valor->setText("0");
            f.valorExit();
            consistencia(dialogs, "Valor da base monetária inválido.");
        }
        f.valor->setText(QString::number(i + 1));
        f.b_gravarClick();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VALORES_BASE_MON WHERE BASE_MONETARIA = 2").toInt(), 3);
    EXPECT_EQ(f.cds_mes->recordCount(), 3);
    // The average is (1 + 2 + 3) / 3 = 2, while the monthly value equals the 3 stored for 20/03,
    // the last of the dates.
    EXPECT_EQ(f.valor_medio->text(), "2,000000");
    EXPECT_EQ(f.valor_mensal->text(), "3,000000");

    // A date already stored is edited, not added.
    f.dataEnter();
    f.data->setText("10/03/2024");
    f.dataExit();
    EXPECT_EQ(f.cds_valor->state(), zel::db::DataSet::State::Edit);
    // 10/03 was the second date of the loop, so its stored value is 2.
    EXPECT_DOUBLE_EQ(f.cds_valor->field("VALOR").asFloat(), 2.0);
    // Leaving the group with the value pending is refused.
    f.group_manutencaoExit();
    consistencia(dialogs, "Finalize a digitação do valor da base na data.");
    // The answer is queued before the click because the question is asked while edi_excClick runs.
    dialogs.answer(zel::ui::BtnYes);
    f.edi_excClick();
    // The question is still the last dialog, so no error message came after the delete.
    EXPECT_EQ(dialogs.shown().back().text, "Deseja excluir o valor da base monetária na data?");
    // Removing the middle value leaves the average at 2, so it is the row count that shows the
    // delete happened.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VALORES_BASE_MON").toInt(), 2);
    EXPECT_EQ(f.valor_medio->text(), "2,000000");   // (1 + 3) / 2

    // Finishing empties the code box. With no currency open, the group can be left and a delete is
    // refused.
    f.b_finalizarClick();
    f.group_manutencaoExit();
    f.edi_excClick();
    consistencia(dialogs, "Função não permitida.");
    EXPECT_TRUE(f.codigo->text().isEmpty());
}

TEST_F(CadastrosTest, BaseCurrencyFormAndSearch)
{
    Tfficadbas_man f;
    f.codigo->setText("7");
    f.codigoExit();
    // Code 7 is not stored yet, so leaving the field starts an insert. The same step after the
    // save finds the row and edits it.
    EXPECT_EQ(f.ds->state(), zel::db::DataSet::State::Insert);
    f.descricaoExit();
    consistencia(dialogs, "Descrição inválida.");
    f.descricao->setText("Euro");
    f.sigla->setText("EUR");
    f.b_gravarClick();
    EXPECT_EQ(scalar("SELECT SIGLA FROM BASE_MONETARIA WHERE CODIGO = 7").toString(), "EUR");
    // A successful save empties the form, so the code has to be typed again to reopen the record.
    EXPECT_TRUE(f.codigo->text().isEmpty());
    f.codigo->setText("7");
    f.codigoExit();
    EXPECT_EQ(f.ds->state(), zel::db::DataSet::State::Edit);
    EXPECT_EQ(f.descricao->text(), "Euro");

    Tfficadbas_pes p;
    p.FormShow();
    p.ordem->setCurrentIndex(1);
    p.b_aplicarClick();   // empty box and "Código": every row from code 0
    // An ASSERT, because the selection below needs a row to return. Euro is the one currency
    // stored in this test.
    ASSERT_EQ(p.cds_pesq->recordCount(), 1);
    p.b_selecionaClick();
    EXPECT_EQ(p.retorno, "7");
    EXPECT_EQ(p.desc_retorno, "Euro");
    EXPECT_EQ(p.sigla_retorno, "EUR");
}

// A row the database refuses (another user stored the same code meanwhile, or a rule forbids the
// delete) is said through the usual error box and stays on screen, unsaved, to be corrected.
TEST_F(CadastrosTest, RefusedSavesAndDeletesOfTheCodeEditorsAreShownAndTheRowStays)
{
    // Checks both parts of the error box: the usual "Classe: " opening and a piece of the
    // database's own message. The list must be cleared before the refused action, or an older
    // dialog could be the one examined.
    auto recusado = [&](const char* trecho) {
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_TRUE(dialogs.lastText().startsWith("Classe: ")) << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(QString::fromUtf8(trecho))) << dialogs.lastText().toStdString();
    };
    {
        SCOPED_TRACE("base currency, duplicate code");
        Tfficadbas_man f;
        f.codigo->setText("7");
        f.codigoExit();
        f.descricao->setText("Euro");
        // The rival row goes in after codigoExit has found code 7 free, so the form is still
        // inserting and the save hits the duplicate key. Inserted earlier, it would simply have
        // been opened for editing.
        exec("INSERT INTO BASE_MONETARIA (CODIGO, DESCRICAO) VALUES (7, 'Outro usuário')");
        dialogs.clear();
        f.b_gravarClick();
        recusado("Duplicate entry");
        EXPECT_EQ(f.codigo->text(), "7");
        EXPECT_EQ(f.descricao->text(), "Euro");
        EXPECT_EQ(f.ds->state(), zel::db::DataSet::State::Insert);
        // The other user's description survives, which shows that the refused save did not
        // overwrite the row.
        EXPECT_EQ(scalar("SELECT DESCRICAO FROM BASE_MONETARIA WHERE CODIGO = 7").toString(), "Outro usuário");
    }
    {
        SCOPED_TRACE("exit type, duplicate code");
        Tfestipsai_man f;
        f.codigo->setText("5");
        f.codigoExit();
        f.descricao->setText("Venda");
        // Both tax codes are chosen so that the duplicate key, and not an unset tax code, is what
        // stops the save.
        f.cod_trib_ipi->setCurrentIndex(0);
        f.cod_trib_icms->setCurrentIndex(0);
        exec("INSERT INTO ESTIPSAI (CODIGO, DESCRICAO) VALUES (5, 'Outro usuário')");
        dialogs.clear();
        f.b_gravarClick();
        recusado("Duplicate entry");
        EXPECT_EQ(f.descricao->text(), "Venda");
        // The button stays enabled so the user can correct the code and save again.
        EXPECT_TRUE(f.b_gravar->isEnabled());
    }
    {
        SCOPED_TRACE("base currency, delete refused");
        // The trigger makes the server reject the delete with a known text. The row to delete is
        // the code 7 left by the first block, so the blocks depend on their order.
        exec("CREATE TRIGGER base_em_uso BEFORE DELETE ON BASE_MONETARIA FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Base monetaria em uso'");
        Tfficadbas_man f;
        f.codigo->setText("7");
        f.codigoExit();
        dialogs.clear();
        dialogs.answer(zel::ui::BtnYes);
        f.b_excluirClick();
        recusado("Base monetaria em uso");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM BASE_MONETARIA WHERE CODIGO = 7").toInt(), 1);
        EXPECT_EQ(f.codigo->text(), "7");
        EXPECT_EQ(f.ds->state(), zel::db::DataSet::State::Edit);
    }
}

TEST_F(CadastrosTest, RefusedDailyValueIsShownAndStaysTyped)
{
    exec("INSERT INTO BASE_MONETARIA (CODIGO, DESCRICAO, SIGLA) VALUES (2, 'Dólar', 'US$')");
    Tffivalbas_man f;
    f.mes_ref->setText("03");
    f.ano_ref->setText("2024");
    f.codigo->setText("2");
    f.codigoExit();
    f.group_manutencaoEnter();
    f.dataEnter();
    f.data->setText("05/03/2024");
    f.dataExit();
    f.valor->setText("5,5");
    // Stored after dataExit has looked the date up, so the form still believes 05/03 is new. The
    // value 1 differs from the typed 5,5, which lets the last check tell whose value was kept.
    exec("INSERT INTO VALORES_BASE_MON (BASE_MONETARIA, DATA, VALOR) VALUES (2, '2024-03-05', 1)");
    dialogs.clear();
    f.b_gravarClick();
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_TRUE(dialogs.lastText().contains("Duplicate entry")) << dialogs.lastText().toStdString();
    EXPECT_EQ(f.data->text(), "05/03/2024");
    EXPECT_EQ(f.valor->text(), "5,5");
    // The refused row is still pending, so the typed value can be corrected and sent again.
    EXPECT_TRUE(f.cds_valor->editing());
    EXPECT_DOUBLE_EQ(scalar("SELECT VALOR FROM VALORES_BASE_MON WHERE BASE_MONETARIA = 2").toDouble(), 1.0);

    // A delete the database refuses is said too; the value stays.
    exec("CREATE TRIGGER valor_fechado BEFORE DELETE ON VALORES_BASE_MON FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Mes fechado'");
    // Going through the date again finds the row that is now stored, giving the delete something
    // to act on.
    f.dataEnter();
    f.data->setText("05/03/2024");
    f.dataExit();
    dialogs.clear();
    dialogs.answer(zel::ui::BtnYes);
    f.edi_excClick();
    EXPECT_TRUE(dialogs.lastText().contains("Mes fechado")) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VALORES_BASE_MON").toInt(), 1);
}

TEST_F(CadastrosTest, SalesOrderTypeEditorAndGenericSearch)
{
    Tfutmanpad_man f;
    f.Reset();
    // With no order types stored, the first suggested code is 1.
    EXPECT_EQ(f.codigo->text(), "1");
    f.codigo->clear();
    f.codigoExit();
    consistencia(dialogs, "Código inválido.");
    // Ten records are needed to test the suggested code: compared as text, "9" would rank above
    // "10" and the next code would come out as 10 instead of 11.
    for (int i = 1; i <= 10; ++i) {
        f.codigo->setText(QString::number(i));
        f.codigoExit();
        // Odd codes become "Venda" and even ones "Outros", five of each, so the search further
        // down has rows to leave out.
        f.descricao->setText(i % 2 ? QString("Venda %1").arg(i) : QString("Outros %1").arg(i));
        f.b_gravarClick();
    }
    // An insert stamps DATA_CAD with the current date. Saving code 3 again below fills DATA_ALT.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vetipped WHERE DATA_CAD = CURDATE()").toInt(), 10);
    // Codes are compared as numbers when the next one is suggested.
    EXPECT_EQ(f.codigo->text(), "11");
    f.codigo->setText("3");
    f.codigoExit();
    f.descricao->setText("Revenda");
    f.b_gravarClick();
    EXPECT_FALSE(scalar("SELECT DATA_ALT FROM vetipped WHERE CODIGO = '3'").isNull());
    f.codigo->clear();
    dialogs.clear();
    f.b_excluirClick();   // empty box: nothing asked
    EXPECT_TRUE(dialogs.shown().empty());

    Tfutpespad_pes p;
    // With "NORMAL" the list stays closed until a search is applied, while "OUTRO" below loads it
    // as soon as the form is shown.
    parametros_pesquisa_padrao(p, "vetipped", "Tipos de pedido de venda", "NORMAL", "ASC", 2, 30);
    p.FormShow();
    EXPECT_EQ(p.windowTitle(), "Pesquisa (Tipos de pedido de venda)");
    EXPECT_FALSE(p.cds_pesq->active());
    p.procura->setText("ven");
    p.b_aplicarClick();
    EXPECT_EQ(p.cds_pesq->recordCount(), 5);   // "Venda" 1, 5, 7, 9 and "Revenda"
    // An underscore is a LIKE wildcard and would match all ten rows if passed on as it is. Zero
    // rows shows it is searched for literally.
    p.procura->setText("_");
    p.b_aplicarClick();
    EXPECT_EQ(p.cds_pesq->recordCount(), 0);

    Tfutpespad_pes todos;
    parametros_pesquisa_padrao(todos, "vetipped", "Tipos", "OUTRO", "ASC", 2, 30);
    todos.FormShow();
    EXPECT_EQ(todos.cds_pesq->recordCount(), 10);   // by code from 0, at once
    EXPECT_EQ(todos.ordem->currentText(), "Código");
    // The list is in code order here, so letters cannot be a code and bring up an error box
    // instead of a search.
    todos.procura->setText("abc");
    todos.b_aplicarClick();
    EXPECT_EQ(dialogs.shown().back().caption, "Erro");
}

TEST_F(CadastrosTest, ExitTypesChecksAndSearch)
{
    Tfestipsai_man f;
    f.codigo->setText("5");
    f.codigoExit();
    f.descricao->setText("Venda");
    // No tax code has been chosen yet, so leaving either box is refused.
    f.tributacaoExit(f.cod_trib_ipi);
    consistencia(dialogs, "Código de tributação inválido.");
    // Both boxes give the same message, so the list is emptied to keep the first refusal from
    // satisfying the second check.
    dialogs.clear();
    f.tributacaoExit(f.cod_trib_icms);
    consistencia(dialogs, "Código de tributação inválido.");
    f.cod_trib_ipi->setCurrentIndex(0);
    f.cod_trib_icms->setCurrentIndex(2);
    // The test enters this control without choosing a value, and the saved TIPO_BAIXA is 1.
    f.tipo_baixaEnter();
    f.b_gravarClick();
    EXPECT_EQ(scalar("SELECT TIPO_BAIXA FROM ESTIPSAI WHERE CODIGO = 5").toInt(), 1);
    // The column holds the text of the chosen item, not its index 2.
    EXPECT_EQ(scalar("SELECT COD_TRIB_ICMS FROM ESTIPSAI WHERE CODIGO = 5").toString(), "Outros");
    EXPECT_EQ(scalar("SELECT DATA_CAD FROM ESTIPSAI WHERE CODIGO = 5").toDate(), QDate::currentDate());

    f.codigo->setText("5");
    f.codigoExit();
    EXPECT_EQ(f.descricao->text(), "Venda");
    // Saving the reopened record without changing anything still stamps DATA_ALT.
    f.b_gravarClick();
    EXPECT_EQ(scalar("SELECT DATA_ALT FROM ESTIPSAI WHERE CODIGO = 5").toDate(), QDate::currentDate());

    // The factory returns a raw pointer, so the unique_ptr takes over deleting the form. Passing
    // true gives the exit-type search, as the title confirms.
    std::unique_ptr<TPesquisaPadrao> p(CriarPesquisaTipoES(true, nullptr));
    EXPECT_EQ(p->windowTitle(), "Pesquisa tipo de saida");
    p->FormShow();
    p->procura->setText("VEN");
    p->b_aplicarClick();
    EXPECT_EQ(p->cds_pesq->recordCount(), 1);
}

TEST_F(CadastrosTest, BankAndDocumentSearches)
{
    exec("INSERT INTO banco (id, banco, nome, agencia, numero) VALUES (3, 'Itaú', 'Itaú Centro', '0123', '4567-8')");
    exec("INSERT INTO documentos (id, nome) VALUES (4, 'Boleto')");
    std::unique_ptr<TPesquisaPadrao> b(CriarPesquisaBanco(nullptr));
    b->FormShow();
    // "centro" occurs in nome but not in banco, and matches despite the different case.
    b->procura->setText("centro");
    b->b_aplicarClick();
    b->b_selecionaClick();
    // The selected row comes back as id, nome, agencia and numero, in that order. The banco column
    // is not among them.
    EXPECT_EQ(b->resultados, (QStringList{"3", "Itaú Centro", "0123", "4567-8"}));
    std::unique_ptr<TPesquisaPadrao> d(CriarPesquisaDocumentos(nullptr));
    d->FormShow();
    // Index 1 switches the search to the code, so "4" finds the document's id and not its name.
    d->ordem->setCurrentIndex(1);
    d->procura->setText("4");
    d->b_aplicarClick();
    d->b_selecionaClick();
    EXPECT_EQ(d->retorno, "4");
    EXPECT_EQ(d->desc_retorno, "Boleto");
}

TEST_F(CadastrosTest, StatesSearchAndPurchaseTypeStatement)
{
    std::unique_ptr<TPesquisaPadrao> p(CriarPesquisaEstados(nullptr));
    p->FormShow();
    // The test inserts no states, so São Paulo must already be in the database the fixture
    // prepares. Lower-case "sp" has to match the code "SP".
    p->procura->setText("sp");
    p->b_aplicarClick();
    ASSERT_EQ(p->cds_pesq->recordCount(), 1);
    p->b_selecionaClick();
    EXPECT_EQ(p->retorno, "SP");
    EXPECT_EQ(p->desc_retorno, "São Paulo");

}

// The purchase-type search lists the types of its establishment: the active ones, and the
// inactive ones too only while "Mostrar tipos de compra inativos" is ticked.
TEST_F(CadastrosTest, PurchaseTypeSearchShowsInactiveTypesOnlyWhenTicked)
{
    // Establishment 3 has two active types and one inactive. "Revenda filial" of establishment 4
    // also matches "revenda", so it would appear in the results if the establishment filter were
    // lost.
    exec("INSERT INTO tipo_compra (cod_estab, codigo, descricao, situacao, cfo_dentro, cfo_fora, cfo_exterior) VALUES "
         "(3, 1, 'Revenda', 'Ativo', '1102', '2102', '3102'), (3, 2, 'Revenda antiga', 'Inativo', '1102', NULL, NULL), "
         "(3, 5, 'Industrialização', 'Ativo', '1101', '2101', NULL), (4, 1, 'Revenda filial', 'Ativo', '1102', NULL, NULL)");
    Tfcptipcpr_pes t;
    EXPECT_EQ(t.windowTitle(), "Pesquisa tiipo de compra");
    EXPECT_EQ(t.chk_inativos->text(), "Mostrar tipos de compra inativos");
    EXPECT_FALSE(t.chk_inativos->isChecked());
    // Set before the form is shown and searched, because it limits the rows to establishment 3.
    t.cod_estab = "3";
    t.FormShow();
    // Lists the rows in the order of the result, so the comparison checks sorting as well as
    // content.
    auto listados = [&] {
        QStringList r;
        for (int i = 0; i < t.cds_pesq->recordCount(); ++i)
            r << t.cds_pesq->valueAt(i, "codigo").toString() + " " + t.cds_pesq->valueAt(i, "situacao").toString();
        return r;
    };
    // Order 0 searches by description and order 1 lists codes from the typed one upwards: "2"
    // gives 2 and 5, and an empty box starts at the lowest. The text with a quote must reach the
    // query as plain data and match nothing.
    const struct {
        bool inativos;
        int ordem;
        const char* texto;
        QStringList esperado;
    } casos[] = {
        {false, 0, "revenda", {"1 Ativo"}},
        {true, 0, "revenda", {"1 Ativo", "2 Inativo"}},
        {false, 1, "", {"1 Ativo", "5 Ativo"}},
        {true, 1, "2", {"2 Inativo", "5 Ativo"}},
        {false, 0, "x'y", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        t.chk_inativos->setChecked(c.inativos);
        t.ordem->setCurrentIndex(c.ordem);
        t.procura->setText(c.texto);
        t.b_aplicarClick();
        EXPECT_EQ(listados(), c.esperado);
    }
    t.chk_inativos->setChecked(false);
    t.ordem->setCurrentIndex(0);
    t.procura->setText("Indus");
    t.b_aplicarClick();
    ASSERT_EQ(t.cds_pesq->recordCount(), 1);
    // Type 5 has no cfo_exterior, and the NULL is left out without a trailing comma.
    EXPECT_EQ(t.cds_pesq->value("cfos").toString(), "1101, 2101");
    t.b_selecionaClick();
    EXPECT_EQ(t.retorno, "5");
    EXPECT_EQ(t.desc_retorno, "Industrialização");
}

// Needs no fixture, as the calculator works on its three fields alone: leaving one of them fills
// in another from the two that are known.
TEST(Calendario, DateCalculator)
{
    Tfrm_calendario f;
    f.data_ini->setText("01/03/2024");
    f.num_dias->setText("30");
    f.data_iniExit();
    // March has 31 days, so 30 days after 01/03 is 31/03.
    EXPECT_EQ(f.data_fim->text(), "31/03/2024");
    // The day count is emptied so that leaving the end date computes it: 30 days to 31/03 plus 10
    // in April make 40.
    f.num_dias->clear();
    f.data_fim->setText("10/04/2024");
    f.data_fimExit();
    EXPECT_EQ(f.num_dias->text(), "40");
    // The end date is still 10/04/2024, so going back 9 days gives a start of 01/04.
    f.data_ini->clear();
    f.num_dias->setText("9");
    f.num_diasExit();
    EXPECT_EQ(f.data_ini->text(), "01/04/2024");
    f.DataEmBrancoClick();
    EXPECT_TRUE(f.branco);
}
