// Operations of the NF-e component that drive the web services.
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe.h"
#include "nfe_model/textos_evento.h"
#include "nfe_services/cce_nfe.h"
#include "nfe_services/danfe_link.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/vorq_nfe.h"
#include "nfe_services/webservices/danfe_eventos.h"
#include "nfe_services/webservices/web_services_nfe.h"

namespace vorq {

TWebServices& TVorqNFe::WebServices()
{
    if (!FWebServices)
        FWebServices = std::make_shared<TWebServices>(*this);
    return *static_cast<TWebServices*>(FWebServices.get());
}

bool TVorqNFe::Enviar(int ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    return Enviar(QString::number(ALote), Imprimir, Sincrono, Zipado);
}

bool TVorqNFe::Enviar(const QString& ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    TNotasFiscais& notas = NotasFiscais();
    if (notas.Count() <= 0) {
        GerarException(QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
        return false;
    }
    if (notas.Count() > 50) {
        GerarException(QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade "
                                      "atual: ") +
                       QString::number(notas.Count()));
        return false;
    }
    notas.Assinar();
    notas.Validar();
    const bool resultado = WebServices().Envia(ALote, Sincrono, Zipado);
    if (DANFE() && Imprimir) {
        for (int i = 0; i < notas.Count(); ++i) {
            if (!notas[i].Confirmada())
                continue;
            notas[i].Imprimir();
            if (dynamic_cast<IDANFEImpressaoConjunta*>(DANFE()))
                break;
        }
    }
    return resultado;
}

bool TVorqNFe::Consultar(const QString& AChave)
{
    TNotasFiscais& notas = NotasFiscais();
    if (notas.Count() <= 0 && AChave.isEmpty()) {
        GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
        return false;
    }
    TNFeConsulta& c = WebServices().Consulta();
    if (!AChave.isEmpty()) {
        notas.Clear();
        c.SetNFeChave(AChave);
        return c.Executar();
    }
    // Every note is queried; the outcome says whether all of them came back processed or cancelled.
    bool todas = true;
    for (int i = 0; i < notas.Count(); ++i) {
        c.SetNFeChave(notas[i].NumID());
        if (!c.Executar())
            todas = false;
    }
    return todas;
}

bool TVorqNFe::Cancelamento(const QString& AJustificativa, int ALote)
{
    TNotasFiscais& notas = NotasFiscais();
    if (notas.Count() <= 0) {
        GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"));
        return false;
    }
    // One event per loaded note, all in one batch.
    TEventoNFe& ev = EventoNFe();
    ev.Evento.Clear();
    TNFeConsulta& c = WebServices().Consulta();
    for (int i = 0; i < notas.Count(); ++i) {
        const QString chave = notas[i].NumID();
        c.SetNFeChave(chave);
        if (!c.Executar())
            GerarException(c.Msg());
        TInfEvento& e = ev.Evento.Add().InfEvento;
        const QString d = vorq::FiltrarChave(chave);
        e.CNPJ = d.mid(6, 14);
        bool ok = false;
        const int orgao = d.left(2).toInt(&ok);
        e.SetcOrgao(ok ? orgao : 0);
        e.dhEvento = QDateTime::currentDateTime();
        e.tpEvento = teCancelamento;
        e.chNFe = c.NFeChave();
        e.detEvento.nProt = c.Protocolo;
        e.detEvento.xJust = AJustificativa;
    }
    try {
        EnviarEvento(ALote);
    } catch (const EVorqNFeException&) {
        throw;
    } catch (const EVorqDFeException&) {
        GerarException(WebServices().EnvEvento().EventoRetorno().xMotivo);
        return false;
    }
    // The batch was processed; each note's own answer says whether it was cancelled.
    QString recusadas;
    int quantasRecusadas = 0;
    for (int i = 0; i < ev.Evento.Count(); ++i) {
        const TRetInfEvento& r = ev.Evento[i].RetInfEvento;
        if (r.cStat == 135 || r.cStat == 136 || r.cStat == 155)
            continue;
        NotaFiscal* n = i < notas.Count() ? &notas[i] : nullptr;
        const QString nota = n && n->NFe().Ide.nNF > 0 ? QString::number(n->NFe().Ide.nNF)
                                                        : vorq::FiltrarChave(ev.Evento[i].InfEvento.chNFe);
        const QString motivo = r.cStat > 0 ? QString::number(r.cStat) + QStringLiteral(" - ") + r.xMotivo
                                           : QStringLiteral("sem resposta da SEFAZ");
        recusadas += nota + QStringLiteral("->") + motivo + QStringLiteral("\r\n");
        ++quantasRecusadas;
    }
    if (quantasRecusadas == 0)
        return true;
    GerarException((quantasRecusadas == 1 ? QStringLiteral("Nota não cancelada:\r\n")
                                          : QStringLiteral("Notas não canceladas:\r\n")) +
                   recusadas);
    return false;
}

bool TVorqNFe::EnviarCartaCorrecao(int idLote)
{
    TEventoNFe& ev = EventoNFe();
    ev.Evento.Clear();
    cce::TCCeNFe& cce = CartaCorrecao().CCe();
    for (int i = 0; i < cce.Evento.Count(); ++i) {
        const auto& o = cce.Evento[i].InfEvento;
        TInfEvento& d = ev.Evento.Add().InfEvento;
        d.id = o.id;
        d.SetcOrgao(o.cOrgao);
        d.tpAmb = o.tpAmb;
        d.CNPJ = o.CNPJ;
        d.chNFe = o.chNFe;
        d.dhEvento = o.dhEvento;
        d.nSeqEvento = o.nSeqEvento;
        d.SetversaoEvento(o.versaoEvento);
        d.detEvento.versao = o.detEvento.versao;
        d.detEvento.descEvento = o.detEvento.descEvento;
        d.detEvento.SetxCondUso(o.detEvento.xCondUso());
        d.detEvento.xCorrecao = o.detEvento.xCorrecao;
        d.tpEvento = teCCe;
    }
    return EnviarEvento(idLote);
}

bool TVorqNFe::EnviarEvento(int idLote)
{
    TEventoNFe& ev = EventoNFe();
    if (ev.Evento.Count() <= 0) {
        GerarException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
        return false;
    }
    if (ev.Evento.Count() > 20) {
        GerarException(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade "
                                      "atual: ") +
                       QString::number(ev.Evento.Count()));
        return false;
    }
    // The authority takes a justification of 15 to 255 characters and a correction of 15 to
    // 1,000, as the XML carries them, and refuses the whole batch otherwise: refused here,
    // before anything (not even a protocol query) is sent.
    const TGeralConfNFe& geral = ConfiguracoesNFe().Geral();
    for (int i = 0; i < ev.Evento.Count(); ++i) {
        const TInfEvento& e = ev.Evento[i].InfEvento;
        if (e.tpEvento == teCCe) {
            const QString recusa = RecusaCorrecao(e.detEvento.xCorrecao, geral.RetirarEspacos, geral.RetirarAcentos);
            if (!recusa.isEmpty()) {
                GerarException(recusa);
                return false;
            }
            continue;
        }
        if (e.tpEvento != teCancelamento && e.tpEvento != teManifDestOperNaoRealizada)
            continue;
        const QString recusa =
            RecusaJustificativa(e.detEvento.xJust, e.DescEvento(), geral.RetirarEspacos, geral.RetirarAcentos);
        if (!recusa.isEmpty()) {
            GerarException(recusa);
            return false;
        }
    }
    TWebServices& ws = WebServices();
    ws.EnvEvento().idLote = idLote;
    TNotasFiscais& notas = NotasFiscais();
    for (int i = 0; i < ev.Evento.Count(); ++i) {
        TInfEvento& e = ev.Evento[i].InfEvento;
        if (e.nSeqEvento == 0)
            e.nSeqEvento = 1;
        e.tpAmb = ConfiguracoesNFe().WebServices().Ambiente();
        if (notas.Count() <= 0)
            continue;
        const QString chave = vorq::FiltrarChave(e.chNFe);
        NotaFiscal* nota = nullptr;
        if (chave.isEmpty()) {
            nota = &notas[0];
        } else {
            for (int j = 0; j < notas.Count() && !nota; ++j)
                if (notas[j].NumID() == chave)
                    nota = &notas[j];
            if (!nota) {
                GerarException(QStringLiteral("Não existe NFe com a chave [") + chave + QStringLiteral("] carregada"));
                continue;
            }
        }
        if (e.CNPJ.trimmed().isEmpty())
            e.CNPJ = nota->NFe().Emit.CNPJCPF;
        if (chave.isEmpty())
            e.chNFe = nota->NumID();
        if (e.tpEvento == teCancelamento && e.detEvento.nProt.trimmed().isEmpty()) {
            e.detEvento.nProt = nota->NFe().procNFe.nProt;
            if (e.detEvento.nProt.trimmed().isEmpty()) {
                TNFeConsulta& c = ws.Consulta();
                c.SetNFeChave(e.chNFe);
                if (!c.Executar())
                    GerarException(c.Msg());
                e.detEvento.nProt = c.Protocolo;
            }
        }
    }
    const bool r = ws.EnvEvento().Executar();
    if (!r)
        GerarException(ws.EnvEvento().Msg());
    return r;
}

