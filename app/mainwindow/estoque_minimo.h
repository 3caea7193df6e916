#pragma once
// The products outside their minimum or maximum stock, read at start for the warning window.
#include "platform/db/dataset.h"

class TEstoqueMinimo {
public:
    TEstoqueMinimo();
    // Below the minimum: a minimum other than 0 (null as 0) above the balance (null as 0).
    zel::db::DataSet CDS_Estoque_Minimo;
    // Above the maximum: a maximum other than 0 below the balance.
    zel::db::DataSet CDS_Estoque_Maximo;

    // Closes and reopens both lists; true when either has a row.
    bool reabrir();
};
