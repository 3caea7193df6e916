#include "fiscal_toolkit/webservice/configuracoes.h"
#include "fiscal_toolkit/webservice/vorq_dfe.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "support/test_certs.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vorq;

TEST(WebserviceConfig, BibliotecasSSLRecalculamOPresetEChegamAFachada)
{
    TVorqDFe dfe;
    TGeralConf& g = dfe.Configuracoes().Geral();
    g.SetSSLCryptLib(cryOpenSSL);
    g.SetSSLHttpLib(httpOpenSSL);
    EXPECT_EQ(g.SSLLib(), libCustom);
    g.SetSSLXmlSignLib(xsXmlSec);
    EXPECT_EQ(g.SSLLib(), libOpenSSL);
    EXPECT_EQ(dfe.SSL().SSLCryptClass().ClassName(), "TDFeOpenSSL");
    EXPECT_EQ(dfe.SSL().SSLXmlSignClass().ClassName(), "TDFeSSLXmlSignXmlSec");
    g.SetSSLHttpLib(httpWinHttp);
    EXPECT_EQ(g.SSLLib(), libCustom);
    g.SetSSLLib(libWinCrypt);
    EXPECT_EQ(g.SSLCryptLib(), cryWinCrypt);
    EXPECT_EQ(g.SSLXmlSignLib(), xsMsXml);
    EXPECT_EQ(dfe.SSL().SSLHttpClass().ClassName(), "TDFeHttpWinHttp");
    g.SetSSLLib(libNone);
    EXPECT_EQ(dfe.SSL().SSLCryptLib(), cryNone);

    g.SetFormaEmissao(teSVCRS);
    EXPECT_EQ(g.FormaEmissaoCodigo(), 7);
    g.SetFormatoAlerta("sem marcas");
    EXPECT_EQ(g.FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    g.SetFormatoAlerta("%MSG%");
    EXPECT_EQ(g.FormatoAlerta(), "%MSG%");

    EXPECT_THROW(TConfiguracoes(nullptr), EVorqDFeException);
}

TEST(WebserviceConfig, WebServicesCorrigeValores)
{
    TVorqDFe dfe;
    TWebServicesConf& w = dfe.Configuracoes().WebServices();
    EXPECT_EQ(w.UF(), "SP");
    EXPECT_EQ(w.UFCodigo(), 35);
    w.SetUF("rs");
    EXPECT_EQ(w.UF(), "SP");
    w.SetUF("RS");
    EXPECT_EQ(w.UFCodigo(), 43);
    w.SetAmbiente(taProducao);
    EXPECT_EQ(w.AmbienteCodigo(), 1);
    const QList<QPair<unsigned, unsigned>> intervalos = {{1500, 1500}, {999, 1000}, {1000, 1000}, {0, 1000}};
    for (const auto& c : intervalos) {
        w.SetIntervaloTentativas(c.first);
        EXPECT_EQ(w.IntervaloTentativas(), c.second);
    }
    w.SetTentativas(0);
    EXPECT_EQ(w.Tentativas(), 5);
    w.SetTentativas(-3);
    EXPECT_EQ(w.Tentativas(), 5);
    w.SetTentativas(2);
    EXPECT_EQ(w.Tentativas(), 2);
    w.SetProxyHost("proxy.local");
    w.SetTimeOut(9000);
    EXPECT_EQ(dfe.SSL().ProxyHost, "proxy.local");
    EXPECT_EQ(dfe.SSL().TimeOut, 9000);
    EXPECT_EQ(w.TamanhoMaximoResposta(), 32 * 1024 * 1024);
    EXPECT_EQ(dfe.SSL().TamanhoMaximoResposta, 32 * 1024 * 1024);
    w.SetTamanhoMaximoResposta(1000);
    EXPECT_EQ(dfe.SSL().TamanhoMaximoResposta, 1000);
    w.SetTamanhoMaximoResposta(0);
    EXPECT_EQ(dfe.SSL().TamanhoMaximoResposta, 32 * 1024 * 1024);

    TVorqDFe outro;
    outro.Configuracoes().WebServices().Assign(w);
    EXPECT_EQ(outro.Configuracoes().WebServices().UF(), "RS");
    EXPECT_EQ(outro.Configuracoes().WebServices().Tentativas(), 2);
    EXPECT_EQ(outro.SSL().ProxyHost, "proxy.local");
    EXPECT_EQ(outro.Configuracoes().WebServices().TimeOut(), 5000); // not copied
}

TEST(WebserviceConfig, CertificadosGuardamSenhaEmbaralhada)
{
    TVorqDFe dfe;
    TCertificadosConf& c = dfe.Configuracoes().Certificados();
    c.SetSenha("segredo");
    EXPECT_EQ(c.Senha(), "segredo");
    EXPECT_EQ(dfe.SSL().Senha(), "segredo");
    c.SetNumeroSerie(" ab 12 ");
    EXPECT_EQ(c.NumeroSerie(), "AB12");
    EXPECT_EQ(dfe.SSL().NumeroSerie(), "AB12");
}

TEST(WebserviceConfig, PastasDosDocumentos)
{
    zeltest::TempDir dir;
    const auto& certs = zeltest::certificadosTeste();
    const QDateTime data(QDate(2024, 3, 7), QTime(10, 0));
    const QString base = dir.path();

    struct Caso {
        bool ano, mes, dia;
        QString esperado;
    };
    const QList<Caso> casos = {{false, true, false, "/202403"}, {true, true, false, "/2024/03"},
                               {true, false, false, "/2024"}, {false, false, true, "/202403/07"}};
    for (const Caso& c : casos) {
        TVorqDFe dfe;
        TArquivosConf& a = dfe.Configuracoes().Arquivos();
        a.SepararPorAno = c.ano;
        a.SetSepararPorMes(c.mes);
        a.SetSepararPorDia(c.dia);
        const QString p = a.GetPath(base, "", "", data);
        EXPECT_EQ(p, QDir::toNativeSeparators(base + c.esperado));
        EXPECT_TRUE(QDir(p).exists());
    }

    TVorqDFe dfe;
    TArquivosConf& a = dfe.Configuracoes().Arquivos();
    a.SetSepararPorDia(true);
    EXPECT_TRUE(a.SepararPorMes());
    a.SetSepararPorMes(false);
    EXPECT_FALSE(a.SepararPorDia());

    dfe.Configuracoes().Geral().SetSSLCryptLib(cryOpenSSL);
    dfe.Configuracoes().Certificados().SetDadosPFX(certs.empresa.pfx);
    dfe.Configuracoes().Certificados().SetSenha(certs.senha);
    a.SepararPorCNPJ = true;
    a.AdicionarLiteral = true;
    EXPECT_EQ(a.GetPath(base, "NFe"), QDir::toNativeSeparators(base + "/11222333000181/NFe"));
    EXPECT_EQ(a.GetPath(base + "/NFe", "NFe", "11.444.777/0001-61"), QDir::toNativeSeparators(base + "/NFe/11444777000161/NFe"));
    EXPECT_EQ(a.OrdenacaoPath.Count(), 2);
    // a literal level is not repeated when the folder already ends with it
    TVorqDFe d2;
    d2.Configuracoes().Arquivos().AdicionarLiteral = true;
    EXPECT_EQ(d2.Configuracoes().Arquivos().GetPath(base + "/Evento", "Evento"), QDir::toNativeSeparators(base + "/Evento"));

    EXPECT_TRUE(dfe.Configuracoes().Arquivos().PathSalvar().endsWith(QDir::separator()));
    EXPECT_TRUE(d2.Configuracoes().Arquivos().PathSalvar().endsWith("Docs" + QString(QDir::separator())));
}
