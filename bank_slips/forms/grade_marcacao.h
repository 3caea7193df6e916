#pragma once
// The tick column of the slip grids: an "S"/"N" field drawn as a check box.
namespace zel::ui { class DBGrid; }

namespace boleto_telas {

void InstalarMarcacao(zel::ui::DBGrid* Grade, int Coluna);

} // namespace boleto_telas
