// Occurrence and reason tables of the Bradesco/SICOOB correspondent returns, as the manual lists them.
#include "bank_slips/banks/bradesco_sicoob/bradesco_sicoob_tabelas.h"

namespace vorq::bradesco_sicoob {

namespace {

struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo;
    const char* descricao;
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
    {16, toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após baixa ou Título não registrado"},
    {18, toRetornoAcertoDepositaria, "18-Acerto de Depositária"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"},
    {22, toRetornoTituloPagamentoCancelado, "22-Titulo com Pagamento Cancelado"},
    {23, toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"},
    {24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada rejeitada por CEP Irregular"},
    {27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"},
    {28, toRetornoDebitoTarifas, "28-Débito de tarifas/custas"},
    {30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"},
    {32, toRetornoComandoRecusado, "32-Instrução Rejeitada"},
    {33, toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados"},
    {34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"},
    {35, toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"},
    {99, toRetornoRegistroRecusado, nullptr}, // read only: written back as 03
};

struct Motivo {
    TVorqTipoOcorrencia tipo;
    int codigo;
    const char* descricao;
};

const Motivo Motivos[] = {
    {toRetornoAlteracaoOutrosDadosRejeitada, 1, "01-Código do Banco inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 31, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 85, "85-Título com Pagamento Vinculado."},
    {toRetornoBaixadoInstAgencia, 0, "00-Baixa Comandada"},
    {toRetornoBaixadoInstAgencia, 14, "14-Titulo protestado"},
    {toRetornoBaixadoInstAgencia, 15, "15-Titulo excluido"},
    {toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {toRetornoBaixaRejeitada, 7, "07-Agencia\\Conta\\Digito invalidos"},
    {toRetornoBaixaRejeitada, 15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {toRetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {toRetornoComandoRecusado, 28, "28-Código de desconto via Telebradesco inválido"},
    {toRetornoComandoRecusado, 41, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {toRetornoComandoRecusado, 86, "86-Seu número inválido"},
    {toRetornoDebitoTarifas, 3, "03-Tarifa de sustação"},
    {toRetornoDebitoTarifas, 4, "04-Tarifa de protesto"},
    {toRetornoDebitoTarifas, 8, "08-Custas de protesto"},
    {toRetornoDesagendamentoDebitoAutomatico, 81, "81-Tentativas esgotadas, baixado"},
    {toRetornoDesagendamentoDebitoAutomatico, 82, "82-Tentativas esgotadas, pendente"},
    {toRetornoEntradaRejeitaCEPIrregular, 48, "48-CEP invalido"},
    {toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
    {toRetornoRegistroConfirmado, 67, "67-Débito automático agendado"},
    {toRetornoRegistroConfirmado, 72, "72-Débito não agendado - Código de moeda diferente de R$"},
    {toRetornoRegistroRecusado, 2, "02-Codigo do registro detalhe invalido"},
    {toRetornoRegistroRecusado, 9, "Nosso numero duplicado"},
    {toRetornoRegistroRecusado, 44, "Agencia cedente nao prevista"},
    {toRetornoRegistroRecusado, 63, "Entrada para titulo ja cadastrado"},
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
    for (const auto& o : Ocorrencias)
        if (o.tipo == tipo && o.descricao)
            return QStringLiteral("%1").arg(o.codigo, 2, 10, QLatin1Char('0'));
    return QStringLiteral("02");
}

QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo)
{
    const int codigo = TipoOCorrenciaToCod(tipo).toInt();
    for (const auto& o : Ocorrencias)
        if (o.codigo == codigo && o.descricao)
            return QString::fromUtf8(o.descricao);
    return {};
}

QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo)
{
    for (const auto& m : Motivos)
        if (m.tipo == tipo && m.codigo == codigo)
            return QString::fromUtf8(m.descricao);
    return QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')).left(2) + QStringLiteral(" - Outros Motivos");
}

} // namespace vorq::bradesco_sicoob
