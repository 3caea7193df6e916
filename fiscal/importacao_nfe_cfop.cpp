// The buyer's CFOP of a supplier's: the exit CFOPs of a supplier's note without a correspondence,
// and the clerk's answer about them, before the import stores anything.
#include "fiscal/importacao_nfe.h"

#include "nfe_model/nota_da_empresa.h"
#include "platform/dialogs/dialogs.h"

#include <QHash>
#include <QMap>

using zel::ui::Dialogs;

namespace zel::fiscal {

QList<CFOPSemCorrespondencia> CFOPsSemCorrespondencia(const QList<const TNFe*>& Documentos, const QString& CNPJEmpresa,
                                                     const QHash<int, CorrespondenciaCFOP>* Lidas)
{
    QMap<int, QStringList> itens;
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
            if (ok && CFOPDeSaida(cfop))
                itens[cfop] << QStringLiteral("NF-e %1, item %2").arg(nfe.Ide.nNF, 9, 10, QLatin1Char('0')).arg(i + 1);
        }
    }
    QList<int> pedir;
    for (auto it = itens.cbegin(); it != itens.cend(); ++it)
        if (!Lidas || !Lidas->contains(it.key()))
            pedir << it.key();
    const QHash<int, CorrespondenciaCFOP> lidasAgora = LerCorrespondenciasCFOP(pedir);
    // A stored correspondence that may not be applied is named as one missing, with why.
    QList<CFOPSemCorrespondencia> r;
    for (auto it = itens.cbegin(); it != itens.cend(); ++it) {
        CorrespondenciaCFOP c = Lidas && Lidas->contains(it.key()) ? Lidas->value(it.key()) : lidasAgora.value(it.key());
        c.De = it.key();
        if (!c.Valida())
            r.append({c, it.value()});
    }
    return r;
}

bool ConferirCorrespondenciasCFOP(const QList<const TNFe*>& Documentos, const TelasImportacao& Telas,
                                  const QString& CNPJEmpresa, const QHash<int, CorrespondenciaCFOP>* Lidas)
{
    // A run holding a note that is not the company's is refused later, whatever is answered here.
    for (const TNFe* d : Documentos)
        if (!RecusaNotaDeOutraEmpresa(*d, CNPJEmpresa).isEmpty())
            return true;
    QList<CFOPSemCorrespondencia> faltam = CFOPsSemCorrespondencia(Documentos, CNPJEmpresa, Lidas);
    if (faltam.isEmpty())
        return true;
    const QString texto =
        TextoCFOPsSemCorrespondencia(faltam, QStringLiteral("; sem ela, o item é escriturado com o CFOP de saída do fornecedor"));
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
        Telas.CadastrarCorrespondenciaCFOP(f.Correspondencia.De);
    faltam = CFOPsSemCorrespondencia(Documentos, CNPJEmpresa);
    if (faltam.isEmpty())
        return true;
    return seguirComOCFOPDoFornecedor(QStringLiteral("Os CFOPs abaixo continuam sem CFOP de correspondência:\r") +
                                      ListaCFOPsSemCorrespondencia(faltam));
}

} // namespace zel::fiscal
