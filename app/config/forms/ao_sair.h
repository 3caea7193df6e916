#pragma once
// The older screens check a field when the cursor leaves it.
#include <QWidget>
#include <functional>

// Runs fn when w loses the focus to another control (not when the window itself loses it).
void AoSair(QWidget* w, std::function<void()> fn);
