// Protocol query, events, voiding and distribution against the local stand-in.
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/mensagens.h"
#include "nfe_services/ret_dist_dfe_int.h"
#include "nfe_services/retornos_extra.h"
#include "nfe_services/webservices/web_services_nfe.h"
#include "platform/text/texto.h"
#include "sefaz_local/homologacao.h"
#include "support/assinatura_teste.h"
#include "support/sefaz_stub.h"
#include "tests/nfe_services/nfe_services_fixture.h"
#include "tests/nfe_services_ws/ws_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vorq;
using zeltest::SefazStub;

namespace {

using nfewstest::ArquivosSob;

namespace {

// A note of the supplier 44555666000181 as the authority delivers it, with what the layout requires:
// signed by its issuer and with its protocol; ide's date as given.
QByteArray ProcFornecedor(const QString& chave, const QByteArray& data = "<dhEmi>2024-03-10T10:00:00-03:00</dhEmi>")
{
    const QByteArray c = chave.toLatin1();
    const QByteArray ide = "<cUF>35</cUF><cNF>" + c.mid(35, 8) + "</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie>"
                           "<nNF>" + QByteArray::number(c.mid(25, 9).toInt()) + "</nNF>" + data +
                           "<tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis>"
                           "<cDV>" + c.right(1) + "</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal>"
                           "<indPres>1</indPres><procEmi>0</procEmi><verProc>1.0</verProc>";
    return zeltest::AssinarDentro(
        zeltest::certificadosTeste().fornecedor.pfx,
        "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe" + c +
            "\" versao=\"4.00\"><ide>" + ide +
            "</ide><emit><CNPJ>44555666000181</CNPJ><xNome>FORNECEDOR</xNome><enderEmit><xLgr>RUA A</xLgr><nro>1</nro>"
            "<xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF></enderEmit><IE>111111111111"
            "</IE><CRT>3</CRT></emit><det nItem=\"1\"><prod><cProd>1</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO</xProd>"
            "<NCM>84713012</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>10.00</vUnCom><vProd>10.00"
            "</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>1.0000</qTrib><vUnTrib>10.00</vUnTrib><indTot>1"
            "</indTot></prod><imposto><ICMS><ICMS40><orig>0</orig><CST>41</CST></ICMS40></ICMS></imposto></det><total>"
            "<ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP><vBCST>0.00</vBCST>"
            "<vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>10.00</vProd><vFrete>0.00</vFrete>"
            "<vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00"
            "</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>10.00</vNF></ICMSTot></total><transp><modFrete>9"
            "</modFrete></transp><pag><detPag><tPag>01</tPag><vPag>10.00</vPag></detPag></pag></infNFe></NFe>"
            "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009</verAplic><chNFe>" + c +
            "</chNFe><dhRecbto>2024-03-10T10:01:00-03:00</dhRecbto><nProt>135240000000001</nProt><digVal>"
            "AAECAwQFBgcICQoLDA0ODxAREhM=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
            "</infProt></protNFe></nfeProc>",
        "NFe", "infNFe");
}

} // namespace

class EvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stub = std::make_unique<SefazStub>(zeltest::certificadosTeste(), dir.file(QStringLiteral("stub")),
                                           QStringLiteral("4.00"));
        comp = nfetest::CriarComponente(dir);
        TConfiguracoesNFe& c = comp->ConfiguracoesNFe();
        ini = nfewstest::GravarTabelaServicos(QStringLiteral("ev-"), stub->tabelaServicos());
        nfewstest::LigarAoStub(c, dir, ini);
        c.Arquivos().Salvar = true;
        c.Arquivos().PathEvento = dir.file(QStringLiteral("eventos"));
        c.Arquivos().PathInu = dir.file(QStringLiteral("inu"));
        comp->WebServices().Aguardar = [](unsigned) {};
        comp->OnGerarLog = [this](const QString& m, bool& t) {
            log << m;
            t = tratarLog;
        };
    }
    void TearDown() override { QFile::remove(ini); }

    // A signed note with its key, as loaded after sending.
    NotaFiscal& NotaAssinada(int numero)
    {
        NotaFiscal& n = comp->NotasFiscais().Add();
        nfetest::PreencherNotaValida(n.NFe());
        n.NFe().Ide.nNF = numero;
        n.NFe().Ide.cNF = 30000000 + numero;
        n.Assinar();
        return n;
    }

    // The message of the refusal f raises; empty when it raises none.
    static QString Erro(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EVorqDFeException& e) {
            return e.Message();
        }
        return QString();
    }

    TInfEvento& Evento(const QString& chave, TdcTpEvento tipo)
    {
        TInfEvento& e = comp->EventoNFe().Evento.Add().InfEvento;
        e.chNFe = chave;
        e.CNPJ = QStringLiteral("11222333000181");
        e.dhEvento = nfetest::Agora();
        e.tpEvento = tipo;
        e.detEvento.nProt = QStringLiteral("135240000000001");
        e.detEvento.xJust = QStringLiteral("Cancelamento por erro de digitação");
        return e;
    }

    zeltest::TempDir dir;
    std::unique_ptr<SefazStub> stub;
    std::unique_ptr<TVorqNFe> comp;
    QStringList log;
    bool tratarLog = false;
    QString ini;
};

TEST_F(EvTest, ChaveInvalidaNaConsulta)
{
    TNFeConsulta& c = comp->WebServices().Consulta();
    try {
        c.SetNFeChave(QStringLiteral("3524 0311 2223"));
        FAIL();
    } catch (const EVorqNFeException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Chave \"3524 0311 2223\" inválida."));
    }
    EXPECT_TRUE(c.NFeChave().isEmpty());
}

TEST_F(EvTest, Cancelada101AtualizaSoStatusOuTudoConformeConfiguracao)
{
    for (const bool atualizar : {false, true}) {
        comp->NotasFiscais().Clear();
        NotaFiscal& n = NotaAssinada(1001);
        const QString chave = n.NumID();
        n.NFe().procNFe.nProt = QStringLiteral("135000000000111");
        n.NFe().procNFe.cStat = 100;
        const QByteArray antes = n.XMLOriginal();
        // Signing may already have saved the note: only what the query writes counts here.
        for (const QString& a : ArquivosSob(dir.path(), QStringLiteral("*-nfe.xml")))
            QFile::remove(a);
        comp->ConfiguracoesNFe().Geral().AtualizarXMLCancelado = atualizar;
        stub->roteiroFixo(QStringLiteral("NfeConsultaProtocolo"),
                          {zeltest::RetConsSitNFe(101, QStringLiteral("Cancelamento de NF-e homologado"), chave,
                                                  zeltest::ProtNFe(chave, 101, QStringLiteral("Cancelamento de NF-e homologado"),
                                                                   QStringLiteral("135000000000999"),
                                                                   n.NFe().signature.DigestValue))});
        TNFeConsulta& c = comp->WebServices().Consulta();
        c.SetNFeChave(chave);
        EXPECT_TRUE(c.Executar());
        EXPECT_EQ(n.NFe().procNFe.cStat, 101);
        if (!atualizar) {
            EXPECT_EQ(n.NFe().procNFe.nProt, "135000000000111");
            EXPECT_EQ(n.XMLOriginal(), antes);
            EXPECT_TRUE(ArquivosSob(dir.path(), chave + QStringLiteral("-nfe.xml")).isEmpty());
        } else {
            EXPECT_EQ(n.NFe().procNFe.nProt, "135000000000999");
            EXPECT_EQ(ArquivosSob(dir.path(), chave + QStringLiteral("-nfe.xml")).size(), 1);
        }
    }
}

