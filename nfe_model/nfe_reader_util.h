#pragma once
// Reading kinds shared by the NF-e reader files (internal).
#include <QDateTime>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "fiscal_toolkit/security/indice_leitura.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_enums.h"

namespace nfer {

// The number, without letter case, of a name among the layout's names
// (vorq::leiaute::NomesDoLeiaute); -1 when it is not one of them.
int NumeroDoNome(QStringView nome);
// The number of the name spelt exactly so among the layout's names; -1 when it is not one of them.
int NumeroDaGrafia(QStringView nome);

// A name the reader looks for, written once where it is used (ZEL_NOME): its text, and its number
// among the layout's names, found once for good, so that a reading by numbers looks nothing up.
struct NomeLido {
    QString texto; // over the literal (no buffer of its own)
    int id;
    int grafia; // its spelling's number among the layout's names (NumeroDaGrafia)
    explicit NomeLido(QStringView literal)
        : texto(QString::fromRawData(literal.data(), literal.size())), id(NumeroDoNome(literal)),
          grafia(NumeroDaGrafia(literal))
    {
    }
    operator const QString&() const { return texto; }
};
using Nome = const NomeLido&;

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
    bool Extrai(int nivel, Nome tag, int item = 1) { return !L.rExtrai(nivel, tag, QString(), item).isEmpty(); }
    TGrupo Grupo() const { return L.Grupo; }
    void SetGrupo(const TGrupo& g) { L.Grupo = g; }
    void GrupoDoArquivo() { L.Grupo = L.Arquivo; }
    QString Atributo(const QString& a) { return L.rAtributo(a).toString(); }
    QString CNPJCPF() { return L.rCampoCNPJCPF(); }
    QString Str(Nome tag) { return L.rCampo(tcStr, tag).toString(); }
    QString Esp(Nome tag) { return L.rCampo(tcEsp, tag).toString(); }
    qlonglong Int(Nome tag) { return L.rCampo(tcInt, tag).toLongLong(); }
    double Dec(Nome tag) { return L.rCampo(tcDe2, tag).toDouble(); }
    // A decimal element's text as found (trimmed, not decoded), valid until the next call.
    QString FDecimal;
    QStringView Decimal(Nome tag)
    {
        FDecimal = L.rCampo(tcEsp, tag).toString();
        return FDecimal;
    }
    QVariant Variant(TdcTipoCampo tipo, Nome tag) { return L.rCampo(tipo, tag); }
    template <class F>
    auto Codigo(Nome tag, F conv)
    {
        bool ok = false;
        return conv(ok, Str(tag));
    }
};

// The index's ids of the reader's names, by each name's number among the layout's names (a
// direct place per name: the same work wherever the program is loaded), for one reading.
struct IdsDaLeitura {
    std::vector<int> id;
    std::vector<quint32> leitura; // per name: the reading its id was found in
    quint32 atual = 0;
    // The thread's.
    static IdsDaLeitura& DaLinha();
    // A new reading's number (each reading its own, nested ones too).
    quint32 Nova()
    {
        if (++atual == 0) {
            std::fill(leitura.begin(), leitura.end(), 0);
            atual = 1;
        }
        return atual;
    }
};

