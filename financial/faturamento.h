#pragma once
// The billing statement ("Faturamento"): per customer or supplier, every instalment of their
// accounts, whatever its status, as a debit (receivables) or a credit (payables), with the
// party's totals, and its print. Reads only.
#include "platform/report/documento.h"
#include "platform/text/moeda.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QVector>

namespace zel::financeiro {

struct FiltroFaturamento {
    bool tipoContaExpandido = true;
    // "Tipo de Conta" entries: "Contas Pagar" lists the payables ("Despesa"), "Contas Receber"
    // the receivables ("Receita").
    bool contasPagar = true, contasReceber = true;
    bool tipoDocumento = false;
    int tipoDocumentoId = 0;
    bool cliFor = false;
    int cliForId = 0;
    bool planoContas = false;
    int categoriaId = -1, itemId = -1;
    bool vendedor = false;
    int vendedorId = 0;
    bool emissao = false;
    QString emissao1, emissao2;
    bool vencimento = true;
    QString vencimento1, vencimento2;
};

// TFiltro_SQLPagar of the statement.
struct ConsultaFaturamento {
    bool F_Retorno = false;
    QString mensagem;
    QString F_sql_filtro;           // party, type, seller, chart of accounts, document, issue, due date
    QString F_sql_filtro_parcela;   // type, due date, document
    QVariantMap parametros;
};
ConsultaFaturamento MontarFiltroFaturamento(const FiltroFaturamento& f);

struct TTreeDataFaturamento {
    QString f_emissao, f_vencimento, f_historico, f_numero_doc, f_debito, f_credito, f_cnpj;
};
struct NoFaturamento {
    TTreeDataFaturamento parte;   // name, CNPJ/CPF, phone, totals
    QVector<TTreeDataFaturamento> parcelas;
    zel::texto::Moeda debito, credito;
};
QVector<NoFaturamento> CarregarFaturamento(const ConsultaFaturamento& c);

// "Relatório de Faturamento": the statement as loaded, grouped by party with each party's debit
// and credit totals and the grand totals; filtro (may be empty) is printed under the title.
zel::report::Documento GerarRelatorioFaturamento(const QVector<NoFaturamento>& nos, const QString& filtro = {});

// The earliest due date, up to today, of the open payable instalments; today when there is none.
QDate DataInicialFaturamento();

} // namespace zel::financeiro
