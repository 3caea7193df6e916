#include "fiscal_toolkit/webservice/dfe_web_service.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/webservice/vorq_dfe.h"
#include "fiscal_toolkit/xml/dfe_util.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "platform/net/http_client.h"

#include <QDateTime>
#include <curl/curl.h>

namespace vorq {

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QChar Q = QLatin1Char('"');
// Sends of one request at most: the transmit-error handler may ask for the send again, and a
// server that keeps failing must not hold the program in the loop forever.
constexpr int kMaxTentativasEnvio = 10;

QString MensagemDe(const std::exception& e)
{
    if (auto* d = dynamic_cast<const EVorqDFeException*>(&e))
        return d->Message();
    return QString::fromUtf8(e.what());
}

// Name parts of saved files often come from the authority's answers: only plain file-name
// characters survive, so a name can never leave the save folder.
QString NomeSeguro(const QString& s)
{
    QString r;
    for (QChar c : s)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('-') || c == QLatin1Char('_')
            || c == QLatin1Char('.'))
            r.append(c);
    while (r.startsWith(QLatin1Char('.')))
        r.remove(0, 1);
    return r;
}

bool CertificadoConfigurado(TConfiguracoes& c)
{
    return !c.Certificados().NumeroSerie().isEmpty() || !c.Certificados().DadosPFX().isEmpty()
           || !c.Certificados().ArquivoPFX().isEmpty();
}

} // namespace

std::function<void(const QString&)>& TDFeWebService::ExibirMensagem()
{
    static std::function<void(const QString&)> f;
    return f;
}

TDFeWebService::TDFeWebService(TVorqDFe& AOwner)
    : FPConfiguracoes(AOwner.Configuracoes()), FPDFeOwner(AOwner)
{
    FPSoapVersion = QStringLiteral("soap12");
    FPHeaderElement = QStringLiteral("nfeCabecMsg");
    FPBodyElement = QStringLiteral("nfeDadosMsg");
    FPSoapEnvelopeAtributtes = QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                              "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"");
    // A subclass's own Clear runs from its constructor; this one clears the base fields.
    TDFeWebService::Clear();
}

void TDFeWebService::Clear()
{
    FPDadosMsg.clear();
    FPRetornoWS.clear();
    FPRetWS.clear();
    FPMsg.clear();
}

QString TDFeWebService::NaoImplementado(const QString& metodo) const
{
    return metodo + QStringLiteral(" não implementado para: ") + ClassName();
}

void TDFeWebService::FazerLog(const QString& Msg, bool Exibir)
{
    if (Msg.isEmpty())
        return;
    bool tratado = false;
    FPDFeOwner.FazerLog(Msg, tratado);
    if (!tratado && Exibir && FPConfiguracoes.WebServices().Visualizar && ExibirMensagem())
        ExibirMensagem()(Msg);
}

void TDFeWebService::GerarException(const QString& Msg, const std::exception* E)
{
    FPDFeOwner.GerarException(Msg, E);
}

