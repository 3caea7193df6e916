// The console's operations for the company as recipient: the confirmation of the operation for a
// typed key, the withdrawn addressed-notes query and the distribution query, against the local
// stand-in of the tax authority.
#include "envio_fixture.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "nfe_services/ret_dist_dfe_int.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

// Carries the issuer's CNPJ, 99888777000166, from its seventh digit on. That differs from the
// company's 11222333000181, which makes the company the recipient.
const QString kChave = QStringLiteral("35240399888777000166550010000004561000004568");

// One text box as the console opened it; padrao is the value it held before any answer.
struct Pergunta {
    QString titulo, pergunta, padrao;
};

} // namespace

class ManifestoConsoleTest : public EnvioConsoleTest {
protected:
    void SetUp() override
    {
        EnvioConsoleTest::SetUp();
        // Written after the base has run, because it goes into the base's temporary directory; the
        // event request is checked against this schema.
        gravar(dir->file("schemas/envEvento_v1.00.xsd"), esquema("envEvento").toUtf8());
        // The hook is static, so the earlier one is kept and put back in TearDown.
        perguntar0 = TfrmIntegracaoNFe::PerguntarTexto();
        // Each box gets the next typed answer; an absent one (or "<cancel>") cancels it.
        TfrmIntegracaoNFe::PerguntarTexto() = [this](QWidget*, const QString& t, const QString& p, QString& v) {
            // Recorded before the cancel check, so a cancelled box is counted too.
            perguntas.append({t, p, v});
            // The cancel marker is not taken off the queue: every later box is cancelled as well
            // until a test assigns new answers.
            if (respostas.isEmpty() || respostas.first() == QLatin1String("<cancel>"))
                return false;
            v = respostas.takeFirst();
            return true;
        };
    }
    void TearDown() override
    {
        // The lambda points at this fixture and must not outlive it.
        TfrmIntegracaoNFe::PerguntarTexto() = perguntar0;
        EnvioConsoleTest::TearDown();
    }

    std::function<bool(QWidget*, const QString&, const QString&, QString&)> perguntar0;
    QList<Pergunta> perguntas;
    // Consumed from the front, one entry for each answered box.
    QStringList respostas;
};

