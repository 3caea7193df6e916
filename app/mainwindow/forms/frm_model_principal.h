#pragma once
// Base of the module area frames: a title strip (area name, separator, sub-title) over the work
// panel that holds the area's list frames.
#include <QFrame>

class QLabel;

class TFrm_Model_Principal : public QFrame {
    Q_OBJECT
public:
    explicit TFrm_Model_Principal(const QString& titulo, QWidget* parent = nullptr);
    QFrame* Panel_Titulo;
    QLabel* Lbl_Titulo;
    QLabel* Lbl_Separador;
    QLabel* Lbl_Sub_Titulo;
    QWidget* Panel_Area_Trabalho;

    // The sub-title; the separator "  -  " shows only when there is one.
    void setTitulo(const QString& valor);
};
