#pragma once
// The sales-order data module: the order tables (VENDA, VENDA_ITEM, VENDA_ITEM_GRADE), the order
// status vocabulary and the rule that recomputes order and item statuses from the note items that
// reference them (NOTA_FISCAL_ITEM.NFI_VNI_ID), the datasets of the order screens and catalogues,
// and the query factories the fiscal side uses to build notes from orders.
#include "platform/db/dataset.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TDMManutencaoComercial : public QObject {
    Q_OBJECT
public:
    explicit TDMManutencaoComercial(QObject* parent = nullptr);
    ~TDMManutencaoComercial() override;

    // --- datasets ---------------------------------------------------------------------------
    zel::db::DataSet* cdsClassificacao;          // CLASSIFICACAO_ORC_VENDA; key from its sequence
    zel::db::DataSet* cdsCondicao;               // CONDICAO_PAGAMENTO; key from its sequence
    zel::db::DataSet* cdsPedido;                 // orders with customer, carrier, seller names
    zel::db::DataSet* cdsPedidoItem;             // items of :VNI_VND_ID with the product columns
    zel::db::DataSet* CDS_TabelaPreco;           // price tables valid today
    zel::db::DataSet* cdsVendaImportar;          // orders with something left to invoice
    zel::db::DataSet* cdsVendaItemImportar;      // open items of :VNI_VND_ID, remaining quantity
    zel::db::DataSet* cdsVendaItemGrade;         // in memory: Linha, Coluna, Quantidade
    zel::db::DataSet* cdsVendaItemGradeImportar; // in memory: CodigoItem, Linha, Coluna, Quantidade

    // The order list statement without ordering (filters append to it).
    static QString SqlPedido();
    // The order-import statement; its conditions end the text, so more conditions may follow.
    static QString SqlVendaImportar();

    // --- status rule --------------------------------------------------------------------------
    // Recompute VNI_TIPO and VNI_QUANTIDADE_FATURADA of the order's items / of one item, and
    // VND_TIPO of the order / of the order owning an item. With Transacao the routine is its own
    // unit of work and a failure shows its warning and aborts silently; without, it joins the
    // caller's transaction and raises the same text. A cancelled order (and its items) keeps 'C'.
    bool AtualizarStatusVendaItemPorVenda(int CodigoVenda, bool Transacao);
    bool AtualizarStatusVendaItemPorVendaItem(int CodigoVendaItem, bool Transacao);
    bool AtualizarStatusVendaPorVenda(int CodigoVenda, bool Transacao);
    bool AtualizarStatusVendaPorVendaItem(int CodigoVendaItem, bool Transacao);
    // Both of the order's, in one statement.
    bool AtualizarStatusVendaEItensPorVenda(int CodigoVenda, bool Transacao);
    // Order and every item to 'C', in one unit of work.
    bool CancelarPedido(int Codigo);

    // --- query factories (the caller owns the result) -----------------------------------------
    std::unique_ptr<zel::db::DataSet> GetVenda(int Codigo);
    // The order items of the ids with their products' columns, ids bound one by one.
    std::unique_ptr<zel::db::DataSet> GetVendaItemGrade(int CodigoItem);
    std::unique_ptr<zel::db::DataSet> GetVendaItemGradeImportarDefault(int Codigo);
    std::unique_ptr<zel::db::DataSet> GetVendaItemQuantidade(int CodigoVendaItem, int CodigoNotaFiscalItem,
                                                             int CodigoNotaFiscalServicoItem,
                                                             int CodigoMovimentacaoItem);
    // Replaces the item's grid rows by cdsGrade's rows (Linha, Coluna, Quantidade).
    void GravarVendaItemGrade(int Codigo, zel::db::DataSet& cdsGrade);
    QString GetVendaItemGradeDescricao(int Codigo);
    bool GetUltrapassouQuantidade(int CodigoVendaItem, int CodigoNotaFiscalItem, int CodigoNotaFiscalServicoItem,
                                  int CodigoMovimentacaoItem, double Quantidade);
    QList<int> GetPedidoNotaFiscal(int CodigoNotaFiscal);
    bool GetVendaPossuiItemImportadoOrcamento(int CodigoVenda);
    double GetTotalVenda(int Codigo);
    int GetNovoItemVenda(int Codigo);
    // The next order number, six digits with leading zeros (GEN_VENDA_NUMERO).
    static QString NovoNumeroVenda();

    // --- vocabulary -----------------------------------------------------------------------------
    static QString DescricaoStatusVenda(const QString& codigo);   // A/P/F, anything else "Cancelado"
    static QString DescricaoStatusItem(const QString& codigo);    // first character of the trimmed code
    static QString DescricaoTipoFrete(int modo);                  // "0 - Por conta do emitente", ...

private:
    bool rodarStatus(const std::function<void()>& corpo, bool Transacao, const QString& motivo);
};

TDMManutencaoComercial& DMManutencaoComercial();
void DestruirDMManutencaoComercial();

// Only the characters '0' to '9', in order.
QString ExtrairDigitos(const QString& texto);
// CPF (11 digits) or CNPJ (14 digits) punctuated as the party relation stores it; else "".
QString FormatarCpfCnpj(const QString& texto);
