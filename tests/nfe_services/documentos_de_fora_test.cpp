// A supplier's signed notes through the component's readers of outside documents: the one the
// inbound-document tool reads its downloaded notes with, the note's own signature check and the
// distribution's reader. Each tampered note of the table is refused with the toolkit's message and
// nothing of it is read; the untampered one is read from its signed element.
#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_writer.h"
#include "nfe_services/ret_dist_dfe_int.h"
#include "support/notas_adulteradas.h"
#include "tests/nfe_services/nfe_services_fixture.h"

#include <gtest/gtest.h>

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
