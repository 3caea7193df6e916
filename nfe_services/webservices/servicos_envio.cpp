// Batch send, receipt query and stand-alone receipt.
#include "fiscal_toolkit/util/vorq_util.h"
#include <QHash>
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "nfe_model/nfe.h"
#include "nfe_model/proc_nfe.h"
#include "nfe_services/mensagens.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/retornos.h"
#include "nfe_services/vorq_nfe.h"
#include "nfe_services/webservices/servicos_comum.h"
#include "nfe_services/webservices/web_services_nfe.h"

namespace vorq {

using namespace ws;

namespace {

TProcNFe ProtocoloDe(const TProtNFeCollectionItem& p)
{
    TProcNFe r;
    r.tpAmb = p.tpAmb;
    r.verAplic = p.verAplic;
    r.chNFe = p.chNFe;
    r.dhRecbto = p.dhRecbto;
    r.nProt = p.nProt;
    r.digVal = p.digVal;
    r.cStat = p.cStat;
    r.xMotivo = p.xMotivo;
    return r;
}

NotaFiscal* NotaDaChave(TNotasFiscais& notas, const QString& chave)
{
    const QString d = vorq::FiltrarChave(chave);
    for (int i = 0; i < notas.Count(); ++i)
        if (notas[i].NumID() == d)
            return &notas[i];
    return nullptr;
}

const QStringList kResultadoRetorno = {QStringLiteral("nfeRetAutorizacaoResult"),
                                       QStringLiteral("nfeRetAutorizacaoLoteResult"), QStringLiteral("nfeResultMsg"),
                                       QStringLiteral("nfeRetRecepcao2Result")};

} // namespace

void TNFeServicoNotas::DefinirURLNotas(TLayOut LayAutorizacao, TLayOut LayRecepcao)
{
    TConfiguracoesNFe& c = FPConfiguracoesNFe;
    TdcModeloDF modelo = c.Geral().ModeloDF();
    int uf = c.WebServices().UFCodigo();
    double versao = VersaoDFParaDbl(c.Geral().VersaoDF());
    if (FNotasFiscais.Count() > 0) {
        TNFe& n = FNotasFiscais[0].NFe();
        modelo = n.Ide.modelo == 65 ? moNFCe : moNFe;
        uf = n.Ide.cUF;
        versao = n.infNFe.Versao();
        if (n.Ide.tpAmb != c.WebServices().Ambiente())
            throw EVorqNFeException(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                                   "(Configuracoes.WebServices.Ambiente)"));
    }
    FTpAmbEscolhido = c.WebServices().Ambiente();
    FPVersaoServico.clear();
    FPURL.clear();
    bool ok = false;
    FPLayout = TVorqNFe::EhAutorizacao(DblParaVersaoDF(ok, versao), modelo, uf) ? LayAutorizacao : LayRecepcao;
    QString ufTexto = CodigoParaSiglaUF(uf);
    if (c.Geral().FormaEmissao() == teSVCAN)
        ufTexto = QStringLiteral("SVC-AN");
    else if (c.Geral().FormaEmissao() == teSVCRS)
        ufTexto = QStringLiteral("SVC-RS");
    LerServico(ModeloDFParaPrefixo(modelo), ufTexto, FTpAmbEscolhido, FPLayout, versao);
}

void TNFeServicoNotas::DefinirServicoRetorno()
{
    if (FPLayout == LayNfeRetRecepcao && !EhVe400())
        DefinirNomes(QString(), QString(), QStringLiteral("NfeRetRecepcao2"), QString());
    else
        DefinirNomes(QStringLiteral("NFeRetAutorizacao4"), QStringLiteral("nfeRetAutorizacaoLote"),
                     QStringLiteral("NfeRetAutorizacao"), QString());
}

QByteArray TNFeServicoNotas::DadosConsultaRecibo(TdcTipoAmbiente tpAmb, const QString& nRec)
{
    TConsReciNFe c;
    c.tpAmb = tpAmb;
    c.nRec = nRec;
    c.Versao = FPVersaoServico;
    ConfigurarOpcoesGerador(c.Gerador.Opcoes);
    c.GerarXML();
    return c.Gerador.ArquivoFormatoXML.toUtf8();
}

