#include "app/config/pesquisa_sql.h"

#include <QRegularExpression>

QString PadraoContem(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

QList<OrdemPesquisa> OrdensDescricaoCodigo(const QString& texto, const QString& codigo)
{
    return {{QStringLiteral("Descrição"), OrdemPesquisa::Tipo::Texto, texto, texto},
            {QStringLiteral("Código"), OrdemPesquisa::Tipo::CodigoMaiorIgual, codigo, codigo}};
}

ErroConversao::ErroConversao(const QString& texto)
    : std::runtime_error((QStringLiteral("'") + texto + QStringLiteral("' não é um valor inteiro válido"))
                             .toStdString())
{
}

bool IdentificadorValido(const QString& nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

SqlPesquisa MontarPesquisa(const ConfigPesquisa& c, int ordem, const QString& texto)
{
    const OrdemPesquisa& o = c.ordens.at(ordem);
    SqlPesquisa s;
    s.params = c.paramsFixos;
    QString cond;
    switch (o.tipo) {
    case OrdemPesquisa::Tipo::Texto:
        cond = QStringLiteral("UPPER(%1) LIKE UPPER(:texto) ESCAPE '\\\\'").arg(o.coluna);
        s.params.insert(QStringLiteral("texto"), PadraoContem(texto));
        break;
    case OrdemPesquisa::Tipo::CodigoMaiorIgual:
    case OrdemPesquisa::Tipo::CodigoIgual: {
        const QString t = texto.trimmed().isEmpty() ? QStringLiteral("0") : texto.trimmed();
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok)
            throw ErroConversao(texto);
        cond = o.coluna + (o.tipo == OrdemPesquisa::Tipo::CodigoIgual ? QStringLiteral(" = :codigo_par")
                                                                      : QStringLiteral(" >= :codigo_par"));
        s.params.insert(QStringLiteral("codigo_par"), n);
        break;
    }
    }
    s.sql = QStringLiteral("SELECT ") + c.colunas + QStringLiteral(" FROM ") + c.tabela + QStringLiteral(" WHERE ");
    if (!c.filtroFixo.isEmpty())
        s.sql += QLatin1Char('(') + c.filtroFixo + QStringLiteral(") AND ");
    s.sql += cond;
    if (!o.ordenacao.isEmpty())
        s.sql += QStringLiteral(" ORDER BY ") + o.ordenacao;
    return s;
}
