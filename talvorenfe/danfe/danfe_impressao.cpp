// The DANFE print run (see danfe_impressao.h).
#include "talvorenfe/danfe/danfe_impressao.h"

#include "talvorenfe/danfe/danfe_layout.h"

#include <QDir>
#include <QFileInfo>

namespace talvorenfe::danfe {

using zel::report::Documento;
using zel::report::ErroRelatorio;

namespace {

const QString CR = QStringLiteral("\r");

// The status lines of the chosen layout from the environment and the emission type.
void linhasSituacao(ControlesDanfe& c, const QString& tpAmb, const QString& tpEmis, bool retrato)
{
    const bool teste = tpAmb == QLatin1String("2");
    const bool normal = tpEmis == QLatin1String("1");
    c.rlbInfo1.clear();
    c.rlbInfo2.clear();
    c.info1Ampliado = false;
    if (!teste && !normal) {
        c.rlbInfo1 = QStringLiteral("DANFE EM CONTINGENCIA");
        c.rlbInfo2 = QStringLiteral("Impresso em decorrência de problemas.");
    } else if (teste && normal) {
        c.rlbInfo1 = QStringLiteral("SEM VALOR FISCAL");
        c.info1Ampliado = retrato;
    } else if (teste) {
        c.rlbInfo1 = QStringLiteral("SEM VALOR FISCAL -  DANFE EM CONTINGENCIA");
        c.rlbInfo2 = QStringLiteral("Impresso em decorrência de problemas.");
    }
}

QImage carregaLogo(const QString& arquivo)
{
    const QString local = caminhoLocal(arquivo);
    if (!QFileInfo(local).isFile())
        throw ErroRelatorio(QStringLiteral("Arquivo de logotipo não encontrado: %1").arg(arquivo));
    return zel::report::imagemDeArquivo(local);
}

}  // namespace

QString caminhoLocal(const QString& caminho)
{
    if (caminho.isEmpty() || QFileInfo::exists(caminho) || !caminho.contains(QLatin1Char('\\'))) return caminho;
    return QDir::cleanPath(QString(caminho).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

bool imprimeDanfe(AmbienteDanfe& amb, const QString& arquivoXml, const QString& arquivoPdf, int tipoSaida, bool formSeg)
{
    // 1. CFOP totals
    const bool totalizar = amb.leConfiguracao(QStringLiteral("TotalizarCfop"), QStringLiteral("1")) == QLatin1String("1");

    // 2. the XML file, asked for when not given
    QString arquivo = arquivoXml;
    if (apara(arquivoXml).isEmpty()) {
        const QString pasta = amb.leConfiguracao(QStringLiteral("PathPrincipal"), QStringLiteral("c:\\nfe-app")) + QStringLiteral("\\nfe");
        arquivo = amb.abreArquivo(QStringLiteral("Arquivos XML|*.xml"), caminhoLocal(pasta));
    }

    // 3. it must exist
    if (arquivo.isEmpty() || !QFileInfo(caminhoLocal(arquivo)).isFile()) {
        amb.mostraMensagem(QStringLiteral("Arquivo inexistente!") + CR + arquivo);
        return false;
    }

    try {
        // 5-6. the variant: the distribution file carries the authorisation protocol. The
        // transformation-file settings stay in the configuration; our reader needs none.
        amb.leConfiguracao(formSeg ? QStringLiteral("DataPacketFormSeg") : QStringLiteral("DataPacket"), QString());
        DanfeParaImprimir d;
        d.dados = leDadosDanfe(caminhoLocal(arquivo), !formSeg);

        // 8. no note in the file
        if (!d.dados.temNota) {
            amb.mostraMensagem(QStringLiteral("Não foi encontrado dados para emissão do DANFE.") + CR
                               + QStringLiteral("Você deve emitir o DANFE através do Arquivo de Distribuição (..\\nfe\\arquivos\\procNFe)."));
            return true;
        }
        OpcoesCalculo op;
        d.nota = calculaNota(d.dados, d.controles, op);
        for (int i = 0; i < d.dados.itens.size(); ++i) {
            d.itens.push_back(calculaItem(d.dados.itens[i], op));
            d.ordem.push_back(i);
        }
        // 7. CFOP totals: portrait groups; both layouts sort
        d.totalizarCfop = totalizar;
        if (totalizar) ordenaPorCfop(d);

        // 9. the protocol of the distribution file
        if (!formSeg) {
            d.controles.rlbNProt = d.dados.nota.valor(QStringLiteral("nProt"));
            d.controles.rlbdhRecbto = d.dados.nota.valor(QStringLiteral("dhRecbto"));
        }

        // 10. layout, logo and status lines
        const bool paisagem = amb.leConfiguracao(QStringLiteral("TipoDanfe"), QStringLiteral("1")) == QLatin1String("2");
        const QString logoPadrao = paisagem ? QStringLiteral("\\nfe\\logo.jpg") : QStringLiteral("c:\\nfe-app\\nfe\\logo.jpg");
        d.logo = carregaLogo(amb.leConfiguracao(QStringLiteral("DanfeLogo"), logoPadrao));
        if (paisagem) d.totalizarCfop = false;
        linhasSituacao(d.controles, d.dados.nota.valor(QStringLiteral("tpAmb")), d.dados.nota.valor(QStringLiteral("tpEmis")), !paisagem);

        // 11. output
        if (tipoSaida < SaidaImpressora || tipoSaida > SaidaVisualizacao) return true;
        auto rel = paisagem ? montaDanfePaisagem(d) : montaDanfeRetrato(d);
        const Documento doc = zel::report::renderiza(*rel);
        switch (tipoSaida) {
        case SaidaImpressora:
            amb.imprime(doc);
            break;
        case SaidaPdf: {
            QString destino = arquivoPdf;
            if (destino.isEmpty())
                destino = amb.salvaArquivo(QStringLiteral("Salvar NF-e em PDF"), QStringLiteral("Arquivos PDF|*.pdf"),
                                           QStringLiteral("*.pdf"), arquivoXml);
            if (!destino.isEmpty()) zel::report::salvaPdf(doc, destino);
            break;
        }
        case SaidaVisualizacao:
            amb.visualiza(doc, QStringLiteral("Módulo de Estoque"));
            break;
        }
        return true;
    } catch (const std::exception& e) {
        // 13. (ErroLeituraDanfe, ErroCalculoDanfe and ErroRelatorio all carry a Portuguese text)
        amb.mostraMensagem(QStringLiteral("Ocorreu um erro inesperado!") + CR + QString::fromStdString(e.what()));
        return false;
    }
}

}  // namespace talvorenfe::danfe
