// The link to a server across the network is private or says it is not: TLS whenever the server
// offers it, never clear text after a failed handshake; with the authority's file set, TLS or
// nothing, the server's certificate confirmed by that authority and issued to the name connected
// to, a server without TLS refused before the login goes out. The local server stays as it is.
#include "servidor_privado.h"

#include "platform/db/connection.h"
#include "sefaz_local/test_certs.h"
#include "support/test_db.h"
#include "support/test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using zel::db::Connection;
using zel::db::ConnectionParams;
using zel::db::Query;

namespace {

// The cipher of c's session; empty in clear text.
QString cifra(Connection& c)
{
    Query q("SHOW SESSION STATUS LIKE 'Ssl_cipher'", c);
    q.exec();
    return q.next() ? q.value(1).toString() : QString();
}

// A stand-in on 127.0.0.2 that greets every client as a MariaDB server would (offering TLS or
// not), then takes whatever the client sends for a moment and hangs up: what reached it, and how
// many times it was called.
class SaudacaoSemServidor {
public:
    explicit SaudacaoSemServidor(bool ofereceTls)
    {
        escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.2", &a.sin_addr);
        socklen_t n = sizeof a;
        if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(escuta_, 4) != 0 ||
            ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            throw std::runtime_error("stand-in: bind/listen");
        porta_ = ntohs(a.sin_port);
        t_ = std::thread([this, ofereceTls] { atender(ofereceTls); });
    }
    ~SaudacaoSemServidor()
    {
        parar_ = true;
        t_.join();
        ::close(escuta_);
    }
    int porta() const { return porta_; }
    int chamadas() const { return chamadas_; }
    QByteArray recebido() const
    {
        std::lock_guard<std::mutex> g(m_);
        return recebido_;
    }

private:
    static QByteArray saudacao(bool ofereceTls)
    {
        // Protocol 10: version, session id, first part of the challenge, capabilities (4.1
        // protocol, its secure login, transactions, plugin login; TLS when offered), utf8mb4, the
        // challenge's second part and the login plugin's name.
        quint32 capacidades = 0x1 | 0x4 | 0x8 | 0x200 | 0x2000 | 0x8000 | 0x10000 | 0x20000 | 0x80000;
        if (ofereceTls)
            capacidades |= 0x800;
        QByteArray p;
        p += char(10);
        p += QByteArray("5.5.5-10.11.0-MariaDB") + '\0';
        p += QByteArray("\x07\x00\x00\x00", 4);
        p += QByteArray("abcdefgh") + '\0';
        p += char(capacidades & 0xff);
        p += char((capacidades >> 8) & 0xff);
        p += char(45);
        p += QByteArray("\x02\x00", 2);
        p += char((capacidades >> 16) & 0xff);
        p += char((capacidades >> 24) & 0xff);
        p += char(21);
        p += QByteArray(10, '\0');
        p += QByteArray("ijklmnopqrst") + '\0';
        p += QByteArray("mysql_native_password") + '\0';
        QByteArray pacote;
        pacote += char(p.size() & 0xff);
        pacote += char((p.size() >> 8) & 0xff);
        pacote += char((p.size() >> 16) & 0xff);
        pacote += char(0);
        return pacote + p;
    }

