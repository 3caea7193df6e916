// The forwarding exports against the recording fake gateway, called through the C interface.
#include "talvorenfe/talvorenfe.h"

#include "tests/talvorenfe/configuracao_ambiente.h"

using namespace tv;

namespace {
// Calls the exports with short texts and compares what comes back with what the fake gateway
// logged and which dialogs the script recorded. Settings written with Configura shape the
// arguments the library forwards, and environment variables make a chosen gateway method fail or
// give a set answer. The log and the dialog record grow with the calls, so tests that run several
// cases empty them in between. The files left in the temporary folders show what was built, signed
// or deleted on the way.
const QString Chave = QStringLiteral("35110511222333000181550010000012341876543219");
// Exactly the minimum length, so a limit moved by one would be noticed.
const QString Just15 = QStringLiteral("Erro de digitac"); // 15 characters
} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class GatewayTest : public AmbienteTalvore {};

TEST_F(GatewayTest, CancelamentoComJustificativaCurtaNaoFazNada)
{
    // Counted as the request carries it: the marks the request leaves out do not count.
    for (const char* justificativa : {"Erro de digita", "N.F.-(123)/erro"}) {
        SCOPED_TRACE(justificativa);
        // The body runs twice in one fixture, so the window of the first round has to be cleared
        // before the second is counted.
        dialogos.mostrados.clear();
        Resultado r;
        // "N.F.-(123)/erro" has 15 characters as typed, but without its six marks 9 remain, which
        // is too short.
        NFeCancelamento(r, Curto(Chave), Curto("135110000000001"), Curto(justificativa)); // 14, 9
        // The refusal still writes the result, as an empty text, so the host does not read what
        // its buffer held before.
        EXPECT_TRUE(r.escrito());
        EXPECT_EQ(r.texto(), "");
        EXPECT_EQ(dialogos.textos(), QStringList{"A justificativa deve ter no mínimo 15 caracteres."});
        EXPECT_TRUE(chamadas().isEmpty());
        EXPECT_TRUE(QDir(arquivo("nfe/arquivos")).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(GatewayTest, CancelamentoGravaAssinaEEnviaOPedido)
{
    Resultado r;
    NFeCancelamento(r, Curto(Chave), Curto("135110000000001"), Curto(Just15));
    // The request is named after the protocol and the access key, and the signed copy lies in the
    // assinado folder beside it under the same name.
    const QString pedido = arquivo("nfe/arquivos/canc135110000000001-" + Chave + ".xml");
    const QString assinado = arquivo("nfe/arquivos/assinado/canc135110000000001-" + Chave + "-assinado.xml");
    // Compared byte for byte, including the closing CRLF, so a change in element order or spacing
    // shows up here.
    EXPECT_EQ(le(pedido),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cancNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
              "versao=\"2.00\"><infCanc Id=\"ID" + Chave.toLatin1() + "\"><tpAmb>2</tpAmb><xServ>CANCELAR</xServ>"
              "<chNFe>" + Chave.toLatin1() + "</chNFe><nProt>135110000000001</nProt><xJust>Erro de digitac</xJust>"
              "</infCanc></cancNFe>\r\n");
    // Signing comes before sending, and the address of the signed copy is what gets sent, not that
    // of the request. The final false is the trace setting.
    const QStringList esperado = {
        "AssinarXML|" + pedido + "|xxx|infCanc",
        "NfeCancelamento|2|xxx|" + QString::fromLatin1(EnderecosTeste[2].url) + "|" + assinado + "|false",
    };
    EXPECT_EQ(chamadas(), esperado);
    EXPECT_EQ(r.texto(), "ok NfeCancelamento");
    EXPECT_TRUE(dialogos.mostrados.isEmpty());
}

TEST_F(GatewayTest, JustificativaDoCancelamentoLimpaECortadaEm250)
{
    Resultado r;
    const QString longa = QStringLiteral("Ação <errada> & ") + QString(300, 'x');
    // A short text holds 255 bytes: the justification reaches the library cut there.
    NFeCancelamento(r, Curto(Chave), Curto("1"), Curto(longa));
    const QString pedido = QString::fromUtf8(le(arquivo("nfe/arquivos/canc1-" + Chave + ".xml")));
    const QString xJust = pedido.section("<xJust>", 1).section("</xJust>", 0, 0);
    // Cleaning removes the accents and leaves blanks for the signs, which makes a start of 15
    // characters, and 235 of the x's fill the 250. The short text would have let more of them
    // through, so this is a second cut, made on the cleaned text.
    EXPECT_EQ(xJust, "Acao  errada   " + QString(235, 'x'));
    EXPECT_EQ(xJust.size(), 250);
}

TEST_F(GatewayTest, AssinaturaQueFalhaNuncaEnviaArquivoVelho)
{
    const QString assinado = arquivo("nfe/arquivos/assinado/canc1-" + Chave + "-assinado.xml");
    // A signed file from an earlier attempt has the same name as the new one and would be sent if
    // the signing error were overlooked.
    Escreve(assinado, "<velho/>");
    qputenv("TV_GATEWAY_FALHA_AssinarXML", "certificado vencido");
    // With the trace on, the error of the export is shown in a window as well as returned.
    Configura("AtivaTrace", "1");
    Resultado r;
    NFeCancelamento(r, Curto(Chave), Curto("1"), Curto(Just15));
    // The old file is gone although no new one was made, so there is nothing left to send by
    // mistake.
    EXPECT_FALSE(QFile::exists(assinado));
    ASSERT_EQ(chamadas().size(), 1);
    EXPECT_TRUE(chamadas()[0].startsWith("AssinarXML|"));
    EXPECT_TRUE(r.texto().startsWith("Erro 92 - NFeCancelamento.\r")) << r.texto().toStdString();
    ASSERT_EQ(dialogos.mostrados.size(), 2);
    // The signing step reports first, with the gateway's message and the file; the export then
    // reports its own error with its arguments joined by "#".
    EXPECT_EQ(dialogos.mostrados[0].texto, "Erro 96 - AssinarXMLNFe.\rcertificado vencido\r"
                                               + arquivo("nfe/arquivos/canc1-" + Chave + ".xml"));
    EXPECT_TRUE(dialogos.mostrados[1].texto.endsWith("\r" + Chave + "#1#" + Just15));
}

TEST_F(GatewayTest, InutilizacaoMontaIdEPedido)
{
    // The CNPJ is set with its punctuation to show that the digits alone go into the Id and the
    // request.
    Configura("CNPJ", "11.222.333/0001-81");
    Configura("UnidadeFederada", "MG");
    Configura("Serie", "7");
    Resultado r;
    NfeInutilizacao(r, Curto("2011"), Curto("5"), Curto("0012"), Curto("Numeracao pulada por erro"));
    // The Id joins 31 for MG, 2011, the CNPJ, 55, series 007 and the two numbers padded to nine
    // digits, 000000005 and 000000012. In the elements below the same values stand unpadded, so
    // "0012" becomes 12.
    const QString id = "ID312011112223330001815500700000000" "5000000012";
    const QString pedido = arquivo("nfe/arquivos/" + id + "-ped-inu.xml");
    EXPECT_EQ(QString::fromUtf8(le(pedido)),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
              "versao=\"2.00\"><infInut Id=\"" + id + "\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>31</cUF>"
              "<ano>11</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>7</serie><nNFIni>5</nNFIni>"
              "<nNFFin>12</nNFFin><xJust>Numeracao pulada por erro</xJust></infInut></inutNFe>\r\n");
    // The signing call names infInut, the element that carries the Id, and the signed copy of the
    // request is what is sent.
    const QStringList esperado = {
        "AssinarXML|" + pedido + "|xxx|infInut",
        "NfeInutilizacao|xxx|" + QString::fromLatin1(EnderecosTeste[3].url) + "|"
            + arquivo("nfe/arquivos/assinado/" + id + "-ped-inu-assinado.xml") + "|false",
    };
    EXPECT_EQ(chamadas(), esperado);
    EXPECT_EQ(r.texto(), "ok NfeInutilizacao");
}

TEST_F(GatewayTest, InutilizacaoSemUFUsaSPNoIdEPBNoCUF)
{
    registro().apagaValor(ChaveTalvore, "UnidadeFederada");
    Resultado r;
    NfeInutilizacao(r, Curto("11"), Curto("5"), Curto("12"), Curto("Numeracao pulada por erro"));
    // The file is searched by pattern, because its name depends on the CNPJ and series that the
    // fixture has set.
    const QStringList arquivos = QDir(arquivo("nfe/arquivos")).entryList({"*-ped-inu.xml"}, QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    // With no state configured the Id opens with 35, followed by the year as it was passed, while
    // cUF below holds 25. The two fallbacks are separate.
    EXPECT_TRUE(arquivos[0].startsWith("ID3511")) << arquivos[0].toStdString();
    const QByteArray pedido = le(arquivo("nfe/arquivos/" + arquivos[0]));
    EXPECT_TRUE(pedido.contains("<cUF>25</cUF><ano>11</ano>"));
    // The closing quote ties the match to the end of the Id, where the padded numbers 5 and 12
    // stand.
    EXPECT_TRUE(pedido.contains("000000005000000012\""));
}

TEST_F(GatewayTest, InutilizacaoComNumeroInvalidoOuJustificativaCurta)
{
    Resultado curta;
    NfeInutilizacao(curta, Curto("11"), Curto("5"), Curto("12"), Curto("curta"));
    // Unlike NFeCancelamento, this export leaves the result untouched when the justification is
    // too short; the window is the sole sign of it.
    EXPECT_FALSE(curta.escrito());
    EXPECT_EQ(dialogos.textos(), QStringList{"A justificativa deve ter no mínimo 15 caracteres."});

    Resultado r;
    NfeInutilizacao(r, Curto("11"), Curto("5a"), Curto("12"), Curto("Numeracao pulada por erro"));
    // "5a" is not a number, and the error text quotes it so that the host can tell which argument
    // was refused.
    EXPECT_TRUE(r.texto().startsWith("Erro 91 - NfeInutilizacao.\r'5a'")) << r.texto().toStdString();
    // The log was not emptied in between, so this covers both refusals.
    EXPECT_TRUE(chamadas().isEmpty());
}

TEST_F(GatewayTest, ExportacoesRepassamSeusArgumentosAoGateway)
{
    // These settings differ from the fixture's, so their values in the logged lines prove that the
    // exports read the configuration: RS becomes 43 and the trace becomes true.
    Configura("AtivaTrace", "1");
    Configura("NoSerieCertificado", "5A3F");
    Configura("Ambiente", "1");
    Configura("UnidadeFederada", "RS");
    struct Caso { std::function<QString()> chama; QString chamada; QString resultado; };
    const QString url = [](int i) { return QString::fromLatin1(EnderecosTeste[i].url); }(0);
    // A case holds the call, the line the gateway must log and the result. Distribution and e-mail
    // receive the host's arguments alone; the others also get settings such as the certificate's
    // series.
    const QList<Caso> casos = {
        {[] { Resultado r; NFeRecepcao(r, Curto("/tmp/lote.xml")); return r.texto(); },
         "NfeRecepcao|5A3F|" + url + "|/tmp/lote.xml|true", "ok NfeRecepcao"},
        {[] { Resultado r; ConsultaNFE(r, Curto(Chave)); return r.texto(); },
         "NfeConsulta|1|5A3F|" + QString::fromLatin1(EnderecosTeste[4].url) + "|" + Chave + "|true", "ok NfeConsulta"},
        {[] { Resultado r; ChecaStatusServico(r); return r.texto(); },
         "NfeStatusServico|43|1|5A3F|" + QString::fromLatin1(EnderecosTeste[5].url) + "|true", "ok NfeStatusServico"},
        {[] { Resultado r; ArquivoDistribuicaoNFe(r, Curto(Chave), Curto("351000000012345")); return r.texto(); },
         "DistribuicaoNFe|" + Chave + "|351000000012345", "ok DistribuicaoNFe"},
        {[] { return QString::number(Enviarmail(Curto("a@b.com"), Curto("Nota"), Curto("Segue"), Curto("/tmp/n.pdf"))); },
         "EnviaEmail|a@b.com|Nota|Segue|/tmp/n.pdf", "1"},
        {[] { Resultado r; AssinarArquivoXML(r, Curto("/tmp/nao-existe.xml"), Curto("infNFe")); return r.escrito() ? r.texto() : "-"; },
         "AssinarXML|/tmp/nao-existe.xml|5A3F|infNFe", "-"}, // the fake cannot copy: its failure is shown
    };
    for (const Caso& c : casos) {
        // Without this the log would hold the lines of the earlier cases too.
        QFile::remove(registroGateway);
        EXPECT_EQ(c.chama(), c.resultado) << c.chamada.toStdString();
        EXPECT_EQ(chamadas(), QStringList{c.chamada});
    }
}

TEST_F(GatewayTest, FalhasDoGatewayComTextoDialogoEResultado)
{
    struct Caso {
        const char* metodo;
        bool trace;
        std::function<QString()> chama;
        QString resultado;    // "-" when nothing is written
        QString dialogo;      // empty when none is shown
    };
    const QString erro = "falhou";
    // Exports that return the error as text open a window only when the trace is on. Those that
    // return a byte, and ArquivoDistribuicaoNFe, which leaves its result unwritten, show the
    // window even with the trace off, since the host would otherwise not learn the reason.
    const QList<Caso> casos = {
        {"NfeConsulta", false, [] { Resultado r; ConsultaNFE(r, Curto(Chave)); return r.texto(); },
         "Erro 93 - NFeConsulta.\rfalhou", ""},
        {"NfeConsulta", true, [] { Resultado r; ConsultaNFE(r, Curto(Chave)); return r.texto(); },
         "Erro 93 - NFeConsulta.\rfalhou", "Erro 93 - NFeConsulta.\rfalhou\r" + Chave},
        {"NfeRecepcao", false, [] { Resultado r; NFeRecepcao(r, Curto("/l.xml")); return r.texto(); },
         "Erro 94 - NFeRecepcao.\rfalhou\r/l.xml", ""},
        {"NfeRecepcao", true, [] { Resultado r; NFeRecepcao(r, Curto("/l.xml")); return r.texto(); },
         "Erro 94 - NFeRecepcao.\rfalhou\r/l.xml", "Erro 94 - NFeRecepcao.\rfalhou\r/l.xml"},
        {"NfeStatusServico", true, [] { Resultado r; ChecaStatusServico(r); return r.texto(); },
         "Erro 90 - NfeStatusServico.\rfalhou", "Erro 90 - NfeStatusServico.\rfalhou"},
        {"NfeRetRecepcao", false, [] { return QString::number(NfeRetRecepcao(Curto("123"))); },
         "0", "Erro 98 - NfeRetRecepcao.\rfalhou"},
        {"DistribuicaoNFe", false, [] { Resultado r; ArquivoDistribuicaoNFe(r, Curto(Chave), Curto("1")); return r.escrito() ? r.texto() : "-"; },
         "-", "Erro 97 - ArquivoDistribuicaoNFe.\rfalhou"},
        {"EnviaEmail", false, [] { return QString::number(Enviarmail(Curto("a"), Curto("b"), Curto("c"), Curto("d"))); },
         "0", "Erro 97 - Erro na chamada da função Enviarmail.\rfalhou"},
        {"ValidarXML", false, [] { return QString::number(ValidaArquivoXML(Curto("/n.xml"), Curto("nfe.xsd"))); },
         "0", "Erro 96 - ValidarArquivoXML.\rfalhou\r/n.xml#nfe.xsd"},
    };
    for (const Caso& c : casos) {
        // A failure set for the previous case must not reach the next one, so the gateway
        // variables are reset first and the log's name is given again.
        LimpaGateway();
        qputenv("TV_GATEWAY_REGISTRO", registroGateway.toUtf8());
        // The fake looks up failures by method name, so exactly one gateway method throws in a
        // round.
        qputenv(QByteArray("TV_GATEWAY_FALHA_") + c.metodo, erro.toUtf8());
        Configura("AtivaTrace", c.trace ? "1" : "0");
        dialogos.mostrados.clear();
        EXPECT_EQ(c.chama(), c.resultado) << c.metodo << c.trace;
        // An empty expected dialog stands for no window at all, not for a window without text.
        EXPECT_EQ(dialogos.textos(), c.dialogo.isEmpty() ? QStringList{} : QStringList{c.dialogo}) << c.metodo << c.trace;
    }
}

TEST_F(GatewayTest, GatewayNaoRegistradoOuSemInterface)
{
    // The three stages fail at different points: no server registered, a server file that cannot
    // be loaded, and a loaded server that hands out no object.
    registro().apagaValor(ChaveGateway, ValorServidorGateway);
    Resultado r;
    ConsultaNFE(r, Curto(Chave));
    EXPECT_EQ(r.texto(), "Erro 93 - NFeConsulta.\rClasse não registrada.");
    EXPECT_TRUE(dialogos.mostrados.isEmpty());
    // This export has no text result to carry the error, so the same failure appears in a window.
    EXPECT_FALSE(NfeRetRecepcao(Curto("1")));
    EXPECT_EQ(dialogos.textos(), QStringList{"Erro 98 - NfeRetRecepcao.\rClasse não registrada."});

    registro().escreveTexto(ChaveGateway, ValorServidorGateway, pasta.file("nao-existe.so"));
    ConsultaNFE(r, Curto(Chave));
    // The end of the message comes from the system's loader and varies, so the start alone is
    // compared.
    EXPECT_TRUE(r.texto().startsWith("Erro 93 - NFeConsulta.\rNão foi possível iniciar o servidor do gateway: "));

    registro().escreveTexto(ChaveGateway, ValorServidorGateway, TV_GATEWAY_FALSO);
    // The real path is back in the registry, and this variable makes the fake's factory return
    // null.
    qputenv("TV_GATEWAY_SEM_UTIL", "1");
    ConsultaNFE(r, Curto(Chave));
    EXPECT_EQ(r.texto(), "Erro 93 - NFeConsulta.\rInterface não suportada (_util).");
}

TEST_F(GatewayTest, RetornoDoReciboVaiAparadoParaTempTxt)
{
    qputenv("TV_GATEWAY_RESPOSTA_NfeRetRecepcao", "  \t<retConsReciNFe>Autorizado o uso</retConsReciNFe>\r\n ");
    EXPECT_EQ(NfeRetRecepcao(Curto("351000000012345")), 1);
    // Blanks, tabs and line ends are trimmed on both sides and one CRLF is then added, so the file
    // ends with a single line break whatever the gateway sent.
    EXPECT_EQ(le(arquivo("nfe/retornos/temp.txt")), "<retConsReciNFe>Autorizado o uso</retConsReciNFe>\r\n");
    EXPECT_EQ(chamadas(), QStringList{"NfeRetRecepcao|2|xxx|" + QString::fromLatin1(EnderecosTeste[1].url)
                                      + "|351000000012345|false"});
}

TEST_F(GatewayTest, RespostaLongaChegaCortadaEm255)
{
    qputenv("TV_GATEWAY_RESPOSTA_NfeConsulta", QByteArray(300, 'r'));
    Resultado r;
    ConsultaNFE(r, Curto(Chave));
    // The first byte holds the length and cannot exceed 255, so the last 45 of the 300 characters
    // are dropped. An unchecked conversion would have stored 44.
    EXPECT_EQ(r.b[0], 255);
    EXPECT_EQ(r.texto(), QString(255, 'r'));
}

TEST_F(GatewayTest, CaminhoDoSchemaEArquivoDeValidacao)
{
    // A path that begins with a drive or a slash goes to the gateway unchanged; a bare name is
    // looked for in the schemas folder below the main one.
    struct Caso { const char* schema; QString esperado; };
    const QList<Caso> casos = {
        {"C:/schemas/nfe_v2.00.xsd", "C:/schemas/nfe_v2.00.xsd"},
        {"/opt/schemas/nfe_v2.00.xsd", "/opt/schemas/nfe_v2.00.xsd"},
        {"nfe_v2.00.xsd", principal + "/nfe/schemas/nfe_v2.00.xsd"},
    };
    for (const Caso& c : casos) {
        QFile::remove(registroGateway);
        EXPECT_EQ(ValidaArquivoXML(Curto("/n.xml"), Curto(c.schema)), 1);
        EXPECT_EQ(chamadas(), QStringList{"ValidarXML|/n.xml|" + c.esperado});
    }
    // Valid: an existing message file stays.
    const QString ret = arquivo("nfe/retornos/retValidacao.txt");
    // The fake has no message text set here and writes nothing, so the file found after the call
    // is this old one.
    Escreve(ret, "antigo\r\n");
    EXPECT_EQ(ValidaArquivoXML(Curto("/n.xml"), Curto("x.xsd")), 1);
    EXPECT_TRUE(QFile::exists(ret));
    // Invalid with messages: shown in the alert window, then deleted.
    qputenv("TV_GATEWAY_RESPOSTA_ValidarXML", "0");
    qputenv("TV_GATEWAY_ARQUIVO_RETVALIDACAO", ret.toUtf8());
    qputenv("TV_GATEWAY_RETVALIDACAO", "linha 1: erro A\r\nlinha 2: erro B\r\n");
    // The fake writes the messages during the call, replacing the old text, and the library reads
    // them once it has the negative answer.
    EXPECT_EQ(ValidaArquivoXML(Curto("/n.xml"), Curto("x.xsd")), 0);
    ASSERT_EQ(dialogos.mostrados.size(), 1);
    EXPECT_EQ(dialogos.mostrados[0].janela, "alerta");
    EXPECT_EQ(dialogos.mostrados[0].titulo, "Alerta (ESC - Fechar)");
    // Each message is a row of the window; the CRLF at the end of the file adds no empty row.
    EXPECT_EQ(dialogos.mostrados[0].texto, "linha 1: erro A\nlinha 2: erro B");
    EXPECT_FALSE(QFile::exists(ret));
    // Invalid without messages: no window.
    qunsetenv("TV_GATEWAY_RETVALIDACAO");
    dialogos.mostrados.clear();
    EXPECT_EQ(ValidaArquivoXML(Curto("/n.xml"), Curto("x.xsd")), 0);
    EXPECT_TRUE(dialogos.mostrados.isEmpty());
}
