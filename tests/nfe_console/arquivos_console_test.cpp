// The console's outputs of the note (DANFE preview and print, PDF, XML and TXT files, e-mail
// through the TLS mail sink), the NF-e file viewer and the import of NF-e files into the note
// tables, on the real database and the real DANFE.
#include "envio_fixture.h"

#include "app/config/codifica.h"
#include "app/config/configuracao.h"
#include "app/db/dm_bd.h"
#include "fiscal/importacao_nfe.h"
#include "nfe_console/arquivos_nfe.h"
#include "nfe_console/xml_autorizados.h"
#include "fiscal/forms/frm_cadastro_nf_nf.h"
#include "fiscal/forms/frm_importacao_nfe.h"
#include "nfe_console/forms/registrar_console.h"
#include "support/assinatura_teste.h"
#include "support/idas_e_voltas.h"
#include "support/notas_adulteradas.h"
#include "support/tls_server.h"
#include "platform/sys/system.h"

#include <sys/stat.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

// The start of the notice that signers' authorities go unchecked while none are named.
const QString kAvisoSemLista = QStringLiteral("A autoridade certificadora do assinante não foi conferida");

QTreeWidgetItem* filho(QTreeWidgetItem* pai, const QString& texto)
{
    for (int i = 0; pai && i < pai->childCount(); ++i)
        if (pai->child(i)->text(0) == texto)
            return pai->child(i);
    return nullptr;
}

QStringList textos(QTreeWidgetItem* pai)
{
    QStringList r;
    for (int i = 0; pai && i < pai->childCount(); ++i)
        r << pai->child(i)->text(0);
    return r;
}

} // namespace

class ArquivosConsoleTest : public EnvioConsoleTest {
protected:
    void SetUp() override
    {
        EnvioConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        DMFiscal().VorqNFe.Configuracoes().Arquivos().SetPathSalvar(dir->file("docs"));
        QDir().mkpath(dir->file("docs"));
        escolherOriginal = TfrmIntegracaoNFe::EscolherArquivo();
        perguntarOriginal = TfrmIntegracaoNFe::PerguntarTexto();
        TfrmIntegracaoNFe::EscolherArquivo() = [this](QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo& e) {
            escolhas << e;
            return arquivoEscolhido;
        };
        TfrmIntegracaoNFe::PerguntarTexto() = [this](QWidget*, const QString& t, const QString& p, QString& v) {
            perguntas << t + "|" + p;
            if (respostas.isEmpty())
                return false;
            v = respostas.takeFirst();
            return true;
        };
        vorq::TVorqNFeDANFeRL::InstalarSaidaImpressao(
            [this](const zel::report::Documento&, bool, const QString&, int) {
                ++impressoes;
                canceladaAoImprimir << DMFiscal().VorqNFeDANFeRL.NFeCancelada;
            });
    }
    void TearDown() override
    {
        if (escolherOriginal)
            TfrmIntegracaoNFe::EscolherArquivo() = escolherOriginal;
        if (perguntarOriginal)
            TfrmIntegracaoNFe::PerguntarTexto() = perguntarOriginal;
        EnvioConsoleTest::TearDown();
    }

    // The note's signed XML as the console keeps it in its NF-e folder, and its key.
    QString gravarArquivoNota()
    {
        vorq::NotaFiscal& n = notaAssinada();
        chave = n.NFe().infNFe.ID.mid(3);
        exec("UPDATE NOTA_FISCAL SET NFE_CHAVE = :C WHERE NFE_ID = 1", {{"C", chave}});
        form->edtChave->setText(chave);
        const QString arquivo = dir->file("docs/" + chave + "-nfe.xml");
        gravar(arquivo, n.XMLAssinado());
        return arquivo;
    }

    std::function<QString(QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo&)> escolherOriginal;
    std::function<bool(QWidget*, const QString&, const QString&, QString&)> perguntarOriginal;
    QString arquivoEscolhido;
    QList<TfrmIntegracaoNFe::TEscolhaArquivo> escolhas;
    QStringList perguntas, respostas;
    QList<bool> canceladaAoImprimir;
    QString chave;
};

// ------------------------------------------------------------------------------ DANFE and files

TEST_F(ArquivosConsoleTest, PreviewStoresTheKeyOnceAndPrintsWithoutSending)
{
    form->btnPrevisualizar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    const QString guardada = scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_ID = 1").toString();
    ASSERT_EQ(guardada.size(), 44);
    EXPECT_EQ(form->edtChave->text(), guardada);
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(status(), "A");

    // A second preview keeps the key shown and stored, though the new signature has another cNF.
    form->btnPrevisualizar->click();
    EXPECT_EQ(scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), guardada);
    EXPECT_EQ(form->edtChave->text(), guardada);
    EXPECT_EQ(impressoes, 2);
    EXPECT_TRUE(stub->recebidos(QStringLiteral("NfeAutorizacao")).isEmpty());
}

TEST_F(ArquivosConsoleTest, GerarNFeWritesTheSignedFileAndShowsIt)
{
    form->btnGerarNFE->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const QString texto = dialogs.lastText();
    ASSERT_TRUE(texto.startsWith("Arquivo gerado em: ")) << texto.toStdString();
    const QString arquivo = texto.mid(QStringLiteral("Arquivo gerado em: ").size());
    EXPECT_TRUE(ler(arquivo).contains("<Signature")) << arquivo.toStdString();
    EXPECT_TRUE(form->MemoDados->toPlainText().contains(texto));
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("<infNFe"));
    EXPECT_EQ(form->pgRespostas->currentIndex(), 1);
    EXPECT_EQ(impressoes, 0);   // normal emission: no DANFE
    EXPECT_EQ(form->edtChave->text().size(), 44);
}

TEST_F(ArquivosConsoleTest, PrintChecksTheFileAndMarksACancelledNoteOnlyWhilePrinting)
{
    arquivoEscolhido = gravarArquivoNota();

    // Two notes in one file, and a file of another note, are refused.
    const QString duas = dir->file("docs/duas.xml");
    gravar(duas, ler(arquivoEscolhido) + ler(arquivoEscolhido));
    const QString outra = dir->file("docs/outra.xml");
    gravar(outra, ler(arquivoEscolhido));
    const struct {
        QString arquivo, chaveTela, mensagem;
    } casos[] = {{duas, chave, "O XML deverá possuir uma Nota Fiscal."},
                 {outra, QString(44, '9'), "O XML não pertence a esta Nota Fiscal."}};
    for (const auto& c : casos) {
        dialogs.clear();
        arquivoEscolhido = c.arquivo;
        form->edtChave->setText(c.chaveTela);
        form->btnImprimir->click();
        EXPECT_EQ(dialogs.lastText(), c.mensagem);
    }
    EXPECT_EQ(impressoes, 0);

    arquivoEscolhido = dir->file("docs/" + chave + "-nfe.xml");
    form->edtChave->setText(chave);
    nota1("NFE_STATUS = 'C'");
    dialogs.clear();
    form->btnImprimir->click();
    nota1("NFE_STATUS = 'F'");
    form->btnImprimir->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(canceladaAoImprimir, (QList<bool>{true, false}));
    EXPECT_FALSE(DMFiscal().VorqNFeDANFeRL.NFeCancelada);

    // Cancelling the dialog prints nothing.
    arquivoEscolhido.clear();
    form->btnImprimir->click();
    EXPECT_EQ(impressoes, 2);
}

