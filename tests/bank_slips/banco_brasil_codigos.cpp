// Banco do Brasil occurrence and reason tables, checked against the bank's lists: every code of
// each layout read to its type and back, the texts, the fallbacks for unlisted codes, and the
// reasons looked up by occurrence and layout.
#include <gtest/gtest.h>

#include "banco_brasil_fixture.h"

using namespace vorq;
using teste_cnab::BoletoBancoBrasil;

namespace {

// Checks the occurrence tables in both directions against lists typed by hand. A Codigo pairs a
// number with its type; the three arrays hold the pairs shared by both layouts and those
// particular to each, and the first test joins the shared ones with one of the others to get a
// layout's full list. The tests after it compare texts row by row. The bank object answers
// according to the layout set on the component, so each query depends on the assignment made
// before it.
struct Codigo {
    int codigo;
    TVorqTipoOcorrencia tipo;
};

// A pair belongs here when its number and its type agree in both layouts. If they agree in one
// layout alone, the pair must go to So240 or So400, or the round trip fails for the other.
const Codigo Comuns[] = {
    {2, toRetornoRegistroConfirmado}, {6, toRetornoLiquidado}, {9, toRetornoBaixaAutomatica},
    {11, toRetornoTituloEmSer}, {12, toRetornoAbatimentoConcedido}, {13, toRetornoAbatimentoCancelado},
    {14, toRetornoVencimentoAlterado}, {19, toRetornoRecebimentoInstrucaoProtestar}, {23, toRetornoEntradaEmCartorio},
    {44, toRetornoChequeDevolvido},
};
// Numbers may repeat between this list and So400 with another meaning: 3, 5, 15, 20, 24, 25 and 28
// do. Within one layout, though, neither a number nor a type may appear twice, because the test
// converts both ways.
const Codigo So240[] = {
    {3, toRetornoRegistroRecusado}, {4, toRetornoTransferenciaCarteiraEntrada}, {5, toRetornoTransferenciaCarteiraBaixa},
    {15, toRetornoBaixadoFrancoPagamento}, {17, toRetornoLiquidadoSemRegistro},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto}, {24, toRetornoRetiradoDeCartorio}, {25, toRetornoBaixaPorProtesto},
    {26, toRetornoInstrucaoRejeitada}, {27, toRetornoAlteracaoUsoCedente}, {28, toRetornoDebitoTarifas},
    {29, toRetornoOcorrenciasDoSacado}, {30, toRetornoAlteracaoDadosRejeitados}, {50, toRetornoChequePendenteCompensacao},
};
// Some types exist in both layouts under different numbers: toRetornoLiquidadoSemRegistro is 5
// here and 17 in So240, and toRetornoChequePendenteCompensacao is 46 here and 50 there.
const Codigo So400[] = {
    {3, toRetornoComandoRecusado}, {5, toRetornoLiquidadoSemRegistro}, {7, toRetornoLiquidadoPorConta},
    {8, toRetornoLiquidadoSaldoRestante}, {10, toRetornoBaixaSolicitada}, {15, toRetornoLiquidadoEmCartorio},
    {16, toRetornoConfirmacaoAlteracaoJurosMora}, {20, toRetornoDebitoEmConta}, {21, toRetornoNomeSacadoAlterado},
    {22, toRetornoEnderecoSacadoAlterado}, {24, toRetornoProtestoSustado}, {25, toRetornoJurosDispensados},
    {28, toRetornoManutencaoTituloVencido}, {31, toRetornoDescontoConcedido}, {32, toRetornoDescontoCancelado},
    {33, toRetornoDescontoRetificado}, {34, toRetornoAlterarDataDesconto}, {35, toRetornoRecebimentoInstrucaoAlterarJuros},
    {36, toRetornoRecebimentoInstrucaoDispensarJuros}, {37, toRetornoDispensarIndexador},
    {38, toRetornoDispensarPrazoLimiteRecebimento}, {39, toRetornoAlterarPrazoLimiteRecebimento},
    {46, toRetornoChequePendenteCompensacao}, {72, toRetornoTipoCobrancaAlterado}, {96, toRetornoDespesasProtesto},
    {97, toRetornoDespesasSustacaoProtesto}, {98, toRetornoDebitoCustasAntecipadas},
};

