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

#include <utility>
#include <vector>

namespace vorq {

class TDocumentoPlano {
public:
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
    int FLimiteAtributos = 1 << 30, FLimiteProfundidade = 1 << 30;
    Excesso FExcesso;

    bool LerDesde(const char* p, std::vector<int>& pilha, bool raizLida);
    bool LerMarcaInicial(const char*& p, const char* fim, std::vector<int>& pilha);
    void LigarAoPai(int indice, int pai);
    bool LerMarcaComAtributos(const char*& p, const char* fim, std::vector<int>& pilha);
};

} // namespace vorq
