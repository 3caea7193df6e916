// The invoice listing's filter (statement, bound parameters, description), the invoice listing,
// the tax forecast and the commissions, printed to PDF and to a spreadsheet.
#include "listagem_fixture.h"
#include "platform/ui/br_edits.h"
#include "reports/listagens/forms/dialogos_comerciais.h"
#include "reports/listagens/forms/dialogos_fiscais.h"
#include "reports/listagens/listagem_comercial.h"
#include "reports/listagens/listagem_fiscal.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>

using namespace relatorios::listagens;

// With no criterion set, the statement still carries WHERE 1 = 1, so a condition can be appended
// as plain "AND ..." without knowing whether it is the first. Ordering index 0 is the invoice
// number, and it is described even though nobody chose it.
TEST(ListagemFiltroNotaFiscal, NoCriterionListsEveryInvoiceByNumber)
{
    const FiltroListagem f = FiltrarNotaFiscal({});
    EXPECT_TRUE(f.sql.startsWith(SqlNotaFiscalRelatorio()));
    EXPECT_TRUE(f.sql.endsWith(QStringLiteral(" WHERE 1 = 1  ORDER BY NFE_NNF"))) << f.sql.toStdString();
    EXPECT_TRUE(f.parametros.isEmpty());
    EXPECT_EQ(f.descricao, QStringLiteral(" Ordenação:[Número],"));
}

// Two kinds of criterion meet here. Typed text travels as a bound parameter, while ticked statuses
// become literal letters in an IN list, which is acceptable because the letters come from the code
// and not from the user.
TEST(ListagemFiltroNotaFiscal, NumberAndStatusesBecomeBoundConditionsAndTheirDescription)
{
    CriteriosNotaFiscal c;
    c.numero = QStringLiteral("12");
    c.aberta = c.cancelada = true;
    const FiltroListagem f = FiltrarNotaFiscal(c);
    EXPECT_TRUE(f.sql.contains(QStringLiteral("AND NFE_NNF LIKE :NFE_NNF")));
    // The percent signs on both sides make this a substring search, so 12 also finds 112.
    EXPECT_EQ(f.parametros.value(QStringLiteral("NFE_NNF")).toString(), QStringLiteral("%12%"));
    EXPECT_TRUE(f.sql.contains(QStringLiteral("AND NFE_STATUS IN('A','C')")));
    EXPECT_FALSE(f.sql.contains(QStringLiteral("12")));   // the typed number reaches SQL only bound
    EXPECT_EQ(f.descricao, QStringLiteral(" Número:[12],  Status:[Aberta,Cancelada],  Ordenação:[Número],"));

    // Typed wildcards match themselves only.
    c.numero = QStringLiteral("1%_");
    // The C++ literal stands for %1\%\_%. The outer percent signs remain wildcards, and the two
    // typed characters are each preceded by a backslash so that LIKE takes them literally.
    EXPECT_EQ(FiltrarNotaFiscal(c).parametros.value(QStringLiteral("NFE_NNF")).toString(), QStringLiteral("%1\\%\\_%"));
}

