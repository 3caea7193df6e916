#pragma once
// The fiscal documents' plain form read straight from their bytes, for signing and checking
// signatures without a libxml2 tree: UTF-8, an optional UTF-8 declaration, no DOCTYPE, CDATA or
// processing instructions, names without prefixes, at most a default namespace declaration per
// element, comments anywhere. One pass checks the text is well-formed and keeps each element's
// place in it; the canonical text (C14N 1.0, inclusive, without comments) of any element is then
// written from those places. A text outside that form, or not well-formed, is refused: the
// caller goes the libxml2 way, which reports it as before.
#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace vorq {

class TIndiceLeitura;

// Whether the n bytes (at least one) at x and y are the same, eight at a time: each has eight
// bytes readable from it (the text goes on past them).
inline bool MesmosBytes(const char* x, const char* y, int n)
{
    if (n < 8) // (the first n bytes of each, as the low ones of a little-endian word)
        return ((qFromLittleEndian<quint64>(x) ^ qFromLittleEndian<quint64>(y)) << (8 * (8 - n))) == 0;
    for (int i = 0; i + 8 <= n; i += 8)
        if (qFromLittleEndian<quint64>(x + i) != qFromLittleEndian<quint64>(y + i))
            return false;
    return qFromLittleEndian<quint64>(x + n - 8) == qFromLittleEndian<quint64>(y + n - 8);
}

// Element names known before a text is read, each with a number (the layout of the fiscal
// documents gives them): a reading that has them numbers each element by its name as it reads it,
// so the checks and readers after it compare numbers, never names.
class TNomesConhecidos {
public:
    // The name's number, the same for a name given again.
    int Adicionar(QByteArrayView nome);
    // The number of the name spelt exactly so, -1 when it is not known.
    int Numero(const char* p, qsizetype n) const
    {
        const quint64 h = Hash(p, n);
        const size_t mascara = FSlots.size() - 1;
        for (size_t s = size_t(h) & mascara; FSlots[s].id >= 0; s = (s + 1) & mascara) {
            const Slot& x = FSlots[s];
            if (x.hash == h && Iguais(FBytes.constData() + FNomes[size_t(x.id)].first, p, n))
                return x.id;
        }
        return -1;
    }
    int Numero(QByteArrayView nome) const { return Numero(nome.data(), nome.size()); }
    QByteArrayView Nome(int id) const
    {
        return QByteArrayView(FBytes.constData() + FNomes[size_t(id)].first, FNomes[size_t(id)].second);
    }
    int Quantos() const { return int(FNomes.size()); }

private:
    // From the length and up to eight bytes at each end (names are short; the comparison settles
    // the rest).
    static quint64 Hash(const char* p, qsizetype n)
    {
        quint64 a = 0, b = 0;
        if (n >= 8) {
            std::memcpy(&a, p, 8);
            std::memcpy(&b, p + n - 8, 8);
        } else {
            for (qsizetype i = 0; i < n; ++i)
                a |= quint64(uchar(p[i])) << (8 * i);
        }
        quint64 h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ quint64(n);
        return h ^ (h >> 29);
    }
    // The text's name (n bytes at p) equals the kept one, whose length is n when hashes agree
    // on the length: looked at eight bytes at a time.
    bool Iguais(const char* kept, const char* p, qsizetype n) const;
    struct Slot {
        quint64 hash = 0;
        int id = -1;
    };
    std::vector<Slot> FSlots = std::vector<Slot>(16);
    std::vector<std::pair<int, int>> FNomes; // per number: where its bytes are in FBytes, length
    QByteArray FBytes;
};

class TDocumentoPlano {
public:
    TDocumentoPlano();
    ~TDocumentoPlano();
    TDocumentoPlano(const TDocumentoPlano&) = delete;
    TDocumentoPlano& operator=(const TDocumentoPlano&) = delete;

    struct Elemento {
        int ini = 0;           // '<' of the start tag
        int fimAbertura = 0;   // after the start tag
        int iniFechamento = 0; // '<' of the end tag (fimAbertura for "<a/>")
        int fim = 0;           // after the end tag
        int nome = 0, tamNome = 0;
        int pai = -1, primeiroFilho = -1, ultimoFilho = -1, proximo = -1;
        int ns = 0;        // default namespace in force, index in the namespace list ("" first)
        int atributos = 0; // namespace declarations apart
        // The element's bytes are already its canonical text (under a parent written with its
        // own namespace): tags, attributes and text as C14N writes them, no comment inside.
        bool literal = false;
        // It holds text only, of printable ASCII, tabs and line feeds but '<', '&', '>' and ']':
        // text its canonical form writes as it is read (false when not known).
        bool textoSimples = false;
        // What it holds besides its child elements (text, references, comments) has a byte other
        // than a space, TAB, CR or LF: text loose between the elements of a group.
        bool textoSolto = false;
        // The name's number among known names, when whoever checked the reading gave it one
        // (Numerar); -1 otherwise.
        mutable int id = -1;
    };

