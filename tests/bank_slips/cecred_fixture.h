/*
 * Builds the two inputs the Cecred tests start from: a slip component already filled with one
 * assignor's account, and complete bank return files as lists of fixed-width lines. Tests derive
 * from the component and add titles to it before they generate or print. The return builders turn
 * plain title records into whole files, taking sequence numbers and trailer counts from the lines
 * gathered so far, so lines must be appended in file order. With default arguments those files
 * carry the same account, 1234-5, as the component.
 */
#pragma once
// A Cecred slip component for the tests (agency 0101-9, account 0001234-5, agreement 123456) and
// hand-made Cecred return files, written field by field at the bank manual's positions with
// teste_cnab::LinhaFixa, independently of the record engine.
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

struct BoletoCecred : BoletoTeste {
    BoletoCecred() : BoletoTeste(vorq::cobBancoCECRED)
    {
        vorq::TVorqCedente& c = boleto.Cedente();
        c.setAgencia(QStringLiteral("0101"));
        c.AgenciaDigito = QStringLiteral("9");
        // Seven digits here, while the bank's account width is eight: printed alone it becomes
        // 00001234, and joined to its digit it becomes 00012345, the start of every nosso número
        // field.
        c.setConta(QStringLiteral("0001234"));
        c.ContaDigito = QStringLiteral("5");
        c.Convenio = QStringLiteral("123456");
        c.Modalidade = QStringLiteral("1");
    }

    // Needs the account in place first: with an empty one, adding a title raises an error. The
    // title stays in the component's list, so each call in a test adds one more to the next
    // remittance.
    vorq::TVorqTitulo& Titulo(const QString& nosso, double valor = 150.75)
    {
        vorq::TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("01"));
        t.setNossoNumero(nosso);
        PreencherTitulo(t, valor);
        // The outer spaces show how each layout treats text: CNAB 400 expects "RUA DAS FLORES,
        // 10", while segment Q keeps both spaces and the number follows after one more.
        t.Sacado.Logradouro = QStringLiteral(" Rua das Flores ");
        return t;
    }

    void Ler(const QByteArray& dados)
    {
        LerRetorno(boleto, dados);
    }
};

struct TituloRetornoCecred {
    // Account and digit 00012345, then the nine-digit number 000000001.
    QString nossoNumero = QStringLiteral("00012345000000001");
    int ocorrencia = 6;
    QString motivo = QStringLiteral("00"); // CNAB 400 81-82
    QString motivos;                       // CNAB 240 T 214-223
    QString numeroDocumento = QStringLiteral("NF1234");
    QString seuNumero = QStringLiteral("CTRL-1234");
    QDate vencimento = QDate(2025, 4, 10);
    double valorTitulo = 150.75;
    // Title value plus interest, 150.75 + 1.55; the fee is not taken off.
    double valorPago = 152.30;
    double juros = 1.55;
    double tarifa = 2.10;
    QDate dataOcorrencia = QDate(2025, 4, 9);
    QDate credito = QDate(2025, 4, 11);
};

// CNAB 400: header, one type-7 detail per title, trailer.
inline QStringList LinhasRetornoCecred400(const std::vector<TituloRetornoCecred>& titulos,
                                          const QString& agencia = QStringLiteral("0101"),
                                          const QString& conta = QStringLiteral("00001234"))
{
    QStringList linhas;
    linhas << LinhaFixa(400)
                  .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
                  .Em(27, agencia + QStringLiteral("9") + conta + QStringLiteral("5000042"))
                  .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
                  .Em(77, QStringLiteral("085CECRED"))
                  .Data6(95, QDate(2025, 4, 11))
                  .Num(395, 6, 1)
                  .Texto();
    for (const auto& t : titulos) {
        LinhaFixa l(400);
        // Positions are 1-based. The agency, its digit, the account and its digit are joined into
        // one string from 18, so an agency or account of another length shifts what follows it.
        l.Em(1, QStringLiteral("702"))
            .Em(4, QStringLiteral("11222333000181"))
            .Em(18, agencia + QStringLiteral("9") + conta + QStringLiteral("5"))
            .Em(38, t.seuNumero)
            .Em(64, t.nossoNumero)
            .Em(81, t.motivo)
            .Em(107, QStringLiteral("01"))
            .Num(109, 2, t.ocorrencia)
            .Data6(111, t.dataOcorrencia)
            .Em(117, t.numeroDocumento)
            .Data6(147, t.vencimento)
            .Cent(153, 13, t.valorTitulo)
            .Data6(176, t.credito)
            .Cent(182, 7, t.tarifa);
        // Amounts the tests do not vary. None of these 13-wide fields overlaps the interest at 267
        // or the paid value at 306.
        for (int p : {189, 215, 228, 241, 280})
            l.Num(p, 13, 0);
        // The header is already in the list, so the first detail gets 2.
        l.Cent(267, 13, t.juros).Cent(306, 13, t.valorPago).Num(395, 6, linhas.size() + 1);
        linhas << l.Texto();
    }
    linhas << LinhaFixa(400).Em(1, QStringLiteral("9")).Num(395, 6, linhas.size() + 1).Texto();
    return linhas;
}

