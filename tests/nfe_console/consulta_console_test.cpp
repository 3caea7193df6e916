// The console's queries, the protocol added to a file, the resending of a file and the checks of
// a file, against the local stand-in of the tax authority and the note tables.
#include "envio_fixture.h"

#include "nfe_console/forms/frm_console_nfe_selecao.h"
#include "nfe_console/xml_autorizados.h"
#include "nfe_model/nfe.h"
#include "platform/sys/system.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString kAutorizado = QStringLiteral("Autorizado o uso da NF-e");
const QString kOutroDigest = QStringLiteral("T3V0cm8gcmVzdW1vIHF1YWxxdXI=");
const QString kRecusaDigest = QStringLiteral("O resumo da assinatura (DigestValue) do XML não é o que a SEFAZ autorizou");

} // namespace

class ConsultaConsoleTest : public EnvioConsoleTest {
protected:
    void SetUp() override
    {
        EnvioConsoleTest::SetUp();
        escolher0 = TfrmIntegracaoNFe::EscolherArquivo();
        perguntar0 = TfrmIntegracaoNFe::PerguntarTexto();
        selecao0 = TfrmIntegracaoNFe::EscolherTipoSelecao();
        TfrmIntegracaoNFe::EscolherArquivo() = [this](QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo& e) {
            escolhas << e.titulo;
            pastaEscolha = e.pasta;
            return arquivoEscolhido;
        };
    }
    void TearDown() override
    {
        TfrmIntegracaoNFe::EscolherArquivo() = escolher0;
        TfrmIntegracaoNFe::PerguntarTexto() = perguntar0;
        TfrmIntegracaoNFe::EscolherTipoSelecao() = selecao0;
        EnvioConsoleTest::TearDown();
    }

