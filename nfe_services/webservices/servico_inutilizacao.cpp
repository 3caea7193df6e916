// Number-range voiding and taxpayer-registry query.
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/textos_evento.h"
#include "nfe_services/mensagens.h"
#include "nfe_services/retornos.h"
#include "nfe_services/retornos_extra.h"
#include "nfe_services/vorq_nfe.h"
#include "nfe_services/webservices/servicos_comum.h"
#include "nfe_services/webservices/web_services_nfe.h"

namespace vorq {

using namespace ws;

// ---- TNFeInutilizacao ------------------------------------------------------------------------

TNFeInutilizacao::TNFeInutilizacao(TVorqNFe& AOwner) : TNFeWebService(AOwner) { TNFeInutilizacao::Clear(); }

void TNFeInutilizacao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeInutilizacao;
    FPLayout = LayNfeInutilizacao;
    FPArqEnv = QStringLiteral("ped-inu");
    FPArqResp = QStringLiteral("inu");
    XML_ProcInutNFe.clear();
    dhRecbto = QDateTime();
    LimparResposta(FPConfiguracoesNFe.WebServices().Ambiente(), FPConfiguracoesNFe.WebServices().UFCodigo());
}

void TNFeInutilizacao::SetJustificativa(const QString& v)
{
    const QString t = v.trimmed();
    if (t.isEmpty())
        GerarException(QStringLiteral("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"));
    // No control character goes out, whatever the accent option; the rest counted as the request
    // will carry it.
    const QString controle = RecusaControles(
        v, QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica (xJust)"));
    if (!controle.isEmpty())
        GerarException(controle);
    const TGeralConfNFe& geral = FPConfiguracoesNFe.Geral();
    const qsizetype n = CaracteresGravadosXML(t, geral.RetirarEspacos, geral.RetirarAcentos);
    if (n < kMinimoTextoEvento)
        GerarException(QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter "
                                      "no minimo 15 caracteres"));
    if (n > kMaximoJustificativa)
        GerarException(QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter "
                                      "no máximo 255 caracteres"));
    FJustificativa = t;
}

QString TNFeInutilizacao::PastaInutilizacao()
{
    TArquivosConfNFe& a = FPConfiguracoesNFe.Arquivos();
    return VorqUtil::IncluirBarraFinal(a.GetPathInu(a.SepararPorCNPJ ? CNPJ : QString()));
}

QString TNFeInutilizacao::GerarPrefixoArquivo() { return NomeSeguro(FiltrarChave(ID)); }

void TNFeInutilizacao::DefinirURL()
{
    FPVersaoServico.clear();
    FPURL.clear();
    QString prefixo;
    if (Modelo == 55)
        prefixo = QStringLiteral("NFe");
    else if (Modelo == 65)
        prefixo = QStringLiteral("NFCe");
    else
        throw EVorqNFeException(QStringLiteral("Modelo Inválido: ") + QString::number(Modelo));
    LerServico(prefixo, FPConfiguracoesNFe.WebServices().UF(), FPConfiguracoesNFe.WebServices().Ambiente(),
               LayNfeInutilizacao, VersaoDFParaDbl(FPConfiguracoesNFe.Geral().VersaoDF()));
}

void TNFeInutilizacao::DefinirServicoEAction()
{
    const TGeralConfNFe& g = FPConfiguracoesNFe.Geral();
    if (!EhVe400() && FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && Modelo == 55 && g.VersaoDF() == ve310 &&
        g.FormaEmissao() == teNormal) {
        if (FPServico.isEmpty())
            FPServico = GerarNamespaceWSDL() + QStringLiteral("NfeInutilizacao");
        FPSoapAction = FPServico + QStringLiteral("/NfeInutilizacao");
        return;
    }
    DefinirNomes(QStringLiteral("NFeInutilizacao4"), QStringLiteral("nfeInutilizacaoNF"),
                 QStringLiteral("NfeInutilizacao2"), QString());
}

