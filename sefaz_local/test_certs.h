#pragma once
// Certificates made by the test run: a test CA, a server certificate for 127.0.0.1 and
// ICP-Brasil-style company certificates (CNPJ in the subject's CN and in the 2.16.76.1.3.3
// other-name), exported as PFX. Generated once per test run (see certificadosTeste). The CA and
// the certificates meant to be valid have been so for twenty years, so the documents the tests
// date in the past were issued while they were.
#include <QByteArray>
#include <QString>

namespace zeltest {

struct CertificadoTeste {
    QByteArray pfx;      // PKCS#12 with key and certificate
    QByteArray certPem;
    QByteArray keyPem;
    QByteArray certDer;
};

struct CertificadosTeste {
    QByteArray caPem;            // trusted CA
    CertificadoTeste servidor;   // CN=127.0.0.1, SAN IP 127.0.0.1
    CertificadoTeste servidorRede; // CN=127.0.0.2, SAN IP 127.0.0.2: a server named as across the network
    CertificadoTeste empresa;    // CN=EMPRESA X:11222333000181, otherName CNPJ
    CertificadoTeste semCnpjNoNome; // CN=EMPRESA Y (no CNPJ in the subject), otherName 11222333000181
    CertificadoTeste vencido;    // like empresa, already expired
    CertificadoTeste estranho;   // signed by another CA (not trusted by the stand-in)
    CertificadoTeste fornecedor; // CN=FORNECEDOR W:44555666000181, otherName CNPJ (a supplier)
    CertificadoTeste fornecedorVencido;  // the supplier's, valid from 30 days ago to yesterday
    CertificadoTeste fornecedorEstranho; // the supplier's, signed by the other CA
    CertificadoTeste fornecedorSemAssinatura; // the supplier's, its key usage for enciphering only
    CertificadoTeste fornecedorAlfanumerico; // CN=FORNECEDOR A:12ABC34501DE35, a CNPJ with letters
    QByteArray senha;            // password of every PFX
};

// The set for this process, made on first use; or, when ZELMORA_CERTIFICADOS_TESTE names a file
// (the test programs name the one of their build), read from that file, which the first process
// that finds it missing makes for every other of the test run.
const CertificadosTeste& certificadosTeste();
// Makes a new set and writes it to the file, replacing the one there: the test run's first step.
void gerarArquivoDeCertificados(const QString& caminho);

// Writes the CA bundle into dir and returns its path.
QString gravarCA(const QString& dir);

} // namespace zeltest
