/*
 * Exercises notes from filling to signing, validating, saving, loading, e-mailing and splitting,
 * against real files in a temporary folder. The NotasTest cases take a filled note from NovaNota,
 * let GerarXML, Assinar or a Gravar call produce its bytes, and often clear the collection and
 * load those bytes back to compare. Signatures are checked both by the library and by the xmlsec1
 * program. The DividirDocumentos and EhArquivoTXT cases at the end need no component and run as
 * tables of input and expected result. References to notes belong to the collection, so the tests
 * copy what they need before calling Clear().
 */
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/proc_nfe.h"
#include "nfe_services/danfe_link.h"
#include "nfe_services/nfe_util.h"
#include "fiscal_toolkit/webservice/vorq_mail_smtp.h"
#include "nfe_services/webservices/servicos_comum.h"
#include "support/tls_server.h"
#include "tests/nfe_services/nfe_services_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vorq;

namespace {

// The wildcards with processContents="skip" accept whatever content a note has, so the outcome
// hangs on what replaces %1. Empty text lets the note pass; a required element placed there makes
// it fail, because a real infNFe does not start with it.
const char* kSchemaAceita = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="http://www.portalfiscal.inf.br/nfe"
  xmlns="http://www.portalfiscal.inf.br/nfe" elementFormDefault="qualified">
 <xs:element name="NFe"><xs:complexType><xs:sequence>
  <xs:element name="infNFe"><xs:complexType><xs:sequence>
   %1<xs:any processContents="skip" minOccurs="0" maxOccurs="unbounded"/>
  </xs:sequence><xs:attribute name="Id" type="xs:ID"/><xs:attribute name="versao" type="xs:string"/></xs:complexType></xs:element>
  <xs:any namespace="##any" processContents="skip" minOccurs="0" maxOccurs="unbounded"/>
 </xs:sequence></xs:complexType></xs:element>
</xs:schema>)";

// Writes into the schemas folder that CriarComponente configured, under the name for layout 4.00,
// the version of the notes validated here. With exigeElementoInexistente true, naoExiste is
// mandatory, since an element without minOccurs must appear once.
void GravarSchema(const zeltest::TempDir& dir, bool exigeElementoInexistente)
{
    QDir().mkpath(dir.file("schemas"));
    const QString corpo = QString::fromLatin1(kSchemaAceita)
                              .arg(exigeElementoInexistente ? "<xs:element name=\"naoExiste\" type=\"xs:string\"/>" : "");
    dir.write("schemas/nfe_v4.00.xsd", corpo.toUtf8());
}

// dir is declared before comp on purpose: members are built in order and destroyed in reverse, so
// the folder exists before the component is configured with it and outlives it. Each test gets a
// fresh pair.
struct NotasTest : ::testing::Test {
    zeltest::TempDir dir;
    std::unique_ptr<TVorqNFe> comp = nfetest::CriarComponente(dir);
    // The returned reference points into the component's collection. Tests keep one while adding
    // further notes, but it is dead after Clear().
    NotaFiscal& NovaNota()
    {
        NotaFiscal& n = comp->NotasFiscais().Add();
        nfetest::PreencherNotaValida(n.NFe());
        return n;
    }
};

// Stands in for the DANFE printer and records what the component asks of it: link shows which
// component is attached, pdfs counts the PDF requests. The printing methods that no test looks at
// do nothing.
class DanfeFalso : public IDANFENFe {
public:
    QString pasta;
    int pdfs = 0;
    TVorqNFe* link = nullptr;
    // Landscape, so a test can tell that a new note's tpImp came from here.
    TdcTipoImpressao TipoDANFE() const override { return tiPaisagem; }
    QString PathPDF() const override { return pasta; }
    void ImprimirDANFE(TNFe*) override {}
    void ImprimirDANFECancelado(TNFe*) override {}
    void ImprimirDANFEResumido(TNFe*) override {}
    void ImprimirDANFEPDF(TNFe* n) override
    {
        ++pdfs;
        // The ID is "NFe" plus the key; SomenteDigitos leaves the 44 digits, giving the
        // "<key>-nfe.pdf" name that the e-mail test expects as attachment. The folder has to exist
        // already, and the file is closed when f goes out of scope.
        QFile f(VorqUtil::IncluirBarraFinal(pasta) + VorqUtil::SomenteDigitos(n->infNFe.ID) + "-nfe.pdf");
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.4 danfe");
    }
    void ImprimirDANFEResumidoPDF(TNFe*) override {}
    void SetVorqNFe(TVorqNFe* c) override { link = c; }
};

} // namespace

