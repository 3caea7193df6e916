#pragma once
// The outside NF-e gateway as the library sees it: the methods of its `util` class. A gateway is
// a shared object that exports `marvessa_util_cria`, returning a new object the library deletes.
// Texts are UTF-8; a failure is thrown as a std::exception whose what() is the message. This
// header uses the standard library only, so a gateway needs nothing else to be built.
#include <string>

namespace tv {

class GatewayUtil {
public:
    virtual ~GatewayUtil() = default;
    virtual std::string AssinarXML(const std::string& arquivo, const std::string& noSerieCertificado,
                                   const std::string& tagUri) = 0;
    virtual bool ValidarXML(const std::string& arquivoXml, const std::string& arquivoSchema) = 0;
    virtual std::string NfeRecepcao(const std::string& noSerieCertificado, const std::string& endereco,
                                    const std::string& arquivoLote, bool trace) = 0;
    virtual std::string NfeRetRecepcao(const std::string& ambiente, const std::string& noSerieCertificado,
                                       const std::string& endereco, const std::string& nRec, bool trace) = 0;
    virtual std::string NfeConsulta(const std::string& ambiente, const std::string& noSerieCertificado,
                                    const std::string& endereco, const std::string& chNFe, bool trace) = 0;
    virtual std::string NfeStatusServico(const std::string& cUF, const std::string& ambiente,
                                         const std::string& noSerieCertificado, const std::string& endereco,
                                         bool trace) = 0;
    virtual std::string NfeCancelamento(const std::string& ambiente, const std::string& noSerieCertificado,
                                        const std::string& endereco, const std::string& arquivoAssinado,
                                        bool trace) = 0;
    virtual std::string NfeInutilizacao(const std::string& noSerieCertificado, const std::string& endereco,
                                        const std::string& arquivoAssinado, bool trace) = 0;
    virtual std::string DistribuicaoNFe(const std::string& chNFe, const std::string& nRec) = 0;
    virtual bool EnviaEmail(const std::string& destinatario, const std::string& assunto,
                            const std::string& mensagem, const std::string& anexo) = 0;
};

} // namespace tv

extern "C" {
// The factory every gateway exports.
typedef tv::GatewayUtil* (*TvCriaGatewayUtil)();
}
#define TV_NOME_FABRICA_GATEWAY "marvessa_util_cria"