struct LeitorIndice {
    using X = vorq::TLeitorIndexado;
    X& L;
    using TGrupo = X::TGrupo;
    explicit LeitorIndice(X& l) : L(l), FIds(IdsDaLeitura::DaLinha()), FLeitura(FIds.Nova()) {}
    // A name's id in the index: looked up once per reading, then found by the name's number.
    int Id(Nome tag)
    {
        const int n = tag.id;
        if (n >= 0 && size_t(n) < FIds.leitura.size() && FIds.leitura[size_t(n)] == FLeitura)
            return FIds.id[size_t(n)];
        return IdLento(tag);
    }
    bool Extrai(int nivel, Nome tag, int item = 1) { return L.ExtraiId(nivel, Id(tag), tag.texto, item) != X::kNenhum; }
    TGrupo Grupo() const { return L.Grupo(); }
    void SetGrupo(TGrupo g) { L.SetGrupo(g); }
    void GrupoDoArquivo() { L.SetGrupo(X::kTexto); }
    QString Atributo(const QString& a) { return L.Atributo(a); }
    QString CNPJCPF() { return L.CampoCNPJCPF(); }
    QString Str(Nome tag) { return X::ValorStr(L.CampoPorId(Id(tag))); }
    QString Esp(Nome tag) { return L.CampoPorId(Id(tag)).toString(); }
    qlonglong Int(Nome tag) { return X::ValorInt(L.CampoPorId(Id(tag)), tag.texto); }
    double Dec(Nome tag) { return X::ValorDouble(L.CampoPorId(Id(tag)), tag.texto); }
    // The element's text in place: the indexed text outlives the reading.
    QStringView Decimal(Nome tag) { return L.CampoPorId(Id(tag)); }
    QVariant Variant(TdcTipoCampo tipo, Nome tag)
    {
        return vorq::TLeitor::ConverterCampo(tipo, tag, L.CampoPorId(Id(tag)).toString());
    }
    // A code is only compared by the converter: handed over in place, without a copy, when
    // it holds no entity to decode.
    template <class F>
    auto Codigo(Nome tag, F conv)
    {
        return CodigoDe(L.CampoPorId(Id(tag)), conv);
    }

private:
    int IdLento(Nome tag);
    IdsDaLeitura& FIds;
    quint32 FLeitura;
};

struct CampoLido;

// A field's text kept by a reading to be handed again to the next items whose field holds the
// same bytes, with references taken ahead for the copies it hands out: one atomic add for many
// copies instead of one per copy. Every copy is counted before it exists, so the count never
// falls below its holders; the references not handed out are given back when the text goes.
class TextoDoCampo {
public:
    TextoDoCampo() = default;
    TextoDoCampo(const QString& t) : FTexto(t) {} // (implicit: a list of them reset to a text)
    TextoDoCampo(const TextoDoCampo& o) : FTexto(o.FTexto) {}
    TextoDoCampo(TextoDoCampo&& o) noexcept : FTexto(std::move(o.FTexto)), FReserva(o.FReserva) { o.FReserva = 0; }
    TextoDoCampo& operator=(const TextoDoCampo& o)
    {
        if (this != &o) {
            Devolver();
            FTexto = o.FTexto;
        }
        return *this;
    }
    TextoDoCampo& operator=(TextoDoCampo&& o) noexcept
    {
        if (this != &o) {
            Devolver();
            FTexto = std::move(o.FTexto);
            FReserva = o.FReserva;
            o.FReserva = 0;
        }
        return *this;
    }
    ~TextoDoCampo() { Devolver(); }

    // The text b into destino: the kept one (shared) when it holds the same characters, as the
    // same field of the item before mostly does; else made again and kept.
    void Dar(QLatin1StringView b, QString& destino)
    {
        QString::DataPointer& t = FTexto.data_ptr();
        if (!Igual(b)) {
            Devolver();
            FTexto = QString::fromLatin1(b);
            // (just made, seen by no other thread: counted for its first copy without an atomic add,
            // as a text that changes from item to item, a product's code, is copied once)
            if (QArrayData* d = t.d_ptr())
                d->ref_.storeRelaxed(2);
        } else if (QArrayData* d = t.d_ptr()) {
            if (FReserva == 0) {
                d->ref_.fetchAndAddRelaxed(kLote);
                FReserva = kLote;
            }
            --FReserva; // (the copy below holds one taken ahead)
        }
        destino = QString(QString::DataPointer(t.d_ptr(), t.data(), t.size));
    }

private:
    static constexpr int kLote = 64;
    bool Igual(QLatin1StringView b) const
    {
        if (FTexto.isNull() || FTexto.size() != b.size())
            return false;
        const char16_t* u = reinterpret_cast<const char16_t*>(FTexto.constData());
        for (qsizetype i = 0; i < b.size(); ++i) // (short texts: no call to compare them)
            if (u[i] != char16_t(uchar(b.data()[i])))
                return false;
        return true;
    }
    void Devolver()
    {
        // (the text itself still holds one: the count stays above zero)
        if (FReserva > 0)
            FTexto.data_ptr().d_ptr()->ref_.fetchAndSubRelaxed(FReserva);
        FReserva = 0;
    }
    QString FTexto;
    int FReserva = 0; // references taken ahead, not handed out yet
};

