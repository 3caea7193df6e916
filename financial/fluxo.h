#pragma once
// The cash flow ("Fluxo de Caixa"): the open instalments ("Aberta", "Reembolso") of receivables
// and payables under their accounts, with what is to pay, to receive and the difference, and the
// print rows in due-date order with a running balance. Reads only.
#include "platform/text/moeda.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QVector>

namespace zel::financeiro {

struct FiltroFluxo {
    QString tipo = QStringLiteral("Todas");   // "Todas", "Receitas", "Despesas"; empty: none chosen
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

struct ConsultaFluxo {
    bool ok = false;
    QString mensagem;
    QString condTipo;       // on a.tipo
    QString condContas;     // account filter (a and p), joined with " and "
    QString condParcelas;   // the due-date condition alone
    QVariantMap parametros;
};
ConsultaFluxo MontarFiltroFluxo(const FiltroFluxo& f);

// The earliest due date, not after today, of the open instalments; today when there is none.
QDate DataInicialFluxo();

struct TTreeDataFluxo {
    QString F_ID, F_Tipo, F_Status, F_TipoConta, F_ReceberDe, F_Vendedor, F_Credito, F_Debito, F_Saldo,
        F_Vencimento, F_DataPaga, F_Frequencia, F_Numero, F_Fonte;
};
struct NoFluxo {
    TTreeDataFluxo raiz;
    QVector<TTreeDataFluxo> filhos;
};
struct Fluxo {
    QVector<NoFluxo> nos;
    zel::texto::Moeda aPagar, aReceber;
    QString totais;
};
Fluxo CarregarFluxo(const ConsultaFluxo& c, const QDate& hoje = QDate::currentDate());

// "Total a Pagar R$ ...        Total a Receber R$ ...    Saldo R$ ..."
QString TotaisFluxo(zel::texto::Moeda aPagar, zel::texto::Moeda aReceber);

// The print: one row per open instalment, by due date then id, with the running balance of
// receivables minus payables up to and including the row.
struct LinhaRelatorioFluxo {
    int id = 0;
    QDate vencimento;
    QString historico, doc;
    double receita = 0, despesas = 0, saldo = 0;
};
QVector<LinhaRelatorioFluxo> RelatorioFluxo(const ConsultaFluxo& c);

} // namespace zel::financeiro
