#include "bank_slips/banks/banestes/vorq_banco_banestes.h"

#include "bank_slips/vorq_boleto.h"

namespace vorq {

TVorqBancoBanestes::TVorqBancoBanestes(TVorqBanco* AOwner) : TVorqBancoClass(AOwner)
{
    FNumero = 21;
    FDigito = 3;
    FNome = QStringLiteral("Banestes");
    FTamanhoMaximoNossoNum = 8;
    FTamanhoAgencia = 3;
    FTamanhoConta = 11;
    FTamanhoCarteira = 2;
}

QString TVorqBancoBanestes::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    return {};
}

QString TVorqBancoBanestes::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return {};
}

TVorqTipoOcorrencia TVorqBancoBanestes::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return {};
}

QString TVorqBancoBanestes::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return {};
}

QString TVorqBancoBanestes::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return {};
}

QString TVorqBancoBanestes::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    return {};
}

QString TVorqBancoBanestes::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return {};
}

QString TVorqBancoBanestes::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    return {};
}

void TVorqBancoBanestes::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
}

void TVorqBancoBanestes::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
}

void TVorqBancoBanestes::GerarRegistroTrailler400(QStringList& ARemessa)
{
}

void TVorqBancoBanestes::LerRetorno400(const QStringList& ARetorno)
{
}

QString TVorqBancoBanestes::CalcularCampoASBACE(const TVorqTitulo& ATitulo)
{
    return {};
}

QString TVorqBancoBanestes::ASBACE() const
{
    return {};
}

QString TVorqBancoBanestes::CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo)
{
    return {};
}

} // namespace vorq
