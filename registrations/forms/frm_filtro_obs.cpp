#include "registrations/forms/frm_filtro_obs.h"

#include "registrations/dm_categorias.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_Filtro_obs::TFrm_Filtro_obs(QWidget* parent) : TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("TFrm_Filtro_obs"));
    setWindowTitle(QStringLiteral("obs"));
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Pesquisa"), this));
    Edt_Pesquisa = new QLineEdit(this);
    Edt_Pesquisa->setObjectName(QStringLiteral("Edt_Pesquisa"));
    h->addWidget(Edt_Pesquisa, 1);
    btn_pesquisa = new QPushButton(QStringLiteral("Pesquisar"), this);
    btn_pesquisa->setObjectName(QStringLiteral("btn_pesquisa"));
    h->addWidget(btn_pesquisa);
    corpo->addLayout(h);
    CDS_Filtro_OBS = new zel::db::DataSet(this);
    DBGrid1 = new zel::ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->bind(CDS_Filtro_OBS, {{QStringLiteral("id"), QStringLiteral("ID")},
                                   {QStringLiteral("descricao"), QStringLiteral("Descrição")}});
    corpo->addWidget(DBGrid1, 1);
    Button1 = addBotao(QStringLiteral("Ok"), QStringLiteral("Button1"));
    Button2 = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Button2"));
    connect(btn_pesquisa, &QPushButton::clicked, this, [this] { btn_pesquisaClick(); });
    connect(Edt_Pesquisa, &QLineEdit::returnPressed, this, [this] { btn_pesquisaClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Button1Click(); });
}

void TFrm_Filtro_obs::PrepararLista()
{
    if (!CDS_Filtro_OBS->active())
        TDM_Categorias::AbrirObservacoes(*CDS_Filtro_OBS);
    status = false;
    Edt_Pesquisa->clear();
    CDS_Filtro_OBS->first();
}

TFiltroobs TFrm_Filtro_obs::resultado()
{
    TFiltroobs r;
    if (CDS_Filtro_OBS->active() && !CDS_Filtro_OBS->isEmpty()) {
        r.F_id = CDS_Filtro_OBS->field(QStringLiteral("id")).asString();
        r.F_nome = CDS_Filtro_OBS->field(QStringLiteral("descricao")).asString();
    }
    r.F_retorno = status;
    CDS_Filtro_OBS->close();
    return r;
}

TFiltroobs TFrm_Filtro_obs::ShowForm()
{
    PrepararLista();
    zel::ui::Exibir(this);
    return resultado();
}

TFiltroobs TFrm_Filtro_obs::ShowForm(const QString& codigo)
{
    PrepararLista();
    TDM_Categorias::AbrirObservacao(*CDS_Filtro_OBS, codigo);
    zel::ui::Exibir(this);
    return resultado();
}

void TFrm_Filtro_obs::btn_pesquisaClick()
{
    // The id is matched as text, so "12" also finds 112 and 120.
    TDM_Categorias::PesquisarObservacoes(*CDS_Filtro_OBS, Edt_Pesquisa->text());
}

void TFrm_Filtro_obs::Button1Click()
{
    status = true;
    close();
}

void TFrm_Filtro_obs::Button2Click()
{
    status = false;
    close();
}

TFrm_Filtro_obs& Frm_Filtro_obs()
{
    static TFrm_Filtro_obs* f = new TFrm_Filtro_obs;
    return *f;
}
