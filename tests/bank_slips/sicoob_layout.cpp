// SICOOB slip fields: the title check digit, the printed fields, the bar code (checked by the
// independent validator, due-date factor restarting at 1000), the portfolio check and the
// occurrence and reason tables.
#include <gtest/gtest.h>

#include "sicoob_fixture.h"
#include "validador_boleto.h"

using namespace vorq;

namespace {

// Checks the SICOOB bank rules on the shared slip of the fixture: a test changes the beneficiary
// or a title, asks Banco() for a digit, a field, a bar code or a table entry, and compares the
// answer with a fixed value. Titulo() hands back a title by reference, so values set on it
// afterwards reach the bank calls. Google Test builds a new fixture for each test, which keeps an
// agency, code or modality set in one test out of the next. Bar codes are also turned into the
// typed line and back, and the two have to agree.
struct SicoobLayout : ::testing::Test, teste_cnab::BoletoSicoob {};

// Conta() is expected with eight digits, the width that TamanhoConta gives. CodigosMoraAceitos is
// a run of one-character codes, so "012" stands for the codes 0, 1 and 2.
TEST_F(SicoobLayout, DadosDoBanco)
{
    EXPECT_EQ(boleto.Banco().Numero(), 756);
    EXPECT_EQ(boleto.Banco().Digito(), 0);
    EXPECT_EQ(boleto.Banco().Nome(), QStringLiteral("SICOOB"));
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 7);
    EXPECT_EQ(boleto.Banco().TamanhoCarteira(), 1);
    EXPECT_EQ(boleto.Banco().TamanhoConta(), 8);
    EXPECT_EQ(boleto.Banco().TamanhoAgencia(), 4);
    EXPECT_EQ(boleto.Banco().CodigosMoraAceitos(), QStringLiteral("012"));
    EXPECT_EQ(boleto.Cedente().Conta(), QStringLiteral("00012345"));
}

// The digit covers the agency and the beneficiary code as well as the title's own number, so
// changing either of them changes the digit of a number that stays the same.
TEST_F(SicoobLayout, DigitoDoNossoNumero)
{
    struct Caso {
        const char* agencia;
        const char* codigo;
        const char* nosso;
        const char* digito;
    };
    // Key agency(4) + code(10) + nosso(7), weights 3197...: 0001/123/1 sums 26 -> 11 - 4 = 7;
    // 3069/12345/1 sums 186 -> 1; sums 44 and 45 leave remainders 0 and 1, both giving 0.
    const Caso casos[] = {
        {"0001", "123", "1", "7"}, {"3069", "12345", "1", "1"}, {"0001", "123", "7", "0"}, {"0001", "123", "15", "0"},
    };
    // Agency 0001 gives 1 x 7 and code 123 gives 1 x 7 + 2 x 3 + 3 x 1, together 23. Nosso 7 adds
    // 7 x 3 and reaches 44, nosso 15 adds 1 x 7 + 5 x 3 and reaches 45. For 3069/12345/1 the sum
    // 186 leaves remainder 10, and 11 - 10 = 1.
    for (const auto& c : casos) {
        boleto.Cedente().setAgencia(QLatin1String(c.agencia));
        boleto.Cedente().CodigoCedente = QLatin1String(c.codigo);
        const TVorqTitulo& t = Titulo(QLatin1String(c.nosso));
        EXPECT_EQ(Banco().CalcularDigitoVerificador(t), QLatin1String(c.digito)) << c.agencia << "/" << c.nosso;
    }
}

// The title stores its number padded to seven digits and without the check digit, which the bank
// adds after a hyphen. The beneficiary code is printed as it was set, 123, although the bar code
// pads it to seven digits.
TEST_F(SicoobLayout, CamposImpressos)
{
    boleto.Cedente().setAgencia(QStringLiteral("0001"));
    boleto.Cedente().CodigoCedente = QStringLiteral("123");
    const TVorqTitulo& t = Titulo(QStringLiteral("1"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000001"));
    EXPECT_EQ(Banco().MontarCampoNossoNumero(t), QStringLiteral("0000001-7"));
    EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), QStringLiteral("0001/123"));
    EXPECT_EQ(Banco().LocalPagamentoPadrao(), QStringLiteral("Pagar preferencialmente nas agencias do SICOOB"));
}

