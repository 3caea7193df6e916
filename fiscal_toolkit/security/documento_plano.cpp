#include "fiscal_toolkit/security/documento_plano.h"

#include "fiscal_toolkit/security/indice_leitura.h"

#include <libxml/uri.h>

#include <algorithm>
#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vorq {

namespace {

// Below libxml2's own limits (256 levels without XML_PARSE_HUGE, 10 MB in one text node), so
// that nothing read here is refused there.
constexpr size_t kMaxProfundidade = 200;
constexpr int kMaxAtributos = 64;
constexpr qsizetype kMaxTexto = 8 * 1024 * 1024;

// Byte classes, one table for every loop that runs over the bytes.
enum : unsigned char {
    cTexto = 1,        // content that needs no look: ASCII but '<', '&', ']', '>', CR
    cAtributo = 2,     // an attribute value's: ASCII but '<', '&', quotes, TAB, LF, CR
    cNomeInicio = 4,   // first character of a name (ASCII only: anything else goes the libxml2 way)
    cNome = 8,
    cCopiaTexto = 16,  // copied as is into canonical text: all but '<', '&', '>', CR
    cCopiaAtributo = 32, // copied as is into a canonical attribute value: all but '&', '"', TAB, LF, CR
};

constexpr std::array<unsigned char, 256> MontarClasses()
{
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool ascii = (c >= 0x20 && c < 0x80) || c == '\t' || c == '\n' || c == '\r';
        unsigned char k = 0;
        if (ascii && c != '<' && c != '&' && c != ']' && c != '>' && c != '\r')
            k |= cTexto;
        if (ascii && c != '<' && c != '&' && c != '"' && c != '\'' && c != '\t' && c != '\n' && c != '\r')
            k |= cAtributo;
        const bool letra = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (letra)
            k |= cNomeInicio | cNome;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            k |= cNome;
        if (c >= 0x20 && c != '<' && c != '&' && c != '>')
            k |= cCopiaTexto;
        if (c == '\t' || c == '\n')
            k |= cCopiaTexto;
        if (c >= 0x20 && c != '&' && c != '"')
            k |= cCopiaAtributo;
        t[size_t(c)] = k;
    }
    return t;
}

constexpr std::array<unsigned char, 256> kClasse = MontarClasses();

