/*
 * Supplies the Caixa tests with a ready slip component and with return files that do not depend on
 * the production code for their layout. BoletoCaixa sets up the beneficiary, Titulo adds titles to
 * its list, and Ler passes return lines to the component. RetornoCaixa240 turns a list of
 * TituloCaixa240 into a complete file, numbering and counting the records itself. A CNAB 400 file
 * is put together by the caller from header, details and trailer, and the caller supplies the
 * sequence numbers. Positions count from 1, as in the bank's tables, and the defaults describe a
 * settled title, so a test changes just the field it is about.
 */
#pragma once
// A Caixa slip component for the tests (beneficiary with branch 1234-5 and code 123456), one way
// to add a filled title, and hand-made CNAB 240 and 400 return files written at the bank's
// positions with teste_cnab::LinhaFixa (not by our writers).
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

#include "bank_slips/banks/caixa/vorq_banco_caixa.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"
#include "linha_fixa.h"

namespace teste_cnab {

struct BoletoCaixa : BoletoTeste {
    // The base receives the bank before this body runs, so the beneficiary is filled in on a
    // component that already belongs to Caixa. The branch set as 1234 reads back as 01234, five
    // digits long. Expected bar codes and records elsewhere are worked out from these values, so
    // changing one breaks them.
    BoletoCaixa() : BoletoTeste(vorq::cobCaixaEconomica)
    {
        vorq::TVorqCedente& c = boleto.Cedente();
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("98765"));
        c.ContaDigito = QStringLiteral("1");
        c.CodigoCedente = QStringLiteral("123456");
    }

    vorq::TVorqCaixaEconomica& Caixa()
    {
        // The cast is to a reference, so a component switched to another bank throws std::bad_cast
        // here instead of yielding a null pointer. The object still belongs to the component.
        return dynamic_cast<vorq::TVorqCaixaEconomica&>(boleto.Banco().BancoClass());
    }

    // Each call adds one more title to the component's list, so two calls make a remittance of two
    // titles. The returned reference is to the title in that list, and changes made through it
    // reach the generated records.
    vorq::TVorqTitulo& Titulo(const QString& carteira = QStringLiteral("RG"), const QString& nosso = QStringLiteral("123"),
                              double valor = 150.75)
    {
        vorq::TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setNossoNumero(nosso);
        PreencherTitulo(t, valor);
        // Set after PreencherTitulo so that this address is the one left on the title. The
        // remittance tests expect it at position 180 of segment R.
        t.Sacado.Email = QStringLiteral("financeiro@padaria.com.br");
        return t;
    }

    // Reads a return through the component, as the return screen does.
    void Ler(const QStringList& linhas)
    {
        LerRetorno(boleto, Juntar(linhas));
    }
};

// One title of a hand-made CNAB 240 return: a T segment, a U segment and optional W reasons.
struct TituloCaixa240 {
    int ocorrencia = 6;
    QString carteira = QStringLiteral("14");
    QString nosso = QStringLiteral("000000000000123");
    QString documento = QStringLiteral("NF1234");
    QString seuNumero = QStringLiteral("ctrl-1234");
    QDate vencimento{2025, 4, 10};
    // Amounts are in reais and fit together: 150.75 plus 0.50 of juros is the 151.25 of pago, and
    // taking off the 2.50 of tarifa leaves the 148.75 of liquido.
    double valor = 150.75, tarifa = 2.5;
    QString bancoCobrador = QStringLiteral("104");
    QString agenciaCobradora = QStringLiteral("01234");
    QString pagador = QStringLiteral("PADARIA SAO JOAO LTDA");
    QString motivos = QStringLiteral("03");  // 214-223, the first two are the liquidation channel
    double juros = 0.5, pago = 151.25, liquido = 148.75;
    QDate dataOcorrencia{2025, 4, 9}, credito{2025, 4, 11};
    std::vector<std::pair<int, QString>> w;  // W segments: occurrence code, reason text at 29-30
};

