// Cecred slip fields: the 17-digit nosso número and its check digit, the printed fields, the bar
// code (checked by the independent validator) and the occurrence and reason tables of both
// layouts.
#include <gtest/gtest.h>

#include "cecred_fixture.h"
#include "validador_boleto.h"

using namespace vorq;

namespace {

// googletest builds a new object for each test, so titles, layout and account changes made in one
// test do not reach the next.
struct CecredLayout : ::testing::Test, teste_cnab::BoletoCecred {
    QString Erro(const std::function<void()>& f) { return teste_cnab::MensagemDoErro(f); }
};

TEST_F(CecredLayout, DadosDoBanco)
{
    EXPECT_EQ(boleto.Banco().Numero(), 85);
    EXPECT_EQ(boleto.Banco().Digito(), 1);
    EXPECT_EQ(boleto.Banco().Nome(), QStringLiteral("Banco Cecred"));
    // Eight digits of account with its check digit plus nine of number make the 17.
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 17);
    EXPECT_EQ(boleto.Banco().TamanhoConta(), 8);
    EXPECT_EQ(boleto.Banco().TamanhoAgencia(), 4);
    EXPECT_EQ(boleto.Banco().TamanhoCarteira(), 2);
    EXPECT_EQ(boleto.Banco().CodigosMoraAceitos(), QStringLiteral("12"));
    EXPECT_EQ(Banco().LocalPagamentoPadrao(), QStringLiteral("Pagar preferencialmente nas agencias do Banco Cecred"));
}

TEST_F(CecredLayout, NossoNumeroEDigito)
{
    struct Caso {
        const char* nosso;
        const char* campo;
        const char* digito;
    };
    // Weights 9..2 from the right over account + number: remainder 10 gives "1", 0 gives "0".
    const Caso casos[] = {
        {"1", "00012345000000001", "1"},
        {"2", "00012345000000002", "8"},
        {"6", "00012345000000006", "0"},
        {"00000000000000023", "00012345000000023", "0"},
    };
    for (const auto& c : casos) {
        // Each case adds a title to the same list, but the checks use only the one just returned.
        const TVorqTitulo& t = Titulo(QLatin1String(c.nosso));
        // The stored number is padded with zeros to 17, so "1" and a full-width input look alike;
        // the account appears only in the field built below, where it takes the place of the first
        // eight digits.
        EXPECT_EQ(t.NossoNumero().size(), 17);
        EXPECT_EQ(Banco().MontarCampoNossoNumero(t), QLatin1String(c.campo));
        // Worked for number 1: the last digit gives 1 x 9 = 9 and the account digits 5, 4, 3, 2, 1
        // under weights 8, 7, 6, 5, 4 give 100, so 109 mod 11 is 10 and the digit is "1". Number 2
        // gives 118, remainder 8. Number 6 gives 154 and number 23 gives 143, both multiples of
        // 11, hence "0".
        EXPECT_EQ(Banco().CalcularDigitoVerificador(t), QLatin1String(c.digito)) << c.nosso;
    }
    // Agency and account come from the assignor, so any title would do; the account is padded to
    // the bank's eight digits.
    EXPECT_EQ(Banco().MontarCampoCodigoCedente(boleto.ListadeBoletos()[0]), QStringLiteral("0101-9/00001234-5"));
}

// An account can fail at two moments. An empty one is refused while the title is being added, but
// one with letters is accepted there and fails only when the nosso número field or its check digit
// is built from it.
TEST_F(CecredLayout, NossoNumeroPedeContaComDigitos)
{
    boleto.Cedente().setConta(QString());
    EXPECT_EQ(Erro([&] { Titulo(QStringLiteral("1")); }), QStringLiteral("Banco Cecred requer que a Conta seja informada."));
    boleto.Cedente().setConta(QStringLiteral("ABC"));
    // The check digit is part of the account block in that field, so it is emptied too; the
    // expected message then quotes ABC alone.
    boleto.Cedente().ContaDigito.clear();
    const TVorqTitulo& t = Titulo(QStringLiteral("1"));
    EXPECT_EQ(Erro([&] { Banco().MontarCampoNossoNumero(t); }), QStringLiteral("Conta \"ABC\" não é um número válido."));
    // The check digit is computed over the same account block, so it must refuse the same account
    // rather than return a digit.
    EXPECT_THROW(Banco().CalcularDigitoVerificador(t), EVorqBoleto);
}