// Runs a whole confirmation: three boxes, one signed event, then the result in the message box and
// in the panes.
TEST_F(ManifestoConsoleTest, ConfirmationSendsOnlyTheKeyDigitsToTheNationalEnvironmentAndShowsTheResult)
{
    stub->roteiroFixo(QStringLiteral("RecepcaoEvento"),
                      {zeltest::RetEnvEvento(128, QStringLiteral("Lote de Evento Processado"),
                                             {zeltest::RetEvento(kChave, 210200, 1, 135,
                                                                 QStringLiteral("Evento registrado e vinculado a NF-e"),
                                                                 QStringLiteral("891240000000077"))})});
    // The key has spaces at both ends and a dot after every four digits; the request must hold
    // just the 44 digits. Batch 7 differs from the offered 1, so a default sent by mistake would
    // show.
    respostas = {" 3524.0399.8887.7700.0166.5500.1000.0004.5610.0000.4568 ", "7", "11222333000181"};
    form->btnManifDestConfirmacao->click();

    const QString titulo = "WebServices Eventos: Manif. Destinatario - Conf. Operacao";
    // Stops here if a box is missing, as the entries are indexed below.
    ASSERT_EQ(perguntas.size(), 3);
    EXPECT_EQ(perguntas[0].titulo, titulo);
    EXPECT_EQ(perguntas[0].pergunta, "Chave da NF-e");
    EXPECT_EQ(perguntas[0].padrao, "");
    EXPECT_EQ(perguntas[1].pergunta, "Identificador de controle do Lote de envio do Evento");
    EXPECT_EQ(perguntas[1].padrao, "1");
    EXPECT_EQ(perguntas[2].titulo, titulo);
    EXPECT_EQ(perguntas[2].pergunta, "CNPJ ou o CPF do autor do Evento");

    const auto r = stub->recebidos(QStringLiteral("RecepcaoEvento"));
    ASSERT_EQ(r.size(), 1) << dialogs.texts().join("/").toStdString();
    EXPECT_TRUE(r[0].problemas.isEmpty()) << r[0].problemas.join("/").toStdString();
    EXPECT_EQ(r[0].assinaturasValidas, 1);
    const QByteArray d = r[0].dados;
    EXPECT_TRUE(d.contains("<idLote>7</idLote>")) << d.constData();
    // 91 is the national environment; the company's own state would be 35.
    EXPECT_TRUE(d.contains("<cOrgao>91</cOrgao>"));
    EXPECT_TRUE(d.contains(("<chNFe>" + kChave + "</chNFe>").toUtf8()));
    EXPECT_TRUE(d.contains("<tpEvento>210200</tpEvento>"));
    EXPECT_TRUE(d.contains("<CNPJ>11222333000181</CNPJ>"));

    // The first result, one field a line.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The message separates its fields with a bare carriage return, so that is what it is split
    // on.
    const QStringList linhas = dialogs.shown()[0].text.split('\r');
    // An exact count: a separator after the last field would add a fifteenth, empty line. It also
    // keeps the indexes up to 13 valid.
    ASSERT_EQ(linhas.size(), 14) << dialogs.lastText().toStdString();
    // Matched by position, so the order of the fields counts as well as their labels.
    const QStringList rotulos = {"Id: ",         "tpAmb: ",   "verAplic: ", "cOrgao: ",     "cStat: ",
                                 "xMotivo: ",    "chNFe: ",   "tpEvento: ", "xEvento: ",    "nSeqEvento: ",
                                 "CNPJDest: ",   "emailDest: ", "dhRegEvento: ", "nProt: "};
    for (int i = 0; i < rotulos.size(); ++i)
        EXPECT_TRUE(linhas[i].startsWith(rotulos[i])) << linhas[i].toStdString();
    EXPECT_EQ(linhas[4], "cStat: 135");
    EXPECT_EQ(linhas[6], "chNFe: " + kChave);
    EXPECT_EQ(linhas[7], "tpEvento: 210200");
    EXPECT_EQ(linhas[13], "nProt: 891240000000077");
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("<retEnvEvento"));
    // This pane holds the full SOAP reply, while MemoResp above shows the event result.
    EXPECT_TRUE(form->memoRespWS->toPlainText().contains("Envelope"));
    EXPECT_GT(form->WBResposta->topLevelItemCount(), 0);
    // Nothing of the company's notes changed.
    EXPECT_EQ(status(), "A");
    form->pgcFuncionalidades->setCurrentWidget(form->tsAuxiliar);
    // The inner tabs are looked up by object name; findChild returns null if that name changes.
    form->tsAuxiliar->findChild<QTabWidget*>("pgcAuxiliares")->setCurrentIndex(1);
    fotografar(QStringLiteral("console_manifesto"));
}

// Three ways to end without a request: a cancelled box, a batch number that cannot be converted,
// and a key that does not match the note in memory.
TEST_F(ManifestoConsoleTest, CancelABadBatchOrAKeyNotAmongTheLoadedNotesSendNothing)
{
    // Cancel on the second box ends without a word.
    respostas = {kChave, "<cancel>"};
    form->btnManifDestConfirmacao->click();
    // The third box is never opened once the second is cancelled.
    EXPECT_EQ(perguntas.size(), 2);
    EXPECT_TRUE(dialogs.shown().empty());

    // A batch that is not a whole number stops before anything is sent.
    respostas = {kChave, "lote1", "11222333000181"};
    form->btnManifDestConfirmacao->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "'lote1' não é um valor inteiro válido");
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Error);

    // Right after another note was loaded (as the DANFE preview leaves it) the key is refused.
    dialogs.clear();
    // Leaves one note in the component whose key is not kChave, the condition for the refusal
    // below.
    notaAssinada();
    respostas = {kChave, "1", "11222333000181"};
    form->btnManifDestConfirmacao->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "Não existe NFe com a chave [" + kChave + "] carregada");
    // The refusal neither drops the loaded note nor adds one for the typed key.
    EXPECT_EQ(DMFiscal().VorqNFe.NotasFiscais().Count(), 1);
    // Checked once at the end, for all three attempts and all services.
    EXPECT_TRUE(stub->recebidos().isEmpty());
}

