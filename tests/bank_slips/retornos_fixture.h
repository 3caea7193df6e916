#pragma once
// Hand-made CNAB 400 and CNAB 240 returns of the banks whose tests keep no fixture of their own,
// written field by field at each bank's positions (independently of the record engine): the
// banks' own tests and the checks that a return is whole (or refused) and the company's read the
// same files.
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

#include "linha_fixa.h"

namespace teste_cnab::retornos {

// Banco do Nordeste.
namespace nordeste {

inline QString Header(const QString& dataArquivo = QStringLiteral("250325"), const QString& banco = QStringLiteral("004"),
               const QString& agencia = QStringLiteral("1234"))
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
        .Em(27, agencia + QStringLiteral("0000987654"))
        .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
        .Em(77, banco + QStringLiteral("B. DO NORDESTE"))
        .Em(95, dataArquivo)
        .Em(109, QStringLiteral("00031"))
        .Em(120, QStringLiteral("260325"))
        .Em(395, QStringLiteral("000001"))
        .Texto();
}

inline QString Detalhe(const QString& ocorrencia, const QString& flags, int sequencia, const QString& cnpj = QStringLiteral("11222333000181"))
{
    LinhaFixa l(400);
    l.Em(1, QStringLiteral("102") + cnpj)
        .Em(38, QStringLiteral("CTRL-1"))
        .Em(63, QStringLiteral("0000123"))
        .Em(108, QStringLiteral("4"))
        .Em(109, ocorrencia)
        .Em(111, QStringLiteral("240325"))
        .Em(117, QStringLiteral("NF1234"))
        .Em(147, QStringLiteral("100425"))
        .Cent(153, 13, 150.75);
    for (int p : {176, 189, 202, 215, 228, 241, 254, 267})
        l.Num(p, 13, 0);
    l.Cent(254, 13, 150.75).Em(280, flags).Num(395, 6, sequencia);
    return l.Texto();
}

inline QString Trailer(int sequencia) { return LinhaFixa(400).Em(1, QStringLiteral("9")).Num(395, 6, sequencia).Texto(); }

} // namespace nordeste

// Banestes.
namespace banestes {

struct Detalhe {
    QString nosso = QStringLiteral("12345678");
    int ocorrencia = 6;
    QString motivos = QString(8, QLatin1Char(' '));
    QString especie = QStringLiteral("01");
    double valor = 150.75, recebido = 0, juros = 0, tarifa = 0;
    QDate data{2025, 4, 9};
    QString documento = QStringLiteral("NF1234");
};

inline LinhaFixa LinhaDetalhe(const Detalhe& d, int sequencia, const QString& inscricao = QStringLiteral("0211222333000181"))
{
    LinhaFixa l(400);
    l.Em(1, QStringLiteral("1") + inscricao)
        .Em(18, QStringLiteral("00012345678"))
        .Em(38, QStringLiteral("CTRL-1"))
        .Em(63, d.nosso + QStringLiteral("90"))
        .Em(83, QStringLiteral("03"))
        .Em(108, QStringLiteral("1"))
        .Num(109, 2, d.ocorrencia)
        .Data6(111, d.data)
        .Em(117, d.documento)
        .Data6(147, QDate(2025, 4, 10))
        .Cent(156, 10, d.valor)
        .Em(174, d.especie)
        .Cent(176, 13, d.tarifa);
    for (int p : {189, 202, 215, 228, 241, 280})
        l.Num(p, 13, 0);
    l.Cent(254, 13, d.recebido).Cent(267, 13, d.juros).Em(378, d.motivos).Num(395, 6, sequencia);
    return l;
}

inline QStringList Retorno(const std::vector<Detalhe>& detalhes, const QString& banco = QStringLiteral("021"),
                    const QString& conta = QStringLiteral("00012345678"))
{
    QStringList l;
    l << LinhaFixa(400)
             .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
             .Em(27, conta)
             .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
             .Em(77, banco + QStringLiteral("BANESTES"))
             .Em(95, QStringLiteral("250325"))
             .Num(395, 6, 1)
             .Texto();
    for (const Detalhe& d : detalhes)
        l << LinhaDetalhe(d, int(l.size()) + 1).Texto();
    l << LinhaFixa(400).Em(1, QStringLiteral("9")).Num(395, 6, int(l.size()) + 1).Texto();
    return l;
}

} // namespace banestes