void TNFeServicoNotas::LerRetornoRecibo(std::unique_ptr<TRetConsReciNFe>& Retorno)
{
    Retorno = std::make_unique<TRetConsReciNFe>();
    Retorno->Leitor.Arquivo = LerResultado(kResultadoRetorno);
    Retorno->LerXML();
}

// ---- TNFeRecepcao ----------------------------------------------------------------------------

TNFeRecepcao::TNFeRecepcao(TVorqNFe& AOwner, TNotasFiscais& ANotas) : TNFeServicoNotas(AOwner, ANotas)
{
    TNFeRecepcao::Clear();
}

TNFeRecepcao::~TNFeRecepcao() = default;

void TNFeRecepcao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeRecepcao;
    FPLayout = LayNfeRecepcao;
    FPArqEnv = QStringLiteral("env-lot");
    FPArqResp = QStringLiteral("rec");
    FRecibo.clear();
    chNFe.clear();
    TMed = 0;
    dhRecbto = QDateTime();
    LimparResposta(FPConfiguracoesNFe.WebServices().Ambiente(), FPConfiguracoesNFe.WebServices().UFCodigo());
    FRetEnvNFe = std::make_unique<TretEnvNFe>();
    FRetConsSitNFe = std::make_unique<TRetConsSitNFe>();
}

void TNFeRecepcao::DefinirURL()
{
    DefinirURLNotas(LayNfeAutorizacao, LayNfeRecepcao);
    TpAmb = FTpAmbEscolhido;
}

void TNFeRecepcao::DefinirServicoEAction()
{
    const bool v400 = EhVe400();
    if (FPLayout == LayNfeRecepcao && !v400) {
        DefinirNomes(QString(), QString(), QStringLiteral("NfeRecepcao2"), QString());
    } else {
        DefinirNomes(QStringLiteral("NFeAutorizacao4"), QStringLiteral("nfeAutorizacaoLote"),
                     QStringLiteral("NfeAutorizacao"), QString());
    }
    if (Zipado) {
        FPSoapAction += v400 ? QStringLiteral("ZIP") : QStringLiteral("LoteZip");
        FPBodyElement = QStringLiteral("nfeDadosMsgZip");
    } else {
        FPBodyElement = QStringLiteral("nfeDadosMsg");
    }
}

void TNFeRecepcao::DefinirDadosMsg()
{
    const TGeralConfNFe& g = FPConfiguracoesNFe.Geral();
    QString indSinc;
    if (FPLayout == LayNfeAutorizacao || g.ModeloDF() == moNFCe || g.VersaoDF() >= ve310)
        indSinc = QStringLiteral("<indSinc>") + (Sincrono ? QStringLiteral("1") : QStringLiteral("0")) +
                  QStringLiteral("</indSinc>");
    // The signed notes are cut from their bytes; the batch's own tags are text encoded once.
    // Written into one buffer sized for the whole batch, each note's element copied once.
    const QByteArray cabeca = (QStringLiteral("<enviNFe xmlns=\"") + FPVorqNFe.GetNameSpaceURI() +
                               QStringLiteral("\" versao=\"") + FPVersaoServico + QStringLiteral("\"><idLote>") + FLote +
                               QStringLiteral("</idLote>") + indSinc)
                                  .toUtf8();
    QList<QByteArray> assinados;
    qsizetype tamanho = cabeca.size() + 16;
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
        assinados.append(FNotasFiscais[i].XMLAssinado());
        tamanho += assinados.last().size();
    }
    QByteArray dados;
    dados.reserve(tamanho);
    dados.append(cabeca);
    for (const QByteArray& x : std::as_const(assinados)) {
        const qsizetype ini = x.indexOf("<NFe");
        const qsizetype fim = ini >= 0 ? x.indexOf("</NFe>", ini) : -1;
        if (ini >= 0 && fim >= 0)
            dados.append(x.constData() + ini, fim + 6 - ini);
    }
    dados.append("</enviNFe>");
    FPDadosMsg = std::move(dados);
    if (Zipado)
        FPDadosMsg = GzipBase64(FPDadosMsg).toLatin1(); // Base64: ASCII
    if (FPDadosMsg.size() > 512000)
        GerarException(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ") +
                       QString::number(FPDadosMsg.size() / 1024) + QStringLiteral(" Kbytes"));
    FRecibo.clear();
}

