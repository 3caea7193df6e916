#pragma once
// A look-up list: shows a text column of one dataset and writes the chosen row's key into a field
// of another (the city and country boxes of the company and party screens).
#include "platform/db/dataset.h"

#include <QComboBox>
#include <QPointer>

class TDBLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TDBLookupCombo(QWidget* parent = nullptr);
    void bind(zel::db::DataSet* ds, const QString& campo, zel::db::DataSet* lista, const QString& chave,
              const QString& texto);
    // Refills the items from the list and selects the field's value.
    void recarregar();
    // Selects the row with this key and writes it into the field (what a user's choice does).
    void escolher(const QVariant& chave);

private:
    void carregarValor();
    QPointer<zel::db::DataSet> ds_, lista_;
    QString campo_, chave_, texto_;
    bool carregando_ = false;
};