TEST_F(EvTest, RoteamentoDosEventosPorTipo)
{
    NotaFiscal& n = NotaAssinada(1001);
    const QString chave = n.NumID();
    stub->roteiroFixo(QStringLiteral("RecepcaoEvento"),
                      {zeltest::RetEnvEvento(128, QStringLiteral("Lote de evento processado"))});
    stub->roteiroFixo(QStringLiteral("EventoEPEC"), {zeltest::RetEnvEvento(128, QStringLiteral("Lote processado"))});
    // The recipient's confirmation goes to the national environment, the cancellation to SP.
    const struct { TdcTpEvento tipo; const char* ambiente; } casos[] = {{teManifDestConfirmacao, "AN"},
                                                                        {teCancelamento, "SP"}};
    for (const auto& k : casos) {
        comp->EventoNFe().Evento.Clear();
        Evento(chave, k.tipo);
        ASSERT_TRUE(comp->EnviarEvento(1));
        TNFeEnvEvento& ev = comp->WebServices().EnvEvento();
        EXPECT_TRUE(ev.URL().endsWith(QStringLiteral("/ws/RecepcaoEvento")));
        EXPECT_EQ(ev.Layout(), k.tipo == teCancelamento ? LayNFeEvento : LayNFeEventoAN) << k.ambiente;
    }
    // EPEC of an NFC-e in SP: the EPEC service of the NFC-e table.
    comp->ConfiguracoesNFe().Geral().SetModeloDF(moNFCe);
    comp->NotasFiscais().Clear();
    comp->EventoNFe().Evento.Clear();
    Evento(chave, teEPECNFe);
    ASSERT_TRUE(comp->EnviarEvento(2));
    EXPECT_EQ(comp->WebServices().EnvEvento().Layout(), LayNFCeEPEC);
    EXPECT_EQ(stub->recebidos(QStringLiteral("EventoEPEC")).size(), 1);
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
}

TEST_F(EvTest, CadaEventoAssinadoE135GravaProcEvento)
{
    NotaFiscal& a = NotaAssinada(1001);
    NotaFiscal& b = NotaAssinada(1002);
    Evento(a.NumID(), teCancelamento);
    Evento(b.NumID(), teCancelamento);
    stub->roteiroFixo(QStringLiteral("RecepcaoEvento"),
                      {zeltest::RetEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                             {zeltest::RetEvento(a.NumID(), 110111, 1, 135, QStringLiteral("Evento registrado"),
                                                                 QStringLiteral("135240000000777")),
                                              zeltest::RetEvento(b.NumID(), 110111, 1, 573, QStringLiteral("Rejeição: Duplicidade"),
                                                                 QStringLiteral("0"))})});
    ASSERT_TRUE(comp->EnviarEvento(5));
    const auto r = stub->recebidos(QStringLiteral("RecepcaoEvento"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].eventos, 2);
    EXPECT_EQ(r[0].assinaturasValidas, 2);
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();

    const TInfEventoCollectionItem& e1 = comp->EventoNFe().Evento[0];
    EXPECT_EQ(e1.RetInfEvento.cStat, 135);
    const QString nome = VorqUtil::SomenteDigitos(e1.InfEvento.id) + QStringLiteral("-procEventoNFe.xml");
    const QStringList arq = ArquivosSob(dir.path(), nome);
    ASSERT_EQ(arq.size(), 1);
    QFile f(arq[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray x = f.readAll();
    EXPECT_TRUE(x.contains("<procEventoNFe"));
    EXPECT_TRUE(x.contains("<infEvento Id=\"ID110111"));
    EXPECT_TRUE(x.contains("<SignatureValue>"));
    EXPECT_TRUE(x.contains("<retEvento"));
    EXPECT_TRUE(x.contains("135240000000777"));
    // The stored event still carries a valid signature.
    QByteArray err;
    EXPECT_EQ(zeltest::runProgram(QStringLiteral("xmlsec1"),
                                  {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), zeltest::gravarCA(dir.path()),
                                   QStringLiteral("--id-attr:Id"),
                                   QStringLiteral("http://www.portalfiscal.inf.br/nfe:infEvento"), arq[0]},
                                  nullptr, {}, &err),
              0)
        << err.toStdString();
    // The rejected event keeps its registration data and no document.
    EXPECT_EQ(comp->EventoNFe().Evento[1].RetInfEvento.cStat, 573);
    EXPECT_TRUE(comp->EventoNFe().Evento[1].RetInfEvento.XML.isEmpty());
}

