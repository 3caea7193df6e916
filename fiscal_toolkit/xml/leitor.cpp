#include "fiscal_toolkit/xml/leitor.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/limites_xml.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "platform/text/texto.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QStringDecoder>
#include <QTime>
#include <QVarLengthArray>
#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>

using namespace VorqUtil;

namespace vorq {

namespace {

int numero(const QString& s, int pos, int len)
{
    // (in place: QStringView's toInt reads as QString's does)
    const QStringView pedaco = QStringView(s).mid(pos - 1, len);
    bool ok = false;
    const int v = pedaco.toInt(&ok);
    if (!ok)
        throw EVorqDFeException(QStringLiteral("'%1' não é um valor de data/hora válido").arg(s));
    return v;
}

QDate montarData(int a, int m, int d, const QString& s)
{
    const QDate dt(a, m, d);
    if (!dt.isValid())
        throw EVorqDFeException(QStringLiteral("'%1' não é uma data válida").arg(s));
    return dt;
}

QTime montarHora(int h, int n, int sec, const QString& s)
{
    const QTime t(h, n, sec);
    if (!t.isValid())
        throw EVorqDFeException(QStringLiteral("'%1' não é uma hora válida").arg(s));
    return t;
}

// The offset a date-time is written with after its seconds ("-03:00", "+00:00", "Z"; fractions of
// a second aside), in seconds east of UTC; nothing when it carries none.
std::optional<int> deslocamentoUTC(const QString& s)
{
    if (s.size() <= 19)
        return std::nullopt;
    const QStringView resto = QStringView(s).mid(19);
    if (resto.endsWith(u'Z') || resto.endsWith(u'z'))
        return 0;
    const qsizetype i = std::max(resto.lastIndexOf(u'+'), resto.lastIndexOf(u'-'));
    if (i < 0)
        return std::nullopt;
    return SegundosDoFuso(resto.mid(i));
}

bool delimitaNome(char16_t c) { return c == u'>' || c == u' ' || c == u':' || c == u'<'; }

// End of the tag name that starts at i (just after its '<').
qsizetype fimDoNome(QStringView t, qsizetype i)
{
    while (i < t.size() && !delimitaNome(t[i].unicode()))
        ++i;
    return i;
}

// First p in [de, ate - padrao.size()] where padrao is found, or -1. The patterns are short tag
// texts: comparing at each candidate first character costs less than setting up Qt's matcher.
qsizetype acharTexto(QStringView t, QStringView padrao, qsizetype de, qsizetype ate)
{
    const qsizetype n = padrao.size();
    if (n == 0)
        return de <= ate ? de : -1;
    const char16_t* d = reinterpret_cast<const char16_t*>(t.data());
    const char16_t* q = reinterpret_cast<const char16_t*>(padrao.data());
    const char16_t c0 = q[0];
    for (qsizetype i = de; i + n <= ate; ++i)
        if (d[i] == c0 && std::char_traits<char16_t>::compare(d + i + 1, q + 1, size_t(n - 1)) == 0)
            return i;
    return -1;
}

// Eight UTF-16 units, compared side by side (GCC and Clang vector types: plain SSE2 here).
typedef quint16 TOitoUnidades __attribute__((vector_size(16)));

inline TOitoUnidades carregarOito(const char16_t* d)
{
    TOitoUnidades v;
    std::memcpy(&v, d, sizeof v);
    return v;
}

inline bool algumaUnidade(TOitoUnidades v)
{
    quint64 a, b;
    std::memcpy(&a, &v, 8);
    std::memcpy(&b, reinterpret_cast<const char*>(&v) + 8, 8);
    return (a | b) != 0;
}

// First position at or after de where agulha occurs in t, or -1 (QStringView::indexOf).
// Candidates are the places where the needle's first and last characters both match, sixteen
// places at a time: in a note's text such pairs are rare, so the whole text is passed over
// at the speed of a character search (the attributes looked for are near its end).
qsizetype acharEmTexto(QStringView t, QStringView agulha, qsizetype de)
{
    const qsizetype m = agulha.size();
    const qsizetype n = t.size();
    if (m < 2 || de < 0)
        return t.indexOf(agulha, de);
    const char16_t* d = reinterpret_cast<const char16_t*>(t.data());
    const char16_t* q = reinterpret_cast<const char16_t*>(agulha.data());
    const qsizetype k = m - 1;
    auto confere = [&](qsizetype i) {
        return std::char_traits<char16_t>::compare(d + i + 1, q + 1, size_t(k - 1)) == 0;
    };
    const TOitoUnidades primeiro = {q[0], q[0], q[0], q[0], q[0], q[0], q[0], q[0]};
    const TOitoUnidades ultimo = {q[k], q[k], q[k], q[k], q[k], q[k], q[k], q[k]};
    qsizetype i = de;
#ifdef __SSE2__
    // sixteen places a step, their matches as one bit mask (two bits a place): a step without a
    // candidate, the usual one, is a handful of instructions
    {
        const __m128i p0 = _mm_set1_epi16(short(q[0]));
        const __m128i pk = _mm_set1_epi16(short(q[k]));
        auto carregar = [](const char16_t* x) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(x)); };
        for (; i + k + 16 <= n; i += 16) {
            const __m128i m0 = _mm_and_si128(_mm_cmpeq_epi16(carregar(d + i), p0), _mm_cmpeq_epi16(carregar(d + i + k), pk));
            const __m128i m1 =
                _mm_and_si128(_mm_cmpeq_epi16(carregar(d + i + 8), p0), _mm_cmpeq_epi16(carregar(d + i + 8 + k), pk));
            unsigned mascara = unsigned(_mm_movemask_epi8(m0)) | (unsigned(_mm_movemask_epi8(m1)) << 16);
            while (mascara != 0) {
                const int j = __builtin_ctz(mascara) / 2;
                if (confere(i + j))
                    return i + j;
                mascara &= ~(3u << (2 * j));
            }
        }
    }
#endif
    for (; i + k + 8 <= n; i += 8) {
        const auto pares = (carregarOito(d + i) == primeiro) & (carregarOito(d + i + k) == ultimo);
        if (!algumaUnidade(TOitoUnidades(pares)))
            continue;
        for (int j = 0; j < 8; ++j)
            if (pares[j] && confere(i + j))
                return i + j;
    }
    for (; i + m <= n; ++i)
        if (d[i] == q[0] && d[i + k] == q[k] && confere(i))
            return i;
    return -1;
}

// Next '<' at or after i, or -1.
qsizetype proximoMenor(const char16_t* d, qsizetype i, qsizetype n)
{
    for (; i < n; ++i)
        if (d[i] == u'<')
            return i;
    return -1;
}

// Whether a and b are the same text in the same buffer (a copy that shares it).
bool mesmoTexto(const QString& a, const QString& b)
{
    return a.constData() == b.constData() && a.size() == b.size() && a.isNull() == b.isNull();
}

// Next "<!" or "<?" at or after i in d[0, n), or -1: eight places a step, looking for a '<'
// followed by one of the two (in a document they are rare, where '<' is everywhere).
qsizetype proximaMarcacaoEspecial(const char16_t* d, qsizetype i, qsizetype n)
{
#ifdef __SSE2__
    const __m128i menor = _mm_set1_epi16(short(u'<'));
    const __m128i exclamacao = _mm_set1_epi16(short(u'!'));
    const __m128i interrogacao = _mm_set1_epi16(short(u'?'));
    auto carregar = [](const char16_t* x) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(x)); };
    for (; i + 9 <= n; i += 8) {
        const __m128i seguinte = carregar(d + i + 1);
        const __m128i par = _mm_and_si128(_mm_cmpeq_epi16(carregar(d + i), menor),
                                          _mm_or_si128(_mm_cmpeq_epi16(seguinte, exclamacao),
                                                       _mm_cmpeq_epi16(seguinte, interrogacao)));
        const unsigned m = unsigned(_mm_movemask_epi8(par));
        if (m != 0)
            return i + __builtin_ctz(m) / 2;
    }
#endif
    for (; i + 1 < n; ++i)
        if (d[i] == u'<' && (d[i + 1] == u'!' || d[i + 1] == u'?'))
            return i;
    return -1;
}

// s, or its trimmed copy kept in guarda when it has blanks at an end.
const QString& aparadoEm(const QString& s, QString& guarda)
{
    if (s.isEmpty() || (!s.front().isSpace() && !s.back().isSpace()))
        return s;
    guarda = s.trimmed();
    return guarda;
}

// s.trimmed(), without the scan and call when the ends are not blank (the usual tag name).
QString aparado(const QString& s)
{
    if (s.isEmpty() || (!s.front().isSpace() && !s.back().isSpace()))
        return s;
    return s.trimmed();
}

char16_t maiusculaAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c; }

// FNV-1a over the text's characters, ASCII letters taken in upper case when asked.
size_t hashTexto(QStringView t, bool semCaixa)
{
    size_t h = 1469598103934665603ull;
    for (const QChar ch : t) {
        h ^= semCaixa ? maiusculaAscii(ch.unicode()) : ch.unicode();
        h *= 1099511628211ull;
    }
    return h;
}

bool soAscii(QStringView t)
{
    for (const QChar ch : t)
        if (ch.unicode() >= 0x80)
            return false;
    return true;
}

