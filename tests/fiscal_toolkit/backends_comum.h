#pragma once
// Helpers shared by the toolkit test files (back ends, SSL, web services).
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <QString>
#include <functional>

namespace backends {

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

} // namespace backends