// The event file reader measures the file as it came: a stored event with line ends between its
// tags is read while the file is within a document's bound (its LFs were made CR LF before it was
// measured, so 700 KB read as 1,400 KB and was refused), and refused at its own size past it.
TEST_F(EvTest, ArquivoDeEventoMedidoComoVeio)
{
    NotaFiscal& a = NotaAssinada(1003);
    Evento(a.NumID(), teCancelamento);
    stub->roteiroFixo(QStringLiteral("RecepcaoEvento"),
                      {zeltest::RetEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                             {zeltest::RetEvento(a.NumID(), 110111, 1, 135, QStringLiteral("Evento registrado"),
                                                                 QStringLiteral("135240000000780"))})});
    ASSERT_TRUE(comp->EnviarEvento(6));
    const QStringList arq = ArquivosSob(
        dir.path(), VorqUtil::SomenteDigitos(comp->EventoNFe().Evento[0].InfEvento.id) + QStringLiteral("-procEventoNFe.xml"));
    ASSERT_EQ(arq.size(), 1);
    QFile f(arq[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray guardado = f.readAll();
    f.close();
    ASSERT_TRUE(guardado.contains("<retEvento"));
    for (const qsizetype quebras : {qsizetype(700) * 1024, qsizetype(1100) * 1024}) {
        SCOPED_TRACE(quebras);
        QByteArray x = guardado;
        x.insert(x.indexOf("<retEvento"), QByteArray(quebras, '\n'));
        dir.write(QStringLiteral("evento.xml"), x);
        const QString esperado = x.size() <= 1024 * 1024
                                     ? QString()
                                     : QStringLiteral("Erro: O documento tem %1 KB, acima do limite de 1024 KB de um "
                                                      "documento fiscal")
                                           .arg((x.size() + 1023) / 1024);
        for (const bool verificado : {false, true}) {
            TEventoNFe ev;
            EXPECT_EQ(Erro([&] {
                          if (verificado)
                              ev.LerXMLVerificado(dir.file(QStringLiteral("evento.xml")), *comp);
                          else
                              ev.LerXML(dir.file(QStringLiteral("evento.xml")));
                      }),
                      esperado)
                << verificado;
            EXPECT_EQ(ev.Evento.Count(), esperado.isEmpty() ? 1 : 0) << verificado;
            if (esperado.isEmpty() && ev.Evento.Count() == 1)
                EXPECT_EQ(ev.Evento[0].InfEvento.chNFe, a.NumID()) << verificado;
        }
    }
}

TEST_F(EvTest, LoteDeEventosRecusadoRetornaFalso)
{
    NotaFiscal& a = NotaAssinada(1001);
    Evento(a.NumID(), teCancelamento);
    stub->roteiroFixo(QStringLiteral("RecepcaoEvento"), {zeltest::RetEnvEvento(215, QStringLiteral("Rejeição: Falha no schema XML"))});
    tratarLog = true;
    EXPECT_FALSE(comp->EnviarEvento(1));
    EXPECT_EQ(log.last(), QStringLiteral("ERRO: Rejeição: Falha no schema XML"));
}

TEST_F(EvTest, JustificativaDe15A255CaracteresOuNadaSai)
{
    const QString chave = QStringLiteral("35240311222333000181550010000010011300010010");
    stub->roteiroFixo(QStringLiteral("RecepcaoEvento"),
                      {zeltest::RetEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                             {zeltest::RetEvento(chave, 110111, 1, 135, QStringLiteral("Evento registrado"),
                                                                 QStringLiteral("135240000000777"))})});
    struct Caso {
        QString justificativa;
        bool sai;
        qsizetype caracteres; // as the XML would carry them
    };
    const Caso casos[] = {{QStringLiteral("erro"), false, 4},
                          {QStringLiteral("Erro de digita"), false, 14},
                          {QStringLiteral("  Erro de digita  "), false, 14},
                          // What the writer drops does not count: characters outside its page, runs of blanks.
                          {QStringLiteral("Erro ") + QString(11, QChar(0x20AC)), false, 4},
                          {QString::fromUtf8("\u201CErro   de digit\u201D"), false, 13},
                          {QStringLiteral("Erro de digitac"), true, 15},
                          {QString(255, QLatin1Char('j')), true, 255},
                          {QString(256, QLatin1Char('j')), false, 256}};
    int enviados = 0;
    for (const Caso& c : casos) {
        const qsizetype n = c.caracteres;
        // The recipient's "operation not performed" carries a justification as well.
        const QList<TdcTpEvento> tipos = c.sai ? QList<TdcTpEvento>{teCancelamento}
                                               : QList<TdcTpEvento>{teCancelamento, teManifDestOperNaoRealizada};
        for (const TdcTpEvento tipo : tipos) {
            comp->EventoNFe().Evento.Clear();
            Evento(chave, tipo).detEvento.xJust = c.justificativa;
            QString erro;
            try {
                comp->EnviarEvento(1);
            } catch (const EVorqDFeException& e) {
                erro = e.Message();
            }
            if (c.sai) {
                ++enviados;
                EXPECT_TRUE(erro.isEmpty()) << n << ": " << erro.toStdString();
            } else {
                EXPECT_EQ(erro, QStringLiteral("A justificativa do evento \"%1\" deve ter de 15 a 255 caracteres (a informada "
                                               "tem %2).")
                                    .arg(comp->EventoNFe().Evento[0].InfEvento.DescEvento())
                                    .arg(n));
            }
            EXPECT_EQ(stub->recebidos().size(), enviados) << n;
        }
    }
    EXPECT_EQ(enviados, 2);
    // The voiding's justification too, at its upper bound and as it is written.
    for (const QString& j : {QString(256, QLatin1Char('j')), QStringLiteral("Erro ") + QString(11, QChar(0x20AC))})
        EXPECT_THROW(comp->Inutilizar(QStringLiteral("11222333000181"), j, 2024, 1, 10, 20), EVorqDFeException);
    EXPECT_EQ(stub->recebidos().size(), enviados);
}

TEST_F(EvTest, CorrecaoDe15A1000CaracteresOuNadaSai)
{
    const QString chave = QStringLiteral("35240311222333000181550010000010011300010010");
    stub->roteiroFixo(QStringLiteral("RecepcaoEvento"),
                      {zeltest::RetEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                             {zeltest::RetEvento(chave, 110110, 1, 135, QStringLiteral("Evento registrado"),
                                                                 QStringLiteral("135240000000778"))})});
    const QString euros(11, QChar(0x20AC));
    const struct {
        QString correcao;
        bool acentos; // the writer's option
        qsizetype caracteres;
    } casos[] = {{QStringLiteral("erro"), true, 4},
                 {QStringLiteral("Erro ") + euros, true, 4},
                 // Characters the layout's text type lacks never go out, whatever the option.
                 {QStringLiteral("Erro ") + euros, false, 4},
                 {QString(14, QLatin1Char('c')), true, 14},
                 {QString(15, QLatin1Char('c')), true, 15},
                 {QString(1000, QLatin1Char('c')), true, 1000},
                 {QString(1001, QLatin1Char('c')), true, 1001}};
    int enviados = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caracteres);
        comp->ConfiguracoesNFe().Geral().RetirarAcentos = c.acentos;
        comp->EventoNFe().Evento.Clear();
        Evento(chave, teCCe).detEvento.xCorrecao = c.correcao;
        const bool sai = c.caracteres >= 15 && c.caracteres <= 1000;
        QString erro;
        try {
            comp->EnviarEvento(1);
        } catch (const EVorqDFeException& e) {
            erro = e.Message();
        }
        if (sai) {
            ++enviados;
            EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        } else {
            EXPECT_EQ(erro, QStringLiteral("O texto da Carta de Correção deve ter de 15 a 1.000 caracteres (o informado "
                                           "tem %1).")
                                .arg(c.caracteres));
        }
        EXPECT_EQ(stub->recebidos().size(), enviados);
    }
    EXPECT_EQ(enviados, 2);
}

