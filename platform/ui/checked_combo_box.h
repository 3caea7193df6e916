#pragma once
// A drop-down list with a check box per entry (the lists' status filter). The closed box shows the
// ticked captions joined with ", ", or the empty text when nothing is ticked; the first two rows
// of the open list tick every entry or none. Clicking an entry toggles it and keeps the list open.
#include <QComboBox>
#include <QStringList>
#include <QVariant>

class QStandardItemModel;

namespace zel::ui {

class TCheckedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TCheckedComboBox(QWidget* parent = nullptr);

    // An entry with its caption and the value the caller filters by.
    void addCheckItem(const QString& caption, const QVariant& data = {}, bool checked = false);
    void clearCheckItems();
    int checkCount() const;   // entries, without the two command rows
    QString checkCaption(int i) const;
    QVariant checkData(int i) const;
    bool isChecked(int i) const;
    void setChecked(int i, bool on);
    void checkAll(bool on);
    int checkedCount() const;
    QStringList checkedCaptions() const;
    QVariantList checkedData() const;

    void setSelectAllCaption(const QString& s);
    void setSelectNoneCaption(const QString& s);
    void setEmptyText(const QString& s);
    QString emptyText() const { return emptyText_; }
    // What the closed box shows.
    QString displayText() const;

    // Toggles the entry shown at the row of the open list (command rows included), as a click does.
    void activateRow(int row);

signals:
    void checkedChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QStandardItemModel* model_;
    QString emptyText_;
    bool keepOpen_ = false;
};

} // namespace zel::ui
