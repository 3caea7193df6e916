#include "nfe_console/eventos_nfe.h"
#include "fiscal_toolkit/xml/chave_acesso.h"

#include "app/util_conversores.h"
#include "app/util_datas.h"
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/status_nf.h"
#include "nfe_console/dm_fiscal.h"
#include "nfe_console/xml_autorizados.h"
#include "nfe_model/nfe.h"
#include "nfe_model/textos_evento.h"
#include "nfe_services/danfe/vorq_nfe_danfe_class.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/webservices/web_services_nfe.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

#include <QLocale>
#include <cstdlib>

using namespace vorq;

namespace {

const QString kTituloCancelamento = QStringLiteral("WebServices Eventos: Cancelamento");

// The status every event of this console needs: an authorised note.
bool Fechada(int Identificador, const QString& Aviso)
{
    if (DMPesquisaFiscal().GetNotaFiscalStatus(Identificador) == QLatin1String("F"))
        return true;
    zel::ui::Dialogs::instance().warning(Aviso);
    return false;
}

const QString kAvisoCancelamento =
    QStringLiteral("A Nota Fiscal deverá possuir \"Status\" \"Fechada\" para transmitir o cancelamento.");
const QString kAvisoCartaCorrecao =
    QStringLiteral("A Nota Fiscal deverá possuir \"Status\" \"Fechada\" para transmitir a carta de correção.");

TInfEvento& NovoEvento(int Lote)
{
    TEventoNFe& ev = DMFiscal().VorqNFe.EventoNFe();
    ev.Evento.Clear();
    ev.idLote = Lote;
    return ev.Evento.Add().InfEvento;
}

// Sends the batch and keeps what the authority answered; the first event result, if any.
const TRetInfEvento* Enviar(int Lote, TRespostaConsole& Resposta)
{
    TVorqNFe& nfe = DMFiscal().VorqNFe;
    nfe.EnviarEvento(Lote);
    TNFeEnvEvento& s = nfe.WebServices().EnvEvento();
    Resposta.RetWS = s.RetWS();
    Resposta.RetornoWS = s.RetornoWS();
    Resposta.Preenchida = true;
    auto& ret = s.EventoRetorno().retEvento;
    return ret.Count() > 0 ? &ret[0].RetInfEvento : nullptr;
}

// The registered event with its answer (procEventoNFe) kept, before anything else changes.
void GuardarEvento(int Identificador)
{
    TEventoNFe& ev = DMFiscal().VorqNFe.EventoNFe();
    if (ev.Evento.Count() == 0)
        return;
    const TInfEvento& e = ev.Evento[0].InfEvento;
    const TRetInfEvento& r = ev.Evento[0].RetInfEvento;
    if (r.XML.isEmpty())
        return;
    XMLAutorizados::GuardarEvento(Identificador, e.chNFe, e.TipoEvento().toInt(), e.nSeqEvento, r.nProt, r.XML.toUtf8());
}

EventosNFe::TDesfecho EnviarCancelamento(int Identificador, int Lote, TRespostaConsole& Resposta)
{
    const TRetInfEvento* r = Enviar(Lote, Resposta);
    if (!r)
        return {};
    // The event's answer in "Dados", as the send shows its own.
    Resposta.Dados = QStringList{QString(), QStringLiteral("Cancelamento NFe")} + EventosNFe::LinhasEvento(*r);
    // 155 is the authority's answer to an out-of-time cancellation: registered all the same, so the
    // note is cancelled here too, as the older notes' cancellation does.
    if (r->cStat != 135 && r->cStat != 155)
        return EventosNFe::TDesfecho::De(false, QStringLiteral("Cancelamento da NF-e não registrado."), r->cStat,
                                         r->xMotivo, r->nProt);
    GuardarEvento(Identificador);
    zel::fiscal::AtualizarStatusNFe(Identificador, 101, r->nProt);
    return EventosNFe::TDesfecho::De(true, QStringLiteral("Cancelamento da NF-e registrado."), r->cStat, r->xMotivo,
                                     r->nProt);
}

QString IEValida(const QString& IE)
{
    const QString t = IE.trimmed();
    return t.isEmpty() || t.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0 ? QString() : t;
}

} // namespace

