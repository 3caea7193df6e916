/*
 * Drives the catalogue lists and their entry dialogs by calling the click handlers directly, then
 * checks labels, dataset state, messages and the stored rows. A test opens a list by its action
 * name, starts an insert or edit, and only then asks the list for its dialog. Answers to questions
 * are queued in the scripted dialogs before the call that asks, because that call returns only
 * once it has been answered. The last test leaves the screens out and opens a dataset of the
 * shared data module.
 */
#include "cadastros_fixture.h"

#include "registrations/forms/frm_catalogos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <tuple>

using zel::ui::CadastroDialogo;
using zel::ui::CadastroLista;
using zel::ui::ScriptedDialogs;

namespace {
// Builds the list that belongs to an action name. No parent widget is passed, so the unique_ptr
// alone decides how long the list lives.
std::unique_ptr<CadastroLista> abrir(const QString& acao)
{
    const Catalogo* c = CatalogoPorAcao(acao);
    EXPECT_NE(c, nullptr) << acao.toStdString();
    return std::unique_ptr<CadastroLista>(CriarListaCatalogo(*c, nullptr));
}

// Null when the list has no dialog yet, and also when the dialog is of another class, so tests
// assert on the result before relying on it.
CadastroDialogo* dialogo(CadastroLista& l) { return qobject_cast<CadastroDialogo*>(l.dialogo()); }

// Searches all levels of children for both the object name and the type T; the right name on a
// widget of another type also counts as not found. The failure message carries the name looked
// for.
template <class T> T* achar(QWidget* w, const char* nome)
{
    T* c = w->findChild<T*>(QLatin1String(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// Compared character by character, so the two carriage returns are part of the expected text.
const QString sairMsg = QStringLiteral("Você está no meio de uma inserção ou alteração de dados! \r\r"
                                       "Deseja salvar os registros antes de sair?");
} // namespace

// Adds nothing to the base; it only groups the city tests under a suite name of their own.
class CidadesTest : public CadastrosTest {};

// Pages hold 1000 rows: 0 rows give 0 pages although the current page still reads 1, 1000 rows
// give 1 page, and 1001 rows give 2 pages with a single row on the last.
TEST_F(CidadesTest, PagingOfEmptyAndOfThousandAndOneRows)
{
    // The database starts with cities of its own; they are removed so that the page counts depend
    // only on the rows inserted here.
    exec("DELETE FROM cidades");
    auto l = abrir("AC_Cat_Ger_Cidades");
    EXPECT_EQ(l->getTitulo(), "Cidades");
    EXPECT_EQ(l->Lbl_Pg->text(), "Página 1 de 0");
    EXPECT_FALSE(l->Btn_Anterior->isEnabled());
    EXPECT_FALSE(l->Btn_PG_Proxi->isEnabled());

    // Generates the numbers 1 to 1000 and stores one city for each, with codes '91' to '91000'.
    // State 25 is São Paulo. Plain SQL bypasses the dialog, so its seven-digit rule does not apply
    // to these codes.
    exec("INSERT INTO cidades (id_estado, nome, ibge) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
         "SELECT i + 1 FROM n WHERE i < 1000) SELECT 25, CONCAT('Cidade ', i), CONCAT('9', i) FROM n");
    // The list does not notice rows written by SQL; running the search again recounts them.
    // Exactly 1000 rows fill one page, so there must be no next page.
    l->Button1Click();
    EXPECT_EQ(l->Lbl_Pg->text(), "Página 1 de 1");
    EXPECT_FALSE(l->Btn_PG_Proxi->isEnabled());
    exec("INSERT INTO cidades (id_estado, nome, ibge) VALUES (25, 'Última', '1')");
    l->Button1Click();
    EXPECT_EQ(l->Lbl_Pg->text(), "Página 1 de 2");
    EXPECT_EQ(l->dataSet()->recordCount(), 1000);
    EXPECT_TRUE(l->Btn_PG_Proxi->isEnabled());
    // Page 2 holds what is left after the first thousand: 1001 - 1000 = 1 row.
    l->Btn_PG_ProxiClick();
    EXPECT_EQ(l->Lbl_Pg->text(), "Página 2 de 2");
    EXPECT_EQ(l->dataSet()->recordCount(), 1);
    EXPECT_TRUE(l->Btn_Anterior->isEnabled());
    EXPECT_FALSE(l->Btn_PG_Proxi->isEnabled());
    // "Atualizar" keeps the page and its label.
    l->Btn_AtualizarClick();
    EXPECT_EQ(l->Lbl_Pg->text(), "Página 2 de 2");
    EXPECT_EQ(l->dataSet()->recordCount(), 1);
    // Searching goes back to page 1; typed wildcards are taken literally.
    l->Edt_Pesquisa->setText("Últ");
    l->Button1Click();
    EXPECT_EQ(l->Lbl_Pg->text(), "Página 1 de 1");
    EXPECT_EQ(l->dataSet()->recordCount(), 1);
    // As a LIKE wildcard this would match all 1001 cities; 0 rows show it was looked for as a
    // plain character.
    l->Edt_Pesquisa->setText("%");
    l->Button1Click();
    EXPECT_EQ(l->dataSet()->recordCount(), 0);
    // Read as part of the SQL, the quotes would end the text and the condition would hold for
    // every row. No match means the whole input was compared as a name.
    l->Edt_Pesquisa->setText("a\" OR \"1\"=\"1");
    l->Button1Click();
    EXPECT_EQ(l->Lbl_Pg->text(), "Página 1 de 0");
}

TEST_F(CidadesTest, SaveChecksRequiredFieldsAndDuplicateIbge)
{
    auto l = abrir("AC_Cat_Ger_Cidades");
    l->Btn_NovoClick();
    CadastroDialogo* d = dialogo(*l);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Cadastro de Cidade");
    // Saving an untouched insert lists the missing labels run together. State and abbreviation are
    // both named although they are one choice, and the dataset stays in insert so that the user
    // can go on typing.
    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), camposMsg("Cidade, Estado,Sigla,IBGE,"));
    EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
    EXPECT_TRUE(l->dataSet()->editing());

    auto* nome = achar<QLineEdit>(d, "DBEdit_Cidade");
    auto* estado = achar<QComboBox>(d, "DBLCB_Estado");
    auto* sigla = achar<QComboBox>(d, "DBLCB_Sigla");
    auto* ibge = achar<QLineEdit>(d, "DBEdit1");
    nome->setText("Santos");
    estado->setCurrentIndex(estado->findText("São Paulo"));
    EXPECT_EQ(sigla->currentText(), "SP");   // both combos follow the same state
    ibge->setText("3550308");                 // São Paulo's code
    d->Btn_SalvarClick();
    // The duplicate notice uses the same sentence frame, with its text in the place of the labels.
    // The clash is on the code alone: the same name is accepted below once the code is 3548500.
    EXPECT_EQ(dialogs.lastText(), camposMsg("Cidade já existente,"));
    ibge->setText("3548500");
    // Earlier messages are dropped so that the empty check speaks only for the next save.
    dialogs.clear();
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(l->dataSet()->editing());
    EXPECT_EQ(scalar("SELECT id_estado FROM cidades WHERE nome = 'Santos' AND ibge = '3548500'").toInt(), 25);

    // Editing a city and keeping its own code is accepted.
    ASSERT_TRUE(l->dataSet()->locate("nome", "Campinas"));
    l->Btn_EditarClick();
    // The boxes found during the insert are used again here, so this test relies on the list
    // keeping one dialog for both inserting and editing.
    nome->setText("Campinas SP");
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    // The row is found by its unchanged code, which shows that the duplicate check left out the
    // city being edited.
    EXPECT_EQ(scalar("SELECT nome FROM cidades WHERE ibge = '3509502'").toString(), "Campinas SP");
}

// Cancel keeps the dialog open, Yes saves and closes only if the save succeeds, and No discards
// the insert and closes. FormCloseQuery returns whether closing may go on.
TEST_F(CidadesTest, ClosingWithPendingInsertAsksThreeWays)
{
    auto l = abrir("AC_Cat_Ger_Cidades");
    // Counts are compared with this starting value because the database already holds cities.
    const int antes = scalar("SELECT COUNT(*) FROM cidades").toInt();
    l->Btn_NovoClick();
    CadastroDialogo* d = dialogo(*l);
    achar<QLineEdit>(d, "DBEdit_Cidade")->setText("Nova");

    dialogs.answer(zel::ui::BtnCancel);
    EXPECT_FALSE(d->FormCloseQuery());
    EXPECT_EQ(dialogs.shown().back().text, sairMsg);
    EXPECT_EQ(dialogs.shown().back().caption, "Confirmação");
    EXPECT_TRUE(l->dataSet()->editing());

    // Yes validates first: the missing state keeps the dialog open.
    dialogs.answer(zel::ui::BtnYes);
    EXPECT_FALSE(d->FormCloseQuery());
    // The last message is now the validation, shown after the question. The city name was typed,
    // so its label is missing from the list.
    EXPECT_EQ(dialogs.lastText(), camposMsg("Estado,Sigla,IBGE,"));

    auto* estado = achar<QComboBox>(d, "DBLCB_Estado");
    estado->setCurrentIndex(estado->findText("Bahia"));
    achar<QLineEdit>(d, "DBEdit1")->setText("2927408");
    // The earlier Yes was used up by the refused attempt, so this one needs its own answer.
    dialogs.answer(zel::ui::BtnYes);
    EXPECT_TRUE(d->FormCloseQuery());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cidades").toInt(), antes + 1);

    l->Btn_NovoClick();
    achar<QLineEdit>(d, "DBEdit_Cidade")->setText("Descartada");
    dialogs.answer(zel::ui::BtnNo);
    EXPECT_TRUE(d->FormCloseQuery());
    EXPECT_FALSE(l->dataSet()->editing());
    // The one extra row is the city saved above; the discarded one never reached the table.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cidades").toInt(), antes + 1);

    // Nothing pending: closes without a question.
    dialogs.clear();
    EXPECT_TRUE(d->FormCloseQuery());
    EXPECT_TRUE(dialogs.shown().empty());
}

// Esc is the close button: a pending change is asked about, an untouched form just closes.
TEST_F(CidadesTest, EscapeAsksLikeTheCloseButton)
{
    auto l = abrir("AC_Cat_Ger_Cidades");
    const int antes = scalar("SELECT COUNT(*) FROM cidades").toInt();
    l->Btn_NovoClick();
    CadastroDialogo* d = dialogo(*l);
    // Without a modal loop the test shows the dialog itself; otherwise the visibility checks below
    // would prove nothing.
    d->show();
    achar<QLineEdit>(d, "DBEdit_Cidade")->setText("Nova");
    // Delivers the key straight to the dialog and returns after it has been handled, so results
    // can be checked at once.
    auto esc = [d] {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d, &e);
    };

