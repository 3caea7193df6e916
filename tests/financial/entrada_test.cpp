// The payable and receivable entry forms, offscreen, with scripted message boxes.
#include "caixa_fixture.h"

#include "financial/forms/frm_caixa_conta_banco.h"
#include "financial/forms/frm_caixa_update_conta.h"
#include "financial/forms/frm_caixa_update_parcelas.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/db_controls.h"
#include "tests/support/parcelas_casos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <memory>

namespace {
// Builds the whole expected text of the missing-fields message from the list alone. The list is
// compared verbatim, so its commas, spaces and spelling count: campos("Valor,Documento,") keeps
// the trailing comma inside the brackets.
QString campos(const QString& l) { return "Campos (" + l + ") devem estar preenchidos antes de salvar!"; }
}

// Holds one entry form at a time. A test opens it with abrir, fills the header with preencher,
// makes instalments with gerar and then calls a button handler directly. Form and test work on the
// same DM_Caixa datasets, so a test can set or read a field there without going through a control.
class EntradaTest : public CaixaTest {
protected:
    void TearDown() override
    {
        // The hook is static and outlives the test, while the lambdas put in it capture locals by
        // reference. Left set, it would run on dead variables the next time a bank dialog opens.
        TFrm_Caixa_Conta_Banco::AoExibir() = nullptr;
        // Members are destroyed only after TearDown has returned, so without this reset the form
        // would still exist while CaixaTest::TearDown runs.
        form.reset();
        CaixaTest::TearDown();
    }
    // Opens the form as the lists do: a new header row with today's issue date.
    TFrm_Caixa_Update_Conta* abrir(TipoConta tipo)
    {
        auto& dm = DM_Caixa();
        TDM_Caixa::AbrirPorId(dm.CDS_Conta_PagarReceber, QVariant());
        dm.CDS_Conta_PagarReceber->append();
        // The header must be in insertion and carry its date before Exibir, because the form works
        // on this row: the proposed number, for one, shows up in its bound edit.
        dm.CDS_Conta_PagarReceber->setValue("emissao", QDate::currentDate());
        if (tipo == TipoConta::Pagar)
            form = std::make_unique<TFrm_Caixa_Update_ContasPagar>();
        else
            form = std::make_unique<TFrm_Caixa_Update_ContasReceber>();
        form->Exibir();
        // The fixture keeps ownership. A second abrir replaces the form, so a pointer from an
        // earlier call must not be used after it.
        return form.get();
    }
    // Fills what the forms ask for in the header: the party goes straight into the row, the
    // history and the type go through the controls. The instalments are still missing afterwards,
    // so gerar has to follow before a posting can succeed.
    void preencher(TFrm_Caixa_Update_Conta* f, int cliFor, const char* nome)
    {
        auto* h = DM_Caixa().CDS_Conta_PagarReceber;
        h->setValue("id_cli_for", cliFor);
        h->setValue("nome_cli_for", nome);
        f->DBEdt_Historico->setText("Serviço de limpeza");
        // setText changes only what the edit shows; updateRecord is called by hand to pass the
        // text on to the row. CashPostingFromTheForm reads it back from the table.
        f->DBEdt_Historico->updateRecord();
        f->RG_Tipo->button(1)->click();   // "Ativo/Passivo" on both
    }
    // Takes total and count as typed text, so the form's own parsing is part of what is tested. It
    // does not check the outcome: on a refusal the generator panel stays up and the message is in
    // dialogs.
    void gerar(TFrm_Caixa_Update_Conta* f, const char* total, const char* n)
    {
        f->Edt_Total->setText(total);
        f->Edt_NumParcelas->setText(n);
        f->Edt_Vencimento->setDate(QDate(2024, 1, 31));
        // Chosen by document id, not by position in the list. Id 3 is a document that needs no
        // account; id 4 on a receivable would also ask for Cb_Conta.
        f->Cb_Documento->setCurrentIndex(f->Cb_Documento->findData(3));
        f->Btn_GerarParcelasClick();
    }
    std::unique_ptr<TFrm_Caixa_Update_Conta> form;
};

