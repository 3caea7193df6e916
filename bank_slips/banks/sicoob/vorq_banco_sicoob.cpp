#include "bank_slips/banks/sicoob/vorq_banco_sicoob.h"

namespace vorq {

TVorqBancoob::TVorqBancoob(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 756;
    FDigito = 0;
    FNome = QStringLiteral("SICOOB");
    FTamanhoMaximoNossoNum = 7;
    FTamanhoCarteira = 1;
    FTamanhoConta = 8;
    FCodigosMoraAceitos = QStringLiteral("012");
}

QString TVorqBancoob::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::CalcularDigitoVerificador(ATitulo);
}

QString TVorqBancoob::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TVorqTipoOcorrencia TVorqBancoob::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return TVorqBancoClass::CodOcorrenciaToTipo(CodOcorrencia);
}

QString TVorqBancoob::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOCorrenciaToCod(TipoOcorrencia);
}

QString TVorqBancoob::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return TVorqBancoClass::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString TVorqBancoob::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCodigoBarras(ATitulo);
}

QString TVorqBancoob::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoNossoNumero(ATitulo);
}

QString TVorqBancoob::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoCodigoCedente(ATitulo);
}

void TVorqBancoob::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroHeader400(NumeroRemessa, ARemessa);
}

QString TVorqBancoob::GerarRegistroHeader240(int NumeroRemessa)
{
    return TVorqBancoClass::GerarRegistroHeader240(NumeroRemessa);
}

void TVorqBancoob::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroTransacao400(ATitulo, ARemessa);
}

QString TVorqBancoob::GerarRegistroTransacao240(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::GerarRegistroTransacao240(ATitulo);
}

void TVorqBancoob::GerarRegistroTrailler400(QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroTrailler400(ARemessa);
}

QString TVorqBancoob::GerarRegistroTrailler240(QStringList& ARemessa)
{
    return TVorqBancoClass::GerarRegistroTrailler240(ARemessa);
}

void TVorqBancoob::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBancoClass::LerRetorno400(ARetorno);
}

void TVorqBancoob::LerRetorno240(const QStringList& ARetorno)
{
    TVorqBancoClass::LerRetorno240(ARetorno);
}

} // namespace vorq
