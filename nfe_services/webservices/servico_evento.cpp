// Event service: cancellation, correction letter, recipient manifestations, EPEC.
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/vorq_nfe.h"
#include "nfe_services/webservices/servicos_comum.h"
#include "nfe_services/webservices/web_services_nfe.h"

namespace vorq {

using namespace ws;

// Sends a batch of events for notes and hands each event its own answer. DefinirURL picks the
// service from the first event, DefinirDadosMsg builds the batch, signs the events one by one and
// checks the whole against the schema, and TratarResposta pairs the answers with the events and
// assembles the processed-event documents. The caller's FEvento is shared throughout: it supplies
// the events and receives ids and results. Its order must not change between sending and reading
// the answer, because the signed pieces are found again by position.
TNFeEnvEvento::TNFeEnvEvento(TVorqNFe& AOwner, TEventoNFe& AEvento) : TNFeWebService(AOwner), FEvento(AEvento)
{
    TNFeEnvEvento::Clear();
}

TNFeEnvEvento::~TNFeEnvEvento() = default;

// Leaves idLote and the caller's events untouched; only the service's own results and defaults are
// reset. FEventoRetorno is made anew, so GerarMsgLog can read it even before any answer came.
void TNFeEnvEvento::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeEvento;
    FPLayout = LayNFeEvento;
    FPArqEnv = QStringLiteral("ped-eve");
    FPArqResp = QStringLiteral("eve");
    cStat = 0;
    xMotivo.clear();
    FCNPJ.clear();
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    FEventoRetorno = std::make_unique<TRetEventoNFe>();
}

// The type of the first event chooses the folder for the whole batch; an empty batch counts as a
// correction letter.
QString TNFeEnvEvento::PastaEvento(const QString& CNPJ)
{
    const TdcTpEvento tipo = FEvento.Evento.Count() > 0 ? FEvento.Evento[0].InfEvento.tpEvento : teCCe;
    return VorqUtil::IncluirBarraFinal(FPConfiguracoesNFe.Arquivos().GetPathEvento(tipo, CNPJ));
}

void TNFeEnvEvento::DefinirURL()
{
    // Set again on each run because the branches below may have left another layout here from the
    // previous batch.
    FPLayout = LayNFeEvento;
    const double versao = VersaoDFParaDbl(FPConfiguracoesNFe.Geral().VersaoDF());
    QString chave;
    TdcTpEvento tipo = teCCe;
    // The first event speaks for the batch: its key gives model and state, and its environment is
    // later written into all the events. FCNPJ is kept for the folder used when saving.
    if (FEvento.Evento.Count() > 0) {
        const TInfEvento& e = FEvento.Evento[0].InfEvento;
        FCNPJ = e.CNPJ;
        TpAmb = e.tpAmb;
        chave = vorq::FiltrarChave(e.chNFe);
        tipo = e.tpEvento;
    }
    const QString prefixo = chave.mid(20, 2) == QLatin1String("65") ? QStringLiteral("NFCe") : QStringLiteral("NFe");
    QString uf = CodigoParaSiglaUF(chave.left(2).toInt());
    if (FPConfiguracoesNFe.Geral().FormaEmissao() == teSVCAN)
        uf = QStringLiteral("SVC-AN");
    else if (FPConfiguracoesNFe.Geral().FormaEmissao() == teSVCRS)
        uf = QStringLiteral("SVC-RS");
    // The order matters. EPEC for NFC-e in state 35 has its own layout and keeps the state found
    // above; other types outside the listed ones go to the national service, AN, which also
    // replaces an SVC choice. A cancellation stays with the key's state or SVC, while a recipient
    // manifestation goes to AN.
    if (tipo == teEPECNFe && FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe &&
        FPConfiguracoesNFe.WebServices().UFCodigo() == 35) {
        FPLayout = LayNFCeEPEC;
    } else if (tipo != teCCe && tipo != teCancelamento && tipo != tePedProrrog1 && tipo != tePedProrrog2 &&
               tipo != teCanPedProrrog1 && tipo != teCanPedProrrog2) {
        FPLayout = LayNFeEventoAN;
        uf = QStringLiteral("AN");
    }
    FPURL.clear();
    LerServico(prefixo, uf, TpAmb, FPLayout, versao);
}

void TNFeEnvEvento::DefinirServicoEAction()
{
    DefinirNomes(QStringLiteral("NFeRecepcaoEvento4"), QStringLiteral("nfeRecepcaoEvento"),
                 QStringLiteral("RecepcaoEvento"), QString());
}