// Banrisul.
namespace banrisul {

struct TituloRetorno {
    QString nosso;        // 8 digits
    int ocorrencia = 6;
    double valor = 0;
    double recebido = 0;
    QString documento;
    QDate vencimento;
    QDate credito;
    QString motivos;      // CNAB 400: positions 383-392; CNAB 240: 214-223
};

inline QString Header400(const QString& agencia = QStringLiteral("1234"), const QString& banco = QStringLiteral("041"))
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
        .Em(27, agencia + QStringLiteral("123456789"))
        .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
        .Em(77, banco + QStringLiteral("BANRISUL"))
        .Em(95, QStringLiteral("250325"))
        .Em(386, QStringLiteral("000000015"))
        .Em(395, QStringLiteral("000001"))
        .Texto();
}

inline QString Detalhe400(const TituloRetorno& t, int sequencia)
{
    LinhaFixa l(400);
    l.Em(1, QStringLiteral("1"))
        .Em(18, QStringLiteral("1234123456789"))
        .Em(63, t.nosso)
        .Em(108, QStringLiteral("1"))
        .Num(109, 2, t.ocorrencia)
        .Em(111, QStringLiteral("240325"))
        .Em(117, t.documento.leftJustified(10))
        .Data6(147, t.vencimento)
        .Cent(153, 13, t.valor)
        .Em(166, QStringLiteral("041"))
        .Num(176, 13, 150)
        .Num(189, 13, 0);
    for (int p : {228, 241, 267, 280})
        l.Num(p, 13, 0);
    l.Cent(254, 13, t.recebido).Data6(296, t.credito).Em(383, t.motivos).Num(395, 6, sequencia);
    return l.Texto();
}

inline QByteArray Retorno400(const std::vector<TituloRetorno>& titulos, const QString& header = Header400())
{
    QStringList linhas{header};
    for (const auto& t : titulos)
        linhas << Detalhe400(t, int(linhas.size()) + 1);
    linhas << LinhaFixa(400).Em(1, QStringLiteral("9")).Num(395, 6, int(linhas.size()) + 1).Texto();
    return teste_cnab::Juntar(linhas);
}

inline QStringList Cabecalhos240(const QString& agencia = QStringLiteral("01234"))
{
    return {LinhaFixa(240)
                .Em(1, QStringLiteral("04100000"))
                .Em(18, QStringLiteral("211222333000181"))
                .Em(73, QStringLiteral("ZELMORA COMERCIO LTDA"))
                .Em(103, QStringLiteral("BANRISUL"))
                .Em(143, QStringLiteral("225032025120000000042"))
                .Texto(),
            LinhaFixa(240)
                .Em(1, QStringLiteral("04100011T01  040 211222333000181"))
                .Em(34, QStringLiteral("0000001234567"))
                .Em(54, agencia + QStringLiteral("5000000098765 "))
                .Em(200, QStringLiteral("26032025"))
                .Texto()};
}

inline QStringList Titulo240(const TituloRetorno& t, int registro, const QString& pessoa = QStringLiteral("2"))
{
    LinhaFixa tl(240);
    tl.Em(1, QStringLiteral("04100013"))
        .Num(9, 5, registro)
        .Em(14, QStringLiteral("T "))
        .Num(16, 2, t.ocorrencia)
        .Em(38, t.nosso)
        .Em(58, QStringLiteral("1"))
        .Em(59, t.documento.leftJustified(15))
        .Data8(74, t.vencimento)
        .Cent(82, 15, t.valor)
        .Em(133, pessoa + QStringLiteral("011444777000161"))
        .Em(149, QStringLiteral("PADARIA SAO JOAO"))
        .Num(199, 15, 250)
        .Em(214, t.motivos);
    LinhaFixa ul(240);
    ul.Em(1, QStringLiteral("04100013")).Num(9, 5, registro + 1).Em(14, QStringLiteral("U ")).Num(16, 2, t.ocorrencia);
    for (int p : {18, 33, 48, 63, 78, 93, 108, 123})
        ul.Num(p, 15, 0);
    ul.Cent(18, 15, 1.25).Cent(78, 15, t.recebido + 1).Cent(93, 15, t.recebido).Data8(138, QDate(2025, 3, 24)).Data8(146, t.credito);
    return {tl.Texto(), ul.Texto()};
}

