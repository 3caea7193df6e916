// The console's queries, the protocol added to a file, the resending of a file and the checks of
// a file, against the local stand-in of the tax authority and the note tables.
#include "envio_fixture.h"

#include "nfe_console/forms/frm_console_nfe_selecao.h"
#include "nfe_model/nfe.h"

#include <QFile>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString kAutorizado = QStringLiteral("Autorizado o uso da NF-e");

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
    } casos[] = {{217, "Rejeição: NF-e não consta na base de dados da SEFAZ", "", "A"},
                 {100, "Autorizado o uso da NF-e", "135240000000321", "F"}};
    for (const auto& k : casos) {
        dialogs.clear();
        consultaResponde(k.cStat, QString::fromUtf8(k.motivo), QString::fromLatin1(k.nProt));
        // "Consultar na SEFAZ" asks how; any item but the file one queries by the key.
        TfrmIntegracaoNFe::EscolherTipoSelecao() = [](QWidget*) { return int(TfrmTipoSelecaoNF::tsChave); };
        form->btnConsultaGeral->click();
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        EXPECT_EQ(status(), k.status) << k.cStat;
        EXPECT_EQ(protocoloGravado(), QString::fromLatin1(k.nProt)) << k.cStat;
        EXPECT_TRUE(form->MemoResp->toPlainText().contains(QStringLiteral("<cStat>%1</cStat>").arg(k.cStat)));
        EXPECT_TRUE(form->memoRespWS->toPlainText().contains("Envelope"));
        EXPECT_GT(form->WBResposta->topLevelItemCount(), 0);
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
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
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
    EXPECT_EQ(pastaEscolha, DMFiscal().VorqNFe.Configuracoes().Arquivos().PathSalvar());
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

    QByteArray alterado = xml;
    alterado.replace("<vNF>", "<vNF>9");
    gravar(dir->file("alterada-nfe.xml"), alterado);
    arquivoEscolhido = dir->file("alterada-nfe.xml");
    dialogs.clear();
    form->btnValidarAssinatura->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(form->MemoDados->toPlainText().startsWith("Erro: ")) << form->MemoDados->toPlainText().toStdString();
    EXPECT_GT(form->MemoDados->toPlainText().size(), 7);
}
