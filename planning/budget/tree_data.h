#pragma once
// The row record of the budget and income-statement trees: one statement line, category or
// account with six figures (projected, its percentage, realized, its percentage, variation, its
// percentage) for each of the 23 periods (the twelve months and the eleven accumulated periods
// ACFEV .. ACDEZ), every figure a display text in the Brazilian number format. Copied by value.
#include <QString>
#include <array>

namespace planejamento {

// Period groups in record order: 0 JAN, 1 FEV, 2 ACFEV, 3 MAR, 4 ACMAR, ... 21 DEZ, 22 ACDEZ.
inline constexpr int QuantidadePeriodos = 23;
// Column kinds within a group.
enum Coluna { PRO = 0, POR_PRO = 1, REA = 2, POR_REA = 3, VAR = 4, POR_VAR = 5 };
inline constexpr int QuantidadeValores = QuantidadePeriodos * 6;   // 138

// The group of month m (1 .. 12) and of the accumulated period ending at month m (2 .. 12).
constexpr int GrupoMes(int m) { return m == 1 ? 0 : 2 * m - 3; }
constexpr int GrupoAcumulado(int m) { return 2 * m - 2; }
// True for the groups of the accumulated periods (2, 4, .. 22).
constexpr bool EhAcumulado(int grupo) { return grupo > 0 && grupo % 2 == 0; }
// The last month a group covers (1 .. 12).
constexpr int MesDoGrupo(int grupo) { return grupo == 0 ? 1 : (grupo + 3) / 2; }
// "JAN", "FEV", "ACFEV", ...
QString CodigoGrupo(int grupo);

// Style codes of F_fonte.
namespace Fonte {
inline const QString Faturamento = QStringLiteral("1");
inline const QString Grupo = QStringLiteral("2");
inline const QString Categoria = QStringLiteral("3");
inline const QString Calculada = QStringLiteral("4");
inline const QString CustoProduto = QStringLiteral("5");
inline const QString Investimento = QStringLiteral("6");
}

} // namespace planejamento

struct TTreeData {
    QString F_Id_Centro_Custo;
    QString F_Unidade;
    QString F_Nivel;
    QString F_Tipo;
    std::array<QString, planejamento::QuantidadeValores> valores;
    QString F_fonte;
    QString id_obj;

    TTreeData() = default;
    explicit TTreeData(const QString& idObj) : id_obj(idObj) { clear(); }

    // Every field before id_obj empty.
    void clear();
    // Ids, caption, level, type and style empty; every value "0,0".
    void zerar();

    // The figure of a period group (0 .. 22) and kind.
    QString& valor(int grupo, planejamento::Coluna k) { return valores[size_t(grupo * 6 + k)]; }
    const QString& valor(int grupo, planejamento::Coluna k) const { return valores[size_t(grupo * 6 + k)]; }
    // Month m (1 .. 12).
    QString& mes(int m, planejamento::Coluna k) { return valor(planejamento::GrupoMes(m), k); }
    const QString& mes(int m, planejamento::Coluna k) const { return valor(planejamento::GrupoMes(m), k); }

    // Field number i (0 .. 143) of the record: 0 id, 1 caption, 2 level, 3 type, 4 + 6g + k the
    // values, 142 style, 143 id_obj.
    QString& campo(int i);
    const QString& campo(int i) const;
    // By name: "F_JAN_PRO", "F_ACMAR_POR_REA", "F_Unidade", ... (nullptr when there is none).
    const QString* campo(const QString& nome) const;
};
