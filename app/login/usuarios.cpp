/*
 * Decides what a user may see and do from the administrator flag, and points the shared log
 * dataset at the matching rows. Autenticar leaves it open on the user's row, AbrirLista reopens it
 * for the list, and Encerrar closes it. Each one closes the dataset before changing its SQL.
 */
#include "app/login/usuarios.h"

#include "app/login/senha.h"
#include "platform/db/connection.h"

namespace Usuarios {

Acesso AcessoPorFlag(const QString& administrador)
{
    // The match is exact: "s" or an empty flag gets the last, most restricted result.
    if (administrador == QLatin1String("S"))
        return {true, Editor::Permissoes, false, Editor::Permissoes};
    if (administrador == QLatin1String("N"))
        return {false, Editor::Nenhum, true, Editor::PropriaSenha};
    return {false, Editor::Nenhum, false, Editor::Nenhum};
}

void AbrirLista(zel::db::DataSet& log, const QString& administrador, const QString& login)
{
    log.close();
    // Drops a login parameter left by an earlier query, which the whole-table SELECT doesn't use.
    log.clearParams();
    if (AcessoPorFlag(administrador).todos) {
        log.setSql(QStringLiteral("Select * from log"));
    } else {
        log.setSql(QStringLiteral("Select * from log where login = :login"));
        log.setParam(QStringLiteral("login"), login);
    }
    log.open();
}

bool Autenticar(zel::db::DataSet& log, const QString& login, const QString& senha)
{
    log.close();
    log.setSql(QStringLiteral("Select * from log where login = :login"));
    log.setParam(QStringLiteral("login"), login);
    log.open();
    // The field is read only when a row was found; an unknown login and a wrong password end the
    // same way.
    const QString armazenada = log.isEmpty() ? QString() : log.field(QStringLiteral("senha")).asString();
    if (log.isEmpty() || !Senha::Confere(senha, armazenada)) {
        log.close();
        return false;
    }
    if (!Senha::EhHash(armazenada)) {
        // Older reversible form: replaced by a hash now that the password is known.
        const QString hash = Senha::GerarHash(senha);
        // The hash is computed before the unit starts, so the unit holds just the UPDATE.
        zel::db::runUnit(
            log.connection(),
            [&] {
                zel::db::Query::execute(QStringLiteral("UPDATE log SET senha = :senha WHERE login = :login"),
                                        {{QStringLiteral("senha"), hash}, {QStringLiteral("login"), login}},
                                        log.connection());
            },
            zel::db::UnitKind::SingleStatement);
    }
    return true;
}

void Encerrar(zel::db::DataSet& log)
{
    log.close();
    log.clearParams();
    log.setSql(QStringLiteral("select * from log"));
}

} // namespace Usuarios
