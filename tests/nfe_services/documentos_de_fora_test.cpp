// A supplier's signed notes through the component's readers of outside documents: the one the
// inbound-document tool reads its downloaded notes with, the note's own signature check and the
// distribution's reader. Each tampered note of the table is refused with the toolkit's message and
// nothing of it is read; the untampered one is read from its signed element.
#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/security/leiaute_assinado.h"
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_writer.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/ret_dist_dfe_int.h"
#include "support/notas_adulteradas.h"
#include "support/notas_genuinas.h"
#include "tests/nfe_services/nfe_services_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <tuple>

using namespace vorq;

namespace {

QString DocZip(const QByteArray& xml)
{
    return QStringLiteral("<docZip NSU=\"1\" schema=\"procNFe_v4.00.xsd\">%1</docZip>")
        .arg(QString::fromLatin1(nfetest::Gzip(xml).toBase64()));
}

} // namespace

TEST(DocumentosDeForaTest, NotasAdulteradasRecusadasPorTodosOsLeitoresDoComponente)
{
    zeltest::TempDir dir;
    const QString ca = zeltest::gravarCA(dir.path());
    std::unique_ptr<TVorqNFe> comp = nfetest::CriarComponente(dir);
    TNotasFiscais& notas = comp->NotasFiscais();
    const auto nota = [&](int numero, const QDateTime& emissao) {
        NotaFiscal& n = notas.Add();
        nfetest::PreencherNotaValida(n.NFe());
        n.NFe().Emit.CNPJCPF = QStringLiteral("44555666000181");
        n.NFe().Dest.CNPJCPF = QStringLiteral("11222333000181");
        n.NFe().Ide.nNF = numero;
        n.NFe().Ide.dEmi = emissao;
        const QByteArray xml = n.GerarXML();
        notas.Clear();
        return xml;
    };
    const QList<zeltest::NotaAdulterada> casos = zeltest::NotasAdulteradas(nota, 100);

    // Without a list of trusted authorities, the component's log says once that the signer's
    // authority was not checked.
    QStringList log;
    comp->OnGerarLog = [&log](const QString& m, bool&) { log << m; };
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(comp->VerificarDocumento(TDocumentoFiscal(casos.first().xml)), QString());
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().startsWith("A autoridade certificadora do assinante não foi conferida"))
        << log.first().toStdString();

    for (const zeltest::NotaAdulterada& caso : casos) {
        SCOPED_TRACE(caso.nome);
        comp->ConfiguracoesNFe().Certificados().SetCAsAssinantes(caso.comListaDeAC ? ca : QString());
        const auto confere = [&](const QString& msg) {
            if (caso.erro.isEmpty())
                EXPECT_EQ(msg.toStdString(), "");
            else
                EXPECT_TRUE(msg.contains(caso.erro)) << msg.toStdString();
        };

        // The inbound-document tool: nothing read when refused.
        notas.Clear();
        try {
            const NotaFiscal& n = notas.AdicionarVerificada(caso.xml);
            confere(QString());
            EXPECT_EQ(n.NFe().Emit.CNPJCPF, "44555666000181");
            EXPECT_EQ(n.NFe().procNFe.cStat, 100);
        } catch (const EVorqDFeException& e) {
            confere(e.Message());
            EXPECT_EQ(notas.Count(), 0);
        }

        // The note's own check ("Validar Assinatura" of the console).
        notas.Clear();
        NotaFiscal& carregada = notas.Add();
        carregada.SetXMLOriginal(caso.xml);
        EXPECT_EQ(carregada.VerificarAssinatura(), caso.erro.isEmpty());
        confere(carregada.ErroValidacao().section(QStringLiteral("\r\n"), 1));

        // The distribution's reader: a refused document keeps no content to be saved.
        dist::TRetDistDFeInt r;
        r.Verificar = [&](const TDocumentoFiscal& d) { return comp->VerificarDocumento(d); };
        r.Leitor.Arquivo = "<retDistDFeInt versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                           "<cStat>138</cStat><loteDistDFeInt>" + DocZip(caso.xml) + "</loteDistDFeInt></retDistDFeInt>";
        try {
            r.LerXml();
        } catch (const std::runtime_error&) {
        }
        ASSERT_EQ(r.docZip.Count(), 1);
        confere(r.docZip[0].Erro);
        EXPECT_EQ(r.docZip[0].InfZip.isEmpty(), !caso.erro.isEmpty());
        EXPECT_EQ(r.docZip[0].resNFe.CNPJCPF, caso.erro.isEmpty() ? "44555666000181" : "");
    }
}

