/*
 * Prepares the tax context of an invoice and recalculates an invoice item when its product is
 * chosen. CarregarContextoTributacao reads the invoice, its participant and the general parameters
 * into one structure. SelecionarProduto moves data in a fixed path: product and price go into the
 * dataset, the dataset is copied to the item, the calculator runs, and the item is written back.
 * The stock flag comes last because it reads the CFOP from the dataset. Refusals leave by
 * exception, after a message to the user.
 */
#include "fiscal/calculo_imposto_contexto.h"

#include "fiscal/item_padrao.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"

namespace zel::fiscal {

namespace {

using db::Query;

// Covers both an invalid variant and a database NULL, so callers need not tell them apart.
bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

QString texto(const QVariant& v) { return nulo(v) ? QString() : v.toString(); }

// Never returns: it shows the reason and then throws, so the code after a call can rely on the
// refused condition being false.
void recusar(const QString& motivo)
{
    ui::Dialogs::instance().message(QStringLiteral("Mensagem do Sistema"),
                                    motivo + QStringLiteral("\rOperação não realizada."), ui::Icon::Warning,
                                    ui::BtnOk);
    throw ui::SilentAbort();
}

} // namespace

// Where a query finds no row, most fields keep the defaults of the structure. The LEFT JOIN keeps
// an invoice without a participant, whose state then reads as empty and whose indicator reads as
// 0.
ContextoTributacao CarregarContextoTributacao(int codigoNotaFiscal)
{
    ContextoTributacao c;
    Query nota(QStringLiteral("SELECT n.NFE_IDDEST, n.NFE_INDFINAL, n.NFE_TPNF, n.NFE_CFOP, p.PRT_INDICADO_IE, "
                              "p.PRT_ESTADO FROM NOTA_FISCAL n LEFT JOIN PARTICIPANTE p ON p.PRT_ID = n.NFE_PRT_ID "
                              "WHERE n.NFE_ID = :id"));
    nota.bind(QStringLiteral("id"), codigoNotaFiscal);
    nota.exec();
    if (nota.next()) {
        c.FDestinoOperacao = nota.value(0).toInt();
        c.FConsumidorFinal = nota.value(1).toInt();
        c.FTipoNotaFiscal = nota.value(2).toInt();
        // Set only when filled, because toInt would turn a NULL into 0 and hide that the invoice
        // has no CFOP.
        if (!nulo(nota.value(3)))
            c.NFE_CFOP = nota.value(3).toInt();
        c.FIndicadorIE = nota.value(4).toInt();
        c.FUFDestino = texto(nota.value(5));
    }
    Query param(QStringLiteral("SELECT PTT_CALCULAR_ICMS_UF_DEST FROM PARAMETRO_TRIBUTACAO ORDER BY PTT_ID LIMIT 1"));
    param.exec();
    if (param.next()) {
        c.FCalcularICMSUFDestino = texto(param.value(0));
        // A parameter row with a blank or NULL setting counts as "N".
        if (c.FCalcularICMSUFDestino.isEmpty())
            c.FCalcularICMSUFDestino = QStringLiteral("N");
    }
    c.FUFOrigem = texto(Query::scalar(QStringLiteral("SELECT EMP_UF FROM V_EMPRESA LIMIT 1")));
    const QVariant tipoCFOP = Query::scalar(QStringLiteral("SELECT PNF_TIPO_CFOP FROM PARAMETRO_NOTA_FISCAL LIMIT 1"));
    // The "C" default applies only to an invalid result; a NULL in a variant that is valid becomes
    // an empty text. SelecionarProduto takes the invoice's CFOP only when this is "C".
    c.FTipoNotaFiscalBuscarCFOP = tipoCFOP.isValid() ? texto(tipoCFOP) : QStringLiteral("C");
    return c;
}

// A null result converts to 0, so a product absent from the table gets a price of 0 and not an
// error.
double GetPrecoTabela(int codigoProduto, int codigoTabela)
{
    return Query::scalar(QStringLiteral("SELECT preco_venda FROM tabela_preco_itens WHERE id_produto = :p AND "
                                        "id_tabela_preco = :t LIMIT 1"),
                         {{QStringLiteral("p"), codigoProduto}, {QStringLiteral("t"), codigoTabela}})
        .toDouble();
}

// Both the product and the CFOP must say "S". A missing product, a missing CFOP or a NULL in
// either gives "N". It reads NFI_CFOP from the dataset, so it must run after that field has its
// final value.
void AtualizarIndicadorEstoque(db::DataSet& dsItem)
{
    const QString produto = texto(Query::scalar(
        QStringLiteral("SELECT f_movimenta_estoque FROM materia_prima WHERE id = :id"),
        {{QStringLiteral("id"), dsItem.value(QStringLiteral("NFI_PRD_ID"))}}));
    const QString cfop = texto(Query::scalar(QStringLiteral("SELECT ATUALIZAR_ESTOQUE FROM NF_CFOP WHERE CODIGO = :c"),
                                             {{QStringLiteral("c"), dsItem.value(QStringLiteral("NFI_CFOP"))}}));
    dsItem.setValue(QStringLiteral("NFI_ATUALIZAR_ESTOQUE"),
                    produto == QLatin1StringView("S") && cfop == QLatin1StringView("S") ? QStringLiteral("S")
                                                                                      : QStringLiteral("N"));
}

// Returns false, with nothing changed, when the item has no product yet. The calculation steps
// take no arguments and item is what gets written back, so calc must already be tied to this same
// item.
bool SelecionarProduto(db::DataSet& dsItem, ItemNotaFiscal& item, CalculoImpostoItem& calc)
{
    const QVariant produtoId = dsItem.value(QStringLiteral("NFI_PRD_ID"));
    if (nulo(produtoId))
        return false;

    Query nota(QStringLiteral("SELECT n.NFE_TPNF, n.NFE_INDFINAL, n.NFE_IDDEST, n.NFE_CFOP, p.PRT_EXTERIOR, "
                              "p.PRT_ESTADO, p.PRT_INDICADO_IE FROM NOTA_FISCAL n LEFT JOIN PARTICIPANTE p "
                              "ON p.PRT_ID = n.NFE_PRT_ID WHERE n.NFE_ID = :id"));
    nota.bind(QStringLiteral("id"), dsItem.value(QStringLiteral("NFI_NFE_ID")));
    nota.exec();
    // Without an invoice row the values fall back to 0 and empty text, which trigger neither
    // refusal below and lead to the state "EX".
    const bool temNota = nota.next();
    const int tipoNota = temNota ? nota.value(0).toInt() : 0;
    const int consumidorFinal = temNota ? nota.value(1).toInt() : 0;
    const int destino = temNota ? nota.value(2).toInt() : 0;
    const QVariant cfopNota = temNota ? nota.value(3) : QVariant();
    const QString exterior = temNota ? texto(nota.value(4)) : QString();
    const QString estado = temNota ? texto(nota.value(5)) : QString();
    const int indicadorIE = temNota ? nota.value(6).toInt() : 0;

    // Only a participant marked exactly "N" for abroad is refused for a blank state; any other
    // with a blank state is treated as "EX".
    if (exterior == QLatin1StringView("N") && estado.isEmpty())
        recusar(QStringLiteral("O Participante(Cliente/Fornecedor) está sem o estado cadastrado. Favor verificar pois "
                               "influencia na tributação."));
    const QString uf = estado.isEmpty() ? QStringLiteral("EX") : estado;
    // Applies to type 1 only, which is imported as tnfSaida below. A NULL indicator reads as 0 and
    // is therefore refused.
    if (tipoNota == 1 && indicadorIE != 1 && indicadorIE != 2 && indicadorIE != 9)
        recusar(QStringLiteral("O Participante(Cliente/Fornecedor) está sem o Indicador de IE configurado. Favor "
                               "verificar pois influencia na tributação."));

    // Product data is imported only while the dataset is being edited, and before the item is
    // copied from it, so the calculation sees the imported fields.
    if (dsItem.editing()) {
        const auto produto = LerProdutoTributacao(produtoId.toInt());
        if (produto) {
            DestinoDataSet destinoItem(dsItem);
            ImportarNFIProduto(*produto, destinoItem,
                               tipoNota == 1 ? TTipoNotaFiscal::tnfSaida : TTipoNotaFiscal::tnfEntrada, uf, destino,
                               consumidorFinal, indicadorIE, false);
        }
    }
    const QVariant tabela = dsItem.value(QStringLiteral("NFI_TBP_ID"));
    // Comes after the import so that the table price replaces any unit price set there. Both unit
    // prices receive the same amount.
    if (!nulo(tabela)) {
        const double preco = GetPrecoTabela(produtoId.toInt(), tabela.toInt());
        dsItem.setValue(QStringLiteral("NFI_VUNCOM"), preco);
        dsItem.setValue(QStringLiteral("NFI_VUNTRIB"), preco);
    }

    item = ItemDeDataSet(dsItem);
    calc.EmEdicao = dsItem.editing();
    calc.AlternarTipoTributacao();
    // The type is tested after AlternarTipoTributacao has run. Type 1 is calculated as ISSQN and
    // the others as ICMS, never both.
    if (item.NFI_TIPO_TRIBUTACAO != 1) {
        calc.AjustarRegimeTributario();
        // Other CRT values skip the sequence step, but CalcularICMSItem runs in either case.
        if (item.NFI_CRT == 1 || item.NFI_CRT == 2 || item.NFI_CRT == 3)
            calc.SequenciaICMS();
        calc.CalcularICMSItem();
    } else {
        calc.CalcularISSQN();
    }
    // PIS and COFINS follow both branches, each with its sequence step before its calculation.
    calc.SequenciaPIS();
    calc.CalcularPIS();
    calc.SequenciaCOFINS();
    calc.CalcularCOFINS();
    const ContextoTributacao& ctx = calc.Contexto();
    // The invoice's CFOP replaces the item's after the calculations, so those ran with the item's
    // own CFOP; a NULL on the invoice leaves it in place.
    if (ctx.FTipoNotaFiscalBuscarCFOP == QLatin1StringView("C") && !nulo(cfopNota))
        item.NFI_CFOP = cfopNota.toInt();
    // Writing the item back first gives the stock flag the CFOP just chosen.
    ItemParaDataSet(item, dsItem);
    AtualizarIndicadorEstoque(dsItem);
    return true;
}

} // namespace zel::fiscal
