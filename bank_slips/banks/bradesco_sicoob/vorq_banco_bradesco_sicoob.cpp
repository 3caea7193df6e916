#include "bank_slips/banks/bradesco_sicoob/vorq_banco_bradesco_sicoob.h"

namespace vorq {

TVorqBancoBradescoSICOOB::TVorqBancoBradescoSICOOB(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 237;
    FDigito = 2;
    FNome = QStringLiteral("Bradesco");
    FTamanhoMaximoNossoNum = 6;
    FTamanhoAgencia = 4;
    FTamanhoConta = 7;
    FTamanhoCarteira = 2;
    FNumeroCorrespondente = 756;
}

QString TVorqBancoBradescoSICOOB::FatorVencimento(const QDate& DataVencimento) const
{
    return TVorqBancoClass::FatorVencimento(DataVencimento);
}

QString TVorqBancoBradescoSICOOB::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::CalcularDigitoVerificador(ATitulo);
}

int TVorqBancoBradescoSICOOB::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero,
                                     const QString& Convenio)
{
    return TVorqBancoClass::CalcularTamMaximoNossoNumero(Carteira, NossoNumero, Convenio);
}

QString TVorqBancoBradescoSICOOB::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TVorqTipoOcorrencia TVorqBancoBradescoSICOOB::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return TVorqBancoClass::CodOcorrenciaToTipo(CodOcorrencia);
}

QString TVorqBancoBradescoSICOOB::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOCorrenciaToCod(TipoOcorrencia);
}

QString TVorqBancoBradescoSICOOB::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return TVorqBancoClass::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString TVorqBancoBradescoSICOOB::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCodigoBarras(ATitulo);
}

QString TVorqBancoBradescoSICOOB::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoNossoNumero(ATitulo);
}

QString TVorqBancoBradescoSICOOB::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoCodigoCedente(ATitulo);
}

void TVorqBancoBradescoSICOOB::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    return TVorqBancoClass::GerarRegistroHeader400(NumeroRemessa, ARemessa);
}

void TVorqBancoBradescoSICOOB::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    return TVorqBancoClass::GerarRegistroTransacao400(ATitulo, ARemessa);
}

void TVorqBancoBradescoSICOOB::GerarRegistroTrailler400(QStringList& ARemessa)
{
    return TVorqBancoClass::GerarRegistroTrailler400(ARemessa);
}

void TVorqBancoBradescoSICOOB::LerRetorno400(const QStringList& ARetorno)
{
    return TVorqBancoClass::LerRetorno400(ARetorno);
}

} // namespace vorq