TEST_F(ArquivosConsoleTest, GerarPDFWritesTheDanfeOfTheChosenFile)
{
    arquivoEscolhido = gravarArquivoNota();
    form->edtPathPDF->setText(dir->file("pdf"));
    form->btnGerarPDF->click();
    const QStringList pdfs = arquivosSob(dir->file("pdf"), "*.pdf");
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs[0].endsWith(chave + "-nfe.pdf")) << pdfs[0].toStdString();
    EXPECT_TRUE(ler(pdfs[0]).startsWith("%PDF"));
    // The user is told where it went, in a box and in "Dados".
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Information);
    EXPECT_EQ(dialogs.lastText(), "PDF do DANFE gerado com sucesso!\nArquivo: " + QDir::toNativeSeparators(pdfs[0]));
    EXPECT_TRUE(form->MemoDados->toPlainText().split('\n').contains("Arquivo gerado em: " +
                                                                     QDir::toNativeSeparators(pdfs[0])));
    const QString pasta = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        QFile::copy(pdfs[0], pasta + "/danfe_console.pdf");
    }

    // No folder set: the "PDF" folder of the user's documents, never the log folder; the message
    // says where.
    zel::sys::setUserDocumentsDir(dir->file("documentos"));
    form->edtPathPDF->clear();
    dialogs.clear();
    form->btnGerarPDF->click();
    zel::sys::setUserDocumentsDir(QString());
    const QStringList nosDocumentos = arquivosSob(dir->file("documentos/PDF"), "*.pdf");
    ASSERT_EQ(nosDocumentos.size(), 1) << dialogs.lastText().toStdString();
    EXPECT_EQ(dialogs.texts(),
              QStringList{"PDF do DANFE gerado com sucesso!\nArquivo: " + QDir::toNativeSeparators(nosDocumentos[0])});
    form->edtPathPDF->setText(dir->file("pdf"));

    // Cancelled: no file, nothing written, nothing said.
    QDir(dir->file("pdf")).removeRecursively();
    arquivoEscolhido.clear();
    dialogs.clear();
    form->btnGerarPDF->click();
    EXPECT_TRUE(arquivosSob(dir->file("pdf"), "*.pdf").isEmpty());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
}

TEST_F(ArquivosConsoleTest, PrintPdfAndMailUseTheAuthorisedXmlKept)
{
    // "Salvar Arquivos em Pastas Separadas" off, as run.sh leaves it.
    DMFiscal().VorqNFe.ConfiguracoesNFe().Arquivos().Salvar = false;
    roteiroLote({protocolo(100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135240000000444"))});
    form->btnCriarEnviar->click();
    ASSERT_EQ(status(), "F") << dialogs.lastText().toStdString();
    chave = form->edtChave->text();
    // The file went missing: it is written again from the database.
    ASSERT_TRUE(QFile::remove(XMLAutorizados::CaminhoNFeProc(chave)));
    impressoes = 0;
    dialogs.clear();

    // No file to look for: the print and the PDF take the authorised XML, with its protocol.
    form->btnImprimir->click();
    EXPECT_EQ(impressoes, 1);
    form->edtPathPDF->setText(dir->file("pdf"));
    form->btnGerarPDF->click();
    EXPECT_TRUE(escolhas.isEmpty());
    const QStringList pdfs = arquivosSob(dir->file("pdf"), "*.pdf");
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList{"PDF do DANFE gerado com sucesso!\nArquivo: " + QDir::toNativeSeparators(pdfs[0])});
    dialogs.clear();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdfs[0], QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("135240000000444"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("NÃO ENVIADA"))) << texto.toStdString();
    const QString pasta = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        QFile::remove(pasta + "/danfe_autorizada.pdf");
        QFile::copy(pdfs[0], pasta + "/danfe_autorizada.pdf");
    }

    // The mail carries it too, though the NF-e folder holds nothing.
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    zeltest::SmtpSink sink(certs);
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_EMAIL_HOST = '127.0.0.1', PNF_EMAIL_PORT = :P, "
         "PNF_EMAIL_USERNAME = 'loja@zelmora.com.br', PNF_EMAIL_SSL = 'S', PNF_EMAIL_CORPO = 'Segue a nota fiscal.'",
         {{"P", QString::number(sink.porta())}});
    DM_Bd().Configuracao().emailArquivoCa = zeltest::gravarCA(dir->path());
    exec("UPDATE clientes_fornecedores_colaboradores SET email1 = 'cliente@exemplo.com.br' WHERE id = 10");
    ASSERT_FALSE(QFile::exists(ArquivosNFe::ArquivoXMLNota(1, chave)));
    form->btnEnviarEmail->click();
    // The mail sent is told: to whom, with what attached.
    EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().startsWith(QString::fromUtf8("E-mail enviado para cliente@exemplo.com.br. Anexos: ")))
        << dialogs.lastText().toStdString();
    const auto msgs = sink.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_TRUE(msgs[0].dados.contains("name=\"" + chave.toLatin1() + "-nfe.xml\""));
}

// The kept authorised document is printed, made a PDF and mailed only when it holds, as a chosen
// file is: the table of tampered documents, and a note that holds wrapped in the protocol of
// another digest. The clerk is told why; nothing is printed, written or sent.
TEST_F(ArquivosConsoleTest, PrintPdfAndMailRefuseADocumentThatDoesNotHold)
{
    nota1("NFE_STATUS = 'F'");
    form->edtPathPDF->setText(dir->file("pdf"));
    QList<zeltest::NotaAdulterada> casos = notasAdulteradas(1300);
    zeltest::NotaAdulterada outra = casos.first();
    outra.nome = "protocolo de outro digest";
    outra.xml.replace(("<digVal>" + digValDe(outra) + "</digVal>").toUtf8(),
                      QByteArray("<digVal>T3V0cm8gcmVzdW1vIHF1YWxxdXI=</digVal>"));
    outra.erro = QStringLiteral("O resumo da assinatura (DigestValue) do XML não é o que a SEFAZ autorizou");
    casos << outra;
    for (const zeltest::NotaAdulterada& caso : casos) {
        SCOPED_TRACE(caso.nome);
        listaDeAC(caso);
        exec("DELETE FROM NOTA_FISCAL_XML");
        XMLAutorizados::GuardarNFeProc(1, caso.chave, QStringLiteral("135240000000001"), caso.xml);
        form->edtChave->setText(caso.chave);
        impressoes = 0;
        QDir(dir->file("pdf")).removeRecursively();
        dialogs.clear();
        form->btnImprimir->click();
        form->btnGerarPDF->click();
        if (caso.erro.isEmpty()) {
            EXPECT_EQ(impressoes, 1) << dialogs.texts().join(" | ").toStdString();
            EXPECT_EQ(arquivosSob(dir->file("pdf"), "*.pdf").size(), 1);
            continue;
        }
        form->btnEnviarEmail->click();
        ASSERT_EQ(dialogs.shown().size(), 3u) << dialogs.texts().join(" | ").toStdString();
        for (const auto& d : dialogs.shown()) {
            EXPECT_EQ(d.icon, zel::ui::Icon::Warning);
            EXPECT_TRUE(d.text.contains(QString(caso.erro).remove(QRegularExpression("^Erro: ")))) << d.text.toStdString();
        }
        EXPECT_EQ(impressoes, 0);
        EXPECT_TRUE(arquivosSob(dir->file("pdf"), "*.pdf").isEmpty());
    }
    EXPECT_TRUE(escolhas.isEmpty());
}

TEST_F(ArquivosConsoleTest, GerarTXTRefusesABatchWithoutDigitsAndWritesTheLayoutFile)
{
    respostas = {"123", "abc"};
    form->btnGerarTXT->click();
    EXPECT_EQ(perguntas, (QStringList{"WebServices Enviar|Numero da Nota", "WebServices Enviar|Numero do Lote"}));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "Número do Lote inválido.");
    EXPECT_FALSE(QFile::exists(dir->file("docs/NFe.TXT")));

    // Cancel on the second box ends quietly.
    dialogs.clear();
    respostas = {"123"};
    form->btnGerarTXT->click();
    EXPECT_TRUE(dialogs.shown().empty());

    // The typed number is the note's number (note 1 is number 123), not its identifier.
    respostas = {"123", "7"};
    form->btnGerarTXT->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    const QByteArray txt = ler(dir->file("docs/NFe.TXT"));
    EXPECT_TRUE(txt.contains("NOTA FISCAL|1\r\n")) << txt.left(60).toStdString();
    EXPECT_TRUE(txt.contains("|123|")) << txt.left(400).toStdString();
}

