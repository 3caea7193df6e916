#pragma once
// The custom ICMS rule editor "Tributacao Customizada ICMS" (one TRIBUTACAO_CUST_ICMS row of the
// registrations data module, already in insert or edit when shown) with its rows per state.
#include "fiscal/forms/frm_tributacao.h"

class TfrmManutencaoTributacaoCustICMS : public TfrmManutencaoBase {
    Q_OBJECT
public:
    explicit TfrmManutencaoTributacaoCustICMS(QWidget* parent = nullptr);

    zel::fiscal::tributacao::DBRadioGroup* rdgTCI_TIPO;
    zel::fiscal::tributacao::DBRadioGroup* rdgTCI_SITUACAO;
    QWidget* tabECF;
    QWidget* tabICMSUF;   // "ICMS X UF"
    TFrameLinhasUF* frmUF;

protected:
    void AoPreparar() override;
    void AposExibir() override;
    void AntesSalvar() override;
    void keyPressEvent(QKeyEvent* e) override;
};
