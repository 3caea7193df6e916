#pragma once
// Import of sales-order items into a note: the checks, the grid check listing, and the note and
// note items written with the order statuses recomputed, all in one transaction.
#include "platform/db/dataset.h"

#include <QList>
#include <QString>
#include <functional>

namespace importacao {

enum class TTipoNF { tnfNF, tnfNFS };

// One selected item of cdsVendaItemImportar (VNI_QUANTIDADE is what is left to invoice).
struct ItemSelecionado {
    int VNI_ID = 0, VNI_ITEM = 0, PTR_TIPO_TRIBUTACAO = 0;
    QString PTR_NOME, PTR_UTILIZAR_GRADE;
    double VNI_QUANTIDADE = 0;
};
QList<ItemSelecionado> ItensSelecionados(zel::db::DataSet& itens, const QList<int>& linhas);

struct Importacao {
    int FCodigoNotaFiscal = 0;
    int FCodigoParticipante = 0;   // < 1: a new note is made from the order
    TTipoNF FTipoNF = TTipoNF::tnfNF;
};

// The whole import (steps 1 to 8): refusals stop before anything is written; a failure of the
// writes rolls everything back and shows "Não foi possível importar o item da Venda/Pedido para a
// Nota Fiscal. Motivo: ..." (then SilentAbort). On success imp.FCodigoNotaFiscal holds the note and
// the answer is true. gradeImportar: CodigoItem, Linha, Coluna, Quantidade of the chosen cells;
// missing cells of a grid item are filled with what is left of them.
bool ImportarItens(Importacao& imp, int codigoVenda, const QString& estadoCliente,
                   const QList<ItemSelecionado>& itens, zel::db::DataSet& gradeImportar);

// The note writes belong to the fiscal data module (notes from sales orders), which sits above
// this area: the fiscal area installs them at start-up. Without them the import fails and writes
// nothing.
struct GravacaoNota {
    // The note for the order, with the NF parameters' defaults, in the caller's unit; its id.
    // itens: how many note items InserirNFItens writes next (their keys are taken with the note's).
    std::function<int(int codigoVenda, int itens)> InserirNF;
    // One note item for each order item (VNI_QUANTIDADE units), linked to it, with its grid cells,
    // numbered on from the note's highest item.
    std::function<void(int codigoNF, const QList<ItemSelecionado>& itens, int tipoNF, zel::db::DataSet& gradeImportar)>
        InserirNFItens;
    // PNF_TPNF of the NF parameters, the direction the new note items are taxed for (1, exit,
    // when the parameters do not say); the parameters are read with the order codigoVenda, for the
    // note's header that may follow.
    std::function<int(int codigoVenda)> TipoNFParametros;
    // The note's batches, after the import's unit is stored.
    std::function<void(int codigoNotaFiscal)> GerarLoteNotaFiscal;
};
void InstalarGravacaoNota(GravacaoNota g);

} // namespace importacao
