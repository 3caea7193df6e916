#pragma once
// The demo company as run.sh loads it for its first sale, the main window over it logged in as "adm",
// the local stand-in of the tax authority on 127.0.0.1 with its address table, the console's settings
// as run.sh writes them, and the prints (slips, DANFEs sent to the printer) recorded instead of run.
// The screens' seams each test replaces are put back after it.
#include "../zelmora/mainwindow_fixture.h"
#include "nota_fornecedor.h"
#include "../platform_report/ferramentas.h"

#include "app/config/dm_manutencao_configuracao.h"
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
#include "fiscal/forms/frm_cfop_correspondencia.h"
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
#include "support/editor_nota.h"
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

inline QByteArray ler(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QStringList arquivosSob(const QString& pasta, const QString& filtro)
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
        ExibirCadastroCorrespondenciaCFOP() = correspondenciaOriginal;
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
        DestruirDMManutencaoConfiguracao();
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

    // Comercial → Pedido → "Novo": the demo customer and salesperson, two chairs at 350.00; then
    // Fiscal → Nota Fiscal → "Imp. Pedido": the order becomes an open note, the list's current row.
    // Gives the note list, and the note's id and number; a step that fails is named by its assertion.
    TFrm_CadastroNF_NF* NotaDoPedido(TFrm_Principal& w, int& nota, QString& numeroNota)
    {
        Passo("1. pedido de venda");
        auto* pedidos = frame<TFrm_Comercial_Pedido>(w, Acao::ACM_Comercial_Pedido, Modulo::Comercial);
        EXPECT_NE(pedidos, nullptr) << passo.toStdString();
        if (!pedidos)
            return nullptr;
        pedidos->Btn_NovoClick();
        TFrm_Comercial_Pedido_Update* ped = pedidos->editor;
        EXPECT_NE(ped, nullptr) << passo.toStdString() << ": " << caixas().toStdString();
        if (!ped)
            return nullptr;
        zel::db::DataSet& venda = *DMManutencaoComercial().cdsPedido;
        // What the customer and salesperson pickers write when a row is chosen.
        venda.setValue("VND_PRT_CLIENTE_ID", 2);
        venda.setValue("nome_cliente", "Papelaria Campineira");
        venda.setValue("VND_FUN_ID", 1);
        venda.setValue("nome_vendedor", "Marcos Almeida");
        ped->Btn_NovoItemClick();
        EXPECT_NE(ped->itens, nullptr) << passo.toStdString() << ": " << caixas().toStdString();
        if (!ped->itens)
            return nullptr;
        zel::db::DataSet& item = *DMManutencaoComercial().cdsPedidoItem;
        // What the product picker writes for the demo's first product.
        item.setValue("VNI_PTR_ID", 1);
        item.setValue("codigo", "1");
        item.setValue("nome", "Cadeira de escritório giratória");
        item.setValue("VNI_QUANTIDADE", 2.0);
        item.setValue("VNI_VALOR_UNITARIO", 350.0);
        ped->itens->FormShow();
        ped->itens->CalcularTotalItem();
        const bool itemSalvo = ped->itens->Btn_SalvarClick();
        EXPECT_TRUE(itemSalvo) << passo.toStdString() << ": " << caixas().toStdString();
        const bool pedidoSalvo = itemSalvo && ped->Btn_SalvarClick();
        EXPECT_TRUE(pedidoSalvo) << passo.toStdString() << ": " << caixas().toStdString();
        const QString numeroPedido = venda.value("VND_NUMERO").toString();
        EXPECT_FALSE(numeroPedido.isEmpty()) << passo.toStdString();
        if (!pedidoSalvo || numeroPedido.isEmpty())
            return nullptr;

        Passo("2. nota fiscal do pedido");
        auto* notas = frame<TFrm_CadastroNF_NF>(w, Acao::AC_CadNF_NF, Modulo::CadastroNF);
        EXPECT_NE(notas, nullptr) << passo.toStdString();
        if (!notas)
            return nullptr;
        TFrm_CadastroNF_NF::ExibirImportacaoVenda() = [numeroPedido](TfrmImportacaoVenda& d) {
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
        // The note made is the newest one the list shows.
        zel::db::DataSet* lista = TFrm_CadastroNF_NF::Lista();
        EXPECT_TRUE(lista->active() && lista->recordCount() > 0) << passo.toStdString() << ": " << caixas().toStdString();
        nota = 0;
        for (int i = 0; lista->active() && i < lista->recordCount(); ++i)
            nota = std::max(nota, lista->valueAt(i, "NFE_ID").toInt());
        if (nota == 0 || !lista->locate("NFE_ID", nota))
            return nullptr;
        numeroNota = lista->value("NFE_NNF").toString();
        EXPECT_FALSE(numeroNota.trimmed().isEmpty()) << passo.toStdString();
        EXPECT_EQ(lista->value("NFE_STATUS").toString(), "A") << passo.toStdString();
        return numeroNota.trimmed().isEmpty() ? nullptr : notas;
    }

    // "Integração NF-e" on the note in the list: the console it opens (shown without its own event
    // loop), its NF-e component on the stand-in; null when no console opened.
    TfrmIntegracaoNFe* ConsoleDaNota(TFrm_CadastroNF_NF& notas, int nota)
    {
        EXPECT_TRUE(TFrm_CadastroNF_NF::Lista()->locate("NFE_ID", nota)) << passo.toStdString();
        notas.btnIntegracao->click();
        TfrmIntegracaoNFe* console = janelaAberta<TfrmIntegracaoNFe>();
        EXPECT_NE(console, nullptr) << passo.toStdString() << ": " << caixas().toStdString();
        if (console)
            ComponenteNoStandIn();
        return console;
    }
    // The NF-e component given the stand-in's address table, its CA and the homologation
    // certificate, as set-up gives them (each opening of the console applies its settings file).
    void ComponenteNoStandIn()
    {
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
    // ties each item to the demo's second product in the note's unit, answers the boxes with
    // `respostas` (by default OK to the warning that the signer's authority was not checked, the
    // console's first signature check, and Yes to importing the note), and the note is the list's
    // current row. Then, in importarEEscriturar, books it from the list with "Integração NF-e"
    // ("Faturada").
    void importar(TFrm_CadastroNF_NF& notas, const zeltest::NotaAutorizada& nota, const QString& numero,
                  const QList<int>& respostas = {zel::ui::BtnOk, zel::ui::BtnYes})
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
        for (int r : respostas)
            dialogs.answer(r);
        importacao->btnImportacao->click();
        // Each answer went to a box that offers it.
        for (size_t i = 0; i < dialogs.shown().size() && i < size_t(respostas.size()); ++i)
            EXPECT_TRUE(dialogs.shown()[i].buttons & respostas[qsizetype(i)])
                << passo.toStdString() << ", box " << i << ": " << dialogs.shown()[i].text.toStdString();
        ASSERT_TRUE(dialogs.texts().contains("Nota(s) Fiscal(is) importada(s) com sucesso: \r" + numero))
            << passo.toStdString() << ": " << caixas().toStdString();
        importacao->close();
        notas.Filtrar();
        ASSERT_TRUE(TFrm_CadastroNF_NF::Lista()->locate("NFE_CHAVE", nota.chave)) << passo.toStdString();
    }
    void importarEEscriturar(TFrm_CadastroNF_NF& notas, const zeltest::NotaAutorizada& nota, const QString& numero)
    {
        importar(notas, nota, numero);
        if (HasFatalFailure())
            return;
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
    const std::function<void(QDialog&)> correspondenciaOriginal = ExibirCadastroCorrespondenciaCFOP();
};
