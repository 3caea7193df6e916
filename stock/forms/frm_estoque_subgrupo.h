#pragma once
// The sub-group registration ("Sub-Grupos"): the list and its one-field dialog.
#include "platform/ui/cadastro_lista.h"

// The list frame TFrm_Estoque_SubGrupo; its dialog is TFrm_Estoque_Update_SubGrupo.
zel::ui::CadastroLista* CriarListaSubGrupo(QWidget* parent);
