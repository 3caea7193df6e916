// The local stand-in of the tax authority's NF-e services as a program of its own, for the demo
// company and for trying the NF-e road by hand: it listens on 127.0.0.1 only, checks every request
// as the tests' stand-in does (envelope, names, SOAP action, the client certificate of its CA and
// the XML signatures) and answers as the homologation environment would: notes of the test
// environment authorised, events registered, numbers voided.
//
//   zelmora-sefaz-local --pasta FOLDER [--porta N] [--tabela FILE]
//
// The port is 3443 unless given (0: a free one, which it prints and writes in the table).
// FOLDER holds ca.pem (the CA whose certificates it accepts, the company's among them),
// servidor.pem and servidor.key (its own TLS certificate for 127.0.0.1); it writes its scratch
// files there. --tabela writes the table of service addresses pointing at it, for the program's
// settings. It runs until it is ended (SIGTERM or SIGINT).
#include "sefaz_local/sefaz_stub.h"
#include "sefaz_local/test_certs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSet>
#include <QSocketNotifier>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <exception>
#include <unistd.h>

using zeltest::SefazStub;

namespace {

QString Entre(const QByteArray& t, const char* a, const char* b, qsizetype de = 0)
{
    const qsizetype i = t.indexOf(a, de);
    if (i < 0)
        return {};
    const qsizetype ini = i + qstrlen(a);
    const qsizetype j = t.indexOf(b, ini);
    return j < 0 ? QString() : QString::fromUtf8(t.mid(ini, j - ini));
}

QByteArray Ler(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("não foi possível ler " + arquivo).toStdString());
    return f.readAll();
}

void Registrar(const SefazStub::Recebido& r, const QString& resultado)
{
    QTextStream(stdout) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << r.servico << " ("
                        << r.versaoLayout << "): " << resultado << Qt::endl;
}

const QString kAmbienteErrado = QStringLiteral("Rejeição: Ambiente informado diverge do Ambiente de recebimento");

// What the homologation environment answers, kept for the later queries of this run.
class Homologacao {
public:
    explicit Homologacao(SefazStub& stub) : stub_(stub) {}

    void Instalar()
    {
        using R = SefazStub::Recebido;
        stub_.roteiro(QStringLiteral("NfeStatusServico"), {[](const R& r) {
            Registrar(r, QStringLiteral("107"));
            return zeltest::RetConsStatServ(107, QStringLiteral("Serviço em Operação"));
        }});
        stub_.roteiro(QStringLiteral("NfeAutorizacao"), {[this](const R& r) { return Autorizar(r); }});
        stub_.roteiro(QStringLiteral("NfeRetAutorizacao"), {[this](const R& r) { return Recibo(r); }});
        stub_.roteiro(QStringLiteral("NfeConsultaProtocolo"), {[this](const R& r) { return Consulta(r); }});
        stub_.roteiro(QStringLiteral("RecepcaoEvento"), {[this](const R& r) { return Eventos(r); }});
        stub_.roteiro(QStringLiteral("NfeInutilizacao"), {[this](const R& r) { return Inutilizar(r); }});
        stub_.roteiro(QStringLiteral("NfeConsultaCadastro"), {[](const R& r) {
            Registrar(r, QStringLiteral("259"));
            return QStringLiteral("<retConsCad versao=\"2.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infCons>"
                                  "<verAplic>SP_NFE_PL_009</verAplic><cStat>259</cStat><xMotivo>Rejeição: CNPJ da "
                                  "consulta não cadastrado como contribuinte na UF</xMotivo><UF>SP</UF>"
                                  "<dhCons>%1</dhCons><cUF>35</cUF></infCons></retConsCad>")
                .arg(QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate));
        }});
        stub_.roteiro(QStringLiteral("NFeDistribuicaoDFe"), {[](const R& r) {
            Registrar(r, QStringLiteral("137"));
            return zeltest::RetDistDFeInt(137, QStringLiteral("Nenhum documento localizado para o Destinatário"), {},
                                          QStringLiteral("000000000000000"), QStringLiteral("000000000000000"));
        }});
    }

