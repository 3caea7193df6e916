#include "app/util_sequencias.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"

#include <QRandomGenerator>

namespace TUtil {

namespace {

int lerSequencia(const QString& nome, bool tratar, bool avancar, const QString& motivo,
                 zel::db::Connection& c = zel::db::Connection::shared())
{
    bool aberta = false;
    try {
        if (tratar) {
            c.beginTransaction();
            aberta = true;
        }
        zel::db::Query q(QStringLiteral("SELECT COALESCE(VALOR, 0) AS VALOR FROM IDENTIFICADOR "
                                        "WHERE ID = :ID FOR UPDATE"),
                         c);
        q.bind(QStringLiteral("ID"), nome);
        q.exec();
        int r = -1;
        if (q.next()) {
            r = q.value(0).toInt() + (avancar ? 1 : 0);
            if (avancar)
                zel::db::Query::execute(QStringLiteral("UPDATE IDENTIFICADOR SET VALOR = :VALOR WHERE ID = :ID"),
                                        {{QStringLiteral("VALOR"), r}, {QStringLiteral("ID"), nome}}, c);
        }
        if (aberta)
            c.commit();
        return r;
    } catch (const std::exception& e) {
        if (aberta)
            c.rollback();
        zel::ui::Dialogs::instance().warning(motivo + QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
}

} // namespace

int GetSequence(const QString& NomeSequence, bool TratarTransacao)
{
    return lerSequencia(NomeSequence, TratarTransacao, true,
                        QStringLiteral("Não foi possível gerar o código identificador. Motivo: "));
}

int GetSequence(const QString& NomeSequence, bool TratarTransacao, zel::db::Connection& c)
{
    return lerSequencia(NomeSequence, TratarTransacao, true,
                        QStringLiteral("Não foi possível gerar o código identificador. Motivo: "), c);
}

int GetSequenceAtual(const QString& NomeSequence, bool TratarTransacao)
{
    return lerSequencia(NomeSequence, TratarTransacao, false,
                        QStringLiteral("Não foi possível pegar o código identificador. Motivo: "));
}

void AlterarSequence(const QString& Nome, int Valor, bool Transacao)
{
    auto& c = zel::db::Connection::shared();
    bool aberta = false;
    try {
        if (Transacao) {
            c.beginTransaction();
            aberta = true;
        }
        // The server has no sequence objects: the named counter's row is set instead.
        zel::db::Query::execute(QStringLiteral("UPDATE IDENTIFICADOR SET VALOR = :VALOR WHERE ID = :ID"),
                                {{QStringLiteral("VALOR"), Valor}, {QStringLiteral("ID"), Nome}}, c);
        if (aberta)
            c.commit();
    } catch (const std::exception& e) {
        if (aberta)
            c.rollback();
        zel::ui::Dialogs::instance().warning(
            QStringLiteral("Não foi possível atualizar o código do incremente. Motivo: ") + QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
}

int Incrementar(zel::db::Connection& Connection, const QString& Campo)
{
    int valor = 1;
    try {
        zel::db::Transaction t(Connection);
        // One atomic statement creates or advances the counter.
        zel::db::Query::execute(QStringLiteral("INSERT INTO INCREMENTAL (CAMPO, VALOR) VALUES (:CAMPO, 1) "
                                               "ON DUPLICATE KEY UPDATE VALOR = COALESCE(VALOR, 0) + 1"),
                                {{QStringLiteral("CAMPO"), Campo}}, Connection);
        valor = zel::db::Query::scalar(QStringLiteral("SELECT VALOR FROM INCREMENTAL WHERE CAMPO = :CAMPO"),
                                       {{QStringLiteral("CAMPO"), Campo}}, Connection)
                    .toInt();
        t.commit();
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().error(QStringLiteral("Não foi possível retornar o valor do campo incremental.") +
                                           QLatin1Char('\r') + QStringLiteral("Motivo: ") + QString::fromUtf8(e.what()));
    }
    return valor;
}

int GetRandomTransacao() { return int(QRandomGenerator::global()->bounded(200)); }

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