// The boxes are still asked in full, and only then does the operation end with a message instead
// of a request.
TEST_F(ManifestoConsoleTest, AddressedNotesEndWithTheWithdrawnServiceAfterTheFourBoxes)
{
    // The two indicators are answered with 1 where the boxes offer 0.
    respostas = {"11222333000181", "1", "1", "0"};
    form->btnNfeDestinadas->click();
    ASSERT_EQ(perguntas.size(), 4);
    const QStringList esperadas = {"CNPJ do destinatário da NFe", "Indicador de NF-e consultada",
                                   "Indicador do Emissor da NF-e", "Último NSU recebido pela Empresa"};
    // Only the CNPJ box opens empty; the other three start at 0.
    const QStringList padroes = {"", "0", "0", "0"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(perguntas[i].titulo, "WebServices Consulta NFe Destinadas");
        EXPECT_EQ(perguntas[i].pergunta, esperadas[i]);
        EXPECT_EQ(perguntas[i].padrao, padroes[i]);
    }
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "Após 02/05/2017 o Web Service ConsultaNFeDest foi desativado pela SEFAZ.\r"
                                  "Favor utilizar o método DistribuicaoDFe.");
    EXPECT_TRUE(stub->recebidos().isEmpty());
    EXPECT_TRUE(form->MemoResp->toPlainText().isEmpty());
}

// Covers both forms of the distribution request and the conversion error that stops it before
// sending.
TEST_F(ManifestoConsoleTest, DistributionAsksForTheSpecificNSUOrAfterTheLastOne)
{
    const QByteArray resumo = "<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>" +
                              kChave.toUtf8() +
                              "</chNFe><CNPJ>99888777000166</CNPJ><xNome>Fornecedor</xNome><IE>1</IE>"
                              "<dhEmi>2024-03-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>10.00</vNF>"
                              "<digVal>abc=</digVal><dhRecbto>2024-03-10T10:01:00-03:00</dhRecbto>"
                              "<nProt>135240000000001</nProt><cSitNFe>1</cSitNFe></resNFe>";
    // Two answers, used in order: the first click gets 138 with one document, the second gets 137
    // with none.
    stub->roteiroFixo(QStringLiteral("NFeDistribuicaoDFe"),
                      {zeltest::RetDistDFeInt(138, QStringLiteral("Documento localizado"),
                                              {zeltest::DocZip("000000000000042", "resNFe_v1.01.xsd", resumo)}),
                       zeltest::RetDistDFeInt(137, QStringLiteral("Nenhum documento localizado"))});

    // Both numbers are given, and the specific one wins: 42 goes out padded to 15 digits as
    // 000000000000042, with no distNSU group.
    respostas = {"35", "11222333000181", "000000000000010", "42"};
    form->btnDistribuicaoDFe->click();
    ASSERT_EQ(perguntas.size(), 4);
    const QStringList esperadas = {"Código da UF do Autor", "CNPJ/CPF do interessado no DF-e",
                                   "Último NSU recebido pelo ator", "NSU específico"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(perguntas[i].titulo, "WebServices Distribuição Documentos Fiscais");
        EXPECT_EQ(perguntas[i].pergunta, esperadas[i]);
        EXPECT_EQ(perguntas[i].padrao, "");
    }
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    auto r = stub->recebidos(QStringLiteral("NFeDistribuicaoDFe"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].dados.contains("<consNSU><NSU>000000000000042</NSU></consNSU>")) << r[0].dados.constData();
    EXPECT_FALSE(r[0].dados.contains("distNSU"));
    EXPECT_TRUE(r[0].dados.contains("<cUFAutor>35</cUFAutor>"));
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("<cStat>138</cStat>"));
    // The database is not touched by it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 1);

    // Without a specific NSU: the documents after the last one; 137 is no failure.
    perguntas.clear();
    // With the specific number empty the request switches to distNSU, and 10 is padded to
    // 000000000000010.
    respostas = {"35", "11222333000181", "10", ""};
    form->btnDistribuicaoDFe->click();
    // No box is shown for 137: having nothing new is a normal answer.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    r = stub->recebidos(QStringLiteral("NFeDistribuicaoDFe"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[1].dados.contains("<distNSU><ultNSU>000000000000010</ultNSU></distNSU>")) << r[1].dados.constData();
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("<cStat>137</cStat>"));

    // A UF code that is not a number stops before the request.
    respostas = {"SP", "11222333000181", "10", ""};
    form->btnDistribuicaoDFe->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "'SP' não é um valor inteiro válido");
    // Still the two earlier requests, so the bad code sent nothing.
    EXPECT_EQ(stub->recebidos(QStringLiteral("NFeDistribuicaoDFe")).size(), 2);
}

