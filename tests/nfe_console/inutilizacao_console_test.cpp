// The console's number voiding (opened from the voiding list) and the taxpayer registry query,
// against the local stand-in of the tax authority and the note tables.
#include "envio_fixture.h"

#include "app/util_sequencias.h"
#include "fiscal/forms/frm_inutilizacao.h"
#include "nfe_console/forms/registrar_console.h"
#include "platform/ui/br_edits.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Typed into the form by the hook and expected again in the stored row, so both sides of that
// comparison change together.
const QString kJustificativa = QStringLiteral("Falha no sistema ao numerar as notas");

} // namespace

// Replaces the console's two dialog hooks with lambdas, so a click on a button runs to its end
// without waiting for a user. The lambdas read the members below at the time of the click, which
// lets a test change the series, the range or the answers between two clicks on the same form.
class InutilizacaoConsoleTest : public EnvioConsoleTest {
protected:
    void SetUp() override
    {
        // The base goes first: the lines below already use its database and its form.
        EnvioConsoleTest::SetUp();
        // With no participant here the click ends in an error box before the request form is asked
        // for, so the tests start with one set.
        exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_INUTILIZACAO_PARTICIPANTE = 10");
        // The fixture's note was written with its id; the placeholder notes take the next ones.
        TUtil::AlterarSequence(QStringLiteral("GEN_NOTA_FISCAL_ID"), 1);
        // Both hooks are static and outlive the fixture, so the values found here are kept for
        // TearDown to put back.
        pedido0 = TfrmIntegracaoNFe::ExibirPedidoInutilizacao();
        perguntar0 = TfrmIntegracaoNFe::PerguntarTexto();
        TfrmIntegracaoNFe::ExibirPedidoInutilizacao() = [this](TfrmManutencaoInutilizacao& d) {
            // Counted before the cancel check, so a cancelled form still counts as shown and a
            // count of 0 proves the hook was never reached.
            ++pedidos;
            if (!confirmar)
                return false;
            // Called by hand because the dialog itself is not shown; 2024 is the year expected
            // later in the row and on the screen. The fields are filled afterwards, so nothing
            // FormShow sets can overwrite them.
            d.FormShow(2024);
            d.edtSerie->setText(serie);
            d.edtInicial->setValue(inicial);
            d.edtFinal->setValue(final_);
            d.edtJustificativa->setPlainText(kJustificativa);
            return true;
        };
        TfrmIntegracaoNFe::PerguntarTexto() = [this](QWidget*, const QString& t, const QString& p, QString& v) {
            // Logged before any answer is written, so the third part is the default the box would
            // have shown.
            perguntas << t + "|" + p + "|" + v;
            // Running out of answers acts as the Cancel button.
            if (respostas.isEmpty())
                return false;
            v = respostas.takeFirst();
            return true;
        };
        form->SetTipoIntegracaoNF(tiInutilizacao);
    }
    void TearDown() override
    {
        // The lambdas hold this fixture's pointer, so they must be gone before the fixture is
        // destroyed.
        TfrmIntegracaoNFe::ExibirPedidoInutilizacao() = pedido0;
        TfrmIntegracaoNFe::PerguntarTexto() = perguntar0;
        EnvioConsoleTest::TearDown();
    }
    void inutilizacaoResponde(int cStat, const QString& motivo, const QString& nProt = QString())
    {
        stub->roteiroFixo(QStringLiteral("NfeInutilizacao"), {zeltest::RetInutNFe(cStat, motivo, nProt)});
    }
    static int faixas() { return scalar("SELECT COUNT(*) FROM NOTA_FISCAL_INUTILIZACAO").toInt(); }

    std::function<bool(TfrmManutencaoInutilizacao&)> pedido0;
    std::function<bool(QWidget*, const QString&, const QString&, QString&)> perguntar0;
    // Times the request form was asked for, cancelled ones included.
    int pedidos = 0;
    bool confirmar = true;
    // Typed with leading zeros on purpose: the request, the row and the message must all carry 1.
    QString serie = QStringLiteral("001");
    // 130 is clear of the fixture's note, number 123, so the default range passes the overlap
    // check.
    int inicial = 130, final_ = 130;
    // The first is the log of text boxes; the second is a queue that each answered box shortens
    // from the front.
    QStringList perguntas, respostas;
};

