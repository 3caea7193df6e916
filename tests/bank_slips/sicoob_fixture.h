#pragma once
// A SICOOB slip component for the tests (agency 3069-2, beneficiary code 12345, account
// 00012345-6, modality 01) and hand-made SICOOB return files, written field by field at the bank
// manual's positions with teste_cnab::LinhaFixa, independently of the record engine.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"
#include "linha_fixa.h"

namespace teste_cnab {

struct BoletoSicoob : BoletoTeste {
    BoletoSicoob() : BoletoTeste(vorq::cobBancoob)
    {
        vorq::TVorqCedente& c = boleto.Cedente();
        c.setAgencia(QStringLiteral("3069"));
        c.AgenciaDigito = QStringLiteral("2");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.CodigoCedente = QStringLiteral("12345");
        c.Modalidade = QStringLiteral("01");
    }

    vorq::TVorqTitulo& Titulo(const QString& nosso, double valor = 150.75)
    {
        vorq::TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(nosso);
        PreencherTitulo(t, valor);
        return t;
    }

    // Reads a return through the component, as the return screen does.
    void Ler(const QByteArray& dados)
    {
        LerRetorno(boleto, dados);
    }
};

struct TituloRetornoSicoob {
    QString nossoNumero = QStringLiteral("00000011"); // nosso número and its digit
    int ocorrencia = 6;
    QString numeroDocumento = QStringLiteral("NF1234");
    QString seuNumero = QStringLiteral("CTRL-1234");
    QDate vencimento = QDate(2025, 4, 10);
    double valorTitulo = 150.75;
    double valorPago = 152.30;
    double juros = 1.55;
    double tarifa = 2.10;
    QDate dataOcorrencia = QDate(2025, 4, 9);
    QDate credito = QDate(2025, 4, 11);
    QString motivos; // segment T 214-223
};

// CNAB 400: header, one detail per title, trailer.
inline QStringList LinhasRetornoSicoob400(const std::vector<TituloRetornoSicoob>& titulos,
                                          const QString& agencia = QStringLiteral("3069"),
                                          const QString& conta = QStringLiteral("00012345"))
{
    QStringList linhas;
    linhas << LinhaFixa(400)
                  .Em(1, QStringLiteral("02RETORNO01COBRANÇA"))
                  .Em(27, agencia + QStringLiteral("2000012345"))
                  .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
                  .Em(77, QStringLiteral("756BANCOOBCED"))
                  .Data6(95, QDate(2025, 4, 11))
                  .Num(101, 7, 37)
                  .Num(395, 6, 1)
                  .Texto();
    for (const auto& t : titulos) {
        LinhaFixa l(400);
        l.Em(1, QStringLiteral("102"))
            .Em(4, QStringLiteral("11222333000181"))
            .Em(18, agencia)
            .Em(22, QStringLiteral("2"))
            .Em(23, conta)
            .Em(31, QStringLiteral("6"))
            .Em(38, t.seuNumero)
            .Em(63, QStringLiteral("0000") + t.nossoNumero)
            .Em(86, QStringLiteral("001"))
            .Num(109, 2, t.ocorrencia)
            .Data6(111, t.dataOcorrencia)
            .Em(117, t.numeroDocumento)
            .Data6(147, t.vencimento)
            .Cent(153, 13, t.valorTitulo)
            .Data6(176, t.credito)
            .Cent(182, 7, t.tarifa)
            .Num(189, 13, 0);
        for (int p : {215, 228, 241, 280})
            l.Num(p, 13, 0);
        l.Cent(254, 13, t.valorPago).Cent(267, 13, t.juros).Num(395, 6, linhas.size() + 1);
        linhas << l.Texto();
    }
    linhas << LinhaFixa(400).Em(1, QStringLiteral("9")).Num(395, 6, linhas.size() + 1).Texto();
    return linhas;
}

// CNAB 240: file header, batch header, T and U per title (and the extra lines given), batch
// trailer, file trailer.
inline QStringList LinhasRetornoSicoob240(const std::vector<TituloRetornoSicoob>& titulos,
                                          const QString& cnpj = QStringLiteral("11222333000181"),
                                          const QString& conta = QStringLiteral("00012345"),
                                          const QStringList& extras = {})
{
    QStringList linhas;
    linhas << LinhaFixa(240)
                  .Em(1, QStringLiteral("75600000"))
                  .Em(18, QStringLiteral("2"))
                  .Em(19, cnpj)
                  .Em(53, QStringLiteral("03069"))
                  .Em(58, QStringLiteral("2"))
                  .Em(59, QStringLiteral("0000") + conta)
                  .Em(71, QStringLiteral("6"))
                  .Em(73, QStringLiteral("ZELMORA COMERCIO LTDA"))
                  .Em(103, QStringLiteral("SICOOB"))
                  .Em(143, QStringLiteral("2"))
                  .Data8(144, QDate(2025, 4, 11))
                  .Em(152, QStringLiteral("120000"))
                  .Num(158, 6, 58)
                  .Texto();
    linhas << LinhaFixa(240)
                  .Em(1, QStringLiteral("75600011T01  045 2"))
                  .Em(19, QStringLiteral("0") + cnpj)
                  .Data8(200, QDate(2025, 4, 11))
                  .Texto();
    int registro = 0;
    for (const auto& t : titulos) {
        LinhaFixa tl(240);
        tl.Em(1, QStringLiteral("75600013"))
            .Num(9, 5, ++registro)
            .Em(14, QStringLiteral("T "))
            .Num(16, 2, t.ocorrencia)
            .Em(18, QStringLiteral("03069200000001234566 "))
            .Em(38, QStringLiteral("00") + t.nossoNumero.left(7) + QStringLiteral("0101"))
            .Em(58, QStringLiteral("1"))
            .Em(59, t.numeroDocumento)
            .Data8(74, t.vencimento)
            .Cent(82, 15, t.valorTitulo)
            .Em(97, QStringLiteral("756"))
            .Em(106, t.seuNumero)
            .Cent(199, 15, t.tarifa)
            .Em(214, t.motivos);
        linhas << tl.Texto();
        LinhaFixa ul(240);
        ul.Em(1, QStringLiteral("75600013")).Num(9, 5, ++registro).Em(14, QStringLiteral("U ")).Num(16, 2, t.ocorrencia);
        for (int p : {33, 48, 63, 78, 108, 123})
            ul.Num(p, 15, 0);
        ul.Cent(18, 15, t.juros).Cent(93, 15, t.valorPago).Data8(138, t.dataOcorrencia).Data8(146, t.credito);
        linhas << ul.Texto();
    }
    linhas << extras;
    linhas << LinhaFixa(240).Em(1, QStringLiteral("75600015")).Num(18, 6, int(linhas.size())).Texto();
    linhas << LinhaFixa(240).Em(1, QStringLiteral("75699999")).Num(18, 6, 1).Num(24, 6, int(linhas.size()) + 1).Texto();
    return linhas;
}

} // namespace teste_cnab
