#pragma once
// The fiscal listings of the "Relatório" page: invoices with their tax totals (optionally their
// items and instalments), the tax forecast of a period and the commissions per seller. Each
// dialog's criteria become one statement with every typed value bound, a readable description
// for the report's filter line, and the report laid out on the listing frame.
#include "reports/listagens/listagem_base.h"

#include <QDate>
#include <QString>

namespace relatorios::listagens {

// --- invoice listing (TfrmDialogoNotaFiscal) ------------------------------------------------
struct CriteriosNotaFiscal {
    QString identificador, numero, modelo, serie;
    bool entrada = false, saida = false, entradaProduto = false;
    int tipoPeriodo = 0;                 // 0 Todos, 1 Emissão, 2 Saída/Entrada, 3 Contingência
    QDate inicial, final;
    QString codigoParticipante;
    QString codigoProduto;               // the product box's text
    int FCodigoProduto = -1;             // the id the picker chose (-1: none)
    QString cfop;
    int ordenacao = 0;                   // 0 Número, 1 Emissão, 2 Saída/Entrada, 3 Cliente/Fornecedor
    bool aberta = false, faturada = false, denegada = false, cancelada = false, inutilizada = false;
    bool exibirItens = false, exibirFaturas = false;
};

// The report statement of cdsNotaFiscal (no condition).
QString SqlNotaFiscalRelatorio();
// Statement, parameters and description ("Ordenação:[Número]," and the rest); ErroListagem for an
// identifier or party code that is not an integer, and for a period chosen without both dates.
FiltroListagem FiltrarNotaFiscal(const CriteriosNotaFiscal& c);
// Filters, opens and lays out "Relatório de Notas Fiscais" (A4 landscape).
rp::Documento ImprimirNotaFiscal(const CriteriosNotaFiscal& c);

// --- tax forecast (TfrmDialogoImpostos) -------------------------------------------------------
// "O campo inicial e final são de preenchimento obrigatório. Favor verificar." when a date is
// missing, else empty.
QString ValidarImpostos(const QDate& inicial, const QDate& final);
// ErroListagem when a date is missing (see ExigirPeriodo).
FiltroListagem FiltrarImpostos(const QDate& inicial, const QDate& final);
// The one row of cdsImpostos with TOTAL_IMPOSTOS and IMPOSTOSSN worked out.
QVariantMap ImpostosDoPeriodo(const QDate& inicial, const QDate& final);
rp::Documento ImprimirImpostos(const QDate& inicial, const QDate& final);

// --- commissions (TfrmDialogoComissao) --------------------------------------------------------
struct CriteriosComissao {
    int periodo = 0;                     // 0 Todos, 1 Emissão
    QDate inicial, final;
    QString codigoVendedor, nomeVendedor;
};
// ErroListagem for the "Emissão" period without both dates, or a seller code that is no integer.
FiltroListagem FiltrarComissao(const CriteriosComissao& c);
// Opens TDMManutencaoFiscal.cdsComissao on the filter (its comissao field is calculated there).
QList<QVariantMap> Comissoes(const CriteriosComissao& c, QString* descricao = nullptr);
rp::Documento ImprimirComissao(const CriteriosComissao& c);

}  // namespace relatorios::listagens
