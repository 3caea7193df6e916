#pragma once
// Converters from the codes the note tables store to the EFD enumerations of block C documents.
// Pure functions; codes outside the listed ones fall to the default of each.
#include "sped/efd/efd_blocos.h"

#include <QString>

namespace TUtil {

// Situation of a document: status "I" voided number; "F" regular or late; "C" cancelled or
// cancelled late; "D" denied; otherwise a purpose 4 gives the complementary ones. Any other
// combination (an empty late flag, say) defines nothing: Atual comes back unchanged.
TVorqCodSit GetSituacao(const QString& Status, const QString& Extemporanea, int Finalidade, TVorqCodSit Atual);
// 2 third party, anything else own issue.
TVorqIndEmit GetIndicadorEmitente(int TipoNF);
// 0 and 2 entry, anything else exit.
TVorqIndOper GetIndicadorOperacao(int TipoNF);
// The IPI situation of an entry as the buyer books it: the EFD takes on entries the entry codes
// (00 to 49) alone, and a supplier's note carries the supplier's exit code, which becomes its
// entry twin (50 taxed -> 00, 51 -> 01, ... 55 -> 05, 99 other exits -> 49). A buyer that takes no
// IPI credit books a taxed entry (50, or 00) as other entries, 49. An entry code, an empty one or
// any other text is kept.
QString CstIpiEntrada(const QString& Cst, bool Credito = true);
// The PIS or COFINS situation of an entry of a buyer that takes no credit of them (the Simples
// Nacional): the supplier's exit code becomes the acquisition without credit of its kind (01 to 03
// taxed -> 70, 04 and 06 at rate zero -> 73, 05 by substitution -> 75, 07 exempt -> 71, 08 without
// incidence -> 74, 09 suspended -> 72, 49 and 99 -> 98). An entry code or any other text is kept.
QString CstPisCofinsEntradaSemCredito(const QString& Cst);
// 0 cash, 1 instalments, anything else other.
TVorqIndPgto GetIndPagamento(int IndPag);
// "S" the document moves goods (mfSim); anything else mfNao.
TVorqIndMovFisica GetMovimentacaoFisica(const QString& Valor);
// 1 to 3 single, two and three phase; anything else none.
TVorqTpLigacao GetTipoLigacao(int Codigo);
// "01" to "14" the tension groups A1 to B4b; anything else none.
TVorqGrupoTensao GetGrupoTensao(const QString& Codigo);

} // namespace TUtil
