// "Apuração de Impostos - SPED Fiscal" and its editors on screen: the month chosen and the amounts
// shown, the period dialog, the row pages' buttons, and the editors' code lists, radio groups,
// month reference and required fields.
#include "bloco0_fixture.h"

#include "fiscal/forms/controles_nf.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/janela_na_tela.h"
#include "sped/forms/frm_apuracao_manutencao.h"
#include "sped/forms/frm_apuracao_sped_fiscal.h"
#include "support/rotulos_cortados.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using zel::sped::TApuracaoSPEDFiscal;
using zel::sped::TListaApuracao;

namespace {

// Runs the assessment form without blocking on a dialog: the form's hooks for choosing the period
// and showing an editor are replaced by lambdas that answer from this object's members. A test
// sets `mes`, `ano`, `escolher` and `noEditor`, clicks a button, and can check the result as soon
// as the click returns.
class ApuracaoTelaTest : public SpedBloco0Test {
protected:
    void SetUp() override
    {
        SpedBloco0Test::SetUp();
        empresa();
        // The hooks are global and outlive each test, so their current values are kept here for
        // TearDown to put back.
        periodoAnterior = TfrmApuracaoSPEDFiscal::EscolherPeriodo();
        editorAnterior = zel::sped::telas::ExibirEditorApuracao();
        hojeAnterior = TfrmApuracaoSPEDFiscalPeriodo::Hoje();
        // Answers in place of the period dialog. The month counts from 0, so `mes` = 2 gives
        // "Março". Month and year are written even when `escolher` is false; the form must go by
        // the returned value alone.
        TfrmApuracaoSPEDFiscal::EscolherPeriodo() = [this](QWidget*, int& m, int& a) {
            m = mes;
            a = ano;
            return escolher;
        };
        // Shows the editor without waiting for it and then lets `noEditor` fill it in, all before
        // the button's click returns. The count goes up first, so inside `noEditor` it already
        // includes the editor being handled. An editor opened from another editor comes through
        // here too.
        zel::sped::telas::ExibirEditorApuracao() = [this](QDialog* d) {
            ++editores;
            d->show();
            if (noEditor)
                noEditor(d);
        };
        // The ids differ from the codes on purpose: id 2 has code '010', so a check can tell
        // whether the id or the code was stored or shown.
        exec("INSERT INTO SPED_AJUSTE_APURACAO_IPI (AIP_ID, AIP_CODIGO, AIP_DETALHAMENTO) VALUES "
             "(1, '001', 'Estorno de débito'), (2, '010', 'Crédito presumido')");
        // Nine codes, more than the ICMS obligation editor offers, so that its list shows what it
        // leaves out as well as what it includes.
        exec("INSERT INTO SPED_OBRIGACAO_ICMS_RECOLHER (SIR_ID, SIR_CODIGO, SIR_DESCRICAO) VALUES "
             "(1, '000', 'ICMS a recolher'), (2, '002', 'ICMS ST entradas'), (3, '003', 'Antecipação'), "
             "(4, '004', 'Importação'), (5, '005', 'Diferencial'), (6, '006', 'ICMS ST saídas'), (7, '090', 'Outras'), "
             "(8, '999', 'ICMS ST outras'), (9, '001', 'Fora das duas listas')");
        // One code for each of two states, so a list that is not restricted by state shows one
        // entry too many.
        exec("INSERT INTO SPED_AJUSTE_APURACAO_ICMS (AAI_ID, AAI_CODIGO, AAI_DESCRICAO, AAI_UF) VALUES "
             "(1, 'SP020001', 'Outros créditos', 'SP'), (2, 'MG020001', 'Outros créditos MG', 'MG')");
    }
    void TearDown() override
    {
        // The lambdas set in SetUp hold `this`; left in place, they would be called on a destroyed
        // fixture by whatever next opens a period dialog or an editor.
        TfrmApuracaoSPEDFiscal::EscolherPeriodo() = periodoAnterior;
        zel::sped::telas::ExibirEditorApuracao() = editorAnterior;
        TfrmApuracaoSPEDFiscalPeriodo::Hoje() = hojeAnterior;
        SpedBloco0Test::TearDown();
    }

    // The form comes up with no month chosen; tests that need one click btnSelecionar afterwards.
    // The caller owns it, and as a local of the test it is destroyed before TearDown restores the
    // hooks.
    std::unique_ptr<TfrmApuracaoSPEDFiscal> abrir()
    {
        auto f = std::make_unique<TfrmApuracaoSPEDFiscal>();
        f->show();
        return f;
    }

