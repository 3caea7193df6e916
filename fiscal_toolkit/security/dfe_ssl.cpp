/*
 * Routes signing, schema validation, hashing, certificate and HTTP work from one facade to three
 * replaceable back-end objects, and holds the base back-ends, whose working methods mostly throw a
 * "not supported" error. The back-ends keep a reference to the facade and read their settings from
 * it. Certificates load lazily: a getter or a send triggers the load, and changing the PFX path,
 * PFX data, serial number or password unloads a loaded one so that the next use reads it again.
 * Text helpers here also split certificate names, insert the signature template and tidy signed
 * XML.
 */
#include "fiscal_toolkit/security/dfe_ssl.h"

#include "fiscal_toolkit/security/dfe_openssl.h"
#include "fiscal_toolkit/security/dfe_ssl_windows.h"
#include "fiscal_toolkit/security/dfe_xmlsec.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/validation/validador.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/dfe_util.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <QBuffer>
#include <QFile>
#include <QTime>
#include <atomic>

namespace vorq {

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QChar Q = QLatin1Char('"');

} // namespace

QString SSLTypeParaNome(TSSLType t)
{
    // Indexed by the enumerator's value, so the order must follow TSSLType: LT_TLSv1_2 is 5 and
    // picks the sixth name. There is no range check; callers must pass a declared enumerator.
    static const char* nomes[] = {"LT_all", "LT_SSLv2", "LT_SSLv3", "LT_TLSv1", "LT_TLSv1_1", "LT_TLSv1_2", "LT_SSHv2"};
    return QString::fromLatin1(nomes[int(t)]);
}

// ---- TDadosCertificado --------------------------------------------------------------

QString TDadosCertificado::GetRazaoSocialFromSubjectName(const QString& s)
{
    const int p = s.indexOf(QStringLiteral("CN="));
    if (p < 0)
        return QString();
    // The name ends at the colon that precedes the CNPJ, else at the comma, else at the end of the
    // text. "CN=LOJA X:12345678000195, OU=Y" and "CN=LOJA X, OU=Y" both give "LOJA X".
    int e = s.indexOf(QLatin1Char(':'), p);
    if (e < 0)
        e = s.indexOf(QLatin1Char(','), p);
    if (e < 0)
        e = s.size();
    return s.mid(p + 3, e - p - 3);
}

QString TDadosCertificado::GetCNPJFromSubjectName(const QString& s)
{
    const int p = s.indexOf(QStringLiteral("CN="));
    if (p < 0)
        return QString();
    const int c = s.indexOf(QLatin1Char(':'), p);
    if (c < 0)
        return QString();
    // Takes at most 14 characters after the colon and keeps them only if the CNPJ validation has
    // no complaint. A subject carrying some other number there yields an empty CNPJ, not a wrong
    // one.
    const QString cnpj = FiltrarCNPJ(s.mid(c + 1, 14));
    return MensagemValidacaoCNPJ(cnpj).isEmpty() ? cnpj : QString();
}

QString TDadosCertificado::GetCertificadoraFromIssuerName(const QString& s)
{
    const int p = s.indexOf(QStringLiteral("CN="));
    if (p < 0)
        return QString();
    // Cuts before "RFB" when it is present, else at the comma, else at the end: "CN=AC TESTE RFB
    // v5, O=X" gives "AC TESTE", the trim removing the space left before the mark.
    int e = s.indexOf(QStringLiteral("RFB"), p);
    if (e < 0)
        e = s.indexOf(QLatin1Char(','), p);
    if (e < 0)
        e = s.size();
    return s.mid(p + 3, e - p - 3).trimmed();
}

// RazaoSocial and CNPJ are derived from the subject here. Writing the public SubjectName field
// directly would leave them out of step, and a later call with that same text would return early.
void TDadosCertificado::SetSubjectName(const QString& v)
{
    if (v == SubjectName)
        return;
    SubjectName = v;
    RazaoSocial = GetRazaoSocialFromSubjectName(v);
    CNPJ = GetCNPJFromSubjectName(v);
}

