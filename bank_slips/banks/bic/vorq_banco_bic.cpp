#include "bank_slips/banks/bic/vorq_banco_bic.h"

namespace vorq {

TVorqBancoBic::TVorqBancoBic(TVorqBanco* AOwner) : TVorqBancoClass(AOwner) {}
QString TVorqBancoBic::CalcularDigitoVerificador(const TVorqTitulo& ATitulo) { return TVorqBancoClass::CalcularDigitoVerificador(ATitulo); }
QString TVorqBancoBic::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia) { return TVorqBancoClass::TipoOcorrenciaToDescricao(TipoOcorrencia); }
TVorqTipoOcorrencia TVorqBancoBic::CodOcorrenciaToTipo(int CodOcorrencia) { return TVorqBancoClass::CodOcorrenciaToTipo(CodOcorrencia); }
QString TVorqBancoBic::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia) { return TVorqBancoClass::TipoOCorrenciaToCod(TipoOcorrencia); }
QString TVorqBancoBic::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo) { return TVorqBancoClass::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo); }
QString TVorqBancoBic::MontarCodigoBarras(const TVorqTitulo& ATitulo) { return TVorqBancoClass::MontarCodigoBarras(ATitulo); }
QString TVorqBancoBic::MontarCampoNossoNumero(const TVorqTitulo& ATitulo) { return TVorqBancoClass::MontarCampoNossoNumero(ATitulo); }
QString TVorqBancoBic::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo) { return TVorqBancoClass::MontarCampoCodigoCedente(ATitulo); }
void TVorqBancoBic::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) { return TVorqBancoClass::GerarRegistroHeader400(NumeroRemessa, ARemessa); }
void TVorqBancoBic::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) { return TVorqBancoClass::GerarRegistroTransacao400(ATitulo, ARemessa); }
void TVorqBancoBic::GerarRegistroTrailler400(QStringList& ARemessa) { return TVorqBancoClass::GerarRegistroTrailler400(ARemessa); }
QString TVorqBancoBic::CalcularDigitoVerificadorArquivo(const TVorqTitulo& VorqTitulo) { return {}; }

} // namespace vorq