void TNFeInutilizacao::DefinirDadosMsg()
{
    TinutNFe i;
    ConfigurarOpcoesGerador(i.Gerador.Opcoes);
    i.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    i.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    i.ano = Ano;
    i.CNPJ = CNPJ;
    i.modelo = Modelo;
    i.serie = Serie;
    i.nNFIni = NumeroInicial;
    i.nNFFin = NumeroFinal;
    i.xJust = FJustificativa;
    i.Versao = FPVersaoServico;
    i.GerarXML();
    AssinarXML(i.Gerador.ArquivoFormatoXML.toUtf8(), QStringLiteral("inutNFe"),
               QStringLiteral("infInut"), QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica "));
    ID = i.ID;
}

void TNFeInutilizacao::SalvarEnvio()
{
    TNFeWebService::SalvarEnvio();
    if (FPConfiguracoes.Geral().Salvar)
        FPVorqNFe.Gravar(NomeSeguro(GerarPrefixoArquivo() + QLatin1Char('-') + FPArqEnv + QStringLiteral(".xml")),
                         FPDadosMsg, PastaInutilizacao());
}

void TNFeInutilizacao::SalvarResposta()
{
    if (FPRespostaSalva) {
        FPRespostaSalva = false;
        return;
    }
    TDFeWebService::SalvarResposta();
    if (FPConfiguracoes.Geral().Salvar)
        FPVorqNFe.Gravar(NomeSeguro(GerarPrefixoArquivo() + QLatin1Char('-') + FPArqResp + QStringLiteral(".xml")),
                         FPRetWS, PastaInutilizacao());
}

bool TNFeInutilizacao::TratarResposta()
{
    TRetInutNFe r;
    const QString resposta = LerResultado({QStringLiteral("nfeInutilizacaoNF2Result"),
                                     QStringLiteral("nfeInutilizacaoNFResult"), QStringLiteral("nfeResultMsg")});
    r.Leitor.Arquivo = resposta;
    r.LerXml();
    SalvarRespostaAntes();
    CopiarResposta(r);
    dhRecbto = r.dhRecbto;
    Protocolo = r.nProt;
    FPMsg = xMotivo;
    if (cStat == 102 || cStat == 563) {
        XML_ProcInutNFe = DECLARACAO_UTF8 + QStringLiteral("<ProcInutNFe versao=\"") + FPVersaoServico +
                          QStringLiteral("\" xmlns=\"") + FPVorqNFe.GetNameSpaceURI() + QStringLiteral("\">") +
                          VorqUtil::DecodificarDocumento(VorqUtil::RemoverDeclaracao(FPDadosMsg)) + resposta +
                          QStringLiteral("</ProcInutNFe>");
        const QString pasta = PastaInutilizacao();
        const QString nome = GerarPrefixoArquivo() + QStringLiteral("-procInutNFe.xml");
        NomeArquivo = pasta + nome;
        if (FPConfiguracoesNFe.Arquivos().Salvar)
            FPVorqNFe.Gravar(nome, XML_ProcInutNFe, pasta);
    }
    return cStat == 102;
}

QString TNFeInutilizacao::GerarMsgLog()
{
    return FormatarLog(QStringLiteral("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: "
                                      "%s \r\nStatus Descrição: %s \r\nUF: %s \r\nRecebimento: %s \r\n"),
                       {FPVersaoServico, AmbienteLog(TpAmb), verAplic, QString::number(cStat), xMotivo, CodigoParaSiglaUF(cUF),
                        DataLog(dhRecbto)});
}

// ---- TNFeConsultaCadastro --------------------------------------------------------------------

TNFeConsultaCadastro::TNFeConsultaCadastro(TVorqNFe& AOwner) : TNFeWebService(AOwner)
{
    TNFeConsultaCadastro::Clear();
}

TNFeConsultaCadastro::~TNFeConsultaCadastro() = default;

void TNFeConsultaCadastro::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeCadastro;
    FPLayout = LayNfeCadastro;
    FPArqEnv = QStringLiteral("ped-cad");
    FPArqResp = QStringLiteral("cad");
    verAplic.clear();
    xMotivo.clear();
    versao.clear();
    cStat = 0;
    DhCons = QDateTime();
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    FRetConsCad = std::make_unique<TRetConsCad>();
}

void TNFeConsultaCadastro::SetCNPJ(const QString& v)
{
    if (!v.isEmpty()) {
        FIE.clear();
        FCPF.clear();
    }
    FCNPJ = v;
}

void TNFeConsultaCadastro::SetCPF(const QString& v)
{
    if (!v.isEmpty()) {
        FIE.clear();
        FCNPJ.clear();
    }
    FCPF = v;
}

void TNFeConsultaCadastro::SetIE(const QString& v)
{
    if (!v.isEmpty()) {
        FCNPJ.clear();
        FCPF.clear();
    }
    FIE = v;
}

void TNFeConsultaCadastro::DefinirURL()
{
    FPVersaoServico.clear();
    FPURL.clear();
    if (UF.isEmpty())
        UF = FPConfiguracoesNFe.WebServices().UF();
    LerServico(FPVorqNFe.GetNomeModeloDFe(), UF, FPConfiguracoesNFe.WebServices().Ambiente(), LayNfeCadastro,
               VersaoDFParaDbl(FPConfiguracoesNFe.Geral().VersaoDF()));
}

void TNFeConsultaCadastro::DefinirServicoEAction()
{
    DefinirNomes(QStringLiteral("CadConsultaCadastro4"), QStringLiteral("consultaCadastro"),
                 QStringLiteral("CadConsultaCadastro2"), QString());
}

QString TNFeConsultaCadastro::GerarElementoUF()
{
    return QStringLiteral("<cUF>") + QString::number(SiglaUFParaCodigo(UF)) + QStringLiteral("</cUF>");
}

void TNFeConsultaCadastro::DefinirDadosMsg()
{
    TConsCad c;
    c.UF = UF;
    c.IE = FIE;
    c.CNPJ = FCNPJ;
    c.CPF = FCPF;
    c.Versao = FPVersaoServico;
    ConfigurarOpcoesGerador(c.Gerador.Opcoes);
    c.GerarXML();
    FPDadosMsg = c.Gerador.ArquivoFormatoXML.toUtf8();
}

bool TNFeConsultaCadastro::TratarResposta()
{
    FRetConsCad = std::make_unique<TRetConsCad>();
    FRetConsCad->Leitor.Arquivo = LerResultado({QStringLiteral("consultaCadastro2Result"), QStringLiteral("nfeResultMsg")});
    FRetConsCad->LerXML();
    versao = FRetConsCad->versao;
    verAplic = FRetConsCad->verAplic;
    cStat = FRetConsCad->cStat;
    xMotivo = FRetConsCad->xMotivo;
    DhCons = FRetConsCad->dhCons;
    cUF = FRetConsCad->cUF;
    FPMsg = xMotivo;
    return cStat == 111 || cStat == 112;
}

QString TNFeConsultaCadastro::GerarMsgLog()
{
    return FormatarLog(QStringLiteral("Versão Layout: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\nStatus "
                                      "Descrição: %s \r\nUF: %s \r\nConsulta: %s \r\n"),
                       {FPVersaoServico, verAplic, QString::number(cStat), xMotivo, CodigoParaSiglaUF(cUF),
                        VorqUtil::FormatarDataHora(DhCons, QStringLiteral("DD/MM/YYYY hh:nn:ss"))});
}

} // namespace vorq
