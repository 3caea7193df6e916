#include "servidor_privado.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <mysql.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace zeltest {

namespace {

// A port free on the first address now (taken again by the server a moment later).
int portaLivre(const QString& endereco)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, endereco.toLatin1().constData(), &a.sin_addr);
    socklen_t n = sizeof a;
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        throw std::runtime_error("no free port on " + endereco.toStdString());
    return ntohs(a.sin_port);
}

// A session through the socket, or null with the client's text in erro.
MYSQL* sessao(const QString& socket, QByteArray* erro = nullptr)
{
    MYSQL* m = mysql_init(nullptr);
    if (mysql_real_connect(m, nullptr, "root", nullptr, nullptr, 0, socket.toUtf8().constData(), 0))
        return m;
    if (erro)
        *erro = mysql_error(m);
    mysql_close(m);
    return nullptr;
}

// A data folder made once by the server's own installer (its system tables: routines need them),
// kept in the temporary folder for every private server of this machine's test runs and copied
// for each; one per server version, made by the first process that finds none.
QString dadosModelo()
{
    static const QString pronto = [] {
        QByteArray versao;
        if (runProgram(QStringLiteral("mariadbd"), {QStringLiteral("--version")}, &versao) != 0)
            throw std::runtime_error("mariadbd not found");
        const QString base = QDir::tempPath() + QStringLiteral("/zelmora-mariadb-modelo-%1-%2")
                                                    .arg(::getuid())
                                                    .arg(QString::fromLatin1(QCryptographicHash::hash(
                                                        versao, QCryptographicHash::Sha1).toHex().left(12)));
        const QByteArray trava = QFile::encodeName(base + QStringLiteral(".trava"));
        const int fd = ::open(trava.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            throw std::runtime_error("cannot lock the model data folder");
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        const QString dados = base + QStringLiteral("/dados");
        if (!QFile::exists(base + QStringLiteral("/pronto"))) {
            QDir(base).removeRecursively();
            QDir().mkpath(base);
            QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QByteArray saida, erro;
            const int rc = runProgram(
                QStringLiteral("mariadb-install-db"),
                {QStringLiteral("--no-defaults"),
                 QStringLiteral("--user=") + QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name),
                 QStringLiteral("--datadir=") + dados, QStringLiteral("--auth-root-authentication-method=normal"),
                 QStringLiteral("--skip-test-db"), QStringLiteral("--lower-case-table-names=1"),
                 QStringLiteral("--innodb-log-file-size=4M"), QStringLiteral("--innodb-buffer-pool-size=16M")},
                &saida, {}, &erro);
            if (rc == 0) {
                QFile f(base + QStringLiteral("/pronto"));
                f.open(QIODevice::WriteOnly);
            }
        }
        ::close(fd);
        if (!QFile::exists(base + QStringLiteral("/pronto")))
            throw std::runtime_error("mariadb-install-db failed");
        return dados;
    }();
    return pronto;
}

} // namespace

ServidorPrivado::ServidorPrivado(const QStringList& extra, const QString& enderecos)
    : pasta_(QDir::tempPath() + QStringLiteral("/zelsrv-XXXXXX")), extra_(extra), enderecos_(enderecos)
{
    if (!pasta_.isValid())
        throw std::runtime_error("cannot make the private server's folder");
    QDir(pasta_.path()).mkpath(QStringLiteral("tmp"));
    if (runProgram(QStringLiteral("cp"), {QStringLiteral("-a"), dadosModelo(), pasta_.path() + QStringLiteral("/dados")}) != 0)
        throw std::runtime_error("cannot copy the model data folder");
    porta_ = portaLivre(enderecos_.section(QLatin1Char(','), 0, 0));
    iniciar();
    admin(QStringLiteral("CREATE DATABASE zel"));
}

ServidorPrivado::~ServidorPrivado() { parar(); }

void ServidorPrivado::iniciar()
{
    const QString p = pasta_.path();
    processo_ = std::make_unique<QProcess>();
    processo_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo_->setStandardOutputFile(QProcess::nullDevice());
    // Small and nothing flushed: a test's few rows need neither.
    QStringList args{QStringLiteral("--no-defaults"),
                     QStringLiteral("--user=") + QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name),
                     QStringLiteral("--datadir=") + p + QStringLiteral("/dados"),
                     QStringLiteral("--tmpdir=") + p + QStringLiteral("/tmp"),
                     QStringLiteral("--socket=") + p + QStringLiteral("/s.sock"),
                     QStringLiteral("--pid-file=") + p + QStringLiteral("/pid"),
                     QStringLiteral("--log-error=") + p + QStringLiteral("/erro.log"),
                     QStringLiteral("--port=") + QString::number(porta_),
                     QStringLiteral("--bind-address=") + enderecos_,
                     QStringLiteral("--skip-grant-tables"),
                     QStringLiteral("--skip-name-resolve"),
                     QStringLiteral("--lower-case-table-names=1"),
                     QStringLiteral("--character-set-server=utf8mb4"),
                     QStringLiteral("--collation-server=utf8mb4_general_ci"),
                     QStringLiteral("--innodb-buffer-pool-size=16M"),
                     QStringLiteral("--innodb-log-file-size=4M"),
                     QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
                     QStringLiteral("--innodb-flush-method=nosync"),
                     QStringLiteral("--skip-innodb-doublewrite")};
    processo_->start(QStringLiteral("mariadbd"), args + extra_);
    if (!processo_->waitForStarted(10000))
        throw std::runtime_error("cannot start mariadbd");
    // Ready when its socket takes a session.
    QElapsedTimer desde;
    desde.start();
    QByteArray erro;
    while (desde.elapsed() < 60000) {
        if (MYSQL* m = sessao(p + QStringLiteral("/s.sock"), &erro)) {
            mysql_close(m);
            return;
        }
        if (processo_->waitForFinished(20))
            break;
    }
    throw std::runtime_error("the private server did not start: " + erro.toStdString());
}

void ServidorPrivado::parar()
{
    if (!processo_ || processo_->state() == QProcess::NotRunning)
        return;
    processo_->terminate();
    if (!processo_->waitForFinished(30000)) {
        processo_->kill();
        processo_->waitForFinished(5000);
    }
}

void ServidorPrivado::reiniciar()
{
    parar();
    iniciar();
}

zel::db::ConnectionParams ServidorPrivado::parametros(const QString& host) const
{
    zel::db::ConnectionParams c;
    c.host = host;
    c.port = porta_;
    c.database = QStringLiteral("zel");
    c.user = QStringLiteral("teste");
    c.password = QStringLiteral("teste");
    return c;
}

QByteArray ServidorPrivado::admin(const QString& sql) const
{
    QByteArray erro;
    MYSQL* m = sessao(pasta_.path() + QStringLiteral("/s.sock"), &erro);
    if (!m)
        throw std::runtime_error(erro.toStdString());
    const QByteArray texto = sql.toUtf8();
    QByteArray valor;
    if (mysql_real_query(m, texto.constData(), static_cast<unsigned long>(texto.size())) == 0) {
        if (MYSQL_RES* r = mysql_store_result(m)) {
            if (MYSQL_ROW linha = mysql_fetch_row(r); linha && linha[0])
                valor = linha[0];
            mysql_free_result(r);
        }
    } else {
        erro = mysql_error(m);
        mysql_close(m);
        throw std::runtime_error(erro.toStdString());
    }
    mysql_close(m);
    return valor;
}

} // namespace zeltest
