#include "bank_slips/vorq_boleto.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "platform/sys/arquivo_em_gravacao.h"
#include "platform/sys/system.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace vorq {

// ---- printer link ----------------------------------------------------------------------------

TVorqBoletoFCClass::~TVorqBoletoFCClass()
{
    if (vorqBoleto_ && vorqBoleto_->vorqBoletoFC_ == this)
        vorqBoleto_->vorqBoletoFC_ = nullptr;
}

void TVorqBoletoFCClass::setVorqBoleto(TVorqBoleto* ABoleto)
{
    if (ABoleto)
        ABoleto->setVorqBoletoFC(this);
    else if (vorqBoleto_)
        vorqBoleto_->setVorqBoletoFC(nullptr);
}

QString TVorqBoletoFCClass::NomeArquivo() const
{
    if (nomeArquivo_.isEmpty())
        return {};
    const bool comPasta = nomeArquivo_.contains(QLatin1Char('/')) || nomeArquivo_.contains(QLatin1Char('\\'));
    if (comPasta)
        return nomeArquivo_;
    // A bare name goes to the user's data folder: an installed program's folder may be read-only.
    zel::sys::criarPastaPrivada(zel::sys::userDataDir());
    return zel::sys::userDataFile(nomeArquivo_);
}

// ---- component ---------------------------------------------------------------------------------

TVorqBoleto::TVorqBoleto(TVorqComponent* AOwner)
    : TVorqComponent(AOwner),
      cedente_(std::make_unique<TVorqCedente>(this)),
      banco_(std::make_unique<TVorqBanco>(this))
{
}

TVorqBoleto::~TVorqBoleto()
{
    if (vorqBoletoFC_ && vorqBoletoFC_->vorqBoleto_ == this)
        vorqBoletoFC_->vorqBoleto_ = nullptr;
}

void TVorqBoleto::setVorqBoletoFC(TVorqBoletoFCClass* Valor)
{
    if (Valor == vorqBoletoFC_)
        return;
    if (vorqBoletoFC_ && vorqBoletoFC_->vorqBoleto_ == this)
        vorqBoletoFC_->vorqBoleto_ = nullptr;
    vorqBoletoFC_ = Valor;
    if (Valor) {
        // A printer serves one component: its previous component loses it.
        if (Valor->vorqBoleto_ && Valor->vorqBoleto_ != this && Valor->vorqBoleto_->vorqBoletoFC_ == Valor)
            Valor->vorqBoleto_->vorqBoletoFC_ = nullptr;
        Valor->vorqBoleto_ = this;
    }
}

TVorqTitulo& TVorqBoleto::CriarTituloNaLista()
{
    if (receptor_ && lista_.Count() > 0) {
        for (const auto& t : lista_)
            receptor_(*t);
        lista_.Clear();
    }
    const int i = lista_.Add(std::make_unique<TVorqTitulo>(this));
    return lista_[i];
}

void TVorqBoleto::ChecarDadosObrigatorios() const
{
    const TVorqCedente& c = *cedente_;
    const bool digitos = banco_->TipoCobranca() == cobBanestes
        || (!c.ContaDigito.trimmed().isEmpty() && !c.AgenciaDigito.trimmed().isEmpty());
    if (c.Nome.trimmed().isEmpty() || c.Conta().trimmed().isEmpty() || c.Agencia().trimmed().isEmpty() || !digitos)
        throw EVorqBoleto(QStringLiteral("Informações do Cedente incompletas"));
}