// CNAB 240: file header, batch header, T and U per title, the extra lines given, trailers.
inline QStringList LinhasRetornoCecred240(const std::vector<TituloRetornoCecred>& titulos,
                                          const QString& cnpj = QStringLiteral("11222333000181"),
                                          const QStringList& extras = {})
{
    QStringList linhas;
    linhas << LinhaFixa(240)
                  .Em(1, QStringLiteral("08500000"))
                  .Em(18, QStringLiteral("2"))
                  .Em(19, cnpj)
                  .Em(33, QStringLiteral("123456"))
                  .Em(53, QStringLiteral("001019000000012345"))
                  .Em(73, QStringLiteral("ZELMORA COMERCIO LTDA"))
                  .Em(103, QStringLiteral("CECRED"))
                  .Em(143, QStringLiteral("2"))
                  .Data8(144, QDate(2025, 4, 11))
                  .Em(152, QStringLiteral("120000"))
                  .Num(158, 6, 77)
                  .Texto();
    linhas << LinhaFixa(240).Em(1, QStringLiteral("08500011T01  045 2")).Em(19, QStringLiteral("0") + cnpj).Texto();
    // T and U share this counter: title n takes records 2n-1 and 2n.
    int registro = 0;
    for (const auto& t : titulos) {
        LinhaFixa tl(240);
        tl.Em(1, QStringLiteral("08500013"))
            .Num(9, 5, ++registro)
            .Em(14, QStringLiteral("T "))
            .Num(16, 2, t.ocorrencia)
            .Em(18, QStringLiteral("001019000000012345 "))
            .Em(38, t.nossoNumero)
            .Em(58, QStringLiteral("1"))
            .Em(59, t.numeroDocumento)
            .Data8(74, t.vencimento)
            .Cent(82, 15, t.valorTitulo)
            .Em(97, QStringLiteral("085"))
            .Em(106, t.seuNumero)
            .Cent(199, 15, t.tarifa)
            .Em(214, t.motivos);
        linhas << tl.Texto();
        LinhaFixa ul(240);
        ul.Em(1, QStringLiteral("08500013")).Num(9, 5, ++registro).Em(14, QStringLiteral("U ")).Num(16, 2, t.ocorrencia);
        // With interest at 18 and the paid value at 78, these fill 18 to 137 with eight adjacent
        // 15-digit amounts.
        for (int p : {33, 48, 63, 93, 108, 123})
            ul.Num(p, 15, 0);
        ul.Cent(18, 15, t.juros).Cent(78, 15, t.valorPago).Data8(138, t.dataOcorrencia).Data8(146, t.credito);
        linhas << ul.Texto();
    }
    // Extra lines go in untouched, so the caller numbers them; both trailers count them.
    linhas << extras;
    // The file header is in the list and this trailer is not yet, so the size equals the batch's
    // own count: with one title, 4 for batch header, T, U and trailer.
    linhas << LinhaFixa(240).Em(1, QStringLiteral("08500015")).Num(18, 6, int(linhas.size())).Texto();
    // The extra one is this line itself: 6 for a file with one title.
    linhas << LinhaFixa(240).Em(1, QStringLiteral("08599999")).Num(18, 6, 1).Num(24, 6, int(linhas.size()) + 1).Texto();
    return linhas;
}

} // namespace teste_cnab