    dialogs.answer(zel::ui::BtnCancel);
    esc();
    // Exactly one question: the key must not lead to a second one through another closing path.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), sairMsg);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(l->dataSet()->editing());

    dialogs.clear();
    dialogs.answer(zel::ui::BtnNo);
    esc();
    EXPECT_EQ(dialogs.lastText(), sairMsg);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(l->dataSet()->editing());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cidades").toInt(), antes);

    // Opened and left as it was: Esc closes without a question.
    ASSERT_TRUE(l->dataSet()->locate("nome", "Campinas"));
    l->Btn_EditarClick();
    d->show();
    // Takes the dataset out of edit while the dialog is still visible, which leaves nothing
    // pending to ask about.
    l->dataSet()->cancel();
    dialogs.clear();
    esc();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(d->isVisible());
}

// A municipality code is seven digits: letters or a short code are refused on saving, with the
// message a value the field cannot hold gets, and the cursor goes back to the box.
TEST_F(CidadesTest, IbgeCodeOfLettersIsRefused)
{
    auto l = abrir("AC_Cat_Ger_Cidades");
    const int antes = scalar("SELECT COUNT(*) FROM cidades").toInt();
    l->Btn_NovoClick();
    CadastroDialogo* d = dialogo(*l);
    achar<QLineEdit>(d, "DBEdit_Cidade")->setText("Ilhéus");
    auto* estado = achar<QComboBox>(d, "DBLCB_Estado");
    estado->setCurrentIndex(estado->findText("Bahia"));
    auto* ibge = achar<QLineEdit>(d, "DBEdit1");
    // In turn: letters only, five digits, seven characters of which one is the letter O instead of
    // a zero, and nine digits. The insert stays open after each refusal, so one click on new
    // serves every round.
    for (const char* errado : {"ABC", "29135", "29135O7", "291350700"}) {
        ibge->setText(errado);
        dialogs.clear();
        d->Btn_SalvarClick();
        // The expected text has two spaces before the value.
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("O valor  %1 não é válido.").arg(errado));
        EXPECT_TRUE(l->dataSet()->editing());
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM cidades").toInt(), antes);
    }
    ibge->setText("2999997");
    dialogs.clear();
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cidades WHERE ibge = '2999997'").toInt(), 1);
}

