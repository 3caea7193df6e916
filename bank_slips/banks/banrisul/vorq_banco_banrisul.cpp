#include "bank_slips/banks/banrisul/vorq_banco_banrisul.h"

namespace vorq {

TVorqBanrisul::TVorqBanrisul(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 41;
    FDigito = 8;
    FNome = QStringLiteral("Banrisul");
    FTamanhoMaximoNossoNum = 8;
    FTamanhoAgencia = 4;
    FTamanhoConta = 7;
    FTamanhoCarteira = 1;
    FCodigosMoraAceitos = QStringLiteral("01");
    FOrientacoesBanco.clear();
    FOrientacoesBanco.append(QStringLiteral("SAC       BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200"));
}

QString TVorqBanrisul::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TVorqTipoOcorrencia TVorqBanrisul::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return TVorqBancoClass::CodOcorrenciaToTipo(CodOcorrencia);
}

QString TVorqBanrisul::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOCorrenciaToCod(TipoOcorrencia);
}

QString TVorqBanrisul::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, const QString& CodMotivo)
{
    return TVorqBancoClass::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString TVorqBanrisul::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCodigoBarras(ATitulo);
}

QString TVorqBanrisul::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoNossoNumero(ATitulo);
}

QString TVorqBanrisul::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoCodigoCedente(ATitulo);
}

void TVorqBanrisul::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroHeader400(NumeroRemessa, ARemessa);
}

QString TVorqBanrisul::GerarRegistroHeader240(int NumeroRemessa)
{
    return TVorqBancoClass::GerarRegistroHeader240(NumeroRemessa);
}

void TVorqBanrisul::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroTransacao400(ATitulo, ARemessa);
}

QString TVorqBanrisul::GerarRegistroTransacao240(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::GerarRegistroTransacao240(ATitulo);
}

void TVorqBanrisul::GerarRegistroTrailler400(QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroTrailler400(ARemessa);
}

QString TVorqBanrisul::GerarRegistroTrailler240(QStringList& ARemessa)
{
    return TVorqBancoClass::GerarRegistroTrailler240(ARemessa);
}

void TVorqBanrisul::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBancoClass::LerRetorno400(ARetorno);
}

void TVorqBanrisul::LerRetorno240(const QStringList& ARetorno)
{
    TVorqBancoClass::LerRetorno240(ARetorno);
}

QString TVorqBanrisul::CalculaDigitosChaveASBACE(const QString& ChaveASBACESemDigito)
{
    return {};
}

QString TVorqBanrisul::CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo, TVorqLayoutRemessa Layout)
{
    return {};
}

} // namespace vorq
