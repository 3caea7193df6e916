#pragma once
// The budget header list ("Orçamento Geral"): every budget by name with its year, "Novo" and
// "Editar" in the edit dialog "Cadastro de Orçamento Geral" (name and year required), no delete.
#include "platform/ui/cadastro_lista.h"

#include <QDialog>

class TFrm_Programacao_OrcamentoGeral : public zel::ui::CadastroLista {
    Q_OBJECT
public:
    explicit TFrm_Programacao_OrcamentoGeral(QWidget* AOwner = nullptr);
    // The protocol's set-up: connect, read the budgets again.
    void Iniciar() { Inicializar(); }
};
