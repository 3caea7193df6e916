#pragma once
// Reading kinds shared by the NF-e reader files (internal).
#include <QDateTime>
#include <QString>
#include <initializer_list>

#include "fiscal_toolkit/xml/leitor.h"
#include "nfe_model/nfe_enums.h"

namespace nfer {

inline QString S(vorq::TLeitor& L, const QString& tag) { return L.rCampo(tcStr, tag).toString(); }
inline QString E(vorq::TLeitor& L, const QString& tag) { return L.rCampo(tcEsp, tag).toString(); }
inline int I(vorq::TLeitor& L, const QString& tag)
{
    const qlonglong v = L.rCampo(tcInt, tag).toLongLong();
    return (v > 2147483647LL || v < 0) ? 0 : int(v);
}
inline double D(vorq::TLeitor& L, const QString& tag) { return L.rCampo(tcDe2, tag).toDouble(); }
inline QDateTime Dt(vorq::TLeitor& L, const QString& tag)
{
    const QVariant v = L.rCampo(tcDat, tag);
    return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : QDateTime();
}
inline QDateTime DH(vorq::TLeitor& L, const QString& tag)
{
    const QVariant v = L.rCampo(tcDatHor, tag);
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
}
inline QDateTime H(vorq::TLeitor& L, const QString& tag)
{
    const QVariant v = L.rCampo(tcHor, tag);
    return v.typeId() == QMetaType::QTime ? QDateTime(QDate(1899, 12, 30), v.toTime()) : QDateTime();
}
// Decimal elements of one group into their fields, one row per element.
struct CampoDecimal {
    const char* tag;
    double* campo;
};
inline void LerDecimais(vorq::TLeitor& L, std::initializer_list<CampoDecimal> campos)
{
    QString tag; // one buffer for the list's names, not a new string per field
    for (const CampoDecimal& c : campos) {
        tag.resize(0);
        tag += QLatin1StringView(c.tag);
        *c.campo = D(L, tag);
    }
}
// code X: the converter's fallback for a code outside its table, silently.
template <class F>
auto C(vorq::TLeitor& L, const QString& tag, F conv)
{
    bool ok = false;
    return conv(ok, S(L, tag));
}
template <class F>
auto CI(vorq::TLeitor& L, const QString& tag, F conv)
{
    bool ok = false;
    return conv(ok, QString::number(I(L, tag)));
}
template <class F>
auto CD(vorq::TLeitor& L, const QString& tag, F conv)
{
    bool ok = false;
    return conv(ok, QString::number(D(L, tag), 'g', 15));
}
// Integer from a text value; a non-number is an error naming the element.
int InteiroObrigatorio(const QString& valor, const QString& campo);

} // namespace nfer