// "Gerar TXT" finds the note by its number among the company's own notes; a number in two series
// asks which; a number or series no note has is refused and writes nothing.
TEST_F(ArquivosConsoleTest, GerarTXTFindsTheNoteByNumberAndSeries)
{
    // Note 8 is number 123 of series 2; note 9 a supplier's imported number 456. No note has
    // number 1, the identifier of note 1.
    exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_CFOP, NFE_MOD, NFE_SERIE, NFE_NNF, "
         "NFE_DEMI, NFE_TIPO_CADASTRO) SELECT 8, 'A', 1, 10, 5102, '55', '2', '000000123', '2024-03-15', 'M' UNION ALL "
         "SELECT 9, 'A', 0, 10, 1102, '55', '1', '000000456', '2024-03-15', 'I'");
    const struct {
        QStringList respostas;
        QString aviso;      // empty: the TXT is written
        QStringList perguntas;
    } casos[] = {
        {{"1", "7"}, "Nota Fiscal número 1 não encontrada.", {"Numero da Nota", "Numero do Lote"}},
        {{"999", "7"}, "Nota Fiscal número 999 não encontrada.", {"Numero da Nota", "Numero do Lote"}},
        {{"456", "7"}, "Nota Fiscal número 456 não encontrada.", {"Numero da Nota", "Numero do Lote"}},
        {{"123", "7", "3"}, "Nota Fiscal número 123 série 3 não encontrada.",
         {"Numero da Nota", "Numero do Lote", "Série da Nota"}},
        {{"123", "7", "1"}, "", {"Numero da Nota", "Numero do Lote", "Série da Nota"}},
        {{"123", "7"}, "", {"Numero da Nota", "Numero do Lote", "Série da Nota"}},   // series box cancelled
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respostas.join(' ').toStdString());
        QFile::remove(dir->file("docs/NFe.TXT"));
        dialogs.clear();
        perguntas.clear();
        respostas = c.respostas;
        form->btnGerarTXT->click();
        QStringList esperadas;
        for (const QString& p : c.perguntas)
            esperadas << "WebServices Enviar|" + p;
        EXPECT_EQ(perguntas, esperadas);
        const bool escrito = QFile::exists(dir->file("docs/NFe.TXT"));
        const bool cancelado = c.perguntas.size() > c.respostas.size();
        if (!c.aviso.isEmpty()) {
            EXPECT_EQ(dialogs.lastText(), c.aviso);
            EXPECT_FALSE(escrito);
        } else if (cancelado) {
            EXPECT_TRUE(dialogs.shown().empty());
            EXPECT_FALSE(escrito);
        } else {
            EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
            ASSERT_TRUE(escrito);
            // note 1: number 123 of series 1
            const QByteArray txt = ler(dir->file("docs/NFe.TXT"));
            EXPECT_TRUE(txt.contains("|123|")) << txt.left(400).toStdString();
        }
    }
}

TEST_F(ArquivosConsoleTest, SlipsOfANoteWithoutOpenInstalmentsSayWhyNothingIsPrinted)
{
    const QString aviso = "Nenhum boleto foi impresso: a Nota Fiscal não possui parcela em aberto com boleto.";
    int conta = -1;
    EXPECT_TRUE(ArquivosNFe::LancamentosBoleto(1, conta).isEmpty());
    EXPECT_EQ(conta, 0);
    form->btnGerarBoleto->click();
    EXPECT_EQ(dialogs.texts(), QStringList{aviso});
    // A cancelled note's slip instalments are no longer open: the same word, nothing printed.
    exec("INSERT INTO contas_pagar_receber (id, tipo, CPR_NFE_ID) VALUES (4, 'Receita', 1)");
    exec("INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, status, crp_boleto, "
         "crp_id_conta) VALUES (41, 4, 1, 'Cancelado NF', 'S', 3)");
    exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'C' WHERE NFE_ID = 1");
    dialogs.clear();
    form->btnGerarBoleto->click();
    EXPECT_EQ(dialogs.texts(), QStringList{aviso});
    EXPECT_EQ(scalar("SELECT crp_nosso_numero IS NULL FROM contas_pagar_receber_parcelas WHERE id = 41").toInt(), 1);

    // Only open instalments marked for slips count; the first gives the cash account.
    exec("INSERT INTO contas_pagar_receber (id, tipo, CPR_NFE_ID) VALUES (5, 'Receita', 1), (6, 'Receita', 2)");
    exec("INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, status, crp_boleto, "
         "crp_id_conta) VALUES (51, 5, 1, 'Aberta', 'S', 3), (52, 5, 2, 'Aberta', 'S', 4), "
         "(53, 5, 3, 'Paga', 'S', 3), (54, 5, 4, 'Aberta', 'N', 3), (61, 6, 1, 'Aberta', 'S', 3)");
    EXPECT_EQ(ArquivosNFe::LancamentosBoleto(1, conta), (QStringList{"51", "52"}));
    EXPECT_EQ(conta, 3);
}

// ------------------------------------------------------------------------------ e-mail

TEST_F(ArquivosConsoleTest, EmailChecksStatusKeyAndFileBeforeAnything)
{
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    zeltest::SmtpSink sink(certs);
    const struct {
        const char* status;
        QString chaveTela;
        QString mensagem;
    } casos[] = {
        {"A", QString(44, '1'), "A Nota Fiscal deverá possuir \"Status\" \"Fechada\" para enviar por email."},
        {"F", QString(), "A Nota Fiscal deverá possuir chave para enviar por email."},
    };
    for (const auto& c : casos) {
        dialogs.clear();
        nota1(QStringLiteral("NFE_STATUS = '%1'").arg(QLatin1String(c.status)));
        form->edtChave->setText(c.chaveTela);
        form->btnEnviarEmail->click();
        EXPECT_EQ(dialogs.lastText(), c.mensagem);
    }
    dialogs.clear();
    nota1("NFE_STATUS = 'F', NFE_CHAVE = '" + QString(44, '1') + "'");
    form->edtChave->setText(QString(44, '1'));
    form->btnEnviarEmail->click();
    EXPECT_TRUE(dialogs.lastText().startsWith("O Arqquivo XML [")) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().endsWith(QString(44, '1') + "-nfe.xml] não existe na pasta. Favor verificar."));
    EXPECT_TRUE(sink.mensagens().isEmpty());
}

