/*
 * Implements a ribbon: a tab bar above a stack of scrollable pages that hold captioned groups of
 * buttons. A page has the same index in tabs_, stack_ and pages_, so pages are added to and
 * removed from all three together. Tab changes drive the stack and are passed on as
 * currentChanged; a button click is passed on as triggered with its action name. Lookups by action
 * name go through buttons_, while flags and full captions are kept as properties on the buttons
 * themselves.
 */
#include "platform/ui/ribbon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zel::ui {

namespace {

// A 30 x 30 image: a rounded tile in a colour taken from the action name with the caption's
// initials, so every button is recognisable without image files.
QIcon imagemBotao(const QString& actionName, const QString& caption)
{
    const uint h = qHash(actionName);
    // The remainder gives a hue from 0 to 359; fixed saturation and value keep the white initials
    // readable on it.
    const QColor cor = QColor::fromHsv(int(h % 360), 150, 190);
    // Drawn at twice the 30 x 30 size at which addButton shows it.
    QPixmap pm(60, 60);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(cor);
    p.setPen(cor.darker(140));
    p.drawRoundedRect(QRectF(2, 2, 56, 56), 10, 10);
    QString iniciais;
    for (const QString& w : caption.split(QRegularExpression(QStringLiteral("[\\s/.-]+")), Qt::SkipEmptyParts)) {
        // Words of one or two letters are skipped unless no initial has been found yet: "Contas a
        // Pagar" gives "CP".
        if (w.size() > 2 || iniciais.isEmpty())
            iniciais += w.at(0).toUpper();
        if (iniciais.size() == 2)
            break;
    }
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(26);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, iniciais);
    return QIcon(pm);
}

// The buttons' icons come from one theme the program installs, whatever the desktop uses, so
// the ribbon looks the same everywhere (and under the tests' offscreen platform).
QIcon iconeTema(const QString& nome)
{
    // The static initialiser runs once, at the first icon requested. Search paths and theme name
    // are settings of the whole application, not of this widget.
    static const bool pronto = [] {
        const QString pasta = QStringLiteral("/usr/share/icons");
        QStringList caminhos = QIcon::themeSearchPaths();
        if (!caminhos.contains(pasta))
            QIcon::setThemeSearchPaths(caminhos << pasta);
        QIcon::setThemeName(Ribbon::IconTheme());
        return true;
    }();
    Q_UNUSED(pronto);
    // The null icon returned here tells addButton to draw a tile with imagemBotao instead.
    if (nome.isEmpty() || !QIcon::hasThemeIcon(nome))
        return {};
    return QIcon::fromTheme(nome);
}

// Long captions break in two lines at the blank (or after the slash) nearest the middle, as
// large ribbon buttons show them.
QString textoBotao(const QString& caption)
{
    if (caption.size() <= 9)
        return caption;
    const int meio = int(caption.size()) / 2;
    int melhor = -1;
    bool barra = false;
    // Stopping before the last character avoids an empty second line when the caption ends in a
    // blank or slash.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        const bool branco = caption.at(i) == QLatin1Char(' ');
        const bool depoisBarra = caption.at(i) == QLatin1Char('/');
        const int pos = depoisBarra ? i + 1 : i;
        // Strictly nearer, so a tie keeps the earlier break: in "Contas a Pagar" the middle is 7
        // and the blanks are at 6 and 8, which gives "Contas" over "a Pagar".
        if ((branco || depoisBarra) && (melhor < 0 || qAbs(pos - meio) < qAbs(melhor - meio))) {
            melhor = pos;
            barra = depoisBarra;
        }
    }
    if (melhor < 0)
        return caption;
    // A slash stays at the end of the first line, while a blank is replaced by the line break:
    // "Entrada/Saída" breaks at 8, after the slash.
    return barra ? caption.left(melhor) + QLatin1Char('\n') + caption.mid(melhor)
                 : caption.left(melhor) + QLatin1Char('\n') + caption.mid(melhor + 1);
}

} // namespace

