/*
 * Builds a dialog with two radio buttons, OK and Cancel, and reports the marked one as an index.
 * OK and Cancel only close the dialog as accepted or rejected, so the choice is still there for
 * ItemIndex afterwards.
 */
#include "planning/forms/frm_nivel_relatorio.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmNivelRelatorio::TfrmNivelRelatorio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNivelRelatorio"));
    setWindowTitle(QStringLiteral("Nível"));
    auto* l = new QVBoxLayout(this);
    rgTipo = new QGroupBox(QStringLiteral("Nível"), this);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    auto* g = new QVBoxLayout(rgTipo);
    rbTodos = new QRadioButton(QStringLiteral("Todos"), rgTipo);
    rbRaiz = new QRadioButton(QStringLiteral("Raiz"), rgTipo);
    // Radio buttons with the same parent exclude each other in Qt, so with one checked from the
    // start there is no state without a choice.
    rbTodos->setChecked(true);
    g->addWidget(rbTodos);
    g->addWidget(rbRaiz);
    l->addWidget(rgTipo);
    auto* b = new QHBoxLayout;
    b->addStretch();
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    b->addWidget(btnOk);
    b->addWidget(btnCancelar);
    l->addLayout(b);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmNivelRelatorio::ItemIndex() const { return rbRaiz->isChecked() ? 1 : 0; }
