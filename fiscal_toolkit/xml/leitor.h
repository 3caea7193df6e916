#pragma once
// Light text-scanning XML reader: cuts nested groups out of the text by tag name, level by
// level, and reads typed values of the current group. Its matching rules (case, prefixes,
// attributes, first match) are what the document readers rely on. Comments and processing
// instructions are never read, and nothing inside a CDATA section is taken for a tag: the
// reader works on TextoParaLeitura of the texts it is given.
#include <QAnyStringView>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QIODevice;

#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/xml/limites_xml.h"
#include "platform/text/moeda.h"

namespace vorq {

// Objects of a kind given back on this thread, ready for the next read with their buffers: a few
// (readers may be nested). An object may outlive the store (one destroyed at the thread's or the
// program's end): once the store is gone, those given back are simply destroyed.
template <class T>
class TGuardadosDaLinha {
public:
    static std::unique_ptr<T> Tirar()
    {
        std::vector<std::unique_ptr<T>>* livres = Livres();
        if (!livres || livres->empty())
            return std::make_unique<T>();
        std::unique_ptr<T> r = std::move(livres->back());
        livres->pop_back();
        return r;
    }
    // Keeps p when there is room; otherwise p is left as it is, to be destroyed.
    static void Guardar(std::unique_ptr<T>& p)
    {
        std::vector<std::unique_ptr<T>>* livres = nullptr;
        try {
            livres = Livres(); // made here on a thread that only destroys readers
        } catch (const std::bad_alloc&) {
            return; // called from destructors
        }
        if (p && livres && livres->size() < kGuardados)
            livres->push_back(std::move(p));
    }

private:
    static constexpr size_t kGuardados = 4;
    enum class Estado : unsigned char { Novo, Ativo, Encerrado };
    static inline thread_local Estado tEstado = Estado::Novo;
    struct Reserva {
        std::vector<std::unique_ptr<T>> guardados;
        Reserva()
        {
            guardados.reserve(kGuardados); // giving one back (from a destructor) never allocates
            tEstado = Estado::Ativo;
        }
        ~Reserva() { tEstado = Estado::Encerrado; }
    };
    static std::vector<std::unique_ptr<T>>* Livres()
    {
        if (tEstado == Estado::Encerrado)
            return nullptr;
        static thread_local Reserva reserva;
        return &reserva.guardados;
    }
};

class TLeitor {
public:
    TLeitor();

    QString Arquivo;
    QString Grupo;

    // Loads a text file (byte-order mark honoured, else Windows-1252); lines end in CR LF.
    // A file of one document within limites (a saved answer of several documents passes larger ones).
    bool CarregarArquivo(const QString& CaminhoArquivo, const LimitesXml& Limites = {});
    // Takes the text of an in-memory stream (its bytes read as Windows-1252).
    bool CarregarArquivo(QIODevice& Stream);
    bool CarregarArquivoTexto(const QString& Dados);

    // The text as the reader reads it: comments and processing instructions (a leading XML
    // declaration aside) left out, and every '<' inside a CDATA section written "&lt;", so no tag
    // is found where the document has none (a signature leaves comments out of what it covers).
    // A text holding none of them comes back as it is, sharing its buffer.
    static QString TextoParaLeitura(const QString& Texto);
    // Puts TextoParaLeitura(Arquivo) in Arquivo (for callers that search the text themselves).
    const QString& LimparArquivo();
    // Takes Arquivo as its own text for reading, without the pass that looks for what
    // TextoParaLeitura leaves out: for a caller that knows it holds none of it (a text
    // TLeitorIndexado accepted).
    void ArquivoParaLeitura();

