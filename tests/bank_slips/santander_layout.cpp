// Santander slip fields, bar code and code tables.
#include "santander_fixture.h"

#include "bank_slips/banks/santander/vorq_banco_santander.h"
#include "validador_boleto.h"

using namespace vorq;
using namespace teste_santander;

namespace {

using SantanderLayout = Santander;

TEST_F(SantanderLayout, NossoNumeroDigitoEBarras)
{
    TVorqTitulo& t = Titulo(QStringLiteral("NF1"), QStringLiteral("1"), 150.75);
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000000000001"));
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), QStringLiteral("9"));
    EXPECT_EQ(Banco().MontarCampoNossoNumero(t), QStringLiteral("000000000001 9"));
    EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), QStringLiteral("1234-5/1234567"));

    const QString barras = Banco().MontarCodigoBarras(t);
    ASSERT_EQ(barras.size(), 44);
    EXPECT_EQ(barras.left(4), QStringLiteral("0339"));
    EXPECT_EQ(barras.mid(5, 4), Banco().FatorVencimento(QDate(2025, 4, 10)));
    EXPECT_EQ(barras.mid(9, 10), QStringLiteral("0000015075"));
    EXPECT_EQ(barras.mid(19, 1), QStringLiteral("9"));
    EXPECT_EQ(barras.mid(20, 7), QStringLiteral("1234567"));
    EXPECT_EQ(barras.mid(27, 13), QStringLiteral("0000000000019")); // positions 28-40
    EXPECT_EQ(barras.mid(40, 4), QStringLiteral("0101"));
    const QString linha = Banco().MontarLinhaDigitavel(barras, t);
    EXPECT_EQ(QString::fromStdString(teste_cnab::ValidarLinhaDigitavel(linha.toStdString())), barras);

    // More nosso números and values: every line passes the independent validator.
    for (const char* nosso : {"2", "999999999999", "123456789012"}) {
        t.setNossoNumero(QLatin1String(nosso));
        t.ValorDocumento = 98765.43;
        const QString b = Banco().MontarCodigoBarras(t);
        EXPECT_EQ(QString::fromStdString(teste_cnab::ValidarLinhaDigitavel(Banco().MontarLinhaDigitavel(b, t).toStdString())), b)
            << nosso;
    }
}

TEST_F(SantanderLayout, CarteiraImpressaFicaNoTitulo)
{
    const struct {
        const char* carteira;
        const char* impressa;
    } casos[] = {{"4", "102"}, {"5", "101"}, {"6", "201"}, {"101", "101"}, {"7", "007"}};
    for (const auto& c : casos) {
        TVorqTitulo& t = Titulo(QStringLiteral("NF"), QStringLiteral("1"), 1);
        t.setCarteira(QLatin1String(c.carteira));
        Banco().MontarCampoNossoNumero(t);
        EXPECT_EQ(t.Carteira(), QLatin1String(c.impressa)) << c.carteira;
    }
}

TEST_F(SantanderLayout, CodigoDeBarrasRecusaCedenteComLetras)
{
    TVorqTitulo& t = Titulo(QStringLiteral("NF1"), QStringLiteral("1"), 10);
    boleto.Cedente().CodigoCedente = QStringLiteral("12A4567");
    EXPECT_THROW(Banco().MontarCodigoBarras(t), EVorqBoleto);
}

