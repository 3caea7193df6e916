// National-environment services (recipient query, download, distribution), CSC administration
// and the generic send.
#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "nfe_services/mensagens.h"
#include "nfe_services/ret_dist_dfe_int.h"
#include "nfe_services/retornos_extra.h"
#include "nfe_services/vorq_nfe.h"
#include "nfe_services/webservices/servicos_comum.h"
#include "nfe_services/webservices/web_services_nfe.h"

#include <optional>
#include <stdexcept>

namespace vorq {

using namespace ws;

// ---- TNFeConsNFeDest -------------------------------------------------------------------------

TNFeConsNFeDest::TNFeConsNFeDest(TVorqNFe& AOwner) : TNFeServicoNacional(AOwner) { TNFeConsNFeDest::Clear(); }
TNFeConsNFeDest::~TNFeConsNFeDest() = default;

void TNFeConsNFeDest::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stConsNFeDest;
    FPLayout = LayNFeConsNFeDest;
    FPArqEnv = QStringLiteral("con-nfe-dest");
    FPArqResp = QStringLiteral("nfe-dest");
    FRet = std::make_unique<TRetConsNFeDest>();
}

void TNFeConsNFeDest::DefinirServicoEAction()
{
    DefinirNomes(QStringLiteral("NfeConsultaDest"), QStringLiteral("nfeConsultaNFDest"),
                 QStringLiteral("NfeConsultaDest"), QStringLiteral("nfeConsultaNFDest"));
}

void TNFeConsNFeDest::DefinirDadosMsg()
{
    TConsNFeDest c;
    c.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    c.CNPJ = CNPJ;
    c.indNFe = indNFe;
    c.indEmi = indEmi;
    c.ultNSU = ultNSU;
    c.Versao = FPVersaoServico;
    ConfigurarOpcoesGerador(c.Gerador.Opcoes);
    c.GerarXML();
    FPDadosMsg = c.Gerador.ArquivoFormatoXML.toUtf8();
}

bool TNFeConsNFeDest::TratarResposta()
{
    FRet = std::make_unique<TRetConsNFeDest>();
    FRet->Leitor.Arquivo = LerResultado({QStringLiteral("nfeConsultaNFDestResult"), QStringLiteral("nfeResultMsg")});
    FRet->LerXml();
    FPMsg = FRet->xMotivo;
    return FRet->cStat == 137 || FRet->cStat == 138;
}

QString TNFeConsNFeDest::GerarMsgLog()
{
    return FormatarLog(QStringLiteral("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: "
                                      "%s \r\nStatus Descrição: %s \r\nRecebimento: %s \r\nInd. Continuação: %s "
                                      "\r\nÚltimo NSU: %s \r\n"),
                       {FPVersaoServico, AmbienteLog(FRet->tpAmb), FRet->verAplic, QString::number(FRet->cStat),
                        FRet->xMotivo, DataLog(FRet->dhResp),
                        FRet->indCont == icNaoPossuiMaisDocumentos ? QStringLiteral("0") : QStringLiteral("1"),
                        FRet->ultNSU});
}

QString TNFeConsNFeDest::GerarMsgErro(const std::exception&)
{
    return TextoErroPadrao(QStringLiteral("WebService Consulta NF-e Destinadas:"));
}

// ---- TNFeDownloadNFe -------------------------------------------------------------------------

TNFeDownloadNFe::TNFeDownloadNFe(TVorqNFe& AOwner, TDownloadNFe& ADownload)
    : TNFeServicoNacional(AOwner), FDownload(ADownload)
{
    TNFeDownloadNFe::Clear();
}
TNFeDownloadNFe::~TNFeDownloadNFe() = default;

void TNFeDownloadNFe::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stDownloadNFe;
    FPLayout = LayNFeDownloadNFe;
    FPArqEnv = QStringLiteral("ped-down-nfe");
    FPArqResp = QStringLiteral("down-nfe");
    FRet = std::make_unique<TRetDownloadNFe>();
}

