/*
 * Opens, hides and frees the screens of each ribbon area. An action name goes to Abrir, which asks
 * Alvos for a frame or a form; a frame goes on to ShowLista, which clears the other lists, makes
 * sure the area frame is up, and creates or reloads the screen. The Show and Hidden operations of
 * the derived controllers reach the same path by first turning an operation into an action name.
 * The derived classes differ mainly in recriarListas_ and the two operation sets, which decide
 * whether a list left behind is kept, hidden or deleted.
 */
#include "app/mainwindow/forms/controladores.h"

#include "app/mainwindow/alvos.h"
#include "app/mainwindow/forms/frm_inicial.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/tela.h"

#include <QLayout>
#include <QWidget>

namespace {

// Gives null for a null widget and for one that does not implement Tela, so callers test the
// result before using it.
zel::ui::Tela* tela(QWidget* w) { return dynamic_cast<zel::ui::Tela*>(w); }

// app/ does not name the areas' actions: a controller finds its own by the operation the area's
// table gives them (empty when no area declared it).
QString acaoDaOperacao(Modulo m, const char* operacao)
{
    // The module is part of the match, so two areas may use the same operation name. The first
    // match in declaration order wins.
    for (const AcaoPrincipal& a : AcoesPrincipal())
        if (a.modulo == m && qstrcmp(a.operacao, operacao) == 0)
            return QLatin1String(a.nome);
    return {};
}

} // namespace

TPri_Modulo::TPri_Modulo(Modulo m, QWidget* fobj_parent, QObject* fobj_pai)
    : obj_parent(fobj_parent), obj_pai(fobj_pai), modulo_(m)
{
}

// The frames belong to the main window; the controller only forgets them.
TPri_Modulo::~TPri_Modulo() = default;

const QString& TPri_Modulo::MsgIndisponivel()
{
    static const QString m = QStringLiteral("Esta área do sistema ainda não está disponível.");
    return m;
}

// Called from Show rather than from the constructor, so the override of a derived class takes
// effect.
TFrm_Model_Principal* TPri_Modulo::criarArea() { return new TFrm_Model_Principal(TituloModulo(modulo_), obj_parent); }

void TPri_Modulo::Show()
{
    esconderListas();
    // area_ is a QPointer: if the main window has destroyed the frame, it reads as null and a new
    // one is built here.
    if (!area_) {
        area_ = criarArea();
        // A name set by the frame itself is kept; otherwise a module whose enum value is 3 gives
        // "Frm_Area_3".
        if (area_->objectName().isEmpty())
            area_->setObjectName(QStringLiteral("Frm_Area_%1").arg(int(modulo_)));
        if (obj_parent && obj_parent->layout())
            obj_parent->layout()->addWidget(area_);
    }
    area_->setTitulo(QString());
    area_->setVisible(true);
}

void TPri_Modulo::Hidden()
{
    // ShowLista brings up the area before it creates a list, so without an area there is no list
    // to hide.
    if (!area_)
        return;
    esconderListas();
    area_->setTitulo(QString());
    area_->setVisible(false);
}

void TPri_Modulo::esconderListas(const QString& exceto)
{
    // Loops over a copy of the keys because liberarLista removes entries from listas_ along the
    // way.
    const QStringList chaves = listas_.keys();
    for (const QString& a : chaves) {
        if (a == exceto)
            continue;
        if (recriarListas_ && manter(a)) {
            // The isHidden test gives a kept list one onClose for each time it was shown, not
            // another on every later pass.
            if (QWidget* w = listas_.value(a); w && !w->isHidden()) {
                if (zel::ui::Tela* t = tela(w))
                    t->onClose();
                w->setVisible(false);
            }
        } else if (recriarListas_)
            liberarLista(a);
        else if (QWidget* w = listas_.value(a))
            w->setVisible(false);
    }
}

void TPri_Modulo::esconder(const char* operacao)
{
    const QString acao = acaoDaOperacao(modulo_, operacao);
    if (!acao.isEmpty())
        HiddenLista(acao);
}

bool TPri_Modulo::manter(const QString& acao) const
{
    if (manterOperacoes_.isEmpty())
        return false;
    const AcaoPrincipal* a = AcaoPorNome(acao);
    // The module is checked too, so an action of another area with the same operation name does
    // not count as kept.
    return a && a->modulo == modulo_ && manterOperacoes_.contains(QLatin1String(a->operacao));
}

bool TPri_Modulo::sobreposta(const QString& acao) const
{
    if (sobrepostas_.isEmpty())
        return false;
    const AcaoPrincipal* a = AcaoPorNome(acao);
    return a && a->modulo == modulo_ && sobrepostas_.contains(QLatin1String(a->operacao));
}

