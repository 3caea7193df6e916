#pragma once
// Item defaults from the product and the tax rules (ImportarNFIProduto): when a product is put on
// an invoice item, the item receives the product's fiscal identity and the tax settings that apply
// to it, either from the product's own tax columns (simple configuration) or from the tax rule the
// product names and that rule's row for the destination state (composed configuration). Only
// settings are copied; bases and values are the tax calculation's work.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace zel::db {
class DataSet;
}

namespace zel::fiscal {

// Direction of the note as the item defaults see it.
enum class TTipoNotaFiscal { tnfSaida = 0, tnfEntrada = 1 };

// Where the defaults go: the item dataset's current row (the editor) or the parameters of the
// item's insert statement (notes from orders), addressed by column name either way.
class DestinoItem {
public:
    virtual ~DestinoItem() = default;
    virtual QVariant LerValorCampo(const QString& coluna) const = 0;
    virtual void DefinirValorCampo(const QString& coluna, const QVariant& valor) = 0;
};

// A dataset in insert or edit state; a column it does not have raises DbError.
class DestinoDataSet : public DestinoItem {
public:
    explicit DestinoDataSet(db::DataSet& ds) : ds_(ds) {}
    QVariant LerValorCampo(const QString& coluna) const override;
    void DefinirValorCampo(const QString& coluna, const QVariant& valor) override;

private:
    db::DataSet& ds_;
};

// The named parameters of an insert statement (keys are column names).
class DestinoParametros : public DestinoItem {
public:
    explicit DestinoParametros(QVariantMap& valores) : v_(valores) {}
    QVariant LerValorCampo(const QString& coluna) const override;
    void DefinirValorCampo(const QString& coluna, const QVariant& valor) override;

private:
    QVariantMap& v_;
};

// What the defaults read besides the product row. FontesTributacao::DoBanco() reads them from the
// company database; a test may give its own.
struct FontesTributacao {
    QString EmpresaUF;                 // GetEmpresaUF
    int CRT = 1;                       // GetCRT (1 without a company row)
    QString TipoTributacao;            // GetParametroTributacaoTipoTributacao ("S" by default)
    std::function<std::optional<QVariantMap>(int)> Tributacao;                        // rule row
    std::function<std::optional<QVariantMap>(int, const QString&)> TributacaoICMSUF;   // its state row
    std::function<std::optional<QVariantMap>(int, const QString&)> TributacaoCustICMSUF;
    std::function<double(const QString&, const QString&)> AliquotaInterestadual;       // 0 when missing
    std::function<double(int)> PercentualPartilhaDestino;                              // 0 when missing
    std::function<QString(const QVariant&)> ProdutoAtualizarEstoque;                  // "S" when missing
    std::function<QString(const QVariant&)> CFOPAtualizarEstoque;                     // "S" when missing

    static FontesTributacao DoBanco();
    // DoBanco for the items of one note: each answer is read once and remembered (rules, states,
    // rates and CFOPs repeat from item to item and do not change while the note is written), and
    // the stock flag of a product in `produtos` (LerProdutosTributacao) comes from its row.
    static FontesTributacao DoBancoParaUmaNota(const QHash<int, QVariantMap>& produtos);
    // The same with the company's state, its regime and the tax type given, as the caller read
    // them with its own lookups of the note.
    static FontesTributacao DoBancoParaUmaNota(const QHash<int, QVariantMap>& produtos, const QString& EmpresaUF, int CRT,
                                               const QString& TipoTributacao);

private:
    // The lookups alone (rules, states, rates, stock flags), each asked when needed.
    static FontesTributacao Consultas();
    static FontesTributacao ParaUmaNota(FontesTributacao f, const QHash<int, QVariantMap>& produtos);
};

// The product row must hold every column the copy reads (a missing one raises std::runtime_error
// naming it); column names are matched without regard to case.
void ImportarNFIProduto(const QVariantMap& DsProduto, DestinoItem& DsNFI, TTipoNotaFiscal TipoNotaFiscal,
                        const QString& UFDestinatario, int DestinoOperacao, int ConsumidorFinal,
                        int IdentificadorIEDestinatario, bool PreencherValorPadrao,
                        const FontesTributacao& fontes);
// The same reading the company database (the product by its id in materia_prima).
void ImportarNFIProduto(const QVariantMap& DsProduto, DestinoItem& DsNFI, TTipoNotaFiscal TipoNotaFiscal,
                        const QString& UFDestinatario, int DestinoOperacao, int ConsumidorFinal,
                        int IdentificadorIEDestinatario, bool PreencherValorPadrao);

// The product row as the defaults read it (every column of materia_prima); empty when absent.
std::optional<QVariantMap> LerProdutoTributacao(int idProduto);
// The rows of many products in one statement, by id; an absent product has no entry. Each row also
// holds zel_estoque_cfop_saida and zel_estoque_cfop_entrada, the NF_CFOP stock flags of its
// PTR_CFOP_SAIDA and PTR_CFOP_ENTRADA (NULL: no NF_CFOP row), which DoBancoParaUmaNota takes.
QHash<int, QVariantMap> LerProdutosTributacao(const QList<int>& idsProduto);
// The select list of such a product row, of materia_prima under the alias m (a name from the
// caller's code), for a caller that reads the products joined to its own rows.
QString ColunasProdutoTributacao(const QString& m);
// The stock flag of a product row (f_movimenta_estoque) as the fiscal data module answers it for
// the product's id: "S" for no row.
QString AtualizarEstoqueDoProduto(const QVariantMap* produto);

} // namespace zel::fiscal
