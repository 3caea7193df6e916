#pragma once
// The production screens' rules, without widgets: the list filters, the order editor's state
// table, validation and save, the item editor's lot rule, and the production control's item and
// sector actions with the finishing of an item (its stock postings in one unit of work).
#include "stock/telas_estoque.h"

#include <QDate>
#include <QString>

class TDM_MRP_Mec;

namespace producao {

using estoque::TFiltro_SQL;

// --- production-order list --------------------------------------------------------------------
struct CriteriosOProducao {
    bool prazo = false;
    QString data1, data2;        // as typed (dd/mm/yyyy)
    bool cliente = false;
    QString nomeCliente;
    int idCliente = 0;
    bool vendedor = false;
    QString nomeVendedor;
    int idVendedor = 0;
    bool id = false;
    QString textoId;
};
// Checks in the order deadline, customer, seller, id; " where " + conditions joined by " and ".
TFiltro_SQL MontarFiltroOProducao(const CriteriosOProducao& c);

// --- items in production -----------------------------------------------------------------------
struct CriteriosListaProducao {
    bool prazo = false;
    QString data1, data2;
    bool produto = false;
    QString nomeProduto;
    int idProduto = 0;
};
// " and " + conditions (appended to the statement that already has its WHERE).
TFiltro_SQL MontarFiltroListaProducao(const CriteriosListaProducao& c);

// --- order editor ------------------------------------------------------------------------------
struct EstadoEditor {
    bool editavel = true;             // boxes, pickers, items and "Salvar", "Aprovar", "Reprovar"
    bool finalizarVisivel = false;
    bool finalizarHabilitado = false;
    bool detalhesHabilitado = false;
};
// '0'/'1' editable; '2' read-only with "Finalizar" and "Detalhes"; '3' read-only with neither;
// '4' read-only, "Finalizar" shown but off, "Detalhes" on.
EstadoEditor EstadoDoEditor(const QString& status);

// The missing fields of an order, as listed in the warning ("Cliente, Itens, "); empty: none.
QString CamposFaltandoOrdem(int idCliente, int quantidadeItens);
// "Campos " + lista + " devem estar preenchidos antes de salvar!"
QString MensagemCampos(const QString& lista);
// The same with the list in parentheses (the detail's dialogs).
QString MensagemCamposParenteses(const QString& lista);

// total_produto = sum of the buffer's "Total"; total_orcamento = acréscimo + produtos − desconto.
// The order row must be in edit or insert.
void RecalcularTotais(TDM_MRP_Mec& dm);
// Saves the current order row of CDS_Mec_OProducao (being edited or inserted) and writes the item
// buffer back: stored items missing from the buffer are deleted, the others updated, new ones
// appended (only the order row when gravarItens is false). One unit of work. Returns the order's id.
int SalvarOrdemProducao(TDM_MRP_Mec& dm, bool gravarItens = true);

// Item editor "Salvar" on the buffer row being edited: checks the product and quantity, sets
// status '0', fills an empty lot by the lot rule (date `hoje`), refuses a lot another item (stored
// or in the buffer) has. Shows its message and returns false when refused; posts the row.
bool SalvarItemOrdem(TDM_MRP_Mec& dm, const QDate& hoje = QDate::currentDate());

// --- production control ------------------------------------------------------------------------
struct BotoesItem {
    bool inicializar = false, cancelar = false, finalizar = false;
    bool paginas = false;   // "Novo", "Baixa individual" and the five sector buttons enabled
};
BotoesItem BotoesDoItem(const QString& status);
struct BotoesSetor {
    bool iniciar = false, finalizar = false, cancelar = false;
};
BotoesSetor BotoesDoSetor(const QString& status);

// Opens the item, its materials and its sectors.
void AbrirDetalhes(TDM_MRP_Mec& dm, int idItem);
// "Inicializar": the server makes the standard rows; the item starts today. One unit.
void InicializarItem(TDM_MRP_Mec& dm, const QDate& hoje = QDate::currentDate());
// "Cancelar": asks, then status '3' and the server's closing call. False when not confirmed.
bool CancelarItem(TDM_MRP_Mec& dm);
// "Finalizar": asks about materials used below standard and open sectors (Cancel: nothing
// changes), then in one unit of work adjusts them as answered, posts one exit per material at its
// last purchase cost (lot type "M", material lot = the item's lot) and one entry of the product
// (lot type "A", lot = the item's lot) valued at the materials' total cost over the item's
// quantity, closes the item today and runs the server's closing call. A failure posts nothing.
bool FinalizarItem(TDM_MRP_Mec& dm, const QDate& hoje = QDate::currentDate());

enum class AcaoSetor { Iniciar, Finalizar, Cancelar };
// Applies to the current sector and puts the cursor back on it.
void AplicarAcaoSetor(TDM_MRP_Mec& dm, AcaoSetor acao, const QDate& hoje = QDate::currentDate());

// "Baixar": the typed quantity must be a number; then the server records the consumption of the
// current material row and the materials are read again. False (message shown) when refused.
bool BaixaIndividual(TDM_MRP_Mec& dm, const QString& textoQuantidade);
// "Salvar" of an added material (row being inserted in CDS_DetalhesMateriaPrima) and of an added
// sector (CDS_DetalhesSetores). False (message shown) when refused.
bool SalvarMaterialAdicional(TDM_MRP_Mec& dm, const QString& textoQuantidade);
bool SalvarSetorAdicional(TDM_MRP_Mec& dm);

} // namespace producao