    // Note 1 signed, its key stored and shown by the console, its file written under Arquivo
    // (empty: nowhere). Returns the key.
    QString notaComChave(const QString& arquivo = QString())
    {
        vorq::NotaFiscal& n = notaAssinada();
        chave = n.NumID();
        digest = n.NFe().signature.DigestValue;
        xml = n.XMLAssinado();
        exec("UPDATE NOTA_FISCAL SET NFE_CHAVE = :C WHERE NFE_ID = 1", {{"C", chave}});
        form->edtChave->setText(chave);
        if (!arquivo.isEmpty())
            gravar(arquivo, xml);
        DMFiscal().VorqNFe.NotasFiscais().Clear();
        return chave;
    }
    void consultaResponde(int cStat, const QString& motivo, const QString& nProt)
    {
        stub->roteiroFixo(QStringLiteral("NfeConsultaProtocolo"),
                          {zeltest::RetConsSitNFe(cStat, motivo, chave,
                                                  nProt.isEmpty() ? QString()
                                                                  : zeltest::ProtNFe(chave, cStat, motivo, nProt, digest))});
    }
    // The console's list of notes, where the file of the chosen note is looked for first.
    static void abrirListaDeNotas()
    {
        zel::db::DataSet& lista = *DMPesquisaFiscal().cdsNotaFiscal;
        lista.close();
        lista.open();
    }
    static QString protocoloGravado()
    {
        return scalar("SELECT NFE_FATURAMENTO_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString();
    }

    std::function<QString(QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo&)> escolher0;
    std::function<bool(QWidget*, const QString&, const QString&, QString&)> perguntar0;
    std::function<int(QWidget*)> selecao0;
    QStringList escolhas;
    QString pastaEscolha, arquivoEscolhido, chave, digest;
    QByteArray xml;
};

TEST_F(ConsultaConsoleTest, QueryByKeyStoresAnAuthorisationAndLeavesAnUnknownNoteAlone)
{
    notaComChave();
    const struct {
        int cStat;
        const char* motivo;
        const char* nProt;
        const char* status;
        const char* desfecho; // the message's last line
    } casos[] = {{217, "Rejeição: NF-e não consta na base de dados da SEFAZ", "", "A",
                  "A situação da Nota Fiscal no sistema não foi alterada."},
                 {100, "Autorizado o uso da NF-e", "135240000000321", "F", "A Nota Fiscal foi marcada como autorizada."}};
    for (const auto& k : casos) {
        dialogs.clear();
        form->MemoDados->clear();
        consultaResponde(k.cStat, QString::fromUtf8(k.motivo), QString::fromLatin1(k.nProt));
        // "Consultar na SEFAZ" asks how; any item but the file one queries by the key.
        TfrmIntegracaoNFe::EscolherTipoSelecao() = [](QWidget*) { return int(TfrmTipoSelecaoNF::tsChave); };
        form->btnConsultaGeral->click();
        EXPECT_EQ(status(), k.status) << k.cStat;
        EXPECT_EQ(protocoloGravado(), QString::fromLatin1(k.nProt)) << k.cStat;
        EXPECT_TRUE(form->MemoResp->toPlainText().contains(QStringLiteral("<cStat>%1</cStat>").arg(k.cStat)));
        EXPECT_TRUE(form->memoRespWS->toPlainText().contains("Envelope"));
        EXPECT_GT(form->WBResposta->topLevelItemCount(), 0);
        // The outcome told in a message as well as on "Dados".
        ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Information);
        QStringList mensagem{QStringLiteral("Situação da NF-e na SEFAZ: %1 - %2.").arg(k.cStat).arg(QString::fromUtf8(k.motivo)),
                             QStringLiteral("Chave: ") + chave};
        if (*k.nProt)
            mensagem << QStringLiteral("Protocolo: ") + QString::fromLatin1(k.nProt);
        mensagem << QString::fromUtf8(k.desfecho);
        EXPECT_EQ(dialogs.lastText(), mensagem.join('\r'));
        const QStringList dados = form->MemoDados->toPlainText().split('\n');
        ASSERT_EQ(dados.size(), 10) << form->MemoDados->toPlainText().toStdString();
        EXPECT_EQ(dados.mid(0, 8), (QStringList{"", "Consultar NFe", "tpAmb: 2", "verAplic: SP_NFE_PL_009",
                                                QStringLiteral("cStat: %1").arg(k.cStat),
                                                QStringLiteral("xMotivo: ") + QString::fromUtf8(k.motivo), "cUF: 35",
                                                "chNFe: " + chave}));
        EXPECT_EQ(dados[9], QStringLiteral("Protocolo: ") + QString::fromLatin1(k.nProt));
    }
    const auto r = stub->recebidos(QStringLiteral("NfeConsultaProtocolo"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[0].dados.contains(("<chNFe>" + chave + "</chNFe>").toUtf8()));
    EXPECT_TRUE(escolhas.isEmpty());

    // An invalid key is the component's error; the note is not touched.
    exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'A' WHERE NFE_ID = 1");
    dialogs.clear();
    form->edtChave->setText("123");
    form->btnConsultarChave->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "Chave \"123\" inválida.");
    EXPECT_EQ(status(), "A");
}

TEST_F(ConsultaConsoleTest, QueryFromTheNoteFileFoundWhereExpectedOpensNoDialog)
{
    notaComChave();
    zel::db::DataSet& lista = *DMPesquisaFiscal().cdsNotaFiscal;
    lista.close();
    lista.open();
    ASSERT_FALSE(lista.isEmpty());
    const QString arquivo = form->CaminhoArquivoNFe();
    ASSERT_TRUE(arquivo.endsWith(chave + "-nfe.xml")) << arquivo.toStdString();
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    gravar(arquivo, xml);
    consultaResponde(100, kAutorizado, "135240000000456");

    TfrmIntegracaoNFe::EscolherTipoSelecao() = [](QWidget*) { return int(TfrmTipoSelecaoNF::tsXML); };
    form->btnConsultaGeral->click();
    // No file dialog; the outcome in a message.
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Information);
    EXPECT_TRUE(dialogs.lastText().endsWith("Protocolo: 135240000000456\rA Nota Fiscal foi marcada como autorizada."))
        << dialogs.lastText().toStdString();
    EXPECT_TRUE(escolhas.isEmpty());
    EXPECT_EQ(status(), "F");
    EXPECT_EQ(protocoloGravado(), "135240000000456");
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("<retConsSitNFe"));
}

