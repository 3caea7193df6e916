#pragma once
// The signature values a note carries. The toolkit's TSignature owns a generator and cannot be
// copied, so the model keeps the four texts and writes the element through a TSignature.
#include <QString>

struct TNFeSignature {
    QString URI;
    QString DigestValue;
    QString SignatureValue;
    QString X509Certificate;
};

// The Signature element for these values (empty when the toolkit's writer refuses them).
QString GerarXmlAssinatura(const TNFeSignature& s, bool identar);