TEST_F(ArquivosConsoleTest, EmailSendsXmlAndDanfeToTheCustomerOverTls)
{
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    zeltest::SmtpSink sink(certs);
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_EMAIL_HOST = '127.0.0.1', PNF_EMAIL_PORT = :P, "
         "PNF_EMAIL_USERNAME = 'loja@zelmora.com.br', PNF_EMAIL_PASSWORD = :S, PNF_EMAIL_SSL = 'S', "
         "PNF_EMAIL_TSL = 'N', PNF_EMAIL_IS_HTML = 'N', PNF_EMAIL_CORPO = 'Segue a nota fiscal @NUMERO.'",
         {{"P", QString::number(sink.porta())}, {"S", TUtil::Codifica("C", "s3nha-do-smtp")}});
    // After the cipher, which may keep a new key in the settings and reload them.
    DM_Bd().Configuracao().emailArquivoCa = zeltest::gravarCA(dir->path());
    exec("UPDATE clientes_fornecedores_colaboradores SET email1 = 'cliente@exemplo.com.br', email_fiscal = NULL, "
         "email_financeiro = '' WHERE id = 10");
    nota1("NFE_STATUS = 'F'");
    // The note's file where the console looks for it: the NF-e folder for the list's row.
    const QString noPasta = gravarArquivoNota();
    const QString arquivo = ArquivosNFe::ArquivoXMLNota(1, chave);
    QDir().mkpath(QFileInfo(arquivo).path());
    if (!QFile::exists(arquivo))
        ASSERT_TRUE(QFile::copy(noPasta, arquivo)) << arquivo.toStdString();
    form->edtPathPDF->setText(dir->file("pdf"));
    // The note list behind the console on another note: the message is of the console's note.
    exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_NNF, NFE_SERIE, NFE_MOD) VALUES (2, 'A', '000000999', '1', '55')");
    zel::db::DataSet& lista = *DMPesquisaFiscal().cdsNotaFiscal;
    lista.close();
    lista.open();
    ASSERT_TRUE(lista.locate("NFE_ID", 2));

    form->btnEnviarEmail->click();
    // The mail sent is told: to whom, with what attached.
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().startsWith(QString::fromUtf8("E-mail enviado para cliente@exemplo.com.br. Anexos: ")))
        << dialogs.lastText().toStdString();
    auto msgs = sink.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_EQ(msgs[0].destinatarios, (QList<QByteArray>{"<cliente@exemplo.com.br>"}));
    EXPECT_EQ(msgs[0].usuario, "loja@zelmora.com.br");
    EXPECT_EQ(msgs[0].senha, "s3nha-do-smtp");
    const QByteArray& dados = msgs[0].dados;
    EXPECT_TRUE(dados.contains("Nota Fiscal - 000000123")) << dados.left(600).toStdString();
    // The body's placeholders filled with the console's note (the text goes in base64).
    EXPECT_TRUE(dados.contains(QByteArray("Segue a nota fiscal 000000123.").toBase64())) << dados.left(1500).toStdString();
    EXPECT_TRUE(dados.contains("name=\"" + chave.toLatin1() + "-nfe.xml\""));
    EXPECT_TRUE(dados.contains("name=\"" + chave.toLatin1() + "-nfe.pdf\""));
    EXPECT_FALSE(dados.toLower().contains("\ncc:"));
    EXPECT_FALSE(dados.contains("s3nha-do-smtp"));
    // The password does not stay in the shared mail component.
    EXPECT_TRUE(DMFiscal().VorqMail.Smtp.senha.isEmpty());

    // Fiscal and financial addresses are copied (the fiscal one is then the recipient, whole
    // however long: its column holds 255).
    const QByteArray fiscal = "departamento.fiscal.e.contabil@filial-sao-paulo.exemplo.com.br";
    exec("UPDATE clientes_fornecedores_colaboradores SET email_fiscal = :F, "
         "email_financeiro = 'financeiro@exemplo.com.br' WHERE id = 10",
         {{"F", QString::fromLatin1(fiscal)}});
    form->btnEnviarEmail->click();
    msgs = sink.mensagens();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_EQ(msgs[1].destinatarios, (QList<QByteArray>{"<" + fiscal + ">", "<financeiro@exemplo.com.br>"}));
}

// ------------------------------------------------------------------------------ file viewer

TEST_F(ArquivosConsoleTest, ViewerShowsATxtNoteAsATreeAndRefusesAnInvalidFile)
{
    itemBens(2, 1, 2, {{"NFI_PIS_CST", "03"}, {"NFI_PIS_QBCPROD", 10}, {"NFI_PIS_VALIQPROD", 0.5}});
    {
        vorq::TNotasFiscais& n = DMFiscal().VorqNFe.NotasFiscais();
        n.Clear();
        MontarNFe(n, 1, {1, 0});
        n.GravarTXT(dir->file("nota.txt"));
        n.Clear();
    }
    const QStringList antes = arquivosSob(dir->path(), "*.xml");
    arquivoEscolhido = dir->file("nota.txt");
    form->btnImportarXML->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(arquivosSob(dir->path(), "*.xml"), antes);   // only shown, nothing written
    EXPECT_EQ(escolhas.last().filtro, "Arquivos NFE (*-nfe.xml *-procNFe.xml);;Arquivos XML (*.xml);;Arquivos TXT "
                                      "(*.txt);;Todos os Arquivos (*)");
    EXPECT_EQ(form->pgRespostas->currentIndex(), 3);
    // A TXT note carries no signature: the viewer says so above it.
    ASSERT_EQ(form->trvwNFe->topLevelItemCount(), 2);
    QTreeWidgetItem* aviso = form->trvwNFe->topLevelItem(0);
    EXPECT_TRUE(aviso->text(0).startsWith("ATENÇÃO: arquivo não conferido")) << aviso->text(0).toStdString();
    ASSERT_GT(aviso->childCount(), 0);
    EXPECT_EQ(aviso->child(0)->text(0), "O arquivo está no leiaute TXT, que não tem assinatura digital.");
    QTreeWidgetItem* raiz = form->trvwNFe->topLevelItem(1);
    EXPECT_TRUE(raiz->text(0).startsWith("NFe35")) << raiz->text(0).toStdString();
    EXPECT_EQ(raiz->child(0)->text(0), "ID= " + raiz->text(0));
    QTreeWidgetItem* ide = filho(raiz, "Ide");
    ASSERT_TRUE(ide);
    EXPECT_TRUE(textos(ide).contains("nNF= 123"));
    EXPECT_TRUE(textos(ide).contains("tpNF= 1"));
    EXPECT_TRUE(textos(filho(raiz, "Emit")).contains("CNPJCPF=11222333000181"));
    for (const char* p : {"Produto001", "Produto002"}) {
        QTreeWidgetItem* prod = filho(raiz, p);
        ASSERT_TRUE(prod) << p;
        ASSERT_TRUE(filho(prod, "Imposto")) << p;
        EXPECT_TRUE(filho(filho(prod, "Imposto"), "ICMS")) << p;
    }
    QTreeWidgetItem* pis1 = filho(filho(filho(raiz, "Produto001"), "Imposto"), "PIS");
    QTreeWidgetItem* pis2 = filho(filho(filho(raiz, "Produto002"), "Imposto"), "PIS");
    EXPECT_EQ(textos(pis1), (QStringList{"CST=01", "vBC=100", "pPIS=1.65", "vPIS=1.65"}));
    EXPECT_TRUE(textos(pis2).contains("qBCProd=10")) << textos(pis2).join(' ').toStdString();
    EXPECT_FALSE(textos(pis2).contains("pPIS=0"));
    EXPECT_FALSE(filho(filho(filho(raiz, "Produto001"), "Imposto"), "IPI"));
    EXPECT_TRUE(filho(raiz, "Total") && filho(filho(raiz, "Total"), "ICMSTot"));
    EXPECT_TRUE(raiz->isExpanded());
    filho(raiz, "Produto001")->setExpanded(true);
    filho(filho(raiz, "Produto001"), "Imposto")->setExpanded(true);
    form->resize(940, 900);
    fotografar("console_visualizador_nfe");

    // Neither TXT nor XML: the message, and the tree as it was.
    gravar(dir->file("lixo.txt"), "isto não é uma nota\n");
    arquivoEscolhido = dir->file("lixo.txt");
    form->btnImportarXML->click();
    EXPECT_EQ(dialogs.lastText(), "Arquivo NFe Inválido");
    ASSERT_EQ(form->trvwNFe->topLevelItemCount(), 2);
    EXPECT_EQ(form->trvwNFe->topLevelItem(1), raiz);
}

// ------------------------------------------------------------------------------ import

class ImportacaoConsoleTest : public ArquivosConsoleTest {
protected:
    void SetUp() override
    {
        ArquivosConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        fornecedorCadastrado();
        telasOriginal = TfrmIntegracaoNFe::TelasImportacaoConsole();
        TfrmIntegracaoNFe::TelasImportacaoConsole() = [this](QWidget*) {
            zel::fiscal::TelasImportacao t;
            t.InserirParticipante = [this](const TNFe&, TTipoEmissaoNF) {
                ++participantesCriados;
                throw zel::ui::SilentAbort();
                return -1;
            };
            t.Relacionar = [this](zel::db::DataSet& lista, int participante) {
                ++relacoes;
                return relacionarAoProduto1(lista, participante);
            };
            return t;
        };
        form->SetTipoIntegracaoNF(tiImportacao);
        // The notice that signers' authorities go unchecked is told once a session: taken as told
        // here, and asked for again by the tests about it.
        DMFiscal().VorqNFe.SSL().AvisoSemCAsDado = true;
    }
    void TearDown() override
    {
        if (telasOriginal)
            TfrmIntegracaoNFe::TelasImportacaoConsole() = telasOriginal;
        ArquivosConsoleTest::TearDown();
    }