TEST_F(SicoobLayout, CodigoDeBarrasConformeOLayout)
{
    TVorqTitulo& t = Titulo(QStringLiteral("1"), 1234.56);
    // 22 February 2025 has factor 1000, and 25 March comes 31 days later.
    t.setVencimento(QDate(2025, 3, 25)); // factor 1031
    // The fifth digit is a modulo 11 over the other 43, with weights 2 to 9 repeating from the
    // right. Here the sum is 502, the remainder is 7 and the digit is 11 - 7 = 4, so a change in
    // one field normally changes this digit too.
    const QString codigo = Banco().MontarCodigoBarras(t);
    // 756 9 DV factor value, portfolio 1, agency 3069, modality 01, code 0012345, nosso + digit
    // 00000011, instalment 001 (Parcela 0 counts as 1).
    EXPECT_EQ(codigo, QStringLiteral("75694103100001234561306901001234500000011001"));
    // The validator gets nothing but the typed line and has to give back the same 44 digits.
    const QString linha = Banco().MontarLinhaDigitavel(codigo, t);
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(linha.toStdString()), codigo.toStdString()) << linha.toStdString();

    t.setParcela(12);
    EXPECT_TRUE(Banco().MontarCodigoBarras(t).endsWith(QStringLiteral("012")));
    t.setCarteira(QStringLiteral("3"));
    // Index 19 counts from zero: bank, currency, check digit, factor and value take 3 + 1 + 1 + 4
    // + 10 = 19 digits, and the portfolio comes right after them.
    EXPECT_EQ(Banco().MontarCodigoBarras(t).mid(19, 1), QStringLiteral("3"));
}

// The four-digit factor reaches 9999 on 21 February 2025 and goes on with 1000 the next day. The
// dates on both sides of the restart are tested together, since an error of one day would show
// there first.
TEST_F(SicoobLayout, FatorDeVencimentoRecomecaEm1000)
{
    boleto.Cedente().setAgencia(QStringLiteral("0001"));
    boleto.Cedente().CodigoCedente = QStringLiteral("123");
    struct Caso {
        QDate vencimento;
        // A null code means that just the factor is compared, against 9999.
        const char* codigo;
    };
    // From 22 to 23 February the factor grows by one. Its last digit has weight 5 in the modulo 11
    // sum, so the remainder goes from 10 to 4 and the check digit from 1 to 7.
    const Caso casos[] = {
        {QDate(2025, 2, 21), nullptr},
        {QDate(2025, 2, 22), "75691100000000010001000101000012300000017002"},
        {QDate(2025, 2, 23), "75697100100000010001000101000012300000017002"},
    };
    for (const auto& c : casos) {
        TVorqTitulo& t = Titulo(QStringLiteral("1"), 10.00);
        t.setParcela(2);
        t.setVencimento(c.vencimento);
        const QString codigo = Banco().MontarCodigoBarras(t);
        if (c.codigo)
            EXPECT_EQ(codigo, QLatin1String(c.codigo));
        else
            EXPECT_EQ(codigo.mid(5, 4), QStringLiteral("9999"));
        EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(Banco().MontarLinhaDigitavel(codigo, t).toStdString()),
                  codigo.toStdString());
    }
}

