#pragma once
// The sales-order print: company heading, order data, the items (with their grid cells) and the
// totals, laid out on the report engine.
#include "platform/report/documento.h"

#include <QString>
#include <functional>

namespace pedido {

// The print of order `codigo`; throws ErroRelatorio "Pedido não encontrado." for an unknown id.
zel::report::Documento ImpressaoVenda(int codigo);
// The report area installs its order print here ("Relatório - Impressão de Pedido"); while nothing
// is installed ImpressaoVenda lays out the print above.
std::function<zel::report::Documento(int codigo)>& ImpressaoVendaRelatorio();

// The e-mail of the order: the customer's e-mail and the PDF folder are required (the messages of
// the order list); the subject is "Venda/Pedido: " + the id as eight digits. Answers the PDF
// written; the caller sends it. Throws SilentAbort after a refusal.
struct EmailVenda {
    QString destinatario, copiaOculta, assunto, corpo, arquivoPdf;
};
EmailVenda PrepararEmailVenda(int codigo);

} // namespace pedido
