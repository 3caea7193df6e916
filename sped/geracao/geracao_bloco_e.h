#pragma once
// Fills EFD block E of one month: the ICMS assessment (E100/E110 from the month's sums, with the
// adjustments, processes, documents and obligations kept by the assessment editors), ICMS-ST per
// state (E200/E210 to E250) and, for an industrial company, IPI (E500 to E530). What the "Bloco E"
// button of the generation screen runs. The balance rules are pure functions so that the
// assessment shown on screen and the file agree on them.
#include "platform/text/moeda.h"
#include "sped/efd/efd_blocos.h"
#include "sped/geracao/parametros_geracao.h"

#include <QDate>
#include <QStringList>
#include <optional>

class TDMPesquisaFiscal;
class TVorqSPEDFiscal;
class TRegistroE110;
class TRegistroE210;
class TRegistroE520;

namespace TUtil {
// 0 SEFAZ, 1 federal court, 2 state court, 3 SECEX/RFB, 9 others; any other origin defines nothing.
std::optional<TVorqOrigemProcesso> GetOrigemProcesso(int Codigo);
// 0 debit, anything else credit.
TVorqTipoAjuste GetTipoAjuste(int Codigo);
// 0 court process, 1 administrative process, 2 PER/DCOMP, anything else others.
TVorqOrigemDocto GetOrigemDocto(int Codigo);
} // namespace TUtil

// E110's balances from its sums (VL_TOT_DEBITOS ... VL_SLD_CREDOR_ANT and VL_TOT_DED already set):
// VL_SLD_APURADO, VL_SLD_CREDOR_TRANSPORTAR and VL_ICMS_RECOLHER. Deductions beyond the balance
// due leave nothing to pay and are carried on top of the credit balance, never in its place (the
// assessment screen shows the same figures).
void CalculaSaldosE110(TRegistroE110& r);
// E210's balances from its sums (VL_DEDUCOES_ST already set): VL_SLD_DEV_ANT_ST,
// VL_SLD_CRED_ST_TRANSPORTAR and VL_ICMS_RECOL_ST (never below 0: deductions beyond the balance
// due are carried on top of the ST credit balance).
void CalculaSaldosE210(TRegistroE210& r);
// E520's balances from its five sums: VL_SC_IPI and VL_SD_IPI.
void CalculaSaldosE520(TRegistroE520& r);

// The participants whose ST notes of the period are in no state's assessment (they have no state
// in the register), one text each for the user: who, and how much ST is left out.
QStringList ParticipantesSemUF(TDMPesquisaFiscal& dm, const QDate& DataInicial, const QDate& DataFinal);

// Adds the month's block E records to the writer's block E. The IPI records are made only when
// block 0's 0000 holds the industrial activity. The participants without a state are reported
// through the writer's error event (ParticipantesSemUF). Database and conversion errors leave by exception
// with the records created so far kept.
void GerarBlocoE(TVorqSPEDFiscal& Sped, const TParametrosGeracao& Parametros);
