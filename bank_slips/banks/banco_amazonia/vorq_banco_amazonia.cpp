#include "bank_slips/banks/banco_amazonia/vorq_banco_amazonia.h"

#include "bank_slips/vorq_boleto.h"

namespace vorq {

TVorqBancoAmazonia::TVorqBancoAmazonia(TVorqBanco* AOwner) : TVorqBancoBrasil(AOwner)
{
    FDigito = 5;
    FNome = QStringLiteral("Banco da Amazônia");
    FNumero = 3;
    FTamanhoMaximoNossoNum = 16;
    FTamanhoConta = 7;
    FTamanhoAgencia = 3;
    FTamanhoCarteira = 3;
    FCodigosMoraAceitos = QStringLiteral("123");
}

QString TVorqBancoAmazonia::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    return {};
}

int TVorqBancoAmazonia::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero,
                                     const QString& Convenio)
{
    return {};
}

TVorqTipoOcorrencia TVorqBancoAmazonia::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return {};
}

QString TVorqBancoAmazonia::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return {};
}

QString TVorqBancoAmazonia::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    return {};
}

QString TVorqBancoAmazonia::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return {};
}

QString TVorqBancoAmazonia::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    return {};
}

QString TVorqBancoAmazonia::MontarCampoCarteira(const TVorqTitulo& ATitulo)
{
    return {};
}

void TVorqBancoAmazonia::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
}

void TVorqBancoAmazonia::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
}

void TVorqBancoAmazonia::GerarRegistroTrailler400(QStringList& ARemessa)
{
}

QString TVorqBancoAmazonia::GerarRegistroHeader240(int NumeroRemessa)
{
    return {};
}

QString TVorqBancoAmazonia::GerarRegistroTransacao240(const TVorqTitulo& ATitulo)
{
    return {};
}

QString TVorqBancoAmazonia::GerarRegistroTrailler240(QStringList& ARemessa)
{
    return {};
}

QString TVorqBancoAmazonia::RestoModulo11Amazonia(const QString& Texto)
{
    return {};
}

QString TVorqBancoAmazonia::FormatarNossoNumero(const TVorqTitulo& ATitulo)
{
    return {};
}

} // namespace vorq
