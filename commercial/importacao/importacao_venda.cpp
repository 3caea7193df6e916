/*
 * Turns chosen rows of a sales order into items of an invoice note. The caller reads the rows with
 * ItensSelecionados and passes them to ImportarItens, which checks them, settles the grid cells
 * and then writes inside one database unit. The writing functions come from a shared GravacaoNota,
 * so InstalarGravacaoNota has to run before an import of type tnfNF. Each refusal shows its own
 * message and then throws SilentAbort.
 */
#include "commercial/importacao/importacao_venda.h"

#include "commercial/pedido/dm_manutencao_comercial.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

using zel::db::DataSet;
using zel::db::Query;

namespace importacao {

namespace {

zel::ui::Dialogs& dlg()
{
    return zel::ui::Dialogs::instance();
}

// The static is built on the first call, so installing the functions does not depend on the order
// in which source files are initialised. Until then the functions are empty.
GravacaoNota& gravacao()
{
    static GravacaoNota g;
    return g;
}

// Three of the four functions are required. GerarLoteNotaFiscal may stay empty, and ImportarItens
// tests it before calling it.
const GravacaoNota& gravacaoInstalada()
{
    const GravacaoNota& g = gravacao();
    if (!g.InserirNF || !g.InserirNFItens || !g.TipoNFParametros)
        throw zel::db::DbError(QStringLiteral("A gravação de Notas Fiscais não está disponível."));
    return g;
}

double somaGrade(DataSet& g, int item)
{
    double s = 0;
    for (int i = 0; i < g.recordCount(); ++i)
        if (g.valueAt(i, QStringLiteral("CodigoItem")).toInt() == item)
            s += g.valueAt(i, QStringLiteral("Quantidade")).toDouble();
    return s;
}

// A row with quantity 0 counts as a grid too, so an item the user zeroed is not refilled with the
// default cells.
bool temGrade(DataSet& g, int item)
{
    for (int i = 0; i < g.recordCount(); ++i)
        if (g.valueAt(i, QStringLiteral("CodigoItem")).toInt() == item)
            return true;
    return false;
}

// CarregarGradePadrao: the cells left to invoice of the item.
void carregarGradePadrao(DataSet& g, int item)
{
    // The key is VNI_ID, not the item number VNI_ITEM. The rows go into the caller's dataset and
    // stay there if the import is then refused, so temGrade finds them on the next attempt.
    auto resto = DMManutencaoComercial().GetVendaItemGradeImportarDefault(item);
    for (int i = 0; i < resto->recordCount(); ++i) {
        g.append();
        g.setValue(QStringLiteral("CodigoItem"), item);
        g.setValue(QStringLiteral("Linha"), resto->valueAt(i, QStringLiteral("Linha")));
        g.setValue(QStringLiteral("Coluna"), resto->valueAt(i, QStringLiteral("Coluna")));
        g.setValue(QStringLiteral("Quantidade"), resto->valueAt(i, QStringLiteral("Quantidade")));
        g.post();
    }
}

QString fmt2(double v)
{
    return zel::texto::TextoNumero(v, 2);
}

} // namespace

// linhas holds row indexes of itens. Rows with VNI_ITEM 3, 1 and 2 come out as 1, 2, 3, and equal
// numbers keep the order of linhas.
QList<ItemSelecionado> ItensSelecionados(DataSet& itens, const QList<int>& linhas)
{
    QList<ItemSelecionado> r;
    for (int l : linhas) {
        ItemSelecionado s;
        s.VNI_ID = itens.valueAt(l, QStringLiteral("VNI_ID")).toInt();
        s.VNI_ITEM = itens.valueAt(l, QStringLiteral("VNI_ITEM")).toInt();
        s.PTR_TIPO_TRIBUTACAO = itens.valueAt(l, QStringLiteral("PTR_TIPO_TRIBUTACAO")).toInt();
        s.PTR_NOME = itens.valueAt(l, QStringLiteral("PTR_NOME")).toString();
        s.PTR_UTILIZAR_GRADE = itens.valueAt(l, QStringLiteral("PTR_UTILIZAR_GRADE")).toString();
        s.VNI_QUANTIDADE = itens.valueAt(l, QStringLiteral("VNI_QUANTIDADE")).toDouble();
        r << s;
    }
    // The note items follow the order's item numbers, whatever order the grid shows.
    std::stable_sort(r.begin(), r.end(),
                     [](const ItemSelecionado& a, const ItemSelecionado& b) { return a.VNI_ITEM < b.VNI_ITEM; });
    return r;
}

void InstalarGravacaoNota(GravacaoNota g) { gravacao() = std::move(g); }

bool ImportarItens(Importacao& imp, int codigoVenda, const QString& estadoCliente, const QList<ItemSelecionado>& itens,
                   DataSet& gradeImportar)
{
    // For tnfNFS, a single item with PTR_TIPO_TRIBUTACAO 0 refuses the whole selection. An empty
    // list passes this loop and is caught by the next check.
    if (imp.FTipoNF == TTipoNF::tnfNFS)
        for (const auto& i : itens)
            if (i.PTR_TIPO_TRIBUTACAO == 0) {
                dlg().warning(QStringLiteral("É necessário selecionar um item da venda que refere-se ao ISSQN."));
                throw zel::ui::SilentAbort();
            }
    if (itens.isEmpty()) {
        dlg().message(QStringLiteral("Mensagem do Sistema"),
                      QStringLiteral("É necessário selecionar um item do pedido para que seja importado para a Nota "
                                     "Fiscal. "),
                      zel::ui::Icon::Warning, zel::ui::BtnOk);
        throw zel::ui::SilentAbort();
    }
    if (estadoCliente.trimmed().isEmpty()) {
        dlg().message(QStringLiteral("Mensagem do Sistema"),
                      QStringLiteral("O Cliente está sem o estado cadastrado. Favor verificar pois influencia na "
                                     "tributação.\rOperação não realizada."),
                      zel::ui::Icon::Warning, zel::ui::BtnOk);
        throw zel::ui::SilentAbort();
    }
    // ConferirGradesImportacao.
    QString problemas;
    // Problems are gathered over all items before refusing, so one message lists every item to
    // correct.
    for (const auto& i : itens) {
        if (i.PTR_UTILIZAR_GRADE != QLatin1String("S"))
            continue;
        // Only an item without a single row gets the default cells. A partly filled grid is kept
        // as it is and has to add up by itself.
        if (!temGrade(gradeImportar, i.VNI_ID))
            carregarGradePadrao(gradeImportar, i.VNI_ID);
        // With 10 to import and cells of 4 and 5, soma is 9 and the item is reported. The
        // tolerance lets through rounding such as 0.1 + 0.2 against 0.3.
        const double soma = somaGrade(gradeImportar, i.VNI_ID);
        if (std::fabs(soma - i.VNI_QUANTIDADE) > 1e-9)
            problemas += QStringLiteral("Item: ") + QStringLiteral("%1").arg(i.VNI_ITEM, 6, 10, QLatin1Char('0')) +
                         QStringLiteral(" - ") + i.PTR_NOME + QStringLiteral(" - Quantidade a importar: [") +
                         fmt2(i.VNI_QUANTIDADE) + QStringLiteral("]") + QStringLiteral(" - Quantidade na grade: [") +
                         fmt2(soma) + QStringLiteral("]") + QLatin1Char('\r');
    }
    if (!problemas.isEmpty()) {
        dlg().information(QStringLiteral("Foram encontrados alguns problemas na definição da grade de alguns itens. "
                                         "Favor verificar: \r") +
                          problemas);
        throw zel::ui::SilentAbort();
    }
    // The id stays in a local until the unit has ended, so a failed write leaves imp unchanged.
    int nota = imp.FCodigoNotaFiscal;
    try {
        zel::db::runUnit(zel::db::Connection::shared(), [&] {
            if (imp.FTipoNF == TTipoNF::tnfNF) {
                const GravacaoNota& g = gravacaoInstalada();
                // The items take the direction of the NF parameters, as a new note does.
                const int tpnf = g.TipoNFParametros(codigoVenda);
                // With a participant already set, the items join the note in imp.FCodigoNotaFiscal
                // instead of a new one.
                if (imp.FCodigoParticipante < 1)
                    nota = g.InserirNF(codigoVenda, int(itens.size()));
                g.InserirNFItens(nota, itens, tpnf, gradeImportar);
            }
            // Runs after the items are written and in the same unit, so the order statuses and the
            // note items are stored or undone together.
            DMManutencaoComercial().AtualizarStatusVendaEItensPorVenda(codigoVenda, false);
        });
    } catch (const zel::ui::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        dlg().warning(QStringLiteral("Não foi possível importar o item da Venda/Pedido para a Nota Fiscal. Motivo: ") +
                      QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
    // The unit is over here, so a failure while allocating batches no longer undoes the note, and
    // the caller already has its id.
    imp.FCodigoNotaFiscal = nota;
    // The batches are allocated once the note is stored (a failure there is shown on its own).
    if (imp.FTipoNF == TTipoNF::tnfNF && gravacao().GerarLoteNotaFiscal)
        gravacao().GerarLoteNotaFiscal(nota);
    dlg().information(QStringLiteral("Venda/Pedido importado para a Nota Fiscal com sucesso!"));
    return true;
}

} // namespace importacao
