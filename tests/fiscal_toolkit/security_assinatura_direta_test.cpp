// The direct way of the xmlsec back-end (libxml2 C14N + OpenSSL) against xmlsec itself: the same
// bytes when signing, the same verdict and message when verifying, on every document kind the
// system signs and on altered documents.
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/security/dfe_xmlsec.h"
#include "nota_assinatura_fixture.h"
#include "support/test_certs.h"
#include "support/test_support.h"

#include <QString>
#include <vector>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

using namespace vorq;

namespace {

using namespace assinatura_fixture;

TDFeSSLXmlSignXmlSec& assinador(TDFeSSL& ssl)
{
    return dynamic_cast<TDFeSSLXmlSignXmlSec&>(ssl.SSLXmlSignClass());
}

struct AssinaturaDiretaTest : ::testing::Test {
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    zeltest::TempDir dir;
    TDFeSSL direta, soXmlSec;
    void SetUp() override
    {
        for (TDFeSSL* s : {&direta, &soXmlSec}) {
            s->SetSSLCryptLib(cryOpenSSL);
            s->SetSSLXmlSignLib(xsXmlSec);
            s->SetDadosPFX(certs.empresa.pfx);
            s->SetSenha(certs.senha);
        }
        assinador(soXmlSec).SetViaDireta(false);
    }
    quint64 usosDiretos() { return assinador(direta).UsosViaDireta(); }
    int xmlsec1(const QByteArray& xml, const QString& elemento, QByteArray* err)
    {
        dir.write("assinado.xml", xml);
        return zeltest::runProgram("xmlsec1",
                                   {"--verify", "--trusted-pem", zeltest::gravarCA(dir.path()), "--id-attr:Id",
                                    elemento, dir.file("assinado.xml")},
                                   nullptr, {}, err);
    }
    QByteArray notaAssinada()
    {
        const QByteArray xml = kDecl + "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe
                               + "\" versao=\"4.00\"><ide><cUF>35</cUF><nNF>1</nNF></ide>"
                                 "<emit><CNPJ>11222333000181</CNPJ><xNome>A &amp; B</xNome></emit></infNFe></NFe>";
        return direta.Assinar(xml, "NFe", "infNFe");
    }
};

} // namespace

