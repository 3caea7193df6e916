#include "app/util_sequencias.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "app/util_datas.h"
#include "platform/dialogs/dialogs.h"

#include <QRandomGenerator>
#include <functional>
#include <QRegularExpression>

namespace TUtil {

namespace {

int lerSequenciaAtual(const QString& nome, bool tratar, zel::db::Connection& c)
{
    try {
        auto ler = [&] {
            const QVariant v = zel::db::Query::scalar(
                QStringLiteral("SELECT COALESCE(VALOR, 0) AS VALOR FROM IDENTIFICADOR WHERE ID = :ID"),
                {{QStringLiteral("ID"), nome}}, c);
            return v.isValid() ? v.toInt() : -1;
        };
        return tratar ? zel::db::unit(c, ler) : ler();
    } catch (const std::exception& e) {
        if (zel::db::ehRepetidoPelaUnidade(c, e))
            throw;
        zel::ui::Dialogs::instance().warning(QStringLiteral("Não foi possível pegar o código identificador. Motivo: ") +
                                             QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
}

} // namespace

int GetSequence(const QString& NomeSequence, bool TratarTransacao)
{
    return GetSequence(NomeSequence, TratarTransacao, zel::db::Connection::shared());
}

int GetSequence(const QString& NomeSequence, bool, zel::db::Connection& c)
{
    return GetSequenceBloco(NomeSequence, 1, c);
}

int GetSequenceBloco(const QString& NomeSequence, int Quantos, zel::db::Connection& c)
{
    // One statement reads and advances the row, and the new value comes back with its answer (the
    // insert id that LAST_INSERT_ID(expr) sets): one round trip, atomic with or without a
    // transaction around it. Inside the caller's unit it is part of it and is given back by its
    // rollback; on its own it is its own unit, retried after a cluster conflict.
    try {
        return zel::db::unit(
            c,
            [&] {
                QVariant id;
                const int linhas = zel::db::Query::executePrepared(
                    QStringLiteral("UPDATE IDENTIFICADOR SET VALOR = LAST_INSERT_ID(COALESCE(VALOR, 0) + ?) WHERE ID = ?"),
                    {Quantos, NomeSequence}, c, &id);
                return linhas > 0 && id.isValid() ? id.toInt() - Quantos + 1 : -1;
            },
            zel::db::UnitKind::SingleStatement);
    } catch (const std::exception& e) {
        if (zel::db::ehRepetidoPelaUnidade(c, e))
            throw;
        zel::ui::Dialogs::instance().warning(QStringLiteral("Não foi possível gerar o código identificador. Motivo: ") +
                                             QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
}

int GetSequenceAtual(const QString& NomeSequence, bool TratarTransacao)
{
    return lerSequenciaAtual(NomeSequence, TratarTransacao, zel::db::Connection::shared());
}

void AlterarSequence(const QString& Nome, int Valor, bool)
{
    auto& c = zel::db::Connection::shared();
    try {
        // The server has no sequence objects: the named counter's row is set instead.
        zel::db::runUnit(
            c,
            [&] {
                zel::db::Query::executePrepared(QStringLiteral("UPDATE IDENTIFICADOR SET VALOR = ? WHERE ID = ?"),
                                                {Valor, Nome}, c);
            },
            zel::db::UnitKind::SingleStatement);
    } catch (const std::exception& e) {
        if (zel::db::ehRepetidoPelaUnidade(c, e))
            throw;
        zel::ui::Dialogs::instance().warning(
            QStringLiteral("Não foi possível atualizar o código do incremente. Motivo: ") + QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
}

int Incrementar(zel::db::Connection& Connection, const QString& Campo)
{
    try {
        // One atomic statement creates or advances the counter and answers with the value it
        // stored; a failed statement stores nothing and hands nothing out.
        return zel::db::unit(
            Connection,
            [&] {
                QVariant id;
                zel::db::Query::executePrepared(
                    QStringLiteral("INSERT INTO INCREMENTAL (CAMPO, VALOR) VALUES (?, LAST_INSERT_ID(1)) "
                                   "ON DUPLICATE KEY UPDATE VALOR = LAST_INSERT_ID(COALESCE(VALOR, 0) + 1)"),
                    {Campo}, Connection, &id);
                if (!id.isValid() || id.toLongLong() <= 0)
                    throw zel::db::DbError(QStringLiteral("O contador %1 não devolveu o valor gravado").arg(Campo));
                return id.toInt();
            },
            zel::db::UnitKind::SingleStatement);
    } catch (const std::exception& e) {
        if (zel::db::ehRepetidoPelaUnidade(Connection, e))
            throw;
        zel::ui::Dialogs::instance().error(QStringLiteral("Não foi possível retornar o valor do campo incremental.") +
                                           QLatin1Char('\r') + QStringLiteral("Motivo: ") + QString::fromUtf8(e.what()));
        // A value that was not stored is never handed out.
        throw zel::ui::SilentAbort();
    }
}

namespace {
QString nomeSql(const QString& nome);
} // namespace

int ProximoCodigo(zel::db::Connection& c, const QString& contador, const QString& tabela, const QString& coluna)
{
    return ProximosCodigos(c, contador, tabela, coluna, 1);
}

namespace {

// `quantos` codes of a counter from the table's highest: the counter row made past the table, or
// moved past it.
QVariant codigosPelaTabela(zel::db::Connection& c, const QString& contador, const QString& tabela,
                           const QString& coluna, int quantos)
{
    const QString maximo = QStringLiteral("(SELECT COALESCE(MAX(%1), 0) FROM %2)").arg(nomeSql(coluna), nomeSql(tabela));
    QVariant id;
    zel::db::Query::executePrepared(
        QStringLiteral("INSERT INTO IDENTIFICADOR (ID, VALOR) VALUES (?, LAST_INSERT_ID(%1 + ?)) "
                       "ON DUPLICATE KEY UPDATE VALOR = LAST_INSERT_ID(GREATEST(COALESCE(VALOR, 0), %1) + ?)")
            .arg(maximo),
        {contador, quantos, quantos}, c, &id);
    return id;
}

// The first of a block whose last code is `ultimo`, each code noted with the unit.
int anotarBloco(zel::db::Connection& c, const QString& contador, const QVariant& ultimo, int quantos)
{
    if (!ultimo.isValid() || ultimo.toLongLong() <= 0)
        throw zel::db::DbError(QStringLiteral("O contador %1 não devolveu o valor gravado").arg(contador));
    // Each id is noted, as a duplicate on any of them tells the counter is behind the table.
    const qlonglong primeiro = ultimo.toLongLong() - quantos + 1;
    for (qlonglong i = primeiro; i <= ultimo.toLongLong(); ++i)
        c.noteAllocatedId(contador, i);
    return int(primeiro);
}

} // namespace

int ProximosCodigos(zel::db::Connection& c, const QString& contador, const QString& tabela, const QString& coluna,
                    int quantos)
{
    if (quantos < 1)
        throw zel::db::DbError(QStringLiteral("Quantidade de códigos inválida: %1").arg(quantos));
    QVariant id;
    // The counter row alone, in one round trip; the table is read only to create the row, or when a
    // unit found the counter behind ids stored without it (a duplicate key), to move it past them.
    if (!c.takeCounterResync(contador))
        if (zel::db::Query::executePrepared(
                QStringLiteral("UPDATE IDENTIFICADOR SET VALOR = LAST_INSERT_ID(COALESCE(VALOR, 0) + ?) WHERE ID = ?"),
                {quantos, contador}, c, &id) == 0)
            id = QVariant();
    if (!id.isValid() || id.toLongLong() <= 0)
        id = codigosPelaTabela(c, contador, tabela, coluna, quantos);
    return anotarBloco(c, contador, id, quantos);
}

QList<int> ProximosCodigos(zel::db::Connection& c, const QList<PedidoCodigos>& pedidos)
{
    QList<int> primeiros(pedidos.size(), 0);
    // The counters whose rows are there and not to be moved past their tables, in one statement
    // that advances each row and answers the values stored (a missing row is made at 0 and taken
    // below from its table, as is a counter to be moved past its table).
    QStringList valores, casos;
    QVariantMap params;
    QList<qsizetype> juntos;
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        if (pedidos[i].quantos < 1)
            throw zel::db::DbError(QStringLiteral("Quantidade de códigos inválida: %1").arg(pedidos[i].quantos));
        for (qsizetype j = 0; j < i; ++j)
            if (pedidos[j].contador.compare(pedidos[i].contador, Qt::CaseInsensitive) == 0)
                throw zel::db::DbError(QStringLiteral("Contador %1 pedido duas vezes").arg(pedidos[i].contador));
    }
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        const PedidoCodigos& p = pedidos[i];
        if (c.takeCounterResync(p.contador))
            continue;
        const QString n = QString::number(juntos.size());
        valores << QStringLiteral("(:c%1, 0)").arg(n);
        casos << QStringLiteral("WHEN :w%1 THEN :q%1").arg(n);
        params.insert(QStringLiteral("c") + n, p.contador);
        params.insert(QStringLiteral("w") + n, p.contador);
        params.insert(QStringLiteral("q") + n, p.quantos);
        juntos << i;
    }
    QList<QVariant> ultimos(pedidos.size());
    if (!juntos.isEmpty()) {
        zel::db::Query q(QStringLiteral("INSERT INTO IDENTIFICADOR (ID, VALOR) VALUES %1 ON DUPLICATE KEY UPDATE "
                                        "VALOR = COALESCE(VALOR, 0) + CASE ID %2 END RETURNING ID, VALOR")
                             .arg(valores.join(QStringLiteral(", ")), casos.join(QLatin1Char(' '))),
                         c);
        q.bindAll(params);
        q.exec();
        while (q.next())
            for (qsizetype i : std::as_const(juntos))
                if (pedidos[i].contador.compare(q.value(0).toString(), Qt::CaseInsensitive) == 0)
                    ultimos[i] = q.value(1);
    }
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        const PedidoCodigos& p = pedidos[i];
        QVariant ultimo = ultimos[i];
        if (!ultimo.isValid() || ultimo.isNull() || ultimo.toLongLong() <= 0)
            ultimo = codigosPelaTabela(c, p.contador, p.tabela, p.coluna, p.quantos);
        primeiros[i] = anotarBloco(c, p.contador, ultimo, p.quantos);
    }
    return primeiros;
}

void ReservarCodigo(zel::db::Connection& c, const QString& contador, const QString& tabela, const QString& coluna,
                    int codigo)
{
    zel::db::Query::executePrepared(
        QStringLiteral("INSERT INTO IDENTIFICADOR (ID, VALOR) VALUES (?, GREATEST(?, (SELECT COALESCE(MAX(%1), 0) FROM %2))) "
                       "ON DUPLICATE KEY UPDATE VALOR = GREATEST(COALESCE(VALOR, 0), ?)")
            .arg(nomeSql(coluna), nomeSql(tabela)),
        {contador, codigo, codigo}, c);
}

int GetRandomTransacao() { return int(QRandomGenerator::global()->bounded(200)); }

namespace {

// Names that become part of the SQL text come from the caller's code; anything but a plain
// (optionally qualified) name is refused, so no text can change what the statement does.
QString nomeSql(const QString& nome)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    const QString n = nome.trimmed();
    if (!valido.match(n).hasMatch())
        throw zel::db::DbError(QStringLiteral("Nome de campo ou tabela inválido: '%1'").arg(nome));
    return n;
}

// A parameter is named after its column, without the qualifier.
QString nomeParametro(const QString& campo)
{
    return campo.mid(campo.lastIndexOf(QLatin1Char('.')) + 1);
}

QString camposSql(const QString& campos)
{
    if (campos.trimmed() == QLatin1String("*"))
        return QStringLiteral("*");
    QStringList l;
    for (const QString& c : campos.split(QLatin1Char(',')))
        l << nomeSql(c);
    return l.join(QStringLiteral(", "));
}

QString porChave(const QString& tabela, const QString& campos, const QString& chave)
{
    const QString c = nomeSql(chave);
    return QStringLiteral("SELECT ") + camposSql(campos) + QStringLiteral(" FROM ") + nomeSql(tabela) +
           QStringLiteral(" WHERE ") + c + QStringLiteral(" = :") + nomeParametro(c);
}

void avisarCarga(const QString& nomeTabela)
{
    zel::ui::Dialogs::instance().error(QStringLiteral("Não foi possível carregar o valor da/do ") + nomeTabela);
}

std::unique_ptr<zel::db::DataSet> abrirDataSet(const QString& nomeTabela, const std::function<QString()>& sql,
                                               const QVariantMap& params)
{
    try {
        auto ds = std::make_unique<zel::db::DataSet>();
        ds->setSql(sql());
        for (auto it = params.begin(); it != params.end(); ++it)
            ds->setParam(it.key(), it.value());
        ds->open();
        if (ds->isEmpty())
            return nullptr;
        return ds;
    } catch (const std::exception&) {
        avisarCarga(nomeTabela);
        return nullptr;
    }
}

QVariant primeiroValor(const QString& nomeTabela, const std::function<QString()>& sql, const QVariantMap& params,
                       const QString& campo)
{
    try {
        zel::db::Query q(sql());
        q.bindAll(params);
        q.exec();
        if (!q.next())
            return {};
        const int i = q.record().indexOf(campo);
        if (i < 0)
            throw zel::db::DbError(QStringLiteral("Field '%1' not found").arg(campo));
        return q.value(i);
    } catch (const std::exception&) {
        avisarCarga(nomeTabela);
        return {};
    }
}

} // namespace

std::unique_ptr<zel::db::DataSet> GetDataSet(const QString& NomeTabela, const QString& Sql)
{
    return abrirDataSet(NomeTabela, [&] { return Sql; }, {});
}

std::unique_ptr<zel::db::DataSet> GetDataSet(const QString& NomeTabela, const QString& Sql, const QString& CampoChave,
                                             int ValorChave, bool PreencheCampoChave)
{
    return abrirDataSet(
        NomeTabela,
        [&] {
            if (!PreencheCampoChave)
                return Sql;
            const QString c = nomeSql(CampoChave);
            return Sql + QStringLiteral(" WHERE ") + c + QStringLiteral(" = :") + nomeParametro(c);
        },
        {{nomeParametro(CampoChave.trimmed()), ValorChave}});
}

std::unique_ptr<zel::db::DataSet> GetDataSet(const QString& NomeTabela, const QString& Tabela, const QString& CampoChave,
                                             const QString& CamposRetorno, int ValorChave)
{
    return abrirDataSet(NomeTabela, [&] { return porChave(Tabela, CamposRetorno, CampoChave); },
                        {{nomeParametro(CampoChave.trimmed()), ValorChave}});
}

int GetValor(const QString& NomeTabela, const QString& Sql, const QString& CampoRetorno)
{
    const QVariant v = primeiroValor(NomeTabela, [&] { return Sql; }, {}, CampoRetorno);
    return v.isNull() ? 0 : v.toInt();
}

QString GetValor(const QString& NomeTabela, const QString& Tabela, const QString& CampoChave,
                 const QString& CampoRetorno, int ValorPesquisa)
{
    const QVariant v = primeiroValor(NomeTabela, [&] { return porChave(Tabela, CampoRetorno, CampoChave); },
                                     {{nomeParametro(CampoChave.trimmed()), ValorPesquisa}},
                                     nomeParametro(CampoRetorno.trimmed()));
    return v.isNull() ? QString() : v.toString();
}

void AddQuery(zel::db::DataSet& Query, const QString& Valor, bool Inicial)
{
    if (Inicial) {
        Query.setSql(QString());
        Query.clearParams();
    }
    Query.setSql(Query.sql() + Valor);
}

void AddQueryParameters(zel::db::DataSet& Query, const QString& Nome, const QVariant& Valor)
{
    Query.setParam(Nome, Valor);
}

void AddQueryParams(zel::db::DataSet& Query, const QString& Sql, const QString& Nome, const QVariant& Valor)
{
    if (Valor.isNull()) {
        AddQuery(Query, QStringLiteral(" AND 1 = 0"), false);
        return;
    }
    AddQuery(Query, Sql, false);
    AddQueryParameters(Query, Nome, Valor);
}

void OpenQuery(zel::db::DataSet& Query) { Query.open(); }

void CloseQuery(zel::db::DataSet& Query) { Query.close(); }

zel::db::DataSet& PesquisarRegistro(zel::db::DataSet& Query, const QString& SqlBase, const QString& Condicao,
                                    const QString& Campos, const QVariantList& Valores)
{
    CloseQuery(Query);
    AddQuery(Query, SqlBase, true);
    AddQuery(Query, QStringLiteral(" WHERE 1 = 1 "), false);
    AddQuery(Query, Condicao, false);
    int i = 0;
    for (const QString& item : SeparaString(Campos, QLatin1Char(','))) {
        if (item.trimmed().isEmpty())
            continue;
        const QString n = nomeSql(item);
        if (i >= Valores.size())
            throw zel::db::DbError(QStringLiteral("Nenhum valor para o campo '%1'").arg(n));
        const QString p = nomeParametro(n);
        AddQueryParams(Query, QStringLiteral(" AND ") + n + QStringLiteral(" = :") + p + QLatin1Char(' '), p,
                       Valores[i]);
        ++i;
    }
    OpenQuery(Query);
    return Query;
}

void PreencherValor(zel::db::DataSet& DataSetPara, const QString& NomeCampoPara, const zel::db::DataSet& DataSetDe,
                    const QString& NomeCampoDe, zel::db::FieldType Tipo)
{
    using zel::db::FieldType;
    const zel::db::Field& de = DataSetDe.field(NomeCampoDe);
    zel::db::Field& para = DataSetPara.field(NomeCampoPara);
    switch (Tipo) {
    case FieldType::String:
        para.setValue(de.asString());
        break;
    case FieldType::Integer:
        para.setValue(de.asInteger());
        break;
    case FieldType::Float:
        para.setValue(de.asFloat());
        break;
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time: {
        const QVariant v = de.value();
        para.setValue(v.isNull() || v.typeId() == QMetaType::QTime ? v : QVariant(de.asDateTime()));
        break;
    }
    default:
        break;   // other types are not copied
    }
}

QString ParseToSql(const QString& Valor)
{
    static const QList<QPair<QString, QString>> t = {
        {"E", " AND "}, {"Ou", " OR "}, {"Parcialmente", " LIKE "}, {"Vazio", " IS NULL "},
        {"Não vazio", " IS NOT NULL "}, {"=", "="}, {"<>", "<>"}, {">", ">"}, {">=", ">="},
        {"<", "<"}, {"<=", "<="}, {"Entre", "*"}};
    for (const auto& e : t)
        if (e.first == Valor)
            return e.second;
    return {};
}

namespace {
// Entries separated (and quoted) by sep; each a comma list of CAMPO=... and VALOR=....
QString buscar(const QString& coluna, const QString& texto, QChar sep, bool inverso)
{
    QStringList entradas;
    QString atual;
    bool aspas = false;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar ch = texto[i];
        if (ch == sep) {
            if (aspas && i + 1 < texto.size() && texto[i + 1] == sep) {
                atual += sep;
                ++i;
            } else if (atual.isEmpty() && !aspas) {
                aspas = true;
            } else if (aspas) {
                aspas = false;
            } else {
                entradas << atual;
                atual.clear();
            }
            continue;
        }
        atual += ch;
    }
    entradas << atual;
    for (const QString& e : entradas) {
        if (e.trimmed().isEmpty())
            continue;
        QString campo, valor;
        for (const QString& par : e.split(QLatin1Char(','))) {
            const int eq = par.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            const QString n = par.left(eq).trimmed(), v = par.mid(eq + 1);
            if (n == QLatin1String("CAMPO"))
                campo = v;
            else if (n == QLatin1String("VALOR"))
                valor = v;
        }
        const QString& chave = inverso ? valor : campo;
        const QString& result = inverso ? campo : valor;
        if (chave == coluna)
            return result.isEmpty() ? coluna : result;
    }
    return coluna;
}
} // namespace

QString Parser(const QString& Coluna, const QString& ParserText, QChar SeparadorCampos)
{
    return buscar(Coluna, ParserText, SeparadorCampos, false);
}

QString UndoParser(const QString& Coluna, const QString& ParserText, QChar SeparadorCampos)
{
    return buscar(Coluna, ParserText, SeparadorCampos, true);
}

bool ExisteCampoDataSet(const zel::db::DataSet& DataSet, const QString& Campo)
{
    for (int i = 0; i < DataSet.fieldCount(); ++i)
        if (DataSet.fieldAt(i).name() == Campo)
            return true;
    return false;
}

} // namespace TUtil