TEST_F(ConsultaConsoleTest, AFileOfAnotherNoteShowsBothKeysAndSendsNothing)
{
    // The file picked is that of number 124; the console shows note 1's key.
    exec("UPDATE NOTA_FISCAL SET NFE_NNF = '000000124' WHERE NFE_ID = 1");
    const QString outra = notaComChave(dir->file("outra-nfe.xml"));
    exec("UPDATE NOTA_FISCAL SET NFE_NNF = '000000123' WHERE NFE_ID = 1");
    // Signing kept a copy in the note folder; without it the user picks the file.
    QDir(dir->file("nfe")).removeRecursively();
    const QString daTela = "35240311222333000181550010000001231482135770";
    form->edtChave->setText(daTela);
    arquivoEscolhido = dir->file("outra-nfe.xml");
    zel::db::DataSet& lista = *DMPesquisaFiscal().cdsNotaFiscal;
    lista.close();
    lista.open();

    form->btnConsultar->click();
    ASSERT_EQ(escolhas, QStringList{"Selecione a NFE"}) << dialogs.texts().join("/").toStdString();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "O XML da Nota Fiscal não é o mesmo da Nota Fiscal selecionado no sistema. \r"
                                       "Chave no sistema: " + daTela + "\rChave no XML: " + outra);
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
    EXPECT_TRUE(stub->recebidos().isEmpty());
    EXPECT_EQ(status(), "A");

    // Cancelling the picker ends the operation without a word.
    dialogs.clear();
    arquivoEscolhido.clear();
    form->btnConsultar->click();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(stub->recebidos().isEmpty());
}

TEST_F(ConsultaConsoleTest, ReceiptQueryShowsItsLinesAndChangesNothing)
{
    QStringList perguntas;
    QString resposta = "351000000000001";
    bool aceitar = false;
    TfrmIntegracaoNFe::PerguntarTexto() = [&](QWidget*, const QString& titulo, const QString& pergunta, QString& valor) {
        perguntas << titulo + "|" + pergunta + "|" + valor;
        valor = resposta;
        return aceitar;
    };
    form->btnConsultarRecibo->click();
    EXPECT_EQ(perguntas, QStringList{"Consultar Recibo Lote|Número do Recibo|"});
    EXPECT_TRUE(stub->recebidos().isEmpty());

    aceitar = true;
    stub->roteiroFixo(QStringLiteral("NfeRetAutorizacao"),
                      {zeltest::RetConsReciNFe(104, QStringLiteral("Lote processado"), resposta,
                                               {zeltest::ProtNFe("35240311222333000181550010000001231482135770", 100,
                                                                 kAutorizado, "135240000000111", "AAAA")})});
    form->btnConsultarRecibo->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    const auto r = stub->recebidos(QStringLiteral("NfeRetAutorizacao"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].dados.contains("<nRec>351000000000001</nRec>"));
    EXPECT_EQ(form->MemoDados->toPlainText().split('\n'),
              (QStringList{"", "Consultar Recibo", "tpAmb: 2", "versao: 4.00", "verAplic: SP_NFE_PL_009", "cStat: 104",
                           "xMotivo: Lote processado", "cUF: 35", "xMsg: ", "cMsg: 0", "Recibo: 351000000000001"}));
    EXPECT_EQ(form->pgRespostas->currentIndex(), 1);
    EXPECT_TRUE(form->MemoResp->toPlainText().contains("<retConsReciNFe"));
    EXPECT_EQ(status(), "A");
    EXPECT_EQ(protocoloGravado(), "");
    form->pgcFuncionalidades->setCurrentWidget(form->tsAuxiliar);
    fotografar("consulta_recibo_auxiliares");
}

