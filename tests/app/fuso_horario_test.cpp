// The program's clock is the company's zone, never the machine's: Brasília's from start-up, the
// company's state's once it is known, and the database session on the same clock.
#include "app_fixture.h"

#include "app/core/sistema_global.h"
#include "app/db/dm_bd.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"
#include "platform/db/connection.h"
#include "platform/sys/fuso_horario.h"
#include "support/fuso_teste.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(QDateTime::currentDateTime().offsetFromUtc(), -3 * 3600);
}

// Whatever zone the machine runs in (its own file, a zone the user named, UTC, another
// continent's), start-up puts the program's clock at Brasília's, all year round.
TEST(FusoHorario, APartidaPoeORelogioEmBrasilia)
{
    for (const char* maquina : {":/etc/localtime", "America/Sao_Paulo", "", zeltest::kFusoUTC, "Asia/Tokyo"}) {
        SCOPED_TRACE(maquina);
        zeltest::FusoLocal fuso(maquina);
        zel::sys::FixarFusoHorarioLocal();
        EXPECT_EQ(deslocamentos(), QList<int>({-3 * 3600, -3 * 3600, -3 * 3600}));
        EXPECT_EQ(zel::sys::DeslocamentoLocalTexto(), "-03:00");
    }
    // Any offset, half hours too.
    zeltest::FusoLocal fuso(zeltest::kFusoUTC);
    for (const int s : {-5 * 3600, 0, 5 * 3600 + 1800, -(3 * 3600 + 1800)}) {
        SCOPED_TRACE(s);
        zel::sys::FixarFusoDoPrograma(s);
        EXPECT_EQ(QDateTime(QDate(2026, 11, 30), QTime(12, 0), QTimeZone::utc()).toLocalTime().offsetFromUtc(), s);
    }
}

// The company's record sets the program's clock from its state, on a machine at UTC: the local
// time, what the database session's NOW() and CURDATE() give, and the company in Acre two hours
// behind Brasília.
class FusoDaEmpresa : public AppDbTest {
protected:
    bool withDemo() const override { return true; }
    void TearDown() override
    {
        vorq::DefinirUFEmpresa(QString());
        AppDbTest::TearDown();
    }
    static QString uf() { return Sistema_Global().PDadosEmpresa->uf; }
};

TEST_F(FusoDaEmpresa, OEstadoDaEmpresaAcertaORelogioEASessao)
{
    zeltest::FusoLocal maquina(zeltest::kFusoUTC);
    const auto segundosDaSessao = [] {
        return zel::db::Query::scalar(QStringLiteral("SELECT TIMESTAMPDIFF(SECOND, UTC_TIMESTAMP(), NOW())")).toInt();
    };
    const struct {
        const char* uf;
        int horas;
    } casos[] = {{"AC", -5}, {"MT", -4}, {"SP", -3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uf);
        zel::db::Query::execute(
            QStringLiteral("UPDATE estados SET uf = :uf WHERE id = (SELECT c.id_estado FROM cidades c "
                           "JOIN empresa e ON e.id_cidade = c.id WHERE e.id = 1)"),
            {{QStringLiteral("uf"), QString::fromLatin1(c.uf)}});
        DM_Bd().CDS_Empresa->close();
        Sistema_Global().getDadosEmpresaBanco();
        ASSERT_EQ(uf(), QLatin1String(c.uf));
        EXPECT_EQ(vorq::UFEmpresa(), QLatin1String(c.uf));
        EXPECT_EQ(QDateTime::currentDateTime().offsetFromUtc(), c.horas * 3600);
        EXPECT_EQ(segundosDaSessao(), c.horas * 3600);
        // CURDATE() is the company's day, which the program's own date is.
        EXPECT_EQ(zel::db::Query::scalar(QStringLiteral("SELECT CURDATE()")).toDate(), QDate::currentDate());
    }
}
