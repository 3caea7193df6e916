// The fiscal data module: its components as the program starts with them, its life, the log memo
// of the open console and the communication status window.
#include "console_fixture.h"

#include "bank_slips/impressao/componente_boleto.h"
#include "nfe_console/forms/frm_status_nfe.h"

#include <QLabel>

using namespace vorq;

namespace {

class DMFiscalTest : public ::testing::Test {
protected:
    void SetUp() override { DestruirDMFiscal(); }
    void TearDown() override
    {
        DestruirDMFiscal();
        TDMFiscal::JanelaStatus() = {};
    }
};

} // namespace

TEST_F(DMFiscalTest, StartsWithItsComponentsLinkedAndTheirSettings)
{
    EXPECT_FALSE(DMFiscalCriado());
    TDMFiscal& dm = DMFiscal();
    EXPECT_TRUE(DMFiscalCriado());
    EXPECT_EQ(&dm, &DMFiscal());

    EXPECT_EQ(dm.VorqNFe.DANFE(), &dm.VorqNFeDANFeRL);
    EXPECT_EQ(dm.VorqNFeDANFeRL.VorqNFe(), &dm.VorqNFe);
    EXPECT_EQ(dm.VorqNFe.MAIL, &dm.VorqMail);
    // The slip component is the one the slip screens use.
    EXPECT_EQ(&dm.VorqBoleto(), &ComponenteBoleto());
    EXPECT_EQ(&dm.VorqBoletoFCFortes(), &ImpressoraBoleto());

    TConfiguracoesNFe& c = dm.VorqNFe.ConfiguracoesNFe();
    EXPECT_EQ(c.Geral().SSLLib(), libWinCrypt);
    EXPECT_EQ(c.Geral().SSLCryptLib(), cryWinCrypt);
    EXPECT_EQ(c.Geral().SSLHttpLib(), httpWinHttp);
    EXPECT_EQ(c.Geral().SSLXmlSignLib(), xsMsXml);
    EXPECT_EQ(c.Geral().FormaEmissao(), teContingencia);
    EXPECT_FALSE(c.Geral().ValidarDigest);
    EXPECT_FALSE(c.Geral().IncluirQRCodeXMLNFCe);
    EXPECT_EQ(c.WebServices().UF(), "SP");
    EXPECT_EQ(c.WebServices().AguardarConsultaRet, 15000u);
    EXPECT_TRUE(c.WebServices().AjustaAguardaConsultaRet);
    EXPECT_EQ(c.WebServices().QuebradeLinha, "|");

    const TVorqNFeDANFeRL& d = dm.VorqNFeDANFeRL;
    EXPECT_EQ(d.TipoDANFE(), tiRetrato);
    EXPECT_EQ(d.CasasDecimais().qCom(), 4);
    EXPECT_EQ(d.CasasDecimais().vUnCom(), 4);
    EXPECT_DOUBLE_EQ(d.MargemSuperior, 0.7);
    EXPECT_DOUBLE_EQ(d.MargemDireita, 0.7);
    EXPECT_EQ(d.TamanhoFonte_DemaisCampos, 10);
    EXPECT_FALSE(d.Sistema.isEmpty());
    EXPECT_EQ(dm.VorqMail.Smtp.host, "127.0.0.1");
    EXPECT_EQ(dm.VorqMailPadrao.Smtp.porta, 25);
}

TEST_F(DMFiscalTest, ANewModuleAfterTheOldOneIsFreshAndTheOldLinksAreGone)
{
    DMFiscal().VorqNFe.ConfiguracoesNFe().WebServices().SetUF(QStringLiteral("RS"));
    DestruirDMFiscal();
    EXPECT_FALSE(DMFiscalCriado());
    TDMFiscal& dm = DMFiscal();
    EXPECT_EQ(dm.VorqNFe.ConfiguracoesNFe().WebServices().UF(), "SP");
    EXPECT_EQ(dm.VorqNFe.DANFE(), &dm.VorqNFeDANFeRL);
}

