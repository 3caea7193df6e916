#include "bank_slips/vorq_banco.h"

#include "bank_slips/banks/bancos.h"
#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"

namespace vorq {

TVorqBanco::TVorqBanco(TVorqBoleto* AOwner) : vorqBoleto_(AOwner)
{
    if (!AOwner)
        throw EVorqBoleto(QStringLiteral("Aowner deve ser do tipo TVorqBoleto"));
    bancoClass_ = CriarBancoClass(cobNenhum, this);
}

TVorqBanco::~TVorqBanco() = default;

int TVorqBanco::Numero() const { return bancoClass_->Numero(); }
int TVorqBanco::Digito() const { return bancoClass_->Digito(); }
QString TVorqBanco::Nome() const { return bancoClass_->Nome(); }
int TVorqBanco::NumeroCorrespondente() const { return bancoClass_->NumeroCorrespondente(); }
int TVorqBanco::TamanhoAgencia() const { return bancoClass_->TamanhoAgencia(); }
int TVorqBanco::TamanhoConta() const { return bancoClass_->TamanhoConta(); }
int TVorqBanco::TamanhoCarteira() const { return bancoClass_->TamanhoCarteira(); }
QString TVorqBanco::CodigosMoraAceitos() const { return bancoClass_->CodigosMoraAceitos(); }
QString TVorqBanco::CodigoMoraValorDia() const { return bancoClass_->CodigoMoraValorDia(); }
QString TVorqBanco::CodigosGeracaoAceitos() const { return bancoClass_->CodigosGeracaoAceitos(); }
int TVorqBanco::TamanhoMaximoNossoNum() const { return bancoClass_->TamanhoMaximoNossoNum(); }
void TVorqBanco::setTamanhoMaximoNossoNum(int Valor) { bancoClass_->setTamanhoMaximoNossoNum(Valor); }
QStringList& TVorqBanco::OrientacoesBanco() const { return bancoClass_->OrientacoesBanco(); }

void TVorqBanco::setOrientacoesBanco(const QStringList& Valor)
{
    bancoClass_->OrientacoesBanco() = Valor;
}

void TVorqBanco::setTipoCobranca(TVorqTipoCobranca Valor)
{
    if (Valor == tipoCobranca_)
        return;
    // A payment place still holding the old bank's default follows the new bank; one the user
    // typed stays.
    if (localPagamento_ == bancoClass_->LocalPagamentoPadrao())
        localPagamento_.clear();
    // The new layout is made before the old one goes, so a failure leaves the old bank in place.
    auto novo = CriarBancoClass(Valor, this);
    bancoClass_ = std::move(novo);
    tipoCobranca_ = Valor;
}

QString TVorqBanco::LocalPagamento()
{
    if (localPagamento_.isEmpty())
        localPagamento_ = bancoClass_->LocalPagamentoPadrao();
    return localPagamento_;
}

void TVorqBanco::setLocalPagamento(const QString& Valor)
{
    QString v = Valor;
    while (!v.isEmpty() && v.back().isSpace())
        v.chop(1);
    localPagamento_ = v;
}

QString TVorqBanco::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia Tipo)
{
    return bancoClass_->TipoOcorrenciaToDescricao(Tipo);
}
TVorqTipoOcorrencia TVorqBanco::CodOcorrenciaToTipo(int Cod) { return bancoClass_->CodOcorrenciaToTipo(Cod); }
QString TVorqBanco::TipoOCorrenciaToCod(TVorqTipoOcorrencia Tipo) { return bancoClass_->TipoOCorrenciaToCod(Tipo); }
QString TVorqBanco::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia Tipo, int CodMotivo)
{
    return bancoClass_->CodMotivoRejeicaoToDescricao(Tipo, CodMotivo);
}
TVorqTipoOcorrencia TVorqBanco::CodOcorrenciaToTipoRemessa(int Cod)
{
    return bancoClass_->CodOcorrenciaToTipoRemessa(Cod);
}
QString TVorqBanco::TipoOcorrenciaToCodRemessa(TVorqTipoOcorrencia Tipo)
{
    return bancoClass_->TipoOcorrenciaToCodRemessa(Tipo);
}
QString TVorqBanco::CalcularDigitoVerificador(const TVorqTitulo& VorqTitulo)
{
    return bancoClass_->CalcularDigitoVerificador(VorqTitulo);
}
int TVorqBanco::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero,
                                             const QString& Convenio)
{
    return bancoClass_->CalcularTamMaximoNossoNumero(Carteira, NossoNumero, Convenio);
}
QString TVorqBanco::MontarCampoCarteira(const TVorqTitulo& VorqTitulo)
{
    return bancoClass_->MontarCampoCarteira(VorqTitulo);
}
QString TVorqBanco::MontarCampoCodigoCedente(const TVorqTitulo& VorqTitulo)
{
    return bancoClass_->MontarCampoCodigoCedente(VorqTitulo);
}
QString TVorqBanco::MontarCampoNossoNumero(const TVorqTitulo& VorqTitulo)
{
    return bancoClass_->MontarCampoNossoNumero(VorqTitulo);
}
QString TVorqBanco::MontarCodigoBarras(const TVorqTitulo& VorqTitulo)
{
    return bancoClass_->MontarCodigoBarras(VorqTitulo);
}
QString TVorqBanco::MontarLinhaDigitavel(const QString& CodigoBarras, const TVorqTitulo& VorqTitulo)
{
    return bancoClass_->MontarLinhaDigitavel(CodigoBarras, VorqTitulo);
}
void TVorqBanco::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    bancoClass_->GerarRegistroHeader400(NumeroRemessa, ARemessa);
}
QString TVorqBanco::GerarRegistroHeader240(int NumeroRemessa)
{
    return bancoClass_->GerarRegistroHeader240(NumeroRemessa);
}
void TVorqBanco::GerarRegistroTransacao400(TVorqTitulo& VorqTitulo, QStringList& ARemessa)
{
    bancoClass_->GerarRegistroTransacao400(VorqTitulo, ARemessa);
}
QString TVorqBanco::GerarRegistroTransacao240(TVorqTitulo& VorqTitulo)
{
    return bancoClass_->GerarRegistroTransacao240(VorqTitulo);
}
void TVorqBanco::GerarRegistroTrailler400(QStringList& ARemessa) { bancoClass_->GerarRegistroTrailler400(ARemessa); }
QString TVorqBanco::GerarRegistroTrailler240(QStringList& ARemessa)
{
    return bancoClass_->GerarRegistroTrailler240(ARemessa);
}
void TVorqBanco::LerRetorno400(QStringList& ARetorno) { bancoClass_->LerRetorno400(ARetorno); }
void TVorqBanco::LerRetorno240(QStringList& ARetorno) { bancoClass_->LerRetorno240(ARetorno); }
QString TVorqBanco::CalcularNomeArquivoRemessa() { return bancoClass_->CalcularNomeArquivoRemessa(); }

} // namespace vorq
