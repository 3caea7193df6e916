#include "mainwindow_fixture.h"

#include "app/formatacao.h"
#include "app/mainwindow/acoes.h"
#include "app/mainwindow/acoes_app.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_inicial.h"
#include "app/login/forms/frm_login.h"
#include "app/mainwindow/forms/frame_login.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "platform/db/connection.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/tela.h"
#include "fiscal/acoes_fiscal.h"
#include "planning/acoes_planejamento.h"
#include "registrations/acoes_cadastros.h"
#include "sped/acoes_sped.h"
#include "stock/acoes_estoque.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace {

// Carries the display name the fixture gives the logged-in user, so changing it there breaks this
// text.
const QString kRecusa = "Usuário: Administrador, não possui permissão para esta área do sistema!";

// A list frame that tells its title.
struct FrameTitulado : QWidget, zel::ui::Tela {
    // The panel becomes the Qt parent and therefore owns the frame.
    FrameTitulado(const QString& t, QWidget* painel) : QWidget(painel), titulo(t) {}
    // The area frame takes its sub-title from here; a frame without this interface gets its
    // button's caption instead.
    QString getTitulo() const override { return titulo; }
    QString titulo;
};

// A list frame that counts how often it was built.
struct Contador {
    int criados = 0;
    // The registered function keeps a pointer to this counter, so the counter must outlive every
    // run of the action, or the action must be registered again first.
    void registrar(const QString& acao, const QString& titulo)
    {
        Alvos::registrarFrame(acao, [this, titulo](QWidget* painel) {
            // Counts builds, not displays: showing a kept frame again leaves the number alone.
            ++criados;
            auto* w = new FrameTitulado(titulo, painel);
            // Lets a test find the frame among the panel's children by name.
            w->setObjectName("Lista_" + titulo);
            return w;
        });
    }
};

} // namespace

TEST_F(MainWindowTest, RibbonPagesCaptionAndStatusPanels)
{
    TFrm_Principal& w = abrir();
    auto* r = w.Ribbon_Menu_Principal;
    // The blank at the end of "Financeiro " belongs to the caption and is compared as well.
    const QStringList esperado{"ERP",       "Cadastro", "Financeiro ", "Planejamento Financeiro",
                               "Estoque",   "Comercial", "Fiscal",    "Produção",
                               "Extra",     "Relatório", "Atualizacao"};
    QStringList abas;
    for (int i = 0; i < r->count(); ++i)
        abas << r->pageCaption(i);
    EXPECT_EQ(abas, esperado);
    EXPECT_EQ(r->page(1)->objectName(), "Rb_Categorias");
    EXPECT_TRUE(r->groups(0).isEmpty());
    EXPECT_EQ(r->groups(1), QStringList({"Categorias Gerais", "Categorias Financeiras",
                                         "Categoria de Clientes e Fornecedores", "Empresa"}));
    EXPECT_EQ(r->actions(1, "Empresa"), QStringList({Acao::AC_Login, Acao::AC_Empresa}));
    EXPECT_EQ(r->actions(8, "Extra"), QStringList({Acao::AC_Extra_Backup}));
    EXPECT_EQ(r->actions(9, "Geral").size(), 12);
    // One action may sit on a page more than once.
    EXPECT_EQ(r->actions(3, "Planejamento Financeiro").count(Acao::AC_Programacao_Projetado), 2);
    EXPECT_EQ(r->flagOf(Acao::AC_Cat_Fin_CentroCusto), "F_PLANO_CONTAS");
    EXPECT_EQ(r->captionOf(Acao::AC_Estouque_SubGrupos), "Sub-Grupos");
    // "adm" reaches the update runner from its own page.
    EXPECT_EQ(r->indexOfCaption("Atualizacao"), 10);
    EXPECT_EQ(r->actions(10, "Atualizacao"), QStringList{Acao::ACM_Atualiza});
    // Every button's action is in the table, and every button shows the icon its row names.
    for (int p = 0; p < r->count(); ++p)
        for (const QString& g : r->groups(p))
            for (const QString& a : r->actions(p, g)) {
                // Both pointers are checked before use, since the comparison below reads the
                // icon's name through them.
                const AcaoPrincipal* acao = AcaoPorNome(a);
                ASSERT_NE(acao, nullptr) << a.toStdString();
                ASSERT_NE(acao->icone, nullptr) << a.toStdString();
                EXPECT_EQ(r->button(a)->icon().name(), QLatin1String(acao->icone)) << a.toStdString();
            }

    EXPECT_EQ(w.windowTitle(), "Corvanta -84");
    EXPECT_EQ(r->caption(), "Corvanta -84");
    EXPECT_EQ(w.status_menu_paineis[0]->text(), "Zelmora Demo");
    EXPECT_EQ(w.status_menu_paineis[0]->width(), 350);
    EXPECT_EQ(w.status_menu_paineis[1]->text(), "Código cliente");
    EXPECT_EQ(w.status_serv_painel->text(), "Versão");
    EXPECT_EQ(w.Lbl_Empresa->text(), "Zelmora Demo");
    // In milliseconds: the schedule is looked at once a minute.
    EXPECT_EQ(w.Timer_Backup->interval(), 60000);
    EXPECT_TRUE(w.Timer_Backup->isActive());   // the test server is 127.0.0.1
    ASSERT_TRUE(w.controladoresCriados());
    ASSERT_NE(w.Pri_Inicial->frame(), nullptr);
    EXPECT_TRUE(w.Pri_Inicial->frame()->isVisible());
    EXPECT_EQ(w.Pri_Inicial->frame()->Lbl_Titulo->text(), "Página Principal");
    EXPECT_TRUE(modais.isEmpty());   // no product outside its limits
    EXPECT_TRUE(dialogs.shown().empty());
}

