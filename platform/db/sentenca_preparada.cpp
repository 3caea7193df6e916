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

DbError errosDeParametros(unsigned long esperados, qsizetype dados)
{
    return DbError(QStringLiteral("Parâmetros da instrução: %1 esperados, %2 dados").arg(esperados).arg(dados), 2031);
}

bool ehInteiro(int id)
{
    return id == QMetaType::Char || id == QMetaType::UChar || id == QMetaType::Short || id == QMetaType::UShort ||
           id == QMetaType::Int || id == QMetaType::UInt || id == QMetaType::LongLong || id == QMetaType::ULongLong;
}

DbError erroDaSessao(MYSQL* m) { return DbError(QString::fromUtf8(mysql_error(m)), int(mysql_errno(m))); }

// An integer as the kind id (the driver's width, or the reading's 64 bits); v holds an unsigned
// one's bits.
QVariant inteiroComoODriver(int id, long long v)
{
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

// A date, time or date-time of the kind id.
QVariant tempoComo(int id, const MYSQL_TIME& t)
{
    const QDate d(int(t.year), int(t.month), int(t.day));
    const QTime h(int(t.hour), int(t.minute), int(t.second), int(t.second_part / 1000));
    if (id == QMetaType::QDate)
        return d;
    if (id == QMetaType::QTime)
        return h;
    return QDateTime(d, h);
}

// A value the client library gave as text, as the SQL driver types it.
QVariant textoComoODriver(int id, const QByteArray& v)
{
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

bool textoNoFio(enum_field_types t)
{
    switch (t) {
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_JSON:
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET:
    case MYSQL_TYPE_GEOMETRY:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return true;
    default: return false;
    }
}

bool ehTempo(enum_field_types t)
{
    return t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_NEWDATE || t == MYSQL_TYPE_DATETIME || t == MYSQL_TYPE_TIMESTAMP ||
           t == MYSQL_TYPE_TIME;
}

// The type a first row's column is read as: integers at 64 bits, dates and times as such, a
// decimal as a double, text and bytes by the column's character set.
QMetaType tipoDaLeitura(const MYSQL_FIELD& f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR: return QMetaType((f.flags & UNSIGNED_FLAG) ? QMetaType::ULongLong : QMetaType::LongLong);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return QMetaType(QMetaType::Double);
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return QMetaType(QMetaType::QDate);
    case MYSQL_TYPE_TIME: return QMetaType(QMetaType::QTime);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return QMetaType(QMetaType::QDateTime);
    default: return QMetaType(f.charsetnr == 63 ? QMetaType::QByteArray : QMetaType::QString);
    }
}

// The numbers of a date, date-time or time the server wrote as text ("2026-12-31 23:59:58.125",
// "-838:59:59"), as the binary protocol gives them.
MYSQL_TIME tempoDoTexto(const QByteArray& v, enum_field_types tipo)
{
    MYSQL_TIME t{};
    QList<uint> grupos;
    QByteArray fracao;
    uint atual = 0;
    bool naFracao = false;
    for (qsizetype i = v.startsWith('-') ? 1 : 0; i < v.size(); ++i) {
        const char c = v[i];
        if (c >= '0' && c <= '9') {
            if (naFracao)
                fracao += c;
            else
                atual = atual * 10 + uint(c - '0');
        } else if (!naFracao) {
            grupos << atual;
            atual = 0;
            naFracao = c == '.';
        }
    }
    if (!naFracao)
        grupos << atual;
    const auto g = [&](int k) { return k < grupos.size() ? grupos[k] : 0u; };
    if (tipo == MYSQL_TYPE_TIME) {
        t.neg = v.startsWith('-');
        t.hour = g(0);
        t.minute = g(1);
        t.second = g(2);
    } else {
        t.year = g(0);
        t.month = g(1);
        t.day = g(2);
        t.hour = g(3);
        t.minute = g(4);
        t.second = g(5);
    }
    if (!fracao.isEmpty())
        t.second_part = (fracao + "000000").left(6).toULong();
    return t;
}

// A column of a row the server sent as text (p null: SQL NULL), typed as the same column of a
// kept statement's row: as the SQL driver types it, or as a first row is read.
QVariant valorDoTexto(const MYSQL_FIELD& f, const char* p, unsigned long n, bool comoODriver)
{
    const QMetaType tipo = comoODriver ? tipoDoDriver(f) : tipoDaLeitura(f);
    if (!p)
        return QVariant(tipo);
    const QByteArray v(p, qsizetype(n));
    const int id = tipo.id();
    if (ehInteiro(id)) {
        const long long i = (f.flags & UNSIGNED_FLAG) ? static_cast<long long>(v.toULongLong()) : v.toLongLong();
        return inteiroComoODriver(id, i);
    }
    if (ehTempo(f.type) && (id == QMetaType::QDate || id == QMetaType::QTime || id == QMetaType::QDateTime))
        return tempoComo(id, tempoDoTexto(v, f.type));
    return textoComoODriver(id, v);
}

} // namespace