// The homologation environment registers an EPEC before its note exists (136, with a registration
// number), keeps it from one run to the next, and refuses what the EPEC rules refuse: a second EPEC
// of the key (573, after a restart), a key of another emission type (616), a moment of issue after
// the receipt (703).
TEST_F(EvTest, OAmbienteDeHomologacaoRegistraOEPECAntesDaNotaERecusaOQueAsRegrasRecusam)
{
    const QString estado = dir.file(QStringLiteral("homologacao.json"));
    auto homologacao = std::make_unique<zeltest::RespostasHomologacao>(*stub, estado);
    const auto chave = [](int tpEmis, int numero) {
        QString c;
        EXPECT_TRUE(GerarChaveAcesso(c, 35, 30001001, QStringLiteral("11222333000181"), QDate(2024, 3, 10), tpEmis,
                                     numero, 1, 55));
        return FiltrarChave(c);
    };
    const QDateTime ontem = QDateTime(QDate(2024, 3, 10), QTime(10, 0));
    const QDateTime amanha = QDateTime::currentDateTime().addDays(1);
    const struct {
        QString chave;
        QDateTime emissao;
        int cStat;
        const char* xMotivo;
    } casos[] = {
        {chave(4, 2001), ontem, 136, "Evento registrado, mas não vinculado a NF-e"},
        {chave(4, 2001), ontem, 573, "Rejeição: Duplicidade de Evento"},
        {chave(1, 2002), ontem, 616, "Rejeição: Chave de Acesso com tipo de emissão diferente de 4 (posição 35 da Chave "
                                     "de Acesso)"},
        {chave(4, 2003), amanha, 703, "Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"},
    };
    TNFeEnvEvento& s = comp->WebServices().EnvEvento();
    int lote = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cStat);
        if (c.cStat == 573) {
            // The stand-in program ended and started again.
            homologacao.reset();
            homologacao = std::make_unique<zeltest::RespostasHomologacao>(*stub, estado);
        }
        comp->EventoNFe().Evento.Clear();
        TInfEvento& e = Evento(c.chave, teEPECNFe);
        e.SetcOrgao(91);
        e.tpAmb = comp->ConfiguracoesNFe().WebServices().Ambiente();
        e.nSeqEvento = 1;
        e.dhEvento = c.emissao;
        e.detEvento.cOrgaoAutor = 35;
        e.detEvento.tpAutor = taEmpresaEmitente;
        e.detEvento.verAplic = QStringLiteral("1.0");
        e.detEvento.dhEmi = c.emissao;
        e.detEvento.tpNF = tnSaida;
        e.detEvento.IE = QStringLiteral("110042490114");
        e.detEvento.dest.UF = QStringLiteral("SP");
        e.detEvento.dest.CNPJCPF = QStringLiteral("44555666000181");
        e.detEvento.vNF = 100;
        e.detEvento.vICMS = 18;
        ASSERT_TRUE(comp->EnviarEvento(++lote));
        ASSERT_EQ(s.EventoRetorno().retEvento.Count(), 1);
        const TRetInfEvento& r = s.EventoRetorno().retEvento[0].RetInfEvento;
        EXPECT_EQ(r.cStat, c.cStat);
        EXPECT_EQ(r.xMotivo, QString::fromUtf8(c.xMotivo));
        EXPECT_EQ(r.nProt.isEmpty(), c.cStat != 136);
    }
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
}

// No justification or correction letter takes a control character (C0 but the line breaks, DEL,
// C1), whatever "Retirar Acentos" says: refused naming the field, the character and its place, and
// nothing sent (with the accents kept, C1 went out as written). A line break goes out as the
// writer's separator.
TEST_F(EvTest, TextoComCaractereDeControleNaoSaiQualquerQueSejaORetirarAcentos)
{
    const QString chave = QStringLiteral("35240311222333000181550010000010011300010010");
    stub->roteiroFixo(QStringLiteral("RecepcaoEvento"),
                      {zeltest::RetEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                             {zeltest::RetEvento(chave, 110110, 1, 135, QStringLiteral("Evento registrado"),
                                                                 QStringLiteral("135240000000779"))})});
    const struct {
        TdcTpEvento tipo; // teEPEC: the voiding
        QString campo;    // empty: the justification of the event, named by its description
    } textos[] = {
        {teCancelamento, {}},
        {teManifDestOperNaoRealizada, {}},
        {teCCe, QStringLiteral("O texto da Carta de Correção (xCorrecao)")},
        {teEPEC, QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica (xJust)")},
    };
    for (const bool acentos : {false, true})
        for (const char16_t controle : {u'\u0085', u'\u0080', u'\u009F', u'\u007F', u'\t', u'\u0007', u'\0'})
            for (const auto& t : textos) {
                SCOPED_TRACE(QStringLiteral("%1 U+%2 acentos %3").arg(int(t.tipo)).arg(int(controle), 4, 16).arg(acentos).toStdString());
                comp->ConfiguracoesNFe().Geral().RetirarAcentos = !acentos;
                const QString texto = QStringLiteral("Erro de digitação") + QChar(controle) + QStringLiteral("no peso bruto");
                QString msg, campo = t.campo;
                if (t.tipo == teEPEC) {
                    msg = Erro([&] { comp->Inutilizar(QStringLiteral("11222333000181"), texto, 2024, 1, 10, 20); });
                } else {
                    comp->EventoNFe().Evento.Clear();
                    TInfEvento& e = Evento(chave, t.tipo);
                    (t.tipo == teCCe ? e.detEvento.xCorrecao : e.detEvento.xJust) = texto;
                    if (campo.isEmpty())
                        campo = QStringLiteral("A justificativa do evento \"%1\" (xJust)").arg(e.DescEvento());
                    msg = Erro([&] { comp->EnviarEvento(1); });
                }
                EXPECT_EQ(msg, QStringLiteral("%1 tem um caractere de controle (U+%2) na posição 18, que a SEFAZ não "
                                              "aceita: retire-o do texto.")
                                   .arg(campo, QStringLiteral("%1").arg(int(controle), 4, 16, QLatin1Char('0')).toUpper()));
            }
    EXPECT_TRUE(stub->recebidos().isEmpty());

    // A line break is no control character of the text: written as the writer's separator.
    comp->ConfiguracoesNFe().Geral().RetirarAcentos = false;
    comp->EventoNFe().Evento.Clear();
    Evento(chave, teCCe).detEvento.xCorrecao = QStringLiteral("Erro de digitação\r\nno peso bruto");
    EXPECT_TRUE(Erro([&] { comp->EnviarEvento(1); }).isEmpty());
    ASSERT_EQ(stub->recebidos().size(), 1);
    EXPECT_TRUE(QString::fromUtf8(stub->recebidos()[0].dados).contains("<xCorrecao>Erro de digitação;no peso bruto</xCorrecao>"))
        << stub->recebidos()[0].dados.toStdString();
}

TEST_F(EvTest, OAmbienteDeHomologacaoRecusaJustificativaOuCorrecaoForaDoTamanho)
{
    zeltest::RespostasHomologacao homologacao(*stub);
    const QString chave = QStringLiteral("35240311222333000181550010000010011300010010");
    const QString emoji = QString::fromUtf8("\U0001F600");
    const struct {
        TdcTpEvento tipo;
        QString texto;
        int cStat; // 128: the batch is taken (its event then refers to a note the stand-in never saw)
    } casos[] = {{teCancelamento, QStringLiteral("erro"), 215},
                 {teCCe, QStringLiteral("erro"), 215},
                 {teCCe, QString(1001, QLatin1Char('c')), 215},
                 {teCCe, QString(1000, QLatin1Char('c')), 128},
                 // Counted in characters, as the schema counts them.
                 {teCCe, QString(999, QLatin1Char('c')) + emoji, 128},
                 {teCCe, QStringLiteral("Corrige o peso bruto"), 128}};
    TNFeEnvEvento& s = comp->WebServices().EnvEvento();
    // Sent by the service itself, past the component's own check, as another program could.
    comp->ConfiguracoesNFe().Geral().RetirarAcentos = false;
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.left(20).toStdString());
        comp->EventoNFe().Evento.Clear();
        TInfEvento& e = Evento(chave, c.tipo);
        (c.tipo == teCCe ? e.detEvento.xCorrecao : e.detEvento.xJust) = c.texto;
        e.tpAmb = comp->ConfiguracoesNFe().WebServices().Ambiente();
        e.nSeqEvento = 1;
        s.idLote = 1;
        EXPECT_EQ(s.Executar(), c.cStat == 128);
        EXPECT_EQ(s.cStat, c.cStat);
        if (c.cStat == 215)
            EXPECT_EQ(s.xMotivo, QStringLiteral("Rejeição: Falha no Schema XML"));
        ASSERT_EQ(stub->recebidos(QStringLiteral("RecepcaoEvento")).size(), ++n);
    }
}

