#pragma once
// The cash prints: "Caixa_caixa.rav" (r_caixa, by payment day) and "Caixa_caixa1.rav" (r_caixa_1,
// by due date), report "Report1", with the texts titulo, empresa and dados_empresa.
#include "financial/livro_caixa.h"
#include "platform/report/registro.h"

namespace zel::financeiro {

inline const QString kProjetoCaixa = QStringLiteral("Caixa_caixa.rav");
inline const QString kProjetoCaixaVencimento = QStringLiteral("Caixa_caixa1.rav");

// Registers both layouts (once).
void RegistrarRelatoriosCaixa();
// "CNPJ:" + CNPJ + "   INS. EST. " + state registration of the company row.
QString DadosEmpresaRelatorio();
QString NomeEmpresaRelatorio();
// The parameters of the print: the texts and the rows under "caixa".
zel::report::Parametros ParametrosRelatorioCaixa(const QVector<LinhaRelatorioCaixa>& linhas, bool porVencimento);

} // namespace zel::financeiro
