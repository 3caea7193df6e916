#include "platform/db/dataset.h"

#include "platform/text/texto.h"

#include <QLocale>
#include <QPointer>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <utility>

namespace zel::db {

namespace {

const QLocale& brLocale()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

FieldType typeOf(const QMetaType& t)
{
    switch (t.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

// The server gives a text column's length in bytes of the session's character set (utf8mb4, set
// by the connection: four to a character), a field's size counts characters. Values the driver
// reads as text without a character set (TIME: "hh:mm:ss", 10) keep their length.
int tamanhoEmCaracteres(int bytes)
{
    constexpr int kBytesPorCaractere = 4;
    if (bytes <= 0)
        return 0;
    return bytes % kBytesPorCaractere == 0 ? bytes / kBytesPorCaractere : bytes;
}

// Text typed into number fields: Brazilian format first, then the plain C form.
qlonglong textoParaInteiro(const QString& texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    return n;
}

double textoParaFloat(const QString& texto)
{
    using zel::texto::FormatoNumero;
    const QString s = texto.trimmed();
    std::optional<double> d = zel::texto::LerDouble(s, FormatoNumero::BrasileiroComMilhar());
    if (!d)
        d = zel::texto::LerDouble(s, FormatoNumero::C());
    if (!d)
        throw DbError(QStringLiteral("'%1' is not a valid floating point value").arg(texto));
    return *d;
}

bool isBlank(const QVariant& v)
{
    return v.isNull() || !v.isValid() ||
           (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Values are kept in the field's own type so comparisons and formatting behave.
QVariant coerce(FieldType t, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (t) {
    case FieldType::Integer:
        if (v.typeId() == QMetaType::QString)
            return v.toString().trimmed().isEmpty() ? QVariant() : QVariant(textoParaInteiro(v.toString()));
        return v.toLongLong();
    case FieldType::Float:
        if (v.typeId() == QMetaType::QString)
            return v.toString().trimmed().isEmpty() ? QVariant() : QVariant(textoParaFloat(v.toString()));
        return v.toDouble();
    case FieldType::Date:
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                d = QDate::fromString(s, Qt::ISODate);
            if (!d.isValid())
                throw DbError(QStringLiteral("'%1' is not a valid date").arg(s));
            return d;
        }
        return v.toDate();
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            QDateTime d = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
            if (!d.isValid())
                d = QDateTime(QDate::fromString(s, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
            if (!d.isValid())
                d = QDateTime::fromString(s, Qt::ISODate);
            if (!d.isValid())
                throw DbError(QStringLiteral("'%1' is not a valid date and time").arg(s));
            return d;
        }
        return v.toDateTime();
    case FieldType::Time:
        return v.toTime();
    case FieldType::Boolean:
        return v.toBool();
    case FieldType::Blob:
        return v.toByteArray();
    case FieldType::String:
        return v.toString();
    }
    return v;
}

int compareVariants(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const auto c = QVariant::compare(a, b);
    if (c == QPartialOrdering::Less)
        return -1;
    if (c == QPartialOrdering::Greater)
        return 1;
    if (c == QPartialOrdering::Equivalent)
        return 0;
    return QString::localeAwareCompare(a.toString(), b.toString());
}

} // namespace

// ---------------------------------------------------------------------------------- Field

QVariant Field::value() const { return ds_->currentValue(index_); }

void Field::setValue(const QVariant& v)
{
    // A typed amount is rounded once from its text, before it becomes a double.
    if (type_ == FieldType::Float && casas_ >= 0 && v.typeId() == QMetaType::QString) {
        using zel::texto::FormatoNumero;
        const QString s = v.toString().trimmed();
        if (!s.isEmpty()) {
            std::optional<double> d = zel::texto::LerDoubleArredondado(s, casas_, FormatoNumero::BrasileiroComMilhar());
            if (!d)
                d = zel::texto::LerDoubleArredondado(s, casas_, FormatoNumero::C());
            if (d) {
                ds_->setCurrentValue(index_, *d);
                return;
            }
        }
    }
    ds_->setCurrentValue(index_, coerce(type_, v));
}

bool Field::isNull() const { return isBlank(value()) && value().typeId() != QMetaType::QString ? true : value().isNull(); }

QVariant Field::oldValue() const
{
    const int r = ds_->storageRowOfCurrent();
    if (r < 0 || index_ >= ds_->rows_[r].original.size())
        return {};
    return ds_->rows_[r].original[index_];
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull() || !v.isValid())
        return QString();
    switch (type_) {
    case FieldType::Float:
        return brLocale().toString(v.toDouble(), 'g', 15).remove(brLocale().groupSeparator());
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime: {
        const QDateTime d = v.toDateTime();
        if (d.time() == QTime(0, 0))
            return d.date().toString(QStringLiteral("dd/MM/yyyy"));
        return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

int Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString)
        return int(textoParaInteiro(v.toString()));
    return v.toInt();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString)
        return textoParaFloat(v.toString());
    return v.toDouble();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

bool Field::asBoolean() const { return value().toBool(); }

QVariant RowRef::value(const QString& field) const
{
    const Field* f = ds_->findField(field);
    if (!f)
        throw DbError(QStringLiteral("Field '%1' not found").arg(field));
    return ds_->rowValue(row_, f->index());
}

// -------------------------------------------------------------------------------- DataSet

DataSet::DataSet(QObject* parent, Connection* c) : QObject(parent), conn_(c) {}
DataSet::~DataSet() = default;

void DataSet::setSql(const QString& sql) { sql_ = sql; }

void DataSet::setUpdateTable(const QString& table, const QStringList& keyFields)
{
    table_ = table;
    keyFields_ = keyFields;
    columnCache_.clear();
}

void DataSet::setApplyOnPost(bool apply, bool refreshAfterPost)
{
    applyOnPost_ = apply;
    refreshAfterPost_ = refreshAfterPost;
    applyOnDelete_ = apply;
}

// ---- names -----------------------------------------------------------------------------------

void DataSet::IndiceNomes::clear()
{
    porChave_.clear();
    porNome_.clear();
}

QString DataSet::IndiceNomes::chave(const QString& nome)
{
    QString k;
    k.reserve(nome.size());
    for (qsizetype i = 0; i < nome.size();) {
        char32_t c = nome.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < nome.size() && nome.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(nome.at(i), nome.at(i + 1));
            i += 2;
        } else {
            ++i;
        }
        const char32_t f = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(f)) {
            k += QChar(QChar::highSurrogate(f));
            k += QChar(QChar::lowSurrogate(f));
        } else {
            k += QChar(char16_t(f));
        }
    }
    return k;
}

void DataSet::IndiceNomes::add(const QString& nome, int indice)
{
    // Only the first field of a key counts, as the first of two names equal but for case wins.
    const QString k = chave(nome);
    auto it = porChave_.find(k);
    if (it == porChave_.end())
        it = porChave_.insert(k, indice);
    if (!porNome_.contains(nome))
        porNome_.insert(nome, it.value());
}

int DataSet::IndiceNomes::find(const QString& nome) const
{
    if (const auto it = porNome_.constFind(nome); it != porNome_.cend())
        return it.value();
    return porChave_.value(chave(nome), -1);
}

void DataSet::reindexFields()
{
    fieldNames_.clear();
    for (int i = 0; i < int(fields_.size()); ++i)
        fieldNames_.add(fields_[i]->name_, i);
}

Field& DataSet::addField(const QString& name, FieldType type, int size, const QString& label)
{
    auto f = std::make_unique<Field>();
    f->name_ = name;
    f->type_ = type;
    f->size_ = size;
    f->label_ = label;
    f->ds_ = this;
    if (state_ != State::Inactive && !inMemory_)
        f->calculated_ = true;
    extraFields_.push_back(std::move(f));
    extraNames_.add(name, int(extraFields_.size()) - 1);
    Field* def = extraFields_.back().get();
    if (state_ == State::Inactive)
        return *def;
    // Added to an open dataset: give every row a slot for it.
    auto live = std::make_unique<Field>(*def);
    live->index_ = int(fields_.size());
    fields_.push_back(std::move(live));
    fieldNames_.add(name, int(fields_.size()) - 1);
    for (Row& r : rows_) {
        r.values.append(QVariant());
        r.original.append(QVariant());
    }
    if (editing())
        buffer_.append(QVariant());
    return *fields_.back();
}

void DataSet::clearFields()
{
    close();
    extraFields_.clear();
    fields_.clear();
    extraNames_.clear();
    fieldNames_.clear();
}

void DataSet::createDataSet()
{
    close();
    inMemory_ = true;
    fields_.clear();
    for (const auto& def : extraFields_) {
        auto f = std::make_unique<Field>(*def);
        f->index_ = int(fields_.size());
        fields_.push_back(std::move(f));
    }
    reindexFields();
    queryFieldCount_ = 0;
    state_ = State::Browse;
    rebuildView(false);
    if (afterOpen)
        afterOpen(*this);
    emit stateChanged();
}

void DataSet::open()
{
    if (active())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    inMemory_ = false;
    Query q(sql_, *conn_);
    q.bindAll(params_);
    q.exec();
    const QSqlRecord rec = q.record();

    // Keep labels, flags and sizes set earlier on fields of the same name.
    std::vector<std::unique_ptr<Field>> old;
    old.swap(fields_);
    const IndiceNomes oldNames = std::exchange(fieldNames_, IndiceNomes());
    auto findOld = [&](const QString& n) -> Field* {
        const int i = oldNames.find(n);
        return i < 0 ? nullptr : old[i].get();
    };
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField sf = rec.field(i);
        auto f = std::make_unique<Field>();
        f->ds_ = this;
        f->name_ = sf.name();
        f->type_ = typeOf(sf.metaType());
        f->size_ = f->type_ == FieldType::String ? tamanhoEmCaracteres(int(sf.length())) : 0;
        // The driver reports a DECIMAL column's scale; a floating-point column's is out of range.
        if (f->type_ == FieldType::Float && sf.precision() >= 0 && sf.precision() <= 15)
            f->casas_ = sf.precision();
        if (Field* o = findOld(sf.name())) {
            f->label_ = o->label_;
            f->required_ = o->required_;
            f->readOnly_ = o->readOnly_;
            f->visible_ = o->visible_;
            if (o->size_ > 0)
                f->size_ = o->size_;
        }
        f->index_ = int(fields_.size());
        fields_.push_back(std::move(f));
        fieldNames_.add(fields_.back()->name_, fields_.back()->index_);
    }
    queryFieldCount_ = int(fields_.size());
    for (const auto& def : extraFields_) {
        // Among the query's columns only: findField would also answer the definition itself
        // while the dataset is still closed, and a calculated field would never be made.
        const int coluna = fieldNames_.find(def->name_);
        Field* same = coluna >= 0 && coluna < queryFieldCount_ ? fields_[coluna].get() : nullptr;
        if (same) {   // a definition for a query column: its settings apply
            same->label_ = def->label_;
            same->required_ = def->required_;
            same->readOnly_ = def->readOnly_;
            same->visible_ = def->visible_;
            if (def->size_ > 0)
                same->size_ = def->size_;
            continue;
        }
        auto f = std::make_unique<Field>(*def);
        f->calculated_ = true;
        f->index_ = int(fields_.size());
        fields_.push_back(std::move(f));
        fieldNames_.add(fields_.back()->name_, fields_.back()->index_);
    }

    rows_.clear();
    deleted_.clear();
    const int n = int(fields_.size());
    // The query's rows become the dataset's in place, each value typed as its field: copied, a
    // large result would be held twice while it opens.
    QList<QVariantList> linhas = q.tomarLinhas();
    rows_.reserve(size_t(linhas.size()));
    for (QVariantList& linha : linhas) {
        Row r;
        r.values = std::move(linha);
        r.values.resize(n);
        for (int i = 0; i < queryFieldCount_; ++i)
            r.values[i] = coerce(fields_[i]->type_, r.values[i]);
        r.original = r.values;
        rows_.push_back(std::move(r));
    }
    abertoComAsLinhas();
}

// The rows just taken are the dataset's: browsed from the first, calculated fields filled, and
// the controls told once.
void DataSet::abertoComAsLinhas()
{
    state_ = State::Browse;
    for (int i = 0; i < int(rows_.size()); ++i)
        calcFields(i);
    rebuildView(false);
    if (afterOpen)
        afterOpen(*this);
    emit stateChanged();
    emit dataReset();
    if (afterScroll)
        afterScroll(*this);
}

void DataSet::close()
{
    if (!active())
        return;
    if (beforeClose)
        beforeClose(*this);
    state_ = State::Inactive;
    rows_.clear();
    deleted_.clear();
    view_.clear();
    buffer_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    emit stateChanged();
    emit dataReset();
}

bool DataSet::reopenWith(const QList<QVariantMap>& linhas)
{
    if (inMemory_ || fields_.empty())
        return false;
    if (active())
        close();
    if (beforeOpen)
        beforeOpen(*this);
    rows_.clear();
    deleted_.clear();
    const int n = int(fields_.size());
    for (const QVariantMap& l : linhas) {
        Row r;
        r.values.resize(n);
        for (int i = 0; i < queryFieldCount_; ++i)
            r.values[i] = coerce(fields_[i]->type_, l.value(fields_[i]->name_));
        r.original = r.values;
        rows_.push_back(std::move(r));
    }
    abertoComAsLinhas();
    return true;
}

void DataSet::putRow(const QString& key, const QVariantMap& values)
{
    checkBrowse("putRow");
    const Field& k = field(key);
    const QVariant chave = coerce(k.type_, values.value(key));
    int storage = -1;
    for (int i = 0; i < int(rows_.size()) && storage < 0; ++i)
        if (compareVariants(rows_[i].values[k.index_], chave) == 0)
            storage = i;
    if (storage < 0) {
        Row r;
        r.values.resize(int(fields_.size()));
        rows_.push_back(std::move(r));
        storage = int(rows_.size()) - 1;
    }
    Row& r = rows_[storage];
    for (const auto& f : fields_)
        if (const auto v = values.constFind(f->name_); v != values.cend())
            r.values[f->index_] = coerce(f->type_, *v);
    r.original = r.values;
    r.status = RowStatus::Unchanged;
    calcFields(storage);
    rebuildView(false);
    const auto it = std::find(view_.begin(), view_.end(), storage);
    if (it != view_.end()) {
        eof_ = bof_ = false;
        setCursor(int(it - view_.begin()));
    }
}

QVariantMap DataSet::rowValues() const
{
    QVariantMap m;
    for (const auto& f : fields_)
        m.insert(f->name_, currentValue(f->index_));
    return m;
}

void DataSet::disableControls()
{
    if (controlesDesligados_++ == 0)
        sinaisAntes_ = blockSignals(true);
}

void DataSet::enableControls()
{
    if (controlesDesligados_ == 0 || --controlesDesligados_ > 0)
        return;
    blockSignals(sinaisAntes_);
    emit stateChanged();
    emit dataReset();
    emit recordChanged();
}

void DataSet::refresh()
{
    if (inMemory_) {
        rebuildView(true);
        return;
    }
    QVariantList key;
    if (cur_ >= 0)
        for (const QString& k : keyFields_)
            if (const Field* f = findField(k))
                key << rowValue(view_[cur_], f->index_);
    close();
    open();
    if (!key.isEmpty() && keyFields_.size() == key.size()) {
        for (int i = 0; i < int(view_.size()); ++i) {
            bool same = true;
            for (int k = 0; k < keyFields_.size() && same; ++k)
                same = compareVariants(rowValue(view_[i], field(keyFields_[k]).index_), key[k]) == 0;
            if (same) {
                setCursor(i);
                break;
            }
        }
    }
}

Field& DataSet::field(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    throw DbError(QStringLiteral("Field '%1' not found").arg(name));
}

const Field& DataSet::field(const QString& name) const
{
    if (const Field* f = findField(name))
        return *f;
    throw DbError(QStringLiteral("Field '%1' not found").arg(name));
}

Field* DataSet::findField(const QString& name)
{
    if (const int i = fieldNames_.find(name); i >= 0)
        return fields_[i].get();
    if (state_ == State::Inactive)
        if (const int i = extraNames_.find(name); i >= 0)
            return extraFields_[i].get();
    return nullptr;
}

const Field* DataSet::findField(const QString& name) const
{
    return const_cast<DataSet*>(this)->findField(name);
}

QVariant DataSet::rowValue(int storageRow, int field) const
{
    if (storageRow < 0 || storageRow >= int(rows_.size()) || field >= rows_[storageRow].values.size())
        return {};
    return rows_[storageRow].values[field];
}

int DataSet::storageRowOfCurrent() const
{
    if (state_ == State::Edit)
        return editRow_;
    if (state_ == State::Insert || cur_ < 0 || cur_ >= int(view_.size()))
        return -1;
    return view_[cur_];
}

QVariant DataSet::currentValue(int field) const
{
    if (editing())
        return field < buffer_.size() ? buffer_[field] : QVariant();
    return rowValue(storageRowOfCurrent(), field);
}

void DataSet::setCurrentValue(int field, const QVariant& v)
{
    checkActive();
    if (!editing()) {
        // Calculated fields are filled while browsing (lookups and the like).
        const int r = storageRowOfCurrent();
        if (r >= 0 && fields_[field]->calculated_) {
            rows_[r].values[field] = v;
            emit fieldChanged(fields_[field]->name_);
            return;
        }
        throw DbError(QStringLiteral("Dataset not in edit or insert mode"));
    }
    if (buffer_[field] == v && buffer_[field].isNull() == v.isNull())
        return;
    buffer_[field] = v;
    emit fieldChanged(fields_[field]->name_);
    emit recordChanged();
}

void DataSet::checkActive() const
{
    if (state_ == State::Inactive)
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void DataSet::checkBrowse(const char* op)
{
    checkActive();
    if (editing())
        post();
    (void)op;
}

void DataSet::calcFields(int storageRow)
{
    if (!onCalcFields)
        return;
    // The hook reads and writes the row through the normal field accessors.
    const State saved = state_;
    const int savedCur = cur_;
    std::vector<int> savedView {storageRow};
    savedView.swap(view_);
    cur_ = 0;
    state_ = State::Browse;
    onCalcFields(*this);
    view_.swap(savedView);
    cur_ = savedCur;
    state_ = saved;
}

void DataSet::rebuildView(bool keepCurrent)
{
    const int keep = keepCurrent && cur_ >= 0 && cur_ < int(view_.size()) ? view_[cur_] : -1;
    view_.clear();
    for (int i = 0; i < int(rows_.size()); ++i)
        if (!filtered_ || !filter_ || filter_(RowRef(this, i)))
            view_.push_back(i);
    if (!sortFields_.isEmpty()) {
        QVector<int> idx;
        for (const QString& s : sortFields_)
            if (const Field* f = findField(s))
                idx << f->index_;
        std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
            for (int i : idx) {
                const int c = compareVariants(rows_[a].values[i], rows_[b].values[i]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
    int pos = view_.empty() ? -1 : 0;
    if (keep >= 0) {
        auto it = std::find(view_.begin(), view_.end(), keep);
        if (it != view_.end())
            pos = int(it - view_.begin());
    }
    cur_ = pos;
    eof_ = bof_ = view_.empty();
    emit dataReset();
    emit recordChanged();
}

void DataSet::setCursor(int recNo, bool notify)
{
    cur_ = recNo;
    if (notify) {
        emit recordChanged();
        if (afterScroll)
            afterScroll(*this);
    }
}

void DataSet::first()
{
    checkBrowse("first");
    bof_ = true;
    eof_ = view_.empty();
    setCursor(view_.empty() ? -1 : 0);
}

void DataSet::last()
{
    checkBrowse("last");
    eof_ = true;
    bof_ = view_.empty();
    setCursor(int(view_.size()) - 1);
}

void DataSet::next()
{
    checkBrowse("next");
    bof_ = false;
    if (cur_ + 1 < int(view_.size())) {
        eof_ = false;
        setCursor(cur_ + 1);
    } else {
        eof_ = true;
    }
}

void DataSet::prior()
{
    checkBrowse("prior");
    eof_ = false;
    if (cur_ > 0) {
        bof_ = false;
        setCursor(cur_ - 1);
    } else {
        bof_ = true;
    }
}

bool DataSet::moveTo(int recNo)
{
    checkBrowse("moveTo");
    if (recNo < 0 || recNo >= int(view_.size()))
        return false;
    eof_ = bof_ = false;
    setCursor(recNo);
    return true;
}

bool DataSet::locate(const QString& fieldName, const QVariant& value, bool caseInsensitive)
{
    checkBrowse("locate");
    const Field& f = field(fieldName);
    const QVariant want = coerce(f.type_, value);
    for (int i = 0; i < int(view_.size()); ++i) {
        const QVariant v = rows_[view_[i]].values[f.index_];
        const bool same = caseInsensitive && f.type_ == FieldType::String
                              ? v.toString().compare(want.toString(), Qt::CaseInsensitive) == 0
                              : compareVariants(v, want) == 0;
        if (same) {
            eof_ = bof_ = false;
            setCursor(i);
            return true;
        }
    }
    return false;
}

QVariant DataSet::valueAt(int recNo, const QString& fieldName) const
{
    if (recNo < 0 || recNo >= int(view_.size()))
        return {};
    if (recNo == cur_ && editing())
        return currentValue(field(fieldName).index_);
    return rowValue(view_[recNo], field(fieldName).index_);
}

void DataSet::insert()
{
    checkBrowse("insert");
    watchTransaction();
    if (beforeInsert)
        beforeInsert(*this);
    buffer_ = QVector<QVariant>(int(fields_.size()));
    editRow_ = -1;
    insertAt_ = cur_;
    state_ = State::Insert;
    emit stateChanged();
    if (onNewRecord)
        onNewRecord(*this);
    emit recordChanged();
    if (afterInsert)
        afterInsert(*this);
}

void DataSet::edit()
{
    checkActive();
    if (editing())
        return;
    if (view_.empty()) {
        insert();
        return;
    }
    watchTransaction();
    if (beforeEdit)
        beforeEdit(*this);
    editRow_ = view_[cur_];
    buffer_ = rows_[editRow_].values;
    state_ = State::Edit;
    emit stateChanged();
    if (afterEdit)
        afterEdit(*this);
}

void DataSet::post()
{
    checkActive();
    if (!editing())
        return;
    if (beforePost)
        beforePost(*this);
    for (const auto& f : fields_)
        if (f->required_ && !f->calculated_ && isBlank(buffer_[f->index_]))
            throw DbError(QStringLiteral("Field '%1' must have a value").arg(f->displayLabel()));

    const bool isInsert = state_ == State::Insert;
    Row row;
    if (isInsert) {
        row.values = buffer_;
        // A row never read has no values as read: an in-memory list (a whole file's rows built
        // in the program) holds none, a list of the server keeps them blank for its change log.
        if (!inMemory_)
            row.original = QVector<QVariant>(buffer_.size());
        row.status = RowStatus::Inserted;
    } else {
        row = rows_[editRow_];
        row.values = buffer_;
        if (row.status == RowStatus::Unchanged)
            row.status = RowStatus::Modified;
    }

    if (applyOnPost_ && !inMemory_) {
        // The server takes the row first: a refused post leaves the dataset in its edit state.
        QVariant newId;
        applyRow(row, row.status == RowStatus::Inserted, &newId);
        guardarChaveGerada(row, newId);
        row.original = row.values;
        row.status = RowStatus::Unchanged;
    }

    int storage;
    if (isInsert) {
        rows_.push_back(row);
        storage = int(rows_.size()) - 1;
    } else {
        rows_[editRow_] = row;
        storage = editRow_;
    }
    state_ = State::Browse;
    buffer_.clear();
    editRow_ = -1;
    calcFields(storage);
    // Put the cursor on the posted row. Without a filter or an order the view is the rows in
    // storage order: an edited row keeps its place and a new one goes last, so only a filter or
    // an order makes the whole view be worked out again.
    if ((filtered_ && filter_) || !sortFields_.isEmpty()) {
        rebuildView(false);
        auto it = std::find(view_.begin(), view_.end(), storage);
        cur_ = it == view_.end() ? (view_.empty() ? -1 : 0) : int(it - view_.begin());
    } else {
        if (isInsert) {
            view_.push_back(storage);
            cur_ = int(view_.size()) - 1;
        } else if (storage < int(view_.size()) && view_[storage] == storage)
            cur_ = storage;
        else
            cur_ = int(std::find(view_.begin(), view_.end(), storage) - view_.begin());
        emit dataReset();
        emit recordChanged();
    }
    eof_ = bof_ = view_.empty();
    emit stateChanged();
    emit recordChanged();
    if (afterPost)
        afterPost(*this);
    if (applyOnPost_ && refreshAfterPost_ && !inMemory_ && active())
        refresh();
}

void DataSet::cancel()
{
    if (!editing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    state_ = State::Browse;
    buffer_.clear();
    editRow_ = -1;
    emit stateChanged();
    emit recordChanged();
    if (afterCancel)
        afterCancel(*this);
}

void DataSet::remove()
{
    checkActive();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (editing())
        cancel();
    if (view_.empty() || cur_ < 0)
        throw DbError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (beforeDelete)
        beforeDelete(*this);
    const int storage = view_[cur_];
    Row row = rows_[storage];
    if (row.status != RowStatus::Inserted) {
        if (applyOnDelete_ && !inMemory_)
            applyDelete(row.original);
        else if (!inMemory_)
            deleted_.push_back({row.original});
    }
    rows_.erase(rows_.begin() + storage);
    const int keepPos = cur_;
    rebuildView(false);
    cur_ = view_.empty() ? -1 : std::min(keepPos, int(view_.size()) - 1);
    eof_ = bof_ = view_.empty();
    emit recordChanged();
    if (afterDelete)
        afterDelete(*this);
}

int DataSet::changeCount() const
{
    int n = int(deleted_.size());
    for (const Row& r : rows_)
        if (r.status != RowStatus::Unchanged)
            ++n;
    return n;
}

void DataSet::cancelUpdates()
{
    cancel();
    std::vector<Row> kept;
    for (Row& r : rows_) {
        if (r.status == RowStatus::Inserted)
            continue;
        r.values = r.original;
        r.status = RowStatus::Unchanged;
        kept.push_back(r);
    }
    rows_ = std::move(kept);
    deleted_.clear();
    rebuildView(false);
}

void DataSet::applyUpdates()
{
    checkActive();
    // Nothing pending (a dataset applied at each post): no transaction is opened for nothing.
    if (inMemory_ || changeCount() == 0)
        return;
    // Deletes first, then inserts and updates, in row order; all or nothing on the server.
    Transaction t(*conn_);
    for (const Deleted& d : deleted_)
        applyDelete(d.original);
    std::vector<QVariant> ids(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].status == RowStatus::Unchanged)
            continue;
        applyRow(rows_[i], rows_[i].status == RowStatus::Inserted, &ids[i]);
    }
    t.commit();
    deleted_.clear();
    for (size_t i = 0; i < rows_.size(); ++i) {
        Row& r = rows_[i];
        if (r.status == RowStatus::Unchanged)
            continue;
        guardarChaveGerada(r, ids[i]);
        r.original = r.values;
        r.status = RowStatus::Unchanged;
    }
    emit recordChanged();
}

QStringList DataSet::tableColumns()
{
    if (!columnCache_.isEmpty())
        return columnCache_;
    Query q(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS "
                           "WHERE TABLE_SCHEMA = DATABASE() AND LOWER(TABLE_NAME) = LOWER(:t)"),
            *conn_);
    q.bind(QStringLiteral("t"), table_);
    q.exec();
    while (q.next())
        columnCache_ << q.value(0).toString();
    if (columnCache_.isEmpty())
        throw DbError(QStringLiteral("Table '%1' doesn't exist").arg(table_));
    return columnCache_;
}

void DataSet::watchTransaction()
{
    if (!conn_->inTransaction() || watchedTx_ == conn_->transactionSerial())
        return;
    // Rows applied inside a transaction that a lost session took back are not stored: read the
    // rows again once it has ended (a row still being edited keeps the user's values).
    watchedTx_ = conn_->transactionSerial();
    QPointer<DataSet> self(this);
    conn_->onTransactionLost([self] {
        if (!self)
            return;
        if (self->active() && !self->editing() && !self->inMemory_)
            self->refresh();
    });
    if (conn_->inUnit())
        conn_->onUnitRollback(unitRestorer());
}

std::function<void()> DataSet::unitRestorer()
{
    // A unit of work that is rolled back runs again from the start (or gives up): the dataset
    // goes back to what it held when the unit first touched it, pending changes and cursor too.
    QPointer<DataSet> self(this);
    return [self, rows = rows_, deleted = deleted_, view = view_, cur = cur_, eof = eof_, bof = bof_,
            state = state_, buffer = buffer_, editRow = editRow_, insertAt = insertAt_,
            nFields = fields_.size()] {
        if (!self || self->fields_.size() != nFields)
            return;
        self->rows_ = rows;
        self->deleted_ = deleted;
        self->view_ = view;
        self->cur_ = cur;
        self->eof_ = eof;
        self->bof_ = bof;
        self->state_ = state;
        self->buffer_ = buffer;
        self->editRow_ = editRow;
        self->insertAt_ = insertAt;
        emit self->dataReset();
        emit self->stateChanged();
        emit self->recordChanged();
    };
}

void DataSet::guardarChaveGerada(Row& row, const QVariant& id)
{
    const QString& campo = autoIncField_.isEmpty() ? sequenceKeyField_ : autoIncField_;
    if (!id.isValid() || campo.isEmpty())
        return;
    if (const Field* f = findField(campo))
        row.values[f->index_] = coerce(f->type_, id);
}

void DataSet::applyRow(const Row& row, bool isInsert, QVariant* newId)
{
    if (table_.isEmpty())
        throw DbError(QStringLiteral("Unable to resolve the table for updates"));
    watchTransaction();
    const QStringList cols = tableColumns();
    auto isColumn = [&](const QString& n) {
        for (const QString& c : cols)
            if (c.compare(n, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QStringList names, holders;
    QVariantList values;   // in the order their placeholders appear
    QString retorno;       // the key the insert took, given back with its answer
    int p = 0;
    for (const auto& f : fields_) {
        if (f->calculated_ || !isColumn(f->name_))
            continue;
        const QVariant v = row.values[f->index_];
        if (isInsert) {
            if (v.isNull() && f->name_.compare(autoIncField_, Qt::CaseInsensitive) == 0)
                continue;
            if (v.isNull() && !sequenceKeyName_.isEmpty() &&
                f->name_.compare(sequenceKeyField_, Qt::CaseInsensitive) == 0) {
                names << QLatin1Char('`') + f->name_ + QLatin1Char('`');
                holders << QStringLiteral("zel_proximo_da_sequencia(:p%1)").arg(p++);
                values << sequenceKeyName_;
                retorno = QStringLiteral(" RETURNING `%1`").arg(f->name_);
                continue;
            }
            // Leave server defaults in place for columns the user never filled.
            if (!v.isValid())
                continue;
        } else if (compareVariants(v, row.original[f->index_]) == 0 &&
                   v.isNull() == row.original[f->index_].isNull()) {
            continue;
        }
        names << QLatin1Char('`') + f->name_ + QLatin1Char('`');
        holders << QStringLiteral(":p%1").arg(p++);
        values << (v.isValid() ? v : QVariant(QMetaType::fromType<QString>()));
    }
    QString sql;
    if (isInsert) {
        sql = QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)")
                  .arg(table_, names.join(QStringLiteral(", ")), holders.join(QStringLiteral(", ")));
        if (names.isEmpty())
            sql = QStringLiteral("INSERT INTO `%1` () VALUES ()").arg(table_);
        sql += retorno;
    } else {
        if (names.isEmpty())
            return;
        QStringList sets;
        for (int i = 0; i < names.size(); ++i)
            sets << names[i] + QStringLiteral(" = ") + holders[i];
        QStringList where;
        const QStringList& whereFields = compareFields_.isEmpty() ? keyFields_ : compareFields_;
        for (const QString& k : whereFields) {
            const Field& f = field(k);
            where << QLatin1Char('`') + f.name_ + QStringLiteral("` <=> :p%1").arg(p++);
            values << row.original[f.index_];
        }
        sql = QStringLiteral("UPDATE `%1` SET %2 WHERE %3")
                  .arg(table_, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    }
    int affected = 0;
    runStatement(sql, values, &affected, isInsert ? newId : nullptr);
    if (!isInsert && affected == 0)
        throw DbError(QStringLiteral("Record not found or changed by another user"));
}

void DataSet::applyDelete(const QVector<QVariant>& original)
{
    if (table_.isEmpty())
        throw DbError(QStringLiteral("Unable to resolve the table for updates"));
    watchTransaction();
    QStringList where;
    QVariantList values;
    const QStringList& whereFields = compareFields_.isEmpty() ? keyFields_ : compareFields_;
    int w = 0;
    for (const QString& k : whereFields) {
        const Field& f = field(k);
        where << QLatin1Char('`') + f.name_ + QStringLiteral("` <=> :p%1").arg(w++);
        values << original[f.index_];
    }
    int affected = 0;
    runStatement(QStringLiteral("DELETE FROM `%1` WHERE %2").arg(table_, where.join(QStringLiteral(" AND "))),
                 values, &affected, nullptr);
    if (affected == 0)
        throw DbError(QStringLiteral("Record not found or changed by another user"));
}

void DataSet::runStatement(const QString& sql, const QVariantList& values, int* affected, QVariant* newId)
{
    // On a statement the connection keeps prepared, under the query layer's rules for a session
    // lost or a table changed.
    Query q(sql, *conn_);
    for (int i = 0; i < values.size(); ++i)
        q.bind(QStringLiteral("p%1").arg(i), values[i]);
    q.exec();
    if (affected)
        *affected = q.numRowsAffected();
    if (newId)
        *newId = q.next() ? q.value(0) : q.lastInsertId();
}

void DataSet::setFilter(std::function<bool(const RowRef&)> f)
{
    filter_ = std::move(f);
    if (active() && filtered_)
        rebuildView(true);
}

void DataSet::setFiltered(bool on)
{
    filtered_ = on;
    if (active())
        rebuildView(true);
}

void DataSet::setIndexFieldNames(const QString& names)
{
    sortFields_ = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (active())
        rebuildView(true);
}

double DataSet::sum(const QString& fieldName) const
{
    const Field& f = field(fieldName);
    double s = 0;
    for (int r : view_)
        s += rows_[r].values[f.index_].toDouble();
    return s;
}

void DataSet::setMaster(DataSet* master, const QList<QPair<QString, QString>>& fieldToParam)
{
    if (master_)
        disconnect(master_, nullptr, this, nullptr);
    master_ = master;
    masterLinks_ = fieldToParam;
    if (master_) {
        connect(master_, &DataSet::recordChanged, this, [this] { masterMoved(); });
        connect(master_, &DataSet::dataReset, this, [this] { masterMoved(); });
    }
}

void DataSet::masterMoved()
{
    if (!master_ || !master_->active() || master_->editing())
        return;
    bool changed = !active();
    for (const auto& link : masterLinks_) {
        const QVariant v = master_->isEmpty() ? QVariant() : master_->value(link.first);
        if (params_.value(link.second) != v || !params_.contains(link.second)) {
            params_[link.second] = v;
            changed = true;
        }
    }
    if (!changed || editing())
        return;
    close();
    open();
}

std::unique_ptr<DataSet> AbrirConsulta(const QString& sql, const QVariantMap& params, Connection* c)
{
    auto ds = std::make_unique<DataSet>(nullptr, c);
    ds->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds->setParam(it.key(), it.value());
    ds->open();
    return ds;
}

DataSet* NovaCadeia(QObject* dono, const QString& sql, const QString& tabela, const QStringList& chaves, bool reabrir)
{
    auto* ds = new DataSet(dono);
    ds->setSql(sql);
    if (!tabela.isEmpty()) {
        ds->setUpdateTable(tabela, chaves);
        ds->setApplyOnPost(true, reabrir);
        ds->setApplyOnDelete(true);
    }
    return ds;
}

} // namespace zel::db

