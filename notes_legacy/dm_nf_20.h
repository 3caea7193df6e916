#pragma once
// The documents of the older note model (raw-material entries and exits, sales notes) on
// nf_movimentacao and its companions: the chains every screen of the model reads and writes, the
// in-memory working copies the editors fill, the numbering of the issued notes and the labels of
// the status codes and document kinds.
#include "platform/db/dataset.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace nf20 {
// nf_movimentacao.status
inline constexpr char StatusEdicao[] = "0";
inline constexpr char StatusEnviado[] = "1";
inline constexpr char StatusErroValidacao[] = "2";
inline constexpr char StatusCancelada[] = "3";
inline constexpr char StatusConfirmada[] = "5";
// nf_movimentacao.f_tipo
inline constexpr char TipoEntrada[] = "0";
inline constexpr char TipoSaida[] = "1";

// "Edição", "Enviado", "Erro Validação", "Cancelada", "Confirmada"; "Outras" for anything else,
// a missing status included.
QString StatusNome(const QVariant& status);
// "Entrada" for "0", "Saida" for "1", empty otherwise.
QString TipoNome(const QVariant& fTipo);
// The entry and sales-note editors refuse to save a document in one of these states.
bool StatusBloqueiaEdicao(const QVariant& status);
} // namespace nf20

class TDM_NF_20 : public QObject {
    Q_OBJECT
public:
    explicit TDM_NF_20(QObject* parent = nullptr);

    bool Conecta(bool valor, bool msg);

    // One document with its derived columns; parameter id (0: none, used to append). A new row
    // learns its id from the server on insert and the chain then reads that row.
    zel::db::DataSet* CDS_Movimentacao_MP;
    // Items of a document (parameter id = id_movimentacao).
    zel::db::DataSet* CDS_Movimentacao_Itens;
    // Instalments of a document ordered by numero, with the document type's name.
    zel::db::DataSet* CDS_Movimentacao_Parcelas;
    // The financial title created for a document (parameter id_documento; unset: no rows).
    zel::db::DataSet* CDS_Movimentacao_MP_Caixa;
    // Instalments of a title ordered by numero (parameter id = id_contas_pagar_receber).
    zel::db::DataSet* CDS_Contas_PagarReceber_Parcelas;
    // Trailers and observations of a document (parameter ip_produto = id_movimentacao).
    zel::db::DataSet* CDS_Reboque;
    zel::db::DataSet* CDS_obsfisco;
    zel::db::DataSet* CDS_obscont;
    // Import declarations of an item (ip_item) and the additions of a declaration (id_di).
    zel::db::DataSet* CDS_DI;
    zel::db::DataSet* CDS_Adi;
    // Stored XML of a note (numero, serie); read only.
    zel::db::DataSet* CDS_XML;
    // Reference lists.
    zel::db::DataSet* CDS_Estoque_Tipo;
    zel::db::DataSet* CDS_Documentos;
    zel::db::DataSet* CDS_ListaCat_CentroCusto;
    zel::db::DataSet* CDS_Lista_CentroCusto;
    zel::db::DataSet* CDS_TabelaPreco;
    // Data of the send and of the tax routines. The party (id) with its NF-e address: the first
    // address when end_nfe is "Endereço 1", the second otherwise (empty included).
    zel::db::DataSet* CDS_EnviaNota_Clientes;
    // A product's taxation for a party (uf_empresa, id_produto, id_cliente): the product, its
    // group's details for the party's state, and as aliq_int the group's ICMS rate in the
    // company's state. No row when the group has no details for the party's state.
    zel::db::DataSet* CDS_EnviaNota_GetProduto;
    // A carrier (id = codigo) and an operation (pid).
    zel::db::DataSet* CDS_EnviaNota_Transportadores;
    zel::db::DataSet* CDS_EnviaNota_GetOperacao;
    // The documents list; opened by AbrirGerencia.
    zel::db::DataSet* CDS_Gerencia_Movimentacao;
    // The paper note (id_movimentacao): the document with its operation, its party (dest_ columns,
    // the NF-e address) and its carrier (transp_ columns).
    zel::db::DataSet* CDS_NF1;

    // Working copies: in memory only, emptied and filled by the editors, never applied.
    zel::db::DataSet* CDS_TMP_Movimentacao_Itens;
    zel::db::DataSet* CDS_Temp_Parcelas;
    zel::db::DataSet* CDS_TMP_Reboque;
    zel::db::DataSet* CDS_TMP_obsfisco;
    zel::db::DataSet* CDS_TMP_obscont;
    zel::db::DataSet* CDS_TMP_DI;
    zel::db::DataSet* CDS_TMP_Adi;

    // Opens a parameterised chain after setting its parameter.
    static void Abrir(zel::db::DataSet* ds, const QString& parametro, const QVariant& valor);
    // Empties a working copy (it keeps its fields).
    static void Esvaziar(zel::db::DataSet* ds);

    // The documents list; `condicao` is a condition built by the list frame from fixed texts
    // whose values are all in `params` (bound), empty for every document.
    void AbrirGerencia(const QString& condicao = QString(), const QVariantMap& params = {});

    // The next note number of a series, environment and model: 1 + the greatest of the starting
    // number of the parameters (only for the model they name) and the numbers of the sent and
    // cancelled notes the company issued itself. Locks the parameter row: run it inside the
    // unit of work that stores the number, so two sends never get the same one.
    static qint64 GetNumeracaoNF(const QString& serie, const QString& ambiente, const QString& modelo,
                                 zel::db::Connection& c = zel::db::Connection::shared());

    // The deletion of a document's stored instalments (before they are written again).
    static void DeleteParcelas(int idMovimentacao);
    // Sets the financial title of a document.
    static void UpdateIdCaixa(int idMovimentacao, int idCaixa);
    // The open instalments of a title are marked "Cancelado NF"; a paid one keeps its payment.
    // Returns the numbers of the paid ones, for the user to refund or reverse.
    static QStringList CaixaCancela(int idCaixa);
    // A product's physical balance: entries minus exits of its movements, 0 when none.
    static double EstoqueVerifica(int idProduto);
    struct EstoqueProduto {
        int id = 0;
        QString nome;
        double estoque = 0;   // physical stock after its most recent movement, 4 places
    };
    static EstoqueProduto VerificaEstoque(int idProduto);
    // Last sale and purchase unit prices: of the most recent movement of the primary exit / entry
    // stock type, 0 when none, 4 places.
    static void UltimoPreco(int idProduto, double& venda, double& compra);
    // The product's price in a price table (invalid when it has none there).
    static QVariant TabelaPrecoItem(int idProduto, int idTabelaPreco);
    // A stock movement posted through estoque_movimento_pro.
    static void EstoqueBaixa(int idProduto, double entradaFisico, double saidaFisico, double entradaUni,
                             double saidaUni, int idClienteFornecedor, int idNf, int idTipo);
    // Stores the XML of a sent note (replacing the one of the same number).
    static void SetXml(const QString& chave, const QByteArray& xml, int numero, int serie);

private:
    void criarCopias();
};

// The one instance; created on first use.
TDM_NF_20& DM_NF_20();
