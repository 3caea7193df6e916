// The schemas the program carries: used only when the schema folder holds none of the published
// files, said so in the log, and strict enough to refuse a broken note or event batch.
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/schemas_proprios.h"
#include "tests/fiscal_toolkit/backends_comum.h"
#include "tests/nfe_services/nfe_services_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vorq;

namespace {

struct SchemasPropriosTest : ::testing::Test {
    zeltest::TempDir dir;
    std::unique_ptr<TVorqNFe> comp = nfetest::CriarComponente(dir);
    QStringList log;
    void SetUp() override
    {
        QDir().mkpath(dir.file("schemas"));   // there, but without a schema
        comp->OnGerarLog = [this](const QString& linha, bool&) { log << linha; };
        comp->ConfiguracoesNFe().Geral().ExibirErroSchema = true;
    }
    NotaFiscal& NotaAssinada(TdcVersaoDF versao = ve400)
    {
        NotaFiscal& n = comp->NotasFiscais().Add();
        nfetest::PreencherNotaValida(n.NFe());
        if (versao == ve310) {
            n.NFe().infNFe.SetVersao(3.10);
            comp->ConfiguracoesNFe().Geral().SetVersaoDF(ve310);
        }
        n.Assinar();
        return n;
    }
    // The note's signed XML changed by hand, then validated again: the error text, empty when valid.
    QString ValidarAlterado(NotaFiscal& n, const QByteArray& de, const QByteArray& para)
    {
        QByteArray xml = n.XMLAssinado();
        EXPECT_TRUE(xml.contains(de)) << de.constData();
        xml.replace(de, para);
        n.SetXMLAssinado(xml);
        try {
            n.Validar();
            return QString();
        } catch (const EVorqNFeException& e) {
            return e.Message();
        }
    }
};

} // namespace

TEST_F(SchemasPropriosTest, EmptyFolderUsesTheProgramsSchemasAndLogsIt)
{
    for (TdcVersaoDF v : {ve400, ve310}) {
        SCOPED_TRACE(int(v));
        comp->NotasFiscais().Clear();
        NotaFiscal& n = NotaAssinada(v);
        EXPECT_NO_THROW(n.Validar()) << n.ErroValidacaoCompleto().toStdString();
    }
    ASSERT_EQ(log.size(), 1);   // said once, not per document
    EXPECT_TRUE(log[0].startsWith("Nenhum arquivo de Schema encontrado na pasta: " + dir.file("schemas")));
    EXPECT_TRUE(log[0].contains("schemas próprios do programa"));
    // The files the program carries are the ones the folder would hold.
    QStringList nomes;
    for (const SchemaProprio* s = SchemasProprios(); s->nome; ++s)
        nomes << QString::fromLatin1(s->nome);
    EXPECT_TRUE(nomes.contains("nfe_v4.00.xsd"));
    EXPECT_TRUE(nomes.contains("nfe_v3.10.xsd"));
    EXPECT_TRUE(nomes.contains("envEvento_v1.00.xsd"));
    EXPECT_TRUE(QFile::exists(PastaSchemasProprios() + "nfe_v4.00.xsd"));
}

TEST_F(SchemasPropriosTest, BrokenNotesAreRefused)
{
    const struct {
        const char* de;
        const char* para;
        const char* porque;
    } casos[] = {
        {"<cUF>35</cUF>", "<cUF>99</cUF>", "no state has code 99"},
        {"<nNF>1234</nNF>", "<nNF>12A4</nNF>", "number with a letter"},
        {"<mod>55</mod>", "<mod>57</mod>", "not an NF-e model"},
        {"<tpAmb>2</tpAmb>", "<tpAmb>3</tpAmb>", "no such environment"},
        {"<CNPJ>11222333000181</CNPJ>", "<CNPJ>1122233300018</CNPJ>", "issuer CNPJ of 13 digits"},
        {"<UF>SP</UF>", "<UF>XX</UF>", "no such state"},
        {"<natOp>VENDA DE MERCADORIA</natOp>", "<natOp> VENDA</natOp>", "text starting with a space"},
        {"<det nItem=\"1\">", "<det nItem=\"0\">", "item number 0"},
        {"<det nItem=\"1\">", "<det>", "item without its number"},
        {"Id=\"NFe", "Id=\"NF", "key Id of the wrong form"},
        {"versao=\"4.00\"", "versao=\"5.00\"", "another layout version"},
        {"<transp>", "<transpX>", "unknown group where transport belongs"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.porque);
        comp->NotasFiscais().Clear();
        NotaFiscal& n = NotaAssinada();
        const QString erro = ValidarAlterado(n, c.de, c.para);
        EXPECT_TRUE(erro.startsWith("Falha na validação dos dados da nota: 1234")) << erro.toStdString();
    }
    // Without its signature the note is refused, as the published set would.
    comp->NotasFiscais().Clear();
    NotaFiscal& n = NotaAssinada();
    QByteArray xml = n.XMLAssinado();
    const qsizetype ini = xml.indexOf("<Signature");
    ASSERT_GT(ini, 0);
    xml.remove(ini, xml.indexOf("</Signature>") + 12 - ini);
    n.SetXMLAssinado(xml);
    EXPECT_THROW(n.Validar(), EVorqNFeException);
}