namespace EventosNFe {

void TDesfecho::Avisar() const
{
    if (Texto.isEmpty())
        return;
    if (Aceito)
        zel::ui::Dialogs::instance().information(Texto);
    else
        zel::ui::Dialogs::instance().warning(Texto);
}

TDesfecho TDesfecho::De(bool Aceito, const QString& Titulo, int cStat, const QString& xMotivo,
                        const QString& Protocolo)
{
    const QString texto = Titulo + QLatin1Char('\n') + QString::number(cStat) + QStringLiteral(" - ") + xMotivo;
    return {Aceito, Aceito ? texto + QStringLiteral("\nProtocolo: ") + Protocolo : texto};
}

QStringList LinhasEvento(const TRetInfEvento& r)
{
    return {QStringLiteral("Id: ") + r.Id,
            QStringLiteral("tpAmb: ") + TipoAmbienteParaStr(r.tpAmb),
            QStringLiteral("verAplic: ") + r.verAplic,
            QStringLiteral("cOrgao: ") + QString::number(r.cOrgao),
            QStringLiteral("cStat: ") + QString::number(r.cStat),
            QStringLiteral("xMotivo: ") + r.xMotivo,
            QStringLiteral("chNFe: ") + r.chNFe,
            QStringLiteral("tpEvento: ") + TpEventoParaStr(r.tpEvento),
            QStringLiteral("xEvento: ") + r.xEvento,
            QStringLiteral("nSeqEvento: ") + QString::number(r.nSeqEvento),
            QStringLiteral("CNPJDest: ") + r.CNPJDest,
            QStringLiteral("emailDest: ") + r.emailDest,
            QStringLiteral("dhRegEvento: ") + DataHoraConsole(r.dhRegEvento),
            QStringLiteral("nProt: ") + r.nProt};
}

qint64 HorasEntre(const QDateTime& Emissao, const QDateTime& Agora)
{
    return std::llabs(Emissao.secsTo(Agora)) / 3600;
}

TDesfecho CancelarCarregado(int Identificador, const Pergunta& Perguntar, TRespostaConsole& Resposta)
{
    if (!Fechada(Identificador, kAvisoCancelamento))
        throw zel::ui::SilentAbort();
    // Taken before the prompt: a cancelled prompt still uses up the number.
    const int lote = DMManutencaoFiscal().GerarLote();
    QString justificativa;
    if (!Perguntar(kTituloCancelamento, QStringLiteral("Justificativa"), justificativa))
        return {};
    // Key, author and protocol come from the loaded note (or a protocol query of its key).
    TInfEvento& e = NovoEvento(lote);
    e.dhEvento = QDateTime::currentDateTime();
    e.tpEvento = teCancelamento;
    e.detEvento.xJust = justificativa;
    return EnviarCancelamento(Identificador, lote, Resposta);
}

TDesfecho CancelarPelaChave(int Identificador, const QString& Chave, const Pergunta& Perguntar,
                            TRespostaConsole& Resposta)
{
    if (!Fechada(Identificador, kAvisoCancelamento))
        throw zel::ui::SilentAbort();
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    QDateTime emissao;
    {
        auto nota = dm.GetNotaFiscal(Identificador);
        if (!nota->isEmpty())
            emissao = TUtil::RefazerDataTempo(nota->field(QStringLiteral("NFE_DEMI")).asDate(),
                                              nota->field(QStringLiteral("NFE_HEMI")).asDateTime().time());
    }
    QString protocolo;
    if (emissao.isValid() && HorasEntre(emissao, QDateTime::currentDateTime()) < 25) {
        protocolo = dm.GetProtocoloFaturamento(Identificador);
    } else {
        if (zel::ui::Dialogs::instance().confirm(
                QStringLiteral("Cancelamento fora do prazo. Deseja cadastrar um cancelamento extemporâneo?"),
                QStringLiteral("Cancelamento Extemporâneo")) != zel::ui::BtnYes)
            return {};
        if (!Perguntar(kTituloCancelamento, QStringLiteral("Protocolo de Autorização"), protocolo))
            return {};
    }
    // The key as written (an issuer's letters kept) and its issuer's CNPJ from it.
    const QString chave = vorq::FiltrarChave(Chave);
    const int lote = dm.GerarLote();
    const QString cnpj = chave.mid(6, 14);
    // Opens empty: only what the clerk types is sent as the reason.
    QString justificativa;
    if (!Perguntar(kTituloCancelamento, QStringLiteral("Justificativa do Cancelamento"), justificativa))
        return {};
    DMFiscal().VorqNFe.NotasFiscais().Clear();
    TInfEvento& e = NovoEvento(lote);
    e.chNFe = chave;
    e.CNPJ = cnpj;
    e.dhEvento = QDateTime::currentDateTime();
    e.tpEvento = teCancelamento;
    e.detEvento.xJust = justificativa;
    e.detEvento.nProt = protocolo;
    return EnviarCancelamento(Identificador, lote, Resposta);
}

TDesfecho EnviarCartaCorrecao(int Identificador, const QString& Chave,
                              const std::function<bool(zel::db::DataSet& Abertas)>& Escolher,
                              TRespostaConsole& Resposta)
{
    if (!Fechada(Identificador, kAvisoCartaCorrecao))
        throw zel::ui::SilentAbort();
    TDMPesquisaFiscal& pesquisa = DMPesquisaFiscal();
    pesquisa.CarregarCartaCorrecaoPesquisar(Identificador);
    zel::db::DataSet& abertas = *pesquisa.cdsCartaCorrecaoPesquisar;
    if (!Escolher(abertas) || abertas.isEmpty())
        return {};
    const int carta = abertas.field(QStringLiteral("NCC_ID")).asInteger();
    const int sequencia = abertas.field(QStringLiteral("NCC_SEQUENCIA")).asInteger();
    const QString texto = abertas.field(QStringLiteral("NCC_TEXTO")).asString();
    // A text the authority would refuse is told before a batch number is taken.
    {
        const TGeralConfNFe& geral = DMFiscal().VorqNFe.ConfiguracoesNFe().Geral();
        const QString recusa = RecusaCorrecao(texto, geral.RetirarEspacos, geral.RetirarAcentos);
        if (!recusa.isEmpty()) {
            zel::ui::Dialogs::instance().warning(recusa);
            throw zel::ui::SilentAbort();
        }
    }
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    const QString chave = vorq::FiltrarChave(Chave);
    const int lote = dm.GerarLote();
    QString cnpj;
    {
        auto emp = dm.GetEmpresa();
        if (!emp->isEmpty())
            cnpj = emp->field(QStringLiteral("EMP_CNPJ")).asString();
    }

    DMFiscal().VorqNFe.NotasFiscais().Clear();
    TInfEvento& e = NovoEvento(lote);
    e.chNFe = chave;
    e.CNPJ = cnpj;
    e.dhEvento = QDateTime::currentDateTime();
    e.tpEvento = teCCe;
    e.nSeqEvento = sequencia;
    e.detEvento.xCorrecao = texto;
    e.detEvento.SetxCondUso(QString());
    const TRetInfEvento* r = Enviar(lote, Resposta);
    if (!r)
        return {};
    Resposta.Dados = QStringList{QString(), QStringLiteral("Carta de Correção")} + LinhasEvento(*r);
    if (r->cStat != 135 && r->cStat != 136)
        return TDesfecho::De(false, QStringLiteral("Carta de Correção não registrada."), r->cStat, r->xMotivo,
                             r->nProt);
    GuardarEvento(Identificador);
    dm.AtualizarNFECartaCorrecao(carta, QStringLiteral("E"), r->nProt, true);
    return TDesfecho::De(true, QStringLiteral("Carta de Correção registrada."), r->cStat, r->xMotivo, r->nProt);
}

void EnviarEPEC(int Identificador, const OpcoesMontarNFe& Opcoes, int VersaoDF, TRespostaConsole& Resposta)
{
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    auto emp = dm.GetEmpresa();
    auto nota = dm.GetNotaFiscal(Identificador);
    auto campo = [](zel::db::DataSet& d, const char* nome) { return d.field(QLatin1String(nome)); };
    auto texto = [&](zel::db::DataSet& d, const char* nome) { return d.isEmpty() ? QString() : campo(d, nome).asString(); };

    auto avisar = [](const QString& t) {
        zel::ui::Dialogs::instance().warning(t);
        throw zel::ui::SilentAbort();
    };
    if (nota->isEmpty())
        throw zel::ui::SilentAbort();
    if (campo(*nota, "NFE_TPNF").asInteger() == 2)
        avisar(QStringLiteral("A Nota Fiscal deverá ser de \"Entrada\" ou \"Saída\" para enviar a EPEC."));
    if (texto(*nota, "NFE_STATUS") != QLatin1String("A"))
        avisar(QStringLiteral("A Nota Fiscal deverá estar com \"Status\" \"Aberta\" para enviar o EPEC."));
    if (!texto(*nota, "NFE_EPEC_PROTOCOLO").trimmed().isEmpty())
        avisar(QStringLiteral("A Nota Fiscal já possui o envio de EPEC."));
    if (campo(*nota, "NFE_TPEMIS").asInteger() != 4)
        avisar(QStringLiteral("A Nota Fiscal deverá selecionar \"Tipo de Emissão\" como \"4 - Contingência DPEC "
                              "(Declaração Prévia da Emissão em Contingência)\"."));

    TVorqNFe& nfe = DMFiscal().VorqNFe;
    TNotasFiscais& notas = nfe.NotasFiscais();
    notas.Clear();
    TConfiguracoesNFe& cfg = nfe.ConfiguracoesNFe();
    cfg.Geral().SetModeloDF(moNFe);
    // The list's first entry stands for the version the component always gets.
    cfg.Geral().SetVersaoDF(VersaoDF <= 0 || VersaoDF > ve400 ? ve310 : static_cast<TdcVersaoDF>(VersaoDF));
    cfg.Geral().SetFormaEmissao(TUtil::GetTipoEmissaoNFe(dm.GetNFTipoEmissao(Identificador)));
    MontarNFe(notas, Identificador, Opcoes);

    const QString empUF = texto(*emp, "EMP_UF");
    const QString empCNPJ = vorq::SemMarcas(texto(*emp, "EMP_CNPJ"));
    const QDate demi = campo(*nota, "NFE_DEMI").asDate();
    const int lote = dm.GerarLote();
    notas.Assinar();
    notas.Validar();
    // The declaration names the note's own key: its numeric code is the one stored with the note
    // (drawn at random), so a key rebuilt with the note number in its place would name no note.
    const QString chave = notas.Items(0).NumID();

    const QDateTime emissao = TUtil::RefazerDataTempo(demi, campo(*nota, "NFE_HEMI").asDateTime().time());
    TInfEvento& e = NovoEvento(lote);
    e.SetcOrgao(91);
    e.tpAmb = Opcoes.TipoAmbiente == 0 ? taProducao : taHomologacao;
    e.chNFe = chave;
    e.CNPJ = empCNPJ;
    e.dhEvento = emissao;
    e.tpEvento = teEPECNFe;
    e.nSeqEvento = 1;
    TDetEvento& d = e.detEvento;
    // The author is the issuing company: its own state.
    d.cOrgaoAutor = dm.GetCodigoEstado(empUF);
    d.tpAutor = taEmpresaEmitente;
    d.verAplic = QStringLiteral("2.0.0001");
    d.descEvento = QStringLiteral("EPEC");
    d.dhEmi = emissao;
    d.tpNF = campo(*nota, "NFE_TPNF").asInteger() == 0 ? tnEntrada : tnSaida;
    d.IE = IEValida(texto(*emp, "EMP_IE"));
    d.dest.UF = texto(*nota, "PRT_EXTERIOR") == QLatin1String("N") ? texto(*nota, "PRT_ESTADO") : QStringLiteral("EX");
    d.dest.idEstrangeiro = texto(*nota, "PRT_ID_ESTRANGEIRO");
    d.dest.CNPJCPF = vorq::SemMarcas(texto(*nota, texto(*nota, "PRT_TIPO_PESSOA") == QLatin1String("F")
                                                                 ? "PRT_CPF"
                                                                 : "PRT_CNPJ"));
    d.dest.IE = IEValida(texto(*nota, "PRT_IE"));
    // The note's totals as it is written (the sums of its items at cents): the authority refuses
    // the note later when they differ from the declaration's.
    const TICMSTot& totais = notas.Items(0).NFe().Total.ICMSTot;
    d.vNF = totais.vNF;
    d.vICMS = totais.vICMS;
    d.vST = totais.vST;

    struct Limpar {
        ~Limpar() { DMFiscal().VorqNFe.NotasFiscais().Clear(); }
    } limpar;
    const TRetInfEvento* r = Enviar(lote, Resposta);
    if (!r || r->cStat != 136) {
        zel::ui::Dialogs::instance().error(QStringLiteral("EPEC não enviado. Motivo:\r") +
                                           (r ? r->xMotivo : nfe.WebServices().EnvEvento().xMotivo));
        return;
    }
    // The registration is kept before the DANFE is printed, so a printing failure never loses it;
    // the DANFE prints the registration kept under the note's key.
    GuardarEvento(Identificador);
    dm.AtualizarEnvioEPEC(Identificador, r->nProt, r->dhRegEvento, true);
    notas.Assinar();
    notas.Imprimir();
}

} // namespace EventosNFe
