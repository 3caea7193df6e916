// BRB: the ASBACE key and its two check digits, the printed fields, the bar code checked by the
// independent validator, the DCB remittance lines built by hand from the position tables, and
// hand-made return files.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "bank_slips/banks/brb/vorq_banco_brb.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "linha_fixa.h"
#include "validador_boleto.h"
#include "retornos_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace brb_layout {

using namespace teste_cnab::retornos::brb;

struct BoletoBRB : teste_cnab::BoletoTeste {
    BoletoBRB() : BoletoTeste(cobBRB)
    {
        TVorqCedente& c = boleto.Cedente();
        c.setAgencia(QStringLiteral("123"));
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(QStringLiteral("123456"));
        c.ContaDigito = QStringLiteral("7");
        c.Modalidade = QStringLiteral("2");
    }

    TVorqBancoBRB& Banco() { return dynamic_cast<TVorqBancoBRB&>(boleto.Banco().BancoClass()); }

    TVorqTitulo& Titulo(const QString& nosso, double valor = 150.75)
    {
        TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setNossoNumero(nosso);
        teste_cnab::PreencherTitulo(t, valor);
        t.Sacado.NomeSacado = QStringLiteral("Padaria São João ltda");
        t.Sacado.Bairro.clear();
        t.Sacado.Cidade = QStringLiteral("Brasília");
        t.Sacado.UF = QStringLiteral("DF");
        t.Sacado.CEP = QStringLiteral("70040-9");
        t.EspecieDoc = QStringLiteral("dm");
        return t;
    }

    QStringList Remessa()
    {
        return teste_cnab::LinhasRemessa400(boleto, 7);
    }

    void Ler(const QStringList& linhas)
    {
        teste_cnab::LerRetorno(boleto, teste_cnab::Juntar(linhas));
    }
};

QString Mensagem(const std::function<void()>& f)
{
    return teste_cnab::MensagemDoErro(f, QStringLiteral("<nenhum erro>"));
}

