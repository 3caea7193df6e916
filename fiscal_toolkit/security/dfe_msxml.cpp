/*
 * Signs, schema-validates and verifies XML through the platform's DOM and signature objects. Both
 * signers run PrepararAssinatura, which puts a signature template in place when needed and binds
 * the signature object to its node, and then AssinarComChave; they differ in where the key comes
 * from. Signing reports failure by exception, while validation and verification return false with
 * a text in MsgErro. Each operation declares its TComIniciado before the DOM and signature
 * objects, so those are destroyed while COM is still set up.
 */
#include "fiscal_toolkit/security/dfe_msxml.h"

#include "fiscal_toolkit/security/dfe_capicom.h"
#include "fiscal_toolkit/security/dfe_xmlsec.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/winapi/win_msxml.h"
#include "fiscal_toolkit/xml/dfe_util.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <libxml/tree.h>

namespace vorq {

using namespace winapi;

namespace {

// The ds prefix resolves only if the DOM's SelectionNamespaces declares it, which is why the path
// and the declaration below are completed together.
const QString kAssinaturaPadrao = QStringLiteral(".//ds:Signature");
const QString kDeclaracaoDS = QStringLiteral("xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"");

// The document's text as the platform's DOM receives it: its bytes read as UTF-8.
QString TextoDoDocumento(const QByteArray& ConteudoXML) { return VorqUtil::DecodificarUTF8(ConteudoXML); }

// The certificate an X509Certificate element carries (its base64 text), as DER.
QByteArray CertificadoDoNo(xmlNode* certificado)
{
    // libxml2 hands back an allocated copy that must go to xmlFree; QByteArray has taken its own
    // copy by then. Line breaks inside the base64 do no harm, since fromBase64 skips characters
    // outside its alphabet.
    xmlChar* texto = xmlNodeGetContent(certificado);
    const QByteArray der = QByteArray::fromBase64(QByteArray(reinterpret_cast<const char*>(texto)).trimmed());
    xmlFree(texto);
    return der;
}

// A DOM that loads synchronously, reads nothing outside the text and keeps every blank (what is
// signed or validated is the text as it stands).
bool CarregarDOM(DocumentoDOM& doc, const QString& texto, bool validar)
{
    // These settings steer the parse itself, so they must be set before CarregarXML; with async
    // off, its result is final on return.
    doc.async = false;
    doc.resolveExternals = false;
    doc.validateOnParse = validar;
    doc.preserveWhiteSpace = true;
    return doc.CarregarXML(texto);
}

} // namespace

// Changes both arguments in place, so callers pass copies. A list such as xmlns:a="x" comes out
// with the ds declaration and a space in front of it. Only the start of the list is compared, so a
// ds declaration counts as present when it comes first; a second call therefore changes nothing.
void TDFeSSLXmlSignMsXml::AjustarParametrosAssinatura(QString& SignatureNode, QString& SelectionNamespaces)
{
    if (SignatureNode.isEmpty())
        SignatureNode = kAssinaturaPadrao;
    if (SelectionNamespaces.isEmpty())
        SelectionNamespaces = kDeclaracaoDS;
    else if (SelectionNamespaces.left(kDeclaracaoDS.size()) != kDeclaracaoDS)
        SelectionNamespaces = kDeclaracaoDS + QLatin1Char(' ') + SelectionNamespaces;
}

void TDFeSSLXmlSignMsXml::PrepararAssinatura(const QByteArray& ConteudoXML, const QString& docElement,
                                             const QString& SignatureNode, const QString& SelectionNamespaces,
                                             const QString& IdSignature, DocumentoDOM& Documento,
                                             AssinaturaDigital& Assinatura, const QString& MsgSemNo) const
{
    QString no = SignatureNode, ns = SelectionNamespaces;
    AjustarParametrosAssinatura(no, ns);
    QByteArray B = ConteudoXML;
    // A signature already in the document is reused only under the default path. With a path of
    // the caller's own, the one found may belong to another element, so the template is inserted
    // regardless.
    if (!XmlPossuiAssinatura(B) || no != kAssinaturaPadrao)
        B = InserirAssinatura(B, false, docElement, IdSignature);
    const QString X = TextoDoDocumento(B);
    if (!CarregarDOM(Documento, X, false))
        throw EVorqDFeException(QStringLiteral("Não foi possível carregar XML\r\n") + X);
    // Must precede SelecionarNo, which needs the prefixes. A path that matches nothing shows up as
    // a null Assinatura() just below.
    Documento.DefinirPropriedade(QStringLiteral("SelectionNamespaces"), ns);
    Assinatura.DefinirAssinatura(Documento.SelecionarNo(no));
    if (!Assinatura.Assinatura())
        throw EVorqDFeException(MsgSemNo);
}

QByteArray TDFeSSLXmlSignMsXml::AssinarComChave(const DocumentoDOM& Documento, const AssinaturaDigital& Assinatura,
                                                const ChaveXml* Chave, const QString& MsgSemChave,
                                                const QString& CertificadoDER)
{
    // The null test sits here so that both signers can pass on whatever their key lookup gave,
    // each with its own message.
    if (!Chave)
        throw EVorqDFeException(MsgSemChave);
    if (!Assinatura.Assinar(*Chave, AssinaturaDigital::kEscreverCertificados))
        throw EVorqDFeException(QStringLiteral("Assinatura Falhou."));
    // The text is read only after signing, because the signature is written into the nodes of this
    // same document.
    return AjustarXMLAssinado(VorqUtil::ConverterParaUTF8(Documento.Xml()), CertificadoDER);
}

QByteArray TDFeSSLXmlSignMsXml::Assinar(const QByteArray& ConteudoXML, const QString& docElement, const QString&,
                                        const QString& SignatureNode, const QString& SelectionNamespaces,
                                        const QString& IdSignature)
{
    TComIniciado com;
    FpDFeSSL.CarregarCertificadoSeNecessario();
    DocumentoDOM doc;
    AssinaturaDigital assinatura;
    PrepararAssinatura(ConteudoXML, docElement, SignatureNode, SelectionNamespaces, IdSignature, doc, assinatura,
                       QStringLiteral("Erro ao encontrar nó para Assinatura"));
    // The context comes as void*, so the cast relies on the active certificate back-end returning
    // a ContextoCertificado. A null context becomes a null key and ends in the private key
    // message.
    const auto* ctx = static_cast<const ContextoCertificado*>(FpDFeSSL.CertContextWinApi());
    const std::unique_ptr<ChaveXml> chave = ctx ? assinatura.CriarChaveDeContexto(*ctx) : nullptr;
    return AssinarComChave(doc, assinatura, chave.get(),
                           QStringLiteral("Falha ao obter a Chave Privada do Certificado para Assinatura."),
                           FpDFeSSL.DadosCertificado().DERBase64);
}

bool TDFeSSLXmlSignMsXml::Validar(const QByteArray& ConteudoXML, const QString& ArqSchema, QString& MsgErro)
{
    TComIniciado com;
    MsgErro.clear();
    DocumentoDOM doc;
    CacheSchemas schemas;
    if (!CarregarDOM(doc, TextoDoDocumento(ConteudoXML), true)) {
        const ErroAnalise& e = doc.ErroParse();
        MsgErro = QStringLiteral("Não foi possível carregar o arquivo.\r\nErr: %1, Lin: %2, Pos: %3 - %4")
                      .arg(e.codigo)
                      .arg(e.linha)
                      .arg(e.posicao)
                      .arg(e.motivo);
        return false;
    }
    // The schema is filed under the configured NameSpaceURI; Adicionar puts its own failure text
    // in MsgErro.
    if (!schemas.Adicionar(FpDFeSSL.NameSpaceURI, ArqSchema, MsgErro))
        return false;
    doc.DefinirSchemas(&schemas);
    // Code 0 decides success, not the text: MsgErro receives the reason in either case.
    const ErroAnalise e = doc.Validar();
    MsgErro = e.motivo;
    return e.codigo == 0;
}

bool TDFeSSLXmlSignMsXml::VerificarAssinatura(const QByteArray& ConteudoXML, QString& MsgErro,
                                              const QString& infElement, const QString& SignatureNode,
                                              const QString& SelectionNamespaces)
{
    QString no = SignatureNode, ns = SelectionNamespaces;
    AjustarParametrosAssinatura(no, ns);
    TComIniciado com;
    MsgErro.clear();
    // Cleared before the first return and set again only after the last check, so a false result
    // leaves no signer from an earlier call.
    FAssinanteVerificado.clear();
    DocumentoDOM doc;
    AssinaturaDigital assinatura;
    if (!CarregarDOM(doc, TextoDoDocumento(ConteudoXML), false)) {
        MsgErro = QStringLiteral("Não foi possível carregar o arquivo.");
        return false;
    }
    // Around the platform's check, the ones every verifier makes (one signed element, referred
    // to by its Id, without hidden markup; the issuer's certificate), with their messages.
    try {
        xmlNode* assinado = ElementoAssinadoUnico(doc.Documento(), ConteudoXML, infElement);
        doc.DefinirPropriedade(QStringLiteral("SelectionNamespaces"), ns);
        assinatura.DefinirAssinatura(doc.SelecionarNo(no));
        if (!assinatura.Assinatura()) {
            MsgErro = QStringLiteral("Não foi possível ler o nó de Assinatura (") + no + QLatin1Char(')');
            return false;
        }
        // Searched from the signature node rather than the document, so the certificate is the one
        // carried by the signature being checked.
        xmlNode* cert = doc.SelecionarNo(QStringLiteral(".//ds:KeyInfo/ds:X509Data/ds:X509Certificate"),
                                         assinatura.Assinatura());
        if (!cert) {
            MsgErro = QStringLiteral("Erro ao ler <X509Data> da Assinatura");
            return false;
        }
        // The key comes from the signature's own certificate, so a match below proves only that
        // this certificate's key signed the content. Whether its holder is the expected issuer is
        // settled by ConferirEmitenteAssinatura.
        const std::unique_ptr<ChaveXml> chave = assinatura.CriarChaveDoNo(cert);
        if (!chave) {
            MsgErro = QStringLiteral("Erro obter a Chave Publica de <X509Certificate>");
            return false;
        }
        // Ties the signature to the element found above; without it a valid signature over
        // something else could pass for this one.
        ConferirReferenciaAssinatura(assinatura.Assinatura(), assinado, infElement);
        if (!assinatura.Verificar(*chave)) {
            MsgErro = QStringLiteral("Erro: Assinatura é inválida");
            return false;
        }
        QString assunto;
        // Takes the same node the key was built from, so the certificate judged is the one that
        // verified. An empty message means accepted.
        MsgErro = ConferirEmitenteAssinatura(assinado, infElement, CertificadoDoNo(cert), &assunto);
        if (!MsgErro.isEmpty())
            return false;
        FAssinanteVerificado = assunto;
        return true;
    } catch (const EVorqDFeException& e) {
        // Helpers that throw end in the same false-with-message result as the checks that return
        // directly.
        MsgErro = e.Message();
        return false;
    } catch (const std::exception& e) {
        MsgErro = QStringLiteral("Erro ao verificar assinatura do arquivo: ") + QString::fromUtf8(e.what());
        return false;
    }
}

QByteArray TDFeSSLXmlSignMsXmlCapicom::Assinar(const QByteArray& ConteudoXML, const QString& docElement,
                                               const QString&, const QString& SignatureNode,
                                               const QString& SelectionNamespaces, const QString& IdSignature)
{
    // The key container is reachable only through the CAPICOM back-end, so any other one is
    // refused before COM is touched.
    auto* capicom = dynamic_cast<TDFeCapicom*>(&FpDFeSSL.SSLCryptClass());
    if (!capicom)
        throw EVorqDFeException(QStringLiteral("Erro de configuração. SSLCryptClass não é TDFeCapicom"));
    TComIniciado com(false);
    // The CAPICOM certificate exists only once loaded: load it as the plain signer does.
    capicom->CarregarSeNecessario();
    DocumentoDOM doc;
    AssinaturaDigital assinatura;
    PrepararAssinatura(ConteudoXML, docElement, SignatureNode, SelectionNamespaces, IdSignature, doc, assinatura,
                       QStringLiteral("É preciso carregar o template antes de assinar."));
    std::unique_ptr<ChaveXml> chave;
    // With no certificate the key stays null, and AssinarComChave raises the CSP message.
    if (const CapicomCertificado* cert = capicom->Certificado()) {
        const CapicomCertificado::InfoChave info = cert->InfoChavePrivada();
        chave = assinatura.CriarChaveDoCSP(info.tipoProvedor, info.nomeProvedor, info.conteiner);
    }
    return AssinarComChave(doc, assinatura, chave.get(), QStringLiteral("Erro ao criar a chave do CSP."), QString());
}

} // namespace vorq
