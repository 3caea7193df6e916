// Number voiding: the record of an accepted voiding (range row and placeholder notes), the check
// that a range is free, the request form's checks and the list frame.
#include "telas_fixture.h"

#include "fiscal/forms/frm_inutilizacao.h"
#include "fiscal/inutilizacao_nf.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/db_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using zel::fiscal::ExisteNFGeradaInutilizacao;
using zel::fiscal::InserirInutilizacaoNF;

namespace {

// A fixed moment with non-zero seconds, so the checks on the stored date and time would show a
// dropped part.
const QDateTime kRecebimento(QDate(2026, 4, 7), QTime(14, 35, 12));

} // namespace

// Prepares the parameters that voiding reads. The base fixture has to be set up first, as the
// statements here run on what it provides.
class InutilizacaoTest : public TelasNotaTest {
protected:
    void SetUp() override
    {
        TelasNotaTest::SetUp();
        parametros();
        // The placeholder notes must carry this participant; the first test looks for the 10 in
        // NFE_PRT_ID.
        exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_INUTILIZACAO_PARTICIPANTE = 10");
    }
};

TEST_F(InutilizacaoTest, VoidingTenToTwelveWritesOneRangeAndThreePlaceholders)
{
    InserirInutilizacaoNF("Falha no sistema ao emitir", 2026, 55, 1, 10, 12, "135260000012345", kRecebimento,
                          "Inutilizacao de numero homologado", 102, true);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();

    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_INUTILIZACAO").toInt(), 1);
    // CONCAT_WS skips NULL together with its separator, so a NULL column would shorten the text.
    // The final bar in the expected value therefore means that NTI_CRIADO_POR is an empty string,
    // not NULL.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', NTI_JUSTIFICATIVA, NTI_ANO, NTI_MODELO, NTI_SERIE, NTI_INICIAL, NTI_FINAL, "
                     "NTI_PROTOCOLO, NTI_DATA_RECEBIMENTO, NFI_MOTIVO, NFI_STATUS, NTI_CRIADO_POR) "
                     "FROM NOTA_FISCAL_INUTILIZACAO")
                  .toString(),
              "Falha no sistema ao emitir|2026|55|1|10|12|135260000012345|2026-04-07 14:35:12|"
              "Inutilizacao de numero homologado|102|");

    // The values are read by position below, so a change to this column list has to be followed
    // there.
    zel::db::Query q("SELECT NFE_NNF, NFE_STATUS, NFE_MOD, NFE_SERIE, NFE_DEMI, NFE_HSAIENT, NFE_HEMI, NFE_PRT_ID, "
                     "NFE_CFOP, NFE_TPNF, NFE_CDV, NFE_CHAVE, NFE_EXTEPORANEA, NFE_ID FROM NOTA_FISCAL ORDER BY NFE_NNF");
    q.exec();
    QStringList numeros;
    QSet<int> ids;
    while (q.next()) {
        numeros << q.value(0).toString();
        EXPECT_EQ(q.value(1).toString(), "I");
        EXPECT_EQ(q.value(2).toString(), "55");
        EXPECT_EQ(q.value(3).toString(), "1");
        // The one moment of receipt is spread over three columns: the date alone, the time alone
        // and both together.
        EXPECT_EQ(q.value(4).toDate(), QDate(2026, 4, 7));
        EXPECT_EQ(q.value(5).toTime(), QTime(14, 35, 12));
        EXPECT_EQ(q.value(6).toDateTime(), kRecebimento);
        EXPECT_EQ(q.value(7).toInt(), 10);
        EXPECT_EQ(q.value(8).toInt(), 5102);
        EXPECT_EQ(q.value(9).toInt(), 1);
        EXPECT_EQ(q.value(10).toInt(), 0);
        // Accepts NULL as well as an empty string: a placeholder has no access key.
        EXPECT_TRUE(q.value(11).toString().isEmpty());
        EXPECT_EQ(q.value(12).toString(), "N");
        ids.insert(q.value(13).toInt());
    }
    // Numbers are stored as text padded to nine digits, which is also why ordering by the column
    // gives numeric order. Both ends of the range are included, hence three notes for 10 to 12.
    EXPECT_EQ(numeros, QStringList({"000000010", "000000011", "000000012"}));
    EXPECT_EQ(ids.size(), 3);

    // The voided numbers now count as used.
    EXPECT_TRUE(ExisteNFGeradaInutilizacao("55", "001", 12, 20));
    // Starts one past the last voided number; the check above starts at 12 and finds it.
    EXPECT_FALSE(ExisteNFGeradaInutilizacao("55", "001", 13, 20));
}