// A decimal field's value as TextoParaFloatDef(text, 0) gives it. A text with no ',' that the
// shared reader takes as it is (the usual "-1.50") has the same value there: that reader is
// asked first, without copying the text, and anything else takes the whole way.
double lerDecimal(QStringView s)
{
    static const zel::texto::FormatoNumero kPonto = [] {
        zel::texto::FormatoNumero f; // TextoParaFloat's: '.' for the mark, nothing else
        f.decimal = u'.';
        return f;
    }();
    if (const std::optional<double> v = zel::texto::LerDouble(s, kPonto))
        return *v;
    return TextoParaFloatDef(s.toString(), 0);
}

QStringView aparadoView(QStringView t);

// Whether a field's text (trimmed) is a number as the layouts write one: ASCII digits, and for a
// decimal one '.' with digits on both sides; no sign, exponent, blank, thousands mark, comma or
// digits of another system. At most 15 whole digits (no field of the layouts has more).
bool numeroDoLeiaute(QStringView s, bool decimal)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
        ++i;
    const qsizetype inteiros = i;
    if (inteiros == 0 || inteiros > 15)
        return false;
    if (decimal && i < s.size() && s[i] == u'.') {
        const qsizetype ponto = ++i;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
            ++i;
        if (i == ponto)
            return false;
    }
    return i == s.size();
}

// A number field's text out of that form: an error naming the field and the text, instead of a
// value read from part of it (a blank, a sign or a comma used to give 0, 10 or 10.5).
[[noreturn]] void recusarNumero(QAnyStringView tag, QStringView valor, bool decimal)
{
    throw EVorqDFeException(
        QStringLiteral("O campo <%1> tem o valor \"%2\", que não é um número na forma do leiaute (%3)")
            .arg(tag.toString(), valor.size() > 60 ? valor.left(60).toString() + QStringLiteral("...") : valor.toString(),
                 decimal ? QStringLiteral("algarismos, com um ponto antes das casas decimais")
                         : QStringLiteral("só algarismos")));
}

} // namespace

void TLeitor::TTabelaNomes::Limpar()
{
    hashes.assign(64, 0);
    ids.assign(64, -1);
    entradas.clear();
    inicio.clear();
    valores.clear();
}

int TLeitor::TTabelaNomes::Slot(size_t h) const
{
    const size_t mascara = hashes.size() - 1;
    size_t s = h & mascara;
    while (ids[s] >= 0 && hashes[s] != h)
        s = (s + 1) & mascara;
    return int(s);
}

void TLeitor::TTabelaNomes::Adicionar(size_t h, qsizetype valor)
{
    int s = Slot(h);
    if (ids[size_t(s)] < 0) {
        const int id = int(inicio.size());
        inicio.push_back(0);
        if (size_t(id + 1) * 2 > hashes.size()) { // keep the table at most half full
            std::vector<size_t> h2(hashes.size() * 2, 0);
            std::vector<int> i2(hashes.size() * 2, -1);
            std::swap(hashes, h2);
            std::swap(ids, i2);
            for (size_t k = 0; k < h2.size(); ++k)
                if (i2[k] >= 0) {
                    const int n = Slot(h2[k]);
                    hashes[size_t(n)] = h2[k];
                    ids[size_t(n)] = i2[k];
                }
            s = Slot(h);
        }
        hashes[size_t(s)] = h;
        ids[size_t(s)] = id;
    }
    const int id = ids[size_t(s)];
    ++inicio[size_t(id)];
    entradas.emplace_back(id, valor);
}

void TLeitor::TTabelaNomes::Montar(std::vector<qsizetype>& proximo)
{
    // Counts become starting points; each id's values then go side by side, in the order added.
    qsizetype soma = 0;
    for (qsizetype& i : inicio) {
        const qsizetype n = i;
        i = soma;
        soma += n;
    }
    inicio.push_back(soma);
    valores.resize(size_t(soma));
    proximo.assign(inicio.begin(), inicio.end() - 1);
    for (const auto& [id, valor] : entradas)
        valores[size_t(proximo[size_t(id)]++)] = valor;
}

std::pair<const qsizetype*, const qsizetype*> TLeitor::TTabelaNomes::Faixa(size_t h) const
{
    if (hashes.empty())
        return {nullptr, nullptr};
    const int id = ids[size_t(Slot(h))];
    if (id < 0 || size_t(id) + 1 >= inicio.size())
        return {nullptr, nullptr};
    return {valores.data() + inicio[size_t(id)], valores.data() + inicio[size_t(id) + 1]};
}

void TLeitor::TIndiceMarcas::Atualizar(const QString& texto)
{
    // The copy in fonte shares the text's buffer: an edited or replaced text has another one.
    if (texto.constData() != fonte.constData() || texto.size() != fonte.size() || fonte.isNull() != texto.isNull()) {
        fonte = texto;
        montado = false;
        usos = 0;
    }
    if (montado || usos++ < 1)
        return;
    tabela.Limpar();
    const QStringView t(fonte);
    const char16_t* d = reinterpret_cast<const char16_t*>(t.data());
    for (qsizetype p = proximoMenor(d, 0, t.size()); p >= 0; p = proximoMenor(d, p + 1, t.size())) {
        const qsizetype f = fimDoNome(t, p + 1);
        tabela.Adicionar(hashTexto(t.sliced(p + 1, f - p - 1), false), p);
    }
    tabela.Montar(proximo);
    montado = true;
}

qsizetype TLeitor::TIndiceMarcas::Procurar(QStringView padrao, qsizetype de, qsizetype ate) const
{
    const qsizetype n = padrao.size();
    de = qMax<qsizetype>(de, 0);
    ate = qMin(ate, fonte.size());
    if (n == 0 || ate - de < n)
        return -1;
    const QStringView t(fonte);
    const qsizetype f = fimDoNome(padrao, 1);
    if (!montado || padrao.front() != u'<' || f >= n) // no index yet, or no name in the pattern
        return acharTexto(t, padrao, de, ate);
    // A match starts at a '<' and holds the pattern's name up to the same delimiter.
    const auto [primeiro, ultimo] = tabela.Faixa(hashTexto(padrao.sliced(1, f - 1), false));
    for (const qsizetype* it = std::lower_bound(primeiro, ultimo, de); it != ultimo && *it + n <= ate; ++it)
        if (std::char_traits<char16_t>::compare(reinterpret_cast<const char16_t*>(t.data()) + *it,
                                                reinterpret_cast<const char16_t*>(padrao.data()), size_t(n)) == 0)
            return *it;
    return -1;
}

bool TLeitor::AtualizarRaiz()
{
    const QString& t = FNivel[0]; // Arquivo's text for reading
    auto mesmo = [&t](const TRaiz& r) {
        return r.geracao != 0 && t.constData() == r.texto.constData() && t.size() == r.texto.size()
               && t.isNull() == r.texto.isNull();
    };
    if (mesmo(FRaiz))
        return true;
    // Two texts are kept: a document's items are read one by one as texts of their own, and
    // the document's list is still there when it is read again after them.
    if (mesmo(FRaizOutra) || FRaiz.texto.size() > FRaizOutra.texto.size())
        std::swap(FRaiz, FRaizOutra);
    if (mesmo(FRaiz))
        return true;
    FRaiz.texto = t;
    FRaiz.geracao = ++FGeracoes;
    FRaiz.porNomeSemCaixa.Limpar();
    FRaiz.naoAscii.clear();
    const QStringView v(FRaiz.texto);
    const char16_t* d = reinterpret_cast<const char16_t*>(v.data());
    const qsizetype n = v.size();
    for (qsizetype p = 0; p < n; ++p) {
        const char16_t c = d[p];
        if (c >= 0x80) {
            FRaiz.naoAscii.push_back(p);
            continue;
        }
        if (c != u'<')
            continue;
        // Name up to '>', ' ', ':' or '<', hashed as it is read.
        size_t h = 1469598103934665603ull;
        qsizetype f = p + 1;
        for (; f < n; ++f) {
            const char16_t ch = d[f];
            if (delimitaNome(ch))
                break;
            if (ch >= 0x80)
                FRaiz.naoAscii.push_back(f);
            h ^= maiusculaAscii(ch);
            h *= 1099511628211ull;
        }
        FRaiz.porNomeSemCaixa.Adicionar(h, p);
        p = f - 1;
    }
    FRaiz.porNomeSemCaixa.Montar(FRaiz.proximo);
    return true;
}

// Procurar for a level's text that starts at `inicio` in FRaiz.texto: the same first match in
// [de, ate) of that text, as a position in it.
qsizetype TLeitor::ProcurarNaRaiz(QStringView padrao, qsizetype inicio, qsizetype de, qsizetype ate) const
{
    const qsizetype n = padrao.size();
    const QStringView t(FRaiz.texto);
    de = qMax<qsizetype>(de, 0) + inicio;
    ate = qMin(ate + inicio, t.size());
    if (n == 0 || ate - de < n)
        return -1;
    const qsizetype f = fimDoNome(padrao, 1);
    if (padrao.front() != u'<' || f >= n) {
        const qsizetype p = acharTexto(t, padrao, de, ate);
        return p < 0 ? -1 : p - inicio;
    }
    // The list goes by name without case: an exact match is among those, and is compared whole.
    const auto [primeiro, ultimo] = FRaiz.porNomeSemCaixa.Faixa(hashTexto(padrao.sliced(1, f - 1), true));
    const char16_t* d = reinterpret_cast<const char16_t*>(t.data());
    for (const qsizetype* it = std::lower_bound(primeiro, ultimo, de); it != ultimo && *it + n <= ate; ++it)
        if (std::char_traits<char16_t>::compare(d + *it, reinterpret_cast<const char16_t*>(padrao.data()), size_t(n)) == 0)
            return *it - inicio;
    return -1;
}

