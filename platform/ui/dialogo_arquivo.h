#pragma once
// The program's file dialogs: every one is made here, so that each starts where the user keeps
// files: the folder last used in one or the user's documents (zel::sys::fileDialogDir()), or a
// folder the caller proposes when the user can see it. Never the program's folder, the working
// folder Qt falls back to, the program's own data folder (logs, kept documents) or another hidden
// folder. The folder of what the user picks is remembered for the next one.
#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

namespace zel::ui {

// Where a dialog starts: Pasta (the folder of Pasta when it names a file) when it is a folder that
// exists and the user sees among his own; otherwise sys::fileDialogDir().
QString PastaInicialDialogo(const QString& Pasta = QString());

// A dialog to show (or to look at in tests): Pasta goes through PastaInicialDialogo; Filtro in
// Qt's form ("Arquivos XML (*.xml);;Todos os Arquivos (*)").
std::unique_ptr<QFileDialog> NovoDialogoArquivo(QWidget* Pai, const QString& Titulo, const QString& Pasta,
                                                const QString& Filtro);

// An existing file picked by the user; empty when cancelled.
QString AbrirArquivo(QWidget* Pai, const QString& Titulo, const QString& Filtro, const QString& Pasta = QString());
// A file name to write: Proposto is a name or a path (its folder goes through PastaInicialDialogo);
// an existing file is confirmed by the dialog unless ConfirmarSubstituir is false (the caller asks).
QString SalvarArquivo(QWidget* Pai, const QString& Titulo, const QString& Proposto, const QString& Filtro,
                      bool ConfirmarSubstituir = true);
// A folder; Inicio goes through PastaInicialDialogo; empty when cancelled.
QString EscolherPastaArquivos(QWidget* Pai, const QString& Titulo, const QString& Inicio = QString());

// Run as any window is about to show: a file dialog not made above (Qt's own, another library's)
// gets the same start, and remembers its folder as those made here do. Other windows are left
// alone.
void PrepararDialogoArquivo(QWidget* janela);

} // namespace zel::ui
