#pragma once
// The budget's stock of goods in money (movimento_estoque, one row per budget): January's opening
// stock, each month's entries and closing stock, and from them the cost of goods sold of each
// month (opening + entries − closing, a month's opening being the previous month's closing).
#include <QString>
#include <QVector>
#include <array>
#include <optional>

struct TMovimentoEstoque {
    int id = 0;
    std::optional<double> JAN_M_Inicial;
    std::array<std::optional<double>, 12> M_Entrada{}, M_Final{};
};

// The tree row of the stock-movement screen.
struct TTreeDataEstoque {
    QString F_Id, F_Nivel, F_Nome;
    std::array<QString, 12> meses; // F_JAN ... F_DEZ
    QString F_TOTAL, id_obj;
};

// Money text of opening + entries − closing; a text that is not a number counts as 0.
QString CalcularCustoVendido(const QString& inicial, const QString& entradas, const QString& final_);

// The five rows in order: cost of goods sold, the heading, opening stock, entries, closing stock
// (the last three under the heading). Empty figures count as 0.
QVector<TTreeDataEstoque> MontarLinhasEstoque(const TMovimentoEstoque& m);

namespace movimento_estoque {

// The budget's row, created empty the first time the budget is opened.
TMovimentoEstoque Abrir(int idOrcamento);

// Stores a value typed for row F_Id "1" (opening, January only), "2" (entries) or "4" (closing) in
// month mes (0 = January). False when that row and month take no value.
bool Salvar(int idOrcamento, const QString& idLinha, int mes, double valor);

} // namespace movimento_estoque
