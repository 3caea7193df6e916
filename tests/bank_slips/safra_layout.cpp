// Banco Safra: title check digit, printed fields, bar code (independent validator) and the
// occurrence and rejection tables.
#include <gtest/gtest.h>

#include "safra_fixture.h"
#include "validador_boleto.h"

using namespace vorq;

namespace {

TEST(SafraLayout, DigitoVerificadorPelosRestos)
{
    teste_cnab::BoletoSafra b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"), 10);
    const std::pair<const char*, const char*> casos[] = {
        {"14", "1"}, // remainder 0
        {"6", "0"},  // remainder 1
        {"1", "9"},  // remainder 2
        {"5", "1"},  // remainder 10
        {"7", "8"},  // remainder 3
    };
    for (const auto& [nosso, digito] : casos) {
        t.setNossoNumero(QLatin1String(nosso));
        EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), QLatin1String(digito)) << nosso;
    }
    t.setNossoNumero(QStringLiteral("14"));
    EXPECT_EQ(b.Banco().MontarCampoNossoNumero(t), QStringLiteral("000000014-1"));
}

TEST(SafraLayout, DadosECamposImpressos)
{
    teste_cnab::BoletoSafra b;
    EXPECT_EQ(b.Banco().Numero(), 422);
    EXPECT_EQ(b.Banco().Digito(), 7);
    EXPECT_EQ(b.Banco().Nome(), QStringLiteral("Banco Safra"));
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 9);
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"), 10);
    // The code's five digits and its check digit; a longer code is refused, never cut to six.
    EXPECT_EQ(teste_cnab::MensagemDoErro([&] { b.Banco().MontarCampoCodigoCedente(t); }),
              QStringLiteral("Campo código do cedente: \"123456789\" não cabe em 6 posições e não pode ser cortado."));
    b.boleto.Cedente().CodigoCedente = QStringLiteral("123456");
    EXPECT_EQ(b.Banco().MontarCampoCodigoCedente(t), QStringLiteral("01234/12345-6"));
}

TEST(SafraLayout, CodigoDeBarrasELinhaDigitavel)
{
    teste_cnab::BoletoSafra b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"), 1234.56);
    const QString codigo = b.Banco().MontarCodigoBarras(t);
    ASSERT_EQ(codigo.size(), 44);
    EXPECT_EQ(codigo.left(4), QStringLiteral("4229"));
    EXPECT_EQ(codigo.mid(5, 4), b.Banco().FatorVencimento(QDate(2025, 4, 10)));
    EXPECT_EQ(codigo.mid(9, 10), QStringLiteral("0000123456"));
    EXPECT_EQ(codigo.mid(19), QStringLiteral("7123451234567890000000012"));
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(b.Banco().MontarLinhaDigitavel(codigo, t).toStdString()),
              codigo.toStdString());

    // An account with letters cannot be put into a bar code: refused, not written.
    b.boleto.Cedente().ContaDigito = QStringLiteral("X");
    EXPECT_THROW(b.Banco().MontarCodigoBarras(t), EVorqBoleto);
}

TEST(SafraLayout, Ocorrencias)
{
    teste_cnab::BoletoSafra b;
    TVorqBancoClass& banco = b.Banco();
    struct Caso {
        int codigo;
        TVorqTipoOcorrencia tipo;
        const char* texto;
    };
    const Caso casos[] = {
        {2, toRetornoRegistroConfirmado, "02-ENTRADA CONFIRMADA"},
        {6, toRetornoLiquidado, "06-LIQUIDAÇÃO NORMAL"},
        {16, toRetornoBaixadoFrancoPagamento, "16-BAIXADO POR ENTREGA FRANCO DE PAGAMENTO"},
        {45, toRetornoDebitoDiretoNaoAutorizado, "45-NÃO ACEITE DO TÍTULO DDA PELO SACADO"},
        {77, toRetornoRecebimentoInstrucaoAlterarJuros, "77-ALT. INSTR. COBR. - JUROS"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(banco.CodOcorrenciaToTipo(c.codigo), c.tipo);
        EXPECT_EQ(banco.TipoOCorrenciaToCod(c.tipo), QStringLiteral("%1").arg(c.codigo, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(banco.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto));
    }
    EXPECT_EQ(banco.CodOcorrenciaToTipo(8), toRetornoOutrasOcorrencias);
    EXPECT_EQ(banco.TipoOCorrenciaToCod(toRetornoBaixado), QStringLiteral("02"));
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QStringLiteral("02-ENTRADA CONFIRMADA"));
}

TEST(SafraLayout, MotivosDeRejeicao)
{
    teste_cnab::BoletoSafra b;
    TVorqBancoClass& banco = b.Banco();
    const std::pair<int, const char*> casos[] = {
        {1, "001-MOEDA INVÁLIDA"},
        {12, "012-CEP DE CIDADE INEXISTENTE"},
        {13, "013 - CEP FORA DE FAIXA DA CIDADE"},
        {50, "050 - ABATIMENTO COM VALOR PARA OPERAÇÃO \"01\" (Entrada de Título)"},
        {99, "099 - INCLUSÃO DE TERCEIRA MOEDA INVÁLIDA"},
        {115, "115 - ESPÉCIE DOC INVÁLIDO PARA MODAL/RAMO DE ATIVIDADE (RESERVADO CTO)"},
        {100, "100 - Outros Motivos"},
        {0, "000 - Outros Motivos"},
    };
    for (const auto& [codigo, texto] : casos)
        EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, codigo), QString::fromUtf8(texto)) << codigo;
    EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 13), QString());
}

} // namespace
