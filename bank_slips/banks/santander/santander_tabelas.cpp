// Santander's return occurrences and rejection reasons, as the bank's manual lists them.
#include "bank_slips/banks/santander/santander_tabelas.h"

namespace vorq::santander {

namespace {

struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo;
    const char* descricao;
};

// Rows whose meaning differs between the two layouts. The DDA occurrences are 51-53 in the
// CNAB 240 return and 35-37 in the CNAB 400 one, both ways.
const Ocorrencia Proprias240[] = {
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liq. Após Baixa/Liq.Tít. não Registrado"},
    {24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório/Manutenção em Carteira"},
    {25, toRetornoProtestado, "25-Protestado e Baixado"},
    {26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido Pelo Sacado"},
    {52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA Não Reconhecido Pelo Sacado"},
    {53, toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado Pela CIP"},
};
const Ocorrencia Proprias400[] = {
    {17, toRetornoLiquidadoEmCartorio, "17-Liquidado em Cartório"},
    {24, toRetornoCustasCartorio, "24-Custas de Cartório"},
    {25, toRetornoRecebimentoInstrucaoProtestar, "25-Protestar Título"},
    {26, toRetornoRecebimentoInstrucaoSustarProtesto, "26-Sustar Protesto"},
    {35, toRetornoTituloDDAReconhecidoPagador, "35-Título DDA Reconhecido Pelo Sacado"},
    {36, toRetornoTituloDDANaoReconhecidoPagador, "36-Título DDA Não Reconhecido Pelo Sacado"},
    {37, toRetornoTituloDDARecusadoCIP, "37-Título DDA Recusado Pela CIP"},
};
const Ocorrencia Comuns[] = {
    {1, toRetornoTituloNaoExiste, "01-Título Não Existe"},
    {2, toRetornoRegistroConfirmado, "02-Entrada Tít.Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Tít.Rejeitada"},
    {4, toRetornoTransferenciaCarteiraEntrada, "04-Transf. de Carteira/Entrada"},
    {5, toRetornoTransferenciaCarteiraBaixa, "05-Transf. de Carteira/Baixa"},
    {6, toRetornoLiquidado, "06-Liquidação"},
    {7, toRetornoLiquidadoPorConta, "07-Liquidação por Conta"},
    {8, toRetornoLiquidadoSaldoRestante, "08-Liquidação por Saldo"},
    {9, toRetornoBaixaAutomatica, "09-Baixa Automática"},
    {10, toRetornoBaixadoInstAgencia, "10-Tít.Baix.Conf.Instrução"},
    {11, toRetornoTituloEmSer, "11-Em Ser"},
    {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14-Prorrogação de Vencimento"},
    {15, toRetornoProtestado, "15-Confirmação de Protesto"},
    {16, toRetornoTituloJaBaixado, "16-Tít.Já Baixado/Liquidado"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-Recebimento da Instrução Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Recebimento da Instrução Não Protestar"},
    {21, toRetornoEncaminhadoACartorio, "21-Tít. Enviado a Cartório"},
    {22, toRetornoRetiradoDeCartorio, "22-Tít. Retirado de Cartório"},
    {23, toRetornoEntradaEmCartorio, "23-Remessa a Cartório"},
    {27, toRetornoAlteracaoUsoCedente, "27-Confirmação alt.de outros dados"},
    {28, toRetornoDebitoTarifas, "28-Débito de tarifas e custas"},
    {29, toRetornoOcorrenciasDoSacado, "29-Ocorrência do sacado"},
    {30, toRetornoAlteracaoDadosRejeitados, "30-Alteração de dados rejeitada"},
    {32, toRetornoIOFInvalido, "32-Código IOF Inválido"},
    {38, toRetornoRecebimentoInstrucaoNaoProtestar, "38-Recebimento da Instrução Não Protestar"},
};

template <size_t N>
const Ocorrencia* PorCodigo(const Ocorrencia (&tabela)[N], int codigo)
{
    for (const auto& o : tabela)
        if (o.codigo == codigo)
            return &o;
    return nullptr;
}
template <size_t N>
const Ocorrencia* PorTipo(const Ocorrencia (&tabela)[N], TVorqTipoOcorrencia tipo)
{
    for (const auto& o : tabela)
        if (o.tipo == tipo)
            return &o;
    return nullptr;
}

const Ocorrencia* PropriaPorCodigo(TVorqLayoutRemessa layout, int codigo)
{
    return layout == c240 ? PorCodigo(Proprias240, codigo) : PorCodigo(Proprias400, codigo);
}

QString DoisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Each text starts with its reason number in three digits.
const char* const Motivos[] = {
    "001-NOSSO NUMERO NAO NUMERICO",
    "002-VALOR DO ABATIMENTO NAO NUMERICO",
    "003-DATA VENCIMENTO NAO NUMERICA",
    "004-CONTA COBRANCA NAO NUMERICA",
    "005-CODIGO DA CARTEIRA NAO NUMERICO",
    "006-CODIGO DA CARTEIRA INVALIDO",
    "007-ESPECIE DO DOCUMENTO INVALIDA",
    "008-UNIDADE DE VALOR NAO NUMERICA",
    "009-UNIDADE DE VALOR INVALIDA",
    "010-CODIGO PRIMEIRA INSTRUCAO NAO NUMERICA",
    "011-CODIGO SEGUNDA INSTRUCAO NAO NUMERICA",
    "012-VALOR DO TITULO EM OUTRA UNIDADE",
    "013-VALOR DO TITULO NAO NUMERICO",
    "014-VALOR DE MORA NAO NUMERICO",
    "015-DATA EMISSAO NÃO NUMERICA",
    "016-DATA DE VENCIMENTO INVALIDA",
    "017-CODIGO DA AGENCIA COBRADORA NAO NUMERICA",
    "018-VALOR DO IOC NAO NUMERICO",
    "019-NUMERO DO CEP NAO NUMERICO",
    "020-TIPO INSCRICAO NAO NUMERICO",
    "021-NUMERO DO CGC OU CPF NAO NUMERICO",
    "022-CODIGO OCORRENCIA INVALIDO",
    "024-TOTAL PARCELA NAO NUMERICO",
    "025-VALOR DESCONTO NAO NUMERICO",
    "026-CODIGO BANCO COBRADOR INVALIDO",
    "027-NUMERO PARCELAS CARNE NAO NUMERICO",
    "028-NUMERO PARCELAS CARNE ZERADO",
    "029-VALOR DE MORA INVALIDO",
    "030-DT VENC MENOR DE 15 DIAS DA DT PROCES",
    "039-PERFIL NAO ACEITA TITULO EM BCO CORRESP",
    "041-AGENCIA COBRADORA NAO ENCONTRADA",
    "042-CONTA COBRANCA INVALIDA",
    "043-NAO BAIXAR,  COMPL. INFORMADO INVALIDO",
    "044-NAO PROTESTAR, COMPL. INFORMADO INVALIDO",
    "045-QTD DE DIAS DE BAIXA NAO PREENCHIDO",
    "046-QTD DE DIAS PROTESTO NAO PREENCHIDO",
    "047-TOT PARC. INF. NAO BATE C/ QTD PARC GER",
    "048-CARNE COM PARCELAS COM ERRO",
    "049-SEU NUMERO NAO CONFERE COM O CARNE",
    "051-TITULO NAO ENCONTRADO",
    "052-OCOR.  NAO ACATADA, TITULO  LIQUIDADO",
    "053-OCOR. NAO ACATADA, TITULO BAIXADO",
    "054-TITULO COM ORDEM DE PROTESTO JA EMITIDA",
    "055-OCOR. NAO ACATADA, TITULO JA PROTESTADO",
    "056-OCOR. NAO ACATADA, TIT. NAO VENCIDO",
    "057-CEP DO SACADO INCORRETO",
    "058-CGC/CPF INCORRETO",
    "059-INSTRUCAO ACEITA SO P/ COBRANCA SIMPLES",
    "060-ESPECIE DOCUMENTO NAO PROTESTAVEL",
    "061-CEDENTE SEM CARTA DE PROTESTO",
    "062-SACADO NAO PROTESTAVEL",
    "063-CEP NAO ENCONTRADO NA TABELA DE PRACAS",
    "064-TIPO DE COBRANCA NAO PERMITE PROTESTO",
    "065-PEDIDO SUSTACAO JA SOLICITADO",
    "066-SUSTACAO PROTESTO FORA DE PRAZO",
    "067-CLIENTE NAO TRANSMITE REG. DE OCORRENCIA",
    "068-TIPO DE VENCIMENTO INVALIDO",
    "069-PRODUTO DIFERENTE DE COBRANCA SIMPLES",
    "070-DATA PRORROGACAO MENOR QUE DATA VENCTO",
    "071-DATA ANTECIPACAO MAIOR QUE DATA VENCTO",
    "072-DATA DOCUMENTO SUPERIOR A DATA INSTRUCAO",
    "073-ABATIMENTO MAIOR/IGUAL AO VALOR TITULO",
    "074-PRIM. DESCONTO MAIOR/IGUAL VALOR TITULO",
    "075-SEG. DESCONTO MAIOR/IGUAL VALOR TITULO",
    "076-TERC. DESCONTO MAIOR/IGUAL VALOR TITULO",
    "077-DESC. POR ANTEC. MAIOR/IGUAL VLR TITULO",
    "078-NAO EXISTE ABATIMENTO P/ CANCELAR",
    "079-NAO EXISTE PRIM. DESCONTO P/ CANCELAR",
    "080-NAO EXISTE SEG. DESCONTO P/ CANCELAR",
    "081-NAO EXISTE TERC. DESCONTO P/ CANCELAR",
    "082-NAO EXISTE DESC. POR ANTEC. P/ CANCELAR",
    "084-JA EXISTE SEGUNDO DESCONTO",
    "085-JA EXISTE TERCEIRO DESCONTO",
    "086-DATA SEGUNDO DESCONTO INVALIDA",
    "087-DATA TERCEIRO DESCONTO INVALIDA",
    "089-DATA MULTA MENOR/IGUAL QUE VENCIMENTO",
    "090-JA EXISTE DESCONTO POR DIA ANTECIPACAO",
    "091-JA EXISTE CONCESSAO DE DESCONTO",
    "092-NOSSO NUMERO JA CADASTRADO",
    "093-VALOR DO TITULO NAO INFORMADO",
    "094-VALOR TIT. EM OUTRA MOEDA NAO INFORMADO",
    "095-PERFIL NAO ACEITA VALOR TITULO ZERADO",
    "096-ESPECIE DOCTO NAO PERMITE PROTESTO",
    "097-ESPECIE DOCTO NAO PERMITE IOC ZERADO",
    "098-DATA EMISSAO INVALIDA",
    "099-REGISTRO DUPLICADO NO MOVIMENTO DIÁRIO",
    "100-DATA EMISSAO MAIOR QUE A DATA VENCIMENTO",
    "101-NOME DO SACADO NÃO INFORMADO",
    "102-ENDERECO DO SACADO NÃO INFORMADO",
    "103-MUNICIPIO DO SACADO NAO INFORMADO",
    "104-UNIDADE DA FEDERACAO NAO INFORMADA",
    "105-TIPO INSCRICAO NÃO EXISTE",
    "106-CGC/CPF NAO INFORMADO",
    "107-UNIDADE DA FEDERACAO INCORRETA",
    "108-DIGITO CGC/CPF INCORRETO",
    "109-VALOR MORA TEM QUE SER ZERO (TIT = ZERO)",
    "110-DATA PRIMEIRO DESCONTO INVALIDA",
    "111-DATA  DESCONTO NAO NUMERICA",
    "112-VALOR DESCONTO NAO INFORMADO",
    "113-VALOR DESCONTO INVALIDO",
    "114-VALOR ABATIMENTO NAO INFORMADO",
    "115-VALOR ABATIMENTO MAIOR VALOR TITULO",
    "116-DATA MULTA NAO NUMERICA",
    "117-VALOR DESCONTO MAIOR VALOR TITULO",
    "118-DATA MULTA NAO INFORMADA",
    "119-DATA MULTA MAIOR QUE DATA DE VENCIMENTO",
    "120-PERCENTUAL MULTA NAO NUMERICO",
    "121-PERCENTUAL MULTA NAO INFORMADO",
    "122-VALOR IOF MAIOR QUE VALOR TITULO",
    "123-CEP DO SACADO NAO NUMERICO",
    "124-CEP SACADO NAO ENCONTRADO",
    "126-CODIGO P. BAIXA / DEVOL. INVALIDO",
    "127-CODIGO P. BAIXA / DEVOL. NAO NUMERICA",
    "128-CODIGO PROTESTO INVALIDO",
    "129-ESPEC DE DOCUMENTO NAO NUMERICA",
    "130-FORMA DE CADASTRAMENTO NAO NUMERICA",
    "131-FORMA DE CADASTRAMENTO INVALIDA",
    "132-FORMA CADAST. 2 INVALIDA PARA CARTEIRA 3",
    "133-FORMA CADAST. 2 INVALIDA PARA CARTEIRA 4",
    "134-CODIGO DO MOV. REMESSA NAO NUMERICO",
    "135-CODIGO DO MOV. REMESSA INVALIDO",
    "136-CODIGO BCO NA COMPENSACAO NAO NUMERICO",
    "138-NUM. LOTE REMESSA(DETALHE) NAO NUMERICO",
    "140-COD. SEQUEC.DO REG. DETALHE INVALIDO",
    "141-NUM. SEQ. REG. DO LOTE NAO NUMERICO",
    "142-NUM.AG.CEDENTE/DIG.NAO NUMERICO",
    "144-TIPO DE DOCUMENTO NAO NUMERICO",
    "145-TIPO DE DOCUMENTO INVALIDO",
    "146-CODIGO P. PROTESTO NAO NUMERICO",
    "147-QTDE DE DIAS P. PROTESTO INVALIDO",
    "148-QTDE DE DIAS P. PROTESTO NAO NUMERICO",
    "149-CODIGO DE MORA INVALIDO",
    "150-CODIGO DE MORA NAO NUMERICO",
    "151-VL.MORA IGUAL A ZEROS P. COD.MORA 1",
    "152-VL. TAXA MORA IGUAL A ZEROS P.COD MORA 2",
    "154-VL. MORA NAO NUMERICO P. COD MORA 2",
    "155-VL. MORA INVALIDO P. COD.MORA 4",
    "156-QTDE DIAS P.BAIXA/DEVOL. NAO NUMERICO",
    "157-QTDE DIAS BAIXA/DEV. INVALIDO P. COD. 1",
    "158-QTDE DIAS BAIXA/DEV. INVALIDO P.COD. 2",
    "160-BAIRRO DO SACADO NAO INFORMADO",
    "161-TIPO INSC.CPF/CGC SACADOR/AVAL.NAO NUM.",
    "162-INDICADOR DE CARNE NAO NUMERICO",
    "163-NUM. TOTAL DE PARC.CARNE NAO NUMERICO",
    "164-NUMERO DO PLANO NAO NUMERICO",
    "165-INDICADOR DE PARCELAS CARNE INVALIDO",
    "166-N.SEQ. PARCELA INV.P.INDIC. MAIOR 0",
    "167-N. SEQ.PARCELA INV.P.INDIC.DIF.ZEROS",
    "168-N.TOT.PARC.INV.P.INDIC. MAIOR ZEROS",
    "169-NUM.TOT.PARC.INV.P.INDIC.DIFER.ZEROS",
    "170-FORMA DE CADASTRAMENTO 2 INV.P.CART.5",
    "199-TIPO INSC.CGC/CPF SACADOR.AVAL.INVAL.",
    "200-NUM.INSC.(CGC)SACADOR/AVAL.NAO NUMERICO",
    "201-ALT. DO CONTR. PARTICIPANTE INVALIDO",
    "202-ALT. DO SEU NUMERO INVALIDA",
    "218-BCO COMPENSACAO NAO NUMERICO (D3Q)",
    "219-BCO COMPENSACAO INVALIDO (D3Q)",
    "220-NUM. DO LOTE REMESSA NAO NUMERICO(D3Q)",
    "221-NUM. SEQ. REG. NO LOTE (D3Q)",
    "222-TIPO INSC.SACADO NAO NUMERICO (D3Q)",
    "223-TIPO INSC.SACADO INVALIDO (D3Q)",
    "224-NUM.INSC.SACADO NAO NUMERICO (D3Q)",
    "225-NUM.INSC.SAC.INV.P.TIPO INSC.0 E 9(D3Q)",
    "226-NUM.BCO COMPENSACAO NAO NUMERICO (D3R)",
    "228-NUM. LOTE REMESSA NAO NUMERICO (D3R)",
    "229-NUM. SEQ. REG. LOTE NAO NUMERICO (D3R)",
    "246-COD.BCO COMPENSACAO NAO NUMERICO (D3S)",
    "247-COD. BANCO COMPENSACAO INVALIDO (D3S)",
    "248-NUM.LOTE REMESSA NAO NUMERICO (D3S)",
    "249-NUM.SEQ.DO REG.LOTE NAO NUMERICO (D3S)",
    "250-NUM.IDENT.DE IMPRESSAO NAO NUMERICO(D3S)",
    "251-NUM.IDENT.DE IMPRESSAO INVALIDO (D3S)",
    "252-NUM.LINHA IMPRESSA NAO NUMERICO(D3S)",
    "253-COD.MSG. P.REC. SAC. NAO NUMERICO (D3S)",
    "254-COD.MSG.P.REC.SACADO INVALIDO(D3S)",
    "258-VL.MORA NAO NUMERICO P.COD=4(D3P)",
    "259-CAD.TXPERM.SK.INV.P.COD.MORA=4(D3P)",
    "260-VL.TIT(REAL).INV.P.COD.MORA = 1(DEP)",
    "261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"
};

} // namespace

TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo)
{
    if (const Ocorrencia* o = PropriaPorCodigo(layout, codigo))
        return o->tipo;
    if (const Ocorrencia* o = PorCodigo(Comuns, codigo))
        return o->tipo;
    return toRetornoOutrasOcorrencias;
}

QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const Ocorrencia* o = layout == c240 ? PorTipo(Proprias240, tipo) : PorTipo(Proprias400, tipo);
    if (!o)
        o = PorTipo(Comuns, tipo);
    return o ? DoisDigitos(o->codigo) : QStringLiteral("02");
}

QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout)
{
    const int codigo = TipoOCorrenciaToCod(tipo, layout).toInt();
    if (const Ocorrencia* o = PropriaPorCodigo(layout, codigo))
        return QString::fromUtf8(o->descricao);
    if (const Ocorrencia* o = PorCodigo(Comuns, codigo))
        return QString::fromUtf8(o->descricao);
    return {};
}

QString CodMotivoRejeicaoToDescricao(int codigo)
{
    const QString prefixo = QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0'));
    if (codigo > 0 && codigo < 1000)
        for (const char* m : Motivos)
            if (QLatin1String(m, 3) == prefixo)
                return QString::fromUtf8(m);
    return prefixo + QStringLiteral(" - Outros Motivos");
}

} // namespace vorq::santander
