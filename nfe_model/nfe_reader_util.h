#pragma once
// Reading kinds shared by the NF-e reader files (internal).
#include <QDateTime>
#include <QString>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "fiscal_toolkit/xml/leitor.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_enums.h"

namespace nfer {

// A code's text (as a field search gives it) handed to its converter, which only compares it:
// in place, without a copy, when it holds no entity to decode.
template <class F>
auto CodigoDe(QStringView v, F conv)
{
    bool ok = false;
    for (const QChar c : v) // codes are a few characters: no call to search them
        if (c == u'&')
            return conv(ok, vorq::TLeitorIndexado::ValorStr(v));
    const QStringView a = vorq::TLeitorIndexado::Aparado(v);
    return conv(ok, QString::fromRawData(a.data(), a.size()));
}

// The ways a document is read, with one set of calls: the reading code is written once for
// all of them. LeitorTexto scans texts with TLeitor (any document); LeitorIndice looks things up
// in the element index of a document TLeitorIndexado accepted, and LeitorPlano in the door's
// own reading of a signed document, with the same results.
struct LeitorTexto {
    vorq::TLeitor& L;
    using TGrupo = QString;
    bool Extrai(int nivel, const QString& tag, int item = 1) { return !L.rExtrai(nivel, tag, QString(), item).isEmpty(); }
    TGrupo Grupo() const { return L.Grupo; }
    void SetGrupo(const TGrupo& g) { L.Grupo = g; }
    void GrupoDoArquivo() { L.Grupo = L.Arquivo; }
    QString Atributo(const QString& a) { return L.rAtributo(a).toString(); }
    QString CNPJCPF() { return L.rCampoCNPJCPF(); }
    QString Str(const QString& tag) { return L.rCampo(tcStr, tag).toString(); }
    QString Esp(const QString& tag) { return L.rCampo(tcEsp, tag).toString(); }
    qlonglong Int(const QString& tag) { return L.rCampo(tcInt, tag).toLongLong(); }
    double Dec(const QString& tag) { return L.rCampo(tcDe2, tag).toDouble(); }
    // A decimal element's text as found (trimmed, not decoded), valid until the next call.
    QString FDecimal;
    QStringView Decimal(const QString& tag)
    {
        FDecimal = L.rCampo(tcEsp, tag).toString();
        return FDecimal;
    }
    QStringView Decimal(const char* tag, QString& nome)
    {
        nome.resize(0);
        nome += QLatin1StringView(tag);
        return Decimal(nome);
    }
    QVariant Variant(TdcTipoCampo tipo, const QString& tag) { return L.rCampo(tipo, tag); }
    template <class F>
    auto Codigo(const QString& tag, F conv)
    {
        bool ok = false;
        return conv(ok, Str(tag));
    }
};

struct LeitorIndice {
    using X = vorq::TLeitorIndexado;
    X& L;
    using TGrupo = X::TGrupo;
    // The reading code names elements with literals: their ids are remembered by address.
    // A name in a buffer of its own is looked up each time.
    int Id(const QString& tag) const
    {
        return const_cast<QString&>(tag).data_ptr().d_ptr() == nullptr ? L.IdFixo(QStringView(tag)) : L.IdDoNome(tag);
    }
    bool Extrai(int nivel, const QString& tag, int item = 1) { return L.ExtraiId(nivel, Id(tag), tag, item) != X::kNenhum; }
    TGrupo Grupo() const { return L.Grupo(); }
    void SetGrupo(TGrupo g) { L.SetGrupo(g); }
    void GrupoDoArquivo() { L.SetGrupo(X::kTexto); }
    QString Atributo(const QString& a) { return L.Atributo(a); }
    QString CNPJCPF() { return L.CampoCNPJCPF(); }
    QString Str(const QString& tag) { return X::ValorStr(L.CampoPorId(Id(tag))); }
    QString Esp(const QString& tag) { return L.CampoPorId(Id(tag)).toString(); }
    qlonglong Int(const QString& tag) { return X::ValorInt(L.CampoPorId(Id(tag)), tag); }
    double Dec(const QString& tag) { return X::ValorDouble(L.CampoPorId(Id(tag)), tag); }
    // The element's text in place: the indexed text outlives the reading.
    QStringView Decimal(const QString& tag) { return L.CampoPorId(Id(tag)); }
    QStringView Decimal(const char* tag, QString&) { return L.CampoPorId(L.IdFixo(tag)); }
    QVariant Variant(TdcTipoCampo tipo, const QString& tag) { return L.CampoVariant(tipo, tag); }
    // A code is only compared by the converter: handed over in place, without a copy, when
    // it holds no entity to decode.
    template <class F>
    auto Codigo(const QString& tag, F conv)
    {
        return CodigoDe(L.CampoPorId(Id(tag)), conv);
    }
};

// The door's reading of a document (vorq::TDocumentoPlano) set up for LeitorIndice's look-ups,
// with its answers: the group searches by level and item, fields by name without case, attribute
// searches, each as LeitorIndice gives it on the document's canonical text. Montar takes only
// readings on which that holds (the forms TLeitorIndexado and the reader's items take); the
// canonical text itself is searched only for attributes, which the text's way finds by text.
//
// Names go by number. The door's walk numbered every element it found in the layout by its
// name's number among the layout's names (vorq::leiaute::NomesDoLeiaute), and the reader's names
// are literals, each numbered once for good: a field is looked up by numbers alone. Numbers are
// of the name without letter case (the field search's), with the spelling's own number beside
// it (the group search's). A name outside the layout's (an element the door kept unread, a name
// only a reader asks for) is numbered per document, after the layout's.
class IndicePlano {
public:
    using TGrupo = int;
    static constexpr TGrupo kTexto = -1;
    static constexpr TGrupo kNenhum = -2;