    int notas() { return scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(); }

    struct Autorizado {
        QByteArray xml;   // the nfeProc: the signed note and the tax authority's protocol
        QString chave;
        QByteArray assinado;   // the signed note alone
    };
    // The fixture note numbered Numero as its issuer (a supplier unless told) sends it: signed with
    // the issuer's certificate and wrapped with the tax authority's answer cStat for its key and
    // digest.
    Autorizado documentoAutorizado(int Numero, int cStat = 100, const QString& xMotivo = "Autorizado o uso da NF-e",
                                   const QString& Emitente = "44555666000181", const QString& Destinatario = {},
                                   const std::function<void(QByteArray&)>& AntesDeAssinar = {},
                                   const std::function<void(TNFe&)>& Ajuste = {})
    {
        Autorizado a;
        QByteArray xml = xmlDoFornecedor(
            Numero,
            [&Destinatario, &Ajuste](TNFe& d) {
                if (!Destinatario.isEmpty())
                    d.Dest.CNPJCPF = Destinatario;
                if (Ajuste)
                    Ajuste(d);
            },
            Emitente, &a.chave);
        if (AntesDeAssinar)
            AntesDeAssinar(xml);
        const auto& certs = zeltest::certificadosTeste();
        a.assinado = zeltest::AssinarComo(Emitente == "11222333000181" ? certs.empresa.pfx : certs.fornecedor.pfx, xml,
                                          "NFe", "infNFe");
        const QRegularExpression digest("<DigestValue>([^<]+)</DigestValue>");
        const QString valor = digest.match(QString::fromUtf8(a.assinado)).captured(1);
        a.xml = "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + a.assinado +
                zeltest::ProtNFe(a.chave, cStat, xMotivo, "135240000000001", valor).toUtf8() + "</nfeProc>";
        return a;
    }

    // The file of the note numbered Numero, holding conteudo, imported through the button with a
    // Yes to every question: the console says it imported that note.
    void importarComSucesso(int Numero, const QByteArray& conteudo)
    {
        arquivoEscolhido = dir->file(QStringLiteral("fornecedor-%1-nfe.xml").arg(Numero));
        gravar(arquivoEscolhido, conteudo);
        dialogs.clear();
        dialogs.answer(zel::ui::BtnYes);
        form->btnImportacao->click();
        EXPECT_EQ(dialogs.lastText(),
                  QStringLiteral("Nota(s) Fiscal(is) importada(s) com sucesso: \r%1").arg(Numero, 9, 10, QLatin1Char('0')))
            << dialogs.lastText().toStdString();
    }

    std::function<zel::fiscal::TelasImportacao(QWidget*)> telasOriginal;
    int participantesCriados = 0;
    int relacoes = 0;
};

TEST_F(ImportacaoConsoleTest, TwoNotesOfOneFileAreImportedTogetherAndOnlyOnce)
{
    arquivoEscolhido = dir->file("fornecedor-nfe.xml");
    const Autorizado primeira = documentoAutorizado(123);
    gravar(arquivoEscolhido, primeira.xml + "\n" + documentoAutorizado(124).xml);
    dialogs.answer(zel::ui::BtnYes);
    form->btnImportacao->click();
    ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.lastText().toStdString();
    EXPECT_EQ(dialogs.shown()[0].text, "Todos os cadastros foram importados. Deseja importar a Nota Fiscal?");
    EXPECT_EQ(dialogs.lastText(), "Nota(s) Fiscal(is) importada(s) com sucesso: \r000000123,000000124")
        << dialogs.lastText().toStdString();
    EXPECT_EQ(escolhas.last().titulo, "Selecione a NFE");
    EXPECT_EQ(relacoes, 2);
    EXPECT_EQ(participantesCriados, 0);
    EXPECT_EQ(notas(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL WHERE NFE_TPNF = 2 AND NFE_PRT_ID = 20").toInt(), 2);

    // The same file again: refused as a duplicate naming the note, nothing added.
    dialogs.clear();
    form->btnImportacao->click();
    EXPECT_EQ(dialogs.lastText(), "A NFe já existe na base de dados. Favor verificar.\rChave de acesso: " + primeira.chave);
    EXPECT_EQ(notas(), 3);
}

// A file in another encoding than UTF-8, named by its declaration or by its byte-order mark,
// imports as its UTF-8 twin does, its accented text intact.
TEST_F(ImportacaoConsoleTest, AFileInLatin1OrUtf16ImportsAsInUtf8)
{
    const QString observacao = QStringLiteral("Entrega em São João: ação nº 5");
    const auto declarada = [](const char* codificacao) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(QLatin1String(codificacao));
    };
    const struct {
        const char* nome;
        std::function<QByteArray(const QString&)> gravar;
    } casos[] = {
        {"iso-8859-1", [&](const QString& t) { return (declarada("ISO-8859-1") + t).toLatin1(); }},
        {"utf-16le",
         [&](const QString& t) {
             return QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE)(declarada("UTF-16") + t);
         }},
        {"utf-8 com marca", [&](const QString& t) { return QByteArray("\xEF\xBB\xBF") + (declarada("UTF-8") + t).toUtf8(); }},
    };
    int numero = 610;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ++numero;
        // (put in after writing: the writer takes accents out)
        const QByteArray xml =
            documentoAutorizado(
                numero, 100, "Autorizado o uso da NF-e", "44555666000181", {},
                [&](QByteArray& x) { x.replace("<infCpl>observacao</infCpl>", "<infCpl>" + observacao.toUtf8() + "</infCpl>"); },
                [](TNFe& d) { d.InfAdic.infCpl = QStringLiteral("observacao"); })
                .xml;
        ASSERT_TRUE(xml.contains(observacao.toUtf8()));
        importarComSucesso(numero, c.gravar(QString::fromUtf8(xml)));
        EXPECT_EQ(scalar(QStringLiteral("SELECT NFE_NFCPL FROM NOTA_FISCAL WHERE NFE_NNF = '%1'")
                             .arg(numero, 9, 10, QLatin1Char('0')))
                      .toString(),
                  observacao);
    }
}

// A file of one note is read by the door whole, without being cut: around its root, whatever the
// cut used to drop (a declaration, blanks, a comment: this one then goes the cut's way) imports
// the note as before.
TEST_F(ImportacaoConsoleTest, AFileOfOneNoteImportsWhateverLiesAroundItsRoot)
{
    const struct {
        const char* nome;
        QByteArray antes, depois;
    } casos[] = {
        {"declaração e linhas", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "\n\n"},
        {"brancos antes, sem declaração", " \r\n\t", ""},
        {"declaração sem codificação, brancos depois", "<?xml version=\"1.0\"?>", " \t\r\n"},
        {"comentário antes", "<!-- exportado pelo sistema do fornecedor -->\n", ""},
        {"comentário depois", "", "\n<!-- fim -->\n"},
    };
    int numero = 630;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ++numero;
        importarComSucesso(numero, c.antes + documentoAutorizado(numero).xml + c.depois);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL WHERE NFE_NNF BETWEEN '000000631' AND '000000635'").toInt(), 5);
}

