// Sicredi's occurrence codes and reason texts, as the bank's CNAB 240 and CNAB 400 manuals list
// them. The two layouts give some codes different meanings and describe reasons differently.
#include "bank_slips/banks/sicredi/sicredi_tabelas.h"

#include <optional>
#include <span>

#include "bank_slips/vorq_boleto.h"

namespace vorq::sicredi {

namespace {

struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo240; // toTipoOcorrenciaNenhum: not a code of that layout
    TVorqTipoOcorrencia tipo400;
};

constexpr TVorqTipoOcorrencia Nenhum = toTipoOcorrenciaNenhum;

const Ocorrencia Ocorrencias[] = {
    {2, toRetornoRegistroConfirmado, toRetornoRegistroConfirmado},
    {3, toRetornoRegistroRecusado, toRetornoRegistroRecusado},
    {6, toRetornoLiquidado, toRetornoLiquidado},
    {7, toRetornoRecebimentoInstrucaoConcederDesconto, Nenhum},
    {8, toRetornoRecebimentoInstrucaoCancelarDesconto, Nenhum},
    {9, toRetornoBaixado, toRetornoBaixado},
    {10, Nenhum, toRetornoBaixadoInstAgencia},
    {12, toRetornoRecebimentoInstrucaoConcederAbatimento, toRetornoRecebimentoInstrucaoConcederAbatimento},
    {13, toRetornoRecebimentoInstrucaoCancelarAbatimento, toRetornoRecebimentoInstrucaoCancelarAbatimento},
    {14, toRetornoRecebimentoInstrucaoAlterarVencimento, toRetornoRecebimentoInstrucaoAlterarVencimento},
    {15, Nenhum, toRetornoLiquidadoEmCartorio},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {19, toRetornoRecebimentoInstrucaoProtestar, toRetornoRecebimentoInstrucaoProtestar},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, toRetornoEntradaEmCartorio, toRetornoEntradaEmCartorio},
    {24, toRetornoRetiradoDeCartorio, toRetornoEntradaRejeitaCEPIrregular},
    {25, toRetornoBaixaPorProtesto, Nenhum},
    {26, toRetornoInstrucaoRejeitada, Nenhum},
    {27, toRetornoAlteracaoUsoCedente, toRetornoBaixaRejeitada},
    {28, toRetornoDebitoTarifas, toRetornoDebitoTarifas},
    {29, Nenhum, toRetornoRejeicaoSacado},
    {30, toRetornoAlteracaoDadosRejeitados, toRetornoAlteracaoDadosRejeitados},
    {32, Nenhum, toRetornoInstrucaoRejeitada},
    {33, Nenhum, toRetornoAlteracaoDadosNovaEntrada},
    {34, Nenhum, toRetornoRetiradoDeCartorio},
    {35, Nenhum, toRetornoAceiteSacado},
    {36, toRetornoBaixaRejeitada, Nenhum},
    {51, toRetornoTituloDDAReconhecidoPagador, Nenhum},
    {52, toRetornoTituloDDANaoReconhecidoPagador, Nenhum},
};

struct Descricao {
    int codigo;
    const char* texto;
};

