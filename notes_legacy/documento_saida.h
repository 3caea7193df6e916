#pragma once
// Rules of the raw-material exit document: the item calculation (also used by the sales-note
// editor), the sum of the working items into the header, the check before saving and the save
// itself, which writes the header, items, stock exits and the receivable title with its
// instalments as one unit of work.
#include <QString>
#include <QVariantMap>

#include "notes_legacy/tobj_cst.h"

namespace zel::db {
class DataSet;
}


// The discount is per unit: total = (price - discount) x quantity. The ICMS rate is looked up only
// when the operation's ICMS taxation is "Tributado"; nothing else is computed here. The product id
// and the flag take part in nothing.
void CalculaItemNotaSaida(const QString& idProduto, const QString& codigoProduto, int idCliente, double frete,
                          double precoUnitario, double desconto, double quantidade, const QString& flag,
                          const QString& idOperacao, TOBJ_CST& r);

// Writes the results of the calculation into the current item of a working copy.
void GravarCalculoItem(zel::db::DataSet& item, const TOBJ_CST& r);

// Sums the working items into the header values (nf_movimentacao column names).
void CalculaTotaisNotaSaida(const zel::db::DataSet& itens, QVariantMap& nota);

namespace saida {
// The header (nf_movimentacao columns typed on the "Nota" tab) and the receivable title
// (contas_pagar_receber columns of the "Fatura" tab) of a new exit document.
struct Documento {
    QVariantMap nota;
    QVariantMap fatura;
};

// The check before saving: the first totals mismatch, else the list of missing data; empty when
// the document may be saved. Amounts are compared in cents, so a split such as 33.33 + 33.33 +
// 33.34 matches 100.
QString Valida(const Documento& d, const zel::db::DataSet& itens, const zel::db::DataSet& parcelas);

// "Produto <nome> atualmente esta indisponivel para dar baixa no estoque!" for the first working
// item whose product's current stock is below its quantity; empty when all can leave.
QString VerificaEstoque(const zel::db::DataSet& itens);

// Each item's freight and other expenses as its share of the header's by its total; 0 when the
// products total is 0.
void RateiaFreteDespesas(zel::db::DataSet& itens, const QVariantMap& nota);

struct Resultado {
    bool ok = false;
    QString mensagem;
    QString detalhe;   // the database's own error behind a failed save
    int idMovimentacao = 0;
    int idTitulo = 0;
};

// Checks the stock, apportions freight and expenses, then writes everything in one unit of work:
// on any failure nothing is left in the database.
Resultado Salvar(Documento& d, zel::db::DataSet& itens, const zel::db::DataSet& parcelas);
} // namespace saida