    QString rExtrai(int nivel, const QString& TagInicio, const QString& TagFim = QString(), int item = 1);
    QVariant rCampo(TdcTipoCampo Tipo, const QString& TAG, const QString& TAGparada = QString());
    QString rCampoCNPJCPF(const QString& TAGparada = QString());
    QVariant rAtributo(const QString& Atributo, const QString& Tag = QString());
    static int PosLast(const QString& SubStr, const QString& S);
    // What rCampo makes of a field's text (already found and trimmed) for the given kind.
    static QVariant ConverterCampo(TdcTipoCampo Tipo, const QString& TAG, const QString& conteudo);
    // rAtributo on any text; and on a text in UTF-8, with the same result.
    static QString AtributoEm(QStringView Texto, const QString& Atributo, const QString& Tag = QString());
    static QString AtributoEm(QByteArrayView Texto, const QString& Atributo, const QString& Tag = QString());

private:
    // Arquivo as last seen (sharing its buffer) and its text for reading.
    QString FArquivoFonte;
    QString FArquivoLimpo;
    const QString& ArquivoLimpo();
    // Grupo as last made ready for reading: a text the caller puts in Grupo is read through
    // TextoParaLeitura (the raw Arquivo as its text for reading).
    QString FGrupoPreparado;
    void PrepararGrupo();
    QStringList FNivel;
    // Where each tag of a level's text starts, by its name (the text after '<' up to the first
    // '>', ' ', ':' or '<'), built once per text: looking for a group, present or not, no longer
    // scans the whole parent text. Every '<' of the text is listed, so a search through it
    // finds what a plain text search would (tags in comments and CDATA included).
    // Values grouped by a hash of their name, each group in the order the values were added:
    // names get dense ids in a small table (there are few distinct names), then the values are
    // laid out by id in one counting pass, without sorting.
    struct TTabelaNomes {
        std::vector<size_t> hashes; // open addressing, a power of two in size
        std::vector<int> ids;       // per slot: the name's id; -1 when the slot is free
        std::vector<std::pair<int, qsizetype>> entradas; // (name id, value) in the order added
        std::vector<qsizetype> inicio;  // per id: first of its values in valores (and one past the end)
        std::vector<qsizetype> valores;
        void Limpar();
        void Adicionar(size_t h, qsizetype valor);
        void Montar(std::vector<qsizetype>& proximo);
        // The values added under hash h, in order (empty when none).
        std::pair<const qsizetype*, const qsizetype*> Faixa(size_t h) const;

    private:
        int Slot(size_t h) const;
    };
    struct TIndiceMarcas {
        QString fonte; // shares the indexed text's buffer
        TTabelaNomes tabela; // positions of the tags by name
        bool montado = false;
        int usos = 0; // searches on this text; the first ones scan it, the index comes after
        std::vector<qsizetype> proximo;
        void Atualizar(const QString& texto);
        // First position p in [de, ate - padrao.size()] where padrao (starting with '<') is found.
        qsizetype Procurar(QStringView padrao, qsizetype de, qsizetype ate) const;
    };
    std::vector<TIndiceMarcas> FIndices;
    // One pass over Arquivo lists every tag by name, once per text. The texts cut out of it by
    // rExtrai remember where they start in it (and which Arquivo that was), so searches in them,
    // and field searches in Grupo when it holds one of them, use that list with an offset: no
    // level's text is scanned or indexed again. Texts of unknown origin take the paths above.
    struct TRaiz {
        QString texto;             // shares Arquivo's buffer
        quint64 geracao = 0;       // changes with each text indexed
        TTabelaNomes porNomeSemCaixa; // '<' positions by name, compared without ASCII case
        std::vector<qsizetype> naoAscii; // positions of characters >= 0x80
        std::vector<qsizetype> proximo;
    };
    TRaiz FRaiz;      // Arquivo's
    TRaiz FRaizOutra; // the other text last indexed (the larger one of those replaced)
    quint64 FGeracoes = 0;
    qsizetype FNivelInicio[10] = {};   // where each level's text starts in FRaiz.texto
    quint64 FNivelGeracao[10] = {};    // FRaiz.geracao it was cut from; 0: unknown
    bool AtualizarRaiz();
    qsizetype ProcurarNaRaiz(QStringView padrao, qsizetype inicio, qsizetype de, qsizetype ate) const;
    // Grupo's place in FRaiz.texto, found by AtualizarBusca; -1 when unknown.
    qsizetype FGrupoInicio = -1;
    bool FTagsMontadas = false;
    void MontarTags();
    // What the case-blind field search needs of Grupo, redone only when Grupo changes: for
    // plain ASCII text the list of its tags (start, length of the text between '<' and the
    // next '>'), otherwise an upper-case copy.
    struct TTagPos {
        qsizetype inicio;
        qsizetype tamanho;
    };
    QString FGrupoFonte;
    bool FGrupoAscii = true;
    QString FGrupoMaiusculo;
    QList<TTagPos> FTags;
    // FTags by the hash of their upper-case text (index in FTags), made once a group has been
    // searched a few times (a group read for one or two fields is scanned instead).
    TTabelaNomes FTagsPorNome;
    bool FTagsPorNomeMontado = false;
    int FBuscasNoGrupo = 0;
    std::vector<qsizetype> FProximo;
    QString FFecho; // "/TAG" of the field being read
    void AtualizarBusca();
    qsizetype PosTag(const QString& Tag, qsizetype de = 0);
};

// The same searches as TLeitor (groups by level and item, fields by name without case, attributes)
// answered from an index of the document's elements, made in one pass over its text, instead of
// by scanning texts. Montar accepts only texts on which every look-up gives exactly what
// TLeitor's scans give: no comments and no processing instructions but a leading XML
// declaration (TLeitor reads neither: give it TextoParaLeitura of a text), no '<' inside CDATA,
// no DOCTYPE, no prefixed names, every element closed in order, no element inside one of the
// same name (letters' case aside), an empty-element tag with attributes only under a name no
// element has (in any spelling, for a name written in more than one), and only characters whose upper case keeps positions. Any
// other text is read by TLeitor. Names asked for are plain ASCII element names.
class TLeitorIndexado {
public:
    // A group: an element, the whole text, or none (what a failed search leaves).
    using TGrupo = int;
    static constexpr TGrupo kTexto = -1;
    static constexpr TGrupo kNenhum = -2;

