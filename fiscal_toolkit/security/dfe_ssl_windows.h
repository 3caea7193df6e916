#pragma once
// Back-ends that rest on the Windows certificate store, CAPICOM, MSXML, WinHTTP and WinINet.
// They can already be chosen; until their platform layer exists every operation answers with
// the base classes' "não suportado" / "não implementado" texts naming the class.
#include "fiscal_toolkit/security/dfe_ssl.h"

namespace vorq {

class TDFeWinCrypt : public TDFeSSLCryptClass {
public:
    using TDFeSSLCryptClass::TDFeSSLCryptClass;
    QString ClassName() const override { return QStringLiteral("TDFeWinCrypt"); }
};

class TDFeCapicom : public TDFeWinCrypt {
public:
    using TDFeWinCrypt::TDFeWinCrypt;
    QString ClassName() const override { return QStringLiteral("TDFeCapicom"); }
};

class TDFeHttpWinHttp : public TDFeSSLHttpClass {
public:
    TDFeHttpWinHttp(TDFeSSL& ssl, bool WinINet) : TDFeSSLHttpClass(ssl), FWinINet(WinINet) {}
    QString ClassName() const override { return QStringLiteral("TDFeHttpWinHttp"); }
    bool WinINet() const { return FWinINet; }

private:
    bool FWinINet;
};

class TDFeHttpIndy : public TDFeSSLHttpClass {
public:
    using TDFeSSLHttpClass::TDFeSSLHttpClass;
    QString ClassName() const override { return QStringLiteral("TDFeHttpIndy"); }
};

class TDFeSSLXmlSignMsXml : public TDFeSSLXmlSignClass {
public:
    using TDFeSSLXmlSignClass::TDFeSSLXmlSignClass;
    QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignMsXml"); }
};

class TDFeSSLXmlSignMsXmlCapicom : public TDFeSSLXmlSignMsXml {
public:
    using TDFeSSLXmlSignMsXml::TDFeSSLXmlSignMsXml;
    QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignMsXmlCapicom"); }
};

} // namespace vorq