namespace {

// The note's model written back, with the signature's, supplement's and protocol's fields the
// writer leaves out.
QString Modelo(const TNFe& lida)
{
    TNFe nfe = lida;
    TNFeW w(nfe);
    w.GerarXml();
    const TNFeSignature& s = nfe.signature;
    const TProcNFe& p = nfe.procNFe;
    return w.Gerador().ArquivoFormatoXML
           + QStringList{s.URI, s.DigestValue, s.SignatureValue, s.X509Certificate, nfe.infNFeSupl.qrCode,
                         nfe.infNFeSupl.urlChave, p.chNFe, p.nProt, p.digVal, p.dhRecbto.toString(Qt::ISODate),
                         QString::number(p.cStat), p.xMotivo, p.verAplic}
                 .join(u'|');
}

} // namespace

// A note read through the door (AdicionarDocumento: from the door's own reading) is the one
// LerXML makes of the door's text: the same XML kept, the same signed XML, the same model, field
// by field.
TEST(DocumentosDeForaTest, NotaDaPortaIgualALidaDoSeuTextoComoXml)
{
    zeltest::TempDir dir;
    std::unique_ptr<TVorqNFe> comp = nfetest::CriarComponente(dir);
    TNotasFiscais& notas = comp->NotasFiscais();
    NotaFiscal& origem = notas.Add();
    nfetest::PreencherNotaValida(origem.NFe());
    origem.NFe().Emit.CNPJCPF = QStringLiteral("44555666000181");
    const QByteArray semAssinatura = origem.GerarXML();
    const int itens = origem.NFe().Det.Count();
    notas.Clear();
    const QByteArray proc = zeltest::NotasAdulteradas([&](int, const QDateTime&) { return semAssinatura; }, 1)
                                .first()
                                .xml;
    // The signed note alone, as nfeProc holds it.
    const qsizetype ini = proc.indexOf("<NFe"), fim = proc.indexOf("</NFe>") + 6;
    ASSERT_GT(ini, 0);
    const QByteArray nfe = proc.mid(ini, fim - ini);
    for (const auto& [nome, xml, assinada] : {std::tuple{"nfeProc", proc, true}, std::tuple{"NFe", nfe, true},
                                              std::tuple{"NFe sem assinatura", semAssinatura, false}}) {
        SCOPED_TRACE(nome);
        const TDocumentoFiscal doc(xml);
        // The note is read from the door's own reading, not from its text parsed again.
        TNFe lida;
        TNFeR leitor(lida);
        ASSERT_NE(doc.Leitura(), nullptr);
        EXPECT_TRUE(leitor.LerPlano(*doc.Leitura(), doc.Texto()));
        notas.Clear();
        NotaFiscal& daPorta = notas.AdicionarDocumento(doc);
        NotaFiscal& comoXml = notas.Add();
        comoXml.LerXML(doc.Texto());
        EXPECT_EQ(daPorta.XMLOriginal(), doc.Texto());
        EXPECT_EQ(daPorta.XMLOriginal(), comoXml.XMLOriginal());
        if (assinada) // (an unsigned note is signed by XMLAssinado)
            EXPECT_EQ(daPorta.XMLAssinado(), comoXml.XMLAssinado());
        EXPECT_EQ(Modelo(daPorta.NFe()).toStdString(), Modelo(comoXml.NFe()).toStdString());
        EXPECT_EQ(daPorta.NFe().Emit.CNPJCPF, "44555666000181");
        EXPECT_EQ(daPorta.NFe().Det.Count(), itens);
    }
}

