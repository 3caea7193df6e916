#pragma once
// Fills EFD block 0 of one month from the fiscal tables: the company (0000, 0001, 0005), the
// accountant (0100), the participants (0150), units (0190), items (0200) and their other traded
// units (0220). What the "Bloco 0" button of the generation screen runs.
#include "sped/geracao/parametros_geracao.h"

#include <QString>

class TVorqSPEDFiscal;

// The screen's choices that go into 0000.
struct TOpcoesBloco0 {
    QString VersaoLayout = QStringLiteral("011");  // "Versão do Layout", "001" to "011"
    int Finalidade = 0;                            // index of "Finalidade do Arquivo"
    int Atividade = 0;                             // index of "Tipo de Atividade"
};

// Sets 0000, 0001, 0005 and 0100 and adds the participants, units and items the lists do not hold
// yet (records left from an earlier call are not repeated). Database and conversion errors leave
// by exception with the records created so far kept.
void GerarBloco0(TVorqSPEDFiscal& Sped, const TParametrosGeracao& Parametros, const TOpcoesBloco0& Opcoes);
