#include "fiscal_toolkit/winapi/win_crypt.h"

#include "fiscal_toolkit/security/dfe_openssl.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <map>
#include <mutex>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace vorq::winapi {

namespace {

thread_local uint32_t GUltimoErro = 0;

std::mutex GMutex;
QString GPastaRepositorios;
SeletorCertificado GSeletor;
// Key containers by name, so that another interface can reach a key by its container.
std::map<QString, std::weak_ptr<const ContextoCertificado>> GConteineres;

PContexto NovoContexto(X509* cert, EVP_PKEY* chave, std::vector<X509*> cadeia, const QString& nomeAmigavel)
{
    auto ctx = std::make_shared<const ContextoCertificado>(cert, chave, std::move(cadeia), nomeAmigavel);
    if (chave) {
        std::lock_guard<std::mutex> g(GMutex);
        GConteineres[ctx->Conteiner()] = ctx;
    }
    return ctx;
}

// Opens PKCS#12 bytes into a context with its key and the certificates that came along.
PContexto ContextoDePFX(const QByteArray& pfx, const QByteArray& senha, ResultadoPFX& resultado)
{
    EVP_PKEY* chave = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* ca = nullptr;
    resultado = AbrirPFX(pfx, senha, &chave, &cert, &ca);
    if (resultado != pfxOk)
        return nullptr;
    std::vector<X509*> cadeia;
    while (ca && sk_X509_num(ca) > 0)
        cadeia.push_back(sk_X509_shift(ca));
    sk_X509_free(ca);
    int n = 0;
    const unsigned char* alias = X509_alias_get0(cert, &n);
    return NovoContexto(cert, chave, std::move(cadeia),
                        alias ? QString::fromUtf8(reinterpret_cast<const char*>(alias), n) : QString());
}

// The stores' password, made at the first write (criar) and kept readable by the owner only; empty
// when there is none yet or it cannot be made.
QByteArray SenhaRepositorios(bool criar)
{
    const QString raiz = PastaRepositorios();
    const QString arquivo = raiz + QStringLiteral("/.senha");
    QFile f(arquivo);
    if (f.open(QIODevice::ReadOnly))
        return f.readAll().trimmed();
    if (!criar)
        return {};
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return {};
    const QByteArray senha = QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toBase64();
    const auto soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile novo(arquivo);
    if (!QDir().mkpath(raiz) || !QFile::setPermissions(raiz, soDono | QFileDevice::ExeOwner)
        || !novo.open(QIODevice::WriteOnly) || !novo.setPermissions(soDono) || novo.write(senha) != senha.size()
        || !novo.commit())
        return {};
    return senha;
}

// The certificate, its key and chain as PKCS#12 under the password, written to the file readable by
// the user only from the moment it exists.
bool GravarPFX(const QString& pasta, const QString& arquivo, const PContexto& ctx, const QByteArray& senha)
{
    STACK_OF(X509)* ca = sk_X509_new_null();
    for (X509* c : ctx->Cadeia())
        sk_X509_push(ca, c);
    const QByteArray nome = ctx->NomeAmigavel().toUtf8();
    // Default algorithms of OpenSSL 3: AES-256-CBC under PBKDF2, with an HMAC-SHA256 MAC.
    PKCS12* p12 = PKCS12_create(senha.constData(), nome.isEmpty() ? nullptr : nome.constData(), ctx->ChavePrivada(),
                                ctx->Certificado(), ca, 0, 0, 0, 0, 0);
    sk_X509_free(ca);
    unsigned char* der = nullptr;
    const int n = p12 ? i2d_PKCS12(p12, &der) : -1;
    PKCS12_free(p12);
    const QByteArray dados = n > 0 ? QByteArray(reinterpret_cast<char*>(der), n) : QByteArray();
    OPENSSL_free(der);
    ERR_clear_error();
    QFile f(arquivo);
    const auto soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return !dados.isEmpty() && QDir().mkpath(pasta) && QFile::setPermissions(pasta, soDono | QFileDevice::ExeOwner)
           && f.open(QIODevice::WriteOnly | QIODevice::Truncate, soDono) && f.setPermissions(soDono)
           && f.write(dados) == dados.size() && f.flush();
}

bool NomeRepositorioValido(const QString& nome)
{
    static const QString permitidos = QStringLiteral("_- ");
    if (nome.trimmed().isEmpty() || nome.startsWith(QLatin1Char('.')))
        return false;
    return std::all_of(nome.begin(), nome.end(),
                       [](QChar c) { return c.isLetterOrNumber() || permitidos.contains(c); });
}

QString NomeComum(X509_NAME* nome)
{
    const int i = X509_NAME_get_index_by_NID(nome, NID_commonName, -1);
    if (i < 0)
        return QString();
    const ASN1_STRING* v = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, i));
    unsigned char* utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, v);
    const QString r = n > 0 ? QString::fromUtf8(reinterpret_cast<char*>(utf8), n) : QString();
    OPENSSL_free(utf8);
    return r;
}