// "Consultar Recibo Lote" on the receipt of a note's kept send, wherever it was kept (the database,
// the file the database refused, that file with its note's signature changed): the answer that
// authorises the note keeps it with its protocol as "Transmitir" does, the wait for the batch ends
// and the note is marked authorised; the clerk is told. One receipt query, nothing sent.
TEST_F(ConsultaConsoleTest, TheReceiptQueryKeepsTheAuthorisedNoteAndEndsTheWait)
{
    const QString recibo = QStringLiteral("351000000000001");
    TfrmIntegracaoNFe::PerguntarTexto() = [&](QWidget*, const QString&, const QString&, QString& valor) {
        valor = recibo;
        return true;
    };
    enum Onde { NoBanco, NoArquivo, NoArquivoAdulterado };
    for (const Onde onde : {NoBanco, NoArquivo, NoArquivoAdulterado}) {
        SCOPED_TRACE(onde);
        exec("DELETE FROM NOTA_FISCAL_XML");
        exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'A', NFE_FATURAMENTO_PROTOCOLO = NULL WHERE NFE_ID = 1");
        QDir(XMLAutorizados::Pasta()).removeRecursively();
        // Sent, taken, still in processing when the console gave up waiting.
        roteiroLote({fixo(zeltest::RetConsReciNFe(105, QStringLiteral("Lote em processamento"), recibo))});
        if (onde != NoBanco)
            exec(kRecusaReciboEResposta);
        form->btnCriarEnviar->click();
        exec("DROP TRIGGER IF EXISTS nxm_recusada");
        ASSERT_EQ(XMLAutorizados::EnvioPendente(1).Recibo, recibo);
        const QStringList reservas = arquivosSob(XMLAutorizados::Pasta(), "*.envio");
        ASSERT_EQ(reservas.size(), onde == NoBanco ? 0 : 1);
        if (onde == NoArquivoAdulterado) {
            QByteArray b = ler(reservas[0]);
            const qsizetype i = b.indexOf("<SignatureValue>") + 20;
            b[i] = b[i] == 'A' ? 'B' : 'A';
            gravar(reservas[0], b);
        }
        const QString enviada = stub->recebidos(QStringLiteral("NfeAutorizacao")).last().notas.value(0).chave;
        const QString digest = stub->recebidos(QStringLiteral("NfeAutorizacao")).last().notas.value(0).digest;
        stub->roteiro(QStringLiteral("NfeRetAutorizacao"), {protocolo(100, kAutorizado, QStringLiteral("135240000000999"))});
        const qsizetype pedidos = stub->recebidos().size();
        dialogs.clear();
        form->MemoDados->clear();
        form->btnConsultarRecibo->click();

        EXPECT_EQ(stub->recebidos().size() - pedidos, 1);
        EXPECT_EQ(stub->recebidos().last().servico, QStringLiteral("NfeRetAutorizacao"));
        EXPECT_TRUE(form->MemoDados->toPlainText().endsWith("cStat: 104\nxMotivo: Lote processado\ncUF: 35\nxMsg: \n"
                                                             "cMsg: 0\nRecibo: 351000000000001"))
            << form->MemoDados->toPlainText().toStdString();
        ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.shown()[0].icon, onde == NoArquivoAdulterado ? zel::ui::Icon::Warning : zel::ui::Icon::Information);
        EXPECT_TRUE(dialogs.lastText().startsWith(
            QStringLiteral("A Nota Fiscal de chave %1 foi marcada como autorizada (protocolo 135240000000999) e o XML "
                           "autorizado foi guardado.")
                .arg(enviada)))
            << dialogs.lastText().toStdString();
        const QByteArray proc = XMLAutorizados::NFeProc(1);
        EXPECT_TRUE(proc.contains("<nProt>135240000000999</nProt>"));
        EXPECT_TRUE(proc.contains(("<DigestValue>" + digest + "</DigestValue>").toUtf8()));
        EXPECT_EQ(status(), "F");
        EXPECT_EQ(protocoloGravado(), "135240000000999");
        EXPECT_FALSE(XMLAutorizados::EnvioPendente(1).Existe());
        EXPECT_TRUE(arquivosSob(XMLAutorizados::Pasta(), "*.envio").isEmpty());
        if (onde == NoArquivoAdulterado) {
            EXPECT_TRUE(dialogs.lastText().contains("não confere com a sua assinatura digital"));
            EXPECT_TRUE(QFileInfo::exists(reservas[0] + ".danificado"));
        }
    }
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), 3);
    EXPECT_TRUE(stub->recebidos(QStringLiteral("NfeConsultaProtocolo")).isEmpty());
}

