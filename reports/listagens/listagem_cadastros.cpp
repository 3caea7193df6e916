#include "reports/listagens/listagem_cadastros.h"

#include "platform/db/dataset.h"

namespace relatorios::listagens {

using zel::db::DataSet;

FiltroListagem FiltrarPessoa(const QString& tipo, const QString& codigo)
{
    // The kind test is bracketed, so the chosen party limits the listing whatever its kind.
    FiltroListagem f;
    f.sql = QStringLiteral("select * from clientes_fornecedores_colaboradores "
                           "where (tipo_cadastro = :tipo_cadastro or tipo_cadastro = :todos)");
    f.parametros[QStringLiteral("tipo_cadastro")] = tipo;
    f.parametros[QStringLiteral("todos")] = QStringLiteral("todos");
    if (!codigo.isEmpty()) {
        f.sql += QStringLiteral(" and id = :id ");
        f.parametros[QStringLiteral("id")] = ComoInteiro(codigo);
    }
    f.sql += QStringLiteral(" order by nome ");
    return f;
}

QString TituloPessoa(const QString& tipo)
{
    if (tipo == QLatin1String("cliente"))
        return QStringLiteral("Relatório de Clientes");
    if (tipo == QLatin1String("fornecedor"))
        return QStringLiteral("Relatório de Fornecedores");
    return QStringLiteral("Relatório de Vendedores");
}

namespace {

rp::Documento listagem(const QString& titulo, const QList<Coluna>& colunas, const QList<QVariantMap>& linhas)
{
    auto base = NovaListagem(titulo, QString());
    rp::Relatorio& r = base->Relatorio;
    CabecalhoColunas(r, colunas, true, 8);
    Detalhe(r, colunas, {}, false, 8);
    r.registros(linhas);
    rp::Banda& res = r.resumo(7);
    res.linha(0, 0.5, Largura(r), 0.5);
    res.rotulo(0, 1.5, 80, 4.5, QStringLiteral("Quantidade: ") + QString::number(linhas.size()), FonteListagem(8, true));
    return base->Documento();
}

QString texto(const QVariant& v) { return v.toString(); }

}  // namespace

rp::Documento ImprimirPessoa(const QString& tipo, const QString& codigo)
{
    DataSet cdsPessoaRelatorio;
    Abrir(cdsPessoaRelatorio, FiltrarPessoa(tipo, codigo));
    QList<QVariantMap> linhas;
    for (cdsPessoaRelatorio.first(); !cdsPessoaRelatorio.eof(); cdsPessoaRelatorio.next()) {
        QVariantMap l;
        for (const char* n : {"id", "nome", "cnpj_cpf", "rg_inscestadual"})
            l[QLatin1String(n)] = texto(cdsPessoaRelatorio.value(QLatin1String(n)));
        linhas << l;
    }
    return listagem(TituloPessoa(tipo),
                    {{QStringLiteral("Código"), 20, QStringLiteral("id")},
                     {QStringLiteral("Nome"), 90, QStringLiteral("nome")},
                     {QStringLiteral("CNPJ/CPF"), 40, QStringLiteral("cnpj_cpf")},
                     {QStringLiteral("I.E./R.G."), 40, QStringLiteral("rg_inscestadual")}},
                    linhas);
}

FiltroListagem FiltrarProduto(int codigoProduto)
{
    FiltroListagem f;
    f.sql = QStringLiteral(" select * from materia_prima ");
    if (codigoProduto > 0) {
        f.sql += QStringLiteral(" where id = :id ");
        f.parametros[QStringLiteral("id")] = codigoProduto;
    }
    // By internal code, as the product lists of the stock screens read.
    f.sql += QStringLiteral(" order by codigo ");
    return f;
}

rp::Documento ImprimirProduto(int codigoProduto)
{
    DataSet cdsProduto;
    Abrir(cdsProduto, FiltrarProduto(codigoProduto));
    QList<QVariantMap> linhas;
    for (cdsProduto.first(); !cdsProduto.eof(); cdsProduto.next()) {
        QVariantMap l;
        for (const char* n : {"codigo", "nome", "uni_medida", "PTR_NCM"})
            l[QLatin1String(n)] = texto(cdsProduto.value(QLatin1String(n)));
        for (const char* n : {"PRT_PRECO_CUSTO", "PRT_VALOR_VENDA"}) {
            const QVariant v = cdsProduto.value(QLatin1String(n));
            l[QLatin1String(n)] = v.isNull() ? QString() : Numero(v.toDouble(), 2, true);
        }
        linhas << l;
    }
    using A = rp::Alinhamento;
    return listagem(QStringLiteral("Relatório de Produtos"),
                    {{QStringLiteral("Código"), 22, QStringLiteral("codigo")},
                     {QStringLiteral("Nome"), 78, QStringLiteral("nome")},
                     {QStringLiteral("Unidade"), 20, QStringLiteral("uni_medida")},
                     {QStringLiteral("Custo"), 25, QStringLiteral("PRT_PRECO_CUSTO"), A::Direita},
                     {QStringLiteral("Venda"), 25, QStringLiteral("PRT_VALOR_VENDA"), A::Direita},
                     {QStringLiteral("NCM"), 20, QStringLiteral("PTR_NCM")}},
                    linhas);
}

}  // namespace relatorios::listagens
