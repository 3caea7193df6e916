#pragma once
// A TCP relay on 127.0.0.1 between the program and the test database server that can cut a
// session at its COMMIT: either after the server has answered it (the unit is stored, the answer
// never reaches the program) or before the server sees it (the server rolls the unit back when the
// session goes). Reads the plain MySQL protocol (no TLS, no compression), which the program
// speaks to a server on this machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zeltest {

class ProxyCorte {
public:
    enum class Corte { Nenhum, DepoisDaResposta, AntesDoServidor };

    ProxyCorte(const std::string& host, int porta) : destinoHost_(host), destinoPorta_(porta)
    {
        escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (escuta_ < 0)
            throw std::runtime_error("proxy: socket");
        int um = 1;
        ::setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(escuta_, 16) != 0)
            throw std::runtime_error("proxy: bind/listen");
        socklen_t n = sizeof a;
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
        aceitador_ = std::thread([this] { aceitar(); });
    }
    ~ProxyCorte()
    {
        parar_ = true;
        ::shutdown(escuta_, SHUT_RDWR);
        ::close(escuta_);
        if (aceitador_.joinable())
            aceitador_.join();
        std::lock_guard<std::mutex> g(m_);
        for (std::thread& t : sessoes_)
            if (t.joinable())
                t.join();
    }
    int porta() const { return porta_; }
    // The next COMMIT of any session is cut this way; one cut only.
    void armar(Corte c) { corte_ = c; }
    bool cortou() const { return cortou_; }

private:
    static bool enviarTudo(int fd, const char* p, size_t n)
    {
        while (n > 0) {
            const ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
            if (k <= 0)
                return false;
            p += k;
            n -= size_t(k);
        }
        return true;
    }

    int conectarDestino() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(destinoPorta_));
        const std::string host = destinoHost_ == "localhost" ? std::string("127.0.0.1") : destinoHost_;
        ::inet_pton(AF_INET, host.c_str(), &a.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void aceitar()
    {
        while (!parar_) {
            const int cliente = ::accept(escuta_, nullptr, nullptr);
            if (cliente < 0)
                return;
            const int servidor = conectarDestino();
            if (servidor < 0) {
                ::close(cliente);
                continue;
            }
            std::lock_guard<std::mutex> g(m_);
            sessoes_.emplace_back([this, cliente, servidor] { repassar(cliente, servidor); });
        }
    }

    // A whole client packet that is a text command that commits: COMMIT, or a unit's end, whose
    // last statement turns autocommit back on.
    static bool ehCommit(const QByteArray& pacote)
    {
        if (pacote.size() < 5 || uchar(pacote[4]) != 0x03)
            return false;
        const QByteArray texto = pacote.mid(5).trimmed().toUpper();
        return texto == "COMMIT" || texto.endsWith("SET @@SESSION.AUTOCOMMIT = 1");
    }

    // The server's answers hold the last one of a text: an error, or an OK packet whose status
    // does not say that more results follow.
    static bool ultimaResposta(const QByteArray& r)
    {
        for (qsizetype i = 0; i + 4 <= r.size();) {
            const qsizetype tam = uchar(r[i]) | (uchar(r[i + 1]) << 8) | (uchar(r[i + 2]) << 16);
            if (i + 4 + tam > r.size())
                return false;
            const QByteArray p = r.mid(i + 4, tam);
            i += 4 + tam;
            if (p.isEmpty() || uchar(p[0]) == 0xFF)
                return true;
            if (uchar(p[0]) != 0x00)
                continue;
            // Affected rows and insert id, each a length-encoded integer, then the status.
            qsizetype j = 1;
            for (int campo = 0; campo < 2 && j < p.size(); ++campo) {
                const uchar b = uchar(p[j]);
                j += b < 0xFB ? 1 : b == 0xFC ? 3 : b == 0xFD ? 4 : 9;
            }
            if (j + 2 > p.size() || !(uchar(p[j]) & 0x08))
                return true;
        }
        return false;
    }

    void repassar(int cliente, int servidor)
    {
        QByteArray pendente;   // client bytes not yet making a whole packet
        bool aberto = true;
        while (aberto && !parar_) {
            pollfd fds[2] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}};
            if (::poll(fds, 2, 200) < 0)
                break;
            char buf[65536];
            if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t k = ::recv(servidor, buf, sizeof buf, 0);
                if (k <= 0 || !enviarTudo(cliente, buf, size_t(k)))
                    aberto = false;
            }
            if (aberto && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t k = ::recv(cliente, buf, sizeof buf, 0);
                if (k <= 0)
                    break;
                pendente.append(buf, int(k));
                // Whole packets go on one by one, so a COMMIT is seen on its own.
                while (aberto && pendente.size() >= 4) {
                    const int tam = uchar(pendente[0]) | (uchar(pendente[1]) << 8) | (uchar(pendente[2]) << 16);
                    if (pendente.size() < 4 + tam)
                        break;
                    const QByteArray pacote = pendente.left(4 + tam);
                    pendente.remove(0, 4 + tam);
                    Corte c = corte_.load();
                    if (c != Corte::Nenhum && ehCommit(pacote) && corte_.compare_exchange_strong(c, Corte::Nenhum)) {
                        if (c == Corte::DepoisDaResposta) {
                            enviarTudo(servidor, pacote.constData(), size_t(pacote.size()));
                            // The server's answers are read and dropped, to the last one (a unit's
                            // end answers each of its statements): the unit is stored.
                            QByteArray resposta;
                            for (pollfd r{servidor, POLLIN, 0}; !ultimaResposta(resposta) && ::poll(&r, 1, 10000) > 0;) {
                                const ssize_t n = ::recv(servidor, buf, sizeof buf, 0);
                                if (n <= 0)
                                    break;
                                resposta.append(buf, qsizetype(n));
                            }
                        }
                        cortou_ = true;
                        aberto = false;
                        break;
                    }
                    if (!enviarTudo(servidor, pacote.constData(), size_t(pacote.size())))
                        aberto = false;
                }
            }
        }
        ::shutdown(cliente, SHUT_RDWR);
        ::shutdown(servidor, SHUT_RDWR);
        ::close(cliente);
        ::close(servidor);
    }

    std::string destinoHost_;
    int destinoPorta_;
    int escuta_ = -1;
    int porta_ = 0;
    std::atomic<bool> parar_{false};
    std::atomic<Corte> corte_{Corte::Nenhum};
    std::atomic<bool> cortou_{false};
    std::thread aceitador_;
    std::mutex m_;
    std::vector<std::thread> sessoes_;
};

} // namespace zeltest
