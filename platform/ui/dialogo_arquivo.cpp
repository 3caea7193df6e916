/*
 * Builds file dialogs whose starting folder has been vetted, and hands accepted picks to the sys
 * layer. A proposed folder is normalised by limpo, tested by aceitavel and replaced by
 * sys::fileDialogDir() when refused. The open, save and folder functions configure a dialog from
 * NovoDialogoArquivo and run it modally through escolhido. PrepararDialogoArquivo gives dialogs
 * created elsewhere the same treatment, and a property on the dialog keeps it from being prepared
 * twice.
 */
#include "platform/ui/dialogo_arquivo.h"

#include "platform/sys/system.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace zel::ui {

namespace {

// Gives paths one absolute spelling, so that they can be compared as strings:
// "/home/ana/../ana/docs/" becomes "/home/ana/docs". Symbolic links are not resolved.
QString limpo(const QString& p) { return QDir::cleanPath(QFileInfo(p).absoluteFilePath()); }

// Expects pasta already passed through limpo; only base is normalised here.
bool dentroDe(const QString& pasta, const QString& base)
{
    if (base.isEmpty())
        return false;
    const QString b = limpo(base);
    // The added slash makes the match stop at a folder boundary: "/a/dados2" is not inside
    // "/a/dados", while "/a/dados/x" is.
    return pasta == b || pasta.startsWith(b + QLatin1Char('/'));
}

// A folder the user does not see among his own: one whose name, or a parent's, starts with a dot
// (the data folder under ~/.local/share, the settings under ~/.config).
bool oculta(const QString& pasta)
{
    for (const QString& parte : pasta.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (parte.startsWith(QLatin1Char('.')))
            return true;
    return false;
}

// Where a dialog may start when the caller proposes it.
bool aceitavel(const QString& pasta)
{
    return QFileInfo(pasta).isDir() && !sys::insideProgramDir(pasta) && !dentroDe(pasta, sys::userDataDir())
           && !oculta(pasta) && pasta != limpo(QDir::currentPath())
           // The documents folder is where a dialog goes when it has nothing better: the folder
           // last used comes before it.
           && pasta != limpo(sys::userDocumentsDir());
}

void lembrarEscolha(QFileDialog* d)
{
    // PrepararDialogoArquivo looks for this mark, so the signal below is connected once per
    // dialog.
    d->setProperty("zelPastaPreparada", true);
    // Qt emits filesSelected on acceptance, so a cancelled dialog leaves the remembered folder as
    // it was.
    QObject::connect(d, &QFileDialog::filesSelected, d, [](const QStringList& escolhidos) {
        if (!escolhidos.isEmpty())
            sys::rememberFileDialogDir(escolhidos.first());
    });
}

} // namespace

QString PastaInicialDialogo(const QString& Pasta)
{
    if (!Pasta.trimmed().isEmpty()) {
        const QFileInfo i(Pasta);
        // An existing folder, or a path ending in a slash, is taken as it is; otherwise the last
        // part counts as a file name. "/home/ana/notas/n.xml" gives "/home/ana/notas".
        const QString pasta = limpo(i.isDir() || Pasta.endsWith(QLatin1Char('/')) ? Pasta : i.absolutePath());
        if (aceitavel(pasta))
            return pasta;
    }
    return sys::fileDialogDir();
}

std::unique_ptr<QFileDialog> NovoDialogoArquivo(QWidget* Pai, const QString& Titulo, const QString& Pasta,
                                                const QString& Filtro)
{
    auto d = std::make_unique<QFileDialog>(Pai, Titulo, PastaInicialDialogo(Pasta), Filtro);
    lembrarEscolha(d.get());
    return d;
}

namespace {

QString escolhido(QFileDialog& d)
{
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
}

} // namespace

QString AbrirArquivo(QWidget* Pai, const QString& Titulo, const QString& Filtro, const QString& Pasta)
{
    const auto d = NovoDialogoArquivo(Pai, Titulo, Pasta, Filtro);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
    return escolhido(*d);
}

QString SalvarArquivo(QWidget* Pai, const QString& Titulo, const QString& Proposto, const QString& Filtro,
                      bool ConfirmarSubstituir)
{
    const QFileInfo proposto(Proposto);
    // A bare name such as "nota.xml" would resolve to the working folder, so no folder is proposed
    // for it.
    const bool soNome = !Proposto.contains(QLatin1Char('/'));
    const auto d = NovoDialogoArquivo(Pai, Titulo, soNome ? QString() : proposto.absolutePath(), Filtro);
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    d->setOption(QFileDialog::DontConfirmOverwrite, !ConfirmarSubstituir);
    // The name is empty when Proposto is empty or ends in a slash.
    if (!proposto.fileName().isEmpty())
        d->selectFile(proposto.fileName());
    return escolhido(*d);
}

QString EscolherPastaArquivos(QWidget* Pai, const QString& Titulo, const QString& Inicio)
{
    const auto d = NovoDialogoArquivo(Pai, Titulo, Inicio, QString());
    // The dialog lets the user create a folder.
    d->setFileMode(QFileDialog::Directory);
    // Qt honours this option only in Directory mode.
    d->setOption(QFileDialog::ShowDirsOnly, true);
    return escolhido(*d);
}

void PrepararDialogoArquivo(QWidget* janela)
{
    auto* d = qobject_cast<QFileDialog*>(janela);
    if (!d || d->property("zelPastaPreparada").toBool())
        return;
    const QString pasta = limpo(d->directory().absolutePath());
    if (!aceitavel(pasta))
        d->setDirectory(sys::fileDialogDir());
    // Also sets the mark, so showing the same dialog again does not move it.
    lembrarEscolha(d);
}

} // namespace zel::ui
