/*
 * Looks up suppliers and products, and edits one CPPROFOR record through a dataset that the caller
 * owns. ConfigurarProdutoFornecedor must run first, because AbrirProdutoFornecedor only fills the
 * parameters of the statement set there. Opening leaves the record in edit or insert state; saving
 * and deleting then change the dataset first and write to the database in a separate apply step
 * inside a unit of work.
 */
#include "stock/legacy/produto_fornecedor.h"

#include <QDate>

using zel::db::DataSet;
using zel::db::Query;

namespace estoque::legado {

QString EmpresaFornecedor(const QString& id)
{
    bool ok = false;
    // Blank text also fails the conversion, so it returns empty without a query.
    const int n = id.trimmed().toInt(&ok);
    if (!ok)
        return {};
    return Query::scalar(QStringLiteral("SELECT COALESCE(NULLIF(empresa, ''), nome) FROM clientes_fornecedores_colaboradores "
                                        "WHERE tipo_cadastro = 'fornecedor' AND id = :id"),
                         {{QStringLiteral("id"), n}})
        .toString();
}

ProdutoCodigo ProdutoPorCodigo(const QString& codigo)
{
    ProdutoCodigo r;
    Query q(QStringLiteral("SELECT codigo, nome, uni_medida FROM materia_prima WHERE codigo = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo.trimmed());
    q.exec();
    if (q.next()) {
        r.found = true;
        r.codigo = q.value(0).toString();
        r.nome = q.value(1).toString();
        r.unidade = q.value(2).toString();
    }
    return r;
}

void ConfigurarProdutoFornecedor(DataSet& ds)
{
    ds.setSql(QStringLiteral("SELECT * FROM CPPROFOR WHERE FORNECEDOR = :FORNECEDOR AND TIPO_MATERIAL = :TIPO_MATERIAL "
                             "AND MATERIAL = :MATERIAL"));
    ds.setUpdateTable(QStringLiteral("CPPROFOR"),
                      {QStringLiteral("FORNECEDOR"), QStringLiteral("TIPO_MATERIAL"), QStringLiteral("MATERIAL")});
    ds.setApplyOnPost(false);
    ds.setApplyOnDelete(false);
}

bool AbrirProdutoFornecedor(DataSet& ds, int fornecedor, const QString& tipo, const QString& material)
{
    // Unsaved changes to the previous record are dropped here, not posted, before the key changes.
    if (ds.active() && ds.editing())
        ds.cancel();
    ds.close();
    ds.setParam(QStringLiteral("FORNECEDOR"), fornecedor);
    ds.setParam(QStringLiteral("TIPO_MATERIAL"), tipo);
    ds.setParam(QStringLiteral("MATERIAL"), material);
    ds.open();
    if (!ds.isEmpty()) {
        ds.edit();
        return true;
    }
    ds.append();
    ds.setValue(QStringLiteral("FORNECEDOR"), fornecedor);
    ds.setValue(QStringLiteral("TIPO_MATERIAL"), tipo);
    ds.setValue(QStringLiteral("MATERIAL"), material);
    return false;
}

void GravarProdutoFornecedor(DataSet& ds)
{
    // Read before post(), which ends the insert state that tells a new record from an existing
    // one.
    const bool novo = ds.state() == DataSet::State::Insert;
    ds.setValue(novo ? QStringLiteral("DATA_CAD") : QStringLiteral("DATA_ALT"), QDate::currentDate());
    ds.post();
    zel::db::runUnit(ds.connection(), [&] { ds.applyUpdates(); });
}

void ExcluirProdutoFornecedor(DataSet& ds)
{
    // A record that was only appended disappears with the cancel, so the empty check below then
    // returns without touching the database.
    if (ds.editing())
        ds.cancel();
    if (ds.isEmpty())
        return;
    ds.remove();
    zel::db::runUnit(ds.connection(), [&] { ds.applyUpdates(); });
}

} // namespace estoque::legado