struct SentencaPreparada::Estado {
    MYSQL_STMT* st = nullptr;
    unsigned long nParams = 0;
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

    // Column i of the current row, described by f (the execution's own column), typed as
    // tipoDaLeitura or, comoODriver, as the SQL driver gives a column of its kind: integers at
    // their width, dates and date-times from the binary value, everything else from the client
    // library's text of it.
    QVariant coluna(const MYSQL_FIELD& f, unsigned i, bool nulo, unsigned long tamanho, bool comoODriver)
    {
        const QMetaType tipo = comoODriver ? tipoDoDriver(f) : tipoDaLeitura(f);
        if (nulo)
            return QVariant(tipo);
        const int id = tipo.id();
        if (ehInteiro(id)) {
            long long v = 0;
            if (!buscar(i, MYSQL_TYPE_LONGLONG, &v, sizeof v, f.flags & UNSIGNED_FLAG))
                return QVariant(tipo);
            return inteiroComoODriver(id, v);
        }
        if (ehTempo(f.type) && (id == QMetaType::QDate || id == QMetaType::QTime || id == QMetaType::QDateTime)) {
            MYSQL_TIME t{};
            if (!buscar(i, f.type == MYSQL_TYPE_NEWDATE ? MYSQL_TYPE_DATE : f.type, &t, sizeof t))
                return QVariant(tipo);
            return tempoComo(id, t);
        }
        if (!comoODriver && id == QMetaType::Double && (f.type == MYSQL_TYPE_FLOAT || f.type == MYSQL_TYPE_DOUBLE)) {
            double v = 0;
            if (!buscar(i, MYSQL_TYPE_DOUBLE, &v, sizeof v))
                return QVariant(tipo);
            return v;
        }
        // The client library tells the size of a column that is text on the wire (text, bytes, a
        // decimal), but not of one it converts to text (a floating-point number, a time): that one
        // gets the room of the column's width, as the driver gave it.
        const unsigned long espaco = textoNoFio(f.type) ? tamanho : std::max<unsigned long>(tamanho, f.length + 1);
        QByteArray v(qsizetype(espaco), Qt::Uninitialized);
        unsigned long lido = 0;
        if (espaco > 0 && !buscar(i, MYSQL_TYPE_STRING, v.data(), espaco, false, &lido))
            return QVariant(tipo);
        v.truncate(qsizetype(std::min(lido, espaco)));
        return textoComoODriver(id, v);
    }
};

