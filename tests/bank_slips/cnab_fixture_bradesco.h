#pragma once
// Hand-made Bradesco return files for tests, written field by field at the bank manual's
// positions (independently of the record engine), so the readers are checked against the
// layout and not against themselves.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

#include "linha_fixa.h"

namespace teste_cnab {

struct CedenteBradesco {
    QString codigoEmpresa = QStringLiteral("4567890");
    QString nome = QStringLiteral("ZELMORA COMERCIO LTDA");
    QString cnpj = QStringLiteral("11222333000181");
    QString agencia = QStringLiteral("1234");
    QString conta = QStringLiteral("0012345");
    QString digitoConta = QStringLiteral("6");
};

struct TituloRetornoBradesco {
    QString nossoNumero;          // 11 digits
    int ocorrencia = 6;           // 06: paid
    double valorPago = 0;
    QDate dataOcorrencia;         // the payment date
    double valorTitulo = 0;
    QString seuNumero;
    QString numeroDocumento;
    QDate vencimento;
    QDate credito;
    QString motivos = QStringLiteral("0000000000");
    QString carteira = QStringLiteral("009");
};

// A CNAB 400 return of Bradesco: header, one detail per title, trailer.
inline QByteArray RetornoBradesco400(const CedenteBradesco& c, const std::vector<TituloRetornoBradesco>& titulos,
                                     const QDate& dataArquivo = QDate(2025, 3, 25), int numeroAviso = 1)
{
    QStringList linhas;
    linhas << LinhaFixa(400)
                  .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
                  .Em(27, QStringLiteral("%1").arg(c.codigoEmpresa, 20, QLatin1Char('0')))
                  .Em(47, c.nome.left(30))
                  .Em(77, QStringLiteral("237BRADESCO"))
                  .Data6(95, dataArquivo)
                  .Em(101, QStringLiteral("01600000"))
                  .Num(109, 5, numeroAviso)
                  .Data6(380, dataArquivo)
                  .Num(395, 6, 1)
                  .Texto();
    for (const auto& t : titulos) {
        LinhaFixa l(400);
        l.Em(1, QStringLiteral("102"))
            .Em(4, c.cnpj)
            .Em(18, QStringLiteral("0000"))
            .Em(22, t.carteira)
            .Em(25, QStringLiteral("%1").arg(c.agencia, 5, QLatin1Char('0')))
            .Em(30, QStringLiteral("%1").arg(c.conta, 7, QLatin1Char('0')))
            .Em(37, c.digitoConta)
            .Em(38, t.seuNumero.leftJustified(25, QLatin1Char(' ')))
            .Em(63, QStringLiteral("00000000"))
            .Em(71, t.nossoNumero)
            .Em(82, QStringLiteral("0"))
            .Em(83, QString(22, QLatin1Char('0')))
            .Em(105, QStringLiteral("0009"))
            .Num(109, 2, t.ocorrencia)
            .Data6(111, t.dataOcorrencia)
            .Em(117, t.numeroDocumento.leftJustified(10, QLatin1Char(' ')))
            .Em(127, QString(20, QLatin1Char('0')))
            .Data6(147, t.vencimento)
            .Cent(153, 13, t.valorTitulo)
            .Em(166, QStringLiteral("23701234"))
            .Em(174, QStringLiteral("01"));
        for (int p : {176, 189, 202, 215, 228, 241, 267, 280})
            l.Num(p, 13, 0);
        l.Cent(254, 13, t.valorPago)
            .Data6(296, t.credito)
            .Em(302, QStringLiteral("000"))
            .Em(315, QStringLiteral("0000"))
            .Em(319, t.motivos)
            .Num(395, 6, linhas.size() + 1);
        linhas << l.Texto();
    }
    linhas << LinhaFixa(400).Em(1, QStringLiteral("9201237")).Num(395, 6, linhas.size() + 1).Texto();
    return Juntar(linhas);
}

// A CNAB 240 return of Bradesco: file header, batch header, a T and a U segment per title,
// batch trailer, file trailer.
inline QByteArray RetornoBradesco240(const CedenteBradesco& c, const std::vector<TituloRetornoBradesco>& titulos,
                                     const QDate& dataArquivo = QDate(2025, 3, 25), int numeroArquivo = 1)
{
    QStringList linhas;
    linhas << LinhaFixa(240)
                  .Em(1, QStringLiteral("23700000"))
                  .Em(18, QStringLiteral("2"))
                  .Em(19, c.cnpj)
                  .Em(33, c.codigoEmpresa.leftJustified(20, QLatin1Char(' ')))
                  .Em(53, QStringLiteral("%1").arg(c.agencia, 5, QLatin1Char('0')))
                  .Em(59, QStringLiteral("%1").arg(c.conta, 12, QLatin1Char('0')))
                  .Em(71, c.digitoConta)
                  .Em(73, c.nome.left(30))
                  .Em(103, QStringLiteral("BRADESCO"))
                  .Em(143, QStringLiteral("2"))
                  .Data8(144, dataArquivo)
                  .Em(152, QStringLiteral("120000"))
                  .Num(158, 6, numeroArquivo)
                  .Em(164, QStringLiteral("08401600"))
                  .Texto();
    linhas << LinhaFixa(240).Em(1, QStringLiteral("23700011T01  040 2")).Em(19, c.cnpj).Texto();
    int registro = 0;
    for (const auto& t : titulos) {
        ++registro;
        LinhaFixa tl(240);
        tl.Em(1, QStringLiteral("2370001"))
            .Em(8, QStringLiteral("3"))
            .Num(9, 5, registro)
            .Em(14, QStringLiteral("T "))
            .Num(16, 2, t.ocorrencia)
            .Em(18, QStringLiteral("%1").arg(c.agencia, 5, QLatin1Char('0')))
            .Em(24, QStringLiteral("%1").arg(c.conta, 12, QLatin1Char('0')))
            .Em(36, c.digitoConta)
            .Em(38, t.nossoNumero)
            .Em(58, t.carteira.right(1))
            .Em(59, t.numeroDocumento.leftJustified(15, QLatin1Char(' ')))
            .Data8(74, t.vencimento)
            .Cent(82, 15, t.valorTitulo)
            .Em(97, QStringLiteral("237"))
            .Em(106, t.seuNumero.leftJustified(25, QLatin1Char(' ')))
            .Num(199, 15, 0)
            .Em(214, t.motivos == QLatin1String("0000000000") ? QString(10, QLatin1Char(' ')) : t.motivos.left(10));
        linhas << tl.Texto();
        ++registro;
        LinhaFixa ul(240);
        ul.Em(1, QStringLiteral("2370001")).Em(8, QStringLiteral("3")).Num(9, 5, registro).Em(14, QStringLiteral("U "));
        ul.Num(16, 2, t.ocorrencia);
        for (int p : {18, 33, 48, 63, 93, 108, 123})
            ul.Num(p, 15, 0);
        ul.Cent(78, 15, t.valorPago).Data8(138, t.dataOcorrencia).Data8(146, t.credito);
        linhas << ul.Texto();
    }
    linhas << LinhaFixa(240).Em(1, QStringLiteral("23700015")).Num(18, 6, registro + 2).Texto();
    linhas << LinhaFixa(240).Em(1, QStringLiteral("23799999")).Num(18, 6, 1).Num(24, 6, int(linhas.size()) + 1).Texto();
    return Juntar(linhas);
}

} // namespace teste_cnab
