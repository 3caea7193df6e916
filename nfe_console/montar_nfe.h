#pragma once
// The NF-e document built from a stored note: the note row, its items and companions, read through
// the fiscal data module, become one TNFe ready to be signed, validated, written and sent. Used by
// the transmission, the preview, the XML and TXT files and the EPEC event of the console.
class TNFe;
namespace vorq {
class TNotasFiscais;
}

// The two console choices the document depends on: the radio groups' item indexes.
struct OpcoesMontarNFe {
    int TipoAmbiente = 0;   // rgTipoAmb: 0 produção, other homologação
    int TipoDanfe = 0;      // rgTipoDanfe: 0 retrato, 1 paisagem
};

// Adds one note to Notas (which the caller has emptied) and fills it from the note Identificador.
// The note is checked first (TDMManutencaoFiscal::ValidacaoNotaFiscal): a failed check shows its
// warning and aborts before anything is added. Other failures reach the caller; the partly filled
// document then stays in the collection until the caller clears it.
void MontarNFe(vorq::TNotasFiscais& Notas, int Identificador, const OpcoesMontarNFe& Opcoes);

// The same into a document of the caller's (the document is filled over its current values).
void MontarNFe(TNFe& NFe, int Identificador, const OpcoesMontarNFe& Opcoes);