TLeitor::TLeitor()
{
    FNivel.resize(10);
}

QString TLeitor::TextoParaLeitura(const QString& Texto)
{
    const char16_t* d = reinterpret_cast<const char16_t*>(Texto.constData());
    const qsizetype n = Texto.size();
    const QStringView t(Texto);
    // A leading XML declaration stays: it holds no tag, and callers look for it.
    qsizetype de = 0;
    while (de < n && (d[de] <= 0x20 || d[de] == 0xFEFF))
        ++de;
    if (t.sliced(de).startsWith(u"<?xml") && de + 5 < n && (d[de + 5] <= 0x20 || d[de + 5] == u'?')) {
        const qsizetype f = t.indexOf(u"?>", de + 5);
        if (f >= 0 && t.sliced(de + 1, f - de - 1).indexOf(u'<') < 0)
            de = f + 2;
        else
            de = 0;
    } else {
        de = 0;
    }
    qsizetype p = proximaMarcacaoEspecial(d, de, n);
    if (p < 0)
        return Texto;
    QString r;
    r.reserve(n);
    de = 0;
    while (p >= 0) {
        const QStringView resto = t.sliced(p);
        if (resto.startsWith(u"<?") || resto.startsWith(u"<!--")) {
            // left out, up to its end (or the end of an unfinished text)
            const bool instrucao = d[p + 1] == u'?';
            const qsizetype f = t.indexOf(instrucao ? u"?>" : u"-->", p + (instrucao ? 2 : 4));
            r += t.sliced(de, p - de);
            de = f < 0 ? n : f + (instrucao ? 2 : 3);
        } else if (resto.startsWith(u"<![CDATA[")) {
            const qsizetype f = t.indexOf(u"]]>", p + 9);
            const qsizetype fim = f < 0 ? n : f;
            r += t.sliced(de, p + 9 - de);
            for (qsizetype k = p + 9; k < fim; ++k) {
                if (d[k] == u'<')
                    r += QLatin1String("&lt;");
                else
                    r += QChar(d[k]);
            }
            de = fim;
        } else { // a DOCTYPE or the like: kept as it is
            r += t.sliced(de, p + 2 - de);
            de = p + 2;
        }
        p = proximaMarcacaoEspecial(d, de, n);
    }
    r += t.sliced(de);
    return r;
}

const QString& TLeitor::ArquivoLimpo()
{
    if (!mesmoTexto(Arquivo, FArquivoFonte)) {
        FArquivoFonte = Arquivo;
        FArquivoLimpo = TextoParaLeitura(Arquivo);
    }
    return FArquivoLimpo;
}

const QString& TLeitor::LimparArquivo()
{
    Arquivo = ArquivoLimpo();
    FArquivoFonte = Arquivo;
    return Arquivo;
}

void TLeitor::ArquivoParaLeitura()
{
    FArquivoFonte = Arquivo;
    FArquivoLimpo = Arquivo;
}

void TLeitor::PrepararGrupo()
{
    if (mesmoTexto(Grupo, FGrupoPreparado))
        return;
    if (mesmoTexto(Grupo, Arquivo)) {
        Grupo = ArquivoLimpo();
    } else {
        // The texts the reader cut itself are read already.
        bool lido = mesmoTexto(Grupo, FArquivoLimpo);
        for (int k = 1; !lido && k < 10; ++k)
            lido = mesmoTexto(Grupo, FNivel[k]);
        if (!lido)
            Grupo = TextoParaLeitura(Grupo);
    }
    FGrupoPreparado = Grupo;
}

bool TLeitor::CarregarArquivo(const QString& CaminhoArquivo, const LimitesXml& Limites)
{
    // Within the bounds before it is read, decoded or its line ends changed.
    const QByteArray dados = LerDocumentoLimitado(CaminhoArquivo, Limites);
    QString texto = DecodificarDocumento(dados);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    Arquivo.clear();
    for (const QString& l : linhas)
        Arquivo += l + QStringLiteral("\r\n");
    return true;
}

bool TLeitor::CarregarArquivo(QIODevice& Stream)
{
    const LimitesXml Limites;
    if (!Stream.isOpen() && !Stream.open(QIODevice::ReadOnly))
        throw EVorqDFeException(QStringLiteral("Não foi possível ler os dados"));
    Stream.seek(0);
    const QByteArray dados = Stream.read(Limites.bytes + 1);
    if (dados.size() > Limites.bytes)
        throw EVorqDFeException(MensagemTamanho(std::max<qint64>(Stream.size(), dados.size()), Limites));
    ExigirLimitesXml(dados, Limites);
    Arquivo = DecodificarDocumento(dados);
    return true;
}

bool TLeitor::CarregarArquivoTexto(const QString& Dados)
{
    Arquivo = Dados;
    return true;
}

QString TLeitor::rExtrai(int nivel, const QString& TagInicio, const QString& TagFim_, int item)
{
    if (nivel < 1 || nivel > 9)
        throw EVorqDFeException(QStringLiteral("Nível de leitura fora da faixa (1 a 9): %1").arg(nivel));
    const QString TagFim = aparado(TagFim_).isEmpty() ? TagInicio : aparado(TagFim_);
    const qsizetype L = TagFim.size();
    const QString& fonte = ArquivoLimpo();
    if (!mesmoTexto(FNivel[0], fonte))
        FNivel[0] = fonte; // not reassigned when it is the same text: no reference counting per group
    Grupo.clear();

    // The search narrows a window [ini, fimJanela) of the parent level, found through the
    // parent's tag index: repeated groups (items, duplicates, volumes) and groups that are not
    // there are looked up without scanning the text again.
    const QString& pai = FNivel[nivel - 1]; // only FNivel[nivel] changes below
    if (nivel == 1) {
        AtualizarRaiz();
        FNivelInicio[0] = 0;
        FNivelGeracao[0] = FRaiz.geracao;
    }
    // The parent was cut from the indexed text: searched through its list, with its offset.
    const bool naRaiz = FNivelGeracao[nivel - 1] != 0 && FNivelGeracao[nivel - 1] == FRaiz.geracao;
    const qsizetype inicioPai = FNivelInicio[nivel - 1];
    if (FIndices.empty())
        FIndices.resize(10); // on the first group cut: a reader the index answers for never needs them
    TIndiceMarcas& indice = FIndices[size_t(nivel - 1)];
    if (!naRaiz)
        indice.Atualizar(pai);
    auto procurar = [&](QStringView padrao, qsizetype de, qsizetype ate) {
        return naRaiz ? ProcurarNaRaiz(padrao, inicioPai, de, qMin(ate, pai.size())) : indice.Procurar(padrao, de, ate);
    };
    qsizetype ini = 0;
    qsizetype fimJanela = pai.size();
    // The searched tag texts are put together on the stack: no allocation per group.
    auto montar = [](QVarLengthArray<char16_t, 64>& b, QLatin1StringView antes, const QString& tag, char16_t depois) {
        b.clear();
        for (const char c : antes)
            b.append(char16_t(uchar(c)));
        b.append(reinterpret_cast<const char16_t*>(tag.constData()), tag.size());
        b.append(depois);
        return QStringView(b.constData(), b.size());
    };
    QVarLengthArray<char16_t, 64> bFim, bFimPrefixo, bInicio;
    const QStringView fim = montar(bFim, QLatin1StringView("</"), TagFim, u'>');
    const QStringView fimPrefixo = montar(bFimPrefixo, QLatin1StringView("</"), TagFim, u':');
    auto fechamento = [&](qsizetype de, qsizetype ate) {
        const qsizetype p = procurar(fim, de, ate);
        return p >= 0 ? p : procurar(fimPrefixo, de, ate);
    };
    for (int i = 1; i < item; ++i) {
        const qsizetype p = procurar(fim, ini, fimJanela);
        if (p < 0) {
            ini = fimJanela = 0;
            break;
        }
        ini = p + L + 3;
    }

    // Up to the first closing tag (and the character after it).
    const qsizetype a = fechamento(ini, fimJanela);
    if (a < 0)
        return QString();
    fimJanela = qMin(fimJanela, a + 1 + L + 3);

    qsizetype s = procurar(montar(bInicio, QLatin1StringView("<"), TagInicio, u'>'), ini, fimJanela);
    if (s < 0)
        s = procurar(montar(bInicio, QLatin1StringView("<"), TagInicio, u' '), ini, fimJanela);
    if (s < 0)
        s = procurar(montar(bInicio, QLatin1StringView("<"), TagInicio, u':'), ini, fimJanela);
    if (s < 0)
        return QString();

    const qsizetype c = fechamento(s, fimJanela);
    QStringView r = QStringView(pai).sliced(s, qMin(fimJanela - s, c < 0 ? L + 2 : c - s + L + 3));
    while (!r.isEmpty() && r.back().isSpace())
        r.chop(1);
    FNivel[nivel] = r.toString();
    const QString& resultado = FNivel[nivel];
    FNivelInicio[nivel] = naRaiz ? inicioPai + s : 0;
    FNivelGeracao[nivel] = naRaiz ? FRaiz.geracao : 0;
    Grupo = resultado;
    FGrupoPreparado = Grupo;
    return resultado;
}