TEST_F(EvTest, LoteForaDoSchemaNaoSai)
{
    // A schema of our own for the batch, strict about the fields every event carries.
    comp->ConfiguracoesNFe().Arquivos().SetPathSchemas(QStringLiteral(ZEL_SOURCE_DIR "/tests/nfe_services_ws/fixtures/schemas"));
    const QString chave = QStringLiteral("35240311222333000181550010000010011300010010");
    stub->roteiroFixo(QStringLiteral("RecepcaoEvento"),
                      {zeltest::RetEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                             {zeltest::RetEvento(chave, 110111, 1, 135, QStringLiteral("Evento registrado"),
                                                                 QStringLiteral("135240000000777"))})});
    tratarLog = true;

    // A well-formed event passes the schema and goes out.
    Evento(chave, teCancelamento);
    ASSERT_TRUE(comp->EnviarEvento(1)) << comp->WebServices().EnvEvento().Msg().toStdString();
    ASSERT_EQ(stub->recebidos(QStringLiteral("RecepcaoEvento")).size(), 1);

    struct Caso {
        const char* defeito;
        std::function<void(TInfEvento&)> estragar;
        const char* elemento;
    };
    const Caso casos[] = {
        {"key one digit short", [&](TInfEvento& e) { e.chNFe = chave.left(43); }, "chNFe"},
        {"author neither CNPJ nor CPF", [](TInfEvento& e) { e.CNPJ = QStringLiteral("1122233300018"); }, "CPF"},
    };
    for (const Caso& c : casos) {
        log.clear();
        comp->EventoNFe().Evento.Clear();
        Evento(chave, teCancelamento);
        c.estragar(Evento(chave, teCancelamento));
        EXPECT_FALSE(comp->EnviarEvento(2)) << c.defeito;
        EXPECT_EQ(stub->recebidos(QStringLiteral("RecepcaoEvento")).size(), 1) << c.defeito << ": the batch was sent";
        const QString msg = comp->WebServices().EnvEvento().Msg();
        EXPECT_TRUE(msg.startsWith(QStringLiteral("Falha na validação dos dados do lote de eventos: 2\r\n")))
            << c.defeito << ": " << msg.toStdString();
        EXPECT_TRUE(msg.contains(QLatin1String(c.elemento))) << c.defeito << ": " << msg.toStdString();
        ASSERT_FALSE(log.isEmpty()) << c.defeito;
        EXPECT_EQ(log.last(), QStringLiteral("ERRO: ") + msg) << c.defeito;
    }
}

TEST_F(EvTest, Inutilizacao)
{
    const QString just15 = QStringLiteral("Numeração pulad");
    EXPECT_EQ(Erro([&] { comp->Inutilizar(QStringLiteral("11.222.333/0001-80"), just15, 2024, 1, 10, 20); }),
              QStringLiteral("CNPJ: 11222333000180, inválido."));
    EXPECT_EQ(Erro([&] { comp->Inutilizar(QStringLiteral("11222333000181"), just15.left(14), 2024, 1, 10, 20); }),
              QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no "
                             "minimo 15 caracteres"));
    EXPECT_TRUE(stub->recebidos().isEmpty());

    stub->roteiroFixo(QStringLiteral("NfeInutilizacao"),
                      {zeltest::RetInutNFe(102, QStringLiteral("Inutilização de número homologado"),
                                           QStringLiteral("135240000000555"))});
    EXPECT_TRUE(comp->Inutilizar(QStringLiteral("11.222.333/0001-81"), just15, 2024, 1, 10, 20));
    TNFeInutilizacao& i = comp->WebServices().Inutilizacao();
    EXPECT_EQ(i.Protocolo, "135240000000555");
    ASSERT_TRUE(QFile::exists(i.NomeArquivo)) << i.NomeArquivo.toStdString();
    EXPECT_TRUE(i.NomeArquivo.endsWith(VorqUtil::SomenteDigitos(i.ID) + QStringLiteral("-procInutNFe.xml")));
    EXPECT_EQ(stub->recebidos(QStringLiteral("NfeInutilizacao")).last().assinaturasValidas, 1);
    QFile::remove(i.NomeArquivo);

    stub->roteiroFixo(QStringLiteral("NfeInutilizacao"),
                      {zeltest::RetInutNFe(563, QStringLiteral("Rejeição: Já existe pedido de Inutilização com a mesma "
                                                               "faixa de inutilização"))});
    tratarLog = true;
    EXPECT_FALSE(comp->Inutilizar(QStringLiteral("11222333000181"), just15, 2024, 1, 10, 20));
    EXPECT_TRUE(QFile::exists(i.NomeArquivo));
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("ERRO: Rejeição: Já existe pedido")));
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
}

TEST_F(EvTest, DistribuicaoGravaSoOQueAConfiguracaoPede)
{
    const QString chave = QStringLiteral("35240311444777000161550010000012341000012346");
    const QByteArray res = "<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>" + chave.toLatin1() +
                           "</chNFe><CNPJ>11444777000161</CNPJ><xNome>FORNECEDOR</xNome><IE>1</IE>"
                           "<dhEmi>2024-03-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>10.00</vNF><digVal>x</digVal>"
                           "<dhRecbto>2024-03-10T10:00:00-03:00</dhRecbto><nProt>1</nProt><cSitNFe>1</cSitNFe></resNFe>";
    const QByteArray proc = ProcFornecedor(chave);
    const QByteArray evento = zeltest::AssinarDentro(
        zeltest::certificadosTeste().fornecedor.pfx,
        "<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento versao=\"1.00\"><infEvento "
        "Id=\"ID110111" + chave.toLatin1() + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>44555666000181</CNPJ>"
        "<chNFe>" + chave.toLatin1() + "</chNFe><dhEvento>2024-03-11T09:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
        "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento"
        "</descEvento><nProt>135240000000001</nProt><xJust>Nota emitida com erro</xJust></detEvento></infEvento>"
        "</evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35"
        "</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><dhRegEvento>"
        "2024-03-11T09:00:01-03:00</dhRegEvento><nProt>135240000000002</nProt></infEvento></retEvento></procEventoNFe>",
        "evento", "infEvento");
    stub->roteiroFixo(QStringLiteral("NFeDistribuicaoDFe"),
                      {zeltest::RetDistDFeInt(138, QStringLiteral("Documento(s) localizado(s)"),
                                              {zeltest::DocZip(QStringLiteral("1"), QStringLiteral("resNFe_v1.01.xsd"), res),
                                               zeltest::DocZip(QStringLiteral("2"), QStringLiteral("procNFe_v4.00.xsd"), proc),
                                               zeltest::DocZip(QStringLiteral("3"), QStringLiteral("procEventoNFe_v1.00.xsd"),
                                                               evento)})});
    ASSERT_TRUE(comp->DistribuicaoDFePorUltNSU(35, QStringLiteral("11222333000181"), QStringLiteral(" 0 ")));
    TDistribuicaoDFe& d = comp->WebServices().DistribuicaoDFe();
    EXPECT_TRUE(d.NomeArq().endsWith(QStringLiteral("-procEventoNFe.xml"))) << d.NomeArq().toStdString();
    EXPECT_TRUE(ArquivosSob(dir.path(), QStringLiteral("*-resNFe.xml")).isEmpty());
    EXPECT_TRUE(ArquivosSob(dir.path(), QStringLiteral("*-procEventoNFe.xml")).isEmpty());
    EXPECT_EQ(ArquivosSob(dir.path(), chave + QStringLiteral("-nfe.xml")).size(), 1);
    const auto r = stub->recebidos(QStringLiteral("NFeDistribuicaoDFe"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_FALSE(r[0].temHeader);
    EXPECT_TRUE(r[0].dados.contains("<ultNSU>0</ultNSU>") || r[0].dados.contains("<ultNSU>000000000000000</ultNSU>"))
        << r[0].dados.toStdString();
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();

    // With events asked for, the event document is written too.
    comp->ConfiguracoesNFe().Arquivos().SalvarEvento = true;
    ASSERT_TRUE(comp->DistribuicaoDFePorUltNSU(35, QStringLiteral("11222333000181"), QStringLiteral("0")));
    EXPECT_EQ(ArquivosSob(dir.path(), QStringLiteral("110111") + chave + QStringLiteral("01-procEventoNFe.xml")).size(), 1);
}

// One document of the answer that cannot be unpacked is reported, but the good ones of the same
// answer are saved first (the next request starts after them and would not bring them again).
TEST_F(EvTest, DocumentoRuimDaDistribuicaoNaoImpedeGravarOsBons)
{
    const QString chave = QStringLiteral("35240311444777000161550010000012341000012346");
    const QByteArray proc = ProcFornecedor(chave);
    stub->roteiroFixo(QStringLiteral("NFeDistribuicaoDFe"),
                      {zeltest::RetDistDFeInt(138, QStringLiteral("Documento(s) localizado(s)"),
                                              {QStringLiteral("<docZip NSU=\"1\" schema=\"procNFe_v4.00.xsd\">"
                                                              "n\u00e3o*\u00e9*base64</docZip>"),
                                               zeltest::DocZip(QStringLiteral("2"), QStringLiteral("procNFe_v4.00.xsd"), proc)})});
    tratarLog = true;
    EXPECT_FALSE(comp->DistribuicaoDFePorUltNSU(35, QStringLiteral("11222333000181"), QStringLiteral("0")));
    EXPECT_EQ(ArquivosSob(dir.path(), chave + QStringLiteral("-nfe.xml")).size(), 1);
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("Documento NSU 1"))) << log.join('\n').toStdString();
}