void TNFeDownloadNFe::DefinirServicoEAction()
{
    DefinirNomes(QStringLiteral("NfeDownloadNF"), QStringLiteral("nfeDownloadNF"), QStringLiteral("NfeDownloadNF"),
                 QStringLiteral("nfeDownloadNF"));
}

void TNFeDownloadNFe::DefinirDadosMsg()
{
    TDownloadNFe d;
    d.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    d.CNPJ = FDownload.CNPJ;
    for (int i = 0; i < FDownload.Chaves.Count(); ++i)
        d.Chaves.Add().chNFe = FDownload.Chaves[i].chNFe;
    d.Versao = FPVersaoServico;
    ConfigurarOpcoesGerador(d.Gerador.Opcoes);
    d.GerarXML();
    FPDadosMsg = d.Gerador.ArquivoFormatoXML.toUtf8();
}

bool TNFeDownloadNFe::TratarResposta()
{
    const QString decodificado = LerResultado({QStringLiteral("nfeDownloadNFResult"), QStringLiteral("nfeResultMsg")});
    SalvarRespostaAntes();
    FRet = std::make_unique<TRetDownloadNFe>();
    FRet->Leitor.Arquivo = decodificado;
    FRet->LerXml();
    TArquivosConfNFe& a = FPConfiguracoesNFe.Arquivos();
    QString naoLidos;
    int quantosNaoLidos = 0;
    for (int i = 0; i < FRet->retNFe.Count(); ++i) {
        const TRetNFeCollectionItem& e = FRet->retNFe[i];
        if (!e.Erro.isEmpty()) {
            naoLidos += CRLF + e.chNFe + QStringLiteral(": ") + e.Erro;
            ++quantosNaoLidos;
            continue;
        }
        if (e.cStat != 140)
            continue;
        // A note is kept only once its shape, signature and signer hold.
        QString recusa;
        try {
            recusa = FPVorqNFe.VerificarDocumento(TDocumentoFiscal(e.procNFe.toUtf8()));
        } catch (const EVorqDFeException& erro) {
            recusa = erro.Message();
        }
        if (!recusa.isEmpty()) {
            naoLidos += CRLF + e.chNFe + QStringLiteral(": ") + recusa;
            ++quantosNaoLidos;
            continue;
        }
        const QString chave = vorq::FiltrarChave(e.chNFe);
        const QDateTime data = a.EmissaoPathNFe ? e.dhEmi : QDateTime::currentDateTime();
        const QString pasta = VorqUtil::IncluirBarraFinal(a.GetPathDownload(QString(), chave.mid(6, 14), data));
        FPVorqNFe.Gravar(NomeSeguro(chave + QStringLiteral("-nfe.xml")), e.procNFe, pasta);
    }
    FRet = std::make_unique<TRetDownloadNFe>();
    FRet->Leitor.Arquivo = decodificado;
    FRet->LerXml();
    FPMsg = FRet->xMotivo;
    if (quantosNaoLidos > 0) {
        const QString titulo =
            quantosNaoLidos == 1 ? QStringLiteral("Documento não lido:") : QStringLiteral("Documentos não lidos:");
        FPMsg += CRLF + titulo + naoLidos;
    }
    return FRet->cStat == 139;
}

QString TNFeDownloadNFe::GerarMsgLog()
{
    return FormatarLog(QStringLiteral("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: "
                                      "%s \r\nStatus Descrição: %s \r\nRecebimento: %s \r\n"),
                       {FPVersaoServico, AmbienteLog(FRet->tpAmb), FRet->verAplic, QString::number(FRet->cStat),
                        FRet->xMotivo, DataLog(FRet->dhResp)});
}

QString TNFeDownloadNFe::GerarMsgErro(const std::exception&)
{
    return TextoErroPadrao(QStringLiteral("WebService Download de NF-e:"));
}

