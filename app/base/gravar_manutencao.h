#pragma once
// The save of the newer modal edit dialogs, apart from the dialog.
#include <functional>

namespace zel::db {
class DataSet;
}

// Posts the dataset and runs aposGravar. With tratarTransacao the post, its applyUpdates and
// aposGravar run as one unit of work on the dataset's connection (joining the caller's), rolled
// back when any of them fails and run again after a deadlock or cluster conflict (so aposGravar
// only writes to the database); a failure that remains is passed on.
void GravarManutencao(zel::db::DataSet& ds, bool tratarTransacao, const std::function<void()>& aposGravar);