// First and last number are the same, the smallest range possible. It must still write one note
// and not be taken as empty.
TEST_F(InutilizacaoTest, ARangeOfOneNumberWritesOnePlaceholder)
{
    InserirInutilizacaoNF("Numero pulado por falha", 2026, 55, 3, 7, 7, "1", kRecebimento, "ok", 102, false);
    // Status, number and series are tested in one condition, so a placeholder with the right
    // number in another series would not be counted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL WHERE NFE_STATUS = 'I' AND NFE_NNF = '000000007' "
                     "AND NFE_SERIE = '3'")
                  .toInt(),
              1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_INUTILIZACAO").toInt(), 1);
}

// Places number 15 in series 1 and number 30 in series 2, then asks about ranges around them.
TEST_F(InutilizacaoTest, AnyNoteOfTheSameModelAndSeriesInTheRangeCounts)
{
    nota(1, "C");
    exec("UPDATE NOTA_FISCAL SET NFE_NNF = '000000015' WHERE NFE_ID = 1");
    nota(2, "A");
    exec("UPDATE NOTA_FISCAL SET NFE_NNF = '000000030', NFE_SERIE = '2' WHERE NFE_ID = 2");

    // A model, a series and an inclusive range, with the answer expected. The range 16 to 40 of
    // series 1 contains 30, yet is free, because that number belongs to series 2; model 65 is free
    // for the same kind of reason.
    struct Caso {
        const char *modelo, *serie;
        int inicio, fim;
        bool existe;
    } casos[] = {
        {"55", "1", 10, 20, true},     // a cancelled note counts
        {"55", "001", 15, 15, true},   // the form's "001" is series 1
        {"55", "1", 16, 40, false},
        {"55", "2", 10, 20, false},    // another series does not count
        {"55", "2", 30, 30, true},
        {"65", "1", 10, 20, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ExisteNFGeradaInutilizacao(c.modelo, c.serie, c.inicio, c.fim), c.existe)
            << c.modelo << "/" << c.serie << " " << c.inicio << "-" << c.fim;
}

// Number 1 goes in, number 2 is refused and number 3 is never reached, so the outcome shows what
// happens to work already done.
TEST_F(InutilizacaoTest, AFailingPlaceholderKeepsTheAcceptedRangeOnRecordAndSaysWhy)
{
    // The server refuses the second placeholder.
    exec("CREATE TRIGGER recusa_nota BEFORE INSERT ON NOTA_FISCAL FOR EACH ROW "
         "IF NEW.NFE_NNF = '000000002' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'numero recusado'; END IF");
    // The user is told by a dialog first and the exception then only stops the caller, so both are
    // checked.
    EXPECT_THROW(InserirInutilizacaoNF("Falha no sistema ao emitir", 2026, 55, 1, 1, 3, "9", kRecebimento, "ok", 102,
                                       true),
                 zel::ui::SilentAbort);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const QString aviso = dialogs.lastText();
    // The texts are nested: the outer failure, then the placeholder's with its number, then the
    // server's own reason. That last part is looked for separately, as its exact wording around
    // the trigger's message is not fixed here.
    EXPECT_TRUE(aviso.startsWith("Não foi possível atualizar a Inutilização da NFe. Motivo: "
                                 "Não foi possível inserir a Nota Fiscal de Inutilização. Número: [2] . Motivo: "))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("numero recusado")) << aviso.toStdString();
    // The tax authority voided the range: it stays on record; the placeholders go back together.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_INUTILIZACAO").toInt(), 1);
    // Zero, although the first placeholder had been inserted before the failure: it was undone
    // with the rest.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL WHERE NFE_STATUS = 'I'").toInt(), 0);
}