// A list of fields made once (a group's, read item after item) by its names' numbers among the
// layout's names: a group is read by walking its elements once, each one's field found by its
// name's number, at a cost that follows the elements the group holds, not the list's length.
struct CamposPorNome {
    std::vector<qint16> campo;    // per name's number (NomeLido::id): its field; -1 none
    std::vector<qint16> zeraveis; // the fields an absent one resets (texts, numbers, amounts), in order
    std::vector<qint16> sempre;   // those read even when absent (codes, dates), in order
    int lidos = 0;                // the fields read (with a place)
    // Its own number among such lists (for what a reading keeps of it); -1 when it is read field
    // by field: a name outside the layout's or listed twice, or two fields of one place.
    int numero = -1;
    void Montar(const CampoLido* campos, size_t n, const std::ptrdiff_t* lugares);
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
    // A layout's name by its number alone.
    int Id(Nome nome) const
    {
        if (nome.id >= 0)
            return FNomes[size_t(nome.id)].presente ? nome.id : -1;
        return FIx->OutrosNomes().empty() ? -1
                                          : IdDoTexto(reinterpret_cast<const char16_t*>(nome.texto.constData()), nome.texto.size());
    }
    // TLeitorIndexado::ExtraiId: the item-th element of the name, written exactly so, in the
    // group of level nivel - 1.
    // grafia: tag's spelling's number among the layout's names, when known (NomeLido::grafia).
    TGrupo Extrai(int nivel, int id, QStringView tag, int item, int grafia = -1);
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
        const qint32 e = ElementoDoCampo(id);
        return e >= 0 ? Conteudo(FEl[size_t(e)], e) : QStringView();
    }
    // TLeitorIndexado::ValorStr of the field's content: plain ASCII straight from its bytes.
    QString Str(int id)
    {
        const qint32 e = ElementoDoCampo(id);
        if (e < 0)
            return QString();
        if (FEl[size_t(e)].literal) {
            const QLatin1StringView b = ConteudoAscii(FEl[size_t(e)]);
            if (!b.isEmpty())
                return QString(b);
        }
        return vorq::TLeitorIndexado::ValorStr(Conteudo(FEl[size_t(e)], e));
    }
    QString Atributo(const QString& atributo);
    QString CNPJCPF();
    // The fields of the current group, with the values LeitorPlano's calls give them, from one
    // walk of the group: each field's element is the first of its name without attributes in it.
    void LerCampos(const CampoLido* campos, size_t n) { LerCampos(campos, n, nullptr, nullptr); }
    // The same for a list made once for a kind of group: each field's value goes to base +
    // lugares[i] instead of its destino (not read where lugares[i] < 0). novo: each place an
    // absent field would reset holds the value the reset gives it already (a group of an item
    // just added, whose list's places hold their defaults): absent fields are then left alone.
    // porNome: the list's fields by their names' numbers (CamposPorNome), when it was made so.
    void LerCampos(const CampoLido* campos, size_t n, char* base, const std::ptrdiff_t* lugares, bool novo = false,
                   const CamposPorNome* porNome = nullptr);
    // ConferirNomesLidos's check of a name searched: a group in the group of level nivel - 1, a
    // field (nivel 0) in the current group.
    [[gnu::cold]] [[gnu::noinline]] void Conferir(int nivel, Nome nome);