void TDFeWebService::InicializarServico()
{
    Clear();
    DefinirURL();
    if (FPURL.isEmpty())
        GerarException(QStringLiteral("URL não definida para: ") + ClassName());
    DefinirServicoEAction();
    if (FPServico.isEmpty())
        GerarException(QStringLiteral("Servico não definido para: ") + ClassName());
    if (FPSoapAction.isEmpty())
        GerarException(QStringLiteral("SoapAction não definido para: ") + ClassName());
    if (FPSoapAction == QStringLiteral("*"))
        FPSoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction()
{
    FPServico.clear();
    FPSoapAction.clear();
    GerarException(NaoImplementado(QStringLiteral("DefinirServicoEAction")));
}

void TDFeWebService::DefinirURL() { GerarException(NaoImplementado(QStringLiteral("DefinirURL"))); }

void TDFeWebService::DefinirDadosMsg()
{
    FPDadosMsg.clear();
    GerarException(NaoImplementado(QStringLiteral("DefinirDadosMsg")));
}

bool TDFeWebService::TratarResposta()
{
    GerarException(NaoImplementado(QStringLiteral("TratarResposta")));
    return false;
}

QString TDFeWebService::GerarVersaoDadosSoap()
{
    GerarException(NaoImplementado(QStringLiteral("GerarVersaoDadosSoap")));
    return QString();
}

QString TDFeWebService::GerarElementoUF()
{
    return QStringLiteral("<cUF>") + QString::number(FPConfiguracoes.WebServices().UFCodigo()) + QStringLiteral("</cUF>");
}

QString TDFeWebService::GerarCabecalhoSoap() { return GerarElementoUF() + GerarVersaoDadosSoap(); }

QString TDFeWebService::GerarNamespaceWSDL() { return FPDFeOwner.GetNameSpaceURI() + QStringLiteral("/wsdl/"); }

QString TDFeWebService::GerarPrefixoArquivo()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

void TDFeWebService::DefinirEnvelopeSoap()
{
    const QString& V = FPSoapVersion;
    QString e = QLatin1Char('<') + V + QStringLiteral(":Envelope ") + FPSoapEnvelopeAtributtes + QLatin1Char('>');
    if (!FPHeaderElement.isEmpty())
        e += QLatin1Char('<') + V + QStringLiteral(":Header>") + QLatin1Char('<') + FPHeaderElement
             + QStringLiteral(" xmlns=") + Q + FPServico + Q + QLatin1Char('>') + GerarCabecalhoSoap() + QStringLiteral("</")
             + FPHeaderElement + QLatin1Char('>') + QStringLiteral("</") + V + QStringLiteral(":Header>");
    e += QLatin1Char('<') + V + QStringLiteral(":Body>") + QLatin1Char('<') + FPBodyElement + QStringLiteral(" xmlns=") + Q
         + FPServico + Q + QLatin1Char('>');
    const QString fim = QStringLiteral("</") + FPBodyElement + QLatin1Char('>') + QStringLiteral("</") + V
                        + QStringLiteral(":Body>") + QStringLiteral("</") + V + QStringLiteral(":Envelope>");
    // One buffer sized for the whole envelope (a batch of notes is large): the message goes in
    // once, and the declaration that may be put in front later fits without a new buffer.
    const QByteArray cabeca = e.toUtf8();
    const QByteArray cauda = fim.toUtf8();
    QByteArray envelope;
    envelope.reserve(cabeca.size() + FPDadosMsg.size() + cauda.size() + 64);
    envelope.append(cabeca).append(FPDadosMsg).append(cauda);
    FPEnvelopeSoap = std::move(envelope);
}

void TDFeWebService::SalvarEnvio()
{
    const QString arq = NomeSeguro(FPArqEnv);
    if (arq.isEmpty())
        return;
    const QString P = GerarPrefixoArquivo();
    if (FPConfiguracoes.Geral().Salvar)
        FPDFeOwner.Gravar(P + QLatin1Char('-') + arq + QStringLiteral(".xml"), FPDadosMsg);
    if (FPConfiguracoes.WebServices().Salvar)
        FPDFeOwner.Gravar(P + QLatin1Char('-') + arq + QStringLiteral("-soap.xml"), FPEnvelopeSoap);
}

void TDFeWebService::SalvarResposta()
{
    const QString arq = NomeSeguro(FPArqResp);
    if (arq.isEmpty())
        return;
    const QString P = GerarPrefixoArquivo();
    if (FPConfiguracoes.Geral().Salvar)
        FPDFeOwner.Gravar(P + QLatin1Char('-') + arq + QStringLiteral(".xml"), FPRetWS);
    if (FPConfiguracoes.WebServices().Salvar)
        FPDFeOwner.Gravar(P + QLatin1Char('-') + arq + QStringLiteral("-soap.xml"), FPRetornoWS);
}

void TDFeWebService::EnviarDados()
{
    FPRetWS.clear();
    FPRetornoWS.clear();
    // Unsigned envelopes go under a UTF-8 declaration; a signed one is sent exactly as signed.
    if (!XmlPossuiAssinatura(FPEnvelopeSoap) && !VorqUtil::DeclaraUTF8(FPEnvelopeSoap))
        FPEnvelopeSoap.prepend("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    TDFeSSL& ssl = FPDFeOwner.SSL();
    bool retentar = false;
    int tentativas = 0;
    do {
        retentar = false;
        bool tratado = false;
        ++tentativas;
        if (CertificadoConfigurado(FPConfiguracoes) && FPConfiguracoes.Certificados().VerificarValidade) {
            const QDateTime venc = ssl.CertDataVenc();
            if (QDateTime::currentDateTime() > venc)
                throw EVorqDFeException(QStringLiteral("Data de Validade do Certificado já expirou: ")
                                        + VorqUtil::FormatarData(venc, QStringLiteral("DD/MM/YYYY")));
        }
        zel::net::LimparFalhaSemResposta();
        try {
            FPRetornoWS = ssl.Enviar(FPEnvelopeSoap, FPURL, FPSoapAction, FPMimeType);
        } catch (const std::exception& e) {
            const zel::net::FalhaSemResposta falha = zel::net::UltimaFalhaSemResposta();
            if (FPDFeOwner.OnTransmitError)
                FPDFeOwner.OnTransmitError(ssl.HTTPResultCode(), ssl.InternalErrorCode(), FPURL, FPEnvelopeSoap,
                                           FPSoapAction, retentar, tratado);
            // No answer at all: the user reads that, and whether anything reached the authority,
            // before the back-end's codes.
            if (!retentar && !tratado && falha.houve)
                throw EVorqDFeException(MensagemSemResposta(falha.erroInterno, falha.pedidoEnviado) + CRLF +
                                        MensagemDe(e));
            if (!retentar && !tratado)
                throw;
            if (retentar && tentativas >= kMaxTentativasEnvio)
                throw EVorqDFeException(QStringLiteral("Envio cancelado após %1 tentativas sem resposta do servidor. "
                                                       "Último erro: %2")
                                            .arg(kMaxTentativasEnvio)
                                            .arg(MensagemDe(e)));
        }
    } while (retentar);
}

QString TDFeWebService::MensagemSemResposta(int ErroInterno, bool PedidoEnviado) const
{
    // A secure connection that could not be made is no silence of the authority: its certificate
    // or the company's stood in the way.
    const bool conexaoSegura = ErroInterno == CURLE_SSL_CONNECT_ERROR || ErroInterno == CURLE_PEER_FAILED_VERIFICATION ||
                               ErroInterno == CURLE_SSL_CERTPROBLEM;
    QString t = (conexaoSegura ? QStringLiteral("Não foi possível comunicar com a SEFAZ: ")
                               : QStringLiteral("A SEFAZ não respondeu: ")) +
                zel::net::DescricaoFalhaSemResposta(ErroInterno) + QStringLiteral(". ");
    t += PedidoEnviado ? QStringLiteral("O pedido pode ter chegado a ela: consulte a situação antes de enviá-lo de novo.")
                       : TextoNadaEnviado();
    const QString orientacao = OrientacaoSemResposta();
    if (!orientacao.isEmpty())
        t += QLatin1Char(' ') + orientacao;
    return t;
}

void TDFeWebService::AssinarXML(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                                const QString& MsgErro, const QString& SignatureNode,
                                const QString& SelectionNamespaces, const QString& IdSignature)
{
    try {
        FPDadosMsg = FPDFeOwner.SSL().Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces,
                                              IdSignature);
    } catch (const std::exception& E) {
        QString texto = MsgErro;
        if (!texto.isEmpty())
            texto += CRLF;
        texto += MensagemDe(E);
        GerarException(texto);
    }
}

void TDFeWebService::ConfigurarOpcoesGerador(TGeradorOpcoes& Opcoes)
{
    Opcoes.FormatoAlerta = FPConfiguracoes.Geral().FormatoAlerta();
    Opcoes.RetirarAcentos = FPConfiguracoes.Geral().RetirarAcentos;
    Opcoes.RetirarEspacos = FPConfiguracoes.Geral().RetirarEspacos;
    Opcoes.IdentarXML = FPConfiguracoes.Geral().IdentarXML;
    ObterTimeZoneConf().Assign(&FPConfiguracoes.WebServices().TimeZoneConf);
    Opcoes.QuebraLinha = FPConfiguracoes.WebServices().QuebradeLinha;
}

bool TDFeWebService::Executar()
{
    FazerLog(QStringLiteral("Inicio ") + ClassName(), false);
    InicializarServico();
    bool resultado = false;
    try {
        DefinirDadosMsg();
        DefinirEnvelopeSoap();
        SalvarEnvio();
        try {
            EnviarDados();
            resultado = TratarResposta();
            FazerLog(GerarMsgLog(), true);
            SalvarResposta();
        } catch (const std::exception& E) {
            resultado = false;
            const QString texto = GerarMsgErro(E);
            GerarException(texto, &E);
        }
    } catch (...) {
        FinalizarServico();
        throw;
    }
    FinalizarServico();
    return resultado;
}

} // namespace vorq
