// Signature verification on outside documents: a signed note with bytes of the input put in
// at a place the input chooses (or the input alone as the document). Neither way may crash,
// and the direct way must reach the same verdict as xmlsec.
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/security/dfe_xmlsec.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
            "<nNF>1</nNF></ide><emit><xNome>A &amp; B</xNome></emit></infNFe></NFe>",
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
    if (Verificar(v.direta, xml) != Verificar(v.xmlsec, xml))
        std::abort();
    return 0;
}
