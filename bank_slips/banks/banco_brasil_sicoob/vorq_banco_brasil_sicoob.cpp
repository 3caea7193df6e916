#include "bank_slips/banks/banco_brasil_sicoob/vorq_banco_brasil_sicoob.h"

namespace vorq {

TVorqBancoBrasilSICOOB::TVorqBancoBrasilSICOOB(TVorqBanco* AOwner) : TVorqBancoClass(AOwner) {}
QString TVorqBancoBrasilSICOOB::CalcularDigitoVerificador(const TVorqTitulo& ATitulo) { return TVorqBancoClass::CalcularDigitoVerificador(ATitulo); }
QString TVorqBancoBrasilSICOOB::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia) { return TVorqBancoClass::TipoOcorrenciaToDescricao(TipoOcorrencia); }
TVorqTipoOcorrencia TVorqBancoBrasilSICOOB::CodOcorrenciaToTipo(int CodOcorrencia) { return TVorqBancoClass::CodOcorrenciaToTipo(CodOcorrencia); }
QString TVorqBancoBrasilSICOOB::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia) { return TVorqBancoClass::TipoOCorrenciaToCod(TipoOcorrencia); }
QString TVorqBancoBrasilSICOOB::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo) { return TVorqBancoClass::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo); }
QString TVorqBancoBrasilSICOOB::MontarCodigoBarras(const TVorqTitulo& ATitulo) { return TVorqBancoClass::MontarCodigoBarras(ATitulo); }
QString TVorqBancoBrasilSICOOB::MontarCampoNossoNumero(const TVorqTitulo& ATitulo) { return TVorqBancoClass::MontarCampoNossoNumero(ATitulo); }
QString TVorqBancoBrasilSICOOB::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo) { return TVorqBancoClass::MontarCampoCodigoCedente(ATitulo); }
QString TVorqBancoBrasilSICOOB::GerarRegistroHeader240(int NumeroRemessa) { return TVorqBancoClass::GerarRegistroHeader240(NumeroRemessa); }
QString TVorqBancoBrasilSICOOB::GerarRegistroTransacao240(const TVorqTitulo& ATitulo) { return TVorqBancoClass::GerarRegistroTransacao240(ATitulo); }
QString TVorqBancoBrasilSICOOB::GerarRegistroTrailler240(QStringList& ARemessa) { return TVorqBancoClass::GerarRegistroTrailler240(ARemessa); }
void TVorqBancoBrasilSICOOB::LerRetorno240(const QStringList& ARetorno) { return TVorqBancoClass::LerRetorno240(ARetorno); }
QString TVorqBancoBrasilSICOOB::MontarNossoNumeroConvenio(const TVorqTitulo& ATitulo) const { return {}; }

} // namespace vorq
