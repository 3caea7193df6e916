#include "nfe_console/envio_nfe.h"
#include "fiscal_toolkit/xml/chave_acesso.h"

#include "app/util_conversores.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/identificacao_nota.h"
#include "fiscal/status_nf.h"
#include "fiscal_toolkit/layout/conversao.h"
#include "nfe_console/dm_fiscal.h"
#include "nfe_console/xml_autorizados.h"
#include "nfe_model/nfe.h"
#include "nfe_services/danfe_link.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/retornos.h"
#include "nfe_services/vinculo_protocolo.h"
#include "nfe_services/webservices/danfe_eventos.h"
#include "nfe_services/webservices/servicos_comum.h"
#include "nfe_services/webservices/web_services_nfe.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/net/http_client.h"
#include "platform/text/texto.h"

#include <QDir>
#include <QLocale>
#include <QMap>
#include <stdexcept>

using namespace vorq;

QString DataHoraConsole(const QDateTime& d)
{
    return zel::texto::TextoDataHora(d);
}

namespace EnvioNFe {

int IdentificadorNota(const QString& Texto)
{
    bool ok = false;
    const int id = Texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(Texto).toStdString());
    return id;
}

QStringList LinhasEnvio(TNFeRetRecepcao& r)
{
    return QStringList{QString(),
                       QStringLiteral("Envio NFe"),
                       QStringLiteral("tpAmb: ") + TipoAmbienteParaStr(r.TpAmb),
                       QStringLiteral("verAplic: ") + r.verAplic,
                       QStringLiteral("cStat: ") + QString::number(r.cStat),
                       QStringLiteral("cUF: ") + QString::number(r.cUF),
                       QStringLiteral("xMotivo: ") + r.xMotivo,
                       QStringLiteral("cMsg: ") + QString::number(r.cMsg),
                       QStringLiteral("xMsg: ") + r.xMsg,
                       QStringLiteral("Recibo: ") + r.Recibo(),
                       QStringLiteral("Protocolo: ") + r.Protocolo};
}

