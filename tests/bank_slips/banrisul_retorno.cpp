// Banrisul returns: hand-made CNAB 400 and CNAB 240 files, written at the bank's positions, read
// through the slip component; a file of another bank and bad lines are refused with clear texts.
#include <gtest/gtest.h>


#include "bank_slips/banks/banrisul/vorq_banco_banrisul.h"
#include "boleto_teste.h"
#include "banrisul_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace banrisul_retorno {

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

QString Header400(const QString& agencia = QStringLiteral("1234"), const QString& banco = QStringLiteral("041"))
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

QString Detalhe400(const TituloRetorno& t, int sequencia)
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

QByteArray Retorno400(const std::vector<TituloRetorno>& titulos, const QString& header = Header400())
{
    QStringList linhas{header};
    for (const auto& t : titulos)
        linhas << Detalhe400(t, int(linhas.size()) + 1);
    linhas << LinhaFixa(400).Em(1, QStringLiteral("9")).Num(395, 6, int(linhas.size()) + 1).Texto();
    return teste_cnab::Juntar(linhas);
}

void Ler(TVorqBoleto& boleto, const QByteArray& dados)
{
    boleto.NomeArqRetorno = QStringLiteral("banrisul.ret");
    teste_cnab::LerRetorno(boleto, dados);
}

QString Erro(TVorqBoleto& boleto, const QByteArray& dados)
{
    return teste_cnab::MensagemDoErro([&] { Ler(boleto, dados); });
}

TEST(BanrisulRetorno400, TitulosLidosDosDetalhes)
{
    teste_cnab::BoletoBanrisul b;
    TituloRetorno pago{QStringLiteral("00000001"), 6, 150.75, 148.50, QStringLiteral("NF1001"), QDate(2025, 3, 20),
                       QDate(2025, 3, 26), QStringLiteral("0102030405")};
    TituloRetorno recusado{QStringLiteral("00000002"), 3, 10.00, 0, QStringLiteral("NF1002"), QDate(), QDate(),
                           QStringLiteral("08  XY    ")};
    Ler(b.boleto, Retorno400({pago, recusado}));

    EXPECT_EQ(b.boleto.NumeroArquivo, 15);
    EXPECT_EQ(b.boleto.DataArquivo, QDate(2025, 3, 25));
    EXPECT_EQ(b.boleto.Cedente().Nome, QStringLiteral("ZELMORA COMERCIO LTDA"));
    EXPECT_EQ(b.boleto.Cedente().Agencia(), QStringLiteral("1234"));
    EXPECT_EQ(b.boleto.Cedente().CNPJCPF(), QString());
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);

    const TVorqTitulo& t1 = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t1.NossoNumero(), QStringLiteral("00000001"));
    EXPECT_EQ(t1.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t1.DataOcorrencia, QDate(2025, 3, 24));
    EXPECT_EQ(t1.NumeroDocumento, QStringLiteral("NF1001    "));
    EXPECT_EQ(t1.SeuNumero, t1.NumeroDocumento);
    EXPECT_EQ(t1.Vencimento(), QDate(2025, 3, 20));
    EXPECT_DOUBLE_EQ(t1.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t1.ValorDespesaCobranca, 1.50);
    EXPECT_DOUBLE_EQ(t1.ValorRecebido, 148.50);
    EXPECT_EQ(t1.DataCredito, QDate(2025, 3, 26));
    EXPECT_TRUE(t1.MotivoRejeicaoComando.isEmpty()); // reasons only for occurrences 03, 16 and 18

    const TVorqTitulo& t2 = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(t2.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_FALSE(t2.Vencimento().isValid());
    EXPECT_EQ(t2.MotivoRejeicaoComando, (QStringList{QStringLiteral("08"), QStringLiteral("XY")}));
    EXPECT_EQ(t2.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("08-Nosso Número inválido"), QStringLiteral("00 - Outros Motivos")}));
}

