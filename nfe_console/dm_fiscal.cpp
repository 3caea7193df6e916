#include "nfe_console/dm_fiscal.h"

#include "bank_slips/impressao/componente_boleto.h"
#include "nfe_console/xml_autorizados.h"
#include "nfe_model/nfe.h"
#include "nfe_services/notas_fiscais.h"

#include <QCoreApplication>
#include <memory>

using namespace vorq;

namespace {

std::unique_ptr<TDMFiscal>& instancia()
{
    static std::unique_ptr<TDMFiscal> dm;
    return dm;
}

// The standard mail settings of every mail component of the module; the sender routines set
// server, login and TLS per message from the company's parameters.
void prepararMail(TVorqMailSmtp& m)
{
    m.Smtp.host = QStringLiteral("127.0.0.1");
    m.Smtp.porta = 25;
    m.Smtp.tlsImplicito = false;
}

} // namespace

TDMFiscal::TDMFiscal()
{
    TConfiguracoesNFe& c = VorqNFe.ConfiguracoesNFe();
    c.Geral().SetSSLLib(libWinCrypt);
    c.Geral().SetSSLCryptLib(cryWinCrypt);
    c.Geral().SetSSLHttpLib(httpWinHttp);
    c.Geral().SetSSLXmlSignLib(xsMsXml);
    c.Geral().SetFormaEmissao(teContingencia);
    c.Geral().SetFormatoAlerta(QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
    c.Geral().ValidarDigest = false;
    c.Geral().IncluirQRCodeXMLNFCe = false;
    c.WebServices().SetUF(QStringLiteral("SP"));
    c.WebServices().AguardarConsultaRet = 15000;
    c.WebServices().AjustaAguardaConsultaRet = true;
    c.WebServices().QuebradeLinha = QStringLiteral("|");

    TVorqNFeDANFeRL& d = VorqNFeDANFeRL;
    d.MostrarPreview = true;
    d.MostrarStatus = true;
    d.SetTipoDANFE(tiRetrato);
    d.NumCopias = 1;
    d.MargemSuperior = d.MargemInferior = d.MargemEsquerda = d.MargemDireita = 0.7;
    d.CasasDecimais().Formato = tdetInteger;
    d.CasasDecimais().Set_qCom(4);
    d.CasasDecimais().Set_vUnCom(4);
    d.CasasDecimais()._Mask_qCom = QStringLiteral("###,###,###,##0.00");
    d.CasasDecimais()._Mask_vUnCom = QStringLiteral("###,###,###,##0.00");
    d.ImprimeNomeFantasia = false;
    d.ImprimirDescPorc = false;
    d.ImprimirTotalLiquido = true;
    d.ExibirResumoCanhoto = false;
    d.FormularioContinuo = false;
    d.NFeCancelada = false;
    d.TamanhoFonte_DemaisCampos = 10;
    d.ProdutosPorPagina = 0;
    d.LarguraCodProd = 54;
    d.ImprimirDetalhamentoEspecifico = true;
    d.QuebraLinhaEmDetalhamentoEspecifico = true;
    d.ImprimirItens = true;
    d.ViaConsumidor = true;
    d.TamanhoLogoHeight = d.TamanhoLogoWidth = d.RecuoEndereco = d.RecuoEmpresa = 0;
    d.RecuoLogo = d.TamanhoFonteEndereco = 0;
    d.LogoemCima = false;
    d.TributosSeparadamente = false;
    d.SetExibirEAN(false);
    d.ExibeCampoFatura = false;
    d.ImprimirUnQtVlComercial = iuComercial;
    d.ImprimirDadosDocReferenciados = true;
    d.Sistema = QStringLiteral("Zelmora - Sistema de Gestão Empresarial");
    // A note in EPEC contingency prints with the registration kept under its key, whichever road
    // prints it (preview, a file, a PDF, the mail); with none kept its DANFE is refused.
    d.RegistroEPEC = [](const TNFe& NFe) { return XMLAutorizados::RegistroEPEC(NFe.infNFe.ID); };

    prepararMail(VorqMail);
    prepararMail(VorqMailPadrao);

    VorqNFeDANFeRL.SetVorqNFe(&VorqNFe);
    VorqNFe.MAIL = &VorqMail;
    VorqNFe.OnStatusChange = [this] { VorqNFeStatusChange(); };
    VorqNFe.OnGerarLog = [this](const QString& linha, bool& tratado) { VorqNFeGerarLog(linha, tratado); };
}

TDMFiscal::~TDMFiscal()
{
    FNotasSemConferencia.reset();
    VorqNFe.OnStatusChange = nullptr;
    VorqNFe.OnGerarLog = nullptr;
    VorqNFe.MAIL = nullptr;
    VorqNFeDANFeRL.SetVorqNFe(nullptr);
}

TNotasFiscais& TDMFiscal::NotasSemConferencia()
{
    if (!FNotasSemConferencia)
        FNotasSemConferencia = std::make_unique<TNotasFiscais>(&VorqNFe);
    return *FNotasSemConferencia;
}

TVorqBoleto& TDMFiscal::VorqBoleto()
{
    return ComponenteBoleto();
}

TVorqBoletoFCFortes& TDMFiscal::VorqBoletoFCFortes()
{
    return ImpressoraBoleto();
}

const QString& TDMFiscal::TituloSEFAZ()
{
    static const QString t = QStringLiteral("Status da Comunicação com a SEFAZ");
    return t;
}

bool TDMFiscal::TextoStatus(TStatusVorqNFe Status, TTextoStatus& Texto)
{
    Texto.titulo = TituloSEFAZ();
    switch (Status) {
    case stNFeStatusServico: Texto.texto = QStringLiteral("Verificando Status do servico..."); return true;
    case stNFeRecepcao: Texto.texto = QStringLiteral("Enviando dados da NFe..."); return true;
    case stNFeRetRecepcao: Texto.texto = QStringLiteral("Recebendo dados da NFe..."); return true;
    case stNFeConsulta: Texto.texto = QStringLiteral("Consultando NFe..."); return true;
    case stNFeCancelamento: Texto.texto = QStringLiteral("Enviando cancelamento de NFe..."); return true;
    case stNFeInutilizacao: Texto.texto = QStringLiteral("Enviando pedido de Inutilização..."); return true;
    case stNFeRecibo: Texto.texto = QStringLiteral("Consultando Recibo de Lote..."); return true;
    case stNFeCadastro: Texto.texto = QStringLiteral("Consultando Cadastro..."); return true;
    case stNFeEmail:
        Texto.titulo = QStringLiteral("Envio de Email");
        Texto.texto = QStringLiteral("Enviando Email...");
        return true;
    case stNFeCCe: Texto.texto = QStringLiteral("Enviando Carta de Correção..."); return true;
    case stNFeEvento: Texto.texto = QStringLiteral("Enviando Evento..."); return true;
    default: return false;
    }
}

TDMFiscal::TJanelaStatus& TDMFiscal::JanelaStatus()
{
    static TJanelaStatus j;
    return j;
}

void TDMFiscal::VorqNFeStatusChange()
{
    const TStatusVorqNFe st = VorqNFe.Status();
    TJanelaStatus& janela = JanelaStatus();
    TTextoStatus t;
    if (st == stIdle) {
        if (janela.Ocultar)
            janela.Ocultar();
    } else if (TextoStatus(st, t)) {
        if (janela.Mostrar)
            janela.Mostrar(t);
    }
    // The web-service call blocks this thread: let the window paint meanwhile.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void TDMFiscal::VorqNFeGerarLog(const QString& ALogLine, bool& Tratado)
{
    Q_UNUSED(Tratado);
    if (TemMemoLog())
        FAcrescentarLog(ALogLine);
}

void TDMFiscal::SetMemoLog(QObject* Dono, std::function<void(const QString&)> Acrescentar)
{
    FMemoLog = Dono;
    FAcrescentarLog = Dono ? std::move(Acrescentar) : nullptr;
}

TDMFiscal& DMFiscal()
{
    auto& dm = instancia();
    if (!dm)
        dm = std::make_unique<TDMFiscal>();
    return *dm;
}

bool DMFiscalCriado()
{
    return bool(instancia());
}

void DestruirDMFiscal()
{
    instancia().reset();
}