void TLeitor::AtualizarBusca()
{
    // The copy kept in FGrupoFonte shares Grupo's buffer, so any change to Grupo (assigned or
    // edited in place) moves it to another buffer and shows up here.
    if (Grupo.constData() == FGrupoFonte.constData() && Grupo.size() == FGrupoFonte.size())
        return;
    FGrupoFonte = Grupo;
    FGrupoMaiusculo.clear();
    FTags.clear();
    FTagsMontadas = false;
    FTagsPorNomeMontado = false;
    FBuscasNoGrupo = 0;
    FGrupoInicio = -1;
    // Grupo is usually the text rExtrai cut last, or one kept by the caller and put back: the
    // same buffer as a level's text (held there, so the buffer is that text) or as Arquivo.
    if (FRaiz.geracao != 0 && !Grupo.isNull()) {
        if (Grupo.constData() == FRaiz.texto.constData() && Grupo.size() == FRaiz.texto.size())
            FGrupoInicio = 0;
        for (int k = 1; FGrupoInicio < 0 && k < 10; ++k)
            if (FNivelGeracao[k] == FRaiz.geracao && Grupo.constData() == FNivel[k].constData()
                && Grupo.size() == FNivel[k].size())
                FGrupoInicio = FNivelInicio[k];
    }
    if (FGrupoInicio >= 0) {
        const auto it = std::lower_bound(FRaiz.naoAscii.begin(), FRaiz.naoAscii.end(), FGrupoInicio);
        FGrupoAscii = it == FRaiz.naoAscii.end() || *it >= FGrupoInicio + Grupo.size();
    } else {
        FGrupoAscii = true;
        for (const QChar ch : std::as_const(Grupo)) // const: a detach would look like a change
            if (ch.unicode() >= 0x80) {
                FGrupoAscii = false;
                break;
            }
    }
    if (!FGrupoAscii) {
        // Upper-casing may change lengths and maps some non-ASCII letters onto ASCII ones:
        // such text is searched exactly as before, in its upper-case copy.
        FGrupoMaiusculo = Grupo.toUpper();
        FGrupoInicio = -1;
    }
}

void TLeitor::MontarTags()
{
    FTagsMontadas = true;
    const char16_t* d = reinterpret_cast<const char16_t*>(Grupo.constData());
    const qsizetype n = Grupo.size();
    for (qsizetype p = proximoMenor(d, 0, n); p >= 0; p = proximoMenor(d, p + 1, n)) {
        qsizetype q = p + 1;
        while (q < n && d[q] != u'>')
            ++q;
        if (q >= n)
            break;
        FTags.append({p, q - p - 1});
    }
}

// Position of the first "<Tag>" at or after `de`, compared without case as in an upper-case copy
// of Grupo; -1 when absent. Tag is plain ASCII (of any case) or already in upper case.
qsizetype TLeitor::PosTag(const QString& Tag, qsizetype de)
{
    AtualizarBusca();
    if (!FGrupoAscii)
        return FGrupoMaiusculo.indexOf(QLatin1Char('<') + Tag.toUpper() + QLatin1Char('>'), de);
    if (Tag.contains(QLatin1Char('>'))) // not a plain tag name: no list to use
        return Grupo.toUpper().indexOf(QLatin1Char('<') + Tag.toUpper() + QLatin1Char('>'), de);
    const qsizetype n = Tag.size();
    const QChar* t = Tag.constData();
    if (FGrupoInicio >= 0 && fimDoNome(Tag, 0) == n) {
        // A match is a '<' whose name (up to '>', ' ', ':' or '<') is Tag, closed by a '>' inside Grupo.
        const QChar* r = FRaiz.texto.constData();
        const qsizetype fimGrupo = FGrupoInicio + Grupo.size();
        const auto [primeiro, ultimo] = FRaiz.porNomeSemCaixa.Faixa(hashTexto(Tag, true));
        for (const qsizetype* it = std::lower_bound(primeiro, ultimo, FGrupoInicio + qMax<qsizetype>(de, 0));
             it != ultimo && *it < fimGrupo; ++it) {
            const qsizetype p = *it;
            if (p + 1 + n >= fimGrupo || r[p + 1 + n] != QLatin1Char('>'))
                continue;
            bool igual = true;
            for (qsizetype i = 0; igual && i < n; ++i)
                igual = maiusculaAscii(r[p + 1 + i].unicode()) == maiusculaAscii(t[i].unicode());
            if (igual)
                return p - FGrupoInicio;
        }
        return -1;
    }
    if (!FTagsMontadas)
        MontarTags();
    const QChar* g = Grupo.constData();
    auto confere = [&](const TTagPos& e) {
        if (e.inicio < de || e.tamanho != n)
            return false;
        for (qsizetype i = 0; i < n; ++i)
            if (maiusculaAscii(g[e.inicio + 1 + i].unicode()) != maiusculaAscii(t[i].unicode()))
                return false;
        return true;
    };
    if (!FTagsPorNomeMontado && ++FBuscasNoGrupo > 3) {
        FTagsPorNome.Limpar();
        for (qsizetype i = 0; i < FTags.size(); ++i)
            FTagsPorNome.Adicionar(hashTexto(QStringView(Grupo).sliced(FTags.at(i).inicio + 1, FTags.at(i).tamanho), true), i);
        FTagsPorNome.Montar(FProximo);
        FTagsPorNomeMontado = true;
    }
    if (!FTagsPorNomeMontado) {
        for (const TTagPos& e : std::as_const(FTags))
            if (confere(e))
                return e.inicio;
        return -1;
    }
    // Tags of one name are listed in text order; the first at or after `de` wins.
    const auto [primeiro, ultimo] = FTagsPorNome.Faixa(hashTexto(Tag, true));
    for (const qsizetype* it = primeiro; it != ultimo; ++it)
        if (confere(FTags.at(*it)))
            return FTags.at(*it).inicio;
    return -1;
}

QVariant TLeitor::rCampo(TdcTipoCampo Tipo, const QString& TAG_, const QString& TAGparada)
{
    PrepararGrupo();
    // Field names are plain ASCII: compared without case in place, with no upper-case copy.
    QString tagAparada;
    const QString* tag = &aparadoEm(TAG_, tagAparada);
    if (!soAscii(*tag)) {
        tagAparada = tag->toUpper();
        tag = &tagAparada;
    }
    const QString& TAG = *tag;
    const qsizetype b = PosTag(TAG);
    bool conta = b >= 0;
    if (conta && !aparado(TAGparada).isEmpty()) {
        QString parada = aparado(TAGparada);
        if (!soAscii(parada))
            parada = parada.toUpper();
        qsizetype c = PosTag(parada);
        if (c < 0)
            c = b;
        conta = c >= b;
    }
    QString conteudo;
    if (conta) {
        const qsizetype inicio = b + TAG.size() + 2;
        FFecho.resize(0); // keeps its buffer: no allocation per field
        FFecho += QLatin1Char('/');
        FFecho += TAG;
        const qsizetype fim = PosTag(FFecho, inicio);
        const QStringView g(Grupo);
        conteudo = (fim < 0 ? g.mid(inicio) : g.mid(inicio, fim - inicio)).trimmed().toString();
    }

    return ConverterCampo(Tipo, TAG, conteudo);
}

QVariant TLeitor::ConverterCampo(TdcTipoCampo Tipo, const QString& TAG, const QString& conteudo)
{
    if (Tipo == tcBoolStr)
        throw EVorqDFeException(QStringLiteral("Tag <") + TAG.toUpper() + QStringLiteral("> com conteúdo inválido. ") + conteudo);
    if (Tipo == tcStr)
        return DecodificarEntidadesXML(conteudo);
    if (Tipo == tcEsp)
        return conteudo;
    if (conteudo.isEmpty())
        return 0;

    const QString& s = conteudo;
    switch (Tipo) {
    case tcInt:
        // (cut of control characters at its ends, as the element index's reading cuts it)
        if (aparadoView(s).isEmpty())
            return 0;
        return QVariant(TLeitorIndexado::ValorInt(s, TAG));
    case tcDat:
        return montarData(numero(s, 1, 4), numero(s, 6, 2), numero(s, 9, 2), s);
    case tcDatHor: {
        const QDate dia = montarData(numero(s, 1, 4), numero(s, 6, 2), numero(s, 9, 2), s);
        const QTime hora = montarHora(numero(s, 12, 2), numero(s, 15, 2), numero(s, 18, 2), s);
        // Kept in the offset it was written with: its date and time are the ones the document
        // shows, whatever the zone of the machine or the program, and it still compares and
        // orders as the instant it names. A time written without one is taken as written.
        if (const std::optional<int> deslocamento = deslocamentoUTC(s))
            return QDateTime(dia, hora, Qt::OffsetFromUTC, *deslocamento);
        return QDateTime(dia, hora);
    }
    case tcHor:
        return montarHora(numero(s, 1, 2), numero(s, 4, 2), numero(s, 7, 2), s);
    case tcDatCFe:
        return montarData(numero(s, 1, 4), numero(s, 5, 2), numero(s, 7, 2), s);
    case tcHorCFe:
        return montarHora(numero(s, 1, 2), numero(s, 3, 2), numero(s, 5, 2), s);
    case tcDatVcto:
        return montarData(numero(s, 7, 4), numero(s, 4, 2), numero(s, 1, 2), s);
    case tcDatHorCFe:
        return QDateTime(montarData(numero(s, 1, 4), numero(s, 5, 2), numero(s, 7, 2), s),
                         montarHora(numero(s, 9, 2), numero(s, 11, 2), numero(s, 13, 2), s));
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe10:
        if (aparadoView(s).isEmpty())
            return 0;
        return TLeitorIndexado::ValorDouble(s, TAG);
    default:
        return s;
    }
}

