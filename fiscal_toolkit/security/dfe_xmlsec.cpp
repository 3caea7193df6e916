#include "fiscal_toolkit/security/dfe_xmlsec.h"

#include "fiscal_toolkit/security/dfe_openssl.h"
#include "fiscal_toolkit/security/documento_plano.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/validation/validador.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/dfe_util.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <QCryptographicHash>
#include <algorithm>
#include <limits>
#include <array>
#include <QFile>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorq {

namespace {

const QChar Q = QLatin1Char('"');
const QString kDSigNs = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
// Outside documents never reach the network nor expand external entities.
constexpr int kOpcoesParse = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;

QString GMotor; // engine the libraries were initialised with ("" until then)
std::mutex GMutex;

QByteArray DTDPara(const QString& infElement)
{
    if (infElement.isEmpty())
        return QByteArray();
    return "<!DOCTYPE test [<!ATTLIST " + infElement.toUtf8() + " Id ID #IMPLIED>]>";
}

QString SemPrefixo(const QString& nome)
{
    const int p = nome.indexOf(QLatin1Char(':'));
    return p >= 0 ? nome.mid(p + 1) : nome;
}

void AjustarNomesAssinatura(const QString& SignatureNode, const QString& SelectionNamespaces, QByteArray& nome,
                            QByteArray& ns)
{
    nome = (SignatureNode.isEmpty() ? QStringLiteral("Signature") : SemPrefixo(SignatureNode)).toUtf8();
    if (SelectionNamespaces.isEmpty()) {
        ns = kDSigNs.toUtf8();
        return;
    }
    const int q1 = SelectionNamespaces.indexOf(Q);
    const int q2 = SelectionNamespaces.indexOf(Q, q1 + 1);
    QString v = (q1 >= 0 && q2 > q1) ? SelectionNamespaces.mid(q1 + 1, q2 - q1 - 1) : SelectionNamespaces;
    if (!v.startsWith(kDSigNs))
        v = kDSigNs + QLatin1Char(' ') + v;
    ns = v.toUtf8();
}

bool NoCorresponde(xmlNodePtr no, const QByteArray& nome, const QByteArray& ns)
{
    if (!no || no->type != XML_ELEMENT_NODE || nome != reinterpret_cast<const char*>(no->name))
        return false;
    if (ns.isEmpty())
        return true;
    return no->ns && no->ns->href && ns == reinterpret_cast<const char*>(no->ns->href);
}

xmlNodePtr BuscarNoAbaixo(xmlNodePtr no, const QByteArray& nome, const QByteArray& ns)
{
    for (xmlNodePtr c = no ? no->children : nullptr; c; c = c->next) {
        if (NoCorresponde(c, nome, ns))
            return c;
        if (xmlNodePtr r = BuscarNoAbaixo(c, nome, ns))
            return r;
    }
    return nullptr;
}

xmlNodePtr BuscarNo(xmlNodePtr no, const QByteArray& nome, const QByteArray& ns)
{
    if (nome.trimmed().isEmpty() || NoCorresponde(no, nome, ns))
        return no;
    return BuscarNoAbaixo(no, nome, ns);
}

xmlNodePtr UltimoFilhoElemento(xmlNodePtr no)
{
    xmlNodePtr c = no ? xmlGetLastChild(no) : nullptr;
    while (c && c->type != XML_ELEMENT_NODE)
        c = c->prev;
    return c;
}

// Finds the Signature element to fill or check; raises with the messages the callers show.
xmlNodePtr LocalizarNoAssinatura(xmlDocPtr doc, const QString& SignatureNode, const QString& SelectionNamespaces,
                                 const QString& infElement)
{
    xmlNodePtr raiz = xmlDocGetRootElement(doc);
    if (!raiz)
        throw EVorqDFeException(QStringLiteral("Erro: Falha ao localizar o nó Raiz"));
    QByteArray nome, ns;
    AjustarNomesAssinatura(SignatureNode, SelectionNamespaces, nome, ns);
    // The namespace text may list several URIs; the first one is the one the element uses.
    const QByteArray nsPrincipal = ns.split(' ').value(0);
    const QByteArray inf = SemPrefixo(infElement).toUtf8();

    xmlNodePtr inicio = raiz;
    if (!inf.isEmpty()) {
        inicio = BuscarNo(raiz, inf, QByteArray());
        if (!inicio)
            throw EVorqDFeException(QStringLiteral("Erro: Falha ao localizar o nó Raiz"));
        if (inicio->parent && inicio->parent->type == XML_ELEMENT_NODE && inicio->parent->name)
            inicio = inicio->parent;
    }
    xmlNodePtr no = UltimoFilhoElemento(inicio);
    if (!NoCorresponde(no, nome, nsPrincipal)) {
        no = BuscarNoAbaixo(inicio, nome, nsPrincipal);
        if (!no) {
            no = UltimoFilhoElemento(raiz);
            if (!NoCorresponde(no, nome, nsPrincipal))
                no = BuscarNo(raiz, nome, nsPrincipal);
        }
    }
    if (!no)
        throw EVorqDFeException(QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
    return no;
}

// Registers the Id attributes of the signed element as XML IDs, as the internal DTD declares.
void RegistrarIds(xmlDocPtr doc, xmlNodePtr no, const QByteArray& inf)
{
    for (xmlNodePtr c = no; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            if (inf == reinterpret_cast<const char*>(c->name)) {
                if (xmlAttrPtr a = xmlHasProp(c, BAD_CAST "Id")) {
                    xmlChar* v = xmlNodeListGetString(doc, a->children, 1);
                    if (v && !xmlGetID(doc, v))
                        xmlAddID(nullptr, doc, v, a);
                    xmlFree(v);
                }
            }
            RegistrarIds(doc, c->children, inf);
        }
    }
}

// An xmlsec key holding the key and its certificate, sharing them (reference counts) with the
// caller; the certificate also goes into the key's X509 data, as xmlsec's own PKCS#12 and
// certificate loaders put it. Null on failure.
xmlSecKeyPtr ChaveXmlSec(EVP_PKEY* chave, X509* cert)
{
    xmlSecKeyPtr k = xmlSecKeyCreate();
    if (!k)
        return nullptr;
    EVP_PKEY_up_ref(chave);
    xmlSecKeyDataPtr valor = xmlSecOpenSSLEvpKeyAdopt(chave);
    if (!valor) {
        EVP_PKEY_free(chave);
        xmlSecKeyDestroy(k);
        return nullptr;
    }
    if (xmlSecKeySetValue(k, valor) < 0) {
        xmlSecKeyDataDestroy(valor);
        xmlSecKeyDestroy(k);
        return nullptr;
    }
    xmlSecKeyDataPtr x509 = xmlSecKeyDataCreate(xmlSecOpenSSLKeyDataX509Id);
    bool ok = x509 != nullptr;
    if (ok) {
        X509_up_ref(cert);
        if (xmlSecOpenSSLKeyDataX509AdoptKeyCert(x509, cert) < 0) {
            X509_free(cert);
            ok = false;
        }
    }
    if (ok) {
        X509_up_ref(cert);
        if (xmlSecOpenSSLKeyDataX509AdoptCert(x509, cert) < 0) {
            X509_free(cert);
            ok = false;
        }
    }
    if (ok && xmlSecKeyAdoptData(k, x509) < 0)
        ok = false;
    if (!ok) {
        if (x509)
            xmlSecKeyDataDestroy(x509);
        xmlSecKeyDestroy(k);
        ERR_clear_error();
        return nullptr;
    }
    return k;
}

// ---- What a verification may follow ------------------------------------------------------
// Fiscal documents sign one element of themselves (Reference URI "#Id" or empty) with the
// enveloped-signature and C14N 1.0 transforms. Anything else (another file, a network
// address, XSLT, XPath) is refused before xmlsec could open or run it.
const char* const kAlgoritmosReferencia[] = {
    "http://www.w3.org/2000/09/xmldsig#enveloped-signature",
    "http://www.w3.org/TR/2001/REC-xml-c14n-20010315",
};

QString Atributo(xmlNodePtr no, const char* nome)
{
    xmlChar* v = xmlGetProp(no, BAD_CAST nome);
    const QString r = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString();
    const bool tem = v != nullptr;
    xmlFree(v);
    return tem ? r : QString();
}

bool EhElementoDSig(xmlNodePtr no, const char* nome)
{
    return NoCorresponde(no, QByteArray(nome), kDSigNs.toUtf8());
}

xmlNodePtr FilhoDSig(xmlNodePtr no, const char* nome)
{
    for (xmlNodePtr c = no ? no->children : nullptr; c; c = c->next)
        if (EhElementoDSig(c, nome))
            return c;
    return nullptr;
}

// A reference may only point into the document itself ("" or "#Id").
void ConferirUriReferencia(const QString& uri)
{
    if (!uri.isEmpty() && (!uri.startsWith(QLatin1Char('#')) || uri.startsWith(QLatin1String("#xpointer("))))
        throw EVorqDFeException(QStringLiteral("Erro: Referência não permitida na Assinatura: ") + uri);
}

// Whether the Transform holds nothing but white space: blanks between its tags (as a writer that
// puts every tag on a line of its own leaves them) give the algorithm nothing to read.
bool TransformVazio(xmlNodePtr t)
{
    for (xmlNodePtr c = t->children; c; c = c->next) {
        if (c->type != XML_TEXT_NODE)
            return false;
        for (const xmlChar* v = c->content; v && *v; ++v)
            if (*v != ' ' && *v != '\t' && *v != '\r' && *v != '\n')
                return false;
    }
    return true;
}

// A transform: an empty dsig Transform element naming one of the algorithms above.
void ConferirTransformacao(bool transformVazio, const QString& alg)
{
    bool permitido = false;
    if (transformVazio)
        for (const char* a : kAlgoritmosReferencia)
            permitido = permitido || alg == QLatin1String(a);
    if (!permitido)
        throw EVorqDFeException(QStringLiteral("Erro: Transformação não permitida na Assinatura: ") + alg);
}

// Reads the references of SignedInfo; raises when one points outside the document or asks for
// a transform the documents never use. Returns the URIs.
QStringList ConferirReferencias(xmlNodePtr assinatura)
{
    xmlNodePtr info = FilhoDSig(assinatura, "SignedInfo");
    if (!info)
        throw EVorqDFeException(QStringLiteral("Erro: Falha ao localizar o nó SignedInfo da Assinatura"));
    QStringList uris;
    for (xmlNodePtr ref = info->children; ref; ref = ref->next) {
        if (!EhElementoDSig(ref, "Reference"))
            continue;
        const QString uri = Atributo(ref, "URI");
        ConferirUriReferencia(uri);
        if (xmlNodePtr ts = FilhoDSig(ref, "Transforms"))
            for (xmlNodePtr t = ts->children; t; t = t->next)
                if (t->type == XML_ELEMENT_NODE)
                    ConferirTransformacao(EhElementoDSig(t, "Transform") && TransformVazio(t), Atributo(t, "Algorithm"));
        uris << uri;
    }
    return uris;
}

void ContarElementos(xmlNodePtr no, const QByteArray& nome, QList<xmlNodePtr>& achados)
{
    for (xmlNodePtr c = no; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) {
            if (nome == reinterpret_cast<const char*>(c->name))
                achados << c;
            ContarElementos(c->children, nome, achados);
        }
}

// ---- What a valid signature holds besides the digest and the signature value ----------------

// A signed element of the fiscal documents holds no comment, processing instruction or CDATA:
// the canonical form leaves comments out and turns CDATA into text, so any of them could be
// added or reshaped after signing, while the text readers would read it.
QString MensagemMarcacaoOculta(const QByteArray& inf)
{
    return QStringLiteral("Erro: O elemento <%1> assinado contém comentário, instrução de processamento ou seção CDATA")
        .arg(QString::fromUtf8(inf));
}

bool TemMarcacaoOculta(xmlNodePtr no)
{
    for (xmlNodePtr c = no ? no->children : nullptr; c; c = c->next) {
        if (c->type == XML_COMMENT_NODE || c->type == XML_PI_NODE || c->type == XML_CDATA_SECTION_NODE)
            return true;
        if (c->type == XML_ELEMENT_NODE && TemMarcacaoOculta(c))
            return true;
    }
    return false;
}

// The signed elements of the fiscal documents, which always name their issuer: a signature of
// one of them is valid only from a certificate of that issuer.
bool EmitenteObrigatorio(const QByteArray& inf)
{
    return inf == "infNFe" || inf == "infEvento" || inf == "infInut";
}

QString DescreverDocumento(const QString& digitos)
{
    return (digitos.size() == 14 ? QStringLiteral("CNPJ ") : QStringLiteral("CPF ")) + FormatarCNPJouCPF(digitos);
}

// Empty when the certificate is the issuer's: the same CPF, or a CNPJ of the same company (the
// root, its first eight characters); otherwise what failed. emitente and certificado are without
// marks; an element that names no issuer is checked only when it is one that always does.
QString ConferirEmitente(const QByteArray& inf, const QString& certificado, const QString& emitente)
{
    if (emitente.isEmpty())
        return EmitenteObrigatorio(inf) ? QStringLiteral("Erro: O elemento <%1> assinado não informa o CNPJ ou CPF do emitente")
                                               .arg(QString::fromUtf8(inf))
                                         : QString();
    if (certificado.isEmpty())
        return QStringLiteral("Erro: O certificado da assinatura não informa CNPJ nem CPF; o emitente do documento é ")
               + DescreverDocumento(emitente);
    const bool mesmo = emitente.size() == 14 ? certificado.size() == 14 && certificado.left(8) == emitente.left(8)
                                             : certificado == emitente;
    if (mesmo)
        return QString();
    return QStringLiteral("Erro: O certificado da assinatura (%1) não é do emitente do documento (%2)")
        .arg(DescreverDocumento(certificado), DescreverDocumento(emitente));
}

QString TextoDoNo(xmlNodePtr no)
{
    if (!no)
        return QString();
    xmlChar* v = xmlNodeGetContent(no);
    const QString r = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString();
    xmlFree(v);
    return r;
}

// The issuer's CNPJ or CPF (digits) in the signed element, as the readers will take it: the one
// CNPJ or CPF, without child elements, that is a direct child of the one "emit" group (a direct
// child of the signed element) or, for an element without that group (an event), of the element
// itself; both in the signed element's namespace and written without a prefix. Anything else
// that could stand for the issuer (a second or nested emit, a CNPJ inside a subgroup of emit or in
// another namespace) raises with the message. Empty when the element names none. A walks a tree
// (libxml2's or the plain form's): Primeiro/Proximo (child elements, null or -1 at the end),
// Nome, Ns, Prefixado, Texto.
template <class A>
QString EmitenteEstrito(const A& a, typename A::No assinado, const QByteArray& inf)
{
    using No = typename A::No;
    // (Written only for a message: most documents need none.)
    const auto elemento = [&] { return QStringLiteral("elemento <%1> assinado").arg(QString::fromUtf8(inf)); };
    const QByteArrayView ns = a.Ns(assinado);
    const auto doDocumento = [&](No n) { return a.Ns(n) == ns && !a.Prefixado(n); };
    const auto nome = [&](No n) { return QString::fromUtf8(a.Nome(n)); };
    // Every element below de named one of nomes, in document order. It runs over all of a note's
    // elements: the size and the first letter of the name are compared before its bytes.
    const auto descendentes = [&](No de, std::initializer_list<QByteArrayView> nomes) {
        QList<No> r;
        qsizetype curto = std::numeric_limits<qsizetype>::max(), longo = 0;
        for (QByteArrayView n : nomes) {
            curto = std::min(curto, n.size());
            longo = std::max(longo, n.size());
        }
        a.Descendentes(de, curto, longo, [&](No c) {
            const QByteArrayView nc = a.Nome(c);
            for (QByteArrayView n : nomes)
                if (nc.size() == n.size() && !nc.isEmpty() && nc.front() == n.front() && nc == n)
                    r << c;
        });
        return r;
    };
    const QList<No> emits = a.EmitsDe(assinado, [&] { return descendentes(assinado, {"emit"}); });
    bool grupo = inf == "infNFe";
    for (No e : emits)
        grupo = grupo || a.Pai(e) == assinado;
    No base = assinado;
    if (grupo) {
        if (emits.isEmpty())
            return QString();
        const No e = emits.first();
        if (emits.size() > 1)
            throw EVorqDFeException(QStringLiteral("Erro: O %1 contém mais de um grupo <emit>").arg(elemento()));
        if (a.Pai(e) != assinado)
            throw EVorqDFeException(
                QStringLiteral("Erro: O grupo <emit> aparece dentro de <%1>, fora do seu lugar no %2")
                    .arg(nome(a.Pai(e)), elemento()));
        if (!doDocumento(e))
            throw EVorqDFeException(QStringLiteral("Erro: O grupo <emit> do %1 não está no namespace do documento")
                                        .arg(elemento()));
        base = e;
    }
    // Inside emit, any CNPJ or CPF counts; in an event's element, its own ones (a party inside
    // its details names someone else).
    QList<No> docs;
    if (base != assinado)
        docs = descendentes(base, {"CNPJ", "CPF"});
    else
        for (No c = a.Primeiro(base); a.Valido(c); c = a.Proximo(c))
            if (a.Nome(c) == "CNPJ" || a.Nome(c) == "CPF")
                docs << c;
    if (docs.isEmpty())
        return QString();
    const auto quem = [&] {
        return base != assinado ? QStringLiteral("O grupo <emit> do ") + elemento() : QStringLiteral("O ") + elemento();
    };
    if (docs.size() > 1)
        throw EVorqDFeException(QStringLiteral("Erro: %1 traz mais de um CNPJ ou CPF").arg(quem()));
    const No d = docs.first();
    if (a.Pai(d) != base || !doDocumento(d) || a.Valido(a.Primeiro(d)))
        throw EVorqDFeException(QStringLiteral("Erro: %1 traz o CNPJ ou CPF fora do seu lugar: ele deve ser um campo "
                                               "simples, filho direto, no namespace do documento")
                                    .arg(quem()));
    return FiltrarCNPJ(a.Texto(d));
}

struct ArvoreLibxml {
    using No = xmlNodePtr;
    static No Elemento(No n)
    {
        while (n && n->type != XML_ELEMENT_NODE)
            n = n->next;
        return n;
    }
    static bool Valido(No n) { return n != nullptr; }
    static No Primeiro(No n) { return Elemento(n->children); }
    static No Proximo(No n) { return Elemento(n->next); }
    static No Pai(No n) { return n->parent; }
    static QByteArrayView Nome(No n) { return reinterpret_cast<const char*>(n->name); }
    static QByteArrayView Ns(No n)
    {
        return n->ns && n->ns->href ? QByteArrayView(reinterpret_cast<const char*>(n->ns->href)) : QByteArrayView("");
    }
    static bool Prefixado(No n) { return n->ns && n->ns->prefix; }
    static QString Texto(No n) { return TextoDoNo(n); }
    // The elements named "emit" below assinado, in order, as procurar finds them.
    template <class F>
    static QList<No> EmitsDe(No, F&& procurar)
    {
        return procurar();
    }
    // Every element below de, in document order (those with a name of curto to longo bytes, or
    // more: the caller compares the names).
    template <class F>
    static void Descendentes(No de, qsizetype curto, qsizetype longo, F&& f)
    {
        for (No c = Primeiro(de); c; c = Proximo(c)) {
            f(c);
            Descendentes(c, curto, longo, f);
        }
    }
};

QString EmitenteDe(xmlNodePtr assinado, const QByteArray& inf)
{
    return EmitenteEstrito(ArvoreLibxml{}, assinado, inf);
}

// The holder's CNPJ (its capital letters kept) or CPF as the certificate data reads it: from the
// subject, else from the ICP-Brasil other-name; empty when it names none.
QString DocumentoDoTitular(X509* c, const QString& assunto)
{
    const QString r = FiltrarCNPJ(TDadosCertificado::GetCNPJFromSubjectName(assunto));
    return r.isEmpty() ? FiltrarCNPJ(X509CNPJ(c)) : r;
}

// Sets the limits above on a verification context.
bool RestringirContexto(xmlSecDSigCtxPtr ctx)
{
    ctx->flags |= XMLSEC_DSIG_FLAGS_IGNORE_MANIFESTS;
    ctx->enabledReferenceUris = xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument;
    ctx->transformCtx.enabledUris = xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument;
    ctx->keyInfoReadCtx.maxRetrievalMethodLevel = 0;
    ctx->keyInfoReadCtx.maxEncryptedKeyLevel = 0;
    return xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformEnvelopedId) >= 0 &&
           xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformInclC14NId) >= 0 &&
           xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformSha1Id) >= 0 &&
           xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformSha256Id) >= 0 &&
           xmlSecDSigCtxEnableSignatureTransform(ctx, xmlSecTransformInclC14NId) >= 0 &&
           xmlSecDSigCtxEnableSignatureTransform(ctx, xmlSecTransformRsaSha1Id) >= 0 &&
           xmlSecDSigCtxEnableSignatureTransform(ctx, xmlSecTransformRsaSha256Id) >= 0;
}


} // namespace

