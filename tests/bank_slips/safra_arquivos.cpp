// Banco Safra CNAB 400: remittance records built by hand from the position tables, hand-made
// returns read through the slip component, and the refusals of a file that is not ours.
#include <gtest/gtest.h>

#include "safra_fixture.h"
#include "retornos_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace safra_arquivos {

using namespace teste_cnab::retornos::safra;

TEST(SafraRemessa, RegistrosConformeATabelaDePosicoes)
{
    teste_cnab::BoletoSafra b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"), 10.50);
    t.Mensagem = QStringList{QStringLiteral("  pagar até o vencimento  \nsegunda")};
    const QStringList linhas = b.Remessa400(7);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0], LinhaFixa(400)
                             .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                             .Em(27, QStringLiteral("00000123456789"))
                             .Em(47, QStringLiteral("ZELMORA COMéRCIO LTDA"))
                             .Em(77, QStringLiteral("422BANCO SAFRA"))
                             .Em(95, QDate::currentDate().toString(QStringLiteral("ddMMyy")))
                             .Em(392, QStringLiteral("007000001"))
                             .Texto());
    EXPECT_EQ(linhas[1], LinhaFixa(400)
                             .Em(1, QStringLiteral("1021122233300018112345123456789"))
                             .Em(63, QStringLiteral("000000001"))
                             .Em(102, QStringLiteral("000"))
                             .Em(106, QStringLiteral("00101ctrl-1"))
                             .Em(121, QStringLiteral("1004250000000001050422000000"))
                             .Em(149, QStringLiteral("1N2003250000"))
                             .Em(161, QString(58, QLatin1Char('0')))
                             .Em(219, QStringLiteral("0211444777000161Padaria Sao Joao ltda"))
                             .Em(275, QStringLiteral("Rua das Flores 10"))
                             .Em(315, QStringLiteral("Centro"))
                             .Em(327, QStringLiteral("80010000Curitiba"))
                             .Em(350, QStringLiteral("PRpagar até o vencimento"))
                             .Em(389, QStringLiteral("422007000002"))
                             .Texto());
    EXPECT_EQ(linhas[2], LinhaFixa(400).Em(1, QStringLiteral("9")).Em(395, QStringLiteral("000003")).Texto());
}

TEST(SafraRemessa, InstrucoesEspecieEOcorrencia)
{
    struct Caso {
        const char* nome;
        std::function<void(TVorqTitulo&)> preparar;
        int posicao;
        QString esperado;
    };
    const Caso casos[] = {
        {"terceira instrução", [](TVorqTitulo& t) { t.Instrucao3 = "5"; t.Instrucao2 = "3"; }, 106, "05"},
        {"segunda instrução trocada por 10", [](TVorqTitulo& t) { t.Instrucao3 = "5"; t.Instrucao2 = "3"; }, 159, "10"},
        {"segunda instrução do título", [](TVorqTitulo& t) { t.Instrucao2 = " 3 "; }, 159, "03"},
        {"primeira instrução", [](TVorqTitulo& t) { t.Instrucao1 = "7"; }, 157, "07"},
        {"nota promissória", [](TVorqTitulo& t) { t.EspecieDoc = "NP"; }, 148, "02"},
        {"duplicata de serviço", [](TVorqTitulo& t) { t.EspecieDoc = "DS"; }, 148, "09"},
        {"espécie própria", [](TVorqTitulo& t) { t.EspecieDoc = "99"; }, 148, "99"},
        {"aceite", [](TVorqTitulo& t) { t.Aceite = atSim; }, 150, "A"},
        {"valor alterado", [](TVorqTitulo& t) { t.OcorrenciaOriginal.Tipo = toRemessaAlterarValorTitulo; }, 109, "31"},
        {"cobrar juros", [](TVorqTitulo& t) { t.OcorrenciaOriginal.Tipo = toRemessaCobrarJurosMora; }, 109, "16"},
        {"não protestar", [](TVorqTitulo& t) { t.OcorrenciaOriginal.Tipo = toRemessaNaoProtestar; }, 109, "10"},
        {"pagador de outro tipo", [](TVorqTitulo& t) { t.Sacado.Pessoa = pOutras; }, 219, "03"},
    };
    for (const auto& c : casos) {
        teste_cnab::BoletoSafra b;
        c.preparar(b.Titulo(QStringLiteral("1"), 10.50));
        const QStringList linhas = b.Remessa400();
        EXPECT_EQ(linhas[1].mid(c.posicao - 1, c.esperado.size()), c.esperado) << c.nome;
    }
    // A person as beneficiary.
    teste_cnab::BoletoSafra b;
    b.boleto.Cedente().setTipoInscricao(pFisica);
    b.Titulo(QStringLiteral("1"), 1);
    EXPECT_EQ(b.Remessa400()[1].mid(1, 2), QStringLiteral("01"));
}