// Follows one accepted voiding through every place it leaves a trace: the message box, the signed
// request, the range row, the placeholder note and the two answer panes.
TEST_F(InutilizacaoConsoleTest, AHomologatedRangeOfOneNumberIsRecordedAndShown)
{
    inutilizacaoResponde(102, QStringLiteral("Inutilizacao de numero homologado"), QStringLiteral("135240000009876"));
    form->btnInutilizar->click();
    // The user is told the outcome.
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Information);
    EXPECT_EQ(dialogs.lastText(),
              "Inutilização homologada (série 1, número 130).\n102 - Inutilizacao de numero homologado\nProtocolo: "
              "135240000009876");

    const auto r = stub->recebidos(QStringLiteral("NfeInutilizacao"));
    // An assertion that stops the test, because the lines below index the first request.
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].problemas.isEmpty()) << r[0].problemas.join("/").toStdString();
    EXPECT_EQ(r[0].assinaturasValidas, 1);
    // A single number is still sent as a range, with both ends equal.
    EXPECT_TRUE(r[0].dados.contains("<nNFIni>130</nNFIni><nNFFin>130</nNFFin>")) << r[0].dados.constData();
    EXPECT_TRUE(r[0].dados.contains("<CNPJ>11222333000181</CNPJ>"));
    EXPECT_TRUE(r[0].dados.contains("<serie>1</serie>"));

    // CONCAT_WS leaves out NULL values, so a column left unset would drop its part from the joined
    // text and fail the comparison.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', NTI_ANO, NTI_MODELO, NTI_SERIE, NTI_INICIAL, NTI_FINAL, NTI_PROTOCOLO, "
                     "NFI_STATUS, NTI_JUSTIFICATIVA) FROM NOTA_FISCAL_INUTILIZACAO")
                  .toString(),
              "2024|55|1|130|130|135240000009876|102|" + kJustificativa);
    // Adding 0 compares the number as a number, so a value stored with leading zeros also matches
    // 130.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL WHERE NFE_STATUS = 'I' AND NFE_NNF + 0 = 130").toInt(), 1);

    EXPECT_EQ(form->pgRespostas->currentIndex(), 1);
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("<retInutNFe"));
    const QStringList dados = form->MemoDados->toPlainText().split('\n');
    const int i = dados.indexOf("Inutilização");
    // indexOf gives -1 when the heading is missing, and the offsets below would then point at
    // unrelated lines.
    ASSERT_GE(i, 0) << form->MemoDados->toPlainText().toStdString();
    // Compared by prefix and in order. Entries that end after the label, such as dhRecbto, check
    // only that the line is there, as their value is not fixed here.
    const QStringList esperadas = {"tpAmb: 2", "verApic: ", "cStat: 102", "xMotivo: Inutilizacao de numero homologado",
                                   "cUF: 35", "Ano: 2024", "CNPJ: 11222333000181", "Modelo: 55", "Serie: 1",
                                   "NumeroInicial: 130", "NumeroFinal: 130", "dhRecbto: ", "Protocolo: 135240000009876"};
    // Keeps the loop inside the list: 13 expected lines must follow the heading at i.
    ASSERT_GE(dados.size(), i + 1 + esperadas.size());
    for (int k = 0; k < esperadas.size(); ++k)
        EXPECT_TRUE(dados[i + 1 + k].startsWith(esperadas[k])) << dados[i + 1 + k].toStdString();
    fotografar(QStringLiteral("console_inutilizacao"));
}

