// The instalment generator and the status vocabulary: rules without a database.
#include "app/core/sistema_global.h"
#include "app/formatacao.h"
#include "financial/gerador_parcelas.h"
#include "financial/status_parcela.h"
#include "tests/support/parcelas_casos.h"

#include <gtest/gtest.h>

namespace {
// Turns a frequency's description into its position in FrequenciaDescricao, the index
// EntradaGerador carries. An unknown name gives -1, which the generator treats as no frequency
// chosen, so a misspelt name in a test shows up as a refusal and not as a wrong date.
int freq(const char* descricao)
{
    // The bound 12 is the length this loop expects of FrequenciaDescricao. The names are accented,
    // so the literal is decoded as UTF-8 before comparing.
    for (int i = 0; i < 12; ++i)
        if (FrequenciaDescricao[i] == QString::fromUtf8(descricao))
            return i;
    return -1;
}

// Builds an input that the generator accepts, with the total and the count kept as text just as a
// user would type them. Tests then spoil or add one field at a time. Fields not set here, such as
// numeroInicial, contaDeNota and documentoBoleto, keep the defaults of EntradaGerador.
EntradaGerador entrada(const char* total, const char* n, const char* frequencia, QDate d,
                       TipoConta tipo = TipoConta::Pagar)
{
    EntradaGerador e;
    e.tipo = tipo;
    e.total = QString::fromUtf8(total);
    e.numeroParcelas = QString::fromUtf8(n);
    e.frequencia = freq(frequencia);
    e.primeiroVencimento = d;
    // A document type above zero is needed: the refusal cases below show that 0 and -1 both count
    // as none chosen.
    e.idDocumento = 3;
    e.nomeDocumento = "Duplicata";
    return e;
}
} // namespace

TEST(GeradorParcelas, SplitsTheTotalCentByCentTheLargerLast)
{
    // 10000 cents over 3 is 3333 with 1 left over, and that cent goes to the last instalment:
    // 33,33, 33,33 and 33,34.
    const auto r = GerarParcelas(entrada("100,00", "3", "Mensal", QDate(2024, 1, 31)));
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    // Fatal, because the lines below index the vector up to 2.
    ASSERT_EQ(r.parcelas.size(), 3u);
    EXPECT_DOUBLE_EQ(r.parcelas[0].valor, 33.33);
    EXPECT_DOUBLE_EQ(r.parcelas[1].valor, 33.33);
    EXPECT_DOUBLE_EQ(r.parcelas[2].valor, 33.34);
    // Each month steps from the previous due date: the day clamped once stays clamped.
    EXPECT_EQ(r.parcelas[0].vencimento, QDate(2024, 1, 31));
    // One month after 31 January is clamped to 29 February, as 2024 is a leap year. The next step
    // starts from the 29th, so March gives the 29th and not the 31st.
    EXPECT_EQ(r.parcelas[1].vencimento, QDate(2024, 2, 29));
    EXPECT_EQ(r.parcelas[2].vencimento, QDate(2024, 3, 29));
    // With no start number typed, numbering begins at 1.
    EXPECT_EQ(r.parcelas[0].numero, 1);
    EXPECT_EQ(r.parcelas[2].numero, 3);
    EXPECT_EQ(r.parcelas[0].idDocumento, 3);
    EXPECT_EQ(r.parcelas[0].nomeDocumento, "Duplicata");

    // 1000 cents over 4 is exactly 250, so there is no remainder to place and every instalment is
    // equal. The year is not a leap year, so the clamp falls on the 28th.
    const auto exato = GerarParcelas(entrada("10,00", "4", "Mensal", QDate(2023, 1, 31)));
    ASSERT_TRUE(exato.ok());
    for (const auto& p : exato.parcelas)
        EXPECT_DOUBLE_EQ(p.valor, 2.5);
    EXPECT_EQ(exato.parcelas[1].vencimento, QDate(2023, 2, 28));

    // Thousands points are dropped; seven instalments of a total that does not divide still add up,
    // the six cents left over one each on the last six (never the last one taking them all).
    const auto grande = GerarParcelas(entrada("R$ 1.000,01", "7", "Semanal", QDate(2024, 5, 1)));
    ASSERT_TRUE(grande.ok()) << grande.erro.toStdString();
    // The sum is taken in whole cents because adding the doubles themselves could drift from the
    // exact total.
    qint64 centavos = 0;
    for (const auto& p : grande.parcelas)
        centavos += qRound64(p.valor * 100);
    EXPECT_EQ(centavos, 100001);
    EXPECT_DOUBLE_EQ(grande.parcelas[0].valor, 142.85);
    for (int k = 1; k < 7; ++k)
        EXPECT_DOUBLE_EQ(grande.parcelas[size_t(k)].valor, 142.86) << k;
}

