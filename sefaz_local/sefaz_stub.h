#pragma once
// A local stand-in of the tax authority's NF-e SOAP 1.2 services on 127.0.0.1 (HTTPS, the test
// CA's server certificate, client certificate required). It checks each request as the real
// service would (envelope, namespace, SOAP action, header by version, compressed batches, batch
// size limits, the XML signature of every note, event and voiding through xmlsec1, which may follow
// no reference but the one to the signed element) and answers from per-test scripts. A message
// that unpacks past its bound is refused as an oversized one (413). Clients are served side by
// side: the scripts may be called from several threads at once. Paths are /ws/<service key of the
// address table>.
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zeltest {

struct CertificadosTeste;
class TlsServer;

class SefazStub {
public:
    struct NotaRecebida {
        QString chave;
        QString digest;
    };
    struct Recebido {
        QString servico;          // service key from the path
        QString versaoLayout;     // "4.00" or "3.10": the layout whose names the request was checked by
        QByteArray soapAction;
        bool temHeader = false;
        QString cUF, versaoDados; // from nfeCabecMsg
        QString elementoCorpo;    // nfeDadosMsg, nfeDadosMsgZip, nfeDistDFeInteresse
        QByteArray dados;         // data message as received (unpacked when compressed)
        QByteArray corpo;         // the whole body received; dados may point into it
        QList<NotaRecebida> notas;
        int eventos = 0;
        int assinaturasValidas = 0;
        QStringList problemas;
    };
    using Resposta = std::function<QString(const Recebido&)>;

    // Layout of the expected names: "4.00" or "3.10"; empty takes each request's layout from the
    // namespace of its body. Port 0: a free one.
    SefazStub(const CertificadosTeste& certs, const QString& pastaTrabalho, const QString& versaoLayout,
              quint16 porta = 0);
    ~SefazStub();

    quint16 porta() const;
    QString url(const QString& servico) const;
    // Address-table text pointing every NF-e/NFC-e service of SP, SVRS, SVC and AN here.
    QString tabelaServicos() const;

    // Answers (the result element's content) given in order; the last one repeats.
    void roteiro(const QString& servico, const QList<Resposta>& respostas);
    void roteiroFixo(const QString& servico, const QStringList& resultados);

    QList<Recebido> recebidos() const;
    QList<Recebido> recebidos(const QString& servico) const;
    QStringList problemas() const;
    bool verificarAssinaturas = true;
    // false: requests are answered but not kept (recebidos() stays empty), for a long-running
    // program whose records nobody reads.
    bool guardarRecebidos = true;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Answer builders (one result element each). Their receipt time is a fixed moment until this is
// called (the stand-in program answers with the current time).
void RespostasComHoraAtual();
QString RetConsStatServ(int cStat, const QString& xMotivo, int tMed = 1, const QString& xObs = QString());
QString RetEnviNFeAssinc(int cStat, const QString& xMotivo, const QString& nRec);
QString ProtNFe(const QString& chave, int cStat, const QString& xMotivo, const QString& nProt, const QString& digVal);
QString RetConsReciNFe(int cStat, const QString& xMotivo, const QString& nRec, const QStringList& protocolos = {});
QString RetConsSitNFe(int cStat, const QString& xMotivo, const QString& chave, const QString& protocolo = QString(),
                      const QString& eventos = QString());
QString RetEvento(const QString& chave, int tpEvento, int nSeq, int cStat, const QString& xMotivo,
                  const QString& nProt);
QString RetEnvEvento(int cStat, const QString& xMotivo, const QStringList& retEventos = {});
QString RetInutNFe(int cStat, const QString& xMotivo, const QString& nProt = QString());
// docZip entries: schema name (e.g. "procNFe_v4.00.xsd") and the document, gzip + Base64 inside.
QString DocZip(const QString& nsu, const QString& schema, const QByteArray& documento);
QString RetDistDFeInt(int cStat, const QString& xMotivo, const QStringList& docZips = {},
                      const QString& ultNSU = QStringLiteral("000000000000010"),
                      const QString& maxNSU = QStringLiteral("000000000000010"));
QString RetDownloadNFe(int cStat, const QString& xMotivo, const QStringList& retNFe = {});
QByteArray GzipTeste(const QByteArray& dados);

} // namespace zeltest
