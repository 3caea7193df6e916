#pragma once
// "Configuração de CFOP de Correspondência em Notas Fiscais de Entrada": one row of
// PARAMETRO_CFOP_CORRESPONDENCIA (the configuration data module's dataset, in insert or edit when
// shown). Both CFOPs are required; a second rule for one "CFOP De", a rule onto itself, one that
// does not take an exit CFOP to the entry CFOP of its origin and a "CFOP Para" that is not a
// registered CFOP are refused.
#include "app/base/forms/frm_manutencao_base.h"

class TfrmManutencaoConfiguracaoCFOPCorrespondencia : public TfrmManutencaoBase {
    Q_OBJECT
public:
    explicit TfrmManutencaoConfiguracaoCFOPCorrespondencia(QWidget* parent = nullptr);

protected:
    void AntesSalvar() override;
};