namespace {

// The fixture's note of the supplier to the company, unsigned, numbered so.
QByteArray NotaDoFornecedor(TNotasFiscais& notas, int numero)
{
    NotaFiscal& n = notas.Add();
    nfetest::PreencherNotaValida(n.NFe());
    n.NFe().Emit.CNPJCPF = QStringLiteral("44555666000181");
    n.NFe().Dest.CNPJCPF = QStringLiteral("11222333000181");
    n.NFe().Ide.nNF = numero;
    const QByteArray xml = n.GerarXML();
    notas.Clear();
    return xml;
}

// The note's model written back (what the readers took), without its signature and protocol.
QString Lido(const TNFe& lida)
{
    TNFe nfe = lida;
    nfe.signature = TNFeSignature();
    nfe.procNFe = TProcNFe();
    TNFeW w(nfe);
    w.GerarXml();
    return w.Gerador().ArquivoFormatoXML;
}

} // namespace

// Genuine notes of the published layout, each with elements the program's writer never writes:
// each is taken by every reader of the component (the inbound tool's, the note's own signature
// check, the distribution's), the model read is the one of the same note without them (the
// monophase situations apart, which are read), and the text kept holds what no reader takes.
TEST(DocumentosDeForaTest, NotasGenuinasDoLeiautePublicadoPassamEmTodosOsLeitores)
{
    zeltest::TempDir dir;
    std::unique_ptr<TVorqNFe> comp = nfetest::CriarComponente(dir);
    TNotasFiscais& notas = comp->NotasFiscais();
    const QByteArray base = NotaDoFornecedor(notas, 300);
    notas.Clear();
    const TNFe modeloBase = notas.AdicionarVerificada(zeltest::AutorizadaPeloFornecedor(base).xml).NFe();
    const QList<zeltest::NotaGenuina> genuinas = zeltest::NotasGenuinas();
    EXPECT_EQ(genuinas.size(), 17);
    for (const zeltest::NotaGenuina& g : genuinas) {
        SCOPED_TRACE(g.nome);
        const zeltest::NotaAutorizada a = zeltest::AutorizadaPeloFornecedor(g.acrescentar(base));
        for (const QByteArray& guardado : g.guardados)
            ASSERT_TRUE(a.xml.contains(guardado)) << guardado.toStdString();

        // The inbound-document tool's reader: verified; read as the note without the row's
        // elements, but for what the readers take of them; the text kept whole.
        notas.Clear();
        try {
            const NotaFiscal& n = notas.AdicionarVerificada(a.xml);
            for (const QByteArray& guardado : g.guardados)
                EXPECT_TRUE(n.XMLOriginal().contains(guardado)) << guardado.toStdString();
            TNFe esperado = modeloBase;
            g.lido(esperado);
            EXPECT_EQ(Lido(n.NFe()).toStdString(), Lido(esperado).toStdString());
            if (!g.cst.isEmpty()) {
                const TICMS& icms = n.NFe().Det[0].Imposto.ICMS;
                const TICMS& e = esperado.Det[0].Imposto.ICMS;
                EXPECT_EQ(CSTIcmsParaStr(icms.CST), QString::fromLatin1(g.cst));
                for (const auto& [lido, certo] :
                     {std::pair{icms.qBCMono, e.qBCMono}, {icms.adRemICMS, e.adRemICMS}, {icms.vICMSMono, e.vICMSMono},
                      {icms.qBCMonoReten, e.qBCMonoReten}, {icms.vICMSMonoReten, e.vICMSMonoReten},
                      {icms.pRedAdRem, e.pRedAdRem}, {icms.vICMSMonoOp, e.vICMSMonoOp},
                      {icms.vICMSMonoDif, e.vICMSMonoDif}, {icms.qBCMonoRet, e.qBCMonoRet},
                      {icms.adRemICMSRet, e.adRemICMSRet}, {icms.vICMSMonoRet, e.vICMSMonoRet}})
                    EXPECT_EQ(double(lido), double(certo));
                EXPECT_EQ(icms.motRedAdRem, e.motRedAdRem);
                // The monophase totals, the sums of the item's.
                const TICMSTot& t = n.NFe().Total.ICMSTot;
                const TICMSTot& et = esperado.Total.ICMSTot;
                for (const auto& [lido, certo] :
                     {std::pair{t.qBCMono, et.qBCMono}, {t.vICMSMono, et.vICMSMono}, {t.qBCMonoReten, et.qBCMonoReten},
                      {t.vICMSMonoReten, et.vICMSMonoReten}, {t.qBCMonoRet, et.qBCMonoRet},
                      {t.vICMSMonoRet, et.vICMSMonoRet}})
                    EXPECT_EQ(double(lido), double(certo));
            }
        } catch (const EVorqDFeException& e) {
            ADD_FAILURE() << e.Message().toStdString();
        }

        // Read from the door's own reading (not from its text scanned again, many times slower),
        // to the model the text's way gives.
        {
            const TDocumentoFiscal doc(a.xml);
            TNFe porPlano, porTexto;
            TNFeR plano(porPlano), texto(porTexto);
            ASSERT_NE(doc.Leitura(), nullptr);
            // (each name searched held against the table's names read where it is searched)
            nfer::ConferirNomesLidos(true);
            EXPECT_TRUE(plano.LerPlano(*doc.Leitura(), doc.Texto()));
            nfer::ConferirNomesLidos(false);
            EXPECT_EQ(nfer::NomesLidosForaDaTabela(), std::vector<QString>());
            texto.SomentePorTexto = true;
            texto.Leitor().Arquivo = QString::fromUtf8(doc.Texto());
            texto.LerXml();
            EXPECT_EQ(Lido(porPlano).toStdString(), Lido(porTexto).toStdString());
        }

        // "Validar Assinatura".
        notas.Clear();
        NotaFiscal& carregada = notas.Add();
        carregada.SetXMLOriginal(a.xml);
        EXPECT_TRUE(carregada.VerificarAssinatura()) << carregada.ErroValidacao().toStdString();

        // The distribution's reader.
        dist::TRetDistDFeInt r;
        r.Verificar = [&](const TDocumentoFiscal& d) { return comp->VerificarDocumento(d); };
        r.Leitor.Arquivo = "<retDistDFeInt versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                           "<cStat>138</cStat><loteDistDFeInt>" + DocZip(a.xml) + "</loteDistDFeInt></retDistDFeInt>";
        EXPECT_NO_THROW(r.LerXml());
        ASSERT_EQ(r.docZip.Count(), 1);
        EXPECT_EQ(r.docZip[0].Erro.toStdString(), "");
        EXPECT_EQ(r.docZip[0].resNFe.chNFe, a.chave);
        EXPECT_EQ(r.docZip[0].resNFe.CNPJCPF, "44555666000181");
    }
}

