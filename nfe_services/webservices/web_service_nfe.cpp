#include "nfe_services/webservices/web_services_nfe.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"
#include "nfe_model/nfe.h"
#include "nfe_model/proc_nfe.h"
#include "nfe_services/mensagens.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/retornos.h"
#include "nfe_services/vorq_nfe.h"
#include "nfe_services/webservices/servicos_comum.h"

#include <QFile>
#include <chrono>
#include <thread>
#include <zlib.h>

namespace vorq {

namespace ws {

// Times in the Log are on the company's clock.
QString DataLog(const QDateTime& d)
{
    return d.isValid() ? VorqUtil::FormatarDataHora(HoraDaEmpresa(d), QStringLiteral("DD/MM/YYYY hh:nn:ss")) : QString();
}

QString AmbienteLog(int tpAmbEnum) { return tpAmbEnum == int(taProducao) ? QStringLiteral("1") : QStringLiteral("2"); }

QByteArray ParaBytesUTF8(const QString& Texto)
{
    return Texto.toUtf8();
}

QString GzipBase64(const QByteArray& Dados)
{
    z_stream s{};
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EVorqNFeException(QStringLiteral("Falha ao compactar os dados"));
    QByteArray out(int(deflateBound(&s, uLong(Dados.size()))) + 64, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Dados.data()));
    s.avail_in = uInt(Dados.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    const int r = deflate(&s, Z_FINISH);
    out.resize(int(s.total_out));
    deflateEnd(&s);
    if (r != Z_STREAM_END)
        throw EVorqNFeException(QStringLiteral("Falha ao compactar os dados"));
    return QString::fromLatin1(out.toBase64());
}

QString ElementoCompleto(const QString& XML, const QString& Tag, int Ocorrencia)
{
    qsizetype pos = 0;
    for (int n = 1;; ++n) {
        qsizetype i = XML.indexOf(QLatin1Char('<') + Tag, pos);
        while (i >= 0) {
            const QChar c = i + 1 + Tag.size() < XML.size() ? XML.at(i + 1 + Tag.size()) : QChar();
            if (c == QLatin1Char('>') || c == QLatin1Char(' ') || c == QLatin1Char('/'))
                break;
            i = XML.indexOf(QLatin1Char('<') + Tag, i + 1);
        }
        if (i < 0)
            return {};
        const QString fecha = QStringLiteral("</") + Tag + QLatin1Char('>');
        const qsizetype j = XML.indexOf(fecha, i);
        if (j < 0)
            return {};
        if (n == Ocorrencia)
            return XML.mid(i, j + fecha.size() - i);
        pos = j + fecha.size();
    }
}

QByteArray ElementoCompleto(const QByteArray& XML, const QString& Tag, int Ocorrencia)
{
    const QByteArray tag = Tag.toUtf8();
    const QByteArray abre = '<' + tag;
    const QByteArray fecha = "</" + tag + '>';
    qsizetype pos = 0;
    for (int n = 1;; ++n) {
        qsizetype i = XML.indexOf(abre, pos);
        while (i >= 0) {
            const char c = i + abre.size() < XML.size() ? XML.at(i + abre.size()) : '\0';
            if (c == '>' || c == ' ' || c == '/')
                break;
            i = XML.indexOf(abre, i + 1);
        }
        if (i < 0)
            return {};
        const qsizetype j = XML.indexOf(fecha, i);
        if (j < 0)
            return {};
        if (n == Ocorrencia)
            return XML.mid(i, j + fecha.size() - i);
        pos = j + fecha.size();
    }
}

QString ConteudoElemento(const QString& XML, const QString& Tag, int Ocorrencia)
{
    const QString e = ElementoCompleto(XML, Tag, Ocorrencia);
    if (e.isEmpty())
        return {};
    const qsizetype gt = e.indexOf(QLatin1Char('>'));
    return e.mid(gt + 1, e.size() - gt - 1 - (Tag.size() + 3));
}

QByteArray NfeProcDireto(const QByteArray& Assinado, const QString& XMLprotNFe, const QString& Versao)
{
    // The common form only: the signed note in plain UTF-8 (as the signer leaves it) and a
    // protocol. Anything else, and an indented document, goes through TProcNFe.
    if (XMLprotNFe.isEmpty() || Assinado.startsWith("\xEF\xBB\xBF") || Assinado.startsWith("\xFF\xFE") ||
        Assinado.startsWith("\xFE\xFF"))
        return {};
    const QByteArray doc = VorqUtil::RemoverDeclaracao(Assinado);
    if (!doc.isValidUtf8())
        return {};
    const qsizetype ini = doc.indexOf("<NFe xmlns");
    const qsizetype fim = ini >= 0 ? doc.indexOf("</NFe>", ini + 10) : -1;
    if (fim < 0)
        return {};
    const QByteArray versao = Versao.toUtf8();
    const QByteArray prot = XMLprotNFe.toUtf8();
    QByteArray r;
    r.reserve(fim + 6 - ini + prot.size() + versao.size() + 160);
    r.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"")
        .append(versao)
        .append("\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">")
        .append(doc.constData() + ini, fim + 6 - ini)
        .append(prot)
        .append("</nfeProc>");
    return r;
}

QString NomeSeguro(const QString& Nome) { return NomeArquivoSeguro(Nome); }

QString FormatarLog(const QString& Modelo, const QStringList& Valores)
{
    QString r;
    int v = 0;
    for (qsizetype i = 0; i < Modelo.size(); ++i) {
        if (Modelo.at(i) == QLatin1Char('%') && i + 1 < Modelo.size() && Modelo.at(i + 1) == QLatin1Char('s')) {
            r += v < Valores.size() ? Valores.at(v) : QString();
            ++v;
            ++i;
        } else {
            r += Modelo.at(i);
        }
    }
    return r;
}

} // namespace ws

using namespace ws;

// ---- TNFeWebService ------------------------------------------------------------------------

TNFeWebService::TNFeWebService(TVorqNFe& AOwner)
    : TDFeWebService(AOwner), FPVorqNFe(AOwner), FPConfiguracoesNFe(AOwner.ConfiguracoesNFe())
{
    FPLayout = LayNfeStatusServico;
}

void TNFeWebService::Clear()
{
    TDFeWebService::Clear();
    FPStatus = stIdle;
    FPRespostaSalva = false;
    // Every NF-e service presents the company certificate on the connection.
    FPDFeOwner.SSL().UseCertificateHTTP = true;
}

bool TNFeWebService::EhVe400() const { return FPConfiguracoesNFe.Geral().VersaoDF() == ve400; }

void TNFeWebService::InicializarServico()
{
    TDFeWebService::InicializarServico();
    FOldSSLType = FPDFeOwner.SSL().SSLType;
    FOldHeaderElement = FPHeaderElement;
    if (EhVe400())
        FPHeaderElement.clear();
    FPVorqNFe.SetStatus(FPStatus);
}

void TNFeWebService::FinalizarServico()
{
    FPDFeOwner.SSL().SSLType = FOldSSLType;
    FPHeaderElement = FOldHeaderElement;
    FPVorqNFe.SetStatus(stIdle);
}

void TNFeWebService::DefinirURL()
{
    FPVersaoServico.clear();
    FPURL.clear();
    FPServico.clear();
    FPSoapAction.clear();
    double versao = 0;
    FPVorqNFe.LerServicoDeParams(FPLayout, versao, FPURL, FPServico, FPSoapAction);
    FPVersaoServico = VersaoTexto(versao);
}

void TNFeWebService::LerServico(const QString& Prefixo, const QString& UF, TdcTipoAmbiente Amb, TLayOut Lay,
                                double Versao)
{
    FPURL.clear();
    FPServico.clear();
    FPSoapAction.clear();
    double v = Versao;
    FPVorqNFe.TVorqDFe::LerServicoDeParams(Prefixo, UF, Amb, LayOutParaServico(Lay), v, FPURL, FPServico,
                                           FPSoapAction);
    FPVersaoServico = VersaoTexto(v);
}

QString TNFeWebService::OrientacaoSemResposta() const
{
    return QStringLiteral("Enquanto a SEFAZ não responder, a nota pode ser emitida em contingência: no editor da "
                          "Nota Fiscal, escolha o \"Tipo de Emissão\" (6 - Contingência SVC-AN ou 7 - Contingência "
                          "SVC-RS, 4 - Contingência DPEC com o EPEC, 5 - Contingência FS-DA) e salve a nota.");
}

QString TNFeWebService::GerarVersaoDadosSoap()
{
    if (FPVersaoServico.isEmpty())
        FPVersaoServico = FPVorqNFe.LerVersaoDeParams(FPLayout);
    return QStringLiteral("<versaoDados>") + FPVersaoServico + QStringLiteral("</versaoDados>");
}

void TNFeWebService::DefinirNomes(const QString& Nome400, const QString& Operacao400, const QString& NomeAnterior,
                                  const QString& OperacaoAnterior)
{
    const QString ns = GerarNamespaceWSDL();
    if (EhVe400()) {
        if (FPServico.isEmpty())
            FPServico = ns + Nome400;
        if (FPSoapAction.isEmpty())
            FPSoapAction = Operacao400.isEmpty() ? FPServico : FPServico + QLatin1Char('/') + Operacao400;
    } else {
        FPServico = ns + NomeAnterior;
        FPSoapAction = OperacaoAnterior.isEmpty() ? FPServico : FPServico + QLatin1Char('/') + OperacaoAnterior;
    }
}

QString TNFeWebService::LerResultado(const QStringList& Tags)
{
    FPRetWS = VorqUtil::LerPrimeiraTagBytes(Tags, FPRetornoWS);
    // The answer arrives as UTF-8 bytes; the readers get real text. Entity references stay as
    // they are until a field's value is read, so escaped text inside a field never becomes
    // structure (an extra event, a protocol).
    return VorqUtil::DecodificarTexto(FPRetWS, true);
}

void TNFeWebService::SalvarRespostaAntes()
{
    SalvarResposta();
    FPRespostaSalva = true;
}

void TNFeWebService::SalvarResposta()
{
    if (FPRespostaSalva) {
        FPRespostaSalva = false;
        return;
    }
    TDFeWebService::SalvarResposta();
}

QString TNFeWebService::TextoErroPadrao(const QString& PrimeiraLinha) const
{
    return PrimeiraLinha + CRLF + QStringLiteral("- Inativo ou Inoperante tente novamente.");
}

void TNFeWebService::SalvarNota(NotaFiscal& Nota)
{
    QString lembrado;
    if (!Nota.NomeArq.isEmpty() && QFile::exists(Nota.NomeArq)) {
        FPVorqNFe.Gravar(Nota.NomeArq, Nota.XMLOriginal());
        lembrado = Nota.NomeArq;
    }
    if (Nota.CalcularNomeArquivoCompleto() != lembrado)
        Nota.GravarXML();
}

void TNFeWebService::EntregarProtocolo(NotaFiscal& Nota, const TProcNFe& Prot, const QString& XMLprotNFe,
                                       TdcTipoAmbiente tpAmb, const QString& verAplic, bool SomenteProcessadas)
{
    // As in the protocol query: a note read from a file or the kept store is wrapped only in its own.
    if (Nota.Verificada() && (TVorqNFe::CstatProcessado(Prot.cStat) || !SomenteProcessadas))
        Nota.ConferirProtocolo(Prot.chNFe, Prot.digVal);
    if (FPConfiguracoesNFe.Geral().ValidarDigest && !Prot.digVal.isEmpty() &&
        Prot.digVal != Nota.NFe().signature.DigestValue)
        throw EVorqNFeException(QStringLiteral("DigestValue do documento ") + Nota.NumID() +
                                QStringLiteral(" não confere."));
    TProcNFe& p = Nota.NFe().procNFe;
    p.tpAmb = tpAmb;
    p.verAplic = verAplic;
    p.chNFe = Prot.chNFe;
    p.dhRecbto = Prot.dhRecbto;
    p.nProt = Prot.nProt;
    p.digVal = Prot.digVal;
    p.cStat = Prot.cStat;
    p.xMotivo = Prot.xMotivo;
    if (SomenteProcessadas && !TVorqNFe::CstatProcessado(Prot.cStat))
        return;

    const QByteArray assinado = Nota.XMLAssinado();
    QByteArray nfeProc;
    if (!FPConfiguracoesNFe.Geral().IdentarXML)
        nfeProc = ws::NfeProcDireto(assinado, XMLprotNFe, FPVersaoServico);
    if (nfeProc.isEmpty()) {
        TProcNFe proc;
        proc.XML_NFe = VorqUtil::DecodificarDocumento(VorqUtil::RemoverDeclaracao(assinado));
        proc.XML_prot = XMLprotNFe;
        proc.Versao = FPVersaoServico;
        proc.Gerador().Opcoes.FormatoAlerta = FPConfiguracoesNFe.Geral().FormatoAlerta();
        proc.Gerador().Opcoes.RetirarAcentos = FPConfiguracoesNFe.Geral().RetirarAcentos;
        proc.Gerador().Opcoes.RetirarEspacos = FPConfiguracoesNFe.Geral().RetirarEspacos;
        proc.Gerador().Opcoes.IdentarXML = FPConfiguracoesNFe.Geral().IdentarXML;
        proc.GerarXML();
        nfeProc = ParaBytesUTF8(proc.Gerador().ArquivoFormatoXML);
    }
    Nota.SetXMLOriginal(nfeProc);
    Nota.SetXMLAssinado(assinado);

    TArquivosConfNFe& a = FPConfiguracoesNFe.Arquivos();
    if (a.Salvar && (!a.SalvarApenasNFeProcessadas || Nota.Processada()))
        SalvarNota(Nota);
}

// ---- TNFeStatusServico ---------------------------------------------------------------------

TNFeStatusServico::TNFeStatusServico(TVorqNFe& AOwner) : TNFeWebService(AOwner) { TNFeStatusServico::Clear(); }

void TNFeStatusServico::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeStatusServico;
    FPLayout = LayNfeStatusServico;
    FPArqEnv = QStringLiteral("ped-sta");
    FPArqResp = QStringLiteral("sta");
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    xObs.clear();
    cStat = 0;
    TMed = 0;
    dhRecbto = QDateTime();
    dhRetorno = QDateTime();
    tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
}

