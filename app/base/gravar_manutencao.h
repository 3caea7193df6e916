#pragma once
// The save of the newer modal edit dialogs, apart from the dialog.
#include <functional>

namespace zel::db {
class DataSet;
}

// Posts the dataset and runs aposGravar. With tratarTransacao the post, its applyUpdates and
// aposGravar run in one transaction on the dataset's connection (joining the caller's), rolled
// back when any of them fails; the failure is passed on.
void GravarManutencao(zel::db::DataSet& ds, bool tratarTransacao, const std::function<void()>& aposGravar);
