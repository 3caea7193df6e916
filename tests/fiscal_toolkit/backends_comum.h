#pragma once
// Helpers shared by the toolkit test files (back ends, SSL, web services).
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/security/dfe_xmlsec.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace backends {

// " a0=\"0\" a1=\"1\" …": n attributes to put on a tag.
inline QByteArray Atributos(int n)
{
    QByteArray r;
    for (int i = 0; i < n; ++i)
        r += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + '"';
    return r;
}

// The toolkit's message raised by f, or "<nenhuma exceção>".
inline QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vorq::EVorqDFeException& e) {
        return e.Message();
    }
    return QStringLiteral("<nenhuma exceção>");
}

// Every way a signature is checked: the signature library chosen in the settings, and inside
// xmlsec's its three ways (from the bytes, on libxml2's tree, through xmlsec itself).
struct Via {
    const char* nome;
    vorq::TSSLXmlSignLib lib;
    bool direta, fluxo;
};
inline constexpr Via kVias[] = {
    {"XmlSec", vorq::xsXmlSec, true, true},         {"XmlSec sem fluxo", vorq::xsXmlSec, true, false},
    {"so XmlSec", vorq::xsXmlSec, false, false},    {"MsXml", vorq::xsMsXml, false, false},
    {"MsXmlCapicom", vorq::xsMsXmlCapicom, false, false},
};

inline void usarVia(vorq::TDFeSSL& ssl, const Via& via)
{
    ssl.SetSSLXmlSignLib(via.lib);
    if (auto* x = dynamic_cast<vorq::TDFeSSLXmlSignXmlSec*>(&ssl.SSLXmlSignClass())) {
        x->SetViaDireta(via.direta);
        x->SetViaFluxo(via.fluxo);
    }
}

} // namespace backends
