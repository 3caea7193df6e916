#pragma once
// Stand-in of the platform's Internet interfaces the HTTP back-ends call (root, connection and
// request handles with their options; the run-time library's SOAP HTTP transport on top of
// them). One implementation serves both families: requests go out through the platform's
// libcurl client (platform/net/http_client.h).
//
// The server is always verified (chain and host name) and TLS 1.2 or later is used: security
// flags that would ignore server certificate errors are kept but change nothing, and a protocol
// set without TLS 1.2 or later is refused.
#include "fiscal_toolkit/winapi/win_crypt.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace vorq::winapi {

// Internet error codes (the platform's numbers).
constexpr uint32_t kInetTimeout = 12002;
constexpr uint32_t kInetErroInterno = 12004;
constexpr uint32_t kInetNomeNaoResolvido = 12007;
constexpr uint32_t kInetFalhaConexao = 12029;
constexpr uint32_t kInetConexaoAbortada = 12030;
constexpr uint32_t kInetRespostaInvalida = 12152;
constexpr uint32_t kInetCanalSeguro = 12157;
constexpr uint32_t kInetCertificadoServidor = 12175;
constexpr uint32_t kInetSemChavePrivada = 12185;

// Secure protocol flags.
enum : uint32_t {
    protSSL2 = 0x08, protSSL3 = 0x20, protTLS1 = 0x80, protTLS1_1 = 0x200, protTLS1_2 = 0x800, protTLS1_3 = 0x2000
};
// Request security flags that would ignore server certificate errors.
enum : uint32_t {
    segIgnorarRevogacao = 0x80, segIgnorarCADesconhecida = 0x100, segIgnorarNome = 0x1000, segIgnorarData = 0x2000
};

// The user's own proxy setting ("host:port"), from the https_proxy environment variable;
// empty when none is set.
QString ProxyDoUsuario();

struct SessaoInternet {
    QString agente;
    QString proxy;          // "host[:port]"; empty: direct
    int timeoutConexaoMs = 0;
    QString arquivoRaizes;  // trusted roots (PEM); empty: the system's
    qint64 tamanhoMaximoResposta = 32 * 1024 * 1024; // largest answer taken, in bytes
};

struct ConexaoInternet {
    const SessaoInternet* sessao = nullptr;
    QString host;
    int porta = 0;
    QString usuario; // credentials given with the connection; this stand-in sends none
    QString senha;
};

// Null with kErroParametroInvalido when the host is empty or the port out of range.
std::unique_ptr<ConexaoInternet> Conectar(const SessaoInternet& sessao, const QString& host, int porta,
                                          const QString& usuario = QString(), const QString& senha = QString());

class RequisicaoInternet {
public:
    RequisicaoInternet(const ConexaoInternet& conexao, const QString& verbo, const QString& caminho, bool seguro);

    bool DefinirProtocolos(uint32_t protocolos);
    // The certificate must stay alive until the request is sent; false without one.
    bool DefinirCertificadoCliente(const ContextoCertificado* ctx);
    uint32_t FlagsSeguranca() const { return FFlagsSeguranca; }
    bool DefinirFlagsSeguranca(uint32_t flags);
    void DefinirUsuarioProxy(const QString& v) { FUsuarioProxy = v; }
    void DefinirSenhaProxy(const QString& v) { FSenhaProxy = v; }
    // CR LF separated "Name: value" lines; substituir replaces lines of the same name.
    void AdicionarCabecalhos(const QByteArray& linhas, bool substituir);
    QByteArray Cabecalhos() const;

    // Sends the request with its body and receives the answer; false with the Internet error code.
    bool Enviar(const QByteArray& corpo);
    // Reads up to max bytes of the answer's body; 0 at its end.
    qint64 Ler(char* destino, qint64 max);
    int CodigoStatus() const { return FStatus; }
    QByteArray TipoConteudoResposta() const { return FTipoResposta; }

private:
    const ConexaoInternet& FConexao;
    QString FVerbo, FCaminho;
    bool FSeguro;
    uint32_t FFlagsSeguranca = 0;
    uint32_t FProtocolos = protTLS1_2 | protTLS1_3;
    const ContextoCertificado* FCertificado = nullptr;
    QString FUsuarioProxy, FSenhaProxy;
    QList<QByteArray> FCabecalhos;
    QByteArray FResposta;
    qint64 FLidos = 0;
    int FStatus = 0;
    QByteArray FTipoResposta;
};

// The run-time library's SOAP HTTP transport: one POST of a SOAP message.
class ETransporteSoap : public std::runtime_error {
public:
    explicit ETransporteSoap(const QString& msg) : std::runtime_error(msg.toStdString()) {}
};

class TransporteHttpSoap {
public:
    QString Proxy; // "host:port"
    QString UserName, Password;
    int ConnectTimeout = 0, SendTimeout = 0, ReceiveTimeout = 0;
    qint64 TamanhoMaximoResposta = 32 * 1024 * 1024;
    bool UseUTF8InHeader = false;
    QString SoapAction;
    QString URL;
    QString ArquivoRaizes;
    // Called with the request just before it is sent.
    std::function<void(TransporteHttpSoap&, RequisicaoInternet&)> OnBeforePost;

    // Posts the message and answers the body; raises ETransporteSoap when no answer arrives or
    // the server answers with a status outside 2xx.
    QByteArray Execute(const QByteArray& mensagem);
};

} // namespace vorq::winapi
