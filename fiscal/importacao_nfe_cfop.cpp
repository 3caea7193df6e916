// The buyer's CFOP of a supplier's: the exit CFOPs of a supplier's note without a correspondence,
// and the clerk's answer about them, before the import stores anything.
#include "fiscal/importacao_nfe.h"

#include "nfe_model/nota_da_empresa.h"
#include "platform/dialogs/dialogs.h"

#include <QHash>
#include <QMap>

using zel::ui::Dialogs;

namespace zel::fiscal {

QList<QPair<int, QStringList>> CFOPsSemCorrespondencia(const QList<const TNFe*>& Documentos,
                                                       const QString& CNPJEmpresa, const QHash<int, int>* Lidas)
{
    QMap<int, QStringList> itens;
    QHash<int, bool> temCorrespondencia;
    for (const TNFe* documento : Documentos) {
        const TNFe& nfe = *documento;
        // A supplier's document to the company (any other is refused later).
        if (!RecusaNotaDeOutraEmpresa(nfe, CNPJEmpresa).isEmpty()
            || TipoEmissaoDocumento(nfe, CNPJEmpresa) != teEntradaProdutos)
            continue;
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            bool ok = false;
            const int cfop = nfe.Det[i].Prod.CFOP.trimmed().toInt(&ok);
            // Only an exit's CFOP needs the buyer's; a text that is not one is refused later.
            if (!ok || cfop / 1000 < 5 || cfop / 1000 > 7)
                continue;
            if (!temCorrespondencia.contains(cfop)) {
                const auto lida = Lidas ? Lidas->constFind(cfop) : QHash<int, int>::const_iterator();
                temCorrespondencia.insert(cfop, (Lidas && lida != Lidas->cend() ? *lida : GetCFOPDePara(cfop)) > 0);
            }
            if (!temCorrespondencia.value(cfop))
                itens[cfop] << QStringLiteral("NF-e %1, item %2").arg(nfe.Ide.nNF, 9, 10, QLatin1Char('0')).arg(i + 1);
        }
    }
    QList<QPair<int, QStringList>> r;
    for (auto it = itens.cbegin(); it != itens.cend(); ++it)
        r.append({it.key(), it.value()});
    return r;
}

namespace {

QString listaCFOPsSemCorrespondencia(const QList<QPair<int, QStringList>>& faltam)
{
    QStringList linhas;
    for (const auto& [cfop, itens] : faltam)
        linhas << QStringLiteral("CFOP %1: %2").arg(cfop).arg(itens.join(QStringLiteral("; ")));
    return linhas.join(QLatin1Char('\r'));
}

} // namespace

bool ConferirCorrespondenciasCFOP(const QList<const TNFe*>& Documentos, const TelasImportacao& Telas,
                                  const QString& CNPJEmpresa, const QHash<int, int>* Lidas)
{
    // A run holding a note that is not the company's is refused later, whatever is answered here.
    for (const TNFe* d : Documentos)
        if (!RecusaNotaDeOutraEmpresa(*d, CNPJEmpresa).isEmpty())
            return true;
    QList<QPair<int, QStringList>> faltam = CFOPsSemCorrespondencia(Documentos, CNPJEmpresa, Lidas);
    if (faltam.isEmpty())
        return true;
    const QString texto = QStringLiteral("Os CFOPs abaixo não possuem CFOP de correspondência para a entrada; "
                                         "sem ela, o item é escriturado com o CFOP de saída do fornecedor:\r") +
                          listaCFOPsSemCorrespondencia(faltam);
    // "Não" to going on with the supplier's CFOP ends the import: said, since a question came before.
    const auto seguirComOCFOPDoFornecedor = [](const QString& pergunta) {
        if (Dialogs::instance().confirm(pergunta + QStringLiteral("\r\rDeseja importar com o CFOP do fornecedor?"))
            == zel::ui::BtnYes)
            return true;
        Dialogs::instance().information(QStringLiteral("Nenhuma nota foi importada."));
        return false;
    };
    if (!Telas.CadastrarCorrespondenciaCFOP)
        return seguirComOCFOPDoFornecedor(texto);
    const int resposta = Dialogs::instance().confirm(
        texto + QStringLiteral("\r\rDeseja cadastrar a correspondência agora?\rSim: cadastrar; Não: importar com o "
                               "CFOP do fornecedor; Cancelar: não importar."),
        QStringLiteral("Confirmação"), zel::ui::BtnYes | zel::ui::BtnNo | zel::ui::BtnCancel, zel::ui::Icon::Question,
        zel::ui::BtnYes);
    if (resposta == zel::ui::BtnNo)
        return true;
    if (resposta != zel::ui::BtnYes) {
        Dialogs::instance().information(QStringLiteral("Nenhuma nota foi importada."));
        return false;
    }
    for (const auto& f : faltam)
        Telas.CadastrarCorrespondenciaCFOP(f.first);
    faltam = CFOPsSemCorrespondencia(Documentos, CNPJEmpresa);
    if (faltam.isEmpty())
        return true;
    return seguirComOCFOPDoFornecedor(QStringLiteral("Os CFOPs abaixo continuam sem CFOP de correspondência:\r") +
                                      listaCFOPsSemCorrespondencia(faltam));
}

} // namespace zel::fiscal
