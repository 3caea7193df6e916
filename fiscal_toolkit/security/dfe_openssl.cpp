/*
 * Opens PKCS#12 files and bare X.509 certificates with OpenSSL, extracts their details, computes
 * digests and signatures, and posts requests over HTTP. Loading runs from CarregarCertificado
 * through LerPFX to AbrirPFX, and then LerDadosX509 copies the certificate's details into the
 * component's data. Each TDFeOpenSSL owns its key and certificate; what components share is a
 * single last-opened entry, guarded by a mutex, from which they take duplicates. The HTTP class
 * does not use the loaded key: it gives its client the PFX bytes and password, and applies the
 * settings afresh on every send.
 */
#include "fiscal_toolkit/security/dfe_openssl.h"

#include "fiscal_toolkit/security/dfe_wincrypt.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "platform/net/http_client.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QIODevice>
#include <QTimeZone>
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <ctime>
#include <mutex>

namespace vorq {

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QChar Q = QLatin1Char('"');

} // namespace

// PFX files exported by older tools use RC2/RC4 bags, which OpenSSL 3 keeps in its legacy
// provider; it is loaded once, beside the default one, when a PFX does not open without it.
bool CarregarProvedorLegado()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        // Loading any provider explicitly stops OpenSSL from loading the default one by itself, so
        // both are asked for. The outcome is kept in ok, and a failed load is not tried again.
        ok = OSSL_PROVIDER_load(nullptr, "legacy") != nullptr && OSSL_PROVIDER_load(nullptr, "default") != nullptr;
        ERR_clear_error();
    });
    return ok;
}

namespace {

QString BioParaTexto(BIO* b)
{
    // The pointer leads into the BIO's own buffer, which has no terminating zero, so the length
    // goes with it and the text is copied before the BIO is freed.
    char* p = nullptr;
    const long n = BIO_get_mem_data(b, &p);
    return QString::fromUtf8(p, int(n));
}

QString X509NameToString(X509_NAME* nome)
{
    BIO* b = BIO_new(BIO_s_mem());
    // Gives the parts in certificate order with short names, as in "C=BR, O=Loja, CN=Teste"; " + "
    // joins the values of a multi-valued part. The UTF-8 flag matches the decoding in
    // BioParaTexto.
    X509_NAME_print_ex(b, nome, 0, XN_FLAG_SEP_CPLUS_SPC | ASN1_STRFLGS_UTF8_CONVERT);
    const QString r = BioParaTexto(b);
    BIO_free(b);
    return r;
}

const EVP_MD* DigestDe(TSSLDgst d)
{
    // Indexed by the enum's value, so the names must stay in the order of TSSLDgst.
    static const char* nomes[] = {"md2", "md4", "md5", "rmd160", "sha", "sha1", "sha256", "sha512"};
    // "sha" (SHA-0) is gone from OpenSSL; SHA-1 stands in for it.
    const char* nome = d == dgstSHA ? "sha1" : nomes[int(d)];
    const EVP_MD* md = EVP_get_digestbyname(nome);
    if (!md && CarregarProvedorLegado())
        md = EVP_get_digestbyname(nome);
    // Null when the library has no such digest; CalcHash turns that into its exception.
    return md;
}

} // namespace

// ---- Certificate routines ------------------------------------------------------------

QString X509SerialNumber(X509* cert)
{
    const ASN1_INTEGER* s = X509_get0_serialNumber(cert);
    BIGNUM* bn = ASN1_INTEGER_to_BN(s, nullptr);
    char* hex = BN_bn2hex(bn);
    // Whole bytes are wanted, so an odd number of digits gets a leading zero: "ABC" becomes
    // "0ABC".
    QString r = QString::fromLatin1(hex).toUpper();
    OPENSSL_free(hex);
    BN_free(bn);
    if (r.size() % 2)
        r.prepend(QLatin1Char('0'));
    return r;
}