bool RestringirVerificacaoXmlSec(void* DSigCtx)
{
    return DSigCtx && RestringirContexto(static_cast<xmlSecDSigCtxPtr>(DSigCtx));
}

namespace {

xmlDocPtr LerDocumento(const QByteArray& bytes)
{
    return xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, kOpcoesParse);
}

// The same parse for the direct way; small text nodes kept inside their node (fewer
// allocations), which changes nothing of what is read.
xmlDocPtr LerDocumentoCompacto(const QByteArray& bytes)
{
    return xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, kOpcoesParse | XML_PARSE_COMPACT);
}

struct ColetorErros {
    int codigo = 0;
    QString mensagem;
};

void ColetarErro(void* ctx, const xmlError* e)
{
    auto* c = static_cast<ColetorErros*>(ctx);
    if (!e)
        return;
    c->codigo = e->code;
    c->mensagem = QString::fromUtf8(e->message ? e->message : "").trimmed();
}

// libxml2 2.9 declares the handler with a non-const pointer.
void ColetarErroCompat(void* ctx, xmlErrorPtr e) { ColetarErro(ctx, e); }

// ---- The direct way --------------------------------------------------------------------
// The fiscal documents' signatures have one shape; for it the digest and the signature are
// computed here from libxml2's C14N (with a visibility callback instead of an XPath node set)
// and OpenSSL, as xmlsec would compute them.
const char kC14N10[] = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
const char kEnvelopada[] = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
// The declaration libxml2 writes for a UTF-8 document.
const QByteArray kDeclaracaoDump("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

const EVP_MD* DigestDe(const QByteArray& alg)
{
    if (alg == "http://www.w3.org/2000/09/xmldsig#sha1")
        return EVP_sha1();
    if (alg == "http://www.w3.org/2001/04/xmlenc#sha256")
        return EVP_sha256();
    return nullptr;
}

// The digest's implementation, fetched once: handed the built-in name (EVP_sha1()), every
// digest started looks it up again among the providers, a microsecond each time.
const EVP_MD* Buscado(const EVP_MD* md)
{
    static EVP_MD* const sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    if (md == EVP_sha1() && sha1)
        return sha1;
    if (md == EVP_sha256() && sha256)
        return sha256;
    return md;
}

const EVP_MD* AssinaturaDe(const QByteArray& alg)
{
    if (alg == "http://www.w3.org/2000/09/xmldsig#rsa-sha1")
        return EVP_sha1();
    if (alg == "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256")
        return EVP_sha256();
    return nullptr;
}

QByteArray AtributoBytes(xmlNodePtr no, const char* nome)
{
    xmlChar* v = xmlGetProp(no, BAD_CAST nome);
    const QByteArray r(v ? reinterpret_cast<const char*>(v) : "");
    xmlFree(v);
    return r;
}

// The element from this node on, skipping what xmlsec skips (text, comments).
xmlNodePtr ProximoElemento(xmlNodePtr no)
{
    while (no && no->type != XML_ELEMENT_NODE)
        no = no->next;
    return no;
}

// An element of the signature with only the given attribute (or none) and no element inside.
bool ElementoSimples(xmlNodePtr no, const char* nome, const char* atributo)
{
    if (!EhElementoDSig(no, nome) || ProximoElemento(no->children))
        return false;
    int n = 0;
    for (xmlAttrPtr a = no->properties; a; a = a->next, ++n)
        if (!atributo || a->ns || qstrcmp(reinterpret_cast<const char*>(a->name), atributo) != 0)
            return false;
    return atributo ? n == 1 : n == 0;
}

// The base64 text of an element, white space dropped; empty when it is not valid base64.
QByteArray Base64De(xmlNodePtr no)
{
    xmlChar* v = xmlNodeGetContent(no);
    QByteArray t(v ? reinterpret_cast<const char*>(v) : "");
    xmlFree(v);
    t.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    // Whole groups of four only: xmlsec refuses a value without its '=' padding.
    if (t.size() % 4 != 0)
        return QByteArray();
    auto r = QByteArray::fromBase64Encoding(t, QByteArray::AbortOnBase64DecodingErrors);
    return r ? r.decoded : QByteArray();
}

struct Subarvore {
    xmlNodePtr apice;
    xmlNodePtr excluida; // the enveloped Signature, or null
};

// What C14N shows: the apex's subtree, minus the excluded one and comments.
int NoVisivel(void* dados, xmlNodePtr no, xmlNodePtr pai)
{
    const auto* s = static_cast<const Subarvore*>(dados);
    if (!no)
        return 0;
    if (no->type == XML_NAMESPACE_DECL)
        no = pai;
    else if (no->type == XML_COMMENT_NODE)
        return 0;
    for (; no; no = no->parent) {
        if (no == s->excluida)
            return 0;
        if (no == s->apice)
            return 1;
    }
    return 0;
}

int FecharNada(void*) { return 0; }

// ---- C14N of the documents' plain form ----
// The fiscal documents use one default namespace, no prefixes and no namespaced attributes;
// for that form the canonical text is written here in one walk (libxml2's C14N, with its
// namespace stacks and attribute lists, costs as much as the signature). Any other form is
// left to libxml2.

// C14N escapes: text escapes &, <, > and CR; an attribute value &, <, ", TAB, LF and CR.
void EscaparC14N(QByteArray& out, const xmlChar* t, bool atributo)
{
    const char* p = reinterpret_cast<const char*>(t);
    const char* ini = p;
    for (; *p; ++p) {
        const char* e = nullptr;
        switch (*p) {
        case '&': e = "&amp;"; break;
        case '<': e = "&lt;"; break;
        case '>': e = atributo ? nullptr : "&gt;"; break;
        case '"': e = atributo ? "&quot;" : nullptr; break;
        case '\t': e = atributo ? "&#x9;" : nullptr; break;
        case '\n': e = atributo ? "&#xA;" : nullptr; break;
        case '\r': e = "&#xD;"; break;
        default: continue;
        }
        if (!e)
            continue;
        out.append(ini, p - ini).append(e);
        ini = p + 1;
    }
    out.append(ini, p - ini);
}

void EscaparTexto(QByteArray& out, const xmlChar* t) { EscaparC14N(out, t, false); }
void EscaparAtributo(QByteArray& out, const xmlChar* t) { EscaparC14N(out, t, true); }

// Writes the element; padraoPai is the default namespace in force on the parent ("" for none),
// padraoSaida the one the output above already declares. False for a form not handled.
bool EscreverCanonico(xmlNodePtr e, xmlNodePtr excluida, const char* padraoPai, const char* padraoSaida,
                      QByteArray& out)
{
    if (e->ns && e->ns->prefix)
        return false;
    const char* padrao = padraoPai;
    for (xmlNsPtr ns = e->nsDef; ns; ns = ns->next) {
        if (ns->prefix)
            return false;
        padrao = ns->href ? reinterpret_cast<const char*>(ns->href) : "";
    }
    out.append('<').append(reinterpret_cast<const char*>(e->name));
    if (qstrcmp(padrao, padraoSaida) != 0) {
        if (std::strpbrk(padrao, "&<\"\t\n\r"))
            return false;
        out.append(" xmlns=\"").append(padrao).append('"');
    }
    // Attributes in name order; a few per element.
    xmlAttrPtr attrs[64];
    int n = 0;
    for (xmlAttrPtr a = e->properties; a; a = a->next) {
        if (a->ns || n == 64)
            return false;
        attrs[n++] = a;
    }
    std::sort(attrs, attrs + n, [](xmlAttrPtr a, xmlAttrPtr b) {
        return qstrcmp(reinterpret_cast<const char*>(a->name), reinterpret_cast<const char*>(b->name)) < 0;
    });
    for (int i = 0; i < n; ++i) {
        out.append(' ').append(reinterpret_cast<const char*>(attrs[i]->name)).append("=\"");
        for (xmlNodePtr t = attrs[i]->children; t; t = t->next) {
            if (t->type != XML_TEXT_NODE)
                return false;
            if (t->content)
                EscaparAtributo(out, t->content);
        }
        out.append('"');
    }
    out.append('>');
    for (xmlNodePtr c = e->children; c; c = c->next) {
        switch (c->type) {
        case XML_ELEMENT_NODE:
            if (c != excluida && !EscreverCanonico(c, excluida, padrao, padrao, out))
                return false;
            break;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (c->content)
                EscaparTexto(out, c->content);
            break;
        case XML_COMMENT_NODE:
            break;
        default:
            return false;
        }
    }
    out.append("</").append(reinterpret_cast<const char*>(e->name)).append('>');
    return true;
}

// The canonical text of the subtree when it has the plain form; false otherwise. Above the
// apex only default-namespace declarations and no namespaced attributes (xml:lang...) may be
// in force, since inclusive C14N would carry them onto the apex.
bool CanonicoSimples(const Subarvore& sub, QByteArray& out)
{
    const char* padrao = "";
    bool achado = false;
    for (xmlNodePtr a = sub.apice->parent; a && a->type == XML_ELEMENT_NODE; a = a->parent) {
        for (xmlNsPtr ns = a->nsDef; ns; ns = ns->next) {
            if (ns->prefix)
                return false;
            if (!achado) {
                padrao = ns->href ? reinterpret_cast<const char*>(ns->href) : "";
                achado = true;
            }
        }
        for (xmlAttrPtr p = a->properties; p; p = p->next)
            if (p->ns)
                return false;
    }
    out.clear();
    return EscreverCanonico(sub.apice, sub.excluida, padrao, "", out);
}

// The canonical text of the subtree, by hand or by libxml2.
bool TextoCanonico(xmlDocPtr doc, const Subarvore& sub, QByteArray& out, qsizetype previsto = 4096)
{
    out.reserve(previsto);
    if (CanonicoSimples(sub, out))
        return true;
    out.clear();
    xmlOutputBufferPtr saida = xmlOutputBufferCreateIO(
        [](void* ctx, const char* buf, int n) {
            static_cast<QByteArray*>(ctx)->append(buf, n);
            return n;
        },
        FecharNada, &out, nullptr);
    if (!saida)
        return false;
    const int r = xmlC14NExecute(doc, NoVisivel, const_cast<Subarvore*>(&sub), XML_C14N_1_0, nullptr, 0, saida);
    const int f = xmlOutputBufferClose(saida);
    return r >= 0 && f >= 0;
}

QByteArray DigestCanonico(xmlDocPtr doc, const Subarvore& sub, const EVP_MD* alg, qsizetype previsto)
{
    QByteArray texto;
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!TextoCanonico(doc, sub, texto, previsto)
        || EVP_Digest(texto.constData(), size_t(texto.size()), d, &n, Buscado(alg), nullptr) != 1)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(d), int(n));
}


