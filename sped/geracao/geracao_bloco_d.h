#pragma once
// Fills EFD block D of one month from the fiscal tables: the transport documents (D100 with their
// D190 summaries) and the communication documents (D500 with their D590 summaries). What the
// "Bloco D" button of the generation screen runs.
#include "sped/efd/efd_blocos.h"
#include "sped/geracao/parametros_geracao.h"

#include <functional>
#include <optional>

class TVorqSPEDFiscal;

namespace TUtil {
// The stored freight code as D100's IND_FRT: 0 to 3 the four published ones in order, 9 (no
// transport) no charge; any other code defines nothing.
std::optional<TVorqIndFrt> GetIndicadorFrete(int Codigo);
} // namespace TUtil

// Adds the month's block D records to the writer's block D. AposConsultas runs once both queries
// are open, before any record is made (the screen changes its buttons there, so a failing query
// leaves "Bloco D" to be pressed again). Database and conversion errors leave by exception with
// the records created so far kept.
void GerarBlocoD(TVorqSPEDFiscal& Sped, const TParametrosGeracao& Parametros,
                 const std::function<void()>& AposConsultas = {});
