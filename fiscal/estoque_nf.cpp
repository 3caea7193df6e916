#include "fiscal/estoque_nf.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/valores_nota.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "stock/dm_estoque.h"

#include <QTime>

using zel::db::AbrirConsulta;
using zel::db::Connection;
using zel::db::DataSet;
using zel::db::Query;

namespace zel::fiscal {

namespace {

// The quantity an item moves: its commercial quantity, times the conversion factor when the item
// converts units and the factor is above zero.
double quantidadeConvertida(const DataSet& item)
{
    const double qcom = item.value(QStringLiteral("NFI_QCOM")).toDouble();
    const QVariant unidade = item.value(QStringLiteral("NFI_UNIDADE_CONVERSAO"));
    const double fator = item.value(QStringLiteral("NFI_FATOR_CONVERSAO")).toDouble();
    if (!unidade.isNull() && fator > 0)
        return qcom * fator;
    return qcom;
}

// What one note item posts: the item's values as they count for stock.
struct ItemNota {
    int nota = 0;
    int item = 0;
    int tipoNota = 0;
    QString statusNota;
    QString numero;
    int participante = 0;
    double unitario = 0;   // item total / moved quantity
};

ItemNota lerItemNota(const DataSet& i)
{
    ItemNota r;
    r.nota = i.value(QStringLiteral("NFI_NFE_ID")).toInt();
    r.item = i.value(QStringLiteral("NFI_ID")).toInt();
    r.tipoNota = i.value(QStringLiteral("NFE_TPNF")).toInt();
    r.statusNota = i.value(QStringLiteral("NFE_STATUS")).toString();
    r.numero = i.value(QStringLiteral("NFE_NNF")).toString();
    r.participante = i.value(QStringLiteral("NFE_PRT_ID")).toInt();
    const double q = quantidadeConvertida(i);
    r.unitario = TDMManutencaoFiscal::ValorTotalItem(i) / (q == 0 ? 1.0 : q);
    return r;
}

std::unique_ptr<DataSet> itemComNota(int CodigoNotaFiscalItem, Connection& c)
{
    return AbrirConsulta(QStringLiteral("SELECT I.*, N.NFE_TPNF, N.NFE_STATUS, N.NFE_NNF, N.NFE_PRT_ID "
                                        "FROM NOTA_FISCAL_ITEM I INNER JOIN NOTA_FISCAL N ON N.NFE_ID = I.NFI_NFE_ID "
                                        "WHERE I.NFI_ID = :ID"),
                         {{QStringLiteral("ID"), CodigoNotaFiscalItem}}, &c);
}

struct LoteMov {
    QString numero;
    QDateTime vencimento, fabricacao;
    double preco = 0;
};

int baixar(int produto, const QString& tipo, const ItemNota& n, double saida, double entrada, int cor, int tamanho,
           bool composicao, const LoteMov& lote, Connection& c)
{
    TDM_Estoque& estoque = DM_Estoque();
    TMovimentoDocumento m;
    m.id_tipo = estoque.GetEstoqueTipoPrimario(tipo);
    if (m.id_tipo <= 0)
        throw zel::db::DbError(QStringLiteral("Tipo de movimento de estoque \"%1\" principal inexistente.").arg(tipo));
    m.id_produto = produto;
    m.data = QDateTime(QDate::currentDate(), QTime(0, 0));
    m.id_cliente_fornecedor = n.participante;
    const bool saindo = tipo == QLatin1String("Saida");
    // Valued from the item only once the note is authorised, and only in its own direction; a kit
    // component is valued at its cost, whatever the note.
    double unitario = 0;
    if (saindo && composicao)
        unitario = estoque.GetUltimoPrecoCusto(produto);
    else if (n.statusNota == QLatin1String("F") && n.tipoNota == (saindo ? 1 : 2))
        unitario = n.unitario;
    if (saindo) {
        m.saida_fisico = saida;
        m.saida_uni_financeiro = unitario;
        // The posted quantity's share of the value: a batch row carries its part, not the whole
        // item again, so the stock's money balance moves by the item total once.
        m.saida_financeiro = saida * unitario;
        m.nf_saida = n.numero;
    } else {
        m.entrada_fisico = entrada;
        m.entrada_uni_financeiro = unitario;
        m.entrada_financeiro = entrada * unitario;
        m.nf_entrada = n.numero;
    }
    if (!lote.numero.isEmpty()) {
        m.lote = lote.numero;
        m.lote_data_vencimento = lote.vencimento;
        m.data_fabricacao = lote.fabricacao;
        m.preco_maximo_consumidor = lote.preco;
    }
    m.ETM_NFE_ID = n.nota;
    m.ETM_NFI_ID = n.item;
    if (cor > 0)
        m.ESM_COR = cor;
    if (tamanho > 0)
        m.ESM_TAMANHO = tamanho;
    const int id = estoque.GravarMovimento(m, c);
    DMManutencaoFiscal().InserirGrade(n.item, id);
    return id;
}

QDateTime dataDe(const DataSet& ds, const char* campo)
{
    return ds.value(QString::fromLatin1(campo)).toDateTime();
}

} // namespace

std::unique_ptr<DataSet> GetNFItens(int CodigoNotaFiscal)
{
    return AbrirConsulta(QStringLiteral("SELECT I.*, N.NFE_TPNF, N.NFE_STATUS, N.NFE_NNF, N.NFE_PRT_ID, P.controlar_lote, "
                                        "%1 / (CASE WHEN COALESCE(I.NFI_QCOM, 0) = 0 THEN 1 ELSE I.NFI_QCOM END) "
                                        "AS VALOR_UNITARIO FROM NOTA_FISCAL_ITEM I "
                                        "INNER JOIN NOTA_FISCAL N ON N.NFE_ID = I.NFI_NFE_ID "
                                        "INNER JOIN materia_prima P ON P.id = I.NFI_PRD_ID "
                                        "WHERE I.NFI_NFE_ID = :ID AND I.NFI_ATUALIZAR_ESTOQUE = 'S' "
                                        "ORDER BY I.NFI_NITEM, I.NFI_ID")
                             .arg(zel::fiscal::SqlValorNota()),
                         {{QStringLiteral("ID"), CodigoNotaFiscal}});
}

std::unique_ptr<DataSet> GetNotaFiscalItemLote(int Codigo)
{
    return AbrirConsulta(QStringLiteral("SELECT NFL_ID, NFL_LOTE, NFL_QUANTIDADE, NFL_DATA_VENCIMENTO, NFL_DATA_FABRICACAO, "
                                        "NFL_PRECO_MAXIMO FROM NOTA_FISCAL_LOTE WHERE NFL_NFI_ID = :ID ORDER BY NFL_ID"),
                         {{QStringLiteral("ID"), Codigo}});
}

std::unique_ptr<DataSet> GetNotaFiscalLote(int Codigo)
{
    return AbrirConsulta(QStringLiteral("SELECT I.NFI_ID, I.NFI_QCOM, I.NFI_PRD_ID, P.nome FROM NOTA_FISCAL_ITEM I "
                                        "INNER JOIN materia_prima P ON P.id = I.NFI_PRD_ID "
                                        "WHERE I.NFI_NFE_ID = :ID AND P.controlar_lote = 'S' AND NOT EXISTS "
                                        "(SELECT 1 FROM NOTA_FISCAL_LOTE L WHERE L.NFL_NFI_ID = I.NFI_ID) "
                                        "ORDER BY I.NFI_NITEM, I.NFI_ID"),
                         {{QStringLiteral("ID"), Codigo}});
}

std::unique_ptr<DataSet> GetNotaFiscalItem(int Codigo)
{
    return AbrirConsulta(QStringLiteral("SELECT * FROM NOTA_FISCAL_ITEM WHERE NFI_ID = :ID"), {{QStringLiteral("ID"), Codigo}});
}

std::unique_ptr<DataSet> GetNotaFiscalLoteAbertos(int CodigoNotaFiscalItem, int CodigoProduto)
{
    // Per batch: what came in, what went out, and what the batch rows of open exit notes hold
    // (the item's own rows left out); batches without expiry come after the dated ones.
    return AbrirConsulta(
        QStringLiteral(
            "SELECT lote, SUM(entrada) AS entrada, SUM(saida) AS saida, SUM(reservado) AS reservado, "
            "MAX(vencimento) AS vencimento FROM ("
            " SELECT lote, COALESCE(entrada_fisico, 0) AS entrada, 0 AS saida, 0 AS reservado,"
            " lote_data_vencimento AS vencimento FROM estoque_movimento"
            " WHERE id_produto = :P1 AND COALESCE(entrada_fisico, 0) > 0"
            " UNION ALL"
            " SELECT lote, 0, COALESCE(saida_fisico, 0), 0, lote_data_vencimento FROM estoque_movimento"
            " WHERE id_produto = :P2 AND COALESCE(saida_fisico, 0) > 0"
            " UNION ALL"
            " SELECT L.NFL_LOTE, 0, 0, COALESCE(L.NFL_QUANTIDADE, 0), L.NFL_DATA_VENCIMENTO FROM NOTA_FISCAL_LOTE L"
            " INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_ID = L.NFL_NFI_ID"
            " INNER JOIN NOTA_FISCAL N ON N.NFE_ID = I.NFI_NFE_ID"
            " WHERE I.NFI_PRD_ID = :P3 AND N.NFE_STATUS = 'A' AND N.NFE_TPNF = 1 AND L.NFL_NFI_ID <> :ITEM"
            ") x WHERE lote IS NOT NULL AND lote <> '' GROUP BY lote "
            "ORDER BY MAX(vencimento) IS NULL, MAX(vencimento), lote"),
        {{QStringLiteral("P1"), CodigoProduto},
         {QStringLiteral("P2"), CodigoProduto},
         {QStringLiteral("P3"), CodigoProduto},
         {QStringLiteral("ITEM"), CodigoNotaFiscalItem}});
}

std::unique_ptr<DataSet> GetLoteDetalhes(const QString& Lote, int IdProduto)
{
    const QVariantMap p = {{QStringLiteral("LOTE"), Lote}, {QStringLiteral("PRD"), IdProduto}};
    auto q = AbrirConsulta(QStringLiteral("SELECT L.NFL_DATA_VENCIMENTO AS VENCIMENTO, L.NFL_DATA_FABRICACAO AS FABRICACAO, "
                                          "L.NFL_PRECO_MAXIMO AS PRECO FROM NOTA_FISCAL_LOTE L "
                                          "INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_ID = L.NFL_NFI_ID "
                                          "INNER JOIN NOTA_FISCAL N ON N.NFE_ID = I.NFI_NFE_ID "
                                          "WHERE N.NFE_STATUS = 'F' AND N.NFE_TPNF = 2 AND I.NFI_PRD_ID = :PRD "
                                          "AND L.NFL_LOTE = :LOTE ORDER BY L.NFL_ID LIMIT 1"),
                           p);
    if (!q->isEmpty())
        return q;
    return AbrirConsulta(QStringLiteral("SELECT lote_data_vencimento AS VENCIMENTO, data_fabricacao AS FABRICACAO, "
                                        "preco_maximo_consumidor AS PRECO FROM estoque_movimento "
                                        "WHERE id_produto = :PRD AND lote = :LOTE AND entrada_fisico > 0 "
                                        "ORDER BY id LIMIT 1"),
                         p);
}

int BaixaEstoqueItem(int id_produto, const QString& tipo, const QString& numero_nota, int id_cliefor,
                     double saida_fisico, double entrada_fisico, int IdNotaFiscal, int IdNotaFiscalItem, int Cor,
                     int Tamanho, const QString& Composicao, const QString& Lote, const QDateTime& DataVencimento,
                     const QDateTime& DataFabricacao, double Preco)
{
    Connection& c = Connection::shared();
    ItemNota n;
    auto item = itemComNota(IdNotaFiscalItem, c);
    if (!item->isEmpty())
        n = lerItemNota(*item);
    n.nota = IdNotaFiscal;
    n.item = IdNotaFiscalItem;
    n.numero = numero_nota;
    n.participante = id_cliefor;
    LoteMov l{Lote, DataVencimento, DataFabricacao, Preco};
    return baixar(id_produto, tipo, n, saida_fisico, entrada_fisico, Cor, Tamanho,
                  Composicao == QLatin1String("S"), l, c);
}

void AtualizarEstoque(int CodigoNotaFiscal)
{
    AtualizarEstoque(CodigoNotaFiscal, Connection::shared());
}

void AtualizarEstoque(int CodigoNotaFiscal, Connection& c)
{
    auto itens = GetNFItens(CodigoNotaFiscal);
    for (itens->first(); !itens->eof(); itens->next()) {
        const DataSet& i = *itens;
        const ItemNota n = lerItemNota(i);
        const double quantidade = quantidadeConvertida(i);
        const double entrada = n.tipoNota == 2 ? quantidade : 0;
        const double saida = n.tipoNota == 1 ? quantidade : 0;
        const QVariant vCor = i.value(QStringLiteral("NFI_COR"));
        const QVariant vTam = i.value(QStringLiteral("NFI_TAMANHO"));
        const int cor = vCor.isNull() ? -1 : vCor.toInt();
        const int tamanho = vTam.isNull() ? -1 : vTam.toInt();
        const QString tipo = n.tipoNota == 1 ? QStringLiteral("Saida") : QStringLiteral("Entrada");
        const int produto = i.value(QStringLiteral("NFI_PRD_ID")).toInt();

        if (i.value(QStringLiteral("controlar_lote")).toString() != QLatin1String("S")) {
            baixar(produto, tipo, n, saida, entrada, cor, tamanho, false, LoteMov{}, c);
        } else {
            // One row per batch, each with the batch's own quantity as written on the note.
            auto lotes = AbrirConsulta(QStringLiteral("SELECT NFL_LOTE, NFL_QUANTIDADE, NFL_DATA_VENCIMENTO, "
                                                      "NFL_DATA_FABRICACAO, NFL_PRECO_MAXIMO FROM NOTA_FISCAL_LOTE "
                                                      "WHERE NFL_NFI_ID = :ID ORDER BY NFL_ID"),
                                       {{QStringLiteral("ID"), n.item}}, &c);
            for (lotes->first(); !lotes->eof(); lotes->next()) {
                const double q = lotes->value(QStringLiteral("NFL_QUANTIDADE")).toDouble();
                LoteMov l{lotes->value(QStringLiteral("NFL_LOTE")).toString(), dataDe(*lotes, "NFL_DATA_VENCIMENTO"),
                       dataDe(*lotes, "NFL_DATA_FABRICACAO"), lotes->value(QStringLiteral("NFL_PRECO_MAXIMO")).toDouble()};
                baixar(produto, tipo, n, n.tipoNota == 1 ? q : 0, n.tipoNota == 1 ? 0 : q, cor, tamanho, false, l, c);
            }
        }

        if (n.tipoNota == 1) {
            auto kit = AbrirConsulta(QStringLiteral("SELECT produto_filho_id, produto_quantidade FROM MATERIA_PRIMA_COMPOSICAO "
                                                    "WHERE produto_pai_id = :PAI ORDER BY id"),
                                     {{QStringLiteral("PAI"), produto}}, &c);
            for (kit->first(); !kit->eof(); kit->next())
                baixar(kit->value(QStringLiteral("produto_filho_id")).toInt(), QStringLiteral("Saida"), n,
                       saida * kit->value(QStringLiteral("produto_quantidade")).toDouble(), 0, cor, tamanho, true,
                       LoteMov{}, c);
        }
    }
}

void GerarLoteNotaFiscal(int CodigoNotaFiscal)
{
    auto itens = GetNotaFiscalLote(CodigoNotaFiscal);
    for (itens->first(); !itens->eof(); itens->next())
        GerarLoteNotaFiscalItem(itens->value(QStringLiteral("NFI_ID")).toInt(),
                                itens->value(QStringLiteral("NFI_QCOM")).toDouble(), false);
}

void GerarLoteNotaFiscalItem(int CodigoNotaFiscalItem, double Quantidade, bool Transacao)
{
    auto corpo = [&] {
        auto item = GetNotaFiscalItem(CodigoNotaFiscalItem);
        if (item->isEmpty())
            return;
        if (Quantidade <= 0)
            return;
        const int produto = item->value(QStringLiteral("NFI_PRD_ID")).toInt();
        auto lotes = GetNotaFiscalLoteAbertos(CodigoNotaFiscalItem, produto);
        double alocado = 0;
        for (lotes->first(); !lotes->eof(); lotes->next()) {
            const double disponivel = lotes->value(QStringLiteral("entrada")).toDouble() -
                                      lotes->value(QStringLiteral("saida")).toDouble() -
                                      lotes->value(QStringLiteral("reservado")).toDouble();
            if (disponivel <= 0)
                continue;
            const double restante = Quantidade - alocado;
            const QString numero = lotes->value(QStringLiteral("lote")).toString();
            auto det = GetLoteDetalhes(numero, produto);
            const QDateTime venc = det->isEmpty() ? QDateTime() : dataDe(*det, "VENCIMENTO");
            const QDateTime fab = det->isEmpty() ? QDateTime() : dataDe(*det, "FABRICACAO");
            const double preco = det->isEmpty() ? 0 : det->value(QStringLiteral("PRECO")).toDouble();
            if (restante <= disponivel) {
                DMManutencaoFiscal().InserirNotaFiscalItemLote(CodigoNotaFiscalItem, numero, restante, venc, fab, preco);
                return;
            }
            DMManutencaoFiscal().InserirNotaFiscalItemLote(CodigoNotaFiscalItem, numero, disponivel, venc, fab, preco);
            alocado += disponivel;
        }
    };
    if (!Transacao) {
        corpo();
        return;
    }
    Connection& c = Connection::shared();
    try {
        zel::db::runUnit(c, corpo);
    } catch (const zel::ui::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Não foi possível atualizar a geração do lote de envio. Motivo: ") +
                                             QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
}

} // namespace zel::fiscal