namespace {

const QString kAvisoStatus =
    QStringLiteral("A Nota Fiscal deverá possuir Status \"Aberta\" para realizar a transmissão da mesma.");

// While a send runs the window keeps processing events (the status window repaints): a second
// "Transmitir" reaching here then would send the note again and empty the component's notes under
// the first one.
bool g_enviando = false;

struct EnvioEmAndamento {
    EnvioEmAndamento() { g_enviando = true; }
    ~EnvioEmAndamento()
    {
        g_enviando = false;
        DMFiscal().VorqNFe.WebServices().AoReceberRecibo = {};
    }
};

QString ChaveValida(const QString& Texto)
{
    const QString c = vorq::FiltrarChave(Texto);
    return c.size() == 44 ? c : QString();
}

// The key of a send: the one it kept, else the note's in the database.
QString ChaveDoEnvio(const XMLAutorizados::TEnvio& e)
{
    const QString c = ChaveValida(e.Chave);
    return c.isEmpty() ? ChaveValida(zel::fiscal::ChaveDaNota(e.Identificador)) : c;
}

// The longest a send under way can last: signing done, one exchange with the authority until it
// takes the batch. A mark older than this belongs to a send that ended without a word (a desktop
// closed or fallen mid-send).
qint64 DuracaoMaximaEnvio()
{
    return qMax<qint64>(300, 2 * qint64(DMFiscal().VorqNFe.ConfiguracoesNFe().WebServices().TimeOut()) / 1000 + 60);
}

QString SituacaoMarcada(int cStat)
{
    if (TVorqNFe::CstatCancelada(cStat))
        return QStringLiteral("cancelada");
    return cStat == 100 || cStat == 150 ? QStringLiteral("autorizada") : QStringLiteral("denegada");
}

// The answer of the batch for the note: its document kept when it came back with a final status,
// and in any case the wait for the batch ended. False when the answer has not arrived.
bool GuardarRespostaDaNota(int Identificador, NotaFiscal& Nota)
{
    if (Nota.NFe().procNFe.cStat == 0)
        return false;
    if (!GuardarAutorizada(Identificador, Nota))
        XMLAutorizados::EncerrarEnvio(Identificador);
    return true;
}

// The note an answer about a kept send is attached to, loaded alone into the component: the note
// as kept, when it passes the door and is that send's note; otherwise the note built again from
// what is stored and signed again, which is the note sent unless it changed since (then its digest
// is not the one the authority's protocol names, and GuardarAutorizada keeps nothing). Defeito
// tells why the kept one was not used. False when no note could be loaded.
bool CarregarNotaDoEnvio(const XMLAutorizados::TEnvio& Envio, const OpcoesMontarNFe& Opcoes, QString& Defeito)
{
    TNotasFiscais& notas = DMFiscal().VorqNFe.NotasFiscais();
    notas.Clear();
    if (Defeito.isEmpty()) {
        try {
            notas.AdicionarVerificada(Envio.XMLAssinado);
            if (!Envio.Chave.isEmpty() && notas.Items(0).NumID() != Envio.Chave)
                Defeito = QStringLiteral("o XML guardado é o da nota de chave %1, e não o desta nota")
                              .arg(notas.Items(0).NumID());
        } catch (const EVorqDFeException& e) {
            QString motivo = e.Message().trimmed();
            while (motivo.endsWith(QLatin1Char('.')))
                motivo.chop(1);
            Defeito = QStringLiteral("a nota guardada não confere com a sua assinatura digital (%1)").arg(motivo);
        }
        if (Defeito.isEmpty())
            return true;
    }
    notas.Clear();
    try {
        MontarNFe(notas, Envio.Identificador, Opcoes);
        notas.Assinar();
    } catch (...) {
        // Not rebuilt (its check refused it, or it cannot be signed here): the authority is still
        // asked, and what it answers is stored without the document.
        notas.Clear();
        return false;
    }
    const QString chave = ChaveValida(Envio.Chave);
    if (!chave.isEmpty() && notas.Items(0).NumID() != chave) {
        notas.Clear();
        return false;
    }
    return true;
}

// The authority's protocol attached to the note as sent: the nfeProc document "Transmitir" keeps.
// A note read through the door takes only its own protocol (raises otherwise).
bool AnexarProtocolo(NotaFiscal& Nota, const TProtNFeCollectionItem& p)
{
    if (Nota.Verificada())
        Nota.ConferirProtocolo(p.chNFe, p.digVal);
    TProcNFe& proc = Nota.NFe().procNFe;
    proc.tpAmb = p.tpAmb;
    proc.verAplic = p.verAplic;
    proc.chNFe = p.chNFe;
    proc.dhRecbto = p.dhRecbto;
    proc.nProt = p.nProt;
    proc.digVal = p.digVal;
    proc.cStat = p.cStat;
    proc.xMotivo = p.xMotivo;
    const QByteArray documento =
        ws::NfeProcDireto(Nota.XMLAssinado(), p.XMLprotNFe, QString::number(Nota.NFe().infNFe.Versao(), 'f', 2));
    if (documento.isEmpty())
        return false;
    Nota.SetXMLOriginal(documento);
    return true;
}

const TProtNFeCollectionItem* ProtocoloDaChave(TRetConsReciNFe& Retorno, const QString& Chave)
{
    for (int i = 0; i < Retorno.ProtNFe.Count(); ++i)
        if (vorq::FiltrarChave(Retorno.ProtNFe[i].chNFe) == Chave && !Chave.isEmpty())
            return &Retorno.ProtNFe[i];
    return nullptr;
}

// How the clerk is told of a kept send: what was found in it, what the authority was asked and
// answered, what was done. Lines joined by the message's line breaks.
struct Relato {
    QString achado;
    QString consulta;
    QString feito;
    QString afastado;

