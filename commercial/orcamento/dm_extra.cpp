/*
 * Loads customer quotes, holds one quote and its lines while they are edited, computes the totals
 * and writes everything back. Lines travel from CDS_Orcamento_Itens into the in-memory
 * CDS_Tmp_Orcamento_Itens, are changed there, and reach the database only in GravarOrcamento,
 * together with the header. NovoOrcamento or EditarOrcamento has to run before the totals, checks
 * and save, since those work on the current row of CDS_Orcamento and on whatever lines the work
 * copy holds. One shared module is built on first use by DM_Extra, so the forms all see the same
 * current rows.
 */
#include "commercial/orcamento/dm_extra.h"

#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QDate>
#include <QSet>
#include <memory>

using zel::db::DataSet;
using zel::db::FieldType;
using zel::db::Query;

namespace {

// The field is looked up by this text, space and accent included, so the forms that bind to the
// work copy must spell it exactly the same way.
const QString kValor = QStringLiteral("Valor Unitário");

std::unique_ptr<TDM_Extra>& instancia()
{
    static std::unique_ptr<TDM_Extra> dm;
    return dm;
}

double num(const DataSet& ds, const QString& campo)
{
    return ds.field(campo).asFloat();
}

// Common end of both validations: an empty list means nothing is missing and gives true, otherwise
// the gathered names go into one warning box and the answer is false. Callers append a comma and a
// space to each name, so two gaps arrive as "Cliente, Status, ".
bool campoAvisos(const QString& lista)
{
    if (lista.isEmpty())
        return true;
    zel::ui::Dialogs::instance().message(QStringLiteral("Atenção"),
                                         QStringLiteral("Campos ") + lista +
                                             QStringLiteral(" devem estar preenchidos antes de salvar!"),
                                         zel::ui::Icon::Warning, zel::ui::BtnOk);
    return false;
}

} // namespace

TDM_Extra::TDM_Extra(QObject* parent) : QObject(parent)
{
    CDS_Orcamento = new DataSet(this);
    // The people table is joined twice, as v for the seller and as c for the customer. LEFT JOIN
    // keeps quotes in the list that lack either one.
    CDS_Orcamento->setSql(QStringLiteral(
        "SELECT o.*, v.nome AS nome_vendedor, c.nome AS nome_clifor FROM orcamento_estoque o "
        "LEFT JOIN clientes_fornecedores_colaboradores v ON v.id = o.id_vendedor "
        "LEFT JOIN clientes_fornecedores_colaboradores c ON c.id = o.id_cliente ORDER BY o.id_orcamento"));
    CDS_Orcamento->setUpdateTable(QStringLiteral("orcamento_estoque"), {QStringLiteral("id_orcamento")});
    CDS_Orcamento->setAutoIncField(QStringLiteral("id_orcamento"));
    CDS_Orcamento->setApplyOnPost(true, true);

    CDS_Orcamento_Itens = new DataSet(this);
    CDS_Orcamento_Itens->setSql(QStringLiteral(
        "SELECT i.*, m.nome AS nome_produto FROM orcamento_estoque_itens i "
        "LEFT JOIN materia_prima m ON m.id = i.id_produto WHERE i.id_orcamento = :id ORDER BY i.id"));
    // 0 is only a placeholder; EditarOrcamento sets the real quote id before it opens the lines.
    CDS_Orcamento_Itens->setParam(QStringLiteral("id"), 0);

    CDS_Tmp_Orcamento_Itens = new DataSet(this);
    // Key of the stored line. A line added in the editor leaves it unset, which is how
    // GravarOrcamento tells an insert from an update.
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("id"), FieldType::Integer);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("id_produto"), FieldType::Integer, 0, QStringLiteral("Código"));
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("Nome"), FieldType::String, 100, QStringLiteral("Produto"));
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("quantidade"), FieldType::Float, 0, QStringLiteral("Quantidade"));
    CDS_Tmp_Orcamento_Itens->addField(kValor, FieldType::Float);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("Total"), FieldType::Float);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("id_orcamento"), FieldType::Integer);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("id_tabelapreco"), FieldType::Integer, 0,
                                      QStringLiteral("Tabela de Preço"));
    CDS_Tmp_Orcamento_Itens->createDataSet();

    CDS_TabelaPreco = new DataSet(this);
    CDS_TabelaPreco->setSql(QStringLiteral("SELECT id, nome, descricao, data_inicio, data_fim FROM tabela_preco "
                                           "WHERE data_inicio <= NOW() AND data_fim >= NOW() ORDER BY nome"));
}

TDM_Extra::~TDM_Extra() = default;

double TDM_Extra::PrecoTabela(int idProduto, int idTabela)
{
    return Query::scalar(QStringLiteral("SELECT preco_venda FROM tabela_preco_itens WHERE id_produto=:id_produto "
                                        "and id_tabela_preco=:id_tabela_preco"),
                         {{QStringLiteral("id_produto"), idProduto}, {QStringLiteral("id_tabela_preco"), idTabela}})
        .toDouble();
}

