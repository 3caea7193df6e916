// The stand-in as the program run.sh starts: its homologation answers to the real NF-e component
// over TLS with the company's certificate, and the client certificates it refuses.
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/retornos.h"
#include "nfe_services/webservices/web_services_nfe.h"
#include "support/sefaz_stub.h"
#include "tests/nfe_services/nfe_services_fixture.h"
#include "tests/nfe_services_ws/ws_fixture.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSet>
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
        Iniciar();
    }
    void TearDown() override { Parar(); }

    // The program on a free port, keeping its state in the test's folder; the component pointed
    // at it. Ready once it has written its table of addresses.
    void Iniciar()
    {
        const QString tabela = dir.file(QStringLiteral("tabela.ini"));
        QFile::remove(tabela);
        erros.clear();
        programa = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_DATA_HOME"), dir.file(QStringLiteral("dados")));
        programa->setProcessEnvironment(ambiente);
        programa->start(QStringLiteral(ZEL_SEFAZ_LOCAL),
                        {QStringLiteral("--pasta"), dir.file(QStringLiteral("sefaz")), QStringLiteral("--porta"),
                         QStringLiteral("0"), QStringLiteral("--tabela"), tabela, QStringLiteral("--estado"), estado()});
        ASSERT_TRUE(programa->waitForStarted(10000));
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(tabela) && t.elapsed() < 10000 && programa->state() == QProcess::Running)
            QThread::msleep(20);
        QFile f(tabela);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << programa->readAllStandardError().toStdString();
        ini = nfewstest::GravarTabelaServicos(QStringLiteral("programa-%1-").arg(++inicios),
                                              QString::fromUtf8(f.readAll()));
        // A component of its own for each start: the table of addresses is read once.
        comp = nfetest::CriarComponente(dir);
        comp->WebServices().Aguardar = [](unsigned) {};
        nfewstest::LigarAoStub(comp->ConfiguracoesNFe(), dir, ini);
    }
    // Ended as run.sh ends it (SIGTERM); what it said on its standard error stays in erros.
    void Parar()
    {
        if (!programa)
            return;
        QFile::remove(ini);
        ini.clear();
        programa->terminate();
        EXPECT_TRUE(programa->waitForFinished(10000));
        EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
        erros = QString::fromUtf8(programa->readAllStandardError());
        programa.reset();
    }
    QString estado() const { return dir.file(QStringLiteral("dados/zelmora/sefaz_local/homologacao.json")); }

    NotaFiscal& NovaNota(int numero)
    {
        NotaFiscal& n = comp->NotasFiscais().Add();
        nfetest::PreencherNotaValida(n.NFe());
        n.NFe().Ide.nNF = numero;
        n.NFe().Ide.cNF = 40000000 + numero;
        return n;
    }
    // One note sent alone in a batch (its receipt followed); its protocol as the note took it.
    TProcNFe Autorizar(int numero, QString* recibo = nullptr)
    {
        comp->NotasFiscais().Clear();
        NovaNota(numero);
        EXPECT_TRUE(comp->Enviar(numero, false, false)) << numero;
        if (recibo)
            *recibo = comp->WebServices().Enviar().Recibo();
        return comp->NotasFiscais()[0].NFe().procNFe;
    }
    TNFeConsulta& Consultar(const QString& chave)
    {
        comp->NotasFiscais().Clear();
        TNFeConsulta& c = comp->WebServices().Consulta();
        c.SetNFeChave(chave);
        c.Executar();
        return c;
    }

    zeltest::TempDir dir;
    std::unique_ptr<QProcess> programa;
    QString ini, erros;
    int inicios = 0;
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


