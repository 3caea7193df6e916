#include "nfe_services/vinculo_protocolo.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <limits>
#include <memory>

namespace vorq {

namespace {

constexpr const char* kNsNFe = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kNsDSig = "http://www.w3.org/2000/09/xmldsig#";

bool eh(const xmlNode* n, const char* nome, const char* ns)
{
    return n && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST nome) == 0 && n->ns
           && xmlStrcmp(n->ns->href, BAD_CAST ns) == 0;
}

// The one child of that name; none when there are two, since then which one counts is unclear.
const xmlNode* filho(const xmlNode* pai, const char* nome, const char* ns)
{
    const xmlNode* achado = nullptr;
    for (const xmlNode* c = pai ? pai->children : nullptr; c; c = c->next)
        if (eh(c, nome, ns)) {
            if (achado)
                return nullptr;
            achado = c;
        }
    return achado;
}

QString texto(const xmlNode* n)
{
    if (!n)
        return {};
    xmlChar* t = xmlNodeGetContent(n);
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(t)).trimmed();
    xmlFree(t);
    return r;
}

QString atributo(const xmlNode* n, const char* nome)
{
    // Attributes without a prefix only: Id and URI are never namespaced.
    xmlChar* t = n ? xmlGetNoNsProp(n, BAD_CAST nome) : nullptr;
    if (!t)
        return {};
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return r;
}

struct LiberaDoc {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

} // namespace

TVinculoNFe LerVinculoNFe(const QByteArray& XML)
{
    TVinculoNFe v;
    if (XML.size() > std::numeric_limits<int>::max())
        return v;
    const std::unique_ptr<xmlDoc, LiberaDoc> doc(
        xmlReadMemory(XML.constData(), int(XML.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    const xmlNode* raiz = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    const xmlNode* nfe = eh(raiz, "NFe", kNsNFe) ? raiz
                         : eh(raiz, "nfeProc", kNsNFe) ? filho(raiz, "NFe", kNsNFe)
                                                      : nullptr;
    const xmlNode* inf = filho(nfe, "infNFe", kNsNFe);
    const QString id = atributo(inf, "Id");
    if (id.size() == 47 && id.startsWith(QLatin1String("NFe")))
        v.Chave = id.mid(3);

    const xmlNode* info = filho(filho(nfe, "Signature", kNsDSig), "SignedInfo", kNsDSig);
    const xmlNode* ref = filho(info, "Reference", kNsDSig);
    // The digest binds the note only when its reference is the signed element.
    if (!v.Chave.isEmpty() && atributo(ref, "URI") == QLatin1Char('#') + id)
        v.Digest = texto(filho(ref, "DigestValue", kNsDSig));

    if (nfe != raiz) {
        const xmlNode* prot = filho(filho(raiz, "protNFe", kNsNFe), "infProt", kNsNFe);
        v.ComProtocolo = prot != nullptr;
        v.chNFe = texto(filho(prot, "chNFe", kNsNFe));
        v.digVal = texto(filho(prot, "digVal", kNsNFe));
    }
    return v;
}

QString ConferirVinculo(const TVinculoNFe& Nota, const QString& chNFe, const QString& digVal)
{
    if (chNFe.trimmed().isEmpty())
        return QStringLiteral("A resposta da SEFAZ não traz o protocolo da nota, e sem ele nada liga o XML à "
                              "autorização.");
    if (Nota.Chave.isEmpty() || chNFe.trimmed() != Nota.Chave)
        return QStringLiteral("O protocolo da SEFAZ é da chave de acesso %1, e não da chave do XML (%2): o protocolo "
                              "não é desta nota.")
            .arg(chNFe.trimmed(), Nota.Chave.isEmpty() ? QStringLiteral("sem chave") : Nota.Chave);
    if (Nota.Digest.isEmpty() || digVal.trimmed() != Nota.Digest)
        return QStringLiteral("O resumo da assinatura (DigestValue) do XML não é o que a SEFAZ autorizou com o "
                              "protocolo: o XML não é o documento autorizado (foi alterado ou assinado de novo).");
    return {};
}

} // namespace vorq
