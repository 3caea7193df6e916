#include "stock/forms/frm_inventario.h"

#include "app/forms/frm_vizu_imp.h"
#include "platform/report/registro.h"
#include "platform/ui/br_edits.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/inventario.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace inv = estoque::inventario;

std::function<void(QWidget*, const zel::report::Documento&)>& TFrm_Inventario::Saida()
{
    static std::function<void(QWidget*, const zel::report::Documento&)> f =
        [](QWidget* dono, const zel::report::Documento& doc) {
            auto* w = new Tfrm_vizu_imp(dono, doc, QStringLiteral("Relatório de Inventario"));
            w->nome_default = QStringLiteral("Inventario");
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->setWindowModality(Qt::ApplicationModal);
            w->show();
        };
    return f;
}

TFrm_Inventario::TFrm_Inventario(QWidget* parent) : zel::ui::TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Inventario"));
    setWindowTitle(QStringLiteral("Inventario de Estoque"));
    CDS_Invetario = new zel::db::DataSet(this);
    auto* f = new QFormLayout;
    corpo->addLayout(f);
    Edt_Data = new zel::ui::DateEdit(this);
    Edt_Data->setObjectName(QStringLiteral("Edt_Data"));
    f->addRow(QStringLiteral("Data"), Edt_Data);
    auto* g = new QGroupBox(this);
    auto* v = new QVBoxLayout(g);
    Rb_UltimoPreco = new QRadioButton(QStringLiteral("Ultimo Preço de Compra"), g);
    Rb_UltimoPreco->setObjectName(QStringLiteral("Rb_UltimoPreco"));
    Rb_UltimoPreco->setChecked(true);
    v->addWidget(Rb_UltimoPreco);
    corpo->addWidget(g);
    Button1 = addBotao(QStringLiteral("Relatorio"), QStringLiteral("Button1"));
    Btn_Fechar = addBotao(QStringLiteral("Fechar"), QStringLiteral("Btn_Fechar"));
    resize(320, 160);
    inv::RegistrarRelatorio();
    connect(Button1, &QPushButton::clicked, this, [this] { Protegido([&] { Button1Click(); }); });
    connect(Btn_Fechar, &QPushButton::clicked, this, [this] { Btn_FecharClick(); });
}

void TFrm_Inventario::FormShow()
{
    Edt_Data->setDate(QDate::currentDate());
}

void TFrm_Inventario::Exibir()
{
    FormShow();
    zel::ui::Exibir(this);
}

zel::report::Documento TFrm_Inventario::Documento()
{
    QDate d = Edt_Data->date();
    if (!d.isValid())
        throw zel::report::ErroRelatorio(QStringLiteral("Data inválida."));
    inv::AbrirInventario(*CDS_Invetario, d);
    auto rel = zel::report::criaRelatorio(QLatin1String(inv::kProjeto), QLatin1String(inv::kRelatorio),
                                          inv::Parametros(*CDS_Invetario, d));
    return zel::report::renderiza(*rel);
}

void TFrm_Inventario::Button1Click()
{
    const zel::report::Documento doc = Documento();
    Saida()(parentWidget(), doc);
    accept();
}

void TFrm_Inventario::Btn_FecharClick()
{
    reject();
}
