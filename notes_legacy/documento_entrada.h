#pragma once
// Taxes of an entry document's items and the document's totals, plus the item checks of the
// entry item editor. Nothing here rounds: the figures are stored as computed.
#include "notes_legacy/tobj_cst.h"
#include "platform/db/dataset.h"

#include <QString>

class TDM_NF_20;

struct TOBJ_TotaisItem {
    double F_valorIcms = 0, F_baseicms = 0, F_valor_redu_basecal = 0, F_bCalcIcmSt = 0, F_IcmSt = 0;
    QString f_ncm;
    double F_pis = 0, F_cofins = 0, f_totalitem = 0, f_alic_icms_st = 0, f_ii = 0;
};

struct TOBJ_Totais {
    double F_valorIcms = 0, F_aliquota = 0, F_aliIpi = 0, F_bCalcIcms = 0, F_bCalcIcmSt = 0, F_IcmSt = 0,
           F_vlrIpi = 0, F_totalIten = 0, F_totalfrete = 0, F_desconto = 0, F_seguro = 0, F_outrasdesp = 0,
           F_valor_pis = 0, F_valor_cofins = 0, F_valor_ii = 0, F_valor_total_nota = 0;
    QString F_ncm;
};

namespace nota_entrada {

// The company's state, the product-taxation query's uf_empresa; empty when no company is loaded.
QString UfEmpresa();

// Taxes of one item as the item editor recalculates them. A product without taxation for the
// party's state counts as one with every rate 0.
TOBJ_TotaisItem CalculaTotaisItemEntrada(const QString& cst, int idProduto, int idCliente, double frete,
                                         double percReducao, double aliqIcms, double valorIpi, double valorUnitario,
                                         double desconto, double quantidade, const QString& ufEmpresa = UfEmpresa());

// Taxes of one item from the product's own taxation (run again for every item when the party or
// carrier changes); a flag other than "S" keeps only the total, NCM and freight.
TOBJ_CST CalculaItemNotaEntrada(int idProduto, int idCliente, const QString& flag, double frete,
                                double valorUnitario, double desconto, double quantidade,
                                const QString& ufEmpresa = UfEmpresa());

// Sums the items working copy (every row of its current view) into the header's current row,
// which must be in insert or edit state. The import tax is not part of the note total.
TOBJ_Totais CalculaTotaisNotaEntrada(const zel::db::DataSet& itens, zel::db::DataSet& cabecalho);

// The item editor's recalculation of the item's current row (in insert or edit state) after
// leaving a value field: IPI on the item's current total first, then the taxes above.
void RecalculaItemEntrada(zel::db::DataSet& item, int idCliente, const QString& ufEmpresa = UfEmpresa());

// The refusal of an item that cannot be saved: "Campos (" + the missing entries in the editor's
// order ("Produto, ", "Quantidade, ", "Valor Unitario, ", "Valor Total, ") + ") devem estar
// preenchidos antes de salvar!"; empty when the item may be saved.
QString ConfereItemEntrada(const zel::db::DataSet& item);

// Saves the entry document open in the data module: the header (CDS_Movimentacao_MP, in insert or
// edit state) and, from the working copies, its items with their import declarations and
// additions, instalments, trailers and observations; stored rows missing from a working copy are
// deleted, an item with its declarations and their additions, a declaration with its additions. Everything runs in one unit of work, so a failure writes nothing. A document in a
// closed state ("1", "3", "4") is not saved: its pending header changes are cancelled and
// `salvo` is false. Throws zel::db::DbError when the database refuses a write.
struct ResultadoSalvar {
    int id = 0;
    bool salvo = false;
};
ResultadoSalvar SalvarEntrada(TDM_NF_20& dm);

// The open document's counters: the item sequence (id_sequencial of the working items) and the
// declaration sequence (id_sec of the working declarations); both restart at each opening.
struct Sequencias {
    int item = 0;
    int di = 0;
};

// A new entry document: the working copies emptied and a header appended with the defaults of
// an NF-e of model 55 in the test environment, today's dates, freight mode 9 and the series of
// the note parameters.
void NovaEntrada(TDM_NF_20& dm, Sequencias& seq);

// A stored document read into the header and the working copies: trailers, observations, the
// items with their declarations and additions (tied by the sequences), and, while the document
// is editable (status "0" or "2"), its instalments, with the header put in edit state.
void CarregarEntrada(TDM_NF_20& dm, int idMovimentacao, Sequencias& seq);

// Appends a working declaration for the current item, left in insert state for its dialog.
void NovaDI(TDM_NF_20& dm, Sequencias& seq);
// Removes the current row of the items working copy with its import declarations and their
// additions (the save then deletes the stored ones too). Nothing when the copy is empty.
void ExcluirItem(TDM_NF_20& dm);
// Appends a working addition for the current declaration, left in insert state; without a
// current declaration nothing is appended and "Antes você deve criar ou selecionar uma DI" is
// returned.
QString NovaAdicao(TDM_NF_20& dm);
// Shows only the current item's declarations and the current declaration's additions.
void FiltraDeclaracoes(TDM_NF_20& dm);

// Every working item recalculated from its product's taxation for the party, then the totals
// (the header must be in insert or edit state).
void RecalculaItensEntrada(TDM_NF_20& dm, int idCliente, const QString& ufEmpresa = UfEmpresa());

// The questions of the check before saving, in order, for each total of the items (kept to 4
// places) that differs from the header's; each is answered Yes to save anyway.
QStringList DivergenciasTotais(const TDM_NF_20& dm);
// The refusal for missing header data ("Campos (...) devem estar preenchidos antes de salvar!"),
// empty when nothing is missing.
QString ConfereCabecalhoEntrada(const zel::db::DataSet& mp);

// The header's freight and other expenses shared among the working items in proportion to each
// item's total over the products total, unrounded; a products total of 0 gives 0.
void RateiaFreteDespesas(TDM_NF_20& dm);

// The cash flag of an operation (nf_operacao.f_movimenta_caixa): the entry document takes it as
// its f_movimenta_financeiro when the operation is chosen, so the instalments of an operation that
// moves money are kept at save. Invalid when the operation or the flag column is missing.
QVariant MovimentaCaixaOperacao(int idOperacao);

// The additional information with a chosen text added after " | ".
QString JuntaInformacoes(const QString& atual, const QString& escolhido);

} // namespace nota_entrada