bool TDM_Extra::Editavel(const QString& status)
{
    return status != QLatin1String("Aprovado") && status != QLatin1String("Cancelado");
}

void TDM_Extra::NovoOrcamento()
{
    // The list frame closes this dataset in onClose, so it may have to be reopened before a row
    // can be appended.
    if (!CDS_Orcamento->active())
        CDS_Orcamento->open();
    CDS_Orcamento->append();
    CDS_Orcamento->setValue(QStringLiteral("data_orcamento"), QDate::currentDate());
    CDS_Orcamento->setValue(QStringLiteral("status_orcamento"), QStringLiteral("Aberto"));
    CDS_Tmp_Orcamento_Itens->createDataSet();
}

void TDM_Extra::EditarOrcamento()
{
    CDS_Tmp_Orcamento_Itens->createDataSet();
    const int id = CDS_Orcamento->value(QStringLiteral("id_orcamento")).toInt();
    CDS_Orcamento_Itens->close();
    // The parameter is set between close and open because the query has to run again with the new
    // id; otherwise the lines of the previous quote would be copied.
    CDS_Orcamento_Itens->setParam(QStringLiteral("id"), id);
    CDS_Orcamento_Itens->open();
    // A locked quote stays out of edit mode, yet its lines are still copied below so that it can
    // be viewed. The quote editor tests editing() to tell the two cases apart.
    if (Editavel(CDS_Orcamento->value(QStringLiteral("status_orcamento")).toString()))
        CDS_Orcamento->edit();
    auto* t = CDS_Tmp_Orcamento_Itens;
    for (int i = 0; i < CDS_Orcamento_Itens->recordCount(); ++i) {
        // Three names differ between table and work copy: valor_unitario becomes kValor,
        // total_produto becomes Total and id_tabela_preco becomes id_tabelapreco. GravarOrcamento
        // maps them back, so a new line column has to be added in both methods.
        auto v = [&](const char* c) { return CDS_Orcamento_Itens->valueAt(i, QLatin1String(c)); };
        t->append();
        t->setValue(QStringLiteral("id"), v("id"));
        t->setValue(QStringLiteral("id_produto"), v("id_produto"));
        t->setValue(kValor, v("valor_unitario"));
        t->setValue(QStringLiteral("quantidade"), v("quantidade"));
        t->setValue(QStringLiteral("Total"), v("total_produto"));
        t->setValue(QStringLiteral("id_orcamento"), v("id_orcamento"));
        t->setValue(QStringLiteral("Nome"), v("nome_produto"));
        t->setValue(QStringLiteral("id_tabelapreco"), v("id_tabela_preco"));
        t->post();
    }
    // The line buttons act on the current row, so the cursor goes back from the last appended line
    // to the first.
    t->first();
}

void TDM_Extra::CalcularTotaisOrcamento()
{
    // Adds up the stored line totals instead of multiplying again, so CalcularTotalItemOrcamento
    // must already have run for a changed line. A null Total counts as 0, and a quote without
    // lines sums to 0.
    double soma = 0;
    for (int i = 0; i < CDS_Tmp_Orcamento_Itens->recordCount(); ++i)
        soma += CDS_Tmp_Orcamento_Itens->valueAt(i, QStringLiteral("Total")).toDouble();
    CDS_Orcamento->setValue(QStringLiteral("total_produto"), soma);
    CalcularTotalOrcamento();
}

void TDM_Extra::CalcularTotalOrcamento()
{
    // With a surcharge of 10, products of 200 and a discount of 30 this gives 10 + (200 - 30) =
    // 180. It trusts total_produto as it stands, hence CalcularTotaisOrcamento sets that first.
    CDS_Orcamento->setValue(QStringLiteral("total_orcamento"),
                            num(*CDS_Orcamento, QStringLiteral("acrescimo_orcamento")) +
                                (num(*CDS_Orcamento, QStringLiteral("total_produto")) -
                                 num(*CDS_Orcamento, QStringLiteral("desconto_orcamento"))));
}

bool TDM_Extra::ValidarOrcamento()
{
    QString lista;
    // A null id_cliente converts to 0 and so counts as missing too.
    if (CDS_Orcamento->value(QStringLiteral("id_cliente")).toInt() <= 0)
        lista += QStringLiteral("Cliente, ");
    if (CDS_Orcamento->value(QStringLiteral("status_orcamento")).toString().trimmed().isEmpty())
        lista += QStringLiteral("Status, ");
    return campoAvisos(lista);
}

