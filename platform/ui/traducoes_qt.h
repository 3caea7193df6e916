#pragma once
// Qt's own texts (standard dialogs, the edits' context menu) in Brazilian Portuguese.

class QWidget;

namespace zel::ui {

// Installs the translations of Qt's base module for pt_BR from Qt's translations folder (Debian's
// qt6-translations-l10n), and ours of the few texts they lack (a folder's type in the file
// dialog); false when Qt's are not installed, and most of Qt's texts stay in English.
bool CarregarTraducoesQt();

// A window of Qt's own about to be shown, in Portuguese where translations do not reach: the
// file dialog writes sizes and dates in the Brazilian format whatever the system's locale.
void TraduzirJanelaQt(QWidget* janela);

} // namespace zel::ui
