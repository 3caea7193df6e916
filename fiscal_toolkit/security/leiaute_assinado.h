#pragma once
// What the signed element of a note (infNFe) or of an event (infEvento) may hold: for each group,
// the children it admits, by their exact names, in the order the published layout writes them,
// once or repeated, required or not (in the group, or in a part of it written whole or not at all),
// and for which layout versions; which children exclude each other; the few attributes an element
// may carry, with the pattern of their values; the form of each value by its published type; and,
// for every group the program's readers cut out of a document, the names they search in it.
//
// The text readers take a field by its name in any letter case and the first one they meet in the
// whole group they cut out: an element named as one they take, out of its place, would let them
// read what the checks did not look at. So a name the readers take is accepted only exactly, in its
// place; and an element the table does not know in a place is kept, unread, only when neither it
// nor anything inside it carries, in any letter case, a name the readers search in any group (or
// in the whole document).
#include "fiscal_toolkit/security/documento_plano.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace vorq::leiaute {

enum class Versoes { Todas, Ate2, Desde3, Desde4, Ate3 };

// The form of a value the readers take, as the layout gives it.
struct Tipo {
    enum Forma : unsigned char {
        Nenhuma,  // not checked (text)
        // The layout's decimal types: 0, or a to... whole digits without a zero on the left; then,
        // or not, '.' and c to b places (at least one); 0 with its places too ("0.00"); not zero
        // at all when naoZero (the "Opc" types).
        Decimal,
        Digitos,  // a to b digits (integers and numeric codes)
        Natural,  // a to b digits, the first not a zero (a note's number, an addition's)
        NaturalOuZero, // 0, or a to b digits the first not a zero (a series)
        Letras,   // a to b capital letters (a state, an indicator); empty: not given
        Codigo,   // a to b capital letters or digits; empty: not given
        Data,     // AAAA-MM-DD
        DataHora, // AAAA-MM-DDThh:mm:ss and the offset (the offset from layout 3.10 on)
        Hora,     // hh:mm:ss
        CNPJ,     // 14 characters with their check digits, letters in the first 12 (empty: absent)
        CPF,      // 11 digits with their check digits (empty: absent)
        Chave,    // an access key: 44 characters with its check digit (letters in the issuer's CNPJ)
        NCM,      // 2 or 8 digits
        Lista,    // one of the values of valores ("0|1")
        Resumo,   // a SHA-1 digest in base64 (28 characters, the last "=")
    };
    Forma forma = Nenhuma;
    unsigned char a = 0, b = 0;
    unsigned char c = 0; // a Decimal's fewest places (when it has any)
    bool naoZero = false;
    const char* valores = nullptr;
};

struct Grupo;

struct Filho {
    QByteArray nome;
    int id = -1; // its number in NomesDoLeiaute()
    int lugar = -1; // its place's number among all the table's children (LugaresDoLeiaute)
    bool varios = false; // may repeat (each repetition right after the other)
    // Required in its sequence: in the group, or in a bracketed part of it (a run of elements the
    // layout gives together or not at all) once anything of that part is written.
    bool obrigatorio = false;
    unsigned char sequencia = 0; // its part (Grupo::sequencias); 0: the group itself
    Versoes versoes = Versoes::Todas;
    const Grupo* grupo = nullptr; // what it holds; null: a field, which holds its value only
    // The form of its value by the layout's type (none: not checked); a CNPJ's, a CPF's or a key's
    // only where a reader takes it.
    Tipo tipo;
    // The exclusive sets of its group it belongs to (bits of Grupo::escolhas).
    unsigned escolhas = 0;
    // A reader searches it in the group around it that a reader cuts out (or in the whole text,
    // above the groups cut out), or in the whole text of the note (kLinhas' "=" and "^").
    bool lido = false;
    bool lidoNoDocumento = false;
};

// Children of a group that exclude each other: at most one of them (exactly one when obrigatoria).
struct Escolha {
    unsigned bit = 0;
    bool obrigatoria = false;
};

