#pragma once
// Rules of the party record shared by the party screens, pickers and the fiscal readers.
#include <QString>
#include <QVariant>

namespace participantes {

// "%" + text + "%" with %, _ and \ escaped, for "LIKE :p ESCAPE '\\'": typed text never acts as a
// wildcard and cannot end the literal. The same as ::PadraoContem (app/config/pesquisa_sql.h).
QString PadraoContem(const QString& texto);

// The registry's telephone text split into two telephones: "(11)3333-4444/(21)5555-6666" gives
// telephone 1 = the second one (21 5555-6666) and telephone 2 = the first (11 3333-4444).
// ok is false when a part is not "(area)number" or does not fit the columns; the caller then keeps
// the whole text in the notes.
struct Telefones {
    bool ok = false;
    QString ddd1, telefone1, ddd2, telefone2;
};
Telefones SepararTelefone(const QString& texto);

// Digits of a document punctuated as CPF (11 digits) or CNPJ (14); anything else gives "".
QString FormatarCpfCnpj(const QString& documento);

// PRT_ID of the participant whose CNPJ or CPF is the document (bare or punctuated); -1 when none.
int GetPossuiParticipante(const QString& documento);
// PRT_NOME of a participant; empty when there is none.
QString NomeParticipante(int id);

// The next party id: the highest id of the whole table plus one (1 for an empty table), read with
// a lock on the table's last key so two users saving at once never get the same id. Must run
// inside the caller's transaction; the insert must follow in the same transaction.
int ProximoIdParticipante();
// The id the code box proposes when a dialog opens (no lock; the save takes the real one).
int IdPropostoParticipante();

// Rows other than id holding the document (any kind).
int ContarDocumento(const QString& documento, int id);
// Id of a row of the given kind holding the document, other than id; -1 when none.
int BuscarDocumentoDoTipo(const QString& documento, const QString& tipo, int id);

// Width in characters of a text column of the party table (0 when not a text column); texts
// from outside (the public registry) are cut to it so a save never fails on their length.
int LarguraColuna(const QString& coluna);
QString CaberNaColuna(const QString& coluna, const QString& texto);

} // namespace participantes
