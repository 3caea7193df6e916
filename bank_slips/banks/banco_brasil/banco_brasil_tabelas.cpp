// Banco do Brasil's occurrence and reason tables, as the bank's CNAB 240 and CNAB 400 manuals
// list them.
#include "bank_slips/banks/banco_brasil/banco_brasil_tabelas.h"

#include "bank_slips/cnab/campos_cnab.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"
#include "fiscal_toolkit/util/vorq_util.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace vorq::banco_brasil {

namespace {

struct Par {
    int codigo;
    TVorqTipoOcorrencia tipo;
};
struct Texto {
    int codigo;
    const char* texto;
};

const Par Ocorrencias240[] = {
    {3, toRetornoRegistroRecusado},
    {4, toRetornoTransferenciaCarteiraEntrada},
    {5, toRetornoTransferenciaCarteiraBaixa},
    {15, toRetornoBaixadoFrancoPagamento},
    {17, toRetornoLiquidadoSemRegistro},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {24, toRetornoRetiradoDeCartorio},
    {25, toRetornoBaixaPorProtesto},
    {26, toRetornoInstrucaoRejeitada},
    {27, toRetornoAlteracaoUsoCedente},
    {28, toRetornoDebitoTarifas},
    {29, toRetornoOcorrenciasDoSacado},
    {30, toRetornoAlteracaoDadosRejeitados},
    {50, toRetornoChequePendenteCompensacao},
};
const Par Ocorrencias400[] = {
    {3, toRetornoComandoRecusado},
    {5, toRetornoLiquidadoSemRegistro},
    {7, toRetornoLiquidadoPorConta},
    {8, toRetornoLiquidadoSaldoRestante},
    {10, toRetornoBaixaSolicitada},
    {15, toRetornoLiquidadoEmCartorio},
    {16, toRetornoConfirmacaoAlteracaoJurosMora},
    {20, toRetornoDebitoEmConta},
    {21, toRetornoNomeSacadoAlterado},
    {22, toRetornoEnderecoSacadoAlterado},
    {24, toRetornoProtestoSustado},
    {25, toRetornoJurosDispensados},
    {28, toRetornoManutencaoTituloVencido},
    {31, toRetornoDescontoConcedido},
    {32, toRetornoDescontoCancelado},
    {33, toRetornoDescontoRetificado},
    {34, toRetornoAlterarDataDesconto},
    {35, toRetornoRecebimentoInstrucaoAlterarJuros},
    {36, toRetornoRecebimentoInstrucaoDispensarJuros},
    {37, toRetornoDispensarIndexador},
    {38, toRetornoDispensarPrazoLimiteRecebimento},
    {39, toRetornoAlterarPrazoLimiteRecebimento},
    {46, toRetornoChequePendenteCompensacao},
    {72, toRetornoTipoCobrancaAlterado},
    {96, toRetornoDespesasProtesto},
    {97, toRetornoDespesasSustacaoProtesto},
    {98, toRetornoDebitoCustasAntecipadas},
};
const Par OcorrenciasComuns[] = {
    {2, toRetornoRegistroConfirmado},
    {6, toRetornoLiquidado},
    {9, toRetornoBaixaAutomatica},
    {11, toRetornoTituloEmSer},
    {12, toRetornoAbatimentoConcedido},
    {13, toRetornoAbatimentoCancelado},
    {14, toRetornoVencimentoAlterado},
    {19, toRetornoRecebimentoInstrucaoProtestar},
    {23, toRetornoEntradaEmCartorio},
    {44, toRetornoChequeDevolvido},
};

const Texto CanalLiquidacao240[] = {
    {1, "Por saldo"},
    {2, "Parcial"},
    {3, "No proprio banco"},
    {4, "Compensacao eletronica"},
    {5, "Compensacao convencional"},
    {6, "Por meio eletronico"},
    {7, "Apos feriado local"},
    {8, "Em cartorio"},
    {9, "Comandada banco"},
    {10, "Comandada cliente arquivo"},
    {11, "Comandada cliente on-line"},
    {12, "Decurso prazo - cliente"},
    {13, "Decurso prazo - banco"},
    {30, "Liquidação no Guichê de Caixa em cheque"},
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
    {12, "12-Tarifa Sobre Devolução de Título Vencido"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Tarifa Sobre Rateio de Crédito"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Tarifa Sobre Prorrogação de Vencimento"},
    {18, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"},
    {20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
};
const Texto Rejeicoes240[] = {
    {1, "Codigo do banco invalido"},
    {2, "Codigo do registro detalhe invalido"},
    {3, "Codigo do segmento invalido"},
    {4, "Codigo do movimento nao permitido para carteira"},
    {5, "Codigo de movimento invalido"},
    {6, "Tipo/numero de inscricao do cedente Invalidos"},
    {7, "Agencia/Conta/DV invalido"},
    {8, "Nosso numero invalido"},
    {9, "Nosso numero duplicado"},
    {10, "Carteira invalida"},
    {11, "Forma de cadastramento do titulo invalido"},
    {12, "Tipo de documento invalido"},
    {13, "Identificacao da emissao do bloqueto invalida"},
    {14, "Identificacao da distribuicao do bloqueto invalida"},
    {15, "Caracteristicas da cobranca incompativeis"},
    {16, "Data de vencimento invalida"},
    {17, "Data de vencimento anterior a data de emissao"},
    {18, "Vencimento fora do prazo de operacao"},
    {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {20, "Valor do titulo invalido"},
    {21, "Especie do titulo invalida"},
    {22, "Especie nao permitida para a carteira"},
    {23, "Aceite invalido"},
    {24, "Data da emissao invalida"},
    {25, "Data da emissao posterior a data"},
    {26, "Codigo de juros de mora invalido"},
    {27, "Valor/Taxa de juros de mora invalido"},
    {28, "Codigo do desconto invalido"},
    {29, "Valor do desconto maior ou igual ao valor do titulo "},
    {30, "Desconto a conceder nao confere"},
    {31, "Concessao de desconto - ja existe desconto anterior"},
    {32, "Valor do IOF invalido"},
    {33, "Valor do abatimento invalido"},
    {34, "Valor do abatimento maior ou igual ao valor do titulo"},
    {35, "Abatimento a conceder nao confere"},
    {36, "Concessao de abatimento - ja existe abatimento anterior"},
    {37, "Codigo para protesto invalido"},
    {38, "Prazo para protesto invalido"},
    {39, "Pedido de protesto nao permitido para o titulo"},
    {40, "Titulo com ordem de protesto emitida"},
    {41, "Pedido de cancelamento/sustacao para titulos sem instrucao de protesto"},
    {42, "Codigo para baixa/devolucao invalido"},
    {43, "Prazo para baixa/devolucao invalido"},
    {44, "Codigo da moeda invalido"},
    {45, "Nome do sacado nao informado"},
    {46, "Tipo/numero de inscricao do sacado invalidos"},
    {47, "Endereco do sacado nao informado"},
    {48, "CEP invalido"},
    {49, "CEP sem praca de cobranca /nao localizado"},
    {50, "CEP referente a um Banco Correspondente"},
    {51, "CEP incompativel com a unidade da federacao"},
    {52, "Unidade da federacao invalida"},
    {53, "Tipo/numero de inscricao do sacador/avalista invalidos"},
    {54, "Sacador/Avalista nao informado"},
    {55, "Nosso numero no Banco Correspondente nao informado"},
    {56, "Codigo do Banco Correspondente nao informado"},
    {57, "Codigo da multa invalido"},
    {58, "Data da multa invalida"},
    {59, "Valor/Percentual da multa invalido"},
    {60, "Movimento para titulo nao cadastrado"},
    {61, "Alteracao da agencia cobradora/dv invalida"},
    {62, "Tipo de impressao invalido"},
    {63, "Entrada para titulo ja cadastrado"},
    {64, "Numero da linha invalido"},
    {65, "Codigo do banco para debito invalido"},
    {66, "Agencia/conta/DV para debito invalido"},
    {67, "Dados para debito incompativel com a identificacao da emissao do bloqueto"},
    {88, "Arquivo em duplicidade"},
    {99, "Contrato inexistente"},
};
const Texto Recusas400[] = {
    {1, "01-Identificação inválida"},
    {2, "02-Variação da carteira inválida"},
    {3, "03-Valor dos juros por um dia inválido"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {6, "06-Espécie de valor variável inválido"},
    {7, "07-Prefixo da agência usuária inválido"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {10, "10-Fora do prazo"},
    {11, "11-Inexistência de margem para desconto"},
    {12, "12-O Banco não tem agência na praça do sacado"},
    {13, "13-Razões cadastrais"},
    {14, "14-Sacado interligado com o sacador"},
    {15, "15-Título sacado contra orgão do Poder Público"},
    {16, "16-Título preenchido de forma irregular"},
    {17, "17-Título rasurado"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {19, "19-Código do cedente inválido"},
    {20, "20-Nome/endereco do cliente não informado /ECT/"},
    {21, "21-Carteira inválida"},
    {22, "22-Quantidade de valor variável inválida"},
    {23, "23-Faixa nosso número excedida"},
    {24, "24-Valor do abatimento inválido"},
    {25, "25-Novo número do título dado pelo cedente inválido"},
    {26, "26-Valor do IOF de seguro inválido"},
    {27, "27-Nome do sacado/cedente inválido ou não informado"},
    {28, "28-Data do novo vencimento inválida"},
    {29, "29-Endereco não informado"},
    {30, "30-Registro de título já liquidado"},
    {31, "31-Numero do bordero inválido"},
    {32, "32-Nome da pessoa autorizada inválido"},
    {33, "33-Nosso número já existente"},
    {34, "34-Numero da prestação do contrato inválido"},
    {35, "35-Percentual de desconto inválido"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior a data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {40, "40-Tipo de moeda inválido"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP do sacado inválido /ECT/"},
    {43, "43-Codigo de unidade variavel incompativel com a data emissão do título"},
    {44, "44-Dados para debito ao sacado inválidos"},
    {45, "45-Carteira"},
    {46, "46-Convenio encerrado"},
    {47, "47-Título tem valor diverso do informado"},
    {48, "48-Motivo de baixa inválido para a carteira"},
    {49, "49-Abatimento a cancelar não consta do título"},
    {50, "50-Comando incompativel com a carteira"},
    {51, "51-Codigo do convenente inválido"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {53, "53-Título já se encontra situação pretendida"},
    {54, "54-Título fora do prazo admitido para a conta 1"},
    {55, "55-Novo vencimento fora dos limites da carteira"},
    {56, "56-Título não pertence ao convenente"},
    {57, "57-Variação incompativel com a carteira"},
    {58, "58-Impossivel a transferencia para a carteira indicada"},
    {59, "59-Título vencido em transferencia para a carteira 51"},
    {60, "60-Título com prazo superior a 179 dias em transferencia para carteira 51"},
    {61, "61-Título já foi fichado para protesto"},
    {62, "62-Alteração da situação de debito inválida para o codigo de responsabilidade"},
    {63, "63-DV do nosso número inválido"},
    {64, "64-Título não passivel de debito/baixa - situação anormal"},
    {65, "65-Título com ordem de não protestar-não pode ser encaminhado a cartorio"},
    {66, "66-Número do documento do sacado (CNPJ/CPF) inválido"},
    {67, "66-Título/carne rejeitado"},
    {68, "68-Código/Data/Percentual de multa inválido"},
    {69, "69-Valor/Percentual de Juros Inválido"},
    {70, "70-Título já se encontra isento de juros"},
    {71, "71-Código de Juros Inválido"},
    {72, "72-Prefixo da Ag. cobradora inválido"},
    {73, "73–Numero do controle do participante inválido"},
    {74, "74–Cliente não cadastrado no CIOPE (Desconto/Vendor)"},
    {75, "75–Qtde. de dias do prazo limite p/ recebimento de título vencido inválido"},
    {76, "76–Titulo excluído automaticamente por decurso deprazo CIOPE (Desconto/Vendor)"},
    {77, "77–Titulo vencido transferido para a conta 1 – Carteira vinculada"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {83, "83-Carteira/variação não localizada no cedente"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"},
};
const Texto Liquidacao400[] = {
    {1, "01-Liquidação normal"},
    {2, "02-Liquidação parcial"},
    {3, "03-Liquidação por saldo"},
    {4, "04-Liquidação com cheque a compensar"},
    {5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
    {7, "07-Liquidação na apresentação"},
    {9, "09-Liquidação em cartório"},
};
const Texto Entrada[] = {
    {0, "00-Por meio magnético"},
    {11, "11-Por via convencional"},
    {16, "16-Por alteração do código do cedente"},
    {17, "17-Por alteração da variação"},
    {18, "18-Por alteração de carteira"},
};
const Texto Baixa[] = {
    {0, "00-Solicitada pelo cliente"},
    {14, "14-Protestado"},
    {19, "19-Débito automático"},
    {31, "31-Liquidado anteriormente"},
    {32, "32-Habilitado em processo"},
    {33, "33-Incobrável por nosso intermédio"},
    {34, "34-Transferido para créditos em liquidação"},
    {46, "46-Por alteração da variação"},
    {47, "47-Por alteração da variação"},
    {51, "51-Acerto"},
    {90, "90-Baixa automática"},
};
const Texto Descricoes240[] = {
    {2, "02 – Entrada confirmada"},
    {3, "03 – Entrada Rejeitada"},
    {4, "04 – Transferência de Carteira/Entrada"},
    {5, "05 – Transferência de Carteira/Baixa"},
    {6, "06 – Liquidação"},
    {9, "09 – Baixa"},
    {11, "11 – Títulos em Carteira (em ser)"},
    {12, "12 – Confirmação Recebimento Instrução de Abatimento"},
    {13, "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14 – Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, "15 – Franco de Pagamento"},
    {17, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19 – Confirmação Recebimento Instrução de Protesto"},
    {20, "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23 – Remessa a Cartório"},
    {24, "24 – Retirada de Cartório e Manutenção em Carteira"},
    {25, "25 – Protestado e Baixado"},
    {26, "26 – Instrução Rejeitada"},
    {27, "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28 – Débito de Tarifas/Custas"},
    {29, "29 – Ocorrências do Sacado"},
    {30, "30 – Alteração de Dados Rejeitada"},
    {44, "44 – Título pago com cheque devolvido"},
    {50, "50 – Título pago com cheque pendente de compensação"},
};
const Texto Descricoes400[] = {
    {2, "02-Confirmação de Entrada de Título"},
    {3, "03-Comando recusado"},
    {5, "05-Liquidado sem registro"},
    {6, "06-Liquidação Normal"},
    {7, "07-Liquidação por Conta"},
    {8, "08-Liquidação por Saldo"},
    {9, "09-Baixa de Título"},
    {10, "10-Baixa Solicitada"},
    {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do Titulo"},
    {15, "15-Liquidação em Cartório"},
    {16, "16-Confirmação de alteração de juros de mora"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {20, "20-Débito em Conta"},
    {21, "21-Alteração do Nome do Sacado"},
    {22, "22-Alteração do Endereço do Sacado"},
    {23, "23-Indicação de encaminhamento a cartório"},
    {24, "24-Sustar Protesto"},
    {25, "25-Dispensar Juros"},
    {28, "28-Manutenção de titulo vencido"},
    {31, "31-Conceder desconto"},
    {32, "32-Não conceder desconto"},
    {33, "33-Retificar desconto"},
    {34, "34-Alterar data para desconto"},
    {35, "35-Cobrar multa"},
    {36, "36-Dispensar multa"},
    {37, "37-Dispensar indexador"},
    {38, "38-Dispensar prazo limite para recebimento"},
    {39, "39-Alterar prazo limite para recebimento"},
    {44, "44-Título pago com cheque devolvido"},
    {46, "46-Título pago com cheque, aguardando compensação"},
    {72, "72-Alteração de tipo de cobrança"},
    {96, "96-Despesas de Protesto"},
    {97, "97-Despesas de Sustação de Protesto"},
    {98, "98-Débito de Custas Antecipadas"},
};

template <class T, size_t N>
const T* Achar(const T (&tabela)[N], int codigo)
{
    const auto it = std::find_if(std::begin(tabela), std::end(tabela), [codigo](const T& e) { return e.codigo == codigo; });
    return it == std::end(tabela) ? nullptr : &*it;
}

template <size_t N>
const Par* AcharTipo(const Par (&tabela)[N], TVorqTipoOcorrencia tipo)
{
    const auto it = std::find_if(std::begin(tabela), std::end(tabela), [tipo](const Par& e) { return e.tipo == tipo; });
    return it == std::end(tabela) ? nullptr : &*it;
}

template <size_t N>
QString Em(const Texto (&tabela)[N], int codigo)
{
    const Texto* t = Achar(tabela, codigo);
    return t ? QString::fromUtf8(t->texto) : QString();
}

bool Entre(TVorqTipoOcorrencia tipo, std::initializer_list<TVorqTipoOcorrencia> tipos)
{
    return std::find(tipos.begin(), tipos.end(), tipo) != tipos.end();
}

} // namespace

TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo)
{
    const Par* p = layout == c240 ? Achar(Ocorrencias240, codigo) : Achar(Ocorrencias400, codigo);
    if (!p)
        p = Achar(OcorrenciasComuns, codigo);
    return p ? p->tipo : toRetornoOutrasOcorrencias;
}

QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const Par* p = layout == c240 ? AcharTipo(Ocorrencias240, tipo) : AcharTipo(Ocorrencias400, tipo);
    if (!p)
        p = AcharTipo(OcorrenciasComuns, tipo);
    // A refused entry keeps its code in the CNAB 400 layout too.
    if (!p && tipo == toRetornoRegistroRecusado)
        return QStringLiteral("03");
    return p ? QStringLiteral("%1").arg(p->codigo, 2, 10, QLatin1Char('0')) : QStringLiteral("02");
}

QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const int codigo = TipoOCorrenciaToCod(tipo, layout).toInt();
    return layout == c240 ? Em(Descricoes240, codigo) : Em(Descricoes400, codigo);
}

QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo, TVorqLayoutRemessa layout)
{
    QString r;
    if (layout == c240) {
        if (Entre(tipo, {toRetornoBaixaAutomatica, toRetornoLiquidado, toRetornoLiquidadoSemRegistro}))
            r = Em(CanalLiquidacao240, codigo);
        else if (tipo == toRetornoDebitoTarifas)
            r = Em(Tarifas240, codigo);
        else if (tipo == toRetornoRegistroRecusado)
            r = Em(Rejeicoes240, codigo);
    } else {
        if (tipo == toRetornoComandoRecusado)
            r = Em(Recusas400, codigo);
        else if (Entre(tipo, {toRetornoLiquidado, toRetornoLiquidadoEmCartorio, toRetornoLiquidadoPorConta,
                              toRetornoLiquidadoSaldoRestante, toRetornoLiquidadoSemRegistro}))
            r = Em(Liquidacao400, codigo);
        else if (Entre(tipo, {toRetornoTipoCobrancaAlterado, toRetornoTituloPagoEmCheque})) {
            if (codigo == 0)
                r = QStringLiteral("00-Transferência de título de cobrança simples para descontada ou vice-versa");
            else if (codigo == 52)
                r = QStringLiteral("52-Reembolso de título vendor ou descontado");
        }
    }
    // Write-offs and confirmed entries have reasons of their own in both layouts.
    QString s;
    if (Entre(tipo, {toRetornoBaixaAutomatica, toRetornoBaixaSolicitada, toRetornoDebitoEmConta})) {
        if (codigo == 15)
            s = layout == c240 ? QStringLiteral("15-Título Excluído") : QStringLiteral("15-Protestado");
        else
            s = Em(Baixa, codigo);
    } else if (tipo == toRetornoRegistroConfirmado) {
        s = Em(Entrada, codigo);
    }
    return s.isEmpty() ? r : s;
}

QString CodigoMovimento240(TVorqTipoOcorrencia tipo)
{
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaConcederDesconto: return QStringLiteral("07");
    case toRemessaCancelarDesconto: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("12");
    case toRemessaDispensarJuros: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

QString CodigoEspecie240(const QString& especie)
{
    static const std::pair<const char*, const char*> especies[] = {
        {"DM", "02"}, {"RC", "17"}, {"NP", "12"}, {"NS", "16"}, {"ND", "19"}, {"DS", "04"}};
    for (const auto& [sigla, codigo] : especies)
        if (especie == QLatin1String(sigla))
            return QString::fromLatin1(codigo);
    return especie;
}

QString CodigoEmissao240(TVorqResponEmissao emissao)
{
    switch (emissao) {
    case tbBancoEmite: return QStringLiteral("11");
    case tbBancoReemite: return QStringLiteral("41");
    case tbBancoNaoReemite: return QStringLiteral("52");
    default: return QStringLiteral("22");
    }
}

int DiasProtesto(const TVorqTitulo& titulo, const QString& banco)
{
    const QDate venc = titulo.Vencimento(), protesto = titulo.DataProtesto();
    if (!zel::cnab::campos::DataPositiva(protesto) || !venc.isValid() || protesto <= venc)
        return 0;
    const qint64 dias = venc.daysTo(protesto);
    if (dias > 99)
        throw EVorqBoleto(QStringLiteral("Título %1: o %2 aceita no máximo 99 dias para protesto (informado: %3).")
                              .arg(titulo.NumeroDocumento.trimmed(), banco)
                              .arg(dias));
    return int(dias);
}

Protesto240 ProtestoSegmentoP(int dias)
{
    if (dias > 0)
        return {dias > 5 ? QStringLiteral("1") : QStringLiteral("2"), VorqUtil::InteiroComZeros(dias, 2)};
    return {QStringLiteral("3"), QStringLiteral("00")};
}

} // namespace vorq::banco_brasil