// Table-driven: a case sets one criterion, and the test then looks for its SQL fragment, its bound
// value and its piece of the description. A new criterion in the filter needs a new row here.
TEST(ListagemFiltroNotaFiscal, EachCriterionAddsItsConditionParameterAndPiece)
{
    struct Caso {
        // The generic lambdas in the table are instantiated with CriteriosNotaFiscal& when stored
        // here, so a row can set whichever fields it needs.
        std::function<void(CriteriosNotaFiscal&)> preenche;
        // Matched as an exact substring of the statement, spacing included: the product condition
        // expects three blanks before its inner WHERE, so reformatting the SQL breaks the row.
        QString condicao;
        // Left empty for criteria that bind nothing, such as the orderings and the entry types 0
        // and 2, which are written into the statement.
        QString parametro;
        // Identifier, participant and product are expected as integers; model, series and CFOP
        // stay text. For the product, the bound value is FCodigoProduto (4) while the description
        // shows the typed code (P-1).
        QVariant valor;
        // Also a substring, so a row may give just the opening of a piece, as the entry/exit and
        // contingency periods do.
        QString descricao;
    };
    // The period rows capture these two by reference, so they must outlive the table. Between them
    // the rows check both ends of the range: DE for issue and contingency, ATE for entry/exit.
    const QDate de(2024, 1, 1), ate(2024, 1, 31);
    const std::vector<Caso> casos = {
        {[](auto& c) { c.identificador = "7"; }, "AND NFE_ID = :NFE_ID", "NFE_ID", 7, "Identificador:[7],"},
        {[](auto& c) { c.modelo = "55"; }, "AND NFE_MOD = :NFE_MOD", "NFE_MOD", "55", "Modelo:[55],"},
        {[](auto& c) { c.serie = "1"; }, "AND NFE_SERIE = :NFE_SERIE", "NFE_SERIE", "1", "Série:[1],"},
        {[](auto& c) { c.entrada = c.entradaProduto = true; }, "AND NFE_TPNF in(0,2)", "", {},
         "Tipo de Emissão:[Entrada,Entrada de Produtos],"},
        {[&](auto& c) { c.tipoPeriodo = 1; c.inicial = de; c.final = ate; }, "AND (NFE_DEMI BETWEEN :DE AND :ATE)", "DE", de,
         "Data de Emissão:[  01/01/2024 a 31/01/2024],"},
        {[&](auto& c) { c.tipoPeriodo = 2; c.inicial = de; c.final = ate; }, "AND (NFE_DSAIENT BETWEEN :DE AND :ATE)", "ATE",
         ate, "Data de Entrada/Saída:["},
        {[&](auto& c) { c.tipoPeriodo = 3; c.inicial = de; c.final = ate; }, "AND (NFE_DHCONT BETWEEN :DE AND :ATE)", "DE", de,
         "Data de Contingência:["},
        {[](auto& c) { c.codigoParticipante = "9"; }, "AND NFE_PRT_ID = :NFE_PRT_ID", "NFE_PRT_ID", 9, "Participante:[9],"},
        {[](auto& c) { c.codigoProduto = "P-1"; c.FCodigoProduto = 4; },
         " AND (NFE_ID IN (SELECT NFI_NFE_ID FROM NOTA_FISCAL_ITEM   WHERE NFI_PRD_ID = :NFI_PRD_ID)) ", "NFI_PRD_ID", 4,
         "Produto:[P-1],"},
        {[](auto& c) { c.cfop = "5102"; }, " WHERE NFI_CFOP = :NFI_CFOP))", "NFI_CFOP", "5102", "CFOP:[5102],"},
        {[](auto& c) { c.ordenacao = 3; }, "ORDER BY PRT_NOME", "", {}, "Ordenação:[Participante],"},
        {[](auto& c) { c.ordenacao = 1; }, "ORDER BY NFE_DEMI", "", {}, "Ordenação:[Data Emissão],"},
        {[](auto& c) { c.ordenacao = 2; }, "ORDER BY NFE_DSAIENT", "", {}, "Ordenação:[Data Saída/Entrada],"},
    };
    for (const Caso& k : casos) {
        // Fresh criteria for each case; otherwise a condition left by an earlier row could satisfy
        // a later one.
        CriteriosNotaFiscal c;
        k.preenche(c);
        const FiltroListagem f = FiltrarNotaFiscal(c);
        EXPECT_TRUE(f.sql.contains(k.condicao)) << k.condicao.toStdString() << "\n" << f.sql.toStdString();
        if (!k.parametro.isEmpty())
            EXPECT_EQ(f.parametros.value(k.parametro), k.valor) << k.parametro.toStdString();
        EXPECT_TRUE(f.descricao.contains(k.descricao)) << f.descricao.toStdString();
    }
}