TEST_F(ConsultaConsoleTest, ProtocolIsAddedUnderTheProcNameOrInPlace)
{
    notaComChave();
    consultaResponde(100, kAutorizado, "135240000000654");
    const struct {
        QString escolhido;
        QString gravado;
    } casos[] = {{dir->file(chave + "-NFE.xml"), dir->file(chave + "-procNfe.xml")},
                 {dir->file("nota.xml"), dir->file("nota.xml")}};
    for (const auto& k : casos) {
        gravar(k.escolhido, xml);
        arquivoEscolhido = k.escolhido;
        dialogs.clear();
        form->btnAdicionarProtNFe->click();
        ASSERT_EQ(dialogs.texts(), (QStringList{"135240000000654", "Arquivo gravado em: " + k.gravado}));
        const QByteArray gravado = ler(k.gravado);
        EXPECT_TRUE(gravado.contains("<nfeProc")) << k.gravado.toStdString();
        EXPECT_TRUE(gravado.contains("<nProt>135240000000654</nProt>"));
        EXPECT_TRUE(form->memoLog->toPlainText().contains("Arquivo gravado em: " + k.gravado));
        EXPECT_TRUE(form->MemoResp->toPlainText().contains("<retConsSitNFe"));
    }
    // The picker starts where the clerk keeps files, not in the hidden folder of the logs.
    QDir().mkpath(zel::sys::fileDialogDir());
    EXPECT_EQ(TfrmIntegracaoNFe::DialogoArquivo(nullptr, TfrmIntegracaoNFe::EscolhaArquivoNFe(false, pastaEscolha))
                  ->directory()
                  .absolutePath(),
              QDir(zel::sys::fileDialogDir()).absolutePath());
    // The file's protocol is not the note's: the note is not touched.
    EXPECT_EQ(status(), "A");
}

TEST_F(ConsultaConsoleTest, ALoadedFileIsSentAsBatchOneWithoutTouchingTheNote)
{
    notaComChave(dir->file("enviar-nfe.xml"));
    arquivoEscolhido = dir->file("enviar-nfe.xml");
    roteiroLote({protocolo(100, kAutorizado, "135240000000222")});
    form->btnCarregarXMLEnviar->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    const auto envios = stub->recebidos(QStringLiteral("NfeAutorizacao"));
    ASSERT_EQ(envios.size(), 1);
    EXPECT_TRUE(envios[0].dados.contains("<idLote>1</idLote>"));
    EXPECT_EQ(envios[0].assinaturasValidas, 1);
    EXPECT_EQ(status(), "A");
    EXPECT_EQ(protocoloGravado(), "");
    const QStringList dados = form->MemoDados->toPlainText().split('\n');
    EXPECT_TRUE(dados.contains("Envio NFe"));
    EXPECT_TRUE(dados.contains("Protocolo: 135240000000222"));
    EXPECT_EQ(impressoes, 1);
}

TEST_F(ConsultaConsoleTest, SchemaCheckShowsTheErrorsInDadosAndKeepsItsAlertFormat)
{
    notaComChave(dir->file("valida-nfe.xml"));
    vorq::TGeralConf& g = DMFiscal().VorqNFe.Configuracoes().Geral();
    g.ExibirErroSchema = true;

    // Even a cancelled pick leaves the check's settings in force.
    form->btnValidarXML->click();
    EXPECT_EQ(g.FormatoAlerta(), "Campo:%DESCRICAO% - %MSG%");
    EXPECT_FALSE(g.ExibirErroSchema);

    arquivoEscolhido = dir->file("valida-nfe.xml");
    form->btnValidarXML->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Nota Fiscal Eletrônica Válida"});

    gravar(dir->file("schemas/nfe_v3.10.xsd"),
           QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                      "targetNamespace=\"http://www.portalfiscal.inf.br/nfe\" elementFormDefault=\"qualified\">"
                      "<xs:element name=\"NFe\"><xs:complexType><xs:sequence><xs:element name=\"semEsse\" "
                      "type=\"xs:string\"/></xs:sequence><xs:anyAttribute processContents=\"skip\"/></xs:complexType>"
                      "</xs:element></xs:schema>"));
    dialogs.clear();
    form->btnValidarXML->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(form->pgRespostas->currentWidget(), form->MemoDados);
    const QString dados = form->MemoDados->toPlainText();
    EXPECT_TRUE(dados.startsWith("Erro: Falha na validação dos dados da nota: 123")) << dados.toStdString();
    EXPECT_GT(dados.indexOf("\nErro Completo: Falha na validação dos dados da nota: 123"), 0);
    // Only the complete text carries the schema's own message.
    EXPECT_GT(dados.indexOf("semEsse", dados.indexOf("Erro Completo: ")), 0);
    fotografar("consulta_validar_xml");
}

