#include "bank_slips/banks/safra/vorq_banco_safra.h"

namespace vorq {

TVorqBancoSafra::TVorqBancoSafra(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 422;
    FDigito = 7;
    FNome = QStringLiteral("Banco Safra");
    FTamanhoAgencia = 4;
    FTamanhoConta = 8;
    FTamanhoCarteira = 1;
    FTamanhoMaximoNossoNum = 9;
}

QString TVorqBancoSafra::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::CalcularDigitoVerificador(ATitulo);
}

QString TVorqBancoSafra::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TVorqTipoOcorrencia TVorqBancoSafra::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return TVorqBancoClass::CodOcorrenciaToTipo(CodOcorrencia);
}

QString TVorqBancoSafra::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOCorrenciaToCod(TipoOcorrencia);
}

QString TVorqBancoSafra::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return TVorqBancoClass::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString TVorqBancoSafra::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCodigoBarras(ATitulo);
}

QString TVorqBancoSafra::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoNossoNumero(ATitulo);
}

QString TVorqBancoSafra::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoCodigoCedente(ATitulo);
}

void TVorqBancoSafra::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroHeader400(NumeroRemessa, ARemessa);
}

void TVorqBancoSafra::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroTransacao400(ATitulo, ARemessa);
}

void TVorqBancoSafra::GerarRegistroTrailler400(QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroTrailler400(ARemessa);
}

void TVorqBancoSafra::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBancoClass::LerRetorno400(ARetorno);
}

QString TVorqBancoSafra::CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo)
{
    return {};
}

} // namespace vorq