SentencaPreparada::SentencaPreparada(const QSqlDatabase& db, const QString& sql) : e_(std::make_unique<Estado>())
{
    MYSQL* m = sessaoDe(db);
    if (!m)
        throw DbError(QStringLiteral("Conexão com banco de dados não está aberta"));
    e_->st = mysql_stmt_init(m);
    if (!e_->st)
        throw erroDaSessao(m);
    const QByteArray texto = posicional(sql, nullptr);
    if (mysql_stmt_prepare(e_->st, texto.constData(), texto.size())) {
        const DbError erro = e_->erro();
        mysql_stmt_close(e_->st);
        e_->st = nullptr;
        throw erro;
    }
    e_->nParams = mysql_stmt_param_count(e_->st);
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
    r_ = RespostaDaSentenca();
    if (qsizetype(s.nParams) != params.size()) {
        erro = errosDeParametros(s.nParams, params.size());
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
        // The answer has more or fewer columns than the statement had: the table changed on another
        // session. The client library refuses such an answer, so only a reading may run again.
        if (erro.code() == 2057 /* new metadata */)
            erro = DbError(QStringLiteral("As colunas da instrução mudaram desde a sua preparação"), kColunasMudaram);
        return false;
    }
    r_.linhasAfetadas = qint64(mysql_stmt_affected_rows(s.st));
    if (const my_ulonglong id = mysql_stmt_insert_id(s.st))
        r_.idInserido = QVariant(qulonglong(id));
    // The columns are those this execution described (a CALL's or a RETURNING's are told only
    // here; a table changed since the preparation is described as it is now).
    if (MYSQL_RES* meta = mysql_stmt_result_metadata(s.st)) {
        const unsigned colunas = mysql_num_fields(meta);
        const MYSQL_FIELD* campos = mysql_fetch_fields(meta);
        r_.colunas.reserve(colunas);
        for (unsigned i = 0; i < colunas; ++i)
            r_.colunas << QString::fromUtf8(campos[i].name, qsizetype(campos[i].name_length));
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
                r_.registro.append(campoDoDriver(campos[i]));
            r_.linhas.reserve(qsizetype(mysql_stmt_num_rows(s.st)));
            for (;;) {
                const int f = mysql_stmt_fetch(s.st);
                if (f != 0 && f != MYSQL_DATA_TRUNCATED) {
                    ok = f == MYSQL_NO_DATA;
                    break;
                }
                QVariantList l;
                l.reserve(colunas);
                for (unsigned i = 0; i < colunas; ++i)
                    l << s.coluna(campos[i], i, nulos[i], tamanhos[i], true);
                r_.linhas << std::move(l);
            }
        } else if (ok) {
            const int f = mysql_stmt_fetch(s.st);
            if (f == 0 || f == MYSQL_DATA_TRUNCATED) {
                r_.primeiraLinha.reserve(colunas);
                for (unsigned i = 0; i < colunas; ++i)
                    r_.primeiraLinha << s.coluna(campos[i], i, nulos[i], tamanhos[i], false);
            } else {
                ok = f == MYSQL_NO_DATA;
            }
        }
        mysql_free_result(meta);
        if (!ok) {
            r_ = RespostaDaSentenca();
            erro = s.falha();
            return false;
        }
        mysql_stmt_free_result(s.st);
    }
    // A CALL answers its rows and then the routine's own status, sent together: both are read
    // here, so the statement runs again with no reset and no round trip of its own.
    while (mysql_stmt_more_results(s.st)) {
        const int f = mysql_stmt_next_result(s.st);
        if (f < 0)
            break;
        if (f > 0 || (mysql_stmt_field_count(s.st) > 0 && mysql_stmt_store_result(s.st))) {
            erro = s.falha();
            return false;
        }
        mysql_stmt_free_result(s.st);
    }
    return true;
}

namespace {

// A value written into a statement's text as the literal of what binding it sends: a number as a
// number (a double with an exponent, so that the server reads a double), a date or time as a
// temporal literal, bytes in hexadecimal, text quoted and escaped by the client library for the
// session's character set (and its sql_mode's way of escaping).
QByteArray literal(MYSQL* m, const QVariant& v)
{
    if (ehNulo(v))
        return QByteArrayLiteral("NULL");
    const auto data = [](const QDate& d) {
        return QByteArray::number(d.year()).rightJustified(4, '0') + '-' +
               QByteArray::number(d.month()).rightJustified(2, '0') + '-' +
               QByteArray::number(d.day()).rightJustified(2, '0');
    };
    const auto hora = [](const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1(); };
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong: return QByteArray::number(v.toLongLong());
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return QByteArray::number(v.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double: return QByteArray::number(v.toDouble(), 'e', 17);
    case QMetaType::QDate: return "DATE'" + data(v.toDate()) + '\'';
    case QMetaType::QTime: return "TIME'" + hora(v.toTime()) + '\'';
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        return "TIMESTAMP'" + data(d.date()) + ' ' + hora(d.time()) + '\'';
    }
    case QMetaType::QByteArray: return "X'" + v.toByteArray().toHex() + '\'';
    default: {
        const QByteArray texto = v.toString().toUtf8();
        QByteArray escapado(texto.size() * 2 + 1, Qt::Uninitialized);
        const unsigned long n = mysql_real_escape_string(m, escapado.data(), texto.constData(),
                                                         static_cast<unsigned long>(texto.size()));
        escapado.truncate(qsizetype(n));
        return '\'' + escapado + '\'';
    }
    }
}

} // namespace