QString Finalidades(X509* cert)
{
    auto* eku = static_cast<EXTENDED_KEY_USAGE*>(X509_get_ext_d2i(cert, NID_ext_key_usage, nullptr, nullptr));
    if (!eku)
        return QStringLiteral("<Todas>");
    QStringList nomes;
    for (int i = 0; i < sk_ASN1_OBJECT_num(eku); ++i) {
        char buf[128];
        OBJ_obj2txt(buf, sizeof buf, sk_ASN1_OBJECT_value(eku, i), 0);
        nomes << QString::fromLatin1(buf);
    }
    EXTENDED_KEY_USAGE_free(eku);
    return nomes.join(QStringLiteral(", "));
}

} // namespace

uint32_t UltimoErro() { return GUltimoErro; }
void DefinirUltimoErro(uint32_t codigo) { GUltimoErro = codigo; }

QString PastaRepositorios()
{
    std::lock_guard<std::mutex> g(GMutex);
    if (!GPastaRepositorios.isEmpty())
        return GPastaRepositorios;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/zelmora/certificados");
}

void DefinirPastaRepositorios(const QString& pasta)
{
    std::lock_guard<std::mutex> g(GMutex);
    GPastaRepositorios = pasta;
}

// ---- ContextoCertificado -----------------------------------------------------------------

ContextoCertificado::ContextoCertificado(X509* cert, EVP_PKEY* chave, std::vector<X509*> cadeia,
                                         QString nomeAmigavel)
    : FCert(cert), FChave(chave), FCadeia(std::move(cadeia)), FNomeAmigavel(std::move(nomeAmigavel))
{
}

ContextoCertificado::~ContextoCertificado()
{
    if (FChave) {
        std::lock_guard<std::mutex> g(GMutex);
        auto it = GConteineres.find(Conteiner());
        if (it != GConteineres.end() && it->second.expired())
            GConteineres.erase(it);
    }
    for (X509* c : FCadeia)
        X509_free(c);
    EVP_PKEY_free(FChave);
    X509_free(FCert);
}

QString ContextoCertificado::Conteiner() const
{
    return FChave ? QStringLiteral("vorq-") + X509ThumbPrint(FCert) : QString();
}

PContexto CriarContextoDER(const QByteArray& der)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    X509* cert = d2i_X509(nullptr, &p, long(der.size()));
    if (!cert) {
        ERR_clear_error();
        DefinirUltimoErro(kErroDadosInvalidos);
        return nullptr;
    }
    return NovoContexto(cert, nullptr, {}, QString());
}

PContexto CriarContextoX509(X509* cert)
{
    X509_up_ref(cert);
    return NovoContexto(cert, nullptr, {}, QString());
}

// ---- Repositorio -------------------------------------------------------------------------