    // Writes an image only when ZELMORA_SCREENSHOT_DIR is set and not empty; otherwise it does
    // nothing, so no check may depend on the file.
    static void salvarFoto(QWidget* w, const char* nome)
    {
        if (const QByteArray pasta = qgetenv("ZELMORA_SCREENSHOT_DIR"); !pasta.isEmpty())
            w->grab().save(QDir(QString::fromLocal8Bit(pasta)).filePath(QLatin1String(nome)));
    }

    // Returns the texts in list order, including the blank first entry, so comparing with a full
    // list also catches missing, extra or reordered items.
    static QStringList itens(QComboBox* cb)
    {
        QStringList r;
        for (int i = 0; i < cb->count(); ++i)
            r << cb->itemText(i);
        return r;
    }

    // Uses click() so that the button's clicked signal fires as it does for a user. The text must
    // match exactly; if no button has it, the failure is recorded but the test carries on.
    static void clicarRadio(QWidget* d, const QString& texto)
    {
        for (auto* r : d->findChildren<QRadioButton*>())
            if (r->text() == texto) {
                r->click();
                return;
            }
        ADD_FAILURE() << "radio " << texto.toStdString();
    }

    // Works on any dialog whose confirm button is named "btnOk". The editor may refuse and stay
    // open, so callers check the message or the database afterwards.
    static void salvar(QWidget* d) { d->findChild<QPushButton*>("btnOk")->click(); }

    zel::ui::ScriptedDialogs dialogs;
    // March 2026, with the month counted from 0; rows inserted directly into the tables use month
    // 3 for the same period.
    int mes = 2, ano = 2026;
    bool escolher = true;
    // Counts every editor shown through the hook, nested ones included. Checking it proves that
    // `noEditor` ran, since expectations inside a callback that was never called would pass
    // unnoticed.
    int editores = 0;
    std::function<void(QDialog*)> noEditor;
    std::function<bool(QWidget*, int&, int&)> periodoAnterior;
    std::function<void(QDialog*)> editorAnterior;
    std::function<QDate()> hojeAnterior;
};

} // namespace