// Feeds the console two hostile documents inside otherwise normal answers, then checks what
// reached the screen and the disk.
TEST_F(ManifestoConsoleTest, DistributedDocumentsAreReadWithoutEntitiesAndWithinTheSizeBound)
{
    // A document naming a local file as an external entity: its content never comes in.
    const QString segredo = dir->file("segredo.txt");
    gravar(segredo, "CONTEUDO-SECRETO");
    // The entity stands in xNome, so a parser that expanded it would put the file's text into the
    // document's data.
    const QByteArray comEntidade = "<?xml version=\"1.0\"?><!DOCTYPE resNFe [<!ENTITY x SYSTEM \"file://" +
                                   segredo.toUtf8() +
                                   "\">]><resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>" +
                                   kChave.toUtf8() + "</chNFe><xNome>&x;</xNome></resNFe>";
    // A document that unpacks beyond the bound of one document.
    const QByteArray enorme(VorqUtil::LimiteDescompactacao + 1024, ' ');
    // The second document is a long run of spaces: it compresses to very little, so its size only
    // shows while it is being unpacked.
    const struct {
        QString docZip;
    } casos[] = {{zeltest::DocZip("000000000000043", "resNFe_v1.01.xsd", comEntidade)},
                 {zeltest::DocZip("000000000000044", "resNFe_v1.01.xsd", "<resNFe>" + enorme + "</resNFe>")}};
    int n = 0;
    // Boxes are cleared on each pass, so after the loop only those of the last case remain. The
    // oversized document must therefore stay last for the final check.
    for (const auto& k : casos) {
        dialogs.clear();
        stub->roteiroFixo(QStringLiteral("NFeDistribuicaoDFe"),
                          {zeltest::RetDistDFeInt(138, QStringLiteral("Documento localizado"), {k.docZip})});
        respostas = {"35", "11222333000181", "", "43"};
        form->btnDistribuicaoDFe->click();
        ASSERT_EQ(stub->recebidos(QStringLiteral("NFeDistribuicaoDFe")).size(), ++n);
        // The answer itself is still shown, even when the document inside it cannot be loaded.
        EXPECT_TRUE(form->MemoResp->toPlainText().contains("<cStat>138</cStat>"));
        EXPECT_FALSE(form->MemoResp->toPlainText().contains("CONTEUDO-SECRETO"));
        EXPECT_FALSE(form->memoRespWS->toPlainText().contains("CONTEUDO-SECRETO"));
        // Looks at the XML files under the test directory as well, since expanded text could be
        // saved without appearing in a pane.
        for (const QString& f : arquivosSob(dir->path(), "*.xml"))
            EXPECT_FALSE(ler(f).contains("CONTEUDO-SECRETO")) << f.toStdString();
    }
    // The oversized document is reported, not loaded.
    ASSERT_FALSE(dialogs.shown().empty());
    // Matches one word of the message, so the rest of its wording may change.
    EXPECT_TRUE(dialogs.lastText().contains("limite")) << dialogs.lastText().toStdString();
}