QString TLeitor::rCampoCNPJCPF(const QString& TAGparada)
{
    QString r = rCampo(tcStr, QStringLiteral("CNPJ"), TAGparada).toString();
    if (r.trimmed().isEmpty())
        r = rCampo(tcStr, QStringLiteral("CPF"), TAGparada).toString();
    return r;
}

QVariant TLeitor::rAtributo(const QString& Atributo, const QString& Tag)
{
    PrepararGrupo();
    return AtributoEm(Grupo, Atributo, Tag);
}

namespace {
// What lies between the first quote of either kind in resto (an apostrophe is looked for only
// before the first '"') and the next one like it; a null view when there is none.
template <class V>
V valorEntreAspas(V resto)
{
    const qsizetype dq = resto.indexOf('"');
    const qsizetype sq = (dq < 0 ? resto : resto.first(dq)).indexOf('\'');
    const qsizetype q = sq >= 0 ? sq : dq;
    if (q < 0)
        return V();
    const qsizetype q2 = resto.indexOf(resto.at(q), q + 1);
    if (q2 < 0)
        return V();
    const V valor = resto.sliced(q + 1, q2 - q - 1);
    return valor.data() ? valor : V(resto.data() + q + 1, 0);
}
} // namespace

QString TLeitor::AtributoEm(QStringView Texto, const QString& Atributo_, const QString& Tag_)
{
    const QString Atributo = Atributo_.trimmed();
    const QString Tag = Tag_.trimmed();
    if (Atributo.isEmpty())
        return QString();
    qsizetype p = acharEmTexto(Texto, Atributo, 0);
    if (!Tag.isEmpty()) {
        const qsizetype t = acharEmTexto(Texto, Tag, 0);
        if (t >= 0 && p >= 0 && p < t)
            p = acharEmTexto(Texto, Atributo, t);
    }
    if (p < 0)
        return QString();
    const QStringView resto = Texto.mid(p + Atributo.size()).trimmed();
    const QStringView valor = valorEntreAspas(resto);
    return valor.data() ? DecodificarEntidadesXML(valor.toString()) : QString();
}

QString TLeitor::AtributoEm(QByteArrayView Texto, const QString& Atributo_, const QString& Tag_)
{
    // The same steps on the UTF-8 bytes: what is searched is ASCII, which no other character's
    // bytes hold. (The blanks the text's way trims after the name are no quote either.)
    const QByteArray Atributo = Atributo_.trimmed().toUtf8();
    const QByteArray Tag = Tag_.trimmed().toUtf8();
    if (Atributo.isEmpty())
        return QString();
    // (memmem: a long text is searched at the speed of memory)
    auto achar = [&Texto](const QByteArray& agulha, qsizetype de) -> qsizetype {
        const void* a = memmem(Texto.data() + de, size_t(Texto.size() - de), agulha.constData(), size_t(agulha.size()));
        return a ? static_cast<const char*>(a) - Texto.data() : -1;
    };
    qsizetype p = achar(Atributo, 0);
    if (!Tag.isEmpty()) {
        const qsizetype t = achar(Tag, 0);
        if (t >= 0 && p >= 0 && p < t)
            p = achar(Atributo, t);
    }
    if (p < 0)
        return QString();
    const QByteArrayView valor = valorEntreAspas(Texto.sliced(p + Atributo.size()));
    return valor.data() ? DecodificarEntidadesXML(QString::fromUtf8(valor)) : QString();
}

int TLeitor::PosLast(const QString& SubStr, const QString& S)
{
    if (SubStr.isEmpty())
        return 0;
    return S.lastIndexOf(SubStr) + 1;
}

// ---- TLeitorIndexado ------------------------------------------------------------------------