TEST_F(EvTest, DistribuicaoComNSUAlemDe32Bits)
{
    // An NSU has 15 digits: one above 2^31 must neither be sent as zero (which restarts the
    // distribution from the first document) nor be read back changed.
    struct Caso { const char* ultNSU; const char* NSU; const char* enviado; const char* resposta; };
    const Caso casos[] = {
        {"3000000000", "", "<distNSU><ultNSU>000003000000000</ultNSU></distNSU>", "000003000000000"},
        {"999999999999999", "", "<distNSU><ultNSU>999999999999999</ultNSU></distNSU>", "999999999999999"},
        {"", "3000000000", "<consNSU><NSU>000003000000000</NSU></consNSU>", "000003000000000"},
        {"", "999999999999999", "<consNSU><NSU>999999999999999</NSU></consNSU>", "999999999999999"},
    };
    for (const Caso& c : casos) {
        stub->roteiroFixo(QStringLiteral("NFeDistribuicaoDFe"),
                          {zeltest::RetDistDFeInt(137, QStringLiteral("Nenhum documento localizado"), {},
                                                  QString::fromLatin1(c.resposta), QStringLiteral("999999999999999"))});
        ASSERT_TRUE(comp->DistribuicaoDFe(35, QStringLiteral("11222333000181"), QString::fromLatin1(c.ultNSU),
                                          QString::fromLatin1(c.NSU), QString()))
            << c.ultNSU << c.NSU;
        const auto r = stub->recebidos(QStringLiteral("NFeDistribuicaoDFe"));
        ASSERT_FALSE(r.isEmpty());
        EXPECT_TRUE(r.last().dados.contains(c.enviado)) << r.last().dados.toStdString();
        const dist::TRetDistDFeInt& ret = comp->WebServices().DistribuicaoDFe().retDistDFeInt();
        EXPECT_EQ(ret.ultNSU, QString::fromLatin1(c.resposta));
        EXPECT_EQ(ret.maxNSU, QStringLiteral("999999999999999"));
    }
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
}

TEST_F(EvTest, DownloadGravaSoEntradasDisponiveis)
{
    const QString ch1 = QStringLiteral("35240311444777000161550010000012341000012346");
    const QString ch2 = QStringLiteral("35240311444777000161550010000012351000012351");
    auto entrada = [](const QString& ch, int cStat) {
        return QStringLiteral("<retNFe><chNFe>%1</chNFe><cStat>%2</cStat><xMotivo>x</xMotivo><procNFe>%3</procNFe>"
                              "</retNFe>")
            .arg(ch)
            .arg(cStat)
            .arg(QString::fromUtf8(ProcFornecedor(ch)));
    };
    stub->roteiroFixo(QStringLiteral("NfeDownloadNF"),
                      {zeltest::RetDownloadNFe(139, QStringLiteral("Pedido de download processado"),
                                               {entrada(ch1, 140), entrada(ch2, 632)})});
    comp->DownloadNFe().Download().CNPJ = QStringLiteral("11222333000181");
    comp->DownloadNFe().Download().Chaves.Add().chNFe = ch1;
    comp->DownloadNFe().Download().Chaves.Add().chNFe = ch2;
    ASSERT_TRUE(comp->WebServices().DownloadNFe().Executar());
    EXPECT_EQ(ArquivosSob(dir.path(), ch1 + QStringLiteral("-nfe.xml")).size(), 1);
    EXPECT_TRUE(ArquivosSob(dir.path(), ch2 + QStringLiteral("-nfe.xml")).isEmpty());
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
}

// A key that is no key fails the signed layout's Id pattern: the document is refused, written
// neither outside the folder nor in it.
TEST_F(EvTest, DocumentoDistribuidoComChaveForjadaNaoEhGravado)
{
    comp->ConfiguracoesNFe().Arquivos().DownloadNFe.PathDownload = dir.file(QStringLiteral("down"));
    // A key of 44 characters that climbs out of the folder.
    const QByteArray proc = ProcFornecedor(QStringLiteral("../../../../../../../../../../../../../fora1"));
    stub->roteiroFixo(QStringLiteral("NFeDistribuicaoDFe"),
                      {zeltest::RetDistDFeInt(138, QStringLiteral("Documento(s) localizado(s)"),
                                              {zeltest::DocZip(QStringLiteral("1"), QStringLiteral("procNFe_v4.00.xsd"), proc)})});
    tratarLog = true;
    comp->DistribuicaoDFePorNSU(35, QStringLiteral("11222333000181"), QStringLiteral("1"));
    QDir fora(dir.path());
    fora.cdUp();
    EXPECT_FALSE(QFile::exists(fora.filePath(QStringLiteral("fora1-nfe.xml"))));
    const QStringList gravados = ArquivosSob(dir.path(), QStringLiteral("*fora1-nfe.xml"));
    EXPECT_TRUE(gravados.isEmpty()) << gravados.join('\n').toStdString();
}

