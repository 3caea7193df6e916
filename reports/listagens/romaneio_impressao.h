#pragma once
// The packing-list print (TfrmRelatorioImpressaoRomaneio): the company header with the delivery
// date and the driver, one block per recipient of the chosen invoices with their numbers and a
// place to sign, then the products to load with the quantity summed over those invoices.
#include "platform/report/documento.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace relatorios::listagens {

// cdsNotaFiscalRomaneio: one row per recipient of the invoices whose ids are joined with commas
// in codigos (each id bound on its own; text that is no number is no invoice), by name, with
// NUMERO_NF = the recipient's invoice numbers "000015,000016".
QList<QVariantMap> DestinatariosRomaneio(const QString& codigos);
// cdsNotaFiscalRomaneioItem: one row per product with QUANTIDADE summed, by name.
QList<QVariantMap> ItensRomaneio(const QString& codigos);
// Executar: the packing list laid out (A4 portrait).
zel::report::Documento ImprimirRomaneio(const QString& codigos, const QDate& dataEntrega, const QString& motorista);

// Makes the packing-list screen of the commercial area print this packing list.
void InstalarRomaneio();

}  // namespace relatorios::listagens
