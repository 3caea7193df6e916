// The demo company's first sale, walked through the screens as an office worker would: a sales
// order, its note, sent to the local stand-in of the tax authority and authorised, its authorised
// XML kept, the DANFE as PDF, the note's instalments, their slips as PDF, the CNAB remittance, a
// bank return that settles one instalment, a supplier's note imported in the console and booked, and
// the month's EFD holding both notes, checked line by line against the EFD guide's rules. The test
// types no SQL: the demo company is the one run.sh loads, the stand-in runs on 127.0.0.1, and
// everything else is done on the screens. A failure names the step where the road breaks.
#include "../zelmora/mainwindow_fixture.h"
#include "conferencia_efd.h"
#include "nota_fornecedor.h"
#include "../bank_slips/linha_fixa.h"
#include "../platform_report/ferramentas.h"

#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "bank_slips/acoes_boletos.h"
#include "bank_slips/forms/frm_cadastrar_remessa.h"
#include "bank_slips/forms/frm_cadastrar_retorno.h"
#include "bank_slips/forms/frm_cadastro_remessa.h"
#include "bank_slips/forms/lookup_conta.h"
#include "bank_slips/impressao/componente_boleto.h"
#include "bank_slips/impressao/vorq_boleto_fc.h"
#include "bank_slips/remessa_bancaria.h"
#include "bank_slips/retorno_bancario.h"
#include "commercial/acoes_comercial.h"
#include "commercial/importacao/forms/frm_importacao_venda.h"
#include "commercial/pedido/dm_manutencao_comercial.h"
#include "commercial/pedido/forms/frm_comercial_pedido.h"
#include "commercial/pedido/forms/frm_comercial_pedido_itens.h"
#include "commercial/pedido/forms/frm_comercial_pedido_update.h"
#include "financial/dm_caixa.h"
#include "financial/forms/frm_caixa_update_conta.h"
#include "fiscal/acoes_fiscal.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/forms/frm_cadastro_nf_nf.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal.h"
#include "fiscal/forms/frm_importacao_nfe.h"
#include "fiscal/importacao_nfe.h"
#include "nfe_console/configuracao_console.h"
#include "nfe_console/dm_fiscal.h"
#include "nfe_console/forms/frm_console_nfe.h"
#include "nfe_console/xml_autorizados.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "nfe_services/webservices/web_services_nfe.h"
#include "platform/report/documento.h"
#include "platform/settings/ini_file.h"
#include "platform/sys/system.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "registrations/parties/forms/frm_clifor_fornecedor.h"
#include "registrations/parties/forms/frm_participante_importacao.h"
#include "sped/acoes_sped.h"
#include "sped/forms/frm_sped_fiscal.h"
#include "support/sefaz_stub.h"
#include "support/test_certs.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QRegularExpression>
#include <iostream>

