#pragma once
// Data-aware controls: each shows one field of a DataSet's current row and writes the user's
// input back into it (putting the dataset into edit first, as the screens expect).
#include "platform/db/dataset.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>

namespace zel::ui {

class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    void bind(db::DataSet* ds, const QString& field);
    db::DataSet* dataSet() const { return ds_; }
    const QString& fieldName() const { return field_; }
    // Writes the text into the field now (what leaving the control does). Text that is not a
    // date or number of the field's type is refused: the user is told, the field keeps its value
    // and the box shows it again; false then.
    bool updateRecord();
    // The same for text still being typed: written only when it already is a value of the
    // field's type ("12", but not "1,2."); otherwise the field and the box stay as they are and
    // nothing is said. True when the field took the text.
    bool updateRecordQuietly();
    // For a date-and-time field whose date another box shows: this box shows and takes only the
    // time of day ("hh:mm:ss", or "hh:mm" typed), and the field keeps its date (today's while
    // it has none).
    void setTimeOfDayOnly(bool on);

private:
    void load();
    QString shownValue() const;                 // the field as this box shows it
    void writeText(const QString& text);        // the text into the field; DbError when it is no value
    QPointer<db::DataSet> ds_;
    QString field_;
    bool timeOfDay_ = false;
    QString shown_;   // the field's text when last shown: typed text survives other fields' changes
    bool loading_ = false;
    // The field's read-only flag as last applied: the box follows the field when that flag
    // changes, and a read-only state the screen set itself survives row changes.
    int campoSomenteLeitura_ = -1;
};

class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    void bind(db::DataSet* ds, const QString& field);
    const QString& fieldName() const { return field_; }
    void updateRecord();

private:
    void load();
    QPointer<db::DataSet> ds_;
    QString field_;
    bool loading_ = false;
};

// Stores checkedValue when ticked and uncheckedValue when not ("S"/"N" by default).
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString& text = {}, QWidget* parent = nullptr);
    void bind(db::DataSet* ds, const QString& field, const QString& checkedValue = QStringLiteral("S"),
              const QString& uncheckedValue = QStringLiteral("N"));
    const QString& fieldName() const { return field_; }
    void updateRecord();

private:
    void load();
    QPointer<db::DataSet> ds_;
    QString field_, on_, off_;
    bool loading_ = false;
};

// A list whose items map to stored values (item text stored when no values are given).
class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    void bind(db::DataSet* ds, const QString& field, const QStringList& items,
              const QStringList& values = {});
    const QString& fieldName() const { return field_; }
    void updateRecord();

private:
    void load();
    QPointer<db::DataSet> ds_;
    QString field_;
    QStringList values_;
    bool loading_ = false;
};

struct GridColumn {
    QString field;
    QString title;
    int width = 0;
    int decimals = 2;   // places shown for a floating field (quantities show four)
};

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);
    void bind(db::DataSet* ds, const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }
    db::DataSet* dataSet() const { return ds_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QPointer<db::DataSet> ds_;
    QList<GridColumn> columns_;
};

// A read-only grid over a dataset; the selected row follows the dataset's cursor and back.
// A click on a column title sorts the loaded rows by that column's field (the dataset's own
// order, so the row clicked afterwards is the dataset's current row); the title of the field the
// dataset is sorted by shows the sort arrow.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    void bind(db::DataSet* ds, const QList<GridColumn>& columns);
    DataSetModel* dataModel() const { return model_; }
    // On by default; a grid whose rows must keep the order the screen gave them turns it off.
    void setOrdenarPeloTitulo(bool ordenar) { ordenar_ = ordenar; }
    bool ordenaPeloTitulo() const { return ordenar_; }
    // What a click on the title of column `coluna` does.
    void ordenarPor(int coluna);

private:
    void syncFromDataSet();
    void conectarTitulos();
    void mostrarOrdem();
    DataSetModel* model_;
    bool syncing_ = false;
    bool ordenar_ = true;
    QMetaObject::Connection tituloClicado_;
};

} // namespace zel::ui