private:
    // The element of a field in the current group (Campo's); -1 when none.
    qint32 ElementoDoCampo(int id)
    {
        if (FGrupo == kNenhum || id < 0)
            return -1;
        const int de = FGrupo == kTexto ? 0 : FGrupo;
        const int ate = FGrupo == kTexto ? int(FQuantos) : FEl[size_t(FGrupo)].ultimo;
        for (qint32 e = Primeiro(id, de, ate); e < ate; e = FProximo[size_t(e)])
            if (FEl[size_t(e)].Simples())
                return e;
        return -1;
    }
    using Elemento = vorq::TIndiceLeitura::Elemento;
    // A name's number in this document, from its text (a name not among the layout's: looked up
    // in the document's own).
    template <class C>
    int IdDoTexto(const C* nome, qsizetype n) const;
    // The spelling numbered grafia.
    QByteArrayView Grafia(int grafia) const;
    bool ComecaComTotal(int grafia) const;
    // The first element of the name in the group [de, ate) (one at or after ate: none), from
    // where the last search for the name stopped: mostly right there, as reading goes on; from its
    // first element when the search goes back. A long way forward (the totals' names after every
    // item's) is cut short by looking in a small group itself.
    qint32 Primeiro(int id, int de, int ate)
    {
        Busca& N = FBusca[size_t(id)];
        qint32 e = N.cursor;
        if (e >= de && N.desde <= de)
            return e;
        qint32 antes = N.desde - 1;
        if (N.desde > de) {
            e = FNomes[size_t(id)].primeiro;
            antes = -1;
        }
        for (int passos = 0; e < de; ++passos) {
            if (passos == kPassosAteOGrupo && ate - de <= kMaiorGrupoPlano) {
                N.cursor = e; // (the way made is kept)
                N.desde = antes + 1;
                return PrimeiroNoGrupo(id, de, ate);
            }
            antes = e;
            e = FProximo[size_t(e)];
        }
        N.cursor = e;
        N.desde = antes + 1;
        return e;
    }
    static constexpr int kPassosAteOGrupo = 8;
    qint32 PrimeiroNoGrupo(int id, int de, int ate);
    // The element's content as the canonical text writes it: mostly plain ASCII, as it was
    // read, widened to characters (only the fields read are: not the whole text).
    QStringView Conteudo(const Elemento& el, int e)
    {
        if (el.literal && size_t(el.tamanho) <= sizeof(FCurto) / sizeof(FCurto[0])) {
            // Without blanks at its ends (ConteudoDeCampo's), cut on the bytes: they are ASCII.
            const QLatin1StringView t = ConteudoAscii(el);
            for (qsizetype i = 0; i < t.size(); ++i)
                FCurto[i] = char16_t(uchar(t.data()[i]));
            return QStringView(FCurto, t.size());
        }
        return ConteudoLongo(e);
    }
    QStringView ConteudoLongo(int e);
    // A literal element's content (plain ASCII) without blanks at its ends, as its bytes.
    QLatin1StringView ConteudoAscii(const Elemento& el) const
    {
        const char* p = FBytesLidos + el.conteudo;
        qsizetype i = 0, n = el.tamanho;
        const auto branco = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }; // QChar::isSpace's
        while (i < n && branco(p[i]))
            ++i;
        while (n > i && branco(p[n - 1]))
            --n;
        return QLatin1StringView(p + i, n - i);
    }
    bool MontarItens();
    bool CaixaMantemPosicoes() const;

    const vorq::TDocumentoPlano* FPlanoLido = nullptr;
    QByteArray FCanonico;
    // The index read: the door's (written by its walk), or this reader's own (FProprio), made for a
    // reading the door did not index; its lists held here as they are looked at.
    const vorq::TIndiceLeitura* FIx = nullptr;
    vorq::TIndiceLeitura FProprio;
    const Elemento* FEl = nullptr;
    qsizetype FQuantos = 0;
    const qint32* FGrafia = nullptr;  // per element: its spelling's number
    const qint32* FProximo = nullptr; // per element: the next one of its name; kFim after the last
    const vorq::TIndiceLeitura::Nome* FNomes = nullptr; // per name without case
    int FGlobais = 0;                 // the layout's names: numbers below it are theirs
    static constexpr qint32 kFim = vorq::TIndiceLeitura::kFim;
    // Per name without case, where the searches for it stand (only a name met in this document's):
    // where its last search stopped (kFim: past the last), and from where no element of the name
    // comes before it; the last item-th element Extrai found, in the group at itemDe.
    struct Busca {
        qint32 cursor, desde;
        qint32 itemDe, item, itemEl;
    };
    std::vector<Busca> FBusca;
    std::vector<int> FItens;
    TGrupo FNivel[10] = {};
    TGrupo FGrupo = kTexto;

    // LerCampos's work lists: per name (numbered as the elements), the field of the list last
    // marked with it; per field, its element.
    std::vector<quint32> FMarca;
    std::vector<qint32> FCampoDoNome;
    std::vector<qint32> FAchado;
    quint32 FMarcaAtual = 0;
    // Where a field list found its fields in a group, kept for the next group of the same shape
    // (the same names in the same order: an item's groups mostly repeat the item before's), whose
    // fields are then where they were, without marking and walking again.
    struct PlanoCampos {
        quint32 leitura = 0;             // the document it was made in (FLeitura)
        qint32 primeiro = -1, ultimo = -1; // the list's first and last names' spellings' numbers (its key)
        std::vector<qint32> nomes; // per field: its name's number (NumeroNoPlano); -1 for a field not read
        // The group's extent * 2 (+ 1 when an element is passed over in it), then per element walked
        // its Elemento::forma (and after one passed over, its extent).
        std::vector<qint32> forma;
        std::vector<qint32> achado;      // per field: its element's place in the group; -1 absent
        // Per field of a code: the last text converted (as ChaveDoCodigo gives it; 0: none), by
        // which converter, and the value it gave, written again for the same text and converter
        // without converting.
        std::vector<quint64> chaves;
        std::vector<void (*)()> conversores;
        std::vector<int> valores;
        // Per text field: the text last made for it, handed again (shared, not copied) to the
        // next item whose field holds the same bytes (units, CFOP, NCM mostly repeat).
        std::vector<TextoDoCampo> textos;
    };
    // What a reading keeps of each list read by its names (CamposPorNome::numero): its codes' and
    // texts' values last given, and which fields the group being read holds.
    struct ListaLida {
        PlanoCampos memoria;
        std::vector<quint32> visto; // per field: marca when found in the group being read
        quint32 marca = 0;
    };
    std::vector<ListaLida> FListas;
    struct Achado {
        qint32 campo, elemento;
    };
    std::vector<Achado> FAchadosDaLista;
    // A list's plan is found by its first and last names' numbers and its length: from the place
    // they point to, the next few are tried for the list's own or one this document has not used,
    // so that two of an item's lists never take turns at one place (each would walk its group
    // again for every item).
    static constexpr int kBitsPlanos = 7;
    static constexpr size_t kLugaresPorLista = 8;
    static constexpr int kMaiorGrupoPlano = 256; // a larger group is walked each time
    std::vector<PlanoCampos> FPlanos = std::vector<PlanoCampos>(size_t(1) << kBitsPlanos);
    quint32 FLeitura = 0; // changes with each document set up (its names' numbers with it)
    // Whether the plan kept was made in a group of this shape, for a list as long (its fields'
    // names are compared as they are read); false when not (then the group is walked, and the
    // plan kept).
    bool AchadosDoPlano(const PlanoCampos& p, size_t n, int de, int ate) const;
    // A field's name as a plan keeps it: its number without letter case (where the field is found
    // depends on that alone); -2, never equal to a plan's, for a name outside the layout's.
    static qint32 NumeroNoPlano(Nome n) { return n.id >= 0 ? n.id : -2; }
    void GuardarPlano(PlanoCampos& p, const CampoLido* campos, const std::ptrdiff_t* lugares, size_t n, int de, int ate);

    const char* FBytesLidos = nullptr; // the door's text
    char16_t FCurto[128];              // a short plain field's text, widened
    QString FValor;    // the last field's text when it is not plain ASCII
    QByteArray FBytes; // its canonical bytes when they are not the read ones
};

