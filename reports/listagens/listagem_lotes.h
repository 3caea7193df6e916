#pragma once
// The batch reports of the "Relatório" page: the balance of each batch of the batch-controlled
// products (entries - exits - quantities reserved on open exit invoices) and the traceability of
// one batch (per product, its entries of the batch followed once by that lot's exits).
#include "reports/listagens/listagem_base.h"

#include <QDate>
#include <QString>

namespace relatorios::listagens {

struct CriteriosLote {
    QString codigoProduto;           // the product box's text (empty: every product)
    int FCodigoProduto = -1;         // the id the picker chose
    bool somenteComEstoque = true;   // "Exibir somente com estoque"
    QDate inicial, final;            // expiry period; used only when both are filled
};

QString SqlRastreabilidadeLote();
FiltroListagem FiltrarLote(const CriteriosLote& c);
// The rows of cdsRastreabilidadeLote with quantidade = entrada - saida - reservado, by expiry.
QList<QVariantMap> SaldoLotes(const CriteriosLote& c);
// "Relatório de Lotes".
rp::Documento ImprimirLotes(const CriteriosLote& c);

// The entries (entrada) or exits (saida) of a batch, with product (id_produto), invoice and
// party, by date.
QList<QVariantMap> MovimentosLote(const QString& lote, bool entradas);
// "Relatório de Rastreabilidade".
rp::Documento ImprimirRastreabilidade(const QString& lote);

}  // namespace relatorios::listagens