namespace {

QByteArray ler(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList arquivosSob(const QString& pasta, const QString& filtro)
{
    QStringList r;
    QDirIterator it(pasta, {filtro}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    return r;
}

// The one visible top-level window of that class (the screens the ribbon shows over the window).
template <class T>
T* janelaAberta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

} // namespace

class PrimeiraVendaTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // What run.sh's set-up adds to the demo company for its first sale.
        zeltest::loadFirstSale(database);
        Sistema_Global().getDadosEmpresaBanco();
        zel::ui::ExibirModal() = false;
        const auto& certs = zeltest::certificadosTeste();
        zeltest::RespostasComHoraAtual();
        stub = std::make_unique<zeltest::SefazStub>(certs, dir->file("stub"), QString());
        tabela = QCoreApplication::applicationDirPath() +
                 QStringLiteral("/VorqNFeServicos-primeira-venda-%1.ini").arg(QCoreApplication::applicationPid());
        QFile t(tabela);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly | QIODevice::Truncate));
        t.write(stub->tabelaServicos().toUtf8());
        t.close();
        // The console's settings as run.sh writes them: homologation in the company's state, and
        // "Salvar Arquivos em Pastas Separadas" left off; the send and answer files under the test's
        // folder, and no schema folder filled (the program's own are used).
        zel::settings::IniFile ini(ConfiguracaoConsole::ArquivoConfiguracao());
        ini.writeString("WebService", "UF", "SP");
        ini.writeInteger("WebService", "Ambiente", 1);
        ini.writeString("Geral", "PathSalvar", dir->file("docs"));
        ini.writeString("Geral", "PathSchemas", dir->file("schemas"));
        QDir().mkpath(dir->file("schemas"));
        vorq::TVorqBoletoFCFortes::Saida() = [this](const zel::report::Documento& d, bool, bool, const QString&, int) {
            boletos << d;
        };
        // The DANFE printed after the authorisation goes to the printer: counted, not run.
        vorq::TVorqNFeDANFeRL::InstalarSaidaImpressao(
            [this](const zel::report::Documento&, bool, const QString&, int) { ++impressoes; });
    }
    void TearDown() override
    {
        vorq::TVorqBoletoFCFortes::Saida() = {};
        vorq::TVorqNFeDANFeRL::InstalarSaidaImpressao({});
        TFrm_CadastroNF_NF::ExibirImportacaoVenda() = importacaoOriginal;
        TFrm_CadastroNF_NF::ExibirEditor() = editorOriginal;
        TfrmManutencaoNotaFiscal::ExibirFinanceiro() = financeiroOriginal;
        TfrmIntegracaoNFe::EscolherArquivo() = escolherOriginal;
        TfrmIntegracaoNFe::TelasImportacaoConsole() = telasImportacaoOriginal;
        participantes::ExibirDialogoImportacao() = participanteOriginal;
        TFrm_Cadastro_Remessa::AoAbrirNovo() = {};
        TfrmCadastrarRetorno::EscolherArquivo() = retornoOriginal;
        TfrmSPEDFiscal::EscolherArquivo() = spedOriginal;
        TfrmSPEDFiscal::Hoje() = hojeOriginal;
        QList<QWidget*> abertas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmIntegracaoNFe*>(w) || qobject_cast<TfrmCadastrarRetorno*>(w) ||
                qobject_cast<TfrmSPEDFiscal*>(w))
                abertas << w;
        qDeleteAll(abertas);
        if (HasFailure())
            std::cerr << "passo: " << passo.toStdString() << "\ncaixas: " << dialogs.texts().join(" | ").toStdString()
                      << "\n";
        janela.reset();
        DestruirDMFiscal();
        DestruirDM_Caixa();
        DestruirDMManutencaoComercial();
        stub.reset();
        QFile::remove(tabela);
        zel::ui::ExibirModal() = true;
        MainWindowTest::TearDown();
    }

    // The list frame a ribbon button showed.
    template <class T>
    T* frame(TFrm_Principal& w, const char* acao, Modulo modulo)
    {
        w.executarAcao(QString::fromLatin1(acao));
        TPri_Modulo* c = w.controlador(modulo);
        return c ? dynamic_cast<T*>(c->listaFrame(QString::fromLatin1(acao))) : nullptr;
    }
    void Passo(const char* nome)
    {
        passo = QString::fromUtf8(nome);
        dialogs.clear();
    }
    QString caixas() const { return dialogs.texts().join(QStringLiteral(" | ")); }

    // SPED → SPED Fiscal for the month of `dia`, every block and then the file, as the clerk does:
    // the file's lines, none when a box came up or no file was written.
    QStringList GerarEfdDoMes(TFrm_Principal& w, const QDate& dia, const QString& efd)
    {
        TfrmSPEDFiscal::Hoje() = [dia] { return dia.addMonths(1); };
        TfrmSPEDFiscal::EscolherArquivo() = [efd](QWidget*, const QString&, const QString&) { return efd; };
        w.executarAcao(QString::fromLatin1(Acao::AC_SPED_Fiscal));
        TfrmSPEDFiscal* sped = janelaAberta<TfrmSPEDFiscal>();
        if (!sped) {
            ADD_FAILURE() << passo.toStdString() << ": " << caixas().toStdString();
            return {};
        }
        sped->cbMes->setCurrentIndex(dia.month() - 1);
        sped->cbAno->setCurrentIndex(sped->cbAno->findText(QString::number(dia.year())));
        dialogs.clear();
        for (QPushButton* b : {sped->btnB_0, sped->btnB_C, sped->btnB_D, sped->btnB_E, sped->btnB_G, sped->btnB_H,
                               sped->btnB_K, sped->btnB_1})
            if (b->isEnabled())
                b->click();
        sped->btnTXT->click();
        if (!dialogs.shown().empty()) {
            ADD_FAILURE() << passo.toStdString() << ": " << caixas().toStdString();
            return {};
        }
        QStringList linhas;
        for (const QByteArray& l : ler(efd).split('\n'))
            if (!l.trimmed().isEmpty())
                linhas << QString::fromUtf8(l.trimmed());
        return linhas;
    }

    // Fiscal → Nota Fiscal → "Importação XML", then "Importação" in the console, for the signed
    // note in its protocol: the clerk saves the supplier's registration as the note fills it and
    // ties each item to the demo's second product in the note's unit, answers Yes to importing the
    // note, and books it from the list with "Integração NF-e" ("Faturada").
    void importarEEscriturar(TFrm_CadastroNF_NF& notas, const zeltest::NotaAutorizada& nota, const QString& numero)
    {
        const QString arquivo = dir->file("NFe-" + numero + ".xml");
        dir->write("NFe-" + numero + ".xml", nota.xml);
        TfrmIntegracaoNFe::EscolherArquivo() = [arquivo](QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo&) {
            return arquivo;
        };
        participantes::ExibirDialogoImportacao() = [](QDialog& d) {
            auto& dlg = dynamic_cast<TFrm_ClieFor_Update_Fornecedor&>(d);
            dlg.FormShow();
            dlg.CB_IndicadorIE->setCurrentIndex(0);
            dlg.Btn_SalvarClick();
        };
        TfrmIntegracaoNFe::TelasImportacaoConsole() = [](QWidget* pai) {
            zel::fiscal::TelasImportacao t = TelasImportacaoPadrao(pai);
            t.Relacionar = [](zel::db::DataSet& lista, int participante) {
                for (lista.first(); !lista.eof(); lista.next()) {
                    lista.edit();
                    lista.setValue("CodigoProduto", 2);
                    lista.setValue("Unidade", lista.value("UCom"));
                    lista.post();
                }
                return zel::fiscal::GravarRelacionamento(lista, participante);
            };
            return t;
        };
        notas.btnImportacaoXML->click();
        TfrmIntegracaoNFe* importacao = nullptr;
        for (QWidget* j : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<TfrmIntegracaoNFe*>(j); t && t->isVisible() && t->tsImportacao->isVisibleTo(t))
                importacao = t;
        ASSERT_NE(importacao, nullptr) << passo.toStdString() << ": " << caixas().toStdString();
        dialogs.answer(zel::ui::BtnYes);   // "Todos os cadastros foram importados. Deseja importar a Nota Fiscal?"
        importacao->btnImportacao->click();
        ASSERT_TRUE(dialogs.texts().contains("Nota(s) Fiscal(is) importada(s) com sucesso: \r" + numero))
            << passo.toStdString() << ": " << caixas().toStdString();
        importacao->close();
        notas.Filtrar();
        ASSERT_TRUE(TFrm_CadastroNF_NF::Lista()->locate("NFE_CHAVE", nota.chave)) << passo.toStdString();
        dialogs.clear();
        dialogs.answer(zel::ui::BtnYes);
        notas.btnIntegracao->click();
        ASSERT_EQ(dialogs.lastText(), "A Nota Fiscal " + numero + " foi escriturada: status \"Faturada\".")
            << passo.toStdString() << ": " << caixas().toStdString();
    }

    std::unique_ptr<zeltest::SefazStub> stub;
    QString tabela, passo;
    QList<zel::report::Documento> boletos;
    int impressoes = 0;
    const std::function<bool(TfrmImportacaoVenda&)> importacaoOriginal = TFrm_CadastroNF_NF::ExibirImportacaoVenda();
    const std::function<void(QDialog&)> editorOriginal = TFrm_CadastroNF_NF::ExibirEditor();
    const std::function<void(QDialog&, bool)> financeiroOriginal = TfrmManutencaoNotaFiscal::ExibirFinanceiro();
    const std::function<QString(QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo&)> escolherOriginal =
        TfrmIntegracaoNFe::EscolherArquivo();
    const std::function<zel::fiscal::TelasImportacao(QWidget*)> telasImportacaoOriginal =
        TfrmIntegracaoNFe::TelasImportacaoConsole();
    const std::function<void(QDialog&)> participanteOriginal = participantes::ExibirDialogoImportacao();
    const std::function<QString(QWidget*, const QString&, const QString&)> retornoOriginal =
        TfrmCadastrarRetorno::EscolherArquivo();
    const std::function<QString(QWidget*, const QString&, const QString&)> spedOriginal =
        TfrmSPEDFiscal::EscolherArquivo();
    const std::function<QDate()> hojeOriginal = TfrmSPEDFiscal::Hoje();
};

