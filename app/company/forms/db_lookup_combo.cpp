#include "app/company/forms/db_lookup_combo.h"

TDBLookupCombo::TDBLookupCombo(QWidget* parent) : QComboBox(parent)
{
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (!ds_ || !ds_->active() || i < 0)
            return;
        if (!ds_->editing())
            ds_->edit();
        ds_->field(campo_).setValue(itemData(i));
    });
}

void TDBLookupCombo::bind(zel::db::DataSet* ds, const QString& campo, zel::db::DataSet* lista, const QString& chave,
                          const QString& texto)
{
    ds_ = ds;
    lista_ = lista;
    campo_ = campo;
    chave_ = chave;
    texto_ = texto;
    connect(ds, &zel::db::DataSet::recordChanged, this, [this] { carregarValor(); });
    connect(ds, &zel::db::DataSet::dataReset, this, [this] { carregarValor(); });
    connect(lista, &zel::db::DataSet::dataReset, this, [this] { recarregar(); });
    recarregar();
}

void TDBLookupCombo::recarregar()
{
    carregando_ = true;
    clear();
    if (lista_ && lista_->active())
        for (int i = 0; i < lista_->recordCount(); ++i)
            addItem(lista_->valueAt(i, texto_).toString(), lista_->valueAt(i, chave_));
    carregando_ = false;
    carregarValor();
}

void TDBLookupCombo::carregarValor()
{
    if (carregando_)
        return;
    if (!ds_ || !ds_->active() || (ds_->isEmpty() && !ds_->editing())) {
        setCurrentIndex(-1);
        return;
    }
    const QVariant v = ds_->field(campo_).value();
    int achado = -1;
    if (!v.isNull())
        for (int i = 0; i < count(); ++i)
            if (itemData(i).toString() == v.toString())
                achado = i;
    setCurrentIndex(achado);
}

void TDBLookupCombo::escolher(const QVariant& chave)
{
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toString() == chave.toString()) {
            setCurrentIndex(i);
            emit activated(i);
            return;
        }
}