// Codes come back as two characters, so 2 must be compared as "02"; 50 is unchanged.
QString Dois(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

TEST(BancoBrasilCodigos, EveryCodeReadsToItsTypeAndBack)
{
    BoletoBancoBrasil bb;
    TVorqBancoClass& b = bb.Banco();
    for (TVorqLayoutRemessa layout : {c240, c400}) {
        bb.boleto.LayoutRemessa = layout;
        // Starts from the shared pairs in each round, so nothing from the previous layout's list
        // is left over.
        std::vector<Codigo> todos(std::begin(Comuns), std::end(Comuns));
        if (layout == c240)
            todos.insert(todos.end(), std::begin(So240), std::end(So240));
        else
            todos.insert(todos.end(), std::begin(So400), std::end(So400));
        for (const Codigo& c : todos) {
            EXPECT_EQ(b.CodOcorrenciaToTipo(c.codigo), c.tipo) << layout << " " << c.codigo;
            EXPECT_EQ(b.TipoOCorrenciaToCod(c.tipo), Dois(c.codigo)) << layout << " " << c.codigo;
        }
        // Unlisted codes and types.
        for (int codigo : {1, 77, 99})
            EXPECT_EQ(b.CodOcorrenciaToTipo(codigo), toRetornoOutrasOcorrencias) << codigo;
        // The fallback is not symmetric: an unlisted number becomes toRetornoOutrasOcorrencias,
        // but that type is written as "02", which reads back as a confirmed entry.
        EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoOutrasOcorrencias), QStringLiteral("02"));
        // Holds in both layouts. In the 400 layout "03" then reads back as
        // toRetornoComandoRecusado, so two types share one code there and this one cannot make the
        // round trip.
        EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoRegistroRecusado), QStringLiteral("03"));
    }
    // Codes of one layout only fall back in the other.
    bb.boleto.LayoutRemessa = c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(50), toRetornoOutrasOcorrencias);
    // The type has a number, 28, in the 240 layout alone. In the 400 layout 28 means something
    // else, so the type is written with the fallback code.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoDebitoTarifas), QStringLiteral("02"));
    bb.boleto.LayoutRemessa = c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(46), toRetornoOutrasOcorrencias);
    // The type is known to both layouts, so it takes the number of the current one, 50, and not
    // the 46 of the other.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoChequePendenteCompensacao), QStringLiteral("50"));
}

// The texts are compared whole, punctuation included: the 240 ones put a spaced dash after the
// code, the 400 ones a plain hyphen. The two rejection types share the text of code 03 in the 400
// layout, just as they share the code.
TEST(BancoBrasilCodigos, DescriptionsByLayout)
{
    BoletoBancoBrasil bb;
    TVorqBancoClass& b = bb.Banco();
    struct Caso {
        TVorqLayoutRemessa layout;
        TVorqTipoOcorrencia tipo;
        const char* texto;
    } casos[] = {
        {c240, toRetornoRegistroConfirmado, "02 – Entrada confirmada"},
        {c240, toRetornoRegistroRecusado, "03 – Entrada Rejeitada"},
        {c240, toRetornoLiquidadoSemRegistro, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
        {c240, toRetornoRecebimentoInstrucaoSustarProtesto,
         "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
        {c240, toRetornoChequePendenteCompensacao, "50 – Título pago com cheque pendente de compensação"},
        // A type without a code of its own is described as code 02.
        {c240, toRetornoOutrasOcorrencias, "02 – Entrada confirmada"},
        {c400, toRetornoOutrasOcorrencias, "02-Confirmação de Entrada de Título"},
        {c400, toRetornoComandoRecusado, "03-Comando recusado"},
        {c400, toRetornoRegistroRecusado, "03-Comando recusado"},
        {c400, toRetornoLiquidadoPorConta, "07-Liquidação por Conta"},
        {c400, toRetornoLiquidadoSaldoRestante, "08-Liquidação por Saldo"},
        {c400, toRetornoDespesasSustacaoProtesto, "97-Despesas de Sustação de Protesto"},
        {c400, toRetornoChequePendenteCompensacao, "46-Título pago com cheque, aguardando compensação"},
    };
    for (const auto& c : casos) {
        bb.boleto.LayoutRemessa = c.layout;
        // The literals hold accented letters and long dashes in UTF-8, so they need this
        // conversion before the comparison.
        EXPECT_EQ(b.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto)) << c.texto;
    }
    // Code 77 is no occurrence of either layout: "02" and its text.
    for (TVorqLayoutRemessa layout : {c240, c400}) {
        bb.boleto.LayoutRemessa = layout;
        // Follows one unlisted code through all three lookups: 77 gives the type for other
        // occurrences, that gives "02", and the text is then the one of a confirmed entry.
        const TVorqTipoOcorrencia t = b.CodOcorrenciaToTipo(77);
        EXPECT_EQ(b.TipoOCorrenciaToCod(t), QStringLiteral("02"));
        EXPECT_EQ(b.TipoOcorrenciaToDescricao(t), b.TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado));
        // A listed code goes through the same path as a contrast: 9 comes back as "09", so the
        // fallback does not swallow known codes.
        EXPECT_EQ(b.TipoOCorrenciaToCod(b.CodOcorrenciaToTipo(9)), QStringLiteral("09"));
    }
}

