#pragma once
// The cash book ("Caixa"): what moved through the company's cash in a range of days, i.e. the
// instalments paid in cash ("Paga", "Reembolso Paga") under their accounts and the transfers with
// the cash on one side, with the totals, the balance before the range (r_caixa_saldo) and the
// closing balance; and the print rows of r_caixa / r_caixa_1. Every typed date and chosen id
// reaches the server as a bound parameter.
#include "platform/text/moeda.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QVector>

namespace zel::financeiro {

// The filter panel as the user left it.
struct FiltroCaixa {
    QString tipo = QStringLiteral("Todas");   // "Todas", "Receitas", "Despesas"; empty: none chosen
    QString dia1, dia2;                        // "Caixa do Dia"
    bool cliFor = false;
    int cliForId = 0;
    bool planoContas = false;
    int categoriaId = -1, itemId = -1;         // -1: nothing chosen
    bool vendedor = false;
    int vendedorId = 0;
    bool emissao = false;
    QString emissao1, emissao2;
    bool vencimento = false;
    QString vencimento1, vencimento2;
};

// The checked filter, ready to run: the conditions for the screen's statements and the typed
// arguments of the print procedures (null: no condition).
struct ConsultaCaixa {
    bool ok = false;
    QString mensagem;
    QDate dia1, dia2;
    QString tipo;                   // "receita", "despesa"; empty: both
    QString condContas;             // on a and p, joined with " and "
    QString condTransferencias;     // on t.data; empty: only the day range
    QVariantMap parametros;
    QVariantList argumentosRelatorio;   // r_caixa / r_caixa_1, in their order
};
ConsultaCaixa MontarFiltroCaixa(const FiltroCaixa& f);

// TTreeData of the cash book.
struct TTreeDataCaixa {
    QString F_ID, F_Tipo, F_Status, F_TipoConta, F_ReceberDe, F_Vendedor, F_Credito, F_Debito, F_Saldo,
        F_Vencimento, F_DataPaga, F_Frequencia, F_Numero, F_Acrescimos, F_Descontos, F_Fonte;
};
struct NoCaixa {
    TTreeDataCaixa raiz;
    QVector<TTreeDataCaixa> filhos;
};

struct LivroCaixa {
    QVector<NoCaixa> nos;
    zel::texto::Moeda recebido, pago, saldoInicial, saldoFinal;
    QString totais;
};

// The cash balance before the day (r_caixa_saldo).
zel::texto::Moeda SaldoCaixaAntes(const QDate& dia);
LivroCaixa CarregarLivroCaixa(const ConsultaCaixa& c);

// "Total  Pago R$ ...        Total Recebido R$ ...  Saldo Inicial R$ ...   Saldo Final R$ ..."
QString TotaisCaixa(zel::texto::Moeda pago, zel::texto::Moeda recebido, zel::texto::Moeda inicial,
                    zel::texto::Moeda final);

// One row of the cash prints (r_caixa; vencimento only from r_caixa_1).
struct LinhaRelatorioCaixa {
    qint64 id = 0;
    QString historico, doc;
    double debito = 0, credito = 0, saldoI = 0, saldo = 0;
    QDate dataPaga, vencimento;
};
// porVencimento: r_caixa_1 (the due-date print), else r_caixa.
QVector<LinhaRelatorioCaixa> RelatorioCaixa(const ConsultaCaixa& c, bool porVencimento);

} // namespace zel::financeiro
