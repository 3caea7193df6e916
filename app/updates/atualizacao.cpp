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
    QSqlQuery q(zel::db::Connection::shared().database());
    if (!q.exec(instrucao)) {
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

    int ultima = -1;
    for (const Versao& v : lista) {
        const QDate hoje = QDate::currentDate();
        const QString hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        QString situacao = QStringLiteral("Executado");
        QVariant mensagem;
        // A statement and its log line stand or fall together where the server allows it
        // (statements that change the schema commit on their own).
        zel::db::Transaction t;
        try {
            ExecutarInstrucao(v.instrucao);
            ++r.executadas;
        } catch (const std::exception& e) {
            situacao = QStringLiteral("Não executado");
            mensagem = QString::fromUtf8(e.what());
            r.falharam << QString::number(v.versao);
        }
        try {
            Query::execute(QStringLiteral("INSERT INTO UTLOGATU (VERSAO, INSTRUCAO, SITUACAO, MENSAGEM_ERRO, DATA, HORA) "
                                          "VALUES (:versao, :instrucao, :situacao, :mensagem, :data, :hora)"),
                           {{QStringLiteral("versao"), v.versao},
                            {QStringLiteral("instrucao"), v.instrucao},
                            {QStringLiteral("situacao"), situacao},
                            {QStringLiteral("mensagem"), mensagem},
                            {QStringLiteral("data"), hoje},
                            {QStringLiteral("hora"), hora}});
            t.commit();
        } catch (const std::exception&) {
            // Without its log line the run stops here and the company version stays.
            return r;
        }
        ultima = v.versao;
    }
    if (ultima >= 0) {
        try {
            Query::execute(QStringLiteral("update empresa set versao = :versao"),
                           {{QStringLiteral("versao"), QString::number(ultima)}});
        } catch (const std::exception&) {
            return r;
        }
    }
    r.concluido = true;
    if (r.falharam.isEmpty())
        r.mensagem = QStringLiteral("Atualização concluída!");
    else
        r.mensagem = QStringLiteral("Atualização concluída com erros! Versões não executadas: ") +
                     r.falharam.join(QStringLiteral(", ")) +
                     QStringLiteral(". Consulte o log de atualizações (UTLOGATU).");
    return r;
}
