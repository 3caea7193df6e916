#include "stock/seletor_produto.h"

#include "app/config/pesquisa_sql.h"

using zel::db::DataSet;

namespace estoque::seletor {

namespace {

QString colunas(TipoSeletor tipo)
{
    if (tipo == TipoSeletor::Produto)
        return QStringLiteral("SELECT id, codigo, codigo_barras, nome, PRT_VALOR_VENDA, PTR_UTILIZAR_GRADE, uni_medida "
                              "FROM materia_prima ");
    return QStringLiteral("SELECT id, codigo, codigo_barras, nome FROM materia_prima ");
}

} // namespace

void Pesquisar(DataSet& ds, TipoSeletor tipo, const QString& texto)
{
    QString filtro;
    if (tipo == TipoSeletor::MateriaPrima)
        filtro = QStringLiteral("f_materia_prima = '0' AND ");
    else if (tipo == TipoSeletor::ProdutoAcabado)
        filtro = QStringLiteral("tipo_produto = 11 AND ");
    ds.close();
    ds.clearParams();
    ds.setSql(colunas(tipo) + QStringLiteral("WHERE ") + filtro +
              QStringLiteral("(codigo LIKE :p1 ESCAPE '\\\\' OR codigo_barras LIKE :p2 ESCAPE '\\\\' OR "
                             "nome LIKE :p3 ESCAPE '\\\\') ORDER BY codigo"));
    const QString p = PadraoContem(texto);
    for (const char* n : {"p1", "p2", "p3"})
        ds.setParam(QLatin1String(n), p);
    ds.open();
}

void AbrirPorCodigo(DataSet& ds, TipoSeletor tipo, const QString& codigo)
{
    ds.close();
    ds.clearParams();
    ds.setSql(colunas(tipo) + QStringLiteral("WHERE id = :id ORDER BY id"));
    bool ok = false;
    const qlonglong id = codigo.trimmed().toLongLong(&ok);
    ds.setParam(QStringLiteral("id"), ok ? QVariant(id) : QVariant(-1));
    ds.open();
}

TFiltro Resultado(const DataSet& ds, TipoSeletor tipo, bool comCodigo, bool escolhido)
{
    TFiltro r;
    r.F_retorno = escolhido;
    if (!ds.active() || ds.isEmpty())
        return r;
    auto t = [&ds](const char* f) { return ds.field(QLatin1String(f)).asString(); };
    switch (tipo) {
    case TipoSeletor::Produto:
        r.F_id = t("id");
        r.F_nome = t("nome");
        r.F_descricao = t("codigo");
        r.f_valor = ds.field(QStringLiteral("PRT_VALOR_VENDA")).asFloat();
        r.F_consumidor = t("PTR_UTILIZAR_GRADE");
        r.F_unidade = t("uni_medida");
        break;
    case TipoSeletor::MateriaPrima:
        r.F_id = t("id");
        r.F_nome = t("nome");
        if (!comCodigo)
            r.f_codigo = t("codigo");
        break;
    case TipoSeletor::ProdutoAcabado:
        // Without a preselection the finished-product picker hands back the code as F_id.
        r.F_id = comCodigo ? t("id") : t("codigo");
        r.F_nome = t("nome");
        break;
    }
    return r;
}

Seletor& SeletorInstalado()
{
    static Seletor s;
    return s;
}

namespace {
TFiltro chamar(TipoSeletor tipo, bool comCodigo, const QString& codigo)
{
    if (!SeletorInstalado())
        return {};
    return SeletorInstalado()(tipo, comCodigo, codigo);
}
} // namespace

TFiltro EscolherProduto(const QString& codigo) { return chamar(TipoSeletor::Produto, true, codigo); }
TFiltro EscolherProduto() { return chamar(TipoSeletor::Produto, false, {}); }
TFiltro EscolherMateriaPrima(const QString& codigo) { return chamar(TipoSeletor::MateriaPrima, true, codigo); }
TFiltro EscolherMateriaPrima() { return chamar(TipoSeletor::MateriaPrima, false, {}); }
TFiltro EscolherProdutoAcabado(const QString& codigo) { return chamar(TipoSeletor::ProdutoAcabado, true, codigo); }
TFiltro EscolherProdutoAcabado() { return chamar(TipoSeletor::ProdutoAcabado, false, {}); }

} // namespace estoque::seletor
