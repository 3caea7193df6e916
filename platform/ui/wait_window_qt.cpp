#include "platform/dialogs/wait_window.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

namespace zel::ui {

namespace {

class Window : public QWidget {
public:
    Window() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Dialog)
    {
        setObjectName(QStringLiteral("Frm_Carregando"));
        setFixedSize(226, 80);
        auto* l = new QVBoxLayout(this);
        auto* fixed = new QLabel(QStringLiteral("Processando..."), this);
        desc = new QLabel(this);
        desc->setObjectName(QStringLiteral("Lbl_Descricao"));
        auto* bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("ProgressBar_Status"));
        bar->setRange(0, 0);   // marquee
        bar->setFixedSize(201, 17);
        l->addWidget(fixed);
        l->addWidget(desc);
        l->addWidget(bar);
    }
    QLabel* desc;
};

QPointer<Window>& current()
{
    static QPointer<Window> w;
    return w;
}

class QtDisplay : public WaitWindow::Display {
public:
    void show(const QString& descricao) override
    {
        if (!current()) {
            current() = new Window;
            current()->setAttribute(Qt::WA_DeleteOnClose);
            if (QWidget* main = QApplication::activeWindow())
                current()->move(main->geometry().center() - QPoint(113, 40));
        }
        current()->desc->setText(descricao);
        current()->show();
        current()->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void close() override
    {
        if (current())
            current()->close();
        current() = nullptr;
    }
};

} // namespace

void InstalarWaitWindowQt()
{
    static QtDisplay d;
    WaitWindow::setDisplay(&d);
}

} // namespace zel::ui