// With no row to edit, the edit button begins an insert instead. The exact state is checked
// because editing() is true for an edit as well as for an insert.
TEST_F(CidadesTest, EditOnEmptyListStartsInsert)
{
    exec("DELETE FROM cidades");
    auto l = abrir("AC_Cat_Ger_Cidades");
    l->Btn_EditarClick();
    EXPECT_EQ(l->dataSet()->state(), zel::db::DataSet::State::Insert);
    ASSERT_NE(dialogo(*l), nullptr);
    dialogo(*l)->Btn_CancelClick();
    EXPECT_FALSE(l->dataSet()->editing());
}

// Each catalogue's dialog, saved empty, names exactly its own missing fields.
TEST_F(CadastrosTest, CatalogueMessagesWhenSavedEmpty)
{
    // The labels keep each dialog's own ending, since the message is compared whole: 'Sigla,
    // Estado,' ends in a comma, 'Cargo ' in a space and 'Conta' in neither. The last member is the
    // object name of the save button, which differs between dialogs.
    struct Caso {
        const char *acao, *titulo, *caption, *labels, *salvar;
    };
    const Caso casos[] = {
        {"AC_Cat_Ger_Estados", "Estados", "Cadastro de Estado", "Sigla, Estado,", "Button2"},
        {"AC_Cat_Pri_Pais", "País", "Cadastro de País", "Sigla, País ", "Button2"},
        {"AC_Cat_Fin_Bancos", "Bancos", "Cadastro de Banco", "Banco, Número,", "Btn_Salvar"},
        {"AC_Cat_Ger_Cargos", "Cargos e Funções", "Cadastro de Cargos e Funções", "Cargo ", "Btn_Salvar"},
        {"AC_Cat_Ger_ClassClienteFornecedor", "Classificação de Clientes/Fornecedores",
         "Cadastro de Classificação de Clientes/Fornecedores", "Potencial ", "Btn_Salvar"},
        {"AC_Cat_Ger_CatClienteFornecedor", "Categorias de Clientes / Fornecedores",
         "Cadastro de Categorias de Clientes / Fornecedores", "Categoria ", "Btn_Salvar"},
        {"AC_Cat_Fin_TipoContas", "Tipos de Contas", "Cadastro de Tipo de Conta", "Conta", "Btn_Salvar"},
        {"AC_Cat_Fin_Documentos", "Tipos de Documentos", "Cadastro de Tipo de Documento", "Tipo de Documento ",
         "Btn_Salvar"},
        {"ACM_Cor", "Cor", "Cadastro de Cor", "Cor ", "Btn_Salvar"},
        {"ACM_Tamanho", "Tamanho", "Cadastro de Tamanho", "Tamanho ", "Btn_Salvar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acao);
        auto l = abrir(c.acao);
        EXPECT_EQ(l->getTitulo(), c.titulo);
        l->Btn_NovoClick();
        CadastroDialogo* d = dialogo(*l);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), c.caption);
        // It opens with a field to type in focused.
        EXPECT_NE(qobject_cast<QLineEdit*>(d->focusWidget()), nullptr);
        dialogs.clear();
        // Clicks the real button instead of calling the handler, so its connection is tested too.
        achar<QPushButton>(d, c.salvar)->click();
        EXPECT_EQ(dialogs.lastText(), camposMsg(c.labels));
        EXPECT_TRUE(l->dataSet()->editing());
        // The pending insert is cancelled before the list is closed.
        d->Btn_CancelClick();
        l->onClose();
    }
}