const Descricao Descricoes240[] = {
    {7, "07-Confirmação do Recebimento da Instrução de desconto"},
    {8, "08-Confirmação do Recebimento do Cancelamento do desconto"},
    {24, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, "25-Protestado e Baixado"},
    {26, "26-Instrução Rejeitada"},
    {27, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {36, "36-Baixa Rejeitada"},
    {51, "51-Título Dda Reconhecido Pelo Pagador"},
    {52, "52-Título Dda não Reconhecido Pelo Pagador"},
};
const Descricao Descricoes400[] = {
    {10, "10-Baixado Conforme Instruções da Cooperativa de Crédito"},
    {15, "15-Liquidação em Cartório"},
    {24, "24-Entrada Rejeitada Por Cep Irregular"},
    {27, "27-Baixa Rejeitada"},
    {29, "29-Rejeição do Pagador"},
    {32, "32-Instrução Rejeitada"},
    {33, "33-Confirmação de Pedido de Alteração de Outros Dados"},
    {34, "34-Retirado de Cartório e Manutenção em Carteira"},
    {35, "35-Aceite do Pagador"},
};
const Descricao DescricoesComuns[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidação"},
    {9, "09-Baixa"},
    {12, "12-Confirmação do Recebimento Instrução de Abatimento"},
    {13, "13-Confirmação do Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14-Confirmação do Recebimento Instrução Alteração de Vencimento"},
    {17, "17-Liquidação após Baixa ou Liquidação Título não Registrado"},
    {19, "19-Confirmação do Recebimento Instrução de Protesto"},
    {20, "20-Confirmação do Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23-Entrada de Título em Cartório"},
    {28, "28-Débito de Tarifas Custas"},
    {30, "30-Alteração Rejeitada"},
};

// A reason: its code as the bank writes it ("07", "A1", "A") and its text.
struct Motivo {
    const char* codigo;
    const char* texto;
};

const Motivo R240[] = {
    {"01", "01 - Código do banco inválido"},
    {"02", "02 - Código do registro detalhe inválido"},
    {"03", "03 - Código do segmento inválido"},
    {"04", "04 - Código de movimento não permitido para carteira"},
    {"05", "05 - Código de movimento inválido"},
    {"06", "06 - Tipo/Número de inscrição do cedente inválidos"},
    {"07", "07 - Agência/Conta/DV inválido"},
    {"08", "08 - Nosso número inválido"},
    {"09", "09 - Nosso número duplicado"},
    {"10", "10 - Carteira inválida"},
    {"11", "11 - Forma de cadastramento do título inválido"},
    {"12", "12 - Tipo de documento inválido"},
    {"13", "13 - Identificação da emissão do bloqueto inválida"},
    {"14", "14 - Identificação da distribuição do bloqueto inválida"},
    {"15", "15 - Características da cobrança incompatíveis"},
    {"16", "16 - Data de vencimento inválida"},
    {"17", "17 - Data de vencimento anterior à data de emissão"},
    {"18", "18 - Vencimento fora do prazo de operação"},
    {"19", "19 - Título a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {"20", "20 - Valor do título inválido"},
    {"21", "21 - Espécie do título inválida"},
    {"22", "22 - Espécie do título não permitida para a carteira"},
    {"23", "23 - Aceite inválido"},
    {"24", "24 - Data da emissão inválida"},
    {"25", "25 - Data da emissão posterior a data de entrada"},
    {"26", "26 - Código de juros de mora inválido"},
    {"27", "27 - Valor/Taxa de juros de mora inválido"},
    {"28", "28 - Código do desconto inválido"},
    {"29", "29 - Valor do desconto maior ou igual ao valor do título"},
    {"30", "30 - Desconto a conceder não confere"},
    {"31", "31 - Concessão de desconto - já existe desconto anterior"},
    {"32", "32 - Valor do IOF inválido"},
    {"33", "33 - Valor do abatimento inválido"},
    {"34", "34 - Valor do abatimento maior ou igual ao valor do título"},
    {"35", "35 - Valor a conceder não confere"},
    {"36", "36 - Concessão de abatimento - já existe abatimento aAnterior"},
    {"37", "37 - Código para protesto inválido"},
    {"38", "38 - Prazo para protesto inválido"},
    {"39", "39 - Pedido de protesto não permitido para o título"},
    {"40", "40 - Título com ordem de protesto emitida"},
    {"41", "41 - Pedido de cancelamento/sustação para títulos sem instrução de protesto"},
    {"42", "42 - Código para baixa/devolução inválido"},
    {"43", "43 - Prazo para baixa/devolução inválido"},
    {"44", "44 - Código da moeda inválido"},
    {"45", "45 - Nome do sacado não informado"},
    {"46", "46 - Tipo/Número de inscrição do sacado inválidos"},
    {"47", "47 - Endereço do sacado não informado"},
    {"48", "48 - CEP inválido"},
    {"49", "49 - CEP sem praça de cobrança (Não localizado)"},
    {"50", "50 - CEP referente a um banco correspondente"},
    {"51", "51 - CEP incompatível com a Unidade da Federação"},
    {"52", "52 - Unidade da Federação inválida"},
    {"53", "53 - Tipo/Número de inscrição do sacador/avalista inválidos"},
    {"54", "54 - Sacador/Avalista não informado"},
    {"55", "55 - Nosso número no banco correspondente não informado"},
    {"56", "56 - Código do banco correspondente não informado"},
    {"57", "57 - Código da multa inválido"},
    {"58", "58 - Data da multa inválida"},
    {"59", "59 - Valor/Percentual da multa inválido"},
    {"60", "60 - Movimento para título não cadastrado"},
    {"61", "61 - Alteração da agência cobradora/DV inválida"},
    {"62", "62 - Tipo de impressão inválido"},
    {"63", "63 - Entrada para título já cadastrado"},
    {"64", "64 - Número da linha inválido"},
    {"79", "79 - Data juros de mora inválido"},
    {"80", "80 - Data do desconto inválida"},
    {"84", "84 - Número autorização inexistente"},
    {"85", "85 - Título com pagamento vinculado"},
    {"86", "86 - Seu Número inválido"},
    {"87", "87 - e-mail/SMS enviado"},
    {"88", "88 - e-mail Lido"},
    {"89", "89 - e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto"},
    {"90", "90 - e-mail devolvido - caixa postal cheia "},
    {"91", "91 - e-mail/número do celular do sacado não informado"},
    {"92", "92 - Sacado optante por Bloqueto Eletrônico - e-mail não enviado"},
    {"93", "93 - Código para emissão de bloqueto não permite envio de e-mail "},
    {"94", "94 - Código da Carteira inválido para envio e-mail"},
    {"95", "95 - Contrato não permite o envio de e-mail"},
    {"96", "96 - Número de contrato inválido"},
    {"97", "97 - Rejeição da alteração do prazo limite de recebimento (a data deve ser informada no campo 28.3.p)"},
    {"98", "98 - Rejeição de dispensa de prazo limite de recebimento"},
    {"99", "99 - Rejeição da alteração do número do título dado pelo cedente"},
    {"A1", "A1 - Rejeição da alteração do número controle do participante"},
    {"A2", "A2 - Rejeição da alteração dos dados do sacado"},
    {"A3", "A3 - Rejeição da alteração dos dados do sacador/avalista"},
    {"A4", "A4 - Sacado DDA"},
    {"A5", "A5 - Registro Rejeitado – Título já Liquidado"},
    {"A6", "A6 -  Código do Convenente Inválido ou Encerrado"},
    {"A7", "A7 -  Título já se encontra na situação Pretendida"},
    {"A8", "A8 -  Valor do Abatimento inválido para cancelamento"},
};
const Motivo Baixa240[] = {
    {"01", "01 - Por saldo"},
    {"02", "02 - Por conta"},
    {"03", "03 - Liquidação no guichê de caixa em dinheiro"},
    {"04", "04 - Compensação eletrônica"},
    {"05", "05 - Compensação convencional"},
    {"06", "06 - Por meio eletrônico"},
    {"07", "07 - Após feriado local"},
    {"08", "08 - Em cartório"},
    {"30", "30 - Liquidação no guichê de caixa em cheque"},
    {"31", "31 - Liquidação em banco correspondente"},
};
// Write-off only: the reason of a write-off, in place of the settlement texts.
const Motivo BaixaSo240[] = {
    {"09", "09 - Comandada banco"},
    {"10", "10 - Comandada cliente arquivo"},
    {"11", "11 - Comandada cliente on-line"},
    {"12", "12 - Decurso prazo - cliente"},
    {"13", "13 - Decurso prazo - banco"},
    {"14", "14 - Protestado"},
    {"15", "15 - Título excluído"},
};
const Motivo Tarifas240[] = {
    {"01", "01 - Tarifa de extrato de posição"},
    {"02", "02 - Tarifa de manutenção de título vencido"},
    {"03", "03 - Tarifa de sustação"},
    {"04", "04 - Tarifa de protesto"},
    {"05", "05 - Tarifa de outras instruções"},
    {"06", "06 - Tarifa de outras ocorrências"},
    {"08", "08 - Custas de protesto"},
    {"09", "09 - Custas de sustação de protesto"},
    {"10", "10 - Custas de cartório distribuidor"},
    {"11", "11 - Custas de edital"},
    {"12", "12 - Tarifa sobre devolução de título vencido"},
    {"13", "13 - Tarifa sobre registro cobrada na baixa/liquidação"},
    {"17", "17 - Tarifa sobre prorrogação de vencimento"},
    {"18", "18 - Tarifa sobre alteração de abatimento/desconto"},
    {"19", "19 - Tarifa sobre arquivo mensal (Em ser)"},
    {"20", "20 - Tarifa sobre emissão de bloqueto pré-emitido pelo banco"},
};
const Motivo AbatimentoCancelado400[] = {
    {"00", "00-Ocorrência aceita, abatimento cancelado"},
};
const Motivo AbatimentoConcedido400[] = {
    {"00", "00-Ocorrência aceita, abatimento concedido"},
};
const Motivo AlteracaoRejeitada400[] = {
    {"C5", "C5-Título rejeitado pela centralizadora"},
    {"C6", "C6-Título já liquidado"},
    {"C7", "C7-Título já baixado"},
    {"01", "01-Código do Banco inválido"},
    {"05", "05-Código da ocorrência não numérico"},
    {"08", "08-Nosso número inválido"},
    {"15", "15-Agência\\Carteira\\Conta\\nosso número inválidos"},
    {"28", "28-Não implementado"},
    {"29", "29-Valor do desconto maior/igual ao valor do título"},
    {"33", "33-Valor do abatimento inválido"},
    {"34", "34-Valor do abatimento maior/igual ao valor do título"},
    {"38", "38-Prazo para protesto inválido"},
    {"39", "39-Pedido de protesto não permitido para o título"},
    {"40", "40-Título com ordem de protesto emitido"},
    {"60", "60-Movimento para título não cadastrado"},
};
const Motivo BaixadoInstAgencia400[] = {
    {"00", "00-Ocorrência aceita, baixado cfe. instruções na agência"},
    {"14", "14-Titulo protestado"},
};
const Motivo BaixadoViaArquivo400[] = {
    {"00", "00-Ocorrência aceita, baixado automaticamente via arquivo"},
};
const Motivo BaixaRejeitada400[] = {
    {"A1", "A1-Praça do sacado não cadastrada"},
    {"C6", "C6-Título já liquidado"},
    {"C5", "C5-Título rejeitado pela centralizadora"},
    {"C7", "C7-Título já baixado"},
    {"00", "00-Ocorrência aceita, baixa rejeitada"},
    {"07", "07-Agência\\Conta\\dígito inválidos"},
    {"08", "08-Nosso número inválido"},
    {"10", "10-Carteira inválida"},
    {"15", "15-Agência\\Carteira\\Conta\\nosso número inválidos"},
    {"40", "40-Título com ordem de protesto emitida"},
    {"60", "60-Movimento para título não cadastrado"},
};
const Motivo Tarifas400[] = {
    {"A9", "A9-Tarifa de manutenção de título vencido"},
    {"B1", "B1-Tarifa de baixa da carteira"},
    {"B2", "B2-Não implementado"},
    {"B3", "B3-Tarifa de registro de entrada do título"},
    {"E1", "E1-Não implementado"},
    {"F5", "F5-Tarifa de entrada na rede SICREDI"},
    {"03", "03-Tarifa de sustação"},
    {"04", "04-Tarifa de protesto"},
    {"08", "08-Tarifa de custas de protesto"},
};
const Motivo EntradaCartorio400[] = {
    {"G2", "G2-Título aceito: sem a assinatura do sacado"},
    {"G3", "G3-Título aceito: rasurado ou rasgado"},
    {"G4", "G4-Título aceito: falta título(agência cedente deverá enviá-lo)"},
    {"G6", "G6-Título aceito: sem endosso ou cedente irregular"},
    {"G7", "G7-Título aceito: valor por extenso diferente do valor numérico"},
};
const Motivo CepIrregular400[] = {
    {"48", "48-CEP irregular"},
};
const Motivo Liquidado400[] = {
    {"A8", "A8-Recebimento da liquidação fora da rede Sicredi - via compensação eletrônica"},
    {"C7", "C7-Título já baixado"},
    {"H5", "H5-Recebimento de liquidação fora da rede Sicredi - VLB Inferior - Via compensação"},
    {"H6", "H6-Recebimento de liquidação fora da rede Sicredi - VLB Superior - Via compensação"},
    {"H8", "H8-Recebimento de liquidação fora da rede Sicredi - Contingência Via Compe"},
    {"X1", "X1-Regularização centralizadora - Rede Sicredi"},
    {"X2", "X2-Regularização centralizadora - Compensação"},
    {"X3", "X3-Regularização centralizadora - Banco correspondente"},
    {"X4", "X4-Regularização centralizadora - VLB Inferior - via Compensação"},
    {"X5", "X5-Regularização centralizadora - VLB Superior - via Compensação"},
    {"X0", "X0-Pago com cheque"},
    {"X6", "X6-Pago com cheque - bloqueado 24 horas"},
    {"X7", "X7-Pago com cheque - bloqueado 48 horas"},
    {"X8", "X8-Pago com cheque - bloqueado 72 horas"},
    {"X9", "X9-Pago com cheque - bloqueado 96 horas"},
    {"XA", "XA-Pago com cheque - bloqueado 120 horas"},
    {"XB", "XB-Pago com cheque - bloqueado 144 horas"},
    {"00", "00-Ocorrência aceita, liquidação normal"},
};
const Motivo LiquidadoAposBaixa400[] = {
    {"A8", "A8-Recebimento da liquidação fora da rede Sicredi - via compensação eletrônica"},
    {"C6", "C6-Título já liquidado"},
    {"H5", "H5-Recebimento de liquidação fora da rede Sicredi - VLB Inferior - via compensação"},
    {"H6", "H6-Recebimento de liquidação fora da rede Sicredi - VLB Superior - via compensação"},
    {"H8", "H8-Recebimento de liquidação fora da rede Sicredi - Contingência via compe"},
    {"00", "00-Ocorrência aceita, liquidação após baixa"},
};
const Motivo LiquidadoCartorio400[] = {
    {"00", "00-Ocorrência aceita, liquidação em cartório"},
};
const Motivo OcorrenciasSacado400[] = {
    {"M2", "M2-Não reconhecimento da dívida pelo sacado"},
};
const Motivo Protestar400[] = {
    {"A", "A-Aceito"},
    {"D", "D-Desprezado"},
};
const Motivo SustarProtesto400[] = {
    {"00", "00-Ocorrência aceita, sustação de protesto"},
};
const Motivo Confirmado400[] = {
    {"00", "00-Ocorrência aceita, entrada confirmada"},
};
const Motivo VencimentoAlterado400[] = {
    {"00", "00-Ocorrência aceita, vencimento alterado"},
};
const Motivo I400[] = {
    {"A1", "A1-Praça do sacado não cadastrada"},
    {"A2", "A2-Tipo de cobrança do título divergente com a praça do sacado"},
    {"A4", "A4-Cedente não cadastrado ou possui CNPJ/CPF inválido"},
    {"A5", "A5-Sacado não cadastrado"},
    {"A6", "A6-Data da instrução/ocorrência inválida"},
    {"B4", "B4-Tipo de moeda inválido"},
    {"B5", "B5-Tipo de desconto/juros inválido"},
    {"B6", "B6-Mensagem padrão não cadastrada"},
    {"B7", "B7-Seu número inválido"},
    {"B8", "B8-Percentual de multa inválido"},
    {"B9", "B9-Valor ou percentual de juros inválido"},
    {"C4", "C4-Título ainda não foi confirmado pela centralizadora"},
    {"C5", "C5-Título rejeitado pela centralizadora"},
    {"C6", "C6-Título já liquidado"},
    {"C7", "C7-Título já baixado"},
    {"D2", "D2-Espécie de documento não permite protesto de título"},
    {"F3", "F3-Instrução inválida, este título está caucionado/descontado"},
    {"F7", "F7-Falta de comprovante de prestação de serviço"},
    {"F8", "F8-Nome do cedente incompleto/incorreto"},
    {"F9", "F9-CNPJ/CPF incompatível com o nome do sacado/sacador avalista"},
    {"G1", "G1-CNPJ/CPF do sacador incompatível com a espécie"},
    {"G5", "G5-Praça de pagamento incompatível com o endereço"},
    {"G8", "G8-Saldo maior que o valor do título"},
    {"G9", "G9-Tipo de endosso inválido"},
    {"H1", "H1-Nome do sacador incompleto/incorreto"},
    {"L3", "L3-Apresentante não aceita publicação de edital"},
    {"L4", "L4-Dados do sacado em branco ou inválido"},
    {"J8", "J8-Erro de preenchimento do título"},
    {"I9", "I9-Não previsto no manual"},
    {"K9", "K9-Título de outra jurisdição territorial"},
    {"A3", "A3-Cooperativa/agência depositária divergente: atualiza o cadastro de praças da Coop./agência beneficiária"},
    {"C8", "C8-Existe mesma instrução pendente de confirmação para este título"},
    {"C9", "C9-Instrução prévia de concessão de abatimento não existe ou não confirmada"},
    {"J3", "J3-Rua/Número inexistente no endereço"},
    {"D1", "D1-Título dentro do prazo de vencimento (em dia)"},
    {"K1", "K1-Título apresentado em duplicidade"},
};
const Motivo N159[] = {
    {"01", "01-Código do Banco inválido"},
    {"02", "02-Código do registro detalhe inválido"},
    {"03", "03-Código da ocorrência inválido"},
    {"04", "04-Código de ocorrência não permitida para a carteira"},
    {"05", "05-Código de ocorrência não numérico"},
    {"07", "07-Agência\\Conta\\dígito inválidos"},
    {"08", "08-Nosso número inválido"},
    {"10", "10-Carteira inválida"},
    {"15", "15-Agência\\Carteira\\Conta\\nosso número inválidos"},
    {"16", "16-Data de vencimento inválida"},
    {"17", "17-Data de vencimento anterior à data de emissão"},
    {"21", "21-Espécie do título inválida"},
    {"22", "22-Espécie não permitida para a carteira"},
    {"24", "24-Data de emissão inválida"},
    {"29", "29-Valor do desconto maior/igual ao valor do título"},
    {"31", "31-Concessão de desconto - existe desconto anterior"},
    {"33", "33-Valor do abatimento inválido"},
    {"34", "34-Valor do abatimento maior/igual ao valor do título"},
    {"36", "36-Concessão de abatimento - existe abatimento anterior"},
    {"38", "38-Prazo para protesto inválido"},
    {"39", "39-Pedido de protesto não permitido para o título"},
    {"40", "40-Título com ordem de protesto emitido"},
    {"41", "41-Pedido cancelamento/sustação sem instrução de protesto"},
    {"45", "45-Nome do sacado inválido"},
    {"46", "46-Tipo/número de inscrição do sacado inválidos"},
    {"47", "47-Endereço do sacado não informado"},
    {"60", "60-Movimento para título não cadastrado"},
};
const Motivo R400[] = {
    {"A1", "A1-Praça do sacado não cadastrada"},
    {"A2", "A2-Tipo de cobrança do título divergente com a praça do sacado"},
    {"A3", "A3-Agência depositária divergente: atualiza o cadastro de praças da agência cedente"},
    {"B4", "B4-Tipo de moeda inválido"},
    {"B5", "B5-Tipo de desconto/juros inválido"},
    {"B6", "B6-Mensagem padrão não cadastrada"},
    {"B7", "B7-Seu número inválido"},
    {"B8", "B8-Percentual de multa inválido"},
    {"B9", "B9-Valor ou percentual de juros inválido"},
    {"C5", "C5-Título rejeitado pela centralizadora"},
    {"C6", "C6-Título já liquidado"},
    {"D5", "D5-Quantidade inválida no pedido de bloquetos pré-impressos da cobrança sem registro"},
    {"D7", "D7-Cidade ou Estado do sacado não informado"},
    {"F6", "F6-Nosso número/Número da parcela fora de sequência - total de parcelas inválido"},
    {"H7", "H7-Espécie de documento necessita cedente ou avalista PJ"},
    {"H9", "H9-Dados do título não conferem com disquete"},
    {"I1", "I1-Sacado e sacador avalista são a mesma pessoa"},
    {"I2", "I2-Aguardar um dia útil após o vencimento para protestar"},
    {"I3", "I3-Data do vencimento rasurada"},
    {"I4", "I4-Vencimento - extenso não confere com número"},
    {"I5", "I5-Falta data de vencimento no título"},
    {"I6", "I6-DM/DMI sem comprovante autenticado ou declaração"},
    {"I7", "I7-Comprovante ilegível para conferência e microfilmagem"},
    {"I8", "I8-Nome solicitado não confere com emitente ou sacado"},
    {"I9", "I9-Confirmar se são 2 emitentes. Se sim, indicar os dados dos 2"},
    {"J1", "J1-Endereço do sacado igual ao do sacador ou do portador"},
    {"J2", "J2-Endereço do apresentante incompleto ou não informado"},
    {"J3", "J3-Rua/número inexistente no endereço"},
    {"J4", "J4-Falta endossodo favorecido para o apresentante"},
    {"J5", "J5-Data da emissão rasurada"},
    {"J6", "J6-Falta assinatura do sacador do título"},
    {"J7", "J7-Nome do apresentante não informado/incompleto/incorreto"},
    {"J8", "J8-Erro de preenchimento do título"},
    {"J9", "J9-Título com direito de regresso vencido"},
    {"K1", "K1-Título apresentado em duplicidade"},
    {"K2", "K2-Título ja protestado"},
    {"K3", "K3-Letra de cambio vencida - falta aceite do sacado"},
    {"K4", "K4-Falta declaração do saldo assinada no título"},
    {"K5", "K5-Contrato de cambio - Falta conta gráfica"},
    {"K6", "K6-Ausência do documento físico"},
    {"K7", "K7-Sacado falecido"},
    {"K8", "K8-Sacado apresentou quitação do título"},
    {"K9", "K9-Título de outra jurisdição territorial"},
    {"L1", "L1-Título com emissão anterior a concordata do sacado"},
    {"L2", "L2-Sacado consta na lista de falência"},
    {"L3", "L3-Apresentante não aceita publicação de edital"},
    {"L4", "L4-Dados do sacado em branco ou inválido"},
    {"C4", "C4-Título ainda não foi confirmado pela centralizadora"},
    {"C7", "C7-Título já baixado"},
    {"C8", "C8-Existe mesma instrução pendente de confirmação para este título"},
    {"C9", "C9-Instrução prévia de concessão de abatimento não existe ou não confirmada"},
};
const Motivo N204[] = {
    {"02", "02-Código do registro detalhe inválido"},
    {"03", "03-Código da ocorrência inválido"},
    {"04", "04-Código da ocorrência não permitida para a carteira"},
    {"05", "05-Código de ocorrência não numérico"},
    {"08", "08-Nosso número inválido"},
    {"09", "09-Nosso número duplicado"},
    {"10", "10-Carteira inválida"},
    {"16", "16-Data de vencimento inválida"},
    {"18", "18-Vencimento fora do prazo de operação"},
    {"20", "20-Valor do título inválido"},
    {"21", "21-Espécie do título inválida"},
    {"22", "22-Espécie não permitida para a carteira"},
    {"24", "24-Data de emissão inválida"},
    {"38", "38-Prazo para protesto inválido"},
    {"44", "44-Agência cedente não prevista"},
    {"45", "45-Nome do sacado inválido"},
    {"46", "46-Tipo/número de inscrição do sacado inválidos"},
    {"47", "47-Endereco do sacado não informado"},
    {"48", "48-CEP inválido"},
    {"49", "49-Número de Inscrição do sacador/avalista inválido"},
    {"50", "50-Sacador/avalista não informado"},
    {"63", "63-Entrada para título já cadastrado"},
};

TVorqTipoOcorrencia TipoDaOcorrencia(const Ocorrencia& o, TVorqLayoutRemessa layout)
{
    return layout == c240 ? o.tipo240 : o.tipo400;
}

const char* Procurar(std::span<const Descricao> lista, int codigo)
{
    for (const auto& d : lista)
        if (d.codigo == codigo)
            return d.texto;
    return nullptr;
}

bool Letras(const char* codigo) { return codigo[0] < '0' || codigo[0] > '9'; }

// The text of a listed letter code (exact, case-sensitive).
std::optional<QString> PorLetra(std::span<const Motivo> lista, const QString& codigo)
{
    for (const auto& m : lista)
        if (Letras(m.codigo) && codigo == QLatin1String(m.codigo))
            return QString::fromUtf8(m.texto);
    return std::nullopt;
}

// The text of a listed number.
std::optional<QString> PorNumero(std::span<const Motivo> lista, int numero)
{
    for (const auto& m : lista)
        if (!Letras(m.codigo) && QLatin1String(m.codigo).toInt() == numero)
            return QString::fromUtf8(m.texto);
    return std::nullopt;
}

QString Outro(const QString& codigo, const char* sufixo)
{
    const QString c = codigo.size() >= 2 ? codigo : QString(2 - codigo.size(), QLatin1Char('0')) + codigo;
    return c + QString::fromUtf8(sufixo);
}

const char* const Outros240 = " - Outros motivos";
const char* const Outros400 = " - Outros Motivos";

// How a c400 type reads its codes: letters only, or letters and then a number that must be one
// (Estrito) or counts as -1 when it is not (Tolerante).
enum class Numero { Nao, Estrito, Tolerante };

struct Tabela400 {
    TVorqTipoOcorrencia tipo;
    Numero numero;
    std::span<const Motivo> letras;
    std::span<const Motivo> numeros;
};

const Tabela400 Tabelas400[] = {
    {toRetornoAbatimentoCancelado, Numero::Estrito, {}, AbatimentoCancelado400},
    {toRetornoAbatimentoConcedido, Numero::Estrito, {}, AbatimentoConcedido400},
    {toRetornoAlteracaoDadosRejeitados, Numero::Estrito, AlteracaoRejeitada400, AlteracaoRejeitada400},
    {toRetornoBaixadoInstAgencia, Numero::Estrito, {}, BaixadoInstAgencia400},
    {toRetornoBaixadoViaArquivo, Numero::Estrito, {}, BaixadoViaArquivo400},
    {toRetornoBaixaRejeitada, Numero::Tolerante, BaixaRejeitada400, BaixaRejeitada400},
    {toRetornoDebitoTarifas, Numero::Estrito, Tarifas400, Tarifas400},
    {toRetornoEntradaEmCartorio, Numero::Nao, EntradaCartorio400, {}},
    {toRetornoEntradaRejeitaCEPIrregular, Numero::Estrito, {}, CepIrregular400},
    {toRetornoInstrucaoRejeitada, Numero::Estrito, I400, N159},
    {toRetornoLiquidado, Numero::Estrito, Liquidado400, Liquidado400},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, Numero::Estrito, LiquidadoAposBaixa400, LiquidadoAposBaixa400},
    {toRetornoLiquidadoEmCartorio, Numero::Estrito, {}, LiquidadoCartorio400},
    {toRetornoOcorrenciasDoSacado, Numero::Nao, OcorrenciasSacado400, {}},
    {toRetornoRecebimentoInstrucaoProtestar, Numero::Nao, Protestar400, {}},
    {toRetornoRecebimentoInstrucaoSustarProtesto, Numero::Estrito, {}, SustarProtesto400},
    {toRetornoRegistroConfirmado, Numero::Estrito, {}, Confirmado400},
    {toRetornoRegistroRecusado, Numero::Estrito, R400, N204},
    {toRetornoVencimentoAlterado, Numero::Estrito, {}, VencimentoAlterado400},
};

QString Motivo400(TVorqTipoOcorrencia tipo, const QString& codigo)
{
    for (const auto& t : Tabelas400) {
        if (t.tipo != tipo)
            continue;
        if (auto texto = PorLetra(t.letras, codigo))
            return *texto;
        if (t.numero == Numero::Nao)
            return Outro(codigo, Outros400);
        const std::optional<int> n = t.numero == Numero::Estrito ? std::optional<int>(NumeroEstrito(codigo))
                                                                 : ComoNumero(codigo);
        if (n)
            if (auto texto = PorNumero(t.numeros, *n))
                return *texto;
        return Outro(codigo, Outros400);
    }
    return Outro(codigo, " - Motivos não identificados");
}

QString Motivo240(TVorqTipoOcorrencia tipo, const QString& codigo)
{
    switch (tipo) {
    case toRetornoAlteracaoDadosRejeitados:
    case toRetornoInstrucaoRejeitada:
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado: {
        const std::optional<int> n = ComoNumero(codigo);
        if (!n)
            return PorLetra(R240, codigo).value_or(QString());
        return PorNumero(R240, *n).value_or(Outro(codigo, Outros240));
    }
    case toRetornoBaixado:
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro: {
        const int n = NumeroEstrito(codigo);
        if (tipo == toRetornoBaixado)
            if (auto texto = PorNumero(BaixaSo240, n))
                return *texto;
        return PorNumero(Baixa240, n).value_or(Outro(codigo, Outros240));
    }
    case toRetornoDebitoTarifas:
        return PorNumero(Tarifas240, NumeroEstrito(codigo)).value_or(Outro(codigo, Outros240));
    default:
        return Outro(codigo, Outros240);
    }
}

} // namespace