TEST_F(DMFiscalTest, LogLinesReachTheAttachedMemoOnlyWhileItLives)
{
    TDMFiscal& dm = DMFiscal();
    bool tratado = false;
    // No console open: the line goes nowhere.
    dm.VorqNFe.FazerLog(QStringLiteral("antes"), tratado);

    QStringList linhas;
    auto memo = std::make_unique<QObject>();
    dm.SetMemoLog(memo.get(), [&linhas](const QString& l) { linhas << l; });
    dm.VorqNFe.FazerLog(QStringLiteral("primeira"), tratado);
    dm.VorqNFe.FazerLog(QStringLiteral("segunda"), tratado);
    EXPECT_EQ(linhas, QStringList({"primeira", "segunda"}));

    memo.reset();
    EXPECT_FALSE(dm.TemMemoLog());
    dm.VorqNFe.FazerLog(QStringLiteral("depois"), tratado);
    EXPECT_EQ(linhas.size(), 2);
}

TEST_F(DMFiscalTest, StatusTextsOfEveryListedStatus)
{
    const std::pair<TStatusVorqNFe, const char*> casos[] = {
        {stNFeStatusServico, "Verificando Status do servico..."},
        {stNFeRecepcao, "Enviando dados da NFe..."},
        {stNFeRetRecepcao, "Recebendo dados da NFe..."},
        {stNFeConsulta, "Consultando NFe..."},
        {stNFeCancelamento, "Enviando cancelamento de NFe..."},
        {stNFeInutilizacao, "Enviando pedido de Inutilização..."},
        {stNFeRecibo, "Consultando Recibo de Lote..."},
        {stNFeCadastro, "Consultando Cadastro..."},
        {stNFeEmail, "Enviando Email..."},
        {stNFeCCe, "Enviando Carta de Correção..."},
        {stNFeEvento, "Enviando Evento..."}};
    for (const auto& [st, texto] : casos) {
        TDMFiscal::TTextoStatus t;
        ASSERT_TRUE(TDMFiscal::TextoStatus(st, t)) << texto;
        EXPECT_EQ(t.texto, QString::fromUtf8(texto));
        EXPECT_EQ(t.titulo, st == stNFeEmail ? QStringLiteral("Envio de Email")
                                             : QStringLiteral("Status da Comunicação com a SEFAZ"));
    }
    for (TStatusVorqNFe st : {stIdle, stConsNFeDest, stDownloadNFe, stAdmCSCNFCe, stDistDFeInt, stEnvioWebService}) {
        TDMFiscal::TTextoStatus t;
        EXPECT_FALSE(TDMFiscal::TextoStatus(st, t)) << int(st);
    }
}

TEST_F(DMFiscalTest, StatusWindowShowsHidesAndKeepsItsTextForUnlistedStatuses)
{
    InstalarJanelaStatus();
    TVorqNFe& nfe = DMFiscal().VorqNFe;
    nfe.SetStatus(stNFeStatusServico);
    nfe.SetStatus(stIdle);
    TfrmStatus* janela = frmStatus();
    ASSERT_NE(janela, nullptr);
    EXPECT_FALSE(janela->isVisible());

    nfe.SetStatus(stNFeStatusServico);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->lblStatus->text(), "Verificando Status do servico...");
    EXPECT_EQ(janela->lbl1->text(), "Status da Comunicação com a SEFAZ");
    EXPECT_EQ(janela->size(), QSize(481, 45));
    EXPECT_EQ(janela, frmStatus()); // one window only

    nfe.SetStatus(stNFeEmail);
    EXPECT_EQ(janela->lbl1->text(), "Envio de Email");
    EXPECT_EQ(janela->lblStatus->text(), "Enviando Email...");
    nfe.SetStatus(stNFeRecepcao);
    EXPECT_EQ(janela->lbl1->text(), "Status da Comunicação com a SEFAZ");
    EXPECT_EQ(janela->lblStatus->text(), "Enviando dados da NFe...");

    if (!qEnvironmentVariableIsEmpty("ZELMORA_SCREENSHOT_DIR")) {
        QDir().mkpath(qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR"));
        janela->grab().save(qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR") + "/console_status.png");
    }

    // A distribution query changes nothing: the old text stays until idle.
    nfe.SetStatus(stDistDFeInt);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->lblStatus->text(), "Enviando dados da NFe...");
    nfe.SetStatus(stIdle);
    EXPECT_FALSE(janela->isVisible());
    nfe.SetStatus(stNFeConsulta);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->lblStatus->text(), "Consultando NFe...");
    nfe.SetStatus(stIdle);
}
