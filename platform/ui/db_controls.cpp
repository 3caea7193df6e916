#include "platform/ui/db_controls.h"

#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

#include <QHeaderView>
#include <QLocale>

namespace zel::ui {

namespace {

// Writes a value, entering edit first; conversion errors surface when the record is saved.
void writeField(db::DataSet* ds, const QString& field, const QVariant& v)
{
    if (!ds || !ds->active())
        return;
    db::Field* f = ds->findField(field);
    if (!f || f->readOnly())
        return;
    if (!ds->editing())
        ds->edit();
    f->setValue(v);
}

QString fieldText(db::DataSet* ds, const QString& field)
{
    if (!ds || !ds->active())
        return {};
    if (!ds->editing() && ds->isEmpty())
        return {};
    const db::Field* f = ds->findField(field);
    return f ? f->asString() : QString();
}

} // namespace

// ------------------------------------------------------------------------------- DBEdit

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!loading_ && ds_ && ds_->findField(field_) &&
            ds_->field(field_).type() == db::FieldType::String)
            updateRecord();
    });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!loading_)
            updateRecord();
    });
}

void DBEdit::bind(db::DataSet* ds, const QString& field)
{
    if (ds_)
        disconnect(ds_, nullptr, this, nullptr);
    ds_ = ds;
    field_ = field;
    shown_ = QStringLiteral("\x01");
    campoSomenteLeitura_ = -1;
    connect(ds, &db::DataSet::recordChanged, this, [this] { load(); });
    connect(ds, &db::DataSet::dataReset, this, [this] { load(); });
    connect(ds, &db::DataSet::stateChanged, this, [this] { load(); });
    load();
}

void DBEdit::load()
{
    if (!ds_)
        return;
    if (const db::Field* f = ds_->findField(field_)) {
        // Never more than the column holds; a smaller limit the screen set stays.
        if (f->type() == db::FieldType::String && f->size() > 0 && f->size() < maxLength())
            setMaxLength(f->size());
        if (int(f->readOnly()) != campoSomenteLeitura_) {
            campoSomenteLeitura_ = f->readOnly();
            setReadOnly(f->readOnly());
        }
    }
    const QString t = shownValue();
    if (t == shown_ && !(ds_->active() && !ds_->editing()))
        return;
    shown_ = t;
    if (t == text())
        return;
    loading_ = true;
    setText(t);
    loading_ = false;
}

// The message the user gets for typed text the field's type cannot hold.
static QString textoInvalido(db::FieldType t, const QString& texto)
{
    switch (t) {
    case db::FieldType::Date:
    case db::FieldType::DateTime:
        return QStringLiteral("Data inválida!");
    case db::FieldType::Time:
        return QStringLiteral("Hora inválida, proceda a correção.");
    default:
        return QStringLiteral("O valor  ") + texto + QStringLiteral(" não é válido.");
    }
}

QString DBEdit::shownValue() const
{
    if (!timeOfDay_)
        return fieldText(ds_, field_);
    if (!ds_ || !ds_->active() || (!ds_->editing() && ds_->isEmpty()))
        return {};
    const db::Field* f = ds_->findField(field_);
    if (!f || f->isNull())
        return {};
    return f->asDateTime().time().toString(QStringLiteral("hh:mm:ss"));
}

void DBEdit::writeText(const QString& t)
{
    if (!timeOfDay_) {
        writeField(ds_, field_, t);
        return;
    }
    const QString s = t.trimmed();
    if (s.isEmpty()) {
        writeField(ds_, field_, QVariant());
        return;
    }
    QTime hora = QTime::fromString(s, QStringLiteral("hh:mm:ss"));
    if (!hora.isValid())
        hora = QTime::fromString(s, QStringLiteral("hh:mm"));
    if (!hora.isValid())
        throw db::DbError(QStringLiteral("'%1' is not a valid time").arg(s));
    const db::Field* f = ds_->findField(field_);
    const QDate dia = f && !f->isNull() ? f->asDateTime().date() : QDate::currentDate();
    writeField(ds_, field_, QDateTime(dia, hora));
}

bool DBEdit::updateRecord()
{
    if (!ds_ || !ds_->active())
        return true;
    if (shownValue() == text())
        return true;
    try {
        writeText(text());
    } catch (const db::DbError&) {
        const db::Field* f = ds_->findField(field_);
        const QString msg =
            textoInvalido(timeOfDay_ ? db::FieldType::Time : f ? f->type() : db::FieldType::String, text());
        loading_ = true;
        setText(shownValue());
        loading_ = false;
        shown_ = text();
        Dialogs::instance().warning(msg);
        return false;
    }
    shown_ = shownValue();
    return true;
}

