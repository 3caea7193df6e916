// Protocol query of one note by its access key.
#include "fiscal_toolkit/util/vorq_util.h"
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

// Asks the tax authority for the situation of one note by its access key and carries the answer
// into the loaded note with that key. SetNFeChave must supply the key first; DefinirURL then
// settles the state, environment and service address that the request built by DefinirDadosMsg
// relies on. TratarResposta reads the answer, picks the protocol that counts, and updates the
// note's protocol data, its XML and the saved files. The outcome stays in the object's fields,
// where GerarMsgLog reads it, until Clear resets them.
TNFeConsulta::TNFeConsulta(TVorqNFe& AOwner, TNotasFiscais& ANotas) : TNFeWebService(AOwner), FNotasFiscais(ANotas)
{
    TNFeConsulta::Clear();
}

TNFeConsulta::~TNFeConsulta() = default;

// Returns the query to its starting state but leaves FNFeChave alone, so the key survives. The
// constructor calls it by its qualified name, and from then on the three result pointers are never
// null.
void TNFeConsulta::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeConsulta;
    FPLayout = LayNfeConsulta;
    FPArqEnv = QStringLiteral("ped-sit");
    FPArqResp = QStringLiteral("sit");
    Protocolo.clear();
    XMotivo.clear();
    versao.clear();
    verAplic.clear();
    RetNFeDFe.clear();
    cStat = 0;
    DhRecbto = QDateTime();
    // Defaults from the settings; DefinirURL replaces both with the values that fit the key and
    // the loaded notes.
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    // The result objects are replaced, not emptied, so a reference taken to one of them before
    // Clear dangles afterwards.
    FprotNFe = std::make_unique<TProcNFe>();
    FretCancNFe = std::make_unique<TRetCancNFe>();
    FprocEventoNFe = std::make_unique<TColecao<TRetEventoNFeCollectionItem>>();
}

// Stores the key in the form FiltrarChave gives it. A rejected key raises before the assignment,
// so the earlier key stays in place.
void TNFeConsulta::SetNFeChave(const QString& v)
{
    if (v == FNFeChave)
        return;
    const QString d = vorq::FiltrarChave(v);
    if (!ValidarChaveAcesso(d))
        throw EVorqNFeException(QStringLiteral("Chave \"") + v + QStringLiteral("\" inválida."));
    FNFeChave = d;
}

void TNFeConsulta::DefinirURL()
{
    FPVersaoServico.clear();
    FPURL.clear();
    const bool valida = ValidarChaveAcesso(FNFeChave);
    // The model is at characters 21 and 22 of the key, after state (2), year and month (4) and
    // CNPJ (14), hence offset 20. A valid key with 65 there goes to the NFC-e services; all
    // others, an invalid key included, go to the NF-e ones.
    const QString prefixo = valida && FNFeChave.mid(20, 2) == QLatin1String("65") ? QStringLiteral("NFCe")
                                                                                 : QStringLiteral("NFe");
    cUF = FNFeChave.left(2).toInt();
    double versao = VersaoDFParaDbl(FPConfiguracoesNFe.Geral().VersaoDF());
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    // The first loaded note decides environment and layout version, even if the key asked about
    // belongs to another note; the settings count only with an empty list.
    if (FNotasFiscais.Count() > 0) {
        TpAmb = FNotasFiscais[0].NFe().Ide.tpAmb;
        versao = FNotasFiscais[0].NFe().infNFe.Versao();
    }
    // In SVC contingency only the lookup name changes. With a key starting with 35 the address is
    // sought under SVC-AN or SVC-RS, while cUF stays 35 and is what GerarElementoUF writes.
    QString uf = CodigoParaSiglaUF(cUF);
    if (FPConfiguracoesNFe.Geral().FormaEmissao() == teSVCAN)
        uf = QStringLiteral("SVC-AN");
    else if (FPConfiguracoesNFe.Geral().FormaEmissao() == teSVCRS)
        uf = QStringLiteral("SVC-RS");
    LerServico(prefixo, uf, TpAmb, LayNfeConsulta, versao);
}

