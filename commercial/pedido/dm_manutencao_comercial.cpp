#include "commercial/pedido/dm_manutencao_comercial.h"

#include "app/util_sequencias.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"
#include "registrations/parties/participante.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

using zel::db::AbrirConsulta;
using zel::db::DataSet;
using zel::db::NovaCadeia;
using zel::db::FieldType;
using zel::db::Query;

namespace {

// Quantity of one note item counted towards its order item: the commercial quantity when the
// commercial unit differs from the conversion unit, else times the conversion factor (a null
// conversion unit makes the comparison not true, so the factor applies).
const char* const kQtdConvertida =
    "(CASE WHEN n.NFI_UCOM <> n.NFI_UNIDADE_CONVERSAO THEN COALESCE(n.NFI_QCOM, 0) "
    "ELSE COALESCE(n.NFI_QCOM, 0) * COALESCE(n.NFI_FATOR_CONVERSAO, 1) END)";

// Quantities are compared at six places so that sums of typed decimals (0.1 + 0.2) are not
// taken for more than their total.
QString faturadoItem(const QString& idItem)
{
    return QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM NOTA_FISCAL_ITEM n WHERE n.NFI_VNI_ID = %2)")
        .arg(QLatin1String(kQtdConvertida), idItem);
}

// What the status rule sets on an order item, and on an order.
QString statusItens()
{
    const QString fat = faturadoItem(QStringLiteral("VENDA_ITEM.VNI_ID"));
    return QStringLiteral(
               "VNI_TIPO = CASE "
               "WHEN VNI_TIPO = 'C' AND EXISTS (SELECT 1 FROM VENDA v WHERE v.VND_ID = VENDA_ITEM.VNI_VND_ID "
               "AND v.VND_TIPO = 'C') THEN 'C' "
               "WHEN ROUND(%1, 6) = 0 THEN 'A' "
               "WHEN ROUND(COALESCE(VNI_QUANTIDADE, 0), 6) > ROUND(%1, 6) THEN 'P' ELSE 'F' END, "
               "VNI_QUANTIDADE_FATURADA = %1")
        .arg(fat);
}

QString statusVenda()
{
    const QString q = QStringLiteral(
        "(SELECT COALESCE(SUM(vi.VNI_QUANTIDADE), 0) FROM VENDA_ITEM vi WHERE vi.VNI_VND_ID = VENDA.VND_ID)");
    const QString i = QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM NOTA_FISCAL_ITEM n "
                                     "INNER JOIN VENDA_ITEM vi ON vi.VNI_ID = n.NFI_VNI_ID "
                                     "WHERE vi.VNI_VND_ID = VENDA.VND_ID)")
                          .arg(QLatin1String(kQtdConvertida));
    return QStringLiteral("VND_TIPO = CASE WHEN VND_TIPO = 'C' THEN 'C' "
                          "WHEN ROUND(%2, 6) = 0 THEN 'A' WHEN ROUND(%1, 6) > ROUND(%2, 6) THEN 'P' "
                          "ELSE 'F' END")
        .arg(q, i);
}

QString sqlStatusItens(const QString& condicao)
{
    return QStringLiteral("UPDATE VENDA_ITEM SET %1 WHERE %2").arg(statusItens(), condicao);
}

QString sqlStatusVenda(const QString& condicao)
{
    return QStringLiteral("UPDATE VENDA SET %1 WHERE %2").arg(statusVenda(), condicao);
}

// The order and its items in one statement. Neither side reads what the other sets (an order's
// status counts the items' quantities and the notes' items; an item reads only whether the order
// is cancelled, which the order keeps), so both are what the two statements above make. An order
// without items still gets its own.
QString sqlStatusVendaEItens()
{
    return QStringLiteral("UPDATE VENDA LEFT JOIN VENDA_ITEM ON VENDA_ITEM.VNI_VND_ID = VENDA.VND_ID SET %1, %2 "
                          "WHERE VENDA.VND_ID = ?")
        .arg(statusVenda(), statusItens());
}

// A status update of one order or item: kept prepared on the session (every import and note save
// runs them), one round trip.
void executarStatus(const QString& sql, int codigo)
{
    Query::executePrepared(sql, {codigo}, zel::db::Connection::shared());
}