inline QByteArray Retorno240(const std::vector<QStringList>& titulos, const QStringList& cabecalhos = Cabecalhos240())
{
    QStringList linhas = cabecalhos;
    for (const auto& t : titulos)
        linhas << t;
    linhas << LinhaFixa(240).Em(1, QStringLiteral("04100015")).Texto();
    linhas << LinhaFixa(240).Em(1, QStringLiteral("04199999")).Texto();
    return teste_cnab::Juntar(teste_cnab::Contados240(linhas));
}

} // namespace banrisul

// Banco do Brasil (convênio de 6 ou 7 dígitos).
namespace banco_brasil {

struct T400 {
    char tipo = '1';
    int comando = 6;
    QString nosso;
    QString motivo = QStringLiteral("00");
    QString seuNumero = QStringLiteral("CTRL-1");
    QString documento = QStringLiteral("NF1234");
    double valor = 150.75, recebido = 150.75;
    QDate data{2025, 4, 9}, credito{2025, 4, 11};
};

// A CNAB 400 return; convenio7 places the agreement, control number, nosso número and reason as
// the 7-digit form does.
inline QStringList Retorno400(const std::vector<T400>& titulos, bool convenio7, const QString& conta = QStringLiteral("00098765"))
{
    QStringList l;
    LinhaFixa h(400);
    h.Em(1, QStringLiteral("02RETORNO01COBRANCA"))
        .Em(27, QStringLiteral("12345"))
        .Em(32, conta)
        .Em(40, QStringLiteral("X"))
        .Em(41, convenio7 ? QStringLiteral("000000") : QStringLiteral("123456"))
        .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
        .Em(77, QStringLiteral("001BANCO DO BRASIL"))
        .Em(95, QStringLiteral("2503250000123"))
        .Num(395, 6, 1);
    if (convenio7)
        h.Em(150, QStringLiteral("1234567"));
    l << h.Texto();
    for (const T400& t : titulos) {
        LinhaFixa d(400);
        d.Em(1, QString(QLatin1Char(t.tipo)) + QStringLiteral("0211222333000181123450009876 X"));
        if (convenio7)
            d.Em(32, QStringLiteral("1234567")).Em(39, t.seuNumero).Em(64, QStringLiteral("1234567")).Em(71, t.nosso).Em(87, t.motivo);
        else
            d.Em(32, QStringLiteral("123456")).Em(38, t.seuNumero).Em(63, t.nosso).Em(81, t.motivo);
        d.Em(107, QStringLiteral("17")).Num(109, 2, t.comando).Data6(111, t.data).Em(117, t.documento)
            .Data6(147, QDate(2025, 4, 10)).Cent(153, 13, t.valor).Data6(176, t.credito).Num(182, 7, 0).Num(189, 13, 0);
        for (int p : {215, 228, 241, 267, 280})
            d.Num(p, 13, 0);
        d.Cent(254, 13, t.recebido).Num(395, 6, l.size() + 1);
        l << d.Texto();
    }
    l << LinhaFixa(400).Em(1, QStringLiteral("9")).Num(395, 6, l.size() + 1).Texto();
    return l;
}

struct T240 {
    int ocorrencia = 6;
    QString nosso;           // 10 digits after the 7-digit agreement
    QString documento;
    QString seuNumero;
    QDate vencimento{2025, 4, 10};
    double valor = 0, pago = 0, juros = 0, tarifa = 0;
    QDate dataOcorrencia, credito;
    QString motivos = QString(10, QLatin1Char(' '));
};

inline QStringList Retorno240(const std::vector<T240>& titulos, const QString& banco = QStringLiteral("001"))
{
    QStringList l;
    l << LinhaFixa(240)
             .Em(1, banco + QStringLiteral("00000"))
             .Em(18, QStringLiteral("211222333000181001234567"))
             .Em(53, QStringLiteral("012345000000098765X"))
             .Em(73, QStringLiteral("ZELMORA COMERCIO LTDA"))
             .Em(103, QStringLiteral("BANCO DO BRASIL"))
             .Em(143, QStringLiteral("22503202512000000001503000"))
             .Texto();
    l << LinhaFixa(240).Em(1, banco + QStringLiteral("00011T0100020 2011222333000181")).Texto();
    int seq = 0;
    for (const T240& t : titulos) {
        LinhaFixa tl(240);
        tl.Em(1, banco + QStringLiteral("00013")).Num(9, 5, ++seq).Em(14, QStringLiteral("T ")).Num(16, 2, t.ocorrencia)
            .Em(18, QStringLiteral("012345000000098765X"))
            .Em(38, QStringLiteral("1234567") + t.nosso)
            .Em(58, QStringLiteral("7"))
            .Em(59, t.documento)
            .Data8(74, t.vencimento)
            .Cent(82, 15, t.valor)
            .Em(97, QStringLiteral("001"))
            .Em(106, t.seuNumero)
            .Cent(199, 15, t.tarifa)
            .Em(214, t.motivos);
        l << tl.Texto();
        LinhaFixa ul(240);
        ul.Em(1, banco + QStringLiteral("00013")).Num(9, 5, ++seq).Em(14, QStringLiteral("U ")).Num(16, 2, t.ocorrencia)
            .Cent(18, 15, t.juros);
        for (int p : {33, 48, 63, 93, 108, 123})
            ul.Num(p, 15, 0);
        ul.Cent(78, 15, t.pago).Data8(138, t.dataOcorrencia).Data8(146, t.credito);
        l << ul.Texto();
    }
    l << LinhaFixa(240).Em(1, banco + QStringLiteral("00015")).Num(18, 6, seq + 2).Texto();
    l << LinhaFixa(240).Em(1, banco + QStringLiteral("99999")).Num(18, 6, 1).Num(24, 6, int(l.size()) + 1).Texto();
    return l;
}

} // namespace banco_brasil

