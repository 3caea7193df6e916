#pragma once
// "Estoque Mínimo e Máximo": the products below their minimum and above their maximum stock.
#include <QDialog>

class TEstoqueMinimo;
namespace zel::ui {
class DBGrid;
}

class TfrmEstoqueMinimoMaximo : public QDialog {
    Q_OBJECT
public:
    TfrmEstoqueMinimoMaximo(TEstoqueMinimo* dados, QWidget* parent = nullptr);
    zel::ui::DBGrid* grdMinimo;
    zel::ui::DBGrid* grdMaximo;
};
