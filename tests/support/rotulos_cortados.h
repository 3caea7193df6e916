#pragma once
// The captions a screen cuts: labels, check boxes, radio buttons, push buttons and group-box
// titles that are narrower than their own text, and boxes too narrow for the value they show
// (a time as "14:3"), among the widgets shown under a root;
// RotulosCortadosEmCadaPagina shows every page of its tab widgets in turn.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace zeltest {

inline QStringList RotulosCortados(QWidget* raiz)
{
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList cortados;
    const auto nome = [](const QWidget* w, const QString& texto) {
        return QStringLiteral("\"%1\" (%2 %3, %4 px)")
            .arg(texto, QLatin1String(w->metaObject()->className()), w->objectName())
            .arg(w->width());
    };
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(raiz))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull())
                continue;
            if (l->width() < l->minimumSizeHint().width())
                cortados << nome(l, l->text());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            if (!b->text().isEmpty() && b->width() < b->sizeHint().width())
                cortados << nome(b, b->text());
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            QString texto = b->text();
            texto.remove(QLatin1Char('&'));
            // the text and the button's own frame
            if (!texto.isEmpty() && b->width() < b->fontMetrics().horizontalAdvance(texto) + 8)
                cortados << nome(b, texto);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // the text, the frame and the box's own margins
            if (!e->text().isEmpty() && e->width() < e->fontMetrics().horizontalAdvance(e->text()) + 10)
                cortados << nome(e, e->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            const QString titulo = g->title().trimmed();
            if (!titulo.isEmpty() && g->width() < g->fontMetrics().horizontalAdvance(g->title()) + 16)
                cortados << nome(g, titulo);
        }
    }
    return cortados;
}

// The same on every page of the root's tab widgets, each page shown in turn (the tab widgets on
// it too), each caption named after the pages it is on.
inline QStringList RotulosCortadosEmCadaPagina(QWidget* raiz, const QString& onde = QString())
{
    QStringList cortados;
    for (const QString& c : RotulosCortados(raiz))
        cortados << onde + c;
    for (QTabWidget* abas : raiz->findChildren<QTabWidget*>()) {
        bool dentroDeOutra = false;
        for (QWidget* p = abas->parentWidget(); p && p != raiz; p = p->parentWidget())
            dentroDeOutra = dentroDeOutra || qobject_cast<QTabWidget*>(p);
        if (dentroDeOutra || !abas->isVisibleTo(raiz))
            continue;
        const int atual = abas->currentIndex();
        for (int i = 0; i < abas->count(); ++i) {
            abas->setCurrentIndex(i);
            cortados += RotulosCortadosEmCadaPagina(abas->widget(i), onde + abas->tabText(i) + QStringLiteral(" > "));
        }
        abas->setCurrentIndex(atual);
    }
    cortados.removeDuplicates();
    return cortados;
}

} // namespace zeltest
