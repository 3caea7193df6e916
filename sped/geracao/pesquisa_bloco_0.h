#pragma once
// The three reads of block 0 that the fiscal query module lacks: the units (0190), the items
// (0200) and each item's other traded units (0220) of one month. Each returns a new open dataset
// that the caller owns; database errors reach the caller. In a month that starts in February the
// file carries the inventory, so the units and items of every registered product are listed.
#include "platform/db/dataset.h"

#include <QDate>
#include <QString>
#include <memory>

namespace sped {

// UND_NOME (trimmed unit) and UND_DESCRICAO (its registered description, else the unit itself):
// the units of the products of the period's authorised, cancelled and denied notes and of the
// month's E113 and E240 rows, and the units the items were traded in when those become 0220
// records (profiles "A" and "B"), so every unit a 0200 or 0220 names has its 0190.
std::unique_ptr<zel::db::DataSet> GetSpedUnidade(const QString& Perfil, const QDate& DataInicial,
                                                 const QDate& DataFinal);

// PTR_ID, PTR_NOME, PTR_GTIN, PTR_ID_UNIDADE_PRODUTO, PTR_TIPO_ITEM, PTR_NCM, PTR_SGI_ID,
// PTR_S_ICMS_PICMS, by PTR_ID: the products of the authorised notes of models 01/1B/04/55/65, of
// the authorised exit notes of models 02 and 06/28/29 (those only for profiles "A" and "B") and
// of the month's E113 and E240 rows.
std::unique_ptr<zel::db::DataSet> GetSpedProduto(const QString& Perfil, const QDate& DataInicial,
                                                 const QDate& DataFinal);

// NFI_UNIDADE_CONVERSAO (the item's trimmed NFI_UCOM) and NFI_FATOR_CONVERSAO, distinct: the
// units other than its own in which the product was traded in the period, in the notes of
// GetSpedProduto (profiles "A" and "B"; none for "C").
std::unique_ptr<zel::db::DataSet> GetSpedProdutoFatorConversao(int Produto, const QString& Perfil,
                                                               const QDate& DataInicial, const QDate& DataFinal);

} // namespace sped
