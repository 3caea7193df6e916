// Cecred return files, hand-made at the bank's positions: CNAB 400 type-7 details and CNAB 240
// T and U segments read into titles with their reasons, the beneficiary checked or taken from
// the file, the nosso-número size restored, and clear refusals of other banks and bad lines.
#include <gtest/gtest.h>

#include "cecred_fixture.h"
#include "platform/text/texto.h"

using namespace vorq;
using teste_cnab::Juntar;
using teste_cnab::LinhaFixa;
using teste_cnab::TituloRetornoCecred;

namespace {

struct CecredRetorno : ::testing::Test, teste_cnab::BoletoCecred {
    QString Erro(const std::function<void()>& f) { return teste_cnab::MensagemDoErro(f); }
};

TEST_F(CecredRetorno, Cnab400LidoEmTitulos)
{
    TituloRetornoCecred a, b;
    a.motivo = QStringLiteral("01");
    b.nossoNumero = QStringLiteral("00012345000000042");
    b.ocorrencia = 3;
    b.motivo = QStringLiteral("09");
    b.credito = QDate();
    TituloRetornoCecred c = a;
    c.ocorrencia = 11; // outside 2..10: its reason is not read
    QStringList linhas = teste_cnab::LinhasRetornoCecred400({a, b, c});
    // A detail of type 1 is not this bank's.
    linhas.insert(1, QString(linhas[1]).replace(0, 1, QStringLiteral("1")));
    Ler(Juntar(teste_cnab::Numerados400(linhas)));
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 4, 11));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    const TVorqTitulo& t = boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00012345000000001"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("01"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("CTRL-1234"));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.CodigoLiquidacao, QStringLiteral("06"));
    EXPECT_EQ(t.CodigoLiquidacaoDescricao, QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("01")});
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("01-Liquidação normal")});
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 4, 9));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_EQ(t.DataCredito, QDate(2025, 4, 11));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 152.30);
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.55);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 2.10);

    const TVorqTitulo& u = boleto.ListadeBoletos()[1];
    EXPECT_EQ(u.OcorrenciaOriginal.Tipo, toRetornoComandoRecusado);
    EXPECT_TRUE(u.CodigoLiquidacao.isEmpty());
    EXPECT_EQ(u.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("09-Data de vencimento inválida")});
    EXPECT_FALSE(u.DataCredito.isValid());
    EXPECT_TRUE(boleto.ListadeBoletos()[2].MotivoRejeicaoComando.isEmpty());
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 17);
}

TEST_F(CecredRetorno, Cnab400BeneficiarioConferidoETomadoDoArquivo)
{
    EXPECT_EQ(Erro([&] { Ler(Juntar(teste_cnab::LinhasRetornoCecred400({TituloRetornoCecred{}}, QStringLiteral("0202")))); }),
              QStringLiteral("Agência\\Conta do arquivo inválido"));
    EXPECT_EQ(Erro([&] {
                  Ler(Juntar(teste_cnab::LinhasRetornoCecred400({TituloRetornoCecred{}}, QStringLiteral("0101"),
                                                                QStringLiteral("00009999"))));
              }),
              QStringLiteral("Agência\\Conta do arquivo inválido"));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    EXPECT_EQ(boleto.Cedente().Nome, QStringLiteral("Zelmora Comércio Ltda"));

    // The matching file still writes its beneficiary data over the component's.
    Ler(Juntar(teste_cnab::LinhasRetornoCecred400({TituloRetornoCecred{}})));
    EXPECT_EQ(boleto.Cedente().Nome, QStringLiteral("ZELMORA COMERCIO LTDA"));
    EXPECT_EQ(boleto.Cedente().CodigoCedente, QStringLiteral("000042"));

    boleto.LeCedenteRetorno = true;
    Ler(Juntar(teste_cnab::LinhasRetornoCecred400({TituloRetornoCecred{}}, QStringLiteral("0202"),
                                                  QStringLiteral("00009999"))));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(boleto.Cedente().Agencia(), QStringLiteral("0202"));
    EXPECT_EQ(boleto.Cedente().AgenciaDigito, QStringLiteral("9"));
    EXPECT_EQ(boleto.Cedente().Conta(), QStringLiteral("00009999"));
    EXPECT_EQ(boleto.Cedente().ContaDigito, QStringLiteral("5"));
}

TEST_F(CecredRetorno, Cnab400Recusas)
{
    boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    QStringList linhas = teste_cnab::LinhasRetornoCecred400({TituloRetornoCecred{}});
    QStringList outro = linhas;
    outro[0].replace(76, 3, QStringLiteral("756"));
    EXPECT_EQ(Erro([&] { Banco().LerRetorno400(outro); }), QStringLiteral("ret.txtnão é um arquivo de retorno do Banco Cecred"));
    linhas[1].replace(160, 1, QStringLiteral("?"));
    EXPECT_TRUE(Erro([&] { Ler(Juntar(linhas)); }).startsWith(QStringLiteral("Linha 2, campo valor do título")));
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 17);
}

