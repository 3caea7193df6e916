#pragma once
// The tick column of the slip grids: an "S"/"N" field drawn as a check box.
#include <QList>

namespace zel::ui { class DBGrid; }

namespace boleto_telas {

void InstalarMarcacao(zel::ui::DBGrid* Grade, int Coluna);

} // namespace boleto_telas

namespace boleto_telas {

// Shows the titles of the given columns in bold.
void TitulosEmNegrito(zel::ui::DBGrid* Grade, const QList<int>& Colunas);

} // namespace boleto_telas