TEST_F(EntradaTest, ShowPreparesTheGeneratorAndProposesTheNumber)
{
    // The numbers are text in the table. Compared as text, '9' would beat '10' and the proposal
    // would be 10; compared as numbers the greatest is 10, which gives 11.
    exec("INSERT INTO contas_pagar_receber (numero, tipo) VALUES ('9', 'Despesa'), ('10', 'Despesa')");
    auto* f = abrir(TipoConta::Pagar);
    EXPECT_EQ(f->windowTitle(), "Contas a Pagar");
    EXPECT_EQ(f->Cb_Frequencia->currentText(), "Mensal");
    EXPECT_EQ(f->Cb_Frequencia->count(), 12);
    EXPECT_EQ(f->Edt_Vencimento->date(), QDate::currentDate());
    EXPECT_EQ(f->DBEdt_Numero->text(), "11");   // one above the greatest number, compared as numbers
    EXPECT_FALSE(f->Cb_CatCentroCusto->isEnabled());
    EXPECT_TRUE(f->Panel_Gerar->isVisibleTo(f));
    EXPECT_FALSE(f->Panel_Parcelas->isVisibleTo(f));
    f->Edt_Total->setText("1.000,00");
    f->Edt_NumParcelas->setText("3");
    f->AtualizarValorParcela();
    // 1.000,00 / 3 = 333,333..., shown at the cent. This is only the preview; no instalment has
    // been generated yet.
    EXPECT_EQ(f->Edt_ValorParcela->text(), "333,33");

    gerar(f, "100,00", "3");
    EXPECT_FALSE(f->Panel_Gerar->isVisibleTo(f));
    EXPECT_TRUE(f->Panel_Parcelas->isVisibleTo(f));
    EXPECT_EQ(DM_Caixa().CDS_Temp_Parcelas->recordCount(), 3);
    // Clearing must empty the temporary instalments and also bring the generator back, or the
    // clerk would have no way to generate again.
    f->Btn_LimparTudoClick();
    EXPECT_TRUE(DM_Caixa().CDS_Temp_Parcelas->isEmpty());
    EXPECT_TRUE(f->Panel_Gerar->isVisibleTo(f));

    f->Edt_NumParcelas->setText("0");
    f->Btn_GerarParcelasClick();
    EXPECT_EQ(dialogs.lastText(),
              "Ocorreu um erro na geração dos valores das parcelas, verifique o total e o número de parcelas!");
}

// The twins name the missing fields in different orders: the payable puts "Gerar Parcelas" before
// "Tipo", the receivable after it. Both say "Fornecedor", so each text is checked on its own.
TEST_F(EntradaTest, RequiredFieldsOfEachTwin)
{
    auto* p = abrir(TipoConta::Pagar);
    p->Btn_CaixaClick();
    EXPECT_EQ(dialogs.lastText(), campos("Fornecedor, Hístorico,Gerar Parcelas, Tipo, "));
    EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
    // "Despesa" asks for the chart of accounts; an empty issue date is named too.
    p->RG_Tipo->button(2)->click();
    EXPECT_TRUE(p->Cb_CatCentroCusto->isEnabled());
    // A null date replaces the one abrir has set, which is what makes "Data de Emissão" appear.
    // "Tipo" has left the list because button 2 is now chosen, and "Plano de contas" has come in
    // with it.
    DM_Caixa().CDS_Conta_PagarReceber->setValue("emissao", QVariant());
    p->Btn_AbertoClick();
    EXPECT_EQ(dialogs.lastText(), campos("Fornecedor, Hístorico,Data de Emissão,Gerar Parcelas, Plano de contas "));
    // Ends the pending insertion before abrir reopens the same header dataset for the receivable.
    p->Btn_CancelarClick();

    auto* r = abrir(TipoConta::Receber);
    EXPECT_EQ(r->windowTitle(), "Contas a Receber");
    r->Btn_AbertoClick();
    EXPECT_EQ(dialogs.lastText(), campos("Fornecedor, Hístorico,Tipo, Gerar Parcelas"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber"), 0);
}

TEST_F(EntradaTest, CashPostingFromTheForm)
{
    auto* f = abrir(TipoConta::Receber);
    preencher(f, 51, "Cliente Beta");
    gerar(f, "100,00", "3");
    f->Btn_CaixaClick();
    // A refusal would come as a message box, so an empty list means the posting went through. The
    // assert stops here and prints the message, as the queries below would only fail less clearly.
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // The kind is not typed anywhere: it comes from the form class, "Receita" for the receivable
    // and "Despesa" for the payable.
    EXPECT_EQ(scalar("SELECT tipo FROM contas_pagar_receber").toString(), "Receita");
    EXPECT_EQ(scalar("SELECT tipo_planocontas FROM contas_pagar_receber").toString(), "ap");
    EXPECT_EQ(scalar("SELECT historico FROM contas_pagar_receber").toString(), "Serviço de limpeza");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE status='Paga' AND total_pago=valor "
                     "AND data_paga IS NOT NULL"), 3);
    // Three times 33,33 is only 99,99, so the split has to place the remaining cent for the sum to
    // reach 100.
    EXPECT_DOUBLE_EQ(scalar("SELECT SUM(valor) FROM contas_pagar_receber_parcelas").toDouble(), 100.0);
}

