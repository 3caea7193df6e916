#pragma once
// "Grade": the list of colour/size grids; "Novo" and "Editar" open the grid dialog.
#include "platform/ui/cadastro_lista.h"

// The list frame TFrm_Categorias_Grade, on the stock data module's cdsGrade.
zel::ui::CadastroLista* CriarListaGrade(QWidget* parent);
