#pragma once
// One gateway object per export call: it connects on its first use (attaching to the gateway
// already loaded in the process, else loading it) and lets it go when the call ends. The gateway
// is "registered" when the registry names its shared object under ChaveGateway.
#include "talvorenfe/gateway_util.h"

#include <QString>
#include <memory>

namespace tv {

inline const QString ChaveGateway = QStringLiteral("HKEY_CLASSES_ROOT\\marvessa.util");
inline const QString ValorServidorGateway = QStringLiteral("Servidor");

class Gateway {
public:
    Gateway() = default;
    ~Gateway();
    Gateway(const Gateway&) = delete;
    Gateway& operator=(const Gateway&) = delete;

    // Connects when not yet connected; throws std::runtime_error (Portuguese message) when the
    // class is not registered, the server cannot be loaded or it lacks the interface.
    GatewayUtil& util();

private:
    void* modulo_ = nullptr;
    GatewayUtil* util_ = nullptr;
};

std::string Utf8(const QString& s);
QString DeUtf8(const std::string& s);

} // namespace tv