void TDadosCertificado::SetIssuerName(const QString& v)
{
    if (v == IssuerName)
        return;
    IssuerName = v;
    Certificadora = GetCertificadoraFromIssuerName(v);
}

// Assigning a fresh object also returns Tipo to tpcDesconhecido, which clearing the strings one by
// one could miss.
void TDadosCertificado::Clear() { *this = TDadosCertificado(); }

TDadosCertificado& TListaCertificados::New()
{
    // Items live behind pointers, so the returned reference stays valid while the list grows; it
    // ends when the list is cleared.
    FItens.push_back(std::make_unique<TDadosCertificado>());
    return *FItens.back();
}

void TListaCertificados::Add(std::unique_ptr<TDadosCertificado> item) { FItens.push_back(std::move(item)); }

// ---- Abstract back-ends --------------------------------------------------------------

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}
TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

QString TDFeSSLCryptClass::NaoSuportado(const QString& metodo) const
{
    // ClassName is virtual, so the message names the concrete back-end even though the text is
    // built in the base class.
    return Q + metodo + Q + QStringLiteral(" não suportado em: ") + ClassName();
}

QByteArray TDFeSSLCryptClass::CertPFXData() { return FpDFeSSL.DadosPFX(); }

// Empties the data only. The loaded flag and the generation number are left to
// DescarregarCertificado, so calling this alone does not make CarregarSeNecessario load again.
void TDFeSSLCryptClass::Clear()
{
    FpDadosCertificado.Clear();
    FpListaCertificados.Clear();
}

QByteArray TDFeSSLCryptClass::CalcHash(QIODevice&, TSSLDgst, bool)
{
    throw EVorqDFeException(NaoSuportado(QStringLiteral("CalcHash")));
}

void TDFeSSLCryptClass::CarregarCertificado()
{
    // The base version reads no certificate; it only marks the state as loaded. This is why a send
    // with cryNone selected gets past the lazy load without an exception.
    FpCertificadoLido = true;
    NovaGeracao();
}

void TDFeSSLCryptClass::DescarregarCertificado()
{
    Clear();
    FpCertificadoLido = false;
    NovaGeracao();
}

void TDFeSSLCryptClass::NovaGeracao()
{
    // One counter for every back-end object, so a replaced back-end never repeats a number.
    static std::atomic<quint64> contador{0};
    // The increment comes first, so numbers start at 1 and 0 remains the mark of an object that
    // has not loaded or unloaded anything. The atomic counter keeps numbers distinct across
    // threads.
    FpGeracao = ++contador;
}

QString TDFeSSLCryptClass::SelecionarCertificado()
{
    throw EVorqDFeException(NaoSuportado(QStringLiteral("SelecionarCertificado")));
}

void TDFeSSLCryptClass::LerCertificadosStore()
{
    throw EVorqDFeException(NaoSuportado(QStringLiteral("LerCertificadosStore")));
}

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const QByteArray&)
{
    throw EVorqDFeException(NaoSuportado(QStringLiteral("CarregarCertificadoPublico")));
}

void TDFeSSLCryptClass::CarregarSeNecessario()
{
    if (!FpCertificadoLido)
        CarregarCertificado();
}

void TDFeSSLCryptClass::CarregarSeSemDados()
{
    // A filled serial number counts as proof that the data is there, whatever the loaded flag
    // says. If the flag is set but the serial number is empty, no new load is tried and the
    // getters return the empty fields.
    if (FpDadosCertificado.NumeroSerie.isEmpty())
        CarregarSeNecessario();
}

QString TDFeSSLCryptClass::CertNumeroSerie() { CarregarSeSemDados(); return FpDadosCertificado.NumeroSerie; }
QString TDFeSSLCryptClass::CertIssuerName() { CarregarSeSemDados(); return FpDadosCertificado.IssuerName; }
QString TDFeSSLCryptClass::CertCertificadora() { CarregarSeSemDados(); return FpDadosCertificado.Certificadora; }
QDateTime TDFeSSLCryptClass::CertDataVenc() { CarregarSeSemDados(); return FpDadosCertificado.DataVenc; }
QString TDFeSSLCryptClass::CertSubjectName() { CarregarSeSemDados(); return FpDadosCertificado.SubjectName; }
QString TDFeSSLCryptClass::CertRazaoSocial() { CarregarSeSemDados(); return FpDadosCertificado.RazaoSocial; }
QString TDFeSSLCryptClass::CertCNPJ() { CarregarSeSemDados(); return FpDadosCertificado.CNPJ; }
TSSLTipoCertificado TDFeSSLCryptClass::CertTipo() { CarregarSeSemDados(); return FpDadosCertificado.Tipo; }