bool TNFeRecepcao::LeituraAssincrona() const
{
    const TGeralConfNFe& g = FPConfiguracoesNFe.Geral();
    return !Sincrono || (g.ModeloDF() == moNFe && g.VersaoDF() < ve310);
}

bool TNFeRecepcao::TratarResposta()
{
    const QString resposta =
        LerResultado({QStringLiteral("nfeAutorizacaoLoteResult"), QStringLiteral("nfeAutorizacaoResult"),
                      QStringLiteral("nfeAutorizacaoLoteZipResult"), QStringLiteral("nfeResultMsg"),
                      QStringLiteral("nfeRecepcaoLote2Result")});
    QString texto = resposta;
    if (LeituraAssincrona()) {
        FRetEnvNFe = std::make_unique<TretEnvNFe>();
        FRetEnvNFe->Leitor.Arquivo = texto;
        FRetEnvNFe->LerXml();
        TretEnvNFe& r = *FRetEnvNFe;
        CopiarResposta(r);
        dhRecbto = r.infRec.dhRecbto;
        TMed = r.infRec.tMed;
        FRecibo = r.infRec.nRec;
        FPMsg = xMotivo;
        return cStat == 103;
    }

    if (texto.contains(QStringLiteral("retEnviNFe"), Qt::CaseInsensitive))
        texto.replace(QStringLiteral("retEnviNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
    else if (texto.contains(QStringLiteral("retConsReciNFe"), Qt::CaseInsensitive))
        texto.replace(QStringLiteral("retConsReciNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
    FRetConsSitNFe = std::make_unique<TRetConsSitNFe>();
    TRetConsSitNFe& r = *FRetConsSitNFe;
    r.Leitor.Arquivo = texto;
    r.LerXml();
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cUF = r.cUF;
    FRecibo = r.nRec;
    dhRecbto = r.dhRecbto;
    chNFe = r.protNFe.chNFe;
    cStat = r.protNFe.cStat > 0 ? r.protNFe.cStat : r.cStat;
    xMotivo = r.protNFe.xMotivo.isEmpty() ? r.xMotivo : r.protNFe.xMotivo;
    FPMsg = xMotivo;
    if (r.cStat != 104 || !TVorqNFe::CstatProcessado(r.protNFe.cStat))
        return false;
    SalvarRespostaAntes();
    // The protocol group exactly as it came, for the nfeProc document.
    const QString prot = ElementoCompleto(resposta, QStringLiteral("protNFe"));
    if (NotaFiscal* n = NotaDaChave(FNotasFiscais, r.protNFe.chNFe))
        EntregarProtocolo(*n, r.protNFe, r.XMLprotNFe.isEmpty() ? prot : r.XMLprotNFe, r.tpAmb, r.verAplic, false);
    return true;
}

QString TNFeRecepcao::GerarMsgLog()
{
    if (Sincrono)
        return FormatarLog(QStringLiteral("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus "
                                          "Código: %s \r\nStatus Descrição: %s \r\nUF: %s \r\ndhRecbto: %s \r\nchNFe: %s "
                                          "\r\n"),
                           {FPVersaoServico, AmbienteLog(FRetConsSitNFe->tpAmb), FRetConsSitNFe->verAplic,
                            QString::number(FRetConsSitNFe->protNFe.cStat), FRetConsSitNFe->protNFe.xMotivo,
                            CodigoParaSiglaUF(FRetConsSitNFe->cUF),
                            VorqUtil::FormatarDataHora(FRetConsSitNFe->dhRecbto, QStringLiteral("DD/MM/YYYY hh:nn:ss")),
                            FRetConsSitNFe->chNfe});
    return FormatarLog(QStringLiteral("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: "
                                      "%s \r\nStatus Descrição: %s \r\nUF: %s \r\nRecibo: %s \r\nRecebimento: %s "
                                      "\r\nTempo Médio: %s \r\n"),
                       {FPVersaoServico, AmbienteLog(FRetEnvNFe->tpAmb), FRetEnvNFe->verAplic,
                        QString::number(FRetEnvNFe->cStat), FRetEnvNFe->xMotivo, CodigoParaSiglaUF(FRetEnvNFe->cUF),
                        FRetEnvNFe->infRec.nRec, DataLog(FRetEnvNFe->infRec.dhRecbto),
                        QString::number(FRetEnvNFe->infRec.tMed)});
}

QString TNFeRecepcao::GerarPrefixoArquivo()
{
    if (!Sincrono)
        return Lote();
    if (!Recibo().isEmpty()) {
        FPArqResp = QStringLiteral("pro-rec");
        return Recibo();
    }
    FPArqResp = QStringLiteral("pro-lot");
    return Lote();
}

// ---- TNFeRetRecepcao -------------------------------------------------------------------------

TNFeRetRecepcao::TNFeRetRecepcao(TVorqNFe& AOwner, TNotasFiscais& ANotas) : TNFeServicoNotas(AOwner, ANotas)
{
    TNFeRetRecepcao::Clear();
}

TNFeRetRecepcao::~TNFeRetRecepcao() = default;

void TNFeRetRecepcao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeRetRecepcao;
    FPLayout = LayNfeRetRecepcao;
    FPArqEnv = QStringLiteral("ped-rec");
    FPArqResp = QStringLiteral("pro-rec");
    xMsg.clear();
    Protocolo.clear();
    ChaveNFe.clear();
    cMsg = 0;
    LimparResposta(FPConfiguracoesNFe.WebServices().Ambiente(), FPConfiguracoesNFe.WebServices().UFCodigo());
    // The notes keep the protocol data an earlier answer gave them: a note changes only when the
    // answer for it arrives.
    FNFeRetorno = std::make_unique<TRetConsReciNFe>();
}

void TNFeRetRecepcao::DefinirURL()
{
    DefinirURLNotas(LayNfeRetAutorizacao, LayNfeRetRecepcao);
    TpAmb = FTpAmbEscolhido;
}

void TNFeRetRecepcao::DefinirServicoEAction() { DefinirServicoRetorno(); }

void TNFeRetRecepcao::DefinirDadosMsg() { FPDadosMsg = DadosConsultaRecibo(TpAmb, FRecibo); }

bool TNFeRetRecepcao::TratarResposta()
{
    LerRetornoRecibo(FNFeRetorno);
    CopiarResposta(*FNFeRetorno);
    cMsg = FNFeRetorno->cMsg;
    xMsg = FNFeRetorno->xMsg;
    FPMsg = xMotivo;
    return cStat == 105;
}

QString TNFeRetRecepcao::GerarMsgLog()
{
    return FormatarLog(QStringLiteral("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nRecibo: %s "
                                      "\r\nStatus Código: %s \r\nStatus Descrição: %s \r\nUF: %s \r\ncMsg: %s \r\nxMsg: "
                                      "%s \r\n"),
                       {FPVersaoServico, AmbienteLog(FNFeRetorno->tpAmb), FNFeRetorno->verAplic, FNFeRetorno->nRec,
                        QString::number(FNFeRetorno->cStat), FNFeRetorno->xMotivo, CodigoParaSiglaUF(FNFeRetorno->cUF),
                        QString::number(FNFeRetorno->cMsg), FNFeRetorno->xMsg});
}

bool TNFeRetRecepcao::Executar()
{
    FPVorqNFe.SetStatus(stNFeRetRecepcao);
    TWebServicesConf& w = FPConfiguracoesNFe.WebServices();
    auto& aguardar = FPVorqNFe.WebServices().Aguardar;
    bool resultado = false;
    try {
        if (w.AguardarConsultaRet > 0)
            aguardar(w.AguardarConsultaRet);
        const unsigned intervalo = w.IntervaloTentativas() > 1000 ? w.IntervaloTentativas() : 1000;
        int tentativas = 0;
        bool emProcesso = TNFeWebService::Executar();
        while (emProcesso && tentativas < w.Tentativas()) {
            aguardar(intervalo);
            ++tentativas;
            emProcesso = TNFeWebService::Executar();
        }
    } catch (...) {
        FPVorqNFe.SetStatus(stIdle);
        throw;
    }
    FPVorqNFe.SetStatus(stIdle);
    if (cStat == 104)
        resultado = TratarRespostaFinal();
    return resultado;
}

bool TNFeRetRecepcao::TratarRespostaFinal()
{
    TRetConsReciNFe& r = *FNFeRetorno;
    if (r.ProtNFe.Count() > 0) {
        FPMsg = r.ProtNFe[0].xMotivo;
        xMotivo = FPMsg;
    }
    // Keys looked up once each: a batch has up to 50 notes and as many protocols.
    QHash<QString, NotaFiscal*> porChave;
    for (int i = FNotasFiscais.Count() - 1; i >= 0; --i)
        porChave.insert(FNotasFiscais[i].NumID(), &FNotasFiscais[i]); // the first note of a key wins
    for (int i = 0; i < r.ProtNFe.Count(); ++i) {
        const TProtNFeCollectionItem& p = r.ProtNFe[i];
        if (NotaFiscal* n = porChave.value(vorq::FiltrarChave(p.chNFe)))
            EntregarProtocolo(*n, ProtocoloDe(p), p.XMLprotNFe, p.tpAmb, p.verAplic, true);
    }
    bool algumaConfirmada = false;
    QString naoConfirmadas;
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
        NotaFiscal& n = FNotasFiscais[i];
        if (n.Confirmada())
            algumaConfirmada = true;
        else
            naoConfirmadas += QString::number(n.NFe().Ide.nNF) + QStringLiteral("->") + n.Msg() + CRLF;
    }
    if (!naoConfirmadas.isEmpty())
        FPMsg = QStringLiteral("Nota(s) não confirmadas:") + CRLF + naoConfirmadas;
    if (r.ProtNFe.Count() > 0) {
        ChaveNFe = r.ProtNFe[0].chNFe;
        Protocolo = r.ProtNFe[0].nProt;
        cStat = r.ProtNFe[0].cStat;
    }
    return algumaConfirmada;
}

// ---- TNFeRecibo ------------------------------------------------------------------------------

TNFeRecibo::TNFeRecibo(TVorqNFe& AOwner, TNotasFiscais& ANotas) : TNFeServicoNotas(AOwner, ANotas)
{
    TNFeRecibo::Clear();
}

TNFeRecibo::~TNFeRecibo() = default;

void TNFeRecibo::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeRecibo;
    FPLayout = LayNfeRetRecepcao;
    FPArqEnv = QStringLiteral("ped-rec");
    FPArqResp = QStringLiteral("pro-rec");
    xMsg.clear();
    cMsg = 0;
    LimparResposta(FPConfiguracoesNFe.WebServices().Ambiente(), FPConfiguracoesNFe.WebServices().UFCodigo());
    FNFeRetorno = std::make_unique<TRetConsReciNFe>();
}

void TNFeRecibo::DefinirURL()
{
    DefinirURLNotas(LayNfeRetAutorizacao, LayNfeRetRecepcao);
    TpAmb = FTpAmbEscolhido;
}

void TNFeRecibo::DefinirServicoEAction() { DefinirServicoRetorno(); }

void TNFeRecibo::DefinirDadosMsg() { FPDadosMsg = DadosConsultaRecibo(TpAmb, Recibo); }

bool TNFeRecibo::TratarResposta()
{
    LerRetornoRecibo(FNFeRetorno);
    CopiarResposta(*FNFeRetorno);
    cMsg = FNFeRetorno->cMsg;
    xMsg = FNFeRetorno->xMsg;
    FPMsg = xMotivo;
    return cStat == 104;
}

QString TNFeRecibo::GerarMsgLog()
{
    return FormatarLog(QStringLiteral("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nRecibo: %s "
                                      "\r\nStatus Código: %s \r\nStatus Descrição: %s \r\nUF: %s \r\n"),
                       {FPVersaoServico, AmbienteLog(TpAmb), verAplic, FNFeRetorno->nRec, QString::number(cStat), xMotivo,
                        CodigoParaSiglaUF(cUF)});
}

} // namespace vorq
