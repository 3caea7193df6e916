#include "platform/net/http_client.h"
#include "support/test_certs.h"
#include "support/test_support.h"
#include "support/tls_server.h"

#include <gtest/gtest.h>
#include <chrono>
#include <curl/curl.h>
#include <functional>
#include <memory>
#include <thread>

using zel::net::HttpClient;
using zeltest::TlsServer;

namespace {

struct HttpClientTest : ::testing::Test {
    zeltest::TempDir dir;
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    QString ca = zeltest::gravarCA(dir.path());
};

} // namespace

TEST_F(HttpClientTest, PostSoapApresentaCertificadoDoCliente)
{
    TlsServer srv(certs);
    srv.definirResposta(200, "<resposta>ok</resposta>");
    HttpClient c;
    c.caBundle = ca;
    c.certificadoPFX = certs.empresa.pfx;
    c.senhaPFX = certs.senha;
    const auto r = c.postSoap(srv.url("/ws/status"), "<env/>", "http://acao/status");
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.corpo, "<resposta>ok</resposta>");
    const auto reqs = srv.requisicoes();
    ASSERT_EQ(reqs.size(), 1);
    EXPECT_EQ(reqs[0].metodo, "POST");
    EXPECT_EQ(reqs[0].caminho, "/ws/status");
    EXPECT_EQ(reqs[0].corpo, "<env/>");
    EXPECT_EQ(reqs[0].cabecalho("Content-Type"), "application/soap+xml; charset=utf-8");
    EXPECT_EQ(reqs[0].cabecalho("SOAPAction"), "\"http://acao/status\"");
    EXPECT_FALSE(reqs[0].temCabecalho("User-Agent"));
    EXPECT_TRUE(reqs[0].sujeitoCliente.contains("CN=EMPRESA X:11222333000181"));

    c.postSoap(srv.url(), "<env/>", QString());
    EXPECT_FALSE(srv.requisicoes().at(1).temCabecalho("SOAPAction"));
}

TEST_F(HttpClientTest, GetEStatusDeErroSaoDevolvidos)
{
    TlsServer srv(certs);
    srv.definirResposta(500, "falhou");
    HttpClient c;
    c.caBundle = ca;
    c.certificadoPFX = certs.empresa.pfx;
    c.senhaPFX = certs.senha;
    const auto r = c.get(srv.url("/consulta"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.corpo, "falhou");
    EXPECT_EQ(srv.requisicoes().at(0).metodo, "GET");
}

TEST_F(HttpClientTest, ServidorNaoConfiavelEhRecusado)
{
    TlsServer srv(certs);
    HttpClient c; // no CA bundle: the system's store does not know the test CA
    c.certificadoPFX = certs.empresa.pfx;
    c.senhaPFX = certs.senha;
    const auto r = c.post(srv.url(), "x", "text/plain");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.erroInterno, 0);
    EXPECT_TRUE(srv.requisicoes().isEmpty());
}

TEST_F(HttpClientTest, SemCertificadoOuComCertificadoEstranhoNaoPassa)
{
    TlsServer srv(certs);
    HttpClient sem;
    sem.caBundle = ca;
    EXPECT_FALSE(sem.post(srv.url(), "x", "text/plain").ok);

    HttpClient estranho;
    estranho.caBundle = ca;
    estranho.certificadoPFX = certs.estranho.pfx;
    estranho.senhaPFX = certs.senha;
    EXPECT_FALSE(estranho.post(srv.url(), "x", "text/plain").ok);
    EXPECT_TRUE(srv.requisicoes().isEmpty());

    HttpClient senhaErrada;
    senhaErrada.caBundle = ca;
    senhaErrada.certificadoPFX = certs.empresa.pfx;
    senhaErrada.senhaPFX = "errada";
    EXPECT_FALSE(senhaErrada.post(srv.url(), "x", "text/plain").ok);
}