namespace {

// Equal runs of UTF-16 units (a byte comparison: the library's character loop is slower).
inline bool iguais(const char16_t* a, const char16_t* b, qsizetype n)
{
    auto quatro = [](const char16_t* x) {
        quint64 v;
        memcpy(&v, x, 8);
        return v;
    };
    if (n >= 4) {
        // names are short: four units at a time, without a call; the last four (overlapping
        // the ones before when n is not a multiple of four) instead of one by one
        for (qsizetype i = 0; i + 4 < n; i += 4)
            if (quatro(a + i) != quatro(b + i))
                return false;
        return quatro(a + n - 4) == quatro(b + n - 4);
    }
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

inline bool letraDeNome(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

// Characters of element names the index takes: ASCII letters, digits, '_', '-', '.'.
struct TCaracteresDeNome {
    bool tabela[128] = {};
    constexpr TCaracteresDeNome()
    {
        for (int c = 0; c < 128; ++c)
            tabela[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
                        || c == '-' || c == '.';
    }
};
constexpr TCaracteresDeNome kCaracteresDeNome;

inline bool caractereDeNome(char16_t c)
{
    return c < 128 && kCaracteresDeNome.tabela[c];
}

inline char16_t unidade(char16_t c) { return c; }
inline char16_t unidade(char c) { return char16_t(uchar(c)); }

// Hash of a name without ASCII case, from its length and up to four characters at each end:
// names are short, and the full comparison settles the rest.
template <class C>
inline size_t hashNome(const C* d, qsizetype n)
{
    const qsizetype k = n < 4 ? n : 4;
    quint64 a = 0, b = 0;
    if constexpr (sizeof(C) == 2) {
        if (n >= 4) { // two loads of four characters
            memcpy(&a, d, 8);
            memcpy(&b, d + n - 4, 8);
            a |= 0x0020002000200020ull;
            b |= 0x0020002000200020ull;
        }
    }
    if (sizeof(C) != 2 || n < 4)
        for (qsizetype i = 0; i < k; ++i) {
            a |= quint64(unidade(d[i]) | 0x20) << (16 * i);
            b |= quint64(unidade(d[n - k + i]) | 0x20) << (16 * i);
        }
    quint64 h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ quint64(n);
    h ^= h >> 29;
    return size_t(h);
}

template <class C>
inline bool iguaisSemCaixa(const char16_t* a, const C* b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (maiusculaAscii(a[i]) != maiusculaAscii(unidade(b[i])))
            return false;
    return true;
}

// A character whose upper case is one character that is not ASCII: TLeitor's case-blind search
// in a text holding it (an upper-case copy) keeps the same positions and matches the same tags.
bool maiusculaMantemPosicoes(char16_t c)
{
    if (c < 0x100)
        return c != 0xDF; // the sharp s becomes "SS"
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    thread_local char16_t ultimoBom = 0;
    if (c == ultimoBom)
        return true;
    const QString m = QString(QChar(c)).toUpper();
    if (m.size() != 1 || m.front().unicode() < 0x80)
        return false;
    ultimoBom = c;
    return true;
}

#ifndef __SSE2__
// Whether any character of d[0, n) lies outside ASCII, and whether any is a carriage return:
// one pass over the whole text, eight characters at a time.
void examinarTexto(const char16_t* d, qsizetype n, bool& foraAscii, bool& retornos)
{
    const TOitoUnidades kRetorno = {u'\r', u'\r', u'\r', u'\r', u'\r', u'\r', u'\r', u'\r'};
    TOitoUnidades todos = {}, cr = {};
    qsizetype k = 0;
    for (; k + 8 <= n; k += 8) {
        const TOitoUnidades v = carregarOito(d + k);
        todos |= v;
        cr |= TOitoUnidades(v == kRetorno);
    }
    const TOitoUnidades kForaAscii = {0xFF80, 0xFF80, 0xFF80, 0xFF80, 0xFF80, 0xFF80, 0xFF80, 0xFF80};
    foraAscii = algumaUnidade(todos & kForaAscii);
    retornos = algumaUnidade(cr);
    for (; k < n; ++k) {
        foraAscii = foraAscii || d[k] >= 0x80;
        retornos = retornos || d[k] == u'\r';
    }
}

#endif

// Index of the first occurrence of "fim" at or after i in d[0, n), or -1; and no '<' before it.
qsizetype fimSemMenor(const char16_t* d, qsizetype i, qsizetype n, const char16_t* fim, qsizetype nf)
{
    for (; i + nf <= n; ++i) {
        if (d[i] == u'<')
            return -1;
        if (d[i] == fim[0] && iguais(d + i, fim, nf))
            return i;
    }
    return -1;
}

QStringView aparadoView(QStringView t)
{
    qsizetype i = 0, j = t.size();
    while (i < j && t[i].unicode() <= 32)
        ++i;
    while (j > i && t[j - 1].unicode() <= 32)
        --j;
    return t.sliced(i, j - i);
}

} // namespace

bool TLeitorIndexado::Montar(const QString& texto)
{
    FTexto = texto;
    FEl.clear();
    FNomes.clear();
    FVarias.clear();
    FInicioNome.clear();
    FPorNome.clear();
    // as large as the last text's names needed (up to a bound): no growing on each note
    const size_t lugares = std::clamp<size_t>(FSlots.size(), 128, 1024);
    FSlots.assign(lugares, -1);
    FSlotHash.assign(lugares, 0);
    for (TGrupo& g : FNivel)
        g = kNenhum;
    FNivel[0] = kTexto;
    FGrupo = kTexto;
    FTemRetornos = false;
    FVazios.clear();
    auto recusar = [this] {
        ++FGeracao; // no names: the ids remembered are forgotten
        FVazios.clear();
        FNomesAnteriores.clear();
        FEl.clear();
        FNomes.clear();
        FVarias.clear();
        FInicioNome.clear();
        FPorNome.clear();
        FCursor.clear();
        return false;
    };
    const qsizetype n = texto.size();
    if (n >= (qsizetype(1) << 30))
        return recusar();
    const char16_t* d = reinterpret_cast<const char16_t*>(texto.constData());
    std::vector<TAberto>& pilha = FPilha;
    std::vector<TContagem>& contagem = FContagem;
    std::vector<qint32>& seguinte = FSeguinte;
    pilha.clear();
    contagem.clear();
    seguinte.assign(1, -1);
    int anterior = -1; // name id of the element opened last (-1: none yet)
    FEl.reserve(size_t(n / 8 + 8)); // a note has about one element per ten characters

    // Name id of d[p, p + len), added when new. Another spelling of a name seen before takes its
    // id (fields are found in any case), the name marked as written in several (its groups are
    // told apart by their spelling, as the scans do).
    auto idDoNome = [&](qsizetype p, qsizetype len) -> int {
        const size_t h = hashNome(d + p, len);
        size_t mascara = FSlots.size() - 1;
        size_t s = h & mascara;
        for (; FSlots[s] >= 0; s = (s + 1) & mascara) {
            const auto [ini, tam] = FNomes[size_t(FSlots[s])];
            if (FSlotHash[s] != h || tam != len)
                continue;
            if (iguais(d + ini, d + p, len))
                return FSlots[s];
            if (iguaisSemCaixa(d + ini, d + p, len)) {
                FVarias[size_t(FSlots[s])] = 1;
                return FSlots[s];
            }
        }
        const int id = int(FNomes.size());
        FNomes.emplace_back(qint32(p), qint32(len));
        FVarias.push_back(0);
        contagem.push_back({});
        if (FNomes.size() * 2 > FSlots.size()) {
            std::vector<qint32> novos(FSlots.size() * 2, -1);
            std::vector<size_t> hashes(FSlots.size() * 2, 0);
            mascara = novos.size() - 1;
            for (size_t k = 0; k < FSlots.size(); ++k)
                if (FSlots[k] >= 0) {
                    size_t t = FSlotHash[k] & mascara;
                    while (novos[t] >= 0)
                        t = (t + 1) & mascara;
                    novos[t] = FSlots[k];
                    hashes[t] = FSlotHash[k];
                }
            FSlots.swap(novos);
            FSlotHash.swap(hashes);
            s = h & mascara;
            while (FSlots[s] >= 0)
                s = (s + 1) & mascara;
        }
        FSlots[s] = id;
        FSlotHash[s] = h;
        return id;
    };

    // Characters outside ASCII are few: whether there is any (names are ASCII by construction)
    // is seen on the way; only then is each one checked.
    bool foraAscii = false;
#ifdef __SSE2__
    // Every character not in a tag's name is passed over by the scans below, which tell whether
    // any lies outside ASCII or is a carriage return as they go, instead of a pass of their own:
    // the units they load (a value's, and past its end the next tag's) are ORed together, and
    // compared with CR.
    __m128i todos = _mm_setzero_si128(), retornos = _mm_setzero_si128();
    bool foraAsciiAvulso = false, retornoAvulso = false; // of the characters looked at one by one
    auto examinar = [&](char16_t c) {
        foraAsciiAvulso |= c >= 0x80;
        retornoAvulso |= c == u'\r';
    };
#else
    examinarTexto(d, n, foraAscii, FTemRetornos);
    auto examinar = [](char16_t) {};
#endif
    qsizetype i = 0;
    while (i < n) {
        if (d[i] != u'<') {
            qsizetype k = i + 1;
#ifdef __SSE2__
            // Eight units a step (from the value's first): its end is mostly in the first step.
            {
                k = i;
                const __m128i menor = _mm_set1_epi16(short(u'<'));
                const __m128i cr = _mm_set1_epi16(short(u'\r'));
                bool achou = false;
                for (; k + 8 <= n; k += 8) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
                    todos = _mm_or_si128(todos, v);
                    retornos = _mm_or_si128(retornos, _mm_cmpeq_epi16(v, cr));
                    const unsigned m = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, menor)));
                    if (m != 0) {
                        k += __builtin_ctz(m) / 2;
                        achou = true;
                        break;
                    }
                }
                if (achou) {
                    i = k;
                    continue;
                }
                for (; k < n && d[k] != u'<'; ++k)
                    examinar(d[k]);
                if (k >= n)
                    break;
                i = k;
                continue;
            }
#endif
            // Values are short: a plain loop finds their end before a library call would start.
            const qsizetype curto = qMin(n, i + 24);
            while (k < curto && d[k] != u'<')
                ++k;
            if (k < curto) {
                i = k;
                continue;
            }
            const qsizetype menor = QStringView(d + k, n - k).indexOf(u'<');
            if (menor < 0)
                break;
            i = k + menor;
            continue;
        }
        if (i + 1 >= n)
            return recusar();
        const char16_t c1 = d[i + 1];
        if (c1 == u'/') {
            // "</name>" closing the innermost open element, written the same way
            if (pilha.empty())
                return recusar();
            const qsizetype p = i + 2;
            const TAberto& a = pilha.back();
            const qsizetype q = p + a.tam;
            if (q >= n || d[q] != u'>' || !iguais(d + a.ini, d + p, a.tam))
                return recusar();
            TElemento& e = FEl[size_t(a.elemento)];
            e.fecha = qint32(i);
            e.fim = qint32(q + 1);
            e.ultimo = qint32(FEl.size());
            --contagem[size_t(e.nome)].abertos;
            pilha.pop_back();
            i = q + 1;
            continue;
        }
        if (c1 == u'?' || c1 == u'!') {
            // The leading XML declaration and CDATA without '<' are left alone: no search can
            // match inside them. Comments and other processing instructions, which the scans
            // leave out of the text, are not taken.
            static const char16_t kFimPI[] = u"?>";
            static const char16_t kFimCData[] = u"]]>";
            const QStringView resto(d + i, n - i);
            qsizetype f = -1;
            if (c1 == u'?') {
                bool primeira = FEl.empty();
                for (qsizetype k = 0; primeira && k < i; ++k)
                    primeira = d[k] <= 0x20 || d[k] == 0xFEFF;
                if (primeira && resto.startsWith(u"<?xml") && i + 5 < n && (d[i + 5] <= 0x20 || d[i + 5] == u'?'))
                    f = fimSemMenor(d, i + 5, n, kFimPI, 2);
            } else if (resto.startsWith(u"<![CDATA[")) {
                f = fimSemMenor(d, i + 9, n, kFimCData, 3);
            }
            if (f < 0)
                return recusar();
            for (qsizetype k = i + 2; k < f; ++k)
                examinar(d[k]);
            i = f + (c1 == u'?' ? 2 : 3);
            continue;
        }
        if (!letraDeNome(c1))
            return recusar();
        const qsizetype p = i + 1;
        // Notes repeat their groups: the name that followed the previous element's name last
        // time is tried first, by a plain comparison, before scanning and hashing the name.
        int id = -1;
        qsizetype q = p;
        if (const int previsto = seguinte[size_t(anterior + 1)]; previsto >= 0) {
            const auto [ini, tam] = FNomes[size_t(previsto)];
            if (p + tam < n && !caractereDeNome(d[p + tam]) && iguais(d + ini, d + p, tam)) {
                id = previsto;
                q = p + tam;
            }
        }
        if (id < 0) {
            q = p + 1;
            while (q < n && caractereDeNome(d[q]))
                ++q;
        }
        if (q >= n)
            return recusar();
        bool simples = false;
        qsizetype fimTag;
        if (d[q] == u'>') {
            simples = true;
            fimTag = q;
        } else if (d[q] == u'/') {
            // "<name/>" is never matched by a search: not an element for them
            if (q + 1 >= n || d[q + 1] != u'>')
                return recusar();
            FVazios.push_back({qint32(i), qint32(p), qint32(q - p), false});
            i = q + 2;
            continue;
        } else if (d[q] == u' ') {
            // attributes up to the '>' outside quotes; no '<' anywhere in them
            qsizetype k = q + 1;
            char16_t aspas = 0;
            for (; k < n; ++k) {
                const char16_t a = d[k];
                examinar(a);
                if (a == u'<')
                    return recusar();
                if (aspas) {
                    if (a == aspas)
                        aspas = 0;
                } else if (a == u'"' || a == u'\'') {
                    aspas = a;
                } else if (a == u'>') {
                    break;
                }
            }
            if (k >= n)
                return recusar();
            if (d[k - 1] == u'/') {
                // "<name .../>": no field search matches it, and a group search ("<name ")
                // only inside a window closed by a "</name>": none when no element has the
                // name, which is checked once the names are all known.
                FVazios.push_back({qint32(i), qint32(p), qint32(q - p), true});
                i = k + 1;
                continue;
            }
            fimTag = k;
        } else {
            return recusar();
        }
        if (id < 0) {
            id = idDoNome(p, q - p);
            if (id < 0)
                return recusar();
            if (seguinte.size() < FNomes.size() + 1)
                seguinte.resize(FNomes.size() + 1, -1);
            seguinte[size_t(anterior + 1)] = id;
        }
        TContagem& conta = contagem[size_t(id)];
        if (conta.abertos > 0)
            return recusar();
        anterior = id;
        ++conta.abertos;
        ++conta.elementos;
        // Field by field in place: a whole record built beside and copied in was read back wider
        // than it was written, which stalled the copy on every element.
        TAberto& aberto = pilha.emplace_back();
        aberto.elemento = qint32(FEl.size()); // closed as it is written
        aberto.ini = qint32(p);
        aberto.tam = qint32(q - p);
        TElemento& el = FEl.emplace_back();
        el.nome = qint32(id);
        el.abre = qint32(i);
        el.conteudo = qint32(fimTag + 1);
        el.fecha = -1;
        el.fim = -1;
        el.ultimo = -1;
        el.simples = simples;
        i = fimTag + 1;
    }
    if (!pilha.empty())
        return recusar();
