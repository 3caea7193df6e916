// Bradesco's occurrence and reason tables, as the bank's manual lists them.
#include "bank_slips/banks/bradesco/bradesco_tabelas.h"

#include <QStringList>

namespace vorq::bradesco {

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
    {6, toRetornoLiquidado, "06-Liquidação Normal"},
    {9, toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"},
    {11, toRetornoTituloEmSer, "11-Em Ser - Arquivo de Títulos Pendentes"},
    {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após baixa ou Título não registrado"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {23, toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"},
    {28, toRetornoDebitoTarifas, "28-Débito de tarifas/custas"},
    {29, toRetornoOcorrenciasDoSacado, "29-Ocorrências do Pagador"},
    {30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"},
    {35, toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"},
    {73, toRetornoConfirmacaoRecebPedidoNegativacao, "73-Confirmação Recebimento Pedido de Negativação"},
};
const Ocorrencia OcorrenciasSo400[] = {
    {10, toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instruções da Agência"},
    {15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {16, toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"},
    {18, toRetornoAcertoDepositaria, "18-Acerto de Depositária"},
    {21, toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"},
    {22, toRetornoTituloPagamentoCancelado, "22-Titulo com Pagamento Cancelado"},
    {24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada Rejeitada por CEP Irregular"},
    {25, toRetornoProtestoImediatoFalencia, "25-Confirmação Recebimento Instrução de Protesto Falimentar"},
    {27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"},
    {32, toRetornoComandoRecusado, "32-Instrução Rejeitada"},
    {33, toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados"},
    {34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"},
    {40, toRetornoEstornoPagamento, "40-Estorno de Pagamento"},
    {55, toRetornoTituloSustadoJudicialmente, "55-Sustado Judicial"},
    {68, toRetornoAcertoDadosRateioCredito, "68-Acerto dos Dados do Rateio de Crédito"},
    {69, toRetornoCancelamentoDadosRateio, "69-Cancelamento dos Dados do Rateio"},
    {74, toRetornoConfirmacaoPedidoExclNegativacao, "74-Confirmação Pedido de Exclusão de Negatativação"},
};
const Ocorrencia OcorrenciasSo240[] = {
    {4, toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"},
    {5, toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"},
    {7, toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, toRetornoRecebimentoInstrucaoCancelarDesconto, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {15, toRetornoBaixadoFrancoPagamento, "15-Franco de Pagamento"},
    {24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, toRetornoComandoRecusado, "26-Instrução Rejeitada"},
    {27, toRetornoRecebimentoInstrucaoAlterarDados, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {33, toRetornoAcertoDadosRateioCredito, "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {34, toRetornoCancelamentoDadosRateio, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {36, toRetornoConfirmacaoEmailSMS, "36-Confirmação de Envio de E-mail/SMS"},
    {37, toRetornoEmailSMSRejeitado, "37-Envio de E-mail/SMS Rejeitado"},
    {38, toRetornoAlterarPrazoLimiteRecebimento, "38-Confirmação de Alteração do Prazo Limite de Recebimento"},
    {39, toRetornoDispensarPrazoLimiteRecebimento, "39-Confirmação de Dispensa de Prazo Limite de Recebimento"},
    {40, toRetornoAlteracaoSeuNumero, "40-Confirmação da Alteração do Número do Título Dado pelo Beneficiario"},
    {41, toRetornoAcertoControleParticipante, "41-Confirmação da Alteração do Número Controle do Participante"},
    {42, toRetornoRecebimentoInstrucaoAlterarNomeSacado, "42-Confirmação da Alteração dos Dados do Pagador"},
    {43, toRetornoAlterarSacadorAvalista, "43-Confirmação da Alteração dos Dados do Sacador/Avalista"},
    {44, toRetornoChequeDevolvido, "44-Título Pago com Cheque Devolvido"},
    {45, toRetornoChequeCompensado, "45-Título Pago com Cheque Compensado"},
    {46, toRetornoRecebimentoInstrucaoSustarProtesto, "46-Instrução para Cancelar Protesto Confirmada"},
    {47, toRetornoProtestoImediatoFalencia, "47-Instrução para Protesto para Fins Falimentares Confirmada"},
    {48, toRemessaTransferenciaCarteira, "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança"},
    {49, toRetornoTipoCobrancaAlterado, "49-Alteração de Contrato de Cobrança"},
    {50, toRetornoChequePendenteCompensacao, "50-Título Pago com Cheque Pendente de Liquidação"},
    {51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Pagador"},
    {52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA não Reconhecido pelo Pagador"},
    {53, toRetornoTituloDDARecusadoCIP, "53-Título DDA recusado pela CIP"},
    {54, toRetornoBaixaTituloNegativadoSemProtesto, "54-Confirmação da Instrução de Baixa de Título Negativado sem Protesto"},
};
const OcorrenciaRemessa OcorrenciasRemessa[] = {
    {2, toRemessaBaixar},
    {3, toRemessaProtestoFinsFalimentares},
    {4, toRemessaConcederAbatimento},
    {5, toRemessaCancelarAbatimento},
    {6, toRemessaAlterarVencimento},
    {7, toRemessaAlterarControleParticipante},
    {8, toRemessaAlterarNumeroControle},
    {9, toRemessaProtestar},
    {18, toRemessaCancelarInstrucaoProtestoBaixa},
    {19, toRemessaCancelarInstrucaoProtesto},
    {22, toRemessaTransfCessaoCreditoIDProd10},
    {23, toRemessaTransferenciaCarteira},
    {24, toRemessaDevTransferenciaCarteira},
    {31, toRemessaOutrasOcorrencias},
    {68, toRemessaAcertarRateioCredito},
    {69, toRemessaCancelarRateioCredito},
};
const Motivo Motivos[] = {
    {toRetornoAlteracaoOutrosDadosRejeitada, 1, "01-Código do Banco inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 4, "04-Código de ocorrência não permitido para a carteira"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 5, "05-Código da ocorrência não numérico"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 8, "08-Nosso número inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 15, "15-Característica da cobrança incompatível"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 16, "16-Data de vencimento inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 17, "17-Data de vencimento anterior a data de emissão"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 18, "18-Vencimento fora do prazo de operação"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 24, "24-Data de emissão Inválida"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 26, "26-Código de juros de mora inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 27, "27-Valor/taxa de juros de mora inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 28, "28-Código de desconto inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 29, "29-Valor do desconto maior/igual ao valor do Título"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 30, "30-Desconto a conceder não confere"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 31, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 32, "32-Valor do IOF inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 33, "33-Valor do abatimento inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 38, "38-Prazo para protesto inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 39, "39-Pedido de protesto não permitido para o Título"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 40, "40-Título com ordem de protesto emitido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 42, "42-Código para baixa/devolução inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 46, "46-Tipo/número de inscrição do sacado inválidos"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 48, "48-Cep Inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 53, "53-Tipo/Número de inscrição do sacador/avalista inválidos"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 54, "54-Sacador/avalista não informado"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 57, "57-Código da multa inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 58, "58-Data da multa inválida"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 60, "60-Movimento para Título não cadastrado"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 79, "79-Data de Juros de mora Inválida"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 80, "80-Data do desconto inválida"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 85, "85-Título com Pagamento Vinculado."},
    {toRetornoAlteracaoOutrosDadosRejeitada, 88, "88-E-mail Sacado não lido no prazo 5 dias"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 91, "91-E-mail sacado não recebido"},
    {toRetornoBaixadoInstAgencia, 0, "00-Baixado conforme instrucoes na agencia"},
    {toRetornoBaixadoInstAgencia, 14, "14-Titulo protestado"},
    {toRetornoBaixadoInstAgencia, 15, "15-Titulo excluido"},
    {toRetornoBaixadoInstAgencia, 16, "16-Titulo baixado pelo banco por decurso de prazo"},
    {toRetornoBaixadoInstAgencia, 20, "20-Titulo baixado e transferido para desconto"},
    {toRetornoBaixadoViaArquivo, 0, "00-Ocorrencia aceita"},
    {toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {toRetornoBaixaRejeitada, 4, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {toRetornoBaixaRejeitada, 7, "07-Agencia\\Conta\\Digito invalidos"},
    {toRetornoBaixaRejeitada, 8, "08-Nosso numero invalido"},
    {toRetornoBaixaRejeitada, 10, "10-Carteira invalida"},
    {toRetornoBaixaRejeitada, 15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {toRetornoBaixaRejeitada, 40, "40-Titulo com ordem de protesto emitido"},
    {toRetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {toRetornoBaixaRejeitada, 60, "60-Movimento para titulo nao cadastrado"},
    {toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {toRetornoBaixaRejeitada, 85, "85-Titulo com pagamento vinculado"},
    {toRetornoComandoRecusado, 1, "01-Código do Banco inválido"},
    {toRetornoComandoRecusado, 2, "02-Código do registro detalhe inválido"},
    {toRetornoComandoRecusado, 4, "04-Código de ocorrência não permitido para a carteira"},
    {toRetornoComandoRecusado, 5, "05-Código de ocorrência não numérico"},
    {toRetornoComandoRecusado, 7, "07-Agência/Conta/dígito inválidos"},
    {toRetornoComandoRecusado, 8, "08-Nosso número inválido"},
    {toRetornoComandoRecusado, 10, "10-Carteira inválida"},
    {toRetornoComandoRecusado, 15, "15-Características da cobrança incompatíveis"},
    {toRetornoComandoRecusado, 16, "16-Data de vencimento inválida"},
    {toRetornoComandoRecusado, 17, "17-Data de vencimento anterior a data de emissão"},
    {toRetornoComandoRecusado, 18, "18-Vencimento fora do prazo de operação"},
    {toRetornoComandoRecusado, 20, "20-Valor do título inválido"},
    {toRetornoComandoRecusado, 21, "21-Espécie do Título inválida"},
    {toRetornoComandoRecusado, 22, "22-Espécie não permitida para a carteira"},
    {toRetornoComandoRecusado, 24, "24-Data de emissão inválida"},
    {toRetornoComandoRecusado, 28, "28-Código de desconto via Telebradesco inválido"},
    {toRetornoComandoRecusado, 29, "29-Valor do desconto maior/igual ao valor do Título"},
    {toRetornoComandoRecusado, 30, "30-Desconto a conceder não confere"},
    {toRetornoComandoRecusado, 31, "31-Concessão de desconto - Já existe desconto anterior"},
    {toRetornoComandoRecusado, 33, "33-Valor do abatimento inválido"},
    {toRetornoComandoRecusado, 34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {toRetornoComandoRecusado, 36, "36-Concessão abatimento - Já existe abatimento anterior"},
    {toRetornoComandoRecusado, 38, "38-Prazo para protesto inválido"},
    {toRetornoComandoRecusado, 39, "39-Pedido de protesto não permitido para o Título"},
    {toRetornoComandoRecusado, 40, "40-Título com ordem de protesto emitido"},
    {toRetornoComandoRecusado, 41, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {toRetornoComandoRecusado, 42, "42-Código para baixa/devolução inválido"},
    {toRetornoComandoRecusado, 45, "45-Nome do Sacado não informado"},
    {toRetornoComandoRecusado, 46, "46-Tipo/número de inscrição do Sacado inválidos"},
    {toRetornoComandoRecusado, 47, "47-Endereço do Sacado não informado"},
    {toRetornoComandoRecusado, 48, "48-CEP Inválido"},
    {toRetornoComandoRecusado, 50, "50-CEP referente a um Banco correspondente"},
    {toRetornoComandoRecusado, 53, "53-Tipo de inscrição do sacador avalista inválidos"},
    {toRetornoComandoRecusado, 60, "60-Movimento para Título não cadastrado"},
    {toRetornoComandoRecusado, 85, "85-Título com pagamento vinculado"},
    {toRetornoComandoRecusado, 86, "86-Seu número inválido"},
    {toRetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
    {toRetornoDebitoTarifas, 2, "02-Tarifa de permanência título cadastrado"},
    {toRetornoDebitoTarifas, 3, "03-Tarifa de sustação"},
    {toRetornoDebitoTarifas, 4, "04-Tarifa de protesto"},
    {toRetornoDebitoTarifas, 5, "05-Tarifa de outras instrucoes"},
    {toRetornoDebitoTarifas, 6, "06-Tarifa de outras ocorrências"},
    {toRetornoDebitoTarifas, 8, "08-Custas de protesto"},
    {toRetornoDebitoTarifas, 12, "12-Tarifa de registro"},
    {toRetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Bradesco"},
    {toRetornoDebitoTarifas, 14, "14-Tarifa titulo pago compensacao"},
    {toRetornoDebitoTarifas, 15, "15-Tarifa título baixado não pago"},
    {toRetornoDebitoTarifas, 16, "16-Tarifa alteracao de vencimento"},
    {toRetornoDebitoTarifas, 17, "17-Tarifa concessão abatimento"},
    {toRetornoDebitoTarifas, 18, "18-Tarifa cancelamento de abatimento"},
    {toRetornoDebitoTarifas, 19, "19-Tarifa concessão desconto"},
    {toRetornoDebitoTarifas, 20, "20-Tarifa cancelamento desconto"},
    {toRetornoDebitoTarifas, 21, "21-Tarifa título pago cics"},
    {toRetornoDebitoTarifas, 22, "22-Tarifa título pago Internet"},
    {toRetornoDebitoTarifas, 23, "23-Tarifa título pago term. gerencial serviços"},
    {toRetornoDebitoTarifas, 24, "24-Tarifa título pago Pág-Contas"},
    {toRetornoDebitoTarifas, 25, "25-Tarifa título pago Fone Fácil"},
    {toRetornoDebitoTarifas, 26, "26-Tarifa título Déb. Postagem"},
    {toRetornoDebitoTarifas, 27, "27-Tarifa impressão de títulos pendentes"},
    {toRetornoDebitoTarifas, 28, "28-Tarifa título pago BDN"},
    {toRetornoDebitoTarifas, 29, "29-Tarifa título pago Term. Multi Funcao"},
    {toRetornoDebitoTarifas, 30, "30-Impressão de títulos baixados"},
    {toRetornoDebitoTarifas, 31, "31-Impressão de títulos pagos"},
    {toRetornoDebitoTarifas, 32, "32-Tarifa título pago Pagfor"},
    {toRetornoDebitoTarifas, 33, "33-Tarifa reg/pgto – guichê caixa"},
    {toRetornoDebitoTarifas, 34, "34-Tarifa título pago retaguarda"},
    {toRetornoDebitoTarifas, 35, "35-Tarifa título pago Subcentro"},
    {toRetornoDebitoTarifas, 36, "36-Tarifa título pago Cartao de Credito"},
    {toRetornoDebitoTarifas, 37, "37-Tarifa título pago Comp Eletrônica"},
    {toRetornoDebitoTarifas, 38, "38-Tarifa título Baix. Pg. Cartorio"},
    {toRetornoDebitoTarifas, 39, "39-Tarifa título baixado acerto BCO"},
    {toRetornoDebitoTarifas, 40, "40-Baixa registro em duplicidade"},
    {toRetornoDebitoTarifas, 41, "41-Tarifa título baixado decurso prazo"},
    {toRetornoDebitoTarifas, 42, "42-Tarifa título baixado Judicialmente"},
    {toRetornoDebitoTarifas, 43, "43-Tarifa título baixado via remessa"},
    {toRetornoDebitoTarifas, 44, "44-Tarifa título baixado rastreamento"},
    {toRetornoDebitoTarifas, 45, "45-Tarifa título baixado conf. Pedido"},
    {toRetornoDebitoTarifas, 46, "46-Tarifa título baixado protestado"},
    {toRetornoDebitoTarifas, 47, "47-Tarifa título baixado p/ devolucao"},
    {toRetornoDebitoTarifas, 48, "48-Tarifa título baixado franco pagto"},
    {toRetornoDebitoTarifas, 49, "49-Tarifa título baixado SUST/RET/CARTÓRIO"},
    {toRetornoDebitoTarifas, 50, "50-Tarifa título baixado SUS/SEM/REM/CARTÓRIO"},
    {toRetornoDebitoTarifas, 51, "51-Tarifa título transferido desconto"},
    {toRetornoDebitoTarifas, 52, "52-Cobrado baixa manual"},
    {toRetornoDebitoTarifas, 53, "53-Baixa por acerto cliente"},
    {toRetornoDebitoTarifas, 54, "54-Tarifa baixa por contabilidade"},
    {toRetornoDebitoTarifas, 55, "55-BIFAX"},
    {toRetornoDebitoTarifas, 56, "56-Consulta informações via internet"},
    {toRetornoDebitoTarifas, 57, "57-Arquivo retorno via internet"},
    {toRetornoDebitoTarifas, 58, "58-Tarifa emissão Papeleta"},
    {toRetornoDebitoTarifas, 59, "59-Tarifa fornec papeleta semi preenchida"},
    {toRetornoDebitoTarifas, 60, "60-Acondicionador de papeletas (RPB)S"},
    {toRetornoDebitoTarifas, 61, "61-Acond. De papelatas (RPB)s PERSONAL"},
    {toRetornoDebitoTarifas, 62, "62-Papeleta formulário branco"},
    {toRetornoDebitoTarifas, 63, "63-Formulário A4 serrilhado"},
    {toRetornoDebitoTarifas, 64, "64-Fornecimento de softwares transmiss"},
    {toRetornoDebitoTarifas, 65, "65-Fornecimento de softwares consulta"},
    {toRetornoDebitoTarifas, 66, "66-Fornecimento Micro Completo"},
    {toRetornoDebitoTarifas, 67, "67-Fornecimento MODEN"},
    {toRetornoDebitoTarifas, 68, "68-Fornecimento de máquina FAX"},
    {toRetornoDebitoTarifas, 69, "69-Fornecimento de maquinas oticas"},
    {toRetornoDebitoTarifas, 70, "70-Fornecimento de Impressoras"},
    {toRetornoDebitoTarifas, 71, "71-Reativação de título"},
    {toRetornoDebitoTarifas, 72, "72-Alteração de produto negociado"},
    {toRetornoDebitoTarifas, 73, "73-Tarifa emissao de contra recibo"},
    {toRetornoDebitoTarifas, 74, "74-Tarifa emissao 2ª via papeleta"},
    {toRetornoDebitoTarifas, 75, "75-Tarifa regravação arquivo retorno"},
    {toRetornoDebitoTarifas, 76, "76-Arq. Títulos a vencer mensal"},
    {toRetornoDebitoTarifas, 77, "77-Listagem auxiliar de crédito"},
    {toRetornoDebitoTarifas, 78, "78-Tarifa cadastro cartela instrução permanente"},
    {toRetornoDebitoTarifas, 79, "79-Canalização de Crédito"},
    {toRetornoDebitoTarifas, 80, "80-Cadastro de Mensagem Fixa"},
    {toRetornoDebitoTarifas, 81, "81-Tarifa reapresentação automática título"},
    {toRetornoDebitoTarifas, 82, "82-Tarifa registro título déb. Automático"},
    {toRetornoDebitoTarifas, 83, "83-Tarifa Rateio de Crédito"},
    {toRetornoDebitoTarifas, 84, "84-Emissão papeleta sem valor"},
    {toRetornoDebitoTarifas, 85, "85-Sem uso"},
    {toRetornoDebitoTarifas, 86, "86-Cadastro de reembolso de diferença"},
    {toRetornoDebitoTarifas, 87, "87-Relatório fluxo de pagto"},
    {toRetornoDebitoTarifas, 88, "88-Emissão Extrato mov. Carteira"},
    {toRetornoDebitoTarifas, 89, "89-Mensagem campo local de pagto"},
    {toRetornoDebitoTarifas, 90, "90-Cadastro Concessionária serv. Publ."},
    {toRetornoDebitoTarifas, 91, "91-Classif. Extrato Conta Corrente"},
    {toRetornoDebitoTarifas, 92, "92-Contabilidade especial"},
    {toRetornoDebitoTarifas, 93, "93-Realimentação pagto"},
    {toRetornoDebitoTarifas, 94, "94-Repasse de Créditos"},
    {toRetornoDebitoTarifas, 95, "95-Tarifa reg. pagto Banco Postal"},
    {toRetornoDebitoTarifas, 96, "96-Tarifa reg. Pagto outras mídias"},
    {toRetornoDebitoTarifas, 97, "97-Tarifa Reg/Pagto – Net Empresa"},
    {toRetornoDebitoTarifas, 98, "98-Tarifa título pago vencido"},
    {toRetornoDebitoTarifas, 99, "99-TR Tít. Baixado por decurso prazo"},
    {toRetornoDebitoTarifas, 100, "100-Arquivo Retorno Antecipado"},
    {toRetornoDebitoTarifas, 101, "101-Arq retorno Hora/Hora"},
    {toRetornoDebitoTarifas, 102, "102-TR. Agendamento Déb Aut"},
    {toRetornoDebitoTarifas, 103, "103-TR. Tentativa cons Déb Aut"},
    {toRetornoDebitoTarifas, 104, "104-TR Crédito on-line"},
    {toRetornoDebitoTarifas, 105, "105-TR. Agendamento rat. Crédito"},
    {toRetornoDebitoTarifas, 106, "106-TR Emissão aviso rateio"},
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
    {toRetornoRegistroConfirmado, 1, "01-Codigo de banco inválido"},
    {toRetornoRegistroConfirmado, 4, "04-Cod. movimentacao nao permitido p/ a carteira"},
    {toRetornoRegistroConfirmado, 15, "15-Caracteristicas de Cobranca Imcompativeis"},
    {toRetornoRegistroConfirmado, 17, "17-Data de vencimento anterior a data de emissão"},
    {toRetornoRegistroConfirmado, 21, "21-Espécie do Título inválido"},
    {toRetornoRegistroConfirmado, 24, "24-Data da emissão inválida"},
    {toRetornoRegistroConfirmado, 38, "38-Prazo para protesto inválido"},
    {toRetornoRegistroConfirmado, 39, "39-Pedido para protesto não permitido para título"},
    {toRetornoRegistroConfirmado, 43, "43-Prazo para baixa e devolução inválido"},
    {toRetornoRegistroConfirmado, 45, "45-Nome do Sacado inválido"},
    {toRetornoRegistroConfirmado, 46, "46-Tipo/num. de inscrição do Sacado inválidos"},
    {toRetornoRegistroConfirmado, 47, "47-Endereço do Sacado não informado"},
    {toRetornoRegistroConfirmado, 48, "48-CEP invalido"},
    {toRetornoRegistroConfirmado, 50, "50-CEP referente a Banco correspondente"},
    {toRetornoRegistroConfirmado, 53, "53-Nº de inscrição do Sacador/avalista inválidos (CPF/CNPJ)"},
    {toRetornoRegistroConfirmado, 54, "54-Sacador/avalista não informado"},
    {toRetornoRegistroConfirmado, 67, "67-Débito automático agendado"},
    {toRetornoRegistroConfirmado, 68, "68-Débito não agendado - erro nos dados de remessa"},
    {toRetornoRegistroConfirmado, 69, "69-Débito não agendado - Sacado não consta no cadastro de autorizante"},
    {toRetornoRegistroConfirmado, 70, "70-Débito não agendado - Cedente não autorizado pelo Sacado"},
    {toRetornoRegistroConfirmado, 71, "71-Débito não agendado - Cedente não participa da modalidade de débito automático"},
    {toRetornoRegistroConfirmado, 72, "72-Débito não agendado - Código de moeda diferente de R$"},
    {toRetornoRegistroConfirmado, 73, "73-Débito não agendado - Data de vencimento inválida"},
    {toRetornoRegistroConfirmado, 75, "75-Débito não agendado - Tipo do número de inscrição do sacado debitado inválido"},
    {toRetornoRegistroConfirmado, 86, "86-Seu número do documento inválido"},
    {toRetornoRegistroConfirmado, 89, "89-Email sacado nao enviado - Titulo com debito automatico"},
    {toRetornoRegistroConfirmado, 90, "90-Email sacado nao enviado - Titulo com cobranca sem registro"},
    {toRetornoRegistroRecusado, 2, "02-Codigo do registro detalhe invalido"},
    {toRetornoRegistroRecusado, 3, "03-Codigo da Ocorrencia Invalida"},
    {toRetornoRegistroRecusado, 4, "04-Codigo da Ocorrencia nao permitida para a carteira"},
    {toRetornoRegistroRecusado, 5, "05-Codigo de Ocorrencia nao numerico"},
    {toRetornoRegistroRecusado, 7, "Agencia\\Conta\\Digito invalido"},
    {toRetornoRegistroRecusado, 8, "Nosso numero invalido"},
    {toRetornoRegistroRecusado, 9, "Nosso numero duplicado"},
    {toRetornoRegistroRecusado, 10, "Carteira invalida"},
    {toRetornoRegistroRecusado, 13, "Idetificacao da emissao do boleto invalida"},
    {toRetornoRegistroRecusado, 16, "Data de vencimento invalida"},
    {toRetornoRegistroRecusado, 18, "Vencimento fora do prazo de operacao"},
    {toRetornoRegistroRecusado, 20, "Valor do titulo invalido"},
    {toRetornoRegistroRecusado, 21, "Especie do titulo invalida"},
    {toRetornoRegistroRecusado, 22, "Especie nao permitida para a carteira"},
    {toRetornoRegistroRecusado, 24, "Data de emissao invalida"},
    {toRetornoRegistroRecusado, 28, "Codigo de desconto invalido"},
    {toRetornoRegistroRecusado, 38, "Prazo para protesto invalido"},
    {toRetornoRegistroRecusado, 44, "Agencia cedente nao prevista"},
    {toRetornoRegistroRecusado, 45, "Nome cedente nao informado"},
    {toRetornoRegistroRecusado, 46, "Tipo/numero inscricao sacado invalido"},
    {toRetornoRegistroRecusado, 47, "Endereco sacado nao informado"},
    {toRetornoRegistroRecusado, 48, "CEP invalido"},
    {toRetornoRegistroRecusado, 50, "CEP irregular - Banco correspondente"},
    {toRetornoRegistroRecusado, 63, "Entrada para titulo ja cadastrado"},
    {toRetornoRegistroRecusado, 65, "Limite excedido"},
    {toRetornoRegistroRecusado, 66, "Numero autorizacao inexistente"},
    {toRetornoRegistroRecusado, 68, "Debito nao agendado - Erro nos dados da remessa"},
    {toRetornoRegistroRecusado, 69, "Debito nao agendado - Sacado nao consta no cadastro de autorizante"},
    {toRetornoRegistroRecusado, 70, "Debito nao agendado - Cedente nao autorizado pelo sacado"},
    {toRetornoRegistroRecusado, 71, "Debito nao agendado - Cedente nao participa de debito automatico"},
    {toRetornoRegistroRecusado, 72, "Debito nao agendado - Codigo de moeda diferente de R$"},
    {toRetornoRegistroRecusado, 73, "Debito nao agendado - Data de vencimento invalida"},
    {toRetornoRegistroRecusado, 74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
    {toRetornoRegistroRecusado, 75, "Debito nao agendado - Tipo de numero de inscricao de debitado invalido"},
};

template <size_t N>
const Ocorrencia* PorCodigo(const Ocorrencia (&t)[N], int codigo)
{
    for (const auto& o : t)
        if (o.codigo == codigo)
            return &o;
    return nullptr;
}

// Where one layout lists a type twice, the last code listed for it wins.
template <size_t N>
const Ocorrencia* PorTipo(const Ocorrencia (&t)[N], TVorqTipoOcorrencia tipo)
{
    const Ocorrencia* r = nullptr;
    for (const auto& o : t)
        if (o.tipo == tipo)
            r = &o;
    return r;
}

const Ocorrencia* DaCamada(TVorqLayoutRemessa layout, int codigo)
{
    return layout == c240 ? PorCodigo(OcorrenciasSo240, codigo) : PorCodigo(OcorrenciasSo400, codigo);
}

} // namespace

TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo)
{
    if (const auto* o = DaCamada(layout, codigo))
        return o->tipo;
    if (const auto* o = PorCodigo(OcorrenciasComuns, codigo))
        return o->tipo;
    return toRetornoOutrasOcorrencias;
}

QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const Ocorrencia* o = layout == c240 ? PorTipo(OcorrenciasSo240, tipo) : PorTipo(OcorrenciasSo400, tipo);
    if (!o)
        o = PorTipo(OcorrenciasComuns, tipo);
    return o ? QStringLiteral("%1").arg(o->codigo, 2, 10, QLatin1Char('0')) : QStringLiteral("02");
}

QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const int codigo = TipoOCorrenciaToCod(tipo, layout).toInt();
    const Ocorrencia* o = DaCamada(layout, codigo);
    if (!o)
        o = PorCodigo(OcorrenciasComuns, codigo);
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
    for (const auto& m : Motivos)
        if (m.tipo == tipo && m.codigo == codigo)
            return QString::fromUtf8(m.descricao);
    // Two digits; a longer number keeps its first two.
    return QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')).left(2) + QStringLiteral(" - Outros Motivos");
}

} // namespace vorq::bradesco
