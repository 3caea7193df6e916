// Itaú's occurrence and reason tables, as the bank's manual lists them.
#include "bank_slips/banks/itau/itau_tabelas.h"

#include <iterator>

namespace vorq::itau {

namespace {

struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo;
    const char* descricao;
};
struct OcorrenciaRemessa {
    int codigo;
    TVorqTipoOcorrencia tipo;
};
struct Motivo {
    TVorqTipoOcorrencia tipo;
    int codigo;
    const char* descricao;
};

const Ocorrencia OcorrenciasComuns[] = {
    {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, toRetornoAlteracaoDadosNovaEntrada, "04-Alteração de Dados - Nova Entrada ou Alteração/Exclusão de Dados Acatada"},
    {5, toRetornoAlteracaoDadosBaixa, "05-Alteração de Dados - Baixa"},
    {6, toRetornoLiquidado, "06-Liquidação Normal"},
    {8, toRetornoLiquidadoEmCartorio, "08-Liquidação em Cartório"},
    {9, toRetornoBaixaSimples, "09-Baixa Simples"},
    {10, toRetornoBaixaPorTerSidoLiquidado, "10-Baixa por ter sido Liquidado"},
    {11, toRetornoTituloEmSer, "11-Em Ser"},
    {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, toRetornoBaixaRejeitada, "15-Baixas Rejeitadas"},
    {16, toRetornoInstrucaoRejeitada, "16-Instruções Rejeitadas"},
    {17, toRetornoAlteracaoDadosRejeitados, "17-Alteração/Exclusão de Dados Rejeitados"},
    {18, toRetornoCobrancaContratual, "18-Cobrança Contratual - Instruções/Alterações Rejeitadas/Pendentes"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirma Recebimento de Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirma Recebimento de Instrução de Sustação de Protesto/Tarifa"},
    {21, toRetornoRecebimentoInstrucaoNaoProtestar, "21-Confirma Recebimento de Instrução de não Protestar"},
    {23, toRetornoEncaminhadoACartorio, "23-Título Enviado A Cartório/Tarifa"},
    {24, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24-Instrução de Protesto Rejeitada / Sustada / Pendente"},
    {25, toRetornoAlegacaoDoSacado, "25-Alegações do Pagador"},
    {26, toRetornoTarifaAvisoCobranca, "26-Tarifa de Aviso de Cobrança"},
    {27, toRetornoTarifaExtratoPosicao, "27-Tarifa de Extrato Posição"},
    {28, toRetornoTarifaDeRelacaoDasLiquidacoes, "28-Tarifa de Relação das Liquidações"},
    {29, toRetornoTarifaDeManutencaoDeTitulosVencidos, "29-Tarifa de Manutenção de Títulos Vencidos"},
    {30, toRetornoDebitoTarifas, "30-Débito Mensal de Tarifas"},
    {32, toRetornoBaixaPorProtesto, "32-Baixa por ter sido Protestado"},
    {33, toRetornoCustasProtesto, "33-Custas de Protesto"},
    {34, toRetornoCustasSustacao, "34-Custas de Sustação"},
    {35, toRetornoCustasCartorioDistribuidor, "35-Custas de Cartório Distribuidor"},
    {36, toRetornoCustasEdital, "36-Custas de Edital"},
    {37, toRetornoTarifaEmissaoBoletoEnvioDuplicata, "37-Tarifa de Emissão de Boleto/Tarifa de Envio de Duplicata"},
    {38, toRetornoTarifaInstrucao, "38-Tarifa de Instrução"},
    {39, toRetornoTarifaOcorrencias, "39-Tarifa de Ocorrências"},
    {40, toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata, "40-Tarifa Mensal de Emissão de Boleto/Tarifa Mensal de Envio De Duplicata"},
    {41, toRetornoDebitoMensalTarifasExtradoPosicao, "41-Débito Mensal de Tarifas - Extrato de Posição"},
    {42, toRetornoDebitoMensalTarifasOutrasInstrucoes, "42-Débito Mensal de Tarifas - Outras Instruções"},
    {43, toRetornoDebitoMensalTarifasManutencaoTitulosVencidos, "43-Débito Mensal de Tarifas - Manutenção de Títulos Vencidos"},
    {44, toRetornoDebitoMensalTarifasOutrasOcorrencias, "44-Débito Mensal de Tarifas - Outras Ocorrências"},
    {45, toRetornoDebitoMensalTarifasProtestos, "45-Débito Mensal de Tarifas - Protesto"},
    {46, toRetornoDebitoMensalTarifasSustacaoProtestos, "46-Débito Mensal de Tarifas - Sustação de Protesto"},
    {47, toRetornoBaixaTransferenciaParaDesconto, "47-Baixa com Transferência para Desconto"},
    {48, toRetornoCustasSustacaoJudicial, "48-Custas de Sustação Judicial"},
    {51, toRetornoTarifaMensalRefEntradasBancosCorrespCarteira, "51-Tarifa Mensal Referente a Entradas Bancos Correspondentes na Carteira"},
    {52, toRetornoTarifaMensalBaixasCarteira, "52-Tarifa Mensal Baixas na Carteira"},
    {53, toRetornoTarifaMensalBaixasBancosCorrespCarteira, "53-Tarifa Mensal Baixas em Bancos Correspondentes na Carteira"},
    {54, toRetornoTarifaMensalLiquidacoesCarteira, "54-Tarifa Mensal de Liquidações na Carteira"},
    {55, toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira, "55-Tarifa Mensal de Liquidações em Bancos Correspondentes na Carteira"},
    {56, toRetornoCustasIrregularidade, "56-Custas de Irregularidade"},
    {57, toRetornoInstrucaoCancelada, "57-Instrução Cancelada"},
    {60, toRetornoEntradaRejeitadaCarne, "60-Entrada Rejeitada Carnê"},
    {61, toRetornoTarifaEmissaoAvisoMovimentacaoTitulos, "61-Tarifa Emissão Aviso de Movimentação de Títulos"},
    {62, toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos, "62-Débito Mensal de Tarifa - Aviso de Movimentação de Títulos"},
    {63, toRetornoTituloSustadoJudicialmente, "63-Título Sustado Judicialmente"},
    {74, toRetornoInstrucaoNegativacaoExpressaRejeitada, "74-Instrução de Negativação Expressa Rejeitada"},
    {75, toRetornoConfRecebimentoInstEntradaNegativacaoExpressa, "75-Confirmação de Recebimento de Instrução de Entrada em Negativação Expressa"},
    {77, toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa, "77-Confirmação de Recebimento de Instrução de Exclusão de Entrada em Negativação Expressa"},
    {78, toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa, "78-Confirmação de Recebimento de Instrução de Cancelamento de Negativação Expressa"},
    {79, toRetornoNegativacaoExpressaInformacional, "79-Negativação Expressa Informacional"},
    {80, toRetornoConfEntradaNegativacaoExpressaTarifa, "80-Confirmação de Entrada em Negativação Expressa – Tarifa"},
    {82, toRetornoConfCancelamentoNegativacaoExpressaTarifa, "82-Confirmação do Cancelamento de Negativação Expressa – Tarifa"},
    {83, toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa, "83-Confirmação de Exclusão de Entrada em Negativação Expressa Por Liquidação – Tarifa"},
    {85, toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica, "85-Tarifa Por Boleto (Até 03 Envios) Cobrança Ativa Eletrônica"},
    {86, toRetornoTarifaEmailCobrancaAtivaEletronica, "86-Tarifa Email Cobrança Ativa Eletrônica"},
    {87, toRetornoTarifaSMSCobrancaAtivaEletronica, "87-Tarifa SMS Cobrança Ativa Eletrônica"},
    {88, toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica, "88-Tarifa Mensal Por Boleto (Até 03 Envios) Cobrança Ativa Eletrônica"},
    {89, toRetornoTarifaMensalEmailCobrancaAtivaEletronica, "89-Tarifa Mensal Email Cobrança Ativa Eletrônica"},
    {90, toRetornoTarifaMensalSMSCobrancaAtivaEletronica, "90-Tarifa Mensal SMS Cobrança Ativa Eletrônica"},
    {91, toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa, "91-Tarifa Mensal de Exclusão de Entrada de Negativação Expressa"},
    {92, toRetornoTarifaMensalCancelamentoNegativacaoExpressa, "92-Tarifa Mensal de Cancelamento de Negativação Expressa"},
    {93, toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao, "93-Tarifa Mensal de Exclusão de Negativação Expressa Por Liquidação"},
};
const Ocorrencia OcorrenciasSo400[] = {
    {7, toRetornoLiquidadoParcialmente, "07-Liquidação Parcial – Cobrança Inteligente"},
    {59, toRetornoBaixaCreditoCCAtravesSispag, "59-Baixa Por Crédito em C/C Através do Sispag"},
    {64, toRetornoEntradaConfirmadaRateioCredito, "64-Entrada Confirmada com Rateio de Crédito"},
    {65, toRetornoChequePendenteCompensacao, "65-Pagamento com Cheque – Aguardando Compensação"},
    {69, toRetornoChequeDevolvido, "69-Cheque Devolvido"},
    {71, toRetornoEntradaRegistradaAguardandoAvaliacao, "71-Entrada Registrada Aguardando Avaliação"},
    {72, toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp, "72-Baixa Por Crédito em C/C Através do Sispag Sem Título Correspondente"},
    {73, toRetornoConfirmacaoEntradaCobrancaSimples, "73-Confirmação de Entrada na Cobrança Simples – Entrada não Aceita na Cobrança Contratual"},
    {76, toRetornoChequeCompensado, "76-Cheque Compensado"},
};
const Ocorrencia OcorrenciasSo240[] = {
    {94, toRetornoConfirmaRecebimentoInstrucaoNaoNegativar, "94-Confirma Recebimento de Instrução de não Negativar"},
};
const OcorrenciaRemessa OcorrenciasRemessa[] = {
    {2, toRemessaBaixar},
    {4, toRemessaConcederAbatimento},
    {5, toRemessaCancelarAbatimento},
    {6, toRemessaAlterarVencimento},
    {7, toRemessaAlterarUsoEmpresa},
    {8, toRemessaAlterarSeuNumero},
    {9, toRemessaProtestar},
    {10, toRemessaCancelarInstrucaoProtesto},
    {11, toRemessaProtestoFinsFalimentares},
    {18, toRemessaCancelarInstrucaoProtestoBaixa},
    {30, toRemessaExcluirSacadorAvalista},
    {31, toRemessaOutrasAlteracoes},
    {34, toRemessaBaixaporPagtoDiretoCedente},
    {35, toRemessaCancelarInstrucao},
    {37, toRemessaAlterarVencimentoSustarProtesto},
    {38, toRemessaCedenteDiscordaSacado},
    {47, toRemessaCedenteSolicitaDispensaJuros},
};
const Motivo Motivos[] = {
    {toRetornoAlegacaoDoSacado, 1313, "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"},
    {toRetornoAlegacaoDoSacado, 1321, "SOLICITA A DISPENSA DOS JUROS DE MORA"},
    {toRetornoAlegacaoDoSacado, 1339, "NÃO RECEBEU A MERCADORIA"},
    {toRetornoAlegacaoDoSacado, 1347, "A MERCADORIA CHEGOU ATRASADA"},
    {toRetornoAlegacaoDoSacado, 1354, "A MERCADORIA CHEGOU AVARIADA"},
    {toRetornoAlegacaoDoSacado, 1362, "A MERCADORIA CHEGOU INCOMPLETA"},
    {toRetornoAlegacaoDoSacado, 1370, "A MERCADORIA NÃO CONFERE COM O PEDIDO"},
    {toRetornoAlegacaoDoSacado, 1388, "A MERCADORIA ESTÁ À DISPOSIÇÃO"},
    {toRetornoAlegacaoDoSacado, 1396, "DEVOLVEU A MERCADORIA"},
    {toRetornoAlegacaoDoSacado, 1404, "NÃO RECEBEU A FATURA"},
    {toRetornoAlegacaoDoSacado, 1412, "A FATURA ESTÁ EM DESACORDO COM A NOTA FISCAL"},
    {toRetornoAlegacaoDoSacado, 1420, "O PEDIDO DE COMPRA FOI CANCELADO"},
    {toRetornoAlegacaoDoSacado, 1438, "A DUPLICATA FOI CANCELADA"},
    {toRetornoAlegacaoDoSacado, 1446, "QUE NADA DEVE OU COMPROU"},
    {toRetornoAlegacaoDoSacado, 1453, "QUE MANTÉM ENTENDIMENTOS COM O SACADOR"},
    {toRetornoAlegacaoDoSacado, 1461, "QUE PAGARÁ O TÍTULO EM:"},
    {toRetornoAlegacaoDoSacado, 1479, "QUE PAGOU O TÍTULO DIRETAMENTE AO CEDENTE EM:"},
    {toRetornoAlegacaoDoSacado, 1487, "QUE PAGARÁ O TÍTULO DIRETAMENTE AO CEDENTE EM:"},
    {toRetornoAlegacaoDoSacado, 1495, "QUE O VENCIMENTO CORRETO É:"},
    {toRetornoAlegacaoDoSacado, 1503, "QUE TEM DESCONTO OU ABATIMENTO DE:"},
    {toRetornoAlegacaoDoSacado, 1719, "SACADO NÃO FOI LOCALIZADO; CONFIRMAR ENDEREÇO"},
    {toRetornoAlegacaoDoSacado, 1727, "SACADO ESTÁ EM REGIME DE CONCORDATA"},
    {toRetornoAlegacaoDoSacado, 1735, "SACADO ESTÁ EM REGIME DE FALÊNCIA"},
    {toRetornoAlegacaoDoSacado, 1750, "SACADO SE RECUSA A PAGAR JUROS BANCÁRIOS"},
    {toRetornoAlegacaoDoSacado, 1768, "SACADO SE RECUSA A PAGAR COMISSÃO DE PERMANÊNCIA"},
    {toRetornoAlegacaoDoSacado, 1776, "NÃO FOI POSSÍVEL A ENTREGA DO BLOQUETO AO SACADO"},
    {toRetornoAlegacaoDoSacado, 1784, "BLOQUETO NÃO ENTREGUE, MUDOU-SE/DESCONHECIDO"},
    {toRetornoAlegacaoDoSacado, 1792, "BLOQUETO NÃO ENTREGUE, CEP ERRADO/INCOMPLETO"},
    {toRetornoAlegacaoDoSacado, 1800, "BLOQUETO NÃO ENTREGUE, NÚMERO NÃO EXISTE/ENDEREÇO INCOMPLETO"},
    {toRetornoAlegacaoDoSacado, 1818, "BLOQUETO NÃO RETIRADO PELO SACADO. REENVIADO PELO CORREIO"},
    {toRetornoAlegacaoDoSacado, 1826, "ENDEREÇO DE E-MAIL INVÁLIDO. BLOQUETO ENVIADO PELO CORREIO"},
    {toRetornoAlteracaoDadosRejeitados, 2, "AGÊNCIA COBRADORA INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {toRetornoAlteracaoDadosRejeitados, 4, "SIGLA DO ESTADO INVÁLIDA"},
    {toRetornoAlteracaoDadosRejeitados, 5, "DATA DE VENCIMENTO INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {toRetornoAlteracaoDadosRejeitados, 6, "VALOR DO TÍTULO COM OUTRA ALTERAÇÃO SIMULTÂNEA"},
    {toRetornoAlteracaoDadosRejeitados, 8, "NOME DO SACADO COM O MESMO CONTEÚDO"},
    {toRetornoAlteracaoDadosRejeitados, 9, "AGÊNCIA/CONTA INCORRETA"},
    {toRetornoAlteracaoDadosRejeitados, 11, "CEP INVÁLIDO"},
    {toRetornoAlteracaoDadosRejeitados, 13, "SEU NÚMERO COM O MESMO CONTEÚDO"},
    {toRetornoAlteracaoDadosRejeitados, 16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADA"},
    {toRetornoAlteracaoDadosRejeitados, 21, "AGÊNCIA COBRADORA NÃO CONSTA NO CADASTRO DE DEPOSITÁRIA OU EM ENCERRAMENTO"},
    {toRetornoAlteracaoDadosRejeitados, 53, "INSTRUÇÃO COM O MESMO CONTEÚDO"},
    {toRetornoAlteracaoDadosRejeitados, 54, "DATA VENCIMENTO PARA BANCOS CORRESPONDENTES INFERIOR AO ACEITO PELO BANCO"},
    {toRetornoAlteracaoDadosRejeitados, 55, "ALTERAÇÕES IGUAIS PARA O MESMO CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {toRetornoAlteracaoDadosRejeitados, 56, "CGC/CPF INVÁLIDO NÃO NUMÉRICO OU ZERADO"},
    {toRetornoAlteracaoDadosRejeitados, 57, "PRAZO DE VENCIMENTO INFERIOR A 15 DIAS"},
    {toRetornoAlteracaoDadosRejeitados, 60, "VALOR DE IOF - ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE N.S. - MOEDA VARIÁVEL"},
    {toRetornoAlteracaoDadosRejeitados, 61, "TÍTULO JÁ BAIXADO OU LIQUIDADO OU NÃO EXISTE TÍTULO CORRESPONDENTE NO SISTEMA"},
    {toRetornoAlteracaoDadosRejeitados, 66, "ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE NOTAS DE SEGUROS - MOEDA VARIÁVEL"},
    {toRetornoAlteracaoDadosRejeitados, 81, "ALTERAÇÃO BLOQUEADA - TÍTULO COM PROTESTO"},
    {toRetornoBaixaRejeitada, 1, "CARTEIRA/Nº NÚMERO NÃO NUMÉRICO"},
    {toRetornoBaixaRejeitada, 4, "NOSSO NÚMERO EM DUPLICIDADE NUM MESMO MOVIMENTO"},
    {toRetornoBaixaRejeitada, 5, "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO"},
    {toRetornoBaixaRejeitada, 6, "SOLICITAÇÃO DE BAIXA PARA TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {toRetornoBaixaRejeitada, 7, "COBRANÇA PRAZO CURTO - SOLICITAÇÃO DE BAIXA P/ TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {toRetornoBaixaRejeitada, 8, "SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING"},
    {toRetornoChequeDevolvido, 11, "CHEQUE SEM FUNDOS - PRIMEIRA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {toRetornoChequeDevolvido, 12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO "},
    {toRetornoChequeDevolvido, 13, "CONTA ENCERRADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {toRetornoChequeDevolvido, 14, "PRÁTICA ESPÚRIA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {toRetornoChequeDevolvido, 20, "FOLHA DE CHEQUE CANCELADA POR SOLICITAÇÃO DO CORRENTISTA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {toRetornoChequeDevolvido, 21, "CONTRA-ORDEM (OU REVOGAÇÃO) OU OPOSIÇÃO (OU SUSTAÇÃO) AO PAGAMENTO PELO EMITENTE OU PELO PORTADOR - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {toRetornoChequeDevolvido, 22, "DIVERGÊNCIA OU INSUFICIÊNCIA DE ASSINATURAb - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {toRetornoChequeDevolvido, 23, "CHEQUES EMITIDOS POR ENTIDADES E ÓRGÃOS DA ADMINISTRAÇÃO PÚBLICA FEDERAL DIRETA E INDIRETA, EM DESACORDO COM OS REQUISITOS CONSTANTES DO ARTIGO 74, § 2º, DO DECRETO-LEI Nº 200, DE 25.02.1967. - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {toRetornoChequeDevolvido, 24, "BLOQUEIO JUDICIAL OU DETERMINAÇÃO DO BANCO CENTRAL DO BRASIL - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {toRetornoChequeDevolvido, 25, "CANCELAMENTO DE TALONÁRIO PELO BANCO SACADO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {toRetornoChequeDevolvido, 28, "CONTRA-ORDEM (OU REVOGAÇÃO) OU OPOSIÇÃO (OU SUSTAÇÃO) AO PAGAMENTO OCASIONADA POR FURTO OU ROUBO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {toRetornoChequeDevolvido, 29, "CHEQUE BLOQUEADO POR FALTA DE CONFIRMAÇÃO DO RECEBIMENTO DO TALONÁRIO PELO CORRENTISTA - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {toRetornoChequeDevolvido, 30, "FURTO OU ROUBO DE MALOTES - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {toRetornoChequeDevolvido, 31, "ERRO FORMAL (SEM DATA DE EMISSÃO, COM O MÊS GRAFADO NUMERICAMENTE, AUSÊNCIA DE ASSINATURA, NÃO-REGISTRO DO VALOR POR EXTENSO) - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {toRetornoChequeDevolvido, 32, "AUSÊNCIA OU IRREGULARIDADE NA APLICAÇÃO DO CARIMBO DE COMPENSAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {toRetornoChequeDevolvido, 33, "DIVERGÊNCIA DE ENDOSSO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {toRetornoChequeDevolvido, 34, "CHEQUE APRESENTADO POR ESTABELECIMENTO BANCÁRIO QUE NÃO O INDICADO NO CRUZAMENTO EM PRETO, SEM O ENDOSSO-MANDATO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {toRetornoChequeDevolvido, 35, "CHEQUE FRAUDADO, EMITIDO SEM PRÉVIO CONTROLE OU RESPONSABILIDADE DO ESTABELECIMENTO BANCÁRIO (\"CHEQUE UNIVERSAL\"), OU AINDA COM ADULTERAÇÃO DA PRAÇA SACADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {toRetornoChequeDevolvido, 36, "CHEQUE EMITIDO COM MAIS DE UM ENDOSSO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {toRetornoChequeDevolvido, 40, "MOEDA INVÁLIDA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {toRetornoChequeDevolvido, 41, "CHEQUE APRESENTADO A BANCO QUE NÃO O SACADO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {toRetornoChequeDevolvido, 42, "CHEQUE NÃO-COMPENSÁVEL NA SESSÃO OU SISTEMA DE COMPENSAÇÃO EM QUE FOI APRESENTADO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {toRetornoChequeDevolvido, 43, "CHEQUE, DEVOLVIDO ANTERIORMENTE PELOS MOTIVOS 21, 22, 23, 24, 31 OU 34, NÃO-PASSÍVEL DE REAPRESENTAÇÃO EM VIRTUDE DE PERSISTIR O MOTIVO DA DEVOLUÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {toRetornoChequeDevolvido, 44, "CHEQUE PRESCRITO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {toRetornoChequeDevolvido, 45, "CHEQUE EMITIDO POR ENTIDADE OBRIGADA A REALIZAR MOVIMENTAÇÃO E UTILIZAÇÃO DE RECURSOS FINANCEIROS DO TESOURO NACIONAL MEDIANTE ORDEM BANCÁRIA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {toRetornoChequeDevolvido, 48, "CHEQUE DE VALOR SUPERIOR AO ESTABELECIDO, EMITIDO SEM A IDENTIFICAÇÃO DO BENEFICIÁRIO, DEVENDO SER DEVOLVIDO A QUALQUER TEMPO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {toRetornoChequeDevolvido, 49, "REMESSA NULA, CARACTERIZADA PELA REAPRESENTAÇÃO DE CHEQUE DEVOLVIDO PELOS MOTIVOS 12, 13, 14, 20, 25, 28, 30, 35, 43, 44 E 45, PODENDO A SUA DEVOLUÇÃO OCORRER A QUALQUER TEMPO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {toRetornoCobrancaContratual, 16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS"},
    {toRetornoCobrancaContratual, 40, "NÃO APROVADA DEVIDO AO IMPACTO NA ELEGIBILIDADE DE GARANTIAS"},
    {toRetornoCobrancaContratual, 41, "AUTOMATICAMENTE REJEITADA"},
    {toRetornoCobrancaContratual, 42, "CONFIRMA RECEBIMENTO DE INSTRUÇÃO – PENDENTE DE ANÁLISE"},
    {toRetornoRegistroRecusado, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
    {toRetornoRegistroRecusado, 4, "ESTADO -SIGLA DO ESTADO INVÁLIDA"},
    {toRetornoRegistroRecusado, 5, "DATA VENCIMENTO -PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"},
    {toRetornoRegistroRecusado, 7, "VALOR DO TÍTULO -VALOR DO TÍTULO MAIOR QUE 10.000.000,00"},
    {toRetornoRegistroRecusado, 8, "NOME DO SACADO -NÃO INFORMADO OU DESLOCADO"},
    {toRetornoRegistroRecusado, 9, "AGENCIA/CONTA -AGÊNCIA ENCERRADA"},
    {toRetornoRegistroRecusado, 10, "LOGRADOURO -NÃO INFORMADO OU DESLOCADO"},
    {toRetornoRegistroRecusado, 11, "CEP -CEP NÃO NUMÉRICO"},
    {toRetornoRegistroRecusado, 12, "SACADOR / AVALISTA -NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
    {toRetornoRegistroRecusado, 13, "ESTADO/CEP -CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
    {toRetornoRegistroRecusado, 14, "NOSSO NÚMERO -NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
    {toRetornoRegistroRecusado, 15, "NOSSO NÚMERO -NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO"},
    {toRetornoRegistroRecusado, 18, "DATA DE ENTRADA -DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA"},
    {toRetornoRegistroRecusado, 19, "OCORRÊNCIA -OCORRÊNCIA INVÁLIDA"},
    {toRetornoRegistroRecusado, 21, "AG. COBRADORA - CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE/ESTADO DA AGÊNCIA DIFERENTE DO ESTADO DO SACADO/AG. COBRADORA NÃO CONSTA NO CADASTRO OU ENCERRANDO"},
    {toRetornoRegistroRecusado, 22, "CARTEIRA -CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)"},
    {toRetornoRegistroRecusado, 26, "AGÊNCIA/CONTA -AGÊNCIA/CONTA NÃO LIBERADA PARA OPERAR COM COBRANÇA"},
    {toRetornoRegistroRecusado, 27, "CNPJ INAPTO -CNPJ DO CEDENTE INAPTO"},
    {toRetornoRegistroRecusado, 29, "CÓDIGO EMPRESA -CATEGORIA DA CONTA INVÁLIDA"},
    {toRetornoRegistroRecusado, 30, "ENTRADA BLOQUEADA -ENTRADAS BLOQUEADAS, CONTA SUSPENSA EM COBRANÇA"},
    {toRetornoRegistroRecusado, 31, "AGÊNCIA/CONTA -CONTA NÃO TEM PERMISSÃO PARA PROTESTAR (CONTATE SEU GERENTE)"},
    {toRetornoRegistroRecusado, 35, "VALOR DO IOF -IOF MAIOR QUE 5%"},
    {toRetornoRegistroRecusado, 36, "QTDADE DE MOEDA -QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO"},
    {toRetornoRegistroRecusado, 37, "CNPJ/CPF DO SACADO -NÃO NUMÉRICO OU IGUAL A ZEROS"},
    {toRetornoRegistroRecusado, 42, "NOSSO NÚMERO -NOSSO NÚMERO FORA DE FAIXA"},
    {toRetornoRegistroRecusado, 52, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE"},
    {toRetornoRegistroRecusado, 53, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE - COBRANÇA MENSAGEM"},
    {toRetornoRegistroRecusado, 54, "DATA DE VENCTO -BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS"},
    {toRetornoRegistroRecusado, 55, "DEP/BCO CORRESP -CEP NÃO PERTENCE À DEPOSITÁRIA INFORMADA"},
    {toRetornoRegistroRecusado, 56, "DT VENCTO/BCO CORRESP -VENCTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA"},
    {toRetornoRegistroRecusado, 57, "DATA DE VENCTO -CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCTO INFERIOR A 8 DIAS"},
    {toRetornoRegistroRecusado, 60, "ABATIMENTO -VALOR DO ABATIMENTO INVÁLIDO"},
    {toRetornoRegistroRecusado, 61, "JUROS DE MORA -JUROS DE MORA MAIOR QUE O PERMITIDO"},
    {toRetornoRegistroRecusado, 63, "DESCONTO DE ANTECIPAÇÃO -VALOR DA IMPORTÂNCIA POR DIA DE DESCONTO (IDD) NÃO PERMITIDO"},
    {toRetornoRegistroRecusado, 64, "DATA DE EMISSÃO -DATA DE EMISSÃO DO TÍTULO INVÁLIDA"},
    {toRetornoRegistroRecusado, 65, "TAXA FINANCTO -TAXA INVÁLIDA (VENDOR)"},
    {toRetornoRegistroRecusado, 66, "DATA DE VENCTO -INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO OU MÁXIMO)"},
    {toRetornoRegistroRecusado, 67, "VALOR/QTIDADE -VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO"},
    {toRetornoRegistroRecusado, 68, "CARTEIRA -CARTEIRA INVÁLIDA"},
    {toRetornoRegistroRecusado, 69, "CARTEIRA -CARTEIRA INVÁLIDA PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {toRetornoRegistroRecusado, 70, "AGÊNCIA/CONTA -CEDENTE NÃO CADASTRADO PARA FAZER RATEIO DE CRÉDITO"},
    {toRetornoRegistroRecusado, 78, "AGÊNCIA/CONTA -DUPLICIDADE DE AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO DE CRÉDITO"},
    {toRetornoRegistroRecusado, 80, "AGÊNCIA/CONTA -QUANTIDADE DE CONTAS BENEFICIÁRIAS DO RATEIO MAIOR DO QUE O PERMITIDO (MÁXIMO DE 30 CONTAS POR TÍTULO)"},
    {toRetornoRegistroRecusado, 81, "AGÊNCIA/CONTA -CONTA PARA RATEIO DE CRÉDITO INVÁLIDA / NÃO PERTENCE AO ITAÚ"},
    {toRetornoRegistroRecusado, 82, "DESCONTO/ABATI-MENTO -DESCONTO/ABATIMENTO NÃO PERMITIDO PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {toRetornoRegistroRecusado, 83, "VALOR DO TÍTULO -VALOR DO TÍTULO MENOR QUE A SOMA DOS VALORES ESTIPULADOS PARA RATEIO"},
    {toRetornoRegistroRecusado, 84, "AGÊNCIA/CONTA -AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO É A CENTRALIZADORA DE CRÉDITO DO CEDENTE"},
    {toRetornoRegistroRecusado, 85, "AGÊNCIA/CONTA -AGÊNCIA/CONTA DO CEDENTE É CONTRATUAL / RATEIO DE CRÉDITO NÃO PERMITIDO"},
    {toRetornoRegistroRecusado, 86, "TIPO DE VALOR -CÓDIGO DO TIPO DE VALOR INVÁLIDO / NÃO PREVISTO PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {toRetornoRegistroRecusado, 87, "AGÊNCIA/CONTA -REGISTRO TIPO 4 SEM INFORMAÇÃO DE AGÊNCIAS/CONTAS BENEFICIÁRIAS DO RATEIO"},
    {toRetornoRegistroRecusado, 90, "NRO DA LINHA -COBRANÇA MENSAGEM - NÚMERO DA LINHA DA MENSAGEM INVÁLIDO"},
    {toRetornoRegistroRecusado, 91, "DAC -DAC AGÊNCIA / CONTA CORRENTE INVÁLIDO"},
    {toRetornoRegistroRecusado, 92, "DAC -DAC AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO INVÁLIDO"},
    {toRetornoRegistroRecusado, 93, "ESTADO -SIGLA ESTADO INVÁLIDA"},
    {toRetornoRegistroRecusado, 94, "ESTADO -SIGLA ESTADA INCOMPATÍVEL COM CEP DO SACADO"},
    {toRetornoRegistroRecusado, 95, "CEP -CEP DO SACADO NÃO NUMÉRICO OU INVÁLIDO"},
    {toRetornoRegistroRecusado, 96, "ENDEREÇO -ENDEREÇO / NOME / CIDADE SACADO INVÁLIDO"},
    {toRetornoRegistroRecusado, 97, "SEM MENSAGEM -COBRANÇA MENSAGEM SEM MENSAGEM (SÓ DE CAMPOS FIXOS), PORÉM COM REGISTRO DO TIPO 7 OU 8"},
    {toRetornoRegistroRecusado, 98, "FLASH INVÁLIDO -REGISTRO MENSAGEM SEM FLASH CADASTRADO OU FLASH INFORMADO DIFERENTE DO CADASTRADO"},
    {toRetornoRegistroRecusado, 99, "FLASH INVÁLIDO -CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"},
    {toRetornoInstrucaoCancelada, 1156, "NÃO PROTESTAR"},
    {toRetornoInstrucaoCancelada, 2261, "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 1610, "DOCUMENTAÇÃO SOLICITADA AO CEDENTE"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3111, "SUSTAÇÃO SOLICITADA AG. CEDENTE"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3228, "ATOS DA CORREGEDORIA ESTADUAL"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3244, "PROTESTO SUSTADO / CEDENTE NÃO ENTREGOU A DOCUMENTAÇÃO"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3269, "DATA DE EMISSÃO DO TÍTULO INVÁLIDA/IRREGULAR"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3301, "CGC/CPF DO SACADO INVÁLIDO/INCORRETO"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3319, "SACADOR/AVALISTA E PESSOA FÍSICA"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3327, "CEP DO SACADO INCORRETO"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3335, "DEPOSITÁRIA INCOMPATÍVEL COM CEP DO SACADO"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3343, "CGC/CPF SACADOR INVALIDO/INCORRETO"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3350, "ENDEREÇO DO SACADO INSUFICIENTE"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3368, "PRAÇA PAGTO INCOMPATÍVEL COM ENDEREÇO"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3376, "FALTA NÚMERO/ESPÉCIE DO TÍTULO"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3384, "TÍTULO ACEITO S/ ASSINATURA DO SACADOR"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3392, "TÍTULO ACEITO S/ ENDOSSO CEDENTE OU IRREGULAR"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3400, "TÍTULO SEM LOCAL OU DATA DE EMISSÃO"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3418, "TÍTULO ACEITO COM VALOR EXTENSO DIFERENTE DO NUMÉRICO"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3426, "TÍTULO ACEITO DEFINIR ESPÉCIE DA DUPLICATA"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3434, "DATA EMISSÃO POSTERIOR AO VENCIMENTO"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3442, "TÍTULO ACEITO DOCUMENTO NÃO PROSTESTÁVEL"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3459, "TÍTULO ACEITO EXTENSO VENCIMENTO IRREGULAR"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3467, "TÍTULO ACEITO FALTA NOME FAVORECIDO"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3475, "TÍTULO ACEITO FALTA PRAÇA DE PAGAMENTO"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3483, "TÍTULO ACEITO FALTA CPF ASSINANTE CHEQUE"},
    {toRetornoInstrucaoRejeitada, 1, "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
    {toRetornoInstrucaoRejeitada, 6, "NOSSO NÚMERO IGUAL A ZEROS"},
    {toRetornoInstrucaoRejeitada, 9, "CGC/CPF DO SACADOR/AVALISTA INVÁLIDO"},
    {toRetornoInstrucaoRejeitada, 10, "VALOR DO ABATIMENTO IGUAL OU MAIOR QUE O VALOR DO TÍTULO"},
    {toRetornoInstrucaoRejeitada, 14, "REGISTRO EM DUPLICIDADE"},
    {toRetornoInstrucaoRejeitada, 15, "CGC/CPF INFORMADO SEM NOME DO SACADOR/AVALISTA"},
    {toRetornoInstrucaoRejeitada, 21, "TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {toRetornoInstrucaoRejeitada, 22, "TÍTULO BAIXADO OU LIQUIDADO"},
    {toRetornoInstrucaoRejeitada, 23, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
    {toRetornoInstrucaoRejeitada, 24, "INSTRUÇÃO INCOMPATÍVEL - EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {toRetornoInstrucaoRejeitada, 25, "INSTRUÇÃO INCOMPATÍVEL - NÃO EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {toRetornoInstrucaoRejeitada, 26, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
    {toRetornoInstrucaoRejeitada, 27, "INSTRUÇÃO NÃO ACEITA POR NÃO TER SIDO EMITIDA A ORDEM DE PROTESTO AO CARTÓRIO"},
    {toRetornoInstrucaoRejeitada, 28, "JÁ EXISTE UMA MESMA INSTRUÇÃO CADASTRADA ANTERIORMENTE PARA O TÍTULO"},
    {toRetornoInstrucaoRejeitada, 29, "VALOR LÍQUIDO + VALOR DO ABATIMENTO DIFERENTE DO VALOR DO TÍTULO REGISTRADO, OU VALORDO ABATIMENTO MAIOR QUE 90% DO VALOR DO TÍTULO"},
    {toRetornoInstrucaoRejeitada, 30, "EXISTE UMA INSTRUÇÃO DE NÃO PROTESTAR ATIVA PARA O TÍTULO"},
    {toRetornoInstrucaoRejeitada, 31, "EXISTE UMA OCORRÊNCIA DO SACADO QUE BLOQUEIA A INSTRUÇÃO"},
    {toRetornoInstrucaoRejeitada, 32, "DEPOSITÁRIA DO TÍTULO = 9999 OU CARTEIRA NÃO ACEITA PROTESTO"},
    {toRetornoInstrucaoRejeitada, 33, "ALTERAÇÃO DE VENCIMENTO IGUAL À REGISTRADA NO SISTEMA OU QUE TORNA O TÍTULO VENCIDO"},
    {toRetornoInstrucaoRejeitada, 34, "INSTRUÇÃO DE EMISSÃO DE AVISO DE COBRANÇA PARA TÍTULO VENCIDO ANTES DO VENCIMENTO"},
    {toRetornoInstrucaoRejeitada, 35, "SOLICITAÇÃO DE CANCELAMENTO DE INSTRUÇÃO INEXISTENTE"},
    {toRetornoInstrucaoRejeitada, 36, "TÍTULO SOFRENDO ALTERAÇÃO DE CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {toRetornoInstrucaoRejeitada, 37, "INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA"},
    {toRetornoRegistroConfirmado, 1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
};

template <class Tabela>
const Ocorrencia* PorCodigo(const Tabela& tabela, int codigo)
{
    for (const auto& o : tabela)
        if (o.codigo == codigo)
            return &o;
    return nullptr;
}

template <class Tabela>
const Ocorrencia* PorTipo(const Tabela& tabela, TVorqTipoOcorrencia tipo)
{
    for (const auto& o : tabela)
        if (o.tipo == tipo)
            return &o;
    return nullptr;
}

// The layout's own occurrences first, then those of both layouts.
const Ocorrencia* BuscarCodigo(TVorqLayoutRemessa layout, int codigo)
{
    const Ocorrencia* o = layout == c400 ? PorCodigo(OcorrenciasSo400, codigo) : PorCodigo(OcorrenciasSo240, codigo);
    return o ? o : PorCodigo(OcorrenciasComuns, codigo);
}

const Ocorrencia* BuscarTipo(TVorqLayoutRemessa layout, TVorqTipoOcorrencia tipo)
{
    const Ocorrencia* o = layout == c400 ? PorTipo(OcorrenciasSo400, tipo) : PorTipo(OcorrenciasSo240, tipo);
    return o ? o : PorTipo(OcorrenciasComuns, tipo);
}

} // namespace

TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo)
{
    const Ocorrencia* o = BuscarCodigo(layout, codigo);
    return o ? o->tipo : toRetornoOutrasOcorrencias;
}

QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const Ocorrencia* o = BuscarTipo(layout, tipo);
    return QStringLiteral("%1").arg(o ? o->codigo : 2, 2, 10, QLatin1Char('0'));
}

QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const Ocorrencia* o = BuscarCodigo(layout, TipoOCorrenciaToCod(tipo, layout).toInt());
    return o ? QString::fromUtf8(o->descricao) : QString();
}

TVorqTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo)
{
    for (const auto& o : OcorrenciasRemessa)
        if (o.codigo == codigo)
            return o.tipo;
    return toRemessaRegistrar;
}

QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo)
{
    // A rejected booklet entry has the reasons of a rejected entry.
    const TVorqTipoOcorrencia grupo = tipo == toRetornoEntradaRejeitadaCarne ? toRetornoRegistroRecusado : tipo;
    for (const auto& m : Motivos)
        if (m.tipo == grupo && m.codigo == codigo)
            return QString::fromUtf8(m.descricao);
    // Two digits: a shorter code zero-padded, a longer one cut to its first two.
    return QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')).left(2) + QStringLiteral(" - Outros Motivos");
}

} // namespace vorq::itau
