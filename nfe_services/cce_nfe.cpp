#include "nfe_services/cce_nfe.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "nfe_services/evento_nfe.h"

namespace vorq::cce {

void TDetEvento::SetxCondUso(const QString& v) { FxCondUso = v.isEmpty() ? XCONDUSO_CCE : v; }

bool TCCeNFe::GerarXML()
{
    TGerador& G = Gerador;
    G.ArquivoFormatoXML.clear();
    const QString ns = QStringLiteral("xmlns=\"") + NAMESPACE_NFE_SERVICOS + QStringLiteral("\" versao=\"") + Versao +
                       QLatin1Char('"');
    G.wGrupo(QStringLiteral("envEvento ") + ns);
    G.wCampo(tcInt, QStringLiteral("HP03"), QStringLiteral("idLote"), 1, 15, 1, idLote, QStringLiteral("Numero do Lote"));
    for (int i = 0; i < Evento.Count(); ++i) {
        TInfEvento& ev = Evento[i].InfEvento;
        ev.id = QStringLiteral("ID110110") + vorq::FiltrarChave(ev.chNFe) + QString::asprintf("%.2d", ev.nSeqEvento);
        G.wGrupo(QStringLiteral("evento ") + ns);
        G.wGrupo(QStringLiteral("infEvento Id=\"") + ev.id + QLatin1Char('"'));
        if (ev.id.size() < 54)
            G.wAlerta(QStringLiteral("HP07"), QStringLiteral("ID"), QString(),
                      QStringLiteral("ID de carta de correção inválido"));
        G.wCampo(tcInt, QStringLiteral("HP08"), QStringLiteral("cOrgao"), 1, 2, 1, ev.cOrgao, QString());
        G.wCampo(tcStr, QStringLiteral("HP09"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteParaStr(ev.tpAmb),
                 QStringLiteral("Identificação do Ambiente"));
        GerarAutorEChaveEvento(G, ev.CNPJ, ev.chNFe);
        G.wCampo(tcStr, QStringLiteral("HP13"), QStringLiteral("dhEvento"), 1, 50, 1,
                 DataHoraComFuso(ev.dhEvento, CodigoParaSiglaUF(ev.cOrgao)), QString());
        G.wCampo(tcInt, QStringLiteral("HP14"), QStringLiteral("tpEvento"), 6, 6, 1, ev.tpEvento, QString());
        G.wCampo(tcInt, QStringLiteral("HP15"), QStringLiteral("nSeqEvento"), 1, 2, 1, ev.nSeqEvento, QString());
        G.wCampo(tcStr, QStringLiteral("HP16"), QStringLiteral("verEvento"), 1, 4, 1, ev.versaoEvento, QString());
        G.wGrupo(QStringLiteral("detEvento versao=\"") + Versao + QLatin1Char('"'));
        G.wCampo(tcStr, QStringLiteral("HP19"), QStringLiteral("descEvento"), 5, 60, 1, ev.detEvento.descEvento, QString());
        G.wCampo(tcStr, QStringLiteral("HP20"), QStringLiteral("xCorrecao"), 15, 1000, 1, ev.detEvento.xCorrecao, QString());
        G.wCampo(tcStr, QStringLiteral("HP20a"), QStringLiteral("xCondUso"), 1, 5000, 1, ev.detEvento.xCondUso(), QString());
        G.wGrupo(QStringLiteral("/detEvento"));
        G.wGrupo(QStringLiteral("/infEvento"));
        G.wGrupo(QStringLiteral("/evento"));
    }
    G.wGrupo(QStringLiteral("/envEvento"));
    return G.ListaDeAlertas.isEmpty();
}

} // namespace vorq::cce
