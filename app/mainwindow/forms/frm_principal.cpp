/*
 * Builds the main window and steers the program from it: ribbon signals arrive here as a tab index
 * or an action name and are turned into calls on module controllers, dialogs or maintenance
 * routines. The constructor creates only widgets and services; FormShow must follow, since it
 * creates the controllers, checks the connection and may start the backup timer. Until then tab
 * changes are ignored. Modal windows and the current time go through replaceable functions.
 */
#include "app/mainwindow/forms/frm_principal.h"

#include "app/backup/backup.h"
#include "app/backup/forms/frm_extra_backup.h"
#include "app/core/sistema_global.h"
#include "app/db/dm_bd.h"
#include "app/db/forms/frm_config_banco.h"
#include "app/formatacao.h"
#include "app/mainwindow/acoes_app.h"
#include "app/mainwindow/alvos.h"
#include "app/mainwindow/dados_principal.h"
#include "app/mainwindow/estoque_minimo.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_estoque_minimo_maximo.h"
#include "app/mainwindow/forms/frm_inicial.h"
#include "app/mainwindow/rotinas_manutencao.h"
#include "app/updates/atualizacao.h"
#include "app/updates/forms/frm_atualiza.h"
#include "app/util_excecao.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/janela_na_tela.h"
#include "platform/ui/ribbon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

TFrm_Principal::TFrm_Principal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Frm_Principal"));
    setWindowTitle(QStringLiteral("Corvanta"));
    // The size the window asks for, within the screen it opens on (a 1366 x 768 notebook too);
    // shown, it is fitted there with its title bar (zel::ui::CaberNaTela).
    QSize tamanho(1280, 800);
    const QRect tela = zel::ui::AreaDaTela()(this);
    // An empty area leaves the wanted size alone. Otherwise each side is cut separately: an area
    // of 1366 x 768 gives 1280 x 768.
    if (!tela.isEmpty())
        tamanho = tamanho.boundedTo(tela.size());
    resize(tamanho);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Frm_Principal_Fundo"));
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, QColor(217, 226, 243));   // 15983833 as a Windows colour
    central->setPalette(pal);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    Ribbon_Menu_Principal = new zel::ui::Ribbon(central);
    Ribbon_Menu_Principal->setObjectName(QStringLiteral("Ribbon_Menu_Principal"));
    v->addWidget(Ribbon_Menu_Principal);
    Lbl_Empresa = new QLabel;
    Lbl_Empresa->setObjectName(QStringLiteral("Lbl_Empresa"));
    QFont fe = Lbl_Empresa->font();
    fe.setBold(true);
    fe.setPointSize(fe.pointSize() + 2);
    Lbl_Empresa->setFont(fe);
    Ribbon_Menu_Principal->setCornerWidget(Lbl_Empresa);

    Panel_Area_Trabalho = new QWidget(central);
    Panel_Area_Trabalho->setObjectName(QStringLiteral("Panel_Area_Trabalho"));
    auto* a = new QVBoxLayout(Panel_Area_Trabalho);
    a->setContentsMargins(10, 10, 10, 10);
    // A page taller or wider than the screen scrolls inside the work area instead of growing the
    // window past the screen's edge.
    auto* rolagem = new QScrollArea(central);
    rolagem->setObjectName(QStringLiteral("Rolagem_Area_Trabalho"));
    rolagem->setFrameShape(QFrame::NoFrame);
    // The panel follows the size of the viewport, and scroll bars appear when its minimum size no
    // longer fits.
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(Panel_Area_Trabalho);
    rolagem->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget turns background filling on for its widget, so this has to come after
    // that call; otherwise the panel would cover the colour of the central widget.
    Panel_Area_Trabalho->setAutoFillBackground(false);
    v->addWidget(rolagem, 1);

    status_menu = new QStatusBar(central);
    status_menu->setObjectName(QStringLiteral("status_menu"));
    status_menu->setSizeGripEnabled(false);
    const char* const textos[] = {"Nome do cliente", "Código cliente"};
    const int larguras[] = {350, 100};
    for (int i = 0; i < 2; ++i) {
        status_menu_paineis[i] = new QLabel(QString::fromUtf8(textos[i]), status_menu);
        status_menu_paineis[i]->setObjectName(QStringLiteral("status_menu_%1").arg(i));
        status_menu_paineis[i]->setFixedWidth(larguras[i]);
        status_menu->addWidget(status_menu_paineis[i]);
    }
    v->addWidget(status_menu);
    status_serv = new QStatusBar(central);
    status_serv->setObjectName(QStringLiteral("status_serv"));
    status_serv_painel = new QLabel(QStringLiteral("Versão"), status_serv);
    status_serv_painel->setObjectName(QStringLiteral("status_serv_0"));
    status_serv_painel->setMinimumWidth(50);
    status_serv->addWidget(status_serv_painel);
    v->addWidget(status_serv);
    setCentralWidget(central);

    Timer_Backup = new QTimer(this);
    Timer_Backup->setObjectName(QStringLiteral("Timer_Backup"));
    // One tick a minute. Qt's default coarse timer may drift by 5 percent, 3 seconds here, hence
    // the precise type. The timer is not started until incializa.
    Timer_Backup->setInterval(60000);
    Timer_Backup->setTimerType(Qt::PreciseTimer);
    connect(Timer_Backup, &QTimer::timeout, this, [this] { Timer_BackupTimer(); });

    agenda = std::make_unique<TAgendaBackup>();
    estoque = std::make_unique<TEstoqueMinimo>();
    executarModal = [](QDialog& d) { d.exec(); };
    agora = [] { return QDateTime::currentDateTime(); };

    // The pages are added before the signals are connected, so building the ribbon cannot trigger
    // a tab change here.
    construirRibbon();
    connect(Ribbon_Menu_Principal, &zel::ui::Ribbon::currentChanged, this,
            [this](int i) { Ribbon_Menu_PrincipalTabChange(i); });
    connect(Ribbon_Menu_Principal, &zel::ui::Ribbon::triggered, this, [this](const QString& n) { executarAcao(n); });
}

