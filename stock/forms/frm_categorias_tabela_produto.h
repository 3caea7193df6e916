#pragma once
// "Tabela de Produto": the list of product tables; "Novo" and "Editar" open the table dialog.
#include "platform/ui/cadastro_lista.h"

// The list frame TFrm_Categorias_Tabela_Produto, on the stock data module's cdsTabelaProduto.
zel::ui::CadastroLista* CriarListaTabelaProduto(QWidget* parent);