// Walks through many mixes of number, portfolio, instalment, date and value. The exact digits are
// pinned in the tests above; here the length and the round trip through the typed line are what
// count.
TEST_F(SicoobLayout, MuitosBoletosAceitosPeloValidador)
{
    for (int i = 1; i <= 300; ++i) {
        // The largest product is 300 x 7919 = 2375700, so the numbers stay within seven digits and
        // none repeats.
        TVorqTitulo& t = Titulo(QString::number(i * 7919 % 10000000));
        t.setCarteira(i % 2 ? QStringLiteral("1") : QStringLiteral("3"));
        // Runs from 0 to 12, which brings in the zero that the bar code writes as instalment 001.
        t.setParcela(i % 13);
        // Steps of 13 days cross the factor's restart: i = 32 falls on 20 February 2025 with
        // factor 9998, i = 33 on 5 March with factor 1011.
        t.setVencimento(QDate(2024, 1, 1).addDays(i * 13));
        t.ValorDocumento = i * 3.17;
        const QString c = Banco().MontarCodigoBarras(t);
        // ASSERT ends the test here, because a code of another length has no typed line worth
        // comparing.
        ASSERT_EQ(c.size(), 44);
        EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(Banco().MontarLinhaDigitavel(c, t).toStdString()), c.toStdString());
    }
}

// The empty portfolio is refused like an unknown one; no default is put in its place.
TEST_F(SicoobLayout, CarteiraForaDe1E3NaoMontaOBoleto)
{
    for (const char* carteira : {"2", "9", "A", ""}) {
        TVorqTitulo& t = Titulo(QStringLiteral("1"));
        t.setCarteira(QLatin1String(carteira));
        try {
            Banco().MontarCodigoBarras(t);
            // ADD_FAILURE does not stop the loop, so the remaining portfolios are still tried and
            // the message tells which one got through.
            ADD_FAILURE() << "carteira " << carteira;
        } catch (const EVorqBoleto& e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\"."));
        }
    }
}

// Each value is put back before the next is spoiled, so that every refusal has a single cause.
// Instalment 1000 needs four digits where the code has three.
TEST_F(SicoobLayout, CamposQueNaoCabemNoCodigoSaoRecusados)
{
    TVorqTitulo& t = Titulo(QStringLiteral("1"));
    t.setParcela(1000);
    EXPECT_THROW(Banco().MontarCodigoBarras(t), EVorqBoleto);
    t.setParcela(1);
    // Two letters do fit the width of the modality, but a bar code field takes digits. The
    // modality belongs to the beneficiary, not to the title, so it has to be restored as well.
    boleto.Cedente().Modalidade = QStringLiteral("AB");
    EXPECT_THROW(Banco().MontarCodigoBarras(t), EVorqBoleto);
    boleto.Cedente().Modalidade = QStringLiteral("01");
    // In cents this is 100000000000, twelve digits for a field of ten; the largest value that fits
    // is 99999999.99.
    t.ValorDocumento = 1e9;
    EXPECT_THROW(Banco().MontarCodigoBarras(t), EVorqBoleto);
}

// Several codes may share a type, as 3 and 99 or 40, 42 and 43 do, so the bank's code cannot be
// recovered from the type. Codes 0, 4 and 41 show the fallback to toRetornoOutrasOcorrencias.
TEST_F(SicoobLayout, CodigoDeRetornoParaTipo)
{
    const std::pair<int, TVorqTipoOcorrencia> casos[] = {
        {2, toRetornoRegistroConfirmado},
        {3, toRetornoRegistroRecusado},
        {99, toRetornoRegistroRecusado},
        {5, toRetornoLiquidadoSemRegistro},
        {6, toRetornoLiquidado},
        {7, toRetornoRecebimentoInstrucaoConcederDesconto},
        {8, toRetornoRecebimentoInstrucaoCancelarDesconto},
        {9, toRetornoBaixaSimples},
        {11, toRetornoTituloEmSer},
        {12, toRetornoAbatimentoConcedido},
        {13, toRetornoAbatimentoCancelado},
        {14, toRetornoVencimentoAlterado},
        {17, toRetornoLiquidadoAposBaixaOuNaoRegistro},
        {19, toRetornoRecebimentoInstrucaoProtestar},
        {21, toRetornoRecebimentoInstrucaoProtestar},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto},
        {23, toRetornoEncaminhadoACartorio},
        {24, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente},
        {25, toRetornoBaixaPorProtesto},
        {26, toRetornoInstrucaoRejeitada},
        {27, toRetornoDadosAlterados},
        {28, toRetornoDebitoTarifas},
        {30, toRetornoAlteracaoDadosRejeitados},
        {40, toRetornoRecebimentoInstrucaoAlterarTipoCobranca},
        {42, toRetornoRecebimentoInstrucaoAlterarTipoCobranca},
        {43, toRetornoRecebimentoInstrucaoAlterarTipoCobranca},
        {51, toRetornoTarifaMensalRefEntradasBancosCorrespCarteira},
        {52, toRetornoTarifaMensalBaixasCarteira},
        {53, toRetornoTarifaMensalBaixasBancosCorrespCarteira},
        {98, toRetornoProtestado},
        {0, toRetornoOutrasOcorrencias},
        {4, toRetornoOutrasOcorrencias},
        {41, toRetornoOutrasOcorrencias},
    };
    for (const auto& [codigo, tipo] : casos)
        EXPECT_EQ(Banco().CodOcorrenciaToTipo(codigo), tipo) << codigo;
}