QString X509ThumbPrint(X509* cert)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // The digest covers the certificate's whole DER encoding; SHA-1 fills 20 bytes of the buffer.
    X509_digest(cert, EVP_sha1(), md, &n);
    return VorqUtil::BytesParaHex(QByteArray(reinterpret_cast<char*>(md), int(n)));
}

QString X509SubjectName(X509* cert) { return X509NameToString(X509_get_subject_name(cert)); }
QString X509IssuerName(X509* cert) { return X509NameToString(X509_get_issuer_name(cert)); }

QDateTime X509NotAfter(X509* cert)
{
    // The certificate gives the end of validity in UTC (two-digit years as the X.509 rule
    // reads them); the program shows and compares it in local time.
    const ASN1_TIME* t = X509_get0_notAfter(cert);
    std::tm tm{};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    // tm counts years from 1900 and months from 0: 9 March 2025 arrives as 125, 2, 9. An
    // impossible date or time gives a null QDateTime, as a missing field does.
    const QDate d(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    const QTime h(tm.tm_hour, tm.tm_min, tm.tm_sec);
    if (!d.isValid() || !h.isValid())
        return {};
    return QDateTime(d, h, QTimeZone::utc()).toLocalTime();
}

QString X509CNPJ(X509* cert)
{
    // Looks for the pattern in the raw bytes of each extension, without parsing its structure. The
    // byte after the pattern is the value's length, and a value that starts with byte 4 has a
    // further tag and length to strip. If 10 04 0E (hex) and 14 digits follow, L is 16, v starts
    // as 04 0E plus the digits, and mid(2, 14) leaves the digits. The first extension that matches
    // decides the result.
    auto procurar = [cert](const QByteArray& padrao) -> QByteArray {
        const int n = X509_get_ext_count(cert);
        for (int i = 0; i < n; ++i) {
            X509_EXTENSION* ext = X509_get_ext(cert, i);
            const ASN1_OCTET_STRING* dados = X509_EXTENSION_get_data(ext);
            const QByteArray b(reinterpret_cast<const char*>(ASN1_STRING_get0_data(dados)), ASN1_STRING_length(dados));
            const int p = b.indexOf(padrao);
            // At least one byte must follow the match, since it is read next as the length.
            if (p < 0 || p + padrao.size() >= b.size())
                continue;
            const int L = static_cast<unsigned char>(b.at(p + padrao.size()));
            // mid stops at the end of the data, so a length larger than what is left yields a
            // shorter value instead of reading past it.
            QByteArray v = b.mid(p + padrao.size() + 1, L);
            if (!v.isEmpty() && v.at(0) == 4 && v.size() >= 2)
                v = v.mid(2, static_cast<unsigned char>(v.at(1)));
            return v;
        }
        return QByteArray();
    };
    QByteArray v = procurar(QByteArray("\x01\x03\x03\xA0", 4));
    if (!v.isEmpty())
        return QString::fromLatin1(v).trimmed().left(14);
    // Tried only when the first pattern gave nothing. Here the first 8 characters are skipped and
    // the next 11 taken, so "0101198012345678901" gives "12345678901".
    v = procurar(QByteArray("\x01\x03\x01\xA0", 4));
    if (!v.isEmpty())
        return QString::fromLatin1(v).trimmed().mid(8, 11);
    return QString();
}

QString X509DERBase64(X509* cert)
{
    unsigned char* der = nullptr;
    // With a null pointer passed in, i2d_X509 allocates the buffer itself, and it must go back
    // through OPENSSL_free.
    const int n = i2d_X509(cert, &der);
    if (n <= 0)
        return QString();
    const QString r = QString::fromLatin1(QByteArray(reinterpret_cast<char*>(der), n).toBase64());
    OPENSSL_free(der);
    return r;
}

// ---- TDFeOpenSSL ---------------------------------------------------------------------

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& ADFeSSL) : TDFeSSLCryptClass(ADFeSSL) {}

// The key and certificate are raw pointers, so they need this explicit release.
TDFeOpenSSL::~TDFeOpenSSL() { TDFeOpenSSL::DescarregarCertificado(); }