    struct TElemento {
        qint32 nome;     // id of its name (same id for spellings equal without case)
        qint32 abre;     // its '<'
        qint32 conteudo; // just after its opening tag
        qint32 fecha;    // its "</"
        qint32 fim;      // just after its closing tag
        qint32 ultimo;   // one past its last descendant, in element order
        bool simples;    // opening tag is "<name>" (no attributes)
    };

    // An index from this thread's store of ones read with before, or a new one: their buffers
    // and name cache are kept from read to read, so reading note after note allocates nothing.
    // Devolver puts it back (it lets go of its text first).
    static std::unique_ptr<TLeitorIndexado> Emprestar();
    static void Devolver(std::unique_ptr<TLeitorIndexado> indice);

    // Indexes texto (its buffer is shared, not copied). False when the text is not one the
    // index answers exactly like the scans; the reader is then empty.
    bool Montar(const QString& texto);
    const QString& Texto() const { return FTexto; }
    const std::vector<TElemento>& Elementos() const { return FEl; }
    // The element whose opening tag starts at abre, or -1.
    int ElementoEm(qsizetype abre) const;
    // Name of element e as written (its own spelling: a name may be written in more than one
    // letter case, each of the same length).
    QStringView Nome(int e) const
    {
        const TElemento& el = FEl[size_t(e)];
        return QStringView(FTexto).sliced(el.abre + 1, FNomes[size_t(el.nome)].second);
    }
    // Whether elements of name id are written in more than one letter case (the group search
    // tells them apart by their spelling; the field search, which ignores case, does not).
    bool VariasGrafias(int id) const { return FVarias[size_t(id)] != 0; }
    // The elements of a name id, in element order.
    std::pair<const qint32*, const qint32*> ElementosDoNome(int id) const
    {
        return {FPorNome.data() + FInicioNome[size_t(id)], FPorNome.data() + FInicioNome[size_t(id) + 1]};
    }
    // The names, by id, as first written.
    int QuantosNomes() const { return int(FNomes.size()); }
    QStringView NomeDoId(int id) const
    {
        return QStringView(FTexto).sliced(FNomes[size_t(id)].first, FNomes[size_t(id)].second);
    }

    // rExtrai(nivel, Tag, {}, item): the group found, kNenhum when none (the level then keeps
    // what it had, as in TLeitor). The level's parent is the group found at nivel - 1.
    TGrupo Extrai(int nivel, QStringView Tag, int item = 1);
    // Makes g the group of nivel and the current group.
    void DefinirNivel(int nivel, TGrupo g);
    TGrupo Grupo() const { return FGrupo; }
    void SetGrupo(TGrupo g) { FGrupo = g; }
    QStringView TextoDoGrupo(TGrupo g) const;