// The identifier arrives as text and is bound as an integer, so text that does not convert has to
// stop the filter before any statement is run. The message quotes the input for the user.
TEST(ListagemFiltroNotaFiscal, AnIdentifierThatIsNoNumberIsRefusedWithItsText)
{
    CriteriosNotaFiscal c;
    c.identificador = QStringLiteral("12a");
    try {
        FiltrarNotaFiscal(c);
        // Reached when nothing was thrown, which would otherwise let the test pass without
        // checking a message.
        FAIL();
    } catch (const ErroListagem& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("'12a' não é um valor inteiro válido"));
    }
}

// A listing with a period never reads an empty date as 30/12/1899 and prints nothing: the missing
// date is asked for.
TEST(ListagemPeriodo, AnEmptyDateOfAChosenPeriodIsAskedFor)
{
    // Serves as the one date that is filled in; the other end is left as a default QDate, which is
    // null.
    const QDate dia(2024, 1, 10);
    const QString de = QStringLiteral("O valor \"de\" deve ser preenchido.");
    const QString ate = QStringLiteral("O valor \"até\" deve ser preenchido.");
    const struct {
        const char* nome;
        // The actions call the filters directly, without a dialog or a database fixture, so the
        // check is shown to sit in the filters and protects other callers too.
        std::function<void()> filtra;
        // Names the missing end. The commissions case leaves both dates empty and expects "de", so
        // the start is reported first.
        QString aviso;
    } casos[] = {
        {"invoices by issue date", [&] { CriteriosNotaFiscal c; c.tipoPeriodo = 1; c.final = dia; FiltrarNotaFiscal(c); }, de},
        {"invoices by contingency", [&] { CriteriosNotaFiscal c; c.tipoPeriodo = 3; c.inicial = dia; FiltrarNotaFiscal(c); }, ate},
        {"commissions by issue date", [&] { CriteriosComissao c; c.periodo = 1; FiltrarComissao(c); }, de},
        {"orders by delivery date", [&] { CriteriosPedido c; c.periodo = 3; c.inicial = dia; FiltrarPedido(c); }, ate},
        {"products per order", [&] { ProdutosPorPedido(QDate(), dia); }, de},
        {"tax forecast", [&] { FiltrarImpostos(dia, QDate()); }, ate},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        try {
            k.filtra();
            // Records the failure without leaving the test, so the remaining cases still run; the
            // trace above tells which one failed.
            ADD_FAILURE() << "no message";
        } catch (const ErroListagem& e) {
            EXPECT_EQ(e.texto(), k.aviso);
        }
    }
    // Without a period the dates are not needed.
    CriteriosNotaFiscal todas;
    // Both dates are null here as well, but the period index is still at its default, so the date
    // check must not fire.
    EXPECT_NO_THROW(FiltrarNotaFiscal(todas));
    CriteriosComissao todos;
    EXPECT_NO_THROW(FiltrarComissao(todos));
}

// Three invoices that the tests below share: 1 is an authorised exit worth 151, 2 an open entry
// worth 50, 3 a cancelled exit worth 10. Expected numbers throughout are computed from these rows,
// so changing one means recalculating the totals, the tax forecast and the dialog results.
class ListagemNotaFiscalTest : public ListagemTest {
protected:
    void SetUp() override
    {
        // Must come first, since it prepares the database and the company row; the inserts after
        // it go into that database.
        ListagemTest::SetUp();
        pessoa(1, "Cliente Alfa", "cliente");
        pessoa(2, "Fornecedor Beta", "fornecedor");
        produto(10, "P10", "Parafuso");
        produto(11, "P11", "Porca");
        nota(1, "12", 1, 1, "F", QDate(2024, 1, 10));
        // Invoice 1 has two different items on purpose: P10 with CFOP 5102 and P11 with CFOP 5405.
        // That split is what tells apart "same invoice" from "same item" when product and CFOP are
        // filtered together.
        item(1, 1, 1, 10, 10, 100, 18, 5, 10, 0, 5102);
        item(2, 1, 2, 11, 4, 40, 0, 0, 0, 4, 5405);
        nota(2, "112", 2, 0, "A", QDate(2024, 1, 15));
        item(3, 2, 1, 11, 5, 50, 9, 0, 0, 0, 1102);
        nota(3, "13", 1, 1, "C", QDate(2024, 2, 1));
        item(4, 3, 1, 10, 1, 10, 1.8, 0, 0, 0, 5102);
        // Ties a receivable with two instalments to invoice 1. Invoice 2 gets none, which the
        // instalment test relies on.
        sql("INSERT INTO contas_pagar_receber (id, CPR_NFE_ID) VALUES (1, 1)");
        sql("INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, valor, total_pago, vencimento) VALUES "
            "(1, 1, 80.00, 80.00, '2024-02-10'), (2, 1, 89.00, 0, '2024-03-10')");
    }
    // Reads the "Número" column (index 4) of the rows below the header, dropping rows too short to
    // have it. It cannot tell an invoice row from an item row, so the tests use it on prints
    // without items or instalments.
    static QStringList numeros(const QList<QStringList>& linhas)
    {
        QStringList n;
        for (const QStringList& l : linhas.mid(1))
            if (l.size() > 4)
                n << l[4];
        return n;
    }
};

