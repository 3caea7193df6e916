#include "sefaz_local/test_certs.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <cerrno>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace zeltest {

namespace {

EVP_PKEY* novaChave()
{
    EVP_PKEY* k = EVP_RSA_gen(2048);
    if (!k)
        throw std::runtime_error("RSA key generation failed");
    return k;
}

void addExt(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        throw std::runtime_error("bad extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

void addOtherNameCnpj(X509* cert, const char* cnpj)
{
    GENERAL_NAMES* gens = sk_GENERAL_NAME_new_null();
    ASN1_OBJECT* oid = OBJ_txt2obj("2.16.76.1.3.3", 1);
    ASN1_OCTET_STRING* os = ASN1_OCTET_STRING_new();
    ASN1_OCTET_STRING_set(os, reinterpret_cast<const unsigned char*>(cnpj), int(strlen(cnpj)));
    ASN1_TYPE* val = ASN1_TYPE_new();
    ASN1_TYPE_set(val, V_ASN1_OCTET_STRING, os);
    GENERAL_NAME* gn = GENERAL_NAME_new();
    GENERAL_NAME_set0_othername(gn, oid, val);
    sk_GENERAL_NAME_push(gens, gn);
    X509_add1_ext_i2d(cert, NID_subject_alt_name, gens, 0, X509V3_ADD_DEFAULT);
    GENERAL_NAMES_free(gens);
}

X509* novoCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, long serial, long deDias,
               long ateDias)
{
    X509* c = X509_new();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    X509_gmtime_adj(X509_getm_notBefore(c), deDias * 86400L);
    X509_gmtime_adj(X509_getm_notAfter(c), ateDias * 86400L);
    X509_set_pubkey(c, key);
    X509_NAME* n = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(n, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(n, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("ICP-Brasil"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : n);
    return c;
}

QByteArray pemCert(X509* c)
{
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, c);
    char* p = nullptr;
    const long n = BIO_get_mem_data(b, &p);
    QByteArray r(p, n);
    BIO_free(b);
    return r;
}

QByteArray pemKey(EVP_PKEY* k)
{
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
    char* p = nullptr;
    const long n = BIO_get_mem_data(b, &p);
    QByteArray r(p, n);
    BIO_free(b);
    return r;
}

CertificadoTeste exportar(X509* c, EVP_PKEY* k, const QByteArray& senha, X509* ca)
{
    CertificadoTeste r;
    r.certPem = pemCert(c);
    r.keyPem = pemKey(k);
    unsigned char* der = nullptr;
    const int n = i2d_X509(c, &der);
    r.certDer = QByteArray(reinterpret_cast<char*>(der), n);
    OPENSSL_free(der);
    STACK_OF(X509)* cas = sk_X509_new_null();
    sk_X509_push(cas, ca);
    // AES-based PBE (OpenSSL 3 defaults) so no legacy provider is needed to read it back.
    PKCS12* p12 = PKCS12_create(senha.constData(), "certificado", k, c, cas, 0, 0, 0, 0, 0);
    sk_X509_free(cas);
    if (!p12)
        throw std::runtime_error("PKCS12_create failed");
    unsigned char* out = nullptr;
    const int m = i2d_PKCS12(p12, &out);
    r.pfx = QByteArray(reinterpret_cast<char*>(out), m);
    OPENSSL_free(out);
    PKCS12_free(p12);
    return r;
}

CertificadoTeste folha(X509* ca, EVP_PKEY* caKey, const char* cn, const char* cnpjOtherName, long serial,
                       long de, long ate, const QByteArray& senha, bool servidor = false,
                       const char* usoDaChave = "critical,digitalSignature,keyEncipherment,nonRepudiation",
                       const char* nomesDoServidor = "IP:127.0.0.1,DNS:localhost")
{
    EVP_PKEY* k = novaChave();
    X509* c = novoCert(k, cn, ca, caKey, serial, de, ate);
    addExt(c, ca, NID_basic_constraints, "critical,CA:FALSE");
    addExt(c, ca, NID_key_usage, usoDaChave);
    if (servidor) {
        addExt(c, ca, NID_subject_alt_name, nomesDoServidor);
        addExt(c, ca, NID_ext_key_usage, "serverAuth");
    } else {
        addExt(c, ca, NID_ext_key_usage, "clientAuth,emailProtection");
        if (cnpjOtherName)
            addOtherNameCnpj(c, cnpjOtherName);
    }
    X509_sign(c, caKey, EVP_sha256());
    CertificadoTeste r = exportar(c, k, senha, ca);
    X509_free(c);
    EVP_PKEY_free(k);
    return r;
}

CertificadosTeste gerar()
{
    CertificadosTeste s;
    s.senha = "senha-de-teste";
    EVP_PKEY* caKey = novaChave();
    // Valid since long before any date a test document carries.
    constexpr long desde = -20 * 365;
    X509* ca = novoCert(caKey, "AC TESTE RFB v5", nullptr, nullptr, 1, desde, 3650);
    addExt(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
    addExt(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExt(ca, ca, NID_subject_key_identifier, "hash");
    X509_sign(ca, caKey, EVP_sha256());
    s.caPem = pemCert(ca);

    s.servidor = folha(ca, caKey, "127.0.0.1", nullptr, 2, -1, 365, s.senha, true);
    s.servidorRede = folha(ca, caKey, "127.0.0.2", nullptr, 12, -1, 365, s.senha, true,
                           "critical,digitalSignature,keyEncipherment", "IP:127.0.0.2");
    s.empresa = folha(ca, caKey, "EMPRESA X:11222333000181", "11222333000181", 3, desde, 365, s.senha);
    s.semCnpjNoNome = folha(ca, caKey, "EMPRESA Y", "11222333000181", 4, desde, 365, s.senha);
    s.vencido = folha(ca, caKey, "EMPRESA X:11222333000181", "11222333000181", 5, -30, -1, s.senha);
    s.fornecedor = folha(ca, caKey, "FORNECEDOR W:44555666000181", "44555666000181", 7, desde, 365, s.senha);
    s.fornecedorVencido = folha(ca, caKey, "FORNECEDOR W:44555666000181", "44555666000181", 8, -30, -1, s.senha);
    s.fornecedorSemAssinatura = folha(ca, caKey, "FORNECEDOR W:44555666000181", "44555666000181", 10, desde, 365,
                                      s.senha, false, "critical,keyEncipherment,dataEncipherment");
    s.fornecedorAlfanumerico = folha(ca, caKey, "FORNECEDOR A:12ABC34501DE35", "12ABC34501DE35", 11, desde, 365, s.senha);

    EVP_PKEY* outraKey = novaChave();
    X509* outra = novoCert(outraKey, "AC ESTRANHA", nullptr, nullptr, 1, desde, 3650);
    addExt(outra, outra, NID_basic_constraints, "critical,CA:TRUE");
    X509_sign(outra, outraKey, EVP_sha256());
    s.estranho = folha(outra, outraKey, "EMPRESA Z:11222333000181", "11222333000181", 6, desde, 365, s.senha);
    s.fornecedorEstranho =
        folha(outra, outraKey, "FORNECEDOR W:44555666000181", "44555666000181", 9, desde, 365, s.senha);

    X509_free(outra);
    EVP_PKEY_free(outraKey);
    X509_free(ca);
    EVP_PKEY_free(caKey);
    return s;
}

// The set kept in a file, so that a test run makes its key pairs once and every test process of
// the run reads them (about eleven RSA key pairs take seconds; a test takes milliseconds). The
// mark changes whenever the set gains or loses a certificate.
constexpr char kMarca[] = "zelmora-certificados-teste 3";
// A kept set older than this is made again: the certificates' validity is counted from the day
// they were made.
constexpr qint64 kValidadeDoArquivoSegundos = 7 * 24 * 3600;

std::vector<CertificadoTeste*> Certificados(CertificadosTeste& s)
{
    return {&s.servidor, &s.servidorRede, &s.empresa, &s.semCnpjNoNome, &s.vencido, &s.estranho, &s.fornecedor,
            &s.fornecedorVencido, &s.fornecedorEstranho, &s.fornecedorSemAssinatura, &s.fornecedorAlfanumerico};
}

bool Ler(const QString& caminho, CertificadosTeste& s)
{
    const QFileInfo info(caminho);
    if (!info.exists() || info.lastModified().secsTo(QDateTime::currentDateTimeUtc()) > kValidadeDoArquivoSegundos)
        return false;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&f);
    QByteArray marca;
    in >> marca >> s.caPem >> s.senha;
    if (marca != kMarca)
        return false;
    for (CertificadoTeste* c : Certificados(s))
        in >> c->pfx >> c->certPem >> c->keyPem >> c->certDer;
    return in.status() == QDataStream::Ok && in.atEnd() && !s.caPem.isEmpty();
}

void Gravar(const QString& caminho, CertificadosTeste& s)
{
    // Written whole under a temporary name, so a process reading at the same time sees the former
    // file or this one, never a part.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the test certificates' file");
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDataStream out(&f);
    out << QByteArray(kMarca) << s.caPem << s.senha;
    for (CertificadoTeste* c : Certificados(s))
        out << c->pfx << c->certPem << c->keyPem << c->certDer;
    if (out.status() != QDataStream::Ok || !f.commit())
        throw std::runtime_error("cannot write the test certificates' file");
}

CertificadosTeste LerOuGerar()
{
    const QString caminho = qEnvironmentVariable("ZELMORA_CERTIFICADOS_TESTE");
    if (caminho.isEmpty())
        return gerar();
    CertificadosTeste s;
    if (Ler(caminho, s))
        return s;
    // One process makes the set while the others of the run wait for it, then read it.
    const QByteArray trava = QFile::encodeName(caminho + QStringLiteral(".trava"));
    const int fd = ::open(trava.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return gerar();
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    s = CertificadosTeste();
    if (!Ler(caminho, s)) {
        s = gerar();
        Gravar(caminho, s);
    }
    ::close(fd);
    return s;
}

} // namespace

const CertificadosTeste& certificadosTeste()
{
    static const CertificadosTeste s = LerOuGerar();
    return s;
}

void gerarArquivoDeCertificados(const QString& caminho)
{
    QFile::remove(caminho);
    CertificadosTeste s = gerar();
    Gravar(caminho, s);
}

QString gravarCA(const QString& dir)
{
    const QString p = dir + QStringLiteral("/ca.pem");
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write ca.pem");
    f.write(certificadosTeste().caPem);
    return p;
}

} // namespace zeltest