TEST(BRBLayout, ConstructorValuesAndBeneficiaryCode)
{
    BoletoBRB b;
    EXPECT_EQ(b.Banco().Numero(), 70);
    EXPECT_EQ(b.Banco().Digito(), 1);
    EXPECT_EQ(b.Banco().Nome(), QStringLiteral("BRB"));
    EXPECT_EQ(b.boleto.Banco().LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do BRB"));
    TVorqTitulo& t = b.Titulo(QStringLiteral("123"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000000000123"));
    EXPECT_EQ(b.boleto.Banco().MontarCampoCodigoCedente(t), QStringLiteral("000-123.123.456-7"));
    EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), QString());
    b.boleto.Cedente().setConta(QStringLiteral("12A456"));
    EXPECT_NE(Mensagem([&] { b.Banco().MontarCampoCodigoCedente(t); }), QStringLiteral("<nenhum erro>"));
}

// Keys computed by hand: "000" + branch 123 + account 123456 + digit 7 + modality 2 + six
// sequence digits + 070, then the modulo-10 digit and the modulo-11 digit (weights 2 to 7).
TEST(BRBLayout, AsbaceKeyOfSmallAndTwelveDigitNumbers)
{
    BoletoBRB b;
    struct Caso {
        const char* nosso;
        const char* chave;
    };
    const Caso casos[] = {
        // Below 1,000,000 the whole number is the sequence.
        {"123", "0001231234567200012307098"},
        // Twelve digits, the zeros on their left aside: the sequence.
        {"000000123456", "0001231234567212345607062"},
    };
    for (const Caso& c : casos) {
        TVorqTitulo& t = b.Titulo(QString::fromLatin1(c.nosso));
        EXPECT_EQ(b.Banco().MontarChaveASBACE(t), QString::fromLatin1(c.chave)) << c.nosso;
        EXPECT_EQ(b.Banco().MontarCampoNossoNumero(t), QString::fromLatin1(c.chave).mid(13)) << c.nosso;
    }
    EXPECT_EQ(b.Banco().MontarChaveASBACE(b.Titulo(QStringLiteral("999999"))).mid(14, 6), QStringLiteral("999999"));
    // 1,000,000 and above do not fit the six sequence digits: refused, never cut to the first six.
    TVorqTitulo& longo = b.Titulo(QStringLiteral("123456789012"));
    EXPECT_EQ(Mensagem([&] { b.Banco().MontarCodigoBarras(longo); }),
              QStringLiteral("Campo nosso número: \"123456789012\" não cabe em 6 posições e não pode ser cortado."));
}

TEST(BRBLayout, KeyDigitsWithRemainderOneRaiseTheFirstDigit)
{
    BoletoBRB b;
    // The modulo-10 digit of this key is 5; with it the modulo-11 remainder is 1, so the first
    // digit becomes 6 and the second is taken again.
    EXPECT_EQ(b.Banco().CalculaDigitosChaveASBACE(QStringLiteral("00012312345672000010070")), QStringLiteral("68"));
    // 9 wraps to 0: the first digit is 9 and the remainder with it is 1.
    const QString chave9 = QStringLiteral("00000000000000000087070");
    EXPECT_EQ(b.Banco().CalculaDigitosChaveASBACE(chave9), QStringLiteral("06"));
}

TEST(BRBLayout, KeyNeedsTheModality)
{
    BoletoBRB b;
    b.boleto.Cedente().Modalidade = QStringLiteral("  ");
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"));
    const QString msg = QStringLiteral("Campo Modalidade não informado, impossivel continuar.");
    EXPECT_EQ(Mensagem([&] { b.Banco().MontarCodigoBarras(t); }), msg);
    EXPECT_EQ(Mensagem([&] { b.Banco().MontarCampoNossoNumero(t); }), msg);
    QStringList linhas;
    EXPECT_EQ(Mensagem([&] { b.Banco().GerarRegistroTransacao400(t, linhas); }), msg);
    EXPECT_TRUE(linhas.isEmpty());
}

TEST(BRBLayout, BarCodeAcceptedByTheValidator)
{
    BoletoBRB b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("123"));
    const QString codigo = b.boleto.Banco().MontarCodigoBarras(t);
    // 070 9, check digit, factor of 10/04/2025 (1104), 15075 cents, the key.
    EXPECT_EQ(codigo, QStringLiteral("07091104700000150750001231234567200012307098"));
    const QString linha = b.boleto.Banco().MontarLinhaDigitavel(codigo, t);
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(linha.toStdString()), codigo.toStdString());
    for (double valor : {0.01, 1.0, 987654.32}) {
        t.ValorDocumento = valor;
        const QString c = b.boleto.Banco().MontarCodigoBarras(t);
        ASSERT_EQ(c.size(), 44);
        EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(b.boleto.Banco().MontarLinhaDigitavel(c, t).toStdString()),
                  c.toStdString());
    }
}

TEST(BRBLayout, OccurrenceCodes)
{
    BoletoBRB b;
    const std::pair<int, TVorqTipoOcorrencia> casos[] = {
        {0, toRetornoBaixadoPorDevolucao}, {2, toRetornoRegistroConfirmado}, {5, toRetornoLiquidadoSemRegistro},
        {6, toRetornoLiquidado},           {9, toRetornoLiquidado},          {1, toRetornoOutrasOcorrencias},
        {99, toRetornoOutrasOcorrencias},
    };
    for (const auto& [codigo, tipo] : casos)
        EXPECT_EQ(b.Banco().CodOcorrenciaToTipo(codigo), tipo) << codigo;
    EXPECT_EQ(b.Banco().TipoOcorrenciaToDescricao(toRetornoLiquidado), QString());
}

