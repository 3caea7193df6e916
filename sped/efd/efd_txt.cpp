#include "sped/efd/efd_txt.h"

#include <QDir>
#include <QFile>
#include <QMetaType>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fiscal_toolkit/util/vorq_util.h"
#include "platform/sys/arquivo_em_gravacao.h"
#include "platform/sys/system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

using zel::texto::Moeda;

struct TVorqTXTClass::ArquivoDaGeracao {
    std::unique_ptr<zel::sys::TravaDeNome> trava;       // taken first, let go last
    std::unique_ptr<zel::sys::ArquivoEmGravacao> arquivo;
};

namespace {

// The EFD file carries the decimal comma whatever the machine's settings: the program runs
// under the Brazilian number format and the layout asks for it.
const QChar SeparadorDecimal = u',';

// Leading and trailing characters with codes 0 to 32 removed, as the line writer trims.
QString Aparar(const QString& s)
{
    qsizetype i = 0, f = s.size();
    while (i < f && s[i].unicode() <= 32)
        ++i;
    while (f > i && s[f - 1].unicode() <= 32)
        --f;
    return (i == 0 && f == s.size()) ? s : s.mid(i, f - i);
}

// Whether a character may not stand in a text field: the field separator, and every control,
// line-separator or paragraph-separator character (a reader takes CR, LF and their Unicode kin as
// the end of the line).
bool ProibidoEmTexto(QChar c)
{
    if (c == u'|')
        return true;
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return true;
    if (c.unicode() < 0x80)
        return false;
    const QChar::Category cat = c.category();
    return cat == QChar::Other_Control || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph;
}

// A text value as a field carries it: each forbidden character and each occurrence of the
// writer's own delimiter replaced by a blank, as the layout allows for text fields. The value is
// returned as it is when there is nothing to replace.
QString TextoDeCampo(const QString& v, const QString& delimitador)
{
    const bool outroDelimitador = !delimitador.isEmpty() && delimitador != QLatin1String("|");
    if (std::none_of(v.cbegin(), v.cend(), ProibidoEmTexto) && !(outroDelimitador && v.contains(delimitador)))
        return v;
    QString r = v;
    if (outroDelimitador)
        r.replace(delimitador, QString(delimitador.size(), u' '));
    for (QChar& c : r)
        if (ProibidoEmTexto(c))
            c = u' ';
    return r;
}

// Adds one to a string of decimal digits.
void Incrementa(QString& digitos)
{
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        if (digitos[i] != u'9') {
            digitos[i] = QChar(digitos[i].unicode() + 1);
            return;
        }
        digitos[i] = u'0';
    }
    digitos.prepend(u'1');
}