std::unique_ptr<Repositorio> Repositorio::AbrirSistema(LocalRepositorio local, const QString& nome,
                                                       bool somenteLeitura)
{
    if (!NomeRepositorioValido(nome)) {
        DefinirUltimoErro(kErroParametroInvalido);
        return nullptr;
    }
    std::unique_ptr<Repositorio> r(new Repositorio);
    r->FNome = nome;
    r->FSomenteLeitura = somenteLeitura;
    r->FPasta = PastaRepositorios() + QLatin1Char('/')
                + (local == repMaquinaLocal ? QStringLiteral("LocalMachine") : QStringLiteral("CurrentUser"))
                + QLatin1Char('/') + nome;
    // A store never written to is empty, as a new user's own store is.
    const QDir dir(r->FPasta);
    const QStringList arquivos = dir.entryList({QStringLiteral("*.pfx")}, QDir::Files, QDir::Name);
    const QByteArray senha = arquivos.isEmpty() ? QByteArray() : SenhaRepositorios(false);
    for (const QString& a : arquivos) {
        QFile f(dir.filePath(a));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray dados = f.readAll();
        ResultadoPFX res;
        // Files this stand-in did not write (or that were damaged) are not certificates of the store.
        if (PContexto ctx = senha.isEmpty() ? nullptr : ContextoDePFX(dados, senha, res)) {
            r->FCertificados.push_back(ctx);
        } else if (PContexto emClaro = ContextoDePFX(dados, QByteArray(), res)) {
            r->FCertificados.push_back(emClaro);
            r->FEmClaro.append({f.fileName(), emClaro});
        }
    }
    return r;
}

std::unique_ptr<Repositorio> Repositorio::CriarMemoria() { return std::unique_ptr<Repositorio>(new Repositorio); }

bool Repositorio::EhPFX(const QByteArray& dados)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(dados.constData());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, long(dados.size()));
    PKCS12_free(p12);
    ERR_clear_error();
    return p12 != nullptr;
}

bool Repositorio::VerificarSenhaPFX(const QByteArray& pfx, const QByteArray& senha)
{
    ResultadoPFX res;
    return ContextoDePFX(pfx, senha, res) != nullptr || res != pfxSenhaErrada;
}

std::unique_ptr<Repositorio> Repositorio::ImportarPFX(const QByteArray& pfx, const QByteArray& senha)
{
    ResultadoPFX res;
    PContexto ctx = ContextoDePFX(pfx, senha, res);
    if (!ctx) {
        DefinirUltimoErro(res == pfxSenhaErrada ? kErroSenhaInvalida : kErroDadosInvalidos);
        return nullptr;
    }
    auto r = CriarMemoria();
    r->FCertificados.push_back(ctx);
    // The certificates that came along stand in the store too, without keys.
    for (X509* c : ctx->Cadeia())
        r->FCertificados.push_back(CriarContextoX509(c));
    return r;
}

bool Repositorio::Adicionar(const PContexto& ctx)
{
    if (!ctx || FSomenteLeitura) {
        DefinirUltimoErro(ctx ? kErroAcessoNegado : kErroParametroInvalido);
        return false;
    }
    if (!FPasta.isEmpty()) {
        if (!ctx->ChavePrivada()) {
            DefinirUltimoErro(kNteBadKeyset);
            return false;
        }
        const QByteArray senha = SenhaRepositorios(true);
        auto arquivoDe = [this](const PContexto& c) {
            return FPasta + QLatin1Char('/') + X509SerialNumber(c->Certificado()) + QStringLiteral(".pfx");
        };
        if (senha.isEmpty() || !GravarPFX(FPasta, arquivoDe(ctx), ctx, senha)) {
            DefinirUltimoErro(kErroAcessoNegado);
            return false;
        }
        // Files still in clear from earlier versions are written enciphered now.
        for (auto it = FEmClaro.begin(); it != FEmClaro.end();) {
            const bool substituido = X509_cmp(it->second->Certificado(), ctx->Certificado()) == 0;
            if (substituido ? (it->first == arquivoDe(ctx) || QFile::remove(it->first))
                            : GravarPFX(FPasta, it->first, it->second, senha))
                it = FEmClaro.erase(it);
            else
                ++it;
        }
    }
    FCertificados.erase(std::remove_if(FCertificados.begin(), FCertificados.end(),
                                       [&](const PContexto& c) {
                                           return X509_cmp(c->Certificado(), ctx->Certificado()) == 0;
                                       }),
                        FCertificados.end());
    FCertificados.push_back(ctx);
    return true;
}