// ---- TAdministrarCSCNFCe ---------------------------------------------------------------------

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TVorqNFe& AOwner) : TNFeWebService(AOwner) { TAdministrarCSCNFCe::Clear(); }
TAdministrarCSCNFCe::~TAdministrarCSCNFCe() = default;

void TAdministrarCSCNFCe::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stAdmCSCNFCe;
    FPLayout = LayAdministrarCSCNFCe;
    FPArqEnv = QStringLiteral("ped-csc");
    FPArqResp = QStringLiteral("csc");
    FRet = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::DefinirServicoEAction()
{
    DefinirNomes(QStringLiteral("CscNFCe"), QStringLiteral("admCscNFCe"), QStringLiteral("CscNFCe"),
                 QStringLiteral("admCscNFCe"));
}

void TAdministrarCSCNFCe::DefinirDadosMsg()
{
    TAdmCSCNFCe c;
    c.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    c.raizCNPJ = RaizCNPJ;
    c.indOP = indOP;
    c.idCsc = idCsc;
    c.codigoCsc = codigoCsc;
    c.Versao = FPVersaoServico;
    ConfigurarOpcoesGerador(c.Gerador.Opcoes);
    c.GerarXML();
    FPDadosMsg = c.Gerador.ArquivoFormatoXML.toUtf8();
}

bool TAdministrarCSCNFCe::TratarResposta()
{
    FRet = std::make_unique<TRetAdmCSCNFCe>();
    FRet->Leitor.Arquivo = LerResultado({QStringLiteral("cscNFCeResult"), QStringLiteral("nfeResultMsg")});
    FRet->LerXml();
    FPMsg = FRet->xMotivo;
    return FRet->cStat >= 150 && FRet->cStat <= 153;
}

QString TAdministrarCSCNFCe::GerarMsgLog()
{
    return FormatarLog(QStringLiteral("Versão Layout: %s \r\nAmbiente: %s \r\nStatus Código: %s \r\nStatus Descrição: %s "
                                      "\r\n"),
                       {FPVersaoServico, AmbienteLog(FRet->tpAmb), QString::number(FRet->cStat), FRet->xMotivo});
}

namespace {

template <class Texto>
Texto MascararCSC(Texto t)
{
    const Texto abre("<codigoCsc>"), fecha("</codigoCsc>");
    qsizetype p = 0;
    while ((p = t.indexOf(abre, p)) >= 0) {
        const qsizetype ini = p + abre.size();
        const qsizetype fim = t.indexOf(fecha, ini);
        if (fim < 0)
            break;
        t.replace(ini, fim - ini, Texto("****"));
        p = ini;
    }
    return t;
}

} // namespace

void TAdministrarCSCNFCe::SalvarEnvio()
{
    const QByteArray dados = FPDadosMsg;
    const QByteArray envelope = FPEnvelopeSoap;
    FPDadosMsg = MascararCSC(dados);
    FPEnvelopeSoap = MascararCSC(envelope);
    try {
        TNFeWebService::SalvarEnvio();
    } catch (...) {
        FPDadosMsg = dados;
        FPEnvelopeSoap = envelope;
        throw;
    }
    FPDadosMsg = dados;
    FPEnvelopeSoap = envelope;
}

void TAdministrarCSCNFCe::SalvarResposta()
{
    const QByteArray ret = FPRetWS;
    const QByteArray bruto = FPRetornoWS;
    FPRetWS = MascararCSC(ret);
    FPRetornoWS = MascararCSC(bruto);
    try {
        TNFeWebService::SalvarResposta();
    } catch (...) {
        FPRetWS = ret;
        FPRetornoWS = bruto;
        throw;
    }
    FPRetWS = ret;
    FPRetornoWS = bruto;
}

QString TAdministrarCSCNFCe::GerarMsgErro(const std::exception&)
{
    return TextoErroPadrao(QStringLiteral("WebService Administrar CSC da NFC-e:"));
}

// ---- TDistribuicaoDFe ------------------------------------------------------------------------

