#pragma once
// What the signed element of a note (infNFe) or of an event (infEvento) may hold: for each group,
// the children it admits, by their exact names, in the order the layout writes them, once or
// repeated, and for which layout versions; and the few attributes an element may carry, with the
// pattern of their values. The text readers take a field by its name in any letter case and the
// first one they meet: an element the layout does not name, a name in another case, a field twice
// or out of its place would let them read what the signature's checks did not look at.
#include <QByteArray>
#include <QByteArrayView>
#include <QRegularExpression>

#include <vector>

namespace vorq::leiaute {

enum class Versoes { Todas, Ate2, Desde3, Desde4, Ate3 };

struct Grupo;

struct Filho {
    QByteArray nome;
    bool varios = false; // may repeat (each repetition right after the other)
    Versoes versoes = Versoes::Todas;
    const Grupo* grupo = nullptr; // what it holds; null: a field, which holds its value only
};

struct Grupo {
    QByteArray nome;
    bool ordenado = true; // the children in the order of the list (a group of tax fields: any order)
    std::vector<Filho> filhos;
};

// Whether a child of the kind is written in a document of that layout version (4.00, 3.10, 2.00).
bool DaVersao(Versoes v, double versao);
// The layout versions as a message names them ("até a 2.00", "a partir da 3.10" ...).
QString NomeDasVersoes(Versoes v);

// The group named nome inside pai (an entry for that parent first, then the name's own entry);
// null when the name is a field, which holds its value only.
const Grupo* GrupoDoLeiaute(QByteArrayView pai, QByteArrayView nome);

// The pattern of an attribute the element may carry; null when the element carries no such one.
const QRegularExpression* PadraoDoAtributo(QByteArrayView elemento, QByteArrayView atributo);

} // namespace vorq::leiaute