// Both free functions accept null, and resetting the pointers makes a repeated call harmless and
// keeps the null tests elsewhere valid.
void TDFeOpenSSL::LiberarChaves()
{
    EVP_PKEY_free(FPrivKey);
    FPrivKey = nullptr;
    X509_free(FCert);
    FCert = nullptr;
}

void* TDFeOpenSSL::CertContextWinApi()
{
    // Loading comes first because, with only ArquivoPFX configured, DadosPFX is filled during the
    // load.
    CarregarSeNecessario();
    if (!FCertContextWinApi)
        PFXDataToCertContextWinApi(FpDFeSSL.DadosPFX(), FpDFeSSL.Senha(), FStoreWinApi, FCertContextWinApi);
    // The context stays owned by this object and is valid until the certificate is unloaded or
    // loaded again; callers must not free it.
    return const_cast<winapi::ContextoCertificado*>(FCertContextWinApi.get());
}

void TDFeOpenSSL::DescarregarCertificado()
{
    FCertContextWinApi.reset();
    FStoreWinApi.reset();
    LiberarChaves();
    TDFeSSLCryptClass::DescarregarCertificado();
}

void TDFeOpenSSL::CarregarCertificado()
{
    // Starting from an unloaded state means that a failure below cannot leave the previous
    // certificate in use.
    DescarregarCertificado();
    const QString utilize = CRLF + QStringLiteral("Utilize ") + Q + QStringLiteral("ArquivoPFX") + Q
                            + QStringLiteral(" ou ") + Q + QStringLiteral("DadosPFX") + Q;
    if (FpDFeSSL.ArquivoPFX().isEmpty() && FpDFeSSL.DadosPFX().isEmpty()) {
        if (FpDFeSSL.NumeroSerie().isEmpty())
            throw EVorqDFeException(QStringLiteral("Certificado não informado.") + utilize);
        throw EVorqDFeException(
            QStringLiteral("TDFeOpenSSL não suporta carga de Certificado pelo número de série.") + utilize);
    }
    // An existing file wins over DadosPFX; a configured file that is missing is tolerated as long
    // as DadosPFX has content.
    const bool arquivoOk = !FpDFeSSL.ArquivoPFX().isEmpty() && QFile::exists(FpDFeSSL.ArquivoPFX());
    if (!arquivoOk && FpDFeSSL.DadosPFX().isEmpty())
        throw EVorqDFeException(QStringLiteral("Arquivo: ") + FpDFeSSL.ArquivoPFX()
                                + QStringLiteral(" não encontrado, e DadosPFX não informado"));
    if (arquivoOk) {
        QFile f(FpDFeSSL.ArquivoPFX());
        if (!f.open(QIODevice::ReadOnly))
            throw EVorqDFeException(QStringLiteral("Erro ao Carregar Certificado"));
        // Stored in the settings, not just parsed, because CertContextWinApi later builds its
        // context from the same bytes.
        FpDFeSSL.SetDadosPFX(f.readAll());
    }
    if (FpDFeSSL.DadosPFX().isEmpty())
        throw EVorqDFeException(QStringLiteral("Erro ao Carregar Certificado"));
    if (!LerPFX(FpDFeSSL.DadosPFX()))
        throw EVorqDFeException(QStringLiteral("Erro ao ler informações do Certificado.") + CRLF
                                + QStringLiteral("Provavelmente a senha está errada"));
    // Reached only once the key data and details are in place; the exceptions above leave before
    // the flag is set.
    FpCertificadoLido = true;
    NovaGeracao();
}

