#pragma once
// Banco do Brasil's two-digit occurrence codes and their texts, and the reason texts of a return.
// The CNAB 240 and CNAB 400 returns share some codes and give others their own meaning: a code is
// looked up in its layout's table first, then in the common one.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq { class TVorqTitulo; }

namespace vorq::banco_brasil {

// An unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo);
// Two digits; "02" for a type the bank has no code of its own for.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The text of the type's code in the layout; empty when the layout lists no text for it.
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The reason text for an occurrence type; empty when the pair is listed nowhere.
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo, TVorqLayoutRemessa layout);

// The CNAB 240 remittance codes, which Banco da Amazônia's layout takes from this bank too.
// Movement code of an occurrence; "01" (entry) for any other.
QString CodigoMovimento240(TVorqTipoOcorrencia tipo);
// Species code of segment P ("DM" is "02", ...); a species without a code goes as it is.
QString CodigoEspecie240(const QString& especie);
// Issue and distribution code of segment P.
QString CodigoEmissao240(TVorqResponEmissao emissao);
// Whole days from the due date to a later protest date; 0 when there is none. Two digits hold
// the term: a longer one would be cut into another one, so it is refused naming the bank.
int DiasProtesto(const TVorqTitulo& titulo, const QString& banco);
// Protest code and days of segment P for that term: "1"/"2" with the days, or "3" and "00".
struct Protesto240 {
    QString codigo, dias;
};
Protesto240 ProtestoSegmentoP(int dias);

} // namespace vorq::banco_brasil
