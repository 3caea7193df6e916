// libxml2's C14N 1.0 (no comments) of one element's subtree, one element of it left out: the
// reference the plain-form canonical writer is compared with, by its tests and its fuzz target.
#pragma once

#include <QByteArray>
#include <libxml/c14n.h>
#include <libxml/tree.h>

namespace zeltest {

namespace c14n_detalhe {
struct Visiveis {
    xmlNodePtr apice, excluida;
};

inline int Visivel(void* dados, xmlNodePtr no, xmlNodePtr pai)
{
    const auto* v = static_cast<Visiveis*>(dados);
    if (no->type == XML_NAMESPACE_DECL)
        no = pai;
    else if (no->type == XML_COMMENT_NODE)
        return 0;
    for (; no; no = no->parent) {
        if (no == v->excluida)
            return 0;
        if (no == v->apice)
            return 1;
    }
    return 0;
}
} // namespace c14n_detalhe

// The first element so named (without its prefix) in document order from no and its siblings;
// null when none.
inline xmlNodePtr PrimeiroElemento(xmlNodePtr no, const char* nome)
{
    for (; no; no = no->next) {
        if (no->type == XML_ELEMENT_NODE && xmlStrEqual(no->name, BAD_CAST nome))
            return no;
        if (xmlNodePtr r = PrimeiroElemento(no->children, nome))
            return r;
    }
    return nullptr;
}

// False when libxml2 could not write it.
inline bool CanonicoLibxml2(xmlDocPtr doc, xmlNodePtr apice, xmlNodePtr excluida, QByteArray& out)
{
    c14n_detalhe::Visiveis v{apice, excluida};
    xmlOutputBufferPtr saida = xmlAllocOutputBuffer(nullptr);
    if (!saida)
        return false;
    const bool ok = xmlC14NExecute(doc, c14n_detalhe::Visivel, &v, XML_C14N_1_0, nullptr, 0, saida) >= 0;
    if (ok)
        out = QByteArray(reinterpret_cast<const char*>(xmlOutputBufferGetContent(saida)),
                         int(xmlOutputBufferGetSize(saida)));
    xmlOutputBufferClose(saida);
    return ok;
}

} // namespace zeltest
