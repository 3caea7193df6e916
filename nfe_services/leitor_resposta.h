#pragma once
// Typed reading of the fields of the tax authority's answers, shared by every answer reader
// (internal to nfe_services).
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace vorq {

struct CamposResposta {
    TLeitor& L;
    QString s(const char* tag) const { return L.rCampo(tcStr, QLatin1String(tag)).toString(); }
    int i(const char* tag) const { return L.rCampo(tcInt, QLatin1String(tag)).toInt(); }
    // A time of the authority's answer (receipt, registration, reply): the instant on the
    // company's clock, as the Log, the screens and the database show times.
    QDateTime dh(const char* tag) const { return HoraDaEmpresa(dhEscrito(tag)); }
    // A date of a document the answer carries (a note's issue, an event's time): as written.
    QDateTime dhEscrito(const char* tag) const { return L.rCampo(tcDatHor, QLatin1String(tag)).toDateTime(); }
    // A date element as a date-time at midnight; null when absent.
    QDateTime d(const char* tag) const
    {
        const QDate x = L.rCampo(tcDat, QLatin1String(tag)).toDate();
        return x.isValid() ? QDateTime(x, QTime(0, 0)) : QDateTime();
    }
    double d2(const char* tag) const { return L.rCampo(tcDe2, QLatin1String(tag)).toDouble(); }
    QString versao() const { return L.rAtributo(QStringLiteral("versao")).toString(); }
    // Codes outside the tables read as the converters' fallbacks, silently.
    TdcTipoAmbiente amb() const
    {
        bool ok = false;
        return StrParaTipoAmbiente(ok, s("tpAmb"));
    }
    TdcTpEvento ev() const
    {
        bool ok = false;
        return StrParaTpEvento(ok, s("tpEvento"));
    }
    TdcTipoNFe tpNF() const
    {
        bool ok = false;
        return StrParaTipoNFe(ok, s("tpNF"));
    }
    // The fields every answer opens with: the version attribute, environment, application
    // version, status and reason.
    template <class Resposta>
    void LerCabecalho(Resposta& r) const
    {
        r.versao = versao();
        r.tpAmb = amb();
        r.verAplic = s("verAplic");
        r.cStat = i("cStat");
        r.xMotivo = s("xMotivo");
    }
};

// The Base64 text of an answer, blanks and line breaks ignored; empty when it is not Base64.
inline std::optional<QByteArray> LerBase64(const QString& texto)
{
    // Base64 is ASCII: any other character fails the decoding below.
    QByteArray bruto = texto.toUtf8();
    bruto.replace(' ', "").replace('\r', "").replace('\n', "").replace('\t', "");
    const auto dec = QByteArray::fromBase64Encoding(bruto, QByteArray::AbortOnBase64DecodingErrors);
    if (!dec)
        return std::nullopt;
    return *dec;
}

} // namespace vorq