// Defaults are taken when the note is added, so the model and the DANFE are set before Add(). The
// note is not filled by the fixture here; each value comes from the configuration, the attached
// DANFE or the collection itself.
TEST_F(NotasTest, NovaNotaRecebeOsPadroesDaConfiguracao)
{
    comp->ConfiguracoesNFe().Geral().SetModeloDF(moNFCe);
    DanfeFalso danfe;
    comp->SetDANFE(&danfe);
    EXPECT_EQ(danfe.link, comp.get());
    const TNFe& n = comp->NotasFiscais().Add().NFe();
    EXPECT_EQ(n.Ide.modelo, 65);
    EXPECT_DOUBLE_EQ(n.infNFe.Versao(), 4.00);
    EXPECT_EQ(n.Ide.verProc, "VorqNFe");
    EXPECT_EQ(n.Ide.tpNF, tnSaida);
    EXPECT_EQ(n.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(n.Ide.tpImp, tiPaisagem);
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(n.Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(n.Emit.EnderEmit.nro, "SEM NUMERO");
    EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
    // danfe is a local and dies before the fixture's component, so it must be detached here.
    // Detaching also calls SetVorqNFe(nullptr) on the old object, which the next check sees.
    comp->SetDANFE(nullptr);
    EXPECT_EQ(danfe.link, nullptr);
    // With no DANFE attached, printing is an error and not a silent no-op.
    EXPECT_THROW(comp->NotasFiscais().Imprimir(), EVorqNFeException);
}

// Follows one signature through its life: made, copied into the model, kept when the XML is
// regenerated, and broken by a change to the text.
TEST_F(NotasTest, AssinaEXmlsec1ConfirmaComAssinaturaNoModelo)
{
    NotaFiscal& n = NovaNota();
    n.Assinar();
    const QByteArray xml = n.XMLAssinado();
    ASSERT_TRUE(xml.contains("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
    QByteArray err;
    EXPECT_EQ(nfetest::VerificarComXmlsec1(dir, xml, &err), 0) << err.toStdString();
    const TNFeSignature& s = n.NFe().signature;
    // The reference names the signed element by its Id, which is "NFe" followed by the key.
    EXPECT_EQ(s.URI, "#NFe" + n.NumID());
    EXPECT_FALSE(s.DigestValue.isEmpty());
    EXPECT_FALSE(s.SignatureValue.isEmpty());
    // The model holds the certificate as one unbroken base64 text of its DER bytes, without PEM
    // header lines.
    EXPECT_EQ(s.X509Certificate, QString::fromLatin1(zeltest::certificadosTeste().empresa.certDer.toBase64()));
    EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao().toStdString();
    QString erros;
    EXPECT_TRUE(comp->NotasFiscais().VerificarAssinatura(erros)) << erros.toStdString();

    // A regenerated document carries the same signature and still verifies.
    n.GerarXML();
    EXPECT_EQ(nfetest::VerificarComXmlsec1(dir, n.XMLOriginal(), &err), 0) << err.toStdString();

    // Tampering is caught by both checks.
    QByteArray alterado = xml;
    // One added letter inside infNFe is enough: the digest covers that element, so it no longer
    // matches the stored DigestValue.
    alterado.replace("<natOp>VENDA DE MERCADORIA</natOp>", "<natOp>VENDA DE MERCADORIAS</natOp>");
    n.SetXMLOriginal(alterado);
    EXPECT_FALSE(n.VerificarAssinatura());
    // The 1234 in the message is the nNF that the fixture gives the note.
    EXPECT_TRUE(n.ErroValidacao().startsWith("Falha na validação da assinatura da nota: 1234\r\n"));
    EXPECT_NE(nfetest::VerificarComXmlsec1(dir, alterado, &err), 0);
}

// The QR code block is added to the document while signing, and the signature has to stay valid
// with it there.
TEST_F(NotasTest, NFCeComQRCodeContinuaValida)
{
    TGeralConfNFe& g = comp->ConfiguracoesNFe().Geral();
    // The identifier and the code feed the hash in the QR code, so they are set before Assinar.
    g.SetIdCSC("1");
    g.SetCSC("CSC-DE-TESTE-123");
    NotaFiscal& n = comp->NotasFiscais().Add();
    nfetest::PreencherNFCeValida(n.NFe());
    n.Assinar();
    const QByteArray xml = n.XMLAssinado();
    EXPECT_TRUE(n.NFe().infNFeSupl.qrCode.contains("cHashQRCode="));
    // The code is a secret shared with the tax authority: its hash may appear in the QR text, the
    // code itself must not.
    EXPECT_FALSE(n.NFe().infNFeSupl.qrCode.contains("CSC-DE-TESTE"));
    EXPECT_FALSE(n.NFe().infNFeSupl.urlChave.isEmpty());
    EXPECT_TRUE(xml.contains("<infNFeSupl><qrCode><![CDATA["));
    // The two position checks fix the order infNFe, infNFeSupl, Signature. The supplement stands
    // outside infNFe, the element that the signature's reference names, so it does not enter the
    // digest.
    EXPECT_LT(xml.indexOf("</infNFe>"), xml.indexOf("<infNFeSupl>"));
    EXPECT_LT(xml.indexOf("</infNFeSupl>"), xml.indexOf("<Signature"));
    QByteArray err;
    EXPECT_EQ(nfetest::VerificarComXmlsec1(dir, xml, &err), 0) << err.toStdString();
}

// Signing is refused when the issuer is not the certificate's holder, and the refusal leaves no
// half-made signature in the model.
TEST_F(NotasTest, CNPJDiferenteDoCertificadoNaoAssina)
{
    NotaFiscal& n = NovaNota();
    // A CNPJ other than the 11222333000181 of the fixture's issuer, which the test certificate
    // carries.
    n.NFe().Emit.CNPJCPF = QStringLiteral("11444777000161");
    try {
        n.Assinar();
        FAIL() << "assinou";
    } catch (const EVorqDFeException& e) {
        EXPECT_EQ(e.Message(), "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
    }
    EXPECT_TRUE(n.NFe().signature.DigestValue.isEmpty());
}

// Runs one faulty note against a permissive and a strict schema, then checks how much of the
// failure the exception shows.
TEST_F(NotasTest, ValidacaoPorSchema)
{
    NotaFiscal& n = NovaNota();
    n.NFe().Ide.natOp.clear(); // one writer alert, shown in the failure text
    n.GerarXML();
    ASSERT_FALSE(n.Alertas().isEmpty());

    GravarSchema(dir, false);
    EXPECT_NO_THROW(n.Validar());

    // The strict schema gets its own folder and component, so the permissive one stays in place
    // for the last check on n.
    zeltest::TempDir outro;
    auto comp2 = nfetest::CriarComponente(outro);
    GravarSchema(outro, true);
    NotaFiscal& m = comp2->NotasFiscais().Add();
    nfetest::PreencherNotaValida(m.NFe());
    m.NFe().Ide.natOp.clear();
    m.GerarXML();
    // With the option off the exception carries the short text, the heading plus the writer's
    // alerts, while ErroValidacaoCompleto still keeps the schema's own message. With it on, below,
    // the exception carries the complete text.
    comp2->ConfiguracoesNFe().Geral().ExibirErroSchema = false;
    try {
        m.Validar();
        FAIL() << "validou";
    } catch (const EVorqNFeException& e) {
        EXPECT_EQ(e.Message(), "Falha na validação dos dados da nota: 1234\r\n" + m.Alertas());
        EXPECT_EQ(m.ErroValidacao(), e.Message());
        EXPECT_TRUE(m.ErroValidacaoCompleto().startsWith(m.ErroValidacao() + "\r\n"));
        // The 2 is the "\r\n" between both parts, so a strictly larger size proves that schema
        // text follows it.
        EXPECT_GT(m.ErroValidacaoCompleto().size(), m.ErroValidacao().size() + 2);
    }
    comp2->ConfiguracoesNFe().Geral().ExibirErroSchema = true;
    try {
        m.Validar();
        FAIL() << "validou";
    } catch (const EVorqNFeException& e) {
        EXPECT_EQ(e.Message(), m.ErroValidacaoCompleto());
    }

    // An nfeProc wrapper is dropped: only the NFe element is validated.
    n.SetXMLOriginal(n.XMLOriginal() + "<lixo/>");
    QByteArray proc = n.XMLOriginal();
    // The <lixo/> appended above marks where the document ends. The opening tag gains an nfeProc
    // in front and the marker becomes the protocol and the closing tag, which gives a processed
    // note around the unchanged NFe.
    proc.replace("<NFe xmlns", "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns");
    proc.replace("<lixo/>", "<protNFe versao=\"4.00\"/></nfeProc>");
    n.SetXMLOriginal(proc);
    EXPECT_NO_THROW(n.Validar());
}

// Saves under the name derived from the key, then under a given path, and loads that file back.
TEST_F(NotasTest, GravaComNomeDaChaveELeDeVolta)
{
    NotaFiscal& n = NovaNota();
    ASSERT_TRUE(n.GravarXML("", ""));
    const QString chave = n.NumID();
    ASSERT_EQ(chave.size(), 44);
    // The folder is asked for with a null date, as the note's own saving is expected to resolve to
    // the same place. Both paths go through cleanPath because separators may be doubled.
    const QString pasta = comp->ConfiguracoesNFe().Arquivos().GetPathNFe(QDateTime(), n.NFe().Emit.CNPJCPF, 55);
    EXPECT_EQ(QDir::cleanPath(n.NomeArq), QDir::cleanPath(pasta + "/" + chave + "-nfe.xml"));
    QFile f(n.NomeArq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_TRUE(conteudo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe"));

    // A name with its own folder ignores the folder argument.
    const QString proprio = dir.file("outra/nota.xml");
    ASSERT_TRUE(n.GravarXML(proprio, dir.file("ignorada")));
    EXPECT_TRUE(QFile::exists(proprio));
    // The folder argument is not even created when the name brings its own.
    EXPECT_FALSE(QDir(dir.file("ignorada")).exists());

    // Loading the saved file: one note with the same key, NomeArq = the file.
    TNotasFiscais& notas = comp->NotasFiscais();
    // Frees n; chave was copied above for the comparison after loading.
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromFile(proprio));
    ASSERT_EQ(notas.Count(), 1);
    EXPECT_EQ(notas[0].NumID(), chave);
    EXPECT_EQ(notas[0].NomeArq, proprio);
    EXPECT_TRUE(notas[0].XMLAssinado().contains("<Signature")); // reading XMLAssinado signs on demand
}

// The bare <NFe/> has no Id, so there is no key to name a file by and saving stops with an error.
TEST_F(NotasTest, IdVazioNaoSalva)
{
    NotaFiscal& n = comp->NotasFiscais().Add();
    n.SetXMLOriginal("<NFe/>");
    try {
        n.GravarXML("", "");
        FAIL() << "gravou";
    } catch (const EVorqNFeException& e) {
        EXPECT_EQ(e.Message(), "ID Inválido. Impossível Salvar XML");
    }
}

// Loads several documents from one text and checks that their number, order and protocols survive.
TEST_F(NotasTest, CarregaDuasNotasDeUmTexto)
{
    NotaFiscal& a = NovaNota();
    NotaFiscal& b = NovaNota();
    // Distinct numbers, 1234 and 1235, let the checks tell which note ended up at which index.
    b.NFe().Ide.nNF = 1235;
    // Declarations are removed because the texts are joined, and an XML declaration is valid only
    // at the very start of a document.
    const QString xa = QString::fromUtf8(VorqUtil::RemoverDeclaracao(a.GerarXML()));
    const QString xb = QString::fromUtf8(VorqUtil::RemoverDeclaracao(b.GerarXML()));
    // b again, as authorised: its nfeProc
    b.NFe().procNFe.nProt = "135240000000456";
    // Once the protocol fields are filled, GerarXML wraps the note in nfeProc; xb was taken before
    // this, so both forms of the same note are at hand.
    b.NFe().procNFe.cStat = 100;
    b.NFe().procNFe.chNFe = b.NumID();
    const QString pb = QString::fromUtf8(VorqUtil::RemoverDeclaracao(b.GerarXML()));
    ASSERT_TRUE(pb.startsWith("<nfeProc"));
    TNotasFiscais& notas = comp->NotasFiscais();
    notas.Clear();
    // Text without a note gives false and an empty collection, not an exception.
    EXPECT_FALSE(notas.LoadFromString("<semNota/>"));
    EXPECT_EQ(notas.Count(), 0);
    ASSERT_TRUE(notas.LoadFromString(xa + "\r\n" + xb));
    ASSERT_EQ(notas.Count(), 2);
    EXPECT_EQ(notas[0].NFe().Ide.nNF, 1234);
    EXPECT_EQ(notas[1].NFe().Ide.nNF, 1235);
    EXPECT_EQ(notas[0].NFe().Emit.xNome, "EMPRESA EMITENTE LTDA");

    // A bare NF-e and a processed one in either order are two notes, each with what it carries.
    const struct {
        // numeros and comProtocolo hold the expected values by position. The second case has no
        // separator between documents, and the third repeats one note: equal documents are not
        // merged, so it counts as two.
        QString texto;
        int numeros[2];
        bool comProtocolo[2];
    } casos[] = {{xa + "\r\n" + pb, {1234, 1235}, {false, true}},
                 {pb + xa, {1235, 1234}, {true, false}},
                 {pb + "\n" + pb, {1235, 1235}, {true, true}}};
    for (const auto& k : casos) {
        notas.Clear();
        ASSERT_TRUE(notas.LoadFromString(k.texto));
        ASSERT_EQ(notas.Count(), 2) << k.texto.left(80).toStdString();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(notas[i].NFe().Ide.nNF, k.numeros[i]) << i;
            EXPECT_EQ(notas[i].NFe().procNFe.nProt.isEmpty(), !k.comProtocolo[i]) << i;
        }
    }
}

// The TXT layout exists for versions up to 3.10.
NotaFiscal& NotaTXT(NotasTest& t, int nNF, const QString& transportador = QString())
{
    NotaFiscal& n = t.NovaNota();
    // NovaNota makes a 4.00 note, so the version has to be lowered before any TXT is written.
    n.NFe().infNFe.SetVersao(3.10);
    n.NFe().Ide.nNF = nNF;
    // Left out, the carrier stays the fixture's TRANSPORTES RAPIDOS, which the reading test checks
    // on the second note.
    if (!transportador.isEmpty())
        n.NFe().Transp.Transporta.xNome = transportador;
    return n;
}

// Covers the naming rules of a single note's TXT file and the refusal of layout 4.00.
TEST_F(NotasTest, GravaTXTDaNotaComONomeDaChave)
{
    NotaFiscal& n = NotaTXT(*this, 1234);
    const QString txt = n.GerarTXT();
    ASSERT_TRUE(txt.startsWith("A|3.10|NFe")) << txt.left(80).toStdString();
    EXPECT_TRUE(txt.endsWith("\r\n"));
    EXPECT_FALSE(n.XMLOriginal().isEmpty()); // GerarTXT refreshes the XML too
    EXPECT_TRUE(n.XMLOriginal().contains("<nNF>1234</nNF>"));

    // Empty name: the key's name in the archive folder; NomeArq keeps the XML name.
    ASSERT_TRUE(n.GravarTXT("", ""));
    const QString chave = n.NumID();
    ASSERT_EQ(chave.size(), 44);
    EXPECT_TRUE(n.NomeArq.endsWith(chave + "-nfe.xml")) << n.NomeArq.toStdString();
    // NomeArq names the XML file, which was not written: only the TXT beside it exists.
    EXPECT_FALSE(QFile::exists(n.NomeArq));
    // Drops the four characters of ".xml" to reach the TXT name.
    const QString arquivo = n.NomeArq.left(n.NomeArq.size() - 4) + ".txt";
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    const QByteArray bytes = f.readAll();
    // the TXT text alone, UTF-8 behind its mark: no XML declaration
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF") + txt.toUtf8());

    // A name of its own, in a folder still missing: created, extension changed to .txt.
    ASSERT_TRUE(n.GravarTXT("minha.nota.xml", dir.file("nova/pasta")));
    EXPECT_EQ(QDir::cleanPath(n.NomeArq), QDir::cleanPath(dir.file("nova/pasta/minha.nota.xml")));
    EXPECT_TRUE(QFile::exists(dir.file("nova/pasta/minha.nota.txt")));

    // Layout 4.00 has no TXT: said so, nothing written, neither by the note nor the collection.
    NotaFiscal& nova = NovaNota();
    // A number of its own, so the error message proves which note was refused.
    nova.NFe().Ide.nNF = 4321;
    const QString erro = QString::fromUtf8("A NF-e 4321 está na versão 4.00, que não tem layout TXT (1.10, 2.00 ou 3.10).");
    try {
        nova.GravarTXT("v4.xml", dir.file("v4"));
        // ADD_FAILURE lets the test go on to the file check, where FAIL would leave the test
        // function.
        ADD_FAILURE() << "gravou a nota";
    } catch (const EVorqNFeException& e) {
        EXPECT_EQ(e.Message(), erro);
    }
    EXPECT_FALSE(QFile::exists(dir.file("v4/v4.txt")));
    try {
        // The collection now holds a 3.10 note and a 4.00 one; the single unsupported note stops
        // the whole file, so no partial file appears.
        comp->NotasFiscais().GravarTXT(dir.file("duas.txt"));
        ADD_FAILURE() << "gravou a coleção";
    } catch (const EVorqNFeException& e) {
        EXPECT_EQ(e.Message(), erro);
    }
    EXPECT_FALSE(QFile::exists(dir.file("duas.txt")));
}

// Writes three notes to one file, reads them back and writes them again, which must give identical
// bytes.
TEST_F(NotasTest, GravaTXTDaColecaoComCabecalhoELeDeVolta)
{
    TNotasFiscais& notas = comp->NotasFiscais();
    EXPECT_FALSE(notas.GravarTXT(dir.file("vazio.txt"))); // no note: nothing written
    EXPECT_FALSE(QFile::exists(dir.file("vazio.txt")));

    // Accents and an ampersand show that TXT fields keep their characters and take no XML
    // escaping.
    NotaTXT(*this, 101, QString::fromUtf8("JOSÉ DA CONCEIÇÃO & FILHOS"));
    NotaTXT(*this, 102);
    NotaTXT(*this, 103);
    const QString arquivo = dir.file("notas.txt");
    ASSERT_TRUE(notas.GravarTXT(arquivo));
    const QByteArray bytes = dir.read("notas.txt");
    // The header record carries the number of notes, 3, and appears once, straight after the UTF-8
    // mark.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBFNOTA FISCAL|3\r\nA|3.10|NFe")) << bytes.left(40).toStdString();
    EXPECT_EQ(bytes.count("\r\nA|3.10|"), 3);
    EXPECT_FALSE(bytes.contains("\r\n\r\n")); // each note's text once, no blank lines between

    // The keys are copied before Clear(); the loaded notes must come back with the same ones.
    QList<QString> chaves;
    for (int i = 0; i < 3; ++i)
        chaves.append(notas[i].NFe().infNFe.ID);

    // Loaded back: one note per document, the same notes, each with the XML of its model.
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromFile(arquivo));
    ASSERT_EQ(notas.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        NotaFiscal& n = notas[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(n.NFe().infNFe.ID, chaves[i]);
        EXPECT_EQ(n.NFe().Ide.nNF, 101 + i);
        EXPECT_DOUBLE_EQ(n.NFe().infNFe.Versao(), 3.10);
        EXPECT_EQ(n.NFe().Det.Count(), 2);
        EXPECT_EQ(n.NomeArq, arquivo);
        // A note read from TXT also gets XML text, so it can be used like one read from XML.
        EXPECT_TRUE(n.XMLOriginal().contains(("<nNF>" + QString::number(101 + i) + "</nNF>").toUtf8()));
        EXPECT_TRUE(n.XMLOriginal().contains(("Id=\"" + chaves[i] + "\"").toUtf8()));
    }
    EXPECT_EQ(notas[0].NFe().Transp.Transporta.xNome, QString::fromUtf8("JOSÉ DA CONCEIÇÃO & FILHOS"));
    EXPECT_EQ(notas[1].NFe().Transp.Transporta.xNome, "TRANSPORTES RAPIDOS");
    EXPECT_EQ(notas[0].NFe().Emit.xNome, "EMPRESA EMITENTE LTDA");
    EXPECT_DOUBLE_EQ(notas[1].NFe().Total.ICMSTot.vNF, notas[2].NFe().Total.ICMSTot.vNF);

    // Written again, the loaded notes give the same file.
    ASSERT_TRUE(notas.GravarTXT(dir.file("de_novo.txt")));
    // Byte equality covers the header, the order of the notes and each field, so a field lost in
    // reading or writing would show here.
    EXPECT_EQ(dir.read("de_novo.txt"), bytes);

    // Without a name the file is NFe.TXT in the save folder.
    const QString salvar = comp->ConfiguracoesNFe().Arquivos().PathSalvar();
    ASSERT_TRUE(notas.GravarTXT());
    EXPECT_EQ(QFile(VorqUtil::IncluirBarraFinal(salvar) + "NFe.TXT").size(), bytes.size());
}

// A faulty file must fail as a whole: the collection keeps its one earlier note and gains none,
// even when the file starts with a good note.
TEST_F(NotasTest, TXTComDefeitoNaoAcrescentaNotas)
{
    TNotasFiscais& notas = comp->NotasFiscais();
    NotaTXT(*this, 7);
    ASSERT_TRUE(notas.GravarTXT(dir.file("uma.txt")));
    QByteArray uma = dir.read("uma.txt");
    // The records alone, without the UTF-8 mark and header, ready to be put behind another header.
    const QByteArray corpo = uma.mid(uma.indexOf("A|3.10|"));

    struct Caso {
        const char* nome;
        QByteArray bytes;
        const char* erro;
    };
    // A null erro means that the message depends on the length of corpo, so its line number is
    // checked instead of its full text.
    const Caso casos[] = {
        {"versao sem layout", "NOTA FISCAL|1\r\nA|4.00|NFe35|\r\n",
         "Versão do arquivo TXT não suportada na linha 2: use 1.10, 2.00 ou 3.10."},
        {"sem registro A", "NOTA FISCAL|1\r\nB|35|\r\n", "Arquivo TXT sem nota: nenhum registro A."},
        // the second note's item record before its H record: named by its line in the file
        {"registro antes do pai", "NOTA FISCAL|2\r\n" + corpo + "A|3.10|NFe35\r\nI|X\r\n", nullptr},
        // a file marked UTF-8 whose bytes are not (one without the mark is Windows-1252: é)
        {"byte invalido com a marca UTF-8", "\xEF\xBB\xBFNOTA FISCAL|1\r\nA|3.10|NFe35\r\nC|EMPRESA \xE9\r\n",
         "Arquivo TXT com caracteres inválidos na linha 3."},
    };
    const int linhasCorpo = int(corpo.count('\n'));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dir.write("ruim.txt", c.bytes);
        try {
            notas.LoadFromFile(dir.file("ruim.txt"));
            ADD_FAILURE() << "leu";
        } catch (const std::exception& e) {
            const QString msg = e.what();
            if (c.erro)
                EXPECT_EQ(msg, QString::fromUtf8(c.erro));
            else
                EXPECT_TRUE(msg.contains(QStringLiteral("linha %1,").arg(linhasCorpo + 3))) << msg.toStdString();
        }
        EXPECT_EQ(notas.Count(), 1); // the note already there stays, none of the file's is kept
    }
}

// Sends through a local SMTP server and inspects the message that arrives, after checking that
// sending without a mail component fails.
TEST_F(NotasTest, EnviaEmailComXmlEPdfPelaChave)
{
    NotaFiscal& n = NovaNota();
    n.GerarXML();
    try {
        n.EnviarEmail("cliente@exemplo.com.br", "NF-e", {"Segue a nota."}, true);
        FAIL() << "enviou sem componente de e-mail";
    } catch (const EVorqNFeException& e) {
        EXPECT_EQ(e.Message(), "Componente VorqMail não associado");
    }

    const auto& certs = zeltest::certificadosTeste();
    // Starts before the mail component is set up, because the port to connect to comes from it.
    zeltest::SmtpSink sink(certs);
    TVorqMailSmtp mail;
    mail.Smtp.host = "127.0.0.1";
    mail.Smtp.porta = sink.porta();
    mail.Smtp.tlsImplicito = true;
    // The server uses a test certificate, so the client is given the test CA to verify it with.
    mail.Smtp.caBundle = zeltest::gravarCA(dir.path());
    mail.Smtp.usuario = "loja@exemplo.com.br";
    mail.Smtp.senha = "s3nha-smtp";
    mail.Smtp.remetente = "loja@exemplo.com.br";
    comp->MAIL = &mail;
    DanfeFalso danfe;
    danfe.pasta = dir.file("pdf");
    // The fake DANFE does not create its folder, and without it the PDF to attach would not be
    // written.
    QDir().mkpath(danfe.pasta);
    comp->SetDANFE(&danfe);
    int mudancas = 0;
    comp->OnStatusChange = [&mudancas] { ++mudancas; };

    n.EnviarEmail("cliente@exemplo.com.br", "NF-e", {"Segue a nota."}, true);
    EXPECT_EQ(danfe.pdfs, 1);
    EXPECT_EQ(comp->Status(), stIdle);
    // One change when sending starts and one on the return to idle.
    EXPECT_EQ(mudancas, 2);
    const auto msgs = sink.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    const QByteArray& dados = msgs[0].dados;
    const QByteArray chave = n.NumID().toLatin1();
    // Both attachments are named after the key, the PDF matching the file that DanfeFalso wrote.
    EXPECT_TRUE(dados.contains("name=\"" + chave + "-nfe.xml\""));
    EXPECT_TRUE(dados.contains("name=\"" + chave + "-nfe.pdf\""));
    // The login password belongs to the SMTP session and must not leak into the message.
    EXPECT_FALSE(dados.contains("s3nha-smtp"));
    // mail and danfe are locals and go before the component does, so both pointers are cleared
    // first.
    comp->SetDANFE(nullptr);
    comp->MAIL = nullptr;
}

// Carries accented text through saving, signing, loading and saving again, looking at bytes and
// not just at decoded text, since a wrong encoding could cancel itself out when read back.
TEST_F(NotasTest, AcentosSobrevivemAoSalvarEAssinar)
{
    comp->ConfiguracoesNFe().Geral().RetirarAcentos = false;
    NotaFiscal& n = NovaNota();
    n.NFe().Emit.xNome = QString::fromUtf8("AÇÚCAR E CAFÉ ÇÃO LTDA");
    ASSERT_TRUE(n.GravarXML("", ""));
    QFile f(n.NomeArq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(QString::fromUtf8("<xNome>AÇÚCAR E CAFÉ ÇÃO LTDA</xNome>").toUtf8()));

    n.Assinar();
    // The signed bytes are written by the test's own helper, so the file holds exactly what
    // XMLAssinado returned.
    dir.write("acentos.xml", n.XMLAssinado());
    const QByteArray bytes = dir.read("acentos.xml");
    EXPECT_TRUE(bytes.contains(QString::fromUtf8("AÇÚCAR E CAFÉ ÇÃO").toUtf8()));
    const QString ca = zeltest::gravarCA(dir.path());
    QByteArray err;
    EXPECT_EQ(zeltest::runProgram("xmlsec1", {"--verify", "--trusted-pem", ca, "--id-attr:Id",
                                              "http://www.portalfiscal.inf.br/nfe:infNFe", dir.file("acentos.xml")},
                                  nullptr, {}, &err),
              0)
        << err.toStdString();
    EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao().toStdString();

    // n is gone from here on; the comparison goes on with the note loaded from the file.
    comp->NotasFiscais().Clear();
    ASSERT_TRUE(comp->NotasFiscais().LoadFromFile(dir.file("acentos.xml")));
    EXPECT_EQ(comp->NotasFiscais()[0].NFe().Emit.xNome, QString::fromUtf8("AÇÚCAR E CAFÉ ÇÃO LTDA"));

    // Reloaded and saved again, the note keeps its exact bytes: valid UTF-8 that still verifies.
    NotaFiscal& lida = comp->NotasFiscais()[0];
    // Loading keeps the text as it was. Writing it anew from the model could change the bytes
    // under the signature.
    EXPECT_EQ(lida.XMLOriginal(), bytes);
    // The buffer is handed over unopened, and the saved bytes are then read from it directly.
    QBuffer salvo;
    ASSERT_TRUE(lida.GravarStream(salvo));
    EXPECT_EQ(salvo.data(), bytes);
    EXPECT_NO_THROW(VorqUtil::DecodificarUTF8(salvo.data()));
    EXPECT_TRUE(lida.VerificarAssinatura()) << lida.ErroValidacao().toStdString();
    EXPECT_EQ(nfetest::VerificarComXmlsec1(dir, salvo.data(), &err), 0) << err.toStdString();
}

// With the accent option off the accents go out as typed, but the signed note holds only the
// characters of the layout's text type (the blank to U+00FF): a euro sign, curly quotes, dashes
// and emoji are replaced as the accent removal replaces them, and the signature still verifies.
TEST_F(NotasTest, SemRetirarAcentosSoSaemCaracteresDoTipoTexto)
{
    comp->ConfiguracoesNFe().Geral().RetirarAcentos = false;
    NotaFiscal& n = NovaNota();
    // The expected result drops the curly quotes, the dash and the euro sign without leaving
    // double blanks, and turns the emoji into a single "?", although it takes two UTF-16 units.
    n.NFe().Emit.xNome = QString::fromUtf8("EMPRESA “AÇÚCAR” – 10 € LTDA \U0001F600");
    n.Assinar();
    const QString xml = QString::fromUtf8(n.XMLAssinado());
    EXPECT_TRUE(xml.contains(QString::fromUtf8("<xNome>EMPRESA AÇÚCAR 10 LTDA ?</xNome>"))) << xml.toStdString();
    // Walks UTF-16 units, so half of a surrogate pair would fail too. Line breaks are let through
    // because the document's markup may hold them.
    for (const QChar c : xml)
        EXPECT_TRUE(c == u'\r' || c == u'\n' || (c.unicode() >= 0x20 && c.unicode() <= 0xFF)) << int(c.unicode());
    QByteArray err;
    EXPECT_EQ(nfetest::VerificarComXmlsec1(dir, n.XMLAssinado(), &err), 0) << err.toStdString();
}

// A note file is read in the encoding it declares (UTF-8 when none): Windows-1252 keeps
// € “ ” –, and bytes that are not UTF-8 are refused naming their line.
TEST_F(NotasTest, CarregaArquivoNaCodificacaoDeclarada)
{
    comp->ConfiguracoesNFe().Geral().RetirarAcentos = false;
    NotaFiscal& n = NovaNota();
    const QString nome = QString::fromUtf8("EMPRESA “AÇÚCAR” – 10 € LTDA");
    // The writer keeps only the characters of the layout's text type; a file made elsewhere may
    // hold the others.
    n.NFe().Emit.xNome = QStringLiteral("EMPRESA MARCADOR LTDA");
    // The name is put in after writing, in place of a plain marker, so the characters that the
    // writer would replace reach the file.
    const QString texto =
        QString::fromUtf8(VorqUtil::RemoverDeclaracao(n.GerarXML())).replace(QStringLiteral("EMPRESA MARCADOR LTDA"), nome);
    // Guards the setup: if the marker were not found, the cases below would load a note without
    // the special characters.
    ASSERT_TRUE(texto.contains(nome));
    struct Caso {
        const char* nome;
        QByteArray bytes;
        const char* erro;
    } casos[] = {
        {"windows1252",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + VorqUtil::TextoParaAnsi(texto), nullptr},
        {"utf8_sem_declaracao", texto.toUtf8(), nullptr},
        {"utf8_com_marca", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + texto.toUtf8(), nullptr},
        {"utf8_invalido", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n" + VorqUtil::TextoParaAnsi(texto),
         "Texto UTF-8 inválido na linha 3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dir.write("nota.xml", c.bytes);
        TNotasFiscais& notas = comp->NotasFiscais();
        notas.Clear();
        if (c.erro) {
            try {
                notas.LoadFromFile(dir.file("nota.xml"));
                ADD_FAILURE() << "aceitou";
            } catch (const EVorqDFeException& e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(c.erro));
            }
            // The refused file adds nothing to the collection emptied above.
            EXPECT_EQ(notas.Count(), 0);
            continue;
        }
        ASSERT_TRUE(notas.LoadFromFile(dir.file("nota.xml")));
        ASSERT_EQ(notas.Count(), 1);
        EXPECT_EQ(notas[0].NFe().Emit.xNome, nome);
        // Kept as UTF-8 under a UTF-8 declaration, whatever the file's own encoding.
        EXPECT_TRUE(notas[0].XMLOriginal().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        EXPECT_TRUE(notas[0].XMLOriginal().contains(nome.toUtf8()));
    }
}

// Checks automatic saving on signing, the renaming when a key changes, and what an empty
// collection answers.
TEST_F(NotasTest, AssinarSalvaNaPastaEChaveNovaRenomeia)
{
    comp->ConfiguracoesNFe().Arquivos().Salvar = true;
    NotaFiscal& n = NovaNota();
    n.Assinar();
    const QString esperado = n.CalcularNomeArquivoCompleto();
    EXPECT_TRUE(QFile::exists(esperado));
    EXPECT_TRUE(n.NomeArq.isEmpty()); // signing does not change NomeArq

    // A note whose key changes keeps its folder under the new key's name.
    n.NomeArq = dir.file("minhas/antigo-nfe.xml");
    // cNF is part of the key, so the next GerarXML gives the note another key and with it another
    // file name.
    n.NFe().Ide.cNF = 87654321;
    n.GerarXML();
    EXPECT_EQ(n.NomeArq, VorqUtil::IncluirBarraFinal(dir.file("minhas")) + n.NumID() + "-nfe.xml");

    QString erros;
    // An empty collection fails the signature check with a message, but passes the business rules
    // with no error text.
    comp->NotasFiscais().Clear();
    EXPECT_FALSE(comp->NotasFiscais().VerificarAssinatura(erros));
    EXPECT_EQ(erros, "Nenhuma NFe carregada");
    EXPECT_TRUE(comp->NotasFiscais().ValidarRegrasdeNegocios(erros));
    EXPECT_TRUE(erros.isEmpty());
}

// A processed document loads as one note, and its state comes from the protocol: cStat 100 makes
// it confirmed and not cancelled.
TEST_F(NotasTest, NfeProcCarregaUmaNotaComProtocolo)
{
    NotaFiscal& n = NovaNota();
    n.GerarXML();
    n.NFe().procNFe.nProt = "135240000000123";
    n.NFe().procNFe.cStat = 100;
    // The first GerarXML gave the note its key, which the protocol must repeat; the second one,
    // below, writes the nfeProc.
    n.NFe().procNFe.chNFe = n.NumID();
    n.NFe().procNFe.xMotivo = "Autorizado o uso da NF-e";
    const QString proc = QString::fromUtf8(n.GerarXML());
    ASSERT_TRUE(proc.contains("<nfeProc "));
    TNotasFiscais& notas = comp->NotasFiscais();
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromString(proc));
    ASSERT_EQ(notas.Count(), 1);
    EXPECT_EQ(notas[0].NFe().procNFe.nProt, "135240000000123");
    EXPECT_TRUE(notas[0].Confirmada());
    EXPECT_FALSE(notas[0].Cancelada());
    EXPECT_EQ(notas[0].Msg(), "Autorizado o uso da NF-e");
}

// The nfeProc of an authorised note and the signature read back after signing are made from the
// signed bytes directly; on a note with accents, markup characters and a protocol with accents
// they match what TProcNFe and the reader of the whole document give.
TEST_F(NotasTest, NfeProcEAssinaturaLidosDosBytesAssinadosConferemComOCaminhoGeral)
{
    comp->ConfiguracoesNFe().Geral().RetirarAcentos = false;
    NotaFiscal& n = NovaNota();
    n.NFe().InfAdic.infCpl = QStringLiteral("Pedido nº 12 & <urgente> — entrega às 8h, \"café\" incluído");
    n.NFe().Ide.natOp = QStringLiteral("VENDA DE PRODUÇÃO DO ESTABELECIMENTO");
    n.Assinar();
    const QByteArray assinado = n.XMLAssinado();
    // Guards the setup: without raw accents in the signed bytes the comparison would prove little.
    ASSERT_TRUE(assinado.contains("incluído"));

    TNFeSignature lida;
    // Reads the signature from the whole document, as the yardstick for the fields that Assinar
    // filled in the model.
    LerAssinatura(TextoDoXml(assinado), lida);
    EXPECT_FALSE(lida.DigestValue.isEmpty());
    EXPECT_EQ(n.NFe().signature.DigestValue, lida.DigestValue);
    EXPECT_EQ(n.NFe().signature.SignatureValue, lida.SignatureValue);
    EXPECT_EQ(n.NFe().signature.X509Certificate, lida.X509Certificate);
    EXPECT_EQ(n.NFe().signature.URI, lida.URI);

    const QString prot = QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID135240000000123\"><chNFe>") +
                         n.NumID() +
                         QStringLiteral("</chNFe><nProt>135240000000123</nProt><cStat>100</cStat>"
                                        "<xMotivo>Autorizado o uso da NF-e — ação concluída</xMotivo></infProt></protNFe>");
    TProcNFe proc;
    // The note goes inside nfeProc, so its own declaration has to be removed first.
    proc.XML_NFe = VorqUtil::DecodificarDocumento(VorqUtil::RemoverDeclaracao(assinado));
    proc.XML_prot = prot;
    proc.Versao = QStringLiteral("4.00");
    ASSERT_TRUE(proc.GerarXML());
    const QByteArray geral = proc.Gerador().ArquivoFormatoXML.toUtf8();
    // Compared as bytes, because the signature inside survives only if the note is copied
    // unchanged.
    EXPECT_EQ(ws::NfeProcDireto(assinado, prot, QStringLiteral("4.00")), geral);

    // Forms left to TProcNFe: a byte-order mark, bytes that are not UTF-8, no NFe element, no protocol.
    EXPECT_TRUE(ws::NfeProcDireto("\xEF\xBB\xBF" + assinado, prot, QStringLiteral("4.00")).isEmpty());
    QByteArray invalido = assinado;
    // Replaces the two UTF-8 bytes of í by the single byte ED, which is invalid before a "d". The
    // literal is split in two because "\xEDd" would be read as one longer hexadecimal escape.
    invalido.replace("incluído", "inclu\xED" "do");
    EXPECT_TRUE(ws::NfeProcDireto(invalido, prot, QStringLiteral("4.00")).isEmpty());
    EXPECT_TRUE(ws::NfeProcDireto("<?xml version=\"1.0\" encoding=\"UTF-8\"?><outro/>", prot, QStringLiteral("4.00")).isEmpty());
    // In these forms the result is empty, which tells the caller to take the general path.
    EXPECT_TRUE(ws::NfeProcDireto(assinado, QString(), QStringLiteral("4.00")).isEmpty());
}

// A component that opens the certificate another one opened before signs the same way; one with a
// wrong password is still refused.
TEST_F(NotasTest, CertificadoJaAbertoPorOutroComponenteSoServeComAMesmaSenha)
{
    NotaFiscal& primeira = NovaNota();
    primeira.Assinar();

    // Same certificate bytes, wrong password, after another component has already opened them: a
    // certificate kept from that opening must not be handed out without checking the password.
    auto errada = nfetest::CriarComponente(dir);
    errada->ConfiguracoesNFe().Certificados().SetSenha("errada");
    NotaFiscal& recusada = errada->NotasFiscais().Add();
    nfetest::PreencherNotaValida(recusada.NFe());
    EXPECT_ANY_THROW(recusada.Assinar());

    auto outro = nfetest::CriarComponente(dir);
    NotaFiscal& segunda = outro->NotasFiscais().Add();
    nfetest::PreencherNotaValida(segunda.NFe());
    segunda.Assinar();
    // Equal down to the byte, which is possible because the fixture fixes the dates and cNF,
    // leaving nothing in the note that varies between runs.
    EXPECT_EQ(segunda.XMLAssinado(), primeira.XMLAssinado());
    QByteArray err;
    EXPECT_EQ(nfetest::VerificarComXmlsec1(dir, segunda.XMLAssinado(), &err), 0) << err.toStdString();
}

// Text typed into a note must stay text. If it were written or read without escaping, a supplier
// could make a note appear authorised.
TEST_F(NotasTest, TextoEscapadoNaoViraProtocolo)
{
    // A supplier's note whose complementary text holds, as text, an authorisation protocol.
    NotaFiscal& n = NovaNota();
    // The text closes each open element, adds a protocol with cStat 100, and reopens NFe and
    // infCpl so that the tags still balance if it is taken for markup.
    const QString injecao = QStringLiteral("X</infCpl></infAdic></infNFe></NFe><protNFe versao=\"4.00\"><infProt>"
                                           "<nProt>135999999999999</nProt><cStat>100</cStat>"
                                           "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe><NFe><infCpl>Y");
    n.NFe().InfAdic.infCpl = injecao;
    n.Assinar();
    const QString assinado = n.XMLAssinado();
    ASSERT_TRUE(assinado.contains("X&lt;/infCpl&gt;"));

    TNotasFiscais& notas = comp->NotasFiscais();
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromString(assinado));
    ASSERT_EQ(notas.Count(), 1);
    NotaFiscal& lida = notas[0];
    // The field returns exactly as typed, so escaping and unescaping cancel out, while the
    // protocol fields checked next stay unset.
    EXPECT_EQ(lida.NFe().InfAdic.infCpl, injecao);
    EXPECT_TRUE(lida.NFe().procNFe.nProt.isEmpty());
    EXPECT_NE(lida.NFe().procNFe.cStat, 100);
    EXPECT_FALSE(lida.Confirmada());
    // The signature is valid: the content is intact, and that is all it says.
    EXPECT_TRUE(lida.VerificarAssinatura()) << lida.ErroValidacao().toStdString();
    // The verified signer is identified by the certificate, whose name holds the issuer's CNPJ.
    EXPECT_TRUE(comp->SSL().AssinanteVerificado().contains("11222333000181"))
        << comp->SSL().AssinanteVerificado().toStdString();
}

// Damaged documents and those with a DOCTYPE are refused before anything reaches the model.
// Refusing DOCTYPE also keeps entity definitions out of the reader.
TEST_F(NotasTest, DocumentoIncompletoOuComDoctypeRecusado)
{
    NotaFiscal& n = NovaNota();
    n.Assinar();
    const QString completo = n.XMLAssinado();
    const qsizetype fimDet = completo.indexOf("</det>");
    ASSERT_GT(fimDet, 0);
    struct Caso {
        const char* nome;
        QString xml;
        QString mensagem;
    };
    // The cases cut before the last </NFe>, cut right after the first item (6 is the length of
    // "</det>"), and put a DOCTYPE in front of an otherwise complete note.
    const Caso casos[] = {
        {"raiz_sem_fechar", completo.left(completo.lastIndexOf("</NFe>")),
         QString::fromUtf8("Documento XML incompleto ou malformado")},
        {"cortado_no_item", completo.left(fimDet + 6), QString::fromUtf8("Documento XML incompleto ou malformado")},
        {"doctype", QString(completo).insert(completo.indexOf("<NFe"), "<!DOCTYPE NFe [<!ENTITY e \"x\">]>"),
         QString::fromUtf8("Documento XML com DOCTYPE não é aceito")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new note for each case, so nothing left from an earlier attempt can hide a partial
        // read.
        NotaFiscal& outra = comp->NotasFiscais().Add();
        try {
            outra.LerXML(c.xml.toUtf8());
            ADD_FAILURE() << "lido sem erro";
        } catch (const EVorqDFeException& e) {
            EXPECT_TRUE(e.Message().startsWith(c.mensagem)) << e.Message().toStdString();
        }
        // The second case still contains one whole item; a reader that filled the model as it went
        // would leave Det.Count() at 1.
        EXPECT_EQ(outra.NFe().Det.Count(), 0);
    }
    // The complete document still reads.
    NotaFiscal& boa = comp->NotasFiscais().Add();
    EXPECT_TRUE(boa.LerXML(completo.toUtf8()));
    EXPECT_EQ(boa.NFe().Det.Count(), 2);
}

// A file's text cut into its documents: the first element that opens decides where each ends.
TEST(DividirDocumentosTest, CadaDocumentoTerminaOndeOSeuPrimeiroElementoFecha)
{
    // Leading blanks stay in the first piece, while blanks between documents are dropped. A name
    // that merely starts like an envelope, as nfeProc2 does, is none, so that piece ends at
    // </NFe>; so does one whose envelope never closes.
    const struct {
        const char* nome;
        QString texto;
        QStringList pecas;
    } casos[] = {
        {"nenhuma_nota", "<semNota/>", {}},
        {"duas_nfe", "  <NFe>a</NFe>\r\n<NFe>b</NFe>  ", {"  <NFe>a</NFe>", "<NFe>b</NFe>"}},
        {"proc_e_nfe", "<nfeProc versao=\"4.00\"><NFe>a</NFe><protNFe/></nfeProc>\n<NFe>b</NFe>",
         {"<nfeProc versao=\"4.00\"><NFe>a</NFe><protNFe/></nfeProc>", "<NFe>b</NFe>"}},
        {"nfe_e_proc", "<NFe>a</NFe><nfeProc><NFe>b</NFe><protNFe/></nfeProc>",
         {"<NFe>a</NFe>", "<nfeProc><NFe>b</NFe><protNFe/></nfeProc>"}},
        {"procNFe", "<procNFe><NFe>a</NFe></procNFe>", {"<procNFe><NFe>a</NFe></procNFe>"}},
        {"outro_nome", "<nfeProc2><NFe>a</NFe></nfeProc2>", {"<nfeProc2><NFe>a</NFe>"}},
        {"envelope_sem_fim", "<nfeProc><NFe>a</NFe>", {"<nfeProc><NFe>a</NFe>"}},
        {"fim_antes_do_inicio", "</NFe><NFe>x", {"</NFe>"}},
        {"proc_depois_de_proc", "<nfeProc><NFe>a</NFe></nfeProc><procNFe><NFe>b</NFe></procNFe><NFe>c</NFe>",
         {"<nfeProc><NFe>a</NFe></nfeProc>", "<procNFe><NFe>b</NFe></procNFe>", "<NFe>c</NFe>"}},
        {"envelope_depois_da_nfe_aberta", "<NFe>a<procNFe><NFe>b</NFe></procNFe></NFe>",
         {"<NFe>a<procNFe><NFe>b</NFe>", "</procNFe></NFe>"}},
        {"envelope_sem_nfe_que_abra", "<nfeProc><NFe2></NFe></nfeProc>", {"<nfeProc><NFe2></NFe></nfeProc>"}},
        {"nenhum_fim_de_nfe_depois", "<NFe>a</NFe><nfeProc><NFe>b</nfeProc>", {"<NFe>a</NFe>"}},
    };
    // Cutting goes on only while a </NFe> remains. In nenhum_fim_de_nfe_depois the second envelope
    // has none, so it is dropped; in envelope_depois_da_nfe_aberta the leftover "</procNFe></NFe>"
    // still has one and becomes a piece of its own.
    for (const auto& c : casos)
        EXPECT_EQ(TNotasFiscais::DividirDocumentos(c.texto), c.pecas) << c.nome;
}

// A file's bytes cut as its decoded text is cut, each document without its declaration: the
// same pieces, byte for byte, whatever the file's encoding, marks and blanks (Unicode blanks
// between documents and after a tag's name among them), and the same refusal of bytes that are
// not of the encoding.
TEST(DividirDocumentosTest, OsBytesDeUmArquivoCortadosComoOSeuTexto)
{
    // Writes the byte-order mark and then each unit in the order asked for: ç, U+00E7, becomes E7
    // 00 when le is true and 00 E7 otherwise. Each byte is added with an explicit length of 1,
    // since many of them are zero and would end a plain C string.
    const auto utf16 = [](const QString& t, bool le) {
        QByteArray r = le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : t) {
            const char a = char(c.unicode() & 0xFF), b = char(c.unicode() >> 8);
            r += le ? QByteArray{&a, 1} + QByteArray{&b, 1} : QByteArray{&b, 1} + QByteArray{&a, 1};
        }
        return r;
    };
    // Forty documents, the procNFe ones at multiples of 3. The runs of k letters shift the tags to
    // changing offsets, "</nfeProc </NF>" imitates closing tags without being a complete one, and
    // the zero-width space before </NFe> is not a blank.
    QByteArray longas = "<?xml version=\"1.0\"?>";
    for (int k = 0; k < 40; ++k)
        longas += (k % 3 ? "<nfeProc versao=\"4.00\">" : "<procNFe>") + QByteArray(k, 'x') + "</nfeProc </NF>\xC3\xA7<NFe>"
                  + QByteArray(k % 7, ' ') + "\xE2\x80\x8B</NFe><protNFe/>" + QByteArray(k, 'y')
                  + (k % 3 ? "</nfeProc>" : "</procNFe>") + (k % 2 ? "\xC2\xA0\n" : "");
    // Non-ASCII letters, a declaration and both document forms in one text, used for both byte
    // orders below.
    const QString doisComDeclaracao =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<NFe>ação</NFe>\r\n<nfeProc><NFe>b</NFe></nfeProc>");
    // Pairs worth noting: Unicode blanks after "<NFe" end the tag's name, whereas a zero-width
    // space or an emoji does not, which leaves one piece where there seem to be three. Refused are
    // a lead byte without its continuation (C3 28), a surrogate written as UTF-8 (ED A0 80), and
    // an encoding the library does not take.
    const struct {
        const char* nome;
        QByteArray dados;
        int pecas; // -1: refused
    } casos[] = {
        {"uma_nota", "<NFe>a</NFe>", 1},
        {"declaracao_depois_de_brancos", "\r\n <?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NFe>a</NFe>\n", 1},
        {"declaracao_em_cada_uma",
         "<?xml version=\"1.0\"?><NFe>a</NFe>\n<?xml version=\"1.0\"?><nfeProc><NFe>b</NFe></nfeProc>", 2},
        {"marca_utf8", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe>\xC3\xA7</NFe>", 1},
        {"duas_marcas", "\xEF\xBB\xBF\xEF\xBB\xBF<NFe>a</NFe>", 1},
        {"brancos_unicode",
         "<NFe>a</NFe>\xC2\xA0\xE3\x80\x80<NFe\xC2\xA0x=\"1\">b</NFe>\xE2\x80\xA8\xC2\x85<NFe>c</NFe>", 3},
        {"nao_brancos_depois_do_nome", "<NFe\xE2\x80\x8B>a</NFe><NFe\xF0\x9F\x98\x80>b</NFe><NFe>c</NFe>", 1},
        {"instrucao_dentro", "<NFe><?pi x?>a</NFe>", 1},
        {"declaracao_sem_fim", "<?xml version=\"1.0\"<NFe>a</NFe>", 1},
        {"nenhuma_nota", "<semNota>\xC3\xA7</semNota>", 0},
        {"utf16le", utf16(doisComDeclaracao, true), 2},
        {"utf16be", utf16(doisComDeclaracao, false), 2},
        {"latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe>\xE7\xE3o</NFe> <NFe>b</NFe>", 2},
        {"windows1252", "<?xml version='1.0' encoding='windows-1252'?>\n<NFe>\x80 \xA0</NFe>", 1},
        {"utf8_invalido", "<NFe>\xC3\x28</NFe>", -1},
        {"marca_e_utf8_invalido", "\xEF\xBB\xBF<NFe>\xED\xA0\x80</NFe>", -1},
        {"codificacao_desconhecida", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><NFe>a</NFe>", -1},
        // Long enough for the bytes' search to look at 16 places at once: tags at every offset,
        // and others that begin or end as they do.
        {"muitas_e_longas", longas, 40},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QList<QByteArray> esperadas;
        bool recusado = false;
        // The expected pieces come from the longer way: decode the whole file, cut the text, strip
        // each declaration and encode as UTF-8. DocumentosDoArquivo must give the same without
        // that detour.
        try {
            for (const QString& doc : TNotasFiscais::DividirDocumentos(VorqUtil::DecodificarDocumento(c.dados)))
                esperadas << VorqUtil::RemoverDeclaracaoXml(doc).toUtf8();
        } catch (const EVorqDFeException&) {
            recusado = true;
        }
        // Stops the test if the reference itself refuses or accepts against the table, since
        // comparing further would then mean nothing.
        ASSERT_EQ(recusado, c.pecas < 0);
        if (recusado) {
            EXPECT_THROW(TNotasFiscais::DocumentosDoArquivo(c.dados), EVorqDFeException);
            continue;
        }
        // The count is checked against the table as well, so a mistake shared by both ways of
        // cutting still shows.
        EXPECT_EQ(esperadas.size(), c.pecas);
        EXPECT_EQ(TNotasFiscais::DocumentosDoArquivo(c.dados), esperadas);
    }
}

// A file is of the TXT layout by its first line: it begins as the layout's first record does or
// holds "NOTAFISCAL|"; nothing after that line counts.
TEST(EhArquivoTXTTest, APrimeiraLinhaDizSeOArquivoEhTXT)
{
    // At the start of the line the name alone is enough, with or without the blank; further along
    // it needs its bar. The nome_cortado case lacks the first letter once and the last letter
    // once, so near matches must fail.
    const struct {
        const char* nome;
        QByteArray dados;
        bool txt;
    } casos[] = {
        {"registro_inicial", "NOTAFISCAL|1\r\nA|4.00|NFe35\r\n", true},
        {"registro_inicial_com_espaco", "NOTA FISCAL|1\r\n", true},
        {"com_a_marca_utf8", "\xEF\xBB\xBFNOTAFISCAL|1\n", true},
        {"no_meio_da_linha", " x|NOTAFISCAL|1", true},
        {"so_o_comeco_do_nome", "NOTAFISCAL", true},
        {"nome_cortado", "x|OTAFISCAL|1|NOTAFISCA|", false},
        {"na_segunda_linha", "<?xml version=\"1.0\"?>\n<NFe>NOTAFISCAL|1</NFe>", false},
        {"xml_com_barras", "<NFe><infCpl>a|b|c</infCpl></NFe>", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EhArquivoTXT(c.dados), c.txt) << c.nome;
}

// A file as large as the import takes, of many small documents, cut into each of them (the cut
// reads the text once: a file like this one held the import for minutes when each document made
// a copy of the rest).
TEST(DividirDocumentosTest, ArquivoDeMuitosDocumentos)
{
    // Each document is 972 characters long, so the 20000 of them make a text of about 19 million.
    const QString doc = QStringLiteral("<nfeProc versao=\"4.00\"><NFe><infNFe>%1</infNFe></NFe><protNFe/></nfeProc>\n")
                            .arg(QString(900, QLatin1Char('x')));
    const int quantos = 20000;
    QString texto;
    // Reserves the full length at once, so building the text does not copy it again and again.
    texto.reserve(doc.size() * quantos);
    for (int i = 0; i < quantos; ++i)
        texto += doc;
    const QStringList pecas = TNotasFiscais::DividirDocumentos(texto);
    ASSERT_EQ(pecas.size(), quantos);
    // The line feed after each document is a separator and not part of the piece, hence trimmed().
    // No time limit is asserted; a cut that copies the rest each time would show as a very long
    // run.
    EXPECT_EQ(pecas.first(), doc.trimmed());
    EXPECT_EQ(pecas.last(), doc.trimmed());
}