TEST_F(CadastrosTest, DocumentTypeBoletoAndBankOptionalFields)
{
    auto l = abrir("AC_Cat_Fin_Documentos");
    l->Btn_NovoClick();
    CadastroDialogo* d = dialogo(*l);
    // The code alone is not enough: only the name is required, and it is the only label reported.
    // Editors are fetched by field name and cast to the widget type that field uses.
    static_cast<QLineEdit*>(d->editor("cod"))->setText("DP");
    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), camposMsg("Tipo de Documento "));
    static_cast<QLineEdit*>(d->editor("nome"))->setText("Duplicata");
    dialogs.clear();
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty());
    // The untouched box leaves doc_boleto empty; ticking stores 'S', unticking 'N'.
    EXPECT_TRUE(scalar("SELECT doc_boleto FROM documentos WHERE nome = 'Duplicata'").isNull());
    ASSERT_TRUE(l->dataSet()->locate("nome", "Duplicata"));
    l->Btn_EditarClick();
    auto* boleto = static_cast<QCheckBox*>(d->editor("doc_boleto"));
    boleto->setChecked(true);
    d->Btn_SalvarClick();
    EXPECT_EQ(scalar("SELECT doc_boleto FROM documentos WHERE nome = 'Duplicata'").toString(), "S");
    // The saved row is still the current one, so it can be edited again without locating it.
    l->Btn_EditarClick();
    boleto->setChecked(false);
    d->Btn_SalvarClick();
    EXPECT_EQ(scalar("SELECT doc_boleto FROM documentos WHERE nome = 'Duplicata'").toString(), "N");

    auto b = abrir("AC_Cat_Fin_Bancos");
    b->Btn_NovoClick();
    CadastroDialogo* db = dialogo(*b);
    EXPECT_EQ(db->focusWidget(), db->editor("banco"));
    static_cast<QLineEdit*>(db->editor("banco"))->setText("Banco do Brasil");
    static_cast<QLineEdit*>(db->editor("numero"))->setText("001");
    dialogs.clear();
    db->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty());
    // The number is kept as text; as an integer, '001' would lose its leading zeros.
    EXPECT_EQ(scalar("SELECT numero FROM banco WHERE banco = 'Banco do Brasil'").toString(), "001");
}

