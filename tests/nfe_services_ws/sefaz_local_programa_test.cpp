// The stand-in as the program run.sh starts: its homologation answers to the real NF-e component
// over TLS with the company's certificate, and the client certificates it refuses.
#include "nfe_services/webservices/web_services_nfe.h"
#include "support/sefaz_stub.h"
#include "tests/nfe_services/nfe_services_fixture.h"
#include "tests/nfe_services_ws/ws_fixture.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace vorq;

namespace {

class SefazLocalPrograma : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto& certs = zeltest::certificadosTeste();
        dir.write(QStringLiteral("sefaz/ca.pem"), certs.caPem);
        dir.write(QStringLiteral("sefaz/servidor.pem"), certs.servidor.certPem);
        dir.write(QStringLiteral("sefaz/servidor.key"), certs.servidor.keyPem);
        const QString tabela = dir.file(QStringLiteral("tabela.ini"));
        programa.start(QStringLiteral(ZEL_SEFAZ_LOCAL),
                       {QStringLiteral("--pasta"), dir.file(QStringLiteral("sefaz")), QStringLiteral("--porta"),
                        QStringLiteral("0"), QStringLiteral("--tabela"), tabela});
        ASSERT_TRUE(programa.waitForStarted(10000));
        // Ready once it has written its table of addresses.
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(tabela) && t.elapsed() < 10000 && programa.state() == QProcess::Running)
            QThread::msleep(20);
        QFile f(tabela);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << programa.readAllStandardError().toStdString();
        ini = nfewstest::GravarTabelaServicos(QStringLiteral("programa-"), QString::fromUtf8(f.readAll()));
        comp = nfetest::CriarComponente(dir);
        nfewstest::LigarAoStub(comp->ConfiguracoesNFe(), dir, ini);
        comp->WebServices().Aguardar = [](unsigned) {};
    }
    void TearDown() override
    {
        QFile::remove(ini);
        programa.terminate();
        EXPECT_TRUE(programa.waitForFinished(10000));
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    }

    NotaFiscal& NovaNota(int numero)
    {
        NotaFiscal& n = comp->NotasFiscais().Add();
        nfetest::PreencherNotaValida(n.NFe());
        n.NFe().Ide.nNF = numero;
        n.NFe().Ide.cNF = 40000000 + numero;
        return n;
    }

    zeltest::TempDir dir;
    QProcess programa;
    QString ini;
    std::unique_ptr<TVorqNFe> comp;
};

TEST_F(SefazLocalPrograma, StatusEAutorizacaoDeHomologacaoSincronaEAssincrona)
{
    ASSERT_TRUE(comp->WebServices().StatusServico().Executar());
    EXPECT_EQ(comp->WebServices().StatusServico().cStat, 107);

    // A batch of two waits for its receipt; a synchronous batch holds one note.
    for (const bool sincrono : {false, true}) {
        comp->NotasFiscais().Clear();
        NovaNota(sincrono ? 3001 : 2001);
        if (!sincrono)
            NovaNota(2002);
        ASSERT_TRUE(comp->Enviar(sincrono ? 2 : 1, false, sincrono)) << sincrono;
        for (int i = 0; i < comp->NotasFiscais().Count(); ++i) {
            const TNFe& n = comp->NotasFiscais()[i].NFe();
            EXPECT_EQ(n.procNFe.cStat, 100) << sincrono;
            EXPECT_EQ(n.procNFe.nProt.size(), 15);
            EXPECT_TRUE(comp->NotasFiscais()[i].XMLOriginal().contains("<nfeProc")) << sincrono;
        }
    }
    // What it authorised it finds again, with the protocol the note got: its moment (asked for in
    // a later second than the authorisation) and the note's digest.
    const TProcNFe autorizacao = comp->NotasFiscais()[0].NFe().procNFe;
    ASSERT_TRUE(autorizacao.dhRecbto.isValid());
    const qint64 segundo = QDateTime::currentSecsSinceEpoch();
    while (QDateTime::currentSecsSinceEpoch() == segundo)
        QThread::msleep(20);
    const QString chave = comp->NotasFiscais()[0].NumID();
    TNFeConsulta& c = comp->WebServices().Consulta();
    c.SetNFeChave(chave);
    c.Executar();
    EXPECT_EQ(c.cStat, 100);
    EXPECT_EQ(c.Protocolo, autorizacao.nProt);
    EXPECT_EQ(c.DhRecbto, autorizacao.dhRecbto);
    EXPECT_EQ(c.protNFe().digVal, autorizacao.digVal);
}

TEST_F(SefazLocalPrograma, CertificadoDeOutraACERecusado)
{
    // A certificate its CA did not issue does not get past the TLS handshake.
    comp->ConfiguracoesNFe().Certificados().SetDadosPFX(zeltest::certificadosTeste().estranho.pfx);
    bool respondeu = false;
    try {
        respondeu = comp->WebServices().StatusServico().Executar();
    } catch (const std::exception&) {
        respondeu = false;
    }
    EXPECT_FALSE(respondeu);
    EXPECT_NE(comp->WebServices().StatusServico().cStat, 107);
}

} // namespace