TEST_F(ApuracaoTelaTest, SelecionarMostraOMesEAsApuracoes)
{
    // An exit on the last day of March and an entry on the 2nd, so the month's upper limit is
    // covered. Only the exit carries ST, which gives the ST grid a single state.
    exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_MOD, NFE_SERIE, NFE_NNF, NFE_DEMI, "
         "NFE_DATA_REGISTRO, NFE_FINNFE, NFE_EXTEPORANEA) VALUES (1, 'F', 1, 10, '55', '1', 1, '2026-03-31', "
         "'2026-03-31', 1, 'N'), (2, 'F', 0, 10, '55', '1', 2, '2026-03-02', '2026-03-02', 1, 'N')");
    exec("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_NITEM, NFI_PRD_ID, NFI_CFOP, NFI_ICMS_VICMS, "
         "NFI_ICMS_VICMSST, NFI_CRT) VALUES (1, 1, 1, 1, 5102, 1000, 300, 3), (2, 2, 1, 1, 1102, 1500, 0, 3)");
    exec("INSERT INTO SPED_E110 (E10_ANO, E10_MES, E10_VALOR) VALUES (2026, 3, 200)");
    exec("INSERT INTO SPED_E210 (E210_UF, E210_ANO, E210_MES, E210_VALOR) VALUES ('SP', 2026, 3, 100)");

    auto f = abrir();
    EXPECT_EQ(f->windowTitle(), "Apuração de Impostos - SPED Fiscal");
    EXPECT_TRUE(f->edtReferencia->text().isEmpty());
    EXPECT_TRUE(f->edtReferencia->isReadOnly());
    EXPECT_TRUE(f->edtReferencia->font().bold());
    // Pages as the office knows them.
    EXPECT_EQ(f->pgcPrincipal->tabText(0), "ICMS");
    EXPECT_EQ(f->pgcPrincipal->tabText(1), "IPI");
    EXPECT_EQ(f->pgcICMS->tabText(1), "Substituição Tributária");
    // The tab titles are collected whole and compared as lists, so an added, missing or moved page
    // fails the test.
    QStringList normal, st, ipi;
    for (int i = 0; i < f->pgcNormal->count(); ++i)
        normal << f->pgcNormal->tabText(i);
    for (int i = 0; i < f->pgcST->count(); ++i)
        st << f->pgcST->tabText(i);
    for (int i = 0; i < f->pgcIPI->count(); ++i)
        ipi << f->pgcIPI->tabText(i);
    EXPECT_EQ(normal, QStringList({"Apuração", "Saldo Credor Anterior", "Ajuste/Benefício/Incentivo",
                                   "ICMS Recolhido ou a Recolher"}));
    EXPECT_EQ(st, QStringList({"Apuração", "Saldo de Crédito Anterior", "Ajuste/Benefício/Incentivo",
                               "ICMS Recolhido ou a Recolher"}));
    EXPECT_EQ(ipi, QStringList({"Apuração - Consolidado", "Apuração", "Saldo Anterior", "Ajuste"}));
    const auto& p = f->Paginas.at(TListaApuracao::E530);
    EXPECT_EQ(p.btnNovo->toolTip(), "Novo Registro - F2");
    EXPECT_EQ(p.btnExcluir->toolTip(), "Excluir Registro - F6");
    EXPECT_EQ(p.btnEditar->toolTip(), "Editar Registro - F3");
    // Only the start and the end of the label are checked; the length of the dotted filler between
    // them is left free.
    const QString rotulo = f->findChild<QLabel*>("lblVL_SLD_APURADO")->text();
    EXPECT_TRUE(rotulo.startsWith("11 - Valor do saldo devedor apurado -  VL_SLD_APURADO ...")) << rotulo.toStdString();
    EXPECT_TRUE(rotulo.endsWith(".:"));

    // "Novo" before a month is chosen.
    f->Paginas.at(TListaApuracao::E110).btnNovo->click();
    EXPECT_EQ(dialogs.lastText(), "A referência é de preenchimento obrigatório!");
    // The refusal comes before any editor is shown, not from inside one.
    EXPECT_EQ(editores, 0);

    // A cancelled period dialog changes nothing.
    escolher = false;
    // The period hook still writes March 2026 into the form's variables here but returns false, so
    // the reference has to stay blank.
    f->btnSelecionar->click();
    EXPECT_TRUE(f->edtReferencia->text().isEmpty());

    escolher = true;
    f->btnSelecionar->click();
    EXPECT_EQ(f->edtReferencia->text(), "Março/2026");
    EXPECT_EQ(f->Valores.at("VL_TOT_DEBITOS")->text(), "R$ 1.000,00");
    EXPECT_EQ(f->Valores.at("VL_TOT_CREDITOS")->text(), "R$ 1.500,00");
    EXPECT_EQ(f->Valores.at("VL_SLD_CREDOR_ANT")->text(), "R$ 200,00");
    // 1000 of debits less 1500 of credits and 200 carried from before gives -700: nothing is
    // assessed or payable, and the 700 goes to the next month as a credit.
    EXPECT_EQ(f->Valores.at("VL_SLD_APURADO")->text(), "R$ 0,00");
    EXPECT_EQ(f->Valores.at("VL_ICMS_RECOLHER")->text(), "R$ 0,00");
    EXPECT_EQ(f->Valores.at("VL_SLD_CREDOR_TRANSPORTAR")->text(), "R$ 700,00");
    EXPECT_EQ(f->grdApuracaoST->model()->rowCount(), 1);
    // Section 10, counted from 0, has the heading numbered 12: the numbers in the headings are not
    // column indexes.
    EXPECT_EQ(f->grdApuracaoST->model()->headerData(10, Qt::Horizontal).toString(),
              "12 - Valor total dos ajustes \"Deduções ST\"");
    EXPECT_EQ(f->Paginas.at(TListaApuracao::E110).grid->model()->rowCount(), 1);
    salvarFoto(f.get(), "apuracao_icms.png");
    // The page is switched before each picture because only the current page of a tab widget is
    // visible to grab.
    f->pgcICMS->setCurrentIndex(1);
    salvarFoto(f.get(), "apuracao_st.png");
    f->pgcPrincipal->setCurrentIndex(1);
    f->pgcIPI->setCurrentIndex(1);
    salvarFoto(f.get(), "apuracao_ipi.png");

    // "Editar" on an empty list does nothing; on the balance list it opens its editor.
    f->Paginas.at(TListaApuracao::E530).btnEditar->click();
    EXPECT_EQ(editores, 0);
    // Runs inside the btnEditar click below, so the new balance is already in the table when that
    // click returns.
    noEditor = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Saldo Credor Anterior");
        d->findChild<QLineEdit*>("edtE10_VALOR")->setText("350,00");
        salvar(d);
    };
    f->Paginas.at(TListaApuracao::E110).btnEditar->click();
    EXPECT_EQ(editores, 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT E10_VALOR FROM SPED_E110").toDouble(), 350);
    // The computed lines wait for the next "Selecionar".
    EXPECT_EQ(f->Valores.at("VL_SLD_CREDOR_ANT")->text(), "R$ 200,00");
}

