#pragma once
// What binds the authority's protocol to a signed note: the note's key (its infNFe's Id) and its
// signature's digest (Signature/SignedInfo/Reference/DigestValue, the reference naming that Id).
// Both are read from the document's tree at those places only, never by searching its text, so
// that what a check compares is what the signature covers.
#include <QByteArray>
#include <QString>

namespace vorq {

struct TVinculoNFe {
    QString Chave;   // the 44 digits of the signed element's Id; empty when it holds none
    QString Digest;  // empty when the note carries no signature over that element
    // The protocol an nfeProc carries (its infProt's chNFe and digVal).
    bool ComProtocolo = false;
    QString chNFe;
    QString digVal;
};

// Reads an NFe or nfeProc; a text that is not one of them gives an empty binding.
TVinculoNFe LerVinculoNFe(const QByteArray& XML);

// Empty when a protocol of key chNFe and digest digVal is the note's; otherwise why not, in the
// clerk's words (the key first, then the digest; a protocol without a digest binds nothing).
QString ConferirVinculo(const TVinculoNFe& Nota, const QString& chNFe, const QString& digVal);

} // namespace vorq