namespace {
// The cents of the instalments a result holds.
std::vector<qint64> centavosDe(const ResultadoGerador& r)
{
    // Rounding, not truncating, is what makes this exact: a double such as 33.33 times 100 may
    // land just under 3333.
    std::vector<qint64> c;
    for (const auto& p : r.parcelas)
        c.push_back(qRound64(p.valor * 100));
    return c;
}
} // namespace

// Every total from 0,01 to 2,00 in every count from 2 to 150 and the totals of the reports, by
// the split itself and by the entry screen's generator of payables and receivables.
TEST(GeradorParcelas, EveryTotalAndCountInWholeCentsAboveZero)
{
    const std::vector<zeltest::parcelas::Caso> casos = zeltest::parcelas::Todos();
    // Counts all failures, though only the first 20 are reported one by one, so a broken split
    // does not flood the log with thousands of messages.
    int falhas = 0;
    for (const auto& c : casos) {
        const auto total = LerValorDigitado(c.total);
        // Fatal, because the optional is dereferenced on the next line.
        ASSERT_TRUE(total.has_value()) << c.total.toStdString();
        // The same case goes down three paths: the split on its own, then the generator as payable
        // and as receivable. All must give the same cents or the same refusal.
        const DivisaoParcelas d = DividirEmParcelas(*total, c.quantidade);
        std::vector<qint64> divididos;
        for (const auto& v : d.valores) {
            // Unidades counts ten-thousandths, so 100 of them make one cent. A remainder here
            // would mean that a share holds a fraction of a cent, which the division by 100 below
            // would silently drop.
            EXPECT_EQ(v.Unidades() % 100, 0) << c.total.toStdString() << " " << c.quantidade;
            divididos.push_back(v.Unidades() / 100);
        }
        // The generator reads the count as typed text, so the number is turned back into a string.
        const QString q = QString::number(c.quantidade);
        const ResultadoGerador pagar = GerarParcelas(entrada(c.total.toUtf8().constData(), q.toUtf8().constData(),
                                                             "Mensal", QDate(2024, 1, 31)));
        const ResultadoGerador receber = GerarParcelas(entrada(c.total.toUtf8().constData(), q.toUtf8().constData(),
                                                               "Mensal", QDate(2024, 1, 31), TipoConta::Receber));
        // Conferir gets the case, the cents and the error text of each path, and an empty answer
        // means that it agrees. The counter moves only for a non-empty answer, since the && stops
        // before the increment otherwise.
        for (const QString& erro : {zeltest::parcelas::Conferir(c, divididos, d.erro),
                                    zeltest::parcelas::Conferir(c, centavosDe(pagar), pagar.erro),
                                    zeltest::parcelas::Conferir(c, centavosDe(receber), receber.erro)})
            if (!erro.isEmpty() && ++falhas <= 20)
                ADD_FAILURE() << erro.toStdString();
    }
    // Catches failures beyond the 20 that were printed.
    EXPECT_EQ(falhas, 0);

    // The reports' cases, instalment by instalment.
    auto valores = [](const char* total, int n) {
        // Splits a typed total and returns the shares in cents. It dereferences the parsed value
        // unchecked, so it must only be given totals that parse.
        std::vector<qint64> c;
        for (const auto& v : DividirEmParcelas(*LerValorDigitado(total), n).valores)
            c.push_back(v.Unidades() / 100);
        return c;
    };
    // Expands pairs of (times, cents) into a full list: {8, 2}, {28, 3} becomes eight 2s followed
    // by twenty-eight 3s. Group order matters, because the smaller shares must come first.
    auto repetidos = [](std::initializer_list<std::pair<int, qint64>> grupos) {
        std::vector<qint64> c;
        for (const auto& [vezes, centavos] : grupos)
            c.insert(c.end(), size_t(vezes), centavos);
        return c;
    };
    // 100 cents over 36 is 2 with 28 left over, so 28 instalments get 3 cents: 8 x 2 + 28 x 3 =
    // 100.
    EXPECT_EQ(valores("1,00", 36), repetidos({{8, 2}, {28, 3}}));      // never 35 x 0,03 and -0,05
    // 10 cents over 6 is 1 with 4 left over: 2 x 1 + 4 x 2 = 10.
    EXPECT_EQ(valores("0,10", 6), repetidos({{2, 1}, {4, 2}}));        // never 5 x 0,02 and 0,00
    // 1374 cents over 116 is 11 with 98 left over: 18 x 11 + 98 x 12 = 1374.
    EXPECT_EQ(valores("13,74", 116), repetidos({{18, 11}, {98, 12}})); // never a last of -0,06
    EXPECT_EQ(valores("100,00", 3), repetidos({{2, 3333}, {1, 3334}}));
    // A total typed with a third place is one amount whatever the count.
    for (int n : {1, 2, 3, 7, 9, 116})
        EXPECT_EQ(GerarParcelas(entrada("14,545", QByteArray::number(n).constData(), "Mensal", QDate(2024, 1, 31)))
                      .parcelas.size(),
                  size_t(n));
    // The typed total is rounded to the cent before it is split, half a cent going up: 14,545
    // becomes 1455 cents, while 14,544 becomes 1454.
    EXPECT_EQ(valores("14,545", 1), std::vector<qint64>{1455});
    EXPECT_EQ(valores("14,544", 1), std::vector<qint64>{1454});
    // More instalments than cents: the largest count is named, and nothing is generated.
    EXPECT_EQ(DividirEmParcelas(*LerValorDigitado("0,10"), 11).erro,
              QString::fromUtf8("Não é possível dividir R$ 0,10 em 11 parcelas: cada parcela deve ter pelo menos "
                                "R$ 0,01. Para este total o número máximo de parcelas é 10."));
    // The largest count equals the total in cents, 123456 here. The message shows the total with
    // its thousands point but the counts without one.
    EXPECT_EQ(DividirEmParcelas(*LerValorDigitado("1.234,56"), 200000).erro,
              QString::fromUtf8("Não é possível dividir R$ 1.234,56 em 200000 parcelas: cada parcela deve ter pelo "
                                "menos R$ 0,01. Para este total o número máximo de parcelas é 123456."));
}