// Compares whole codes with hand-built ones, then sends each through the printed line and the
// independent validator, which must give back the same 44 digits.
TEST_F(CecredLayout, CodigoDeBarrasConformeOLayout)
{
    struct Caso {
        const char* nosso;
        const char* carteira;
        QDate vencimento;
        double valor;
        const char* codigo;
    };
    // 085 9 DV factor value, agreement 123456, account and digit 00012345, number 9 digits, portfolio.
    const Caso casos[] = {
        {"1", "01", QDate(2025, 4, 10), 150.75, "08591104700000150751234560001234500000000101"},
        {"42", "17", QDate(2025, 2, 22), 1.00, "08597100000000001001234560001234500000004217"},
    };
    // The first code splits as 085, 9, 1, 1047, 0000015075, 123456, 00012345, 000000001 and 01.
    // Its due date is 47 days after 22/02/2025, the day the factor starts again at 1000, which is
    // the second case. The check digit in the fifth position comes from weights 2 to 9 over the
    // other 43 digits: their sum is 495, a multiple of 11, and that gives 1.
    for (const auto& c : casos) {
        TVorqTitulo& t = Titulo(QLatin1String(c.nosso), c.valor);
        t.setCarteira(QLatin1String(c.carteira));
        t.setVencimento(c.vencimento);
        const QString codigo = Banco().MontarCodigoBarras(t);
        EXPECT_EQ(codigo, QLatin1String(c.codigo));
        EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(Banco().MontarLinhaDigitavel(codigo, t).toStdString()),
                  codigo.toStdString());
    }
    TVorqTitulo& t = Titulo(QStringLiteral("1"));
    // A portfolio that is not a number has to raise an error, since it fills the last two digits
    // of a purely numeric code.
    t.setCarteira(QStringLiteral("A"));
    EXPECT_THROW(Banco().MontarCodigoBarras(t), EVorqBoleto);
    // The portfolio is made valid again first, so that the next error can come only from the
    // number.
    t.setCarteira(QStringLiteral("1"));
    // Ten digits fit the 17-digit nosso número but not the nine places the bar code has for it.
    t.setNossoNumero(QStringLiteral("1234567890"));
    EXPECT_THROW(Banco().MontarCodigoBarras(t), EVorqBoleto);
}

TEST_F(CecredLayout, MuitosBoletosAceitosPeloValidador)
{
    // The steps spread the inputs: numbers go up to 2375700, within nine digits, and portfolios
    // run from 1 to 20, so one-digit ones must be padded. Due dates move 13 days at a time into
    // 2034 and cross the factor's restart between i = 32 (20/02/2025) and i = 33 (05/03/2025).
    for (int i = 1; i <= 300; ++i) {
        TVorqTitulo& t = Titulo(QString::number(i * 7919));
        t.setCarteira(QString::number(1 + i % 20));
        t.setVencimento(QDate(2024, 1, 1).addDays(i * 13));
        t.ValorDocumento = i * 3.17;
        const QString c = Banco().MontarCodigoBarras(t);
        // Stops the test on a wrong length, before the code is turned into a printed line.
        ASSERT_EQ(c.size(), 44);
        EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(Banco().MontarLinhaDigitavel(c, t).toStdString()), c.toStdString());
    }
}

