#include "platform/ui/dialogo_arquivo.h"

#include "platform/sys/system.h"

#include <QDir>
#include <QFileDialog>

namespace zel::ui {

void PrepararDialogoArquivo(QWidget* janela)
{
    auto* d = qobject_cast<QFileDialog*>(janela);
    if (!d || d->property("zelPastaPreparada").toBool())
        return;
    d->setProperty("zelPastaPreparada", true);
    const QString pasta = d->directory().absolutePath();
    if (sys::insideProgramDir(pasta) || QDir::cleanPath(pasta) == QDir::cleanPath(QDir::currentPath()))
        d->setDirectory(sys::fileDialogDir());
    QObject::connect(d, &QFileDialog::filesSelected, d, [](const QStringList& escolhidos) {
        if (!escolhidos.isEmpty())
            sys::rememberFileDialogDir(escolhidos.first());
    });
}

} // namespace zel::ui