void TNFeStatusServico::DefinirServicoEAction()
{
    const TGeralConfNFe& g = FPConfiguracoesNFe.Geral();
    if (!EhVe400() && FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && g.ModeloDF() == moNFe &&
        g.VersaoDF() == ve310 && g.FormaEmissao() == teNormal)
        DefinirNomes(QString(), QString(), QStringLiteral("NfeStatusServico"), QStringLiteral("NfeStatusServicoNF"));
    else
        DefinirNomes(QStringLiteral("NFeStatusServico4"), QStringLiteral("nfeStatusServicoNF"),
                     QStringLiteral("NfeStatusServico2"), QString());
}

void TNFeStatusServico::DefinirDadosMsg()
{
    TConsStatServ c;
    c.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    c.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    c.Versao = FPVersaoServico;
    ConfigurarOpcoesGerador(c.Gerador.Opcoes);
    c.GerarXML();
    FPDadosMsg = c.Gerador.ArquivoFormatoXML.toUtf8();
}

bool TNFeStatusServico::TratarResposta()
{
    TRetConsStatServ r;
    r.Leitor.Arquivo = LerResultado({QStringLiteral("nfeStatusServicoNF2Result"),
                                     QStringLiteral("NfeStatusServicoNFResult"), QStringLiteral("nfeResultMsg")});
    r.LerXml();
    versao = r.versao;
    tpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    cUF = r.cUF;
    TMed = r.tMed;
    dhRetorno = r.dhRetorno;
    xObs = r.xObs;
    dhRecbto = r.dhRecbto;
    // The SVRS virtual authority answers in its own time zone: an answer an hour off while the
    // state keeps no summer time is brought back.
    const QString uf = FPConfiguracoesNFe.WebServices().UF();
    if (FPURL.contains(QStringLiteral("svrs.rs.gov.br"), Qt::CaseInsensitive) && r.dhRecbto.isValid() &&
        qAbs(r.dhRecbto.secsTo(QDateTime::currentDateTime())) / 60 > 50 && !HorarioVeraoAtivo(uf, r.dhRecbto))
        dhRecbto = r.dhRecbto.addSecs(-3600);
    FPMsg = xMotivo + CRLF + xObs;
    TWebServicesConf& w = FPConfiguracoesNFe.WebServices();
    if (w.AjustaAguardaConsultaRet)
        w.AguardarConsultaRet = unsigned(qMax(0, TMed)) * 1000u;
    return cStat == 107;
}

