#pragma once
// The payables and receivables lists' "Relatorio": the instalment and party datasets under the
// list's filter, the company texts, and the two report projects ("Report1") laid out on the report
// engine as a listing grouped by party with totals. The filter values stay bound parameters.
#include "financial/lista_filtro.h"
#include "platform/report/documento.h"
#include "platform/report/registro.h"
#include "platform/report/relatorio.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace zel::financeiro {

// "Relatório de Contas a Pagar" / "Relatório de Contas a Receber".
QString TituloRelatorio(TipoConta t);
// The report project of each list (the name the layout is registered under).
QString ProjetoRelatorio(TipoConta t);

// Instalment rows of the filter: distinct p.id, id_cli_for, vencimento, historico,
// doc (account number + " / " + instalment number), valor, numero, id_contas_pagar_receber;
// by account, then instalment number.
QString SqlRelatorioParcelas(TipoConta t, const TFiltro_SQL& f);
// The distinct parties of those rows: id_cli_for, nome, cpf_cnpj, fone1 (the first phone); by name.
QString SqlRelatorioCliFor(TipoConta t, const TFiltro_SQL& f);

struct DadosRelatorio {
    QList<QVariantMap> parcelas;
    QList<QVariantMap> cliFor;
};
// Runs both statements with the filter's parameters.
DadosRelatorio CarregarDadosRelatorio(TipoConta t, const TFiltro_SQL& f);

// "titulo", "empresa" (the company's name) and "dados_empresa"
// ("CNPJ:" + CNPJ + "   INS. EST. " + state registration) from the company row; the datasets as
// the row sources "Parcelas" and "ClienteFornecedor".
zel::report::Parametros ParametrosRelatorio(TipoConta t, const DadosRelatorio& dados);

// The listing grouped by party (rows "Parcelas" and "ClienteFornecedor"); the text "rotulo_total",
// when given, names the grand total.
void MontarRelatorioPorParte(TipoConta t, zel::report::Relatorio& r, const zel::report::Parametros& p);

// Binds both projects' "Report1" to their layout (once; later calls do nothing).
void RegistrarRelatoriosContas();

// The filtered report laid out, ready for the preview, a printer or a PDF file.
zel::report::Documento GerarRelatorioContas(TipoConta t, const TFiltro_SQL& f);

} // namespace zel::financeiro
