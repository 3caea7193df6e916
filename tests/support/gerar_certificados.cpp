// The test run's first step: the certificates every test process of the run reads (see
// certificadosTeste), made once instead of in each process.
#include "sefaz_local/test_certs.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s ARQUIVO\n", argv[0]);
        return 2;
    }
    try {
        zeltest::gerarArquivoDeCertificados(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