// A key from its named sequence; a missing sequence row must never become a key.
int chaveDe(const QString& sequencia)
{
    const int v = TUtil::GetSequence(sequencia, true);
    if (v <= 0)
        throw zel::db::DbError(QStringLiteral("Sequência %1 inexistente.").arg(sequencia));
    return v;
}

std::unique_ptr<TDMManutencaoComercial>& instancia()
{
    static std::unique_ptr<TDMManutencaoComercial> dm;
    return dm;
}

} // namespace

QString TDMManutencaoComercial::SqlPedido()
{
    return QStringLiteral(
        "SELECT v.*, c.nome AS nome_cliente, c.cnpj_cpf AS cnpf_cpf_cliente, t.nome AS nome_transportadora, "
        "cp.CDP_DESCRICAO AS descricao_condicao, cl.CLO_DESCRICAO AS descricao_classificacao, "
        "f.nome AS nome_vendedor FROM VENDA v "
        "INNER JOIN clientes_fornecedores_colaboradores c ON c.id = v.VND_PRT_CLIENTE_ID "
        "LEFT JOIN transportadoras t ON t.codigo = v.VND_PRT_TRANSPORTADORA_ID "
        "LEFT JOIN CONDICAO_PAGAMENTO cp ON cp.CDP_ID = v.VND_CDP_ID "
        "LEFT JOIN CLASSIFICACAO_ORC_VENDA cl ON cl.CLO_ID = v.VND_CLO_ID "
        "LEFT JOIN clientes_fornecedores_colaboradores f ON f.id = v.VND_FUN_ID ");
}

QString TDMManutencaoComercial::SqlVendaImportar()
{
    // Plain note quantities here (no unit conversion), as the import list has always counted.
    return QStringLiteral(
        "SELECT v.VND_ID, v.VND_NUMERO, v.VND_NUMERO_CLIENTE, v.VND_CDP_ID, cp.CDP_DESCRICAO, v.VND_FUN_ID, "
        "f.PRT_NOME AS FUN_NOME, v.VND_PRT_CLIENTE_ID, c.PRT_NOME AS NOME_CLIENTE, "
        "c.PRT_ESTADO AS ESTADO_CLIENTE, v.VND_PRT_TRANSPORTADORA_ID, t.nome AS NOME_TRANSPORTADORA, "
        "v.VND_CLO_ID, cl.CLO_DESCRICAO, "
        "CASE v.VND_TIPO WHEN 'A' THEN 'ABERTO' WHEN 'P' THEN 'PARCIALMENTE' ELSE 'FECHADO' END AS VND_TIPO, "
        "CASE WHEN v.VND_ENVIADO = 'S' THEN 'SIM' ELSE 'NAO' END AS VND_ENVIADO, "
        "v.VND_DATA_CADASTRO, v.VND_DATA_VALIDADE, v.VND_DATA_ENTREGA, "
        "CASE v.VND_TIPO_FRETE WHEN 0 THEN '0 - POR CONTA DO EMITENTE' "
        "WHEN 1 THEN '1 - POR CONTA DO DESTINATÁRIO/REMETENTE' WHEN 2 THEN '2 - POR CONTA DE TERCEIROS' "
        "ELSE '9 - SEM FRETE' END AS VND_TIPO_FRETE, "
        "v.VND_CRIADO_POR, v.VND_CRIADO_EM, v.VND_ALTERADO_POR, v.VND_ALTERADO_EM, "
        "1 AS VND_PRR_ID_COMPRADOR, '' AS PRR_NOME "
        "FROM VENDA v INNER JOIN PARTICIPANTE c ON c.PRT_ID = v.VND_PRT_CLIENTE_ID "
        "LEFT JOIN PARTICIPANTE f ON f.PRT_ID = v.VND_FUN_ID "
        "LEFT JOIN transportadoras t ON t.codigo = v.VND_PRT_TRANSPORTADORA_ID "
        "LEFT JOIN CONDICAO_PAGAMENTO cp ON cp.CDP_ID = v.VND_CDP_ID "
        "LEFT JOIN CLASSIFICACAO_ORC_VENDA cl ON cl.CLO_ID = v.VND_CLO_ID "
        "WHERE (SELECT COALESCE(SUM(vi.VNI_QUANTIDADE), 0) FROM VENDA_ITEM vi WHERE vi.VNI_VND_ID = v.VND_ID) > "
        "(SELECT COALESCE(SUM(n.NFI_QCOM), 0) FROM NOTA_FISCAL_ITEM n INNER JOIN VENDA_ITEM vi "
        "ON vi.VNI_ID = n.NFI_VNI_ID WHERE vi.VNI_VND_ID = v.VND_ID) ");
}

