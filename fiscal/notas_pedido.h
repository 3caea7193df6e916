#pragma once
// Notes from sales orders: TDMManutencaoFiscal::InserirNF and InserirNFItensPedido
// (dm_manutencao_fiscal.h) write them; the order import of the commercial area reaches them
// through what this installs.

#include <memory>

namespace zel::db {
class DataSet;
}

namespace zel::fiscal {

// Refuses (a warning, then a silent abort) to make a note from an order while the NF parameters
// lack what the note's header takes from them: model, series, CFOP (registered), operation type
// and emission type; and, with conferirCFOP, a CFOP that is not registered (InserirNF can ask it
// with its own reading instead).
void ConferirParametrosNotaPedido(const zel::db::DataSet& par, bool conferirCFOP = true);

// The NF parameters rows as GetParametros reads them, each with what InserirNF reads of order
// CodigoVenda (its LinhaVenda: the order's columns, zel_cfop and zel_numera for the row's CFOP and
// model), in one reading.
std::unique_ptr<zel::db::DataSet> LerParametrosComVenda(int CodigoVenda);

// Makes the commercial order import write its notes through the fiscal data module. Called by the
// fiscal area's registration at start-up.
void InstalarNotasPedido();

} // namespace zel::fiscal
