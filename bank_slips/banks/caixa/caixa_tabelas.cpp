// Caixa's occurrence, reason and liquidation tables, as the bank's manuals list them.
#include "bank_slips/banks/caixa/caixa_tabelas.h"

namespace vorq::caixa {

namespace {

struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo;
};
struct Texto {
    int codigo;
    const char* texto;
};

const Ocorrencia Ocorrencias240[] = {
    {1, toRetornoSolicitacaoImpressaoTituloConfirmada},
    {2, toRetornoRegistroConfirmado},
    {3, toRetornoRegistroRecusado},
    {4, toRetornoTransferenciaCarteiraEntrada},
    {5, toRetornoTransferenciaCarteiraBaixa},
    {6, toRetornoLiquidado},
    {7, toRetornoRecebimentoInstrucaoConcederDesconto},
    {8, toRetornoRecebimentoInstrucaoCancelarDesconto},
    {9, toRetornoBaixado},
    {12, toRetornoRecebimentoInstrucaoConcederAbatimento},
    {13, toRetornoRecebimentoInstrucaoCancelarAbatimento},
    {14, toRetornoRecebimentoInstrucaoAlterarVencimento},
    {19, toRetornoRecebimentoInstrucaoProtestar},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, toRetornoEncaminhadoACartorio},
    {24, toRetornoRetiradoDeCartorio},
    {25, toRetornoBaixaPorProtesto},
    {26, toRetornoInstrucaoRejeitada},
    {27, toRetornoAlteracaoUsoCedente},
    {28, toRetornoDebitoTarifas},
    {30, toRetornoAlteracaoOutrosDadosRejeitada},
    {35, toRetornoConfirmacaoInclusaoBancoSacado},
    {36, toRetornoConfirmacaoAlteracaoBancoSacado},
    {37, toRetornoConfirmacaoExclusaoBancoSacado},
    {38, toRetornoEmissaoBloquetoBancoSacado},
    {39, toRetornoManutencaoSacadoRejeitada},
    {40, toRetornoEntradaTituloBancoSacadoRejeitada},
    {41, toRetornoManutencaoBancoSacadoRejeitada},
    {44, toRetornoBaixaOuLiquidacaoEstornada},
    {45, toRetornoRecebimentoInstrucaoAlterarDados},
    {46, toRetornoLiquidadoOnLine},
    {47, toRetornoEstornoLiquidacaoOnLine},
    {51, toRetornoTituloDDAReconhecidoPagador},
    {52, toRetornoTituloDDANaoReconhecidoPagador},
    {53, toRetornoTituloDDARecusadoCIP},
    {61, toRetornoConfirmacaoAlteracaoValorNominal},
    {62, toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo},
};

const Ocorrencia Ocorrencias400[] = {
    {1, toRetornoRegistroConfirmado},
    {2, toRetornoBaixaManualConfirmada},
    {3, toRetornoAbatimentoConcedido},
    {4, toRetornoAbatimentoCancelado},
    {5, toRetornoVencimentoAlterado},
    {6, toRetornoAlteracaoUsoCedente},
    {7, toRetornoPrazoProtestoAlterado},
    {8, toRetornoPrazoDevolucaoAlterado},
    {9, toRetornoDadosAlterados},
    {10, toRetornoAlteracaoReemissaoBloquetoConfirmada},
    {11, toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada},
    {12, toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada},
    {20, toRetornoTituloEmSer},
    {21, toRetornoLiquidado},
    {22, toRetornoLiquidadoEmCartorio},
    {23, toRetornoBaixadoPorDevolucao},
    {25, toRetornoBaixaPorProtesto},
    {26, toRetornoEncaminhadoACartorio},
    {27, toRetornoProtestoSustado},
    {28, toRetornoEstornoProtesto},
    {29, toRetornoProtestoOuSustacaoEstornado},
    {30, toRetornoRecebimentoInstrucaoAlterarDados},
    {31, toRetornoTarifaDeManutencaoDeTitulosVencidos},
    {32, toRetornoOutrasTarifasAlteracao},
    {33, toRetornoEstornoBaixaLiquidacao},
    {34, toRetornoDebitoTarifas},
    {99, toRetornoRegistroRecusado},
};

