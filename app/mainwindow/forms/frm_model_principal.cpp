/*
 * Builds the frame that module pages share: a fixed-height strip with three labels in a row and,
 * below it, an empty panel that takes the remaining space. Derived pages add their content to that
 * panel's layout, which exists once this constructor has run. Later calls change only the
 * separator and the sub-title; the area name stays as constructed.
 */
#include "app/mainwindow/forms/frm_model_principal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFrm_Model_Principal::TFrm_Model_Principal(const QString& titulo, QWidget* parent) : QFrame(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    Panel_Titulo = new QFrame(this);
    Panel_Titulo->setObjectName(QStringLiteral("Panel_Titulo"));
    Panel_Titulo->setFixedHeight(33);
    Panel_Titulo->setStyleSheet(QStringLiteral("#Panel_Titulo { background: #c5d7ee; border-bottom: 1px solid #8ea9cf; }"));
    auto* h = new QHBoxLayout(Panel_Titulo);
    h->setContentsMargins(8, 0, 8, 0);
    h->setSpacing(0);
    Lbl_Titulo = new QLabel(titulo, Panel_Titulo);
    Lbl_Titulo->setObjectName(QStringLiteral("Lbl_Titulo"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(12);
    f.setBold(true);
    Lbl_Titulo->setFont(f);
    Lbl_Separador = new QLabel(Panel_Titulo);
    Lbl_Separador->setObjectName(QStringLiteral("Lbl_Separador"));
    Lbl_Separador->setFont(f);
    Lbl_Sub_Titulo = new QLabel(Panel_Titulo);
    Lbl_Sub_Titulo->setObjectName(QStringLiteral("Lbl_Sub_Titulo"));
    QFont fs = f;
    fs.setBold(false);
    Lbl_Sub_Titulo->setFont(fs);
    h->addWidget(Lbl_Titulo);
    h->addWidget(Lbl_Separador);
    h->addWidget(Lbl_Sub_Titulo);
    // The stretch takes the spare width, which keeps the three labels together at the left.
    h->addStretch(1);
    v->addWidget(Panel_Titulo);
    Panel_Area_Trabalho = new QWidget(this);
    Panel_Area_Trabalho->setObjectName(QStringLiteral("Panel_Area_Trabalho"));
    auto* a = new QVBoxLayout(Panel_Area_Trabalho);
    a->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Panel_Area_Trabalho, 1);
}

// With "Clientes" the strip reads area name, "  -  ", "Clientes"; an empty value clears both
// labels, so no dangling dash remains.
void TFrm_Model_Principal::setTitulo(const QString& valor)
{
    Lbl_Sub_Titulo->setText(valor);
    Lbl_Separador->setText(valor.isEmpty() ? QString() : QStringLiteral("  -  "));
}