// ConferirNomesLidos's switch.
extern bool gConferirNomesLidos;

// LeitorIndice's calls answered by the door's reading (IndicePlano).
struct LeitorPlano {
    using X = vorq::TLeitorIndexado;
    IndicePlano& L;
    using TGrupo = IndicePlano::TGrupo;
    // (kept inline: the check's switch is one test where each name is read)
    [[gnu::always_inline]] bool Extrai(int nivel, Nome tag, int item = 1)
    {
        if (gConferirNomesLidos) [[unlikely]]
            L.Conferir(nivel, tag);
        const int id = L.Id(tag);
        if (id < 0 && nivel >= 1 && nivel <= 9) { // a name no element has, most of an item's groups
            L.SetGrupo(IndicePlano::kNenhum);
            return false;
        }
        return L.Extrai(nivel, id, tag.texto, item, tag.grafia) != IndicePlano::kNenhum;
    }
    TGrupo Grupo() const { return L.Grupo(); }
    void SetGrupo(TGrupo g) { L.SetGrupo(g); }
    void GrupoDoArquivo() { L.SetGrupo(IndicePlano::kTexto); }
    QString Atributo(const QString& a) { return L.Atributo(a); }
    QString CNPJCPF() { return L.CNPJCPF(); }
    QString Str(Nome tag) { return L.Str(Id(tag)); }
    QString Esp(Nome tag) { return L.Campo(Id(tag)).toString(); }
    qlonglong Int(Nome tag) { return X::ValorInt(L.Campo(Id(tag)), tag.texto); }
    double Dec(Nome tag) { return X::ValorDouble(L.Campo(Id(tag)), tag.texto); }
    // Valid until the next call.
    QStringView Decimal(Nome tag) { return L.Campo(Id(tag)); }
    QVariant Variant(TdcTipoCampo tipo, Nome tag)
    {
        return vorq::TLeitor::ConverterCampo(tipo, tag, L.Campo(Id(tag)).toString());
    }
    template <class F>
    auto Codigo(Nome tag, F conv)
    {
        return CodigoDe(L.Campo(Id(tag)), conv);
    }

private:
    // A field's number, the field searched in the current group.
    [[gnu::always_inline]] int Id(Nome tag)
    {
        if (gConferirNomesLidos) [[unlikely]]
            L.Conferir(0, tag);
        return L.Id(tag);
    }
};

