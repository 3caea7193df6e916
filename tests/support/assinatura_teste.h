#pragma once
// Test documents signed as their issuer signs them, with the certificates the test run makes.
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "support/test_certs.h"

namespace zeltest {

// The document (an NFe, an evento) signed on its element inf with the certificate of the PFX data,
// without the XML declaration the signer puts in front.
inline QByteArray AssinarComo(const QByteArray& pfx, const QByteArray& xml, const char* documento, const char* inf)
{
    vorq::TDFeSSL ssl;
    ssl.SetSSLCryptLib(vorq::cryOpenSSL);
    ssl.SetSSLXmlSignLib(vorq::xsXmlSec);
    ssl.SetDadosPFX(pfx);
    ssl.SetSenha(certificadosTeste().senha);
    const QByteArray r = ssl.Assinar(xml, documento, inf);
    return r.startsWith("<?xml") ? r.mid(r.indexOf("?>") + 2) : r;
}

// The text with its first element documento (an NFe inside an nfeProc, an evento inside a
// procEventoNFe) signed in place as above. The element declares the NF-e namespace itself first
// when it took it from its wrapper, as a document signed apart and wrapped afterwards does.
inline QByteArray AssinarDentro(const QByteArray& pfx, const QByteArray& texto, const char* documento, const char* inf)
{
    const QByteArray abre = QByteArray("<") + documento;
    qsizetype i = texto.indexOf(abre + '>');
    if (i < 0)
        i = texto.indexOf(abre + ' ');
    const QByteArray fecha = QByteArray("</") + documento + '>';
    const qsizetype f = texto.indexOf(fecha, i) + fecha.size();
    QByteArray doc = texto.mid(i, f - i);
    if (!doc.left(doc.indexOf('>')).contains("xmlns=\"http://www.portalfiscal.inf.br/nfe\""))
        doc.insert(abre.size(), " xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
    return texto.left(i) + AssinarComo(pfx, doc, documento, inf) + texto.mid(f);
}

} // namespace zeltest