TEST(BanrisulRetorno400, ArquivoRecusado)
{
    teste_cnab::BoletoBanrisul b;
    TituloRetorno t{QStringLiteral("00000001"), 6, 1, 1, QStringLiteral("NF1"), QDate(), QDate(), QString()};

    // A file of another bank reaches the reader only when the beneficiary is taken from it.
    EXPECT_EQ(b.Banco().Numero(), 41);
    TVorqBanrisul banrisul(&b.boleto.Banco());
    b.boleto.NomeArqRetorno = QStringLiteral("outro.ret");
    try {
        banrisul.LerRetorno400(QStringList{Header400(QStringLiteral("1234"), QStringLiteral("237"))});
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("\"outro.ret\" não é um arquivo de retorno do(a) BANRISUL"));
    }

    b.boleto.ListadeBoletos().Clear();
    EXPECT_EQ(Erro(b.boleto, Retorno400({t}, Header400(QStringLiteral("9999")))),
              QStringLiteral("Agência\\Conta do arquivo inválido"));
    EXPECT_EQ(b.boleto.Cedente().Nome, QStringLiteral("Zelmora Comércio Ltda"));

    // A bad number in a detail names its line and changes nothing.
    QByteArray dados = Retorno400({t, t});
    dados.replace(2 * 402 + 152, 3, "1X3");
    const QString erro = Erro(b.boleto, dados);
    EXPECT_TRUE(erro.contains(QStringLiteral("Linha 3"))) << erro.toStdString();
    EXPECT_EQ(b.boleto.Cedente().Nome, QStringLiteral("Zelmora Comércio Ltda"));

    // A short line too.
    QStringList linhas{Header400(), Detalhe400(t, 2).left(300)};
    linhas << LinhaFixa(400).Em(1, QStringLiteral("9")).Texto();
    EXPECT_TRUE(Erro(b.boleto, teste_cnab::Juntar(linhas)).contains(QStringLiteral("Linha 2")));
}

TEST(BanrisulRetorno400, CedenteDoArquivo)
{
    teste_cnab::BoletoBanrisul b;
    b.boleto.LeCedenteRetorno = true;
    Ler(b.boleto, Retorno400({}, Header400(QStringLiteral("4321"))));
    EXPECT_EQ(b.boleto.Cedente().Agencia(), QStringLiteral("4321"));
    EXPECT_EQ(b.boleto.Cedente().Conta(), QStringLiteral("1234567")); // the account keeps the layout's seven digits
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 0);
}

// ---- CNAB 240 ------------------------------------------------------------------------------

QStringList Cabecalhos240(const QString& agencia = QStringLiteral("01234"))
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

QStringList Titulo240(const TituloRetorno& t, int registro, const QString& pessoa = QStringLiteral("2"))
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

QByteArray Retorno240(const std::vector<QStringList>& titulos, const QStringList& cabecalhos = Cabecalhos240())
{
    QStringList linhas = cabecalhos;
    for (const auto& t : titulos)
        linhas << t;
    linhas << LinhaFixa(240).Em(1, QStringLiteral("04100015")).Texto();
    linhas << LinhaFixa(240).Em(1, QStringLiteral("04199999")).Texto();
    return teste_cnab::Juntar(linhas);
}

TEST(BanrisulRetorno240, TitulosDosSegmentosTeU)
{
    teste_cnab::BoletoBanrisul b;
    TituloRetorno pago{QStringLiteral("00000001"), 6, 150.75, 148.50, QStringLiteral("NF1001"), QDate(2025, 3, 20),
                       QDate(2025, 3, 26), QString()};
    TituloRetorno recusado{QStringLiteral("2"), 3, 10, 0, QStringLiteral("NF1002"), QDate(2025, 4, 1), QDate(),
                           QStringLiteral("01  63")};
    Ler(b.boleto, Retorno240({Titulo240(pago, 1), Titulo240(recusado, 3, QStringLiteral("1"))}));

    EXPECT_EQ(b.boleto.LayoutRemessa, c240);
    EXPECT_EQ(b.boleto.NumeroArquivo, 42);
    EXPECT_EQ(b.boleto.DataArquivo, QDate(2025, 3, 25));
    EXPECT_EQ(b.boleto.DataCreditoLanc, QDate(2025, 3, 26));
    EXPECT_EQ(b.boleto.Cedente().Convenio, QStringLiteral("0000001234567"));
    EXPECT_EQ(b.boleto.Cedente().ContaDigito, QStringLiteral(""));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);

    const TVorqTitulo& t1 = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t1.NossoNumero(), QStringLiteral("00000001"));
    EXPECT_EQ(t1.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t1.OcorrenciaOriginal.Descricao(), QStringLiteral("06–Liquidação"));
    EXPECT_EQ(t1.NumeroDocumento, QStringLiteral("NF1001"));
    EXPECT_EQ(t1.SeuNumero, QStringLiteral("NF1001"));
    EXPECT_EQ(t1.Vencimento(), QDate(2025, 3, 20));
    EXPECT_DOUBLE_EQ(t1.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t1.ValorDespesaCobranca, 2.50);
    EXPECT_EQ(t1.Sacado.Pessoa, pJuridica);
    EXPECT_EQ(t1.Sacado.CNPJCPF, QStringLiteral("11444777000161"));
    EXPECT_EQ(t1.Sacado.NomeSacado, QStringLiteral("PADARIA SAO JOAO"));
    EXPECT_DOUBLE_EQ(t1.ValorMoraJuros, 1.25);
    EXPECT_DOUBLE_EQ(t1.ValorRecebido, 148.50); // the net amount, not the amount paid
    EXPECT_EQ(t1.DataOcorrencia, QDate(2025, 3, 24));
    EXPECT_EQ(t1.DataCredito, QDate(2025, 3, 26));

    const TVorqTitulo& t2 = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(t2.Sacado.Pessoa, pFisica);
    EXPECT_EQ(t2.Sacado.CNPJCPF, QStringLiteral("44777000161"));
    EXPECT_EQ(t2.MotivoRejeicaoComando, (QStringList{QStringLiteral("01"), QStringLiteral("63")}));
    EXPECT_EQ(t2.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("01-Código do Banco inválido"), QStringLiteral("63-Entrada de título já cadastrado")}));
}