    QString Texto() const
    {
        QStringList l;
        for (const QString& t : {achado, consulta, feito, afastado})
            if (!t.isEmpty())
                l << t;
        return l.join(QLatin1Char('\r'));
    }
};

// The kept send as the clerk knows it: its receipt, or the moment it was marked; its file.
QString EnvioGuardado(const XMLAutorizados::TEnvio& p)
{
    QString t = p.Recibo.isEmpty()
                    ? QStringLiteral("O registro do envio desta Nota Fiscal%1")
                          .arg(p.Desde.isValid() ? QStringLiteral(" (de %1)").arg(DataHoraConsole(p.Desde)) : QString())
                    : QStringLiteral("O recibo %1 guardado para esta Nota Fiscal").arg(p.Recibo);
    if (!p.Arquivo.isEmpty())
        t += QStringLiteral(" (arquivo %1)").arg(QDir::toNativeSeparators(p.Arquivo));
    return t;
}

enum class Desfecho {
    Resolvido, // the authority's answer settled the note: nothing to send
    Enviar,    // the authority does not have the note: it goes out now
};

// A send of the note is awaited: the note is asked for at the authority (by the receipt, then by
// its key) before anything goes out again. See Transmitir.
Desfecho ResolverPendente(int Identificador, const XMLAutorizados::TEnvio& Pendente, QString& Chave,
                          const OpcoesMontarNFe& Opcoes, TRespostaConsole& Resposta)
{
    TVorqNFe& nfe = DMFiscal().VorqNFe;
    TNotasFiscais& notas = nfe.NotasFiscais();
    XMLAutorizados::TEnvio p = Pendente;
    p.Identificador = Identificador;
    QString defeito = p.Defeito;
    const bool carregada = CarregarNotaDoEnvio(p, Opcoes, defeito);
    NotaFiscal* nota = carregada ? &notas.Items(0) : nullptr;
    QString chave = nota ? nota->NumID() : ChaveValida(p.Chave);
    if (chave.isEmpty())
        chave = ChaveValida(zel::fiscal::ChaveDaNota(Identificador));
    if (Chave.trimmed().isEmpty())
        Chave = chave;
    Relato relato;
    if (!defeito.isEmpty())
        relato.achado = EnvioGuardado(p) + QStringLiteral(" está danificado: ") + defeito +
                        QStringLiteral(". Antes de enviar a nota outra vez, a SEFAZ foi consultada.");
    const auto afastar = [&] {
        if (defeito.isEmpty())
            return;
        const QString novo = XMLAutorizados::AfastarEnvio(p);
        relato.afastado = novo.isEmpty()
                              ? QStringLiteral("O envio danificado deixou de ser aguardado; o banco de dados o mantém.")
                              : QStringLiteral("O arquivo danificado foi posto de lado em %1.")
                                    .arg(QDir::toNativeSeparators(novo));
    };
    const auto feito = [&](int cStat, const QString& protocolo, bool guardou) {
        if (!TVorqNFe::CstatProcessado(cStat) && !TVorqNFe::CstatCancelada(cStat))
            return QStringLiteral("A Nota Fiscal deixou de aguardar esse envio e não foi enviada outra vez.");
        QString t = QStringLiteral("A Nota Fiscal foi marcada como %1 (protocolo %2)").arg(SituacaoMarcada(cStat), protocolo);
        if (guardou)
            t += QStringLiteral(" e o XML autorizado foi guardado");
        else if (TVorqNFe::CstatProcessado(cStat))
            t += QStringLiteral(", mas o XML autorizado não pôde ser guardado: a nota refeita a partir do sistema não é "
                                "a que a SEFAZ recebeu (foi alterada depois do envio)");
        return t + QStringLiteral("; ela não foi enviada outra vez.");
    };

    // By the receipt: the batch's answer.
    if (!p.Recibo.isEmpty()) {
        TNFeRetRecepcao& r = nfe.WebServices().Retorno();
        r.SetRecibo(p.Recibo);
        const bool processado = r.Executar();
        if (r.NFeRetorno().cStat == 105) {
            const QString emProcesso =
                QStringLiteral("A Nota Fiscal já foi transmitida e o lote (recibo %1) ainda está em processamento na "
                               "SEFAZ. Clique em \"Transmitir\" novamente em alguns instantes para obter a resposta; a "
                               "nota não será enviada outra vez.")
                    .arg(p.Recibo);
            relato.consulta = emProcesso;
            zel::ui::Dialogs::instance().warning(relato.Texto());
            throw zel::ui::SilentAbort();
        }
        const TProtNFeCollectionItem* prot = ProtocoloDaChave(r.NFeRetorno(), chave);
        if (prot && prot->cStat != 0) {
            const int cStat = prot->cStat;
            const QString protocolo = prot->nProt, motivo = prot->xMotivo;
            afastar();
            bool guardou = false;
            if (nota && nota->NFe().procNFe.cStat != 0) {
                guardou = TVorqNFe::CstatConfirmada(cStat) && GuardarAutorizada(Identificador, *nota);
                if (!guardou)
                    XMLAutorizados::EncerrarEnvio(Identificador);
            } else {
                XMLAutorizados::EncerrarEnvio(Identificador);
            }
            Resposta.RetWS = r.RetWS();
            Resposta.RetornoWS = r.RetornoWS();
            Resposta.Dados = LinhasEnvio(r);
            Resposta.Preenchida = true;
            // The answer is stored before the clerk reads of it.
            zel::fiscal::AtualizarStatusNFe(Identificador, cStat, protocolo);
            if (!defeito.isEmpty() || (TVorqNFe::CstatConfirmada(cStat) && !guardou)) {
                relato.consulta =
                    QStringLiteral("A SEFAZ respondeu pelo recibo %1: %2 - %3.").arg(p.Recibo).arg(cStat).arg(motivo);
                relato.feito = feito(cStat, protocolo, guardou);
                zel::ui::Dialogs::instance().warning(relato.Texto());
            }
            // A note refused in that batch: the refusal is the answer to show.
            if (!processado && !TVorqNFe::CstatConfirmada(cStat))
                nfe.GerarException(r.Msg());
            return Desfecho::Resolvido;
        }
        // The authority no longer knows the batch, or the note is not in it: asked by its key.
    }

    // By the key.
    if (chave.isEmpty()) {
        relato.consulta = QStringLiteral("A nota não tem chave de acesso pela qual a SEFAZ possa ser consultada; nada "
                                         "foi enviado.");
        throw EVorqNFeException(relato.Texto());
    }
    TNFeConsulta& c = nfe.WebServices().Consulta();
    c.SetNFeChave(chave);
    c.Executar();
    const int cStat = c.cStat;
    const QString respostaChave =
        QStringLiteral("A SEFAZ respondeu à consulta pela chave %1: %2 - %3.").arg(chave).arg(cStat).arg(c.XMotivo);
    if (TVorqNFe::CstatProcessado(cStat) || TVorqNFe::CstatCancelada(cStat)) {
        afastar();
        const bool guardou = nota && nota->NumID() == chave && TVorqNFe::CstatConfirmada(cStat) &&
                             GuardarAutorizada(Identificador, *nota);
        if (!guardou)
            XMLAutorizados::EncerrarEnvio(Identificador);
        Resposta.RetWS = c.RetWS();
        Resposta.RetornoWS = c.RetornoWS();
        Resposta.Dados = DadosConsulta();
        Resposta.Preenchida = true;
        // Nothing was sent by this click: the clerk reads why, and what the note became.
        if (relato.achado.isEmpty())
            relato.achado = QStringLiteral("Esta Nota Fiscal já tinha sido transmitida (nesta ou em outra estação) e "
                                           "a resposta não tinha sido guardada; antes de enviá-la outra vez, a SEFAZ "
                                           "foi consultada.");
        relato.consulta = respostaChave;
        relato.feito = feito(cStat, c.Protocolo, guardou);
        zel::fiscal::AtualizarStatusNFe(Identificador, cStat, c.Protocolo);
        if (defeito.isEmpty() && guardou)
            zel::ui::Dialogs::instance().information(relato.Texto());
        else
            zel::ui::Dialogs::instance().warning(relato.Texto());
        return Desfecho::Resolvido;
    }
    if (cStat != 217) {
        // Neither the note nor its absence: nothing is changed and nothing sent.
        relato.consulta = respostaChave + QStringLiteral(" Nada foi enviado; tente \"Transmitir\" novamente mais tarde.");
        throw EVorqNFeException(relato.Texto());
    }
    if (p.Situacao == XMLAutorizados::TEnvio::EmEnvio && defeito.isEmpty() && p.Segundos < DuracaoMaximaEnvio()) {
        // Another send is under way and the authority does not have its note yet: a second batch
        // now would be a duplicate the moment the first arrives.
        zel::ui::Dialogs::instance().warning(
            QStringLiteral("Esta Nota Fiscal está sendo transmitida desde %1 (nesta ou em outra estação) e ainda não "
                           "consta na SEFAZ. Ela não foi enviada outra vez: aguarde alguns instantes e clique em "
                           "\"Transmitir\" novamente.")
                .arg(DataHoraConsole(p.Desde)));
        throw zel::ui::SilentAbort();
    }
    afastar();
    XMLAutorizados::EncerrarEnvio(Identificador);
    notas.Clear();
    if (!defeito.isEmpty()) {
        relato.consulta = respostaChave;
        relato.feito = QStringLiteral("A nota não consta na SEFAZ: ela será transmitida agora.");
        zel::ui::Dialogs::instance().warning(relato.Texto());
    }
    return Desfecho::Enviar;
}

// Builds, signs and sends the note in a new batch. False, sending nothing, when another send of the
// note was marked meanwhile (it is in Encontrado).
bool EnviarNota(int Identificador, QString& Chave, const OpcoesMontarNFe& Opcoes, TRespostaConsole& Resposta,
                XMLAutorizados::TEnvio& Encontrado)
{
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    TVorqNFe& nfe = DMFiscal().VorqNFe;
    TNotasFiscais& notas = nfe.NotasFiscais();
    TNFeRetRecepcao& r = nfe.WebServices().Retorno();
    dm.NotaFiscalLoteValidado(Identificador);
    notas.Clear();
    const QString lote = zel::texto::SomenteDigitos(QString::number(dm.GerarLote()));
    MontarNFe(notas, Identificador, Opcoes);
    notas.Assinar();
    const QString id = notas.Items(0).NFe().infNFe.ID;
    if (id.size() == 47 && Chave.trimmed().isEmpty()) {
        const QString chave = id.mid(3);
        dm.AtualizarNFeChave(Identificador, chave, true);
        Chave = chave;
    }
    notas.Validar();
    notas.GerarNFe();
    NotaFiscal& nota = notas.Items(0);
    XMLAutorizados::TMarcaEnvio marca;
    try {
        marca = XMLAutorizados::MarcarEnvio(Identificador, nota.NumID(), nota.XMLAssinado(), Encontrado);
    } catch (const std::exception& e) {
        // Unmarked, a send could go out twice: none goes.
        throw std::runtime_error(QStringLiteral("Não foi possível registrar o envio da Nota Fiscal no banco de dados "
                                                "(%1). Nada foi enviado à SEFAZ.")
                                     .arg(QString::fromUtf8(e.what()))
                                     .toStdString());
    }
    switch (marca) {
    case XMLAutorizados::TMarcaEnvio::NaoAberta:
        zel::ui::Dialogs::instance().warning(kAvisoStatus);
        throw zel::ui::SilentAbort();
    case XMLAutorizados::TMarcaEnvio::Pendente:
        notas.Clear();
        return false;
    case XMLAutorizados::TMarcaEnvio::Marcada:
        break;
    }
    // However the send ends, a mark still standing then says it ended without a receipt.
    struct FimDoEnvio {
        int id;
        ~FimDoEnvio() { XMLAutorizados::EnvioSemResposta(id); }
    } fim{Identificador};
    // Kept the moment the authority takes the batch: from then on the note waits for that
    // batch's answer instead of being sent again.
    bool recebido = false;
    nfe.WebServices().AoReceberRecibo = [&notas, &recebido, Identificador](const QString& recibo) {
        recebido = true;
        NotaFiscal& n = notas.Items(0);
        XMLAutorizados::GuardarEnvio(Identificador, n.NumID(), n.XMLAssinado(), recibo);
    };
    zel::net::LimparFalhaSemResposta();
    try {
        // Printing waits until the answer is stored in the note.
        nfe.Enviar(lote, false, false, false);
    } catch (...) {
        // A rejection of the note ends the wait for its batch; no answer keeps it.
        if (notas.Count() > 0)
            GuardarRespostaDaNota(Identificador, notas.Items(0));
        // The authority could not be reached and not a byte of the batch went to it: there is no
        // batch to wait for, and the note may go at once another way (a contingency).
        const zel::net::FalhaSemResposta falha = zel::net::UltimaFalhaSemResposta();
        if (!recebido && falha.houve && !falha.pedidoEnviado)
            XMLAutorizados::EncerrarEnvio(Identificador);
        throw;
    }
    GuardarRespostaDaNota(Identificador, notas.Items(0));
    Resposta.RetWS = r.RetWS();
    Resposta.RetornoWS = r.RetornoWS();
    Resposta.Dados = LinhasEnvio(r);
    Resposta.Preenchida = true;
    zel::fiscal::AtualizarStatusNFe(Identificador, r.cStat, r.Protocolo);
    return true;
}

// A note in EPEC contingency is authorised only with its EPEC registered (the authority refuses
// it otherwise): without one the clerk is told so and asked before anything is sent.
void ConfirmarEPEC(int Identificador)
{
    QString protocolo;
    int tipo = 0;
    {
        auto nota = DMManutencaoFiscal().GetNotaFiscal(Identificador);
        if (nota->isEmpty())
            return;
        tipo = nota->field(QStringLiteral("NFE_TPEMIS")).asInteger();
        protocolo = nota->field(QStringLiteral("NFE_EPEC_PROTOCOLO")).asString().trimmed();
    }
    if (tipo != 4 || !protocolo.isEmpty())
        return;
    if (zel::ui::Dialogs::instance().confirm(
            QStringLiteral("Esta Nota Fiscal está em contingência EPEC (\"Tipo de Emissão\" 4 - Contingência DPEC) e "
                           "o EPEC dela não foi registrado. A SEFAZ só autoriza a nota com o EPEC registrado: sem ele, "
                           "ela é recusada (468 - NF-e com Tipo Emissão = 4, sem EPEC correspondente).\r"
                           "Registre o EPEC com \"Enviar EPEC\" antes de transmiti-la ou, se a SEFAZ já responde, "
                           "mude o \"Tipo de Emissão\" da nota para \"1 - Normal\" no editor da Nota Fiscal.\r\r"
                           "Deseja transmitir a nota assim mesmo?"),
            QStringLiteral("Confirmação")) != zel::ui::BtnYes)
        throw zel::ui::SilentAbort();
}

} // namespace

