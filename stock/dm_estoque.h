#pragma once
// The stock data module: every quantity of stock is the sum of rows of estoque_movimento. It holds
// the datasets of the product, movement, grid, product-table, kit and lot screens and posts stock
// movements (MovimentarEstoque, or the server procedure estoque_movimento_pro).
#include "platform/db/dataset.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>

// What the last sale and purchase of a product were worth (SQL_Movimento_MP_GetUltimoPreco).
struct TUltimoPreco {
    double ultimo_preco_venda_db = 0;
    double ultimo_preco_compra_db = 0;
};

// The eight arguments of estoque_movimento_pro / estoque_movimento_pro_lote, in call order.
struct TEstoqueBaixa {
    int p_id_produto = 0;
    double p_entrada_fisico = 0;
    double p_saida_fisico = 0;
    double p_entrada_uni_financeiro = 0;
    double p_saida_uni_financeiro = 0;
    int p_id_cliente_fornecedor = 0;
    int p_id_nf = 0;
    int p_id_tipo = 0;
};

// One movement row as a document posts it (the notes of the fiscal area): every column the
// movement table keeps for a document, the money columns as given. Null QVariants store NULL.
struct TMovimentoDocumento {
    int id_produto = 0;
    int id_tipo = 0;
    QDateTime data;   // invalid: now
    double entrada_fisico = 0, saida_fisico = 0;
    double entrada_uni_financeiro = 0, saida_uni_financeiro = 0;
    double entrada_financeiro = 0, saida_financeiro = 0;
    int id_cliente_fornecedor = 0;
    int id_nf = 0;
    QVariant nf_entrada, nf_saida;
    QVariant ETM_NFE_ID, ETM_NFI_ID, ESM_COR, ESM_TAMANHO;
    QVariant lote_tipo, lote, lote_materia_prima;
    QDateTime lote_data_vencimento, data_fabricacao;   // invalid or before day 0: NULL
    double preco_maximo_consumidor = 0;                // <= 0: NULL
};

class TDM_Estoque : public QObject {
    Q_OBJECT
public:
    explicit TDM_Estoque(QObject* parent = nullptr);
    ~TDM_Estoque() override;

    // Forwards to TDM_Bd::Conecta.
    bool Conecta(bool valor, bool msg);

    // --- datasets (each applied to the database right after a post where the screens expect it)
    zel::db::DataSet* CDS_Produtos;            // materia_prima row :id; after insert grid/lot flags "N"
    zel::db::DataSet* CDS_ListaProdutos;       // products with saldo_fisico and f_tipo (read only)
    zel::db::DataSet* CDS_Produto_Kit;         // MATERIA_PRIMA_COMPOSICAO of :produto_pai_id; changes wait for applyUpdates
    zel::db::DataSet* CDS_MP_Baixa;            // appends one movement row; new record takes GEN_BAIXA_ID
    zel::db::DataSet* CDS_MovimentoEstoque;    // estoque_movimento_vw + codigo, by id
    zel::db::DataSet* CDS_Estoque_Tipo;        // estoque_tipo by id
    zel::db::DataSet* CDS_Producao;            // producao with the product's nome
    zel::db::DataSet* CDS_Invetario;           // inventory at :data (AbrirInventario)
    zel::db::DataSet* CDS_Estoque_Minimo;      // products below their minimum
    zel::db::DataSet* CDS_Estoque_Maximo;      // products above their maximum
    zel::db::DataSet* cdsGrade;                // GRADE; moving it reopens rows and columns
    zel::db::DataSet* cdsGradeLinha;           // GRADE_LINHA of the current grid
    zel::db::DataSet* cdsGradeColuna;          // GRADE_COLUNA of the current grid
    zel::db::DataSet* cdsGradePesq;            // GRADE, read only, for look-up combos
    zel::db::DataSet* cdsEstoqueMovimentoGrade; // in memory: Linha, Coluna, Quantidade
    zel::db::DataSet* cdsTabelaProduto;        // TABELA_PRODUTO; moving it reopens the bands
    zel::db::DataSet* cdsTabelaProdutoItem;    // TABELA_PRODUTO_ITEM of the current table
    zel::db::DataSet* cdsDiametro;             // distinct diameters of :tpi_tbp_id
    zel::db::DataSet* CDS_Lote_Produto_Estoque; // lot balances (AbrirLoteProdutoEstoque)
    zel::db::DataSet* CDS_DetalhesTributacao;  // nf_detalhes_trib of :uf
    zel::db::DataSet* CDS_ListaCST;            // cst of nf_cst
    zel::db::DataSet* CDS_CST;                 // nf_cst
    zel::db::DataSet* CDS_ListaTributacao;     // nf_tributacao