// Only another layout's file in the folder: the check names the file and version it looked for
// and the folder; the folder is read again at the next check.
TEST_F(ConsultaConsoleTest, SchemaCheckNamesTheMissingFileAndReadsTheFolderAgain)
{
    notaComChave(dir->file("valida-nfe.xml"));
    arquivoEscolhido = dir->file("valida-nfe.xml");
    const QByteArray esquema310 = dir->read("schemas/nfe_v3.10.xsd");
    ASSERT_TRUE(QFile::remove(dir->file("schemas/nfe_v3.10.xsd")));
    form->btnValidarXML->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    const QString dados = form->MemoDados->toPlainText();
    EXPECT_TRUE(dados.contains("Erro: Arquivo de Schema nfe_v3.10.xsd (versão 3.10 ou anterior) não encontrado na pasta:"))
        << dados.toStdString();
    EXPECT_TRUE(dados.contains(dir->file("schemas"))) << dados.toStdString();

    gravar(dir->file("schemas/nfe_v3.10.xsd"), esquema310);
    form->btnValidarXML->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Nota Fiscal Eletrônica Válida"});
}

TEST_F(ConsultaConsoleTest, SignatureCheckOfAGoodAndOfATamperedFile)
{
    notaComChave(dir->file("assinada-nfe.xml"));
    arquivoEscolhido = dir->file("assinada-nfe.xml");
    form->btnValidarAssinatura->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Assinatura Válida"});

    // A tampered file is told, cause first, naming the file: not only a line in "Dados".
    QByteArray alterado = xml;
    alterado.replace("<vNF>", "<vNF>9");
    gravar(dir->file("alterada-nfe.xml"), alterado);
    arquivoEscolhido = dir->file("alterada-nfe.xml");
    dialogs.clear();
    form->btnValidarAssinatura->click();
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
    EXPECT_EQ(dialogs.lastText(), "Assinatura é inválida.\n\nA assinatura digital da NF-e do arquivo \"alterada-nfe.xml\" "
                                  "não foi aceita.");
    EXPECT_EQ(form->MemoDados->toPlainText(), "Erro: " + dialogs.lastText());
    // The check keeps nothing where a query, an event, a print or a mail takes a note.
    EXPECT_EQ(DMFiscal().VorqNFe.NotasFiscais().Count(), 0);
}

// ------------------------------------------------------------- notes taken from a file or kept