    // Id of an element name (spellings equal without case share it); -1 when no element has it.
    int IdDoNome(QStringView nome) const;
    // The same for a name with static storage (a literal), remembered by its address while
    // the indexed texts keep the same names: a name read again costs no hashing.
    // The cache is looked at in place: the reader asks for a name per field, and a call per
    // field costs more than the look itself.
    int IdFixo(QStringView nome) const
    {
        // An address holds one kind of text: a literal of UTF-16 units never shares one with
        // a literal of bytes.
        const TCacheNome& c = FCache[PosCache(nome.data())];
        return c.chave == nome.data() && c.geracao == FGeracao ? c.id : IdFixoLento(nome);
    }
    int IdFixo(const char* nome) const
    {
        const TCacheNome& c = FCache[PosCache(nome)];
        return c.chave == nome && c.geracao == FGeracao ? c.id : IdFixoLento(nome);
    }
    // Raises the reader's error for a level outside 1 to 9.
    static void ExigirNivel(int nivel);
    // Extrai with the id of Tag already known.
    TGrupo ExtraiId(int nivel, int id, QStringView Tag, int item = 1)
    {
        // (most groups a reader asks for are not in the note: answered in place)
        if (id < 0 && nivel >= 1 && nivel <= 9) {
            FGrupo = kNenhum;
            return kNenhum;
        }
        return ExtraiPresente(nivel, id, Tag, item);
    }

