// Caixa code tables: occurrences of both layouts both ways, their descriptions, remittance codes,
// reason texts by layout and occurrence, and liquidation channels, with the fallbacks.
#include <gtest/gtest.h>

#include "caixa_fixture.h"

using namespace vorq;
using teste_cnab::BoletoCaixa;

namespace {

using teste_cnab::S;

// One row of the expected tables: the bank's numeric code, the occurrence type it stands for and
// the text shown for it. The tests read a row in three ways: code to type, type to two-digit code,
// and type to description, where the description begins with that same two-digit code.
struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo;
    const char* descricao;
};

} // namespace

TEST(CaixaCodigos, ReturnOccurrencesOfTheCnab240)
{
    BoletoCaixa b;
    // The tables are picked through LayoutRemessa, so it must be set before any lookup. The same
    // number differs by layout: 1 is a confirmed print request here but a confirmed entry in the
    // CNAB 400.
    b.boleto.LayoutRemessa = c240;
    TVorqCaixaEconomica& c = b.Caixa();
    const Ocorrencia casos[] = {
        {1, toRetornoSolicitacaoImpressaoTituloConfirmada, "01-Solicitação de Impressão de Títulos Confirmada"},
        {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
        {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
        {6, toRetornoLiquidado, "06-Liquidação"},
        {9, toRetornoBaixado, "09-Baixa"},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto,
         "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
        {25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado (Baixa por ter sido protestado)"},
        {28, toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"},
        {30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Dados Rejeitada"},
        {44, toRetornoBaixaOuLiquidacaoEstornada, "44-Estorno de Baixa / Liquidação"},
        {53, toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado pela CIP"},
        {62, toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo,
         "62-Confirmação de Alteração do Valor/Percentual Mínimo/Máximo"},
    };
    for (const Ocorrencia& o : casos) {
        EXPECT_EQ(c.CodOcorrenciaToTipo(o.codigo), o.tipo) << o.codigo;
        // The component returns codes as two-character text, so the number is padded with a zero
        // on the left before comparing: 6 becomes "06", while 44 stays "44".
        EXPECT_EQ(c.TipoOCorrenciaToCod(o.tipo), QStringLiteral("%1").arg(o.codigo, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(S(c.TipoOcorrenciaToDescricao(o.tipo)), o.descricao);
    }
    // Zero, gaps inside the list such as 10, 21 and 29, and numbers past its end must give
    // toTipoOcorrenciaNenhum rather than a neighbouring type. 100 also checks that three digits
    // are not cut down to a known code.
    for (int codigo : {0, 10, 11, 21, 29, 98, 99, 100})
        EXPECT_EQ(c.CodOcorrenciaToTipo(codigo), toTipoOcorrenciaNenhum) << codigo;
    // This type has a code in the CNAB 400 (20) but none in the CNAB 240, so both reverse lookups
    // must come back empty instead of borrowing the other layout's entry.
    EXPECT_TRUE(c.TipoOCorrenciaToCod(toRetornoTituloEmSer).isEmpty());
    EXPECT_TRUE(c.TipoOcorrenciaToDescricao(toRetornoTituloEmSer).isEmpty());
}

TEST(CaixaCodigos, ReturnOccurrencesOfTheCnab400)
{
    BoletoCaixa b;
    b.boleto.LayoutRemessa = c400;
    TVorqCaixaEconomica& c = b.Caixa();
    // Settlement is 21 here and 6 in the CNAB 240, and a refused entry is 99 instead of 3. A
    // lookup that ignored the layout would fail on these rows.
    const Ocorrencia casos[] = {
        {1, toRetornoRegistroConfirmado, "01-Entrada Confirmada"},
        {2, toRetornoBaixaManualConfirmada, "02-Baixa Manual Confirmada"},
        {11, toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada, "11-Alteração da Opção de Protesto para Devolução Confirmada"},
        {20, toRetornoTituloEmSer, "20-Em Ser"},
        {21, toRetornoLiquidado, "21-Liquidação"},
        {25, toRetornoBaixaPorProtesto, "25-Baixa por Protesto"},
        {30, toRetornoRecebimentoInstrucaoAlterarDados, "30-Alteração de Título"},
        {31, toRetornoTarifaDeManutencaoDeTitulosVencidos, "31-Tarifa sobre Título Vencido"},
        {34, toRetornoDebitoTarifas, "34-Tarifas Diversas"},
        {99, toRetornoRegistroRecusado, "99-Rejeição do Título"},
    };
    for (const Ocorrencia& o : casos) {
        EXPECT_EQ(c.CodOcorrenciaToTipo(o.codigo), o.tipo) << o.codigo;
        EXPECT_EQ(c.TipoOCorrenciaToCod(o.tipo), QStringLiteral("%1").arg(o.codigo, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(S(c.TipoOcorrenciaToDescricao(o.tipo)), o.descricao);
    }
    // Unused numbers of this layout. 98 sits right beside the valid 99, so a range check that is
    // too wide would show up here.
    for (int codigo : {0, 13, 24, 35, 98})
        EXPECT_EQ(c.CodOcorrenciaToTipo(codigo), toTipoOcorrenciaNenhum) << codigo;
    // A type without a CNAB 400 code gives empty text, not "00" or the code of ordinary
    // settlement.
    EXPECT_TRUE(c.TipoOCorrenciaToCod(toRetornoLiquidadoOnLine).isEmpty());
}

TEST(CaixaCodigos, EveryCodeOfBothLayoutsGoesAndComesBack)
{
    BoletoCaixa b;
    // One component serves both passes, so the change of LayoutRemessa has to take effect on the
    // very next lookup, with no table kept from the first pass.
    for (TVorqLayoutRemessa layout : {c240, c400}) {
        b.boleto.LayoutRemessa = layout;
        int conhecidos = 0;
        for (int codigo = 0; codigo <= 100; ++codigo) {
            const TVorqTipoOcorrencia t = b.Caixa().CodOcorrenciaToTipo(codigo);
            // Numbers without an entry are skipped here; the count after the loop is what notices
            // an entry that has gone missing.
            if (t == toTipoOcorrenciaNenhum)
                continue;
            ++conhecidos;
            // Going back to the same number also proves that no two codes of a layout share a
            // type. If two did, the reverse lookup could return just one of them and the other
            // would fail here.
            EXPECT_EQ(b.Caixa().TipoOCorrenciaToCod(t).toInt(), codigo);
            EXPECT_TRUE(b.Caixa().TipoOcorrenciaToDescricao(t).startsWith(b.Caixa().TipoOCorrenciaToCod(t) + QLatin1Char('-')));
        }
        // The totals pin the size of each table, 37 codes in the CNAB 240 and 27 in the CNAB 400.
        // Without them a removed code would simply be skipped by the loop. Change the number when
        // a code is added or dropped.
        EXPECT_EQ(conhecidos, layout == c240 ? 37 : 27);
    }
}

TEST(CaixaCodigos, RemittanceCodes)
{
    BoletoCaixa b;
    // Pairs that must hold in both directions. The types that fall back to "01" are checked
    // separately below, because they do not survive the way back.
    const std::pair<TVorqTipoOcorrencia, const char*> casos[] = {
        {toRemessaBaixar, "02"},          {toRemessaConcederAbatimento, "04"},
        {toRemessaCancelarAbatimento, "05"}, {toRemessaAlterarVencimento, "06"},
        {toRemessaConcederDesconto, "07"}, {toRemessaCancelarDesconto, "08"},
        {toRemessaProtestar, "09"},        {toRemessaCancelarInstrucaoProtestoBaixa, "10"},
        {toRemessaCancelarInstrucaoProtesto, "11"}, {toRemessaDispensarJuros, "13"},
        {toRemessaAlterarNomeEnderecoSacado, "31"},
    };
    for (const auto& [tipo, codigo] : casos) {
        EXPECT_EQ(b.Caixa().TipoOcorrenciaToCodRemessa(tipo), QLatin1String(codigo));
        // The text code is turned into a number for the way back, so "09" is looked up as 9.
        EXPECT_EQ(b.Caixa().CodOcorrenciaToTipoRemessa(QString::fromLatin1(codigo).toInt()), tipo);
    }
    EXPECT_EQ(b.Caixa().TipoOcorrenciaToCodRemessa(toRemessaRegistrar), QStringLiteral("01"));
    // A type without a remittance code of its own falls back to "01", the code of registration.
    // Reading 1 back therefore gives toRemessaRegistrar, not the type that was sent.
    EXPECT_EQ(b.Caixa().TipoOcorrenciaToCodRemessa(toRemessaSustarProtesto), QStringLiteral("01"));
    EXPECT_EQ(b.Caixa().CodOcorrenciaToTipoRemessa(1), toRemessaRegistrar);
    // An unlisted number falls back to registration too: 12 lies between the known 11 and 13.
    EXPECT_EQ(b.Caixa().CodOcorrenciaToTipoRemessa(12), toRemessaRegistrar);
}

TEST(CaixaCodigos, ReasonTextsByLayoutAndOccurrence)
{
    BoletoCaixa b;
    // The same reason number has a different text depending on layout and occurrence, so a case
    // needs all three keys. Fallbacks differ as well: some lists answer "NN - Outros Motivos",
    // with spaces round the hyphen, while others answer empty text. Code 100 keeps two digits in
    // the fallback and reads "10 - Outros Motivos".
    struct Caso {
        TVorqLayoutRemessa layout;
        TVorqTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    } casos[] = {
        {c240, toRetornoRegistroRecusado, 1, "01-Código do Banco Inválido"},
        {c240, toRetornoInstrucaoRejeitada, 59, "59-Valor/Percentual da Multa Inválido"},
        {c240, toRetornoAlteracaoOutrosDadosRejeitada, 61, "61-Alteração da Agência Cobradora/DV Inválida"},
        {c240, toRetornoRegistroConfirmado, 99, "99-Código de DDD inválido"},
        {c240, toRetornoRegistroRecusado, 100, "10 - Outros Motivos"},
        {c240, toRetornoRegistroRecusado, 0, "00 - Outros Motivos"},
        {c240, toRetornoLiquidado, 2, "02-Casa Lotérica"},
        {c240, toRetornoBaixado, 14, "14-Protestado"},
        {c240, toRetornoLiquidado, 15, "15 - Outros Motivos"},
        {c240, toRetornoDebitoTarifas, 17, "17-Entrega Aviso Disp Bloqueto via e-amail ao sacado (s/ emissão Bloqueto)"},
        {c240, toRetornoDebitoTarifas, 45, "45-Emissão de 2ª via de Bloqueto Cobrança Registrada"},
        {c240, toRetornoDebitoTarifas, 22, "22 - Outros Motivos"},
        {c240, toRetornoTituloEmSer, 1, ""},
        {c400, toRetornoLiquidado, 7, "07-Correspondente CAIXAqui"},
        {c400, toRetornoBaixado, 5, "05 - Outros Motivos"},
        {c400, toRetornoRegistroRecusado, 53, "“USO DA EMPRESA” obrigatório"},
        {c400, toRetornoRegistroRecusado, 71, "Reenvio de SMS diferente de SMS ou SMS e postagem inválido"},
        {c400, toRetornoRegistroRecusado, 57, ""},
        {c400, toRetornoTarifaDeManutencaoDeTitulosVencidos, 10, "10-Alt de dados c/ emissão / emissão de bloqueto"},
        {c400, toRetornoTarifaDeManutencaoDeTitulosVencidos, 13, ""},
        {c400, toRetornoDebitoTarifas, 1, ""},
    };
    for (const Caso& c : casos) {
        // Rows of both layouts are mixed in the table, so the layout is set again for each case
        // before the lookup.
        b.boleto.LayoutRemessa = c.layout;
        EXPECT_EQ(S(b.Caixa().CodMotivoRejeicaoToDescricao(c.tipo, c.codigo)), c.texto) << c.codigo;
    }
    // The loop ended on a CNAB 400 row, so the layout must go back to c240 before the checks that
    // follow.
    b.boleto.LayoutRemessa = c240;
    // Reason 60 is one text over three lines. Its CR LF breaks and inner quotes are part of the
    // expected value.
    EXPECT_EQ(S(b.Caixa().CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 60)),
              "60-Movimento para Título Não Cadastrado. Erro genérico para as situações:\r\n"
              "\"Cedente não cadastrado\" ou\r\n\"Agência Cedente não cadastrada ou desativada\"");
    // Every code of the 240 list carries its own number.
    for (int codigo = 1; codigo <= 99; ++codigo)
        EXPECT_TRUE(b.Caixa().CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, codigo)
                        .startsWith(QStringLiteral("%1-").arg(codigo, 2, 10, QLatin1Char('0'))))
            << codigo;
}

TEST(CaixaCodigos, LiquidationChannels)
{
    BoletoCaixa b;
    // The index is the channel code itself. 0, 1 and 9 have no channel and must give empty text; 2
    // to 8 are the known ones.
    const char* esperado[] = {"", "", "Casa Lotérica", "Agências CAIXA", "Compensação Eletrônica", "Compensação Convencional",
                              "Internet Banking", "Correspondente Bancário", "Em Cartório", ""};
    for (int codigo = 0; codigo < 10; ++codigo)
        EXPECT_EQ(S(b.Caixa().CodigoLiquidacao_Descricao(codigo)), esperado[codigo]) << codigo;
}