TEST_F(AssinaturaDiretaTest, MesmosBytesQueOXmlSecEmCadaTipoDeDocumento)
{
    struct Caso {
        const char* nome;
        QByteArray xml;
        const char* docElement;
        const char* infElement;
        bool direto;   // taken by the direct way
        bool valido;   // the signed output verifies
        QString xmlsec1; // node for the command-line check, empty for none
        const char* erro = ""; // the message of a refusal, when it matters
    };
    const QString nfe = QString::fromUtf8(kNs) + QStringLiteral(":infNFe");
    const QString evento = QString::fromUtf8(kNs) + QStringLiteral(":infEvento");
    const QByteArray infEvento = "<infEvento Id=\"ID1101113524031122233300018155001000000001100000001701\">"
                                 "<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><detEvento versao=\"1.00\">"
                                 "<descEvento>Cancelamento</descEvento><xJust>Nota emitida com erro</xJust>"
                                 "</detEvento></infEvento>";
    const Caso casos[] = {
        // Signed as xmlsec signs it; refused when checked, for the comment and CDATA inside.
        {"nota com escapes, CDATA e comentario",
         kDecl + "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe + "\" versao=\"4.00\"><ide><cUF>35</cUF>"
             + "<natOp>VENDA</natOp></ide>" + kEmit + "<det nItem=\"1\"><prod><xProd>A &amp; B &lt;C&gt; \"D\" 'E' "
             + QString::fromUtf8("Ação Çé").toUtf8() + "</xProd><vProd>10.00</vProd></prod></det>"
             + "<obs xCampo=\"a&quot;b&#10;c\"></obs><infAdic><infCpl><![CDATA[x<y & z]]></infCpl></infAdic>"
             + "<!-- fora da assinatura --></infNFe></NFe>",
         "NFe", "infNFe", true, false, nfe,
         "Erro: O elemento <infNFe> assinado contém comentário, instrução de processamento ou seção CDATA"},
        {"namespaces desfeitos e atributos fora de ordem",
         kDecl + "<NFe xmlns=\"" + kNs + "\"><infNFe versao=\"4.00\" Id=\"" + kIdNFe + "\">" + kEmit + "<a xmlns=\"\"><b z=\"1\" "
             + "a=\"2\" m=\"&lt;&amp;&gt;&#9;&#10;&#13;\"/></a><c xmlns=\"urn:y\"><d xmlns=\"urn:y\">&#13;&gt;</d></c>"
             + "<e xmlns=\"" + kNs + "\">x</e></infNFe></NFe>",
         "NFe", "infNFe", true, true, nfe},
        {"evento", kDecl + "<evento versao=\"1.00\" xmlns=\"" + kNs + "\">" + infEvento + "</evento>", "evento",
         "infEvento", true, true, evento},
        {"inutilizacao",
         kDecl + "<inutNFe versao=\"4.00\" xmlns=\"" + kNs + "\"><infInut Id=\"ID35241122233300018155001000000001000000010\">"
             + "<tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ>" + kCNPJ + "<nNFIni>1</nNFIni><nNFFin>10</nNFFin>"
             + "<xJust>Falha no sistema emissor</xJust></infInut></inutNFe>",
         "inutNFe", "infInut", true, true, QString::fromUtf8(kNs) + QStringLiteral(":infInut")},
        {"nota com prefixos e xml:lang herdados",
         kDecl + "<NFe xmlns=\"" + kNs + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
             + "xml:lang=\"pt-BR\"><infNFe Id=\"" + kIdNFe + "\" versao=\"4.00\"><ide><cUF>35</cUF></ide>" + kEmit
             + "</infNFe></NFe>",
         "NFe", "infNFe", true, true, nfe},
        {"elemento assinado na raiz", kDecl + "<evento Id=\"ID1101\"><a>1</a><b/></evento>", "evento", "evento",
         true, true, QStringLiteral("evento")},
        // Line breaks are dropped after signing (both ways alike), which spoils the signature.
        {"nota em linhas", kDecl + "<NFe xmlns=\"" + kNs + "\">\n  <infNFe Id=\"" + kIdNFe + "\">\n    <ide/>\n  </infNFe>\n</NFe>",
         "NFe", "infNFe", true, false, QString()},
        {"sem declaracao", "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe + "\"><ide/>" + kEmit + "</infNFe></NFe>", "NFe",
         "infNFe", true, true, QString()},
        // Outside the direct way's shape: the xmlsec way signs them.
        {"instrucao sem declaracao", "<NFe xmlns=\"" + kNs + "\"><?pi x?><infNFe Id=\"" + kIdNFe + "\"><ide/>" + kEmit + "</infNFe></NFe>",
         "NFe", "infNFe", false, true, QString()},
        {"declaracao latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe xmlns=\"" + kNs + "\"><infNFe Id=\""
                                   + kIdNFe + "\"><emit><CNPJ>11222333000181</CNPJ><xNome>A\xe7\xe3o</xNome></emit></infNFe></NFe>",
         "NFe", "infNFe", false, true, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const quint64 antes = usosDiretos();
        const QByteArray r1 = direta.Assinar(c.xml, c.docElement, c.infElement);
        EXPECT_EQ(usosDiretos() - antes, c.direto ? 1u : 0u);
        const QByteArray r2 = soXmlSec.Assinar(c.xml, c.docElement, c.infElement);
        EXPECT_EQ(r1, r2);
        QString m1, m2;
        EXPECT_EQ(soXmlSec.VerificarAssinatura(r1, m1, c.infElement), c.valido) << m1.toStdString();
        EXPECT_EQ(direta.VerificarAssinatura(r2, m2, c.infElement), c.valido) << m2.toStdString();
        EXPECT_EQ(m1, m2);
        if (*c.erro)
            EXPECT_EQ(m1, QString::fromUtf8(c.erro));
        if (c.valido)
            EXPECT_TRUE(direta.AssinanteVerificado().contains("EMPRESA X:11222333000181"));
        if (!c.xmlsec1.isEmpty()) {
            QByteArray err;
            EXPECT_EQ(xmlsec1(r1, c.xmlsec1, &err), 0) << err.toStdString();
        }
    }
}

// The signed text is put together from the note's bytes when libxml2 would write them back
// unchanged, and dumped otherwise: each of these writing variants comes out as from xmlsec.
TEST_F(AssinaturaDiretaTest, VariantesDeEscritaSaemComoDoXmlSec)
{
    const QByteArray abre = "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe + "\" versao=\"4.00\">" + kEmit;
    const QByteArray fecha = "</infNFe></NFe>";
    const QByteArray internos[] = {
        "<a>1</a>", "<a/>", "<a />", "<a></a>", "<a b='1'>x</a>", "<a b=\"1\"  c=\"2\">x</a>", "<a\tb=\"1\">x</a>",
        "<a b=\"1\" xmlns:x=\"urn:x\">x</a>", "<a xmlns:x=\"urn:x\" b=\"1\">x</a>", "<a>x &gt; y</a>", "<a>x > y</a>",
        "<a>&amp;&lt;</a>", "<a>&quot;&apos;</a>", "<a>&#65;</a>", "<a>\"'</a>", "<a>linha\nlinha</a>",
        "<a>linha\r\nlinha</a>", "<a>\n</a>\n<b>2</b>", "<!-- c --><a>1</a>", "<a><![CDATA[<x> & y]]></a>",
        "<a b=\"&amp;\">x</a>", "<a b=\"x>y\">x</a>", "<a b=\"\xc3\xa7\">\xc3\xa3o</a>",
    };
    struct Caso {
        QByteArray xml;
        const char* nome;
        bool direto = true; // a declaration in apostrophes is not read as UTF-8: the xmlsec way
    };
    std::vector<Caso> casos;
    for (const QByteArray& i : internos)
        casos.push_back({kDecl + abre + i + fecha, i.constData()});
    casos.push_back({"<?xml version=\"1.0\" encoding=\"utf-8\"?>" + abre + fecha, "declaracao minuscula"});
    casos.push_back({"<?xml version='1.0' encoding='UTF-8'?>" + abre + fecha, "declaracao com apostrofos", false});
    casos.push_back({"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>" + abre + fecha, "standalone"});
    casos.push_back({kDecl + "\n" + abre + "<a/>" + fecha + "\n", "quebras fora da raiz"});
    casos.push_back({kDecl + " " + abre + "<a/>" + fecha, "espaco antes da raiz"});
    casos.push_back({abre + "<a/>" + fecha + "\n", "sem declaracao"});
    casos.push_back({kDecl + abre + "<a/>" + fecha + "<!-- fim -->", "comentario depois da raiz"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const quint64 antes = usosDiretos();
        const QByteArray r1 = direta.Assinar(c.xml, "NFe", "infNFe");
        EXPECT_EQ(usosDiretos(), antes + (c.direto ? 1 : 0));
        EXPECT_EQ(r1, soXmlSec.Assinar(c.xml, "NFe", "infNFe"));
        QString msg;
        const bool valido = soXmlSec.VerificarAssinatura(r1, msg, "infNFe");
        // A comment or CDATA inside the signed element is refused; line breaks are dropped after
        // signing, which spoils the signature.
        const QByteArray dentro = c.xml.mid(c.xml.indexOf("<infNFe"), c.xml.indexOf("</infNFe>") - c.xml.indexOf("<infNFe"));
        if (dentro.contains("<!--") || dentro.contains("<![CDATA["))
            EXPECT_EQ(msg, QString::fromUtf8(
                               "Erro: O elemento <infNFe> assinado contém comentário, instrução de processamento ou seção CDATA"));
        else
            EXPECT_TRUE(valido || c.xml.contains('\n') || c.xml.contains('\r')) << msg.toStdString();
    }
}

// Signed notes and events go into their batches as they are; each is checked inside the batch.
TEST_F(AssinaturaDiretaTest, ElementosAssinadosDentroDoLote)
{
    const QByteArray nota = notaAssinada().mid(kDecl.size());
    const QByteArray evento = direta
                                  .Assinar(kDecl + "<evento versao=\"1.00\" xmlns=\"" + kNs + "\"><infEvento Id=\"ID1101\">"
                                               + "<tpAmb>2</tpAmb>" + kCNPJ + "</infEvento></evento>",
                                           "evento", "infEvento")
                                  .mid(kDecl.size());
    struct Caso {
        const char* nome;
        QByteArray xml;
        const char* infElement;
        bool valido;
    };
    const Caso casos[] = {
        {"lote de notas", kDecl + "<enviNFe xmlns=\"" + kNs + "\" versao=\"4.00\"><idLote>7</idLote><indSinc>1</indSinc>"
                              + nota + "</enviNFe>",
         "infNFe", true},
        {"lote de eventos", kDecl + "<envEvento versao=\"1.00\" xmlns=\"" + kNs + "\"><idLote>1</idLote>" + evento
                                + "</envEvento>",
         "infEvento", true},
        // Inclusive C14N takes the batch's namespace declarations into the signed element.
        {"lote com outro namespace", kDecl + "<enviNFe xmlns=\"" + kNs + "\" xmlns:x=\"urn:x\">" + nota + "</enviNFe>",
         "infNFe", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const quint64 antes = usosDiretos();
        QString m1, m2;
        EXPECT_EQ(direta.VerificarAssinatura(c.xml, m1, c.infElement), c.valido) << m1.toStdString();
        EXPECT_EQ(usosDiretos(), antes + 1);
        EXPECT_EQ(soXmlSec.VerificarAssinatura(c.xml, m2, c.infElement), c.valido) << m2.toStdString();
        EXPECT_EQ(m1, m2);
    }
}

// Each change of a signed note is judged alike by both ways, with the same message.
TEST_F(AssinaturaDiretaTest, AlteracoesJulgadasComoOXmlSec)
{
    const QByteArray assinado = notaAssinada();
    ASSERT_TRUE(assinado.contains("</infNFe><Signature"));
    const auto entre = [&](const QByteArray& a, const QByteArray& b) {
        const qsizetype i = assinado.indexOf(a) + a.size();
        return assinado.mid(i, assinado.indexOf(b, i) - i);
    };
    const QByteArray digest = entre("<DigestValue>", "</DigestValue>");
    const QByteArray valor = entre("<SignatureValue>", "</SignatureValue>");
    QByteArray valorTrocado = valor;
    valorTrocado[10] = valorTrocado[10] == 'A' ? 'B' : 'A';
    QByteArray digestTrocado = digest;
    digestTrocado[3] = digestTrocado[3] == 'A' ? 'B' : 'A';
    QByteArray valorQuebrado = valor;
    valorQuebrado.insert(64, "\n ");
    const QByteArray rsaSha1 = "xmldsig#rsa-sha1";
    const QByteArray c14n = "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>";

    struct Caso {
        const char* nome;
        QByteArray de, para;
        bool valido;
    };
    const Caso casos[] = {
        {"intacto", "", "", true},
        {"texto", "<nNF>1</nNF>", "<nNF>2</nNF>", false},
        // Outside the canonical form, and read by text readers: refused.
        {"comentario no elemento assinado", "<ide>", "<!-- nota --><ide>", false},
        {"comentario com campo no elemento assinado", "<nNF>", "<!--<nNF>999999</nNF>--><nNF>", false},
        {"instrucao no elemento assinado", "<ide>", "<?x <nNF>2</nNF>?><ide>", false},
        {"CDATA no elemento assinado", "A &amp; B", "<![CDATA[A & B]]>", false},
        {"comentario fora do elemento assinado", "</infNFe>", "</infNFe><!-- <nNF>2</nNF> -->", true},
        {"referencia de caractere", "<cUF>35</cUF>", "<cUF>&#51;5</cUF>", true},
        {"espaco entre elementos", "<ide>", " <ide>", false},
        {"atributo novo", "<ide>", "<ide a=\"1\">", false},
        {"namespace herdado", "<NFe xmlns=\"", "<NFe xmlns:x=\"urn:x\" xmlns=\"", false},
        {"xml:lang herdado", "<NFe ", "<NFe xml:lang=\"pt\" ", false},
        {"assinatura dentro do elemento", "</infNFe>", "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/></infNFe>", false},
        {"valor de digest", digest, digestTrocado, false},
        {"valor da assinatura", valor, valorTrocado, false},
        {"valor da assinatura em linhas", valor, valorQuebrado, true},
        {"valor da assinatura curto", valor, valor.left(valor.size() - 8), false},
        {"valor da assinatura que nao e base64", valor, "@@@@" + valor.mid(4), false},
        {"algoritmo de assinatura", rsaSha1, "xmldsig#hmac-sha1", false},
        {"algoritmo de assinatura sha256", "http://www.w3.org/2000/09/xmldsig#rsa-sha1",
         "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", false},
        {"sem transformacao c14n", c14n, "", false},
        {"c14n com comentarios", c14n,
         "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315#WithComments\"/>", false},
        {"Object depois de KeyInfo", "</KeyInfo>", "</KeyInfo><Object>x</Object>", true},
        {"elemento estranho depois de KeyInfo", "</KeyInfo>", "</KeyInfo><Outro/>", false},
        {"Id no SignedInfo", "<SignedInfo>", "<SignedInfo Id=\"si\">", false},
        {"xml:id que sombreia o Id", "<ide>", "<ide><x xml:id=\"" + kIdNFe + "\"/>", false},
        {"certificado com a marca em minusculas", "X509Certificate>", "x509certificate>", true},
        {"certificado sem fecho", "</X509Certificate>", "", false},
        {"Id referido ausente", "Reference URI=\"#", "Reference URI=\"#X", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray x = assinado;
        if (!c.de.isEmpty()) {
            ASSERT_TRUE(x.contains(c.de));
            x.replace(c.de, c.para);
        }
        QString m1, m2;
        const bool v1 = direta.VerificarAssinatura(x, m1, "infNFe");
        const bool v2 = soXmlSec.VerificarAssinatura(x, m2, "infNFe");
        EXPECT_EQ(v1, c.valido) << m1.toStdString();
        EXPECT_EQ(v2, c.valido) << m2.toStdString();
        EXPECT_EQ(m1, m2);
        EXPECT_EQ(direta.AssinanteVerificado().isEmpty(), !v1);
    }
}

// A template the caller brings with SHA-256 is signed by xmlsec and checked the direct way.
TEST_F(AssinaturaDiretaTest, Sha256DeUmTemplateExistente)
{
    const QByteArray modelo =
        kDecl + "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe + "\"><ide><nNF>1</nNF></ide>" + kEmit + "</infNFe>"
        + ModeloSha256() + "</NFe>";
    const quint64 antes = usosDiretos();
    const QByteArray r = direta.Assinar(modelo, "NFe", "infNFe");
    EXPECT_EQ(usosDiretos(), antes); // a template of its own: the xmlsec way
    EXPECT_EQ(r, soXmlSec.Assinar(modelo, "NFe", "infNFe"));
    ASSERT_TRUE(r.contains("rsa-sha256"));
    QString msg;
    EXPECT_TRUE(direta.VerificarAssinatura(r, msg, "infNFe")) << msg.toStdString();
    EXPECT_EQ(usosDiretos(), antes + 1);
    QByteArray alterado = r;
    alterado.replace("<nNF>1</nNF>", "<nNF>2</nNF>");
    EXPECT_FALSE(direta.VerificarAssinatura(alterado, msg, "infNFe"));
    EXPECT_EQ(msg, QString::fromUtf8("Erro: Assinatura é inválida"));
    QByteArray err;
    EXPECT_EQ(xmlsec1(r, QString::fromUtf8(kNs) + QStringLiteral(":infNFe"), &err), 0) << err.toStdString();
}

namespace {

// A self-signed certificate as PKCS#12 (password "teste") with the holder in its subject's CN
// (ICP-Brasil writes "NAME:CNPJ") and, when given, an ICP-Brasil other-name (OID and value).
QByteArray CertificadoDe(const char* cn, const char* oid = nullptr, const char* valor = nullptr)
{
    EVP_PKEY* chave = EVP_RSA_gen(1024);
    X509* c = X509_new();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), 7);
    X509_gmtime_adj(X509_getm_notBefore(c), -86400);
    X509_gmtime_adj(X509_getm_notAfter(c), 86400L * 30);
    X509_set_pubkey(c, chave);
    X509_NAME* n = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(c, n);
    if (oid) {
        GENERAL_NAMES* nomes = sk_GENERAL_NAME_new_null();
        ASN1_OCTET_STRING* os = ASN1_OCTET_STRING_new();
        ASN1_OCTET_STRING_set(os, reinterpret_cast<const unsigned char*>(valor), int(strlen(valor)));
        ASN1_TYPE* tipo = ASN1_TYPE_new();
        ASN1_TYPE_set(tipo, V_ASN1_OCTET_STRING, os);
        GENERAL_NAME* g = GENERAL_NAME_new();
        GENERAL_NAME_set0_othername(g, OBJ_txt2obj(oid, 1), tipo);
        sk_GENERAL_NAME_push(nomes, g);
        X509_add1_ext_i2d(c, NID_subject_alt_name, nomes, 0, X509V3_ADD_DEFAULT);
        GENERAL_NAMES_free(nomes);
    }
    X509_sign(c, chave, EVP_sha256());
    PKCS12* p12 = PKCS12_create("teste", "c", chave, c, nullptr, 0, 0, 0, 0, 0);
    unsigned char* der = nullptr;
    const int tam = i2d_PKCS12(p12, &der);
    const QByteArray r(reinterpret_cast<const char*>(der), tam);
    OPENSSL_free(der);
    PKCS12_free(p12);
    X509_free(c);
    EVP_PKEY_free(chave);
    return r;
}

} // namespace

// A signature is valid only from a certificate of the document's issuer: the same CNPJ root (a
// branch signs for the company) or the same CPF. Each of the three ways of checking (from the
// bytes, on libxml2's tree, through xmlsec) says so, and says which failed.
TEST(AssinaturaDoEmitente, SoOCertificadoDoEmitenteTornaValida)
{
    const QByteArray empresa = zeltest::certificadosTeste().empresa.pfx;
    const QByteArray outraEmpresa = CertificadoDe("OUTRA EMPRESA:99888777000100");
    const QByteArray filial = CertificadoDe("FILIAL:11222333000262");
    const QByteArray semDocumento = CertificadoDe("SEM DOCUMENTO");
    // e-CPF: the CPF in the other-name 2.16.76.1.3.1, after the birth date
    const QByteArray produtor = CertificadoDe("PRODUTOR RURAL", "2.16.76.1.3.1", "01011970529982247250000000000");
    const QByteArray nota = kDecl + "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe + "\" versao=\"4.00\">"
                            + "<ide><nNF>1</nNF><NFref><refNF><CNPJ>99888777000100</CNPJ></refNF></NFref></ide>"
                            + "<emit><CNPJ>11.222.333/0001-81</CNPJ></emit><dest><CNPJ>99888777000100</CNPJ></dest>"
                            + "</infNFe></NFe>";
    const QByteArray notaDoProdutor = kDecl + "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe
                                      + "\" versao=\"4.00\"><emit><CPF>52998224725</CPF></emit></infNFe></NFe>";
    const QByteArray evento = kDecl + "<evento versao=\"1.00\" xmlns=\"" + kNs + "\"><infEvento Id=\"ID1101\">"
                              + "<tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ></infEvento></evento>";
    const QByteArray notaSemEmitente =
        kDecl + "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe + "\"><ide><nNF>1</nNF></ide></infNFe></NFe>";
    const QByteArray outroDocumento = kDecl + "<lote><doc Id=\"D1\"><a>1</a></doc></lote>";
    const QString daEmpresa = QStringLiteral("CNPJ 11.222.333/0001-81");
    struct Caso {
        const char* nome;
        const QByteArray& xml;
        const char* doc;
        const char* inf;
        const QByteArray& pfx;
        QString erro; // empty: valid
    };
    const Caso casos[] = {
        {"certificado do emitente", nota, "NFe", "infNFe", empresa, {}},
        {"certificado de outra empresa", nota, "NFe", "infNFe", outraEmpresa,
         QString::fromUtf8("Erro: O certificado da assinatura (CNPJ 99.888.777/0001-00) não é do emitente do documento (")
             + daEmpresa + ")"},
        {"certificado de uma filial", nota, "NFe", "infNFe", filial, {}},
        {"certificado sem CNPJ nem CPF", nota, "NFe", "infNFe", semDocumento,
         QString::fromUtf8("Erro: O certificado da assinatura não informa CNPJ nem CPF; o emitente do documento é ")
             + daEmpresa},
        {"produtor com o seu e-CPF", notaDoProdutor, "NFe", "infNFe", produtor, {}},
        {"produtor com o certificado da empresa", notaDoProdutor, "NFe", "infNFe", empresa,
         QString::fromUtf8("Erro: O certificado da assinatura (") + daEmpresa
             + QString::fromUtf8(") não é do emitente do documento (CPF 529.982.247-25)")},
        {"evento do autor", evento, "evento", "infEvento", empresa, {}},
        {"evento de outro", evento, "evento", "infEvento", outraEmpresa,
         QString::fromUtf8("Erro: O certificado da assinatura (CNPJ 99.888.777/0001-00) não é do emitente do documento (")
             + daEmpresa + ")"},
        {"nota sem emitente", notaSemEmitente, "NFe", "infNFe", empresa,
         QString::fromUtf8("Erro: O elemento <infNFe> assinado não informa o CNPJ ou CPF do emitente")},
        {"documento que nao nomeia emitente", outroDocumento, "lote", "doc", outraEmpresa, {}},
    };
    TDFeSSL fluxo, direta, soXmlSec; // checking needs no certificate of their own
    for (TDFeSSL* s : {&fluxo, &direta, &soXmlSec})
        s->SetSSLXmlSignLib(xsXmlSec);
    assinador(direta).SetViaFluxo(false);
    assinador(soXmlSec).SetViaDireta(false);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TDFeSSL assinante;
        assinante.SetSSLCryptLib(cryOpenSSL);
        assinante.SetSSLXmlSignLib(xsXmlSec);
        assinante.SetDadosPFX(c.pfx);
        assinante.SetSenha(&c.pfx == &empresa ? zeltest::certificadosTeste().senha : QByteArray("teste"));
        const QByteArray assinado = assinante.Assinar(c.xml, c.doc, c.inf);
        const quint64 fluxos = assinador(fluxo).UsosViaFluxo(), diretos = assinador(direta).UsosViaDireta();
        QString m1, m2, m3;
        EXPECT_EQ(fluxo.VerificarAssinatura(assinado, m1, c.inf), c.erro.isEmpty()) << m1.toStdString();
        EXPECT_EQ(direta.VerificarAssinatura(assinado, m2, c.inf), c.erro.isEmpty()) << m2.toStdString();
        EXPECT_EQ(soXmlSec.VerificarAssinatura(assinado, m3, c.inf), c.erro.isEmpty()) << m3.toStdString();
        EXPECT_EQ(assinador(fluxo).UsosViaFluxo(), fluxos + 1);
        EXPECT_EQ(assinador(direta).UsosViaDireta(), diretos + 1);
        EXPECT_EQ(assinador(direta).UsosViaFluxo(), 0u);
        EXPECT_EQ(assinador(soXmlSec).UsosViaDireta(), 0u);
        EXPECT_EQ(m1, c.erro);
        EXPECT_EQ(m2, c.erro);
        EXPECT_EQ(m3, c.erro);
        for (TDFeSSL* s : {&fluxo, &direta, &soXmlSec})
            EXPECT_EQ(s->AssinanteVerificado().isEmpty(), !c.erro.isEmpty());
    }
}