// On pfxOk the caller owns what the outputs point to, and the key may still be null, since only
// the certificate is required. On any other result the outputs are null and there is nothing to
// free.
ResultadoPFX AbrirPFX(const QByteArray& DadosPFX, const QByteArray& Senha, EVP_PKEY** chave, X509** cert,
                      STACK_OF(X509)** cadeia)
{
    *chave = nullptr;
    *cert = nullptr;
    if (cadeia)
        *cadeia = nullptr;
    // d2i_PKCS12 advances the pointer it is given, hence a separate variable.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(DadosPFX.constData());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, long(DadosPFX.size()));
    if (!p12) {
        ERR_clear_error();
        return pfxInvalido;
    }
    // An empty password may have been written as "no password" or as the empty text.
    const bool macOk = Senha.isEmpty()
                           ? (PKCS12_verify_mac(p12, nullptr, 0) == 1 || PKCS12_verify_mac(p12, "", 0) == 1)
                           : PKCS12_verify_mac(p12, Senha.constData(), int(Senha.size())) == 1;
    auto abrir = [&]() {
        STACK_OF(X509)* ca = nullptr;
        // The chain goes to the caller only on success and when asked for; otherwise it is
        // released here.
        const int ok = PKCS12_parse(p12, Senha.constData(), chave, cert, &ca);
        if (ok == 1 && cadeia)
            *cadeia = ca;
        else
            sk_X509_pop_free(ca, X509_free);
        return ok == 1;
    };
    bool ok = macOk && abrir();
    // The MAC has already confirmed the password, so a failure here may come from a cipher the
    // default provider lacks; one more attempt follows with the legacy provider.
    if (macOk && !ok) {
        ERR_clear_error();
        if (CarregarProvedorLegado())
            ok = abrir();
    }
    PKCS12_free(p12);
    ERR_clear_error();
    if (ok && *cert)
        return pfxOk;
    // Also reached when the file opened but held no certificate: the key already extracted is
    // freed and the result is pfxInvalido.
    EVP_PKEY_free(*chave);
    *chave = nullptr;
    X509_free(*cert);
    *cert = nullptr;
    if (cadeia) {
        sk_X509_pop_free(*cadeia, X509_free);
        *cadeia = nullptr;
    }
    // The MAC tells the two failures apart: if it matched, the password was right and the content
    // is at fault.
    return macOk ? pfxInvalido : pfxSenhaErrada;
}

namespace {

// The key and certificate last opened from a PKCS#12, for the next component that opens the same
// file with the same password: opening one (key derivation, decryption) costs several signatures.
// Kept by a digest of file and password, so the password itself is not kept.
struct PFXAberto {
    // The digest from ChavePFX that identifies the entry, not a cryptographic key.
    QByteArray chave;
    EVP_PKEY* privKey = nullptr;
    X509* cert = nullptr;
};
std::mutex gMutexPFX;
PFXAberto gUltimoPFX;

QByteArray ChavePFX(const QByteArray& DadosPFX, const QByteArray& Senha)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QByteArray* parte : {&DadosPFX, &Senha}) {
        // Each part is preceded by its length, so that the boundary counts: "AB" with "C" and "A"
        // with "BC" would otherwise feed the same bytes and share a digest.
        const qint64 n = parte->size();
        h.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
        h.addData(*parte);
    }
    return h.result();
}

} // namespace

bool TDFeOpenSSL::LerPFX(const QByteArray& DadosPFX)
{
    LiberarChaves();
    const QByteArray chave = ChavePFX(DadosPFX, FpDFeSSL.Senha());
    {
        std::lock_guard<std::mutex> g(gMutexPFX);
        // Copies: a component's key and certificate are its own, whatever it or xmlsec does to them.
        if (gUltimoPFX.privKey && gUltimoPFX.chave == chave) {
            // If either duplicate fails, both are dropped and the file is opened in the normal way
            // below.
            FPrivKey = EVP_PKEY_dup(gUltimoPFX.privKey);
            FCert = FPrivKey ? X509_dup(gUltimoPFX.cert) : nullptr;
            if (!FCert)
                LiberarChaves();
        }
    }
    if (!FCert) {
        // Opened outside the lock, so a slow key derivation does not hold up other components. Two
        // threads may open the same file at once; the later one simply replaces the entry.
        if (AbrirPFX(DadosPFX, FpDFeSSL.Senha(), &FPrivKey, &FCert, nullptr) != pfxOk)
            return false;
        std::lock_guard<std::mutex> g(gMutexPFX);
        EVP_PKEY_free(gUltimoPFX.privKey);
        X509_free(gUltimoPFX.cert);
        gUltimoPFX.chave = chave;
        // A non-null privKey marks the entry as usable. A file without a private key, or a failed
        // duplicate, therefore leaves the entry empty.
        gUltimoPFX.privKey = FPrivKey ? EVP_PKEY_dup(FPrivKey) : nullptr;
        gUltimoPFX.cert = gUltimoPFX.privKey ? X509_dup(FCert) : nullptr;
        if (!gUltimoPFX.cert) {
            EVP_PKEY_free(gUltimoPFX.privKey);
            gUltimoPFX.privKey = nullptr;
        }
    }
    LerDadosCertificado(FCert);
    return true;
}

