// Signature verification on outside documents: a signed note with bytes of the input put in
// at a place the input chooses (or the input alone as the document). Neither way may crash,
// and the direct way must reach the same verdict as xmlsec. Whatever the plain-form reader
// accepts, libxml2 must read as the same elements, with the same canonical text for an element
// (and one left out) the input chooses. Whatever the signed-document check accepts, the text it
// hands the readers is one it accepts again as it stands, with the same verdict both ways.
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/security/dfe_xmlsec.h"
#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/security/documento_plano.h"
#include "tests/support/c14n_libxml2.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace vorq;

namespace {

// A key and self-signed certificate made once, as PKCS#12 data.
QByteArray Pfx()
{
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* c = X509_new();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
    X509_gmtime_adj(X509_getm_notBefore(c), -86400);
    X509_gmtime_adj(X509_getm_notAfter(c), 86400L * 365);
    X509_set_pubkey(c, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(c), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("EMITENTE:11222333000181"), -1, -1, 0);
    X509_set_issuer_name(c, X509_get_subject_name(c));
    X509_sign(c, key, EVP_sha256());
    PKCS12* p12 = PKCS12_create("fuzz", "fuzz", key, c, nullptr, 0, 0, 0, 0, 0);
    unsigned char* out = nullptr;
    const int len = i2d_PKCS12(p12, &out);
    QByteArray pfx(reinterpret_cast<char*>(out), len);
    OPENSSL_free(out);
    PKCS12_free(p12);
    X509_free(c);
    EVP_PKEY_free(key);
    return pfx;
}

struct Verificadores {
    TDFeSSL direta, xmlsec;
    QByteArray assinado;
    Verificadores()
    {
        const QByteArray pfx = Pfx();
        for (TDFeSSL* s : {&direta, &xmlsec}) {
            s->SetSSLCryptLib(cryOpenSSL);
            s->SetSSLXmlSignLib(xsXmlSec);
            s->SetDadosPFX(pfx);
            s->SetSenha("fuzz");
        }
        dynamic_cast<TDFeSSLXmlSignXmlSec&>(xmlsec.SSLXmlSignClass()).SetViaDireta(false);
        assinado = direta.Assinar(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
            "<infNFe Id=\"NFe35240311222333000181550010000000011000000017\" versao=\"4.00\"><ide><cUF>35</cUF>"
            "<nNF>1</nNF><dhEmi>" + QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate).toUtf8() +
                "</dhEmi></ide><emit><CNPJ>11222333000181</CNPJ><xNome>A &amp; B</xNome></emit></infNFe></NFe>",
            "NFe", "infNFe");
    }
};

bool Verificar(TDFeSSL& ssl, const QByteArray& xml)
{
    QString msg;
    try {
        return ssl.VerificarAssinatura(xml, msg, "infNFe");
    } catch (const EVorqDFeException&) {
        return false;
    }
}

void ElementosEmOrdem(xmlNodePtr no, std::vector<xmlNodePtr>& r)
{
    for (; no; no = no->next)
        if (no->type == XML_ELEMENT_NODE) {
            r.push_back(no);
            ElementosEmOrdem(no->children, r);
        }
}

void CompararCanonico(const QByteArray& xml, unsigned escolha)
{
    TDocumentoPlano d;
    if (!d.Ler(xml))
        return;
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    if (!doc)
        std::abort(); // accepted what libxml2 refuses
    std::vector<xmlNodePtr> els;
    ElementosEmOrdem(doc->children, els);
    const size_t n = els.size();
    if (n != d.Elementos().size())
        std::abort();
    for (size_t i = 0; i < n; ++i)
        if (d.Nome(int(i)) != QByteArrayView(reinterpret_cast<const char*>(els[i]->name)))
            std::abort();
    const int apice = int(escolha % n);
    const int excluida = int((escolha / n) % (n + 1)) - 1;
    QByteArray esperado;
    if (!zeltest::CanonicoLibxml2(doc, els[size_t(apice)], excluida >= 0 ? els[size_t(excluida)] : nullptr, esperado))
        std::abort();
    xmlFreeDoc(doc);
    QByteArray texto;
    d.Canonico(apice, excluida, texto);
    if (texto != esperado)
        std::abort();
    // The same text handed on in pieces, as the digest receives it.
    QByteArray juntos;
    d.Canonico(apice, excluida, [](void* c, const char* p, qsizetype tam) { static_cast<QByteArray*>(c)->append(p, tam); },
               &juntos);
    if (juntos != esperado)
        std::abort();
}

void ConferirDocumento(Verificadores& v, const QByteArray& xml)
{
    std::optional<TDocumentoFiscal> doc;
    try {
        doc.emplace(xml);
    } catch (const EVorqDFeException&) {
        return;
    }
    const QByteArray texto = doc->Texto();
    try {
        if (TDocumentoFiscal(texto).Texto() != texto)
            std::abort();
    } catch (const EVorqDFeException&) {
        std::abort(); // refused what it handed out
    }
    if (doc->Verificar(v.direta).Erro != doc->Verificar(v.xmlsec).Erro)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Verificadores v;
    if (size < 3)
        return 0;
    QByteArray xml;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));
    if (data[0] == 0xFF) {
        xml = bytes;
    } else {
        // Replaces up to data[2] bytes at a position in the signed note by the input's bytes.
        xml = v.assinado;
        const qsizetype pos = qsizetype((data[0] << 8 | data[1]) % (xml.size() + 1));
        xml.replace(pos, qMin<qsizetype>(data[2] % 16, xml.size() - pos), bytes);
    }
    CompararCanonico(xml, unsigned(data[1]) << 8 | data[2]);
    if (Verificar(v.direta, xml) != Verificar(v.xmlsec, xml))
        std::abort();
    ConferirDocumento(v, xml);
    return 0;
}