// Follows one document through both outputs: the sheet for exact cell values, the PDF for
// headings, filter description, company header and formatted totals.
TEST_F(ListagemNotaFiscalTest, ThePartialNumberAndTheStatusesSelectTheInvoicesWithTheirTaxTotals)
{
    CriteriosNotaFiscal c;
    c.numero = QStringLiteral("12");
    c.aberta = c.faturada = true;
    const auto doc = ImprimirNotaFiscal(c);
    const auto linhas = linhasXlsx(doc);
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas[0].mid(0, 5), (QStringList{"Código", "Status", "Mod.", "Série", "Número"}));
    // The number is sorted as text, character by character, which puts 112 before 12.
    EXPECT_EQ(numeros(linhas), (QStringList{"112", "12"}));   // 13 is neither a match nor of those statuses
    // The search compares whole cells, so 112 is not picked up; value(0) gives an empty list when
    // nothing matches.
    const QStringList doze = com(linhas, QStringLiteral("12")).value(0);
    // Fatal on purpose: the indexes used below would be out of range on a shorter row.
    ASSERT_EQ(doze.size(), 15);
    EXPECT_EQ(doze[1], QStringLiteral("Faturada"));
    EXPECT_EQ(doze[5], QStringLiteral("Saída"));
    EXPECT_EQ(doze[10], QStringLiteral("1 - Cliente Alfa"));
    // ICMS 18, ST 5, IPI 10; total 140 - 4 + 5 + 10 = 151.
    EXPECT_EQ(doze.mid(11), (QStringList{"18", "5", "10", "151"}));

    const QString texto = textoPdf(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório de Notas Fiscais")));
    for (const char* peca : {"Número:[12],", "Status:[Aberta,Faturada],", "Ordenação:[Número],"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(peca))) << peca;
    EXPECT_TRUE(texto.contains(QStringLiteral("Metalúrgica Zelmora Ltda")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Rua das Flores, 120 - Centro")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Campinas/SP - CEP: 13010-000")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Totalizadores")));
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ 27,00")));    // ICMS 18 + 9
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ 201,00")));   // 151 + 50
    EXPECT_TRUE(texto.contains(QStringLiteral("1/1")));
}

// Being listed and being counted are separate rules: a status can take an invoice out of the
// totals without taking it out of the rows.
TEST_F(ListagemNotaFiscalTest, TotalsLeaveOutCancelledDeniedAndVoidedNotesWhichStayListedWithTheirStatus)
{
    // Given an item with value and ICMS, so that a denied invoice wrongly counted would change the
    // totals: with 13 and 14 included they would be 231 and not 201.
    nota(4, "14", 1, 1, "D", QDate(2024, 2, 2));
    item(5, 4, 1, 10, 2, 20, 3.6, 0, 0, 0, 5102);
    // A voided number: its row names the voiding placeholder party, which is no customer.
    nota(5, "15", 1, 1, "I", QDate(2024, 2, 3));
    const auto doc = ImprimirNotaFiscal(CriteriosNotaFiscal{});
    const auto linhas = linhasXlsx(doc);
    EXPECT_EQ(numeros(linhas), (QStringList{"112", "12", "13", "14", "15"}));
    struct Caso {
        const char* numero;
        const char* status;
        const char* participante;
        // A cancelled or denied invoice still shows its own value in its row. The voided one has
        // no items, hence 0.
        const char* total;
    };
    for (const Caso& c : {Caso{"13", "Cancelada", "1 - Cliente Alfa", "10"}, Caso{"14", "Denegada", "1 - Cliente Alfa", "20"},
                          Caso{"15", "Inutilizada", "", "0"}}) {
        QStringList linha;
        // Compares the number column alone, because the same text could turn up in another cell of
        // a different row.
        for (const QStringList& l : linhas)
            if (l.value(4) == QLatin1String(c.numero))
                linha = l;
        ASSERT_EQ(linha.size(), 15) << c.numero;
        EXPECT_EQ(linha[1], QString::fromUtf8(c.status)) << c.numero;
        EXPECT_EQ(linha[10], QString::fromUtf8(c.participante)) << c.numero;
        EXPECT_EQ(linha[14], QString::fromUtf8(c.total)) << c.numero;
    }
    // Only the authorised 151 and the open 50 count: ICMS 18 + 9, ST 5, IPI 10.
    const QString texto = textoPdf(doc);
    // Looks from the totals heading onwards, so an amount printed in a listing row above cannot
    // satisfy the check.
    const QString totais = texto.mid(texto.indexOf(QStringLiteral("Totalizadores")));
    for (const char* valor : {"R$ 27,00", "R$ 5,00", "R$ 10,00", "R$ 201,00"})
        EXPECT_TRUE(totais.contains(QString::fromUtf8(valor))) << valor << "\n" << totais.toStdString();
}

// The two conditions are separate subqueries on the items, so each may be met by a different item
// of the same invoice.
TEST_F(ListagemNotaFiscalTest, ProductAndCfopAreIndependentAndATypedProductWithoutThePickerMatchesNothing)
{
    CriteriosNotaFiscal c;
    c.codigoProduto = QStringLiteral("P11");
    // The filter goes by this id, which the picker supplies; the typed code serves the
    // description.
    c.FCodigoProduto = 11;
    c.cfop = QStringLiteral("5102");
    // Invoice 1 has the product on one item and the CFOP on another; invoice 2 has the product only.
    EXPECT_EQ(numeros(linhasXlsx(ImprimirNotaFiscal(c))), QStringList{"12"});

    // Leaves the product as the sole criterion, so the empty result below cannot be put down to
    // the CFOP.
    c.cfop.clear();
    // P11 is on invoices 1 and 2, so an empty list proves that the typed code is not looked up on
    // its own.
    c.FCodigoProduto = -1;   // typed, never picked
    EXPECT_TRUE(numeros(linhasXlsx(ImprimirNotaFiscal(c))).isEmpty());
}

TEST_F(ListagemNotaFiscalTest, ItemsAndInstalmentsPrintOnlyWhenTicked)
{
    CriteriosNotaFiscal c;
    c.identificador = QStringLiteral("1");
    // Checks the absence first: the headings looked for here are the ones the ticked print must
    // show, for the same invoice.
    QString texto = textoPdf(ImprimirNotaFiscal(c));
    EXPECT_FALSE(texto.contains(QStringLiteral("Cód. Interno")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Faturas")));

    c.exibirItens = c.exibirFaturas = true;
    const auto doc = ImprimirNotaFiscal(c);
    texto = textoPdf(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("Cód. Interno")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Parafuso")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Faturas")));
    EXPECT_TRUE(texto.contains(QStringLiteral("10/03/2024")));
    // Two instalments on one line: each due date stays clear of the next one's "Valor".
    EXPECT_TRUE(texto.contains(QStringLiteral("10/02/2024"))) << texto.toStdString();
    // A digit directly followed by "Valor" would mean that a due date runs into the next label in
    // the extracted text.
    EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("[0-9]Valor")))) << texto.toStdString();
    // The item total: 40 - 4 discount.
    const QStringList porca = com(linhasXlsx(doc), QStringLiteral("Porca")).value(0);
    // Guards last(), which must not be called on an empty list.
    ASSERT_FALSE(porca.isEmpty());
    EXPECT_EQ(porca.last(), QStringLiteral("36"));

    // An invoice without instalments prints the title and no grid line.
    c.identificador = QStringLiteral("2");
    texto = textoPdf(ImprimirNotaFiscal(c));
    EXPECT_TRUE(texto.contains(QStringLiteral("Faturas")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Vencimento:")));
}

// The item's unit price shows the cents of the price as it is kept, half away from zero, where
// the binary fraction lies just below the half (8.075 is 8.07499...).
TEST_F(ListagemNotaFiscalTest, TheItemUnitPriceRoundsThePriceAsKept)
{
    CriteriosNotaFiscal c;
    c.identificador = QStringLiteral("1");
    c.exibirItens = true;
    const struct {
        // Kept as text so the decimal reaches the SQL exactly as written. As a double, 2.675 is
        // 2.67499..., and rounding that directly would give 2,67. The last case also carries
        // through all digits: 99999.995 becomes 100000,00, without a thousands separator.
        const char* preco;
        const char* texto;
    } casos[] = {{"2.675", "2,68"},           {"1.005", "1,01"},           {"8.075", "8,08"},
                 {"100.005", "100,01"},       {"12345.675", "12345,68"}, {"99999.995", "100000,00"}};
    for (const auto& k : casos) {
        // Item 2 belongs to invoice 1. Its unit price alone is replaced, and the document is
        // printed again for each price.
        sql(QStringLiteral("UPDATE NOTA_FISCAL_ITEM SET NFI_VUNCOM = %1 WHERE NFI_ID = 2").arg(QLatin1String(k.preco)));
        const QString texto = textoPdf(ImprimirNotaFiscal(c));
        EXPECT_TRUE(texto.contains(QLatin1String(k.texto))) << k.preco << "\n" << texto.toStdString();
    }
}

// Drives the dialog as a user would, by filling boxes and calling the button handler, which
// returns false when the input is refused.
TEST_F(ListagemNotaFiscalTest, TheDialogPrintsFromItsBoxesAndStaysOpenOnABadIdentifier)
{
    relatorios::TfrmDialogoNotaFiscal d;
    d.FormShow();
    QList<zel::report::Documento> saidas;
    // Saida() is shared by the listing dialogs and receives the document in place of the normal
    // output. The lambda refers to the local list, so the hook has to be cleared before the test
    // ends.
    relatorios::TfrmDialogoListagem::Saida() = [&](QWidget*, const zel::report::Documento& doc) { saidas << doc; };
    d.edtIdentificador->setText(QStringLiteral("x"));
    EXPECT_FALSE(d.btnOkClick());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("'x' não é um valor inteiro válido"));
    d.edtIdentificador->clear();
    d.ckbCancelada->setChecked(true);
    EXPECT_TRUE(d.btnOkClick());
    // One document after two clicks: the refused one produced nothing.
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(textoPdf(saidas[0]).contains(QStringLiteral("Status:[Cancelada]")));
    EXPECT_EQ(numeros(linhasXlsx(saidas[0])), QStringList{"13"});

    // A period with a date box left empty asks for it and prints nothing.
    d.rdgTipoPeriodo->setItemIndex(1);
    d.edtFinal->setDate(QDate(2024, 1, 31));
    EXPECT_FALSE(d.btnOkClick());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("O valor \"de\" deve ser preenchido."));
    EXPECT_EQ(saidas.size(), 1);
    d.edtInicial->setDate(QDate(2024, 1, 1));
    // The one cancelled invoice is from February, so with the box still ticked January would come
    // out empty. With no status ticked, all statuses are listed.
    d.ckbCancelada->setChecked(false);
    EXPECT_TRUE(d.btnOkClick());
    ASSERT_EQ(saidas.size(), 2);
    QStringList janeiro = numeros(linhasXlsx(saidas[1]));
    // Sorted so that the check depends on which invoices were chosen and not on their order.
    janeiro.sort();
    EXPECT_EQ(janeiro, (QStringList{"112", "12"}));
    relatorios::TfrmDialogoListagem::Saida() = nullptr;
}

