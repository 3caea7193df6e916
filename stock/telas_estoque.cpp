#include "stock/telas_estoque.h"

#include "app/config/pesquisa_sql.h"

#include <QStringList>

using zel::db::DataSet;

namespace estoque {

namespace {

struct Rotulo {
    int codigo;
    const char* texto;
};
// The lists' labels (they differ from the product form's).
const Rotulo kRotulos[] = {
    {1, "Materia Prima"}, {2, "Material de embalagem"}, {3, "Materialde uso geral"},
    {4, "Material de terceiros"}, {5, "Mercadorias para revenda"}, {6, "Insumos industriais"},
    {7, "Cmponente de máquina"}, {8, "Indivíduos controlados"}, {10, "Produto Intermediário"},
    {11, "Produto Acabado"}, {12, "Produto em elaboração"}, {30, "Serviços de industrialização"},
    {31, "Outros Serviços"},
};

QString casoTipo()
{
    QString s = QStringLiteral("CASE p.tipo_produto");
    for (const Rotulo& r : kRotulos)
        s += QStringLiteral(" WHEN %1 THEN '%2'").arg(r.codigo).arg(QString::fromUtf8(r.texto));
    return s + QStringLiteral(" ELSE '' END AS f_tipo");
}

void abrir(DataSet& ds, const QString& sql, const QVariantMap& params)
{
    ds.close();
    ds.clearParams();
    ds.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
}

} // namespace

QString RotuloTipoProduto(int tipoProduto)
{
    for (const Rotulo& r : kRotulos)
        if (r.codigo == tipoProduto)
            return QString::fromUtf8(r.texto);
    return {};
}

TFiltro_SQL MontarFiltroProdutos(const CriteriosProduto& c)
{
    TFiltro_SQL f;
    QStringList cond;
    if (c.codigoBarras) {
        if (c.textoCodigoBarras.isEmpty()) {
            f.mensagem = QStringLiteral("Preencha o campo Codigo de Barras para filtrar");
            return f;
        }
        f.parametros.insert(QStringLiteral("f_barras"), PadraoContem(c.textoCodigoBarras));
    }
    if (c.codigo) {
        if (c.textoCodigo.isEmpty()) {
            f.mensagem = QStringLiteral("Preencha o campo Codigo para filtrar");
            return f;
        }
        f.parametros.insert(QStringLiteral("f_codigo"), PadraoContem(c.textoCodigo));
    }
    if (c.nome) {
        if (c.textoNome.isEmpty()) {
            f.mensagem = QStringLiteral("Preencha o campo Nome para filtrar");
            return f;
        }
        f.parametros.insert(QStringLiteral("f_nome"), PadraoContem(c.textoNome));
    }
    if (c.tipo && !c.materiaPrima && !c.produtoAcabado) {
        f.mensagem = QStringLiteral("Marque ao menos um campo Tipo para filtrar");
        return f;
    }
    // Joined in the order code, bar code, name, type.
    if (c.codigo)
        cond << QStringLiteral("(p.codigo LIKE :f_codigo ESCAPE '\\\\')");
    if (c.codigoBarras)
        cond << QStringLiteral("(p.codigo_barras LIKE :f_barras ESCAPE '\\\\')");
    if (c.nome)
        cond << QStringLiteral("(p.nome LIKE :f_nome ESCAPE '\\\\')");
    if (c.tipo) {
        QStringList t;
        if (c.produtoAcabado)
            t << QStringLiteral("(p.f_materia_prima = '1')");
        if (c.materiaPrima)
            t << QStringLiteral("(p.f_materia_prima = '0')");
        cond << (t.size() == 2 ? QStringLiteral("(") + t.join(QStringLiteral(" or ")) + QStringLiteral(")") : t.first());
    }
    if (!cond.isEmpty())
        f.F_sql_filtro = QStringLiteral("WHERE ") + cond.join(QStringLiteral(" and "));
    f.F_Retorno = true;
    return f;
}

QString SqlListaProdutos(const TFiltro_SQL& filtro)
{
    // The page is read along the unique code index and each listed product's balance summed from
    // its own movements (covering index on id_produto), so a page costs its own rows, not the whole
    // movement table.
    return QStringLiteral("SELECT p.id, p.nome, p.codigo, p.uni_medida, p.codigo_barras, "
                          "COALESCE((SELECT SUM(e.entrada_fisico) - SUM(e.saida_fisico) FROM estoque_movimento e "
                          "WHERE e.id_produto = p.id), 0) AS saldo_fisico, ") +
           casoTipo() + QStringLiteral(" FROM materia_prima p ") + filtro.F_sql_filtro +
           QStringLiteral(" ORDER BY p.codigo LIMIT :lim OFFSET :ini");
}

bool AbrirListaProdutos(DataSet& ds, const TFiltro_SQL& filtro, int inicio, int quantidade)
{
    QVariantMap p = filtro.parametros;
    p.insert(QStringLiteral("lim"), quantidade);
    p.insert(QStringLiteral("ini"), inicio);
    abrir(ds, SqlListaProdutos(filtro), p);
    ds.first();
    // A full page may have rows after it; the next page tells.
    return ds.recordCount() == quantidade;
}

QDate LerData(const QString& texto)
{
    const QStringList partes = texto.trimmed().split(QLatin1Char('/'));
    if (partes.size() != 3)
        return {};
    bool ok1 = false, ok2 = false, ok3 = false;
    const int d = partes[0].toInt(&ok1), m = partes[1].toInt(&ok2), a = partes[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3 || partes[2].size() != 4)
        return {};
    return QDate(a, m, d);   // invalid (null-like) for 31/02
}

TFiltro_SQL MontarFiltroMovimento(const CriteriosMovimento& c)
{
    TFiltro_SQL f;
    const QDate d1 = LerData(c.data1), d2 = LerData(c.data2);
    if (!d1.isValid() || !d2.isValid()) {
        f.mensagem = QStringLiteral("Intervalo de data é invadido!");
        return f;
    }
    QStringList cond;   // in the order party, type, product, dates
    if (c.tipo && c.idTipo <= 0) {
        f.mensagem = QStringLiteral("Selecione um Tipo para filtrar");
        return f;
    }
    if (c.produto && c.idProduto <= 0) {
        f.mensagem = QStringLiteral("Selecione um Produto para filtrar");
        return f;
    }
    if (c.cliFor && c.idCliFor <= 0) {
        f.mensagem = QStringLiteral("Selecione um Fornecedor/Cliente para filtrar");
        return f;
    }
    if (c.cliFor) {
        cond << QStringLiteral("m.id_cliente_fornecedor = :f_clifor");
        f.parametros.insert(QStringLiteral("f_clifor"), c.idCliFor);
    }
    if (c.tipo) {
        cond << QStringLiteral("m.id_tipo = :f_tipo");
        f.parametros.insert(QStringLiteral("f_tipo"), c.idTipo);
    }
    if (c.produto) {
        cond << QStringLiteral("m.id_produto = :f_produto");
        f.parametros.insert(QStringLiteral("f_produto"), c.idProduto);
    }
    // The movement's date and time against whole days: both bounds included.
    cond << QStringLiteral("m.data >= :f_de AND m.data < :f_ate");
    f.parametros.insert(QStringLiteral("f_de"), QDateTime(d1, QTime(0, 0)));
    f.parametros.insert(QStringLiteral("f_ate"), QDateTime(d2.addDays(1), QTime(0, 0)));
    f.F_sql_filtro = QStringLiteral("WHERE ") + cond.join(QStringLiteral(" and "));
    f.F_Retorno = true;
    return f;
}

void AbrirMovimentos(DataSet& ds, const TFiltro_SQL& filtro)
{
    abrir(ds,
          QStringLiteral("SELECT m.*, materia_prima.codigo FROM estoque_movimento_vw m "
                         "INNER JOIN materia_prima ON materia_prima.id = m.id_produto ") +
              filtro.F_sql_filtro + QStringLiteral(" ORDER BY m.id"),
          filtro.parametros);
}

} // namespace estoque