TEST_F(CecredRetorno, Cnab240LidoEmTitulos)
{
    TituloRetornoCecred a, b;
    a.motivos = QStringLiteral("  01");
    b.nossoNumero = QStringLiteral("00012345000000042");
    b.ocorrencia = 9;
    b.motivos = QStringLiteral("1590  ");
    // A second U for the last title: its values win.
    const QString u2 = LinhaFixa(240)
                           .Em(1, QStringLiteral("0850001300005U 09"))
                           .Em(18, QString(120, QLatin1Char('0')))
                           .Em(78, QStringLiteral("000000000000777"))
                           .Em(138, QStringLiteral("0000000000000000"))
                           .Texto();
    // An optional Y-03 segment (the slip's PIX key) after it leaves the title's figures alone.
    const QString y = LinhaFixa(240)
                          .Em(1, QStringLiteral("0850001300006Y 06"))
                          .Em(18, QStringLiteral("0302pix@zelmora.com.br"))
                          .Texto();
    QStringList linhas = teste_cnab::LinhasRetornoCecred240({a, b}, QStringLiteral("11222333000181"), {u2, y});
    // A U before any T adds nothing; a line of another record type is passed over.
    linhas.insert(2, LinhaFixa(240).Em(1, QStringLiteral("0850001300000U 06")).Texto());
    linhas.insert(2, LinhaFixa(240).Em(1, QStringLiteral("08500014")).Texto());
    Ler(Juntar(teste_cnab::Contados240(linhas)));
    EXPECT_EQ(boleto.LayoutRemessa, c240);
    EXPECT_EQ(boleto.NumeroArquivo, 77);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 4, 11));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    const TVorqTitulo& t = boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00012345000000001"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("CTRL-1234"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 2.10);
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("01")});
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("01-Liquidação normal")});
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.55);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 152.30);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 4, 9));
    EXPECT_EQ(t.DataCredito, QDate(2025, 4, 11));

    const TVorqTitulo& u = boleto.ListadeBoletos()[1];
    EXPECT_EQ(u.OcorrenciaOriginal.Tipo, toRetornoBaixado);
    EXPECT_EQ(u.MotivoRejeicaoComando, (QStringList{QStringLiteral("15"), QStringLiteral("90")}));
    EXPECT_EQ(u.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("15-Protestado"), QStringLiteral("90-Baixa automática")}));
    EXPECT_DOUBLE_EQ(u.ValorRecebido, 7.77);
    EXPECT_DOUBLE_EQ(u.ValorMoraJuros, 0);
    EXPECT_EQ(u.DataCredito, QDate(2025, 4, 11)); // a zero date leaves the earlier one
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 17);
}

TEST_F(CecredRetorno, Cnab240BeneficiarioERecusas)
{
    EXPECT_EQ(Erro([&] { Ler(Juntar(teste_cnab::LinhasRetornoCecred240({TituloRetornoCecred{}}, QStringLiteral("11444777000161")))); }),
              QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    boleto.LeCedenteRetorno = true;
    Ler(Juntar(teste_cnab::LinhasRetornoCecred240({TituloRetornoCecred{}}, QStringLiteral("11444777000161"))));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(boleto.Cedente().Nome, QStringLiteral("ZELMORA COMERCIO LTDA"));
    EXPECT_EQ(zel::texto::SomenteDigitos(boleto.Cedente().CNPJCPF()), QStringLiteral("11444777000161"));
    EXPECT_EQ(boleto.Cedente().TipoInscricao(), pJuridica);

    boleto.NomeArqRetorno = QStringLiteral("r.ret");
    QStringList linhas = teste_cnab::LinhasRetornoCecred240({TituloRetornoCecred{}});
    QStringList outro = linhas;
    outro[0].replace(0, 3, QStringLiteral("X85"));
    EXPECT_EQ(Erro([&] { Banco().LerRetorno240(outro); }), QStringLiteral("r.retnão é um arquivo de retorno do Banco Cecred"));
    // A nosso número longer than the field allows stops the read, and the size is restored.
    linhas[2].replace(37, 20, QStringLiteral("12345678901234567890"));
    EXPECT_TRUE(Erro([&] { Ler(Juntar(linhas)); }).startsWith(QStringLiteral("Tamanho Máximo do Nosso Número é: ")));
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 17);
    linhas = teste_cnab::LinhasRetornoCecred240({TituloRetornoCecred{}});
    linhas[3].replace(30, 1, QStringLiteral("x"));
    EXPECT_TRUE(Erro([&] { Ler(Juntar(linhas)); }).startsWith(QStringLiteral("Linha 4, campo juros")));
    TituloRetornoCecred x;
    x.motivos = QStringLiteral("15 X");
    EXPECT_EQ(Erro([&] { Ler(Juntar(teste_cnab::LinhasRetornoCecred240({x}))); }),
              QStringLiteral("Linha 3, campo motivo (posições 216 a 217): \" X\" não é numérico."));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

} // namespace
