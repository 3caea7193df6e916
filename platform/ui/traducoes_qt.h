#pragma once
// Qt's own texts (standard dialogs, the edits' context menu) in Brazilian Portuguese.

namespace zel::ui {

// Installs the translations of Qt's base module for pt_BR from Qt's translations folder (Debian's
// qt6-translations-l10n); false when they are not installed, and Qt's texts stay in English.
bool CarregarTraducoesQt();

} // namespace zel::ui