void TNFeConsulta::DefinirServicoEAction()
{
    const TGeralConfNFe& g = FPConfiguracoesNFe.Geral();
    // The exception looks at the configured state, not at the state in the key, and all four
    // conditions must hold together.
    const bool ba = FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && g.ModeloDF() == moNFe &&
                    g.VersaoDF() == ve310 && g.FormaEmissao() == teNormal;
    DefinirNomes(QStringLiteral("NFeConsultaProtocolo4"), QStringLiteral("nfeConsultaNF"),
                 ba ? QStringLiteral("NfeConsulta") : QStringLiteral("NfeConsulta2"), QString());
}

QString TNFeConsulta::GerarElementoUF()
{
    return QStringLiteral("<cUF>") + QString::number(cUF) + QStringLiteral("</cUF>");
}

// Needs DefinirURL to have run: TpAmb and FPVersaoServico are both reset there for this query.
void TNFeConsulta::DefinirDadosMsg()
{
    TConsSitNFe c;
    c.tpAmb = TpAmb;
    c.chNFe = FNFeChave;
    c.Versao = FPVersaoServico;
    ConfigurarOpcoesGerador(c.Gerador.Opcoes);
    c.GerarXML();
    FPDadosMsg = c.Gerador.ArquivoFormatoXML.toUtf8();
}

