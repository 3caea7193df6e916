// Banco do Nordeste's occurrence codes, the reason texts it shares with the HSBC layout, and the
// rejection flags of its return details (one column per reason).
#include "bank_slips/banks/banco_nordeste/banco_nordeste_tabelas.h"

namespace vorq::banco_nordeste {

namespace {

struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo;
    const char* texto; // nullptr: the code reads as the type but has no text of its own
};

const Ocorrencia Ocorrencias[] = {
    {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, toRetornoLiquidado, "06-Liquidação normal"},
    {9, toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"},
    {10, toRetornoBaixadoInstAgencia, "10-Baixado conforme instruções da Agência"},
    {11, toRetornoTituloEmSer, "11-Em Ser - Arquivo de Títulos pendentes"},
    {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {16, toRetornoLiquidado, "16-Titulo Pago em Cheque - Vinculado"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após baixa ou Título não registrado"},
    {18, toRetornoAcertoDepositaria, "18-Acerto de Depositária"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"},
    {22, toRetornoRecebimentoInstrucaoAlterarDados, "22-Titulo com Pagamento Cancelado"},
    {23, toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"},
    {24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada rejeitada por CEP Irregular"},
    {27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"},
    {28, toRetornoDebitoTarifas, "28-Débito de tarifas/custas"},
    {29, toRetornoOcorrenciasDoSacado, "29-Ocorrências do Sacado"},
    {30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"},
    {32, toRetornoComandoRecusado, "32-Instrução Rejeitada"},
    {33, toRetornoRecebimentoInstrucaoAlterarDados, nullptr},
    {34, toRetornoRetiradoDeCartorio, nullptr},
    {35, toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"},
    {99, toRetornoRegistroRecusado, nullptr},
};

struct Motivo {
    TVorqTipoOcorrencia tipo;
    int codigo;
    const char* texto;
};

const Motivo Motivos[] = {
    {toRetornoAlteracaoOutrosDadosRejeitada, 1, "01-Código do Banco inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 85, "85-Título com Pagamento Vinculado."},
    {toRetornoAlteracaoOutrosDadosRejeitada, 88, "88-E-mail Sacado não lido no prazo 5 dias"},
    {toRetornoBaixadoInstAgencia, 0, "00-Baixado conforme instrucoes na agencia"},
    {toRetornoBaixadoInstAgencia, 14, "14-Titulo protestado"},
    {toRetornoBaixadoInstAgencia, 15, "15-Titulo excluido"},
    {toRetornoBaixadoInstAgencia, 16, "16-Titulo baixado pelo banco por decurso de prazo"},
    {toRetornoBaixadoInstAgencia, 20, "20-Titulo baixado e transferido para desconto"},
    {toRetornoBaixadoViaArquivo, 0, "00-Ocorrencia aceita"},
    {toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {toRetornoBaixaRejeitada, 7, "07-Agencia\\Conta\\Digito invalidos"},
    {toRetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {toRetornoComandoRecusado, 86, "86-Seu número inválido"},
    {toRetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
    {toRetornoDebitoTarifas, 107, "107-Extrato de protesto"},
    {toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
    {toRetornoDesagendamentoDebitoAutomatico, 81, "81-Tentativas esgotadas, baixado"},
    {toRetornoDesagendamentoDebitoAutomatico, 82, "82-Tentativas esgotadas, pendente"},
    {toRetornoDesagendamentoDebitoAutomatico, 83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {toRetornoDesagendamentoDebitoAutomatico, 84, "84-Cancelado pelo sacado e baixado, conforme negociação"},
    {toRetornoEntradaRejeitaCEPIrregular, 48, "48-CEP invalido"},
    {toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
    {toRetornoLiquidado, 15, "15-Titulo pago com cheque"},
    {toRetornoLiquidado, 42, "42-Rateio nao efetuado"},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, 0, "00-Pago com dinheiro"},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, 15, "15-Pago com cheque"},
    {toRetornoLiquidadoEmCartorio, 0, "00-Pago com dinheiro"},
    {toRetornoLiquidadoEmCartorio, 15, "15-Pago com cheque"},
    {toRetornoOcorrenciasDoSacado, 78, "78-Sacado alega que faturamento e indevido"},
    {toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
    {toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
    {toRetornoRegistroRecusado, 74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
    {toRetornoRegistroRecusado, 75, "Debito nao agendado - Tipo de numero de inscricao de debitado invalido"},
};

// The rejection flags of a return detail: column 280 + k - 1 carries reason k.
const std::pair<int, const char*> Colunas[] = {
    {280, "01-Falta valor do IOC."},
    {281, "02-Não permite desconto/ abatimento."},
    {296, "17-Falta Valor do Título."},
    {317, "38-Proibido Protestar."},
    {320, "41-Dígito Nosso Número com Erro."},
    {352, "73-Seu número já existente."},
    {356, "77-Dias vencidos superior ao prazo de devolução."},
};

} // namespace

TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo)
{
    for (const auto& o : Ocorrencias)
        if (o.codigo == codigo)
            return o.tipo;
    return toRetornoOutrasOcorrencias;
}

QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo)
{
    switch (tipo) {
    case toRetornoLiquidado: return QStringLiteral("06");
    case toRetornoRecebimentoInstrucaoAlterarDados: return QStringLiteral("22");
    case toRetornoRegistroRecusado: return QStringLiteral("03");
    case toRetornoTituloPagoEmCheque: return QStringLiteral("16");
    default: break;
    }
    for (const auto& o : Ocorrencias)
        if (o.tipo == tipo && o.texto)
            return QStringLiteral("%1").arg(o.codigo, 2, 10, QLatin1Char('0'));
    return QStringLiteral("02");
}

QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo)
{
    const int codigo = TipoOCorrenciaToCod(tipo).toInt();
    for (const auto& o : Ocorrencias)
        if (o.codigo == codigo && o.texto)
            return QString::fromUtf8(o.texto);
    return {};
}

QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo)
{
    for (const auto& m : Motivos)
        if (m.tipo == tipo && m.codigo == codigo)
            return QString::fromUtf8(m.texto);
    return QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')).left(2) + QStringLiteral(" - Outros Motivos");
}

QString MotivoRejeicaoColuna(int coluna)
{
    if (coluna < 280 || coluna > 356)
        return {};
    for (const auto& [c, texto] : Colunas)
        if (c == coluna)
            return QString::fromUtf8(texto);
    // A flag whose words this table does not hold still tells its reason number.
    return QStringLiteral("%1").arg(coluna - 279, 2, 10, QLatin1Char('0')) + QStringLiteral(" - Outros Motivos");
}

} // namespace vorq::banco_nordeste
