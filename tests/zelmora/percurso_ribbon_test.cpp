// Every action the areas declare, run as a user with every permission would: it opens the screen
// its area registered, and the area's folder is the one that declared it. Nothing runs a modal
// loop: forms are shown without exec() and modal windows recorded.
#include "mainwindow_fixture.h"

#include "app/mainwindow/acoes_app.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/tela.h"
#include "registrations/dm_categorias.h"
#include "registrations/parties/dm_participantes.h"

#include <QDir>
#include <QLabel>
#include <QSet>
#include <QToolButton>
#include <stdexcept>

namespace percurso_ribbon_test {

QSet<QDialog*> dialogosVisiveis(QWidget& janela)
{
    QSet<QDialog*> s;
    for (QDialog* d : janela.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
        if (d->isVisible())
            s.insert(d);
    return s;
}

bool pastaExiste(const char* area) { return QDir(QStringLiteral(ZEL_SOURCE_DIR "/") + QLatin1String(area)).exists(); }

TEST_F(MainWindowTest, EveryRibbonActionOpensItsScreen)
{
    zel::ui::ExibirModal() = false;
    TFrm_Principal& w = abrir();
    auto* r = w.Ribbon_Menu_Principal;
    std::vector<AcaoPrincipal> acoes = AcoesPrincipal();
    ASSERT_GT(acoes.size(), 100u);
    int telas = 0;
    for (const AcaoPrincipal& a : acoes) {
        const QString nome = QLatin1String(a.nome);
        SCOPED_TRACE(nome.toStdString());
        ASSERT_NE(a.area, nullptr);
        dialogs.clear();
        modais.clear();
        const QSet<QDialog*> antes = dialogosVisiveis(w);
        // As the user does: choose the page, then the button; actions without one run by name.
        if (QToolButton* b = r->button(nome)) {
            ASSERT_GE(a.aba, 0);
            r->setCurrentIndex(a.aba);
            b->click();
        } else {
            ASSERT_LT(a.aba, 0);
            w.executarAcao(nome);
        }
        switch (a.tipo) {
        case TipoAcao::Abrir:
            if (Alvos::frame(nome)) {
                ++telas;
                EXPECT_TRUE(pastaExiste(a.area)) << a.area;
                TPri_Modulo* c = w.controlador(a.modulo);
                ASSERT_NE(c, nullptr);
                QWidget* f = c->listaFrame(nome);
                ASSERT_NE(f, nullptr);
                EXPECT_TRUE(f->isVisible());
                EXPECT_NE(dynamic_cast<zel::ui::Tela*>(f), nullptr);
                EXPECT_TRUE(c->areaFrame()->isVisible());
                EXPECT_FALSE(c->areaFrame()->Lbl_Sub_Titulo->text().isEmpty());
                EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
            } else if (Alvos::form(nome)) {
                ++telas;
                EXPECT_TRUE(pastaExiste(a.area)) << a.area;
                const QSet<QDialog*> novos = dialogosVisiveis(w) - antes;
                ASSERT_EQ(novos.size(), 1);
                EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
                delete *novos.begin();
            } else {
                ADD_FAILURE() << a.area << " registered no screen for it: " << dialogs.lastText().toStdString();
            }
            EXPECT_TRUE(modais.isEmpty());
            break;
        case TipoAcao::Backup:
        case TipoAcao::BancoDados:
        case TipoAcao::Atualizacao:
            EXPECT_EQ(modais.size(), 1);
            EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
            break;
        case TipoAcao::Manutencao:
            EXPECT_TRUE(modais.isEmpty());
            // The product tables some routines update come with a later area: until then the
            // failure is shown, like every failed action; otherwise nothing is.
            if (!dialogs.shown().empty()) {
                EXPECT_EQ(dialogs.shown().size(), 1u);
                EXPECT_TRUE(dialogs.lastText().startsWith(
                    QStringLiteral("Não foi possível salvar a modificação no banco de dados.\nTable ")) &&
                            dialogs.lastText().endsWith(QStringLiteral("doesn't exist")))
                    << dialogs.lastText().toStdString();
            }
            break;
        case TipoAcao::Nada:
            EXPECT_TRUE(modais.isEmpty());
            EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
            break;
        }
    }
    EXPECT_GE(telas, 100);
    encerrarPercurso();
}

// The tables together give the ribbon: one declaration per name and one button per place.
TEST_F(MainWindowTest, TablesRefuseANameOrAPlaceDeclaredTwice)
{
    const AcaoPrincipal backup = *AcaoPorNome(Acao::AC_Extra_Backup);
    const struct {
        AcaoPrincipal acao;
        const char* porque;
    } casos[] = {
        {{Acao::AC_Extra_Backup, "Outro", -1, 0, "", "", Modulo::Nenhum, "", TipoAcao::Nada}, "same name"},
        {{"AC_Novo", "Novo", backup.aba, backup.posicao, "Extra", "", Modulo::Extra, "", TipoAcao::Nada},
         "same place"},
    };
    const size_t n = AcoesPrincipal().size();
    for (const auto& c : casos) {
        EXPECT_THROW(DeclararAcoes("app", {c.acao}), std::logic_error) << c.porque;
        EXPECT_EQ(AcoesPrincipal().size(), n) << c.porque;
    }
    // A new place on the page is taken.
    DeclararAcoes("app", {{"AC_Novo", "Novo", backup.aba, backup.posicao + 1, "Extra", "", Modulo::Extra, "",
                           TipoAcao::Nada}});
    ASSERT_NE(AcaoPorNome("AC_Novo"), nullptr);
    EXPECT_STREQ(AcaoPorNome("AC_Novo")->area, "app");
}

} // namespace percurso_ribbon_test
