// Banrisul: the ASBACE key digits, the printed fields, the bar code (checked by the independent
// validator) and the occurrence and reason tables of both layouts.
#include <gtest/gtest.h>

#include "bank_slips/banks/banrisul/vorq_banco_banrisul.h"
#include "banrisul_fixture.h"
#include "validador_boleto.h"

using namespace vorq;

namespace {

TEST(BanrisulLayout, DigitosDaChaveAsbace)
{
    const std::pair<const char*, const char*> casos[] = {
        {"00000001", "83"},
        {"12345678", "25"},
        {"00000016", "78"}, // modulo 11 leaves 1: the first digit goes from 6 to 7
        {"00000000", "00"},
    };
    for (const auto& [chave, digitos] : casos)
        EXPECT_EQ(TVorqBanrisul::CalculaDigitosChaveASBACE(QLatin1String(chave)), QLatin1String(digitos)) << chave;
}

TEST(BanrisulLayout, DadosDoBanco)
{
    teste_cnab::BoletoBanrisul b;
    TVorqBancoClass& banco = b.Banco();
    EXPECT_EQ(banco.Numero(), 41);
    EXPECT_EQ(banco.Digito(), 8);
    EXPECT_EQ(banco.Nome(), QStringLiteral("Banrisul"));
    EXPECT_EQ(banco.TamanhoMaximoNossoNum(), 8);
    EXPECT_EQ(banco.CodigosMoraAceitos(), QStringLiteral("01"));
    ASSERT_EQ(banco.OrientacoesBanco().size(), 1);
    EXPECT_EQ(banco.OrientacoesBanco().first(),
              QStringLiteral("SAC       BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200"));
}

TEST(BanrisulLayout, CamposImpressos)
{
    teste_cnab::BoletoBanrisul b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"), 10);
    EXPECT_EQ(b.Banco().MontarCampoNossoNumero(t), QStringLiteral("00000001.83"));
    EXPECT_EQ(b.Banco().MontarCampoCodigoCedente(t), QStringLiteral("1234-5/123456.7.89"));
}

TEST(BanrisulLayout, CodigoDeBarrasELinhaDigitavel)
{
    teste_cnab::BoletoBanrisul b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"), 1234.56);
    for (TVorqResponEmissao emissao : {tbCliEmite, tbBancoEmite}) {
        b.boleto.Cedente().ResponEmissao = emissao;
        const QString codigo = b.Banco().MontarCodigoBarras(t);
        ASSERT_EQ(codigo.size(), 44);
        const QString livre = QLatin1String(emissao == tbCliEmite ? "2" : "1") + QStringLiteral("11234123456700000001") +
                              QStringLiteral("40");
        EXPECT_EQ(codigo.left(4), QStringLiteral("0419"));
        EXPECT_EQ(codigo.mid(5, 4), b.Banco().FatorVencimento(QDate(2025, 4, 10)));
        EXPECT_EQ(codigo.mid(9, 10), QStringLiteral("0000123456"));
        EXPECT_EQ(codigo.mid(19), livre + TVorqBanrisul::CalculaDigitosChaveASBACE(livre));
        const QString linha = b.Banco().MontarLinhaDigitavel(codigo, t);
        EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(linha.toStdString()), codigo.toStdString()) << linha.toStdString();
    }
    // Every nosso número of a range gives a bar code the validator accepts.
    for (int n = 1; n <= 40; ++n) {
        t.setNossoNumero(QString::number(n * 7919));
        const QString codigo = b.Banco().MontarCodigoBarras(t);
        EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(b.Banco().MontarLinhaDigitavel(codigo, t).toStdString()),
                  codigo.toStdString());
    }
}

