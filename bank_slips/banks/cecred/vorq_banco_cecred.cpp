#include "bank_slips/banks/cecred/vorq_banco_cecred.h"

namespace vorq {

TVorqBancoCecred::TVorqBancoCecred(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 85;
    FDigito = 1;
    FNome = QStringLiteral("Banco Cecred");
    FTamanhoMaximoNossoNum = 17;
    FTamanhoConta = 8;
    FTamanhoAgencia = 4;
    FTamanhoCarteira = 2;
}

QString TVorqBancoCecred::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::CalcularDigitoVerificador(ATitulo);
}

int TVorqBancoCecred::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero,
                                     const QString& Convenio)
{
    return TVorqBancoClass::CalcularTamMaximoNossoNumero(Carteira, NossoNumero, Convenio);
}

QString TVorqBancoCecred::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TVorqTipoOcorrencia TVorqBancoCecred::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return TVorqBancoClass::CodOcorrenciaToTipo(CodOcorrencia);
}

QString TVorqBancoCecred::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOCorrenciaToCod(TipoOcorrencia);
}

QString TVorqBancoCecred::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return TVorqBancoClass::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString TVorqBancoCecred::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCodigoBarras(ATitulo);
}

QString TVorqBancoCecred::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoNossoNumero(ATitulo);
}

QString TVorqBancoCecred::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoCodigoCedente(ATitulo);
}

void TVorqBancoCecred::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroHeader400(NumeroRemessa, ARemessa);
}

QString TVorqBancoCecred::GerarRegistroHeader240(int NumeroRemessa)
{
    return TVorqBancoClass::GerarRegistroHeader240(NumeroRemessa);
}

void TVorqBancoCecred::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroTransacao400(ATitulo, ARemessa);
}

QString TVorqBancoCecred::GerarRegistroTransacao240(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::GerarRegistroTransacao240(ATitulo);
}

void TVorqBancoCecred::GerarRegistroTrailler400(QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroTrailler400(ARemessa);
}

QString TVorqBancoCecred::GerarRegistroTrailler240(QStringList& ARemessa)
{
    return TVorqBancoClass::GerarRegistroTrailler240(ARemessa);
}

void TVorqBancoCecred::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBancoClass::LerRetorno400(ARetorno);
}

void TVorqBancoCecred::LerRetorno240(const QStringList& ARetorno)
{
    TVorqBancoClass::LerRetorno240(ARetorno);
}

} // namespace vorq
