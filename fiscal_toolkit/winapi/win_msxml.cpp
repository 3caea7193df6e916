/*
 * Loads, queries, writes and schema-validates XML with libxml2, and signs or verifies XML
 * signatures with xmlsec using OpenSSL keys. A document object owns its tree, so nodes found in it
 * last until it is reloaded or destroyed. Key objects come from a certificate context, a container
 * name or a certificate node and are passed to Assinar or Verificar, which work on the signature
 * node and answer a new key on success, null on failure. Parse, schema and validation errors pass
 * through one callback that keeps the first report.
 */
#include "fiscal_toolkit/winapi/win_msxml.h"

#include "fiscal_toolkit/security/dfe_xmlsec.h"

#include <QFile>
#include <QRegularExpression>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <xmlsec/crypto.h>
#include <xmlsec/keys.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

namespace vorq::winapi {

namespace {

// Keeps the first error libxml2 reports, as the platform's parse error does.
void GuardarPrimeiroErro(void* destino, xmlErrorPtr e)
{
    // A codigo of 0 means "no error yet", so later reports, often consequences of the first, are
    // ignored.
    auto* erro = static_cast<ErroAnalise*>(destino);
    if (!e || erro->codigo != 0)
        return;
    // An error that carries code 0 is stored as -1, otherwise it would read as success. For parser
    // errors libxml2 keeps the column in int2.
    erro->codigo = e->code ? e->code : -1;
    erro->linha = e->line;
    erro->posicao = e->int2;
    erro->motivo = QString::fromUtf8(e->message ? e->message : "").trimmed();
}

// Routes libxml2's errors to destino for the lifetime of the object, so destino must outlive it.
// Do not nest two of these: the inner destructor removes the handler instead of restoring the
// outer one.
struct CapturaErros {
    explicit CapturaErros(ErroAnalise* destino) { xmlSetStructuredErrorFunc(destino, GuardarPrimeiroErro); }
    ~CapturaErros() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
};

// The platform resolves "#id" references through attributes named Id, whatever the document's DTD.
void RegistrarAtributosId(xmlDocPtr doc, xmlNodePtr no)
{
    // Walks siblings in the loop and children by recursion, in document order. The name is
    // compared without its prefix or case, so Id, ID and x:id all count.
    for (xmlNodePtr c = no; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        for (xmlAttrPtr a = c->properties; a; a = a->next) {
            const QByteArray nome(reinterpret_cast<const char*>(a->name));
            if (nome.compare("id", Qt::CaseInsensitive) != 0)
                continue;
            xmlChar* v = xmlNodeListGetString(doc, a->children, 1);
            // A value already registered keeps its first attribute. This also lets signing and
            // verifying run the walk again over the same tree.
            if (v && !xmlGetID(doc, v))
                xmlAddID(nullptr, doc, v, a);
            xmlFree(v);
        }
        RegistrarAtributosId(doc, c->children);
    }
}

std::unique_ptr<ChaveXml> Nula() { return nullptr; }

} // namespace

// ---- Schema cache and DOM ----------------------------------------------------------------

CacheSchemas::~CacheSchemas()
{
    if (FSchema)
        xmlSchemaFree(static_cast<xmlSchemaPtr>(FSchema));
}

bool CacheSchemas::Adicionar(const QString& ns, const QString& arquivo, QString& motivo)
{
    ErroAnalise erro;
    CapturaErros captura(&erro);
    // XML_PARSE_NONET keeps libxml2 from fetching anything over the network while it reads the
    // schema file.
    xmlDocPtr doc = xmlReadFile(QFile::encodeName(arquivo).constData(), nullptr, XML_PARSE_NONET);
    xmlSchemaParserCtxtPtr pctx = doc ? xmlSchemaNewDocParserCtxt(doc) : nullptr;
    xmlSchemaPtr schema = pctx ? xmlSchemaParse(pctx) : nullptr;
    if (pctx)
        xmlSchemaFreeParserCtxt(pctx);
    if (doc)
        xmlFreeDoc(doc);
    // The old schema is dropped only once the new one has compiled, so a failed call leaves the
    // cache as it was and gives the first error in motivo. The cache holds one schema at a time: a
    // second successful call replaces the first, whatever its namespace.
    if (!schema) {
        motivo = erro.motivo;
        return false;
    }
    if (FSchema)
        xmlSchemaFree(static_cast<xmlSchemaPtr>(FSchema));
    FSchema = schema;
    FNamespace = ns;
    return true;
}

DocumentoDOM::~DocumentoDOM()
{
    if (FDoc)
        xmlFreeDoc(FDoc);
}

bool DocumentoDOM::CarregarXML(const QString& texto)
{
    InicializarXmlSecSeNecessario();
    // Reloading frees the old tree, and with it the nodes handed out by SelecionarNo.
    if (FDoc)
        xmlFreeDoc(FDoc);
    FErro = ErroAnalise();
    const QByteArray bytes = texto.toUtf8();
    // Remembered so that Xml writes a declaration only when the source text had one.
    FTinhaDeclaracao = texto.trimmed().startsWith(QStringLiteral("<?xml"));
    int opcoes = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;
    // Dropping blank nodes changes the content that a signature digest covers, so
    // preserveWhiteSpace has to be set before loading, not after.
    if (!preserveWhiteSpace)
        opcoes |= XML_PARSE_NOBLANKS;
    {
        CapturaErros captura(&FErro);
        // The text is already decoded: whatever the declaration names, its bytes are UTF-8 now.
        FDoc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", opcoes);
    }
    // A tree without a root element counts as a failed load, so other methods can take a non-null
    // FDoc to have a root.
    if (FDoc && !xmlDocGetRootElement(FDoc)) {
        xmlFreeDoc(FDoc);
        FDoc = nullptr;
    }
    // Makes sure a failed load has a non-zero code even when libxml2 reported nothing.
    if (!FDoc && FErro.codigo == 0) {
        FErro.codigo = -1;
        FErro.motivo = QStringLiteral("Documento vazio");
    }
    return FDoc != nullptr;
}

void DocumentoDOM::DefinirPropriedade(const QString& nome, const QString& valor)
{
    // Other property names are ignored without an error. The value is kept as text and parsed at
    // each SelecionarNo.
    if (nome == QStringLiteral("SelectionNamespaces"))
        FSelectionNamespaces = valor;
}

// Returns the first node of the result set, or null. A malformed expression also gives null, since
// its error goes to a local that is thrown away. The node still belongs to the document and must
// not be freed by the caller.
xmlNode* DocumentoDOM::SelecionarNo(const QString& xpath, xmlNode* contexto) const
{
    if (!FDoc)
        return nullptr;
    xmlXPathContextPtr ctx = xmlXPathNewContext(FDoc);
    // Relative paths start at the given node, or at the document itself without one.
    ctx->node = contexto ? contexto : reinterpret_cast<xmlNodePtr>(FDoc);
    // Takes prefixed declarations in either kind of quote: xmlns:ds='urn:x' gives ds and urn:x. A
    // default xmlns="..." does not match, and XPath 1.0 reads an unprefixed name as having no
    // namespace, so namespaced elements need a prefix declared here.
    static const QRegularExpression decl(QStringLiteral("xmlns:([\\w.-]+)\\s*=\\s*[\"']([^\"']*)[\"']"));
    std::vector<std::pair<QByteArray, QByteArray>> nss;
    for (auto it = decl.globalMatch(FSelectionNamespaces); it.hasNext();) {
        const auto m = it.next();
        nss.emplace_back(m.captured(1).toUtf8(), m.captured(2).toUtf8());
    }
    for (const auto& [prefixo, uri] : nss)
        xmlXPathRegisterNs(ctx, BAD_CAST prefixo.constData(), BAD_CAST uri.constData());
    ErroAnalise ignorado;
    CapturaErros captura(&ignorado);
    xmlXPathObjectPtr r = xmlXPathEvalExpression(BAD_CAST xpath.toUtf8().constData(), ctx);
    xmlNodePtr no = (r && r->nodesetval && r->nodesetval->nodeNr > 0) ? r->nodesetval->nodeTab[0] : nullptr;
    xmlXPathFreeObject(r);
    xmlXPathFreeContext(ctx);
    return no;
}

QString DocumentoDOM::Xml() const
{
    if (!FDoc)
        return QString();
    xmlBufferPtr buf = xmlBufferCreate();
    xmlSaveCtxtPtr s = xmlSaveToBuffer(buf, "UTF-8", FTinhaDeclaracao ? 0 : XML_SAVE_NO_DECL);
    xmlSaveDoc(s, FDoc);
    // Closing flushes the remaining output into the buffer, so it has to come before the buffer is
    // read.
    xmlSaveClose(s);
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
    xmlBufferFree(buf);
    return r;
}

// A codigo of 0 in the result means the document is valid; a missing document or schema is
// answered as -1.
ErroAnalise DocumentoDOM::Validar() const
{
    ErroAnalise erro;
    if (!FDoc || !FSchemas || !FSchemas->FSchema) {
        erro.codigo = -1;
        erro.motivo = QStringLiteral("Nenhum Schema para validar o documento");
        return erro;
    }
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(static_cast<xmlSchemaPtr>(FSchemas->FSchema));
    xmlSchemaSetValidStructuredErrors(v, GuardarPrimeiroErro, &erro);
    const int r = xmlSchemaValidateDoc(v, FDoc);
    xmlSchemaFreeValidCtxt(v);
    // Covers a failure that validation returned without reporting it to the callback.
    if (r != 0 && erro.codigo == 0)
        erro.codigo = r;
    return erro;
}

// ---- Signature object ------------------------------------------------------------------------

ChaveXml::~ChaveXml() { xmlSecKeyDestroy(static_cast<xmlSecKeyPtr>(FChave)); }

std::unique_ptr<ChaveXml> AssinaturaDigital::CriarChaveDeContexto(const ContextoCertificado& ctx) const
{
    if (!ctx.ChavePrivada())
        return Nula();
    InicializarXmlSecSeNecessario();
    // The adopt call takes over one reference. Without the extra one, destroying the xmlsec key
    // would release the key still held by the context.
    EVP_PKEY_up_ref(ctx.ChavePrivada());
    xmlSecKeyDataPtr valor = xmlSecOpenSSLEvpKeyAdopt(ctx.ChavePrivada());
    xmlSecKeyPtr chave = valor ? xmlSecKeyCreate() : nullptr;
    if (!chave || xmlSecKeySetValue(chave, valor) < 0) {
        // Until xmlSecKeySetValue succeeds, valor does not belong to chave and has to be destroyed
        // apart.
        if (valor)
            xmlSecKeyDataDestroy(valor);
        xmlSecKeyDestroy(chave);
        return Nula();
    }
    // The key carries its certificate, which signing writes into KeyInfo when asked.
    xmlSecKeyDataPtr x509 = xmlSecKeyEnsureData(chave, xmlSecOpenSSLKeyDataX509Id);
    // Both adopt calls take ownership of what they receive, so each needs its own copy; a copy
    // that was not adopted is freed here.
    X509* c1 = X509_dup(ctx.Certificado());
    X509* c2 = X509_dup(ctx.Certificado());
    if (!x509 || xmlSecOpenSSLKeyDataX509AdoptKeyCert(x509, c1) < 0) {
        X509_free(c1);
        X509_free(c2);
    } else if (xmlSecOpenSSLKeyDataX509AdoptCert(x509, c2) < 0) {
        X509_free(c2);
    }
    return std::unique_ptr<ChaveXml>(new ChaveXml(chave));
}

std::unique_ptr<ChaveXml> AssinaturaDigital::CriarChaveDoCSP(int tipoProvedor, const QString& provedor,
                                                              const QString& conteiner) const
{
    // Keys of this stand-in are all held by one provider type and name.
    if (tipoProvedor != 24 || provedor != QStringLiteral("Vorq OpenSSL"))
        return Nula();
    // The shared pointer keeps the context alive until the new key holds its own reference.
    const PContexto ctx = ContextoDoConteiner(conteiner);
    return ctx ? CriarChaveDeContexto(*ctx) : Nula();
}

std::unique_ptr<ChaveXml> AssinaturaDigital::CriarChaveDoNo(xmlNode* certificado) const
{
    if (!certificado)
        return Nula();
    InicializarXmlSecSeNecessario();
    xmlChar* texto = xmlNodeGetContent(certificado);
    // The node's text is the certificate's DER in base64; line breaks inside it are skipped by the
    // decoder. The resulting key has only the public half, so it serves Verificar and not Assinar.
    const QByteArray der = QByteArray::fromBase64(QByteArray(reinterpret_cast<const char*>(texto)).trimmed());
    xmlFree(texto);
    xmlSecKeyPtr chave = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(der.constData()),
                                                      static_cast<xmlSecSize>(der.size()), xmlSecKeyDataFormatCertDer, nullptr,
                                                      nullptr, nullptr);
    return chave ? std::unique_ptr<ChaveXml>(new ChaveXml(chave)) : Nula();
}

