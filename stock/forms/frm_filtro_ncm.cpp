#include "stock/forms/frm_filtro_ncm.h"

#include "app/config/pesquisa_sql.h"
#include "platform/dialogs/dialogs.h"

#include <QLineEdit>

TFrm_Filtro_NCM::TFrm_Filtro_NCM(QWidget* parent)
    : TFrm_Filtro_Base(QStringLiteral("NCM"),
                       {{QStringLiteral("codigo"), QStringLiteral("Código"), 110},
                        {QStringLiteral("descricao"), QStringLiteral("Descrição"), 420}},
                       parent)
{
    setObjectName(QStringLiteral("Frm_Filtro_NCM"));
}

TFiltro TFrm_Filtro_NCM::ShowForm(const QString& codigo)
{
    CDS_Filtro->close();
    status = false;
    Edt_Pesquisa->clear();
    CDS_Filtro->clearParams();
    CDS_Filtro->setSql(QStringLiteral("SELECT id, codigo, descricao FROM nf_ncm WHERE id = :id"));
    bool ok = false;
    const int id = codigo.trimmed().toInt(&ok);
    CDS_Filtro->setParam(QStringLiteral("id"), ok ? id : -1);
    CDS_Filtro->open();
    exibir();
    TFiltro r;
    r.F_retorno = status;
    if (CDS_Filtro->active() && !CDS_Filtro->isEmpty()) {
        r.F_id = CDS_Filtro->field(QStringLiteral("id")).asString();
        r.F_nome = CDS_Filtro->field(QStringLiteral("descricao")).asString();
        r.f_ncm = CDS_Filtro->field(QStringLiteral("codigo")).asString();
        r.F_descricao = r.f_ncm;   // the code, as the NF-e item editor and the NCM rules read it
    }
    CDS_Filtro->close();
    return r;
}

void TFrm_Filtro_NCM::Btn_PesquisarClick()
{
    if (Edt_Pesquisa->text().isEmpty()) {
        zel::ui::Dialogs::instance().information(QStringLiteral("Digite um valor para pesquisar!"));
        return;
    }
    CDS_Filtro->close();
    CDS_Filtro->clearParams();
    CDS_Filtro->setSql(QStringLiteral("SELECT id, codigo, descricao FROM nf_ncm WHERE codigo LIKE :p1 ESCAPE '\\\\' "
                                      "OR descricao LIKE :p2 ESCAPE '\\\\' ORDER BY codigo"));
    const QString p = PadraoContem(Edt_Pesquisa->text());
    CDS_Filtro->setParam(QStringLiteral("p1"), p);
    CDS_Filtro->setParam(QStringLiteral("p2"), p);
    CDS_Filtro->open();
}
