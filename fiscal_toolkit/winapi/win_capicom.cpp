#include "fiscal_toolkit/winapi/win_capicom.h"

#include "fiscal_toolkit/security/dfe_openssl.h"

#include <QFile>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>

namespace vorq::winapi {

namespace {

thread_local int GNivelCOM = 0;

QString Hex(const unsigned char* p, int n)
{
    QStringList pares;
    for (int i = 0; i < n; ++i)
        pares << QStringLiteral("%1").arg(p[i], 2, 16, QLatin1Char('0'));
    return pares.join(QLatin1Char(' '));
}

// The alternative name as the platform formats it: one entry a line, other names with their
// type identifier and their encoded value in hex.
QString FormatarNomeAlternativo(X509_EXTENSION* ext)
{
    auto* nomes = static_cast<GENERAL_NAMES*>(X509V3_EXT_d2i(ext));
    QStringList linhas;
    for (int i = 0; nomes && i < sk_GENERAL_NAME_num(nomes); ++i) {
        const GENERAL_NAME* g = sk_GENERAL_NAME_value(nomes, i);
        if (g->type == GEN_OTHERNAME) {
            char oid[80];
            OBJ_obj2txt(oid, sizeof oid, g->d.otherName->type_id, 1);
            unsigned char* der = nullptr;
            const int n = i2d_ASN1_TYPE(g->d.otherName->value, &der);
            linhas << QStringLiteral("Outro Nome:") << QStringLiteral("     ") + QString::fromLatin1(oid)
                                                        + QLatin1Char('=') + Hex(der, n);
            OPENSSL_free(der);
        } else if (g->type == GEN_EMAIL) {
            const ASN1_IA5STRING* s = g->d.rfc822Name;
            linhas << QStringLiteral("Nome RFC822=")
                          + QString::fromLatin1(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                                                ASN1_STRING_length(s));
        }
    }
    GENERAL_NAMES_free(nomes);
    return linhas.join(QStringLiteral("\r\n"));
}

} // namespace

long IniciarCOM() { return GNivelCOM++ == 0 ? 0 : 1; }

void FinalizarCOM()
{
    if (GNivelCOM > 0)
        --GNivelCOM;
}

std::unique_ptr<CapicomCertificado> CapicomCertificado::Carregar(const QString& arquivo, const QByteArray& senha,
                                                                 LocalRepositorio)
{
    // Keys of this stand-in live with their context wherever they are loaded, so the key
    // location makes no difference here.
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        DefinirUltimoErro(kErroArquivoNaoEncontrado);
        return nullptr;
    }
    auto store = Repositorio::ImportarPFX(f.readAll(), senha);
    if (!store)
        return nullptr;
    return std::make_unique<CapicomCertificado>(store->Certificados().front());
}

QString CapicomCertificado::NumeroSerie() const { return X509SerialNumber(FCtx->Certificado()); }
QString CapicomCertificado::NomeSujeito() const { return X509SubjectName(FCtx->Certificado()); }
QString CapicomCertificado::NomeEmissor() const { return X509IssuerName(FCtx->Certificado()); }
QDateTime CapicomCertificado::ValidoAte() const { return X509NotAfter(FCtx->Certificado()); }

bool CapicomCertificado::ChaveEmHardware() const
{
    ChaveProvedor chave;
    return AdquirirChavePrivada(*FCtx, chave) && chave.hardware;
}

QStringList CapicomCertificado::ExtensoesFormatadas() const
{
    QStringList r;
    X509* cert = FCtx->Certificado();
    for (int i = 0; i < X509_get_ext_count(cert); ++i) {
        X509_EXTENSION* ext = X509_get_ext(cert, i);
        if (OBJ_obj2nid(X509_EXTENSION_get_object(ext)) == NID_subject_alt_name) {
            r << FormatarNomeAlternativo(ext);
            continue;
        }
        BIO* b = BIO_new(BIO_s_mem());
        if (!X509V3_EXT_print(b, ext, 0, 0))
            ASN1_STRING_print(b, X509_EXTENSION_get_data(ext));
        char* p = nullptr;
        const long n = BIO_get_mem_data(b, &p);
        r << QString::fromUtf8(p, int(n));
        BIO_free(b);
    }
    ERR_clear_error();
    return r;
}

CapicomCertificado::InfoChave CapicomCertificado::InfoChavePrivada() const
{
    InfoChave i;
    if (!FCtx->ChavePrivada())
        return i;
    i.tipoProvedor = 24; // RSA with AES
    i.nomeProvedor = QStringLiteral("Vorq OpenSSL");
    i.conteiner = FCtx->Conteiner();
    return i;
}

std::unique_ptr<CapicomStore> CapicomStore::Abrir(LocalRepositorio local, const QString& nome, bool somenteLeitura)
{
    auto r = Repositorio::AbrirSistema(local, nome, somenteLeitura);
    return r ? std::unique_ptr<CapicomStore>(new CapicomStore(std::move(r))) : nullptr;
}

std::unique_ptr<CapicomStore> CapicomStore::AbrirMemoria(const QString&)
{
    return std::unique_ptr<CapicomStore>(new CapicomStore(Repositorio::CriarMemoria()));
}

std::unique_ptr<CapicomCertificado> CapicomStore::Selecionar(const QString& titulo, const QString& texto) const
{
    PContexto c = SelecionarCertificado(*FRepositorio, titulo, texto, 0);
    return c ? std::make_unique<CapicomCertificado>(c) : nullptr;
}

} // namespace vorq::winapi
