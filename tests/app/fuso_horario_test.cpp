// The local time zone is settled once at start-up without changing what local time means.
#include "platform/sys/fuso_horario.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// TZ as it was, put back at the end whatever the test did.
class TZGuardado {
public:
    TZGuardado() : tinha_(qEnvironmentVariableIsSet("TZ")), valor_(qgetenv("TZ")) {}
    ~TZGuardado()
    {
        if (tinha_)
            qputenv("TZ", valor_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool tinha_;
    QByteArray valor_;
};

// Offsets from UTC of local time at a summer, a winter and an old instant (1990, when Brazil's
// zones still changed their clocks).
QList<int> deslocamentos()
{
    QList<int> d;
    for (const QDateTime& utc : {QDateTime(QDate(2026, 1, 15), QTime(12, 0), QTimeZone::utc()),
                                 QDateTime(QDate(2026, 7, 15), QTime(12, 0), QTimeZone::utc()),
                                 QDateTime(QDate(1990, 1, 15), QTime(12, 0), QTimeZone::utc())})
        d << utc.toLocalTime().offsetFromUtc();
    return d;
}

} // namespace

// The tests' main settled it as the program's does.
TEST(FusoHorario, AsPartidasFixamOFuso)
{
    EXPECT_TRUE(qEnvironmentVariableIsSet("TZ"));
}

// Without TZ the system's own zone file is named, and local time stays what it was; a TZ the user
// set (a zone, or empty for UTC) is kept.
TEST(FusoHorario, FixarMantemAHoraLocalEOQueOUsuarioEscolheu)
{
    TZGuardado guardado;
    qunsetenv("TZ");
    tzset();
    const QList<int> antes = deslocamentos();
    const QByteArray zona = QTimeZone::systemTimeZoneId();
    zel::sys::FixarFusoHorarioLocal();
    EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    EXPECT_EQ(deslocamentos(), antes);
    EXPECT_EQ(QTimeZone::systemTimeZoneId(), zona);

    for (const char* escolhido : {"America/Sao_Paulo", ""}) {
        SCOPED_TRACE(escolhido);
        qputenv("TZ", QByteArray(escolhido));
        tzset();
        const QList<int> doUsuario = deslocamentos();
        zel::sys::FixarFusoHorarioLocal();
        EXPECT_EQ(qgetenv("TZ"), QByteArray(escolhido));
        EXPECT_EQ(deslocamentos(), doUsuario);
    }
}