TEST(BanrisulRetorno240, SoUmSegmentoUDaOPagamento)
{
    // A T whose U is missing, the next title's T right after it: that T is no payment of the first.
    teste_cnab::BoletoBanrisul b;
    TituloRetorno semU{QStringLiteral("00000001"), 2, 150.75, 0, QStringLiteral("NF1001"), QDate(2025, 3, 20), QDate(),
                       QString()};
    TituloRetorno pago{QStringLiteral("00000002"), 6, 80, 79.10, QStringLiteral("NF1002"), QDate(2025, 3, 21),
                       QDate(2025, 3, 26), QString()};
    Ler(b.boleto, Retorno240({{Titulo240(semU, 1).first()}, Titulo240(pago, 2)}));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);
    const TVorqTitulo& t1 = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t1.NossoNumero(), QStringLiteral("00000001"));
    EXPECT_DOUBLE_EQ(t1.ValorRecebido, 0);
    EXPECT_DOUBLE_EQ(t1.ValorMoraJuros, 0);
    EXPECT_FALSE(t1.DataOcorrencia.isValid());
    const TVorqTitulo& t2 = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(t2.NossoNumero(), QStringLiteral("00000002"));
    EXPECT_DOUBLE_EQ(t2.ValorRecebido, 79.10);
    EXPECT_EQ(t2.DataCredito, QDate(2025, 3, 26));
}

TEST(BanrisulRetorno240, SoCabecalhosDaListaVazia)
{
    teste_cnab::BoletoBanrisul b;
    Ler(b.boleto, teste_cnab::Juntar(Cabecalhos240()));
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 0);
}

TEST(BanrisulRetorno240, FalhasDepoisDoBancoNaMensagemDaLeitura)
{
    const QString falha =
        QStringLiteral("Não foi possível realizar a leitura do arquivo de retorno \"banrisul.ret\" do(a) BANRISUL");
    TituloRetorno t{QStringLiteral("00000001"), 6, 1, 1, QStringLiteral("NF1"), QDate(), QDate(), QString()};

    teste_cnab::BoletoBanrisul b;
    EXPECT_TRUE(Erro(b.boleto, Retorno240({Titulo240(t, 1)}, Cabecalhos240(QStringLiteral("09999")))).startsWith(falha));

    // One bad title does not stop the others; the read fails after the walk, naming its lines.
    TituloRetorno longo = t;
    longo.nosso = QStringLiteral("0000000183");
    const QString erro = Erro(b.boleto, Retorno240({Titulo240(longo, 1), Titulo240(t, 3)}));
    EXPECT_TRUE(erro.startsWith(falha)) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("Linhas 3 e 4"))) << erro.toStdString();
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(b.boleto.ListadeBoletos()[0].NossoNumero(), QStringLiteral("00000001"));

    QStringList ruim = Titulo240(t, 1);
    ruim[1].replace(20, 1, QLatin1Char('?'));
    EXPECT_TRUE(Erro(b.boleto, Retorno240({ruim})).contains(QStringLiteral("Linhas 3 e 4")));
}

} // namespace banrisul_retorno