TEST(GeradorParcelas, FrequencySteps)
{
    // Pairs a frequency with the due date expected for the second instalment when the first falls
    // on 31 January 2024.
    struct Caso {
        const char* frequencia;
        QDate segunda;
    } casos[] = {
        {"Uma única vez", QDate(2024, 1, 31)}, {"Diariamente", QDate(2024, 2, 1)},
        {"Semanal", QDate(2024, 2, 7)},       {"A cada 10 dias", QDate(2024, 2, 10)},
        {"A cada 15 dias", QDate(2024, 2, 15)}, {"A cada 28 dias", QDate(2024, 2, 28)},
        {"Mensal", QDate(2024, 2, 29)},       {"Bimestral", QDate(2024, 3, 31)},
        {"Trimestral", QDate(2024, 4, 30)},   {"Quadrimestral", QDate(2024, 5, 30)},
        {"Semestral", QDate(2024, 7, 29)},    {"Anual", QDate(2025, 1, 30)},
    };
    // Apart from "Uma única vez" and "Mensal", the steps are fixed numbers of days:
    // "Quadrimestral" is 120 (30 May, not the 31st), "Semestral" 180 and "Anual" 365, which lands
    // on 30 January because 2024 has 366 days.
    for (const Caso& c : casos) {
        const auto r = GerarParcelas(entrada("90,00", "3", c.frequencia, QDate(2024, 1, 31)));
        ASSERT_TRUE(r.ok()) << c.frequencia;
        EXPECT_EQ(r.parcelas[1].vencimento, c.segunda) << c.frequencia;
    }
    // "Uma única vez": every instalment on the first date.
    const auto r = GerarParcelas(entrada("90,00", "3", "Uma única vez", QDate(2024, 1, 31)));
    // The table checks the second instalment only, so the third is checked here.
    EXPECT_EQ(r.parcelas[2].vencimento, QDate(2024, 1, 31));
    // "Trimestral" is 90 days, not three months.
    const auto t = GerarParcelas(entrada("90,00", "3", "Trimestral", QDate(2024, 1, 1)));
    // Starting on the 1st tells the two rules apart: 90 days give 31 March, where three months
    // would give 1 April. From 31 January both give 30 April, so the table row cannot show the
    // difference.
    EXPECT_EQ(t.parcelas[1].vencimento, QDate(2024, 3, 31));
    EXPECT_EQ(t.parcelas[2].vencimento, QDate(2024, 6, 29));
}