TEST_F(PrimeiraVendaTest, PrimeiraVendaDoPedidoAoSpedPelasTelas)
{
    TFrm_Principal& w = abrir();
    const QDate hoje = QDate::currentDate();

    // 1. Comercial → Pedido → "Novo": the demo customer and salesperson, two chairs.
    Passo("1. pedido de venda");
    auto* pedidos = frame<TFrm_Comercial_Pedido>(w, Acao::ACM_Comercial_Pedido, Modulo::Comercial);
    ASSERT_NE(pedidos, nullptr) << passo.toStdString();
    pedidos->Btn_NovoClick();
    TFrm_Comercial_Pedido_Update* ped = pedidos->editor;
    ASSERT_NE(ped, nullptr) << passo.toStdString() << ": " << caixas().toStdString();
    zel::db::DataSet& venda = *DMManutencaoComercial().cdsPedido;
    // What the customer and salesperson pickers write when a row is chosen.
    venda.setValue("VND_PRT_CLIENTE_ID", 2);
    venda.setValue("nome_cliente", "Papelaria Campineira");
    venda.setValue("VND_FUN_ID", 1);
    venda.setValue("nome_vendedor", "Marcos Almeida");
    ped->Btn_NovoItemClick();
    ASSERT_NE(ped->itens, nullptr) << passo.toStdString() << ": " << caixas().toStdString();
    zel::db::DataSet& item = *DMManutencaoComercial().cdsPedidoItem;
    // What the product picker writes for the demo's first product.
    item.setValue("VNI_PTR_ID", 1);
    item.setValue("codigo", "1");
    item.setValue("nome", "Cadeira de escritório giratória");
    item.setValue("VNI_QUANTIDADE", 2.0);
    item.setValue("VNI_VALOR_UNITARIO", 350.0);
    ped->itens->FormShow();
    ped->itens->CalcularTotalItem();
    ASSERT_TRUE(ped->itens->Btn_SalvarClick()) << passo.toStdString() << ": " << caixas().toStdString();
    ASSERT_TRUE(ped->Btn_SalvarClick()) << passo.toStdString() << ": " << caixas().toStdString();
    const QString numeroPedido = venda.value("VND_NUMERO").toString();
    ASSERT_FALSE(numeroPedido.isEmpty()) << passo.toStdString();

    // 2. Fiscal → Nota Fiscal → "Imp. Pedido": the order becomes an open note.
    Passo("2. nota fiscal do pedido");
    auto* notas = frame<TFrm_CadastroNF_NF>(w, Acao::AC_CadNF_NF, Modulo::CadastroNF);
    ASSERT_NE(notas, nullptr) << passo.toStdString();
    TFrm_CadastroNF_NF::ExibirImportacaoVenda() = [&](TfrmImportacaoVenda& d) {
        d.FormShow();
        // typed as a clerk types it, without the list's leading zeros
        d.edtNumero->setText(QString::number(numeroPedido.toInt()));
        d.FiltrarVendas();
        zel::db::DataSet* vendas = DMManutencaoComercial().cdsVendaImportar;
        if (!vendas || vendas->recordCount() != 1)
            return false;
        d.AbrirItensVenda();
        d.grdItens->selectAll();
        return d.ImportarItens();
    };
    notas->ImportarPedido();
    zel::db::DataSet* lista = TFrm_CadastroNF_NF::Lista();
    ASSERT_TRUE(lista->active() && lista->recordCount() == 1) << passo.toStdString() << ": " << caixas().toStdString();
    const int nota = lista->value("NFE_ID").toInt();
    const QString numeroNota = lista->value("NFE_NNF").toString();
    ASSERT_FALSE(numeroNota.trimmed().isEmpty()) << passo.toStdString();
    ASSERT_EQ(lista->value("NFE_STATUS").toString(), "A") << passo.toStdString();

    // 3. "Editar" → "Gerar Financeiro": two instalments by slip on the Itaú account.
    Passo("3. parcelas da nota");
    int parcelas = -1, porBoleto = 0, lancamentos = -1;
    QString documento;
    TfrmManutencaoNotaFiscal::ExibirFinanceiro() = [&](QDialog& d, bool receber) {
        auto* c = qobject_cast<TFrm_Caixa_Update_Conta*>(&d);
        if (!c || !receber)
            return;
        c->RG_Tipo->button(0)->click();   // "Venda"
        c->Edt_NumParcelas->setText("2");
        c->AtualizarValorParcela();
        c->Edt_Vencimento->setDate(hoje.addDays(30));
        // The demo's document type 1 is the bank slip and account 1 the Itaú one.
        c->Cb_Documento->setCurrentIndex(c->Cb_Documento->findData(1));
        c->Cb_Conta->setCurrentIndex(c->Cb_Conta->findData(1));
        c->Btn_GerarParcelasClick();
        zel::db::DataSet& geradas = *DM_Caixa().CDS_Temp_Parcelas;
        parcelas = geradas.recordCount();
        for (int i = 0; i < geradas.recordCount(); ++i)
            porBoleto += geradas.valueAt(i, "boleto").toString() == "S" ? 1 : 0;
        documento = c->Cb_Documento->currentText() + " / " + c->Cb_Conta->currentText();
        c->Btn_AbertoClick();
    };
    TFrm_CadastroNF_NF::ExibirEditor() = [&](QDialog& d) {
        auto* e = qobject_cast<TfrmManutencaoNotaFiscal*>(&d);
        if (!e)
            return;
        if (!e->Salvar(false))
            return;
        e->btnGerarFinanceiro->click();
        lancamentos = DMManutencaoFiscal().cdsLancamento->recordCount();   // the "Financeiro" page's grid
    };
    notas->btnEditar->click();
    ASSERT_EQ(parcelas, 2) << passo.toStdString() << ": " << caixas().toStdString();
    ASSERT_EQ(porBoleto, 2) << passo.toStdString() << ": " << documento.toStdString();
    ASSERT_EQ(lancamentos, 2) << passo.toStdString() << ": " << caixas().toStdString();

    // 4. "Integração NF-e": the console sends the note; the stand-in authorises it.
    Passo("4. envio e autorização (cStat 100)");
    stub->roteiroFixo(QStringLiteral("NfeAutorizacao"),
                      {zeltest::RetEnviNFeAssinc(103, QStringLiteral("Lote recebido com sucesso"),
                                                 QStringLiteral("351000000000001"))});
    zeltest::SefazStub* s = stub.get();
    stub->roteiro(QStringLiteral("NfeRetAutorizacao"), {[s](const zeltest::SefazStub::Recebido&) {
                      const auto n = s->recebidos(QStringLiteral("NfeAutorizacao")).last().notas.value(0);
                      return zeltest::RetConsReciNFe(104, QStringLiteral("Lote processado"),
                                                     QStringLiteral("351000000000001"),
                                                     {zeltest::ProtNFe(n.chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                                       QStringLiteral("135260000000001"), n.digest)});
                  }});
    ASSERT_TRUE(lista->locate("NFE_ID", nota)) << passo.toStdString();
    notas->btnIntegracao->click();
    TfrmIntegracaoNFe* console = janelaAberta<TfrmIntegracaoNFe>();
    ASSERT_NE(console, nullptr) << passo.toStdString() << ": " << caixas().toStdString();
    {
        // The stand-in's address table, its CA and the homologation certificate, as set-up gives them.
        vorq::TConfiguracoesNFe& cfg = DMFiscal().VorqNFe.ConfiguracoesNFe();
        const auto& certs = zeltest::certificadosTeste();
        cfg.Certificados().SetArquivoPFX(QString());
        cfg.Certificados().SetNumeroSerie(QString());
        cfg.Certificados().SetDadosPFX(certs.empresa.pfx);
        cfg.Certificados().SetSenha(certs.senha);
        cfg.Arquivos().SetIniServicos(tabela);
        cfg.WebServices().SetArquivoCA(zeltest::gravarCA(dir->path()));
        DMFiscal().VorqNFe.WebServices().Aguardar = [](unsigned) {};
    }
    console->btnCriarEnviar->click();
    ASSERT_TRUE(dialogs.shown().empty()) << passo.toStdString() << ": " << caixas().toStdString();
    EXPECT_TRUE(stub->problemas().isEmpty()) << stub->problemas().join('\n').toStdString();
    const auto envios = stub->recebidos(QStringLiteral("NfeAutorizacao"));
    ASSERT_EQ(envios.size(), 1) << passo.toStdString();
    EXPECT_EQ(envios[0].assinaturasValidas, 1);
    ASSERT_TRUE(console->MemoDados->toPlainText().split('\n').contains("cStat: 100"))
        << passo.toStdString() << ": " << console->MemoDados->toPlainText().toStdString();
    const QString chave = envios[0].notas.value(0).chave;
    ASSERT_EQ(chave.size(), 44) << passo.toStdString();
    EXPECT_EQ(console->edtChave->text(), chave);
    notas->Filtrar();
    ASSERT_TRUE(lista->locate("NFE_ID", nota));
    EXPECT_EQ(lista->value("NFE_STATUS").toString(), "F") << passo.toStdString();

    // The authorised XML is kept the moment the authorisation arrives, whatever the file settings:
    // in the company's database and as a file under the user's data folder.
    Passo("4. XML autorizado guardado");
    const QByteArray autorizado = XMLAutorizados::NFeProc(nota);
    ASSERT_TRUE(autorizado.contains("<nfeProc")) << passo.toStdString();
    EXPECT_TRUE(autorizado.contains("<nProt>135260000000001</nProt>")) << passo.toStdString();
    EXPECT_TRUE(autorizado.contains(("Id=\"NFe" + chave).toUtf8())) << passo.toStdString();
    const QString arquivoAutorizado = XMLAutorizados::CaminhoNFeProc(chave);
    EXPECT_TRUE(arquivoAutorizado.startsWith(zel::sys::userDataDir())) << arquivoAutorizado.toStdString();
    EXPECT_EQ(ler(arquivoAutorizado), autorizado) << passo.toStdString() << ": " << arquivoAutorizado.toStdString();

    // 5. "Gerar PDF": the DANFE of the authorised XML, with its protocol; its key is printed and its
    // bar code reads back. No file has to be looked for.
    Passo("5. DANFE em PDF");
    console->edtPathPDF->setText(dir->file("pdf"));
    int escolhas = 0;
    TfrmIntegracaoNFe::EscolherArquivo() = [&escolhas](QWidget*, const TfrmIntegracaoNFe::TEscolhaArquivo&) {
        ++escolhas;
        return QString();
    };
    console->btnGerarPDF->click();
    EXPECT_EQ(escolhas, 0) << passo.toStdString();
    const QStringList danfes = arquivosSob(dir->file("pdf"), "*.pdf");
    ASSERT_EQ(danfes.size(), 1) << passo.toStdString();
    // No trusted list of authorities being named on the settings page, that the signer's authority
    // was not checked (the first signature check of this opening of the console tells it); then,
    // after that warning, where it went.
    ASSERT_EQ(dialogs.shown().size(), 2u) << passo.toStdString() << ": " << caixas().toStdString();
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith("A autoridade certificadora do assinante não foi conferida"))
        << passo.toStdString() << ": " << caixas().toStdString();
    EXPECT_EQ(dialogs.shown()[1].text, "PDF do DANFE gerado com sucesso!\nArquivo: " + QDir::toNativeSeparators(danfes[0]))
        << passo.toStdString();
    dialogs.clear();
    QString textoDanfe = zeltest::relatorio::paginasTexto(danfes[0]).value(0);
    textoDanfe.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(textoDanfe.contains(chave)) << passo.toStdString();
    EXPECT_TRUE(textoDanfe.contains(QStringLiteral("135260000000001"))) << passo.toStdString();
    EXPECT_FALSE(textoDanfe.contains(QStringLiteral("NÃOENVIADA"))) << passo.toStdString();
    EXPECT_TRUE(zeltest::relatorio::codigosLidos(danfes[0], 1).contains(chave)) << passo.toStdString();

    // 6. "Gerar Boleto": the note's slips, saved as PDF from the preview; both bar codes read back.
    Passo("6. boletos em PDF");
    console->btnGerarBoletoClick();
    ASSERT_TRUE(dialogs.shown().empty()) << passo.toStdString() << ": " << caixas().toStdString();
    ASSERT_EQ(boletos.size(), 1) << passo.toStdString();
    const QString pdfBoletos = dir->file("boletos.pdf");
    zel::report::salvaPdf(boletos[0], pdfBoletos);
    QStringList lidos;
    for (int p = 1; p <= boletos[0].paginas.size(); ++p)
        lidos << zeltest::relatorio::codigosLidos(pdfBoletos, p);
    ASSERT_EQ(lidos.size(), 2) << passo.toStdString() << ": " << lidos.join(',').toStdString();
    for (const QString& c : lidos) {
        EXPECT_EQ(c.size(), 44) << c.toStdString();
        EXPECT_TRUE(c.startsWith("3419")) << c.toStdString();   // Itaú, in reais
    }

    // 7. Financeiro → Remessa → "Novo": both slips go in a CNAB 400 remittance.
    Passo("7. remessa CNAB");
    auto* remessas = frame<TFrm_Cadastro_Remessa>(w, Acao::AC_Caixa_Remessa, Modulo::Caixa);
    ASSERT_NE(remessas, nullptr) << passo.toStdString();
    QString arquivoRemessa;
    TFrm_Cadastro_Remessa::AoAbrirNovo() = [&](TfrmCadastrarRemessa& d) {
        if (!boleto_telas::EscolherConta(d.cbConta, 1))
            return;
        d.btnFiltrarClick();
        const int n = d.Remessa().ContasReceber->recordCount();
        for (int i = 0; i < n; ++i)
            d.grdTituloCellClick(i);
        d.btnGerarClick();
        arquivoRemessa = d.Remessa().ArquivoGerado();
    };
    remessas->Btn_NovoClick();
    // The file's place is said: the demo account names no folder, so "Remessas" in the documents.
    ASSERT_EQ(dialogs.lastText(), "Remessa gerada com sucesso!\nArquivo: " + QDir::toNativeSeparators(arquivoRemessa))
        << passo.toStdString() << ": " << caixas().toStdString();
    ASSERT_TRUE(QFile::exists(arquivoRemessa)) << passo.toStdString() << ": " << arquivoRemessa.toStdString();
    EXPECT_EQ(QFileInfo(arquivoRemessa).absolutePath(), QDir(zel::sys::userDocumentsDir()).filePath("Remessas"));
    QList<QByteArray> linhas = ler(arquivoRemessa).split('\n');
    QList<QByteArray> detalhes, multas;
    for (QByteArray& l : linhas) {
        if (l.startsWith('1'))
            detalhes << l.trimmed();
        if (l.startsWith("22"))
            multas << l.trimmed();
    }
    ASSERT_EQ(detalhes.size(), 2) << passo.toStdString();
    ASSERT_EQ(multas.size(), 2) << passo.toStdString();
    ASSERT_TRUE(linhas.value(0).startsWith("01REMESSA")) << linhas.value(0).constData();
    // The demo account's message says 1% a month: the daily interest is a thirtieth of it, the
    // same in the file and on the slip; the fine runs from the day after the due date in both.
    const vorq::TVorqBoleto& componente = vorq::ComponenteBoleto();
    ASSERT_EQ(componente.ListadeBoletos().Count(), 2) << passo.toStdString();
    for (int i = 0; i < 2; ++i) {
        const vorq::TVorqTitulo& t = componente.ListadeBoletos()[i];
        QStringList impresso;
        componente.AdicionarMensagensPadroes(t, impresso);
        const QString mensagens = impresso.join(QStringLiteral(" | "));
        const double juros = detalhes[i].mid(160, 13).toLongLong() / 100.0;
        EXPECT_NEAR(juros * 30, t.ValorDocumento / 100, 0.15) << juros << " a day on " << t.ValorDocumento;
        EXPECT_TRUE(mensagens.contains(
            QStringLiteral("Cobrar juros de R$ %1 por dia de atraso").arg(QString::number(juros, 'f', 2).replace('.', ','))))
            << mensagens.toStdString();
        const QDate multa = t.Vencimento().addDays(1);
        EXPECT_EQ(multas[i].mid(2, 8), multa.toString("ddMMyyyy").toLatin1()) << multas[i].constData();
        EXPECT_TRUE(mensagens.contains(QStringLiteral(" a partir ") + multa.toString("dd/MM/yyyy"))) << mensagens.toStdString();
    }

    // 8. Financeiro → Retorno: the bank's return settles the first instalment.
    Passo("8. retorno bancário");
    const QByteArray nosso = detalhes[0].mid(62, 8);   // the title's nosso número, as the remittance sent it
    const QByteArray carteira("109");                  // the demo account's portfolio
    const double valor = detalhes[0].mid(126, 13).toLongLong() / 100.0;
    const QString retorno = dir->file("RETORNO.RET");
    {
        using teste_cnab::LinhaFixa;
        const QString cabecalho = LinhaFixa(400)
                                      .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
                                      .Em(27, QStringLiteral("0057"))
                                      .Em(31, QStringLiteral("00"))
                                      .Em(33, QStringLiteral("12345"))
                                      .Em(38, QStringLiteral("7"))
                                      .Em(47, QStringLiteral("ZELMORA DEMONSTRACAO"))
                                      .Em(77, QStringLiteral("341BANCO ITAU SA"))
                                      .Data6(95, hoje)
                                      .Num(109, 5, 1)
                                      .Data6(114, hoje)
                                      .Num(395, 6, 1)
                                      .Texto();
        LinhaFixa d(400);
        d.Em(1, QStringLiteral("1"))
            .Em(2, QStringLiteral("02") + QStringLiteral("11222333000181"))
            .Em(18, QStringLiteral("005700123457"))
            .Em(63, QString::fromLatin1(nosso))
            .Em(83, QString::fromLatin1(carteira))
            .Em(86, QString::fromLatin1(nosso))
            .Em(108, QStringLiteral("I"))
            .Num(109, 2, 6)   // liquidação
            .Data6(111, hoje)
            .Em(117, numeroNota.right(10).leftJustified(10, QLatin1Char(' ')))
            .Data6(147, hoje.addDays(30))
            .Cent(153, 13, valor)
            .Em(166, QStringLiteral("341"))
            .Em(174, QStringLiteral("01"));
        for (int p : {176, 189, 202, 215, 228, 241, 267, 280})
            d.Num(p, 13, 0);
        d.Cent(254, 13, valor).Data6(296, hoje).Em(302, QStringLiteral("0000")).Em(378, QStringLiteral("00000000"))
            .Em(393, QStringLiteral("AA"))
            .Num(395, 6, 2);
        const QString rodape = LinhaFixa(400).Em(1, QStringLiteral("9201341")).Num(395, 6, 3).Texto();
        dir->write("RETORNO.RET", (cabecalho + "\r\n" + d.Texto() + "\r\n" + rodape + "\r\n").toLatin1());
    }
    TfrmCadastrarRetorno::EscolherArquivo() = [retorno](QWidget*, const QString&, const QString&) { return retorno; };
    w.executarAcao(QString::fromLatin1(Acao::AC_Caixa_Retorno));
    TfrmCadastrarRetorno* ret = janelaAberta<TfrmCadastrarRetorno>();
    ASSERT_NE(ret, nullptr) << passo.toStdString() << ": " << caixas().toStdString();
    ASSERT_TRUE(boleto_telas::EscolherConta(ret->cbConta, 1)) << passo.toStdString();
    ret->btnArquivoClick();
    ret->btnCarregarClick();
    ASSERT_TRUE(dialogs.lastText().startsWith("Boletos importados com sucesso!"))
        << passo.toStdString() << ": " << caixas().toStdString();
    ret->btnBaixarClick();
    ASSERT_TRUE(dialogs.lastText().contains("Parcelas baixadas: 1")) << passo.toStdString() << ": " << caixas().toStdString();

    // 8b. Fiscal → Nota Fiscal → "Importação XML", then "Importação" in the console: a supplier's
    // note (three screws whose written products total is a cent above their rounded items, taxed
    // IPI 50 by the supplier, and goods under tax substitution, CFOP 5405 and IPI 53), signed and
    // in its protocol. The supplier is registered from the note and its items tied to the demo's
    // second product; then "Integração NF-e" books it ("Faturada").
    Passo("8b. nota do fornecedor importada e escriturada");
    console->close();
    const auto itemCompra = [](const char* cfop, const char* q, const char* un, const char* v, const QByteArray& imposto) {
        return nota_fornecedor::Item{"PF-" + QByteArray(cfop), "Parafuso sextavado", "73181500", cfop, q, un, v, imposto};
    };
    const QByteArray tributado =
        "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>33.33</vBC><pICMS>18.00</pICMS><vICMS>6.00</vICMS>"
        "</ICMS00></ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>33.33</vBC><pIPI>5.00</pIPI><vIPI>1.67</vIPI>"
        "</IPITrib></IPI><PIS><PISAliq><CST>01</CST><vBC>33.33</vBC><pPIS>1.65</pPIS><vPIS>0.55</vPIS></PISAliq></PIS>"
        "<COFINS><COFINSAliq><CST>01</CST><vBC>33.33</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>2.53</vCOFINS></COFINSAliq>"
        "</COFINS>";
    const QByteArray substituido =
        "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS><IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT>"
        "</IPI><PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS>";
    const QList<nota_fornecedor::Item> itensFornecedor = {
        itemCompra("5102", "3.0000", "11.1100000000", "33.33", tributado), itemCompra("5102", "3.0000", "11.1100000000", "33.33", tributado),
        itemCompra("5102", "3.0000", "11.1100000000", "33.33", tributado), itemCompra("5405", "2.0000", "25.0000000000", "50.00", substituido)};
    // Its totals: vProd 150.00 written (the items' 149.99 rounded up), vNF = vProd + vIPI.
    const QByteArray totais = "<vBC>99.99</vBC><vICMS>18.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
                              "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet>"
                              "<vProd>150.00</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc>"
                              "<vII>0.00</vII><vIPI>5.01</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>1.65</vPIS>"
                              "<vCOFINS>7.59</vCOFINS><vOutro>0.00</vOutro><vNF>155.01</vNF>";
    const zeltest::NotaAutorizada compra =
        nota_fornecedor::Autorizada(nota_fornecedor::Nota(hoje, 4471, itensFornecedor, totais, "155.01"));
    importarEEscriturar(*notas, compra, "000004471");
    if (HasFatalFailure())
        return;

    // 9. SPED → SPED Fiscal: the month's file holds the note in C100 with its key.
    Passo("9. EFD do mês");
    const QStringList efdLinhas = GerarEfdDoMes(w, hoje, dir->file("efd.txt"));
    ASSERT_TRUE(!efdLinhas.isEmpty() && efdLinhas.first().startsWith("|0000|")) << passo.toStdString();
    EXPECT_EQ(efdLinhas.filter("|" + chave + "|").filter(QRegularExpression("^\\|C100\\|1\\|0\\|")).size(), 1)
        << passo.toStdString() << ": no C100 of the sale with key " << chave.toStdString();

    // The hand check: every line against the guide's rules.
    Passo("9. EFD conferido pelas regras do guia");
    const QStringList faltas = conferencia_efd::Conferencia(efdLinhas, "11222333000181").Faltas();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString() << "\n" << efdLinhas.join('\n').toStdString();
    // The supplier's note: an entry by a third party at its written total, its summaries adding up
    // to it (the cent its rounded items leave goes to the larger one), its items under the buyer's
    // CFOPs, written from the demo company's view: a Simples Nacional industry, an IPI taxpayer
    // that takes no credit of the ICMS, the IPI, the PIS or the COFINS, so its items have no base,
    // rate nor tax of them, the supplier's taxed ICMS 00 is its taxed entry without credit (90) and
    // the goods under substitution 60, the supplier's IPI 50 and 53 are its other entries (49) and
    // entry not taxed (03), the PIS and COFINS 01 and 07 its acquisitions without credit (70) and
    // exempt (71).
    const QStringList compraC100 = efdLinhas.filter("|" + compra.chave + "|");
    ASSERT_EQ(compraC100.size(), 1) << passo.toStdString();
    EXPECT_EQ(compraC100[0], "|C100|0|1|5|55|00|1|000004471|" + compra.chave + "|" + hoje.toString("ddMMyyyy") + "|" +
                                 hoje.toString("ddMMyyyy") +
                                 "|155,01|0|0,00|0,00|150,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||");
    const qsizetype c = efdLinhas.indexOf(compraC100[0]);
    const QStringList depois = efdLinhas.mid(c + 1, 6);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(depois.value(i), QStringLiteral("|C170|%1|2||3,00000|UN|33,33|0,00|0|090|1102||0,00|0,00|0,00|0,00|0,00|"
                                                  "0,00|0|49|999|0,00|0,00|0,00|70||||||70|||||||")
                                       .arg(i + 1));
    EXPECT_EQ(depois.value(3), "|C170|4|2||2,00000|UN|50,00|0,00|0|060|1403||0,00|0,00|0,00|0,00|0,00|0,00|0|03|999|"
                               "0,00|0,00|0,00|71||||||71|||||||");
    EXPECT_EQ(depois.value(4), "|C190|060|1403|0,00|50,00|0,00|0,00|0,00|0,00|0,00|0,00||");
    EXPECT_EQ(depois.value(5), "|C190|090|1102|0,00|105,01|0,00|0,00|0,00|0,00|0,00|0,00||");
    EXPECT_EQ(efdLinhas.filter(QRegularExpression("^\\|E110\\|")),
              QStringList{"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"});
    EXPECT_EQ(efdLinhas.filter(QRegularExpression("^\\|E5[12]0\\|")),
              (QStringList{"|E510|1102|49|105,00|0,00|0,00|", "|E510|1403|03|50,00|0,00|0,00|",
                           "|E510|5102|53|700,00|0,00|0,00|", "|E520|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"}));
    EXPECT_EQ(efdLinhas.filter(QRegularExpression("^\\|0100\\|")),
              QStringList{"|0100|Helena Duarte Ribeiro|39053344705|1SP234567/O-8||01014000|Rua Boa Vista|254||Centro|"
                          "1131012000||contabilidade@zelmora.com.br|3550308|"});
}

