#pragma once
// Maintenance routines that fill product columns from the NCM table and the technical sheets
// from the products. One statement per row, no transaction: a failure stops at that row and
// keeps the rows already updated.
namespace RotinasManutencao {

// "NCM Produtos": cod_ncm and desc_ncm of products still without them, from nf_ncm.
int AtualizaNCM();
// "Aliq Produto Tranp Fiscal": aliq_total_imposto of each product without it, from its NCM's
// national rate (origin 0, 3, 4, 5) or import rate (any other origin); a product that has a
// rate keeps it.
int AtualizaAliqTransparencia();
// "Ficha Técnica Mat. Prima": name, unit, bar code and costs of each technical-sheet row still
// without a name, from the product and its latest stock movement (total = the row's quantity ×
// that cost).
int AtualizaFichaTecnica();

} // namespace RotinasManutencao