TEST_F(ApuracaoTelaTest, DialogoDePeriodo)
{
    // Fixes the current date so that the defaults are known: January 2021 preselected, and years
    // from 2006 to 2035, which is 15 before and 14 after it.
    TfrmApuracaoSPEDFiscalPeriodo::Hoje() = [] { return QDate(2021, 1, 15); };
    TfrmApuracaoSPEDFiscalPeriodo d;
    d.show();
    EXPECT_EQ(d.windowTitle(), "Apuração SPED Fiscal - Período");
    // Its title bar holds the whole title, and nothing in it is cut.
    EXPECT_GE(d.width(), zel::ui::LarguraParaOTitulo(&d));
    EXPECT_EQ(zeltest::RotulosCortadosEmCadaPagina(&d), QStringList{});
    salvarFoto(&d, "apuracao_periodo.png");
    EXPECT_EQ(d.pgcPeriodo->tabText(0), "Selecionar");
    EXPECT_EQ(d.btnOk->text(), "OK - F12");
    ASSERT_EQ(d.cbAno->count(), 30);
    EXPECT_EQ(d.cbAno->itemText(0), "2006");
    EXPECT_EQ(d.cbAno->itemText(29), "2035");
    EXPECT_EQ(d.cbAno->currentText(), "2021");
    EXPECT_EQ(d.cbMes->currentText(), "Janeiro");
    EXPECT_EQ(d.cbMes->count(), 12);
    EXPECT_FALSE(d.cbMes->isEditable());

    // Index -1 clears the selection, the only way to leave the month blank in a list that cannot
    // be typed into. Next the month is set and the year cleared, so the second message also shows
    // that the month was accepted.
    d.cbMes->setCurrentIndex(-1);
    d.btnOkClick();
    EXPECT_EQ(dialogs.lastText(), "O mês é de preenchimento obrigatório.");
    d.cbMes->setCurrentIndex(2);
    d.cbAno->setCurrentIndex(-1);
    d.btnOkClick();
    EXPECT_EQ(dialogs.lastText(), "O ano é de preenchimento obrigatório.");
    // 0 is the result a QDialog starts with, so neither refused attempt accepted the dialog.
    EXPECT_EQ(d.result(), 0);
    // Index 11 in a list that starts at 2006 is 2017. Both fields are now filled and the next
    // confirmation can succeed.
    d.cbAno->setCurrentIndex(11);
    // F12 anywhere in the dialog is "OK - F12".
    auto* f12 = d.findChild<QShortcut*>();
    ASSERT_NE(f12, nullptr);
    EXPECT_EQ(f12->key(), QKeySequence(Qt::Key_F12));
    // The signal is emitted directly because a simulated key press would depend on the dialog
    // being the active window.
    emit f12->activated();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(ApuracaoTelaTest, AjusteDeIPIExigeCodigoEDescricao)
{
    auto f = abrir();
    f->btnSelecionar->click();
    // Goes up only after the first, refused save, and so proves below that the editor was opened
    // once and went through that step.
    int tentativas = 0;
    noEditor = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Ajuste de IPI");
        auto* cb = d->findChild<QComboBox*>("cbE530_AIP_ID");
        EXPECT_EQ(itens(cb), QStringList({"", "001 - Estorno de débito", "010 - Crédito presumido"}));
        clicarRadio(d, "1- Ajuste a crédito");
        d->findChild<QLineEdit*>("edtE530_VL_AJ")->setText("40,00");
        d->findChild<zel::ui::DBMemo*>("mmoE530_DESCR_AJ")->setPlainText("Crédito do mês");
        // Everything but the adjustment code is filled in, so this save is refused for that field
        // alone and the editor stays open for the second try.
        salvar(d);
        ++tentativas;
        EXPECT_EQ(dialogs.lastText(), "Preencha o campo \" Identificador Ajuste\"");
        EXPECT_TRUE(d->isVisible());
        // Index 0 is the blank entry, so index 2 is "010 - Crédito presumido", whose id is 2.
        cb->setCurrentIndex(2);
        salvar(d);
        salvarFoto(d, "apuracao_ajuste_ipi.png");
    };
    f->Paginas.at(TListaApuracao::E530).btnNovo->click();
    EXPECT_EQ(tentativas, 1);
    // Year and month were never typed: they come from the period chosen in the form. The last
    // value is the id 2, not the code '010'. CONCAT gives NULL if any part is NULL, so an unfilled
    // column also fails the comparison.
    EXPECT_EQ(scalar("SELECT CONCAT(E530_ANO, '/', E530_MES, ' ', E530_IND_AJ, ' ', E530_VL_AJ, ' ', E530_AIP_ID) "
                     "FROM SPED_E530")
                  .toString(),
              "2026/3 1 40.00 2");
    auto* grid = f->Paginas.at(TListaApuracao::E530).grid;
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // The table stores only the id; the grid shows the code that belongs to it.
    EXPECT_EQ(grid->model()->index(0, 6).data().toString(), "010");
    f->pgcPrincipal->setCurrentIndex(1);
    f->pgcIPI->setCurrentIndex(3);
    salvarFoto(f.get(), "apuracao_ipi_ajuste.png");

    // Deleted without a question.
    f->Paginas.at(TListaApuracao::E530).btnExcluir->click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPED_E530").toInt(), 0);
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

TEST_F(ApuracaoTelaTest, ObrigacoesComSeusCodigosOrigemEReferencia)
{
    auto f = abrir();
    f->btnSelecionar->click();
    noEditor = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Obrigações do ICMS Recolhido ou a Recolher");
        auto* cb = d->findChild<QComboBox*>("cbE16_SIR_ID");
        // Codes 001, 002 and 999 exist in the table but are not offered here.
        EXPECT_EQ(itens(cb), QStringList({"", "000 - ICMS a recolher", "003 - Antecipação", "004 - Importação",
                                          "005 - Diferencial", "006 - ICMS ST saídas", "090 - Outras"}));
        clicarRadio(d, "9 - Outros");
        auto* ref = d->findChild<QLineEdit*>("edtE16_MES_REF");
        ref->setFocus();
        // Puts the cursor at the start without selecting anything, so the six digits fill the
        // field from its first position. The slash is not typed; the field shows it by itself.
        ref->home(false);
        QTest::keyClicks(ref, "032017");
        EXPECT_EQ(ref->text(), "03/2017");
        d->findChild<QLineEdit*>("edtE16_VL_OR")->setText("12,34");
        salvarFoto(d, "apuracao_obrigacao.png");
        salvar(d);
    };
    f->Paginas.at(TListaApuracao::E116).btnNovo->click();
    // The reference month is stored as bare digits, without the slash shown on screen, and the
    // origin as the radio's own number 9.
    EXPECT_EQ(scalar("SELECT CONCAT(E16_ANO, '/', E16_MES, ' ', E16_IND_PROC, ' ', E16_MES_REF) FROM SPED_E116").toString(),
              "2026/3 9 032017");
    // A row without an obligation code is listed all the same.
    EXPECT_EQ(f->Paginas.at(TListaApuracao::E116).grid->model()->rowCount(), 1);

    noEditor = [&](QDialog* d) {
        auto* rg = d->findChild<zel::fiscal::telas::DBRadioGroup*>("rgE16_IND_PROC");
        // The stored 9 comes back as position 3 in the group: position and stored value differ,
        // and the group has to translate both ways.
        EXPECT_EQ(rg->itemIndex(), 3);
        EXPECT_EQ(d->findChild<QLineEdit*>("edtE16_MES_REF")->text(), "03/2017");
    };
    f->Paginas.at(TListaApuracao::E116).btnEditar->click();
    EXPECT_EQ(editores, 2);

    // The ST obligations offer their own four codes.
    exec("INSERT INTO SPED_E210 (E210_UF, E210_ANO, E210_MES, E210_VALOR) VALUES ('SP', 2026, 3, 1)");
    f->Apuracao().RecarregarLista(TListaApuracao::E210);
    noEditor = [&](QDialog* d) {
        EXPECT_EQ(itens(d->findChild<QComboBox*>("cbE250_SIR_ID")),
                  QStringList({"", "000 - ICMS a recolher", "002 - ICMS ST entradas", "006 - ICMS ST saídas",
                               "999 - ICMS ST outras"}));
        salvar(d);
        // Kept only with its code.
        EXPECT_EQ(dialogs.lastText(), "Preencha o campo \" Código da Obrigação a Recolher\"");
    };
    f->Paginas.at(TListaApuracao::E250).btnNovo->click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPED_E250").toInt(), 0);
}