TEST(GeradorParcelas, StartNumber)
{
    auto e = entrada("30,00", "3", "Mensal", QDate(2024, 1, 1));
    // The start number is typed text as well. It becomes the first instalment's number and the
    // rest count up from it.
    e.numeroInicial = "5";
    const auto r = GerarParcelas(e);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.parcelas[0].numero, 5);
    EXPECT_EQ(r.parcelas[1].numero, 6);
    EXPECT_EQ(r.parcelas[2].numero, 7);
}

TEST(GeradorParcelas, RefusalsInTheirOrder)
{
    // The message for a count of zero, shared by several rows of the table.
    const QString erroValor = QString::fromUtf8(
        "Ocorreu um erro na geração dos valores das parcelas, verifique o total e o número de parcelas!");
    // One refusal: muda spoils a valid input and msg is the exact text expected back.
    struct Caso {
        const char* nome;
        std::function<void(EntradaGerador&)> muda;
        QString msg;
    };
    // Rows that spoil one field tie a message to its check. Rows that spoil two or more fix the
    // order of the checks, since only the first failure is reported: an empty total with the count
    // "x" must complain about the total. The base total is 100,00, or 10000 cents, so 10001 is the
    // smallest count refused for lack of cents.
    const std::vector<Caso> casos = {
        {"total", [](EntradaGerador& e) { e.total = "abc"; }, "Preencha o total com um valor valido!"},
        {"total vazio", [](EntradaGerador& e) { e.total = ""; e.numeroParcelas = "x"; },
         "Preencha o total com um valor valido!"},
        // No instalment of a total that is not above zero is above zero.
        {"total zero", [](EntradaGerador& e) { e.total = "0,00"; }, "Preencha o total com um valor valido!"},
        {"total negativo", [](EntradaGerador& e) { e.total = "-10,00"; }, "Preencha o total com um valor valido!"},
        {"total abaixo do centavo", [](EntradaGerador& e) { e.total = "0,004"; },
         "Preencha o total com um valor valido!"},
        {"contagem", [](EntradaGerador& e) { e.numeroParcelas = "2,5"; },
         QString::fromUtf8("Preencha o número de parcelas com um valor valido!")},
        {"frequencia", [](EntradaGerador& e) { e.frequencia = -1; }, QString::fromUtf8("Selecione uma frequência!")},
        {"data", [](EntradaGerador& e) { e.primeiroVencimento = QDate(); },
         QString::fromUtf8("Vencimento 1° Parcela é invalida!")},
        {"inicial", [](EntradaGerador& e) { e.numeroInicial = "a1"; },
         QString::fromUtf8("Numero inicial é invalido, digite apenas números!")},
        {"zero parcelas", [](EntradaGerador& e) { e.numeroParcelas = "0"; }, erroValor},
        // Payables: the value step before the document.
        {"zero sem documento", [](EntradaGerador& e) { e.numeroParcelas = "0"; e.idDocumento = -1; }, erroValor},
        {"documento", [](EntradaGerador& e) { e.idDocumento = -1; }, "Escolha um tipo de documento!"},
        // Receivables: the document first, then the slip account, then the value.
        {"receber documento", [](EntradaGerador& e) {
             e.tipo = TipoConta::Receber; e.numeroParcelas = "0"; e.idDocumento = 0; },
         "Escola um tipo de documento!"},
        {"receber boleto", [](EntradaGerador& e) {
             e.tipo = TipoConta::Receber; e.numeroParcelas = "0"; e.contaDeNota = true; e.documentoBoleto = true; },
         QString::fromUtf8("Selecionando documento boleto é necessário selecionar uma conta!")},
        {"receber zero", [](EntradaGerador& e) { e.tipo = TipoConta::Receber; e.numeroParcelas = "0"; }, erroValor},
        // More instalments than cents is the value step too, in each twin's order.
        {"centavos sem documento", [](EntradaGerador& e) { e.numeroParcelas = "10001"; e.idDocumento = -1; },
         QString::fromUtf8("Não é possível dividir R$ 100,00 em 10001 parcelas: cada parcela deve ter pelo menos "
                           "R$ 0,01. Para este total o número máximo de parcelas é 10000.")},
        {"receber centavos sem documento", [](EntradaGerador& e) {
             e.tipo = TipoConta::Receber; e.numeroParcelas = "10001"; e.idDocumento = 0; },
         "Escola um tipo de documento!"},
    };
    for (const Caso& c : casos) {
        // A fresh valid input for each row, so that one row's change cannot leak into the next.
        auto e = entrada("100,00", "3", "Mensal", QDate(2024, 1, 31));
        c.muda(e);
        const auto r = GerarParcelas(e);
        EXPECT_EQ(r.erro, c.msg) << c.nome;
        // A refusal must not leave a partial list behind that a caller could save.
        EXPECT_TRUE(r.parcelas.empty()) << c.nome;
    }
}

