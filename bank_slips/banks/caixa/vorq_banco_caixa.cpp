#include "bank_slips/banks/caixa/vorq_banco_caixa.h"

#include "bank_slips/vorq_banco.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"

namespace vorq {

TVorqCaixaEconomica::TVorqCaixaEconomica(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FDigito = 0;
    FNome = QStringLiteral("Caixa Economica Federal");
    FNumero = 104;
    FTamanhoAgencia = 5;
    FTamanhoMaximoNossoNum = 15;
    FTamanhoCarteira = 2;
}

QString TVorqCaixaEconomica::LocalPagamentoPadrao() const
{
    return QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite");
}

QString TVorqCaixaEconomica::CalcularDigitoVerificador(const TVorqTitulo& ATitulo) { return TVorqBancoClass::CalcularDigitoVerificador(ATitulo); }
QString TVorqCaixaEconomica::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia t) { return TVorqBancoClass::TipoOcorrenciaToDescricao(t); }
TVorqTipoOcorrencia TVorqCaixaEconomica::CodOcorrenciaToTipo(int c) { return TVorqBancoClass::CodOcorrenciaToTipo(c); }
QString TVorqCaixaEconomica::TipoOCorrenciaToCod(TVorqTipoOcorrencia t) { return TVorqBancoClass::TipoOCorrenciaToCod(t); }
QString TVorqCaixaEconomica::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia t, int c) { return TVorqBancoClass::CodMotivoRejeicaoToDescricao(t, c); }
TVorqTipoOcorrencia TVorqCaixaEconomica::CodOcorrenciaToTipoRemessa(int c) { return TVorqBancoClass::CodOcorrenciaToTipoRemessa(c); }
QString TVorqCaixaEconomica::TipoOcorrenciaToCodRemessa(TVorqTipoOcorrencia t) { return TVorqBancoClass::TipoOcorrenciaToCodRemessa(t); }
QString TVorqCaixaEconomica::MontarCodigoBarras(const TVorqTitulo& t) { return TVorqBancoClass::MontarCodigoBarras(t); }
QString TVorqCaixaEconomica::MontarCampoNossoNumero(const TVorqTitulo& t) { return TVorqBancoClass::MontarCampoNossoNumero(t); }
QString TVorqCaixaEconomica::MontarCampoCodigoCedente(const TVorqTitulo& t) { return TVorqBancoClass::MontarCampoCodigoCedente(t); }
void TVorqCaixaEconomica::GerarRegistroHeader400(int n, QStringList& r) { TVorqBancoClass::GerarRegistroHeader400(n, r); }
QString TVorqCaixaEconomica::GerarRegistroHeader240(int n) { return TVorqBancoClass::GerarRegistroHeader240(n); }
void TVorqCaixaEconomica::GerarRegistroTransacao400(const TVorqTitulo& t, QStringList& r) { TVorqBancoClass::GerarRegistroTransacao400(t, r); }
QString TVorqCaixaEconomica::GerarRegistroTransacao240(const TVorqTitulo& t) { return TVorqBancoClass::GerarRegistroTransacao240(t); }
void TVorqCaixaEconomica::GerarRegistroTrailler400(QStringList& r) { TVorqBancoClass::GerarRegistroTrailler400(r); }
QString TVorqCaixaEconomica::GerarRegistroTrailler240(QStringList& r) { return TVorqBancoClass::GerarRegistroTrailler240(r); }
void TVorqCaixaEconomica::LerRetorno400(const QStringList& r) { TVorqBancoClass::LerRetorno400(r); }
void TVorqCaixaEconomica::LerRetorno240(const QStringList& r) { TVorqBancoClass::LerRetorno240(r); }
QString TVorqCaixaEconomica::CalcularDVCedente(const TVorqTitulo&) { return {}; }
QString TVorqCaixaEconomica::CodigoLiquidacao_Descricao(int) const { return {}; }
QString TVorqCaixaEconomica::MontarCodigoModalidade(const TVorqTitulo&) const { return {}; }
int TVorqCaixaEconomica::CalcularCodigoModalidade(const QString&, const TVorqTitulo&) const { return 0; }
QString TVorqCaixaEconomica::MontarNossoNumeroCompleto(const TVorqTitulo&) const { return {}; }

} // namespace vorq