void TPri_Modulo::liberarLista(const QString& acao)
{
    // The entry leaves the table before onClose runs, so the list can no longer be found while it
    // closes. The QPointer turns null if onClose destroys the frame, and the delete below then
    // does nothing.
    QPointer<QWidget> w = listas_.take(acao);
    if (!w)
        return;
    if (zel::ui::Tela* t = tela(w))
        t->onClose();
    delete w.data();
}

QString TPri_Modulo::tituloLista(QWidget* frame)
{
    if (zel::ui::Tela* t = tela(frame))
        return t->getTitulo();
    return {};
}

void TPri_Modulo::Abrir(const QString& acao)
{
    // A frame is tried before a form, and the target is looked up on each call, so a registration
    // made after the controller was built still counts.
    if (Alvos::frame(acao)) {
        ShowLista(acao);
        return;
    }
    if (const Alvos::AbrirForm* f = Alvos::form(acao)) {
        // Reports open as forms, which do not bring up the area by themselves as ShowLista does,
        // so the page is shown first.
        if (modulo_ == Modulo::Relatorio && (!area_ || !area_->isVisible()))
            Show();
        // The fiscal parameters and the inbound-document tool take the place of the list shown.
        if (modulo_ == Modulo::CadastroNF && (acao == acaoDaOperacao(modulo_, "ShowParametroNotaFiscal") ||
                                              acao == acaoDaOperacao(modulo_, "ShowDistribuicao"))) {
            esconderListas();
            if (area_)
                area_->setTitulo(QString());
        }
        (*f)(qobject_cast<QWidget*>(obj_pai));
        return;
    }
    zel::ui::Dialogs::instance().information(MsgIndisponivel());
}

void TPri_Modulo::ShowLista(const QString& acao)
{
    const Alvos::FabricaFrame* fabrica = Alvos::frame(acao);
    if (!fabrica)
        return;
    // The lists behind are hidden without onClose and stay in listas_. With the payment conditions
    // shown, opening "ShowPedido" hides them; opening the classifications later goes through the
    // other branch and frees both.
    if (recriarListas_ && sobreposta(acao)) {
        for (const QPointer<QWidget>& outra : std::as_const(listas_))
            if (outra)
                outra->setVisible(false);
    } else {
        // When lists are rebuilt, no exception is passed, so the action's own old list is freed
        // too and the lookup below finds nothing. Otherwise the list is spared and only reloaded.
        esconderListas(recriarListas_ ? QString() : acao);
    }
    // The area frame itself, not the window: a window not on screen yet keeps its lists.
    if (!area_ || area_->isHidden())
        Show();
    // Looked up only after Show, which runs esconderListas and may have just freed this very list.
    QWidget* w = listas_.value(acao);
    if (w) {
        if (zel::ui::Tela* t = tela(w))
            t->recarregar();
    } else {
        w = (*fabrica)(area_->Panel_Area_Trabalho);
        // A factory that returns null leaves nothing in listas_, so the next use tries again.
        if (!w)
            return;
        // The parent must be the work panel, whatever the factory did with its argument, so that
        // the frame is shown inside the area and destroyed with it.
        if (w->parentWidget() != area_->Panel_Area_Trabalho)
            w->setParent(area_->Panel_Area_Trabalho);
        area_->Panel_Area_Trabalho->layout()->addWidget(w);
        listas_.insert(acao, w);
    }
    w->setVisible(true);
    // Read after the reload or creation, so a title that depends on the loaded data is current.
    QString titulo = tituloLista(w);
    if (titulo.isEmpty())   // a frame that does not tell its title is named like its button
        if (const AcaoPrincipal* a = AcaoPorNome(acao))
            titulo = QString::fromUtf8(a->caption);
    area_->setTitulo(titulo);
}

void TPri_Modulo::HiddenLista(const QString& acao)
{
    // Treats one list as esconderListas treats them all: kept lists get onClose and are hidden,
    // rebuilt ones are freed, the others are just hidden.
    if (recriarListas_ && manter(acao)) {
        QWidget* w = listas_.value(acao);
        if (!w)
            return;
        if (!w->isHidden()) {
            if (zel::ui::Tela* t = tela(w))
                t->onClose();
            w->setVisible(false);
        }
    } else if (recriarListas_) {
        liberarLista(acao);
    } else if (QWidget* w = listas_.value(acao)) {
        w->setVisible(false);
    } else {
        // This list was never created, so the sub-title belongs to something else and is left
        // alone.
        return;
    }
    if (area_)
        area_->setTitulo(QString());
}

