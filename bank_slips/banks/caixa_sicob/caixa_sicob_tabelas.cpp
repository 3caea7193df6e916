/*
 * Translates between the numeric codes of the bank's files and the application's occurrence types,
 * texts and remittance codes. For returns, one occurrence table per layout is searched by code or
 * by type, and the type found then selects the table that explains the reason code. For
 * remittances, an instruction or a species becomes the two-character code of the layout. Nothing
 * is kept between calls, so their order is free. The layout argument picks the table: c240 takes
 * the CNAB 240 one and any other value the CNAB 400 one. A miss gives an empty text,
 * toTipoOcorrenciaNenhum or a fixed fallback code.
 */
#include "bank_slips/banks/caixa_sicob/caixa_sicob_tabelas.h"

#include <utility>

namespace vorq::caixa_sicob {

namespace {

// One row of an occurrence table. The number is the search key and the text repeats it as a
// two-digit prefix, so both have to be edited together when a row changes.
struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo;
    const char* descricao;
};

// CNAB 240 return codes. Each type stands in a single row, which is what lets a type be turned
// back into its code; a second row with the same type would never be reached by PorTipo. A number
// that is missing here, such as 7, counts as unknown.
const Ocorrencia Ocorrencias240[] = {
    {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"},
    {5, toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"},
    {6, toRetornoLiquidado, "06-Liquidação"},
    {9, toRetornoBaixado, "09-Baixa"},
    {12, toRetornoRecebimentoInstrucaoConcederAbatimento, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, toRetornoRecebimentoInstrucaoCancelarAbatimento, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, toRetornoRecebimentoInstrucaoAlterarVencimento, "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, toRetornoEncaminhadoACartorio, "23-Remessa a Cartório"},
    {24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {27, toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"},
    {30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Dados Rejeitada"},
    {36, toRetornoConfirmacaoEmailSMS, "36-Confirmação de envio de e-mail/SMS"},
    {37, toRetornoEmailSMSRejeitado, "37-Envio de e-mail/SMS rejeitado"},
    {43, toRetornoEstornoProtesto, "43-Estorno de Protesto/Sustação"},
    {44, toRetornoEstornoBaixaLiquidacao, "44-Estorno de Baixa/Liquidação"},
    {45, toRetornoRecebimentoInstrucaoAlterarDados, "45-Alteração de Dados"},
    {51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA reconhecido pelo sacado"},
    {52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA não reconhecido pelo sacado"},
    {53, toRetornoTituloDDARecusadoCIP, "53-Título DDA recusado pela CIP"},
};

// CNAB 400 return codes, with a numbering of its own: 2 is a confirmed entry in the 240 table but
// a write-off here, and 6 is a settlement there but a changed company field here. A code therefore
// has to be looked up with the layout of the file it came from. The types are unique in this table
// too.
const Ocorrencia Ocorrencias400[] = {
    {1, toRetornoRegistroConfirmado, "01-Entrada Confirmada"},
    {2, toRetornoBaixado, "02-Baixa Confirmada"},
    {3, toRetornoAbatimentoConcedido, "03-Abatimento Concedido"},
    {4, toRetornoAbatimentoCancelado, "04-Abatimento Cancelado"},
    {5, toRetornoVencimentoAlterado, "05-Vencimento Alterado"},
    {6, toRetornoAlteracaoUsoCedente, "06-Uso da Empresa Alterado"},
    {7, toRetornoPrazoProtestoAlterado, "07-Prazo de Protesto Alterado"},
    {8, toRetornoPrazoDevolucaoAlterado, "08-Prazo de Devolução Alterado"},
    {9, toRetornoDadosAlterados, "09-Alteração Confirmada"},
    {10, toRetornoAlteracaoReemissaoBloquetoConfirmada, "10-Alteração com Reemissão de Bloqueto Confirmada"},
    {11, toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada, "11-Alteração da Opção de Protesto para Devolução"},
    {12, toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada, "12-Alteração da Opção de Devolução para Protesto"},
    {20, toRetornoTituloEmSer, "20-Em Ser"},
    {21, toRetornoLiquidado, "21-Liquidação"},
    {22, toRetornoLiquidadoEmCartorio, "22-Liquidação em Cartório"},
    {23, toRetornoBaixadoPorDevolucao, "23-Baixa por Devolução"},
    {24, toRetornoBaixadoFrancoPagamento, "24-Baixa por Franco Pagamento"},
    {25, toRetornoBaixaPorProtesto, "25-Baixa por Protesto"},
    {26, toRetornoEncaminhadoACartorio, "26-Título Enviado para Cartório"},
    {27, toRetornoProtestoSustado, "27-Sustação de Protesto"},
    {28, toRetornoEstornoProtesto, "28-Estorno de Protesto"},
    {29, toRetornoProtestoOuSustacaoEstornado, "29-Estorno de Sustação de Protesto"},
    {30, toRetornoRecebimentoInstrucaoAlterarDados, "30-Alteração de Título"},
    {31, toRetornoTarifaDeManutencaoDeTitulosVencidos, "31-Tarifa sobre Título Vencido"},
    {32, toRetornoOutrasTarifasAlteracao, "32-Outras Tarifas de Alteração"},
    {33, toRetornoEstornoBaixaLiquidacao, "33-Estorno de Baixa / Liquidação"},
    {34, toRetornoTransferenciaCarteiraEntrada, "34-Transferência de Carteira/Entrada"},
    {35, toRetornoTransferenciaCarteiraBaixa, "35-Transferência de Carteira/Baixa"},
    {99, toRetornoRegistroRecusado, "99-Rejeição do Título"},
};

// Takes the table by reference to an array, so its length N is deduced and both occurrence tables
// share one search without a separate count or end marker. The pointer returned leads into a
// constant table and stays valid for the life of the program; null means the code has no row.
template <size_t N>
const Ocorrencia* PorCodigo(const Ocorrencia (&t)[N], int codigo)
{
    for (const Ocorrencia& o : t)
        if (o.codigo == codigo)
            return &o;
    return nullptr;
}

// The reverse search, which stops at the first row of the type. It undoes PorCodigo only while no
// type is repeated within a table.
template <size_t N>
const Ocorrencia* PorTipo(const Ocorrencia (&t)[N], TVorqTipoOcorrencia tipo)
{
    for (const Ocorrencia& o : t)
        if (o.tipo == tipo)
            return &o;
    return nullptr;
}

// Rejections and details of a registration or a change (the same codes in both layouts).
const std::pair<int, const char*> Rejeicoes[] = {
    {1, "01-Código do banco inválido"},
    {2, "02-Código do registro inválido."},
    {3, "03-Código do segmento inválido."},
    {4, "04-Código do movimento não permitido para a carteira."},
    {5, "05-Código do movimento inválido."},
    {6, "06-Tipo/número de inscrição do cedente inválidos."},
    {7, "07-Agência/conta/DV inválido."},
    {8, "08-Nosso número inválido."},
    {9, "09-Nosso número duplicado."},
    {10, "10-Carteira inválida."},
    {11, "11-Forma de cadastramento do título inválida."},
    {12, "12-Tipo de documento inválido."},
    {13, "13-Identificação da emissão do bloqueto inválida."},
    {14, "14-Identificação da distribuição do bloqueto inválida."},
    {15, "15-Características da cobrança incompatíveis."},
    {16, "16-Data de vencimento inválida."},
    {20, "20-Valor do título inválido."},
    {21, "21-Espécie do título inválida."},
    {23, "23-Aceite inválido."},
    {24, "24-Data da emissão inválida."},
    {26, "26-Código de juros de mora inválido."},
    {27, "27-Valor/taxa de juros de mora inválido."},
    {28, "28-Código do desconto inválido."},
    {29, "29-Valor do desconto maior ou igual ao valor do título."},
    {30, "30-Desconto a conceder não confere."},
    {32, "32-Valor do IOF inválido."},
    {33, "33-Valor do abatimento inválido."},
    {37, "37-Código para protesto inválido."},
    {38, "38-Prazo para protesto inválido."},
    {40, "40-Título com ordem de protesto emitida."},
    {42, "42-Código para baixa/devolução inválido."},
    {43, "43-Prazo para baixa/devolução inválido."},
    {44, "44-Código da moeda inválido."},
    {45, "45-Nome do sacado não informado."},
    {46, "46-Tipo/número de inscrição do sacado inválidos."},
    {47, "47-Endereço do sacado não informado."},
    {48, "48-CEP inválido."},
    {49, "49-CEP sem praça de cobrança."},
    {52, "52-Unidade da federação inválida."},
    {53, "53-Tipo/número de inscrição do sacador/avalista inválidos."},
    {57, "57-Código da multa inválido."},
    {58, "58-Data da multa inválida."},
    {59, "59-Valor/percentual da multa inválido."},
    {60, "60-Movimento para título não cadastrado. Erro genérico para as situações:\r\n"
         "“Cedente não cadastrado” ou\r\n"
         "“Agência Cedente não cadastrada ou desativada”."},
    {61, "61-Alteração da agência cobradora/DV inválida."},
    {62, "62-Tipo de impressão inválido."},
    {63, "63-Entrada para título já cadastrado."},
    {68, "68-Movimentação inválida para o título."},
    {69, "69-Alteração de dados inválida."},
    {70, "70-Apelido do cliente não cadastrado."},
    {71, "71-Erro na composição do arquivo."},
    {72, "72-Lote de serviço inválido."},
    {73, "73-Código do cedente inválido."},
    {74, "74-Cedente não pertence à cobrança eletrônica."},
    {75, "75-Nome da empresa inválido."},
    {76, "76-Nome do banco inválido."},
    {77, "77-Código da remessa inválido"},
    {78, "78-Data/hora de geração do arquivo inválida."},
    {79, "79-Número sequencial do arquivo inválido."},
    {80, "80-Versão do layout do arquivo inválida."},
    {81, "81-Literal ‘REMESSA-TESTE’ válida somente para fase de testes."},
    {82, "82-Literal ‘REMESSA-TESTE’ obrigatória para fase de testes."},
    {83, "83-Tipo/número de inscrição da empresa inválido."},
    {84, "84-Tipo de operação inválido."},
    {85, "85-Tipo de serviço inválido."},
    {86, "86-Forma de lançamento inválida."},
    {87, "87-Número do lote inválido."},
    {88, "88-Número do lote não sequencial."},
    {89, "89-Código de inscrição do sacado inválido."},
    {90, "90-Número de inscrição do sacado inválido."},
    {91, "91-Código de inscrição do sacador inválido."},
    {92, "92-Número de inscrição do sacador inválido."},
    {93, "93-Quantidade de registros no lote inválida."},
    {94, "94-Quantidade de registros no lote não confere."},
    {95, "95-Quantidade de lotes no arquivo inválida."},
    {96, "96-Quantidade de lotes no arquivo não confere."},
    {97, "97-Quantidade de registros no arquivo inválida."},
    {98, "98-Quantidade de registros no arquivo divergente."},
};

// Reason texts for write-offs and settlements, where the reason code tells the channel the event
// came through. Code 1 has no row and gives an empty text.
const std::pair<int, const char*> CanaisLiquidacao[] = {
    {2, "02-Casas Lotéricas."},
    {3, "03-Liquidação no próprio Banco."},
    {4, "04-Compensação Eletrônica."},
    {5, "05-Compensação Convencional."},
    {6, "06-Outros Canais."},
    {7, "07-Correspondente Não Bancário."},
    {8, "08-Em Cartório."},
    {9, "09-Comandada Banco."},
    {10, "10-Comandada Cliente Arquivo."},
};

// Reason texts for the tariff debit occurrence, where the code tells which charge was made.
const std::pair<int, const char*> Tarifas[] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
};

// Shared search of the three reason tables. The texts hold accented letters and typographic quotes
// in UTF-8, hence fromUtf8; reading them as Latin-1 would turn each such letter into several wrong
// ones.
template <size_t N>
QString Procurar(const std::pair<int, const char*> (&t)[N], int codigo)
{
    for (const auto& [c, texto] : t)
        if (c == codigo)
            return QString::fromUtf8(texto);
    return {};
}

} // namespace

// Looks the number up in the layout's own table. For example, 6 gives toRetornoLiquidado for c240
// and toRetornoAlteracaoUsoCedente for CNAB 400.
TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo)
{
    const Ocorrencia* o = layout == c240 ? PorCodigo(Ocorrencias240, codigo) : PorCodigo(Ocorrencias400, codigo);
    return o ? o->tipo : toTipoOcorrenciaNenhum;
}

QString TipoOCorrenciaToCod(TVorqLayoutRemessa layout, TVorqTipoOcorrencia tipo)
{
    const Ocorrencia* o = layout == c240 ? PorTipo(Ocorrencias240, tipo) : PorTipo(Ocorrencias400, tipo);
    // Padded to two digits, as the code appears in the files: toRetornoLiquidado gives "06" for
    // c240 and "21" for CNAB 400.
    return o ? QStringLiteral("%1").arg(o->codigo, 2, 10, QLatin1Char('0')) : QString();
}

// Accepts the code as text, with or without its leading zero, because it is compared as a number:
// "6" and "06" find the same row.
QString DescricaoCodigo(TVorqLayoutRemessa layout, const QString& codigo)
{
    bool ok = false;
    const int n = codigo.toInt(&ok);
    // An empty text fails the conversion as well, so the empty result of TipoOCorrenciaToCod can
    // be passed straight in and comes out as an empty description.
    if (!ok)
        return {};
    const Ocorrencia* o = layout == c240 ? PorCodigo(Ocorrencias240, n) : PorCodigo(Ocorrencias400, n);
    return o ? QString::fromUtf8(o->descricao) : QString();
}

// The same reason number means different things under different occurrences, so the type chooses
// the table before the code is searched. Reason 8 reads "08-Nosso número inválido." for a refused
// entry, "08-Em Cartório." for a settlement and "08-Custas de Protesto" for a tariff debit.
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo)
{
    switch (tipo) {
    case toRetornoAlteracaoOutrosDadosRejeitada:
    case toRetornoInstrucaoRejeitada:
    // A confirmed entry shares the rejection table, so a reason that comes along with a
    // confirmation is described too.
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado:
        return Procurar(Rejeicoes, codigo);
    case toRetornoBaixado:
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
        return Procurar(CanaisLiquidacao, codigo);
    case toRetornoDebitoTarifas:
        return Procurar(Tarifas, codigo);
    // Other occurrences have no reason table. A caller that stores the reason code then stores an
    // empty description beside it.
    default:
        return {};
    }
}

// Both layouts share one table with a code column for each. Cancelling a discount, for instance,
// is "08" in CNAB 240 and "32" in CNAB 400.
QString CodigoMovimento(TVorqLayoutRemessa layout, TVorqTipoOcorrencia tipo)
{
    struct Movimento {
        TVorqTipoOcorrencia tipo;
        // This member has the same name as the enumerator c240. Inside the loop the column is
        // reached as m.c240, so the plain c240 in the comparison still means the layout.
        const char* c240;
        const char* c400;
    };
    static const Movimento tabela[] = {
        {toRemessaBaixar, "02", "02"},
        {toRemessaConcederAbatimento, "04", "04"},
        {toRemessaCancelarAbatimento, "05", "05"},
        {toRemessaConcederDesconto, "07", "01"},
        {toRemessaCancelarDesconto, "08", "32"},
        {toRemessaAlterarVencimento, "06", "06"},
        {toRemessaProtestar, "09", "09"},
        {toRemessaCancelarInstrucaoProtestoBaixa, "01", "10"},
        {toRemessaCancelarInstrucaoProtesto, "10", "10"},
        {toRemessaDispensarJuros, "31", "11"},
        {toRemessaAlterarNomeEnderecoSacado, "01", "12"},
        {toRemessaAlterarNumeroControle, "01", "08"},
        {toRemessaOutrasOcorrencias, "01", "31"},
        {toRemessaAlterarControleParticipante, "01", "07"},
    };
    for (const Movimento& m : tabela)
        if (m.tipo == tipo)
            return QLatin1String(layout == c240 ? m.c240 : m.c400);
    // A type without a row, including one that is not a remittance instruction at all, is sent as
    // "01". Rows whose 240 column is also "01" still matter, because their 400 column differs.
    return QStringLiteral("01");
}

// The two layouts number the species differently and CNAB 400 knows fewer of them: "DM" is "02" in
// CNAB 240 and "01" in CNAB 400, while "CH" is "01" in the first and falls to "00" in the second.
QString CodigoEspecie(TVorqLayoutRemessa layout, const QString& especie)
{
    static const std::pair<const char*, const char*> tabela240[] = {
        {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"},
        {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},
        {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"},
        {"ND", "19"},  {"AP", "20"},  {"ME", "21"},  {"PC", "22"},
    };
    static const std::pair<const char*, const char*> tabela400[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"},
    };
    // Surrounding blanks are dropped, but the comparison is exact and case-sensitive: " DM "
    // matches, "dm" does not and gets the fallback code of the layout.
    const QString e = especie.trimmed();
    if (layout == c240) {
        for (const auto& [sigla, codigo] : tabela240)
            if (e == QLatin1String(sigla))
                return QLatin1String(codigo);
        // The fallback must stay inside this branch; falling through would search the CNAB 400
        // table and return a code of the wrong layout.
        return QStringLiteral("99");
    }
    for (const auto& [sigla, codigo] : tabela400)
        if (e == QLatin1String(sigla))
            return QLatin1String(codigo);
    return QStringLiteral("00");
}

} // namespace vorq::caixa_sicob
