#include "bank_slips/forms/lookup_conta.h"

#include "financial/dm_caixa.h"
#include "platform/db/dataset.h"

#include <QComboBox>

namespace boleto_telas {

void PreencherContas(QComboBox* Combo)
{
    zel::db::DataSet* ds = DM_Caixa().CDS_Conta_Lkp;
    ds->close();
    ds->open();
    Combo->clear();
    Combo->addItem(QString(), QVariant());
    for (int i = 0; i < ds->recordCount(); ++i)
        Combo->addItem(ds->valueAt(i, QStringLiteral("nome")).toString(), ds->valueAt(i, QStringLiteral("id")));
    Combo->setCurrentIndex(0);
}

QVariant ContaEscolhida(const QComboBox* Combo)
{
    const QVariant v = Combo->currentData();
    return v.isValid() && !v.isNull() ? v : QVariant();
}

bool EscolherConta(QComboBox* Combo, int Id)
{
    for (int i = 0; i < Combo->count(); ++i)
        if (Combo->itemData(i).isValid() && Combo->itemData(i).toInt() == Id) {
            Combo->setCurrentIndex(i);
            return true;
        }
    return false;
}

} // namespace boleto_telas
