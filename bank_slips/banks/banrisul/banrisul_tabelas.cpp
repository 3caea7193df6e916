// Banrisul's occurrence and reason tables. The CNAB 240 texts join code and words with an en
// dash; in the CNAB 400 texts only codes 02 and 03 do.
#include "bank_slips/banks/banrisul/banrisul_tabelas.h"

namespace vorq::banrisul {

namespace {

struct Comum {
    int codigo;
    TVorqTipoOcorrencia tipo;
    const char* texto240;
    const char* texto400;
};
struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo;
    const char* texto;
};
struct Motivo {
    int codigo;
    const char* texto;
};

const Comum Comuns[] = {
    {2, toRetornoRegistroConfirmado, "02–Entrada Confirmada", "02–Confirmação de entrada"},
    {3, toRetornoRegistroRecusado, "03–Entrada Rejeitada", "03–Entrada Rejeitada"},
    {6, toRetornoLiquidado, "06–Liquidação", "06-Liquidação Normal"},
    {12, toRetornoAbatimentoConcedido, "12–Confirmação Recebimento Instrução de Abatimento", "12-Concessão de Abatimento"},
    {13, toRetornoAbatimentoCancelado, "13–Confirmação Recebimento Instrução de Cancelamento Abatimento",
     "13-Cancelamento de Abatimento"},
    {14, toRetornoVencimentoAlterado, "14–Confirmação Recebimento Instrução Alteração de Vencimento",
     "14-Vencimento Alterado"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19–Confirmação Recebimento Instrução de Protesto",
     "19-Confirmação de Instrução Protesto"},
    {20, toRetornoInstrucaoCancelada, "20–Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto",
     "20-Confirmação de Instrução para Sustar Protesto"},
    {23, toRetornoEntradaEmCartorio, "23–Remessa a Cartório", "23-Confirmação da Entrada em Cartório"},
};

const Ocorrencia So240[] = {
    {4, toRetornoTransferenciaCarteira, "04–Reembolso e Transf. ou Transf. de Carteira"},
    {5, toRetornoReembolsoDevolucaoDescontoVendor, "05–Reembolso e Devolucao Desconto e Vendor"},
    {9, toRetornoBaixado, "09–Baixa"},
    {11, toRetornoTituloEmSer, "11–Títulos em Carteira (em ser)"},
    {15, toRetornoProtestoImediatoFalencia, "15–Confirmação de Protesto Imediato por Falencia"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17–Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {24, toRetornoReservado, "24–Reservado"},
    {25, toRetornoBaixaPorProtesto, "25–Protestado e Baixado"},
    {26, toRetornoInstrucaoRejeitada, "26–Instrução Rejeitada"},
    {27, toRetornoDadosAlterados, "27–Confirmação do Pedido de Alteração de Outros Dados"},
    {28, toRetornoDebitoTarifas, "28–Débito de Tarifas/Custo"},
    {30, toRetornoAlteracaoDadosRejeitados, "30–Alteração de Dados Rejeitada"},
};

const Ocorrencia So400[] = {
    {4, toRetornoBaixaLiquidadoEdital, "04-Baixa de Título Liquidado por Edital"},
    {7, toRetornoLiquidadoParcialmente, "07-Liquidação Parcial"},
    {8, toRetornoLiquidadoSaldoRestante, "08-Baixa por Pagamento, Liquidação pelo Saldo"},
    {10, toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instruções"},
    {15, toRetornoLiquidadoEmCartorio, "15-Pagamento em Cartório"},
    {16, toRetornoDadosAlterados, "16-Alteração de Dados"},
    {18, toRetornoAlteracaoInstrucao, "18-Alteração de Instruções"},
    {21, toRetornoAguardandoAutorizacaoProtestoEdital, "21-Aguardando Autorização para Protesto por Edital"},
    {22, toRetornoProtestoSustado, "22-Protesto Sustado por Alteração de Vencimento e Prazo de Cartório"},
    {25, toRetornoBaixadoPorDevolucao, "25-Devolução, Liquidado Anteriormente"},
    {26, toRetornoDevolvidoPeloCartorio, "26-Devolvido pelo Cartório - Erro de Informação"},
    {30, toRetornoCobrancaCreditar, "30-Cobrança a Creditar"},
    {31, toRetornoTransitoPagoCartorio, "31-Título em Trânsito pago em Cartório"},
    {32, toRetornoReembolsoTransferenciaDescontoVendor,
     "32-Reembolso e Transferência Desconto e Vendor ou Carteira em Garantia"},
    {33, toRetornoReembolsoDevolucaoDescontoVendor, "33-Reembolso e Devolução Desconto e Vendor"},
    {34, toRetornoReembolsoNaoEfetuado, "34-Reembolso não Efetuado por Falta de Saldo"},
    {40, toRetornoBaixaPorProtesto, "40-Baixa de Títulos Protestados"},
    {41, toRetornoDespesasProtesto, "41-Despesas de Aponte"},
    {42, toRetornoRecebimentoInstrucaoAlterarDados, "42-Alteração de Título"},
    {43, toRetornoRelacaoDeTitulos, "43-Relação de Títulos"},
    {44, toRetornoDebitoMensalTarifasManutencaoTitulosVencidos, "44-Manutenção Mensal"},
    {45, toRetornoSustacaoEnvioCartorio, "45-Sustação de Cartório e Envio de Título a Cartório"},
    {46, toRetornoDebitoTarifas, "46-Fornecimento de Formulário Pré-Impresso"},
    {47, toRetornoPagadorDDA, "47-Confirmação de Entrada-Pagador DDA"},
    {68, toRetornoAcertoDadosRateioCredito, "68-Acerto dos Dados do Rateio de Crédito"},
    {69, toRetornoCancelamentoDadosRateio, "69-Cancelamento dos Dados do Rateio"},
};

template <class Tabela>
const Ocorrencia* PorCodigo(const Tabela& t, int codigo)
{
    for (const auto& o : t)
        if (o.codigo == codigo)
            return &o;
    return nullptr;
}
template <class Tabela>
const Ocorrencia* PorTipo(const Tabela& t, TVorqTipoOcorrencia tipo)
{
    for (const auto& o : t)
        if (o.tipo == tipo)
            return &o;
    return nullptr;
}
const Comum* ComumPorCodigo(int codigo)
{
    for (const auto& o : Comuns)
        if (o.codigo == codigo)
            return &o;
    return nullptr;
}
const Comum* ComumPorTipo(TVorqTipoOcorrencia tipo)
{
    for (const auto& o : Comuns)
        if (o.tipo == tipo)
            return &o;
    return nullptr;
}

QString DoisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

const Motivo Recusados[] = {
    {1, "01-Código do Banco inválido"},
    {2, "02-Agencia/Conta/Numero de controle - Invalido cobranca partilhada"},
    {4, "04-Código do movimento nao permitido para a carteira"},
    {5, "05-Código do movimento inválido"},
    {8, "08-Nosso Número inválido"},
    {9, "09-Nosso Número duplicado"},
    {10, "10-Carteira inválida"},
    {15, "15-Características da cobrança incompatíveis - Analisar motivos(*)"},
    {16, "16-Data de vencimento inválida - Analisar motivos(*)"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {20, "20-Valor do título inválido (não numérico)"},
    {21, "21-Espécie de título inválida (arquivo de registro)"},
    {23, "23-Aceite inválido - verifica conteúdo válido"},
    {24, "24-Data de emissão inválida - verifica se a data é numérica e se está no formato válido"},
    {25, "25-Data de emissão posterior à data de processamento"},
    {26, "26-Código de juros de mora inválido"},
    {27, "27-Valor/Taxa de juros de mora inválido"},
    {28, "28-Código de desconto inválido"},
    {29, "29-Valor do desconto maior ou igual ao valor do título"},
    {30, "30-Desconto a conceder não confere - Analisar motivos(*)"},
    {32, "32-Valor de IOF inválido - Analisar motivos(*)"},
    {33, "33-Valor do abatimento inválido - Analisar motivos(*)"},
    {34, "34-Valor do abatimento maior ou igual ao valor do título"},
    {37, "37-Código para protesto inválido - rejeita o título se o campo for diferente de branco,0,1 ou 3"},
    {38, "38-Prazo para protesto inválido - se o código for 1 verifica se o campo é numérico"},
    {39, "39-Pedido de protesto não permitido para o título - não permite protesto para as carteiras R,S,N e X"},
    {40, "40-Título com ordem de protesto emitida (para retorno de alteração)"},
    {41, "41-Pedido de cancelamento/sustação de protesto inválido"},
    {42, "42-Código para baixa/devolução ou instrução inválido - verifica se o código é branco,0,1 ou 2"},
    {43, "43-Prazo para baixa/devolução inválido - se o código é 1 verifica se o campo prazo é numérico"},
    {44, "44-Código da moeda inválido"},
    {45, "45-Nome do Pagador inválido ou alteração do Pagador não permitida"},
    {46, "46-Tipo/número de inscrição do Pagador inválido"},
    {47, "47-Endereço não informado ou alteração de endereço não permitida"},
    {48, "48-CEP inválido ou alteração de CEP não permitida"},
    {49, "49-CEP sem praça de cobrança ou alteração de cidade não permitida"},
    {50, "50-CEP referente a um Banco correspondente"},
    {52, "52-UF inválida ou alteração de UF não permitida"},
    {53, "53-Tipo/número de inscrição do Sacador/Avalista inválido"},
    {54, "54-Sacador/Avalista não informado - para a espécie AD o nome do Sacador é obrigatório"},
    {57, "57-Código da multa inválido"},
    {58, "58-Data da multa inválida"},
    {59, "59-Valor/Percentual da multa inválido"},
    {60, "60-Movimento para título não cadastrado - alteração ou devolução"},
    {62, "62-Tipo de impressão inválido - Segmento 3S - Analisar motivos(*)"},
    {63, "63-Entrada de título já cadastrado"},
    {79, "79-Data de juros de mora inválido - valida data ou prazo na instrução de juros"},
    {80, "80-Data do documento inválida - valida data ou prazo da instrução de desconto"},
    {81, "81-CEP inválido do Sacador"},
    {83, "83-Tipo/número de inscrição do Sacador inválido"},
    {84, "84-Sacador não informado"},
    {86, "86-Seu número inválido (para retorno de alteração)"},
};

const Motivo Baixados[] = {
    {9, "Comandado Banco"},
    {10, "Comandado cliente Arquivo"},
    {11, "Comandado cliente On-Line"},
    {12, "Decurso prazo - cliente"},
};

const Motivo Tarifas[] = {
    {1, "Tarifa de extrato de posição"},
    {2, "Tarifa de manutenção de título vencido"},
    {3, "Tarifa de sustação e envio para cartório"},
    {4, "Tarifa de protesto"},
    {5, "Tarifa de outras instruções"},
    {6, "Tarifa de outras ocorrências(Registro/Liquidação)"},
    {7, "Tarifa de envio de duplicata ao sacado"},
    {8, "Custas de protesto"},
    {9, "Custas de Sustação de Protesto"},
    {10, "Custas do cartório distribuidor"},
    {11, "Reservado"},
};

const Motivo Liquidados[] = {
    {1, "Por saldo - Reservado"},
    {2, "Por conta (parcial)"},
    {3, "No próprio banco"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Por meio Eletrônico"},
    {7, "Reservado"},
    {8, "Em Cartório"},
};

const Motivo EmSer[] = {
    {70, "Título não selecionado por erro no CNPJ/CPF ou endereço"},
    {76, "Banco aguarda cópia autenticada do documento"},
    {77, "Título selecionado falta seu número"},
    {78, "Título rejeitado pelo cartório por estar irregular"},
    {79, "Título não selecionado - praça não atendida"},
    {80, "Cartório aguarda autorização para protestar por edital"},
    {90, "Protesto sustado por solicitação do cedente"},
    {91, "Protesto sustado por alteração no vencimento"},
    {92, "Aponte cobrado de título sustado"},
    {93, "Protesto sustado por alteração no prazo do protesto"},
    {95, "Entidade Pública"},
    {97, "Título em cartório"},
};

template <class Tabela>
const char* Procurar(const Tabela& t, int codigo)
{
    for (const auto& m : t)
        if (m.codigo == codigo)
            return m.texto;
    return nullptr;
}

} // namespace

TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo)
{
    if (const Ocorrencia* o = layout == c240 ? PorCodigo(So240, codigo) : PorCodigo(So400, codigo))
        return o->tipo;
    if (const Comum* c = ComumPorCodigo(codigo))
        return c->tipo;
    return toRetornoOutrasOcorrencias;
}

QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    if (const Ocorrencia* o = layout == c240 ? PorTipo(So240, tipo) : PorTipo(So400, tipo))
        return DoisDigitos(o->codigo);
    if (const Comum* c = ComumPorTipo(tipo))
        return DoisDigitos(c->codigo);
    return QStringLiteral("02");
}

QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const int codigo = TipoOCorrenciaToCod(tipo, layout).toInt();
    if (const Ocorrencia* o = layout == c240 ? PorCodigo(So240, codigo) : PorCodigo(So400, codigo))
        return QString::fromUtf8(o->texto);
    const Comum* c = ComumPorCodigo(codigo);
    return c ? QString::fromUtf8(layout == c240 ? c->texto240 : c->texto400) : QString();
}

QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, const QString& motivo)
{
    const QString m = motivo.trimmed();
    bool ok = false;
    int codigo = m.toInt(&ok);
    if (!ok || codigo < 0)
        codigo = 0;
    const char* texto = nullptr;
    switch (tipo) {
    case toRetornoBaixado:
        if (m == QLatin1String("AA"))
            return QStringLiteral("Baixa por pagamento");
        texto = Procurar(Baixados, codigo);
        break;
    case toRetornoDebitoTarifas:
        if (m == QLatin1String("AA"))
            return QStringLiteral("Tarifa de formulário Pré-Impresso");
        texto = Procurar(Tarifas, codigo);
        break;
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
        texto = Procurar(Liquidados, codigo);
        break;
    case toRetornoRegistroConfirmado:
        if (m == QLatin1String("A4"))
            return QStringLiteral("Sacado DDA");
        break;
    case toRetornoTituloEmSer:
        texto = Procurar(EmSer, codigo);
        break;
    case toRetornoRegistroRecusado:
        texto = Procurar(Recusados, codigo);
        break;
    default:
        break;
    }
    if (texto)
        return QString::fromUtf8(texto);
    return DoisDigitos(codigo) + QStringLiteral(" - Outros Motivos");
}

} // namespace vorq::banrisul