// Bradesco pelo SICOOB.
namespace bradesco_sicoob {

inline QString Header400(const QString& banco = QStringLiteral("756"))
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
        .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
        .Em(77, banco + QStringLiteral("BANCOOB"))
        .Em(95, QStringLiteral("250325"))
        .Em(101, QStringLiteral("1234500123456"))
        .Em(395, QStringLiteral("000001"))
        .Texto();
}

inline QString Detalhe400(const QString& ocorrencia, const QString& motivos, int sequencia, const QString& protesto = QStringLiteral(" "))
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("10211222333000181"))
        .Em(38, QStringLiteral("CTRL-NF1"))
        .Em(71, QStringLiteral("241230000018"))
        .Em(108, QStringLiteral("9") + ocorrencia + QStringLiteral("240325NF1"))
        .Em(147, QStringLiteral("100425"))
        .Cent(153, 13, 150.75)
        .Cent(176, 13, 2.50)
        .Cent(189, 13, 0.40)
        .Cent(215, 13, 0)
        .Cent(228, 13, 1.00)
        .Cent(241, 13, 0.50)
        .Cent(254, 13, 150.75)
        .Cent(267, 13, 0.30)
        .Cent(280, 13, 0)
        .Em(295, protesto + QStringLiteral("260325"))
        .Em(319, motivos)
        .Num(395, 6, sequencia)
        .Texto();
}

} // namespace bradesco_sicoob

// BRB.
namespace brb {

inline QString HeaderRetorno()
{
    return LinhaFixa(400).Em(1, QStringLiteral("02RETORNO01COBRANCA")).Em(77, QStringLiteral("070BRB")).Em(95, QStringLiteral("25032025")).Texto();
}

inline QString DetalheRetorno(const QString& nosso, int ocorrencia, double valor, double pago)
{
    LinhaFixa l(400);
    l.Em(1, QStringLiteral("1"))
        .Em(71, nosso)
        .Em(93, QStringLiteral("CTRL-1234"))
        .Num(109, 2, ocorrencia)
        .Data8(111, QDate(2025, 3, 24))
        .Em(129, QStringLiteral("NF1234"))
        .Data8(149, QDate(2025, 4, 10))
        .Cent(157, 13, valor)
        .Cent(180, 13, 1.90)
        .Cent(206, 13, 0.35)
        .Num(219, 13, 0)
        .Num(232, 13, 0)
        .Cent(245, 13, 2.00)
        .Cent(258, 13, pago)
        .Num(284, 13, 0)
        .Em(300, QStringLiteral("00000000"));
    return l.Texto();
}

inline QString Trailer() { return LinhaFixa(400).Em(1, QStringLiteral("9")).Texto(); }

} // namespace brb