void TDFeSSLHttpClass::ConfigurarHTTP(const QString&, const QString&, const QString&)
{
    throw EVorqDFeException(QStringLiteral("Método ") + Q + QStringLiteral("ConfigurarHTTP") + Q
                            + QStringLiteral(" não implementado em: ") + ClassName());
}

QByteArray TDFeSSLHttpClass::Enviar(const QByteArray&, const QString&, const QString&, const QString&)
{
    throw EVorqDFeException(QStringLiteral("Método ") + Q + QStringLiteral("Enviar") + Q
                            + QStringLiteral(" não implementado em: ") + ClassName());
}

QByteArray TDFeSSLXmlSignClass::Assinar(const QByteArray&, const QString&, const QString&, const QString&,
                                        const QString&, const QString&)
{
    throw EVorqDFeException(ClassName() + QStringLiteral(".Assinar, não implementado"));
}

bool TDFeSSLXmlSignClass::Validar(const QByteArray&, const QString&, QString& MsgErro)
{
    // Cleared before throwing so that a caller reusing the string does not see an older message.
    MsgErro.clear();
    throw EVorqDFeException(Q + QStringLiteral("Validar") + Q + QStringLiteral(" não suportado em: ") + ClassName());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const QByteArray&, QString&, const QString&, const QString&,
                                              const QString&)
{
    throw EVorqDFeException(Q + QStringLiteral("ValidarAssinatura") + Q + QStringLiteral(" não suportado em: ")
                            + ClassName());
}

// Places the template as the last child of docElement: with "NFe", "<NFe><a/></NFe>" becomes
// "<NFe><a/>", the template, then "</NFe>". The closing tag must appear exactly as built,
// including a prefix if there is one, and whatever follows it is not carried into the result.
QByteArray TDFeSSLXmlSignClass::InserirAssinatura(const QByteArray& AXml, bool AddX509Data, const QString& docElement,
                                                  const QString& IdSignature)
{
    const QString URI = ObterURIAssinatura(AXml);
    const QByteArray F = "</" + docElement.toUtf8() + '>';
    const qsizetype P = AXml.lastIndexOf(F);
    if (P < 0)
        throw EVorqDFeException(QStringLiteral("Não encontrei final do elemento: ") + QString::fromUtf8(F));
    return AXml.left(P) + MontarAssinaturaXML(URI, AddX509Data, IdSignature).toUtf8() + F;
}

