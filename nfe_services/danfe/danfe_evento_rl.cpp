#include "nfe_services/danfe/danfe_evento_rl.h"

#include "fiscal_toolkit/validation/validador.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "nfe_model/nfe.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/mensagens.h"

#include <QDateTime>

namespace vorq {

namespace {
QString dataHora(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString(); }
QString ambiente(TdcTipoAmbiente a)
{
    return a == taHomologacao ? QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL") : QStringLiteral("PRODUÇÃO");
}
QString endereco(const TEndereco& e)
{
    return e.xLgr + QStringLiteral(", ") + e.nro + (!e.xCpl.isEmpty() ? QStringLiteral(" ") + e.xCpl : QString());
}
} // namespace

TDANFeEventoTextos TextosEvento(const TInfEventoCollectionItem& Item, const TNFe* NFe, const QString& Sistema,
                                const QString& Usuario)
{
    TDANFeEventoTextos t;
    const TInfEvento& ev = Item.InfEvento;
    const QString chave = ev.chNFe;
    t.Modelo = chave.mid(20, 2);
    t.Serie = chave.mid(22, 3);
    t.Numero = chave.mid(25, 3) + QLatin1Char('.') + chave.mid(28, 3) + QLatin1Char('.') + chave.mid(31, 3);
    t.MesAno = chave.mid(4, 2) + QLatin1Char('/') + chave.mid(2, 2);
    t.Chave = FormatarChaveAcesso(chave);
    t.CodigoBarras = chave;

    // An event without its authority and without a key to take it from prints the field empty.
    try {
        t.Orgao = QString::number(ev.cOrgao());
    } catch (const std::exception&) {
    }
    t.Ambiente = ambiente(ev.tpAmb);
    t.DataHoraEvento = dataHora(ev.dhEvento);
    t.Evento = ev.TipoEvento();
    t.DescEvento = ev.DescEvento();
    t.Sequencia = QString::number(ev.nSeqEvento);
    t.Versao = ev.versaoEvento();

    const TRetInfEvento& ret = Item.RetInfEvento;
    t.Status = QString::number(ret.cStat) + QStringLiteral(" - ") + ret.xMotivo;
    t.Protocolo = ret.nProt;
    t.DataHoraRegistro = dataHora(ret.dhRegEvento);

    if (ev.tpEvento == teCCe) {
        t.Titulo = QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA");
        t.JustificativaVisivel = false;
        QString cond = ev.detEvento.xCondUso();
        cond.replace(QLatin1Char(';'), QLatin1Char('\n'));
        // Each clause of the legal text on a line of its own.
        cond.replace(QStringLiteral(": I"), QStringLiteral(":\nI"));
        t.CondUso = cond;
        t.Correcao = ev.detEvento.xCorrecao;
        t.Correcao.replace(QLatin1Char(';'), QLatin1Char('\n'));
    } else if (ev.tpEvento == teCancelamento) {
        t.Titulo = QStringLiteral("CANCELAMENTO DE NF-E");
        t.CondUsoVisivel = false;
        t.CorrecaoVisivel = false;
        t.Justificativa = ev.detEvento.xJust;
    }

    t.ComNota = NFe != nullptr;
    if (NFe) {
        const TEmit& e = NFe->Emit;
        t.EmitNome = e.xNome;
        t.EmitCNPJ = FormatarCNPJouCPF(e.CNPJCPF);
        t.EmitEndereco = endereco(e.EnderEmit);
        t.EmitBairro = e.EnderEmit.xBairro;
        t.EmitCEP = FormatarCEPNumero(e.EnderEmit.CEP);
        t.EmitCidade = e.EnderEmit.xMun;
        t.EmitFone = FormatarFone(e.EnderEmit.fone);
        t.EmitUF = e.EnderEmit.UF;
        t.EmitIE = e.IE;
        const TDest& d = NFe->Dest;
        t.DestNome = d.xNome;
        t.DestCNPJ = FormatarCNPJouCPF(d.CNPJCPF);
        t.DestEndereco = endereco(d.EnderDest);
        t.DestBairro = d.EnderDest.xBairro;
        t.DestCEP = FormatarCEPNumero(d.EnderDest.CEP);
        t.DestCidade = d.EnderDest.xMun;
        t.DestFone = FormatarFone(d.EnderDest.fone);
        t.DestUF = d.EnderDest.UF;
        t.DestIE = d.IE;
    }
    t.Sistema = Sistema;
    t.SistemaVisivel = !Sistema.isEmpty();
    t.Usuario = QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + dataHora(QDateTime::currentDateTime()) +
                QStringLiteral(" - ") + Usuario;
    t.UsuarioVisivel = !Usuario.isEmpty();
    return t;
}

TDANFeInutilizacaoTextos TextosInutilizacao(const TinutNFe& Inut, const QString& Sistema, const QString& Usuario,
                                            const QString& LinhaCredito)
{
    TDANFeInutilizacaoTextos t;
    const TRetInutNFe& r = Inut.RetInutNFe;
    t.Orgao = QString::number(r.cUF);
    t.Ambiente = ambiente(r.tpAmb);
    t.Ano = QString::number(r.ano);
    t.Modelo = QString::number(r.Modelo);
    t.Serie = QString::number(r.Serie);
    t.Numeracao = QString::number(r.nNFIni) + QStringLiteral(" a ") + QString::number(r.nNFFin);
    t.Status = QString::number(r.cStat) + QStringLiteral(" - ") + r.xMotivo;
    t.Protocolo = r.nProt + QLatin1Char(' ') + dataHora(r.dhRecbto);
    t.Justificativa = r.xJust;
    t.Rodape = (!Sistema.isEmpty() || !Usuario.isEmpty()) ? Sistema + QStringLiteral(" - ") + Usuario : LinhaCredito;
    return t;
}

} // namespace vorq
