#pragma once
// Packing lists: the issued exit notes to tick, the checks of "Gerar" and the print covering the
// ticked notes. Nothing is stored: the packing list is only its print.
#include "platform/db/dataset.h"
#include "platform/report/documento.h"

#include <QDate>
#include <QString>
#include <functional>

namespace romaneio {

// cdsNotaFiscalRomaneio: SELECIONAR (0/1, kept in memory), NFE_ID, NFE_CFOP, NFE_NNF, PRT_NOME,
// PRT_DOCUMENTO (CNPJ then CPF), NFE_DEMI, NFE_VALOR_TOTAL of the issued ('F') exit notes.
QString SqlNotasRomaneio();
// Clicking a row: SELECIONAR between 0 and 1.
void AlternarSelecao(zel::db::DataSet& notas);
// "Gerar": the checks in order (warnings and a silent abort; foco says which box to focus:
// "data" or "motorista"), then the ticked ids joined with ",".
QString IdsSelecionados(zel::db::DataSet& notas, const QDate& dataEntrega, const QString& motorista);
// The print of those notes with the delivery date and the driver.
zel::report::Documento ImpressaoRomaneio(const QString& codigos, const QString& motorista, const QDate& dataEntrega);
// The print the packing-list screen makes: ImpressaoRomaneio until the reports area installs its
// packing list.
using Impressao = std::function<zel::report::Documento(const QString& codigos, const QString& motorista,
                                                       const QDate& dataEntrega)>;
Impressao& ImpressaoInstalada();

} // namespace romaneio
