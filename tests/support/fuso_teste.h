#pragma once
// The zone local time runs in, set for a test and put back after it: stands for a machine (or a
// program) whose clock runs in that zone.
#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace zeltest {

// The zones the date tables run on: a machine at UTC, as servers often are, and one at Brasília's.
inline constexpr const char* kFusoUTC = "UTC0";
inline constexpr const char* kFusoBrasilia = "<-03>3";

class FusoLocal {
public:
    explicit FusoLocal(const char* tz) : tinha_(qEnvironmentVariableIsSet("TZ")), valor_(qgetenv("TZ"))
    {
        qputenv("TZ", QByteArray(tz));
        tzset();
    }
    ~FusoLocal()
    {
        if (tinha_)
            qputenv("TZ", valor_);
        else
            qunsetenv("TZ");
        tzset();
    }
    FusoLocal(const FusoLocal&) = delete;
    FusoLocal& operator=(const FusoLocal&) = delete;

private:
    bool tinha_;
    QByteArray valor_;
};

} // namespace zeltest