// Here the caller owns the transaction, so the error has to reach it as DbError for the whole unit
// to be undone; a dialog in the middle would be out of place.
TEST_F(InutilizacaoTest, InTheCallersUnitAFailureRaisesWithTheSameTextAndStoresNothing)
{
    // No condition on the number this time, so the very first placeholder already fails.
    exec("CREATE TRIGGER recusa_nota BEFORE INSERT ON NOTA_FISCAL FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'numero recusado'");
    auto& c = zel::db::Connection::shared();
    try {
        zel::db::runUnit(c, [] {
            InserirInutilizacaoNF("Falha no sistema ao emitir", 2026, 55, 1, 1, 1, "9", kRecebimento, "ok", 102,
                                  false);
        });
        // Reached only if no exception came out of the unit. An exception of another type is not
        // caught below and also fails the test.
        FAIL() << "no error";
    } catch (const zel::db::DbError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Não foi possível atualizar a Inutilização da NFe. Motivo: "))
            << e.what();
    }
    EXPECT_TRUE(dialogs.shown().empty());
    // Unlike the previous test, the range row disappears too, since it was written inside the unit
    // that was rolled back.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_INUTILIZACAO").toInt(), 0);
}

// ------------------------------------------------------------------------------ request form

class FormInutilizacaoTest : public InutilizacaoTest {
protected:
    // FormShow has to come first, because it puts the defaults for year, model and series in
    // place. The last number is set explicitly, since setting a value from code does not run the
    // exit of the first one.
    void preencher(TfrmManutencaoInutilizacao& f, int inicial, int final, const QString& justificativa)
    {
        f.FormShow(2026);
        f.edtInicial->setValue(inicial);
        f.edtFinal->setValue(final);
        f.edtJustificativa->setPlainText(justificativa);
    }
};

TEST_F(FormInutilizacaoTest, OnShowTheYearListRunsFrom1990ToTenYearsAheadWithDefaults)
{
    TfrmManutencaoInutilizacao f;
    // The year is passed in instead of read from the clock, so the list and its default do not
    // depend on the day the test runs.
    f.FormShow(2024);
    EXPECT_EQ(f.windowTitle(), "Inutilização");
    // 45 entries, both ends included. The assertion stops the test before the items are read by
    // index.
    ASSERT_EQ(f.cbAno->count(), 2034 - 1990 + 1);
    EXPECT_EQ(f.cbAno->itemText(0), "1990");
    EXPECT_EQ(f.cbAno->itemText(f.cbAno->count() - 1), "2034");
    EXPECT_EQ(f.cbAno->currentText(), "2024");
    EXPECT_EQ(f.edtModelo->text(), "55");
    EXPECT_EQ(f.edtSerie->text(), "001");
    EXPECT_FALSE(f.cbAno->isEditable());
    // Nothing below checks these values; they fill the form that is handed to fotografar.
    f.edtInicial->setValue(10);
    f.edtFinal->setValue(12);
    f.edtJustificativa->setPlainText("Numeracao pulada por falha na emissao");
    fotografar(f, "inutilizacao_pedido");
}

TEST_F(FormInutilizacaoTest, LeavingTheFirstNumberFillsAnEmptyLastNumberOnly)
{
    TfrmManutencaoInutilizacao f;
    f.FormShow(2026);
    f.edtInicial->setValue(40);
    // The exit is called by hand, as setting the value does not leave the field. With the last
    // number still empty, it copies the 40.
    f.edtInicialExit();
    EXPECT_EQ(f.NumeroFinal(), 40);
    f.edtInicial->setValue(41);
    f.edtInicialExit();
    // A last number already present is kept, even though it is now below the first; confirming the
    // form is what refuses such a pair.
    EXPECT_EQ(f.NumeroFinal(), 40);
}

