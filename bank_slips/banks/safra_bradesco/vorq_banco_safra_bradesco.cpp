#include "bank_slips/banks/safra_bradesco/vorq_banco_safra_bradesco.h"

namespace vorq {

TVorqBancoSafraBradesco::TVorqBancoSafraBradesco(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 422;
    FDigito = 2;
    FNome = QStringLiteral("Safra");
    FTamanhoMaximoNossoNum = 9;
    FTamanhoAgencia = 5;
    FTamanhoConta = 7;
    FTamanhoCarteira = 2;
}

QString TVorqBancoSafraBradesco::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::CalcularDigitoVerificador(ATitulo);
}

QString TVorqBancoSafraBradesco::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TVorqTipoOcorrencia TVorqBancoSafraBradesco::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return TVorqBancoClass::CodOcorrenciaToTipo(CodOcorrencia);
}

QString TVorqBancoSafraBradesco::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOCorrenciaToCod(TipoOcorrencia);
}

QString TVorqBancoSafraBradesco::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return TVorqBancoClass::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString TVorqBancoSafraBradesco::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCodigoBarras(ATitulo);
}

QString TVorqBancoSafraBradesco::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoNossoNumero(ATitulo);
}

QString TVorqBancoSafraBradesco::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoCodigoCedente(ATitulo);
}

void TVorqBancoSafraBradesco::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroHeader400(NumeroRemessa, ARemessa);
}

void TVorqBancoSafraBradesco::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroTransacao400(ATitulo, ARemessa);
}

void TVorqBancoSafraBradesco::GerarRegistroTrailler400(QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroTrailler400(ARemessa);
}

void TVorqBancoSafraBradesco::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBancoClass::LerRetorno400(ARetorno);
}

QString TVorqBancoSafraBradesco::CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo)
{
    return {};
}

QString TVorqBancoSafraBradesco::CodigoEspecie(const QString& EspecieDoc)
{
    return {};
}

} // namespace vorq
