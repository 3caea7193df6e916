#include "nfe_console/forms/frm_console_nfe_selecao.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmTipoSelecaoNF::TfrmTipoSelecaoNF(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTipoSelecaoNF"));
    setWindowTitle(QStringLiteral("Tipo de Ação"));
    auto* l = new QVBoxLayout(this);
    rgOpcao = new QGroupBox(QStringLiteral(" Escolha a Opção: "), this);
    rgOpcao->setObjectName(QStringLiteral("rgOpcao"));
    rgOpcaoGrupo = new QButtonGroup(rgOpcao);
    auto* lo = new QVBoxLayout(rgOpcao);
    auto* chave = new QRadioButton(QStringLiteral("Chave"), rgOpcao);
    auto* xml = new QRadioButton(QStringLiteral("XML"), rgOpcao);
    rgOpcaoGrupo->addButton(chave, tsChave);
    rgOpcaoGrupo->addButton(xml, tsXML);
    lo->addWidget(chave);
    lo->addWidget(xml);
    chave->setChecked(true);
    l->addWidget(rgOpcao);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(btnOK);
    lb->addWidget(btnCancelar);
    l->addLayout(lb);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmTipoSelecaoNF::ItemIndex() const
{
    return rgOpcaoGrupo->checkedId();
}
