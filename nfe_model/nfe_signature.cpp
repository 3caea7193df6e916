#include "nfe_model/nfe_signature.h"

#include "fiscal_toolkit/xml/signature.h"

QString GerarXmlAssinatura(const TNFeSignature& s, bool identar)
{
    vorq::TSignature sig;
    sig.URI = s.URI;
    sig.DigestValue = s.DigestValue;
    sig.SignatureValue = s.SignatureValue;
    sig.X509Certificate = s.X509Certificate;
    sig.Gerador.Opcoes.IdentarXML = identar;
    sig.GerarXML();
    return sig.Gerador.ArquivoFormatoXML;
}