TEST_F(EntradaTest, BankDialogRefusalsAndCancel)
{
    auto* f = abrir(TipoConta::Pagar);
    preencher(f, 50, "Fornecedor Alfa");
    gerar(f, "90,00", "2");

    // The three refusals in order, then a cancel: nothing is written.
    QStringList vistos;
    // The hook stands in for the user: it runs on the dialog that Btn_BancoClick opens. Each "Ok"
    // gets one field further, which shows the order of the checks: account, document, number. The
    // text is noted after each press because the next message replaces it as the last one.
    TFrm_Caixa_Conta_Banco::AoExibir() = [&](TFrm_Caixa_Conta_Banco& b) {
        b.Btn_OkClick();
        vistos << dialogs.lastText();
        b.Cb_Conta->setCurrentIndex(b.Cb_Conta->findData(7));
        b.Btn_OkClick();
        vistos << dialogs.lastText();
        b.Cb_Documento->setCurrentIndex(b.Cb_Documento->findData(4));
        b.Btn_OkClick();
        vistos << dialogs.lastText();
        b.Btn_CancelarClick();
    };
    f->Btn_BancoClick();
    EXPECT_EQ(vistos, QStringList({"Você deve selecionar uma conta antes!",
                                   "Você deve selecionar uma forma de pagamento!",
                                   "Você deve preencher o campo Numero!"}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas"), 0);

    // Closed without "Ok" (the window's close box): nothing either.
    TFrm_Caixa_Conta_Banco::AoExibir() = [&](TFrm_Caixa_Conta_Banco& b) {
        b.Cb_Conta->setCurrentIndex(b.Cb_Conta->findData(7));
        b.close();
    };
    // The same form is used again after the cancel, so a cancelled dialog must leave header and
    // instalments ready for another try.
    f->Btn_BancoClick();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber"), 0);

    // A number of blanks is a number.
    TFrm_Caixa_Conta_Banco::AoExibir() = [&](TFrm_Caixa_Conta_Banco& b) {
        b.Cb_Conta->setCurrentIndex(b.Cb_Conta->findData(7));
        b.Cb_Documento->setCurrentIndex(b.Cb_Documento->findData(4));
        b.Edt_Numero->setText("  ");
        b.Btn_OkClick();
    };
    // Drops the three earlier refusals; otherwise the check for an empty list would fail on them
    // and not on this posting.
    dialogs.clear();
    f->Btn_BancoClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT tipo FROM contas_pagar_receber").toString(), "Despesa");
    // The account, document and number given once in the dialog must reach both instalments, and
    // each is paid in full.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE status='Banco Paga' AND id_conta=7 "
                     "AND id_documento_pg=4 AND numero_banco='  ' AND total_pago=valor"), 2);
}

TEST_F(EntradaTest, CancelWritesNothing)
{
    auto* f = abrir(TipoConta::Pagar);
    preencher(f, 50, "Fornecedor Alfa");
    gerar(f, "90,00", "2");
    // The instalments have been generated but live only in the temporary dataset until a posting,
    // so cancelling has to leave both tables empty and the header out of edit mode.
    f->Btn_CancelarClick();
    EXPECT_FALSE(DM_Caixa().CDS_Conta_PagarReceber->editing());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas"), 0);
}

