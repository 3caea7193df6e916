// Bradesco slip fields: nosso-número check digit, printed fields, bar code (checked by the
// independent validator), and the occurrence and reason tables.
#include <gtest/gtest.h>

#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "validador_boleto.h"

using namespace vorq;

namespace {

struct Bradesco : ::testing::Test {
    TVorqBoleto boleto;
    void SetUp() override
    {
        boleto.Banco().setTipoCobranca(cobBradesco);
        boleto.Cedente().Nome = QStringLiteral("Zelmora Comercio Ltda");
        boleto.Cedente().setAgencia(QStringLiteral("1234"));
        boleto.Cedente().AgenciaDigito = QStringLiteral("5");
        boleto.Cedente().setConta(QStringLiteral("12345"));
        boleto.Cedente().ContaDigito = QStringLiteral("6");
    }
    TVorqTitulo& Titulo(const QString& carteira, const QString& nosso)
    {
        TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setNossoNumero(nosso);
        return t;
    }
    TVorqBancoClass& banco() { return boleto.Banco().BancoClass(); }
};

TEST_F(Bradesco, DigitoDoNossoNumero)
{
    struct Caso {
        const char* nosso;
        const char* digito;
    };
    // 09 + 00000000001: 1x2 + 9x7 = 65, remainder 10 -> 1; remainder 1 -> P; remainder 0 -> 0.
    const Caso casos[] = {{"00000000001", "1"}, {"00000000002", "P"}, {"00000000007", "0"}, {"00000001234", "6"}};
    for (const auto& c : casos)
        EXPECT_EQ(banco().CalcularDigitoVerificador(Titulo(QStringLiteral("09"), QLatin1String(c.nosso))),
                  QLatin1String(c.digito))
            << c.nosso;
}

TEST_F(Bradesco, CamposImpressos)
{
    EXPECT_EQ(boleto.Banco().Numero(), 237);
    EXPECT_EQ(boleto.Cedente().Conta(), QStringLiteral("0012345"));
    const TVorqTitulo& t = Titulo(QStringLiteral("9"), QStringLiteral("1234"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("09"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00000001234"));
    EXPECT_EQ(banco().MontarCampoNossoNumero(t), QStringLiteral("09/00000001234-6"));
    EXPECT_EQ(banco().MontarCampoCodigoCedente(t), QStringLiteral("1234-5/0012345-6"));
}

TEST_F(Bradesco, CodigoDeBarrasELinhaDigitavelAceitosPeloValidador)
{
    TVorqTitulo& t = Titulo(QStringLiteral("09"), QStringLiteral("00000001234"));
    t.setVencimento(QDate(2025, 3, 25)); // factor 1031
    t.ValorDocumento = 1234.56;
    const QString codigo = banco().MontarCodigoBarras(t);
    ASSERT_EQ(codigo.size(), 44);
    // Bank, currency, factor, value, then the free field: agency, portfolio, nosso número, account, 0.
    EXPECT_EQ(codigo.left(4), QStringLiteral("2379"));
    EXPECT_EQ(codigo.mid(5), QStringLiteral("1031") + QStringLiteral("0000123456") + QStringLiteral("1234") +
                                 QStringLiteral("09") + QStringLiteral("00000001234") + QStringLiteral("0012345") +
                                 QStringLiteral("0"));
    const QString linha = boleto.Banco().MontarLinhaDigitavel(codigo, t);
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(linha.toStdString()), codigo.toStdString()) << linha.toStdString();

    // Many slips, each line accepted by the independent validator.
    for (int i = 1; i <= 300; ++i) {
        TVorqTitulo& x = Titulo(QStringLiteral("09"), QString::number(i * 7919));
        x.setVencimento(QDate(2024, 1, 1).addDays(i * 13));
        x.ValorDocumento = i * 3.17;
        const QString c = banco().MontarCodigoBarras(x);
        EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(banco().MontarLinhaDigitavel(c, x).toStdString()), c.toStdString());
    }

    // Without due date the factor is 0000.
    TVorqTitulo& semData = Titulo(QStringLiteral("09"), QStringLiteral("1"));
    semData.ValorDocumento = 10;
    EXPECT_EQ(banco().MontarCodigoBarras(semData).mid(5, 4), QStringLiteral("0000"));
}

TEST_F(Bradesco, CodigoDeBarrasImpossivelERecusado)
{
    // A letter in the account would give a code no bank reads: no slip rather than a bad one.
    boleto.Cedente().setConta(QStringLiteral("12-34"));
    TVorqTitulo& t = Titulo(QStringLiteral("09"), QStringLiteral("1"));
    t.ValorDocumento = 10;
    EXPECT_THROW(banco().MontarCodigoBarras(t), EVorqBoleto);
}

TEST_F(Bradesco, TabelasDeOcorrenciaPorLayout)
{
    boleto.LayoutRemessa = c400;
    EXPECT_EQ(banco().CodOcorrenciaToTipo(15), toRetornoLiquidadoEmCartorio);
    EXPECT_EQ(banco().CodOcorrenciaToTipo(6), toRetornoLiquidado);
    EXPECT_EQ(banco().CodOcorrenciaToTipo(99), toRetornoOutrasOcorrencias);
    EXPECT_EQ(banco().TipoOcorrenciaToDescricao(toRetornoRecebimentoInstrucaoSustarProtesto),
              QStringLiteral("20-Confirmação Recebimento Instrução Sustação de Protesto"));
    EXPECT_EQ(banco().TipoOcorrenciaToDescricao(toRetornoLiquidadoParcialmente), QStringLiteral("02-Entrada Confirmada"));

    boleto.LayoutRemessa = c240;
    EXPECT_EQ(banco().CodOcorrenciaToTipo(15), toRetornoBaixadoFrancoPagamento);
    EXPECT_EQ(banco().CodOcorrenciaToTipo(99), toRetornoOutrasOcorrencias);
    EXPECT_EQ(banco().TipoOCorrenciaToCod(toRetornoRecebimentoInstrucaoSustarProtesto), QStringLiteral("46"));
    EXPECT_EQ(banco().TipoOcorrenciaToDescricao(toRetornoRecebimentoInstrucaoSustarProtesto),
              QStringLiteral("46-Instrução para Cancelar Protesto Confirmada"));

    EXPECT_EQ(banco().CodOcorrenciaToTipoRemessa(9), toRemessaProtestar);
    EXPECT_EQ(banco().CodOcorrenciaToTipoRemessa(1), toRemessaRegistrar);
}

TEST_F(Bradesco, MotivosPorOcorrencia)
{
    EXPECT_EQ(banco().CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, 77),
              QStringLiteral("70-Transferencia para desconto nao permitido para a carteira"));
    EXPECT_EQ(banco().CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 0), QStringLiteral("00-Titulo pago com dinheiro"));
    EXPECT_EQ(banco().CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 3), QStringLiteral("03 - Outros Motivos"));
    EXPECT_EQ(banco().CodMotivoRejeicaoToDescricao(toRetornoProtestado, 3), QStringLiteral("03 - Outros Motivos"));
    EXPECT_EQ(banco().CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 110),
              QStringLiteral("110-Tarifa reg/pagto Bradesco Expresso"));
    EXPECT_EQ(banco().CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 123), QStringLiteral("12 - Outros Motivos"));
}

} // namespace
