#pragma once
// An in-memory dataset in the manner of the client datasets the screens were written against:
// rows held in memory, fields by name with label, size and required flag, the insert/edit/post/
// cancel/delete states with before/after hooks, changes applied to the database right after each
// post or delete (or on demand), master-detail, filters, local sort and aggregates.
// Every value reaches SQL as a bound parameter; table and key names come from code.
#include "platform/db/connection.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace zel::db {

enum class FieldType { String, Integer, Float, Date, DateTime, Time, Boolean, Blob };

class DataSet;

class Field {
public:
    const QString& name() const { return name_; }
    FieldType type() const { return type_; }
    int size() const { return size_; }
    // The places a DECIMAL column keeps (-1: not a fixed-point column); a number typed into the
    // field is rounded to them once, on its digits as typed.
    int casas() const { return casas_; }
    QString displayLabel() const { return label_.isEmpty() ? name_ : label_; }
    bool required() const { return required_; }
    bool readOnly() const { return readOnly_; }
    bool visible() const { return visible_; }
    // Calculated and looked-up fields are never written to the table.
    bool calculated() const { return calculated_; }
    int index() const { return index_; }

    Field& setLabel(const QString& l) { label_ = l; return *this; }
    Field& setRequired(bool r) { required_ = r; return *this; }
    Field& setReadOnly(bool r) { readOnly_ = r; return *this; }
    Field& setVisible(bool v) { visible_ = v; return *this; }
    Field& setSize(int s) { size_ = s; return *this; }
    Field& setCalculated(bool c) { calculated_ = c; return *this; }

    QVariant value() const;
    void setValue(const QVariant& v);
    bool isNull() const;
    void clear() { setValue(QVariant()); }
    // Text as the screens show it (Brazilian formats for numbers and dates).
    QString asString() const;
    int asInteger() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    QDate asDate() const { return asDateTime().date(); }
    bool asBoolean() const;
    // The value the row held when it was read (before the pending edit).
    QVariant oldValue() const;

private:
    friend class DataSet;
    DataSet* ds_ = nullptr;
    int index_ = 0;
    QString name_;
    QString label_;
    FieldType type_ = FieldType::String;
    int size_ = 0;
    int casas_ = -1;
    bool required_ = false;
    bool readOnly_ = false;
    bool visible_ = true;
    bool calculated_ = false;
};

// Read access to one row, for filters.
class RowRef {
public:
    RowRef(const DataSet* ds, int row) : ds_(ds), row_(row) {}
    QVariant value(const QString& field) const;

private:
    const DataSet* ds_;
    int row_;
};

