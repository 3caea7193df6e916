#pragma once
// A ribbon: a row of page tabs over a strip of grouped large buttons. Each button stands for one
// named action and carries the permission flag that guards it; the owner builds pages, groups and
// buttons from its own action table and reacts to triggered(actionName).
#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QHBoxLayout;

namespace zel::ui {

class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);

    // Appends a page; returns its index. objectName names the page widget.
    int addPage(const QString& caption, const QString& objectName = {});
    // Appends a large button to the page's group (created on first use, left to right).
    // buttonName: the button's object name when one action has more than one button.
    // icon: a freedesktop icon name, looked up in the icon theme the program ships with
    // (IconTheme()); a missing one gives a tile with the caption's initials.
    QToolButton* addButton(int page, const QString& group, const QString& actionName,
                           const QString& caption, const QString& flag = {},
                           const QString& buttonName = {}, const QString& icon = {});
    // The icon theme of the buttons (Debian's tango-icon-theme), made the current theme.
    static QString IconTheme();

    int count() const;
    QString pageCaption(int index) const;
    QWidget* page(int index) const;
    int indexOfCaption(const QString& caption) const;   // -1 when none
    void removePage(int index);
    int currentIndex() const;
    void setCurrentIndex(int index);

    QStringList groups(int page) const;
    // Action names of a page's group, left to right.
    QStringList actions(int page, const QString& group) const;
    QToolButton* button(const QString& actionName) const;   // its first button
    QString flagOf(const QString& actionName) const;
    QString captionOf(const QString& actionName) const;

    // The text at the left of the tab row (the application's title).
    void setCaption(const QString& text);
    QString caption() const;
    // A widget at the right of the tab row.
    void setCornerWidget(QWidget* w);
    QTabBar* tabBar() const { return tabs_; }

signals:
    void currentChanged(int index);
    void triggered(const QString& actionName);

private:
    struct Group {
        QString caption;
        QHBoxLayout* buttons;
        QStringList actions;
    };
    struct Page {
        QWidget* widget;
        QHBoxLayout* layout;
        QList<Group> groups;
    };
    QLabel* caption_;
    QTabBar* tabs_;
    QStackedWidget* stack_;
    QHBoxLayout* top_;
    QWidget* corner_ = nullptr;
    QList<Page> pages_;
    QHash<QString, QToolButton*> buttons_;
};

} // namespace zel::ui