// The same code can mean different things in each layout: 7 is a granted discount in CNAB 240 and
// a payment on account in CNAB 400. The last two rows, 1 and 99, are in neither table and must
// give the catch-all kind instead of an error.
TEST_F(CecredLayout, OcorrenciasDeRetornoPorLayout)
{
    struct Caso {
        int codigo;
        TVorqTipoOcorrencia c240;
        TVorqTipoOcorrencia c400;
    };
    const Caso casos[] = {
        {2, toRetornoRegistroConfirmado, toRetornoRegistroConfirmado},
        {3, toRetornoRegistroRecusado, toRetornoComandoRecusado},
        {4, toRetornoTransferenciaCarteiraEntrada, toRetornoOutrasOcorrencias},
        {5, toRetornoTransferenciaCarteiraBaixa, toRetornoOutrasOcorrencias},
        {6, toRetornoLiquidado, toRetornoLiquidado},
        {7, toRetornoRecebimentoInstrucaoConcederDesconto, toRetornoLiquidadoPorConta},
        {8, toRetornoRecebimentoInstrucaoCancelarDesconto, toRetornoLiquidadoSaldoRestante},
        {9, toRetornoBaixado, toRetornoBaixado},
        {10, toRetornoOutrasOcorrencias, toRetornoBaixaSolicitada},
        {11, toRetornoTituloEmSer, toRetornoTituloEmSer},
        {12, toRetornoAbatimentoConcedido, toRetornoAbatimentoConcedido},
        {13, toRetornoAbatimentoCancelado, toRetornoAbatimentoCancelado},
        {14, toRetornoVencimentoAlterado, toRetornoVencimentoAlterado},
        {15, toRetornoOutrasOcorrencias, toRetornoLiquidadoEmCartorio},
        {16, toRetornoOutrasOcorrencias, toRetornoConfirmacaoAlteracaoJurosMora},
        {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, toRetornoLiquidadoAposBaixaOuNaoRegistro},
        {19, toRetornoRecebimentoInstrucaoProtestar, toRetornoRecebimentoInstrucaoProtestar},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto, toRetornoOutrasOcorrencias},
        {21, toRetornoOutrasOcorrencias, toRetornoRecebimentoInstrucaoAlterarNomeSacado},
        {22, toRetornoOutrasOcorrencias, toRetornoRecebimentoInstrucaoAlterarEnderecoSacado},
        {23, toRetornoEncaminhadoACartorio, toRetornoEncaminhadoACartorio},
        {24, toRetornoRetiradoDeCartorio, toRetornoProtestoSustado},
        {25, toRetornoBaixaPorProtesto, toRetornoJurosDispensados},
        {26, toRetornoInstrucaoRejeitada, toRetornoAlteracaoSeuNumero},
        {27, toRetornoAlteracaoUsoCedente, toRetornoOutrasOcorrencias},
        {28, toRetornoDebitoTarifas, toRetornoManutencaoTituloVencido},
        {30, toRetornoAlteracaoOutrosDadosRejeitada, toRetornoOutrasOcorrencias},
        {31, toRetornoOutrasOcorrencias, toRetornoDescontoConcedido},
        {42, toRetornoRecebimentoInstrucaoAlterarNomeSacado, toRetornoOutrasOcorrencias},
        {46, toRetornoProtestoOuSustacaoEstornado, toRetornoOutrasOcorrencias},
        {96, toRetornoOutrasOcorrencias, toRetornoDespesasProtesto},
        {97, toRetornoOutrasOcorrencias, toRetornoDespesasSustacaoProtesto},
        {98, toRetornoOutrasOcorrencias, toRetornoDebitoCustasAntecipadas},
        {1, toRetornoOutrasOcorrencias, toRetornoOutrasOcorrencias},
        {99, toRetornoOutrasOcorrencias, toRetornoOutrasOcorrencias},
    };
    for (const auto& c : casos) {
        // The bare names c240 and c400 are the layout values; the members of the same name,
        // reached through c, hold the expected kinds. The layout must be set before each lookup,
        // because the bank class reads it from the component.
        boleto.LayoutRemessa = c240;
        EXPECT_EQ(Banco().CodOcorrenciaToTipo(c.codigo), c.c240) << c.codigo;
        boleto.LayoutRemessa = c400;
        EXPECT_EQ(Banco().CodOcorrenciaToTipo(c.codigo), c.c400) << c.codigo;
    }
}

