#pragma once
// Installs the production module's prints and the dialogs its lists open.
void RegistrarProducao();