// Follows one list through the page changes: opened, hidden with its area, and shown again without
// being rebuilt. The counter tells a kept frame from a new one.
TEST_F(MainWindowTest, PageSwitchHidesEveryAreaAndShowsThePageFrame)
{
    Contador cidades;
    cidades.registrar(Acao::AC_Cat_Ger_Cidades, "Cidades");
    TFrm_Principal& w = abrir();
    w.Ribbon_Menu_Principal->setCurrentIndex(1);
    TFrm_Model_Principal* cad = w.Pri_Categorias->areaFrame();
    ASSERT_NE(cad, nullptr);
    EXPECT_TRUE(cad->isVisible());
    EXPECT_EQ(cad->Lbl_Titulo->text(), "Cadastro");
    EXPECT_FALSE(w.Pri_Inicial->frame()->isVisible());

    w.Ribbon_Menu_Principal->button(Acao::AC_Cat_Ger_Cidades)->click();
    QWidget* lista = w.Pri_Categorias->listaFrame(Acao::AC_Cat_Ger_Cidades);
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(cad->Lbl_Sub_Titulo->text(), "Cidades");
    EXPECT_EQ(cad->Lbl_Separador->text(), "  -  ");

    w.Ribbon_Menu_Principal->setCurrentIndex(0);
    EXPECT_FALSE(cad->isVisible());
    EXPECT_TRUE(w.Pri_Inicial->frame()->isVisible());
    w.Ribbon_Menu_Principal->setCurrentIndex(4);   // another area: every other one hidden
    // A controller may be missing or may not have built its area yet, so those are skipped. For
    // the rest, being visible must coincide with being the stock area.
    for (int m = 0; m < NumModulos; ++m)
        if (TPri_Modulo* c = w.controlador(Modulo(m)); c && c->areaFrame())
            EXPECT_EQ(c->areaFrame()->isVisible(), Modulo(m) == Modulo::Estoque) << m;

    // Coming back shows the area without its last list: sub-title and separator are blank, and the
    // list stays hidden until its action runs again.
    w.Ribbon_Menu_Principal->setCurrentIndex(1);
    EXPECT_TRUE(cad->isVisible());
    EXPECT_EQ(cad->Lbl_Sub_Titulo->text(), "");
    EXPECT_EQ(cad->Lbl_Separador->text(), "");
    EXPECT_FALSE(lista->isVisible());
    w.executarAcao(Acao::AC_Cat_Ger_Cidades);   // shown again, not built again
    // Still one build after two openings, so the pointer taken earlier remains the live frame.
    EXPECT_EQ(cidades.criados, 1);
    EXPECT_TRUE(lista->isVisible());

    // A frame without a title of its own is named like its button.
    Alvos::registrarFrame(Acao::AC_Cat_Pri_Pais, [](QWidget* painel) { return new QWidget(painel); });
    w.executarAcao(Acao::AC_Cat_Pri_Pais);
    EXPECT_EQ(cad->Lbl_Sub_Titulo->text(), "País");
    // Opening a second list in the same area hides the first.
    EXPECT_FALSE(lista->isVisible());
    EXPECT_TRUE(dialogs.shown().empty());
}