TFrm_Principal::~TFrm_Principal()
{
    // The backup form edits the schedule this window owns: it goes first.
    delete frmBackup_;
    frmBackup_ = nullptr;
    // Done while the window's child widgets still exist, because the controllers were given the
    // work panel and this window. QWidget's destructor deletes the children only afterwards.
    destruirControladores();
}

// Pages are added in the order of AbasPrincipal, which Ribbon_Menu_PrincipalTabChange relies on
// when it uses a page index to look up the same table.
void TFrm_Principal::construirRibbon()
{
    for (const AbaPrincipal& aba : AbasPrincipal())
        Ribbon_Menu_Principal->addPage(QString::fromUtf8(aba.caption), QLatin1String(aba.pagina));
    for (const AcaoPrincipal& a : AcoesPrincipal()) {
        // A negative aba means no button; the action can still be run by name through
        // executarAcao.
        if (a.aba < 0)
            continue;
        const QString icone = a.icone ? QString::fromUtf8(a.icone) : QString();
        Ribbon_Menu_Principal->addButton(a.aba, QString::fromUtf8(a.grupo), QLatin1String(a.nome),
                                         QString::fromUtf8(a.caption), QLatin1String(a.flag), {}, icone);
        // The second button carries the same action name and flag as the first and differs by the
        // botao2 argument.
        if (a.botao2)
            Ribbon_Menu_Principal->addButton(a.aba, QString::fromUtf8(a.grupo), QLatin1String(a.nome),
                                             QString::fromUtf8(a.caption), QLatin1String(a.flag),
                                             QLatin1String(a.botao2), icone);
    }
}