    // The text rCampo reads for TAG in the current group (found and trimmed), empty when absent.
    QStringView Campo(QStringView TAG) const { return CampoPorId(IdDoNome(TAG)); }
    QStringView CampoPorId(int id) const
    {
        // (most names a reader asks for are in no element of the note: answered in place)
        if (FGrupo == kNenhum || id < 0)
            return {};
        return CampoPresente(id);
    }
    // What rCampo(tcStr / tcInt / tcDe2) makes of such a text, typed, without QVariant.
    // (an absent field's, the usual, answered in place)
    static QString ValorStr(QStringView v) { return v.isNull() ? QString() : ValorStrLido(v); }
    // v without blanks and control characters at its ends (as rCampo's tcStr value is cut).
    static QStringView Aparado(QStringView v);
    // An element's content as Campo gives it: without blanks at its ends.
    static QStringView ConteudoDeCampo(QStringView v)
    {
        // printable ASCII at both ends (the usual value): nothing to trim
        auto firme = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
        return v.isEmpty() || (firme(v.front()) && firme(v.back())) ? v : v.trimmed();
    }
    // In a run of element indexes in order, the first at or after de, looked for from cursor
    // (where the last search in the run stopped): a few steps forward, or a binary search when it
    // is far or behind.
    static const qint32* PrimeiroDesde(const qint32* primeiro, const qint32* ultimo, const qint32* cursor, qint32 de);
    // The first element named id at or after de in an index by name (inicio, porNome as
    // AgruparPorNome lays them out), looked for from where the last search for the name stopped
    // (cursor[id], moved to the answer): mostly right there, as reading goes forward.
    static const qint32* PrimeiroDoNome(const std::vector<qint32>& inicio, const std::vector<qint32>& porNome,
                                        std::vector<qint32>& cursor, int id, qint32 de)
    {
        const qint32* primeiro = porNome.data() + inicio[size_t(id)];
        const qint32* ultimo = porNome.data() + inicio[size_t(id) + 1];
        const qint32* it = porNome.data() + cursor[size_t(id)];
        if ((it == ultimo || *it >= de) && (it == primeiro || it[-1] < de))
            return it;
        it = PrimeiroDesde(primeiro, ultimo, it, de);
        cursor[size_t(id)] = qint32(it - porNome.data());
        return it;
    }
    // Element indexes grouped by name id, each name's in element order (counted, then laid out
    // side by side): inicio[id] .. inicio[id + 1] are the places in porNome of the elements named
    // id. proximo is the work list, left as it ends.
    template <class E>
    static void AgruparPorNome(const std::vector<E>& el, size_t nomes, std::vector<qint32>& inicio,
                               std::vector<qint32>& porNome, std::vector<qint32>& proximo)
    {
        inicio.assign(nomes + 1, 0);
        for (const E& e : el)
            ++inicio[size_t(e.nome) + 1];
        for (size_t k = 1; k < inicio.size(); ++k)
            inicio[k] += inicio[k - 1];
        porNome.resize(el.size());
        proximo.assign(inicio.begin(), inicio.end() - 1);
        for (qint32 k = 0; k < qint32(el.size()); ++k)
            porNome[size_t(proximo[size_t(el[size_t(k)].nome)]++)] = k;
    }
    // Whether the character's upper case is one character outside ASCII (for one outside ASCII):
    // the case-blind scans keep their positions in a text holding only such ones.
    static bool MaiusculaMantemPosicoes(char16_t c);
    // What rCampo(tcInt / tcDe2) makes of a field's text: 0 when it is empty; a text that is not a
    // number as the layouts write one raises EVorqDFeException naming the field (tag) and the text.
    static qlonglong ValorInt(QStringView v, QAnyStringView tag) { return v.isEmpty() ? 0 : ValorIntLido(v, tag); }
    static double ValorDouble(QStringView v, QAnyStringView tag) { return v.isEmpty() ? 0 : ValorDoubleLido(v, tag); }
    // A money value in four-place fixed point, read from its digits (places beyond the fourth
    // rounded half to even); 0 when empty; raises as ValorDouble on a text out of the layouts' form.
    static zel::texto::Moeda ValorMoeda(QStringView v, QAnyStringView tag)
    {
        return v.isEmpty() ? zel::texto::Moeda() : ValorMoedaLido(v, tag);
    }
    // The same of a text in Latin-1 (a field's bytes, when they are plain ASCII). The form most
    // amounts are written in, whole digits and up to four places, read in place.
    static zel::texto::Moeda ValorMoeda(QLatin1StringView v, QAnyStringView tag)
    {
        using zel::texto::Moeda;
        static_assert(Moeda::Casas == 4);
        const char* d = v.data();
        const qsizetype n = v.size();
        qint64 u = 0;
        qsizetype i = 0;
        for (; i < n && i < 15; ++i) {
            const unsigned dg = unsigned(uchar(d[i])) - unsigned('0');
            if (dg > 9)
                break;
            u = u * 10 + dg;
        }
        if (i > 0 && i <= 14) {
            if (i == n)
                return Moeda::DeUnidades(u * Moeda::Escala);
            const qsizetype casas = n - i - 1;
            if (d[i] == '.' && casas > 0 && casas <= Moeda::Casas) {
                for (++i; i < n; ++i) {
                    const unsigned dg = unsigned(uchar(d[i])) - unsigned('0');
                    if (dg > 9)
                        break;
                    u = u * 10 + dg;
                }
                if (i == n) {
                    static constexpr qint64 kEscala[] = {10000, 1000, 100, 10, 1};
                    return Moeda::DeUnidades(u * kEscala[casas]);
                }
            }
        }
        return ValorMoedaBytes(v, tag);
    }
    // ValorDouble of a text in Latin-1 (a field's bytes, when they are plain ASCII): the same
    // value, or the same error. The layouts' form with up to 15 significant digits and 22 places
    // read in place as ValorDouble reads it (digits and 10^places are exact doubles and their
    // quotient is correctly rounded), when it has at most 19 digits: the number they make then
    // holds in 64 bits, and has as many digits as the text has significant ones.
    static double ValorDouble(QLatin1StringView v, QAnyStringView tag)
    {
        static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const char* d = v.data();
        const qsizetype n = v.size();
        quint64 numero = 0;
        qsizetype i = 0;
        for (; i < n && i <= 15; ++i) {
            const unsigned c = unsigned(uchar(d[i])) - unsigned('0');
            if (c > 9)
                break;
            numero = numero * 10 + c;
        }
        const qsizetype inteiros = i;
        if (inteiros > 0 && inteiros <= 15) {
            if (i == n)
                return double(qint64(numero)); // (up to 15 digits: exact)
            if (d[i] == '.' && n - 1 <= 19) {
                for (++i; i < n; ++i) {
                    const unsigned c = unsigned(uchar(d[i])) - unsigned('0');
                    if (c > 9)
                        break;
                    numero = numero * 10 + c;
                }
                const qsizetype casas = n - inteiros - 1;
                if (i == n && casas > 0 && numero < quint64(1000000000000000))
                    return double(qint64(numero)) / kPotencias[casas];
            }
        }
        return ValorDoubleBytes(v, tag);
    }
    QString CampoStr(QStringView TAG) const { return ValorStr(Campo(TAG)); }
    QString CampoEsp(QStringView TAG) const { return Campo(TAG).toString(); }
    qlonglong CampoInt(QStringView TAG) const { return ValorInt(Campo(TAG), TAG); }
    double CampoDouble(QStringView TAG) const { return ValorDouble(Campo(TAG), TAG); }
    QVariant CampoVariant(TdcTipoCampo Tipo, const QString& TAG) const;
    QString CampoCNPJCPF() const;
    QString Atributo(const QString& Atributo, const QString& Tag = QString()) const;
    // Whether the text holds empty-element tags ("<name/>", "<name a=\"1\"/>"), which the index
    // leaves out; and where they are: their '<' and name, in text order.
    bool TemVazios() const { return !FVazios.empty(); }
    struct TVazio {
        qint32 abre;
        qint32 nome, tamanho;
        bool atributos;
    };
    const std::vector<TVazio>& Vazios() const { return FVazios; }
    // Whether the text holds a carriage return anywhere.
    bool TemRetornos() const { return FTemRetornos; }

private:
    template <class C>
    int IdDoNomeDe(const C* nome, qsizetype len) const;
    template <class C>
    int IdEmCache(const C* nome, qsizetype len) const;
    // ExtraiId of any other (a name some element has, or a level out of range).
    TGrupo ExtraiPresente(int nivel, int id, QStringView Tag, int item);
    // ValorStr, ValorInt, ValorDouble and ValorMoeda of a text that is not empty.
    static QString ValorStrLido(QStringView v);
    static qlonglong ValorIntLido(QStringView v, QAnyStringView tag);
    static double ValorDoubleLido(QStringView v, QAnyStringView tag);
    static zel::texto::Moeda ValorMoedaLido(QStringView v, QAnyStringView tag);
    // ValorMoeda and ValorDouble of a text in Latin-1 in any other form (empty, blanks at its
    // ends, more places, or out of the layouts' form).
    static zel::texto::Moeda ValorMoedaBytes(QLatin1StringView v, QAnyStringView tag);
    static double ValorDoubleBytes(QLatin1StringView v, QAnyStringView tag);
    // CampoPorId of a name some element has, with a group.
    QStringView CampoPresente(int id) const;
    // Elements named by id inside [de, ate) (element order): first index into FPorNome.
    const qint32* PrimeiroEm(int id, int de, const qint32** fimLista) const
    {
        *fimLista = FPorNome.data() + FInicioNome[size_t(id) + 1];
        return PrimeiroDoNome(FInicioNome, FPorNome, FCursor, id, qint32(de));
    }
    // An element's content, without blanks at its ends.
    QStringView ConteudoAparado(const TElemento& e) const
    {
        return ConteudoDeCampo(QStringView(FTexto).sliced(e.conteudo, e.fecha - e.conteudo));
    }
    static size_t PosCache(const void* chave)
    {
        return size_t((quint64(quintptr(chave)) * 0x9E3779B97F4A7C15ull) >> (64 - kBitsCache));
    }
    int IdFixoLento(QStringView nome) const;
    int IdFixoLento(const char* nome) const;

