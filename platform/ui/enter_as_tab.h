#pragma once
// Makes Enter move the focus to the next control instead of pressing the default button.
#include <QObject>

namespace zel::ui {

class EnterAsTab : public QObject {
public:
    explicit EnterAsTab(QObject* parent) : QObject(parent) {}
    // Installs the filter on the window and all its current children.
    static void install(class QWidget* window);

protected:
    bool eventFilter(QObject* obj, class QEvent* ev) override;
};

} // namespace zel::ui
