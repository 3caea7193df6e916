/*
 * Wraps the users list screen in a widget with a margin-free layout, fills it once on
 * construction, then forwards title, reload and close calls to it.
 */
#include "app/mainwindow/forms/frame_login.h"

#include "app/login/forms/frm_login.h"

#include <QVBoxLayout>

TFrame_Login::TFrame_Login(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_Login"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    lista = new TFrm_Login(this);
    v->addWidget(lista);
    lista->mostrar();
}

QString TFrame_Login::getTitulo() const { return lista->getTitulo(); }
void TFrame_Login::recarregar() { lista->mostrar(); }
void TFrame_Login::onClose() { lista->onClose(); }
