#include "bank_slips/banks/caixa_sicob/vorq_banco_caixa_sicob.h"

namespace vorq {

TVorqCaixaEconomicaSICOB::TVorqCaixaEconomicaSICOB(TVorqBanco* AOwner) : TVorqBancoClass(AOwner) {}
QString TVorqCaixaEconomicaSICOB::LocalPagamentoPadrao() const { return TVorqBancoClass::LocalPagamentoPadrao(); }
QString TVorqCaixaEconomicaSICOB::CalcularDigitoVerificador(const TVorqTitulo& ATitulo) { return TVorqBancoClass::CalcularDigitoVerificador(ATitulo); }
int TVorqCaixaEconomicaSICOB::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero,
                                     const QString& Convenio) { return TVorqBancoClass::CalcularTamMaximoNossoNumero(Carteira, NossoNumero, Convenio); }
QString TVorqCaixaEconomicaSICOB::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia) { return TVorqBancoClass::TipoOcorrenciaToDescricao(TipoOcorrencia); }
TVorqTipoOcorrencia TVorqCaixaEconomicaSICOB::CodOcorrenciaToTipo(int CodOcorrencia) { return TVorqBancoClass::CodOcorrenciaToTipo(CodOcorrencia); }
QString TVorqCaixaEconomicaSICOB::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia) { return TVorqBancoClass::TipoOCorrenciaToCod(TipoOcorrencia); }
QString TVorqCaixaEconomicaSICOB::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo) { return TVorqBancoClass::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo); }
QString TVorqCaixaEconomicaSICOB::MontarCodigoBarras(const TVorqTitulo& ATitulo) { return TVorqBancoClass::MontarCodigoBarras(ATitulo); }
QString TVorqCaixaEconomicaSICOB::MontarCampoNossoNumero(const TVorqTitulo& ATitulo) { return TVorqBancoClass::MontarCampoNossoNumero(ATitulo); }
QString TVorqCaixaEconomicaSICOB::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo) { return TVorqBancoClass::MontarCampoCodigoCedente(ATitulo); }
void TVorqCaixaEconomicaSICOB::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) { return TVorqBancoClass::GerarRegistroHeader400(NumeroRemessa, ARemessa); }
QString TVorqCaixaEconomicaSICOB::GerarRegistroHeader240(int NumeroRemessa) { return TVorqBancoClass::GerarRegistroHeader240(NumeroRemessa); }
void TVorqCaixaEconomicaSICOB::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) { return TVorqBancoClass::GerarRegistroTransacao400(ATitulo, ARemessa); }
QString TVorqCaixaEconomicaSICOB::GerarRegistroTransacao240(const TVorqTitulo& ATitulo) { return TVorqBancoClass::GerarRegistroTransacao240(ATitulo); }
void TVorqCaixaEconomicaSICOB::GerarRegistroTrailler400(QStringList& ARemessa) { return TVorqBancoClass::GerarRegistroTrailler400(ARemessa); }
QString TVorqCaixaEconomicaSICOB::GerarRegistroTrailler240(QStringList& ARemessa) { return TVorqBancoClass::GerarRegistroTrailler240(ARemessa); }
void TVorqCaixaEconomicaSICOB::LerRetorno400(const QStringList& ARetorno) { return TVorqBancoClass::LerRetorno400(ARetorno); }
void TVorqCaixaEconomicaSICOB::LerRetorno240(const QStringList& ARetorno) { return TVorqBancoClass::LerRetorno240(ARetorno); }
QString TVorqCaixaEconomicaSICOB::CalcularDVCedente(const TVorqTitulo& VorqTitulo, bool UsaAgencia) { return {}; }
QString TVorqCaixaEconomicaSICOB::CalcularDVAgenciaCodigo(bool CodigoCurto) { return {}; }
QString TVorqCaixaEconomicaSICOB::FormatarNossoNumero(const TVorqTitulo& VorqTitulo) { return {}; }
int TVorqCaixaEconomicaSICOB::CodigoCarteira(const QString& Carteira) { return {}; }

} // namespace vorq
