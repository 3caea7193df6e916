#pragma once
// "Cadastro Parcelas": one instalment of the working copy, bound to its current row (the caller
// puts the row in insert or edit state before showing it).
#include "platform/db/dataset.h"
#include "platform/ui/cadastro_dialogo.h"

class TFrm_Estoque_Mp_Update_Parcelas : public zel::ui::CadastroDialogo {
    Q_OBJECT
public:
    // parcelas: CDS_Temp_Parcelas; documentos: the document types (id, nome).
    TFrm_Estoque_Mp_Update_Parcelas(zel::db::DataSet* parcelas, zel::db::DataSet* documentos,
                                    QWidget* parent = nullptr);

    // The required fields, then the chosen document type's name copied into nome_doc.
    bool Validar() override;
};
