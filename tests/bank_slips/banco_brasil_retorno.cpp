// Banco do Brasil return files: hand-made CNAB 240 and CNAB 400 returns (written at the bank's
// positions, not by our writer) read through the slip component and through the bank's readers.
#include <gtest/gtest.h>


#include "banco_brasil_fixture.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "linha_fixa.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "retornos_fixture.h"

using namespace vorq;
using teste_cnab::BoletoBancoBrasil;
using teste_cnab::LinhaFixa;

namespace banco_brasil_retorno {

using namespace teste_cnab::retornos::banco_brasil;



QByteArray Bytes(const QStringList& linhas) { return teste_cnab::Juntar(linhas); }

void Ler(TVorqBoleto& b, const QStringList& linhas)
{
    teste_cnab::LerRetorno(b, Bytes(linhas));
}

QString Erro(const std::function<void()>& f) { return teste_cnab::MensagemDoErro(f); }

TEST(BancoBrasilRetorno240, TwoTitlesFromTheirTAndUSegments)
{
    BoletoBancoBrasil bb;
    T240 a;
    a.nosso = QStringLiteral("0000000123");
    a.documento = QStringLiteral("NF1234");
    a.seuNumero = QStringLiteral("CTRL-1");
    a.valor = 150.75;
    a.pago = 152.30;
    a.juros = 1.55;
    a.tarifa = 2.10;
    a.dataOcorrencia = QDate(2025, 4, 9);
    a.credito = QDate(2025, 4, 11);
    a.motivos = QStringLiteral("0306      ");
    T240 b;
    b.ocorrencia = 3;
    b.nosso = QStringLiteral("0000000124");
    b.valor = 99;
    b.motivos = QStringLiteral("08  AB    ");
    Ler(bb.boleto, Retorno240({a, b}));

    EXPECT_EQ(bb.boleto.LayoutRemessa, c240);
    EXPECT_EQ(bb.boleto.DataArquivo, QDate(2025, 3, 25));
    EXPECT_EQ(bb.boleto.NumeroArquivo, 15);
    EXPECT_EQ(bb.boleto.Cedente().TipoInscricao(), pJuridica);
    ASSERT_EQ(bb.boleto.ListadeBoletos().Count(), 2);
    const TVorqTitulo& t = bb.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00000000000000000123"));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("CTRL-1"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("07"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 152.30);
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.55);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 2.10);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 4, 9));
    EXPECT_EQ(t.DataCredito, QDate(2025, 4, 11));
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList({QStringLiteral("03"), QStringLiteral("06")}));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando,
              QStringList({QStringLiteral("No proprio banco"), QStringLiteral("Por meio eletronico")}));

    const TVorqTitulo& r = bb.boleto.ListadeBoletos()[1];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(r.OcorrenciaOriginal.Descricao(), QStringLiteral("03 – Entrada Rejeitada"));
    // A title without document number is known by its nosso número.
    EXPECT_EQ(r.NumeroDocumento, r.NossoNumero());
    // Blank pairs are skipped; a pair that is no number is kept without a text.
    EXPECT_EQ(r.MotivoRejeicaoComando, QStringList({QStringLiteral("08"), QStringLiteral("AB")}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, QStringList({QStringLiteral("Nosso numero invalido"), QString()}));
    EXPECT_FALSE(r.DataOcorrencia.isValid()); // "00000000" leaves the date unset

    // The size used to read the numbers is not kept for the next titles.
    TVorqTitulo& novo = bb.Titulo(QStringLiteral("17"), QStringLiteral("1"));
    EXPECT_EQ(novo.NossoNumero(), QStringLiteral("0000000001"));
}

TEST(BancoBrasilRetorno240, SegmentUBeforeAnyTIsIgnored)
{
    BoletoBancoBrasil bb;
    T240 a;
    a.nosso = QStringLiteral("0000000123");
    QStringList l = Retorno240({a});
    l.insert(2, l[3]); // a U segment right after the batch header
    Ler(bb.boleto, teste_cnab::Contados240(l));
    ASSERT_EQ(bb.boleto.ListadeBoletos().Count(), 1);
}