    QString FTexto;
    std::vector<TElemento> FEl;
    // Names: open addressing by the hash of the upper-case name; a slot holds an id or -1.
    std::vector<qint32> FSlots;
    std::vector<size_t> FSlotHash;
    std::vector<char> FVarias; // per name id: written in more than one letter case
    std::vector<std::pair<qint32, qint32>> FNomes; // per id: where its first spelling is, length
    // Elements by name id, each name's in element order.
    std::vector<qint32> FInicioNome;
    std::vector<qint32> FPorNome;
    // Per name id: where the last search in its FPorNome run stopped. Reading goes forward
    // through the document, so the next search for the name mostly starts right there.
    mutable std::vector<qint32> FCursor;
    // Montar's work lists, kept with their buffers for the next text.
    struct TAberto {
        qint32 elemento;
        qint32 ini, tam; // its name as its start tag writes it: what its closing tag must repeat
    };
    std::vector<TAberto> FPilha; // open elements
    std::vector<TVazio> FVazios;
    struct TContagem {
        qint32 abertos;   // how many are open
        qint32 elementos; // how many there are
    };
    std::vector<TContagem> FContagem; // per name id
    std::vector<qint32> FSeguinte; // per name id + 1: the name seen after it last time
    std::vector<qint32> FProximo;  // per name id: next free place in FPorNome
    TGrupo FNivel[10] = {kTexto, kNenhum, kNenhum, kNenhum, kNenhum, kNenhum, kNenhum, kNenhum, kNenhum, kNenhum};
    TGrupo FGrupo = kTexto;
    bool FTemRetornos = false;
    struct TCacheNome {
        const void* chave = nullptr;
        quint32 geracao = 0;
        int id = -1;
    };
    static constexpr int kBitsCache = 10;
    mutable TCacheNome FCache[1 << kBitsCache];
    quint32 FGeracao = 0; // changes when the names (and so their ids) change
    std::u16string FNomesAnteriores; // the last indexed text's names by id, each ended by '>'
    std::u16string FNomesAtuais;
};

} // namespace vorq
