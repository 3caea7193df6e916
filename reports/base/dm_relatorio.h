#pragma once
// The report data module: the company row every report header reads (V_EMPRESA), alive for the
// whole run on the shared connection.
#include "platform/db/dataset.h"

#include <memory>

namespace relatorios {

class TDMRelatorio {
public:
    TDMRelatorio();
    ~TDMRelatorio();
    // "SELECT * FROM V_EMPRESA"; reopened by every report header.
    std::unique_ptr<zel::db::DataSet> cdsEmpresa;
};

TDMRelatorio& DMRelatorio();
// Releases the module (tests, between databases).
void DestruirDMRelatorio();

} // namespace relatorios