TEST_F(ImportacaoConsoleTest, ANoteOfAnotherCompanyOrAnInvalidFileImportsNothing)
{
    // The company is neither issuer nor recipient (the second note); the first is not inserted.
    const QByteArray outra = documentoAutorizado(200, 100, "Autorizado o uso da NF-e", "44555666000181",
                                                 "99888777000100").xml;
    arquivoEscolhido = dir->file("outra-nfe.xml");
    gravar(arquivoEscolhido, documentoAutorizado(199).xml + "\n" + outra);
    form->btnImportacao->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "A NFe não refere-se a esta empresa. Favor verificar o emissor e o destinatário.");
    EXPECT_EQ(notas(), 1);
    EXPECT_EQ(participantesCriados, 0);

    dialogs.clear();
    gravar(dir->file("lixo-nfe.xml"), "<nada/>");
    arquivoEscolhido = dir->file("lixo-nfe.xml");
    form->btnImportacao->click();
    EXPECT_EQ(dialogs.lastText(), "NFe Inválida.");

    // A No to the final question imports nothing.
    dialogs.clear();
    arquivoEscolhido = dir->file("um-nfe.xml");
    gravar(arquivoEscolhido, documentoAutorizado(300).xml);
    dialogs.answer(zel::ui::BtnNo);
    form->btnImportacao->click();
    EXPECT_EQ(notas(), 1);

    // Cancelling the file dialog ends quietly.
    dialogs.clear();
    arquivoEscolhido.clear();
    form->btnImportacao->click();
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ImportacaoConsoleTest, TheImportModeShowsOnlyTheImportPage)
{
    form->show();
    QApplication::processEvents();
    EXPECT_TRUE(form->pgcFuncionalidades->isTabVisible(form->pgcFuncionalidades->indexOf(form->tsImportacao)));
    EXPECT_FALSE(form->pgcFuncionalidades->isTabVisible(form->pgcFuncionalidades->indexOf(form->tsNFe)));
    EXPECT_EQ(form->pgcFuncionalidades->currentWidget(), form->tsImportacao);
    EXPECT_TRUE(form->btnImportacao->isVisible());
    fotografar("console_importacao_nfe");
}

// What an outsider may hand the import: a supplier's note that the tax authority did not
// authorise, that is not signed, that was altered after signing, or whose protocol belongs to
// another note; a number that is not one. Each is refused naming the note, with nothing stored and
// no question asked.
TEST_F(ImportacaoConsoleTest, NotesNotAuthorisedOrAlteredAreRefused)
{
    const Autorizado boa = documentoAutorizado(400);
    const Autorizado outraNota = documentoAutorizado(401);
    QByteArray alterada = boa.xml;
    alterada.replace("<vNF>", "<vNF>1");
    QByteArray protocoloDeOutra = boa.xml;
    protocoloDeOutra.replace(("<chNFe>" + boa.chave + "</chNFe>").toUtf8(),
                             ("<chNFe>" + outraNota.chave + "</chNFe>").toUtf8());
    QByteArray resumoDeOutra = boa.xml;
    {
        const QRegularExpression dv("<digVal>([^<]+)</digVal>");
        resumoDeOutra.replace(("<digVal>" + dv.match(QString::fromUtf8(boa.xml)).captured(1) + "</digVal>").toUtf8(),
                              "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal>");
    }
    // Signed and authorised as it is: the number is what is wrong with it.
    const QByteArray numeroComLetra =
        documentoAutorizado(405, 100, "Autorizado o uso da NF-e", "44555666000181", {},
                            [](QByteArray& x) { x.replace("<nNF>405</nNF>", "<nNF>4A0</nNF>"); })
            .xml;
    // The layout writes the number without zeros on the left: the door refuses it.
    const QByteArray numeroComZero =
        documentoAutorizado(406, 100, "Autorizado o uso da NF-e", "44555666000181", {},
                            [](QByteArray& x) { x.replace("<nNF>406</nNF>", "<nNF>0406</nNF>"); })
            .xml;
    const Autorizado denegada = documentoAutorizado(402, 110, "Uso Denegado");
    const Autorizado rejeitada = documentoAutorizado(403, 539, "Rejeição: Duplicidade de NF-e");
    const QString nome = "de chave de acesso " + boa.chave;
    struct Caso {
        const char* arquivo;
        QByteArray xml;
        QString inicio;
    } casos[] = {
        {"denegada", denegada.xml,
         "A NFe de chave de acesso " + denegada.chave + " não foi autorizada pela SEFAZ (situação 110: Uso Denegado)."},
        {"rejeitada", rejeitada.xml,
         "A NFe de chave de acesso " + rejeitada.chave +
             " não foi autorizada pela SEFAZ (situação 539: Rejeição: Duplicidade de NF-e)."},
        {"sem-assinatura", xmlDoFornecedor(404),
         " não tem assinatura digital: de outro emitente, só notas assinadas e autorizadas pela SEFAZ podem ser "
         "importadas."},
        {"sem-protocolo", boa.assinado, "A NFe " + nome + " não traz o protocolo de autorização da SEFAZ"},
        {"alterada", alterada, "A assinatura digital da NFe " + nome + " não foi aceita."},
        {"protocolo-de-outra", protocoloDeOutra, "O protocolo de autorização da NFe " + nome + " não é o desta nota"},
        {"resumo-de-outra", resumoDeOutra, "O protocolo de autorização da NFe " + nome + " não é o desta nota"},
        {"numero-com-letra", numeroComLetra,
         "O campo <nNF> de <ide> no elemento <infNFe> assinado tem o valor \"4A0\", que não é um número de 1 a 9 "
         "algarismos"},
        {"numero-com-zero", numeroComZero,
         "O campo <nNF> de <ide> no elemento <infNFe> assinado tem o valor \"0406\", que não é um número de 1 a 9 "
         "algarismos sem zeros à esquerda"},
    };
    DMFiscal().VorqNFe.SSL().AvisoSemCAsDado = false;
    qsizetype avisos = 0;
    for (Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        dialogs.clear();
        arquivoEscolhido = dir->file(QString::fromLatin1(c.arquivo) + "-nfe.xml");
        gravar(arquivoEscolhido, c.xml);
        form->btnImportacao->click();
        // The first signed note read says, once, that no trusted authorities are named.
        QStringList textos = dialogs.texts();
        avisos += textos.removeIf([](const QString& t) { return t.startsWith(kAvisoSemLista); });
        ASSERT_EQ(textos.size(), 1) << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(c.inicio)) << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains("Nenhuma nota foi importada.")) << dialogs.lastText().toStdString();
        EXPECT_EQ(relacoes, 0);
        EXPECT_EQ(notas(), 1);
        // nothing of the refused file is left for the console's other buttons
        EXPECT_EQ(DMFiscal().VorqNFe.NotasFiscais().Count(), 0);
    }
    EXPECT_EQ(avisos, 1);
}

