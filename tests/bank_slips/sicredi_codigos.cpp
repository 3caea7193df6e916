// Sicredi occurrence and reason tables, per layout: codes to types and back, occurrence texts,
// reason texts by occurrence type, and the fallbacks for codes the tables do not list.
#include <gtest/gtest.h>

#include <span>

#include "sicredi_fixture.h"

using namespace vorq;

namespace sicredi_codigos {

struct SicrediCodigos : ::testing::Test {
    teste_cnab::BoletoSicredi s;

    TVorqBancoClass& Layout(TVorqLayoutRemessa l)
    {
        s.boleto.LayoutRemessa = l;
        return s.Banco();
    }
    QString Motivo(TVorqLayoutRemessa l, TVorqTipoOcorrencia t, const char* codigo)
    {
        return Layout(l).CodMotivoRejeicaoToDescricao(t, QString::fromLatin1(codigo));
    }
};

struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo;
    const char* descricao;
};

const Ocorrencia Tabela240[] = {
    {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, toRetornoLiquidado, "06-Liquidação"},
    {7, toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de desconto"},
    {8, toRetornoRecebimentoInstrucaoCancelarDesconto, "08-Confirmação do Recebimento do Cancelamento do desconto"},
    {9, toRetornoBaixado, "09-Baixa"},
    {12, toRetornoRecebimentoInstrucaoConcederAbatimento, "12-Confirmação do Recebimento Instrução de Abatimento"},
    {13, toRetornoRecebimentoInstrucaoCancelarAbatimento, "13-Confirmação do Recebimento Instrução de Cancelamento Abatimento"},
    {14, toRetornoRecebimentoInstrucaoAlterarVencimento, "14-Confirmação do Recebimento Instrução Alteração de Vencimento"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após Baixa ou Liquidação Título não Registrado"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação do Recebimento Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação do Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, toRetornoEntradaEmCartorio, "23-Entrada de Título em Cartório"},
    {24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {27, toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, toRetornoDebitoTarifas, "28-Débito de Tarifas Custas"},
    {30, toRetornoAlteracaoDadosRejeitados, "30-Alteração Rejeitada"},
    {36, toRetornoBaixaRejeitada, "36-Baixa Rejeitada"},
    {51, toRetornoTituloDDAReconhecidoPagador, "51-Título Dda Reconhecido Pelo Pagador"},
    {52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título Dda não Reconhecido Pelo Pagador"},
};

const Ocorrencia Tabela400[] = {
    {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, toRetornoLiquidado, "06-Liquidação"},
    {9, toRetornoBaixado, "09-Baixa"},
    {10, toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instruções da Cooperativa de Crédito"},
    {12, toRetornoRecebimentoInstrucaoConcederAbatimento, "12-Confirmação do Recebimento Instrução de Abatimento"},
    {13, toRetornoRecebimentoInstrucaoCancelarAbatimento, "13-Confirmação do Recebimento Instrução de Cancelamento Abatimento"},
    {14, toRetornoRecebimentoInstrucaoAlterarVencimento, "14-Confirmação do Recebimento Instrução Alteração de Vencimento"},
    {15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após Baixa ou Liquidação Título não Registrado"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação do Recebimento Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação do Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, toRetornoEntradaEmCartorio, "23-Entrada de Título em Cartório"},
    {24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada Rejeitada Por Cep Irregular"},
    {27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"},
    {28, toRetornoDebitoTarifas, "28-Débito de Tarifas Custas"},
    {29, toRetornoRejeicaoSacado, "29-Rejeição do Pagador"},
    {30, toRetornoAlteracaoDadosRejeitados, "30-Alteração Rejeitada"},
    {32, toRetornoInstrucaoRejeitada, "32-Instrução Rejeitada"},
    {33, toRetornoAlteracaoDadosNovaEntrada, "33-Confirmação de Pedido de Alteração de Outros Dados"},
    {34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção em Carteira"},
    {35, toRetornoAceiteSacado, "35-Aceite do Pagador"},
};

TEST_F(SicrediCodigos, OcorrenciasPorLayout)
{
    for (const auto& [layout, tabela] : {std::pair{c240, std::span<const Ocorrencia>(Tabela240)},
                                         std::pair{c400, std::span<const Ocorrencia>(Tabela400)}}) {
        TVorqBancoClass& b = Layout(layout);
        for (const auto& o : tabela) {
            EXPECT_EQ(b.CodOcorrenciaToTipo(o.codigo), o.tipo) << layout << " " << o.codigo;
            EXPECT_EQ(b.TipoOCorrenciaToCod(o.tipo), QStringLiteral("%1").arg(o.codigo, 2, 10, QLatin1Char('0')));
            EXPECT_EQ(b.TipoOcorrenciaToDescricao(o.tipo), QString::fromUtf8(o.descricao)) << o.codigo;
        }
        // Codes of the other layout only, and unknown codes.
        for (int codigo : {1, 4, 11, 99})
            EXPECT_EQ(b.CodOcorrenciaToTipo(codigo), toRetornoOutrasOcorrencias) << codigo;
        EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoOutrasOcorrencias), QStringLiteral("02"));
        EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QStringLiteral("02-Entrada Confirmada"));
        EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoProtestado), QStringLiteral("02-Entrada Confirmada"));
    }
    for (int codigo : {10, 15, 29, 32, 33, 34, 35})
        EXPECT_EQ(Layout(c240).CodOcorrenciaToTipo(codigo), toRetornoOutrasOcorrencias) << codigo;
    for (int codigo : {7, 8, 25, 26, 36, 51, 52})
        EXPECT_EQ(Layout(c400).CodOcorrenciaToTipo(codigo), toRetornoOutrasOcorrencias) << codigo;
}

TEST_F(SicrediCodigos, Motivos240)
{
    const struct {
        TVorqTipoOcorrencia tipo;
        const char* codigo;
        const char* texto;
    } casos[] = {
        {toRetornoRegistroRecusado, "01", "01 - Código do banco inválido"},
        {toRetornoRegistroRecusado, "64", "64 - Número da linha inválido"},
        {toRetornoRegistroRecusado, "65", "65 - Outros motivos"},
        {toRetornoRegistroRecusado, "79", "79 - Data juros de mora inválido"},
        {toRetornoRegistroConfirmado, "90", "90 - e-mail devolvido - caixa postal cheia "},
        {toRetornoInstrucaoRejeitada, "36", "36 - Concessão de abatimento - já existe abatimento aAnterior"},
        {toRetornoAlteracaoDadosRejeitados, "97",
         "97 - Rejeição da alteração do prazo limite de recebimento (a data deve ser informada no campo 28.3.p)"},
        {toRetornoRegistroRecusado, "A5", "A5 - Registro Rejeitado – Título já Liquidado"},
        {toRetornoRegistroRecusado, "A6", "A6 -  Código do Convenente Inválido ou Encerrado"},
        {toRetornoRegistroRecusado, "A8", "A8 -  Valor do Abatimento inválido para cancelamento"},
        {toRetornoRegistroRecusado, "ZZ", ""},
        {toRetornoRegistroRecusado, "a1", ""}, // letter codes are compared exactly
        {toRetornoLiquidado, "04", "04 - Compensação eletrônica"},
        {toRetornoLiquidado, "31", "31 - Liquidação em banco correspondente"},
        {toRetornoLiquidado, "14", "14 - Outros motivos"},
        {toRetornoLiquidadoAposBaixaOuNaoRegistro, "30", "30 - Liquidação no guichê de caixa em cheque"},
        {toRetornoBaixado, "01", "01 - Por saldo"},
        {toRetornoBaixado, "14", "14 - Protestado"},
        {toRetornoBaixado, "15", "15 - Título excluído"},
        {toRetornoDebitoTarifas, "20", "20 - Tarifa sobre emissão de bloqueto pré-emitido pelo banco"},
        {toRetornoDebitoTarifas, "7", "07 - Outros motivos"},
        {toRetornoProtestado, "15", "15 - Outros motivos"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Motivo(c240, c.tipo, c.codigo), QString::fromUtf8(c.texto)) << c.tipo << " " << c.codigo;
    // Where the table reads a number, a code that is none is refused.
    EXPECT_THROW(Motivo(c240, toRetornoLiquidado, "1A"), EVorqBoleto);
    EXPECT_THROW(Motivo(c240, toRetornoDebitoTarifas, "XX"), EVorqBoleto);
}

TEST_F(SicrediCodigos, Motivos400)
{
    const struct {
        TVorqTipoOcorrencia tipo;
        const char* codigo;
        const char* texto;
    } casos[] = {
        {toRetornoRegistroConfirmado, "00", "00-Ocorrência aceita, entrada confirmada"},
        {toRetornoRegistroConfirmado, "7", "07 - Outros Motivos"},
        {toRetornoBaixaPorProtesto, "15", "15 - Motivos não identificados"},
        {toRetornoRegistroRecusado, "H7", "H7-Espécie de documento necessita cedente ou avalista PJ"},
        {toRetornoRegistroRecusado, "63", "63-Entrada para título já cadastrado"},
        {toRetornoRegistroRecusado, "01", "01 - Outros Motivos"},
        {toRetornoInstrucaoRejeitada, "K1", "K1-Título apresentado em duplicidade"},
        {toRetornoInstrucaoRejeitada, "07", "07-Agência\\Conta\\dígito inválidos"},
        {toRetornoAlteracaoDadosRejeitados, "C7", "C7-Título já baixado"},
        {toRetornoAlteracaoDadosRejeitados, "15", "15-Agência\\Carteira\\Conta\\nosso número inválidos"},
        {toRetornoBaixaRejeitada, "A1", "A1-Praça do sacado não cadastrada"},
        {toRetornoBaixaRejeitada, "00", "00-Ocorrência aceita, baixa rejeitada"},
        {toRetornoBaixaRejeitada, "ZZ", "ZZ - Outros Motivos"}, // this table does not insist on a number
        {toRetornoBaixadoInstAgencia, "14", "14-Titulo protestado"},
        {toRetornoDebitoTarifas, "F5", "F5-Tarifa de entrada na rede SICREDI"},
        {toRetornoDebitoTarifas, "08", "08-Tarifa de custas de protesto"},
        {toRetornoEntradaEmCartorio, "G4", "G4-Título aceito: falta título(agência cedente deverá enviá-lo)"},
        {toRetornoEntradaEmCartorio, "00", "00 - Outros Motivos"},
        {toRetornoEntradaRejeitaCEPIrregular, "48", "48-CEP irregular"},
        {toRetornoLiquidado, "XB", "XB-Pago com cheque - bloqueado 144 horas"},
        {toRetornoLiquidado, "00", "00-Ocorrência aceita, liquidação normal"},
        {toRetornoLiquidadoAposBaixaOuNaoRegistro, "A8",
         "A8-Recebimento da liquidação fora da rede Sicredi - via compensação eletrônica"},
        {toRetornoLiquidadoAposBaixaOuNaoRegistro, "H8",
         "H8-Recebimento de liquidação fora da rede Sicredi - Contingência via compe"},
        {toRetornoLiquidadoEmCartorio, "00", "00-Ocorrência aceita, liquidação em cartório"},
        {toRetornoOcorrenciasDoSacado, "M2", "M2-Não reconhecimento da dívida pelo sacado"},
        {toRetornoRecebimentoInstrucaoProtestar, "D", "D-Desprezado"},
        {toRetornoRecebimentoInstrucaoProtestar, "X", "0X - Outros Motivos"},
        {toRetornoRecebimentoInstrucaoSustarProtesto, "00", "00-Ocorrência aceita, sustação de protesto"},
        {toRetornoVencimentoAlterado, "00", "00-Ocorrência aceita, vencimento alterado"},
        {toRetornoAbatimentoCancelado, "00", "00-Ocorrência aceita, abatimento cancelado"},
        {toRetornoAbatimentoConcedido, "01", "01 - Outros Motivos"},
        {toRetornoBaixadoViaArquivo, "00", "00-Ocorrência aceita, baixado automaticamente via arquivo"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Motivo(c400, c.tipo, c.codigo), QString::fromUtf8(c.texto)) << c.tipo << " " << c.codigo;
    EXPECT_THROW(Motivo(c400, toRetornoRegistroConfirmado, "A1"), EVorqBoleto);
    EXPECT_THROW(Motivo(c400, toRetornoLiquidado, "ZZ"), EVorqBoleto);
}

} // namespace sicredi_codigos