QString TNFeStatusServico::GerarMsgLog()
{
    return FormatarLog(QStringLiteral("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s "
                                      "\r\nStatus Descrição: %s \r\nUF: %s \r\nRecebimento: %s \r\nTempo Médio: %s "
                                      "\r\nRetorno: %s \r\nObservação: %s \r\n"),
                       {FPVersaoServico, AmbienteLog(tpAmb), verAplic, QString::number(cStat), xMotivo,
                        CodigoParaSiglaUF(cUF), DataLog(dhRecbto), QString::number(TMed), DataLog(dhRetorno), xObs});
}

QString TNFeStatusServico::GerarMsgErro(const std::exception&)
{
    return TextoErroPadrao(QStringLiteral("WebService Consulta Status serviço:"));
}

// ---- National environment ------------------------------------------------------------------

void TNFeServicoNacional::DefinirURL()
{
    FPVersaoServico.clear();
    LerServico(FPVorqNFe.GetNomeModeloDFe(), QStringLiteral("AN"), FPConfiguracoesNFe.WebServices().Ambiente(),
               FPLayout, VersaoDFParaDbl(FPConfiguracoesNFe.Geral().VersaoDF()));
}

// ---- TWebServices ----------------------------------------------------------------------------

TWebServices::TWebServices(TVorqNFe& AOwner) : FVorqNFe(AOwner)
{
    Aguardar = [](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    FStatusServico = std::make_unique<TNFeStatusServico>(AOwner);
    FEnviar = std::make_unique<TNFeRecepcao>(AOwner, AOwner.NotasFiscais());
    FRetorno = std::make_unique<TNFeRetRecepcao>(AOwner, AOwner.NotasFiscais());
    FRecibo = std::make_unique<TNFeRecibo>(AOwner, AOwner.NotasFiscais());
    FConsulta = std::make_unique<TNFeConsulta>(AOwner, AOwner.NotasFiscais());
    FInutilizacao = std::make_unique<TNFeInutilizacao>(AOwner);
    FConsultaCadastro = std::make_unique<TNFeConsultaCadastro>(AOwner);
    FEnvEvento = std::make_unique<TNFeEnvEvento>(AOwner, AOwner.EventoNFe());
    FConsNFeDest = std::make_unique<TNFeConsNFeDest>(AOwner);
    FDownloadNFe = std::make_unique<TNFeDownloadNFe>(AOwner, AOwner.DownloadNFe().Download());
    FAdministrarCSCNFCe = std::make_unique<TAdministrarCSCNFCe>(AOwner);
    FDistribuicaoDFe = std::make_unique<TDistribuicaoDFe>(AOwner);
    FEnvioWebService = std::make_unique<TNFeEnvioWebService>(AOwner);
}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia(int ALote, bool ASincrono, bool AZipado)
{
    return Envia(QString::number(ALote), ASincrono, AZipado);
}

bool TWebServices::Envia(const QString& ALote, bool ASincrono, bool AZipado)
{
    FEnviar->SetLote(ALote);
    FEnviar->Sincrono = ASincrono;
    FEnviar->Zipado = AZipado;
    const bool enviado = FEnviar->Executar();
    // A synchronous send the authority took as a batch (103 with a receipt) is not a failure: its
    // receipt is followed as after an asynchronous send.
    const bool seguirRecibo = ASincrono && FEnviar->cStat == 103 && !FEnviar->Recibo().isEmpty();
    if (!enviado && !seguirRecibo)
        FVorqNFe.GerarException(FEnviar->Msg());
    if (ASincrono && !seguirRecibo)
        return enviado;
    // A refused batch has no receipt to follow.
    if (FEnviar->Recibo().isEmpty())
        return false;
    if (AoReceberRecibo)
        AoReceberRecibo(FEnviar->Recibo());
    FRetorno->SetRecibo(FEnviar->Recibo());
    const bool processado = FRetorno->Executar();
    if (!processado)
        FVorqNFe.GerarException(FRetorno->Msg());
    // Reported failures come back here only when the log handler took them: the outcome is
    // still the real one (the receipt's, when one was followed).
    return processado;
}

void TWebServices::Inutiliza(const QString& CNPJ, const QString& AJustificativa, int Ano, int Modelo, int Serie,
                             int NumeroInicial, int NumeroFinal)
{
    // The company's own CNPJ with letters is not yet issued for: refused by name, nothing sent.
    const QString digitos = SemMarcas(CNPJ);
    if (CNPJComLetras(digitos))
        throw EVorqNFeException(
            MensagemCNPJComLetras(QStringLiteral("Inutilização"), QStringLiteral("o CNPJ do emitente"), digitos));
    if (!ValidarCNPJ(digitos))
        throw EVorqNFeException(QStringLiteral("CNPJ: ") + digitos + QStringLiteral(", inválido."));
    TNFeInutilizacao& i = *FInutilizacao;
    i.CNPJ = digitos;
    i.Modelo = Modelo;
    i.Serie = Serie;
    i.Ano = Ano;
    i.NumeroInicial = NumeroInicial;
    i.NumeroFinal = NumeroFinal;
    i.SetJustificativa(AJustificativa);
    if (!i.Executar())
        FVorqNFe.GerarException(i.Msg());
}

} // namespace vorq
