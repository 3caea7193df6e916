// The local stand-in of the tax authority's NF-e services as a program of its own, for the demo
// company and for trying the NF-e road by hand: it listens on 127.0.0.1 only, checks every request
// as the tests' stand-in does (envelope, names, SOAP action, the client certificate of its CA and
// the XML signatures) and answers as the homologation environment would: notes of the test
// environment authorised, events registered, numbers voided. It serves clients side by side
// within time limits and refuses oversized requests, so that no local peer holds it or fills its
// memory.
//
//   zelmora-sefaz-local --pasta FOLDER [--porta N] [--tabela FILE] [--estado FILE]
//
// The port is 3443 unless given (0: a free one, which it prints and writes in the table).
// FOLDER holds ca.pem (the CA whose certificates it accepts, the company's among them),
// servidor.pem and servidor.key (its own TLS certificate for 127.0.0.1); it writes its scratch
// files there. --tabela writes the table of service addresses pointing at it, for the program's
// settings. --estado is where it keeps what it authorised, registered and voided, and its counters,
// from one run to the next ("sefaz_local/homologacao.json" under the program's data folder unless
// given); what it finds wrong there at the start it says on standard error, lines beginning with
// "AVISO: ". It runs until it is ended (SIGTERM or SIGINT).
#include "platform/sys/fuso_horario.h"
#include "sefaz_local/homologacao.h"
#include "sefaz_local/sefaz_stub.h"
#include "sefaz_local/test_certs.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <exception>
#include <unistd.h>

using zeltest::SefazStub;

namespace {

QByteArray Ler(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("não foi possível ler " + arquivo).toStdString());
    return f.readAll();
}

// A signal only writes to this pipe; the event loop reads it and ends.
int g_fim[2] = {-1, -1};
void Encerrar(int)
{
    const char c = 'x';
    (void)!::write(g_fim[1], &c, 1);
}

int Uso()
{
    std::fputs("Uso: zelmora-sefaz-local --pasta PASTA [--porta N] [--tabela ARQUIVO] [--estado ARQUIVO]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    zel::sys::FixarFusoHorarioLocal();
    QCoreApplication app(argc, argv);
    QString pasta, tabela, estado;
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
        } else if (a == QLatin1String("--estado")) {
            estado = args.at(++i);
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
        stub.guardarRecebidos = false; // it runs for days: what it answered is in its log
        zeltest::RespostasHomologacao homologacao(
            stub, estado.isEmpty() ? zeltest::RespostasHomologacao::ArquivoEstadoPadrao() : estado);
        for (const QString& aviso : homologacao.Avisos())
            QTextStream(stderr) << "AVISO: " << aviso << Qt::endl;
        // Ended cleanly from the moment the table says it is ready, so whoever reads the table may
        // end it at once and still have its state saved.
        if (::pipe(g_fim) != 0)
            throw std::runtime_error("pipe");
        QSocketNotifier fim(g_fim[0], QSocketNotifier::Read);
        QObject::connect(&fim, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGTERM, Encerrar);
        std::signal(SIGINT, Encerrar);
        if (!tabela.isEmpty()) {
            QSaveFile f(tabela);
            if (!f.open(QIODevice::WriteOnly) || f.write(stub.tabelaServicos().toUtf8()) < 0 || !f.commit())
                throw std::runtime_error(("não foi possível gravar " + tabela).toStdString());
        }
        QTextStream(stdout) << "Autoridade fiscal local (homologação) em https://127.0.0.1:" << stub.porta() << "/ws"
                            << Qt::endl;
        return app.exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelmora-sefaz-local: %s\n", e.what());
        return 1;
    }
}
