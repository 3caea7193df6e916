// Cecred's occurrence and reason tables, as the bank's manuals list them.
#include "bank_slips/banks/cecred/cecred_tabelas.h"

#include <array>

namespace vorq::cecred {

namespace {

// One row ties a return code to its type and text. The text is stored as UTF-8 bytes because of
// its accents, so it is read with fromUtf8.
struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo;
    const char* descricao;
};

// Codes that mean the same in both layouts. None of them, nor their types, appears again in So240
// or So400, so a row added here must not clash with either of those.
const Ocorrencia Comuns[] = {
    {2, toRetornoRegistroConfirmado, "02-Confirmação de Entrada de Título"},
    {6, toRetornoLiquidado, "06-Liquidação Normal"},
    {9, toRetornoBaixado, "09-Baixa de Título"},
    {11, toRetornoTituloEmSer, "11-Titulos em Ser"},
    {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14-Alteração de Vencimento do Titulo"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17–Liquidação após Baixa ou Liquidação de Título não Registrado"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação de Recebimento de Instruções para Protesto"},
    {23, toRetornoEncaminhadoACartorio, "23-Indicação de Encaminhamento a Cartório"},
};

// Codes as a CNAB 240 return uses them. The same number can mean something else in So400: 24 is
// toRetornoRetiradoDeCartorio here and toRetornoProtestoSustado there, so a code has no meaning
// without its layout.
const Ocorrencia So240[] = {
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"},
    {5, toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"},
    {7, toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, toRetornoRecebimentoInstrucaoCancelarDesconto, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {27, toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"},
    {30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Dados Rejeitada"},
    {42, toRetornoRecebimentoInstrucaoAlterarNomeSacado, "42-Confirmação da Alteração dos dados do Sacado"},
    {46, toRetornoProtestoOuSustacaoEstornado, "46-Instrução para Cancelar Protesto Confirmada"},
};

// Codes as a CNAB 400 return uses them. One type can also have a different number in each layout:
// toRetornoRecebimentoInstrucaoAlterarNomeSacado is 21 here and 42 in So240.
const Ocorrencia So400[] = {
    {3, toRetornoComandoRecusado, "03-Comando Recusado"},
    {7, toRetornoLiquidadoPorConta, "07-Liquidação por Conta"},
    {8, toRetornoLiquidadoSaldoRestante, "08-Liquidação por Saldo"},
    {10, toRetornoBaixaSolicitada, "10-Baixa Solicitada"},
    {15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {16, toRetornoConfirmacaoAlteracaoJurosMora, "16-Confirmação de Alteração de Juros de Mora"},
    {21, toRetornoRecebimentoInstrucaoAlterarNomeSacado, "21-Alteração do Nome do Sacado"},
    {22, toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, "22-Alteração do Endereço do Sacado"},
    {24, toRetornoProtestoSustado, "24-Sustar Protesto"},
    {25, toRetornoJurosDispensados, "25-Dispensar Juros"},
    {26, toRetornoAlteracaoSeuNumero, "26-Alteração do Número do Título dado pelo Cedente"},
    {28, toRetornoManutencaoTituloVencido, "28-Manutenção de titulo Vencido"},
    {31, toRetornoDescontoConcedido, "31-Conceder Desconto"},
    {96, toRetornoDespesasProtesto, "96-Despesas de Protesto"},
    {97, toRetornoDespesasSustacaoProtesto, "97-Despesas de Sustação de Protesto"},
    {98, toRetornoDebitoCustasAntecipadas, "98-Débito de Custas Antecipadas"},
};

// A half-open range over one table, fim being one past the last row. It lets arrays of different
// lengths sit together in one std::array.
struct Tabela {
    const Ocorrencia* inicio;
    const Ocorrencia* fim;
};

// The layout's own table first, then the shared codes.
const std::array<Tabela, 2>& Tabelas(TVorqLayoutRemessa layout)
{
    // These locals hide the layout constants of the same names, which is why the return below
    // writes vorq::c240. They are built on the first call and then shared.
    static const std::array<Tabela, 2> c240{{{std::begin(So240), std::end(So240)}, {std::begin(Comuns), std::end(Comuns)}}};
    static const std::array<Tabela, 2> c400{{{std::begin(So400), std::end(So400)}, {std::begin(Comuns), std::end(Comuns)}}};
    // A layout other than c240 is treated as CNAB 400.
    return layout == vorq::c240 ? c240 : c400;
}

// Scans the layout's tables row by row and returns a pointer into static data, which the caller
// must not free. A type that belongs to the other layout gives nullptr: toRetornoDebitoTarifas has
// a row under 240 but none under 400.
const Ocorrencia* PorTipo(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    for (const Tabela& t : Tabelas(layout))
        for (const Ocorrencia* o = t.inicio; o != t.fim; ++o)
            if (o->tipo == tipo)
                return o;
    return nullptr;
}

struct Motivo {
    int codigo;
    const char* descricao;
};

// Reasons for a title written off. A blank reason is read as 0 by the CNAB 400 reader, so it gets
// the "00" text.
const Motivo Baixa[] = {{0, "00-Solicitada pelo cliente"}, {15, "15-Protestado"}, {90, "90-Baixa automática"}};
// Reasons for toRetornoComandoRecusado, a type that in these tables comes from code 3 of So400.
const Motivo Recusa[] = {
    {1, "01-Identificação inválida"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {24, "24-Valor do abatimento inválido"},
    {27, "27-Nome do sacado/cedente inválido ou não informado"},
    {28, "28-Data do novo vencimento inválida"},
    {30, "30-Registro de título já liquidado"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior a data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP/UF inválido/não compatíveis (ECT)"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {68, "68-Código/Data/Percentual de multa inválido"},
    {69, "69-Valor/Percentual de juros inválido"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"},
};
// Shared by the two settlement types, toRetornoLiquidado and toRetornoLiquidadoEmCartorio.
const Motivo Liquidacao[] = {{1, "01-Liquidação normal"}, {9, "09-Liquidação em cartório"}};
const Motivo Confirmacao[] = {{0, "00-Por meio magnético"}, {50, "50-Sacado DDA"}};

// Taking the array by reference keeps its length N, so the loop covers the whole table without an
// end marker. The first match wins, and a code that is not there gives an empty QString.
template <size_t N>
QString Procurar(const Motivo (&tabela)[N], int codigo)
{
    for (const auto& m : tabela)
        if (m.codigo == codigo)
            return QString::fromUtf8(m.descricao);
    return {};
}

} // namespace

// Each case holds the pair of codes for one instruction, 240 first and 400 second, and the layout
// picks one at the end.
QString CodigoOcorrenciaRemessa(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    struct Par {
        const char* c240;
        const char* c400;
    };
    // The starting pair stands for registering, so a type without a case below is sent as "01" in
    // both layouts.
    Par p{"01", "01"};
    switch (tipo) {
    case toRemessaBaixar: p = {"02", "02"}; break;
    case toRemessaConcederAbatimento: p = {"04", "04"}; break;
    case toRemessaCancelarAbatimento: p = {"05", "05"}; break;
    // The layouts part here: granting a discount is "07" in 240, while in 400 it goes out as "01".
    case toRemessaConcederDesconto: p = {"07", "01"}; break;
    case toRemessaCancelarDesconto: p = {"08", "32"}; break;
    case toRemessaAlterarVencimento: p = {"06", "06"}; break;
    case toRemessaProtestar: p = {"09", "09"}; break;
    case toRemessaCancelarInstrucaoProtestoBaixa: p = {"10", "10"}; break;
    // In 400 this shares "10" with the case above; 240 tells the two apart with "10" and "11".
    case toRemessaCancelarInstrucaoProtesto: p = {"11", "10"}; break;
    case toRemessaDispensarJuros: p = {"01", "11"}; break;
    case toRemessaAlterarNomeEnderecoSacado: p = {"31", "12"}; break;
    case toRemessaAlterarNumeroControle: p = {"01", "08"}; break;
    case toRemessaOutrasOcorrencias: p = {"01", "31"}; break;
    case toRemessaAlterarControleParticipante: p = {"01", "07"}; break;
    case toRemessaNegativacaoSerasa: p = {"93", "01"}; break;
    case toRemessaExcluirNegativacaoSerasa: p = {"94", "01"}; break;
    default: break;
    }
    return QLatin1String(layout == c240 ? p.c240 : p.c400);
}

// Own table first, then Comuns, and the first row with the code wins. For example, 7 gives
// toRetornoRecebimentoInstrucaoConcederDesconto in 240 and toRetornoLiquidadoPorConta in 400,
// while 6 is found in Comuns for both.
TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo, TVorqLayoutRemessa layout)
{
    for (const Tabela& t : Tabelas(layout))
        for (const Ocorrencia* o = t.inicio; o != t.fim; ++o)
            if (o->codigo == codigo)
                return o->tipo;
    return toRetornoOutrasOcorrencias;
}

QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const Ocorrencia* o = PorTipo(tipo, layout);
    // The width of 2 with a zero fill turns 6 into "06", the form the files use.
    return o ? QStringLiteral("%1").arg(o->codigo, 2, 10, QLatin1Char('0')) : QStringLiteral("02");
}

QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const Ocorrencia* o = PorTipo(tipo, layout);
    return o ? QString::fromUtf8(o->descricao) : QString();
}

// The type chooses the table because reason numbers repeat between them: 1 is "01-Identificação
// inválida" for a refused command and "01-Liquidação normal" for a settlement. The layout is not
// needed, as the type already reflects it.
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo)
{
    switch (tipo) {
    case toRetornoBaixado:
    case toRetornoBaixaSolicitada: return Procurar(Baixa, codigo);
    case toRetornoComandoRecusado: return Procurar(Recusa, codigo);
    case toRetornoLiquidado:
    case toRetornoLiquidadoEmCartorio: return Procurar(Liquidacao, codigo);
    case toRetornoRegistroConfirmado: return Procurar(Confirmacao, codigo);
    default: return {};
    }
}

} // namespace vorq::cecred