bool DBEdit::updateRecordQuietly()
{
    if (!ds_ || !ds_->active() || shownValue() == text())
        return false;
    try {
        writeText(text());
    } catch (const db::DbError&) {
        return false;
    }
    shown_ = shownValue();
    return true;
}

void DBEdit::setTimeOfDayOnly(bool on)
{
    timeOfDay_ = on;
    shown_ = QStringLiteral("\x01");
    load();
}

// ------------------------------------------------------------------------------- DBMemo

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_)
            updateRecord();
    });
}

void DBMemo::bind(db::DataSet* ds, const QString& field)
{
    ds_ = ds;
    field_ = field;
    connect(ds, &db::DataSet::recordChanged, this, [this] { load(); });
    connect(ds, &db::DataSet::dataReset, this, [this] { load(); });
    load();
}

void DBMemo::load()
{
    const QString t = fieldText(ds_, field_);
    if (t == toPlainText())
        return;
    loading_ = true;
    setPlainText(t);
    loading_ = false;
}

void DBMemo::updateRecord()
{
    if (ds_ && ds_->active() && fieldText(ds_, field_) != toPlainText())
        writeField(ds_, field_, toPlainText());
}

// ---------------------------------------------------------------------------- DBCheckBox

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    connect(this, &QCheckBox::toggled, this, [this] {
        if (!loading_)
            updateRecord();
    });
}

void DBCheckBox::bind(db::DataSet* ds, const QString& field, const QString& on, const QString& off)
{
    ds_ = ds;
    field_ = field;
    on_ = on;
    off_ = off;
    connect(ds, &db::DataSet::recordChanged, this, [this] { load(); });
    connect(ds, &db::DataSet::dataReset, this, [this] { load(); });
    load();
}

void DBCheckBox::load()
{
    loading_ = true;
    setChecked(fieldText(ds_, field_) == on_);
    loading_ = false;
}

void DBCheckBox::updateRecord()
{
    const QString want = isChecked() ? on_ : off_;
    if (ds_ && ds_->active() && fieldText(ds_, field_) != want)
        writeField(ds_, field_, want);
}

// ---------------------------------------------------------------------------- DBComboBox

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_)
            updateRecord();
    });
}

void DBComboBox::bind(db::DataSet* ds, const QString& field, const QStringList& items,
                      const QStringList& values)
{
    ds_ = ds;
    field_ = field;
    values_ = values.isEmpty() ? items : values;
    loading_ = true;
    clear();
    addItems(items);
    loading_ = false;
    connect(ds, &db::DataSet::recordChanged, this, [this] { load(); });
    connect(ds, &db::DataSet::dataReset, this, [this] { load(); });
    load();
}

namespace {

// A text as the database's collation (general_ci) compares it: without accents, in capitals.
QString comoNoBanco(const QString& texto)
{
    QString d = texto.normalized(QString::NormalizationForm_D);
    d.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return d.toUpper();
}

} // namespace

void DBComboBox::load()
{
    loading_ = true;
    // A stored value spelt otherwise than the box's (say, without its accent) is the one the
    // database would match, so the box shows it too; it is written again only when changed.
    const QString t = fieldText(ds_, field_);
    int i = values_.indexOf(t);
    if (i < 0 && !t.isEmpty()) {
        const QString chave = comoNoBanco(t);
        for (int k = 0; k < values_.size() && i < 0; ++k)
            if (comoNoBanco(values_[k]) == chave)
                i = k;
    }
    setCurrentIndex(i);
    loading_ = false;
}

void DBComboBox::updateRecord()
{
    const int i = currentIndex();
    const QString want = i >= 0 && i < values_.size() ? values_[i] : QString();
    if (ds_ && ds_->active() && fieldText(ds_, field_) != want)
        writeField(ds_, field_, want.isEmpty() ? QVariant() : QVariant(want));
}

