#include "registrations/lista_paginada.h"

#include <QSet>
#include <algorithm>
#include <climits>

using zel::db::DataSet;
using zel::db::Query;

namespace listas {

QString SqlSondaLimite(const QString& selectIds, qint64 descontar)
{
    return selectIds + QStringLiteral(" LIMIT %1, 1").arg(kLimiteContagem + descontar);
}

qint64 ContarLimitado(const QString& selectIds, const QVariantMap& params, bool sondar, qint64 descontar)
{
    if (sondar) {
        Query sonda(SqlSondaLimite(selectIds, descontar));
        sonda.bindAll(params);
        sonda.exec();
        if (sonda.next())
            return kLimiteContagem + 1;
    }
    const QString contagem = sondar ? QStringLiteral("SELECT COUNT(*) FROM (%1) contagem").arg(selectIds)
                                    : QStringLiteral("SELECT COUNT(*) FROM (%1 LIMIT %2) contagem")
                                          .arg(selectIds)
                                          .arg(kLimiteContagem + 1 + descontar);
    const qint64 total = Query::scalar(contagem, params).toLongLong() - descontar;
    return std::clamp<qint64>(total, 0, kLimiteContagem + 1);
}

QString SqlPagina(const QString& idsOrdenados, int inicio, int quantidade)
{
    return idsOrdenados + QStringLiteral(" LIMIT %1, %2").arg(qMax(0, inicio)).arg(qMax(0, quantidade) + 1);
}

IdsPagina LerIds(const QString& sqlPagina, const QVariantMap& params, int inicio, int quantidade)
{
    IdsPagina p;
    p.primeira = inicio <= 0;
    Query q(sqlPagina);
    q.bindAll(params);
    q.exec();
    while (q.next())
        p.ids << q.value(0);
    if (p.ids.size() > quantidade) {
        p.haMais = true;
        p.ids.resize(quantidade);
    }
    return p;
}

void AbrirLinhas(DataSet& ds, const QString& selectLinhas, const QString& colunaId, const IdsPagina& pagina,
                 const QString& condicaoSeguintes, const QVariantMap& params, const QString& sqlMaiorId)
{
    ds.close();
    ds.clearParams();
    QStringList marcas;
    for (int i = 0; i < pagina.ids.size(); ++i) {
        const QString nome = QStringLiteral("i%1").arg(i);
        marcas << QLatin1Char(':') + nome;
        ds.setParam(nome, pagina.ids[i]);
    }
    QString condicao = pagina.ids.isEmpty() ? QStringLiteral("1 = 0")
                                            : colunaId + QStringLiteral(" IN (") + marcas.join(QStringLiteral(", ")) +
                                                  QLatin1Char(')');
    if (!pagina.haMais && (pagina.primeira || !pagina.ids.isEmpty())) {
        // Rows past the highest id are only those saved after this read: a short range of the key.
        const QVariant maior = Query::scalar(sqlMaiorId);
        ds.setParam(QStringLiteral("maior"), maior.isNull() ? QVariant(qint64(INT_MIN)) : maior);
        for (auto it = params.begin(); it != params.end(); ++it)
            ds.setParam(it.key(), it.value());
        condicao = QLatin1Char('(') + condicao + QStringLiteral(") OR (") + colunaId + QStringLiteral(" > :maior AND ") +
                   condicaoSeguintes + QLatin1Char(')');
    }
    ds.setSql(selectLinhas.arg(condicao));
    ds.open();
}

QStringList Trigramas(const QString& texto)
{
    const QList<uint> cp = texto.toUcs4();
    QStringList r;
    QSet<QString> vistos;
    for (qsizetype i = 0; i + 3 <= cp.size(); ++i) {
        const QString t = QString::fromUcs4(reinterpret_cast<const char32_t*>(cp.constData() + i), 3);
        if (!vistos.contains(t)) {
            vistos.insert(t);
            r << t;
        }
    }
    return r;
}

QStringList TrigramasDaPesquisa(const QString& texto)
{
    const QStringList todos = Trigramas(texto);
    if (todos.size() <= kMaxTrigramasPesquisa)
        return todos;
    QStringList r;
    const int n = int(todos.size());
    for (int k = 0; k < kMaxTrigramasPesquisa; ++k)
        r << todos[qsizetype(k) * (n - 1) / (kMaxTrigramasPesquisa - 1)];
    return r;
}

} // namespace listas
