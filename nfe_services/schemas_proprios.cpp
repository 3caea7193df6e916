#include "nfe_services/schemas_proprios.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <memory>

namespace vorq {

QString PastaSchemasProprios()
{
    // Written once and removed when the program ends; the folder is the user's own (QTemporaryDir
    // makes it readable by its owner only).
    static QMutex trava;
    static std::unique_ptr<QTemporaryDir> pasta;
    static bool gravada = false;
    QMutexLocker l(&trava);
    if (gravada)
        return pasta->path() + QLatin1Char('/');
    auto nova = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zelmora-schemas-XXXXXX"));
    if (!nova->isValid())
        return QString();
    for (const SchemaProprio* s = SchemasProprios(); s->nome; ++s) {
        QFile f(nova->filePath(QString::fromLatin1(s->nome)));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(s->texto) < 0 || !f.flush())
            return QString();
    }
    pasta = std::move(nova);
    gravada = true;
    return pasta->path() + QLatin1Char('/');
}

} // namespace vorq
