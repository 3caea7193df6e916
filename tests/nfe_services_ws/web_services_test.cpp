// The NF-e web services and the component operations against the local stand-in.
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/retornos.h"
#include "nfe_services/webservices/web_services_nfe.h"
#include "support/sefaz_stub.h"
#include "tests/nfe_services/nfe_services_fixture.h"
#include "tests/nfe_services_ws/ws_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vorq;
using zeltest::SefazStub;

namespace {

// The messages under test join their lines with \r\n, and most are compared whole, so the expected
// texts are built with the same pair.
const QString CRLF = QStringLiteral("\r\n");

using nfewstest::ArquivosSob;

// Each test scripts the stub's answers per service, runs one component operation, then checks both
// sides: what the stub recorded (recebidos, problemas) and what the component holds (messages,
// log, note protocols, Status). The stub and the component are linked only by the service table
// file whose path is in ini.
class WsTest : public ::testing::Test {
protected:
    void SetUp() override { Preparar(QStringLiteral("4.00")); }
    // Preparar can run several times in one test and writes a table on each run, so every path
    // collected in tabelas is removed, not just the current ini.
    void TearDown() override
    {
        for (const QString& a : tabelas)
            QFile::remove(a);
    }

    // Starts over with a new stub and a new component. SetUp already calls it for 4.00, so a test
    // that needs another version or table calls it again, before scripting answers or adding
    // notes, which belong to the objects being replaced. References taken from the old component
    // are dead afterwards. esperas, log and tratarLog are not reset and carry over.
    void Preparar(const QString& versao, const QString& tabela = QString())
    {
        stub = std::make_unique<SefazStub>(zeltest::certificadosTeste(), dir.file(QStringLiteral("stub")), versao);
        comp = nfetest::CriarComponente(dir);
        TConfiguracoesNFe& c = comp->ConfiguracoesNFe();
        // Only "3.10" changes the component's layout; with any other version the component keeps
        // what CriarComponente set, while the stub gets the string as given.
        if (versao == QLatin1String("3.10"))
            c.Geral().SetVersaoDF(ve310);
        // An empty tabela means the stub's own addresses; a test that wants the component to go
        // elsewhere passes an altered copy.
        ini = nfewstest::GravarTabelaServicos(QString(), tabela.isEmpty() ? stub->tabelaServicos() : tabela);
        tabelas << ini;
        nfewstest::LigarAoStub(c, dir, ini);
        // The component's pause is replaced by a note of its length in milliseconds, so the tests
        // can check the waits without spending them.
        comp->WebServices().Aguardar = [this](unsigned ms) { esperas << ms; };
        // The handler answers each report with the current value of tratarLog. Tests that expect
        // Enviar to return false set it to true first; with it left false, the failed checks in
        // LimitesDoComponente come out as exceptions.
        comp->OnGerarLog = [this](const QString& m, bool& tratado) {
            log << m;
            tratado = tratarLog;
        };
    }

    // The number goes into both nNF and cNF, so notes of one batch differ in both: 1001 gives nNF
    // 1001 and cNF 20001001.
    NotaFiscal& NovaNota(int numero)
    {
        NotaFiscal& n = comp->NotasFiscais().Add();
        nfetest::PreencherNotaValida(n.NFe());
        n.NFe().Ide.nNF = numero;
        n.NFe().Ide.cNF = 20000000 + numero;
        return n;
    }