TEST_F(CadastrosTest, NewColourShowsItsCodeOnlyAfterRefresh)
{
    auto l = abrir("ACM_Cor");
    for (const char* nome : {"Azul", "Azul"}) {   // equal texts are both stored
        l->Btn_NovoClick();
        static_cast<QLineEdit*>(dialogo(*l)->editor("nome"))->setText(nome);
        dialogo(*l)->Btn_SalvarClick();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Cor WHERE nome = 'Azul'").toInt(), 2);
    ASSERT_EQ(l->dataSet()->recordCount(), 2);
    // Saving does not read the row back, so the code given to it in the database is still unknown
    // to the list. Refreshing fetches it.
    EXPECT_TRUE(l->dataSet()->field("codigo").asString().isEmpty());
    l->Btn_AtualizarClick();
    l->dataSet()->first();
    EXPECT_FALSE(l->dataSet()->field("codigo").asString().isEmpty());
    EXPECT_EQ(l->dataSet()->field("codigo").displayLabel(), "Código");
}

TEST_F(CadastrosTest, DeleteAsksForConfirmation)
{
    auto l = abrir("AC_Cat_Ger_Estados");
    const int antes = scalar("SELECT COUNT(*) FROM estados").toInt();
    dialogs.answer(zel::ui::BtnNo);
    // Acts on the row that is current when the list opens; No must leave the count alone and Yes
    // must lower it by one.
    l->Btn_ExcluirClick();
    EXPECT_EQ(dialogs.shown().back().caption, "Confirmação de Exclusão");
    EXPECT_EQ(dialogs.lastText(), "Você tem certeza que deseja excluir?");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM estados").toInt(), antes);
    dialogs.answer(zel::ui::BtnYes);
    l->Btn_ExcluirClick();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM estados").toInt(), antes - 1);
}

// Leaving the area closes the list's datasets; coming back starts at page 1 with an empty search.
TEST_F(CidadesTest, ShownAgainStartsAfresh)
{
    exec("INSERT INTO cidades (id_estado, nome, ibge) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
         "SELECT i + 1 FROM n WHERE i < 999) SELECT 25, CONCAT('Cidade ', i), CONCAT('9', i) FROM n");
    // Copies 100 rows with changed names and codes. With the 999 above that makes 1099 beside the
    // cities already there, enough for a second page.
    exec("INSERT INTO cidades (id_estado, nome, ibge) SELECT id_estado, CONCAT(nome, 'b'), CONCAT(ibge, '1') FROM "
         "cidades WHERE id > 3 LIMIT 100");
    QWidget painel;
    // The panel is the parent and owns the list, so a plain pointer is enough here.
    auto* l = CriarListaCatalogo(*CatalogoPorAcao("AC_Cat_Ger_Cidades"), &painel);
    painel.show();
    l->Btn_PG_ProxiClick();
    // The text is set without running the search, so the page stays at 2 until the list is hidden.
    l->Edt_Pesquisa->setText("Cidade");
    EXPECT_EQ(l->Lbl_Pg->text(), "Página 2 de 2");
    l->hide();
    EXPECT_FALSE(l->dataSet()->active());
    // The states dataset belongs to the shared data module, yet hiding the list closes it too.
    EXPECT_FALSE(DM_Categorias().CDS_Estados->active());
    l->mostrar();
    EXPECT_EQ(l->Lbl_Pg->text(), "Página 1 de 2");
    EXPECT_TRUE(l->Edt_Pesquisa->text().isEmpty());
    EXPECT_TRUE(l->dataSet()->active());
}

// A country changed by someone else since it was read is not overwritten; the failure is shown
// and the dialog keeps the user's input.
TEST_F(CadastrosTest, CountryChangedMeanwhileIsNotOverwritten)
{
    auto l = abrir("AC_Cat_Pri_Pais");
    ASSERT_TRUE(l->dataSet()->locate("sigla", "BR"));
    l->Btn_EditarClick();
    CadastroDialogo* d = dialogo(*l);
    static_cast<QLineEdit*>(d->editor("nome"))->setText("Brasil (BR)");
    // Runs outside the dataset, which still holds the name as it was when the row was read.
    exec("UPDATE pais SET nome = 'Brazil' WHERE sigla = 'BR'");
    d->Btn_SalvarClick();
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.lastText(), "Não foi possível salvar a modificação no banco de dados.");
    EXPECT_TRUE(l->dataSet()->editing());
    EXPECT_EQ(scalar("SELECT nome FROM pais WHERE sigla = 'BR'").toString(), "Brazil");
}