// ---- Writing the signed document without dumping it ----
// libxml2 writes a parsed document back in one form: double quotes, one space between
// attributes, namespace declarations first, "<a/>" for an empty element, "&lt;", "&gt;" and
// "&amp;" the only references. A document already in that form comes out of the xmlsec way as
// its own bytes (line breaks dropped) with the signature in place: the signed text is then
// put together from the bytes instead of dumping the tree. FormaDeDump tells whether the text
// is in that form, conservatively (false sends it to the dump).
constexpr std::array<bool, 256> kCaractereDeNome = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[size_t(c)] = !(c <= ' ' || c == '>' || c == '/' || c == '<' || c == '=' || c == '"' || c == '\'' || c == '&');
    return t;
}();

inline bool CaractereDeNome(uchar c) { return kCaractereDeNome[c]; }

bool FormaDeDump(const char* p, const char* fim)
{
    // Content bytes that need no look below: all but '<', '&', '>', CR and LF.
    static constexpr auto kComum = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[size_t(c)] = c != '<' && c != '&' && c != '>' && c != '\r' && c != '\n';
        return t;
    }();
    int profundidade = 0;
    bool raizFechada = false;
    while (p < fim) {
        if (profundidade > 0) { // inside the root: a run of text
            while (p < fim && kComum[uchar(*p)])
                ++p;
            if (p >= fim)
                break;
        }
        const uchar c = uchar(*p);
        if (c == '\n') {
            ++p;
            continue;
        }
        if (raizFechada)
            return false; // only line breaks after the root
        if (c == '<') {
            if (p + 1 >= fim)
                return false;
            if (p[1] == '/') { // end tag
                p += 2;
                const char* n = p;
                while (p < fim && CaractereDeNome(uchar(*p)))
                    ++p;
                if (p == n || p >= fim || *p != '>' || profundidade == 0)
                    return false;
                ++p;
                if (--profundidade == 0)
                    raizFechada = true;
                continue;
            }
            if (p[1] == '!') {
                if (profundidade == 0)
                    return false;
                const QByteArrayView resto(p, fim - p);
                const char* fecho = nullptr;
                if (resto.startsWith("<!--"))
                    fecho = "-->";
                else if (resto.startsWith("<![CDATA["))
                    fecho = "]]>";
                else
                    return false;
                const qsizetype f = resto.indexOf(QByteArrayView(fecho), 4);
                if (f < 0)
                    return false;
                p += f + 3;
                continue;
            }
            // start tag
            ++p;
            const char* n = p;
            while (p < fim && CaractereDeNome(uchar(*p)))
                ++p;
            if (p == n)
                return false;
            bool atributoComum = false;
            for (;;) {
                if (p >= fim)
                    return false;
                if (*p == '>') {
                    ++p;
                    ++profundidade;
                    if (p + 1 < fim && p[0] == '<' && p[1] == '/')
                        return false; // "<a></a>" comes out as "<a/>"
                    break;
                }
                if (*p == '/') {
                    if (p + 1 >= fim || p[1] != '>')
                        return false;
                    p += 2;
                    if (profundidade == 0)
                        raizFechada = true;
                    break;
                }
                if (*p != ' ')
                    return false;
                ++p;
                const char* a = p;
                while (p < fim && CaractereDeNome(uchar(*p)))
                    ++p;
                if (p == a || p + 1 >= fim || p[0] != '=' || p[1] != '"')
                    return false;
                const QByteArrayView nome(a, p - a);
                const bool declaracao = nome == "xmlns" || nome.startsWith("xmlns:");
                if (declaracao && atributoComum)
                    return false; // declarations come out first
                atributoComum = atributoComum || !declaracao;
                p += 2;
                while (p < fim && *p != '"') {
                    const uchar v = uchar(*p);
                    if (v == '<' || v == '>' || v == '&' || v == '\t' || v == '\n' || v == '\r')
                        return false;
                    ++p;
                }
                if (p >= fim)
                    return false;
                ++p;
            }
            continue;
        }
        if (profundidade == 0)
            return false; // text outside the root
        if (c == '&') {
            const QByteArrayView resto(p, fim - p);
            if (resto.startsWith("&amp;") || resto.startsWith("&gt;"))
                p += resto.startsWith("&amp;") ? 5 : 4;
            else if (resto.startsWith("&lt;"))
                p += 4;
            else
                return false;
            continue;
        }
        if (c == '>' || c == '\r')
            return false;
        ++p;
    }
    return raizFechada;
}

// The signature as it leaves the xmlsec way (after AjustarXMLAssinado) for the template
// MontarAssinaturaXML writes.
QByteArray TextoAssinatura(const QByteArray& metodoAssinatura, const QByteArray& id, const QByteArray& metodoDigest,
                           const QByteArray& digest, const QByteArray& valor, const QByteArray& certificado)
{
    QByteArray t;
    t.reserve(2048 + certificado.size());
    t.append("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod Algorithm=\"")
        .append(kC14N10)
        .append("\"/><SignatureMethod Algorithm=\"")
        .append(metodoAssinatura)
        .append("\"/><Reference URI=\"#")
        .append(id)
        .append("\"><Transforms><Transform Algorithm=\"")
        .append(kEnvelopada)
        .append("\"/><Transform Algorithm=\"")
        .append(kC14N10)
        .append("\"/></Transforms><DigestMethod Algorithm=\"")
        .append(metodoDigest)
        .append("\"/><DigestValue>")
        .append(digest)
        .append("</DigestValue></Reference></SignedInfo><SignatureValue>")
        .append(valor)
        .append("</SignatureValue><KeyInfo><X509Data><X509Certificate>")
        .append(certificado)
        .append("</X509Certificate></X509Data></KeyInfo></Signature>");
    return t;
}

// The parts of a signature of the documents' shape; valid only when Ler() says so.
struct FormaAssinatura {
    xmlNodePtr signedInfo = nullptr, reference = nullptr, digestValue = nullptr, signatureValue = nullptr;
    const EVP_MD* digest = nullptr;
    const EVP_MD* assinatura = nullptr;
    QByteArray id; // of "#Id"
    QByteArray algAssinatura, algDigest;

    bool Ler(xmlNodePtr sig)
    {
        if (!EhElementoDSig(sig, "Signature"))
            return false;
        signedInfo = ProximoElemento(sig->children);
        if (!EhElementoDSig(signedInfo, "SignedInfo") || signedInfo->properties)
            return false;
        signatureValue = ProximoElemento(signedInfo->next);
        if (!EhElementoDSig(signatureValue, "SignatureValue") || ProximoElemento(signatureValue->children))
            return false;
        // Then KeyInfo and Objects only, as xmlsec reads a Signature.
        xmlNodePtr resto = ProximoElemento(signatureValue->next);
        if (EhElementoDSig(resto, "KeyInfo"))
            resto = ProximoElemento(resto->next);
        for (; resto; resto = ProximoElemento(resto->next))
            if (!EhElementoDSig(resto, "Object"))
                return false;
        xmlNodePtr c = ProximoElemento(signedInfo->children);
        if (!ElementoSimples(c, "CanonicalizationMethod", "Algorithm") || AtributoBytes(c, "Algorithm") != kC14N10)
            return false;
        c = ProximoElemento(c->next);
        algAssinatura = AtributoBytes(c, "Algorithm");
        if (!ElementoSimples(c, "SignatureMethod", "Algorithm") || !(assinatura = AssinaturaDe(algAssinatura)))
            return false;
        reference = ProximoElemento(c->next);
        if (!EhElementoDSig(reference, "Reference") || ProximoElemento(reference->next))
            return false;
        xmlAttrPtr a = reference->properties;
        if (!a || a->next || a->ns || qstrcmp(reinterpret_cast<const char*>(a->name), "URI") != 0)
            return false;
        const QByteArray uri = AtributoBytes(reference, "URI");
        if (!uri.startsWith('#') || uri.size() < 2 || uri.startsWith("#xpointer("))
            return false;
        id = uri.mid(1);
        xmlNodePtr ts = ProximoElemento(reference->children);
        if (!EhElementoDSig(ts, "Transforms") || ts->properties)
            return false;
        xmlNodePtr t1 = ProximoElemento(ts->children);
        xmlNodePtr t2 = t1 ? ProximoElemento(t1->next) : nullptr;
        if (!ElementoSimples(t1, "Transform", "Algorithm") || AtributoBytes(t1, "Algorithm") != kEnvelopada
            || !ElementoSimples(t2, "Transform", "Algorithm") || AtributoBytes(t2, "Algorithm") != kC14N10
            || ProximoElemento(t2->next))
            return false;
        c = ProximoElemento(ts->next);
        algDigest = AtributoBytes(c, "Algorithm");
        if (!ElementoSimples(c, "DigestMethod", "Algorithm") || !(digest = DigestDe(algDigest)))
            return false;
        digestValue = ProximoElemento(c->next);
        return EhElementoDSig(digestValue, "DigestValue") && !digestValue->properties
               && !ProximoElemento(digestValue->children) && !ProximoElemento(digestValue->next);
    }
};

// The signed element as xmlsec would find it by "#Id": the one element of the signed kind, its
// Id exactly the reference's, and no other ID in the document (xml:id) that could shadow it.
// Its Id must need no normalisation, as the internal DTD of the xmlsec way would apply.
xmlNodePtr ElementoReferido(xmlDocPtr doc, const QList<xmlNodePtr>& achados, const QByteArray& id)
{
    if (doc->ids)
        return nullptr;
    if (achados.size() != 1)
        return nullptr;
    xmlNodePtr e = achados.first();
    if (e->ns && e->ns->prefix)
        return nullptr;
    xmlAttrPtr a = xmlHasProp(e, BAD_CAST "Id");
    if (!a || a->ns || AtributoBytes(e, "Id") != id || id.contains(' '))
        return nullptr;
    return e;
}

EVP_PKEY* ChaveRsa(void* chaveXmlSec)
{
    xmlSecKeyDataPtr valor = chaveXmlSec ? xmlSecKeyGetValue(static_cast<xmlSecKeyPtr>(chaveXmlSec)) : nullptr;
    EVP_PKEY* k = valor ? xmlSecOpenSSLEvpKeyDataGetEvp(valor) : nullptr;
    return k && EVP_PKEY_get_base_id(k) == EVP_PKEY_RSA ? k : nullptr;
}

// The first i from de on where t[i] == a and t[i + dist] == b and confere(i) holds, with
// comprimento bytes from i inside the text (dist < comprimento), or -1. Sixteen places at a
// time: the two bytes rarely meet at that distance, so a note is crossed in a few microseconds,
// where a byte-by-byte or skipping search took ten or more.
template <class F>
qsizetype ProcurarPar(const char* t, qsizetype tam, qsizetype de, qsizetype comprimento, char a, qsizetype dist,
                      char b, F&& confere)
{
    qsizetype i = std::max<qsizetype>(de, 0);
    const qsizetype ultimo = tam - comprimento; // the last place a match can start
#if defined(__SSE2__)
    // Both loads stay inside the text: i + 15 + dist <= ultimo + dist < tam.
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    for (; i + 15 <= ultimo; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + dist));
        auto m = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(y, vb))));
        for (; m; m &= m - 1) {
            const qsizetype p = i + __builtin_ctz(m);
            if (confere(p))
                return p;
        }
    }
#endif
    for (; i <= ultimo; ++i)
        if (t[i] == a && t[i + dist] == b && confere(i))
            return i;
    return -1;
}

// The first occurrence of agulha in t from de on, or -1. These searches run over whole notes.
qsizetype Procurar(QByteArrayView t, QByteArrayView agulha, qsizetype de = 0)
{
    if (de < 0 || de > t.size())
        return -1;
    const qsizetype n = agulha.size();
    if (n >= 2)
        return ProcurarPar(t.data(), t.size(), de, n, agulha[0], n - 1, agulha[n - 1], [&](qsizetype p) {
            return std::memcmp(t.data() + p + 1, agulha.data() + 1, size_t(n - 2)) == 0;
        });
    const void* r = memmem(t.data() + de, size_t(t.size() - de), agulha.data(), size_t(n));
    return r ? static_cast<const char*>(r) - t.data() : -1;
}

bool Contem(QByteArrayView t, QByteArrayView agulha) { return Procurar(t, agulha) >= 0; }

// Occurrences of "<nome" as a start tag in the raw bytes, comments and CDATA included: the
// text-scanning readers would read any of them.
int ContarMarcasBytes(const QByteArray& texto, const QByteArray& nome)
{
    const QByteArray abre = '<' + nome;
    int n = 0;
    for (qsizetype p = Procurar(texto, abre); p >= 0; p = Procurar(texto, abre, p + 1)) {
        const qsizetype q = p + abre.size();
        if (q >= texto.size())
            break;
        const uchar c = uchar(texto.at(q));
        bool conta = c == '>' || c == '/' || c == ' ' || (c >= '\t' && c <= '\r');
        if (c >= 0x80) {
            const QString s = QString::fromUtf8(texto.mid(q, 4));
            conta = !s.isEmpty() && s.at(0).isSpace();
        }
        if (conta)
            ++n;
    }
    return n;
}

// The first place from de on where "509certificate>" is written (letters in any case), or -1.
// Its first and last bytes are no letters: they are looked for together, the rest compared.
qsizetype ProcurarMarcaCertificado(const QByteArray& x, qsizetype de)
{
    static const char alvo[] = "509certificate>";
    constexpr qsizetype n = sizeof alvo - 1;
    const char* d = x.constData();
    return ProcurarPar(d, x.size(), de, n, alvo[0], n - 1, alvo[n - 1], [d](qsizetype p) {
        for (qsizetype i = 1; i + 1 < n; ++i) {
            const char c = d[p + i];
            if ((c >= 'A' && c <= 'Z' ? char(c | 0x20) : c) != alvo[i])
                return false;
        }
        return true;
    });
}

// Where the content of the first <X509Certificate> (letter case ignored) lies in x, as the text
// reader takes it: false when there is none.
bool LocalizarCertificado(const QByteArray& x, qsizetype& ini, qsizetype& fim)
{
    constexpr qsizetype n = sizeof "509certificate>" - 1;
    ini = -1;
    for (qsizetype p = ProcurarMarcaCertificado(x, 2); p >= 0; p = ProcurarMarcaCertificado(x, p + 1))
        if (x.at(p - 2) == '<' && (x.at(p - 1) | 0x20) == 'x') {
            ini = p + n;
            break;
        }
    if (ini < 0)
        return false;
    fim = x.size();
    for (qsizetype p = ProcurarMarcaCertificado(x, ini); p >= 0; p = ProcurarMarcaCertificado(x, p + 1))
        if (p >= ini + 3 && x.at(p - 3) == '<' && x.at(p - 2) == '/' && (x.at(p - 1) | 0x20) == 'x') {
            fim = p - 3;
            break;
        }
    return true;
}