TEST_F(SantanderLayout, OcorrenciasPorLayout)
{
    struct Caso {
        TVorqLayoutRemessa layout;
        int codigo;
        TVorqTipoOcorrencia tipo;
        const char* descricao;
    };
    const Caso casos[] = {
        {c240, 17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liq. Após Baixa/Liq.Tít. não Registrado"},
        {c400, 17, toRetornoLiquidadoEmCartorio, "17-Liquidado em Cartório"},
        {c240, 24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório/Manutenção em Carteira"},
        {c400, 24, toRetornoCustasCartorio, "24-Custas de Cartório"},
        {c240, 25, toRetornoProtestado, "25-Protestado e Baixado"},
        {c400, 25, toRetornoRecebimentoInstrucaoProtestar, "25-Protestar Título"},
        {c240, 26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
        {c400, 26, toRetornoRecebimentoInstrucaoSustarProtesto, "26-Sustar Protesto"},
        {c400, 1, toRetornoTituloNaoExiste, "01-Título Não Existe"},
        {c240, 6, toRetornoLiquidado, "06-Liquidação"},
        {c400, 38, toRetornoRecebimentoInstrucaoNaoProtestar, "38-Recebimento da Instrução Não Protestar"},
        {c240, 51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido Pelo Sacado"},
        {c400, 35, toRetornoTituloDDAReconhecidoPagador, "35-Título DDA Reconhecido Pelo Sacado"},
        {c400, 37, toRetornoTituloDDARecusadoCIP, "37-Título DDA Recusado Pela CIP"},
    };
    for (const Caso& c : casos) {
        boleto.LayoutRemessa = c.layout;
        EXPECT_EQ(Banco().CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(Banco().TipoOCorrenciaToCod(c.tipo), QStringLiteral("%1").arg(c.codigo, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(Banco().TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.descricao));
    }
    // Under CNAB 400 the protest type keeps the shared code; under CNAB 240 the layout row wins.
    boleto.LayoutRemessa = c400;
    EXPECT_EQ(Banco().TipoOCorrenciaToCod(toRetornoProtestado), QStringLiteral("15"));
    EXPECT_EQ(Banco().CodOcorrenciaToTipo(99), toRetornoOutrasOcorrencias);
    EXPECT_EQ(Banco().CodOcorrenciaToTipo(51), toRetornoOutrasOcorrencias);
    EXPECT_EQ(Banco().TipoOCorrenciaToCod(toRetornoBaixaSimples), QStringLiteral("02"));
    EXPECT_EQ(Banco().TipoOcorrenciaToDescricao(toRetornoBaixaSimples), QStringLiteral("02-Entrada Tít.Confirmada"));
}

TEST_F(SantanderLayout, MotivosDeRejeicao)
{
    const struct {
        int codigo;
        const char* texto;
    } casos[] = {
        {1, "001-NOSSO NUMERO NAO NUMERICO"},
        {13, "013-VALOR DO TITULO NAO NUMERICO"},
        {99, "099-REGISTRO DUPLICADO NO MOVIMENTO DIÁRIO"},
        {170, "170-FORMA DE CADASTRAMENTO 2 INV.P.CART.5"},
        {261, "261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"},
        {23, "023 - Outros Motivos"},
        {125, "125 - Outros Motivos"},
        {0, "000 - Outros Motivos"},
        {262, "262 - Outros Motivos"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Banco().CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, c.codigo), QString::fromUtf8(c.texto));
}

TEST(SantanderRemessa, CodigosDeOcorrenciaPorLayout)
{
    const struct {
        TVorqTipoOcorrencia tipo;
        const char* c400;
        const char* c240;
    } casos[] = {
        {toRemessaBaixar, "02", "02"}, {toRemessaConcederAbatimento, "04", "04"}, {toRemessaCancelarAbatimento, "05", "05"},
        {toRemessaConcederDesconto, "01", "10"}, {toRemessaCancelarDesconto, "01", "11"},
        {toRemessaAlterarVencimento, "06", "06"}, {toRemessaProtestar, "09", "09"},
        {toRemessaCancelarInstrucaoProtesto, "18", "18"}, {toRemessaAlterarNumeroControle, "08", "08"},
        {toRemessaAlterarControleParticipante, "07", "07"}, {toRemessaNaoProtestar, "98", "98"},
        {toRemessaRegistrar, "01", "01"}, {toRemessaSustarProtesto, "01", "01"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TVorqBancoSantander::CodigoOcorrenciaRemessa(c.tipo, c400), QLatin1String(c.c400)) << c.tipo;
        EXPECT_EQ(TVorqBancoSantander::CodigoOcorrenciaRemessa(c.tipo, c240), QLatin1String(c.c240)) << c.tipo;
    }
}

} // namespace