QByteArray TDFeSSLXmlSignClass::AjustarXMLAssinado(const QByteArray& AXml, const QString& CertificadoDER)
{
    QByteArray x = AXml;
    // Only a declaration naming UTF-8 survives; TDFeSSL::Assinar relies on its own saved copy to
    // put one back.
    if (!VorqUtil::DeclaraUTF8(x))
        x = VorqUtil::RemoverDeclaracao(x);
    x.replace("\n", "");
    x.replace("\r", "");
    const QByteArray der = CertificadoDER.toUtf8(); // base64: ASCII

    // The last signature value marks the signature to adjust. Opening tags are searched from here
    // on, so earlier signatures in the same text are not matched.
    const qsizetype S = x.lastIndexOf("<SignatureValue>");
    if (S >= 0) {
        if (!der.isEmpty()) {
            const QByteArray ini("<X509Data>");
            const QByteArray fim("</X509Data>");
            qsizetype i = x.indexOf(ini, S);
            qsizetype f = x.lastIndexOf(fim);
            // The closing tag must come after the opening one, or the length of the replaced
            // stretch would be negative.
            if (i >= 0 && f > i) {
                // Everything inside X509Data gives way to the single given certificate, so a chain
                // written by the signer is dropped too.
                x.replace(i + ini.size(), f - i - ini.size(), "<X509Certificate>" + der + "</X509Certificate>");
            } else {
                // With no X509Data to fill, the whole content of KeyInfo is replaced by a new one.
                // If KeyInfo is not there either, the text stays as it is.
                const QByteArray kIni("<KeyInfo>");
                const QByteArray kFim("</KeyInfo>");
                i = x.indexOf(kIni, S);
                f = x.lastIndexOf(kFim);
                if (i >= 0 && f > i)
                    x.replace(i + kIni.size(), f - i - kIni.size(),
                              "<X509Data><X509Certificate>" + der + "</X509Certificate></X509Data>");
            }
        } else {
            const QByteArray tag("<X509Certificate>");
            const qsizetype primeiro = x.indexOf(tag, S);
            const qsizetype ultimo = x.lastIndexOf(tag);
            // Keeps the last certificate when there are several: with A, B and C, cutting from the
            // opening tag of A up to the opening tag of C leaves C whole. With a single one both
            // positions are equal and nothing is cut.
            if (primeiro >= 0 && ultimo > primeiro)
                x.remove(primeiro, ultimo - primeiro);
        }
    }

    const qsizetype sv = x.lastIndexOf("<SignatureValue>");
    if (sv >= 0) {
        qsizetype fim = x.indexOf("</KeyInfo>", sv);
        if (fim < 0)
            fim = x.size();
        QByteArray trecho = x.mid(sv, fim - sv);
        // Spaces are removed just in this stretch, which holds base64 text, so those in the rest
        // of the document remain. Without a closing KeyInfo the stretch runs to the end.
        trecho.replace(" ", "");
        x.replace(sv, fim - sv, trecho);
    }
    return x;
}

// ---- Password keeping ---------------------------------------------------------------

void GuardarSenha(const QByteArray& nova, QByteArray& guardada, QByteArray& chave)
{
    // Compares by scrambling the new password under the current key. A match leaves both values
    // untouched, which SetSenha uses to tell that nothing changed.
    if (!chave.isEmpty() && VorqUtil::EmbaralharTexto(nova, chave) == guardada)
        return;
    // The key is nine digits: 14:05:09.037 gives "140509037". Key and scrambled text must be
    // replaced together, since one is useless without the other.
    chave = QTime::currentTime().toString(QStringLiteral("hhmmsszzz")).toLatin1();
    guardada = VorqUtil::EmbaralharTexto(nova, chave);
}

QByteArray LerSenha(const QByteArray& guardada, const QByteArray& chave)
{
    // An empty key means that no password has been set.
    if (chave.isEmpty())
        return QByteArray();
    // The same routine scrambles and unscrambles, so EmbaralharTexto has to remain its own inverse
    // for a given key.
    return VorqUtil::EmbaralharTexto(guardada, chave);
}

// ---- TDFeSSL ------------------------------------------------------------------------

TDFeSSL::TDFeSSL() { Clear(); }

TDFeSSL::~TDFeSSL()
{
    // The back-ends are unloaded and destroyed in the body, while the facade's fields still exist.
    // Left to the automatic order, the strings declared after them would go first, and a back-end
    // destructor reading a setting would touch a dead object.
    DescarregarCertificado();
    FSSLCryptClass.reset();
    FSSLHttpClass.reset();
    FSSLXmlSignClass.reset();
}