    // False when the text is outside the plain form or not well-formed. The text must outlive
    // the reading.
    bool Ler(QByteArrayView texto);
    // Bounds the next readings note the first element beyond, in the text's order: more
    // attributes on its tag than atributos (namespace declarations included), or deeper than
    // profundidade (the root is at 1). The reading goes on; Excesso() says where.
    void DefinirLimites(int atributos, int profundidade)
    {
        FLimiteAtributos = atributos;
        FLimiteProfundidade = profundidade;
    }
    struct Excesso {
        int elemento = -1; // none
        bool atributos = false; // beyond the attributes' bound (else the depth's)
    };
    const Excesso& ForaDosLimites() const { return FExcesso; }
    // Reads texto, whose first de bytes are those of the text read last, which Ler (or this)
    // took and where the root's end tag "</name>" starts at de, with nothing but line feeds
    // after it (a document given a last child, as a signature is added): the elements before
    // de are kept and the reading goes on from there, to the same result as Ler(texto). False
    // when the text read last is not of that kind or texto is not read (then call Ler).
    bool Continuar(QByteArrayView texto, qsizetype de);
    // An element's name numbered in nomes, by a check that found what it is (its place in a
    // layout) and so knows its number without looking the name up.
    void Numerar(int e, int id) const { FElementos[size_t(e)].id = id; }
    // Said once the elements' ids are set as far as they are known: numbers in nomes, -1 for an
    // element left unnumbered (its name may still be one of nomes). Null until then; a new
    // reading starts without.
    void DefinirNumeracao(const TNomesConhecidos* nomes) { FNomesConhecidos = nomes; }
    const TNomesConhecidos* Numeracao() const { return FNomesConhecidos; }
    // The readers' index of this reading (indice_leitura.h), as the door's walk wrote it: null until
    // it is written whole (a new reading starts without); IndiceRecusado when the writing found the
    // index refused. IndiceParaEscrever hands it to the walk, kept from reading to reading;
    // DefinirIndice says how the writing ended.
    const TIndiceLeitura* Indice() const { return FEstadoIndice != kSemIndice ? FIndice.get() : nullptr; }
    bool IndiceRecusado() const { return FEstadoIndice == kIndiceRecusado; }
    TIndiceLeitura& IndiceParaEscrever() const;
    void DefinirIndice(bool feito) const { FEstadoIndice = feito ? kIndiceFeito : kIndiceRecusado; }
    // Whether the text holds a character outside ASCII, or a reference to one (in a value or an
    // attribute; in a comment, whatever it holds).
    bool TemNaoAscii() const { return FNaoAscii; }

    // In document order (the root first); descendants follow their element.
    const std::vector<Elemento>& Elementos() const { return FElementos; }
    // The text read.
    QByteArrayView Bytes() const { return FTexto; }
    QByteArrayView Nome(int e) const;
    QByteArrayView Namespace(int e) const;
    // Whether a '<' of the text (markup or comment) is followed by "signature" in any letter
    // case, as XmlPossuiAssinatura looks for a signature.
    bool MarcaAssinatura() const { return FMarcaAssinatura; }
    bool TemComentarios() const { return FComentarios; }
    // Whether the text after the declaration is as libxml2 writes a document back (line feeds
    // apart, which the signed output drops): double quotes and one space in tags, namespace
    // declarations first, "<a/>" for an empty element, only &amp; &lt; &gt; in text and no
    // reference in attribute values, no CR, nothing but line feeds around the root.
    bool FormaEscrita() const { return FFormaEscrita; }
    // Whether the element holds anything (text and comments included).
    bool TemConteudo(int e) const { return FElementos[size_t(e)].iniFechamento > FElementos[size_t(e)].fimAbertura; }
    // The attribute's value as a parser gives it (references decoded, white space made spaces);
    // false when the element has no such attribute.
    bool Atributo(int e, QByteArrayView nome, QByteArray& valor) const;
    // Each attribute of the element (namespace declarations apart), in the order written, handed
    // to visita with its name and its value as Atributo gives it (bytes valid during the call only).
    using VisitaAtributo = void (*)(void* ctx, QByteArrayView nome, QByteArrayView valor);
    void Atributos(int e, VisitaAtributo visita, void* ctx) const;
    // The text of an element without child elements (references decoded, comments skipped).
    QByteArray Texto(int e) const;
    // Appends the canonical text of the element, leaving out the subtree of excluida (-1: none).
    void Canonico(int apice, int excluida, QByteArray& out) const;
    // Appends what lies between the element's tags as the canonical text of a document holding
    // it writes it: its text escaped as C14N escapes it, its child elements whole.
    void ConteudoCanonico(int e, QByteArray& out) const;
    // The same text handed to entrega in pieces, in order, for a digest: not built whole, and
    // the long runs the text already holds as they are written come straight from it.
    using Entrega = void (*)(void* ctx, const char* p, qsizetype n);
    void Canonico(int apice, int excluida, Entrega entrega, void* ctx) const;

private:
    QByteArrayView FTexto;
    std::vector<Elemento> FElementos;
    std::vector<QByteArray> FNamespaces; // each once, "" first
    bool FMarcaAssinatura = false;
    bool FComentarios = false;
    bool FFormaEscrita = false;
    bool FCompleto = false; // the last reading took the text
    bool FNaoAscii = false;
    const TNomesConhecidos* FNomesConhecidos = nullptr;
    enum : char { kSemIndice, kIndiceFeito, kIndiceRecusado };
    mutable std::unique_ptr<TIndiceLeitura> FIndice;
    mutable char FEstadoIndice = kSemIndice;
    int FLimiteAtributos = 1 << 30, FLimiteProfundidade = 1 << 30;
    Excesso FExcesso;
    // The text's last byte that ends both a name and a run of text ('<', '>' ...): a scan of
    // either that starts at or before it stops by it, so needs no bound (null: none).
    const char* FParada = nullptr;
    void AcharParada();

    struct Pilha;
    bool LerDesde(const char* p, Pilha& pilha, bool raizLida);
    bool LerMarcaInicial(const char*& saida, const char* fim, Pilha& pilha);
    void LigarAoPai(int indice, int pai);
    bool LerMarcaComAtributos(const char*& p, const char* fim, Pilha& pilha);
};

} // namespace vorq