// A second call does nothing, so existing controllers are not leaked. Each object is reachable
// twice, through its typed pointer and through the slot of its Modulo value; the array is what
// destruirControladores deletes from.
void TFrm_Principal::criarControladores()
{
    if (criados_)
        return;
    QWidget* p = Panel_Area_Trabalho;
    controladores_[int(Modulo::Categorias)] = Pri_Categorias = new TPri_Categorias(p, this);
    controladores_[int(Modulo::Comercial)] = Pri_Comercial = new TPri_Comercial(p, this);
    controladores_[int(Modulo::Inicial)] = Pri_Inicial = new TPri_Inicial(p, this);
    controladores_[int(Modulo::ClienteFornecedor)] = Pri_ClienteFornecedor = new TPri_ClienteFornecedor(p, this);
    controladores_[int(Modulo::Contas)] = Pri_Contas = new TPri_Contas(p, this);
    controladores_[int(Modulo::Programacao)] = Pri_Programacao = new TPri_Programacao(p, this);
    controladores_[int(Modulo::Caixa)] = Pri_Caixa = new TPri_Caixa(p, this);
    controladores_[int(Modulo::Estoque)] = Pri_Estoque = new TPri_Estoque(p, this);
    controladores_[int(Modulo::Extra)] = Pri_Extra = new TPri_Extra(p, this);
    controladores_[int(Modulo::CadastroNF)] = Pri_CadastroNF = new TPri_CadastroNF(p, this);
    controladores_[int(Modulo::MRP_MEC)] = Pri_MRP_MEC = new TPri_MRP_MEC(p, this);
    controladores_[int(Modulo::Relatorio)] = Pri_Relatorio = new TPri_Relatorio(p, this);
    // Set last, so the tab handler acts only when all the controllers exist.
    criados_ = true;
}

void TFrm_Principal::destruirControladores()
{
    // Taken by reference so that the slot itself is cleared. The typed pointers below refer to the
    // same objects and must be cleared too, or they would dangle.
    for (TPri_Modulo*& c : controladores_) {
        delete c;
        c = nullptr;
    }
    Pri_Categorias = nullptr;
    Pri_Comercial = nullptr;
    Pri_Inicial = nullptr;
    Pri_ClienteFornecedor = nullptr;
    Pri_Contas = nullptr;
    Pri_Programacao = nullptr;
    Pri_Caixa = nullptr;
    Pri_Estoque = nullptr;
    Pri_Extra = nullptr;
    Pri_CadastroNF = nullptr;
    Pri_MRP_MEC = nullptr;
    Pri_Relatorio = nullptr;
    criados_ = false;
}

// Nenhum has no slot to read and gives null, as does any module before the controllers are
// created, so callers test the result.
TPri_Modulo* TFrm_Principal::controlador(Modulo m) const
{
    return m == Modulo::Nenhum ? nullptr : controladores_[int(m)];
}

// The comparison is exact: "s" and an empty string are refused just like "N", and each refusal
// shows the message.
bool TFrm_Principal::VerificaPermissao(const QString& valor)
{
    if (valor == QStringLiteral("S"))
        return true;
    zel::ui::Dialogs::instance().information(QStringLiteral("Usuário: ") + Sistema_Global().permissoes->F_Nome +
                                             QStringLiteral(", não possui permissão para esta área do sistema!"));
    return false;
}

void TFrm_Principal::HiddenAll()
{
    // The creation order is the order the areas are hidden in.
    for (TPri_Modulo* c : controladores_)
        if (c)
            c->Hidden();
}

