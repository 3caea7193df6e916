#pragma once
// The CNAB record engine. A bank layout declares each record as data: every field's position,
// size, kind, padding side and fill character, and where its value comes from (a constant, the
// title, the beneficiary, the file). One engine writes such records as fixed-width lines and reads
// them back, checking the line length and each field's kind, so a bank class holds only what a
// table cannot say (check digits, bar-code free field, code tables).
//
// Kinds follow the notation of the bank manuals:
//   N(n)  integer, zero-filled on the left;          Z(n)  text, zero-filled on the left;
//   X(n)  text, blank-filled on the right;            V(n)  amount in cents, written as N(n);
//   D6    date DDMMYY, D8 date DDMMYYYY ("0..." when not set).
// A text of words longer than its field (a name, an address) keeps its first characters. A number
// or amount that does not fit is refused (cutting it would send the bank another value), and so is
// a text of digits (a branch or account digit, a code: only the zeros on its left may go) and any
// text too long for a zero-filled field or a field that is read whole (SemCorte).
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "platform/text/moeda.h"

namespace zel::cnab {

// A failure of a CNAB file: a value that does not fit its field, a short or malformed line of a
// return file. The text is the Portuguese message shown to the user.
class ErroCnab : public std::runtime_error {
public:
    explicit ErroCnab(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& Mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

enum class Tipo : unsigned char { N, Z, X, V, D6, D8 };
enum class Lado : unsigned char { Esquerda, Direita };

// A field's value before it is written or after it is read: text (X, Z), integer (N), amount (V)
// or date (D6, D8; a null date is "not set").
using Valor = std::variant<QString, qint64, zel::texto::Moeda, QDate>;

// Where a field sits and how it is written. Padding side and fill character default from the
// kind; a layout that pads otherwise (a code zero-filled as text, a CEP blank-filled) says so.
struct Formato {
    const char* nome = "";
    int posicao = 1; // from 1
    int tamanho = 1;
    Tipo tipo = Tipo::X;
    Lado lado = Lado::Direita;
    QChar preenchimento = QLatin1Char(' ');
    // A code the bank reads whole (a check digit): a longer text is refused instead of cut.
    bool inteiro = false;
};

// Field constructors in the manuals' notation: N(pos, size, name) and so on.
Formato N(int posicao, int tamanho, const char* nome = "");
Formato Z(int posicao, int tamanho, const char* nome = "");
Formato X(int posicao, int tamanho, const char* nome = "");
Formato V(int posicao, int tamanho, const char* nome = "");
Formato D6(int posicao, const char* nome = "");
Formato D8(int posicao, const char* nome = "");
// The same field, refusing a text longer than itself instead of cutting it.
Formato SemCorte(Formato f);

// The one rule for a number written as text (a branch, an account, a check digit, an agreement,
// a nosso número) in a place of `tamanho` characters, in the files and on the slips alike: the
// text as it is when it fits; when it is longer and is digits (blanks around them aside), the
// digits without as many of the zeros on their left as they need. Empty when it is no such text
// or still does not fit: cut to its first or last digits it would be another number at the bank.
std::optional<QString> NumeroQueCabe(const QString& texto, int tamanho);
// The refusal of a value that does not fit its place: "Campo <campo>: "<valor>" não cabe em N
// posições e não pode ser cortado." (one "posição" when the place is one character).
QString TextoNaoCabe(const QString& campo, const QString& valor, int tamanho);

// One field's text, exactly formato.tamanho characters. Raises ErroCnab, naming the field, when an
// integer or an amount is negative or does not fit or a text may not be cut, and std::logic_error when the value's type does not match
// the kind (a fault of the declaration, not of the data).
QString FormatarCampo(const Formato& formato, const Valor& valor);

// Reads one field of a line (line number from 1, for messages). X and Z give the text as it is;
// N and V must be digits only; D6 and D8 all zeros or blanks (or day 00) give a null date,
// anything else must be a real date. Raises ErroCnab naming the line and the field when the line
// is too short or the field is malformed.
Valor LerCampo(const QString& linha, int numeroLinha, const Formato& formato);

// Conveniences for bank readers that read a single field outside a declaration.
QString LerTexto(const QString& linha, int numeroLinha, int posicao, int tamanho, const char* nome = "");
qint64 LerInteiro(const QString& linha, int numeroLinha, int posicao, int tamanho, const char* nome = "");

// Cents of an amount, halves to even.
qint64 Centavos(zel::texto::Moeda valor);
zel::texto::Moeda DeCentavos(qint64 centavos);

// Checks a declaration: fields in order, without gaps or overlaps, covering 1..tamanho exactly
// (when completo), each inside the line. Raises std::logic_error naming the record and field.
void ValidarDeclaracao(const char* registro, int tamanho, const std::vector<Formato>& campos, bool completo);

// A record written from a context Ctx (what a layout needs to fill it: the slip component, the
// title, the remittance number, the line's sequence number).
template <class Ctx>
struct Campo {
    Formato formato;
    std::function<Valor(const Ctx&)> fonte; // empty: the constant below
    Valor constante = QString();
};

// A constant field (a literal, blanks, zeros).
template <class Ctx>
Campo<Ctx> Fixo(Formato f, Valor v)
{
    return Campo<Ctx>{f, {}, std::move(v)};
}
template <class Ctx>
Campo<Ctx> De(Formato f, std::function<Valor(const Ctx&)> fonte)
{
    return Campo<Ctx>{f, std::move(fonte), QString()};
}

template <class Ctx>
class Registro {
public:
    // maiusculas: ASCII letters a-z written upper case (CNAB 400 lines); accented letters stay.
    Registro(const char* nome, int tamanho, std::initializer_list<Campo<Ctx>> campos, bool maiusculas = false)
        : nome_(nome), tamanho_(tamanho), campos_(campos), maiusculas_(maiusculas)
    {
        std::vector<Formato> fs;
        fs.reserve(campos_.size());
        for (const auto& c : campos_)
            fs.push_back(c.formato);
        ValidarDeclaracao(nome_, tamanho_, fs, true);
    }

    QString Escrever(const Ctx& ctx) const
    {
        QString linha;
        linha.reserve(tamanho_);
        for (const auto& c : campos_)
            linha += FormatarCampo(c.formato, c.fonte ? c.fonte(ctx) : c.constante);
        return Fechar(linha);
    }

    int Tamanho() const { return tamanho_; }
    const char* Nome() const { return nome_; }

private:
    QString Fechar(QString& linha) const;

    const char* nome_;
    int tamanho_;
    std::vector<Campo<Ctx>> campos_;
    bool maiusculas_;
};

// The line check and upper-casing shared by every record.
QString FecharLinha(const char* registro, int tamanho, QString& linha, bool maiusculas);

template <class Ctx>
QString Registro<Ctx>::Fechar(QString& linha) const
{
    return FecharLinha(nome_, tamanho_, linha, maiusculas_);
}

// A record read into a context: each field has a destination that receives its value. The line
// must be exactly as long as the layout, and every field is read and checked before any
// destination runs, so a bad line changes nothing.
template <class Ctx>
struct CampoLido {
    Formato formato;
    std::function<void(Ctx&, const Valor&)> destino;
};

template <class Ctx>
class RegistroLido {
public:
    RegistroLido(const char* nome, int tamanho, std::initializer_list<CampoLido<Ctx>> campos)
        : nome_(nome), tamanho_(tamanho), campos_(campos)
    {
        std::vector<Formato> fs;
        for (const auto& c : campos_)
            fs.push_back(c.formato);
        ValidarDeclaracao(nome_, tamanho_, fs, false);
    }

    // Every field of the line, checked; nothing is changed yet.
    std::vector<Valor> Valores(const QString& linha, int numeroLinha) const
    {
        if (linha.size() != tamanho_)
            throw ErroCnab(QStringLiteral("Linha %1 com %2 posições; o layout pede %3.")
                               .arg(numeroLinha)
                               .arg(linha.size())
                               .arg(tamanho_));
        std::vector<Valor> valores;
        valores.reserve(campos_.size());
        for (const auto& c : campos_)
            valores.push_back(LerCampo(linha, numeroLinha, c.formato));
        return valores;
    }

    // Hands values read by Valores to their destinations.
    void Aplicar(const std::vector<Valor>& valores, Ctx& ctx) const
    {
        for (size_t i = 0; i < campos_.size() && i < valores.size(); ++i)
            if (campos_[i].destino)
                campos_[i].destino(ctx, valores[i]);
    }

    void Ler(const QString& linha, int numeroLinha, Ctx& ctx) const { Aplicar(Valores(linha, numeroLinha), ctx); }

    int Tamanho() const { return tamanho_; }

private:
    const char* nome_;
    int tamanho_;
    std::vector<CampoLido<Ctx>> campos_;
};

// Value accessors for destinations (the kind was checked when the field was read).
inline const QString& Texto(const Valor& v) { return std::get<QString>(v); }
inline qint64 Inteiro(const Valor& v) { return std::get<qint64>(v); }
inline zel::texto::Moeda Quantia(const Valor& v) { return std::get<zel::texto::Moeda>(v); }
inline const QDate& Data(const Valor& v) { return std::get<QDate>(v); }

} // namespace zel::cnab
