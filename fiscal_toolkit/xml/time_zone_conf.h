#pragma once
// UTC offset written with date-times (dhEmi, dhEvento, ...): by the system clock, by the
// state table with the daylight-saving rule, or a fixed text.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace vorq {

enum TTimeZoneModoDeteccao { tzSistema, tzEstado, tzManual };

class TTimeZoneConf {
public:
    TTimeZoneConf() = default;

    // Copies both properties without going through the setters; a null source is ignored.
    void Assign(const TTimeZoneConf* Origem);

    TTimeZoneModoDeteccao ModoDeteccao() const { return modo_; }
    // Another mode clears TimeZoneStr; tzManual with an empty text takes the system offset.
    void setModoDeteccao(TTimeZoneModoDeteccao Valor);

    QString TimeZoneStr() const { return timeZoneStr_; }
    // Only "+hh:mm"/"-hh:mm"; raises std::invalid_argument with the Portuguese message
    // otherwise. Outside tzManual the text is cleared; a blank value takes the system offset.
    void setTimeZoneStr(const QString& Valor);

private:
    TTimeZoneModoDeteccao modo_ = tzSistema;
    QString timeZoneStr_;
};

// The process-wide setting, created on first use.
TTimeZoneConf& ObterTimeZoneConf();

QString ObterFusoHorario(const QString& UF, const QDateTime& Data);
QString FusoHorarioSistema();
bool HorarioVeraoAtivo(const QString& UF, const QDateTime& Data);
QDateTime InicioHorarioVerao(int Ano);
QDateTime FimHorarioVerao(int Ano);
QDate TerceiroDomingo(int Ano, int Mes);
QDate TercaCarnaval(int Ano);
QDate DomingoPascoa(int Ano);

} // namespace vorq
