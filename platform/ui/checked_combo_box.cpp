#include "platform/ui/checked_combo_box.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

namespace zel::ui {

namespace {
constexpr int kComandos = 2;   // "select all" and "select none" rows before the entries
}

TCheckedComboBox::TCheckedComboBox(QWidget* parent)
    : QComboBox(parent), model_(new QStandardItemModel(this)), emptyText_(QStringLiteral("<Nenhum>"))
{
    auto* todos = new QStandardItem(QStringLiteral("&Selecionar Todos"));
    auto* nenhum = new QStandardItem(QStringLiteral("&Selecionar Nenhum"));
    for (auto* it : {todos, nenhum})
        it->setFlags(Qt::ItemIsEnabled);
    model_->appendRow(todos);
    model_->appendRow(nenhum);
    setModel(model_);
    view()->viewport()->installEventFilter(this);
    setMinimumContentsLength(16);
}

void TCheckedComboBox::addCheckItem(const QString& caption, const QVariant& data, bool checked)
{
    auto* it = new QStandardItem(caption);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    it->setData(data, Qt::UserRole);
    it->setData(checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    model_->appendRow(it);
    update();
}

void TCheckedComboBox::clearCheckItems()
{
    if (model_->rowCount() > kComandos)
        model_->removeRows(kComandos, model_->rowCount() - kComandos);
    update();
    emit checkedChanged();
}

int TCheckedComboBox::checkCount() const { return model_->rowCount() - kComandos; }

QString TCheckedComboBox::checkCaption(int i) const
{
    return model_->item(i + kComandos)->text();
}

QVariant TCheckedComboBox::checkData(int i) const
{
    return model_->item(i + kComandos)->data(Qt::UserRole);
}

bool TCheckedComboBox::isChecked(int i) const
{
    return model_->item(i + kComandos)->checkState() == Qt::Checked;
}

void TCheckedComboBox::setChecked(int i, bool on)
{
    if (i < 0 || i >= checkCount() || isChecked(i) == on)
        return;
    model_->item(i + kComandos)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    update();
    emit checkedChanged();
}

void TCheckedComboBox::checkAll(bool on)
{
    bool mudou = false;
    for (int i = 0; i < checkCount(); ++i) {
        if (isChecked(i) != on) {
            model_->item(i + kComandos)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            mudou = true;
        }
    }
    update();
    if (mudou)
        emit checkedChanged();
}

int TCheckedComboBox::checkedCount() const
{
    int n = 0;
    for (int i = 0; i < checkCount(); ++i)
        n += isChecked(i) ? 1 : 0;
    return n;
}

QStringList TCheckedComboBox::checkedCaptions() const
{
    QStringList r;
    for (int i = 0; i < checkCount(); ++i)
        if (isChecked(i))
            r << checkCaption(i);
    return r;
}

QVariantList TCheckedComboBox::checkedData() const
{
    QVariantList r;
    for (int i = 0; i < checkCount(); ++i)
        if (isChecked(i))
            r << checkData(i);
    return r;
}

void TCheckedComboBox::setSelectAllCaption(const QString& s) { model_->item(0)->setText(s); }
void TCheckedComboBox::setSelectNoneCaption(const QString& s) { model_->item(1)->setText(s); }
void TCheckedComboBox::setEmptyText(const QString& s)
{
    emptyText_ = s;
    update();
}

QString TCheckedComboBox::displayText() const
{
    const QStringList c = checkedCaptions();
    return c.isEmpty() ? emptyText_ : c.join(QStringLiteral(", "));
}

void TCheckedComboBox::activateRow(int row)
{
    if (row == 0)
        checkAll(true);
    else if (row == 1)
        checkAll(false);
    else if (row >= kComandos && row < model_->rowCount())
        setChecked(row - kComandos, !isChecked(row - kComandos));
}

void TCheckedComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText = displayText();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

bool TCheckedComboBox::eventFilter(QObject* o, QEvent* e)
{
    // A click on an entry toggles it instead of choosing it and closing the list.
    if (o == view()->viewport() && e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        const QModelIndex idx = view()->indexAt(me->position().toPoint());
        if (idx.isValid())
            activateRow(idx.row());
        return true;
    }
    return QComboBox::eventFilter(o, e);
}

} // namespace zel::ui