// Also runs from the constructor, when there is no back-end yet, hence the null test below.
// ArquivoCA, CAsAssinantes and the AntesDeAssinar hook are not reset here.
void TDFeSSL::Clear()
{
    FArquivoPFX.clear();
    FDadosPFX.clear();
    FNumeroSerie.clear();
    FSenha.clear();
    FK.clear();
    ProxyHost.clear();
    ProxyPort.clear();
    ProxyUser.clear();
    ProxyPass.clear();
    NameSpaceURI.clear();
    FSSLCryptLib = cryNone;
    FSSLHttpLib = httpNone;
    FSSLXmlSignLib = xsNone;
    TimeOut = 5000;
    // 33,554,432 bytes.
    TamanhoMaximoResposta = 32 * 1024 * 1024;
    SSLType = LT_all;
    StoreLocation = slCurrentUser;
    StoreName = QStringLiteral("My");
    UseCertificateHTTP = true;
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
    // The base back-ends match the "none" choices set above, so the three pointers are usable even
    // before a library is chosen.
    FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
    FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(*this);
    FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this);
}

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib v)
{
    if (v == FSSLCryptLib)
        return;
    // A loaded certificate does not pass to the new back-end; the settings stay in the facade and
    // the next use loads from them. References obtained from SSLCryptClass() are invalid after
    // this change.
    FSSLCryptClass->DescarregarCertificado();
    FSSLCryptClass.reset();
    switch (v) {
    case cryOpenSSL: FSSLCryptClass = std::make_unique<TDFeOpenSSL>(*this); break;
    case cryCapicom: FSSLCryptClass = std::make_unique<TDFeCapicom>(*this); break;
    case cryWinCrypt: FSSLCryptClass = std::make_unique<TDFeWinCrypt>(*this); break;
    default: FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this); break;
    }
    FSSLCryptLib = v;
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib v)
{
    if (v == FSSLHttpLib)
        return;
    FSSLHttpClass.reset();
    switch (v) {
    // WinINet and WinHTTP share one class, and the flag tells it which of the two to use.
    case httpWinINet: FSSLHttpClass = std::make_unique<TDFeHttpWinHttp>(*this, true); break;
    case httpWinHttp: FSSLHttpClass = std::make_unique<TDFeHttpWinHttp>(*this, false); break;
    case httpOpenSSL: FSSLHttpClass = std::make_unique<TDFeHttpOpenSSL>(*this); break;
    case httpIndy: FSSLHttpClass = std::make_unique<TDFeHttpIndy>(*this); break;
    default: FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(*this); break;
    }
    FSSLHttpLib = v;
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib v)
{
    if (v == FSSLXmlSignLib)
        return;
    FSSLXmlSignClass.reset();
    switch (v) {
    case xsXmlSec: FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignXmlSec>(*this); break;
    case xsMsXml: FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignMsXml>(*this); break;
    case xsMsXmlCapicom: FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignMsXmlCapicom>(*this); break;
    default: FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this); break;
    }
    FSSLXmlSignLib = v;
}

void TDFeSSL::DescarregarSeLido()
{
    // Skipping the unload when nothing is loaded keeps the generation number still, so users of
    // Geracao do not rebuild for a mere change of settings.
    if (FSSLCryptClass && FSSLCryptClass->CertificadoLido())
        FSSLCryptClass->DescarregarCertificado();
}

void TDFeSSL::SetArquivoPFX(const QString& v)
{
    if (v == FArquivoPFX)
        return;
    FArquivoPFX = v;
    // The bytes came from the previous choice; keeping them would pair the new path with old data.
    FDadosPFX.clear();
    DescarregarSeLido();
}

void TDFeSSL::SetDadosPFX(const QByteArray& v)
{
    if (v == FDadosPFX)
        return;
    FDadosPFX = v;
    DescarregarSeLido();
}

void TDFeSSL::SetNumeroSerie(const QString& v)
{
    // Normalised before comparing, so "1a 2b 3c" and "1A2B3C" are the same certificate and do not
    // cause an unload.
    QString n = v;
    n.remove(QLatin1Char(' '));
    n = n.toUpper().trimmed();
    if (n == FNumeroSerie)
        return;
    FNumeroSerie = n;
    FDadosPFX.clear();
    DescarregarSeLido();
}

QByteArray TDFeSSL::Senha() const { return LerSenha(FSenha, FK); }

void TDFeSSL::SetSenha(const QByteArray& v)
{
    // GuardarSenha returns nothing, so a change is detected by comparing the stored pair before
    // and after. Setting the same password again keeps the loaded certificate.
    const QByteArray antes = FSenha;
    const QByteArray chaveAntes = FK;
    GuardarSenha(v, FSenha, FK);
    if (FSenha != antes || FK != chaveAntes)
        DescarregarSeLido();
}