TEST_F(EvTest, CancelamentoConsultaOProtocoloEEnviaOEvento)
{
    NotaFiscal& n = NotaAssinada(1001);
    const QString chave = n.NumID();
    stub->roteiroFixo(QStringLiteral("NfeConsultaProtocolo"),
                      {zeltest::RetConsSitNFe(100, QStringLiteral("Autorizado o uso da NF-e"), chave,
                                              zeltest::ProtNFe(chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                               QStringLiteral("135240000000321"),
                                                               n.NFe().signature.DigestValue))});
    stub->roteiro(QStringLiteral("RecepcaoEvento"), {[chave](const SefazStub::Recebido& r) {
                      // The event carries the protocol the query found.
                      const bool comProtocolo = r.dados.contains("<nProt>135240000000321</nProt>");
                      return zeltest::RetEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                                   {zeltest::RetEvento(chave, 110111, 1, comProtocolo ? 135 : 218,
                                                                       QStringLiteral("Evento registrado"),
                                                                       QStringLiteral("135240000000900"))});
                  }});
    ASSERT_TRUE(comp->Cancelamento(QStringLiteral("Cancelamento por erro de digitação"), 3));
    const TInfEventoCollectionItem& e = comp->EventoNFe().Evento[0];
    EXPECT_EQ(e.InfEvento.tpEvento, teCancelamento);
    EXPECT_EQ(e.InfEvento.CNPJ, chave.mid(6, 14));
    EXPECT_EQ(e.RetInfEvento.cStat, 135);
    EXPECT_EQ(stub->recebidos(QStringLiteral("RecepcaoEvento")).last().assinaturasValidas, 1);
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
}

// Two correction letters of one note in one batch: each takes the answer of its own sequence
// number, whatever order the authority answers in.
TEST_F(EvTest, EventosDaMesmaChaveRecebemCadaUmSuaResposta)
{
    NotaFiscal& n = NotaAssinada(1001);
    const QString chave = n.NumID();
    for (int seq = 1; seq <= 2; ++seq) {
        TInfEvento& e = Evento(chave, teCCe);
        e.nSeqEvento = seq;
        e.detEvento.xCorrecao = QStringLiteral("Correcao numero %1 do endereco").arg(seq);
    }
    stub->roteiroFixo(QStringLiteral("RecepcaoEvento"),
                      {zeltest::RetEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                             {zeltest::RetEvento(chave, 110110, 2, 135, QStringLiteral("Evento registrado"),
                                                                 QStringLiteral("135240000000002")),
                                              zeltest::RetEvento(chave, 110110, 1, 135, QStringLiteral("Evento registrado"),
                                                                 QStringLiteral("135240000000001"))})});
    ASSERT_TRUE(comp->EnviarEvento(8));
    EXPECT_EQ(stub->recebidos(QStringLiteral("RecepcaoEvento")).last().eventos, 2);
    for (int i = 0; i < 2; ++i) {
        const TRetInfEvento& r = comp->EventoNFe().Evento[i].RetInfEvento;
        const QString protocolo = QStringLiteral("13524000000000%1").arg(i + 1);
        EXPECT_EQ(r.nProt, protocolo) << i;
        EXPECT_TRUE(r.XML.contains(protocolo)) << i;
        EXPECT_TRUE(r.XML.contains(QStringLiteral("Correcao numero %1").arg(i + 1))) << i;
    }
}

// Cancelling the loaded notes sends one event per note in one batch; the result is true only
// when every note's event was registered, and the report names the notes that were not.
TEST_F(EvTest, CancelamentoDeVariasNotasEnviaUmEventoPorNota)
{
    NotaFiscal& a = NotaAssinada(1001);
    NotaFiscal& b = NotaAssinada(1002);
    QHash<QString, QString> digest{{a.NumID(), a.NFe().signature.DigestValue}, {b.NumID(), b.NFe().signature.DigestValue}};
    stub->roteiro(QStringLiteral("NfeConsultaProtocolo"), {[digest](const SefazStub::Recebido& r) {
                      const QString d = QString::fromUtf8(r.dados);
                      const qsizetype i = d.indexOf(QStringLiteral("<chNFe>")) + 7;
                      const QString chave = d.mid(i, 44);
                      return zeltest::RetConsSitNFe(100, QStringLiteral("Autorizado o uso da NF-e"), chave,
                                                    zeltest::ProtNFe(chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                                     QStringLiteral("1352400000") + chave.mid(39, 5),
                                                                     digest.value(chave)));
                  }});
    // The report speaks of one note or of several, as many as were refused.
    const struct {
        int cStatA, cStatB;
        bool ok;
        const char* erro;
    } casos[] = {{135, 135, true, nullptr},
                 {135, 573, false, "ERRO: Nota não cancelada:\r\n1002->573 - Rejeição: Duplicidade de evento\r\n"},
                 {573, 573, false,
                  "ERRO: Notas não canceladas:\r\n1001->573 - Rejeição: Duplicidade de evento\r\n"
                  "1002->573 - Rejeição: Duplicidade de evento\r\n"}};
    for (const auto& k : casos) {
        log.clear();
        tratarLog = true;
        const int cStatA = k.cStatA, cStatB = k.cStatB;
        const QString ca = a.NumID(), cb = b.NumID();
        stub->roteiro(QStringLiteral("RecepcaoEvento"), {[ca, cb, cStatA, cStatB](const SefazStub::Recebido& r) {
                          // each event carries the protocol of its own note
                          const bool protocolos = r.dados.contains(("1352400000" + ca.mid(39, 5)).toUtf8()) &&
                                                  r.dados.contains(("1352400000" + cb.mid(39, 5)).toUtf8());
                          return zeltest::RetEnvEvento(
                              128, QStringLiteral("Lote de evento processado"),
                              {zeltest::RetEvento(ca, 110111, 1, protocolos ? cStatA : 218,
                                                  cStatA == 135 ? QStringLiteral("Evento registrado")
                                                                : QStringLiteral("Rejeição: Duplicidade de evento"),
                                                  QStringLiteral("135240000000901")),
                               zeltest::RetEvento(cb, 110111, 1, cStatB,
                                                  cStatB == 135 ? QStringLiteral("Evento registrado")
                                                                : QStringLiteral("Rejeição: Duplicidade de evento"),
                                                  QStringLiteral("135240000000902"))});
                      }});
        EXPECT_EQ(comp->Cancelamento(QStringLiteral("Cancelamento por erro de digitação"), 4), k.ok)
            << k.cStatA << " " << k.cStatB;
        const auto enviados = stub->recebidos(QStringLiteral("RecepcaoEvento"));
        ASSERT_FALSE(enviados.isEmpty());
        EXPECT_EQ(enviados.last().eventos, 2);
        EXPECT_EQ(enviados.last().assinaturasValidas, 2);
        ASSERT_EQ(comp->EventoNFe().Evento.Count(), 2);
        EXPECT_EQ(comp->EventoNFe().Evento[0].RetInfEvento.cStat, k.cStatA);
        EXPECT_EQ(comp->EventoNFe().Evento[1].RetInfEvento.cStat, k.cStatB);
        if (k.ok) {
            EXPECT_TRUE(log.filter(QStringLiteral("ERRO")).isEmpty()) << log.join('\n').toStdString();
        } else {
            ASSERT_FALSE(log.isEmpty());
            EXPECT_EQ(log.last(), QString::fromUtf8(k.erro));
        }
    }
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
}