// Walks through the refusals on one form, from the missing setting to the authority's own answer.
// Each step puts back what it changed, so the next one meets a single cause of refusal.
TEST_F(InutilizacaoConsoleTest, RefusalsBeforeTheRequestAndAnswersOtherThan102StoreNothing)
{
    // No default participant: an error box, the request form is not even shown.
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_INUTILIZACAO_PARTICIPANTE = NULL");
    form->btnInutilizar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "Favor preencher o Participante Default da Configuração de Nota Fiscal.");
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Error);
    EXPECT_EQ(pedidos, 0);
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_INUTILIZACAO_PARTICIPANTE = 10");

    // The form cancelled: nothing.
    dialogs.clear();
    confirmar = false;
    form->btnInutilizar->click();
    // The form was asked for this once; the step before never got that far.
    EXPECT_EQ(pedidos, 1);
    EXPECT_TRUE(dialogs.shown().empty());
    confirmar = true;

    // Note 1 (number 123, still unsent) lies in the range.
    inicial = 120;
    final_ = 125;
    // 120 to 125 encloses 123, so the overlap is found although neither end is the note's number.
    form->btnInutilizar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "Já existe Nota Fiscal criada nesse intervalo. \rFavor excluí-la caso não tenha sido "
                                  "enviada e enviar novamente a solicitação de inutilização.");
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);

    // A series that is not a number.
    dialogs.clear();
    // Back to a free number, leaving the series as the only thing wrong.
    inicial = final_ = 130;
    serie = QStringLiteral("A1");
    form->btnInutilizar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "'A1' não é um valor inteiro válido");
    // Without a service name the list covers all services, so it also vouches for the steps before
    // this one.
    EXPECT_TRUE(stub->recebidos().isEmpty());

    // An invalid company CNPJ is the component's error.
    dialogs.clear();
    serie = QStringLiteral("001");
    // Only the check digits differ from the valid 11.222.333/0001-81, and the message quotes the
    // number without its punctuation.
    exec("UPDATE empresa SET cnpj = '11.222.333/0001-00' WHERE id = 1");
    form->btnInutilizar->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "CNPJ: 11222333000100, inválido.");
    EXPECT_TRUE(stub->recebidos().isEmpty());
    exec("UPDATE empresa SET cnpj = '11.222.333/0001-81' WHERE id = 1");

    // The authority refuses: the answer is shown, nothing is stored.
    dialogs.clear();
    inutilizacaoResponde(241, QStringLiteral("Rejeição: Um número da faixa já foi utilizado"));
    form->btnInutilizar->click();
    // Exactly one request in the whole test: this is the first step to reach the authority.
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeInutilizacao")).size(), 1);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.lastText().contains("Um número da faixa já foi utilizado")) << dialogs.lastText().toStdString();
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("<cStat>241</cStat>"));
    EXPECT_TRUE(form->MemoDados->toPlainText().contains("cStat: 241"));
    EXPECT_EQ(faixas(), 0);
    // Still the fixture's own note alone, so a refused voiding leaves no placeholder note behind.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 1);
}

// Opens the console the way the voiding list does, checks which pages it shows, then runs a
// voiding from that second window.
TEST_F(InutilizacaoConsoleTest, TheVoidingListOpensTheConsoleWithOnlyItsVoidingPage)
{
    // Done before the list is used, since the list opens the console through what is registered
    // here.
    RegistrarConsoleNFe();
    TFrm_CadastroNF_Inutilizacao lista;
    // The new console is found by comparing the top-level windows before and after, so one that
    // was already open is not mistaken for it.
    const auto antes = QApplication::topLevelWidgets();
    lista.Inutilizar();
    TfrmIntegracaoNFe* aberto = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!antes.contains(w))
            if (auto* f = qobject_cast<TfrmIntegracaoNFe*>(w))
                aberto = f;
    ASSERT_NE(aberto, nullptr);
    EXPECT_EQ(aberto->TipoIntegracaoNF(), tiInutilizacao);
    QTabWidget* abas = aberto->pgcFuncionalidades;
    EXPECT_EQ(abas->currentWidget(), aberto->tsInutilizacao);
    // A page removed altogether would have index -1, which Qt also reports as not visible, so this
    // holds for hidden and removed pages alike.
    for (QWidget* oculta : {aberto->tsNFe, aberto->tsImportacao, aberto->tsAuxiliar})
        EXPECT_FALSE(abas->isTabVisible(abas->indexOf(oculta)));
    EXPECT_TRUE(abas->isTabVisible(abas->indexOf(aberto->tsInutilizacao)));
    EXPECT_EQ(aberto->btnInutilizar->text(), "Inutilizar Numeração");
    EXPECT_EQ(aberto->btnInutilizar->parentWidget(), aberto->tsInutilizacao);

    // Its button is the voiding; the settings it read are pointed back at the stand-in.
    vorq::TConfiguracoesNFe& cfg = DMFiscal().VorqNFe.ConfiguracoesNFe();
    // The file and the serial number are emptied so that the certificate given as bytes below is
    // the only one configured.
    cfg.Certificados().SetArquivoPFX(QString());
    cfg.Certificados().SetNumeroSerie(QString());
    cfg.Certificados().SetDadosPFX(zeltest::certificadosTeste().empresa.pfx);
    cfg.Certificados().SetSenha(zeltest::certificadosTeste().senha);
    cfg.Arquivos().SetIniServicos(tabela);
    cfg.WebServices().SetArquivoCA(zeltest::gravarCA(dir->path()));
    inutilizacaoResponde(102, QStringLiteral("Inutilizacao de numero homologado"), QStringLiteral("135240000009877"));
    // The hooks are static, so this window gets the same scripted form as the fixture's own:
    // series 001, number 130.
    aberto->btnInutilizar->click();
    EXPECT_TRUE(dialogs.lastText().startsWith("Inutilização homologada (série 1, número 130).\n"))
        << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(faixas(), 1);
    aberto->close();
}