class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };
    using Hook = std::function<void(DataSet&)>;

    explicit DataSet(QObject* parent = nullptr, Connection* c = &Connection::shared());
    ~DataSet() override;

    // --- source --------------------------------------------------------------------------
    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    void setParam(const QString& name, const QVariant& v) { params_[name] = v; }
    QVariant param(const QString& name) const { return params_.value(name); }
    void clearParams() { params_.clear(); }
    // Where changes go: the table and its key columns (rows are found by key only, unless
    // compare fields are given: then by the values read for them, so a row changed by someone
    // else in the meantime is not overwritten).
    void setUpdateTable(const QString& table, const QStringList& keyFields = {QStringLiteral("id")});
    void setCompareFields(const QStringList& fields) { compareFields_ = fields; }
    // A key filled by the server on insert (auto-increment), read back after the insert.
    void setAutoIncField(const QString& field) { autoIncField_ = field; }
    // A key the insert itself takes from a named sequence (IDENTIFICADOR) when the row has none:
    // the server hands the value back with the insert's own answer, so the key costs no round
    // trip of its own, and a rolled-back insert gives its value back with the rest.
    void setSequenceKey(const QString& field, const QString& sequence)
    {
        sequenceKeyField_ = field;
        sequenceKeyName_ = sequence;
    }
    // Apply each post/delete to the database at once; reopen after a post (keeping the row).
    void setApplyOnPost(bool apply, bool refreshAfterPost = true);
    void setApplyOnDelete(bool apply) { applyOnDelete_ = apply; }

    // --- definition of in-memory datasets (or extra fields of a query) -------------------
    Field& addField(const QString& name, FieldType type, int size = 0, const QString& label = {});
    void createDataSet();   // opens an empty in-memory dataset with the fields added
    void clearFields();

    // --- open / close -------------------------------------------------------------------
    void open();            // runs the SQL (throws DbError)
    void close();
    void refresh();         // reopens, keeping the current row by key when possible
    // Opens again on the fields its last open found, without running its SQL, holding the rows
    // given as if read (nothing pending): rows the program already holds, another list's or ones
    // it has just stored. A field takes the value its name has in a row (null when the row has
    // none); calculated fields are worked out. False, with nothing done, when no open has found
    // the fields yet (an in-memory dataset has createDataSet for that).
    bool reopenWith(const QList<QVariantMap>& rows);
    // The row whose `key` field holds values[key] takes the values given, or a row is added with
    // them when none does: each field of a name given takes its value (the others keep theirs, or
    // are null in a new row), as read, with nothing pending and nothing written. The order and the
    // filter apply to it, and the cursor goes to it.
    void putRow(const QString& key, const QVariantMap& values);
    // The current row's values (its edit buffer's while editing), by field name.
    QVariantMap rowValues() const;
    bool active() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool editing() const { return state_ == State::Insert || state_ == State::Edit; }

    // --- fields -------------------------------------------------------------------------
    Field& field(const QString& name);   // throws DbError "Field 'x' not found"
    const Field& field(const QString& name) const;
    Field* findField(const QString& name);
    const Field* findField(const QString& name) const;
    int fieldCount() const { return int(fields_.size()); }
    Field& fieldAt(int i) { return *fields_[i]; }
    const Field& fieldAt(int i) const { return *fields_[i]; }
    QVariant value(const QString& name) const { return field(name).value(); }
    void setValue(const QString& name, const QVariant& v) { field(name).setValue(v); }

    // --- navigation (over the visible rows: filtered and sorted) -------------------------
    int recordCount() const { return int(view_.size()); }
    bool isEmpty() const { return view_.empty(); }
    int recNo() const { return cur_; }   // 0-based; -1 when empty
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    bool moveTo(int recNo);
    bool locate(const QString& field, const QVariant& value, bool caseInsensitive = false);
    QVariant valueAt(int recNo, const QString& field) const;

    // --- editing ------------------------------------------------------------------------
    void insert();
    void append() { insert(); }
    void edit();
    void post();
    void cancel();
    void remove();
    // Applies the pending changes; throws DbError and keeps them pending on failure.
    void applyUpdates();
    int changeCount() const;
    void cancelUpdates();   // forgets pending changes, restoring the rows as read

    // --- filter, sort, aggregates ---------------------------------------------------------
    void setFilter(std::function<bool(const RowRef&)> f);
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }
    void setIndexFieldNames(const QString& names);   // "a;b"
    const QStringList& indexFieldNames() const { return sortFields_; }
    double sum(const QString& field) const;

    // --- master-detail ------------------------------------------------------------------
    // Reopens this dataset with params[param] = master.field whenever the master moves.
    void setMaster(DataSet* master, const QList<QPair<QString, QString>>& fieldToParam);

    // --- bound controls -------------------------------------------------------------------
    // Between these the controls bound to the dataset are told nothing (its signals are held), so
    // a fill of many rows costs them nothing row by row; the last enableControls tells them once
    // that the data changed, as an open does. They nest.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return controlesDesligados_ > 0; }

    // --- hooks ----------------------------------------------------------------------------
    Hook beforeOpen, afterOpen, beforeClose, beforeInsert, afterInsert, onNewRecord, beforeEdit,
        afterEdit, beforePost, afterPost, beforeCancel, afterCancel, beforeDelete, afterDelete,
        afterScroll, onCalcFields;

    Connection& connection() const { return *conn_; }

signals:
    void stateChanged();
    void recordChanged();    // current row moved or its values changed
    void dataReset();        // opened, closed, refreshed, filtered or sorted
    void fieldChanged(const QString& name);