// Unlike the registration lists above, which are kept, a stock list is built again at each
// opening.
TEST_F(MainWindowTest, StockAreaBuildsAFreshListEveryTime)
{
    Contador produtos;
    produtos.registrar(Acao::AC_Estoque_Produto, "Produtos");
    TFrm_Principal& w = abrir();
    w.Ribbon_Menu_Principal->setCurrentIndex(4);
    w.executarAcao(Acao::AC_Estoque_Produto);
    w.executarAcao(Acao::AC_Estoque_Produto);
    EXPECT_EQ(produtos.criados, 2);
    // Two builds but one child left: the first list is gone from the panel, not merely hidden.
    EXPECT_EQ(w.Pri_Estoque->areaFrame()->Panel_Area_Trabalho->findChildren<QWidget*>("Lista_Produtos").size(), 1);
}

// Runs 11 actions with four refused values each, 44 refusals in all. The flag has to be exactly
// "S": a lower-case "s", a doubled "SS" and an empty text refuse just like "N".
TEST_F(MainWindowTest, FlagsGuardEveryAction)
{
    TFrm_Principal& w = abrir();
    TPermissoes& p = *Sistema_Global().permissoes;
    struct Caso {
        const char* acao;
        const char* flag;
    } casos[] = {{Acao::AC_Cat_Fin_CentroCusto, "F_PLANO_CONTAS"}, {Acao::AC_Estoque_Produto, "F_COMPRAS"},
                 {Acao::actGrade, "F_COMPRAS"},                     {Acao::ACT_Tabela_Produto, "F_COMPRAS"},
                 {Acao::AC_Cad_CFOP_Correspondencia, "F_NF_TRIBUTACAO_CUST"},
                 {Acao::AC_SPED_Fiscal, "F_NF_TRIBUTACAO_NF"},      {Acao::AC_SPED_Apucacao, "F_NF_TRIBUTACAO_NF"},
                 {Acao::Action1, "F_CLIENTES"},
                 {Acao::AC_MPR_MEC_Oproducao, "F_PRODUCAO"},       {Acao::AC_Extra_Backup, "F_BACKUP"},
                 {Acao::AC_CAT_TabelaPreco, "F_TABELA_PRECO"}};
    for (const Caso& c : casos) {
        // Lives for one case only. The actions registered with it are not run after it is gone,
        // except AC_Estoque_Produto, which is registered anew further down.
        Contador alvo;
        alvo.registrar(c.acao, "Alvo");
        for (const char* valor : {"N", "", "s", "SS"}) {
            *p.flag(c.flag) = valor;
            // Emptied for each value, so the comparison below proves exactly one message per
            // attempt.
            dialogs.clear();
            modais.clear();
            w.executarAcao(c.acao);
            EXPECT_EQ(dialogs.texts(), QStringList{kRecusa}) << c.acao << " " << valor;
            EXPECT_EQ(dialogs.shown().front().caption, "Informação");
            EXPECT_EQ(alvo.criados, 0) << c.acao;
            // Covers actions that open a modal window instead of a list, as AC_Extra_Backup does.
            EXPECT_TRUE(modais.isEmpty()) << c.acao;
        }
        *p.flag(c.flag) = "S";
    }
    // F_COMPRAS decides for the products, whatever F_PRODUTOS holds.
    p.F_COMPRAS = "S";
    p.F_PRODUTOS = "N";
    // Takes the place of the loop's counter for the same action, which no longer exists.
    Contador produtos;
    produtos.registrar(Acao::AC_Estoque_Produto, "Produtos");
    dialogs.clear();
    w.executarAcao(Acao::AC_Estoque_Produto);
    EXPECT_EQ(produtos.criados, 1);
    EXPECT_TRUE(dialogs.shown().empty());
}