// The areas are hidden before the index is checked, so an index outside the table leaves the work
// area with no module shown.
void TFrm_Principal::Ribbon_Menu_PrincipalTabChange(int index)
{
    if (!criados_)
        return;
    HiddenAll();
    const auto& abas = AbasPrincipal();
    if (index < 0 || index >= int(abas.size()))
        return;
    // SilentAbort ends the switch without a message; other standard exceptions go to
    // TUtil::TratarExcecao instead of escaping into Qt's event loop.
    try {
        if (TPri_Modulo* c = controlador(abas[size_t(index)].modulo))
            c->Show();
    } catch (const zel::ui::SilentAbort&) {
    } catch (const std::exception& e) {
        TUtil::TratarExcecao(e);
    }
}

// A plain, case-sensitive text comparison with no name lookup: "localhost" matches, while
// "LOCALHOST" or the machine's network name does not.
bool TFrm_Principal::HostLocal(const QString& host, const QString& ipLocal)
{
    return host == ipLocal || host == QStringLiteral("localhost") || host == QStringLiteral("127.0.0.1");
}

// The company's nome is preferred and razao is used when it is empty. The start page is updated
// only if its frame exists, which is why FormShow shows that page first.
void TFrm_Principal::atualizarEmpresa()
{
    const TObj_DadosEmpresa& e = *Sistema_Global().PDadosEmpresa;
    const QString nome = e.nome.isEmpty() ? e.razao : e.nome;
    Lbl_Empresa->setText(nome);
    if (Pri_Inicial && Pri_Inicial->frame())
        Pri_Inicial->frame()->setEmpresa(nome);
}

// Checks the connection before anything reads the database. A bad status or a closing application
// asks Qt to quit, an exception shows a message, and both return false so that FormShow stops.
bool TFrm_Principal::incializa()
{
    try {
        if (!DM_Bd().GetStatus() || QCoreApplication::closingDown()) {
            QCoreApplication::quit();
            return false;
        }
    } catch (const std::exception&) {
        zel::ui::Dialogs::instance().plain(QStringLiteral("Não foi possivel fazer conexão com o banco de dados"));
        return false;
    }
    const QString nome = DadosPrincipal::CarregarEmpresa();

    const QString titulo = QStringLiteral("Corvanta ") + QStringLiteral("-") + QStringLiteral("84");
    Ribbon_Menu_Principal->setCaption(titulo);
    setWindowTitle(titulo);
    status_menu_paineis[0]->setText(nome);

    // The schedule is opened before the timer starts, so the first tick, a minute later, finds it
    // ready. With a remote database neither happens.
    if (HostLocal(DM_Bd().Configuracao().host, GetIPLocal())) {
        agenda->abrir();
        Timer_Backup->start();
    }
    return true;
}

// The order matters: the controllers must exist before Pri_Inicial is shown, and the connection
// must be checked before the company data and stock are used.
bool TFrm_Principal::FormShow()
{
    criarControladores();
    if (!incializa())
        return false;
    Pri_Inicial->Show();
    atualizarEmpresa();
    // The "Atualizacao" page (the update runner) is for the "adm" login only.
    const int atualizacao = Ribbon_Menu_Principal->indexOfCaption(QStringLiteral("Atualizacao"));
    // A negative index means the page is not there, so a repeated call after the removal does
    // nothing.
    if (atualizacao >= 0 && Sistema_Global().permissoes->F_Login != QStringLiteral("adm"))
        Ribbon_Menu_Principal->removePage(atualizacao);
    try {
        // The warning opens only when reabrir returns true, and with the default executarModal
        // this call waits until it is closed. An error here is reported, but the window still
        // counts as started.
        if (estoque->reabrir()) {
            TfrmEstoqueMinimoMaximo f(estoque.get(), this);
            executarModal(f);
        }
    } catch (const std::exception& e) {
        TUtil::TratarExcecao(e);
    }
    return true;
}

