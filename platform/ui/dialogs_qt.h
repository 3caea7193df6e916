#pragma once
// The screens' message boxes and wait window, installed as the defaults of the widget-free
// services (Dialogs, WaitWindow) by the program at start-up.

namespace zel::ui {

void InstalarDialogosQt();

} // namespace zel::ui