TPri_CadastroNF::TPri_CadastroNF(QWidget* fobj_parent, QObject* fobj_pai)
    : TPri_Modulo(Modulo::CadastroNF, fobj_parent, fobj_pai)
{
    // Both settings are needed: manterOperacoes_ is consulted only while recriarListas_ is true.
    recriarListas_ = true;
    manterOperacoes_.insert(QStringLiteral("ShowNF"));
}

TPri_Comercial::TPri_Comercial(QWidget* fobj_parent, QObject* fobj_pai)
    : TPri_Modulo(Modulo::Comercial, fobj_parent, fobj_pai)
{
    recriarListas_ = true;
    // "Pedido" and "Orcamento" open over the lists shown.
    sobrepostas_ = {QStringLiteral("ShowPedido"), QStringLiteral("ShowOrcamento")};
}

TFrm_Model_Principal* TPri_Inicial::criarArea() { return new TFrm_Inicial(obj_parent); }

// The static_cast holds because criarArea above builds a TFrm_Inicial for this controller. Null
// until the first Show.
TFrm_Inicial* TPri_Inicial::frame() const { return static_cast<TFrm_Inicial*>(area_.data()); }

// app/ does not name the registrations' actions: the list is found by its operation.
QString TPri_Contas::acaoContas()
{
    // The module is not compared here, unlike in acaoDaOperacao, so the action is found whichever
    // page its table puts it on.
    for (const AcaoPrincipal& a : AcoesPrincipal())
        if (qstrcmp(a.operacao, "ShowContas") == 0)
            return QLatin1String(a.nome);
    return {};
}

void TPri_Contas::ShowContas()
{
    const QString acao = acaoContas();
    // Only a frame will do: an action registered with a form also ends in the message.
    if (acao.isEmpty() || !Alvos::frame(acao)) {
        zel::ui::Dialogs::instance().information(MsgIndisponivel());
        return;
    }
    ShowLista(acao);
}

void TPri_Contas::HiddenContas()
{
    const QString acao = acaoContas();
    if (!acao.isEmpty())
        HiddenLista(acao);
}

void TPri_Caixa::mostrar(const char* operacao)
{
    // The frame is checked first because ShowLista returns silently when there is none, and the
    // user would see no answer.
    const QString a = acaoDaOperacao(modulo_, operacao);
    if (!a.isEmpty() && Alvos::frame(a))
        ShowLista(a);
    else
        zel::ui::Dialogs::instance().information(MsgIndisponivel());
}

void TPri_Caixa::ShowContasPagar() { mostrar("ShowContasPagar"); }
void TPri_Caixa::ShowContasReceber() { mostrar("ShowContasReceber"); }
void TPri_Caixa::ShowCaixa() { mostrar("ShowCaixa"); }
void TPri_Caixa::ShowFluxo() { mostrar("ShowFluxo"); }
void TPri_Caixa::ShowCustodia() { mostrar("ShowCustodia"); }
void TPri_Caixa::ShowExtrato() { mostrar("ShowExtrato"); }
void TPri_Caixa::ShowTransferencia() { mostrar("ShowTransferencia"); }
void TPri_Caixa::ShowFaturamento() { mostrar("ShowFaturamento"); }
void TPri_Caixa::ShowRemessa() { mostrar("ShowRemessa"); }
// Goes through Abrir because mostrar accepts frames only and this screen is a form. An undeclared
// operation gives an empty name, which ends in the unavailable message.
void TPri_Caixa::ShowRetorno() { Abrir(acaoDaOperacao(modulo_, "ShowRetorno")); }
void TPri_Caixa::HiddenContasPagar() { esconder("ShowContasPagar"); }
void TPri_Caixa::HiddenContasReceber() { esconder("ShowContasReceber"); }
void TPri_Caixa::HiddenCaixa() { esconder("ShowCaixa"); }
void TPri_Caixa::HiddenFluxo() { esconder("ShowFluxo"); }
void TPri_Caixa::HiddenCustodia() { esconder("ShowCustodia"); }
void TPri_Caixa::HiddenExtrato() { esconder("ShowExtrato"); }
void TPri_Caixa::HiddenTransferencia() { esconder("ShowTransferencia"); }
void TPri_Caixa::HiddenFaturamento() { esconder("ShowFaturamento"); }
void TPri_Caixa::HiddenRemessa() { esconder("ShowRemessa"); }

QWidget* TPri_Caixa::telaAtual() const
{
    // No hidden test is needed: this area keeps no list, so opening one frees the rest and a live
    // entry is the one shown.
    for (const QPointer<QWidget>& w : listas_)
        if (w)
            return w.data();
    return nullptr;
}

TPri_Programacao::TPri_Programacao(QWidget* fobj_parent, QObject* fobj_pai)
    : TPri_Modulo(Modulo::Programacao, fobj_parent, fobj_pai)
{
    recriarListas_ = true;
    // This list survives hidden, so it keeps its state between uses and gets recarregar instead of
    // a new frame.
    manterOperacoes_.insert(QStringLiteral("ShowMovimentoEstoque"));
}

