#pragma once
// Notes from sales orders: TDMManutencaoFiscal::InserirNF, InserirNFItens and
// GetNotaFiscalUltimoItem (dm_manutencao_fiscal.h) write them; the order import of the commercial
// area reaches them through what this installs.

namespace zel::fiscal {

// Makes the commercial order import write its notes through the fiscal data module. Called by the
// fiscal area's registration at start-up.
void InstalarNotasPedido();

} // namespace zel::fiscal
