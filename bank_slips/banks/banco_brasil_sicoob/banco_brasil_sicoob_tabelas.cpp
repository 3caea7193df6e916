#include "bank_slips/banks/banco_brasil_sicoob/banco_brasil_sicoob_tabelas.h"

#include <utility>

namespace vorq::banco_brasil_sicoob {

namespace {

struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo;
    bool lido; // whether the return reader maps the code to the type
};

// Code, type and whether the reader maps it (the others exist for TipoOCorrenciaToCod only).
const Ocorrencia Ocorrencias[] = {
    {2, toRetornoRegistroConfirmado, true},
    {3, toRetornoComandoRecusado, true},
    {5, toRetornoLiquidadoSemRegistro, true},
    {6, toRetornoLiquidado, true},
    {7, toRetornoLiquidadoPorConta, true},
    {9, toRetornoBaixado, true},
    {10, toRetornoBaixaSolicitada, true},
    {11, toRetornoTituloEmSer, true},
    {12, toRetornoAbatimentoConcedido, true},
    {13, toRetornoAbatimentoCancelado, true},
    {14, toRetornoVencimentoAlterado, true},
    {15, toRetornoLiquidadoEmCartorio, true},
    {19, toRetornoRecebimentoInstrucaoProtestar, true},
    {20, toRetornoDebitoEmConta, false},
    {21, toRetornoRecebimentoInstrucaoAlterarNomeSacado, true},
    {22, toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, true},
    {23, toRetornoEncaminhadoACartorio, true},
    {24, toRetornoProtestoSustado, true},
    {25, toRetornoJurosDispensados, true},
    {28, toRetornoManutencaoTituloVencido, true},
    {31, toRetornoDescontoConcedido, true},
    {32, toRetornoDescontoCancelado, false},
    {41, toRetornoAcertoControleParticipante, false},
    {46, toRetornoTituloPagoEmCheque, false},
    {72, toRetornoTipoCobrancaAlterado, false},
    {96, toRetornoDespesasProtesto, true},
    {97, toRetornoDespesasSustacaoProtesto, true},
    {98, toRetornoDebitoCustasAntecipadas, true},
};

const std::pair<int, const char*> Descricoes[] = {
    {2, "02-Confirmação de Entrada de Título"},
    {3, "03-Comando recusado"},
    {5, "05-Liquidado sem registro"},
    {6, "06-Liquidação Normal"},
    {7, "07-Liquidação por Conta"},
    {8, "08-Liquidação por Saldo"},
    {9, "09-Baixa de Título"},
    {10, "10-Baixa Solicitada"},
    {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do Titulo"},
    {15, "15-Liquidação em Cartório"},
    {16, "16-Confirmação de alteração de juros de mora"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {20, "20-Débito em Conta"},
    {21, "21-Alteração do Nome do Sacado"},
    {22, "22-Alteração do Endereço do Sacado"},
    {23, "23-Indicação de encaminhamento a cartório"},
    {24, "24-Sustar Protesto"},
    {25, "25-Dispensar Juros"},
    {26, "26-Alteração do número do título dado pelo Cedente (Seu número) - 10 e 15 posições"},
    {28, "28-Manutenção de titulo vencido"},
    {31, "31-Conceder desconto"},
    {32, "32-Não conceder desconto"},
    {33, "33-Retificar desconto"},
    {34, "34-Alterar data para desconto"},
    {35, "35-Cobrar multa"},
    {36, "36-Dispensar multa"},
    {37, "37-Dispensar indexador"},
    {38, "38-Dispensar prazo limite para recebimento"},
    {39, "39-Alterar prazo limite para recebimento"},
    {41, "41-Alteração do número do controle do participante (25 posições)"},
    {42, "42-Alteração do número do documento do sacado (CNPJ/CPF)"},
    {44, "44-Título pago com cheque devolvido"},
    {46, "46-Título pago com cheque, aguardando compensação"},
    {72, "72-Alteração de tipo de cobrança"},
    {96, "96-Despesas de Protesto"},
    {97, "97-Despesas de Sustação de Protesto"},
    {98, "98-Débito de Custas Antecipadas"},
};

// Reasons of a refused command: the two-digit code, " – " and the reason.
const std::pair<int, const char*> MotivosRecusa[] = {
    {1, "Código do banco inválido"},
    {2, "Código do registro detalhe inválido"},
    {3, "Código do segmento inválido"},
    {4, "Código de movimento não permitido para a carteira"},
    {5, "Código de movimento inválido"},
    {6, "Tipo/número de inscrição do cedente inválidos"},
    {7, "Agência/conta/DV inválido"},
    {8, "Nosso número inválido"},
    {9, "Nosso número duplicado"},
    {10, "Carteira inválida"},
    {11, "Forma de cadastramento do título inválida"},
    {12, "Tipo de documento inválido"},
    {13, "Identificação da emissão do bloqueto inválida"},
    {15, "Características da cobrança incompatíveis"},
    {16, "Data de vencimento inválida"},
    {17, "Data de vencimento anterior à data de emissão"},
    {18, "Vencimento fora do prazo de operação"},
    {19, "Título a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {20, "Valor do título inválido"},
    {21, "Espécie do título inválida"},
    {22, "Espécie não permitida para a carteira"},
    {23, "Aceite inválido"},
    {24, "Data da emissão inválida"},
    {25, "Data da emissão posterior à data de entrada"},
    {26, "Código de juros de mora inválido"},
    {27, "Valor/taxa de juros de mora inválido"},
    {28, "Código do desconto inválido"},
    {29, "Valor do desconto maior ou igual ao valor do título"},
    {30, "Desconto a conceder não confere"},
    {31, "Concessão de desconto - já existe desconto anterior"},
    {32, "Valor do IOF inválido"},
    {33, "Valor do abatimento inválido"},
    {34, "Valor do abatimento maior ou igual ao valor do título"},
    {35, "Abatimento a conceder não confere"},
    {36, "Concessão de abatimento - já existe abatimento anterior"},
    {37, "Código para protesto inválido"},
    {38, "Prazo para protesto inválido"},
    {39, "Pedido de protesto não permitido para o título"},
    {40, "Título com ordem de protesto emitida"},
    {41, "Pedido de cancelamento/sustação para títulos sem instrução de protesto"},
    {42, "Código para baixa/devolução inválido"},
    {43, "Prazo para baixa/devolução inválido"},
    {44, "Código da moeda inválido"},
    {45, "Nome do sacado não informado"},
    {46, "Tipo/número de inscrição do sacado inválidos"},
    {47, "Endereço do sacado não informado"},
    {48, "CEP inválido"},
    {49, "CEP sem praça de cobrança (não localizado)"},
    {50, "CEP referente a um banco correspondente"},
    {51, "CEP incompatível com a unidade da federação"},
    {52, "Unidade da federação inválida"},
    {53, "Tipo/número de inscrição do sacador/avalista inválidos"},
    {54, "Sacador/avalista não informado"},
    {55, "Nosso número no banco correspondente não informado"},
    {56, "Código do banco correspondente não informado"},
    {57, "Código da multa inválido"},
    {58, "Data da multa inválida"},
    {59, "Valor/percentual da multa inválido"},
    {60, "Movimento para título não cadastrado"},
    {61, "Alteração da agência cobradora/DV inválida"},
    {62, "Tipo de impressão inválido"},
    {63, "Entrada para o título já cadastrado"},
    {64, "Número da linha inválido"},
    {65, "Código do banco para débito inválido"},
    {66, "Agência/conta/DV para débito inválido"},
    {67, "Dados para débito incompatíveis com a identificação da emissão do bloqueto"},
    {88, "Arquivo em duplicidade"},
    {99, "Contrato inexistente"},
};

QString DoisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo)
{
    for (const Ocorrencia& o : Ocorrencias)
        if (o.lido && o.codigo == codigo)
            return o.tipo;
    return toRetornoOutrasOcorrencias;
}

QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo)
{
    for (const Ocorrencia& o : Ocorrencias)
        if (o.tipo == tipo)
            return DoisDigitos(o.codigo);
    return QStringLiteral("02");
}

QString DescricaoCodigo(const QString& codigo)
{
    bool ok = false;
    const int n = codigo.toInt(&ok);
    if (!ok)
        return {};
    for (const auto& [c, texto] : Descricoes)
        if (c == n)
            return QString::fromUtf8(texto);
    return {};
}

QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo)
{
    switch (tipo) {
    case toRetornoBaixado:
    case toRetornoBaixaSolicitada:
        switch (codigo) {
        case 0: return QStringLiteral("00-Solicitada pelo cliente");
        case 15: return QStringLiteral("15-Protestado");
        case 90: return QStringLiteral("90-Baixa automática");
        default: return {};
        }
    case toRetornoLiquidado:
    case toRetornoLiquidadoEmCartorio:
        switch (codigo) {
        case 1: return QStringLiteral("01-Liquidação normal");
        case 9: return QStringLiteral("09-Liquidação em cartório");
        default: return {};
        }
    case toRetornoRegistroConfirmado:
        switch (codigo) {
        case 0: return QStringLiteral("00-Por meio magnético");
        case 11: return QStringLiteral("11-Por via convencional");
        case 16: return QStringLiteral("16-Por alteração do código do cedente");
        case 17: return QStringLiteral("17-Por alteração da variação");
        case 18: return QStringLiteral("18-Por alteração de carteira");
        default: return {};
        }
    case toRetornoComandoRecusado:
        if (codigo == 14)
            return QStringLiteral("14 - Identificação da distribuição do bloqueto inválida");
        for (const auto& [c, texto] : MotivosRecusa)
            if (c == codigo)
                return DoisDigitos(c) + QStringLiteral(" – ") + QString::fromUtf8(texto);
        return {};
    default:
        return {};
    }
}

QString CodigoInstrucao(TVorqTipoOcorrencia tipo)
{
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaConcederDesconto: return QStringLiteral("07");
    case toRemessaCancelarDesconto: return QStringLiteral("08");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("10");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

QString CodigoEspecie(const QString& especie)
{
    static const std::pair<const char*, const char*> tabela[] = {
        {"DM", "02"}, {"LC", "07"}, {"RC", "17"}, {"NP", "12"}, {"NS", "20"}, {"ND", "19"}, {"DS", "04"},
    };
    for (const auto& [e, codigo] : tabela)
        if (especie == QLatin1String(e))
            return QLatin1String(codigo);
    return especie;
}

} // namespace vorq::banco_brasil_sicoob