TDMManutencaoComercial::TDMManutencaoComercial(QObject* parent) : QObject(parent)
{
    cdsClassificacao = NovaCadeia(this, QStringLiteral("SELECT * FROM CLASSIFICACAO_ORC_VENDA ORDER BY CLO_ID"),
                              QStringLiteral("CLASSIFICACAO_ORC_VENDA"), {QStringLiteral("CLO_ID")});
    cdsClassificacao->beforePost = [](DataSet& ds) {
        if (ds.field(QStringLiteral("CLO_ID")).isNull())
            ds.setValue(QStringLiteral("CLO_ID"), chaveDe(QStringLiteral("GEN_CLASSIFICACAO_ORC_VENDA_ID")));
    };
    cdsCondicao = NovaCadeia(this, QStringLiteral("SELECT * FROM CONDICAO_PAGAMENTO ORDER BY CDP_ID"),
                         QStringLiteral("CONDICAO_PAGAMENTO"), {QStringLiteral("CDP_ID")});
    cdsCondicao->beforePost = [](DataSet& ds) {
        if (ds.field(QStringLiteral("CDP_ID")).isNull())
            ds.setValue(QStringLiteral("CDP_ID"), chaveDe(QStringLiteral("GEN_CONDICAO_PAGAMENTO_ID")));
    };

    cdsPedido = NovaCadeia(this, SqlPedido() + QStringLiteral(" ORDER BY VND_NUMERO"), QStringLiteral("VENDA"),
                       {QStringLiteral("VND_ID")});
    cdsPedido->addField(QStringLiteral("VND_TIPO_DESCRICAO"), FieldType::String, 25, QStringLiteral("Situação"))
        .setCalculated(true);
    cdsPedido->onCalcFields = [](DataSet& ds) {
        ds.setValue(QStringLiteral("VND_TIPO_DESCRICAO"),
                    DescricaoStatusVenda(ds.value(QStringLiteral("VND_TIPO")).toString()));
    };
    cdsPedido->afterInsert = [](DataSet& ds) {
        ds.setValue(QStringLiteral("VND_TIPO"), QStringLiteral("A"));
        ds.setValue(QStringLiteral("VND_DATA_CADASTRO"), QDate::currentDate());
        ds.setValue(QStringLiteral("VND_CONDICIONAL"), QStringLiteral("N"));
    };
    cdsPedido->beforePost = [](DataSet& ds) {
        if (ds.field(QStringLiteral("VND_ID")).isNull())
            ds.setValue(QStringLiteral("VND_ID"), chaveDe(QStringLiteral("GEN_VENDA_ID")));
        if (ds.field(QStringLiteral("VND_NUMERO")).isNull() || ds.value(QStringLiteral("VND_NUMERO")).toString().isEmpty())
            ds.setValue(QStringLiteral("VND_NUMERO"), NovoNumeroVenda());
    };

    cdsPedidoItem = NovaCadeia(this,
                           QStringLiteral("SELECT vi.*, m.codigo, m.nome, m.uni_medida, m.PTR_UTILIZAR_GRADE "
                                          "FROM VENDA_ITEM vi INNER JOIN MATERIA_PRIMA m ON m.id = vi.VNI_PTR_ID "
                                          "WHERE vi.VNI_VND_ID = :VNI_VND_ID ORDER BY vi.VNI_ITEM"),
                           QStringLiteral("VENDA_ITEM"), {QStringLiteral("VNI_ID")});
    cdsPedidoItem->setParam(QStringLiteral("VNI_VND_ID"), 0);
    cdsPedidoItem->addField(QStringLiteral("VNI_TIPO_DESCRICAO"), FieldType::String, 25, QStringLiteral("Status"))
        .setCalculated(true);
    cdsPedidoItem->onCalcFields = [](DataSet& ds) {
        ds.setValue(QStringLiteral("VNI_TIPO_DESCRICAO"),
                    DescricaoStatusItem(ds.value(QStringLiteral("VNI_TIPO")).toString()));
    };
    cdsPedidoItem->afterInsert = [this](DataSet& ds) {
        ds.setValue(QStringLiteral("VNI_VND_ID"), cdsPedido->value(QStringLiteral("VND_ID")));
        ds.setValue(QStringLiteral("VNI_TIPO"), QStringLiteral("A"));
    };
    cdsPedidoItem->beforePost = [this](DataSet& ds) {
        if (ds.field(QStringLiteral("VNI_ID")).isNull())
            ds.setValue(QStringLiteral("VNI_ID"), chaveDe(QStringLiteral("GEN_VENDA_ITEM_ID")));
        if (ds.field(QStringLiteral("VNI_ITEM")).isNull())
            ds.setValue(QStringLiteral("VNI_ITEM"), GetNovoItemVenda(ds.value(QStringLiteral("VNI_VND_ID")).toInt()));
    };

    CDS_TabelaPreco = NovaCadeia(this, QStringLiteral("SELECT id, nome, descricao, data_inicio, data_fim FROM tabela_preco "
                                                  "WHERE data_inicio <= NOW() AND data_fim >= NOW() ORDER BY nome"));

    cdsVendaImportar = NovaCadeia(this, SqlVendaImportar());
    cdsVendaItemImportar = NovaCadeia(
        this,
        QStringLiteral(
            "SELECT vi.VNI_ID, vi.VNI_VOI_ID, vi.VNI_ITEM, vi.VNI_VND_ID, vi.VNI_PTR_ID, m.codigo AS PTR_CODIGO_INTERNO, "
            "m.PTR_UTILIZAR_GRADE, m.ptr_grd_id AS PTR_GRD_ID, m.nome AS PTR_NOME, m.uni_medida AS PTR_ID_UNIDADE_PRODUTO, "
            "COALESCE(vi.VNI_QUANTIDADE, 0) - (SELECT COALESCE(SUM(n.NFI_QCOM), 0) FROM NOTA_FISCAL_ITEM n "
            "WHERE n.NFI_VNI_ID = vi.VNI_ID) AS VNI_QUANTIDADE, "
            "vi.VNI_VALOR_UNITARIO, vi.VNI_DESCONTO, vi.VNI_ACRESCIMO, vi.VNI_PERCENTUAL_ICMS, vi.VNI_PERCENTUAL_IPI, "
            "vi.VNI_PERCENTUAL_ICMS_ST, vi.VNI_FRETE, vi.VNI_SEGURO, vi.VNI_OUTROS, vi.VNI_TOTAL_ITEM, "
            "vi.VNI_DATA_ENTREGA, vi.VNI_OBSERVACAO, vi.VNI_CRIADO_POR, vi.VNI_CRIADO_EM, vi.VNI_ALTERADO_POR, "
            "vi.VNI_ALTERADO_EM, m.PTR_TIPO_TRIBUTACAO FROM VENDA_ITEM vi "
            "INNER JOIN MATERIA_PRIMA m ON m.id = vi.VNI_PTR_ID "
            "WHERE vi.VNI_VND_ID = :VNI_VND_ID AND vi.VNI_TIPO IN ('A', 'P') ORDER BY vi.VNI_ITEM"));
    cdsVendaItemImportar->setParam(QStringLiteral("VNI_VND_ID"), 0);

    cdsVendaItemGrade = new DataSet(this);
    cdsVendaItemGrade->addField(QStringLiteral("Linha"), FieldType::Integer);
    cdsVendaItemGrade->addField(QStringLiteral("Coluna"), FieldType::Integer);
    cdsVendaItemGrade->addField(QStringLiteral("Quantidade"), FieldType::Float);
    cdsVendaItemGrade->createDataSet();

    cdsVendaItemGradeImportar = new DataSet(this);
    cdsVendaItemGradeImportar->addField(QStringLiteral("CodigoItem"), FieldType::Integer);
    cdsVendaItemGradeImportar->addField(QStringLiteral("Linha"), FieldType::Integer);
    cdsVendaItemGradeImportar->addField(QStringLiteral("Coluna"), FieldType::Integer);
    cdsVendaItemGradeImportar->addField(QStringLiteral("Quantidade"), FieldType::Float);
    cdsVendaItemGradeImportar->createDataSet();
}

