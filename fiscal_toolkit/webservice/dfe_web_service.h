#pragma once
// Abstract base of every call to a tax-authority SOAP web service. Executar runs the fixed
// sequence of one call: resolve address, namespace and action, build the data message, wrap
// it in a SOAP 1.2 envelope, optionally save both, post it through the owner's SSL facade,
// let the subclass read the answer, save it, log, and turn failures into the toolkit's
// exception. Subclasses override the hooks (names as the NF-e services use them).
#include "fiscal_toolkit/xml/gerador.h"

#include <QByteArray>
#include <QString>
#include <exception>
#include <functional>

namespace vorq {

class TVorqDFe;
class TConfiguracoes;

class TDFeWebService {
public:
    explicit TDFeWebService(TVorqDFe& AOwner);
    virtual ~TDFeWebService() = default;
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TDFeWebService"); }
    virtual void Clear();
    virtual bool Executar();

    // Copies the writer options of the configuration into a message writer's options.
    void ConfigurarOpcoesGerador(TGeradorOpcoes& Opcoes);

    const QString& SoapVersion() const { return FPSoapVersion; }
    const QString& SoapEnvelopeAtributtes() const { return FPSoapEnvelopeAtributtes; }
    const QString& HeaderElement() const { return FPHeaderElement; }
    const QString& BodyElement() const { return FPBodyElement; }
    const QString& CabMsg() const { return FPCabMsg; }
    const QByteArray& DadosMsg() const { return FPDadosMsg; }
    const QByteArray& EnvelopeSoap() const { return FPEnvelopeSoap; }
    const QByteArray& RetornoWS() const { return FPRetornoWS; }
    const QByteArray& RetWS() const { return FPRetWS; }
    const QString& Msg() const { return FPMsg; }
    const QString& URL() const { return FPURL; }
    const QString& VersaoServico() const { return FPVersaoServico; }
    const QString& ArqEnv() const { return FPArqEnv; }
    const QString& ArqResp() const { return FPArqResp; }
    const QString& Servico() const { return FPServico; }
    const QString& SoapAction() const { return FPSoapAction; }
    const QString& MimeType() const { return FPMimeType; }

    // How FazerLog shows a message when WebServices.Visualizar is on (set by the screens).
    static std::function<void(const QString&)>& ExibirMensagem();

protected:
    virtual void FazerLog(const QString& Msg, bool Exibir);
    virtual void GerarException(const QString& Msg, const std::exception* E = nullptr);
    virtual void InicializarServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void DefinirEnvelopeSoap();
    virtual void SalvarEnvio();
    virtual void EnviarDados();
    virtual bool TratarResposta();
    virtual void SalvarResposta();
    virtual void FinalizarServico() {}
    virtual QString GerarNamespaceWSDL();
    virtual void AssinarXML(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                            const QString& MsgErro, const QString& SignatureNode = QString(),
                            const QString& SelectionNamespaces = QString(), const QString& IdSignature = QString());
    virtual QString GerarMsgLog() { return QString(); }
    virtual QString GerarMsgErro(const std::exception& E) { return QString(); }
    // When the authority did not answer at all: what was not sent, and what the user can do while
    // it does not answer (the document's own services say it in their terms).
    virtual QString TextoNadaEnviado() const { return QStringLiteral("Nada foi enviado a ela."); }
    virtual QString OrientacaoSemResposta() const { return QString(); }
    virtual QString GerarCabecalhoSoap();
    virtual QString GerarVersaoDadosSoap();
    virtual QString GerarElementoUF();
    virtual QString GerarPrefixoArquivo();

    // The same steps under their other names.
    void PrepararServico() { InicializarServico(); }
    void MontarEnvelopeSoap() { DefinirEnvelopeSoap(); }
    void GravarEnvio() { SalvarEnvio(); }
    void TransmitirDados() { EnviarDados(); }
    void GravarResposta() { SalvarResposta(); }
    void ConcluirServico() { FinalizarServico(); }
    QString MontarMsgLog() { return GerarMsgLog(); }
    QString MontarMsgErro(const std::exception& E) { return GerarMsgErro(E); }
    QString MontarCabecalhoSoap() { return GerarCabecalhoSoap(); }
    QString MontarPrefixoArquivo() { return GerarPrefixoArquivo(); }

    QString NaoImplementado(const QString& metodo) const;
    // The user's text of an exchange the authority did not answer (ErroInterno: libcurl's code).
    QString MensagemSemResposta(int ErroInterno, bool PedidoEnviado) const;

    QString FPSoapVersion;
    QString FPSoapEnvelopeAtributtes;
    QString FPHeaderElement;
    QString FPBodyElement;
    QString FPCabMsg;
    QByteArray FPDadosMsg;     // the data message as sent
    QByteArray FPEnvelopeSoap; // the envelope as sent
    QByteArray FPRetornoWS;    // the answer as received
    QByteArray FPRetWS;        // the answer's body, bytes as extracted from FPRetornoWS
    QString FPMsg;
    QString FPURL;
    QString FPVersaoServico;
    TConfiguracoes& FPConfiguracoes;
    TVorqDFe& FPDFeOwner;
    QString FPArqEnv;
    QString FPArqResp;
    QString FPServico;
    QString FPSoapAction;
    QString FPMimeType;
};

} // namespace vorq
