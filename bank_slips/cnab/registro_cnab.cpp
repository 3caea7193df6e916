#include "bank_slips/cnab/registro_cnab.h"

#include <limits>

#include "platform/text/texto.h"

using zel::texto::Moeda;

namespace zel::cnab {

namespace {

Formato fazer(const char* nome, int posicao, int tamanho, Tipo tipo)
{
    Formato f;
    f.nome = nome;
    f.posicao = posicao;
    f.tamanho = tamanho;
    f.tipo = tipo;
    const bool texto = tipo == Tipo::X;
    f.lado = texto ? Lado::Direita : Lado::Esquerda;
    f.preenchimento = texto ? QLatin1Char(' ') : QLatin1Char('0');
    return f;
}

QString posicoes(const Formato& f)
{
    return QStringLiteral("%1 (posições %2 a %3)")
        .arg(QString::fromUtf8(f.nome))
        .arg(f.posicao)
        .arg(f.posicao + f.tamanho - 1);
}

QString preencher(const QString& texto, const Formato& f)
{
    if (texto.size() >= f.tamanho)
        return texto.left(f.tamanho);
    const QString enchimento(f.tamanho - texto.size(), f.preenchimento);
    return f.lado == Lado::Esquerda ? enchimento + texto : texto + enchimento;
}

// A line break or control character inside a field would split the record or shift every
// position after it; such characters are written as blanks.
QString semControle(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return r;
}

QString numeroNoCampo(qint64 n, const Formato& f, const char* oQue)
{
    if (n < 0)
        throw ErroCnab(QStringLiteral("Campo %1: %2 negativo (%3) não pode ser gravado.")
                           .arg(posicoes(f), QString::fromUtf8(oQue))
                           .arg(n));
    const QString t = QString::number(n);
    if (t.size() > f.tamanho)
        throw ErroCnab(QStringLiteral("Campo %1: %2 %3 não cabe em %4 posições.")
                           .arg(posicoes(f), QString::fromUtf8(oQue), t)
                           .arg(f.tamanho));
    return QString(f.tamanho - t.size(), QLatin1Char('0')) + t;
}

[[noreturn]] void naoCabe(const Formato& f, const QString& t)
{
    throw ErroCnab(TextoNaoCabe(posicoes(f), t, f.tamanho));
}

bool soDigitos(const QString& t)
{
    for (QChar c : t)
        if (!zel::texto::EhDigito(c))
            return false;
    return !t.isEmpty();
}

// What a text longer than its field may be written as. Words (a name, an address, a message) keep
// their first characters. Digits are a number written as text (a branch or account digit, a
// code): they follow NumeroQueCabe, the rule of the slips' codes too. Anything else longer than a
// zero-filled field, or than a field that is read whole, is refused.
QString textoQueCabe(const QString& t, const Formato& f)
{
    if (f.inteiro)
        naoCabe(f, t);
    if (soDigitos(t.trimmed())) {
        const auto numero = NumeroQueCabe(t, f.tamanho);
        if (!numero)
            naoCabe(f, t);
        return *numero;
    }
    if (f.tipo == Tipo::Z)
        naoCabe(f, t);
    return t.left(f.tamanho);
}

[[noreturn]] void tipoErrado(const Formato& f)
{
    throw std::logic_error("CNAB field " + std::string(f.nome) + ": value of the wrong type for its kind");
}

QString dataNoCampo(const QDate& d, const Formato& f)
{
    const bool seis = f.tipo == Tipo::D6;
    if (!d.isValid())
        return QString(seis ? 6 : 8, QLatin1Char('0'));
    if (!seis && (d.year() < 1 || d.year() > 9999))
        throw ErroCnab(QStringLiteral("Campo %1: data fora do intervalo.").arg(posicoes(f)));
    return d.toString(seis ? QStringLiteral("ddMMyy") : QStringLiteral("ddMMyyyy"));
}

[[noreturn]] void erroLeitura(int linha, const Formato& f, const QString& motivo)
{
    throw ErroCnab(QStringLiteral("Linha %1, campo %2: %3").arg(linha).arg(posicoes(f), motivo));
}

} // namespace

Formato N(int p, int t, const char* n) { return fazer(n, p, t, Tipo::N); }
Formato Z(int p, int t, const char* n) { return fazer(n, p, t, Tipo::Z); }
Formato X(int p, int t, const char* n) { return fazer(n, p, t, Tipo::X); }
Formato V(int p, int t, const char* n) { return fazer(n, p, t, Tipo::V); }
Formato D6(int p, const char* n) { return fazer(n, p, 6, Tipo::D6); }
Formato D8(int p, const char* n) { return fazer(n, p, 8, Tipo::D8); }

Formato SemCorte(Formato f)
{
    f.inteiro = true;
    return f;
}

QString TextoNaoCabe(const QString& campo, const QString& valor, int tamanho)
{
    return QStringLiteral("Campo %1: \"%2\" não cabe em %3 e não pode ser cortado.")
        .arg(campo, valor, tamanho == 1 ? QStringLiteral("1 posição") : QStringLiteral("%1 posições").arg(tamanho));
}

std::optional<QString> NumeroQueCabe(const QString& texto, int tamanho)
{
    if (texto.size() <= tamanho)
        return texto;
    const QString nucleo = texto.trimmed();
    if (!soDigitos(nucleo))
        return std::nullopt;
    qsizetype zeros = 0;
    while (nucleo.size() - zeros > tamanho && nucleo[zeros] == QLatin1Char('0'))
        ++zeros;
    if (nucleo.size() - zeros > tamanho)
        return std::nullopt;
    return nucleo.mid(zeros);
}

qint64 Centavos(Moeda valor)
{
    const qint64 u = valor.Unidades();
    qint64 q = u / 100;
    const qint64 r = u % 100;
    // halves to even, on either sign
    if (r > 50 || (r == 50 && (q % 2 != 0)))
        ++q;
    else if (r < -50 || (r == -50 && (q % 2 != 0)))
        --q;
    return q;
}

Moeda DeCentavos(qint64 centavos) { return Moeda::DeUnidades(centavos * 100); }

QString FormatarCampo(const Formato& f, const Valor& valor)
{
    switch (f.tipo) {
    case Tipo::X:
    case Tipo::Z: {
        const auto* t = std::get_if<QString>(&valor);
        if (!t)
            tipoErrado(f);
        if (t->size() <= f.tamanho)
            return preencher(semControle(*t), f);
        return preencher(semControle(textoQueCabe(*t, f)), f);
    }
    case Tipo::N: {
        if (const auto* n = std::get_if<qint64>(&valor))
            return numeroNoCampo(*n, f, "número");
        // A constant of zeros or digits declared as text.
        if (const auto* t = std::get_if<QString>(&valor)) {
            for (QChar c : *t)
                if (!zel::texto::EhDigito(c))
                    throw ErroCnab(QStringLiteral("Campo %1: \"%2\" não é numérico.").arg(posicoes(f), *t));
            if (t->size() > f.tamanho)
                throw ErroCnab(QStringLiteral("Campo %1: %2 não cabe em %3 posições.")
                                   .arg(posicoes(f), *t)
                                   .arg(f.tamanho));
            return preencher(*t, f);
        }
        tipoErrado(f);
    }
    case Tipo::V: {
        const auto* m = std::get_if<Moeda>(&valor);
        if (!m)
            tipoErrado(f);
        return numeroNoCampo(Centavos(*m), f, "valor");
    }
    case Tipo::D6:
    case Tipo::D8: {
        const auto* d = std::get_if<QDate>(&valor);
        if (!d)
            tipoErrado(f);
        return dataNoCampo(*d, f);
    }
    }
    tipoErrado(f);
}

Valor LerCampo(const QString& linha, int numeroLinha, const Formato& f)
{
    if (linha.size() < f.posicao + f.tamanho - 1)
        erroLeitura(numeroLinha, f,
                    QStringLiteral("a linha tem só %1 posições.").arg(linha.size()));
    const QString t = linha.mid(f.posicao - 1, f.tamanho);
    switch (f.tipo) {
    case Tipo::X:
    case Tipo::Z:
        return t;
    case Tipo::N:
    case Tipo::V: {
        // Nineteen digits would overflow; no CNAB numeric field is that wide.
        if (t.size() > 18)
            erroLeitura(numeroLinha, f, QStringLiteral("campo numérico largo demais."));
        qint64 n = 0;
        for (QChar c : t) {
            if (!zel::texto::EhDigito(c))
                erroLeitura(numeroLinha, f, QStringLiteral("\"%1\" não é numérico.").arg(t));
            n = n * 10 + (c.unicode() - u'0');
        }
        if (f.tipo == Tipo::N)
            return n;
        return DeCentavos(n);
    }
    case Tipo::D6:
    case Tipo::D8: {
        bool vazio = true;
        for (QChar c : t)
            if (c != QLatin1Char('0') && c != QLatin1Char(' '))
                vazio = false;
        if (vazio || t.startsWith(QLatin1String("00")))
            return QDate();
        for (QChar c : t)
            if (!zel::texto::EhDigito(c))
                erroLeitura(numeroLinha, f, QStringLiteral("\"%1\" não é uma data.").arg(t));
        const int dia = t.left(2).toInt();
        const int mes = t.mid(2, 2).toInt();
        int ano = t.mid(4).toInt();
        if (f.tipo == Tipo::D6)
            ano += ano < 50 ? 2000 : 1900; // two-digit years: 1950-2049
        const QDate d(ano, mes, dia);
        if (!d.isValid())
            erroLeitura(numeroLinha, f, QStringLiteral("\"%1\" não é uma data.").arg(t));
        return d;
    }
    }
    return t;
}

QString LerTexto(const QString& linha, int numeroLinha, int posicao, int tamanho, const char* nome)
{
    return std::get<QString>(LerCampo(linha, numeroLinha, X(posicao, tamanho, nome)));
}

qint64 LerInteiro(const QString& linha, int numeroLinha, int posicao, int tamanho, const char* nome)
{
    return std::get<qint64>(LerCampo(linha, numeroLinha, N(posicao, tamanho, nome)));
}

void ValidarDeclaracao(const char* registro, int tamanho, const std::vector<Formato>& campos, bool completo)
{
    auto falha = [&](const Formato& f, const char* o) {
        throw std::logic_error(std::string("CNAB record ") + registro + ", field " + f.nome + " at " +
                               std::to_string(f.posicao) + ": " + o);
    };
    int proxima = 1;
    for (const auto& f : campos) {
        if (f.tamanho < 1 || f.posicao < 1)
            falha(f, "empty or misplaced");
        if (f.posicao + f.tamanho - 1 > tamanho)
            falha(f, "beyond the end of the line");
        if (completo && f.posicao != proxima)
            falha(f, f.posicao < proxima ? "overlaps the field before" : "leaves a gap before it");
        if ((f.tipo == Tipo::D6 && f.tamanho != 6) || (f.tipo == Tipo::D8 && f.tamanho != 8))
            falha(f, "date of the wrong size");
        proxima = f.posicao + f.tamanho;
    }
    if (completo && proxima != tamanho + 1)
        throw std::logic_error(std::string("CNAB record ") + registro + ": fields end at " +
                               std::to_string(proxima - 1) + ", line has " + std::to_string(tamanho));
}

QString FecharLinha(const char* registro, int tamanho, QString& linha, bool maiusculas)
{
    if (linha.size() != tamanho)
        throw ErroCnab(QStringLiteral("Registro %1 com %2 posições; o layout pede %3.")
                           .arg(QString::fromUtf8(registro))
                           .arg(linha.size())
                           .arg(tamanho));
    if (maiusculas)
        for (QChar& c : linha)
            if (c.unicode() >= u'a' && c.unicode() <= u'z')
                c = QChar(c.unicode() - 32);
    return linha;
}

} // namespace zel::cnab