Ribbon::Ribbon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ribbon"));
    setAutoFillBackground(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("Ribbon_Barra"));
    top_ = new QHBoxLayout(barra);
    top_->setContentsMargins(6, 2, 6, 0);
    caption_ = new QLabel(barra);
    caption_->setObjectName(QStringLiteral("Ribbon_Caption"));
    QFont cf = caption_->font();
    cf.setBold(true);
    caption_->setFont(cf);
    tabs_ = new QTabBar(barra);
    tabs_->setObjectName(QStringLiteral("Ribbon_Abas"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    top_->addWidget(caption_);
    top_->addSpacing(12);
    top_->addWidget(tabs_, 0, Qt::AlignBottom);
    // The stretch takes the spare width, so a corner widget added after it sits at the right edge.
    top_->addStretch(1);
    v->addWidget(barra);

    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("Ribbon_Paginas"));
    // A fixed height keeps the window's contents from shifting when another tab is chosen.
    stack_->setFixedHeight(100);
    stack_->setFrameShape(QFrame::StyledPanel);
    v->addWidget(stack_);

    // The selectors depend on the object names set above and on the grupoRibbon property that
    // addButton gives to group labels.
    setStyleSheet(QStringLiteral(
        "#Ribbon { background: #dfe9f5; }"
        "#Ribbon_Paginas { background: #f4f8fd; border: 1px solid #9db4d4; }"
        "QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 1px; font-size: 8pt; }"
        "QToolButton:hover { background: #fde8a8; border-color: #e0b94c; }"
        "QLabel[grupoRibbon=\"true\"] { color: #3b5a82; }"));

    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        // The index is -1 once the last tab is gone; the stack is then left alone, but listeners
        // still get the signal.
        if (i >= 0 && i < stack_->count())
            stack_->setCurrentIndex(i);
        emit currentChanged(i);
    });
}

int Ribbon::addPage(const QString& caption, const QString& objectName)
{
    auto* w = new QWidget;
    w->setObjectName(objectName);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(2);
    // This stretch stays the last item and holds the groups to the left; addButton inserts at
    // count() - 1 to remain before it.
    h->addStretch(1);
    pages_.append(Page{w, h, {}});
    auto* rolagem = new QScrollArea;
    rolagem->setObjectName(objectName + QStringLiteral("_Rolagem"));
    rolagem->setWidget(w);
    // Lets the page fill the scroll area when there is room; the horizontal bar appears only when
    // its contents need more width.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    stack_->addWidget(rolagem);
    const QSignalBlocker b(tabs_);   // adding the first tab must not count as a page switch
    return tabs_->addTab(caption);
}

// Adds a button to the named group, creating the group at its first use, so groups appear in the
// order they are first mentioned. The page index must be valid, as it is not checked here.
QToolButton* Ribbon::addButton(int page, const QString& group, const QString& actionName,
                               const QString& caption, const QString& flag,
                               const QString& buttonName, const QString& icon)
{
    Page& pg = pages_[page];
    Group* g = nullptr;
    for (Group& x : pg.groups)
        if (x.caption == group)
            g = &x;
    if (!g) {
        // The separator goes before every group but the first, so none stands at the page's edge.
        if (!pg.groups.isEmpty()) {
            auto* sep = new QFrame(pg.widget);
            sep->setFrameShape(QFrame::VLine);
            sep->setFrameShadow(QFrame::Sunken);
            pg.layout->insertWidget(pg.layout->count() - 1, sep);
        }
        auto* box = new QWidget(pg.widget);
        box->setObjectName(QStringLiteral("Grupo_") + group);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(2, 0, 2, 0);
        v->setSpacing(0);
        auto* row = new QHBoxLayout;
        row->setSpacing(1);
        v->addLayout(row, 1);
        auto* lbl = new QLabel(group, box);
        lbl->setProperty("grupoRibbon", true);
        lbl->setAlignment(Qt::AlignCenter);
        v->addWidget(lbl);
        pg.layout->insertWidget(pg.layout->count() - 1, box);
        pg.groups.append(Group{group, row, {}});
        // Taken after the append, which may move the list's elements.
        g = &pg.groups.last();
    }
    auto* b = new QToolButton(pg.widget);
    b->setObjectName(buttonName.isEmpty() ? actionName : buttonName);
    b->setText(textoBotao(caption));
    b->setToolTip(caption);
    // The button's own text may contain a line break, so captionOf reads the unbroken caption from
    // this property.
    b->setProperty("caption", caption);
    b->setProperty("flag", flag);
    const QIcon tema = iconeTema(icon);
    b->setIcon(tema.isNull() ? imagemBotao(actionName, caption) : tema);
    b->setIconSize(QSize(30, 30));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // Never narrower than its caption: a crowded page scrolls instead of eliding captions.
    b->ensurePolished();
    // The hint is measured after polishing, so it reflects the style sheet's font and padding. A
    // hint of 40 gives 52; a hint of 88 stays 88.
    b->setMinimumWidth(qMax(52, b->sizeHint().width()));
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    g->buttons->addWidget(b);
    g->actions.append(actionName);
    // When an action has several buttons, lookups return the first one added; the others still
    // emit triggered.
    if (!buttons_.contains(actionName))
        buttons_.insert(actionName, b);
    connect(b, &QToolButton::clicked, this, [this, actionName] { emit triggered(actionName); });
    return b;
}