// Checks how the typed document is classified, and that nothing of one query leaks into the next.
TEST_F(InutilizacaoConsoleTest, RegistryQueryTakesElevenDigitsAsACpfAndFourteenAsACnpj)
{
    // The same answer serves all the queries here, even the CPF one, so the checks on the document
    // look at the request and not at the reply.
    stub->roteiroFixo(QStringLiteral("NfeConsultaCadastro"),
                      {QStringLiteral("<retConsCad versao=\"2.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infCons>"
                                      "<verAplic>SP-CAD-1</verAplic><cStat>111</cStat>"
                                      "<xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>SP</UF>"
                                      "<CNPJ>11222333000181</CNPJ><dhCons>2024-03-15T10:00:00-03:00</dhCons>"
                                      "<cUF>35</cUF></infCons></retConsCad>")});
    // SetUp left the console in voiding mode; the registry query is run from the sending mode.
    form->SetTipoIntegracaoNF(tiEnvio);
    // The typed CPF is 14 characters long with its punctuation, as many as a CNPJ has digits, so
    // the choice only comes out right once the punctuation is removed.
    const struct {
        const char* digitado;
        const char* elemento;
    } casos[] = {{"123.456.789-09", "<CPF>12345678909</CPF>"}, {"11.222.333/0001-81", "<CNPJ>11222333000181</CNPJ>"}};
    int n = 0;
    for (const auto& k : casos) {
        perguntas.clear();
        respostas = {"SP", QString::fromUtf8(k.digitado)};
        form->btnConsCad->click();
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        // The empty last part shows that the second pass is not offered the state or the document
        // of the first.
        EXPECT_EQ(perguntas, (QStringList{"WebServices Consulta Cadastro |UF do Documento a ser Consultado:|",
                                          "WebServices Consulta Cadastro |Documento(CPF/CNPJ)|"}));
        const auto r = stub->recebidos(QStringLiteral("NfeConsultaCadastro"));
        ASSERT_EQ(r.size(), ++n);
        EXPECT_TRUE(r.last().dados.contains(k.elemento)) << r.last().dados.constData();
        EXPECT_TRUE(r.last().dados.contains("<UF>SP</UF>"));
    }
    // The last request was the CNPJ one, sent right after a CPF query on the same component.
    EXPECT_FALSE(stub->recebidos(QStringLiteral("NfeConsultaCadastro")).last().dados.contains("<CPF>"));
    EXPECT_EQ(form->pgRespostas->currentIndex(), 1);
    const QString dados = form->MemoDados->toPlainText();
    EXPECT_TRUE(dados.contains("Consulta Cadastro\nversao: 2.00\nverAplic: SP-CAD-1\ncStat: 111\n"
                               "xMotivo: Consulta cadastro com uma ocorrencia\nDhCons: "))
        << dados.toStdString();

    // An empty document after a CNPJ query sends no document of before.
    respostas = {"SP", ""};
    // An empty document does not stop the query: a third request goes out.
    form->btnConsCad->click();
    ASSERT_EQ(stub->recebidos(QStringLiteral("NfeConsultaCadastro")).size(), 3);
    EXPECT_FALSE(stub->recebidos(QStringLiteral("NfeConsultaCadastro")).last().dados.contains("11222333000181"));
    // Whatever the empty query showed is dropped, so the last check sees only boxes raised by the
    // cancelled one.
    dialogs.clear();

    // Cancel on the second box: nothing sent.
    respostas = {"SP"};
    // The single answer fills the state box and the document box finds the queue empty.
    form->btnConsCad->click();
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeConsultaCadastro")).size(), 3);
    EXPECT_TRUE(dialogs.shown().empty());
}
