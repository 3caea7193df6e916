// SICOOB return files, hand-made at the bank's positions: CNAB 400 and CNAB 240 read into titles,
// the beneficiary checked or taken from the file, reasons of T and W segments, and clear
// refusals of files of another bank and of bad lines.
#include <gtest/gtest.h>

#include "platform/text/texto.h"
#include "sicoob_fixture.h"

using namespace vorq;
using teste_cnab::Juntar;
using teste_cnab::LinhaFixa;
using teste_cnab::TituloRetornoSicoob;

namespace {

struct SicoobRetorno : ::testing::Test, teste_cnab::BoletoSicoob {
    QString Erro(const std::function<void()>& f) { return teste_cnab::MensagemDoErro(f); }
};

TEST_F(SicoobRetorno, Cnab400LidoEmTitulos)
{
    TituloRetornoSicoob a, b;
    b.nossoNumero = QStringLiteral("00000420");
    b.ocorrencia = 2;
    b.numeroDocumento = QStringLiteral("NF99");
    b.valorPago = 0;
    b.credito = QDate();
    Ler(Juntar(teste_cnab::LinhasRetornoSicoob400({a, b})));
    EXPECT_EQ(boleto.LayoutRemessa, c400);
    EXPECT_EQ(boleto.NumeroArquivo, 37);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 4, 11));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 4, 9));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    const TVorqTitulo& t = boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000001"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("1"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("CTRL-1234"));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 4, 9));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_EQ(t.DataCredito, QDate(2025, 4, 11));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 152.30);
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.55);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 2.10);
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());
    const TVorqTitulo& u = boleto.ListadeBoletos()[1];
    EXPECT_EQ(u.NossoNumero(), QStringLiteral("0000042"));
    EXPECT_EQ(u.OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_FALSE(u.DataCredito.isValid());
}

TEST_F(SicoobRetorno, Cnab400SemLerCedenteNaoMudaOBeneficiario)
{
    Ler(Juntar(teste_cnab::LinhasRetornoSicoob400({TituloRetornoSicoob{}}, QStringLiteral("9999"),
                                                  QStringLiteral("00077777"))));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(boleto.Cedente().Agencia(), QStringLiteral("3069"));
    EXPECT_EQ(boleto.Cedente().Conta(), QStringLiteral("00012345"));
    EXPECT_EQ(boleto.Cedente().Nome, QStringLiteral("Zelmora Comércio Ltda"));
}

TEST_F(SicoobRetorno, Cnab400ComLerCedenteTomaOBeneficiarioDoArquivo)
{
    boleto.LeCedenteRetorno = true;
    boleto.Cedente().setCNPJCPF(QString());
    Ler(Juntar(teste_cnab::LinhasRetornoSicoob400({TituloRetornoSicoob{}}, QStringLiteral("4321"),
                                                  QStringLiteral("00077777"))));
    const TVorqCedente& c = boleto.Cedente();
    EXPECT_EQ(c.Agencia(), QStringLiteral("4321"));
    EXPECT_EQ(c.AgenciaDigito, QStringLiteral("2"));
    EXPECT_EQ(c.Conta(), QStringLiteral("00077777"));
    EXPECT_EQ(c.ContaDigito, QStringLiteral("6"));
    EXPECT_EQ(c.TipoInscricao(), pJuridica);
    EXPECT_EQ(zel::texto::SomenteDigitos(c.CNPJCPF()), QStringLiteral("11222333000181"));
    // The name sits in 32-39 of this bank's return header.
    EXPECT_EQ(c.Nome, QStringLiteral("00001234"));

    // A person's CPF: kind "01" as the remittance writes it (or "11").
    for (const char* tipo : {"01", "11"}) {
        QStringList linhas = teste_cnab::LinhasRetornoSicoob400({TituloRetornoSicoob{}});
        linhas[1].replace(1, 16, QLatin1String(tipo) + QStringLiteral("00012345678909"));
        boleto.Cedente().setTipoInscricao(pJuridica);
        Ler(Juntar(linhas));
        EXPECT_EQ(c.TipoInscricao(), pFisica) << tipo;
        EXPECT_EQ(zel::texto::SomenteDigitos(c.CNPJCPF()), QStringLiteral("12345678909"));
    }
}

TEST_F(SicoobRetorno, Cnab400ArquivosCurtosERecusas)
{
    QStringList linhas = teste_cnab::LinhasRetornoSicoob400({});
    Ler(Juntar(linhas));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    QStringList outro = linhas;
    outro[0].replace(0, 9, QStringLiteral("01REMESSA"));
    EXPECT_EQ(Erro([&] { Banco().LerRetorno400(outro); }),
              QStringLiteral("ret.txtnão é um arquivo de retorno do SICOOB"));

    linhas = teste_cnab::LinhasRetornoSicoob400({TituloRetornoSicoob{}, TituloRetornoSicoob{}});
    linhas[2].replace(160, 1, QStringLiteral("X"));
    EXPECT_TRUE(Erro([&] { Ler(Juntar(linhas)); }).startsWith(QStringLiteral("Linha 3, campo valor do título")));
    linhas[2].chop(1);
    EXPECT_EQ(Erro([&] { Ler(Juntar(linhas)); }), QStringLiteral("Linha 3 com 399 posições; o layout pede 400."));
    // A detail whose first character is not "1" is passed over.
    linhas[2] = LinhaFixa(400).Em(1, QStringLiteral("7")).Texto();
    Ler(Juntar(teste_cnab::Numerados400(linhas)));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
}

