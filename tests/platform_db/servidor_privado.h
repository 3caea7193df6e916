#pragma once
// A MariaDB server of the test's own, for what would disturb the suites sharing the test run's
// server: its pool of prepared statements lowered, a restart, TLS. It starts on a fresh copy of a
// newly installed data folder without reading its grants (any user gets in, as an administrator),
// listens on the addresses given and on a socket in its folder, and stops when the object goes.
#include "platform/db/connection.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace zeltest {

class ServidorPrivado {
public:
    // extra: more server options (TLS files, say); enderecos: what it listens on.
    explicit ServidorPrivado(const QStringList& extra = {}, const QString& enderecos = QStringLiteral("127.0.0.1"));
    ~ServidorPrivado();
    ServidorPrivado(const ServidorPrivado&) = delete;
    ServidorPrivado& operator=(const ServidorPrivado&) = delete;

    int porta() const { return porta_; }
    QString pasta() const { return pasta_.path(); }
    // Where the program connects: host as given, this server's port, the database "zel".
    zel::db::ConnectionParams parametros(const QString& host = QStringLiteral("127.0.0.1")) const;
    // The first column of the first row of sql run through the socket, as the administrator
    // (empty when there is no row); throws std::runtime_error with the server's text.
    QByteArray admin(const QString& sql) const;
    // Stops the server (every session goes) and starts it again on the same folder and port.
    void reiniciar();

private:
    void iniciar();
    void parar();
    QTemporaryDir pasta_;
    QStringList extra_;
    QString enderecos_;
    int porta_ = 0;
    std::unique_ptr<QProcess> processo_;
};

} // namespace zeltest
