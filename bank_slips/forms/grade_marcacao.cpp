#include "bank_slips/forms/grade_marcacao.h"

#include "platform/ui/db_controls.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

namespace boleto_telas {

namespace {

class DelegadoMarcacao : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem fundo = option;
        initStyleOption(&fundo, index);
        fundo.text.clear();
        const QWidget* w = option.widget;
        QStyle* estilo = w ? w->style() : QApplication::style();
        estilo->drawControl(QStyle::CE_ItemViewItem, &fundo, p, w);
        // the box inset by 2 pixels, checked for "S"
        QStyleOptionButton caixa;
        const int lado = qMin(option.rect.height(), option.rect.width()) - 4;
        caixa.rect = QRect(option.rect.x() + (option.rect.width() - lado) / 2, option.rect.y() + 2, lado, lado);
        caixa.state = QStyle::State_Enabled |
                      (index.data(Qt::DisplayRole).toString() == QLatin1String("S") ? QStyle::State_On : QStyle::State_Off);
        estilo->drawControl(QStyle::CE_CheckBox, &caixa, p, w);
    }
};

} // namespace

void InstalarMarcacao(zel::ui::DBGrid* Grade, int Coluna)
{
    Grade->setItemDelegateForColumn(Coluna, new DelegadoMarcacao(Grade));
}

} // namespace boleto_telas
