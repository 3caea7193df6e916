// ImprimirDanfe (ordinal 13): prints the DANFE of an authorised NF-e file.
#include "talvorenfe/talvorenfe.h"

#include "talvorenfe/exportacao.h"

using namespace tv;

extern "C" TvBooleano ImprimirDanfe(const unsigned char* arquivoXml, const unsigned char* arquivoPdf,
                                    int32_t tipoSaida, TvBooleano formularioSeguranca)
{
    return Booleano(false);
}
