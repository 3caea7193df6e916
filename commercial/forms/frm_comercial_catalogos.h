#pragma once
// The commercial catalogues of order/quote classifications and payment conditions: list frames
// with "Novo", "Editar", "Atualizar" (no delete) and their edit dialogs.
#include "platform/ui/cadastro_lista.h"

#include <QDialog>

zel::ui::CadastroLista* CriarListaClassificacao(QWidget* parent);   // "Classificação Comercial"
zel::ui::CadastroLista* CriarListaCondicao(QWidget* parent);        // "Condição de Pagamento"
