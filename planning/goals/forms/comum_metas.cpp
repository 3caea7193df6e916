/*
 * Shared helpers for the goals screens: they style headings and tree rows, fill the budget combo
 * and set up number boxes. They keep no state of their own; what they create is handed to a Qt
 * parent, which deletes it.
 */
#include "planning/goals/forms/comum_metas.h"

#include "planning/goals/numeros.h"
#include "platform/dialogs/dialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTreeWidgetItem>

namespace metas_tela {

namespace {

// Returns false for every event, so the box still handles the focus change itself after being
// emptied.
class ZeroAoEntrar : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            if (auto* ed = qobject_cast<QLineEdit*>(o); ed && metas::Num(ed->text()) == 0)
                ed->clear();
        return false;
    }
};

} // namespace

QLabel* Cabecalho(QWidget* pai, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("Panel3"));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel{background:#5b7fb0;color:white;font-weight:bold;padding:4px;}"));
    return l;
}

QVector<int> CarregarOrcamentos(QComboBox* c)
{
    QVector<int> ids;
    // Adding the first item to an empty combo selects it. Signals stay blocked until the selection
    // is back at -1, so refilling does not look like a choice. Callers must expect that -1 before
    // indexing the returned ids.
    c->blockSignals(true);
    c->clear();
    for (const auto& o : orcamentos::Lista()) {
        c->addItem(o.nome);
        ids.append(o.id);
    }
    c->setCurrentIndex(-1);
    c->blockSignals(false);
    return ids;
}

// Restricts typing by character, not by form: "1,2,3" and an empty box both pass.
void SomenteNumeros(QLineEdit* e)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), e));
}

void EsvaziarZeroAoEntrar(QLineEdit* e) { e->installEventFilter(new ZeroAoEntrar(e)); }

QColor Cor(int r, int g, int b) { return QColor(r, g, b); }

void Pintar(QTreeWidgetItem* it, int colunas, const QColor& c)
{
    for (int i = 0; i < colunas; ++i)
        it->setBackground(i, c);
}

void Negrito(QTreeWidgetItem* it, int colunas, int tamanho)
{
    for (int i = 0; i < colunas; ++i) {
        QFont f = it->font(i);
        f.setBold(true);
        // A size of 0 keeps the item's own font size.
        if (tamanho > 0)
            f.setPointSize(tamanho);
        it->setFont(i, f);
    }
}

void Mensagem(const QString& texto) { zel::ui::Dialogs::instance().plain(texto); }

} // namespace metas_tela