TDMManutencaoComercial::~TDMManutencaoComercial() = default;

QString TDMManutencaoComercial::NovoNumeroVenda()
{
    // One atomic statement per number: two users saving at once never get the same number.
    return QStringLiteral("%1").arg(chaveDe(QStringLiteral("GEN_VENDA_NUMERO")), 6, 10, QLatin1Char('0'));
}

QString TDMManutencaoComercial::DescricaoStatusVenda(const QString& codigo)
{
    if (codigo == QLatin1String("A"))
        return QStringLiteral("Aberto");
    if (codigo == QLatin1String("P"))
        return QStringLiteral("Parcialmente");
    if (codigo == QLatin1String("F"))
        return QStringLiteral("Baixado");
    return QStringLiteral("Cancelado");
}

QString TDMManutencaoComercial::DescricaoStatusItem(const QString& codigo)
{
    const QString c = codigo.trimmed().left(1);
    if (c == QLatin1String("A"))
        return QStringLiteral("Aberto");
    if (c == QLatin1String("P"))
        return QStringLiteral("Parcialmente");
    if (c == QLatin1String("F"))
        return QStringLiteral("Fechado");
    return QStringLiteral("Cancelado");
}

QString TDMManutencaoComercial::DescricaoTipoFrete(int modo)
{
    switch (modo) {
    case 0: return QStringLiteral("0 - Por conta do emitente");
    case 1: return QStringLiteral("1 - Por conta do destinatário/remetente");
    case 2: return QStringLiteral("2 - Por conta de terceiros");
    default: return QStringLiteral("9 - Sem frete");
    }
}