std::optional<int> ComoNumero(const QString& codigo)
{
    // Leading blanks and a sign are allowed, as the reasons were always read; nothing after the digits.
    qsizetype i = 0;
    while (i < codigo.size() && codigo[i] == QLatin1Char(' '))
        ++i;
    bool negativo = false;
    if (i < codigo.size() && (codigo[i] == QLatin1Char('+') || codigo[i] == QLatin1Char('-'))) {
        negativo = codigo[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= codigo.size() || codigo.size() - i > 9)
        return std::nullopt;
    int n = 0;
    for (; i < codigo.size(); ++i) {
        const char16_t c = codigo[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c - u'0');
    }
    return negativo ? -n : n;
}

int NumeroEstrito(const QString& codigo)
{
    if (const auto n = ComoNumero(codigo))
        return *n;
    throw EVorqBoleto(QStringLiteral("'%1' não é um valor inteiro válido").arg(codigo));
}

TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo)
{
    for (const auto& o : Ocorrencias)
        if (o.codigo == codigo && TipoDaOcorrencia(o, layout) != Nenhum)
            return TipoDaOcorrencia(o, layout);
    return toRetornoOutrasOcorrencias;
}

QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    for (const auto& o : Ocorrencias)
        if (TipoDaOcorrencia(o, layout) == tipo && tipo != Nenhum)
            return QStringLiteral("%1").arg(o.codigo, 2, 10, QLatin1Char('0'));
    return QStringLiteral("02");
}

QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const int codigo = TipoOCorrenciaToCod(tipo, layout).toInt();
    const char* texto = Procurar(layout == c240 ? std::span<const Descricao>(Descricoes240)
                                                : std::span<const Descricao>(Descricoes400),
                                 codigo);
    if (!texto)
        texto = Procurar(DescricoesComuns, codigo);
    return texto ? QString::fromUtf8(texto) : QString();
}

QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, const QString& codigo, TVorqLayoutRemessa layout)
{
    return layout == c240 ? Motivo240(tipo, codigo) : Motivo400(tipo, codigo);
}

} // namespace vorq::sicredi
