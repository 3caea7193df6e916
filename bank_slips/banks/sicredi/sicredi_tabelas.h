#pragma once
// Sicredi's two-digit occurrence codes and reason texts. Every conversion depends on the layout
// of the file in hand: some codes mean one thing in CNAB 240 and another in CNAB 400.
#include <QString>

#include <optional>

#include "bank_slips/vorq_tipos.h"

namespace vorq::sicredi {

// The layout's type of a code; toRetornoOutrasOcorrencias for a code the layout does not have.
TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo);
// Two digits; "02" for a type the layout has no code for.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The text of the type's code; empty when that code has none.
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The text of a reason code read with an occurrence of the given type. Where the bank's table
// reads the code as a number and it is none, raises EVorqBoleto ("'XX' não é um valor inteiro
// válido"); unlisted codes give the code followed by the layout's "other reasons" text.
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, const QString& codigo, TVorqLayoutRemessa layout);

// A reason code read as an integer (leading blanks and a sign allowed); empty when it is none.
std::optional<int> ComoNumero(const QString& codigo);
// The same, raising EVorqBoleto when it is none.
int NumeroEstrito(const QString& codigo);

} // namespace vorq::sicredi