    // False when the reading holds a form the text's way could read otherwise.
    bool Montar(const vorq::TDocumentoPlano& plano, const QByteArray& canonico);
    // Lets go of the document; whether it is worth keeping for another one.
    bool Soltar();
    // The items the reader reads (det elements), in order.
    const std::vector<int>& Itens() const { return FItens; }

    // The number (without letter case) of a name in this document; -1 when no element has it.
    // A literal (no buffer of its own) is remembered by its address.
    int Id(const QString& tag) const
    {
        if (const_cast<QString&>(tag).data_ptr().d_ptr() != nullptr)
            return IdDoTexto(reinterpret_cast<const char16_t*>(tag.constData()), tag.size());
        return IdFixo(tag.constData(), tag.size());
    }
    int Id(const char* tag) const { return IdFixo(tag, -1); }
    // TLeitorIndexado::ExtraiId: the item-th element of the name, written exactly so, in the
    // group of level nivel - 1.
    TGrupo Extrai(int nivel, int id, QStringView tag, int item);
    void DefinirNivel(int nivel, TGrupo g)
    {
        FNivel[nivel] = g;
        FGrupo = g;
    }
    TGrupo Grupo() const { return FGrupo; }
    void SetGrupo(TGrupo g) { FGrupo = g; }
    // TLeitorIndexado::CampoPorId: the content of the first element of the name without
    // attributes in the group, as the canonical text has it, without blanks at its ends; empty
    // when absent. Valid until the next call.
    QStringView Campo(int id)
    {
        if (FGrupo == kNenhum || id < 0)
            return {};
        const int de = FGrupo == kTexto ? 0 : FGrupo;
        const int ate = FGrupo == kTexto ? int(FEl.size()) : FEl[size_t(FGrupo)].ultimo;
        const qint32* fim = FPorNome.data() + FInicioNome[size_t(id) + 1];
        for (const qint32* it = Primeiro(id, de); it != fim && *it < ate; ++it)
            if (FEl[size_t(*it)].simples)
                return Conteudo(FEl[size_t(*it)], *it);
        return {};
    }
    QString Atributo(const QString& atributo);
    QString CNPJCPF();

private:
    struct Elemento {
        qint32 nome;     // the name's number without letter case
        qint32 ultimo;   // one past its last descendant
        qint32 conteudo; // where its content starts in the bytes read, and its length
        qint32 tamanho;
        bool simples;    // its start tag is written "<name>" in the canonical text
        bool literal;    // its content is plain ASCII text the canonical text writes as it is
    };
    // A literal's numbers: its spelling's and its name's without case among the layout's names
    // (-1: not one of them; then looked up in each document's own names).
    struct CacheNome {
        const void* chave = nullptr;
        int nome = -1;
        qint32 tamanho = 0;
        bool bytes = false;
    };
    const CacheNome& Literal(const void* literal, qsizetype n, bool bytes) const
    {
        const size_t mascara = FCache.size() - 1;
        for (size_t s = PosCache(literal) & mascara;; s = (s + 1) & mascara) {
            const CacheNome& c = FCache[s];
            if (c.chave == literal)
                return c;
            if (!c.chave)
                return NovoLiteral(literal, n, bytes);
        }
    }
    int IdFixo(const void* literal, qsizetype n) const
    {
        const CacheNome& c = Literal(literal, n, n < 0);
        if (c.nome >= 0)
            return FPresente[size_t(c.nome)] ? c.nome : -1;
        if (FOutrosNomes.empty())
            return -1;
        return c.bytes ? IdDoTexto(static_cast<const char*>(literal), c.tamanho)
                       : IdDoTexto(static_cast<const char16_t*>(literal), c.tamanho);
    }
    const CacheNome& NovoLiteral(const void* literal, qsizetype n, bool bytes) const;
    // A name's number in this document, from its text (a name not among the layout's: looked up
    // in the document's own).
    template <class C>
    int IdDoTexto(const C* nome, qsizetype n) const;
    // The spelling numbered grafia.
    QByteArrayView Grafia(int grafia) const;
    // The first element of the name at or after de, from where the last search for the name
    // stopped: mostly right there, as reading goes on.
    const qint32* Primeiro(int id, int de) const
    {
        return vorq::TLeitorIndexado::PrimeiroDoNome(FInicioNome, FPorNome, FCursor, id, qint32(de));
    }
    // The element's content as the canonical text writes it: mostly plain ASCII, as it was
    // read, in place in the bytes read widened.
    QStringView Conteudo(const Elemento& el, int e)
    {
        if (el.literal)
            return vorq::TLeitorIndexado::ConteudoDeCampo(QStringView(FLargo.constData() + el.conteudo, el.tamanho));
        return ConteudoLongo(e);
    }
    QStringView ConteudoLongo(int e);
    bool MontarNomes();
    bool MontarItens();
    bool CaixaMantemPosicoes() const;
    // The numbers of an element's name outside the layout's, made for this document.
    std::pair<int, int> NumerarOutro(QByteArrayView nome);