private:
    QString NovoProtocolo(const QString& cUF)
    {
        return QStringLiteral("1%1%2%3")
            .arg(cUF.isEmpty() ? QStringLiteral("35") : cUF)
            .arg(QDate::currentDate().year() % 100, 2, 10, QLatin1Char('0'))
            .arg(++protocolos_, 10, 10, QLatin1Char('0'));
    }

    // One protocol per note of the batch: authorised when it is a note of the test environment.
    QStringList Protocolos(const SefazStub::Recebido& r)
    {
        QStringList l;
        qsizetype de = 0;
        for (const SefazStub::NotaRecebida& n : r.notas) {
            const qsizetype i = r.dados.indexOf("Id=\"NFe" + n.chave.toLatin1(), de);
            de = i < 0 ? de : i;
            const QString tpAmb = Entre(r.dados, "<tpAmb>", "</tpAmb>", de);
            const QString cUF = n.chave.left(2);
            if (tpAmb != QLatin1String("2")) {
                l << zeltest::ProtNFe(n.chave, 252, kAmbienteErrado, QString(), n.digest);
                continue;
            }
            const QString prot = NovoProtocolo(cUF);
            autorizadas_.insert(n.chave, prot);
            l << zeltest::ProtNFe(n.chave, 100, QStringLiteral("Autorizado o uso da NF-e"), prot, n.digest);
        }
        return l;
    }

    QString Autorizar(const SefazStub::Recebido& r)
    {
        QMutexLocker l(&mutex_);
        const bool sincrono = Entre(r.dados, "<indSinc>", "</indSinc>") == QLatin1String("1");
        if (sincrono && r.notas.size() > 1) {
            Registrar(r, QStringLiteral("452"));
            return zeltest::RetEnviNFeAssinc(
                452, QStringLiteral("Rejeição: Solicitada resposta síncrona para Lote com mais de uma NF-e (indSinc=1)"),
                QString());
        }
        const QStringList prot = Protocolos(r);
        if (sincrono) {
            Registrar(r, QStringLiteral("104, %1 nota(s)").arg(prot.size()));
            QString t = zeltest::RetEnviNFeAssinc(104, QStringLiteral("Lote processado"), QString());
            return t.insert(t.lastIndexOf(QStringLiteral("</retEnviNFe>")), prot.join(QString()));
        }
        const QString recibo = QStringLiteral("35%1").arg(++recibos_, 13, 10, QLatin1Char('0'));
        lotes_.insert(recibo, prot);
        Registrar(r, QStringLiteral("103, recibo %1").arg(recibo));
        return zeltest::RetEnviNFeAssinc(103, QStringLiteral("Lote recebido com sucesso"), recibo);
    }

    QString Recibo(const SefazStub::Recebido& r)
    {
        QMutexLocker l(&mutex_);
        const QString recibo = Entre(r.dados, "<nRec>", "</nRec>");
        if (!lotes_.contains(recibo)) {
            Registrar(r, QStringLiteral("106"));
            return zeltest::RetConsReciNFe(106, QStringLiteral("Rejeição: Lote não localizado"), recibo);
        }
        Registrar(r, QStringLiteral("104, recibo %1").arg(recibo));
        return zeltest::RetConsReciNFe(104, QStringLiteral("Lote processado"), recibo, lotes_.value(recibo));
    }

    QString Consulta(const SefazStub::Recebido& r)
    {
        QMutexLocker l(&mutex_);
        const QString chave = Entre(r.dados, "<chNFe>", "</chNFe>");
        if (!autorizadas_.contains(chave)) {
            Registrar(r, QStringLiteral("217"));
            return zeltest::RetConsSitNFe(217, QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ"),
                                          chave);
        }
        const QString prot = zeltest::ProtNFe(chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                              autorizadas_.value(chave), QString());
        if (canceladas_.contains(chave)) {
            Registrar(r, QStringLiteral("101"));
            return zeltest::RetConsSitNFe(101, QStringLiteral("Cancelamento de NF-e homologado"), chave, prot);
        }
        Registrar(r, QStringLiteral("100"));
        return zeltest::RetConsSitNFe(100, QStringLiteral("Autorizado o uso da NF-e"), chave, prot);
    }

    QString Eventos(const SefazStub::Recebido& r)
    {
        QMutexLocker l(&mutex_);
        QStringList ret;
        qsizetype de = 0;
        for (;;) {
            const qsizetype i = r.dados.indexOf("<infEvento", de);
            if (i < 0)
                break;
            de = i + 1;
            const QString chave = Entre(r.dados, "<chNFe>", "</chNFe>", i);
            const int tipo = Entre(r.dados, "<tpEvento>", "</tpEvento>", i).toInt();
            const int seq = Entre(r.dados, "<nSeqEvento>", "</nSeqEvento>", i).toInt();
            if (Entre(r.dados, "<tpAmb>", "</tpAmb>", i) != QLatin1String("2")) {
                ret << zeltest::RetEvento(chave, tipo, seq, 252, kAmbienteErrado, QString());
            } else if (!autorizadas_.contains(chave)) {
                ret << zeltest::RetEvento(chave, tipo, seq, 217,
                                          QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ"),
                                          QString());
            } else {
                if (tipo == 110111)
                    canceladas_.insert(chave);
                ret << zeltest::RetEvento(chave, tipo, seq, 135,
                                          QStringLiteral("Evento registrado e vinculado a NF-e"),
                                          NovoProtocolo(chave.left(2)));
            }
        }
        Registrar(r, QStringLiteral("128, %1 evento(s)").arg(ret.size()));
        return zeltest::RetEnvEvento(128, QStringLiteral("Lote de Evento Processado"), ret);
    }

    QString Inutilizar(const SefazStub::Recebido& r)
    {
        QMutexLocker l(&mutex_);
        const QByteArray& d = r.dados;
        const bool teste = Entre(d, "<tpAmb>", "</tpAmb>") == QLatin1String("2");
        const QString cUF = Entre(d, "<cUF>", "</cUF>");
        const QString prot = teste ? NovoProtocolo(cUF) : QString();
        const int cStat = teste ? 102 : 252;
        Registrar(r, QString::number(cStat));
        return QStringLiteral("<retInutNFe versao=\"%1\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut>"
                              "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009</verAplic><cStat>%2</cStat><xMotivo>%3</xMotivo>"
                              "<cUF>%4</cUF><ano>%5</ano><CNPJ>%6</CNPJ><mod>%7</mod><serie>%8</serie>"
                              "<nNFIni>%9</nNFIni><nNFFin>%10</nNFFin><dhRecbto>%11</dhRecbto>%12</infInut></retInutNFe>")
            .arg(r.versaoLayout, QString::number(cStat),
                 teste ? QStringLiteral("Inutilização de número homologado") : kAmbienteErrado, cUF,
                 Entre(d, "<ano>", "</ano>"), Entre(d, "<CNPJ>", "</CNPJ>"), Entre(d, "<mod>", "</mod>"),
                 Entre(d, "<serie>", "</serie>"), Entre(d, "<nNFIni>", "</nNFIni>"))
            .arg(Entre(d, "<nNFFin>", "</nNFFin>"),
                 QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate),
                 prot.isEmpty() ? QString() : QStringLiteral("<nProt>") + prot + QStringLiteral("</nProt>"));
    }

    SefazStub& stub_;
    QMutex mutex_;
    QMap<QString, QStringList> lotes_;      // receipt -> protocols of its batch
    QMap<QString, QString> autorizadas_;   // key -> authorisation protocol
    QSet<QString> canceladas_;
    int protocolos_ = 0;
    int recibos_ = 0;
};

