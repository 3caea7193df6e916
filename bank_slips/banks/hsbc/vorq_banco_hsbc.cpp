#include "bank_slips/banks/hsbc/vorq_banco_hsbc.h"

namespace vorq {

TVorqBancoHSBC::TVorqBancoHSBC(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 399;
    FDigito = 9;
    FNome = QStringLiteral("HSBC");
    FTamanhoMaximoNossoNum = 13;
    FTamanhoAgencia = 4;
    FTamanhoConta = 5;
    FTamanhoCarteira = 3;
}

QString TVorqBancoHSBC::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::CalcularDigitoVerificador(ATitulo);
}

int TVorqBancoHSBC::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero,
                                     const QString& Convenio)
{
    return TVorqBancoClass::CalcularTamMaximoNossoNumero(Carteira, NossoNumero, Convenio);
}

QString TVorqBancoHSBC::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TVorqTipoOcorrencia TVorqBancoHSBC::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return TVorqBancoClass::CodOcorrenciaToTipo(CodOcorrencia);
}

QString TVorqBancoHSBC::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOCorrenciaToCod(TipoOcorrencia);
}

QString TVorqBancoHSBC::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return TVorqBancoClass::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString TVorqBancoHSBC::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCodigoBarras(ATitulo);
}

QString TVorqBancoHSBC::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoNossoNumero(ATitulo);
}

QString TVorqBancoHSBC::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoCodigoCedente(ATitulo);
}

void TVorqBancoHSBC::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    return TVorqBancoClass::GerarRegistroHeader400(NumeroRemessa, ARemessa);
}

void TVorqBancoHSBC::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    return TVorqBancoClass::GerarRegistroTransacao400(ATitulo, ARemessa);
}

void TVorqBancoHSBC::GerarRegistroTrailler400(QStringList& ARemessa)
{
    return TVorqBancoClass::GerarRegistroTrailler400(ARemessa);
}

void TVorqBancoHSBC::LerRetorno400(const QStringList& ARetorno)
{
    return TVorqBancoClass::LerRetorno400(ARetorno);
}

void TVorqBancoHSBC::LerRetorno240(const QStringList& ARetorno)
{
    return TVorqBancoClass::LerRetorno240(ARetorno);
}

QString TVorqBancoHSBC::CalcularDataJuliana(const QDate&)
{
    return QStringLiteral("0000");
}

} // namespace vorq