TEST(BRBRemessa, ThreeTitlesGiveHeaderAndThreeDetails)
{
    BoletoBRB b;
    b.Titulo(QStringLiteral("123"));
    b.Titulo(QStringLiteral("124"));
    b.Titulo(QStringLiteral("125"));
    const QStringList l = b.Remessa();
    ASSERT_EQ(l.size(), 4);
    ASSERT_EQ(l[0].size(), TVorqBancoBRB::TamanhoHeaderDCB);
    EXPECT_EQ(l[0].left(19), QStringLiteral("DCB0010751231234567"));
    EXPECT_EQ(l[0].mid(19, 8), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_TRUE(QTime::fromString(l[0].mid(27, 6), QStringLiteral("HHmmss")).isValid());
    EXPECT_EQ(l[0].right(6), QStringLiteral("000004"));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(l[i].size(), 400) << i;
    // A second file counts its own titles only.
    b.boleto.ListadeBoletos().Clear();
    b.Titulo(QStringLiteral("9"));
    EXPECT_EQ(b.Remessa().first().right(6), QStringLiteral("000002"));
}

TEST(BRBRemessa, DetailLineByPosition)
{
    BoletoBRB b;
    b.boleto.Cedente().Convenio = QStringLiteral("1234");
    TVorqTitulo& t = b.Titulo(QStringLiteral("123"));
    t.ValorMoraJuros = 0.25;
    t.ValorAbatimento = 1.5;
    t.ValorDesconto = 3;
    t.DataDesconto = QDate(2025, 4, 1);
    t.PercentualMulta = 2.5;
    t.DataLimitePagto = QDate(2025, 4, 20); // both instructions taken: dropped
    QStringList l;
    b.Banco().GerarRegistroTransacao400(t, l);
    ASSERT_EQ(l.size(), 1);
    const QString esperado = LinhaFixa(400)
                                 .Em(1, QStringLiteral("011231234567"))
                                 .Em(13, QStringLiteral("11444777000161"))
                                 .Em(27, QStringLiteral("PADARIA SÃO JOÃO LTDA"))
                                 .Em(62, QStringLiteral("RUA DAS FLORES, 10 SALA 2"))
                                 .Em(97, QStringLiteral("BRASÍLIA"))
                                 .Em(112, QStringLiteral("DF700409002"))
                                 .Em(123, QStringLiteral("CTRL-1234"))
                                 .Em(136, QStringLiteral("220032025"))
                                 .Em(145, QStringLiteral("21"))
                                 .Em(147, QStringLiteral("00020701234"))
                                 .Em(188, QStringLiteral("10042025"))
                                 .Num(196, 14, 15075)
                                 .Em(210, QStringLiteral("200012307098"))
                                 .Em(222, QStringLiteral("50"))
                                 .Num(224, 14, 25)
                                 .Num(238, 14, 150)
                                 .Em(252, QStringLiteral("5301042025"))
                                 .Num(262, 14, 300)
                                 .Em(276, QStringLiteral("01010301"))
                                 .Em(284, QStringLiteral("00250"))
                                 .Em(289, QStringLiteral("ZELMORA COMÉRCIO LTDA"))
                                 .Texto();
    EXPECT_EQ(l[0].toStdString(), esperado.toStdString());
    EXPECT_EQ(t.Instrucao1, QStringLiteral("01"));
    EXPECT_EQ(t.Instrucao2, QStringLiteral("03"));

    // An agreement wider than its four positions is refused, never cut to its first four.
    b.boleto.Cedente().Convenio = QStringLiteral("123456");
    EXPECT_EQ(teste_cnab::MensagemDaRecusa([&] { b.Banco().GerarRegistroTransacao400(t, l); }),
              QStringLiteral("Campo convênio (posições 154 a 157): \"123456\" não cabe em 4 posições e não pode ser cortado."));
}

TEST(BRBRemessa, InstructionsAndOtherFieldVariants)
{
    struct Caso {
        double juros, multa;
        QDate limite;
        const char* instrucoes; // 276-283
    };
    const QDate venc(2025, 4, 10);
    const Caso casos[] = {
        {0, 0, QDate(), "00000000"},
        {0, 0, venc, "13000000"},
        {0, 0, venc.addDays(5), "94050000"},
        {1, 0, venc.addDays(99), "01019499"},
        {0, 2, venc.addDays(-3), "94030301"},
    };
    for (const Caso& c : casos) {
        BoletoBRB b;
        TVorqTitulo& t = b.Titulo(QStringLiteral("5"));
        t.ValorMoraJuros = c.juros;
        t.PercentualMulta = c.multa;
        t.DataLimitePagto = c.limite;
        QStringList l;
        b.Banco().GerarRegistroTransacao400(t, l);
        EXPECT_EQ(l[0].mid(275, 8), QString::fromLatin1(c.instrucoes)) << c.instrucoes;
        EXPECT_EQ(t.Instrucao1, QString::fromLatin1(c.instrucoes).left(2));
        EXPECT_EQ(t.Instrucao2, QString::fromLatin1(c.instrucoes).mid(4, 2));
    }
    // 100 days would be cut to "10": refused instead.
    BoletoBRB b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("5"));
    t.DataLimitePagto = venc.addDays(100);
    QStringList l;
    EXPECT_TRUE(Mensagem([&] { b.Banco().GerarRegistroTransacao400(t, l); }).contains(QStringLiteral("99 dias")));
    EXPECT_TRUE(l.isEmpty());

    // Modality 3 writes no nosso número; species codes; payer kinds; blank agreement.
    b.boleto.Cedente().Modalidade = QStringLiteral("3");
    t.DataLimitePagto = QDate();
    const std::pair<const char*, const char*> especies[] = {{"NP", "22"}, {"rc", "25"}, {"DP", "31"}, {"XX", "39"}};
    for (const auto& [especie, codigo] : especies) {
        t.EspecieDoc = QString::fromLatin1(especie);
        t.Sacado.Pessoa = pOutras;
        QStringList d;
        b.Banco().GerarRegistroTransacao400(t, d);
        EXPECT_EQ(d[0].mid(144, 2), QString::fromLatin1(codigo));
        EXPECT_EQ(d[0].mid(209, 12), QString(12, QLatin1Char('0')));
        EXPECT_EQ(d[0].mid(121, 1), QStringLiteral("9"));
        EXPECT_EQ(d[0].mid(153, 4), QStringLiteral("0050"));
    }
}

