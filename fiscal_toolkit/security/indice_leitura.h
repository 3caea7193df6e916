#pragma once
// The index the note's readers look things up in, over the door's plain reading of a note
// (TDocumentoPlano): per element its name without letter case, its extent and where its value
// lies; per name its elements in order. The door's walk of the layout, which visits every element
// of the signed element in order with its line of the layout, writes it as it goes (and the few
// elements around the signed element after it), so the readers take it as it stands instead of
// making it in a pass of their own; a reading the door did not index this way is indexed whole,
// in that pass (Montar).
//
// Where the readers' searches reach comes from the layout table (leiaute_assinado.h): a group a
// reader cuts out is searched for the names its read marks give, by a field search (the first
// element of the name in any letter case anywhere in the group) or by a group search (an element
// written exactly so); the whole text, and the wrappers and signature out of the table's groups,
// for the document's names. An element of the signed element whose group holds no name any
// search around it asks for, nor a group a reader cuts out, is passed over whole: no search can
// land inside it, so it is neither indexed nor walked by a reader.
#include "fiscal_toolkit/security/documento_plano.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <map>
#include <vector>

namespace vorq {

namespace leiaute {
struct Grupo;
}

// The layout's names (leiaute::NomesDoLeiaute), each with its name without letter case: the
// number of the first of the layout's names with the same capitals (PIS for pIS).
struct TNomesDaLeitura {
    const TNomesConhecidos& nomes;
    std::vector<qint32> semCaixa;            // per name: its number without case
    TNomesConhecidos maiusculas;             // the names in capitals
    std::vector<qint32> semCaixaDaMaiuscula; // per name in capitals: the number without case
    std::vector<char> total;                 // per name: whether it starts with "total"
    // Per name without case: whether any reader searches it (a group of the table reads it, or the
    // whole text does), or it bounds the items ("total..."). The others' elements are numbered
    // but not indexed: no search ever asks for them (the door lets no element the table does not
    // know carry a name that is searched), and a group's walk passes over them.
    std::vector<char> lido;
    TNomesDaLeitura();
};
const TNomesDaLeitura& NomesDaLeitura();

// What the readers search outside the signed element, in the authority's protocol and the
// consumer note's supplement, which the door checks by their own rules (in capitals).
const std::vector<QByteArray>& LidosForaDoAssinado();

// Where the reader's searches reach (see above), from the layout table.
struct TAlcanceDasBuscas {
    static constexpr uchar kLido = 1, kPassavel = 2;
    struct Busca {
        std::vector<QByteArray> campos; // in capitals: a field search's (a group search's too)
        std::vector<QByteArray> grupos; // exactly as written: the names only a group search asks for
    };
    std::map<const leiaute::Grupo*, Busca> porGrupo; // the groups a reader cuts out
    Busca documento;
    // Per spelling number among the layout's names: from inicio[g] to inicio[g + 1] in pais, the
    // spellings of the parents under which an element so spelt is passed over.
    std::vector<qint32> inicio;
    std::vector<qint32> pais;
    std::vector<QString> passados; // "pai/nome", for the tests
    // Per spelling number: whether its name is searched (TNomesDaLeitura::lido) and whether an
    // element so spelt may be passed over.
    std::vector<uchar> tipo;
    // Per place of the layout (leiaute::Filho::lugar), what an element found there is to the index:
    // its name's number without case * 4, + 2 when the name is searched, + 1 when it is passed over.
    std::vector<qint32> codigoDoLugar;
    TAlcanceDasBuscas();
};
const TAlcanceDasBuscas& AlcanceDasBuscas();

// Whether the n bytes at p are plain ASCII text the canonical text writes as it reads them (no
// '<', '&', '>' or CR).
bool TextoLiteral(const char* p, qsizetype n);

// Whether the groups no search can land in are passed over (on; off for the tests that compare
// both ways).
void PassarGruposSemBusca(bool ligar);
bool GruposSemBuscaPassados();

class TIndiceLeitura {
public:
    struct Elemento {
        // Its name's number without letter case * 4, + 2 when its start tag is written "<name>" in
        // the canonical text, + 1 for a group no search can land in, whose descendants are passed
        // over unread: what a reader's plan compares of it, in one number.
        qint32 forma;
        qint32 ultimo;   // one past its last descendant
        qint32 conteudo; // where its content starts in the bytes read, and its length
        qint32 tamanho;
        bool literal;    // its content is plain ASCII text the canonical text writes as it is
        qint32 Nome() const { return forma >> 2; }
        bool Simples() const { return forma & 2; }
        bool Salto() const { return forma & 1; }
    };
    // Per name without case (the layout's first, then this document's own); only the fields of a
    // name met in this document (presente) hold anything.
    struct Nome {
        char presente;
        // Written in more than one letter case (a field pIS beside a group PIS): its groups then
        // found by their exact spelling.
        char varias;
        qint32 primeiraGrafia; // the spelling first met
        qint32 ultimo;         // the last one met
        qint32 fim;            // one past the last descendant of that one
        qint32 primeiro;       // its elements, linked in order through Proximo from the first
    };
    static constexpr qint32 kFim = 0x7fffffff; // after every element

