#pragma once
// The prints of the statement ("Extrato Bancario"), the cash flow, the custody list and the
// transfers, each a report project ("Report1") on the report engine with the company texts
// "empresa" and "dados_empresa". Their rows come from the screens' own filters (bound values).
#include "financial/custodia_lista.h"
#include "financial/extrato.h"
#include "financial/fluxo.h"
#include "financial/transferencia.h"
#include "platform/report/documento.h"
#include "platform/report/registro.h"

namespace zel::financeiro {

inline const QString kProjetoExtrato = QStringLiteral("relatorios\\Extrato\\extrato.rav");
inline const QString kProjetoFluxo = QStringLiteral("relatorios\\caixa\\fluxo\\Caixa_fluxo.rav");
inline const QString kProjetoCustodia = QStringLiteral("relatorios\\caixa\\custodia\\Caixa_Custodia.rav");
inline const QString kProjetoTransferencia = QStringLiteral("Relatorios\\Transferencia\\Transferencia_Transferencia.rav");

// Binds the four projects' "Report1" to their layouts (once).
void RegistrarRelatoriosFinanceiro();

// Statement: "titulo" "Extrato Bancario", "conta" (the account as shown), "data"
// ("De " + first date + " até " + second date); rows under "extrato"; the balance before the
// range from the rows, or saldoAnterior when there are none.
zel::report::Parametros ParametrosRelatorioExtrato(const QVector<LinhaExtrato>& linhas, const QString& conta,
                                                   const QString& de, const QString& ate, double saldoAnterior = 0);
zel::report::Documento GerarRelatorioExtrato(const ConsultaExtrato& c, const QString& conta, const QString& de,
                                             const QString& ate);

// Cash flow: "titulo" "Relatório de Fluxo de Caixa", "saldo_final" (the last row's balance);
// rows under "fluxo".
zel::report::Parametros ParametrosRelatorioFluxo(const QVector<LinhaRelatorioFluxo>& linhas);
zel::report::Documento GerarRelatorioFluxo(const ConsultaFluxo& c);

// Custody: the instalments in custody of the filter ("Parcelas": p.id, id_cli_for, vencimento,
// historico, doc, valor, numero, id_contas_pagar_receber) and their parties
// ("ClienteFornecedor": id_cli_for, nome, cpf_cnpj, fone1), printed grouped by party.
struct DadosCustodia {
    QList<QVariantMap> parcelas, cliFor;
};
DadosCustodia CarregarDadosCustodia(const ConsultaCustodia& c);
zel::report::Documento GerarRelatorioCustodia(const ConsultaCustodia& c);

// Transfers: "titulo" "Relatório de Transferencias"; the list's rows under "transferencia".
zel::report::Parametros ParametrosRelatorioTransferencia(const QVector<LinhaTransferencia>& linhas);
zel::report::Documento GerarRelatorioTransferencia(const ConsultaTransferencia& c);

} // namespace zel::financeiro
