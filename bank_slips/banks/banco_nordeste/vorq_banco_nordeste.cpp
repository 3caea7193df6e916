#include "bank_slips/banks/banco_nordeste/vorq_banco_nordeste.h"

namespace vorq {

TVorqBancoNordeste::TVorqBancoNordeste(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 4;
    FDigito = 3;
    FNome = QStringLiteral("Banco do Nordeste");
    FTamanhoMaximoNossoNum = 7;
    FTamanhoAgencia = 4;
    FTamanhoConta = 7;
    FTamanhoCarteira = 1;
}

QString TVorqBancoNordeste::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::CalcularDigitoVerificador(ATitulo);
}

QString TVorqBancoNordeste::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TVorqTipoOcorrencia TVorqBancoNordeste::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return TVorqBancoClass::CodOcorrenciaToTipo(CodOcorrencia);
}

QString TVorqBancoNordeste::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return TVorqBancoClass::TipoOCorrenciaToCod(TipoOcorrencia);
}

QString TVorqBancoNordeste::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return TVorqBancoClass::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString TVorqBancoNordeste::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCodigoBarras(ATitulo);
}

QString TVorqBancoNordeste::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoNossoNumero(ATitulo);
}

QString TVorqBancoNordeste::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoCodigoCedente(ATitulo);
}

QString TVorqBancoNordeste::MontarCampoCarteira(const TVorqTitulo& ATitulo)
{
    return TVorqBancoClass::MontarCampoCarteira(ATitulo);
}

void TVorqBancoNordeste::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroHeader400(NumeroRemessa, ARemessa);
}

void TVorqBancoNordeste::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroTransacao400(ATitulo, ARemessa);
}

void TVorqBancoNordeste::GerarRegistroTrailler400(QStringList& ARemessa)
{
    TVorqBancoClass::GerarRegistroTrailler400(ARemessa);
}

void TVorqBancoNordeste::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBancoClass::LerRetorno400(ARetorno);
}

QString TVorqBancoNordeste::CarteiraToTipoOperacao(const QString& Carteira)
{
    return {};
}

QString TVorqBancoNordeste::MotivoRejeicaoColuna(int Coluna)
{
    return {};
}

QString TVorqBancoNordeste::CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo)
{
    return {};
}

} // namespace vorq