TEST_F(ApuracaoTelaTest, AjusteICMSRecebeProcessosSoDepoisDeGravado)
{
    auto f = abrir();
    f->btnSelecionar->click();
    noEditor = [&](QDialog* d) {
        auto* e111 = static_cast<TfrmManutencaoE111*>(d);
        EXPECT_EQ(d->windowTitle(), "Manutenção de Ajuste/Benefício/Incentivo");
        // The company is in SP: only SP codes.
        EXPECT_EQ(itens(e111->cbAjuste), QStringList({"", "SP020001 - Outros créditos"}));
        // The count already includes this editor. If it has not changed after both clicks, neither
        // child editor opened: processes and documents point to the adjustment's id, which an
        // unsaved row does not have yet.
        const int antes = editores;
        e111->Processos.btnNovo->click();
        e111->Documentos.btnNovo->click();
        EXPECT_EQ(editores, antes);
        e111->cbAjuste->setCurrentIndex(1);
        d->findChild<QLineEdit*>("edtE11_VALOR")->setText("15,00");
        salvar(d);
    };
    f->Paginas.at(TListaApuracao::E111).btnNovo->click();
    // An ASSERT, because the rest of the test edits this row and would mean nothing without it.
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM SPED_E111").toInt(), 1);

    // Opened again, it takes a document; an empty "Modelo" is refused.
    noEditor = [&](QDialog* d) {
        auto* e111 = static_cast<TfrmManutencaoE111*>(d);
        // This callback runs twice, one call inside the other: first for the adjustment, then for
        // the document editor that its "Novo" opens. The window title tells them apart, and the
        // early return keeps the document's call out of the steps meant for the adjustment.
        if (d->windowTitle() == "Apuração SPED Fiscal - Documentos Fiscais") {
            salvar(d);
            EXPECT_EQ(dialogs.lastText(), "Preencha o campo \" Modelo\"");
            d->findChild<QLineEdit*>("edtE13_COD_MOD")->setText("55");
            salvar(d);
            return;
        }
        e111->Documentos.btnNovo->click();
        // The nested call has already saved the document by the time btnNovo's click returns, so
        // the row is in the grid at once.
        EXPECT_EQ(e111->Documentos.grid->model()->rowCount(), 1);
        salvarFoto(d, "apuracao_ajuste_icms.png");
        e111->Documentos.btnExcluir->click();
        EXPECT_EQ(e111->Documentos.grid->model()->rowCount(), 0);
    };
    f->Paginas.at(TListaApuracao::E111).btnEditar->click();
    // Three editors: the new adjustment, the same one reopened, and the document.
    EXPECT_EQ(editores, 3);
    // The document's deletion reached the database although the adjustment's editor was not saved
    // afterwards.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPED_E113").toInt(), 0);
}

