#pragma once
// Maintenance routines that fill product columns from the NCM table and the technical sheets
// from the products. One statement per row, no transaction: a failure stops at that row and
// keeps the rows already updated.
namespace RotinasManutencao {

// "NCM Produtos": cod_ncm and desc_ncm of products still without them, from nf_ncm.
int AtualizaNCM();
// "Aliq Produto Tranp Fiscal": aliq_total_imposto of products without it, from the NCM's
// national rate (origin 0, 3, 4, 5) or import rate (any other origin).
int AtualizaAliqTransparencia();
// "Ficha Técnica Mat. Prima": name, unit, bar code and costs of technical-sheet materials
// still without a name, from the product and its latest stock movement.
int AtualizaFichaTecnica();

} // namespace RotinasManutencao
