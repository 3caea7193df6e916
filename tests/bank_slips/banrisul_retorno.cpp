// Banrisul returns: hand-made CNAB 400 and CNAB 240 files, written at the bank's positions, read
// through the slip component; a file of another bank and bad lines are refused with clear texts.
#include <gtest/gtest.h>


#include "bank_slips/banks/banrisul/vorq_banco_banrisul.h"
#include "boleto_teste.h"
#include "banrisul_fixture.h"
#include "retornos_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace banrisul_retorno {

using namespace teste_cnab::retornos::banrisul;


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

TEST(BanrisulRetorno240, SoCabecalhosETrailersDaListaVazia)
{
    teste_cnab::BoletoBanrisul b;
    Ler(b.boleto, Retorno240({}));
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 0);
    // The headers alone are a file cut short.
    EXPECT_EQ(Erro(b.boleto, teste_cnab::Juntar(Cabecalhos240())),
              QStringLiteral("O arquivo de retorno foi recusado: o arquivo termina na linha 2 sem o trailer do lote "
                             "aberto na linha 2 (registro 5) e sem o trailer do arquivo (registro 9). Nada foi lido do arquivo; "
                             "peça ao banco o arquivo completo e correto."));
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
