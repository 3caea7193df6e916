#include "bank_slips/vorq_titulo.h"

#include "bank_slips/cnab/campos_cnab.h"
#include "bank_slips/vorq_boleto.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "platform/text/texto.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace vorq {

namespace {

// The old "date 0" is a null QDate; a date counts as set when it lies after 30/12/1899.
bool positiva(const QDate& d)
{
    return d.isValid() && d > QDate(1899, 12, 30);
}

QDateTime meiaNoite(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// A finite double as the integer of its shortest decimal text and the power of ten that divides
// it: 375.07 is 37507 / 10^2. Empty when the digits do not fit 63 bits.
std::optional<std::pair<qint64, int>> decimalExato(double v)
{
    const QString t = QString::number(v, 'f', QLocale::FloatingPointShortest);
    const qsizetype ponto = t.indexOf(u'.');
    const int casas = ponto < 0 ? 0 : int(t.size() - ponto - 1);
    QString digitos = t;
    if (ponto >= 0)
        digitos.remove(ponto, 1);
    bool ok = false;
    const qint64 n = digitos.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return std::pair{n, casas};
}

} // namespace

double ValorPercentual(double Valor, double Percentual)
{
    const auto invalido = [&] {
        return EVorqBoleto(QStringLiteral("Valor inválido: %1 % de %2")
                               .arg(QString::number(Percentual, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')),
                                    zel::texto::TextoDinheiro(Valor)));
    };
    if (!std::isfinite(Valor) || !std::isfinite(Percentual))
        throw invalido();
    const auto v = decimalExato(Valor), p = decimalExato(Percentual);
    if (!v || !p)
        throw invalido();
    // Both texts have at most 17 significant digits, so their product fits 128 bits. The result
    // is in cents: the product divided by 10^(places of both + 2 for the percent - 2 for cents).
    __int128 produto = __int128(v->first) * p->first;
    const bool negativo = produto < 0;
    if (negativo)
        produto = -produto;
    const int casas = v->second + p->second;
    __int128 centavos;
    if (casas > 36) {
        centavos = 0; // below a hundredth of a cent however large the digits (< 10^36)
    } else {
        __int128 divisor = 1;
        for (int i = 0; i < casas; ++i)
            divisor *= 10;
        centavos = produto / divisor;
        if ((produto % divisor) * 2 >= divisor)
            ++centavos;
    }
    // Beyond fifteen digits of cents no slip or file carries it, and a double would not hold it.
    if (centavos > __int128(999999999999999))
        throw invalido();
    const double r = double(qint64(centavos)) / 100.0;
    return negativo && centavos != 0 ? -r : r;
}

QString TVorqOcorrencia::CodigoBanco() const
{
    return titulo_->VorqBoleto()->Banco().TipoOCorrenciaToCod(Tipo);
}

QString TVorqOcorrencia::Descricao() const
{
    return titulo_->VorqBoleto()->Banco().TipoOcorrenciaToDescricao(Tipo);
}

TVorqTitulo::TVorqTitulo(TVorqBoleto* AOwner) : vorqBoleto_(AOwner)
{
    if (!AOwner)
        throw EVorqBoleto(QStringLiteral("Aowner deve ser do tipo TVorqBoleto"));
    LocalPagamento = AOwner->Banco().LocalPagamento();
    DataProcessamento = AOwner->AgoraDosTitulos();
    CaracTitulo = AOwner->Cedente().CaracTitulo;
    CarteiraEnvio = AOwner->Cedente().ResponEmissao == tbCliEmite ? tceCedente : tceBanco;
}

void TVorqTitulo::CopiarDe(const TVorqTitulo& Outro)
{
    TVorqBoleto* const dono = vorqBoleto_;
    *this = Outro;
    vorqBoleto_ = dono;
    OcorrenciaOriginal = TVorqOcorrencia(this);
    OcorrenciaOriginal.Tipo = Outro.OcorrenciaOriginal.Tipo;
}

QDate TVorqTitulo::DataInicioMulta() const
{
    if (positiva(DataMulta) && DataMulta != vencimento_)
        return DataMulta;
    return vencimento_.isValid() ? vencimento_.addDays(1) : QDate();
}

QDate TVorqTitulo::DataInicioMultaSeHouver() const
{
    return PercentualMulta > 0 ? DataInicioMulta() : QDate();
}

double TVorqTitulo::ValorMulta() const
{
    // A fixed amount is 100 % of itself, rounded to cents the same way.
    return MultaValorFixo ? ValorPercentual(PercentualMulta, 100) : ValorPercentual(ValorDocumento, PercentualMulta);
}

void TVorqTitulo::setNossoNumero(const QString& Valor)
{
    const QString digitos = VorqUtil::SomenteDigitos(Valor);
    const int maximo =
        vorqBoleto_->Banco().CalcularTamMaximoNossoNumero(carteira_, digitos, vorqBoleto_->Cedente().Convenio);
    if (digitos.size() > maximo)
        throw EVorqBoleto(QStringLiteral("Tamanho Máximo do Nosso Número é: ") + QString::number(maximo));
    nossoNumero_ = VorqUtil::CompletarEsquerda(digitos, maximo, QLatin1Char('0'));
}

void TVorqTitulo::setCarteira(const QString& Valor)
{
    if (Valor == carteira_)
        return;
    bool ok = false;
    const qlonglong n = Valor.trimmed().toLongLong(&ok, 10);
    const int tamanho = vorqBoleto_->Banco().TamanhoCarteira();
    // A number wider than the bank's portfolio is refused rather than cut into another portfolio;
    // the layout without a bank has no width and keeps no number.
    if (ok && n > 0)
        carteira_ = tamanho > 0 ? zel::cnab::campos::ZerosEsquerda(QString::number(n), tamanho, "carteira") : QString();
    else
        carteira_ = Valor;
}

void TVorqTitulo::setCodigoMora(const QString& Valor)
{
    if (Valor == codigoMora_)
        return;
    if (Valor.isEmpty() || !vorqBoleto_->Banco().CodigosMoraAceitos().contains(Valor))
        throw EVorqBoleto(QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!"));
    codigoMora_ = Valor;
}

void TVorqTitulo::setCodigoGeracao(const QString& Valor)
{
    if (Valor == codigoGeracao_)
        return;
    if (Valor.isEmpty() || !vorqBoleto_->Banco().CodigosGeracaoAceitos().contains(Valor))
        throw EVorqBoleto(QStringLiteral("Código de Geração Inválido!"));
    codigoGeracao_ = Valor;
}

// The booklet check needs a printer; without one there is no booklet to check against.
static bool imprimeCarne(const TVorqBoleto* b)
{
    return b->VorqBoletoFC() && b->VorqBoletoFC()->LayOut == lCarne;
}

void TVorqTitulo::setParcela(int Valor)
{
    if (Valor > totalParcelas_ && imprimeCarne(vorqBoleto_))
        throw EVorqBoleto(QStringLiteral("Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê"));
    parcela_ = Valor;
}

void TVorqTitulo::setTotalParcelas(int Valor)
{
    if (Valor < parcela_ && imprimeCarne(vorqBoleto_))
        throw EVorqBoleto(
            QStringLiteral("Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê"));
    totalParcelas_ = Valor;
}

void TVorqTitulo::RecalcularProtesto()
{
    if (!positiva(vencimento_))
        return;
    if (positiva(dataProtesto_)) {
        diasDeProtesto_ = tipoDiasProtesto_ == diUteis
            ? VorqUtil::ContarDiasUteis(meiaNoite(vencimento_), meiaNoite(dataProtesto_))
            : static_cast<int>(std::llabs(vencimento_.daysTo(dataProtesto_)));
    } else if (diasDeProtesto_ > 0) {
        dataProtesto_ = tipoDiasProtesto_ == diUteis
            ? VorqUtil::SomarDiasUteis(meiaNoite(vencimento_), diasDeProtesto_).date()
            : vencimento_.addDays(diasDeProtesto_);
    }
}

void TVorqTitulo::setVencimento(const QDate& Valor)
{
    if (Valor == vencimento_)
        return;
    vencimento_ = Valor;
    RecalcularProtesto();
}

void TVorqTitulo::setDataProtesto(const QDate& Valor)
{
    if (Valor == dataProtesto_)
        return;
    dataProtesto_ = Valor;
    if (tipoDiasProtesto_ == diUteis && positiva(Valor))
        dataProtesto_ = VorqUtil::SomarDiasUteis(meiaNoite(Valor), 0).date();
    diasDeProtesto_ = 0;
    RecalcularProtesto();
}

void TVorqTitulo::setDiasDeProtesto(int Valor)
{
    if (Valor == diasDeProtesto_)
        return;
    diasDeProtesto_ = Valor;
    dataProtesto_ = QDate();
    RecalcularProtesto();
}

void TVorqTitulo::setTipoDiasProtesto(TVorqTipoDiasIntrucao Valor)
{
    if (Valor == tipoDiasProtesto_)
        return;
    tipoDiasProtesto_ = Valor;
    if (diasDeProtesto_ > 0)
        dataProtesto_ = QDate();
    RecalcularProtesto();
}

int TListadeBoletos::Add(std::unique_ptr<TVorqTitulo> Titulo)
{
    titulos_.push_back(std::move(Titulo));
    return Count() - 1;
}

int TListadeBoletos::IndexOf(const TVorqTitulo* Titulo) const
{
    for (int i = 0; i < Count(); ++i)
        if (titulos_[static_cast<size_t>(i)].get() == Titulo)
            return i;
    return -1;
}

QStringList LinhasDoTexto(const QString& Texto)
{
    // Built once: compiling the pattern for every title cost more than the rest of its record.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    return Texto.split(quebra);
}

} // namespace vorq