// A signer the office does not trust: the clerk reads the cause first, then the certificate's
// holder and the authority that issued it (the chain to install), each sentence apart, with no
// code of the library behind; and with no trusted list named, a message says once that signers'
// authorities go unchecked.
TEST_F(ImportacaoConsoleTest, SignatureRefusalNamesHolderAndAuthority)
{
    const QString ca = zeltest::gravarCA(dir->path());
    const QList<zeltest::NotaAdulterada> casos = notasAdulteradas(900);
    const auto importar = [&](const zeltest::NotaAdulterada& caso, const QString& lista) {
        form->edtCAsAssinantes->setText(lista);
        form->btnSalvarConfig->click();
        arquivoEscolhido = dir->file(caso.chave + "-nfe.xml");
        gravar(arquivoEscolhido, caso.xml);
        dialogs.clear();
        dialogs.answer(zel::ui::BtnYes);
        form->btnImportacao->click();
        return dialogs.texts();
    };
    const auto avisos = [](const QStringList& textos) {
        return std::count_if(textos.cbegin(), textos.cend(), [](const QString& t) { return t.startsWith(kAvisoSemLista); });
    };
    DMFiscal().VorqNFe.SSL().AvisoSemCAsDado = false;
    const zeltest::NotaAdulterada& intacta = casos[0];
    const zeltest::NotaAdulterada& outra = casos[1];
    const zeltest::NotaAdulterada& estranha =
        *std::find_if(casos.cbegin(), casos.cend(), [](const zeltest::NotaAdulterada& c) {
            return QByteArray(c.nome) == "certificado de AC fora da lista";
        });
    ASSERT_STREQ(estranha.nome, "certificado de AC fora da lista");

    const QStringList primeira = importar(intacta, QString());
    EXPECT_EQ(avisos(primeira), 1) << primeira.join(" | ").toStdString();
    EXPECT_TRUE(primeira.last().startsWith("Nota(s) Fiscal(is) importada(s) com sucesso")) << primeira.last().toStdString();
    EXPECT_EQ(avisos(importar(outra, QString())), 0);

    const QStringList recusa = importar(estranha, ca);
    ASSERT_EQ(recusa.size(), 1) << recusa.join(" | ").toStdString();
    const QStringList frases = recusa[0].split("\n\n");
    ASSERT_EQ(frases.size(), 4) << recusa[0].toStdString();
    EXPECT_TRUE(frases[0].startsWith("O certificado da assinatura (CNPJ 44.555.666/0001-81) não é de uma autoridade "
                                     "certificadora confiável"))
        << frases[0].toStdString();
    EXPECT_EQ(frases[1], "Titular do certificado: FORNECEDOR W:44555666000181 (CNPJ 44.555.666/0001-81).");
    EXPECT_EQ(frases[2], "Autoridade certificadora que o emitiu: AC ESTRANHA.");
    EXPECT_EQ(frases[3], "A assinatura digital da NFe de chave de acesso " + estranha.chave +
                             " não foi aceita. Nenhuma nota foi importada.");
    EXPECT_FALSE(recusa[0].contains("código")) << recusa[0].toStdString();
    EXPECT_FALSE(recusa[0].contains('\r'));
}

// The same note many times in one file, and a file far too large: refused whole, the large one
// by its size before a byte of it is read.
TEST_F(ImportacaoConsoleTest, RepeatedKeysAndOversizedFilesAreRefused)
{
    const Autorizado a = documentoAutorizado(500);
    QByteArray muitas;
    for (int i = 0; i < 50; ++i)
        muitas += a.xml + "\n";
    arquivoEscolhido = dir->file("repetidas-nfe.xml");
    gravar(arquivoEscolhido, muitas);
    form->btnImportacao->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "A NFe de chave de acesso " + a.chave +
                                      " aparece mais de uma vez no arquivo. Nenhuma nota foi importada.");
    EXPECT_EQ(relacoes, 0);
    EXPECT_EQ(notas(), 1);

    // 150 MB: a sparse file, so the disk holds nothing of it.
    dialogs.clear();
    arquivoEscolhido = dir->file("enorme-nfe.xml");
    {
        QFile f(arquivoEscolhido);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(150LL * 1024 * 1024));
    }
    form->btnImportacao->click();
    EXPECT_EQ(dialogs.lastText(), "O arquivo \"enorme-nfe.xml\" tem 150,0 MB, acima do limite de 20,0 MB para a "
                                  "importação de NF-e. Nada foi importado.");
    EXPECT_EQ(DMFiscal().VorqNFe.NotasFiscais().Count(), 0);
    EXPECT_EQ(notas(), 1);

    // Neither a FIFO (whose reading would wait for a writer) nor a folder is read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir->file("fila-nfe.xml")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(dir->file("pasta-nfe.xml")));
    for (const char* nome : {"fila-nfe.xml", "pasta-nfe.xml"}) {
        dialogs.clear();
        arquivoEscolhido = dir->file(nome);
        form->btnImportacao->click();
        EXPECT_EQ(dialogs.lastText(), "NFe Inválida.") << nome;
        EXPECT_EQ(notas(), 1);
    }
}

// The company's own note not yet sent (no signature, no protocol) is imported on purpose, as an
// open note to be sent; once signed, an alteration of it is refused like any other.
TEST_F(ImportacaoConsoleTest, TheCompanysOwnNoteNotYetSentIsImportedOpen)
{
    const Autorizado propria = documentoAutorizado(600, 100, "Autorizado o uso da NF-e", "11222333000181",
                                                   "44555666000181");
    QByteArray alterada = propria.assinado;
    alterada.replace("<vNF>", "<vNF>1");
    arquivoEscolhido = dir->file("propria-alterada-nfe.xml");
    gravar(arquivoEscolhido, alterada);
    form->btnImportacao->click();
    EXPECT_TRUE(dialogs.lastText().contains("A assinatura digital da NFe de chave de acesso " + propria.chave +
                                            " não foi aceita."))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(notas(), 1);

    dialogs.clear();
    vorq::TNotasFiscais& n = DMFiscal().VorqNFe.NotasFiscais();
    n.Clear();
    MontarNFe(n, 1, {1, 0});
    n.Items(0).NFe().Ide.nNF = 601;
    n.Items(0).NFe().Dest.CNPJCPF = "44555666000181";
    const QByteArray semAssinatura = n.Items(0).GerarXML();
    n.Clear();
    arquivoEscolhido = dir->file("propria-nfe.xml");
    gravar(arquivoEscolhido, semAssinatura);
    dialogs.answer(zel::ui::BtnYes);
    form->btnImportacao->click();
    EXPECT_EQ(dialogs.lastText(), "Nota(s) Fiscal(is) importada(s) com sucesso: \r000000601")
        << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT NFE_STATUS FROM NOTA_FISCAL WHERE NFE_NNF = '000000601'").toString(), "A");
}

// The note list open behind the console lists an imported note at once, under the filter it has and
// with the note it had selected still selected: no "Filtrar" needed.
TEST_F(ImportacaoConsoleTest, AnImportedNoteJoinsTheOpenNoteListAtOnce)
{
    zeltest::NotaAdulterada fornecedor;
    for (const zeltest::NotaAdulterada& c : notasAdulteradas(760))
        if (QLatin1String(c.nome) == QLatin1String("intacta"))
            fornecedor = c;
    ASSERT_FALSE(fornecedor.chave.isEmpty());
    TFrm_CadastroNF_NF lista;
    zel::db::DataSet* l = TFrm_CadastroNF_NF::Lista();
    for (QCheckBox* c : {lista.chkAberta, lista.chkFaturada, lista.chkEntrada, lista.chkSaida, lista.chkEntradaProdutos})
        c->setChecked(true);
    lista.rgPeriodo->button(0)->setChecked(true);
    lista.Filtrar();
    ASSERT_TRUE(l->locate("NFE_ID", 1));
    const int antes = l->recordCount();

    arquivoEscolhido = dir->file(fornecedor.chave + "-nfe.xml");
    gravar(arquivoEscolhido, fornecedor.xml);
    dialogs.answer(zel::ui::BtnYes);
    form->btnImportacao->click();
    ASSERT_TRUE(dialogs.lastText().startsWith("Nota(s) Fiscal(is) importada(s) com sucesso")) << dialogs.lastText().toStdString();
    EXPECT_EQ(l->recordCount(), antes + 1);
    bool listada = false;
    for (int i = 0; i < l->recordCount(); ++i)
        listada = listada || l->valueAt(i, "NFE_CHAVE").toString() == fornecedor.chave;
    EXPECT_TRUE(listada);
    // The imported note is the one selected, the filter as it was.
    EXPECT_EQ(l->value("NFE_CHAVE").toString(), fornecedor.chave);
    EXPECT_TRUE(lista.chkEntrada->isChecked());
    EXPECT_FALSE(lista.chkCancelada->isChecked());
}

