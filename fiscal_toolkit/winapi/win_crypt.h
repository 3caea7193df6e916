#pragma once
// Stand-in of the platform certificate interfaces the Windows back-ends call: certificate
// contexts, stores, PKCS#12 import and export, private keys of the "providers", hashing and
// signing, and the system certificate picker. Built on OpenSSL.
//
// A system store is a folder of PFX files, one certificate with its key per file, under
// PastaRepositorios()/<CurrentUser|LocalMachine>/<store name>/. The files are written readable
// by the user only (0600) and enciphered under the stores' password: a random key made at the first
// write and kept, owner-only, in PastaRepositorios()/.senha, so a copied PFX file alone gives no
// key. A file written in clear (empty password) by earlier versions is still read, and written
// enciphered at the store's next write. Exporting from a store always needs a password.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace vorq::winapi {

// Result codes with the platform's numbers, for the callers' own messages.
constexpr uint32_t kErroDadosInvalidos = 13;            // ERROR_INVALID_DATA
constexpr uint32_t kErroParametroInvalido = 87;         // ERROR_INVALID_PARAMETER
constexpr uint32_t kErroSenhaInvalida = 86;             // ERROR_INVALID_PASSWORD
constexpr uint32_t kErroSemToken = 1008;                // ERROR_NO_TOKEN
constexpr uint32_t kErroArquivoNaoEncontrado = 2;       // ERROR_FILE_NOT_FOUND
constexpr uint32_t kErroAcessoNegado = 5;               // ERROR_ACCESS_DENIED
constexpr uint32_t kNteBadKeyset = 0x80090016;          // key container not opened
constexpr uint32_t kNteBadAlgId = 0x80090008;           // algorithm not offered
constexpr uint32_t kNteKeysetNotDef = 0x80090019;       // provider not found
constexpr uint32_t kNteKeysetEntryBad = 0x8009001A;     // key structure damaged
constexpr uint32_t kCryptNaoEncontrado = 0x80092004;    // CRYPT_E_NOT_FOUND
constexpr uint32_t kScardPinErrado = 0x8010006B;        // SCARD_W_WRONG_CHV
constexpr uint32_t kScardPinBloqueado = 0x8010006C;     // SCARD_W_CHV_BLOCKED

// Last error of the calling thread, as the platform keeps it.
uint32_t UltimoErro();
void DefinirUltimoErro(uint32_t codigo);

// Folder that holds the system stores; the default lies under the user's configuration folder.
QString PastaRepositorios();
void DefinirPastaRepositorios(const QString& pasta);

enum LocalRepositorio { repUsuarioAtual, repMaquinaLocal };

// A certificate context: the certificate, the certificates that came with it and, when the
// store holds one, its private key. Shared between stores, as the platform counts references.
class ContextoCertificado {
public:
    ContextoCertificado(X509* cert, EVP_PKEY* chave, std::vector<X509*> cadeia, QString nomeAmigavel);
    ~ContextoCertificado();
    ContextoCertificado(const ContextoCertificado&) = delete;
    ContextoCertificado& operator=(const ContextoCertificado&) = delete;

    X509* Certificado() const { return FCert; }
    EVP_PKEY* ChavePrivada() const { return FChave; }
    const std::vector<X509*>& Cadeia() const { return FCadeia; }
    QString NomeAmigavel() const { return FNomeAmigavel; }
    // Name of the key container, the handle other interfaces use to reach the key.
    QString Conteiner() const;

private:
    X509* FCert;
    EVP_PKEY* FChave;
    std::vector<X509*> FCadeia;
    QString FNomeAmigavel;
};
using PContexto = std::shared_ptr<const ContextoCertificado>;

// The certificate whose key lives in the named container, while some holder keeps it.
PContexto ContextoDoConteiner(const QString& nome);

// A certificate context made from DER bytes, or holding one more reference to a certificate
// (no key in either case).
PContexto CriarContextoDER(const QByteArray& der);
PContexto CriarContextoX509(X509* cert);

