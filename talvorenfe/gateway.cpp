#include "talvorenfe/gateway.h"

#include "platform/settings/registro.h"

#include <dlfcn.h>
#include <stdexcept>

namespace tv {

std::string Utf8(const QString& s) { return s.toStdString(); }
QString DeUtf8(const std::string& s) { return QString::fromStdString(s); }

Gateway::~Gateway()
{
    delete util_;
    if (modulo_)
        dlclose(modulo_);
}

GatewayUtil& Gateway::util()
{
    if (util_)
        return *util_;
    const QString caminho = zel::settings::Registro().leTexto(ChaveGateway, ValorServidorGateway).trimmed();
    if (caminho.isEmpty())
        throw std::runtime_error("Classe não registrada.");
    const QByteArray nativo = caminho.toLocal8Bit();
    // A gateway already running in the process is used as it is; otherwise it is loaded.
    modulo_ = dlopen(nativo.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!modulo_)
        modulo_ = dlopen(nativo.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!modulo_) {
        const char* erro = dlerror();
        throw std::runtime_error(std::string("Não foi possível iniciar o servidor do gateway: ")
                                 + (erro ? erro : "desconhecido") + ".");
    }
    auto cria = reinterpret_cast<TvCriaGatewayUtil>(dlsym(modulo_, TV_NOME_FABRICA_GATEWAY));
    GatewayUtil* u = cria ? cria() : nullptr;
    if (!u)
        throw std::runtime_error("Interface não suportada (_util).");
    util_ = u;
    return *util_;
}

} // namespace tv