struct Grupo {
    QByteArray nome;
    bool ordenado = true; // the children in the order of the list (a group of tax fields: any order)
    std::vector<Filho> filhos;
    std::vector<Escolha> escolhas;
    // The names the readers search in it when they cut it out (a field anywhere inside it, or a
    // group one level down), in capitals, as the table's read marks give them; empty when no
    // reader cuts it or searches nothing in it.
    std::vector<QByteArray> lidos;

    // No two children of the same name.
    bool nomesUnicos = true;
    // Per part of the group (0: the group itself), the part it lies in (-1 for the group).
    std::vector<int> sequencias;
    // Some child is required (in the group or in a part).
    bool comObrigatorios = false;
    // Per layout version (IndiceDaVersao), per child, its name's key (ChaveDoNome), side by side, 0
    // (no name's) for a child of other versions: the check looks each element of a document up
    // among them, in one run of memory instead of a name's bytes each somewhere else.
    std::vector<quint64> chaves[3];
    // An element is looked for from the place of the last one found (the children in order, or a
    // name more than once), not from after it.
    bool desdeOAtual = true;
    // Per word of 64 children (child i: bit i % 64 of word i / 64), those the group itself requires
    // in a document of each layout version (by IndiceDaVersao), and those inside a part of it: a
    // walk that saw all of the first and none of the second has every child the group requires.
    std::vector<quint64> obrigatorios[3];
    std::vector<quint64> emPartes;
};

// A name's key as Grupo::chaves holds it: its first eight bytes (zeros past its end), and, when it
// is shorter than that, its length in the last byte (no name's eighth byte is so small): names of
// up to seven bytes are told apart by their keys alone, longer ones by their bytes where the keys
// agree.
inline quint64 ChaveDoNome(QByteArrayView nome)
{
    quint64 v = 0;
    for (qsizetype i = 0; i < nome.size() && i < 8; ++i)
        v |= quint64(uchar(nome[i])) << (8 * i);
    return nome.size() < 8 ? v | (quint64(nome.size()) << 56) : v;
}
// The same of a name with eight bytes readable from its start (the text goes on past it).
inline quint64 ChaveDoNomeNoTexto(const char* p, qsizetype n)
{
    const quint64 v = qFromLittleEndian<quint64>(p);
    return n >= 8 ? v : (v & ((quint64(1) << (8 * n)) - 1)) | (quint64(n) << 56);
}

// Every element name of the layout, of the documents around the signed element and of what the
// readers search, each with a number: the door's plain reading numbers its elements by them.
const TNomesConhecidos& NomesDoLeiaute();

// How many places the table has (Filho::lugar numbers them from 0).
int LugaresDoLeiaute();

// Whether a child of the kind is written in a document of that layout version (4.00, 3.10, 2.00).
inline bool DaVersao(Versoes v, double versao)
{
    switch (v) {
    case Versoes::Ate2: return versao < 3.00 - 1e-6;
    case Versoes::Desde3: return versao >= 3.00 - 1e-6;
    case Versoes::Desde4: return versao >= 4.00 - 1e-6;
    case Versoes::Ate3: return versao < 4.00 - 1e-6;
    case Versoes::Todas: break;
    }
    return true;
}
// The layout versions that DaVersao tells apart: 0 before 3.10, 1 before 4.00, 2 from 4.00 on.
inline int IndiceDaVersao(double versao) { return versao < 3.00 - 1e-6 ? 0 : versao < 4.00 - 1e-6 ? 1 : 2; }
// The layout versions as a message names them ("até a 2.00", "a partir da 3.10" ...).
QString NomeDasVersoes(Versoes v);

// The group named nome inside pai (an entry for that parent first, then the name's own entry);
// null when the name is a field, which holds its value only.
const Grupo* GrupoDoLeiaute(QByteArrayView pai, QByteArrayView nome);

