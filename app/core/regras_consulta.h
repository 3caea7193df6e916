#pragma once
// Small helpers the global object's look-up rules share: the first row of a bound query, a
// numeric column with null counted as 0.
#include "platform/db/connection.h"

#include <QSqlRecord>
#include <optional>

namespace regras {

inline std::optional<QSqlRecord> primeira(const QString& sql, const QVariantMap& params = {})
{
    zel::db::Query q(sql);
    q.bindAll(params);
    q.exec();
    if (!q.next())
        return std::nullopt;
    return q.record();
}

inline double num(const QSqlRecord& r, const QString& campo)
{
    const QVariant v = r.value(campo);
    return v.isNull() ? 0.0 : v.toDouble();
}

inline QString txt(const QSqlRecord& r, const QString& campo) { return r.value(campo).toString(); }

// A rate is present when it is not null and not 0.
inline bool presente(double v) { return v != 0.0; }

} // namespace regras
