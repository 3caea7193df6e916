// Itaú occurrence and reason tables: codes by layout, descriptions, remittance codes and the
// reason groups with their "Outros Motivos" fallback.
#include <gtest/gtest.h>

#include "itau_fixture.h"

using namespace vorq;

namespace {

// googletest builds a new fixture object for each test, so a layout set in one test does not reach
// the next. A test that sets none runs with the default of BoletoItau, c400.
struct ItauCodigos : ::testing::Test {
    teste_cnab::BoletoItau b;
    TVorqBancoClass& banco() { return b.Banco(); }
};

TEST_F(ItauCodigos, OcorrenciasPorLayout)
{
    // One return code with the type expected in each layout. Equal columns mean that the layout
    // makes no difference for that code.
    struct Caso {
        int codigo;
        TVorqTipoOcorrencia em400, em240;
    };
    // Codes 7, 59 and 76 have a type of their own only in the 400 layout, and 94 only in the 240
    // one. Codes 1 and 22 have none in either, so both columns hold the fallback
    // toRetornoOutrasOcorrencias.
    const Caso casos[] = {
        {2, toRetornoRegistroConfirmado, toRetornoRegistroConfirmado},
        {6, toRetornoLiquidado, toRetornoLiquidado},
        {7, toRetornoLiquidadoParcialmente, toRetornoOutrasOcorrencias},
        {25, toRetornoAlegacaoDoSacado, toRetornoAlegacaoDoSacado},
        {59, toRetornoBaixaCreditoCCAtravesSispag, toRetornoOutrasOcorrencias},
        {60, toRetornoEntradaRejeitadaCarne, toRetornoEntradaRejeitadaCarne},
        {76, toRetornoChequeCompensado, toRetornoOutrasOcorrencias},
        {93, toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao,
         toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao},
        {94, toRetornoOutrasOcorrencias, toRetornoConfirmaRecebimentoInstrucaoNaoNegativar},
        {1, toRetornoOutrasOcorrencias, toRetornoOutrasOcorrencias},
        {22, toRetornoOutrasOcorrencias, toRetornoOutrasOcorrencias},
    };
    for (const auto& c : casos) {
        // The lookup takes no layout argument: its result follows the component's LayoutRemessa at
        // the time of the call, so each assignment has to come before its lookup.
        b.boleto.LayoutRemessa = c400;
        EXPECT_EQ(banco().CodOcorrenciaToTipo(c.codigo), c.em400) << c.codigo;
        b.boleto.LayoutRemessa = c240;
        EXPECT_EQ(banco().CodOcorrenciaToTipo(c.codigo), c.em240) << c.codigo;
    }
}

TEST_F(ItauCodigos, TabelasIdasEVoltas)
{
    // Every known code comes back from its type, and its description starts with the code: 72
    // codes in both layouts, 9 more in the 400 one, 1 more in the 240 one.
    for (auto [layout, esperados] : {std::pair{c400, 81}, std::pair{c240, 73}}) {
        b.boleto.LayoutRemessa = layout;
        int conhecidos = 0;
        // A code takes two digits in the return records, so 0 to 99 covers every value it can
        // have.
        for (int codigo = 0; codigo <= 99; ++codigo) {
            const TVorqTipoOcorrencia tipo = banco().CodOcorrenciaToTipo(codigo);
            // Several codes share the fallback type (1 and 22, for example), so it cannot be
            // turned back into one code. Skipping it also keeps the count to the codes that the
            // layout knows.
            if (tipo == toRetornoOutrasOcorrencias)
                continue;
            ++conhecidos;
            // Zero-filled to two digits, so 2 becomes "02", the form used both by the code lookup
            // and by the start of the description.
            const QString cod = QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0'));
            EXPECT_EQ(banco().TipoOCorrenciaToCod(tipo), cod);
            EXPECT_TRUE(banco().TipoOcorrenciaToDescricao(tipo).startsWith(cod + QLatin1Char('-'))) << codigo;
        }
        // The loop passes over fallback codes in silence, so a code lost from the table would fail
        // no check above. This total is what reveals it.
        EXPECT_EQ(conhecidos, esperados);
    }
}

TEST_F(ItauCodigos, DescricoesDependemDoLayout)
{
    // Both types below have their own 400 text. The first of them is asked for again under c240,
    // where the answer changes from "07-..." to "02-...".
    b.boleto.LayoutRemessa = c400;
    EXPECT_EQ(banco().TipoOcorrenciaToDescricao(toRetornoLiquidadoParcialmente),
              QStringLiteral("07-Liquidação Parcial – Cobrança Inteligente"));
    EXPECT_EQ(banco().TipoOcorrenciaToDescricao(toRetornoCobrancaContratual),
              QStringLiteral("18-Cobrança Contratual - Instruções/Alterações Rejeitadas/Pendentes"));
    // This layout stays in force to the end of the test, so the title's occurrence below is also
    // described from the 240 table.
    b.boleto.LayoutRemessa = c240;
    // No code in the 240 layout: "02" and its text.
    EXPECT_EQ(banco().TipoOCorrenciaToCod(toRetornoLiquidadoParcialmente), QStringLiteral("02"));
    EXPECT_EQ(banco().TipoOcorrenciaToDescricao(toRetornoLiquidadoParcialmente), QStringLiteral("02-Entrada Confirmada"));
    EXPECT_EQ(banco().TipoOcorrenciaToDescricao(toRetornoConfirmaRecebimentoInstrucaoNaoNegativar),
              QStringLiteral("94-Confirma Recebimento de Instrução de não Negativar"));
    // The title's occurrence reads the same tables.
    TVorqTitulo& t = b.Titulo();
    // The title is given only the type; Descricao() finds the code 06 and the text from it.
    t.OcorrenciaOriginal.Tipo = toRetornoLiquidado;
    EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação Normal"));
}

TEST_F(ItauCodigos, OcorrenciasDeRemessa)
{
    // Remittance codes have a table separate from the return codes: 2 means toRemessaBaixar here
    // but toRetornoRegistroConfirmado in a return. The last three codes all give
    // toRemessaRegistrar.
    const std::pair<int, TVorqTipoOcorrencia> casos[] = {
        {2, toRemessaBaixar}, {7, toRemessaAlterarUsoEmpresa}, {10, toRemessaCancelarInstrucaoProtesto},
        {18, toRemessaCancelarInstrucaoProtestoBaixa}, {30, toRemessaExcluirSacadorAvalista},
        {37, toRemessaAlterarVencimentoSustarProtesto}, {47, toRemessaCedenteSolicitaDispensaJuros},
        {1, toRemessaRegistrar}, {3, toRemessaRegistrar}, {99, toRemessaRegistrar},
    };
    for (const auto& [codigo, tipo] : casos)
        EXPECT_EQ(banco().CodOcorrenciaToTipoRemessa(codigo), tipo) << codigo;
}

TEST_F(ItauCodigos, MotivosPorGrupo)
{
    // A reason is looked up by occurrence type and code together, as the same number has different
    // texts in different groups. Code 3 has a text under toRetornoRegistroRecusado but falls back
    // under toRetornoBaixaRejeitada.
    struct Caso {
        TVorqTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    };
    // Texts are compared exactly, including the space that ends the one for returned cheque reason
    // 12. Reasons can have four digits, and the fallback then shows the first two: 3499 gives "34
    // - Outros Motivos", while its listed neighbour 3483 has a full text.
    const Caso casos[] = {
        {toRetornoRegistroRecusado, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
        {toRetornoEntradaRejeitadaCarne, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
        {toRetornoEntradaRejeitadaCarne, 99,
         "FLASH INVÁLIDO -CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"},
        {toRetornoAlegacaoDoSacado, 1826, "ENDEREÇO DE E-MAIL INVÁLIDO. BLOQUETO ENVIADO PELO CORREIO"},
        {toRetornoAlteracaoDadosRejeitados, 81, "ALTERAÇÃO BLOQUEADA - TÍTULO COM PROTESTO"},
        {toRetornoBaixaRejeitada, 8, "SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING"},
        {toRetornoChequeDevolvido, 12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO "},
        {toRetornoChequeDevolvido, 35,
         "CHEQUE FRAUDADO, EMITIDO SEM PRÉVIO CONTROLE OU RESPONSABILIDADE DO ESTABELECIMENTO BANCÁRIO (\"CHEQUE "
         "UNIVERSAL\"), OU AINDA COM ADULTERAÇÃO DA PRAÇA SACADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
        {toRetornoCobrancaContratual, 42, "CONFIRMA RECEBIMENTO DE INSTRUÇÃO – PENDENTE DE ANÁLISE"},
        {toRetornoInstrucaoCancelada, 2261, "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA"},
        {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3483, "TÍTULO ACEITO FALTA CPF ASSINANTE CHEQUE"},
        {toRetornoInstrucaoRejeitada, 37, "INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA"},
        {toRetornoRegistroConfirmado, 1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
        // Unlisted codes, and occurrences without reasons: two digits + " - Outros Motivos".
        {toRetornoRegistroConfirmado, 2, "02 - Outros Motivos"},
        {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3499, "34 - Outros Motivos"},
        {toRetornoAlegacaoDoSacado, 0, "00 - Outros Motivos"},
        {toRetornoLiquidado, 5, "05 - Outros Motivos"},
        {toRetornoBaixaRejeitada, 3, "03 - Outros Motivos"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(banco().CodMotivoRejeicaoToDescricao(c.tipo, c.codigo), QString::fromUtf8(c.texto))
            << int(c.tipo) << " " << c.codigo;
}

} // namespace
