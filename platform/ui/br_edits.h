#pragma once
// Date and number boxes in the Brazilian format ("dd/mm/yyyy", decimal comma, thousands point).
#include <QDate>
#include <QLineEdit>

namespace zel::ui {

// Empty means "no date" (the value 0 of the older date boxes).
// A typed date that is no day of the calendar ("31/02/2026", "12/03/20") is refused when the box
// is left: "Data inválida!", the box back to its last good date and the cursor in it, so a form
// never takes it for an empty date.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    QDate date() const;   // null when empty or not a valid date
    void setDate(const QDate& d);
    void clearDate() { clear(); }
    // True when the box is empty or holds a real date.
    bool dataAceitavel() const;

protected:
    // A half-typed date is left without the "editing finished" signal: it is checked here too.
    void focusOutEvent(QFocusEvent* e) override;

private:
    void conferir();
    QString aceito_;
    bool conferindo_ = false;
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