// Goes through the possible ends of an action: no target, a handler without effect, a registered
// form and a modal window.
TEST_F(MainWindowTest, UnregisteredTargetsSayTheAreaIsNotAvailable)
{
    TFrm_Principal& w = abrir();
    // An action whose area registered no screen for it.
    DeclararAcoes("app", {{"AC_SemTela", "Sem Tela", -1, 0, "", "", Modulo::Categorias, "ShowSemTela", TipoAcao::Abrir}});
    // The action is in the table but has no target, and the user is told so instead of seeing
    // nothing happen.
    w.executarAcao("AC_SemTela");
    EXPECT_EQ(dialogs.texts(), QStringList{"Esta área do sistema ainda não está disponível."});
    dialogs.clear();
    w.executarAcao(Acao::Ac_Estoque_Producao);   // a handler that does nothing
    EXPECT_TRUE(dialogs.shown().empty());

    QWidget* recebido = nullptr;
    // Replaces the form the fixture registered for this action, so the test can see which window
    // it is handed.
    Alvos::registrarForm(Acao::AC_Empresa, [&](QWidget* j) { recebido = j; });
    w.executarAcao(Acao::AC_Empresa);
    EXPECT_EQ(recebido, &w);
    EXPECT_TRUE(dialogs.shown().empty());

    w.executarAcao(Acao::AC_Extra_Backup);
    // The window is noted by its caption and not run, so nothing waits for input.
    EXPECT_EQ(modais, QStringList{"Backup"});
}

TEST_F(MainWindowTest, UsersListOpensFromLogin)
{
    TFrm_Principal& w = abrir();
    w.Ribbon_Menu_Principal->setCurrentIndex(1);
    w.executarAcao(Acao::AC_Login);
    QWidget* lista = w.Pri_Categorias->listaFrame(Acao::AC_Login);
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->isVisible());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
}

TEST_F(MainWindowTest, LoginOpensForAUserWhoIsNotTheAdministrator)
{
    // Set before the window and list are built, so both are created for a user without
    // administrator rights.
    Sistema_Global().permissoes->F_ADM = "N";
    TFrm_Principal& w = abrir();
    w.Ribbon_Menu_Principal->setCurrentIndex(1);
    w.Ribbon_Menu_Principal->button(Acao::AC_Login)->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    // The cast succeeds only for the real users frame, whose grid is read below.
    auto* lista = qobject_cast<TFrame_Login*>(w.Pri_Categorias->listaFrame(Acao::AC_Login));
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(lista->lista->grid->model()->rowCount(), 1);   // only their own row
}

// The login is compared with its case: "ADM" gets 10 pages, while "adm" gets an eleventh at index
// 10.
TEST_F(MainWindowTest, UpdatePageOnlyForTheAdmLogin)
{
    for (const char* login : {"ADM", "maria"}) {
        Sistema_Global().permissoes->F_Login = login;
        // Each pass builds a new window and destroys the previous one, so references from an
        // earlier pass must not be kept.
        TFrm_Principal& w = abrir();
        EXPECT_EQ(w.Ribbon_Menu_Principal->count(), 10) << login;
        EXPECT_EQ(w.Ribbon_Menu_Principal->indexOfCaption("Atualizacao"), -1) << login;
        EXPECT_EQ(w.Ribbon_Menu_Principal->button(Acao::ACM_Atualiza), nullptr) << login;
        EXPECT_EQ(w.Ribbon_Menu_Principal->pageCaption(9), "Relatório") << login;
    }
    Sistema_Global().permissoes->F_Login = "adm";
    TFrm_Principal& w = abrir();
    w.Ribbon_Menu_Principal->setCurrentIndex(10);
    w.Ribbon_Menu_Principal->button(Acao::ACM_Atualiza)->click();
    EXPECT_EQ(modais, QStringList{"Atualização do Sistema"});
}

