// Banco do Nordeste's occurrence codes and the rejection flags of its return details (one column
// per reason); its reason texts are the HSBC layout's.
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