// The opposite direction to the test above: from a kind back to the code and its printed text,
// again depending on the layout. Code 24, for one, belongs to two kinds, one in each layout.
TEST_F(CecredLayout, TipoParaCodigoEDescricaoPorLayout)
{
    struct Caso {
        TVorqLayoutRemessa layout;
        TVorqTipoOcorrencia tipo;
        const char* codigo;
        const char* texto;
    };
    // Texts are compared character by character, so the row for code 17 needs its long dash where
    // the others have a hyphen.
    const Caso casos[] = {
        {c240, toRetornoRegistroConfirmado, "02", "02-Confirmação de Entrada de Título"},
        {c400, toRetornoRegistroConfirmado, "02", "02-Confirmação de Entrada de Título"},
        {c240, toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
        {c400, toRetornoComandoRecusado, "03", "03-Comando Recusado"},
        {c240, toRetornoRecebimentoInstrucaoConcederDesconto, "07", "07-Confirmação do Recebimento da Instrução de Desconto"},
        {c400, toRetornoLiquidadoPorConta, "07", "07-Liquidação por Conta"},
        {c400, toRetornoLiquidadoSaldoRestante, "08", "08-Liquidação por Saldo"},
        {c400, toRetornoBaixaSolicitada, "10", "10-Baixa Solicitada"},
        {c240, toRetornoTituloEmSer, "11", "11-Titulos em Ser"},
        {c400, toRetornoVencimentoAlterado, "14", "14-Alteração de Vencimento do Titulo"},
        {c240, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17",
         "17–Liquidação após Baixa ou Liquidação de Título não Registrado"},
        {c240, toRetornoRecebimentoInstrucaoSustarProtesto, "20",
         "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
        {c400, toRetornoRecebimentoInstrucaoAlterarNomeSacado, "21", "21-Alteração do Nome do Sacado"},
        {c240, toRetornoRecebimentoInstrucaoAlterarNomeSacado, "42", "42-Confirmação da Alteração dos dados do Sacado"},
        {c400, toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, "22", "22-Alteração do Endereço do Sacado"},
        {c240, toRetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
        {c400, toRetornoProtestoSustado, "24", "24-Sustar Protesto"},
        {c240, toRetornoBaixaPorProtesto, "25", "25-Protestado e Baixado"},
        {c400, toRetornoJurosDispensados, "25", "25-Dispensar Juros"},
        {c400, toRetornoAlteracaoSeuNumero, "26", "26-Alteração do Número do Título dado pelo Cedente"},
        {c240, toRetornoAlteracaoUsoCedente, "27", "27-Confirmação do Pedido de Alteração de Outros Dados"},
        {c240, toRetornoDebitoTarifas, "28", "28-Débito de Tarifas/Custas"},
        {c400, toRetornoManutencaoTituloVencido, "28", "28-Manutenção de titulo Vencido"},
        {c400, toRetornoDescontoConcedido, "31", "31-Conceder Desconto"},
        {c240, toRetornoProtestoOuSustacaoEstornado, "46", "46-Instrução para Cancelar Protesto Confirmada"},
        {c400, toRetornoDespesasProtesto, "96", "96-Despesas de Protesto"},
        {c400, toRetornoDespesasSustacaoProtesto, "97", "97-Despesas de Sustação de Protesto"},
        {c400, toRetornoDebitoCustasAntecipadas, "98", "98-Débito de Custas Antecipadas"},
        // A kind of the other layout only, or of none: "02" and no text.
        {c400, toRetornoRegistroRecusado, "02", ""},
        {c240, toRetornoDespesasProtesto, "02", ""},
        {c240, toRetornoOutrasOcorrencias, "02", ""},
    };
    for (const auto& c : casos) {
        boleto.LayoutRemessa = c.layout;
        // "02" is also the code of a confirmed entry, so the code alone does not show that a kind
        // was unknown; the empty text below does.
        EXPECT_EQ(Banco().TipoOCorrenciaToCod(c.tipo), QLatin1String(c.codigo)) << c.texto;
        // The texts have accents and are stored as UTF-8, so they need fromUtf8; the Latin-1
        // wrapper used for the codes would garble them.
        EXPECT_EQ(Banco().TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto)) << c.codigo;
    }
}

// The reason number has a meaning only together with the kind: 1 is an invalid identification for
// a refused command and a normal payment for a settled title.
TEST_F(CecredLayout, MotivosPorTipo)
{
    struct Caso {
        TVorqTipoOcorrencia tipo;
        int motivo;
        const char* texto;
    };
    // The last three rows have no text and must give an empty string. One of them is the refused
    // entry that code 3 yields in CNAB 240: the refusal texts are tied to the refused command kind
    // of CNAB 400.
    const Caso casos[] = {
        {toRetornoBaixado, 0, "00-Solicitada pelo cliente"},
        {toRetornoBaixaSolicitada, 15, "15-Protestado"},
        {toRetornoBaixado, 90, "90-Baixa automática"},
        {toRetornoComandoRecusado, 1, "01-Identificação inválida"},
        {toRetornoComandoRecusado, 4, "04-Valor do desconto inválido"},
        {toRetornoComandoRecusado, 5, "05-Espécie de título inválida para carteira"},
        {toRetornoComandoRecusado, 8, "08-Valor do título/apólice inválido"},
        {toRetornoComandoRecusado, 9, "09-Data de vencimento inválida"},
        {toRetornoComandoRecusado, 18, "18-Endereço do sacado não localizado ou incompleto"},
        {toRetornoComandoRecusado, 24, "24-Valor do abatimento inválido"},
        {toRetornoComandoRecusado, 27, "27-Nome do sacado/cedente inválido ou não informado"},
        {toRetornoComandoRecusado, 28, "28-Data do novo vencimento inválida"},
        {toRetornoComandoRecusado, 30, "30-Registro de título já liquidado"},
        {toRetornoComandoRecusado, 36, "36-Dias para fichamento de protesto inválido"},
        {toRetornoComandoRecusado, 37, "37-Data de emissão do título inválida"},
        {toRetornoComandoRecusado, 38, "38-Data do vencimento anterior a data da emissão do título"},
        {toRetornoComandoRecusado, 39, "39-Comando de alteração indevido para a carteira"},
        {toRetornoComandoRecusado, 41, "41-Abatimento não permitido"},
        {toRetornoComandoRecusado, 42, "42-CEP/UF inválido/não compatíveis (ECT)"},
        {toRetornoComandoRecusado, 52, "52-Abatimento igual ou maior que o valor do título"},
        {toRetornoComandoRecusado, 68, "68-Código/Data/Percentual de multa inválido"},
        {toRetornoComandoRecusado, 69, "69-Valor/Percentual de juros inválido"},
        {toRetornoComandoRecusado, 80, "80-Nosso número inválido"},
        {toRetornoComandoRecusado, 81, "81-Data para concessão do desconto inválida"},
        {toRetornoComandoRecusado, 82, "82-CEP do sacado inválido"},
        {toRetornoComandoRecusado, 84, "84-Título não localizado na existencia"},
        {toRetornoComandoRecusado, 99, "99-Outros motivos"},
        {toRetornoLiquidado, 1, "01-Liquidação normal"},
        {toRetornoLiquidadoEmCartorio, 9, "09-Liquidação em cartório"},
        {toRetornoRegistroConfirmado, 0, "00-Por meio magnético"},
        {toRetornoRegistroConfirmado, 50, "50-Sacado DDA"},
        {toRetornoComandoRecusado, 2, ""},
        {toRetornoRegistroRecusado, 1, ""},
        {toRetornoLiquidado, 0, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Banco().CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.texto))
            << int(c.tipo) << "/" << c.motivo;
}

} // namespace