    void atender(bool ofereceTls)
    {
        while (!parar_) {
            pollfd e{escuta_, POLLIN, 0};
            if (::poll(&e, 1, 50) <= 0)
                continue;
            const int fd = ::accept(escuta_, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++chamadas_;
            const QByteArray s = saudacao(ofereceTls);
            ::send(fd, s.constData(), size_t(s.size()), MSG_NOSIGNAL);
            // What the client answers before it hangs up or gives up (the first packet is enough).
            for (int i = 0; i < 20 && !parar_; ++i) {
                pollfd l{fd, POLLIN, 0};
                if (::poll(&l, 1, 50) <= 0)
                    continue;
                char buf[4096];
                const ssize_t k = ::recv(fd, buf, sizeof buf, 0);
                if (k <= 0)
                    break;
                std::lock_guard<std::mutex> g(m_);
                recebido_.append(buf, k);
                break;
            }
            ::close(fd);
        }
    }

    int escuta_ = -1;
    int porta_ = 0;
    std::atomic<bool> parar_{false};
    std::atomic<int> chamadas_{0};
    mutable std::mutex m_;
    QByteArray recebido_;
    std::thread t_;
};

class ConexaoTls : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto& certs = zeltest::certificadosTeste();
        pastaCerts.write("servidor.pem", certs.servidorRede.certPem);
        pastaCerts.write("servidor.key", certs.servidorRede.keyPem);
        // A certificate that signed nothing the server shows: no authority of its.
        pastaCerts.write("outra-ca.pem", certs.empresa.certPem);
        ca = zeltest::gravarCA(pastaCerts.path());
    }
    // The opening of a session with p, and its failure's text (empty when it opened).
    QString abrir(Connection& c, const ConnectionParams& p, bool* recusada = nullptr)
    {
        c.setParams(p);
        try {
            c.open();
            return {};
        } catch (const zel::db::ConexaoRecusada& e) {
            if (recusada)
                *recusada = true;
            return QString::fromUtf8(e.what());
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
    zeltest::TempDir pastaCerts;
    QString ca;
};

} // namespace

// A server with TLS: the link is encrypted with or without the authority's file; with it, a
// certificate the file's authority did not sign, or issued to another name than the one connected
// to, refuses the link (named to the clerk) instead of going on in clear text; the local server is
// reached as it always was, whatever the file says.
TEST_F(ConexaoTls, EnlaceCriptografadoComServidorQueOfereceTls)
{
    zeltest::ServidorPrivado srv({"--ssl-cert=" + pastaCerts.file("servidor.pem"), "--ssl-key=" + pastaCerts.file("servidor.key")},
                                 "127.0.0.2,127.0.0.3");
    const auto com = [&](const QString& host, const QString& arquivoCa) {
        ConnectionParams p = srv.parametros(host);
        p.arquivoCaTls = arquivoCa;
        return p;
    };
    const struct {
        const char* caso;
        ConnectionParams p;
        const char* recusa;   // what the refusal says; null: the link opens encrypted
    } casos[] = {
        {"TLS oferecido, sem exigência", com("127.0.0.2", {}), nullptr},
        {"TLS exigido, certificado confirmado", com("127.0.0.2", ca), nullptr},
        {"certificado de outro nome", com("127.0.0.3", ca), "não foi emitido para esse nome"},
        {"certificado não confirmado pela autoridade", com("127.0.0.2", pastaCerts.file("outra-ca.pem")),
         "não foi confirmado pela autoridade certificadora"},
        {"arquivo da autoridade que não existe", com("127.0.0.2", pastaCerts.file("nenhum.pem")), "não pôde ser lido"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        Connection c(QStringLiteral("tls_%1").arg(&k - casos));
        bool recusada = false;
        const QString falha = abrir(c, k.p, &recusada);
        if (!k.recusa) {
            ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
            EXPECT_FALSE(cifra(c).isEmpty());
            EXPECT_EQ(Query::scalar("SELECT 41 + 1", {}, c).toInt(), 42);
            c.close();
            continue;
        }
        EXPECT_TRUE(recusada) << falha.toStdString();
        EXPECT_TRUE(falha.contains(QString::fromUtf8(k.recusa))) << falha.toStdString();
        EXPECT_TRUE(falha.contains(k.p.host + ":" + QString::number(srv.porta()))) << falha.toStdString();
        EXPECT_FALSE(c.isOpen());
    }

    // The local server (the test run's, which offers no TLS) whatever the file says.
    const auto& s = zeltest::dbServer();
    Connection local(QStringLiteral("tls_local"));
    const QString falha = abrir(local, {s.host, s.port, {}, s.user, s.password, ca});
    ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_TRUE(cifra(local).isEmpty());
}

// A server that offers no TLS where the settings require it: the link is refused, named to the
// clerk, before anything is sent to it (no login a listener could take and use); without the
// requirement such a server is reached as before.
TEST_F(ConexaoTls, ServidorSemTlsRecusadoAntesDoLogin)
{
    {
        SaudacaoSemServidor impostor(false);
        Connection c(QStringLiteral("tls_impostor"));
        ConnectionParams p{"127.0.0.2", impostor.porta(), "zel", "usuario_do_programa", "senha", ca};
        bool recusada = false;
        const QString falha = abrir(c, p, &recusada);
        EXPECT_TRUE(recusada) << falha.toStdString();
        EXPECT_EQ(falha, QStringLiteral("O servidor de banco de dados 127.0.0.2:%1 não oferece conexão criptografada (TLS), "
                                        "que esta estação exige (config.ini, [PARAMETRO] tls_ca); a conexão foi recusada.")
                             .arg(impostor.porta()));
        EXPECT_EQ(impostor.chamadas(), 1);
        EXPECT_TRUE(impostor.recebido().isEmpty()) << impostor.recebido().toHex().toStdString();
    }
    zeltest::ServidorPrivado semTls({}, "127.0.0.2");
    ConnectionParams p = semTls.parametros("127.0.0.2");
    p.arquivoCaTls = ca;
    Connection exigente(QStringLiteral("tls_exigente"));
    bool recusada = false;
    const QString falha = abrir(exigente, p, &recusada);
    EXPECT_TRUE(recusada);
    EXPECT_TRUE(falha.contains("127.0.0.2:" + QString::number(semTls.porta()) + " não oferece conexão criptografada"))
        << falha.toStdString();
    p.arquivoCaTls.clear();
    Connection comum(QStringLiteral("tls_comum"));
    ASSERT_TRUE(abrir(comum, p).isEmpty());
    EXPECT_TRUE(cifra(comum).isEmpty());
}

// A TLS handshake that fails (a server that offers TLS and then breaks it off) is a failure,
// never a second link in clear text.
TEST_F(ConexaoTls, HandshakeQueFalhaNaoVoltaAoTextoClaro)
{
    SaudacaoSemServidor quebra(true);
    Connection c(QStringLiteral("tls_quebrado"));
    bool recusada = false;
    const QString falha = abrir(c, {"127.0.0.2", quebra.porta(), "zel", "usuario_do_programa", "senha"}, &recusada);
    EXPECT_TRUE(recusada) << falha.toStdString();
    EXPECT_TRUE(falha.startsWith(QStringLiteral("A negociação da conexão criptografada (TLS) com o servidor de banco de "
                                                "dados 127.0.0.2:%1 falhou, e a conexão não foi feita sem criptografia.")
                                     .arg(quebra.porta())))
        << falha.toStdString();
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(quebra.chamadas(), 1);
    // What it got is the request to go over to TLS, no login.
    EXPECT_FALSE(quebra.recebido().contains("usuario_do_programa"));
}