// ---- returns ------------------------------------------------------------------------------


TEST(SafraRetorno, TitulosLidos)
{
    teste_cnab::BoletoSafra b;
    const QString erro = b.Ler({Header(), Detalhe(QStringLiteral("000000012"), QStringLiteral("06"), QStringLiteral("000"),
                                                  QStringLiteral("200325"), 2),
                                Detalhe(QStringLiteral("000000013"), QStringLiteral("03"), QStringLiteral("013"),
                                        QStringLiteral("000000"), 3),
                                Detalhe(QStringLiteral("000000014"), QStringLiteral("03"), QStringLiteral("100"),
                                        QStringLiteral("000000"), 4),
                                Trailer(5)});
    ASSERT_EQ(erro, QString());
    EXPECT_EQ(b.boleto.NumeroArquivo, 12);
    EXPECT_EQ(b.boleto.DataArquivo, QDate(2025, 3, 25));
    EXPECT_EQ(b.boleto.Cedente().TipoInscricao(), pJuridica);
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 3);

    const TVorqTitulo& t = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000000012"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.Carteira(), QStringLiteral("1"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("ctrl-1    "));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 24));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 3, 20));
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 149.25);
    EXPECT_DOUBLE_EQ(t.ValorIOF, 0.38);
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 26));
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());

    const TVorqTitulo& r1 = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(r1.NossoNumero(), QStringLiteral("000000013")); // all nine positions, the last digit too
    EXPECT_EQ(r1.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_FALSE(r1.Vencimento().isValid());
    EXPECT_EQ(r1.MotivoRejeicaoComando, QStringList{QStringLiteral("013")});
    EXPECT_EQ(r1.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("013 - CEP FORA DE FAIXA DA CIDADE")});
    EXPECT_EQ(b.boleto.ListadeBoletos()[2].DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("100 - Outros Motivos")});
}

TEST(SafraRetorno, ArquivoRecusado)
{
    teste_cnab::BoletoSafra b;
    const QString d = Detalhe(QStringLiteral("000000012"), QStringLiteral("06"), QStringLiteral("000"), QStringLiteral("200325"), 2);
    EXPECT_EQ(b.Ler({Header(QStringLiteral("422"), QStringLiteral("00000999999999")), d, Trailer(3)}),
              QStringLiteral("Código da Empresa do arquivo inválido"));
    EXPECT_EQ(b.Ler({Header(), Detalhe(QStringLiteral("000000001"), QStringLiteral("06"), QStringLiteral("000"),
                                       QStringLiteral("200325"), 2, QStringLiteral("43215")),
                     Trailer(3)}),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    EXPECT_EQ(b.boleto.Cedente().Nome, QStringLiteral("Zelmora Comércio Ltda"));

    // The reader's own check, for a file that reaches it with another bank's number.
    b.boleto.NomeArqRetorno = QStringLiteral("x.ret");
    try {
        b.Banco().LerRetorno400({Header(QStringLiteral("237")), d, Trailer(3)});
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("x.retnão é um arquivo de retorno do Banco Safra"));
    }

    QString ruim = d;
    ruim.replace(160, 1, QLatin1Char('X'));
    EXPECT_TRUE(b.Ler({Header(), ruim, Trailer(3)}).contains(QStringLiteral("Linha 2")));
    EXPECT_THROW(b.Banco().LerRetorno240({}), EVorqBoleto);
}

TEST(SafraRetorno, CedenteDoArquivo)
{
    teste_cnab::BoletoSafra b;
    b.boleto.LeCedenteRetorno = true;
    ASSERT_EQ(b.Ler({Header(QStringLiteral("422"), QStringLiteral("00000555555555")),
                     Detalhe(QStringLiteral("000000001"), QStringLiteral("02"), QStringLiteral("000"), QStringLiteral("000000"), 2,
                             QStringLiteral("43215")),
                     Trailer(3)}),
              QString());
    const TVorqCedente& c = b.boleto.Cedente();
    EXPECT_EQ(c.CodigoCedente, QStringLiteral("00000555555555"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("4321"));
    EXPECT_EQ(c.AgenciaDigito, QStringLiteral("5"));
    EXPECT_EQ(c.Conta(), QStringLiteral("12345678"));
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
}

} // namespace safra_arquivos
