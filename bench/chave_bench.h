#pragma once
// The benchmarks' signing key: a 2048-bit RSA key with a self-signed certificate holding a CNPJ,
// as PKCS#12 data, a signer loaded with it, and one bare signature with the same key (the unit
// the document paths are measured against).
#include "fiscal_toolkit/security/dfe_ssl.h"

#include <benchmark/benchmark.h>
#include <QByteArray>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

namespace bench {

struct Chave {
    EVP_PKEY* key = nullptr;
    QByteArray pfx;
    QByteArray senha = "bench";
    Chave()
    {
        key = EVP_RSA_gen(2048);
        X509* c = X509_new();
        X509_set_version(c, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
        X509_gmtime_adj(X509_getm_notBefore(c), -86400);
        X509_gmtime_adj(X509_getm_notAfter(c), 86400L * 365);
        X509_set_pubkey(c, key);
        X509_NAME* n = X509_get_subject_name(c);
        X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("EMITENTE LTDA:11222333000181"), -1, -1, 0);
        X509_set_issuer_name(c, n);
        X509_sign(c, key, EVP_sha256());
        PKCS12* p12 = PKCS12_create(senha.constData(), "bench", key, c, nullptr, 0, 0, 0, 0, 0);
        unsigned char* out = nullptr;
        const int len = i2d_PKCS12(p12, &out);
        pfx = QByteArray(reinterpret_cast<char*>(out), len);
        OPENSSL_free(out);
        PKCS12_free(p12);
        X509_free(c);
    }
};

inline const Chave& chave()
{
    static const Chave c;
    return c;
}

// OpenSSL back-end with the xmlsec signer, certificate loaded once.
inline vorq::TDFeSSL& ssl()
{
    static vorq::TDFeSSL* s = [] {
        auto* f = new vorq::TDFeSSL;
        f->SetSSLCryptLib(vorq::cryOpenSSL);
        f->SetSSLXmlSignLib(vorq::xsXmlSec);
        f->SetDadosPFX(chave().pfx);
        f->SetSenha(chave().senha);
        f->CarregarCertificado();
        return f;
    }();
    return *s;
}

// One RSA-SHA1 signature of 64 bytes with the key.
inline void AssinaturaNua()
{
    static const QByteArray dados(64, 'x');
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, chave().key);
    size_t n = 512;
    unsigned char sig[512];
    EVP_DigestSign(ctx, sig, &n, reinterpret_cast<const unsigned char*>(dados.constData()), size_t(dados.size()));
    EVP_MD_CTX_free(ctx);
    benchmark::DoNotOptimize(sig);
}

} // namespace bench