TEST(BanrisulLayout, OcorrenciasPorLayout)
{
    teste_cnab::BoletoBanrisul b;
    TVorqBancoClass& banco = b.Banco();
    struct Caso {
        TVorqLayoutRemessa layout;
        int codigo;
        TVorqTipoOcorrencia tipo;
        const char* texto;
    };
    const Caso casos[] = {
        {c400, 2, toRetornoRegistroConfirmado, "02–Confirmação de entrada"},
        {c240, 2, toRetornoRegistroConfirmado, "02–Entrada Confirmada"},
        {c400, 6, toRetornoLiquidado, "06-Liquidação Normal"},
        {c240, 6, toRetornoLiquidado, "06–Liquidação"},
        {c240, 9, toRetornoBaixado, "09–Baixa"},
        {c400, 15, toRetornoLiquidadoEmCartorio, "15-Pagamento em Cartório"},
        {c240, 15, toRetornoProtestoImediatoFalencia, "15–Confirmação de Protesto Imediato por Falencia"},
        {c400, 16, toRetornoDadosAlterados, "16-Alteração de Dados"},
        {c240, 27, toRetornoDadosAlterados, "27–Confirmação do Pedido de Alteração de Outros Dados"},
        {c400, 46, toRetornoDebitoTarifas, "46-Fornecimento de Formulário Pré-Impresso"},
        {c240, 28, toRetornoDebitoTarifas, "28–Débito de Tarifas/Custo"},
        {c400, 69, toRetornoCancelamentoDadosRateio, "69-Cancelamento dos Dados do Rateio"},
        {c240, 23, toRetornoEntradaEmCartorio, "23–Remessa a Cartório"},
    };
    for (const auto& c : casos) {
        b.boleto.LayoutRemessa = c.layout;
        EXPECT_EQ(banco.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(banco.TipoOCorrenciaToCod(c.tipo), QStringLiteral("%1").arg(c.codigo, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(banco.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto)) << c.codigo;
    }
    // A code of the other layout only, or of none, is "other occurrences"; a type in no table of
    // the layout is described by that layout's code 02.
    b.boleto.LayoutRemessa = c400;
    EXPECT_EQ(banco.CodOcorrenciaToTipo(9), toRetornoOutrasOcorrencias);
    EXPECT_EQ(banco.CodOcorrenciaToTipo(99), toRetornoOutrasOcorrencias);
    EXPECT_EQ(banco.TipoOCorrenciaToCod(toRetornoBaixado), QStringLiteral("02"));
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoBaixado), QStringLiteral("02–Confirmação de entrada"));
    b.boleto.LayoutRemessa = c240;
    EXPECT_EQ(banco.CodOcorrenciaToTipo(46), toRetornoOutrasOcorrencias);
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QStringLiteral("02–Entrada Confirmada"));
}

TEST(BanrisulLayout, MotivosDeRejeicao)
{
    teste_cnab::BoletoBanrisul b;
    TVorqBancoClass& banco = b.Banco();
    struct Caso {
        TVorqTipoOcorrencia tipo;
        const char* motivo;
        const char* texto;
    };
    const Caso casos[] = {
        {toRetornoBaixado, "AA", "Baixa por pagamento"},
        {toRetornoBaixado, "XY", "00 - Outros Motivos"},
        {toRetornoBaixado, "10", "Comandado cliente Arquivo"},
        {toRetornoDebitoTarifas, "AA", "Tarifa de formulário Pré-Impresso"},
        {toRetornoDebitoTarifas, "06", "Tarifa de outras ocorrências(Registro/Liquidação)"},
        {toRetornoLiquidadoAposBaixaOuNaoRegistro, "04", "Compensação Eletrônica"},
        {toRetornoRegistroConfirmado, "A4", "Sacado DDA"},
        {toRetornoRegistroConfirmado, "07", "07 - Outros Motivos"},
        {toRetornoTituloEmSer, "97", "Título em cartório"},
        {toRetornoRegistroRecusado, "01", "01-Código do Banco inválido"},
        {toRetornoRegistroRecusado, "86", "86-Seu número inválido (para retorno de alteração)"},
        {toRetornoRegistroRecusado, "03", "03 - Outros Motivos"},
        {toRetornoLiquidado, "09", "09 - Outros Motivos"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(c.tipo, QLatin1String(c.motivo)), QString::fromUtf8(c.texto))
            << c.motivo;
}

} // namespace