    // The receipt's protocols for every note the last batch carried.
    SefazStub::Resposta Protocolos(int cStat, const QString& xMotivo, bool digestErrado = false)
    {
        // The answer is worked out when the query arrives, not when the script is set, because the
        // keys and digests exist only once the batch has been sent. The lambda holds a plain
        // pointer to the current stub, so it must not be used after another Preparar. At least one
        // NfeAutorizacao request must have been recorded by then, as last() needs an element.
        SefazStub* s = stub.get();
        return [s, cStat, xMotivo, digestErrado](const SefazStub::Recebido&) {
            QStringList prot;
            int i = 0;
            // Protocol numbers count from 1 within the batch: the first note gets 135240000000001,
            // the second 135240000000002. The digest sent is echoed back unless digestErrado asks
            // for one that cannot match.
            for (const auto& n : s->recebidos(QStringLiteral("NfeAutorizacao")).last().notas)
                prot << zeltest::ProtNFe(n.chave, cStat, xMotivo, QStringLiteral("13524000000%1").arg(++i, 4, 10, QLatin1Char('0')),
                                         digestErrado ? QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=") : n.digest);
            return zeltest::RetConsReciNFe(104, QStringLiteral("Lote processado"), QStringLiteral("351000000000001"),
                                           prot);
        };
    }

    // Scripts the two steps of an asynchronous batch: each send is answered 103 with a receipt
    // number, and the receipt queries then take their answers from recibos in order.
    void RoteiroLote(const QList<SefazStub::Resposta>& recibos)
    {
        stub->roteiroFixo(QStringLiteral("NfeAutorizacao"),
                          {zeltest::RetEnviNFeAssinc(103, QStringLiteral("Lote recebido com sucesso"),
                                                     QStringLiteral("351000000000001"))});
        stub->roteiro(QStringLiteral("NfeRetAutorizacao"), recibos);
    }

    // Wraps a ready text as an answer that ignores the request, so fixed texts and computed ones
    // such as Protocolos can stand in the same script.
    SefazStub::Resposta Fixo(const QString& t)
    {
        return [t](const SefazStub::Recebido&) { return t; };
    }

    zeltest::TempDir dir;
    std::unique_ptr<SefazStub> stub;
    std::unique_ptr<TVorqNFe> comp;
    // Waits in milliseconds, in the order they were asked for; a test that calls Preparar in a
    // loop has to clear it itself.
    QList<unsigned> esperas;
    QStringList log;
    bool tratarLog = false;
    QString ini;
    QStringList tabelas;
};

// ---- status and envelope ------------------------------------------------------------------------

TEST_F(WsTest, StatusEmServicoSemCabecalhoNa400EAjustaEspera)
{
    // The 3 is the mean response time in seconds. With AjustaAguardaConsultaRet on, the component
    // turns it into the 3000 ms expected below in AguardarConsultaRet.
    stub->roteiroFixo(QStringLiteral("NfeStatusServico"),
                      {zeltest::RetConsStatServ(107, QStringLiteral("Serviço em Operação"), 3, QStringLiteral("Obs X"))});
    comp->ConfiguracoesNFe().WebServices().AjustaAguardaConsultaRet = true;
    TNFeStatusServico& s = comp->WebServices().StatusServico();
    ASSERT_TRUE(s.Executar());
    EXPECT_EQ(s.Msg(), QStringLiteral("Serviço em Operação") + CRLF + QStringLiteral("Obs X"));
    EXPECT_EQ(s.cStat, 107);
    EXPECT_EQ(comp->ConfiguracoesNFe().WebServices().AguardarConsultaRet, 3000u);
    ASSERT_EQ(stub->recebidos().size(), 1);
    // Layout 4.00 goes without a SOAP header; Cabecalho310LevaUFEVersaoDados checks the opposite
    // for 3.10.
    EXPECT_FALSE(stub->recebidos()[0].temHeader);
    EXPECT_TRUE(stub->recebidos()[0].dados.contains("<consStatServ"));
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
    EXPECT_EQ(comp->Status(), stIdle);
}

TEST_F(WsTest, StatusForaDeOperacaoRetornaFalso)
{
    stub->roteiroFixo(QStringLiteral("NfeStatusServico"),
                      {zeltest::RetConsStatServ(108, QStringLiteral("Serviço Paralisado Momentaneamente"))});
    // Run directly on the service object: an answer other than in operation is a false result with
    // the reason in Msg, not an exception, even though tratarLog is false.
    TNFeStatusServico& s = comp->WebServices().StatusServico();
    EXPECT_FALSE(s.Executar());
    EXPECT_TRUE(s.Msg().startsWith(QStringLiteral("Serviço Paralisado Momentaneamente")));
}

TEST_F(WsTest, Cabecalho310LevaUFEVersaoDados)
{
    Preparar(QStringLiteral("3.10"));
    stub->roteiroFixo(QStringLiteral("NfeStatusServico"), {zeltest::RetConsStatServ(107, QStringLiteral("OK"))});
    ASSERT_TRUE(comp->WebServices().StatusServico().Executar());
    const auto r = stub->recebidos();
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].temHeader);
    EXPECT_EQ(r[0].cUF, "35");
    EXPECT_EQ(r[0].versaoDados, "3.10");
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
}