TEST_F(FormInutilizacaoTest, ChecksRefuseInOrderWithTheirWarnings)
{
    const QString ok = "Numeracao pulada na emissao";   // 27 characters
    // Each case takes a valid form and damages one field. The last two have 16 and 22 characters
    // as typed, within the limits, but are counted as sent: "Erro" leaves 4 once the euro signs
    // and the blank go, and "Numeracao pula" has 14 once runs of blanks shrink to one.
    struct Caso {
        const char* nome;
        std::function<void(TfrmManutencaoInutilizacao&)> estragar;
        QString aviso;
    } casos[] = {
        {"sem ano", [](auto& f) { f.cbAno->setCurrentIndex(-1); },
         "O Ano é de preenchimento obrigatório.\rFavor verificar."},
        {"sem modelo", [](auto& f) { f.edtModelo->clear(); },
         "O Modelo é de preenchimento obrigatório.\rFavor verificar."},
        {"sem série", [](auto& f) { f.edtSerie->setText("  "); },
         "A Série é de preenchimento obrigatório.\rFavor verificar."},
        {"sem inicial", [](auto& f) { f.edtInicial->setValue(0); },
         "O número inicial é de preenchimento obrigatório.\rFavor verificar."},
        {"sem final", [](auto& f) { f.edtFinal->setValue(0); },
         "O número final é de preenchimento obrigatório.\rFavor verificar."},
        {"final menor", [](auto& f) { f.edtFinal->setValue(9); },
         "O número final não poderá ser menor que o número inicial.\rFavor verificar."},
        {"sem justificativa", [](auto& f) { f.edtJustificativa->clear(); },
         "A justificativa é de preenchimento obrigatório.\rFavor verificar."},
        {"justificativa de 14", [](auto& f) { f.edtJustificativa->setPlainText("12345678901234"); },
         "A justificativa deve ter de 15 a 255 caracteres (a informada tem 14)."},
        {"justificativa de 256", [](auto& f) { f.edtJustificativa->setPlainText(QString(256, QLatin1Char('j'))); },
         "A justificativa deve ter de 15 a 255 caracteres (a informada tem 256)."},
        // Counted as the request carries it: characters outside its page and runs of blanks drop.
        {"justificativa de 4 escrita", [](auto& f) { f.edtJustificativa->setPlainText("Erro " + QString(11, QChar(0x20AC))); },
         "A justificativa deve ter de 15 a 255 caracteres (a informada tem 4)."},
        {"justificativa de 14 escrita", [](auto& f) { f.edtJustificativa->setPlainText("  Numeracao     pula  "); },
         "A justificativa deve ter de 15 a 255 caracteres (a informada tem 14)."},
    };
    // A new form per case, so the damage of one case is not carried into the next.
    for (const Caso& c : casos) {
        TfrmManutencaoInutilizacao f;
        preencher(f, 10, 12, ok);
        c.estragar(f);
        dialogs.clear();
        EXPECT_FALSE(f.Confirmar()) << c.nome;
        EXPECT_NE(f.result(), QDialog::Accepted) << c.nome;
        // Exactly one warning: checking stops at the first refusal. A last number of 0 is also
        // below the first number 10, yet only the mandatory-field warning appears, which fixes the
        // order of the two checks.
        ASSERT_EQ(dialogs.shown().size(), 1u) << c.nome;
        EXPECT_EQ(dialogs.lastText(), c.aviso) << c.nome;
    }

    TfrmManutencaoInutilizacao f;
    // The lower limit itself is allowed; 14 was refused above.
    preencher(f, 10, 12, "123456789012345");   // exactly 15: accepted
    dialogs.clear();
    EXPECT_TRUE(f.Confirmar());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(f.Ano(), 2026);
    EXPECT_EQ(f.Modelo(), "55");
    // The form hands the series out with its zeros, and the range check treats "001" as series 1.
    EXPECT_EQ(f.Serie(), "001");
    EXPECT_EQ(f.NumeroInicial(), 10);
    EXPECT_EQ(f.NumeroFinal(), 12);
}

// The question depends on the distance between the ends: 1 to 6 is a distance of 5 and passes
// silently, 1 to 7 is 6 and asks.
TEST_F(FormInutilizacaoTest, SevenNumbersOrMoreAskBeforeVoiding)
{
    const QString ok = "Numeracao pulada na emissao";
    {
        TfrmManutencaoInutilizacao f;   // six numbers: no question
        preencher(f, 1, 6, ok);
        EXPECT_TRUE(f.Confirmar());
        EXPECT_TRUE(dialogs.shown().empty());
    }
    {
        TfrmManutencaoInutilizacao f;   // seven numbers, answered No: the form stays with its values
        preencher(f, 1, 7, ok);
        // The answer must be queued before confirming, because the question is asked and answered
        // inside that call.
        dialogs.answer(zel::ui::BtnNo);
        EXPECT_FALSE(f.Confirmar());
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].caption, "Inutilizar Numeração");
        EXPECT_EQ(dialogs.shown()[0].text,
                  "O intervalo está maior que 5 notas. Deseja realmente inutilizar o intervalor?");
        // Answering No is not a cancellation: the form is not accepted and keeps its numbers and
        // text, so the user can correct them.
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.NumeroFinal(), 7);
        EXPECT_EQ(f.Justificativa(), ok);
    }
    dialogs.clear();
    {
        TfrmManutencaoInutilizacao f;
        preencher(f, 1, 7, ok);
        dialogs.answer(zel::ui::BtnYes);
        // Same range as above, so only the answer Yes makes the difference.
        EXPECT_TRUE(f.Confirmar());
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
}

