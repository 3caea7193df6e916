#include "fiscal_toolkit/xml/time_zone_conf.h"

#include "platform/sys/fuso_horario.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <ctime>
#include <stdexcept>

namespace vorq {

namespace {

[[noreturn]] void erroTimeZone(const QString& mensagem)
{
    throw std::invalid_argument(mensagem.toStdString());
}

// Year in which the last daylight-saving period began (it ended in February 2019).
constexpr int kUltimoAnoHorarioVerao = 2018;

int numeroOu99(const QString& s)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? v : -99;
}

} // namespace

void TTimeZoneConf::Assign(const TTimeZoneConf* Origem)
{
    if (!Origem)
        return;
    modo_ = Origem->modo_;
    timeZoneStr_ = Origem->timeZoneStr_;
}

void TTimeZoneConf::setModoDeteccao(TTimeZoneModoDeteccao Valor)
{
    if (Valor == modo_)
        return;
    modo_ = Valor;
    timeZoneStr_.clear();
    if (modo_ == tzManual && timeZoneStr_.isEmpty())
        timeZoneStr_ = FusoHorarioSistema();
}

void TTimeZoneConf::setTimeZoneStr(const QString& Valor)
{
    if (Valor == timeZoneStr_)
        return;
    if (modo_ != tzManual) {
        timeZoneStr_.clear();
        return;
    }
    if (Valor.trimmed().isEmpty()) {
        timeZoneStr_ = FusoHorarioSistema();
        return;
    }
    if (Valor.size() != 6)
        erroTimeZone(QStringLiteral("Tamanho de TimeZone deve ser 6. Ex: -03:00"));
    if (Valor[0] != QLatin1Char('+') && Valor[0] != QLatin1Char('-'))
        erroTimeZone(QStringLiteral("Primeiro caractere deve ser \"+,-\". Ex: -03:00"));
    if (Valor[3] != QLatin1Char(':'))
        erroTimeZone(QStringLiteral("Quarto caractere deve ser \":\". Ex: -03:00"));
    const int hora = numeroOu99(Valor.left(3));
    if (hora < -11 || hora > 14)
        erroTimeZone(QStringLiteral("Hora deve estar entre -11 a +14. Ex: -03:00"));
    const int minuto = numeroOu99(Valor.mid(4, 2));
    if (minuto < 0 || minuto > 59)
        erroTimeZone(QStringLiteral("Minuto deve estar entre 0 a 59. Ex: -03:00"));
    timeZoneStr_ = Valor;
}

TTimeZoneConf& ObterTimeZoneConf()
{
    static TTimeZoneConf conf;
    return conf;
}

QString FusoHorarioSistema()
{
    // Every note asks for the zone; reading the system's zone settings again costs more than the
    // rest of the answer, so they are read again at most once a minute. (The program names its
    // zone in TZ, zel::sys::FixarFusoDoPrograma, and calls tzset itself when it changes it.)
    static std::atomic<std::time_t> lidoEm{0};
    const std::time_t agora = std::time(nullptr);
    if (agora - lidoEm.load(std::memory_order_relaxed) >= 60 || agora < lidoEm.load(std::memory_order_relaxed)) {
        tzset();
        lidoEm.store(agora, std::memory_order_relaxed);
    }
    std::tm local{};
    return zel::sys::TextoDoDeslocamento(localtime_r(&agora, &local) ? int(local.tm_gmtoff)
                                                                    : QDateTime::currentDateTime().offsetFromUtc());
}

QString ObterFusoHorario(const QString& UF, const QDateTime& Data)
{
    const TTimeZoneConf& conf = ObterTimeZoneConf();
    switch (conf.ModoDeteccao()) {
    case tzSistema: return FusoHorarioSistema();
    case tzManual: return conf.TimeZoneStr();
    case tzEstado: break;
    }
    QString uf = UF;
    if (uf.isEmpty() || uf == QLatin1String("90") || uf == QLatin1String("91"))
        uf = QStringLiteral("DF");
    static const QStringList menos4 = {"AM", "RR", "RO", "MT", "MS"};
    static const QStringList menos3 = {"AP", "PA", "MA", "PI", "TO", "GO", "CE", "RN", "PB", "PE", "AL",
                                       "SE", "BA", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "DF"};
    if (menos4.contains(uf))
        return HorarioVeraoAtivo(uf, Data) ? QStringLiteral("-03:00") : QStringLiteral("-04:00");
    if (menos3.contains(uf))
        return HorarioVeraoAtivo(uf, Data) ? QStringLiteral("-02:00") : QStringLiteral("-03:00");
    if (uf == QLatin1String("AC"))
        return QStringLiteral("-05:00");
    return QStringLiteral("-03:00");
}