std::unique_ptr<ChaveXml> AssinaturaDigital::Assinar(const ChaveXml& chave, unsigned opcoes) const
{
    if (!FNo)
        return Nula();
    // References such as "#abc" are resolved through the ID table, so it has to be filled before
    // signing.
    RegistrarAtributosId(FNo->doc, xmlDocGetRootElement(FNo->doc));
    if (opcoes & kEscreverCertificados) {
        xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(FNo, nullptr);
        // Adds an empty X509Data that xmlsec fills with the key's certificate while signing. The
        // check avoids a second one when the template already has it.
        if (keyInfo && !xmlSecFindChild(keyInfo, xmlSecNodeX509Data, xmlSecDSigNs))
            xmlSecTmplX509DataAddCertificate(xmlSecTmplKeyInfoAddX509Data(keyInfo));
    }
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    if (!ctx)
        return Nula();
    ctx->signKey = static_cast<xmlSecKeyPtr>(chave.FChave); // lent, taken back below
    const int r = xmlSecDSigCtxSign(ctx, FNo);
    // Destroying the context also destroys the key it holds, so the lent key is detached first;
    // otherwise the caller's ChaveXml would free it again.
    ctx->signKey = nullptr;
    xmlSecDSigCtxDestroy(ctx);
    if (r < 0)
        return Nula();
    return std::unique_ptr<ChaveXml>(new ChaveXml(xmlSecKeyDuplicate(static_cast<xmlSecKeyPtr>(chave.FChave))));
}

std::unique_ptr<ChaveXml> AssinaturaDigital::Verificar(const ChaveXml& chave) const
{
    if (!FNo)
        return Nula();
    RegistrarAtributosId(FNo->doc, xmlDocGetRootElement(FNo->doc));
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    if (!ctx)
        return Nula();
    // The limits must be on the context before it reads the signature; if they cannot be set,
    // nothing is verified.
    if (!RestringirVerificacaoXmlSec(ctx)) {
        xmlSecDSigCtxDestroy(ctx);
        return Nula();
    }
    ctx->signKey = static_cast<xmlSecKeyPtr>(chave.FChave);
    // A result of 0 or more only says that processing finished; a signature that does not match is
    // told by status alone, so both are tested.
    const bool ok = xmlSecDSigCtxVerify(ctx, FNo) >= 0 && ctx->status == xmlSecDSigStatusSucceeded;
    ctx->signKey = nullptr;
    xmlSecDSigCtxDestroy(ctx);
    if (!ok)
        return Nula();
    return std::unique_ptr<ChaveXml>(new ChaveXml(xmlSecKeyDuplicate(static_cast<xmlSecKeyPtr>(chave.FChave))));
}

} // namespace vorq::winapi