void TPri_Programacao::mostrar(const char* operacao)
{
    const QString a = acaoDaOperacao(modulo_, operacao);
    if (!a.isEmpty() && Alvos::frame(a))
        ShowLista(a);
    else
        zel::ui::Dialogs::instance().information(MsgIndisponivel());
}

void TPri_Programacao::ShowOrcamentoGeral() { mostrar("ShowOrcamentoGeral"); }
void TPri_Programacao::ShowOrcamento() { mostrar("ShowOrcamento"); }
void TPri_Programacao::ShowDRE() { mostrar("ShowDRE"); }
void TPri_Programacao::ShowMetas() { mostrar("ShowMetas"); }
void TPri_Programacao::ShowMetasFisica() { mostrar("ShowMetasFisica"); }
void TPri_Programacao::ShowMetas_20() { mostrar("ShowMetas_20"); }
void TPri_Programacao::ShowMovimentoEstoque() { mostrar("ShowMovimentoEstoque"); }
void TPri_Programacao::ShowConsolidado() { mostrar("ShowConsolidado"); }
void TPri_Programacao::ShowProjetado() { mostrar("ShowProjetado"); }
void TPri_Programacao::ShowFichaTecnica() { mostrar("ShowFichaTecnica"); }
void TPri_Programacao::HiddenOrcamentoGeral() { esconder("ShowOrcamentoGeral"); }
void TPri_Programacao::HiddenOrcamento() { esconder("ShowOrcamento"); }
void TPri_Programacao::HiddenDRE() { esconder("ShowDRE"); }
void TPri_Programacao::HiddenMetas() { esconder("ShowMetas"); }
void TPri_Programacao::HiddenMetasFisica() { esconder("ShowMetasFisica"); }
void TPri_Programacao::HiddenMetas_20() { esconder("ShowMetas_20"); }
void TPri_Programacao::HiddenMovimentoEstoque() { esconder("ShowMovimentoEstoque"); }
void TPri_Programacao::HiddenConsolidado() { esconder("ShowConsolidado"); }
void TPri_Programacao::HiddenProjetado() { esconder("ShowProjetado"); }
void TPri_Programacao::HiddenFichaTecnica() { esconder("ShowFichaTecnica"); }

void TPri_Programacao::FecharTelas()
{
    // Each call runs the screen's onClose if it is open, so this order is the order in which the
    // screens close. The stock movement ends up hidden rather than freed, and the area frame
    // itself stays visible.
    HiddenOrcamento();
    HiddenMetas();
    HiddenOrcamentoGeral();
    HiddenMovimentoEstoque();
    HiddenMetasFisica();
    HiddenConsolidado();
    HiddenProjetado();
    HiddenFichaTecnica();
    HiddenDRE();
    HiddenMetas_20();
}

QWidget* TPri_Programacao::telaAtual() const
{
    // The kept stock movement may be alive but hidden, so being alive is not enough. isHidden,
    // unlike isVisible, still gives the right answer while the main window is not on screen.
    for (const QPointer<QWidget>& w : listas_)
        if (w && !w->isHidden())
            return w.data();
    return nullptr;
}

void TPri_MRP_MEC::mostrar(const char* operacao)
{
    // The name is looked up on each call, so these operations work however late the production
    // table is registered.
    const QString a = acaoDaOperacao(modulo_, operacao);
    if (!a.isEmpty() && Alvos::frame(a))
        ShowLista(a);
    else
        zel::ui::Dialogs::instance().information(MsgIndisponivel());
}

void TPri_MRP_MEC::ShowOproducao() { mostrar("ShowOproducao"); }
void TPri_MRP_MEC::ShowListaProducao() { mostrar("ShowListaProducao"); }
void TPri_MRP_MEC::ShowLista_OCompra() { mostrar("ShowLista_OCompra"); }
void TPri_MRP_MEC::ShowOrdemCompra() { mostrar("ShowOrdemCompra"); }
void TPri_MRP_MEC::HiddenOproducao() { esconder("ShowOproducao"); }
void TPri_MRP_MEC::HiddenListaProducao() { esconder("ShowListaProducao"); }
void TPri_MRP_MEC::HiddenLista_OCompra() { esconder("ShowLista_OCompra"); }
void TPri_MRP_MEC::HiddenOrdemCompra() { esconder("ShowOrdemCompra"); }

QWidget* TPri_MRP_MEC::telaAtual() const
{
    for (const QPointer<QWidget>& w : listas_)
        if (w && !w->isHidden())
            return w.data();
    return nullptr;
}