// A download answer in which one NF-e has no emission time: that document is reported, the
// others are read and saved.
TEST_F(EvTest, DownloadComUmaNotaSemDataLeAsOutras)
{
    const QString ch1 = QStringLiteral("35240311444777000161550010000012341000012346");
    const QString ch2 = QStringLiteral("35240311444777000161550010000012351000012351");
    auto entrada = [](const QString& ch, const QString& ide) {
        return QStringLiteral("<retNFe><chNFe>%1</chNFe><cStat>140</cStat><xMotivo>x</xMotivo><procNFe>%2</procNFe>"
                              "</retNFe>")
            .arg(ch, QString::fromUtf8(ProcFornecedor(ch, ide.toUtf8())));
    };
    stub->roteiroFixo(QStringLiteral("NfeDownloadNF"),
                      {zeltest::RetDownloadNFe(139, QStringLiteral("Pedido de download processado"),
                                               {entrada(ch1, QStringLiteral("<dEmi>2011-03-10</dEmi>")),
                                                entrada(ch2, QStringLiteral("<dhEmi>2024-03-10T10:00:00-03:00</dhEmi>"))})});
    comp->DownloadNFe().Download().CNPJ = QStringLiteral("11222333000181");
    comp->DownloadNFe().Download().Chaves.Add().chNFe = ch1;
    comp->DownloadNFe().Download().Chaves.Add().chNFe = ch2;
    TNFeDownloadNFe& s = comp->WebServices().DownloadNFe();
    ASSERT_TRUE(s.Executar());
    EXPECT_TRUE(ArquivosSob(dir.path(), ch1 + QStringLiteral("-nfe.xml")).isEmpty());
    EXPECT_EQ(ArquivosSob(dir.path(), ch2 + QStringLiteral("-nfe.xml")).size(), 1);
    ASSERT_EQ(s.retDownloadNFe().retNFe.Count(), 2);
    EXPECT_FALSE(s.retDownloadNFe().retNFe[0].Erro.isEmpty());
    EXPECT_TRUE(s.retDownloadNFe().retNFe[1].Erro.isEmpty());
    EXPECT_TRUE(s.Msg().contains(QStringLiteral("Documento não lido:\r\n") + ch1 + QStringLiteral(": ")))
        << s.Msg().toStdString();
}

TEST_F(EvTest, CSCRespondido151EArquivosSalvosSemOCodigo)
{
    TConfiguracoesNFe& c = comp->ConfiguracoesNFe();
    c.Geral().Salvar = true;
    c.WebServices().Salvar = true;
    stub->roteiroFixo(QStringLiteral("AdministrarCSCNFCe"),
                      {QStringLiteral("<retAdmCscNFCe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                      "<tpAmb>2</tpAmb><indOp>3</indOp><cStat>151</cStat><xMotivo>CSC revogado</xMotivo>"
                                      "<dadosCsc><idCsc>000001</idCsc><codigoCsc>NOVOTOKEN0000001</codigoCsc></dadosCsc>"
                                      "</retAdmCscNFCe>")});
    EXPECT_TRUE(comp->AdministrarCSC(QStringLiteral("11222333"), ioRevogaCSC, 1, QStringLiteral("SEGREDO000000001")));
    ASSERT_GE(comp->WebServices().AdministrarCSCNFCe().retAdmCSCNFCe().dadosCsc.Count(), 1);
    EXPECT_EQ(comp->WebServices().AdministrarCSCNFCe().retAdmCSCNFCe().dadosCsc[0].codigoCsc, "NOVOTOKEN0000001");
    const auto pedidos = stub->recebidos(QStringLiteral("AdministrarCSCNFCe"));
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_TRUE(pedidos[0].dados.contains("SEGREDO000000001"));
    const QStringList salvos = ArquivosSob(dir.path(), QStringLiteral("*csc*.xml"));
    EXPECT_EQ(salvos.size(), 4);
    for (const QString& a : salvos) {
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray x = f.readAll();
        EXPECT_FALSE(x.contains("SEGREDO000000001")) << a.toStdString();
        EXPECT_FALSE(x.contains("NOVOTOKEN0000001")) << a.toStdString();
    }
}

} // namespace

namespace {

// One procEventoNFe of the situation answer, its correction text escaped as the authority sends it.
QString ProcEvento(const QString& chave, int tpEvento, const QString& descricao, const QString& nProt)
{
    return QStringLiteral("<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID%1%201\">"
                          "<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>%2</chNFe>"
                          "<dhEvento>2024-03-15T10:00:00-03:00</dhEvento><tpEvento>%1</tpEvento><nSeqEvento>1</nSeqEvento>"
                          "<verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Carta de Correcao</descEvento>"
                          "<xCorrecao>%3</xCorrecao></detEvento></infEvento></evento>")
               .arg(tpEvento)
               .arg(chave, zel::texto::EscaparXml(descricao)) +
           zeltest::RetEvento(chave, tpEvento, 1, 135, QStringLiteral("Evento registrado"), nProt) +
           QStringLiteral("</procEventoNFe>");
}

} // namespace

TEST_F(EvTest, TextoEscapadoDaCartaDeCorrecaoNaoViraEvento)
{
    NotaFiscal& n = NotaAssinada(77);
    const QString chave = n.NumID();
    // The correction text carries, as text, the markup of a whole cancellation event.
    const QString cancelamentoFalso = QStringLiteral("</xCorrecao></detEvento></infEvento></evento></procEventoNFe>") +
                                      ProcEvento(chave, 110111, QStringLiteral("x"), QStringLiteral("135000000000666")) +
                                      QStringLiteral("<procEventoNFe><evento><infEvento><detEvento><xCorrecao>Y");
    const QString correcao = QStringLiteral("Corrigir endereco ") + cancelamentoFalso;
    stub->roteiroFixo(QStringLiteral("NfeConsultaProtocolo"),
                      {zeltest::RetConsSitNFe(100, QStringLiteral("Autorizado o uso da NF-e"), chave,
                                              zeltest::ProtNFe(chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                               QStringLiteral("135000000000111"),
                                                               n.NFe().signature.DigestValue),
                                              ProcEvento(chave, 110110, correcao, QStringLiteral("135000000000500")))});
    TNFeConsulta& c = comp->WebServices().Consulta();
    c.SetNFeChave(chave);
    EXPECT_TRUE(c.Executar());
    ASSERT_EQ(c.procEventoNFe().Count(), 1);
    const TRetEventoNFe& ev = c.procEventoNFe()[0].RetEventoNFe;
    EXPECT_EQ(ev.InfEvento.tpEvento, teCCe);
    EXPECT_EQ(ev.InfEvento.detEvento.xCorrecao, correcao);
    ASSERT_EQ(ev.retEvento.Count(), 1);
    EXPECT_EQ(ev.retEvento[0].RetInfEvento.nProt, "135000000000500");
    EXPECT_EQ(c.Protocolo, "135000000000111");
    EXPECT_FALSE(n.Cancelada());
}