// Without an ST assessment in the month a state row would have no state: "Novo" says so and
// opens nothing. With one, the new ST adjustment is of the state chosen in the grid and offers
// that state's codes.
TEST_F(ApuracaoTelaTest, AjusteSTSoNoEstadoDaApuracaoEscolhida)
{
    auto f = abrir();
    f->btnSelecionar->click();
    for (TListaApuracao l : {TListaApuracao::E220, TListaApuracao::E250}) {
        // Without this, the second round could pass on the message left by the first.
        dialogs.clear();
        f->Paginas.at(l).btnNovo->click();
        EXPECT_EQ(dialogs.lastText(), TApuracaoSPEDFiscal::MsgSemApuracaoST());
    }
    EXPECT_EQ(editores, 0);

    exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_MOD, NFE_SERIE, NFE_NNF, NFE_DEMI, "
         "NFE_DATA_REGISTRO, NFE_FINNFE, NFE_EXTEPORANEA) VALUES (1, 'F', 1, 10, '55', '1', 1, '2026-03-03', "
         "'2026-03-03', 1, 'N'), (2, 'F', 1, 11, '55', '1', 2, '2026-03-04', '2026-03-04', 1, 'N')");
    exec("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_NITEM, NFI_PRD_ID, NFI_CFOP, NFI_ICMS_VICMSST, NFI_CRT) "
         "VALUES (1, 1, 1, 1, 5403, 10, 3), (2, 2, 1, 1, 6403, 20, 3)");
    // The notes were inserted after the first selection, so the month is chosen again to compute
    // an ST assessment for each state.
    f->btnSelecionar->click();
    auto* st = f->grdApuracaoST->model();
    ASSERT_EQ(st->rowCount(), 2);
    // Finds MG by the state in column 0 rather than assuming how the grid orders its two rows.
    f->grdApuracaoST->selectRow(st->index(0, 0).data().toString() == "MG" ? 0 : 1);
    noEditor = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Ajuste/Benefício/Incentivo ST");
        const QStringList codigos = itens(static_cast<TfrmManutencaoE220*>(d)->cbAjuste);
        // The blank entry plus one code. The company is in SP, yet SP020001 must not appear: the
        // grid's state decides here, not the company's.
        EXPECT_EQ(codigos.size(), 2) << codigos.join('/').toStdString();
        EXPECT_TRUE(codigos.join('/').contains("MG020001")) << codigos.join('/').toStdString();
        d->findChild<QPushButton*>("btnCancelar")->click();
    };
    f->Paginas.at(TListaApuracao::E220).btnNovo->click();
    EXPECT_EQ(editores, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPED_E220").toInt(), 0);
}

