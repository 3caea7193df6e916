#include "nfe_services/vorq_nfe.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_model/nfe.h"
#include "nfe_services/cce_nfe.h"
#include "nfe_services/danfe_link.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/mensagens.h"
#include "nfe_services/nfe_util.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/ret_dist_dfe_int.h"
#include "nfe_services/retornos_extra.h"
#include "nfe_services/schemas_proprios.h"
#include "platform/text/texto.h"

#include <QCryptographicHash>
#include <cmath>

namespace vorq {

TCartaCorrecao::TCartaCorrecao() : FCCe(std::make_unique<cce::TCCeNFe>()) {}
TCartaCorrecao::~TCartaCorrecao() = default;
TDownload::TDownload() : FDownload(std::make_unique<TDownloadNFe>()) {}
TDownload::~TDownload() = default;

TVorqNFe::TVorqNFe()
{
    FNotasFiscais = std::make_unique<TNotasFiscais>(this);
    FCartaCorrecao = std::make_unique<TCartaCorrecao>();
    FEventoNFe = std::make_unique<TEventoNFe>();
    FInutNFe = std::make_unique<TinutNFe>();
    FDownloadNFe = std::make_unique<TDownload>();
    FRetDistDFeInt = std::make_unique<dist::TRetDistDFeInt>();
    FRetDownloadNFe = std::make_unique<TRetDownloadNFe>();
}

TVorqNFe::~TVorqNFe()
{
    SetDANFE(nullptr);
    // The services refer to the notes and requests below: they go first.
    FWebServices.reset();
    FNotasFiscais.reset();
    FCartaCorrecao.reset();
    FEventoNFe.reset();
    FInutNFe.reset();
    FDownloadNFe.reset();
    FRetDistDFeInt.reset();
    FRetDownloadNFe.reset();
}

std::unique_ptr<TConfiguracoes> TVorqNFe::CriarConfiguracoes() { return std::make_unique<TConfiguracoesNFe>(this); }

QString TVorqNFe::GetNomeModeloDFe() const
{
    auto* self = const_cast<TVorqNFe*>(this);
    return ModeloDFParaPrefixo(self->ConfiguracoesNFe().Geral().ModeloDF());
}

QString TVorqNFe::GetNameSpaceURI() const { return QStringLiteral("http://www.portalfiscal.inf.br/nfe"); }

void TVorqNFe::SetStatus(TStatusVorqNFe stNewStatus)
{
    if (stNewStatus == FStatus)
        return;
    FStatus = stNewStatus;
    if (OnStatusChange)
        OnStatusChange();
}

void TVorqNFe::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                           const QStringList* sCC, const QStringList* Anexos, QIODevice* StreamNFe,
                           const QString& NomeArq, const QStringList* sReplyTo)
{
    SetStatus(stNFeEmail);
    try {
        TVorqDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo);
    } catch (...) {
        SetStatus(stIdle);
        throw;
    }
    SetStatus(stIdle);
}

void TVorqNFe::SetDANFE(IDANFENFe* Value)
{
    if (Value == FDANFE)
        return;
    IDANFENFe* antigo = FDANFE;
    FDANFE = Value;
    if (antigo)
        antigo->SetVorqNFe(nullptr);
    if (Value)
        Value->SetVorqNFe(this);
}

void TVorqNFe::NotificarRemocaoDANFE(IDANFENFe* Removido)
{
    if (Removido && Removido == FDANFE)
        FDANFE = nullptr;
}

bool TVorqNFe::EhAutorizacao(TdcVersaoDF AVersao, TdcModeloDF AModelo, int AUFCodigo)
{
    if (AModelo == moNFCe)
        return AUFCodigo != 13;
    return AVersao == ve310 || AVersao == ve400;
}

bool TVorqNFe::CstatConfirmada(int v)
{
    return v == 100 || v == 110 || v == 150 || v == 301 || v == 302 || v == 303;
}

bool TVorqNFe::CstatProcessado(int v) { return CstatConfirmada(v); }

bool TVorqNFe::CstatCancelada(int v) { return v == 101 || v == 151 || v == 155; }

