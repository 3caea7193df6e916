#include "financial/gerador_parcelas.h"

#include "app/formatacao.h"
#include "platform/text/moeda.h"

#include <QHash>
#include <optional>

using zel::texto::Moeda;

namespace {
// An amount as typed: thousands points dropped, "R$" and blanks ignored; the decimal comma.
std::optional<Moeda> lerValor(const QString& texto)
{
    QString t = texto;
    t.remove(QStringLiteral("R$"));
    t = RetirarPontos(t.trimmed()).trimmed();
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    return Moeda::DeTexto(t);
}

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

double ValorPorParcela(const QString& total, const QString& numeroParcelas)
{
    const auto t = lerValor(total);
    const auto n = lerInteiro(numeroParcelas);
    if (!t || !n || *n <= 0)
        return 0;
    return ArredondarCasas(static_cast<long double>(t->Unidades()) / Moeda::Escala / *n, 2);
}

ResultadoGerador GerarParcelas(const EntradaGerador& e)
{
    ResultadoGerador r;
    const auto total = lerValor(e.total);
    if (!total) {
        r.erro = QStringLiteral("Preencha o total com um valor valido!");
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
    const QString erroValor = QStringLiteral(
        "Ocorreu um erro na geração dos valores das parcelas, verifique o total e o número de parcelas!");
    const QString erroDocumento = e.tipo == TipoConta::Pagar ? QStringLiteral("Escolha um tipo de documento!")
                                                             : QStringLiteral("Escola um tipo de documento!");
    // A count of zero or less is the division failure of the value step.
    const bool valorFalha = *n <= 0;
    if (e.tipo == TipoConta::Pagar) {
        if (valorFalha) {
            r.erro = erroValor;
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
        if (valorFalha) {
            r.erro = erroValor;
            return r;
        }
    }
    // v = total / count to the cent, ties to even; the last one takes what the others leave.
    const double v = ArredondarCasas(static_cast<long double>(total->Unidades()) / Moeda::Escala / *n, 2);
    const Moeda vm = Moeda::DeDouble(v);
    Moeda soma;
    for (int k = 0; k < *n; ++k)
        soma += vm;
    const Moeda ultimo = vm + (*total - soma);

    const bool comBoleto = e.tipo == TipoConta::Receber && e.contaDeNota && e.documentoBoleto;
    const QString codigo = FrequenciaCodigo[e.frequencia];
    QDate venc = e.primeiroVencimento;
    r.parcelas.reserve(size_t(*n));
    for (int k = 0; k < *n; ++k) {
        ParcelaGerada p;
        p.numero = *inicio + k;
        p.vencimento = venc;
        p.valor = (k == *n - 1) ? ArredondarCasas(ultimo.ParaDouble(), 2) : v;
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