bool GuardarAutorizada(int Identificador, NotaFiscal& Nota)
{
    const TProcNFe& p = Nota.NFe().procNFe;
    if (!Nota.Confirmada() || p.nProt.trimmed().isEmpty() || !Nota.XMLOriginal().contains("<nfeProc"))
        return false;
    // Only the protocol of this very document: its key and its digest.
    const TVinculoNFe vinculo = LerVinculoNFe(Nota.XMLOriginal());
    if (!ConferirVinculo(vinculo, vinculo.chNFe, vinculo.digVal).isEmpty())
        return false;
    XMLAutorizados::GuardarNFeProc(Identificador, Nota.NumID(), p.nProt, Nota.XMLOriginal());
    return true;
}

void CarregarEnviada(const XMLAutorizados::TEnvio& Pendente)
{
    TNotasFiscais& notas = DMFiscal().VorqNFe.NotasFiscais();
    notas.Clear();
    try {
        notas.AdicionarVerificada(Pendente.XMLAssinado);
    } catch (const EVorqDFeException& e) {
        notas.Clear();
        throw EVorqNFeException(
            QStringLiteral("A nota guardada no envio do lote (recibo %1) não confere com a sua assinatura digital: foi "
                           "alterada depois de assinada. Nada foi consultado nem guardado; a situação do lote pode ser "
                           "vista em \"Consultar Recibo Lote\".\r")
                .arg(Pendente.Recibo) +
            e.Message());
    }
}