    const vorq::TDocumentoPlano* FPlanoLido = nullptr;
    QByteArray FCanonico;
    std::vector<Elemento> FEl;
    std::vector<qint32> FGrafia;        // per element: its spelling's number
    int FGlobais = 0;                   // the layout's names: numbers below it are theirs
    // Per name without case (the layout's first, then this document's own): whether an element
    // has it; the spelling first met; whether the text writes it in more than one letter case (a
    // field pIS beside a group PIS), its groups then found by their exact spelling.
    std::vector<char> FPresente;
    std::vector<qint32> FPrimeiraGrafia;
    std::vector<char> FVarias;
    std::vector<qint32> FPresentes;     // the names met, in the order first met
    // This document's own names: spellings (after the layout's) and names without case.
    std::vector<QByteArrayView> FOutrasGrafias;
    std::vector<qint32> FOutrasGrafiasNome; // per own spelling: its name without case
    std::vector<QByteArray> FOutrosNomes;   // own names without case, in capitals
    std::vector<qint32> FInicioNome, FPorNome; // elements by name, in order
    mutable std::vector<qint32> FCursor; // per name: where its last search stopped
    std::vector<int> FItens;
    TGrupo FNivel[10] = {};
    TGrupo FGrupo = kTexto;
    mutable std::vector<CacheNome> FCache = std::vector<CacheNome>(1024);
    mutable size_t FNoCache = 0;
    static size_t PosCache(const void* chave)
    {
        return size_t((quint64(quintptr(chave)) * 0x9E3779B97F4A7C15ull) >> 40);
    }