#ifdef __SSE2__
    {
        const __m128i alto = _mm_and_si128(todos, _mm_set1_epi16(short(0xFF80)));
        foraAscii = foraAsciiAvulso || _mm_movemask_epi8(_mm_cmpeq_epi16(alto, _mm_setzero_si128())) != 0xFFFF;
        FTemRetornos = retornoAvulso || _mm_movemask_epi8(retornos) != 0;
    }
#endif
    for (const TVazio& v : FVazios) {
        if (!v.atributos)
            continue;
        const qint32 ini = v.nome, tam = v.tamanho;
        const size_t h = hashNome(d + ini, tam);
        const size_t mascara = FSlots.size() - 1;
        for (size_t s = h & mascara; FSlots[s] >= 0; s = (s + 1) & mascara) {
            const auto [iniNome, tamNome] = FNomes[size_t(FSlots[s])];
            if (FSlotHash[s] == h && tamNome == tam
                && (iguais(d + iniNome, d + ini, tam)
                    || (FVarias[size_t(FSlots[s])] && iguaisSemCaixa(d + iniNome, d + ini, tam))))
                return recusar(); // (a name of several spellings: whichever this one is)
        }
    }
    if (foraAscii)
        for (qsizetype k = 0; k < n; ++k)
            if (d[k] >= 0x80 && !maiusculaMantemPosicoes(d[k]))
                return recusar();

    // Elements by name, from the counts kept as they were read (AgruparPorNome's layout).
    {
        const size_t nomes = FNomes.size();
        FInicioNome.resize(nomes + 1);
        FProximo.resize(nomes);
        qint32 soma = 0;
        for (size_t k = 0; k < nomes; ++k) {
            FInicioNome[k] = FProximo[k] = soma;
            soma += contagem[k].elementos;
        }
        FInicioNome[nomes] = soma;
        FPorNome.resize(size_t(soma));
        qint32* const porNome = FPorNome.data();
        qint32* const proximo = FProximo.data();
        const TElemento* const el = FEl.data();
        for (qint32 k = 0, total = qint32(FEl.size()); k < total; ++k)
            porNome[proximo[el[k].nome]++] = k;
    }
    FCursor.assign(FInicioNome.begin(), FInicioNome.end() - 1);
    // Notes of one issuer name their elements alike, in the same order: the ids remembered for
    // the previous text still hold when its names were the same, so they are kept then.
    qsizetype total = 0;
    for (const auto& [ini, tam] : FNomes)
        total += tam + 1;
    FNomesAtuais.resize(size_t(total));
    char16_t* o = FNomesAtuais.data();
    for (const auto& [ini, tam] : FNomes) {
        std::memcpy(o, d + ini, size_t(tam) * sizeof(char16_t));
        o += tam;
        *o++ = u'>'; // never part of a name
    }
    if (FNomesAtuais != FNomesAnteriores) {
        FNomesAnteriores.swap(FNomesAtuais);
        ++FGeracao;
    }
    return true;
}

namespace {
// An index grown by a very large text gives its memory back instead of keeping it.
constexpr size_t kElementosGuardados = size_t(1) << 20;
} // namespace

std::unique_ptr<TLeitorIndexado> TLeitorIndexado::Emprestar() { return TGuardadosDaLinha<TLeitorIndexado>::Tirar(); }

void TLeitorIndexado::Devolver(std::unique_ptr<TLeitorIndexado> indice)
{
    if (!indice || indice->FEl.capacity() > kElementosGuardados)
        return;
    indice->FTexto = QString(); // the document is not kept alive by a spare index
    indice->FGrupo = kNenhum;
    for (TGrupo& g : indice->FNivel)
        g = kNenhum;
    TGuardadosDaLinha<TLeitorIndexado>::Guardar(indice);
}

int TLeitorIndexado::ElementoEm(qsizetype abre) const
{
    const auto it = std::lower_bound(FEl.begin(), FEl.end(), abre,
                                     [](const TElemento& e, qsizetype p) { return e.abre < p; });
    return it != FEl.end() && it->abre == abre ? int(it - FEl.begin()) : -1;
}

template <class C>
int TLeitorIndexado::IdDoNomeDe(const C* q, qsizetype len) const
{
    if (FNomes.empty() || len == 0)
        return -1;
    const char16_t* d = reinterpret_cast<const char16_t*>(FTexto.constData());
    const size_t h = hashNome(q, len);
    const size_t mascara = FSlots.size() - 1;
    for (size_t s = h & mascara; FSlots[s] >= 0; s = (s + 1) & mascara) {
        const auto [ini, tam] = FNomes[size_t(FSlots[s])];
        if (FSlotHash[s] == h && tam == len && iguaisSemCaixa(d + ini, q, len))
            return FSlots[s];
    }
    return -1;
}

int TLeitorIndexado::IdDoNome(QStringView nome) const
{
    return IdDoNomeDe(reinterpret_cast<const char16_t*>(nome.data()), nome.size());
}

template <class C>
int TLeitorIndexado::IdEmCache(const C* nome, qsizetype len) const
{
    TCacheNome& c = FCache[PosCache(nome)];
    c.chave = nome;
    c.geracao = FGeracao;
    if (len < 0)
        len = qsizetype(strlen(reinterpret_cast<const char*>(nome)));
    c.id = IdDoNomeDe(nome, len);
    return c.id;
}

int TLeitorIndexado::IdFixoLento(QStringView nome) const
{
    return IdEmCache(reinterpret_cast<const char16_t*>(nome.data()), nome.size());
}

int TLeitorIndexado::IdFixoLento(const char* nome) const
{
    return IdEmCache(nome, -1);
}

QStringView TLeitorIndexado::CampoPresente(int id) const
{
    // The scan takes the first "<TAG>" (any case, no attributes) in the group's text, the
    // group's own tag included, up to the next "</TAG>": here its own closing tag.
    const int de = FGrupo == kTexto ? 0 : FGrupo;
    const int ate = FGrupo == kTexto ? int(FEl.size()) : FEl[size_t(FGrupo)].ultimo;
    const qint32* fimLista = nullptr;
    for (const qint32* it = PrimeiroEm(id, de, &fimLista); it != fimLista && *it < ate; ++it)
        if (FEl[size_t(*it)].simples)
            return ConteudoAparado(FEl[size_t(*it)]);
    return {};
}

const qint32* TLeitorIndexado::PrimeiroDesde(const qint32* primeiro, const qint32* ultimo, const qint32* it, qint32 de)
{
    if (it > primeiro && it[-1] >= de)
        return std::lower_bound(primeiro, it, de);
    for (int passos = 0; it != ultimo && *it < de; ++it)
        if (++passos == 8)
            return std::lower_bound(it, ultimo, de);
    return it;
}

QStringView TLeitorIndexado::TextoDoGrupo(TGrupo g) const
{
    if (g == kTexto)
        return FTexto;
    if (g < 0)
        return {};
    const TElemento& e = FEl[size_t(g)];
    return QStringView(FTexto).sliced(e.abre, e.fim - e.abre);
}

TLeitorIndexado::TGrupo TLeitorIndexado::Extrai(int nivel, QStringView Tag, int item)
{
    return ExtraiId(nivel, IdDoNome(Tag), Tag, item);
}

void TLeitorIndexado::ExigirNivel(int nivel)
{
    if (nivel < 1 || nivel > 9)
        throw EVorqDFeException(QStringLiteral("Nível de leitura fora da faixa (1 a 9): %1").arg(nivel));
}

TLeitorIndexado::TGrupo TLeitorIndexado::ExtraiPresente(int nivel, int id, QStringView Tag, int item)
{
    ExigirNivel(nivel);
    FGrupo = kNenhum;
    // The text scan takes the item-th element of that exact name among the parent and its
    // descendants: they never nest here, so their closing tags come in the same order.
    const TGrupo pai = FNivel[nivel - 1];
    if (pai == kNenhum || id < 0)
        return kNenhum;
    item = qMax(item, 1);
    const auto [ini, tam] = FNomes[size_t(id)];
    const char16_t* d = reinterpret_cast<const char16_t*>(FTexto.constData());
    const char16_t* tag = reinterpret_cast<const char16_t*>(Tag.data());
    const int de = pai == kTexto ? 0 : pai;
    const int ate = pai == kTexto ? int(FEl.size()) : FEl[size_t(pai)].ultimo;
    const qint32* fimLista = nullptr;
    if (tam != Tag.size())
        return kNenhum;
    if (FVarias[size_t(id)]) {
        // The item-th element written exactly as Tag, among those of every spelling.
        int achados = 0;
        for (const qint32* it = PrimeiroEm(id, de, &fimLista); it != fimLista && *it < ate; ++it)
            if (iguais(d + FEl[size_t(*it)].abre + 1, tag, tam) && ++achados == item) {
                FNivel[nivel] = FGrupo = *it;
                return FGrupo;
            }
        return kNenhum;
    }
    if (!iguais(d + ini, tag, tam))
        return kNenhum; // written in another case: the scan compares exactly
    const qint32* it = PrimeiroEm(id, de, &fimLista);
    if (fimLista - it < item || it[item - 1] >= ate)
        return kNenhum;
    FNivel[nivel] = FGrupo = it[item - 1];
    return FGrupo;
}