// The log names the layout the request went in, whatever version the answers declare (the
// stand-in answers in 4.00).
TEST_F(WsTest, LogDizAVersaoDoLayoutEnviado)
{
    Preparar(QStringLiteral("3.10"));
    stub->roteiroFixo(QStringLiteral("NfeStatusServico"), {zeltest::RetConsStatServ(107, QStringLiteral("OK"))});
    ASSERT_TRUE(comp->WebServices().StatusServico().Executar());
    // The note below is put in layout 3.10, so a schema under that version's name must exist
    // before the send; the 4.00 schema's content is copied to serve.
    dir.write(QStringLiteral("schemas/nfe_v3.10.xsd"), dir.read(QStringLiteral("schemas/nfe_v4.00.xsd")));
    NovaNota(1).NFe().infNFe.SetVersao(3.10);
    RoteiroLote({Protocolos(100, QStringLiteral("Autorizado o uso da NF-e"))});
    ASSERT_TRUE(comp->Enviar(1, false));
    ASSERT_TRUE(stub->recebidos(QStringLiteral("NfeAutorizacao")).value(0).dados.contains("versao=\"3.10\""));
    QStringList versoes;
    for (const QString& linha : std::as_const(log))
        if (linha.startsWith(QStringLiteral("Versão Layout: ")))
            versoes << linha.section(QStringLiteral("\r\n"), 0, 0);
    // Three entries, one for each exchange: the status query, the batch and the receipt query.
    // Only the first line of each entry is compared, and the space after 3.10 is part of the text.
    EXPECT_EQ(versoes, QStringList(3, QStringLiteral("Versão Layout: 3.10 "))) << log.join('\n').toStdString();
}

TEST_F(WsTest, PortaFechadaRelataInativoComMensagemDoTransporte)
{
    // The table is taken from the first stub and every address in it is moved to port 1 of the
    // loopback, where no server is expected. Preparar then makes a second stub, but the component
    // follows the altered table and reaches neither.
    QString tabela = stub->tabelaServicos();
    tabela.replace(QStringLiteral("127.0.0.1:%1").arg(stub->porta()), QStringLiteral("127.0.0.1:1"));
    Preparar(QStringLiteral("4.00"), tabela);
    try {
        comp->WebServices().StatusServico().Executar();
        FAIL() << "esperava a exceção";
    } catch (const EVorqDFeException& e) {
        const QString inicio = QStringLiteral("WebService Consulta Status serviço:") + CRLF +
                               QStringLiteral("- Inativo ou Inoperante tente novamente.") + CRLF;
        EXPECT_TRUE(e.Message().startsWith(inicio)) << e.Message().toStdString();
        // The transport's own words depend on the system, so the test only asks that something
        // follows the fixed opening.
        EXPECT_GT(e.Message().size(), inicio.size());
    }
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("ERRO: WebService Consulta Status serviço:")));
    // The component must be back to idle even when the operation ends in an exception, or it would
    // go on showing a finished call as running.
    EXPECT_EQ(comp->Status(), stIdle);
}

// ---- batch send and receipt ---------------------------------------------------------------------