TDistribuicaoDFe::TDistribuicaoDFe(TVorqNFe& AOwner) : TNFeServicoNacional(AOwner) { TDistribuicaoDFe::Clear(); }
TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stDistDFeInt;
    FPLayout = LayDistDFeInt;
    FPArqEnv = QStringLiteral("con-dist-dfe");
    FPArqResp = QStringLiteral("dist-dfe");
    // Sent without SOAP header, whatever the version.
    FPBodyElement = QStringLiteral("nfeDistDFeInteresse");
    FPHeaderElement.clear();
    FRet = std::make_unique<dist::TRetDistDFeInt>();
}

void TDistribuicaoDFe::DefinirServicoEAction()
{
    DefinirNomes(QStringLiteral("NFeDistribuicaoDFe"), QStringLiteral("nfeDistDFeInteresse"),
                 QStringLiteral("NFeDistribuicaoDFe"), QStringLiteral("nfeDistDFeInteresse"));
}

void TDistribuicaoDFe::DefinirDadosMsg()
{
    TDistDFeInt d;
    d.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    d.cUFAutor = cUFAutor;
    d.CNPJCPF = CNPJCPF.trimmed();
    d.ultNSU = ultNSU.trimmed();
    d.NSU = NSU.trimmed();
    d.chNFe = chNFe.trimmed();
    d.Versao = FPVersaoServico;
    ConfigurarOpcoesGerador(d.Gerador.Opcoes);
    d.GerarXML();
    FPDadosMsg = d.Gerador.ArquivoFormatoXML.toUtf8();
}

std::function<QString(const TDocumentoFiscal&)> TDistribuicaoDFe::Verificador()
{
    // A signed document is read and kept only once its shape, signature and signer hold.
    return [this](const TDocumentoFiscal& doc) { return FPVorqNFe.VerificarDocumento(doc); };
}

void TDistribuicaoDFe::GuardarDocumento(const dist::TdocZipCollectionItem& e)
{
    TArquivosConfNFe& a = FPConfiguracoesNFe.Arquivos();
    FNomeArq.clear();
    if (e.InfZip.isEmpty())
        return;
    switch (e.schema) {
    case schresNFe:
        FNomeArq = e.resNFe.chNFe + QStringLiteral("-resNFe.xml");
        break;
    case schresEvento:
        FNomeArq = vorq::FiltrarChave(TpEventoParaStr(e.resEvento.tpEvento) + e.resEvento.chNFe +
                                            QStringLiteral("%1").arg(e.resEvento.nSeqEvento, 2, 10, QLatin1Char('0'))) +
                   QStringLiteral("-resEventoNFe.xml");
        break;
    case schprocNFe:
        FNomeArq = e.resNFe.chNFe + QStringLiteral("-nfe.xml");
        break;
    case schprocEventoNFe:
        FNomeArq = vorq::FiltrarChave(e.procEvento.Id) + QStringLiteral("-procEventoNFe.xml");
        break;
    default:
        break;
    }
    FNomeArq = NomeSeguro(FNomeArq);
    if (FNomeArq.isEmpty() || FNomeArq.startsWith(QLatin1Char('-')) || !a.Salvar)
        return;
    const QDateTime data = a.EmissaoPathNFe ? e.resNFe.dhEmi : QDateTime::currentDateTime();
    // The unpacked document is written byte for byte.
    const QByteArray& conteudo = e.InfZip;
    if (e.schema == schprocEventoNFe && a.SalvarEvento)
        FPVorqNFe.Gravar(FNomeArq, conteudo,
                         VorqUtil::IncluirBarraFinal(a.GetPathEvento(e.procEvento.tpEvento, e.resNFe.CNPJCPF, data)));
    else if (e.schema == schprocNFe)
        FPVorqNFe.Gravar(FNomeArq, conteudo,
                         VorqUtil::IncluirBarraFinal(a.GetPathDownload(e.resNFe.xNome, e.resNFe.CNPJCPF, data)));
}