void LerDadosX509(TDadosCertificado& Dados, X509* cert)
{
    Dados.NumeroSerie = X509SerialNumber(cert);
    Dados.ThumbPrint = X509ThumbPrint(cert);
    Dados.SetSubjectName(X509SubjectName(cert));
    // A CNPJ already present at this point is kept; the extensions are searched only to fill an
    // empty one.
    if (Dados.CNPJ.isEmpty())
        Dados.CNPJ = X509CNPJ(cert);
    Dados.DataVenc = X509NotAfter(cert);
    Dados.SetIssuerName(X509IssuerName(cert));
    Dados.DERBase64 = X509DERBase64(cert);
}

void TDFeOpenSSL::LerDadosCertificado(X509* cert)
{
    // Without this, the CNPJ of the previous certificate would survive, since LerDadosX509 does
    // not overwrite it.
    FpDadosCertificado.Clear();
    LerDadosX509(FpDadosCertificado, cert);
}

// Loads a certificate without a private key. FPrivKey stays null, so a later signing call to
// CalcHash goes through CarregarCertificado, which replaces this certificate with the configured
// PFX.
bool TDFeOpenSSL::CarregarCertificadoPublico(const QByteArray& DadosX509Base64)
{
    DescarregarCertificado();
    const QByteArray der = QByteArray::fromBase64(DadosX509Base64.trimmed());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    FCert = d2i_X509(nullptr, &p, long(der.size()));
    if (!FCert) {
        ERR_clear_error();
        return false;
    }
    LerDadosCertificado(FCert);
    FpCertificadoLido = true;
    NovaGeracao();
    return true;
}

