// A supplier's signed notes through the component's readers of outside documents: the one the
// inbound-document tool reads its downloaded notes with, the note's own signature check and the
// distribution's reader. Each tampered note of the table is refused with the toolkit's message and
// nothing of it is read; the untampered one is read from its signed element.
#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_services/ret_dist_dfe_int.h"
#include "support/notas_adulteradas.h"
#include "tests/nfe_services/nfe_services_fixture.h"

#include <gtest/gtest.h>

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
        n.NFe().Emit.CNPJCPF = QStringLiteral("44555666000177");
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
            EXPECT_EQ(n.NFe().Emit.CNPJCPF, "44555666000177");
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
        EXPECT_EQ(r.docZip[0].resNFe.CNPJCPF, caso.erro.isEmpty() ? "44555666000177" : "");
    }
}