bool TVorqNFe::ConsultaNFeDest(const QString&, TdcIndicadorNFe, TdcIndicadorEmissor, const QString&)
{
    GerarException(QStringLiteral("Após 02/05/2017 o Web Service ConsultaNFeDest foi desativado pela SEFAZ.") +
                   QLatin1Char('\r') + QStringLiteral("Favor utilizar o método DistribuicaoDFe."));
    return false;
}

bool TVorqNFe::Download()
{
    GerarException(QStringLiteral("Após 02/05/2017 o Web Service DownloadNFe foi desativado pela SEFAZ.") +
                   QLatin1Char('\r') + QStringLiteral("Favor utilizar o método DistribuicaoDFe."));
    return false;
}

bool TVorqNFe::AdministrarCSC(const QString& ARaizCNPJ, TdcIndOperacao AIndOP, int AIdCSC, const QString& ACodigoCSC)
{
    TAdministrarCSCNFCe& s = WebServices().AdministrarCSCNFCe();
    s.RaizCNPJ = ARaizCNPJ;
    s.indOP = AIndOP;
    s.idCsc = AIdCSC;
    s.codigoCsc = ACodigoCSC;
    const bool r = s.Executar();
    if (!r)
        GerarException(s.Msg());
    return r;
}

bool TVorqNFe::DistribuicaoDFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU, const QString& ANSU,
                               const QString& AchNFe)
{
    TDistribuicaoDFe& s = WebServices().DistribuicaoDFe();
    s.cUFAutor = AcUFAutor;
    s.CNPJCPF = ACNPJCPF;
    s.ultNSU = AultNSU;
    s.NSU = ANSU;
    s.chNFe = AchNFe;
    const bool r = s.Executar();
    if (!r)
        GerarException(s.Msg());
    return r;
}

