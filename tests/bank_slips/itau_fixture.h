/*
 * Builds the two sides of an Itaú test: a component filled with known data, and the text of return
 * files in the CNAB 240 and CNAB 400 layouts. The return builders give single lines, which a test
 * puts in file order (header, details, trailer) and passes to BoletoItau::Ler. The default values
 * of titles and details agree on carteira 109, number 12345678 and amount 150.75, so a default
 * detail refers to a default title. Positions count from 1, as in the bank's tables, so position
 * 144 is index 143 of the string. Record numbers and counts are not worked out here: the caller
 * supplies them.
 */
#pragma once
// An Itaú slip component for the tests: a beneficiary (agency 0057, account 12345-6), one way to
// add a filled title, and hand-made return lines written at the bank manual's positions with
// teste_cnab::LinhaFixa (independently of the record engine).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"
#include "cnab_fixture_bradesco.h"

namespace teste_cnab {

struct BoletoItau : BoletoTeste {
    explicit BoletoItau(vorq::TVorqLayoutRemessa layout = vorq::c400)
        : BoletoTeste(vorq::cobItau, QStringLiteral("Zelmora Comercio Ltda"))
    {
        // Only the starting layout: tests assign LayoutRemessa again when they need the other one.
        boleto.LayoutRemessa = layout;
        vorq::TVorqCedente& c = boleto.Cedente();
        // Passed without its leading zeros; it reads back as "0057", the four-digit form that the
        // bar code and the records need.
        c.setAgencia(QStringLiteral("57"));
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
    }

    vorq::TVorqTitulo& Titulo(const QString& carteira = QStringLiteral("109"),
                              const QString& nosso = QStringLiteral("12345678"), double valor = 150.75)
    {
        // Each call adds one more title to the component's list, so the order of calls is the
        // order of records in a remittance. A short number is zero-filled to eight digits: "1"
        // reads back as 00000001.
        vorq::TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setNossoNumero(nosso);
        PreencherTitulo(t, valor);
        return t;
    }

    // Reads a return file given as its lines, through the component (layout and bank checks).
    void Ler(const QStringList& linhas)
    {
        LerRetorno(boleto, Juntar(linhas));
    }
};

// ---- hand-made Itaú returns -----------------------------------------------------------------

inline QString SomenteDigitosTeste(const QString& t)
{
    // Drops the separators and keeps the order of the digits: "0057/12345-6" gives "0057123456".
    QString r;
    for (QChar c : t)
        if (c.isDigit())
            r += c;
    return r;
}

// File header of a 240 return. The CNPJ has to be given with its 14 digits to fill positions 19 to
// 32, and position 143 holds "2" where a remittance header has "1".
inline QString Header240Itau(const QString& cnpj = QStringLiteral("11222333000181"), int numeroArquivo = 7)
{
    return LinhaFixa(240)
        .Em(1, QStringLiteral("34100000"))
        .Em(18, QStringLiteral("2"))
        .Em(19, cnpj)
        .Em(53, QStringLiteral("00057"))
        .Em(59, QStringLiteral("000000012345"))
        .Em(71, QStringLiteral("6"))
        .Em(73, QStringLiteral("ZELMORA COMERCIO LTDA"))
        .Em(103, QStringLiteral("BANCO ITAU SA"))
        .Em(143, QStringLiteral("2"))
        .Data8(144, QDate(2025, 4, 12))
        .Em(152, QStringLiteral("103000"))
        .Num(158, 6, numeroArquivo)
        .Em(164, QStringLiteral("040"))
        .Texto();
}

// Opens lot 0001. Position 9 holds T where the lot header of a remittance holds R.
inline QString LoteHeader240Itau() { return LinhaFixa(240).Em(1, QStringLiteral("34100011T01  030 2")).Texto(); }

// Values of one T segment. The defaults describe occurrence 6, a settled title, so a test sets
// only the fields it is about.
struct SegmentoTItau {
    // Place of the record within its lot, counted over all segments: the U segment that follows a
    // T takes the next number.
    int registro = 1;
    int ocorrencia = 6;
    QString carteira = QStringLiteral("109");
    QString nosso = QStringLiteral("12345678");
    QString documento = QStringLiteral("NF1234");
    QDate vencimento = QDate(2025, 4, 10);
    double valor = 150.75;
    double tarifa = 2.10;
    // Eight characters, positions 214 to 221; blanks mean that no reason is given.
    QString motivos = QStringLiteral("        ");
};

// Carteira, number and check digit stand together at 38 to 49. The digit is the constant 0 that
// belongs to 109/12345678, and it does not follow a change of carteira or number. leftJustified
// pads the document to ten characters but does not cut a longer one.
inline QString SegmentoT240Itau(const SegmentoTItau& s)
{
    return LinhaFixa(240)
        .Em(1, QStringLiteral("3410001"))
        .Em(8, QStringLiteral("3"))
        .Num(9, 5, s.registro)
        .Em(14, QStringLiteral("T "))
        .Num(16, 2, s.ocorrencia)
        .Em(18, QStringLiteral("0005700000012345 6"))
        .Em(38, s.carteira)
        .Em(41, s.nosso)
        .Em(49, QStringLiteral("0"))
        .Em(59, s.documento.leftJustified(10, QLatin1Char(' ')))
        .Data8(74, s.vencimento)
        .Cent(82, 15, s.valor)
        .Em(97, QStringLiteral("341"))
        .Cent(199, 15, s.tarifa)
        .Em(214, s.motivos)
        .Texto();
}

// The amounts and dates that go with a T segment; the title itself is not identified in this line.
inline QString SegmentoU240Itau(int registro, int ocorrencia, double pago, double juros, const QDate& ocorreu,
                                const QDate& credito)
{
    LinhaFixa u(240);
    u.Em(1, QStringLiteral("3410001")).Em(8, QStringLiteral("3")).Num(9, 5, registro).Em(14, QStringLiteral("U "));
    u.Num(16, 2, ocorrencia);
    // Eight 15-digit amounts run without gaps from 18 to 137. These six are filled with zeros, and
    // the other two, at 18 and 78, get the interest and the paid amount below.
    for (int p : {33, 48, 63, 93, 108, 123})
        u.Num(p, 15, 0);
    u.Cent(18, 15, juros).Cent(78, 15, pago).Data8(138, ocorreu).Data8(146, credito);
    return u.Texto();
}

// Gives the lot trailer and then the file trailer. The count must include the lot's own header and
// trailer: one T and U pair makes 4, and the file trailer then says 6, adding the two file
// records.
inline QStringList Trailers240Itau(int registros)
{
    return {LinhaFixa(240).Em(1, QStringLiteral("34100015")).Num(18, 6, registros).Texto(),
            LinhaFixa(240).Em(1, QStringLiteral("34199999")).Em(18, QStringLiteral("000001")).Num(24, 6, registros + 2).Texto()};
}

// Agency and account are parameters so that a return for another beneficiary can be made. They
// need exactly four and five digits, because the fixed "00" at 31 and the digit at 38 sit right
// beside them.
inline QString Header400Itau(const QString& agencia = QStringLiteral("0057"), const QString& conta = QStringLiteral("12345"))
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
        .Em(27, agencia)
        .Em(31, QStringLiteral("00"))
        .Em(33, conta)
        .Em(38, QStringLiteral("6"))
        .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
        .Em(77, QStringLiteral("341BANCO ITAU SA"))
        .Data6(95, QDate(2025, 4, 12))
        .Num(109, 5, 321)
        .Data6(114, QDate(2025, 4, 14))
        .Num(395, 6, 1)
        .Texto();
}