// A reason number means nothing without its occurrence and layout: 15 for a requested write-off is
// "15-Título Excluído" in one layout and "15-Protestado" in the other. A number missing from its
// group, such as 68 for a refused entry, gives an empty text and no error. Some texts carry their
// number in front and some do not, as in "Por saldo".
TEST(BancoBrasilCodigos, ReasonsByOccurrenceAndLayout)
{
    BoletoBancoBrasil bb;
    TVorqBancoClass& b = bb.Banco();
    struct Caso {
        TVorqLayoutRemessa layout;
        TVorqTipoOcorrencia tipo;
        int motivo;
        const char* texto;
    } casos[] = {
        {c240, toRetornoBaixaAutomatica, 14, "14-Protestado"},
        {c240, toRetornoBaixaAutomatica, 1, "Por saldo"},
        {c240, toRetornoLiquidado, 30, "Liquidação no Guichê de Caixa em cheque"},
        {c240, toRetornoLiquidadoSemRegistro, 13, "Decurso prazo - banco"},
        {c240, toRetornoDebitoTarifas, 20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
        {c240, toRetornoRegistroRecusado, 29, "Valor do desconto maior ou igual ao valor do titulo "},
        {c240, toRetornoRegistroRecusado, 99, "Contrato inexistente"},
        {c240, toRetornoRegistroRecusado, 68, ""},
        {c240, toRetornoBaixaSolicitada, 15, "15-Título Excluído"},
        {c400, toRetornoBaixaSolicitada, 15, "15-Protestado"},
        {c400, toRetornoDebitoEmConta, 90, "90-Baixa automática"},
        {c240, toRetornoRegistroConfirmado, 16, "16-Por alteração do código do cedente"},
        {c400, toRetornoRegistroConfirmado, 0, "00-Por meio magnético"},
        {c400, toRetornoComandoRecusado, 67, "66-Título/carne rejeitado"},
        {c400, toRetornoComandoRecusado, 73, "73–Numero do controle do participante inválido"},
        {c400, toRetornoComandoRecusado, 85, ""},
        {c400, toRetornoLiquidadoPorConta, 9, "09-Liquidação em cartório"},
        {c400, toRetornoTipoCobrancaAlterado, 0, "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
        {c400, toRetornoTituloPagoEmCheque, 52, "52-Reembolso de título vendor ou descontado"},
        {c400, toRetornoRegistroRecusado, 1, ""},
        {c400, toRetornoLiquidado, 6, ""},
    };
    for (const auto& c : casos) {
        bb.boleto.LayoutRemessa = c.layout;
        // The match is exact, down to the blank that ends the text of reason 29, so tidying a text
        // in the table breaks this test.
        EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.texto)) << c.texto;
    }
}

} // namespace
