#pragma once
// Date and number boxes in the Brazilian format ("dd/mm/yyyy", decimal comma, thousands point).
#include <QDate>
#include <QLineEdit>

namespace zel::ui {

// Empty means "no date" (the value 0 of the older date boxes).
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    QDate date() const;   // null when empty or not a valid date
    void setDate(const QDate& d);
    void clearDate() { clear(); }
};

class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(int decimals = 2, QWidget* parent = nullptr);
    double value() const;   // 0 when empty
    void setValue(double v);
    int decimals() const { return decimals_; }

private:
    int decimals_;
};

} // namespace zel::ui