// The stand-in stopped and started between an authorisation and a query, between a cancellation
// and a new note, between a voiding and its number: what it authorised, registered and voided it
// answers as before, as the authority would, and no receipt or protocol number comes twice. What it
// keeps is the user's alone, and no second stand-in may keep it at the same time.
TEST_F(SefazLocalPrograma, StoppedAndStartedItAnswersAsBeforeAndGivesNoNumberTwice)
{
    QString reciboA;
    const TProcNFe a = Autorizar(5001, &reciboA);
    ASSERT_EQ(a.cStat, 100);
    const QString chave = a.chNFe;
    ASSERT_EQ(chave.size(), 44);
    QSet<QString> dados{reciboA, a.nProt};

    QByteArray erroOutro;
    EXPECT_EQ(zeltest::runProgram(QStringLiteral(ZEL_SEFAZ_LOCAL),
                                  {QStringLiteral("--pasta"), dir.file(QStringLiteral("sefaz")), QStringLiteral("--porta"),
                                   QStringLiteral("0"), QStringLiteral("--estado"), estado()},
                                  nullptr, {}, &erroOutro),
              1);
    EXPECT_TRUE(QString::fromUtf8(erroOutro).contains(QStringLiteral("já está em uso por outra autoridade fiscal local")))
        << erroOutro.toStdString();

    Parar();
    Iniciar();
    // The query and the batch's receipt answer as before: the same protocol, moment and digest.
    {
        TNFeConsulta& c = Consultar(chave);
        EXPECT_EQ(c.cStat, 100);
        EXPECT_EQ(c.Protocolo, a.nProt);
        EXPECT_EQ(c.DhRecbto, a.dhRecbto);
        EXPECT_EQ(c.protNFe().digVal, a.digVal);
        TNFeRecibo& r = comp->WebServices().Recibo();
        r.Recibo = reciboA;
        r.Executar();
        EXPECT_EQ(r.cStat, 104);
        ASSERT_EQ(r.NFeRetorno().ProtNFe.Count(), 1);
        EXPECT_EQ(r.NFeRetorno().ProtNFe[0].nProt, a.nProt);
    }
    // The note sent again is a duplicate, naming the batch that had it.
    comp->NotasFiscais().Clear();
    NovaNota(5001);
    EXPECT_THROW(comp->Enviar(5001, false, false), EVorqDFeException);
    EXPECT_EQ(comp->NotasFiscais()[0].NFe().procNFe.cStat, 204);
    EXPECT_EQ(comp->NotasFiscais()[0].NFe().procNFe.xMotivo,
              QStringLiteral("Rejeição: Duplicidade de NF-e [nRec:%1]").arg(reciboA));
    dados << comp->WebServices().Enviar().Recibo();

    // Cancelled; after a restart the query finds the cancellation, and cancelling again is a
    // duplicate event.
    comp->NotasFiscais().Clear();
    NovaNota(5001);
    comp->NotasFiscais().Assinar();
    ASSERT_TRUE(comp->Cancelamento(QStringLiteral("Cancelamento por erro de digitação"), 7));
    const QString cancelamento = comp->EventoNFe().Evento[0].RetInfEvento.nProt;
    EXPECT_FALSE(dados.contains(cancelamento));
    dados << cancelamento;
    Parar();
    Iniciar();
    {
        TNFeConsulta& c = Consultar(chave);
        EXPECT_EQ(c.cStat, 101);
        EXPECT_EQ(c.Protocolo, cancelamento);
    }
    comp->NotasFiscais().Clear();
    NovaNota(5001);
    comp->NotasFiscais().Assinar();
    EXPECT_THROW(comp->Cancelamento(QStringLiteral("Cancelamento por erro de digitação"), 8), EVorqDFeException);
    EXPECT_EQ(comp->EventoNFe().Evento[0].RetInfEvento.cStat, 573);

    // A new note: a receipt and a protocol never given before.
    QString reciboB;
    const TProcNFe b = Autorizar(5002, &reciboB);
    EXPECT_EQ(b.cStat, 100);
    EXPECT_FALSE(dados.contains(reciboB)) << reciboB.toStdString();
    EXPECT_FALSE(dados.contains(b.nProt)) << b.nProt.toStdString();
    dados << reciboB << b.nProt;

    // A range voided; after a restart it is voided already, and a number of it is not authorised.
    const QString cnpj = chave.mid(6, 14);
    const int serie = chave.mid(22, 3).toInt();
    ASSERT_TRUE(comp->Inutilizar(cnpj, QStringLiteral("Numeração pulada na emissão"), 2000 + chave.mid(2, 2).toInt(),
                                 serie, 5010, 5020));
    const QString inutilizacao = comp->WebServices().Inutilizacao().Protocolo;
    EXPECT_FALSE(dados.contains(inutilizacao));
    Parar();
    Iniciar();
    EXPECT_THROW(comp->Inutilizar(cnpj, QStringLiteral("Numeração pulada na emissão"), 2000 + chave.mid(2, 2).toInt(),
                                  serie, 5015, 5016),
                 EVorqDFeException);
    EXPECT_EQ(comp->WebServices().Inutilizacao().cStat, 256);
    comp->NotasFiscais().Clear();
    NovaNota(5012);
    EXPECT_THROW(comp->Enviar(5012, false, false), EVorqDFeException);
    EXPECT_EQ(comp->NotasFiscais()[0].NFe().procNFe.cStat, 206);

    EXPECT_EQ(QFile::permissions(estado()), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                QFileDevice::WriteUser);
    EXPECT_EQ(QFile::permissions(QFileInfo(estado()).absolutePath()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                                          QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(erros.isEmpty()) << erros.toStdString();
}

// A state it cannot read does not stop it silently: it says what it found, sets the file aside
// whole and starts without the earlier notes, its numbers past any it gave.
TEST_F(SefazLocalPrograma, ADamagedStateIsSetAsideAndToldAndNoNumberComesAgain)
{
    QString recibo;
    const TProcNFe a = Autorizar(6001, &recibo);
    ASSERT_EQ(a.cStat, 100);
    Parar();
    QFile f(estado());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray guardado = f.readAll();
    f.close();
    const struct {
        const char* nome;
        QByteArray conteudo;
        const char* defeito;
    } casos[] = {{"cortado ao meio", guardado.left(guardado.size() / 2), "não é um JSON legível"},
                 {"outro JSON", QByteArray("{\"formato\": \"outro\"}"), "o formato não é"},
                 {"contador de texto", QByteArray(guardado).replace("\"protocolos\":", "\"protocolos\":\"x\",\"y\":"),
                  "o contador \"protocolos\" falta ou não é um número inteiro"}};
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++n;
        dir.write(QStringLiteral("dados/zelmora/sefaz_local/homologacao.json"), caso.conteudo);
        Iniciar();
        Parar();
        const QString lado = estado() + QStringLiteral(".danificado") + (n > 1 ? QString::number(n) : QString());
        EXPECT_TRUE(erros.startsWith(QStringLiteral("AVISO: O estado guardado em %1 está danificado: ").arg(estado())))
            << erros.toStdString();
        EXPECT_TRUE(erros.contains(QString::fromUtf8(caso.defeito))) << erros.toStdString();
        EXPECT_TRUE(erros.contains(QStringLiteral("posto de lado em %1;").arg(lado))) << erros.toStdString();
        EXPECT_EQ(dir.read(QStringLiteral("dados/zelmora/sefaz_local/homologacao.json.danificado") +
                           (n > 1 ? QString::number(n) : QString())),
                  caso.conteudo);
    }
    // Started again on what it set aside: the earlier note is unknown, and a new one takes numbers
    // never given.
    Iniciar();
    EXPECT_EQ(Consultar(a.chNFe).cStat, 217);
    QString reciboNovo;
    const TProcNFe b = Autorizar(6002, &reciboNovo);
    EXPECT_EQ(b.cStat, 100);
    EXPECT_NE(reciboNovo, recibo);
    EXPECT_NE(b.nProt, a.nProt);
    EXPECT_GT(b.nProt.right(10).toLongLong(), a.nProt.right(10).toLongLong());
}

} // namespace