// The table of tampered notes through both roads that read a file into the note tables: the
// console's "Importação" and the note list's "Importação XML" (the console opened in import mode).
// Each is refused with what was wrong, nothing stored and no question asked; the untampered
// note is imported. The trusted authorities are named on the settings page, as the office does.
TEST_F(ImportacaoConsoleTest, NotasAdulteradasRecusadasNasDuasEntradasDeImportacao)
{
    const QString ca = zeltest::gravarCA(dir->path());
    const auto abrirConsole0 = TFrm_CadastroNF_NF::AbrirConsoleNFe();
    const auto janela0 = TDMFiscal::JanelaStatus();
    RegistrarConsoleNFe();
    for (const bool pelaListaDeNotas : {false, true}) {
        for (const zeltest::NotaAdulterada& caso : notasAdulteradas(pelaListaDeNotas ? 800 : 700)) {
            SCOPED_TRACE(std::string(caso.nome) + (pelaListaDeNotas ? " / Importação XML" : " / Importação"));
            form->edtCAsAssinantes->setText(caso.comListaDeAC ? ca : QString());
            form->btnSalvarConfig->click();
            arquivoEscolhido = dir->file(caso.chave + "-nfe.xml");
            gravar(arquivoEscolhido, caso.xml);
            dialogs.clear();
            dialogs.answer(zel::ui::BtnYes);
            const int antes = notas(), relacoesAntes = relacoes;
            TfrmIntegracaoNFe* console = form.get();
            if (pelaListaDeNotas) {
                TFrm_CadastroNF_NF::AbrirConsoleNFe()(0, QString(), QString());
                console = nullptr;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* f = qobject_cast<TfrmIntegracaoNFe*>(w); f && f != form.get() && f->isVisible())
                        console = f;
                ASSERT_NE(console, nullptr);
                EXPECT_EQ(console->TipoIntegracaoNF(), tiImportacao);
            }
            console->btnImportacao->click();
            if (caso.erro.isEmpty()) {
                EXPECT_EQ(dialogs.lastText(), "Nota(s) Fiscal(is) importada(s) com sucesso: \r" +
                                                  caso.chave.mid(25, 9));
                EXPECT_EQ(notas(), antes + 1);
            } else {
                ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.lastText().toStdString();
                // The cause as the check words it (the signature's without its "Erro:" mark).
                EXPECT_TRUE(dialogs.lastText().contains(QString(caso.erro).remove(QRegularExpression("^Erro: "))))
                    << dialogs.lastText().toStdString();
                EXPECT_TRUE(dialogs.lastText().contains("Nenhuma nota foi importada.")) << dialogs.lastText().toStdString();
                EXPECT_EQ(notas(), antes);
                EXPECT_EQ(relacoes, relacoesAntes);
            }
            if (pelaListaDeNotas) {
                console->close();
                QApplication::processEvents();
            }
        }
    }
    TFrm_CadastroNF_NF::AbrirConsoleNFe() = abrirConsole0;
    TDMFiscal::JanelaStatus() = janela0;
}

// The console's whole "Importação" of a supplier's note as a clerk runs it: the file chosen, its
// note checked, the relation dialog itself shown over the list and its "Gravar" clicked, the
// question answered, the note stored. What each item more costs in round trips (its key comes in a
// block and its row is written a hundred or ten at a time), and what the document costs once, with
// the supplier's codes new (the list proposes the own products of the same codes, "Gravar" ties
// them) and with the codes tied by an earlier import.
TEST_F(ImportacaoConsoleTest, TheWholeImportCostsAFewRoundTripsPerDocument)
{
    TfrmIntegracaoNFe::TelasImportacaoConsole() = [](QWidget* pai) {
        zel::fiscal::TelasImportacao t = TelasImportacaoPadrao(pai);
        t.InserirTransportadora = nullptr;   // no carrier to register: the relation dialog is the screen here
        return t;
    };
    zel::ui::ExibirModal() = true;
    for (int k = 1; k <= 30; ++k)
        exec("INSERT INTO materia_prima (id, codigo, nome, uni_medida) VALUES (:id, :c, 'Produto', 'UN')",
             {{"id", 1000 + k}, {"c", QStringLiteral("FOR-%1").arg(k)}});
    int numero = 500;
    int dialogos = 0;
    auto importar = [&](int itens, bool codigosNovos) {
        exec("DELETE FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 1");
        for (int k = 1; k <= itens; ++k)
            itemBens(100000 + k, 1, k);
        if (codigosNovos)
            exec("DELETE FROM PRODUTO_SERVICO_FORNECEDOR");
        const QByteArray xml =
            documentoAutorizado(++numero, 100, "Autorizado o uso da NF-e", "44555666000181", {}, [](QByteArray& x) {
                const QString texto = QString::fromUtf8(x);
                const QRegularExpression codigo("<cProd>[^<]*</cProd>");
                QString r;
                qsizetype de = 0;
                int k = 0;
                for (auto it = codigo.globalMatch(texto); it.hasNext();) {
                    const auto m = it.next();
                    r += texto.mid(de, m.capturedStart() - de) + QStringLiteral("<cProd>FOR-%1</cProd>").arg(++k);
                    de = m.capturedEnd();
                }
                x = (r + texto.mid(de)).toUtf8();
            }).xml;
        arquivoEscolhido = dir->file(QStringLiteral("fornecedor-%1-nfe.xml").arg(numero));
        gravar(arquivoEscolhido, xml);
        dialogs.clear();
        dialogs.answer(zel::ui::BtnYes);
        // The dialog as the clerk sees it: every item proposed with its product; "Gravar".
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            auto* d = qobject_cast<TfrmNotaFiscalRelacionamento*>(w);
            EXPECT_NE(d, nullptr);
            if (!d) {
                if (auto* outro = qobject_cast<QDialog*>(w))
                    outro->reject();
                return;
            }
            ++dialogos;
            d->btnGravar->click();
            if (d->isVisible())
                d->reject();
        });
        const int custo = zeltest::idasEVoltasDe(zel::db::Connection::shared(), [&] { form->btnImportacao->click(); });
        EXPECT_EQ(dialogs.lastText(),
                  QStringLiteral("Nota(s) Fiscal(is) importada(s) com sucesso: \r%1").arg(numero, 9, 10, QLatin1Char('0')))
            << dialogs.lastText().toStdString();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM PRODUTO_SERVICO_FORNECEDOR WHERE PSF_PRT_ID = 20 "
                         "AND PSF_PTR_ID = 1000 + CAST(SUBSTRING(PSF_CODIGO_INTERNO_FORNECEDOR, 5) AS UNSIGNED)")
                      .toInt(),
                  codigosNovos ? itens : 30);
        return custo;
    };
    // The codes tied by the imports of the first case are those of the second.
    const struct {
        const char* caminho;
        bool codigosNovos;
    } casos[] = {{"códigos novos do fornecedor", true}, {"códigos já ligados", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        if (!c.codigosNovos)
            importar(30, true);
        int custoDe10 = 0;
        const double porItem = zeltest::idasEVoltasPorItemAMais([&](int itens) {
            const int custo = importar(itens, c.codigosNovos);
            if (itens == 10)
                custoDe10 = custo;
            return custo;
        });
        EXPECT_LE(porItem, 0.25);
        // What a document costs once, whatever it holds: the company's CNPJ; the first look (stored
        // already, party, carrier, CFOP correspondences, the relation list's proposals) in one
        // statement; then one unit: the ties read under a lock (and, when new, their keys and rows),
        // the document checked again with what its items share, the header's and the items' keys and
        // rows. A new item-row batch size is prepared once more.
        const double porDocumento = custoDe10 - 10 * porItem;
        EXPECT_LE(porDocumento, c.codigosNovos ? 13.0 : 10.0);
        RecordProperty(c.codigosNovos ? "idas_por_item_codigos_novos" : "idas_por_item_codigos_ligados",
                       QString::number(porItem).toStdString());
        RecordProperty(c.codigosNovos ? "idas_por_documento_codigos_novos" : "idas_por_documento_codigos_ligados",
                       QString::number(porDocumento).toStdString());
        EXPECT_EQ(scalar("SELECT COUNT(DISTINCT NFI_PRD_ID) FROM NOTA_FISCAL_ITEM "
                         "WHERE NFI_NFE_ID = (SELECT MAX(NFE_ID) FROM NOTA_FISCAL) AND NFI_PRD_ID > 1000")
                      .toInt(),
                  30);
    }
    EXPECT_EQ(dialogos, 7);
    zel::ui::ExibirModal() = false;
}