    QString FLargo;    // the bytes read, each widened to a character (UTF-16 of ASCII)
    QString FValor;    // the last field's text when it is not plain ASCII
    QByteArray FBytes; // its canonical bytes when they are not the read ones
};

// LeitorIndice's calls answered by the door's reading (IndicePlano).
struct LeitorPlano {
    using X = vorq::TLeitorIndexado;
    IndicePlano& L;
    using TGrupo = IndicePlano::TGrupo;
    bool Extrai(int nivel, const QString& tag, int item = 1) { return L.Extrai(nivel, L.Id(tag), tag, item) != IndicePlano::kNenhum; }
    TGrupo Grupo() const { return L.Grupo(); }
    void SetGrupo(TGrupo g) { L.SetGrupo(g); }
    void GrupoDoArquivo() { L.SetGrupo(IndicePlano::kTexto); }
    QString Atributo(const QString& a) { return L.Atributo(a); }
    QString CNPJCPF() { return L.CNPJCPF(); }
    QString Str(const QString& tag) { return X::ValorStr(L.Campo(L.Id(tag))); }
    QString Esp(const QString& tag) { return L.Campo(L.Id(tag)).toString(); }
    qlonglong Int(const QString& tag) { return X::ValorInt(L.Campo(L.Id(tag)), tag); }
    double Dec(const QString& tag) { return X::ValorDouble(L.Campo(L.Id(tag)), tag); }
    // Valid until the next call.
    QStringView Decimal(const QString& tag) { return L.Campo(L.Id(tag)); }
    QStringView Decimal(const char* tag, QString&) { return L.Campo(L.Id(tag)); }
    QVariant Variant(TdcTipoCampo tipo, const QString& tag)
    {
        return vorq::TLeitor::ConverterCampo(tipo, tag, L.Campo(L.Id(tag)).toString());
    }
    template <class F>
    auto Codigo(const QString& tag, F conv)
    {
        return CodigoDe(L.Campo(L.Id(tag)), conv);
    }
};

template <class R>
QString S(R& L, const QString& tag)
{
    return L.Str(tag);
}
template <class R>
QString E(R& L, const QString& tag)
{
    return L.Esp(tag);
}
template <class R>
int I(R& L, const QString& tag)
{
    const qlonglong v = L.Int(tag);
    return (v > 2147483647LL || v < -2147483648LL) ? 0 : int(v);
}
// A decimal element as read: for a Double field the number (as TLeitor's tcDe2 gives it), for a
// money field (Currency) the four-place amount read from its digits, never through a binary
// fraction.
// A text out of the layouts' form for a number raises, naming the element.
struct DecimalLido {
    QStringView texto; // the reader's, used at once
    QAnyStringView campo; // the element's name
    operator double() const { return vorq::TLeitorIndexado::ValorDouble(texto, campo); }
    operator Currency() const { return vorq::TLeitorIndexado::ValorMoeda(texto, campo); }
};
template <class R>
DecimalLido D(R& L, const QString& tag)
{
    return {L.Decimal(tag), tag};
}
template <class R>
QDateTime Dt(R& L, const QString& tag)
{
    const QVariant v = L.Variant(tcDat, tag);
    return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : QDateTime();
}
template <class R>
QDateTime DH(R& L, const QString& tag)
{
    const QVariant v = L.Variant(tcDatHor, tag);
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
}
template <class R>
QDateTime H(R& L, const QString& tag)
{
    const QVariant v = L.Variant(tcHor, tag);
    return v.typeId() == QMetaType::QTime ? QDateTime(QDate(1899, 12, 30), v.toTime()) : QDateTime();
}
// Decimal elements of one group into their fields (Double or Currency), one row per element.
struct CampoDecimal {
    CampoDecimal(const char* t, double* c) : tag(t), campo(c) {}
    CampoDecimal(const char* t, Currency* m) : tag(t), moeda(m) {}
    const char* tag;
    double* campo = nullptr;
    Currency* moeda = nullptr;
};
template <class R>
void LerDecimais(R& L, std::initializer_list<CampoDecimal> campos)
{
    QString tag; // one buffer for the list's names, not a new string per field
    for (const CampoDecimal& c : campos) {
        const DecimalLido v{L.Decimal(c.tag, tag), c.tag};
        if (c.moeda)
            *c.moeda = v;
        else
            *c.campo = v;
    }
}
// code X: the converter's fallback for a code outside its table, silently.
template <class R, class F>
auto C(R& L, const QString& tag, F conv)
{
    return L.Codigo(tag, conv);
}
// A whole number's decimal text (as QString::number gives it) handed to conv without a copy.
template <class F>
auto ConverterInteiro(qint64 n, F conv)
{
    char16_t b[24];
    char c[24];
    const qsizetype t = std::to_chars(c, c + sizeof(c), n).ptr - c;
    for (qsizetype i = 0; i < t; ++i)
        b[i] = char16_t(c[i]);
    bool ok = false;
    return conv(ok, QString::fromRawData(reinterpret_cast<const QChar*>(b), t));
}
template <class R, class F>
auto CI(R& L, const QString& tag, F conv)
{
    return ConverterInteiro(I(L, tag), conv);
}
template <class R, class F>
auto CD(R& L, const QString& tag, F conv)
{
    const double v = L.Dec(tag);
    // A whole number below 10^15 prints the same without the general double formatting.
    if (v > -1e15 && v < 1e15 && v == double(qint64(v)) && !(v == 0 && std::signbit(v)))
        return ConverterInteiro(qint64(v), conv);
    bool ok = false;
    return conv(ok, QString::number(v, 'g', 15));
}
// Integer from a text value; a non-number is an error naming the element.
int InteiroObrigatorio(const QString& valor, const QString& campo);

} // namespace nfer
