// Answers of the tax authority and stored event/voiding files come from outside: every reader
// and the distribution unpacking either read them or report an error; never a crash.
#include "nfe_services/evento_nfe.h"
#include "nfe_services/mensagens.h"
#include "nfe_services/ret_dist_dfe_int.h"
#include "nfe_services/retornos.h"
#include "nfe_services/retornos_extra.h"

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

template <class T>
void Ler(const QString& texto, bool (T::*metodo)())
{
    T leitor;
    leitor.Leitor.Arquivo = texto;
    (leitor.*metodo)();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    using namespace vorq;
    Ler(texto, &TRetConsStatServ::LerXml);
    Ler(texto, &TretEnvNFe::LerXml);
    Ler(texto, &TRetConsReciNFe::LerXML);
    Ler(texto, &TRetConsSitNFe::LerXml);
    Ler(texto, &TRetInutNFe::LerXml);
    Ler(texto, &TRetEventoNFe::LerXml);
    Ler(texto, &TRetConsCad::LerXML);
    Ler(texto, &TRetConsNFeDest::LerXml);
    Ler(texto, &TRetDownloadNFe::LerXml);
    Ler(texto, &TRetAdmCSCNFCe::LerXml);
    try {
        Ler(texto, &dist::TRetDistDFeInt::LerXml);
    } catch (const std::exception&) {
    }
    try {
        TinutNFe inut;
        inut.LerXMLFromString(texto);
        TEventoNFe ev;
        ev.LerXMLFromString(texto);
    } catch (const std::exception&) {
    }
    return 0;
}
