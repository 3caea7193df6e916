/*
 * Loads a digital certificate through the platform's certificate interfaces and uses its key to
 * hash and sign. CarregarCertificado fills FpCertContext either from PFX content or from the
 * system store by serial number, then reads the certificate's data and, for a hardware key, hands
 * over the PIN. The free functions do the steps that need no object state and report failure by
 * exception, often with the platform's last error in the text. FpStore, FpCertContext and
 * FpPFXData belong to one load and are dropped together by DescarregarCertificado, while the list
 * of PINs already sent is shared by all instances in the process.
 */
#include "fiscal_toolkit/security/dfe_wincrypt.h"

#include "fiscal_toolkit/security/dfe_openssl.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>

namespace vorq {

using namespace winapi;

namespace {

const QChar Q = QLatin1Char('"');

// Serial numbers whose PIN went to their token during this run, each followed by ",".
QString PINsDefinidos;

} // namespace

// Code 0 stands for the platform's last error, so it has to be called before another platform call
// replaces that value. The result is padded to eight upper-case digits: 5 gives "00000005".
QString FormatarErroHex(uint32_t Codigo)
{
    return QStringLiteral("%1").arg(Codigo ? Codigo : UltimoErro(), 8, 16, QLatin1Char('0')).toUpper();
}

QString MensagemErroProvedor(uint32_t Codigo)
{
    switch (Codigo ? Codigo : UltimoErro()) {
    case kNteKeysetNotDef:
        return QStringLiteral("Provedor de Criptografia não encontrado. Verifique a configuração do Certificado");
    case kNteBadKeyset: return QStringLiteral("O recipiente da chave não pôde ser aberto");
    case kNteKeysetEntryBad:
        return QStringLiteral("Estrutura de Chave obtida no Provedor de Criptografia está corrompida");
    default:
        // Codigo is passed on unresolved, so a 0 makes FormatarErroHex read the last error again;
        // no platform call may come between the switch and this line.
        return QStringLiteral("Falha em obter Provedor de Criptografia do Certificado. Erro: ") + FormatarErroHex(Codigo);
    }
}

QString NomeDigest(TSSLDgst Digest)
{
    // Indexed by the numeric value of the enum, so the order here must follow TSSLDgst exactly,
    // and a new digest needs its entry at the same position.
    static const char* nomes[] = {"dgstMD2", "dgstMD4", "dgstMD5", "dgstRMD160",
                                  "dgstSHA", "dgstSHA1", "dgstSHA256", "dgstSHA512"};
    return QString::fromLatin1(nomes[int(Digest)]);
}

// Needs the private key, since the answer comes from the key's provider and not from the
// certificate; it throws when the key can't be acquired. Only bit 0 of the implementation type is
// tested, so a value of 3 counts as hardware just as 1 does.
bool CertEmHardware(const ContextoCertificado& Contexto)
{
    ChaveProvedor chave;
    if (!AdquirirChavePrivada(Contexto, chave))
        throw EVorqDFeException(MensagemErroProvedor());
    return (TipoImplementacaoProvedor(chave) & 1) != 0;
}

// With DetectarTipo the key is acquired to tell A3 (hardware) from A1 (software). Callers that
// list certificates or hold only the public part pass false, which avoids touching the key and
// leaves Tipo as Clear set it.
void LerDadosCertificadoWinApi(TDadosCertificado& Dados, const ContextoCertificado& Contexto, bool DetectarTipo)
{
    Dados.Clear();
    if (DetectarTipo) {
        try {
            Dados.Tipo = CertEmHardware(Contexto) ? tpcA3 : tpcA1;
        } catch (const EVorqDFeException&) {
            // A key that can't be acquired costs only the type; the X.509 fields below are still
            // read.
            Dados.Tipo = tpcDesconhecido;
        }
    }
    LerDadosX509(Dados, Contexto.Certificado());
}

// Checks format, then password, then imports, so that each cause gets its own message. On success
// Store holds the imported certificates and Contexto the chosen one; both previous values are
// replaced.
void PFXDataToCertContextWinApi(const QByteArray& DadosPFX, const QByteArray& Senha,
                                std::unique_ptr<Repositorio>& Store, PContexto& Contexto)
{
    const QString rotina = QStringLiteral("PFXDataToCertContextWinApi: ");
    if (!Repositorio::EhPFX(DadosPFX))
        throw EVorqDFeException(rotina + QStringLiteral("DadosPFX informado não são válidos"));
    if (!Repositorio::VerificarSenhaPFX(DadosPFX, Senha))
        throw EVorqDFeException(rotina + QStringLiteral("Senha informada está errada"));
    Store = Repositorio::ImportarPFX(DadosPFX, Senha);
    if (!Store)
        throw EVorqDFeException(rotina + QStringLiteral("Falha em ") + Q + QStringLiteral("PFXImportCertStore") + Q
                                + QStringLiteral(" Erro: ") + FormatarErroHex());
    Contexto.reset();
    // A PFX may also carry issuer certificates without a key. The first entry whose private key
    // can be acquired wins, whatever its position: with issuer, issuer, holder, the third is
    // taken.
    for (const PContexto& c : Store->Certificados()) {
        ChaveProvedor chave;
        if (AdquirirChavePrivada(*c, chave)) {
            Contexto = c;
            break;
        }
    }
    if (!Contexto)
        throw EVorqDFeException(rotina + QStringLiteral("Falha ao localizar o Certificado com a Chave Privada."));
}

QByteArray ExportCertStoreToPFXData(const PContexto& Contexto, const QByteArray& Senha)
{
    const QString rotina = QStringLiteral("ExportCertStoreToPFXData: ");
    auto store = Repositorio::CriarMemoria();
    if (!store->Adicionar(Contexto))
        throw EVorqDFeException(rotina + QStringLiteral("Falha Importanto Certificado na Store. Erro: ")
                                + FormatarErroHex());
    // The exported file is protected by the certificate's password; there is no export without one.
    if (Senha.isEmpty())
        throw EVorqDFeException(rotina + QStringLiteral("Senha do Certificado não informada"));
    // Trial export with the certificate alone: an empty result here is reported as a key that may
    // not leave its provider, with an exception type of its own, before any work is spent on the
    // chain.
    if (store->ExportarPFX(Senha, true).isEmpty())
        throw EVorqDFeExceptionNoPrivateKey(QStringLiteral("Certificado não permite Exportar Chave Privada."));
    // The chain goes into the same memory store, so the final PFX carries the issuers along with
    // the certificate.
    for (X509* c : CadeiaCertificado(*Contexto))
        store->Adicionar(CriarContextoX509(c));
    store->Adicionar(Contexto);
    const QByteArray pfx = store->ExportarPFX(Senha, true);
    if (pfx.isEmpty())
        throw EVorqDFeException(rotina + QStringLiteral("Falha em ") + Q + QStringLiteral("PFXExportCertStoreEx") + Q
                                + QStringLiteral(" Erro: ") + FormatarErroHex());
    return pfx;
}

// Turns the result of setting a PIN into an exception. Code 0 falls back to the last error, and if
// that is 0 too, or there is no token, it returns quietly. A wrong or blocked PIN always throws;
// other codes throw only with RaiseOutros.
void TratarErroPIN(uint32_t Codigo, bool RaiseOutros)
{
    const uint32_t c = Codigo ? Codigo : UltimoErro();
    if (c == 0 || c == kErroSemToken)
        return;
    if (c == kScardPinErrado)
        throw EVorqDFeException(QStringLiteral("O cartão não pode ser acessado porque o PIN errado foi apresentado."));
    if (c == kScardPinBloqueado)
        throw EVorqDFeException(QStringLiteral("O cartão não pode ser acessado porque o número máximo de "
                                               "tentativas de entrada de PIN foi atingido"));
    if (RaiseOutros)
        throw EVorqDFeException(QStringLiteral("Falha ao Definir PIN do Certificado. Erro: ") + FormatarErroHex(c));
}

void DefinirPINCertificado(const ContextoCertificado& Contexto, const QByteArray& PIN)
{
    ChaveProvedor chave;
    if (!AdquirirChavePrivada(Contexto, chave))
        throw EVorqDFeException(MensagemErroProvedor());
    if ((TipoImplementacaoProvedor(chave) & 1) == 0)
        return; // a key in software has no PIN
    const uint32_t r = DefinirPIN(chave, PIN);
    // Codes other than a wrong or blocked PIN are raised for a CNG key only; for other key types
    // they are ignored.
    TratarErroPIN(r, chave.tipo == chaveCNG);
}

// ---- TDFeWinCrypt ------------------------------------------------------------------------

TDFeWinCrypt::TDFeWinCrypt(TDFeSSL& ADFeSSL) : TDFeSSLCryptClass(ADFeSSL) { Clear(); }

// The qualified name binds the call to this class, as virtual dispatch in a destructor would do
// anyway. Unloading here also takes the certificate's entry out of the shared PIN list, which
// destroying the members alone would not do.
TDFeWinCrypt::~TDFeWinCrypt() { TDFeWinCrypt::DescarregarCertificado(); }

LocalRepositorio TDFeWinCrypt::LocalStore() const
{
    return FpDFeSSL.StoreLocation == slLocalMachine ? repMaquinaLocal : repUsuarioAtual;
}

void TDFeWinCrypt::AbrirStore()
{
    // A store already held is reused as it is, even one imported from a PFX. A new StoreName or
    // StoreLocation therefore takes effect only after FpStore has been released.
    if (FpStore)
        return;
    FpStore = Repositorio::AbrirSistema(LocalStore(), FpDFeSSL.StoreName, true);
    if (!FpStore)
        throw EVorqDFeException(MensagemErroAbrirStore());
}

QString TDFeWinCrypt::MensagemErroAbrirStore() const
{
    return QStringLiteral("TDFeWinCrypt. Erro ao abrir StoreName: ") + FpDFeSSL.StoreName
           + QStringLiteral(" Location: ") + QString::number(int(FpDFeSSL.StoreLocation));
}

// Loads on demand and returns a borrowed pointer: FpCertContext keeps the ownership, so callers
// must not free it or keep it beyond the next unload or load.
void* TDFeWinCrypt::CertContextWinApi()
{
    CarregarSeNecessario();
    return const_cast<ContextoCertificado*>(FpCertContext.get());
}

QByteArray TDFeWinCrypt::CertPFXData()
{
    if (FpPFXData.isEmpty()) {
        // Loading comes before the test of DadosPFX because CarregarCertificado may fill it from
        // ArquivoPFX. Original bytes are preferred; only a certificate without them, such as one
        // from the system store, is exported. The result is cached until the certificate is
        // unloaded.
        CarregarSeNecessario();
        FpPFXData = !FpDFeSSL.DadosPFX().isEmpty() ? FpDFeSSL.DadosPFX()
                                                   : ExportCertStoreToPFXData(FpCertContext, FpDFeSSL.Senha());
    }
    return FpPFXData;
}

void TDFeWinCrypt::DescarregarCertificado()
{
    // Forgets that the PIN was sent, so the next load of this certificate sends it again. The
    // serial number is read first, before the base class unloads its own state.
    if (!FpDadosCertificado.NumeroSerie.isEmpty())
        PINsDefinidos.remove(FpDadosCertificado.NumeroSerie + QLatin1Char(','));
    FpCertContext.reset();
    FpStore.reset();
    FpPFXData.clear();
    TDFeSSLCryptClass::DescarregarCertificado();
}

// Sources are tried in a fixed order: DadosPFX, then ArquivoPFX, then NumeroSerie. If PFX bytes
// and a serial number are both set, the bytes win and the system store is not searched.
void TDFeWinCrypt::CarregarCertificado()
{
    DescarregarCertificado();
    Clear();
    if (FpDFeSSL.DadosPFX().isEmpty() && FpDFeSSL.ArquivoPFX().isEmpty()) {
        const QString serie = FpDFeSSL.NumeroSerie();
        if (serie.isEmpty())
            throw EVorqDFeException(QStringLiteral("DadosPFX, ArquivoPFX ou NumeroSerie não especificados !"));
        AbrirStore();
        for (const PContexto& c : FpStore->Certificados()) {
            // Exact text comparison, so the configured serial number must be written the way
            // X509SerialNumber formats it, including letter case.
            if (X509SerialNumber(c->Certificado()) == serie) {
                FpCertContext = c;
                break;
            }
        }
        if (!FpCertContext)
            throw EVorqDFeException(QStringLiteral("Certificado ") + Q + serie + Q + QStringLiteral(" não encontrado!"));
    } else {
        if (FpDFeSSL.DadosPFX().isEmpty()) {
            const QString arquivo = FpDFeSSL.ArquivoPFX();
            QFile f(arquivo);
            if (!f.exists() || !f.open(QIODevice::ReadOnly))
                throw EVorqDFeException(QStringLiteral("Arquivo: ") + arquivo + QStringLiteral(" não encontrado"));
            // The content is kept in FpDFeSSL, so while it stays there later loads use these bytes
            // and do not read the file again.
            FpDFeSSL.SetDadosPFX(f.readAll());
        }
        PFXDataToCertContextWinApi(FpDFeSSL.DadosPFX(), FpDFeSSL.Senha(), FpStore, FpCertContext);
    }
    if (!FpCertContext)
        throw EVorqDFeException(QStringLiteral("Certificado Digital não encontrado!"));
    LerDadosCertificadoWinApi(FpDadosCertificado, *FpCertContext, true);
    FpCertificadoLido = true;

    const QString entrada = FpDadosCertificado.NumeroSerie + QLatin1Char(',');
    // Only a hardware key with a password configured gets a PIN, and once per entry in the shared
    // list. If one instance has recorded "1A2B,", a second one loading the same certificate skips
    // this step.
    if (FpDadosCertificado.Tipo == tpcA3 && !FpDFeSSL.Senha().isEmpty() && !PINsDefinidos.contains(entrada)) {
        try {
            DefinirPINCertificado(*FpCertContext, FpDFeSSL.Senha());
            // Recorded only after DefinirPINCertificado returns, so a rejected PIN leaves no
            // entry.
            PINsDefinidos += entrada;
        } catch (const EVorqDFeException&) {
            FpDFeSSL.SetSenha(QByteArray()); // a wrong PIN is not tried again
            throw;
        }
    }
}

// Returns the chosen serial number with that choice loaded, or an empty string when nothing was
// picked; in that case the earlier certificate is already unloaded.
QString TDFeWinCrypt::SelecionarCertificado()
{
    // Releases a store left from an earlier load, so that AbrirStore opens the system store for
    // the picker.
    DescarregarCertificado();
    AbrirStore();
    const PContexto escolhido =
        winapi::SelecionarCertificado(*FpStore, QStringLiteral("Selecione um Certificado"),
                                      QStringLiteral("Selecione o Certificado que deseja utilizar:"),
                                      colEmitidoPor | colFinalidades | colLocal);
    const QString serie = escolhido ? X509SerialNumber(escolhido->Certificado()) : QString();
    DescarregarCertificado();
    if (!serie.isEmpty()) {
        FpDFeSSL.SetNumeroSerie(serie);
        CarregarCertificado();
    }
    return serie;
}

// Rebuilds the list from scratch. It closes the store only if it was opened here, so listing does
// not disturb a certificate that is already loaded.
void TDFeWinCrypt::LerCertificadosStore()
{
    FpListaCertificados.Clear();
    const bool abriu = !FpStore;
    AbrirStore();
    for (const PContexto& c : FpStore->Certificados())
        LerDadosCertificadoWinApi(FpListaCertificados.New(), *c, false);
    if (abriu)
        FpStore.reset();
}

// Loads a certificate from Base64 DER without a private key, hence no type detection. It returns
// false when the bytes give no context or the subject name is empty, but throws when the store
// can't be opened.
bool TDFeWinCrypt::CarregarCertificadoPublico(const QByteArray& DadosX509Base64)
{
    DescarregarCertificado();
    const QByteArray der = QByteArray::fromBase64(DadosX509Base64.trimmed());
    AbrirStore();
    FpCertContext = CriarContextoDER(der);
    if (!FpCertContext)
        return false;
    LerDadosCertificadoWinApi(FpDadosCertificado, *FpCertContext, false);
    FpCertificadoLido = !FpDadosCertificado.SubjectName.isEmpty();
    return FpCertificadoLido;
}

// Hashes the whole stream and returns the raw digest, or with Assina the signature over it. The
// certificate is needed only for signing; a plain digest works with none configured.
QByteArray TDFeWinCrypt::CalcHash(QIODevice& AStream, TSSLDgst Digest, bool Assina)
{
    AlgoritmoHash alg;
    switch (Digest) {
    case dgstMD2: alg = algMD2; break;
    case dgstMD4: alg = algMD4; break;
    case dgstMD5: alg = algMD5; break;
    case dgstSHA:
    case dgstSHA1: alg = algSHA1; break;
    case dgstSHA256: alg = algSHA256; break;
    case dgstSHA512: alg = algSHA512; break;
    default:
        // Thrown outside the try block, so this message goes out without the platform error code
        // that the other failures receive.
        throw EVorqDFeException(QStringLiteral("Digest ") + NomeDigest(Digest) + QStringLiteral(" não suportado em ")
                                + ClassName());
    }
    try {
        // Declared outside the branch because the key must still be held when the hash is signed
        // after the loop.
        ChaveProvedor chave;
        if (Assina) {
            CarregarSeNecessario();
            if (!FpCertContext)
                throw EVorqDFeException(QStringLiteral("Certificado não pode ser carregado po MS CryptoAPI"));
            if (!AdquirirChavePrivada(*FpCertContext, chave))
                throw EVorqDFeException(MensagemErroProvedor());
        }
        std::unique_ptr<Hash> hash = Hash::Criar(alg);
        if (!hash)
            throw EVorqDFeException(UltimoErro() == kNteBadAlgId
                                        ? QStringLiteral("O Provedor de Criptografia não suporta o algoritmo: ")
                                              + NomeDigest(Digest)
                                        : QStringLiteral("CryptCreateHash"));
        // Starts at the beginning wherever the caller left the stream, and leaves it at the end.
        AStream.seek(0);
        // Reads in blocks of at most 32768 bytes: 70000 bytes take 32768, 32768 and 4464. A short
        // read is fine, but an empty one before the end must throw, or the loop would never
        // finish. An empty stream skips the loop and yields the digest of no data.
        for (qint64 resta = AStream.size(); resta > 0;) {
            const QByteArray bloco = AStream.read(qMin<qint64>(resta, 32768));
            if (bloco.isEmpty() || !hash->Adicionar(bloco.constData(), bloco.size()))
                throw EVorqDFeException(QStringLiteral("CryptHashData"));
            resta -= bloco.size();
        }
        QByteArray r;
        if (Assina) {
            r = hash->Assinar(chave);
            if (r.isEmpty())
                throw EVorqDFeException(QStringLiteral("CryptSignHash"));
            std::reverse(r.begin(), r.end()); // the platform answers least significant byte first
        } else {
            r = hash->Valor();
            if (r.isEmpty())
                throw EVorqDFeException(QStringLiteral("CryptGetHashParam"));
        }
        return r;
    } catch (const EVorqDFeException& e) {
        // Appends the last platform error to every failure from the block above. The exception is
        // rebuilt as EVorqDFeException, so a derived type does not survive.
        throw EVorqDFeException(e.Message() + QStringLiteral(" , erro: $") + FormatarErroHex());
    }
}

} // namespace vorq