// The characters of a base64 value written as markup: a reference stands for its character (a
// writer may end the value's lines "&#13;", and C14N writes a CR "&#xD;"), which the decoding
// skips unless it is of the alphabet; left as written, the reference's letters and digits would
// be read as base64.
QByteArray Base64Escrito(const QByteArray& escrito)
{
    if (!escrito.contains('&'))
        return escrito;
    QByteArray r;
    r.reserve(escrito.size());
    for (qsizetype i = 0; i < escrito.size(); ++i) {
        const qsizetype f = escrito[i] == '&' ? escrito.indexOf(';', i) : -1;
        if (f < 0) {
            r += escrito[i];
            continue;
        }
        const QByteArrayView ref = QByteArrayView(escrito).sliced(i + 1, f - i - 1);
        bool ok = false;
        const uint cp = ref.startsWith("#x") ? ref.sliced(2).toUInt(&ok, 16)
                        : ref.startsWith('#') ? ref.sliced(1).toUInt(&ok, 10)
                                              : 0;
        r += ok && cp > 0 && cp < 0x80 ? char(cp) : ' '; // (an entity's character is none of the alphabet)
        i = f;
    }
    return r;
}

// The content of the first <X509Certificate> (letter case ignored), decoded, as the text
// reader gives it. The last one decoded on this thread is kept with its text as written: the
// documents checked come from a few signers, and decoding a certificate costs more than
// comparing its text.
QByteArray CertificadoGuardado(QByteArrayView escrito)
{
    thread_local QByteArray texto, decodificado;
    if (escrito != QByteArrayView(texto)) {
        texto = escrito.toByteArray();
        decodificado = QByteArray::fromBase64(Base64Escrito(texto));
    }
    return decodificado;
}

QByteArray CertificadoDoTextoGuardado(const QByteArray& x)
{
    qsizetype ini = 0, fim = 0;
    if (!LocalizarCertificado(x, ini, fim))
        return QByteArray();
    return CertificadoGuardado(QByteArrayView(x).sliced(ini, fim - ini));
}

// The text CertificadoDoTextoGuardado finds in the canonical text of the element sig, taken from
// its reading instead: the first element inside it named X509Certificate in any letter case,
// when its start tag is written bare and it holds text of the plain form only (which its
// canonical text writes as it is). False for any other writing (then search the canonical text).
bool CertificadoDaLeitura(const TDocumentoPlano& d, int sig, QByteArrayView& escrito)
{
    const auto& els = d.Elementos();
    const char* t = d.Bytes().data();
    const int fim = els[size_t(sig)].fim;
    for (int i = sig + 1; i < int(els.size()) && els[size_t(i)].ini < fim; ++i) {
        const TDocumentoPlano::Elemento& e = els[size_t(i)];
        if (e.tamNome != 15 || QByteArrayView(t + e.nome, 15).compare("X509Certificate", Qt::CaseInsensitive) != 0)
            continue;
        if (e.fimAbertura - e.ini != 17 || e.primeiroFilho >= 0 || !e.textoSimples)
            return false;
        escrito = QByteArrayView(t + e.fimAbertura, e.iniFechamento - e.fimAbertura);
        return true;
    }
    return false;
}

// ---- The streaming way ----------------------------------------------------------------
// The checks and shapes of the direct way, on the elements TDocumentoPlano reads from the bytes
// instead of a libxml2 tree (the same names with "Plano"); a document it refuses goes the
// direct way, which reads it with libxml2 and gives the messages.
const QByteArrayView kDSigNsBytes("http://www.w3.org/2000/09/xmldsig#");

bool EhDSigPlano(const TDocumentoPlano& d, int e, QByteArrayView nome)
{
    return e >= 0 && d.Nome(e) == nome && d.Namespace(e) == kDSigNsBytes;
}

int FilhoPlano(const TDocumentoPlano& d, int e) { return d.Elementos()[size_t(e)].primeiroFilho; }
int ProximoPlano(const TDocumentoPlano& d, int e) { return d.Elementos()[size_t(e)].proximo; }

QByteArray AtributoPlano(const TDocumentoPlano& d, int e, QByteArrayView nome)
{
    QByteArray v;
    if (e >= 0)
        d.Atributo(e, nome, v);
    return v;
}

// The first element from e on (e itself when proprio) that f accepts, in document order, as
// BuscarNo and BuscarNoAbaixo walk the tree.
template <class F>
int BuscarPlano(const TDocumentoPlano& d, int e, bool proprio, F&& f)
{
    const auto& els = d.Elementos();
    const int fim = els[size_t(e)].fim;
    for (int i = proprio ? e : e + 1; i < int(els.size()) && els[size_t(i)].ini < fim; ++i)
        if (f(i))
            return i;
    return -1;
}

// The first child element of e that is the signature's element nome.
int FilhoDSigPlano(const TDocumentoPlano& d, int e, QByteArrayView nome)
{
    int c = FilhoPlano(d, e);
    while (c >= 0 && !EhDSigPlano(d, c, nome))
        c = ProximoPlano(d, c);
    return c;
}

// Every element named nome. It runs over all of a note's elements: the length and the first
// letter of the name are compared before its bytes. In the same pass, when emits is given, every
// element named "emit" into it (the issuer's check looks for them in the signed element: a
// second pass over the note's elements costs as much as this one).
QList<int> ElementosPlanos(const TDocumentoPlano& d, QByteArrayView nome, QList<int>* emits = nullptr)
{
    QList<int> r;
    if (nome.isEmpty() && !emits)
        return r;
    // (The elements through a pointer of its own: the lists' appends would otherwise have the
    // vector's start read again for every element.)
    const TDocumentoPlano::Elemento* const els = d.Elementos().data();
    const char* t = d.Bytes().data();
    const int n = int(d.Elementos().size());
    // An element a check numbered has the name of its number: compared by numbers; the others by
    // their names.
    const TNomesConhecidos* numeros = d.Numeracao();
    const int numNome = numeros && !nome.isEmpty() ? numeros->Numero(nome) : -1;
    const int numEmit = numeros && emits ? numeros->Numero(QByteArrayView("emit")) : -1;
    for (int i = 0; i < n; ++i) {
        const TDocumentoPlano::Elemento& e = els[i];
        if (numeros && e.id >= 0) {
            // Most are neither: one test passes them.
            if (e.id != numNome && e.id != numEmit) [[likely]]
                continue;
            if (e.id == numNome)
                r << i;
            if (emits && e.id == numEmit)
                *emits << i;
            continue;
        }
        if (e.tamNome == nome.size() && !nome.isEmpty() && t[e.nome] == nome[0]
            && std::memcmp(t + e.nome, nome.data(), size_t(nome.size())) == 0)
            r << i;
        if (emits && e.tamNome == 4 && std::memcmp(t + e.nome, "emit", 4) == 0)
            *emits << i;
    }
    return r;
}

// ElementosPlanos of a note's infNFe on the door's reading (d numbered by its walk, assinado the
// infNFe it checked): the elements outside the signed element looked at one by one (a few dozen),
// inside it only its children. The door's walk admits inside a note's signed element only the
// layout's elements at their places (no infNFe there, emit only as its child) and unknown ones
// carrying no name the readers search (those two among them), so a pass over the thousands of
// elements inside it finds what this does. False when the reading is not of that kind.
bool ElementosDaNotaLida(const TDocumentoPlano& d, int assinado, QByteArrayView inf, QList<int>& achados,
                         QList<int>& emits)
{
    const auto& els = d.Elementos();
    const int n = int(els.size());
    if (inf != QByteArrayView("infNFe") || !d.Numeracao() || assinado < 0 || assinado >= n)
        return false;
    const char* t = d.Bytes().data();
    const auto chamado = [&](int i) {
        return els[size_t(i)].tamNome == 6 && std::memcmp(t + els[size_t(i)].nome, "infNFe", 6) == 0;
    };
    if (!chamado(assinado))
        return false;
    // The first element past the signed one's subtree (its descendants follow it).
    const int fimAssinado = els[size_t(assinado)].fim;
    const int depois = int(std::partition_point(els.begin() + assinado + 1, els.end(),
                                                [&](const TDocumentoPlano::Elemento& e) { return e.ini < fimAssinado; })
                           - els.begin());
    for (int i = 0; i < assinado; ++i)
        if (chamado(i))
            achados << i;
    achados << assinado;
    for (int i = depois; i < n; ++i)
        if (chamado(i))
            achados << i;
    for (int c = FilhoPlano(d, assinado); c >= 0; c = ProximoPlano(d, c))
        if (els[size_t(c)].tamNome == 4 && std::memcmp(t + els[size_t(c)].nome, "emit", 4) == 0)
            emits << c;
    return true;
}