int TDM_Extra::GravarOrcamento()
{
    // Done ahead of the post so that the stored header totals match the lines being saved.
    CalcularTotaisOrcamento();
    int id = 0;
    auto& c = zel::db::Connection::shared();
    zel::db::runUnit(c, [&] {
        // The database hands out the key; the dataset takes it from the insert itself, so no
        // marker is needed to find the new row.
        CDS_Orcamento->setValue(QStringLiteral("temp"), QString());
        CDS_Orcamento->post();
        // Read after the post because a new quote has no key until its insert has run, and the
        // lines below need that key.
        id = CDS_Orcamento->value(QStringLiteral("id_orcamento")).toInt();
        QSet<int> mantidos;
        for (int i = 0; i < CDS_Tmp_Orcamento_Itens->recordCount(); ++i) {
            const QVariant li = CDS_Tmp_Orcamento_Itens->valueAt(i, QStringLiteral("id"));
            if (!li.isNull() && li.toInt() > 0)
                mantidos.insert(li.toInt());
        }
        Query salvos(QStringLiteral("SELECT id FROM orcamento_estoque_itens WHERE id_orcamento = :id"));
        salvos.bind(QStringLiteral("id"), id);
        salvos.exec();
        QSet<int> existentes;
        while (salvos.next())
            existentes.insert(salvos.value(0).toInt());
        // Stored lines whose id is gone from the work copy were removed in the editor. With 4, 5
        // and 6 stored and 4, 6 and a new line in the copy, 5 is deleted here, then 4 and 6 are
        // updated and the new line is inserted.
        for (int e : existentes)
            if (!mantidos.contains(e))
                Query::execute(QStringLiteral("DELETE FROM orcamento_estoque_itens WHERE id = :id"),
                               {{QStringLiteral("id"), e}});
        for (int i = 0; i < CDS_Tmp_Orcamento_Itens->recordCount(); ++i) {
            auto v = [&](const QString& f) { return CDS_Tmp_Orcamento_Itens->valueAt(i, f); };
            const int li = v(QStringLiteral("id")).toInt();
            QVariant tabela = v(QStringLiteral("id_tabelapreco"));
            // The blank choice in the price table list must be stored as NULL, not as table 0, so
            // a typed null int is bound.
            if (tabela.toInt() <= 0)
                tabela = QVariant(QMetaType::fromType<int>());
            const QVariantMap p = {{QStringLiteral("o"), id},
                                   {QStringLiteral("p"), v(QStringLiteral("id_produto"))},
                                   {QStringLiteral("t"), tabela},
                                   {QStringLiteral("v"), v(kValor)},
                                   {QStringLiteral("q"), v(QStringLiteral("quantidade"))},
                                   {QStringLiteral("tot"), v(QStringLiteral("Total"))},
                                   {QStringLiteral("id"), li}};
            // A line whose id is no longer stored is inserted again; an UPDATE would match no row
            // and the line would be lost.
            if (li > 0 && existentes.contains(li))
                Query::execute(QStringLiteral("UPDATE orcamento_estoque_itens SET id_orcamento = :o, id_produto = :p, "
                                              "id_tabela_preco = :t, valor_unitario = :v, quantidade = :q, "
                                              "total_produto = :tot WHERE id = :id"),
                               p);
            else
                Query::execute(QStringLiteral("INSERT INTO orcamento_estoque_itens (id_orcamento, id_produto, "
                                              "id_tabela_preco, valor_unitario, quantidade, total_produto) "
                                              "VALUES (:o, :p, :t, :v, :q, :tot)"),
                               p);
        }
    });
    return id;
}

void TDM_Extra::AplicarPrecoTabelaOrcamento()
{
    auto* t = CDS_Tmp_Orcamento_Itens;
    const int tabela = t->value(QStringLiteral("id_tabelapreco")).toInt();
    const int produto = t->value(QStringLiteral("id_produto")).toInt();
    // Without both a table and a product the typed price stands. With both, the table price
    // replaces it and the line total follows at once.
    if (tabela > 0 && produto > 0) {
        t->setValue(kValor, PrecoTabela(produto, tabela));
        CalcularTotalItemOrcamento();
    }
}

void TDM_Extra::CalcularTotalItemOrcamento()
{
    auto* t = CDS_Tmp_Orcamento_Itens;
    t->setValue(QStringLiteral("Total"), num(*t, kValor) * num(*t, QStringLiteral("quantidade")));
}

bool TDM_Extra::ValidarItemOrcamento()
{
    auto* t = CDS_Tmp_Orcamento_Itens;
    QString lista;
    if (t->value(QStringLiteral("id_produto")).toInt() <= 0)
        lista += QStringLiteral("Código do Produto, ");
    // Price, quantity and total are tested for null, not for zero, so a price of 0 passes while an
    // unset one is reported.
    if (t->field(kValor).isNull())
        lista += QStringLiteral("Valor Unitário do Produto, ");
    if (t->field(QStringLiteral("quantidade")).isNull())
        lista += QStringLiteral("Quantidade, ");
    if (t->field(QStringLiteral("Total")).isNull())
        lista += QStringLiteral("Total, ");
    return campoAvisos(lista);
}

TDM_Extra& DM_Extra()
{
    auto& dm = instancia();
    if (!dm)
        dm = std::make_unique<TDM_Extra>();
    return *dm;
}

void DestruirDM_Extra()
{
    // The datasets are children of the module and go with it, so pointers and references taken
    // earlier become invalid. The next DM_Extra call builds a fresh module.
    instancia().reset();
}