// The value with exactly `casas` decimals and "." as separator, rounded half away from zero on
// its 15 significant digits, as a number is shown: 2.345 gives 2.35 although its binary value is
// a little below.
QString FormataDecimal(double v, int casas)
{
    casas = qMax(casas, 0);
    if (!std::isfinite(v))
        return QString::number(v);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    const QString t = QString::fromLatin1(buf);
    const bool negativo = t.startsWith(u'-');
    const qsizetype ePos = t.indexOf(u'e');
    QString digitos = t.mid(negativo ? 1 : 0, ePos - (negativo ? 1 : 0));
    digitos.remove(u'.');
    const int expoente = t.mid(ePos + 1).toInt();
    // value = digitos * 10^(expoente - 14); wanted: round(value * 10^casas)
    const int deslocamento = expoente - 14 + casas;
    QString n;
    if (deslocamento >= 0) {
        n = digitos + QString(deslocamento, u'0');
    } else {
        const int corte = -deslocamento;
        if (corte > digitos.size()) {
            n = QStringLiteral("0");
        } else {
            n = digitos.left(digitos.size() - corte);
            const bool sobe = digitos[digitos.size() - corte] >= u'5';
            if (n.isEmpty())
                n = QStringLiteral("0");
            if (sobe)
                Incrementa(n);
        }
    }
    while (n.size() > 1 && n[0] == u'0')
        n.remove(0, 1);
    if (n.size() <= casas)
        n = QString(casas - n.size() + 1, u'0') + n;
    if (casas > 0)
        n.insert(n.size() - casas, u'.');
    const bool zero = std::all_of(n.cbegin(), n.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
    if (negativo && !zero)
        n.prepend(u'-');
    return n;
}

// The amount with `casas` decimals, "." as separator, halves away from zero (exact: from its units).
QString FormataMoeda(Moeda m, int casas)
{
    casas = qMax(casas, 0);
    QString s = m.Texto(qMin(casas, Moeda::Casas), false);
    if (casas > Moeda::Casas)
        s += QString(casas - Moeda::Casas, u'0');
    s.replace(u',', u'.');
    return s;
}

// A display mask of the "#,##0.00" kind, read: "0" before the point gives the least integer digits,
// "," asks for thousands points, "0" after the point required decimals and "#" optional ones. Only
// the first section (before any ";") counts.
struct MascaraLida {
    int minInteiros = 0;
    bool milhar = false;
    int obrigatorias = 0;
    int opcionais = 0;
};

MascaraLida LerMascara(QStringView texto)
{
    MascaraLida m;
    bool depois = false;
    for (const QChar c : texto) {
        if (c == u';')
            break;
        if (c == u'.' && !depois)
            depois = true;
        else if (c == u'0')
            ++(depois ? m.obrigatorias : m.minInteiros);
        else if (c == u'#' && depois)
            ++m.opcionais;
        else if (c == u',' && !depois)
            m.milhar = true;
    }
    return m;
}

// The mask of that text, read once per thread and kept: a file's values go through a handful of
// masks, over and over.
const MascaraLida& MascaraDe(const QString& texto)
{
    struct Lida {
        QString texto;
        MascaraLida mascara;
    };
    thread_local Lida lidas[8];
    thread_local int proxima = 0;
    for (const Lida& l : lidas)
        if (!l.texto.isNull() && l.texto == texto)
            return l.mascara;
    Lida& nova = lidas[proxima];
    proxima = (proxima + 1) % int(std::size(lidas));
    nova.texto = texto;
    nova.mascara = LerMascara(texto);
    return nova.mascara;
}

// The amount through the mask, after `prefixo`, with the decimal comma of the file: rounded half
// away from zero to the mask's places (at most the amount's four, then zeros), optional places
// dropped while they are zero, no integer digit at all where the mask asks for none and it is 0,
// the minus sign only when a digit other than zero is left.
QString FormataMascara(Moeda valor, const MascaraLida& k, const QString& prefixo)
{
    const int casas = k.obrigatorias + k.opcionais;
    const int casasValor = qMin(casas, Moeda::Casas);
    const bool negativo = valor.Unidades() < 0;
    const quint64 m = valor.Magnitude(casasValor);
    quint64 fator = 1;
    for (int i = 0; i < casasValor; ++i)
        fator *= 10;
    const quint64 inteiro = m / fator;

    // The amount's places, most significant first; the mask's places beyond them are zeros, and
    // its optional places are dropped while they are zero.
    char16_t fracao[Moeda::Casas];
    quint64 f = m % fator;
    for (int i = casasValor - 1; i >= 0; --i, f /= 10)
        fracao[i] = char16_t(u'0' + f % 10);
    int zerosAoFim = casas - casasValor;
    for (int i = casasValor - 1; i >= 0 && fracao[i] == u'0'; --i)
        ++zerosAoFim;
    const int nDecimais = casas - qMin(zerosAoFim, k.opcionais);

    char16_t digitos[24];
    int nDigitos = 0;
    if (inteiro != 0 || k.minInteiros > 0)
        for (quint64 v = inteiro; nDigitos == 0 || v != 0; v /= 10)
            digitos[nDigitos++] = char16_t(u'0' + v % 10);   // least significant first

    QString r;
    r.reserve(prefixo.size() + 1 + k.minInteiros + nDigitos + nDigitos / 3 + 1 + nDecimais);
    r += prefixo;
    if (negativo && m != 0)
        r += u'-';
    for (int i = nDigitos; i < k.minInteiros; ++i)
        r += u'0';
    for (int i = nDigitos - 1; i >= 0; --i) {
        r += QChar(digitos[i]);
        if (k.milhar && i > 0 && i % 3 == 0)
            r += u'.';
    }
    if (nDecimais > 0) {
        r += SeparadorDecimal;
        r.append(reinterpret_cast<const QChar*>(fracao), qMin(nDecimais, casasValor));
        for (int i = casasValor; i < nDecimais; ++i)
            r += u'0';
    }
    return r;
}

QString Falha(const QString& Acao, const QString& Nome, const QString& Motivo)
{
    return QStringLiteral("Não foi possível %1 o arquivo \"%2\": %3").arg(Acao, Nome, Motivo);
}

// The name held for the caller alone. Another writer holding it (another generation of the same
// file, in this program or another) is refused: their lines would mix.
std::unique_ptr<zel::sys::TravaDeNome> Travar(const QString& Nome)
{
    try {
        return std::make_unique<zel::sys::TravaDeNome>(Nome);
    } catch (const zel::sys::NomeEmUso&) {
        throw EVorqTXTClassErro(QStringLiteral("O arquivo \"%1\" está sendo gravado por outra geração do SPED Fiscal. "
                                               "Aguarde o término dela ou escolha outro arquivo.")
                                    .arg(QDir::toNativeSeparators(Nome)));
    } catch (const zel::sys::ErroGravacao& e) {
        throw std::runtime_error(Falha(QStringLiteral("gravar"), Nome, e.motivo()).toStdString());
    }
}

std::unique_ptr<zel::sys::ArquivoEmGravacao> NovoArquivo(const QString& Nome)
{
    try {
        return std::make_unique<zel::sys::ArquivoEmGravacao>(Nome, zel::sys::Publicacao::Substituir);
    } catch (const zel::sys::ErroGravacao& e) {
        throw std::runtime_error(Falha(QStringLiteral("gravar"), Nome, e.motivo()).toStdString());
    }
}

// Appends to the file of that name, created new (the user's alone) when missing; a symbolic link
// under the name is refused, never written through.
void Acrescentar(const QString& Nome, const QByteArray& Bytes)
{
    const int fd = ::open(QFile::encodeName(Nome).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error(Falha(QStringLiteral("gravar"), Nome, QString::fromLocal8Bit(std::strerror(errno))).toStdString());
    QFile f;
    f.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle);
    if (f.write(Bytes) != Bytes.size() || !f.flush())
        throw std::runtime_error(Falha(QStringLiteral("gravar"), Nome, f.errorString()).toStdString());
}

bool EhNumerico(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- Settings ---------------------------------------------------------------------------

void TVorqTXTClass::SetNomeArquivo(const QString& Value)
{
    if (Value != FNomeArquivo)
        FNomeArquivo = Value;
}

void TVorqTXTClass::SetLinhasBuffer(int Value)
{
    if (Value < 0)
        Value = 0;
    if (Value != FLinhasBuffer)
        FLinhasBuffer = Value;
}

// ---- Lines and file ----------------------------------------------------------------------

int TVorqTXTClass::Add(const QString& AString, bool AddDelimiter)
{
    QString linha = TrimString ? Aparar(AString) : AString;
    if (linha.isEmpty())
        return -1;
    if (AddDelimiter)
        linha += Delimitador;
    Conteudo.append(linha);
    const int indice = int(Conteudo.size()) - 1;
    if (FLinhasBuffer > 0 && Conteudo.size() >= FLinhasBuffer)
        WriteBuffer();
    return indice;
}

void TVorqTXTClass::WriteBuffer()
{
    if (FNomeArquivo.isEmpty())
        throw EVorqTXTClassErro(VorqUtil::TextoNativo(QStringLiteral("\"NomeArquivo\" não especificado")));
    QString texto;
    qsizetype tamanho = 0;
    for (const QString& l : std::as_const(Conteudo))
        tamanho += l.size() + 2;
    texto.reserve(tamanho);
    for (const QString& l : std::as_const(Conteudo)) {
        texto += l;
        texto += QLatin1String("\r\n");
    }
    // Appended after the last byte of what earlier flushes wrote; nothing is read back. Outside a
    // generation that holds the name, the name is held for this flush alone.
    const QByteArray bytes = VorqUtil::TextoParaAnsi(texto);
    if (FAberto && FAberto->arquivo->caminho() == FNomeArquivo) {
        try {
            FAberto->arquivo->escrever(bytes);
        } catch (const zel::sys::ErroGravacao& e) {
            throw std::runtime_error(Falha(QStringLiteral("gravar"), FNomeArquivo, e.motivo()).toStdString());
        }
    } else {
        const auto trava = Travar(FNomeArquivo);
        Acrescentar(FNomeArquivo, bytes);
    }
    if (FLinhasBuffer > 0)
        Conteudo.clear();
}

void TVorqTXTClass::AbrirArquivo()
{
    if (FNomeArquivo.isEmpty())
        throw EVorqTXTClassErro(VorqUtil::TextoNativo(QStringLiteral("\"NomeArquivo\" não especificado")));
    auto a = std::make_shared<ArquivoDaGeracao>();
    zel::sys::criarPastaPrivada(QFileInfo(FNomeArquivo).absolutePath());   // made when missing, as a remittance's
    a->trava = Travar(FNomeArquivo);
    a->arquivo = NovoArquivo(FNomeArquivo);
    FAberto = std::move(a);
}

void TVorqTXTClass::ConcluirParcial()
{
    if (FAberto)
        FAberto->arquivo->publicarSeLivre();
}

void TVorqTXTClass::ConcluirArquivo()
{
    if (!FAberto)
        return;
    try {
        FAberto->arquivo->publicar();
    } catch (const zel::sys::ErroGravacao& e) {
        throw std::runtime_error(Falha(QStringLiteral("gravar"), FNomeArquivo, e.motivo()).toStdString());
    }
}

void TVorqTXTClass::LoadFromFile()
{
    if (FNomeArquivo.isEmpty())
        throw EVorqTXTClassErro(VorqUtil::TextoNativo(QStringLiteral("\"Nome do Arquivo\" não especificado")));
    QFile f(FNomeArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                                     .arg(FNomeArquivo, f.errorString()).toStdString());
    QString texto = VorqUtil::AnsiParaTexto(f.readAll());
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(u'\r', u'\n');
    QStringList linhas = texto.split(u'\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    Conteudo = linhas;
}

void TVorqTXTClass::Reset()
{
    Conteudo.clear();
    if (FAberto && FAberto->arquivo->caminho() == FNomeArquivo) {
        // The generation starts its new file again; the file of that name is still untouched.
        FAberto->arquivo.reset();
        FAberto->arquivo = NovoArquivo(FNomeArquivo);
        return;
    }
    if (FNomeArquivo.isEmpty() || !zel::sys::nameTaken(FNomeArquivo))
        return;
    // Flushes append: an old file left in place would end up in front of the new one. A file that
    // another writer is writing is not pulled away from under it; removed while the name is held,
    // so no other writer takes it in between (a link goes itself, what it points to stays).
    const auto trava = Travar(FNomeArquivo);
    QFile alvo(FNomeArquivo);
    if (!alvo.remove())
        throw std::runtime_error(Falha(QStringLiteral("substituir"), FNomeArquivo, alvo.errorString()).toStdString());
}

// ---- Problems ----------------------------------------------------------------------------

void TVorqTXTClass::Check(bool Condicao, const QString& Msg)
{
    if (!Condicao && OnError)
        OnError(VorqUtil::TextoNativo(Msg));
}

void TVorqTXTClass::Check(bool Condicao, const QString& Msg, const QStringList& Args)
{
    if (Condicao)
        return;
    QString texto;
    qsizetype i = 0;
    int arg = 0;
    while (i < Msg.size()) {
        if (Msg[i] == u'%' && i + 1 < Msg.size() && Msg[i + 1] == u's') {
            if (arg < Args.size())
                texto += Args[arg];
            ++arg;
            i += 2;
        } else {
            texto += Msg[i++];
        }
    }
    Check(false, texto);
}

// ---- Field formatters ----------------------------------------------------------------------

QString TVorqTXTClass::LFill(const QString& ValorDado, int Size, bool Nulo, QChar Caracter) const
{
    if (Nulo && ValorDado.isEmpty())
        return Delimitador;
    const QString Value = TextoDeCampo(ValorDado, Delimitador);
    QString v;
    if (Size > 0 && Value.size() > Size)
        v = Value.left(Size);
    else if (Size > Value.size())
        v = QString(Size - Value.size(), Caracter) + Value;
    else
        v = Value;
    v.prepend(Delimitador);
    return TrimString ? Aparar(v) : v;
}

QString TVorqTXTClass::LFill(qint64 Value, int Size, bool Nulo, QChar Caracter) const
{
    if (Nulo && Value == 0)
        return Delimitador;
    return LFill(QString::number(Value), Size, false, Caracter);
}

QString TVorqTXTClass::LFillDecimal(double Value, int Size, int Decimal, bool Nulo, QChar Caracter,
                                    const QString& Mascara) const
{
    const QString& mascara = Mascara.isEmpty() ? CurMascara : Mascara;
    if (Nulo && Value == 0.0)
        return Delimitador;
    if (!mascara.isEmpty() && mascara != QLatin1String("#")) {
        // Held first as an amount of four places (ties to even), then shown through the mask.
        if (const auto m = Moeda::TentarDeDouble(Value))
            return FormataMascara(*m, MascaraDe(mascara), Delimitador);
        QString t = FormataDecimal(Value, 2);
        t.replace(u'.', SeparadorDecimal);
        return Delimitador + t;
    }
    QString digitos = FormataDecimal(Value, Decimal);
    digitos.remove(u'.');
    if (Nulo)
        return LFill(digitos.toLongLong(), Size, true, Caracter);
    return LFill(digitos, Size, false, Caracter);
}

QString TVorqTXTClass::LFill(Moeda Value, int Size, int Decimal, bool Nulo, QChar Caracter,
                             const QString& Mascara) const
{
    const QString& mascara = Mascara.isEmpty() ? CurMascara : Mascara;
    if (Nulo && Value == Moeda())
        return Delimitador;
    if (!mascara.isEmpty() && mascara != QLatin1String("#"))
        return FormataMascara(Value, MascaraDe(mascara), Delimitador);
    QString digitos = FormataMoeda(Value, Decimal);
    digitos.remove(u'.');
    if (Nulo)
        return LFill(digitos.toLongLong(), Size, true, Caracter);
    return LFill(digitos, Size, false, Caracter);
}

QString TVorqTXTClass::LFill(const QDate& Value, const QString& Mask, bool Nulo) const
{
    Q_UNUSED(Nulo);
    if (!Value.isValid())
        return Delimitador;
    return Delimitador + VorqUtil::FormatarData(Value, Mask);
}

QString TVorqTXTClass::RFill(const QString& ValorDado, int Size, QChar Caracter) const
{
    const QString Value = TextoDeCampo(ValorDado, Delimitador);
    QString v;
    if (Size > 0 && Value.size() > Size)
        v = Value.left(Size);
    else if (Size > Value.size())
        v = Value + QString(Size - Value.size(), Caracter);
    else
        v = Value;
    if (Caracter == u'?')
        v.replace(u' ', u'?');
    v.prepend(Delimitador);
    return TrimString ? Aparar(v) : v;
}

QString TVorqTXTClass::DFill(double Value, int Decimal, bool Nulo) const
{
    if (Nulo && Value == 0.0)
        return Delimitador;
    QString t = FormataDecimal(Value, Decimal);
    t.replace(u'.', SeparadorDecimal);
    return Delimitador + t;
}

QString TVorqTXTClass::VDFill(const QVariant& Value, int Decimal) const
{
    if (!Value.isValid() || Value.isNull())
        return Delimitador;
    if (!EhNumerico(Value))
        throw EVorqTXTClassErro(VorqUtil::TextoNativo(QStringLiteral("Parâmetro \"Value\" não possui um valor numérico.")));
    return DFill(Value.toDouble(), Decimal, false);
}

QString TVorqTXTClass::VLFill(const QVariant& Value, int Size, int Decimal, QChar Caracter,
                              const QString& Mascara) const
{
    if (!Value.isValid() || Value.isNull())
        return Delimitador;
    if (!EhNumerico(Value))
        throw EVorqTXTClassErro(VorqUtil::TextoNativo(QStringLiteral("Parâmetro \"Value\" não possui um valor numérico.")));
    return LFillDecimal(Value.toDouble(), Size, Decimal, false, Caracter, Mascara);
}

// ---- Block-writer base --------------------------------------------------------------------

QString MensagemSemPai(const char* Filho, const char* Pai)
{
    return QStringLiteral("O registro %1 deve ser filho do registro %2, e não existe nenhum %2 pai!")
        .arg(QLatin1String(Filho), QLatin1String(Pai));
}

void TVorqSPED::LimpaRegistros()
{
    DescartaRegistros();
    Conteudo.clear();
    PreparaRegistros();
}
