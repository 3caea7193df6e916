// Banestes' occurrence and reason tables, as the bank's manual lists them.
#include "bank_slips/banks/banestes/banestes_tabelas.h"

namespace vorq::banestes {

namespace {

struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo;
    const char* descricao;
};
struct Motivo {
    int codigo;
    const char* texto;
};

// Codes that mean something only in CNAB 240 files.
const Ocorrencia Ocorrencias240[] = {
    {29, toRetornoOcorrenciasDoSacado, "29-Ocorrência do Sacado"},
    {33, toRetornoAcertoDadosRateioCredito, "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {34, toRetornoCancelamentoDadosRateio, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {35, toRetornoDesagendamentoDebitoAutomatico, "35-Confirmação do Cancelamento do Débito Automático Agendado"},
};

const Ocorrencia Ocorrencias[] = {
    {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira - Entrada"},
    {5, toRetornoTransferenciaCarteiraBaixa, "05-Transferencia Carteira - Baixa"},
    {6, toRetornoLiquidado, "06-Liquidação"},
    {7, toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, toRetornoRecebimentoInstrucaoCancelarDesconto, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {9, toRetornoBaixado, "09-Baixa"},
    {11, toRetornoTituloEmSer, "11-Título em Carteira(Em Ser)"},
    {12, toRetornoAbatimentoConcedido, "12-Confirmação do Recebimento de Instruções de Abatimento"},
    {13, toRetornoAbatimentoCancelado, "13-Confirmação do Recebimento de Instrução de Cancelamento de Abatimento"},
    {14, toRetornoVencimentoAlterado, "14-Confirmação do Recebimento de Instrução de Alteração de Vencimento"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após Baixa ou Liquidação de Título não Registrado"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação de Recebimento de Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação de Recebimento de Instrução de Sustação/Cancelamento de Protesto"},
    {21, toRetornoSegundaViaInstrumentoProtesto, "21-Solicitação de Segunda Via de Instrumento de Protesto"},
    {22, toRetornoSegundaViaInstrumentoProtestoCartorio, "22-Segunda Via de Instrumento de Protesto Emitida pelo Cartório"},
    {23, toRetornoEncaminhadoACartorio, "23-Remessa a Cartório"},
    {24, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {27, toRetornoDadosAlterados, "27-Confirmação do Pedido de Alteração Outros Dados"},
    {28, toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"},
    {30, toRetornoAlteracaoDadosRejeitados, "30-Alteração de Outros Dados Rejeitada"},
    {40, toRetornoAlteracaoSeuNumero, "40-Confirmação da Alteração do Número do Título Dado pelo Cedente"},
    {42, toRetornoRecebimentoInstrucaoAlterarDados, "42-Confirmação da Alteração dos Dados do Sacado"},
    {43, toRetornoAlterarSacadorAvalista, "43-Confirmação da Alteração dos Dados do Sacador Avalista"},
    {51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Sacado"},
    {52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA Não Reconhecido pelo Sacado"},
    {53, toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado pela CIP"},
    {98, toRetornoProtestado, "98-Instrução de Protesto Processada"},
    {99, toRetornoRemessaRejeitada, "99-Remessa Rejeitada"},
};

const Motivo Baixa[] = {
    {9, "COMANDADA BANCO"},
    {10, "COMANDADA CLIENTE ARQUIVO"},
    {11, "COMANDADA CLIENTE ONLINE"},
    {12, "DECURSO PRAZO CLIENTE"},
    {13, "DECURSO PRAZO BANCO"},
    {14, "PROTESTADO"},
    {15, "TITULO EXCLUIDO"},
};

const Motivo Rejeicoes[] = {
    {1, "CODIGO DO BANCO INVALIDO"},
    {2, "CODIGO DO REGISTRO DETALHE INVALIDO"},
    {3, "CODIGO DE SEGMENTO INVALIDO"},
    {4, "CODIGO DE MOVIMENTO NÃO PERMITIDO PARA CARTEIRA"},
    {5, "CODIGO DE MOVIMENTO INVALIDO"},
    {6, "TIPO/NUMERO DE INCRIÇÃO DO CEDENTE INVALIDO"},
    {7, "AGENCIA/CONTA/DV INVALIDO"},
    {8, "NOSSO NUMERO INVALIDO"},
    {9, "NOSSO NUMERO DUPLICADO"},
    {10, "CARTEIRA INVALIDA"},
    {11, "FORMA DE CADASTRAMENTO DE TITULO INVALIDA"},
    {12, "TIPO DE DOCUMENTO INVALIDO"},
    {13, "IDENTIFICAÇÃO DA EMISSAO DE BOLETA INVALIDA"},
    {14, "IDENTIFICAÇÃO DA DISTRIBUIÇAO DA BOLETA INVALIDA"},
    {15, "CARACTERISTICAS DA COBRANÇA INCOMPATIVEIS"},
    {16, "DATA DE VENCIMENTO INVALIDA"},
    {17, "DATA DE VENCIMENTO ANTERIOR A DATA DE EMISSAO"},
    {18, "VENCIMENTO FORA DO PRAZO DE OPERAÇÃO"},
    {19, "TITULOS A CARGO DE BANCOS CORRESPODENTES COM VENCIMENTO INFERIOR A XX DIAS"},
    {20, "VALOR DO TITULO INVALIDO"},
    {21, "ESPECIE DO TITULO INVALIDO"},
    {22, "ESPECIE DO TITULO NAO PERMITIDO PARA A CARTEIRA"},
    {23, "ACEITE INVALIDO"},
    {24, "DATA DA EMISSÃO INVALIDA"},
    {25, "DATA DA EMISSÃO POSTERIOR A DATA DE ENTRADA"},
    {26, "CODIGO DE JUROS E MORA INVALIDO"},
    {27, "VALOR/TAXA JUROS INVALIDO"},
    {28, "CODIGO DO DESCONTO INVALIDO"},
    {29, "VALOR DO DESCONTO MAIOR OU IGUAL VALOR DO TITULO"},
    {30, "DESCONTO A CONCEDER NAO CONFERE"},
    {31, "CONCESSÃO DE DESCONTO - JA EXISTE DESCONTO ANTERIOR"},
    {32, "VALOR DO IOF INVALIDO"},
    {33, "VALOR DO ABATIMENTO INVALIDO"},
    {34, "VALOR DO ABATIMENTO MAIOR OU IGUAL AO TITULO"},
    {35, "VALOR A CONCEDER NAO CONFERE"},
    {36, "CONCESSÃO DE ABATIMENTO - JA EXISTE ABATIMENTO ANTERIOR"},
    {37, "CODIGO PARA PROTESTO INVALIDO"},
    {38, "PRAZO PARA PROTESTO INVALIDO"},
    {39, "PEDIDO DE PROTESTO NAO PERMITIDO PARA O TITULO"},
    {40, "TITULO COM ORDEM DE PROTESTO EMITIDA"},
    {41, "PEDIDO CANCELAMENTO/SUSTAÇÃO PARA TITULO SEM INSTRUÇÃO DE PROTESTO"},
    {42, "CODIGO PARA BAIXA/DEVOLUÇÃO INVALIDO"},
    {43, "PRAZO PARA BAIXA/DEVOLUÇÃO INVALIDO"},
    {44, "CODIGO DA MOEDA INVALIDO"},
    {45, "NOME DO SACADO NAO INFORMADO"},
    {46, "TIPO/NUMERO DE INSCRIÇÃO DO SACADO INVALIDO"},
    {47, "ENDEREÇO DO SACADO NÃO INFORMADO"},
    {48, "CEP INVALIDO"},
    {49, "CEP SEM PRAÇA DE COBRANÇA (NAO LOCALIZADO)"},
    {50, "CEP REFERENTE A UM BANCO CORRESPODENTE"},
    {51, "CEP INCOMPATIVEL COM A UNIDADE DA FEDERAÇÃO"},
    {52, "UNIDADE DA FEDERAÇÃO INVALIDA"},
    {53, "TIPO/NUMERO INSCRIÇÃO DO SACADOR/AVALISTA INVALIDO"},
    {54, "SACADOR AVALISTA NAO INFORMADO"},
    {55, "NOSSO NUMERO NO BANCO CORRESPODENTE NAO INFORMADO"},
    {56, "CODIGO DO BANCO CORRESPODENTE NAO INFORMADO"},
    {57, "CODIGO DA MULTA INVALIDO"},
    {58, "DATA DA MULTA INVALIDA"},
    {59, "VALOR PERCENTUAL DA MULTA INVALIDA"},
    {60, "MOVIMENTO PARA TITULO NAO CADASTRADO"},
    {61, "ALTERAÇÃO DA AGÊNCIA COBRADORA DV INVALIDO"},
    {62, "TIPO IMPRESSÃO INVALIDA"},
    {63, "ENTRADA TITULO JA CADASTRADO"},
    {64, "NUMERO LINHA INVALIDO"},
    {65, "CODIGO BANCO PARA DEBITO INVALIDO"},
    {66, "AGENCIA / CC /DV PARA DEBITO INVALIDO"},
    {67, "DADOS PARA DEBITO INCOMPATIVEL COM A IDENTIFICACAO DA EMISSAO DO BOLETO"},
    {68, "DEBITO AUTOMATICO AGENDADO"},
};

const Motivo Liquidacao[] = {
    {1, "POR SALDO"},
    {2, "POR CONTA"},
    {3, "NO PROPRIO BANCO"},
    {4, "COMPENSAÇÃO ELETRONICA"},
    {5, "COMPENSAÇÃO CONVENCIONAL"},
    {6, "POR MEIO ELETRÔNICO"},
    {7, "DEPOIS DE FERIADO LOCAL"},
    {8, "EM CARTÓRIO"},
};

const Motivo Tarifas[] = {
    {1, "TARIFAS DE EXTRATO DE POSIÇÃO"},
    {2, "TAFIFA DE MANUTENÇÃO DE TITULO VENCIDA"},
    {3, "TARIFA DE SUSTAÇÃO"},
    {4, "TARIFA DE PROTESTO"},
    {5, "TARIFA DE OUTRAS INSTRUÇOES"},
    {6, "TARIFA DE OUTRAS OCORRENCIAS"},
    {7, "TARIFA DE ENVIO DE DUPLICATA AO SACADO"},
    {8, "CUSTAS DE PROTESTO"},
    {9, "CUSTAS DE SUSTAÇÃO DE PROTESTO"},
    {10, "CUSTAS DE CARTÓRIO DISTRIBUIDOR"},
    {11, "CUSTAS DE EDITAL"},
    {12, "TARIFA SOBRE DEVOLUCAO E TITULO VENCIDO"},
    {13, "TARIFA SOBRE REGISTRO COBRADO NA BAIXA"},
    {14, "TARIFA SOBRE REAPRESENTAÇÃO AUTOMATICA"},
    {15, "TARIFA SOBRE RATEIO DE CRÉDITO"},
    {16, "TARIFA SOBRE INFORMAÇÃO VIA FAX"},
    {17, "TARIFA SOBRE PRORROGAÇÃO DE VENCIMENTO"},
    {18, "TARIFA SOBRE ALTERAÇÃO DE ABATIMENTO/DESCONTO"},
    {19, "TARIFA SOBRE ARQUIVO MENSAL"},
    {20, "TARIFA EMISSÃO BOLETO EMITIDO PELO BANCO"},
};

template <class T, std::size_t N>
const T* Achar(const T (&tabela)[N], int codigo)
{
    for (const T& item : tabela)
        if (item.codigo == codigo)
            return &item;
    return nullptr;
}

template <std::size_t N>
const Ocorrencia* AcharTipo(const Ocorrencia (&tabela)[N], TVorqTipoOcorrencia tipo)
{
    for (const Ocorrencia& item : tabela)
        if (item.tipo == tipo)
            return &item;
    return nullptr;
}

} // namespace

TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo)
{
    if (layout == c240)
        if (const Ocorrencia* o = Achar(Ocorrencias240, codigo))
            return o->tipo;
    if (const Ocorrencia* o = Achar(Ocorrencias, codigo))
        return o->tipo;
    return toRetornoOutrasOcorrencias;
}

QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const Ocorrencia* o = layout == c240 ? AcharTipo(Ocorrencias240, tipo) : nullptr;
    if (!o)
        o = AcharTipo(Ocorrencias, tipo);
    return o ? QStringLiteral("%1").arg(o->codigo, 2, 10, QLatin1Char('0')) : QStringLiteral("02");
}

QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const int codigo = TipoOCorrenciaToCod(tipo, layout).toInt();
    const Ocorrencia* o = layout == c240 ? Achar(Ocorrencias240, codigo) : nullptr;
    if (!o)
        o = Achar(Ocorrencias, codigo);
    return o ? QString::fromUtf8(o->descricao) : QString();
}

QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo)
{
    const Motivo* m = nullptr;
    switch (tipo) {
    case toRetornoBaixado: m = Achar(Baixa, codigo); break;
    case toRetornoEntradaRejeitadaCarne:
    case toRetornoRegistroRecusado: m = Achar(Rejeicoes, codigo); break;
    case toRetornoLiquidado: m = Achar(Liquidacao, codigo); break;
    case toRetornoTarifaOcorrencias: m = Achar(Tarifas, codigo); break;
    default: break;
    }
    if (m)
        return QString::fromUtf8(m->texto);
    // Two digits: a longer number keeps its first two.
    return QString::number(codigo).rightJustified(2, QLatin1Char('0'), true) + QStringLiteral(" - Outros Motivos");
}

} // namespace vorq::banestes