inline unsigned char Classe(char c) { return kClasse[uchar(c)]; }
inline bool EhEspaco(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
// Whether the bytes [de, ate) are all spaces, TABs, CRs or LFs.
inline bool SoEspacos(const char* de, const char* ate)
{
    for (; de < ate; ++de)
        if (!EhEspaco(*de))
            return false;
    return true;
}

// The first byte from q outside the class C (fim when none): without a bound on each byte while
// q is at or before parada, a byte outside it, which stops the scan there at the latest (null:
// none in the text).
template <unsigned char C>
inline const char* Pular(const char* q, const char* parada, const char* fim)
{
    if (parada && q <= parada) {
        while (Classe(*q) & C)
            ++q;
        return q;
    }
    while (q < fim && (Classe(*q) & C))
        ++q;
    return q;
}

// The same on offsets in the text t of tam bytes, parada that byte's offset (-1: none).
template <unsigned char C>
inline qsizetype PularEm(const char* t, qsizetype i, qsizetype parada, qsizetype tam)
{
    if (i <= parada) {
        // four bytes a round: one jump taken per four (a stop byte comes at parada at the latest)
        for (;; i += 4) {
            if (!(Classe(t[i]) & C))
                return i;
            if (!(Classe(t[i + 1]) & C))
                return i + 1;
            if (!(Classe(t[i + 2]) & C))
                return i + 2;
            if (!(Classe(t[i + 3]) & C))
                return i + 3;
        }
    }
    while (i < tam && (Classe(t[i]) & C))
        ++i;
    return i;
}

// Length of the valid XML character that starts at p (a byte above ASCII), 0 when the bytes are
// not UTF-8 or not an XML character.
int CaractereUtf8(const char* ip, const char* ifim)
{
    const auto* p = reinterpret_cast<const unsigned char*>(ip);
    const auto* fim = reinterpret_cast<const unsigned char*>(ifim);
    const unsigned c = p[0];
    const auto cont = [&](int i) { return (p[i] & 0xC0) == 0x80; };
    if (c < 0xC2)
        return 0;
    if (c < 0xE0)
        return fim - p >= 2 && cont(1) ? 2 : 0;
    if (c < 0xF0) {
        if (fim - p < 3 || !cont(1) || !cont(2))
            return 0;
        const unsigned cp = (c & 0x0F) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
        return cp < 0x800 || (cp >= 0xD800 && cp < 0xE000) || cp >= 0xFFFE ? 0 : 3;
    }
    if (c < 0xF5) {
        if (fim - p < 4 || !cont(1) || !cont(2) || !cont(3))
            return 0;
        const unsigned cp = (c & 0x07) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
        return cp < 0x10000 || cp > 0x10FFFF ? 0 : 4;
    }
    return 0;
}

bool CaractereXml(unsigned v)
{
    return v == 0x9 || v == 0xA || v == 0xD || (v >= 0x20 && v <= 0xD7FF) || (v >= 0xE000 && v <= 0xFFFD)
           || (v >= 0x10000 && v <= 0x10FFFF);
}

// Length of the reference at p ('&') and its character; 0 when it is neither one of the five
// predefined entities nor a reference to an XML character.
int Referencia(const char* p, const char* fim, unsigned& cp)
{
    const qsizetype resto = fim - p;
    const auto comeca = [&](const char* s, qsizetype n) { return resto >= n && std::memcmp(p, s, size_t(n)) == 0; };
    if (comeca("&amp;", 5)) {
        cp = '&';
        return 5;
    }
    if (comeca("&lt;", 4)) {
        cp = '<';
        return 4;
    }
    if (comeca("&gt;", 4)) {
        cp = '>';
        return 4;
    }
    if (comeca("&quot;", 6)) {
        cp = '"';
        return 6;
    }
    if (comeca("&apos;", 6)) {
        cp = '\'';
        return 6;
    }
    if (resto < 4 || p[1] != '#')
        return 0;
    const bool hex = p[2] == 'x';
    const char* q = p + (hex ? 3 : 2);
    unsigned v = 0;
    const char* digitos = q;
    for (; q < fim && *q != ';'; ++q) {
        unsigned d;
        const char l = char(*q | 0x20);
        if (*q >= '0' && *q <= '9')
            d = unsigned(*q - '0');
        else if (hex && l >= 'a' && l <= 'f')
            d = unsigned(l - 'a' + 10);
        else
            return 0;
        v = std::min(v * (hex ? 16u : 10u) + d, 0x110000u);
    }
    if (q >= fim || q == digitos || !CaractereXml(v))
        return 0;
    cp = v;
    return int(q + 1 - p);
}

// Appends to a QByteArray through a raw pointer: canonical text is written in many short runs,
// and QByteArray::append checks sharing and capacity on each. With a hand-off the buffer keeps
// its size and is handed on whenever it fills, and long runs go on straight from the text.
class Saida {
public:
    explicit Saida(QByteArray& b) : FB(b), FN(b.size())
    {
        b.resize(std::max<qsizetype>(b.capacity(), FN + 256));
        FP = b.data();
    }
    Saida(QByteArray& b, TDocumentoPlano::Entrega entrega, void* ctx) : FB(b), FN(0), FEntrega(entrega), FCtx(ctx)
    {
        b.resize(kBloco);
        FP = b.data();
    }
    ~Saida()
    {
        if (FEntrega)
            Entregar();
        else
            FB.resize(FN);
    }
    void append(const char* s, qsizetype n)
    {
        Garantir(n);
        std::memcpy(FP + FN, s, size_t(n));
        FN += n;
    }
    // A run the text already holds as it is written out: a long one is not copied when handed on.
    void appendLongo(const char* s, qsizetype n)
    {
        if (FEntrega && n >= kBloco / 4) {
            Entregar();
            FEntrega(FCtx, s, n);
            return;
        }
        append(s, n);
    }
    Saida& append(char c)
    {
        Garantir(1);
        FP[FN++] = c;
        return *this;
    }
    Saida& append(QByteArrayView v)
    {
        append(v.data(), v.size());
        return *this;
    }
    Saida& append(const char* s)
    {
        append(s, qsizetype(std::strlen(s)));
        return *this;
    }

private:
    static constexpr qsizetype kBloco = 8192;
    void Entregar()
    {
        if (FN > 0)
            FEntrega(FCtx, FP, FN);
        FN = 0;
    }
    void Garantir(qsizetype n)
    {
        if (FN + n > FB.size()) {
            if (FEntrega) {
                Entregar();
                if (n <= FB.size())
                    return;
            }
            FB.resize(std::max(FB.size() * 2, FN + n));
            FP = FB.data();
        }
    }
    QByteArray& FB;
    char* FP;
    qsizetype FN;
    TDocumentoPlano::Entrega FEntrega = nullptr;
    void* FCtx = nullptr;
};

void AnexarUtf8(Saida& out, unsigned cp)
{
    char b[4];
    int n;
    if (cp < 0x80) {
        b[0] = char(cp);
        n = 1;
    } else if (cp < 0x800) {
        b[0] = char(0xC0 | cp >> 6);
        b[1] = char(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        b[0] = char(0xE0 | cp >> 12);
        b[1] = char(0x80 | (cp >> 6 & 0x3F));
        b[2] = char(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        b[0] = char(0xF0 | cp >> 18);
        b[1] = char(0x80 | (cp >> 12 & 0x3F));
        b[2] = char(0x80 | (cp >> 6 & 0x3F));
        b[3] = char(0x80 | (cp & 0x3F));
        n = 4;
    }
    out.append(b, n);
}

// Whether the end tag's name at a (t bytes, at most fim) is the start tag's at b, earlier in the
// text: compared a word at a time where the text has eight bytes after a (and so after b), with
// no call to memcmp.
inline bool MesmoNome(const char* a, const char* b, int t, const char* fim)
{
    if (fim - a >= 8)
        return MesmosBytes(a, b, t);
    for (int i = 0; i < t; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Whether the bytes at r are the end tag of the start tag at s, "<" and a name of n bytes and
// ">": "</" and the same name and ">". With sixteen bytes readable from r + 1 and a short name,
// compared at once, with no branch but the answer's (most of a note's elements end so).
#ifdef __SSE2__
constexpr qsizetype kFimCurto = 14;
inline bool FimDaMarca(const char* r, const char* s, qsizetype n)
{
    const __m128i fim = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + 1));
    const __m128i ini = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    // byte k: r[1 + k] against s[k], the name's from 1 and '>' at n + 1 ('/' against '<' at 0)
    const unsigned iguais = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(fim, ini))) | 1u;
    const unsigned quer = (2u << n) * 2 - 1; // bytes 0 to n + 1
    return ((iguais & quer) == quer) & (qFromLittleEndian<quint16>(r) == quint16('<' | '/' << 8));
}

// Whether the first n bytes (at most 16) at x and y are the same, sixteen readable at each.
inline bool MesmosAte16(const char* x, const char* y, qsizetype n)
{
    const unsigned iguais = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x)),
                                                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(y)))));
    const unsigned quer = (1u << n) - 1;
    return (iguais & quer) == quer;
}
#else
constexpr qsizetype kFimCurto = -1; // (the general comparison always)
inline bool FimDaMarca(const char*, const char*, qsizetype) { return false; }
inline bool MesmosAte16(const char* x, const char* y, qsizetype n) { return std::memcmp(x, y, size_t(n)) == 0; }
#endif

