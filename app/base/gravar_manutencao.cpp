#include "app/base/gravar_manutencao.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"

void GravarManutencao(zel::db::DataSet& ds, bool tratarTransacao, const std::function<void()>& aposGravar)
{
    if (!tratarTransacao) {
        ds.post();
        if (aposGravar)
            aposGravar();
        return;
    }
    auto& c = ds.connection();
    c.beginTransaction();
    try {
        ds.post();
        ds.applyUpdates();
        if (aposGravar)
            aposGravar();
    } catch (...) {
        c.rollback();
        throw;
    }
    c.commit();
}
