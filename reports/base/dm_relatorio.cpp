#include "reports/base/dm_relatorio.h"

namespace relatorios {

namespace {
std::unique_ptr<TDMRelatorio>& instancia()
{
    static std::unique_ptr<TDMRelatorio> i;
    return i;
}
} // namespace

TDMRelatorio::TDMRelatorio() : cdsEmpresa(std::make_unique<zel::db::DataSet>())
{
    cdsEmpresa->setSql(QStringLiteral("SELECT * FROM V_EMPRESA"));
}

TDMRelatorio::~TDMRelatorio() = default;

TDMRelatorio& DMRelatorio()
{
    if (!instancia())
        instancia() = std::make_unique<TDMRelatorio>();
    return *instancia();
}

void DestruirDMRelatorio() { instancia().reset(); }

} // namespace relatorios
