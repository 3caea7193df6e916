#pragma once
// Rules of the sales-note editor of the older model: opening a new or stored note into the data
// module's header, stored items and working copies; the checks its fields run; the header totals;
// the recalculation after a party is chosen; and the save, which writes the header, items,
// instalments, trailers and observations as one unit of work.
#include "notes_legacy/nota_fiscal_impostos.h"
#include <QString>
#include <QVariant>

class TDM_NF_20;
namespace zel::db {
class DataSet;
}

namespace nota_fiscal {

// A new sales note: the header appended with its defaults (exit, model "55", environment "2",
// today, "NF", "venda", the series of the NF parameters, cash payment, no freight, number 0), the
// note's stored items opened empty and every working copy emptied.
void NovaNota(TDM_NF_20& dm);
// A stored note: its header, stored items, trailers and observations; the instalments of its
// financial title when the note can no longer be edited, its own otherwise. False when the note
// is not there.
bool CarregarNota(TDM_NF_20& dm, int idMovimentacao);
// Whether a note in this status may still be edited ("0", "2" and anything not sent or cancelled).
bool EdicaoPermitida(const QVariant& status);
// While the editor is open the stored items are written only by the save; this puts the chain
// back to writing each change at once.
void EncerrarEdicao(TDM_NF_20& dm);

// "Campos (...) devem estar preenchidos antes de salvar!" naming what is missing; empty when all
// is there.
QString CamposObrigatorios(const zel::db::DataSet& nota);

struct Resultado {
    bool ok = false;
    QString mensagem;   // shown to the user; empty when the note was simply not saved
    QString detalhe;    // the database's own error behind a failed save
    int id = 0;
};
// The save. A note sent or cancelled is not saved (its header's edit is cancelled); a note whose
// required fields are not all filled is not saved either (the message names them); otherwise the
// header, the stored items and the note's instalments, trailers and observations are written
// together, or nothing is.
Resultado Salvar(TDM_NF_20& dm);

// "Finalizar": products, IPI, ICMS, note total and freight of the header from the stored items.
void Finalizar(zel::db::DataSet& nota, const zel::db::DataSet& itens);
// After a party, supplier or carrier is chosen: the exit item calculation on every item (its
// total and ICMS rate), then the item's ICMS base and value again with the editor's tax routines
// (when given), then the items summed into the header. The exit calculation gives no CST, NCM,
// IPI or substitution figures, so the item keeps its own instead of losing them to zeros.
void Recalcular(TDM_NF_20& dm, TImpostosItem* impostos = nullptr);

// The item's CFOP by the operation and the party's state: abroad ("EX"), another state, or the
// company's own state. Invalid when the operation is not there.
QVariant CfopDoItem(const QVariant& idOperacao, const QString& ufParte, const QString& ufEmpresa);
// Leaving the item's operation: a party not taxed by unit of measure refuses an operation whose
// PIS or COFINS CST is "03". The refusal text, empty when accepted.
QString VerificaPautaPisCofins(int idCliente, const QString& cstPis, const QString& cstCofins);
// Entering the unit value: with a price table and a unit value of 0, the product's price in that
// table (kept at 0 when the table has none). True when the value changed.
bool PrecoDaTabela(zel::db::DataSet& item);
// Leaving the unit value / entering the discount: the refusal text, empty when accepted.
QString ValidaValorUnitario(const zel::db::DataSet& item);
QString ValidaDesconto(const zel::db::DataSet& item);
// "Gravar Item": the item's IPI, PIS and COFINS CSTs from its operation, then the item posted.
void GravarItem(zel::db::DataSet& itens);

} // namespace nota_fiscal