QString Ribbon::IconTheme() { return QStringLiteral("Tango"); }

int Ribbon::count() const { return tabs_->count(); }
QString Ribbon::pageCaption(int index) const { return tabs_->tabText(index); }
// Returns the page's inner widget, not the scroll area around it; null for an index out of range.
QWidget* Ribbon::page(int index) const { return index >= 0 && index < pages_.size() ? pages_[index].widget : nullptr; }

int Ribbon::indexOfCaption(const QString& caption) const
{
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->tabText(i) == caption)
            return i;
    return -1;
}

// Drops the page's actions from buttons_ first, so lookups no longer return buttons about to be
// deleted.
void Ribbon::removePage(int index)
{
    if (index < 0 || index >= pages_.size())
        return;
    Page pg = pages_.takeAt(index);
    for (const Group& g : pg.groups)
        for (const QString& a : g.actions)
            buttons_.remove(a);
    QWidget* rolagem = stack_->widget(index);
    // removeWidget only detaches the scroll area; deleteLater then frees it along with the page
    // and buttons inside.
    stack_->removeWidget(rolagem);
    rolagem->deleteLater();
    // Done last because it may emit currentChanged: by then stack_ and pages_ are already
    // shortened, and the new index means the same page in all three.
    tabs_->removeTab(index);
}

int Ribbon::currentIndex() const { return tabs_->currentIndex(); }
// Only the tab bar is set; its signal switches the stack.
void Ribbon::setCurrentIndex(int index) { tabs_->setCurrentIndex(index); }

QStringList Ribbon::groups(int page) const
{
    QStringList r;
    if (page >= 0 && page < pages_.size())
        for (const Group& g : pages_[page].groups)
            r << g.caption;
    return r;
}

QStringList Ribbon::actions(int page, const QString& group) const
{
    if (page >= 0 && page < pages_.size())
        for (const Group& g : pages_[page].groups)
            if (g.caption == group)
                return g.actions;
    return {};
}

// Null for an unknown action; flagOf and captionOf turn that into an empty string.
QToolButton* Ribbon::button(const QString& actionName) const { return buttons_.value(actionName); }

QString Ribbon::flagOf(const QString& actionName) const
{
    QToolButton* b = button(actionName);
    return b ? b->property("flag").toString() : QString();
}

QString Ribbon::captionOf(const QString& actionName) const
{
    QToolButton* b = button(actionName);
    return b ? b->property("caption").toString() : QString();
}

void Ribbon::setCaption(const QString& text) { caption_->setText(text); }
QString Ribbon::caption() const { return caption_->text(); }

// The layout makes the bar the parent of the new widget, and the previous one is deleted later.
// Passing null just removes the current one.
void Ribbon::setCornerWidget(QWidget* w)
{
    if (corner_)
        corner_->deleteLater();
    corner_ = w;
    if (w)
        top_->addWidget(w, 0, Qt::AlignVCenter);
}

} // namespace zel::ui