TEST_F(WsTest, LoteCompactadoSegueReciboAte104ESalvaNfeProc)
{
    comp->ConfiguracoesNFe().Arquivos().Salvar = true;
    NovaNota(1001);
    NovaNota(1002);
    // Two answers of 105 (still in process) and then 104 with the protocols: three queries with a
    // wait after each 105, hence the two entries of 1000 in esperas.
    RoteiroLote({Fixo(zeltest::RetConsReciNFe(105, QStringLiteral("Lote em processamento"), QStringLiteral("351000000000001"))),
                 Fixo(zeltest::RetConsReciNFe(105, QStringLiteral("Lote em processamento"), QStringLiteral("351000000000001"))),
                 Protocolos(100, QStringLiteral("Autorizado o uso da NF-e"))});
    ASSERT_TRUE(comp->Enviar(7, false, false, true));

    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
    const auto envios = stub->recebidos(QStringLiteral("NfeAutorizacao"));
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].elementoCorpo, "nfeDadosMsgZip");
    // The body went out compressed in nfeDadosMsgZip; the stub records it unpacked, so the XML can
    // be searched as text.
    EXPECT_TRUE(envios[0].dados.startsWith("<enviNFe"));
    EXPECT_TRUE(envios[0].dados.contains("<idLote>7</idLote><indSinc>0</indSinc>"));
    EXPECT_EQ(envios[0].assinaturasValidas, 2);
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeRetAutorizacao")).size(), 3);
    EXPECT_EQ(esperas, (QList<unsigned>{1000, 1000}));

    for (int i = 0; i < 2; ++i) {
        NotaFiscal& n = comp->NotasFiscais()[i];
        EXPECT_EQ(n.NFe().procNFe.cStat, 100);
        EXPECT_FALSE(n.NFe().procNFe.nProt.isEmpty());
        // Exactly one file per note: the authorised nfeProc must take the place of the signed note
        // on disk, not lie beside it under the same name in another folder.
        const QStringList arq = ArquivosSob(dir.path(), n.NumID() + QStringLiteral("-nfe.xml"));
        ASSERT_EQ(arq.size(), 1) << n.NumID().toStdString();
        QFile f(arq[0]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray x = f.readAll();
        EXPECT_TRUE(x.contains("<nfeProc")) << x.left(200).toStdString();
        EXPECT_TRUE(x.contains("<protNFe"));
    }
}

TEST_F(WsTest, IntervaloEntreConsultasNuncaAbaixoDeUmSegundo)
{
    // One 105 before the final answer gives exactly one wait per case. An interval of 500 is
    // raised to 1000, while 1500 is kept as it is.
    const struct { unsigned intervalo; unsigned espera; } casos[] = {{500, 1000}, {1500, 1500}};
    for (const auto& k : casos) {
        Preparar(QStringLiteral("4.00"));
        NovaNota(1001);
        comp->ConfiguracoesNFe().WebServices().SetIntervaloTentativas(k.intervalo);
        RoteiroLote({Fixo(zeltest::RetConsReciNFe(105, QStringLiteral("Em processamento"), QStringLiteral("1"))),
                     Protocolos(100, QStringLiteral("Autorizado"))});
        ASSERT_TRUE(comp->Enviar(1, false));
        EXPECT_EQ(esperas, QList<unsigned>{k.espera});
        // Preparar leaves the list alone, so without this the second case would find {1000, 1500}.
        esperas.clear();
    }
}

TEST_F(WsTest, TresRespostas105ComDuasTentativasFalha)
{
    NovaNota(1001);
    comp->ConfiguracoesNFe().WebServices().SetTentativas(2);
    // The script has a single 105, which serves all three queries. Two tries count the repeats
    // after the first query: 1 + 2 = 3 queries, with 2 waits between them.
    RoteiroLote({Fixo(zeltest::RetConsReciNFe(105, QStringLiteral("Lote em processamento"), QStringLiteral("1")))});
    tratarLog = true;
    EXPECT_FALSE(comp->Enviar(1, false));
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeRetAutorizacao")).size(), 3);
    EXPECT_EQ(esperas.size(), 2);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), QStringLiteral("ERRO: Lote em processamento"));
}