void Transmitir(int Identificador, QString& Chave, const OpcoesMontarNFe& Opcoes, TRespostaConsole& Resposta)
{
    if (DMPesquisaFiscal().GetNotaFiscalStatus(Identificador) != QLatin1String("A")) {
        zel::ui::Dialogs::instance().warning(kAvisoStatus);
        throw zel::ui::SilentAbort();
    }
    if (g_enviando)
        throw zel::ui::SilentAbort();
    ConfirmarEPEC(Identificador);
    EnvioEmAndamento emAndamento;
    TVorqNFe& nfe = DMFiscal().VorqNFe;
    nfe.NotasFiscais().Clear();
    TConfiguracoesNFe& cfg = nfe.ConfiguracoesNFe();
    cfg.Geral().SetModeloDF(moNFe);
    cfg.Geral().SetVersaoDF(ve310);
    cfg.Geral().SetFormaEmissao(TUtil::GetTipoEmissaoNFe(DMManutencaoFiscal().GetNFTipoEmissao(Identificador)));

    XMLAutorizados::TEnvio pendente = XMLAutorizados::EnvioPendente(Identificador);
    // Twice at most: a send marked by another desktop between the look and the mark is asked for
    // like the one found first.
    for (int volta = 0; volta < 2; ++volta) {
        if (pendente.Existe() &&
            ResolverPendente(Identificador, pendente, Chave, Opcoes, Resposta) == Desfecho::Resolvido)
            return;
        if (EnviarNota(Identificador, Chave, Opcoes, Resposta, pendente))
            return;
    }
    zel::ui::Dialogs::instance().warning(
        QStringLiteral("Outro envio desta Nota Fiscal começou enquanto este era preparado. Ela não foi enviada; clique "
                       "em \"Transmitir\" novamente em alguns instantes."));
    throw zel::ui::SilentAbort();
}

