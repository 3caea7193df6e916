#pragma once
// Fills EFD block H of one month: outside February only H001 without data; in February the
// inventory of 31 December of the year before (H005 with one H010 per registered product, those
// without stock included), valued at each product's cost price. What the "Bloco H" button of the
// generation screen runs.
#include "sped/geracao/parametros_geracao.h"

#include <QDate>

class TVorqSPEDFiscal;

// The date of the inventory a period starting at DataInicial carries: 31 December of the year
// before.
QDate DataInventario(const QDate& DataInicial);

// Sets the writer's block H. Database and conversion errors leave by exception with the records
// created so far kept.
void GerarBlocoH(TVorqSPEDFiscal& Sped, const TParametrosGeracao& Parametros);