QByteArray TDFeSSL::Assinar(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                            const QString& SignatureNode, const QString& SelectionNamespaces,
                            const QString& IdSignature)
{
    // Saved because the signing step may drop or rewrite the declaration; it is restored at the
    // end. For other encodings D stays empty and the signed text is returned untouched.
    const QByteArray D = VorqUtil::DeclaraUTF8(ConteudoXML) ? VorqUtil::ObterDeclaracao(ConteudoXML) : QByteArray();
    QByteArray R;
    bool assinado = false;
    // The hook may do the signing itself. Any difference in the text counts as signed and the
    // back-end is skipped; if the hook leaves the text alone, the back-end signs the original.
    if (AntesDeAssinar) {
        R = ConteudoXML;
        AntesDeAssinar(R, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
        assinado = R != ConteudoXML;
    }
    if (!assinado)
        R = FSSLXmlSignClass->Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces,
                                      IdSignature);
    if (!D.isEmpty()) {
        // Only a declaration at the start is one: a processing instruction further in is content
        // (and looking for one would read the whole signed document).
        qsizetype i = 0;
        while (i < R.size() && (R[i] == ' ' || R[i] == '\t' || R[i] == '\r' || R[i] == '\n'))
            ++i;
        // Finds the end of a leading declaration. For "<?xml version="1.0"?><a/>" i is 0 and f is
        // 19, so the 21 bytes up to f + 2 are compared with D and replaced if they differ. With no
        // declaration f is -1 and D goes in front.
        const qsizetype f = QByteArrayView(R).sliced(i).startsWith("<?xml") ? R.indexOf("?>", i) : -1;
        if (f < 0)
            R.prepend(D);
        else if (QByteArrayView(R).sliced(i, f + 2 - i) != D)
            R.replace(i, f + 2 - i, D);
    }
    return R;
}

QByteArray TDFeSSL::Enviar(QByteArray& ConteudoXML, const QString& AURL, const QString& ASoapAction,
                           const QString& AMimeType)
{
    // Loading first lets a certificate failure surface as its own exception instead of being
    // wrapped as a transport error, as TDFeHttpIndy does with what happens during the post.
    if (UseCertificateHTTP)
        CarregarCertificadoSeNecessario();
    const QString mime = AMimeType.isEmpty() ? QStringLiteral("application/soap+xml; charset=utf-8") : AMimeType;
    return FSSLHttpClass->Enviar(ConteudoXML, AURL, ASoapAction, mime);
}

bool TDFeSSL::Validar(const QByteArray& ConteudoXML, const QString& ArqSchema, QString& MsgErro)
{
    // Both schema checks come before the back-end, so a missing file gives the same message
    // whichever library is selected.
    if (ArqSchema.isEmpty())
        throw EVorqDFeException(QStringLiteral("Arquivo de Schema não especificado"));
    if (!QFile::exists(ArqSchema))
        throw EVorqDFeException(QStringLiteral("Arquivo ") + CRLF + ArqSchema + CRLF + QStringLiteral("Não encontrado"));
    return FSSLXmlSignClass->Validar(ConteudoXML, ArqSchema, MsgErro);
}

bool TDFeSSL::VerificarAssinatura(const QByteArray& ConteudoXML, QString& MsgErro, const QString& infElement,
                                  const QString& SignatureNode, const QString& SelectionNamespaces)
{
    return FSSLXmlSignClass->VerificarAssinatura(ConteudoXML, MsgErro, infElement, SignatureNode,
                                                 SelectionNamespaces);
}

bool TDFeSSL::VerificarAssinaturaLida(const TAssinaturaLida& Lida)
{
    return FSSLXmlSignClass->VerificarAssinaturaLida(Lida);
}

// The other overloads end here, so the checks and the output format are settled in one place.
// Empty input throws instead of giving the hash of nothing.
QByteArray TDFeSSL::CalcHash(QIODevice* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    if (!AStream)
        throw EVorqDFeException(QStringLiteral("Stream inválido"));
    if (AStream->size() == 0)
        throw EVorqDFeException(QStringLiteral("Stream vazio"));
    const QByteArray bin = FSSLCryptClass->CalcHash(*AStream, Digest, Assina);
    switch (ModoSaida) {
    // A 20-byte SHA-1 digest comes out as 40 hexadecimal digits, 28 base64 characters or the 20
    // raw bytes.
    case outHexa: return VorqUtil::BytesParaHex(bin).toLatin1();
    case outBase64: return bin.toBase64().trimmed();
    default: return bin;
    }
}