// The names the readers search in the whole text of a note (the groups they cut from it at the
// first level, the signature's values, the wrappers), in capitals. Besides them, no element of a
// note may begin with "total": the items are read up to the first tag that does.
const std::vector<QByteArray>& LidosNoDocumento();
// A group of a note whose readers search the name (any letter case) when they cut it out; null
// when none does. An element the table does not know may carry no such name, wherever it stands:
// a reader that searches more widely than the layout's place would take it.
const Grupo* GrupoQueLe(QByteArrayView nome);
// Every group of the table, each once (for the checks of the table itself).
std::vector<const Grupo*> GruposDoLeiaute();
// The details of an event of that type (its own line, else the general one).
const Grupo* DetalheDoEvento(QByteArrayView tpEvento);
// The names of the groups of the table that have a child of that exact name (empty: none).
QList<QByteArray> GruposQueTem(QByteArrayView nome);
// Whether the name (any letter case) is among lidos, which holds names in capitals.
bool EntreOsLidos(const std::vector<QByteArray>& lidos, QByteArrayView nome);
// Whether the name begins with "total" in any letter case.
bool ComecaComoTotal(QByteArrayView nome);

// The pattern of an attribute the element may carry; null when the element carries no such one.
const QRegularExpression* PadraoDoAtributo(QByteArrayView elemento, QByteArrayView atributo);
// Whether the value is surely of the pattern (one PadraoDoAtributo gave) without running it: an
// item's number (1 to 999, no zero on the left) and a version (9.99), which every item and
// document carry. False says only that the pattern is to be run.
bool AceitoSemPadrao(const QRegularExpression* padrao, QByteArrayView v);

// Whether valor has the form of the type in a document of that version; when not, what the form
// is, for the message ("um número com até 13 dígitos inteiros e até 2 casas decimais ...").
bool ValorDoTipo(const Tipo& tipo, QByteArrayView valor, double versao, QString* forma = nullptr);

// The forms most values of a note have, as ValorDoTipo judges them: a Decimal's and a Digitos'.
inline bool DecimalNaForma(const Tipo& t, QByteArrayView v)
{
    const char* c = v.data();
    const qsizetype n = v.size();
    qsizetype i = 0;
    while (i < n && c[i] >= '0' && c[i] <= '9')
        ++i;
    const qsizetype inteiros = i;
    if (inteiros < 1 || inteiros > t.a || (c[0] == '0' && inteiros > 1))
        return false;
    if (i < n) {
        if (c[i] != '.')
            return false;
        const qsizetype de = ++i;
        while (i < n && c[i] >= '0' && c[i] <= '9')
            ++i;
        const qsizetype casas = i - de;
        if (i != n || casas < 1 || casas < t.c || casas > t.b)
            return false;
    }
    if (t.naoZero && c[0] == '0') { // (0, or 0 and its places: zero when they are all zeros)
        for (qsizetype k = 1;; ++k) {
            if (k == n)
                return false;
            if (c[k] != '0' && c[k] != '.')
                break;
        }
    }
    return true;
}
inline bool DigitosNaForma(const Tipo& t, QByteArrayView v)
{
    if (v.size() < t.a || v.size() > t.b)
        return false;
    for (const char c : v)
        if (c < '0' || c > '9')
            return false;
    return true;
}
// Whether the value is one of a Lista's values, as written.
inline bool ValorDaLista(const Tipo& t, QByteArrayView v)
{
    for (const char* p = t.valores; *p;) {
        const char* fim = p;
        while (*fim && *fim != '|')
            ++fim;
        if (fim - p == v.size() && (v.isEmpty() || std::memcmp(p, v.data(), size_t(v.size())) == 0))
            return true;
        p = *fim ? fim + 1 : fim;
    }
    return false;
}
// ValorDoTipo without the message, those two forms judged here (the checks of a note's items ask
// it of every value: written where it is asked).
[[gnu::always_inline]] inline bool ValorNaForma(const Tipo& t, QByteArrayView v, double versao)
{
    if (t.forma == Tipo::Decimal)
        return DecimalNaForma(t, v);
    if (t.forma == Tipo::Digitos)
        return DigitosNaForma(t, v);
    if (t.forma == Tipo::Lista)
        return ValorDaLista(t, v);
    return ValorDoTipo(t, v, versao);
}
// The check digits of a CNPJ (14 characters, letters in the first 12 allowed), a CPF (11 digits) and
// an access key (44 characters, letters only in the issuer's CNPJ): the CNPJ's and the key's by the
// one check of chave_acesso.h.
bool CNPJValido(QByteArrayView digitos);
bool CPFValido(QByteArrayView digitos);
bool ChaveValida(QByteArrayView digitos);

} // namespace vorq::leiaute
