#pragma once
// A Sicredi slip component for the tests (branch 0165-02, beneficiary code 12345) and hand-made
// Sicredi return files written field by field at the bank's positions with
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

struct BoletoSicredi : BoletoTeste {
    BoletoSicredi() : BoletoTeste(vorq::cobSicred)
    {
        vorq::TVorqCedente& c = boleto.Cedente();
        c.setAgencia(QStringLiteral("0165"));
        c.AgenciaDigito = QStringLiteral("02");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.CodigoCedente = QStringLiteral("12345");
    }

    // Nosso número 25/2NNNNN-D: document of 2025, generation code 2.
    vorq::TVorqTitulo& Titulo(const QString& nosso = QStringLiteral("1"), double valor = 1234.56)
    {
        vorq::TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(nosso);
        PreencherTitulo(t, valor);
        t.SeuNumero.clear();
        t.Sacado.NomeSacado = QStringLiteral("Padaria São João ltda");
        t.Sacado.Complemento.clear();
        return t;
    }

    QStringList Remessa400(int numero = 42)
    {
        boleto.LayoutRemessa = vorq::c400;
        return LinhasRemessa400(boleto, numero);
    }

    // The file's lines: the writers' items split at CR LF.
    QStringList Remessa240(int numero = 42)
    {
        boleto.LayoutRemessa = vorq::c240;
        return LinhasRemessa240(boleto, numero);
    }

    void LerRetorno(const QByteArray& dados)
    {
        teste_cnab::LerRetorno(boleto, dados);
    }
};

// One title of a Sicredi CNAB 400 return.
struct TituloRetornoSicredi400 {
    QString carteira = QStringLiteral("1");
    QString nossoNumero = QStringLiteral("252000010");
    int ocorrencia = 6;
    QDate dataOcorrencia = QDate(2025, 4, 9);
    QString seuNumero = QStringLiteral("NF1234");
    QDate vencimento = QDate(2025, 4, 10);
    double valor = 1234.56;
    QString especie = QStringLiteral("A");
    double despesa = 1.9, outrasDespesas = 0, abatimento = 0, desconto = 0, recebido = 1234.56, mora = 0,
           outrosCreditos = 0;
    QString protesto = QStringLiteral(" ");
    QString motivos = QStringLiteral("0000000000");
    QString credito = QStringLiteral("20250411");
};

inline QString HeaderRetornoSicredi400(const QString& banco = QStringLiteral("748"),
                                       const QString& codigo = QStringLiteral("12345"),
                                       const QString& documento = QStringLiteral("11222333000181"))
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
        .Em(27, codigo)
        .Em(32, documento)
        .Em(77, banco)
        .Em(80, QStringLiteral("SICREDI"))
        .Em(95, QStringLiteral("20250411"))
        .Em(111, QStringLiteral("0000077"))
        .Em(391, QStringLiteral("2.00"))
        .Num(395, 6, 1)
        .Texto();
}

inline QString DetalheRetornoSicredi400(const TituloRetornoSicredi400& t, int sequencia)
{
    LinhaFixa l(400);
    l.Em(1, QStringLiteral("1"))
        .Em(14, t.carteira)
        .Em(48, t.nossoNumero)
        .Num(109, 2, t.ocorrencia)
        .Data6(111, t.dataOcorrencia)
        .Em(117, t.seuNumero.leftJustified(10, QLatin1Char(' ')))
        .Data6(147, t.vencimento)
        .Cent(153, 13, t.valor)
        .Em(175, t.especie)
        .Cent(176, 13, t.despesa)
        .Cent(189, 13, t.outrasDespesas)
        .Cent(228, 13, t.abatimento)
        .Cent(241, 13, t.desconto)
        .Cent(254, 13, t.recebido)
        .Cent(267, 13, t.mora)
        .Cent(280, 13, t.outrosCreditos)
        .Em(295, t.protesto)
        .Em(319, t.motivos)
        .Em(329, t.credito)
        .Num(395, 6, sequencia);
    return l.Texto();
}

inline QByteArray RetornoSicredi400(const std::vector<TituloRetornoSicredi400>& titulos,
                                    const QString& header = HeaderRetornoSicredi400())
{
    QStringList linhas{header};
    for (const auto& t : titulos)
        linhas << DetalheRetornoSicredi400(t, int(linhas.size()) + 1);
    linhas << LinhaFixa(400).Em(1, QStringLiteral("9274812345")).Num(395, 6, int(linhas.size()) + 1).Texto();
    return Juntar(linhas);
}

