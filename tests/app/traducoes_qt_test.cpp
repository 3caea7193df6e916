// Qt's own texts in Portuguese once the program loaded Qt's translations.
#include "platform/ui/traducoes_qt.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

namespace {
QStringList textosMenu(QLineEdit& e)
{
    std::unique_ptr<QMenu> m(e.createStandardContextMenu());
    QStringList t;
    for (QAction* a : m->actions())
        if (!a->isSeparator())
            t << a->text().section(QLatin1Char('\t'), 0, 0);
    return t;
}
} // namespace

TEST(TraducoesQt, MenuDeContextoEDialogosEmPortugues)
{
    QLineEdit e;
    e.setText("abc");
    ASSERT_TRUE(textosMenu(e).contains("&Undo")) << "Qt's texts must start in English for this test";

    ASSERT_TRUE(zel::ui::CarregarTraducoesQt());
    const QStringList menu = textosMenu(e);
    for (const char* t : {"&Desfazer", "Recor&tar", "C&olar"})
        EXPECT_TRUE(menu.contains(t)) << t << " in " << menu.join(", ").toStdString();
    EXPECT_FALSE(menu.contains("&Undo"));
    // The backup's save dialog.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "&Nome do arquivo:");
}
