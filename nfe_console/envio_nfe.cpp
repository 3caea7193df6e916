#include "nfe_console/envio_nfe.h"

#include "app/util_conversores.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/status_nf.h"
#include "fiscal_toolkit/layout/conversao.h"
#include "nfe_console/dm_fiscal.h"
#include "nfe_model/nfe.h"
#include "nfe_services/danfe_link.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/webservices/danfe_eventos.h"
#include "nfe_services/webservices/web_services_nfe.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

#include <QLocale>
#include <stdexcept>

using namespace vorq;

namespace {

QString DataHora(const QDateTime& d)
{
    return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

} // namespace

namespace EnvioNFe {

int IdentificadorNota(const QString& Texto)
{
    bool ok = false;
    const int id = Texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(Texto).toStdString());
    return id;
}

void Transmitir(int Identificador, QString& Chave, const OpcoesMontarNFe& Opcoes, TRespostaConsole& Resposta)
{
    if (DMPesquisaFiscal().GetNotaFiscalStatus(Identificador) != QLatin1String("A")) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("A Nota Fiscal deverá possuir Status \"Aberta\" para "
                                                            "realizar a transmissão da mesma."));
        throw zel::ui::SilentAbort();
    }
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    dm.NotaFiscalLoteValidado(Identificador);
    const QString lote = zel::texto::SomenteDigitos(QString::number(dm.GerarLote()));

    TVorqNFe& nfe = DMFiscal().VorqNFe;
    TNotasFiscais& notas = nfe.NotasFiscais();
    notas.Clear();
    TConfiguracoesNFe& cfg = nfe.ConfiguracoesNFe();
    cfg.Geral().SetModeloDF(moNFe);
    cfg.Geral().SetVersaoDF(ve310);
    cfg.Geral().SetFormaEmissao(TUtil::GetTipoEmissaoNFe(dm.GetNFTipoEmissao(Identificador)));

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
    // Printing waits until the answer is stored in the note.
    nfe.Enviar(lote, false, false, false);

    TNFeRetRecepcao& r = nfe.WebServices().Retorno();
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
                          QStringLiteral("dhRecbto: ") + DataHora(s.dhRecbto),
                          QStringLiteral("tMed: ") + QString::number(s.TMed),
                          QStringLiteral("dhRetorno: ") + DataHora(s.dhRetorno),
                          QStringLiteral("xObs: ") + s.xObs};
    r.Preenchida = true;
    return r;
}

} // namespace EnvioNFe
