#include "bank_slips/banks/mercantil/vorq_banco_mercantil.h"

#include "bank_slips/vorq_boleto.h"

namespace vorq {

TVorqBancoMercantil::TVorqBancoMercantil(TVorqBanco* AOwner) : TVorqBancoClass(AOwner)
{
    FDigito = 1;
    FNome = QStringLiteral("Banco Mercantil");
    FNumero = 389;
    FTamanhoMaximoNossoNum = 6;
    FTamanhoCarteira = 2;
}

QString TVorqBancoMercantil::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    return {};
}

QString TVorqBancoMercantil::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    return {};
}

QString TVorqBancoMercantil::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return {};
}

QString TVorqBancoMercantil::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    return {};
}

void TVorqBancoMercantil::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
}

void TVorqBancoMercantil::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
}

void TVorqBancoMercantil::GerarRegistroTrailler400(QStringList& ARemessa)
{
}

QString TVorqBancoMercantil::CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo)
{
    return {};
}

QString TVorqBancoMercantil::Modalidade() const
{
    return {};
}

QString TVorqBancoMercantil::FormatarNossoNumero(const TVorqTitulo& ATitulo)
{
    return {};
}

} // namespace vorq