// --- tax forecast ----------------------------------------------------------------------------------

TEST_F(ListagemNotaFiscalTest, TaxForecastSumsTheAuthorisedSalesOfThePeriod)
{
    // Validation answers with a message, or with empty text when both dates are present.
    EXPECT_EQ(ValidarImpostos(QDate(), QDate(2024, 1, 31)),
              QStringLiteral("O campo inicial e final são de preenchimento obrigatório. Favor verificar."));
    EXPECT_TRUE(ValidarImpostos(QDate(2024, 1, 1), QDate(2024, 1, 31)).isEmpty());

    // January: only invoice 1 is an authorised exit (2 is an open entry).
    QVariantMap v = ImpostosDoPeriodo(QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_DOUBLE_EQ(v.value("VALOR_TOTAL").toDouble(), 151);
    EXPECT_DOUBLE_EQ(v.value("ICMS").toDouble(), 18);
    EXPECT_DOUBLE_EQ(v.value("ICMS_ST").toDouble(), 5);
    EXPECT_DOUBLE_EQ(v.value("IPI").toDouble(), 10);
    // The fixture writes PIS 1 and COFINS 2 on each item, and invoice 1 has two items: 2 and 4.
    EXPECT_DOUBLE_EQ(v.value("PIS").toDouble(), 2);
    EXPECT_DOUBLE_EQ(v.value("COFINS").toDouble(), 4);
    // 18 + 5 + 10 + 2 + 4 = 39. IMPOSTOSSN is a separate figure and is not part of this sum.
    EXPECT_DOUBLE_EQ(v.value("TOTAL_IMPOSTOS").toDouble(), 39);
    // 3.5% of 151 is 5.285, the rate in the company row the fixture inserts. The tolerance allows
    // for floating-point multiplication.
    EXPECT_NEAR(v.value("IMPOSTOSSN").toDouble(), 151 * 0.035, 1e-9);

    // A month without authorised sales: one line of zeros.
    v = ImpostosDoPeriodo(QDate(2024, 2, 1), QDate(2024, 2, 29));
    EXPECT_DOUBLE_EQ(v.value("VALOR_TOTAL").toDouble(), 0);
    EXPECT_DOUBLE_EQ(v.value("TOTAL_IMPOSTOS").toDouble(), 0);
    EXPECT_DOUBLE_EQ(v.value("IMPOSTOSSN").toDouble(), 0);

    const auto doc = ImprimirImpostos(QDate(2024, 1, 1), QDate(2024, 1, 31));
    const QString texto = textoPdf(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório de Impostos")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Período: [01/01/2024 a 31/01/2024]")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Imposto de Importação")));
    const auto linhas = linhasXlsx(doc);
    // Unlike the invoice listing, whose cells hold bare numbers, this report puts formatted money
    // text in the sheet.
    EXPECT_EQ(com(linhas, QStringLiteral("Total de Impostos")).value(0),
              (QStringList{"Total de Impostos", "R$ 39,00", "="}));
    EXPECT_EQ(com(linhas, QStringLiteral("Valor Total NF")).value(0).value(1), QStringLiteral("R$ 151,00"));
}

TEST_F(ListagemNotaFiscalTest, TaxDialogAsksForBothDates)
{
    relatorios::TfrmDialogoImpostos d;
    int mostrados = 0;
    relatorios::TfrmDialogoListagem::Saida() = [&](QWidget*, const zel::report::Documento&) { ++mostrados; };
    d.edtFinal->setDate(QDate(2024, 1, 31));
    EXPECT_FALSE(d.btnOkClick());
    // This is the text of ValidarImpostos, so the dialog validates before FiltrarImpostos could
    // raise its own message about "de".
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("O campo inicial e final são de preenchimento obrigatório. Favor verificar."));
    d.edtInicial->setDate(QDate(2024, 1, 1));
    EXPECT_TRUE(d.btnOkClick());
    EXPECT_EQ(mostrados, 1);
    relatorios::TfrmDialogoListagem::Saida() = nullptr;
}