TEST_F(FormInutilizacaoTest, CancelarClosesWithoutOk)
{
    TfrmManutencaoInutilizacao f;
    // The form is filled with valid data, so a refused check cannot be the reason for the
    // rejection.
    preencher(f, 1, 2, "Numeracao pulada na emissao");
    f.btnCancelar->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

// ------------------------------------------------------------------------------ list frame

TEST_F(FormInutilizacaoTest, TheFrameListsTheVoidedRangesNewestFirstAndRefreshesOnAtualizar)
{
    // Stored before the frame opens, so the first load already has a row to show.
    InserirInutilizacaoNF("Primeira faixa inutilizada", 2026, 55, 1, 10, 12, "111", kRecebimento, "ok", 102, true);
    std::unique_ptr<QWidget> painel(new QWidget);
    QWidget* w = AbrirInutilizacao(painel.get());
    auto* frame = qobject_cast<TFrm_CadastroNF_Inutilizacao*>(w);
    // The cast gives null if the opener returns another kind of widget; stopping here avoids using
    // it below.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTitulo(), "Inutilização");
    // The dataset belongs to the data module and not to the frame, which lets the test look at it
    // again after the frame's onClose.
    auto* ds = DMPesquisaFiscal().cdsNotaFiscalInutilizacao;
    ASSERT_TRUE(ds->active());
    EXPECT_EQ(ds->recordCount(), 1);
    auto* modelo = frame->grdInutilizacao->dataModel();
    EXPECT_EQ(modelo->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Identificador");
    EXPECT_EQ(modelo->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Justificativa");
    EXPECT_EQ(modelo->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Ano");
    EXPECT_EQ(modelo->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Modelo");

    InserirInutilizacaoNF("Segunda faixa inutilizada", 2026, 55, 1, 20, 20, "222", kRecebimento, "ok", 102, true);
    // Still 1: the loaded list does not follow inserts by itself, and the new range appears only
    // after the button reloads it.
    EXPECT_EQ(ds->recordCount(), 1);
    frame->Btn_Atualizar->click();
    ASSERT_EQ(ds->recordCount(), 2);
    // Row 0 holds the range inserted last, so the order is newest first.
    EXPECT_EQ(ds->valueAt(0, "NTI_JUSTIFICATIVA").toString(), "Segunda faixa inutilizada");

    bool console = false;
    // Swaps the function that opens the console for one that only sets the flag. It refers to a
    // local variable, so it must not be called once this test has ended.
    trocar(TFrm_CadastroNF_Inutilizacao::AbrirConsoleInutilizacao(), std::function<void(QWidget*)>([&](QWidget*) {
               console = true;
           }));
    frame->btnInutilizar->click();
    EXPECT_TRUE(console);

    frame->onClose();
    // Closing releases the dataset; recarregar must then open it again instead of counting on it
    // being active.
    EXPECT_FALSE(ds->active());
    frame->recarregar();
    EXPECT_TRUE(ds->active());
    fotografar(*frame, "inutilizacao_lista", QSize(1000, 420));
}

// No console opener is installed here, so the button has to answer with a message and not call an
// empty function.
TEST_F(FormInutilizacaoTest, WithoutTheIssuanceConsoleInutilizarSaysItIsNotAvailable)
{
    std::unique_ptr<QWidget> painel(new QWidget);
    auto* frame = static_cast<TFrm_CadastroNF_Inutilizacao*>(AbrirInutilizacao(painel.get()));
    frame->btnInutilizar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Mensagem do Sistema");
}
