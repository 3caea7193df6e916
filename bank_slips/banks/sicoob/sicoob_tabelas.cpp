// SICOOB's occurrence and reason tables, as the bank's manual lists them.
#include "bank_slips/banks/sicoob/sicoob_tabelas.h"

#include <utility>

namespace vorq::sicoob {

namespace {

struct Ocorrencia {
    TVorqTipoOcorrencia tipo;
    const char* codigo;
    const char* descricao;
};

// Type to code and text: the direction the slip's occurrence shows.
const Ocorrencia Descricoes[] = {
    {toRetornoRegistroRecusado, "03", "03-COMANDO RECUSADO"},
    {toRetornoTransferenciaCarteira, "04", "04-TRANSFERENCIA DE CARTEIRA - ENTRADA"},
    {toRetornoLiquidadoSemRegistro, "05", "05-LIQUIDAÇÃO SEM REGISTRO"},
    {toRetornoLiquidado, "06", "06-LIQUIDAÇÃO NORMAL"},
    {toRetornoBaixaSimples, "09", "09-BAIXA DE TÍTULO"},
    {toRetornoTituloEmSer, "11", "11-TÍTULOS EM SER"},
    {toRetornoAbatimentoConcedido, "12", "12-ABATIMENTO CONCEDIDO"},
    {toRetornoAbatimentoCancelado, "13", "13-ABATIMENTO CANCELADO"},
    {toRetornoVencimentoAlterado, "14", "14-ALTERAÇÃO DE VENCIMENTO"},
    {toRetornoLiquidadoEmCartorio, "15", "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO"},
    {toRetornoDebitoEmConta, "20", "20-DÉBITO EM CONTA"},
    {toRetornoNomeSacadoAlterado, "21", "21-ALTERAÇÃO DE NOME DO SACADO"},
    {toRetornoEnderecoSacadoAlterado, "22", "22-ALTERAÇÃO DE ENDEREÇO SACADO"},
    {toRetornoEncaminhadoACartorio, "23", "23-ENCAMINHADO A PROTESTO"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24", "24-SUSTAR PROTESTO"},
    {toRetornoRecebimentoInstrucaoDispensarJuros, "25", "25-DISPENSAR JUROS"},
    {toRetornoInstrucaoRejeitada, "26", "26-INSTRUÇÃO REJEITADA"},
    {toRetornoDadosAlterados, "27", "27-CONFIRMAÇÃO ALTERAÇÃO DADOS"},
    {toRetornoManutencaoTituloVencido, "28", "28-MANUTENÇÃO TÍTULO VENCIDO"},
    {toRetornoAlteracaoDadosRejeitados, "30", "30-ALTERAÇÃO DADOS REJEITADA"},
    {toRetornoDespesasProtesto, "96", "96-DESPESAS DE PROTESTO"},
    {toRetornoDespesasSustacaoProtesto, "97", "97-DESPESAS DE SUSTAÇÃO DE PROTESTO"},
    {toRetornoDebitoCustasAntecipadas, "98", "98-DESPESAS DE CUSTAS ANTECIPADAS"},
};
const Ocorrencia Confirmacao = {toRetornoRegistroConfirmado, "02", "02-CONFIRMAÇÃO ENTRADA TÍTULO"};

const Ocorrencia& DoTipo(TVorqTipoOcorrencia tipo)
{
    for (const auto& o : Descricoes)
        if (o.tipo == tipo)
            return o;
    return Confirmacao;
}

// Return code to type: what a return line's occurrence means.
const std::pair<int, TVorqTipoOcorrencia> Tipos[] = {
    {2, toRetornoRegistroConfirmado},
    {3, toRetornoRegistroRecusado},
    {99, toRetornoRegistroRecusado},
    {5, toRetornoLiquidadoSemRegistro},
    {6, toRetornoLiquidado},
    {7, toRetornoRecebimentoInstrucaoConcederDesconto},
    {8, toRetornoRecebimentoInstrucaoCancelarDesconto},
    {9, toRetornoBaixaSimples},
    {11, toRetornoTituloEmSer},
    {12, toRetornoAbatimentoConcedido},
    {13, toRetornoAbatimentoCancelado},
    {14, toRetornoVencimentoAlterado},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {19, toRetornoRecebimentoInstrucaoProtestar},
    {21, toRetornoRecebimentoInstrucaoProtestar},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, toRetornoEncaminhadoACartorio},
    {24, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente},
    {25, toRetornoBaixaPorProtesto},
    {26, toRetornoInstrucaoRejeitada},
    {27, toRetornoDadosAlterados},
    {28, toRetornoDebitoTarifas},
    {30, toRetornoAlteracaoDadosRejeitados},
    {40, toRetornoRecebimentoInstrucaoAlterarTipoCobranca},
    {42, toRetornoRecebimentoInstrucaoAlterarTipoCobranca},
    {43, toRetornoRecebimentoInstrucaoAlterarTipoCobranca},
    {51, toRetornoTarifaMensalRefEntradasBancosCorrespCarteira},
    {52, toRetornoTarifaMensalBaixasCarteira},
    {53, toRetornoTarifaMensalBaixasBancosCorrespCarteira},
    {98, toRetornoProtestado},
};

struct Motivo {
    int codigo;
    const char* descricao;
};
const Motivo MotivosBaixa[] = {
    {9, "COMANDADA BANCO"},        {10, "COMANDADA CLIENTE ARQUIVO"}, {11, "COMANDADA CLIENTE ONLINE"},
    {12, "DECURSO PRAZO CLIENTE"}, {13, "DECURSO PRAZO BANCO"},       {14, "PROTESTADO"},
    {15, "TITULO EXCLUIDO"},
};
const Motivo MotivosRecusa[] = {{0, "Outros Motivos"}};
const Motivo MotivosLiquidacao[] = {
    {1, "POR SALDO"},
    {2, "POR CONTA"},
    {3, "NO PROPRIO BANCO"},
    {4, "COMPENSAÇÃO ELETRONICA"},
    {5, "COMPENSAÇÃO CONVENCIONAL"},
    {6, "POR MEIO ELETRÔNICO"},
    {7, "DEPOIS DE FERIADO LOCAL"},
    {8, "EM CARTÓRIO"},
};

template <size_t N>
QString Procurar(const Motivo (&tabela)[N], int codigo)
{
    for (const auto& m : tabela)
        if (m.codigo == codigo)
            return QString::fromUtf8(m.descricao);
    return QStringLiteral("%1 - Outros Motivos").arg(codigo, 2, 10, QLatin1Char('0'));
}

} // namespace

QString CodigoOcorrenciaRemessa(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const bool em400 = layout == vorq::c400;
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaConcederDesconto: return em400 ? QStringLiteral("01") : QStringLiteral("07");
    case toRemessaCancelarDesconto: return em400 ? QStringLiteral("01") : QStringLiteral("08");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return em400 ? QStringLiteral("18") : QStringLiteral("01");
    case toRemessaCancelarInstrucaoProtesto: return em400 ? QStringLiteral("19") : QStringLiteral("10");
    case toRemessaAlterarNumeroControle: return em400 ? QStringLiteral("08") : QStringLiteral("01");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo)
{
    for (const auto& [c, tipo] : Tipos)
        if (c == codigo)
            return tipo;
    return toRetornoOutrasOcorrencias;
}

QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo) { return QLatin1String(DoTipo(tipo).codigo); }

QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo) { return QString::fromUtf8(DoTipo(tipo).descricao); }

QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo)
{
    switch (tipo) {
    case toRetornoBaixado: return Procurar(MotivosBaixa, codigo);
    case toRetornoEntradaRejeitadaCarne:
    case toRetornoRegistroRecusado: return Procurar(MotivosRecusa, codigo);
    case toRetornoLiquidado: return Procurar(MotivosLiquidacao, codigo);
    default: return {};
    }
}

} // namespace vorq::sicoob