TEST_F(SchemasPropriosTest, PublishedFilesComeFirst)
{
    // A file of the published set's name in the folder: it is the one used, even though it refuses
    // what the program's own schema accepts, and nothing is logged.
    dir.write("schemas/nfe_v4.00.xsd",
              R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="http://www.portalfiscal.inf.br/nfe"
  elementFormDefault="qualified"><xs:element name="NFe"><xs:complexType><xs:sequence>
  <xs:element name="naoExiste"/></xs:sequence></xs:complexType></xs:element></xs:schema>)");
    NotaFiscal& n = NotaAssinada();
    EXPECT_THROW(n.Validar(), EVorqNFeException);
    EXPECT_TRUE(n.ErroValidacaoCompleto().contains("naoExiste") || n.ErroValidacaoCompleto().contains("infNFe"))
        << n.ErroValidacaoCompleto().toStdString();
    EXPECT_TRUE(log.isEmpty());
    // A folder holding other published files but not this version's: no fallback either.
    zeltest::TempDir outro;
    auto c2 = nfetest::CriarComponente(outro);
    outro.write("schemas/consStatServ_v4.00.xsd", "<x/>");
    NotaFiscal& m = c2->NotasFiscais().Add();
    nfetest::PreencherNotaValida(m.NFe());
    m.Assinar();
    EXPECT_EQ(backends::mensagemDe([&] { m.Validar(); }),
              "Arquivo de Schema nfe_v4.00.xsd (versão 4.00 ou anterior) não encontrado na pasta: \r\n" +
                  outro.file("schemas") + "/");
}

// The published set of another layout only (4.00, while the note is 3.10): the failure names the
// file and version looked for and the folder; the folder is read at each validation, so the file
// put there afterwards is used at once.
TEST_F(SchemasPropriosTest, MissingLayoutIsNamedAndTheFolderIsReadAtEachValidation)
{
    const QByteArray aceitaNFe =
        R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="http://www.portalfiscal.inf.br/nfe"
  elementFormDefault="qualified"><xs:element name="NFe"><xs:complexType><xs:sequence>
  <xs:any processContents="skip" minOccurs="0" maxOccurs="unbounded"/></xs:sequence>
  <xs:anyAttribute processContents="skip"/></xs:complexType></xs:element></xs:schema>)";
    dir.write("schemas/nfe_v4.00.xsd", aceitaNFe);
    NotaFiscal& n = NotaAssinada(ve310);
    EXPECT_EQ(backends::mensagemDe([&] { n.Validar(); }),
              "Arquivo de Schema nfe_v3.10.xsd (versão 3.10 ou anterior) não encontrado na pasta: \r\n" +
                  dir.file("schemas") + "/");
    dir.write("schemas/nfe_v3.10.xsd", aceitaNFe);
    EXPECT_NO_THROW(n.Validar()) << n.ErroValidacaoCompleto().toStdString();
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(SchemasPropriosTest, EventBatchIsChecked)
{
    NotaFiscal& n = NotaAssinada();
    const QString chave = n.NFe().infNFe.ID.mid(3);
    QString nome;
    double versao = 1.00;
    comp->AchaArquivoSchema("envEvento", versao, nome);
    ASSERT_FALSE(nome.isEmpty());
    EXPECT_TRUE(nome.startsWith(PastaSchemasProprios()));

    const QByteArray evento =
        "<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>1</idLote>"
        "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"ID110111" +
        chave.toLatin1() +
        "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + chave.toLatin1() +
        "</chNFe><dhEvento>2024-03-15T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
        "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento"
        "</descEvento></detEvento></infEvento><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/></evento>"
        "</envEvento>";
    QString msg;
    EXPECT_TRUE(comp->SSL().Validar(evento, nome, msg)) << msg.toStdString();
    QByteArray semChave = evento;
    semChave.replace("<chNFe>" + chave.toLatin1() + "</chNFe>", "<chNFe>123</chNFe>");
    EXPECT_FALSE(comp->SSL().Validar(semChave, nome, msg));
    QByteArray semAssinatura = evento;
    semAssinatura.replace("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/>", "");
    EXPECT_FALSE(comp->SSL().Validar(semAssinatura, nome, msg));
}
