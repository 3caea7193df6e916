#pragma once
// What removes what a note created: the note and its rows, single items, referenced processes and
// documents, the note's stock movements and its financial instalments; and the list's "Excluir"
// action on an open note. The primitives run in the caller's unit of work on the connection given
// (the shared one by default), show nothing and let a database error reach the caller.
#include <QString>
#include <QStringList>

#include <functional>

namespace zel::db {
class Connection;
class DataSet;
}

namespace zel::fiscal {

// The note row NFE_ID = Codigo with its items and every row that hangs off the note or its items
// (grid, batches, import declarations and additions, export data, references, seals, processes,
// correction letters): nothing in the schema removes them for us.
void ExcluirNotaFiscal(int Codigo);
void ExcluirNotaFiscal(int Codigo, zel::db::Connection& c);
// One item NFI_ID = Codigo with its grid, batches, import declarations and additions, export data.
void ExcluirNotaFiscalItem(int Codigo);
void ExcluirNotaFiscalItem(int Codigo, zel::db::Connection& c);
// One referenced process NFP_ID = Codigo.
void ExcluirNotaFiscalProcesso(int Codigo);
void ExcluirNotaFiscalProcesso(int Codigo, zel::db::Connection& c);
// One referenced document NFR_ID = Codigo.
void ExcluirNotaFiscalReferencia(int Codigo);
void ExcluirNotaFiscalReferencia(int Codigo, zel::db::Connection& c);
// Every stock movement the note posted (ETM_NFE_ID = NotaFiscal) with its grid cells.
void DeleteEstoque(int NotaFiscal);
void DeleteEstoque(int NotaFiscal, zel::db::Connection& c);
// Every instalment of every financial entry of the note (CPR_NFE_ID) that is not paid to
// "Cancelado NF", and the entries marked "nf_canc"; nothing when the note has no entry. A paid
// instalment keeps its payment: the paid ones are returned as "account / instalment (amount)".
QStringList CancelarFinanceiro(int IdNotaFiscal);
QStringList CancelarFinanceiro(int IdNotaFiscal, zel::db::Connection& c);

// What the clerk does about a slip of account Conta still registered at the bank once its note no
// longer counts. The bank-slip area, built after this one, installs its layouts' answer (the next
// remittance's write-off, or a request to the bank); until then the bank is to be asked.
std::function<QString(int Conta)>& PassoBoletoNoBanco();

// The note's slips still registered at the bank, paid or not: sent in a remittance, not liquidated
// through the bank and not yet asked to be written off. One line each, naming the slip's nosso
// número, its instalment ("account / instalment"), amount, due date and remittance, whether it is
// paid, and what the clerk does about it (PassoBoletoNoBanco).
QStringList BoletosNoBanco(int IdNotaFiscal, zel::db::Connection& c);

// Cancelling the editor of a note that was created in it and never saved by the user: the note
// stored for its items goes in one unit of work as "Excluir" takes it (stock, instalments, items,
// the orders it invoiced recomputed). True when nothing is left (also when the note was never
// stored); a failure shows its warning, keeps everything and answers false.
bool DescartarNotaFiscal(int Codigo);

// The note list's "Excluir" for note Codigo (<= 0: the list has no row). Refuses an empty list
// and a note not "A", asks, then in one unit of work deletes the note, undoes its stock and
// instalments and recomputes the sales orders it invoiced; refreshes Lista when given and says
// "Nota Fiscal excluída com sucesso!". A note with a paid instalment is refused, naming the paid
// instalments, and nothing changes. True when deleted; false when refused or answered No; a
// failure shows its warning and aborts silently (zel::ui::SilentAbort).
bool ExcluirNotaFiscalLista(int Codigo, zel::db::DataSet* Lista = nullptr);

} // namespace zel::fiscal
