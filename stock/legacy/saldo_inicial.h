#pragma once
// Opening stock balance documents (ESCADMOV kind 1 with ESITEMOV items): the document numbers
// per establishment and kind (ESNUMMOV), the header's save and delete, the item's checks and
// its save, which posts the stock entry (with its grid cells) and stores the item in one unit of
// work, and the reversal of an item or of a whole document.
#include "platform/db/dataset.h"

#include <QDateTime>
#include <QString>

namespace estoque::legado {

inline constexpr int kMovimentoSaldo = 1;

// Last number + 1 for the establishment and kind; nothing is written.
int sugere_ultimo_movimento(int estab, int movimento);
// Reserves the next number (1 for a new pair) by one atomic statement and returns it.
int verifica_ultimo_movimento(int estab, int movimento);
// Gives a number back: the last number goes down by one when it is still this number.
void volta_numeracao_movimento(int estab, int movimento, int numero);

// Company of the establishment box: the first row of empresa (id, razao); false when none.
bool PrimeiraEmpresa(int& id, QString& razao);

struct CabecalhoSaldo {
    int estab = 0;
    int registro = 0;
    bool novo = true;
    QDate data;
    QString documento, especie;
    QDate data_cad, data_alt;
};
// Reads a stored header; false when there is none.
bool LerCabecalho(CabecalhoSaldo& c);
// Stores the header: a new one with DATA_CAD, an existing one with DATA_ALT (today). Errors are
// passed on (the screen reports them and goes back to the establishment).
void GravarCabecalho(CabecalhoSaldo& c);
// Deletes a header that has no items.
void ExcluirCabecalho(int estab, int registro);

// What a product code gives the item: unit, name and the unit value (the product's cost, 1 when
// it has none). found false when no product has the code.
struct ProdutoItem {
    bool found = false;
    int id = 0;
    QString unidade, nome;
    double valor_unit = 0;
};
ProdutoItem PreencherItem(const QString& codigo);

// "Valor total" entered: quantity × unit value to two places; left with unit value 0: total ÷
// quantity to two places (0 for a quantity of 0).
double TotalDoItem(double quantidade, double valorUnit);
double UnitarioDoTotal(double total, double quantidade);

struct ItemSaldo {
    int estab = 0, registro = 0, item = 0;
    QString material;
    double quantidade = 0, valor_unit = 0, valor_total = 0;
    int esi_idproduto = 0;   // the chosen product's id (0: taken from the code)
    QString esi_lote;
    QDateTime esi_data_vencimento, esi_data_fabricacao;
    double esi_preco_maximo_consumidor = 0;
};
// Next item number of a document (last + 1, 1 for none).
int ProximoItem(int estab, int registro);
// Whether the item is stored.
bool ItemExiste(int estab, int registro, int item);

// The checks before the item is saved, in order; the first failing one's message (shown in a
// "Consistência" box), or empty. Fills esi_idproduto from the code when it was not chosen, and
// clears the lot columns of a product that is neither lot-controlled nor a medicine.
QString ValidarItemSaldo(ItemSaldo& it);
// Whether the product's stock is kept by colour/size grid, and its grid.
int GradeDoProdutoSaldo(int idProduto);

// Saves a new item: the stock entry of the primary entry type (with lot, expiry, manufacture and
// maximum consumer price), the grid cells given in the stock data module's result dataset when
// comGrade, and the item row, all in one unit of work. Returns the movement id.
int GravarItemSaldo(const ItemSaldo& it, bool comGrade);

// Reverses a stored item (an exit of its quantity at its unit value, primary exit type) and
// deletes it, in one unit of work.
void ExcluirItemSaldo(int estab, int registro, int item);
// Reverses and deletes every item, then the header, in one unit of work; false when the header
// does not exist.
bool ExcluirDocumentoSaldo(int estab, int registro);

} // namespace estoque::legado