// Whether the name is "xmlns" (asked of every attribute: its size first, no call).
inline bool EhXmlns(QByteArrayView n) { return n.size() == 5 && std::memcmp(n.data(), "xmlns", 5) == 0; }

// "signature" in any letter case right after p ('<'), as XmlPossuiAssinatura compares.
bool MarcaAssinaturaEm(const char* p, const char* fim)
{
    static const char alvo[] = "signature";
    if (fim - p <= 9)
        return false;
    for (int i = 0; i < 9; ++i)
        if ((p[1 + i] | 0x20) != alvo[i])
            return false;
    return true;
}

// Skips the comment at p; false when it is not a well-formed one.
bool PularComentario(const char*& p, const char* fim, bool& marca)
{
    if (fim - p < 4 || std::memcmp(p, "<!--", 4) != 0)
        return false;
    for (const char* q = p + 4; q < fim;) {
        const unsigned char c = uchar(*q);
        if (c == '-') {
            if (fim - q >= 2 && q[1] == '-') {
                if (fim - q < 3 || q[2] != '>')
                    return false; // "--" only closes it
                p = q + 3;
                return true;
            }
            ++q;
        } else if (c >= 0x80) {
            const int n = CaractereUtf8(q, fim);
            if (!n)
                return false;
            q += n;
        } else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            return false;
        } else {
            if (c == '<' && MarcaAssinaturaEm(q, fim))
                marca = true;
            ++q;
        }
    }
    return false;
}

// The declaration at p ("<?xml"): version 1.0, UTF-8 if an encoding is named.
bool LerDeclaracao(const char*& p, const char* fim)
{
    const char* q = p + 5;
    const auto espacos = [&] {
        const char* a = q;
        while (q < fim && EhEspaco(*q))
            ++q;
        return q > a;
    };
    const auto pseudo = [&](QByteArrayView nome, QByteArrayView& valor) {
        if (fim - q < nome.size() || QByteArrayView(q, nome.size()) != nome)
            return false;
        q += nome.size();
        espacos();
        if (q >= fim || *q != '=')
            return false;
        ++q;
        espacos();
        if (q >= fim || (*q != '"' && *q != '\''))
            return false;
        const char aspa = *q++;
        const char* v = q;
        while (q < fim && *q != aspa)
            ++q;
        if (q >= fim)
            return false;
        valor = QByteArrayView(v, q - v);
        ++q;
        return true;
    };
    QByteArrayView v;
    if (!espacos() || !pseudo("version", v) || v != "1.0")
        return false;
    bool sp = espacos();
    if (sp && q < fim && *q == 'e') {
        if (!pseudo("encoding", v) || v.size() != 5 || qstrnicmp(v.data(), "utf-8", 5) != 0)
            return false;
        sp = espacos();
    }
    if (sp && q < fim && *q == 's') {
        if (!pseudo("standalone", v) || (v != "yes" && v != "no"))
            return false;
        espacos();
    }
    if (fim - q < 2 || q[0] != '?' || q[1] != '>')
        return false;
    p = q + 2;
    return true;
}

// The attributes of a start tag already read, in the order written: f(name, raw value).
template <class F>
void ParaCadaAtributo(const char* p, F&& f)
{
    for (;;) {
        while (EhEspaco(*p))
            ++p;
        if (*p == '>' || *p == '/')
            return;
        const char* a = p;
        while (Classe(*p) & cNome)
            ++p;
        const QByteArrayView nome(a, p - a);
        while (*p != '"' && *p != '\'')
            ++p; // white space and '='
        const char aspa = *p++;
        const char* v = p;
        while (*p != aspa)
            ++p;
        f(nome, QByteArrayView(v, p - v));
        ++p;
    }
}

enum class Modo {
    TextoCanonico,    // C14N text: &, <, > and CR escaped
    AtributoCanonico, // C14N attribute value: &, <, ", TAB, LF and CR escaped
    Texto,            // the decoded text
    Atributo,         // the decoded and normalised value
};

// Writes already-checked text (content between tags, or an attribute's raw value) in the mode:
// references decoded, line ends made LF (a space in attribute values, as is any literal white
// space there), comments skipped.
template <Modo M>
void Escrever(const char* p, const char* fim, Saida& out)
{
    constexpr bool atributo = M == Modo::AtributoCanonico || M == Modo::Atributo;
    constexpr unsigned char copia = atributo ? cCopiaAtributo : cCopiaTexto;
    while (p < fim) {
        const char* a = p;
        while (p < fim && (Classe(*p) & copia))
            ++p;
        if (p > a)
            out.append(a, p - a);
        if (p >= fim)
            return;
        unsigned cp;
        switch (*p) {
        case '<': { // a comment
            const char* f = static_cast<const char*>(memmem(p + 4, size_t(fim - p - 4), "-->", 3));
            p = f + 3;
            continue;
        }
        case '&':
            p += Referencia(p, fim, cp);
            break;
        case '\r':
            ++p;
            if (p < fim && *p == '\n')
                ++p;
            out.append(atributo ? ' ' : '\n');
            continue;
        case '\t':
        case '\n':
            ++p;
            out.append(' '); // only attribute values stop at these
            continue;
        default: // '>' in text, '"' in a value
            cp = uchar(*p++);
            break;
        }
        const char* e = nullptr;
        if (M == Modo::TextoCanonico) {
            switch (cp) {
            case '&': e = "&amp;"; break;
            case '<': e = "&lt;"; break;
            case '>': e = "&gt;"; break;
            case '\r': e = "&#xD;"; break;
            }
        } else if (M == Modo::AtributoCanonico) {
            switch (cp) {
            case '&': e = "&amp;"; break;
            case '<': e = "&lt;"; break;
            case '"': e = "&quot;"; break;
            case '\t': e = "&#x9;"; break;
            case '\n': e = "&#xA;"; break;
            case '\r': e = "&#xD;"; break;
            }
        }
        if (e)
            out.append(e);
        else
            AnexarUtf8(out, cp);
    }
}

