#include "app/filtros_colunas.h"

#include <QHash>
#include <QSet>
#include <memory>

namespace TUtil {

zel::db::DataSet& FiltrosColunas()
{
    static std::unique_ptr<zel::db::DataSet> ds;
    if (!ds) {
        ds = std::make_unique<zel::db::DataSet>();
        ds->addField(QStringLiteral("nome_campo"), zel::db::FieldType::String, 200);
        ds->addField(QStringLiteral("valor_campo"), zel::db::FieldType::String, 200);
        ds->createDataSet();
        ds->setIndexFieldNames(QStringLiteral("nome_campo"));
    }
    return *ds;
}

QString TextoValorFiltro(const QVariant& valor, zel::db::FieldType tipo)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    switch (tipo) {
    case zel::db::FieldType::Date:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case zel::db::FieldType::DateTime: {
        const QDateTime d = valor.toDateTime();
        return d.time() == QTime(0, 0) ? d.date().toString(QStringLiteral("dd/MM/yyyy"))
                                       : d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case zel::db::FieldType::Float: {
        static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        return br.toString(valor.toDouble(), 'g', 15).remove(br.groupSeparator());
    }
    default:
        return valor.toString();
    }
}

QString TextoFiltro(const zel::db::DataSet& filtros)
{
    QString texto;
    QString anterior;
    for (int i = 0; i < filtros.recordCount(); ++i) {
        const QString campo = filtros.valueAt(i, QStringLiteral("nome_campo")).toString();
        const QString valor = filtros.valueAt(i, QStringLiteral("valor_campo")).toString();
        if (i == 0)
            texto = QStringLiteral("(");
        else
            texto += campo != anterior ? QStringLiteral(") AND (") : QStringLiteral(" or ");
        QString v = valor;
        v.replace(QLatin1Char('\''), QStringLiteral("''"));
        texto += campo + QStringLiteral(" = '") + v + QLatin1Char('\'');
        anterior = campo;
    }
    if (!texto.isEmpty())
        texto += QLatin1Char(')');
    return texto;
}

void AplicarFiltros(zel::db::DataSet& alvo, const zel::db::DataSet& filtros)
{
    // field -> its chosen values; a record passes when each field's value is among its own.
    QHash<QString, QSet<QString>> escolhidos;
    for (int i = 0; i < filtros.recordCount(); ++i) {
        const QString campo = filtros.valueAt(i, QStringLiteral("nome_campo")).toString();
        if (alvo.findField(campo))
            escolhidos[campo].insert(filtros.valueAt(i, QStringLiteral("valor_campo")).toString());
    }
    if (escolhidos.isEmpty()) {
        alvo.setFiltered(false);
        alvo.setFilter({});
        return;
    }
    QHash<QString, zel::db::FieldType> tipos;
    for (auto it = escolhidos.cbegin(); it != escolhidos.cend(); ++it)
        tipos.insert(it.key(), alvo.field(it.key()).type());
    alvo.setFilter([escolhidos, tipos](const zel::db::RowRef& r) {
        for (auto it = escolhidos.cbegin(); it != escolhidos.cend(); ++it)
            if (!it.value().contains(TextoValorFiltro(r.value(it.key()), tipos.value(it.key()))))
                return false;
        return true;
    });
    alvo.setFiltered(true);
}

} // namespace TUtil