// LocalizarNoAssinatura for the default Signature element.
int LocalizarAssinaturaPlana(const TDocumentoPlano& d, const QByteArray& inf)
{
    const auto assinatura = [&](int e) { return EhDSigPlano(d, e, "Signature"); };
    int inicio = 0;
    if (!inf.isEmpty()) {
        inicio = BuscarPlano(d, 0, true, [&](int e) { return d.Nome(e) == inf; });
        if (inicio < 0)
            throw EVorqDFeException(QStringLiteral("Erro: Falha ao localizar o nó Raiz"));
        if (d.Elementos()[size_t(inicio)].pai >= 0)
            inicio = d.Elementos()[size_t(inicio)].pai;
    }
    int no = d.Elementos()[size_t(inicio)].ultimoFilho;
    if (!assinatura(no)) {
        no = BuscarPlano(d, inicio, false, assinatura);
        if (no < 0) {
            no = d.Elementos()[0].ultimoFilho;
            if (!assinatura(no))
                no = BuscarPlano(d, 0, true, assinatura);
        }
    }
    if (no < 0)
        throw EVorqDFeException(QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
    return no;
}

// TemMarcacaoOculta: the plain form holds comments only (it refuses the rest).
bool TemComentarioPlano(const TDocumentoPlano& d, int e)
{
    if (!d.TemComentarios() || e < 0)
        return false;
    const TDocumentoPlano::Elemento& el = d.Elementos()[size_t(e)];
    return d.Bytes().sliced(el.ini, el.fim - el.ini).indexOf(QByteArrayView("<!--")) >= 0;
}

// EmitenteDe on the plain form (which has no prefixes).
struct ArvorePlana {
    const TDocumentoPlano& d;
    // Every element of the text named "emit", in order, as ElementosPlanos found them.
    const QList<int>& emits;
    using No = int;
    static bool Valido(No n) { return n >= 0; }
    No Primeiro(No n) const { return FilhoPlano(d, n); }
    No Proximo(No n) const { return ProximoPlano(d, n); }
    No Pai(No n) const { return d.Elementos()[size_t(n)].pai; }
    QByteArrayView Nome(No n) const { return d.Nome(n); }
    QByteArrayView Ns(No n) const { return d.Namespace(n); }
    static bool Prefixado(No) { return false; }
    QString Texto(No n) const { return QString::fromUtf8(d.Texto(n)); }
    // The elements named "emit" below assinado, in order: those of emits inside it (the
    // descendants follow their element up to the first that starts past its end).
    template <class F>
    QList<No> EmitsDe(No assinado, F&&) const
    {
        const auto& els = d.Elementos();
        const int fim = els[size_t(assinado)].fim;
        QList<No> r;
        for (const int e : emits)
            if (e > assinado && els[size_t(e)].ini < fim)
                r << e;
        return r;
    }
    // Every element below de whose name has curto to longo bytes, in document order: the reading
    // keeps them so, each element's descendants right after it (up to the first that starts past
    // its end). The sizes are looked at first: a note has thousands of elements.
    template <class F>
    void Descendentes(No de, qsizetype curto, qsizetype longo, F&& f) const
    {
        const auto& els = d.Elementos();
        const int fim = els[size_t(de)].fim;
        for (int i = de + 1, n = int(els.size()); i < n && els[size_t(i)].ini < fim; ++i)
            if (els[size_t(i)].tamNome >= curto && els[size_t(i)].tamNome <= longo)
                f(i);
    }
};

QString EmitentePlano(const TDocumentoPlano& d, int assinado, const QByteArray& inf, const QList<int>& emits)
{
    return EmitenteEstrito(ArvorePlana{d, emits}, assinado, inf);
}

// The value of e's attribute nome when the start tag holds it alone, written as every signer
// writes it (<name nome="value"> or <name nome="value"/>) and with nothing in it a parser turns
// (references, white space but the space): then its bytes are the value Atributo gives. False for
// any other writing (the caller then asks the reading).
bool AtributoUnicoEscrito(const TDocumentoPlano& d, int e, QByteArrayView nome, QByteArrayView& valor)
{
    const TDocumentoPlano::Elemento& el = d.Elementos()[size_t(e)];
    const char* p = d.Bytes().data() + el.nome + el.tamNome;
    const char* q = d.Bytes().data() + el.fimAbertura - 1; // its '>'
    if (q > p && q[-1] == '/')
        --q;
    const qsizetype n = nome.size();
    if (q - p < n + 4 || p[0] != ' ' || std::memcmp(p + 1, nome.data(), size_t(n)) != 0 || p[n + 1] != '='
        || p[n + 2] != '"' || q[-1] != '"')
        return false;
    const char* v = p + n + 3;
    for (const char* c = v; c < q - 1; ++c)
        if (*c == '"' || *c == '&' || *c == '<' || *c == '\t' || *c == '\n' || *c == '\r')
            return false;
    valor = QByteArrayView(v, q - 1 - v);
    return true;
}

// ConferirReferencias, the URIs as written (the checks on the bytes: text is made for a message
// only).
QList<QByteArray> ConferirReferenciasPlanas(const TDocumentoPlano& d, int assinatura)
{
    const int info = FilhoDSigPlano(d, assinatura, "SignedInfo");
    if (info < 0)
        throw EVorqDFeException(QStringLiteral("Erro: Falha ao localizar o nó SignedInfo da Assinatura"));
    QList<QByteArray> uris;
    for (int ref = FilhoPlano(d, info); ref >= 0; ref = ProximoPlano(d, ref)) {
        if (!EhDSigPlano(d, ref, "Reference"))
            continue;
        const QByteArray uri = AtributoPlano(d, ref, "URI");
        if (!uri.isEmpty() && (!uri.startsWith('#') || uri.startsWith("#xpointer(")))
            ConferirUriReferencia(QString::fromUtf8(uri));
        const int ts = FilhoDSigPlano(d, ref, "Transforms");
        for (int t = ts >= 0 ? FilhoPlano(d, ts) : -1; t >= 0; t = ProximoPlano(d, t)) {
            // (white space only, as TransformVazio)
            const bool vazio = EhDSigPlano(d, t, "Transform") && FilhoPlano(d, t) < 0
                               && !d.Elementos()[size_t(t)].textoSolto;
            QByteArray lido;
            QByteArrayView alg;
            if (!AtributoUnicoEscrito(d, t, "Algorithm", alg))
                alg = lido = AtributoPlano(d, t, "Algorithm");
            bool permitido = false;
            for (const char* a : kAlgoritmosReferencia)
                permitido = permitido || (vazio && alg == QByteArrayView(a));
            if (!permitido)
                ConferirTransformacao(vazio, QString::fromUtf8(alg));
        }
        uris << uri;
    }
    return uris;
}

// The value of the attribute nome of e handed to f, as Atributo gives it (valid during the call
// only; most values are handed as written, without a copy); false when e has no such attribute.
template <class F>
bool VerAtributoPlano(const TDocumentoPlano& d, int e, QByteArrayView nome, F&& f)
{
    struct Busca {
        QByteArrayView nome;
        F* f;
        bool achado;
    } b{nome, &f, false};
    d.Atributos(e, [](void* c, QByteArrayView n, QByteArrayView v) {
        auto* b = static_cast<Busca*>(c);
        if (!b->achado && n == b->nome) {
            b->achado = true;
            (*b->f)(v);
        }
    }, &b);
    return b.achado;
}

// ElementoSimples, its one attribute handed to f (as VerAtributoPlano), which says whether it is
// one the form takes.
template <class F>
bool SimplesPlanoCom(const TDocumentoPlano& d, int e, QByteArrayView nome, QByteArrayView atributo, F&& f)
{
    if (!EhDSigPlano(d, e, nome) || FilhoPlano(d, e) >= 0 || d.Elementos()[size_t(e)].atributos != 1)
        return false;
    if (QByteArrayView v; AtributoUnicoEscrito(d, e, atributo, v))
        return f(v);
    bool aceito = false;
    return VerAtributoPlano(d, e, atributo, [&](QByteArrayView v) { aceito = f(v); }) && aceito;
}

// The algorithms the form takes, as the signatures write them.
const QByteArray kAlgSha1("http://www.w3.org/2000/09/xmldsig#sha1");
const QByteArray kAlgSha256("http://www.w3.org/2001/04/xmlenc#sha256");
const QByteArray kAlgRsaSha1("http://www.w3.org/2000/09/xmldsig#rsa-sha1");
const QByteArray kAlgRsaSha256("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");

// FormaAssinatura. (Its attributes are compared where they are written: reading each into a
// copy cost more than the rest of the form's checks.)
struct FormaPlana {
    int signedInfo = -1, reference = -1, digestValue = -1, signatureValue = -1;
    const EVP_MD* digest = nullptr;
    const EVP_MD* assinatura = nullptr;
    QByteArray id;
    QByteArray algAssinatura, algDigest;

    bool Ler(const TDocumentoPlano& d, int sig)
    {
        const auto atributos = [&](int e) { return d.Elementos()[size_t(e)].atributos; };
        const auto igual = [](QByteArrayView esperado) {
            return [esperado](QByteArrayView v) { return v == esperado; };
        };
        // One of the two algorithms accepted: its name and implementation kept.
        const auto umDe = [](const QByteArray& a, const QByteArray& b, QByteArray& nome, const EVP_MD*& md,
                             const EVP_MD* (*de)(const QByteArray&)) {
            return [&a, &b, &nome, &md, de](QByteArrayView v) {
                for (const QByteArray* alg : {&a, &b})
                    if (v == *alg) {
                        nome = *alg;
                        md = de(*alg);
                        return true;
                    }
                return false;
            };
        };
        if (!EhDSigPlano(d, sig, "Signature"))
            return false;
        signedInfo = FilhoPlano(d, sig);
        if (!EhDSigPlano(d, signedInfo, "SignedInfo") || atributos(signedInfo))
            return false;
        signatureValue = ProximoPlano(d, signedInfo);
        if (!EhDSigPlano(d, signatureValue, "SignatureValue") || FilhoPlano(d, signatureValue) >= 0)
            return false;
        int resto = ProximoPlano(d, signatureValue);
        if (EhDSigPlano(d, resto, "KeyInfo"))
            resto = ProximoPlano(d, resto);
        for (; resto >= 0; resto = ProximoPlano(d, resto))
            if (!EhDSigPlano(d, resto, "Object"))
                return false;
        int c = FilhoPlano(d, signedInfo);
        if (!SimplesPlanoCom(d, c, "CanonicalizationMethod", "Algorithm", igual(kC14N10)))
            return false;
        c = ProximoPlano(d, c);
        if (!SimplesPlanoCom(d, c, "SignatureMethod", "Algorithm",
                             umDe(kAlgRsaSha1, kAlgRsaSha256, algAssinatura, assinatura, AssinaturaDe)))
            return false;
        reference = ProximoPlano(d, c);
        if (!EhDSigPlano(d, reference, "Reference") || ProximoPlano(d, reference) >= 0)
            return false;
        QByteArray lido;
        QByteArrayView uri;
        if (atributos(reference) != 1)
            return false;
        if (!AtributoUnicoEscrito(d, reference, "URI", uri)) {
            if (!d.Atributo(reference, "URI", lido))
                return false;
            uri = lido;
        }
        if (!uri.startsWith('#') || uri.size() < 2 || uri.startsWith("#xpointer("))
            return false;
        id = uri.sliced(1).toByteArray();
        const int ts = FilhoPlano(d, reference);
        if (!EhDSigPlano(d, ts, "Transforms") || atributos(ts))
            return false;
        const int t1 = FilhoPlano(d, ts);
        const int t2 = t1 >= 0 ? ProximoPlano(d, t1) : -1;
        if (!SimplesPlanoCom(d, t1, "Transform", "Algorithm", igual(kEnvelopada))
            || !SimplesPlanoCom(d, t2, "Transform", "Algorithm", igual(kC14N10)) || ProximoPlano(d, t2) >= 0)
            return false;
        c = ProximoPlano(d, ts);
        if (!SimplesPlanoCom(d, c, "DigestMethod", "Algorithm", umDe(kAlgSha1, kAlgSha256, algDigest, digest, DigestDe)))
            return false;
        digestValue = ProximoPlano(d, c);
        return EhDSigPlano(d, digestValue, "DigestValue") && !atributos(digestValue)
               && FilhoPlano(d, digestValue) < 0 && ProximoPlano(d, digestValue) < 0;
    }
};

// ElementoReferido (no DTD, no xml:id and no prefix can be in a plain document).
int ElementoReferidoPlano(const TDocumentoPlano& d, const QList<int>& achados, const QByteArray& id)
{
    if (achados.size() != 1)
        return -1;
    QByteArray v;
    if (!d.Atributo(achados.first(), "Id", v) || v != id || id.contains(' '))
        return -1;
    return achados.first();
}

// The base64 text t (its size a multiple of four) decoded, when it is of the plain form: the
// alphabet's 64 characters only, '=' only as the last one or two. False for anything else, which
// the caller then hands to Qt's decoder (this one is several times faster, and gives Qt's bytes
// for every text it takes).
bool Base64Simples(QByteArrayView t, QByteArray& r)
{
    static const auto valores = [] {
        std::array<signed char, 256> v;
        v.fill(-1);
        const char alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            v[uchar(alfabeto[i])] = static_cast<signed char>(i);
        return v;
    }();
    const qsizetype n = t.size();
    if (n == 0 || n % 4 != 0)
        return false;
    const int pad = t[n - 1] != '=' ? 0 : t[n - 2] != '=' ? 1 : 2;
    r.resize(n / 4 * 3 - pad);
    char* o = r.data();
    const uchar* p = reinterpret_cast<const uchar*>(t.data());
    const uchar* const fim = p + n - 4;
    for (; p < fim; p += 4) {
        const int a = valores[p[0]], b = valores[p[1]], c = valores[p[2]], d = valores[p[3]];
        if ((a | b | c | d) < 0)
            return false;
        const quint32 x = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
        *o++ = char(x >> 16);
        *o++ = char(x >> 8);
        *o++ = char(x);
    }
    // The last group, with its padding.
    const int a = valores[p[0]], b = valores[p[1]];
    const int c = pad < 2 ? valores[p[2]] : 0, d = pad < 1 ? valores[p[3]] : 0;
    if ((a | b | c | d) < 0)
        return false;
    const quint32 x = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
    *o++ = char(x >> 16);
    if (pad < 2)
        *o++ = char(x >> 8);
    if (pad < 1)
        *o++ = char(x);
    return true;
}

QByteArray Base64Plano(const TDocumentoPlano& d, int e)
{
    // Plain text of the plain form (as signers write the values) is decoded where it is written;
    // anything else (white space, a stray '=') as below.
    const TDocumentoPlano::Elemento& el = d.Elementos()[size_t(e)];
    if (el.textoSimples) {
        QByteArray simples;
        if (Base64Simples(d.Bytes().sliced(el.fimAbertura, el.iniFechamento - el.fimAbertura), simples))
            return simples;
    }
    QByteArray t = d.Texto(e);
    t.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    // Whole groups of four only: xmlsec refuses a value without its '=' padding.
    if (t.size() % 4 != 0)
        return QByteArray();
    auto r = QByteArray::fromBase64Encoding(t, QByteArray::AbortOnBase64DecodingErrors);
    return r ? r.decoded : QByteArray();
}

// The canonical text goes to the digest as it is written: a note's is tens of kilobytes, most
// of it runs of the note's own bytes.
QByteArray DigestPlano(const TDocumentoPlano& d, int apice, int excluida, const EVP_MD* alg)
{
    struct Digestao {
        EVP_MD_CTX* ctx;
        bool ok;
    } dg{EVP_MD_CTX_new(), true};
    if (!dg.ctx)
        return QByteArray();
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_DigestInit_ex(dg.ctx, Buscado(alg), nullptr) == 1) {
        d.Canonico(apice, excluida, [](void* c, const char* p, qsizetype tam) {
            auto* g = static_cast<Digestao*>(c);
            g->ok = g->ok && EVP_DigestUpdate(g->ctx, p, size_t(tam)) == 1;
        }, &dg);
        dg.ok = dg.ok && EVP_DigestFinal_ex(dg.ctx, md, &n) == 1;
    } else {
        dg.ok = false;
    }
    EVP_MD_CTX_free(dg.ctx);
    if (!dg.ok)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(md), int(n));
}

// What both streaming checks (of a text, and of the door's reading) take of the signature, up to
// the signed element's digest, with the same checks in the same order: one element of the
// signed element's name, its Id; the signature (sig, or where the direct way looks for it when
// sig < 0); one reference, to that Id, with the transforms the documents use; no comment in the
// signed element; the signature's form, referring to that element; its digest and value decoded,
// the value of the key's size. False when this way cannot tell (the direct way then decides);
// raises EVorqDFeException with the message when the signature does not hold.
struct AssinaturaPlana {
    int assinado = -1, assinatura = -1;
    FormaPlana forma;
    QByteArray digestDoc, valor;
    QList<int> emits; // every element named "emit", for the issuer's check

    // lido: d is the door's reading, assinado the signed element it checked.
    bool Ler(const TDocumentoPlano& d, const QByteArray& inf, int sig, EVP_PKEY* chave, int lido = -1)
    {
        QList<int> achados;
        if (lido < 0 || !ElementosDaNotaLida(d, lido, inf, achados, emits))
            achados = ElementosPlanos(d, inf, &emits);
        if (achados.size() > 1
            || (d.TemComentarios()
                && ContarMarcasBytes(QByteArray::fromRawData(d.Bytes().data(), d.Bytes().size()), inf) > 1))
            throw EVorqDFeException(QStringLiteral("Erro: O documento contém mais de um elemento <%1>")
                                        .arg(QString::fromUtf8(inf)));
        assinado = achados.value(0, -1);
        const QByteArray idLido = AtributoPlano(d, assinado, "Id");
        if (assinado < 0 || idLido.contains(' '))
            return false;
        assinatura = sig >= 0 ? sig : LocalizarAssinaturaPlana(d, inf);
        const QList<QByteArray> uris = ConferirReferenciasPlanas(d, assinatura);
        // (as text when the bytes differ: two spellings of a character may read the same)
        const auto mesmoId = [&] {
            const QByteArray& u = uris.first();
            return (u.size() == idLido.size() + 1 && u.startsWith('#') && QByteArrayView(u).sliced(1) == idLido)
                   || QString::fromUtf8(u) == QLatin1Char('#') + QString::fromUtf8(idLido);
        };
        if (uris.size() != 1 || idLido.isEmpty() || !mesmoId())
            throw EVorqDFeException(QStringLiteral("Erro: A Assinatura não se refere ao elemento <%1> do documento")
                                        .arg(QString::fromUtf8(inf)));
        if (TemComentarioPlano(d, assinado))
            throw EVorqDFeException(MensagemMarcacaoOculta(inf));
        // ElementoReferidoPlano, its Id the one read above
        if (!forma.Ler(d, assinatura) || achados.size() != 1 || forma.id != idLido || forma.id.contains(' '))
            return false;
        digestDoc = Base64Plano(d, forma.digestValue);
        valor = Base64Plano(d, forma.signatureValue);
        return !digestDoc.isEmpty() && valor.size() == EVP_PKEY_get_size(chave);
    }
};

// The canonical text of a Signature's SignedInfo (its first child, without attributes) taken from
// the Signature's own canonical text, written as every signer writes it: <Signature xmlns="..."> with
// the signature's namespace and nothing else, blanks or nothing before <SignedInfo>. There the
// SignedInfo inherits the namespace its own canonical text declares, and what it holds is written
// the same either way, up to the first "</SignedInfo>" (a '<' in text or an attribute value is
// written "&lt;"). False for any other writing: the caller then writes it from the reading. (A
// text wrongly taken could only fail the signature's check, which is then made the other way.)
bool SignedInfoDaAssinatura(QByteArrayView assinatura, QByteArray& out)
{
    static const QByteArray abertura = "<Signature xmlns=\"" + kDSigNsBytes.toByteArray() + "\">";
    static const QByteArray inicio = "<SignedInfo xmlns=\"" + kDSigNsBytes.toByteArray() + "\">";
    constexpr QByteArrayView marca("<SignedInfo>"), fecho("</SignedInfo>");
    if (!assinatura.startsWith(abertura))
        return false;
    qsizetype i = abertura.size();
    while (i < assinatura.size() && (assinatura[i] == ' ' || assinatura[i] == '\t' || assinatura[i] == '\n'))
        ++i;
    if (!assinatura.sliced(i).startsWith(marca))
        return false;
    i += marca.size();
    const qsizetype fim = assinatura.indexOf(fecho, i);
    if (fim < 0)
        return false;
    out.append(inicio).append(assinatura.sliced(i, fim - i)).append(fecho);
    return true;
}

// An RSA PKCS#1 v1.5 context of the key for signatures with the digest md, to sign (assinar) or
// to check them; null when OpenSSL refuses it. One context serves any number of operations.
EVP_PKEY_CTX* NovoContextoRsa(EVP_PKEY* chave, const EVP_MD* md, bool assinar)
{
    EVP_PKEY_CTX* c = EVP_PKEY_CTX_new(chave, nullptr);
    if (c && (assinar ? EVP_PKEY_sign_init(c) : EVP_PKEY_verify_init(c)) == 1
        && EVP_PKEY_CTX_set_rsa_padding(c, RSA_PKCS1_PADDING) == 1 && EVP_PKEY_CTX_set_signature_md(c, md) == 1)
        return c;
    EVP_PKEY_CTX_free(c);
    return nullptr;
}

// The context kept in (ctx, mdCtx) for md, made anew when it was for another digest.
EVP_PKEY_CTX* ContextoRsa(void*& ctx, const void*& mdCtx, EVP_PKEY* chave, const EVP_MD* md, bool assinar)
{
    if (ctx && mdCtx == md)
        return static_cast<EVP_PKEY_CTX*>(ctx);
    EVP_PKEY_CTX_free(static_cast<EVP_PKEY_CTX*>(ctx));
    ctx = NovoContextoRsa(chave, md, assinar);
    mdCtx = ctx ? md : nullptr;
    return static_cast<EVP_PKEY_CTX*>(ctx);
}

bool IdSimples(const QByteArray& id)
{
    return std::all_of(id.cbegin(), id.cend(),
                       [](char c) { return std::isalnum(uchar(c)) || c == '_' || c == '-' || c == '.'; });
}

} // namespace