// Names not found in the action table are ignored without a message. The update action leaves
// before the flag check because ACM_AtualizaExecute makes its own test.
void TFrm_Principal::executarAcao(const QString& nome)
{
    const AcaoPrincipal* a = AcaoPorNome(nome);
    if (!a)
        return;
    try {
        if (a->tipo == TipoAcao::Nada)
            return;
        if (a->tipo == TipoAcao::Atualizacao) {
            ACM_AtualizaExecute();
            return;
        }
        // An empty flag means the action is open to every user. A flag that the permissions object
        // does not know yields null, becomes an empty string and is refused.
        if (*a->flag) {
            const QString* valor = Sistema_Global().permissoes->flag(QLatin1String(a->flag));
            if (!VerificaPermissao(valor ? *valor : QString()))
                return;
        }
        switch (a->tipo) {
        case TipoAcao::Backup:
            // Created on first use and then kept, so later openings reuse the same form. The other
            // dialogs here live on the stack and end with their case.
            if (!frmBackup_)
                frmBackup_ = new TFrm_Extra_Backup(agenda.get(), this);
            executarModal(*frmBackup_);
            break;
        case TipoAcao::BancoDados: {
            TFrm_ConfigBanco f(this);
            executarModal(f);
            break;
        }
        // The last branch catches every other Manutencao action, so a new routine needs its own
        // test above it or it will run AtualizaFichaTecnica.
        case TipoAcao::Manutencao:
            if (nome == QLatin1String(Acao::ACM_Atualiza_NCM))
                RotinasManutencao::AtualizaNCM();
            else if (nome == QLatin1String(Acao::ACM_Atualiza_Prod_transp))
                RotinasManutencao::AtualizaAliqTransparencia();
            else
                RotinasManutencao::AtualizaFichaTecnica();
            break;
        // A module controller has priority. Without one, as with Modulo::Nenhum, a form registered
        // under the name is opened, and failing that the user is told the screen is unavailable.
        case TipoAcao::Abrir:
            if (TPri_Modulo* c = controlador(a->modulo)) {
                c->Abrir(nome);
            } else if (const Alvos::AbrirForm* f = Alvos::form(nome)) {
                (*f)(this);
            } else {
                zel::ui::Dialogs::instance().information(TPri_Modulo::MsgIndisponivel());
            }
            break;
        default:
            break;
        }
    } catch (const zel::ui::SilentAbort&) {
    } catch (const std::exception& e) {
        TUtil::TratarExcecao(e);
    }
}

void TFrm_Principal::ACM_AtualizaExecute()
{
    if (!TAtualizacao::Permitido()) {
        // Called with an empty value only to show the standard refusal message.
        VerificaPermissao(QString());
        return;
    }
    Tfatualiza f(this);
    executarModal(f);
}

// The error is tested before the result, and a tick that did nothing and has no error changes
// nothing. A failure message therefore stays in the status bar until a later backup succeeds.
void TFrm_Principal::Timer_BackupTimer()
{
    try {
        const bool feito = agenda->Tick(agora());
        // A failed scheduled backup is told without a box: nobody may be at the machine.
        if (!agenda->UltimoErro().isEmpty())
            status_serv->showMessage(QStringLiteral("Ocorreu um erro! Backup não foi feito! ") + agenda->UltimoErro());
        else if (feito)
            status_serv->clearMessage();
    } catch (const std::exception& e) {
        TUtil::TratarExcecao(e);
    }
}

void TFrm_Principal::closeEvent(QCloseEvent* e)
{
    QMainWindow::closeEvent(e);
    // Ends the event loop explicitly, so the program stops even if another top-level window is
    // still open.
    QCoreApplication::quit();
}

void TFrm_Principal::keyPressEvent(QKeyEvent* e)
{
    // Return and the keypad's Enter move the focus like Tab. The key gets here only when the
    // focused child did not accept it.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// The arrows act on release, so a child that accepts the release keeps them for itself. Up goes
// back and Down goes forward.
void TFrm_Principal::keyReleaseEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Up) {
        focusPreviousChild();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Down) {
        focusNextChild();
        e->accept();
        return;
    }
    QMainWindow::keyReleaseEvent(e);
}