void GuardarRespostaDoRecibo(const QString& Recibo, const QString& IdentificadorConsole, const OpcoesMontarNFe& Opcoes)
{
    TVorqNFe& nfe = DMFiscal().VorqNFe;
    TNFeRecibo& s = nfe.WebServices().Recibo();
    if (s.cStat != 104)
        return;
    bool numero = false;
    const int console = IdentificadorConsole.trimmed().toInt(&numero);
    XMLAutorizados::TEnvio e = XMLAutorizados::EnvioDoRecibo(Recibo, numero ? console : 0);
    if (!e.Existe() || e.Identificador <= 0)
        return;
    const QString chave = ChaveDoEnvio(e);
    const TProtNFeCollectionItem* prot = ProtocoloDaChave(s.NFeRetorno(), chave);
    if (!prot || prot->cStat == 0)
        return;
    const TProtNFeCollectionItem p = *prot;
    QString defeito = e.Defeito;
    QString afastado;
    const auto afastar = [&] {
        if (!defeito.isEmpty())
            afastado = XMLAutorizados::AfastarEnvio(e);
    };
    if (!TVorqNFe::CstatProcessado(p.cStat)) {
        // Refused in that batch: its answer has arrived, the note waits for it no more.
        afastar();
        XMLAutorizados::EncerrarEnvio(e.Identificador);
        zel::ui::Dialogs::instance().warning(
            QStringLiteral("O lote do recibo %1 recusou a Nota Fiscal de chave %2: %3 - %4. A nota deixou de aguardar "
                           "esse lote; corrija-a e clique em \"Transmitir\" para enviá-la.")
                .arg(Recibo.trimmed(), chave)
                .arg(p.cStat)
                .arg(p.xMotivo));
        return;
    }
    TNotasFiscais& notas = nfe.NotasFiscais();
    bool guardou = false;
    if (CarregarNotaDoEnvio(e, Opcoes, defeito) && AnexarProtocolo(notas.Items(0), p)) {
        afastar();
        guardou = GuardarAutorizada(e.Identificador, notas.Items(0));
    } else {
        afastar();
    }
    notas.Clear();
    if (!guardou)
        XMLAutorizados::EncerrarEnvio(e.Identificador);
    QString texto = QStringLiteral("A Nota Fiscal de chave %1 foi marcada como %2 (protocolo %3)")
                        .arg(chave, SituacaoMarcada(p.cStat), p.nProt);
    texto += guardou ? QStringLiteral(" e o XML autorizado foi guardado.")
                     : QStringLiteral(", mas o XML autorizado não pôde ser guardado: a nota guardada no envio não pôde "
                                      "ser usada e a nota refeita a partir do sistema não é a que a SEFAZ recebeu.");
    if (!defeito.isEmpty())
        texto += QStringLiteral("\r%1 está danificado: %2.").arg(EnvioGuardado(e), defeito);
    if (!afastado.isEmpty())
        texto += QStringLiteral("\rO arquivo danificado foi posto de lado em %1.").arg(QDir::toNativeSeparators(afastado));
    zel::fiscal::AtualizarStatusNFe(e.Identificador, p.cStat, p.nProt);
    if (guardou && defeito.isEmpty())
        zel::ui::Dialogs::instance().information(texto);
    else
        zel::ui::Dialogs::instance().warning(texto);
}

