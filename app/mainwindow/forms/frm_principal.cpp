#include "app/mainwindow/forms/frm_principal.h"

#include "app/core/sistema_global.h"

#include <QLabel>
#include <QStatusBar>

TFrm_Principal::TFrm_Principal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Frm_Principal"));
    Lbl_Empresa = new QLabel(this);
    Lbl_Empresa->setObjectName(QStringLiteral("Lbl_Empresa"));
    Lbl_Empresa->setAlignment(Qt::AlignCenter);
    QFont f = Lbl_Empresa->font();
    f.setPointSize(f.pointSize() + 6);
    Lbl_Empresa->setFont(f);
    setCentralWidget(Lbl_Empresa);
    resize(1024, 700);
}

void TFrm_Principal::atualizarEmpresa()
{
    const TObj_DadosEmpresa& e = *Sistema_Global().PDadosEmpresa;
    const QString nome = e.nome.isEmpty() ? e.razao : e.nome;
    setWindowTitle(QStringLiteral("Zelmora - ") + nome);
    Lbl_Empresa->setText(nome);
    statusBar()->showMessage(QStringLiteral("Usuário: ") + Sistema_Global().permissoes->F_Nome);
}