// The table of tampered documents through the roads that keep a note handed on from outside:
// "Consultar" on the chosen file, and the note kept with the receipt of an unanswered batch, asked
// about by "Transmitir" ("Consultar" by key loads it the same way, after checking the key's
// digits, which the test supplier's CNPJ does not pass). A tampered file is refused with its
// reason before the authority is asked and nothing is kept. A tampered note kept with a receipt
// neither blocks "Transmitir" nor is kept: it is set aside, the authority is asked by the receipt
// and its answer stored without the document (the note built again from the system is not the
// one kept), the clerk told why. The supplier's untampered note is kept with the authority's
// protocol, and refused when that protocol names another digest, on the receipt's road (the query
// of a file checks the key's digits too: the company's own note takes the two queries by key in
// the next test).
TEST_F(ConsultaConsoleTest, ATamperedNoteIsNeverKeptFromAFileOrAKeptReceipt)
{
    const QString recibo = QStringLiteral("351000000000001");
    enum Caminho { PeloArquivo, ReciboTransmitir };
    int numero = 900;
    for (const Caminho caminho : {PeloArquivo, ReciboTransmitir}) {
        const QList<zeltest::NotaAdulterada> casos = notasAdulteradas(numero);
        numero += 50;
        for (const zeltest::NotaAdulterada& caso : casos)
            for (const bool digestDeOutra : {false, true}) {
                if (caso.erro.isEmpty() ? caminho != ReciboTransmitir : digestDeOutra)
                    continue;
                SCOPED_TRACE(std::string(caso.nome) + (digestDeOutra ? " / protocolo de outro digest" : "") +
                             " / caminho " + std::to_string(caminho));
                listaDeAC(caso);
                exec("DELETE FROM NOTA_FISCAL_XML");
                exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'A', NFE_FATURAMENTO_PROTOCOLO = NULL, NFE_CHAVE = :C "
                     "WHERE NFE_ID = 1",
                     {{"C", caso.chave}});
                abrirListaDeNotas();
                QDir(XMLAutorizados::Pasta()).removeRecursively();
                QDir(dir->file("nfe")).removeRecursively();
                const QString prot = zeltest::ProtNFe(caso.chave, 100, kAutorizado, QStringLiteral("135240000000777"),
                                                      digestDeOutra ? kOutroDigest : digValDe(caso));
                stub->roteiroFixo(QStringLiteral("NfeConsultaProtocolo"),
                                  {zeltest::RetConsSitNFe(100, kAutorizado, caso.chave, prot)});
                stub->roteiroFixo(QStringLiteral("NfeRetAutorizacao"),
                                  {zeltest::RetConsReciNFe(104, QStringLiteral("Lote processado"), recibo, {prot})});
                form->edtChave->setText(caso.chave);
                const qsizetype pedidos = stub->recebidos().size();
                dialogs.clear();
                if (caminho == PeloArquivo) {
                    arquivoEscolhido = dir->file(caso.chave + "-nfe.xml");
                    gravar(arquivoEscolhido, caso.xml);
                    form->btnConsultar->click();
                } else {
                    XMLAutorizados::GuardarEnvio(1, caso.chave, caso.xml, recibo);
                    form->btnCriarEnviar->click();
                }

                // A kept note that does not hold (a value out of its field's form included) is a
                // damaged receipt on that road: the clerk reads the door's own reason.
                // (One over the size a sent note can have is told so by the receipt's own bound.)
                const QString recusa =
                    digestDeOutra ? kRecusaDigest
                    : caminho == ReciboTransmitir && caso.xml.size() > 1024 * 1024
                        ? QStringLiteral("mais do que uma nota enviada pode ter")
                        : caso.erro;
                const QByteArray guardado = XMLAutorizados::NFeProc(1);
                if (recusa.isEmpty()) {
                    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(" | ").toStdString();
                    EXPECT_TRUE(guardado.contains("<nProt>135240000000777</nProt>"));
                    EXPECT_TRUE(guardado.contains(("Id=\"NFe" + caso.chave + "\"").toUtf8()));
                    EXPECT_EQ(status(), "F");
                    continue;
                }
                ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
                EXPECT_TRUE(dialogs.lastText().contains(QString(recusa).remove(QRegularExpression("^Erro: "))))
                    << dialogs.lastText().toStdString();
                EXPECT_TRUE(guardado.isEmpty());
                EXPECT_TRUE(arquivosSob(XMLAutorizados::Pasta(), "*.xml").isEmpty());
                if (caminho == ReciboTransmitir && !digestDeOutra) {
                    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
                    EXPECT_TRUE(dialogs.lastText().contains(
                        "A Nota Fiscal foi marcada como autorizada (protocolo 135240000000777), mas o XML autorizado "
                        "não pôde ser guardado"))
                        << dialogs.lastText().toStdString();
                    EXPECT_EQ(status(), "F");
                    EXPECT_EQ(protocoloGravado(), "135240000000777");
                    EXPECT_FALSE(XMLAutorizados::EnvioPendente(1).Existe());
                    // Asked by its receipt; nothing sent.
                    EXPECT_EQ(stub->recebidos().size() - pedidos, 1);
                    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeAutorizacao")).size(), 0);
                    continue;
                }
                EXPECT_EQ(status(), "A");
                EXPECT_EQ(protocoloGravado(), "");
                // A document that does not hold never reaches the authority.
                EXPECT_EQ(stub->recebidos().size() - pedidos, digestDeOutra ? 1 : 0);
            }
    }
}

