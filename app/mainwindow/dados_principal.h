#pragma once
// What the main window reads from the database when it starts (no screen needed).
#include <QString>

namespace DadosPrincipal {

// Reopens the company list of the shared data module and returns the name ("nome") of the first
// row of "Select * from Empresa"; empty when there is none.
QString CarregarEmpresa();

} // namespace DadosPrincipal
