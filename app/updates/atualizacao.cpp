#include "app/updates/atualizacao.h"

#include "app/core/sistema_global.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

using zel::db::DbError;
using zel::db::Query;

TAtualizacao::TAtualizacao()
{
    CDS_Pendentes.setSql(QStringLiteral("SELECT * FROM UTALTARQ WHERE VERSAO > :versao ORDER BY VERSAO"));
    CDS_Pendentes.setUpdateTable(QStringLiteral("UTALTARQ"), {QStringLiteral("VERSAO")});
    CDS_Pendentes.setApplyOnPost(true, false);
    CDS_Pendentes.setApplyOnDelete(true);
}

bool TAtualizacao::Permitido()
{
    auto& p = Sistema_Global().permissoes;
    return p && p->F_Login == QStringLiteral("adm");
}

void TAtualizacao::abrir()
{
    Query q(QStringLiteral("Select * from Empresa"));
    q.exec();
    if (q.next()) {
        empresaId = q.value(QStringLiteral("id")).toInt();
        codCliente = QStringLiteral("%1").arg(q.value(QStringLiteral("cod_cliente")).toInt(), 4, 10, QLatin1Char('0'));
        versaoAtual = q.value(QStringLiteral("versao")).toString();
    }
    CDS_Pendentes.close();
    CDS_Pendentes.setParam(QStringLiteral("versao"), versaoAtual.trimmed().toInt());
    CDS_Pendentes.open();
}

void TAtualizacao::fechar() { CDS_Pendentes.close(); }

int TAtualizacao::UltimaVersao()
{
    return Query::scalar(QStringLiteral("SELECT COALESCE(MAX(VERSAO), 0) FROM utaltarq")).toInt();
}

void TAtualizacao::ExecutarInstrucao(const QString& instrucao)
{
    // Not prepared: a script may hold any statement the server accepts, colons included.
    zel::db::Connection& c = zel::db::Connection::shared();
    QSqlQuery q(c.database());
    const bool executou = q.exec(instrucao);
    // A script that changes a table (whether or not the server took all of it) leaves none of the
    // session's statements prepared against the table as it was.
    c.depoisDaSentenca(instrucao);
    if (!executou) {
        const QSqlError e = q.lastError();
        throw DbError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), e.nativeErrorCode().toInt());
    }
}

TAtualizacao::Resultado TAtualizacao::processar()
{
    Resultado r;
    if (!Permitido()) {
        r.mensagem = QStringLiteral("Usuário: ") + Sistema_Global().permissoes->F_Nome +
                     QStringLiteral(", não possui permissão para esta área do sistema!");
        return r;
    }
    struct Versao {
        int versao;
        QString instrucao;
    };
    QList<Versao> lista;
    for (int i = 0; i < CDS_Pendentes.recordCount(); ++i)
        lista.append({CDS_Pendentes.valueAt(i, QStringLiteral("VERSAO")).toInt(),
                      CDS_Pendentes.valueAt(i, QStringLiteral("INSTRUCAO")).toString()});

    for (const Versao& v : lista) {
        const QDate hoje = QDate::currentDate();
        const QString hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        QString situacao = QStringLiteral("Executado");
        QVariant mensagem;
        // A statement, its log line and the company version stand or fall together where the
        // server allows it (statements that change the schema commit on their own).
        zel::db::Transaction t;
        try {
            ExecutarInstrucao(v.instrucao);
        } catch (const std::exception& e) {
            situacao = QStringLiteral("Não executado");
            mensagem = QString::fromUtf8(e.what());
        }
        const bool executou = mensagem.isNull();
        try {
            Query::execute(QStringLiteral("INSERT INTO UTLOGATU (VERSAO, INSTRUCAO, SITUACAO, MENSAGEM_ERRO, DATA, HORA) "
                                          "VALUES (:versao, :instrucao, :situacao, :mensagem, :data, :hora)"),
                           {{QStringLiteral("versao"), v.versao},
                            {QStringLiteral("instrucao"), v.instrucao},
                            {QStringLiteral("situacao"), situacao},
                            {QStringLiteral("mensagem"), mensagem},
                            {QStringLiteral("data"), hoje},
                            {QStringLiteral("hora"), hora}});
        } catch (const std::exception& e) {
            // Without its log line the run stops here; the company version stays before it.
            r.erro = true;
            r.mensagem = QStringLiteral("Não foi possível gravar o log da versão %1. A atualização foi interrompida. "
                                        "Motivo: %2")
                             .arg(v.versao)
                             .arg(QString::fromUtf8(e.what()));
            return r;
        }
        if (executou) {
            try {
                // The version moves past each statement that ran, so a later failure or a lost
                // session never makes the next run repeat it.
                Query::execute(QStringLiteral("update empresa set versao = :versao"),
                               {{QStringLiteral("versao"), QString::number(v.versao)}});
            } catch (const std::exception& e) {
                r.erro = true;
                r.mensagem = QStringLiteral("Não foi possível gravar a versão %1 do banco de dados. A atualização foi "
                                            "interrompida. Motivo: %2")
                                 .arg(v.versao)
                                 .arg(QString::fromUtf8(e.what()));
                return r;
            }
        }
        try {
            t.commit();
        } catch (const std::exception& e) {
            r.erro = true;
            r.mensagem = QStringLiteral("Não foi possível gravar a versão %1 do banco de dados. A atualização foi "
                                        "interrompida. Motivo: %2")
                             .arg(v.versao)
                             .arg(QString::fromUtf8(e.what()));
            return r;
        }
        if (!executou) {
            // The later versions may rely on this one: the run stops, and the version stays below
            // it so the next run starts again from it.
            r.erro = true;
            r.falharam << QString::number(v.versao);
            r.mensagem = QStringLiteral("A atualização foi interrompida na versão %1, que não pôde ser executada: %2. "
                                        "As versões seguintes não foram executadas; a versão %1 será executada de novo "
                                        "na próxima atualização. Consulte o log de atualizações (UTLOGATU).")
                             .arg(v.versao)
                             .arg(mensagem.toString());
            return r;
        }
        ++r.executadas;
    }
    r.concluido = true;
    r.mensagem = QStringLiteral("Atualização concluída!");
    return r;
}
