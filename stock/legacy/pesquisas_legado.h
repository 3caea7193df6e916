#pragma once
// The older purchasing and stock searches and enquiries: the product search, the items recorded
// for one supplier, the stock balance enquiry (balance, open sales-order lines, invoice lines not
// yet issued) and the invoice search over the older invoices. Typed text always reaches the
// server as a bound parameter; "contains" searches take typed wildcards literally.
#include "platform/db/dataset.h"

#include <QDate>
#include <QString>
#include <stdexcept>

namespace estoque::legado {

// The search orders of the older dialogs ("Descrição", "Código"); none chosen lists everything.
enum class Ordem { Nenhuma, Descricao, Codigo };

// A typed code that is not a whole number.
class ErroCodigo : public std::runtime_error {
public:
    explicit ErroCodigo(const QString& texto);
};

// Product search (codigo, nome, uni_medida). "Descrição": name contains the text in any case,
// by name; "Código": the product whose code is the number typed (an empty text becomes "0",
// written back into texto); none: every product. Raises ErroCodigo for a non-numeric code.
void PesquisarProdutos(zel::db::DataSet& ds, Ordem ordem, QString& texto);

// Items recorded for a supplier, with the product name as desc_produto: "Descrição" by the
// product name containing the text, "Código" from the typed code on, by code.
void PesquisarMateriaisFornecedor(zel::db::DataSet& ds, int fornecedor, Ordem ordem, const QString& texto);

// --- stock balance enquiry -----------------------------------------------------------------
struct SaldoEstoque {
    int idProduto = 0;          // 0 when no product has the code
    double saldoAtual = 0;      // entries minus exits
    double pedidoVendas = 0;    // open quantity of the first open order line
    double faturamento = 0;     // sum of the lines of invoices not yet issued
};
// Opens pdv (open order lines of establishment 1) and fat (lines of its invoices "Não emitida")
// for the product code and returns the three figures.
SaldoEstoque ConsultarSaldo(const QString& codigo, zel::db::DataSet& pdv, zel::db::DataSet& fat);
// "#,##0.000" in the Brazilian format.
QString FormatarSaldo(double v);

// --- invoice search ------------------------------------------------------------------------
enum class OpcaoNota { NotaSerie, Cliente, Fornecedor, Data, Solicitacao, Situacao };
struct CriterioNota {
    int estabelecimento = 0;
    OpcaoNota opcao = OpcaoNota::NotaSerie;
    QString nota, serie;         // number and optional series
    QString cliente, fornecedor; // party ids as typed
    QDate data;                  // from this day on
    QString solicitacao;
    QString situacao;            // "Emitida", "Não emitida", "Cancelada"
};
// Opens the notes of the chosen option, restricted to the establishment and ordered by
// establishment and request. Returns false (nothing opened) when the criterion is missing or not
// a number: the screen then says "Problemas com os parâmetros para pesquisa.".
bool PesquisarNotas(zel::db::DataSet& ds, const CriterioNota& c);

// The reference note of a sales return: the note of the establishment with that number and
// series must exist, be a sales note ("Vendas") and belong to the return's customer. mensagem is
// the first failure's text (empty when the note fits); data is the note's date.
struct ReferenciaNota {
    QString mensagem;
    QDate data;
};
ReferenciaNota VerificarNotaReferenciaVenda(int estab, const QString& nota, const QString& serie, const QString& codCliente);

// Name of a party of the kind ("cliente" or "fornecedor") with the typed id; empty when none.
QString NomeParticipante(const QString& tipoCadastro, const QString& id);

} // namespace estoque::legado
