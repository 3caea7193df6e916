// The spreadsheet reader of the tax-transparency import on any bytes: a grid within the bounds
// or a clear error; never a crash.
#include "notes_legacy/transparencia/leitor_xlsx.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray entrada(reinterpret_cast<const char*>(data), qsizetype(size));
    LimitesXlsx limites;
    limites.parte = 1024 * 1024;
    limites.celulas = 64 * 1024;
    try {
        const PlanilhaXlsx p = LerPrimeiraPlanilha(entrada, limites);
        if (qint64(p.linhas) * p.colunas > limites.celulas || p.celulas.size() != p.linhas)
            __builtin_trap();  // the bound was not kept
    } catch (const ErroXlsx&) {
    }
    return 0;
}