QByteArray Repositorio::ExportarPFX(const QByteArray& senha, bool comChaves) const
{
    if (senha.isEmpty()) {
        DefinirUltimoErro(kErroSenhaInvalida);
        return QByteArray();
    }
    PContexto principal;
    for (const PContexto& c : FCertificados)
        if (c->ChavePrivada() && !principal)
            principal = c;
    if (comChaves && !principal) {
        DefinirUltimoErro(kErroAcessoNegado);
        return QByteArray();
    }
    STACK_OF(X509)* ca = sk_X509_new_null();
    for (const PContexto& c : FCertificados)
        if (c != principal && (!principal || X509_cmp(c->Certificado(), principal->Certificado()) != 0))
            sk_X509_push(ca, c->Certificado());
    const QByteArray nome = principal ? principal->NomeAmigavel().toUtf8() : QByteArray();
    PKCS12* p12 = PKCS12_create(senha.constData(), nome.isEmpty() ? nullptr : nome.constData(),
                                comChaves && principal ? principal->ChavePrivada() : nullptr,
                                principal ? principal->Certificado() : nullptr, ca, 0, 0, 0, 0, 0);
    sk_X509_free(ca);
    unsigned char* der = nullptr;
    const int n = p12 ? i2d_PKCS12(p12, &der) : -1;
    PKCS12_free(p12);
    ERR_clear_error();
    const QByteArray r = n > 0 ? QByteArray(reinterpret_cast<char*>(der), n) : QByteArray();
    OPENSSL_free(der);
    if (r.isEmpty())
        DefinirUltimoErro(kErroDadosInvalidos);
    return r;
}

std::vector<X509*> CadeiaCertificado(const ContextoCertificado& ctx)
{
    std::vector<X509*> r{ctx.Certificado()};
    for (size_t guarda = 0; guarda <= ctx.Cadeia().size(); ++guarda) {
        X509* atual = r.back();
        if (X509_check_issued(atual, atual) == X509_V_OK)
            break; // self-signed: the root
        auto emissor = std::find_if(ctx.Cadeia().begin(), ctx.Cadeia().end(),
                                    [&](X509* c) { return X509_check_issued(c, atual) == X509_V_OK; });
        if (emissor == ctx.Cadeia().end() || std::find(r.begin(), r.end(), *emissor) != r.end())
            break;
        r.push_back(*emissor);
    }
    return r;
}

// ---- Private keys and hashes ---------------------------------------------------------------

bool AdquirirChavePrivada(const ContextoCertificado& ctx, ChaveProvedor& chave)
{
    chave = ChaveProvedor();
    if (!ctx.ChavePrivada()) {
        DefinirUltimoErro(kNteBadKeyset);
        return false;
    }
    chave.chave = ctx.ChavePrivada();
    return true;
}

uint32_t TipoImplementacaoProvedor(const ChaveProvedor& chave) { return chave.hardware ? 1 : 2; }

uint32_t DefinirPIN(const ChaveProvedor& chave, const QByteArray&)
{
    return chave.hardware ? 0 : kErroSemToken;
}

Hash::~Hash()
{
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(FCtx));
}

std::unique_ptr<Hash> Hash::Criar(AlgoritmoHash alg)
{
    const char* nome = nullptr;
    switch (alg) {
    case algMD2: nome = "MD2"; break;
    case algMD4: nome = "MD4"; break;
    case algMD5: nome = "MD5"; break;
    case algSHA1: nome = "SHA1"; break;
    case algSHA256: nome = "SHA256"; break;
    case algSHA512: nome = "SHA512"; break;
    }
    EVP_MD* md = nome ? EVP_MD_fetch(nullptr, nome, nullptr) : nullptr;
    if (!md && nome && CarregarProvedorLegado())
        md = EVP_MD_fetch(nullptr, nome, nullptr);
    ERR_clear_error();
    EVP_MD_CTX* ctx = md ? EVP_MD_CTX_new() : nullptr;
    const bool ok = ctx && EVP_DigestInit_ex(ctx, md, nullptr) == 1;
    EVP_MD_free(md); // the context keeps its own reference
    if (!ok) {
        EVP_MD_CTX_free(ctx);
        ERR_clear_error();
        DefinirUltimoErro(kNteBadAlgId);
        return nullptr;
    }
    std::unique_ptr<Hash> h(new Hash);
    h->FCtx = ctx;
    return h;
}

