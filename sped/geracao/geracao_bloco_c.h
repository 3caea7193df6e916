#pragma once
// Fills EFD block C of one month from the fiscal tables: the goods documents (C100 with C170 and
// C190), the sales-note summaries (C300 tree, profiles B and C) or the sales notes (C350 tree,
// profile A), and the energy, water and gas bills (C500 with C510 and C590). What the "Bloco C"
// button of the generation screen runs.
#include "sped/geracao/parametros_geracao.h"

class TVorqSPEDFiscal;

// Adds the month's block C records to the writer's block C (records left from an earlier call
// stay). After each document of the C100 query Parametros.AposDocumentoC100 runs (the concurrent
// mode writes its batches there); with Parametros.DocumentosPorLote the documents, their items and
// totals are read batch by batch (only the month's document ids held) instead of for the whole
// month, the next batches read ahead on sessions of their own while one is filled. Database and
// conversion errors leave by exception with the records created so far kept; an exception from
// AposDocumentoC100 passes through the same way, the reading stopped.
void GerarBlocoC(TVorqSPEDFiscal& Sped, const TParametrosGeracao& Parametros);
