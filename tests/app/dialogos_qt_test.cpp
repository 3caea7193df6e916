// The screens' message boxes: the button a question names as its default is the one Enter
// presses and the one that holds the focus when the box opens.
#include "platform/dialogs/dialogs.h"
#include "platform/ui/dialogs_qt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace dialogos_qt_test {

struct Visto {
    QString padrao;   // the default button's text
    QString foco;     // the text of the button that holds the box's focus
};

// Shows one box through the service the program installs, looks at it once it is open, and
// answers it with Enter.
int perguntarComEnter(int botoes, int padrao, Visto& visto)
{
    QTimer::singleShot(0, [&visto] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        visto.padrao = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (auto* b = qobject_cast<QPushButton*>(box->focusWidget()))
            visto.foco = b->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    return zel::ui::Dialogs::instance().confirm(QStringLiteral("Deseja gerar a remessa mesmo assim?"),
                                                QStringLiteral("Confirmação"), botoes, zel::ui::Icon::Question,
                                                padrao);
}

TEST(DialogosQtTest, EnterAnswersWithTheDefaultButtonTheQuestionNames)
{
    zel::ui::InstalarDialogosQt();
    struct Caso {
        const char* nome;
        int botoes;
        int padrao;
        int resposta;
        const char* texto;
    };
    const Caso casos[] = {
        {"não", zel::ui::BtnYes | zel::ui::BtnNo, zel::ui::BtnNo, zel::ui::BtnNo, "Não"},
        {"sim", zel::ui::BtnYes | zel::ui::BtnNo, zel::ui::BtnYes, zel::ui::BtnYes, "Sim"},
        {"cancelar", zel::ui::BtnYes | zel::ui::BtnNo | zel::ui::BtnCancel, zel::ui::BtnCancel, zel::ui::BtnCancel,
         "Cancelar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Visto visto;
        EXPECT_EQ(perguntarComEnter(c.botoes, c.padrao, visto), c.resposta);
        EXPECT_EQ(visto.padrao, QString::fromUtf8(c.texto));
        EXPECT_EQ(visto.foco, QString::fromUtf8(c.texto));
    }
    zel::ui::Dialogs::setDefault(nullptr);
}

} // namespace dialogos_qt_test
