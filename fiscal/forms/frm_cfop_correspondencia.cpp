#include "fiscal/forms/frm_cfop_correspondencia.h"

#include "app/config/dm_manutencao_configuracao.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/forms/frm_tributacao_base.h"
#include "platform/ui/db_controls.h"

#include <QFormLayout>
#include <QTabWidget>

TfrmManutencaoConfiguracaoCFOPCorrespondencia::TfrmManutencaoConfiguracaoCFOPCorrespondencia(QWidget* parent)
    : TfrmManutencaoBase(parent)
{
    setObjectName(QStringLiteral("frmManutencaoConfiguracaoCFOPCorrespondencia"));
    setWindowTitle(QStringLiteral("Configuração de CFOP de Correspondência em Notas Fiscais de Entrada"));
    zel::db::DataSet* ds = DMManutencaoConfiguracao().cdsCFOPCorrespondencia;
    DsPrincipal = ds;
    FCampoFocoInicial = QStringLiteral("PCC_CFO_DE_ID");
    pgcManutencao->setTabText(0, QStringLiteral("Geral"));
    auto* f = new QFormLayout(Panel2);
    auto* id = zel::fiscal::tributacao::EditCampo(Panel2, ds, QStringLiteral("PCC_ID"));
    id->setReadOnly(true);
    f->addRow(QStringLiteral("Identificação"), id);
    f->addRow(QStringLiteral("CFOP De"), zel::fiscal::tributacao::EditCampo(Panel2, ds, QStringLiteral("PCC_CFO_DE_ID")));
    f->addRow(QStringLiteral("CFOP Para"), zel::fiscal::tributacao::EditCampo(Panel2, ds, QStringLiteral("PCC_CFO_ATE_ID")));
    resize(520, 220);
}

void TfrmManutencaoConfiguracaoCFOPCorrespondencia::AntesSalvar()
{
    TfrmManutencaoBase::AntesSalvar();
    const zel::db::DataSet* ds = DsPrincipal;
    const QVariant id = ds->field(QStringLiteral("PCC_ID")).value();
    DMManutencaoFiscal().PossuiConfiguracaoCFOPCategoria(ds->field(QStringLiteral("PCC_CFO_DE_ID")).value().toInt(),
                                                         ds->field(QStringLiteral("PCC_CFO_ATE_ID")).value().toInt(),
                                                         id.isNull() ? -1 : id.toInt());
}
