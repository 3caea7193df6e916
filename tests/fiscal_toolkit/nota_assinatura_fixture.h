#pragma once
// Small NF-e texts the signature tests share.
#include <QByteArray>

namespace assinatura_fixture {

inline const QByteArray kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
inline const QByteArray kNs = "http://www.portalfiscal.inf.br/nfe";
inline const QByteArray kIdNFe = "NFe35240311222333000181550010000000011000000017";
// The issuer of the notes, whose CNPJ the tests' signing certificate carries (a signature is
// valid only from the issuer's certificate).
inline const QByteArray kEmit = "<emit><CNPJ>11222333000181</CNPJ></emit>";
inline const QByteArray kCNPJ = "<CNPJ>11222333000181</CNPJ>";

// An empty signature template asking for RSA-SHA256 and a SHA-256 digest of #kIdNFe: a form the
// note's own signer does not write, so xmlsec signs it.
inline QByteArray ModeloSha256()
{
    return QByteArray("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>")
           + "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
           + "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
           + "<Reference URI=\"#" + kIdNFe + "\"><Transforms>"
           + "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
           + "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
           + "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue/></Reference>"
           + "</SignedInfo><SignatureValue/><KeyInfo><X509Data><X509Certificate/></X509Data></KeyInfo></Signature>";
}

} // namespace assinatura_fixture
