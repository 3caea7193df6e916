#pragma once
// Where the program's file dialogs open.

class QWidget;

namespace zel::ui {

// A file dialog about to be shown opens in the folder last used in one or in the user's documents
// (zel::sys::fileDialogDir()) when it would open in the program's folder or in the working folder
// Qt falls back to; the folder of what the user picks is remembered for the next one. Other
// windows are left alone.
void PrepararDialogoArquivo(QWidget* janela);

} // namespace zel::ui
