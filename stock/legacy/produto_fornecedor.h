#pragma once
// Products per supplier (CPPROFOR): how each item is bought from one supplier. The record is
// opened by its key (supplier, item kind, item code), created when new, and saved with its
// creation or change date.
#include "platform/db/dataset.h"

#include <QString>

namespace estoque::legado {

// The supplier's name (empresa) for a typed id; empty when the id is not a number or no
// supplier has it.
QString EmpresaFornecedor(const QString& id);

struct ProdutoCodigo {
    bool found = false;
    QString codigo, nome, unidade;
};
// The product whose code is the typed text.
ProdutoCodigo ProdutoPorCodigo(const QString& codigo);

// Opens ds (a write-back dataset over CPPROFOR with its three key columns) on the key: an
// existing record is put in edit state (true), a new one appended with the key filled (false).
bool AbrirProdutoFornecedor(zel::db::DataSet& ds, int fornecedor, const QString& tipo, const QString& material);
// DATA_CAD (new) or DATA_ALT (existing) := today, then posts and applies.
void GravarProdutoFornecedor(zel::db::DataSet& ds);
// Deletes the current record and applies.
void ExcluirProdutoFornecedor(zel::db::DataSet& ds);
// A write-back dataset over CPPROFOR keyed by supplier, kind and code.
void ConfigurarProdutoFornecedor(zel::db::DataSet& ds);

} // namespace estoque::legado
