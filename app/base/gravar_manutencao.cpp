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
    // One unit of work: run again as a whole after a deadlock or cluster conflict, with the
    // dataset put back as it was; AposGravar writes belong to the same save.
    zel::db::runUnit(ds.connection(), [&] {
        ds.post();
        ds.applyUpdates();
        if (aposGravar)
            aposGravar();
    });
}