void TNFeEnvEvento::DefinirDadosMsg()
{
    // Works on a copy, so generating the XML does not alter the caller's events; only the ids are
    // copied back at the end.
    TEventoNFe lote;
    lote.idLote = idLote;
    for (int i = 0; i < FEvento.Evento.Count(); ++i) {
        const TInfEvento& o = FEvento.Evento[i].InfEvento;
        TInfEvento& d = lote.Evento.Add().InfEvento;
        d.tpAmb = TpAmb;
        d.CNPJ = o.CNPJ;
        d.SetcOrgao(o.cOrgao());
        d.chNFe = o.chNFe;
        d.dhEvento = o.dhEvento;
        d.tpEvento = o.tpEvento;
        d.nSeqEvento = o.nSeqEvento;
        const TDetEvento& od = o.detEvento;
        TDetEvento& dd = d.detEvento;
        // Copies just the details that belong to the type. Types under default travel with the
        // common fields alone, so a new type with details of its own needs a case here.
        switch (o.tpEvento) {
        case teCCe:
            dd.xCorrecao = od.xCorrecao;
            dd.SetxCondUso(od.xCondUso());
            break;
        case teCancelamento:
            dd.nProt = od.nProt;
            dd.xJust = od.xJust;
            break;
        case teManifDestOperNaoRealizada:
            dd.xJust = od.xJust;
            break;
        case teEPECNFe:
            dd.cOrgaoAutor = od.cOrgaoAutor;
            dd.tpAutor = od.tpAutor;
            dd.verAplic = od.verAplic;
            dd.dhEmi = od.dhEmi;
            dd.tpNF = od.tpNF;
            dd.IE = od.IE;
            dd.dest = od.dest;
            dd.vNF = od.vNF;
            dd.vICMS = od.vICMS;
            dd.vST = od.vST;
            break;
        case tePedProrrog1:
        case tePedProrrog2:
            dd.nProt = od.nProt;
            for (int k = 0; k < od.itemPedido.Count(); ++k) {
                TitemPedidoCollectionItem& it = dd.itemPedido.Add();
                it.numItem = od.itemPedido[k].numItem;
                it.qtdeItem = od.itemPedido[k].qtdeItem;
            }
            break;
        case teCanPedProrrog1:
        case teCanPedProrrog2:
            dd.idPedidoCancelado = od.idPedidoCancelado;
            dd.nProt = od.nProt;
            break;
        default:
            break;
        }
    }
    lote.Versao = FPVersaoServico;
    ConfigurarOpcoesGerador(lote.Gerador.Opcoes);
    lote.GerarXML();
    const QString gerado = lote.Gerador.ArquivoFormatoXML;

    // Splits the generated text into the batch header, up to the first event, and the run of
    // events without the closing envEvento tag, which is added again after signing.
    const qsizetype ini = gerado.indexOf(QStringLiteral("<evento "));
    const QString cabeca = ini >= 0 ? gerado.left(ini) : gerado;
    QByteArray resto;
    if (ini >= 0) {
        const qsizetype fim = gerado.lastIndexOf(QStringLiteral("</envEvento>"));
        resto = (fim > ini ? gerado.mid(ini, fim - ini) : gerado.mid(ini)).toUtf8();
    }
    QByteArray assinados;
    const QByteArray fimEvento("</evento>");
    // Each turn cuts one event off the front and signs it alone. If the closing tag is found at
    // byte 500, its 9 bytes make f 509, so the first 509 bytes are signed and the rest waits for
    // the next turn.
    while (resto.contains(fimEvento)) {
        const qsizetype f = resto.indexOf(fimEvento) + fimEvento.size();
        AssinarXML(resto.left(f), QStringLiteral("evento"), QStringLiteral("infEvento"),
                   QStringLiteral("Falha ao assinar o Envio de Evento "));
        // AssinarXML leaves the signed event in FPDadosMsg, which serves as a work buffer here and
        // must be copied before the next turn overwrites it.
        QByteArray assinado = FPDadosMsg;
        // Only one declaration may stand in the batch (the first one, moved in front).
        if (!assinados.isEmpty())
            assinado = VorqUtil::RemoverDeclaracao(assinado);
        assinados += assinado;
        resto = resto.mid(f);
    }
    // The declaration has to come before the header. With "?>" at offset 36, the first 38 bytes go
    // in front, then the header, then the signed events; without a declaration the header simply
    // leads.
    const qsizetype decl = assinados.indexOf("?>");
    if (decl >= 0)
        FPDadosMsg = assinados.left(decl + 2) + cabeca.toUtf8() + assinados.mid(decl + 2) + "</envEvento>";
    else
        FPDadosMsg = cabeca.toUtf8() + assinados + "</envEvento>";

    // The ids arise while the batch XML is generated. TratarResposta needs them in the caller's
    // events to name the files.
    for (int i = 0; i < FEvento.Evento.Count() && i < lote.Evento.Count(); ++i)
        FEvento.Evento[i].InfEvento.id = lote.Evento[i].InfEvento.id;

    FPMsg.clear();
    QString erros;
    // Checks the final signed text against the layout DefinirURL chose, so signatures and header
    // are covered too.
    if (!FPDFeOwner.SSL().Validar(FPDadosMsg, FPVorqNFe.GerarNomeArqSchema(FPLayout, FPVersaoServico.toDouble()), erros)) {
        // The authority would refuse the batch anyway: it is not sent, and Msg says why.
        FPMsg = QStringLiteral("Falha na validação dos dados do lote de eventos: ") + QString::number(idLote) +
                QStringLiteral("\r\n") + erros;
        // The exception leaves the base's run before anything is sent; Executar turns it into a
        // plain false.
        throw LoteForaDoSchema();
    }
}