// The client keeps its connection for the next request with the same settings; a change of the
// trusted CAs or of the client certificate opens a new one, checked as strictly as the first.
TEST_F(HttpClientTest, ConexaoReaproveitadaSoComOsMesmosAjustesDeTLS)
{
    TlsServer srv(certs);
    srv.definirResposta(200, "<ok/>");
    HttpClient c;
    c.caBundle = ca;
    c.certificadoPFX = certs.empresa.pfx;
    c.senhaPFX = certs.senha;
    for (int i = 0; i < 3; ++i) {
        const auto r = c.postSoap(srv.url(), "<env/>", QString());
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
        EXPECT_EQ(r.corpo, "<ok/>");
    }
    EXPECT_EQ(srv.requisicoes().size(), 3);
    EXPECT_EQ(srv.conexoes(), 1);

    // Without the test CA the same server is not trusted, open connection or not.
    c.caBundle.clear();
    const auto semCA = c.postSoap(srv.url(), "<env/>", QString());
    EXPECT_FALSE(semCA.ok);
    EXPECT_EQ(semCA.erroInterno, int(CURLE_PEER_FAILED_VERIFICATION));
    EXPECT_EQ(srv.requisicoes().size(), 3);

    // A certificate the server does not accept is presented on a new handshake.
    c.caBundle = ca;
    c.certificadoPFX = certs.estranho.pfx;
    EXPECT_FALSE(c.postSoap(srv.url(), "<env/>", QString()).ok);
    EXPECT_EQ(srv.requisicoes().size(), 3);

    c.certificadoPFX = certs.empresa.pfx;
    const auto r = c.postSoap(srv.url(), "<env/>", QString());
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_TRUE(srv.requisicoes().last().sujeitoCliente.contains("CN=EMPRESA X:11222333000181"));
}

// A client that is gone leaves its open connection to the next client with the same certificate,
// password, CAs and proxy; a client with anything else does its own handshake, checked as strictly.
TEST_F(HttpClientTest, ConexaoPassaAoProximoClienteSoComOsMesmosAjustes)
{
    TlsServer srv(certs);
    srv.definirResposta(200, "<ok/>");
    auto cliente = [&](const QByteArray& pfx, const QByteArray& senha, const QString& caBundle) {
        auto c = std::make_unique<HttpClient>();
        c->caBundle = caBundle;
        c->certificadoPFX = pfx;
        c->senhaPFX = senha;
        c->timeoutMs = 3000;
        return c;
    };
    for (int i = 0; i < 2; ++i) {
        const auto r = cliente(certs.empresa.pfx, certs.senha, ca)->postSoap(srv.url(), "<env/>", QString());
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
    }
    EXPECT_EQ(srv.requisicoes().size(), 2);
    EXPECT_EQ(srv.conexoes(), 1);

    struct Caso {
        const char* nome;
        QByteArray pfx, senha;
        QString ca;
    } casos[] = {
        {"senha errada", certs.empresa.pfx, "errada", ca},
        {"sem a CA de teste", certs.empresa.pfx, certs.senha, QString()},
        {"certificado estranho", certs.estranho.pfx, certs.senha, ca},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(cliente(c.pfx, c.senha, c.ca)->postSoap(srv.url(), "<env/>", QString()).ok);
        EXPECT_EQ(srv.requisicoes().size(), 2);
    }

    const auto r = cliente(certs.empresa.pfx, certs.senha, ca)->postSoap(srv.url(), "<env/>", QString());
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_TRUE(srv.requisicoes().last().sujeitoCliente.contains("CN=EMPRESA X:11222333000181"));
}

// A kept connection does not keep a second client waiting.
TEST_F(HttpClientTest, DoisClientesNoMesmoServidor)
{
    TlsServer srv(certs);
    srv.definirResposta(200, "<ok/>");
    HttpClient a, b;
    for (HttpClient* c : {&a, &b}) {
        c->caBundle = ca;
        c->certificadoPFX = certs.empresa.pfx;
        c->senhaPFX = certs.senha;
        c->timeoutMs = 3000;
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(a.post(srv.url(), "a", "text/plain").ok);
        ASSERT_TRUE(b.post(srv.url(), "b", "text/plain").ok);
    }
    EXPECT_EQ(srv.requisicoes().size(), 4);
}

