#include "platform/net/http_client.h"
#include "support/test_certs.h"
#include "support/test_support.h"
#include "support/tls_server.h"

#include <gtest/gtest.h>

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
}
