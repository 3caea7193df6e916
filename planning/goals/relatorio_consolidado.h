#pragma once
// The consolidated statement's print: the in-memory dataset filled from the screen's rows (one
// record per row, group rows before their categories, figures as shown) and its landscape layout
// "Orçamento Consolidado" with the twelve months, the total and the share of revenue.
#include "planning/goals/demonstrativo.h"
#include "platform/db/dataset.h"
#include "platform/report/documento.h"
#include "platform/report/relatorio.h"

#include <functional>
#include <memory>

namespace consolidado {

// CONTA (100), NIVEL (integer), JAN .. DEZ, TOT, PER (20 each, texts).
std::unique_ptr<zel::db::DataSet> CriarCdsConsolidado();
void Preencher(zel::db::DataSet& cds, const QVector<TTreeDataConsolidado>& linhas);
// The layout over the filled dataset (which must outlive the report); filtro: the filter line.
std::unique_ptr<zel::report::Relatorio> Relatorio(zel::db::DataSet& cds, const QString& filtro);

// The printed document of the filled table. The report area installs its company-framed report
// form here; while nothing is installed the layout above is used.
std::function<zel::report::Documento(zel::db::DataSet& cds, const QString& filtro)>& Impressao();
zel::report::Documento Documento(zel::db::DataSet& cds, const QString& filtro);

} // namespace consolidado