// Only a batch that fails its schema becomes false here, with the reason in FPMsg. Other
// exceptions, such as a failed signature, pass on to the caller.
bool TNFeEnvEvento::Executar()
{
    try {
        return TNFeWebService::Executar();
    } catch (const LoteForaDoSchema&) {
        return false;
    }
}

// True means that the authority processed the batch, not that it accepted each event: callers must
// still look at the cStat in each event's RetInfEvento.
bool TNFeEnvEvento::TratarResposta()
{
    FEvento.idLote = idLote;
    FEventoRetorno = std::make_unique<TRetEventoNFe>();
    FEventoRetorno->Leitor.Arquivo =
        LerResultado({QStringLiteral("nfeRecepcaoEventoResult"), QStringLiteral("nfeResultMsg")});
    FEventoRetorno->LerXml();
    SalvarRespostaAntes();
    TRetEventoNFe& r = *FEventoRetorno;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    TpAmb = r.tpAmb;
    FPMsg = xMotivo;
    // With any other batch status the events keep their earlier results, since none of the pairing
    // below takes place.
    if (cStat != 128)
        return false;

    const QString v = FPVorqNFe.LerVersaoDeParams(LayNFeEvento);
    // Each answer goes to one event: the one of its key, type and sequence number. An answer
    // that names no type (some rejections) goes to the first event of its key still without one.
    QList<bool> usada(r.retEvento.Count(), false);
    // Gives the position of the first unused answer for the event's key, or -1. With exata the
    // type and sequence number must match too. It does not mark the answer as used; the loops
    // below do that.
    auto resposta = [&](const TInfEvento& e, bool exata) {
        const QString chave = vorq::FiltrarChave(e.chNFe);
        for (int k = 0; k < r.retEvento.Count(); ++k) {
            const TRetInfEvento& a = r.retEvento[k].RetInfEvento;
            if (usada[k] || vorq::FiltrarChave(a.chNFe) != chave)
                continue;
            if (!exata || (a.tpEvento == e.tpEvento && a.nSeqEvento == e.nSeqEvento))
                return k;
        }
        return -1;
    };
    // Two passes, so that a loose match cannot take an answer that fits another event exactly. Say
    // events 1 and 2 share a key, and the answers are one for event 2 and then one without a type.
    // The first pass gives answer 0 to event 2, the second gives answer 1 to event 1; in a single
    // pass event 1 would have taken answer 0.
    QList<int> respostas(FEvento.Evento.Count(), -1);
    for (int i = 0; i < FEvento.Evento.Count(); ++i)
        if ((respostas[i] = resposta(FEvento.Evento[i].InfEvento, true)) >= 0)
            usada[respostas[i]] = true;
    for (int i = 0; i < FEvento.Evento.Count(); ++i)
        if (respostas[i] < 0 && (respostas[i] = resposta(FEvento.Evento[i].InfEvento, false)) >= 0)
            usada[respostas[i]] = true;
    for (int i = 0; i < FEvento.Evento.Count(); ++i) {
        TInfEventoCollectionItem& ev = FEvento.Evento[i];
        const int j = respostas[i];
        // An event without an answer keeps whatever RetInfEvento held before.
        if (j < 0)
            continue;
        TRetInfEvento& ent = r.retEvento[j].RetInfEvento;
        TRetInfEvento& reg = ev.RetInfEvento;
        reg.tpAmb = ent.tpAmb;
        reg.nProt = ent.nProt;
        reg.dhRegEvento = ent.dhRegEvento;
        reg.cStat = ent.cStat;
        reg.xMotivo = ent.xMotivo;
        QString texto;
        // Only these statuses, given to registered events, yield a document; with any other, texto
        // stays empty and clears both XML fields. Positions count from one, and the two sides
        // differ: for i = 0 and j = 1 the first signed event of the request is joined to the
        // second infEvento of the answer.
        if (ent.cStat == 135 || ent.cStat == 136 || ent.cStat == 155) {
            // Signed and answered pieces keep their bytes; the wrapping tags are encoded once.
            const QByteArray proc =
                (QStringLiteral("<procEventoNFe versao=\"") + v + QStringLiteral("\" xmlns=\"") +
                 FPVorqNFe.GetNameSpaceURI() + QStringLiteral("\"><evento versao=\"") + v + QStringLiteral("\">"))
                    .toUtf8() +
                ElementoCompleto(FPDadosMsg, QStringLiteral("infEvento"), i + 1) +
                "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" +
                ElementoCompleto(FPDadosMsg, QStringLiteral("SignedInfo"), i + 1) +
                ElementoCompleto(FPDadosMsg, QStringLiteral("SignatureValue"), i + 1) +
                ElementoCompleto(FPDadosMsg, QStringLiteral("KeyInfo"), i + 1) +
                (QStringLiteral("</Signature></evento><retEvento versao=\"") + v + QStringLiteral("\">")).toUtf8() +
                ElementoCompleto(FPRetWS, QStringLiteral("infEvento"), j + 1) +
                "</retEvento></procEventoNFe>";
            // The file name is recorded only when the document is written; the XML below is kept
            // in memory either way.
            if (FPConfiguracoesNFe.Arquivos().Salvar) {
                const QString pasta = PastaEvento(ev.InfEvento.CNPJ);
                const QString nome =
                    NomeSeguro(vorq::FiltrarChave(ev.InfEvento.id) + QStringLiteral("-procEventoNFe.xml"));
                FPVorqNFe.Gravar(nome, proc, pasta);
                ent.NomeArquivo = pasta + nome;
                reg.NomeArquivo = pasta + nome;
            }
            // Kept as XML: its escaped text stays escaped.
            texto = VorqUtil::DecodificarTexto(proc, true);
        }
        // ent is a reference into FEventoRetorno, so the answer list and the caller's event both
        // hold the document.
        ent.XML = texto;
        reg.XML = texto;
    }
    return true;
}