TEST_F(WsTest, ProtocoloRejeitadoListaNotasNaoConfirmadas)
{
    NovaNota(1001);
    // The batch itself is processed (104) and only the note's protocol is a rejection, so the
    // failure has to come from looking at each note.
    RoteiroLote({Protocolos(539, QStringLiteral("Rejeição: Duplicidade de NF-e"))});
    tratarLog = true;
    EXPECT_FALSE(comp->Enviar(1, false));
    const TNFeRetRecepcao& r = comp->WebServices().Retorno();
    EXPECT_EQ(r.Msg(), QStringLiteral("Nota(s) não confirmadas:") + CRLF + QStringLiteral("1001->Rejeição: Duplicidade de NF-e") + CRLF);
    // The rejection is still stored in the note, but its XML is not wrapped as nfeProc, which is
    // kept for authorised notes.
    EXPECT_EQ(comp->NotasFiscais()[0].NFe().procNFe.cStat, 539);
    EXPECT_FALSE(comp->NotasFiscais()[0].XMLOriginal().contains("<nfeProc"));
}

TEST_F(WsTest, DigestDiferenteInterrompeOuPassaConformeConfiguracao)
{
    NovaNota(1001);
    RoteiroLote({Protocolos(100, QStringLiteral("Autorizado"), true)});
    try {
        comp->Enviar(1, false);
        FAIL() << "esperava a exceção";
    } catch (const EVorqNFeException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DigestValue do documento ") + comp->NotasFiscais()[0].NumID() +
                                   QStringLiteral(" não confere."));
    }
    EXPECT_EQ(comp->Status(), stIdle);

    // The same wrong digest again, on a new component with the check turned off: the send now
    // succeeds.
    Preparar(QStringLiteral("4.00"));
    comp->ConfiguracoesNFe().Geral().ValidarDigest = false;
    NovaNota(1001);
    RoteiroLote({Protocolos(100, QStringLiteral("Autorizado"), true)});
    EXPECT_TRUE(comp->Enviar(1, false));
}

TEST_F(WsTest, AmbienteDaNotaDiferenteDoConfigurado)
{
    NovaNota(1001).NFe().Ide.tpAmb = taProducao;
    // Signing and sending are called separately here, so the environment check is tested in the
    // web service call itself, without going through Enviar.
    comp->NotasFiscais().Assinar();
    try {
        comp->WebServices().Envia(1);
        FAIL() << "esperava a exceção";
    } catch (const EVorqNFeException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                              "(Configuracoes.WebServices.Ambiente)"));
    }
    EXPECT_TRUE(stub->recebidos().isEmpty());
}

TEST_F(WsTest, DadosAcimaDe500KbytesNaoSaem)
{
    NotaFiscal& n = NovaNota(1001);
    // The text is set directly as the signed XML, skipping filling and signing. 520000 bytes is
    // about 507.8 Kbytes, just over the limit of 500.
    n.SetXMLAssinado("<NFe xmlns=\"x\"><infNFe>" + QByteArray(520000, 'A') + "</infNFe></NFe>");
    try {
        comp->WebServices().Envia(1);
        FAIL() << "esperava a exceção";
    } catch (const EVorqDFeException& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral(" Kbytes")));
    }
    EXPECT_TRUE(stub->recebidos().isEmpty());
}

// ---- component checks ---------------------------------------------------------------------------

