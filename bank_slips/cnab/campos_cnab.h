#pragma once
// The small helpers every bank layout uses around the record engine: field builders that take
// their context from the record they are declared in, amounts between the title's doubles and
// the engine's money, and a few formats the manuals share. A layout brings them in with
// `using namespace zel::cnab::campos;` (kept out of zel::cnab so that argument-dependent lookup
// never mixes them with a layout's own builders of the same name).
#include <QDate>
#include <QString>

#include <cmath>
#include <functional>
#include <utility>

#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_boleto.h"
#include "platform/text/moeda.h"
#include "platform/text/texto.h"

namespace zel::cnab::campos {

// A field written from its source; it becomes a Campo<Ctx> of the record it is declared in.
template <class F>
struct CampoPor {
    Formato formato;
    F fonte;
    template <class Ctx>
    operator Campo<Ctx>() const
    {
        return Campo<Ctx>{formato, std::function<Valor(const Ctx&)>(fonte), QString()};
    }
};

// A constant field, for any record.
struct CampoConst {
    Formato formato;
    Valor valor;
    template <class Ctx>
    operator Campo<Ctx>() const
    {
        return Campo<Ctx>{formato, {}, valor};
    }
};

template <class F>
CampoPor<F> Por(Formato f, F fonte)
{
    return CampoPor<F>{f, std::move(fonte)};
}
inline CampoConst Const(Formato f, Valor v) { return CampoConst{f, std::move(v)}; }
inline CampoConst Vazio(int posicao, int tamanho) { return Const(X(posicao, tamanho, "brancos"), QString()); }
inline CampoConst Zerado(int posicao, int tamanho) { return Const(N(posicao, tamanho, "zeros"), QString()); }

// A field read into its destination; it becomes a CampoLido<Ctx> of the record it is declared in.
template <class F>
struct CampoPara {
    Formato formato;
    F destino;
    template <class Ctx>
    operator CampoLido<Ctx>() const
    {
        return CampoLido<Ctx>{formato, std::function<void(Ctx&, const Valor&)>(destino)};
    }
};

// A field read and checked, used by the reader itself rather than stored.
struct CampoSoLido {
    Formato formato;
    template <class Ctx>
    operator CampoLido<Ctx>() const
    {
        return CampoLido<Ctx>{formato, {}};
    }
};

template <class F>
CampoPara<F> Para(Formato f, F destino)
{
    return CampoPara<F>{f, std::move(destino)};
}
inline CampoSoLido Lido(Formato f) { return CampoSoLido{f}; }

// An amount field read, as the title keeps it.
inline double EmReais(const Valor& v) { return zel::cnab::Quantia(v).ParaDouble(); }

// An amount of the title as the engine takes it; an amount no field can hold is refused.
inline zel::texto::Moeda Reais(double valor)
{
    const auto m = zel::texto::Moeda::TentarDeDouble(valor);
    if (!m)
        throw vorq::EVorqBoleto(QStringLiteral("Valor inválido: %1").arg(zel::texto::TextoDinheiro(valor)));
    return *m;
}

// The same for layouts whose amounts are never negative.
inline zel::texto::Moeda ReaisNaoNegativos(double valor)
{
    const auto m = zel::texto::Moeda::TentarDeDouble(valor);
    if (!m || valor < 0)
        throw vorq::EVorqBoleto(QStringLiteral("Valor inválido: %1").arg(zel::texto::TextoDinheiro(valor)));
    return *m;
}

// The bar code's ten digits of cents can say R$ 99.999.999,99 at most.
inline constexpr qint64 MaximoCentavosCodigoBarras = 9999999999LL;

// The title's amount in cents as its bar code carries it; one the code cannot carry (negative, or
// beyond R$ 99.999.999,99) is refused, the amount shown as money.
inline qint64 CentavosCodigoBarras(const vorq::TVorqTitulo& t)
{
    const qint64 c = zel::cnab::Centavos(Reais(t.ValorDocumento));
    if (c < 0 || c > MaximoCentavosCodigoBarras)
        throw vorq::EVorqBoleto(QStringLiteral("Valor do título fora do limite do código de barras: %1 (o código "
                                               "de barras leva de R$ 0,00 a R$ 99.999.999,99).")
                                    .arg(zel::texto::TextoDinheiro(t.ValorDocumento)));
    return c;
}

// A text field filled with blanks on the left.
inline Formato XEsquerda(int posicao, int tamanho, const char* nome)
{
    Formato f = X(posicao, tamanho, nome);
    f.lado = Lado::Esquerda;
    return f;
}

// A text field filled with zeros on the right.
inline Formato ZerosDireita(int posicao, int tamanho, const char* nome)
{
    Formato f = Z(posicao, tamanho, nome);
    f.lado = Lado::Direita;
    return f;
}

// A date that is set: 1899-12-30, the day zero that stored date-times and slips use for "no date",
// counts as none.
inline bool DataPositiva(const QDate& d) { return d.isValid() && d > QDate(1899, 12, 30); }

// A bank number as the files write it.
inline QString TresDigitos(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// Only the digits of a text.
inline QString Digitos(const QString& t) { return zel::texto::SomenteDigitos(t); }

// A text made of digits only (and not empty).
inline bool SoDigitos(const QString& t)
{
    for (QChar c : t)
        if (!zel::texto::EhDigito(c))
            return false;
    return !t.isEmpty();
}

// A code (a branch, an account, a check digit, an agreement, a portfolio, a nosso número) in its
// place of `tamanho` characters in the bar code, a printed field of the slip or a part of a
// file's field: as given when it fits, blanks around it and the zeros on the left of a number
// dropped when it is longer. Anything else is refused naming the field, never cut to its first or
// last characters: the slip or the file would carry another code than the bank's. The record
// engine's fields follow the same rule (NumeroQueCabe).
inline QString NoLugar(const QString& t, int tamanho, const char* campo)
{
    if (t.size() <= tamanho)
        return t;
    if (t.trimmed().size() <= tamanho)
        return t.trimmed();
    if (const auto numero = zel::cnab::NumeroQueCabe(t, tamanho))
        return *numero;
    throw vorq::EVorqBoleto(zel::cnab::TextoNaoCabe(QString::fromUtf8(campo), t, tamanho));
}

// "agência-dígito/conta-dígito", each digit of one place, as several banks print the
// beneficiary's code.
inline QString AgenciaContaComDigitos(const vorq::TVorqCedente& c)
{
    return c.Agencia() + QLatin1Char('-') + NoLugar(c.AgenciaDigito, 1, "dígito da agência") + QLatin1Char('/') + c.Conta() +
           QLatin1Char('-') + NoLugar(c.ContaDigito, 1, "dígito da conta");
}

// The same, zero-filled on the left.
inline QString ZerosEsquerda(const QString& t, int tamanho, const char* campo)
{
    const QString r = NoLugar(t, tamanho, campo);
    return QString(tamanho - r.size(), QLatin1Char('0')) + r;
}

// A one-position instruction code of a CNAB 240 record from the account's code, which the slips
// keep in two positions for the CNAB 400 records ("02" is code 2); a code that is no number stays
// as it is.
inline QString CodigoDeUmaPosicao(const QString& t)
{
    const QString c = t.trimmed();
    return SoDigitos(c) ? QString::number(c.toLongLong()) : c;
}

// A bank whose fine field holds a percentage would read a fixed amount as percent: refused,
// naming the title and the bank.
inline void ChecarMultaPercentual(const vorq::TVorqTitulo& t)
{
    if (t.MultaValorFixo && t.PercentualMulta > 0)
        throw vorq::EVorqBoleto(QStringLiteral("Título %1: o %2 recebe a multa apenas em percentual.")
                                    .arg(t.NumeroDocumento.trimmed(), t.VorqBoleto()->Banco().Nome()));
}

// The fine's percentage as a field of `casas` decimal places carries it, as a whole number (2,5 %
// with one place is 25). A fixed amount, or a rate with more places than the field has, would
// make the bank charge another fine than the slip prints: refused, naming the title and the bank.
inline qint64 PercentualMultaNoCampo(const vorq::TVorqTitulo& t, int casas)
{
    ChecarMultaPercentual(t);
    const QString banco = t.VorqBoleto()->Banco().Nome();
    const long double escalado = (long double)t.PercentualMulta * std::pow(10.0L, casas);
    const long double inteiro = std::nearbyint(escalado);
    if (t.PercentualMulta < 0 || std::fabs(escalado - inteiro) > 1e-6L) {
        const QString casasAceitas = casas == 0 ? QStringLiteral("sem casas decimais")
                                                : casas == 1 ? QStringLiteral("com uma casa decimal")
                                                             : QStringLiteral("com até %1 casas decimais").arg(casas);
        throw vorq::EVorqBoleto(QStringLiteral("Título %1: o %2 recebe o percentual de multa %3; o boleto diz %4 %.")
                                    .arg(t.NumeroDocumento.trimmed(), banco, casasAceitas,
                                         QString::number(t.PercentualMulta, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','))));
    }
    return qint64(inteiro);
}

// The fine in cents, the amount the slip prints.
inline qint64 CentavosMulta(const vorq::TVorqTitulo& t) { return zel::cnab::Centavos(Reais(t.ValorMulta())); }

// A text read as a whole number, or the given value when it is not one.
inline qint64 NumeroOu(const QString& t, qint64 outro = 0)
{
    bool ok = false;
    const qint64 n = t.trimmed().toLongLong(&ok);
    return ok ? n : outro;
}

// A code read as a number that fits an int, or the given value when it is not one.
inline int CodigoOu(const QString& t, int outro = 0)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : outro;
}