namespace {

bool definida(const QDate& d)
{
    return d.isValid() && d != QDate(1899, 12, 30);
}

QString valor(double v)
{
    return VorqUtil::FormatarNumero(v, QStringLiteral("R$ #,##0.00"), QLatin1Char(','), QLatin1Char('.'));
}

QString data(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The value as the platform writes a plain number (shortest form, decimal comma).
QString decimal(double v)
{
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

qint64 diasEntre(const QDate& a, const QDate& b)
{
    return std::llabs(a.daysTo(b));
}

} // namespace

void TVorqBoleto::AdicionarMensagensPadroes(const TVorqTitulo& Titulo, QStringList& AStringList) const
{
    if (!ImprimirMensagemPadrao)
        return;
    const TVorqTitulo& t = Titulo;

    if (definida(t.DataProtesto())) {
        if (t.TipoDiasProtesto() == diUteis)
            AStringList << QStringLiteral("Protestar no %1º dia útil após o vencimento")
                               .arg(std::max(t.DiasDeProtesto(), 1));
        else
            AStringList << QStringLiteral("Protestar em %1 dias corridos após o vencimento")
                               .arg(diasEntre(t.DataProtesto(), t.Vencimento()));
    }

    if (t.ValorAbatimento != 0)
        AStringList << QStringLiteral("Conceder abatimento de ") + valor(t.ValorAbatimento)
                + QStringLiteral(" para pagamento ate ")
                + data(definida(t.DataAbatimento) ? t.DataAbatimento : t.Vencimento());

    if (t.ValorDesconto != 0) {
        if (definida(t.DataDesconto))
            AStringList << QStringLiteral("Conceder desconto de ") + valor(t.ValorDesconto)
                    + QStringLiteral(" para pagamento até ") + data(t.DataDesconto);
        else
            AStringList << QStringLiteral("Conceder desconto de ") + valor(t.ValorDesconto)
                    + QStringLiteral(" por dia de antecipaçao");
    }

    if (t.ValorMoraJuros != 0) {
        const QString taxa = t.CodigoMora() == QLatin1String("2") ? decimal(t.ValorMoraJuros) + QLatin1Char('%')
                                                                   : valor(t.ValorMoraJuros);
        if (definida(t.DataMoraJuros)) {
            const QDate d = t.DataMoraJuros == t.Vencimento() ? t.DataMoraJuros.addDays(1) : t.DataMoraJuros;
            AStringList << QStringLiteral("Cobrar juros de ") + taxa
                    + QStringLiteral(" por dia de atraso para pagamento a partir de ") + data(d);
        } else {
            AStringList << QStringLiteral("Cobrar juros de ") + taxa + QStringLiteral(" por dia de atraso");
        }
    }

    if (t.PercentualMulta != 0) {
        // The amount and the day every bank's file sends.
        const double multa = t.ValorMulta();
        if (definida(t.DataMulta))
            AStringList << QStringLiteral("Cobrar Multa de ") + valor(multa) + QStringLiteral(" a partir ")
                    + data(t.DataInicioMulta());
        else
            AStringList << QStringLiteral("Cobrar Multa de ") + valor(multa) + QStringLiteral(" após o vencimento.");
    }

    if (definida(t.DataLimitePagto)) {
        if (t.DataLimitePagto > t.Vencimento())
            AStringList << QStringLiteral("Não Receber após %1 dias").arg(diasEntre(t.DataLimitePagto, t.Vencimento()));
        else
            AStringList << QStringLiteral("Não Receber após o Vencimento");
    }
}

TVorqTipoCobranca TVorqBoleto::GetTipoCobranca(int NumeroBanco)
{
    switch (NumeroBanco) {
    case 1: return cobBancoDoBrasil;
    case 8:
    case 33:
    case 353: return cobSantander;
    case 21: return cobBanestes;
    case 41: return cobBanrisul;
    case 85: return cobBancoCECRED;
    case 104: return cobCaixaEconomica;
    case 237: return cobBradesco;
    case 341: return cobItau;
    case 389: return cobBancoMercantil;
    case 399: return cobHSBC;
    case 422: return cobSafraBradesco;
    case 748: return cobSicred;
    case 756: return cobBancoob;
    default:
        throw EVorqBoleto(QStringLiteral("Erro ao configurar o tipo de cobrança.") + QLatin1Char('\n')
                          + QStringLiteral("Número do Banco inválido: ") + QString::number(NumeroBanco));
    }
}

TVorqOcorrenciasRemessa TVorqBoleto::GetOcorrenciasRemessa()
{
    static const char* const textos[] = {
        "Remessa Registrar", "Remessa Baixar", "Remessa Debitar em Conta", "Remessa Conceder Abatimento",
        "Remessa Cancelar Abatimento", "Remessa Conceder Desconto", "Remessa Cancelar Desconto",
        "Remessa Alterar Vencimento", "Remessa Alterar Vencimento Sustar Protesto", "Remessa Protestar",
        "Remessa Sustar Protesto", "Remessa Cancelar Instrucao Protesto Baixa", "Remessa Cancelar Instrucao Protesto",
        "Remessa Dispensar Juros", "Remessa Alterar Nome Endereco Sacado", "Remessa Alterar Numero Controle",
        "Remessa Outras Ocorrencias", "Remessa Alterar Controle Participante", "Remessa Alterar Seu Numero",
        "Remessa Transf Cessao Credito ID Prod10", "Remessa Transferencia Carteira",
        "Remessa Dev Transferencia Carteira", "Remessa Desagendar Debito Automatico", "Remessa Acertar Rateio Credito",
        "Remessa Cancelar RateioCredito", "Remessa Alterar UsoEmpresa", "Remessa Nao Protestar",
        "Remessa Protesto Fins Falimentares", "Remessa Baixa por Pagto Direto Cedente", "Remessa Cancelar Instrucao",
        "Remessa Alterar Venc Sustar Protesto", "Remessa Cedente Discorda Sacado",
        "Remessa Cedente Solicita Dispensa Juros", "Remessa Outras Alteracoes", "Remessa Alterar Modalidade",
        "Remessa Alterar Exclusivo Cliente", "Remessa Nao Cobrar Juros Mora", "Remessa Cobrar Juros Mora",
        "Remessa Alterar Valor Titulo", "Remessa Excluir Sacador Avalista",
        "Remessa Alterar Numero de Dias Para Protesto", "Retorno Confirmado", "Retorno Transferencia Carteira",
        "Retorno Transferencia Carteira Entrada", "Retorno Transferencia Carteira Baixa",
        "Retorno Transferencia Cedente", "Retorno Registro Recusado",
    };
    static_assert(sizeof(textos) / sizeof(textos[0]) == 47);
    TVorqOcorrenciasRemessa r;
    r.reserve(47);
    for (int i = 0; i < 47; ++i)
        r.push_back({static_cast<TVorqTipoOcorrencia>(i), QString::fromUtf8(textos[i])});
    return r;
}

} // namespace vorq