QString TNFeEnvEvento::GerarMsgLog()
{
    TRetEventoNFe& r = *FEventoRetorno;
    QString s = FormatarLog(QStringLiteral("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus "
                                           "Código: %s \r\nStatus Descrição: %s \r\n"),
                            {FPVersaoServico, AmbienteLog(r.tpAmb), r.verAplic, QString::number(r.cStat), r.xMotivo});
    // Only the first answer's registration date is logged, and the line is left out when the batch
    // was refused without event answers.
    if (r.retEvento.Count() > 0)
        s += FormatarLog(QStringLiteral("Recebimento: %s \r\n"), {DataLog(r.retEvento[0].RetInfEvento.dhRegEvento)});
    return s;
}

// Two independent settings decide whether the plain XML and the SOAP envelope are written. The
// folder depends on FCNPJ, so DefinirURL must have run.
void TNFeEnvEvento::GravarNaPastaEvento(const QString& Arq, const QByteArray& Xml, const QByteArray& Soap)
{
    const QString pasta = PastaEvento(FCNPJ);
    const QString p = GerarPrefixoArquivo() + QLatin1Char('-') + Arq;
    if (FPConfiguracoes.Geral().Salvar)
        FPVorqNFe.Gravar(NomeSeguro(p + QStringLiteral(".xml")), Xml, pasta);
    if (FPConfiguracoes.WebServices().Salvar)
        FPVorqNFe.Gravar(NomeSeguro(p + QStringLiteral("-soap.xml")), Soap, pasta);
}

void TNFeEnvEvento::SalvarEnvio() { GravarNaPastaEvento(FPArqEnv, FPDadosMsg, FPEnvelopeSoap); }

void TNFeEnvEvento::SalvarResposta()
{
    // A set flag means that this answer is already on disk. The call then only lowers the flag, so
    // the answer is not written twice and the next one is saved normally.
    if (FPRespostaSalva) {
        FPRespostaSalva = false;
        return;
    }
    GravarNaPastaEvento(FPArqResp, FPRetWS, FPRetornoWS);
}

} // namespace vorq
