#pragma once
// The buyer's CFOP of a supplier's: the CFOP table numbers an exit 5 (inside the state), 6 (to
// another state) or 7 (abroad) and an entry 1, 2 or 3 of the same origins, and the EFD takes on an
// entry only CFOPs beginning with 1, 2 or 3. A correspondence (PARAMETRO_CFOP_CORRESPONDENCIA)
// takes the supplier's exit CFOP to the registered entry CFOP of its origin; one that does not is
// never applied, and is named wherever it would be. An entry of products (a supplier's note) whose
// items still carry an exit CFOP is brought to the correspondence here: its CFOPs alone change, each
// change written to the note's history (NOTA_FISCAL_HISTORICO).
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace zel::fiscal {

inline bool CFOPDeSaida(int CFOP) { return CFOP >= 5000 && CFOP <= 7999; }
inline bool CFOPDeEntrada(int CFOP) { return CFOP >= 1000 && CFOP <= 3999; }

// Why De -> Para may not be a correspondence (a clause: "o CFOP Para 9999 não é de entrada, ...");
// empty when it may. ParaCadastrado: the CFOP registry holds Para.
QString MotivoCorrespondenciaInvalida(int De, int Para, bool ParaCadastrado);

// The stored correspondence of a CFOP (the first row of its "CFOP De").
struct CorrespondenciaCFOP {
    int De = 0;
    bool Guardada = false;   // a row exists
    int Para = 0;
    bool ParaCadastrado = false;
    // Stored and one that may be applied.
    bool Valida() const { return Guardada && MotivoCorrespondenciaInvalida(De, Para, ParaCadastrado).isEmpty(); }
};
// Each CFOP given with its stored correspondence, read in one statement.
QHash<int, CorrespondenciaCFOP> LerCorrespondenciasCFOP(const QList<int>& CFOPs);
// The same rule in SQL: the entry CFOP the correspondence of the CFOP `De` (an SQL expression, "?"
// for a bound one) gives, or NULL when it has none that may be applied. For the statements that
// apply it.
QString SqlCorrespondenciaAplicavel(const QString& De);

// An exit CFOP without a correspondence that may be applied (Correspondencia.Guardada: a stored one
// that may not) and the items carrying it, as the caller names them ("NF-e 000000123, item 1").
struct CFOPSemCorrespondencia {
    CorrespondenciaCFOP Correspondencia;
    QStringList Itens;
};
// The CFOPs one a line, "CFOP 5102: NF-e 000000502, item 2", a stored correspondence that may not be
// applied named with why.
QString ListaCFOPsSemCorrespondencia(const QList<CFOPSemCorrespondencia>& CFOPs);
// What the import and the booking say of them: "Os CFOPs abaixo não possuem CFOP de correspondência
// para a entrada" + Consequencia + ":" and the list.
QString TextoCFOPsSemCorrespondencia(const QList<CFOPSemCorrespondencia>& CFOPs, const QString& Consequencia);

// An item with an exit CFOP of an entry of products, with its CFOP's stored correspondence.
struct ItemComCFOPDeSaida {
    int Nota = 0;
    QString Numero;   // NFE_NNF
    int Item = 0;     // NFI_NITEM
    int CFOP = 0;
    CorrespondenciaCFOP Correspondencia;
    // "Nota 000000123, item 1"
    QString Nome() const;
};
// Those items of the notes given that are open or booked entries of products (NFE_TPNF 2, status
// "A" or "F"), in note and item order.
QList<ItemComCFOPDeSaida> ItensComCFOPDeSaida(const QList<int>& Notas);
// Brings those items, and the note's own CFOP when it is an exit one, to the correspondence that
// may be applied, in one unit of work: the CFOP alone changes (amounts, written totals, status,
// numbers, stock and instalments stay), each change written to the note's history with the user
// and the time. Answers the items changed, with the CFOP they had.
QList<ItemComCFOPDeSaida> AplicarCorrespondenciasCFOP(const QList<int>& Notas);

// The way out for those notes: Motivo (why they are named), then each exit CFOP with the entry CFOP
// its correspondence gives, or, as the import names it, without one that may be applied; asked, the
// clerk registers the missing ones (Cadastrar: the correspondence screen on that "CFOP De"; none:
// not offered) and the items are brought to their correspondence; what was done, or what is left,
// is said. True when no item of those notes carries an exit CFOP any longer.
bool LevarAoCFOPDeEntrada(const QList<int>& Notas, const QString& Motivo, const std::function<void(int CFOPDe)>& Cadastrar);

} // namespace zel::fiscal