bool TVorqNFe::DistribuicaoDFePorUltNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, QString(), QString());
}

bool TVorqNFe::DistribuicaoDFePorNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& ANSU)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, QString(), ANSU, QString());
}

bool TVorqNFe::DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AchNFe)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, QString(), QString(), AchNFe);
}

bool TVorqNFe::Inutilizar(const QString& ACNPJ, const QString& AJustificativa, int AAno, int ASerie, int ANumInicial,
                          int ANumFinal)
{
    TWebServices& ws = WebServices();
    ws.Inutiliza(ACNPJ, AJustificativa, AAno, ConfiguracoesNFe().Geral().ModeloDFCodigo(), ASerie, ANumInicial,
                 ANumFinal);
    return ws.Inutilizacao().cStat == 102;
}

namespace {

IDANFEEventos* DanfeEventos(TVorqNFe& c)
{
    if (!c.DANFE()) {
        c.GerarException(QStringLiteral("Componente DANFE não associado."));
        return nullptr;
    }
    auto* d = dynamic_cast<IDANFEEventos*>(c.DANFE());
    if (!d)
        c.GerarException(QStringLiteral("Componente DANFE não associado."));
    return d;
}

} // namespace

void TVorqNFe::ImprimirEvento()
{
    if (auto* d = DanfeEventos(*this))
        d->ImprimirEVENTO(nullptr);
}

void TVorqNFe::ImprimirEventoPDF()
{
    if (auto* d = DanfeEventos(*this))
        d->ImprimirEVENTOPDF(nullptr);
}

void TVorqNFe::ImprimirInutilizacao()
{
    if (auto* d = DanfeEventos(*this))
        d->ImprimirINUTILIZACAO(nullptr);
}

void TVorqNFe::ImprimirInutilizacaoPDF()
{
    if (auto* d = DanfeEventos(*this))
        d->ImprimirINUTILIZACAOPDF(nullptr);
}

void TVorqNFe::EnviarEmailEvento(const QString& sPara, const QString& sAssunto, const QStringList& sMensagem,
                                 const QStringList* sCC, const QStringList* Anexos, const QStringList* sReplyTo)
{
    QStringList anexos;
    if (Anexos)
        anexos = *Anexos;
    ImprimirEventoPDF();
    const QString id = EventoNFe().Evento.Count() > 0 ? EventoNFe().Evento[0].InfEvento.id : QString();
    const QString pdf = DANFE() ? VorqUtil::IncluirBarraFinal(DANFE()->PathPDF()) : QString();
    anexos << pdf + vorq::FiltrarChave(id) + QStringLiteral("-procEventoNFe.pdf");
    EnviarEmail(sPara, sAssunto, &sMensagem, sCC, &anexos, nullptr, QString(), sReplyTo);
}

} // namespace vorq