// A default namespace C14N writes as it is read: an absolute URI (libxml2's C14N refuses
// relative ones) of plain ASCII that needs no escape in either quoting.
bool NamespaceSimples(const QByteArray& uri)
{
    // The two every fiscal document declares, as the parse below finds them: not parsed anew.
    if (uri.isEmpty() || uri == "http://www.portalfiscal.inf.br/nfe" || uri == "http://www.w3.org/2000/09/xmldsig#")
        return true;
    for (char c : uri)
        if (uchar(c) <= 0x20 || uchar(c) >= 0x7F || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'')
            return false;
    if (uri == "http://www.w3.org/XML/1998/namespace" || uri == "http://www.w3.org/2000/xmlns/")
        return false;
    xmlURIPtr u = xmlParseURI(uri.constData());
    const bool absoluta = u && u->scheme;
    xmlFreeURI(u);
    return absoluta;
}

} // namespace

// The open elements, the root first: as deep as the reading takes, with no bound looked at per
// element.
struct TDocumentoPlano::Pilha {
    int n = 0;
    int el[kMaxProfundidade];
    bool empty() const { return n == 0; }
    int size() const { return n; }
    int back() const { return el[n - 1]; }
    void push_back(int e) { el[n++] = e; }
    void pop_back() { --n; }
};

bool TNomesConhecidos::Iguais(const char* kept, const char* p, qsizetype n) const
{
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 a, b;
        std::memcpy(&a, kept + i, 8);
        std::memcpy(&b, p + i, 8);
        if (a != b)
            return false;
    }
    for (; i < n; ++i)
        if (kept[i] != p[i])
            return false;
    return true;
}

int TNomesConhecidos::Adicionar(QByteArrayView nome)
{
    if (const int id = Numero(nome); id >= 0)
        return id;
    const int id = int(FNomes.size());
    FNomes.emplace_back(int(FBytes.size()), int(nome.size()));
    FBytes.append(nome);
    if (FNomes.size() * 2 > FSlots.size()) {
        std::vector<Slot> novos(FSlots.size() * 2);
        for (int k = 0; k < id; ++k) {
            const quint64 h = Hash(FBytes.constData() + FNomes[size_t(k)].first, FNomes[size_t(k)].second);
            size_t s = size_t(h) & (novos.size() - 1);
            while (novos[s].id >= 0)
                s = (s + 1) & (novos.size() - 1);
            novos[s] = {h, k};
        }
        FSlots.swap(novos);
    }
    const quint64 h = Hash(nome.data(), nome.size());
    size_t s = size_t(h) & (FSlots.size() - 1);
    while (FSlots[s].id >= 0)
        s = (s + 1) & (FSlots.size() - 1);
    FSlots[s] = {h, id};
    return id;
}

// Puts element indice last among the children of pai (none: a root).
void TDocumentoPlano::LigarAoPai(int indice, int pai)
{
    if (pai < 0)
        return;
    Elemento& ep = FElementos[size_t(pai)];
    if (ep.ultimoFilho >= 0)
        FElementos[size_t(ep.ultimoFilho)].proximo = indice;
    else
        ep.primeiroFilho = indice;
    ep.ultimoFilho = indice;
}