TEST_F(WsTest, LimitesDoComponente)
{
    // Returns the exception's message, or an empty string when nothing is thrown, so a missing
    // check shows up as a failed comparison.
    auto erro = [&](const std::function<void()>& f) -> QString {
        try {
            f();
        } catch (const EVorqDFeException& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(erro([&] { comp->Enviar(1); }), QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
    for (int i = 0; i < 51; ++i)
        NovaNota(2000 + i);
    EXPECT_EQ(erro([&] { comp->Enviar(1); }),
              QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51"));
    // The message already begins with "ERRO: " and the log adds its own, hence the prefix twice.
    EXPECT_EQ(log.last(),
              QStringLiteral("ERRO: ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51"));
    // Emptying the list also matters further down: Consultar complains of a missing note or key
    // only when no note is loaded.
    comp->NotasFiscais().Clear();
    EXPECT_EQ(erro([&] { comp->EnviarEvento(1); }), QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    for (int i = 0; i < 21; ++i)
        comp->EventoNFe().Evento.Add();
    EXPECT_EQ(erro([&] { comp->EnviarEvento(1); }),
              QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21"));
    // The two sentences of this message are parted by a lone \r, unlike the CRLF of the others.
    EXPECT_EQ(erro([&] { comp->ConsultaNFeDest(QStringLiteral("11222333000181"), inTodas, ieTodos, QStringLiteral("0")); }),
              QStringLiteral("Após 02/05/2017 o Web Service ConsultaNFeDest foi desativado pela SEFAZ.\rFavor utilizar o "
                             "método DistribuicaoDFe."));
    EXPECT_EQ(erro([&] { comp->Consultar(); }), QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
    EXPECT_TRUE(stub->recebidos().isEmpty());
}

TEST_F(WsTest, EnvioSincronoEntregaOProtocoloOuARejeicao)
{
    const struct { int cStat; const char* motivo; bool ok; } casos[] = {
        {100, "Autorizado o uso da NF-e", true}, {204, "Rejeição: Duplicidade de NF-e", false}};
    for (const auto& k : casos) {
        Preparar(QStringLiteral("4.00"));
        tratarLog = true;
        NovaNota(1001);
        const int cStat = k.cStat;
        const QString motivo = QString::fromUtf8(k.motivo);
        // The protocol must carry the key and digest of the note just received, so the answer is
        // built from the request.
        stub->roteiro(QStringLiteral("NfeAutorizacao"), {[cStat, motivo](const SefazStub::Recebido& r) {
                          const auto& n = r.notas.first();
                          QString t = zeltest::RetConsReciNFe(
                              104, QStringLiteral("Lote processado"), QString(),
                              {zeltest::ProtNFe(n.chave, cStat, motivo, QStringLiteral("135240000004321"), n.digest)});
                          // The synchronous answer comes as retEnviNFe without a receipt.
                          t.replace(QStringLiteral("retConsReciNFe"), QStringLiteral("retEnviNFe"));
                          // The empty receipt number leaves an empty element behind; it is taken
                          // out so that the answer carries no receipt at all.
                          t.remove(QStringLiteral("<nRec></nRec>"));
                          return t;
                      }});
        EXPECT_EQ(comp->Enviar(1, false, true), k.ok) << k.cStat;
        // With the protocol already in the send's answer there is nothing left to query, whether
        // the note was authorised or rejected.
        EXPECT_TRUE(stub->recebidos(QStringLiteral("NfeRetAutorizacao")).isEmpty());
        EXPECT_TRUE(stub->recebidos(QStringLiteral("NfeAutorizacao"))[0].dados.contains("<indSinc>1</indSinc>"));
        EXPECT_EQ(comp->WebServices().Enviar().Msg(), motivo);
        NotaFiscal& n = comp->NotasFiscais()[0];
        if (k.ok) {
            EXPECT_EQ(n.NFe().procNFe.cStat, 100);
            EXPECT_EQ(n.NFe().procNFe.nProt, "135240000004321");
            EXPECT_TRUE(n.XMLOriginal().contains("<nfeProc"));
        } else {
            EXPECT_NE(n.NFe().procNFe.cStat, 100);
            EXPECT_EQ(log.last(), QStringLiteral("ERRO: ") + motivo);
        }
    }
}

// A receipt query keeps what an earlier answer gave the notes still loaded: a query still in
// process, and an answer that brings only another note's protocol, change nothing in them.
TEST_F(WsTest, ConsultaDeReciboMantemOProtocoloDasNotasQueNaoEstaoNaResposta)
{
    NovaNota(1001);
    RoteiroLote({Protocolos(100, QStringLiteral("Autorizado o uso da NF-e"))});
    ASSERT_TRUE(comp->Enviar(1, false));
    NotaFiscal& a = comp->NotasFiscais()[0];
    // A copy, so it can be compared after later queries have had their chance to change the note.
    const QString protocolo = a.NFe().procNFe.nProt;
    ASSERT_FALSE(protocolo.isEmpty());

    // The key of a note that is not loaded, so its protocol matches nothing in the component.
    const QString outraChave = QStringLiteral("35240311444777000161550010000099991000012349");
    const QList<SefazStub::Resposta> respostas[] = {
        {Fixo(zeltest::RetConsReciNFe(105, QStringLiteral("Lote em processamento"), QStringLiteral("351000000000002")))},
        {Fixo(zeltest::RetConsReciNFe(104, QStringLiteral("Lote processado"), QStringLiteral("351000000000002"),
                                      {zeltest::ProtNFe(outraChave, 100, QStringLiteral("Autorizado"),
                                                        QStringLiteral("135240000009999"), QString())}))}};
    // The 105 case would otherwise repeat its query for the default number of tries.
    comp->ConfiguracoesNFe().WebServices().SetTentativas(1);
    for (const auto& r : respostas) {
        stub->roteiro(QStringLiteral("NfeRetAutorizacao"), r);
        TNFeRetRecepcao& ret = comp->WebServices().Retorno();
        ret.SetRecibo(QStringLiteral("351000000000002"));
        // The result is not checked: the 105 case may well fail, and what matters is that the
        // loaded note keeps its protocol.
        ret.Executar();
        EXPECT_EQ(a.NFe().procNFe.cStat, 100);
        EXPECT_EQ(a.NFe().procNFe.nProt, protocolo);
        EXPECT_TRUE(a.Confirmada());
    }
}

// A synchronous send that the authority takes as a batch (103 and a receipt) goes on to the
// receipt query as an asynchronous one does, even when the log handler does not take reports.
TEST_F(WsTest, EnvioSincronoRespondido103SegueORecibo)
{
    NovaNota(1001);
    // RoteiroLote answers every send with 103, so the synchronous request below gets a receipt
    // instead of a protocol.
    RoteiroLote({Protocolos(100, QStringLiteral("Autorizado o uso da NF-e"))});
    tratarLog = false;
    ASSERT_TRUE(comp->Enviar(1, false, true));
    EXPECT_TRUE(stub->recebidos(QStringLiteral("NfeAutorizacao"))[0].dados.contains("<indSinc>1</indSinc>"));
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeRetAutorizacao")).size(), 1);
    NotaFiscal& n = comp->NotasFiscais()[0];
    EXPECT_EQ(n.NFe().procNFe.cStat, 100);
    EXPECT_TRUE(n.XMLOriginal().contains("<nfeProc"));
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
}

TEST_F(WsTest, LoteCompactadoAbaixoDe400UsaAcaoLoteZipECabecalho)
{
    Preparar(QStringLiteral("3.10"));
    NovaNota(1001);
    RoteiroLote({Protocolos(100, QStringLiteral("Autorizado o uso da NF-e"))});
    ASSERT_TRUE(comp->Enviar(2, false, false, true));
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
    const auto envio = stub->recebidos(QStringLiteral("NfeAutorizacao")).first();
    // The recorded action keeps its closing quote. Below 4.00 the compressed batch has an action
    // name of its own, where the 4.00 one is told apart by its body element.
    EXPECT_TRUE(envio.soapAction.endsWith("/wsdl/NfeAutorizacaoLoteZip\""));
    EXPECT_TRUE(envio.temHeader);
    EXPECT_EQ(envio.cUF, "35");
    EXPECT_EQ(envio.assinaturasValidas, 1);
}

} // namespace