// Calls the accounts controller directly, without choosing a ribbon page, to check its own show
// and hide steps.
TEST_F(MainWindowTest, AccountsControllerShowsAndHidesItsList)
{
    Contador contas;
    contas.registrar(Acao::Action5, "Contas Bancarias");
    TFrm_Principal& w = abrir();
    TPri_Contas* c = w.Pri_Contas;
    c->ShowContas();
    TFrm_Model_Principal* area = c->areaFrame();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isVisible());
    EXPECT_EQ(area->Lbl_Titulo->text(), "Contas");
    QWidget* lista = c->listaFrame(Acao::Action5);
    ASSERT_NE(lista, nullptr);
    // The list must sit in the area's work panel, which then shows, hides and destroys it together
    // with the area.
    EXPECT_EQ(lista->parentWidget(), area->Panel_Area_Trabalho);
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(area->Lbl_Sub_Titulo->text(), "Contas Bancarias");

    c->HiddenContas();   // hidden, not freed; the area stays
    // The pointer is still the same one, which shows that hiding keeps the frame for the next
    // ShowContas.
    EXPECT_EQ(c->listaFrame(Acao::Action5), lista);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_TRUE(area->isVisible());
    EXPECT_EQ(area->Lbl_Sub_Titulo->text(), "");

    c->ShowContas();   // the same list again
    EXPECT_EQ(contas.criados, 1);
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(area->Lbl_Sub_Titulo->text(), "Contas Bancarias");
    c->Hidden();
    c->HiddenContas();   // with the area hidden: nothing breaks
    EXPECT_FALSE(area->isVisible());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MainWindowTest, CancelInTheDatabaseSettingsEndsTheProgram)
{
    // The program ends through the application's quit request, seen here before it is handled.
    struct Fim : QObject {
        bool pedido = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Notes the request as it passes; the event itself is not changed.
            if (e->type() == QEvent::Quit)
                pedido = true;
            // False lets the event travel on, so the application still handles it.
            return false;
        }
    } fim;
    TFrm_Principal& w = abrir();
    // Takes the place of the fixture's recorder: cancel is pressed in the database dialog, and
    // other modal windows are ignored without being noted.
    w.executarModal = [](QDialog& d) {
        if (d.windowTitle() == "Banco de Dados")
            d.findChild<QPushButton*>("Btn_Cancelar")->click();
    };
    qApp->installEventFilter(&fim);
    // Queued so that it runs inside the loop started below; an exit requested before the loop runs
    // would have no effect on it.
    QTimer::singleShot(0, &w, [&] {
        w.executarAcao(Acao::AC_BancoDados);
        QCoreApplication::exit(0);   // ends this loop whether or not the dialog asked for it
    });
    QCoreApplication::exec();
    qApp->removeEventFilter(&fim);
    EXPECT_TRUE(fim.pedido);
}

// A button never stays without a picture: an unknown icon name and an empty one both lead to the
// lettered tile, recognisable by its empty theme name.
TEST(RibbonIcons, ThemeIconOrTheLetteredTile)
{
    zel::ui::Ribbon r;
    const int p = r.addPage("Aba", "Aba");
    const struct {
        const char* acao;
        const char* icone;
        const char* nome;   // the theme icon shown; "": the lettered tile
    } casos[] = {{"AC_Um", "document-new", "document-new"},
                 {"AC_Dois", "icone-que-nao-existe", ""},
                 {"AC_Tres", "", ""}};
    for (const auto& c : casos) {
        QToolButton* b = r.addButton(p, "Grupo", c.acao, "Caption Longa", "", "", c.icone);
        EXPECT_FALSE(b->icon().isNull()) << c.acao;
        EXPECT_EQ(b->icon().name(), c.nome) << c.acao;
        // Renders the icon, since an icon that is not null could still give an empty picture.
        EXPECT_FALSE(b->icon().pixmap(30, 30).isNull()) << c.acao;
    }
    EXPECT_EQ(QIcon::themeName(), zel::ui::Ribbon::IconTheme());
}

