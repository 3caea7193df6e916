#pragma once
// The four values of a document's XML-Signature block, written back with its own writer when
// a signed document object is serialised again.
#include "fiscal_toolkit/xml/gerador.h"

namespace vorq {

class TSignature {
public:
    TGerador Gerador;
    QString URI; // digits of the document's Id, without the "NFe" prefix
    QString DigestValue;
    QString SignatureValue;
    QString X509Certificate;

    void Assign(const TSignature& Source);
    void Clear();
    // Writes the block into Gerador.ArquivoFormatoXML (cleared first); false when any alert exists.
    bool GerarXML();
};

} // namespace vorq
