#pragma once
// Pieces the goals-side planning screens share: the "Registros" heading strip, the budget combo
// with its ids, number boxes that take only digits and the comma, and cell colours.
#include "planning/goals/orcamentos.h"

#include <QColor>
#include <QString>
#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidgetItem;
class QWidget;

namespace metas_tela {

QLabel* Cabecalho(QWidget* pai, const QString& texto = QStringLiteral("Registros"));
// Fills the combo with the budgets' names (nothing chosen) and returns their ids by position.
QVector<int> CarregarOrcamentos(QComboBox* c);
// Only the digits, the comma and backspace reach the box.
void SomenteNumeros(QLineEdit* e);
// Entering the box empties it when it reads 0.
void EsvaziarZeroAoEntrar(QLineEdit* e);
QColor Cor(int r, int g, int b);
void Pintar(QTreeWidgetItem* it, int colunas, const QColor& c);
void Negrito(QTreeWidgetItem* it, int colunas, int tamanho = 0);
// A plain message box.
void Mensagem(const QString& texto);

} // namespace metas_tela