void TLeitorIndexado::DefinirNivel(int nivel, TGrupo g)
{
    FNivel[nivel] = g;
    FGrupo = g;
}

bool TLeitorIndexado::MaiusculaMantemPosicoes(char16_t c) { return maiusculaMantemPosicoes(c); }

QStringView TLeitorIndexado::Aparado(QStringView v)
{
    return aparadoView(v);
}

QString TLeitorIndexado::ValorStrLido(QStringView v)
{
    for (const QChar ch : v)
        if (ch == u'&')
            return DecodificarEntidadesXML(v.toString());
    return aparadoView(v).toString();
}

qlonglong TLeitorIndexado::ValorIntLido(QStringView v, QAnyStringView tag)
{
    v = aparadoView(v);
    if (v.isEmpty()) // an absent element
        return 0;
    if (!numeroDoLeiaute(v, false))
        recusarNumero(tag, v, false);
    qint64 r = 0;
    for (const QChar ch : v)
        r = r * 10 + (ch.unicode() - u'0'); // at most 15 digits: no overflow
    return r;
}

double TLeitorIndexado::ValorDoubleLido(QStringView v, QAnyStringView tag)
{
    v = aparadoView(v);
    if (v.isEmpty())
        return 0;
    // The layouts' form read in the same pass: whole digits, then a '.' with digits after it. Up
    // to 15 significant digits and 22 places, digits and 10^places are exact doubles and their
    // quotient is correctly rounded (lerDecimal's value); any other text goes the long way.
    static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char16_t* d = reinterpret_cast<const char16_t*>(v.data());
    const qsizetype n = v.size();
    quint64 numero = 0;
    int significativos = 0;
    qsizetype i = 0;
    for (; i < n && i <= 15; ++i) {
        const unsigned c = unsigned(d[i]) - u'0';
        if (c > 9)
            break;
        significativos += numero != 0 || c != 0;
        numero = numero * 10 + c;
    }
    const qsizetype inteiros = i;
    if (inteiros > 0 && inteiros <= 15) {
        qsizetype casas = 0;
        bool forma = i == n;
        if (!forma && d[i] == u'.') {
            for (++i; i < n && i - inteiros <= 23; ++i) {
                const unsigned c = unsigned(d[i]) - u'0';
                if (c > 9)
                    break;
                significativos += numero != 0 || c != 0;
                numero = numero * 10 + c;
            }
            casas = i - inteiros - 1;
            forma = i == n && casas > 0;
        }
        if (forma && significativos <= 15 && casas <= 22)
            return double(qint64(numero)) / kPotencias[casas];
    }
    if (!numeroDoLeiaute(v, true))
        recusarNumero(tag, v, true);
    return lerDecimal(v);
}

namespace {
// A money value's digits read and checked in one pass (d, n: the text without blanks at its ends,
// not empty): digits, with one '.' and digits after it; at most fourteen whole digits (four places
// more still fit in the fixed point). False when the text is out of that form.
template <class C>
bool lerMoedaLongo(const C* d, qsizetype n, zel::texto::Moeda& r);

template <class C>
bool lerMoeda(const C* d, qsizetype n, zel::texto::Moeda& r)
{
    using zel::texto::Moeda;
    // The layouts' common form first: whole digits, and up to four places after a '.', which the
    // fixed point holds as written. Anything else (more places, a text out of form) goes the long way.
    static_assert(Moeda::Casas == 4);
    static constexpr qint64 kEscala[] = {10000, 1000, 100, 10, 1};
    qint64 inteiro = 0;
    qsizetype i = 0;
    for (const qsizetype fim = n < 15 ? n : 15; i < fim; ++i) {
        const unsigned dg = unsigned(std::make_unsigned_t<C>(d[i])) - unsigned('0');
        if (dg > 9)
            break;
        inteiro = inteiro * 10 + dg;
    }
    if (i > 0 && i <= 14) {
        if (i == n) {
            r = Moeda::DeUnidades(inteiro * Moeda::Escala);
            return true;
        }
        const qsizetype casas = n - i - 1;
        if (std::make_unsigned_t<C>(d[i]) == '.' && casas > 0 && casas <= Moeda::Casas) {
            qint64 fracao = 0;
            for (++i; i < n; ++i) {
                const unsigned dg = unsigned(std::make_unsigned_t<C>(d[i])) - unsigned('0');
                if (dg > 9)
                    return false;
                fracao = fracao * 10 + dg;
            }
            r = Moeda::DeUnidades(inteiro * Moeda::Escala + fracao * kEscala[casas]);
            return true;
        }
    }
    return lerMoedaLongo(d, n, r);
}

template <class C>
bool lerMoedaLongo(const C* d, qsizetype n, zel::texto::Moeda& r)
{
    using zel::texto::Moeda;
    const auto digito = [d](qsizetype i) { return unsigned(std::make_unsigned_t<C>(d[i])) - unsigned('0'); };
    // (the whole digits, the places kept and those beyond them each in a loop of its own)
    qint64 unidades = 0;
    qsizetype i = 0;
    for (; i < n && i < 15; ++i) {
        const unsigned dg = digito(i);
        if (dg > 9)
            break;
        unidades = unidades * 10 + dg;
    }
    if (i == 0 || i > 14)
        return false;
    int casas = 0;
    int primeiraSobra = -1; // the fifth decimal, and whether any after it is not 0
    bool sobraAlem = false;
    if (i < n) {
        if (std::make_unsigned_t<C>(d[i]) != '.')
            return false;
        const qsizetype ponto = ++i;
        for (; i < n && casas < Moeda::Casas; ++i, ++casas) {
            const unsigned dg = digito(i);
            if (dg > 9)
                return false;
            unidades = unidades * 10 + dg;
        }
        if (i == ponto)
            return false;
        if (i < n) {
            const unsigned dg = digito(i++);
            if (dg > 9)
                return false;
            primeiraSobra = int(dg);
        }
        for (; i < n; ++i) {
            const unsigned dg = digito(i);
            if (dg > 9)
                return false;
            sobraAlem |= dg != 0;
        }
    }
    for (; casas < Moeda::Casas; ++casas)
        unidades *= 10;
    if (primeiraSobra > 5 || (primeiraSobra == 5 && (sobraAlem || unidades % 2 != 0)))
        ++unidades;
    r = Moeda::DeUnidades(unidades);
    return true;
}

// The text without blanks and control characters at its ends, as ValorMoeda cuts it.
template <class C>
void aparar(const C* d, qsizetype& i, qsizetype& n)
{
    while (i < n && std::make_unsigned_t<C>(d[i]) <= 32)
        ++i;
    while (n > i && std::make_unsigned_t<C>(d[n - 1]) <= 32)
        --n;
}
} // namespace

zel::texto::Moeda TLeitorIndexado::ValorMoedaLido(QStringView v, QAnyStringView tag)
{
    using zel::texto::Moeda;
    const char16_t* d = reinterpret_cast<const char16_t*>(v.data());
    qsizetype i = 0, n = v.size();
    aparar(d, i, n);
    if (i == n)
        return Moeda();
    Moeda r;
    if (!lerMoeda(d + i, n - i, r))
        recusarNumero(tag, v.sliced(i, n - i), true);
    return r;
}

double TLeitorIndexado::ValorDoubleBytes(QLatin1StringView v, QAnyStringView tag)
{
    return ValorDouble(QString(v), tag);
}

zel::texto::Moeda TLeitorIndexado::ValorMoedaBytes(QLatin1StringView v, QAnyStringView tag)
{
    using zel::texto::Moeda;
    qsizetype i = 0, n = v.size();
    aparar(v.data(), i, n);
    if (i == n)
        return Moeda();
    Moeda r;
    if (!lerMoeda(v.data() + i, n - i, r))
        return ValorMoeda(QString(v), tag); // raises, naming the text as the other way does
    return r;
}

QVariant TLeitorIndexado::CampoVariant(TdcTipoCampo Tipo, const QString& TAG) const
{
    return TLeitor::ConverterCampo(Tipo, TAG, Campo(TAG).toString());
}

QString TLeitorIndexado::CampoCNPJCPF() const
{
    QString r = ValorStr(CampoPorId(IdFixo(u"CNPJ")));
    if (r.trimmed().isEmpty())
        r = ValorStr(CampoPorId(IdFixo(u"CPF")));
    return r;
}

QString TLeitorIndexado::Atributo(const QString& Atributo, const QString& Tag) const
{
    return TLeitor::AtributoEm(TextoDoGrupo(FGrupo), Atributo, Tag);
}

} // namespace vorq
