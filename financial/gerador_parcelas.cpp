#include "financial/gerador_parcelas.h"

#include "app/formatacao.h"
#include "platform/text/moeda.h"
#include "platform/text/texto.h"

#include <QHash>
#include <optional>

using zel::texto::Moeda;

namespace {
const QString kErroValor = QStringLiteral(
    "Ocorreu um erro na geração dos valores das parcelas, verifique o total e o número de parcelas!");
const QString kErroTotal = QStringLiteral("Preencha o total com um valor valido!");

std::optional<int> lerInteiro(const QString& texto)
{
    bool ok = false;
    const int n = RetirarPontos(texto.trimmed()).toInt(&ok);
    if (!ok || texto.trimmed().isEmpty())
        return std::nullopt;
    return n;
}

int passoEmDias(const QString& codigo)
{
    static const QHash<QString, int> dias = {
        {QStringLiteral("fd"), 1},    {QStringLiteral("fs"), 7},    {QStringLiteral("fc10"), 10},
        {QStringLiteral("fc15"), 15}, {QStringLiteral("fc28"), 28}, {QStringLiteral("fb"), 60},
        {QStringLiteral("ft"), 90},   {QStringLiteral("fq"), 120},  {QStringLiteral("fse"), 180},
        {QStringLiteral("fa"), 365},
    };
    return dias.value(codigo, 0);
}
} // namespace

QString TipoContaTexto(TipoConta t)
{
    return t == TipoConta::Pagar ? QStringLiteral("Despesa") : QStringLiteral("Receita");
}

QDate ProximoVencimento(const QDate& d, const QString& codigo)
{
    if (codigo == QLatin1String("fm"))
        return d.addMonths(1);   // clamps the day to the month's last day
    return d.addDays(passoEmDias(codigo));
}

std::optional<Moeda> LerValorDigitado(const QString& texto)
{
    // Thousands points dropped, "R$" and blanks ignored; the decimal comma.
    QString t = texto;
    t.remove(QStringLiteral("R$"));
    t = t.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const auto v = zel::texto::LerDouble(RetirarPontos(t), zel::texto::FormatoNumero::Brasileiro());
    if (!v)
        return std::nullopt;
    // Once, from the amount as typed (14,545 is 14,55; never 14,5450 first and then 14,55 or 14,54
    // by the count).
    return Moeda::TentarDeDouble(zel::texto::Arredondar(*v, 2, zel::texto::Arredondamento::Decimal));
}

DivisaoParcelas DividirEmParcelas(Moeda total, int quantidade)
{
    DivisaoParcelas d;
    constexpr qint64 centavo = Moeda::Escala / 100;
    const Moeda emCentavos = total.Arredondada(2);
    if (emCentavos <= Moeda()) {
        d.erro = kErroTotal;
        return d;
    }
    if (quantidade <= 0) {
        d.erro = kErroValor;
        return d;
    }
    const qint64 centavos = emCentavos.Unidades() / centavo;
    if (centavos < quantidade) {
        d.erro = QStringLiteral("Não é possível dividir R$ %1 em %2 parcelas: cada parcela deve ter pelo menos "
                                "R$ 0,01. Para este total o número máximo de parcelas é %3.")
                     .arg(emCentavos.Texto(2))
                     .arg(quantidade)
                     .arg(centavos);
        return d;
    }
    const qint64 base = centavos / quantidade;
    const qint64 sobra = centavos % quantidade;
    d.valores.reserve(size_t(quantidade));
    for (int k = 0; k < quantidade; ++k)
        d.valores.push_back(Moeda::DeUnidades((base + (k >= quantidade - sobra ? 1 : 0)) * centavo));
    return d;
}

double ValorPorParcela(const QString& total, const QString& numeroParcelas)
{
    const auto t = LerValorDigitado(total);
    const auto n = lerInteiro(numeroParcelas);
    if (!t || !n || !DividirEmParcelas(*t, *n).ok())
        return 0;
    return ArredondarCasas(static_cast<long double>(t->Unidades()) / Moeda::Escala / *n, 2);
}

ResultadoGerador GerarParcelas(const EntradaGerador& e)
{
    ResultadoGerador r;
    const auto total = LerValorDigitado(e.total);
    if (!total || *total <= Moeda()) {
        r.erro = kErroTotal;
        return r;
    }
    const auto n = lerInteiro(e.numeroParcelas);
    if (!n) {
        r.erro = QStringLiteral("Preencha o número de parcelas com um valor valido!");
        return r;
    }
    if (e.frequencia < 0 || e.frequencia >= 12) {
        r.erro = QStringLiteral("Selecione uma frequência!");
        return r;
    }
    if (!e.primeiroVencimento.isValid()) {
        r.erro = QStringLiteral("Vencimento 1° Parcela é invalida!");
        return r;
    }
    const auto inicio = lerInteiro(e.numeroInicial);
    if (!inicio) {
        r.erro = QStringLiteral("Numero inicial é invalido, digite apenas números!");
        return r;
    }
    const QString erroDocumento = e.tipo == TipoConta::Pagar ? QStringLiteral("Escolha um tipo de documento!")
                                                             : QStringLiteral("Escola um tipo de documento!");
    // The value step: a count of zero or less, or one the total's cents cannot give.
    const DivisaoParcelas divisao = DividirEmParcelas(*total, *n);
    if (e.tipo == TipoConta::Pagar) {
        if (!divisao.ok()) {
            r.erro = divisao.erro;
            return r;
        }
        if (e.idDocumento <= 0) {
            r.erro = erroDocumento;
            return r;
        }
    } else {
        if (e.idDocumento <= 0) {
            r.erro = erroDocumento;
            return r;
        }
        if (e.contaDeNota && e.documentoBoleto && e.idContaBoleto <= 0) {
            r.erro = QStringLiteral("Selecionando documento boleto é necessário selecionar uma conta!");
            return r;
        }
        if (!divisao.ok()) {
            r.erro = divisao.erro;
            return r;
        }
    }

    const bool comBoleto = e.tipo == TipoConta::Receber && e.contaDeNota && e.documentoBoleto;
    const QString codigo = FrequenciaCodigo[e.frequencia];
    QDate venc = e.primeiroVencimento;
    r.parcelas.reserve(size_t(*n));
    for (int k = 0; k < *n; ++k) {
        ParcelaGerada p;
        p.numero = *inicio + k;
        p.vencimento = venc;
        p.valor = divisao.valores[size_t(k)].ParaDouble();
        p.idDocumento = e.idDocumento;
        p.nomeDocumento = e.nomeDocumento;
        if (comBoleto) {
            p.idConta = e.idContaBoleto;
            p.boleto = true;
        }
        r.parcelas.push_back(p);
        venc = ProximoVencimento(venc, codigo);
    }
    return r;
}
