#pragma once
// Turning selected items of one sales order into a new production order: the statements of the
// sales orders that still have quantity to invoice and of their open items, the colour/size
// check of the selected items against the quantity still to invoice, and the import itself, one
// transaction around the generation (a failure leaves nothing behind).
#include "platform/db/dataset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace compras {

// The sales-order list's base statement (orders with pending quantity), before the filters.
QString SqlVendaImportarBase();

struct FiltroVendaImportar {
    QString numero;          // VND_NUMERO; empty: any
    QString codigoCliente;   // party id as text; empty: any
    enum Periodo { Todos, Cadastro, Entrega } periodo = Todos;
    QDate de, ate;
};
void AbrirVendasImportar(zel::db::DataSet& ds, const FiltroVendaImportar& f);
// Open items ('A' or 'P') of a sales order with VNI_QUANTIDADE = the quantity still to invoice.
void AbrirItensVendaImportar(zel::db::DataSet& ds, int vndId);

// "###,###,##0.00" in the Brazilian format.
QString FormatarQuantidadeGrade(double v);
// One line of the grid problems: "Item: 000003 - <name> - Quantidade a importar: [10,00] -
// Quantidade na grade: [9,00]" followed by a line break.
QString LinhaProblemaGrade(int item, const QString& nome, double aImportar, double naGrade);

// A selected sales item as the import needs it.
struct ItemSelecionado {
    int vniId = 0;
    int item = 0;            // VNI_ITEM
    QString nome;            // PTR_NOME
    double quantidade = 0;   // still to invoice
    bool usaGrade = false;   // PTR_UTILIZAR_GRADE = 'S'
};

// The grid buffer of the import (cells per sales item) and how to fill an item's defaults.
struct GradeImportacao {
    zel::db::DataSet* buffer = nullptr;   // CodigoItem, Linha, Coluna, Quantidade
    // Cells still to place in production for a sales item (Linha, Coluna, Quantidade).
    std::function<std::unique_ptr<zel::db::DataSet>(int vniId)> padrao;
};
// Fills the buffer with the item's default cells when it holds none; returns the sum of its cells.
double SomaGradeItem(GradeImportacao& g, int vniId);

// The import button: checks (messages through Dialogs, nothing written) then generates in one
// transaction. gerar receives the sales order and the item ids in selection order and returns the
// new order id. Returns true when imported (the success message was shown).
bool ImportarParaProducao(int vndId, const QString& estadoCliente, const QList<ItemSelecionado>& itens,
                          GradeImportacao& grade,
                          const std::function<int(int vndId, const QStringList& itens)>& gerar);

} // namespace compras