const Ocorrencia OcorrenciasRemessa[] = {
    {2, toRemessaBaixar},
    {4, toRemessaConcederAbatimento},
    {5, toRemessaCancelarAbatimento},
    {6, toRemessaAlterarVencimento},
    {7, toRemessaConcederDesconto},
    {8, toRemessaCancelarDesconto},
    {9, toRemessaProtestar},
    {10, toRemessaCancelarInstrucaoProtestoBaixa},
    {11, toRemessaCancelarInstrucaoProtesto},
    {13, toRemessaDispensarJuros},
    {31, toRemessaAlterarNomeEnderecoSacado},
};

const Texto Descricoes240[] = {
    {1, "01-Solicitação de Impressão de Títulos Confirmada"},
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {4, "04-Transferência de Carteira/Entrada"},
    {5, "05-Transferência de Carteira/Baixa"},
    {6, "06-Liquidação"},
    {7, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {9, "09-Baixa"},
    {12, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23-Remessa a Cartório"},
    {24, "24-Retirada de Cartório"},
    {25, "25-Protestado e Baixado (Baixa por ter sido protestado)"},
    {26, "26-Instrução Rejeitada"},
    {27, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28-Débito de Tarifas/Custas"},
    {30, "30-Alteração de Dados Rejeitada"},
    {35, "35-Confirmação de Inclusão Banco de Sacado"},
    {36, "36-Confirmação de Alteração Banco de Sacado"},
    {37, "37-Confirmação de Exclusão Banco de Sacado"},
    {38, "38-Emissão de Bloquetos de Banco de Sacado"},
    {39, "39-Manutenção de Sacado Rejeitada"},
    {40, "40-Entrada de Título via Banco de Sacado Rejeitada"},
    {41, "41-Manutenção de Banco de Sacado Rejeitada"},
    {44, "44-Estorno de Baixa / Liquidação"},
    {45, "45-Alteração de Dados"},
    {46, "46-Liquidação On-line"},
    {47, "47-Estorno de Liquidação On-line"},
    {51, "51-Título DDA Reconhecido pelo Sacado"},
    {52, "52-Título DDA Não Reconhecido pelo Sacado"},
    {53, "53-Título DDA Recusado pela CIP"},
    {61, "61-Confirmação de Alteração do Valor Nominal do Título"},
    {62, "62-Confirmação de Alteração do Valor/Percentual Mínimo/Máximo"},
};
const Texto Descricoes400[] = {
    {1, "01-Entrada Confirmada"},
    {2, "02-Baixa Manual Confirmada"},
    {3, "03-Abatimento Concedido"},
    {4, "04-Abatimento Cancelado"},
    {5, "05-Vencimento Alterado"},
    {6, "06-Uso da Empresa Alterado"},
    {7, "07-Prazo de Protesto Alterado"},
    {8, "08-Prazo de Devolução Alterado"},
    {9, "09-Alteração Confirmada"},
    {10, "10-Alteração com Reemissão de Bloqueto Confirmada"},
    {11, "11-Alteração da Opção de Protesto para Devolução Confirmada"},
    {12, "12-Alteração da Opção de Devolução para Protesto Confirmada"},
    {20, "20-Em Ser"},
    {21, "21-Liquidação"},
    {22, "22-Liquidação em Cartório"},
    {23, "23-Baixa por Devolução"},
    {25, "25-Baixa por Protesto"},
    {26, "26-Título Enviado para Cartório"},
    {27, "27-Sustação de Protesto"},
    {28, "28-Estorno de Protesto"},
    {29, "29-Estorno de Sustação de Protesto"},
    {30, "30-Alteração de Título"},
    {31, "31-Tarifa sobre Título Vencido"},
    {32, "32-Outras Tarifas de Alteração"},
    {33, "33-Estorno de Baixa / Liquidação"},
    {34, "34-Tarifas Diversas"},
    {99, "99-Rejeição do Título"},
};
const Texto Liquidacao240[] = {
    {2, "02-Casa Lotérica"},
    {3, "03-Agências CAIXA"},
    {4, "04-Compensação Eletrônica"},
    {5, "05-Compensação Convencional"},
    {6, "06-Internet Banking"},
    {7, "07-Correspondente Bancário"},
    {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"},
    {10, "10-Comandada Cliente via Arquivo"},
    {11, "11-Comandada Cliente On-line"},
    {12, "12-Decurso Prazo - Cliente"},
    {13, "13-Decurso Prazo - Banco"},
    {14, "14-Protestado"},
};
const Texto Tarifas240[] = {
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
    {12, "12-Redisponibilização de Arquivo Retorno Eletrônico"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Banco de Sacados"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Entrega Aviso Disp Bloqueto via e-amail ao sacado (s/ emissão Bloqueto)"},
    {18, "18-Emissão de Bloqueto Pré-impresso CAIXA matricial"},
    {19, "19-Emissão de Bloqueto Pré-impresso CAIXA A4"},
    {20, "20-Emissão de Bloqueto Padrão CAIXA"},
    {21, "21-Emissão de Bloqueto/Carnê"},
    {31, "31-Emissão de Aviso de Vencido"},
    {42, "42-Alteração cadastral de dados do título - sem emissão de aviso"},
    {45, "45-Emissão de 2ª via de Bloqueto Cobrança Registrada"},
};
const Texto Liquidacao400[] = {
    {2, "02-Unidade Lotérica"},
    {3, "03-Agências CAIXA"},
    {4, "04-Compensação Eletrônica"},
    {6, "06-Internet Banking"},
    {7, "07-Correspondente CAIXAqui"},
    {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"},
    {10, "10-Comandada Cliente via Arquivo"},
    {11, "11-Comandada Cliente On-line"},
};
const Texto TarifaVencidos400[] = {
    {1, "01-Entrada de Título"},
    {2, "02-Pedido de Baixa"},
    {3, "03-Concessão de Abatimento"},
    {4, "04-Cancelamento de Abatimento"},
    {5, "05-Alteração de Vencimento"},
    {6, "06-Alteração do uso da Empresa"},
    {7, "07-Alteração do Prazo de Protesto"},
    {8, "08-Alteração do Prazo de Devolução"},
    {9, "09-Alteração de outros dados"},
    {10, "10-Alt de dados c/ emissão / emissão de bloqueto"},
    {11, "11-Alteração da opção de Protesto para Devolução"},
    {12, "12-Alteração da opção de Devolução para Protesto"},
};
const Texto Motivos240[] = {
    {1, "01-Código do Banco Inválido"},
    {2, "02-Código do Registro Inválido"},
    {3, "03-Código do Segmento Inválido"},
    {4, "04-Código do Movimento não Permitido p/ Carteira"},
    {5, "05-Código do Movimento Inválido"},
    {6, "06-Tipo Número Inscrição Cedente Inválido"},
    {7, "07-Agencia/Conta/DV Inválidos"},
    {8, "08-Nosso Número Inválido"},
    {9, "09-Nosso Número Duplicado"},
    {10, "10-Carteira Inválida"},
    {11, "11-Data de Geração Inválida"},
    {12, "12-Tipo de Documento Inválido"},
    {13, "13-Identif. Da Emissão do Bloqueto Inválida"},
    {14, "14-Identif. Da Distribuição do Bloqueto Inválida"},
    {15, "15-Características Cobrança Incompatíveis"},
    {16, "16-Data de Vencimento Inválida"},
    {17, "17-Data de Vencimento Anterior a Data de Emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {19, "19-Título a Cargo de Bco Correspondentes c/ Vencto Inferior a XX Dias"},
    {20, "20-Valor do Título Inválido"},
    {21, "21-Espécie do Título Inválida"},
    {22, "22-Espécie do Título Não Permitida para a Carteira"},
    {23, "23-Aceite Inválido"},
    {24, "24-Data da Emissão Inválida"},
    {25, "25-Data da Emissão Posterior a Data de Entrada"},
    {26, "26-Código de Juros de Mora Inválido"},
    {27, "27-Valor/Taxa de Juros de Mora Inválido"},
    {28, "28-Código do Desconto Inválido"},
    {29, "29-Valor do Desconto Maior ou Igual ao Valor do Título"},
    {30, "30-Desconto a Conceder Não Confere"},
    {31, "31-Concessão de Desconto - Já Existe Desconto Anterior"},
    {32, "32-Valor do IOF Inválido"},
    {33, "33-Valor do Abatimento Inválido"},
    {34, "34-Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {35, "35-Valor Abatimento a Conceder Não Confere"},
    {36, "36-Concessão de Abatimento - Já Existe Abatimento Anterior"},
    {37, "37-Código para Protesto Inválido"},
    {38, "38-Prazo para Protesto Inválido"},
    {39, "39-Pedido de Protesto Não Permitido para o Título"},
    {40, "40-Título com Ordem de Protesto Emitida"},
    {41, "41-Pedido Cancelamento/Sustação p/ Títulos sem Instrução Protesto"},
    {42, "42-Código para Baixa/Devolução Inválido"},
    {43, "43-Prazo para Baixa/Devolução Inválido"},
    {44, "44-Código da Moeda Inválido"},
    {45, "45-Nome do Sacado Não Informado"},
    {46, "46-Tipo/Número de Inscrição do Sacado Inválidos"},
    {47, "47-Endereço do Sacado Não Informado"},
    {48, "48-CEP Inválido"},
    {49, "49-CEP Sem Praça de Cobrança (Não Localizado)"},
    {50, "50-CEP Referente a um Banco Correspondente"},
    {51, "51-CEP incompatível com a Unidade da Federação"},
    {52, "52-Unidade da Federação Inválida"},
    {53, "53-Tipo/Número de Inscrição do Sacador/Avalista Inválidos"},
    {54, "54-Sacador/Avalista Não Informado"},
    {55, "55-Nosso número no Banco Correspondente Não Informado"},
    {56, "56-Código do Banco Correspondente Não Informado"},
    {57, "57-Código da Multa Inválido"},
    {58, "58-Data da Multa Inválida"},
    {59, "59-Valor/Percentual da Multa Inválido"},
    {60, "60-Movimento para Título Não Cadastrado. Erro genérico para as situações:\r\n\"Cedente não cadastrado\" ou\r\n\"Agência Cedente não cadastrada ou desativada\""},
    {61, "61-Alteração da Agência Cobradora/DV Inválida"},
    {62, "62-Tipo de Impressão Inválido"},
    {63, "63-Entrada para Título já Cadastrado"},
    {64, "64-Entrada Inválida para Cobrança Caucionada"},
    {65, "65-CEP do Sacado não encontrado"},
    {66, "66-Agencia Cobradora não encontrada"},
    {67, "67-Agencia Cedente não encontrada"},
    {68, "68-Movimentação inválida para título"},
    {69, "69-Alteração de dados inválida"},
    {70, "70-Apelido do cliente não cadastrado"},
    {71, "71-Erro na composição do arquivo"},
    {72, "72-Lote de serviço inválido"},
    {73, "73-Código do Cedente inválido"},
    {74, "74-Cedente não pertencente a Cobrança Eletrônica"},
    {75, "75-Nome da Empresa inválido"},
    {76, "76-Nome do Banco inválido"},
    {77, "77-Código da Remessa inválido"},
    {78, "78-Data/Hora Geração do arquivo inválida"},
    {79, "79-Número Sequencial do arquivo inválido"},
    {80, "80-Versão do Lay out do arquivo inválido"},
    {81, "81-Literal REMESSA-TESTE - Válido só p/ fase testes"},
    {82, "82-Literal REMESSA-TESTE - Obrigatório p/ fase testes"},
    {83, "83-Tp Número Inscrição Empresa inválido"},
    {84, "84-Tipo de Operação inválido"},
    {85, "85-Tipo de serviço inválido"},
    {86, "86-Forma de lançamento inválido"},
    {87, "87-Número da remessa inválido"},
    {88, "88-Número da remessa menor/igual remessa anterior"},
    {89, "89-Lote de serviço divergente"},
    {90, "90-Número sequencial do registro inválido"},
    {91, "91-Erro seq de segmento do registro detalhe"},
    {92, "92-Cod movto divergente entre grupo de segm"},
    {93, "93-Qtde registros no lote inválido"},
    {94, "94-Qtde registros no lote divergente"},
    {95, "95-Qtde lotes no arquivo inválido"},
    {96, "96-Qtde lotes no arquivo divergente"},
    {97, "97-Qtde registros no arquivo inválido"},
    {98, "98-Qtde registros no arquivo divergente"},
    {99, "99-Código de DDD inválido"},
};
const Texto Rejeicoes400[] = {
    {1, "Remessa sem registro tipo 0"},
    {2, "Identificação inválida da Empresa na CAIXA"},
    {3, "Número Inválido da Remessa"},
    {4, "Beneficiário não pertence a Cobrança Eletrônica"},
    {5, "Código da Remessa Inválido"},
    {6, "Literal da Remessa Inválido"},
    {7, "Código de Serviço Inválido"},
    {8, "Literal de Serviço Inválido"},
    {9, "Código do Banco Inválido"},
    {10, "Nome do Banco Inválido"},
    {11, "Data de gravação Inválida"},
    {12, "Número de Remessa já Processada"},
    {13, "Tipo de registro esperado Inválido"},
    {14, "Tipo de Ocorrência Inválido"},
    {15, "Literal Remessa Inválida para fase de Testes"},
    {16, "Identificação da empresa no Registro tipo 0 difere da identificação no Registro Tipo 1"},
    {17, "Identificação na CAIXA inválida (Nosso Número)"},
    {18, "Código da Carteira inválido"},
    {19, "Número seqüencial do Registro Inválido"},
    {20, "Tipo de Inscrição da empresa Inválido"},
    {21, "Número de Inscrição da empresa Inválido"},
    {22, "Literal REM.TST válida somente para a fase de Testes"},
    {23, "Taxa de Comissão de Permanência Inválida"},
    {24, "Nosso Número inválido para Cobrança Registrada emissão Beneficiário (14)"},
    {25, "Dígito do Nosso Número não confere"},
    {26, "Data de vencimento inválida"},
    {27, "Valor do título inválido"},
    {28, "Espécie de título Inválida"},
    {29, "Código de Aceite Inválido"},
    {30, "Data de emissão do título inválida"},
    {31, "Instrução de Cobrança 1 Inválida"},
    {32, "Instrução de Cobrança 2 Inválida"},
    {33, "Instrução de Cobrança 3 Inválida"},
    {34, "Valor de Juros Inválido"},
    {35, "Data do Desconto Inválida"},
    {36, "Valor do Desconto Inválido"},
    {37, "Valor do IOF Inválido"},
    {38, "Valor do Abatimento Inválido"},
    {39, "Tipo de Inscrição do Pagador Inválido"},
    {40, "Número de Inscrição do Pagador Inválido"},
    {41, "Número de Inscrição do Pagador obrigatório"},
    {42, "Nome do Pagador obrigatório"},
    {43, "Endereço do Pagador obrigatório"},
    {44, "CEP do Pagador Inválido"},
    {45, "Cidade do Pagador obrigatório"},
    {46, "Estado do Pagador obrigatório"},
    {47, "Data da multa inválida"},
    {48, "Valor da multa inválido"},
    {49, "Prazo de protesto/devolução inválido"},
    {50, "Prazo do protesto inválido"},
    {51, "Prazo de devolução inválido"},
    {52, "Moeda inválida"},
    {53, "“USO DA EMPRESA” obrigatório"},
    {54, "Remessa sem registro tipo 9"},
    {55, "Solicitacao nao permitida para titulo incluido somente para protesto"},
    {56, "Identificacao inválida da empresa na CAIXA"},
    {60, "Identificação da emissão do bloqueto inválida"},
    {61, "Tipo de entrega inválido"},
    {62, "Modalidade do titulo inválida"},
    {63, "Forma de entrega de bloq.inválida para emis. banco"},
    {64, "Forma de entrega de bloq.inválida para emis.cedente"},
    {65, "Forma de emissao de bloqueto inválida"},
    {66, "E-mail inválido"},
    {67, "Número do DDD do celular do sacado inválido"},
    {68, "Número do celular do sacado inválido"},
    {69, "Tipo de mensagem de envio SMS inválido"},
    {70, "Envio de sms do cedente inválido"},
    {71, "Reenvio de SMS diferente de SMS ou SMS e postagem inválido"},
};

const Texto Liquidacoes[] = {
    {2, "Casa Lotérica"},
    {3, "Agências CAIXA"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Internet Banking"},
    {7, "Correspondente Bancário"},
    {8, "Em Cartório"},
};

template <size_t N>
const char* Procurar(const Texto (&tabela)[N], int codigo)
{
    for (const Texto& t : tabela)
        if (t.codigo == codigo)
            return t.texto;
    return nullptr;
}

// The listed text, or "NN - Outros Motivos" (a longer number keeps its first two digits).
template <size_t N>
QString OuOutros(const Texto (&tabela)[N], int codigo)
{
    if (const char* t = Procurar(tabela, codigo))
        return QString::fromUtf8(t);
    return QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')).left(2) + QStringLiteral(" - Outros Motivos");
}

// The listed text, or nothing.
template <size_t N>
QString OuVazio(const Texto (&tabela)[N], int codigo)
{
    const char* t = Procurar(tabela, codigo);
    return t ? QString::fromUtf8(t) : QString();
}

template <size_t N>
TVorqTipoOcorrencia TipoDe(const Ocorrencia (&tabela)[N], int codigo, TVorqTipoOcorrencia senao)
{
    for (const Ocorrencia& o : tabela)
        if (o.codigo == codigo)
            return o.tipo;
    return senao;
}

template <size_t N>
int CodigoDe(const Ocorrencia (&tabela)[N], TVorqTipoOcorrencia tipo)
{
    for (const Ocorrencia& o : tabela)
        if (o.tipo == tipo)
            return o.codigo;
    return -1;
}

QString DoisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo)
{
    return layout == c240 ? TipoDe(Ocorrencias240, codigo, toTipoOcorrenciaNenhum)
                          : TipoDe(Ocorrencias400, codigo, toTipoOcorrenciaNenhum);
}

QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const int codigo = layout == c240 ? CodigoDe(Ocorrencias240, tipo) : CodigoDe(Ocorrencias400, tipo);
    return codigo < 0 ? QString() : DoisDigitos(codigo);
}

QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const QString codigo = TipoOCorrenciaToCod(tipo, layout);
    if (codigo.isEmpty())
        return {};
    return layout == c240 ? OuVazio(Descricoes240, codigo.toInt()) : OuVazio(Descricoes400, codigo.toInt());
}

QString TipoOcorrenciaToCodRemessa(TVorqTipoOcorrencia tipo)
{
    const int codigo = CodigoDe(OcorrenciasRemessa, tipo);
    return codigo < 0 ? QStringLiteral("01") : DoisDigitos(codigo);
}

TVorqTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo)
{
    return TipoDe(OcorrenciasRemessa, codigo, toRemessaRegistrar);
}

QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo, TVorqLayoutRemessa layout)
{
    if (layout == c240) {
        switch (tipo) {
        case toRetornoAlteracaoOutrosDadosRejeitada:
        case toRetornoInstrucaoRejeitada:
        case toRetornoRegistroConfirmado:
        case toRetornoRegistroRecusado:
            return OuOutros(Motivos240, codigo);
        case toRetornoBaixado:
        case toRetornoLiquidado:
            return OuOutros(Liquidacao240, codigo);
        case toRetornoDebitoTarifas:
            return OuOutros(Tarifas240, codigo);
        default:
            return {};
        }
    }
    switch (tipo) {
    case toRetornoBaixado:
    case toRetornoLiquidado:
        return OuOutros(Liquidacao400, codigo);
    case toRetornoRegistroRecusado:
        return OuVazio(Rejeicoes400, codigo);
    case toRetornoTarifaDeManutencaoDeTitulosVencidos:
        return OuVazio(TarifaVencidos400, codigo);
    default:
        return {};
    }
}

QString CodigoLiquidacaoDescricao(int codigo) { return OuVazio(Liquidacoes, codigo); }

} // namespace vorq::caixa
