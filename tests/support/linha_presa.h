#pragma once
// For the tests of a road that meets a row another session holds: what they check is what the
// road's refusal leaves (its message, nothing stored), not how long the clerk waits for it, which
// the unit's own test holds (three tries of the program's lock wait). Within its scope the session
// waits one second a statement and its unit gives up after the second try, about 2 s in all
// instead of 12.
#include "platform/db/connection.h"

#include <QString>

namespace zeltest {

class EsperaCurtaPorLinhaPresa {
public:
    explicit EsperaCurtaPorLinhaPresa(zel::db::Connection& c = zel::db::Connection::shared())
        : c_(c), paciencia_(c.unitPatience())
    {
        zel::db::Query::execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"), {}, c_);
        c_.setUnitPatience(0);
    }
    ~EsperaCurtaPorLinhaPresa()
    {
        c_.setUnitPatience(paciencia_);
        try {
            zel::db::Query::execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1")
                                        .arg(zel::db::Connection::kLockWaitSeconds),
                                    {}, c_);
        } catch (...) {
            // A session lost meanwhile opens again with the program's wait.
        }
    }
    EsperaCurtaPorLinhaPresa(const EsperaCurtaPorLinhaPresa&) = delete;
    EsperaCurtaPorLinhaPresa& operator=(const EsperaCurtaPorLinhaPresa&) = delete;

private:
    zel::db::Connection& c_;
    int paciencia_;
};

} // namespace zeltest
