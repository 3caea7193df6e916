// A recording stand-in for the outside NF-e gateway, loaded by the library as its gateway.
// Each call appends one line to the file named by TV_GATEWAY_REGISTRO: the method name and its
// arguments joined by "|". Answers: TV_GATEWAY_FALHA_<method> makes the call throw that message;
// TV_GATEWAY_RESPOSTA_<method> is the answer (for the Boolean methods "1" or "0"); otherwise the
// text answer is "ok <method>" and the Boolean one true. AssinarXML copies N.xml to
// assinado/N-assinado.xml beside it, as the real gateway does. ValidarXML writes the text of
// TV_GATEWAY_RETVALIDACAO into the file named by TV_GATEWAY_ARQUIVO_RETVALIDACAO when both are set.
#include "talvorenfe/gateway_util.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

std::string Env(const std::string& nome)
{
    const char* v = std::getenv(nome.c_str());
    return v ? v : "";
}

bool TemEnv(const std::string& nome) { return std::getenv(nome.c_str()) != nullptr; }

void Registra(const std::string& metodo, const std::vector<std::string>& args)
{
    const std::string arquivo = Env("TV_GATEWAY_REGISTRO");
    if (arquivo.empty())
        return;
    std::ofstream f(arquivo, std::ios::app | std::ios::binary);
    f << metodo;
    for (const auto& a : args)
        f << '|' << a;
    f << '\n';
}

std::string Texto(const std::string& metodo, const std::vector<std::string>& args)
{
    Registra(metodo, args);
    if (TemEnv("TV_GATEWAY_FALHA_" + metodo))
        throw std::runtime_error(Env("TV_GATEWAY_FALHA_" + metodo));
    if (TemEnv("TV_GATEWAY_RESPOSTA_" + metodo))
        return Env("TV_GATEWAY_RESPOSTA_" + metodo);
    return "ok " + metodo;
}

bool Booleano(const std::string& metodo, const std::vector<std::string>& args)
{
    Registra(metodo, args);
    if (TemEnv("TV_GATEWAY_FALHA_" + metodo))
        throw std::runtime_error(Env("TV_GATEWAY_FALHA_" + metodo));
    if (TemEnv("TV_GATEWAY_RESPOSTA_" + metodo))
        return Env("TV_GATEWAY_RESPOSTA_" + metodo) == "1";
    return true;
}

const char* Tr(bool b) { return b ? "true" : "false"; }

class GatewayFalso : public tv::GatewayUtil {
public:
    std::string AssinarXML(const std::string& arquivo, const std::string& serie, const std::string& tagUri) override
    {
        const std::string r = Texto("AssinarXML", {arquivo, serie, tagUri});
        namespace fs = std::filesystem;
        const fs::path p(arquivo);
        const fs::path destino = p.parent_path() / "assinado" / (p.stem().string() + "-assinado.xml");
        std::error_code ec;
        fs::copy_file(p, destino, fs::copy_options::overwrite_existing, ec);
        if (ec)
            throw std::runtime_error("Falha ao assinar: " + ec.message());
        return r;
    }
    bool ValidarXML(const std::string& xml, const std::string& schema) override
    {
        const bool r = Booleano("ValidarXML", {xml, schema});
        if (TemEnv("TV_GATEWAY_RETVALIDACAO") && TemEnv("TV_GATEWAY_ARQUIVO_RETVALIDACAO")) {
            std::ofstream f(Env("TV_GATEWAY_ARQUIVO_RETVALIDACAO"), std::ios::binary);
            f << Env("TV_GATEWAY_RETVALIDACAO");
        }
        return r;
    }
    std::string NfeRecepcao(const std::string& s, const std::string& e, const std::string& l, bool t) override
    {
        return Texto("NfeRecepcao", {s, e, l, Tr(t)});
    }
    std::string NfeRetRecepcao(const std::string& a, const std::string& s, const std::string& e,
                               const std::string& n, bool t) override
    {
        return Texto("NfeRetRecepcao", {a, s, e, n, Tr(t)});
    }
    std::string NfeConsulta(const std::string& a, const std::string& s, const std::string& e,
                            const std::string& c, bool t) override
    {
        return Texto("NfeConsulta", {a, s, e, c, Tr(t)});
    }
    std::string NfeStatusServico(const std::string& uf, const std::string& a, const std::string& s,
                                 const std::string& e, bool t) override
    {
        return Texto("NfeStatusServico", {uf, a, s, e, Tr(t)});
    }
    std::string NfeCancelamento(const std::string& a, const std::string& s, const std::string& e,
                                const std::string& arq, bool t) override
    {
        return Texto("NfeCancelamento", {a, s, e, arq, Tr(t)});
    }
    std::string NfeInutilizacao(const std::string& s, const std::string& e, const std::string& arq, bool t) override
    {
        return Texto("NfeInutilizacao", {s, e, arq, Tr(t)});
    }
    std::string DistribuicaoNFe(const std::string& c, const std::string& n) override
    {
        return Texto("DistribuicaoNFe", {c, n});
    }
    bool EnviaEmail(const std::string& d, const std::string& a, const std::string& m, const std::string& x) override
    {
        return Booleano("EnviaEmail", {d, a, m, x});
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) tv::GatewayUtil* marvessa_util_cria()
{
    if (TemEnv("TV_GATEWAY_SEM_UTIL"))
        return nullptr;
    return new GatewayFalso;
}
