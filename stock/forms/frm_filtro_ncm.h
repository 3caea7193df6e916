#pragma once
// The NCM picker the product form opens: nf_ncm codes searched by code or description; hands
// back the row's id and code.
#include "registrations/parties/forms/frm_filtro_clifor.h"

class TFrm_Filtro_NCM : public TFrm_Filtro_Base {
    Q_OBJECT
public:
    explicit TFrm_Filtro_NCM(QWidget* parent = nullptr);
    // Opens on the NCM whose id is codigo (empty or unknown: an empty list).
    TFiltro ShowForm(const QString& codigo);
    void Btn_PesquisarClick() override;
};