TEST(BancoBrasilRetorno240, RefusalsLeaveTheListAlone)
{
    BoletoBancoBrasil bb;
    bb.Titulo(QStringLiteral("17"), QStringLiteral("1"));
    bb.boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    bb.boleto.LayoutRemessa = c240;
    T240 a;
    a.nosso = QStringLiteral("0000000123");
    EXPECT_EQ(Erro([&] { bb.Banco().LerRetorno240(Retorno240({a}, QStringLiteral("033"))); }),
              QStringLiteral("ret.txtnão é um arquivo de retorno do Banco do Brasil"));
    bb.boleto.Cedente().setCNPJCPF(QStringLiteral("11444777000161"));
    EXPECT_EQ(Erro([&] { bb.Banco().LerRetorno240(Retorno240({a})); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    EXPECT_EQ(bb.boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(Erro([&] { Ler(bb.boleto, Retorno240({a}, QStringLiteral("033"))); }),
              QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
    // A value that is no number names its line and field; the size of the read is given back.
    QStringList l = Retorno240({a});
    bb.boleto.LeCedenteRetorno = true;
    l[2].replace(81, 3, QStringLiteral("1x3"));
    const QString erro = Erro([&] { Ler(bb.boleto, l); });
    EXPECT_TRUE(erro.contains(QStringLiteral("Linha 3"))) << erro.toStdString();
    EXPECT_EQ(bb.Banco().TamanhoMaximoNossoNum(), 0);
}

TEST(BancoBrasilRetorno240, BeneficiaryTakenFromTheFile)
{
    BoletoBancoBrasil bb{QString()};
    bb.boleto.Cedente().setCNPJCPF(QString());
    bb.boleto.LeCedenteRetorno = true;
    T240 a;
    a.nosso = QStringLiteral("0000000123");
    Ler(bb.boleto, Retorno240({a}));
    const TVorqCedente& c = bb.boleto.Cedente();
    EXPECT_EQ(c.Nome, QStringLiteral("ZELMORA COMERCIO LTDA"));
    EXPECT_EQ(c.Convenio, QStringLiteral("1234567"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("1234"));
    EXPECT_EQ(c.AgenciaDigito, QStringLiteral("5"));
    EXPECT_EQ(c.Conta(), QStringLiteral("000000098765"));
    EXPECT_EQ(c.ContaDigito, QStringLiteral("X"));
    EXPECT_EQ(VorqUtil::SomenteDigitos(c.CNPJCPF()), QStringLiteral("11222333000181"));
    EXPECT_EQ(bb.boleto.ListadeBoletos().Count(), 1);
}

TEST(BancoBrasilRetorno400, SixDigitAgreementReader)
{
    BoletoBancoBrasil bb(QStringLiteral("123456"));
    T400 pago;
    pago.nosso = QStringLiteral("12345600007");
    T400 recusado;
    recusado.comando = 3;
    recusado.nosso = QStringLiteral("12345600008");
    recusado.motivo = QStringLiteral("05");
    T400 sete = pago;
    sete.tipo = '7';
    Ler(bb.boleto, Retorno400({pago, sete, recusado}, false));

    EXPECT_EQ(bb.boleto.LayoutRemessa, c400);
    EXPECT_EQ(bb.boleto.NumeroArquivo, 123);
    EXPECT_EQ(bb.boleto.DataArquivo, QDate(2025, 3, 25));
    ASSERT_EQ(bb.boleto.ListadeBoletos().Count(), 2); // the type-7 line is not of this form
    const TVorqTitulo& t = bb.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("12345600007"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("CTRL-1"));
    EXPECT_EQ(t.CodigoLiquidacao, QStringLiteral("6"));
    EXPECT_EQ(t.CodigoLiquidacaoDescricao, QStringLiteral("06-Liquidação Normal"));
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 150.75);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 4, 9));
    EXPECT_EQ(t.DataCredito, QDate(2025, 4, 11));
    const TVorqTitulo& r = bb.boleto.ListadeBoletos()[1];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, toRetornoComandoRecusado);
    EXPECT_EQ(r.MotivoRejeicaoComando, QStringList({QStringLiteral("05")}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, QStringList({QStringLiteral("05-Espécie de título inválida para carteira")}));
    // A reason that is no number is refused by this form.
    recusado.motivo = QStringLiteral("A ");
    EXPECT_THROW(Ler(bb.boleto, Retorno400({recusado}, false)), EVorqBoleto);
}

TEST(BancoBrasilRetorno400, SevenDigitAgreementReader)
{
    BoletoBancoBrasil bb(QStringLiteral("1234567"));
    T400 pago;
    pago.tipo = '7';
    pago.nosso = QStringLiteral("0000000123");
    T400 recusado = pago;
    recusado.comando = 3;
    recusado.motivo = QStringLiteral("  ");
    T400 um = pago;
    um.tipo = '1';
    Ler(bb.boleto, Retorno400({pago, recusado, um}, true));
    ASSERT_EQ(bb.boleto.ListadeBoletos().Count(), 3);
    const TVorqTitulo& t = bb.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.CodigoLiquidacao, QStringLiteral("06"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00000000000000000123"));
    const TVorqTitulo& r = bb.boleto.ListadeBoletos()[1];
    EXPECT_EQ(r.MotivoRejeicaoComando, QStringList({QStringLiteral("  ")}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, QStringList({QString()}));
    EXPECT_EQ(bb.Banco().TamanhoMaximoNossoNum(), 0);
}

TEST(BancoBrasilRetorno400, WrongAccountOrBank)
{
    BoletoBancoBrasil bb(QStringLiteral("123456"));
    bb.boleto.NomeArqRetorno = QStringLiteral("r.ret");
    T400 pago;
    pago.nosso = QStringLiteral("12345600007");
    EXPECT_EQ(Erro([&] { Ler(bb.boleto, Retorno400({pago}, false, QStringLiteral("00011111"))); }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    QStringList outro = Retorno400({pago}, false);
    outro[0].replace(76, 3, QStringLiteral("237"));
    EXPECT_EQ(Erro([&] { bb.Banco().LerRetorno400(outro); }), QStringLiteral("r.retnão é um arquivo de retorno do Banco do Brasil"));
    // Taking the beneficiary from the file reads the same return.
    bb.boleto.LeCedenteRetorno = true;
    Ler(bb.boleto, Retorno400({pago}, false, QStringLiteral("00011111")));
    EXPECT_EQ(bb.boleto.Cedente().Conta(), QStringLiteral("000000011111"));
    EXPECT_EQ(bb.boleto.Cedente().Convenio, QStringLiteral("123456"));
    EXPECT_EQ(bb.boleto.ListadeBoletos().Count(), 1);
}

} // namespace banco_brasil_retorno