// The FEBRABAN CNAB 240 file trailer, as the banks that keep it declare it: the bank (1-3),
// batch "9999", record "9", one batch and the file's record count (24-29); positions 30-35 blank,
// or zero-filled where the bank counts accounts there.
template <class Ctx, class F>
Registro<Ctx> TrailerArquivoPadrao240(Campo<Ctx> banco, F registros, bool contasZeradas)
{
    if (contasZeradas)
        return Registro<Ctx>("trailer de arquivo", 240,
                             {banco, Const(N(4, 4, "lote"), QStringLiteral("9999")), Const(N(8, 1, "tipo de registro"), QStringLiteral("9")),
                              Vazio(9, 9), Const(N(18, 6, "quantidade de lotes"), QStringLiteral("000001")),
                              Por(N(24, 6, "quantidade de registros"), std::move(registros)), Zerado(30, 6), Vazio(36, 205)});
    return Registro<Ctx>("trailer de arquivo", 240,
                         {banco, Const(N(4, 4, "lote"), QStringLiteral("9999")), Const(N(8, 1, "tipo de registro"), QStringLiteral("9")),
                          Vazio(9, 9), Const(N(18, 6, "quantidade de lotes"), QStringLiteral("000001")),
                          Por(N(24, 6, "quantidade de registros"), std::move(registros)), Vazio(30, 211)});
}

// The line number of a CNAB 400 record (395-400), from the context's `sequencia`.
inline auto Sequencial400()
{
    return Por(N(395, 6, "número sequencial"), [](const auto& c) -> Valor { return c.sequencia; });
}

// The plain CNAB 400 trailer: "9", blanks and the line number the layout counts.
template <class Ctx>
Registro<Ctx> TrailerPadrao400(Campo<Ctx> sequencial)
{
    return Registro<Ctx>("trailer de remessa", 400, {Const(N(1, 1, "tipo de registro"), QStringLiteral("9")), Vazio(2, 393), sequencial});
}

} // namespace zel::cnab::campos