    // --- posting -------------------------------------------------------------------------
    // Posts one movement and returns its id. Entries keep only the entry columns, exits only the
    // exit columns; dates and a maximum price <= 0 are stored as NULL. On failure shows "Não
    // gerar o estoque. Motivo: ..." and aborts silently (zel::ui::SilentAbort).
    int MovimentarEstoque(int pIdProduto, double pEntradaFisico, double pSaidaFisico,
                          double pEntradaUniFinanceiro, double pSaidaUniFinanceiro,
                          int pIdClienteFornecedor, int pIdNf, int pIdTipo, const QString& pLoteTipo,
                          const QString& pLote, const QString& pLoteMateriaPrima,
                          const QDateTime& pDataVencimento, const QDateTime& pDataFabricacao,
                          double pPrecoMaxConsumo, bool Transacao);
    // Stores one movement in the caller's unit on c, its id taken from GEN_BAIXA_ID, and returns
    // the id. The one writer of movement rows from code: MovimentarEstoque goes through it too.
    // Errors reach the caller.
    int GravarMovimento(const TMovimentoDocumento& m, zel::db::Connection& c);
    // SQL_Estoque_Baixa / SQL_Estoque_Baixa_Lote: CALL estoque_movimento_pro(...) / _lote(...).
    void EstoqueBaixa(const TEstoqueBaixa& b);
    void EstoqueBaixaLote(const TEstoqueBaixa& b);

    // --- grids ---------------------------------------------------------------------------
    // Writes every record of cdsEstoqueMovimentoGrade as a cell of movement CodigoBaixa.
    void InserirGrade(int CodigoBaixa);
    // Balance per cell (Linha, Coluna, Quantidade) of a product; the caller owns the result.
    std::unique_ptr<zel::db::DataSet> EstoqueGrade(int IdProduto);
    // The cells of one movement.
    std::unique_ptr<zel::db::DataSet> EstoqueGradeItem(int IdEstoqueItem);

    // --- lots ----------------------------------------------------------------------------
    // Entered − left − reserved on open exit notes, for one lot of a product; the note-lot row
    // CodigoNotaFiscalItemLote does not reserve against itself. 0 when the lot is unknown.
    double GetEstoqueLote(int CodigoProduto, int CodigoNotaFiscalItemLote, const QString& Lote);
    // Reopens CDS_Lote_Produto_Estoque: lots containing `lote` (empty: all), and when both dates
    // are valid, lots whose latest expiry lies between them (both ends included).
    void AbrirLoteProdutoEstoque(int CodigoProduto, int CodigoNotaFiscalItemLote, const QString& lote,
                                 const QDate& de, const QDate& ate);
    bool LoteProdutoExiste(int CodigoProduto, const QString& Lote);

    // --- look-ups ------------------------------------------------------------------------
    QString GetEstoqueTipo(int IdTipo);                                   // "" when missing
    // Primary type of a direction ("Entrada" or "Saida"); 0 when none.
    int GetEstoqueTipoPrimario(const QString& tipo);
    std::unique_ptr<zel::db::DataSet> GetMateriaPrima(int CodigoProduto);
    bool GetMateriaPrimaPossuiLote(int Codigo);
    std::unique_ptr<zel::db::DataSet> GetNCM(const QString& Codigo);
    double GetPrecoCusto(int IdProduto);                                  // PRT_PRECO_CUSTO; 0 when missing
    // Unit entry value of the product's latest entry movement; 0 when none.
    double GetUltimoPrecoCusto(int CodigoProduto);
    // SQL_Estoque_GetPrecoCusto: unit value of the latest entry of the primary entry type.
    double GetPrecoCustoUltimaEntrada(int IdProduto);
    TUltimoPreco GetUltimoPreco(int IdProduto);                          // SQL_Movimento_MP_GetUltimoPreco
    double VerificaEstoque(int IdProduto);                                // SQL_Verifica_Estoque (running balance)
    double EstoqueVerifica(int IdProduto);                                // SQL_Estoque_Verifica (entries − exits)
    QString GetUltimoCodigoProduto();                                     // SQL_GetUltimoCodigoProduto
    // SQL_GetLastId: the id of the row of `tabela` whose `campo_tmp` holds `valor_temp`; tables and
    // columns only from the fixed list the procedure accepts; 0 when none.
    qlonglong GetLastId(const QString& tabela, const QString& campo_tmp, const QString& campo_id,
                        const QString& valor_temp, zel::db::Connection& c = zel::db::Connection::shared());
    // SQL_VerificaCodigoProduto: how many other products (id <> :id) use the code.
    int VerificaCodigoProduto(const QString& codigo, int id);

    // --- lists ---------------------------------------------------------------------------
    // The product list page: products whose code, bar code or name contain `pesquisa` (typed
    // wildcards taken literally), ordered by code, `quantidade` rows from `inicio`.
    void AbrirListaProdutos(const QString& pesquisa = QString(), int inicio = 0, int quantidade = 100);
    // Inventory at a date: per product the balance and cost of its movements up to that day.
    void AbrirInventario(const QDate& data);
    // Reopens the minimum and maximum warning lists.
    void AbrirEstoqueMinimoMaximo();

    // --- grid and product-table dialogs ---------------------------------------------------
    // Row, column and band deletes wait here until the dialog that made them is saved.
    void AplicarGrade();     // writes the pending row and column deletes
    void CancelarGrade();    // forgets them (the rows come back)
    void AplicarTabelaProduto();
    void CancelarTabelaProduto();

    // The page statement of the product list (with or without the search condition).
};

TDM_Estoque& DM_Estoque();
void DestruirDM_Estoque();