bool HorarioVeraoAtivo(const QString& UF, const QDateTime& Data)
{
    if (!Data.isValid() || UF.isEmpty() || UF.contains(QLatin1Char('.')))
        return false;
    int ano = Data.date().year();
    if (Data.date().month() < 10)
        --ano;
    // Brazil abolished daylight saving in 2019: the summer that began in 2018 was the last one.
    if (ano > kUltimoAnoHorarioVerao)
        return false;
    return Data >= InicioHorarioVerao(ano) && Data <= FimHorarioVerao(ano + 1) &&
           QStringLiteral(".MT.MS.GO.MG.ES.RJ.SP.PR.SC.RS.DF.").contains(QLatin1Char('.') + UF + QLatin1Char('.'));
}

QDate TerceiroDomingo(int Ano, int Mes)
{
    QDate d(Ano, Mes, 1);
    while (d.dayOfWeek() != 7)
        d = d.addDays(1);
    return d.addDays(14);
}

QDate DomingoPascoa(int Ano)
{
    const int a = (19 * (Ano % 19) + 24) % 30;
    const int b = (2 * (Ano % 4) + 4 * (Ano % 7) + 6 * a + 5) % 7;
    if (a + b < 10)
        return QDate(Ano, 3, 22 + a + b);
    return QDate(Ano, 4, a + b - 9);
}

QDate TercaCarnaval(int Ano) { return DomingoPascoa(Ano).addDays(-47); }

QDateTime InicioHorarioVerao(int Ano) { return QDateTime(TerceiroDomingo(Ano, 10), QTime(0, 0)); }

QDateTime FimHorarioVerao(int Ano)
{
    QDate fim = TerceiroDomingo(Ano, 2);
    if (fim == TercaCarnaval(Ano).addDays(-2))
        fim = fim.addDays(7);
    return QDateTime(fim, QTime(0, 0));
}

std::optional<int> SegundosDoFuso(QStringView Fuso)
{
    if (Fuso.size() != 6 || (Fuso[0] != u'+' && Fuso[0] != u'-') || Fuso[3] != u':')
        return std::nullopt;
    bool horaOk = false, minutoOk = false;
    const int h = Fuso.mid(1, 2).toInt(&horaOk);
    const int m = Fuso.mid(4, 2).toInt(&minutoOk);
    if (!horaOk || !minutoOk || h > 14 || m > 59)
        return std::nullopt;
    return (Fuso[0] == u'-' ? -1 : 1) * (h * 3600 + m * 60);
}

namespace {

QMutex& travaEmpresa()
{
    static QMutex m;
    return m;
}

QString& ufEmpresa()
{
    static QString uf;
    return uf;
}

// The offset text of a moment as seconds; Brasília's for a text that is none (never written).
int segundosOuBrasilia(const QString& fuso)
{
    return SegundosDoFuso(fuso).value_or(zel::sys::kDeslocamentoBrasilia);
}

} // namespace

void DefinirUFEmpresa(const QString& UF)
{
    {
        QMutexLocker trava(&travaEmpresa());
        ufEmpresa() = UF.trimmed().toUpper();
    }
    // With the system clock chosen the program's zone stays what it is.
    if (ObterTimeZoneConf().ModoDeteccao() != tzSistema)
        zel::sys::FixarFusoDoPrograma(segundosOuBrasilia(FusoHorarioEmpresa(QDateTime::currentDateTimeUtc())));
}

QString UFEmpresa()
{
    QMutexLocker trava(&travaEmpresa());
    return ufEmpresa();
}

QString FusoHorarioEmpresa(const QDateTime& Data)
{
    return ObterFusoHorario(UFEmpresa(), Data);
}

QDateTime HoraDaEmpresa(const QDateTime& Instante)
{
    if (!Instante.isValid() || Instante.timeSpec() == Qt::LocalTime)
        return Instante;
    return Instante.toOffsetFromUtc(segundosOuBrasilia(FusoHorarioEmpresa(Instante)));
}

QString DataHoraComFusoParaXML(const QDateTime& DataHora, const QString& UF)
{
    const QString formato = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
    if (!DataHora.isValid())
        return QString();
    if (DataHora.timeSpec() != Qt::LocalTime) {
        // Written with its offset: kept as written (its day is the document's day).
        return DataHora.toString(formato) + zel::sys::TextoDoDeslocamento(DataHora.offsetFromUtc());
    }
    // The program's clock is the company's wall time: the state's offset when it is the
    // company's, else the same instant moved to the state's offset.
    const QString fuso = ObterFusoHorario(UF, DataHora);
    const QString daEmpresa = FusoHorarioEmpresa(DataHora);
    const std::optional<int> destino = SegundosDoFuso(fuso);
    if (fuso == daEmpresa || !destino)
        return DataHora.toString(formato) + fuso;
    const QDateTime instante(DataHora.date(), DataHora.time(), Qt::OffsetFromUTC, segundosOuBrasilia(daEmpresa));
    return instante.toOffsetFromUtc(*destino).toString(formato) + fuso;
}

} // namespace vorq
