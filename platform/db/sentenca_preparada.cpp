#include "platform/db/sentenca_preparada.h"
#include "platform/db/sessao_cliente.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QTime>
#include <algorithm>
#include <vector>

namespace zel::db {

MYSQL* sessaoDe(const QSqlDatabase& db)
{
    const QSqlDriver* d = db.driver();
    if (!d || !d->isOpen())
        return nullptr;
    const QVariant h = d->handle();
    // The driver hands its session out under the client library's own name of the struct.
    if (!h.isValid() || (qstrcmp(h.typeName(), "MYSQL*") != 0 && qstrcmp(h.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL* const*>(h.constData());
}

namespace {

// Null as the SQL layer has always sent it: an invalid value, or a null string, date or time.
bool ehNulo(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().isNull();
    case QMetaType::QByteArray: return v.toByteArray().isNull();
    case QMetaType::QDate: return v.toDate().isNull();
    case QMetaType::QTime: return v.toTime().isNull();
    case QMetaType::QDateTime: return v.toDateTime().isNull();
    default: return false;
    }
}

// The server knows only "?": a ":name" outside quoted text becomes one, the values being bound in
// the order the names appear (each name once, as the callers write them).
QByteArray posicional(const QString& sql, QStringList* nomes)
{
    QString r;
    r.reserve(sql.size());
    QChar aspa;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!aspa.isNull()) {
            if (ch == aspa)
                aspa = QChar();
            r += ch;
        } else if (ch == u'\'' || ch == u'"' || ch == u'`') {
            aspa = ch;
            r += ch;
        } else if (ch == u':' && i + 1 < sql.size() && (sql[i + 1].isLetterOrNumber() || sql[i + 1] == u'_') &&
                   (i == 0 || sql[i - 1] != u':')) {
            r += u'?';
            const qsizetype inicio = i + 1;
            while (i + 1 < sql.size() && (sql[i + 1].isLetterOrNumber() || sql[i + 1] == u'_'))
                ++i;
            if (nomes)
                nomes->append(sql.mid(inicio, i + 1 - inicio));
        } else {
            r += ch;
        }
    }
    return r.toUtf8();
}

// The type the SQL driver gives a column of this kind.
QMetaType tipoDoDriver(const MYSQL_FIELD& f)
{
    const bool semSinal = f.flags & UNSIGNED_FLAG;
    switch (f.type) {
    case MYSQL_TYPE_TINY: return QMetaType(semSinal ? QMetaType::UChar : QMetaType::Char);
    case MYSQL_TYPE_SHORT: return QMetaType(semSinal ? QMetaType::UShort : QMetaType::Short);
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24: return QMetaType(semSinal ? QMetaType::UInt : QMetaType::Int);
    case MYSQL_TYPE_YEAR: return QMetaType(QMetaType::Int);
    case MYSQL_TYPE_LONGLONG: return QMetaType(semSinal ? QMetaType::ULongLong : QMetaType::LongLong);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return QMetaType(QMetaType::Double);
    case MYSQL_TYPE_DATE: return QMetaType(QMetaType::QDate);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return QMetaType(QMetaType::QDateTime);
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
    case MYSQL_TYPE_JSON: return QMetaType((f.flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString);
    default: return QMetaType(QMetaType::QString);   // TIME too: its range is wider than a day's
    }
}

QSqlField campoDoDriver(const MYSQL_FIELD& f)
{
    QSqlField c(QString::fromUtf8(f.name), tipoDoDriver(f), QString::fromUtf8(f.table));
    c.setRequired(f.flags & NOT_NULL_FLAG);
    c.setLength(int(f.length));
    c.setPrecision(int(f.decimals));
    c.setAutoValue(f.flags & AUTO_INCREMENT_FLAG);
    return c;
}

MYSQL_TIME tempoDe(const QDate& d, const QTime& t, enum_mysql_timestamp_type tipo)
{
    MYSQL_TIME m{};
    if (d.isValid()) {
        m.year = unsigned(d.year());
        m.month = unsigned(d.month());
        m.day = unsigned(d.day());
    }
    if (t.isValid()) {
        m.hour = unsigned(t.hour());
        m.minute = unsigned(t.minute());
        m.second = unsigned(t.second());
        m.second_part = 1000ul * unsigned(t.msec());
    }
    m.time_type = tipo;
    return m;
}

} // namespace

struct SentencaPreparada::Estado {
    MYSQL_STMT* st = nullptr;
    unsigned long nParams = 0;
    // The columns as the preparation described them: the SQL driver typed each column's values by
    // these (a column made of a parameter, say, as text), and so does this.
    std::vector<MYSQL_FIELD> preparados;
    // Prepared without result columns (a write, or a write that answers rows only at execution).
    bool semColunas = false;
    // Buffers of the bound values, kept until the execution has sent them.
    std::vector<MYSQL_BIND> binds;
    std::vector<long long> inteiros;
    std::vector<double> reais;
    std::vector<MYSQL_TIME> tempos;
    std::vector<QByteArray> textos;
    std::vector<unsigned long> tamanhos;

    DbError erro() const
    {
        return DbError(QString::fromUtf8(mysql_stmt_error(st)), int(mysql_stmt_errno(st)));
    }

    // The error of a failed execution, with the statement put back as it was after its
    // preparation. An error the server sends after the columns (a lock waited for too long, a
    // rollback of the cluster, a subquery with more than one row) leaves the client library
    // believing rows are still to come, and the next execution would first wait for them for
    // ever. The reset costs a round trip on this failure only; on a session already gone it
    // fails at once, harmlessly.
    DbError falha()
    {
        const DbError e = erro();
        mysql_stmt_reset(st);
        return e;
    }

    // Column i of the current row into destino (espaco bytes), as the client library converts it to
    // tipo; lido, when asked, gets the whole value's size. False when the library could not.
    bool buscar(unsigned i, enum_field_types tipo, void* destino, unsigned long espaco, bool semSinal = false,
                unsigned long* lido = nullptr)
    {
        MYSQL_BIND b{};
        my_bool ehNulo = 0;
        unsigned long tamanho = 0;
        b.is_null = &ehNulo;
        b.length = &tamanho;
        b.buffer_type = tipo;
        b.buffer = destino;
        b.buffer_length = espaco;
        b.is_unsigned = semSinal;
        const bool ok = mysql_stmt_fetch_column(st, &b, i, 0) == 0;
        if (lido)
            *lido = tamanho;
        return ok;
    }

    // A column of the current row, typed as the SQL layer gives it.
    QVariant coluna(const MYSQL_FIELD& f, unsigned i, bool nulo, unsigned long tamanho)
    {
        switch (f.type) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONGLONG:
        case MYSQL_TYPE_YEAR: {
            const bool semSinal = f.flags & UNSIGNED_FLAG;
            const QMetaType tipo(semSinal ? QMetaType::ULongLong : QMetaType::LongLong);
            if (nulo)
                return QVariant(tipo);
            long long v = 0;
            if (!buscar(i, MYSQL_TYPE_LONGLONG, &v, sizeof v, semSinal))
                return QVariant(tipo);
            return semSinal ? QVariant(qulonglong(v)) : QVariant(qlonglong(v));
        }
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE: {
            if (nulo)
                return QVariant(QMetaType(QMetaType::Double));
            double v = 0;
            if (!buscar(i, MYSQL_TYPE_DOUBLE, &v, sizeof v))
                return QVariant(QMetaType(QMetaType::Double));
            return v;
        }
        case MYSQL_TYPE_DATE:
        case MYSQL_TYPE_NEWDATE:
        case MYSQL_TYPE_DATETIME:
        case MYSQL_TYPE_TIMESTAMP:
        case MYSQL_TYPE_TIME: {
            const QMetaType tipo(f.type == MYSQL_TYPE_TIME ? QMetaType::QTime
                                 : (f.type == MYSQL_TYPE_DATE || f.type == MYSQL_TYPE_NEWDATE) ? QMetaType::QDate
                                                                                                : QMetaType::QDateTime);
            if (nulo)
                return QVariant(tipo);
            MYSQL_TIME t{};
            if (!buscar(i, f.type == MYSQL_TYPE_NEWDATE ? MYSQL_TYPE_DATE : f.type, &t, sizeof t))
                return QVariant(tipo);
            const QDate d(int(t.year), int(t.month), int(t.day));
            const QTime h(int(t.hour), int(t.minute), int(t.second), int(t.second_part / 1000));
            if (tipo.id() == QMetaType::QDate)
                return d;
            if (tipo.id() == QMetaType::QTime)
                return h;
            return QDateTime(d, h);
        }
        default: {
            const bool binario = f.charsetnr == 63;
            const bool decimal = f.type == MYSQL_TYPE_DECIMAL || f.type == MYSQL_TYPE_NEWDECIMAL;
            const QMetaType tipo(decimal ? QMetaType::Double : binario ? QMetaType::QByteArray : QMetaType::QString);
            if (nulo)
                return QVariant(tipo);
            QByteArray v(qsizetype(tamanho), Qt::Uninitialized);
            if (tamanho > 0 && !buscar(i, MYSQL_TYPE_STRING, v.data(), tamanho))
                return QVariant(tipo);
            if (decimal)
                return v.toDouble();
            if (binario)
                return v;
            return QString::fromUtf8(v);
        }
        }
    }

    // A column of the current row as the SQL driver gives it: integers at their own width, dates
    // and date-times from the binary value, everything else from the client library's text of it.
    QVariant colunaComoODriver(const MYSQL_FIELD& f, unsigned i, bool nulo, unsigned long tamanho)
    {
        const QMetaType tipo = tipoDoDriver(f);
        if (nulo)
            return QVariant(tipo);
        const int id = tipo.id();
        const bool inteiro = id == QMetaType::Char || id == QMetaType::UChar || id == QMetaType::Short ||
                             id == QMetaType::UShort || id == QMetaType::Int || id == QMetaType::UInt ||
                             id == QMetaType::LongLong || id == QMetaType::ULongLong;
        if (inteiro) {
            long long v = 0;
            if (!buscar(i, MYSQL_TYPE_LONGLONG, &v, sizeof v, f.flags & UNSIGNED_FLAG))
                return QVariant(tipo);
            switch (id) {
            case QMetaType::Char: return int(static_cast<signed char>(v));
            case QMetaType::UChar: return uint(static_cast<unsigned char>(v));
            case QMetaType::Short: return QVariant::fromValue(short(v));
            case QMetaType::UShort: return QVariant::fromValue(ushort(v));
            case QMetaType::Int: return int(v);
            case QMetaType::UInt: return uint(v);
            case QMetaType::ULongLong: return qulonglong(v);
            default: return qlonglong(v);
            }
        }
        if (f.type == MYSQL_TYPE_DATE || f.type == MYSQL_TYPE_DATETIME || f.type == MYSQL_TYPE_TIMESTAMP) {
            MYSQL_TIME t{};
            if (!buscar(i, f.type, &t, sizeof t))
                return QVariant(tipo);
            const QDate d(int(t.year), int(t.month), int(t.day));
            if (id == QMetaType::QDate)
                return d;
            return QDateTime(d, QTime(int(t.hour), int(t.minute), int(t.second), int(t.second_part / 1000)));
        }
        // The client library tells the text's size of a column read as text, but not of a
        // floating-point one: that one gets the room of the column's width, as the driver gave it.
        const unsigned long espaco = std::max<unsigned long>(tamanho, f.length + 1);
        QByteArray v(qsizetype(espaco), Qt::Uninitialized);
        unsigned long lido = 0;
        if (espaco > 0 && !buscar(i, MYSQL_TYPE_STRING, v.data(), espaco, false, &lido))
            return QVariant(tipo);
        v.truncate(qsizetype(std::min(lido, espaco)));
        switch (id) {
        case QMetaType::Double: {
            bool ok = false;
            const double d = QString::fromUtf8(v).toDouble(&ok);
            return ok ? QVariant(d) : QVariant();
        }
        case QMetaType::QByteArray: return v;
        default: return QString::fromUtf8(v);
        }
    }
};

namespace {

// The columns of meta kept for typing their values: only each column's kind, flags and width are
// read later; its texts go with the metadata.
void guardarColunas(std::vector<MYSQL_FIELD>& colunas, MYSQL_RES* meta)
{
    const MYSQL_FIELD* campos = mysql_fetch_fields(meta);
    colunas.assign(campos, campos + mysql_num_fields(meta));
    for (MYSQL_FIELD& f : colunas) {
        f.name = f.org_name = f.table = f.org_table = f.db = f.catalog = f.def = nullptr;
        f.extension = nullptr;
    }
}

} // namespace

SentencaPreparada::SentencaPreparada(const QSqlDatabase& db, const QString& sql) : e_(std::make_unique<Estado>())
{
    MYSQL* m = sessaoDe(db);
    if (!m)
        throw DbError(QStringLiteral("Conexão com banco de dados não está aberta"));
    e_->st = mysql_stmt_init(m);
    if (!e_->st)
        throw DbError(QString::fromUtf8(mysql_error(m)), int(mysql_errno(m)));
    const QByteArray texto = posicional(sql, nullptr);
    if (mysql_stmt_prepare(e_->st, texto.constData(), texto.size())) {
        const DbError erro = e_->erro();
        mysql_stmt_close(e_->st);
        e_->st = nullptr;
        throw erro;
    }
    e_->nParams = mysql_stmt_param_count(e_->st);
    e_->semColunas = mysql_stmt_field_count(e_->st) == 0;
    if (MYSQL_RES* meta = mysql_stmt_result_metadata(e_->st)) {
        guardarColunas(e_->preparados, meta);
        mysql_free_result(meta);
    }
}

SentencaPreparada::~SentencaPreparada()
{
    if (e_ && e_->st)
        mysql_stmt_close(e_->st);
}

QByteArray SentencaPreparada::Posicional(const QString& sql, QStringList* nomes) { return posicional(sql, nomes); }

bool SentencaPreparada::executar(const QVariantList& params, DbError& erro, Leitura leitura)
{
    Estado& s = *e_;
    const bool todas = leitura == Leitura::TodasComoODriver;
    linhas_ = 0;
    id_ = QVariant();
    linha_.clear();
    colunas_.clear();
    todas_.clear();
    registro_ = QSqlRecord();
    if (qsizetype(s.nParams) != params.size()) {
        erro = DbError(QStringLiteral("Parâmetros da instrução: %1 esperados, %2 dados").arg(s.nParams).arg(params.size()),
                       2031);
        return false;
    }
    const size_t n = s.nParams;
    s.binds.assign(n, MYSQL_BIND{});
    s.inteiros.assign(n, 0);
    s.reais.assign(n, 0);
    s.tempos.assign(n, MYSQL_TIME{});
    s.textos.assign(n, QByteArray());
    s.tamanhos.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const QVariant& v = params[qsizetype(i)];
        MYSQL_BIND& b = s.binds[i];
        if (ehNulo(v)) {
            b.buffer_type = MYSQL_TYPE_NULL;
            if (todas) {
                // A null sent as the SQL driver sends it: a value of its type marked null.
                static my_bool nuloMarcado = 1;
                switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::UInt: b.buffer_type = MYSQL_TYPE_LONG; break;
                case QMetaType::Bool: b.buffer_type = MYSQL_TYPE_TINY; break;
                case QMetaType::Double: b.buffer_type = MYSQL_TYPE_DOUBLE; break;
                case QMetaType::LongLong:
                case QMetaType::ULongLong: b.buffer_type = MYSQL_TYPE_LONGLONG; break;
                case QMetaType::QByteArray: b.buffer_type = MYSQL_TYPE_BLOB; break;
                case QMetaType::QDate: b.buffer_type = MYSQL_TYPE_DATE; break;
                case QMetaType::QTime: b.buffer_type = MYSQL_TYPE_TIME; break;
                case QMetaType::QDateTime: b.buffer_type = MYSQL_TYPE_DATETIME; break;
                default: b.buffer_type = MYSQL_TYPE_STRING; break;
                }
                b.is_null = &nuloMarcado;
            }
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
            if (todas) {
                // As the SQL driver binds them (a column made of the value is described so).
                s.inteiros[i] = v.typeId() == QMetaType::UInt ? qint64(v.toUInt()) : v.toLongLong();
                b.buffer_type = v.typeId() == QMetaType::Bool ? MYSQL_TYPE_TINY : MYSQL_TYPE_LONG;
                b.buffer = &s.inteiros[i];
                b.is_unsigned = v.typeId() == QMetaType::UInt;
                break;
            }
            if (v.typeId() == QMetaType::UInt) {
                s.inteiros[i] = static_cast<long long>(v.toULongLong());
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &s.inteiros[i];
                b.is_unsigned = 1;
                break;
            }
            [[fallthrough]];
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
            s.inteiros[i] = v.toLongLong();
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &s.inteiros[i];
            break;
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            s.inteiros[i] = static_cast<long long>(v.toULongLong());
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &s.inteiros[i];
            b.is_unsigned = 1;
            break;
        case QMetaType::Float:
        case QMetaType::Double:
            s.reais[i] = v.toDouble();
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &s.reais[i];
            break;
        case QMetaType::QDate:
            s.tempos[i] = tempoDe(v.toDate(), QTime(), MYSQL_TIMESTAMP_DATE);
            b.buffer_type = MYSQL_TYPE_DATE;
            b.buffer = &s.tempos[i];
            break;
        case QMetaType::QTime:
            s.tempos[i] = tempoDe(QDate(), v.toTime(), MYSQL_TIMESTAMP_TIME);
            b.buffer_type = MYSQL_TYPE_TIME;
            b.buffer = &s.tempos[i];
            break;
        case QMetaType::QDateTime: {
            const QDateTime d = v.toDateTime();
            s.tempos[i] = tempoDe(d.date(), d.time(), MYSQL_TIMESTAMP_DATETIME);
            b.buffer_type = MYSQL_TYPE_DATETIME;
            b.buffer = &s.tempos[i];
            break;
        }
        case QMetaType::QByteArray:
            s.textos[i] = v.toByteArray();
            b.buffer_type = MYSQL_TYPE_BLOB;
            break;
        default:
            s.textos[i] = v.toString().toUtf8();
            b.buffer_type = MYSQL_TYPE_STRING;
            break;
        }
        if (b.buffer_type == MYSQL_TYPE_BLOB || b.buffer_type == MYSQL_TYPE_STRING) {
            s.tamanhos[i] = static_cast<unsigned long>(s.textos[i].size());
            b.buffer = const_cast<char*>(s.textos[i].constData());
            b.buffer_length = s.tamanhos[i];
            b.length = &s.tamanhos[i];
        }
    }
    if (n > 0 && mysql_stmt_bind_param(s.st, s.binds.data())) {
        erro = s.erro();
        return false;
    }
    if (mysql_stmt_execute(s.st)) {
        erro = s.falha();
        // The rows bound at the last execution no longer fit: the table changed on another session.
        if (erro.code() == 2057 /* new metadata */)
            erro = DbError(QStringLiteral("As colunas da instrução mudaram desde a sua preparação"), kColunasMudaram);
        return false;
    }
    linhas_ = qint64(mysql_stmt_affected_rows(s.st));
    if (const my_ulonglong id = mysql_stmt_insert_id(s.st))
        id_ = QVariant(qulonglong(id));
    if (MYSQL_RES* meta = mysql_stmt_result_metadata(s.st)) {
        const unsigned colunas = mysql_num_fields(meta);
        // A write that answers rows (INSERT ... RETURNING) is prepared without columns: the server
        // tells them at the first execution, whose kinds are kept as a reading's are at preparation.
        if (s.preparados.empty() && s.semColunas && colunas == mysql_stmt_field_count(s.st))
            guardarColunas(s.preparados, meta);
        if (colunas != mysql_stmt_field_count(s.st) || (todas && s.preparados.size() != colunas)) {
            // The table changed under the statement since it was prepared (on another session):
            // the caller prepares it again.
            mysql_free_result(meta);
            mysql_stmt_reset(s.st);
            erro = DbError(QStringLiteral("As colunas da instrução mudaram desde a sua preparação"), kColunasMudaram);
            return false;
        }
        const MYSQL_FIELD* campos = mysql_fetch_fields(meta);
        colunas_.reserve(colunas);
        for (unsigned i = 0; i < colunas; ++i)
            colunas_ << QString::fromUtf8(campos[i].name, qsizetype(campos[i].name_length));
        // Every column bound without room: the fetch only tells each one's size and nullness,
        // and each is then read at its own size.
        std::vector<MYSQL_BIND> saida(colunas, MYSQL_BIND{});
        std::vector<my_bool> nulos(colunas, 0);
        std::vector<unsigned long> tamanhos(colunas, 0);
        for (unsigned i = 0; i < colunas; ++i) {
            saida[i].buffer_type = MYSQL_TYPE_STRING;
            saida[i].is_null = &nulos[i];
            saida[i].length = &tamanhos[i];
        }
        // The server sends every row right after the execution (no cursor is opened): storing
        // them costs no round trip of its own.
        bool ok = !mysql_stmt_bind_result(s.st, saida.data()) && !mysql_stmt_store_result(s.st);
        if (ok && todas) {
            for (unsigned i = 0; i < colunas; ++i)
                registro_.append(campoDoDriver(campos[i]));
            todas_.reserve(qsizetype(mysql_stmt_num_rows(s.st)));
            for (;;) {
                const int r = mysql_stmt_fetch(s.st);
                if (r != 0 && r != MYSQL_DATA_TRUNCATED) {
                    ok = r == MYSQL_NO_DATA;
                    break;
                }
                QVariantList l;
                l.reserve(colunas);
                for (unsigned i = 0; i < colunas; ++i)
                    l << s.colunaComoODriver(s.preparados[i], i, nulos[i], tamanhos[i]);
                todas_ << std::move(l);
            }
        } else if (ok) {
            const int r = mysql_stmt_fetch(s.st);
            if (r == 0 || r == MYSQL_DATA_TRUNCATED) {
                linha_.reserve(colunas);
                for (unsigned i = 0; i < colunas; ++i)
                    linha_ << s.coluna(campos[i], i, nulos[i], tamanhos[i]);
            } else {
                ok = r == MYSQL_NO_DATA;
            }
        }
        mysql_free_result(meta);
        if (!ok) {
            linha_.clear();
            todas_.clear();
            registro_ = QSqlRecord();
            erro = s.falha();
            return false;
        }
        mysql_stmt_free_result(s.st);
    }
    // A CALL answers its rows and then the routine's own status, sent together: both are read
    // here, so the statement runs again with no reset and no round trip of its own.
    while (mysql_stmt_more_results(s.st)) {
        const int r = mysql_stmt_next_result(s.st);
        if (r < 0)
            break;
        if (r > 0 || (mysql_stmt_field_count(s.st) > 0 && mysql_stmt_store_result(s.st))) {
            erro = s.falha();
            return false;
        }
        mysql_stmt_free_result(s.st);
    }
    return true;
}

} // namespace zel::db