void InicializarXmlSec(const QString& MotorPedido)
{
    const QString Motor = MotorPedido == QStringLiteral("mscrypto") ? MotorPedido : QStringLiteral("openssl");
    xmlInitParser();
    if (xmlSecInit() < 0)
        throw EVorqDFeException(QStringLiteral("Falha ao inicializar Biblioteca XMLSec."));
    if (xmlSecCheckVersionExt(1, 2, 20, xmlSecCheckVersionABICompatible) != 1)
        throw EVorqDFeException(QStringLiteral("Essa version da Biblioteca XMLSec não é compatível com o Vorq."));
    // The OpenSSL engine is linked in; no other engine can be loaded here.
    if (Motor != QStringLiteral("openssl"))
        throw EVorqDFeException(QStringLiteral("Falha ao carregar biblioteca de Criptografia do XMLSec [%1]").arg(Motor));
    if (xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
        throw EVorqDFeException(
            QStringLiteral("Falha ao inicializar a Biblioteca de Criptografia do XMLSec [%1]").arg(Motor));
    xmlSecErrorsDefaultCallbackEnableOutput(0); // failures reach the caller as messages
    GMotor = Motor;
    static bool registrado = false;
    if (!registrado) {
        registrado = true;
        std::atexit(FinalizarXmlSec);
    }
}

void InicializarXmlSecSeNecessario()
{
    std::lock_guard<std::mutex> g(GMutex);
    if (GMotor.isEmpty())
        InicializarXmlSec(QStringLiteral("openssl"));
}

void FinalizarXmlSec()
{
    if (GMotor.isEmpty())
        return;
    xmlSecCryptoShutdown();
    xmlSecCryptoAppShutdown();
    xmlSecShutdown();
    GMotor.clear();
}

TDFeSSLXmlSignXmlSec::TDFeSSLXmlSignXmlSec(TDFeSSL& ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

TDFeSSLXmlSignXmlSec::~TDFeSSLXmlSignXmlSec()
{
    DestruirContextoAssinatura();
    LiberarChave();
    for (const TChavePublica& c : std::as_const(FChavesPublicas)) {
        EVP_PKEY_CTX_free(static_cast<EVP_PKEY_CTX*>(c.verificacao));
        xmlSecKeyDestroy(static_cast<xmlSecKeyPtr>(c.chave));
    }
}

void TDFeSSLXmlSignXmlSec::LiberarChave()
{
    if (FChave)
        xmlSecKeyDestroy(static_cast<xmlSecKeyPtr>(FChave));
    FChave = nullptr;
    FChaveRsa = nullptr;
    EVP_PKEY_CTX_free(static_cast<EVP_PKEY_CTX*>(FContextoRsa));
    FContextoRsa = nullptr;
    FMdContextoRsa = nullptr;
    FChaveOrigem.clear();
    FChaveGeracao = 0;
}

const TDFeSSLXmlSignXmlSec::TChavePublica* TDFeSSLXmlSignXmlSec::ChavePublica(const QByteArray& der)
{
    for (qsizetype i = 0; i < FChavesPublicas.size(); ++i)
        if (FChavesPublicas.at(i).der == der) {
            if (i > 0)
                FChavesPublicas.move(i, 0);
            return &FChavesPublicas.first();
        }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    X509* c = d2i_X509(nullptr, &p, long(der.size()));
    if (!c) {
        ERR_clear_error();
        return nullptr;
    }
    TChavePublica nova;
    nova.der = der;
    nova.assunto = X509SubjectName(c);
    nova.documento = DocumentoDoTitular(c, nova.assunto);
    EVP_PKEY* chave = X509_get0_pubkey(c);
    nova.chave = chave ? ChaveXmlSec(chave, c) : nullptr;
    nova.rsa = ChaveRsa(nova.chave);
    X509_free(c);
    ERR_clear_error();
    if (!nova.chave)
        return nullptr;
    if (FChavesPublicas.size() >= kMaxChavesPublicas) {
        EVP_PKEY_CTX_free(static_cast<EVP_PKEY_CTX*>(FChavesPublicas.last().verificacao));
        xmlSecKeyDestroy(static_cast<xmlSecKeyPtr>(FChavesPublicas.last().chave));
        FChavesPublicas.removeLast();
    }
    FChavesPublicas.prepend(nova);
    return &FChavesPublicas.first();
}

QByteArray TDFeSSLXmlSignXmlSec::InserirDTD(const QByteArray& AXml, const QByteArray& DTD)
{
    // After the XML declaration when there is one; any other "?>" may close a processing
    // instruction inside the document.
    qsizetype i = AXml.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < AXml.size() && (AXml[i] == ' ' || AXml[i] == '\t' || AXml[i] == '\r' || AXml[i] == '\n'))
        ++i;
    if (AXml.mid(i, 5) == "<?xml" && i + 5 < AXml.size() && (AXml[i + 5] == ' ' || AXml[i + 5] == '\t'
                                                              || AXml[i + 5] == '\r' || AXml[i + 5] == '\n')) {
        const qsizetype p = AXml.indexOf("?>", i);
        if (p >= 0)
            return AXml.left(p + 2) + DTD + AXml.mid(p + 2);
    }
    return AXml.left(i) + DTD + AXml.mid(i);
}

void TDFeSSLXmlSignXmlSec::DestruirContextoAssinatura()
{
    if (FdsigCtx) {
        auto* ctx = static_cast<xmlSecDSigCtxPtr>(FdsigCtx);
        if (ctx->signKey == FChave)
            ctx->signKey = nullptr;
        xmlSecDSigCtxDestroy(ctx);
        FdsigCtx = nullptr;
    }
}

void TDFeSSLXmlSignXmlSec::PrepararChave()
{
    InicializarXmlSecSeNecessario();
    FpDFeSSL.CarregarCertificadoSeNecessario();
    // The OpenSSL back-end has the key and certificate in hand: they are shared, once per load.
    TDFeSSLCryptClass& cripto = FpDFeSSL.SSLCryptClass();
    auto* openssl = dynamic_cast<TDFeOpenSSL*>(&cripto);
    if (openssl && openssl->ChavePrivada() && openssl->Certificado()) {
        if (!FChave || FChaveGeracao != cripto.Geracao()) {
            LiberarChave();
            FChave = ChaveXmlSec(openssl->ChavePrivada(), openssl->Certificado());
            if (!FChave)
                throw EVorqDFeException(QStringLiteral("Erro: Falha ao ler a Chave Privada de DadosPFX"));
            FChaveRsa = ChaveRsa(FChave);
            FChaveGeracao = cripto.Geracao();
        }
        return;
    }
    const QByteArray pfx = cripto.CertPFXData();
    if (pfx.isEmpty())
        throw EVorqDFeException(QStringLiteral("Erro: Falha ao ler DadosPFX"));
    const QByteArray senha = FpDFeSSL.Senha();
    const QByteArray origem =
        QCryptographicHash::hash(pfx + '\0' + senha, QCryptographicHash::Sha256);
    if (!FChave || FChaveGeracao != 0 || origem != FChaveOrigem) {
        LiberarChave();
        FChave = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(pfx.constData()),
                                              static_cast<xmlSecSize>(pfx.size()), xmlSecKeyDataFormatPkcs12,
                                              senha.constData(), nullptr, nullptr);
        if (!FChave)
            throw EVorqDFeException(QStringLiteral("Erro: Falha ao ler a Chave Privada de DadosPFX"));
        FChaveRsa = ChaveRsa(FChave);
        FChaveOrigem = origem;
    }
}

void TDFeSSLXmlSignXmlSec::CriarContextoAssinatura()
{
    InicializarXmlSecSeNecessario();
    DestruirContextoAssinatura();
    PrepararChave();
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    if (!ctx)
        throw EVorqDFeException(QStringLiteral("Erro: Falha ao criar Ctx ") + Q + QStringLiteral("xmlSecDSigCtxCreate") + Q);
    FdsigCtx = ctx;
    // Lent to the context (not copied: a fresh copy of an RSA key loses its precomputed
    // values); taken back before the context goes away.
    ctx->signKey = static_cast<xmlSecKeyPtr>(FChave);
}

QByteArray TDFeSSLXmlSignXmlSec::AssinarXmlSec(const QByteArray& X, const QString& SignatureNode,
                                               const QString& SelectionNamespaces, const QString& infElement)
{
    if (X.trimmed().isEmpty())
        return QByteArray();
    xmlDocPtr doc = nullptr;
    ColetorErros erros; // libxml2's own reports stay out of the console
    xmlSetStructuredErrorFunc(&erros, ColetarErroCompat);
    try {
        CriarContextoAssinatura();
        doc = LerDocumento(X);
        if (!doc || !xmlDocGetRootElement(doc))
            throw EVorqDFeException(QStringLiteral("Erro: Falha ao interpretar o XML ") + Q + QStringLiteral("xmlParseDoc") + Q);
        if (!infElement.isEmpty())
            RegistrarIds(doc, xmlDocGetRootElement(doc), SemPrefixo(infElement).toUtf8());
        xmlNodePtr no = LocalizarNoAssinatura(doc, SignatureNode, SelectionNamespaces, infElement);
        const int r = xmlSecDSigCtxSign(static_cast<xmlSecDSigCtxPtr>(FdsigCtx), no);
        if (r < 0)
            throw EVorqDFeException(QStringLiteral("Erro %1: Falha ao assinar o Documento").arg(r));
        // The DOCTYPE was there only to declare the Id attribute; it does not go out.
        if (xmlDtdPtr dtd = doc->intSubset) {
            xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(dtd));
            xmlFreeDtd(dtd);
        }
        xmlChar* buf = nullptr;
        int tam = 0;
        xmlDocDumpMemory(doc, &buf, &tam);
        const QByteArray out(reinterpret_cast<const char*>(buf), tam);
        xmlFree(buf);
        xmlFreeDoc(doc);
        DestruirContextoAssinatura();
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        return out;
    } catch (...) {
        if (doc)
            xmlFreeDoc(doc);
        DestruirContextoAssinatura();
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        throw;
    }
}

QByteArray TDFeSSLXmlSignXmlSec::Assinar(const QByteArray& ConteudoXML, const QString& docElement,
                                         const QString& infElement, const QString& SignatureNode,
                                         const QString& SelectionNamespaces, const QString& IdSignature)
{
    const bool utf8 = VorqUtil::DeclaraUTF8(ConteudoXML);
    if (FViaDireta) {
        QByteArray R;
        if (FViaFluxo && AssinarFluxo(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, R)) {
            ++FUsosViaFluxo;
            ++FUsosViaDireta;
            return R;
        }
        if (AssinarDireto(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, R)) {
            ++FUsosViaDireta;
            return R;
        }
    }
    // Any other document is signed as UTF-8 under a UTF-8 declaration, and handed back without it.
    QByteArray X = utf8 ? ConteudoXML
                        : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                              + VorqUtil::RemoverDeclaracao(VorqUtil::DocumentoEmUTF8(ConteudoXML));
    const QByteArray DTD = DTDPara(infElement);
    if (!DTD.isEmpty())
        X = InserirDTD(X, DTD);
    if (!XmlPossuiAssinatura(X) || !SignatureNode.isEmpty())
        X = InserirAssinatura(X, true, docElement, IdSignature);

    QByteArray R = AssinarXmlSec(X, SignatureNode, SelectionNamespaces, infElement);
    if (!utf8)
        R = VorqUtil::RemoverDeclaracao(R);
    R = AjustarXMLAssinado(R, FpDFeSSL.DadosCertificado().DERBase64);
    if (!DTD.isEmpty()) {
        const qsizetype p = R.indexOf(DTD);
        if (p >= 0)
            R.remove(p, DTD.size());
    }
    return R;
}

bool TDFeSSLXmlSignXmlSec::Validar(const QByteArray& ConteudoXML, const QString& ArqSchema, QString& MsgErro)
{
    InicializarXmlSecSeNecessario();
    MsgErro.clear();
    ColetorErros erros;
    xmlSetStructuredErrorFunc(&erros, ColetarErroCompat);
    xmlDocPtr doc = LerDocumento(ConteudoXML);
    xmlDocPtr schemaDoc = nullptr;
    xmlSchemaParserCtxtPtr pctx = nullptr;
    xmlSchemaPtr schema = nullptr;
    xmlSchemaValidCtxtPtr vctx = nullptr;
    bool ok = false;
    if (!doc || !xmlDocGetRootElement(doc)) {
        MsgErro = QStringLiteral("Erro: unable to parse");
    } else if (!(schemaDoc = xmlReadFile(QFile::encodeName(ArqSchema).constData(), nullptr, XML_PARSE_NONET))) {
        MsgErro = QStringLiteral("Erro: Schema não pode ser carregado ou está corrompido");
    } else if (!(pctx = xmlSchemaNewDocParserCtxt(schemaDoc))) {
        MsgErro = QStringLiteral("Erro: unable to create a parser context for the schema");
    } else if (!(schema = xmlSchemaParse(pctx))) {
        MsgErro = QStringLiteral("Error: the schema itself is not valid");
    } else if (!(vctx = xmlSchemaNewValidCtxt(schema))) {
        MsgErro = QStringLiteral("Error: unable to create a validation context for the schema");
    } else {
        erros = ColetorErros();
        xmlSchemaSetValidStructuredErrors(vctx, ColetarErroCompat, &erros);
        if (xmlSchemaValidateDoc(vctx, doc) == 0)
            ok = true;
        else if (erros.codigo != 0)
            MsgErro = QString::number(erros.codigo) + QStringLiteral(" - ") + erros.mensagem;
    }
    if (vctx)
        xmlSchemaFreeValidCtxt(vctx);
    if (schema)
        xmlSchemaFree(schema);
    if (pctx)
        xmlSchemaFreeParserCtxt(pctx);
    if (schemaDoc)
        xmlFreeDoc(schemaDoc);
    if (doc)
        xmlFreeDoc(doc);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    return ok;
}

xmlNode* ElementoAssinadoUnico(xmlDoc* doc, const QByteArray& texto, const QString& infElement)
{
    const QByteArray inf = SemPrefixo(infElement).toUtf8();
    if (inf.isEmpty())
        return nullptr;
    // The readers take the first element of the signed kind they meet in the text, so there must
    // be exactly one, in the tree and in the text alike.
    QList<xmlNodePtr> achados;
    ContarElementos(xmlDocGetRootElement(doc), inf, achados);
    if (achados.size() > 1 || ContarMarcasBytes(texto, inf) > 1)
        throw EVorqDFeException(
            QStringLiteral("Erro: O documento contém mais de um elemento <%1>").arg(QString::fromUtf8(inf)));
    return achados.value(0);
}

void ConferirReferenciaAssinatura(xmlNode* assinatura, xmlNode* assinado, const QString& infElement)
{
    const QStringList uris = ConferirReferencias(assinatura);
    if (!assinado)
        return;
    // What is verified must be the element the readers use.
    const QString inf = SemPrefixo(infElement);
    const QString id = Atributo(assinado, "Id");
    if (uris.size() != 1 || id.isEmpty() || uris.first() != QLatin1Char('#') + id)
        throw EVorqDFeException(QStringLiteral("Erro: A Assinatura não se refere ao elemento <%1> do documento").arg(inf));
    if (TemMarcacaoOculta(assinado))
        throw EVorqDFeException(MensagemMarcacaoOculta(inf.toUtf8()));
}

QString ConferirEmitenteAssinatura(xmlNode* assinado, const QString& infElement, const QByteArray& certificado,
                                   QString* assunto)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(certificado.constData());
    X509* c = d2i_X509(nullptr, &p, long(certificado.size()));
    if (!c) {
        ERR_clear_error();
        return QStringLiteral("Erro: Falha ao ler informação do Certificado no Gerenciador de Chaves");
    }
    const QString titular = X509SubjectName(c);
    const QString documento = DocumentoDoTitular(c, titular);
    X509_free(c);
    if (assunto)
        *assunto = titular;
    const QByteArray inf = SemPrefixo(infElement).toUtf8();
    return assinado ? ConferirEmitente(inf, documento, EmitenteDe(assinado, inf)) : QString();
}

QString TitularCertificado(const QByteArray& certificado)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(certificado.constData());
    X509* c = d2i_X509(nullptr, &p, long(certificado.size()));
    if (!c) {
        ERR_clear_error();
        return QString();
    }
    const QString r = TitularCertificado(c);
    X509_free(c);
    return r;
}