QStringList DadosConsulta()
{
    TNFeConsulta& c = DMFiscal().VorqNFe.WebServices().Consulta();
    return QStringList{QString(),
                       QStringLiteral("Consultar NFe"),
                       QStringLiteral("tpAmb: ") + TipoAmbienteParaStr(c.TpAmb),
                       QStringLiteral("verAplic: ") + c.verAplic,
                       QStringLiteral("cStat: ") + QString::number(c.cStat),
                       QStringLiteral("xMotivo: ") + c.XMotivo,
                       QStringLiteral("cUF: ") + QString::number(c.cUF),
                       QStringLiteral("chNFe: ") + c.NFeChave(),
                       QStringLiteral("dhRecbto: ") + DataHoraConsole(c.DhRecbto),
                       QStringLiteral("Protocolo: ") + c.Protocolo};
}

QString StatusDaNota(const QString& IdentificadorTexto)
{
    bool ok = false;
    const int id = IdentificadorTexto.trimmed().toInt(&ok);
    return ok ? DMPesquisaFiscal().GetNotaFiscalStatus(id) : QString();
}

void InformarConsulta(const QString& IdentificadorTexto, const QString& StatusAntes)
{
    TNFeConsulta& c = DMFiscal().VorqNFe.WebServices().Consulta();
    const QString depois = StatusDaNota(IdentificadorTexto);
    QStringList l{QStringLiteral("Situação da NF-e na SEFAZ: %1 - %2.").arg(c.cStat).arg(c.XMotivo),
                  QStringLiteral("Chave: ") + c.NFeChave()};
    if (!c.Protocolo.isEmpty())
        l << QStringLiteral("Protocolo: ") + c.Protocolo;
    static const QMap<QString, QString> nomes = {{QStringLiteral("F"), QStringLiteral("autorizada")},
                                                 {QStringLiteral("C"), QStringLiteral("cancelada")},
                                                 {QStringLiteral("D"), QStringLiteral("denegada")}};
    if (depois != StatusAntes && nomes.contains(depois))
        l << QStringLiteral("A Nota Fiscal foi marcada como %1.").arg(nomes.value(depois));
    else
        l << QStringLiteral("A situação da Nota Fiscal no sistema não foi alterada.");
    zel::ui::Dialogs::instance().information(l.join(QLatin1Char('\r')));
}