private:
    friend class Field;
    friend class RowRef;
    enum class RowStatus { Unchanged, Inserted, Modified };
    struct Row {
        QVector<QVariant> values;
        QVector<QVariant> original;
        RowStatus status = RowStatus::Unchanged;
    };
    struct Deleted {
        QVector<QVariant> original;
    };

    QVariant rowValue(int storageRow, int field) const;
    QVariant currentValue(int field) const;
    void setCurrentValue(int field, const QVariant& v);
    void rebuildView(bool keepCurrent);
    void abertoComAsLinhas();
    void setCursor(int recNo, bool notify = true);
    void checkActive() const;
    void checkBrowse(const char* op);
    void applyRow(const Row& row, bool isInsert, QVariant* newId);
    // The key the server gave an inserted row (auto-increment or sequence key) into the row.
    void guardarChaveGerada(Row& row, const QVariant& id);
    void applyDelete(const QVector<QVariant>& original);
    // Runs a write whose placeholders are :p0, :p1.. in the order of values, on a
    // statement prepared once per dataset and text and kept for the next row.
    void runStatement(const QString& sql, const QVariantList& values, int* affected, QVariant* newId);
    QStringList tableColumns();
    void calcFields(int storageRow);
    int storageRowOfCurrent() const;
    void masterMoved();
    void watchTransaction();
    std::function<void()> unitRestorer();

    Connection* conn_;
    QString sql_;
    QVariantMap params_;
    QString table_;
    QStringList keyFields_;
    QStringList compareFields_;
    QString autoIncField_;
    QString sequenceKeyField_, sequenceKeyName_;
    bool applyOnPost_ = false;
    bool refreshAfterPost_ = false;
    bool applyOnDelete_ = false;
    bool inMemory_ = false;
    quint64 watchedTx_ = 0;   // the transaction whose loss this dataset is told of

    // Names to fields in constant time, with exactly QString's case-insensitive equality: a name's
    // key is its case folding code point by code point (how that comparison folds), and each key
    // gives the first field that has it; the names as spelled give the same answer without folding.
    class IndiceNomes {
    public:
        void clear();
        void add(const QString& nome, int indice);
        int find(const QString& nome) const;   // -1 when no name matches
        static QString chave(const QString& nome);

    private:
        QHash<QString, int> porChave_;
        QHash<QString, int> porNome_;
    };
    void reindexFields();   // after fields_ changed

    std::vector<std::unique_ptr<Field>> fields_;
    int queryFieldCount_ = 0;      // fields from the query come first; added ones follow
    std::vector<std::unique_ptr<Field>> extraFields_;   // definitions kept across reopen
    IndiceNomes fieldNames_;
    IndiceNomes extraNames_;
    std::vector<Row> rows_;
    std::vector<Deleted> deleted_;
    std::vector<int> view_;
    int cur_ = -1;
    bool eof_ = true, bof_ = true;
    State state_ = State::Inactive;
    QVector<QVariant> buffer_;
    int editRow_ = -1;             // storage row under edit; -1 for an insert
    int insertAt_ = -1;

    std::function<bool(const RowRef&)> filter_;
    bool filtered_ = false;
    QStringList sortFields_;
    QStringList columnCache_;

    DataSet* master_ = nullptr;
    QList<QPair<QString, QString>> masterLinks_;
    int controlesDesligados_ = 0;
    bool sinaisAntes_ = false;   // whether the signals were held before disableControls
};

// An open query: sql with its parameters bound by name, on the given connection.
std::unique_ptr<DataSet> AbrirConsulta(const QString& sql, const QVariantMap& params = {},
                                       Connection* c = &Connection::shared());
// A dataset owned by dono over sql that, when tabela is given, writes back to it by its key
// columns: each post and delete applied at once (reopened after a post when reabrir).
DataSet* NovaCadeia(QObject* dono, const QString& sql, const QString& tabela = QString(),
                    const QStringList& chaves = {QStringLiteral("id")}, bool reabrir = true);

} // namespace zel::db
