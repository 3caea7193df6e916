#pragma once
// Tax bases and amounts of an invoice item created from a sales-order item, computed on the values
// about to be inserted (after the item defaults filled its codes and rates): ICMS by CST or CSOSN
// with substitution and the interstate sharing, ISSQN, PIS, COFINS and IPI, in that order.

#include "fiscal/calculo_imposto_item.h"

#include <QVariantMap>

namespace zel::fiscal {

// Only the sharing fields of the context are read (FCalcularICMSUFDestino, FUFOrigem, FUFDestino,
// FTipoNotaFiscal, FDestinoOperacao, FConsumidorFinal, FIndicadorIE).
void CalcularImpostosItemPedido(ItemNotaFiscal& item, const ContextoTributacao& contexto);
// The same on the parameters of the item's insert statement, addressed by column name.
void CalcularImpostosItemPedido(QVariantMap& valores, const ContextoTributacao& contexto);

} // namespace zel::fiscal