bool Hash::Adicionar(const char* dados, qsizetype tamanho)
{
    return FValor.isEmpty() && EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(FCtx), dados, size_t(tamanho)) == 1;
}

QByteArray Hash::Valor()
{
    if (FValor.isEmpty()) {
        unsigned char buf[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(FCtx), buf, &n) == 1)
            FValor = QByteArray(reinterpret_cast<char*>(buf), int(n));
    }
    return FValor;
}

QByteArray Hash::Assinar(const ChaveProvedor& chave)
{
    const QByteArray valor = Valor();
    EVP_PKEY_CTX* pctx = chave.chave ? EVP_PKEY_CTX_new(chave.chave, nullptr) : nullptr;
    size_t n = 0;
    QByteArray r;
    if (pctx && EVP_PKEY_sign_init(pctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) == 1
        && EVP_PKEY_CTX_set_signature_md(pctx, EVP_MD_CTX_get0_md(static_cast<EVP_MD_CTX*>(FCtx))) == 1
        && EVP_PKEY_sign(pctx, nullptr, &n, reinterpret_cast<const unsigned char*>(valor.constData()),
                         size_t(valor.size())) == 1) {
        r.resize(qsizetype(n));
        if (EVP_PKEY_sign(pctx, reinterpret_cast<unsigned char*>(r.data()), &n,
                          reinterpret_cast<const unsigned char*>(valor.constData()), size_t(valor.size())) == 1)
            r.resize(qsizetype(n));
        else
            r.clear();
    }
    EVP_PKEY_CTX_free(pctx);
    ERR_clear_error();
    if (r.isEmpty())
        DefinirUltimoErro(kNteBadKeyset);
    std::reverse(r.begin(), r.end());
    return r;
}

// ---- Picker --------------------------------------------------------------------------------

void DefinirSeletorCertificado(SeletorCertificado seletor)
{
    std::lock_guard<std::mutex> g(GMutex);
    GSeletor = std::move(seletor);
}

PContexto SelecionarCertificado(const Repositorio& repositorio, const QString& titulo, const QString& texto,
                                unsigned colunasOcultas)
{
    SeletorCertificado seletor;
    {
        std::lock_guard<std::mutex> g(GMutex);
        seletor = GSeletor;
    }
    if (!seletor)
        return nullptr;
    std::vector<LinhaSeletor> linhas;
    for (const PContexto& c : repositorio.Certificados()) {
        LinhaSeletor l;
        l.emitidoPara = NomeComum(X509_get_subject_name(c->Certificado()));
        l.emitidoPor = NomeComum(X509_get_issuer_name(c->Certificado()));
        l.finalidades = Finalidades(c->Certificado());
        l.nomeAmigavel = c->NomeAmigavel();
        l.validade = X509NotAfter(c->Certificado());
        l.local = repositorio.Nome();
        l.numeroSerie = X509SerialNumber(c->Certificado());
        linhas.push_back(l);
    }
    const int i = seletor(titulo, texto, linhas, colunasOcultas);
    if (i < 0 || i >= int(linhas.size()))
        return nullptr;
    return repositorio.Certificados().at(size_t(i));
}

PContexto ContextoDoConteiner(const QString& nome)
{
    std::lock_guard<std::mutex> g(GMutex);
    auto it = GConteineres.find(nome);
    if (it == GConteineres.end())
        return nullptr;
    PContexto ctx = it->second.lock();
    if (!ctx)
        GConteineres.erase(it);
    return ctx;
}

} // namespace vorq::winapi