template <class R>
QString S(R& L, Nome tag)
{
    return L.Str(tag);
}
template <class R>
QString E(R& L, Nome tag)
{
    return L.Esp(tag);
}
template <class R>
int I(R& L, Nome tag)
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
DecimalLido D(R& L, Nome tag)
{
    return {L.Decimal(tag), tag.texto};
}
template <class R>
QDateTime Dt(R& L, Nome tag)
{
    const QVariant v = L.Variant(tcDat, tag);
    return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : QDateTime();
}
// A date and time written as the layouts write one, "AAAA-MM-DDThh:mm:ss-03:00" (digits where it
// has them, an offset TLeitor::ConverterCampo takes): into r as that conversion gives it, without
// its general parse. False for any other text, left to it (a date or time out of range included).
inline bool DataHoraNaForma(QStringView v, QDateTime& r)
{
    if (v.size() != 25)
        return false;
    const char16_t* c = reinterpret_cast<const char16_t*>(v.data());
    const auto d = [c](int i) { return int(unsigned(c[i]) - u'0'); };
    // (the conversion reads the numbers at their places, whatever stands between them)
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 23, 24})
        if (unsigned(d(i)) > 9)
            return false;
    if ((c[19] != u'+' && c[19] != u'-') || c[22] != u':')
        return false;
    const int h = d(20) * 10 + d(21), m = d(23) * 10 + d(24);
    if (h > 14 || m > 59)
        return false;
    const QDate dia(d(0) * 1000 + d(1) * 100 + d(2) * 10 + d(3), d(5) * 10 + d(6), d(8) * 10 + d(9));
    const QTime hora(d(11) * 10 + d(12), d(14) * 10 + d(15), d(17) * 10 + d(18));
    if (!dia.isValid() || !hora.isValid())
        return false;
    r = QDateTime(dia, hora, Qt::OffsetFromUTC, (c[19] == u'-' ? -1 : 1) * (h * 3600 + m * 60));
    return true;
}
template <class R>
QDateTime DH(R& L, Nome tag)
{
    if constexpr (std::is_same_v<R, LeitorPlano>) {
        // (the door's reading: mostly in the layouts' form)
        const QStringView v = L.Decimal(tag);
        QDateTime r;
        if (DataHoraNaForma(v, r))
            return r;
        const QVariant x = vorq::TLeitor::ConverterCampo(tcDatHor, tag, v.toString());
        return x.typeId() == QMetaType::QDateTime ? x.toDateTime() : QDateTime();
    }
    const QVariant v = L.Variant(tcDatHor, tag);
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
}
template <class R>
QDateTime H(R& L, Nome tag)
{
    const QVariant v = L.Variant(tcHor, tag);
    return v.typeId() == QMetaType::QTime ? QDateTime(QDate(1899, 12, 30), v.toTime()) : QDateTime();
}
// Decimal elements of one group into their fields (Double or Currency), one row per element.
struct CampoDecimal {
    CampoDecimal(Nome t, double* c) : tag(t), campo(c) {}
    CampoDecimal(Nome t, Currency* m) : tag(t), moeda(m) {}
    Nome tag;
    double* campo = nullptr;
    Currency* moeda = nullptr;
};
template <class R>
void LerDecimais(R& L, std::initializer_list<CampoDecimal> campos)
{
    for (const CampoDecimal& c : campos) {
        const DecimalLido v{L.Decimal(c.tag), c.tag.texto};
        if (c.moeda)
            *c.moeda = v;
        else
            *c.campo = v;
    }
}
// code X: the converter's fallback for a code outside its table, silently.
template <class R, class F>
auto C(R& L, Nome tag, F conv)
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
auto CI(R& L, Nome tag, F conv)
{
    return ConverterInteiro(I(L, tag), conv);
}
template <class R, class F>
auto CD(R& L, Nome tag, F conv)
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