TEST(GeradorParcelas, SlipAccountOnANotesReceivable)
{
    auto e = entrada("50,00", "2", "Mensal", QDate(2024, 1, 10), TipoConta::Receber);
    // All three fields matter: the receivable comes from a note, its document is a slip, and an
    // account is chosen. Without the account the generator refuses, as the "receber boleto" row
    // shows.
    e.contaDeNota = true;
    e.documentoBoleto = true;
    e.idContaBoleto = 7;
    const auto r = GerarParcelas(e);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.parcelas[1].boleto);
    EXPECT_EQ(r.parcelas[1].idConta, 7);
    // Not from a note: no slip, whatever the document.
    e.contaDeNota = false;
    // documentoBoleto and idContaBoleto are still set here, so contaDeNota alone switches the slip
    // off.
    EXPECT_FALSE(GerarParcelas(e).parcelas[0].boleto);
}

TEST(GeradorParcelas, ValuePerInstalment)
{
    // With an uneven split the value shown is the smaller share, 33.33, not the 33.34 of the last
    // instalment.
    EXPECT_DOUBLE_EQ(ValorPorParcela("100,00", "3"), 33.33);
    EXPECT_DOUBLE_EQ(ValorPorParcela("1.000,00", "4"), 250.0);
    // Unlike the generator, this function has no error text: a count of zero or an unreadable
    // total simply gives 0.
    EXPECT_DOUBLE_EQ(ValorPorParcela("100,00", "0"), 0.0);
    EXPECT_DOUBLE_EQ(ValorPorParcela("abc", "2"), 0.0);
    // The typed total at the cent first; a count the total cannot give shows 0.
    EXPECT_DOUBLE_EQ(ValorPorParcela("14,545", "1"), 14.55);
    // Ten cents can give at most 10 instalments, so 11 yields 0 and not a rounded cent.
    EXPECT_DOUBLE_EQ(ValorPorParcela("0,10", "11"), 0.0);
}

TEST(StatusParcelaTest, ClassesAndLabels)
{
    // The status is matched as exact text, upper and lower case included. Words and numeric codes
    // are both stored as strings and share the same classes.
    EXPECT_TRUE(isST_Aberta("Aberta"));
    EXPECT_TRUE(isST_Aberta("Reembolso"));
    EXPECT_FALSE(isST_Aberta("aberta"));
    for (const char* s : {"Banco Reem Paga", "Reembolso Paga", "Banco Paga", "Paga", "26", "10"})
        EXPECT_TRUE(isST_Paga(s)) << s;
    for (const char* s : {"Cancelado NF", "9", "12", "13", "19", "30"})
        EXPECT_TRUE(isST_Inativa(s)) << s;
    // "extorno" is neither inactive nor paid, although "30", whose label is "I-Extorno", is
    // inactive.
    EXPECT_FALSE(isST_Inativa("extorno"));
    EXPECT_FALSE(isST_Paga("extorno"));
    EXPECT_TRUE(isST_CustodiaAberta("20"));
    EXPECT_TRUE(isST_CustodiaPaga("23"));
    // A code can belong to a class and still have no label of its own here: "10" counts as paid
    // but gives this fixed text.
    EXPECT_EQ(TSistema_Global::GetST_Label("10"), "GET STATUS");
    EXPECT_EQ(TSistema_Global::GetST_Label("extorno"), "GET STATUS");
    EXPECT_EQ(TSistema_Global::GetST_Label("30"), "I-Extorno");
}