    // The whole reading indexed in one pass; false when the readers' look-ups could answer
    // otherwise than the text's way (an element inside one of its own name, no NFe).
    bool Montar(const TDocumentoPlano& d);

    // The door's way: Comecar indexes the elements up to the signed element (inf) and itself,
    // then the walk of the layout hands each element of the signed element in order (Anotar, or
    // Passar for one inside a group passed over), and Concluir indexes the rest.
    bool Comecar(const TDocumentoPlano& d, int inf);
    bool Concluir(int de);
    // Indexes the elements [de, ate) the way Montar does (an element the table does not know, and
    // what it holds, in the signed element).
    bool MontarFaixa(int de, int ate);
    // An element found in the layout: its spelling's number grafia, its name without case, its
    // extent. False (the index refused) for an element inside the last one of its name.
    [[gnu::always_inline]] bool Anotar(int e, qint32 grafia, qint32 nome, qint32 ultimo, bool simples, qint32 conteudo,
                                       qint32 tamanho, bool literal)
    {
        FGrafia[size_t(e)] = grafia;
        FEl[size_t(e)] = {nome * 4 + (simples ? 2 : 0), ultimo, conteudo, tamanho, literal};
        return Encadear(e, grafia, nome, ultimo);
    }
    // An element numbered but neither searched nor walked into: passado, a group passed over whole
    // (its descendants not indexed).
    void Marcar(int e, qint32 grafia, qint32 nome, qint32 ultimo, bool passado)
    {
        FGrafia[size_t(e)] = grafia;
        FEl[size_t(e)] = {nome * 4 + (passado ? 1 : 0), ultimo, 0, 0, false};
    }

    const Elemento* Elementos() const { return FEl.data(); }
    qsizetype Quantos() const { return qsizetype(FEl.size()); }
    const qint32* Grafias() const { return FGrafia.data(); }
    const qint32* Proximos() const { return FProximo.data(); }
    const Nome& NomeDe(int id) const { return FNomes[size_t(id)]; }
    int QuantosNomes() const { return int(FNomes.size()); }
    // The names met, in the order first met.
    const std::vector<qint32>& Presentes() const { return FPresentes; }
    // The layout's names: numbers below it are theirs; this document's own come after.
    int Globais() const { return FGlobais; }
    // This document's own names without case, in capitals.
    const std::vector<QByteArray>& OutrosNomes() const { return FOutrosNomes; }
    // The spelling numbered grafia: the layout's or this document's own.
    QByteArrayView Grafia(int grafia) const;
    // Whether the groups no search can land in were passed over (GruposSemBuscaPassados when it was
    // written).
    bool ComGruposPassados() const { return FPassados; }
    // Whether o holds the same index (for the tests: the door's walk's against Montar's).
    bool MesmoIndice(const TIndiceLeitura& o) const;
    // Lets go of the document; whether it is worth keeping for another one.
    bool Soltar();

private:
    [[gnu::always_inline]] bool Encadear(int e, qint32 grafia, qint32 nome, qint32 ultimo)
    {
        // Each name's elements linked in document order as they are met.
        FProximo[size_t(e)] = kFim;
        Nome& N = FNomes[size_t(nome)];
        if (!N.presente) {
            N = {1, 0, grafia, qint32(e), ultimo, qint32(e)};
            FPresentes.push_back(nome);
            return true;
        }
        if (N.primeiraGrafia != grafia)
            N.varias = 1; // another spelling: its groups told apart by their spelling
        // No element inside one of the same name (the scans would pair their tags otherwise):
        // none inside the last one of its name before it.
        if (qint32(e) < N.fim)
            return false;
        FProximo[size_t(N.ultimo)] = qint32(e);
        N.ultimo = qint32(e);
        N.fim = ultimo;
        return true;
    }
    bool Preparar(const TDocumentoPlano& d);
    // The numbers of an element's name outside the layout's, made for this document.
    std::pair<int, int> NumerarOutro(QByteArrayView nome);

    const TDocumentoPlano* FLeitura = nullptr;
    std::vector<Elemento> FEl;
    std::vector<qint32> FGrafia;  // per element: its spelling's number
    std::vector<qint32> FProximo; // per element: the next one of its name; kFim after the last
    std::vector<Nome> FNomes;
    std::vector<qint32> FPresentes;
    int FGlobais = 0;
    int FNFe = -1, FInf = -1; // the NFe element, and the signed element whose groups may be passed over
    bool FPassados = true;
    std::vector<QByteArrayView> FOutrasGrafias;
    std::vector<qint32> FOutrasGrafiasNome; // per own spelling: its name without case
    std::vector<QByteArray> FOutrosNomes;   // own names without case, in capitals
};

} // namespace vorq
