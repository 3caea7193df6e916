#pragma once
// Note 1 of the NF-e builder's fixture with three items of half cents (2.675, 1.005 and 10.045,
// stored with four places), the forms never run modally, and the note editor's "Gerar Financeiro"
// at hand; the receivable screen it opens is answered by the test (ExibirFinanceiro), put back after.
#include "../fiscal/telas_fixture.h"
#include "../nfe_console/montar_nfe_fixture.h"

#include "fiscal/forms/frm_manutencao_nota_fiscal.h"

#include <functional>

class NotaMeiosCentavosFixture : public MontarNFeTest {
protected:
    void SetUp() override
    {
        MontarNFeTest::SetUp();
        zel::ui::ExibirModal() = false;
        itensMeiosCentavos();
    }
    void TearDown() override
    {
        TfrmManutencaoNotaFiscal::ExibirFinanceiro() = exibirFinanceiro;
        DesfazerTelasDeNota();
        MontarNFeTest::TearDown();
    }

    // "Gerar Financeiro" in the editor of note 1, opened for editing as the note list opens it.
    static void gerarFinanceiroNoEditor()
    {
        zel::db::DataSet& nota = *DMManutencaoFiscal().cdsNotaFiscal;
        nota.close();
        nota.setParam("NFE_ID", 1);
        nota.open();
        nota.edit();
        TfrmManutencaoNotaFiscal editor;
        editor.FormShow();
        editor.GerarFinanceiro();
    }

    std::function<void(QDialog&, bool)> exibirFinanceiro = TfrmManutencaoNotaFiscal::ExibirFinanceiro();
};
