#pragma once
// The checks a note of the older model passes before it is sent or printed, and the NF-e built
// from it. Both read the note as the send form loaded it into TDM_NF_20 (header, items,
// instalments, party, carrier, trailers and observations) and the company and NF parameters of
// the global object.
#include <QString>

class TDM_NF_20;
namespace vorq { class TVorqNFe; }

namespace nf20 {
// The checks in order; the first that fails shows its message and gives false. An empty
// historico of a note that moves finance becomes "NF" (posted with the send's next header write).
// An unset payment form, freight kind or carrier counts as unfilled.
bool ValidaNF(TDM_NF_20& dm);
// An exit note whose operation updates stock: every item whose product moves stock must have its
// quantity in stock, the items of one product together. An error gives false without a message.
bool VerificaEstoqueNF(TDM_NF_20& dm);
bool TemSaldoEstoque(qint64 idProduto, double quantidade);
// Reopens CDS_EnviaNota_GetProduto for a product, the company's state and a party.
void BuscaProdutoNF(TDM_NF_20& dm, qint64 idProduto, const QString& ufEmpresa, qint64 idCliente);
// Clears the component's notes and adds the loaded note; raises on a value that does not convert
// (model, series, a declaration's date, a tax code without a layout code) and on an item whose
// product has no taxation for the party's state. The access key's numeric code is drawn at random
// by the writer unless the note's stored key is its own; the send stores the key it signs. An entry
// note is written as an entry (tpNF 0).
void MontaNF(TDM_NF_20& dm, vorq::TVorqNFe& componente);
} // namespace nf20