// A fuel distributor's note to the demo company under the monophase ICMS charged before (ICMS 61),
// imported through the console and booked: the note keeps the monophase totals written in its
// ICMSTot (the quantity at its four places) and its ISSQNtot's (none: zero), and the month's EFD,
// whose layouts up to 011 have no field for the monophase amounts, books the diesel under the
// buyer's CFOP and passes the guide's rules.
TEST_F(PrimeiraVendaTest, NotaDeCombustivelMonofasicoGuardaOsTotaisEscritos)
{
    TFrm_Principal& w = abrir();
    const QDate hoje = QDate::currentDate();
    Passo("combustível: importação");
    // The office books the distributor's 5656 (fuel sold to its final user) under the purchase 1653.
    zel::db::Query::execute(QStringLiteral(
        "INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (1653, 'Compra de combustível ou lubrificante por consumidor ou "
        "usuário final'), (5656, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado a "
        "consumidor ou usuário final')"));
    zel::db::Query::execute(QStringLiteral(
        "INSERT INTO PARAMETRO_CFOP_CORRESPONDENCIA (PCC_ID, PCC_CFO_DE_ID, PCC_CFO_ATE_ID) VALUES (90, 5656, 1653)"));
    // 500.1234 l of diesel at 6.20: vProd 3100.77; the ICMS charged before, 1.12 a litre: 560.14.
    const nota_fornecedor::Item diesel{
        "S10", "Oleo diesel B S10", "27101921", "5656", "500.1234", "6.2000000000", "3100.77",
        "<ICMS><ICMS61><orig>0</orig><CST>61</CST><qBCMonoRet>500.1234</qBCMonoRet><adRemICMSRet>1.1200</adRemICMSRet>"
        "<vICMSMonoRet>560.14</vICMSMonoRet></ICMS61></ICMS><PIS><PISNT><CST>04</CST></PISNT></PIS>"
        "<COFINS><COFINSNT><CST>04</CST></COFINSNT></COFINS>", "L"};
    const QByteArray totais = "<vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
                              "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet>"
                              "<qBCMonoRet>500.1234</qBCMonoRet><vICMSMonoRet>560.14</vICMSMonoRet>"
                              "<vProd>3100.77</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc>"
                              "<vII>0.00</vII><vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS>"
                              "<vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>3100.77</vNF>";
    const zeltest::NotaAutorizada nota = nota_fornecedor::Autorizada(nota_fornecedor::Nota(hoje, 9120, {diesel}, totais, "3100.77"));
    auto* notas = frame<TFrm_CadastroNF_NF>(w, Acao::AC_CadNF_NF, Modulo::CadastroNF);
    ASSERT_NE(notas, nullptr) << passo.toStdString();
    importarEEscriturar(*notas, nota, "000009120");
    if (HasFatalFailure())
        return;

    Passo("combustível: totais guardados");
    const QVariantMap chave{{"C", nota.chave}};
    const QString totaisGuardados =
        zel::db::Query::scalar(QStringLiteral("SELECT CONCAT_WS('|', NFE_STATUS, NFE_TOT_QBCMONO, NFE_TOT_VICMSMONO, "
                                              "NFE_TOT_QBCMONORET, NFE_TOT_VICMSMONORET, NFE_TOT_VSERV, NFE_TOT_VISS, "
                                              "NFE_TOT_VNF) FROM NOTA_FISCAL WHERE NFE_CHAVE = :C"),
                               chave)
            .toString();
    EXPECT_EQ(totaisGuardados, "F|0.0000|0.00|500.1234|560.14|0.00|0.00|3100.77");

    Passo("combustível: EFD do mês");
    const QStringList linhas = GerarEfdDoMes(w, hoje, dir->file("efd-diesel.txt"));
    ASSERT_FALSE(linhas.isEmpty()) << passo.toStdString();
    const QStringList faltas = conferencia_efd::Conferencia(linhas, "11222333000181").Faltas();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString() << "\n" << linhas.join('\n').toStdString();
    const qsizetype c100 = linhas.indexOf(linhas.filter("|" + nota.chave + "|").value(0));
    ASSERT_GE(c100, 0) << passo.toStdString();
    EXPECT_EQ(linhas[c100].split('|').value(12), "3100,77") << linhas[c100].toStdString();
    EXPECT_TRUE(linhas.value(c100 + 1).contains(QRegularExpression("^\\|C170\\|1\\|2\\|.*\\|500,12340\\|L\\|3100,77\\|.*\\|061\\|1653\\|.*\\|0\\|\\|\\|")))
        << linhas.value(c100 + 1).toStdString();
    EXPECT_EQ(linhas.value(c100 + 2), "|C190|061|1653|0,00|3100,77|0,00|0,00|0,00|0,00|0,00|0,00||");
}
