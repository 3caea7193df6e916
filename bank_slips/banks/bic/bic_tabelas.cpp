#include "bank_slips/banks/bic/bic_tabelas.h"

#include <initializer_list>
#include <utility>

namespace vorq::bic {

namespace {

using Texto = std::pair<int, const char*>;

struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo;
};

const Ocorrencia Ocorrencias[] = {
    {2, toRetornoRegistroConfirmado},
    {3, toRetornoRegistroRecusado},
    {6, toRetornoLiquidado},
    {9, toRetornoBaixadoViaArquivo},
    {10, toRetornoBaixadoInstAgencia},
    {11, toRetornoTituloEmSer},
    {12, toRetornoAbatimentoConcedido},
    {13, toRetornoAbatimentoCancelado},
    {14, toRetornoVencimentoAlterado},
    {15, toRetornoLiquidadoEmCartorio},
    {16, toRetornoTituloPagoEmCheque},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {18, toRetornoAcertoDepositaria},
    {19, toRetornoRecebimentoInstrucaoProtestar},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {21, toRetornoAcertoControleParticipante},
    {22, toRetornoTituloPagamentoCancelado},
    {23, toRetornoEncaminhadoACartorio},
    {24, toRetornoEntradaRejeitaCEPIrregular},
    {27, toRetornoBaixaRejeitada},
    {28, toRetornoDebitoTarifas},
    {29, toRetornoOcorrenciasDoSacado},
    {30, toRetornoAlteracaoOutrosDadosRejeitada},
    {32, toRetornoComandoRecusado},
    {33, toRetornoRecebimentoInstrucaoAlterarDados},
    {34, toRetornoRetiradoDeCartorio},
    {35, toRetornoDesagendamentoDebitoAutomatico},
};

const Texto Descricoes[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidação normal"},
    {9, "09-Baixado Automaticamente via Arquivo"},
    {10, "10-Baixado conforme instruções da Agência"},
    {11, "11-Em Ser - Arquivo de Títulos pendentes"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Liquidação em Cartório"},
    {16, "16-Titulo Pago em Cheque - Vinculado"},
    {17, "17-Liquidação após baixa ou Título não registrado"},
    {18, "18-Acerto de Depositária"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, "21-Acerto do Controle do Participante"},
    {22, "22-Titulo com Pagamento Cancelado"},
    {23, "23-Entrada do Título em Cartório"},
    {24, "24-Entrada rejeitada por CEP Irregular"},
    {27, "27-Baixa Rejeitada"},
    {28, "28-Débito de tarifas/custas"},
    {29, "29-Ocorrências do Sacado"},
    {30, "30-Alteração de Outros Dados Rejeitados"},
    {32, "32-Instrução Rejeitada"},
    {33, "33-Confirmação Pedido Alteração Outros Dados"},
    {34, "34-Retirado de Cartório e Manutenção Carteira"},
    {35, "35-Desagendamento do débito automático"},
    {40, "40-Estorno de Pagamento"},
    {55, "55-Sustado Judicial"},
    {68, "68-Acerto dos dados do rateio de Crédito"},
    {69, "69-Cancelamento dos dados do rateio"},
};

const Texto AlteracaoRejeitada[] = {
    {1, "01-Código do Banco inválido"},
    {4, "04-Código de ocorrência não permitido para a carteira"},
    {5, "05-Código da ocorrência não numérico"},
    {8, "08-Nosso número inválido"},
    {15, "15-Característica da cobrança incompatível"},
    {16, "16-Data de vencimento inválido"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {24, "24-Data de emissão inválida"},
    {26, "26-Código de juros de mora inválido"},
    {27, "27-Valor/taxa de juros de mora inválido"},
    {28, "28-Código de desconto inválido"},
    {29, "29-Valor do desconto maior/igual ao valor do Título"},
    {30, "30-Desconto a conceder não confere"},
    {31, "31-Concessão de desconto já existente (Desconto anterior)"},
    {32, "32-Valor do IOF inválido"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o Título"},
    {40, "40-Título com ordem de protesto emitido"},
    {42, "42-Código para baixa/devolução inválido"},
    {46, "46-Tipo/número de inscrição do sacado inválidos"},
    {48, "48-Cep Inválido"},
    {53, "53-Tipo/Número de inscrição do sacador/avalista inválidos"},
    {54, "54-Sacador/avalista não informado"},
    {57, "57-Código da multa inválido"},
    {58, "58-Data da multa inválida"},
    {60, "60-Movimento para Título não cadastrado"},
    {79, "79-Data de Juros de mora Inválida"},
    {80, "80-Data do desconto inválida"},
    {85, "85-Título com Pagamento Vinculado."},
    {88, "88-E-mail Sacado não lido no prazo 5 dias"},
    {91, "91-E-mail sacado não recebido"},
};

const Texto BaixadoInstAgencia[] = {
    {0, "00-Baixado conforme instrucoes na agencia"},
    {14, "14-Titulo protestado"},
    {15, "15-Titulo excluido"},
    {16, "16-Titulo baixado pelo banco por decurso de prazo"},
    {20, "20-Titulo baixado e transferido para desconto"},
};

const Texto BaixadoViaArquivo[] = {
    {0, "00-Ocorrencia aceita"},
    {10, "10=Baixa comandada pelo cliente"},
};

const Texto BaixaRejeitada[] = {
    {4, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {7, "07-Agencia\\Conta\\Digito invalidos"},
    {8, "08-Nosso numero invalido"},
    {10, "10-Carteira invalida"},
    {15, "15-Caracteristicas da cobranca incompativeis"},
    {40, "40-Titulo com ordem de protesto emitido"},
    {42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {60, "60-Movimento para Titulo nao cadastrado"},
    {77, "70-Transferencia para desconto nao permitido para a carteira"},
    {85, "85-Titulo com pagamento vinculado"},
};

const Texto ComandoRecusado[] = {
    {1, "01-Código do Banco inválido"},
    {2, "02-Código do registro detalhe inválido"},
    {4, "04-Código de ocorrência não permitido para a carteira"},
    {5, "05-Código de ocorrência não numérico"},
    {7, "07-Agência/Conta/dígito inválidos"},
    {8, "08-Nosso número inválido"},
    {10, "10-Carteira inválida"},
    {15, "15-Características da cobrança incompatíveis"},
    {16, "16-Data de vencimento inválida"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {20, "20-Valor do título inválido"},
    {21, "21-Espécie do Título inválida"},
    {22, "22-Espécie não permitida para a carteira"},
    {24, "24-Data de emissão inválida"},
    {28, "28-Código de desconto via Telebradesco inválido"},
    {29, "29-Valor do desconto maior/igual ao valor do Título"},
    {30, "30-Desconto a conceder não confere"},
    {31, "31-Concessão de desconto - Já existe desconto anterior"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {36, "36-Concessão abatimento - Já existe abatimento anterior"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o Título"},
    {40, "40-Título com ordem de protesto emitido"},
    {41, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {42, "42-Código para baixa/devolução inválido"},
    {45, "45-Nome do Sacado não informado"},
    {46, "46-Tipo/número de inscrição do Sacado inválidos"},
    {47, "47-Endereço do Sacado não informado"},
    {48, "48-CEP Inválido"},
    {50, "50-CEP referente a um Banco correspondente"},
    {53, "53-Tipo de inscrição do sacador avalista inválidos"},
    {60, "60-Movimento para Título não cadastrado"},
    {85, "85-Título com pagamento vinculado"},
    {86, "86-Seu número inválido"},
    {94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
};

const Texto DebitoTarifas[] = {
    {2, "02-Tarifa de permanência título cadastrado"},
    {3, "03-Tarifa de sustação"},
    {4, "04-Tarifa de protesto"},
    {5, "05-Tarifa de outras instruções"},
    {6, "06-Tarifa de outras ocorrências"},
    {8, "08-Custas de protesto"},
    {12, "12-Tarifa de registro"},
    {13, "13-Tarifa título pago no Bradesco"},
    {14, "14-Tarifa título pago compensação"},
    {15, "15-Tarifa título baixado não pago"},
    {16, "16-Tarifa alteração de vencimento"},
    {17, "17-Tarifa concessão abatimento"},
    {18, "18-Tarifa cancelamento de abatimento"},
    {19, "19-Tarifa concessão desconto"},
    {20, "20-Tarifa cancelamento desconto"},
    {21, "21-Tarifa título pago cics"},
    {22, "22-Tarifa título pago Internet"},
    {23, "23-Tarifa título pago term. gerencial serviços"},
    {24, "24-Tarifa título pago Pág-Contas"},
    {25, "25-Tarifa título pago Fone Fácil"},
    {26, "26-Tarifa título Déb. Postagem"},
    {27, "27-Tarifa impressão de títulos pendentes"},
    {28, "28-Tarifa título pago BDN"},
    {29, "29-Tarifa título pago Term. Multi Função"},
    {30, "30-Impressão de títulos baixados"},
    {31, "31-Impressão de títulos pagos"},
    {32, "32-Tarifa título pago Pagfor"},
    {33, "33-Tarifa reg/pgto – guichê caixa"},
    {34, "34-Tarifa título pago retaguarda"},
    {35, "35-Tarifa título pago Subcentro"},
    {36, "36-Tarifa título pago Cartão de Crédito"},
    {37, "37-Tarifa título pago Comp Eletrônica"},
    {38, "38-Tarifa título Baix. Pg. Cartório"},
    {39, "39-Tarifa título baixado acerto BCO"},
    {40, "40-Baixa registro em duplicidade"},
    {41, "41-Tarifa título baixado decurso prazo"},
    {42, "42-Tarifa título baixado Judicialmente"},
    {43, "43-Tarifa título baixado via remessa"},
    {44, "44-Tarifa título baixado rastreamento"},
    {45, "45-Tarifa título baixado conf. Pedido"},
    {46, "46-Tarifa título baixado protestado"},
    {47, "47-Tarifa título baixado p/ devolução"},
    {48, "48-Tarifa título baixado franco pagto"},
    {49, "49-Tarifa título baixado SUST/RET/CARTÓRIO"},
    {50, "50-Tarifa título baixado SUS/SEM/REM/CARTÓRIO"},
    {51, "51-Tarifa título transferido desconto"},
    {52, "52-Cobrado baixa manual"},
    {53, "53-Baixa por acerto cliente"},
    {54, "54-Tarifa baixa por contabilidade"},
    {55, "55-Tarifa tentativa cons deb aut"},
    {56, "56-Tarifa crédito on-line"},
    {57, "57-Tarifa reg/pagto Bradesco Expresso"},
    {58, "58-Tarifa emissão Papeleta"},
    {59, "59-Tarifa fornec papeleta semi preenchida"},
    {60, "60-Acondicionador de papeletas (RPB)S"},
    {61, "61-Acond. de papeletas (RPB)s PERSONAL"},
    {62, "62-Papeleta formulário branco"},
    {63, "63-Formulário A4 serrilhado"},
    {64, "64-Fornecimento de softwares transmiss"},
    {65, "65-Fornecimento de softwares consulta"},
    {66, "66-Fornecimento Micro Completo"},
    {67, "67-Fornecimento MODEN"},
    {68, "68-Fornecimento de máquina FAX"},
    {69, "69-Fornecimento de maquinas óticas"},
    {70, "70-Fornecimento de Impressoras"},
    {71, "71-Reativação de título"},
    {72, "72-Alteração de produto negociado"},
    {73, "73-Tarifa emissão de contra recibo"},
    {74, "74-Tarifa emissão 2ª via papeleta"},
    {75, "75-Tarifa regravação arquivo retorno"},
    {76, "76-Arq. Títulos a vencer mensal"},
    {77, "77-Listagem auxiliar de crédito"},
    {78, "78-Tarifa cadastro cartela instrução permanente"},
    {79, "79-Canalização de Crédito"},
    {80, "80-Cadastro de Mensagem Fixa"},
    {81, "81-Tarifa reapresentação automática título"},
    {82, "82-Tarifa registro título déb. Automático"},
    {83, "83-Tarifa Rateio de Crédito"},
    {84, "84-Emissão papeleta sem valor"},
    {85, "85-Sem uso"},
    {86, "86-Cadastro de reembolso de diferença"},
    {87, "87-Relatório fluxo de pagto"},
    {88, "88-Emissão Extrato mov. carteira"},
    {89, "89-Mensagem campo local de pagto"},
    {90, "90-Emissão Boleto Bancário Cortesia"},
    {91, "91-Cobrança (Tarifa) Postagem"},
    {92, "92-Reembolso de diferença"},
    {93, "93-Tarifa agregada"},
    {94, "94-Remessa pagto - Banco"},
    {95, "95-Remessa pagto - Agência"},
    {96, "96-Fora de uso"},
    {97, "97-Papeleta padrão avulsa"},
    {107, "107-Extrato de protesto"},
    {110, "110-Tarifa reg/pagto Bradesco Expresso"},
};

const Texto DesagendamentoDebito[] = {
    {81, "81-Tentativas esgotadas, baixado"},
    {82, "82-Tentativas esgotadas, pendente"},
    {83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {84, "84-Cancelado pelo sacado e baixado, conforme negociação"},
};

const Texto CepIrregular[] = {{48, "48-CEP invalido"}};

const Texto Liquidado[] = {
    {0, "00-Titulo pago com dinheiro"},
    {15, "15-Titulo pago com cheque"},
    {42, "42-Rateio nao efetuado"},
};

const Texto LiquidadoCartorio[] = {
    {0, "00-Pago com dinheiro"},
    {15, "15-Pago com cheque"},
};

const Texto OcorrenciasSacado[] = {
    {78, "78-Sacado alega que faturamento e indevido"},
    {116, "116-Sacado aceita/reconhece o faturamento"},
};

const Texto RegistroConfirmado[] = {
    {0, "00-Ocorrencia aceita"},
    {1, "01-Codigo do Banco invalido"},
    {4, "04-Codigo do movimento nao permitido para a carteira"},
    {15, "15-Caracteristicas da cobranca incompativeis"},
    {17, "17-Data de vencimento anterior a data de emissao"},
    {21, "21-Especie do Titulo invalido"},
    {24, "24-Data da emissao invalida"},
    {38, "38-Prazo para protesto invalido"},
    {39, "39-Pedido para protesto nao permitido para titulo"},
    {43, "43-Prazo para baixa e devolucao invalido"},
    {45, "45-Nome do Sacado invalido"},
    {46, "46-Tipo/num. de inscricao do Sacado invalidos"},
    {47, "47-Endereco do Sacado nao informado"},
    {48, "48-CEP invalido"},
    {50, "50-CEP referente a Banco correspondente"},
    {53, "53-No de inscricao do Sacador/avalista invalidos (CPF/CNPJ)"},
    {54, "54-Sacador/avalista nao informado"},
    {67, "67-Débito automático agendado"},
    {68, "68-Debito nao agendado - erro nos dados de remessa"},
    {69, "69-Debito nao agendado - Sacado nao consta no cadastro de autorizante"},
    {70, "70-Debito nao agendado - Cedente nao autorizado pelo Sacado"},
    {71, "71-Debito nao agendado - Cedente nao participa da modalidade de deb.automatico"},
    {72, "72-Debito nao agendado - Codigo de moeda diferente de R$"},
    {73, "73-Debito nao agendado - Data de vencimento invalida"},
    {75, "75-Debito nao agendado - Tipo do numero de inscricao do sacado debitado invalido"},
    {86, "86-Seu numero do documento invalido"},
    {89, "89-Email sacado nao enviado - Titulo com debito automatico"},
    {90, "90-Email sacado nao enviado - Titulo com cobranca sem registro"},
};

const Texto RegistroRecusado[] = {
    {2, "02-Codigo do registro detalhe invalido"},
    {3, "03-Codigo da ocorrencia invalida"},
    {4, "04-Codigo de ocorrencia nao permitida para a carteira"},
    {5, "05-Codigo de ocorrencia nao numerico"},
    {7, "Agencia/conta/Digito invalido"},
    {8, "Nosso numero invalido"},
    {9, "Nosso numero duplicado"},
    {10, "Carteira invalida"},
    {13, "Identificacao da emissao do bloqueto invalida"},
    {16, "Data de vencimento invalida"},
    {18, "Vencimento fora do prazo de operacao"},
    {20, "Valor do Titulo invalido"},
    {21, "Especie do Titulo invalida"},
    {22, "Especie nao permitida para a carteira"},
    {24, "Data de emissao invalida"},
    {28, "Codigo do desconto invalido"},
    {38, "Prazo para protesto invalido"},
    {44, "Agencia Cedente nao prevista"},
    {45, "Nome do sacado nao informado"},
    {46, "Tipo/numero de inscricao do sacado invalidos"},
    {47, "Endereco do sacado nao informado"},
    {48, "CEP Invalido"},
    {50, "CEP irregular - Banco Correspondente"},
    {63, "Entrada para titulo ja cadastrado"},
    {65, "Limite excedido"},
    {66, "Numero autorizacao inexistente"},
    {68, "Debito nao agendado - erro nos dados de remessa"},
    {69, "Debito nao agendado - Sacado nao consta no cadastro de autorizante"},
    {70, "Debito nao agendado - Cedente nao autorizado pelo Sacado"},
    {71, "Debito nao agendado - Cedente nao participa do debito Automatico"},
    {72, "Debito nao agendado - Codigo de moeda diferente de R$"},
    {73, "Debito nao agendado - Data de vencimento invalida"},
    {74, "Debito nao agendado - Conforme seu pedido, Titulo nao registrado"},
    {75, "Debito nao agendado - Tipo de numero de inscricao do debitado invalido"},
};

template <size_t N>
const char* Procurar(const Texto (&tabela)[N], int codigo)
{
    for (const auto& [c, texto] : tabela)
        if (c == codigo)
            return texto;
    return nullptr;
}

const char* TextoMotivo(TVorqTipoOcorrencia tipo, int codigo)
{
    switch (tipo) {
    case toRetornoAlteracaoOutrosDadosRejeitada: return Procurar(AlteracaoRejeitada, codigo);
    case toRetornoBaixadoInstAgencia: return Procurar(BaixadoInstAgencia, codigo);
    case toRetornoBaixadoViaArquivo: return Procurar(BaixadoViaArquivo, codigo);
    case toRetornoBaixaRejeitada: return Procurar(BaixaRejeitada, codigo);
    case toRetornoComandoRecusado: return Procurar(ComandoRecusado, codigo);
    case toRetornoDebitoTarifas: return Procurar(DebitoTarifas, codigo);
    case toRetornoDesagendamentoDebitoAutomatico: return Procurar(DesagendamentoDebito, codigo);
    case toRetornoEntradaRejeitaCEPIrregular: return Procurar(CepIrregular, codigo);
    case toRetornoLiquidado: return Procurar(Liquidado, codigo);
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoLiquidadoEmCartorio: return Procurar(LiquidadoCartorio, codigo);
    case toRetornoOcorrenciasDoSacado: return Procurar(OcorrenciasSacado, codigo);
    case toRetornoRegistroConfirmado: return Procurar(RegistroConfirmado, codigo);
    case toRetornoRegistroRecusado: return Procurar(RegistroRecusado, codigo);
    default: return nullptr;
    }
}

QString DoisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo)
{
    if (codigo == 99)
        return toRetornoRegistroRecusado;
    for (const Ocorrencia& o : Ocorrencias)
        if (o.codigo == codigo)
            return o.tipo;
    return toRetornoOutrasOcorrencias;
}

QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo)
{
    for (const Ocorrencia& o : Ocorrencias)
        if (o.tipo == tipo)
            return DoisDigitos(o.codigo);
    return QStringLiteral("01");
}

QString DescricaoCodigo(const QString& codigo)
{
    bool ok = false;
    const int n = codigo.toInt(&ok);
    const char* t = ok ? Procurar(Descricoes, n) : nullptr;
    return t ? QString::fromUtf8(t) : QString();
}

QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo)
{
    if (const char* t = TextoMotivo(tipo, codigo))
        return QString::fromUtf8(t);
    // Two digits: the first two of a longer number.
    return QString::number(codigo).rightJustified(2, QLatin1Char('0')).left(2) + QStringLiteral(" - Outros Motivos");
}

QString CodigoInstrucao(TVorqTipoOcorrencia tipo)
{
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

QString CodigoEspecie(const QString& especie)
{
    static const std::pair<const char*, const char*> tabela[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"},
    };
    const QString e = especie.trimmed();
    for (const auto& [sigla, codigo] : tabela)
        if (e == QLatin1String(sigla))
            return QLatin1String(codigo);
    return especie;
}

} // namespace vorq::bic