// A start tag. "<name>", most of a note's tags, is read here: as C14N writes it, and as libxml2
// does unless the element is empty ("<a></a>" for "<a/>"); any other in LerMarcaComAtributos,
// which also refuses what is not a start tag.
bool TDocumentoPlano::LerMarcaInicial(const char*& saida, const char* fim, Pilha& pilha)
{
    // Runs for nearly every element: what it needs is kept in locals, the members (which a
    // byte's store could alias) read once, and places are offsets in the text, as the elements
    // keep them. The open element's last child is kept here, and written to it on the way out
    // and when it is closed.
    const char* const t = FTexto.data();
    const qsizetype tam = fim - t;
    qsizetype i = saida - t;
    const qsizetype parada = FParada ? FParada - t : -1;
    Elemento* els = FElementos.data();
    int prof = pilha.n;
    int pai = prof ? pilha.el[prof - 1] : -1;
    int nsPai = pai >= 0 ? els[pai].ns : 0;
    int anterior = pai >= 0 ? els[pai].ultimoFilho : -1; // the last child of pai so far
    int indice = int(FElementos.size());
    // The depth from which an element goes to the slow path: beyond the one allowed, or the
    // bound given, while no element beyond it is noted.
    int limite = int(kMaxProfundidade);
    if (FExcesso.elemento < 0)
        limite = std::min(limite, FLimiteProfundidade);
    const auto sair = [&] {
        if (pai >= 0)
            els[pai].ultimoFilho = anterior;
        pilha.n = prof;
        saida = t + i;
    };
    if (!(Classe(t[i + 1]) & cNomeInicio)) { // (the caller saw two bytes)
        sair();
        return LerMarcaComAtributos(saida, fim, pilha);
    }
    for (;;) {
        // at '<', followed by a name's first character
        const qsizetype q = PularEm<cNome>(t, i + 2, parada, tam);
        if (q >= tam || t[q] != '>' || prof >= limite) {
            if (q >= tam || t[q] != '>' || prof >= int(kMaxProfundidade)) {
                sair();
                return LerMarcaComAtributos(saida, fim, pilha);
            }
            FExcesso = {indice, false};
            limite = int(kMaxProfundidade);
        }
        const qsizetype n = q - i - 1;
        if (n > 8 && MarcaAssinaturaEm(t + i, fim))
            FMarcaAssinatura = true;
        const qsizetype a = q + 1; // after the start tag
        Elemento& e = FElementos.emplace_back(); // in place: no copy per element
        e.ini = int(i);
        e.fimAbertura = int(a);
        e.nome = int(i + 1);
        e.tamNome = int(n);
        e.pai = pai;
        e.ns = nsPai;
        e.literal = true;
        els = FElementos.data();
        if (anterior >= 0)
            els[anterior].proximo = indice;
        else if (pai >= 0)
            els[pai].primeiroFilho = indice;
        // "<name>text</name>" with plain text, most of a note's elements: closed here.
        const qsizetype r = PularEm<cTexto>(t, a, parada, tam);
        if (r == a && tam - a > 1 && t[a] == '<' && t[a + 1] == '/')
            FFormaEscrita = false; // "<a></a>"
        // "</" and the name and '>' as the start tag's (its name and '>' compared at once)
        const bool curto = n <= kFimCurto && r + 20 <= tam;
        if (curto ? FimDaMarca(t + r, t + i, n)
                  : tam - r > n + 2 && t[r] == '<' && t[r + 1] == '/' && MesmoNome(t + r + 2, t + i + 1, int(n + 1), fim)) {
            e.iniFechamento = int(r);
            e.fim = int(r + n + 3);
            e.textoSimples = true;
            // (a value's first byte, mostly: in this text, a byte up to the space is a blank)
            e.textoSolto = r > a && (uchar(t[a]) > ' ' || !SoEspacos(t + a, t + r));
            anterior = indice++;
            i = r + n + 3;
            // A start tag right after it, its two bytes readable when the end tag was compared
            // at once: straight on.
            if (curto && (pai >= 0) & (t[i] == '<') & bool(Classe(t[i + 1]) & cNomeInicio))
                continue;
        } else {
            if (pai >= 0)
                els[pai].ultimoFilho = indice;
            pilha.el[prof++] = indice;
            pai = indice++;
            anterior = -1;
            i = a;
        }
        // Then a start tag, or end tags, right after it (most of a note's): read here too, as
        // LerDesde would read them, without going back to it.
        for (;;) {
            if (prof == 0 || tam - i < 2 || t[i] != '<') {
                sair();
                return true;
            }
            if (Classe(t[i + 1]) & cNomeInicio)
                break;
            if (t[i + 1] != '/') {
                sair();
                return true;
            }
            Elemento& f = els[pai];
            const qsizetype c = i + 2;
            const qsizetype m = f.tamNome;
            // (a group's name and '>', sixteen bytes readable at both: compared at once)
            if (!(m < 16 && c + 16 <= tam ? MesmosAte16(t + c, t + f.nome, m) & (t[c + m] == '>')
                                          : tam - c > m && t[c + m] == '>' && MesmoNome(t + c, t + f.nome, int(m), fim))) {
                sair();
                return true;
            }
            f.iniFechamento = int(i);
            f.fim = int(c + m + 1);
            if (!f.literal && f.pai >= 0)
                els[f.pai].literal = false;
            f.ultimoFilho = anterior;
            anterior = pai;
            pai = f.pai;
            --prof;
            nsPai = pai >= 0 ? els[pai].ns : 0;
            i = c + m + 1;
        }
    }
}