// --- commissions -----------------------------------------------------------------------------------

TEST_F(ListagemTest, CommissionsPerSellerAtTheSellersPercentage)
{
    pessoa(1, "Cliente Alfa", "cliente");
    pessoa(5, "Vendedora Ana", "vendedor", {}, 2);
    pessoa(6, "Vendedor Bruno", "vendedor", {}, 5);
    produto(10, "P10", "Parafuso");
    nota(1, "1", 1, 1, "F", QDate(2024, 1, 5), 5);
    item(1, 1, 1, 10, 10, 1000);
    nota(2, "2", 1, 1, "F", QDate(2024, 1, 20), 6);
    item(2, 2, 1, 10, 5, 500);
    nota(3, "3", 1, 1, "C", QDate(2024, 1, 21), 6);   // cancelled: no commission
    item(3, 3, 1, 10, 5, 700);
    nota(4, "4", 1, 1, "F", QDate(2024, 2, 2), 6);    // outside January
    item(4, 4, 1, 10, 5, 300);

    CriteriosComissao c;
    c.periodo = 1;
    c.inicial = QDate(2024, 1, 1);
    c.final = QDate(2024, 1, 31);
    EXPECT_EQ(FiltrarComissao(c).descricao, QStringLiteral("Data de Emissão: [01/01/2024 a 31/01/2024]"));
    const auto doc = ImprimirComissao(c);
    const auto linhas = linhasXlsx(doc);
    EXPECT_EQ(linhas.value(0), (QStringList{"Código", "Vendedor", "Valor de Venda", "% Comissão", "Comissão"}));
    // 1000 at 2% gives 20, and Bruno's 500 at 5% gives 25. Had his cancelled 700 or his February
    // 300 been counted, his sale would be 1200 or 800.
    EXPECT_EQ(com(linhas, QStringLiteral("Vendedora Ana")).value(0).mid(2),
              (QStringList{"R$ 1000,00", "2,0000%", "R$ 20,00"}));
    EXPECT_EQ(com(linhas, QStringLiteral("Vendedor Bruno")).value(0).mid(2),
              (QStringList{"R$ 500,00", "5,0000%", "R$ 25,00"}));
    const QString texto = textoPdf(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório de Comissões")));
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ 1500,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ 45,00")));

    // The dialog: one seller; generating twice gives the same description.
    relatorios::TfrmDialogoComissao d;
    relatorios::TfrmDialogoListagem::Saida() = [](QWidget*, const zel::report::Documento&) {};
    d.rdgPeriodo->setItemIndex(1);
    d.edtInicial->setDate(c.inicial);
    d.edtFinal->setDate(c.final);
    d.edtCodigoVendedor->setText(QStringLiteral("6"));
    d.edtNomeVendedor->setText(QStringLiteral("Vendedor Bruno"));
    ASSERT_TRUE(d.btnGerarClick());
    // Copied before the second click, so a description that was appended to instead of rebuilt
    // would differ.
    const QString primeira = d.DescricaoFiltro;
    ASSERT_TRUE(d.btnGerarClick());
    EXPECT_EQ(d.DescricaoFiltro, primeira);
    EXPECT_EQ(primeira, QStringLiteral("Data de Emissão: [01/01/2024 a 31/01/2024],Vendedor: [Vendedor Bruno]"));
    d.btnLimparVendedorClick();
    EXPECT_TRUE(d.edtCodigoVendedor->text().isEmpty());

    // "Emissão" with a date box left empty asks for it.
    d.edtFinal->setDate(QDate());
    // Empties the recorded messages, so the text read below must come from this click.
    dialogs.clear();
    EXPECT_FALSE(d.btnGerarClick());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("O valor \"até\" deve ser preenchido."));
    relatorios::TfrmDialogoListagem::Saida() = nullptr;
}