TEST(BRBRemessa, NoCnab240)
{
    BoletoBRB b;
    EXPECT_EQ(Mensagem([&] { b.Banco().GerarRegistroHeader240(1); }),
              QStringLiteral("Função GerarRemessa240 não implementada  para o banco BRB"));
}

// ---- returns --------------------------------------------------------------------------------


TEST(BRBRetorno, DetailsBetweenHeaderAndTrailer)
{
    BoletoBRB b;
    b.Ler({HeaderRetorno(), DetalheRetorno(QStringLiteral("200012307098"), 6, 150.75, 149.10),
           LinhaFixa(400).Em(1, QStringLiteral("9")).Texto(),
           DetalheRetorno(QStringLiteral("000000000124"), 2, 10, 0), Trailer()});
    EXPECT_EQ(b.boleto.DataArquivo, QDate(2025, 3, 25));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);
    const TVorqTitulo& t = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("200012307098"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("CTRL-1234"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 24));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 1.90);
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.35);
    EXPECT_DOUBLE_EQ(t.ValorDesconto, 2.00);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 149.10);
    EXPECT_FALSE(t.DataBaixa.isValid());
    EXPECT_EQ(b.boleto.ListadeBoletos()[1].OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
}

TEST(BRBRetorno, ShortFilesForeignFilesAndBadLines)
{
    BoletoBRB b;
    b.Titulo(QStringLiteral("1"));
    b.Ler({HeaderRetorno(), Trailer()});
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 0);

    // The bank's own refusal when the reader gets a file that is not a return.
    b.boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    EXPECT_EQ(Mensagem([&] { b.Banco().LerRetorno400({LinhaFixa(400).Em(1, QStringLiteral("01REMESSA")).Texto()}); }),
              QStringLiteral("ret.txtnão é um arquivo de retorno do BRB"));

    // A file of another bank is refused by the frame.
    EXPECT_NE(Mensagem([&] {
                  b.Ler({LinhaFixa(400).Em(1, QStringLiteral("02RETORNO01COBRANCA")).Em(77, QStringLiteral("237")).Texto(),
                         Trailer()});
              }),
              QStringLiteral("<nenhum erro>"));

    QString ruim = DetalheRetorno(QStringLiteral("1"), 6, 1, 1);
    ruim.replace(156, 3, QStringLiteral("1,0"));
    const QString msg = Mensagem([&] { b.Ler({HeaderRetorno(), ruim, Trailer()}); });
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Linha 2"))) << msg.toStdString();
    const QString curta = Mensagem([&] { b.Ler({HeaderRetorno(), QStringLiteral("1") + QString(50, QLatin1Char('0')), Trailer()}); });
    EXPECT_TRUE(curta.contains(QStringLiteral("Linha 2"))) << curta.toStdString();
}

// Through the slip component: the file keeps the short header line and the 400-position details.
TEST(BRBRemessa, FileWrittenByTheComponentKeepsTheShortHeader)
{
    QTemporaryDir pasta;
    BoletoBRB b;
    b.boleto.DirArqRemessa = pasta.path();
    b.boleto.NomeArqRemessa = QStringLiteral("brb.rem");
    b.Titulo(QStringLiteral("123"));
    QFile f(b.boleto.GerarRemessa(7));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 3); // two lines and the empty text after the last CR LF
    EXPECT_EQ(linhas[0].size(), TVorqBancoBRB::TamanhoHeaderDCB + 1);
    EXPECT_EQ(linhas[1].size(), 401);
}

} // namespace brb_layout