// The company's own signed note on the two roads that query its key: from the chosen file and
// from the note kept with its batch's receipt. Kept with the authority's protocol for its digest;
// with the protocol of another digest it is refused, nothing kept, the note left open.
TEST_F(ConsultaConsoleTest, AQueriedNoteIsKeptOnlyWithTheProtocolOfItsOwnDigest)
{
    notaComChave(dir->file("consultada-nfe.xml"));
    QDir(dir->file("nfe")).removeRecursively();
    abrirListaDeNotas();
    arquivoEscolhido = dir->file("consultada-nfe.xml");
    for (const bool pelaChave : {false, true})
        for (const bool digestDeOutra : {true, false}) {
            SCOPED_TRACE(std::string(pelaChave ? "recibo guardado" : "arquivo") + (digestDeOutra ? " / outro digest" : ""));
            exec("DELETE FROM NOTA_FISCAL_XML");
            exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'A', NFE_FATURAMENTO_PROTOCOLO = NULL WHERE NFE_ID = 1");
            QDir(XMLAutorizados::Pasta()).removeRecursively();
            gravar(arquivoEscolhido, xml);
            stub->roteiroFixo(QStringLiteral("NfeConsultaProtocolo"),
                              {zeltest::RetConsSitNFe(100, kAutorizado, chave,
                                                      zeltest::ProtNFe(chave, 100, kAutorizado,
                                                                       QStringLiteral("135240000000888"),
                                                                       digestDeOutra ? kOutroDigest : digest))});
            dialogs.clear();
            if (pelaChave) {
                XMLAutorizados::GuardarEnvio(1, chave, xml, QStringLiteral("351000000000002"));
                form->btnConsultarChave->click();
            } else {
                form->btnConsultar->click();
            }
            if (digestDeOutra) {
                ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
                EXPECT_TRUE(dialogs.lastText().contains(kRecusaDigest)) << dialogs.lastText().toStdString();
                EXPECT_TRUE(XMLAutorizados::NFeProc(1).isEmpty());
                EXPECT_EQ(status(), "A");
            } else {
                ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
                EXPECT_TRUE(dialogs.lastText().endsWith("A Nota Fiscal foi marcada como autorizada."))
                    << dialogs.lastText().toStdString();
                EXPECT_TRUE(XMLAutorizados::NFeProc(1).contains("<nProt>135240000000888</nProt>"));
                EXPECT_EQ(status(), "F");
            }
        }
}

// "Adicionar protNFe", "Carregar XML e Enviar" and "Cancelamento NFe com XML" take a file only
// when it holds: each tampered document is refused with its reason; nothing is asked, sent,
// printed or written.
TEST_F(ConsultaConsoleTest, ATamperedFileIsNeitherCompletedNorSentNorCancelled)
{
    QDir(dir->file("nfe")).removeRecursively();
    QStringList perguntas;
    TfrmIntegracaoNFe::PerguntarTexto() = [&perguntas](QWidget*, const QString& t, const QString&, QString&) {
        perguntas << t;
        return false;
    };
    int recusados = 0;
    for (const zeltest::NotaAdulterada& caso : notasAdulteradas(1100)) {
        if (caso.erro.isEmpty())
            continue;
        SCOPED_TRACE(caso.nome);
        listaDeAC(caso);
        exec("UPDATE NOTA_FISCAL SET NFE_CHAVE = :C WHERE NFE_ID = 1", {{"C", caso.chave}});
        abrirListaDeNotas();
        arquivoEscolhido = dir->file(caso.chave + "-nfe.xml");
        gravar(arquivoEscolhido, caso.xml);
        form->edtChave->setText(caso.chave);
        for (QPushButton* b : {form->btnAdicionarProtNFe, form->btnCarregarXMLEnviar, form->btnCancNF}) {
            SCOPED_TRACE(b->objectName().toStdString());
            dialogs.clear();
            b->click();
            ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
            EXPECT_TRUE(dialogs.lastText().contains(QString(caso.erro).remove(QRegularExpression("^Erro: "))))
                << dialogs.lastText().toStdString();
        }
        EXPECT_FALSE(QFile::exists(dir->file(caso.chave + "-procNfe.xml")));
        ++recusados;
    }
    EXPECT_GT(recusados, 0);
    EXPECT_TRUE(stub->recebidos().isEmpty());
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(impressoes, 0);
    EXPECT_EQ(status(), "A");
}