TSchemaNFe TVorqNFe::IdentificaSchema(const QString& AXML)
{
    if (AXML.contains(QStringLiteral("<infNFe")))
        return schNfe;
    if (AXML.contains(QStringLiteral("<infCanc")))
        return schcancNFe;
    if (AXML.contains(QStringLiteral("<infInut")))
        return schInutNFe;
    if (AXML.contains(QStringLiteral("<infEvento"))) {
        const QString tp = ExtrairEntre(AXML, QStringLiteral("<tpEvento>"), QStringLiteral("</tpEvento>")).trimmed();
        if (tp == QLatin1String("110111"))
            return schEnvEventoCancNFe;
        if (tp == QLatin1String("210200") || tp == QLatin1String("210210") || tp == QLatin1String("210220") ||
            tp == QLatin1String("210240"))
            return schEnvConfRecebto;
        if (tp == QLatin1String("110140"))
            return schEnvEPEC;
        return schEnvCCe;
    }
    return schNfe;
}

QString TVorqNFe::NomeServicoToNomeSchema(const QString& NomeServico) const
{
    bool ok = false;
    const TLayOut l = ServicoParaLayOut(ok, NomeServico);
    return ok ? SchemaParaStr(LayOutParaSchema(l)) : QString();
}

QString TVorqNFe::PastaSchemasProprios() { return vorq::PastaSchemasProprios(); }

QString TVorqNFe::GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico)
{
    const QString nome = NomeServicoToNomeSchema(LayOutParaServico(ALayOut));
    if (nome.isEmpty())
        return QString();
    QString arq;
    double v = VersaoServico;
    AchaArquivoSchema(nome, v, arq);
    if (arq.isEmpty())
        throw EVorqDFeException(MensagemSchemaNaoEncontrado(nome, VersaoServico));
    return arq;
}

void TVorqNFe::LerServicoDeParams(TLayOut LayOutServico, double& Versao, QString& URL, QString& Servico,
                                  QString& SoapAction)
{
    TConfiguracoesNFe& c = ConfiguracoesNFe();
    QString uf = c.WebServices().UF();
    if (c.Geral().FormaEmissao() == teSVCAN)
        uf = QStringLiteral("SVC-AN");
    else if (c.Geral().FormaEmissao() == teSVCRS)
        uf = QStringLiteral("SVC-RS");
    Versao = VersaoDFParaDbl(c.Geral().VersaoDF());
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    TVorqDFe::LerServicoDeParams(GetNomeModeloDFe(), uf, c.WebServices().Ambiente(), LayOutParaServico(LayOutServico),
                                 Versao, URL, Servico, SoapAction);
}

QString TVorqNFe::LerVersaoDeParams(TLayOut LayOutServico)
{
    TConfiguracoesNFe& c = ConfiguracoesNFe();
    const double v = TVorqDFe::LerVersaoDeParams(GetNomeModeloDFe(), c.WebServices().UF(), c.WebServices().Ambiente(),
                                                 LayOutParaServico(LayOutServico), VersaoDFParaDbl(c.Geral().VersaoDF()));
    return QString::number(v, 'f', 2);
}

QString TVorqNFe::GetURLConsultaNFCe(int CUF, TdcTipoAmbiente TipoAmbiente, double Versao)
{
    return LerURLDeParams(QStringLiteral("NFCe"), CodigoParaSiglaUF(CUF), TipoAmbiente, QStringLiteral("URL-ConsultaNFCe"),
                          Versao);
}