TEST_F(HttpClientTest, PortaFechadaDaErroInterno)
{
    quint16 porta;
    {
        TlsServer srv(certs);
        porta = srv.porta();
    }
    HttpClient c;
    c.caBundle = ca;
    c.timeoutMs = 2000;
    const auto r = c.post(QStringLiteral("https://127.0.0.1:%1/").arg(porta), "x", "text/plain");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.erroInterno, 0);
    EXPECT_FALSE(r.erro.isEmpty());
    EXPECT_FALSE(r.pedidoEnviado);
    // The thread's last exchange without answer, for the layers that ask after a failure.
    const zel::net::FalhaSemResposta f = zel::net::UltimaFalhaSemResposta();
    EXPECT_TRUE(f.houve);
    EXPECT_EQ(f.erroInterno, int(CURLE_COULDNT_CONNECT));
    EXPECT_FALSE(f.pedidoEnviado);
    EXPECT_EQ(f.url, QStringLiteral("https://127.0.0.1:%1/").arg(porta));
    EXPECT_EQ(zel::net::DescricaoFalhaSemResposta(f.erroInterno),
              QString::fromUtf8("a conexão foi recusada ou o serviço está fora do ar"));
    // An exchange answered, even with an error status, clears it.
    TlsServer srv(certs, false);
    srv.definirResposta(500, "falhou");
    EXPECT_EQ(c.post(srv.url(), "x", "text/plain").status, 500);
    EXPECT_FALSE(zel::net::UltimaFalhaSemResposta().houve);
}

namespace {

// A body of n bytes of 'x' in pieces of 64 KiB, the server stopping when the client goes away.
std::function<QByteArray()> corpoEnorme(qint64 n)
{
    auto enviados = std::make_shared<qint64>(0);
    return [enviados, n]() -> QByteArray {
        const qint64 falta = n - *enviados;
        if (falta <= 0)
            return {};
        const qint64 k = qMin<qint64>(falta, 64 * 1024);
        *enviados += k;
        return QByteArray(qsizetype(k), 'x');
    };
}

} // namespace

// The cap holds whether the peer announces the size or not; what came is dropped, not kept.
TEST_F(HttpClientTest, RespostaMaiorQueOLimiteEhRecusadaSemSerLidaInteira)
{
    constexpr qint64 limite = 1024 * 1024;
    constexpr qint64 enorme = qint64(4) * 1024 * 1024 * 1024; // far more than the test could hold
    struct Caso {
        const char* nome;
        qint64 declarado;
    } casos[] = {{"tamanho anunciado", enorme}, {"sem tamanho anunciado", -1}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TlsServer srv(certs, false);
        srv.definirResponder([&](const TlsServer::Requisicao&) {
            TlsServer::Resposta r;
            r.fluxo = corpoEnorme(enorme);
            r.tamanhoDeclarado = caso.declarado;
            return r;
        });
        HttpClient c;
        c.caBundle = ca;
        c.timeoutMs = 60000; // only to stop a hang: the cap ends the exchange
        c.tamanhoMaximoResposta = limite;
        const auto r = c.get(srv.url());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.excedeuTamanho);
        EXPECT_EQ(r.erro, QStringLiteral("A resposta do servidor excede o limite de 1048576 bytes"));
        EXPECT_TRUE(r.corpo.isEmpty());
    }

    // An answer within the cap still arrives whole.
    TlsServer srv(certs, false);
    srv.definirResposta(200, QByteArray(1000, 'y'));
    HttpClient c;
    c.caBundle = ca;
    c.tamanhoMaximoResposta = 1000;
    const auto r = c.get(srv.url());
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_FALSE(r.excedeuTamanho);
    EXPECT_EQ(r.corpo.size(), 1000);
}

TEST_F(HttpClientTest, LimitePadraoDaRespostaEh32MiB)
{
    HttpClient c;
    EXPECT_EQ(c.tamanhoMaximoResposta, qint64(32) * 1024 * 1024);
}

// A peer that keeps sending a byte now and then never gets past the time-out of the whole exchange.
TEST_F(HttpClientTest, ServidorQueGotejaEsbarraNoTempoDaTrocaInteira)
{
    TlsServer srv(certs, false);
    srv.definirResponder([](const TlsServer::Requisicao&) {
        TlsServer::Resposta r;
        r.tamanhoDeclarado = 1000;
        auto n = std::make_shared<int>(0);
        r.fluxo = [n]() -> QByteArray {
            if (++*n > 600) // ends by itself after about a minute, should the client never leave
                return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return "x";
        };
        return r;
    });
    HttpClient c;
    c.caBundle = ca;
    c.timeoutMs = 1500;
    const auto r = c.get(srv.url());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erroInterno, int(CURLE_OPERATION_TIMEDOUT));
    EXPECT_FALSE(r.erro.isEmpty());
    // The request reached the server: it may have acted on it.
    EXPECT_TRUE(r.pedidoEnviado);
}