// A field of a group and where its value goes in the model, read as S, E, I, D, C, CI, CD, Dt and
// DH read one; nowhere (a null destination) for a field not read in the document's version. A group's fields are read by a list of them (LerCampos): by the text's ways each
// field in turn, exactly as those calls; by the door's reading in one walk of the group, which
// finds each field where the field search finds it, the values then turned in the list's order.
struct CampoLido {
    enum Forma : unsigned char { Texto, Espacos, Inteiro, Double, Moeda, Codigo, CodigoInteiro, CodigoDecimal, Data, DataHora };
    // A code's converter, kept through its type: the value conv gives for texto into destino.
    using Gravar = void (*)(void* destino, void (*conv)(), const QString& texto);

    Nome nome;
    Forma forma;
    void* destino;
    Gravar gravar = nullptr;
    void (*conv)() = nullptr;

    CampoLido(Nome n, QString* d) : nome(n), forma(Texto), destino(d) {}
    CampoLido(Nome n, int* d) : nome(n), forma(Inteiro), destino(d) {}
    CampoLido(Nome n, double* d) : nome(n), forma(Double), destino(d) {}
    CampoLido(Nome n, Currency* d) : nome(n), forma(Moeda), destino(d) {}
    // C: a code's text through its converter.
    template <class E>
    CampoLido(Nome n, E* d, E (*c)(bool&, const QString&))
        : nome(n), forma(Codigo), destino(d), gravar(&GravarCodigo<E>), conv(reinterpret_cast<void (*)()>(c))
    {
        // (a code's value is kept and written again as an int: see IndicePlano::LerCampos)
        static_assert(std::is_enum_v<E> && sizeof(E) == sizeof(int), "a code is an enumeration the size of an int");
    }
    // E, CI, CD, Dt and DH.
    static CampoLido Esp(Nome n, QString* d) { return CampoLido(n, d, Espacos); }
    template <class E>
    static CampoLido DeInteiro(Nome n, E* d, E (*c)(bool&, const QString&))
    {
        CampoLido r(n, d, c);
        r.forma = CodigoInteiro;
        return r;
    }
    template <class E>
    static CampoLido DeDecimal(Nome n, E* d, E (*c)(bool&, const QString&))
    {
        CampoLido r(n, d, c);
        r.forma = CodigoDecimal;
        return r;
    }
    static CampoLido Dt(Nome n, QDateTime* d) { return CampoLido(n, d, Data); }
    static CampoLido DH(Nome n, QDateTime* d) { return CampoLido(n, d, DataHora); }