// A start tag with attributes or white space, or what is no start tag (false).
bool TDocumentoPlano::LerMarcaComAtributos(const char*& p, const char* fim, Pilha& pilha)
{
    const char* const base = FTexto.data();
    if (pilha.size() >= int(kMaxProfundidade))
        return false;
    const char* q = p + 1;
    if (q >= fim || !(Classe(*q) & cNomeInicio))
        return false;
    q = Pular<cNome>(q, FParada, fim);
    if (q - p > 9 && MarcaAssinaturaEm(p, fim))
        FMarcaAssinatura = true;
    const int indice = int(FElementos.size());
    const int pai = pilha.empty() ? -1 : pilha.back();
    const int nsPai = pai < 0 ? 0 : FElementos[size_t(pai)].ns;
    Elemento& e = FElementos.emplace_back(); // in place: no copy per element
    e.ini = int(p - base);
    e.nome = e.ini + 1;
    e.tamNome = int(q - p - 1);
    e.pai = pai;
    e.ns = nsPai;
    // Written as C14N writes it: one space before each attribute, double quotes, the namespace
    // declaration first, the others in name order, only the references C14N writes.
    bool literal = true;
    bool declarou = false;
    bool escrita = true; // as libxml2 writes it (FormaEscrita)
    bool comum = false;  // an attribute other than the declaration seen
    QByteArrayView anterior;
    // Names seen in this tag, for duplicates; left uninitialised (this runs for every element).
    const char* nomes[kMaxAtributos];
    qsizetype tamanhos[kMaxAtributos];
    int nNomes = 0;
    bool vazio = false;
    for (;;) {
        const char* antes = q;
        while (q < fim && EhEspaco(*q))
            ++q;
        if (q >= fim)
            return false;
        if (*q == '>') {
            literal = literal && q == antes;
            escrita = escrita && q == antes && !(fim - q > 2 && q[1] == '<' && q[2] == '/'); // "<a/>"
            ++q;
            break;
        }
        if (*q == '/') {
            if (fim - q < 2 || q[1] != '>')
                return false;
            escrita = escrita && q == antes;
            q += 2;
            vazio = true;
            literal = false; // "<a></a>"
            break;
        }
        literal = literal && q == antes + 1 && *antes == ' ';
        escrita = escrita && q == antes + 1 && *antes == ' ';
        // A name ends at white space, '=', '>' or '/': a prefix or a non-ASCII name stops here.
        if (q == antes || !(Classe(*q) & cNomeInicio))
            return false;
        const char* a = q;
        while (q < fim && (Classe(*q) & cNome))
            ++q;
        const QByteArrayView nome(a, q - a);
        while (q < fim && EhEspaco(*q))
            ++q;
        if (q >= fim || *q != '=')
            return false;
        literal = literal && q == a + nome.size() && fim - q > 1 && q[1] == '"';
        escrita = escrita && q == a + nome.size() && fim - q > 1 && q[1] == '"';
        ++q;
        while (q < fim && EhEspaco(*q))
            ++q;
        if (q >= fim || (*q != '"' && *q != '\''))
            return false;
        const char aspa = *q++;
        const char* v = q;
        for (;;) {
            while (q < fim && (Classe(*q) & cAtributo))
                ++q;
            if (q >= fim)
                return false;
            const unsigned char c = uchar(*q);
            if (c == uchar(aspa))
                break;
            if (c == '"' || c == '\'') {
                ++q;
            } else if (c == '&') {
                unsigned cp;
                const int n = Referencia(q, fim, cp);
                if (!n)
                    return false;
                FNaoAscii = FNaoAscii || cp >= 0x80;
                literal = literal && (q[1] == 'a' ? q[2] == 'm' : q[1] == 'l' || q[1] == 'q'); // &amp; &lt; &quot;
                escrita = false;
                q += n;
            } else if (c == '\t' || c == '\n' || c == '\r') {
                literal = false; // a space in the canonical text
                escrita = false;
                ++q;
            } else if (c >= 0x80) {
                const int n = CaractereUtf8(q, fim);
                if (!n)
                    return false;
                FNaoAscii = true;
                q += n;
            } else {
                return false; // '<' or a control character
            }
        }
        const QByteArrayView valor(v, q - v);
        escrita = escrita && !valor.contains('>');
        ++q;
        if (nNomes == kMaxAtributos)
            return false;
        for (int i = 0; i < nNomes; ++i)
            if (tamanhos[i] == nome.size() && std::memcmp(nomes[i], nome.data(), size_t(nome.size())) == 0)
                return false;
        nomes[nNomes] = nome.data();
        tamanhos[nNomes++] = nome.size();
        if (EhXmlns(nome)) {
            literal = literal && nNomes == 1;
            escrita = escrita && !comum;
            declarou = true;
            QByteArray uri;
            {
                Saida saida(uri);
                Escrever<Modo::Atributo>(valor.data(), valor.data() + valor.size(), saida);
            }
            if (!NamespaceSimples(uri))
                return false;
            const auto it = std::find(FNamespaces.cbegin(), FNamespaces.cend(), uri);
            e.ns = int(it - FNamespaces.cbegin());
            if (it == FNamespaces.cend())
                FNamespaces.push_back(uri);
        } else {
            ++e.atributos;
            comum = true;
            literal = literal && (anterior.isNull() || anterior.compare(nome) < 0);
            anterior = nome;
        }
    }
    // Beyond the bounds (the attributes first, as a pass over the text meets them).
    if (FExcesso.elemento < 0 && nNomes > FLimiteAtributos)
        FExcesso = {indice, true};
    else if (FExcesso.elemento < 0 && int(pilha.size()) >= FLimiteProfundidade)
        FExcesso = {indice, false};
    // A declaration C14N writes is one that changes the namespace.
    e.literal = literal && declarou == (e.ns != nsPai);
    FFormaEscrita = FFormaEscrita && escrita;
    e.fimAbertura = int(q - base);
    if (vazio)
        e.iniFechamento = e.fim = e.fimAbertura;
    if (pai >= 0) {
        LigarAoPai(indice, pai);
        if (vazio)
            FElementos[size_t(pai)].literal = false;
    }
    if (!vazio)
        pilha.push_back(indice);
    p = q;
    return true;
}

TDocumentoPlano::TDocumentoPlano() = default;
TDocumentoPlano::~TDocumentoPlano() = default;

TIndiceLeitura& TDocumentoPlano::IndiceParaEscrever() const
{
    if (!FIndice)
        FIndice = std::make_unique<TIndiceLeitura>();
    FEstadoIndice = kSemIndice;
    return *FIndice;
}

bool TDocumentoPlano::Ler(QByteArrayView texto)
{
    FTexto = texto;
    FEstadoIndice = kSemIndice;
    FElementos.clear();
    FNamespaces.assign(1, QByteArray());
    FMarcaAssinatura = false;
    FComentarios = false;
    FFormaEscrita = true;
    FCompleto = false;
    FNaoAscii = false;
    FNomesConhecidos = nullptr;
    FExcesso = Excesso();
    if (texto.isEmpty() || texto.size() > kMaxTexto)
        return false;
    const char* const base = texto.data();
    const char* p = base;
    const char* const fim = base + texto.size();
    if (fim - p >= 5 && std::memcmp(p, "<?xml", 5) == 0 && !LerDeclaracao(p, fim))
        return false;
    AcharParada();
    FElementos.reserve(size_t(texto.size() / 16 + 8)); // a note has an element every 20 bytes or so
    Pilha pilha;
    FCompleto = LerDesde(p, pilha, false);
    return FCompleto;
}

