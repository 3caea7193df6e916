#pragma once
// The inventory at a date: per product with movements up to that day, its physical balance, the
// unit value of its latest entry up to that day ("Ultimo Preço de Compra") and the balance valued
// at it; and the print layout of the report engine that shows it.
#include "platform/db/dataset.h"
#include "platform/report/registro.h"

#include <QDate>

namespace estoque::inventario {

// Project and report names of the inventory print.
inline constexpr const char* kProjeto = "Inventario_MateriaPrima.rav";
inline constexpr const char* kRelatorio = "Report1";

QString SqlInventario();
// Opens ds (fields id, nome, codigo, uni_medida, codigo_barras, preco_custo, saldo_custo,
// saldo_fisico) on the inventory at the end of day data, ordered by code.
void AbrirInventario(zel::db::DataSet& ds, const QDate& data);

// The report's parameters: titulo "Relatório de Inventario", empresa, dados_empresa, and the
// dataset as "CDS_Invetario".
zel::report::Parametros Parametros(zel::db::DataSet& ds, const QDate& data);
// Registers the layout under kProjeto / kRelatorio (once).
void RegistrarRelatorio();

} // namespace estoque::inventario