QByteArray TDFeSSL::CalcHash(const QByteArray& AString, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    // QBuffer wants a pointer to a non-const array, hence the local copy, which must outlive the
    // buffer.
    QByteArray dados = AString;
    QBuffer b(&dados);
    b.open(QIODevice::ReadOnly);
    return CalcHash(&b, Digest, ModoSaida, Assina);
}

QByteArray TDFeSSL::CalcHash(const QStringList& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                             bool Assina)
{
    QByteArray dados;
    // The last line gets a break too: "a" and "b" are hashed as the six bytes "a\r\nb\r\n".
    // Dropping the final break would change the hash. An empty list leaves no bytes and ends in
    // the empty stream exception.
    for (const QString& l : AStringList)
        dados += VorqUtil::TextoParaAnsi(l) + "\r\n";
    return CalcHash(dados, Digest, ModoSaida, Assina);
}

QByteArray TDFeSSL::CalcHashArquivo(const QString& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                                    bool Assina)
{
    QFile f(NomeArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EVorqDFeException(QStringLiteral("Não foi possível abrir o arquivo: ") + NomeArquivo);
    return CalcHash(&f, Digest, ModoSaida, Assina);
}

// Loads even when a certificate is already loaded, unlike the call below, which checks the flag
// first.
void TDFeSSL::CarregarCertificado() { FSSLCryptClass->CarregarCertificado(); }
void TDFeSSL::CarregarCertificadoSeNecessario() { FSSLCryptClass->CarregarSeNecessario(); }

void TDFeSSL::DescarregarCertificado()
{
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
}

void TDFeSSL::LerCertificadosStore() { FSSLCryptClass->LerCertificadosStore(); }

QString TDFeSSL::SelecionarCertificado()
{
    const QString ns = FSSLCryptClass->SelecionarCertificado();
    // An empty serial number means that nothing was chosen, and the current certificate is kept.
    // Otherwise SetNumeroSerie must run before the load, since it drops the PFX bytes and stores
    // the serial number to load by.
    if (!ns.isEmpty()) {
        SetNumeroSerie(ns);
        CarregarCertificado();
    }
    return ns;
}

bool TDFeSSL::CarregarCertificadoPublico(const QByteArray& DadosX509Base64)
{
    // The previous certificate goes even when the new data is empty, so a false result does not
    // leave the old one active.
    DescarregarCertificado();
    if (DadosX509Base64.isEmpty())
        return false;
    return FSSLCryptClass->CarregarCertificadoPublico(DadosX509Base64);
}

void* TDFeSSL::CertContextWinApi()
{
    // The context exists only after a load. The base back-end still answers null, so callers must
    // expect that.
    CarregarCertificadoSeNecessario();
    return FSSLCryptClass->CertContextWinApi();
}

bool TDFeSSL::CertificadoLido() const { return FSSLCryptClass && FSSLCryptClass->CertificadoLido(); }

void TDFeSSL::ValidarCNPJCertificado(const QString& CNPJDocumento)
{
    const QString doc = FiltrarCNPJ(CNPJDocumento);
    const QString cert = FiltrarCNPJ(CertCNPJ());
    // The comparison needs two full CNPJs. If either side lacks one, as with a certificate that
    // carries none, the check is skipped without an error.
    if (doc.size() != 14 || cert.size() != 14)
        return;
    const QString msg = MensagemValidacaoCNPJ(doc);
    if (!msg.isEmpty())
        throw EVorqDFeException(QStringLiteral("Erro CNPJ Documento: ") + msg);
    // The first eight characters identify the company and the next four the establishment, so a
    // branch may use the head office's certificate: 12345678000276 passes with a certificate for
    // 12345678000195.
    if (doc.left(8) != cert.left(8))
        throw EVorqDFeException(QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}

} // namespace vorq