TEST_F(EntradaTest, InstalmentDialogChecksAndPosts)
{
    auto* f = abrir(TipoConta::Pagar);
    gerar(f, "90,00", "2");
    auto* t = DM_Caixa().CDS_Temp_Parcelas;
    // The dialog works on the current row of the temporary dataset, so the new row is appended
    // before it is shown.
    t->append();
    // Has the form as parent but lives on the stack. It is destroyed at the end of the test,
    // before TearDown destroys the form, so the parent never deletes it.
    TFrm_Caixa_Update_Parcelas d(f);
    d.Exibir();
    d.Edt_Numero->setText("3");
    d.Edt_Vencimento->setText("10/05/2024");
    // Number and due date are filled, so only the two empty fields are named. The refused save
    // must leave the dialog usable, as the next lines complete it and save again.
    EXPECT_FALSE(d.Btn_SalvarClick());
    EXPECT_EQ(dialogs.lastText(), campos("Valor,Documento,"));
    d.Edt_Valor->setText("1.234,5");
    d.Cb_Documento->setCurrentIndex(d.Cb_Documento->findData(4));
    EXPECT_TRUE(d.Btn_SalvarClick());
    EXPECT_EQ(t->recordCount(), 3);
    // Also moves the cursor to row 3, which the later edit relies on.
    ASSERT_TRUE(t->locate("numero", 3));
    EXPECT_DOUBLE_EQ(t->value("valor").toDouble(), 1234.5);
    EXPECT_EQ(t->value("nome_doc").toString(), "Boleto");
    EXPECT_EQ(t->value("vencimento").toDate(), QDate(2024, 5, 10));

    // A value typed with a third place is kept at the cent, rounded once, half away from zero.
    t->edit();
    d.Exibir();
    // 0,125 has an exact binary form, so it is a true half: away from zero gives 0,13, while
    // rounding to even would give 0,12.
    d.Edt_Valor->setText("0,125");
    EXPECT_TRUE(d.Btn_SalvarClick());
    EXPECT_DOUBLE_EQ(t->value("valor").toDouble(), 0.13);
}

// Pictures of the entry form for a look by eye: runs only when ZELMORA_SCREENSHOT_FINANCEIRO names
// a folder (under xvfb-run, as scripts/screenshot.sh does for the main window).
TEST_F(EntradaTest, Screenshot)
{
    const QString pasta = qEnvironmentVariable("ZELMORA_SCREENSHOT_FINANCEIRO");
    // An unset variable reads as an empty string, so unset and set to nothing both skip.
    if (pasta.isEmpty())
        GTEST_SKIP() << "ZELMORA_SCREENSHOT_FINANCEIRO not set";
    exec("INSERT INTO centro_custo_cat (id, nome, tipo) VALUES (1, 'Despesas Administrativas', 'D')");
    auto* f = abrir(TipoConta::Pagar);
    preencher(f, 50, "Fornecedor Alfa");
    f->show();
    f->grab().save(pasta + "/entrada_gerador.png");
    gerar(f, "1.000,00", "3");
    f->show();
    // Lets Qt handle pending layout and paint events after the panels have changed places, before
    // the picture is taken.
    QApplication::processEvents();
    f->grab().save(pasta + "/entrada_parcelas.png");
    f->Btn_CancelarClick();
}

// Closed by the window while the header is being inserted: No cancels it, Cancel keeps the form,
// Yes saves as "Aberta" when the form is complete.
TEST_F(EntradaTest, ClosingWhileInsertingAsks)
{
    auto* f = abrir(TipoConta::Pagar);
    preencher(f, 50, "Fornecedor Alfa");
    gerar(f, "90,00", "2");
    f->show();
    // Scripts the reply to the next message box. On Cancel the close is refused and the header
    // stays in insertion, so the same form can be closed again below.
    dialogs.answer(zel::ui::BtnCancel);
    EXPECT_FALSE(f->close());
    EXPECT_EQ(dialogs.lastText(), "Você está no meio de uma inserção ou alteração de dados! \r\rDeseja salvar os "
                                  "registros antes de sair?");
    EXPECT_TRUE(DM_Caixa().CDS_Conta_PagarReceber->editing());
    dialogs.answer(zel::ui::BtnYes);
    EXPECT_TRUE(f->close());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE status='Aberta'"), 2);

    auto* g = abrir(TipoConta::Receber);
    g->show();
    dialogs.answer(zel::ui::BtnNo);
    EXPECT_TRUE(g->close());
    EXPECT_FALSE(DM_Caixa().CDS_Conta_PagarReceber->editing());
    // The one header left is the payable saved by Yes; the receivable dropped by No has added
    // none.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber"), 1);
}