// Writes file header, batch header, the segments of each title in list order, batch trailer and
// file trailer. Bank, CNPJ and branch are parameters so that a test can make a file that does not
// match the component. An empty list still gives a well-formed file of four records.
inline QStringList RetornoCaixa240(const std::vector<TituloCaixa240>& titulos, const QString& banco = QStringLiteral("104"),
                                   const QString& cnpj = QStringLiteral("11222333000181"),
                                   const QString& agencia = QStringLiteral("01234"))
{
    QStringList l;
    l << LinhaFixa(240)
             .Em(1, banco + QStringLiteral("00000"))
             .Em(18, QStringLiteral("2"))
             .Em(19, cnpj)
             .Em(33, QString(20, QLatin1Char('0')))
             .Em(53, agencia)
             .Em(58, QStringLiteral("5"))
             .Em(59, QStringLiteral("12345"))
             .Em(64, QStringLiteral("6"))
             .Em(73, QStringLiteral("ZELMORA COMERCIO LTDA"))
             .Em(103, QStringLiteral("CAIXA ECONOMICA FEDERAL"))
             .Em(143, QStringLiteral("2"))
             .Data8(144, QDate(2025, 4, 11))
             .Em(152, QStringLiteral("083000"))
             .Num(158, 6, 77)
             .Em(164, QStringLiteral("050"))
             .Texto();
    l << LinhaFixa(240)
             .Em(1, banco + QStringLiteral("00011T0100030 2"))
             .Em(19, QStringLiteral("0") + cnpj)
             .Em(34, QStringLiteral("123456"))
             .Em(54, agencia)
             .Em(74, QStringLiteral("ZELMORA COMERCIO LTDA"))
             .Num(184, 8, 77)
             .Data8(192, QDate(2025, 4, 11))
             .Data8(200, QDate(2025, 4, 12))
             .Texto();
    // Numbers the detail records through the whole batch; it does not start again at each title.
    // Two titles without W segments give T 1, U 2, T 3, U 4.
    int seq = 0;
    for (const TituloCaixa240& t : titulos) {
        LinhaFixa tl(240);
        tl.Em(1, banco + QStringLiteral("00013"))
            .Num(9, 5, ++seq)
            .Em(14, QStringLiteral("T "))
            .Num(16, 2, t.ocorrencia)
            .Em(18, agencia)
            .Em(23, QStringLiteral("5123456"))
            .Em(40, t.carteira)
            .Em(42, t.nosso)
            .Em(58, QStringLiteral("1"))
            .Em(59, t.documento)
            .Data8(74, t.vencimento)
            .Cent(82, 15, t.valor)
            .Em(97, t.bancoCobrador)
            .Em(100, t.agenciaCobradora)
            .Em(106, t.seuNumero)
            .Em(131, QStringLiteral("09"))
            .Em(133, QStringLiteral("2011444777000161"))
            .Em(149, t.pagador)
            .Cent(199, 15, t.tarifa)
            .Em(214, t.motivos);
        l << tl.Texto();
        LinhaFixa ul(240);
        ul.Em(1, banco + QStringLiteral("00013")).Num(9, 5, ++seq).Em(14, QStringLiteral("U ")).Num(16, 2, t.ocorrencia);
        ul.Cent(18, 15, t.juros);
        // Zero-fills the amounts the tests do not use. Together with 18, 78 and 93 they cover 18
        // to 137 in blocks of 15, leaving no blanks where digits are expected before the date at
        // 138.
        for (int p : {33, 48, 63, 108, 123})
            ul.Num(p, 15, 0);
        ul.Cent(78, 15, t.pago).Cent(93, 15, t.liquido).Data8(138, t.dataOcorrencia).Data8(146, t.credito);
        l << ul.Texto();
        // Each W carries its own occurrence code, which may differ from the one in T and U, so a
        // test can pair a title with reasons for another occurrence.
        for (const auto& [ocorrencia, motivo] : t.w) {
            LinhaFixa wl(240);
            wl.Em(1, banco + QStringLiteral("00013")).Num(9, 5, ++seq).Em(14, QStringLiteral("W ")).Num(16, 2, ocorrencia).Em(29, motivo);
            l << wl.Texto();
        }
    }
    // The batch count includes its own header and trailer: one title with T and U gives 2 + 2 = 4.
    l << LinhaFixa(240).Em(1, banco + QStringLiteral("00015")).Num(18, 6, seq + 2).Texto();
    // The list does not hold this trailer yet, hence the added 1. For one title without W there
    // are five lines before it and the count is 6.
    l << LinhaFixa(240).Em(1, banco + QStringLiteral("99999")).Num(18, 6, 1).Num(24, 6, int(l.size()) + 1).Texto();
    return l;
}

// One detail of a hand-made CNAB 400 return.
struct TituloCaixa400 {
    QString tipo = QStringLiteral("1");
    QString carteira = QStringLiteral("14");
    QString nosso = QStringLiteral("000000000000123");
    // 21 is settlement in this layout, the counterpart of the 6 used for the CNAB 240 title.
    int ocorrencia = 21;
    QDate dataOcorrencia{2025, 4, 9};
    QString documento = QStringLiteral("NF1234");
    QDate vencimento{2025, 4, 10};
    double valor = 150.75, tarifa = 2.5, iof = 0, abatimento = 1, desconto = 0, recebido = 151.25, juros = 0.5,
           outros = 0;
    QDate credito{2025, 4, 11};
};

// The sequence number comes from the caller. HeaderCaixa400 takes number 1, so the first detail is
// 2.
inline QString DetalheCaixa400(const TituloCaixa400& t, int seq)
{
    LinhaFixa l(400);
    l.Em(1, t.tipo)
        .Em(2, QStringLiteral("0211222333000181"))
        .Em(18, QStringLiteral("1234123456"))
        .Em(57, t.carteira)
        .Em(59, t.nosso)
        .Em(107, QStringLiteral("01"))
        .Num(109, 2, t.ocorrencia)
        .Data6(111, t.dataOcorrencia)
        .Em(117, t.documento)
        .Data6(147, t.vencimento)
        .Cent(153, 13, t.valor)
        .Em(166, QStringLiteral("104012340"))
        .Cent(176, 13, t.tarifa)
        .Cent(215, 13, t.iof)
        .Cent(228, 13, t.abatimento)
        .Cent(241, 13, t.desconto)
        .Cent(254, 13, t.recebido)
        .Cent(267, 13, t.juros)
        .Cent(280, 13, t.outros)
        .Data6(294, t.credito)
        .Num(395, 6, seq);
    return l.Texto();
}

// The defaults match the beneficiary of BoletoCaixa, with the account 98765 filled to eight
// digits. Passing another bank, branch or account gives a header that does not belong to the
// component.
inline QString HeaderCaixa400(const QString& banco = QStringLiteral("104"), const QString& agencia = QStringLiteral("1234"),
                              const QString& conta = QStringLiteral("00098765"))
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
        .Em(27, agencia)
        .Em(31, QStringLiteral("123"))
        .Em(34, conta)
        .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
        .Em(77, banco + QStringLiteral("C ECON FEDERAL"))
        .Data6(95, QDate(2025, 4, 11))
        .Num(390, 5, 55)
        .Num(395, 6, 1)
        .Texto();
}

// The number is the trailer's own place in the file: 3 after a header and one detail.
inline QString TrailerCaixa400(int seq) { return LinhaFixa(400).Em(1, QStringLiteral("9201104")).Num(395, 6, seq).Texto(); }

} // namespace teste_cnab