// Caixa SICOB.
namespace caixa_sicob {

inline QString Header400(const QString& conta = QStringLiteral("12345678"))
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
        .Em(27, QStringLiteral("12340") + conta + QStringLiteral("9"))
        .Em(47, QStringLiteral("ZELMORA RETORNO"))
        .Em(77, QStringLiteral("104C ECON FEDERAL"))
        .Em(95, QStringLiteral("2503250000012"))
        .Em(150, QStringLiteral("7654321"))
        .Texto();
}

inline QString Detalhe400(const QString& inicio, int ocorrencia, const QString& motivo, double pago)
{
    LinhaFixa l(400);
    l.Em(1, inicio).Em(38, QStringLiteral("CTRL-1")).Em(63, QStringLiteral("82456789019")).Em(87, motivo);
    l.Em(107, QStringLiteral("14")).Num(109, 2, ocorrencia).Em(111, QStringLiteral("240325NF1234"));
    l.Em(147, QStringLiteral("100425")).Cent(153, 13, 150.75).Em(176, QStringLiteral("260325")).Cent(182, 7, 1.10);
    for (int p : {189, 215, 228, 241, 267, 280})
        l.Num(p, 13, 0);
    l.Cent(254, 13, pago).Cent(267, 13, 0.25).Em(294, QStringLiteral("260325"));
    return l.Texto();
}

inline QString Header240(const QString& agencia = QStringLiteral("01234"))
{
    return LinhaFixa(240)
        .Em(1, QStringLiteral("10400000"))
        .Em(53, agencia)
        .Em(63, QStringLiteral("12345678 9ZELMORA RETORNO"))
        .Em(143, QStringLiteral("225032025"))
        .Em(158, QStringLiteral("000007"))
        .Texto();
}

inline QString Lote240(const QString& cnpj = QStringLiteral("011222333000181"))
{
    return LinhaFixa(240).Em(1, QStringLiteral("10400011R01")).Em(18, QStringLiteral("2") + cnpj).Em(200, QStringLiteral("26032025")).Texto();
}

inline QString T240(int seq, int ocorrencia, const QString& nosso, const QString& motivo)
{
    return LinhaFixa(240)
        .Em(1, QStringLiteral("10400013"))
        .Num(9, 5, seq)
        .Em(14, QStringLiteral("T "))
        .Num(16, 2, ocorrencia)
        .Em(47, nosso)
        .Em(59, QStringLiteral("CTRL-1"))
        .Data8(74, QDate(2025, 4, 10))
        .Cent(82, 15, 150.75)
        .Em(106, QStringLiteral("NF1234"))
        .Cent(199, 15, 1.95)
        .Em(214, motivo)
        .Texto();
}

inline QString U240(int seq, double pago)
{
    LinhaFixa l(240);
    l.Em(1, QStringLiteral("10400013")).Num(9, 5, seq).Em(14, QStringLiteral("U "));
    for (int p = 18; p < 138; p += 15)
        l.Num(p, 15, 0);
    l.Cent(78, 15, pago).Cent(18, 15, 0.40).Data8(138, QDate(2025, 3, 24)).Em(146, QStringLiteral("00000000"));
    return l.Texto();
}

inline QString Fim240() { return LinhaFixa(240).Em(1, QStringLiteral("10499999")).Texto(); }
inline QString FimLote240() { return LinhaFixa(240).Em(1, QStringLiteral("10400015")).Texto(); }

} // namespace caixa_sicob

// HSBC.
namespace hsbc {

inline QString Header400(const QString& servico = QStringLiteral("COBRANCA"), const QString& banco = QStringLiteral("399"))
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("02RETORNO01") + servico)
        .Em(28, QStringLiteral("1234"))
        .Em(38, QStringLiteral("123456 "))
        .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
        .Em(77, banco + QStringLiteral("HSBC"))
        .Em(95, QStringLiteral("250325"))
        .Em(109, QStringLiteral("00001234567260325"))
        .Em(389, QStringLiteral("00042"))
        .Num(395, 6, 1)
        .Texto();
}

struct Detalhe {
    QString ocorrencia = QStringLiteral("06");
    QString motivos = QStringLiteral("0000000000");
    QString motivoProtesto = QStringLiteral(" ");
    QString inscricao = QStringLiteral("02");
    QString nosso = QStringLiteral("00045001237");
    double valor = 150.75, pago = 150.75;
};