QString TitularCertificado(X509* c)
{
    const QString titular = X509SubjectName(c);
    const QString documento = DocumentoDoTitular(c, titular);
    return documento.isEmpty() ? titular : DescreverDocumento(documento);
}

bool TextoCanonicoElemento(xmlDoc* doc, xmlNode* elemento, QByteArray& out)
{
    out.clear();
    return TextoCanonico(doc, Subarvore{elemento, nullptr}, out);
}

bool TDFeSSLXmlSignXmlSec::VerificarAssinatura(const QByteArray& ConteudoXML, QString& MsgErro,
                                               const QString& infElement, const QString& SignatureNode,
                                               const QString& SelectionNamespaces)
{
    InicializarXmlSecSeNecessario();
    MsgErro.clear();
    FAssinanteVerificado.clear();
    const QByteArray cert = CertificadoDoTextoGuardado(ConteudoXML);
    if (FViaDireta) {
        TVerificacao v = TVerificacao::ForaDoFormato;
        if (FViaFluxo) {
            v = VerificarFluxo(ConteudoXML, cert, MsgErro, infElement, SignatureNode, SelectionNamespaces);
            if (v != TVerificacao::ForaDoFormato)
                ++FUsosViaFluxo;
        }
        if (v == TVerificacao::ForaDoFormato) {
            MsgErro.clear();
            FAssinanteVerificado.clear();
            v = VerificarDireto(ConteudoXML, cert, MsgErro, infElement, SignatureNode, SelectionNamespaces);
        }
        if (v != TVerificacao::ForaDoFormato) {
            ++FUsosViaDireta;
            return v == TVerificacao::Valida;
        }
        MsgErro.clear();
        FAssinanteVerificado.clear();
    }
    return VerificarXmlSec(ConteudoXML, cert, MsgErro, infElement, SignatureNode, SelectionNamespaces);
}

bool TDFeSSLXmlSignXmlSec::VerificarXmlSec(const QByteArray& ConteudoXML, const QByteArray& cert, QString& MsgErro,
                                           const QString& infElement, const QString& SignatureNode,
                                           const QString& SelectionNamespaces)
{
    QByteArray X = ConteudoXML;
    const QByteArray DTD = DTDPara(infElement);
    if (!DTD.isEmpty())
        X = InserirDTD(X, DTD);

    ColetorErros erros;
    xmlSetStructuredErrorFunc(&erros, ColetarErroCompat);
    xmlSecKeysMngrPtr mngr = xmlSecKeysMngrCreate();
    xmlDocPtr doc = nullptr;
    xmlSecDSigCtxPtr ctx = nullptr;
    bool ok = false;
    try {
        if (!mngr)
            throw EVorqDFeException(QStringLiteral("Erro: Falha ao criar Gerenciador de Chaves ") + Q
                                    + QStringLiteral("xmlSecKeysMngrCreate") + Q);
        // The key is the public key of the certificate the document carries, so the manager
        // needs no store of trusted authorities (loading the system's store is slow).
        const TChavePublica* chavePublica = cert.isEmpty() ? nullptr : ChavePublica(cert);
        if (!chavePublica)
            throw EVorqDFeException(QStringLiteral("Erro: Falha ao ler informação do Certificado no Gerenciador de Chaves"));
        doc = LerDocumento(X);
        if (!doc || !xmlDocGetRootElement(doc))
            throw EVorqDFeException(QStringLiteral("Erro: Falha ao interpretar o XML ") + Q + QStringLiteral("xmlParseDoc") + Q);
        const QByteArray inf = SemPrefixo(infElement).toUtf8();
        xmlNodePtr assinado = ElementoAssinadoUnico(doc, ConteudoXML, infElement);
        if (!inf.isEmpty())
            RegistrarIds(doc, xmlDocGetRootElement(doc), inf);
        xmlNodePtr no = LocalizarNoAssinatura(doc, SignatureNode, SelectionNamespaces, infElement);
        ConferirReferenciaAssinatura(no, assinado, infElement);
        ctx = xmlSecDSigCtxCreate(mngr);
        if (!ctx || !RestringirContexto(ctx))
            throw EVorqDFeException(QStringLiteral("Erro: Falha ao criar Ctx ") + Q + QStringLiteral("xmlSecDSigCtxCreate") + Q);
        // Lent from the cache; taken back before the context goes away.
        ctx->signKey = static_cast<xmlSecKeyPtr>(chavePublica->chave);
        if (xmlSecDSigCtxVerify(ctx, no) < 0)
            MsgErro = QStringLiteral("Erro: Falha na verificação da Assinatura");
        else if (ctx->status != xmlSecDSigStatusSucceeded)
            MsgErro = QStringLiteral("Erro: Assinatura é inválida");
        else {
            // Every reference checked, none skipped.
            const xmlSecSize n = xmlSecPtrListGetSize(&ctx->signedInfoReferences);
            bool todas = n > 0;
            for (xmlSecSize i = 0; i < n; ++i) {
                auto* r = static_cast<xmlSecDSigReferenceCtxPtr>(xmlSecPtrListGetItem(&ctx->signedInfoReferences, i));
                todas = todas && r && r->status == xmlSecDSigStatusSucceeded;
            }
            const QString emitente = !todas || !assinado ? QString()
                                                         : ConferirEmitente(inf, chavePublica->documento,
                                                                            EmitenteDe(assinado, inf));
            if (!todas)
                MsgErro = QStringLiteral("Erro: Assinatura é inválida");
            else if (!emitente.isEmpty())
                MsgErro = emitente;
            else {
                FAssinanteVerificado = chavePublica->assunto;
                ok = true;
            }
        }
    } catch (const EVorqDFeException& e) {
        MsgErro = e.Message();
    }
    if (ctx) {
        ctx->signKey = nullptr; // the cache's
        xmlSecDSigCtxDestroy(ctx);
    }
    if (doc)
        xmlFreeDoc(doc);
    if (mngr)
        xmlSecKeysMngrDestroy(mngr);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    return ok;
}

// Fills the template as xmlsec would and hands the document out as the xmlsec way does (the
// same dump and adjustments), so both give the same bytes.
bool TDFeSSLXmlSignXmlSec::AssinarDireto(const QByteArray& ConteudoXML, const QString& docElement,
                                         const QString& infElement, const QString& SignatureNode,
                                         const QString& SelectionNamespaces, const QString& IdSignature,
                                         QByteArray& Resultado)
{
    const QByteArray inf = infElement.toUtf8();
    // An existing template, a DOCTYPE of its own or a prefixed element go the xmlsec way.
    if (inf.isEmpty() || inf.contains(':') || ConteudoXML.trimmed().isEmpty() || XmlPossuiAssinatura(ConteudoXML)
        || ConteudoXML.contains("<!DOCTYPE"))
        return false;
    // A document without declaration is signed under a UTF-8 one and handed back without it;
    // with any other declaration (or processing instruction) it goes the xmlsec way.
    const bool utf8 = VorqUtil::DeclaraUTF8(ConteudoXML);
    if (!utf8 && ConteudoXML.contains("<?"))
        return false;
    QByteArray X;
    try {
        if (!utf8 && VorqUtil::DocumentoEmUTF8(ConteudoXML) != ConteudoXML)
            return false;
        X = InserirAssinatura(utf8 ? ConteudoXML : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + ConteudoXML, true,
                              docElement, IdSignature);
    } catch (const EVorqDFeException&) {
        return false; // the xmlsec way gives the message
    }
    PrepararChave();
    EVP_PKEY* chave = FChaveRsa;
    if (!chave || FpDFeSSL.DadosCertificado().DERBase64.isEmpty())
        return false;

    // Our own template, alone in the document, in libxml2's form: the output is put together
    // from the bytes.
    const bool emForma = IdSignature.isEmpty() && SignatureNode.isEmpty() && SelectionNamespaces.isEmpty()
                         && (!utf8 || ConteudoXML.startsWith(kDeclaracaoDump)) && !ConteudoXML.contains("Signature");

    ColetorErros erros;
    xmlSetStructuredErrorFunc(&erros, ColetarErroCompat);
    xmlDocPtr doc = LerDocumentoCompacto(X);
    bool feito = false;
    EVP_MD_CTX* md = nullptr;
    try {
        FormaAssinatura forma;
        xmlNodePtr sig = nullptr;
        xmlNodePtr assinado = nullptr;
        QByteArray digest;
        if (doc && xmlDocGetRootElement(doc) && !doc->intSubset) {
            sig = LocalizarNoAssinatura(doc, SignatureNode, SelectionNamespaces, infElement);
            if (forma.Ler(sig) && !forma.digestValue->children && !forma.signatureValue->children) {
                QList<xmlNodePtr> achados;
                ContarElementos(xmlDocGetRootElement(doc), inf, achados);
                assinado = ElementoReferido(doc, achados, forma.id);
            }
        }
        if (assinado)
            digest = DigestCanonico(doc, Subarvore{assinado, sig}, forma.digest, X.size());
        if (!digest.isEmpty()) {
            xmlNodeSetContent(forma.digestValue, BAD_CAST digest.toBase64().constData());
            md = EVP_MD_CTX_new();
            size_t n = 0;
            QByteArray valor;
            QByteArray info;
            if (md && TextoCanonico(doc, Subarvore{forma.signedInfo, nullptr}, info)
                && EVP_DigestSignInit(md, nullptr, forma.assinatura, nullptr, chave) == 1
                && EVP_DigestSignUpdate(md, info.constData(), size_t(info.size())) == 1
                && EVP_DigestSignFinal(md, nullptr, &n) == 1) {
                valor.resize(qsizetype(n));
                if (EVP_DigestSignFinal(md, reinterpret_cast<unsigned char*>(valor.data()), &n) == 1) {
                    valor.resize(qsizetype(n));
                    const QByteArray valor64 = valor.toBase64();
                    const QByteArray der = FpDFeSSL.DadosCertificado().DERBase64.toUtf8();
                    const QByteArray fim = "</" + docElement.toUtf8() + '>';
                    const qsizetype corte = ConteudoXML.lastIndexOf(fim);
                    const qsizetype inicio = utf8 ? kDeclaracaoDump.size() : 0;
                    const bool idSimples = std::all_of(forma.id.cbegin(), forma.id.cend(), [](char c) {
                        return std::isalnum(uchar(c)) || c == '_' || c == '-' || c == '.';
                    });
                    if (emForma && idSimples && corte >= inicio
                        && FormaDeDump(ConteudoXML.constData() + inicio, ConteudoXML.constData() + ConteudoXML.size())
                        && std::all_of(ConteudoXML.cbegin() + corte + fim.size(), ConteudoXML.cend(),
                                       [](char c) { return c == '\n'; })) {
                        // Line breaks dropped, as AjustarXMLAssinado drops them.
                        QByteArray r;
                        r.reserve(ConteudoXML.size() + 2048 + der.size());
                        r.append(ConteudoXML.constData(), corte);
                        r.removeIf([](char c) { return c == '\n'; });
                        r += TextoAssinatura(forma.algAssinatura, forma.id, forma.algDigest, digest.toBase64(), valor64,
                                             der);
                        r += fim;
                        Resultado = r;
                        feito = true;
                    }
                    xmlChar* buf = nullptr;
                    int tam = 0;
                    if (!feito) {
                        xmlNodeSetContent(forma.signatureValue, BAD_CAST valor64.constData());
                        xmlDocDumpMemory(doc, &buf, &tam);
                    }
                    if (buf) {
                        QByteArray d(reinterpret_cast<const char*>(buf), tam);
                        if (!utf8)
                            d = VorqUtil::RemoverDeclaracao(d);
                        Resultado = AjustarXMLAssinado(d, FpDFeSSL.DadosCertificado().DERBase64);
                        feito = true;
                    }
                    xmlFree(buf);
                }
            }
        }
    } catch (const EVorqDFeException&) {
        feito = false; // the xmlsec way gives the message
    }
    EVP_MD_CTX_free(md);
    ERR_clear_error();
    if (doc)
        xmlFreeDoc(doc);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    return feito;
}

// Every check of the xmlsec way, in its order and with its messages; then the digest of the
// referenced element and the signature over SignedInfo, recomputed here.
TDFeSSLXmlSignXmlSec::TVerificacao TDFeSSLXmlSignXmlSec::VerificarDireto(const QByteArray& ConteudoXML,
                                                                          const QByteArray& cert, QString& MsgErro,
                                                                          const QString& infElement,
                                                                          const QString& SignatureNode,
                                                                          const QString& SelectionNamespaces)
{
    const QByteArray inf = SemPrefixo(infElement).toUtf8();
    if (inf.isEmpty() || inf != infElement.toUtf8() || ConteudoXML.contains("<!DOCTYPE"))
        return TVerificacao::ForaDoFormato;
    const TChavePublica* chavePublica = cert.isEmpty() ? nullptr : ChavePublica(cert);
    if (!chavePublica)
        return TVerificacao::ForaDoFormato; // refused there with its message
    EVP_PKEY* chave = chavePublica->rsa;
    if (!chave)
        return TVerificacao::ForaDoFormato;
    const QString assunto = chavePublica->assunto;

    ColetorErros erros;
    xmlSetStructuredErrorFunc(&erros, ColetarErroCompat);
    xmlDocPtr doc = LerDocumentoCompacto(ConteudoXML);
    EVP_MD_CTX* md = nullptr;
    TVerificacao r = TVerificacao::ForaDoFormato;
    try {
        if (doc && xmlDocGetRootElement(doc) && !doc->intSubset) {
            xmlNodePtr assinado = ElementoAssinadoUnico(doc, ConteudoXML, infElement);
            // An Id the internal DTD would normalise: the xmlsec way reads it as it does.
            const QByteArray idLido = assinado ? AtributoBytes(assinado, "Id") : QByteArray();
            if (!assinado || idLido.contains(' ') || (assinado->ns && assinado->ns->prefix))
                throw TVerificacao::ForaDoFormato;
            xmlNodePtr sig = LocalizarNoAssinatura(doc, SignatureNode, SelectionNamespaces, infElement);
            ConferirReferenciaAssinatura(sig, assinado, infElement);
            FormaAssinatura forma;
            if (!forma.Ler(sig) || ElementoReferido(doc, {assinado}, forma.id) != assinado)
                throw TVerificacao::ForaDoFormato;
            const QByteArray digestDoc = Base64De(forma.digestValue);
            const QByteArray valor = Base64De(forma.signatureValue);
            if (digestDoc.isEmpty() || valor.size() != EVP_PKEY_get_size(chave))
                throw TVerificacao::ForaDoFormato;
            const QByteArray digest = DigestCanonico(doc, Subarvore{assinado, sig}, forma.digest, ConteudoXML.size());
            if (digest.isEmpty())
                throw TVerificacao::ForaDoFormato;
            bool valida = digest.size() == digestDoc.size()
                          && CRYPTO_memcmp(digest.constData(), digestDoc.constData(), size_t(digest.size())) == 0;
            if (valida) {
                md = EVP_MD_CTX_new();
                QByteArray info;
                if (!md || !TextoCanonico(doc, Subarvore{forma.signedInfo, nullptr}, info)
                    || EVP_DigestVerifyInit(md, nullptr, forma.assinatura, nullptr, chave) != 1
                    || EVP_DigestVerifyUpdate(md, info.constData(), size_t(info.size())) != 1)
                    throw TVerificacao::ForaDoFormato;
                valida = EVP_DigestVerifyFinal(md, reinterpret_cast<const unsigned char*>(valor.constData()),
                                               size_t(valor.size())) == 1;
            }
            const QString emitente =
                valida ? ConferirEmitente(inf, chavePublica->documento, EmitenteDe(assinado, inf)) : QString();
            if (valida && emitente.isEmpty()) {
                FAssinanteVerificado = assunto;
                r = TVerificacao::Valida;
            } else {
                MsgErro = valida ? emitente : QStringLiteral("Erro: Assinatura é inválida");
                r = TVerificacao::Invalida;
            }
        }
    } catch (const EVorqDFeException& e) {
        MsgErro = e.Message();
        r = TVerificacao::Invalida;
    } catch (TVerificacao) {
        r = TVerificacao::ForaDoFormato;
    }
    EVP_MD_CTX_free(md);
    ERR_clear_error();
    if (doc)
        xmlFreeDoc(doc);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    return r;
}

