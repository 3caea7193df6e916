#pragma once
// Users of a company database (table log on the data module's CDS_Log): the login check, the list
// of the users screen, and what the logged-in user may do there.
#include "platform/db/dataset.h"

#include <QString>

namespace Usuarios {

// The editor a button of the users screen opens.
enum class Editor { Nenhum, Permissoes, PropriaSenha };

// What the users screen allows, by the logged-in user's administrator flag.
struct Acesso {
    bool todos;            // the list shows every user (otherwise only the user's own row)
    Editor novo;           // "Novo": editor opened on a new row
    bool novoRecusado;     // "Novo": the no-permission message instead
    Editor editar;         // "Editar": editor opened on the current row
};
// "S": every user, new users and the permission editor; "N": own row, no new users, own password;
// anything else: own row and the buttons do nothing.
Acesso AcessoPorFlag(const QString& administrador);

// Opens `log` on the users the flag lets the user see (`login`: the user's own login).
void AbrirLista(zel::db::DataSet& log, const QString& administrador, const QString& login);

// Opens `log` on the row of `login` and checks the password typed against it. True: `log` stays on
// that row (a password still in the older form has been rewritten as a hash). False: `log` closed.
bool Autenticar(zel::db::DataSet& log, const QString& login, const QString& senha);
// Closes `log` and sets it back to the whole table.
void Encerrar(zel::db::DataSet& log);

} // namespace Usuarios