// Returns whether the note's status is a processed or cancelled one. That result does not depend
// on the note being loaded, but the digest and protocol checks can still raise.
bool TNFeConsulta::TratarResposta()
{
    TRetConsSitNFe r;
    r.Leitor.Arquivo = LerResultado({QStringLiteral("NfeConsultaNF2Result"), QStringLiteral("NfeConsultaNFResult"),
                                     QStringLiteral("nfeResultMsg")});
    r.LerXml();
    SalvarRespostaAntes();
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    XMotivo = r.xMotivo;
    cUF = r.cUF;
    FPMsg = XMotivo;

    // Protocolo and DhRecbto can come from three places, and later writes win: a cancellation
    // event beats the retCancNFe block, and the authorisation protocol is used only when neither
    // was found. A note with authorisation protocol 100 and cancellation event protocol 200 ends
    // with 200.
    bool cancelamento = false;
    if (r.retCancNFe.cStat >= 1) {
        TRetCancNFe& c = *FretCancNFe;
        c.versao = r.retCancNFe.versao;
        c.tpAmb = r.retCancNFe.tpAmb;
        c.verAplic = r.retCancNFe.verAplic;
        c.cStat = r.retCancNFe.cStat;
        c.xMotivo = r.retCancNFe.xMotivo;
        c.cUF = r.retCancNFe.cUF;
        c.chNFE = r.retCancNFe.chNFE;
        c.dhRecbto = r.retCancNFe.dhRecbto;
        c.nProt = r.retCancNFe.nProt;
        Protocolo = c.nProt;
        DhRecbto = c.dhRecbto;
        cancelamento = true;
    }
    *FprotNFe = r.protNFe;

    if (r.procEventoNFe && r.procEventoNFe->Count() > 0) {
        FprocEventoNFe->Clear();
        for (int i = 0; i < r.procEventoNFe->Count(); ++i) {
            const TRetEventoNFe& o = (*r.procEventoNFe)[i].RetEventoNFe;
            TRetEventoNFe& d = FprocEventoNFe->Add().RetEventoNFe;
            d.idLote = o.idLote;
            d.tpAmb = o.tpAmb;
            d.verAplic = o.verAplic;
            d.cOrgao = o.cOrgao;
            d.cStat = o.cStat;
            d.xMotivo = o.xMotivo;
            d.XML = o.XML;
            d.InfEvento.id = o.InfEvento.id;
            d.InfEvento.tpAmb = o.InfEvento.tpAmb;
            d.InfEvento.CNPJ = o.InfEvento.CNPJ;
            d.InfEvento.chNFe = o.InfEvento.chNFe;
            d.InfEvento.dhEvento = o.InfEvento.dhEvento;
            d.InfEvento.tpEvento = o.InfEvento.tpEvento;
            d.InfEvento.nSeqEvento = o.InfEvento.nSeqEvento;
            d.InfEvento.SetversaoEvento(o.InfEvento.versaoEvento());
            d.InfEvento.detEvento.xCorrecao = o.InfEvento.detEvento.xCorrecao;
            d.InfEvento.detEvento.SetxCondUso(o.InfEvento.detEvento.xCondUso());
            d.InfEvento.detEvento.nProt = o.InfEvento.detEvento.nProt;
            d.InfEvento.detEvento.xJust = o.InfEvento.detEvento.xJust;
            for (int j = 0; j < o.retEvento.Count(); ++j) {
                d.retEvento.Add().RetInfEvento = o.retEvento[j].RetInfEvento;
                const TRetInfEvento& re = o.retEvento[j].RetInfEvento;
                // With several cancellation events the last one in the answer supplies the
                // protocol, date and message.
                if (re.tpEvento == teCancelamento) {
                    Protocolo = re.nProt;
                    DhRecbto = re.dhRegEvento;
                    FPMsg = re.xMotivo;
                    cancelamento = true;
                }
            }
        }
    }
    if (!cancelamento && !FprotNFe->nProt.isEmpty()) {
        Protocolo = FprotNFe->nProt;
        DhRecbto = FprotNFe->dhRecbto;
        FPMsg = FprotNFe->xMotivo;
    }
    const bool resultado = TVorqNFe::CstatProcessado(cStat) || TVorqNFe::CstatCancelada(cStat);

    // Without a loaded note of this key the answer stays in the fields above, and nothing is
    // updated or written to disk.
    NotaFiscal* nota = nullptr;
    for (int i = 0; i < FNotasFiscais.Count() && !nota; ++i)
        if (FNotasFiscais[i].NumID() == FNFeChave)
            nota = &FNotasFiscais[i];
    if (!nota)
        return resultado;

    const bool cancelada = TVorqNFe::CstatCancelada(cStat);
    const bool atualizarCancelado = FPConfiguracoesNFe.Geral().AtualizarXMLCancelado;
    // The note's XML changes only if the answer brought a protocol element. For a cancelled note
    // AtualizarXMLCancelado must be on as well; otherwise just its status code is recorded.
    bool atualizar = !r.XMLprotNFe.isEmpty();
    if (cancelada && !atualizarCancelado)
        atualizar = false;
    // A note read from a file or the kept store takes the authority's protocol only when it is
    // that note's document, whatever the settings say: otherwise the file would be kept as authorised.
    if (nota->Verificada() && (atualizar || TVorqNFe::CstatConfirmada(cStat)))
        nota->ConferirProtocolo(FprotNFe->chNFe, FprotNFe->digVal);
    // Compared only when both digests are present. A mismatch raises before procNFe is touched, so
    // the note keeps its earlier protocol data.
    const QString digNota = nota->NFe().signature.DigestValue;
    if (FPConfiguracoesNFe.Geral().ValidarDigest && !FprotNFe->digVal.isEmpty() && !digNota.isEmpty() &&
        FprotNFe->digVal.toUpper() != digNota.toUpper())
        throw EVorqNFeException(QStringLiteral("DigestValue do documento ") + nota->NumID() +
                                QStringLiteral(" não confere."));
    TProcNFe& p = nota->NFe().procNFe;
    p.cStat = cStat;
    if (atualizar) {
        p.tpAmb = r.tpAmb;
        p.verAplic = r.verAplic;
        p.chNFe = r.protNFe.chNFe;
        // These are the values chosen above, so for a cancelled note they are the cancellation's
        // date and protocol, not the authorisation's.
        p.dhRecbto = DhRecbto;
        p.nProt = Protocolo;
        p.digVal = FprotNFe->digVal;
        p.xMotivo = r.xMotivo;
        // A cancelled note is generated again from its model. Any other note keeps its signed text
        // and only gets the protocol joined to it; the XML declaration is removed first because it
        // may stand only at the start of a document.
        if (cancelada && atualizarCancelado) {
            nota->GerarXML();
        } else {
            TProcNFe proc;
            proc.XML_NFe = VorqUtil::DecodificarDocumento(VorqUtil::RemoverDeclaracao(nota->XMLOriginal()));
            proc.XML_prot = r.XMLprotNFe;
            proc.Versao = FPVersaoServico;
            // Without a protocol in the answer no document is made: the note keeps its XML.
            if (proc.GerarXML())
                nota->SetXMLOriginal(ParaBytesUTF8(proc.Gerador().ArquivoFormatoXML));
        }
    }

    RetNFeDFe.clear();
    // Builds one document from the note and its events. It must follow the update above so that
    // the note's text already carries the new protocol.
    if (FPRetWS.contains("<procEventoNFe")) {
        const QString proc = VorqUtil::DecodificarDocumento(nota->XMLOriginal());
        const QString resposta = VorqUtil::DecodificarTexto(FPRetWS, true);
        const qsizetype i = proc.indexOf(QStringLiteral("<nfeProc"));
        // Takes what lies between the end of the opening nfeProc tag and the last closing one:
        // "<nfeProc a><NFe/></nfeProc>" gives "<NFe/>". A note without that wrapper gives an empty
        // string.
        const qsizetype gt = i >= 0 ? proc.indexOf(QLatin1Char('>'), i) : -1;
        const qsizetype fim = proc.lastIndexOf(QStringLiteral("</nfeProc>"));
        const QString conteudo = gt >= 0 && fim > gt ? proc.mid(gt + 1, fim - gt - 1) : QString();
        const qsizetype e = resposta.indexOf(QStringLiteral("<procEventoNFe"));
        const qsizetype ef = resposta.indexOf(QStringLiteral("</retConsSitNFe"));
        // All the events run up to the closing retConsSitNFe tag; if that tag is not found, the
        // rest of the answer is taken.
        const QString eventos = ef > e ? resposta.mid(e, ef - e) : resposta.mid(e);
        RetNFeDFe = DECLARACAO_UTF8 + QStringLiteral("<NFeDFe><procNFe versao=\"") + versao + QStringLiteral("\">") +
                    conteudo + QStringLiteral("</procNFe><procEventoNFe versao=\"") + versao + QStringLiteral("\">") +
                    eventos + QStringLiteral("</procEventoNFe></NFeDFe>");
    }

    TArquivosConfNFe& a = FPConfiguracoesNFe.Arquivos();
    if (resultado && atualizar && a.Salvar) {
        // The folder date is the note's issue date or today, depending on the setting, so a late
        // query can still file under the month of issue.
        const QDateTime data = a.EmissaoPathNFe ? nota->NFe().Ide.dEmi : QDateTime::currentDateTime();
        const QString pasta =
            VorqUtil::IncluirBarraFinal(a.GetPathNFe(data, nota->NFe().Emit.CNPJCPF, nota->NFe().Ide.modelo));
        if (!RetNFeDFe.isEmpty())
            FPVorqNFe.Gravar(NomeSeguro(FNFeChave + QStringLiteral("-NFeDFe.xml")), RetNFeDFe, pasta);
        SalvarNota(*nota);
    }
    return resultado;
}

QString TNFeConsulta::GerarMsgLog()
{
    // The values fill the %s marks by position, so the text and the list must change together; the
    // key is given twice on purpose, as identifier and as access key.
    return FormatarLog(QStringLiteral("Versão Layout: %s \r\nIdentificador: %s \r\nAmbiente: %s \r\nVersão Aplicativo: "
                                      "%s \r\nStatus Código: %s \r\nStatus Descrição: %s \r\nUF: %s \r\nChave Acesso: %s "
                                      "\r\nRecebimento: %s \r\nProtocolo: %s \r\nDigest Value: %s \r\n"),
                       {FPVersaoServico, FNFeChave, AmbienteLog(TpAmb), verAplic, QString::number(cStat), XMotivo,
                        CodigoParaSiglaUF(cUF), FNFeChave,
                        VorqUtil::FormatarDataHora(DhRecbto, QStringLiteral("DD/MM/YYYY hh:nn:ss")), Protocolo,
                        FprotNFe->digVal});
}

} // namespace vorq