inline QString Detalhe400(const Detalhe& d, int sequencia)
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("1") + d.inscricao + QStringLiteral("11222333000181"))
        .Em(38, QStringLiteral("CTRL-NF1"))
        .Em(63, QStringLiteral("0000009876543"))
        .Em(83, QStringLiteral("270325"))
        .Em(108, QStringLiteral("1") + d.ocorrencia + QStringLiteral("240325"))
        .Em(117, QStringLiteral("NF1"))
        .Em(127, d.nosso)
        .Em(147, QStringLiteral("100425"))
        .Cent(153, 13, d.valor)
        .Cent(176, 13, 2.50)
        .Cent(228, 13, 1.00)
        .Cent(241, 13, 0.50)
        .Cent(254, 13, d.pago)
        .Cent(267, 13, 0.30)
        .Em(295, d.motivoProtesto)
        .Em(319, d.motivos)
        .Num(395, 6, sequencia)
        .Texto();
}

inline QString Trailer400(int sequencia)
{
    return LinhaFixa(400).Em(1, QStringLiteral("9201399")).Num(395, 6, sequencia).Texto();
}

inline QString Header240(const QString& banco = QStringLiteral("399"))
{
    return LinhaFixa(240)
        .Em(1, banco + QStringLiteral("00000"))
        .Em(53, QStringLiteral("1234 "))
        .Em(59, QStringLiteral("12345       6ZELMORA COMERCIO LTDA"))
        .Em(143, QStringLiteral("225032025"))
        .Em(158, QStringLiteral("000042"))
        .Texto();
}

inline QString Lote240()
{
    return LinhaFixa(240)
        .Em(1, QStringLiteral("39900011R01"))
        .Em(18, QStringLiteral("2011222333000181"))
        .Em(200, QStringLiteral("26032025"))
        .Texto();
}

inline QString T240(const QString& ocorrencia, const QString& seuNumero, const QString& motivos, int registro)
{
    return LinhaFixa(240)
        .Em(1, QStringLiteral("39900013"))
        .Num(9, 5, registro)
        .Em(14, QStringLiteral("T ") + ocorrencia)
        .Em(38, QStringLiteral("0000009876543"))
        .Em(58, QStringLiteral("2") + seuNumero)
        .Em(74, QStringLiteral("10042025"))
        .Cent(82, 15, 150.75)
        .Em(97, QStringLiteral("00001234"))
        .Cent(199, 15, 2.50)
        .Em(214, motivos)
        .Texto();
}

inline QString U240(int registro)
{
    return LinhaFixa(240)
        .Em(1, QStringLiteral("39900013"))
        .Num(9, 5, registro)
        .Em(14, QStringLiteral("U 06"))
        .Cent(18, 15, 0.30)
        .Cent(33, 15, 0.20)
        .Cent(48, 15, 0.10)
        .Cent(63, 15, 0)
        .Cent(78, 15, 151.05)
        .Cent(93, 15, 148.55)
        .Cent(108, 15, 0)
        .Cent(123, 15, 0)
        .Em(138, QStringLiteral("2403202500000000"))
        .Texto();
}

} // namespace hsbc

// Safra.
namespace safra {

inline QString Header(const QString& banco = QStringLiteral("422"), const QString& codigo = QStringLiteral("00000123456789"))
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
        .Em(27, codigo)
        .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
        .Em(77, banco + QStringLiteral("BANCO SAFRA"))
        .Em(95, QStringLiteral("250325"))
        .Em(392, QStringLiteral("012000001"))
        .Texto();
}

inline QString Detalhe(const QString& nosso, const QString& ocorrencia, const QString& motivo, const QString& vencimento,
                int sequencia, const QString& agencia = QStringLiteral("12345"))
{
    LinhaFixa l(400);
    l.Em(1, QStringLiteral("10211222333000181"))
        .Em(18, agencia + QStringLiteral("123456789"))
        .Em(63, nosso)
        .Em(102, QStringLiteral("000"))
        .Em(105, motivo)
        .Em(108, QStringLiteral("1"))
        .Em(109, ocorrencia)
        .Em(111, QStringLiteral("240325"))
        .Em(117, QStringLiteral("ctrl-1"))
        .Em(147, vencimento)
        .Cent(153, 13, 150.75)
        .Em(174, QStringLiteral("01"));
    for (int p : {176, 189, 202, 215, 228, 241, 254, 267, 280})
        l.Num(p, 13, 0);
    l.Cent(254, 13, 149.25).Cent(215, 13, 0.38).Em(296, QStringLiteral("260325")).Num(395, 6, sequencia);
    return l.Texto();
}

