#include <QThread>
#include "fiscal_toolkit/webservice/dfe_web_service.h"
#include "fiscal_toolkit/webservice/vorq_dfe.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "backends_comum.h"
#include "support/test_certs.h"
#include "support/test_support.h"
#include "support/tls_server.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vorq;

namespace {

const QString kNs = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
const QString kDados = QStringLiteral("<consStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                      "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");

// An NF-e-like status service.
class TNFeStatusTeste : public TDFeWebService {
public:
    TNFeStatusTeste(TVorqDFe& owner, QString url) : TDFeWebService(owner), url_(std::move(url)) {}
    QString ClassName() const override { return QStringLiteral("TNFeStatusTeste"); }

    QString acao = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");
    QString cabecalho = QStringLiteral("nfeCabecMsg");
    bool falharDados = false;
    int finalizou = 0;
    int msgErro = 0;
    QByteArray respostaTratada;

    void montar()
    {
        InicializarServico();
        DefinirDadosMsg();
        DefinirEnvelopeSoap();
    }

protected:
    void DefinirURL() override { FPURL = url_; }
    void DefinirServicoEAction() override
    {
        FPServico = kNs;
        FPSoapAction = acao;
        FPHeaderElement = cabecalho;
    }
    void DefinirDadosMsg() override
    {
        if (falharDados)
            throw EVorqDFeException(QStringLiteral("dados ruins"));
        FPDadosMsg = kDados.toUtf8();
        FPArqEnv = QStringLiteral("ped-sta");
    }
    QString GerarVersaoDadosSoap() override { return QStringLiteral("<versaoDados>4.00</versaoDados>"); }
    bool TratarResposta() override
    {
        respostaTratada = FPRetornoWS;
        FPRetWS = FPRetornoWS;
        FPArqResp = QStringLiteral("sta");
        return !FPRetornoWS.isEmpty();
    }
    QString GerarMsgErro(const std::exception&) override
    {
        ++msgErro;
        return QStringLiteral("Falha no status");
    }
    void FinalizarServico() override { ++finalizou; }

private:
    QString url_;
};

using backends::mensagemDe;

struct SoapTest : ::testing::Test {
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    zeltest::TempDir dir;
    zeltest::TlsServer srv{certs};
    TVorqDFe dfe;

    void SetUp() override
    {
        TConfiguracoes& c = dfe.Configuracoes();
        c.Geral().SetSSLLib(libOpenSSL);
        c.Geral().Salvar = false;
        c.Certificados().SetDadosPFX(certs.empresa.pfx);
        c.Certificados().SetSenha(certs.senha);
        c.WebServices().SetArquivoCA(zeltest::gravarCA(dir.path()));
        c.Arquivos().SetPathSalvar(dir.file("docs"));
        srv.definirResposta(200, "<retConsStatServ><cStat>107</cStat></retConsStatServ>");
    }
};

} // namespace

TEST_F(SoapTest, EnvelopeDeUmServicoNFe)
{
    TNFeStatusTeste ws(dfe, srv.url());
    ws.montar();
    EXPECT_EQ(ws.EnvelopeSoap(),
              "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
              "<soap12:Header><nfeCabecMsg xmlns=\"" + kNs + "\"><cUF>35</cUF><versaoDados>4.00</versaoDados>"
              "</nfeCabecMsg></soap12:Header><soap12:Body><nfeDadosMsg xmlns=\"" + kNs + "\">" + kDados +
              "</nfeDadosMsg></soap12:Body></soap12:Envelope>");

    TNFeStatusTeste semCab(dfe, srv.url());
    semCab.cabecalho.clear();
    semCab.montar();
    EXPECT_FALSE(semCab.EnvelopeSoap().contains("Header"));
    EXPECT_TRUE(semCab.EnvelopeSoap().contains("<soap12:Body><nfeDadosMsg"));
}

TEST_F(SoapTest, ExecutarPostaComCertificadoEAcao)
{
    TNFeStatusTeste ws(dfe, srv.url("/ws/NFeStatusServico4.asmx"));
    ASSERT_TRUE(ws.Executar());
    EXPECT_EQ(ws.RetornoWS(), "<retConsStatServ><cStat>107</cStat></retConsStatServ>");
    EXPECT_EQ(ws.finalizou, 1);
    const auto reqs = srv.requisicoes();
    ASSERT_EQ(reqs.size(), 1);
    EXPECT_TRUE(reqs[0].sujeitoCliente.contains("CN=EMPRESA X:11222333000181"));
    EXPECT_EQ(reqs[0].caminho, "/ws/NFeStatusServico4.asmx");
    EXPECT_EQ(reqs[0].cabecalho("Content-Type"), "application/soap+xml; charset=utf-8");
    EXPECT_EQ(reqs[0].cabecalho("SOAPAction"), "\"" + ws.acao.toUtf8() + "\"");
    EXPECT_TRUE(reqs[0].corpo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "));

    TNFeStatusTeste semAcao(dfe, srv.url());
    semAcao.acao = "*";
    ASSERT_TRUE(semAcao.Executar());
    EXPECT_FALSE(srv.requisicoes().at(1).temCabecalho("SOAPAction"));
}

TEST_F(SoapTest, Http203EhErro)
{
    srv.definirResposta(203, "<x/>");
    TNFeStatusTeste ws(dfe, srv.url());
    const QString msg = mensagemDe([&] { ws.Executar(); });
    EXPECT_EQ(msg, QString::fromUtf8("Falha no status\r\nErro Interno: 0\r\nErro HTTP: 203"));
    EXPECT_EQ(ws.finalizou, 1);

    srv.definirResposta(202, "<aceito/>");
    TNFeStatusTeste ok(dfe, srv.url());
    EXPECT_TRUE(ok.Executar());
}

TEST_F(SoapTest, RetentativasPeloTratadorDeErro)
{
    srv.definirResposta(500, "<falha/>");
    int chamadas = 0;
    QList<int> codigos;
    dfe.OnTransmitError = [&](int http, int, const QString&, const QByteArray&, const QString&, bool& retentar,
                              bool& tratado) {
        ++chamadas;
        codigos << http;
        retentar = chamadas <= 3;
        tratado = !retentar;
    };
    TNFeStatusTeste ws(dfe, srv.url());
    EXPECT_FALSE(ws.Executar()); // handled: the empty answer reaches TratarResposta
    EXPECT_EQ(srv.requisicoes().size(), 4);
    EXPECT_EQ(chamadas, 4);
    EXPECT_EQ(codigos, QList<int>({500, 500, 500, 500}));
    EXPECT_TRUE(ws.respostaTratada.isEmpty());
}

// A handler that always asks for the send again does not hold the program forever: the loop
// gives up after ten sends, saying so with the last error.
TEST_F(SoapTest, RetentativasTemLimite)
{
    srv.definirResposta(500, "<falha/>");
    int chamadas = 0;
    dfe.OnTransmitError = [&](int, int, const QString&, const QByteArray&, const QString&, bool& retentar, bool&) {
        ++chamadas;
        retentar = true;
    };
    TNFeStatusTeste ws(dfe, srv.url());
    const QString msg = mensagemDe([&] { ws.Executar(); });
    EXPECT_TRUE(msg.contains(QString::fromUtf8("Envio cancelado após 10 tentativas sem resposta do servidor. Último erro: ")))
        << msg.toStdString();
    EXPECT_EQ(srv.requisicoes().size(), 10);
    EXPECT_EQ(chamadas, 10);
    EXPECT_EQ(ws.finalizou, 1);
}

TEST_F(SoapTest, ArquivosSalvos)
{
    struct Caso {
        bool geral, ws;
        QStringList sufixos;
    };
    const QList<Caso> casos = {
        {true, true, {"-ped-sta-soap.xml", "-ped-sta.xml", "-sta-soap.xml", "-sta.xml"}},
        {true, false, {"-ped-sta.xml", "-sta.xml"}},
        {false, false, {}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        const QString pasta = dir.file(QStringLiteral("docs%1").arg(n++));
        dfe.Configuracoes().Arquivos().SetPathSalvar(pasta);
        dfe.Configuracoes().Geral().Salvar = c.geral;
        dfe.Configuracoes().WebServices().Salvar = c.ws;
        TNFeStatusTeste ws(dfe, srv.url());
        ASSERT_TRUE(ws.Executar());
        QStringList achados = QDir(pasta).entryList(QDir::Files, QDir::Name);
        QStringList sufixos;
        for (const QString& a : achados) {
            ASSERT_TRUE(QRegularExpression("^\\d{14}-").match(a).hasMatch()) << a.toStdString();
            sufixos << a.mid(14);
        }
        sufixos.sort();
        EXPECT_EQ(sufixos, c.sufixos);
    }
    const QString pasta = dir.file("docs0");
    const QStringList env = QDir(pasta).entryList({"*-ped-sta-soap.xml"});
    ASSERT_EQ(env.size(), 1);
    QFile f(pasta + "/" + env[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_TRUE(conteudo.contains("<soap12:Envelope"));
    EXPECT_FALSE(conteudo.contains(certs.senha));
}

TEST_F(SoapTest, CertificadoVencido)
{
    dfe.Configuracoes().Certificados().SetDadosPFX(certs.vencido.pfx);
    TNFeStatusTeste ws(dfe, srv.url());
    const QString msg = mensagemDe([&] { ws.Executar(); });
    EXPECT_TRUE(msg.startsWith(QString::fromUtf8("Falha no status\r\nData de Validade do Certificado já expirou: ")))
        << msg.toStdString();
    EXPECT_TRUE(QRegularExpression("\\d{2}/\\d{2}/\\d{4}$").match(msg).hasMatch()) << msg.toStdString();
    EXPECT_TRUE(srv.requisicoes().isEmpty());

    // Without the check the certificate is still presented; the stand-in, like the real peer,
    // refuses an expired one during the handshake.
    dfe.Configuracoes().Certificados().VerificarValidade = false;
    TNFeStatusTeste usado(dfe, srv.url());
    // Refused after the request went out (TLS 1.3 checks the client's certificate then): the user
    // reads that no answer came, that the request may have arrived, then the codes.
    const QString semConexao = mensagemDe([&] { usado.Executar(); });
    EXPECT_TRUE(semConexao.startsWith(QString::fromUtf8("Falha no status\r\nA SEFAZ não respondeu: ")))
        << semConexao.toStdString();
    EXPECT_TRUE(semConexao.contains(QStringLiteral("\r\nErro Interno: "))) << semConexao.toStdString();
    // The stand-in counts the refused handshake on its own thread, possibly after the client gave up.
    for (int i = 0; i < 300 && srv.falhasHandshake() < 1; ++i)
        QThread::msleep(10);
    EXPECT_GE(srv.falhasHandshake(), 1);
}

TEST_F(SoapTest, FalhasAntesDoEnvio)
{
    TNFeStatusTeste ws(dfe, srv.url());
    ws.falharDados = true;
    EXPECT_EQ(mensagemDe([&] { ws.Executar(); }), "dados ruins");
    EXPECT_EQ(ws.finalizou, 1);
    EXPECT_EQ(ws.msgErro, 0);

    TNFeStatusTeste semUrl(dfe, "");
    EXPECT_EQ(mensagemDe([&] { semUrl.Executar(); }), QString::fromUtf8("URL não definida para: TNFeStatusTeste"));
    EXPECT_EQ(semUrl.finalizou, 0);

    TDFeWebService base(dfe);
    EXPECT_EQ(mensagemDe([&] { base.Executar(); }), QString::fromUtf8("DefinirURL não implementado para: TDFeWebService"));

    QStringList log;
    dfe.OnGerarLog = [&](const QString& l, bool& tratado) {
        log << l;
        tratado = l.startsWith("ERRO:");
    };
    srv.definirResposta(203, "<x/>");
    TNFeStatusTeste tratado(dfe, srv.url());
    EXPECT_FALSE(tratado.Executar());
    EXPECT_EQ(log.value(0), "Inicio TNFeStatusTeste");
    EXPECT_EQ(log.last(), QString::fromUtf8("ERRO: Falha no status\r\nErro Interno: 0\r\nErro HTTP: 203"));
}
