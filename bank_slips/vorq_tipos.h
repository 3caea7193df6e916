#pragma once
// The slip component's enumerations and the occurrence vocabulary shared by every bank layout.
// Ordinals start at 0 in the order given: stored codes and bank tables rely on them.
#include <QString>

#include <cstdint>
#include <vector>

namespace vorq {

// Which bank layout the facade holds.
enum TVorqTipoCobranca {
    cobNenhum, cobBancoDoBrasil, cobSantander, cobCaixaEconomica, cobCaixaSicob, cobBradesco, cobItau,
    cobBancoMercantil, cobSicred, cobBancoob, cobBanrisul, cobBanestes, cobHSBC, cobBancoDoNordeste, cobBRB,
    cobBicBanco, cobBradescoSICOOB, cobBancoSafra, cobSafraBradesco, cobBancoCECRED, cobBancoDaAmazonia,
    cobBancoDoBrasilSICOOB
};
// Remittance and return file layout.
enum TVorqLayoutRemessa { c400, c240 };
// Who issues the printed slip.
enum TVorqResponEmissao { tbCliEmite, tbBancoEmite, tbBancoReemite, tbBancoNaoReemite };
// Title characteristic (portfolio kind of the operation).
enum TVorqCaracTitulo { tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor };
// Natural or legal person (pOutras only for payers).
enum TVorqPessoa { pFisica, pJuridica, pOutras };
// The beneficiary is always a natural or legal person.
using TVorqPessoaCedente = TVorqPessoa;
// Whether the payer accepted the title.
enum TVorqAceiteTitulo { atSim, atNao };
// How protest days are counted.
enum TVorqTipoDiasIntrucao { diCorridos, diUteis };
// A booklet leaf or a normal slip.
enum TVorqTipoImpressao { tipCarne, tipNormal };
// Beneficiary's portfolio kind.
enum TVorqTipoCarteira { tctSimples, tctRegistrada, tctEletronica };
// Who sends the slip to the payer.
enum TVorqCarteiraEnvio { tceCedente, tceBanco };
enum TVorqCodigoDesconto { cdSemDesconto, cdValorFixo };
enum TVorqCodigoJuros { cjValorDia, cjTaxaMensal, cjIsento };
enum TVorqCodigoMulta { cmValorFixo, cmPercentual };
enum TVorqCodigoNegativacao { cnNenhum, cnProtestarCorrido, cnProtestarUteis, cnNaoProtestar, cnNegativar, cnNaoNegativar };
enum TVorqTipoDesconto { tdNaoConcederDesconto, tdValorFixoAteDataInformada, tdPercentualAteDataInformada };
// Print layouts of the slip printer.
enum TVorqBolLayOut { lPadrao, lCarne, lFatura, lPadraoEntrega };
// Printer output: printer, PDF or HTML.
enum TVorqBoletoFCFiltro { fiNenhum, fiPDF, fiHTML };

// Remittance instructions (0..48) and return occurrences (49..258); every bank layout translates
// its own codes to and from these values. toTipoOcorrenciaNenhum (259) means none.
enum TVorqTipoOcorrencia : std::uint16_t {
    toRemessaRegistrar, toRemessaBaixar, toRemessaDebitarEmConta, toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento, toRemessaConcederDesconto, toRemessaCancelarDesconto, toRemessaAlterarVencimento,
    toRemessaAlterarVencimentoSustarProtesto, toRemessaProtestar, toRemessaSustarProtesto,
    toRemessaCancelarInstrucaoProtestoBaixa, toRemessaCancelarInstrucaoProtesto, toRemessaDispensarJuros,
    toRemessaAlterarNomeEnderecoSacado, toRemessaAlterarNumeroControle, toRemessaOutrasOcorrencias,
    toRemessaAlterarControleParticipante, toRemessaAlterarSeuNumero, toRemessaTransfCessaoCreditoIDProd10,
    toRemessaTransferenciaCarteira, toRemessaDevTransferenciaCarteira, toRemessaDesagendarDebitoAutomatico,
    toRemessaAcertarRateioCredito, toRemessaCancelarRateioCredito, toRemessaAlterarUsoEmpresa,
    toRemessaNaoProtestar, toRemessaProtestoFinsFalimentares, toRemessaBaixaporPagtoDiretoCedente,
    toRemessaCancelarInstrucao, toRemessaAlterarVencSustarProtesto, toRemessaCedenteDiscordaSacado,
    toRemessaCedenteSolicitaDispensaJuros, toRemessaOutrasAlteracoes, toRemessaAlterarModalidade,
    toRemessaAlterarExclusivoCliente, toRemessaNaoCobrarJurosMora, toRemessaCobrarJurosMora,
    toRemessaAlterarValorTitulo, toRemessaExcluirSacadorAvalista, toRemessaAlterarNumeroDiasProtesto,
    toRemessaAlterarPrazoProtesto, toRemessaAlterarPrazoDevolucao, toRemessaAlterarOutrosDados,
    toRemessaAlterarDadosEmissaoBloqueto, toRemessaAlterarProtestoDevolucao, toRemessaAlterarDevolucaoProtesto,
    toRemessaNegativacaoSerasa, toRemessaExcluirNegativacaoSerasa,
    toRetornoAbatimentoCancelado, toRetornoAbatimentoConcedido, toRetornoAcertoControleParticipante,
    toRetornoAcertoDadosRateioCredito, toRetornoAcertoDepositaria, toRetornoAguardandoAutorizacaoProtestoEdital,
    toRetornoAlegacaoDoSacado, toRetornoAlteracaoDadosBaixa, toRetornoAlteracaoDadosNovaEntrada,
    toRetornoAlteracaoDadosRejeitados, toRetornoAlteracaoDataEmissao, toRetornoAlteracaoEspecie,
    toRetornoAlteracaoInstrucao, toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada,
    toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada, toRetornoAlteracaoOutrosDadosRejeitada,
    toRetornoAlteracaoReemissaoBloquetoConfirmada, toRetornoAlteracaoSeuNumero, toRetornoAlteracaoUsoCedente,
    toRetornoAlterarDataDesconto, toRetornoAlterarPrazoLimiteRecebimento, toRetornoAlterarSacadorAvalista,
    toRetornoBaixaAutomatica, toRetornoBaixaCreditoCCAtravesSispag, toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp,
    toRetornoBaixado, toRetornoBaixadoFrancoPagamento, toRetornoBaixadoInstAgencia, toRetornoBaixadoPorDevolucao,
    toRetornoBaixadoViaArquivo, toRetornoBaixaLiquidadoEdital, toRetornoBaixaManualConfirmada,
    toRetornoBaixaOuLiquidacaoEstornada, toRetornoBaixaPorProtesto, toRetornoBaixaPorTerSidoLiquidado,
    toRetornoBaixaRejeitada, toRetornoBaixaSimples, toRetornoBaixaSolicitada, toRetornoBaixaTituloNegativadoSemProtesto,
    toRetornoBaixaTransferenciaParaDesconto, toRetornoCancelamentoDadosRateio, toRetornoChequeCompensado,
    toRetornoChequeDevolvido, toRetornoChequePendenteCompensacao, toRetornoCobrancaContratual,
    toRetornoCobrancaCreditar, toRetornoComandoRecusado, toRetornoConfCancelamentoNegativacaoExpressaTarifa,
    toRetornoConfEntradaNegativacaoExpressaTarifa, toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa,
    toRetornoConfirmacaoAlteracaoBancoSacado, toRetornoConfirmacaoAlteracaoJurosMora, toRetornoConfirmacaoEmailSMS,
    toRetornoConfirmacaoEntradaCobrancaSimples, toRetornoConfirmacaoExclusaoBancoSacado,
    toRetornoConfirmacaoInclusaoBancoSacado, toRetornoConfirmacaoPedidoExclNegativacao,
    toRetornoConfirmacaoRecebPedidoNegativacao, toRetornoConfirmaRecebimentoInstrucaoNaoNegativar,
    toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa, toRetornoConfRecebimentoInstEntradaNegativacaoExpressa,
    toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa, toRetornoCustasCartorio,
    toRetornoCustasCartorioDistribuidor, toRetornoCustasEdital, toRetornoCustasIrregularidade, toRetornoCustasProtesto,
    toRetornoCustasSustacao, toRetornoCustasSustacaoJudicial, toRetornoDadosAlterados, toRetornoDebitoCustasAntecipadas,
    toRetornoDebitoDiretoAutorizado, toRetornoDebitoDiretoNaoAutorizado, toRetornoDebitoEmConta,
    toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos, toRetornoDebitoMensalTarifasExtradoPosicao,
    toRetornoDebitoMensalTarifasManutencaoTitulosVencidos, toRetornoDebitoMensalTarifasOutrasInstrucoes,
    toRetornoDebitoMensalTarifasOutrasOcorrencias, toRetornoDebitoMensalTarifasProtestos,
    toRetornoDebitoMensalTarifasSustacaoProtestos, toRetornoDebitoTarifas, toRetornoDesagendamentoDebitoAutomatico,
    toRetornoDescontoCancelado, toRetornoDescontoConcedido, toRetornoDescontoRetificado, toRetornoDespesaCartorio,
    toRetornoDespesasProtesto, toRetornoDespesasSustacaoProtesto, toRetornoDevolvidoPeloCartorio,
    toRetornoDispensarIndexador, toRetornoDispensarPrazoLimiteRecebimento, toRetornoEmailSMSRejeitado,
    toRetornoEmissaoBloquetoBancoSacado, toRetornoEncaminhadoACartorio, toRetornoEnderecoSacadoAlterado,
    toRetornoEntradaBorderoManual, toRetornoEntradaConfirmadaRateioCredito, toRetornoEntradaEmCartorio,
    toRetornoEntradaRegistradaAguardandoAvaliacao, toRetornoEntradaRejeitaCEPIrregular, toRetornoEntradaRejeitadaCarne,
    toRetornoEntradaTituloBancoSacadoRejeitada, toRetornoEqualizacaoVendor, toRetornoEstornoBaixaLiquidacao,
    toRetornoEstornoPagamento, toRetornoEstornoProtesto, toRetornoInstrucaoCancelada,
    toRetornoInstrucaoNegativacaoExpressaRejeitada, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
    toRetornoInstrucaoRejeitada, toRetornoIOFInvalido, toRetornoJurosDispensados, toRetornoLiquidado,
    toRetornoLiquidadoAposBaixaOuNaoRegistro, toRetornoLiquidadoEmCartorio, toRetornoLiquidadoParcialmente,
    toRetornoLiquidadoPorConta, toRetornoLiquidadoSaldoRestante, toRetornoLiquidadoSemRegistro,
    toRetornoManutencaoBancoSacadoRejeitada, toRetornoManutencaoSacadoRejeitada, toRetornoManutencaoTituloVencido,
    toRetornoNegativacaoExpressaInformacional, toRetornoNomeSacadoAlterado, toRetornoOcorrenciasDoSacado,
    toRetornoOutrasOcorrencias, toRetornoOutrasTarifasAlteracao, toRetornoPagadorDDA, toRetornoPrazoDevolucaoAlterado,
    toRetornoPrazoProtestoAlterado, toRetornoProtestado, toRetornoProtestoImediatoFalencia,
    toRetornoProtestoOuSustacaoEstornado, toRetornoProtestoSustado, toRetornoRecebimentoInstrucaoAlterarDados,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, toRetornoRecebimentoInstrucaoAlterarJuros,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado, toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
    toRetornoRecebimentoInstrucaoAlterarValorTitulo, toRetornoRecebimentoInstrucaoAlterarVencimento,
    toRetornoRecebimentoInstrucaoBaixar, toRetornoRecebimentoInstrucaoCancelarAbatimento,
    toRetornoRecebimentoInstrucaoCancelarDesconto, toRetornoRecebimentoInstrucaoConcederAbatimento,
    toRetornoRecebimentoInstrucaoConcederDesconto, toRetornoRecebimentoInstrucaoDispensarJuros,
    toRetornoRecebimentoInstrucaoNaoProtestar, toRetornoRecebimentoInstrucaoProtestar,
    toRetornoRecebimentoInstrucaoSustarProtesto, toRetornoReembolsoDevolucaoDescontoVendor,
    toRetornoReembolsoNaoEfetuado, toRetornoReembolsoTransferenciaDescontoVendor, toRetornoRegistroConfirmado,
    toRetornoRegistroRecusado, toRetornoRelacaoDeTitulos, toRetornoRemessaRejeitada, toRetornoReservado,
    toRetornoRetiradoDeCartorio, toRetornoSegundaViaInstrumentoProtesto, toRetornoSegundaViaInstrumentoProtestoCartorio,
    toRetornoSolicitacaoImpressaoTituloConfirmada, toRetornoSustacaoEnvioCartorio, toRetornoSustadoJudicial,
    toRetornoTarifaAvisoCobranca, toRetornoTarifaDeManutencaoDeTitulosVencidos, toRetornoTarifaDeRelacaoDasLiquidacoes,
    toRetornoTarifaEmailCobrancaAtivaEletronica, toRetornoTarifaEmissaoAvisoMovimentacaoTitulos,
    toRetornoTarifaEmissaoBoletoEnvioDuplicata, toRetornoTarifaExtratoPosicao, toRetornoTarifaInstrucao,
    toRetornoTarifaMensalBaixasBancosCorrespCarteira, toRetornoTarifaMensalBaixasCarteira,
    toRetornoTarifaMensalCancelamentoNegativacaoExpressa, toRetornoTarifaMensalEmailCobrancaAtivaEletronica,
    toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata, toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa,
    toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao, toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira,
    toRetornoTarifaMensalLiquidacoesCarteira, toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica,
    toRetornoTarifaMensalRefEntradasBancosCorrespCarteira, toRetornoTarifaMensalSMSCobrancaAtivaEletronica,
    toRetornoTarifaOcorrencias, toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica,
    toRetornoTarifaSMSCobrancaAtivaEletronica, toRetornoTipoCobrancaAlterado, toRetornoTituloDDANaoReconhecidoPagador,
    toRetornoTituloDDAReconhecidoPagador, toRetornoTituloDDARecusadoCIP, toRetornoTituloEmSer,
    toRetornoTituloJaBaixado, toRetornoTituloNaoExiste, toRetornoTituloPagamentoCancelado, toRetornoTituloPagoEmCheque,
    toRetornoTituloSustadoJudicialmente, toRetornoTransferenciaCarteira, toRetornoTransferenciaCarteiraBaixa,
    toRetornoTransferenciaCarteiraEntrada, toRetornoTransferenciaCedente, toRetornoTransitoPagoCartorio,
    toRetornoVencimentoAlterado, toRetornoRejeicaoSacado, toRetornoAceiteSacado, toRetornoLiquidadoOnLine,
    toRetornoEstornoLiquidacaoOnLine, toRetornoConfirmacaoAlteracaoValorNominal,
    toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo,
    toTipoOcorrenciaNenhum
};

// One remittance instruction offered to the user: its value and its text.
struct TVorqOcorrenciaRemessa {
    TVorqTipoOcorrencia Tipo = toRemessaRegistrar;
    QString Descricao;
};
using TVorqOcorrenciasRemessa = std::vector<TVorqOcorrenciaRemessa>;

// The one-digit code of a discount kind ("0", "1", "2"), as the bank layouts write it.
QString TipoDescontoToString(TVorqTipoDesconto Tipo);

} // namespace vorq