QString TVorqNFe::GetURLQRCode(int CUF, TdcTipoAmbiente TipoAmbiente, const QString& AChaveNFe,
                               const QString& Destinatario, const QDateTime& DataHoraEmissao, double ValorTotalNF,
                               double ValorTotalICMS, const QString& DigestValue, double Versao)
{
    const TGeralConfNFe& g = ConfiguracoesNFe().Geral();
    // Refused rather than hashed with a token made up from the key: the authority would reject
    // it, and a predictable token is no token.
    if (g.CSC().isEmpty())
        throw EVorqNFeException(QStringLiteral(
            "CSC (Código de Segurança do Contribuinte) não configurado: impossível gerar o QR-Code da NFC-e."));

    const QString uf = CodigoParaSiglaUF(CUF);
    const QString base = LerURLDeParams(QStringLiteral("NFCe"), uf, TipoAmbiente, QStringLiteral("URL-QRCode"), Versao);
    const QString chNFe = vorq::FiltrarChave(AChaveNFe);
    const QString cDest = Destinatario.trimmed();
    // The issue time exactly as the note writes it.
    const QString dh = DataHoraComFuso(DataHoraEmissao, uf);
    QString dhHex = VorqUtil::BytesParaHex(dh.toLatin1());
    QString digHex = VorqUtil::BytesParaHex(DigestValue.toLatin1());
    if (CUF == 35 || CUF == 41 || CUF == 50) {
        dhHex = dhHex.toLower();
        digHex = digHex.toLower();
    }
    bool ok = false;
    const qint64 idNum = g.IdCSC().trimmed().toLongLong(&ok);
    const QString idToken = ZerosEsquerdaFixo(ok ? idNum : 0, 6);
    const QString valor = zel::texto::TextoNumero(ValorTotalNF, 2, QLocale::c());
    const QString icms = zel::texto::TextoNumero(ValorTotalICMS, 2, QLocale::c());

    QString params = QStringLiteral("chNFe=") + chNFe + QStringLiteral("&nVersao=100&tpAmb=") +
                     TipoAmbienteParaStr(TipoAmbiente);
    if (!cDest.isEmpty())
        params += QStringLiteral("&cDest=") + cDest;
    params += QStringLiteral("&dhEmi=") + dhHex + QStringLiteral("&vNF=") + valor + QStringLiteral("&vICMS=") + icms +
              QStringLiteral("&digVal=") + digHex + QStringLiteral("&cIdToken=");
    const QByteArray hash = QCryptographicHash::hash(VorqUtil::TextoParaAnsi(params + idToken + g.CSC()),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .toUpper();
    return base + (base.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) + params + idToken +
           QStringLiteral("&cHashQRCode=") + QString::fromLatin1(hash);
}

QString TVorqNFe::GerarChaveContingencia(const TNFe& FNFe)
{
    const bool exterior = FNFe.Dest.EnderDest.UF == QLatin1String("EX");
    QString chave;
    if (exterior)
        chave = QStringLiteral("99");
    else {
        const int cMun = FNFe.Ide.tpNF == tnSaida ? FNFe.Dest.EnderDest.cMun : FNFe.Emit.EnderEmit.cMun;
        chave = QString::number(cMun).left(2);
    }
    const TdcTipoEmissao te = FNFe.Ide.tpEmis;
    chave += (te == teContingencia || te == teFSDA || te == teSVCAN || te == teSVCRS) ? TipoEmissaoParaStr(te)
                                                                                   : QStringLiteral("0");
    // The recipient's CNPJ or CPF as the note writes it: without its marks, letters kept (a CNPJ
    // typed "12.345.678/0001-95" is its 14 characters, never its first 14 as typed).
    chave += exterior ? QString(14, QLatin1Char('0'))
                      : VorqUtil::CompletarEsquerda(SemMarcas(FNFe.Dest.CNPJCPF), 14, QLatin1Char('0'));
    // Cents, ties to even (the default rounding mode of nearbyint).
    const qint64 centavos = qint64(std::nearbyint(FNFe.Total.ICMSTot.vNF * 100.0));
    chave += ZerosEsquerdaFixo(centavos, 14);
    chave += FNFe.Total.ICMSTot.vICMS != 0 ? QStringLiteral("1") : QStringLiteral("2");
    chave += FNFe.Total.ICMSTot.vST != 0 ? QStringLiteral("1") : QStringLiteral("2");
    chave += QStringLiteral("%1").arg(FNFe.Ide.dEmi.date().day(), 2, 10, QLatin1Char('0'));

    static const char pesos[] = "43298765432987654329876543298765432";
    int digito = 0;
    if (chave.size() == 35) {
        int soma = 0;
        bool todos = true;
        // A customer's CNPJ with letters is carried, each character valued by its code less 48
        // as in the key's and the CNPJ's own digits ('0' is 0, 'A' is 17).
        for (int i = 0; i < 35; ++i) {
            const QChar c = chave.at(i);
            if (!(c.unicode() >= u'0' && c.unicode() <= u'9') && !(c.unicode() >= u'A' && c.unicode() <= u'Z')) {
                todos = false;
                break;
            }
            soma += (c.unicode() - u'0') * (pesos[i] - '0');
        }
        if (todos) {
            const int resto = soma % 11;
            digito = (resto == 0 || resto == 1) ? 0 : 11 - resto;
        }
    }
    return chave + QString::number(digito);
}

} // namespace vorq