// A signal only writes to this pipe; the event loop reads it and ends.
int g_fim[2] = {-1, -1};
void Encerrar(int)
{
    const char c = 'x';
    (void)!::write(g_fim[1], &c, 1);
}

int Uso()
{
    std::fputs("Uso: zelmora-sefaz-local --pasta PASTA [--porta N] [--tabela ARQUIVO]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString pasta, tabela;
    quint16 porta = 3443;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (i + 1 >= args.size())
            return Uso();
        if (a == QLatin1String("--pasta")) {
            pasta = args.at(++i);
        } else if (a == QLatin1String("--tabela")) {
            tabela = args.at(++i);
        } else if (a == QLatin1String("--porta")) {
            bool ok = false;
            const uint n = args.at(++i).toUInt(&ok);
            if (!ok || n > 65535)
                return Uso();
            porta = quint16(n);
        } else {
            return Uso();
        }
    }
    if (pasta.isEmpty())
        return Uso();
    try {
        zeltest::CertificadosTeste certs;
        certs.caPem = Ler(pasta + QStringLiteral("/ca.pem"));
        certs.servidor.certPem = Ler(pasta + QStringLiteral("/servidor.pem"));
        certs.servidor.keyPem = Ler(pasta + QStringLiteral("/servidor.key"));
        zeltest::RespostasComHoraAtual();
        // Both layouts: the console sends 3.10, the newer screens 4.00.
        SefazStub stub(certs, pasta + QStringLiteral("/trabalho"), QString(), porta);
        Homologacao homologacao(stub);
        homologacao.Instalar();
        if (!tabela.isEmpty()) {
            QSaveFile f(tabela);
            if (!f.open(QIODevice::WriteOnly) || f.write(stub.tabelaServicos().toUtf8()) < 0 || !f.commit())
                throw std::runtime_error(("não foi possível gravar " + tabela).toStdString());
        }
        if (::pipe(g_fim) != 0)
            throw std::runtime_error("pipe");
        QSocketNotifier fim(g_fim[0], QSocketNotifier::Read);
        QObject::connect(&fim, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGTERM, Encerrar);
        std::signal(SIGINT, Encerrar);
        QTextStream(stdout) << "Autoridade fiscal local (homologação) em https://127.0.0.1:" << stub.porta() << "/ws"
                            << Qt::endl;
        return app.exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelmora-sefaz-local: %s\n", e.what());
        return 1;
    }
}