// Values of one 400 detail. The paid amount, 151.25, is the title's 150.75 plus 0.50 of interest,
// so a test that changes one of the three should keep the sum in mind.
struct DetalheItau {
    // Starts at 2 because the file header is record 1.
    int sequencia = 2;
    QString inscricao = QStringLiteral("0211222333000181");  // type + CNPJ, positions 2-17
    int ocorrencia = 6;
    QString nosso = QStringLiteral("12345678");
    QString carteira = QStringLiteral("109");
    QString seuNumero = QStringLiteral("ctrl-1234");
    QString documento = QStringLiteral("NF1234");
    QDate ocorreu = QDate(2025, 4, 11);
    QDate vencimento = QDate(2025, 4, 10);
    double valor = 150.75;
    QString especie = QStringLiteral("01");
    double pago = 151.25;
    double juros = 0.50;
    QDate credito = QDate(2025, 4, 12);
    // Four digits written at position 302, apart from the eight at 378 that come from the next
    // field.
    QString motivo302 = QStringLiteral("0000");
    QString motivos = QStringLiteral("00000000");
    QString liquidacao = QStringLiteral("AA");
};

// The number is written twice, at 63 and at 86, from the same field, so the two places cannot
// disagree.
inline QString Detalhe400Itau(const DetalheItau& d)
{
    LinhaFixa l(400);
    l.Em(1, QStringLiteral("1"))
        .Em(2, d.inscricao)
        .Em(18, QStringLiteral("005700123456"))
        .Em(38, d.seuNumero.leftJustified(25, QLatin1Char(' ')))
        .Em(63, d.nosso)
        .Em(83, d.carteira)
        .Em(86, d.nosso)
        .Em(108, QStringLiteral("I"))
        .Num(109, 2, d.ocorrencia)
        .Data6(111, d.ocorreu)
        .Em(117, d.documento.leftJustified(10, QLatin1Char(' ')))
        .Data6(147, d.vencimento)
        .Cent(153, 13, d.valor)
        .Em(166, QStringLiteral("341"))
        .Em(174, d.especie);
    // Amounts of 13 digits. This has to run before the line below, which replaces the zeros at 176
    // with the 2.10 fee; positions 254 and 267 are not in the list because they are written just
    // after.
    for (int p : {176, 189, 202, 215, 228, 241, 280})
        l.Num(p, 13, 0);
    l.Cent(176, 13, 2.10)
        .Cent(254, 13, d.pago)
        .Cent(267, 13, d.juros)
        .Data6(296, d.credito)
        .Em(302, d.motivo302)
        .Em(378, d.motivos)
        .Em(393, d.liquidacao)
        .Num(395, 6, d.sequencia);
    return l.Texto();
}

// Takes the number after the last detail: with a header and one detail, that is 3.
inline QString Trailer400Itau(int sequencia)
{
    return LinhaFixa(400).Em(1, QStringLiteral("9201341")).Num(395, 6, sequencia).Texto();
}

} // namespace teste_cnab
