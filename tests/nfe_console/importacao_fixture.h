#pragma once
// The console ready to import a supplier's notes from files ("Importação"): its documents' folder
// in place, the supplier 44.555.666/0001-81 registered, the file dialog answering with the file
// the test names, and the import's screens answered by the test (each item tied to product 1; no
// participant created).
#include "envio_fixture.h"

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
