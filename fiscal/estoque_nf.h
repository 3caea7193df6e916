#pragma once
// Stock posting of a note's items (through the stock module's one posting routine) and the
// automatic batch choice for the items of open exit notes, earliest expiry first.
#include <QDateTime>
#include <QString>
#include <memory>

namespace zel::db {
class Connection;
class DataSet;
}

namespace zel::fiscal {

// Posts the stock of note CodigoNotaFiscal from its items flagged for stock: one movement per item,
// one per batch row of a batch-controlled item, and for exit notes one per kit component. Runs in
// the caller's unit of work when there is one; errors reach the caller.
void AtualizarEstoque(int CodigoNotaFiscal);
void AtualizarEstoque(int CodigoNotaFiscal, zel::db::Connection& c);

// One movement of a note: tipo "Saida" or "Entrada"; Composicao "N" for a note item (valued from
// the item of an authorised note), "S" for a kit component (valued at its cost price); Cor and
// Tamanho -1 when none; Lote empty and dates/price 0 when no batch applies. Returns its id.
int BaixaEstoqueItem(int id_produto, const QString& tipo, const QString& numero_nota, int id_cliefor,
                     double saida_fisico, double entrada_fisico, int IdNotaFiscal, int IdNotaFiscalItem, int Cor,
                     int Tamanho, const QString& Composicao, const QString& Lote, const QDateTime& DataVencimento,
                     const QDateTime& DataFabricacao, double Preco);

// The note's items with NFI_ATUALIZAR_ESTOQUE = 'S', joined to their note and product, with
// VALOR_UNITARIO (item total / quantity). The caller owns the result.
std::unique_ptr<zel::db::DataSet> GetNFItens(int CodigoNotaFiscal);
// The batch rows of one item: NFL_LOTE, NFL_QUANTIDADE, NFL_DATA_VENCIMENTO, NFL_DATA_FABRICACAO,
// NFL_PRECO_MAXIMO.
std::unique_ptr<zel::db::DataSet> GetNotaFiscalItemLote(int Codigo);
// Items of note Codigo whose product is batch-controlled and that have no batch row yet.
std::unique_ptr<zel::db::DataSet> GetNotaFiscalLote(int Codigo);
// One NOTA_FISCAL_ITEM row by NFI_ID.
std::unique_ptr<zel::db::DataSet> GetNotaFiscalItem(int Codigo);
// The product's batches (lote, entrada, saida, reservado, vencimento), earliest expiry first;
// reservations of the item's own batch rows left out.
std::unique_ptr<zel::db::DataSet> GetNotaFiscalLoteAbertos(int CodigoNotaFiscalItem, int CodigoProduto);
// VENCIMENTO, FABRICACAO, PRECO of a batch: from an authorised product-entry note's batch row, else
// from an entry movement of the batch.
std::unique_ptr<zel::db::DataSet> GetLoteDetalhes(const QString& Lote, int IdProduto);

// Batches for every batch-controlled item of the note that has none yet, each for its NFI_QCOM;
// runs in the caller's unit when there is one.
void GerarLoteNotaFiscal(int CodigoNotaFiscal);
// Batches for one item, earliest expiry first, until Quantidade is covered (what the batches do not
// cover stays unallocated). Transacao: a unit of work of its own, whose failure shows "Não foi
// possível atualizar a geração do lote de envio. Motivo: ..." and aborts silently.
void GerarLoteNotaFiscalItem(int CodigoNotaFiscalItem, double Quantidade, bool Transacao);

} // namespace zel::fiscal