// The distribution's summary of a note reads a few names of its own (vNF in total, IE in emit, the
// wrappers' names in the whole text): an element the door does not know, named so or holding one
// (the names taken from the summary's own code), in any group of the note, is refused or changes
// nothing of the summary.
TEST(DocumentosDeForaTest, ElementoDesconhecidoNaoMudaOResumoDaDistribuicao)
{
    QStringList nomes;
    {
        QFile f(QStringLiteral(ZEL_SOURCE_DIR "/nfe_services/ret_dist_dfe_int.cpp"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        static const QRegularExpression literal(QStringLiteral("\"([A-Za-z][A-Za-z0-9]{1,40})\""));
        for (auto it = literal.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();)
            nomes << it.next().captured(1);
        nomes.removeDuplicates();
    }
    ASSERT_GT(nomes.size(), 30);
    zeltest::TempDir dir;
    std::unique_ptr<TVorqNFe> comp = nfetest::CriarComponente(dir);
    QByteArray nfe = NotaDoFornecedor(comp->NotasFiscais(), 301);
    nfe = nfe.mid(nfe.indexOf("<NFe")); // (without its declaration: it goes inside the wrapper)
    // Unsigned, in its wrapper with a protocol: the summary's reader takes it without a verifier.
    const QByteArray protocolo = zeltest::ProtNFe(QString::fromLatin1(nfe.mid(nfe.indexOf("Id=\"NFe") + 7, 44)), 100,
                                                  QStringLiteral("Autorizado o uso da NF-e"),
                                                  QStringLiteral("135260000000001"),
                                                  QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhM="))
                                     .toUtf8();
    QString erro;
    const auto resumo = [&](const QByteArray& nota) {
        dist::TRetDistDFeInt r;
        r.Leitor.Arquivo = "<retDistDFeInt versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><cStat>138"
                           "</cStat><loteDistDFeInt>" +
                           DocZip("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + nota +
                                  protocolo + "</nfeProc>") +
                           "</loteDistDFeInt></retDistDFeInt>";
        try {
            r.LerXml();
        } catch (const std::runtime_error&) {
        }
        const dist::TresNFe& s = r.docZip[0].resNFe;
        erro = r.docZip[0].Erro;
        return r.docZip[0].Erro.isEmpty()
                   ? QStringList{s.chNFe, s.CNPJCPF, s.xNome, s.IE, s.dhEmi.toString(Qt::ISODate),
                                 QString::number(int(s.tpNF)), QString::number(s.vNF, 'f', 2), s.digVal,
                                 s.dhRecbto.toString(Qt::ISODate), s.nProt, QString::number(int(s.cSitNFe))}
                         .join(u'|')
                   : QString();
    };
    const QString base = resumo(nfe);
    ASSERT_FALSE(base.isEmpty()) << erro.toStdString();
    static const QRegularExpression grupo(QStringLiteral("<([A-Za-z][A-Za-z0-9]*)(?: [^>]*)?>(?=<[A-Za-z])"));
    QStringList vistos;
    int admitidos = 0;
    const QString texto = QString::fromUtf8(nfe);
    for (auto it = grupo.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString g = m.captured(1);
        if (g == QLatin1String("NFe") || vistos.contains(g))
            continue;
        vistos << g;
        const leiaute::Grupo* doLeiaute = leiaute::GrupoDoLeiaute("", g.toUtf8());
        for (const QString& n : std::as_const(nomes)) {
            bool conhecido = false;
            for (const leiaute::Filho& f : doLeiaute ? doLeiaute->filhos : std::vector<leiaute::Filho>())
                conhecido = conhecido || f.nome == n.toUtf8();
            QStringList formas = {QStringLiteral("<xIsca><%1>7</%1></xIsca>").arg(n.toUpper())};
            if (!conhecido)
                formas << QStringLiteral("<%1>7</%1>").arg(n);
            for (const QString& forma : std::as_const(formas)) {
                const QString lido = resumo(QString(texto).insert(m.capturedEnd(), forma).toUtf8());
                if (lido.isEmpty())
                    continue; // refused
                ++admitidos;
                EXPECT_EQ(lido.toStdString(), base.toStdString()) << forma.toStdString() << " dentro de <"
                                                                  << g.toStdString() << ">";
            }
        }
    }
    EXPECT_GT(vistos.size(), 20);
    EXPECT_GT(admitidos, 0);
}

// Every reader of an outside document refuses, before any parse, one out of the bounds of a fiscal
// document: the door (and so the inbound tool, the distribution and the events), and the plain
// loaders of the file viewer. 30,000 attributes on one tag used to hold them half a minute.
TEST(DocumentosDeForaTest, DocumentosForaDosLimitesRecusadosAntesDeLidos)
{
    zeltest::TempDir dir;
    std::unique_ptr<TVorqNFe> comp = nfetest::CriarComponente(dir);
    TNotasFiscais& notas = comp->NotasFiscais();
    QByteArray muitos;
    for (int i = 0; i < 30000; ++i)
        muitos += " a" + QByteArray::number(i) + "=\"x\"";
    const struct {
        const char* nome;
        QByteArray xml;
        QString erro;
    } casos[] = {
        {"30.000 atributos", "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"" + muitos +
                                 "><NFe></NFe></nfeProc>",
         QStringLiteral("Erro: O elemento <nfeProc> do documento traz mais de 10 atributos, mais do que um documento "
                        "fiscal tem")},
        {"árvore funda", "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe>" + QByteArray("<a>").repeated(30) +
                             QByteArray("</a>").repeated(30) + "</NFe></nfeProc>",
         QStringLiteral("Erro: O documento tem elementos a mais de 20 níveis de profundidade, mais do que um documento "
                        "fiscal tem")},
        {"mais de 1 MB", "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe>" + QByteArray(1200000, ' ') +
                             "</infNFe></NFe>",
         QStringLiteral("Erro: O documento tem 1172 KB, acima do limite de 1024 KB de um documento fiscal")},
    };
    const auto mensagemDe = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const EVorqDFeException& e) {
            return e.Message();
        }
        return QStringLiteral("<nenhuma exceção>");
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        notas.Clear();
        EXPECT_EQ(mensagemDe([&] { TDocumentoFiscal d(c.xml); }).toStdString(), c.erro.toStdString());
        EXPECT_EQ(mensagemDe([&] { notas.AdicionarVerificada(c.xml); }).toStdString(), c.erro.toStdString());
        // The file viewer's loader, which reads without verifying, and the event file reader.
        dir.write(QStringLiteral("fora.xml"), c.xml);
        EXPECT_EQ(mensagemDe([&] { notas.LoadFromFile(dir.file(QStringLiteral("fora.xml")), false); })
                      .toStdString(),
                  c.erro.toStdString());
        EXPECT_EQ(notas.Count(), 0);
        TEventoNFe evento;
        EXPECT_EQ(mensagemDe([&] { evento.LerXML(dir.file(QStringLiteral("fora.xml"))); }).toStdString(),
                  c.erro.toStdString());
        EXPECT_EQ(evento.Evento.Count(), 0);
    }
    // A file far over the bounds is refused by its size, unread (sparse: nothing of it is on disk):
    // the plain loaders by a file of a few notes' bound, the event file reader by one document's.
    {
        QFile f(dir.file(QStringLiteral("enorme.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\">");
        ASSERT_TRUE(f.resize(512LL * 1024 * 1024));
    }
    EXPECT_EQ(mensagemDe([&] { notas.LoadFromFile(dir.file(QStringLiteral("enorme.xml")), false); }).toStdString(),
              "Erro: O arquivo \"enorme.xml\" tem mais de 20480 KB, o limite de um arquivo de documentos fiscais");
    TEventoNFe evento;
    EXPECT_EQ(mensagemDe([&] { evento.LerXML(dir.file(QStringLiteral("enorme.xml"))); }).toStdString(),
              "Erro: O documento tem 524288 KB, acima do limite de 1024 KB de um documento fiscal");
}

// The library's reading of a note from outside takes the company's notes only when told the company
// (as the import does), and a protocol only when it is the note's own (its key and its signature's
// digest), whichever road added it.
TEST(DocumentosDeForaTest, ChamadaDaBibliotecaRecusaNotaDeOutraEmpresaEProtocoloDeOutraNota)
{
    zeltest::TempDir dir;
    std::unique_ptr<TVorqNFe> comp = nfetest::CriarComponente(dir);
    TNotasFiscais& notas = comp->NotasFiscais();
    // issued by 44.555.666/0001-81 to 11.222.333/0001-81
    const zeltest::NotaAutorizada a = zeltest::AutorizadaPeloFornecedor(NotaDoFornecedor(notas, 401));
    const QString outra = QStringLiteral("A NFe não refere-se a esta empresa. Favor verificar o emissor e o destinatário.");
    const auto mensagemDe = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const EVorqDFeException& e) {
            return e.Message();
        }
        return QString();
    };
    dir.write(QStringLiteral("a.xml"), a.xml);
    const struct {
        const char* empresa;
        bool aceita;
    } empresas[] = {
        {"", true},                     // not told: any note
        {"11.222.333/0001-81", true},   // the recipient
        {"44555666000181", true},       // the issuer
        {"99888777000166", false},
    };
    for (const auto& e : empresas) {
        SCOPED_TRACE(e.empresa);
        notas.Clear();
        notas.CNPJEmpresa = QString::fromLatin1(e.empresa);
        const QString esperado = e.aceita ? QString() : outra;
        EXPECT_EQ(mensagemDe([&] { notas.AdicionarVerificada(a.xml); }).toStdString(), esperado.toStdString());
        EXPECT_EQ(mensagemDe([&] { notas.CarregarVerificado(dir.file(QStringLiteral("a.xml"))); }).toStdString(),
                  esperado.toStdString());
        EXPECT_EQ(mensagemDe([&] { notas.LoadFromFile(dir.file(QStringLiteral("a.xml"))); }).toStdString(),
                  esperado.toStdString());
        EXPECT_EQ(notas.Count(), e.aceita ? 3 : 0);
    }
    notas.CNPJEmpresa.clear();

    // The same signed note with the protocol of another note, or of its key with another digest.
    const zeltest::NotaAutorizada b = zeltest::AutorizadaPeloFornecedor(NotaDoFornecedor(notas, 402));
    const QByteArray assinadaA = a.xml.mid(a.xml.indexOf("<NFe"), a.xml.indexOf("<protNFe") - a.xml.indexOf("<NFe"));
    const QByteArray protocoloB = b.xml.mid(b.xml.indexOf("<protNFe"), b.xml.indexOf("</nfeProc>") - b.xml.indexOf("<protNFe"));
    static const QRegularExpression digest("<digVal>([^<]+)</digVal>");
    const QString digestB = digest.match(QString::fromUtf8(b.xml)).captured(1);
    const auto proc = [&](const QByteArray& protocolo) {
        return "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + assinadaA + protocolo +
               "</nfeProc>";
    };
    const struct {
        const char* nome;
        QByteArray xml;
        QString erro;
    } protocolos[] = {
        {"protocolo da nota", a.xml, QString()},
        {"protocolo de outra nota", proc(protocoloB),
         QStringLiteral("O protocolo da SEFAZ é da chave de acesso %1, e não da chave do XML (%2): o protocolo não é "
                        "desta nota.")
             .arg(b.chave, a.chave)},
        {"chave da nota, resumo de outra",
         proc(zeltest::ProtNFe(a.chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                               QStringLiteral("135260000000001"), digestB)
                  .toUtf8()),
         QStringLiteral("O resumo da assinatura (DigestValue) do XML não é o que a SEFAZ autorizou com o protocolo: o "
                        "XML não é o documento autorizado (foi alterado ou assinado de novo).")},
    };
    for (const auto& p : protocolos) {
        SCOPED_TRACE(p.nome);
        notas.Clear();
        EXPECT_EQ(mensagemDe([&] { notas.AdicionarVerificada(p.xml); }).toStdString(), p.erro.toStdString());
        EXPECT_EQ(notas.Count(), p.erro.isEmpty() ? 1 : 0);
    }
}
