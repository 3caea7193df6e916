#include "bank_slips/forms/grade_marcacao.h"

#include "platform/ui/db_controls.h"

#include <QApplication>
#include <QHeaderView>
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

class CabecalhoNegrito : public QHeaderView {
public:
    CabecalhoNegrito(const QList<int>& colunas, QWidget* pai) : QHeaderView(Qt::Horizontal, pai), colunas_(colunas) {}

protected:
    void paintSection(QPainter* p, const QRect& r, int indice) const override
    {
        p->save();
        if (colunas_.contains(indice)) {
            QFont f = font();
            f.setBold(true);
            p->setFont(f);
        }
        QHeaderView::paintSection(p, r, indice);
        p->restore();
    }

private:
    QList<int> colunas_;
};

} // namespace

void TitulosEmNegrito(zel::ui::DBGrid* Grade, const QList<int>& Colunas)
{
    auto* h = new CabecalhoNegrito(Colunas, Grade);
    h->setSectionsClickable(true);
    h->setStretchLastSection(Grade->horizontalHeader()->stretchLastSection());
    Grade->setHorizontalHeader(h);
}

void InstalarMarcacao(zel::ui::DBGrid* Grade, int Coluna)
{
    Grade->setItemDelegateForColumn(Coluna, new DelegadoMarcacao(Grade));
}

} // namespace boleto_telas