// The price composition's last purchase: the per-unit values of the newest item of a sent or
// confirmed entry note of the product.
TEST_F(CadastrosTest, LastPurchaseOfAProductFromTheOlderNotes)
{
    // Only note 71 qualifies: 72 has the right type but status 0, and 73 has status 1 but the
    // other type.
    for (const auto& [id, tipo, status] : {std::tuple{71, "0", "1"}, {72, "0", "0"}, {73, "1", "1"}})
        exec("INSERT INTO nf_movimentacao (id, f_tipo, status, serie, id_operacao, id_cliente_fornecedor, data_emissao, "
             "data_saida, hora_saida) VALUES (:id, :t, :s, '1', 1, 1, CURDATE(), CURDATE(), CURTIME())",
             {{"id", id}, {"t", tipo}, {"s", status}});
    // The items of the two unfit notes have higher ids, so a query that skipped either condition
    // would return 99 or 77 as the unit value.
    exec("INSERT INTO nf_movimentacao_itens (id, id_movimentacao, id_produto, quantidade, valor_unitario, valor_icms) "
         "VALUES (1, 71, 5, 4, 10, 8), (2, 72, 5, 2, 99, 9), (3, 73, 5, 1, 77, 7)");
    zel::db::DataSet* ds = DM_Categorias().CDS_NF_Movimentacao;
    ds->close();
    // The parameter is set between closing and opening, so the query runs for product 5.
    ds->setParam("id_produto", 5);
    ds->open();
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_DOUBLE_EQ(ds->value("valor_unitario").toDouble(), 10);
    // The tax is stored for the whole item and divided by the quantity: 8 / 4 = 2. The unit value
    // is already per unit and stays 10.
    EXPECT_DOUBLE_EQ(ds->value("valor_icms").toDouble(), 2);
}