bool TDMManutencaoComercial::rodarStatus(const std::function<void()>& corpo, bool Transacao, const QString& motivo)
{
    auto& c = zel::db::Connection::shared();
    if (!Transacao) {
        try {
            corpo();
        } catch (const std::exception& e) {
            if (zel::db::ehRepetidoPelaUnidade(c, e))
                throw;
            throw zel::db::DbError(motivo + QString::fromUtf8(e.what()));
        }
        return true;
    }
    try {
        zel::db::runUnit(c, corpo);
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().warning(motivo + QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
    return true;
}

bool TDMManutencaoComercial::AtualizarStatusVendaItemPorVenda(int CodigoVenda, bool Transacao)
{
    return rodarStatus(
        [&] { executarStatus(sqlStatusItens(QStringLiteral("VNI_VND_ID = ?")), CodigoVenda); },
        Transacao, QStringLiteral("Não foi possível atualizar o status do item da venda. Motivo: "));
}

bool TDMManutencaoComercial::AtualizarStatusVendaItemPorVendaItem(int CodigoVendaItem, bool Transacao)
{
    return rodarStatus(
        [&] {
            executarStatus(sqlStatusItens(QStringLiteral("VNI_ID = ?")), CodigoVendaItem);
        },
        Transacao, QStringLiteral("Não foi possível atualizar o status do item da venda. Motivo: "));
}

bool TDMManutencaoComercial::AtualizarStatusVendaPorVenda(int CodigoVenda, bool Transacao)
{
    return rodarStatus(
        [&] { executarStatus(sqlStatusVenda(QStringLiteral("VND_ID = ?")), CodigoVenda); },
        Transacao, QStringLiteral("Não foi possível atualizar o status da venda. Motivo: "));
}

bool TDMManutencaoComercial::AtualizarStatusVendaEItensPorVenda(int CodigoVenda, bool Transacao)
{
    return rodarStatus([&] { executarStatus(sqlStatusVendaEItens(), CodigoVenda); }, Transacao,
                       QStringLiteral("Não foi possível atualizar o status da venda. Motivo: "));
}

bool TDMManutencaoComercial::AtualizarStatusVendaPorVendaItem(int CodigoVendaItem, bool Transacao)
{
    return rodarStatus(
        [&] {
            Query::execute(sqlStatusVenda(QStringLiteral("VND_ID = (SELECT vi.VNI_VND_ID FROM VENDA_ITEM vi "
                                                         "WHERE vi.VNI_ID = :id)")),
                           {{QStringLiteral("id"), CodigoVendaItem}});
        },
        Transacao, QStringLiteral("Não foi possível atualizar o status do item da venda. Motivo: "));
}

bool TDMManutencaoComercial::CancelarPedido(int Codigo)
{
    try {
        zel::db::runUnit(zel::db::Connection::shared(), [&] {
            Query::execute(QStringLiteral("UPDATE VENDA SET VND_TIPO = 'C' WHERE VND_ID = :VND_ID"),
                           {{QStringLiteral("VND_ID"), Codigo}});
            Query::execute(QStringLiteral("UPDATE VENDA_ITEM SET VNI_TIPO = 'C' WHERE VNI_VND_ID = :VNI_VND_ID"),
                           {{QStringLiteral("VNI_VND_ID"), Codigo}});
        });
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Não foi possível atualizar a geração de NFe. Motivo: ") +
                                             QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
    return true;
}

std::unique_ptr<DataSet> TDMManutencaoComercial::GetVenda(int Codigo)
{
    return AbrirConsulta(QStringLiteral("SELECT * FROM VENDA WHERE VND_ID = :VND_ID"), {{QStringLiteral("VND_ID"), Codigo}});
}

std::unique_ptr<DataSet> TDMManutencaoComercial::GetVendaItemGrade(int CodigoItem)
{
    return AbrirConsulta(QStringLiteral("SELECT VIG_GRL_ID AS Linha, VIG_GRC_ID AS Coluna, VIG_QUANTIDADE AS Quantidade "
                                "FROM VENDA_ITEM_GRADE WHERE VIG_VNI_ID = :id ORDER BY VIG_ID"),
                 {{QStringLiteral("id"), CodigoItem}});
}

std::unique_ptr<DataSet> TDMManutencaoComercial::GetVendaItemGradeImportarDefault(int Codigo)
{
    return AbrirConsulta(QStringLiteral(
                     "SELECT Linha, Coluna, Quantidade FROM (SELECT g.VIG_ID, g.VIG_GRL_ID AS Linha, g.VIG_GRC_ID AS Coluna, "
                     "COALESCE(g.VIG_QUANTIDADE, 0) - (SELECT COALESCE(SUM(ng.NIG_QUANTIDADE), 0) "
                     "FROM NOTA_FISCAL_ITEM_GRADE ng INNER JOIN NOTA_FISCAL_ITEM n ON n.NFI_ID = ng.NIG_NFI_ID "
                     "WHERE n.NFI_VNI_ID = g.VIG_VNI_ID AND ng.NIG_GRL_LINHA_ID = g.VIG_GRL_ID "
                     "AND ng.NIG_GRL_COLUNA_ID = g.VIG_GRC_ID) AS Quantidade "
                     "FROM VENDA_ITEM_GRADE g WHERE g.VIG_VNI_ID = :id) x WHERE Quantidade > 0 ORDER BY VIG_ID"),
                 {{QStringLiteral("id"), Codigo}});
}

std::unique_ptr<DataSet> TDMManutencaoComercial::GetVendaItemQuantidade(int CodigoVendaItem, int CodigoNotaFiscalItem,
                                                                       int, int)
{
    return AbrirConsulta(QStringLiteral("SELECT vi.VNI_QUANTIDADE, (SELECT COALESCE(SUM(%1), 0) FROM NOTA_FISCAL_ITEM n "
                                "WHERE n.NFI_VNI_ID = vi.VNI_ID AND n.NFI_ID <> :nfi) AS QUANTIDADE_NOTA "
                                "FROM VENDA_ITEM vi WHERE vi.VNI_ID = :vni")
                     .arg(QLatin1String(kQtdConvertida)),
                 {{QStringLiteral("vni"), CodigoVendaItem}, {QStringLiteral("nfi"), CodigoNotaFiscalItem}});
}

bool TDMManutencaoComercial::GetUltrapassouQuantidade(int CodigoVendaItem, int CodigoNotaFiscalItem,
                                                      int CodigoNotaFiscalServicoItem, int CodigoMovimentacaoItem,
                                                      double Quantidade)
{
    auto q = GetVendaItemQuantidade(CodigoVendaItem, CodigoNotaFiscalItem, CodigoNotaFiscalServicoItem,
                                    CodigoMovimentacaoItem);
    if (q->isEmpty())
        return Quantidade > 0;
    // Strictly over, at six places: 4 on top of 6 of 10 is not over, 4.0001 is.
    auto r6 = [](double v) { return std::round(v * 1e6) / 1e6; };
    return r6(Quantidade + q->value(QStringLiteral("QUANTIDADE_NOTA")).toDouble()) >
           r6(q->value(QStringLiteral("VNI_QUANTIDADE")).toDouble());
}

void TDMManutencaoComercial::GravarVendaItemGrade(int Codigo, DataSet& cdsGrade)
{
    auto& c = zel::db::Connection::shared();
    // Delete and insert together: the item never keeps half of its old cells.
    zel::db::runUnit(c, [&] {
        Query::execute(QStringLiteral("DELETE FROM VENDA_ITEM_GRADE WHERE VIG_VNI_ID = :id"), {{QStringLiteral("id"), Codigo}});
        if (!cdsGrade.active() || cdsGrade.isEmpty())
            return;
        const int atual = cdsGrade.recNo();
        for (int i = 0; i < cdsGrade.recordCount(); ++i) {
            Query::execute(QStringLiteral("INSERT INTO VENDA_ITEM_GRADE (VIG_VNI_ID, VIG_GRL_ID, VIG_GRC_ID, VIG_QUANTIDADE) "
                                          "VALUES (:i, :l, :c, :q)"),
                           {{QStringLiteral("i"), Codigo},
                            {QStringLiteral("l"), cdsGrade.valueAt(i, QStringLiteral("Linha"))},
                            {QStringLiteral("c"), cdsGrade.valueAt(i, QStringLiteral("Coluna"))},
                            {QStringLiteral("q"), cdsGrade.valueAt(i, QStringLiteral("Quantidade"))}});
        }
        if (atual >= 0)
            cdsGrade.moveTo(atual);
    });
}

QString TDMManutencaoComercial::GetVendaItemGradeDescricao(int Codigo)
{
    Query q(QStringLiteral("SELECT l.GRL_SIGLA, c.GRC_SIGLA, g.VIG_QUANTIDADE FROM VENDA_ITEM_GRADE g "
                           "INNER JOIN GRADE_LINHA l ON l.GRL_ID = g.VIG_GRL_ID "
                           "INNER JOIN GRADE_COLUNA c ON c.GRC_ID = g.VIG_GRC_ID "
                           "WHERE g.VIG_VNI_ID = :id ORDER BY c.GRC_SIGLA, g.VIG_ID"));
    q.bind(QStringLiteral("id"), Codigo);
    q.exec();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString r;
    while (q.next())
        r += q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString() + QStringLiteral(" - ") +
             zel::texto::TextoNumero(q.value(2).toDouble(), 2, br) + QStringLiteral("; ");
    return r;
}

QList<int> TDMManutencaoComercial::GetPedidoNotaFiscal(int CodigoNotaFiscal)
{
    Query q(QStringLiteral("SELECT DISTINCT vi.VNI_VND_ID FROM NOTA_FISCAL_ITEM n INNER JOIN VENDA_ITEM vi "
                           "ON vi.VNI_ID = n.NFI_VNI_ID WHERE n.NFI_NFE_ID = :id ORDER BY vi.VNI_VND_ID"));
    q.bind(QStringLiteral("id"), CodigoNotaFiscal);
    q.exec();
    QList<int> r;
    while (q.next())
        r << q.value(0).toInt();
    return r;
}

bool TDMManutencaoComercial::GetVendaPossuiItemImportadoOrcamento(int CodigoVenda)
{
    return Query::scalar(QStringLiteral("SELECT COUNT(*) FROM VENDA_ITEM WHERE VNI_VND_ID = :id AND VNI_VOI_ID IS NOT NULL"),
                         {{QStringLiteral("id"), CodigoVenda}})
               .toInt() > 0;
}

double TDMManutencaoComercial::GetTotalVenda(int Codigo)
{
    return Query::scalar(QStringLiteral("SELECT COALESCE(SUM(COALESCE(VNI_TOTAL_ITEM, 0)), 0) FROM VENDA_ITEM "
                                        "WHERE VNI_VND_ID = :id"),
                         {{QStringLiteral("id"), Codigo}})
        .toDouble();
}

int TDMManutencaoComercial::GetNovoItemVenda(int Codigo)
{
    return Query::scalar(QStringLiteral("SELECT COALESCE(MAX(COALESCE(VNI_ITEM, 0)), 0) + 1 FROM VENDA_ITEM "
                                        "WHERE VNI_VND_ID = :id"),
                         {{QStringLiteral("id"), Codigo}})
        .toInt();
}

TDMManutencaoComercial& DMManutencaoComercial()
{
    auto& dm = instancia();
    if (!dm)
        dm = std::make_unique<TDMManutencaoComercial>();
    return *dm;
}

void DestruirDMManutencaoComercial()
{
    instancia().reset();
}

QString ExtrairDigitos(const QString& texto)
{
    QString r;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

// The party records' one punctuation (a CNPJ's capital letters kept in their places).
QString FormatarCpfCnpj(const QString& texto) { return participantes::FormatarCpfCnpj(texto); }