TEST_F(SicoobRetorno, Cnab240LidoEmTitulosComMotivos)
{
    TituloRetornoSicoob a, b;
    a.motivos = QStringLiteral("0005  ");
    b.nossoNumero = QStringLiteral("00000420");
    b.ocorrencia = 3;
    b.valorPago = 0;
    const QString w = LinhaFixa(240)
                          .Em(1, QStringLiteral("7560001300005W 03"))
                          .Em(29, QStringLiteral("45"))
                          .Texto();
    QStringList linhas = teste_cnab::LinhasRetornoSicoob240({a, b}, QStringLiteral("11222333000181"),
                                                            QStringLiteral("00012345"), {w});
    // A U before any T adds nothing.
    linhas.insert(2, LinhaFixa(240).Em(1, QStringLiteral("7560001300000U 06")).Texto());
    Ler(Juntar(teste_cnab::Contados240(linhas)));
    EXPECT_EQ(boleto.LayoutRemessa, c240);
    EXPECT_EQ(boleto.NumeroArquivo, 58);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 4, 11));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 4, 11));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    const TVorqTitulo& t = boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000001"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("CTRL-1234"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 2.10);
    EXPECT_EQ(t.CodigoLiquidacao, QStringLiteral("00"));
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("05")});
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("COMPENSAÇÃO CONVENCIONAL")});
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.55);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 152.30);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 4, 9));
    EXPECT_EQ(t.DataCredito, QDate(2025, 4, 11));

    const TVorqTitulo& u = boleto.ListadeBoletos()[1];
    EXPECT_EQ(u.NossoNumero(), QStringLiteral("0000042"));
    EXPECT_EQ(u.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(u.MotivoRejeicaoComando, QStringList{QStringLiteral("45")});
    EXPECT_EQ(u.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("45 - Outros Motivos")});
}

TEST_F(SicoobRetorno, Cnab240BeneficiarioConferido)
{
    auto ler = [&](const QString& cnpj, const QString& conta) {
        return Erro([&] { Ler(Juntar(teste_cnab::LinhasRetornoSicoob240({TituloRetornoSicoob{}}, cnpj, conta))); });
    };
    EXPECT_EQ(ler(QStringLiteral("11444777000161"), QStringLiteral("00012345")), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    EXPECT_EQ(ler(QStringLiteral("11222333000181"), QStringLiteral("00099999")),
              QStringLiteral("Conta do arquivo 000999996 inválida, config 000123456"));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    boleto.Cedente().setAgencia(QStringLiteral("4000"));
    EXPECT_EQ(ler(QStringLiteral("11222333000181"), QStringLiteral("00012345")),
              QStringLiteral("Agencia do arquivo 03069 inválida, config 4000"));

    // Taken from the file, a different account is accepted.
    boleto.LeCedenteRetorno = true;
    EXPECT_EQ(ler(QStringLiteral("11222333000181"), QStringLiteral("00099999")), QStringLiteral("(sem erro)"));
    const TVorqCedente& c = boleto.Cedente();
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(c.Nome, QStringLiteral("ZELMORA COMERCIO LTDA"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("3069"));
    EXPECT_EQ(c.AgenciaDigito, QStringLiteral("0"));
    EXPECT_EQ(c.Conta(), QStringLiteral("00099999"));
    EXPECT_EQ(c.ContaDigito, QStringLiteral("6"));
    EXPECT_EQ(c.CodigoCedente, QStringLiteral("000999996"));
    EXPECT_EQ(c.TipoInscricao(), pJuridica);
}

TEST_F(SicoobRetorno, Cnab240RecusasDeBancoELinha)
{
    boleto.NomeArqRetorno = QStringLiteral("ret240.txt");
    QStringList linhas = teste_cnab::LinhasRetornoSicoob240({TituloRetornoSicoob{}});
    QStringList outro = linhas;
    outro[0].replace(0, 3, QStringLiteral("237"));
    EXPECT_EQ(Erro([&] { Banco().LerRetorno240(outro); }), QStringLiteral("ret240.txtnão é um arquivo de retorno do SICOOB"));
    // Through the component a file of another bank is refused before the layout reads it.
    EXPECT_EQ(Erro([&] { Ler(Juntar(outro)); }), QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));

    linhas[3].replace(20, 1, QStringLiteral("-"));
    EXPECT_TRUE(Erro([&] { Ler(Juntar(linhas)); }).startsWith(QStringLiteral("Linha 4, campo juros")));
    linhas = teste_cnab::LinhasRetornoSicoob240(
        {TituloRetornoSicoob{}}, QStringLiteral("11222333000181"), QStringLiteral("00012345"),
        {LinhaFixa(240).Em(1, QStringLiteral("7560001300003W 03")).Em(29, QStringLiteral("x1")).Texto()});
    EXPECT_TRUE(Erro([&] { Ler(Juntar(linhas)); }).startsWith(QStringLiteral("Linha 5, campo motivo")));
}

} // namespace