QByteArray TDFeOpenSSL::CalcHash(QIODevice& AStream, TSSLDgst Digest, bool Assina)
{
    if (Assina && !FPrivKey)
        CarregarCertificado();
    const EVP_MD* md = DigestDe(Digest);
    if (!md)
        throw EVorqDFeException(QStringLiteral("Algoritmo de Hash não suportado pela biblioteca OpenSSL"));
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool iniciado = Assina ? EVP_DigestSignInit(ctx, nullptr, md, nullptr, FPrivKey) == 1
                                 : EVP_DigestInit_ex(ctx, md, nullptr) == 1;
    if (!iniciado) {
        EVP_MD_CTX_free(ctx);
        ERR_clear_error();
        throw EVorqDFeException(QStringLiteral("Erro ao calcular o Hash"));
    }
    // The whole stream is hashed, wherever the caller had left its position.
    AStream.seek(0);
    const qint64 tamanho = AStream.size();
    qint64 lidos = 0;
    while (lidos < tamanho) {
        // Blocks keep memory use flat: 70000 bytes are read as 32768, 32768 and 4464. An empty
        // read ends the loop even if size() promised more, which would otherwise spin forever.
        const QByteArray bloco = AStream.read(32768);
        if (bloco.isEmpty())
            break;
        lidos += bloco.size();
        if (Assina)
            EVP_DigestSignUpdate(ctx, bloco.constData(), size_t(bloco.size()));
        else
            EVP_DigestUpdate(ctx, bloco.constData(), size_t(bloco.size()));
    }
    QByteArray r;
    if (Assina) {
        size_t n = 0;
        // The first call only reports the largest possible size; the second writes the signature
        // and sets its real length, which can be smaller for some key types, hence the second
        // resize.
        EVP_DigestSignFinal(ctx, nullptr, &n);
        r.resize(qsizetype(n));
        EVP_DigestSignFinal(ctx, reinterpret_cast<unsigned char*>(r.data()), &n);
        r.resize(qsizetype(n));
    } else {
        unsigned char buf[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        EVP_DigestFinal_ex(ctx, buf, &n);
        r = QByteArray(reinterpret_cast<char*>(buf), int(n));
    }
    EVP_MD_CTX_free(ctx);
    return r;
}

// ---- TDFeHttpOpenSSL -----------------------------------------------------------------

TDFeHttpOpenSSL::TDFeHttpOpenSSL(TDFeSSL& ADFeSSL)
    : TDFeSSLHttpClass(ADFeSSL), FHTTP(std::make_unique<zel::net::HttpClient>())
{
}

// Defined here, where HttpClient is a complete type, as unique_ptr needs in order to delete it.
TDFeHttpOpenSSL::~TDFeHttpOpenSSL() = default;

void TDFeHttpOpenSSL::ConfigurarHTTP(const QString&, const QString& SoapAction, const QString& MimeType)
{
    // Cleared first, so that a send refused during configuration does not show the codes of the
    // one before.
    FHTTPResultCode = 0;
    FInternalErrorCode = 0;
    if (FpDFeSSL.UseCertificateHTTP) {
        FHTTP->certificadoPFX = FpDFeSSL.SSLCryptClass().CertPFXData();
        FHTTP->senhaPFX = FpDFeSSL.Senha();
    } else {
        // The client object is reused between sends, so a certificate set by an earlier one has to
        // be removed.
        FHTTP->certificadoPFX.clear();
        FHTTP->senhaPFX.clear();
    }
    // Only TLS 1.2 or later is negotiated; the older protocols count as not offered.
    switch (FpDFeSSL.SSLType) {
    case LT_all:
    case LT_TLSv1_2:
        break;
    default:
        throw EVorqDFeException(QStringLiteral("%1, não suporta %2")
                                    .arg(QString::fromLatin1(OPENSSL_VERSION_TEXT), SSLTypeParaNome(FpDFeSSL.SSLType)));
    }
    FHTTP->timeoutMs = FpDFeSSL.TimeOut;
    FHTTP->tamanhoMaximoResposta = FpDFeSSL.TamanhoMaximoResposta;
    FHTTP->proxyHost = FpDFeSSL.ProxyHost;
    FHTTP->proxyPort = FpDFeSSL.ProxyPort;
    FHTTP->proxyUser = FpDFeSSL.ProxyUser;
    FHTTP->proxyPass = FpDFeSSL.ProxyPass;
    FHTTP->caBundle = FpDFeSSL.ArquivoCA;
    FSoapAction = SoapAction;
    FMimeType = MimeType;
}

QByteArray TDFeHttpOpenSSL::Enviar(const QByteArray& ConteudoXML, const QString& AURL, const QString& ASoapAction,
                                   const QString& AMimeType)
{
    ConfigurarHTTP(AURL, ASoapAction, AMimeType);
    QList<QByteArray> cabecalhos;
    // The action travels in quotes, as SOAP 1.1 writes it; without an action the header is left
    // out.
    if (!FSoapAction.isEmpty())
        cabecalhos.append("SOAPAction: \"" + FSoapAction.toUtf8() + '"');
    const auto r = FHTTP->post(AURL, ConteudoXML, FMimeType, cabecalhos);
    // Both codes are stored before the test, so they can still be read after the exception.
    FHTTPResultCode = int(r.status);
    FInternalErrorCode = r.erroInterno;
    // Only 200, 201 and 202 count as success. A 500 that carries a SOAP fault raises the
    // exception, and its body is not returned.
    if (!r.ok || r.status < 200 || r.status > 202)
        throw EVorqDFeException(QStringLiteral("Erro Interno: %1").arg(FInternalErrorCode) + CRLF
                                + QStringLiteral("Erro HTTP: %1").arg(FHTTPResultCode));
    return r.corpo;
}

} // namespace vorq
