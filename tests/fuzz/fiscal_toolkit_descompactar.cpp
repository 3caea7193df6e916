// Decompression of outside data (distribution documents, downloads): any input either
// decompresses within the bound or raises a clear error; never a crash.
#include "fiscal_toolkit/util/vorq_util.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray entrada(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QByteArray saida = VorqUtil::DescompactarTexto(entrada, 1024 * 1024);
        if (saida.size() > 1024 * 1024)
            __builtin_trap();  // the bound was not kept
        VorqUtil::DecodificarUTF8(saida);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