class Repositorio {
public:
    // Opens a system store; null when it cannot be opened (UltimoErro tells why).
    static std::unique_ptr<Repositorio> AbrirSistema(LocalRepositorio local, const QString& nome, bool somenteLeitura);
    static std::unique_ptr<Repositorio> CriarMemoria();
    // PKCS#12 bytes into a new in-memory store; null on failure (kErroDadosInvalidos,
    // kErroSenhaInvalida).
    static std::unique_ptr<Repositorio> ImportarPFX(const QByteArray& pfx, const QByteArray& senha);
    static bool EhPFX(const QByteArray& dados);
    static bool VerificarSenhaPFX(const QByteArray& pfx, const QByteArray& senha);

    const std::vector<PContexto>& Certificados() const { return FCertificados; }
    QString Nome() const { return FNome; }
    // Adds a certificate, replacing a copy of the same one; a system store writes it to its folder
    // with its key, in a file named by its serial number.
    bool Adicionar(const PContexto& ctx);
    // Every certificate with its key as PKCS#12 under the password; empty on failure
    // (kErroAcessoNegado for a certificate without key when keys are asked, kErroSenhaInvalida
    // for an empty password).
    QByteArray ExportarPFX(const QByteArray& senha, bool comChaves) const;

private:
    Repositorio() = default;
    std::vector<PContexto> FCertificados;
    QString FNome;
    QString FPasta; // empty for an in-memory store
    bool FSomenteLeitura = false;
    // Read from files without a password (file, certificate), to be written enciphered.
    QList<QPair<QString, PContexto>> FEmClaro;
};

// The chain the platform builds for a certificate: the certificate first, then its issuers as
// far as the certificates that came with it reach.
std::vector<X509*> CadeiaCertificado(const ContextoCertificado& ctx);

// ---- Private keys ("providers") ----------------------------------------------------------

enum TipoChave { chaveCryptoAPI, chaveCNG };
struct ChaveProvedor {
    EVP_PKEY* chave = nullptr; // owned by the context
    TipoChave tipo = chaveCryptoAPI;
    bool hardware = false;     // keys kept by this stand-in live in files: software
};
// The private key of a certificate; false with kNteBadKeyset when it has none.
bool AdquirirChavePrivada(const ContextoCertificado& ctx, ChaveProvedor& chave);
// Implementation type of the provider (1 hardware, 2 software).
uint32_t TipoImplementacaoProvedor(const ChaveProvedor& chave);
// Hands a PIN to a hardware key; software keys have none, so this answers kErroSemToken.
uint32_t DefinirPIN(const ChaveProvedor& chave, const QByteArray& pin);

// Hash algorithms by the platform's identifiers.
enum AlgoritmoHash : uint32_t {
    algMD2 = 0x8001, algMD4 = 0x8002, algMD5 = 0x8003, algSHA1 = 0x8004, algSHA256 = 0x800C, algSHA512 = 0x800E
};
class Hash {
public:
    ~Hash();
    // Null with kNteBadAlgId when the algorithm is not offered.
    static std::unique_ptr<Hash> Criar(AlgoritmoHash alg);
    bool Adicionar(const char* dados, qsizetype tamanho);
    QByteArray Valor();
    // Signature of the hash value, least significant byte first as the platform answers.
    QByteArray Assinar(const ChaveProvedor& chave);

private:
    Hash() = default;
    void* FCtx = nullptr;
    QByteArray FValor;
};

// ---- System certificate picker ------------------------------------------------------------

// One line of the picker, with the values of every column it can show.
struct LinhaSeletor {
    QString emitidoPara;
    QString emitidoPor;
    QString finalidades;
    QString nomeAmigavel;
    QDateTime validade;
    QString local;
    QString numeroSerie;
};
enum ColunaSeletor : unsigned { colEmitidoPor = 1, colFinalidades = 2, colLocal = 4 };
// The program installs the screen that shows the picker; it answers the chosen line or -1.
using SeletorCertificado = std::function<int(const QString& titulo, const QString& texto,
                                             const std::vector<LinhaSeletor>& linhas, unsigned colunasOcultas)>;
void DefinirSeletorCertificado(SeletorCertificado seletor);
// Shows the picker over the store; null when nothing was chosen or no picker is installed.
PContexto SelecionarCertificado(const Repositorio& repositorio, const QString& titulo, const QString& texto,
                                unsigned colunasOcultas);

} // namespace vorq::winapi
