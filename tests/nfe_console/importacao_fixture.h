#pragma once
// The console ready to import a supplier's notes from files ("Importação"): its documents' folder
// in place, the supplier 44.555.666/0001-81 registered, the file dialog answering with the file
// the test names, and the import's screens answered by the test (each item tied to product 1; no
// participant created); and the month's EFD of a note imported, to be checked as its guide asks.
#include "envio_fixture.h"
#include "sped/efd/efd_bloco_c.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/geracao_bloco_c.h"

class ImportacaoFornecedorTest : public EnvioConsoleTest {
protected:
    void SetUp() override
    {
        EnvioConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        DMFiscal().VorqNFe.Configuracoes().Arquivos().SetPathSalvar(dir->file("docs"));
        QDir().mkpath(dir->file("docs"));
        fornecedorCadastrado();
        escolherOriginal = TfrmIntegracaoNFe::EscolherArquivo();
        TfrmIntegracaoNFe::EscolherArquivo() = [this](QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo&) {
            return arquivoEscolhido;
        };
        telasOriginal = TfrmIntegracaoNFe::TelasImportacaoConsole();
        TfrmIntegracaoNFe::TelasImportacaoConsole() = [](QWidget*) {
            zel::fiscal::TelasImportacao t;
            t.InserirParticipante = [](const TNFe&, TTipoEmissaoNF) -> int { throw zel::ui::SilentAbort(); };
            t.Relacionar = relacionarAoProduto1;
            return t;
        };
        form->SetTipoIntegracaoNF(tiImportacao);
    }
    void TearDown() override
    {
        if (escolherOriginal)
            TfrmIntegracaoNFe::EscolherArquivo() = escolherOriginal;
        if (telasOriginal)
            TfrmIntegracaoNFe::TelasImportacaoConsole() = telasOriginal;
        EnvioConsoleTest::TearDown();
    }

    std::function<QString(QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo&)> escolherOriginal;
    std::function<zel::fiscal::TelasImportacao(QWidget*)> telasOriginal;
    QString arquivoEscolhido;
};


// Block C of the month of the date given, generated as the month's EFD writes it; the C100 of the
// note numbered `numero` handed to `f` (a failure when there is none).
inline void NoC100DaNota(int numero, const QDate& mes, const std::function<void(const TRegistroC100&)>& f)
{
    TVorqSPEDFiscal sped;
    TParametrosGeracao p;
    p.DataInicial = QDate(mes.year(), mes.month(), 1);
    p.DataFinal = p.DataInicial.addMonths(1).addDays(-1);
    GerarBlocoC(sped, p);
    const auto& docs = sped.Bloco_C().RegistroC001().RegistroC100;
    for (int i = 0; i < docs.Count(); ++i)
        if (docs.GetItem(i)->NUM_DOC.toInt() == numero)
            return f(*docs.GetItem(i));
    ADD_FAILURE() << "nenhum C100 da nota " << numero;
}

// The guide's rule of a document and its summaries: C100's ICMS, ICMS ST and IPI fields are the
// sums of its C190's.
inline void EsperarC100SomaDosC190(const TRegistroC100& doc)
{
    zel::texto::Moeda bc, icms, bcST, st, ipi;
    for (int i = 0; i < doc.RegistroC190.Count(); ++i) {
        const TRegistroC190& r = *doc.RegistroC190.GetItem(i);
        bc += r.VL_BC_ICMS;
        icms += r.VL_ICMS;
        bcST += r.VL_BC_ICMS_ST;
        st += r.VL_ICMS_ST;
        ipi += r.VL_IPI;
    }
    EXPECT_EQ(doc.VL_BC_ICMS.Texto(2), bc.Texto(2)) << "VL_BC_ICMS";
    EXPECT_EQ(doc.VL_ICMS.Texto(2), icms.Texto(2)) << "VL_ICMS";
    EXPECT_EQ(doc.VL_BC_ICMS_ST.Texto(2), bcST.Texto(2)) << "VL_BC_ICMS_ST";
    EXPECT_EQ(doc.VL_ICMS_ST.Texto(2), st.Texto(2)) << "VL_ICMS_ST";
    EXPECT_EQ(doc.VL_IPI.Texto(2), ipi.Texto(2)) << "VL_IPI";
}