    // The converter's value for texto into destino.
    int Converter(const QString& texto) const
    {
        gravar(destino, conv, texto);
        return 0;
    }

private:
    CampoLido(Nome n, void* d, Forma f) : nome(n), forma(f), destino(d) {}
    template <class E>
    static void GravarCodigo(void* destino, void (*conv)(), const QString& texto)
    {
        bool ok = false;
        *static_cast<E*>(destino) = reinterpret_cast<E (*)(bool&, const QString&)>(conv)(ok, texto);
    }
};

// The fields of the current group, each as the call its form names, in order.
template <class R>
void LerCampos(R& L, std::initializer_list<CampoLido> campos)
{
    for (const CampoLido& c : campos) {
        if (!c.destino)
            continue; // a field of other layout versions: not read
        const auto codigo = [&c](bool&, const QString& texto) { return c.Converter(texto); };
        switch (c.forma) {
        case CampoLido::Texto: *static_cast<QString*>(c.destino) = S(L, c.nome); break;
        case CampoLido::Espacos: *static_cast<QString*>(c.destino) = E(L, c.nome); break;
        case CampoLido::Inteiro: *static_cast<int*>(c.destino) = I(L, c.nome); break;
        case CampoLido::Double: *static_cast<double*>(c.destino) = D(L, c.nome); break;
        case CampoLido::Moeda: *static_cast<Currency*>(c.destino) = D(L, c.nome); break;
        case CampoLido::Codigo: C(L, c.nome, codigo); break;
        case CampoLido::CodigoInteiro: CI(L, c.nome, codigo); break;
        case CampoLido::CodigoDecimal: CD(L, c.nome, codigo); break;
        case CampoLido::Data: *static_cast<QDateTime*>(c.destino) = Dt(L, c.nome); break;
        case CampoLido::DataHora: *static_cast<QDateTime*>(c.destino) = DH(L, c.nome); break;
        }
    }
}
// By the door's reading: one walk of the group (IndicePlano::LerCampos).
inline void LerCampos(LeitorPlano& L, std::initializer_list<CampoLido> campos) { L.L.LerCampos(campos.begin(), campos.size()); }

} // namespace nfer

// A name the reader looks for, numbered once where it is written.
#define ZEL_NOME(nome) ([]() -> const ::nfer::NomeLido& { static const ::nfer::NomeLido n(u"" nome); return n; }())
