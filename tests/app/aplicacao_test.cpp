// The last-resort handler: a failure that escapes an event handler is shown and the program goes
// on, translated as the program translates failures. Every window is fitted into its screen as it
// is shown.
#include "app/util_excecao.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/aplicacao.h"
#include "platform/ui/janela_na_tela.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QInputDialog>
#include <QWidget>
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

TEST(AplicacaoTest, JanelaAbreComAMolduraETituloDentroDaTela)
{
    // A 1366 x 768 screen above its 40-pixel task bar.
    const QRect tela(0, 0, 1366, 728);
    const auto antes = zel::ui::AreaDaTela();
    zel::ui::AreaDaTela() = [tela](const QWidget*) { return tela; };
    struct Caso {
        const char* nome;
        QSize tamanho;
        QPoint posicao;        // (-1, -1): nobody placed it
        QSize minimo;
        Qt::WindowFlags tipo;
        QRect esperado;        // the frame, title bar included; empty: anywhere inside the screen
    };
    const int titulo = zel::ui::kBarraDeTitulo;
    const Caso casos[] = {
        {"editor alto, quase no topo", {1102, 700}, {132, 3}, {}, Qt::Dialog, {}},
        {"principal maior que a tela", {1280, 800}, {-1, -1}, {}, Qt::Window, {}},
        {"passando da borda direita e da de baixo", {400, 300}, {1200, 600}, {}, Qt::Dialog, {}},
        {"acima e à esquerda da tela", {400, 300}, {-50, -10}, {}, Qt::Window, {}},
        // Larger than the screen even at its smallest: the title bar and the left edge stay in.
        {"mínimo maior que a tela", {1500, 800}, {200, 100}, {1500, 800}, Qt::Window,
         {0, 0, 1500, 800 + titulo}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QWidget w(nullptr, c.tipo);
        if (c.minimo.isValid())
            w.setMinimumSize(c.minimo);
        w.resize(c.tamanho);
        if (c.posicao != QPoint(-1, -1))
            w.move(c.posicao);
        w.show();
        const QRect moldura = w.geometry().marginsAdded(zel::ui::MargensDaJanela(&w));
        EXPECT_GE(moldura.top() + titulo, w.geometry().top()) << "a title bar is counted above";
        if (c.esperado.isEmpty())
            EXPECT_TRUE(tela.contains(moldura)) << moldura.x() << "," << moldura.y() << " " << moldura.width() << "x"
                                                << moldura.height();
        else
            EXPECT_EQ(moldura.topLeft(), c.esperado.topLeft());
        // Only what does not fit is changed: a window inside the screen keeps its size.
        if (c.tamanho.width() <= 600)
            EXPECT_EQ(w.size(), c.tamanho);
    }
    // A dialog Qt put over its parent stays there.
    QWidget pai(nullptr, Qt::Window);
    pai.setGeometry(100, 100, 600, 400);
    pai.show();
    QDialog filho(&pai);
    filho.resize(200, 100);
    filho.show();
    EXPECT_LE((filho.geometry().center() - pai.geometry().center()).manhattanLength(), 40)
        << filho.geometry().x() << "," << filho.geometry().y();
    // A window without a frame has no title bar to keep on the screen.
    QWidget semMoldura(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    semMoldura.resize(300, 100);
    semMoldura.move(0, 0);
    semMoldura.show();
    EXPECT_LT(semMoldura.geometry().top(), titulo);
    zel::ui::AreaDaTela() = antes;
}

// A window's title bar shows its whole title: a dialog narrower than its title (the cancellation's
// justification, the EFD's period) is widened as it opens, never beyond the screen; one wide
// enough keeps its size.
TEST(AplicacaoTest, JanelaAbreLargaOBastanteParaOTitulo)
{
    const QRect tela(0, 0, 1366, 728);
    const auto antes = zel::ui::AreaDaTela();
    zel::ui::AreaDaTela() = [tela](const QWidget*) { return tela; };
    const struct {
        const char* titulo;
        int largura;
    } casos[] = {
        {"WebServices Eventos: Cancelamento", 200},
        {"Apuração SPED Fiscal - Período", 300},
        {"Nota", 300},
        {"Um título comprido demais para qualquer tela: Apuração SPED Fiscal - Documentos Fiscais - Período de "
         "apuração do ICMS e do IPI, com as notas de entrada e de saída, os ajustes e as observações de cada uma",
         300},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        QInputDialog d;
        d.setWindowTitle(QString::fromUtf8(c.titulo));
        d.setLabelText(QStringLiteral("Justificativa"));
        d.resize(c.largura, 120);
        d.show();
        QFont negrito = d.font();
        negrito.setBold(true);
        const int titulo = QFontMetrics(negrito).horizontalAdvance(d.windowTitle());
        // the title, and about four buttons' room for the bar's icon and buttons
        const int precisa = titulo + 4 * 24;
        const QMargins m = zel::ui::MargensDaJanela(&d);
        if (precisa <= tela.width() - m.left() - m.right())
            EXPECT_GE(d.width(), precisa);
        else
            EXPECT_EQ(d.width() + m.left() + m.right(), tela.width()) << "as wide as the screen, no wider";
        EXPECT_TRUE(tela.contains(d.geometry().marginsAdded(m)));
        if (c.largura >= precisa + 60)
            EXPECT_EQ(d.width(), c.largura) << "wide enough: left alone";
        if (const QString pasta = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR"); !pasta.isEmpty() && c.largura == 200)
            d.grab().save(pasta + QStringLiteral("/justificativa.png"));
    }
    zel::ui::AreaDaTela() = antes;
}