// One title of a Sicredi CNAB 240 return (a T and a U segment).
struct TituloRetornoSicredi240 {
    int ocorrencia = 6;
    QString nossoNumero = QStringLiteral("25200001");
    QString carteira = QStringLiteral("1");
    QString numeroDocumento = QStringLiteral("NF1234");
    QDate vencimento = QDate(2025, 4, 10);
    double valor = 1234.56;
    QString tipoInscricao = QStringLiteral("2");
    QString inscricao = QStringLiteral("011444777000161");
    QString nome = QStringLiteral("PADARIA SAO JOAO LTDA");
    double tarifa = 1.9;
    QString motivos = QStringLiteral("          ");
    double mora = 0.41, desconto = 0, abatimento = 0, iof = 0, pago = 1234.97, recebido = 1233.07,
           outrasDespesas = 0, outrosCreditos = 0;
    QDate dataOcorrencia = QDate(2025, 4, 9);
    QDate credito = QDate(2025, 4, 11);
};

inline QString HeaderRetornoSicredi240(const QString& banco = QStringLiteral("748"),
                                       const QString& agencia = QStringLiteral("0165"),
                                       const QString& codigo = QStringLiteral("12345"))
{
    return LinhaFixa(240)
        .Em(1, banco + QStringLiteral("00000"))
        .Em(18, QStringLiteral("2"))
        .Em(19, QStringLiteral("11222333000181"))
        .Em(33, codigo)
        .Em(53, QStringLiteral("0") + agencia + QStringLiteral("2"))
        .Em(59, QStringLiteral("000000012345"))
        .Em(71, QStringLiteral("6"))
        .Em(73, QStringLiteral("ZELMORA COMERCIO LTDA"))
        .Em(103, QStringLiteral("SICREDI"))
        .Em(143, QStringLiteral("2"))
        .Em(144, QStringLiteral("11042025"))
        .Em(152, QStringLiteral("103000"))
        .Em(158, QStringLiteral("000077"))
        .Em(164, QStringLiteral("08101600"))
        .Texto();
}

inline QByteArray RetornoSicredi240(const std::vector<TituloRetornoSicredi240>& titulos,
                                    const QString& header = HeaderRetornoSicredi240(),
                                    const QString& creditoLote = QStringLiteral("11042025"))
{
    QStringList linhas{header};
    linhas << LinhaFixa(240).Em(1, QStringLiteral("74800011T01  040 2")).Em(200, creditoLote).Texto();
    int registro = 0;
    for (const auto& t : titulos) {
        LinhaFixa tl(240);
        tl.Em(1, QStringLiteral("74800013"))
            .Num(9, 5, ++registro)
            .Em(14, QStringLiteral("T "))
            .Num(16, 2, t.ocorrencia)
            .Em(18, QStringLiteral("00165 000000012345"))
            .Em(36, QStringLiteral("6"))
            .Em(38, t.nossoNumero)
            .Em(58, t.carteira)
            .Em(59, t.numeroDocumento)
            .Data8(74, t.vencimento)
            .Cent(82, 15, t.valor)
            .Em(97, QStringLiteral("748"))
            .Em(133, t.tipoInscricao)
            .Em(134, t.inscricao)
            .Em(149, t.nome)
            .Cent(199, 15, t.tarifa)
            .Em(214, t.motivos);
        linhas << tl.Texto();
        LinhaFixa ul(240);
        ul.Em(1, QStringLiteral("74800013")).Num(9, 5, ++registro).Em(14, QStringLiteral("U ")).Num(16, 2, t.ocorrencia);
        ul.Cent(18, 15, t.mora)
            .Cent(33, 15, t.desconto)
            .Cent(48, 15, t.abatimento)
            .Cent(63, 15, t.iof)
            .Cent(78, 15, t.pago)
            .Cent(93, 15, t.recebido)
            .Cent(108, 15, t.outrasDespesas)
            .Cent(123, 15, t.outrosCreditos)
            .Data8(138, t.dataOcorrencia);
        if (t.credito.isValid())
            ul.Data8(146, t.credito);
        linhas << ul.Texto();
    }
    linhas << LinhaFixa(240).Em(1, QStringLiteral("74800015")).Num(18, 6, registro + 2).Texto();
    linhas << LinhaFixa(240).Em(1, QStringLiteral("74899999")).Num(18, 6, 1).Num(24, 6, int(linhas.size()) + 1).Texto();
    return Juntar(linhas);
}

} // namespace teste_cnab
