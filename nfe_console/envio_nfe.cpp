#include "nfe_console/envio_nfe.h"

#include "app/util_conversores.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/status_nf.h"
#include "fiscal_toolkit/layout/conversao.h"
#include "nfe_console/dm_fiscal.h"
#include "nfe_console/xml_autorizados.h"
#include "nfe_model/nfe.h"
#include "nfe_services/danfe_link.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/retornos.h"
#include "nfe_services/webservices/danfe_eventos.h"
#include "nfe_services/webservices/web_services_nfe.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

#include <QDir>
#include <QLocale>
#include <stdexcept>

using namespace vorq;

QString DataHoraConsole(const QDateTime& d)
{
    return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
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

namespace {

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

} // namespace

bool GuardarAutorizada(int Identificador, NotaFiscal& Nota)
{
    const TProcNFe& p = Nota.NFe().procNFe;
    if (!Nota.Confirmada() || p.nProt.trimmed().isEmpty() || !Nota.XMLOriginal().contains("<nfeProc"))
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

namespace {

// The note kept with a batch, loaded into the list; false when it cannot be read.
bool CarregarNotaEnviada(TNotasFiscais& Notas, const QByteArray& XML)
{
    try {
        Notas.LoadFromString(QString::fromUtf8(XML));
    } catch (const std::exception&) {
        Notas.Clear();
        return false;
    }
    return Notas.Count() > 0;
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

} // namespace

void Transmitir(int Identificador, QString& Chave, const OpcoesMontarNFe& Opcoes, TRespostaConsole& Resposta)
{
    if (DMPesquisaFiscal().GetNotaFiscalStatus(Identificador) != QLatin1String("A")) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("A Nota Fiscal deverá possuir Status \"Aberta\" para "
                                                            "realizar a transmissão da mesma."));
        throw zel::ui::SilentAbort();
    }
    if (g_enviando)
        throw zel::ui::SilentAbort();
    EnvioEmAndamento emAndamento;
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    TVorqNFe& nfe = DMFiscal().VorqNFe;
    TNotasFiscais& notas = nfe.NotasFiscais();
    TNFeRetRecepcao& r = nfe.WebServices().Retorno();
    const XMLAutorizados::TEnvio pendente = XMLAutorizados::EnvioPendente(Identificador);
    if (pendente.Recibo.isEmpty())
        dm.NotaFiscalLoteValidado(Identificador);
    notas.Clear();
    TConfiguracoesNFe& cfg = nfe.ConfiguracoesNFe();
    cfg.Geral().SetModeloDF(moNFe);
    cfg.Geral().SetVersaoDF(ve310);
    cfg.Geral().SetFormaEmissao(TUtil::GetTipoEmissaoNFe(dm.GetNFTipoEmissao(Identificador)));

    if (!pendente.Recibo.isEmpty()) {
        // Already sent and its batch not answered yet: the note is not sent again, the answer of
        // that batch is asked for.
        if (!CarregarNotaEnviada(notas, pendente.XMLAssinado)) {
            // A kept batch whose note cannot be read (cut short) would stop every "Transmitir":
            // it is set aside, and the user asks for the note's situation by its key.
            const QString afastado = XMLAutorizados::AfastarEnvio(Identificador);
            const QString chave = pendente.Chave.isEmpty() ? Chave.trimmed() : pendente.Chave;
            zel::ui::Dialogs::instance().warning(
                QStringLiteral("O recibo %1 guardado para esta Nota Fiscal está danificado: a nota enviada nesse lote "
                               "não pôde ser lida.%2 A situação da nota na SEFAZ pode ser consultada pela chave%3 em "
                               "\"Consultar pela Chave\"; se a nota não foi autorizada, \"Transmitir\" a enviará "
                               "outra vez.")
                    .arg(pendente.Recibo,
                         afastado.isEmpty()
                             ? QStringLiteral(" A nota deixou de aguardar a resposta desse lote.")
                             : QStringLiteral(" O recibo foi posto de lado no arquivo %1.")
                                   .arg(QDir::toNativeSeparators(afastado)),
                         chave.isEmpty() ? QString() : QLatin1Char(' ') + chave));
            throw zel::ui::SilentAbort();
        }
        // Readable but not as it was signed: refused by the door, never sent or kept.
        CarregarEnviada(pendente);
        NotaFiscal& nota = notas.Items(0);
        if (Chave.trimmed().isEmpty())
            Chave = nota.NumID();
        r.SetRecibo(pendente.Recibo);
        const bool processado = r.Executar();
        if (!GuardarRespostaDaNota(Identificador, nota)) {
            if (r.NFeRetorno().cStat == 105) {
                zel::ui::Dialogs::instance().warning(
                    QStringLiteral("A Nota Fiscal já foi transmitida e o lote (recibo %1) ainda está em processamento "
                                   "na SEFAZ. Clique em \"Transmitir\" novamente em alguns instantes para obter a "
                                   "resposta; a nota não será enviada outra vez.")
                        .arg(pendente.Recibo));
                throw zel::ui::SilentAbort();
            }
            // The authority no longer knows the batch: the next "Transmitir" sends the note.
            XMLAutorizados::EncerrarEnvio(Identificador);
        }
        if (!processado)
            nfe.GerarException(r.Msg());
    } else {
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
        // Kept the moment the authority takes the batch: from then on the note waits for that
        // batch's answer instead of being sent again.
        nfe.WebServices().AoReceberRecibo = [&notas, Identificador](const QString& recibo) {
            NotaFiscal& n = notas.Items(0);
            XMLAutorizados::GuardarEnvio(Identificador, n.NumID(), n.XMLAssinado(), recibo);
        };
        try {
            // Printing waits until the answer is stored in the note.
            nfe.Enviar(lote, false, false, false);
        } catch (...) {
            // A rejection of the note ends the wait for its batch; no answer keeps it.
            if (notas.Count() > 0)
                GuardarRespostaDaNota(Identificador, notas.Items(0));
            throw;
        }
        GuardarRespostaDaNota(Identificador, notas.Items(0));
    }

    Resposta.RetWS = r.RetWS();
    Resposta.RetornoWS = r.RetornoWS();
    Resposta.Dados = QStringList{QString(),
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
    Resposta.Preenchida = true;
    zel::fiscal::AtualizarStatusNFe(Identificador, r.cStat, r.Protocolo);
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
