#pragma once
// "Notas Fiscais Referenciadas": one referenced document of the note (NOTA_FISCAL_REFERENCIADA),
// its kind choosing which of the four pages is shown; and "Processo Referenciado": one referenced
// process (NOTA_FISCAL_PROCESSO). Both on the base edit dialog, over the fiscal data module's
// lists of the note, which the header editor has put into insert or edit.
#include "app/base/forms/frm_manutencao_base.h"

class QTabWidget;

namespace zel::ui {
class DBEdit;
class DBComboBox;
}
namespace zel::fiscal::telas {
class DBRadioGroup;
}

class TfrmManutencaoNotaFiscalReferencia : public TfrmManutencaoBase {
    Q_OBJECT
public:
    explicit TfrmManutencaoNotaFiscalReferencia(QWidget* parent = nullptr);

    zel::fiscal::telas::DBRadioGroup* rgTipo;   // " Tipo: " on NFR_TIPO
    QTabWidget* pgcTipo;                        // "NF-e", "1/1A", "Produtor Rural", "Cupom Fiscal"
    // Shows only the page of the kind at position i (0 NF-e ... 3 Cupom Fiscal).
    void ExibirPaginaTipo(int i);

protected:
    void AoPreparar() override;
    void AntesSalvar() override;
};

class TfrmManutencaoNotaFiscalProcesso : public TfrmManutencaoBase {
    Q_OBJECT
public:
    explicit TfrmManutencaoNotaFiscalProcesso(QWidget* parent = nullptr);
    zel::ui::DBEdit* edtNumeroProcesso;
    zel::fiscal::telas::DBRadioGroup* rgOrigem;
};