// This direction is not the inverse of the table above. Code 20 is read as
// toRetornoRecebimentoInstrucaoSustarProtesto, yet 20 is what toRetornoDebitoEmConta gives; 21,
// 25, 28 and 98 differ in the same way. Deriving one table from the other would break these cases.
TEST_F(SicoobLayout, TipoParaCodigoEDescricao)
{
    struct Caso {
        TVorqTipoOcorrencia tipo;
        const char* codigo;
        const char* texto;
    };
    const Caso casos[] = {
        {toRetornoRegistroConfirmado, "02", "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
        {toRetornoRegistroRecusado, "03", "03-COMANDO RECUSADO"},
        {toRetornoTransferenciaCarteira, "04", "04-TRANSFERENCIA DE CARTEIRA - ENTRADA"},
        {toRetornoLiquidadoSemRegistro, "05", "05-LIQUIDAÇÃO SEM REGISTRO"},
        {toRetornoLiquidado, "06", "06-LIQUIDAÇÃO NORMAL"},
        {toRetornoBaixaSimples, "09", "09-BAIXA DE TÍTULO"},
        {toRetornoTituloEmSer, "11", "11-TÍTULOS EM SER"},
        {toRetornoAbatimentoConcedido, "12", "12-ABATIMENTO CONCEDIDO"},
        {toRetornoAbatimentoCancelado, "13", "13-ABATIMENTO CANCELADO"},
        {toRetornoVencimentoAlterado, "14", "14-ALTERAÇÃO DE VENCIMENTO"},
        {toRetornoLiquidadoEmCartorio, "15", "15-LIQUIDAÇÃO EM CARTÓRIO"},
        {toRetornoRecebimentoInstrucaoProtestar, "19", "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO"},
        {toRetornoDebitoEmConta, "20", "20-DÉBITO EM CONTA"},
        {toRetornoNomeSacadoAlterado, "21", "21-ALTERAÇÃO DE NOME DO SACADO"},
        {toRetornoEnderecoSacadoAlterado, "22", "22-ALTERAÇÃO DE ENDEREÇO SACADO"},
        {toRetornoEncaminhadoACartorio, "23", "23-ENCAMINHADO A PROTESTO"},
        {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24", "24-SUSTAR PROTESTO"},
        {toRetornoRecebimentoInstrucaoDispensarJuros, "25", "25-DISPENSAR JUROS"},
        {toRetornoInstrucaoRejeitada, "26", "26-INSTRUÇÃO REJEITADA"},
        {toRetornoDadosAlterados, "27", "27-CONFIRMAÇÃO ALTERAÇÃO DADOS"},
        {toRetornoManutencaoTituloVencido, "28", "28-MANUTENÇÃO TÍTULO VENCIDO"},
        {toRetornoAlteracaoDadosRejeitados, "30", "30-ALTERAÇÃO DADOS REJEITADA"},
        {toRetornoDespesasProtesto, "96", "96-DESPESAS DE PROTESTO"},
        {toRetornoDespesasSustacaoProtesto, "97", "97-DESPESAS DE SUSTAÇÃO DE PROTESTO"},
        {toRetornoDebitoCustasAntecipadas, "98", "98-DESPESAS DE CUSTAS ANTECIPADAS"},
        // Unlisted types fall back to the entry confirmation, even where the code table reads them.
        {toRetornoLiquidadoAposBaixaOuNaoRegistro, "02", "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
        {toRetornoProtestado, "02", "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
        {toRemessaRegistrar, "02", "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Banco().TipoOCorrenciaToCod(c.tipo), QLatin1String(c.codigo)) << c.texto;
        // The descriptions have accents and need fromUtf8, while the codes are plain digits and
        // can go through QLatin1String.
        EXPECT_EQ(Banco().TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto));
    }
    // Through a title, as the return screen shows it.
    TVorqTitulo& t = Titulo(QStringLiteral("1"));
    // Setting the type is enough: the occurrence finds its code and description through the bank
    // of the slip.
    t.OcorrenciaOriginal.Tipo = toRetornoLiquidado;
    EXPECT_EQ(t.OcorrenciaOriginal.CodigoBanco(), QStringLiteral("06"));
    EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), QStringLiteral("06-LIQUIDAÇÃO NORMAL"));
}

// A reason number means something only together with its type: 9 is "COMANDADA BANCO" for
// toRetornoBaixado, "09 - Outros Motivos" for toRetornoLiquidado and empty for
// toRetornoBaixaSimples. In a type with reasons, an unlisted number is shown with two digits
// before the general text; for the two refusal types, 0 gives that text without a number.
TEST_F(SicoobLayout, MotivosPorTipo)
{
    struct Caso {
        TVorqTipoOcorrencia tipo;
        int motivo;
        const char* texto;
    };
    const Caso casos[] = {
        {toRetornoBaixado, 9, "COMANDADA BANCO"},
        {toRetornoBaixado, 10, "COMANDADA CLIENTE ARQUIVO"},
        {toRetornoBaixado, 11, "COMANDADA CLIENTE ONLINE"},
        {toRetornoBaixado, 12, "DECURSO PRAZO CLIENTE"},
        {toRetornoBaixado, 13, "DECURSO PRAZO BANCO"},
        {toRetornoBaixado, 14, "PROTESTADO"},
        {toRetornoBaixado, 15, "TITULO EXCLUIDO"},
        {toRetornoBaixado, 3, "03 - Outros Motivos"},
        {toRetornoRegistroRecusado, 0, "Outros Motivos"},
        {toRetornoEntradaRejeitadaCarne, 0, "Outros Motivos"},
        {toRetornoRegistroRecusado, 45, "45 - Outros Motivos"},
        {toRetornoLiquidado, 1, "POR SALDO"},
        {toRetornoLiquidado, 2, "POR CONTA"},
        {toRetornoLiquidado, 3, "NO PROPRIO BANCO"},
        {toRetornoLiquidado, 4, "COMPENSAÇÃO ELETRONICA"},
        {toRetornoLiquidado, 5, "COMPENSAÇÃO CONVENCIONAL"},
        {toRetornoLiquidado, 6, "POR MEIO ELETRÔNICO"},
        {toRetornoLiquidado, 7, "DEPOIS DE FERIADO LOCAL"},
        {toRetornoLiquidado, 8, "EM CARTÓRIO"},
        {toRetornoLiquidado, 9, "09 - Outros Motivos"},
        {toRetornoBaixaSimples, 9, ""},
        {toRetornoRegistroConfirmado, 1, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Banco().CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.texto))
            << int(c.tipo) << "/" << c.motivo;
}

} // namespace