void ImprimirConfirmadas()
{
    TVorqNFe& nfe = DMFiscal().VorqNFe;
    if (!nfe.DANFE())
        return;
    TNotasFiscais& notas = nfe.NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) {
        if (!notas[i].Confirmada())
            continue;
        notas[i].Imprimir();
        if (dynamic_cast<IDANFEImpressaoConjunta*>(nfe.DANFE()))
            break;
    }
}

void LimparNotas() { DMFiscal().VorqNFe.NotasFiscais().Clear(); }

TRespostaConsole StatusServico()
{
    TNFeStatusServico& s = DMFiscal().VorqNFe.WebServices().StatusServico();
    s.Executar();
    TRespostaConsole r;
    r.RetWS = s.RetWS();
    r.RetornoWS = s.RetornoWS();
    r.Dados = QStringList{QString(),
                          QStringLiteral("Status Serviço"),
                          QStringLiteral("tpAmb: ") + TipoAmbienteParaStr(s.tpAmb),
                          QStringLiteral("verAplic: ") + s.verAplic,
                          QStringLiteral("cStat: ") + QString::number(s.cStat),
                          QStringLiteral("xMotivo: ") + s.xMotivo,
                          QStringLiteral("cUF: ") + QString::number(s.cUF),
                          QStringLiteral("dhRecbto: ") + DataHoraConsole(s.dhRecbto),
                          QStringLiteral("tMed: ") + QString::number(s.TMed),
                          QStringLiteral("dhRetorno: ") + DataHoraConsole(s.dhRetorno),
                          QStringLiteral("xObs: ") + s.xObs};
    r.Preenchida = true;
    return r;
}

} // namespace EnvioNFe