// -------------------------------------------------------------------------- DataSetModel

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DataSetModel::bind(db::DataSet* ds, const QList<GridColumn>& columns)
{
    beginResetModel();
    if (ds_)
        disconnect(ds_, nullptr, this, nullptr);
    ds_ = ds;
    columns_ = columns;
    endResetModel();
    connect(ds, &db::DataSet::dataReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(ds, &db::DataSet::stateChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(ds, &db::DataSet::recordChanged, this, [this] {
        if (ds_ && ds_->recNo() >= 0 && ds_->recNo() < rowCount())
            emit dataChanged(index(ds_->recNo(), 0), index(ds_->recNo(), columnCount() - 1));
    });
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !ds_ || !ds_->active() ? 0 : ds_->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!ds_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole))
        return {};
    const GridColumn& c = columns_[index.column()];
    const db::Field* f = ds_->findField(c.field);
    if (!f)
        return {};
    const QVariant v = ds_->valueAt(index.row(), c.field);
    const bool number = f->type() == db::FieldType::Float || f->type() == db::FieldType::Integer;
    if (role == Qt::TextAlignmentRole)
        return number ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    if (v.isNull())
        return QString();
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    switch (f->type()) {
    case db::FieldType::Float:
        return zel::texto::TextoNumero(v.toDouble(), c.decimals, br);
    case db::FieldType::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case db::FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    default:
        return v.toString();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section >= columns_.size())
        return QAbstractTableModel::headerData(section, o, role);
    const GridColumn& c = columns_[section];
    if (!c.title.isEmpty())
        return c.title;
    const db::Field* f = ds_ ? ds_->findField(c.field) : nullptr;
    return f ? f->displayLabel() : c.field;
}

// --------------------------------------------------------------------------------- DBGrid

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(new DataSetModel(this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
    conectarTitulos();
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                db::DataSet* ds = model_->dataSet();
                if (syncing_ || !ds || !cur.isValid() || ds->editing())
                    return;
                ds->moveTo(cur.row());
            });
}

void DBGrid::bind(db::DataSet* ds, const QList<GridColumn>& columns)
{
    model_->bind(ds, columns);
    // A screen may have put its own title bar in place since the grid was made.
    conectarTitulos();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].width > 0)
            setColumnWidth(i, columns[i].width);
    connect(ds, &db::DataSet::recordChanged, this, [this] { syncFromDataSet(); });
    connect(ds, &db::DataSet::dataReset, this, [this] {
        syncFromDataSet();
        mostrarOrdem();
    });
    syncFromDataSet();
    mostrarOrdem();
}

void DBGrid::conectarTitulos()
{
    disconnect(tituloClicado_);
    QHeaderView* h = horizontalHeader();
    h->setSectionsClickable(true);
    // Titles keep their weight when a row is selected: a bold title and the sort arrow would not
    // fit the column.
    h->setHighlightSections(false);
    tituloClicado_ = connect(h, &QHeaderView::sectionClicked, this, [this](int coluna) { ordenarPor(coluna); });
}

void DBGrid::ordenarPor(int coluna)
{
    db::DataSet* ds = model_->dataSet();
    const QList<GridColumn>& cols = model_->columns();
    // A row being typed keeps its place until it is posted or cancelled.
    if (!ordenar_ || !ds || !ds->active() || ds->editing() || coluna < 0 || coluna >= cols.size()
        || !ds->findField(cols[coluna].field))
        return;
    try {
        ds->setIndexFieldNames(cols[coluna].field);
    } catch (const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()));
        return;
    }
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

void DBGrid::mostrarOrdem()
{
    db::DataSet* ds = model_->dataSet();
    const QStringList campos = ds ? ds->indexFieldNames() : QStringList();
    int coluna = -1;
    const QList<GridColumn>& cols = model_->columns();
    for (int i = 0; i < cols.size() && !campos.isEmpty(); ++i)
        if (cols[i].field.compare(campos.first(), Qt::CaseInsensitive) == 0) {
            coluna = i;
            break;
        }
    QHeaderView* h = horizontalHeader();
    h->setSortIndicatorShown(coluna >= 0);
    h->setSortIndicator(coluna, Qt::AscendingOrder);
}

void DBGrid::syncFromDataSet()
{
    db::DataSet* ds = model_->dataSet();
    if (!ds || ds->recNo() < 0 || ds->recNo() >= model_->rowCount())
        return;
    syncing_ = true;
    // A grid of several selected rows keeps the rows the user picked: following the current row
    // must not clear them.
    const bool varias = selectionMode() == QAbstractItemView::MultiSelection ||
                        selectionMode() == QAbstractItemView::ExtendedSelection;
    selectionModel()->setCurrentIndex(model_->index(ds->recNo(), 0),
                                      varias ? QItemSelectionModel::NoUpdate
                                             : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    syncing_ = false;
}

} // namespace zel::ui