// The direct way's signing for a document of the plain form in libxml2's written form (the only
// case where the direct way hands out the document's own bytes), read from the bytes with the
// same checks, digest, SignedInfo and output. Anything else: false, and the direct way decides.
//
// The direct way puts our template just before the root's end tag and reads the whole text.
// Under the conditions checked here (no other "Signature" in the text, the root's end tag last)
// that template is the Signature it finds, so the note and the template are read apart: the
// signed element's canonical text is the same without the template (the enveloped transform
// leaves it out), and SignedInfo's is the same in the template alone (it declares its namespace).
bool TDFeSSLXmlSignXmlSec::AssinarFluxo(const QByteArray& ConteudoXML, const QString& docElement,
                                        const QString& infElement, const QString& SignatureNode,
                                        const QString& SelectionNamespaces, const QString& IdSignature,
                                        QByteArray& Resultado)
{
    const QByteArray inf = infElement.toUtf8();
    if (inf.isEmpty() || inf.contains(':') || !IdSignature.isEmpty() || !SignatureNode.isEmpty()
        || !SelectionNamespaces.isEmpty() || Contem(ConteudoXML, "Signature"))
        return false;
    const bool utf8 = VorqUtil::DeclaraUTF8(ConteudoXML);
    if (utf8 && !ConteudoXML.startsWith(kDeclaracaoDump))
        return false;
    const QByteArray fim = "</" + docElement.toUtf8() + '>';
    const qsizetype corte = ConteudoXML.lastIndexOf(fim);
    const qsizetype inicio = utf8 ? kDeclaracaoDump.size() : 0;
    if (corte < inicio
        || !std::all_of(ConteudoXML.cbegin() + corte + fim.size(), ConteudoXML.cend(), [](char c) { return c == '\n'; }))
        return false;
    TDocumentoPlano& d = FPlano;
    FPlanoAssinado.clear();
    FAssinadoPlano = -1;
    // FormaEscrita is what FormaDeDump tells of a text the reader takes.
    // Outside comments the reader lets "<?" through only as the declaration at the start, and no
    // "<!" but comments.
    if (!d.Ler(ConteudoXML) || d.MarcaAssinatura() || !d.FormaEscrita()
        || (!utf8 && ConteudoXML.startsWith("<?"))
        || (d.TemComentarios() && (Contem(ConteudoXML, "<!DOCTYPE") || (!utf8 && Contem(ConteudoXML, "<?")))))
        return false;
    // The direct way also asks DocumentoEmUTF8 to hand a text without declaration back as it is:
    // it does for valid UTF-8 without a byte-order mark, which the reader has just required.

    // The reference's Id as InserirAssinatura takes it (ObterURIAssinatura on the text it signs,
    // which starts with a declaration).
    const qsizetype pId = Procurar(ConteudoXML, "Id=", utf8 ? 5 : 0);
    const qsizetype q1 = pId < 0 ? -1 : ConteudoXML.indexOf('"', pId);
    const qsizetype q2 = q1 < 0 ? -1 : ConteudoXML.indexOf('"', q1 + 1);
    if (q2 < 0)
        return false;
    const QByteArray id = ConteudoXML.mid(q1 + 1, q2 - q1 - 1);
    if (id.isEmpty() || !IdSimples(id))
        return false;
    const QByteArray modelo = MontarAssinaturaXML(QString::fromLatin1(id), true, IdSignature).toUtf8();
    // What the template gives (its shape, algorithms and SignedInfo's canonical text), kept from
    // one signature to the next while the template and the signed element's name stay the same.
    struct Modelo {
        QByteArray modelo, inf;
        bool valido = false;
        FormaPlana forma;
        QByteArray info;
    };
    thread_local Modelo guardado;
    if (guardado.modelo != modelo || guardado.inf != inf) {
        guardado = Modelo{modelo, inf};
        TDocumentoPlano dm;
        FormaPlana& f = guardado.forma;
        guardado.valido = dm.Ler(modelo) && f.Ler(dm, 0) && f.id == id && ElementosPlanos(dm, inf).isEmpty();
        if (guardado.valido)
            dm.Canonico(f.signedInfo, -1, guardado.info);
    }
    if (!guardado.valido)
        return false;
    const FormaPlana& forma = guardado.forma;
    PrepararChave();
    EVP_PKEY* chave = FChaveRsa;
    const QByteArray der = FpDFeSSL.DadosCertificado().DERBase64.toUtf8();
    if (!chave || der.isEmpty())
        return false;
    const int assinado = ElementoReferidoPlano(d, ElementosPlanos(d, inf), id);
    if (assinado < 0)
        return false;
    const QByteArray digest = DigestPlano(d, assinado, -1, forma.digest);
    const QByteArray digest64 = digest.toBase64();
    QByteArray info = guardado.info;
    // The template's DigestValue is empty: the digest goes between its tags.
    const qsizetype marca = info.lastIndexOf("<DigestValue></DigestValue>");
    if (digest64.isEmpty() || marca < 0)
        return false;
    info.insert(marca + qsizetype(sizeof "<DigestValue>") - 1, digest64);

    EVP_PKEY_CTX* ctx = ContextoRsa(FContextoRsa, FMdContextoRsa, chave, forma.assinatura, true);
    unsigned char h[EVP_MAX_MD_SIZE];
    unsigned int tamH = 0;
    size_t n = 0;
    QByteArray valor;
    bool feito = ctx && EVP_Digest(info.constData(), size_t(info.size()), h, &tamH, Buscado(forma.assinatura), nullptr) == 1
                 && EVP_PKEY_sign(ctx, nullptr, &n, h, tamH) == 1;
    if (feito) {
        valor.resize(qsizetype(n));
        feito = EVP_PKEY_sign(ctx, reinterpret_cast<unsigned char*>(valor.data()), &n, h, tamH) == 1;
        valor.resize(qsizetype(n));
    }
    ERR_clear_error();
    if (!feito)
        return false;
    // Line breaks dropped, as AjustarXMLAssinado drops them.
    QByteArray r;
    r.reserve(ConteudoXML.size() + 2048 + der.size());
    bool semQuebras = true;
    for (const char *p = ConteudoXML.constData(), *f = p + corte; p < f;) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(f - p)));
        r.append(p, (lf ? lf : f) - p);
        p = lf ? lf + 1 : f;
        semQuebras = semQuebras && !lf;
    }
    r += TextoAssinatura(forma.algAssinatura, id, forma.algDigest, digest64, valor.toBase64(), der);
    r += fim;
    // Without line breaks the signed text repeats the note up to its root's end tag: the reading
    // goes on from there over the signature alone.
    if (semQuebras && d.Continuar(r, corte)) {
        FPlanoAssinado = r;
        FAssinadoPlano = assinado;
        FDigestAssinado = digest;
        FDigestAlgAssinado = forma.digest;
    }
    Resultado = r;
    return true;
}

// VerificarDireto on the bytes: the same checks in the same order, with the same messages.
TDFeSSLXmlSignXmlSec::TVerificacao TDFeSSLXmlSignXmlSec::VerificarFluxo(const QByteArray& ConteudoXML,
                                                                         const QByteArray& cert, QString& MsgErro,
                                                                         const QString& infElement,
                                                                         const QString& SignatureNode,
                                                                         const QString& SelectionNamespaces)
{
    const QByteArray inf = SemPrefixo(infElement).toUtf8();
    if (inf.isEmpty() || inf != infElement.toUtf8() || !SignatureNode.isEmpty() || !SelectionNamespaces.isEmpty())
        return TVerificacao::ForaDoFormato;
    const TChavePublica* chavePublica = cert.isEmpty() ? nullptr : ChavePublica(cert);
    EVP_PKEY* chave = chavePublica ? chavePublica->rsa : nullptr;
    if (!chave)
        return TVerificacao::ForaDoFormato;
    TDocumentoPlano& d = FPlano;
    // The text just signed here is read already (the reading is the bytes' alone).
    const bool lido = !FPlanoAssinado.isNull() && FPlanoAssinado.size() == ConteudoXML.size()
                      && (FPlanoAssinado.constData() == ConteudoXML.constData()
                          || std::memcmp(FPlanoAssinado.constData(), ConteudoXML.constData(),
                                         size_t(ConteudoXML.size())) == 0);
    if (!lido) {
        FPlanoAssinado.clear();
        if (!d.Ler(ConteudoXML))
            return TVerificacao::ForaDoFormato;
    }
    // Outside comments the reader lets no "<!" through, and every "<name" of the text is an
    // element's start tag: the searches of the bytes are needed only when there are comments.
    if (d.TemComentarios() && Contem(ConteudoXML, "<!DOCTYPE"))
        return TVerificacao::ForaDoFormato;
    const QString assunto = chavePublica->assunto;
    try {
        AssinaturaPlana a;
        if (!a.Ler(d, inf, -1, chave))
            return TVerificacao::ForaDoFormato;
        // The text just signed here: the signed element's canonical text is the one its digest
        // was taken of when signing (the same bytes, read the same way, the signature after the
        // element), so that digest is the one the reference is checked against.
        const bool mesmoDigest = lido && a.assinatura >= 0 && a.assinado == FAssinadoPlano
                                 && a.forma.digest == FDigestAlgAssinado
                                 && d.Elementos()[size_t(a.assinatura)].ini >= d.Elementos()[size_t(a.assinado)].fim;
        const QByteArray digest =
            mesmoDigest ? FDigestAssinado : DigestPlano(d, a.assinado, a.assinatura, a.forma.digest);
        if (digest.isEmpty())
            return TVerificacao::ForaDoFormato;
        const TVerificacao v = ConcluirFluxo(*chavePublica, chave, d, a.assinado, a.forma.signedInfo,
                                             a.forma.assinatura, digest, a.digestDoc, a.valor, inf, MsgErro, a.emits);
        if (v != TVerificacao::Valida)
            return v;
        FAssinanteVerificado = assunto;
        return TVerificacao::Valida;
    } catch (const EVorqDFeException& e) {
        MsgErro = e.Message();
        return TVerificacao::Invalida;
    }
}

TDFeSSLXmlSignXmlSec::TVerificacao TDFeSSLXmlSignXmlSec::ConcluirFluxo(const TChavePublica& chavePublica,
                                                                         EVP_PKEY* chave, const TDocumentoPlano& d,
                                                                         int assinado, int signedInfo,
                                                                         const EVP_MD* algAssinatura,
                                                                         const QByteArray& digest,
                                                                         const QByteArray& digestDoc,
                                                                         const QByteArray& valor, const QByteArray& inf,
                                                                         QString& MsgErro, const QList<int>& emits,
                                                                         QByteArrayView assinaturaCanonica)
{
    bool valida = digest.size() == digestDoc.size()
                  && CRYPTO_memcmp(digest.constData(), digestDoc.constData(), size_t(digest.size())) == 0;
    if (valida) {
        // (into a buffer kept for the next: its block is made once)
        QByteArray& info = FSignedInfoCanonico;
        info.resize(0);
        if (info.capacity() < 1024)
            info.reserve(1024);
        if (!SignedInfoDaAssinatura(assinaturaCanonica, info)) {
            info.resize(0);
            d.Canonico(signedInfo, -1, info);
        }
        EVP_PKEY_CTX* ctx =
            ContextoRsa(chavePublica.verificacao, chavePublica.mdVerificacao, chave, algAssinatura, false);
        unsigned char h[EVP_MAX_MD_SIZE];
        unsigned int tamH = 0;
        const bool iniciado =
            ctx && EVP_Digest(info.constData(), size_t(info.size()), h, &tamH, Buscado(algAssinatura), nullptr) == 1;
        valida = iniciado
                 && EVP_PKEY_verify(ctx, reinterpret_cast<const unsigned char*>(valor.constData()), size_t(valor.size()),
                                    h, tamH) == 1;
        if (ERR_peek_error() != 0) // (clearing an empty queue costs as much as a short digest)
            ERR_clear_error();
        if (!iniciado)
            return TVerificacao::ForaDoFormato;
    }
    if (!valida) {
        MsgErro = QStringLiteral("Erro: Assinatura é inválida");
        return TVerificacao::Invalida;
    }
    const QString emitente = ConferirEmitente(inf, chavePublica.documento, EmitentePlano(d, assinado, inf, emits));
    if (!emitente.isEmpty()) {
        MsgErro = emitente;
        return TVerificacao::Invalida;
    }
    return TVerificacao::Valida;
}

// VerificarFluxo on the door's reading: the same checks of the signature's shape and reference,
// the digest over the canonical text the door keeps, the signature and the issuer. Only a
// signature that holds is answered here; for anything else VerificarAssinatura of the door's text
// runs, and its message is the one given.
bool TDFeSSLXmlSignXmlSec::VerificarAssinaturaLida(const TAssinaturaLida& Lida)
{
    if (!FViaDireta || !FViaFluxo || !Lida.plano || Lida.assinado < 0 || Lida.assinatura < 0
        || Lida.infElement.isEmpty())
        return false;
    const TDocumentoPlano& d = *Lida.plano;
    if (d.TemComentarios())
        return false;
    InicializarXmlSecSeNecessario();
    FAssinanteVerificado.clear();
    // The certificate VerificarAssinatura takes from the door's text: the first there, which is
    // the signature's (the signed element and its supplement name no such element).
    QByteArrayView escrito;
    const QByteArray cert =
        CertificadoDaLeitura(d, Lida.assinatura, escrito)
            ? CertificadoGuardado(escrito)
            : CertificadoDoTextoGuardado(
                  QByteArray::fromRawData(Lida.assinaturaCanonica.data(), Lida.assinaturaCanonica.size()));
    const TChavePublica* chavePublica = cert.isEmpty() ? nullptr : ChavePublica(cert);
    EVP_PKEY* chave = chavePublica ? chavePublica->rsa : nullptr;
    if (!chave)
        return false;
    try {
        // The door's signed element and signature must be those this way finds.
        AssinaturaPlana a;
        if (!a.Ler(d, Lida.infElement, Lida.assinatura, chave, Lida.assinado) || a.assinado != Lida.assinado)
            return false;
        // The digest over the canonical text the door keeps and hands the readers.
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (EVP_Digest(Lida.infCanonico.data(), size_t(Lida.infCanonico.size()), md, &n, Buscado(a.forma.digest),
                       nullptr)
            != 1) {
            ERR_clear_error();
            return false;
        }
        QString msg;
        if (ConcluirFluxo(*chavePublica, chave, d, a.assinado, a.forma.signedInfo, a.forma.assinatura,
                          QByteArray::fromRawData(reinterpret_cast<const char*>(md), int(n)), a.digestDoc, a.valor,
                          Lida.infElement, msg, a.emits, Lida.assinaturaCanonica)
            != TVerificacao::Valida)
            return false;
    } catch (const EVorqDFeException&) {
        return false;
    }
    FAssinanteVerificado = chavePublica->assunto;
    ++FUsosViaFluxo;
    ++FUsosViaDireta;
    return true;
}

} // namespace vorq