bool SentencaPreparada::ExecutarSemManter(const QSqlDatabase& db, const QString& sql, const QVariantList& params,
                                          DbError& erro, Leitura leitura, RespostaDaSentenca& r)
{
    r = RespostaDaSentenca();
    MYSQL* m = sessaoDe(db);
    if (!m) {
        erro = DbError(QStringLiteral("Conexão com banco de dados não está aberta"));
        return false;
    }
    // Each placeholder the server would have taken (a "?" outside quoted text, as Posicional leaves
    // them) gets its value's literal; the text around them is the statement's own.
    const QByteArray modelo = posicional(sql, nullptr);
    QByteArray texto;
    texto.reserve(modelo.size() + 16 * params.size());
    qsizetype k = 0;
    char aspa = 0;
    for (const char ch : modelo) {
        if (aspa) {
            if (ch == aspa)
                aspa = 0;
            texto += ch;
        } else if (ch == '\'' || ch == '"' || ch == '`') {
            aspa = ch;
            texto += ch;
        } else if (ch == '?' && k < params.size()) {
            texto += literal(m, params[k++]);
        } else if (ch == '?') {
            ++k;
        } else {
            texto += ch;
        }
    }
    if (k != params.size()) {
        erro = errosDeParametros(static_cast<unsigned long>(k), params.size());
        return false;
    }
    if (mysql_real_query(m, texto.constData(), static_cast<unsigned long>(texto.size()))) {
        erro = erroDaSessao(m);
        return false;
    }
    const bool todas = leitura == Leitura::TodasComoODriver;
    r.linhasAfetadas = qint64(mysql_affected_rows(m));
    if (const my_ulonglong id = mysql_insert_id(m))
        r.idInserido = QVariant(qulonglong(id));
    MYSQL_RES* res = mysql_store_result(m);
    if (!res && mysql_field_count(m) > 0) {
        erro = erroDaSessao(m);
        r = RespostaDaSentenca();
        return false;
    }
    if (res) {
        const unsigned colunas = mysql_num_fields(res);
        const MYSQL_FIELD* campos = mysql_fetch_fields(res);
        for (unsigned i = 0; i < colunas; ++i) {
            r.colunas << QString::fromUtf8(campos[i].name, qsizetype(campos[i].name_length));
            if (todas)
                r.registro.append(campoDoDriver(campos[i]));
        }
        if (todas)
            r.linhas.reserve(qsizetype(mysql_num_rows(res)));
        while (MYSQL_ROW linha = mysql_fetch_row(res)) {
            const unsigned long* tamanhos = mysql_fetch_lengths(res);
            QVariantList l;
            l.reserve(colunas);
            for (unsigned i = 0; i < colunas; ++i)
                l << valorDoTexto(campos[i], linha[i], tamanhos[i], todas);
            if (!todas) {
                r.primeiraLinha = std::move(l);
                break;
            }
            r.linhas << std::move(l);
        }
        mysql_free_result(res);
    }
    // A CALL's status comes after its rows: read too, so the session takes the next statement.
    while (mysql_more_results(m)) {
        const int f = mysql_next_result(m);
        if (f < 0)
            break;
        if (f > 0) {
            erro = erroDaSessao(m);
            r = RespostaDaSentenca();
            return false;
        }
        if (MYSQL_RES* resto = mysql_store_result(m))
            mysql_free_result(resto);
    }
    return true;
}

} // namespace zel::db