bool TDocumentoPlano::Continuar(QByteArrayView texto, qsizetype de)
{
    if (!FCompleto || FElementos.empty())
        return false;
    FCompleto = false;
    FEstadoIndice = kSemIndice;
    Elemento& raiz = FElementos.front();
    // The root's end tag at de, written "</name>", and nothing but line feeds after it: none of
    // these bytes changed anything but the root's end, undone here. A root without content is
    // left out: its start tag looked at the end tag right after it.
    if (raiz.iniFechamento != de || raiz.fim != de + 3 + raiz.tamNome || raiz.fimAbertura >= de
        || texto.size() < de || texto.size() > kMaxTexto)
        return false;
    for (const char* c = FTexto.data() + raiz.fim; c < FTexto.data() + FTexto.size(); ++c)
        if (*c != '\n')
            return false;
    if (texto.data() != FTexto.data() && std::memcmp(texto.data(), FTexto.data(), size_t(de)) != 0)
        return false;
    FTexto = texto;
    AcharParada();
    raiz.iniFechamento = raiz.fim = 0;
    Pilha pilha;
    pilha.push_back(0);
    FCompleto = LerDesde(texto.data() + de, pilha, true);
    return FCompleto;
}

void TDocumentoPlano::AcharParada()
{
    FParada = nullptr;
    for (const char* c = FTexto.data() + FTexto.size(); c-- > FTexto.data();)
        if (!(Classe(*c) & (cTexto | cNome))) {
            FParada = c;
            return;
        }
}

bool TDocumentoPlano::LerDesde(const char* p, Pilha& pilha, bool raizLida)
{
    const char* const base = FTexto.data();
    const char* const fim = base + FTexto.size();
    while (p < fim) {
        if (pilha.empty()) { // before and after the root: white space and comments
            if (EhEspaco(*p)) {
                FFormaEscrita = FFormaEscrita && *p == '\n';
                ++p;
                continue;
            }
            if (*p != '<' || fim - p < 2)
                return false;
            if (p[1] == '!') {
                FFormaEscrita = false;
                FComentarios = true;
                FNaoAscii = true; // (not looked at inside comments)
                if (!PularComentario(p, fim, FMarcaAssinatura))
                    return false;
                continue;
            }
            if (raizLida || p[1] == '?' || p[1] == '/' || !LerMarcaInicial(p, fim, pilha))
                return false;
            raizLida = true;
            continue;
        }
        const char* corrido = p;
        p = Pular<cTexto>(p, FParada, fim);
        if (p > corrido && !FElementos[size_t(pilha.back())].textoSolto && !SoEspacos(corrido, p))
            FElementos[size_t(pilha.back())].textoSolto = true;
        if (p >= fim)
            return false; // elements left open
        const unsigned char c = uchar(*p);
        // anything but a tag, or a CR, is a byte other than a blank
        if (c != '<' ? c != '\r' : p + 1 < fim && p[1] == '!')
            FElementos[size_t(pilha.back())].textoSolto = true;
        if (c == '<') {
            if (fim - p < 2)
                return false;
            if (p[1] == '/') {
                Elemento& e = FElementos[size_t(pilha.back())];
                const char* q = p + 2;
                if (fim - q < e.tamNome || !MesmoNome(q, base + e.nome, e.tamNome, fim))
                    return false;
                q += e.tamNome;
                const char* nomeFim = q;
                while (q < fim && EhEspaco(*q))
                    ++q;
                if (q >= fim || *q != '>')
                    return false;
                e.iniFechamento = int(p - base);
                e.fim = int(q + 1 - base);
                e.literal = e.literal && q == nomeFim;
                FFormaEscrita = FFormaEscrita && q == nomeFim;
                if (!e.literal && e.pai >= 0)
                    FElementos[size_t(e.pai)].literal = false;
                pilha.pop_back();
                p = q + 1;
            } else if (p[1] == '!') {
                FComentarios = true;
                FNaoAscii = true; // (not looked at inside comments)
                if (!PularComentario(p, fim, FMarcaAssinatura))
                    return false; // CDATA too
                FElementos[size_t(pilha.back())].literal = false;
            } else if (p[1] == '?' || !LerMarcaInicial(p, fim, pilha)) {
                return false;
            }
        } else if (c == '&') {
            unsigned cp;
            const int n = Referencia(p, fim, cp);
            if (!n)
                return false;
            FNaoAscii = FNaoAscii || cp >= 0x80;
            if (!(p[1] == 'a' ? p[2] == 'm' : p[1] == 'l' || p[1] == 'g')) { // C14N and libxml2 write &amp; &lt; &gt;
                FElementos[size_t(pilha.back())].literal = false;
                FFormaEscrita = false;
            }
            p += n;
        } else if (c == '>' || c == '\r') { // "&gt;", a line feed
            FElementos[size_t(pilha.back())].literal = false;
            FFormaEscrita = false;
            ++p;
        } else if (c == ']') {
            if (fim - p >= 3 && p[1] == ']' && p[2] == '>')
                return false;
            ++p;
        } else if (c >= 0x80) {
            const int n = CaractereUtf8(p, fim);
            if (!n)
                return false;
            FNaoAscii = true;
            p += n;
        } else {
            return false; // a control character
        }
    }
    return raizLida && pilha.empty();
}

QByteArrayView TDocumentoPlano::Nome(int e) const
{
    const Elemento& el = FElementos[size_t(e)];
    return QByteArrayView(FTexto.data() + el.nome, el.tamNome);
}

QByteArrayView TDocumentoPlano::Namespace(int e) const { return FNamespaces[size_t(FElementos[size_t(e)].ns)]; }