// A receivable of a fiscal note: the count starts at 1 and a slip document asks for the account.
TEST_F(EntradaTest, NotesReceivableWithASlipDocument)
{
    auto& dm = DM_Caixa();
    // Does the opening steps itself instead of calling abrir, because the note id and the number
    // must be in the row before Exibir runs.
    TDM_Caixa::AbrirPorId(dm.CDS_Conta_PagarReceber, QVariant());
    dm.CDS_Conta_PagarReceber->append();
    dm.CDS_Conta_PagarReceber->setValue("emissao", QDate(2024, 2, 1));
    dm.CDS_Conta_PagarReceber->setValue("CPR_NFE_ID", 900);
    dm.CDS_Conta_PagarReceber->setValue("numero", "4512");
    form = std::make_unique<TFrm_Caixa_Update_ContasReceber>();
    auto* f = form.get();
    // Set before Exibir to show that the form keeps a total it was given. The number is treated
    // likewise: "4512" stays and no new one is proposed.
    f->Edt_Total->setText("300,00");
    f->Exibir();
    EXPECT_EQ(f->Edt_NumParcelas->text(), "1");
    EXPECT_EQ(f->Edt_Total->text(), "300,00");
    EXPECT_EQ(f->DBEdt_Numero->text(), "4512");
    f->Edt_Vencimento->setDate(QDate(2024, 3, 1));
    f->Cb_Documento->setCurrentIndex(f->Cb_Documento->findData(4));
    EXPECT_TRUE(f->Cb_Conta->isVisibleTo(f));
    f->Btn_GerarParcelasClick();
    EXPECT_EQ(dialogs.lastText(), "Selecionando documento boleto é necessário selecionar uma conta!");
    f->Cb_Conta->setCurrentIndex(f->Cb_Conta->findData(7));
    // The refused press has left the generator up, so picking the account and pressing again is
    // enough. The single instalment is then marked "S" in boleto.
    f->Btn_GerarParcelasClick();
    ASSERT_EQ(dm.CDS_Temp_Parcelas->recordCount(), 1);
    EXPECT_EQ(dm.CDS_Temp_Parcelas->value("boleto").toString(), "S");
    f->Cb_Documento->setCurrentIndex(f->Cb_Documento->findData(3));
    EXPECT_FALSE(f->Cb_Conta->isVisibleTo(f));
}

// The generator panel as a clerk fills it: the reports' totals typed (one with a third place) and
// their counts, "Gerar Parcelas". Whole cents above zero adding up to the total, or the message
// naming the largest count and the generator still up; posted, the stored instalments add up to
// the total at the cent.
TEST_F(EntradaTest, GeneratorSplitsTheTypedTotalInWholeCentsAndPostsThem)
{
    for (const auto& c : zeltest::parcelas::Nomeados()) {
        SCOPED_TRACE(c.total.toStdString() + " em " + std::to_string(c.quantidade));
        auto* f = abrir(TipoConta::Receber);
        // Conferir gets the last message, which must belong to this case and not to the one
        // before.
        dialogs.clear();
        // Both byte arrays are temporaries that live until gerar returns, so the pointers are
        // valid for the call.
        gerar(f, c.total.toUtf8().constData(), QByteArray::number(c.quantidade).constData());
        std::vector<qint64> centavos;
        // With the panel hidden the split was refused: centavos stays empty and Conferir judges
        // the case by the message.
        if (f->Panel_Parcelas->isVisibleTo(f)) {
            auto* t = DM_Caixa().CDS_Temp_Parcelas;
            // Rounds to cents instead of truncating: 0.29 * 100 is slightly below 29 as a double
            // and would be cut to 28.
            for (int i = 0; i < t->recordCount(); ++i)
                centavos.push_back(qRound64(t->valueAt(i, "valor").toDouble() * 100));
        }
        const QString falha = zeltest::parcelas::Conferir(c, centavos, dialogs.lastText());
        EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
        // Nothing is posted in the loop; the header is dropped so that the next abrir starts from
        // a fresh one.
        f->Btn_CancelarClick();
    }
    // 14,545 in 7 posted open: 14,55 stored, whatever the count was.
    auto* f = abrir(TipoConta::Receber);
    preencher(f, 51, "Cliente Beta");
    gerar(f, "14,545", "7");
    f->Btn_AbertoClick();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    // The database adds the decimals and hands over text, so the comparison is exact and no double
    // can hide a difference of a cent.
    EXPECT_EQ(scalar("SELECT CAST(SUM(valor) AS CHAR) FROM contas_pagar_receber_parcelas").toString(), "14.55");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE valor < 0.01"), 0);
}