inline QString Trailer(int sequencia) { return LinhaFixa(400).Em(1, QStringLiteral("9")).Num(395, 6, sequencia).Texto(); }

} // namespace safra

// Safra no formato do Bradesco.
namespace safra_bradesco {

inline QString Header(const QString& banco = QStringLiteral("422"), const QString& codigo = QStringLiteral("01234001234567"))
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
        .Em(27, codigo)
        .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
        .Em(77, banco + QStringLiteral("BANCO SAFRA"))
        .Em(95, QStringLiteral("250325"))
        .Em(392, QStringLiteral("005000001"))
        .Texto();
}

inline QString Detalhe(const QString& ocorrencia, const QString& motivo, int sequencia)
{
    LinhaFixa l(400);
    l.Em(1, QStringLiteral("10211222333000181"))
        .Em(18, QStringLiteral("01234001234567"))
        .Em(38, QStringLiteral("CTRL-1"))
        .Em(63, QStringLiteral("000012345"))
        .Em(102, QStringLiteral("000"))
        .Em(105, motivo)
        .Em(108, QStringLiteral("9"))
        .Em(109, ocorrencia)
        .Em(111, QStringLiteral("240325"))
        .Em(117, QStringLiteral("NF1234"))
        .Em(147, QStringLiteral("000000"))
        .Cent(153, 13, 100);
    for (int p : {176, 189, 202, 215, 228, 241, 254, 267, 280})
        l.Num(p, 13, 0);
    l.Cent(254, 13, 99.5).Cent(280, 13, 0.25).Em(296, QStringLiteral("000000")).Num(395, 6, sequencia);
    return l.Texto();
}

inline QString Trailer(int sequencia) { return LinhaFixa(400).Em(1, QStringLiteral("9")).Num(395, 6, sequencia).Texto(); }

} // namespace safra_bradesco

// Banco do Brasil pelo SICOOB.
namespace banco_brasil_sicoob {

inline QString Header(const QString& banco = QStringLiteral("756"))
{
    return LinhaFixa(240)
        .Em(1, banco + QStringLiteral("00000"))
        .Em(71, QStringLiteral("ZELMORA RETORNO"))
        .Em(143, QStringLiteral("2"))
        .Em(158, QStringLiteral("000321"))
        .Em(189, QStringLiteral("25032025"))
        .Texto();
}

inline QString Lote(const QString& cnpj = QStringLiteral("11222333000181"))
{
    return LinhaFixa(240).Em(1, QStringLiteral("75600011R01")).Em(134, QStringLiteral("02") + cnpj).Texto();
}

inline QString SegT(int seq, int ocorrencia, const QString& nosso, const QString& motivos = QString())
{
    return LinhaFixa(240)
        .Em(1, QStringLiteral("75600013"))
        .Num(9, 5, seq)
        .Em(14, QStringLiteral("T "))
        .Num(16, 2, ocorrencia)
        .Em(38, nosso)
        .Em(58, QStringLiteral("01NF1234"))
        .Data8(75, QDate(2025, 4, 10))
        .Cent(83, 15, 150.75)
        .Em(106, QStringLiteral("CTRL-1"))
        .Cent(200, 15, 2.10)
        .Em(215, motivos)
        .Texto();
}

inline QString SegU(int seq, double juros, double iof, double pago)
{
    LinhaFixa l(240);
    l.Em(1, QStringLiteral("75600013")).Num(9, 5, seq).Em(14, QStringLiteral("U "));
    for (int p = 18; p < 138; p += 15)
        l.Num(p, 15, 0);
    l.Cent(18, 15, juros).Cent(63, 15, iof).Cent(78, 15, pago).Data8(138, QDate(2025, 3, 24)).Data8(146, QDate(2025, 3, 25));
    return l.Texto();
}

inline QString TrailerRet() { return LinhaFixa(240).Em(1, QStringLiteral("75699999")).Texto(); }
inline QString FimLote() { return LinhaFixa(240).Em(1, QStringLiteral("75600015")).Texto(); }

} // namespace banco_brasil_sicoob

} // namespace teste_cnab::retornos
