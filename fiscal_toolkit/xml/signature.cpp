#include "fiscal_toolkit/xml/signature.h"

namespace vorq {

void TSignature::Assign(const TSignature& Source)
{
    if (&Source == this)
        return;
    URI = Source.URI;
    DigestValue = Source.DigestValue;
    SignatureValue = Source.SignatureValue;
    X509Certificate = Source.X509Certificate;
}

void TSignature::Clear()
{
    URI.clear();
    DigestValue.clear();
    SignatureValue.clear();
    X509Certificate.clear();
}

bool TSignature::GerarXML()
{
    const QString dsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
    const QString c14n = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
    Gerador.ArquivoFormatoXML.clear();
    Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
    // Self-closing elements step the indentation back so they line up with their siblings.
    Gerador.FIgnorarTagIdentacao = QStringLiteral("|Reference URI|SignatureMethod|Transform Algorithm=\"")
                                   + QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n")
                                   + QStringLiteral("|/Transforms|/Reference|");

    Gerador.wGrupo(QStringLiteral("Signature xmlns=\"") + dsig + QLatin1Char('"'), QStringLiteral("XS01"));
    Gerador.wGrupo(QStringLiteral("SignedInfo"), QStringLiteral("XS02"));
    Gerador.wGrupo(QStringLiteral("CanonicalizationMethod Algorithm=\"") + c14n + QStringLiteral("\"/"),
                   QStringLiteral("XS03"));
    Gerador.wGrupo(QStringLiteral("SignatureMethod Algorithm=\"") + dsig + QStringLiteral("rsa-sha1\"/"),
                   QStringLiteral("XS05"));
    Gerador.wGrupo(QStringLiteral("Reference URI=\"#NFe") + URI + QLatin1Char('"'), QStringLiteral("XS07"));
    Gerador.wGrupo(QStringLiteral("Transforms"), QStringLiteral("XS10"));
    Gerador.wGrupo(QStringLiteral("Transform Algorithm=\"") + dsig + QStringLiteral("enveloped-signature\"/"),
                   QStringLiteral("SX12"));
    Gerador.wGrupo(QStringLiteral("Transform Algorithm=\"") + c14n + QStringLiteral("\"/"), QStringLiteral("SX12"));
    Gerador.wGrupo(QStringLiteral("/Transforms"));
    Gerador.wGrupo(QStringLiteral("DigestMethod Algorithm=\"") + dsig + QStringLiteral("sha1\"/"),
                   QStringLiteral("XS15"));
    Gerador.wCampo(tcStr, QStringLiteral("XS17"), QStringLiteral("DigestValue"), 0, 999, 1, DigestValue,
                   QStringLiteral("Digest Value"), false);
    Gerador.wGrupo(QStringLiteral("/Reference"));
    Gerador.wGrupo(QStringLiteral("/SignedInfo"));
    Gerador.wCampo(tcStr, QStringLiteral("XS18"), QStringLiteral("SignatureValue"), 0, 999, 1, SignatureValue,
                   QStringLiteral("Signature Value"), false);
    Gerador.wGrupo(QStringLiteral("KeyInfo"), QStringLiteral("XS19"));
    Gerador.wGrupo(QStringLiteral("X509Data"), QStringLiteral("XS20"));
    Gerador.wCampo(tcStr, QStringLiteral("XS21"), QStringLiteral("X509Certificate"), 0, 999, 1, X509Certificate,
                   QStringLiteral("X509 Certificate"), false);
    Gerador.wGrupo(QStringLiteral("/X509Data"));
    Gerador.wGrupo(QStringLiteral("/KeyInfo"));
    Gerador.wGrupo(QStringLiteral("/Signature"));
    return Gerador.ListaDeAlertas.isEmpty();
}

} // namespace vorq
