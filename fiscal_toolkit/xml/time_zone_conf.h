#pragma once
// UTC offset written with date-times (dhEmi, dhEvento, ...): by the state table with the
// daylight-saving rule (the default), by the system clock, or a fixed text. The company's state
// sets the program's clock: its own notes, events, Log and shown times run in the company's zone.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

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
    // By state: the program's clock is the company's, never the machine's.
    TTimeZoneModoDeteccao modo_ = tzEstado;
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

// Seconds east of UTC of an offset text ("-03:00"); nothing when it is not one.
std::optional<int> SegundosDoFuso(QStringView Fuso);

// The company's state (empty until it is known: Brasília's zone). Setting it makes the program's
// local time the company's zone (unless the offset follows the system clock, tzSistema).
void DefinirUFEmpresa(const QString& UF);
QString UFEmpresa();
// The UTC offset of the company's clock at that moment.
QString FusoHorarioEmpresa(const QDateTime& Data);
// The instant as the company's clock shows it. A time without an offset (Qt::LocalTime) is the
// program's clock already and comes back as it is.
QDateTime HoraDaEmpresa(const QDateTime& Instante);
// A date-time as a document writes it: yyyy-MM-ddThh:mm:ss and its UTC offset. One that carries
// its own offset (read from a document) is written as it was; one of the program's clock (the
// company's wall time) takes the offset of the state UF at that moment, the instant kept.
QString DataHoraComFusoParaXML(const QDateTime& DataHora, const QString& UF);

} // namespace vorq
