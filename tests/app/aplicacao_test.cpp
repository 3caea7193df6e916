// The last-resort handler: a failure that escapes an event handler is shown and the program goes
// on, translated as the program translates failures.
#include "app/util_excecao.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/aplicacao.h"

#include <QApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

class Lanca : public QObject {
public:
    std::function<void()> acao;
    int vezes = 0;
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++vezes;
        acao();
        return true;
    }
};

} // namespace

TEST(AplicacaoTest, FalhaNumEventoEMostradaEOProgramaSegue)
{
    auto* app = qobject_cast<zel::ui::Aplicacao*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    zel::ui::ScriptedDialogs dialogs;
    Lanca alvo;

    // By default: the text in an "Erro" box.
    alvo.acao = [] { throw zel::db::DbError(QStringLiteral("Sem conexão")); };
    QEvent ev(QEvent::User);
    QApplication::sendEvent(&alvo, &ev);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown().back().caption, "Erro");
    EXPECT_EQ(dialogs.lastText(), "Sem conexão");

    // A silent abort ends the action quietly.
    dialogs.clear();
    alvo.acao = [] { throw zel::ui::SilentAbort(); };
    QApplication::sendEvent(&alvo, &ev);
    EXPECT_TRUE(dialogs.shown().empty());

    // With the program's translation, as the program installs it; posted events too.
    auto anterior = zel::ui::Aplicacao::TratarFalha();
    zel::ui::Aplicacao::TratarFalha() = [](const std::exception& e) { TUtil::TratarExcecao(e); };
    alvo.acao = [] { throw zel::db::DbError(QStringLiteral("'31/02/2026' is not a valid date")); };
    QCoreApplication::postEvent(&alvo, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&alvo, QEvent::User);
    zel::ui::Aplicacao::TratarFalha() = anterior;
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
    EXPECT_EQ(dialogs.lastText(), "Data inválida!");
    EXPECT_EQ(alvo.vezes, 3);
}