TEST_F(ApuracaoTelaTest, OutroEstadoNaGradeSTMostraSeusAjustesEObrigacoes)
{
    // ST retained on exits to SP (participant 10) and MG (participant 11).
    exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_MOD, NFE_SERIE, NFE_NNF, NFE_DEMI, "
         "NFE_DATA_REGISTRO, NFE_FINNFE, NFE_EXTEPORANEA) VALUES (1, 'F', 1, 10, '55', '1', 1, '2026-03-03', "
         "'2026-03-03', 1, 'N'), (2, 'F', 1, 11, '55', '1', 2, '2026-03-04', '2026-03-04', 1, 'N')");
    exec("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_NITEM, NFI_PRD_ID, NFI_CFOP, NFI_ICMS_VICMSST, NFI_CRT) "
         "VALUES (1, 1, 1, 1, 5403, 10, 3), (2, 2, 1, 1, 6403, 20, 3)");
    exec("INSERT INTO SPED_E220 (E220_UF, E220_ANO, E220_MES, E220_AAI_ID, E220_VALOR) VALUES "
         "('SP', 2026, 3, 1, 1), ('MG', 2026, 3, 2, 2)");
    // Only MG has an obligation, so the list must go from empty to one row when the selection
    // moves from SP to MG.
    exec("INSERT INTO SPED_E250 (E250_UF, E250_ANO, E250_MES, E250_SIR_ID, E250_VALOR) VALUES ('MG', 2026, 3, 1, 7)");
    auto f = abrir();
    f->btnSelecionar->click();
    auto* st = f->grdApuracaoST->model();
    ASSERT_EQ(st->rowCount(), 2);
    const int mg = st->index(0, 0).data().toString() == "MG" ? 0 : 1;
    // SP is selected first so that choosing MG afterwards is a real change of row, whichever row
    // the grid started on.
    f->grdApuracaoST->selectRow(1 - mg);
    // Both models are taken once and read again after the selection changes, so the grids must
    // refresh their contents without replacing the model.
    auto* ajustes = f->Paginas.at(TListaApuracao::E220).grid->model();
    auto* obrigacoes = f->Paginas.at(TListaApuracao::E250).grid->model();
    EXPECT_EQ(obrigacoes->rowCount(), 0);
    f->grdApuracaoST->selectRow(mg);
    ASSERT_EQ(ajustes->rowCount(), 1);
    // Each state has exactly one adjustment, so the row count alone could not show that the list
    // had changed; the state in column 1 does.
    EXPECT_EQ(ajustes->index(0, 1).data().toString(), "MG");
    EXPECT_EQ(obrigacoes->rowCount(), 1);
}