bool TDocumentoPlano::Atributo(int e, QByteArrayView nome, QByteArray& valor) const
{
    const Elemento& el = FElementos[size_t(e)];
    bool achado = false;
    if (EhXmlns(nome))
        return false;
    ParaCadaAtributo(FTexto.data() + el.nome + el.tamNome, [&](QByteArrayView n, QByteArrayView v) {
        if (!achado && n == nome) {
            valor.clear();
            Saida saida(valor);
            Escrever<Modo::Atributo>(v.data(), v.data() + v.size(), saida);
            achado = true;
        }
    });
    return achado;
}

void TDocumentoPlano::Atributos(int e, VisitaAtributo visita, void* ctx) const
{
    const Elemento& el = FElementos[size_t(e)];
    QByteArray valor; // one buffer for the values that hold a reference or white space to turn
    ParaCadaAtributo(FTexto.data() + el.nome + el.tamNome, [&](QByteArrayView n, QByteArrayView v) {
        if (EhXmlns(n))
            return;
        // Most values are their own decoded text: handed on as they are written.
        bool igual = true;
        for (const char c : v)
            igual = igual && c != '&' && c != '\t' && c != '\n' && c != '\r';
        if (igual) {
            visita(ctx, n, v);
            return;
        }
        valor.resize(0);
        {
            Saida saida(valor);
            Escrever<Modo::Atributo>(v.data(), v.data() + v.size(), saida);
        }
        visita(ctx, n, valor);
    });
}

QByteArray TDocumentoPlano::Texto(int e) const
{
    const Elemento& el = FElementos[size_t(e)];
    QByteArray r;
    {
        Saida saida(r);
        Escrever<Modo::Texto>(FTexto.data() + el.fimAbertura, FTexto.data() + el.iniFechamento, saida);
    }
    return r;
}

namespace {

void EscreverConteudo(const TDocumentoPlano& d, int e, int excluida, Saida& out);

// Writes the element; nsSaida is the default namespace the output above it declares.
void EscreverElemento(const TDocumentoPlano& d, int e, int excluida, int nsSaida, Saida& out)
{
    const auto& els = d.Elementos();
    const TDocumentoPlano::Elemento& el = els[size_t(e)];
    const char* t = d.Bytes().data();
    const int nsPai = el.pai >= 0 ? els[size_t(el.pai)].ns : 0;
    const bool contemExcluida = excluida >= 0 && els[size_t(excluida)].ini >= el.ini && els[size_t(excluida)].ini < el.fim;
    if (el.literal && nsSaida == nsPai && !contemExcluida) {
        out.appendLongo(t + el.ini, el.fim - el.ini);
        return;
    }
    const QByteArrayView nome(t + el.nome, el.tamNome);
    if (el.literal && el.ns == nsPai && !contemExcluida) {
        // Written as C14N writes it but for the namespace it inherits, which the output above it
        // does not declare (the signed element of a note): that declaration after the name, and
        // the rest straight from the text.
        const char* aposNome = t + el.nome + el.tamNome;
        out.append('<').append(nome).append(" xmlns=\"").append(d.Namespace(e)).append('"');
        out.appendLongo(aposNome, t + el.fim - aposNome);
        return;
    }
    out.append('<').append(nome);
    if (el.ns != nsSaida) // each namespace is listed once: another index is another URI
        out.append(" xmlns=\"").append(d.Namespace(e)).append('"');
    if (el.atributos > 0) {
        // In name order (no attribute has a namespace); a few per element.
        struct Par {
            QByteArrayView nome, valor;
        };
        union Pares { // left uninitialised: this runs for every element
            Pares() {}
            Par p[kMaxAtributos];
        } pares;
        Par* atrs = pares.p;
        int n = 0;
        ParaCadaAtributo(t + el.nome + el.tamNome, [&](QByteArrayView nm, QByteArrayView v) {
            if (!EhXmlns(nm))
                new (&atrs[n++]) Par{nm, v};
        });
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && atrs[j].nome.compare(atrs[j - 1].nome) < 0; --j)
                std::swap(atrs[j], atrs[j - 1]);
        for (int i = 0; i < n; ++i) {
            out.append(' ').append(atrs[i].nome).append("=\"");
            Escrever<Modo::AtributoCanonico>(atrs[i].valor.data(), atrs[i].valor.data() + atrs[i].valor.size(), out);
            out.append('"');
        }
    }
    out.append('>');
    EscreverConteudo(d, e, excluida, out);
    out.append("</").append(nome).append('>');
}

void EscreverConteudo(const TDocumentoPlano& d, int e, int excluida, Saida& out)
{
    const auto& els = d.Elementos();
    const TDocumentoPlano::Elemento& el = els[size_t(e)];
    const char* t = d.Bytes().data();
    int cursor = el.fimAbertura;
    for (int c = el.primeiroFilho; c >= 0; c = els[size_t(c)].proximo) {
        const TDocumentoPlano::Elemento& filho = els[size_t(c)];
        Escrever<Modo::TextoCanonico>(t + cursor, t + filho.ini, out);
        if (c != excluida)
            EscreverElemento(d, c, excluida, el.ns, out);
        cursor = filho.fim;
    }
    Escrever<Modo::TextoCanonico>(t + cursor, t + el.iniFechamento, out);
}

} // namespace

void TDocumentoPlano::Canonico(int apice, int excluida, QByteArray& out) const
{
    if (apice == excluida)
        return;
    Saida saida(out);
    EscreverElemento(*this, apice, excluida, 0, saida);
}

void TDocumentoPlano::ConteudoCanonico(int e, QByteArray& out) const
{
    Saida saida(out);
    EscreverConteudo(*this, e, -1, saida);
}

void TDocumentoPlano::Canonico(int apice, int excluida, Entrega entrega, void* ctx) const
{
    if (apice == excluida)
        return;
    QByteArray bloco;
    Saida saida(bloco, entrega, ctx);
    EscreverElemento(*this, apice, excluida, 0, saida);
}

} // namespace vorq