bool TDistribuicaoDFe::TratarResposta()
{
    const QString decodificado =
        LerResultado({QStringLiteral("nfeDistDFeInteresseResult"), QStringLiteral("nfeResultMsg")});
    SalvarRespostaAntes();
    FRet = std::make_unique<dist::TRetDistDFeInt>();
    FRet->Leitor.Arquivo = decodificado;
    FRet->Verificar = Verificador();
    // A document that could not be unpacked or was refused is reported, but only after the good
    // ones of the same answer are saved: they are not asked for again.
    std::optional<std::runtime_error> falhaDocumentos;
    try {
        FRet->LerXml();
    } catch (const std::runtime_error& e) {
        falhaDocumentos.emplace(e);
    }
    for (int i = 0; i < FRet->docZip.Count(); ++i)
        GuardarDocumento(FRet->docZip[i]);
    if (falhaDocumentos)
        throw *falhaDocumentos;
    FRet = std::make_unique<dist::TRetDistDFeInt>();
    FRet->Leitor.Arquivo = decodificado;
    FRet->Verificar = Verificador();
    FRet->LerXml();
    FPMsg = FRet->xMotivo;
    return FRet->cStat == 137 || FRet->cStat == 138;
}

dist::TdocZipCollectionItem TDistribuicaoDFe::LerDocumentoGuardado(const QString& DocZip)
{
    dist::TdocZipCollectionItem item = dist::TRetDistDFeInt::LerDocZip(DocZip, Verificador());
    if (item.Erro.isEmpty())
        GuardarDocumento(item);
    return item;
}

QString TDistribuicaoDFe::GerarMsgLog()
{
    return FormatarLog(QStringLiteral("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: "
                                      "%s \r\nStatus Descrição: %s \r\nResposta: %s \r\nÚltimo NSU: %s \r\nMáximo NSU: %s "
                                      "\r\n"),
                       {FPVersaoServico, AmbienteLog(FRet->tpAmb), FRet->verAplic, QString::number(FRet->cStat),
                        FRet->xMotivo, DataLog(FRet->dhResp), FRet->ultNSU, FRet->maxNSU});
}

QString TDistribuicaoDFe::GerarMsgErro(const std::exception&)
{
    return TextoErroPadrao(QStringLiteral("WebService Distribuição de DFe:"));
}

// ---- TNFeEnvioWebService ---------------------------------------------------------------------

TNFeEnvioWebService::TNFeEnvioWebService(TVorqNFe& AOwner) : TNFeWebService(AOwner)
{
    TNFeEnvioWebService::Clear();
}

void TNFeEnvioWebService::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stEnvioWebService;
    FVersao.clear();
}

void TNFeEnvioWebService::DefinirURL() { FPURL = URLEnvio; }

void TNFeEnvioWebService::DefinirServicoEAction()
{
    FPServico = SoapActionEnvio;
    FPSoapAction = SoapActionEnvio;
}

void TNFeEnvioWebService::DefinirDadosMsg()
{
    TLeitor l;
    // Only the version attribute is read from the text; the bytes are sent as given.
    l.Arquivo = QString::fromUtf8(XMLEnvio);
    l.Grupo = l.Arquivo;
    FVersao = l.rAtributo(QStringLiteral("versao")).toString();
    FPDadosMsg = XMLEnvio;
}

QString TNFeEnvioWebService::GerarVersaoDadosSoap()
{
    return QStringLiteral("<versaoDados>") + FVersao + QStringLiteral("</versaoDados>");
}

bool TNFeEnvioWebService::TratarResposta()
{
    FPRetWS = VorqUtil::LerTagBytes(FPRetornoWS, QStringLiteral("soap:Body"));
    if (FPRetWS.isEmpty())
        FPRetWS = VorqUtil::LerTagBytes(FPRetornoWS, QStringLiteral("soap12:Body"));
    return true;
}

QString TNFeEnvioWebService::GerarMsgErro(const std::exception&)
{
    return TextoErroPadrao(QStringLiteral("WebService: ") + FPServico);
}

} // namespace vorq
