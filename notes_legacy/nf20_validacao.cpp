#include "notes_legacy/nf20_validacao.h"

#include <stdexcept>

// Placeholder bodies until the checks and the builder land.
namespace nf20 {
bool ValidaNF(TDM_NF_20&) { throw std::runtime_error("ValidaNF indisponível"); }
bool VerificaEstoqueNF(TDM_NF_20&) { throw std::runtime_error("VerificaEstoqueNF indisponível"); }
bool TemSaldoEstoque(qint64, double) { throw std::runtime_error("TemSaldoEstoque indisponível"); }
void BuscaProdutoNF(TDM_NF_20&, qint64, const QString&, qint64) { throw std::runtime_error("BuscaProdutoNF indisponível"); }
void MontaNF(TDM_NF_20&, vorq::TVorqNFe&) { throw std::runtime_error("MontaNF indisponível"); }
} // namespace nf20