TEST(MainWindowHost, BackupTimerOnlyForThisMachine)
{
    struct Caso {
        const char* host;
        bool local;
    } casos[] = {{"localhost", true},  {"127.0.0.1", true},  {"10.9.8.7", true},   {"LOCALHOST", false},
                 {"", false},          {" localhost", false}, {"10.9.8.70", false}, {"servidor", false}};
    for (const Caso& c : casos)
        EXPECT_EQ(TFrm_Principal::HostLocal(c.host, "10.9.8.7"), c.local) << c.host;
}

TEST_F(MainWindowTest, HostInOtherCaseLeavesTheTimerOff)
{
    // Must be set before the window opens, because the first show decides whether the timer runs.
    DM_Bd().Configuracao().host = "LOCALHOST";
    TFrm_Principal& w = abrir();
    EXPECT_FALSE(w.Timer_Backup->isActive());
}

TEST_F(MainWindowTest, NoConnectionEndsTheFirstShow)
{
    // Closed before the window exists, so its first show finds no connection.
    zel::db::Connection::shared().close();
    // Built by hand because abrir() expects FormShow to succeed, and here it must return false.
    janela = std::make_unique<TFrm_Principal>();
    EXPECT_FALSE(janela->FormShow());
    EXPECT_FALSE(janela->Timer_Backup->isActive());
}

TEST_F(MainWindowTest, SubTitleSeparatorOnlyWithText)
{
    TFrm_Model_Principal f("Área");
    f.setTitulo("Lista");
    EXPECT_EQ(f.Lbl_Separador->text(), "  -  ");
    f.setTitulo("");
    EXPECT_EQ(f.Lbl_Separador->text(), "");
    EXPECT_EQ(f.Lbl_Sub_Titulo->text(), "");
}

// Return moves the focus on when pressed, the arrow keys when released, so the event types below
// are not interchangeable.
TEST_F(MainWindowTest, EnterAndArrowKeysMoveTheFocus)
{
    TFrm_Principal& w = abrir();
    w.activateWindow();
    // The test needs an active window for the focus to be set and followed.
    QApplication::setActiveWindow(&w);
    QWidget* primeiro = w.Ribbon_Menu_Principal->tabBar();
    primeiro->setFocus();
    // Stops here if the starting point was not reached, as the later comparisons would mean
    // nothing.
    ASSERT_EQ(w.focusWidget(), primeiro);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Delivered at once to the window itself. The event stays on the stack because sendEvent does
    // not take ownership.
    QApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QWidget* segundo = w.focusWidget();
    EXPECT_NE(segundo, primeiro);
    QKeyEvent cima(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&w, &cima);
    EXPECT_TRUE(cima.isAccepted());
    // Up undoes the step that Return made, and Down below repeats it, ending on the same widget as
    // before.
    EXPECT_EQ(w.focusWidget(), primeiro);
    QKeyEvent baixo(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&w, &baixo);
    EXPECT_EQ(w.focusWidget(), segundo);
}

// A scheduled backup that fails is told in the status bar, without a box.
TEST_F(MainWindowTest, FailedScheduledBackupShowsInTheStatusBar)
{
    // Changes the existing row with id 1, so the fresh database must already hold it; an UPDATE
    // creates nothing.
    zel::db::Query::execute("UPDATE agendar_bakup SET hora = '08:30:00', segunda = 's' WHERE id = 1");
    TFrm_Principal& w = abrir();
    dialogs.clear();
    // Changed after opening, so the window itself still starts on the real database and just the
    // dump fails.
    DM_Bd().base_dados = "base_que_nao_existe";   // the dump cannot be made
    // Five seconds past the scheduled 08:30:00 still counts as due. With one look per minute,
    // demanding the exact second would miss most schedules.
    w.agora = [] { return QDateTime(QDate(2026, 12, 14), QTime(8, 30, 5)); };   // a Monday
    // Called directly instead of waiting a minute for the timer.
    w.Timer_BackupTimer();
    EXPECT_TRUE(w.status_serv->currentMessage().startsWith("Ocorreu um erro! Backup não foi feito! "))
        << w.status_serv->currentMessage().toStdString();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(modais.isEmpty());
    // The attempt is logged once even though the backup failed.
    EXPECT_EQ(zel::db::Query::scalar("SELECT COUNT(*) FROM UTLOGATU WHERE INSTRUCAO = 'Backup agendado'").toInt(), 1);
}
